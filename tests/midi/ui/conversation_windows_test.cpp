// The instrument answers what it was asked, in the order asked, and its
// answers carry no request number: through the user's roads, each answer
// goes to the request it answers. The stand-in holds its answers until the
// test gives them, all in order or one at a time, and the clock moves only
// when the test moves it: an answer owed to an earlier request (a
// selection's, a kit sent just before, a first Receive) never completes,
// steps or ends a later act; a refusal is said once in the words of what it
// refused; an act that steps on ACKs waits for no other; every wait ends at
// a deadline that counts the wire, said once, and what comes after it
// changes nothing.
#include <QDialog>
#include <QTimer>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/file_write_counts.h"
#include "app/initial_records.h"
#include "app/item_names.h"
#include "app/record_forms.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/value_controls.h"
#include "banks/copy_buffers.h"
#include "banks/slot_writes.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/banks_prg.h"
#include "combi/ui/combi_windows.h"
#include "drums_arp_global/pattern_model.h"
#include "files/part_files.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "midi/bulk_transmitter.h"
#include "midi/midi_ports.h"
#include "midi/midi_setup.h"
#include "midi/pending_act.h"
#include "midi/receive_dispatcher.h"
#include "midi/small_transfers.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "moss/moss_library.h"
#include "moss/ui/lib_moss.h"
#include "program/program_editor.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/x_progedit.h"
#include "shell/main_commands.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/no_answer_causes.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/ui/standin_windows.h"

namespace pel {

using test::ChoosePoppedUp;
using test::MenuItem;
namespace {

// The line a refused write into the instrument's memory adds, once.
const std::string kProtect = "\n" + MemoryProtectCause("the Triton KBD");

using test::ClickCell;
using test::InstrumentStandIn;
using Words = std::vector<std::string>;

// A Triton KBD with its EXB-MOSS board on line, holding what the editor
// holds; every window the roads below go through is installed as the
// program installs it.
class ConversationWindowsTest : public ::testing::Test, protected test::StandInWindows {
 protected:
  ConversationWindowsTest() {
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    s.app.FileDialogs().SetChooser(&chooser);
    Install(kPlaceWindows | kBankWindows | kMossLibrary);
  }

  template <typename W>
  W* Window(WindowId id) {
    return dynamic_cast<W*>(s.app.Windows().Get(id));
  }
  PendingAct& Pending() { return s.app.Transfer().Pending(); }
  const Words& Said() const { return s.prompts.Messages; }

  Bytes Ack() const { return s.standIn.Header() + rec::Of({0x23, 0xF7}); }

  // Sequencer mode chosen from the main window's tool bar, its window shown:
  // the tool bar's GET.
  QAction* SequencerGet(Qmain& main) {
    main.ToolbarButton("SEQmode")->trigger();
    auto* seq = Window<BANKS_Seq>(WindowId::BANKS_Seq);
    EXPECT_TRUE(seq && seq->isVisible());
    s.Pump();
    s.prompts.Messages.clear();
    return main.ToolbarButton("GETdump");
  }
  // The sequencer data given to the program: true when the song chooser
  // (modal) showed; it is closed as the user would.
  bool GiveSequenceData(const std::vector<Bytes>& data) {
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      auto* chooser = dynamic_cast<QDialog*>(s.app.Windows().Loaded(WindowId::Song_Sel));
      chosen = chooser && chooser->isVisible();
      if (chooser) chooser->reject();
    });
    s.Give(data);
    return chosen;
  }


  // The program being edited, as the instrument sent it of itself (over an
  // edit not written, the question's Yes loads it once the instrument took
  // the edit's write).
  void Edit(const Bytes& program) {
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
    s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(s.app.Profile(), program));
    if (s.app.Program().BuildCurrentProgram() != program) s.Pump();
    ASSERT_EQ(s.app.Program().BuildCurrentProgram(), program);
  }
  // The tool bar's WRITE, set to write into A`number`, with or without
  // "Use WRITE command".
  WRITE_Edit* WriteWindow(int number, bool writeCommand) {
    EXPECT_TRUE(commands.ToolbarButton("Write"));
    auto* write = dynamic_cast<WRITE_Edit*>(s.app.Windows().Loaded(WindowId::WRITE_Edit));
    if (!write || !write->isVisible()) {
      ADD_FAILURE() << "no Write window";
      return nullptr;
    }
    QLabel* a = nullptr;
    for (QLabel* l : write->SSbnk)
      if (l->isVisible() && l->text() == "A") a = l;
    EXPECT_NE(a, nullptr);
    if (a) QTest::mouseClick(a, Qt::LeftButton);
    write->Combo1->setCurrentIndex(number);
    if (write->WriteType->isChecked() != writeCommand) QTest::mouseClick(write->WriteType, Qt::LeftButton);
    EXPECT_EQ(write->WriteType->isChecked(), writeCommand);
    return write;
  }
  // The Drum Kits window, shown, with kit `kit` chosen from its kit list.
  BANKS_Drm* DrumKitsWindowOn(int kit) {
    s.app.Windows().Show(WindowId::BANKS_Drm);
    auto* w = Window<BANKS_Drm>(WindowId::BANKS_Drm);
    if (!w || !w->isVisible()) {
      ADD_FAILURE() << "no Drum Kits window";
      return nullptr;
    }
    QTest::mouseClick(w->PBnCom[0], Qt::LeftButton);
    EXPECT_TRUE(w->BNList->isVisible());
    QListWidgetItem* item = w->BNList->item(kit);
    EXPECT_NE(item, nullptr);
    if (!item) return w;
    w->BNList->scrollToItem(item);
    QTest::mouseClick(w->BNList->viewport(), Qt::LeftButton, {}, w->BNList->visualItemRect(item).center());
    EXPECT_EQ(s.app.State().Edit.CurrentDrumKit, kit);
    return w;
  }
  // The Drum Kits window's Midi menu item, chosen; the kit transfer's window
  // (RPQ) starts it after its 10 ms.
  void KitTransfer(BANKS_Drm* w, const QString& item) {
    ChoosePoppedUp(w->RecMen, item);
    ASSERT_TRUE(dynamic_cast<ManualTimer&>(s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
  }
  // The Transmit window of program bank A, every program named after its
  // slot ("OUT 3"), started with or without "Sync to Triton".
  M_TRN* TransmitBankA(bool sync) {
    for (int n = 0; n < 128; ++n)
      EXPECT_EQ(s.app.Image().PutProgram(0, n, InstrumentStandIn::NamedRecord("OUT " + std::to_string(n), 540, n)),
                "");
    ShowTransmitWindow(s.app, kTransmitProgramBank, 0);
    auto* trn = Window<M_TRN>(WindowId::M_TRN);
    if (!trn || !trn->isVisible()) {
      ADD_FAILURE() << "no Transmit window";
      return nullptr;
    }
    trn->SyncBox->setChecked(sync);
    QTest::mouseClick(trn->StartButton, Qt::LeftButton);
    return trn;
  }
  // The program bank window's drag of `from` dropped on `to` (bank A), with
  // "Enable Drag-Drop between banks" on.
  void ExchangeInBankA(int from, int to) {
    BankWindow* w = test::ShownBankWindow(s.app, false);
    ASSERT_NE(w, nullptr);
    w->mnuDRAGP->setChecked(true);
    ASSERT_TRUE(w->StartSlotDrag(0, from));
    QMimeData mime;
    mime.setData(kBankSlotMimeType, QByteArray::number(0));
    QTableWidget* grid = w->PrGrid(0);
    const QPoint at = test::CellCenter(grid, to);
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
  }

  ScriptedFileChooser chooser;
};

// ---- 1. bank F's current program, asked after two selections ----

// F005 then F006 selected in the bank window's grid, the instrument's
// current program following each; then Copy Program (Edit > Copy), all
// before any answer. The three answers come in order: the first two are the
// selections', the third the act's own, F006's program. The copy then offers
// F006's name in the slot popup's Paste, which writes F006's program into
// F010 in the editor and the instrument. (The MOSS library's Add Current
// Program asks the instrument nothing: it files the program being edited.)
TEST_F(ConversationWindowsTest, AnActAfterTwoSelectionsTakesItsOwnAnswerNotTheFirst) {
  const struct {
    const char* name;
    std::function<void(BankWindow*)> ask;
  } acts[] = {
      {"Edit > Copy",
       [](BankWindow* w) {
         QAction* copy = MenuItem(w->mnuEdit, "&Copy");
         ASSERT_NE(copy, nullptr);
         copy->trigger();
       }},
  };
  for (const auto& act : acts) {
    SCOPED_TRACE(act.name);
    BankWindow* w = test::ShownBankWindow(s.app, false);
    ASSERT_NE(w, nullptr);
    s.Pump();
    const Bytes f005 = s.app.Image().Program(kMossBank, 5), f006 = s.app.Image().Program(kMossBank, 6);
    ASSERT_EQ(f005.size(), static_cast<std::size_t>(form::kMossProgram));
    ASSERT_NE(f005, f006);
    s.prompts.Messages.clear();

    s.standIn.CurrentProgram = f005;
    ClickCell(w->PrGrid(kMossBank), 5, 1);
    s.standIn.CurrentProgram = f006;
    ClickCell(w->PrGrid(kMossBank), 6, 1);
    act.ask(w);
    ASSERT_NE(Pending().Waiting(), kPendingNothing);
    // The act's request waits for the selections' answers (any of them could
    // be taken for its own).
    ASSERT_EQ(s.replies.size(), 2u);
    EXPECT_EQ(s.app.Talk().HeldCount(), 1u);
    s.Pump();
    EXPECT_TRUE(Said().empty()) << Said().front();
    EXPECT_EQ(Pending().Waiting(), kPendingNothing);
    EXPECT_EQ(Pending().ArmedCount(), Pending().CompletedCount() + Pending().SaidCount());

    EXPECT_EQ(s.app.State().Copies.Moss().Slot(0), f006);
    test::SlotPopupItem(w, kMossBank, 10, &BankWindow::mnuPasteP, false);
    EXPECT_EQ(w->mnuPasteP->text().toStdString(), "&Paste: " + TrimmedRight(f006.substr(0, 16)));
    EXPECT_TRUE(test::SlotPopupItem(w, kMossBank, 10, &BankWindow::mnuPasteP));
    s.Pump();
    EXPECT_EQ(s.app.Image().Program(kMossBank, 10), f006);
    EXPECT_EQ(s.standIn.Image.Program(kMossBank, 10), f006);
    EXPECT_TRUE(Said().empty());
  }
}

// ---- 2. the Write with "Use WRITE command" ----

// Clicked twice before the instrument answered: the second is refused, said,
// naming the first, and sends nothing; the first completes on its own ACKs.
TEST_F(ConversationWindowsTest, ASecondWriteBeforeTheAnswersIsRefusedAndTheFirstCompletes) {
  const Bytes edited = InstrumentStandIn::NamedRecord("Written Once", 540, 5);
  Edit(edited);
  WRITE_Edit* write = WriteWindow(6, true);
  ASSERT_NE(write, nullptr);
  QTest::mouseClick(write->Command2, Qt::LeftButton);
  ASSERT_EQ(Pending().Waiting(), kPendingWrite);
  const std::size_t sent = s.link.Sent.size();
  QTest::mouseClick(write->Command2, Qt::LeftButton);
  EXPECT_EQ(Said(), Words{"Not written into A006: the Triton KBD has not yet answered the Write into A006."});
  EXPECT_EQ(s.link.Sent.size(), sent);
  EXPECT_EQ(Pending().Waiting(), kPendingWrite);

  s.Pump();
  EXPECT_EQ(s.SentWith(sysex::kCurrentProgramDump).size(), 1u);
  EXPECT_EQ(s.SentWith(sysex::kWriteRequest).size(), 1u);
  EXPECT_EQ(Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(s.app.Image().Program(0, 6), edited);
  EXPECT_EQ(s.standIn.Image.Program(0, 6), edited);
  EXPECT_EQ(Said().size(), 1u);
  QTest::mouseClick(write->Command1, Qt::LeftButton);
}

// A drum kit sent from the Drum Kits window just before the Write: the kit's
// ACK comes first and is the kit's; the write request goes out on the second
// ACK, its own. What the instrument then answers the write request with
// decides the end: ACK writes A006; ERR is said once and A006 keeps what it
// held; no answer is said once at the request's deadline ("may have been
// written") and A006 keeps what it held, a late ACK storing nothing.
TEST_F(ConversationWindowsTest, AWriteAfterAKitSendStepsOnlyOnItsOwnAcks) {
  const struct {
    const char* name;
    InstrumentStandIn::Answer answer;
    Words words;
  } cases[] = {
      {"ACK", InstrumentStandIn::Answer::Ack, {}},
      {"ERR", InstrumentStandIn::Answer::Err,
       {"Not written into A006: the Triton KBD refused the write request." + kProtect}},
      {"silence", InstrumentStandIn::Answer::Silent,
       {"A006 may have been written: the Triton KBD did not answer within 2 s."}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    Edit(InstrumentStandIn::NamedRecord("Write " + std::to_string(n), 540, 20 + n));
    ++n;
    BANKS_Drm* kits = DrumKitsWindowOn(2);
    ASSERT_NE(kits, nullptr);
    s.Pump();
    // Choosing the kit set the kit of the program being edited.
    const Bytes edited = s.app.Program().BuildCurrentProgram();
    const Bytes a006 = s.app.Image().Program(0, 6);
    ASSERT_NE(a006, edited);
    s.prompts.Messages.clear();
    const std::size_t requests = s.SentWith(sysex::kWriteRequest).size();
    const std::size_t kitsSent = s.SentWith(sysex::kDrumKitDump).size();

    KitTransfer(kits, "&Transmit ");
    ASSERT_EQ(s.SentWith(sysex::kDrumKitDump).size(), kitsSent + 1);
    WRITE_Edit* write = WriteWindow(6, true);
    ASSERT_NE(write, nullptr);
    QTest::mouseClick(write->Command2, Qt::LeftButton);
    ASSERT_EQ(Pending().Waiting(), kPendingWrite);
    // The kit's ACK: the program sent to the edit buffer waits for it (an
    // ACK names no request).
    ASSERT_EQ(s.replies.size(), 1u);
    EXPECT_EQ(s.app.Talk().HeldCount(), 1u);
    // The answer comes once the kit has crossed the wire.
    test::Elapse(s.app, 1800);
    EXPECT_EQ(Pending().Waiting(), kPendingWrite);

    s.DeliverOne();  // the kit's: the program goes out
    EXPECT_EQ(s.SentWith(sysex::kWriteRequest).size(), requests);
    EXPECT_EQ(Pending().Waiting(), kPendingWrite);
    ASSERT_EQ(s.replies.size(), 1u);
    s.standIn.AnswerWith = c.answer;
    s.DeliverOne();  // the Write's own: the write request goes out
    EXPECT_EQ(s.SentWith(sysex::kWriteRequest).size(), requests + 1);
    if (c.answer == InstrumentStandIn::Answer::Silent) {
      EXPECT_TRUE(s.replies.empty());
      test::Elapse(s.app, kAckTimeoutMs - 100);
      EXPECT_EQ(Pending().Waiting(), kPendingWrite);
      EXPECT_TRUE(Said().empty());
      test::PastDeadlines(s.app);
      EXPECT_EQ(Pending().Waiting(), kPendingNothing);
      s.app.Receive().ReceiveSysEx(Ack());  // late
    } else {
      s.DeliverOne();
    }
    EXPECT_EQ(Said(), c.words);
    EXPECT_EQ(Pending().Waiting(), kPendingNothing);
    EXPECT_EQ(s.app.Image().Program(0, 6), c.answer == InstrumentStandIn::Answer::Ack ? edited : a006);
    EXPECT_EQ(s.SentWith(sysex::kWriteRequest).size(), requests + 1);
    EXPECT_TRUE(s.replies.empty());
    if (write->isVisible()) QTest::mouseClick(write->Command1, Qt::LeftButton);
    test::Elapse(s.app, 10000);  // the next case starts on a quiet wire
  }
}

// ---- 3. one ACK-stepping act at a time ----

// An act that steps on the instrument's ACKs, asked while another waits for
// its own, is refused aloud naming the one that runs, sends nothing and
// changes nothing; the one that runs then completes on its answers.
TEST_F(ConversationWindowsTest, AnAckSteppingActAskedWhileAnotherRunsIsRefusedAloud) {
  const Bytes edited = InstrumentStandIn::NamedRecord("Busy Write", 540, 33);
  const struct {
    const char* name;
    std::function<void()> first;
    std::function<void()> second;
    std::string words;
  } cases[] = {
      {"a drag exchange while a Write waits",
       [&] {
         Edit(edited);
         WRITE_Edit* write = WriteWindow(6, true);
         ASSERT_NE(write, nullptr);
         QTest::mouseClick(write->Command2, Qt::LeftButton);
         ASSERT_EQ(Pending().Waiting(), kPendingWrite);
       },
       [&] { ExchangeInBankA(20, 21); },
       "The exchange of A020 and A021 was not made: the Triton KBD has not yet answered the Write into A006."},
      {"a Write while a synchronised Transmit runs", [&] { ASSERT_NE(TransmitBankA(true), nullptr); },
       [&] {
         Edit(edited);
         WRITE_Edit* write = WriteWindow(6, true);
         ASSERT_NE(write, nullptr);
         QTest::mouseClick(write->Command2, Qt::LeftButton);
       },
       "Not written into A006: the Triton KBD has not yet answered the transmission."},
      {"a Transmit while a Write waits",
       [&] {
         Edit(edited);
         WRITE_Edit* write = WriteWindow(6, true);
         ASSERT_NE(write, nullptr);
         QTest::mouseClick(write->Command2, Qt::LeftButton);
         ASSERT_EQ(Pending().Waiting(), kPendingWrite);
       },
       [&] { TransmitBankA(true); },
       "The transmission was not started: the Triton KBD has not yet answered the Write into A006."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.Pump();
    s.prompts.Messages.clear();
    c.first();
    const std::vector<Bytes> image = [&] {
      std::vector<Bytes> all;
      for (int n = 0; n < 128; ++n) all.push_back(s.app.Image().Program(0, n));
      return all;
    }();
    const std::size_t sent = s.link.Sent.size();
    const std::size_t answers = s.replies.size();
    c.second();
    EXPECT_EQ(Said(), Words{c.words});
    EXPECT_EQ(s.link.Sent.size(), sent);
    EXPECT_EQ(s.replies.size(), answers);
    for (int n = 0; n < 128; ++n) EXPECT_EQ(s.app.Image().Program(0, n), image[static_cast<std::size_t>(n)]) << n;
    // The one that runs goes to its end on its own answers.
    s.Pump();
    EXPECT_EQ(Said().size(), 1u);
    EXPECT_EQ(Pending().Waiting(), kPendingNothing);
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::BulkSend));
    EXPECT_EQ(s.app.Talk().AckActRunning(), "");
    if (auto* write = Window<WRITE_Edit>(WindowId::WRITE_Edit); write && write->isVisible())
      QTest::mouseClick(write->Command1, Qt::LeftButton);
  }
}

// ---- 4. refusals ----

// An ERR to a send that waits for its own ACK (a slot paste, a Write without
// the WRITE command) is said once in its own words, naming what it refused;
// one that comes while a synchronised Transmit runs is the paste's, and the
// Transmit, stepping on its own ACKs, goes to its end.
TEST_F(ConversationWindowsTest, AnErrToASendNoActWaitsForIsSaidOnceNamingIt) {
  const auto paste = [this](int bank) {
    BankWindow* w = test::ShownBankWindow(s.app, false);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(test::SlotPopupItem(w, 2, 1, &BankWindow::mnuCopyP));
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
    ASSERT_TRUE(test::SlotPopupItem(w, bank, 6, &BankWindow::mnuPasteP));
  };
  const struct {
    const char* name;
    bool transmitting;
    std::function<void()> send;
    std::string words;
  } cases[] = {
      {"a slot paste", false, [&] { paste(0); },
       "Not written into A006: the Triton KBD refused program A006.\nThe editor's A006 keeps what it held." + kProtect},
      {"a Write without the WRITE command", false,
       [this] {
         Edit(InstrumentStandIn::NamedRecord("Plain Write", 540, 44));
         WRITE_Edit* write = WriteWindow(6, false);
         ASSERT_NE(write, nullptr);
         s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
         QTest::mouseClick(write->Command2, Qt::LeftButton);
         QTest::mouseClick(write->Command1, Qt::LeftButton);
       },
       "Not written into A006: the Triton KBD refused program A006.\nThe editor's A006 keeps what it held." + kProtect},
      {"a slot paste while a synchronised Transmit runs", true, [&] { paste(1); },
       "Not written into B006: the Triton KBD refused program B006.\nThe editor's B006 keeps what it held." + kProtect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    s.Pump();
    s.prompts.Messages.clear();
    const std::size_t dumps = s.SentWith(sysex::kProgramBankDump).size();
    M_TRN* trn = c.transmitting ? TransmitBankA(true) : nullptr;
    const std::size_t before = s.replies.size();
    c.send();
    if (c.transmitting) {
      // The paste's dump waits for the element's ACK, then goes out and is
      // refused.
      ASSERT_EQ(s.replies.size(), before);
      ASSERT_EQ(s.app.Talk().HeldCount(), 1u);
      s.DeliverOne();
      ASSERT_EQ(s.replies.size(), 1u);
    } else {
      ASSERT_EQ(s.replies.size(), before + 1);
    }
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    s.Pump();
    EXPECT_EQ(Said(), Words{c.words});
    if (!trn) continue;
    EXPECT_FALSE(trn->isVisible());
    EXPECT_EQ(s.SentWith(sysex::kProgramBankDump).size(), dumps + 128 + 1);  // bank A, and the paste
    EXPECT_EQ(s.standIn.Image.Program(0, 127), s.app.Image().Program(0, 127));
  }
}

// A paced Transmit of bank A (no Sync) the instrument refuses two elements
// of ends when every element is answered, naming how many and which it
// refused (consecutive ones as runs), and its status is no "Done";
// synchronised, the first refusal
// stops it, said in the model's name.
TEST_F(ConversationWindowsTest, ATransmitTheInstrumentRefusesPartOfEndsNamingTheRefused) {
  const struct {
    bool sync;
    std::set<int> refused;
    Words words;
    std::string status;
  } cases[] = {
      {false,
       {3, 100},
       {"The Triton KBD refused 2 of the 128 elements sent: Program A003 OUT 3, Program A100 OUT 100." + kProtect},
       "Finished: 2 refused, 0 not answered"},
      {false,
       {3, 5, 6, 7, 8, 9, 10, 11, 12, 100, 126, 127},
       {"The Triton KBD refused 12 of the 128 elements sent: Program A003 OUT 3, Program A005-A012, Program A100 OUT "
        "100, Program A126-A127." +
        kProtect},
       "Finished: 12 refused, 0 not answered"},
      {true,
       {2},
       {"The Triton KBD refused Program A002 OUT 2.\nTransmission stopped." + kProtect},
       "Stopped: the Triton KBD refused Program A002 OUT 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sync ? "synchronised" : "paced");
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    s.Pump();
    s.prompts.Messages.clear();
    const std::size_t before = s.SentWith(sysex::kProgramBankDump).size();
    const auto next = [&] { return static_cast<int>(s.SentWith(sysex::kProgramBankDump).size() - before); };
    // Each element's answer is made as it goes out.
    const auto answerFor = [&](int element) {
      s.standIn.AnswerWith = c.refused.count(element) ? InstrumentStandIn::Answer::Err : InstrumentStandIn::Answer::Ack;
    };
    answerFor(0);
    M_TRN* trn = TransmitBankA(c.sync);
    ASSERT_NE(trn, nullptr);
    if (c.sync) {
      for (int i = 0; i < 128 && !s.replies.empty(); ++i) {
        answerFor(next());
        s.DeliverOne();
      }
    } else {
      auto& timer = dynamic_cast<ManualTimer&>(s.app.Transfer().Transmit().SendTimer());
      for (int i = 0; i < 200 && timer.IsActive(); ++i) {
        answerFor(next());
        timer.Tick();
      }
      // The elements go at their pace, whether or not the ACKs have come;
      // the ACKs, coming in order, are each its own element's.
      EXPECT_EQ(next(), 128);
      EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
      EXPECT_TRUE(Said().empty());  // said when every element is answered
      s.Pump();
    }
    EXPECT_EQ(Said(), c.words);
    EXPECT_EQ(trn->Status->text().toStdString(), c.status);
    EXPECT_NE(trn->Status->text(), "Done");
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::BulkSend));
    EXPECT_EQ(s.app.Talk().AckActRunning(), "");
    if (trn->isVisible()) trn->close();
  }
}

// Stop ends a paced Transmit: nothing of it goes out after the stop, not
// even an element held behind another send's answer (a paste's ACK owed),
// and the ACKs that come later change nothing.
TEST_F(ConversationWindowsTest, StopEndsAPacedTransmitAndNothingOfItGoesOutAfter) {
  const struct {
    const char* name;
    bool pasteFirst;
    int ticks;
    std::size_t elements;  // elements sent before the stop
  } cases[] = {
      {"elements sent, their ACKs not come yet", false, 5, 5},
      {"an element held behind a paste's ACK", true, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    s.Pump();
    s.prompts.Messages.clear();
    std::size_t pastes = 0;
    if (c.pasteFirst) {
      BankWindow* w = test::ShownBankWindow(s.app, false);
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(test::SlotPopupItem(w, 2, 1, &BankWindow::mnuCopyP));
      const std::size_t before = s.SentWith(sysex::kProgramBankDump).size();
      ASSERT_TRUE(test::SlotPopupItem(w, 1, 6, &BankWindow::mnuPasteP));
      pastes = s.SentWith(sysex::kProgramBankDump).size() - before;
      ASSERT_EQ(pastes, 1u);
    }
    const std::vector<Bytes> answers = s.HoldAnswers();
    const std::size_t before = s.SentWith(sysex::kProgramBankDump).size();
    M_TRN* trn = TransmitBankA(false);
    ASSERT_NE(trn, nullptr);
    auto& timer = dynamic_cast<ManualTimer&>(s.app.Transfer().Transmit().SendTimer());
    for (int i = 0; i < c.ticks; ++i) timer.Tick();
    EXPECT_EQ(s.SentWith(sysex::kProgramBankDump).size() - before, c.elements);
    if (c.pasteFirst) {
      EXPECT_EQ(trn->Status->text(), "Waiting to send Program A000 OUT 0");
    }
    QTest::mouseClick(trn->StopButton, Qt::LeftButton);
    EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
    // The answers come: the paste's is its own; the elements' are late.
    std::vector<Bytes> later = answers;
    for (const Bytes& m : s.HoldAnswers()) later.push_back(m);
    s.Give(later);
    s.Pump();
    for (int i = 0; i < 5; ++i) timer.Tick();
    test::PastDeadlinesAndLate(s.app);
    EXPECT_EQ(s.SentWith(sysex::kProgramBankDump).size() - before, c.elements);
    EXPECT_EQ(trn->Status->text().toStdString().rfind("Stopped", 0), 0u) << trn->Status->text().toStdString();
    EXPECT_TRUE(Said().empty()) << Said()[0];
    EXPECT_EQ(s.app.Talk().AckActRunning(), "");
    if (trn->isVisible()) trn->close();
  }
}

// A paced Transmit to an instrument whose MIDI OUT is not connected (no ACK
// ever comes) goes at its own pace and ends once the last element's bytes
// have left (the output, slower than the pace, sets the time) and the 2 s
// ACK time-out has run, said; a click on A004 meanwhile goes out at once.
TEST_F(ConversationWindowsTest, APacedTransmitToASilentInstrumentEndsAtItsPace) {
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  s.Pump();
  s.prompts.Messages.clear();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Silent;
  const std::int64_t start = s.app.Time().NowMs();
  M_TRN* trn = TransmitBankA(false);
  ASSERT_NE(trn, nullptr);
  auto& timer = dynamic_cast<ManualTimer&>(s.app.Transfer().Transmit().SendTimer());
  const int pace = s.app.Transfer().Transmit().IntervalFor(kBulkPrograms);
  for (int tick = 0; tick < 300 && timer.IsActive(); ++tick) {
    test::Elapse(s.app, pace);
    timer.Tick();
    if (tick == 20) {
      const std::size_t requests = s.SentWith(sysex::kRequestCurrentProgram).size();
      ClickCell(w->PrGrid(0), 4, 1);
      EXPECT_EQ(s.SentWith(sysex::kRequestCurrentProgram).size(), requests + 1);
      EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
      EXPECT_EQ(trn->Status->text().toStdString().rfind("Sending Program A020", 0), 0u)
          << trn->Status->text().toStdString();
      s.Pump();
    }
  }
  test::PastDeadlines(s.app);
  const std::int64_t took = s.app.Time().NowMs() - start;
  const int wire = WireMs(s.SentWith(sysex::kProgramBankDump).front().size());
  // The first element goes at the first tick; the output then sends one
  // dump after another; the last one's ACK time-out ends it.
  EXPECT_GE(took, pace + 128 * std::max(pace, wire) + kAckTimeoutMs);
  EXPECT_LE(took, pace + 128 * std::max(pace, wire) + WireMs(6) + kAckTimeoutMs + 20);
  EXPECT_LT(took, 28500);
  EXPECT_EQ(Said(), Words{"The Triton KBD acknowledged none of the 128 programs: no answer came from it. They were "
                          "sent; whether it took them cannot be told (its MIDI OUT may not reach the computer)."});
  EXPECT_EQ(trn->Status->text(), "Finished: 0 refused, 128 not answered");
  EXPECT_EQ(s.SentWith(sysex::kProgramBankDump).size(), 128u);
  EXPECT_EQ(s.app.Talk().AckActRunning(), "");
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  if (trn->isVisible()) trn->close();
}

// One ACK lost in a paced Transmit: the answers that came are counted in
// order, and the words say that the names are uncertain, and by how much.
TEST_F(ConversationWindowsTest, APacedTransmitWithAnAnswerLostSaysTheNamesAreUncertain) {
  s.Pump();
  s.prompts.Messages.clear();
  M_TRN* trn = TransmitBankA(false);
  ASSERT_NE(trn, nullptr);
  auto& timer = dynamic_cast<ManualTimer&>(s.app.Transfer().Transmit().SendTimer());
  for (int tick = 0; tick < 300 && timer.IsActive(); ++tick) {
    s.standIn.AnswerWith = tick == 10 ? InstrumentStandIn::Answer::Silent
                           : tick == 50 ? InstrumentStandIn::Answer::Err
                                        : InstrumentStandIn::Answer::Ack;
    timer.Tick();
  }
  s.Pump();
  test::PastDeadlines(s.app);
  EXPECT_EQ(Said(), Words{"The Triton KBD acknowledged 126 of the 128 programs, refused 1 and did not answer for 1.\n"
                          "An answer names no element, and 1 was lost, so which programs went unanswered cannot be "
                          "told: 1 of Program A000-A127.\nRefused by the order of the answers: Program A049 OUT 49; "
                          "it may instead be the one after it." +
                          kProtect});
  EXPECT_EQ(trn->Status->text(), "Finished: 1 refused, 1 not answered");
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  if (trn->isVisible()) trn->close();
}

// A paced Transmit whose answers come as each element goes out: an answer
// that came while no later element had gone out is its own element's, so
// the lost answer lies after it, and a refusal before it is named for
// certain; after it, the order of the answers leaves each name uncertain by
// one.
TEST_F(ConversationWindowsTest, APacedTransmitNamesTheNarrowestRangeTheAnswersAllow) {
  const struct {
    const char* name;
    int silent, refused;
    Words words;
  } cases[] = {
      {"a refusal before the lost answer", 10, 5,
       {"The Triton KBD acknowledged 126 of the 128 programs, refused 1 and did not answer for 1.\nAn answer names no "
        "element, and 1 was lost, so which programs went unanswered cannot be told: 1 of Program A010-A127.\n"
        "Refused: Program A005 OUT 5." +
        kProtect}},
      {"a refusal after the lost answer", 10, 50,
       {"The Triton KBD acknowledged 126 of the 128 programs, refused 1 and did not answer for 1.\nAn answer names no "
        "element, and 1 was lost, so which programs went unanswered cannot be told: 1 of Program A010-A127.\n"
        "Refused by the order of the answers: Program A049 OUT 49; it may instead be the one after it." +
        kProtect}},
      {"the last answer lost", 127, 5,
       {"The Triton KBD acknowledged 126 of the 128 programs, refused 1 and did not answer for 1.\nNot answered: "
        "Program A127 OUT 127.\nRefused: Program A005 OUT 5." +
        kProtect}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::PastDeadlinesAndLate(s.app);
    s.Pump();
    s.prompts.Messages.clear();
    M_TRN* trn = TransmitBankA(false);
    ASSERT_NE(trn, nullptr);
    auto& timer = dynamic_cast<ManualTimer&>(s.app.Transfer().Transmit().SendTimer());
    // Tick k sends element k; its answer comes before the next goes.
    for (int element = 0; element < 128; ++element) {
      s.standIn.AnswerWith = element == c.silent    ? InstrumentStandIn::Answer::Silent
                             : element == c.refused ? InstrumentStandIn::Answer::Err
                                                    : InstrumentStandIn::Answer::Ack;
      timer.Tick();
      s.Pump();
    }
    for (int tick = 0; tick < 5 && timer.IsActive(); ++tick) timer.Tick();
    test::PastDeadlines(s.app);
    EXPECT_EQ(Said(), c.words);
    EXPECT_EQ(trn->Status->text(), "Finished: 1 refused, 1 not answered");
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    if (trn->isVisible()) trn->close();
  }
}

// The MIDI set-up's Disable during a paced Transmit ends it there, said
// once, naming the change, what the instrument answered before it and what
// was not sent; nothing more of it goes out through the new ports. Stopped
// before anything went, its status says that nothing was sent.
TEST_F(ConversationWindowsTest, APortChangeEndsAPacedTransmitAndItsEndSaysSo) {
  const struct {
    const char* name;
    bool owed;  // the ACKs of the elements sent still owed at the change
    std::set<int> refused;  // the elements the instrument refuses
    Words words;
  } cases[] = {
      {"every element sent answered", false, {},
       {"The transmission stopped after Program A004 OUT 4: the MIDI ports changed.\nThe Triton KBD acknowledged 5 "
        "of the 5 sent.\nNot sent: Program A005 OUT 5 and the 122 elements after it."}},
      {"the ACKs owed", true, {},
       {"The transmission stopped after Program A004 OUT 4: the MIDI ports changed before the Triton KBD answered.\n"
        "The Triton KBD acknowledged 0 of the 5 sent; 5 were not answered before the change.\nNot sent: Program A005 "
        "OUT 5 and the 122 elements after it."}},
      // Each refusal is named with the count.
      {"two elements refused", false, {1, 3},
       {"The transmission stopped after Program A004 OUT 4: the MIDI ports changed.\nThe Triton KBD acknowledged 3 "
        "of the 5 sent, refused 2.\nRefused: Program A001 OUT 1, Program A003 OUT 3.\nNot sent: Program A005 OUT 5 "
        "and the 122 elements after it." +
        kProtect}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::PastDeadlinesAndLate(s.app);
    s.Pump();
    s.prompts.Messages.clear();
    s.app.Midi().SetOutput(&s.link);
    s.app.RunFlags().OfflineMode = false;
    M_TRN* trn = TransmitBankA(false);
    ASSERT_NE(trn, nullptr);
    auto& timer = dynamic_cast<ManualTimer&>(s.app.Transfer().Transmit().SendTimer());
    for (int i = 0; i < 5; ++i) {
      s.standIn.AnswerWith = c.refused.count(i) ? InstrumentStandIn::Answer::Err : InstrumentStandIn::Answer::Ack;
      timer.Tick();
    }
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    if (c.owed) s.HoldAnswers();
    else s.Pump();
    const std::size_t sent = s.SentWith(sysex::kProgramBankDump).size();
    s.app.Transfer().MidiSetup().DisableClicked();
    s.app.Midi().SetOutput(&s.link);
    s.app.RunFlags().OfflineMode = false;
    for (int i = 0; i < 3 && timer.IsActive(); ++i) timer.Tick();
    EXPECT_EQ(s.SentWith(sysex::kProgramBankDump).size(), sent) << "nothing goes through the new ports";
    EXPECT_EQ(Said(), c.words);
    EXPECT_EQ(trn->Status->text().toStdString().rfind("Stopped: the MIDI ports changed", 0), 0u)
        << trn->Status->text().toStdString();
    EXPECT_FALSE(s.app.Transfer().Transmit().Running());
    test::PastDeadlinesAndLate(s.app);
    EXPECT_EQ(Said().size(), 1u);
    if (trn->isVisible()) trn->close();
  }
}

// ---- 5. the Drum Kits window's Receive ----

// Receive of kit 002: a kit 003 the instrument sends of itself does not
// answer it; its own kit does.
TEST_F(ConversationWindowsTest, AnotherKitDoesNotAnswerTheKitReceive) {
  ASSERT_EQ(s.app.Image().PutDrumKit(2, InstrumentStandIn::NamedRecord("Editor Kit", form::kDrumKit, 90)), "");
  BANKS_Drm* w = DrumKitsWindowOn(2);
  ASSERT_NE(w, nullptr);
  s.Pump();
  KitTransfer(w, "&Receive Current Drum Kit");
  auto* rpq = Window<RPQ>(WindowId::RPQ);
  ASSERT_TRUE(rpq && rpq->isVisible());
  ASSERT_EQ(s.replies.size(), 1u);
  s.app.Receive().ReceiveSysEx(sysex::DrumKitSlotDump(s.app.Profile(), s.standIn.Image.DrumKit(3), 3));
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::DrumKit));
  EXPECT_TRUE(rpq->isVisible());
  EXPECT_NE(s.app.Image().DrumKit(2), s.standIn.Image.DrumKit(2));
  s.Pump();
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::DrumKit));
  EXPECT_FALSE(rpq->isVisible());
  EXPECT_EQ(s.app.Image().DrumKit(2), s.standIn.Image.DrumKit(2));
  EXPECT_TRUE(Said().empty());
}

// Receive of kit 002, then of kit 004, before any answer: the first ends,
// said; 002's answer, coming first, is its own (late: kit 002 stays as it
// was) and leaves 004's request waiting, which 004's answer completes.
TEST_F(ConversationWindowsTest, ASecondKitReceiveIsNotAnsweredByTheFirstOnesKit) {
  const Bytes kit2 = InstrumentStandIn::NamedRecord("Editor Kit 2", form::kDrumKit, 91);
  ASSERT_EQ(s.app.Image().PutDrumKit(2, kit2), "");
  ASSERT_EQ(s.app.Image().PutDrumKit(4, InstrumentStandIn::NamedRecord("Editor Kit 4", form::kDrumKit, 92)), "");
  BANKS_Drm* w = DrumKitsWindowOn(2);
  ASSERT_NE(w, nullptr);
  s.Pump();
  KitTransfer(w, "&Receive Current Drum Kit");
  DrumKitsWindowOn(4);
  KitTransfer(w, "&Receive Current Drum Kit");
  EXPECT_EQ(Said(), Words{"Drum kit 002 was not received: another drum kit transfer was asked before the Triton KBD "
                          "answered.\nThe editor's drum kit 002 is as it was."});
  ASSERT_TRUE(s.app.Waits().Waiting(WaitFor::DrumKit));
  auto* rpq = Window<RPQ>(WindowId::RPQ);
  ASSERT_TRUE(rpq && rpq->isVisible());
  // Kit 002's answer, and whatever the selection of 004 is answered with.
  while (s.replies.size() > 1) s.DeliverOne();
  EXPECT_EQ(s.app.Image().DrumKit(2), kit2);
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::DrumKit));
  EXPECT_TRUE(rpq->isVisible());
  s.DeliverOne();  // kit 004's
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::DrumKit));
  EXPECT_FALSE(rpq->isVisible());
  EXPECT_EQ(s.app.Image().DrumKit(4), s.standIn.Image.DrumKit(4));
  EXPECT_EQ(s.app.Image().DrumKit(2), kit2);
  EXPECT_EQ(Said().size(), 1u);
}

// A kit takes 1.5 s on the wire: its request still waits at 2.1 s, ends at
// its deadline, said once, and the kit that comes after changes nothing.
TEST_F(ConversationWindowsTest, AKitReceiveWaitsForTheKitsTimeOnTheWire) {
  const Bytes kit2 = InstrumentStandIn::NamedRecord("Editor Kit 2", form::kDrumKit, 93);
  ASSERT_EQ(s.app.Image().PutDrumKit(2, kit2), "");
  BANKS_Drm* w = DrumKitsWindowOn(2);
  ASSERT_NE(w, nullptr);
  s.Pump();
  KitTransfer(w, "&Receive Current Drum Kit");
  auto* rpq = Window<RPQ>(WindowId::RPQ);
  ASSERT_TRUE(rpq && rpq->isVisible());
  const std::vector<Bytes> kit = s.HoldAnswers();
  ASSERT_EQ(kit.size(), 1u);
  test::Elapse(s.app, 2100);
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::DrumKit));
  EXPECT_TRUE(rpq->isVisible());
  EXPECT_TRUE(Said().empty());
  test::PastDeadlines(s.app);
  EXPECT_EQ(Said(), Words{"Drum kit 002 was not received: the Triton KBD did not answer within 4 s.\nThe editor's "
                          "drum kit 002 is as it was.\n" + test::kCheckItem});
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::DrumKit));
  EXPECT_FALSE(rpq->isVisible());
  s.Give(kit);
  EXPECT_EQ(s.app.Image().DrumKit(2), kit2);
  EXPECT_EQ(Said().size(), 1u);
}

// ---- 6. Receive Sequence Data, the pattern and the global Receive ----

// With the instrument silent, each Receive ends at its deadline, said once;
// the dump that comes later changes nothing and opens no song chooser. (The
// sequencer data's wait goes on past its deadline: see the Esc test below.)
TEST_F(ConversationWindowsTest, AReceiveWithNoAnswerEndsAtItsDeadlineAndALateDumpChangesNothing) {
  const int user = 2;
  const int pattern = s.app.Profile().FirstUserPattern + user;
  ASSERT_EQ(s.app.Patterns().PutUserPattern(user, MakeInitialPattern()), "");
  ASSERT_EQ(s.app.Image().PutGlobal(MakeInitialGlobal(s.app.Profile().ModelCode)), "");
  const Bytes patternHeld = s.app.Image().Pattern(pattern), globalHeld = s.app.Image().GlobalData();
  ASSERT_NE(patternHeld, s.standIn.Image.Pattern(pattern));
  ASSERT_NE(globalHeld, s.standIn.Image.GlobalData());
  const struct {
    const char* name;
    std::function<void()> ask;
    std::string words;
  } cases[] = {
      {"the arpeggiator's Receive Pattern",
       [this, pattern] {
         s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
         s.app.State().Edit.CurrentPattern = pattern;
         ShowArpeggiatorWindow(s.app);
         auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
         ASSERT_TRUE(arp && arp->isVisible());
         arp->mnuGet->trigger();
       },
       "User pattern 002 was not received: the Triton KBD did not answer within 2 s.\nThe editor's user pattern "
       "002 is as it was.\n" + test::kCheckItem},
      {"the Global window's RECEIVE",
       [this] {
         s.app.Windows().Show(WindowId::A_Cnt_Glb);
         auto* global = Window<A_Cnt_Glb>(WindowId::A_Cnt_Glb);
         ASSERT_TRUE(global && global->isVisible());
         QAction* receive = MenuItem(global->MidiMenu, "RECEIVE");
         ASSERT_NE(receive, nullptr);
         receive->trigger();
       },
       "The global data were not received: the Triton KBD did not answer within 2 s.\nThe editor's global data "
       "are as they were.\n" + test::kCheckItem},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.Pump();
    s.prompts.Messages.clear();
    c.ask();
    const std::vector<Bytes> late = s.HoldAnswers();
    ASSERT_EQ(late.size(), 1u);
    test::Elapse(s.app, kAckTimeoutMs);
    EXPECT_TRUE(Said().empty());
    test::PastDeadlines(s.app);
    EXPECT_EQ(Said(), Words{c.words});
    auto* receiving = dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::REC_SM));
    EXPECT_TRUE(receiving == nullptr || !receiving->isVisible());
    s.Give(late);
    EXPECT_EQ(Said().size(), 1u);
    EXPECT_EQ(s.app.Image().Pattern(pattern), patternHeld);
    EXPECT_EQ(s.app.Image().GlobalData(), globalHeld);
    EXPECT_TRUE(s.app.State().Transfers.LastSequencerDump.empty());
    auto* chooser = dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::Song_Sel));
    EXPECT_TRUE(chooser == nullptr || !chooser->isVisible());
  }
}

// Esc on "Receiving..." ends the wait for the sequencer data, which goes on
// past its deadline, said once; the data that come later open no song
// chooser.
TEST_F(ConversationWindowsTest, EscOnReceivingEndsTheSequenceDataWaitAloud) {
  s.app.Modes().SelectMode(2);
  auto* seq = Window<BANKS_Seq>(WindowId::BANKS_Seq);
  ASSERT_TRUE(seq && seq->isVisible());
  s.Pump();
  s.prompts.Messages.clear();
  QAction* receive = nullptr;
  for (QAction* menu : seq->menuBar()->actions())
    if (menu->menu() && menu->text() == "&Midi") receive = MenuItem(menu->menu(), "&Receive Sequence Data");
  ASSERT_NE(receive, nullptr);
  receive->trigger();
  auto* receiving = Window<REC_SM>(WindowId::REC_SM);
  ASSERT_TRUE(receiving && receiving->isVisible());
  const std::vector<Bytes> late = s.HoldAnswers();
  // Past the deadline the window says that nothing has come yet and waits on.
  test::PastDeadlines(s.app);
  EXPECT_TRUE(receiving->isVisible());
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(receiving->Label->text().toStdString(),
            "Nothing has come yet: the Triton KBD did not answer within 44 s.\nStill waiting; Esc stops the wait.");
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::Sequence));
  QTest::keyClick(receiving, Qt::Key_Escape);
  EXPECT_FALSE(receiving->isVisible());
  EXPECT_EQ(Said(), Words{"The sequencer data were not received: it was cancelled before the Triton KBD "
                          "answered.\nThe song data the editor holds are as they were."});
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Sequence));
  s.Give(late);
  EXPECT_EQ(Said().size(), 1u);
  EXPECT_TRUE(s.app.State().Transfers.LastSequencerDump.empty());
  auto* chooser = dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::Song_Sel));
  EXPECT_TRUE(chooser == nullptr || !chooser->isVisible());
}

// Sequencer mode, the tool bar's GET: Esc, GET again (it joins the request
// sent, nothing is resent), its deadline passes ("Nothing has come yet"),
// Esc, GET a third time: the request goes out at once, held behind nothing,
// and the data the instrument answers it with within its own deadline are
// its: the window closes, the song chooser shows them, nothing is said.
// The chooser closed, GET a fourth time: the request goes out at
// once too (the first request's answer, which may still come, is no
// request's to join), and is answered within its own deadline alike.
TEST_F(ConversationWindowsTest, GetAskedAgainPastItsDeadlineGoesOutAtOnce) {
  Qmain main(s.app, commands);
  QAction* get = SequencerGet(main);
  ASSERT_NE(get, nullptr);
  s.standIn.SequenceData = Bytes(3000, 'S');
  get->trigger();
  auto* receiving = Window<REC_SM>(WindowId::REC_SM);
  ASSERT_TRUE(receiving && receiving->isVisible());
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // lost
  test::Elapse(s.app, 1000);
  QTest::keyClick(receiving, Qt::Key_Escape);
  const std::size_t requests = s.SentWith(0x18).size();  // the sequence data requests (18h)
  get->trigger();
  EXPECT_EQ(s.SentWith(0x18).size(), requests);
  test::PastDeadlines(s.app);
  ASSERT_TRUE(receiving->isVisible());
  EXPECT_EQ(receiving->Label->text().toStdString().rfind("Nothing has come yet", 0), 0u)
      << receiving->Label->text().toStdString();
  QTest::keyClick(receiving, Qt::Key_Escape);
  EXPECT_FALSE(receiving->isVisible());
  s.prompts.Messages.clear();
  // The third GET, then the fourth.
  for (const char fill : {'S', 'T'}) {
    SCOPED_TRACE(fill == 'S' ? "the third GET" : "the fourth GET");
    s.standIn.SequenceData = Bytes(fill == 'S' ? 3000 : 2000, fill);
    const std::size_t asked = s.SentWith(0x18).size();
    get->trigger();
    ASSERT_TRUE(receiving->isVisible());
    EXPECT_EQ(s.SentWith(0x18).size(), asked + 1);
    EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
    const std::vector<Bytes> data = s.HoldAnswers();
    ASSERT_EQ(data.size(), 1u);
    test::Elapse(s.app, 3000);
    EXPECT_EQ(receiving->Label->text().toStdString().find("Nothing has come yet"), std::string::npos);
    EXPECT_TRUE(GiveSequenceData(data));
    EXPECT_FALSE(receiving->isVisible());
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Sequence));
    EXPECT_EQ(s.app.State().Transfers.LastSequencerDump, data.front());
    EXPECT_TRUE(Said().empty()) << Said().front();
  }
}

// Sequencer mode, GET (its answer slow to come), two library entries written
// into A010-A011, Esc, GET again: nothing is held (a program written cannot
// change the sequencer data): the second GET takes the first request's
// place, the second entry goes on the first one's ACK, and the data that
// come 3 s after the second GET are its.
TEST_F(ConversationWindowsTest, GetAfterEscWithAProgramWrittenSinceIsAnsweredAtOnce) {
  Qmain main(s.app, commands);
  QAction* get = SequencerGet(main);
  ASSERT_NE(get, nullptr);
  s.standIn.SequenceData = Bytes(3000, 'S');
  get->trigger();
  auto* receiving = Window<REC_SM>(WindowId::REC_SM);
  ASSERT_TRUE(receiving && receiving->isVisible());
  const std::vector<Bytes> data = s.HoldAnswers();
  ASSERT_EQ(data.size(), 1u);
  const Bytes one = InstrumentStandIn::NamedRecord("Entry One", 540, 3),
              two = InstrumentStandIn::NamedRecord("Entry Two", 540, 4);
  WriteSlots(s.app, BankKind::Programs, {{one, 0, 10}, {two, 0, 11}}, "the 2 programs written into A010-A011");
  QTest::keyClick(receiving, Qt::Key_Escape);
  ASSERT_EQ(Said().size(), 1u);
  s.prompts.Messages.clear();
  const std::size_t requests = s.SentWith(0x18).size();
  get->trigger();
  ASSERT_TRUE(receiving->isVisible());
  EXPECT_EQ(s.SentWith(0x18).size(), requests);
  s.Pump();  // the entries' ACKs
  EXPECT_EQ(s.SentWith(sysex::kProgramBankDump).size(), 2u);
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
  EXPECT_EQ(s.app.Image().Program(0, 11), two);
  test::Elapse(s.app, 3000);
  EXPECT_TRUE(GiveSequenceData(data));
  EXPECT_FALSE(receiving->isVisible());
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Sequence));
  EXPECT_EQ(s.app.State().Transfers.LastSequencerDump, data.front());
  EXPECT_TRUE(Said().empty()) << Said().front();
}

// The arpeggiator's Receive of user pattern 002 unanswered, its wait ended
// at its deadline; the modulation wheel moved; Receive again: the request
// goes out at once (a controller cannot change a pattern) and the pattern
// it is answered with is taken.
TEST_F(ConversationWindowsTest, AControllerDoesNotHoldAPatternAskedAgain) {
  const int pattern = s.app.Profile().FirstUserPattern + 2;
  ASSERT_EQ(s.app.Patterns().PutUserPattern(2, MakeInitialPattern()), "");
  ASSERT_NE(s.app.Image().Pattern(pattern), s.standIn.Image.Pattern(pattern));
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
  s.app.State().Edit.CurrentPattern = pattern;
  ShowArpeggiatorWindow(s.app);
  auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  ASSERT_TRUE(arp && arp->isVisible());
  s.Pump();
  s.prompts.Messages.clear();
  arp->mnuGet->trigger();
  ASSERT_EQ(s.HoldAnswers().size(), 1u);
  test::PastDeadlines(s.app);
  ASSERT_EQ(Said().size(), 1u);
  s.app.Talk().SendChannel(rec::Of({0xB0, 0x01, 0x40}));
  const std::size_t requests = s.SentWith(0x34).size();
  arp->mnuGet->trigger();
  EXPECT_EQ(s.SentWith(0x34).size(), requests + 1);
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
  s.Pump();
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Pattern));
  EXPECT_EQ(s.app.Image().Pattern(pattern), s.standIn.Image.Pattern(pattern));
  EXPECT_EQ(Said().size(), 1u);
}

// Sequencer mode, Receive Sequence Data unanswered, then PROGRAM chosen from
// the main window: the wait ends, said once, its window closes, and the data
// that still come are dropped (no song chooser).
TEST_F(ConversationWindowsTest, LeavingSequencerModeEndsTheSequenceDataWaitAloud) {
  Qmain main(s.app, commands);
  main.ToolbarButton("SEQmode")->trigger();
  auto* seq = Window<BANKS_Seq>(WindowId::BANKS_Seq);
  ASSERT_TRUE(seq && seq->isVisible());
  s.Pump();
  s.prompts.Messages.clear();
  main.ToolbarButton("GETdump")->trigger();
  auto* receiving = Window<REC_SM>(WindowId::REC_SM);
  ASSERT_TRUE(receiving && receiving->isVisible());
  const std::vector<Bytes> late = s.HoldAnswers();
  ASSERT_EQ(late.size(), 1u);
  main.ToolbarButton("PRGmode")->trigger();
  EXPECT_EQ(Said(), Words{"The sequencer data were not received: Sequencer mode was left before the Triton KBD sent "
                          "them.\nThe song data the editor holds are as they were."});
  EXPECT_FALSE(receiving->isVisible());
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Sequence));
  s.Give(late);
  test::PastDeadlinesAndLate(s.app);
  EXPECT_EQ(Said().size(), 1u);
  EXPECT_TRUE(s.app.State().Transfers.LastSequencerDump.empty());
  auto* chooser = dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::Song_Sel));
  EXPECT_TRUE(chooser == nullptr || !chooser->isVisible());
  // Other mode changes leave no word of it.
  main.ToolbarButton("CMBmode")->trigger();
  EXPECT_EQ(Said().size(), 1u);
}

// ---- 7. a synchronised send of slow kits ----

// "Sync to Triton" over all the RAM drum kits, the instrument taking 3 s to
// answer each kit: less than each element's own deadline, which counts the
// kit's 4,709 bytes on the wire, so the send goes to its end.
TEST_F(ConversationWindowsTest, ASynchronisedKitSendWaitsForEachKitsTimeOnTheWire) {
  BANKS_Drm* w = DrumKitsWindowOn(2);
  ASSERT_NE(w, nullptr);
  s.Pump();
  s.prompts.Messages.clear();
  ChoosePoppedUp(w->RecMen, "Tr&ansmit All RAM Drum Kits");
  auto* trn = Window<M_TRN>(WindowId::M_TRN);
  ASSERT_TRUE(trn && trn->isVisible());
  trn->SyncBox->setChecked(true);
  const std::size_t before = s.SentWith(sysex::kDrumKitDump).size();
  QTest::mouseClick(trn->StartButton, Qt::LeftButton);
  const int kits = s.app.Profile().UserDrumKitCount();
  for (int k = 0; k < kits; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(s.SentWith(sysex::kDrumKitDump).size(), before + static_cast<std::size_t>(k) + 1);
    ASSERT_EQ(s.replies.size(), 1u);
    test::Elapse(s.app, 3000);
    ASSERT_TRUE(Said().empty()) << Said().front();
    s.DeliverOne();
  }
  EXPECT_EQ(s.SentWith(sysex::kDrumKitDump).size(), before + static_cast<std::size_t>(kits));
  EXPECT_TRUE(Said().empty());
  EXPECT_FALSE(trn->isVisible());
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::BulkSend));
}

// ---- 8. one answer of a kind owed at a time ----

// F005's answer lost, then F006 selected and Copy Program asked: the copy's
// request waits until F005's and F006's have left the record (either could
// take its answer); F006's program is loaded though F005's entry took it.
// The copy then takes its own answer: the copy buffer holds F006, nothing is
// said in a window, and the status line says that whether the editor holds
// F006's program cannot be told.
TEST_F(ConversationWindowsTest, OneLostSelectionAnswerShiftsNoLaterAnswer) {
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  s.Pump();
  const Bytes f005 = s.app.Image().Program(kMossBank, 5), f006 = s.app.Image().Program(kMossBank, 6);
  ASSERT_NE(f005, f006);
  s.prompts.Messages.clear();
  s.standIn.CurrentProgram = f005;
  ClickCell(w->PrGrid(kMossBank), 5, 1);
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // lost on its way
  s.standIn.CurrentProgram = f006;
  ClickCell(w->PrGrid(kMossBank), 6, 1);
  QAction* copy = MenuItem(w->mnuEdit, "&Copy");
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  ASSERT_EQ(Pending().Waiting(), kPendingMossCopy);
  EXPECT_EQ(s.app.Talk().HeldCount(), 1u);
  EXPECT_EQ(s.app.State().Status.StatC, " Program F005: waiting for its answer (1 to send)");
  s.Pump();
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), f006);
  EXPECT_EQ(Pending().Waiting(), kPendingMossCopy);
  EXPECT_EQ(s.app.Talk().HeldCount(), 1u);
  test::PastDeadlines(s.app);
  // F005's entry took the answer loaded: it may be F006's or F005's own.
  EXPECT_EQ(s.app.State().Status.StatC, " Program F006: whether the editor holds it cannot be told");
  EXPECT_TRUE(s.replies.empty());
  test::PastLate(s.app);
  s.Pump();
  EXPECT_EQ(Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(s.app.State().Copies.Moss().Slot(0), f006);
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
  EXPECT_EQ(s.app.State().Status.StatC.find("Waiting"), std::string::npos);
  EXPECT_TRUE(Said().empty()) << Said().front();
}

// A010 selected and its answer never comes: the status line says so; the
// editor still holds the program it had, so Copy (the editor's program) and
// a Write are refused aloud rather than taking it as A010's. Selected again
// and answered, Copy takes A010's program.
TEST_F(ConversationWindowsTest, ASelectionNeverAnsweredIsSaidAndNoActTakesTheEditorsProgramForIt) {
  const Bytes before = InstrumentStandIn::NamedRecord("Before A010", 540, 7);
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  s.Pump();
  Edit(before);
  s.prompts.Messages.clear();
  s.standIn.CurrentProgram = s.standIn.Image.Program(0, 10);
  ClickCell(w->PrGrid(0), 10, 1);
  ASSERT_EQ(s.HoldAnswers().size(), 1u);
  test::PastDeadlines(s.app);
  EXPECT_EQ(s.app.State().Status.StatC, " Program A010 not received when selected");
  test::PastLate(s.app);
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), before);
  const std::string why =
      "the Triton KBD did not send program A010 when it was selected; the editor holds the program it had before";
  QAction* copy = MenuItem(w->mnuEdit, "&Copy");
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  EXPECT_EQ(Said(), Words{"This program was not copied: " + why + "."});
  EXPECT_NE(s.app.State().Copies.Programs().Slot(0), before);
  const Bytes a010 = s.app.Image().Program(0, 10);
  WRITE_Edit* write = WriteWindow(10, true);
  ASSERT_NE(write, nullptr);
  const std::size_t sent = s.link.Sent.size();
  QTest::mouseClick(write->Command2, Qt::LeftButton);
  ASSERT_EQ(Said().size(), 2u);
  EXPECT_EQ(Said()[1], "Not written into A010: " + why + ".");
  EXPECT_EQ(s.link.Sent.size(), sent);
  EXPECT_EQ(s.app.Image().Program(0, 10), a010);
  QTest::mouseClick(write->Command1, Qt::LeftButton);

  ClickCell(w->PrGrid(0), 11, 1);
  ClickCell(w->PrGrid(0), 10, 1);
  s.Pump();
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), s.standIn.Image.Program(0, 10));
  copy->trigger();
  EXPECT_EQ(s.app.State().Copies.Programs().Slot(0), s.standIn.Image.Program(0, 10));
  EXPECT_EQ(Said().size(), 2u);
}

// Copy Program of bank F asked again before the first request's answer:
// the first ends, said once, and the second takes over its request (nothing
// is sent again, nothing waits behind it). That answer dropped, the second
// ends at the request's deadline, said; asked again once its late time is
// over, the copy is sent anew and takes its own answer.
TEST_F(ConversationWindowsTest, ACopyAskedAgainAfterADroppedRequestTakesItsOwnAnswer) {
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  const Bytes f006 = s.app.Image().Program(kMossBank, 6);
  s.standIn.CurrentProgram = f006;
  ClickCell(w->PrGrid(kMossBank), 6, 1);
  s.Pump();
  s.prompts.Messages.clear();
  QAction* copy = MenuItem(w->mnuEdit, "&Copy");
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // dropped
  copy->trigger();
  EXPECT_EQ(Said(), Words{"The current program was not copied: Copy Program was asked before the Triton KBD "
                          "answered.\nThe copy buffer keeps what it held."});
  EXPECT_EQ(Pending().Waiting(), kPendingMossCopy);
  EXPECT_TRUE(s.replies.empty());
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
  test::PastDeadlines(s.app);
  EXPECT_EQ(Pending().Waiting(), kPendingNothing);
  ASSERT_EQ(Said().size(), 2u);
  EXPECT_EQ(Said()[1].rfind("The current program was not copied: the Triton KBD did not answer within ", 0), 0u)
      << Said()[1];
  test::PastLate(s.app);
  copy->trigger();
  s.Pump();
  EXPECT_EQ(Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(s.app.State().Copies.Moss().Slot(0), f006);
  EXPECT_EQ(Said().size(), 2u);
  test::PastDeadlinesAndLate(s.app);
  EXPECT_EQ(Said().size(), 2u);
}

// Copy Program of bank F whose answer is lost, then B000 selected: the
// selection ends the copy, said, and its request waits behind the copy's
// (an ended act's entry takes no answer owed to a later request), so that
// the instrument's B000 is loaded, not dropped as the copy's late answer.
TEST_F(ConversationWindowsTest, ASelectionAfterAnEndedCopyTakesItsOwnProgram) {
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  ClickCell(w->PrGrid(kMossBank), 6, 1);
  s.Pump();
  s.prompts.Messages.clear();
  QAction* copy = MenuItem(w->mnuEdit, "&Copy");
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // lost
  ASSERT_EQ(s.app.Image().PutProgram(1, 0, InstrumentStandIn::NamedRecord("Editor B000", 540, 77)), "");
  s.standIn.CurrentProgram = s.standIn.Image.Program(1, 0);  // what the instrument answers once on B000
  ClickCell(w->PrGrid(1), 0, 1);
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_EQ(Said()[0].rfind("The current program was not copied: ", 0), 0u) << Said()[0];
  EXPECT_TRUE(s.replies.empty());  // B000's request waits behind the copy's
  test::PastDeadlinesAndLate(s.app);
  s.Pump();
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), s.standIn.Image.Program(1, 0));
  EXPECT_EQ(Said().size(), 1u);
}

// The program edit page's slider moved over twenty values before any ACK:
// no act waits on the changes, so each goes at once, in order, the last
// value reaching the instrument; its ACKs leave nothing owed.
TEST_F(ConversationWindowsTest, ASliderDragFlowsOnTheInstrumentsAcks) {
  ASSERT_NE(test::ShownBankWindow(s.app, false), nullptr);
  auto* window = dynamic_cast<BANKS_Prg*>(s.app.Windows().Loaded(WindowId::BANKS_Prg));
  ASSERT_NE(window, nullptr);
  window->SEditClicked();
  ValueSlider* slider = window->Pane()->XPE()->ParSH(41);
  ASSERT_NE(slider, nullptr);
  s.Pump();
  s.prompts.Messages.clear();
  const std::size_t before = s.SentWith(sysex::kParameterChange).size();
  for (int v = 1; v <= 20; ++v) slider->SetValue(v % 8);
  EXPECT_EQ(s.SentWith(sysex::kParameterChange).size(), before + 20);
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
  s.Pump();
  const std::vector<Bytes> changes = s.SentWith(sysex::kParameterChange);
  EXPECT_EQ(changes.size(), before + 20);
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
  EXPECT_TRUE(s.app.Talk().Entries().empty());
  EXPECT_EQ(s.app.State().Status.StatC.find("Waiting"), std::string::npos);
  EXPECT_EQ(changes.back(), sysex::ParameterChange(s.app.Profile(), rec::Get(changes.back(), 6),
                                                   rec::Get(changes.back(), 8), rec::Get(changes.back(), 10), 0,
                                                   20 % 8));
  EXPECT_TRUE(Said().empty());
}

// A Write right after a parameter change whose ACK was lost: the program
// sent to the edit buffer waits for that ACK's entry to leave the record,
// then takes its own ACKs; A006 is written and nothing blames the Write.
TEST_F(ConversationWindowsTest, AWriteAfterALostParameterAckIsNotBlamed) {
  const Bytes edited = InstrumentStandIn::NamedRecord("Written Late", 540, 9);
  Edit(edited);
  s.app.Midi().SendProgramParameter(s.app.Profile().Modes.ProgramEdit, s.app.Profile().Groups.Program.Eq, 0, 3);
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // its ACK lost
  s.prompts.Messages.clear();
  const Bytes item = s.app.Program().BuildCurrentProgram();
  WRITE_Edit* write = WriteWindow(6, true);
  ASSERT_NE(write, nullptr);
  QTest::mouseClick(write->Command2, Qt::LeftButton);
  ASSERT_EQ(Pending().Waiting(), kPendingWrite);
  EXPECT_TRUE(s.replies.empty());
  test::PastDeadlinesAndLate(s.app);
  EXPECT_EQ(Pending().Waiting(), kPendingWrite);
  s.Pump();
  EXPECT_EQ(Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(s.SentWith(sysex::kWriteRequest).size(), 1u);
  EXPECT_EQ(s.app.Image().Program(0, 6), item);
  EXPECT_EQ(s.standIn.Image.Program(0, 6), item);
  EXPECT_TRUE(Said().empty()) << Said().front();
  QTest::mouseClick(write->Command1, Qt::LeftButton);
}

// A bank select and program change wait behind a held mode change: F005's
// answer lost and late, F006's request held behind it; Combination mode
// chosen (its mode change held) and B003 clicked: the instrument gets the
// mode change before B003's bank select and program change, in the order the
// user made them.
TEST_F(ConversationWindowsTest, ChannelMessagesDoNotOvertakeAHeldModeChange) {
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  s.Pump();
  ClickCell(w->PrGrid(kMossBank), 5, 1);
  ASSERT_EQ(s.HoldAnswers().size(), 1u);
  test::PastDeadlines(s.app);
  ClickCell(w->PrGrid(kMossBank), 6, 1);
  ASSERT_EQ(s.app.Talk().HeldCount(), 1u);
  BankWindow* combis = test::ShownBankWindow(s.app, true);
  ASSERT_NE(combis, nullptr);
  const std::size_t mark = s.link.Sent.size();
  ClickCell(combis->PrGrid(1), 3, 1);
  // Nothing of B003's selection went out yet.
  EXPECT_EQ(s.link.Sent.size(), mark);
  test::PastDeadlinesAndLate(s.app);
  s.Pump();
  int modeChange = -1, programChange = -1;
  for (std::size_t i = 0; i < s.link.Sent.size(); ++i) {
    const Bytes& m = s.link.Sent[i];
    if (m.size() > 5 && rec::Get(m, 1) == 0xF0 && rec::Get(m, 5) == sysex::kModeChange) modeChange = static_cast<int>(i);
    if ((rec::Get(m, 1) & 0xF0) == 0xC0) programChange = static_cast<int>(i);
  }
  ASSERT_GE(modeChange, 0);
  ASSERT_GE(programChange, 0);
  EXPECT_LT(modeChange, programChange);
  EXPECT_EQ(rec::Get(s.link.Sent[static_cast<std::size_t>(programChange)], 2), 3);
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
}

// The Drum Kits window's Transmit Current Drum Kit, and its Transmit All
// RAM Drum Kits (synchronised, answered): each act writes the kits' store
// file once, whatever the instrument answers.
TEST_F(ConversationWindowsTest, AKitTransmitWritesTheKitStoreOnce) {
  ASSERT_EQ(s.app.Image().PutDrumKit(2, InstrumentStandIn::NamedRecord("Editor Kit", form::kDrumKit, 94)), "");
  BANKS_Drm* w = DrumKitsWindowOn(2);
  ASSERT_NE(w, nullptr);
  s.Pump();
  for (const InstrumentStandIn::Answer answer : {InstrumentStandIn::Answer::Ack, InstrumentStandIn::Answer::Err}) {
    SCOPED_TRACE(answer == InstrumentStandIn::Answer::Ack ? "answered" : "refused");
    s.standIn.AnswerWith = answer;
    {
      SCOPED_TRACE("Transmit Current Drum Kit");
      const FileWriteCounts before = FileWritesSoFar();
      KitTransfer(w, QString::fromStdString("&Transmit " + GetDrumKitName(s.app.Image(), s.app.Profile(), 2) +
                                            " Drum Kit"));
      s.Pump();
      test::PastDeadlinesAndLate(s.app);
      s.Pump();
      EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
    }
    {
      SCOPED_TRACE("Transmit All RAM Drum Kits");
      const FileWriteCounts before = FileWritesSoFar();
      ChoosePoppedUp(w->RecMen, "Tr&ansmit All RAM Drum Kits");
      auto* trn = Window<M_TRN>(WindowId::M_TRN);
      ASSERT_TRUE(trn && trn->isVisible());
      trn->SyncBox->setChecked(true);
      QTest::mouseClick(trn->StartButton, Qt::LeftButton);
      s.Pump();
      test::PastDeadlinesAndLate(s.app);
      s.Pump();
      if (trn->isVisible()) trn->close();
      EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
    }
    s.prompts.Messages.clear();
  }
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
}

// ---- 9. the MIDI ports ----

// The MIDI set-up's Disable while a kit's answer is owed: the kit's Receive
// ends aloud, saying the ports changed (not that the instrument did not
// answer); the old request keeps its place, ended, so that its kit coming
// late would be dropped; the kit asked again waits for it (here lost) and
// then takes its own kit, and no deadline of the old request says anything.
TEST_F(ConversationWindowsTest, APortChangeEndsWhatWasOwedThroughTheOldPorts) {
  ASSERT_EQ(s.app.Image().PutDrumKit(2, InstrumentStandIn::NamedRecord("Editor Kit", form::kDrumKit, 94)), "");
  BANKS_Drm* w = DrumKitsWindowOn(2);
  ASSERT_NE(w, nullptr);
  s.Pump();
  s.prompts.Messages.clear();
  KitTransfer(w, "&Receive Current Drum Kit");
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // lost with the old ports
  s.app.Transfer().MidiSetup().DisableClicked();
  EXPECT_EQ(Said(), Words{"Drum kit 002 was not received: the MIDI ports changed before the Triton KBD answered.\n"
                          "The editor's drum kit 002 is as it was."});
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::DrumKit));
  ASSERT_EQ(s.app.Talk().Entries().size(), 1u);
  EXPECT_TRUE(s.app.Talk().Entries().front().ActEnded());
  KitTransfer(w, "&Receive Current Drum Kit");
  test::PastDeadlinesAndLate(s.app);
  s.Pump();
  EXPECT_EQ(s.app.Image().DrumKit(2), s.standIn.Image.DrumKit(2));
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::DrumKit));
  test::PastDeadlinesAndLate(s.app);
  EXPECT_EQ(Said().size(), 1u);
}

// Poll Triton and the MIDI TEST (once a poll has named the instrument) with
// no MIDI output open, or off line, say so, send nothing and blame the
// instrument for nothing later.
TEST_F(ConversationWindowsTest, PollTritonAndTheTestWithNothingToReachSaySo) {
  MidiSetupController& setup = s.app.Transfer().MidiSetup();
  setup.Activated();  // polls: the caption names the instrument
  s.Pump();
  ASSERT_EQ(setup.Caption.rfind("KORG TRI", 0), 0u);
  const struct {
    const char* name;
    bool offline;
    bool test;
    const char* said;
  } cases[] = {
      {"Poll, no output open", false, false, "Poll Triton was not sent: no MIDI output is open."},
      {"Poll, off line", true, false, "Poll Triton was not sent: the program is off line (OFF-LINE Editing)."},
      {"TEST, no output open", false, true, "The MIDI TEST was not sent: no MIDI output is open."},
      {"TEST, off line", true, true, "The MIDI TEST was not sent: the program is off line (OFF-LINE Editing)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.prompts.Messages.clear();
    s.app.RunFlags().OfflineMode = c.offline;
    if (!c.offline) s.app.Midi().SetOutput(&s.app.Ports());  // no MIDI system: no port open
    const std::size_t sent = s.link.Sent.size();
    if (c.test)
      setup.TestClicked();
    else
      setup.PollClicked();
    EXPECT_EQ(Said(), Words{c.said});
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Poll));
    EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::MidiTest));
    EXPECT_EQ(setup.TestTag, "");
    test::PastDeadlinesAndLate(s.app);
    test::Elapse(s.app, 10000);
    EXPECT_EQ(Said().size(), 1u);
    EXPECT_EQ(s.link.Sent.size(), sent);
    s.app.Midi().SetOutput(&s.link);
    s.app.RunFlags().OfflineMode = false;
  }
}

}  // namespace
}  // namespace pel
