#include "midi/receive_dispatcher.h"
#include "midi/small_transfers.h"

#include <gtest/gtest.h>

#include "midi/transfers.h"
#include "support/conversation_clock.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::StandInSession;
using test::ToHex;

ManualTimer& Manual(Timer& t) { return static_cast<ManualTimer&>(t); }

TEST(DrumKitSendRequest, SendsOrRequestsTheCurrentKitAfterItsTimerAndNothingForAnotherMode) {
  StandInSession s;
  DrumKitSendRequest& rpq = s.app.Transfer().DrumKitWindow();
  int shown = 0;
  rpq.ShowRequested = [&] { ++shown; };
  s.app.State().Edit.CurrentDrumKit = 7;
  ASSERT_EQ(s.app.Image().PutDrumKit(7, InstrumentStandIn::NamedRecord("My Kit", 4112, 1)), "");

  rpq.SendDatas("SDRM", 0);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(s.link.Sent.empty());  // waits for its 10 ms timer
  EXPECT_EQ(rpq.SendTimer().Interval(), 10);
  Manual(rpq.SendTimer()).Tick();
  EXPECT_FALSE(rpq.SendTimer().IsActive());
  EXPECT_EQ(rpq.Label, "Sending 007 My Kit          ");
  EXPECT_EQ(s.standIn.Image.DrumKit(7), s.app.Image().DrumKit(7));

  rpq.SendDatas("RDRM", 0);
  Manual(rpq.SendTimer()).Tick();
  EXPECT_EQ(rpq.Label, "Requesting Drum kit...");
  EXPECT_EQ(ToHex(s.link.Sent.back().substr(4)), "0D 01 07 00 F7");

  const std::size_t sent = s.link.Sent.size();
  rpq.SendDatas("OTHER", 0);
  Manual(rpq.SendTimer()).Tick();
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(s.link.Sent.size(), sent);

  // A GM kit after the user kits is not written.
  s.app.State().Edit.CurrentDrumKit = s.app.Profile().LastUserDrumKit + 1;
  ASSERT_EQ(s.app.Image().PutDrumKit(s.app.Profile().LastUserDrumKit + 1, InstrumentStandIn::NamedRecord("GM Kit", 4112, 'g')), "");
  rpq.SendDatas("SDRM", 0);
  Manual(rpq.SendTimer()).Tick();
  EXPECT_EQ(s.link.Sent.size(), sent);

  // Off-line the window neither shows nor waits for a kit that cannot come.
  s.app.State().Run.OfflineMode = true;
  const int shownBefore = shown;
  rpq.SendDatas("RDRM", 0);
  EXPECT_EQ(shown, shownBefore);
  EXPECT_FALSE(rpq.SendTimer().IsActive());
}

// The current kit may be no user kit: a GM kit, or whatever number a
// program's drum oscillator names (a damaged program's 12343). Such a kit is
// neither asked for nor sent, and the user is told why; nothing waits for it.
TEST(DrumKitSendRequest, AKitThatIsNoUserKitIsNeitherAskedForNorSentAndSaysWhy) {
  const struct {
    int kit;
    const char* mode;
    std::string said;
  } cases[] = {
      {24, "RDRM",
       "Drum kit 024 was not requested: it is a ROM drum kit, and only the user drum kits (000 to 023) are requested "
       "and sent."},
      {32, "SDRM",
       "Drum kit 032 was not sent: it is a ROM drum kit, and only the user drum kits (000 to 023) are requested and "
       "sent."},
      {33, "RDRM",
       "Drum kit 033 was not requested: the Triton LE has no such drum kit, and only the user drum kits (000 to 023) "
       "are requested and sent."},
      {12343, "RDRM",
       "Drum kit 12343 was not requested: the Triton LE has no such drum kit, and only the user drum kits (000 to "
       "023) are requested and sent."},
      {12343, "SDRM",
       "Drum kit 12343 was not sent: the Triton LE has no such drum kit, and only the user drum kits (000 to 023) are "
       "requested and sent."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kit) + " " + c.mode);
    StandInSession s(kModelTritonLE);
    DrumKitSendRequest& rpq = s.app.Transfer().DrumKitWindow();
    s.app.State().Edit.CurrentDrumKit = c.kit;
    rpq.SendDatas(c.mode, 0);
    Manual(rpq.SendTimer()).Tick();
    EXPECT_TRUE(s.SentWith(0x0D).empty());
    EXPECT_TRUE(s.SentWith(0x52).empty());
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::DrumKit));
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{c.said});
  }
}

// The fuzz finding behind the test above: kit 12343 asked for, then a slot
// sent that the instrument refuses. The instrument ignores the request, so
// the ERR was taken as the kit's ("refused one of") and the slot's send
// heard nothing. With no such request, the ERR is the slot's alone.
TEST(DrumKitSendRequest, AnErrAfterARequestForNoUserKitIsTheRefusedSendsOwn) {
  StandInSession s(kModelTritonLE);
  DrumKitSendRequest& rpq = s.app.Transfer().DrumKitWindow();
  s.app.State().Edit.CurrentDrumKit = 12343;
  rpq.SendDatas("RDRM", 0);
  Manual(rpq.SendTimer()).Tick();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  s.app.Midi().SendProgramBankSlot(s.standIn.Image.Program(3, 13), 3, 13, false);
  ASSERT_EQ(s.Pump(), 1);
  // The slot's entry took its ERR: nothing is owed an answer any more.
  EXPECT_TRUE(s.app.Talk().Entries().empty());
  EXPECT_EQ(s.prompts.Messages,
            (std::vector<std::string>{
                "Drum kit 12343 was not requested: the Triton LE has no such drum kit, and only the user drum kits (000 "
                "to 023) are requested and sent.",
                "The Triton LE refused program D013.\nThe Triton LE refuses writes into its memory while its Memory "
                "Protect is on: if it is, turn it off in Global mode on the Triton LE, then write again."}));
}

TEST(ListTransmit, OkStartsTheListOfTheCurrentModeAndEachAckOrTickSendsTheNextRow) {
  StandInSession s;
  ListTransmit& list = s.app.Transfer().ListTransmitWindow();
  std::vector<std::string> calls;
  auto note = [&calls](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  list.Hooks.BuildProgramParameterList = note("build program");
  list.Hooks.StartProgramTransmitAll = note("start program");
  list.Hooks.BuildCombiParameterList = note("build combi");
  list.Hooks.StartCombiTransmitAll = note("start combi");
  list.Hooks.StartSeqTransmitAll = note("start seq");
  list.Hooks.SendNextParameter = note("next row");

  list.ShowMe(2, 4);
  EXPECT_EQ(list.TransmitAllMode, 2);
  EXPECT_EQ(list.ListTransmitGroup, 4);
  const ModeNumbers& m = s.app.Profile().Modes;
  for (int mode : {m.ProgramEdit, m.CombiEdit, m.Sequencer, m.Program}) {
    s.app.State().Edit.CurrentMode = mode;
    list.OkClicked();
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"build program", "start program", "build combi", "start combi",
                                             "start seq"}));
  calls.clear();

  // Synchronised: the ACK sends the next row of the send that runs.
  list.SyncClicked(true);
  s.app.State().Edit.CurrentMode = m.ProgramEdit;
  list.OkClicked();
  EXPECT_TRUE(s.app.State().Transfers.ListTransmitSync);
  calls.clear();
  // The row sent waits for its ACK, as the parameter lists start it: its
  // own ACK steps the send on.
  WaitEnding ending;
  ending.Words = [](const std::string& why) { return "not sent: " + why; };
  ending.Answered = [&list](const Reply&) { list.Hooks.SendNextParameter(); };
  const Bytes row = s.standIn.Image.Program(0, 0);
  ASSERT_TRUE(s.app.Waits().Start(WaitFor::ListSend, std::move(ending),
                                  [&] { s.app.Midi().SendProgramBankSlot(row, 0, 0, false); }));
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(s.Pump(), 1);  // the instrument's ACK of the row
  EXPECT_EQ(calls, (std::vector<std::string>{"next row"}));
  // An ACK with no row waiting for it sends none.
  s.app.Receive().ReceiveSysEx(s.standIn.Header() + rec::Of({0x23, 0xF7}));
  EXPECT_EQ(calls.size(), 1u);

  // Timed: each 10 ms tick sends the next row; closing stops it.
  s.app.State().Edit.CurrentMode = m.Sequencer;
  list.StartTimer();
  Manual(list.Timer1()).Tick();
  EXPECT_EQ(calls.back(), "next row");
  list.Closed();
  EXPECT_FALSE(list.Timer1().IsActive());
  EXPECT_FALSE(s.app.State().Transfers.ListTransmitSync);
}

// The sequencer data's wait goes on past its deadline (their length is not
// known before they come), but not past a change of the ports: its request
// has left the record with the old ports, so the wait ends, said once.
TEST(SequenceDataWait, GoesOnPastItsDeadlineButEndsWhenThePortsChange) {
  StandInSession s;
  ASSERT_TRUE(RequestSequenceData(s.app));
  s.replies.clear();  // the answer never comes
  test::PastDeadlines(s.app);
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::Sequence));
  EXPECT_FALSE(s.app.Talk().Entries().empty());
  const std::size_t said = s.prompts.Messages.size();
  s.app.Midi().PortsChanged("the MIDI ports changed");
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Sequence));
  ASSERT_EQ(s.prompts.Messages.size(), said + 1);
  EXPECT_NE(s.prompts.Messages.back().find("the MIDI ports changed before the Triton KBD answered"), std::string::npos)
      << s.prompts.Messages.back();
  test::PastDeadlinesAndLate(s.app);
  EXPECT_EQ(s.prompts.Messages.size(), said + 1);
  EXPECT_TRUE(s.app.Talk().Entries().empty());
}

}  // namespace
}  // namespace pel
