// The waits for the instrument outside the pending act, as the user meets
// them with an instrument that does not answer: each ends at its request's
// deadline, said once, its window closed, and an answer that comes later
// completes nothing and sends nothing.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/application.h"
#include "app/initial_records.h"
#include "combi/combi_editor.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "program/program_editor.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/no_answer_causes.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::StandInSession;

class InstrumentWaitsTest : public ::testing::Test {
 protected:
  InstrumentWaitsTest() {
    InstallTransferWindows(s.app, nullptr);
    HookTransferWindows(s.app, s.app.Windows());
  }
  ~InstrumentWaitsTest() override {
    for (WindowId id : {WindowId::M_TRN, WindowId::TRN_SMALL, WindowId::RPQ, WindowId::TRM_Z, WindowId::MIDI_IO})
      delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(id));
  }
  template <typename W>
  W* Window(WindowId id) {
    return dynamic_cast<W*>(s.app.Windows().Get(id));
  }
  // The deadline of a wait's request passes: true when the wait was waiting
  // and ended then.
  bool TimeOut(WaitFor wait) {
    if (!s.app.Waits().Waiting(wait)) return false;
    test::PastDeadlines(s.app);
    return !s.app.Waits().Waiting(wait);
  }
  void Ack() { s.app.Receive().ReceiveSysEx(s.standIn.Header() + rec::Of({0x23, 0xF7})); }
  // The program's requests and dumps since `before`.
  std::size_t SentSince(std::size_t before) const { return s.link.Sent.size() - before; }

  StandInSession s;
};

// Receive in the Drum Kits window: "Requesting Drum kit..." ends when no kit
// comes, and closing the window while it waits ends the request as well.
TEST_F(InstrumentWaitsTest, ADrumKitRequestWithNoKitEndsAloudAndItsWindowCloses) {
  for (const bool closeButton : {false, true}) {
    SCOPED_TRACE(closeButton ? "the window's x" : "the time-out");
    s.prompts.Messages.clear();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Silent;
    s.app.State().Edit.CurrentDrumKit = 5;
    const Bytes kit = s.app.Image().DrumKit(5);
    s.app.Transfer().DrumKitWindow().SendDatas("RDRM", 0);
    auto* rpq = Window<RPQ>(WindowId::RPQ);
    ASSERT_TRUE(rpq && rpq->isVisible());
    ASSERT_TRUE(dynamic_cast<ManualTimer&>(s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
    EXPECT_EQ(rpq->Label->text(), "Requesting Drum kit...");
    s.replies.clear();  // the kit the stand-in sends back is lost on the way
    if (closeButton)
      rpq->CloseButton->click();
    else
      ASSERT_TRUE(TimeOut(WaitFor::DrumKit));
    EXPECT_FALSE(rpq->isVisible());
    const std::string why = closeButton ? "it was cancelled before the Triton KBD answered"
                                        : "the Triton KBD did not answer within 4 s";
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{"Drum kit 005 was not received: " + why +
                                       ".\nThe editor's drum kit 005 is as it was." +
                                       (closeButton ? std::string() : "\n" + test::kCheckItem)});
    EXPECT_EQ(s.app.Image().DrumKit(5), kit);
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::DrumKit));
    // The same kit asked again goes out once the one before has left the
    // record (its answer, still owed, would be taken for the new one's):
    // past its deadline (a cancelled one's still runs) and its late time.
    test::PastDeadlinesAndLate(s.app);
  }
  // The kit looped back from a send of the program's own answers nothing:
  // the request still waits for the instrument, and ends at its time-out.
  s.prompts.Messages.clear();
  s.app.Transfer().DrumKitWindow().SendDatas("RDRM", 0);
  ASSERT_TRUE(dynamic_cast<ManualTimer&>(s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
  ASSERT_FALSE(s.replies.empty());
  const Bytes answer = s.replies.front();
  s.replies.clear();
  s.app.Receive().ReceiveSysEx(answer, ReceiveDispatcher::Source::Program);
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::DrumKit));
  ASSERT_TRUE(TimeOut(WaitFor::DrumKit));
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::DrumKit));
}

// Poll Triton with no reply says so; a reply that comes after the time-out
// does not name the instrument in the caption, nor ask for its global data.
TEST_F(InstrumentWaitsTest, APollWithNoReplyIsSaidAndALateReplyChangesNoCaption) {
  auto* midi = Window<MIDI_IO>(WindowId::MIDI_IO);
  ASSERT_NE(midi, nullptr);
  s.app.Windows().Show(WindowId::MIDI_IO);  // opening polls
  ASSERT_EQ(s.replies.size(), 1u);
  const Bytes reply = s.replies.front();  // the identity reply, held back
  s.replies.clear();
  midi->Gtt->click();  // Poll Triton
  s.replies.clear();
  EXPECT_EQ(midi->windowTitle(), "Midi Setup");
  ASSERT_TRUE(TimeOut(WaitFor::Poll));
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"Poll Triton had no answer: the Triton KBD did not answer within 2 s.\nCheck the "
                                     "MIDI ports chosen, the cables, and that the instrument is switched on."});
  const std::size_t before = s.link.Sent.size();
  s.app.Receive().ReceiveSysEx(reply);
  EXPECT_EQ(midi->windowTitle(), "Midi Setup");
  EXPECT_EQ(SentSince(before), 0u);
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
  // A reply in time names it (once the late poll is no longer awaited: its
  // reply could not be told from this one's).
  test::PastLate(s.app);
  midi->Gtt->click();
  s.Pump();
  EXPECT_EQ(midi->windowTitle().left(12), "KORG TRITON ");
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Poll));
}

// "Sync to Triton" in the Transmit window: an element with no ACK stops the
// transmission, naming what was not sent, and a later ACK sends nothing.
TEST_F(InstrumentWaitsTest, ASynchronisedBulkSendWithNoAckStopsAndNamesWhatWasNotSent) {
  for (int n = 0; n < 128; ++n)
    ASSERT_EQ(s.app.Image().PutProgram(0, n, InstrumentStandIn::NamedRecord("OUT " + std::to_string(n), 540, n)), "");
  ShowTransmitWindow(s.app, kTransmitProgramBank, 0);
  auto* trn = Window<M_TRN>(WindowId::M_TRN);
  ASSERT_TRUE(trn && trn->isVisible());
  trn->SyncBox->setChecked(true);
  trn->StartButton->click();
  for (int i = 0; i < 3; ++i) {  // A000, A001 and A002 acknowledged: A003 goes out
    ASSERT_EQ(s.replies.size(), 1u);
    s.app.Receive().ReceiveSysEx(s.replies.front());
    s.replies.pop_front();
  }
  s.replies.clear();  // A003's ACK never comes
  ASSERT_TRUE(TimeOut(WaitFor::BulkSend));
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The transmission stopped after Program A003 OUT 3: the Triton KBD did not answer "
                                     "within 3 s.\nNot sent: Program A004 OUT 4 and the 123 elements after it."});
  EXPECT_EQ(trn->Status->text(), "Stopped: no answer after Program A003 OUT 3");
  EXPECT_TRUE(trn->StartButton->isEnabled());
  EXPECT_FALSE(s.app.State().Transfers.SyncToTriton);
  const std::size_t before = s.link.Sent.size();
  Ack();
  EXPECT_EQ(SentSince(before), 0u);
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
}

// The synchronised parameter-list send runs on the instrument's ACKs to its
// end; with no ACK for a change sent, the run stops, said, naming what was
// not sent, its window closes, and a later ACK sends nothing.
TEST_F(InstrumentWaitsTest, ASynchronisedListSendWithNoAckEndsAloud) {
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), MakeInitialProgram(s.app.Profile().ModelCode, 0)));
  ListTransmit& list = s.app.Transfer().ListTransmitWindow();
  list.ShowMe(-1, 0);  // every group
  auto* small = Window<TRN_SMALL>(WindowId::TRN_SMALL);
  ASSERT_TRUE(small && small->isVisible());
  small->SyncBox->click();
  small->OK->click();
  s.Pump();  // each change's ACK sends the next
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_FALSE(small->isVisible());  // the run went to its end
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::ListSend));

  // Again a while later (the first run's bytes have left), the instrument
  // silent after the first change.
  test::Elapse(s.app, 10000);
  list.ShowMe(-1, 0);
  ASSERT_TRUE(small->isVisible());
  small->OK->click();
  s.replies.clear();
  ASSERT_TRUE(TimeOut(WaitFor::ListSend));
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0].rfind("The parameter list transmission stopped after ", 0), 0u);
  EXPECT_NE(s.prompts.Messages[0].find(": the Triton KBD did not answer within 2 s.\nNot sent: the "),
            std::string::npos)
      << s.prompts.Messages[0];
  EXPECT_FALSE(small->isVisible());
  EXPECT_FALSE(s.app.State().Transfers.ListTransmitSync);
  const std::size_t before = s.link.Sent.size();
  Ack();
  EXPECT_EQ(SentSince(before), 0u);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The synchronised list send of program edit, a row's ACK owed, ended by the
// user's or the instrument's road: the instrument's panel leaving program
// edit, Cancel, the window's close, or a paced send started over it. It
// ends there, said once naming the row it stopped after and what was not
// sent; its window closes (but for the paced send, which takes it over);
// the ACK acts are no longer refused; the ACK that comes later sends nothing.
TEST_F(InstrumentWaitsTest, ASynchronisedListSendEndedByTheUsersRoadEndsAloudOnce) {
  const ModeNumbers& m = s.app.Profile().Modes;
  ListTransmit& list = s.app.Transfer().ListTransmitWindow();
  const auto modeChange = [&](int mode) { return s.standIn.Header() + rec::Of({0x4E, mode, 0xF7}); };
  const struct {
    const char* name;
    std::function<void(TRN_SMALL*)> end;
    std::string why;
    bool windowStays;
  } cases[] = {
      {"the instrument's panel leaves program edit",
       [&](TRN_SMALL*) { s.app.Receive().ReceiveSysEx(modeChange(m.Program)); },
       ": the mode changed before the Triton KBD answered.", false},
      {"Cancel", [](TRN_SMALL* w) { w->Cancel->click(); }, ": it was cancelled before the Triton KBD answered.",
       false},
      {"the window closed", [](TRN_SMALL* w) { w->close(); },
       ": its window was closed before the Triton KBD answered.", false},
      {"a paced send started over it",
       [](TRN_SMALL* w) {
         w->SyncBox->click();
         w->OK->click();
       },
       ": a new transmission was started before the Triton KBD answered.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Elapse(s.app, 60000);  // what went before has left the record
    s.prompts.Messages.clear();
    s.app.State().Edit.CurrentMode = m.ProgramEdit;
    ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), MakeInitialProgram(s.app.Profile().ModelCode, 0)));
    list.SyncBox = true;
    list.ShowMe(-1, 0);  // every group
    auto* small = Window<TRN_SMALL>(WindowId::TRN_SMALL);
    ASSERT_TRUE(small && small->isVisible());
    small->OK->click();
    ASSERT_TRUE(s.app.Waits().Waiting(WaitFor::ListSend));
    std::deque<Bytes> owed;
    owed.swap(s.replies);  // the first row's ACK, held back
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_NE(s.app.Talk().BusyWith(), "");

    c.end(small);
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    const std::string& said = s.prompts.Messages[0];
    EXPECT_EQ(said.rfind("The parameter list transmission stopped after ", 0), 0u) << said;
    EXPECT_NE(said.find(c.why + "\nNot sent: the "), std::string::npos) << said;
    EXPECT_NE(said.find(" and the groups after "), std::string::npos) << said;
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::ListSend));
    EXPECT_EQ(s.app.Talk().BusyWith(), "");
    EXPECT_EQ(small->isVisible(), c.windowStays);

    // The ACK comes: it sends no row of the ended send (only what a new
    // send had held behind the ended row's entry).
    const std::size_t changes = s.SentWith(sysex::kParameterChange).size();
    const std::size_t held = s.app.Talk().HeldCount();
    for (const Bytes& ack : owed) s.app.Receive().ReceiveSysEx(ack);
    EXPECT_EQ(s.SentWith(sysex::kParameterChange).size(), changes + held);
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
    if (c.windowStays) {
      // The paced send goes on in the window; closed, it says what it did
      // not send, once.
      EXPECT_TRUE(list.Timer1().IsActive());
      small->close();
      ASSERT_EQ(s.prompts.Messages.size(), 2u);
      EXPECT_NE(s.prompts.Messages[1].find(": its window was closed.\nNot sent: "), std::string::npos)
          << s.prompts.Messages[1];
      EXPECT_FALSE(list.Timer1().IsActive());
    }
    s.replies.clear();
  }
}

// The paced list send whose mode is left ends there, said, and sends no
// change of the mode it left: its rows are changes of the mode it started in.
TEST_F(InstrumentWaitsTest, APacedListSendEndsAloudWhenItsModeIsLeft) {
  const ModeNumbers& m = s.app.Profile().Modes;
  ListTransmit& list = s.app.Transfer().ListTransmitWindow();
  s.app.State().Edit.CurrentMode = m.ProgramEdit;
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), MakeInitialProgram(s.app.Profile().ModelCode, 0)));
  list.SyncBox = false;
  list.ShowMe(-1, 0);
  auto* small = Window<TRN_SMALL>(WindowId::TRN_SMALL);
  small->OK->click();
  ASSERT_TRUE(list.Timer1().IsActive());
  static_cast<ManualTimer&>(list.Timer1()).Tick();
  const std::size_t changes = s.SentWith(sysex::kParameterChange).size();
  s.app.Receive().ReceiveSysEx(s.standIn.Header() + rec::Of({0x4E, m.Combi, 0xF7}));
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_NE(s.prompts.Messages[0].find(": the mode changed.\nNot sent: "), std::string::npos) << s.prompts.Messages[0];
  EXPECT_FALSE(small->isVisible());
  EXPECT_FALSE(list.Timer1().IsActive());
  EXPECT_EQ(s.SentWith(sysex::kParameterChange).size(), changes);
  s.Pump();
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
}


// A list send started over one still running (synchronised with its first
// ACK owed, or paced) sends everything it was asked: Combination Edit's All
// Channels, the Sequencer's All Parameters. The first ends aloud, once; the
// second sends as many changes as the same send alone, and closes.
TEST_F(InstrumentWaitsTest, AListSendStartedOverARunningOneSendsAllItWasAsked) {
  const ModeNumbers& m = s.app.Profile().Modes;
  ListTransmit& list = s.app.Transfer().ListTransmitWindow();
  auto* small = Window<TRN_SMALL>(WindowId::TRN_SMALL);
  ASSERT_NE(small, nullptr);
  // Runs the paced send the window shows to its end; the changes it sent.
  const auto pacedToEnd = [&] {
    const std::size_t before = s.SentWith(sysex::kParameterChange).size();
    for (int ticks = 0; list.Timer1().IsActive() && ticks < 20000; ++ticks) static_cast<ManualTimer&>(list.Timer1()).Tick();
    s.Pump();
    return s.SentWith(sysex::kParameterChange).size() - before;
  };
  const struct {
    const char* name;
    int mode;
    int group;  // ShowMe's group with every group (-1) chosen
    bool firstSynchronised;
  } cases[] = {
      {"Combination Edit, All Channels, over a synchronised one", m.CombiEdit, 50, true},
      {"Sequencer, All Parameters, over a synchronised one", m.Sequencer, 0, true},
      {"Sequencer, All Parameters, over a paced one", m.Sequencer, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Elapse(s.app, 60000);
    s.app.State().Edit.CurrentMode = c.mode;
    if (c.mode == m.CombiEdit) {
      ASSERT_TRUE(s.app.Combi().LoadCombiIntoEditor(test::LoadKey(), MakeInitialCombi(s.app.Profile().ModelCode)));
    }
    // The same send alone.
    list.SyncBox = false;
    list.ShowMe(-1, c.group);
    ASSERT_TRUE(small->isVisible());
    const std::size_t alone = s.SentWith(sysex::kParameterChange).size();
    small->OK->click();
    pacedToEnd();
    const std::size_t whole = s.SentWith(sysex::kParameterChange).size() - alone;
    ASSERT_GT(whole, 48u);
    EXPECT_FALSE(small->isVisible());
    test::Elapse(s.app, 60000);
    s.prompts.Messages.clear();

    list.SyncBox = c.firstSynchronised;
    list.ShowMe(-1, c.group);
    small->OK->click();
    std::deque<Bytes> owed;
    if (c.firstSynchronised) {
      ASSERT_TRUE(s.app.Waits().Waiting(WaitFor::ListSend));
      owed.swap(s.replies);  // the first row's ACK, held back
      small->SyncBox->click();  // "Sync to Triton" cleared
      EXPECT_FALSE(list.SyncBox);
    } else {
      static_cast<ManualTimer&>(list.Timer1()).Tick();
    }
    const std::size_t before = s.SentWith(sysex::kParameterChange).size();
    small->OK->click();
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_NE(s.prompts.Messages[0].find("a new transmission was started"), std::string::npos) << s.prompts.Messages[0];
    ASSERT_TRUE(small->isVisible());
    for (const Bytes& ack : owed) s.app.Receive().ReceiveSysEx(ack);
    pacedToEnd();
    EXPECT_EQ(s.SentWith(sysex::kParameterChange).size() - before, whole);
    EXPECT_FALSE(small->isVisible());
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
  }
}

}  // namespace
}  // namespace pel
