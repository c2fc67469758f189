/*
 * Checks how received Korg changes travel from the dispatcher to the editor pages. ReceiveSysEx
 * queues a message, a timer ticked by hand makes UpdateRoad drain the queue, and the recording
 * pages log each call with its body bytes in hex. Expectations about page calls therefore follow a
 * tick, except where a test calls the road directly or the editor itself sends on a Triton LE.
 * Road and pages share the ApplyingReceivedData flag, which is true during a page call and false
 * once the update is over.
 */
#include "midi/midi_sender.h"
#include "midi/update_road.h"

#include <gtest/gtest.h>

#include "app/list_routines.h"
#include "midi/receive_dispatcher.h"
#include "support/receive_fakes.h"

namespace pel {
namespace {

using test::KorgMessage;
using test::ReceiveFixture;
using Calls = std::vector<std::string>;

// The main window's timers of the received changes, ticked by hand.
bool Tick(Timer& timer) { return static_cast<ManualTimer&>(timer).Tick(); }

// Splits the value into two seven-bit halves, since a SysEx data byte must stay below 0x80: 300
// becomes 300 >> 7 = 2 and 300 & 0x7F = 44, which the log shows as 02 2C.
Bytes Change(const ModelProfile& p, int mode, int group, int parameter, int value) {
  return KorgMessage(p, {0x41, mode, 0, group, 0, parameter, value >> 7, value & 0x7F});
}

TEST(UpdateRoad, QueuedChangesAreAppliedInArrivalOrderWithinOneTick) {
  ReceiveFixture f(kModelTritonStudio);
  ReceiveDispatcher& rx = f.App.Receive();
  const ModelProfile& p = f.App.Profile();
  rx.ReceiveSysEx(Change(p, 3, 7, 1, 5));
  rx.ReceiveSysEx(Change(p, 1, 12, 2, 300));
  rx.ReceiveSysEx(Change(p, 4, 63, 3, 9));
  EXPECT_TRUE(f.Pages.Bodies.empty());

  ASSERT_TRUE(Tick(f.App.Receive().Road().ParTmr()));
  EXPECT_EQ(f.Log.Calls, (Calls{"UpdateProgram 03 00 07 00 01 00 05", "UpdateCombi 01 00 0C 00 02 02 2C",
                                "UpdateSeq 04 00 3F 00 03 00 09"}));
  // One entry for each page call, taken while that call ran.
  EXPECT_EQ(f.Pages.ApplyingWhile, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
  EXPECT_TRUE(f.App.State().Queues.ProgramChanges.empty());
  EXPECT_FALSE(rx.Road().ParTmr().IsActive());
  EXPECT_EQ(f.App.State().Status.StatA, SysExStatusText(Change(p, 4, 63, 3, 9)));
  EXPECT_FALSE(Tick(f.App.Receive().Road().ParTmr()));  // stopped until the next change arrives
}

TEST(UpdateRoad, ChangesInPlayModesOrUnknownModesUpdateNothing) {
  ReceiveFixture f;
  ReceiveParts parts(f.Links());
  UpdateRoad road(f.App, parts);
  // Positions count from 1, so 6 is the mode byte; the seven bytes run from there to the low half
  // of the value, without the header, the function byte 0x41 and the closing byte. Modes 1, 3 and
  // 4 are not in the list because they do reach a page.
  for (int mode : {0, 2, 5, 7, 0x7F}) road.UpdateFromParameterChange(rec::Mid(Change(f.App.Profile(), mode, 1, 1, 1), 6, 7));
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
}

TEST(UpdateRoad, OnTheTritonLEChangesAreShownButUpdateNoPageWhileKitAndPatternChangesApply) {
  ReceiveFixture f(kModelTritonLE);
  ReceiveDispatcher& rx = f.App.Receive();
  const ModelProfile& p = f.App.Profile();
  const Bytes change = Change(p, 3, 7, 1, 5);
  rx.ReceiveSysEx(change);
  rx.ReceiveSysEx(KorgMessage(p, {0x53, 2, 36, 0, 4, 0, 9}));
  rx.ReceiveSysEx(KorgMessage(p, {0x6D, 0, 1, 7, 3, 1, 0, 3, 0, 64}));
  Tick(f.App.Receive().Road().ParTmr());
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_EQ(f.App.State().Status.StatA, SysExStatusText(change));
  // Kit and pattern changes wait on timers of their own, so the parameter tick above left them
  // queued.
  Tick(f.App.Receive().Road().DmParTmr());
  Tick(f.App.Receive().Road().ArParTmr());
  EXPECT_EQ(f.Log.Calls, (Calls{"ApplyDrumKitParameterChange 02 24 00 04 00 09",
                                "ApplyPatternParameterChange 00 01 07 03 01 00 03 00 40"}));
  EXPECT_EQ(f.Pages.ApplyingWhile, (std::vector<bool>{true, true}));
  EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
}

// The LE does not send the editor's changes back: what the editor sends
// reaches the page of its mode at once, as a received change does elsewhere.
TEST(UpdateRoad, OnTheTritonLEChangesTheEditorSendsReachTheirPages) {
  ReceiveFixture f(kModelTritonLE);
  const ModeNumbers& m = f.App.Profile().Modes;
  f.App.Midi().SendProgramParameter(m.ProgramEdit, 7, 1, 5);
  f.App.Midi().SendCombiParameter(m.CombiEdit, 3, 6, 77);
  f.App.Midi().SendSongParameter(m.Sequencer, 2, 4, 9);
  EXPECT_EQ(f.Log.Calls, (Calls{"UpdateProgram 03 00 07 00 01 00 05", "UpdateCombi 01 00 03 00 06 00 4D",
                                "UpdateSeq 04 00 02 00 04 00 09"}));
  EXPECT_EQ(f.Pages.ApplyingWhile, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
}

// A page that receives a change while the road applies one: the second
// arrives through the dispatcher and must be drained by the same tick.
class ChattyPages : public test::RecordingPages {
 public:
  using RecordingPages::RecordingPages;
  void UpdateProgram(const Bytes& body) override {
    // Recording first makes Bodies.size() 1 on the first update only. The second update finds 2
    // and queues nothing; without that limit each update would queue another and the drain would
    // not end.
    RecordingPages::UpdateProgram(body);
    if (rx && Bodies.size() == 1) rx->ReceiveSysEx(next);
  }
  ReceiveDispatcher* rx = nullptr;
  Bytes next;
};

TEST(UpdateRoad, ChangesQueuedDuringATickAreDrainedByIt) {
  ReceiveFixture f;
  ChattyPages pages(f.Log, f.App.RunFlags());
  ReceiveLinks links = f.Links();
  links.Pages = &pages;
  ReceiveDispatcher& rx = f.App.Receive();
  rx.Plug(links);
  pages.rx = &rx;
  pages.next = Change(f.App.Profile(), 3, 8, 2, 2);
  rx.ReceiveSysEx(Change(f.App.Profile(), 3, 8, 1, 1));
  Tick(f.App.Receive().Road().ParTmr());
  EXPECT_EQ(pages.Bodies.size(), 2u);
  EXPECT_TRUE(f.App.State().Queues.ProgramChanges.empty());
}

TEST(UpdateRoad, ApplyingReceivedDataIsAPlainFlagClearedByEveryUpdate) {
  ReceiveFixture f;
  ReceiveParts parts(f.Links());
  UpdateRoad road(f.App, parts);
  for (int which = 0; which < 4; ++which) {
    // Set by hand as if an update were already under way; restoring the old value afterwards would
    // leave it true.
    f.App.RunFlags().ApplyingReceivedData = true;
    const Bytes body = rec::Of({3, 0, 7, 0, 1, 0, 5, 0, 0});
    if (which == 0) road.UpdateFromParameterChange(body);
    if (which == 1) road.UpdateFromDrumParameterChange(body);
    if (which == 2) road.UpdateFromPatternParameterChange(body);
    if (which == 3) road.UpdateFromGlobalData(Bytes(850, ' '));
    EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData) << which;
  }
}

TEST(UpdateRoad, AMessageShorterThanItsLayoutIsSkippedInTheQueue) {
  ReceiveFixture f;
  ReceiveParts parts(f.Links());
  UpdateRoad road(f.App, parts);
  // Stops after the byte 36, short of the six body bytes the next message carries; the drain must
  // pass over it and still reach that one.
  road.QueueDrumKitChange(KorgMessage(f.App.Profile(), {0x53, 2, 36}));
  road.QueueDrumKitChange(KorgMessage(f.App.Profile(), {0x53, 2, 36, 0, 4, 0, 9}));
  road.DmParTmr().OnTick();
  EXPECT_EQ(f.Log.Calls, Calls{"ApplyDrumKitParameterChange 02 24 00 04 00 09"});
}

}  // namespace
}  // namespace pel
