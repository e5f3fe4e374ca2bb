// What korvenal-check's whole-run tests share: running the built checker
// in a fresh directory (it must leave every file as it was and write nothing
// on standard error), small data sets, and the facts lines of the clean
// two-isotherm run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/run_harness.h"
#include "support/run_text.h"

namespace korvenal::testing {

// The checker under test: the native build, or its Windows build (see
// companionExecutable).
inline std::string checkExecutable() { return companionExecutable(KORVENAL_CHECK_EXE); }

using Files = std::map<std::string, std::string>;

inline RunResult runCheck(RunSetup setup) {
  setup.program = checkExecutable();
  RunResult result = runTool(setup);
  EXPECT_EQ(result.files, setup.files) << "the check changed the directory";
  EXPECT_EQ(result.err, "");
  return result;
}

// Four rows at `temperature`: fields 0 to 3 T, moments rising.
inline std::string risingFile(const std::string& temperature, const std::string& massText = "") {
  return dataFile({row(temperature, "0", "0"), row(temperature, "10000", "10"),
                   row(temperature, "20000", "20"), row(temperature, "30000", "30")},
                  massText);
}

// Rows at `temperature` with the given raw fields (oersted); moments follow the field.
inline std::string fieldsFile(const std::vector<int>& fields, const std::string& temperature = "300.01") {
  std::vector<std::string> rows;
  for (const int field : fields)
    rows.push_back(row(temperature, std::to_string(field), std::to_string(field / 1000)));
  return dataFile(rows);
}

inline const std::string Control = "0.01\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n302\r\nb.dat\r\n";

inline RunSetup cleanRun() {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", Control}, {"a.dat", risingFile("300.01")}, {"b.dat", risingFile("302.01")}};
  return setup;
}

inline RunSetup withControl(const std::string& control) {
  RunSetup setup = cleanRun();
  setup.files["KORVENAL.inp"] = control;
  return setup;
}

inline RunSetup withFile(const std::string& name, const std::string& bytes,
                         const std::string& control = Control) {
  RunSetup setup = withControl(control);
  setup.files[name] = bytes;
  return setup;
}

inline RunSetup oneEntry(const std::string& data,
                         const std::string& settings = "0.01\r\n2 1\r\n0.5 0.9\r\n") {
  RunSetup setup;
  setup.files = {{"KORVENAL.inp", settings + "300\r\na.dat\r\n"}, {"a.dat", data}};
  return setup;
}

inline std::vector<int> steps(int from, int to, int step) {
  std::vector<int> fields;
  for (int f = from; step > 0 ? f <= to : f >= to; f += step) fields.push_back(f);
  return fields;
}

// The facts lines of the two clean isotherms and the mass from line 1.
// 300.01 is held as the float 300.010009765625: 0.0100098 from 300.
inline const std::string FactsA =
    "isotherm 1 at 300 (a.dat): 4 rows read, 4 kept, 0 dropped (0 faulty, 0 at other temperatures); largest "
    "temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T\r\n";
inline const std::string FactsB =
    "isotherm 2 at 302 (b.dat): 4 rows read, 4 kept, 0 dropped (0 faulty, 0 at other temperatures); largest "
    "temperature deviation kept 0.0100098; 4 branch points, field 0 to 3 T\r\n";
inline const std::string MassLine1 = "mass 0.01 g, from the control file (line 1)\r\n";
inline const std::string CleanFacts = FactsA + FactsB + MassLine1;

struct FindingCase {
  const char* what;
  RunSetup setup;
  std::string findings;  // the finding lines, exactly
  // The facts and mass lines, exactly; nullopt where a case has too many of
  // them to write out (their count is checked by other cases).
  std::optional<std::string> facts;
};

// "1 finding" or "3 findings": the number of finding lines in `findings`.
inline std::string countLine(const std::string& findings) {
  std::size_t count = 0;
  for (std::size_t at = findings.find("\r\n"); at != std::string::npos; at = findings.find("\r\n", at + 2))
    ++count;
  return std::to_string(count) + (count == 1 ? " finding\r\n" : " findings\r\n");
}

// The case's data set gives exactly its findings, facts and count, with
// status 1.
inline void expectFindings(const FindingCase& c) {
  SCOPED_TRACE(c.what);
  const RunResult result = runCheck(c.setup);
  EXPECT_EQ(result.status, 1);
  if (c.facts) {
    EXPECT_EQ(result.out, c.findings + *c.facts + countLine(c.findings));
  } else {
    EXPECT_TRUE(result.out.starts_with(c.findings)) << result.out;
    EXPECT_TRUE(result.out.ends_with(countLine(c.findings))) << result.out;
  }
}

// The data set gives no finding and exactly these facts lines.
inline void expectClean(const RunSetup& setup, const std::string& facts) {
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, facts + "no findings\r\n");
}

}  // namespace korvenal::testing
