// Lines of the summary that the whole runs do not reach cheaply: a moment
// taken from the DC column on some rows only (in every case here), more
// segments than are listed, and fields given beyond the top of some branches.
#include "import/summary.h"

#include <gtest/gtest.h>

namespace korvenal::import {
namespace {

// The whole summary as one text.
std::string summaryText(const ImportReport& report) {
  std::string text;
  writeSummary(report, [&](const std::string& piece) { text += piece; });
  return text;
}

IsothermSummary isothermAt(double nominal, float top, std::int64_t firstLine) {
  IsothermSummary isotherm;
  isotherm.facts.nominal = nominal;
  isotherm.facts.firstLine = firstLine;
  isotherm.facts.lastLine = firstLine + 9;
  isotherm.facts.rows = 10;
  isotherm.facts.lowestTemperature = nominal - 0.01;
  isotherm.facts.highestTemperature = nominal + 0.01;
  isotherm.facts.scatter = 0.008;
  isotherm.facts.segmentCount = 1;
  isotherm.facts.listedSegments = 1;
  isotherm.facts.segments[0] = {0.0, static_cast<double>(top)};
  isotherm.facts.branchSegment = 1;
  isotherm.facts.direction = 1;
  isotherm.facts.branchRows = 10;
  isotherm.facts.points = 10;
  isotherm.facts.highestField = top;
  isotherm.written = 10;
  isotherm.lastField = top;
  return isotherm;
}

ImportReport reportOf(std::vector<IsothermSummary> isotherms) {
  ImportReport report;
  FileSummary file;
  file.name = "run.dat";
  file.rowsRead = 120;
  file.measurements = 110;
  file.notes = 10;
  file.fallbackRows = 4;
  file.temperatureColumn = "Temperature (K)";
  file.fieldColumn = "Magnetic Field (Oe)";
  file.momentColumn = "Moment (emu)";
  file.fallbackColumn = "DC Moment Free Ctr (emu)";
  for (std::size_t i = 0; i < isotherms.size(); ++i) file.isotherms.push_back(static_cast<int>(i));
  report.files.push_back(file);
  report.isotherms = std::move(isotherms);
  report.mass = {0.02f, 0.02, 20.0, "--mass", false};
  report.fields = {1.0f, 5.0f};
  report.fieldsGiven = true;
  report.parts = {{"out", 7, 300.0, 312.0, std::nullopt, 0}};
  return report;
}

// The two lines of a kept isotherm of reportOf's file, 10 rows at
// `nominal` +- 0.01 K on `lines`, one rising segment from 0 T to `top`
// (or the `segments` text given).
std::string keptIsothermLines(const std::string& nominal, const std::string& lines, const std::string& top,
                              const std::string& segments = "") {
  const std::string above = nominal.substr(0, 3) + ".010";
  const std::string lower = std::to_string(std::stoi(nominal.substr(0, 3)) - 1) + ".990";
  return "  isotherm at " + nominal + " K, lines " + lines + ": 10 rows, spread 0.008 K rms (" + lower +
         " to " + above + "); " + (segments.empty() ? "1 segment: 0.000 to " + top + " T" : segments) + "\n" +
         "    branch: segment 1 (rising), 10 rows, 10 points, 0.000 to " + top + " T\n";
}

// The whole summary, exactly, where the whole runs do not reach it cheaply.
TEST(Summary, WholeTextOfRareLines) {
  const std::string fileLine = "run.dat: 120 rows read, 110 measurements, 10 notes, 0 settling rows\n";
  const std::string columnsLine =
      "  temperature from \"Temperature (K)\", field from \"Magnetic Field (Oe)\", moment from \"Moment "
      "(emu)\", and from \"DC Moment Free Ctr (emu)\" on 4 rows where it is empty, no error column\n";
  const std::string massLine = "mass 0.02 g, from --mass\n";
  const std::string sweep = "sweep direction 1: korvenal keeps the rising branches\n";
  const std::string next = "next: cd out && korvenal-check && korvenal < /dev/null && korvenal-report\n";

  // Two isotherms, the second swept up and down five times: eight segments
  // are listed.
  std::vector<IsothermSummary> swept = {isothermAt(300.0, 5.0f, 10), isothermAt(302.0, 5.0f, 20)};
  IsothermFacts& many = swept[1].facts;
  many.segmentCount = 10;
  many.listedSegments = ListedSegments;
  for (int k = 0; k < ListedSegments; ++k)
    many.segments[static_cast<std::size_t>(k)] = {k % 2 ? 5.0 : 0.0, k % 2 ? 0.0 : 5.0};
  ImportReport sweptReport = reportOf(swept);
  sweptReport.parts = {{"out", 2, 300.0, 302.0, std::nullopt, 0}};

  // Seven isotherms, six of them ending at 4 T below the field 5 T: five
  // are named.
  std::vector<IsothermSummary> seven;
  for (int i = 0; i < 7; ++i) seven.push_back(isothermAt(300.0 + 2 * i, i == 6 ? 5.0f : 4.0f, 10 + 10 * i));

  struct Case {
    std::string what;
    ImportReport report;
    std::string expected;
  };
  const Case cases[] = {
      {"more segments than are listed", sweptReport,
       fileLine + columnsLine + keptIsothermLines("300", "10 to 19", "5.000") +
           keptIsothermLines(
               "302", "20 to 29", "5.000",
               "10 segments: 0.000 to 5.000 T, 5.000 to 0.000 T, 0.000 to 5.000 T, 5.000 to "
               "0.000 T, 0.000 to 5.000 T, 5.000 to 0.000 T, 0.000 to 5.000 T, 5.000 to 0.000 T "
               "and 2 more") +
           massLine + "table fields 1 5 T (--fields)\n" + sweep +
           "wrote out: KORVENAL.inp and 2 data files, 300 to 302 K\n" + next},
      {"fields given beyond the top of more branches than are named", reportOf(seven),
       fileLine + columnsLine + keptIsothermLines("300", "10 to 19", "4.000") +
           keptIsothermLines("302", "20 to 29", "4.000") + keptIsothermLines("304", "30 to 39", "4.000") +
           keptIsothermLines("306", "40 to 49", "4.000") + keptIsothermLines("308", "50 to 59", "4.000") +
           keptIsothermLines("310", "60 to 69", "4.000") + keptIsothermLines("312", "70 to 79", "5.000") +
           massLine +
           "table fields 1 5 T (--fields); 6 branches end more than 0.01 T below 5 T (300 K up to 4.000 "
           "T, "
           "302 K up to 4.000 T, 304 K up to 4.000 T, 306 K up to 4.000 T, 308 K up to 4.000 T "
           "and 1 more): korvenal takes the value at a branch's top there\n" +
           sweep + "wrote out: KORVENAL.inp and 7 data files, 300 to 312 K\n" + next},
  };
  for (const Case& c : cases) EXPECT_EQ(summaryText(c.report), c.expected) << c.what;
}

TEST(Summary, ThreeDecimals) {
  EXPECT_EQ(threeDecimals(4.99997), "5.000");
  EXPECT_EQ(threeDecimals(-0.0004), "0.000");
  EXPECT_EQ(threeDecimals(-0.0005), "-0.001");  // held as a hair beyond -0.0005: it rounds away
  EXPECT_EQ(threeDecimals(0.0125), "0.013");
}

}  // namespace
}  // namespace korvenal::import
