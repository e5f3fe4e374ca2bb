#include "report/measured_reading.h"

#include "records/layout_limits.h"
#include "runtime/os.h"

namespace korvenal::report {

MeasuredRead readMeasuredRun(const std::filesystem::path& folder) {
  MeasuredRead read;
  const std::filesystem::path control = folder / "KORVENAL.inp";
  read.present = os::system().typeOfName(control.string().c_str()) != os::NameType::Missing;
  if (read.present) read.problem = control.string() + ": the isotherms cannot be read yet";
  return read;
}

}  // namespace korvenal::report
