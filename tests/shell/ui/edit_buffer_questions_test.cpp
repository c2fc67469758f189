// The program and combination edited off-line in their windows and not
// written: Ctrl+Q, the main window's close box and the Synth Model menu ask
// for the edit, naming its slot. Cancel keeps the program running with the
// edit; Yes writes it into its slot (no chooser opens) and the next start has
// it; No quits without it. Choosing another slot drops the edit with no
// question, as on the instrument. The window's caption ends in " (changed)"
// while the edit is not written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/settings.h"
#include "app/ui/value_controls.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/banks_prg.h"
#include "midi/receive_dispatcher.h"
#include "midi/ui/transfer_windows.h"
#include "combi/combi_editor.h"
#include "program/program_editor.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/ui/main_window_session.h"
#include "support/ui/routed_keys.h"

namespace pel {
namespace {

enum class Quit { CtrlQ, CloseBox };

struct Road {
  const char* name;
  bool programs;
  Quit quit;
};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

const Road kRoads[] = {
    {"ProgramCtrlQ", true, Quit::CtrlQ},
    {"ProgramCloseBox", true, Quit::CloseBox},
    {"CombinationCtrlQ", false, Quit::CtrlQ},
    {"CombinationCloseBox", false, Quit::CloseBox},
};

class EditBufferQuestionsTest : public ::testing::TestWithParam<Road>, protected test::MainWindowSession {
 protected:
  EditBufferQuestionsTest() {
    bankLinks = InstallBankWindows(app, window.get(), commands.Links());
    HookBankWindows(app, commands.Services);
    window->show();
    window->mnuOL->trigger();
    EXPECT_TRUE(app.RunFlags().OfflineMode);
  }
  ~EditBufferQuestionsTest() override { CloseWindows(); }

  bool Programs() const { return GetParam().programs; }
  Bytes Built() { return Programs() ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi(); }
  Bytes Slot(int n) { return Programs() ? app.Image().Program(0, n) : app.Image().Combi(0, n); }
  // The quit's question over the edit, which says what No does (a model
  // change's in its own words).
  std::string Question(const std::string& no = "quits", const std::string& cancel = "Pelmoranth keeps running") const {
    return std::string("Write the edited ") + (Programs() ? "program" : "combination") + " into its slot?\nA000 " +
           kName + "\nNo " + no + " without writing it, and the edit is lost; Cancel keeps it, and " + cancel + ".";
  }

  // The mode's window from the main window's tool bar, made the active
  // window, on A000.
  BankWindow* Open() {
    window->ToolbarButton(Programs() ? "PRGmode" : "CMBmode")->trigger();
    banks = dynamic_cast<BankWindow*>(app.Windows().Loaded(Programs() ? WindowId::BANKS_Prg : WindowId::BANKS_Cmb));
    if (!banks) return nullptr;
    banks->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(banks));
    const EditState& e = app.State().Edit;
    EXPECT_EQ(Programs() ? e.CurrentProgramBank * 128 + e.CurrentProgramNumber
                         : e.CurrentCombiBank * 128 + e.CurrentCombiNumber,
              0);
    EXPECT_EQ(Built(), Slot(0));
    return banks;
  }
  // The name typed in the window's name box; a program also gets its effect
  // return level raised on the edit page.
  void Edit() {
    ASSERT_NE(Open(), nullptr);
    original = Slot(0);
    QTest::mouseClick(banks->CurSndT(), Qt::LeftButton);
    ASSERT_TRUE(banks->ReText->isVisible());
    banks->ReText->selectAll();
    QTest::keyClicks(banks->ReText, kName);
    QTest::keyClick(banks->ReText, Qt::Key_Return);
    ASSERT_EQ(Built().substr(0, 16), std::string(kName) + " ");
    if (Programs()) {
      QTest::mouseClick(banks->SEdit(), Qt::LeftButton);
      ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.ProgramEdit);
      auto* prg = dynamic_cast<BANKS_Prg*>(banks);
      ASSERT_NE(prg, nullptr);
      ValueSlider* level = prg->Pane()->Page()->TPs(81);
      ASSERT_NE(level, nullptr);
      const Bytes renamed = Built();
      level->setFocus();
      QTest::keyClick(level->Inner(), level->Value() < level->Max() ? Qt::Key_Up : Qt::Key_Down);
      ASSERT_NE(Built(), renamed) << "the return level did not change";
    }
    edited = Built();
    ASSERT_NE(edited, original);
  }
  // Ctrl+Q in the main window, made active first, or its close box.
  void QuitBy(Quit how) {
    if (how == Quit::CloseBox) {
      window->close();
      return;
    }
    // The main window's own windows stay above it: it takes the keys once
    // it is the application's active window.
    QApplication::setActiveWindow(window.get());
    ASSERT_EQ(QApplication::activeWindow(), window.get());
    QWidget* focus = QApplication::focusWidget();
    test::TypeCtrlKey(app.Keys(), focus ? focus : window.get(), Qt::Key_Q);
  }
  void Answer(std::vector<SaveAnswer> answers) {
    prompts.Questions.clear();
    prompts.Messages.clear();
    prompts.SaveAnswers.assign(answers.begin(), answers.end());
  }
  // Slot n of bank A at the next start on the same folder, as the Triton
  // Studio.
  Bytes SlotAtTheNextStart(int n) {
    RecordingPrompts nextPrompts;
    Application next(dir.path(), TimerFactory{}, &nextPrompts);
    RunEntryProcedure(next, [] { return ModelChoiceOfButton(2); });
    EXPECT_EQ(next.Profile().ModelCode, kModelTritonStudio);
    LoadWorkingData(next);
    return Programs() ? next.Image().Program(0, n) : next.Image().Combi(0, n);
  }

  static constexpr const char* kName = "Not Written Yet";
  std::unique_ptr<ReceiveWindows> bankLinks;
  BankWindow* banks = nullptr;
  Bytes original, edited;
};

// Cancel stays with the edit; Yes writes it into A000 and the next start has
// it.
TEST_P(EditBufferQuestionsTest, CancelKeepsTheEditAndYesKeepsItForTheNextStart) {
  Edit();
  Answer({SaveAnswer::Cancel});
  QuitBy(GetParam().quit);
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question()});
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(banks->isVisible());
  EXPECT_EQ(Built(), edited);
  EXPECT_EQ(Slot(0), original);

  Answer({SaveAnswer::Save});
  QuitBy(GetParam().quit);
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question()});
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(SlotAtTheNextStart(0), edited);
}

// On line the quit's Yes quits only once the instrument took the write:
// refused, or unanswered past its deadline, the program keeps running with
// the edit, said in the write's one message; acknowledged, it quits and the
// next start has the edit.
TEST_P(EditBufferQuestionsTest, OnLineYesQuitsOnlyOnceTheInstrumentTookTheWrite) {
  Edit();
  test::InstrumentStandIn standIn(kModelTritonStudio);
  test::StandInOutput link(standIn);
  std::deque<Bytes> replies;
  link.Receive = [&replies](const Bytes& reply) { replies.push_back(reply); };
  app.RunFlags().OfflineMode = false;
  app.Midi().SetOutput(&link);
  standIn.RefusalKeeps = true;
  for (const auto answer : {test::InstrumentStandIn::Answer::Err, test::InstrumentStandIn::Answer::Silent,
                            test::InstrumentStandIn::Answer::Ack}) {
    SCOPED_TRACE(static_cast<int>(answer));
    standIn.AnswerWith = answer;
    Answer({SaveAnswer::Save});
    QuitBy(GetParam().quit);
    EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question()});
    EXPECT_FALSE(window->ExitSequenceRan()) << "quit before the instrument's answer";
    EXPECT_TRUE(window->isVisible());
    while (!replies.empty()) {
      const Bytes reply = replies.front();
      replies.pop_front();
      app.Receive().ReceiveSysEx(reply);
    }
    if (answer == test::InstrumentStandIn::Answer::Silent) test::PastDeadlinesAndLate(app);
    QApplication::processEvents();
    if (answer != test::InstrumentStandIn::Answer::Ack) {
      EXPECT_FALSE(window->ExitSequenceRan());
      EXPECT_TRUE(window->isVisible());
      EXPECT_EQ(Built(), edited);
      ASSERT_EQ(prompts.Messages.size(), 1u);
      // (A refusal ends by naming its likely cause, the instrument's Memory Protect.)
      const std::string end =
          "\nThe edit is kept in the edit buffer, and Pelmoranth keeps running." +
          std::string(answer == test::InstrumentStandIn::Answer::Err
                          ? "\nThe Triton Studio refuses writes into its memory while its Memory Protect is on: if "
                            "it is, turn it off in Global mode on the Triton Studio, then write again."
                          : "");
      EXPECT_EQ(prompts.Messages[0].substr(prompts.Messages[0].size() - std::min(end.size(), prompts.Messages[0].size())),
                end)
          << prompts.Messages[0];
      continue;
    }
    EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages.front();
    ASSERT_TRUE(window->ExitSequenceRan());
    EXPECT_EQ(SlotAtTheNextStart(0), edited);
  }
  app.Midi().SetOutput(nullptr);
}

// No quits without the edit.
TEST_P(EditBufferQuestionsTest, NoQuitsWithoutTheEdit) {
  Edit();
  Answer({SaveAnswer::Discard});
  QuitBy(GetParam().quit);
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question()});
  EXPECT_EQ(SlotAtTheNextStart(0), original);
}

// A001 chosen in the window's grid drops the edit: the quit asks nothing.
TEST_P(EditBufferQuestionsTest, ChoosingAnotherSlotDropsTheEditWithNoQuestion) {
  Edit();
  if (Programs()) QTest::mouseClick(banks->SEdit(), Qt::LeftButton);  // back to the bank grids
  QTableWidget* grid = banks->PrGrid(0);
  grid->scrollToItem(grid->item(1, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
  ASSERT_EQ(Built(), Slot(1));
  Answer({});
  QuitBy(GetParam().quit);
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_EQ(SlotAtTheNextStart(0), original);
}

// The Synth Model menu asks too: Cancel keeps the model and the edit; Yes
// writes it before the store is written, so the store keeps it.
class EditBufferModelChangeTest : public EditBufferQuestionsTest {};

TEST_P(EditBufferModelChangeTest, AModelChangeAsksForTheEdit) {
  Edit();
  Answer({SaveAnswer::Cancel});
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question("changes the model", "the model is not changed")});
  EXPECT_EQ(app.Profile().ModelCode, kModelTritonStudio);
  EXPECT_TRUE(window->mnuModel[3]->isChecked());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Built(), edited);

  Answer({SaveAnswer::Save});
  window->mnuModel[0]->trigger();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question("changes the model", "the model is not changed")});
  EXPECT_TRUE(chooser.Shown.empty());
  ASSERT_TRUE(window->ExitSequenceRan());
  // The next start as the Triton Studio again: its store has the edit.
  Settings settings;
  ASSERT_TRUE(ReadSettings(dir.path(), settings));
  SetModelOfNextStart(settings, kModelTritonStudio, false);
  ASSERT_TRUE(WriteSettings(dir.path(), settings));
  EXPECT_EQ(SlotAtTheNextStart(0), edited);
}

// WRITE through the Write dialog of the main window's tool bar.
class EditBufferCaptionTest : public EditBufferQuestionsTest {
 protected:
  EditBufferCaptionTest() {
    InstallTransferWindows(app, window.get());
    HookTransferWindows(app, app.Windows());
  }
  void Rename(const std::string& name) {
    QTest::mouseClick(banks->CurSndT(), Qt::LeftButton);
    ASSERT_TRUE(banks->ReText->isVisible());
    banks->ReText->selectAll();
    QTest::keyClicks(banks->ReText, QString::fromStdString(name));
    QTest::keyClick(banks->ReText, Qt::Key_Return);
  }
  // The tool bar's Write, then the dialog's write button on the location it
  // opens on (the current slot).
  void WriteThroughTheDialog() {
    window->ToolbarButton("Write")->trigger();
    auto* write = dynamic_cast<WRITE_Edit*>(app.Windows().Loaded(WindowId::WRITE_Edit));
    ASSERT_TRUE(write && write->isVisible());
    ASSERT_EQ(write->Combo1->currentIndex(), 0);
    QTest::mouseClick(write->Command2, Qt::LeftButton);
    if (write->isVisible()) QTest::mouseClick(write->Command1, Qt::LeftButton);
    QApplication::setActiveWindow(banks);
  }
};

// A rename in the name box marks the caption; WRITE clears it; the name
// typed back to its first one marks it again, and the quit asks for that
// edit, naming the slot, which keeps what was written.
TEST_P(EditBufferCaptionTest, TheCaptionShowsAnEditNotWrittenAndTheQuitAsksForOneChangedBackAfterAWrite) {
  ASSERT_NE(Open(), nullptr);
  const QString caption = Programs() ? "Program" : "Combi Banks";
  EXPECT_EQ(banks->windowTitle(), caption);
  original = Slot(0);
  const std::string first = original.substr(0, 16);
  Rename("Written");
  EXPECT_EQ(banks->windowTitle(), caption + " (changed)");
  WriteThroughTheDialog();
  EXPECT_EQ(Slot(0).substr(0, 16), "Written         ");
  EXPECT_EQ(banks->windowTitle(), caption);

  Rename(first.substr(0, first.find_last_not_of(' ') + 1));
  ASSERT_EQ(Built(), original);
  EXPECT_EQ(banks->windowTitle(), caption + " (changed)");
  Answer({SaveAnswer::Cancel});
  QuitBy(GetParam().quit);
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_EQ(prompts.Questions,
            std::vector<std::string>{std::string("Write the edited ") + (Programs() ? "program" : "combination") +
                                     " into its slot?\nA000 " + first.substr(0, first.find_last_not_of(' ') + 1) +
                                     "\nNo quits without writing it, and the edit is lost; Cancel keeps it, and "
                                     "Pelmoranth keeps running."});
  EXPECT_EQ(Slot(0).substr(0, 16), "Written         ");
  EXPECT_EQ(banks->windowTitle(), caption + " (changed)");

  // Yes writes it: the next start has it.
  Answer({SaveAnswer::Save});
  QuitBy(GetParam().quit);
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_EQ(SlotAtTheNextStart(0), original);
}

INSTANTIATE_TEST_SUITE_P(Roads, EditBufferCaptionTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Roads, EditBufferQuestionsTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Kinds, EditBufferModelChangeTest, ::testing::Values(kRoads[0], kRoads[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pel
