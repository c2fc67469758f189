// The library and phantom bank windows on line to the instrument stand-in:
// the write of a library selection into a bank, the send column with and
// without "Auto write", "All RAM Banks", the row exchange by a drag in the
// number column, Esc; the phantom windows' bank commands and audition.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/ui/key_event_router.h"
#include "app/ui/pictures.h"
#include "banks/category_library.h"
#include "banks/phantom_banks.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "shell/ui/window_hooks.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"

namespace pel {
namespace {

class LibWindowsTest : public ::testing::Test {
 protected:
  explicit LibWindowsTest(int model = kModelTriton) : s(model) {
    s.app.FileDialogs().SetChooser(&chooser);
    InstallLibraryWindows(s.app, nullptr);
    HookLibraryWindows(s.app);
    InstallPhantomWindows(s.app, nullptr);
    for (int b = 0; b < 6; ++b)
      for (int n = 0; n < 128; ++n) s.app.Image().Program(b, n) = Program(b * 1000 + n, n % 16);
  }
  ~LibWindowsTest() override {
    for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_CMB, WindowId::Phan_PRG, WindowId::Phan_CMB}) {
      s.app.Windows().SetOpen(id, false);
      if (ManagedWindow* w = s.app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
    }
  }
  Bytes Program(int seed, int category) {
    Bytes r = test::PatternedRecord(540, seed);
    std::string n = "Prog " + std::to_string(seed);
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, 207, category);
    return r;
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
  EXPECT_EQ(s.prompts.Questions[0], "Replace : \r\nB126:Prog 1126\r\n   to \r\nB127:Prog 1127 ?");
  EXPECT_EQ(s.SentWith(0x4C).size(), 2u);
  EXPECT_EQ(s.app.Image().Program(1, 126), lib.Categories[4][0]);
  EXPECT_EQ(s.app.Image().Program(1, 127), lib.Categories[4][1]);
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
  w->Lib_BNList_Click(entries - 16);  // the first category entry: category 0
  EXPECT_FALSE(w->ViewShowsBank());
  EXPECT_GE(w->PrGrid()->rowCount(), 6 * 8);  // banks A-F hold eight programs each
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

  w->AutoWrite()->setChecked(true);
  Click(w->GridX(), 0, 3);
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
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
  Bytes combi = test::PatternedRecord(448, 5);
  rec::Put(combi, 1, "Library Combi   ");
  rec::Set(combi, 215, 2);
  s.app.Image().Combi(0, 0) = combi;
  w->AddSelectionToLib(0, 0);
  CategoryLibrary& lib = s.app.CombiLibrary();
  ASSERT_EQ(lib.Count(2), 1);
  EXPECT_EQ(lib.Categories[2][0].size(), 4928u);
  EXPECT_EQ(lib.ShownCategory, 2);
  ASSERT_EQ(w->GridX()->rowCount(), 1);
  EXPECT_EQ(w->Stat()->text().toStdString(), " Adding: Library Combi    -> " + lib.CategoryName(2));

  s.app.State().Edit.CurrentCombiBank = 1;
  s.app.State().Edit.CurrentCombiNumber = 3;
  w->AutoWrite()->setChecked(true);
  Click(w->GridX(), 0, 3);
  ASSERT_EQ(s.SentWith(0x4D).size(), 1u);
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
  w->AutoWrite()->setChecked(true);
  Click(w->Grid(), 5, 3);
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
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

TEST_F(LibWindowsTest, ExitAsksToSaveAChangedLibraryAndGeneticsLoadsTheWindow) {
  // Filing from the genetics window loads the library window, hidden.
  s.app.CategoryLibraries().SortProgramsIntoLibrary({Program(3, 3)});
  auto* w = dynamic_cast<CategoryLibraryWindow*>(s.app.Windows().Loaded(WindowId::Lib_PRG));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(s.app.ProgramLibrary().Count(3), 1);

  // Closing while loaded only hides; the final unload asks, and Cancel keeps
  // going without saving.
  w->UnloadWindow();
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::Lib_PRG), w);
  s.prompts.Questions.clear();
  s.prompts.Answers = {false};
  s.app.Windows().CloseAllWindows();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Save Program Library? \r\n");
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::Lib_PRG), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace pel
