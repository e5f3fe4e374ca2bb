// Writes a large M(T) sweep export for korvenal-import's measurements:
//   make_big_sweeps FILE MEGABYTES
// The sweeps of tools/sweep_layout.h in the export layout with 90 columns:
// 100 warming curves at 0.05 T to 5 T, each from 100 K to 400 K, in the
// temperature step that makes the file about MEGABYTES x 1000000 bytes
// (0.128 K for 200 MB: 2350 rows a curve, made into 2300 isotherms of 100
// points, as many as the 200 MB export of make_big_export holds), with the
// rows that set the field and settle the temperature between them. Prints
// the size, the curve count, the step and the line count.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sweep_layout.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_big_sweeps FILE MEGABYTES\n");
    return 2;
  }
  const double megabytes = std::strtod(argv[2], nullptr);
  if (!(megabytes > 0.0)) {
    std::fprintf(stderr, "make_big_sweeps: MEGABYTES must be above 0\n");
    return 2;
  }
  korvenal::example::SweepPlan plan;
  plan.fields.clear();
  for (int k = 1; k <= 100; ++k) plan.fields.push_back(0.05 * k);
  plan.from = 100.0;
  plan.to = 400.0;
  plan.extraColumns = 90 - 11;
  // The bytes of a row, from one curve of 31 rows at a 10 K step.
  korvenal::example::SweepPlan trial = plan;
  trial.step = 10.0;
  korvenal::example::SweepWriter sample(trial);
  const double rowBytes = static_cast<double>(sample.curvesAt(1).size()) / (31.0 + 7.0);
  const double rows = megabytes * 1e6 / rowBytes / static_cast<double>(plan.fields.size());
  plan.step = std::fmax(0.001, std::round((plan.to - plan.from) / rows * 1e4) / 1e4);
  korvenal::example::SweepWriter writer(plan);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "make_big_sweeps: cannot write %s\n", argv[1]);
    return 1;
  }
  std::string text = writer.header();
  std::uint64_t size = 0;
  std::uint64_t lines = 0;
  for (std::size_t k = 0;; ++k) {
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    size += text.size();
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || k == plan.fields.size()) break;
    text = writer.curvesAt(k);
  }
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "make_big_sweeps: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %llu bytes, %zu curves, step %g K, %llu lines\n", argv[1],
              static_cast<unsigned long long>(size), plan.fields.size(), plan.step,
              static_cast<unsigned long long>(lines));
  return 0;
}
