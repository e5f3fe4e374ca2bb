#include "critical/order_check.h"

#include "report/field_exponent.h"
#include "report/figures.h"
#include "report/number_text.h"
#include "report/table_file.h"
#include "report/transition_order.h"
#include "report/universal_curve.h"
#include "runtime/os.h"

namespace korvenal::critical {

namespace {

// The column of the highest field, when the table has a field.
std::optional<std::size_t> highestFieldColumn(const report::ReportTable& table) {
  std::optional<std::size_t> highest;
  for (std::size_t f = 0; f < table.fields.size(); ++f) {
    if (table.fields[f] && (!highest || *table.fields[f] > *table.fields[*highest])) highest = f;
  }
  return highest;
}

// "n_max 2.46 at 283.5 K is above 2.2" and the like.
std::string reasonOf(const report::TransitionOrder& order) {
  const std::string largest = order.largestExponent && order.largestExponentAt
                                  ? "n_max " + report::fixedText(*order.largestExponent, 2) + " at " +
                                        report::significantText(*order.largestExponentAt) + " K"
                                  : "";
  switch (order.verdict) {
    case report::Verdict::FirstOrder:
      return largest + " is above " + report::fixedText(report::FirstOrderExponent, 1);
    case report::Verdict::SecondOrder:
      return largest + " is not above " + report::fixedText(report::FirstOrderExponent, 1) +
             " and n reaches " + report::fixedText(report::RisingExponent, 1) + " above T_peak";
    case report::Verdict::Undecided:
      break;
  }
  switch (order.why) {
    case report::Undecided::NoPeak:
      return "the highest field has no peak";
    case report::Undecided::NoRise:
      return "the data end before n rises to " + report::fixedText(report::RisingExponent, 1);
    default:
      return "the table gives no n at the highest field";
  }
}

}  // namespace

OrderCheck orderOfTable(const report::ReportTable& table) {
  const report::ReportFigures figures = report::computeFigures(table);
  const report::ExponentTable exponents = report::fieldExponents(table);
  const report::UniversalCurves universal = report::universalCurves(table, figures);
  const report::TransitionOrder order =
      report::transitionOrder(table, figures, exponents, universal.collapseSpread);
  OrderCheck check;
  check.tablePresent = true;
  check.firstOrder = order.verdict == report::Verdict::FirstOrder;
  check.verdict = std::string(report::verdictName(order.verdict));
  check.reason = reasonOf(order);
  check.exponentAtPeak = order.exponentAtPeak;
  if (const std::optional<std::size_t> column = highestFieldColumn(table)) {
    check.highestField = table.fields[*column];
    check.peakTemperature = figures.fields[*column].peakTemperature;
  }
  return check;
}

OrderCheckRead readOrderCheck(const std::string& path) {
  OrderCheckRead read;
  if (os::system().typeOfName(path.c_str()) == os::NameType::Missing) return read;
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
  read.check = orderOfTable(parse.table);
  return read;
}

}  // namespace korvenal::critical
