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

}  // namespace
}  // namespace pel::ui
