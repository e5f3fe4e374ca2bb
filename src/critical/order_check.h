// Whether the exponents apply: the order of the transition as korvenal-report
// decides it from the run's table KORVENAL.dat (the field exponent n at the
// highest field, against its uncertainty u(n) from the isotherms beside the
// table), and n at that field's T_peak for the magnetocaloric link.
#pragma once

#include <optional>
#include <string>

#include "report/report_table.h"
#include "report/transition_order.h"

namespace korvenal::critical {

struct OrderCheck {
  bool tablePresent = false;  // the folder holds a table
  bool firstOrder = false;
  std::string verdict;                    // "first order", "second order", "undecided"
  std::string reason;                     // the rows that decided it: "n - 2 > 3u(n) at 294.5 and 295.5 K"
  bool measured = false;                  // decided against u(n) from the isotherms (else the table alone)
  std::optional<double> exponentAtPeak;   // n(T_peak) at the highest field
  std::optional<double> peakTemperature;  // K
  std::optional<double> highestField;     // T
};

// The check from the report's verdict `order` on `table`.
OrderCheck orderOfRun(const report::TransitionOrder& order, const report::ReportTable& table);

// The table `path` read and judged; nothing when there is no file of that
// name; "FILE:LINE: message" in `problem` when it is there but no table.
struct OrderCheckRead {
  OrderCheck check;
  std::string problem;
};
OrderCheckRead readOrderCheck(const std::string& path);

}  // namespace korvenal::critical
