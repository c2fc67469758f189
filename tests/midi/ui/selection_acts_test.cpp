// The editor acts only on answers it knows are the selected slot's, and every
// send the user is told about waits for its own ACK. Through the windows,
// with the instrument stand-in answering through the event loop: a
// selection's answer lost leaves its slot marked, whatever program is loaded
// meanwhile, and every road that would take the program being edited as the
// slot's refuses naming it; a Write without the WRITE command, SEND and a
// slot paste take only their own ACK or ERR, said as theirs; a refusal that
// may be another request's names them all.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "app/sent_acts.h"
#include "app/triton_image.h"
#include "app/ui/value_controls.h"
#include "banks/copy_buffers.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/banks_prg.h"
#include "combi/combi_editor.h"
#include "combi/ui/combi_windows.h"
#include "files/part_files.h"
#include "midi/midi_ports.h"
#include "midi/receive_dispatcher.h"
#include "moss/moss_editor.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "program/program_editor.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/x_progedit.h"
#include "shell/main_commands.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/ui/standin_windows.h"
#include "tools/ui/snapshots_window.h"
#include "tools/ui/tool_windows.h"

namespace pel {
namespace {

using test::ClickCell;
using test::InstrumentStandIn;
using test::MenuItem;
using Words = std::vector<std::string>;

class SelectionActsTest : public ::testing::Test, protected test::StandInWindows {
 protected:
  SelectionActsTest() {
    TakeInstrumentsMemory();
    Install(kBankWindows);
  }

  const Words& Said() const { return s.prompts.Messages; }
  const Bytes& Slot(bool programs, int number) {
    return programs ? s.app.Image().Program(0, number) : s.app.Image().Combi(0, number);
  }
  Bytes Edited(bool programs) {
    return programs ? s.app.Program().BuildCurrentProgram() : s.app.Combi().BuildCurrentCombi();
  }
  // Bank A's slot `number` clicked in the program or combination bank window.
  void Select(BankWindow* w, bool programs, int number) {
    const Bytes record = Slot(programs, number);
    (programs ? s.standIn.CurrentProgram : s.standIn.CurrentCombi) = record;
    ClickCell(w->PrGrid(0), number, 1);
  }
  // `first` and then `second` clicked 60 ms apart, the instrument's answer
  // to the second lost on its way: the editor loads the first's.
  BankWindow* SecondAnswerLost(bool programs, int first, int second) {
    BankWindow* w = test::ShownBankWindow(s.app, !programs);
    if (!w) return nullptr;
    s.Pump();
    Select(w, programs, first);
    const std::vector<Bytes> firstAnswer = s.HoldAnswers();
    test::Elapse(s.app, 60);
    Select(w, programs, second);
    EXPECT_EQ(s.HoldAnswers().size(), 1u);  // lost
    s.Give(firstAnswer);
    EXPECT_EQ(Edited(programs), Slot(programs, first));
    test::PastDeadlinesAndLate(s.app);
    s.prompts.Messages.clear();
    return w;
  }
  // The tool bar's WRITE, set to write into A`number`, with or without "Use
  // WRITE command".
  WRITE_Edit* WriteWindow(int number, bool writeCommand) {
    EXPECT_TRUE(commands.ToolbarButton("Write"));
    auto* write = dynamic_cast<WRITE_Edit*>(s.app.Windows().Loaded(WindowId::WRITE_Edit));
    if (!write || !write->isVisible()) {
      ADD_FAILURE() << "no Write window";
      return nullptr;
    }
    for (QLabel* l : write->SSbnk)
      if (l->isVisible() && l->text() == "A") QTest::mouseClick(l, Qt::LeftButton);
    write->Combo1->setCurrentIndex(number);
    if (write->WriteType->isChecked() != writeCommand) QTest::mouseClick(write->WriteType, Qt::LeftButton);
    return write;
  }
  void Write(int number, bool writeCommand) {
    WRITE_Edit* write = WriteWindow(number, writeCommand);
    ASSERT_NE(write, nullptr);
    QTest::mouseClick(write->Command2, Qt::LeftButton);
    if (write->isVisible()) QTest::mouseClick(write->Command1, Qt::LeftButton);
  }
  // The program edit window's slider moved to `value`.
  ValueSlider* Slider(int index) {
    auto* window = dynamic_cast<BANKS_Prg*>(s.app.Windows().Loaded(WindowId::BANKS_Prg));
    if (!window) {
      if (!test::ShownBankWindow(s.app, false)) return nullptr;
      window = dynamic_cast<BANKS_Prg*>(s.app.Windows().Loaded(WindowId::BANKS_Prg));
    }
    window->SEditClicked();
    return window->Pane()->XPE()->ParSH(index);
  }

};

// A005 and A006 clicked 60 ms apart, A006's answer lost: the editor holds
// A005's program and every road that takes it as the selected slot's
// refuses, naming A006, and changes nothing; nothing of them is sent. The
// same for combinations. A006 selected again and answered, they go on.
TEST_F(SelectionActsTest, AnotherSelectionsAnswerIsNeverTakenAsTheSelectedSlots) {
  Qmain main(s.app, commands);
  for (const bool programs : {true, false}) {
    SCOPED_TRACE(programs ? "programs" : "combinations");
    const ModeNumbers& m = s.app.Profile().Modes;
    s.app.Modes().SetMode(programs ? m.Program : m.Combi);
    s.Pump();
    BankWindow* w = SecondAnswerLost(programs, 5, 6);
    ASSERT_NE(w, nullptr);
    const std::string item = programs ? "program" : "combination";
    // A005's answer came once A006 had been asked for: it may be A006's.
    const std::string why = "whether the " + item + " the editor holds is " + item +
                            " A006's cannot be told: the " + item +
                            " the editor holds came in answer to a request made before " + item +
                            " A006 was selected, whose own answer may have been lost";
    const Bytes a006 = Slot(programs, 6), a007 = Slot(programs, 7);
    const Bytes copied = programs ? s.app.State().Copies.Programs().Slot(0) : s.app.State().Copies.Combis().Slot(0);
    QAction* copy = MenuItem(w->mnuEdit, "&Copy");
    ASSERT_NE(copy, nullptr);
    const struct {
      const char* road;
      std::function<void()> take;
      std::string words;
    } roads[] = {
        {"Copy", [&] { copy->trigger(); }, "This " + item + " was not copied: " + why + "."},
        {"WRITE with the WRITE command", [&] { Write(6, true); }, "Not written into A006: " + why + "."},
        {"WRITE without it", [&] { Write(7, false); }, "Not written into A007: " + why + "."},
        {"SEND", [&] { main.ToolbarButton("SENDdump")->trigger(); },
         "The " + item + " being edited was neither stored into " + item + " A006 nor sent: " + why + "."},
    };
    for (const auto& road : roads) {
      SCOPED_TRACE(road.road);
      s.prompts.Messages.clear();
      const std::size_t sent = s.link.Sent.size();
      road.take();
      s.Pump();
      EXPECT_EQ(Said(), Words{road.words});
      EXPECT_EQ(s.link.Sent.size(), sent);
      EXPECT_EQ(Slot(programs, 6), a006);
      EXPECT_EQ(Slot(programs, 7), a007);
      EXPECT_EQ(programs ? s.app.State().Copies.Programs().Slot(0) : s.app.State().Copies.Combis().Slot(0), copied);
    }
    // Selected again, answered: the editor holds A006's, and the roads take it.
    s.prompts.Messages.clear();
    Select(w, programs, 8);
    Select(w, programs, 6);
    s.Pump();
    EXPECT_EQ(Edited(programs), a006);
    copy->trigger();
    EXPECT_EQ(programs ? s.app.State().Copies.Programs().Slot(0) : s.app.State().Copies.Combis().Slot(0), a006);
    Write(7, false);
    s.Pump();
    EXPECT_EQ(Slot(programs, 7), a006);
    EXPECT_TRUE(Said().empty()) << Said().front();
  }
}

// A009 loaded, A010 clicked and its answer lost: SEND refuses naming A010 and
// stores nothing; a current program of the same content coming back from the
// program's own send of the program being edited leaves the mark, so Copy
// still refuses, saying the editor holds the program it had before.
TEST_F(SelectionActsTest, ProgramsOfTheSameContentDoNotClearTheMark) {
  Qmain main(s.app, commands);
  s.app.Modes().SetMode(s.app.Profile().Modes.Program);
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  s.Pump();
  Select(w, true, 9);
  s.Pump();
  const Bytes a009 = Slot(true, 9), a010 = Slot(true, 10);
  ASSERT_EQ(Edited(true), a009);
  Select(w, true, 10);
  ASSERT_EQ(s.HoldAnswers().size(), 1u);
  s.prompts.Messages.clear();
  main.ToolbarButton("SENDdump")->trigger();
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_EQ(Said()[0].rfind("The program being edited was neither stored into program A010 nor sent: the Triton KBD "
                            "has not yet sent program A010",
                            0),
            0u)
      << Said()[0];
  EXPECT_EQ(Slot(true, 10), a010);
  // The program's own send of the program being edited, looped back.
  s.app.Midi().SendCurrentProgramDump(a009, "the program being edited was sent");
  s.Pump();
  test::PastDeadlinesAndLate(s.app);
  s.prompts.Messages.clear();
  MenuItem(w->mnuEdit, "&Copy")->trigger();
  EXPECT_EQ(Said(), Words{"This program was not copied: the Triton KBD did not send program A010 when it was "
                          "selected; the editor holds the program it had before."});
}

// A009 answered, A010 clicked and its answer lost, then a whole program the
// user chooses put into the editor (File > Load Single Program, a snapshot
// auditioned): it is the user's own. The status word goes, A010's answer
// coming late does not replace it, and Write, Copy and SEND take it into
// A010 without a word.
TEST_F(SelectionActsTest, AProgramTheUserPutsIntoTheEditorIsTheirs) {
  Qmain main(s.app, commands);
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  InstallToolWindows(s.app, nullptr);
  HookToolWindows(s.app);
  s.app.Modes().SetMode(s.app.Profile().Modes.Program);
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  const Bytes stabber = test::WithName(Slot(true, 12), "Noisy Stabber");
  const std::filesystem::path file = s.dir.path() / "stabber.t_p";
  ASSERT_TRUE(WriteWholeFile(file, stabber));
  const Bytes snapped = test::WithName(Slot(true, 13), "Snapped");
  const struct {
    const char* road;
    Bytes put;
    std::function<void()> take;
  } roads[] = {
      {"File > Load Single Program", stabber,
       [&] {
         QAction* load = nullptr;
         for (QAction* a : w->mnuFile->actions())
           if (a->text().startsWith("Load Single")) load = a;
         ASSERT_NE(load, nullptr);
         chooser.Answers = {file.string(), std::nullopt};
         load->trigger();
         chooser.Answers.clear();
       }},
      {"a snapshot auditioned", snapped,
       [&] {
         s.app.Keyboard().BuildCurrentProgram = [&snapped] { return snapped; };
         s.app.Keyboard().AddSnapshot();
         s.app.Windows().Show(WindowId::SNAP);
         auto* snap = dynamic_cast<SNAP*>(s.app.Windows().Loaded(WindowId::SNAP));
         ASSERT_NE(snap, nullptr);
         ASSERT_TRUE(QTest::qWaitForWindowActive(snap));
         snap->Refill();
         QTest::mouseClick(snap->SnGrid->viewport(), Qt::LeftButton, {},
                           snap->SnGrid->visualRect(snap->SnGrid->model()->index(0, 1)).center());
         snap->hide();
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    w->activateWindow();
    s.Pump();
    Select(w, true, 9);
    s.Pump();
    Select(w, true, 10);
    const std::vector<Bytes> late = s.HoldAnswers();
    ASSERT_EQ(late.size(), 1u);
    test::PastDeadlines(s.app);
    EXPECT_NE(s.app.State().Status.StatC.find("A010"), std::string::npos) << s.app.State().Status.StatC;
    s.prompts.Messages.clear();
    road.take();
    s.Pump();
    EXPECT_EQ(Edited(true), road.put);
    EXPECT_EQ(s.app.Midi().SelectionFault(true), "");
    s.Give(late);
    EXPECT_EQ(Edited(true), road.put);
    Write(10, false);
    s.Pump();
    EXPECT_EQ(Slot(true, 10), road.put);
    EXPECT_EQ(s.standIn.Image.Program(0, 10), road.put);
    MenuItem(w->mnuEdit, "&Copy")->trigger();
    EXPECT_EQ(s.app.State().Copies.Programs().Slot(0), road.put);
    main.ToolbarButton("SENDdump")->trigger();
    s.Pump();
    EXPECT_EQ(s.standIn.CurrentProgram, road.put);
    EXPECT_TRUE(Said().empty()) << Said().front();
  }
}

// A005 clicked and its answer lost, A006 clicked: A006's answer, taken by
// A005's entry, is loaded. The status word and Copy say alike that whether
// the editor holds A006's program cannot be told; the program edit pages
// opened ask again, and their answer (which may be one the instrument sent
// of itself) leaves them agreeing still. A006 selected again and answered,
// Copy takes it.
TEST_F(SelectionActsTest, AnAnswerThatMayBeTheSlotsOwnCannotBeTold) {
  Qmain main(s.app, commands);
  s.app.Modes().SetMode(s.app.Profile().Modes.Program);
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  s.Pump();
  Select(w, true, 5);
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // lost
  test::Elapse(s.app, 60);
  Select(w, true, 6);
  s.Pump();
  const Bytes a006 = Slot(true, 6);
  EXPECT_EQ(Edited(true), a006);
  test::PastDeadlines(s.app);
  EXPECT_EQ(s.app.State().Status.StatC, " Program A006: whether the editor holds it cannot be told");
  s.prompts.Messages.clear();
  QAction* copy = MenuItem(w->mnuEdit, "&Copy");
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  EXPECT_EQ(Said(), Words{"This program was not copied: whether the program the editor holds is program A006's cannot "
                          "be told: the program the editor holds came in answer to a request made before program A006 "
                          "was selected, whose own answer may have been lost."});
  test::PastLate(s.app);
  s.prompts.Messages.clear();
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  s.Pump();
  EXPECT_EQ(Edited(true), a006);
  EXPECT_EQ(s.app.State().Status.StatC, " Program A006: whether the editor holds it cannot be told");
  copy->trigger();
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_NE(Said()[0].find("cannot be told"), std::string::npos) << Said()[0];
  s.prompts.Messages.clear();
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);  // back to the banks
  Select(w, true, 8);
  Select(w, true, 6);
  s.Pump();
  copy->trigger();
  EXPECT_EQ(s.app.State().Copies.Programs().Slot(0), a006);
  EXPECT_TRUE(Said().empty()) << Said().front();
}

// A049 clicked and answered, then A003 selected on the instrument's panel:
// its bank select and program change come on the instrument's input, the
// status line says what it selected, and the editor selects nothing. The
// tool bar's GET loads A003's program; Write into A049, with and without the
// WRITE command, refuses naming why, and A049 keeps its program in the
// editor and on the instrument. Combinations alike.
TEST_F(SelectionActsTest, WhatTheInstrumentsPanelSelectedIsNotWrittenIntoTheSlot) {
  Qmain main(s.app, commands);
  for (const bool programs : {true, false}) {
    SCOPED_TRACE(programs ? "programs" : "combinations");
    const ModeNumbers& modes = s.app.Profile().Modes;
    s.app.Modes().SetMode(programs ? modes.Program : modes.Combi);
    BankWindow* w = test::ShownBankWindow(s.app, !programs);
    ASSERT_NE(w, nullptr);
    s.Pump();
    Select(w, programs, 49);
    s.Pump();
    ASSERT_EQ(Edited(programs), Slot(programs, 49));
    // The panel selects A003.
    (programs ? s.standIn.CurrentProgram : s.standIn.CurrentCombi) = Slot(programs, 3);
    const int msb = s.app.Config().BankSelectMap == 1 ? 0 : 63;
    for (const Bytes& m : {rec::Of({0xB0, 0x00, msb}), rec::Of({0xB0, 0x20, 0x00}), rec::Of({0xC0, 0x03})})
      s.app.Ports().OnInstrumentMessage(m);
    const std::string item = programs ? "program" : "combination";
    EXPECT_EQ(s.app.State().Status.StatC, " The Triton KBD selected " + item + " A003 on its panel");
    EXPECT_EQ(programs ? s.app.State().Edit.CurrentProgramNumber : s.app.State().Edit.CurrentCombiNumber, 49);
    ASSERT_TRUE(commands.ToolbarButton("GETdump"));
    s.Pump();
    ASSERT_EQ(Edited(programs), Slot(programs, 3));
    const std::string why = "whether the " + item + " the editor holds is " + item +
                            " A049's cannot be told: the Triton KBD selected " + item + " A003 on its panel after " +
                            item + " A049 was selected";
    const Bytes a049 = Slot(programs, 49);
    const std::size_t sent = s.link.Sent.size();
    s.prompts.Messages.clear();
    Write(49, false);
    Write(49, true);
    s.Pump();
    EXPECT_EQ(s.link.Sent.size(), sent);
    ASSERT_EQ(Said().size(), 2u);
    for (const std::string& said : Said()) EXPECT_EQ(said, "Not written into A049: " + why + ".");
    EXPECT_EQ(Slot(programs, 49), a049);
    EXPECT_EQ(programs ? s.standIn.Image.Program(0, 49) : s.standIn.Image.Combi(0, 49), a049);
  }
}

// A slider change (its ACK lost), then WRITE without the WRITE command, which
// the instrument refuses: the Write's own refusal is said naming A000, and
// the editor's A000 keeps what it held. Acknowledged, the slot takes the
// program only once the ACK has come.
TEST_F(SelectionActsTest, AWriteWithoutTheWriteCommandTakesOnlyItsOwnAnswer) {
  ValueSlider* slider = Slider(41);
  ASSERT_NE(slider, nullptr);
  s.Pump();
  const Bytes a000 = Slot(true, 0);
  slider->SetValue(3);
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // its ACK lost
  s.prompts.Messages.clear();
  const Bytes item = Edited(true);
  ASSERT_NE(item, a000);
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  Write(0, false);
  s.Pump();
  test::PastDeadlinesAndLate(s.app);
  s.Pump();
  EXPECT_EQ(Said(), Words{"Not written into A000: the Triton KBD refused program A000.\nThe editor's A000 keeps what "
                          "it held.\n" +
                          MemoryProtectCause("the Triton KBD")});
  EXPECT_EQ(Slot(true, 0), a000);
  EXPECT_EQ(s.app.Sends().WaitingCount(), 0u);

  s.prompts.Messages.clear();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  Write(0, false);
  EXPECT_EQ(Slot(true, 0), a000);
  EXPECT_EQ(s.app.Sends().WaitingCount(), 1u);
  s.Pump();
  EXPECT_EQ(Slot(true, 0), item);
  EXPECT_EQ(s.standIn.Image.Program(0, 0), item);
  EXPECT_TRUE(Said().empty()) << Said().front();

  // Unanswered: the instrument may hold it; the editor's slot is as it was.
  const Bytes written = Slot(true, 0);
  slider->SetValue(5);
  s.Pump();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Silent;
  Write(0, false);
  test::PastDeadlines(s.app);
  ASSERT_EQ(Said().size(), 1u);
  EXPECT_EQ(Said()[0].rfind("A000 may have been written: the Triton KBD did not answer within ", 0), 0u) << Said()[0];
  EXPECT_NE(Said()[0].find(".\nThe editor's A000 keeps what it held."), std::string::npos) << Said()[0];
  EXPECT_EQ(Slot(true, 0), written);
}

// SEND and a paste into a slot, each refused: each says its own refusal; a
// slider change sent after them is not blamed.
TEST_F(SelectionActsTest, SendAndAPasteSayTheirOwnRefusals) {
  Qmain main(s.app, commands);
  s.app.Modes().SetMode(s.app.Profile().Modes.Program);
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  Select(w, true, 3);
  s.Pump();
  s.prompts.Messages.clear();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  main.ToolbarButton("SENDdump")->trigger();
  s.Pump();
  EXPECT_EQ(Said(), Words{"The Triton KBD refused the current program: the program being edited (program A003) did "
                          "not go into its edit buffer."});

  s.prompts.Messages.clear();
  MenuItem(w->mnuEdit, "&Copy")->trigger();
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 8, &BankWindow::mnuPasteP));
  s.Pump();
  // The paste is a write into the memory: its likely cause named (SEND's
  // edit buffer is none).
  EXPECT_EQ(Said(), Words{"Not written into A008: the Triton KBD refused program A008.\nThe editor's A008 keeps what "
                          "it held.\n" +
                          MemoryProtectCause("the Triton KBD")});
}

// Two slider changes of different parameters, the first one's ACK lost and
// the second refused: the ERR is taken by the first one's entry but may be
// the second's; it is said naming both.
TEST_F(SelectionActsTest, ARefusalThatMayBeAnothersNamesTheCandidates) {
  ValueSlider* first = Slider(41);
  ValueSlider* second = Slider(42);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  s.Pump();
  s.prompts.Messages.clear();
  first->SetValue(2);
  ASSERT_EQ(s.HoldAnswers().size(), 1u);  // lost
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  second->SetValue(2);
  std::vector<std::string> names;
  for (const Conversation::Entry& e : s.app.Talk().Entries()) names.push_back(s.app.Talk().Named(e));
  ASSERT_EQ(names.size(), 2u);
  ASSERT_NE(names[0], names[1]);
  s.Pump();
  // Said once no change of the drag may still be answered: past its
  // deadline, a change's late refusal may still come.
  static_cast<ManualTimer&>(s.app.Receive().RefusalTimer()).Tick();
  EXPECT_TRUE(Said().empty());
  test::PastDeadlines(s.app);
  static_cast<ManualTimer&>(s.app.Receive().RefusalTimer()).Tick();
  EXPECT_TRUE(Said().empty());
  test::PastLate(s.app);
  static_cast<ManualTimer&>(s.app.Receive().RefusalTimer()).Tick();
  EXPECT_EQ(Said(), Words{"The Triton KBD refused one of: " + names[0] + ", " + names[1] + "."});
}

// Program A005 (the MOSS program F005, combination A005) selected, answered
// and edited; Bank C (Bank A) chosen from the edit layout's bank list shows
// that bank's grid, while the window still names the slot edited. SEND
// stores the edit into that slot, the Write window opens on it and writes
// into it, Copy copies the edit: the bank shown keeps its own, in the
// editor and in the instrument, and nothing is said.
TEST_F(SelectionActsTest, TheEditLayoutsBankListOnlyShowsABank) {
  Qmain main(s.app, commands);
  s.app.Moss().BuildMossParTable();
  s.app.Config().MossBoardPresent = 1;
  const Bytes moss = MakeInitialMossProgram();
  ASSERT_EQ(s.app.Image().PutProgram(kMossBank, 5, moss), "");
  ASSERT_EQ(s.standIn.Image.PutProgram(kMossBank, 5, moss), "");
  const struct {
    const char* item;
    bool programs;
    int bank;    // the slot edited is number 5 of this bank
    int listed;  // the bank chosen from the list
  } cases[] = {{"a program", true, 0, 2}, {"a MOSS program", true, kMossBank, 0}, {"a combination", false, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const auto record = [&c](const TritonImage& image, int bank) {
      return c.programs ? image.Program(bank, 5) : image.Combi(bank, 5);
    };
    BankWindow* w = test::ShownBankWindow(s.app, !c.programs);
    ASSERT_NE(w, nullptr);
    s.Pump();
    (c.programs ? s.standIn.CurrentProgram : s.standIn.CurrentCombi) = record(s.standIn.Image, c.bank);
    ClickCell(w->PrGrid(c.bank), 5, 1);
    s.Pump();
    ASSERT_TRUE(Edited(c.programs) == record(s.app.Image(), c.bank));
    QTest::mouseClick(w->SEdit(), Qt::LeftButton);
    s.Pump();
    // AMP LEVEL moved by its key.
    if (c.programs && c.bank != kMossBank) {
      auto* prg = dynamic_cast<BANKS_Prg*>(w);
      ASSERT_NE(prg, nullptr);
      ValueSlider* level = prg->Pane()->XPE()->ParSV(131);
      ASSERT_NE(level, nullptr);
      level->Inner()->setFocus();
      QTest::keyClick(level->Inner(), Qt::Key_Up);
      s.Pump();
      ASSERT_FALSE(Edited(true) == record(s.app.Image(), c.bank));
    }
    const Bytes edited = Edited(c.programs);
    const Bytes shown = record(s.app.Image(), c.listed), instrumentShown = record(s.standIn.Image, c.listed);
    ASSERT_FALSE(edited == shown);
    const QString slot = w->PrGrid(c.bank)->item(5, 0)->text();
    EXPECT_EQ(w->CurSndN->text(), slot);

    QTest::mouseClick(w->PBnCom, Qt::LeftButton);
    ASSERT_TRUE(w->BNList->isVisible());
    QListWidgetItem* entry = w->BNList->item(c.listed);
    QTest::mouseClick(w->BNList->viewport(), Qt::LeftButton, {}, w->BNList->visualItemRect(entry).center());
    EXPECT_FALSE(w->BNList->isVisible());
    EXPECT_TRUE(w->PrGrid(c.listed)->isVisible());
    EXPECT_FALSE(w->PrGrid(c.bank)->isVisible());
    EXPECT_EQ(w->PBnCom->text(), entry->text());
    EXPECT_EQ(w->CurSndN->text(), slot);
    s.prompts.Messages.clear();

    main.ToolbarButton("SENDdump")->trigger();
    s.Pump();
    EXPECT_TRUE(record(s.app.Image(), c.bank) == edited) << "SEND";
    EXPECT_TRUE(record(s.app.Image(), c.listed) == shown) << "SEND";
    EXPECT_TRUE((c.programs ? s.standIn.CurrentProgram : s.standIn.CurrentCombi) == edited) << "SEND";

    main.ToolbarButton("Write")->trigger();
    auto* write = dynamic_cast<WRITE_Edit*>(s.app.Windows().Loaded(WindowId::WRITE_Edit));
    ASSERT_NE(write, nullptr);
    ASSERT_TRUE(write->isVisible());
    EXPECT_EQ(write->Model().ChosenBank, c.bank);
    EXPECT_EQ(write->Model().ChosenNumber, 5);
    QTest::mouseClick(write->Command2, Qt::LeftButton);
    s.Pump();
    if (write->isVisible()) QTest::mouseClick(write->Command1, Qt::LeftButton);
    EXPECT_TRUE(record(s.standIn.Image, c.bank) == edited) << "Write";
    EXPECT_TRUE(record(s.standIn.Image, c.listed) == instrumentShown) << "Write";
    EXPECT_TRUE(record(s.app.Image(), c.listed) == shown) << "Write";

    QAction* copy = MenuItem(w->mnuEdit, "&Copy");
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    s.Pump();
    const CopyBuffers& copies = s.app.State().Copies;
    EXPECT_TRUE((c.bank == kMossBank ? copies.Moss() : c.programs ? copies.Programs() : copies.Combis()).Slot(0) ==
                edited)
        << "Copy";
    EXPECT_TRUE(Said().empty()) << Said().front();
    QTest::mouseClick(w->SEdit(), Qt::LeftButton);  // back to the banks
    s.Pump();
  }
}

}  // namespace
}  // namespace pel
