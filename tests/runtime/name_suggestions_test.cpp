// The closest names to a name that names no file (or an empty one): the
// edits worked out by hand for each candidate.
#include "runtime/name_suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvenal {
namespace {

using Names = std::vector<std::string>;

TEST(ClosestNames, CaseFirstThenUpToThreeWithinTwoEdits) {
  struct Case {
    Names expected;
    std::string name;
    Names candidates;
  };
  const Case cases[] = {
      // a name that differs only in case comes alone, before nearer ones
      {{"MH_291K_run3.csv"},
       "MH_291k_run3.csv",
       {"MH_291k_run4.csv", "MH_291K_run3.csv", "MH_291k_run3.csv"}},
      // one edit (ab, b), then two (abc: two added; xa.dax: one added, one changed), each in byte
      // order; three at most
      {{"ab.dat", "b.dat", "abc.dat"}, "a.dat", {"xa.dax", "abc.dat", "ab.dat", "b.dat", "zzz.dat"}},
      // three edits away, or the name itself: none
      {{}, "a.dat", {"abcd.dat", "a.dat", "a.datxyz"}},
      // a byte dropped, one added, one changed
      {{"iso_28.dat", "iso_2800.dat", "iso_281.dat"},
       "iso_280.dat",
       {"iso_281.dat", "iso_28.dat", "iso_2800.dat"}},
      {{}, "a.dat", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(closestNames(c.name, c.candidates), c.expected) << c.name;
}

TEST(ClosestNames, Wording) {
  EXPECT_EQ(didYouMean({}), "");
  EXPECT_EQ(didYouMean({"MH_291K_run3.csv"}), "did you mean MH_291K_run3.csv?");
  EXPECT_EQ(didYouMean({"a.dat", "b.dat"}), "did you mean a.dat or b.dat?");
  EXPECT_EQ(didYouMean({"a.dat", "b.dat", "c\x1b.dat"}), "did you mean a.dat, b.dat or c\\x1B.dat?");
}

}  // namespace
}  // namespace korvenal
