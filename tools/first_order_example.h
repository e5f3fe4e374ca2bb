// The second example set: isotherms of the first-order Landau magnet
// (landau_model.h) every 1 K from 265 K to 315 K, across the transition at
// 282 K and its shift with the field, with the sweep, sample and table of the
// mean-field example. `make_example --first-order DIR` writes it; the report's
// tests run korvenal on it and expect the verdict "first order".
#pragma once

#include "isotherm_files.h"
#include "landau_model.h"

namespace korvenal::example {

inline double landauMagnetisation(double temperature, double field) {
  return landau::magnetisation(temperature, field);
}

inline const IsothermSeries FirstOrder = {"first-order Landau magnet T0=280 K Tc=282 K",
                                          "first-order model magnet",
                                          51,
                                          265.0,
                                          1.0,
                                          0x6c616e6461753031ULL,
                                          landauMagnetisation};

}  // namespace korvenal::example
