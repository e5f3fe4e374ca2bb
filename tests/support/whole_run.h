// What the whole-run tests share: the worked example (two isotherms, the
// control file that pairs them and the one-row table they give), the failure
// report as standard error shows it, and the two checks every whole run ends
// with: "succeeds with exactly this table" and "fails with status S and
// report R".
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {

using Files = std::map<std::string, std::string>;

// Isotherms (0,0) (1,10) (2,20) at 300 K and (0,0) (1,8) (2,16) at 302 K
// (field in T, moment in emu), mass 0.01 g, fields 1 and 1.25. The trapezoid
// integrals up to 1 are 5 and 4, up to 1.25 (moments 12.5 and 10 there) 7.8125
// and 6.25; -((4 - 5) / 2) / 0.01 = 50 and -((6.25 - 7.8125) / 2) / 0.01 =
// 78.125, in the row of the mean temperature 301.
inline const std::string Worked300 =
    dataFile({row("300.01", "0", "0"), row("300.02", "10000", "10"), row("299.98", "20000", "20")});
inline const std::string Worked302 =
    dataFile({row("302.01", "0", "0"), row("302.02", "10000", "8"), row("301.98", "20000", "16")});
inline const std::string WorkedControl = "0.01\r\n2 1\r\n1.0 1.25\r\n300\r\na300.dat\r\n302\r\na302.dat\r\n";
inline const Files WorkedFiles = {
    {"KORVENAL.inp", WorkedControl}, {"a300.dat", Worked300}, {"a302.dat", Worked302}};

inline const std::string WorkedHeader = " T/B             1.00         1.25\r\n";
inline const std::string WorkedRow = " 301.000       50.000       78.125\r\n";
inline const std::string WorkedTable = WorkedHeader + WorkedRow;

// The report of a failed statement: `head` is the letter, number, statement
// and file name, as in "F6501: READ(KORVENAL.inp".
inline std::string report(const std::string& head, const std::string& message) {
  return "\r\nrun-time error " + head + ")\r\n- " + message + "\r\n";
}

// The run ended with status 0, nothing on standard error, and exactly `table`
// in KORVENAL.dat.
inline void expectSucceeds(const RunResult& result, const std::string& table) {
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  ASSERT_EQ(result.files.count("KORVENAL.dat"), 1u);
  EXPECT_EQ(result.files.at("KORVENAL.dat"), table);
}

// The run ended with exactly `status` and exactly `expectedReport` on
// standard error.
inline void expectFails(const RunResult& result, int status, const std::string& expectedReport) {
  EXPECT_EQ(result.err, expectedReport);
  EXPECT_EQ(result.status, status);
}

}  // namespace korvenal::testing
