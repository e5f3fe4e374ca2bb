// A run's isotherms read from a folder the test writes, as the companions
// get them: exact points back, and every failure as one "FILE:LINE:
// message" with the process still running.
#include "driver/run_isotherms.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "driver/error_column.h"
#include "support/delegating_os.h"

namespace korvenal {
namespace {

namespace fs = std::filesystem;

// A fresh folder holding `files` (name -> bytes), removed afterwards.
class RunFolder {
 public:
  explicit RunFolder(const std::map<std::string, std::string>& files) {
    std::string pattern = (fs::temp_directory_path() / "korvenal-isothermsXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    for (const auto& [name, bytes] : files) std::ofstream(path + "/" + name, std::ios::binary) << bytes;
  }
  ~RunFolder() { fs::remove_all(path); }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  std::string path;
};

// Mass 0 (so a.dat gives it), two fields, the rising branch; two entries.
constexpr char Control[] = "0\r\n2 1\r\n1 2\r\n300\r\na.dat\r\n310\r\nb.dat   \r\n";

// As korvenal-import writes it, with the error column: 19.8 mg; a zeroed row
// (50 Oe), a row with its error, a row without one.
constexpr char WithErrors[] =
    "; korvenal-import: the isotherm at 300.00 K\r\n"
    "INFO,HARMONICS,1\r\n"
    "INFO,MASS(mg),    19.8000000,sample mass\r\n"
    "Comment,Time Stamp (sec),Temperature (K),Magnetic Field (Oe),Set Point (K),Field Rate (Oe/s),Moment "
    "(emu),M. Std. Err. (emu)\r\n"
    ",,300.125,50,,,0.001,0.5\r\n"
    ",,300,10000,,,0.25,0.125\r\n"
    ",,299.875,20000,,,0.5\r\n";

// No mass line (a.dat gave the mass), no error column, fields rising from
// -2 T to 0: ordered by magnitude, the branch is reversed. The second row
// runs over two lines; the last line has no line end.
constexpr char Reversed[] =
    "Comment,Time S\n"
    ",,310,-20000,,,-3\n"
    ",,310,-10000,\n,,-2\n"
    ",,310,0,,,-1";

using PointFacts = std::tuple<float, float, float, bool, bool, float>;

std::vector<PointFacts> factsOf(const RunIsotherm& isotherm) {
  std::vector<PointFacts> facts;
  for (const IsothermPoint& p : isotherm.points)
    facts.emplace_back(p.field, p.moment, p.temperature, p.zeroed, p.hasError, p.error);
  return facts;
}

TEST(ReadRunIsotherms, PointsAsKorvenalIntegratesThemWithTheirErrors) {
  const RunFolder folder({{"KORVENAL.inp", Control}, {"a.dat", WithErrors}, {"b.dat", Reversed}});
  const RunIsothermsRead read = readRunIsotherms(folder.path);
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_EQ(read.problem, "");
  const RunIsotherms& run = read.run;
  EXPECT_FLOAT_EQ(run.settings.mass, 0.0198f);
  EXPECT_EQ(run.settings.fieldCount, 2);
  EXPECT_EQ(run.settings.sweepSign, 1);
  ASSERT_EQ(run.isotherms.size(), 2u);

  EXPECT_EQ(run.isotherms[0].nominalTemperature, 300.0f);
  EXPECT_EQ(run.isotherms[0].fileName, "a.dat");
  EXPECT_EQ(factsOf(run.isotherms[0]), (std::vector<PointFacts>{
                                           {0.0f, 0.0f, 300.125f, true, true, 0.5f},
                                           {1.0f, 0.25f, 300.0f, false, true, 0.125f},
                                           {2.0f, 0.5f, 299.875f, false, false, 0.0f},
                                       }));
  EXPECT_EQ(run.isotherms[1].fileName, "b.dat");
  EXPECT_EQ(factsOf(run.isotherms[1]), (std::vector<PointFacts>{
                                           {0.0f, 0.0f, 310.0f, true, false, 0.0f},
                                           {-1.0f, -2.0f, 310.0f, false, false, 0.0f},
                                           {-2.0f, -3.0f, 310.0f, false, false, 0.0f},
                                       }));
}

// The example run, shaped like real measurements: 51 isotherms of 27 rising
// points each (0, 100, 200, 500 ... 2500 Oe, then 5000 to 50000 Oe by 2500),
// each row with its error in the column "Moment Error (emu)". The first two
// rows and the top of isotherm_230K.csv, as written there:
//   ,36000.00,230.0209,0.0000,230.00,0.0,3.70121161e+00,3.90e-05,...
//   ,36006.96,229.9540,100.0000,230.00,50.0,3.70185287e+00,3.90e-05,...
//   ,36209.06,230.0458,50000.0000,230.00,50.0,3.96854042e+00,4.17e-05,...
TEST(ReadRunIsotherms, TheExampleRun) {
  const RunIsothermsRead read = readRunIsotherms(KORVENAL_SOURCE_DIR "/examples");
  ASSERT_TRUE(read.ok) << read.problem;
  EXPECT_FLOAT_EQ(read.run.settings.mass, 0.0238f);
  ASSERT_EQ(read.run.isotherms.size(), 51u);
  for (const RunIsotherm& isotherm : read.run.isotherms) {
    EXPECT_EQ(isotherm.points.size(), 27u) << isotherm.fileName;
    for (const IsothermPoint& point : isotherm.points) EXPECT_TRUE(point.hasError) << isotherm.fileName;
  }
  const RunIsotherm& first = read.run.isotherms.front();
  EXPECT_EQ(first.fileName, "isotherm_230K.csv");
  EXPECT_EQ(first.nominalTemperature, 230.0f);
  const std::vector<PointFacts> expected = {
      {0.0f, 0.0f, 230.0209f, true, true, 3.90e-05f},
      // 100 Oe times 0.0001f (0.0000999999974737875...) is 0.00999999974737875...,
      // which rounds to 0.01f
      {0.01f, 3.70185287f, 229.9540f, false, true, 3.90e-05f},
      {5.0f, 3.96854042f, 230.0458f, false, true, 4.17e-05f},
  };
  const std::vector<PointFacts> got = factsOf(first);
  EXPECT_EQ((std::vector<PointFacts>{got[0], got[1], got[26]}), expected);
  EXPECT_EQ(read.run.isotherms.back().fileName, "isotherm_330K.csv");
}

// Each way a run cannot be read names its file and line, in plain words.
TEST(ReadRunIsotherms, FailuresNameFileAndLine) {
  struct Case {
    std::string expected;  // after the folder's path and "/"
    std::map<std::string, std::string> files;
  };
  const std::string header = "1\n0 1\n\n";
  const Case cases[] = {
      {"KORVENAL.inp: no such file", {}},
      {"KORVENAL.inp:1: invalid real value \"4x\"", {{"KORVENAL.inp", "4x\n"}}},
      {"KORVENAL.inp:1: the file ends after this line, before the header is complete (the mass; the field "
       "count and sweep sign; the fields)",
       {{"KORVENAL.inp", "1\n"}}},
      {"KORVENAL.inp:2: at most 20 fields are allowed", {{"KORVENAL.inp", "1\n21 1\n"}}},
      {"KORVENAL.inp:4: the file ends after this line, before the data file's name",
       {{"KORVENAL.inp", header + "300\n"}}},
      {"KORVENAL.inp:5: the data file's name is blank: korvenal would take it from its command line or ask "
       "for it on the console",
       {{"KORVENAL.inp", header + "300\n   \n"}}},
      {"missing.dat: no such file", {{"KORVENAL.inp", header + "300\nmissing.dat\n"}}},
      {"empty.dat: the file is empty", {{"KORVENAL.inp", header + "300\nempty.dat\n"}, {"empty.dat", ""}}},
      {"c.dat:2: the file ends after this line, before a line beginning \"Comment,Time S\" (the column "
       "header)",
       {{"KORVENAL.inp", header + "300\nc.dat\n"}, {"c.dat", "INFO,HARMONICS\n,,300,0,,,1\n"}}},
      {"c.dat:1: the file ends after this line, before a line beginning \"INFO,HARMONICS\" (the mass must "
       "come from this file: the control file's is below the threshold)",
       {{"KORVENAL.inp", "0\n0 1\n\n300\nc.dat\n"}, {"c.dat", "Comment,Time S\n"}}},
      {"c.dat:2: invalid real value \"1x5\"",
       {{"KORVENAL.inp", "0\n0 1\n\n300\nc.dat\n"}, {"c.dat", "INFO,HARMONICS\nINFO,MASS(mg),1x5\n"}}},
  };
  for (const Case& c : cases) {
    const RunFolder folder(c.files);
    const RunIsothermsRead read = readRunIsotherms(folder.path);
    EXPECT_FALSE(read.ok) << c.expected;
    EXPECT_EQ(read.problem, folder.path + "/" + c.expected);
    EXPECT_TRUE(read.run.isotherms.empty()) << c.expected;
  }
}

// A failed system read is reported as korvenal reports one, with the line
// it stopped on: here the data file's second block fails.
TEST(ReadRunIsotherms, FailedSystemReadThroughTheSeam) {
  class FailingRead final : public DelegatingOs {
   public:
    os::OpenedForReading openRegularForReading(const char* name) override {
      const os::OpenedForReading opened = real.openRegularForReading(name);
      if (std::string_view(name).ends_with("c.dat")) dataFile = opened.handle;
      return opened;
    }
    os::Transfer read(os::Handle handle, unsigned char* into, std::int64_t capacity) override {
      if (handle == dataFile && ++dataReads == 2) return {0, os::Status::Other};
      return real.read(handle, into, std::min<std::int64_t>(capacity, 20));
    }

   private:
    os::Handle dataFile = os::InvalidHandle;
    int dataReads = 0;
  };
  // The first 20 bytes hold the column header and the first row's start.
  const RunFolder folder({{"KORVENAL.inp", "1\n0 1\n\n300\nc.dat\n"},
                          {"c.dat", "Comment,Time S\n,,300,10000,,,1\n,,300,20000,,,2\n"}});
  FailingRead failing;
  os::Os* const previous = os::replaceSystem(&failing);
  const RunIsothermsRead read = readRunIsotherms(folder.path);
  os::replaceSystem(previous);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.problem, folder.path + "/c.dat:2: system read failed");
}

// Where the error column is, and its value in a row's line.
TEST(ErrorColumn, NamedAfterTheMomentAndReadAsKorvenalReadsValues) {
  EXPECT_EQ(errorColumnIn("Comment,Time,T,H,Set,Rate,Moment (emu),M. Std. Err. (emu)"), 8);
  EXPECT_EQ(errorColumnIn("Comment,Time,T,H,Set,Rate,Moment (emu),Extra,DC Moment Err Free Ctr"), 9);
  EXPECT_EQ(errorColumnIn("Comment,Err,T,H,Set,Rate,Moment (emu)"), 0);  // before the moment: not it
  EXPECT_EQ(errorColumnIn("Comment,Time S"), 0);
  struct Case {
    std::optional<float> expected;
    const char* row;
    std::int32_t column;
  };
  const Case cases[] = {
      {1.25e-6f, ",,250,0,,,0.5,1.25e-06", 8},
      {std::nullopt, ",,250,0,,,0.5", 8},      // the row ends at the moment
      {std::nullopt, ",,250,0,,,0.5,", 8},     // left out
      {std::nullopt, ",,250,0,,,0.5,abc", 8},  // not a number
      {9.0f, ",,250 0,,,0.5 9", 8},            // blanks separate values too
  };
  for (const Case& c : cases) EXPECT_EQ(valueAtColumn(c.row, c.column), c.expected) << c.row;
}

}  // namespace
}  // namespace korvenal
