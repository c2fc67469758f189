#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "app/application.h"
#include "app/file_io.h"
#include "app/main_commands.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/ui/key_event_router.h"
#include "app/ui/qmain.h"
#include "app/ui/vpiano.h"
#include "files/image_parts.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

class FileManagersTest : public ::testing::Test {
 protected:
  explicit FileManagersTest(int button = 2) : app(dir.path(), TimerFactory{}, &prompts), commands(app) {
    RunEntryProcedure(app, [button] { return ModelChoiceOfButton(button); });
    LoadWorkingData(app);
    app.FileDialogs().SetChooser(&chooser);
    window = std::make_unique<Qmain>(app, commands);
    app.Windows().Register(WindowId::Qmain, window.get());
    InstallPcgManagerWindow(app, window.get());
    bank = InstallBankManagerWindow(app, window.get(), commands.Services);
  }
  ~FileManagersTest() override {
    delete dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::Cnt_PCG));
    delete bank;
    app.Windows().Unregister(WindowId::Qmain, window.get());
  }
  ManualTimer& LoadTimer() { return static_cast<ManualTimer&>(bank->Manager().LoadTimer()); }
  // A File panel item of the Bank Manager, chosen as the user does: a click
  // on the panel, then the item of the menu that pops up.
  void ChooseFileItem(const QString& text) {
    QTest::mouseClick(bank->mnpFile[0], Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == text) item = a;
    menu->hide();
    ASSERT_NE(item, nullptr) << text.toStdString();
    item->trigger();
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  MainCommands commands;
  ScriptedFileChooser chooser;
  std::unique_ptr<Qmain> window;
  // Where a key typed on the main window goes: its focus widget, if any.
  QWidget* KeyTarget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window.get() ? focus : window.get();
  }
  Tri_Load* bank = nullptr;
};

TEST_F(FileManagersTest, LoadAllTritonDataOpensModallyThenTheFileDialogAndCancelHides) {
  bool modalWhileOpen = false, dialogBeforeTick = true;
  QTimer::singleShot(0, [&] {
    modalWhileOpen = bank->isVisible() && bank->isModal();
    dialogBeforeTick = !chooser.Shown.empty();
    chooser.Answers = {std::nullopt};
    LoadTimer().Tick();  // the dialog opens a tick later; Cancel hides the window
  });
  QTimer guard;  // never hang the test
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { bank->hide(); });
  guard.start(2000);
  commands.LoadAllData();  // "&Load All Triton Data"
  EXPECT_TRUE(modalWhileOpen);
  EXPECT_FALSE(dialogBeforeTick);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_FALSE(chooser.Shown[0].Save);
  EXPECT_FALSE(bank->isVisible());
  EXPECT_EQ(bank->Manager().CurrentImage, 0);
  EXPECT_FALSE(LoadTimer().IsActive());
}

TEST_F(FileManagersTest, BankFOnAStudioHidesTheCombinationGrid) {
  commands.BanksManager();  // "&Triton Banks Manager": image 1, modeless
  ASSERT_TRUE(bank->isVisible());
  EXPECT_FALSE(bank->isModal());
  bank->Manager().LoadAllUserBanks();
  EXPECT_FALSE(bank->TRMGrid[1]->isHidden());
  EXPECT_EQ(bank->TRMGrid[0]->rowCount(), 128);
  bank->Manager().BnComClick(5);
  EXPECT_FALSE(bank->TRMGrid[0]->isHidden());
  EXPECT_TRUE(bank->TRMGrid[1]->isHidden());
  EXPECT_EQ(bank->TRMFrame[0]->title(), "Program Bank F");
  EXPECT_EQ(bank->PanelMenu(2), nullptr);  // the Combi panel opens nothing
  ASSERT_NE(bank->PanelMenu(1), nullptr);
  // EXB buttons of the Studio.
  EXPECT_EQ(bank->BnCom[6]->text(), "x A");
  bank->Manager().BnComClick(6);
  EXPECT_EQ(bank->TRMFrame[0]->title(), "Program Bank EXP-A");
  EXPECT_EQ(bank->Manager().Image().ShownProgramBank, 7);
  bank->hide();
}

TEST_F(FileManagersTest, AMissingHistoryFileIsReportedAndLeavesTheList) {
  const std::string gone = (dir.path() / "gone.tri").string();
  app.State().RecentFiles = {gone, "/elsewhere/kept.tri"};
  bank->Manager().OpenHistory(0);
  ASSERT_FALSE(prompts.Messages.empty());
  EXPECT_EQ(prompts.Messages.back(), "Cannot find " + gone + " file\nReference will be removed.");
  EXPECT_EQ(app.State().RecentFiles, std::vector<std::string>{"/elsewhere/kept.tri"});
}

TEST_F(FileManagersTest, RenamingCutsOrPadsToSixteenCharacters) {
  bank->Manager().AutoShow(1);
  bank->Manager().LoadAllUserBanks();
  bank->Manager().CommitRename(0, 3, "A name much longer than sixteen");
  EXPECT_EQ(bank->Manager().Image().Program(0, 3).substr(0, 16), "A name much long");
  bank->Manager().CommitRename(0, 4, "Short");
  EXPECT_EQ(bank->Manager().Image().Program(0, 4).substr(0, 16), "Short           ");
  EXPECT_EQ(bank->TRMGrid[0]->item(4, 1)->text(), "Short           ");
  bank->hide();
}

TEST_F(FileManagersTest, TransferAllAsksOneQuestionAtTheEnd) {
  app.RunFlags().OfflineMode = false;
  bank->Manager().AutoShow(1);
  bank->Manager().LoadAllUserBanks();
  prompts.Questions.clear();
  prompts.Answers = {false};
  bank->Manager().TransferAllToEditor();
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(prompts.Questions[0], "Dump all Data to Triton Studio?");
  bank->hide();
}

// Names and categories show whole: every cell's text fits its column, and
// the columns fit the grid.
TEST_F(FileManagersTest, BankManagerColumnsShowNamesAndCategoriesWhole) {
  commands.BanksManager();
  ChooseFileItem("Load &All User Banks Data");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bank));
  for (int g : {0, 1, 4}) {
    QTableWidget* grid = bank->TRMGrid[static_cast<std::size_t>(g)];
    int columns = 0;
    for (int c = 0; c < 3; ++c) {
      if (grid->isColumnHidden(c)) continue;
      columns += grid->columnWidth(c);
      for (int r = 0; r < grid->rowCount(); ++r) {
        if (QTableWidgetItem* item = grid->item(r, c)) {
          EXPECT_LE(grid->fontMetrics().horizontalAdvance(item->text().trimmed()) + 6, grid->columnWidth(c))
              << g << " " << r << " " << c << " " << item->text().toStdString();
        }
      }
    }
    EXPECT_LE(columns, grid->viewport()->width()) << g;
  }
  bank->hide();
}

// Off-line nothing can be sent: Transfer All fills the editor and asks nothing.
TEST_F(FileManagersTest, OffLineTransferAllAsksNothing) {
  ASSERT_TRUE(app.RunFlags().OfflineMode);
  window->show();
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QTest::keyClick(KeyTarget(), Qt::Key_B, Qt::ControlModifier);  // "&Triton Banks Manager"
  qApp->removeEventFilter(&router);
  ASSERT_TRUE(bank->isVisible());
  ChooseFileItem("Load &All User Banks Data");
  bank->Manager().Image().Program(0, 7).replace(0, 16, "Carried Across  ");
  prompts.Questions.clear();
  ChooseFileItem("Transfer All to &Editor");
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_EQ(app.Image().Program(0, 7).substr(0, 16), "Carried Across  ");
  bank->hide();
}

// The contents name the file that was opened (a PCG by its own name); the
// image keeps the all-data name it would be saved as. Esc then closes the
// Bank Manager, with no second file chooser.
TEST_F(FileManagersTest, CtrlLContentsNameThePcgAndEscClosesTheBankManager) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  // Typed with the piano keys focused, as at start; the modal windows take
  // the focus away while they are up.
  auto* piano = new VPiano(app, window.get());
  window->SetPianoPanel(piano, [piano] { piano->Sync(); });
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  piano->Keys()->setFocus();
  chooser.WhileOpen = [] {
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  };
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QString contents;
  bool escClosed = false;
  QTimer guard;  // never hang the test
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    bank->Contents->hide();
    bank->hide();
  });
  guard.start(10000);
  QTimer::singleShot(0, [&] {
    chooser.Answers = {path.string()};
    QTimer::singleShot(0, [&] {  // runs while the contents window is up
      contents = bank->Contents->Label3->text();
      QTest::keyClick(bank->Contents, Qt::Key_Escape);
      QTimer::singleShot(0, [&] {  // the Bank Manager again
        QTest::keyClick(bank, Qt::Key_Escape);
        escClosed = bank->isHidden();
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
      });
    });
    LoadTimer().Tick();
  });
  QTest::keyClick(piano->Keys(), Qt::Key_L, Qt::ControlModifier);  // "&Load All Triton Data"
  qApp->removeEventFilter(&router);
  EXPECT_EQ(contents.toStdString(), path.string());
  const TritonImage* image = app.State().BankManager.Image(0);
  ASSERT_NE(image, nullptr);
  const std::string title = path.string().substr(0, path.string().size() - 3) + "tri";
  EXPECT_EQ(image->FileTitle, title);
  EXPECT_TRUE(escClosed);
  EXPECT_TRUE(bank->isHidden());
  EXPECT_EQ(chooser.Shown.size(), 1u);
  EXPECT_FALSE(LoadTimer().IsActive());  // no second "Load All Data" on its way
  // A later Save As proposes the all-data name, never the PCG.
  chooser.Answers = {std::nullopt};
  bank->Manager().SaveAs();
  ASSERT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(chooser.Shown[1].ProposedName.find(".PCG"), std::string::npos);
}

TEST_F(FileManagersTest, CtrlWOpensThePcgManager) {
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
  QApplication::sendEvent(window.get(), &press);
  qApp->removeEventFilter(&router);
  auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
  ASSERT_NE(pcg, nullptr);
  EXPECT_TRUE(pcg->isVisible());
  EXPECT_EQ(pcg->windowTitle(), "PCG Manager");
  // No file: choosing a bank says so.
  pcg->BnCom[2]->click();
  EXPECT_EQ(prompts.Messages.back(), "There is no PCG File Loaded!");
  pcg->hide();
}

TEST_F(FileManagersTest, PcgManagerOpensAFileAndCopiesARangeOfRows) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  app.Windows().Show(WindowId::Cnt_PCG);
  auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
  ASSERT_NE(pcg, nullptr);
  chooser.Answers = {path.string()};
  pcg->Manager().OpenPCG();
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager -" + path.string());
  ASSERT_EQ(pcg->PCGList[0]->count(), 128);
  for (int r = 0; r <= 4; ++r) pcg->PCGList[0]->item(r)->setSelected(true);
  pcg->PCGList[0]->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  pcg->PreparePopup(0);
  const QString first = pcg->PCGList[0]->item(0)->text().trimmed();
  const QString last = pcg->PCGList[0]->item(4)->text().trimmed();
  EXPECT_EQ(pcg->mnuPOP->actions()[0]->text(), "&Copy " + first + "..." + last);
  pcg->mnuPOP->actions()[0]->trigger();
  EXPECT_EQ(app.State().Copies.Programs.Count, 5);
  EXPECT_EQ(pcg->PCGList[2]->count(), 16);
  EXPECT_FALSE(pcg->PCGList[4]->isHidden());
  pcg->Contents->Fill();
  EXPECT_EQ(pcg->Contents->LabelP->text().left(18), "Program Bank A (12");
  pcg->hide();
}

TEST_F(FileManagersTest, CtrlOOfThePcgManagerAsksForAPcgFile) {
  app.Windows().Show(WindowId::Cnt_PCG);
  auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
  ASSERT_NE(pcg, nullptr);
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  chooser.Answers = {std::nullopt};
  QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
  QApplication::sendEvent(pcg, &press);
  qApp->removeEventFilter(&router);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(chooser.Shown[0].Title, "Load PCG File - [Triton Studio]");
  pcg->hide();
}

TEST_F(FileManagersTest, AFileDroppedOnTheMainWindowOpensInTheBankManager) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  bool contentsFirst = false;
  QTimer::singleShot(0, [&] {
    contentsFirst = bank->Contents->isVisible() && bank->isHidden();
    bank->Contents->accept();
    QTimer::singleShot(0, [&] { bank->hide(); });
  });
  commands.FileDropped(path.string());
  EXPECT_TRUE(contentsFirst);
  EXPECT_EQ(bank->Manager().CurrentImage, 0);
  const TritonImage* image = app.State().BankManager.Image(0);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->ProgramBankPresent[0]);
  EXPECT_EQ(bank->TRMGrid[0]->rowCount(), 128);
  EXPECT_NE(bank->Contents->Label1->text().indexOf("Program Bank INT-A"), -1);
}

class RackFileManagersTest : public FileManagersTest {
 protected:
  RackFileManagersTest() : FileManagersTest(1) {}
};

TEST_F(RackFileManagersTest, RackPcgButtonsNameTheEightExbBanks) {
  ASSERT_EQ(app.Profile().ModelCode, kModelTritonRack);
  app.Windows().Show(WindowId::Cnt_PCG);
  auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->BnCom.size(), 14u);
  for (int j = 0; j < 8; ++j)
    EXPECT_EQ(pcg->BnCom[static_cast<std::size_t>(6 + j)]->text().toStdString(), std::string("x ") + static_cast<char>('A' + j));
  // The program send list: a hidden item between bank F and the first EXB item.
  const auto items = pcg->Manager().ProgramMenuItems();
  ASSERT_EQ(items.size(), 15u);
  EXPECT_EQ(items[6], "");
  EXPECT_EQ(items[7], "Program Bank EXB-&A");
  pcg->hide();
}

}  // namespace
}  // namespace pel
