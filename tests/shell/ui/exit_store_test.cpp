// The working store at the program's quit, through the main window: drum
// kits, patterns and global data edited off-line in their windows reach the
// store at Ctrl+Q or the close box and are there at the next start; a quit
// that changed nothing writes nothing; a store that cannot be written asks
// whether to quit anyway before any window closes, and Cancel keeps the
// program running with everything as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/changed_documents.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/item_names.h"
#include "app/prompts.h"
#include "app/settings.h"
#include "app/ui/value_controls.h"
#include "app/working_folder.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "shell/exit_sequence.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/file_size_limit.h"
#include "support/read_only_folder.h"
#include "support/scripted_file_chooser.h"
#include "support/ui/routed_keys.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

constexpr int kKit = 100;             // a user kit of the Triton Studio
constexpr int kUserPattern = 3;       // user pattern 3
const char kKitName[] = "Offline Kit";
const char kCategory[] = "Voices";    // program category 4 of the global data

// How the user quits.
enum class Quit { CtrlQ, CloseBox };
void PrintTo(Quit q, std::ostream* os) { *os << (q == Quit::CtrlQ ? "CtrlQ" : "CloseBox"); }

// A run before the test's own: it quits having changed nothing, so every
// store file of the Triton Studio is there.
void PrepareStore(const fs::path& folder) {
  RecordingPrompts prompts;
  Application app(folder, TimerFactory{}, &prompts);
  RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });
  LoadWorkingData(app);
  ASSERT_TRUE(RunExitSequence(app, CoreExitSteps(app)));
}

std::vector<fs::path> StoreFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".dat") files.push_back(entry.path());
  return files;
}

class ExitStoreTest : public ::testing::Test {
 protected:
  ExitStoreTest() { PrepareStore(dir.path()); }
  ~ExitStoreTest() override {
    if (window && !window->ExitSequenceRan()) app->Windows().CloseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.reset();
  }

  // The program started on the working folder with the drum kit, pattern and
  // global windows, off-line.
  void Start() {
    app = std::make_unique<Application>(dir.path(), TimerFactory{}, &prompts);
    RunEntryProcedure(*app, [] { return ModelChoiceOfButton(2); });
    LoadWorkingData(*app);
    commands = std::make_unique<MainCommands>(*app);
    window = std::make_unique<Qmain>(*app, *commands);
    InstallDrumWindows(*app, window.get());
    HookDrumWindows(*app);
    InstallArpGlobalWindows(*app, window.get());
    HookPatternWindows(*app);
    window->show();
    window->mnuOL->trigger();
    ASSERT_TRUE(app->RunFlags().OfflineMode);
  }

  template <typename W>
  W* Loaded(WindowId id) {
    return dynamic_cast<W*>(app->Windows().Loaded(id));
  }

  std::string KitName() { return GetDrumKitName(app->Image(), app->Profile(), kKit); }
  std::size_t PatternAt() const { return static_cast<std::size_t>(app->Profile().FirstUserPattern + kUserPattern); }

  // The Drum Kits window: kit 100 chosen from its list.
  BANKS_Drm* OpenKit() {
    app->Windows().Show(WindowId::BANKS_Drm);
    auto* w = Loaded<BANKS_Drm>(WindowId::BANKS_Drm);
    if (!w) return nullptr;
    w->activateWindow();
    QTest::mouseClick(w->PBnCom[0], Qt::LeftButton);
    QListWidgetItem* item = w->BNList->item(kKit);
    if (!item) return nullptr;
    w->BNList->scrollToItem(item);
    QTest::mouseClick(w->BNList->viewport(), Qt::LeftButton, {}, w->BNList->visualItemRect(item).center());
    return app->State().Edit.CurrentDrumKit == kKit ? w : nullptr;
  }
  // Pattern Edit on user pattern 3, opened with E from the arpeggiator window.
  BANKS_Arp* OpenPattern() {
    app->State().Edit.CurrentMode = app->Profile().Modes.ProgramEdit;
    app->State().Edit.CurrentPattern = static_cast<int>(PatternAt());
    ShowArpeggiatorWindow(*app);
    auto* arp = Loaded<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
    if (!arp) return nullptr;
    QTest::keyClick(arp, Qt::Key_E);
    return Loaded<BANKS_Arp>(WindowId::BANKS_Arp);
  }
  // Global Settings from the main window's menu.
  A_Cnt_Glb* OpenGlobal() {
    window->mnuGS->trigger();
    return Loaded<A_Cnt_Glb>(WindowId::A_Cnt_Glb);
  }

  // Kit 100 renamed in its window and one of its keys panned; a note of user
  // pattern 3 switched on; program category 4 renamed in Global Settings.
  void EditOffLine() {
    BANKS_Drm* kits = OpenKit();
    ASSERT_NE(kits, nullptr);
    QTest::mouseClick(kits->Desc, Qt::LeftButton);
    ASSERT_TRUE(kits->ReText->isVisible());
    kits->ReText->selectAll();
    QTest::keyClicks(kits->ReText, kKitName);
    QTest::keyClick(kits->ReText, Qt::Key_Return);
    ASSERT_NE(KitName().find(kKitName), std::string::npos) << KitName();
    const Bytes renamed = app->Image().DrumKit(kKit);
    ValueSlider* pan = kits->Page->DrmSlider[22];
    ASSERT_NE(pan, nullptr);
    ASSERT_TRUE(pan->isEnabled());
    pan->setFocus();
    QTest::keyClick(pan->Inner(), pan->Value() < pan->Max() ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_NE(app->Image().DrumKit(kKit), renamed) << "the key's pan did not change";

    BANKS_Arp* pattern = OpenPattern();
    ASSERT_NE(pattern, nullptr);
    const Bytes before = app->Image().Pattern(PatternAt());
    PatternCanvas* c = pattern->Canvas;
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(PatternCanvas::ColumnLeft(0) + 3, PatternCanvas::RowTop(2) + 3));
    ASSERT_NE(app->Image().Pattern(PatternAt()), before);

    A_Cnt_Glb* global = OpenGlobal();
    ASSERT_NE(global, nullptr);
    QTableWidgetItem* cell = global->PrGrid->item(4, 1);
    ASSERT_NE(cell, nullptr);
    QTest::mouseClick(global->PrGrid->viewport(), Qt::LeftButton, {}, global->PrGrid->visualItemRect(cell).center());
    ASSERT_TRUE(global->ReText->isVisible());
    global->ReText->selectAll();
    QTest::keyClicks(global->ReText, kCategory);
    QTest::keyClick(global->ReText, Qt::Key_Return);
    ASSERT_EQ(rec::Mid(app->Image().GlobalData(), 329 + 4 * 16, 16), "Voices          ");
  }

  // The rename box of kit 100 opened with a click on its name, and the new
  // name typed: the box stays open.
  void TypeKitNameInTheBox(BANKS_Drm* kits) {
    QTest::mouseClick(kits->Desc, Qt::LeftButton);
    ASSERT_TRUE(kits->ReText->isVisible());
    kits->ReText->selectAll();
    QTest::keyClicks(kits->ReText, kKitName);
    ASSERT_TRUE(kits->ReText->isVisible());
    ASSERT_EQ(KitName().find(kKitName), std::string::npos) << "committed before the quit";
  }
  // The kit's name at the next start on the same folder.
  std::string KitNameAtTheNextStart() {
    RecordingPrompts nextPrompts;
    Application next(dir.path(), TimerFactory{}, &nextPrompts);
    RunEntryProcedure(next, [] { return ModelChoiceOfButton(2); });
    LoadWorkingData(next);
    return GetDrumKitName(next.Image(), next.Profile(), kKit);
  }

  void QuitBy(Quit how) {
    if (how == Quit::CtrlQ)
      test::TypeCtrlKey(app->Keys(), window.get(), Qt::Key_Q);
    else
      window->close();
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  std::unique_ptr<Application> app;
  std::unique_ptr<MainCommands> commands;
  std::unique_ptr<Qmain> window;
  // A document that is never changed, telling when it was asked for.
  class AskedDocument : public ChangedDocument {
   public:
    AskedDocument(Application& app, std::function<void()> asked)
        : ChangedDocument(app.Ui()), asked_(std::move(asked)) {}
    std::string DocumentName() const override { return "asked"; }
    bool IsChanged() const override {
      asked_();
      return false;
    }
    bool Save() override { return false; }

   protected:
    std::string Question(DocumentDrop) const override { return "Save?"; }

   private:
    std::function<void()> asked_;
  };
  std::unique_ptr<AskedDocument> otherDocument;
};

class ExitStoreQuitTest : public ExitStoreTest, public ::testing::WithParamInterface<Quit> {};

// What was edited off-line is in the store after the quit, and the next
// start on the same folder loads it into the editor.
TEST_P(ExitStoreQuitTest, OffLineEditsOfKitsPatternsAndGlobalDataAreThereAtTheNextStart) {
  Start();
  EditOffLine();
  const Bytes kit = app->Image().DrumKit(kKit);
  const Bytes pattern = app->Image().Pattern(PatternAt());
  const Bytes global = app->Image().GlobalData();
  prompts.Questions.clear();
  QuitBy(GetParam());
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_TRUE(prompts.Questions.empty());

  RecordingPrompts nextPrompts;
  Application next(dir.path(), TimerFactory{}, &nextPrompts);
  int asked = 0;
  RunEntryProcedure(next, [&] {
    ++asked;
    return ModelChoiceOfButton(2);
  });
  EXPECT_EQ(asked, 0);
  LoadWorkingData(next);
  EXPECT_TRUE(next.Image().DrumKit(kKit) == kit) << "the kit as edited";
  EXPECT_NE(GetDrumKitName(next.Image(), next.Profile(), kKit).find(kKitName), std::string::npos);
  EXPECT_TRUE(next.Image().Pattern(PatternAt()) == pattern) << "the pattern as edited";
  EXPECT_TRUE(next.Image().GlobalData() == global) << "the global data as edited";
  EXPECT_EQ(next.Profile().ProgramCategoryNames[4], "Voices          ");
}

// The windows opened and nothing changed: the quit leaves every store file
// as it was (not replaced, not touched).
TEST_P(ExitStoreQuitTest, AQuitThatChangedNothingWritesNoStoreFile) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const std::vector<fs::path> files = StoreFiles(dir.path());
  ASSERT_GE(files.size(), 3u);
  for (const fs::path& f : files) fs::last_write_time(f, old);
  Start();
  app->Windows().Show(WindowId::BANKS_Drm);
  ASSERT_NE(Loaded<BANKS_Drm>(WindowId::BANKS_Drm), nullptr);
  ASSERT_NE(OpenPattern(), nullptr);
  ASSERT_NE(OpenGlobal(), nullptr);
  QuitBy(GetParam());
  ASSERT_TRUE(window->ExitSequenceRan());
  for (const fs::path& f : files) EXPECT_EQ(fs::last_write_time(f), old) << f.filename();
  EXPECT_EQ(StoreFiles(dir.path()), files);
  EXPECT_TRUE(RemoveWriteTemporaries(dir.path()).empty());
}

// The kit's new name still in the open rename box is an edit: Ctrl+Q or the
// close box commits it before anything is asked or written, so the store
// takes it and the next start has it.
TEST_P(ExitStoreQuitTest, ANameStillInTheOpenRenameBoxIsThereAtTheNextStart) {
  Start();
  BANKS_Drm* kits = OpenKit();
  ASSERT_NE(kits, nullptr);
  TypeKitNameInTheBox(kits);
  prompts.Questions.clear();
  QuitBy(GetParam());
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_NE(KitNameAtTheNextStart().find(kKitName), std::string::npos);
}

// Esc typed in the focused rename box of the active window cancels the
// rename: the box closes and the window stays open; a click elsewhere, the
// next Esc (which closes the window) and the quit commit nothing of it.
TEST_P(ExitStoreQuitTest, ARenameCancelledWithEscIsNotCommittedAtTheQuit) {
  Start();
  BANKS_Drm* kits = OpenKit();
  ASSERT_NE(kits, nullptr);
  kits->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(kits));
  const std::string before = KitName();
  TypeKitNameInTheBox(kits);
  ASSERT_EQ(QApplication::focusWidget(), kits->ReText);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(kits->ReText->isVisible());
  EXPECT_TRUE(kits->isVisible()) << "Esc in the box closed the window";
  QTableWidgetItem* cell = kits->RKGrid->item(0, 0);
  ASSERT_NE(cell, nullptr);
  QTest::mouseClick(kits->RKGrid->viewport(), Qt::LeftButton, {}, kits->RKGrid->visualItemRect(cell).center());
  EXPECT_EQ(KitName(), before);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : kits, Qt::Key_Escape);
  EXPECT_FALSE(kits->isVisible()) << "the second Esc left the window open";
  EXPECT_EQ(KitName(), before);
  QuitBy(GetParam());
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_EQ(KitNameAtTheNextStart(), before);
}

INSTANTIATE_TEST_SUITE_P(Roads, ExitStoreQuitTest, ::testing::Values(Quit::CtrlQ, Quit::CloseBox));

// The Drum Kits, Pattern Edit and Global Settings windows deleted (as their
// owner deletes them) with the rename box open, focused and a name typed:
// the box finishing its edit as Qt tears the window down runs nothing of
// the window (the sanitizer build stops on a call into a window half
// destroyed) and renames nothing.
TEST_F(ExitStoreTest, AWindowDeletedWithItsRenameBoxOpenRenamesNothing) {
  Start();
  struct Case {
    const char* name;
    WindowId id;
    std::function<QLineEdit*()> open;  // the window opened, its box open and focused
  };
  const Case cases[] = {
      {"Drum Kits", WindowId::BANKS_Drm,
       [&]() -> QLineEdit* {
         BANKS_Drm* kits = OpenKit();
         if (!kits) return nullptr;
         QTest::mouseClick(kits->Desc, Qt::LeftButton);
         return kits->ReText;
       }},
      {"Pattern Edit", WindowId::BANKS_Arp,
       [&]() -> QLineEdit* {
         BANKS_Arp* pattern = OpenPattern();
         if (!pattern) return nullptr;
         QTest::mouseClick(pattern->Desc, Qt::LeftButton);
         return pattern->ReText;
       }},
      {"Global Settings", WindowId::A_Cnt_Glb,
       [&]() -> QLineEdit* {
         A_Cnt_Glb* global = OpenGlobal();
         if (!global || !global->PrGrid->item(4, 1)) return nullptr;
         QTest::mouseClick(global->PrGrid->viewport(), Qt::LeftButton, {},
                           global->PrGrid->visualItemRect(global->PrGrid->item(4, 1)).center());
         return global->ReText;
       }},
  };
  // Every kit and pattern the editor's image holds.
  const auto kitsAndPatterns = [&] {
    std::vector<Bytes> all;
    for (int k = 0; k < TritonImage::kMaxDrumKits; ++k) all.push_back(app->Image().DrumKit(k));
    for (int n = 0; n < TritonImage::kMaxPatterns; ++n) all.push_back(app->Image().Pattern(n));
    return all;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QLineEdit* box = c.open();
    ASSERT_NE(box, nullptr);
    auto* w = dynamic_cast<QWidget*>(app->Windows().Loaded(c.id));
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    box->setFocus();
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->selectAll();
    QTest::keyClicks(box, "Not Taken");
    const std::vector<Bytes> kitsAndPatternsBefore = kitsAndPatterns();
    const Bytes global = app->Image().GlobalData();
    delete w;
    EXPECT_EQ(app->Windows().Loaded(c.id), nullptr);
    EXPECT_TRUE(kitsAndPatterns() == kitsAndPatternsBefore);
    EXPECT_TRUE(app->Image().GlobalData() == global);
  }
}

// A Triton's bank of 64 kits loaded on the Studio with the Drum Kits
// window's "&Load Drum Kit Bank", and a file of two patterns with the
// Pattern Edit window's "&Load Pattern Bank ": the kits and patterns past
// the files' ends keep their edits, in the store and at the next start.
TEST_F(ExitStoreTest, ShortKitAndPatternBankFilesKeepTheRestAtTheNextStart) {
  Start();
  EditOffLine();
  const Bytes kit = app->Image().DrumKit(kKit);
  const Bytes pattern = app->Image().Pattern(PatternAt());
  ScriptedFileChooser chooser;
  app->FileDialogs().SetChooser(&chooser);
  const auto named = [](Bytes record, std::string name) {
    name.resize(16, ' ');
    return record.replace(0, 16, name);
  };
  Bytes kits, patterns;
  for (int k = 0; k < 64; ++k) kits += named(MakeEmptyDrumKitData(), "Bank Kit " + std::to_string(k));
  for (int n = 0; n < 2; ++n) patterns += named(MakeInitialPattern(), "File Pattern " + std::to_string(n));
  const std::string kitFile = (dir.path() / "triton.dkb").string(), patternFile = (dir.path() / "two.ptb").string();
  ASSERT_TRUE(WriteWholeFile(kitFile, kits));
  ASSERT_TRUE(WriteWholeFile(patternFile, patterns));
  prompts.Messages.clear();
  prompts.Questions.clear();
  prompts.Answers = {false, false};

  BANKS_Drm* drums = OpenKit();
  ASSERT_NE(drums, nullptr);
  chooser.Answers = {kitFile};
  QTest::mouseClick(drums->mnpFile[0], Qt::LeftButton);
  auto* voice = Loaded<A_Drm_Voice>(WindowId::A_Drm_Voice);
  ASSERT_NE(voice, nullptr);
  QMenu* file = voice->FileMenu();
  ASSERT_TRUE(file->isVisible());
  ASSERT_NE(file, nullptr);
  QAction* load = nullptr;
  for (QAction* a : file->actions())
    if (a->text() == "&Load Drum Kit Bank") load = a;
  ASSERT_NE(load, nullptr);
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(load).center());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_NE(prompts.Messages[0].find("This file holds 64 drum kits; the Triton Studio has 144."), std::string::npos);

  BANKS_Arp* edit = OpenPattern();
  ASSERT_NE(edit, nullptr);
  CommandPanel* panel = nullptr;
  for (CommandPanel* p : edit->findChildren<CommandPanel*>())
    if (p->text() == "File") panel = p;
  ASSERT_NE(panel, nullptr);
  chooser.Answers = {patternFile};
  QTest::mouseClick(panel, Qt::LeftButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  load = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "&Load Pattern Bank ") load = a;
  ASSERT_NE(load, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(load).center());
  ASSERT_EQ(prompts.Messages.size(), 2u);
  EXPECT_NE(prompts.Messages[1].find("This file holds 2 patterns;"), std::string::npos);
  EXPECT_EQ(prompts.Questions.size(), 2u) << "Send Loaded bank, twice";
  app->FileDialogs().SetChooser(nullptr);

  QuitBy(Quit::CtrlQ);
  ASSERT_TRUE(window->ExitSequenceRan());
  RecordingPrompts nextPrompts;
  Application next(dir.path(), TimerFactory{}, &nextPrompts);
  RunEntryProcedure(next, [] { return ModelChoiceOfButton(2); });
  LoadWorkingData(next);
  EXPECT_EQ(rec::Mid(next.Image().DrumKit(63), 1, 11), "Bank Kit 63");
  EXPECT_TRUE(next.Image().DrumKit(kKit) == kit) << "kit 100 as edited";
  const std::size_t first = static_cast<std::size_t>(next.Profile().FirstUserPattern);
  EXPECT_EQ(rec::Mid(next.Image().Pattern(first + 1), 1, 14), "File Pattern 1");
  EXPECT_TRUE(next.Image().Pattern(PatternAt()) == pattern) << "user pattern 3 as edited";
}

// A model change over a folder with room for the settings but not for the
// edited kits and patterns (a file-size limit of 4 KB): the one question
// names what could not be written. Cancel leaves the settings file as it
// was, naming the running model, and leaves no temporary; "Change the model
// anyway" then writes the settings naming the chosen model.
TEST_F(ExitStoreTest, ACancelledModelChangeLeavesTheSettingsNamingTheRunningModel) {
  Start();
  EditOffLine();
  const fs::path settings = dir.path() / kSettingsFileName;
  prompts.Questions.clear();
  prompts.Messages.clear();
  EXPECT_TRUE(test::RunWithFileSizeLimit(4096, [&] {
    bool ok = true;
    auto expect = [&ok](bool what, const std::string& text) {
      if (!what) std::fprintf(stderr, "failed: %s\n", text.c_str());
      ok = ok && what;
    };
    Bytes before;
    expect(ReadWholeFile(settings, before), "the settings file is there");
    prompts.Answers = {false};
    window->mnuModel[0]->trigger();  // Triton LE
    const std::string q = prompts.Questions.empty() ? "" : prompts.Questions[0];
    expect(prompts.Questions.size() == 1, "one question");
    expect(q.rfind("The drum kits and the patterns could not be written", 0) == 0, q);
    expect(q.find("File too large") != std::string::npos, q);
    expect(q.find("Change the model anyway?") != std::string::npos, q);
    expect(!window->ExitSequenceRan() && window->isVisible(), "the model change went on");
    expect(app->Profile().ModelCode == kModelTritonStudio, "the model changed");
    Bytes after;
    expect(ReadWholeFile(settings, after) && after == before, "the settings file changed");
    Settings back;
    expect(ReadSettings(dir.path(), back) && back.ModelCode == kModelTritonStudio && back.IsExtreme == 0,
           "the settings name another model");
    expect(RemoveWriteTemporaries(dir.path()).empty(), "a temporary was left");

    prompts.Answers = {true};
    window->mnuModel[0]->trigger();
    expect(prompts.Questions.size() == 2, "asked again");
    expect(window->ExitSequenceRan(), "the model change did not go on");
    Settings chosen;
    expect(ReadSettings(dir.path(), chosen) && chosen.ModelCode == kModelTritonLE, "the settings name the Triton LE");
    return ok;
  }));
}

// A working folder that cannot be written: the quit asks one question, after
// the other quit questions and before any window closes, naming the settings
// and the parts of the store that could not be written; a model change asks
// it in its own words. Cancel at Ctrl+Q and at a model change keeps the
// program running with its windows and edits; OK at the close box quits, and
// the old store files stay whole. Nothing else is said.
TEST_F(ExitStoreTest, ASettingsFileAndAStoreThatCannotBeWrittenAskOneQuestion) {
  Start();
  EditOffLine();
  const Bytes kit = app->Image().DrumKit(kKit);
  const fs::path kits = dir.path() / "tstdrk.dat";
  Bytes before;
  ASSERT_TRUE(ReadWholeFile(kits, before));
  // Another document's quit question: asked first, while no question of
  // the store has been.
  std::vector<std::size_t> questionsBefore;
  otherDocument = std::make_unique<AskedDocument>(*app, [&] { questionsBefore.push_back(prompts.Questions.size()); });
  app->Windows().AddDocument(*otherDocument);
  prompts.Questions.clear();
  prompts.Messages.clear();

  EXPECT_TRUE(test::RunWithReadOnlyFolder(dir.path(), [&] {
    bool ok = true;
    auto expect = [&ok](bool what, const char* text) {
      if (!what) std::fprintf(stderr, "failed: %s\n", text);
      ok = ok && what;
    };
    auto stillRunning = [&] {
      expect(!window->ExitSequenceRan(), "the exit went on");
      expect(window->isVisible(), "the main window closed");
      for (WindowId id : {WindowId::BANKS_Drm, WindowId::BANKS_Arp, WindowId::A_Cnt_Glb}) {
        auto* w = dynamic_cast<QWidget*>(app->Windows().Loaded(id));
        expect(w && w->isVisible(), "a window closed");
      }
      expect(app->Image().DrumKit(kKit) == kit, "the kit changed");
      expect(app->Profile().ModelCode == kModelTritonStudio && !app->Profile().IsExtreme, "the model changed");
    };

    prompts.Answers = {false};
    test::TypeCtrlKey(app->Keys(), window.get(), Qt::Key_Q);
    expect(questionsBefore == std::vector<std::size_t>{0}, "the other quit question first");
    expect(prompts.Questions.size() == 1, "one question");
    const std::string q = prompts.Questions.empty() ? "" : prompts.Questions[0];
    expect(q.rfind("The settings, the drum kits, the patterns, the global data and the list of the places changed in the editor "
                   "could not be written", 0) == 0,
           q.c_str());
    expect(q.find("pelmoranth.ini: Permission denied") != std::string::npos, "the settings file and why");
    // The list of the marks goes first; with it refused, no record goes in.
    expect(q.find("tstedited.txt: Permission denied") != std::string::npos, "the file and why");
    expect(q.find("The other files were not written: the places they change could not be marked first.") !=
               std::string::npos,
           "the records held back");
    expect(q.find("Quit anyway?") != std::string::npos, "the question");
    stillRunning();

    prompts.Answers = {false};
    window->mnuModel[0]->trigger();  // Triton LE
    expect(questionsBefore == std::vector<std::size_t>{0, 1}, "the other quit question first");
    expect(prompts.Questions.size() == 2, "asked at the model change");
    const std::string m = prompts.Questions.size() < 2 ? "" : prompts.Questions[1];
    expect(m.rfind("The settings, the drum kits, the patterns, the global data and the list of the places changed in the editor "
                   "could not be written", 0) == 0,
           m.c_str());
    expect(m.find("Change the model anyway?") != std::string::npos, m.c_str());
    expect(m.find("Without the settings the next start keeps the model it had.") != std::string::npos, m.c_str());
    expect(m.find("Quit") == std::string::npos, m.c_str());
    expect(!window->mnuModel[0]->isChecked() && window->mnuModel[3]->isChecked(), "the model menu's marks");
    stillRunning();

    prompts.Answers = {true};
    window->close();
    expect(questionsBefore == std::vector<std::size_t>{0, 1, 2}, "the other quit question first");
    expect(prompts.Questions.size() == 3, "asked at the close box");
    expect(window->ExitSequenceRan(), "OK quits");
    expect(app->Windows().Loaded(WindowId::BANKS_Drm) == nullptr, "the windows close after OK");
    expect(prompts.Messages.empty(), prompts.Messages.empty() ? "" : prompts.Messages[0].c_str());
    return ok;
  }));
  Bytes after;
  ASSERT_TRUE(ReadWholeFile(kits, after));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(RemoveWriteTemporaries(dir.path()).empty());
}

// Nothing of the store changed, the settings file cannot be written: the
// same one question, naming the settings alone, at Ctrl+Q and at a model
// change; Cancel keeps the program running, OK at the close box quits.
TEST_F(ExitStoreTest, ASettingsFileThatCannotBeWrittenIsAskedAsTheStoreIs) {
  Start();
  const fs::path settings = dir.path() / kSettingsFileName;
  Bytes before;
  ASSERT_TRUE(ReadWholeFile(settings, before));
  prompts.Questions.clear();
  prompts.Messages.clear();

  EXPECT_TRUE(test::RunWithReadOnlyFolder(dir.path(), [&] {
    bool ok = true;
    auto expect = [&ok](bool what, const std::string& text) {
      if (!what) std::fprintf(stderr, "failed: %s\n", text.c_str());
      ok = ok && what;
    };
    const std::string why = "Cannot write " + settings.string() + ": Permission denied";
    const std::string kept = "\nCancel keeps the program running with everything as it is.";

    prompts.Answers = {false};
    test::TypeCtrlKey(app->Keys(), window.get(), Qt::Key_Q);
    expect(prompts.Questions == std::vector<std::string>{"The settings could not be written to the working folder.\n" +
                                                         why +
                                                         "\nQuit anyway? The changes not written are then lost." +
                                                         kept},
           prompts.Questions.empty() ? "no question" : prompts.Questions.back());
    expect(!window->ExitSequenceRan() && window->isVisible(), "the exit went on");

    prompts.Answers = {false};
    window->mnuModel[0]->trigger();  // Triton LE
    expect(prompts.Questions.size() == 2 &&
               prompts.Questions[1] == "The settings could not be written to the working folder.\n" + why +
                                           "\nChange the model anyway? The changes not written are then "
                                           "lost.\nWithout the settings the next start keeps the model it "
                                           "had." + kept,
           prompts.Questions.empty() ? "no question" : prompts.Questions.back());
    expect(!window->ExitSequenceRan() && window->isVisible(), "the model change went on");
    expect(app->Profile().ModelCode == kModelTritonStudio && !app->Profile().IsExtreme, "the model changed");

    prompts.Answers = {true};
    window->close();
    expect(prompts.Questions.size() == 3, "asked at the close box");
    expect(window->ExitSequenceRan(), "OK quits");
    expect(prompts.Messages.empty(), prompts.Messages.empty() ? "" : prompts.Messages[0]);
    return ok;
  }));
  Bytes after;
  ASSERT_TRUE(ReadWholeFile(settings, after));
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace pel

