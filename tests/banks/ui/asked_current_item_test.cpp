// A request of the user's for the instrument's current program replaces the
// edit buffer: the bank window's Edit button, Edit > Copy Program of a MOSS
// program (bank F). Over an edit
// not written (A009 or F009 renamed in the name panel: nothing sent, the
// caption "Program (changed)") each asks first, as GET does, before its
// request goes: Cancel sends nothing and keeps the edit, said on the status
// line; Load sends it, and what came replaces the edit without a second
// question. An answer whose request carries no say for the edit (one sent
// as the Edit button sent it before this) asks at the answer, "as asked".
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/application.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "banks/copy_buffers.h"
#include "banks/ui/bank_window.h"
#include "combi/ui/combi_windows.h"
#include "files/part_files.h"
#include "midi/edit_buffer_documents.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/ui/transfer_windows.h"
#include "moss/moss_library.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/test_paths.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::ClickCell;

enum class Road { EditButton, MossCopy };

struct Case {
  Road road;
  SaveAnswer answer;  // Cancel, or Discard (the question's Load)
};

std::string Name(const Case& c) {
  static const char* kRoads[] = {"EditButton", "MossCopy"};
  return std::string(kRoads[static_cast<int>(c.road)]) + (c.answer == SaveAnswer::Cancel ? "_Cancel" : "_Load");
}

void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

class AskedCurrentItemTest : public ::testing::TestWithParam<Case>, protected test::StandInWindows {
 protected:
  AskedCurrentItemTest() {
    s.AnswerAtOnce();
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    s.app.Image().SettleAll();
    Install(kBankWindows | kMossLibrary);
    RouteKeys();
  }

  int Bank() const { return GetParam().road == Road::EditButton ? 0 : kMossBank; }
  // The slot chosen in the Program window's grid, its answer loaded, then
  // renamed over the name panel: an edit not written, nothing sent.
  void Start() {
    s.standIn.CurrentProgram = s.app.Image().Program(Bank(), 9);
    w = test::ShownBankWindow(s.app, false);
    ASSERT_NE(w, nullptr);
    w->RefreshBankGrid(Bank());
    ClickCell(w->PrGrid(Bank()), 10);
    ClickCell(w->PrGrid(Bank()), 9);
    ASSERT_EQ(s.app.Program().BuildCurrentProgram(), s.app.Image().Program(Bank(), 9));
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->windowTitle() == "Program"; }));
    s.link.Sent.clear();
    test::Rename(w, "Unsaved Edit");
    edited = s.app.Program().BuildCurrentProgram();
    ASSERT_EQ(edited.substr(0, 16), "Unsaved Edit    ");
    ASSERT_TRUE(s.app.EditBuffer(true).IsChanged());
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->windowTitle() == "Program (changed)"; }));
    ASSERT_TRUE(s.link.Sent.empty()) << "the rename sent nothing";
  }
  // The road, through the window the user reaches it by.
  void Take() {
    switch (GetParam().road) {
      case Road::EditButton: QTest::mouseClick(w->SEdit(), Qt::LeftButton); break;
      case Road::MossCopy: {
        QAction* copy = nullptr;
        for (QAction* a : w->mnuEdit->actions())
          if (a->text().startsWith("&Copy Program")) copy = a;
        ASSERT_NE(copy, nullptr);
        copy->trigger();
        break;
      }
    }
  }
  int Requests() const {
    int n = 0;
    for (const Bytes& m : s.link.Sent)
      if (m.size() > 5 && rec::Get(m, 5) == 0x10) ++n;
    return n;
  }

  BankWindow* w = nullptr;
  Bytes edited;
};

TEST_P(AskedCurrentItemTest, ARequestForTheCurrentProgramAsksBeforeItReplacesAnEditNotWritten) {
  const Case& c = GetParam();
  Start();
  if (HasFatalFailure()) return;
  const Bytes instruments = s.standIn.CurrentProgram;
  ASSERT_NE(instruments, edited);
  const int library = s.app.MossLib().TotalCount();
  const Bytes copied = s.app.State().Copies.Moss().Slot(0);
  s.prompts.Questions.clear();
  s.prompts.Messages.clear();
  s.prompts.SaveAnswers = {c.answer};
  Take();
  if (HasFatalFailure()) return;
  QApplication::processEvents();

  const std::string slot = std::string(Bank() == 0 ? "A" : "F") + "009";
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Write the edited " + std::string(Bank() == 0 ? "program" : "MOSS program") +
                                      " into its slot?\n" + slot + " Unsaved Edit" +
                                      "\nNo replaces the edit with the " + s.app.Profile().ModelName +
                                      "'s current program without writing it; Cancel keeps the edit.");
  if (c.answer == SaveAnswer::Cancel) {
    EXPECT_EQ(Requests(), 0) << "Cancel asked for nothing";
    EXPECT_EQ(s.app.Program().BuildCurrentProgram(), edited);
    EXPECT_TRUE(s.app.EditBuffer(true).IsChanged());
    EXPECT_EQ(w->windowTitle(), "Program (changed)");
    EXPECT_EQ(s.app.MossLib().TotalCount(), library);
    EXPECT_EQ(s.app.State().Copies.Moss().Slot(0), copied);
    const char* words[] = {" The edit pages do not ask for the current program", " The MOSS program is not copied"};
    EXPECT_EQ(s.app.State().Status.StatC, words[static_cast<int>(c.road)]);
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
    return;
  }
  EXPECT_EQ(Requests(), 1);
  EXPECT_EQ(s.prompts.Questions.size(), 1u) << "the answer asked nothing more";
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), instruments);
  EXPECT_FALSE(s.app.EditBuffer(true).IsChanged());
  EXPECT_TRUE(QTest::qWaitFor([this] { return w->windowTitle() == "Program"; }));
  if (c.road == Road::MossCopy) {
    EXPECT_EQ(s.app.State().Copies.Moss().Slot(0), instruments);
  }
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
}

// The gate at the answer: the request for the current program sent as the
// Edit button sent it before (no say for the edit) asks when its answer
// comes, "as asked"; Cancel keeps the edit and says so. (The Edit
// button's cases: the request is the same whichever road made it.)
class AskedAtTheAnswerTest : public AskedCurrentItemTest {};

TEST_P(AskedAtTheAnswerTest, AnAnswerWhoseRequestCarriesNoSayAsksAtTheAnswer) {
  const Case& c = GetParam();
  Start();
  if (HasFatalFailure()) return;
  const Bytes instruments = s.standIn.CurrentProgram;
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {c.answer};
  s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 9, "the edit pages were opened");
  QApplication::processEvents();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0].rfind("The Triton KBD sent a program (" +
                                           TrimmedBlanksAndTabs(instruments.substr(0, 16)) +
                                           "), as asked: loading it replaces the edited program, which is not "
                                           "written.\nWrite the edited program into its slot first?",
                                       0),
            0u)
      << s.prompts.Questions[0];
  if (c.answer == SaveAnswer::Cancel) {
    EXPECT_EQ(s.app.Program().BuildCurrentProgram(), edited);
    EXPECT_EQ(s.app.State().Status.StatC,
              " Program " + TrimmedBlanksAndTabs(instruments.substr(0, 16)) + " asked for: not loaded, the edit is kept");
    EXPECT_EQ(w->windowTitle(), "Program (changed)");
  } else {
    EXPECT_EQ(s.app.Program().BuildCurrentProgram(), instruments);
  }
}

const Case kCases[] = {
    {Road::EditButton, SaveAnswer::Cancel}, {Road::EditButton, SaveAnswer::Discard},
    {Road::MossCopy, SaveAnswer::Cancel},   {Road::MossCopy, SaveAnswer::Discard},
};

INSTANTIATE_TEST_SUITE_P(EveryRoad, AskedCurrentItemTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });
INSTANTIATE_TEST_SUITE_P(EditButton, AskedAtTheAnswerTest, ::testing::ValuesIn(kCases, kCases + 2),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

}  // namespace
}  // namespace pel
