// The whole analysis of a run's isotherms: the points used, the equation of
// state fit (the primary result), the modified Arrott plot, Kouvel-Fisher,
// the critical isotherm, Widom's relation, the magnetocaloric link and the
// nearest universality class, with uncertainties from a bootstrap over the
// isotherms. Pure: values in, values out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "critical/critical_data.h"
#include "critical/critical_isotherm.h"
#include "critical/equation_of_state.h"
#include "critical/kouvel_fisher.h"
#include "critical/modified_arrott.h"
#include "critical/point_selection.h"
#include "critical/resampling.h"
#include "critical/universality.h"

namespace korvenal::critical {

struct AnalysisSettings {
  double window = DefaultWindow;
  std::optional<double> lowestField;  // T; 1 T or half the lowest top when absent
  int resamples = BootstrapResamples;
  std::uint64_t seed = BootstrapSeed;
};

// A value with its standard uncertainty, when one could be had.
struct Uncertain {
  double value = 0.0;
  std::optional<double> error;
};

struct MethodExponents {
  bool ok = false;
  Uncertain beta;
  Uncertain gamma;
  Uncertain curieTemperature;
};

// The fewest isotherms in the window the fit accepts.
inline constexpr std::size_t FewestIsotherms = 4;

struct CriticalAnalysis {
  bool ok = false;
  std::string problem;  // why there are no exponents, in plain words
  LowestField lowest;
  double window = DefaultWindow;
  WindowChoice windowChoice;                // indices into the run's isotherms
  std::vector<MagnetisationIsotherm> used;  // the window's isotherms, their chosen points only
  StateFit state;
  ModifiedArrott arrott;
  KouvelFisher kouvelFisher;
  CriticalIsotherm criticalIsotherm;  // isotherm: an index into `used`
  MethodExponents stateExponents;
  MethodExponents arrottExponents;
  MethodExponents kouvelFisherExponents;
  Uncertain widom;          // 1 + gamma / beta of the equation of state
  Uncertain fieldExponent;  // n(T_C) predicted from beta and gamma
  NearestClass nearest;
  int replicas = 0;  // bootstrap replicas whose equation of state was fitted
};

CriticalAnalysis analyse(const std::vector<MagnetisationIsotherm>& isotherms,
                         const AnalysisSettings& settings);

// The four starts of the fit: each universality class's exponents at `curie`.
std::vector<Exponents> classStarts(double curie);

}  // namespace korvenal::critical
