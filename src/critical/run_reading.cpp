/*
 * Converts the driver's parsed run into the analysis' isotherms. readRunIsotherms does the file
 * work; readRun rejects a mass that is not above 0 and divides each kept moment by the mass.
 */
#include "critical/run_reading.h"

#include <cmath>
#include <filesystem>

#include "driver/run_isotherms.h"
#include "records/layout_limits.h"

namespace korvenal::critical {

RunRead readRun(std::string_view folder) {
  RunRead result;
  const RunIsothermsRead read = readRunIsotherms(folder);
  if (!read.ok) {
    result.problem = read.problem;
    return result;
  }
  result.mass = static_cast<double>(read.run.settings.mass);
  // The negated test also rejects a NaN mass.
  if (!(result.mass > 0.0)) {
    result.problem = (std::filesystem::path(folder) / ControlFileName).string() +
                     ": the sample's mass is not above 0 g, so no magnetisation per gram can be had";
    return result;
  }
  for (const RunIsotherm& isotherm : read.run.isotherms) {
    MagnetisationIsotherm converted{static_cast<double>(isotherm.nominalTemperature), {}};
    for (const IsothermPoint& point : isotherm.points) {
      if (point.zeroed) continue;
      // A falling branch of negative fields is the same magnet turned round:
      // the field's magnitude, and the moment along the field.
      const double field = static_cast<double>(point.field);
      const double moment = static_cast<double>(point.moment) / result.mass;
      // A point at -2 T with 0.5 per gram becomes (2, -0.5).
      converted.points.push_back({std::fabs(field), field < 0.0 ? -moment : moment});
    }
    // An isotherm with all its rows zeroed is still added, with no points; lowestField skips such
    // isotherms.
    result.isotherms.push_back(std::move(converted));
  }
  result.ok = true;
  return result;
}

}  // namespace korvenal::critical
