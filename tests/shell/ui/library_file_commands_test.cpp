// The file commands the six libraries share, through each library's window
// and the main window. A changed library is asked for once, before the
// program commits to quitting or changing model (Ctrl+Q, the main window's
// close box, the Synth Model menu), whether its window is loaded or not, and
// before New, Load Library or a dropped file replaces it, always with the
// same question: Yes whose save does not happen, and Cancel, stop with the
// library still changed, No goes on. A library just loaded is unchanged;
// Import and a merging drop keep the library's own name. Save takes the
// library's extension onto a name without one, brings the chooser back for a
// name of another kind, and proposes a name it takes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/ui/value_controls.h"
#include "banks/category_library.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/banks_prg.h"
#include "banks/ui/lib_windows.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/item_library.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/library_windows.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "effects/effect_windows.h"
#include "effects/ui/phan_fx.h"
#include "effects/ui/tri_mfx.h"
#include "moss/moss_library.h"
#include "moss/ui/lib_moss.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/quit_questions.h"
#include "support/scripted_file_chooser.h"
#include "support/ui/desktop_drop.h"
#include "support/ui/main_window_session.h"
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
  const char* start;  // the caption before any file command, on the Triton Studio
};

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }

const LibraryCase kLibraries[] = {
    {"Programs", WindowId::Lib_PRG, "Save Program Library? ", "tlp", "Triton Program Library"},
    {"Combinations", WindowId::Lib_CMB, "Save Combination Library? ", "tlc", "Triton Combination Library"},
    {"Moss", WindowId::Lib_MOSS, "Save MOSS Program Library? ", "_ml", "Triton Studio MOSS Program Library"},
    {"DrumSounds", WindowId::PhanDrm, "Save Drum Sound Library?", "dtl", "Triton Drum Library"},
    {"Patterns", WindowId::PhanArp, "Save Pattern Library?", "ptl", "Triton Pattern Library"},
    {"EffectSystems", WindowId::PhanFX, "Save Effect System Library? ", "lfx", "Triton MFX Library"},
};

class LibraryCommandsTest : public ::testing::TestWithParam<LibraryCase>, protected test::MainWindowSession {
 protected:
  LibraryCommandsTest() {
    InstallLibraryWindows(app, window.get());
    HookLibraryWindows(app);
    InstallMossLibraryWindows(app, window.get());
    InstallEffectLibraryWindow(app, window.get());
    InstallDrumWindows(app, window.get());
    HookDrumWindows(app);
    window->show();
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
  // One record added, as the library's own filing adds it (the category
  // libraries hold a record once only: each change files one of a new name).
  void Change() {
    const int model = app.Profile().ModelCode;
    std::string name = "Change " + std::to_string(++changes_);
    name.resize(16, ' ');
    auto named = [&](Bytes r) {
      rec::Put(r, 1, name);
      return r;
    };
    switch (GetParam().window) {
      case WindowId::Lib_PRG: {
        Bytes r = named(MakeInitialProgram(model));
        app.ProgramLibrary().AddToCategory(r, FilingPolicy::OwnCategory);
        break;
      }
      case WindowId::Lib_CMB: {
        Bytes r = named(MakeInitialCombi(model));
        app.CombiLibrary().AddToCategory(r, FilingPolicy::OwnCategory);
        break;
      }
      case WindowId::Lib_MOSS: app.MossLib().PasteAdd(named(MakeInitialMossProgram())); break;
      case WindowId::PhanDrm:
        app.Libraries().Drums.AddLibraryItem(MakeDrumLibraryRecord(Bytes(32, '\0'), "Kick"));
        break;
      case WindowId::PhanArp:
        app.Libraries().Patterns.AddLibraryItem(MakeInitialPattern());
        break;
      default: {
        app.EffectLib().AddRecords({Bytes(80, ' ') + Bytes(kEffectLibraryRecordSize - 80, '\x01')}, 1);
        break;
      }
    }
    ASSERT_TRUE(Library().IsChanged());
  }
  QWidget* Open() {
    // The MOSS library shows while bank F, the MOSS bank, is current.
    if (GetParam().window == WindowId::Lib_MOSS) app.State().Edit.CurrentProgramBank = kMossBank;
    app.Windows().Show(GetParam().window);
    return dynamic_cast<QWidget*>(app.Windows().Loaded(GetParam().window));
  }
  // The library window's grid, where files are dropped.
  static QTableWidget* Grid(QWidget* w) {
    if (auto* c = dynamic_cast<CategoryLibraryWindow*>(w)) return c->GridX();
    if (auto* m = dynamic_cast<Lib_MOSS*>(w)) return m->GridX;
    if (auto* i = dynamic_cast<LibraryWindow*>(w)) return i->GridX;
    if (auto* e = dynamic_cast<PhanFX*>(w)) return e->GridX();
    return nullptr;
  }
  // The command of the window's File button menu whose caption starts so;
  // false when the menu has none.
  static bool FileMenu(QWidget* w, const QString& caption) {
    QPushButton* file = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->text() == "&File") file = b;
    if (!file) return false;
    QTest::mouseClick(file, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    QAction* command = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().startsWith(caption)) command = a;
    menu->hide();
    if (!command) return false;
    command->trigger();
    return true;
  }
  void CtrlKey(QWidget* w, Qt::Key key) { test::TypeCtrlKey(app.Keys(), w, key); }
  // The library changed, named after `path` (written there first).
  void ChangedUnder(QWidget* w, const fs::path& path) {
    Change();
    chooser.Answers = {path.string()};
    CtrlKey(w, Qt::Key_S);
    ASSERT_EQ(Library().FileName(), path.string());
    Change();
  }
  // What a road that stopped leaves as it was.
  struct Kept {
    Bytes Records;
    std::string Name;
    bool Changed;
    QString Title;
    bool operator==(const Kept&) const = default;
  };
  Kept Now(QWidget* w) {
    return {Library().BytesToSave(), Library().FileName(), Library().IsChanged(), w->windowTitle()};
  }
  fs::path Write(const std::string& name, const Bytes& data) {
    const fs::path path = dir.path() / name;
    EXPECT_TRUE(WriteWholeFile(path, data));
    return path;
  }
  // A file of the library's own kind, as Save writes it.
  fs::path FileOfItsKind(const std::string& name) {
    Change();
    return Write(name, Library().BytesToSave());
  }
  void CtrlQ() { test::TypeCtrlKey(app.Keys(), window.get(), Qt::Key_Q); }
  // The library's question, then its file on a line of its own (none while it has none).
  std::string Question() {
    const std::string file = Library().FileName();
    return file.empty() ? std::string(GetParam().question) : GetParam().question + std::string("\n") + file;
  }

  int changes_ = 0;  // records Change has filed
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
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question())});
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
  EXPECT_EQ(prompts.Questions,
            std::vector<std::string>{test::AtModelChange(GetParam().question)});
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

// New, Load Library and a drop that replaces the library (the drum sound,
// pattern and effect libraries) ask the quit question before they drop a
// changed library: Cancel leaves the records, the name and the mark as they
// were, Yes whose Save As chooser is cancelled stops the same way, No goes on
// without saving.
TEST_P(LibraryCommandsTest, CancelAtTheQuestionBeforeNewLoadOrADropLeavesTheLibrary) {
  QWidget* w = Open();
  ASSERT_NE(w, nullptr);
  const fs::path other = FileOfItsKind(std::string("other.") + GetParam().extension);
  const fs::path mine = dir.path() / (std::string("mine.") + GetParam().extension);
  const bool dropReplaces = Library().Form().DropReplaces;
  const LibraryFileForm form = Library().Form();
  struct Road {
    const char* what;
    std::string question;
    std::function<void()> run;
  };
  std::vector<Road> roads = {
      {"New", form.NewQuestion, [&] { ASSERT_TRUE(FileMenu(w, "&New")); }},
      {"Load Library", form.LoadQuestion,
       [&] {
         chooser.Answers.push_back(other.string());
         ASSERT_TRUE(FileMenu(w, "&Load Library"));
       }},
  };
  if (dropReplaces)
    roads.push_back(
        {"drop", form.LoadQuestion, [&] { EXPECT_TRUE(test::DropFileFromDesktop(Grid(w)->viewport(), other)); }});
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    prompts.SaveAnswers = {SaveAnswer::Discard};
    ASSERT_TRUE(FileMenu(w, "&New"));
    ChangedUnder(w, mine);
    const Kept named = Now(w);
    Bytes saved;
    ASSERT_TRUE(ReadWholeFile(mine, saved));

    prompts.Questions.clear();
    prompts.SaveAnswers = {SaveAnswer::Cancel};
    chooser.Shown.clear();
    chooser.Answers.clear();
    road.run();
    EXPECT_EQ(prompts.Questions, std::vector<std::string>{road.question + "\n" + mine.string()});
    EXPECT_TRUE(chooser.Shown.empty());
    EXPECT_TRUE(Now(w) == named);

    // No: the road goes on, the library's changes unsaved.
    prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers.clear();
    road.run();
    EXPECT_EQ(prompts.Questions.size(), 2u);
    EXPECT_FALSE(Library().IsChanged());
    EXPECT_EQ(Library().FileName(), std::string(road.what) == "New" ? std::string() : other.string());
    Bytes kept;
    ASSERT_TRUE(ReadWholeFile(mine, kept));
    EXPECT_EQ(kept, saved);

    // Yes on a library without a file, the Save As chooser cancelled.
    ASSERT_TRUE(FileMenu(w, "&New"));
    Change();
    const Kept unnamed = Now(w);
    prompts.Questions.clear();
    prompts.SaveAnswers = {SaveAnswer::Save};
    chooser.Shown.clear();
    chooser.Answers = {std::nullopt};
    road.run();
    EXPECT_EQ(prompts.Questions.size(), 1u);
    ASSERT_EQ(chooser.Shown.size(), 1u);
    EXPECT_TRUE(chooser.Shown[0].Save);
    EXPECT_TRUE(Now(w) == unnamed);
  }
}

// A dropped file that will be refused says why and asks nothing, even on a
// changed library; a dropped file of the library's kind is filed into the
// program, combination and MOSS libraries without a question.
TEST_P(LibraryCommandsTest, ADroppedFileIsReadBeforeAnythingIsAsked) {
  QWidget* w = Open();
  ASSERT_NE(w, nullptr);
  const fs::path odd = Write("odd.bin", Bytes(7, 'x'));
  Change();
  const Kept before = Now(w);
  prompts.Messages.clear();
  EXPECT_TRUE(test::DropFileFromDesktop(Grid(w)->viewport(), odd));
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0].rfind(odd.string() + "\n", 0), 0u) << prompts.Messages[0];
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(Now(w) == before);
}

// The program, combination and MOSS libraries file the records of a file
// into themselves: by Import and by a file dropped on the grid.
class MergingLibraryCommandsTest : public LibraryCommandsTest {};

// Import and a merging drop file the records into the library, which keeps
// its own name, or none: Save never writes the merged library over the file
// the records came from.
TEST_P(MergingLibraryCommandsTest, ImportAndADropKeepTheLibrarysOwnName) {
  QWidget* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(Library().Form().DropReplaces);
  const fs::path other = FileOfItsKind(std::string("other.") + GetParam().extension);
  Bytes source;
  ASSERT_TRUE(ReadWholeFile(other, source));
  const fs::path mine = dir.path() / (std::string("mine.") + GetParam().extension);
  const struct {
    const char* what;
    std::function<void()> run;
  } roads[] = {{"Import",
                [&] {
                  chooser.Answers = {other.string()};
                  ASSERT_TRUE(FileMenu(w, "Import"));
                }},
               {"drop", [&] { EXPECT_TRUE(test::DropFileFromDesktop(Grid(w)->viewport(), other)); }}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    prompts.SaveAnswers = {SaveAnswer::Discard};
    ASSERT_TRUE(FileMenu(w, "&New"));
    prompts.Questions.clear();
    road.run();
    EXPECT_EQ(Library().FileName(), "");
    EXPECT_TRUE(Library().IsChanged());
    ChangedUnder(w, mine);
    const QString title = w->windowTitle();
    road.run();
    EXPECT_TRUE(prompts.Questions.empty());
    EXPECT_EQ(Library().FileName(), mine.string());
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_TRUE(Library().IsChanged());
    chooser.Shown.clear();
    CtrlKey(w, Qt::Key_S);
    EXPECT_TRUE(chooser.Shown.empty());
    Bytes still;
    ASSERT_TRUE(ReadWholeFile(other, still));
    EXPECT_EQ(still, source);
  }
}

// Import, or a merging drop, of the library's own saved file takes nothing:
// the library stays unchanged and keeps its name, nothing is said, and
// Ctrl+Q quits without a question. After each road the category label (and
// the bold category name) names the category the grid shows, though the
// file's last record belongs to another.
TEST_P(MergingLibraryCommandsTest, ImportingItsOwnSavedFileLeavesItUnchangedAndTheLabelOnTheGrid) {
  QWidget* w = Open();
  ASSERT_NE(w, nullptr);
  const bool moss = GetParam().window == WindowId::Lib_MOSS;
  CategoryLibrary& lib = moss ? app.MossLib()
                              : GetParam().window == WindowId::Lib_CMB ? app.CombiLibrary() : app.ProgramLibrary();
  const int model = app.Profile().ModelCode;
  auto fileIn = [&](int category, const char* name) {
    Bytes r = moss ? MakeInitialMossProgram()
                   : GetParam().window == WindowId::Lib_CMB ? MakeInitialCombi(model) : MakeInitialProgram(model);
    rec::Put(r, 1, (std::string(name) + std::string(16, ' ')).substr(0, 16));
    rec::Set(r, lib.Traits().CategoryOffset, category);
    if (moss)
      app.MossLib().PasteAdd(r);
    else
      lib.AddToCategory(r, FilingPolicy::OwnCategory);
  };
  fileIn(2, "Two");
  fileIn(5, "Five");
  auto show = [&](int category) {
    if (moss)
      app.MossLib().ShowCategory(category);
    else
      QTest::mouseClick(dynamic_cast<CategoryLibraryWindow*>(w)->CatN(category), Qt::LeftButton);
  };
  auto labelNamesTheGridsCategory = [&] {
    const int shown = lib.ShownCategory;
    if (auto* c = dynamic_cast<CategoryLibraryWindow*>(w)) {
      EXPECT_EQ(c->CatLabel()->text().trimmed(), c->CatN(shown)->text().trimmed().toUpper());
      for (int i = 0; i < 16; ++i) EXPECT_EQ(c->CatN(i)->font().bold(), i == shown) << i;
    } else {
      auto* m = dynamic_cast<Lib_MOSS*>(w);
      ASSERT_NE(m, nullptr);
      for (int i = 0; i < 16; ++i) EXPECT_EQ(m->CatGrid->item(i, 1)->font().bold(), i == shown) << i;
    }
  };
  const fs::path mine = dir.path() / (std::string("mine.") + GetParam().extension);
  chooser.Answers = {mine.string()};
  CtrlKey(w, Qt::Key_S);
  ASSERT_EQ(Library().FileName(), mine.string());
  ASSERT_FALSE(Library().IsChanged());
  const Bytes saved = Library().BytesToSave();
  const struct {
    const char* what;
    std::function<void()> run;
  } roads[] = {{"Import",
                [&] {
                  chooser.Answers = {mine.string()};
                  ASSERT_TRUE(FileMenu(w, "Import"));
                }},
               {"drop", [&] { EXPECT_TRUE(test::DropFileFromDesktop(Grid(w)->viewport(), mine)); }}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    show(2);
    prompts.Messages.clear();
    road.run();
    EXPECT_FALSE(Library().IsChanged());
    EXPECT_EQ(Library().FileName(), mine.string());
    EXPECT_EQ(Library().BytesToSave(), saved);
    EXPECT_TRUE(prompts.Messages.empty());
    labelNamesTheGridsCategory();
  }
  prompts.Questions.clear();
  CtrlQ();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// A library loaded whole by Ctrl+O is unchanged: Ctrl+Q quits at once.
TEST_P(LibraryCommandsTest, ALibraryJustLoadedAsksNothingAtQuit) {
  QWidget* w = Open();
  ASSERT_NE(w, nullptr);
  const fs::path other = FileOfItsKind(std::string("other.") + GetParam().extension);
  prompts.SaveAnswers = {SaveAnswer::Discard};
  ASSERT_TRUE(FileMenu(w, "&New"));
  prompts.Questions.clear();
  chooser.Answers = {other.string()};
  CtrlKey(w, Qt::Key_O);
  ASSERT_EQ(Library().FileName(), other.string());
  EXPECT_FALSE(Library().IsChanged());
  CtrlQ();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// A library loaded from a file of another kind (a bank file) takes its name;
// Ctrl+S proposes that file's stem with the library's extension, takes it
// and writes there, the bank file staying as it was.
TEST_P(LibraryCommandsTest, CtrlSAfterLoadingABankFileProposesItsStemWithTheLibrarysExtension) {
  QWidget* w = Open();
  ASSERT_NE(w, nullptr);
  Change();
  const Bytes bankData = Library().BytesToSave();
  const fs::path bank = Write("bankA.syx", bankData);
  prompts.SaveAnswers = {SaveAnswer::Discard};
  ASSERT_TRUE(FileMenu(w, "&New"));
  chooser.Answers = {bank.string()};
  CtrlKey(w, Qt::Key_O);
  ASSERT_EQ(Library().FileName(), bank.string());
  Change();
  const fs::path proposed = dir.path() / (std::string("bankA.") + GetParam().extension);
  chooser.Shown.clear();
  chooser.WhileOpen = [&] { chooser.Answers = {chooser.Shown.back().ProposedName}; };
  CtrlKey(w, Qt::Key_S);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(chooser.Shown[0].ProposedName, proposed.string());
  EXPECT_EQ(Library().FileName(), proposed.string());
  EXPECT_FALSE(Library().IsChanged());
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(proposed, written));
  EXPECT_EQ(written, Library().BytesToSave());
  ASSERT_TRUE(ReadWholeFile(bank, written));
  EXPECT_EQ(written, bankData);
}

// Alt+F typed in the library window opens the window's own File menu, not
// the main window's (the library window is a tool window the main window
// owns, and Qt hands such a window's mnemonics to its owner).
TEST_P(LibraryCommandsTest, AltFOpensTheLibraryWindowsOwnFileMenu) {
  QWidget* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
  QWidget* focus = QApplication::focusWidget();
  QWidget* keys = focus && focus->window() == w ? focus : w;
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QTest::keyClick(keys, Qt::Key_F, Qt::AltModifier);
  qApp->removeEventFilter(&router);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu, window->mnuFile);
  EXPECT_FALSE(window->mnuFile->isVisible());
  bool hasNew = false;
  for (QAction* a : menu->actions()) hasNew = hasNew || a->text() == "&New";
  EXPECT_TRUE(hasNew);
  menu->close();
}

// The window's caption follows the library's mark and name, whichever road
// changes them: a file loaded by the File menu names it, unchanged; a record
// deleted through the Edit menu shows " (changed)" after the name; Ctrl+S
// writes the file and the mark goes; Cancel at the quit keeps it.
TEST_P(LibraryCommandsTest, TheCaptionShowsTheLibrarysMarkAndName) {
  QWidget* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->windowTitle().endsWith(" (changed)"));
  Change();
  EXPECT_TRUE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
  const fs::path own = FileOfItsKind(std::string("own.") + GetParam().extension);
  prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {own.string()};
  ASSERT_TRUE(FileMenu(w, "&Load Library"));
  ASSERT_EQ(Library().FileName(), own.string());
  ASSERT_FALSE(Library().IsChanged());
  const std::string named = w->windowTitle().toStdString();
  EXPECT_NE(named.find(own.string()), std::string::npos) << named;
  EXPECT_FALSE(w->windowTitle().endsWith(" (changed)"));

  QTableWidget* grid = Grid(w);
  ASSERT_NE(grid, nullptr);
  const int last = grid->rowCount() - 1;
  ASSERT_GE(last, 0);
  grid->setCurrentCell(last, 0);
  QAction* remove = nullptr;
  for (QAction* a : w->findChildren<QAction*>())
    if (a->text().startsWith("&Delete")) remove = a;
  ASSERT_NE(remove, nullptr);
  remove->trigger();
  ASSERT_TRUE(Library().IsChanged());
  EXPECT_EQ(w->windowTitle().toStdString(), named + " (changed)");

  // Saved, the library may name its file in other words than loaded.
  CtrlKey(w, Qt::Key_S);
  EXPECT_FALSE(Library().IsChanged());
  const std::string saved = w->windowTitle().toStdString();
  EXPECT_NE(saved.find(own.string()), std::string::npos) << saved;
  EXPECT_FALSE(w->windowTitle().endsWith(" (changed)"));

  Change();
  EXPECT_EQ(w->windowTitle().toStdString(), saved + " (changed)");
  prompts.SaveAnswers = {SaveAnswer::Cancel, SaveAnswer::Save};
  CtrlQ();
  EXPECT_EQ(w->windowTitle().toStdString(), saved + " (changed)");
  CtrlQ();
  EXPECT_TRUE(window->ExitSequenceRan());
}

// Each library window opened the user's way: the program, combination and
// MOSS libraries from the bank window's File menu (the MOSS library while
// bank F is current), the drum sound library from the Drum Kits window's
// library panel, the pattern library from Pattern Edit's "Library" label and
// the effect library from the effect window's "Library" button.
class LibraryRoadsTest : public LibraryCommandsTest {
 protected:
  LibraryRoadsTest() {
    bankLinks = InstallBankWindows(app, window.get(), commands.Links());
    HookBankWindows(app, commands.Services);
    InstallEffectWindows(app, window.get());
    InstallArpGlobalWindows(app, window.get());
    HookPatternWindows(app);
    window->mnuOL->trigger();
    EXPECT_TRUE(app.RunFlags().OfflineMode);
  }
  ~LibraryRoadsTest() override { CloseWindows(); }

  // The mode's bank window from the main window's tool bar.
  BankWindow* Banks(bool programs) {
    window->ToolbarButton(programs ? "PRGmode" : "CMBmode")->trigger();
    return dynamic_cast<BankWindow*>(app.Windows().Loaded(programs ? WindowId::BANKS_Prg : WindowId::BANKS_Cmb));
  }
  // Program edit, from the Program Banks window's edit button.
  BANKS_Prg* ProgramEdit() {
    auto* banks = dynamic_cast<BANKS_Prg*>(Banks(true));
    if (!banks) return nullptr;
    QTest::mouseClick(banks->SEdit(), Qt::LeftButton);
    EXPECT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.ProgramEdit);
    return banks;
  }
  static void ClickChild(QWidget* parent, const QString& text) {
    for (QWidget* child : parent->findChildren<QWidget*>()) {
      auto* button = qobject_cast<QPushButton*>(child);
      auto* label = qobject_cast<QLabel*>(child);
      if ((button && button->text() == text) || (label && label->text() == text)) {
        QTest::mouseClick(child, Qt::LeftButton, {}, child->rect().center());
        return;
      }
    }
    ADD_FAILURE() << "nothing reads " << text.toStdString();
  }
  QWidget* OpenByItsMenu() {
    switch (GetParam().window) {
      case WindowId::Lib_PRG:
      case WindowId::Lib_CMB:
      case WindowId::Lib_MOSS: {
        BankWindow* banks = Banks(GetParam().window != WindowId::Lib_CMB);
        if (!banks) return nullptr;
        if (GetParam().window == WindowId::Lib_MOSS) app.State().Edit.CurrentProgramBank = kMossBank;
        banks->mnuPrgLib->trigger();
        break;
      }
      case WindowId::PhanDrm: {
        app.Drums().OpenDrumKitsWindow();
        auto* kits = dynamic_cast<BANKS_Drm*>(app.Windows().Loaded(WindowId::BANKS_Drm));
        if (!kits) return nullptr;
        QTest::mouseClick(kits->mnpFile[1], Qt::LeftButton);
        break;
      }
      case WindowId::PhanArp: {
        if (!ProgramEdit()) return nullptr;
        ShowArpeggiatorWindow(app);
        auto* arp = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::A_Cnt_Arp));
        if (!arp) return nullptr;
        QTest::keyClick(arp, Qt::Key_E);  // Pattern Edit
        auto* edit = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::BANKS_Arp));
        if (!edit) return nullptr;
        ClickChild(edit, "Library");
        break;
      }
      default: {
        BANKS_Prg* banks = ProgramEdit();
        if (!banks) return nullptr;
        // The third insert effect's label on the edit page.
        QTest::mouseClick(banks->Pane()->Page()->ParV(34), Qt::LeftButton, {}, QPoint(3, 3));
        auto* effect = dynamic_cast<QWidget*>(app.Windows().Loaded(EffectWindowId(2)));
        if (!effect) return nullptr;
        ClickChild(effect, "Library");
        break;
      }
    }
    auto* w = dynamic_cast<QWidget*>(app.Windows().Loaded(GetParam().window));
    return w && w->isVisible() ? w : nullptr;
  }

  std::unique_ptr<ReceiveWindows> bankLinks;
};

// The caption is one base text with the mark added and taken away: a library
// neither loaded nor saved shows its first caption, changed or not; saved, it
// shows the file it was written to, and an edit adds the mark to that; New
// shows the caption of a new library of the model, marked by the next edit.
TEST_P(LibraryRoadsTest, TheCaptionIsOneBaseTextWithTheMarkAddedAndTakenAway) {
  QWidget* w = OpenByItsMenu();
  ASSERT_NE(w, nullptr);
  const std::string start = GetParam().start;
  EXPECT_EQ(w->windowTitle().toStdString(), start);
  Change();
  EXPECT_EQ(w->windowTitle().toStdString(), start + " (changed)");
  Change();
  EXPECT_EQ(w->windowTitle().toStdString(), start + " (changed)");

  const fs::path path = dir.path() / (std::string("mine.") + GetParam().extension);
  chooser.Answers = {path.string()};
  CtrlKey(w, Qt::Key_S);
  ASSERT_FALSE(Library().IsChanged());
  const std::string saved = w->windowTitle().toStdString();
  EXPECT_EQ(saved.rfind("Triton Studio ", 0), 0u) << saved;
  EXPECT_TRUE(saved.ends_with(" - " + path.string())) << saved;
  Change();
  EXPECT_EQ(w->windowTitle().toStdString(), saved + " (changed)");
  CtrlKey(w, Qt::Key_S);
  EXPECT_EQ(w->windowTitle().toStdString(), saved);

  ASSERT_TRUE(FileMenu(w, "&New"));
  const std::string fresh = w->windowTitle().toStdString();
  EXPECT_EQ(fresh.rfind("Triton Studio ", 0), 0u) << fresh;
  EXPECT_EQ(fresh.find(" - "), std::string::npos) << fresh;
  EXPECT_FALSE(fresh.ends_with(" (changed)")) << fresh;
  Change();
  EXPECT_EQ(w->windowTitle().toStdString(), fresh + " (changed)");
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryRoadsTest, ::testing::ValuesIn(kLibraries),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Libraries, LibraryCommandsTest, ::testing::ValuesIn(kLibraries),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Libraries, MergingLibraryCommandsTest, ::testing::ValuesIn(kLibraries, kLibraries + 3),
                         [](const ::testing::TestParamInfo<LibraryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pel
