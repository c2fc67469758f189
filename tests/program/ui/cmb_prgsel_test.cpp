// The program picker: its bank listings, the exact change a choice sends by
// target and mode, and the EditCh menu.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/bytes.h"
#include "app/list_routines.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/ui/value_controls.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"
#include "combi/combi_state.h"
#include "combi/song_setup_files.h"
#include "combi/ui/cmb_default.h"
#include "program/ui/cmb_prgsel.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

class ProgramPickerTest : public ::testing::Test {
 protected:
  ProgramPickerTest() : app(dir.path()), standIn(kModelTritonStudio), link(standIn) {
    app.ChooseModel(kModelTritonStudio, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    InstallProgramPicker(app, nullptr);
    picker = dynamic_cast<Cmb_PrgSel*>(app.Windows().Get(WindowId::Cmb_PrgSel));
  }
  ~ProgramPickerTest() override { delete picker; }
  std::vector<std::string> SentSince(std::size_t n) const {
    std::vector<std::string> out;
    for (std::size_t i = n; i < link.Sent.size(); ++i) out.push_back(test::ToHex(link.Sent[i]));
    return out;
  }
  // In the sequencer, a song set-up whose track `track` is all `fill`, chosen
  // on the sequencer side, that track selected.
  void SongSetupWithTrack(int track, char fill) {
    app.State().Edit.CurrentMode = app.Profile().Modes.Sequencer;
    Bytes setup = BuildInitialSongSetup(app.Profile());
    setup.replace(static_cast<std::size_t>(ChannelStart(app.Profile(), track) - 1), 28, Bytes(28, fill));
    ASSERT_TRUE(app.Song().SetSongSetup(setup));
    app.State().Combi.CurrentTrack = track;
  }
  // A click on a row's name, as the user chooses a program.
  void Pick(int row) {
    QTableWidget* grid = picker->CatGrid;
    grid->scrollToItem(grid->item(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
  }
  int Row(const QString& number) const {
    for (int r = 0; r < picker->CatGrid->rowCount(); ++r)
      if (picker->CatGrid->item(r, 0) && picker->CatGrid->item(r, 0)->text() == number) return r;
    return -1;
  }

  test::TempDir dir;
  Application app;
  test::InstrumentStandIn standIn;
  test::StandInOutput link;
  Cmb_PrgSel* picker = nullptr;
};

TEST_F(ProgramPickerTest, BankListAndRows) {
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->BNList->item(0)->text(), "Bank A");
  EXPECT_EQ(picker->BNList->item(app.Profile().ProgramBankCount + 1)->text(), "EXB-A");
  EXPECT_EQ(picker->CatGrid->rowCount(), 128);
  EXPECT_EQ(picker->CatGrid->item(0, 0)->text(), "A000");
  EXPECT_EQ(picker->CatGrid->item(127, 0)->text(), "A127");
  EXPECT_EQ(picker->PBnCom->text(), "Bank A");
}

TEST_F(ProgramPickerTest, ChoiceSendsByModeAndTarget) {
  picker->ShowMe(0);
  picker->ChooseBank(app.Profile().ProgramBankCount + 1);  // EXB-A
  const int row = Row("x-A005");
  ASSERT_EQ(row, 5);

  // Program mode: nothing.
  app.State().Edit.CurrentMode = app.Profile().Modes.Program;
  std::size_t n = link.Sent.size();
  Pick(row);
  EXPECT_EQ(link.Sent.size(), n);

  // Combination edit, timbre 1: bank 17, program 5 (the row clicked again).
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  app.State().Combi.CurrentTimbre = 0;
  n = link.Sent.size();
  Pick(row);
  EXPECT_EQ(SentSince(n), (std::vector<std::string>{"F0 42 30 50 41 01 00 01 00 00 11 05 F7"}));
  EXPECT_TRUE(picker->CatGrid->item(row, 1)->font().bold());
  EXPECT_TRUE(picker->SSTool->text().startsWith(" Inst. 1-x-A005: "));

  // Targets 9-99 choose nothing and keep the caption.
  const QString caption = picker->SSTool->text();
  picker->ShowMe(50);
  EXPECT_EQ(picker->SSTool->text(), caption);
  n = link.Sent.size();
  Pick(7);
  EXPECT_EQ(link.Sent.size(), n);

  // Arranger and default targets go to their windows.
  std::vector<int> got;
  picker->SetNewProgramDes = [&](int t, int b, int p) { got.insert(got.end(), {t, b, p}); };
  picker->SetDefault = [&](int t, int b, int p) { got.insert(got.end(), {100 + t, b, p}); };
  picker->ShowMe(3);
  EXPECT_EQ(picker->SSTool->text(), " Arranger Inst. 3");
  Pick(9);
  picker->ShowMe(102);
  EXPECT_EQ(picker->SSTool->text(), " Select default Chn. 2");
  Pick(10);
  EXPECT_EQ(got, (std::vector<int>{2, 17, 9, 102, 17, 10}));
  EXPECT_EQ(link.Sent.size(), n);

  // Esc unloads and clears the open flag.
  QTest::keyClick(picker, Qt::Key_Escape);
  EXPECT_FALSE(app.Windows().IsOpen(WindowId::Cmb_PrgSel));
}

TEST_F(ProgramPickerTest, DefaultProgramsWindowTakesTheChoiceOfItsLocation) {
  auto* defaults = new CmbDefault(app);
  defaults->ShowMe(MakeInitialCombi(kModelTritonStudio));
  QTest::mouseClick(defaults->CMBLab[2], Qt::LeftButton);
  EXPECT_EQ(picker->PickerTarget(), 102);
  EXPECT_EQ(picker->parentWidget(), defaults);
  EXPECT_EQ(picker->SSTool->text(), " Select default Chn. 2");
  const std::size_t n = link.Sent.size();
  picker->ChooseBank(0);
  Pick(9);
  EXPECT_EQ(defaults->CMBLab[2]->Text(), "  A:009");
  EXPECT_EQ(app.Config().CombiDefaultPrograms[2], 9);
  EXPECT_EQ(link.Sent.size(), n);

  // Shown by name again (a page's program label): the current timbre, owned
  // as before.
  app.Windows().Show(WindowId::Cmb_PrgSel);
  EXPECT_EQ(picker->PickerTarget(), 0);
  EXPECT_EQ(picker->parentWidget(), nullptr);
  EXPECT_EQ(picker->SSTool->text(), " Inst. 1");
  delete defaults;
}

// A choice is the left button's: a right click, in either order of its
// context menu event, leaves the current cell and the timbre's program.
TEST_F(ProgramPickerTest, TheRightButtonChoosesNothing) {
  picker->ShowMe(0);
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  app.State().Combi.CurrentTimbre = 0;
  picker->CatGrid->setCurrentCell(2, 0);
  const std::size_t n = link.Sent.size();
  QWidget* viewport = picker->CatGrid->viewport();
  const QPoint at = picker->CatGrid->visualItemRect(picker->CatGrid->item(6, 1)).center();
  auto menu = [&] {
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &e);
  };
  QTest::mousePress(viewport, Qt::RightButton, {}, at);
  menu();
  QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
  QTest::mousePress(viewport, Qt::RightButton, {}, at);
  QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
  menu();
  EXPECT_EQ(picker->CatGrid->currentRow(), 2);
  EXPECT_EQ(link.Sent.size(), n);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  EXPECT_EQ(picker->CatGrid->currentRow(), 6);
  EXPECT_EQ(SentSince(n), (std::vector<std::string>{"F0 42 30 50 41 01 00 01 00 00 00 06 F7"}));
}

// Only the hand chooses the timbre's program: the grid taking the focus
// without a current row (by Tab, or as the bank list closes) and its rows
// filled anew under the current row (a category chosen) send nothing; a
// click, or a key on the grid, sends the row's program.
TEST_F(ProgramPickerTest, OnlyAClickOrAKeyOnTheGridChoosesTheTimbresProgram) {
  // The instrument's image, with three programs in category 15: the others
  // of it move to category 0.
  ASSERT_EQ(app.Image().TakeWhole(standIn.Image), "");
  const int at = app.Profile().Program.CategoryOffset;
  const std::vector<CategoryGridRow> fifteen = ProgramCategoryRows(app.Image(), app.Profile(), 15);
  ASSERT_GE(fifteen.size(), 3u);
  for (std::size_t i = 3; i < fifteen.size(); ++i) {
    const int bank = fifteen[i].BankCode >= 10 ? fifteen[i].BankCode - 10 : fifteen[i].BankCode;
    Bytes program = app.Image().Program(bank, fifteen[i].ProgramNumber);
    rec::Set(program, at, rec::Get(program, at) & 0xF0);
    ASSERT_EQ(app.Image().PutProgram(bank, fifteen[i].ProgramNumber, program), "");
  }
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  app.State().Combi.CurrentTimbre = 0;
  picker->ShowMe(0);
  picker->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
  QTableWidget* grid = picker->CatGrid;
  ASSERT_EQ(grid->currentRow(), -1);
  std::size_t n = link.Sent.size();

  picker->SSPanel1->setFocus();
  QTest::keyClick(picker->SSPanel1, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(SentSince(n), std::vector<std::string>{});

  QTest::mouseClick(picker->PBnCom, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), picker->BNList);
  QListWidget* banks = picker->BNList;
  QTest::mouseClick(banks->viewport(), Qt::LeftButton, {}, banks->visualItemRect(banks->item(1)).center());
  QTest::keyClick(banks, Qt::Key_Escape);
  EXPECT_FALSE(banks->isVisible());
  EXPECT_EQ(grid->item(0, 0)->text(), "B000");
  EXPECT_EQ(SentSince(n), std::vector<std::string>{});

  Pick(100);
  EXPECT_EQ(SentSince(n), (std::vector<std::string>{"F0 42 30 50 41 01 00 01 00 00 01 64 F7"}));
  n = link.Sent.size();
  QTest::mouseClick(picker->SSPanel1, Qt::LeftButton);
  QListWidget* categories = picker->CatlList;
  ASSERT_TRUE(categories->isVisible());
  categories->scrollToItem(categories->item(15));
  QTest::mouseClick(categories->viewport(), Qt::LeftButton, {}, categories->visualItemRect(categories->item(15)).center());
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(SentSince(n), std::vector<std::string>{});

  // A click on a row, then Down on the grid, each send their row's program.
  QTest::keyClick(categories, Qt::Key_Escape);
  Pick(0);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  ASSERT_EQ(grid->currentRow(), 1);
  const std::vector<std::string> sent = SentSince(n);
  ASSERT_EQ(sent.size(), 2u);
  for (int row : {0, 1}) {
    const int bank = grid->item(row, 3)->text().toInt(), program = grid->item(row, 4)->text().toInt();
    const int value = bank * 128 + program;
    EXPECT_EQ(sent[static_cast<std::size_t>(row)],
              QString("F0 42 30 50 41 01 00 01 00 00 %1 %2 F7")
                  .arg(value >> 7, 2, 16, QChar('0'))
                  .arg(value & 0x7F, 2, 16, QChar('0'))
                  .toUpper()
                  .toStdString());
  }
}

// The keys are where the eye is: opened with no program chosen, no key on
// the grid chooses; once a click chose a row, the window brought back to the
// front and shown again for the timbre, and the bank list opened and closed,
// have the keys on that row: Down chooses the row below.
TEST_F(ProgramPickerTest, TheKeysGoToTheRowChosen) {
  ASSERT_EQ(app.Image().TakeWhole(standIn.Image), "");
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  app.State().Combi.CurrentTimbre = 0;
  picker->ShowMe(0);
  picker->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
  QTableWidget* grid = picker->CatGrid;
  std::size_t n = link.Sent.size();
  grid->setFocus(Qt::TabFocusReason);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), -1);
  EXPECT_EQ(SentSince(n), std::vector<std::string>{});

  Pick(20);
  ASSERT_EQ(SentSince(n).size(), 1u);
  QLineEdit elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  picker->ShowMe(0);
  picker->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
  ASSERT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(grid->currentRow(), 20);
  n = link.Sent.size();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 21);
  EXPECT_EQ(SentSince(n), (std::vector<std::string>{"F0 42 30 50 41 01 00 01 00 00 00 15 F7"}));

  QTest::mouseClick(picker->PBnCom, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), picker->BNList);
  QTest::keyClick(picker->BNList, Qt::Key_Escape);
  ASSERT_FALSE(picker->BNList->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), grid);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 22);
}

TEST_F(ProgramPickerTest, EditChannelMenu) {
  CombiEditing& c = app.State().Combi;
  SongSetupWithTrack(3, '\x33');
  // Paste with nothing copied does nothing.
  picker->PasteChannel();
  EXPECT_EQ(c.SongSetupEditBuffer->Channels[3], Bytes(28, '\x33'));
  picker->mnuCopyCh->setText("&Copy Track 04");
  picker->mnuCopyCh->trigger();
  EXPECT_TRUE(picker->mnuPasteCh->isEnabled());
  EXPECT_EQ(picker->mnuPasteCh->text(), "&Paste Channel rack 04");
  c.CurrentTrack = 5;
  const std::size_t n = link.Sent.size();
  picker->mnuPasteCh->trigger();
  EXPECT_EQ(c.SongSetupEditBuffer->Channels[5], Bytes(28, '\x33'));
  EXPECT_EQ(link.Sent.size(), n);  // the sequencer's buffer only
}

// A track copied on the sequencer side and pasted in combination edit mode
// before any combination is held: the combination's buffer refuses it, says
// so once, and nothing is sent; once a combination is held the same paste
// goes in and the combination is sent with it.
TEST_F(ProgramPickerTest, ATimbrePasteGoesOnlyIntoAWholeCombination) {
  auto& prompts = dynamic_cast<RecordingPrompts&>(app.Ui());
  CombiEditing& c = app.State().Combi;
  SongSetupWithTrack(0, '\x21');
  picker->mnuCopyCh->trigger();

  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  c.CurrentTimbre = 2;
  prompts.Messages.clear();
  const std::size_t n = link.Sent.size();
  picker->mnuPasteCh->trigger();
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{
                                  "The copied channel was not pasted into timbre 3: no combination is being "
                                  "edited.\nNothing was changed."}));
  EXPECT_TRUE(c.CombiEditBuffer->Channels[2].empty());
  EXPECT_EQ(link.Sent.size(), n);

  const Bytes combi = test::FormedCombi(form::kCombi, 4);
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  prompts.Messages.clear();
  picker->mnuPasteCh->trigger();
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(c.CombiEditBuffer->Channels[2], Bytes(28, '\x21'));
  ASSERT_EQ(link.Sent.size(), n + 1);
  Bytes expected = combi;
  expected.replace(static_cast<std::size_t>(ChannelStart(app.Profile(), 2) - 1), 28, Bytes(28, '\x21'));
  EXPECT_EQ(standIn.CurrentCombi, expected);
}

}  // namespace
}  // namespace pel
