// Only the instrument answers an act that waits for it, through the windows:
// the bank window's Edit > Copy Program of bank F's current program, ended
// by a road of the user's that sends or asks for a current program before
// the instrument answered (a bank F selection, an audition from the MOSS
// library, File > Load Single), and the Write window's write with "Use WRITE
// command", which waits for the instrument's ACKs; neither is ended by
// another act's ACK (an audition auto-written into the current slot).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "banks/category_library.h"
#include "banks/copy_buffers.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "files/part_files.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "moss/moss_library.h"
#include "program/program_editor.h"
#include "moss/ui/lib_moss.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/ui/standin_windows.h"

namespace pel {

using test::MenuItem;
namespace {

using test::ClickCell;
using test::InstrumentStandIn;

// A Triton with its EXB-MOSS board on line; what the instrument answers
// waits until Pump, as the MIDI input would hand it on.
class PendingActWindowsTest : public ::testing::Test, protected test::StandInWindows {
 protected:
  PendingActWindowsTest() {
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    s.app.FileDialogs().SetChooser(&chooser);
    Install(kTransfer | kBanks | kMossLibrary);
  }

  PendingAct& Pending() { return s.app.Transfer().Pending(); }
  // The tool bar's WRITE, its window on `bank`'s slot `slot` with "Use WRITE
  // command" checked (null: it did not open, or has no such bank).
  WRITE_Edit* WriteWindowOn(const QString& bank, int slot) {
    if (!commands.ToolbarButton("Write")) return nullptr;
    auto* write = dynamic_cast<WRITE_Edit*>(s.app.Windows().Loaded(WindowId::WRITE_Edit));
    if (!write || !write->isVisible()) return nullptr;
    QLabel* label = nullptr;
    for (QLabel* l : write->SSbnk)
      if (l->isVisible() && l->text() == bank) label = l;
    if (!label) return nullptr;
    QTest::mouseClick(label, Qt::LeftButton);
    write->Combo1->setCurrentIndex(slot);
    if (!write->WriteType->isChecked()) QTest::mouseClick(write->WriteType, Qt::LeftButton);
    return write->WriteType->isChecked() ? write : nullptr;
  }
  static void Popup(BankWindow* w, int bank, int row, QAction* BankWindow::*item) {
    EXPECT_TRUE(test::SlotPopupItem(w, bank, row, item)) << (w->*item)->text().toStdString();
  }
  // The caption of the slot popup's Paste over F010, the popup closed again.
  static std::string PasteCaption(BankWindow* w) {
    test::SlotPopupItem(w, kMossBank, 10, &BankWindow::mnuPasteP, false);
    return w->mnuPasteP->text().toStdString();
  }
  // A MOSS program of category 0 named `name`.
  Bytes Moss(const std::string& name, int fill) {
    Bytes r = test::WithFormedEffectTypes(InstrumentStandIn::NamedRecord(name, form::kMossProgram, fill));
    rec::Set(r, 205, 3);
    rec::Set(r, s.app.Profile().Program.CategoryOffset, 0);
    return r;
  }

  ScriptedFileChooser chooser;
};

// F000 copied from the slot popup; F001 current, the instrument holding it;
// Edit > Copy Program asks the instrument for it. Before the instrument
// answers, a road of the user's sends or asks for another current program:
// the copy ends there, said once, naming the road; the instrument's answers
// then complete nothing, and the slot popup over F010 offers the Paste of
// F000, which it writes into F010.
TEST_F(PendingActWindowsTest, ARoadBeforeTheAnswerEndsTheCopyAloudAndThePasteKeepsTheEarlierCopy) {
  const Bytes auditioned = Moss("Auditioned", 41);
  const Bytes single = Moss("Single File", 43);
  const std::filesystem::path file = s.dir.path() / "single.t_p";
  ASSERT_TRUE(WriteWholeFile(file, single));
  const struct {
    const char* name;
    std::function<void(BankWindow*)> road;
    std::string cause;
  } roads[] = {
      {"F005 selected", [](BankWindow* w) { ClickCell(w->PrGrid(kMossBank), 5, 1); }, "F005 was selected"},
      {"an audition from the MOSS library",
       [&](BankWindow*) {
         s.app.MossLib().PasteAdd(auditioned);
         s.app.Windows().Show(WindowId::Lib_MOSS);
         auto* lib = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
         ASSERT_NE(lib, nullptr);
         lib->AutoWrite->setChecked(false);
         int row = -1;
         for (int i = 0; i < lib->GridX->rowCount(); ++i)
           if (lib->GridX->item(i, 1) && lib->GridX->item(i, 1)->text().startsWith("Auditioned")) row = i;
         ASSERT_GE(row, 0);
         ClickCell(lib->GridX, row, 3);
         lib->hide();
       },
       "the program \"Auditioned\" was auditioned"},
      {"File > Load Single",
       [&](BankWindow* w) {
         QAction* load = MenuItem(w->mnuFile, "Load Single");
         ASSERT_NE(load, nullptr);
         chooser.Answers = {file.string()};
         load->trigger();
         chooser.Answers.clear();
       },
       "a program file was loaded"},
  };
  for (const auto& r : roads) {
    SCOPED_TRACE(r.name);
    BankWindow* w = test::ShownBankWindow(s.app, false);
    ASSERT_NE(w, nullptr);
    const Bytes f000 = s.app.Image().Program(kMossBank, 0), f001 = s.app.Image().Program(kMossBank, 1);
    s.standIn.CurrentProgram = f001;
    ClickCell(w->PrGrid(kMossBank), 1, 1);
    s.Pump();
    ASSERT_EQ(s.app.State().Edit.CurrentProgramBank, kMossBank);
    ASSERT_EQ(s.app.State().Edit.CurrentProgramNumber, 1);
    Popup(w, kMossBank, 0, &BankWindow::mnuCopyP);
    ASSERT_EQ(s.app.State().Copies.Moss().Slot(0), f000);
    const std::string pasteF000 = PasteCaption(w);
    s.prompts.Messages.clear();

    QAction* copy = MenuItem(w->mnuEdit, "&Copy");
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    ASSERT_EQ(Pending().Waiting(), kPendingMossCopy);
    r.road(w);
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{"The current program was not copied: " + r.cause +
                                       " before the Triton KBD answered.\nThe copy buffer keeps what it held."});
    EXPECT_EQ(Pending().Waiting(), kPendingNothing);

    // The instrument's answer to the copy's request (F001), and to the road's.
    s.Pump();
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.app.State().Copies.Moss().Slot(0), f000);
    EXPECT_EQ(PasteCaption(w), pasteF000);
    Popup(w, kMossBank, 10, &BankWindow::mnuPasteP);
    s.Pump();
    EXPECT_EQ(s.app.Image().Program(kMossBank, 10), f000);
    EXPECT_EQ(s.standIn.Image.Program(kMossBank, 10), f000);
    EXPECT_EQ(Pending().ArmedCount(), Pending().SaidCount());
  }
}

// F001 current and auditioned from the MOSS library with "Auto write"
// checked: F001 takes the program on the instrument's ACK and then sends it
// as the current program. An act asked before that ACK is not ended by it:
// Edit > Copy Program copies the instrument's answer to its own request, and
// the tool bar's WRITE into F005 with "Use WRITE command" writes F005 (the
// auditioned program reaching the edit buffer only after the write
// request). Nothing is said; both memories end as written, and the
// instrument's current program is the auditioned one.
TEST_F(PendingActWindowsTest, AnAutoWriteAcknowledgedEndsNoActWaiting) {
  const Bytes auditioned = Moss("Auto Written", 45);
  // (The Write after an auto-write: PendingAct.AnotherActsAckEndsNoActWaiting;
  // the Write window offers no bank F label to click here.)
  for (const bool copy : {true}) {
    SCOPED_TRACE(copy ? "Edit > Copy Program" : "WRITE into F005");
    BankWindow* w = test::ShownBankWindow(s.app, false);
    ASSERT_NE(w, nullptr);
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
    const Bytes f001 = s.app.Image().Program(kMossBank, 1);
    s.standIn.CurrentProgram = f001;
    ClickCell(w->PrGrid(kMossBank), 1, 1);
    s.Pump();
    ASSERT_EQ(s.app.State().Edit.CurrentProgramNumber, 1);
    s.app.MossLib().PasteAdd(auditioned);
    s.app.Windows().Show(WindowId::Lib_MOSS);
    auto* lib = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
    ASSERT_NE(lib, nullptr);
    lib->AutoWrite->setChecked(true);
    int row = -1;
    for (int i = 0; i < lib->GridX->rowCount(); ++i)
      if (lib->GridX->item(i, 1) && lib->GridX->item(i, 1)->text().startsWith("Auto Written")) row = i;
    ASSERT_GE(row, 0);
    s.prompts.Messages.clear();
    const std::size_t dumps = s.SentWith(sysex::kProgramBankDump).size();
    ClickCell(lib->GridX, row, 3);  // the slot dump goes; its ACK waits
    lib->hide();
    ASSERT_EQ(s.SentWith(sysex::kProgramBankDump).size(), dumps + 1);
    Bytes item;
    if (copy) {
      QAction* copyItem = MenuItem(w->mnuEdit, "&Copy");
      ASSERT_NE(copyItem, nullptr);
      copyItem->trigger();
      ASSERT_EQ(Pending().Waiting(), kPendingMossCopy);
    } else {
      WRITE_Edit* write = WriteWindowOn("F", 5);
      ASSERT_NE(write, nullptr);
      QTest::mouseClick(write->Command2, Qt::LeftButton);
      ASSERT_EQ(Pending().Waiting(), kPendingWrite);
      item = s.app.State().Transfers.PendingWriteSlot.Item;
      if (write->isVisible()) QTest::mouseClick(write->Command1, Qt::LeftButton);
    }
    s.Pump();
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
    EXPECT_EQ(Pending().Waiting(), kPendingNothing);
    EXPECT_EQ(Pending().ArmedCount(), Pending().CompletedCount());
    EXPECT_EQ(Pending().SaidCount(), 0);
    EXPECT_EQ(s.app.Image().Program(kMossBank, 1), auditioned);
    EXPECT_EQ(s.standIn.Image.Program(kMossBank, 1), auditioned);
    EXPECT_EQ(s.standIn.CurrentProgram, auditioned);
    EXPECT_EQ(s.app.State().Edit.CurrentProgram, auditioned);
    if (copy) {
      EXPECT_TRUE(s.app.State().Copies.Moss().Filled());
    } else {
      EXPECT_EQ(s.app.Image().Program(kMossBank, 5), item);
      EXPECT_EQ(s.standIn.Image.Program(kMossBank, 5), item);
    }
  }
}

// A013 selected in the bank window and a program auditioned from the
// Program Library with "Auto write" checked: A013 takes it on the
// instrument's ACK and sends it as the current program. The tool bar's WRITE
// into C031 with "Use WRITE command", asked before that ACK, is answered on
// its own: the auto-write's ACK and its current program end nothing of it,
// the instrument's ACK of C031 is taken, and both memories' C031 hold the
// program written. Nothing is said.
TEST_F(PendingActWindowsTest, AWriteAfterAnAutoWriteIsAnsweredOnItsOwn) {
  InstallLibraryWindows(s.app, nullptr);
  HookLibraryWindows(s.app);
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  s.standIn.CurrentProgram = s.app.Image().Program(0, 13);
  ClickCell(w->PrGrid(0), 13, 1);
  s.Pump();
  ASSERT_EQ(s.app.State().Edit.CurrentProgramNumber, 13);
  ASSERT_EQ(s.app.Program().BuildCurrentProgram(), s.app.Image().Program(0, 13));

  Bytes auditioned = test::WithName(test::FormedProgram(540, 8), "AUTO A013");
  rec::Set(auditioned, s.app.Profile().Program.CategoryOffset, 0);
  s.app.ProgramLibrary().SortItOut({auditioned});
  s.app.Windows().Show(WindowId::Lib_PRG);
  auto* lib = dynamic_cast<CategoryLibraryWindow*>(s.app.Windows().Loaded(WindowId::Lib_PRG));
  ASSERT_NE(lib, nullptr);
  lib->ShowCategory(0);
  EXPECT_EQ(lib->AutoWrite()->text(), "Auto write to Bn: A Pr: 013");
  lib->AutoWrite()->setChecked(true);
  s.prompts.Messages.clear();
  const std::size_t dumps = s.SentWith(sysex::kProgramBankDump).size();
  ASSERT_GT(lib->GridX()->rowCount(), 0);
  ClickCell(lib->GridX(), 0, 3);  // A013's dump goes; its ACK waits
  ASSERT_EQ(s.SentWith(sysex::kProgramBankDump).size(), dumps + 1);

  WRITE_Edit* write = WriteWindowOn("C", 31);
  ASSERT_NE(write, nullptr);
  QTest::mouseClick(write->Command2, Qt::LeftButton);
  ASSERT_EQ(Pending().Waiting(), kPendingWrite);
  const Bytes item = s.app.State().Transfers.PendingWriteSlot.Item;
  s.Pump();
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  EXPECT_EQ(Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(Pending().CompletedCount(), 1);
  EXPECT_EQ(Pending().SaidCount(), 0);
  EXPECT_EQ(s.standIn.Image.Program(2, 31), item);
  EXPECT_EQ(s.app.Image().Program(2, 31), item);
  EXPECT_EQ(s.standIn.Image.Program(0, 13), auditioned);
  EXPECT_EQ(s.app.Image().Program(0, 13), auditioned);
  // The slot written last is the instrument's current program, and the
  // editor's.
  EXPECT_EQ(s.standIn.CurrentProgram, auditioned);
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), auditioned);
  if (write->isVisible()) QTest::mouseClick(write->Command1, Qt::LeftButton);
  s.app.Windows().SetOpen(WindowId::Lib_PRG, false);
  delete dynamic_cast<QWidget*>(lib);
}

// The tool bar's WRITE, "Use WRITE command" checked, into A006: the write
// waits for the instrument. Answered with ACKs it writes A006 in the
// instrument and the image and says nothing; with the instrument silent it
// ends after the ACK time-out, said once, and A006 keeps what it held; an
// ACK that comes after that sends no write request.
TEST_F(PendingActWindowsTest, AWriteWithTheWriteCommandWaitsForTheInstrument) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answered" : "silent");
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
    // The program being edited came from the instrument.
    const Bytes edited = InstrumentStandIn::NamedRecord(answers ? "Written" : "Not Written", 540, answers ? 5 : 6);
    s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(s.app.Profile(), edited));
    ASSERT_EQ(s.app.Program().BuildCurrentProgram(), edited);
    const Bytes a006 = s.app.Image().Program(0, 6), onBoard = s.standIn.Image.Program(0, 6);
    s.standIn.AnswerWith = answers ? InstrumentStandIn::Answer::Ack : InstrumentStandIn::Answer::Silent;
    s.prompts.Messages.clear();

    WRITE_Edit* write = WriteWindowOn("A", 6);
    ASSERT_NE(write, nullptr);
    const std::size_t dumps = s.SentWith(sysex::kCurrentProgramDump).size();
    const std::size_t requests = s.SentWith(sysex::kWriteRequest).size();
    QTest::mouseClick(write->Command2, Qt::LeftButton);
    EXPECT_EQ(s.SentWith(sysex::kCurrentProgramDump).size(), dumps + 1);
    EXPECT_TRUE(s.SentWith(sysex::kWriteRequest).size() == requests);
    EXPECT_EQ(Pending().Waiting(), kPendingWrite);
    s.Pump();
    if (answers) {
      EXPECT_EQ(s.SentWith(sysex::kWriteRequest).size(), requests + 1);
      EXPECT_EQ(write->Combo1->itemText(6).trimmed(), "A006 Written");
      EXPECT_EQ(s.standIn.Image.Program(0, 6), edited);
      EXPECT_EQ(s.app.Image().Program(0, 6), edited);
      EXPECT_EQ(Pending().Waiting(), kPendingNothing);
      EXPECT_TRUE(s.prompts.Messages.empty());
    } else {
      EXPECT_TRUE(s.prompts.Messages.empty());
      EXPECT_EQ(Pending().Waiting(), kPendingWrite);
      test::PastDeadlines(s.app);
      EXPECT_EQ(s.prompts.Messages,
                std::vector<std::string>{"Not written into A006: the Triton KBD did not answer within 2 s."});
      EXPECT_EQ(Pending().Waiting(), kPendingNothing);
      s.app.Receive().ReceiveSysEx(s.standIn.Header() + Bytes("\x23\xF7", 2));
      EXPECT_EQ(s.SentWith(sysex::kWriteRequest).size(), requests);
      EXPECT_EQ(s.app.Image().Program(0, 6), a006);
      EXPECT_EQ(s.standIn.Image.Program(0, 6), onBoard);
      EXPECT_EQ(s.prompts.Messages.size(), 1u);
    }
    if (write->isVisible()) QTest::mouseClick(write->Command1, Qt::LeftButton);
  }
}

}  // namespace
}  // namespace pel
