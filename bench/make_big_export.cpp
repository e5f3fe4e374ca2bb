// Writes a large magnetometer export for korvenal-import's measurements:
//   make_big_export FILE MEGABYTES [COLUMNS]
// The export of tools/export_layout.h with COLUMNS columns in all (90 by
// default, most of them numbers as in real files) and isotherms every 0.5 K
// from 100 K, each a sweep 0 -> 5 T -> 0 in 1180 Oe steps with the rows that
// settle between them, until the file holds at least MEGABYTES x 1000000
// bytes: about 100 kB per isotherm, 2000 isotherms in 200 MB. Prints the
// size, the isotherm count and the line count.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "export_layout.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_big_export FILE MEGABYTES [COLUMNS]\n");
    return 2;
  }
  const double megabytes = std::strtod(argv[2], nullptr);
  const int columns = argc == 4 ? std::atoi(argv[3]) : 90;
  if (!(megabytes > 0.0) || columns < 12) {
    std::fprintf(stderr, "make_big_export: MEGABYTES must be above 0 and COLUMNS at least 12\n");
    return 2;
  }
  korvenal::example::ExportPlan plan;
  plan.fieldStep = 1180.0;
  plan.extraColumns = columns - 11;
  for (int i = 0; i < 100000; ++i) plan.temperatures.push_back(100.0 + 0.5 * i);
  korvenal::example::ExportWriter writer(plan);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "make_big_export: cannot write %s\n", argv[1]);
    return 1;
  }
  const auto target = static_cast<std::uint64_t>(megabytes * 1e6);
  std::string text = writer.header();
  std::uint64_t size = 0;
  std::uint64_t lines = 0;
  std::size_t isotherms = 0;
  for (;;) {
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    size += text.size();
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) break;
    if (size >= target || isotherms == plan.temperatures.size()) break;
    text = writer.isothermAt(isotherms++);
  }
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "make_big_export: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %llu bytes, %zu isotherms, %llu lines\n", argv[1], static_cast<unsigned long long>(size),
              isotherms, static_cast<unsigned long long>(lines));
  return 0;
}
