// make_sweeps: writes an M(T) sweep export or a matrix table from the
// mean-field model, for trying korvenal-import (see tools/sweep_layout.h).
//
//   make_sweeps [options] FILE            M(T) sweeps at 13 fields, 0.1 T to 5 T
//   make_sweeps --matrix [options] FILE   a matrix table, emu/g, fields in T
// Options: --from K --to K --step K (270 to 316 every 0.5), --cooling, --both,
// --gridded, --plain (a plain table "T (K),H (Oe),M (emu)"), --tab, --lf.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "sweep_layout.h"

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: make_sweeps [--matrix] [--from K] [--to K] [--step K] [--cooling] [--both] [--gridded]\n"
      "                   [--plain] [--tab] [--lf] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  korvenal::example::SweepPlan plan;
  bool matrix = false;
  std::string target;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const auto value = [&]() -> double {
      if (i + 1 >= argc) std::exit(usage());
      return std::strtod(argv[++i], nullptr);
    };
    if (option == "--matrix")
      matrix = true;
    else if (option == "--from")
      plan.from = value();
    else if (option == "--to")
      plan.to = value();
    else if (option == "--step")
      plan.step = value();
    else if (option == "--cooling")
      plan.ways = korvenal::example::SweepWays::Cooling;
    else if (option == "--both")
      plan.ways = korvenal::example::SweepWays::Both;
    else if (option == "--gridded")
      plan.gridded = true;
    else if (option == "--plain")
      plan.plain = true;
    else if (option == "--tab")
      plan.delimiter = '\t';
    else if (option == "--lf")
      plan.crlf = false;
    else if (!option.empty() && option[0] == '-')
      return usage();
    else if (target.empty())
      target = option;
    else
      return usage();
  }
  if (target.empty() || !(plan.step > 0.0) || !(plan.to > plan.from)) return usage();
  if (plan.plain && plan.delimiter == '\t') plan.plainColumns = "T (K)\tH (Oe)\tM (emu)";
  std::string bytes;
  if (matrix) {
    korvenal::example::MatrixPlan table;
    table.temperatures = korvenal::example::sweepSetPoints(plan, 1);
    table.fields = plan.fields;
    table.delimiter = plan.delimiter;
    table.crlf = plan.crlf;
    bytes = korvenal::example::matrixTable(table);
  } else {
    korvenal::example::SweepWriter writer(plan);
    bytes = writer.whole();
  }
  std::ofstream out(target, std::ios::binary);
  out << bytes;
  if (!out) {
    std::fprintf(stderr, "make_sweeps: cannot write %s\n", target.c_str());
    return 1;
  }
  std::printf("wrote %s\n", target.c_str());
  return 0;
}
