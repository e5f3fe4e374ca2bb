// make_export: writes a magnetometer export of the [Header] / [Data] layout
// from the mean-field model, for trying korvenal-import (see
// tools/export_layout.h for what the file holds).
//
//   make_export [options] FILE        one file holding every isotherm
//   make_export [options] --per-file DIR
//                                     one file per set point, DIR/T<K>.dat
//                                     (two decimals when a set point is not whole)
// Options: --from K --to K --step K (set points, default 250 to 330 every 2),
// --top T (top field, 5), --field-step OE (2500), --loop, --tab, --lf,
// --no-final-line-end, --dc, --old, --columns N (filler columns), --no-notes,
// --demag N --density RHO, --mass MG (19.8), --noise REL (relative moment
// noise, 0.01 for 1 %).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export_layout.h"

namespace {

using korvenal::example::ExportPlan;
using korvenal::example::ExportWriter;

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

int usage() {
  std::fprintf(
      stderr,
      "usage: make_export [--from K] [--to K] [--step K] [--top T] [--field-step OE] [--loop] [--tab]\n"
      "                   [--lf] [--no-final-line-end] [--dc] [--old] [--columns N] [--no-notes]\n"
      "                   [--demag N --density RHO] [--mass MG] [--noise REL] (FILE | --per-file DIR)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ExportPlan plan;
  double from = 250.0;
  double to = 330.0;
  double step = 2.0;
  bool perFile = false;
  std::string target;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const auto value = [&]() -> double {
      if (i + 1 >= argc) std::exit(usage());
      return std::strtod(argv[++i], nullptr);
    };
    if (option == "--from")
      from = value();
    else if (option == "--to")
      to = value();
    else if (option == "--step")
      step = value();
    else if (option == "--top")
      plan.topField = value();
    else if (option == "--field-step")
      plan.fieldStep = value();
    else if (option == "--loop")
      plan.fullLoop = true;
    else if (option == "--tab")
      plan.delimiter = '\t';
    else if (option == "--lf")
      plan.crlf = false;
    else if (option == "--no-final-line-end")
      plan.finalLineEnd = false;
    else if (option == "--dc")
      plan.dcMode = true;
    else if (option == "--old")
      plan.oldNames = true;
    else if (option == "--columns")
      plan.extraColumns = static_cast<int>(value());
    else if (option == "--no-notes")
      plan.notes = false;
    else if (option == "--demag")
      plan.demagFactor = value();
    else if (option == "--density")
      plan.density = value();
    else if (option == "--mass")
      plan.massMilligrams = value();
    else if (option == "--noise")
      plan.momentNoise = value();
    else if (option == "--per-file")
      perFile = true;
    else if (!option.empty() && option[0] == '-')
      return usage();
    else if (target.empty())
      target = option;
    else
      return usage();
  }
  if (target.empty() || !(step > 0.0) || !(plan.fieldStep > 0.0)) return usage();
  plan.temperatures = korvenal::example::setPoints(from, to, step);
  ExportWriter writer(plan);
  if (!perFile) {
    if (!writeFile(target, writer.whole())) {
      std::fprintf(stderr, "make_export: cannot write %s\n", target.c_str());
      return 1;
    }
    std::printf("wrote %zu isotherms into %s\n", plan.temperatures.size(), target.c_str());
    return 0;
  }
  const std::vector<std::string> names = korvenal::example::perFileNames(plan.temperatures);
  if (names.empty()) {
    std::fprintf(stderr, "make_export: set points closer than 0.005 K would share a file name\n");
    return 2;
  }
  std::filesystem::create_directories(target);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!writeFile(std::filesystem::path(target) / names[i], writer.isothermFile(plan.temperatures[i]))) {
      std::fprintf(stderr, "make_export: cannot write into %s\n", target.c_str());
      return 1;
    }
  }
  std::printf("wrote %zu files into %s\n", plan.temperatures.size(), target.c_str());
  return 0;
}
