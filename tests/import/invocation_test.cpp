// The command line: what each option sets, and the usage errors (exit
// status 2) with their messages.
#include "import/invocation.h"

#include <gtest/gtest.h>

namespace korvenal::import {
namespace {

using Arguments = std::vector<std::string>;

// The words as the program takes them: the shell first, then the import's
// own reading of its options; a refusal of the shell as a usage error.
Invocation parseArguments(const Arguments& words) {
  // The shell reads the words first and decides between help, version, a refusal and a run. On a
  // run it passes the remaining line on to the import.
  const ParsedCommandLine parsed = parseCommandLine(programInfo(), words);
  // A refusal becomes a usage error carrying the shell's message. That lets the UsageErrors table
  // check shell refusals such as "unknown option --outdir" through the same usageError field as
  // the import's own errors.
  if (parsed.request == ShellRequest::Refuse) return {Request::UsageError, {}, parsed.refusal};
  // Help and Version are not expected here. This check makes the test fail rather than go on to
  // parse words the shell would have answered itself.
  EXPECT_EQ(parsed.request, ShellRequest::Run);
  // The import reads its options only on a run, and only from the line the shell passed on.
  return import::parseArguments(parsed.line);
}

TEST(Invocation, OptionsAndTheirValues) {
  // Both option forms are mixed here, "--mass=0.0198" and "--mass" followed by its value. Files
  // come before, between and after the options, and the word after "--" is taken as a file even
  // though it starts with dashes.
  const Invocation invocation = parseArguments({"a.dat",
                                                "--out",
                                                "out",
                                                "--mass=0.0198",
                                                "--fields",
                                                "0.5,1,2,5",
                                                "b.dat",
                                                "--segment",
                                                "2",
                                                "--tolerance",
                                                "0.1",
                                                "--min-points",
                                                "7",
                                                "--repeat",
                                                "last",
                                                "--split",
                                                "--force",
                                                "--temperature-column",
                                                "Sample Temp (K)",
                                                "--demag",
                                                "0.3",
                                                "--density=7.9",
                                                "--",
                                                "--odd"});
  // The ASSERT stops the test when parsing failed, since the checks below read options a usage
  // error leaves unset. The streamed text names the error.
  ASSERT_EQ(invocation.request, Request::Import) << invocation.usageError;
  const ImportOptions& o = invocation.options;
  // Files keep the order they were given in; the word after "--" is appended last.
  EXPECT_EQ(o.files, (Arguments{"a.dat", "b.dat", "--odd"}));
  EXPECT_EQ(o.out, "out");
  // Exact equality is used: the text "0.0198" and the literal are expected to give the same
  // double.
  EXPECT_EQ(o.mass, 0.0198);
  EXPECT_EQ(o.fields, (std::vector<double>{0.5, 1, 2, 5}));
  // Giving --segment makes the branch Numbered, with the number kept in segment.
  EXPECT_EQ(o.branch.kind, BranchKind::Numbered);
  EXPECT_EQ(o.branch.segment, 2);
  EXPECT_EQ(o.tolerance, 0.1);
  EXPECT_EQ(o.minPoints, 7);
  EXPECT_EQ(o.repeat, Repeat::Last);
  EXPECT_TRUE(o.split);
  EXPECT_TRUE(o.force);
  // The column name keeps its spaces and parentheses as one value.
  EXPECT_EQ(o.columns.temperature, "Sample Temp (K)");
  // --demag and --density, here given in both forms and far apart, combine into one optional
  // value. It must be present before its two fields are read.
  ASSERT_TRUE(o.demag.has_value());
  EXPECT_EQ(o.demag->factor, 0.3);
  EXPECT_EQ(o.demag->density, 7.9);

  // With only a file and --out given, the defaults are a tolerance of 0.25 K, at least 5 points,
  // the rising branch, and neither mass nor demagnetisation.
  const Invocation defaults = parseArguments({"a.dat", "--out", "out"});
  EXPECT_EQ(defaults.options.tolerance, 0.25);
  EXPECT_EQ(defaults.options.minPoints, 5);
  EXPECT_EQ(defaults.options.branch.kind, BranchKind::Rising);
  EXPECT_FALSE(defaults.options.mass.has_value());
  EXPECT_FALSE(defaults.options.demag.has_value());
  // --branch may come before --out; "falling" selects the falling branch.
  EXPECT_EQ(parseArguments({"a.dat", "--branch", "falling", "--out", "o"}).options.branch.kind,
            BranchKind::Falling);
}

// The first of --help, --version and an unknown option decides; an
// option's value is never one of them, and after "--" all are files.
TEST(Invocation, HelpAndVersionInTheirPlace) {
  const struct {
    ShellRequest expected;
    Arguments words;
  } cases[] = {
      {ShellRequest::Help, {"-h", "--out"}},
      {ShellRequest::Help, {"a.dat", "/?", "--bogus"}},
      {ShellRequest::Version, {"--version", "--bogus"}},
      {ShellRequest::Version, {"--version", "--help"}},
      {ShellRequest::Refuse, {"--bogus", "--help"}},
      {ShellRequest::Run, {"a.dat", "--out", "--help"}},
      {ShellRequest::Run, {"a.dat", "--out", "o", "--", "--help"}},
  };
  // Only the shell's decision is checked. "--bogus" before "--help" refuses, while "--version"
  // before "--bogus" answers the version. "/?" counts as help. "--help" right after "--out", or
  // after "--", is never help.
  for (const auto& c : cases) EXPECT_EQ(parseCommandLine(programInfo(), c.words).request, c.expected);
  // Parsed further, the word after "--" ends up as the last file.
  EXPECT_EQ(parseArguments({"a.dat", "--out", "o", "--", "--help"}).options.files.back(), "--help");
  // Right after --out, "--help" is taken as the folder name.
  EXPECT_EQ(parseArguments({"a.dat", "--out", "--help"}).options.out, "--help");
}

// Among the cases, a mass of 0.00009 g is 0.09 mg, below the 0.1 mg floor. Masses, fields and
// densities above the single-precision maximum 3.40282347e+38 are refused. Twenty-one fields
// exceed the limit of 20. A switch given as "--force=yes" is unknown, as is a lone "-". --demag
// without --density fails, and so do --branch and --segment together.
TEST(Invocation, UsageErrors) {
  const struct {
    Arguments arguments;
    // The message serves both as the exact expected usageError and as the note shown when the case
    // fails.
    const char* message;
  } cases[] = {
      {{}, "no FILE to import"},
      {{"a.dat"}, "--out DIR is missing: the folder to write korvenal's files into"},
      {{"a.dat", "--out"}, "--out needs a value"},
      {{"a.dat", "--out", ""}, "--out needs a folder name"},
      {{"a.dat", "--out", "o", "--outdir", "p"}, "unknown option --outdir"},
      {{"a.dat", "--out", "o", "--force=yes"}, "unknown option --force=yes"},
      {{"-", "--out", "o"}, "unknown option -"},
      {{"a.dat", "--out", "o", "-x"}, "unknown option -x"},
      {{"a.dat", "--out", "o", "--out", "p"}, "--out is given twice"},
      {{"a.dat", "--out", "o", "--mass", "0"}, "--mass 0: the mass must be a number of grams above 0"},
      {{"a.dat", "--out", "o", "--mass", "12mg"}, "--mass 12mg: the mass must be a number of grams above 0"},
      {{"a.dat", "--out", "o", "--mass", "0.00009"},
       "--mass 0.00009: below 0.1 mg; korvenal takes a control-file mass that small as \"look in the data "
       "files\""},
      {{"a.dat", "--out", "o", "--mass", "1e39"},
       "--mass 1e39: above 3.40282347e+38 g, the largest mass korvenal reads"},
      {{"a.dat", "--out", "o", "--mass-override"},
       "--mass-override keeps the mass given with --mass GRAMS, and there is none"},
      {{"a.dat", "--out", "o", "--fields", "2,1,2"}, "--fields 2,1,2: 2 T is given twice"},
      {{"a.dat", "--out", "o", "--fields", "1,1e39"},
       "--fields 1,1e39: 1e39 is above 3.40282347e+38 T, the largest field korvenal reads"},
      {{"a.dat", "--out", "o", "--density", "1e39", "--demag", "0"},
       "--density 1e39: above 3.40282347e+38 g/cm3, the largest density the data files note"},
      {{"a.dat", "--out", "o", "--fields", "0.5,,2"},
       "--fields 0.5,,2: the fields must be numbers of tesla above 0, separated by commas"},
      {{"a.dat", "--out", "o", "--fields", "1,-2"},
       "--fields 1,-2: the fields must be numbers of tesla above 0, separated by commas"},
      {{"a.dat", "--out", "o", "--fields", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21"},
       "--fields 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21: at most 20 fields, as korvenal's "
       "control "
       "file allows"},
      {{"a.dat", "--out", "o", "--branch", "up"}, "--branch up: the branch is rising or falling"},
      {{"a.dat", "--out", "o", "--segment", "0"}, "--segment 0: the segment is a whole number from 1"},
      {{"a.dat", "--out", "o", "--segment", "2.5"}, "--segment 2.5: the segment is a whole number from 1"},
      {{"a.dat", "--out", "o", "--branch", "rising", "--segment", "2"},
       "--branch and --segment exclude each other"},
      {{"a.dat", "--out", "o", "--tolerance", "-1"}, "--tolerance -1: the tolerance must be kelvin above 0"},
      {{"a.dat", "--out", "o", "--min-points", "1"}, "--min-points 1: the minimum is a whole number from 2"},
      {{"a.dat", "--out", "o", "--repeat", "both"}, "--repeat both: the repeat rule is first or last"},
      {{"a.dat", "--out", "o", "--demag", "1.5", "--density", "7"},
       "--demag 1.5: the demagnetising factor N lies from 0 to 1"},
      {{"a.dat", "--out", "o", "--demag", "0.3"}, "--demag N and --density RHO go together"},
      {{"a.dat", "--out", "o", "--field-unit", "G"}, "--field-unit G: the field unit is one of Oe|kOe|T|mT"},
      {{"a.dat", "--out", "o", "--moment-unit", "emu/cm3"},
       "--moment-unit emu/cm3: the moment unit is one of emu|\"A m2\"|emu/g|\"A m2/kg\"|A/m"},
      {{"a.dat", "--out", "o", "--sweep", "up"}, "--sweep up: the sweep direction is warming or cooling"},
      {{"a.dat", "--out", "o", "--temperatures", "300:250:1"},
       "--temperatures 300:250:1: give FROM:TO:STEP in kelvin, FROM above 0, TO not below FROM, STEP above "
       "0"},
      {{"a.dat", "--out", "o", "--temperatures", "250:300"},
       "--temperatures 250:300: give FROM:TO:STEP in kelvin, FROM above 0, TO not below FROM, STEP above 0"},
      {{"a.dat", "--out", "o", "--density", "0", "--demag", "0.3"},
       "--density 0: the density must be g/cm3 above 0"},
      {{"a.dat", "--out", "o", "--field-column", " "}, "--field-column needs a column name"},
  };
  // Every case must be a usage error with a message that matches word for word.
  for (const auto& c : cases) {
    const Invocation invocation = parseArguments(c.arguments);
    // The expected message is streamed on failure so the failing case can be told apart in the
    // table.
    EXPECT_EQ(invocation.request, Request::UsageError) << c.message;
    EXPECT_EQ(invocation.usageError, c.message);
  }
}

}  // namespace
}  // namespace korvenal::import
