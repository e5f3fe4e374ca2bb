// Isotherms of the Arrott-Noakes magnet (tools/critical_model.h) made in
// memory, as korvenal-critical sees a run: the example's rising fields
// (0 to 5 T), moments per gram stored in single precision as korvenal keeps
// them, optionally scattered by a relative noise from a fixed seed.
#pragma once

#include <cstdint>
#include <vector>

#include "../../tools/critical_model.h"
#include "../../tools/example_layout.h"
#include "../../tools/generator_support.h"
#include "critical/critical_data.h"

namespace korvenal::testing {

struct ModelRun {
  example::critical::ArrottNoakes model;
  double first = 275.0;  // K
  double step = 1.0;     // K
  int count = 51;
  double noise = 0.0;  // relative standard deviation of each moment
  std::uint64_t seed = 7;
};

inline std::vector<critical::MagnetisationIsotherm> modelIsotherms(const ModelRun& run) {
  example::NoiseSource noise{run.seed};
  std::vector<critical::MagnetisationIsotherm> isotherms;
  for (int i = 0; i < run.count; ++i) {
    critical::MagnetisationIsotherm isotherm;
    isotherm.temperature = run.first + run.step * i;
    for (int k = 1; k < example::RisingPointCount; ++k) {
      const double field = example::risingField(k) * 1e-4;
      double moment = run.model.magnetisation(isotherm.temperature, field);
      if (run.noise > 0.0) {
        const double u1 = 0.5 * (1.0 - noise.next());
        const double u2 = 0.5 * (1.0 + noise.next());
        moment *= 1.0 + run.noise * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
      }
      isotherm.points.push_back({static_cast<float>(field), static_cast<float>(moment)});
    }
    isotherms.push_back(isotherm);
  }
  return isotherms;
}

}  // namespace korvenal::testing
