// The critical-exponent sets: isotherms of the Arrott-Noakes magnet
// (critical_model.h) in the files of the example (isotherm_files.h).
// make_critical writes them; korvenal-critical's tests write them directly.
#pragma once

#include <cstdint>

#include "critical_model.h"
#include "isotherm_files.h"

namespace korvenal::example {

// `count` isotherms of `model` from `first` every `step` kelvin, the moments
// scattered by `noise` (relative, a standard deviation) from `seed`.
inline IsothermSeries criticalSeries(const critical::ArrottNoakes& model, double first, double step,
                                     int count, double noise, std::uint64_t seed) {
  return {"Arrott-Noakes magnet",
          "critical-exponent model magnet",
          count,
          first,
          step,
          seed,
          [model](double temperature, double field) { return model.magnetisation(temperature, field); },
          noise};
}

}  // namespace korvenal::example
