// Every send into the instrument's memory is an act that waits for its own
// answers: through the windows, on line to the instrument stand-in, each
// road (a library's "Write ▶" into bank rows, an audition with "Auto write",
// the slot popup's Paste and Insert Initial and the Edit menu's Paste and
// Initialize of the current slot, programs and combinations alike, the
// exchange by a drag, the
// global data sent, a pattern initialised or sent from the pattern
// library) answered, refused and left unanswered. Acknowledged, the
// editor's slot takes what was sent; refused or unanswered it keeps what it
// held, and one message says which slot differs.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/category_library.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "banks/working_store.h"
#include "drums_arp_global/item_library.h"
#include "drums_arp_global/pattern_model.h"
#include "files/editor_part_sends.h"
#include "files/part_files.h"
#include "midi/midi_setup.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using Words = std::vector<std::string>;
using Answer = InstrumentStandIn::Answer;

// A refused write names its likely cause once, however many slots were
// refused; the global data are no memory the Memory Protect guards.
const std::string kProtect = "\nThe Triton KBD refuses writes into its memory while its Memory Protect is on: if it "
                             "is, turn it off in Global mode on the Triton KBD, then write again.";

struct Rig : test::StandInWindows {
  Rig() {
    // What the instrument refuses, it does not take.
    s.standIn.RefusalKeeps = true;
    TakeInstrumentsMemory();
    s.app.FileDialogs().SetChooser(&chooser);
    Install(kLibraries | kPhantoms | kBanks);
    RouteKeys();
  }
  static Bytes Program(int seed, int category) {
    Bytes r = test::FormedProgram(540, seed);
    std::string n = "Lib " + std::to_string(seed);
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, 207, category);
    return r;
  }
  template <class W>
  W* Open(WindowId id) {
    s.app.Windows().Show(id);
    return dynamic_cast<W*>(s.app.Windows().Loaded(id));
  }
  static void Click(QTableWidget* t, int row, int column) {
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, column)).center());
  }
  // The program library, its category 4 holding `count` entries, showing
  // bank A with row `row` current and every entry selected.
  CategoryLibraryWindow* LibraryOnBankA(int count, int row) {
    auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
    if (!w) return nullptr;
    std::vector<Bytes> entries;
    for (int i = 0; i < count; ++i) entries.push_back(Program(700 + i, 4));
    s.app.ProgramLibrary().SortItOut(entries);
    w->ShowCategory(4);
    w->Lib_PBnCom_Click();
    QListWidgetItem* bankA = w->BNList()->item(0);
    QTest::mouseClick(w->BNList()->viewport(), Qt::LeftButton, {}, w->BNList()->visualItemRect(bankA).center());
    w->PrGrid()->setCurrentCell(row, 1);
    w->GridX()->setCurrentCell(0, 1);
    w->GridX()->setRangeSelected(QTableWidgetSelectionRange(0, 0, count - 1, 3), true);
    return w;
  }
  // The library's "Write ▶" button clicked.
  static void ClickWrite(CategoryLibraryWindow* w) {
    for (auto* b : w->findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8("Write \u25B6")) QTest::mouseClick(b, Qt::LeftButton);
  }
  // Answers the act's requests as `answer` says; silence runs past every
  // deadline and late time, so that each slot held behind goes out and ends.
  void Answered(Answer answer) {
    s.Pump();
    if (answer != Answer::Silent) return;
    for (int i = 0; i < 8; ++i) {
      test::PastDeadlinesAndLate(s.app);
      s.Pump();
    }
  }

  // A slot dragged from a grid (its drag started as the grid's mouse move
  // starts it) and dropped on a grid's row.
  static void DragAndDrop(BankWindow* w, int fromBank, int fromRow, int toBank, int toRow) {
    ASSERT_TRUE(w->StartSlotDrag(fromBank, fromRow));
    QTableWidget* grid = w->PrGrid(toBank);
    const QPoint at = test::CellCenter(grid, toRow);
    QMimeData mime;
    mime.setData(kBankSlotMimeType, QByteArray::number(fromBank));
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
  }

  ScriptedFileChooser chooser;
};

// What one road sends, what the editor's slot (or slots) hold, and the
// words of its refusal and of its silence (the start, up to the deadline).
struct Road {
  const char* name;
  // Sends; returns what the editor holds once every slot took what was sent.
  std::function<Bytes(Rig&)> send;
  // What the editor's slots hold now.
  std::function<Bytes(Rig&)> holds;
  std::string refused;
  std::string silent;  // the message starts so; the rest is `kept`
  std::string kept;
  // What the instrument's slot holds (empty: not read back).
  std::function<Bytes(Rig&)> instrument = {};
};

std::vector<Road> Roads() {
  const auto bankA = [](int from, int count) {
    return [from, count](Rig& r) {
      Bytes all;
      for (int n = from; n < from + count; ++n) all += r.s.app.Image().Program(0, n);
      return all;
    };
  };
  const auto pattern = [](Rig& r) { return r.s.app.Patterns().UserPattern(3); };
  // Slot A008 or C008, in the editor and in the instrument.
  const auto a008 = [](Rig& r) { return r.s.app.Image().Program(0, 8); };
  const auto c008 = [](Rig& r) { return r.s.app.Image().Combi(2, 8); };
  const auto instrumentA008 = [](Rig& r) { return r.s.standIn.Image.Program(0, 8); };
  const auto instrumentC008 = [](Rig& r) { return r.s.standIn.Image.Combi(2, 8); };
  const std::string& protect = kProtect;
  const std::string a008Refused = "Not written into A008: the Triton KBD refused program A008.\nThe editor's A008 keeps "
                                  "what it held." + protect,
                    c008Refused = "Not written into C008: the Triton KBD refused combination C008.\nThe editor's C008 "
                                  "keeps what it held." + protect,
                    a008Silent = "A008 may have been written: the Triton KBD did not answer within ",
                    c008Silent = "C008 may have been written: the Triton KBD did not answer within ",
                    a008Kept = "\nThe editor's A008 keeps what it held.", c008Kept = "\nThe editor's C008 keeps what it held.";
  return {
      {"combination slot popup Insert INITIAL",
       [](Rig& r) {
         BankWindow* w = test::ShownBankWindow(r.s.app, true);
         EXPECT_TRUE(test::SlotPopupItem(w, 2, 8, &BankWindow::mnuIniP));
         return MakeInitialCombi(r.s.app.Profile().ModelCode);
       },
       c008, c008Refused, c008Silent, c008Kept, instrumentC008},
      {"combination slot popup Paste",
       [](Rig& r) {
         BankWindow* w = test::ShownBankWindow(r.s.app, true);
         EXPECT_TRUE(test::SlotPopupItem(w, 2, 2, &BankWindow::mnuCopyP));
         EXPECT_TRUE(test::SlotPopupItem(w, 2, 8, &BankWindow::mnuPasteP));
         return r.s.app.Image().Combi(2, 2);
       },
       c008, c008Refused, c008Silent, c008Kept, instrumentC008},
      {"Edit > Paste (Ctrl+V) on the current program slot",
       [](Rig& r) {
         BankWindow* w = test::ShownBankWindow(r.s.app, false);
         EXPECT_TRUE(test::SlotPopupItem(w, 0, 2, &BankWindow::mnuCopyP));
         test::CtrlKeyOnRow(w->PrGrid(0), 8, Qt::Key_V);
         return r.s.app.Image().Program(0, 2);
       },
       a008, a008Refused, a008Silent, a008Kept, instrumentA008},
      {"Edit > Paste (Ctrl+V) on the current combination slot",
       [](Rig& r) {
         BankWindow* w = test::ShownBankWindow(r.s.app, true);
         EXPECT_TRUE(test::SlotPopupItem(w, 2, 2, &BankWindow::mnuCopyP));
         test::CtrlKeyOnRow(w->PrGrid(2), 8, Qt::Key_V);
         return r.s.app.Image().Combi(2, 2);
       },
       c008, c008Refused, c008Silent, c008Kept, instrumentC008},
      {"Edit > Initialize (Ctrl+I) of the current program slot",
       [](Rig& r) {
         BankWindow* w = test::ShownBankWindow(r.s.app, false);
         test::CtrlKeyOnRow(w->PrGrid(0), 8, Qt::Key_I);
         return MakeInitialProgram(r.s.app.Profile().ModelCode, 0);
       },
       a008, a008Refused, a008Silent, a008Kept, instrumentA008},
      {"Edit > Initialize (Ctrl+I) of the current combination slot",
       [](Rig& r) {
         BankWindow* w = test::ShownBankWindow(r.s.app, true);
         test::CtrlKeyOnRow(w->PrGrid(2), 8, Qt::Key_I);
         return MakeInitialCombi(r.s.app.Profile().ModelCode);
       },
       c008, c008Refused, c008Silent, c008Kept, instrumentC008},
      {"program library Write of one entry",
       [](Rig& r) {
         CategoryLibraryWindow* w = r.LibraryOnBankA(1, 10);
         Rig::ClickWrite(w);
         return Rig::Program(700, 4);
       },
       bankA(10, 1),
       "Not written into A010: the Triton KBD refused program A010.\nThe editor's A010 keeps what it held." + protect,
       "A010 may have been written: the Triton KBD did not answer within ", "\nThe editor's A010 keeps what it held."},
      {"program library Write of three entries",
       [](Rig& r) {
         CategoryLibraryWindow* w = r.LibraryOnBankA(3, 10);
         Rig::ClickWrite(w);
         return Rig::Program(700, 4) + Rig::Program(701, 4) + Rig::Program(702, 4);
       },
       bankA(10, 3),
       "Of the 3 programs written into A010-A012, the Triton KBD refused program A010-A012.\nThe editor keeps "
       "what those 3 slots held." + protect,
       "A010 may have been written: the Triton KBD did not answer within ",
       "s.\nA011 and A012 were not sent: no slot goes out after one left unanswered.\nThe editor keeps what those "
       "3 slots held."},
      {"audition with Auto write",
       [](Rig& r) {
         auto* w = r.Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
         r.s.app.ProgramLibrary().SortItOut({Rig::Program(800, 0)});
         w->ShowCategory(0);
         r.s.app.State().Edit.CurrentProgramBank = 0;
         r.s.app.State().Edit.CurrentProgramNumber = 9;
         w->ShowWindow();
         w->AutoWrite()->setChecked(true);
         Rig::Click(w->GridX(), 0, 3);
         return Rig::Program(800, 0);
       },
       bankA(9, 1),
       "Not written into A009: the Triton KBD refused program A009.\nThe editor's A009 keeps what it held." + protect,
       "A009 may have been written: the Triton KBD did not answer within ", "\nThe editor's A009 keeps what it held."},
      {"slot popup Paste",
       [](Rig& r) {
         BankWindow* w = test::ShownBankWindow(r.s.app, false);
         EXPECT_TRUE(test::SlotPopupItem(w, 0, 2, &BankWindow::mnuCopyP));
         EXPECT_TRUE(test::SlotPopupItem(w, 0, 8, &BankWindow::mnuPasteP));
         return r.s.app.Image().Program(0, 2);
       },
       bankA(8, 1), a008Refused,
       "A008 may have been written: the Triton KBD did not answer within ", "\nThe editor's A008 keeps what it held."},
      {"slot popup Insert Initial",
       [](Rig& r) {
         BankWindow* w = test::ShownBankWindow(r.s.app, false);
         EXPECT_TRUE(test::SlotPopupItem(w, 0, 8, &BankWindow::mnuIniP));
         return MakeInitialProgram(r.s.app.Profile().ModelCode, 0);
       },
       bankA(8, 1), a008Refused,
       "A008 may have been written: the Triton KBD did not answer within ", "\nThe editor's A008 keeps what it held."},
      {"Send Global to Triton",
       [](Rig& r) {
         Bytes global = r.s.app.Image().GlobalData();
         global[20] = static_cast<char>(global[20] ^ 0x01);
         SendGlobalToEditor(r.s.app, global, true, "The global data of x.pcg");
         return global;
       },
       [](Rig& r) { return r.s.app.Image().GlobalData(); },
       "The Triton KBD refused the global data sent to it.\nThe editor keeps the global data it held.",
       "The global data may not have reached the Triton KBD: the Triton KBD did not answer within ",
       "\nThe editor keeps the global data it held."},
      {"pattern initialised",
       [](Rig& r) {
         r.s.app.State().Edit.CurrentPattern = r.s.app.Profile().FirstUserPattern + 3;
         r.s.app.Patterns().InitializePattern("a");
         return MakeInitialPattern();
       },
       pattern,
       "Not written into user pattern 003: the Triton KBD refused user pattern 003.\nThe editor's user pattern 003 "
       "keeps what it held." + protect,
       "User pattern 003 may have been written: the Triton KBD did not answer within ",
       "\nThe editor's user pattern 003 keeps what it held."},
      {"pattern sent from the pattern library",
       [](Rig& r) {
         r.s.app.State().Edit.CurrentPattern = r.s.app.Profile().FirstUserPattern + 3;
         const Bytes item = InstrumentStandIn::NamedRecord("Library One", 320, 7);
         r.s.app.Libraries().Patterns.SendLibraryPattern(item);
         return item;
       },
       pattern,
       "Not written into user pattern 003: the Triton KBD refused user pattern 003.\nThe editor's user pattern 003 "
       "keeps what it held." + protect,
       "User pattern 003 may have been written: the Triton KBD did not answer within ",
       "\nThe editor's user pattern 003 keeps what it held."},
  };
}

TEST(SendsAsActs, EachRoadTakesOnlyWhatTheInstrumentAcknowledgedAndSaysWhatItKept) {
  for (const Road& road : Roads()) {
    for (const Answer answer : {Answer::Ack, Answer::Err, Answer::Silent}) {
      SCOPED_TRACE(std::string(road.name) + (answer == Answer::Ack   ? ", answered"
                                             : answer == Answer::Err ? ", refused"
                                                                     : ", silent"));
      Rig r;
      const Bytes before = road.holds(r);
      const Bytes instrumentBefore = road.instrument ? road.instrument(r) : Bytes();
      r.s.prompts.Messages.clear();
      r.s.standIn.AnswerWith = answer;
      const Bytes sent = road.send(r);
      ASSERT_NE(sent, before);
      r.Answered(answer);
      const Words& said = r.s.prompts.Messages;
      if (answer == Answer::Ack) {
        EXPECT_EQ(road.holds(r), sent);
        if (road.instrument) {
          EXPECT_EQ(road.instrument(r), sent);
        }
        EXPECT_EQ(said, Words{});
        continue;
      }
      // The editor keeps what it held, as the instrument does.
      EXPECT_EQ(road.holds(r), before);
      if (road.instrument && answer == Answer::Err) {
        EXPECT_EQ(road.instrument(r), instrumentBefore);
      }
      ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said.back());
      if (answer == Answer::Err) {
        EXPECT_EQ(said[0], road.refused);
      } else {
        EXPECT_EQ(said[0].rfind(road.silent, 0), 0u) << said[0];
        EXPECT_EQ(said[0].substr(said[0].size() - std::min(said[0].size(), road.kept.size())), road.kept) << said[0];
      }
      EXPECT_EQ(r.s.app.Sends().WaitingCount(), 0u);
    }
  }
}

// A user pattern written (initialised, or sent from the pattern library)
// is stored in its store file once, when the instrument acknowledged it, and
// holds what was sent; refused or unanswered, the file is not written (it
// keeps what the editor holds).
TEST(SendsAsActs, AUserPatternWrittenIsStoredOnceOnItsAckAndNotWhenNotTaken) {
  for (const Road& road : Roads()) {
    if (std::string(road.name).rfind("pattern ", 0) != 0) continue;
    for (const Answer answer : {Answer::Ack, Answer::Err, Answer::Silent}) {
      SCOPED_TRACE(std::string(road.name) + (answer == Answer::Ack   ? ", answered"
                                             : answer == Answer::Err ? ", refused"
                                                                     : ", silent"));
      Rig r;
      r.s.standIn.AnswerWith = answer;
      const FileWriteCounts before = FileWritesSoFar();
      road.send(r);
      EXPECT_EQ(FileWritesSoFar().Files, before.Files) << "nothing is stored as it is sent";
      r.Answered(answer);
      EXPECT_EQ(FileWritesSoFar().Files - before.Files, answer == Answer::Ack ? 1u : 0u);
      if (answer != Answer::Ack) continue;
      Bytes store;
      ASSERT_TRUE(ReadWholeFile(PatternStorePath(r.s.app.WorkingFolder(), r.s.app.Profile()), store));
      EXPECT_EQ(rec::Mid(store, 1 + 3 * 320, 320), r.s.app.Patterns().UserPattern(3));
    }
  }
}

// "Send Global to Triton" held behind an earlier answer when the MIDI ports
// change is not sent at all, and is said so; the editor keeps its global
// data.
TEST(SendsAsActs, TheGlobalDataHeldWhenThePortsChangeAreSaidAsNotSent) {
  Rig r;
  const Bytes before = r.s.app.Image().GlobalData();
  r.s.app.Midi().SendProgramParameter(r.s.app.Profile().Modes.ProgramEdit, 0, 1, 5, true);
  ASSERT_EQ(r.s.HoldAnswers().size(), 1u);  // the change's ACK is owed
  r.s.prompts.Messages.clear();
  Bytes global = before;
  global[20] = static_cast<char>(global[20] ^ 0x01);
  SendGlobalToEditor(r.s.app, global, true, "The global data of x.pcg");
  EXPECT_EQ(r.s.SentWith(sysex::kGlobalDump).size(), 0u) << "held behind the change's answer";
  r.s.app.Transfer().MidiSetup().DisableClicked();
  r.Answered(Answer::Silent);
  EXPECT_EQ(r.s.SentWith(sysex::kGlobalDump).size(), 0u);
  EXPECT_EQ(r.s.prompts.Messages,
            Words{"The global data were not sent to the Triton KBD: the MIDI ports changed before the Triton KBD "
                  "answered.\nThe editor keeps the global data it held."});
  EXPECT_EQ(r.s.app.Image().GlobalData(), before);
}

// Three entries written into A010-A012, the instrument refusing only A011:
// A010 and A012 take their entries, A011 keeps its own, and one message
// names A011 alone (the write knows its own order).
TEST(SendsAsActs, ALibraryWriteNamesExactlyTheSlotRefused) {
  Rig r;
  const Bytes a011 = r.s.app.Image().Program(0, 11);
  CategoryLibraryWindow* w = r.LibraryOnBankA(3, 10);
  ASSERT_NE(w, nullptr);
  r.s.prompts.Messages.clear();
  Rig::ClickWrite(w);
  // A010 went; A011 and A012 wait for its answer.
  ASSERT_EQ(r.s.SentWith(sysex::kProgramBankDump).size(), 1u);
  r.s.standIn.AnswerWith = Answer::Err;
  r.s.DeliverOne();  // A010's ACK: A011 goes and is refused
  r.s.standIn.AnswerWith = Answer::Ack;
  r.s.Pump();
  EXPECT_EQ(r.s.app.Image().Program(0, 10), Rig::Program(700, 4));
  EXPECT_EQ(r.s.app.Image().Program(0, 11), a011);
  EXPECT_EQ(r.s.app.Image().Program(0, 12), Rig::Program(702, 4));
  EXPECT_EQ(r.s.prompts.Messages,
            Words{"Of the 3 programs written into A010-A012, the Triton KBD refused program A011.\nThe editor keeps "
                  "what that slot held; A010 and A012 were written." +
                  kProtect});
  // The rows show what the editor's slots hold.
  EXPECT_EQ(w->PrGrid()->item(11, 1)->text().toStdString(), a011.substr(0, 16));
  EXPECT_EQ(w->PrGrid()->item(12, 1)->text().toStdString(), Rig::Program(702, 4).substr(0, 16));
}

// "Write ▶" of 5, 16 and 118 entries to an instrument that does not answer,
// a click on bank B's B003 in the bank window 1 s in: the write ends at its
// first slot's deadline (the others are never sent), said once with the
// slots as ranges; the click's bank select and program change go out then;
// the editor's slots keep what they held, and its rows show it.
TEST(SendsAsActs, AManySlotWriteToASilentInstrumentEndsAtItsFirstDeadline) {
  for (const int rows : {5, 16, 118}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    Rig r;
    const Bytes a010 = r.s.app.Image().Program(0, 10), a127 = r.s.app.Image().Program(0, 127);
    BankWindow* bank = test::ShownBankWindow(r.s.app, false);
    ASSERT_NE(bank, nullptr);
    CategoryLibraryWindow* w = r.LibraryOnBankA(rows, 10);
    ASSERT_NE(w, nullptr);
    r.s.Pump();
    r.s.prompts.Messages.clear();
    r.s.standIn.AnswerWith = Answer::Silent;
    const std::int64_t start = r.s.app.Time().NowMs();
    Rig::ClickWrite(w);
    const std::string last = ImageSlotName(r.s.app.Profile(), true, 0, 10 + rows - 1);
    EXPECT_EQ(w->Stat()->text().toStdString(), " Writing into A010-" + last + ": Esc stops the write");
    test::Elapse(r.s.app, 1000);
    const std::size_t mark = r.s.link.Sent.size();
    test::ClickCell(bank->PrGrid(1), 3, 1);
    const auto programChanges = [&] {
      std::vector<Bytes> out;
      for (std::size_t i = mark; i < r.s.link.Sent.size(); ++i)
        if ((rec::Get(r.s.link.Sent[i], 1) & 0xF0) == 0xC0) out.push_back(r.s.link.Sent[i]);
      return out;
    };
    EXPECT_TRUE(programChanges().empty());  // behind the slots held
    test::PastDeadlines(r.s.app);
    r.s.Pump();
    EXPECT_EQ(r.s.app.Sends().WaitingCount(), 0u);
    EXPECT_LE(r.s.app.Time().NowMs() - start, 3000);
    const std::vector<Bytes> changes = programChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(rec::Get(changes.front(), 2), 3);
    const std::string said = "A010 may have been written: the Triton KBD did not answer within 2 s.\nA011" +
                             (rows == 2 ? std::string() : "-" + last) +
                             " were not sent: no slot goes out after one left unanswered.\nThe editor keeps what "
                             "those " +
                             std::to_string(rows) + " slots held.";
    EXPECT_EQ(r.s.prompts.Messages, Words{said});
    EXPECT_TRUE(w->Stat()->text().isEmpty()) << w->Stat()->text().toStdString();
    test::PastDeadlinesAndLate(r.s.app);
    r.s.Pump();
    EXPECT_EQ(r.s.SentWith(sysex::kProgramBankDump).size(), 1u);
    EXPECT_EQ(r.s.prompts.Messages.size(), 1u);
    EXPECT_EQ(r.s.app.Image().Program(0, 10), a010);
    EXPECT_EQ(r.s.app.Image().Program(0, 127), a127);
    EXPECT_EQ(w->PrGrid()->item(10, 1)->text().toStdString(), a010.substr(0, 16));
  }
}

// Esc in the library while its write of 16 entries waits for the
// instrument: the write stops (the window stays), A010 written, A011 sent
// and unanswered, the rest never sent, said once; A011's ACK that still
// comes takes nothing, and the next Esc hides the window as before.
TEST(SendsAsActs, EscInTheLibraryStopsItsWrite) {
  Rig r;
  const Bytes a011 = r.s.app.Image().Program(0, 11);
  CategoryLibraryWindow* w = r.LibraryOnBankA(16, 10);
  ASSERT_NE(w, nullptr);
  r.s.Pump();
  r.s.prompts.Messages.clear();
  Rig::ClickWrite(w);
  r.s.DeliverOne();  // A010's ACK: A011 goes
  ASSERT_EQ(r.s.SentWith(sysex::kProgramBankDump).size(), 2u);
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(r.s.prompts.Messages,
            Words{"A011 may have been written: the write was stopped before the Triton KBD answered.\nA012-A025 were "
                  "not sent: the write was stopped.\nThe editor keeps what those 15 slots held; A010 was written."});
  EXPECT_TRUE(w->Stat()->text().isEmpty()) << w->Stat()->text().toStdString();
  r.s.Pump();
  test::PastDeadlinesAndLate(r.s.app);
  r.s.Pump();
  EXPECT_EQ(r.s.SentWith(sysex::kProgramBankDump).size(), 2u);
  EXPECT_EQ(r.s.app.Image().Program(0, 10), Rig::Program(700, 4));
  EXPECT_EQ(r.s.app.Image().Program(0, 11), a011);
  EXPECT_EQ(r.s.prompts.Messages.size(), 1u);
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

// The library's write of 16 entries, A010 acknowledged and the instrument
// silent after it, while the user presses Esc, closes the library window,
// it is unloaded, or the user changes mode: the write ends once (Esc at
// once, the others at A011's deadline), said once; no slot after A011 goes
// out, the editor's A010 takes its record and every other row keeps what
// it held; the window, when it is still there, says nothing of the write.
TEST(SendsAsActs, ALibraryWriteInterruptedEndsOnceKeepingWhatWasNotAcknowledged) {
  enum class Event { Esc, Closed, Unloaded, ModeChanged };
  const struct {
    const char* name;
    Event event;
  } events[] = {{"Esc", Event::Esc},
                {"the window closed", Event::Closed},
                {"the window unloaded", Event::Unloaded},
                {"the mode changed", Event::ModeChanged}};
  for (const auto& e : events) {
    SCOPED_TRACE(e.name);
    Rig r;
    TritonImage before{r.s.app.Image()};
    CategoryLibraryWindow* w = r.LibraryOnBankA(16, 10);
    ASSERT_NE(w, nullptr);
    r.s.Pump();
    r.s.prompts.Messages.clear();
    Rig::ClickWrite(w);
    r.s.standIn.AnswerWith = Answer::Silent;
    r.s.DeliverOne();  // A010's ACK: A011 goes, never answered
    ASSERT_EQ(r.s.SentWith(sysex::kProgramBankDump).size(), 2u);
    const QPointer<CategoryLibraryWindow> window(w);
    switch (e.event) {
      case Event::Esc: QTest::keyClick(w, Qt::Key_Escape); break;
      case Event::Closed: w->close(); break;
      case Event::Unloaded: r.s.app.Windows().Unload(WindowId::Lib_PRG); break;
      case Event::ModeChanged: r.s.app.Modes().SelectMode(1); break;
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(r.s.prompts.Messages.size(), e.event == Event::Esc ? 1u : 0u);
    for (int i = 0; i < 4; ++i) {
      test::PastDeadlinesAndLate(r.s.app);
      r.s.Pump();
    }
    EXPECT_EQ(r.s.app.Sends().WaitingCount(), 0u);
    EXPECT_EQ(r.s.SentWith(sysex::kProgramBankDump).size(), 2u);
    ASSERT_EQ(r.s.prompts.Messages.size(), 1u);
    EXPECT_NE(r.s.prompts.Messages[0].find("A011 may have been written: "), std::string::npos)
        << r.s.prompts.Messages[0];
    EXPECT_NE(r.s.prompts.Messages[0].find("A012-A025 were not sent"), std::string::npos) << r.s.prompts.Messages[0];
    EXPECT_EQ(r.s.app.Image().Program(0, 10), Rig::Program(700, 4));
    for (int n = 0; n < 128; ++n) {
      if (n != 10) {
        EXPECT_EQ(r.s.app.Image().Program(0, n), before.Program(0, n)) << n;
      }
    }
    if (window) {
      EXPECT_TRUE(window->Stat()->text().isEmpty()) << window->Stat()->text().toStdString();
      EXPECT_EQ(window->PrGrid()->item(11, 1)->text().toStdString(), before.Program(0, 11).substr(0, 16));
    }
  }
}

// The exchange's second half refused: the editor keeps the two exchanged
// and the words say which slot of the instrument differs and how to send it
// again; one message.
TEST(SendsAsActs, AnExchangeWhoseSecondHalfIsRefusedSaysWhichSlotDiffers) {
  Rig r;
  BankWindow* w = test::ShownBankWindow(r.s.app, false);
  ASSERT_NE(w, nullptr);
  w->mnuDRAGP->setChecked(true);
  const Bytes first = r.s.app.Image().Program(0, 10), second = r.s.app.Image().Program(0, 11);
  r.s.prompts.Messages.clear();
  ASSERT_TRUE(w->StartSlotDrag(0, 10));
  w->DropOnSlot(0, 11);
  r.s.standIn.AnswerWith = Answer::Err;
  r.s.DeliverOne();  // A010's ACK: A011 goes and is refused
  r.s.Pump();
  EXPECT_EQ(r.s.app.Image().Program(0, 10), second);
  EXPECT_EQ(r.s.app.Image().Program(0, 11), first);
  const std::string name = TrimmedRight(second.substr(0, 16));
  EXPECT_EQ(r.s.prompts.Messages,
            Words{"The Triton KBD refused program A011, the second half of the exchange of A010 and A011.\nThe Triton "
                  "KBD holds " +
                  name +
                  " in both A010 and A011; the editor keeps the two exchanged, so its A011 differs from the Triton "
                  "KBD's.\nTo send the editor's A011 again: Copy it and Paste it onto A011 (the slot's popup), or "
                  "Transmit the bank." +
                  kProtect});
  EXPECT_EQ(r.s.standIn.Image.Program(0, 10), second);
  EXPECT_EQ(r.s.standIn.Image.Program(0, 11), second);
  // Sent again as the words say, the instrument holds what the editor does.
  r.s.standIn.AnswerWith = Answer::Ack;
  r.s.prompts.Messages.clear();
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 11, &BankWindow::mnuCopyP));
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 11, &BankWindow::mnuPasteP));
  r.s.Pump();
  EXPECT_EQ(r.s.standIn.Image.Program(0, 11), first);
  EXPECT_EQ(r.s.prompts.Messages, Words{});
}

// The exchange of A010 and A011 (C010 and C011 alike) by a drag, ended before
// its second half: the first half refused, or unanswered. The editor keeps
// the two exchanged and both grid rows show what it holds; the words say
// what the instrument holds where that is known, and where it cannot be
// told (no answer) say both.
TEST(SendsAsActs, AnExchangeEndedInItsFirstHalfShowsWhatTheEditorHoldsInBothRows) {
  for (const bool combis : {false, true}) {
    for (const Answer answer : {Answer::Err, Answer::Silent}) {
      SCOPED_TRACE(std::string(combis ? "combinations" : "programs") + (answer == Answer::Err ? ", refused" : ", silent"));
      Rig r;
      BankWindow* w = test::ShownBankWindow(r.s.app, combis);
      ASSERT_NE(w, nullptr);
      if (w->mnuDRAGP) w->mnuDRAGP->setChecked(true);
      const int bank = combis ? 2 : 0;
      const auto editor = [&](int n) { return combis ? r.s.app.Image().Combi(bank, n) : r.s.app.Image().Program(bank, n); };
      const auto instrument = [&](int n) {
        return combis ? r.s.standIn.Image.Combi(bank, n) : r.s.standIn.Image.Program(bank, n);
      };
      const auto row = [&](int n) { return w->PrGrid(bank)->item(n, 1)->text().toStdString(); };
      const Bytes first = editor(10), second = editor(11);
      r.s.prompts.Messages.clear();
      r.s.standIn.AnswerWith = answer;
      Rig::DragAndDrop(w, bank, 10, bank, 11);
      r.Answered(answer);
      EXPECT_EQ(editor(10), second);
      EXPECT_EQ(editor(11), first);
      EXPECT_EQ(row(10), second.substr(0, 16));
      EXPECT_EQ(row(11), first.substr(0, 16));
      const std::string kind = combis ? "combination " : "program ", s10 = combis ? "C010" : "A010",
                        s11 = combis ? "C011" : "A011";
      const std::string again = "To send them again: Copy and Paste each onto itself (the slot's popup), or Transmit "
                                "the bank.";
      if (answer == Answer::Err) {
        EXPECT_EQ(r.s.prompts.Messages,
                  Words{"The Triton KBD refused the exchange: " + kind + s10 + " was not taken, and " + kind + s11 +
                        " was not sent to it.\nThe editor keeps the two exchanged, so its " + s10 + " and " + s11 +
                        " differ from the Triton KBD's. " + again + kProtect});
        EXPECT_EQ(instrument(10), first);
        EXPECT_EQ(instrument(11), second);
      } else {
        ASSERT_EQ(r.s.prompts.Messages.size(), 1u);
        const std::string& said = r.s.prompts.Messages[0];
        const std::string lead = std::string(combis ? "Combination " : "Program ") + s11 +
                                 " was not sent to the Triton KBD: the Triton KBD did not answer within ";
        EXPECT_EQ(said.rfind(lead, 0), 0u) << said;
        const std::string tail = ".\nWhether the Triton KBD took " + s10 + ", which went to it first, cannot be told: "
                                 "it holds " + TrimmedRight(second.substr(0, 16)) + " in both " + s10 + " and " + s11 +
                                 ", or both as they were. The editor holds the two exchanged.\n" + again;
        EXPECT_NE(said.find(tail), std::string::npos) << said;
      }
    }
  }
}

}  // namespace
}  // namespace pel
