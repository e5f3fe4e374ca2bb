// A table text as korvenal-report reads it, for the report's tests: the
// calling test fails when the text does not parse.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "report/report_table.h"

namespace korvenal::testing {

inline report::ReportTable parsedTable(std::string_view text) {
  const report::TableParse parse = report::parseTable(text);
  EXPECT_FALSE(parse.failure) << parse.failure->message;
  return parse.table;
}

}  // namespace korvenal::testing
