#include "midi/receive_dispatcher.h"
#include "midi/ui/transfer_windows.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/main_services.h"
#include "app/settings.h"
#include "banks/working_store.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/standin_midi_system.h"
#include "support/standin_session.h"
#include "support/test_paths.h"
#include "midi/small_transfers.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::StandInSession;

class TransferWindowsTest : public ::testing::Test {
 protected:
  explicit TransferWindowsTest(int model = kModelTriton) : s(model) {
    InstallTransferWindows(s.app, nullptr);
    HookTransferWindows(s.app, s.app.Windows());
    midi = Window<MIDI_IO>(WindowId::MIDI_IO);
  }
  ~TransferWindowsTest() override {
    for (WindowId id : {WindowId::M_REC, WindowId::M_TRN, WindowId::TRN_SMALL, WindowId::RPQ, WindowId::REC_SM,
                        WindowId::TRM_Z, WindowId::WRITE_Edit})
      delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(id));
    delete midi;
  }
  template <typename W>
  W* Window(WindowId id) {
    return dynamic_cast<W*>(s.app.Windows().Get(id));
  }
  ManualTimer& Timer(Timer& t) { return static_cast<ManualTimer&>(t); }
  void Click(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }

  StandInSession s;
  MIDI_IO* midi = nullptr;
};

TEST_F(TransferWindowsTest, MidiSetupLoadsHiddenWithoutMidiAndShowsItsControls) {
  EXPECT_FALSE(midi->isVisible());
  EXPECT_EQ(midi->cbi->count(), 0);
  EXPECT_EQ(midi->Label4->text(),
            "IMPORTANT:\n Global Settings [MIDI page] must be set to: PRG=ENA and EXC=ENA");
  // Only the input is not set: the output list always starts with the default output.
  EXPECT_TRUE(s.prompts.Messages.empty()) << "no input to fall back to, and the output is set";
  EXPECT_EQ(midi->cbo->count(), 1);
  EXPECT_EQ(midi->okwc->toolTip(), "Enable Pelmoranth to access the MIDI port");

  s.app.Windows().Show(WindowId::MIDI_IO);  // activation polls the instrument
  s.Pump();
  EXPECT_TRUE(midi->windowTitle().startsWith("KORG TRITON "));
  EXPECT_EQ(midi->GLOBAL_LABEL->text(), "1");
  midi->SSTest->click();
  s.Pump();
  EXPECT_EQ(s.prompts.Messages.back().rfind("MIDI COMMUNICATION OK!\nThe Triton KBD answered the TEST's request: ", 0),
            0u)
      << s.prompts.Messages.back();

  const std::string before = s.app.Config().BankSelectMap == 0 ? "GM" : "Korg";
  EXPECT_EQ(midi->BankM->text().toStdString(), before);
  midi->BankM->click();
  EXPECT_NE(midi->BankM->text().toStdString(), before);

  midi->Check3->setChecked(true);
  EXPECT_EQ(s.app.Config().MossBoardPresent, 1);
  midi->welcl->click();
  EXPECT_FALSE(midi->isVisible());
}

TEST_F(TransferWindowsTest, ReceiveWindowRunsOneBankSlotBySlotAndClosesAtTheEnd) {
  ShowReceiveWindow(s.app, kReceiveProgramBanks, 1);
  auto* rec = Window<M_REC>(WindowId::M_REC);
  ASSERT_TRUE(rec && rec->isVisible());
  rec->SmallDumps->setChecked(true);
  rec->StartButton->click();
  EXPECT_EQ(rec->Status->text(), "Requesting Program Bank B");
  // Half the bank, then a look at the bar.
  for (int i = 0; i < 64; ++i) s.app.Receive().ReceiveSysEx(s.replies.front()), s.replies.pop_front();
  EXPECT_EQ(rec->Progress->value(), 64);
  EXPECT_EQ(rec->Status->text(), "Program - Bn: B Pr: 64 received...");
  s.Pump();
  EXPECT_FALSE(rec->isVisible());
  EXPECT_EQ(s.app.Image().Program(1, 127), s.standIn.Image.Program(1, 127));
  EXPECT_FALSE(s.app.Transfer().Receive().Running());
  EXPECT_TRUE(s.prompts.Messages.empty());
}

TEST_F(TransferWindowsTest, TransmitWindowOpensWithTheDefaultIntervalsAndSendsABank) {
  for (int n = 0; n < 128; ++n) ASSERT_EQ(s.app.Image().PutProgram(0, n, InstrumentStandIn::NamedRecord("OUT", 540, n)), "");
  ShowTransmitWindow(s.app, kTransmitProgramBank, 0);
  auto* trn = Window<M_TRN>(WindowId::M_TRN);
  ASSERT_TRUE(trn && trn->isVisible());
  EXPECT_EQ(trn->IntervalValues[0]->text(), "200 mS");
  EXPECT_EQ(trn->IntervalValues[1]->text(), "150 mS");
  EXPECT_EQ(trn->IntervalValues[2]->text(), "1500 mS");
  EXPECT_EQ(trn->IntervalValues[3]->text(), "300 mS");
  EXPECT_EQ(s.app.Config().BulkInterval(kBulkDrumKits), 1500);
  trn->IntervalBars[0]->setValue(2);
  EXPECT_EQ(trn->IntervalValues[0]->text(), "100 mS");
  EXPECT_EQ(s.app.Config().BulkInterval(kBulkPrograms), 100);

  trn->SyncBox->setChecked(true);
  EXPECT_TRUE(s.app.Image().ProgramEdited(0, 77)) << "changed in the editor only";
  trn->StartButton->click();
  EXPECT_FALSE(trn->SyncBox->isEnabled());
  EXPECT_EQ(trn->Progress->maximum(), 128);
  s.Pump();
  EXPECT_FALSE(trn->isVisible());
  EXPECT_EQ(s.standIn.Image.Program(0, 77), s.app.Image().Program(0, 77));
  EXPECT_FALSE(s.app.Image().ProgramEdited(0, 77)) << "the instrument took it";
  EXPECT_FALSE(s.app.State().Transfers.SyncToTriton);
}

// The Receive window's Stop ends a run; Start waits while one runs; off-line
// Start refuses with a message instead of waiting for ever.
TEST_F(TransferWindowsTest, ReceiveWindowStopsAndRefusesOffLine) {
  ShowReceiveWindow(s.app, kTransferAllData);
  auto* rec = Window<M_REC>(WindowId::M_REC);
  ASSERT_TRUE(rec && rec->isVisible());
  EXPECT_FALSE(rec->StopButton->isEnabled());
  QTest::mouseClick(rec->StartButton, Qt::LeftButton);
  EXPECT_FALSE(rec->StartButton->isEnabled());
  ASSERT_TRUE(rec->StopButton->isEnabled());
  QTest::mouseClick(rec->StopButton, Qt::LeftButton);
  EXPECT_EQ(rec->Status->text(), "Stopped");
  EXPECT_TRUE(rec->StartButton->isEnabled());
  EXPECT_FALSE(s.app.Transfer().Receive().Running());
  s.link.Sent.clear();
  s.Pump();
  EXPECT_TRUE(s.link.Sent.empty()) << "a late dump requests nothing more";

  s.app.RunFlags().OfflineMode = true;
  s.prompts.Messages.clear();
  QTest::mouseClick(rec->StartButton, Qt::LeftButton);
  EXPECT_EQ(rec->Status->text(), kOfflineReceiveStatus);
  EXPECT_TRUE(rec->StartButton->isEnabled());
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_TRUE(s.link.Sent.empty());
}

// The Transmit window's Start is disabled while a transmission runs, and
// its Stop ends it.
TEST_F(TransferWindowsTest, TransmitWindowStops) {
  for (int n = 0; n < 128; ++n) ASSERT_EQ(s.app.Image().PutProgram(0, n, InstrumentStandIn::NamedRecord("OUT", 540, n)), "");
  ShowTransmitWindow(s.app, kTransmitProgramBank, 0);
  auto* trn = Window<M_TRN>(WindowId::M_TRN);
  ASSERT_TRUE(trn && trn->isVisible());
  EXPECT_FALSE(trn->StopButton->isEnabled());
  QTest::mouseClick(trn->StartButton, Qt::LeftButton);
  EXPECT_FALSE(trn->StartButton->isEnabled());
  ASSERT_TRUE(trn->StopButton->isEnabled());
  auto& timer = Timer(s.app.Transfer().Transmit().SendTimer());
  timer.Tick();
  QTest::mouseClick(trn->StopButton, Qt::LeftButton);
  EXPECT_FALSE(timer.IsActive());
  // The element sent is owed its answer: the run ends once it is in.
  EXPECT_EQ(trn->Status->text(), "Stopping: waiting for the Triton KBD's answers");
  EXPECT_FALSE(trn->StartButton->isEnabled());
  s.Pump();
  EXPECT_TRUE(trn->StartButton->isEnabled());
  EXPECT_TRUE(trn->Status->text().startsWith("Stopped"));
  EXPECT_TRUE(trn->isVisible());
}

// The Transmit window's Start for all data asks first, naming the model
// served as the other messages do; Cancel sends nothing.
TEST_F(TransferWindowsTest, TransmitAllDataAsksNamingTheModel) {
  ShowTransmitWindow(s.app, kTransmitAllData, 0);
  auto* trn = Window<M_TRN>(WindowId::M_TRN);
  ASSERT_TRUE(trn && trn->isVisible());
  s.prompts.Answers = {false};
  QTest::mouseClick(trn->StartButton, Qt::LeftButton);
  EXPECT_EQ(s.prompts.Questions,
            std::vector<std::string>{"Transmit All Data replaces the programs, combinations, drum kits, arpeggio "
                                     "patterns and global data on the Triton KBD with those of the editor.\nStart "
                                     "the transmission?"});
  EXPECT_EQ(trn->Status->text(), "Nothing sent");
  EXPECT_TRUE(s.link.Sent.empty());
}

// A kit never named (sixteen NULs) is shown by its number alone while it is
// sent; a named one by its name, without the padding.
TEST_F(TransferWindowsTest, TransmitStatusNamesAKitNeverNamedByItsNumber) {
  Bytes unnamed = InstrumentStandIn::NamedRecord("x", 4112, 1), named = InstrumentStandIn::NamedRecord("x", 4112, 2);
  rec::Put(unnamed, 1, Bytes(16, '\0'));
  rec::Put(named, 1, Bytes("Kick") + Bytes(12, '\0'));
  ASSERT_EQ(s.app.Image().PutDrumKit(0, unnamed), "");
  ASSERT_EQ(s.app.Image().PutDrumKit(1, named), "");
  ShowTransmitWindow(s.app, kTransmitDrumKits, 0);
  auto* trn = Window<M_TRN>(WindowId::M_TRN);
  ASSERT_TRUE(trn && trn->isVisible());
  trn->SyncBox->setChecked(false);
  QTest::mouseClick(trn->StartButton, Qt::LeftButton);
  auto& timer = Timer(s.app.Transfer().Transmit().SendTimer());
  timer.Tick();
  EXPECT_EQ(trn->Status->text(), "Sending Drum Kit 000");
  timer.Tick();
  EXPECT_EQ(trn->Status->text(), "Sending Drum Kit 001 Kick");
  QTest::mouseClick(trn->StopButton, Qt::LeftButton);
}

// A Transmit of every user kit through its window: Start sends the first
// kit at once (synchronised) without waiting for any store write, the
// window never blocked by the store; paced, Start sends nothing and the
// first kit goes at the first tick. After the act the store holds the kits
// sent, written once. (How soon Start returns and the first kit goes is a
// figure of the benchmarks: BM_TransmitSetUp.)
TEST_F(TransferWindowsTest, AKitTransmitSendsItsFirstKitPromptlyAndTheStoreHoldsTheKitsAfter) {
  const ModelProfile& p = s.app.Profile();
  for (int k = 0; k <= p.LastUserDrumKit; ++k)
    ASSERT_EQ(s.app.Image().PutDrumKit(k, InstrumentStandIn::NamedRecord("KIT", 4112, k)), "");
  for (const bool sync : {true, false}) {
    SCOPED_TRACE(sync ? "synchronised" : "paced");
    ShowTransmitWindow(s.app, kTransmitDrumKits, 0);
    auto* trn = Window<M_TRN>(WindowId::M_TRN);
    ASSERT_TRUE(trn && trn->isVisible());
    trn->SyncBox->setChecked(sync);
    s.link.Sent.clear();
    std::filesystem::remove(DrumKitStorePath(s.app.WorkingFolder(), p));
    const FileWriteCounts before = FileWritesSoFar();
    // (The stand-in answers each kit as it is sent.)
    bool firstKitCame = false;
    std::uint64_t writtenAtFirst = 0;
    const auto receive = s.link.Receive;
    s.link.Receive = [&](const Bytes& reply) {
      if (!firstKitCame) {
        firstKitCame = true;
        writtenAtFirst = FileWritesSoFar().Files - before.Files;
      }
      receive(reply);
    };
    QTest::mouseClick(trn->StartButton, Qt::LeftButton);
    if (sync) {
      ASSERT_EQ(s.SentWith(0x52).size(), 1u);
      EXPECT_TRUE(firstKitCame);
      EXPECT_EQ(writtenAtFirst, 0u) << "the first kit goes before the store is written";
      s.Pump();
    } else {
      EXPECT_TRUE(s.SentWith(0x52).empty());
      auto& timer = Timer(s.app.Transfer().Transmit().SendTimer());
      EXPECT_EQ(timer.Interval(), 1500);
      while (timer.IsActive()) {
        timer.Tick();
        s.Pump();
      }
    }
    s.link.Receive = receive;
    EXPECT_FALSE(s.app.Transfer().Transmit().Running());
    EXPECT_FALSE(trn->isVisible());
    EXPECT_EQ(s.SentWith(0x52).size(), static_cast<std::size_t>(p.LastUserDrumKit + 1));
    EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
    Bytes text;
    ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(s.app.WorkingFolder(), p), text));
    for (int k = 0; k <= p.LastUserDrumKit; ++k)
      ASSERT_EQ(rec::Mid(text, 1 + k * 4112, 4112), s.app.Image().DrumKit(k)) << k;
    EXPECT_EQ(s.standIn.Image.DrumKit(p.LastUserDrumKit), s.app.Image().DrumKit(p.LastUserDrumKit));
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  }
}

TEST_F(TransferWindowsTest, SmallWindowsFollowTheirEngines) {
  // The drum kit window requests the current kit after its 10 ms timer.
  s.app.State().Edit.CurrentDrumKit = 3;
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::RPQ), nullptr) << "built when its engine first shows it";
  s.app.Transfer().DrumKitWindow().SendDatas("RDRM", 0);
  auto* rpq = Window<RPQ>(WindowId::RPQ);
  ASSERT_TRUE(rpq->isVisible());
  EXPECT_EQ(rpq->windowTitle(), "Drum Kit");
  Timer(s.app.Transfer().DrumKitWindow().SendTimer()).Tick();
  EXPECT_EQ(rpq->Label->text(), "Requesting Drum kit...");
  EXPECT_EQ(s.SentWith(0x0D).size(), 1u);
  s.app.Transfer().DrumKitWindow().SendDatas("XXXX", 0);
  Timer(s.app.Transfer().DrumKitWindow().SendTimer()).Tick();
  EXPECT_EQ(s.SentWith(0x0D).size(), 1u);

  // "Transmitting..." is finished by the ACK of a slot exchange.
  s.app.Windows().Show(WindowId::TRM_Z);
  auto* trm = Window<TRM_Z>(WindowId::TRM_Z);
  ASSERT_TRUE(trm->isVisible());
  // (the exchange's second slot waits for the first one's ACK)
  WaitEnding exchange;
  exchange.Words = [](const std::string& why) { return "A004 not sent: " + why; };
  exchange.Answered = [this](const Reply&) { s.app.Receive().Parts().Windows().FinishTransmittingWindow(); };
  const Bytes source = s.standIn.Image.Program(0, 3);
  ASSERT_TRUE(s.app.Waits().Start(WaitFor::Exchange, std::move(exchange),
                                  [&] { s.app.Midi().SendProgramBankSlot(source, 0, 3, false); }));
  s.Pump();  // the kit asked for, then the ACK of A003
  EXPECT_EQ(trm->Progress->value(), 100);
  EXPECT_FALSE(trm->isVisible());

  // "Receiving..." closes when the sequence data arrive.
  s.app.Windows().Show(WindowId::REC_SM);
  QTimer::singleShot(0, Window<REC_SM>(WindowId::REC_SM), [this] {
    // The song chooser that the data open is modal: closed as the user would.
    if (auto* chooser = dynamic_cast<QDialog*>(s.app.Windows().Loaded(WindowId::Song_Sel))) chooser->reject();
  });
  ASSERT_TRUE(RequestSequenceData(s.app, nullptr));
  s.Pump();
  EXPECT_FALSE(Window<REC_SM>(WindowId::REC_SM)->isVisible());

  // The list window remembers its box and clears the synchronisation on closing.
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::TRN_SMALL), nullptr);
  s.app.Transfer().ListTransmitWindow().ShowMe(1, 2);
  auto* small = Window<TRN_SMALL>(WindowId::TRN_SMALL);
  ASSERT_TRUE(small->isVisible());
  small->SyncBox->click();
  small->OK->click();
  EXPECT_TRUE(s.app.State().Transfers.ListTransmitSync);
  small->Cancel->click();
  EXPECT_FALSE(s.app.State().Transfers.ListTransmitSync);
  EXPECT_FALSE(small->isVisible());
}

class StudioTransferWindowsTest : public TransferWindowsTest {
 protected:
  StudioTransferWindowsTest() : TransferWindowsTest(kModelTritonStudio) {}
};

TEST_F(StudioTransferWindowsTest, WriteDialogChoosesABankPanelAndWritesThere) {
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  const Bytes program = InstrumentStandIn::NamedRecord("Written Here", 540, 2);
  s.app.State().Edit.CurrentProgram = program;
  ASSERT_EQ(s.app.Image().PutProgram(7, 0, InstrumentStandIn::NamedRecord("Exb One", 540, 0)), "");
  s.app.Windows().Show(WindowId::WRITE_Edit);
  auto* w = Window<WRITE_Edit>(WindowId::WRITE_Edit);
  ASSERT_TRUE(w && w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Write Written Here");
  QLabel* xa = nullptr;
  for (QLabel* l : w->SSbnk)
    if (l->text() == "xA") xa = l;
  ASSERT_NE(xa, nullptr);
  Click(xa);
  EXPECT_EQ(w->Combo1->count(), 128);
  EXPECT_EQ(w->Combo1->itemText(0), "x-A000 Exb One         ");
  w->Combo1->setCurrentIndex(9);
  EXPECT_EQ(w->Label2->text(), w->Combo1->itemText(9) + "  >>> ");
  w->WriteType->setChecked(true);
  w->Command2->click();
  s.Pump();
  EXPECT_EQ(s.standIn.Image.Program(7, 9), program);
  EXPECT_EQ(w->Combo1->itemText(9), "x-A009 Written Here    ");
  w->Command1->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);

  // Opened in the sequencer mode the dialog closes at once.
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Sequencer;
  s.app.Windows().Show(WindowId::WRITE_Edit);
  EXPECT_FALSE(w->isVisible());
}

// With "Use WRITE command" on, an edited program the chosen slot would not
// hold (an effect type past 102, as a single-effect file could bring) goes
// nowhere: no dump, no write request, one message; and no write is left
// waiting, so the good program the instrument sends next (GET dump, the
// dialog still open) is shown, never written into the slot.
TEST_F(TransferWindowsTest, AWriteTheSlotWouldNotHoldIsSaidOnceAndLeavesNoWriteWaiting) {
  MainCommands commands(s.app);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  Bytes edited = InstrumentStandIn::NamedRecord("Odd Effect", 540, 3);
  edited[32] = static_cast<char>(117);  // insert effect 1's type
  s.app.State().Edit.CurrentProgram = edited;
  ASSERT_EQ(s.app.Image().PutProgram(0, 5, InstrumentStandIn::NamedRecord("Kept", 540, 4)), "");
  const Bytes a005 = s.app.Image().Program(0, 5);
  const Bytes onBoard = s.standIn.Image.Program(0, 5);

  ASSERT_TRUE(commands.ToolbarButton("Write"));
  auto* w = Window<WRITE_Edit>(WindowId::WRITE_Edit);
  ASSERT_TRUE(w && w->isVisible());
  QLabel* a = nullptr;
  for (QLabel* l : w->SSbnk)
    if (l->isVisible() && l->text() == "A") a = l;
  ASSERT_NE(a, nullptr);
  Click(a);
  w->Combo1->setCurrentIndex(5);
  QTest::mouseClick(w->WriteType, Qt::LeftButton);
  ASSERT_TRUE(w->WriteType->isChecked());
  QTest::mouseClick(w->Command2, Qt::LeftButton);
  s.Pump();
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{"Not written into A005: the type of insert effect 1 is 117 "
                                                         "(effect types run to 102)."});
  EXPECT_TRUE(s.SentWith(0x40).empty());
  EXPECT_TRUE(s.SentWith(0x4C).empty());
  EXPECT_TRUE(s.SentWith(0x11).empty());
  EXPECT_EQ(s.app.Image().Program(0, 5), a005);

  // The instrument's current program comes in while the dialog is open.
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  s.Pump();
  EXPECT_EQ(s.app.State().Edit.CurrentProgram, s.standIn.CurrentProgram);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(s.SentWith(0x11).empty());
  EXPECT_EQ(s.app.Image().Program(0, 5), a005);
  EXPECT_EQ(s.standIn.Image.Program(0, 5), onBoard);
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
}

// Two instruments on the MIDI system: device 0 of each list is an old one
// that answers nothing, device 1 the Triton stand-in. What it answers waits
// until Pump, as the event loop would hand it on.
class TwoInstrumentsSystem : public test::StandInMidiSystem {
 public:
  explicit TwoInstrumentsSystem(InstrumentStandIn& triton) : triton_(triton) {
    Inputs = {"Old In", "Triton In"};
    Outputs = {"Old Out", "Triton Out"};
  }
  void Send(const Bytes& message) override {
    if (!IsOutputOpen()) throw MidiPortError(10, "no output open");
    SentTo.emplace_back(OpenedOutputDevice, message);
    if (OpenedOutputDevice == 1)
      for (const Bytes& reply : triton_.Feed(message)) pending_.push_back(reply);
  }
  void Pump() {
    while (!pending_.empty()) {
      const Bytes reply = pending_.front();
      pending_.pop_front();
      Arrive(kInstrumentInput, reply);
    }
  }
  std::vector<std::pair<int, Bytes>> SentTo;  // the output device of each message

 private:
  InstrumentStandIn& triton_;
  std::deque<Bytes> pending_;
};

class MidiSetupPortsTest : public ::testing::Test {
 protected:
  MidiSetupPortsTest() {
    app.ChooseModel(kModelTriton, false);
    app.Ports().Attach(&system);
    Settings& s = app.Config();
    s.MidiInIndex = 0;   // Old In
    s.MidiOutIndex = 1;  // Old Out (entry 0 is the default output)
    s.SetExtKeyboardActive(false);
    EXPECT_TRUE(app.Ports().OpenMidiPorts());
    InstallTransferWindows(app, nullptr);
    HookTransferWindows(app, app.Windows());
    midi = dynamic_cast<MIDI_IO*>(app.Windows().Get(WindowId::MIDI_IO));
  }
  ~MidiSetupPortsTest() override {
    delete midi;
    app.Ports().Attach(nullptr);
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  InstrumentStandIn triton;
  TwoInstrumentsSystem system{triton};
  MIDI_IO* midi = nullptr;
};

// New ports chosen in the boxes, then Poll Triton: the boxes keep what was
// chosen, the ports are taken as Enable takes them, and the inquiry goes to
// the instrument they lead to, whose answer names it.
TEST_F(MidiSetupPortsTest, PollTritonPollsThroughThePortsTheBoxesShow) {
  const Bytes inquiry = rec::Of({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
  app.Windows().Show(WindowId::MIDI_IO);  // activation polls the old instrument
  ASSERT_NE(midi, nullptr);
  ASSERT_TRUE(midi->isVisible());
  ASSERT_FALSE(system.SentTo.empty());
  EXPECT_EQ(system.SentTo.back(), std::make_pair(0, inquiry));
  system.Pump();
  EXPECT_EQ(midi->windowTitle(), "Midi Setup");

  QTest::keyClick(midi->cbi, Qt::Key_Down);
  QTest::keyClick(midi->cbo, Qt::Key_Down);
  ASSERT_EQ(midi->cbi->currentText(), "Triton In");
  ASSERT_EQ(midi->cbo->currentText(), "Triton Out");
  system.SentTo.clear();
  QTest::mouseClick(midi->Gtt, Qt::LeftButton);
  EXPECT_EQ(midi->cbi->currentText(), "Triton In");
  EXPECT_EQ(midi->cbo->currentText(), "Triton Out");
  EXPECT_EQ(app.Config().MidiInIndex, 1);
  EXPECT_EQ(app.Config().MidiOutIndex, 2);
  EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], 1);
  ASSERT_EQ(system.SentTo.size(), 1u);
  EXPECT_EQ(system.SentTo[0], std::make_pair(1, inquiry));
  system.Pump();
  EXPECT_TRUE(midi->windowTitle().startsWith("KORG TRITON ")) << midi->windowTitle().toStdString();
  // The reply's caption left the boxes as they were.
  EXPECT_EQ(midi->cbi->currentText(), "Triton In");
  EXPECT_EQ(midi->cbo->currentText(), "Triton Out");
  Settings reread;
  ASSERT_TRUE(ReadSettings(dir.path(), reread));
  EXPECT_EQ(reread.MidiOutIndex, 2);
  EXPECT_TRUE(prompts.Messages.empty());
  midi->welcl->click();
}

// The port boxes are filled again each time Midi Setup opens: an interface
// plugged in since is listed, and each choice shows where its port is now.
TEST_F(MidiSetupPortsTest, ThePortBoxesAreFilledAgainEachTimeTheWindowOpens) {
  const auto items = [](QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  };
  app.Windows().Show(WindowId::MIDI_IO);
  ASSERT_NE(midi, nullptr);
  system.Pump();
  EXPECT_EQ(items(midi->cbi), (std::vector<std::string>{"Old In", "Triton In"}));
  EXPECT_EQ(midi->cbo->currentText(), "Old Out");
  midi->welcl->click();
  ASSERT_FALSE(midi->isVisible());

  // Plugged in while the window was closed: the same number of ports in
  // another order, then one more.
  system.Inputs = {"Triton In", "Old In"};
  system.Outputs = {"Triton Out", "Old Out"};
  app.Windows().Show(WindowId::MIDI_IO);
  system.Pump();
  EXPECT_EQ(items(midi->cbi), (std::vector<std::string>{"Triton In", "Old In"}));
  EXPECT_EQ(items(midi->cbo), (std::vector<std::string>{"Default output", "Triton Out", "Old Out"}));
  EXPECT_EQ(midi->cbi->currentText(), "Old In");
  EXPECT_EQ(midi->cbo->currentText(), "Old Out");
  midi->welcl->click();
  system.Inputs = {"Triton In", "USB In", "Old In"};
  app.Windows().Show(WindowId::MIDI_IO);
  system.Pump();
  EXPECT_EQ(items(midi->cbi), (std::vector<std::string>{"Triton In", "USB In", "Old In"}));
  EXPECT_EQ(midi->cbi->currentText(), "Old In");
  EXPECT_TRUE(prompts.Messages.empty());
  midi->welcl->click();
}

// "Default output" chosen in its box and Enable: the box shows the device
// that opened, and that device is what the settings keep. A start that then
// lists another device first opens the one kept, and the window shows it.
TEST_F(MidiSetupPortsTest, EnableShowsInItsBoxesThePortsItOpened) {
  app.Windows().Show(WindowId::MIDI_IO);
  ASSERT_NE(midi, nullptr);
  system.Pump();
  ASSERT_EQ(midi->cbo->currentText(), "Old Out");
  QTest::keyClick(midi->cbo, Qt::Key_Home);
  ASSERT_EQ(midi->cbo->currentText(), "Default output");
  QTest::keyClick(midi->cbi, Qt::Key_Down);
  ASSERT_EQ(midi->cbi->currentText(), "Triton In");
  QTest::mouseClick(midi->okwc, Qt::LeftButton);
  system.Pump();
  EXPECT_EQ(system.OpenedOutputDevice, 0);
  EXPECT_EQ(midi->cbo->currentText(), "Old Out");
  EXPECT_EQ(midi->cbi->currentText(), "Triton In");
  Settings reread;
  ASSERT_TRUE(ReadSettings(dir.path(), reread));
  EXPECT_EQ(reread.MidiOutName, "Old Out");
  EXPECT_EQ(reread.MidiOutIndex, 1);
  EXPECT_TRUE(prompts.Messages.empty());
  midi->welcl->click();

  // The next start lists another device first: the one kept opens, with
  // no word of a port missing (the poll still owed ends, said, as at any
  // change of the ports).
  system.Outputs = {"Triton Out", "Old Out"};
  EXPECT_TRUE(app.Ports().OpenMidiPorts());
  EXPECT_EQ(system.OpenedOutputDevice, 1);
  for (const std::string& m : prompts.Messages) EXPECT_EQ(m.find("not there"), std::string::npos) << m;
  app.Windows().Show(WindowId::MIDI_IO);
  system.Pump();
  EXPECT_EQ(midi->cbo->currentText(), "Old Out");
  midi->welcl->click();
}

// The external keyboard's interface not there: the window shows its box
// empty and "Activate" still checked, and Enable opens nothing in its place,
// names it by its box, and keeps the choice in the settings it writes.
TEST_F(MidiSetupPortsTest, AKeyboardChosenAndMissingStaysChosen) {
  app.Config().ExtKeyboardInName = "Keys In";
  app.Config().ExtKeyboardInIndex = 1;
  app.Config().SetExtKeyboardActive(true);
  app.Windows().Show(WindowId::MIDI_IO);
  ASSERT_NE(midi, nullptr);
  system.Pump();
  EXPECT_EQ(midi->cbk->currentIndex(), -1);
  EXPECT_TRUE(midi->ChKbd->isChecked());
  QTest::mouseClick(midi->okwc, Qt::LeftButton);
  system.Pump();
  EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], -2);
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0],
            "The MIDI port chosen is not there, so it was not opened:\nMIDI IN (External Controller): \"Keys "
            "In\"\nThe choice is kept for the next start.\nConnect the interface and press Enable in Midi Setup "
            "(F2), or choose other ports there.");
  EXPECT_EQ(midi->cbk->currentIndex(), -1);
  EXPECT_TRUE(midi->ChKbd->isChecked());
  Settings reread;
  ASSERT_TRUE(ReadSettings(dir.path(), reread));
  EXPECT_TRUE(reread.ExtKeyboardActive());
  EXPECT_EQ(reread.ExtKeyboardInName, "Keys In");
  midi->welcl->click();

  // Plugged in: the next Enable opens it.
  system.Inputs = {"Old In", "Keys In", "Triton In"};
  prompts.Messages.clear();
  app.Windows().Show(WindowId::MIDI_IO);
  system.Pump();
  EXPECT_EQ(midi->cbk->currentText(), "Keys In");
  QTest::mouseClick(midi->okwc, Qt::LeftButton);
  system.Pump();
  EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], 1);
  EXPECT_TRUE(prompts.Messages.empty());
  midi->welcl->click();
}

// Two interfaces of one make, the instrument's and the external
// keyboard's, each listed as an input and an output. With the instrument's
// unplugged, Midi Setup's boxes show what the start found: the keyboard's
// port in its own box only, the instrument's two boxes empty (its twin's
// output is not the instrument's), "Activate" checked; Enable opens the
// keyboard's alone and names the two missing. Plugged back in another order,
// each box shows its own port again and Enable opens them.
TEST_F(MidiSetupPortsTest, TheBoxesShowEachChoiceOnItsOwnInterfaceOfTwoAlike) {
  const std::string usb = "USB MIDI Interface:USB MIDI Interface MIDI 1";
  const std::string usb24 = usb + " 24:0", usb28 = usb + " 28:0";
  Settings& cfg = app.Config();
  cfg.MidiInName = cfg.MidiOutName = usb24;
  cfg.MidiInIndex = 0;
  cfg.MidiOutIndex = 1;
  cfg.ExtKeyboardInName = usb28;
  cfg.ExtKeyboardInIndex = 1;
  cfg.SetExtKeyboardActive(true);
  system.Inputs = {usb28};
  system.Outputs = {usb28};
  app.Windows().Show(WindowId::MIDI_IO);
  ASSERT_NE(midi, nullptr);
  system.Pump();
  EXPECT_EQ(midi->cbi->currentIndex(), -1);
  EXPECT_EQ(midi->cbo->currentIndex(), -1);
  EXPECT_EQ(midi->cbk->currentText().toStdString(), usb28);
  EXPECT_TRUE(midi->ChKbd->isChecked());

  prompts.Messages.clear();
  QTest::mouseClick(midi->okwc, Qt::LeftButton);
  system.Pump();
  EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], -2);
  EXPECT_EQ(system.OpenedOutputDevice, -2);
  EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], 0);
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"The MIDI ports chosen are not there, so they were not opened:\nMIDI In (Triton): \"" +
                                     usb + "\"\nMIDI Out (Triton): \"" + usb +
                                     "\"\nThe choices are kept for the next start. The program stays off line.\n"
                                     "Connect the interface and press Enable in Midi Setup (F2), or choose other ports "
                                     "there."});
  EXPECT_EQ(midi->cbi->currentIndex(), -1);
  EXPECT_EQ(midi->cbo->currentIndex(), -1);
  EXPECT_EQ(midi->cbk->currentText().toStdString(), usb28);
  EXPECT_TRUE(midi->ChKbd->isChecked());
  Settings reread;
  ASSERT_TRUE(ReadSettings(dir.path(), reread));
  EXPECT_EQ(reread.MidiInName, usb24);
  EXPECT_EQ(reread.MidiOutName, usb24);
  EXPECT_EQ(reread.ExtKeyboardInName, usb28);
  midi->welcl->click();

  system.Inputs = {usb28, usb24};
  system.Outputs = {usb28, usb24};
  prompts.Messages.clear();
  app.Windows().Show(WindowId::MIDI_IO);
  system.Pump();
  EXPECT_EQ(midi->cbi->currentText().toStdString(), usb24);
  EXPECT_EQ(midi->cbo->currentText().toStdString(), usb24);
  EXPECT_EQ(midi->cbk->currentText().toStdString(), usb28);
  QTest::mouseClick(midi->okwc, Qt::LeftButton);
  system.Pump();
  EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], 1);
  EXPECT_EQ(system.OpenedOutputDevice, 1);
  EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], 0);
  for (const std::string& m : prompts.Messages) EXPECT_EQ(m.find("not there"), std::string::npos) << m;
  midi->welcl->click();
}

// The external keyboard on the twin of the instrument's interface, with
// "Activate" unchecked, and the instrument's unplugged: the instrument's
// boxes stay empty (the keyboard's port is not the instrument's), the
// keyboard's shows its own port, and OK opens nothing in the instrument's
// place and keeps its choice; replugged, the boxes and OK take it again.
TEST_F(MidiSetupPortsTest, AnUncheckedKeyboardsPortIsNotShownInTheInstrumentsBoxes) {
  const std::string usb = "USB MIDI Interface:USB MIDI Interface MIDI 1";
  const std::string usb24 = usb + " 24:0", usb28 = usb + " 28:0";
  Settings& cfg = app.Config();
  cfg.MidiInName = cfg.MidiOutName = usb24;
  cfg.MidiInIndex = 0;
  cfg.MidiOutIndex = 1;
  cfg.ExtKeyboardInName = usb28;
  cfg.ExtKeyboardInIndex = 1;
  cfg.SetExtKeyboardActive(false);
  system.Inputs = {usb28};
  system.Outputs = {usb28};
  app.Windows().Show(WindowId::MIDI_IO);
  ASSERT_NE(midi, nullptr);
  system.Pump();
  EXPECT_EQ(midi->cbi->currentIndex(), -1);
  EXPECT_EQ(midi->cbo->currentIndex(), -1);
  EXPECT_EQ(midi->cbk->currentText().toStdString(), usb28);
  EXPECT_FALSE(midi->ChKbd->isChecked());

  prompts.Messages.clear();
  QTest::mouseClick(midi->okwc, Qt::LeftButton);
  system.Pump();
  EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], -2);
  EXPECT_EQ(system.OpenedOutputDevice, -2);
  EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], -2);
  EXPECT_TRUE(app.RunFlags().OfflineMode);
  const std::string missing = "The MIDI ports chosen are not there, so they were not opened:\nMIDI In (Triton): \"" +
                              usb + "\"\nMIDI Out (Triton): \"" + usb + "\"\n";
  EXPECT_EQ(std::count_if(prompts.Messages.begin(), prompts.Messages.end(),
                          [&](const std::string& m) { return m.rfind(missing, 0) == 0; }),
            1);
  EXPECT_EQ(midi->cbi->currentIndex(), -1);
  EXPECT_EQ(midi->cbo->currentIndex(), -1);
  Settings reread;
  ASSERT_TRUE(ReadSettings(dir.path(), reread));
  EXPECT_EQ(reread.MidiInName, usb24);
  EXPECT_EQ(reread.MidiOutName, usb24);
  EXPECT_EQ(reread.ExtKeyboardInName, usb28);
  EXPECT_FALSE(reread.ExtKeyboardActive());
  midi->welcl->click();

  system.Inputs = {usb28, usb24};
  system.Outputs = {usb28, usb24};
  prompts.Messages.clear();
  app.Windows().Show(WindowId::MIDI_IO);
  system.Pump();
  EXPECT_EQ(midi->cbi->currentText().toStdString(), usb24);
  EXPECT_EQ(midi->cbo->currentText().toStdString(), usb24);
  EXPECT_EQ(midi->cbk->currentText().toStdString(), usb28);
  QTest::mouseClick(midi->okwc, Qt::LeftButton);
  system.Pump();
  EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], 1);
  EXPECT_EQ(system.OpenedOutputDevice, 1);
  EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], -2);
  for (const std::string& m : prompts.Messages) EXPECT_EQ(m.find("not there"), std::string::npos) << m;
  midi->welcl->click();
}

class LeTransferWindowsTest : public TransferWindowsTest {
 protected:
  LeTransferWindowsTest() : TransferWindowsTest(kModelTritonLE) {}
};

// The LE takes no MOSS board: its MIDI set-up does not offer one; the other
// models do.
TEST_F(LeTransferWindowsTest, MidiSetupOffersNoMossBoard) {
  s.app.Windows().Show(WindowId::MIDI_IO);
  s.Pump();
  ASSERT_TRUE(midi->isVisible());
  EXPECT_FALSE(midi->Check3->isVisible());
  EXPECT_TRUE(midi->LocalCheck->isVisible());
  midi->welcl->click();
}

TEST_F(StudioTransferWindowsTest, MidiSetupOffersTheMossBoard) {
  s.app.Windows().Show(WindowId::MIDI_IO);
  s.Pump();
  ASSERT_TRUE(midi->isVisible());
  EXPECT_TRUE(midi->Check3->isVisible());
  midi->welcl->click();
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The tool bar's GET waits for its own answer in every mode. In Sequencer
// mode, as the menu's Receive Sequence Data, in the "Receiving..." window:
// the data's length is not known before they come, so past the request's
// deadline the window says that nothing has come yet and goes on waiting
// (data that come minutes later are taken), until Esc ends it, said once.
// In Program and Combination modes the current item's request waits until
// its deadline: no answer is said once, an answer says nothing.
TEST_F(TransferWindowsTest, TheToolBarsGetWaitsForItsOwnAnswerInEveryMode) {
  MainCommands commands(s.app);
  const ModeNumbers& m = s.app.Profile().Modes;
  auto* rec = Window<REC_SM>(WindowId::REC_SM);
  ASSERT_NE(rec, nullptr);

  s.app.State().Edit.CurrentMode = m.Sequencer;
  s.standIn.SequenceData = Bytes(3000, 'S');
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  ASSERT_TRUE(rec->isVisible());
  EXPECT_EQ(rec->Label->text(), "Receiving...");
  std::deque<Bytes> data;
  data.swap(s.replies);
  ASSERT_EQ(data.size(), 1u);
  test::PastDeadlines(s.app);
  EXPECT_TRUE(rec->isVisible());
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages[0];
  EXPECT_EQ(rec->Label->text().toStdString().rfind("Nothing has come yet: the Triton KBD did not answer within ", 0),
            0u)
      << rec->Label->text().toStdString();
  test::Elapse(s.app, 10 * 60 * 1000);
  EXPECT_TRUE(rec->isVisible());
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::Sequence));
  for (const Bytes& d : data) s.app.Receive().ReceiveSysEx(d);
  EXPECT_FALSE(rec->isVisible());
  EXPECT_EQ(s.app.State().Transfers.LastSequencerDump, data.front());
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Sequence));
  EXPECT_TRUE(s.prompts.Messages.empty());

  // Esc ends the wait, said once; the data that come after it are dropped.
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  ASSERT_TRUE(rec->isVisible());
  EXPECT_EQ(rec->Label->text(), "Receiving...");
  data.clear();
  data.swap(s.replies);
  test::PastDeadlines(s.app);
  QTest::keyClick(rec, Qt::Key_Escape);
  EXPECT_FALSE(rec->isVisible());
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{"The sequencer data were not received: it was cancelled "
                                                         "before the Triton KBD answered.\nThe song data the editor "
                                                         "holds are as they were."});
  const Bytes kept = s.app.State().Transfers.LastSequencerDump;
  s.standIn.SequenceData = Bytes(3000, 'T');
  for (const Bytes& d : data) s.app.Receive().ReceiveSysEx(d);
  EXPECT_EQ(s.app.State().Transfers.LastSequencerDump, kept);
  EXPECT_EQ(s.prompts.Messages.size(), 1u);

  // Program, then Combination mode: unanswered, said at the deadline once;
  // answered, nothing said.
  const struct {
    int mode;
    std::string words;
  } cases[] = {
      {m.Program, "The current program was not received: the Triton KBD did not answer within "},
      {m.Combi, "The current combination was not received: the Triton KBD did not answer within "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    test::PastDeadlinesAndLate(s.app);
    s.prompts.Messages.clear();
    s.app.State().Edit.CurrentMode = c.mode;
    ASSERT_TRUE(commands.ToolbarButton("GETdump"));
    s.replies.clear();
    test::PastDeadlines(s.app);
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.prompts.Messages[0].rfind(c.words, 0), 0u) << s.prompts.Messages[0];
    test::PastDeadlinesAndLate(s.app);
    ASSERT_TRUE(commands.ToolbarButton("GETdump"));
    s.Pump();
    test::PastDeadlinesAndLate(s.app);
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
  }
  EXPECT_EQ(s.app.State().Edit.CurrentProgram, s.standIn.CurrentProgram);
}

// The tool bar's GET refused by the instrument (ERR) ends there, said once
// as the refusal in the act's words, in every mode: nothing is said later
// as a refusal no one can tell, nor as no answer at the deadline, and the
// item being edited is as it was.
TEST_F(TransferWindowsTest, ARefusedGetIsOneMessageTheRefusal) {
  MainCommands commands(s.app);
  const ModeNumbers& m = s.app.Profile().Modes;
  auto* rec = Window<REC_SM>(WindowId::REC_SM);
  ASSERT_NE(rec, nullptr);
  const struct {
    int mode;
    std::string said;
  } cases[] = {
      {m.Program,
       "The current program was not received: the Triton KBD refused the current program.\nThe program being edited "
       "is as it was."},
      {m.Combi,
       "The current combination was not received: the Triton KBD refused the current combination.\nThe combination "
       "being edited is as it was."},
      {m.Sequencer,
       "The sequencer data were not received: the Triton KBD refused the sequence data.\nThe song data the editor "
       "holds are as they were."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    test::PastDeadlinesAndLate(s.app);
    s.prompts.Messages.clear();
    s.app.State().Edit.CurrentMode = c.mode;
    const Bytes program = s.app.State().Edit.CurrentProgram, combi = s.app.State().Edit.CurrentCombi;
    const Bytes song = s.app.State().Transfers.LastSequencerDump;
    ASSERT_TRUE(commands.ToolbarButton("GETdump"));
    s.replies.clear();
    s.app.Receive().ReceiveSysEx(s.standIn.Header() + rec::Of({0x24, 0xF7}));
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{c.said});
    EXPECT_FALSE(rec->isVisible());
    test::Elapse(s.app, 500);  // past the gathering of refusals
    test::PastDeadlinesAndLate(s.app);
    test::Elapse(s.app, 60000);
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.app.State().Edit.CurrentProgram, program);
    EXPECT_EQ(s.app.State().Edit.CurrentCombi, combi);
    EXPECT_EQ(s.app.State().Transfers.LastSequencerDump, song);
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Sequence));
  }
}

// Sequencer mode: GET, Esc after 1 s, GET again: the second takes over the
// request already sent rather than waiting behind it for two deadlines: it
// is not sent again, nothing after it is held (a mode change goes at once),
// and the data that come are the second GET's.
TEST_F(TransferWindowsTest, GetAskedAgainAfterEscTakesOverTheRequestSent) {
  MainCommands commands(s.app);
  auto* rec = Window<REC_SM>(WindowId::REC_SM);
  ASSERT_NE(rec, nullptr);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Sequencer;
  s.standIn.SequenceData = Bytes(3000, 'S');
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  std::deque<Bytes> data;
  data.swap(s.replies);
  ASSERT_EQ(data.size(), 1u);
  test::Elapse(s.app, 1000);
  QTest::keyClick(rec, Qt::Key_Escape);
  EXPECT_FALSE(rec->isVisible());
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  const std::size_t requests = s.SentWith(sysex::kRequestSequenceData).size();
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  ASSERT_TRUE(rec->isVisible());
  EXPECT_EQ(s.SentWith(sysex::kRequestSequenceData).size(), requests);
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::Sequence));
  const std::size_t sent = s.link.Sent.size();
  s.app.Midi().SendSysEx(sysex::ModeChange(s.app.Profile(), s.app.Profile().Modes.Program));
  EXPECT_EQ(s.link.Sent.size(), sent + 1);
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
  s.replies.clear();
  for (const Bytes& d : data) s.app.Receive().ReceiveSysEx(d);
  EXPECT_FALSE(rec->isVisible());
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Sequence));
  EXPECT_EQ(s.app.State().Transfers.LastSequencerDump, data.front());
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
}

}  // namespace
}  // namespace pel
