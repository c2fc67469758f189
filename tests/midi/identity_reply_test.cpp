/*
 * Feeds hand-built SysEx identity replies to a test application and checks what they change. Reply
 * builds the bytes; two tests pass them through the receive dispatcher and the last calls the
 * parser directly. The results are read back from the fixture: the caption and label from its
 * window fake, outgoing requests from its call log, and spoken messages from the recording
 * prompts. In the dispatcher tests, offline mode is cleared and the MIDI set-up controller
 * activated before the reply arrives.
 */
#include "midi/identity_reply.h"

#include <gtest/gtest.h>

#include "app/prompts.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "support/receive_fakes.h"

namespace pel {
namespace {

using test::ReceiveFixture;
using Calls = std::vector<std::string>;

// The result is 15 bytes long. Family, member, system and version each take two bytes, low byte
// first, with the high byte left at 0. The channel counts from zero, and system 2 with version 10
// reads back in the caption as "System 01-2 / Version 01-10".
Bytes Reply(int channel, int maker, int family, int member, int system = 3, int version = 1) {
  return rec::Of({0xF0, 0x7E, channel, 0x06, 0x02, maker, family, 0, member, 0, system, 0, version, 0, 0xF7});
}

// What the program says when an instrument of another model answers.
std::string OtherModelSaid(const std::string& answered, const std::string& served) {
  // The exact wording of the argument picks the closing sentence, so any other spelling falls to
  // the general one.
  const bool le = answered == "a Triton LE";
  return "The instrument that answered is " + answered + ", and Pelmoranth serves the " + served +
         ": it goes on serving the " + served + ", and what it holds stays as it is.\n" +
         (le ? "To serve the Triton LE, choose it" : "To serve that instrument, choose its model") +
         " in the Synth Model menu; the program then closes, to start again as that model.";
}

const char kFiveEffectTriton[] = "a Triton of the five-effect models (Triton, Rack, Studio or Extreme)";

// The reply names the instrument and gives its global channel; the model
// served stays the one the program started with, and a reply of another
// model says so once.
TEST(IdentityReply, CaptionsAndChannelByInstrumentTheModelStays) {
  // In rows that name a channel, the label is the stored channel plus one: a reply with channel
  // byte 2 stores 2 and shows 3.
  const struct {
    const char* name;
    int served;
    Bytes reply;
    const char* caption;
    int channel;       // GlobalChannel afterwards (it starts at 4)
    int label;         // -1: not set
    std::string said;  // "" for nothing
  } cases[] = {
      {"Studio 61 on channel 3", kModelTriton, Reply(2, 0x42, 0x50, 0x25),
       "KORG TRITON STUDIO 61 / System 01-3 / Version 01-1", 2, 3, ""},
      {"Studio 88 on channel 16", kModelTriton, Reply(15, 0x42, 0x50, 0x37, 2, 10),
       "KORG TRITON STUDIO 88 / System 01-2 / Version 01-10", 15, 16, ""},
      {"a Triton keyboard names no size", kModelTriton, Reply(0, 0x42, 0x50, 0x00),
       "KORG TRITON / System 01-3 / Version 01-1", 0, 1, ""},
      {"Triton LE 76 while the Triton is served", kModelTriton, Reply(1, 0x42, 0x63, 10),
       "KORG TRITON LE 76 / System 01-3 / Version 01-1", 1, 2, OtherModelSaid("a Triton LE", "Triton KBD")},
      {"Triton LE 61 while the Rack is served", kModelTritonRack, Reply(1, 0x42, 0x63, 1),
       "KORG TRITON LE 61 / System 01-3 / Version 01-1", 1, 2, OtherModelSaid("a Triton LE", "Triton Rack")},
      {"Triton LE 88 while the LE is served", kModelTritonLE, Reply(1, 0x42, 0x63, 7),
       "KORG TRITON LE 88 / System 01-3 / Version 01-1", 1, 2, ""},
      {"a Studio while the LE is served", kModelTritonLE, Reply(3, 0x42, 0x50, 0x25),
       "KORG TRITON STUDIO 61 / System 01-3 / Version 01-1", 3, 4, OtherModelSaid(kFiveEffectTriton, "Triton LE")},
      {"another Korg family", kModelTriton, Reply(5, 0x42, 0x3A, 1), "KORG", 4, -1, ""},
      {"another maker", kModelTritonLE, Reply(5, 0x41, 0x50, 0x25), "Device Unknown", 4, -1, ""},
      {"all-call device id names no channel", kModelTriton, Reply(0x7F, 0x42, 0x50, 0x2E),
       "KORG TRITON STUDIO 76 / System 01-3 / Version 01-1", 4, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row keeps the channel, log and messages of one row out of the next.
    ReceiveFixture f(c.served);
    const int id = f.App.Profile().ModelId;
    // No row's reply carries channel 4, so finding 4 afterwards proves that the reply set no
    // channel.
    f.App.Config().GlobalChannel = 4;
    SetHeaderChannel(f.App.Profile(), 4);
    // This is a reference, so it also sees messages added after this line.
    auto& said = dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages;
    ReceiveDispatcher& rx = f.App.Receive();
    f.App.RunFlags().OfflineMode = false;
    f.App.Transfer().MidiSetup().Activated();  // the MIDI set-up window polls
    rx.ReceiveSysEx(c.reply);
    EXPECT_EQ(f.Windows.MidiSetupCaption, c.caption);
    EXPECT_EQ(f.App.Profile().ModelCode, c.served);
    EXPECT_EQ(f.App.Config().GlobalChannel, c.channel);
    EXPECT_EQ(f.Windows.GlobalChannelLabel, c.label);
    // Positions count from one here: in F0 42 3n 50, position 3 holds the channel and position 4
    // the model id.
    EXPECT_EQ(rec::Get(f.App.Profile().SysExHeader, 3), 0x30 + c.channel);
    EXPECT_EQ(rec::Get(f.App.Profile().SysExHeader, 4), id);
    // Comparing the whole list also fails a message that is said twice.
    EXPECT_EQ(said, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
    // The global data request always ends the reply.
    ASSERT_FALSE(f.Log.Calls.empty());
    EXPECT_EQ(f.Log.Calls.back(), "RequestDump 14 0 0");
  }
}

// A Triton LE answering while the Triton Extreme is served changes no model:
// the profile, the Extreme's features, the settings' model and the store's
// stay, and the messages heard are still the Extreme's, not the LE's.
TEST(IdentityReply, AnotherModelsReplyChangesNoModel) {
  ReceiveFixture f(kModelTritonStudio, true);
  ReceiveDispatcher& rx = f.App.Receive();
  f.App.RunFlags().OfflineMode = false;
  f.App.Transfer().MidiSetup().Activated();
  rx.ReceiveSysEx(Reply(0, 0x42, 0x63, 10));
  EXPECT_EQ(f.App.Profile().ModelCode, kModelTritonStudio);
  EXPECT_TRUE(f.App.Profile().IsExtreme);
  EXPECT_TRUE(f.App.RunFlags().ExtremeFeatures);
  EXPECT_EQ(f.App.Image().Profile().ModelCode, kModelTritonStudio);
  EXPECT_EQ(f.App.State().StartModelCode, kModelTritonStudio);
  EXPECT_EQ(f.App.Config().ModelCode, kModelTritonStudio);
  // The reply itself logged calls, which would hide whether the next message does anything.
  f.Log.Clear();
  rx.ReceiveSysEx(rec::Of({0xF0, 0x42, 0x30, 0x63, 0x4E, 2, 0xF7}));
  EXPECT_TRUE(f.Log.Calls.empty()) << "a message of the LE's is not the served model's";
  // Only the model id differs from the message before, 0x50 for 0x63, so this shows that the id
  // caused the silence.
  rx.ReceiveSysEx(rec::Of({0xF0, 0x42, 0x30, 0x50, 0x4E, 2, 0xF7}));
  EXPECT_EQ(f.Log.Calls, Calls{"SetMode 2"});
}

TEST(IdentityReply, AReplyShorterThanItsLayoutIsIgnored) {
  ReceiveFixture f;
  ReceiveParts parts(f.Links());
  const Bytes whole = Reply(2, 0x42, 0x50, 0x25);
  // Tries each length from 0 to 14; the longest cut lacks a single byte.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    Bytes cut = whole.substr(0, n);
    // Ending the cut in F7 keeps it a closed SysEx, so only its length is wrong: n = 3 gives F0 7E
    // F7. The empty cut has no last byte to replace.
    if (n > 0) cut.back() = static_cast<char>(0xF7);
    ParseIdentityReply(f.App, parts, cut);
  }
  EXPECT_TRUE(f.Log.Calls.empty());
  // The whole reply names channel 2, so a cut that was accepted could show here as a change from
  // 0.
  EXPECT_EQ(f.App.Config().GlobalChannel, 0);
}

}  // namespace
}  // namespace pel
