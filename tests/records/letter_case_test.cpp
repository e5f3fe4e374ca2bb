// Letter case in ASCII only: the reserved device names and the column titles
// compare this way, and a byte beyond ASCII is never changed.
#include "records/letter_case.h"

#include <gtest/gtest.h>

namespace korvenal {
namespace {

TEST(LetterCase, OnlyAsciiLettersChange) {
  // The bytes next to the letters in the code table, and bytes beyond ASCII.
  EXPECT_EQ('a', lowerCase('A'));
  EXPECT_EQ('z', lowerCase('Z'));
  EXPECT_EQ('@', lowerCase('@'));
  EXPECT_EQ('[', lowerCase('['));
  EXPECT_EQ('a', lowerCase('a'));
  EXPECT_EQ('A', upperCase('a'));
  EXPECT_EQ('Z', upperCase('z'));
  EXPECT_EQ('`', upperCase('`'));
  EXPECT_EQ('{', upperCase('{'));
  EXPECT_EQ('\xC4', lowerCase('\xC4'));
  EXPECT_EQ('\xE4', upperCase('\xE4'));
}

TEST(LetterCase, SameIgnoringCase) {
  EXPECT_TRUE(sameIgnoringCase("Con", "cON"));
  EXPECT_TRUE(sameIgnoringCase("", ""));
  EXPECT_TRUE(sameIgnoringCase("Moment (emu)", "MOMENT (EMU)"));
  EXPECT_FALSE(sameIgnoringCase("nul", "nu1"));
  EXPECT_FALSE(sameIgnoringCase("com", "com1"));
  EXPECT_FALSE(sameIgnoringCase("\xC4", "\xE4"));  // beyond ASCII no case is folded
  EXPECT_FALSE(sameIgnoringCase("@", "`"));        // 0x40 and 0x60 are no letters
}

}  // namespace
}  // namespace korvenal
