// The one rule that takes global data of one size where global data of
// another size are held, and the message that says what it did.
#include <gtest/gtest.h>

#include <string>

#include "app/global_fit.h"

namespace pel {
namespace {

Bytes Filled(int n, char c) { return Bytes(static_cast<std::size_t>(n), c); }

TEST(GlobalFit, ABlockTakesThePlacesSizeAndSaysWhatWasDone) {
  // The audio inputs past the 850 bytes in their initial settings.
  Bytes initial;
  for (int i = 0; i < 4; ++i) initial += Bytes("\x7F\x7F\x00\x00\x0C", 5);
  struct Case {
    const char* name;
    Bytes block, held;
    int size;
    Bytes data;
    bool kept;
    std::string said;  // "" when the block was of the place's size
  };
  const Case cases[] = {
      {"shorter keeps the held bytes", Filled(850, 'a'), Filled(870, 'h'), 870, Filled(850, 'a') + Filled(20, 'h'), true,
       "f 850 bytes of global data; o 870.\nBytes 1-850 were loaded; 851-870 were left as they were."},
      {"shorter with nothing held gets initial settings", Filled(850, 'a'), "", 870, Filled(850, 'a') + initial, false,
       "f 850 bytes of global data; o 870.\nBytes 1-850 were loaded; 851-870 hold their initial settings."},
      {"shorter with too little held gets initial settings", Filled(850, 'a'), Filled(860, 'h'), 870,
       Filled(850, 'a') + initial, false,
       "f 850 bytes of global data; o 870.\nBytes 1-850 were loaded; 851-870 hold their initial settings."},
      {"longer is cut", Filled(870, 'a'), Filled(850, 'h'), 850, Filled(850, 'a'), false,
       "f 870 bytes of global data; o 850.\nIts first 850 were loaded; its last 20 were left out."},
      {"the place's size is taken whole", Filled(870, 'a'), Filled(870, 'h'), 870, Filled(870, 'a'), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GlobalTaken t = TakeGlobalData(c.block, c.held, c.size);
    EXPECT_EQ(t.Data, c.data);
    EXPECT_EQ(t.Kept, c.kept);
    EXPECT_EQ(t.Held, static_cast<int>(c.block.size()));
    EXPECT_EQ(t.Size, c.size);
    EXPECT_EQ(t.OtherSize(), !std::string(c.said).empty());
    if (t.OtherSize()) {
      EXPECT_EQ(GlobalSizeMessage("f", "o", t), c.said);
    }
  }
}

}  // namespace
}  // namespace pel
