#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <map>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/settings.h"
#include "app/text_helpers.h"
#include "app/ui/key_event_router.h"
#include "app/ui/vpiano.h"
#include "banks/copy_buffers.h"
#include "banks/store_keeper.h"
#include "banks/ui/bank_window.h"
#include "banks/working_store.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "files/all_data_file.h"
#include "files/bank_manager_images.h"
#include "files/image_parts.h"
#include "files/part_files.h"
#include "files/pcg_chunks.h"
#include "files/pcg_manager.h"
#include "files/pcg_slot.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/fifo_reader.h"
#include "support/model_profiles.h"
#include "support/pcg_texts.h"
#include "support/quit_questions.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/desktop_drop.h"
#include "support/ui/popup_menus.h"
#include "support/ui/routed_keys.h"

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
    InstallBankManagerWindow(app, window.get());
    HookBankManagerWindow(app, commands.Services);
  }
  ~FileManagersTest() override {
    delete dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::Cnt_PCG));
    delete dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::Tri_Load));
    app.Windows().Unregister(WindowId::Qmain, window.get());
  }
  ManualTimer& LoadTimer() { return static_cast<ManualTimer&>(Bank()->Manager().LoadTimer()); }
  // A File panel item of the Bank Manager, chosen as the user does: a click
  // on the panel, then the item of the menu that pops up.
  void ChooseFileItem(const QString& text) { ChoosePanelItem(0, {text}); }
  // An item of a Bank Manager panel's menu: a click on the panel, then the
  // item, through the submenus named before it.
  void ChoosePanelItem(int panel, const std::vector<QString>& path) {
    QAction* item = test::PoppedUpItem(Bank()->mnpFile[static_cast<std::size_t>(panel)], path);
    ASSERT_NE(item, nullptr) << path.back().toStdString();
    item->trigger();
  }

  // A PCG file of one bank chunk (id, items of `size` bytes, bank 0) in its
  // container chunk, written to the test folder.
  fs::path ShortBankPcg(const std::string& container, const std::string& id, int size, const Bytes& items) {
    auto be32 = [](std::uint32_t v) {
      return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                   static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& name, const Bytes& data) {
      return name + be32(static_cast<std::uint32_t>(data.size())) + data;
    };
    const auto count = static_cast<std::uint32_t>(items.size() / static_cast<std::size_t>(size));
    const Bytes file = "KORG" + Bytes{0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} +
                       chunk(container, chunk(id, be32(count) + be32(static_cast<std::uint32_t>(size)) + be32(0) + items));
    const fs::path path = dir.path() / "short.pcg";
    EXPECT_TRUE(WriteWholeFile(path, file));
    return path;
  }
  // The PCG Manager, shown, with the file opened by Ctrl+O.
  Cnt_PCG* OpenPcgWithCtrlO(const fs::path& file) {
    app.Windows().Show(WindowId::Cnt_PCG);
    auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
    if (!pcg) return nullptr;
    KeyEventRouter router(app.Keys());
    qApp->installEventFilter(&router);
    chooser.Answers = {file.string()};
    QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    QApplication::sendEvent(pcg, &press);
    qApp->removeEventFilter(&router);
    return pcg;
  }
  static QAction* ActionNamed(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  MainCommands commands;
  ScriptedFileChooser chooser;
  std::unique_ptr<Qmain> window;
  // The Bank Manager, built when first asked for.
  Tri_Load* Bank() { return dynamic_cast<Tri_Load*>(app.Windows().Get(WindowId::Tri_Load)); }
  // Where a key typed on the main window goes: its focus widget, if any.
  QWidget* KeyTarget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window.get() ? focus : window.get();
  }
};

// The Bank Manager and its working images are built by the main window's
// "&Triton Bank Manager" entry, not before.
TEST_F(FileManagersTest, TheBankManagerIsBuiltWhenFirstOpened) {
  EXPECT_EQ(app.Windows().Loaded(WindowId::Tri_Load), nullptr);
  EXPECT_FALSE(app.State().BankManager.IsWorkingImage(&app.Image()));
  window->UpdateAvailability();
  ASSERT_TRUE(window->mnuTBM->isEnabled());
  window->mnuTBM->trigger();
  auto* shown = dynamic_cast<Tri_Load*>(app.Windows().Loaded(WindowId::Tri_Load));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(app.State().BankManager.IsWorkingImage(&shown->Manager().Image()));
  shown->hide();
  window->mnuTBM->trigger();
  EXPECT_EQ(app.Windows().Loaded(WindowId::Tri_Load), shown);  // the same window again
  EXPECT_TRUE(shown->isVisible());
  shown->hide();
}

TEST_F(FileManagersTest, LoadAllTritonDataOpensModallyThenTheFileDialogAndCancelHides) {
  bool modalWhileOpen = false, dialogBeforeTick = true;
  QTimer::singleShot(0, [&] {
    modalWhileOpen = Bank()->isVisible() && Bank()->isModal();
    dialogBeforeTick = !chooser.Shown.empty();
    chooser.Answers = {std::nullopt};
    LoadTimer().Tick();  // the dialog opens a tick later; Cancel hides the window
  });
  QTimer guard;  // never hang the test
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { Bank()->hide(); });
  guard.start(2000);
  commands.LoadAllData();  // "&Load All Triton Data"
  EXPECT_TRUE(modalWhileOpen);
  EXPECT_FALSE(dialogBeforeTick);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_FALSE(chooser.Shown[0].Save);
  EXPECT_FALSE(Bank()->isVisible());
  EXPECT_EQ(Bank()->Manager().CurrentImage, 0);
  EXPECT_FALSE(LoadTimer().IsActive());
}

TEST_F(FileManagersTest, BankFOnAStudioHidesTheCombinationGrid) {
  commands.BanksManager();  // "&Triton Bank Manager": image 1, modeless
  ASSERT_TRUE(Bank()->isVisible());
  EXPECT_FALSE(Bank()->isModal());
  Bank()->Manager().LoadAllUserBanks();
  EXPECT_FALSE(Bank()->TRMGrid[1]->isHidden());
  EXPECT_EQ(Bank()->TRMGrid[0]->rowCount(), 128);
  Bank()->Manager().BnComClick(5);
  EXPECT_FALSE(Bank()->TRMGrid[0]->isHidden());
  EXPECT_TRUE(Bank()->TRMGrid[1]->isHidden());
  EXPECT_EQ(Bank()->TRMFrame[0]->title(), "Program Bank F");
  EXPECT_EQ(Bank()->PanelMenu(2), nullptr);  // the Combi panel opens nothing
  ASSERT_NE(Bank()->PanelMenu(1), nullptr);
  // EXB buttons of the Studio.
  EXPECT_EQ(Bank()->BnCom[6]->text(), "x A");
  Bank()->Manager().BnComClick(6);
  EXPECT_EQ(Bank()->TRMFrame[0]->title(), "Program Bank EXP-A");
  EXPECT_EQ(Bank()->Manager().Image().ShownProgramBank, 7);
  Bank()->hide();
}

TEST_F(FileManagersTest, AMissingHistoryFileIsReportedAndLeavesTheList) {
  const std::string gone = (dir.path() / "gone.tri").string();
  app.State().RecentFiles = {gone, "/elsewhere/kept.tri"};
  Bank()->Manager().OpenHistory(0);
  ASSERT_FALSE(prompts.Messages.empty());
  EXPECT_EQ(prompts.Messages.back(), "Cannot find " + gone + " file\nReference will be removed.");
  EXPECT_EQ(app.State().RecentFiles, std::vector<std::string>{"/elsewhere/kept.tri"});
  Bytes log;
  ASSERT_TRUE(ReadWholeFile(app.WorkingFolder() / kRecentFilesName, log));
  EXPECT_EQ(log, "/elsewhere/kept.tri\r\n");
}

// The same through the File panel's history, with "files.log" taken by a
// folder: the list cannot be written, which is said after the missing file,
// and the list in memory is right all the same.
TEST_F(FileManagersTest, AHistoryListThatCannotBeWrittenIsReported) {
  const std::string gone = (dir.path() / "gone.tri").string();
  app.State().RecentFiles = {gone, "/elsewhere/kept.tri"};
  const fs::path log = app.WorkingFolder() / kRecentFilesName;
  fs::create_directory(log);
  commands.BanksManager();
  ChooseFileItem(QString::fromStdString(Bank()->Manager().HistoryEntries()[0]));
  ASSERT_GE(prompts.Messages.size(), 2u);
  EXPECT_EQ(prompts.Messages[prompts.Messages.size() - 2], "Cannot find " + gone + " file\nReference will be removed.");
  EXPECT_EQ(prompts.Messages.back(), "Cannot write " + log.string() + ": Is a directory");
  EXPECT_EQ(app.State().RecentFiles, std::vector<std::string>{"/elsewhere/kept.tri"});
  EXPECT_EQ(Bank()->Manager().HistoryEntries()[0], "/elsewhere/kept.tri");
  EXPECT_TRUE(fs::is_directory(log));
  Bank()->hide();
}

// The Property window (the Bank Manager's contents) lists the program banks
// and the combination banks, and the drum kits, patterns and global data
// once.
TEST_F(FileManagersTest, ThePropertyWindowListsEachPartOnce) {
  commands.BanksManager();
  Bank()->Manager().LoadAllUserBanks();
  ChooseFileItem("&Property");
  ASSERT_TRUE(Bank()->Contents->isVisible());
  const QString shown = Bank()->Contents->Label1->text() + "\n" + Bank()->Contents->Label2->text();
  for (const char* part : {"Program Bank INT-A", "Combi Bank INT-A", "Drum Kit Bank", "Patterns Bank", "Global Data"})
    EXPECT_EQ(shown.count(part), 1) << part << "\n" << shown.toStdString();
  Bank()->Contents->hide();
  Bank()->hide();
}

TEST_F(FileManagersTest, RenamingCutsOrPadsToSixteenCharacters) {
  Bank()->Manager().AutoShow(1);
  Bank()->Manager().LoadAllUserBanks();
  Bank()->Manager().CommitRename(0, 3, "A name much longer than sixteen");
  EXPECT_EQ(Bank()->Manager().Image().Program(0, 3).substr(0, 16), "A name much long");
  Bank()->Manager().CommitRename(0, 4, "Short");
  EXPECT_EQ(Bank()->Manager().Image().Program(0, 4).substr(0, 16), "Short           ");
  EXPECT_EQ(Bank()->TRMGrid[0]->item(4, 1)->text(), "Short           ");
  Bank()->hide();
}

TEST_F(FileManagersTest, TransferAllAsksOneQuestionAtTheEnd) {
  app.RunFlags().OfflineMode = false;
  Bank()->Manager().AutoShow(1);
  Bank()->Manager().LoadAllUserBanks();
  prompts.Questions.clear();
  prompts.Answers = {false};
  Bank()->Manager().TransferAllToEditor();
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(prompts.Questions[0], "Dump all Data to Triton Studio?");
  Bank()->hide();
}

// Names and categories show whole: every cell's text fits its column, and
// the columns fit the grid.
TEST_F(FileManagersTest, BankManagerColumnsShowNamesAndCategoriesWhole) {
  commands.BanksManager();
  ChooseFileItem("Load &All User Banks Data");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Bank()));
  for (int g : {0, 1, 4}) {
    QTableWidget* grid = Bank()->TRMGrid[static_cast<std::size_t>(g)];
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
  Bank()->hide();
}

// Off-line nothing can be sent: Transfer All fills the editor and asks nothing.
TEST_F(FileManagersTest, OffLineTransferAllAsksNothing) {
  ASSERT_TRUE(app.RunFlags().OfflineMode);
  window->show();
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QTest::keyClick(KeyTarget(), Qt::Key_B, Qt::ControlModifier);  // "&Triton Bank Manager"
  qApp->removeEventFilter(&router);
  ASSERT_TRUE(Bank()->isVisible());
  ChooseFileItem("Load &All User Banks Data");
  Bank()->Manager().CommitRename(0, 7, "Carried Across");
  prompts.Questions.clear();
  ChooseFileItem("Transfer All to &Editor");
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_EQ(app.Image().Program(0, 7).substr(0, 16), "Carried Across  ");
  Bank()->hide();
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
    Bank()->Contents->hide();
    Bank()->hide();
  });
  guard.start(10000);
  QTimer::singleShot(0, [&] {
    chooser.Answers = {path.string()};
    QTimer::singleShot(0, [&] {  // runs while the contents window is up
      contents = Bank()->Contents->Label3->text();
      QTest::keyClick(Bank()->Contents, Qt::Key_Escape);
      QTimer::singleShot(0, [&] {  // the Bank Manager again
        QTest::keyClick(Bank(), Qt::Key_Escape);
        escClosed = Bank()->isHidden();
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
  EXPECT_TRUE(Bank()->isHidden());
  EXPECT_EQ(chooser.Shown.size(), 1u);
  EXPECT_FALSE(LoadTimer().IsActive());  // no second "Load All Data" on its way
  // A later Save As proposes the all-data name, never the PCG.
  chooser.Answers = {std::nullopt};
  Bank()->Manager().SaveAs();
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

// "Auto Program Audition" follows the mode each time the PCG Manager becomes
// the active window again, not only when it is shown.
TEST_F(FileManagersTest, AutoAuditionFollowsTheModeWhenThePcgManagerIsActivatedAgain) {
  std::unique_ptr<ReceiveWindows> banks = InstallBankWindows(app, window.get(), commands.Links());
  HookBankWindows(app, commands.Services);
  auto activate = [](QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
  };
  window->show();
  window->mnuModes[0]->trigger();  // PROGRAM
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
  QApplication::sendEvent(window.get(), &press);
  qApp->removeEventFilter(&router);
  auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
  ASSERT_NE(pcg, nullptr);
  ASSERT_TRUE(pcg->isVisible());
  activate(pcg);
  EXPECT_TRUE(pcg->AutoP->isEnabled());
  struct Step {
    int mode;  // the Mode menu's entry
    bool enabled;
  };
  for (const Step step : {Step{1, false}, Step{0, true}, Step{2, false}, Step{0, true}}) {
    activate(window.get());  // the user back on the main window
    window->mnuModes[static_cast<std::size_t>(step.mode)]->trigger();
    ASSERT_TRUE(pcg->isVisible());
    activate(pcg);
    EXPECT_EQ(pcg->AutoP->isEnabled(), step.enabled) << step.mode;
  }
  pcg->hide();
  window->hide();
}

TEST_F(FileManagersTest, PcgManagerOpensAFileAndCopiesARangeOfRows) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  app.Windows().Show(WindowId::Cnt_PCG);
  auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
  ASSERT_NE(pcg, nullptr);
  chooser.Answers = {path.string()};
  pcg->Manager().OpenPCG();
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + path.string());
  ASSERT_EQ(pcg->PCGList[0]->count(), 128);
  for (int r = 0; r <= 4; ++r) pcg->PCGList[0]->item(r)->setSelected(true);
  pcg->PCGList[0]->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  pcg->PreparePopup(0);
  const QString first = pcg->PCGList[0]->item(0)->text().trimmed();
  const QString last = pcg->PCGList[0]->item(4)->text().trimmed();
  EXPECT_EQ(pcg->mnuPOP->actions()[0]->text(), "&Copy " + first + "..." + last);
  pcg->mnuPOP->actions()[0]->trigger();
  EXPECT_EQ(app.State().Copies.Programs().Count(), 5);
  EXPECT_EQ(pcg->PCGList[2]->count(), 16);
  EXPECT_FALSE(pcg->PCGList[4]->isHidden());
  pcg->Contents->Fill();
  EXPECT_EQ(pcg->Contents->LabelP->text().left(18), "Program Bank A (12");
  pcg->hide();
}

// A PCG bank of 20 programs whose first program has bytes like a MOSS
// program's: "Send To" a bank of the editor takes the chunk's 540-byte
// records, the editor's bank keeps its own past them, and the exit write
// keeps that bank. "Save PCG Bank A As..." writes no bank file: one message
// names the slots the bank lacks, before any chooser (no initial program
// stands in for them).
TEST_F(FileManagersTest, AShortProgramBankIsSentByItsOwnRecordSizeAndNotSavedAsABank) {
  Bytes programs;
  for (int k = 0; k < 20; ++k) programs += Bytes(16, static_cast<char>('a' + k)) + Bytes(524, static_cast<char>(k));
  programs[204] = 0x0B;
  Cnt_PCG* pcg = OpenPcgWithCtrlO(ShortBankPcg("PRG1", "PBK1", 540, programs));
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->PCGList[0]->count(), 20);

  auto action = &FileManagersTest::ActionNamed;
  QAction* send = action(pcg->PanelMenu(1), "Send To");
  ASSERT_NE(send, nullptr);
  QAction* toB = action(send->menu(), "Program Bank &B");
  ASSERT_NE(toB, nullptr);
  // The send asks before it replaces anything: Cancel leaves the editor's
  // bank as it was; OK places the bank (no transmit window here).
  const std::vector<Bytes> was = app.Image().ProgramBank(1);
  prompts.Answers = {false};
  toB->trigger();
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_TRUE(app.Image().ProgramBank(1) == was);
  prompts.Answers = {true};
  toB->trigger();
  ASSERT_EQ(prompts.Questions.size(), 2u);
  const Bytes initial = MakeInitialProgram(kModelTriton);
  for (int k = 0; k < 128; ++k)
    ASSERT_EQ(app.Image().Program(1, k), k < 20 ? programs.substr(static_cast<std::size_t>(k) * 540, 540) : initial)
        << k;

  for (const std::string& m : prompts.Messages) EXPECT_EQ(m.find("PCG"), std::string::npos) << m;

  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {(dir.path() / "bank-a.tpb").string()};
  QAction* save = action(pcg->PanelMenu(1), "&Save PCG Bank A As...");
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Program Bank A of this PCG File holds 20 programs; a program "
                                                       "bank file holds all 128.\nA020-A127 are not in this bank.\n"
                                                       "Nothing was saved."});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "bank-a.tpb"));

  ASSERT_TRUE(SaveStoreAtExit(app));
  Bytes stored;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "tstprg1.dat", stored));
  EXPECT_EQ(stored.substr(0, programs.size()), programs);
  EXPECT_EQ(stored.substr(20 * 540, 540), initial);
  pcg->hide();
}

// A PCG combination bank of 20 combinations: "Send To" a bank of the editor
// replaces the slots it holds, and the exit write keeps that bank; "Save PCG
// Bank A As..." writes no bank file and names the slots the bank lacks.
TEST_F(FileManagersTest, AShortCombiBankIsSentButNotSavedAsABank) {
  Bytes combis;
  for (int k = 0; k < 20; ++k) combis += Bytes(16, static_cast<char>('a' + k)) + Bytes(432, static_cast<char>(k));
  Cnt_PCG* pcg = OpenPcgWithCtrlO(ShortBankPcg("CMB1", "CBK1", 448, combis));
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->PCGList[1]->count(), 20);

  auto action = &FileManagersTest::ActionNamed;
  QAction* send = action(pcg->PanelMenu(2), "Send To");
  ASSERT_NE(send, nullptr);
  ASSERT_TRUE(send->isEnabled());
  QAction* toB = action(send->menu(), "Combi Bank &B");
  ASSERT_NE(toB, nullptr);
  // The send asks before it replaces anything: Cancel leaves the editor's
  // bank as it was; OK places the bank (no transmit window here).
  const std::vector<Bytes> was = app.Image().CombiBank(1);
  prompts.Answers = {false};
  toB->trigger();
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_TRUE(app.Image().CombiBank(1) == was);
  prompts.Answers = {true};
  toB->trigger();
  ASSERT_EQ(prompts.Questions.size(), 2u);
  const Bytes initial = MakeInitialCombi(app.Profile().ModelCode);
  for (int k = 0; k < 128; ++k)
    ASSERT_EQ(app.Image().Combi(1, k), k < 20 ? combis.substr(static_cast<std::size_t>(k) * 448, 448) : initial) << k;

  for (const std::string& m : prompts.Messages) EXPECT_EQ(m.find("PCG"), std::string::npos) << m;

  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {(dir.path() / "bank-a.tcb").string()};
  QAction* save = action(pcg->PanelMenu(2), "&Save PCG Bank A As...");
  ASSERT_NE(save, nullptr);
  save->trigger();
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Combination Bank A of this PCG File holds 20 combinations; a "
                                                       "combination bank file holds all 128.\nA020-A127 are not in "
                                                       "this bank.\nNothing was saved."});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "bank-a.tcb"));

  ASSERT_TRUE(SaveStoreAtExit(app));
  Bytes stored;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "tstcmb1.dat", stored));
  EXPECT_EQ(stored.substr(0, combis.size()), combis);
  EXPECT_EQ(stored.substr(20 * 448, 448), initial);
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
    contentsFirst = Bank()->Contents->isVisible() && Bank()->isHidden();
    Bank()->Contents->accept();
    QTimer::singleShot(0, [&] { Bank()->hide(); });
  });
  commands.FileDropped(path.string());
  EXPECT_TRUE(contentsFirst);
  EXPECT_EQ(Bank()->Manager().CurrentImage, 0);
  const TritonImage* image = app.State().BankManager.Image(0);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->ProgramBankPresent(0));
  EXPECT_EQ(Bank()->TRMGrid[0]->rowCount(), 128);
  EXPECT_NE(Bank()->Contents->Label1->text().indexOf("Program Bank INT-A"), -1);
}

// A whole-image file the Bank Manager refuses, and what it says of it.
struct RefusedFile {
  enum Kind { NotLinedUp, UnknownModel, Empty, Folder, Fifo, CutShort };
  std::string Name;
  Kind Made = NotLinedUp;
  Bytes Data;  // the file's bytes, when it is a file with bytes
  std::string Said;  // what a PCG file cut short says of itself
  // The file, made in the folder (once); its path.
  fs::path Make(const fs::path& folder) const {
    const fs::path path = folder / Name;
    if (fs::exists(fs::symlink_status(path))) return path;
    if (Made == Folder) fs::create_directory(path);
    else if (Made == Fifo) EXPECT_TRUE(test::MakeFifo(path));
    else EXPECT_TRUE(WriteWholeFile(path, Data));
    return path;
  }
  std::vector<std::string> Messages(const fs::path& path) const {
    switch (Made) {
      case UnknownModel: return {path.string() + "\nThis is not valid Triton TRM File!"};
      case Empty: return {path.string() + "\nThis File is Empty!\nNot loaded."};
      case CutShort: return {path.string() + "\nThis PCG File is cut short!\n" + Said + "\nThis file cannot be loaded."};
      case Folder:
      case Fifo: return {FileUnreadableMessage(path)};
      case NotLinedUp: break;
    }
    return {"This File is not supported!\nNot loaded."};
  }
};

// A Korg PCG file of three banks (programs A and E, combinations B) and
// global data, cut inside the 44th program of bank E: the file a transfer
// that broke off leaves.
Bytes PcgCutInsideBankE() {
  auto be32 = [](std::uint32_t v) {
    return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& id, const Bytes& data) { return id + be32(static_cast<std::uint32_t>(data.size())) + data; };
  auto bank = [&](const std::string& id, std::uint32_t bankId, int size) {
    Bytes items;
    for (int k = 0; k < 128; ++k) items += Bytes(16, static_cast<char>('a' + k % 26)) + Bytes(static_cast<std::size_t>(size - 16), '\0');
    return chunk(id, be32(128) + be32(static_cast<std::uint32_t>(size)) + be32(bankId) + items);
  };
  const Bytes whole = "KORG" + Bytes{0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} +
                      chunk("PCG1", chunk("PRG1", bank("PBK1", 0, 540) + bank("PBK1", 4, 540)) +
                                        chunk("CMB1", bank("CBK1", 1, 448)) + chunk("GLB1", Bytes(850, '\0')));
  const std::size_t bankE = 16 + 8 + 8 + (20 + 128 * 540);  // where bank E's chunk begins
  return whole.substr(0, bankE + 20 + 43 * 540 + 200);
}

// An all-data file of the editor's whole image, as "&Save All Triton Data"
// writes it, with a name in program A000 to tell it by, copies of it that do
// not line up or are of an unknown model, the fuzz input of one kit and one
// pattern with three bytes before the closing tag, files that cannot be read
// or are empty, and Korg PCG files cut short (the Triton's factory file cut
// at 300,000 bytes, when it is there).
struct AllDataFiles {
  Bytes Good;
  std::vector<RefusedFile> Bad;
};
AllDataFiles EditorAllDataFiles(Application& app) {
  TritonImage image = MakeImageFromEditor(app.Image());
  Bytes named = image.Program(0, 0);
  rec::Put(named, 1, "Lined Up Program");
  EXPECT_EQ(image.PutProgram(0, 0, std::move(named)), "");
  AllDataFiles f;
  f.Good = BuildAllDataFile(app.Profile(), image, AllDataStamp{"1.2.3", "d", "t"});
  // The header (50 characters), "GlobI870  ", the 870 global bytes,
  // "ProgTriton", "PrgBank I" and bank A's 69120 bytes.
  const std::size_t global = 60, bankA = 50 + 10 + 870 + 10 + 10;
  EXPECT_EQ(f.Good.substr(global - 10, 10), "GlobI870  ");
  EXPECT_EQ(f.Good.substr(bankA - 10, 9), "PrgBank I");
  const auto without = [&](std::size_t at, std::size_t n) { return Bytes(f.Good).erase(at, n); };
  const ModelProfile triton = test::Profile(kModelTriton);
  TritonImage one(triton, RecordWidth::Full);
  EXPECT_EQ(one.PutDrumKits({MakeEmptyDrumKitData()}), "");
  EXPECT_EQ(one.PutPatterns({MakeInitialPattern()}), "");
  const Bytes oneKitOnePattern = BuildAllDataFile(triton, one, AllDataStamp{"1.2.3", "d", "t"});
  const auto R = [](const char* name, RefusedFile::Kind kind, Bytes data = {}) {
    return RefusedFile{name, kind, std::move(data), {}};
  };
  f.Bad = {R("header.tri", RefusedFile::NotLinedUp, without(45, 1)),            // a header one blank short
           R("global.tri", RefusedFile::NotLinedUp, without(global + 100, 1)),  // 869 global bytes under "GlobI870"
           R("bank.tri", RefusedFile::NotLinedUp, without(bankA + 1000, 100)),  // bank A 100 bytes short
           R("cut.tri", RefusedFile::NotLinedUp, f.Good.substr(0, bankA + 30000)),  // cut short inside bank A
           R("three-bytes.tri", RefusedFile::NotLinedUp,
             Bytes(oneKitOnePattern).insert(oneKitOnePattern.size() - 8, "abc")),
           R("model.tri", RefusedFile::UnknownModel, Bytes(f.Good).replace(11, 1, "Z")),
           R("empty.tri", RefusedFile::Empty),
           R("folder.tri", RefusedFile::Folder),
           R("fifo.tri", RefusedFile::Fifo)};
  RefusedFile cut = R("cut.pcg", RefusedFile::CutShort, PcgCutInsideBankE());
  cut.Said = "The file ends inside Program Bank E: 43 of its 128 programs are there.";
  f.Bad.push_back(cut);
  if (const fs::path factory = test::InstrumentFile("Factory_Triton.PCG"); !factory.empty()) {
    Bytes text;
    EXPECT_TRUE(ReadWholeFile(factory, text));
    RefusedFile cutFactory = R("Factory_Triton-cut.PCG", RefusedFile::CutShort, text.substr(0, 300000));
    cutFactory.Said = cut.Said;
    f.Bad.push_back(cutFactory);
  }
  return f;
}

// An all-data file whose header, global part, a bank, kit or pattern section
// does not line up, or that is cut short inside a bank, is not taken through
// "&Load from File": the Bank Manager says it does not support the file and
// the chooser comes back. A file of an unknown model, an empty file, one
// that cannot be read (a folder, a FIFO) and a PCG file cut short are refused
// the same way, each with what is wrong with it. The image, its title, the caption, the contents and
// the recent files stay as the file loaded before left them.
TEST_F(FileManagersTest, LoadFromFileRefusesAnAllDataFileThatDoesNotLineUp) {
  const AllDataFiles files = EditorAllDataFiles(app);
  const fs::path good = dir.path() / "good.tri";
  ASSERT_TRUE(WriteWholeFile(good, files.Good));
  commands.BanksManager();  // "&Triton Bank Manager"
  ASSERT_TRUE(Bank()->isVisible());
  chooser.Answers = {good.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });  // the contents window shown on a load
  ChooseFileItem("&Load from File\tCtrl+O");
  const TritonImage& image = Bank()->Manager().Image();
  ASSERT_EQ(image.Program(0, 0).substr(0, 16), "Lined Up Program");
  ASSERT_EQ(image.FileTitle, good.string());
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes loaded = BuildAllDataFile(app.Profile(), image, stamp);
  ASSERT_TRUE(loaded == files.Good);
  const std::vector<std::string> recent = app.State().RecentFiles;
  const QString caption = Bank()->windowTitle();
  const std::array<std::string, 3> contents = Bank()->Manager().ContentsTexts();
  for (const RefusedFile& f : files.Bad) {
    SCOPED_TRACE(f.Name);
    const fs::path bad = f.Make(dir.path());
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {bad.string(), std::nullopt};
    // A file taken would show the contents window: never hang on it. The
    // timer is this round's own, so it cannot fire once the test is over.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      if (Bank()->Contents->isVisible()) Bank()->Contents->accept();
    });
    guard.start(0);
    ChooseFileItem("&Load from File\tCtrl+O");
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.Messages, f.Messages(bad));
    EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
    EXPECT_TRUE(BuildAllDataFile(app.Profile(), image, stamp) == loaded);
    EXPECT_EQ(image.FileTitle, good.string());
    EXPECT_EQ(app.State().RecentFiles, recent);
    EXPECT_EQ(Bank()->windowTitle(), caption);
    EXPECT_EQ(Bank()->Manager().ContentsTexts(), contents);
  }
  Bank()->hide();
}

// The instrument's factory file opened in the Bank Manager and saved as an
// all-data file loads again whole through "&Load from File", saying only
// what each said of its kits and patterns (16 kits and 200 patterns of the
// Triton Studio's 144 and 507: the others, in a new image, held nothing).
TEST_F(FileManagersTest, AFactoryFileSavedAsAllDataLoadsAgain) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  commands.BanksManager();
  chooser.Answers = {factory.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
  prompts.Messages.clear();
  ChooseFileItem("&Load from File\tCtrl+O");
  // The note of a file taken names it, as its refusals do.
  const std::string placed = "\nDrum kits 000-015 were taken; 016-143 held nothing.\n"
                             "User patterns 000-199 were taken; 200-506 held nothing.";
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{factory.string() + placed});
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes opened = BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp);
  ASSERT_TRUE(Bank()->Manager().Image().CombiBankPresent(0));
  const fs::path saved = dir.path() / "factory.tri";
  chooser.Answers = {saved.string()};
  ChooseFileItem("&Save As...\tCtrl+S");
  ASSERT_TRUE(fs::exists(saved));
  ChooseFileItem("&New");
  ASSERT_FALSE(Bank()->Manager().Image().CombiBankPresent(0));
  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {saved.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
  ChooseFileItem("&Load from File\tCtrl+O");
  EXPECT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{saved.string() + placed});
  EXPECT_TRUE(BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp) == opened);
  EXPECT_EQ(Bank()->Manager().Image().FileTitle, saved.string());
  Bank()->hide();
}

// The same through the main window's "&Load All Triton Data": the file is
// refused with the same message, the chooser comes back, and Cancel hides
// the window with nothing taken.
TEST_F(FileManagersTest, LoadAllTritonDataRefusesAnAllDataFileThatDoesNotLineUp) {
  const AllDataFiles files = EditorAllDataFiles(app);
  window->UpdateAvailability();
  ASSERT_TRUE(window->mnuLoadA->isEnabled());
  for (const RefusedFile& f : files.Bad) {
    SCOPED_TRACE(f.Name);
    const fs::path bad = f.Make(dir.path());
    prompts.Messages.clear();
    chooser.Shown.clear();
    const std::vector<std::string> recent = app.State().RecentFiles;
    QTimer::singleShot(0, [&] {
      chooser.Answers = {bad.string(), std::nullopt};
      LoadTimer().Tick();  // the chooser opens a tick after the window
    });
    QTimer guard;  // never hang the test (a file taken would show the contents)
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      Bank()->Contents->hide();
      Bank()->hide();
    });
    guard.start(5000);
    window->mnuLoadA->trigger();
    EXPECT_EQ(prompts.Messages, f.Messages(bad));
    EXPECT_EQ(chooser.Shown.size(), 2u);
    EXPECT_FALSE(Bank()->isVisible());
    const TritonImage* image = app.State().BankManager.Image(0);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->ProgramBankPresent(0));
    EXPECT_FALSE(image->GlobalPresent());
    EXPECT_TRUE(image->FileTitle.empty());
    EXPECT_EQ(app.State().RecentFiles, recent);
  }
  // The good file loads the same way.
  const fs::path good = dir.path() / "good.tri";
  ASSERT_TRUE(WriteWholeFile(good, files.Good));
  QTimer::singleShot(0, [&] {
    chooser.Answers = {good.string()};
    QTimer::singleShot(0, [&] {
      Bank()->Contents->accept();
      QTimer::singleShot(0, [&] { Bank()->hide(); });
    });
    LoadTimer().Tick();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    Bank()->Contents->hide();
    Bank()->hide();
  });
  guard.start(5000);
  window->mnuLoadA->trigger();
  const TritonImage* image = app.State().BankManager.Image(0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Program(0, 0).substr(0, 16), "Lined Up Program");
  EXPECT_EQ(image->FileTitle, good.string());
  EXPECT_EQ(app.State().RecentFiles.front(), good.string());
}

// A recent-files entry whose file is there but refused says why, as "&Load
// from File" does, and keeps its entry; the image, caption, title and
// contents stay as the file loaded before left them, and no contents window
// opens. Only a file that has gone is "not found" and loses its entry.
TEST_F(FileManagersTest, ARefusedHistoryFileSaysWhyAndKeepsItsEntry) {
  const AllDataFiles files = EditorAllDataFiles(app);
  const fs::path good = dir.path() / "good.tri";
  ASSERT_TRUE(WriteWholeFile(good, files.Good));
  commands.BanksManager();  // "&Triton Bank Manager"
  chooser.Answers = {good.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
  ChooseFileItem("&Load from File\tCtrl+O");
  const TritonImage& image = Bank()->Manager().Image();
  ASSERT_EQ(image.FileTitle, good.string());
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes loaded = BuildAllDataFile(app.Profile(), image, stamp);
  const QString caption = Bank()->windowTitle();
  const std::array<std::string, 3> contents = Bank()->Manager().ContentsTexts();
  for (const RefusedFile& f : files.Bad) {
    SCOPED_TRACE(f.Name);
    const fs::path bad = f.Make(dir.path());
    const std::vector<std::string> recent{bad.string(), good.string()};
    app.State().RecentFiles = recent;
    prompts.Messages.clear();
    ChooseFileItem(QString::fromStdString(Bank()->Manager().HistoryEntries()[0]));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.Messages, f.Messages(bad));
    EXPECT_EQ(app.State().RecentFiles, recent);
    EXPECT_FALSE(Bank()->Contents->isVisible());
    EXPECT_TRUE(BuildAllDataFile(app.Profile(), image, stamp) == loaded);
    EXPECT_EQ(image.FileTitle, good.string());
    EXPECT_EQ(Bank()->windowTitle(), caption);
    EXPECT_EQ(Bank()->Manager().ContentsTexts(), contents);
  }
  // The file gone: "not found", and the entry goes.
  const fs::path gone = dir.path() / "three-bytes.tri";
  fs::remove(gone);
  app.State().RecentFiles = {gone.string(), good.string()};
  prompts.Messages.clear();
  ChooseFileItem(QString::fromStdString(Bank()->Manager().HistoryEntries()[0]));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Cannot find " + gone.string() + " file\nReference will be removed."});
  EXPECT_EQ(app.State().RecentFiles, std::vector<std::string>{good.string()});
  Bank()->hide();
}

// The Bank Manager's image holds the model's kits and patterns, whatever
// file it was read from. Its Drum Kit and Patterns panels save every one of
// them, and "&From File" loads that file back whole, with nothing said.
TEST_F(FileManagersTest, KitAndPatternBanksTheBankManagerSavesLoadBackWhole) {
  const ModelProfile& p = app.Profile();
  const int kitCount = p.UserDrumKitCount(), patternCount = p.UserPatternCount();
  TritonImage many(p, RecordWidth::Full);
  std::vector<Bytes> kits, patterns;
  for (int k = 0; k < kitCount; ++k) kits.push_back(MakeEmptyDrumKitData().replace(0, 4, std::to_string(1000 + k)));
  for (int k = 0; k < patternCount; ++k) patterns.push_back(MakeInitialPattern().replace(0, 4, std::to_string(1000 + k)));
  ASSERT_EQ(many.PutDrumKits(std::move(kits)), "");
  ASSERT_EQ(many.PutPatterns(std::move(patterns)), "");
  const fs::path all = dir.path() / "many.tri";
  ASSERT_TRUE(WriteWholeFile(all, BuildAllDataFile(p, many, AllDataStamp{"1.2.3", "d", "t"})));
  commands.BanksManager();
  chooser.Answers = {all.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
  ChooseFileItem("&Load from File\tCtrl+O");
  ASSERT_EQ(Bank()->TRMGrid[2]->rowCount(), kitCount);
  ASSERT_EQ(Bank()->TRMGrid[3]->rowCount(), patternCount);
  struct Case {
    const char* file;
    int panel, grid, rows;
  };
  for (const Case c : {Case{"many.dkb", 3, 2, kitCount}, Case{"many.ptb", 4, 3, patternCount}}) {
    SCOPED_TRACE(c.file);
    prompts.Messages.clear();
    const fs::path part = dir.path() / c.file;
    chooser.Answers = {part.string()};
    QAction* save = ActionNamed(Bank()->PanelMenu(c.panel), "&Save Bank As ");
    ASSERT_NE(save, nullptr);
    save->trigger();
    ASSERT_EQ(fs::file_size(part), static_cast<std::uintmax_t>(c.rows) * (c.grid == 2 ? 4112u : 320u));
    const QString last = Bank()->TRMGrid[static_cast<std::size_t>(c.grid)]->item(c.rows - 1, 1)->text();
    ChooseFileItem("&New");
    ASSERT_EQ(Bank()->TRMGrid[static_cast<std::size_t>(c.grid)]->isHidden(), true);
    QAction* load = ActionNamed(Bank()->PanelMenu(c.panel), "&Load Bank");
    ASSERT_NE(load, nullptr);
    QAction* fromFile = ActionNamed(load->menu(), "&From File");
    ASSERT_NE(fromFile, nullptr);
    chooser.Answers = {part.string()};
    fromFile->trigger();
    QTableWidget* grid = Bank()->TRMGrid[static_cast<std::size_t>(c.grid)];
    EXPECT_FALSE(grid->isHidden());
    ASSERT_EQ(grid->rowCount(), c.rows);
    EXPECT_EQ(grid->item(c.rows - 1, 1)->text(), last);
    EXPECT_TRUE(prompts.Messages.empty());
    // The other part again for the next case; the part loaded is dropped.
    prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers = {all.string()};
    QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
    ChooseFileItem("&Load from File\tCtrl+O");
  }
  Bank()->hide();
}

// A kit file of one kit chosen with the Drum Kit panel's "&Load Bank" >
// "&From File", and a pattern file of two patterns dropped on the Patterns
// grid, replace what they hold in the Bank Manager's image and leave the
// other kits and patterns as they were; each says how many it holds.
TEST_F(FileManagersTest, ShortKitAndPatternFilesKeepTheRestOfTheBankManagerImage) {
  commands.BanksManager();
  ChooseFileItem("Load &All User Banks Data");
  const TritonImage& image = Bank()->Manager().Image();
  const ModelProfile& p = app.Profile();
  const auto named = [](Bytes record, std::string name) {
    name.resize(16, ' ');
    return record.replace(0, 16, name);
  };
  const fs::path kit = dir.path() / "one.dkb", patterns = dir.path() / "two.ptb";
  ASSERT_TRUE(WriteWholeFile(kit, named(MakeEmptyDrumKitData(), "Single Kit")));
  ASSERT_TRUE(WriteWholeFile(patterns, named(MakeInitialPattern(), "File P0") + named(MakeInitialPattern(), "File P1")));
  struct Case {
    int grid, count;
    fs::path file;
    bool drop;
    std::string said;
  };
  const Case cases[] = {
      {2, p.UserDrumKitCount(), kit, false,
       "\nThis file holds 1 drum kit; the Triton Studio has 144.\nDrum kit 000 was taken; 001-143 were left as they were."},
      {3, p.UserPatternCount(), patterns, true,
       "\nThis file holds 2 patterns; the Triton Studio has 507.\nUser patterns 000-001 were taken; 002-506 were left as "
       "they were."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    QTableWidget* grid = Bank()->TRMGrid[static_cast<std::size_t>(c.grid)];
    ASSERT_EQ(grid->rowCount(), c.count);
    const QString second = grid->item(c.grid == 2 ? 1 : 2, 1)->text(), last = grid->item(c.count - 1, 1)->text();
    const Bytes lastRecord = c.grid == 2 ? image.DrumKit(c.count - 1)
                                         : image.Pattern(p.FirstUserPattern + c.count - 1);
    prompts.Messages.clear();
    if (c.drop) {
      EXPECT_TRUE(test::DropFileFromDesktop(grid->viewport(), c.file));
    } else {
      chooser.Answers = {c.file.string()};
      ChoosePanelItem(c.grid + 1, {"&Load Bank", "&From File"});
    }
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.file.string() + c.said});
    ASSERT_EQ(grid->rowCount(), c.count);
    EXPECT_NE(grid->item(0, 1)->text().indexOf(c.grid == 2 ? "Single Kit" : "File P0"), -1) << grid->item(0, 1)->text().toStdString();
    EXPECT_EQ(grid->item(c.grid == 2 ? 1 : 2, 1)->text(), second);
    EXPECT_EQ(grid->item(c.count - 1, 1)->text(), last);
    EXPECT_TRUE((c.grid == 2 ? image.DrumKit(c.count - 1)
                             : image.Pattern(p.FirstUserPattern + c.count - 1)) == lastRecord);
  }
  Bank()->hide();
}

// A PCG file cut short dropped on the main window, or on the program grid of
// the Bank Manager, says where it ends; the images, their titles and the
// recent files stay as they were, and no contents window opens.
TEST_F(FileManagersTest, APcgFileCutShortThatIsDroppedSaysWhereItEnds) {
  const fs::path cut = dir.path() / "cut.pcg";
  ASSERT_TRUE(WriteWholeFile(cut, PcgCutInsideBankE()));
  const std::vector<std::string> said{
      cut.string() +
      "\nThis PCG File is cut short!\nThe file ends inside Program Bank E: 43 of its 128 programs are there.\n"
      "This file cannot be loaded."};
  const std::vector<std::string> recent = app.State().RecentFiles;
  QTimer guard;  // a file taken would show the contents window: never hang on it
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    Bank()->Contents->hide();
    Bank()->hide();
  });
  guard.start(5000);
  prompts.Messages.clear();
  commands.FileDropped(cut.string());
  EXPECT_EQ(prompts.Messages, said);
  EXPECT_FALSE(Bank()->Contents->isVisible());
  EXPECT_FALSE(Bank()->isVisible());
  const TritonImage* dropped = app.State().BankManager.Image(0);
  ASSERT_NE(dropped, nullptr);
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) EXPECT_FALSE(dropped->ProgramBankPresent(b)) << b;
  EXPECT_TRUE(dropped->FileTitle.empty());
  EXPECT_EQ(app.State().RecentFiles, recent);

  commands.BanksManager();  // "&Triton Bank Manager"
  ChooseFileItem("Load &All User Banks Data");
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes before = BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp);
  const QString a000 = Bank()->TRMGrid[0]->item(0, 1)->text();
  prompts.Messages.clear();
  EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), cut));
  EXPECT_EQ(prompts.Messages, said);
  EXPECT_TRUE(BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp) == before);
  EXPECT_EQ(Bank()->TRMGrid[0]->item(0, 1)->text(), a000);
  EXPECT_EQ(app.State().RecentFiles, recent);
  Bank()->hide();
}

// A drum kit or pattern bank file of no bytes (a transfer that broke off
// leaves one) empties nothing in the Bank Manager's image: "&Load Bank" >
// "&From File" of the Drum Kit and Patterns panels refuse it with its message
// and the chooser comes back; a drop on their grids refuses it the same way.
// The program and combination panels say the same, and each says of a file
// of another form what it is not. The kits, patterns, banks, grids and
// titles stay.
TEST_F(FileManagersTest, AKitOrPatternFileOfNoBytesEmptiesNothingInTheBankManager) {
  const fs::path empty = dir.path() / "broken-off.dkb";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  commands.BanksManager();
  ChooseFileItem("Load &All User Banks Data");
  const TritonImage& image = Bank()->Manager().Image();
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes before = BuildAllDataFile(app.Profile(), image, stamp);
  const std::string kitTitle = image.DrumKitTitle, patternTitle = image.PatternTitle;
  const std::vector<std::string> said{empty.string() + "\nThis File is Empty!\nNot loaded."};
  for (const int panel : {3, 4, 1, 2}) {
    SCOPED_TRACE(panel);
    QTableWidget* grid = Bank()->TRMGrid[static_cast<std::size_t>(panel - 1)];
    const int rows = grid->rowCount();
    ASSERT_GT(rows, 0);
    const QString first = grid->item(0, 1)->text();
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {empty.string(), std::nullopt};
    ChoosePanelItem(panel, {"&Load Bank", "&From File"});
    EXPECT_EQ(prompts.Messages, said);
    EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
    prompts.Messages.clear();
    EXPECT_TRUE(test::DropFileFromDesktop(grid->viewport(), empty));
    EXPECT_EQ(prompts.Messages, said);
    EXPECT_TRUE(BuildAllDataFile(app.Profile(), image, stamp) == before);
    EXPECT_EQ(grid->rowCount(), rows);
    EXPECT_EQ(grid->item(0, 1)->text(), first);
  }
  EXPECT_EQ(image.DrumKitTitle, kitTitle);
  EXPECT_EQ(image.PatternTitle, patternTitle);

  // A file of another form says what it is not before the chooser comes back.
  const fs::path other = dir.path() / "other.dkb";
  ASSERT_TRUE(WriteWholeFile(other, Bytes(1000, 'x')));
  const std::string model = app.Profile().ModelName;
  const std::pair<int, std::string> refusals[] = {{1, "program bank of the " + model},
                                                  {2, "combination bank of the " + model},
                                                  {3, "drum kit file of the " + model},
                                                  {4, "pattern file of the " + model}};
  for (const auto& [panel, what] : refusals) {
    SCOPED_TRACE(panel);
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {other.string(), std::nullopt};
    ChoosePanelItem(panel, {"&Load Bank", "&From File"});
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{other.string() + "\nThis file is not a " + what +
                                                         " (it is 1000 bytes long).\nNot loaded."});
    EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
    EXPECT_TRUE(BuildAllDataFile(app.Profile(), image, stamp) == before);
  }
  Bank()->hide();
}

// A whole-image file larger than any Triton data file (8 MB) is refused with
// the limit's message, through the Bank Manager's "&Load from File" and the
// main window's "&Load All Triton Data", and the chooser comes back. Sparse
// files: no disk is used.
TEST_F(FileManagersTest, AWholeImageFileOverTheTritonDataLimitIsRefusedWithItsMessage) {
  const fs::path big = dir.path() / "big.tri";
  ASSERT_TRUE(WriteWholeFile(big, ""));
  fs::resize_file(big, kImageFileCap.Max + 1);
  const std::string message = FileTooLargeMessage(big, kImageFileCap);
  EXPECT_NE(message.find("larger than any Triton data file"), std::string::npos) << message;

  commands.BanksManager();
  Bank()->Manager().LoadAllUserBanks();
  const std::string title = Bank()->Manager().Image().FileTitle;
  prompts.Messages.clear();  // the start-up's
  prompts.SaveAnswers = {SaveAnswer::Discard};  // the editor's banks need not be kept
  chooser.Answers = {big.string(), std::nullopt};
  ChooseFileItem("&Load from File\tCtrl+O");
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{message});
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_TRUE(Bank()->Manager().Image().ProgramBankPresent(0));
  EXPECT_EQ(Bank()->Manager().Image().FileTitle, title);
  Bank()->hide();

  prompts.Messages.clear();
  chooser.Shown.clear();
  window->UpdateAvailability();
  QTimer::singleShot(0, [&] {
    chooser.Answers = {big.string(), std::nullopt};
    LoadTimer().Tick();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { Bank()->hide(); });
  guard.start(5000);
  window->mnuLoadA->trigger();
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{message});
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_TRUE(app.State().RecentFiles.empty());
}

// The PCG Manager's program paste the user's way: Ctrl+W opens the manager,
// Ctrl+O the file, clicks choose bank buttons and rows, a right click pops
// up the Copy / Paste menu, Ctrl+S saves. The file is the Extreme's factory
// file whose bank F starts with an initial MOSS program (byte 205 clear, as
// the filler of a short bank).
class PcgPasteTest : public FileManagersTest {
 protected:
  explicit PcgPasteTest(int button) : FileManagersTest(button) {}

  // The file, written beside the test, opened; null when it cannot be.
  Cnt_PCG* OpenUnmarkedCopyOf(const std::filesystem::path& factory) {
    Bytes text;
    if (!ReadWholeFile(factory, text)) return nullptr;
    int firstF = 0;
    for (const PcgChunk& c : WalkPcgChunks(text))
      if (c.Id == "MBK1" && c.ItemSize == 604) firstF = c.ItemsStart;
    if (firstF == 0) return nullptr;
    text.replace(static_cast<std::size_t>(firstF - 1), 604, MakeInitialMossProgram());
    if (!WriteWholeFile(dir.path() / "unmarked-f.pcg", text)) return nullptr;
    prompts.Messages.clear();  // the start-up's
    KeyEventRouter router(app.Keys());
    qApp->installEventFilter(&router);
    window->show();
    QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    QApplication::sendEvent(window.get(), &ctrlW);
    auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
    if (pcg) {
      chooser.Answers = {(dir.path() / "unmarked-f.pcg").string()};
      QKeyEvent ctrlO(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
      QApplication::sendEvent(pcg, &ctrlO);
    }
    qApp->removeEventFilter(&router);
    // The opening names, with the file, the Extreme's banks this model has
    // no button for, once.
    EXPECT_EQ(prompts.Messages.size(), 1u);
    const std::string opened = (dir.path() / "unmarked-f.pcg").string() + "\nThis PCG File holds banks the ";
    if (prompts.Messages.size() == 1 && prompts.Messages[0].rfind(opened, 0) == 0) prompts.Messages.clear();
    return pcg;
  }
  void SaveFile(Cnt_PCG* pcg, const std::string& name) {
    KeyEventRouter router(app.Keys());
    qApp->installEventFilter(&router);
    chooser.Answers = {(dir.path() / name).string()};
    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(pcg, &ctrlS);
    qApp->removeEventFilter(&router);
  }
  static QPoint RowPoint(QListWidget* list, int row) { return list->visualItemRect(list->item(row)).center(); }
  static void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers mods = {}) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, RowPoint(list, row));
  }
  // A right click on a row, then the popup's item of that object name: its
  // text and enabled state; triggered when `choose`.
  std::pair<QString, bool> PopupItem(QListWidget* list, int row, const char* name, bool choose) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, RowPoint(list, row));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return {};
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == name) item = a;
    menu->hide();
    if (!item) return {};
    const std::pair<QString, bool> seen{item->text(), item->isEnabled()};
    if (choose && item->isEnabled()) item->trigger();
    return seen;
  }
  QToolButton* BankButton(Cnt_PCG* pcg, int bankIndex) {
    for (QToolButton* b : pcg->BnCom)
      if (b->property("bank").toInt() == bankIndex) return b;
    return nullptr;
  }
  std::vector<QString> Rows(QListWidget* list) {
    std::vector<QString> out;
    for (int r = 0; r < list->count(); ++r) out.push_back(list->item(r)->text());
    return out;
  }
};

class KeyboardPcgPasteTest : public PcgPasteTest {
 protected:
  KeyboardPcgPasteTest() : PcgPasteTest(0) {}
};

class LePcgPasteTest : public PcgPasteTest {
 protected:
  LePcgPasteTest() : PcgPasteTest(3) {}
};

// The keyboard keeps copied 604-byte programs in the MOSS buffer, which feeds
// bank F: the three copied rows, the unmarked one first, land at rows 20-22
// and the saved file holds them; bank A reads the (empty) program buffer.
TEST_F(KeyboardPcgPasteTest, BankFProgramsPasteIntoBankFWhateverTheirByte205) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_TritonExtreme.PCG");
  ASSERT_EQ(app.Profile().ModelCode, kModelTriton);
  Cnt_PCG* pcg = OpenUnmarkedCopyOf(factory);
  ASSERT_NE(pcg, nullptr);
  ASSERT_TRUE(pcg->isVisible());
  QToolButton* bankF = BankButton(pcg, kPcgMossBankIndex);
  ASSERT_NE(bankF, nullptr);
  QTest::mouseClick(bankF, Qt::LeftButton);
  QListWidget* list = pcg->PCGList[0];
  ASSERT_EQ(list->count(), 128);
  const PcgSlot& s = app.PcgDocument().Records();
  std::vector<Bytes> copied;
  for (int r = 0; r < 3; ++r) copied.push_back(GetPcgProgram(s, r));
  ASSERT_EQ(copied[0], MakeInitialMossProgram());
  ClickRow(list, 0);
  ClickRow(list, 2, Qt::ShiftModifier);
  PopupItem(list, 2, "mnuCopyI", true);
  EXPECT_EQ(app.State().Copies.Moss().Count(), 3);
  EXPECT_FALSE(app.State().Copies.Programs().Filled());

  ClickRow(list, 20);
  const auto paste = PopupItem(list, 20, "mnuPasteI", true);
  EXPECT_TRUE(paste.second);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(GetPcgProgram(s, 20 + k), copied[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(list->item(20)->text().toStdString(), "020 " + rec::Mid(copied[0], 1, 16));
  EXPECT_EQ(list->currentRow(), 20);
  EXPECT_TRUE(prompts.Messages.empty());
  SaveFile(pcg, "saved.pcg");
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "saved.pcg", saved));
  const int f = s.Programs.Offset[kPcgMossBankIndex];
  for (int k = 0; k < 3; ++k) EXPECT_EQ(rec::Mid(saved, f + (20 + k) * 604, 604), copied[static_cast<std::size_t>(k)]);

  QTest::mouseClick(BankButton(pcg, 0), Qt::LeftButton);
  EXPECT_FALSE(PopupItem(pcg->PCGList[0], 3, "mnuPasteI", false).second);
  pcg->hide();
  window->hide();
}

// The Triton LE has no bank F button and no MOSS programs: its program
// buffer, which feeds banks A-D, refuses the file's bank F programs at the
// copy (said once), so that nothing of them reaches bank A, nor the file's
// bank F.
TEST_F(LePcgPasteTest, MossProgramsNeverEnterTheProgramBufferNorReachBankF) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_TritonExtreme.PCG");
  ASSERT_EQ(app.Profile().ModelCode, kModelTritonLE);
  Cnt_PCG* pcg = OpenUnmarkedCopyOf(factory);
  ASSERT_NE(pcg, nullptr);
  EXPECT_EQ(BankButton(pcg, kPcgMossBankIndex), nullptr);
  const PcgSlot& s = app.PcgDocument().Records();
  // No LE window shows the file's bank F: its programs are offered to the
  // buffer through the copy every road uses.
  const Bytes bankF = PcgProgramBankData(s, kPcgMossBankIndex);
  ASSERT_EQ(bankF.size(), 128u * 604u);
  prompts.Messages.clear();
  EXPECT_FALSE(CopyProgramsToBuffer(app, {bankF.substr(0, 604), bankF.substr(604, 604), bankF.substr(1208, 604)}));
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"The programs were not copied: in program 1 of the 3, it is 604 bytes long; the "
                                     "buffer holds programs of 444 or 540 bytes."});
  EXPECT_FALSE(app.State().Copies.Programs().Filled());
  prompts.Messages.clear();

  QTest::mouseClick(BankButton(pcg, 0), Qt::LeftButton);
  QListWidget* list = pcg->PCGList[0];
  ASSERT_EQ(list->count(), 128);
  const Bytes before = s.FileText;
  const std::vector<QString> rows = Rows(list);
  ClickRow(list, 10);
  const auto paste = PopupItem(list, 10, "mnuPasteI", true);
  EXPECT_FALSE(paste.second);
  EXPECT_EQ(s.FileText, before);
  EXPECT_EQ(Rows(list), rows);
  EXPECT_TRUE(prompts.Messages.empty());
  SaveFile(pcg, "saved.pcg");
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "saved.pcg", saved));
  EXPECT_EQ(rec::Mid(saved, s.Programs.Offset[kPcgMossBankIndex], 128 * 604), bankF);
  EXPECT_EQ(rec::Mid(saved, s.Programs.Offset[0], 128 * 540), rec::Mid(before, s.Programs.Offset[0], 128 * 540));
  pcg->hide();
  window->hide();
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
  const auto items = ProgramMenuItems(app.Profile());
  ASSERT_EQ(items.size(), 15u);
  EXPECT_EQ(items[6], "");
  EXPECT_EQ(items[7], "Program Bank EXB-&A");
  pcg->hide();
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A PCG file opened in the PCG Manager the user's way (Ctrl+W on the main
// window, Ctrl+O in the manager), changed by a paste, then the program quit
// with Ctrl+Q on the main window.
class PcgQuitTest : public PcgPasteTest {
 protected:
  explicit PcgQuitTest(int button = 2) : PcgPasteTest(button) {}
  // A file of one program bank (128 named programs), opened; null when it cannot be.
  Cnt_PCG* OpenBankFile() {
    Bytes programs;
    for (int k = 0; k < 128; ++k) {
      Bytes r = MakeInitialProgram(kModelTriton);
      rec::Put(r, 1, "Program " + std::to_string(1000 + k));
      programs += r;
    }
    file = ShortBankPcg("PRG1", "PBK1", 540, programs);
    return OpenFile(file);
  }
  // The file opened through the PCG Manager's Ctrl+O; null when it cannot be.
  Cnt_PCG* OpenFile(const fs::path& path) {
    file = path;
    prompts.Messages.clear();
    KeyEventRouter router(app.Keys());
    qApp->installEventFilter(&router);
    window->show();
    QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier);
    QApplication::sendEvent(window.get(), &ctrlW);
    auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
    if (pcg) {
      chooser.Answers = {file.string()};
      QKeyEvent ctrlO(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
      QApplication::sendEvent(pcg, &ctrlO);
    }
    qApp->removeEventFilter(&router);
    return pcg;
  }
  // Row 0 copied and pasted at row 5 through the list's popup menu.
  void PasteRowZeroAtFive(Cnt_PCG* pcg) {
    QListWidget* list = pcg->PCGList[0];
    ASSERT_EQ(list->count(), 128);
    ClickRow(list, 0);
    PopupItem(list, 0, "mnuCopyI", true);
    ClickRow(list, 5);
    ASSERT_TRUE(PopupItem(list, 5, "mnuPasteI", true).second);
    ASSERT_EQ(GetPcgProgram(app.PcgDocument().Records(), 5), GetPcgProgram(app.PcgDocument().Records(), 0));
  }
  void CtrlQ() { test::TypeCtrlKey(app.Keys(), window.get(), Qt::Key_Q); }
  std::string Question() const { return std::string("Save PCG File?\n") + file.string(); }
  fs::path file;
};

// Cancel keeps the program running, and so does Yes whose save dialog is
// cancelled; the caption shows the change meanwhile. Save PCG File under
// another name names that file in the caption, without the change, and the
// saved file is not asked for again.
TEST_F(PcgQuitTest, AChangedFileIsAskedForAndCancelKeepsTheProgramRunning) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + file.string());
  PasteRowZeroAtFive(pcg);
  // The caption shows the change, and keeps showing it while it is not saved.
  const std::string changed = "PCG Manager - " + file.string() + " (changed)";
  EXPECT_EQ(pcg->windowTitle().toStdString(), changed);
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question())});
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(app.Windows().Loaded(WindowId::Cnt_PCG), pcg);

  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {std::nullopt};  // the save dialog cancelled
  CtrlQ();
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_EQ(pcg->windowTitle().toStdString(), changed);

  SaveFile(pcg, "other.pcg");
  const fs::path other = dir.path() / "other.pcg";
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + other.string());
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(other, saved));
  EXPECT_EQ(saved, app.PcgDocument().Records().FileText);
  prompts.Questions.clear();
  CtrlQ();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// Yes whose save fails says so and keeps the program running; Yes again, to
// a place that takes the file, saves it and quits.
TEST_F(PcgQuitTest, YesSavesThenQuitsAndAFailingSaveKeepsTheProgramRunning) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  PasteRowZeroAtFive(pcg);
  const fs::path nowhere = dir.path() / "absent-folder" / "x.pcg";
  prompts.Messages.clear();
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {nowhere.string()};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question())});
  EXPECT_EQ(prompts.Messages.size(), 1u);  // the failed write says so
  EXPECT_FALSE(fs::exists(nowhere));
  EXPECT_FALSE(window->ExitSequenceRan());

  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {file.string()};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question())});
  EXPECT_TRUE(window->ExitSequenceRan());
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(file, saved));
  EXPECT_EQ(saved, app.PcgDocument().Records().FileText);
}

// No quits and leaves the file as it was.
TEST_F(PcgQuitTest, NoQuitsWithoutSaving) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  Bytes before;
  ASSERT_TRUE(ReadWholeFile(file, before));
  PasteRowZeroAtFive(pcg);
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question())});
  EXPECT_TRUE(window->ExitSequenceRan());
  Bytes after;
  ASSERT_TRUE(ReadWholeFile(file, after));
  EXPECT_EQ(after, before);
}

// Opening another file asks first; Cancel keeps the changed file open.
TEST_F(PcgQuitTest, OpeningAnotherFileAsksFirst) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  PasteRowZeroAtFive(pcg);
  const Bytes changed = app.PcgDocument().Records().FileText;
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  chooser.Shown.clear();
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QKeyEvent ctrlO(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
  QApplication::sendEvent(pcg, &ctrlO);
  qApp->removeEventFilter(&router);
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question()});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(app.PcgDocument().Records().FileText, changed);
  pcg->hide();
  window->hide();
}

// A file larger than the memory, chosen with "&Load PCG File" of the " P C &G"
// panel, is refused with a message before it is read; the open file stays.
// A file whose stored checksums differ from the ones the program writes:
// Save PCG File cancelled in its dialog leaves it unchanged, and the quit
// asks nothing.
TEST_F(PcgQuitTest, ACancelledSaveOfAnUnchangedFileLeavesItUnchanged) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(factory, text));
  const std::vector<PcgChunk> chunks = WalkPcgChunks(text);
  const auto csm = std::find_if(chunks.begin(), chunks.end(), [](const PcgChunk& c) { return c.Id == "CSM1"; });
  ASSERT_NE(csm, chunks.end());
  rec::Set(text, csm->DataStart, rec::Get(text, csm->DataStart) ^ 0x55);
  const fs::path path = dir.path() / "other sums.pcg";
  ASSERT_TRUE(WriteWholeFile(path, text));
  Cnt_PCG* pcg = OpenFile(path);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + path.string());
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  chooser.Answers.clear();
  const std::size_t asked = chooser.Shown.size();
  QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
  QApplication::sendEvent(pcg, &ctrlS);
  qApp->removeEventFilter(&router);
  ASSERT_EQ(chooser.Shown.size(), asked + 1);  // the save dialog, cancelled
  prompts.Questions.clear();
  CtrlQ();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// A PCG file cut short, opened with Ctrl+O, says where it ends, once; the
// file open before stays, with its list and the caption naming it. The
// Triton's factory file cut at 300,000 bytes too, when it is there.
TEST_F(PcgQuitTest, APcgFileCutShortIsRefusedAndTheOpenFileStays) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  const fs::path open = file;
  const Bytes text = app.PcgDocument().Records().FileText;
  const fs::path cut = dir.path() / "cut.pcg";
  ASSERT_TRUE(WriteWholeFile(cut, PcgCutInsideBankE()));
  std::vector<fs::path> files{cut};
  if (const fs::path factory = test::InstrumentFile("Factory_Triton.PCG"); !factory.empty()) {
    Bytes whole;
    ASSERT_TRUE(ReadWholeFile(factory, whole));
    files.push_back(dir.path() / "Factory_Triton-cut.PCG");
    ASSERT_TRUE(WriteWholeFile(files.back(), whole.substr(0, 300000)));
  }
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    ASSERT_EQ(OpenFile(path), pcg);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{path.string() + "\nThis PCG File is cut short!\nThe file ends inside Program "
                                                         "Bank E: 43 of its 128 programs are there.\n"
                                                         "This file cannot be loaded."});
    EXPECT_EQ(app.PcgDocument().Records().FileText, text);
    EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + open.string());
    EXPECT_EQ(pcg->PCGList[0]->count(), 128);
    EXPECT_EQ(pcg->Manager().File().DocumentName(), open.string());
  }
  pcg->hide();
  window->hide();
}

TEST_F(PcgQuitTest, AHugeFileIsRefusedWithAMessage) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  const Bytes open = app.PcgDocument().Records().FileText;
  const fs::path huge = dir.path() / "huge.pcg";
  ASSERT_TRUE(WriteWholeFile(huge, ""));
  fs::resize_file(huge, 40ull << 30);  // sparse: no disk space used
  prompts.Messages.clear();
  chooser.Answers = {huge.string()};
  QTest::mouseClick(pcg->mnpFile[0], Qt::LeftButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* load = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().startsWith("&Load PCG File")) load = a;
  menu->hide();
  ASSERT_NE(load, nullptr);
  load->trigger();
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], FileTooLargeMessage(huge, kPcgFileCap));
  EXPECT_EQ(app.PcgDocument().Records().FileText, open);
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + file.string());
  fs::remove(huge);
  pcg->hide();
  window->hide();
}

// A file of another product, opened with Ctrl+O, says so once, and so does
// a folder named like a PCG file; the open file stays.
TEST_F(PcgQuitTest, AFileOfAnotherProductSaysSoOnce) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  const fs::path open = file;
  const Bytes text = app.PcgDocument().Records().FileText;
  Bytes other = text;
  other[4] = 0x63;
  const fs::path path = dir.path() / "other.pcg";
  ASSERT_TRUE(WriteWholeFile(path, other));
  ASSERT_EQ(OpenFile(path), pcg);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{path.string() + "\n" + kPcgInvalidFileMessage});
  EXPECT_TRUE(app.PcgDocument().Records().FileText == text);
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + open.string());
  // So does a folder named like a PCG file.
  const fs::path folder = dir.path() / "x.PCG";
  fs::create_directory(folder);
  ASSERT_EQ(OpenFile(folder), pcg);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{FileUnreadableMessage(folder)});
  EXPECT_TRUE(app.PcgDocument().Records().FileText == text);
  pcg->hide();
  window->hide();
}

// GUITAR.PCG with 128 bytes of 1Ah or FFh after it (the padding of a
// transfer or archive tool) opens with nothing said in the PCG Manager
// (Ctrl+O) and in the Bank Manager ("&Load from File"); both show bank E,
// the one bank the file holds.
TEST_F(PcgQuitTest, APaddedPcgFileOpensInBothManagers) {
  PEL_REQUIRE_INSTRUMENT_FILE(guitar, "GUITAR.PCG");
  Bytes plain;
  ASSERT_TRUE(ReadWholeFile(guitar, plain));
  std::string e000;
  for (const PcgChunk& c : WalkPcgChunks(plain))
    if (c.Id == "PBK1") e000 = rec::Mid(plain, c.ItemsStart, 16);
  ASSERT_EQ(e000.size(), 16u);
  std::vector<fs::path> files;
  for (const char pad : {'\x1A', '\xFF'}) {
    files.push_back(dir.path() / (pad == '\x1A' ? "GUITAR-1A.PCG" : "GUITAR-FF.PCG"));
    ASSERT_TRUE(WriteWholeFile(files.back(), plain + Bytes(128, pad)));
  }
  for (const fs::path& padded : files) {
    SCOPED_TRACE(padded.filename().string());
    Cnt_PCG* pcg = OpenFile(padded);
    ASSERT_NE(pcg, nullptr);
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + padded.string());
    Bytes read;
    ASSERT_TRUE(ReadWholeFile(padded, read));
    EXPECT_TRUE(app.PcgDocument().Records().FileText == read);
    // Opened on bank E, the one bank the file holds.
    EXPECT_EQ(app.PcgDocument().Records().SelectedBank, 4);
    ASSERT_EQ(pcg->PCGList[0]->count(), 128);
    EXPECT_EQ(pcg->PCGList[0]->item(0)->text().toStdString(), "000 " + e000);
    pcg->hide();
  }
  commands.BanksManager();  // "&Triton Bank Manager"
  for (const fs::path& padded : files) {
    SCOPED_TRACE(padded.filename().string());
    chooser.Answers = {padded.string()};
    QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
    ChooseFileItem("&Load from File\tCtrl+O");
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(Bank()->Manager().Image().FileTitle, padded.string().substr(0, padded.string().size() - 3) + "tri");
    EXPECT_EQ(Bank()->TRMFrame[0]->title(), "Program Bank E");
    EXPECT_TRUE(Bank()->BnCom[4]->styleSheet().contains("255, 0, 0")) << "button E shown chosen";
    EXPECT_FALSE(Bank()->TRMGrid[0]->isHidden());
    ASSERT_EQ(Bank()->TRMGrid[0]->rowCount(), 128);
    EXPECT_EQ(Bank()->TRMGrid[0]->item(0, 1)->text().trimmed(), QString::fromStdString(e000).trimmed());
    ChooseFileItem("&New");  // the next file opens on bank E from bank A
  }
  Bank()->hide();
  window->hide();
}

// The Triton's factory file with the item count of bank C's program chunk
// (bytes 138320-138323 from 0) set to 127 or to 0, the chunk still holding
// 128 programs, or with its bank id (bytes 138328-138331) renumbered as bank B
// (bank B twice) or as the ninth EXB bank (20008h), is refused by the PCG
// Manager (Ctrl+O) and the Bank Manager ("&Load from File"), naming the bank;
// the open file and image stay.
TEST_F(PcgQuitTest, ABankCountThatDisagreesWithItsSizeIsRefusedByBothManagers) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(factory, text));
  ASSERT_EQ(text.substr(138320, 4), (Bytes{0, 0, 0, static_cast<char>(0x80)}));
  std::vector<std::pair<fs::path, std::vector<std::string>>> files;
  for (const char count : {'\x7F', '\x00'}) {
    Bytes lying = text;
    lying[138323] = count;
    files.emplace_back(dir.path() / ("lying-" + std::to_string(static_cast<int>(count)) + ".PCG"),
                       std::vector<std::string>{"This PCG File is damaged!\nProgram Bank C holds 128 programs, but its "
                                                "header names " + std::to_string(static_cast<int>(count)) +
                                                ".\nThis file cannot be loaded."});
    ASSERT_TRUE(WriteWholeFile(files.back().first, lying));
  }
  // Bank C's chunk renumbered as bank B, and as the ninth EXB bank.
  for (const char id : {'\x01', '\x08'}) {
    Bytes renumbered = text;
    if (id == '\x08') renumbered[138329] = '\x02';
    renumbered[138331] = id;
    files.emplace_back(dir.path() / ("renumbered-" + std::to_string(static_cast<int>(id)) + ".PCG"),
                       std::vector<std::string>{std::string("This PCG File is damaged!\n") +
                                                (id == '\x01' ? "The file holds Program Bank B twice."
                                                              : "A Program Bank has the number of an expansion bank past "
                                                                "EXB-H, which no Triton has.") +
                                                "\nThis file cannot be loaded."});
    ASSERT_TRUE(WriteWholeFile(files.back().first, renumbered));
  }
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  const fs::path open = file;
  const Bytes opened = app.PcgDocument().Records().FileText;
  // Both managers name the file they refuse.
  const auto named = [](const fs::path& path, std::vector<std::string> said) {
    if (!said.empty()) said[0] = path.string() + "\n" + said[0];
    return said;
  };
  for (const auto& [path, said] : files) {
    SCOPED_TRACE(path.filename().string());
    ASSERT_EQ(OpenFile(path), pcg);
    EXPECT_EQ(prompts.Messages, named(path, said));
    EXPECT_TRUE(app.PcgDocument().Records().FileText == opened);
    EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + open.string());
  }
  pcg->hide();

  commands.BanksManager();
  chooser.Answers = {open.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
  ChooseFileItem("&Load from File\tCtrl+O");
  ASSERT_EQ(Bank()->Manager().Image().FileTitle, open.string().substr(0, open.string().size() - 3) + "tri");
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes before = BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp);
  for (const auto& [path, said] : files) {
    SCOPED_TRACE(path.filename().string());
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {path.string(), std::nullopt};
    // A file taken would show the contents window: never hang on it. The
    // timer is this round's own, so it cannot fire once the test is over.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
      if (Bank()->Contents->isVisible()) Bank()->Contents->accept();
    });
    guard.start(0);
    ChooseFileItem("&Load from File\tCtrl+O");
    EXPECT_EQ(prompts.Messages, named(path, said));
    EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
    EXPECT_TRUE(BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp) == before);
  }
  Bank()->hide();
  window->hide();
}

// On the Triton Extreme the factory file's global chunk takes 870 bytes. A
// copy cut at 1,500,000 bytes, opened with Ctrl+O, is refused with one
// message, and "&Insert Current Global" of the Global panel then writes the
// editor's 870 global bytes into the open file, as it does without the
// refusal.
class ExtremePcgTest : public PcgQuitTest {
 protected:
  ExtremePcgTest() : PcgQuitTest(4) {}
};

TEST_F(ExtremePcgTest, ARefusedFileLeavesTheOpenFileAsItWas) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_TritonExtreme.PCG");
  ASSERT_TRUE(app.Profile().IsExtreme);
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(factory, text));
  const fs::path cut = dir.path() / "Factory_TritonExtreme-cut.PCG";
  ASSERT_TRUE(WriteWholeFile(cut, text.substr(0, 1500000)));
  Bytes global(870, '\0');
  for (std::size_t i = 0; i < global.size(); ++i) global[i] = static_cast<char>(i % 101);
  ASSERT_EQ(app.Image().PutGlobal(global), "");
  // What the insert writes into the file as it was opened.
  PcgSlot expected;
  expected.Extreme = true;
  RecordingPrompts quiet;
  ASSERT_TRUE(LoadPcgText(expected, text, quiet));
  ASSERT_EQ(InsertPcgGlobal(expected, global), "");

  Cnt_PCG* pcg = OpenFile(factory);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + factory.string());
  ASSERT_EQ(OpenFile(cut), pcg);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{cut.string() + "\nThis PCG File is cut short!\nThe file ends inside Combination "
                                                       "Bank M: 39 of its 128 combinations are there.\n"
                                                       "This file cannot be loaded."});
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + factory.string());
  EXPECT_TRUE(app.PcgDocument().Records().FileText == text);
  QAction* insert = test::PoppedUpItem(pcg->mnpFile[5], "&Insert Current Global");
  ASSERT_NE(insert, nullptr);
  ASSERT_TRUE(insert->isEnabled());
  insert->trigger();
  EXPECT_TRUE(app.PcgDocument().Records().FileText == expected.FileText);
  EXPECT_EQ(app.PcgDocument().Records().GlobalChunk, global);
  pcg->hide();
  window->hide();
}

// GUITAR.PCG damaged (bytes changed, its program bank chunk's id now "PB(1",
// bytes appended), on the Triton Extreme: the PCG Manager (Ctrl+O) and the
// Bank Manager ("&Load from File") give it one answer: each refuses it,
// naming the file and the damaged chunk, and the open file and image stay.
TEST_F(ExtremePcgTest, AFileWithADamagedInnerChunkIsRefusedAlikeByBothManagers) {
  // Beside the instrument's files, in "damaged".
  const fs::path instrument = test::InstrumentDataDir();
  const fs::path damaged =
      instrument.empty() ? fs::path() : instrument.parent_path() / "damaged" / "unknown-inner-chunk.PCG";
  if (damaged.empty() || !fs::is_regular_file(damaged))
    GTEST_SKIP() << "the damaged file unknown-inner-chunk.PCG is absent";
  ASSERT_TRUE(app.Profile().IsExtreme);
  const std::vector<std::string> said{damaged.string() +
                                      "\nThis PCG File is damaged!\nThe program banks hold the \"PB(1\" chunk, of no "
                                      "kind the Triton writes there.\nThis file cannot be loaded."};
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  const fs::path open = file;
  const Bytes opened = app.PcgDocument().Records().FileText;
  ASSERT_EQ(OpenFile(damaged), pcg);
  EXPECT_EQ(prompts.Messages, said);
  EXPECT_TRUE(app.PcgDocument().Records().FileText == opened);
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + open.string());
  pcg->hide();

  commands.BanksManager();
  // The Bank Manager holding the file the PCG Manager has open.
  chooser.Answers = {open.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
  ChooseFileItem("&Load from File\tCtrl+O");
  ASSERT_EQ(Bank()->Manager().Image().FileTitle, open.string().substr(0, open.string().size() - 3) + "tri");
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes before = BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp);
  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {damaged.string(), std::nullopt};
  // A file taken would show the contents window: never hang on it.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (Bank()->Contents->isVisible()) Bank()->Contents->accept();
  });
  guard.start(0);
  ChooseFileItem("&Load from File\tCtrl+O");
  EXPECT_EQ(prompts.Messages, said);
  EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
  EXPECT_TRUE(BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp) == before);
  Bank()->hide();
  window->hide();
}

// A file with no PCG data (a few bytes named .PCG, a first container whose
// id is damaged followed by other bytes, the instrument's all-data SysEx dump
// named .PCG) or with a bank of compact records, opened with Ctrl+O, is
// refused with one message; the open file, its caption and its list stay.
TEST_F(PcgQuitTest, AFileThePcgManagerCannotReadSaysSoOnceAndTheOpenFileStays) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  const fs::path open = file;
  const Bytes text = app.PcgDocument().Records().FileText;
  std::vector<std::pair<fs::path, std::string>> files;
  const auto write = [&](const std::string& name, const Bytes& data, const std::string& said) {
    files.emplace_back(dir.path() / name, said);
    ASSERT_TRUE(WriteWholeFile(files.back().first, data));
  };
  write("tiny.PCG", text.substr(0, 10), kPcgInvalidFileMessage);
  Bytes damaged = text + Bytes(300, 'x');
  damaged.replace(16, 4, "PCX1");
  write("damaged.PCG", damaged, kPcgInvalidFileMessage);
  if (const fs::path dump = test::InstrumentFile("full-korgtriton-midiox.syx"); !dump.empty()) {
    Bytes all;
    ASSERT_TRUE(ReadWholeFile(dump, all));
    write("full-korgtriton-midiox.PCG", all, kPcgInvalidFileMessage);
  }
  Bytes compact;  // bank A of two 444-byte (Triton LE) programs
  ASSERT_TRUE(ReadWholeFile(ShortBankPcg("PRG1", "PBK1", 444, Bytes(2 * 444, 'c')), compact));
  write("compact.PCG", compact,
        std::string(kPcgUnreadBankTitle) +
            "\nProgram Bank A holds programs of 444 bytes (a Triton LE bank), which the PCG Manager does not read.\n"
            "This file cannot be loaded.");
  for (const auto& [path, said] : files) {
    SCOPED_TRACE(path.filename().string());
    ASSERT_EQ(OpenFile(path), pcg);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{path.string() + "\n" + said});
    EXPECT_TRUE(app.PcgDocument().Records().FileText == text);
    EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + open.string());
    EXPECT_EQ(pcg->PCGList[0]->count(), 128);
  }
  pcg->hide();
  window->hide();
}

// Load to PCG Bank > From File says why it does not take a folder or a file
// of a length no part file has, before the chooser comes back; the open file
// stays as it was.
TEST_F(PcgQuitTest, APartFileNotTakenSaysWhyBeforeTheChooserComesBack) {
  Cnt_PCG* pcg = OpenBankFile();
  ASSERT_NE(pcg, nullptr);
  const Bytes text = app.PcgDocument().Records().FileText;
  const fs::path folder = dir.path() / "bank.pcg.d";
  fs::create_directory(folder);
  const fs::path odd = dir.path() / "odd.pbk";
  ASSERT_TRUE(WriteWholeFile(odd, Bytes(1000, 'x')));
  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {folder.string(), odd.string(), std::nullopt};
  QAction* load = test::PoppedUpItem(pcg->mnpFile[1], {"&Load to PCG Bank A from", "&From File"});
  ASSERT_NE(load, nullptr);
  load->trigger();
  EXPECT_EQ(prompts.Messages,
            (std::vector<std::string>{FileUnreadableMessage(folder),
                                      odd.string() + "\nThis file is not a program bank of the Triton Studio (it is 1000 "
                                                     "bytes long).\nNot loaded."}));
  EXPECT_EQ(chooser.Shown.size(), 3u) << "the chooser comes back after each";
  EXPECT_TRUE(app.PcgDocument().Records().FileText == text);
  EXPECT_FALSE(pcg->Manager().File().IsChanged());
  pcg->hide();
  window->hide();
}

// A file named as a PCG file that holds text, dropped on the main window,
// says it is not supported and leaves the open Bank Manager window and its
// image as they were; a file of another name is dropped quietly.
TEST_F(FileManagersTest, AForeignFileDroppedOnTheMainWindowKeepsTheBankManagerOpen) {
  commands.BanksManager();  // "&Triton Bank Manager"
  ChooseFileItem("Load &All User Banks Data");
  ASSERT_TRUE(Bank()->isVisible());
  const int shown = Bank()->Manager().CurrentImage;
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes before = BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp);
  const fs::path pcg = dir.path() / "notes.PCG", txt = dir.path() / "notes.txt";
  ASSERT_TRUE(WriteWholeFile(pcg, "These are my notes on the factory sounds.\n"));
  ASSERT_TRUE(WriteWholeFile(txt, "These are my notes on the factory sounds.\n"));
  for (const auto& [path, said] : {std::pair{pcg, std::vector<std::string>{kImageFileNotSupportedMessage}},
                                   std::pair{txt, std::vector<std::string>{}}}) {
    SCOPED_TRACE(path.filename().string());
    prompts.Messages.clear();
    commands.FileDropped(path.string());
    EXPECT_EQ(prompts.Messages, said);
    EXPECT_TRUE(Bank()->isVisible());
    EXPECT_EQ(Bank()->Manager().CurrentImage, shown);
    EXPECT_TRUE(BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp) == before);
  }
  Bank()->hide();
}

// A bank of MOSS programs loaded into a regular program bank of the Bank
// Manager ("&Load Bank" > "&From File", or dropped on the grid) says it goes
// into bank F only; a regular program bank loaded into bank F says it is no
// MOSS bank. Each names the file and what it holds; the bank stays as it was.
TEST_F(FileManagersTest, AMossBankFileForARegularBankSaysWhy) {
  const fs::path moss = dir.path() / "moss.pbk", regular = dir.path() / "regular.pbk";
  Bytes mossBank, regularBank;
  for (int k = 0; k < 128; ++k) mossBank += MakeInitialMossProgram();
  for (int k = 0; k < 128; ++k) regularBank += MakeInitialProgram(kModelTritonStudio);
  ASSERT_TRUE(WriteWholeFile(moss, mossBank));
  ASSERT_TRUE(WriteWholeFile(regular, regularBank));
  commands.BanksManager();
  ChooseFileItem("Load &All User Banks Data");
  ASSERT_EQ(Bank()->Manager().Image().ShownProgramBank, 0);
  const AllDataStamp stamp{"1.2.3", "d", "t"};
  const Bytes before = BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp);
  const bool changed = Bank()->Manager().ImageFile().IsChanged();
  struct Case {
    int shown;
    fs::path file;
    std::string said;
  };
  const Case cases[] = {{0, moss, MossBankElsewhereMessage(moss.string(), "Bank A")},
                        {kMossBank, regular, NotAMossBankMessage(regular.string(), 540)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    Bank()->Manager().BnComClick(c.shown);
    ASSERT_EQ(Bank()->Manager().Image().ShownProgramBank, c.shown);
    const std::vector<std::string> said{c.said};
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {c.file.string(), std::nullopt};
    ChoosePanelItem(1, {"&Load Bank", "&From File"});
    EXPECT_EQ(prompts.Messages, said);
    EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
    prompts.Messages.clear();
    EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), c.file));
    EXPECT_EQ(prompts.Messages, said);
    EXPECT_TRUE(BuildAllDataFile(app.Profile(), Bank()->Manager().Image(), stamp) == before);
    EXPECT_EQ(Bank()->Manager().ImageFile().IsChanged(), changed);
  }
  Bank()->hide();
}

// Bank F of the editor takes a MOSS bank only, from the Bank Manager too.
// The image's bank F sent "To" bank F asks "Send MOSS bank to ...?" before
// anything is replaced: Cancel leaves the editor's bank F as it was, OK
// places it. Bank A cannot be sent there (the entry is off). An image whose
// bank F was removed transfers all it holds and leaves the editor's bank F
// as it was.
TEST_F(FileManagersTest, TheEditorsBankFTakesOnlyTheBankManagersMossBank) {
  ASSERT_TRUE(IsMossBank(app.Profile(), kMossBank));
  commands.BanksManager();
  ChooseFileItem("Load &All User Banks Data");
  // The image's bank F: the editor's, one program renamed.
  Bank()->Manager().BnComClick(kMossBank);
  ASSERT_EQ(Bank()->Manager().Image().ShownProgramBank, kMossBank);
  Bank()->Manager().CommitRename(0, 3, "Sent MOSS");
  const std::vector<Bytes> editorF = app.Image().ProgramBank(kMossBank);
  ASSERT_EQ(Bank()->Manager().Image().Program(kMossBank, 3).substr(0, 16), "Sent MOSS       ");

  QAction* toA = test::PoppedUpItem(Bank()->mnpFile[1], {"Send To", "Program Bank &A"});
  ASSERT_NE(toA, nullptr);
  EXPECT_FALSE(toA->isEnabled());

  prompts.Questions.clear();
  prompts.Answers = {false};
  ChoosePanelItem(1, {"Send To", "Program Bank &F"});
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{"Send MOSS bank to " + app.Profile().ModelName + "?"});
  EXPECT_TRUE(app.Image().ProgramBank(kMossBank) == editorF) << "Cancel replaces nothing";

  prompts.Questions.clear();
  prompts.Answers = {true};
  ChoosePanelItem(1, {"Send To", "Program Bank &F"});
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(app.Image().Program(kMossBank, 3).substr(0, 16), "Sent MOSS       ");
  EXPECT_EQ(app.Image().FormFault(), "");

  // Removed from the image, bank F is not transferred.
  const std::vector<Bytes> placed = app.Image().ProgramBank(kMossBank);
  ChoosePanelItem(1, {"&Remove " + Bank()->TRMFrame[0]->title()});
  ASSERT_FALSE(Bank()->Manager().Image().ProgramBankPresent(kMossBank));
  Bank()->Manager().BnComClick(0);
  Bank()->Manager().CommitRename(0, 7, "Carried Across");
  ChooseFileItem("Transfer All to &Editor");
  EXPECT_EQ(app.Image().Program(0, 7).substr(0, 16), "Carried Across  ");
  EXPECT_TRUE(app.Image().ProgramBank(kMossBank) == placed);
  Bank()->hide();
}

// On the Triton the Extreme's factory file opens in both managers, and each
// names once the banks it has no place for alike, under the file's name:
// its 14 EXB program and combination banks and its combination bank E (kept
// in the file by the PCG Manager, left out by the Bank Manager, with the
// kits and patterns past the Triton's, which have no place either).
class TritonPcgTest : public PcgQuitTest {
 protected:
  TritonPcgTest() : PcgQuitTest(0) {}
};

TEST_F(TritonPcgTest, BanksTheTritonHasNoPlaceForAreNamedOnce) {
  PEL_REQUIRE_INSTRUMENT_FILE(extreme, "Factory_TritonExtreme.PCG");
  ASSERT_EQ(app.Profile().ModelCode, kModelTriton);
  const std::string exb7 = "EXB-A, EXB-B, EXB-C, EXB-D, EXB-E, EXB-F, EXB-G";
  Cnt_PCG* pcg = OpenFile(extreme);
  ASSERT_NE(pcg, nullptr);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{extreme.string() +
                                                       "\nThis PCG File holds banks the Triton KBD has no place for:\n"
                                                       "Program Banks " + exb7 + "\nCombination Banks E, " + exb7 +
                                                       "\nThey are not shown; the file keeps them when it is saved."});
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + extreme.string());
  EXPECT_EQ(pcg->PCGList[0]->count(), 128);
  pcg->hide();

  commands.BanksManager();
  prompts.Messages.clear();
  chooser.Answers = {extreme.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
  ChooseFileItem("&Load from File\tCtrl+O");
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{extreme.string() +
                                                       "\nThis PCG File holds banks the Triton KBD has no place for:\n"
                                                       "Program Banks " + exb7 + "\nCombination Banks E, " + exb7 +
                                                       "\nThey were left out.\n"
                                                       "Drum kits 000-063 were taken; 064-143 were left out.\n"
                                                       "User patterns 000-231 were taken; 232-506 were left out."});
  EXPECT_TRUE(Bank()->Manager().Image().ProgramBankPresent(0));
  EXPECT_EQ(Bank()->Manager().Image().LeftOutNote, "");
  Bank()->hide();
  window->hide();
}

// The Extreme's factory file on a Triton and on a Triton LE, brought to the
// editor by two roads: the PCG Manager's "Send to Drum Kit Bank" and "Send
// to Pattern Bank", and the Bank Manager's Load from File then Transfer All
// to Editor. Kits and patterns are numbered across every chunk of the file,
// expansion chunks too: both roads give the editor the file's kits and
// patterns at their numbers as far as the model has places (000-063 and
// 000-231 on the Triton, 000-023 and 000-215 on the LE), and both say the
// ones past them had no place.
class ExtremeFileRoadsTest : public PcgQuitTest, public ::testing::WithParamInterface<int> {
 protected:
  ExtremeFileRoadsTest() : PcgQuitTest(GetParam()) {}
  // Every user kit and pattern of the editor distinct from the file's.
  void FillEditor(int seed) {
    const ModelProfile& p = app.Profile();
    std::vector<Bytes> kits, patterns;
    for (int k = 0; k < p.UserDrumKitCount(); ++k) kits.push_back(test::FormedDrumKit(seed + k));
    for (int n = 0; n < p.UserPatternCount(); ++n) patterns.push_back(test::FormedPattern(seed + n));
    ASSERT_EQ(app.Image().PutDrumKits(std::move(kits)), "");
    ASSERT_EQ(app.Image().PutPatterns(std::move(patterns)), "");
  }
  // The editor's user kits and patterns, one after the other.
  std::vector<Bytes> EditorItems() {
    const ModelProfile& p = app.Profile();
    std::vector<Bytes> out;
    for (int k = 0; k < p.UserDrumKitCount(); ++k) out.push_back(app.Image().DrumKit(k));
    for (int n = 0; n < p.UserPatternCount(); ++n) out.push_back(app.Image().Pattern(p.FirstUserPattern + n));
    return out;
  }
  bool Said(const std::string& sentence) const {
    return std::any_of(prompts.Messages.begin(), prompts.Messages.end(),
                       [&](const std::string& m) { return m.find(sentence) != std::string::npos; });
  }
};

TEST_P(ExtremeFileRoadsTest, BothRoadsGiveTheEditorTheSameKitsAndPatterns) {
  PEL_REQUIRE_INSTRUMENT_FILE(extreme, "Factory_TritonExtreme.PCG");
  const ModelProfile& p = app.Profile();
  // The file's kits and patterns by number, from its chunks.
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(extreme, text));
  std::map<int, Bytes> kits, patterns;
  for (const PcgChunk& c : WalkPcgChunks(text)) {
    if (c.Id != "DBK1" && c.Id != "ABK1") continue;
    const bool kit = c.Id == "DBK1";
    const int first = kit ? PcgDrumKitStart(c.BankId) : PcgPatternStart(c.BankId);
    for (int k = 0; k < c.WholeItems(); ++k)
      (kit ? kits : patterns)[first + k] = rec::Mid(text, c.ItemsStart + k * static_cast<int>(c.ItemSize), static_cast<int>(c.ItemSize));
  }
  std::vector<Bytes> expected;
  for (int k = 0; k < p.UserDrumKitCount(); ++k) expected.push_back(kits.at(k));
  for (int n = 0; n < p.UserPatternCount(); ++n) expected.push_back(patterns.at(n));
  const std::string kitSentence = "Drum kits 000-" + Digits3(p.LastUserDrumKit) + " were taken; " +
                                  Digits3(p.LastUserDrumKit + 1) + "-143 were left out.";
  const std::string patternSentence = "User patterns 000-" + Digits3(p.LastUserPattern) + " were taken; " +
                                      Digits3(p.LastUserPattern + 1) + "-506 were left out.";

  // The PCG Manager's sends.
  FillEditor(1000);
  Cnt_PCG* pcg = OpenFile(extreme);
  ASSERT_NE(pcg, nullptr);
  prompts.Messages.clear();
  for (const int panel : {3, 4}) {
    QAction* send = test::PoppedUpItem(pcg->mnpFile[static_cast<std::size_t>(panel)],
                                       QString(panel == 3 ? "Send to Drum Kit Bank" : "Send to Pattern Bank"));
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(send->isEnabled());
    send->trigger();
  }
  const std::vector<Bytes> sent = EditorItems();
  EXPECT_TRUE(sent == expected) << "the PCG Manager's send";
  EXPECT_TRUE(Said(kitSentence)) << kitSentence;
  EXPECT_TRUE(Said(patternSentence)) << patternSentence;
  pcg->hide();

  // The Bank Manager's Load from File, then Transfer All to Editor.
  FillEditor(5000);
  commands.BanksManager();
  prompts.Messages.clear();
  chooser.Answers = {extreme.string()};
  QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
  ChooseFileItem("&Load from File\tCtrl+O");
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0].rfind(extreme.string() + "\nThis PCG File holds banks the " + p.ModelName +
                                          " has no place for:\nProgram Banks ",
                                      0),
            0u)
      << prompts.Messages[0];
  EXPECT_EQ(prompts.Messages[0].find("Drum Kit Bank"), std::string::npos) << "every kit chunk has places";
  EXPECT_EQ(prompts.Messages[0].find("Pattern Bank"), std::string::npos) << "every pattern chunk has places";
  EXPECT_TRUE(Said(kitSentence)) << kitSentence;
  EXPECT_TRUE(Said(patternSentence)) << patternSentence;
  ChooseFileItem("Transfer All to &Editor");
  EXPECT_TRUE(EditorItems() == sent) << "the Bank Manager's transfer places as the PCG Manager's send";
  Bank()->hide();
  window->hide();
}

INSTANTIATE_TEST_SUITE_P(TritonAndTritonLe, ExtremeFileRoadsTest, ::testing::Values(0, 3));

// Factory_TritonExtreme.PCG open in the PCG Manager: the keyboard Triton's
// 64 drum kits (as its Save Drum Kit Bank writes them) chosen with Program >
// "Load to PCG Bank A from" > "From File", and a program bank chosen the same
// way under Combi, are refused with one message each naming what the file
// looks like; the chooser comes back, and the file, its list and its caption
// stay as they were.
TEST_F(ExtremePcgTest, AKitFileUnderProgramAndAProgramBankUnderCombiAreRefused) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_TritonExtreme.PCG");
  // The keyboard's bank of 64 kits.
  Bytes keyboardKits;
  for (int k = 0; k < 64; ++k) keyboardKits += test::FormedDrumKit(k);
  ASSERT_EQ(keyboardKits.size(), 263168u);
  const fs::path kits = dir.path() / "TRITON.DKB", bank = dir.path() / "bankA.pbk";
  ASSERT_TRUE(WriteWholeFile(kits, keyboardKits));

  Cnt_PCG* pcg = OpenFile(factory);
  ASSERT_NE(pcg, nullptr);
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(factory, text));
  ASSERT_TRUE(app.PcgDocument().Records().FileText == text);
  ASSERT_TRUE(WriteWholeFile(bank, PcgProgramBankData(app.PcgDocument().Records(), 0)));
  pcg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(pcg));
  const std::vector<QString> programs = Rows(pcg->PCGList[0]);
  struct Case {
    int panel;
    fs::path file;
    std::string said;
  };
  const Case cases[] = {
      {1, kits,
       kits.string() + "\nThis file is not a program bank of the Triton Extreme (it is 263168 bytes long); it looks "
                       "like 64 drum kits.\nNot loaded."},
      {2, bank,
       bank.string() + "\nThis file is not a combination bank of the Triton Extreme (it is 69120 bytes long); it "
                       "looks like a program bank.\nNot loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {c.file.string(), std::nullopt};
    QAction* load = test::PoppedUpItem(pcg->mnpFile[static_cast<std::size_t>(c.panel)],
                                       {"&Load to PCG Bank A from", "&From File"});
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(load->isEnabled());
    load->trigger();
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.said});
    EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
    EXPECT_TRUE(app.PcgDocument().Records().FileText == text);
    EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + factory.string());
    EXPECT_EQ(Rows(pcg->PCGList[0]), programs);
  }
  pcg->hide();
  window->hide();
}

// Factory_TritonExtreme.PCG open in the PCG Manager with bank F shown:
// "Save PCG Bank F As..." writes the bank's 77,312 bytes of MOSS programs,
// and "Load to PCG Bank F from" > "From File" takes that file back (here
// with its first program renamed); a regular program bank is refused with
// one message and the chooser comes back, the file as it was. The keyboard
// Triton's 232 patterns under Patterns > "Load Bank" > "From File" are
// taken by number, as Pattern Edit takes them, and the message says how
// many the file held.
TEST_F(ExtremePcgTest, BankFTakesItsOwnSavedMossBankAndAnotherModelsPatternsAreTakenBySaying) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_TritonExtreme.PCG");
  const fs::path copy = dir.path() / "Extreme.PCG";
  fs::copy_file(factory, copy);
  Cnt_PCG* pcg = OpenFile(copy);
  ASSERT_NE(pcg, nullptr);
  pcg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(pcg));
  QToolButton* bankF = BankButton(pcg, kPcgMossBankIndex);
  ASSERT_NE(bankF, nullptr);
  QTest::mouseClick(bankF, Qt::LeftButton);
  const PcgSlot& s = app.PcgDocument().Records();
  ASSERT_EQ(s.SelectedBank, kPcgMossBankIndex);

  const fs::path saved = dir.path() / "bankF.pbk";
  chooser.Answers = {saved.string()};
  QAction* save = ActionNamed(pcg->PanelMenu(1), "&Save PCG Bank F As...");
  ASSERT_NE(save, nullptr);
  save->trigger();
  Bytes moss;
  ASSERT_TRUE(ReadWholeFile(saved, moss));
  ASSERT_EQ(moss.size(), 77312u);
  rec::Put(moss, 1, "Mine            ");
  ASSERT_TRUE(WriteWholeFile(saved, moss));
  const fs::path regular = dir.path() / "bankA.pbk";
  ASSERT_TRUE(WriteWholeFile(regular, PcgProgramBankData(s, 0)));

  const auto fromFile = [&] {
    QAction* load = test::PoppedUpItem(pcg->mnpFile[1], {"&Load to PCG Bank F from", "&From File"});
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(load->isEnabled());
    load->trigger();
  };
  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {regular.string(), std::nullopt};
  const Bytes before = s.FileText;
  fromFile();
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{NotAMossBankMessage(regular.string(), 540)});
  EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
  EXPECT_TRUE(s.FileText == before);
  EXPECT_FALSE(app.PcgDocument().IsChanged());
  // The editor's bank A, regular programs, is not offered to bank F.
  prompts.Messages.clear();
  QAction* editorA = test::PoppedUpItem(pcg->mnpFile[1], {"&Load to PCG Bank F from", "Program Bank &A"});
  ASSERT_NE(editorA, nullptr);
  EXPECT_FALSE(editorA->isEnabled());
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_TRUE(s.FileText == before);
  EXPECT_FALSE(app.PcgDocument().IsChanged());
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + copy.string());

  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {saved.string()};
  fromFile();
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(GetPcgProgram(s, 0), moss.substr(0, 604));
  EXPECT_EQ(pcg->PCGList[0]->item(0)->text().toStdString(), "000 Mine            ");

  // The keyboard Triton's pattern bank.
  Bytes keyboard;
  for (int k = 0; k < 232; ++k) keyboard += test::FormedPattern(k);
  const fs::path patterns = dir.path() / "TRITON.PTB";
  ASSERT_TRUE(WriteWholeFile(patterns, keyboard));
  const int rows = PcgPatternRows(s);
  ASSERT_GT(rows, 232);
  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {patterns.string()};
  QAction* load = test::PoppedUpItem(pcg->mnpFile[4], {"&Load Bank", "&From File"});
  ASSERT_NE(load, nullptr);
  ASSERT_TRUE(load->isEnabled());
  load->trigger();
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{patterns.string() + "\nThis file holds 232 patterns; this PCG File holds " +
                                     std::to_string(rows) +
                                     ".\nUser patterns 000-231 were taken; 232-" + std::to_string(rows - 1) +
                                     " were left as they were."});
  EXPECT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(PcgPatternsByNumber(s).at(0), keyboard.substr(0, 320));
  pcg->hide();
  window->hide();
}

// The PCG Manager's "&Save As Bank" of the Drum Kit Bank and Pattern Bank
// panels, and the Drum Kits window's "&Load Drum Kit Bank" that reads the
// saved kits back.
class PcgKitSaveTest : public PcgQuitTest {
 protected:
  explicit PcgKitSaveTest(int button) : PcgQuitTest(button) {
    InstallDrumWindows(app, window.get());
    HookDrumWindows(app);
  }
  ~PcgKitSaveTest() override {
    for (WindowId id : {WindowId::A_Drm_Voice, WindowId::BANKS_Drm}) delete dynamic_cast<QWidget*>(app.Windows().Loaded(id));
  }
  // "&Save As Bank" of the kit (or pattern) panel, answered with `name`
  // (the chooser's answer is left when none is shown).
  void SaveAsBank(Cnt_PCG* pcg, bool kits, const std::string& name) {
    chooser.Shown.clear();
    chooser.Answers = {(dir.path() / name).string()};
    QAction* save = test::PoppedUpItem(pcg->mnpFile[kits ? 3 : 4], QString("&Save As Bank"));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
  }
  // The Drum Kits window's "&Load Drum Kit Bank" of the file; "Send Loaded
  // bank" answered No.
  void LoadDrumKitBank(const fs::path& file) {
    app.Drums().OpenDrumKitsWindow();
    auto* drums = dynamic_cast<BANKS_Drm*>(app.Windows().Loaded(WindowId::BANKS_Drm));
    ASSERT_NE(drums, nullptr);
    chooser.Answers = {file.string()};
    prompts.Answers = {false};
    QTest::mouseClick(drums->mnpFile[0], Qt::LeftButton);
    auto* voice = dynamic_cast<A_Drm_Voice*>(app.Windows().Loaded(WindowId::A_Drm_Voice));
    ASSERT_NE(voice, nullptr);
    QMenu* menu = voice->FileMenu();
    ASSERT_TRUE(menu->isVisible());
    QAction* load = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == "&Load Drum Kit Bank") load = a;
    ASSERT_NE(load, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(load).center());
    drums->hide();
  }
  static Bytes Saved(const fs::path& path) {
    Bytes out;
    return ReadWholeFile(path, out) ? out : Bytes();
  }
  // A PCG file of the Triton Extreme's kit and pattern chunks (144 kits in
  // nine chunks of 16, 507 patterns: 200 of bank 0, seven chunks of 16, then
  // 195), each kit and pattern named by its number.
  fs::path ExtremeKitsAndPatterns() {
    using test::BankChunk;
    const auto kits = [](int first, int count) {
      Bytes out;
      for (int k = first; k < first + count; ++k)
        out += test::WithName(test::FormedDrumKit(k), "PCG Kit " + std::to_string(k));
      return out;
    };
    const auto patterns = [](int first, int count) {
      Bytes out;
      for (int n = first; n < first + count; ++n)
        out += test::WithName(test::FormedPattern(n), "PCG Pattern " + std::to_string(n));
      return out;
    };
    Bytes kitChunks = BankChunk("DBK1", 16, 4112, 0, kits(0, 16));
    for (std::uint32_t b = 0; b < 8; ++b) kitChunks += BankChunk("DBK1", 16, 4112, 0x20000 + b, kits(16 + 16 * static_cast<int>(b), 16));
    Bytes patternChunks = BankChunk("ABK1", 200, 320, 0, patterns(0, 200));
    for (std::uint32_t b = 0; b < 7; ++b)
      patternChunks += BankChunk("ABK1", 16, 320, 0x20000 + b, patterns(200 + 16 * static_cast<int>(b), 16));
    patternChunks += BankChunk("ABK1", 195, 320, 0x20007, patterns(312, 195));
    const fs::path path = dir.path() / "extreme-kits.pcg";
    EXPECT_TRUE(WriteWholeFile(path, test::PcgFile(test::Chunk("DKT1", kitChunks) + test::Chunk("ARP1", patternChunks))));
    return path;
  }
};

class TritonKitSaveTest : public PcgKitSaveTest {
 protected:
  TritonKitSaveTest() : PcgKitSaveTest(0) {}
};

class ExtremeKitSaveTest : public PcgKitSaveTest {
 protected:
  ExtremeKitSaveTest() : PcgKitSaveTest(4) {}
};

// Serving a Triton, a PCG file of the Extreme's 144 kits and 507 patterns:
// "&Save As Bank" writes the 64 kits and the 232 patterns the Triton has
// places for, and one message each names those that had none. The kit file
// loads back whole through the Drum Kits window. A file whose kits are
// those of banks 0 and 2 (000-015, 032-047) saves nothing: a kit bank file
// holds its kits in a row from 000, and no made-up kit stands in for
// 016-031; the refusal names them before any chooser.
TEST_F(TritonKitSaveTest, KitAndPatternBanksSaveWhatTheTritonHasPlacesForAndNameTheRest) {
  ASSERT_EQ(app.Profile().ModelCode, kModelTriton);
  Cnt_PCG* pcg = OpenFile(ExtremeKitsAndPatterns());
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->PCGList[2]->count(), 144);
  ASSERT_EQ(pcg->PCGList[3]->count(), 507);
  const PcgSlot& s = app.PcgDocument().Records();

  prompts.Messages.clear();
  SaveAsBank(pcg, true, "kits.dkb");
  const Bytes kits = Saved(dir.path() / "kits.dkb");
  ASSERT_EQ(kits.size(), 64u * 4112);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(rec::Mid(kits, 1 + k * 4112, 4112), GetPcgDrumKit(s, k)) << k;
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"This PCG File holds 144 drum kits; the Triton KBD has 64.\n"
                                                       "Drum kits 000-063 were saved; 064-143 had no place and were "
                                                       "left out."});

  prompts.Messages.clear();
  SaveAsBank(pcg, false, "patterns.ptb");
  const Bytes patterns = Saved(dir.path() / "patterns.ptb");
  ASSERT_EQ(patterns.size(), 232u * 320);
  for (int n = 0; n < 232; ++n) EXPECT_EQ(rec::Mid(patterns, 1 + n * 320, 320), GetPcgPattern(s, n)) << n;
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"This PCG File holds 507 patterns; the Triton KBD has 232.\n"
                                                       "Patterns 000-231 were saved; 232-506 had no place and were "
                                                       "left out."});
  pcg->hide();

  // The saved kits load back whole: every kit of the Triton replaced.
  prompts.Messages.clear();
  LoadDrumKitBank(dir.path() / "kits.dkb");
  EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages.front();
  for (int k = 0; k < 64; ++k) EXPECT_EQ(app.Image().DrumKit(k), rec::Mid(kits, 1 + k * 4112, 4112)) << k;

  // Kits of bank 0 (000-015) and bank 2 (032-047).
  Bytes bank0, bank2;
  for (int k = 0; k < 16; ++k) bank0 += test::FormedDrumKit(k);
  for (int k = 32; k < 48; ++k) bank2 += test::FormedDrumKit(k);
  const fs::path bank2File = dir.path() / "bank2.pcg";
  ASSERT_TRUE(WriteWholeFile(bank2File, test::PcgFile(test::Chunk("DKT1", test::BankChunk("DBK1", 16, 4112, 0, bank0) +
                                                                          test::BankChunk("DBK1", 16, 4112, 2, bank2)))));
  pcg = OpenFile(bank2File);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->PCGList[2]->item(16)->text().left(4).toStdString(), "032 ");
  prompts.Messages.clear();
  SaveAsBank(pcg, true, "bank2.dkb");
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"This PCG File holds drum kits 000-015 and 032-047; a drum kit "
                                                       "bank file holds its kits in a row from 000, and this file "
                                                       "lacks 016-031.\nNothing was saved."});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "bank2.dkb"));
  pcg->hide();
  window->hide();
}

// Serving a Triton Extreme, the Triton's factory file (16 kits, 200
// patterns): "&Save As Bank" writes those 16 kits and 200 patterns, no more
// and no word, and the kit file loaded with the Drum Kits window's "&Load
// Drum Kit Bank" replaces kits 000-015 only: the user's kit 100 stays.
TEST_F(ExtremeKitSaveTest, TheTritonsKitsAndPatternsSaveAsTheyAreAndLoadBackOverTheirOwnNumbersOnly) {
  PEL_REQUIRE_INSTRUMENT_FILE(triton, "Factory_Triton.PCG");
  ASSERT_TRUE(app.Profile().IsExtreme);
  ASSERT_EQ(app.Image().PutDrumKit(100, test::WithName(test::FormedDrumKit(100), "My Kit 100")), "");
  const Bytes kit100 = app.Image().DrumKit(100);
  Cnt_PCG* pcg = OpenFile(triton);
  ASSERT_NE(pcg, nullptr);
  const PcgSlot& s = app.PcgDocument().Records();
  ASSERT_EQ(PcgDrumKitRows(s), 16);
  ASSERT_EQ(PcgPatternRows(s), 200);

  prompts.Messages.clear();
  SaveAsBank(pcg, true, "TRITON.DKB");
  const Bytes kits = Saved(dir.path() / "TRITON.DKB");
  ASSERT_EQ(kits.size(), 16u * 4112);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(rec::Mid(kits, 1 + k * 4112, 4112), GetPcgDrumKit(s, k)) << k;
  SaveAsBank(pcg, false, "TRITON.PTB");
  const Bytes patterns = Saved(dir.path() / "TRITON.PTB");
  ASSERT_EQ(patterns.size(), 200u * 320);
  EXPECT_EQ(rec::Mid(patterns, 1 + 199 * 320, 320), GetPcgPattern(s, 199));
  EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages.front();
  pcg->hide();

  prompts.Messages.clear();
  LoadDrumKitBank(dir.path() / "TRITON.DKB");
  EXPECT_EQ(prompts.Messages.size(), 1u) << "the file's count is said";
  for (int k = 0; k < 16; ++k) EXPECT_EQ(app.Image().DrumKit(k), rec::Mid(kits, 1 + k * 4112, 4112)) << k;
  EXPECT_EQ(app.Image().DrumKit(100), kit100);
  window->hide();
}

class LePcgQuitTest : public PcgQuitTest {
 protected:
  LePcgQuitTest() : PcgQuitTest(3) {}
};

// On the Triton LE a pattern bank file is as long as a program bank: chosen
// with Patterns > "&Load Bank" > "&From File" it loads as patterns, and the
// list shows them; chosen under Program it is refused as patterns.
TEST_F(LePcgQuitTest, ThePatternFileOfTheLeLoadsAsPatternsUnderThePatternCommand) {
  ASSERT_EQ(app.Profile().ModelCode, kModelTritonLE);
  const int count = app.Profile().UserPatternCount();
  Bytes patterns;
  for (int k = 0; k < count; ++k) {
    Bytes pattern = test::FormedPattern(k);
    rec::Put(pattern, 1, "LE Pattern " + std::to_string(100 + k) + "  ");
    patterns += pattern;
  }
  ASSERT_EQ(patterns.size(), 69120u);
  const fs::path patternFile = dir.path() / "TRITONLE.PTB";
  ASSERT_TRUE(WriteWholeFile(patternFile, patterns));
  // A PCG file of the LE's patterns, all empty.
  Cnt_PCG* pcg = OpenFile(ShortBankPcg("ARP1", "ABK1", 320, Bytes(static_cast<std::size_t>(count) * 320, '\0')));
  ASSERT_NE(pcg, nullptr);
  pcg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(pcg));
  const Bytes opened = app.PcgDocument().Records().FileText;

  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {patternFile.string(), std::nullopt};
  QAction* asPrograms = test::PoppedUpItem(pcg->mnpFile[1], {"&Load to PCG Bank A from", "&From File"});
  ASSERT_NE(asPrograms, nullptr);
  asPrograms->trigger();
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{patternFile.string() + "\nThis file is not a program bank of the Triton "
                                                                       "LE (it is 69120 bytes long); it looks like 216 "
                                                                       "patterns.\nNot loaded."});
  EXPECT_TRUE(app.PcgDocument().Records().FileText == opened);

  prompts.Messages.clear();
  chooser.Answers = {patternFile.string()};
  QAction* asPatterns = test::PoppedUpItem(pcg->mnpFile[4], {"&Load Bank", "&From File"});
  ASSERT_NE(asPatterns, nullptr);
  ASSERT_TRUE(asPatterns->isEnabled());
  asPatterns->trigger();
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(HeldRunFromZero(PcgPatternsByNumber(app.PcgDocument().Records()), count, 320).Data, patterns);
  ASSERT_EQ(pcg->PCGList[3]->count(), count);
  EXPECT_EQ(pcg->PCGList[3]->item(count - 1)->text().toStdString(), "215 LE Pattern 315  ");
  EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + file.string() + " (changed)");
  pcg->hide();
  window->hide();
}

}  // namespace
}  // namespace pel
