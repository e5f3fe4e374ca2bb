/*
 * Turns the report module's verdict on a run's table into the OrderCheck that korvenal-critical
 * prints. readOrderCheck goes from the existence test to decideRunOrder, then openTableFile, then
 * readTable, and stops at the first failure with its message in `problem`. Only when all of them
 * pass does it hand the verdict and the parsed table to orderOfRun. orderOfRun copies the
 * verdict's fields and adds the highest field and that field's peak temperature. A missing file
 * gives a default read: no problem, and tablePresent false.
 */
#include "critical/order_check.h"

#include "report/figures.h"
#include "report/number_text.h"
#include "report/report_run.h"
#include "report/table_file.h"
#include "runtime/os.h"

namespace korvenal::critical {

namespace {

// The column of the highest field, when the table has a field.
std::optional<std::size_t> highestFieldColumn(const report::ReportTable& table) {
  std::optional<std::size_t> highest;
  for (std::size_t f = 0; f < table.fields.size(); ++f) {
    // The strict > keeps the earlier column on a tie, and empty fields are skipped, so fields
    // {1.0, none, 2.0, 2.0} give column 2; no filled field leaves it empty.
    if (table.fields[f] && (!highest || *table.fields[f] > *table.fields[*highest])) highest = f;
  }
  return highest;
}

}  // namespace

OrderCheck orderOfRun(const report::TransitionOrder& order, const report::ReportTable& table) {
  OrderCheck check;
  // orderOfRun is only reached with a parsed table, and the console lines choose "not checked" or
  // the verdict by this flag.
  check.tablePresent = true;
  check.firstOrder = order.verdict == report::Verdict::FirstOrder;
  check.verdict = std::string(report::verdictName(order.verdict));
  check.reason = order.reason;
  check.measured = order.measured;
  check.exponentAtPeak = order.exponentAtPeak;
  // With no filled field, highestField and peakTemperature stay empty and the MCE line says the
  // table gives no n at T_peak.
  if (const std::optional<std::size_t> column = highestFieldColumn(table)) {
    check.highestField = table.fields[*column];
    check.peakTemperature = report::computeFigures(table).fields[*column].peakTemperature;
  }
  return check;
}

OrderCheckRead readOrderCheck(const std::string& path) {
  OrderCheckRead read;
  // A missing name is not a failure: the read stays default, with an empty problem and
  // tablePresent false.
  if (os::system().typeOfName(path.c_str()) == os::NameType::Missing) return read;
  // The verdict as korvenal-report decides it, against u(n) from the
  // isotherms beside the table.
  const report::RunOrder decided = report::decideRunOrder(path);
  // decideRunOrder's failure text is passed on as it comes, with no path added here.
  if (!decided.failure.empty()) {
    read.problem = decided.failure;
    return read;
  }
  // The table is read here apart from decideRunOrder, because orderOfRun needs the ReportTable
  // itself to find the highest field.
  report::TableFile file = report::openTableFile(path);
  if (!file.source) {
    read.problem = path + ": " + file.why;
    return read;
  }
  const report::TableParse parse = report::readTable(*file.source);
  if (parse.failure) {
    read.problem = path + ":" + std::to_string(parse.failure->line) + ": " + parse.failure->message;
    return read;
  }
  read.check = orderOfRun(decided.order, parse.table);
  return read;
}

}  // namespace korvenal::critical
