#include "midi/identity_reply.h"

#include <gtest/gtest.h>

#include "midi/receive_dispatcher.h"
#include "support/receive_fakes.h"

namespace pel {
namespace {

using test::ReceiveFixture;
using Calls = std::vector<std::string>;

Bytes Reply(int channel, int maker, int family, int member, int system = 3, int version = 1) {
  return rec::Of({0xF0, 0x7E, channel, 0x06, 0x02, maker, family, 0, member, 0, system, 0, version, 0, 0xF7});
}

TEST(IdentityReply, CaptionsProfileAndChannelByInstrument) {
  const struct {
    const char* name;
    Bytes reply;
    const char* caption;
    int model;         // profile afterwards
    int channel;       // GlobalChannel afterwards (it starts at 4)
    int label;         // -1: not set
  } cases[] = {
      {"Studio 61 on channel 3", Reply(2, 0x42, 0x50, 0x25), "KORG TRITON STUDIO 61  / System 01-3 / Version 01-1",
       kModelTriton, 2, 3},
      {"Studio 88 on channel 16", Reply(15, 0x42, 0x50, 0x37, 2, 10),
       "KORG TRITON STUDIO 88  / System 01-2 / Version 01-10", kModelTriton, 15, 16},
      {"a Triton keyboard names no size", Reply(0, 0x42, 0x50, 0x00), "KORG TRITON  / System 01-3 / Version 01-1",
       kModelTriton, 0, 1},
      {"Triton LE 76", Reply(1, 0x42, 0x63, 10), "KORG TRITON LE  76  / System 01-3 / Version 01-1", kModelTritonLE,
       1, 2},
      {"Triton LE 61", Reply(1, 0x42, 0x63, 1), "KORG TRITON LE  61  / System 01-3 / Version 01-1", kModelTritonLE,
       1, 2},
      {"Triton LE 88", Reply(1, 0x42, 0x63, 7), "KORG TRITON LE  88  / System 01-3 / Version 01-1", kModelTritonLE,
       1, 2},
      {"another Korg family", Reply(5, 0x42, 0x3A, 1), "KORG", kModelTriton, 4, -1},
      {"another maker", Reply(5, 0x41, 0x50, 0x25), "Device Unknown", kModelTriton, 4, -1},
      {"all-call device id names no channel", Reply(0x7F, 0x42, 0x50, 0x2E),
       "KORG TRITON STUDIO 76  / System 01-3 / Version 01-1", kModelTriton, 4, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiveFixture f(kModelTriton);
    f.App.Config().GlobalChannel = 4;
    SetHeaderChannel(f.App.Profile(), 4);
    ReceiveDispatcher& rx = f.App.Receive();
    rx.ReceiveSysEx(c.reply);
    EXPECT_EQ(f.Windows.MidiSetupCaption, c.caption);
    EXPECT_EQ(f.App.Profile().ModelCode, c.model);
    EXPECT_EQ(f.App.Config().GlobalChannel, c.channel);
    EXPECT_EQ(f.Windows.GlobalChannelLabel, c.label);
    EXPECT_EQ(rec::Get(f.App.Profile().SysExHeader, 3), 0x30 + c.channel);
    EXPECT_EQ(rec::Get(f.App.Profile().SysExHeader, 4), c.model == kModelTritonLE ? 0x63 : 0x50);
    // The global data request always ends the reply.
    ASSERT_FALSE(f.Log.Calls.empty());
    EXPECT_EQ(f.Log.Calls.back(), "RequestDump 14 0 0");
  }
}

TEST(IdentityReply, TheProfileChosenAtStartStaysTheStoresModel) {
  ReceiveFixture f(kModelTritonStudio, true);
  ReceiveDispatcher& rx = f.App.Receive();
  rx.ReceiveSysEx(Reply(0, 0x42, 0x63, 10));
  EXPECT_EQ(f.App.Profile().ModelCode, kModelTritonLE);
  EXPECT_FALSE(f.App.Profile().IsExtreme);
  EXPECT_EQ(f.App.State().StartModelCode, kModelTritonStudio);
  EXPECT_EQ(f.App.Config().ModelCode, kModelTritonStudio);
  // From now on the LE's own messages are heard.
  f.Log.Clear();
  rx.ReceiveSysEx(rec::Of({0xF0, 0x42, 0x30, 0x63, 0x4E, 2, 0xF7}));
  EXPECT_EQ(f.Log.Calls, Calls{"SetMode 2"});
}

TEST(IdentityReply, AReplyShorterThanItsLayoutIsIgnored) {
  ReceiveFixture f;
  ReceiveParts parts(f.Links());
  const Bytes whole = Reply(2, 0x42, 0x50, 0x25);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    Bytes cut = whole.substr(0, n);
    if (n > 0) cut.back() = static_cast<char>(0xF7);
    ParseIdentityReply(f.App, parts, cut);
  }
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_EQ(f.App.Config().GlobalChannel, 0);
}

}  // namespace
}  // namespace pel
