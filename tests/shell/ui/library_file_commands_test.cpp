// The file commands the six libraries share, through each library's window
// and the main window. A changed library is asked for once, before the
// program commits to quitting or changing model (Ctrl+Q, the main window's
// close box, the Synth Model menu), whether its window is loaded or not; Yes
// whose save does not happen, and Cancel, keep the program running with the
// library still changed, No goes on. Save takes the library's extension
// onto a name without one and brings the chooser back for a name of another
// kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "banks/category_library.h"
#include "banks/ui/lib_windows.h"
#include "drums_arp_global/item_library.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "effects/ui/tri_mfx.h"
#include "moss/moss_library.h"
#include "moss/ui/lib_moss.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/scripted_file_chooser.h"
#include "support/ui/routed_keys.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// One library as the test reaches it.
struct LibraryCase {
  const char* name;
  WindowId window;
  const char* question;  // the quit question, before the line break and file name
  const char* extension;
};

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }

const LibraryCase kLibraries[] = {
    {"Programs", WindowId::Lib_PRG, "Save Program Library? ", "tlp"},
    {"Combinations", WindowId::Lib_CMB, "Save Combination Library? ", "tlc"},
    {"Moss", WindowId::Lib_MOSS, "Save Program Library? ", "_ml"},
    {"DrumSounds", WindowId::PhanDrm, "Save Drum Sound Library?", "dtl"},
    {"Patterns", WindowId::PhanArp, "Save Pattern Library?", "ptl"},
    {"EffectSystems", WindowId::PhanFX, "Save Effect System Library? ", "lfx"},
};

class LibraryCommandsTest : public ::testing::TestWithParam<LibraryCase> {
 protected:
  LibraryCommandsTest() : app(dir.path(), TimerFactory{}, &prompts), commands(app) {
    RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });
    LoadWorkingData(app);
    app.FileDialogs().SetChooser(&chooser);
    window = std::make_unique<Qmain>(app, commands);
    app.Windows().Register(WindowId::Qmain, window.get());
    InstallLibraryWindows(app, window.get());
    HookLibraryWindows(app);
    InstallMossLibraryWindows(app, window.get());
    InstallEffectLibraryWindow(app, window.get());
    InstallDrumWindows(app, window.get());
    HookDrumWindows(app);
    window->show();
  }
  ~LibraryCommandsTest() override {
    if (!window->ExitSequenceRan()) app.Windows().CloseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.Windows().Unregister(WindowId::Qmain, window.get());
  }

  LibraryFile& Library() {
    switch (GetParam().window) {
      case WindowId::Lib_PRG: return app.ProgramLibrary();
      case WindowId::Lib_CMB: return app.CombiLibrary();
      case WindowId::Lib_MOSS: return app.MossLib();
      case WindowId::PhanDrm: return app.Libraries().Drums;
      case WindowId::PhanArp: return app.Libraries().Patterns;
      default: return app.EffectLib();
    }
  }
  // One record added, as the library's own filing adds it.
  void Change() {
    const int model = app.Profile().ModelCode;
    switch (GetParam().window) {
      case WindowId::Lib_PRG: {
        Bytes r = MakeInitialProgram(model);
        app.ProgramLibrary().AddToCategory(r);
        break;
      }
      case WindowId::Lib_CMB: {
        Bytes r = MakeInitialCombi(model);
        app.CombiLibrary().AddToCategory(r);
        break;
      }
      case WindowId::Lib_MOSS: app.MossLib().PasteAdd(MakeInitialMossProgram()); break;
      case WindowId::PhanDrm:
      case WindowId::PhanArp: {
        ItemLibrary& lib = GetParam().window == WindowId::PhanDrm ? app.Libraries().Drums : app.Libraries().Patterns;
        lib.AddLibraryItem(Bytes(static_cast<std::size_t>(lib.Kind().ItemSize), ' '));
        lib.Modified = true;
        break;
      }
      default: {
        app.EffectLib().List.push_back(Bytes(kEffectLibraryRecordSize, ' '));
        app.EffectLib().SetChanged(true);
        break;
      }
    }
    ASSERT_TRUE(Library().IsChanged());
  }
  void CtrlQ() { test::TypeCtrlKey(app.Keys(), window.get(), Qt::Key_Q); }
  std::string Question() { return GetParam().question + std::string("\n") + Library().FileName(); }

  test::TempDir dir;
  RecordingPrompts prompts;
  ScriptedFileChooser chooser;
  Application app;
  MainCommands commands;
  std::unique_ptr<Qmain> window;

};

// With the library's window open: Yes whose chooser is cancelled, Yes whose
// write fails, and Cancel at the Synth Model menu keep the program running
// and the library changed; No at the close box quits, and the final unload
// of the window asks nothing more.
TEST_P(LibraryCommandsTest, AChangedLibraryIsAskedForOnceBeforeTheProgramGoes) {
  app.Windows().Show(GetParam().window);
  ASSERT_NE(app.Windows().Loaded(GetParam().window), nullptr);
  Change();

  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {std::nullopt};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question()});
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_TRUE(Library().IsChanged());
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);

  // A write that fails says so; nothing is left behind.
  const fs::path nowhere = dir.path() / "absent-folder" / (std::string("lib.") + GetParam().extension);
  prompts.Questions.clear();
  prompts.Messages.clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {nowhere.string()};
  CtrlQ();
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(prompts.Messages.size(), 1u);
  EXPECT_FALSE(fs::exists(nowhere));
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_TRUE(Library().IsChanged());
  EXPECT_EQ(Library().FileName(), "");

  // Another model chosen, Cancel: the program stays on its model.
  prompts.Questions.clear();
  prompts.Messages.clear();
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_FALSE(window->mnuModel[0]->isChecked());
  EXPECT_TRUE(Library().IsChanged());

  // No at the close box: the program goes, asking nothing more.
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  window->close();
  EXPECT_TRUE(window->ExitSequenceRan());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(app.Windows().Loaded(GetParam().window), nullptr);
}

// A library whose window was never loaded is asked for too: Yes saves it where
// the user chooses (the extension added to a name without one), then the
// program quits for another model.
TEST_P(LibraryCommandsTest, ALibraryWhoseWindowWasNeverLoadedIsSavedAtAModelChange) {
  Change();
  const Bytes data = Library().BytesToSave();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {(dir.path() / "kept").string()};
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{std::string(GetParam().question) + "\n"});
  const fs::path kept = dir.path() / (std::string("kept.") + GetParam().extension);
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(kept, written));
  EXPECT_EQ(written, data);
  EXPECT_FALSE(Library().IsChanged());
  EXPECT_TRUE(window->ExitSequenceRan());
  EXPECT_EQ(prompts.Messages.back(), "Please restart Pelmoranth!");
}

// No at a model change: the program goes for the new model, asked once.
TEST_P(LibraryCommandsTest, NoAtAModelChangeGoesOnAskingOnce) {
  app.Windows().Show(GetParam().window);
  Change();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_TRUE(window->ExitSequenceRan());
  EXPECT_EQ(prompts.Messages.back(), "Please restart Pelmoranth!");
}

// An unchanged library asks nothing: Ctrl+Q quits at once.
TEST_P(LibraryCommandsTest, AnUnchangedLibraryAsksNothing) {
  app.Windows().Show(GetParam().window);
  CtrlQ();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// Ctrl+S in the library's window on a library without a file: Save As asks
// where; a name of another kind brings the chooser back, a name without an
// extension takes the library's, and only the file written names the
// library. A later Ctrl+S writes there without asking.
TEST_P(LibraryCommandsTest, SaveTakesTheExtensionAndRefusesANameOfAnotherKind) {
  app.Windows().Show(GetParam().window);
  auto* w = dynamic_cast<QWidget*>(app.Windows().Loaded(GetParam().window));
  ASSERT_NE(w, nullptr);
  Change();
  auto ctrlS = [&] { test::TypeCtrlKey(app.Keys(), w, Qt::Key_S); };
  const fs::path text = dir.path() / "notes.txt";
  chooser.Answers = {text.string(), std::nullopt};
  ctrlS();
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_FALSE(fs::exists(text));
  EXPECT_EQ(Library().FileName(), "");
  EXPECT_TRUE(Library().IsChanged());

  chooser.Shown.clear();
  chooser.Answers = {text.string(), (dir.path() / "Mine").string()};
  ctrlS();
  EXPECT_EQ(chooser.Shown.size(), 2u);
  const fs::path mine = dir.path() / (std::string("Mine.") + GetParam().extension);
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_EQ(Library().FileName(), mine.string());
  EXPECT_FALSE(Library().IsChanged());
  // The window's caption names the file written.
  EXPECT_TRUE(w->windowTitle().endsWith(QString::fromStdString(" - " + mine.string())))
      << w->windowTitle().toStdString();

  Change();
  chooser.Shown.clear();
  ctrlS();
  EXPECT_TRUE(chooser.Shown.empty());
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(mine, written));
  EXPECT_EQ(written, Library().BytesToSave());
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryCommandsTest, ::testing::ValuesIn(kLibraries),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pel
