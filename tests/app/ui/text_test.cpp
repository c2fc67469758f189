#include <gtest/gtest.h>

#include "app/ui/text.h"
#include "effects/effect_formatters.h"

namespace pel::ui {
namespace {

TEST(QtText, DegreeSignCrossesTheBoundary) {
  const QString shown = TextFromBytes(FormatMfxLFOPhase(3));
  EXPECT_EQ(shown, QString::fromUtf8("+30\u00BA"));
  EXPECT_EQ(BytesFromText(shown), "+30\xBA");
}

TEST(QtText, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(TextFromBytes(all).size(), 256);
  EXPECT_EQ(BytesFromText(TextFromBytes(all)), all);
  EXPECT_EQ(BytesFromText(QString::fromUtf8("\u20AC")), "?");
}

// A name from a damaged bank shows its control bytes as blanks, one each.
TEST(QtText, NamesShowControlBytesAsBlanks) {
  EXPECT_EQ(NameFromBytes(std::string("Pia\x01no\x00X\x7F\x85\xBA", 11)), QString::fromUtf8("Pia no X  \u00BA"));
  EXPECT_EQ(NameFromBytes("Plain Name"), "Plain Name");
}

}  // namespace
}  // namespace pel::ui
