// Lines of the summary that the whole runs do not reach cheaply: a moment
// taken from the DC column on some rows only, more segments than are listed,
// and fields given beyond the top of some branches.
#include "import/summary.h"

#include <gtest/gtest.h>

namespace korvenal::import {
namespace {

IsothermSummary isothermAt(double nominal, float top, std::int64_t firstLine) {
  IsothermSummary isotherm;
  isotherm.facts.nominal = nominal;
  isotherm.facts.firstLine = firstLine;
  isotherm.facts.lastLine = firstLine + 9;
  isotherm.facts.rows = 10;
  isotherm.facts.lowestTemperature = nominal - 0.01;
  isotherm.facts.highestTemperature = nominal + 0.01;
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

TEST(Summary, MixedMomentColumnsSegmentsAndShortBranches) {
  std::vector<IsothermSummary> isotherms;
  for (int i = 0; i < 7; ++i)
    isotherms.push_back(isothermAt(300.0 + 2 * i, i == 6 ? 5.0f : 4.0f, 10 + 10 * i));
  // Ten segments: eight listed.
  IsothermFacts& many = isotherms[6].facts;
  many.segmentCount = 10;
  many.listedSegments = ListedSegments;
  for (int k = 0; k < ListedSegments; ++k)
    many.segments[static_cast<std::size_t>(k)] = {k % 2 ? 5.0 : 0.0, k % 2 ? 0.0 : 5.0};
  const std::string text = summaryText(reportOf(isotherms));
  EXPECT_NE(
      text.find(
          "  temperature from \"Temperature (K)\", field from \"Magnetic Field (Oe)\", moment from \"Moment "
          "(emu)\", and from \"DC Moment Free Ctr (emu)\" on 4 rows where it is empty, no error column\n"),
      std::string::npos)
      << text;
  EXPECT_NE(
      text.find(
          "; 10 segments: 0.000 to 5.000 T, 5.000 to 0.000 T, 0.000 to 5.000 T, 5.000 to 0.000 T, 0.000 "
          "to 5.000 T, 5.000 to 0.000 T, 0.000 to 5.000 T, 5.000 to 0.000 T and 2 more\n"),
      std::string::npos)
      << text;
  EXPECT_NE(
      text.find("table fields 1 5 T (--fields); 6 branches end more than 0.01 T below 5 T (300 K up to 4.000 "
                "T, 302 K up to 4.000 T, 304 K up to 4.000 T, 306 K up to 4.000 T, 308 K up to 4.000 "
                "T and 1 more): korvenal takes the value at a branch's top there\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("wrote out: KORVENAL.inp and 7 data files, 300 to 312 K\n"), std::string::npos);
}

TEST(Summary, ThreeDecimals) {
  EXPECT_EQ(threeDecimals(4.99997), "5.000");
  EXPECT_EQ(threeDecimals(-0.0004), "0.000");
  EXPECT_EQ(threeDecimals(-0.0005), "-0.001");  // held as a hair beyond -0.0005: it rounds away
  EXPECT_EQ(threeDecimals(0.0125), "0.013");
}

}  // namespace
}  // namespace korvenal::import
