// What a report is made of: the table (or the join of several), and the
// isotherms behind it when KORVENAL.inp stands beside every table, tied to
// its rows; with the notes that say what was used and what was not.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "report/invocation.h"
#include "report/report_table.h"
#include "report/uncertainty_model.h"

namespace korvenal::report {

struct ReportInputs {
  ReportTable table;
  std::string name;   // the table's name as given, or the names joined by " + "
  std::string title;  // the pictures': the table's file name, or the names joined
  std::optional<UncertaintyModel> model;
  std::vector<std::string> notes;
  std::string failure;  // why the report cannot be made: "a.dat:3: ...", else ""
};

ReportInputs readInputs(const Invocation& invocation);

// The note on the mass's uncertainty as a scale: "all values ±0.40 % from
// the mass" (the largest of the runs' when they differ).
std::string massNote(double massError, const std::vector<double>& masses);

}  // namespace korvenal::report
