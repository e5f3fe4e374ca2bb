/*
 * Finds the uncertainties of the figures and of n by drawing copies of the run. drawRun moves each
 * isotherm's temperature and moments with normal draws and adds the weights' effect to the base
 * integrals. copyTable rebuilds each paired row from those draws. computeFigures and
 * fieldExponents then run on each copy, and Spread accumulates their values. The draws come from
 * NormalDraws seeded with settings.seed and are taken in a fixed order, so the same seed and model
 * give the same spreads.
 */
#include "report/monte_carlo.h"

#include <cmath>
#include <limits>

#include "report/field_exponent.h"
#include "report/normal_draws.h"

namespace korvenal::report {

namespace {

// A running mean and sum of squared deviations, and how many copies had no
// value.
struct Spread {
  int count = 0;
  int missing = 0;
  double mean = 0.0;
  double squares = 0.0;

  // Welford's update. Adding 1 then 3 gives mean 2 and squares 0 + 2 × (3 - 2) = 2, so the
  // deviation is sqrt(2 / 1) ≈ 1.414.
  void add(const Cell& value) {
    if (!value) {
      ++missing;
      return;
    }
    ++count;
    const double delta = *value - mean;
    mean += delta / count;
    squares += delta * (*value - mean);
  }
  // The sample standard deviation, or nothing when more than a tenth of the
  // copies had no value.
  Cell deviation() const {
    // With 400 copies, 40 missing passes (400 > 400 is false) but 41 missing fails (410 > 400).
    if (count < 2 || missing * 10 > count + missing) return std::nullopt;
    const double u = std::sqrt(squares / (count - 1));
    // An overflow to infinity or NaN gives no value rather than a number.
    return std::isfinite(u) ? Cell(u) : std::nullopt;
  }
};

// What the draws move: per isotherm its temperature and its integral at each
// field.
struct Draw {
  std::vector<double> temperatures;
  std::vector<std::vector<double>> integrals;
};

void drawRun(const UncertaintyModel& model, NormalDraws& draws, Draw& draw) {
  draw.temperatures.resize(model.isotherms.size());
  draw.integrals.resize(model.isotherms.size());
  std::vector<double> moved;
  for (std::size_t i = 0; i < model.isotherms.size(); ++i) {
    const IsothermTerms& isotherm = model.isotherms[i];
    // Per isotherm, one draw goes to the temperature and then one to each moment. This order fixes
    // which draw each quantity gets.
    draw.temperatures[i] = isotherm.temperature + isotherm.temperatureUncertainty * draws.next();
    moved.resize(isotherm.moments.size());
    for (std::size_t k = 0; k < moved.size(); ++k) moved[k] = isotherm.momentUncertainties[k] * draws.next();
    std::vector<double>& integrals = draw.integrals[i];
    integrals.resize(isotherm.weights.size());
    for (std::size_t f = 0; f < integrals.size(); ++f) {
      const std::vector<double>& weights = isotherm.weights[f];
      double sum = isotherm.integrals[f];
      // The integral is linear in the moments, so adding the weights times the moment shifts to
      // the stored integral gives the copy's integral without integrating again.
      for (std::size_t k = 0; k < weights.size(); ++k) sum += weights[k] * moved[k];
      integrals[f] = sum;
    }
  }
}

// The copy's table: each cell the table's value moved by s(copy) - s.
void copyTable(const ReportTable& table, const UncertaintyModel& model,
               const std::vector<double>& baseChanges, const Draw& draw, ReportTable& copy) {
  const std::size_t fieldCount = table.fields.size();
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // Rows with no isotherm pair keep the values copied from the table.
    if (!model.rows[r]) continue;
    const RowPair& pair = *model.rows[r];
    const double lower = draw.temperatures[pair.lower];
    const double upper = draw.temperatures[pair.upper];
    const double base = model.isotherms[pair.lower].temperature + model.isotherms[pair.upper].temperature;
    // The row's temperature moves by the mean of its two isotherms' temperature shifts.
    copy.rows[r].temperature = *table.rows[r].temperature + (lower + upper - base) / 2.0;
    // The drawn temperatures are used here, so the temperature step in the denominator varies from
    // copy to copy as well.
    const double scale = pair.mass * (upper - lower);
    for (std::size_t f = 0; f < fieldCount; ++f) {
      const std::size_t c = r * fieldCount + f;
      if (!table.cells[c]) continue;
      const double change = -(draw.integrals[pair.upper][f] - draw.integrals[pair.lower][f]) / scale;
      // Only the difference between the copy's change and the same formula on the undrawn run is
      // added. This keeps the table's own value as the centre, and cells empty in the table stay
      // empty.
      copy.cells[c] = *table.cells[c] + (change - baseChanges[c]);
    }
  }
}

}  // namespace

CopySpread copySpread(const ReportTable& table, const ReportFigures& figures, const UncertaintyModel& model,
                      const CopySettings& settings) {
  const std::size_t fieldCount = table.fields.size();
  std::vector<double> baseChanges(table.cells.size(), 0.0);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (!model.rows[r]) continue;
    const CellPair pair = model.pair(r);
    // pairEntropyChange on the undrawn pair gives the reference that each copy's change is
    // measured against.
    for (std::size_t f = 0; f < fieldCount; ++f) baseChanges[r * fieldCount + f] = pairEntropyChange(pair, f);
  }
  std::vector<std::array<Spread, UncertainFigures.size()>> figureSpread(fieldCount);
  std::vector<Spread> exponentSpread(table.cells.size());
  NormalDraws draws(settings.seed);
  Draw draw;
  // The copy is made once and overwritten on each loop; cells copyTable skips keep the table's
  // values.
  ReportTable copy = table;
  for (int c = 0; c < settings.copies; ++c) {
    drawRun(model, draws, draw);
    copyTable(table, model, baseChanges, draw, copy);
    const ReportFigures copyFigures = computeFigures(copy);
    for (std::size_t f = 0; f < fieldCount && f < copyFigures.fields.size(); ++f) {
      for (std::size_t u = 0; u < UncertainFigures.size(); ++u) {
        figureSpread[f][u].add(copyFigures.fields[f].*UncertainFigures[u].member);
      }
    }
    const ExponentTable exponents = fieldExponents(copy);
    for (std::size_t i = 0; i < exponents.cells.size(); ++i) exponentSpread[i].add(exponents.cells[i]);
  }
  CopySpread spread;
  spread.figures.resize(fieldCount);
  for (std::size_t f = 0; f < fieldCount && f < figures.fields.size(); ++f) {
    for (std::size_t u = 0; u < UncertainFigures.size(); ++u) {
      // A u is given only to figures the table itself has, even when some copies produced that
      // figure.
      if (figures.fields[f].*UncertainFigures[u].member)
        spread.figures[f][u] = figureSpread[f][u].deviation();
    }
  }
  // n cells whose spread yields no deviation are left at infinity.
  spread.exponents.resize(table.cells.size(), std::numeric_limits<double>::infinity());
  for (std::size_t i = 0; i < exponentSpread.size(); ++i) {
    if (const Cell u = exponentSpread[i].deviation()) spread.exponents[i] = *u;
  }
  return spread;
}

}  // namespace korvenal::report
