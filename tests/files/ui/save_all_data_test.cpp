#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/settings.h"
#include "app/ui/key_event_router.h"
#include "app/ui/vpiano.h"
#include "files/all_data_file.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// The program as it runs: model chosen, store loaded, main window up, with a
// scripted file chooser in place of the dialog.
class SaveAllDataTest : public ::testing::Test {
 protected:
  SaveAllDataTest() : app(dir.path(), TimerFactory{}, &prompts), commands(app) {
    RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });  // Triton Studio
    LoadWorkingData(app);
    app.FileDialogs().SetChooser(&chooser);
    window = std::make_unique<Qmain>(app, commands);
  }

  void ExpectImageFile(const fs::path& path) {
    Bytes text;
    ASSERT_TRUE(ReadFileText(path, text));
    TritonImage back(app.Profile(), RecordWidth::Full);
    ASSERT_TRUE(ReadImageFile(app.Profile(), back, text, prompts));
    for (int b = 0; b < app.Profile().ProgramBankCount; ++b) EXPECT_TRUE(back.ProgramBankPresent(b)) << b;
    EXPECT_EQ(back.Program(1, 0), app.Image().Program(1, 0));
    EXPECT_EQ(back.GlobalData(), app.Image().GlobalData());
    EXPECT_EQ(back.LastDrumKit(), app.Profile().LastUserDrumKit);
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  MainCommands commands;
  ScriptedFileChooser chooser;
  std::unique_ptr<Qmain> window;
};

TEST_F(SaveAllDataTest, TheFileMenuEntryWritesTheEditorsImage) {
  const fs::path path = dir.path() / "studio.tri";
  chooser.Answers = {path.string()};
  window->mnuSaveA->trigger();
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  EXPECT_EQ(chooser.Shown[0].DefaultExtension, "tri");
  ExpectImageFile(path);
  EXPECT_EQ(app.State().RecentFiles.front(), path.string());
  // Cancel writes nothing.
  fs::remove(path);
  chooser.Answers = {std::nullopt};
  window->mnuSaveA->trigger();
  EXPECT_FALSE(fs::exists(path));
}

// The chooser takes only an all-data file's name: a name of another kind
// brings it back with the name in the all-data kind, a name without an
// extension takes the model's; nothing is written until then.
TEST_F(SaveAllDataTest, TheChooserTakesOnlyANameOfAnAllDataFile) {
  chooser.Answers = {(dir.path() / "studio.pcg").string(), (dir.path() / "named").string()};
  window->mnuSaveA->trigger();
  ASSERT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(chooser.Shown[1].ProposedName, (dir.path() / "studio.tri").string());
  EXPECT_FALSE(fs::exists(dir.path() / "studio.pcg"));
  ExpectImageFile(dir.path() / "named.tri");
  EXPECT_EQ(app.Image().FileTitle, (dir.path() / "named.tri").string());

  // A Triton LE file's name is an all-data file's too.
  chooser.Shown.clear();
  chooser.Answers = {(dir.path() / "other.TLE").string()};
  window->mnuSaveA->trigger();
  EXPECT_EQ(chooser.Shown.size(), 1u);
  ExpectImageFile(dir.path() / "other.TLE");
}

// The image file is saved; a recent-files list that cannot be written after
// it says so, and the file still heads the list for the run.
TEST_F(SaveAllDataTest, ARecentFilesListThatCannotBeWrittenIsReportedAfterTheSave) {
  const fs::path log = app.WorkingFolder() / kRecentFilesName;
  fs::create_directory(log);
  const fs::path path = dir.path() / "studio.tri";
  chooser.Answers = {path.string()};
  const std::size_t before = prompts.Messages.size();  // the start's own notes
  window->mnuSaveA->trigger();
  ExpectImageFile(path);
  ASSERT_EQ(prompts.Messages.size(), before + 1);
  EXPECT_EQ(prompts.Messages.back(), "Cannot write " + log.string() + ": Is a directory");
  EXPECT_EQ(app.State().RecentFiles.front(), path.string());
  EXPECT_TRUE(fs::is_directory(log));
}

TEST_F(SaveAllDataTest, CtrlSOfTheMainWindow) {
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  app.Windows().Register(WindowId::Qmain, window.get());
  const fs::path path = dir.path() / "by key.tri";
  chooser.Answers = {path.string()};
  QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
  QApplication::sendEvent(window.get(), &press);
  qApp->removeEventFilter(&router);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  ExpectImageFile(path);
}

// Ctrl+S typed on the main window with the piano keys focused (where its
// keys go at start): one chooser, one file, also when the chooser takes the
// focus away while it is open.
TEST_F(SaveAllDataTest, CtrlSOnThePianoKeysSavesOnce) {
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  app.Windows().Register(WindowId::Qmain, window.get());
  auto* piano = new VPiano(app, window.get());
  window->SetPianoPanel(piano, [piano] { piano->Sync(); });
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  piano->Keys()->setFocus();
  const fs::path path = dir.path() / "once.tri";
  chooser.Answers = {path.string(), path.string()};
  chooser.WhileOpen = [] {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  };
  QTest::keyClick(piano->Keys(), Qt::Key_S, Qt::ControlModifier);
  QTest::qWait(50);
  qApp->removeEventFilter(&router);
  EXPECT_EQ(chooser.Shown.size(), 1u);
  ExpectImageFile(path);
  app.Windows().Unregister(WindowId::Qmain, window.get());
}

}  // namespace
}  // namespace pel
