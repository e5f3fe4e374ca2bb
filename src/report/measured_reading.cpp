/*
 * Reads the measured run behind a table from the table's folder. It first checks whether the
 * control file exists; without it the result is present = false, with no run and no problem. With
 * it, readRunIsotherms reads the run, and a failure passes its problem text through. A success is
 * converted into MeasuredRun, with temperatures and errors widened to double.
 */
#include "report/measured_reading.h"

#include "driver/run_isotherms.h"
#include "records/layout_limits.h"
#include "runtime/os.h"

namespace korvenal::report {

namespace {

MeasuredRun measuredRun(const RunIsotherms& read) {
  MeasuredRun run;
  run.mass = read.settings.mass;
  // The table's fields are copied from korvenal's settings array, using fieldCount as the length.
  run.fields.assign(read.settings.fields, read.settings.fields + read.settings.fieldCount);
  for (const RunIsotherm& isotherm : read.isotherms) {
    MeasuredIsotherm& measured = run.isotherms.emplace_back();
    measured.nominalTemperature = isotherm.nominalTemperature;
    for (const IsothermPoint& point : isotherm.points) {
      measured.points.push_back({point.field, point.moment, static_cast<double>(point.temperature),
                                 point.zeroed, point.hasError, static_cast<double>(point.error)});
    }
  }
  return run;
}

}  // namespace

MeasuredRead readMeasuredRun(const std::filesystem::path& folder) {
  MeasuredRead read;
  const std::filesystem::path control = folder / ControlFileName;
  // The file only has to be something other than Missing to count as present; a control file that
  // cannot then be read becomes a problem rather than absence.
  read.present = os::system().typeOfName(control.string().c_str()) != os::NameType::Missing;
  if (!read.present) return read;
  const RunIsothermsRead run = readRunIsotherms(folder.string());
  if (!run.ok) {
    read.problem = run.problem;
    return read;
  }
  read.run = measuredRun(run.run);
  return read;
}

}  // namespace korvenal::report
