// make_example: writes the example working directory from the mean-field
// ferromagnet model, and compares a table with the model.
//
//   make_example DIR            writes DIR/KORVENAL.inp, one data file per
//                               isotherm and DIR/expected/KORVENAL.dat
//   make_example --model        prints the model's exact -dS for every pair
//                               and table field, with the allowed deviation
//   make_example --compare FILE checks a KORVENAL.dat against the model;
//                               exit status 1 when a value is out of bounds
//   make_example --first-order DIR
//                               writes DIR/KORVENAL.inp and the data files of
//                               the first-order Landau model (no table)
//   make_example --first-order-model
//                               prints that model's exact -dS per isotherm
//
// The output depends on nothing but the model and a fixed seed, so running it
// again reproduces the committed files byte for byte.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "example_layout.h"
#include "first_order_example.h"
#include "isotherm_files.h"
#include "mean_field_model.h"
#include "model_bound.h"
#include "table_reference.h"

namespace korvenal::example {
namespace {

// The two example sets: the mean-field ferromagnet of examples/, and the
// first-order Landau magnet.
const IsothermSeries MeanField = {"mean-field ferromagnet J=7/2 g=2 Tc=293 K",
                                  "Gd-like model ferromagnet",
                                  IsothermCount,
                                  FirstTemperature,
                                  TemperatureStep,
                                  NoiseSeed,
                                  magnetisation};

bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

int writeExample(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory / "expected");
  bool ok = writeFile(directory / "KORVENAL.inp", controlFileText(MeanField));
  for (int i = 0; i < IsothermCount; ++i) {
    ok = ok && writeFile(directory / dataFileName(i), dataFileText(MeanField, i));
  }
  ok = ok && writeFile(directory / "expected" / "KORVENAL.dat", referenceTable(directory.string()));
  if (!ok) {
    std::fprintf(stderr, "make_example: cannot write into %s\n", directory.string().c_str());
    return 1;
  }
  std::printf("wrote %d isotherms, KORVENAL.inp and expected/KORVENAL.dat into %s\n", IsothermCount,
              directory.string().c_str());
  return 0;
}

// The first-order set: the control file and the data files, no table.
int writeFirstOrder(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  bool ok = writeFile(directory / "KORVENAL.inp", controlFileText(FirstOrder));
  for (int i = 0; i < FirstOrder.count; ++i) {
    ok = ok && writeFile(directory / isothermFileName(FirstOrder, i), dataFileText(FirstOrder, i));
  }
  if (!ok) {
    std::fprintf(stderr, "make_example: cannot write into %s\n", directory.string().c_str());
    return 1;
  }
  std::printf("wrote %d isotherms of the first-order model and KORVENAL.inp into %s\n", FirstOrder.count,
              directory.string().c_str());
  return 0;
}

// The first-order model's exact -dS at each isotherm and table field.
int printFirstOrderModel() {
  std::printf("    T    B(T)   -dS exact\n");
  for (int i = 0; i < FirstOrder.count; ++i) {
    for (const double field : TableFields) {
      std::printf("%6.1f %6.2f %11.5f\n", FirstOrder.temperature(i), field,
                  landau::entropyChange(FirstOrder.temperature(i), field));
    }
  }
  return 0;
}

// The model's table: for each pair the exact averaged -dS and its bound.
int printModel() {
  std::printf("  T1     T2      B(T)   -dS exact   bound\n");
  double peak = 0.0;
  double peakTemperature = 0.0;
  for (int i = 0; i + 1 < IsothermCount; ++i) {
    const double lower = nominalTemperature(i);
    const double upper = nominalTemperature(i + 1);
    for (const double field : TableFields) {
      const ModelCell cell = modelCell(lower, upper, field);
      std::printf("%6.1f %6.1f %6.2f %11.5f %9.5f\n", lower, upper, field, cell.exact, cell.bound);
      if (field == TableFields.back() && cell.exact > peak) {
        peak = cell.exact;
        peakTemperature = (lower + upper) / 2.0;
      }
    }
  }
  std::printf(
      "peak -dS for 0-5 T: %.4f J/(kg K) at %.1f K (pair average); "
      "-dS(Tc = %.0f K, 5 T) = %.4f J/(kg K)\n",
      peak, peakTemperature, CurieTemperature, -entropyChange(CurieTemperature, 5.0));
  return 0;
}

// Reads a KORVENAL.dat and checks every value against the model's bound.
int compareTable(const std::string& path) {
  const std::vector<std::string> lines = contentLines(readWholeFile(path));
  if (lines.size() != IsothermCount) {
    std::fprintf(stderr, "make_example: %s holds %zu lines, expected %d\n", path.c_str(), lines.size(),
                 IsothermCount);
    return 1;
  }
  int outside = 0;
  double worst = 0.0;
  std::printf("  mean T    B(T)     table    model   difference   bound\n");
  for (int i = 0; i + 1 < IsothermCount; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i) + 1];
    for (std::size_t f = 0; f < TableFields.size(); ++f) {
      const double value = std::strtod(line.substr(8 + 13 * f + 2, 11).c_str(), nullptr);
      const ModelCell cell = modelCell(nominalTemperature(i), nominalTemperature(i + 1), TableFields[f]);
      const double difference = value - cell.exact;
      worst = std::max(worst, std::fabs(difference) / cell.bound);
      const bool inside = std::fabs(difference) <= cell.bound;
      outside += inside ? 0 : 1;
      std::printf("%8s %6.2f %9.3f %9.4f %10.4f %9.4f%s\n", line.substr(0, 8).c_str(), TableFields[f], value,
                  cell.exact, difference, cell.bound, inside ? "" : "  OUTSIDE");
    }
  }
  std::printf("%d values outside their bound; largest |difference| / bound = %.3f\n", outside, worst);
  return outside == 0 ? 0 : 1;
}

}  // namespace
}  // namespace korvenal::example

int main(int argc, char** argv) {
  using namespace korvenal::example;
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "--model") return printModel();
  if (argc == 2 && first == "--first-order-model") return printFirstOrderModel();
  if (argc == 3 && first == "--first-order") return writeFirstOrder(argv[2]);
  if (argc == 3 && first == "--compare") return compareTable(argv[2]);
  if (argc == 2 && !first.empty() && first[0] != '-') return writeExample(first);
  std::fprintf(stderr,
               "usage: make_example DIR | make_example --model | make_example --compare KORVENAL.dat\n"
               "       make_example --first-order DIR | make_example --first-order-model\n");
  return 2;
}
