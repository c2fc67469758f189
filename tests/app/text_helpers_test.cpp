/*
 * Checks the padding of numbers and the two ways of trimming text.
 */
#include "app/text_helpers.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(TextHelpersTest, Digits3PadsToThreeDigits) {
  const struct {
    int n;
    // A sign takes one of the three places, and a longer number is not cut.
    const char* text;
  } cases[] = {{0, "000"}, {7, "007"}, {42, "042"}, {127, "127"}, {1000, "1000"}, {-1, "-01"}};
  for (const auto& c : cases) EXPECT_EQ(Digits3(c.n), c.text) << c.n;
}

TEST(TextHelpersTest, TrimmedTakesBlanksOnlyAndTheOtherBlanksAndTabs) {
  const struct {
    const char* in;
    const char* blanks;
    const char* blanksAndTabs;
  } cases[] = {{"", "", ""},
               {"    ", "", ""},
               {"  Piano  ", "Piano", "Piano"},
               {"A  B ", "A  B", "A  B"},
               {"\tPad\t", "\tPad\t", "Pad"},
               {" \t Lead \t", "\t Lead \t", "Lead"}};
  for (const auto& c : cases) {
    // A tab stops this trimming: " \t Lead \t" loses only its first blank, and blanks inside a
    // text stay.
    EXPECT_EQ(Trimmed(c.in), c.blanks) << '"' << c.in << '"';
    EXPECT_EQ(TrimmedBlanksAndTabs(c.in), c.blanksAndTabs) << '"' << c.in << '"';
  }
}

}  // namespace
}  // namespace pel
