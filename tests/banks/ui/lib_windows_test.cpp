// The library and phantom bank windows on line to the instrument stand-in:
// the write of a library selection into a bank, the send column with and
// without "Auto write", "All RAM Banks", the row exchange by a drag in the
// number column, Esc; the phantom windows' bank commands and audition.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "app/ui/pictures.h"
#include "banks/category_library.h"
#include "banks/phantom_banks.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "files/all_data_file.h"
#include "files/combi_with_programs.h"
#include "shell/ui/window_hooks.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/test_paths.h"
#include "support/ui/desktop_drop.h"

namespace pel {
namespace {

class LibWindowsTest : public ::testing::Test {
 protected:
  explicit LibWindowsTest(int model = kModelTriton, bool extreme = false) : s(model, extreme) {
    s.app.FileDialogs().SetChooser(&chooser);
    InstallLibraryWindows(s.app, nullptr);
    HookLibraryWindows(s.app);
    InstallPhantomWindows(s.app, nullptr);
    // Banks A-E; bank F keeps the stand-in's MOSS programs.
    for (int b = 0; b < 6; ++b) {
      if (IsMossBank(s.app.Profile(), b)) continue;
      std::vector<Bytes> bank;
      for (int n = 0; n < 128; ++n) bank.push_back(Program(b * 1000 + n, n % 16));
      EXPECT_EQ(s.app.Image().PutProgramBank(b, std::move(bank)), "") << b;
    }
  }
  ~LibWindowsTest() override {
    for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_CMB, WindowId::Phan_PRG, WindowId::Phan_CMB}) {
      s.app.Windows().SetOpen(id, false);
      if (ManagedWindow* w = s.app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
    }
  }
  Bytes Program(int seed, int category) {
    Bytes r = test::FormedProgram(540, seed);
    std::string n = "Prog " + std::to_string(seed);
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, 207, category);
    return r;
  }
  // The combination with its eight timbres on A000-A007, programs the
  // editor holds: filed, it carries all eight.
  Bytes PlayingHeldPrograms(Bytes combi) {
    for (int t = 0; t < 8; ++t) {
      const int at = s.app.Profile().Combi.TimbreStart(t + 1);
      rec::Set(combi, at, t);
      rec::Set(combi, at + 1, 0);
    }
    return combi;
  }
  template <class W>
  W* Open(WindowId id) {
    s.app.Windows().Show(id);
    return dynamic_cast<W*>(s.app.Windows().Loaded(id));
  }
  void Click(QTableWidget* t, int row, int column) {
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, column)).center());
  }

  test::StandInSession s;
  ScriptedFileChooser chooser;
  KeyEventRouter keys{s.app.Keys()};
};

// The program library window shows the picture of the model (the Extreme's
// or the Triton's); the combination library has none.
TEST(LibraryModelPicture, TheProgramLibraryShowsThePictureOfTheModel) {
  struct Case {
    int model;
    bool extreme;
    int picture;
  };
  for (const Case c : {Case{kModelTriton, false, 600}, Case{kModelTritonStudio, false, 600},
                       Case{kModelTritonStudio, true, 500}}) {
    SCOPED_TRACE(std::to_string(c.model) + (c.extreme ? " Extreme" : ""));
    test::StandInSession s(c.model, c.extreme);
    InstallLibraryWindows(s.app, nullptr);
    HookLibraryWindows(s.app);
    for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_CMB}) {
      s.app.Windows().Show(id);
      auto* w = dynamic_cast<CategoryLibraryWindow*>(s.app.Windows().Loaded(id));
      ASSERT_NE(w, nullptr);
      if (id == WindowId::Lib_CMB) {
        EXPECT_EQ(w->SketchCnt1(), nullptr);
      } else {
        ASSERT_NE(w->SketchCnt1(), nullptr);
        EXPECT_TRUE(w->SketchCnt1()->isVisible());
        EXPECT_EQ(w->SketchCnt1()->PictureId(), c.picture);
        EXPECT_FALSE(PictureById(c.picture).isNull());
      }
      s.app.Windows().SetOpen(id, false);
      delete dynamic_cast<QWidget*>(w);
    }
  }
}

TEST_F(LibWindowsTest, WriteSelectionAsksAndWritesUpToSlot127) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Triton Program Library");
  CategoryLibrary& lib = s.app.ProgramLibrary();
  lib.SortItOut({Program(1, 4), Program(2, 4), Program(3, 4)});
  w->ShowCategory(4);
  ASSERT_EQ(w->GridX()->rowCount(), 3);
  EXPECT_EQ(w->CatNu(4)->text(), "3");

  // Bank B, rows 126 and 127: two of the three records fit.
  w->Lib_PBnCom_Click();
  ASSERT_TRUE(w->BNList()->isVisible());
  QListWidgetItem* bankB = w->BNList()->item(1);
  QTest::mouseClick(w->BNList()->viewport(), Qt::LeftButton, {}, w->BNList()->visualItemRect(bankB).center());
  EXPECT_EQ(w->PBnCom()->text(), "Bank B");
  EXPECT_EQ(w->PrGrid()->item(126, 0)->text(), "B126");
  w->PrGrid()->setCurrentCell(126, 1);
  w->GridX()->setCurrentCell(0, 1);
  w->GridX()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 3), true);
  s.prompts.Questions.clear();
  w->WriteSelection();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  // What goes where: the library's first two rows into B126 and B127.
  EXPECT_EQ(s.prompts.Questions[0],
            "Write the library's 2 programs \"Prog 1\" to \"Prog 2\"\r\ninto B126-B127, replacing\r\n"
            "B126:Prog 1126\r\n   to \r\nB127:Prog 1127 ?");
  // One slot at a time, each after the instrument's answer to the one before.
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
  s.Pump();
  EXPECT_EQ(s.SentWith(0x4C).size(), 2u);
  EXPECT_EQ(s.app.Image().Program(1, 126), lib.Categories()[4][0]);
  EXPECT_EQ(s.app.Image().Program(1, 127), lib.Categories()[4][1]);
  EXPECT_EQ(w->PrGrid()->item(127, 1)->text().trimmed(), "Prog 2");

  // One record: the one-slot question; Cancel writes nothing.
  w->PrGrid()->setCurrentCell(5, 1);
  w->GridX()->clearSelection();
  w->GridX()->setCurrentCell(2, 1);
  s.prompts.Questions.clear();
  s.prompts.Answers = {false};
  w->WriteSelection();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Replace : \r\nB005:Prog 1005 ?");
  EXPECT_EQ(s.SentWith(0x4C).size(), 2u);

  // A category list in the bank view: the button does nothing.
  w->Lib_PBnCom_Click();
  const int entries = w->BNList()->count();
  QListWidgetItem* category0 = w->BNList()->item(entries - 16);  // the first category entry
  w->BNList()->scrollToItem(category0);
  QTest::mouseClick(w->BNList()->viewport(), Qt::LeftButton, {}, w->BNList()->visualItemRect(category0).center());
  EXPECT_FALSE(w->BNList()->isVisible());
  EXPECT_FALSE(w->ViewShowsBank());
  EXPECT_GE(w->PrGrid()->rowCount(), 5 * 8);  // banks A-E hold eight programs each
  w->WriteSelection();
  EXPECT_EQ(s.SentWith(0x4C).size(), 2u);

  // Esc hides.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(LibWindowsTest, SendColumnPlaysOrWrites) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
  ASSERT_NE(w, nullptr);
  s.app.ProgramLibrary().SortItOut({Program(7, 0)});
  w->ShowCategory(0);
  s.app.State().Edit.CurrentProgramBank = 2;
  s.app.State().Edit.CurrentProgramNumber = 9;
  w->ShowWindow();
  EXPECT_EQ(w->AutoWrite()->text(), "Auto write to Bn: C Pr: 009");

  Click(w->GridX(), 0, 3);
  EXPECT_EQ(s.SentWith(0x40).size(), 1u);
  EXPECT_EQ(s.app.State().Edit.CurrentProgram, Program(7, 0));
  s.Pump();

  w->AutoWrite()->setChecked(true);
  Click(w->GridX(), 0, 3);
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
  // The slot takes it on the instrument's ACK.
  EXPECT_NE(s.app.Image().Program(2, 9), Program(7, 0));
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(2, 9), Program(7, 0));
  // The current slot was written: the editor takes the record as well.
  EXPECT_EQ(s.SentWith(0x40).size(), 2u);

  // The GM bank: the box is disabled and the record is played.
  s.app.State().Edit.CurrentProgramBank = GmBankImageIndex(s.app.Profile());
  w->ShowWindow();
  EXPECT_FALSE(w->AutoWrite()->isEnabled());
  Click(w->GridX(), 0, 3);
  EXPECT_EQ(s.SentWith(0x40).size(), 3u);
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
}

TEST_F(LibWindowsTest, AllRamBanksSkipsBankFAndNumberDragSwapsTwoRows) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.ProgramLibrary();
  QMenu* loadFrom = nullptr;
  for (QAction* a : w->FileMenu()->actions())
    if (a->menu()) loadFrom = a->menu();
  ASSERT_NE(loadFrom, nullptr);
  for (QAction* a : loadFrom->actions())
    if (a->text() == "All RAM Banks") a->trigger();
  // Banks A-E only (no EXB banks on the keyboard): 640 programs.
  EXPECT_EQ(lib.TotalCount(), 5 * 128);
  EXPECT_EQ(lib.Count(0), 5 * 8);

  w->ShowCategory(0);
  const Bytes r3 = lib.Shown()[2], r7 = lib.Shown()[6], r5 = lib.Shown()[4];
  QTableWidget* g = w->GridX();
  const QPoint from = g->visualItemRect(g->item(2, 0)).center();
  const QPoint to = g->visualItemRect(g->item(6, 0)).center();
  QTest::mousePress(g->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, to);
  EXPECT_EQ(lib.Shown()[2], r7);
  EXPECT_EQ(lib.Shown()[6], r3);
  EXPECT_EQ(lib.Shown()[4], r5);
  EXPECT_EQ(g->item(2, 1)->text().toStdString(), r7.substr(0, 16));
}

TEST_F(LibWindowsTest, CombinationLibraryFilesWithProgramsAndSendsTheBareRecord) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  Bytes combi = PlayingHeldPrograms(test::FormedCombi(448, 5));
  rec::Put(combi, 1, "Library Combi   ");
  rec::Set(combi, 215, 2);
  ASSERT_EQ(s.app.Image().PutCombi(0, 0, combi), "");
  w->AddSelectionToLib(0, 0);
  CategoryLibrary& lib = s.app.CombiLibrary();
  ASSERT_EQ(lib.Count(2), 1);
  EXPECT_EQ(lib.Categories()[2][0].size(), 4928u);
  EXPECT_EQ(lib.ShownCategory, 2);
  ASSERT_EQ(w->GridX()->rowCount(), 1);
  EXPECT_EQ(w->Stat()->text().toStdString(), " Adding: Library Combi    -> " + lib.CategoryName(2));

  s.app.State().Edit.CurrentCombiBank = 1;
  s.app.State().Edit.CurrentCombiNumber = 3;
  w->AutoWrite()->setChecked(true);
  Click(w->GridX(), 0, 3);
  ASSERT_EQ(s.SentWith(0x4D).size(), 1u);
  s.Pump();
  EXPECT_EQ(s.app.Image().Combi(1, 3), combi);
}

TEST_F(LibWindowsTest, PhantomWindowsCommands) {
  auto* w = Open<PhantomBankWindow>(WindowId::Phan_PRG);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Program Phantom Banks");
  EXPECT_EQ(w->Combo1()->item(3)->text(), "Program Bank 003");
  EXPECT_EQ(w->Grid()->item(0, 0)->text(), "P000");
  // Load From bank B, then Copy To Bank D: the image changes, nothing is sent.
  w->LoadFrom(1);
  EXPECT_EQ(w->Grid()->item(5, 1)->text().trimmed(), "Prog 1005");
  const std::size_t sent = s.link.Sent.size();
  w->CopyToBank(3);
  EXPECT_EQ(s.app.Image().Program(3, 5), Program(1005, 5));
  EXPECT_EQ(s.link.Sent.size(), sent);

  // The audition plays, or writes with Auto write.
  s.app.State().Edit.CurrentProgramBank = 0;
  s.app.State().Edit.CurrentProgramNumber = 1;
  w->ShowWindow();
  EXPECT_EQ(w->AutoWrite()->text(), "Auto write to Bn: A Pr: 001");
  Click(w->Grid(), 5, 3);
  EXPECT_EQ(s.SentWith(0x40).size(), 1u);
  s.Pump();
  w->AutoWrite()->setChecked(true);
  Click(w->Grid(), 5, 3);
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(0, 1), Program(1005, 5));

  // Save names the list entry after the file; Ctrl+S through MENUSHORT.
  chooser.Answers = {(s.dir.path() / "MyBank.tpb").string()};
  w->Combo1()->setCurrentRow(3);
  w->LoadFrom(1);
  w->MENUSHORT('S');
  EXPECT_EQ(w->Combo1()->item(3)->text(), "003 MyBank");

  // Clear Bank and Insert Initial.
  w->ClearBank();
  EXPECT_EQ(w->Grid()->item(0, 1)->text(), "");
  w->InsertInitial();
  EXPECT_FALSE(w->Grid()->item(0, 1)->text().isEmpty());

  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());

  auto* c = Open<PhantomBankWindow>(WindowId::Phan_CMB);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), "Combination Phantom Banks");
  EXPECT_EQ(c->Combo1()->item(0)->text(), "combi Bank 000");
  EXPECT_EQ(c->Grid()->item(127, 0)->text(), "C127");
}

TEST_F(LibWindowsTest, AChangedLibraryIsAskedForBeforeQuittingAndGeneticsLoadsTheWindow) {
  // Filing from the genetics window loads the library window, hidden.
  s.app.CategoryLibraries().SortProgramsIntoLibrary({Program(3, 3)});
  auto* w = dynamic_cast<CategoryLibraryWindow*>(s.app.Windows().Loaded(WindowId::Lib_PRG));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(s.app.ProgramLibrary().Count(3), 1);

  // Closing while loaded only hides. The question comes before the program
  // decides to quit; No goes on without saving, and the final unload asks
  // nothing more.
  w->UnloadWindow();
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::Lib_PRG), w);
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  EXPECT_TRUE(s.app.Windows().MayDropDocuments());
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Save Program Library? ");  // no file yet: no empty line
  s.app.Windows().CloseAllWindows();
  EXPECT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::Lib_PRG), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Library files: what the program saves it loads again, and a load or
// save that fails or is cancelled changes nothing ----

namespace fs = std::filesystem;

class LibraryFilesTest : public LibWindowsTest {
 protected:
  explicit LibraryFilesTest(int model = kModelTriton, bool extreme = false) : LibWindowsTest(model, extreme) {
    qApp->installEventFilter(&keys);
  }
  ~LibraryFilesTest() override { qApp->removeEventFilter(&keys); }

  // A File menu item, chosen.
  static void Menu(CategoryLibraryWindow* w, const QString& caption) {
    for (QAction* a : w->FileMenu()->actions()) {
      if (a->text() == caption) {
        a->trigger();
        return;
      }
    }
    ADD_FAILURE() << "no File item " << caption.toStdString();
  }
  // A Ctrl key typed in the library grid.
  static void CtrlKey(CategoryLibraryWindow* w, Qt::Key key) {
    w->activateWindow();
    w->GridX()->setFocus();
    QTest::keyClick(w->GridX(), key, Qt::ControlModifier);
  }
  // A file dragged from the desktop and dropped on the library grid.
  // n different combinations filed with their eight programs (4,928 bytes
  // each), named prefix + number, spread over the categories in turn. Built
  // from one filed combination (which goes again), as filing them one by
  // one would leave them, and filed as they are.
  void FillCombis(int n, const std::string& prefix) {
    CategoryLibrary& lib = s.app.CombiLibrary();
    Bytes bare = PlayingHeldPrograms(test::FormedCombi(448, 77));
    rec::Set(bare, 215, 0);
    ASSERT_EQ(lib.AddToCategory(bare, FilingPolicy::OwnCategory).Result, FilingResult::Filed);
    const Bytes filed = lib.Category(0).back();
    RemoveLast(lib, 0);
    ASSERT_EQ(filed.size(), 4928u);
    for (int i = 0; i < n; ++i) {
      Bytes r = filed;
      std::string name = prefix + std::to_string(i);
      name.resize(16, ' ');
      rec::Put(r, 1, name);
      rec::Set(r, 215, i % 16);
      ASSERT_EQ(lib.AddToCategory(r, FilingPolicy::OwnCategory).Result, FilingResult::Filed);
    }
  }
  // Deletes the last record of a category, the category shown staying.
  static void RemoveLast(CategoryLibrary& lib, int category) {
    const int shown = lib.ShownCategory;
    lib.ShownCategory = category;
    lib.DeleteRows(lib.Count(category), lib.Count(category));
    lib.ShownCategory = shown;
  }
  fs::path Write(const std::string& name, const Bytes& data) {
    const fs::path path = s.dir.path() / name;
    EXPECT_TRUE(WriteWholeFile(path, data));
    return path;
  }
  // n combinations filed (FillCombis), one a category from 0 on, and saved
  // by Save Library As to `path`: the file's bytes, 4,948 a block.
  Bytes SaveCombis(CategoryLibraryWindow* w, int n, const std::string& prefix, const fs::path& path) {
    FillCombis(n, prefix);
    chooser.Answers = {path.string()};
    Menu(w, "&Save Library As...");
    Bytes file;
    EXPECT_TRUE(ReadWholeFile(path, file));
    EXPECT_EQ(file.size(), static_cast<std::size_t>(n) * 4948u);
    return file;
  }
  // The roads a library file comes in by: Load Library (its question
  // answered No), Import, and a drop from the desktop on the library grid.
  struct FileRoad {
    const char* what;
    std::function<void(CategoryLibraryWindow*, const fs::path&)> run;
  };
  std::vector<FileRoad> FileRoads() {
    return {
        {"Load Library",
         [this](CategoryLibraryWindow* w, const fs::path& path) {
           s.prompts.SaveAnswers = {SaveAnswer::Discard};  // "Save ... Library?": No
           chooser.Answers = {path.string()};
           CtrlKey(w, Qt::Key_O);
         }},
        {"Import",
         [this](CategoryLibraryWindow* w, const fs::path& path) {
           chooser.Answers = {path.string()};
           CtrlKey(w, Qt::Key_I);
         }},
        {"drop",
         [](CategoryLibraryWindow* w, const fs::path& path) {
           EXPECT_TRUE(test::DropFileFromDesktop(w->GridX()->viewport(), path));
         }},
    };
  }
};

// About 3,500 combinations with their programs make a file past the 16 MB of
// earlier versions: Save Library As writes it and Load Library reads it all
// back.
TEST_F(LibraryFilesTest, ACombinationLibraryPastSixteenMegabytesSavesAndLoadsBackWhole) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.CombiLibrary();
  FillCombis(3500, "Big ");
  const auto before = lib.Categories();
  const fs::path path = s.dir.path() / "big.tlc";
  chooser.Answers = {path.string()};
  Menu(w, "&Save Library As...");
  EXPECT_TRUE(s.prompts.Messages.empty());
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 3500u * 4948u);
  EXPECT_GT(fs::file_size(path), 16u << 20);
  EXPECT_FALSE(lib.IsChanged());

  Menu(w, "&New");
  EXPECT_EQ(lib.TotalCount(), 0);
  chooser.Answers = {path.string()};
  CtrlKey(w, Qt::Key_O);
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(lib.TotalCount(), 3500);
  EXPECT_TRUE(lib.Categories() == before);
  EXPECT_EQ(lib.FileName(), path.string());
  EXPECT_EQ(w->windowTitle().toStdString(), s.app.Profile().ModelName + " combi Library - " + path.string());
}

// A library past 64 MB would make a file no library reader takes: Save and
// Save Library As refuse it aloud, and the library keeps its records, file
// name, caption and changed mark. OK to the question of New or Load Library
// then saves nothing, so neither goes on.
TEST_F(LibraryFilesTest, ALibraryLargerThanAnyLibraryFileIsNotSavedAndNothingReplacesIt) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.CombiLibrary();
  FillCombis(3, "Small ");
  const fs::path small = s.dir.path() / "small.tlc";
  chooser.Answers = {small.string()};
  Menu(w, "&Save Library As...");
  ASSERT_FALSE(lib.IsChanged());
  const std::uintmax_t smallSize = fs::file_size(small);

  FillCombis(13600, "Huge ");  // 13,603 blocks of 4,948 bytes: 67.3 MB
  const std::uintmax_t size = 13603u * 4948u;
  ASSERT_GT(size, kLibraryFileCap.Max);
  const std::string title = w->windowTitle().toStdString();
  s.prompts.Messages.clear();
  CtrlKey(w, Qt::Key_S);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], FileTooLargeToSaveMessage(small, size, kLibraryFileCap));
  EXPECT_EQ(fs::file_size(small), smallSize);

  const fs::path other = s.dir.path() / "other.tlc";
  chooser.Answers = {other.string()};
  Menu(w, "&Save Library As...");
  ASSERT_EQ(s.prompts.Messages.size(), 2u);
  EXPECT_EQ(s.prompts.Messages[1], FileTooLargeToSaveMessage(other, size, kLibraryFileCap));
  EXPECT_FALSE(fs::exists(other));
  EXPECT_EQ(lib.TotalCount(), 13603);
  EXPECT_EQ(lib.FileName(), small.string());
  EXPECT_EQ(w->windowTitle().toStdString(), title);
  EXPECT_TRUE(lib.IsChanged());

  const struct {
    const char* what;
    std::function<void()> run;
  } roads[] = {{"New", [&] { Menu(w, "&New"); }}, {"Load Library", [&] { CtrlKey(w, Qt::Key_O); }}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    s.prompts.Questions.clear();
    s.prompts.SaveAnswers = {SaveAnswer::Save};
    chooser.Shown.clear();
    chooser.Answers = {small.string()};
    road.run();
    ASSERT_EQ(s.prompts.Questions.size(), 1u);
    EXPECT_EQ(s.prompts.Questions[0], "Save Combination Library? \n" + small.string());
    EXPECT_TRUE(chooser.Shown.empty());
    EXPECT_EQ(lib.TotalCount(), 13603);
    EXPECT_EQ(lib.FileName(), small.string());
    EXPECT_EQ(w->windowTitle().toStdString(), title);
    EXPECT_TRUE(lib.IsChanged());
  }
}

// Yes to "Save Program Library?" and a save that did not happen (the Save As
// chooser cancelled, the write failed): New and Load Library stop, and the
// changes stay, still marked changed. No goes on without saving.
TEST_F(LibraryFilesTest, NewAndLoadLibraryStopWhenTheSaveAskedForDidNotHappen) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.ProgramLibrary();
  const fs::path other = Write("other.tlp", Program(900, 9));
  // A library saved into a folder that is gone by now: its write fails.
  fs::create_directory(s.dir.path() / "stick");
  const fs::path gone = s.dir.path() / "stick" / "lib.tlp";

  struct Way {
    const char* what;
    bool saved;  // the library has a file to save to (in the folder gone)
  };
  const struct {
    const char* what;
    bool load;
  } roads[] = {{"New", false}, {"Load Library", true}};
  for (const Way way : {Way{"Save As cancelled", false}, Way{"write failed", true}}) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(way.what) + ", " + road.what);
      s.prompts.SaveAnswers = {SaveAnswer::Discard};
      Menu(w, "&New");
      s.prompts.SaveAnswers.clear();
      lib.SortItOut({Program(1, 1), Program(2, 2)});
      if (way.saved) {
        fs::create_directory(gone.parent_path());
        chooser.Answers = {gone.string()};
        Menu(w, "&Save Library As...");
        ASSERT_EQ(lib.FileName(), gone.string());
        fs::remove_all(gone.parent_path());
        lib.SortItOut({Program(3, 3)});
      }
      const auto before = lib.Categories();
      const std::string name = lib.FileName();
      const QString title = w->windowTitle();
      s.prompts.Messages.clear();
      s.prompts.Questions.clear();
      s.prompts.SaveAnswers = {SaveAnswer::Save};
      chooser.Shown.clear();
      chooser.Answers.clear();
      if (!way.saved) chooser.Answers.push_back(std::nullopt);  // the Save As chooser
      chooser.Answers.push_back(other.string());                // an open chooser, should one come
      if (road.load)
        CtrlKey(w, Qt::Key_O);
      else
        Menu(w, "&New");
      ASSERT_EQ(s.prompts.Questions.size(), 1u);
      EXPECT_EQ(chooser.Shown.size(), way.saved ? 0u : 1u);
      EXPECT_EQ(s.prompts.Messages.size(), way.saved ? 1u : 0u);
      EXPECT_TRUE(lib.Categories() == before);
      EXPECT_EQ(lib.FileName(), name);
      EXPECT_EQ(w->windowTitle(), title);
      EXPECT_TRUE(lib.IsChanged());

      // No to the question goes on without saving.
      s.prompts.SaveAnswers = {SaveAnswer::Discard};
      chooser.Answers = {other.string()};
      if (road.load)
        CtrlKey(w, Qt::Key_O);
      else
        Menu(w, "&New");
      EXPECT_EQ(lib.TotalCount(), road.load ? 1 : 0);
      EXPECT_EQ(lib.FileName(), road.load ? other.string() : "");
    }
  }
}

// A file that is refused (larger than any library, of another form, or not
// readable) leaves the library as it was, whether it came by Load Library,
// Import or a drop, and the message says why. Save then still writes the
// library's own file.
TEST_F(LibraryFilesTest, ARefusedFileChangesNothingAndSaysWhy) {
  const fs::path huge = Write("huge.tlc", "");
  fs::resize_file(huge, kLibraryFileCap.Max + 1);
  for (const bool combi : {false, true}) {
    SCOPED_TRACE(combi ? "combinations" : "programs");
    auto* w = Open<CategoryLibraryWindow>(combi ? WindowId::Lib_CMB : WindowId::Lib_PRG);
    ASSERT_NE(w, nullptr);
    CategoryLibrary& lib = combi ? s.app.CombiLibrary() : s.app.ProgramLibrary();
    if (combi)
      FillCombis(2, "Mine ");
    else
      lib.SortItOut({Program(1, 1), Program(2, 2)});
    const fs::path mine = s.dir.path() / (combi ? "mine.tlc" : "mine.tlp");
    chooser.Answers = {mine.string()};
    Menu(w, "&Save Library As...");
    ASSERT_EQ(lib.FileName(), mine.string());
    if (combi)
      FillCombis(1, "More ");
    else
      lib.SortItOut({Program(3, 3)});
    ASSERT_TRUE(lib.IsChanged());

    const fs::path odd = Write(combi ? "odd.tlc" : "odd.tlp", Bytes(541, 'x'));
    // 216 patterns as the pattern bank save writes them: 69,120 bytes, as
    // long as 128 programs.
    Bytes patternBank;
    for (int k = 0; k < 216; ++k) patternBank += MakeInitialPattern();
    const fs::path patterns = Write(combi ? "patterns.tlc" : "patterns.tlp", patternBank);
    const std::string kind = combi ? "combination" : "program";
    const struct {
      const char* what;
      fs::path path;
      std::string reason;
    } files[] = {
        {"too large", huge, "\nThis file is larger than any library file (at most 64 MB).\nThis file cannot be loaded."},
        {"not a library", odd,
         "\nThis file is not a " + kind + " library or " + kind + " bank file of the " + s.app.Profile().ModelName +
             ".\nThis file cannot be loaded."},
        {"not readable", s.dir.path() / "missing.tlp", "\nThis file cannot be read.\nThis file cannot be loaded."},
        {"216 patterns", patterns,
         "\nThis file is not a " + kind + " library or " + kind + " bank file of the " + s.app.Profile().ModelName +
             "; it looks like 216 patterns.\nThis file cannot be loaded."},
    };
    for (const FileRoad& road : FileRoads()) {
      for (const auto& file : files) {
        SCOPED_TRACE(std::string(road.what) + ", " + file.what);
        const auto before = lib.Categories();
        const QString title = w->windowTitle();
        s.prompts.Messages.clear();
        road.run(w, file.path);
        ASSERT_EQ(s.prompts.Messages.size(), 1u);
        EXPECT_EQ(s.prompts.Messages[0], file.path.string() + file.reason);
        EXPECT_TRUE(lib.Categories() == before);
        EXPECT_EQ(lib.FileName(), mine.string());
        EXPECT_EQ(w->windowTitle(), title);
        EXPECT_TRUE(lib.IsChanged());
      }
    }
    // Ctrl+S writes the library's own file, with every record.
    chooser.Shown.clear();
    CtrlKey(w, Qt::Key_S);
    EXPECT_TRUE(chooser.Shown.empty());
    EXPECT_FALSE(lib.IsChanged());
    Bytes saved;
    ASSERT_TRUE(ReadWholeFile(mine, saved));
    EXPECT_EQ(saved, lib.BytesToSave());
    EXPECT_EQ(fs::file_size(odd), 541u);
    EXPECT_EQ(fs::file_size(patterns), 69120u);
  }
}

// A library file holding a record of another form (an effect type past
// 102), by Load Library, Import and a drop. A program library file is
// refused whole, as a damaged file is: the message names the record, counted
// as the library's rows are, and the field; nothing changes. A combination
// library loads the other blocks and leaves that combination out (its own
// field, or one of the programs it carries), says which and why, and names
// no library, so Save asks where.
TEST_F(LibraryFilesTest, ALibraryFileHoldingARecordOfAnotherFormIsRefusedOrLoadsWithoutIt) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& programs = s.app.ProgramLibrary();
  Bytes odd = Program(2, 2);
  rec::Set(odd, 57, 117);  // insert effect 2's type
  const fs::path three = Write("three.tlp", Program(1, 1) + odd + Program(3, 3));
  const std::string refusal = three.string() + "\nThis file is not a program library or program bank file of the " +
                              s.app.Profile().ModelName +
                              "; in program 2 of its 3, the type of insert effect 2 is 117 (effect types run to "
                              "102).\nThis file cannot be loaded.";
  const std::vector<FileRoad> roads = FileRoads();
  programs.SortItOut({Program(9, 9)});
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    const auto before = programs.Categories();
    s.prompts.Messages.clear();
    road.run(w, three);
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{refusal});
    EXPECT_TRUE(programs.Categories() == before);
  }

  // Combinations: the second block's master effect 2, and the program of
  // timbre 1 that the third carries.
  auto* c = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(c, nullptr);
  CategoryLibrary& combis = s.app.CombiLibrary();
  const fs::path path = s.dir.path() / "four.tlc";
  Bytes file = SaveCombis(c, 4, "Four ", path);
  const auto four = combis.Categories();
  rec::Set(file, 4948 + 10 + 173, 117);
  rec::Set(file, 2 * 4948 + 10 + 448 + 10 + 33, 120);
  ASSERT_TRUE(WriteWholeFile(path, file));
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    s.prompts.SaveAnswers = {SaveAnswer::Discard};
    Menu(c, "&New");
    s.prompts.Messages.clear();
    road.run(c, path);
    EXPECT_EQ(combis.TotalCount(), 2);
    EXPECT_EQ(combis.Categories()[0], four[0]);
    EXPECT_EQ(combis.Categories()[3], four[3]);
    const bool load = std::string(road.what) == "Load Library";
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{path.string() +
                                       "\n2 combinations of this file were left out: the first, in combination 2 of "
                                       "its 4, the type of master effect 2 is 117 (effect types run to 102).\n" +
                                       (load ? "The file is left as it is: Save asks for a file name."
                                             : "The library keeps its own file name.")});
    EXPECT_EQ(combis.FileName(), "");
  }
  rec::Set(file, 4948 + 10 + 173, 0);
  ASSERT_TRUE(WriteWholeFile(path, file));
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  Menu(c, "&New");
  s.prompts.Messages.clear();
  chooser.Answers = {path.string()};
  CtrlKey(c, Qt::Key_I);
  EXPECT_EQ(combis.TotalCount(), 3);
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{path.string() +
                                     "\n1 combination of this file was left out: in combination 3 of its 4, the "
                                     "program of timbre 1: the type of insert effect 1 is 120 (effect types run to "
                                     "102).\nThe library keeps its own file name."});
}

// A combination library whose second block is damaged: the block before it
// loads, the message says how many could not be read, and the library keeps
// no file name, so neither Save nor the exit question writes the one
// combination over the file of five.
TEST_F(LibraryFilesTest, ADamagedCombinationLibraryLoadsTheBlocksBeforeTheDamageAndIsNotWrittenOver) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.CombiLibrary();
  const fs::path path = s.dir.path() / "five.tlc";
  Bytes file = SaveCombis(w, 5, "Five ", path);  // categories 0-4, one each: the file's order
  const auto five = lib.Categories();
  file[4948 + 10 + 448] = 'x';  // the first program block's tag in the second block
  ASSERT_TRUE(WriteWholeFile(path, file));

  Menu(w, "&New");
  s.prompts.Messages.clear();
  chooser.Answers = {path.string()};
  CtrlKey(w, Qt::Key_O);
  ASSERT_EQ(lib.TotalCount(), 1);
  EXPECT_EQ(lib.Categories()[0], five[0]);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], path.string() +
                                       "\nThis combination library is damaged: 4 combinations could not be read.\n"
                                       "The combination before the damaged one was loaded.\nThe file is left as it "
                                       "is: Save asks for a file name.");
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_EQ(w->windowTitle().toStdString(), s.app.Profile().ModelName + " Combination Library (changed)");
  EXPECT_TRUE(lib.IsChanged());

  // With its first block damaged nothing can be read: the file is refused.
  Bytes none = file;
  none[10 + 448] = 'x';
  const fs::path nonePath = Write("none.tlc", none);
  const auto one = lib.Categories();
  s.prompts.Messages.clear();
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {nonePath.string()};
  CtrlKey(w, Qt::Key_O);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], nonePath.string() +
                                       "\nThis combination library is damaged: none of its 5 combinations could be "
                                       "read.\nThis file cannot be loaded.");
  EXPECT_TRUE(lib.Categories() == one);
  EXPECT_EQ(lib.FileName(), "");

  // Save asks where; Cancel writes nothing.
  chooser.Shown.clear();
  chooser.Answers = {std::nullopt};
  CtrlKey(w, Qt::Key_S);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  EXPECT_TRUE(FileHolds(path, file));

  // Before quitting, Yes to the question asks where as well, and the chooser
  // cancelled keeps the program running.
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {std::nullopt};
  EXPECT_FALSE(s.app.Windows().MayDropDocuments());
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Save Combination Library? ");  // no file yet: no empty line
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_TRUE(FileHolds(path, file));
}

// A combination library whose first bytes are damaged still ends in its last
// block's closing tag: it is refused as a damaged library, even when its
// length is a whole number of 448-byte combinations, and nothing takes its
// name, so Save asks where and never writes over it.
TEST_F(LibraryFilesTest, ACombinationLibraryWithADamagedOpeningIsRefusedAndNotWrittenOver) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.CombiLibrary();
  FillCombis(112, "Many ");  // 112 blocks of 4,948 bytes: 1,237 times 448 bytes
  const fs::path path = s.dir.path() / "many.tlc";
  chooser.Answers = {path.string()};
  Menu(w, "&Save Library As...");
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(path, file));
  ASSERT_EQ(file.size() % 448, 0u);
  file.replace(0, 16, std::string(16, '\0'));
  Menu(w, "&New");
  ASSERT_EQ(lib.TotalCount(), 0);

  const struct {
    const char* what;
    Bytes data;
  } files[] = {{"damaged opening", file}, {"damaged opening, CR LF after it", file + "\r\n"}};
  const struct {
    const char* what;
    std::function<void(const fs::path&)> run;
  } roads[] = {
      {"Load Library",
       [&](const fs::path& p) {
         chooser.Answers = {p.string()};
         CtrlKey(w, Qt::Key_O);
       }},
      {"drop", [&](const fs::path& p) { EXPECT_TRUE(test::DropFileFromDesktop(w->GridX()->viewport(), p)); }},
  };
  for (const auto& f : files) {
    ASSERT_TRUE(WriteWholeFile(path, f.data));
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(f.what) + ", " + road.what);
      s.prompts.Messages.clear();
      road.run(path);
      ASSERT_EQ(s.prompts.Messages.size(), 1u);
      EXPECT_EQ(s.prompts.Messages[0], path.string() +
                                           "\nThis combination library is damaged: none of its 112 combinations "
                                           "could be read.\nThis file cannot be loaded.");
      EXPECT_EQ(lib.TotalCount(), 0);
      EXPECT_EQ(lib.FileName(), "");
      EXPECT_EQ(w->windowTitle().toStdString(), s.app.Profile().ModelName + " Combination Library");

      // Ctrl+S asks where; Cancel writes nothing.
      chooser.Shown.clear();
      chooser.Answers = {std::nullopt};
      CtrlKey(w, Qt::Key_S);
      ASSERT_EQ(chooser.Shown.size(), 1u);
      EXPECT_TRUE(chooser.Shown[0].Save);
      EXPECT_TRUE(FileHolds(path, f.data));
    }
  }
}

// Line ends after a whole combination library, as an editor or a transfer
// leaves them, are no damage: it loads whole without a word, keeps its name,
// and Ctrl+S writes it back.
TEST_F(LibraryFilesTest, AWholeCombinationLibraryWithLineEndsAfterItLoadsWholeAndKeepsItsName) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.CombiLibrary();
  FillCombis(5, "Five ");
  const auto five = lib.Categories();
  const fs::path path = s.dir.path() / "five.tlc";
  chooser.Answers = {path.string()};
  Menu(w, "&Save Library As...");
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(path, saved));
  for (const char* ends : {"\r\n", "\n", "\r", "\r\n\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(ends)));
    ASSERT_TRUE(WriteWholeFile(path, saved + ends));
    Menu(w, "&New");
    s.prompts.Messages.clear();
    chooser.Answers = {path.string()};
    CtrlKey(w, Qt::Key_O);
    EXPECT_TRUE(s.prompts.Messages.empty());
    EXPECT_TRUE(lib.Categories() == five);
    EXPECT_EQ(lib.FileName(), path.string());
    EXPECT_EQ(w->windowTitle().toStdString(), s.app.Profile().ModelName + " combi Library - " + path.string());

    chooser.Shown.clear();
    CtrlKey(w, Qt::Key_S);
    EXPECT_TRUE(chooser.Shown.empty());
    EXPECT_FALSE(lib.IsChanged());
    EXPECT_TRUE(FileHolds(path, saved));
  }
}

// 10,003 combinations, the second block damaged: the last block's number
// (0002) tells the count only modulo 10,000. Bare combinations leave room for
// 10,002 blocks after the first and no other count: the message says so.
// Combinations with their eight programs could be 10,002 or 20,002 blocks and
// more: the message says the ones after the first could not be read.
TEST_F(LibraryFilesTest, ADamagedCombinationLibraryOfTenThousandCombinationsCountsWhatWasLost) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.CombiLibrary();
  FillCombis(1, "One ");
  const Bytes withPrograms = lib.Categories()[0][0];
  const Bytes bare = withPrograms.substr(0, 448);
  Menu(w, "&New");
  const struct {
    const char* what;
    const Bytes& record;
    std::string lost;
  } cases[] = {
      {"bare combinations", bare, "10002 combinations could not be read"},
      {"with their programs", withPrograms, "the combinations after the first could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file;
    file.reserve(10003 * (c.record.size() + 20));
    for (int i = 0; i < 10003; ++i) file += WrapArrangementBlock(i % 10000, c.record);
    file[c.record.size() + 20 + 1] = 'x';  // the second block's opening tag
    const fs::path path = Write("tenthousand.tlc", file);
    s.prompts.Messages.clear();
    s.prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers = {path.string()};
    CtrlKey(w, Qt::Key_O);
    EXPECT_EQ(lib.TotalCount(), 1);
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.prompts.Messages[0], path.string() + "\nThis combination library is damaged: " + c.lost +
                                         ".\nThe combination before the damaged one was loaded.\nThe file is left "
                                         "as it is: Save asks for a file name.");
    EXPECT_EQ(lib.FileName(), "");
  }
}

// The same combination added twice from the bank view is filed once, and so
// is a bank file holding it imported: the library saved loads back as it was.
TEST_F(LibraryFilesTest, TheSameCombinationAddedTwiceIsFiledOnceAndLoadsBackAsSaved) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.CombiLibrary();
  Bytes combi = test::FormedCombi(448, 5);
  rec::Put(combi, 1, "Twice           ");
  rec::Set(combi, 215, 2);
  ASSERT_EQ(s.app.Image().PutCombi(0, 0, combi), "");
  w->Lib_BNList_Click(0);
  QPushButton* add = nullptr;
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8("\u25C0 Add")) add = b;
  ASSERT_NE(add, nullptr);
  w->PrGrid()->setCurrentCell(0, 1);
  QTest::mouseClick(add, Qt::LeftButton);
  QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_EQ(lib.Count(2), 1);
  std::string name = "Twice";
  name.resize(16, ' ');
  EXPECT_EQ(w->Stat()->text().toStdString(), " Combination: " + name + " exists already in " + lib.CategoryName(2) + "!");
  // A bank file with it: filed once as well.
  chooser.Answers = {Write("one.tcb", combi).string()};
  CtrlKey(w, Qt::Key_I);
  EXPECT_EQ(lib.Count(2), 1);
  EXPECT_EQ(lib.TotalCount(), 1);

  const auto before = lib.Categories();
  const fs::path path = s.dir.path() / "twice.tlc";
  chooser.Answers = {path.string()};
  Menu(w, "&Save Library As...");
  Menu(w, "&New");
  chooser.Answers = {path.string()};
  CtrlKey(w, Qt::Key_O);
  EXPECT_TRUE(lib.Categories() == before);
}


// Load Library reads a library back as it was saved, whatever the "Auto
// Sorting" box says: eight records that differ only in their category each
// go to their own category, none falls together with another, the library
// keeps the file's name and Ctrl+S writes the same file back.
TEST_F(LibraryFilesTest, LoadLibraryFilesEachRecordUnderItsOwnCategoryWithAutoSortingOff) {
  for (const bool combi : {false, true}) {
    SCOPED_TRACE(combi ? "combinations" : "programs");
    auto* w = Open<CategoryLibraryWindow>(combi ? WindowId::Lib_CMB : WindowId::Lib_PRG);
    ASSERT_NE(w, nullptr);
    CategoryLibrary& lib = combi ? s.app.CombiLibrary() : s.app.ProgramLibrary();
    if (combi) {
      FillCombis(1, "Same ");
      const Bytes one = lib.Category(0)[0];
      RemoveLast(lib, 0);
      for (int c = 0; c < 8; ++c) {
        Bytes r = one;
        rec::Set(r, 215, c * 2);
        ASSERT_EQ(lib.AddToCategory(r, lib.BoxPolicy()).Result, FilingResult::Filed);
      }
    } else {
      for (int c = 0; c < 8; ++c) lib.SortItOut({Program(5, c * 2)});
    }
    ASSERT_EQ(lib.TotalCount(), 8);
    const auto saved = lib.Categories();
    const fs::path path = s.dir.path() / (combi ? "eight.tlc" : "eight.tlp");
    chooser.Answers = {path.string()};
    Menu(w, "&Save Library As...");
    Bytes file;
    ASSERT_TRUE(ReadWholeFile(path, file));

    Menu(w, "&New");
    QTest::mouseClick(w->SortC(), Qt::LeftButton, {}, QPoint(5, w->SortC()->height() / 2));
    ASSERT_FALSE(w->SortC()->isChecked());
    s.prompts.Messages.clear();
    chooser.Answers = {path.string()};
    CtrlKey(w, Qt::Key_O);
    EXPECT_TRUE(s.prompts.Messages.empty());
    EXPECT_TRUE(lib.Categories() == saved);
    EXPECT_EQ(lib.FileName(), path.string());
    chooser.Shown.clear();
    CtrlKey(w, Qt::Key_S);
    EXPECT_TRUE(chooser.Shown.empty());
    Bytes back;
    ASSERT_TRUE(ReadWholeFile(path, back));
    EXPECT_EQ(back, file);

    // The box still files records from elsewhere under the shown category:
    // imported, the eight become copies of the one in category 0, which the
    // user asked for, and nothing is said.
    ASSERT_EQ(lib.ShownCategory, 0);
    chooser.Answers = {path.string()};
    CtrlKey(w, Qt::Key_I);
    EXPECT_TRUE(lib.Categories() == saved);
    EXPECT_TRUE(s.prompts.Messages.empty());
    QTest::mouseClick(w->SortC(), Qt::LeftButton, {}, QPoint(5, w->SortC()->height() / 2));
    ASSERT_TRUE(w->SortC()->isChecked());
  }
}

// After Load Library the category label and the bold category name show the
// category the grid shows, not the one the file's last record went to.
TEST_F(LibraryFilesTest, AfterALoadTheCategoryLabelNamesTheCategoryTheGridShows) {
  for (const bool combi : {false, true}) {
    SCOPED_TRACE(combi ? "combinations" : "programs");
    auto* w = Open<CategoryLibraryWindow>(combi ? WindowId::Lib_CMB : WindowId::Lib_PRG);
    ASSERT_NE(w, nullptr);
    CategoryLibrary& lib = combi ? s.app.CombiLibrary() : s.app.ProgramLibrary();
    if (combi)
      FillCombis(3, "Three ");  // categories 0, 1, 2
    else
      lib.SortItOut({Program(1, 0), Program(2, 1), Program(3, 2)});
    const fs::path path = s.dir.path() / (combi ? "three.tlc" : "three.tlp");
    chooser.Answers = {path.string()};
    Menu(w, "&Save Library As...");
    ASSERT_EQ(lib.FileName(), path.string());
    Menu(w, "&New");
    QTest::mouseClick(w->CatN(1), Qt::LeftButton);
    ASSERT_EQ(lib.ShownCategory, 1);

    chooser.Answers = {path.string()};
    CtrlKey(w, Qt::Key_O);
    ASSERT_EQ(lib.TotalCount(), 3);
    EXPECT_EQ(lib.ShownCategory, 1);
    EXPECT_EQ(w->GridX()->rowCount(), 1);
    EXPECT_EQ(w->CatLabel()->text().trimmed(), w->CatN(1)->text().trimmed().toUpper());
    for (int c = 0; c < 16; ++c) EXPECT_EQ(w->CatN(c)->font().bold(), c == 1) << c;
  }
}

// A file whose category bytes are above 15 (as the Triton Extreme's own
// combinations have them) is filed whole: each record under its byte's low
// four bits, as the grids read it, and kept byte for byte. Nothing is left
// out and nothing said; the file names the library and Ctrl+S writes the
// records back as they came. An exact copy of a record filed already needs
// no word either. A library loaded whole is unchanged, and Import keeps the
// library's own name.
TEST_F(LibraryFilesTest, CategoryBytesAbove15AreFiledByTheirLowBitsAndSavedAsTheyCame) {
  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
  ASSERT_NE(w, nullptr);
  CategoryLibrary& lib = s.app.ProgramLibrary();
  Bytes piano = Program(90, 3);
  rec::Put(piano, 1, "90's Piano      ");
  Bytes odd = Program(91, 0);
  rec::Set(odd, 207, 16);
  Bytes odder = Program(92, 0);
  rec::Set(odder, 207, 200);
  const Bytes keep = Program(93, 5);

  // Copies of one record: nothing is lost, nothing is said.
  const fs::path copies = Write("copies.tlp", keep + keep + piano);
  s.prompts.Messages.clear();
  chooser.Answers = {copies.string()};
  CtrlKey(w, Qt::Key_O);
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(lib.TotalCount(), 2);
  EXPECT_EQ(lib.FileName(), copies.string());
  EXPECT_FALSE(lib.IsChanged());

  // Loaded whole, it is unchanged: the next load asks nothing.
  const fs::path path = Write("other tool.tlp", keep + odd + piano + odder);
  s.prompts.Questions.clear();
  s.prompts.Messages.clear();
  chooser.Answers = {path.string()};
  CtrlKey(w, Qt::Key_O);
  EXPECT_TRUE(s.prompts.Questions.empty());
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(lib.TotalCount(), 4);
  EXPECT_EQ(lib.Categories()[0], std::vector<Bytes>{odd});
  EXPECT_EQ(lib.Categories()[8], std::vector<Bytes>{odder});
  EXPECT_EQ(lib.FileName(), path.string());
  EXPECT_FALSE(lib.IsChanged());
  w->ShowCategory(8);
  ASSERT_EQ(w->GridX()->rowCount(), 1);
  EXPECT_EQ(w->GridX()->item(0, 1)->text().toStdString(), odder.substr(0, 16));

  chooser.Shown.clear();
  CtrlKey(w, Qt::Key_S);
  EXPECT_TRUE(chooser.Shown.empty());
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(path, saved));
  EXPECT_TRUE(saved == odd + piano + keep + odder) << "category by category, each record as it came";

  // Import into a library with a file of its own, and a file dropped on the
  // grid (filed as Import files it): the library keeps that name.
  const fs::path mine = s.dir.path() / "mine.tlp";
  chooser.Answers = {mine.string()};
  Menu(w, "&Save Library As...");
  ASSERT_EQ(lib.FileName(), mine.string());
  chooser.Answers = {Write("more.tlp", Program(94, 2)).string()};
  CtrlKey(w, Qt::Key_I);
  EXPECT_EQ(lib.TotalCount(), 5);
  EXPECT_EQ(lib.FileName(), mine.string());
  EXPECT_TRUE(test::DropFileFromDesktop(w->GridX()->viewport(), Write("dropped.tlp", Program(95, 4))));
  EXPECT_EQ(lib.TotalCount(), 6);
  EXPECT_EQ(lib.FileName(), mine.string());
  EXPECT_TRUE(s.prompts.Messages.empty());
}

class ExtremeLibraryFilesTest : public LibraryFilesTest {
 protected:
  ExtremeLibraryFilesTest() : LibraryFilesTest(kModelTritonStudio, true) {}
};

// The Triton Extreme's own factory file holds, in its fifth combination
// bank, twelve combinations whose category byte is 10h-4Ch ("Forest Piano"
// 20h, "Topper Split" 4Ch). "Load Combis From" files all 128, each under its
// byte's low four bits with the byte as it is; the library saved, emptied
// by New and loaded again holds every record byte for byte.
TEST_F(ExtremeLibraryFilesTest, TheFactoryCombinationsOfBankEAreFiledSavedAndLoadedBackWhole) {
  PEL_REQUIRE_INSTRUMENT_FILE(pcg, "Factory_TritonExtreme.PCG");
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(pcg, text));
  ASSERT_TRUE(ReadImageFile(s.app.Profile(), s.app.Image(), text, s.prompts));
  const int at = s.app.Profile().Combi.CategoryOffset;
  std::vector<Bytes> high;
  for (int n = 0; n < 128; ++n)
    if (rec::Get(s.app.Image().Combi(4, n), at) > 15) high.push_back(s.app.Image().Combi(4, n));
  ASSERT_EQ(high.size(), 12u);

  auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
  ASSERT_NE(w, nullptr);
  QAction* bankE = nullptr;
  for (QAction* a : w->FileMenu()->actions())
    if (a->menu() && a->text() == "Load Combis &From")
      for (QAction* b : a->menu()->actions())
        if (b->text() == "Combi Bank &E") bankE = b;
  ASSERT_NE(bankE, nullptr);
  s.prompts.Messages.clear();
  bankE->trigger();
  CategoryLibrary& lib = s.app.CombiLibrary();
  EXPECT_EQ(lib.TotalCount(), 128);
  for (const Bytes& combi : high) {
    SCOPED_TRACE(combi.substr(0, 16));
    const auto& category = lib.Categories()[static_cast<std::size_t>(rec::Get(combi, at) % 16)];
    EXPECT_EQ(std::count_if(category.begin(), category.end(),
                            [&](const Bytes& r) { return r.compare(0, combi.size(), combi) == 0; }),
              1);
  }

  const fs::path path = s.dir.path() / "bank e.tlc";
  chooser.Answers = {path.string()};
  CtrlKey(w, Qt::Key_S);
  ASSERT_EQ(lib.FileName(), path.string());
  const auto filed = lib.Categories();
  Menu(w, "&New");
  ASSERT_EQ(lib.TotalCount(), 0);
  chooser.Answers = {path.string()};
  CtrlKey(w, Qt::Key_O);
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_TRUE(lib.Categories() == filed);
  EXPECT_EQ(lib.FileName(), path.string());
}

}  // namespace
}  // namespace pel
