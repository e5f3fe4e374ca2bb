// make_critical: writes a korvenal run folder whose isotherms obey the
// Arrott-Noakes equation of state exactly (critical_model.h), for chosen
// critical exponents, Curie temperature and moment noise: data with known
// answers for korvenal-critical.
//
//   make_critical DIR [--beta B] [--gamma G] [--tc K] [--first K] [--step K]
//                     [--count N] [--noise F] [--seed S]
//
// Defaults: the mean-field exponents (0.5, 1), T_C 300 K, 51 isotherms every
// 1 K from T_C - 25 K, no noise. --noise is the moment's relative scatter (a
// standard deviation: 0.0005 is 0.05 %). The files are those of the example
// (isotherm_files.h: the same sweep 0 -> 5 T -> 0, sample, table fields and
// layout), so korvenal and its companions read them as they read the
// example. The same arguments write the same bytes on every platform.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "critical_series.h"

namespace korvenal::example {
namespace {

struct Request {
  std::filesystem::path folder;
  critical::ArrottNoakes model;
  double first = 0.0;
  bool firstGiven = false;
  double step = 1.0;
  int count = 51;
  double noise = 0.0;
  std::uint64_t seed = 0x637269746963616cULL;
};

bool parseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

bool parse(int argc, char** argv, Request& request) {
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option.size() > 2 && option.substr(0, 2) == "--") {
      if (i + 1 >= argc) return false;
      double value = 0.0;
      if (!parseNumber(argv[++i], value)) return false;
      if (option == "--beta")
        request.model.beta = value;
      else if (option == "--gamma")
        request.model.gamma = value;
      else if (option == "--tc")
        request.model.curieTemperature = value;
      else if (option == "--first")
        request.first = value, request.firstGiven = true;
      else if (option == "--step")
        request.step = value;
      else if (option == "--count")
        request.count = static_cast<int>(value);
      else if (option == "--noise")
        request.noise = value;
      else if (option == "--seed")
        request.seed = static_cast<std::uint64_t>(value);
      else
        return false;
    } else if (!folderGiven) {
      request.folder = option;
      folderGiven = true;
    } else {
      return false;
    }
  }
  if (!request.firstGiven) request.first = request.model.curieTemperature - 25.0;
  return folderGiven && request.model.beta > 0.0 && request.model.gamma > 0.0 && request.step > 0.0 &&
         request.count >= 1 && request.noise >= 0.0;
}

}  // namespace

}  // namespace korvenal::example

int main(int argc, char** argv) {
  using namespace korvenal::example;
  Request request;
  if (!parse(argc, argv, request)) {
    std::fprintf(
        stderr,
        "usage: make_critical DIR [--beta B] [--gamma G] [--tc K] [--first K] [--step K] [--count N]\n"
        "                         [--noise F] [--seed S]\n");
    return 2;
  }
  const IsothermSeries series =
      criticalSeries(request.model, request.first, request.step, request.count, request.noise, request.seed);
  std::filesystem::create_directories(request.folder);
  bool ok = static_cast<bool>(std::ofstream(request.folder / "KORVENAL.inp", std::ios::binary)
                              << controlFileText(series));
  for (int i = 0; i < series.count; ++i) {
    ok = ok && static_cast<bool>(std::ofstream(request.folder / isothermFileName(series, i), std::ios::binary)
                                 << dataFileText(series, i));
  }
  if (!ok) {
    std::fprintf(stderr, "make_critical: cannot write into %s\n", request.folder.string().c_str());
    return 1;
  }
  std::printf("wrote %d isotherms (beta %g, gamma %g, T_C %g K, noise %g) into %s\n", series.count,
              request.model.beta, request.model.gamma, request.model.curieTemperature, request.noise,
              request.folder.string().c_str());
  return 0;
}
