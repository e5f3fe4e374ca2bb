// Where the run's integrals start. A branch that starts away from zero field
// is a finding when the other isotherms start elsewhere (their integrals
// cover other stretches of field); when every branch starts at one field
// (the same within 0.01 T), as korvenal-import makes them below T_C with
// --demag or from M(T) sweeps, the table is consistent: no finding, and one
// summary line saying where the integrals start.
#include <string>
#include <vector>

#include "check_runs.h"

namespace korvenal::testing {
namespace {

const char* const StartNames[] = {"a.dat", "b.dat", "c.dat", "d.dat"};
const char* const StartNominals[] = {"300", "302", "304", "306"};
const char* const StartRows[] = {"300.01", "302.01", "304.01", "306.01"};

// One entry per start (300, 302, ... K, files a.dat, b.dat, ...), each file
// rising from its start (oersted) by 1 T twice; table fields 1 and 2 T.
RunSetup startingAt(const std::vector<int>& starts) {
  RunSetup setup;
  std::string control = "0.01\r\n2 1\r\n1 2\r\n";
  for (std::size_t k = 0; k < starts.size(); ++k) {
    control += std::string(StartNominals[k]) + "\r\n" + StartNames[k] + "\r\n";
    setup.files[StartNames[k]] = fieldsFile({starts[k], starts[k] + 10000, starts[k] + 20000}, StartRows[k]);
  }
  setup.files["KORVENAL.inp"] = control;
  return setup;
}

// The facts line of entry k (from 0) whose branch runs over `fields`.
std::string startFacts(std::size_t k, const std::string& fields) {
  return "isotherm " + std::to_string(k + 1) + " at " + StartNominals[k] + " (" + StartNames[k] +
         "): 3 rows read, 3 kept, 0 dropped (0 faulty, 0 at other temperatures); largest temperature "
         "deviation kept 0.0100098; 3 branch points, field " +
         fields + " T\r\n";
}

const std::string Above = " T, above 0.01 T: the table integrates from that field, not from zero; ";
const std::string AllStartThere = ": korvenal's integrals all start there, not at zero field\r\n";

struct StartCase {
  const char* what;
  std::vector<int> starts;          // oersted, one per entry
  std::vector<std::string> fields;  // each branch's field range, as the facts line shows it
  std::string findings;             // exactly
  std::string summary;              // the shared start's line, or empty
};

TEST(SharedStart, AStartEveryIsothermSharesIsNoFinding) {
  // clang-format off
  const StartCase cases[] = {
      {"every isotherm starts at zero", {0, 0, 0}, {"0 to 2", "0 to 2", "0 to 2"}, "", ""},
      {"every isotherm starts at 1 T", {10000, 10000, 10000}, {"1 to 3", "1 to 3", "1 to 3"}, "",
       "all 3 isotherms start at 1 T" + AllStartThere},
      // 1.008 T is 0.008 T from 1 T: within the tolerance
      {"starts within 0.01 T of each other", {10000, 10080, 10000}, {"1 to 3", "1.008 to 3.008", "1 to 3"}, "",
       "all 3 isotherms start between 1 and 1.008 T, within 0.01 T of each other" + AllStartThere},
      {"one of three starts at zero", {10000, 10000, 0}, {"1 to 3", "1 to 3", "0 to 2"},
       "a.dat:5: the isotherm starts at 1" + Above + "1 other isotherm starts elsewhere: 304 (c.dat, at 0 T)\r\n"
       "b.dat:5: the isotherm starts at 1" + Above + "1 other isotherm starts elsewhere: 304 (c.dat, at 0 T)\r\n",
       ""},
      {"one of three starts above zero", {0, 0, 10000}, {"0 to 2", "0 to 2", "1 to 3"},
       "c.dat:5: the isotherm starts at 1" + Above + "2 other isotherms start elsewhere: 300 (a.dat, at 0 T), "
       "302 (b.dat, at 0 T)\r\n",
       ""},
      // 1.012 T is 0.012 T from 1 T: beyond the tolerance
      {"starts just beyond 0.01 T of each other", {10000, 10120}, {"1 to 3", "1.012 to 3.012"},
       "a.dat:5: the isotherm starts at 1" + Above + "1 other isotherm starts elsewhere: 302 (b.dat, at 1.012 T)\r\n"
       "b.dat:5: the isotherm starts at 1.012" + Above + "1 other isotherm starts elsewhere: 300 (a.dat, at 1 T)\r\n",
       ""},
      {"two groups", {10000, 10000, 20000, 20000}, {"1 to 3", "1 to 3", "2 to 4", "2 to 4"},
       "a.dat:5: the isotherm starts at 1" + Above + "2 other isotherms start elsewhere: 304 (c.dat, at 2 T), "
       "306 (d.dat, at 2 T)\r\n"
       "b.dat:5: the isotherm starts at 1" + Above + "2 other isotherms start elsewhere: 304 (c.dat, at 2 T), "
       "306 (d.dat, at 2 T)\r\n"
       "c.dat:5: the isotherm starts at 2" + Above + "2 other isotherms start elsewhere: 300 (a.dat, at 1 T), "
       "302 (b.dat, at 1 T)\r\n"
       "d.dat:5: the isotherm starts at 2" + Above + "2 other isotherms start elsewhere: 300 (a.dat, at 1 T), "
       "302 (b.dat, at 1 T)\r\n",
       ""},
  };
  // clang-format on
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string facts;
    for (std::size_t k = 0; k < c.fields.size(); ++k) facts += startFacts(k, c.fields[k]);
    facts += c.summary + MassLine1;
    if (c.findings.empty()) {
      expectClean(startingAt(c.starts), facts);
    } else {
      expectFindings({c.what, startingAt(c.starts), c.findings, facts});
    }
  }
}

// An isotherm without a branch has its own finding; the others still share
// their start, and the summary says which isotherms it speaks of.
TEST(SharedStart, AnIsothermWithoutABranchIsLeftOut) {
  RunSetup setup = startingAt({10000, 10000, 10000});
  setup.files["c.dat"] = fieldsFile({30000, 20000, 10000}, "304.01");
  expectFindings({"falling rows on a rising run", setup,
                  "c.dat: no field step of the kept rows goes in the sweep direction 1: the isotherm has no "
                  "points\r\n",
                  startFacts(0, "1 to 3") + startFacts(1, "1 to 3") +
                      "isotherm 3 at 304 (c.dat): 3 rows read, 3 kept, 0 dropped (0 faulty, 0 at other "
                      "temperatures); largest temperature deviation kept 0.0100098; 0 branch points\r\n"
                      "all 2 isotherms with a branch start at 1 T" +
                      AllStartThere + MassLine1});
}

// A whole-campaign file: every entry's branch starts at 1 T, and the start
// is the run's, not a finding once per entry.
TEST(SharedStart, AWholeCampaignFileSharesItsStart) {
  std::vector<std::string> rows;
  for (const char* temperature : StartRows)
    for (const char* field : {"10000", "20000", "30000"}) rows.push_back(row(temperature, field, field));
  RunSetup setup;
  setup.files = {{"KORVENAL.inp",
                  "0.01\r\n2 1\r\n1 2\r\n300\r\nall.dat\r\n302\r\nall.dat\r\n304\r\nall.dat\r\n"
                  "306\r\nall.dat\r\n"},
                 {"all.dat", dataFile(rows)}};
  const RunResult result = runCheck(setup);
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(
      result.out.ends_with("all 4 isotherms start at 1 T" + AllStartThere + MassLine1 + "no findings\r\n"))
      << result.out;
}

}  // namespace
}  // namespace korvenal::testing
