// The main window's words as the user reads them: each question over a
// changed document at the quit and at a model change says what No does
// there (on to the next question where another follows, the quit or the
// model change only at the last), with no empty line; Save All Triton Data
// (Ctrl+S) names on the status line the file it saved, or says it saved
// nothing.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/initial_records.h"
#include "banks/category_library.h"
#include "banks/ui/lib_windows.h"
#include "files/part_files.h"
#include "shell/ui/window_hooks.h"
#include "support/quit_questions.h"
#include "support/ui/main_window_session.h"
#include "support/ui/routed_keys.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

class MainWindowWordsTest : public ::testing::Test, protected test::MainWindowSession {
 protected:
  MainWindowWordsTest() {
    InstallLibraryWindows(app, window.get());
    HookLibraryWindows(app);
    InstallImagePartServices(app, commands.Services);
    window->show();
  }
  void CtrlKey(Qt::Key key) { test::TypeCtrlKey(app.Keys(), window.get(), key); }
  // One program and one combination filed in their libraries, which have
  // no file yet.
  void ChangeBothLibraries() {
    const int model = app.Profile().ModelCode;
    Bytes program = MakeInitialProgram(model), combi = MakeInitialCombi(model);
    rec::Put(program, 1, std::string("Changed program "));
    rec::Put(combi, 1, std::string("Changed combi   "));
    app.ProgramLibrary().AddToCategory(program, FilingPolicy::OwnCategory);
    app.CombiLibrary().AddToCategory(combi, FilingPolicy::OwnCategory);
    ASSERT_TRUE(app.ProgramLibrary().IsChanged());
    ASSERT_TRUE(app.CombiLibrary().IsChanged());
    ASSERT_EQ(app.ProgramLibrary().FileName(), "");
  }
  std::string StatusWord() {
    window->RefreshStatusLine();
    return window->StatC->text().toStdString();
  }
};

bool HasEmptyLine(const std::string& text) {
  return text.empty() || text.front() == '\n' || text.back() == '\n' || text.find("\n\n") != std::string::npos;
}

// Two changed libraries: the first question's No goes on to the second, and
// only the second's No changes the model or quits. Cancel at the second
// keeps the program on its model, running, with both libraries changed; No
// to both quits.
TEST_F(MainWindowWordsTest, EachQuitQuestionSaysWhatItsNoDoesThere) {
  ChangeBothLibraries();
  const Words asked = {test::AtModelChangeBeforeNext("Save Program Library? "),
                       test::AtModelChange("Save Combination Library? ")};
  prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Cancel};
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions, asked);
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_TRUE(app.ProgramLibrary().IsChanged());
  EXPECT_TRUE(app.CombiLibrary().IsChanged());

  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Cancel};
  CtrlKey(Qt::Key_Q);
  EXPECT_EQ(prompts.Questions, (Words{test::AtQuitBeforeNext("Save Program Library? "),
                                      test::AtQuit("Save Combination Library? ")}));
  EXPECT_FALSE(window->ExitSequenceRan());
  for (const std::string& q : prompts.Questions) EXPECT_FALSE(HasEmptyLine(q)) << q;
  for (const std::string& q : asked) EXPECT_FALSE(HasEmptyLine(q)) << q;

  // No to both: the program quits.
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard};
  CtrlKey(Qt::Key_Q);
  EXPECT_EQ(prompts.Questions.size(), 2u);
  EXPECT_TRUE(window->ExitSequenceRan());
}

// Ctrl+S: the all-data file written, the status line names it; written
// where no folder is, the message says why and the status line that
// nothing was saved.
TEST_F(MainWindowWordsTest, SaveAllTritonDataNamesItsFileOnTheStatusLine) {
  prompts.Messages.clear();  // what the start said
  const fs::path saved = dir.path() / "everything.tri";
  chooser.Answers = {saved.string()};
  CtrlKey(Qt::Key_S);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages[0];
  EXPECT_EQ(StatusWord(), " Saved all Triton data in " + saved.string());

  const fs::path nowhere = dir.path() / "no such folder" / "everything.tri";
  chooser.Answers = {nowhere.string()};
  CtrlKey(Qt::Key_S);
  EXPECT_FALSE(fs::exists(nowhere));
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_NE(prompts.Messages[0].find(nowhere.string()), std::string::npos) << prompts.Messages[0];
  EXPECT_EQ(StatusWord(), " All Triton data not saved: " + nowhere.string());
}

}  // namespace
}  // namespace pel
