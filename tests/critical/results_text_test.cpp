// The console lines and the CSV of korvenal-critical, byte for byte, from a
// hand-made analysis.
#include "critical/results_text.h"

#include <gtest/gtest.h>

#include "critical/invocation.h"

namespace korvenal::critical {
namespace {

// Built by hand so these tests check only the wording and the digits: there is no fit behind it.
// It has three used isotherms (285-315 K), gives Kouvel-Fisher no value, and takes its Widom delta
// from the equation of state's exponents.
CriticalAnalysis handMade() {
  CriticalAnalysis a;
  a.ok = true;
  a.used = {{285.0, {}}, {297.5, {}}, {315.0, {}}};
  a.windowChoice.settled = true;
  a.state.ok = true;
  // The misfit is shown as the root of this mean square: sqrt(0.0002²) = 0.0002, which the console
  // shows as 0.02 % and the CSV as 0.0002.
  a.state.meanSquare = 0.0002 * 0.0002;
  a.state.exponents = {0.365, 1.386, 300.0};
  a.stateExponents = {true, {0.365, 0.002}, {1.386, 0.006}, {300.0, 0.02}};
  a.arrott.ok = true;
  a.arrott.settled = true;
  a.arrott.steps = 12;
  a.arrott.curieBelow = 299.99;
  a.arrott.curieAbove = 300.01;
  a.arrott.misfit = 0.0001;
  a.arrottExponents = {true, {0.366, 0.003}, {1.385, 0.008}, {300.0, 0.03}};
  // With no Kouvel-Fisher value, the console line gives its reason and the CSV row is all empty
  // cells.
  a.kouvelFisher.ok = false;
  a.criticalIsotherm.ok = true;
  a.criticalIsotherm.temperature = 300.0;
  a.criticalIsotherm.delta = 4.8;
  a.criticalIsotherm.deltaError = 0.01;
  a.criticalIsotherm.misfit = 0.0001;
  // 1 + 1.386/0.365 = 4.79726027..., printed as 4.80 on the console and to eight decimals in the
  // CSV.
  a.widom = {1.0 + 1.386 / 0.365, 0.02};
  // 1 - 0.635/1.751 = 0.6374, shown as 0.637. There is no uncertainty, so none is printed.
  a.fieldExponent = {1.0 + (0.365 - 1.0) / (0.365 + 1.386), std::nullopt};
  // The exponents themselves are looked up, so the nearest class, 3D Heisenberg, is shown 0.000
  // away.
  a.nearest = nearestClass(0.365, 1.386);
  return a;
}

TEST(ResultsText, ConsoleLinesOfEachMethod) {
  OrderCheck check;
  check.tablePresent = true;
  check.verdict = "second order";
  check.reason = "n 1.52 at 330 K above T_peak, no row with n - 2 > 3u(n)";
  // A measured check names its source as KORVENAL.dat with u(n) from the isotherms. An unmeasured
  // one says KORVENAL.dat alone.
  check.measured = true;
  check.exponentAtPeak = 0.6412;
  check.peakTemperature = 300.5;
  check.highestField = 5.0;
  EXPECT_EQ(
      orderLine(check),
      "order of the transition: second order (KORVENAL.dat with u(n) from the isotherms: n 1.52 at 330 K "
      "above T_peak, no row with n - 2 > 3u(n))\n");
  OrderCheck alone = check;
  alone.measured = false;
  alone.reason = "n > 2.2 at 294.5 and 295.5 K";
  alone.verdict = "first order";
  // A first-order verdict adds a second line saying why no critical exponents are given.
  EXPECT_EQ(
      firstOrderText(alone),
      "order of the transition: first order (KORVENAL.dat alone: n > 2.2 at 294.5 and 295.5 K)\n"
      "critical exponents: not given; they describe a continuous (second-order) transition, and this one is "
      "first order\n");
  // The MCE line takes n(T_peak) from the check: 0.6412 is shown as 0.641, along with 300.5 K and
  // the highest field of 5 T.
  EXPECT_EQ(
      methodLines(handMade(), check),
      "equation of state: beta 0.365 \u00b1 0.002, gamma 1.386 \u00b1 0.006, T_C 300.00 \u00b1 0.02 K "
      "(3 isotherms 285-315 K, H >= 1 T, misfit 0.02 %)\n"
      "modified Arrott: beta 0.366 \u00b1 0.003, gamma 1.385 \u00b1 0.008, T_C 300.00 \u00b1 0.03 K "
      "(T_C 299.99 K from M_S, 300.01 K from 1/chi0; settled after 12 steps, misfit 0.01 %)\n"
      "Kouvel-Fisher: no value (fewer than 5 isotherms on a side of T_C)\n"
      "critical isotherm: delta 4.80 \u00b1 0.01 (the 300 K isotherm, H >= 1 T, misfit 0.01 %)\n"
      "Widom: delta 4.80 \u00b1 0.02 (1 + gamma/beta of the equation of state)\n"
      "MCE link: n(T_C) 0.637 from beta and gamma, n(T_peak) 0.641 at 300.5 K for 5 T in KORVENAL.dat\n"
      "universality class: nearest 3D Heisenberg (beta 0.365, gamma 1.386), 0.000 away in (beta, gamma)\n");
}

// An uncertainty below the last decimal shows its first significant digit;
// no table, a window that did not settle, and values without an
// uncertainty are said.
TEST(ResultsText, SmallUncertaintiesAndNotes) {
  CriticalAnalysis a = handMade();
  // An uncertainty of 0.00015 is shown as 0.0001, and beta is then given to four decimals, 0.3651,
  // instead of three.
  a.stateExponents.beta = {0.36512, 0.00015};
  a.windowChoice.settled = false;
  a.kouvelFisher.ok = true;
  a.kouvelFisher.misfit = 0.001;
  a.kouvelFisher.below.curieTemperature = 299.5;
  a.kouvelFisher.above.curieTemperature = 300.5;
  // With every uncertainty absent, the line drops the ± parts and ends with the resampling note.
  // Its misfit of 0.001 reads as 0.10 %.
  a.kouvelFisherExponents = {true, {0.36, std::nullopt}, {1.4, std::nullopt}, {300.0, std::nullopt}};
  // A default OrderCheck stands for no table: the MCE line then says there is nothing to compare
  // with.
  const std::string text = methodLines(a, OrderCheck{});
  EXPECT_NE(
      text.find("Kouvel-Fisher: beta 0.360, gamma 1.400, T_C 300.00 K (T_C 299.50 K from M_S, 300.50 K from "
                "1/chi0, misfit 0.10 %; no uncertainty: fewer than half the resamples gave a value)\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("beta 0.3651 \u00b1 0.0001, gamma"), std::string::npos) << text;
  EXPECT_NE(text.find("MCE link: n(T_C) 0.637 from beta and gamma; no KORVENAL.dat to compare with\n"),
            std::string::npos);
  EXPECT_NE(text.find("note: the window did not settle on one set of isotherms; the last set is used\n"),
            std::string::npos);
  EXPECT_EQ(
      orderLine(OrderCheck{}),
      "order of the transition: not checked (no KORVENAL.dat; run korvenal first to have it checked)\n");
}

TEST(ResultsText, CsvRowsWithEmptyCellsWhereAMethodGivesNoValue) {
  // Rows end in CR LF. T_C is written as 300 rather than 300.00, and the misfit column holds the
  // raw value, not a percentage.
  EXPECT_EQ(criticalCsv(handMade()),
            "method,beta,u_beta,gamma,u_gamma,T_C,u_T_C,delta,u_delta,misfit\r\n"
            "equation of state,0.365,0.002,1.386,0.006,300,0.02,,,0.0002\r\n"
            "modified Arrott,0.366,0.003,1.385,0.008,300,0.03,,,0.0001\r\n"
            "Kouvel-Fisher,,,,,,,,,\r\n"
            "critical isotherm,,,,,,,4.8,0.01,0.0001\r\n"
            "Widom,,,,,,,4.79726027,0.02,\r\n");
}

// The command line after the shell: options with values, the folder, and
// the values and operands refused.
Invocation invocationOf(const std::vector<std::string>& words) {
  // The shell-level parse must ask for a run, or its refusal is reported. Only the line it leaves
  // is handed to parseArguments.
  const ParsedCommandLine parsed = parseCommandLine(programInfo(), words);
  EXPECT_EQ(parsed.request, ShellRequest::Run) << parsed.refusal;
  return parseArguments(parsed.line);
}

TEST(CriticalInvocation, OptionsFolderAndUsageErrors) {
  // With no words the defaults show: no folder, a window of 0.05 and no lowest field.
  const Invocation plain = invocationOf({});
  EXPECT_EQ(plain.request, Request::Analyse);
  EXPECT_EQ(plain.folder, "");
  EXPECT_EQ(plain.window, 0.05);
  EXPECT_FALSE(plain.lowestField);
  // Both "--window 0.1" and "--min-field=0.5" are accepted. "--" ends the options, so "-run" is
  // taken as the folder.
  const Invocation full = invocationOf({"--window", "0.1", "--min-field=0.5", "--", "-run"});
  EXPECT_EQ(full.request, Request::Analyse);
  EXPECT_EQ(full.window, 0.1);
  EXPECT_EQ(full.lowestField, 0.5);
  EXPECT_EQ(full.folder, "-run");
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // The window must lie above 0 and at most 0.5, and nan is refused too. The field must be a bare
  // number of 0 or more, and only one non-empty folder is allowed.
  const Case cases[] = {
      {{"--window", "0"}, "--window needs a share of T_C above 0 and at most 0.5, not 0"},
      {{"--window", "0.6"}, "--window needs a share of T_C above 0 and at most 0.5, not 0.6"},
      {{"--window", "nan"}, "--window needs a share of T_C above 0 and at most 0.5, not nan"},
      {{"--min-field", "-1"}, "--min-field needs a field in tesla, 0 or more, not -1"},
      {{"--min-field", "1T"}, "--min-field needs a field in tesla, 0 or more, not 1T"},
      {{"a", "b"}, "more than one folder given"},
      {{""}, "the folder's name is empty"},
  };
  // Each refused case must give a usage error with exactly its message.
  for (const Case& c : cases) {
    const Invocation invocation = invocationOf(c.words);
    EXPECT_EQ(invocation.request, Request::UsageError);
    EXPECT_EQ(invocation.usageError, c.message);
  }
}

}  // namespace
}  // namespace korvenal::critical
