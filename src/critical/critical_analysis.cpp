/*
 * Fits beta, gamma and T_C to magnetisation isotherms and estimates their spread by bootstrap.
 * analyse first chooses the lowest field and keeps each isotherm's points from there up. It then
 * follows a window around T_C, fitting the equation of state for each trial set of isotherms from
 * every universality class's start. On the final set it fits the equation of state, then the
 * modified Arrott plot, Kouvel-Fisher, the critical isotherm and the nearest class. bootstrap
 * refits resampled weights starting from the full fit, and Spread turns each quantity's replica
 * values into a standard deviation.
 */
#include "critical/critical_analysis.h"

#include <cmath>

#include "critical/results_text.h"

namespace korvenal::critical {

namespace {

// A replica's fit stops sooner than the full one: its spread is what counts.
constexpr double ReplicaTolerance = 1e-9;

// The bootstrap's spread of one quantity: the sample standard deviation
// over the replicas that gave it, when at least half of them did.
class Spread {
 public:
  void add(double value) {
    // A replica that gave a non-finite value does not count towards this quantity.
    if (!std::isfinite(value)) return;
    ++count;
    sum += value;
    values.push_back(value);
  }
  std::optional<double> deviation(int replicas) const {
    // Needs two values, and at least half the replicas: with 200 replicas, 99 values give none and
    // 100 give a deviation.
    if (count < 2 || 2 * count < replicas) return std::nullopt;
    const double mean = sum / count;
    double total = 0.0;
    for (const double v : values) total += (v - mean) * (v - mean);
    // Sample deviation, dividing by count - 1.
    return std::sqrt(total / (count - 1));
  }

 private:
  int count = 0;
  double sum = 0.0;
  std::vector<double> values;
};

struct MethodSpread {
  Spread beta;
  Spread gamma;
  Spread curie;
  void add(const Exponents& e) {
    beta.add(e.beta);
    gamma.add(e.gamma);
    curie.add(e.curieTemperature);
  }
  MethodExponents with(const Exponents& e, int replicas) const {
    return {true,
            {e.beta, beta.deviation(replicas)},
            {e.gamma, gamma.deviation(replicas)},
            {e.curieTemperature, curie.deviation(replicas)}};
  }
};

struct Spreads {
  MethodSpread state;
  MethodSpread arrott;
  MethodSpread kouvelFisher;
  Spread widom;
  Spread fieldExponent;
};

std::vector<MagnetisationIsotherm> chosenIsotherms(const std::vector<MagnetisationIsotherm>& isotherms,
                                                   double lowest) {
  std::vector<MagnetisationIsotherm> chosen;
  for (const MagnetisationIsotherm& isotherm : isotherms) chosen.push_back(chosenPoints(isotherm, lowest));
  return chosen;
}

std::vector<MagnetisationIsotherm> picked(const std::vector<MagnetisationIsotherm>& isotherms,
                                          const std::vector<std::size_t>& indices) {
  std::vector<MagnetisationIsotherm> some;
  for (const std::size_t i : indices) some.push_back(isotherms[i]);
  return some;
}

// Each replica: the isotherms drawn with replacement, the equation of state
// fitted again from the full fit, then the Arrott plot and Kouvel-Fisher.
Spreads bootstrap(const CriticalAnalysis& analysis, const std::vector<StatePoint>& points,
                  const AnalysisSettings& settings, int& replicas) {
  Spreads spreads;
  RandomSequence random(settings.seed);
  replicas = 0;
  for (int r = 0; r < settings.resamples; ++r) {
    // One weight per used isotherm for this replica.
    const std::vector<double> counts = resampleCounts(random, analysis.used.size());
    const StateFit state = fitEquationOfState(points, {analysis.state.exponents}, counts, ReplicaTolerance);
    // Replicas whose equation of state fails are not counted, so the half rule in Spread is
    // measured against successful fits.
    if (!state.ok) continue;
    ++replicas;
    spreads.state.add(state.exponents);
    spreads.widom.add(widomDelta(state.exponents));
    spreads.fieldExponent.add(fieldExponentAtCurie(state.exponents.beta, state.exponents.gamma));
    const ModifiedArrott arrott = iterateModifiedArrott(analysis.used, state.exponents, counts);
    // A failed Arrott iteration skips Arrott and Kouvel-Fisher for this replica, but the state
    // values are already added.
    if (!arrott.ok) continue;
    spreads.arrott.add(arrott.exponents);
    const KouvelFisher method = kouvelFisher(arrott.intercepts);
    if (method.ok) spreads.kouvelFisher.add(method.exponents);
  }
  return spreads;
}

}  // namespace

std::vector<Exponents> classStarts(double curie) {
  std::vector<Exponents> starts;
  // One start per universality class, all at the same T_C.
  for (const UniversalityClass& c : UniversalityClasses) starts.push_back({c.beta, c.gamma, curie});
  return starts;
}

CriticalAnalysis analyse(const std::vector<MagnetisationIsotherm>& isotherms,
                         const AnalysisSettings& settings) {
  CriticalAnalysis analysis;
  analysis.window = settings.window;
  analysis.lowest = lowestField(isotherms, settings.lowestField);
  const std::vector<MagnetisationIsotherm> chosen = chosenIsotherms(isotherms, analysis.lowest.tesla);
  // The window follows the fit's T_C from the mean-field Arrott plot's.
  const double start = arrottCurieEstimate(chosen, 0.0);
  // Gives no T_C for too few isotherms or a failed fit.
  const auto curieOf = [&](const std::vector<std::size_t>& indices) -> std::optional<double> {
    if (indices.size() < FewestIsotherms) return std::nullopt;
    const StateFit fit = fitEquationOfState(statePoints(picked(chosen, indices)), classStarts(start));
    if (!fit.ok) return std::nullopt;
    return fit.exponents.curieTemperature;
  };
  analysis.windowChoice = followWindow(chosen, start, settings.window, curieOf);
  analysis.used = picked(chosen, analysis.windowChoice.isotherms);
  if (analysis.used.size() < FewestIsotherms) {
    analysis.problem = "fewer than 4 isotherms with 3 points at or above " +
                       shortText(analysis.lowest.tesla, 3) + " T lie within " +
                       shortText(100.0 * settings.window, 2) +
                       " % of T_C = " + shortText(analysis.windowChoice.curieTemperature, 2) + " K";
    return analysis;
  }
  const std::vector<StatePoint> points = statePoints(analysis.used);
  // Refitted on the final set from every class start, at the window's T_C.
  analysis.state = fitEquationOfState(points, classStarts(analysis.windowChoice.curieTemperature));
  if (!analysis.state.ok) {
    analysis.problem = "the equation of state cannot be fitted to these points";
    return analysis;
  }
  analysis.ok = true;
  const Exponents& found = analysis.state.exponents;
  analysis.arrott = iterateModifiedArrott(analysis.used, found);
  if (analysis.arrott.ok) analysis.kouvelFisher = kouvelFisher(analysis.arrott.intercepts);
  analysis.criticalIsotherm = criticalIsotherm(analysis.used, found.curieTemperature);
  analysis.nearest = nearestClass(found.beta, found.gamma);

  // The number of successful replicas is written into analysis.replicas and used for every
  // deviation below.
  const Spreads spreads = bootstrap(analysis, points, settings, analysis.replicas);
  const int n = analysis.replicas;
  analysis.stateExponents = spreads.state.with(found, n);
  if (analysis.arrott.ok) analysis.arrottExponents = spreads.arrott.with(analysis.arrott.exponents, n);
  if (analysis.kouvelFisher.ok) {
    analysis.kouvelFisherExponents = spreads.kouvelFisher.with(analysis.kouvelFisher.exponents, n);
  }
  analysis.widom = {widomDelta(found), spreads.widom.deviation(n)};
  analysis.fieldExponent = {fieldExponentAtCurie(found.beta, found.gamma),
                            spreads.fieldExponent.deviation(n)};
  return analysis;
}

}  // namespace korvenal::critical
