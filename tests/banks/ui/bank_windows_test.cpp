// The program and combination bank windows on the instrument stand-in.
#include "banks/ui/bank_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "app/ui/menus_window.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "banks/copy_buffers.h"
#include "banks/ui/banks_prg.h"
#include "banks/working_store.h"
#include "support/conversation_clock.h"
#include "files/part_files.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "combi/ui/combi_page.h"
#include "midi/midi_ports.h"
#include "midi/receive_dispatcher.h"
#include "midi/ui/transfer_windows.h"
#include "moss/moss_editor.h"
#include "moss/ui/moss_cnt.h"
#include "moss/ui/moss_window.h"
#include "param_lists/ui/list_par.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "program/ui/cmb_prgsel.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/prop_prg.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_progedit.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/bank_file_fixtures.h"
#include "support/fake_windows.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/desktop_drop.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

class BankWindowsTest : public ::testing::Test {
 protected:
  explicit BankWindowsTest(int model = kModelTriton, bool extreme = false)
      : app(dir.path(), {}, &prompts), standIn(model, extreme), link(standIn) {
    app.ChooseModel(model, extreme);
    EXPECT_EQ(app.Image().TakeWhole(standIn.Image), "");
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    commands.Services.OpenDroppedAllDataFile = [this](const std::string& path, int kind) {
      dropped.push_back(path + " " + std::to_string(kind));
    };
    links = InstallBankWindows(app, nullptr, commands.Links());
    HookBankWindows(app, commands.Services);
    InstallTransferWindows(app, nullptr);
    HookTransferWindows(app, app.Windows());
    midiSetup = dynamic_cast<QWidget*>(app.Windows().Get(WindowId::MIDI_IO));
  }
  ~BankWindowsTest() override {
    for (WindowId id : {WindowId::BANKS_Prg, WindowId::BANKS_Cmb, WindowId::TRM_Z, WindowId::MENUS,
                        WindowId::TRN_SMALL, WindowId::RPQ, WindowId::PROP_PRG, WindowId::WRITE_Edit})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
    delete midiSetup;
  }

  BankWindow* Programs() {
    app.Modes().SelectMode(0);
    return dynamic_cast<BankWindow*>(app.Windows().Loaded(WindowId::BANKS_Prg));
  }
  BankWindow* Combis() {
    app.Modes().SelectMode(1);
    return dynamic_cast<BankWindow*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
  }
  static std::vector<std::string> ColumnTexts(BankWindow* w, int bank) {
    std::vector<std::string> out;
    for (int r = 0; r < 128; ++r) out.push_back(w->PrGrid(bank)->item(r, 0)->text().toStdString());
    return out;
  }
  // Messages sent since `before`, as hex.
  std::vector<std::string> SentSince(std::size_t before) const {
    std::vector<std::string> out;
    for (std::size_t i = before; i < link.Sent.size(); ++i) out.push_back(test::ToHex(link.Sent[i]));
    return out;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  MainCommands commands{app};
  std::unique_ptr<ReceiveWindows> links;
  std::vector<std::string> dropped;
  QWidget* midiSetup = nullptr;
};

class StudioBankWindowsTest : public BankWindowsTest {
 protected:
  StudioBankWindowsTest() : BankWindowsTest(kModelTritonStudio) {}
};

class LeBankWindowsTest : public BankWindowsTest {
 protected:
  LeBankWindowsTest() : BankWindowsTest(kModelTritonLE) {}
};

class ExtremeBankWindowsTest : public BankWindowsTest {
 protected:
  ExtremeBankWindowsTest() : BankWindowsTest(kModelTritonStudio, true) {}
};

TEST_F(LeBankWindowsTest, ColumnsOfTheLe) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Program");
  ASSERT_EQ(w->ColumnCount(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w->BnPanel(i)->text().toStdString(), std::string("Bank ") + char('A' + i));
  EXPECT_EQ(w->BnPanel(4)->text(), "Bank GM ");
  EXPECT_EQ(w->PrGrid(3)->item(127, 0)->text(), "D127");
  EXPECT_EQ(w->PrGrid(4)->item(0, 0)->text(), "g001");
  // The GM column carries the variation button.
  ASSERT_NE(w->GMPanel, nullptr);
  EXPECT_EQ(w->GMPanel->parentWidget(), w->BnPanel(4));
  BankWindow* c = Combis();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), "Combi Banks");
  EXPECT_EQ(c->ColumnCount(), 3);
  EXPECT_EQ(c->PrGrid(2)->item(5, 1)->text().toStdString(), app.Image().Combi(2, 5).substr(0, 16));
}

TEST_F(StudioBankWindowsTest, ColumnsCaptionsAndCollapseThroughTheEditLayout) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ColumnCount(), 14);
  EXPECT_EQ(w->BnPanel(5)->text(), "Bank F - MOSS");
  EXPECT_EQ(w->BnPanel(6)->text(), "Bank GM ");
  for (int k = 0; k < 7; ++k) EXPECT_EQ(w->BnPanel(7 + k)->text().toStdString(), std::string("EXB-") + char('A' + k));
  const std::vector<std::string> gm = ColumnTexts(w, 6);
  EXPECT_EQ(gm.front(), "g001");
  EXPECT_EQ(gm.back(), "g128");
  EXPECT_EQ(ColumnTexts(w, 1)[17], "B017");
  EXPECT_EQ(ColumnTexts(w, 7)[127], "A127");
  EXPECT_EQ(w->PrGrid(1)->item(17, 1)->text().toStdString(), app.Image().Program(1, 17).substr(0, 16));
  EXPECT_EQ(w->MoreB->maximum(), 12);
  // Bank F takes part only with an EXB-MOSS board.
  EXPECT_FALSE(w->PrGrid(5)->isEnabled());

  // Collapsing column B, then into the edit layout and back: the narrow
  // width survives.
  const int wide = w->PrGrid(1)->width();
  QTest::mouseClick(w->BnPanel(1), Qt::LeftButton);
  const int narrow = w->PrGrid(1)->width();
  EXPECT_EQ(narrow, 720 / 15);
  EXPECT_LT(narrow, wide);
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.ProgramEdit);
  EXPECT_EQ(w->SEdit()->text(), "BANKS");
  EXPECT_FALSE(w->PrGrid(1)->isVisible());
  QTest::mouseClick(w->BnPanel(2), Qt::LeftButton);  // only the width changes in the edit mode
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  EXPECT_EQ(w->SEdit()->text(), "Edit");
  EXPECT_EQ(w->PrGrid(1)->width(), narrow);
  EXPECT_EQ(w->PrGrid(2)->width(), narrow);
  EXPECT_EQ(w->BnPanel(2)->width(), narrow);
}

TEST_F(ExtremeBankWindowsTest, ExpansionBanksTakeTheLettersFromH) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->BnPanel(7)->text(), "Bank H");
  EXPECT_EQ(w->BnPanel(13)->text(), "Bank N");
  EXPECT_EQ(w->PrGrid(7)->item(0, 0)->text(), "H000");
  EXPECT_TRUE(w->mnuValve->isVisible());
  EXPECT_EQ(w->mnuRB[7]->text(), "Program Bank &H");
  EXPECT_FALSE(w->mnuRB[6]->isVisible());
  BankWindow* c = Combis();
  EXPECT_EQ(c->BnPanel(5)->text(), "Bank H");
}

TEST_F(StudioBankWindowsTest, SelectionSendsBankSelectProgramChangeAndTheRequestOnce) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  std::size_t before = link.Sent.size();
  w->Change_Selection(2, 9);
  // Bank select (Korg map by default: the settings give map 0, GM: 63), program change, 10h request.
  const std::vector<std::string> sent = SentSince(before);
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[0], "B0 00 3F");
  EXPECT_EQ(sent[1], "B0 20 02");
  EXPECT_EQ(sent[2], "C0 09");
  EXPECT_EQ(sent[3], "F0 42 30 50 10 00 F7");
  EXPECT_EQ(app.State().Edit.CurrentProgramBank, 2);
  EXPECT_EQ(app.State().Edit.CurrentProgramNumber, 9);
  EXPECT_EQ(w->CurSndN->text(), "C009");
  EXPECT_EQ(w->PBnCom->text(), "Bank C");
  EXPECT_TRUE(w->PrGrid(2)->item(9, 1)->font().bold());
  // The dump that answered is loaded.
  EXPECT_EQ(app.Program().BuildCurrentProgram(), standIn.CurrentProgram);
  before = link.Sent.size();
  w->Change_Selection(2, 9);
  EXPECT_TRUE(SentSince(before).empty());

  // An EXB slot: controller 32 counts the EXB banks from 7.
  before = link.Sent.size();
  w->Change_Selection(7, 0);
  const std::vector<std::string> exb = SentSince(before);
  ASSERT_GE(exb.size(), 3u);
  EXPECT_EQ(exb[1], "B0 20 08");
  EXPECT_FALSE(w->PrGrid(2)->item(9, 1)->font().bold());

  // Combinations: SendCombiChange, then the 19h request.
  BankWindow* c = Combis();
  before = link.Sent.size();
  c->Change_Selection(1, 4);
  const std::vector<std::string> combi = SentSince(before);
  ASSERT_GE(combi.size(), 4u);
  EXPECT_EQ(combi[1], "B0 20 01");
  EXPECT_EQ(combi[2], "C0 04");
  EXPECT_EQ(combi[3], "F0 42 30 50 19 00 F7");
  EXPECT_EQ(app.State().Edit.CurrentCombiBank, 1);
  EXPECT_EQ(app.State().Edit.CurrentCombiNumber, 4);
}

TEST_F(StudioBankWindowsTest, OffLineSelectionLoadsTheSlotIntoTheEditorAndSendsNothing) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  app.RunFlags().OfflineMode = true;
  const std::size_t before = link.Sent.size();
  QTest::mouseClick(w->PrGrid(3)->viewport(), Qt::LeftButton, {},
                    w->PrGrid(3)->visualRect(w->PrGrid(3)->model()->index(4, 1)).center());
  EXPECT_TRUE(SentSince(before).empty());
  EXPECT_EQ(app.State().Edit.CurrentProgramBank, 3);
  EXPECT_EQ(app.State().Edit.CurrentProgramNumber, 4);
  EXPECT_EQ(w->CurSndN->text(), "D004");
  EXPECT_TRUE(w->PrGrid(3)->item(4, 0)->font().bold());
  // No dump can answer: the slot's record is the edit buffer, and the name
  // panel names it.
  EXPECT_EQ(app.Program().BuildCurrentProgram(), app.Image().Program(3, 4));
  EXPECT_EQ(w->CurSndT()->text(), w->PrGrid(3)->item(4, 1)->text());

  // The combination window the same way.
  BankWindow* c = Combis();
  ASSERT_NE(c, nullptr);
  QTest::mouseClick(c->PrGrid(1)->viewport(), Qt::LeftButton, {},
                    c->PrGrid(1)->visualRect(c->PrGrid(1)->model()->index(6, 1)).center());
  EXPECT_TRUE(SentSince(before).empty());
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), app.Image().Combi(1, 6));
  EXPECT_EQ(c->CurSndT()->text(), c->PrGrid(1)->item(6, 1)->text());
}

// Off-line: select A001, rename it over the name panel and WRITE it back.
// The slot keeps its sound and only takes the new name.
TEST_F(BankWindowsTest, OffLineRenameAndWriteOfASelectedSlotKeepsItsSound) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  app.RunFlags().OfflineMode = true;
  const Bytes a001 = app.Image().Program(0, 1);
  ASSERT_NE(a001, app.Program().BuildCurrentProgram());
  QTest::mouseClick(w->PrGrid(0)->viewport(), Qt::LeftButton, {},
                    w->PrGrid(0)->visualRect(w->PrGrid(0)->model()->index(1, 1)).center());
  QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
  ASSERT_TRUE(w->ReText->isVisible());
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "Tour Rename 01");
  QTest::keyClick(w->ReText, Qt::Key_Return);
  EXPECT_EQ(w->CurSndT()->text(), "Tour Rename 01  ");

  ASSERT_TRUE(commands.ToolbarButton("Write"));
  auto* write = dynamic_cast<WRITE_Edit*>(app.Windows().Loaded(WindowId::WRITE_Edit));
  ASSERT_TRUE(write && write->isVisible());
  EXPECT_EQ(write->Combo1->currentIndex(), 1);
  write->Command2->click();
  write->Command1->click();
  Bytes expected = a001;
  expected.replace(0, 16, "Tour Rename 01  ");
  EXPECT_EQ(app.Image().Program(0, 1), expected);
  EXPECT_EQ(w->PrGrid(0)->item(1, 1)->text(), "Tour Rename 01  ");
}

// A bank window deleted (as its owner deletes it) with the rename box open,
// focused and a name typed: the box losing the focus as Qt tears the window
// down runs nothing of the window (the sanitizer build stops on a call into
// a window half destroyed), and the edit keeps its name.
TEST_F(BankWindowsTest, DeletedWithTheRenameBoxOpenRenamesNothing) {
  app.RunFlags().OfflineMode = true;
  for (bool programs : {true, false}) {
    SCOPED_TRACE(programs);
    BankWindow* w = programs ? Programs() : Combis();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
    ASSERT_TRUE(w->ReText->isVisible());
    w->ReText->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->ReText);
    w->ReText->selectAll();
    QTest::keyClicks(w->ReText, "Not Taken");
    const Bytes edit = programs ? app.State().Edit.CurrentProgram : app.State().Edit.CurrentCombi;
    delete w;
    EXPECT_EQ(app.Windows().Loaded(programs ? WindowId::BANKS_Prg : WindowId::BANKS_Cmb), nullptr);
    EXPECT_EQ(programs ? app.State().Edit.CurrentProgram : app.State().Edit.CurrentCombi, edit);
  }
}

// SEND on the tool bar stores the edit buffer in the current slot: the
// slot's grid row names what the slot now holds.
TEST_F(BankWindowsTest, ToolbarSendRewritesTheCurrentSlotsRow) {
  app.RunFlags().OfflineMode = true;
  for (bool programs : {true, false}) {
    BankWindow* w = programs ? Programs() : Combis();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->PrGrid(2)->viewport(), Qt::LeftButton, {},
                      w->PrGrid(2)->visualRect(w->PrGrid(2)->model()->index(3, 1)).center());
    QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
    ASSERT_TRUE(w->ReText->isVisible());
    w->ReText->selectAll();
    QTest::keyClicks(w->ReText, "Sent Along");
    QTest::keyClick(w->ReText, Qt::Key_Return);
    ASSERT_TRUE(commands.ToolbarButton("SENDdump"));
    const Bytes slot = programs ? app.Image().Program(2, 3) : app.Image().Combi(2, 3);
    EXPECT_EQ(slot.substr(0, 16), "Sent Along      ") << programs;
    EXPECT_EQ(w->PrGrid(2)->item(3, 1)->text(), "Sent Along      ") << programs;
  }
}

// F3, F4, F5, their Mode menu entries and the tool bar's mode buttons bring
// the current mode's window back without switching the mode again.
TEST_F(BankWindowsTest, ModeKeysMenuAndButtonsBringTheCurrentModesWindowBack) {
  Qmain main(app, commands);
  KeyEventRouter keys{app.Keys()};
  qApp->installEventFilter(&keys);
  const ModeNumbers& m = app.Profile().Modes;
  app.State().Edit.CurrentMode = m.Program;
  // A window of the program mode that is open stays open.
  test::WindowLog log;
  test::FakeWindow lib(app.Windows(), WindowId::Lib_PRG, "Lib_PRG", log);
  app.Windows().Register(WindowId::Lib_PRG, &lib);
  app.Windows().SetOpen(WindowId::Lib_PRG, true);
  auto shown = [this](WindowId id) {
    auto* w = dynamic_cast<QWidget*>(app.Windows().Loaded(id));
    return w && w->isVisible();
  };
  auto close = [this](WindowId id) {
    if (auto* w = dynamic_cast<QWidget*>(app.Windows().Loaded(id))) w->close();
  };
  const struct {
    const char* road;
    int mode;
    WindowId window;
    std::function<void()> press;
  } roads[] = {
      {"F3", m.Program, WindowId::BANKS_Prg, [&] { QTest::keyClick(&main, Qt::Key_F3); }},
      {"Mode > PROGRAM", m.Program, WindowId::BANKS_Prg, [&] { main.mnuModes[0]->trigger(); }},
      {"PRGmode", m.Program, WindowId::BANKS_Prg, [&] { main.ToolbarButton("PRGmode")->trigger(); }},
      {"F4", m.Combi, WindowId::BANKS_Cmb, [&] { QTest::keyClick(&main, Qt::Key_F4); }},
      {"Mode > COMBINATION", m.Combi, WindowId::BANKS_Cmb, [&] { main.mnuModes[1]->trigger(); }},
      {"CMBmode", m.Combi, WindowId::BANKS_Cmb, [&] { main.ToolbarButton("CMBmode")->trigger(); }},
  };
  for (const auto& r : roads) {
    app.State().Edit.CurrentMode = r.mode;
    // Twice: with the window never shown or shown, then closed by the user.
    for (int round = 0; round < 2; ++round) {
      close(r.window);
      const std::size_t before = link.Sent.size();
      r.press();
      EXPECT_TRUE(shown(r.window)) << r.road;
      EXPECT_EQ(app.State().Edit.CurrentMode, r.mode) << r.road;
      EXPECT_TRUE(SentSince(before).empty()) << r.road;  // no mode change (4Eh)
    }
  }
  EXPECT_TRUE(log.Calls.empty());  // nothing hidden
  // From program mode F4 still switches to the combination mode.
  app.State().Edit.CurrentMode = m.Program;
  QTest::keyClick(&main, Qt::Key_F4);
  EXPECT_EQ(app.State().Edit.CurrentMode, m.Combi);
  EXPECT_TRUE(shown(WindowId::BANKS_Cmb));
  app.Windows().Unregister(WindowId::Lib_PRG, &lib);
  qApp->removeEventFilter(&keys);
}

// A category chosen from the Cat panel's menu is stored in the edit buffer and
// shown on the panel at once, in both bank windows.
TEST_F(BankWindowsTest, ACategoryChosenFromTheCatPanelIsShownAtOnce) {
  struct Case {
    bool combi;
    int category;
  };
  for (const Case c : {Case{false, 5}, Case{true, 7}, Case{false, 11}}) {
    SCOPED_TRACE(std::to_string(c.combi) + "/" + std::to_string(c.category));
    BankWindow* w = c.combi ? Combis() : Programs();
    ASSERT_NE(w, nullptr);
    auto& names = c.combi ? app.Profile().CombiCategoryNames : app.Profile().ProgramCategoryNames;
    for (int n = 0; n < 16; ++n) names[static_cast<std::size_t>(n)] = (c.combi ? "Combi Cat " : "Cat ") + std::to_string(n);
    const std::string name = names[static_cast<std::size_t>(c.category)];
    ASSERT_NE(w->Cat()->text().toStdString(), name);
    bool chosen = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      chosen = true;
      menu->actions()[c.category]->trigger();
      menu->close();
    });
    QTest::mouseClick(w->Cat(), Qt::LeftButton);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(w->Cat()->text().toStdString(), name);
    if (c.combi) EXPECT_EQ(rec::Get(app.State().Combi.CombiEditBuffer->Common, 1), c.category);
    else EXPECT_EQ(rec::GetBits(app.State().Program.ProgramEditBuffer->Common, 3, 0, 4), c.category);
  }
}

// "MOSS BOARD present" in the MIDI set-up enables or disables the program
// window's bank F grid when the set-up closes (Close or Esc), with no new
// program window.
TEST_F(BankWindowsTest, TheMossBoardBoxEnablesTheBankFGrid) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  auto* setup = dynamic_cast<MIDI_IO*>(midiSetup);
  ASSERT_NE(setup, nullptr);
  int f = -1;
  for (int i = 0; i < w->ColumnCount(); ++i)
    if (w->Model().IsMoss(i)) f = i;
  ASSERT_GE(f, 0);
  ASSERT_FALSE(w->PrGrid(f)->isEnabled());
  struct Step {
    bool tick;
    bool esc;
  };
  for (const Step step : {Step{true, false}, Step{false, true}, Step{true, true}, Step{false, false}}) {
    setup->show();
    if (setup->Check3->isChecked() != step.tick) QTest::mouseClick(setup->Check3, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(setup->Check3->isChecked(), step.tick);
    if (step.esc) QTest::keyClick(setup, Qt::Key_Escape);
    else QTest::mouseClick(setup->welcl, Qt::LeftButton);
    EXPECT_EQ(w->PrGrid(f)->isEnabled(), step.tick) << step.tick << step.esc;
    EXPECT_EQ(app.Config().MossBoardPresent, step.tick ? 1 : 0);
    EXPECT_EQ(dynamic_cast<BankWindow*>(app.Windows().Loaded(WindowId::BANKS_Prg)), w);
  }
}

// Edit > Parameter List of the program window lists the current program in
// the play layout as in the edit layout.
TEST_F(BankWindowsTest, TheProgramWindowsParameterListShowsTheCurrentProgramInBothLayouts) {
  InstallParameterListWindows(app, nullptr);
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit);
    if (edit) QTest::mouseClick(w->SEdit(), Qt::LeftButton);
    const int tempo = rec::Get(app.State().Program.ProgramEditBuffer->ArpSettings, 3);
    ASSERT_GT(tempo, 0);
    ASSERT_EQ(app.State().Edit.CurrentMode, edit ? app.Profile().Modes.ProgramEdit : app.Profile().Modes.Program);
    w->mnuPar->trigger();
    auto* list = dynamic_cast<ListPar*>(app.Windows().Loaded(WindowId::ListPar));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->MGrid->rowCount(), 20);
    bool shown = false;
    for (int line = 0; line < list->PGrid->rowCount(); ++line)
      if (const QTableWidgetItem* it = list->PGrid->item(line, 1); it && it->text() == "100")
        shown = list->PGrid->item(line, 4)->text().toInt() == tempo;
    EXPECT_TRUE(shown);
  }
  delete dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::ListPar));
}

// A bank window deleted while it is shown, in the edit layout, with the focus
// on its edit pages ends cleanly: it stops following the focus before its
// pages go.
TEST_F(BankWindowsTest, ABankWindowDeletedWhileShownAndFocusedEndsCleanly) {
  for (bool combi : {false, true}) {
    SCOPED_TRACE(combi);
    BankWindow* w = combi ? Combis() : Programs();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->SEdit(), Qt::LeftButton);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget* pages = combi ? static_cast<QWidget*>(dynamic_cast<BANKS_Cmb*>(w)->Page())
                           : static_cast<QWidget*>(dynamic_cast<BANKS_Prg*>(w)->Pane()->Page());
    ASSERT_NE(pages, nullptr);
    pages->setFocusPolicy(Qt::ClickFocus);
    pages->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(pages->hasFocus());
    delete w;
    QApplication::processEvents();
    EXPECT_EQ(app.Windows().Loaded(combi ? WindowId::BANKS_Cmb : WindowId::BANKS_Prg), nullptr);
  }
}

// Started as the program starts, with no MIDI ports: off-line the edit
// buffers hold the current program's and combination's records from the
// store, the name panels name them, and WRITE keeps each slot's sound.
TEST(OffLineStartTest, EditBuffersHoldTheCurrentSlotsAndWriteKeepsThem) {
  test::TempDir dir;
  {
    // The store an earlier run left: real programs and combinations.
    const InstrumentStandIn earlier(kModelTriton, false);
    Application before(dir.path());
    before.ChooseModel(kModelTriton, false);
    const ModelProfile& p = before.Profile();
    for (int n = 0; n < p.ProgramBankCount; ++n)
      ASSERT_TRUE(WriteWholeFile(ProgramBankStorePath(dir.path(), p, n), ProgramBankData(p, earlier.Image, n)));
    for (int n = 0; n < p.CombiBankCount; ++n)
      ASSERT_TRUE(WriteWholeFile(CombiBankStorePath(dir.path(), p, n), CombiBankData(p, earlier.Image, n)));
  }
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  RunEntryProcedure(app, [] { return ModelChoiceOfButton(0); });
  LoadWorkingData(app);
  MainCommands commands(app);
  auto links = InstallBankWindows(app, nullptr, commands.Links());
  HookBankWindows(app, commands.Services);
  InstallTransferWindows(app, nullptr);
  HookTransferWindows(app, app.Windows());
  EXPECT_FALSE(app.Ports().OpenMidiPorts());  // no MIDI system: off-line
  ASSERT_TRUE(app.RunFlags().OfflineMode);

  const ModeNumbers& m = app.Profile().Modes;
  for (bool programs : {true, false}) {
    SCOPED_TRACE(programs ? "programs" : "combinations");
    const Bytes slot = programs ? app.Image().Program(0, 0) : app.Image().Combi(0, 0);
    ASSERT_TRUE(commands.ToolbarButton(programs ? "PRGmode" : "CMBmode"));
    auto* w = dynamic_cast<BankWindow*>(app.Windows().Loaded(programs ? WindowId::BANKS_Prg : WindowId::BANKS_Cmb));
    ASSERT_TRUE(w && w->isVisible());
    ASSERT_NE(slot, programs ? MakeInitialProgram(kModelTriton, 0) : MakeInitialCombi(kModelTriton));
    EXPECT_EQ(programs ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi(), slot);
    EXPECT_EQ(w->CurSndT()->text().toStdString(), slot.substr(0, 16));
    EXPECT_EQ(w->CurSndN->text(), "A000");  // the slot WRITE proposes

    ASSERT_EQ(app.State().Edit.CurrentMode, programs ? m.Program : m.Combi);
    ASSERT_TRUE(commands.ToolbarButton("Write"));
    auto* write = dynamic_cast<WRITE_Edit*>(app.Windows().Loaded(WindowId::WRITE_Edit));
    ASSERT_TRUE(write && write->isVisible());
    EXPECT_EQ(write->Combo1->currentIndex(), 0);
    write->Command2->click();
    write->Command1->click();
    EXPECT_EQ(programs ? app.Image().Program(0, 0) : app.Image().Combi(0, 0), slot);
  }
  for (WindowId id : {WindowId::BANKS_Prg, WindowId::BANKS_Cmb, WindowId::WRITE_Edit})
    if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
}

// Going off-line from the Options menu: an edit buffer nothing reached yet
// takes the current slot from the image; one holding the instrument's
// answer and the user's edit is kept.
TEST_F(BankWindowsTest, GoingOffLineFillsOnlyAnUntouchedEditBuffer) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(app.Program().BuildCurrentProgram(), MakeInitialProgram(kModelTriton, 0));
  w->mnuOL->trigger();
  ASSERT_TRUE(app.RunFlags().OfflineMode);
  EXPECT_EQ(app.Program().BuildCurrentProgram(), app.Image().Program(0, 0));
  EXPECT_EQ(w->CurSndT()->text().toStdString(), app.Image().Program(0, 0).substr(0, 16));
  app.RunFlags().OfflineMode = false;  // the stand-in's link is no port to reopen

  // On-line: D004 answers, and the user renames it.
  QTest::mouseClick(w->PrGrid(3)->viewport(), Qt::LeftButton, {},
                    w->PrGrid(3)->visualRect(w->PrGrid(3)->model()->index(4, 1)).center());
  ASSERT_NE(app.Program().BuildCurrentProgram(), app.Image().Program(0, 0));
  QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
  ASSERT_TRUE(w->ReText->isVisible());
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "Kept Off-line");
  QTest::keyClick(w->ReText, Qt::Key_Return);
  const Bytes edited = app.Program().BuildCurrentProgram();
  ASSERT_EQ(edited.substr(0, 16), "Kept Off-line   ");
  w->mnuOL->trigger();
  ASSERT_TRUE(app.RunFlags().OfflineMode);
  EXPECT_EQ(app.Program().BuildCurrentProgram(), edited);
  EXPECT_EQ(w->CurSndT()->text(), "Kept Off-line   ");
}

TEST_F(BankWindowsTest, OffLineExchangeRewritesBothRowsAndSendsNothing) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  app.RunFlags().OfflineMode = true;
  const QString a = w->PrGrid(0)->item(1, 1)->text(), b = w->PrGrid(2)->item(7, 1)->text();
  const std::size_t before = link.Sent.size();
  ASSERT_TRUE(w->StartSlotDrag(0, 1));
  ASSERT_EQ(app.State().DraggedPrograms.size(), 1u);
  EXPECT_EQ(app.State().DraggedPrograms[0], app.Image().Program(0, 1));
  w->DragOverSlot(2, 7);
  EXPECT_EQ(app.State().Status.StatB, " Exchange: A001 <-> C007");
  // Without "Enable Drag-Drop between banks" nothing changes.
  w->DropOnSlot(2, 7);
  EXPECT_EQ(w->PrGrid(0)->item(1, 1)->text(), a);
  EXPECT_TRUE(app.State().DraggedPrograms.empty());
  EXPECT_EQ(app.State().Status.StatB, "");
  w->mnuDRAGP->setChecked(true);
  ASSERT_TRUE(w->StartSlotDrag(0, 1));
  w->DropOnSlot(2, 7);
  EXPECT_EQ(w->PrGrid(0)->item(1, 1)->text(), b);
  EXPECT_EQ(w->PrGrid(2)->item(7, 1)->text(), a);
  EXPECT_TRUE(SentSince(before).empty());
  EXPECT_FALSE(w->Dragging());
  // A slot holding nothing (of a bank the image does not hold) does not
  // start a drag.
  app.Image().DropProgramBank(3);
  EXPECT_FALSE(w->StartSlotDrag(3, 3));
}

TEST_F(BankWindowsTest, OnLineExchangeShowsTransmittingAndTheAckSendsTheTarget) {
  BankWindow* c = Combis();
  ASSERT_NE(c, nullptr);
  // The stand-in keeps its ACK until the test lets it through.
  std::vector<Bytes> held;
  link.Receive = [&held](const Bytes& reply) { held.push_back(reply); };
  const Bytes a = app.Image().Combi(0, 1), b = app.Image().Combi(1, 2);
  ASSERT_TRUE(c->StartSlotDrag(0, 1));
  c->DropOnSlot(1, 2);
  auto* trm = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::TRM_Z));
  ASSERT_NE(trm, nullptr);
  EXPECT_TRUE(trm->isVisible());
  EXPECT_EQ(c->PrGrid(0)->item(1, 1)->text().toStdString(), b.substr(0, 16));  // the source, looped back
  EXPECT_EQ(c->PrGrid(1)->item(2, 1)->text().toStdString(), b.substr(0, 16));  // waits for the ACK
  ASSERT_EQ(held.size(), 1u);
  app.Receive().ReceiveSysEx(held[0]);  // the ACK
  EXPECT_FALSE(app.Waits().Waiting(WaitFor::Exchange));
  EXPECT_FALSE(trm->isVisible());
  EXPECT_EQ(c->PrGrid(1)->item(2, 1)->text().toStdString(), a.substr(0, 16));
  EXPECT_EQ(standIn.Image.Combi(0, 1), b);
  EXPECT_EQ(standIn.Image.Combi(1, 2), a);
  EXPECT_TRUE(prompts.Messages.empty());
}

// The exchange's second slot waits for the first one's ACK at most the ACK
// time-out, and Esc on "Transmitting..." ends the wait as well: either way
// the target is not sent, one message names it and what the instrument now
// holds, the window closes, and an ACK of another act later sends nothing.
TEST_F(BankWindowsTest, AnExchangeWithNoAckEndsAloudAndALaterAckSendsNothing) {
  const struct {
    const char* name;
    bool escape;
    const char* why;
  } cases[] = {{"no ACK within the time-out", false, "the Triton KBD did not answer within 2 s"},
               {"Esc on Transmitting...", true, "it was cancelled before the Triton KBD answered"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BankWindow* w = Programs();
    ASSERT_NE(w, nullptr);
    w->mnuDRAGP->setChecked(true);
    prompts.Messages.clear();
    standIn.AnswerWith = test::InstrumentStandIn::Answer::Silent;
    const Bytes first = app.Image().Program(0, 10), second = app.Image().Program(0, 11);
    const std::size_t before = link.Sent.size();
    ASSERT_TRUE(w->StartSlotDrag(0, 10));
    w->DropOnSlot(0, 11);
    auto* trm = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::TRM_Z));
    ASSERT_NE(trm, nullptr);
    EXPECT_TRUE(trm->isVisible());
    ASSERT_EQ(SentSince(before).size(), 1u);  // A010, now holding A011's program
    if (c.escape)
      QTest::keyClick(trm, Qt::Key_Escape);
    else
      test::PastDeadlines(app);
    EXPECT_FALSE(trm->isVisible());
    EXPECT_FALSE(app.Waits().Waiting(WaitFor::Exchange));
    const std::string name = TrimmedRight(GetProgramName(second));
    // Whether the instrument took A010 cannot be told: the words say both.
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Program A011 was not sent to the Triton KBD: " +
                                                         std::string(c.why) + ".\nWhether the Triton KBD took A010, "
                                                         "which went to it first, cannot be told: it holds " + name +
                                                         " in both A010 and A011, or both as they were. The editor "
                                                         "holds the two exchanged.\nTo send them again: Copy and "
                                                         "Paste each onto itself (the slot's popup), or Transmit the "
                                                         "bank."});
    // The editor holds the exchange, and its grid shows it.
    EXPECT_EQ(app.Image().Program(0, 10), second);
    EXPECT_EQ(app.Image().Program(0, 11), first);
    EXPECT_EQ(w->PrGrid(0)->item(11, 1)->text().toStdString(), first.substr(0, 16));
    EXPECT_EQ(standIn.Image.Program(0, 11), second);
    // An ACK that comes later, of another act, sends nothing unasked.
    standIn.AnswerWith = test::InstrumentStandIn::Answer::Ack;
    const std::size_t sent = link.Sent.size();
    app.Receive().ReceiveSysEx(standIn.Header() + rec::Of({0x23, 0xF7}));
    EXPECT_EQ(link.Sent.size(), sent);
    EXPECT_EQ(standIn.Image.Program(0, 11), second);
    EXPECT_EQ(prompts.Messages.size(), 1u);
    // Back as it was for the next case.
    ASSERT_EQ(app.Image().PutProgram(0, 10, first), "");
    ASSERT_EQ(app.Image().PutProgram(0, 11, second), "");
    ASSERT_EQ(standIn.Image.PutProgram(0, 10, first), "");
  }
}

TEST_F(BankWindowsTest, BankFileDropsOnTheGrids) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "bank1-korgtriton-midiox2.syx");
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  const Bytes before = app.Image().Program(6, 0);
  w->FileDropped(6, path.string());  // the GM bank
  EXPECT_EQ(app.Image().Program(6, 0), before);
  EXPECT_TRUE(dropped.empty());
  w->FileDropped(1, path.string());
  EXPECT_EQ(app.Image().Program(1, 0).substr(0, 16), "Noisy Stabber   ");
  EXPECT_EQ(w->PrGrid(1)->item(0, 1)->text(), "Noisy Stabber   ");
  for (int n = 0; n < 128; ++n) EXPECT_EQ(app.Image().Program(1, n).size(), 540u);
  // Any other file goes to the all-data opener.
  PEL_REQUIRE_INSTRUMENT_FILE(other, "bank1-patch1-korgtriton-noisystabber.syx");
  w->FileDropped(2, other.string());
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0], other.string() + " 29");
}

// A bank file dropped on bank F of the Triton Extreme: the MOSS bank that
// bank F's own save writes loads, raw or as a dump; a regular program bank
// says why once and changes nothing.
TEST_F(ExtremeBankWindowsTest, BankFTakesADroppedMossBankAndSaysWhyItRefusesARegularOne) {
  app.Config().MossBoardPresent = true;  // bank F's grid takes drops with the board only
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  TritonImage other = app.Image();
  for (int n = 0; n < 128; ++n) {
    ASSERT_EQ(other.PutProgram(0, n, MakeInitialProgram(app.Profile().ModelCode)), "");
    Bytes moss = MakeInitialMossProgram();
    moss.replace(0, 6, "Moss " + std::string(1, static_cast<char>('A' + n % 26)));
    ASSERT_EQ(other.PutProgram(kMossBank, n, moss), "");
  }
  const std::filesystem::path regular = dir.path() / "a.bank";
  ASSERT_TRUE(WriteWholeFile(regular, test::SavedProgramBankFile(app.Profile(), other, 0, false)));
  const Bytes bankF = app.Image().Program(kMossBank, 1);
  prompts.Messages.clear();
  EXPECT_TRUE(test::DropFileFromDesktop(w->PrGrid(kMossBank)->viewport(), regular));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{NotAMossBankMessage(regular.string(), 540)});
  EXPECT_EQ(app.Image().Program(kMossBank, 1), bankF);
  EXPECT_TRUE(dropped.empty());
  for (const bool sysex : {false, true}) {
    SCOPED_TRACE(sysex ? "dump" : "raw");
    const std::filesystem::path moss = dir.path() / (sysex ? "f.syx" : "f.bank");
    ASSERT_TRUE(WriteWholeFile(moss, test::SavedProgramBankFile(app.Profile(), other, kMossBank, sysex)));
    ASSERT_EQ(app.Image().PutProgram(kMossBank, 1, bankF), "");
    prompts.Messages.clear();
    EXPECT_TRUE(test::DropFileFromDesktop(w->PrGrid(kMossBank)->viewport(), moss));
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(app.Image().Program(kMossBank, 1), other.Program(kMossBank, 1));
    EXPECT_EQ(w->PrGrid(kMossBank)->item(1, 1)->text().toStdString(), other.Program(kMossBank, 1).substr(0, 16));
    EXPECT_TRUE(dropped.empty());
  }
}

// A folder dropped on a Program or Combination Banks grid says it cannot be
// read, once, as on the main window; the bank stays and nothing goes on to
// the all-data opener.
TEST_F(BankWindowsTest, AFolderDroppedOnAGridSaysItCannotBeRead) {
  const std::filesystem::path folder = dir.path() / "banks.pcg";
  std::filesystem::create_directory(folder);
  for (BankWindow* w : {Programs(), Combis()}) {
    ASSERT_NE(w, nullptr);
    SCOPED_TRACE(w->windowTitle().toStdString());
    const Bytes a = app.Image().Program(1, 0), c = app.Image().Combi(1, 0);
    prompts.Messages.clear();
    EXPECT_TRUE(test::DropFileFromDesktop(w->PrGrid(1)->viewport(), folder));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{FileUnreadableMessage(folder)});
    EXPECT_EQ(app.Image().Program(1, 0), a);
    EXPECT_EQ(app.Image().Combi(1, 0), c);
    EXPECT_TRUE(dropped.empty());
  }
}

// Bytes outside printable text in a name (a damaged file, control bytes
// from the instrument) show as blanks: in the grid, in the name panel of the
// program the instrument sends back.
TEST_F(BankWindowsTest, NamesWithControlBytesShowBlanks) {
  const Bytes damaged = "Bad\x01Na\nme\x7F\x9B" "Cat  ";
  Bytes stored = app.Image().Program(2, 5);
  stored.replace(0, 16, damaged);
  ASSERT_EQ(app.Image().PutProgram(2, 5, stored), "");
  Bytes program = standIn.CurrentProgram;
  program.replace(0, 16, damaged);
  standIn.CurrentProgram = program;
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  const QString clean = "Bad Na me  Cat  ";
  EXPECT_EQ(w->PrGrid(2)->item(5, 1)->text(), clean);
  QTest::mouseClick(w->PrGrid(2)->viewport(), Qt::LeftButton, {},
                    w->PrGrid(2)->visualRect(w->PrGrid(2)->model()->index(5, 1)).center());
  ASSERT_EQ(app.Program().BuildCurrentProgram(), program);
  EXPECT_EQ(w->CurSndT()->text(), clean);
  // The copy and paste captions name it the same way.
  app.RunFlags().OfflineMode = true;
  w->PreparePopup(2, 5);
  EXPECT_EQ(w->mnuCopyP->text(), "&Copy: " + clean);
  w->mnuCopyP->trigger();
  w->PreparePopup(2, 6);
  const QString paste = w->mnuPasteP->text();
  EXPECT_TRUE(paste.contains("Bad Na me")) << paste.toStdString();
  for (QChar c : paste) EXPECT_TRUE(c.unicode() >= 0x20 && !(c.unicode() >= 0x7F && c.unicode() < 0xA0)) << int(c.unicode());
}

TEST_F(BankWindowsTest, PopupItemsFollowTheSlotAndTheBuffers) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  app.RunFlags().OfflineMode = true;
  w->PreparePopup(1, 4);
  const QString name = QString::fromStdString(app.Image().Program(1, 4).substr(0, 16));
  EXPECT_EQ(w->mnuCopyP->text(), "&Copy: " + name);
  EXPECT_EQ(w->mnuSaveP->text(), "&Save: " + name);
  EXPECT_FALSE(w->mnuPasteP->isEnabled());
  EXPECT_TRUE(w->mnuIniP->isEnabled());
  EXPECT_TRUE(w->mnuPROP->isEnabled());
  w->mnuCopyP->trigger();
  EXPECT_EQ(app.State().Copies.Programs().Slot(0), app.Image().Program(1, 4));
  w->PreparePopup(2, 0);
  EXPECT_TRUE(w->mnuPasteP->isEnabled());
  EXPECT_EQ(w->mnuPasteP->text(), "&Paste:" + QString::fromStdString(GetProgramCopyName(app.State().Copies, false)));
  w->mnuPasteP->trigger();
  EXPECT_EQ(app.Image().Program(2, 0), app.Image().Program(1, 4));
  EXPECT_EQ(w->PrGrid(2)->item(0, 1)->text(), name);
  // The GM bank takes no paste and no initial program.
  w->PreparePopup(6, 0);
  EXPECT_FALSE(w->mnuPasteP->isEnabled());
  EXPECT_FALSE(w->mnuIniP->isEnabled());
  // Insert Initial in bank F writes the MOSS initial program, whatever the current bank.
  Bytes renamed = MakeInitialMossProgram();
  renamed[0] = 'X';
  ASSERT_EQ(app.Image().PutProgram(kMossBank, 3, renamed), "");
  w->PreparePopup(kMossBank, 3);
  EXPECT_FALSE(w->mnuPasteP->isEnabled());  // the MOSS buffer is empty
  w->mnuIniP->trigger();
  EXPECT_EQ(app.Image().Program(kMossBank, 3), MakeInitialMossProgram());
  EXPECT_EQ(w->PrGrid(kMossBank)->item(3, 1)->text(), "INITIAL MOSS PRG");
  // A slot holding nothing (of a bank the image does not hold) keeps the
  // captions and offers nothing.
  app.Image().DropProgramBank(3);
  w->PreparePopup(3, 0);
  EXPECT_EQ(w->mnuCopyP->text(), "&Copy: XNITIAL MOSS PRG");
  EXPECT_FALSE(w->mnuCopyP->isEnabled());
  EXPECT_FALSE(w->mnuIniP->isEnabled());
}

// On the current slot: the slot is written (its dump), and once the
// instrument acknowledged it the editor's current combination takes what
// the slot holds (elsewhere the editor keeps its combination).
TEST_F(BankWindowsTest, CombinationInsertInitialWritesTheSlotAndThenTheCurrentCombination) {
  BankWindow* c = Combis();
  ASSERT_NE(c, nullptr);
  c->Change_Selection(2, 5);
  const QString old = c->PrGrid(2)->item(5, 1)->text();
  const std::size_t before = link.Sent.size();
  c->PreparePopup(2, 5);
  EXPECT_EQ(c->mnuIniP->text(), "&Insert INITIAL");
  EXPECT_EQ(c->mnuPROP->text(), "C&ombination Property");
  c->mnuIniP->trigger();
  const std::vector<std::string> sent = SentSince(before);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].substr(0, 17), "F0 42 30 50 4D 00");
  EXPECT_EQ(sent[1].substr(0, 17), "F0 42 30 50 49 00");
  EXPECT_EQ(app.Image().Combi(2, 5), MakeInitialCombi(kModelTriton));
  EXPECT_EQ(standIn.Image.Combi(2, 5), MakeInitialCombi(kModelTriton));
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), MakeInitialCombi(kModelTriton));
  // The row follows the slot.
  EXPECT_NE(c->PrGrid(2)->item(5, 1)->text(), old);
  EXPECT_EQ(c->PrGrid(2)->item(5, 1)->text(), QString::fromStdString(c->Model().SlotName(2, 5)));
}

TEST_F(BankWindowsTest, CtrlKeysReachTheWindowsShortcuts) {
  KeyEventRouter keys{app.Keys()};
  qApp->installEventFilter(&keys);
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  app.RunFlags().OfflineMode = true;
  w->Change_Selection(1, 2);
  QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(app.State().Copies.Programs().Filled());
  EXPECT_EQ(app.State().Copies.Programs().Slot(0), app.Program().BuildCurrentProgram());
  // Ctrl+I: the initial program into the slot and the editor; the row follows.
  const QString row = w->PrGrid(1)->item(2, 1)->text();
  QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(app.Image().Program(1, 2), MakeInitialProgram(kModelTriton));
  EXPECT_NE(w->PrGrid(1)->item(2, 1)->text(), row);
  EXPECT_EQ(w->PrGrid(1)->item(2, 1)->text(), QString::fromStdString(w->Model().SlotName(1, 2)));
  // Ctrl+V pastes the copy as the current program and into the slot; the
  // row follows again.
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(app.Image().Program(1, 2), app.State().Copies.Programs().Slot(0));
  EXPECT_EQ(w->PrGrid(1)->item(2, 1)->text(), row);
  // Ctrl+W opens the PCG Manager through the registry.
  test::WindowLog log;
  test::FakeWindow pcg(app.Windows(), WindowId::Cnt_PCG, "Cnt_PCG", log);
  app.Windows().Register(WindowId::Cnt_PCG, &pcg);
  QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);  // the genetics item's own shortcut
  EXPECT_EQ(log.Calls, std::vector<std::string>{"Show Cnt_PCG"});
  app.Windows().Unregister(WindowId::Cnt_PCG, &pcg);
  qApp->removeEventFilter(&keys);
}

TEST_F(BankWindowsTest, MenusOpenTheLibrariesAndPhantomBanksOfTheCurrentBank) {
  struct {
    test::WindowLog Log;
  } fakes;
  std::vector<std::unique_ptr<test::FakeWindow>> windows;
  for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_MOSS, WindowId::Lib_CMB, WindowId::Phan_PRG,
                      WindowId::Phan_MOSS, WindowId::Phan_CMB}) {
    windows.push_back(std::make_unique<test::FakeWindow>(app.Windows(), id, test::WindowName(id), fakes.Log));
    app.Windows().Register(id, windows.back().get());
  }
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  fakes.Log.Calls.clear();
  w->mnuPrgLib->trigger();
  w->mnuPhS->trigger();
  app.State().Edit.CurrentProgramBank = kMossBank;
  w->SSCommandmx->click();
  w->SSCommandPh->click();
  EXPECT_EQ(fakes.Log.Calls,
            (std::vector<std::string>{"Show Lib_PRG", "Show Phan_PRG", "Show Lib_MOSS", "Show Phan_MOSS"}));
  BankWindow* c = Combis();
  fakes.Log.Calls.clear();
  c->mnuPrgLib->trigger();
  c->mnuPhS->trigger();
  EXPECT_EQ(fakes.Log.Calls, (std::vector<std::string>{"Show Lib_CMB", "Show Phan_CMB"}));
  // The combination window's Transmit items, captioned from its list.
  ASSERT_EQ(c->mnuTransmit.size(), 29u);
  EXPECT_EQ(c->mnuTransmit[0]->text(), "All Channels");
  EXPECT_EQ(c->mnuTransmit[8]->text(), "Channel 8");
  EXPECT_EQ(c->mnuTransmit[9]->text(), "ARPEGGIO SETTINGS");
  EXPECT_EQ(c->mnuTransmit[28]->text(), "INSERT FX 5");
  for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_MOSS, WindowId::Lib_CMB, WindowId::Phan_PRG,
                      WindowId::Phan_MOSS, WindowId::Phan_CMB})
    app.Windows().Unregister(id, app.Windows().Loaded(id));
}

TEST_F(BankWindowsTest, AMossProgramInTheEditLayoutShowsTheMossArea) {
  app.Moss().BuildMossParTable();
  app.Config().MossBoardPresent = 1;
  auto* w = dynamic_cast<BANKS_Prg*>(Programs());
  ASSERT_NE(w, nullptr);
  app.RunFlags().OfflineMode = true;
  w->Change_Selection(kMossBank, 0);
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.ProgramEdit);
  Bytes record = MakeInitialMossProgram();
  record[204] = 3;
  record[349] = 7;  // OSC 1: Organ Model
  ASSERT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), record));
  EXPECT_TRUE(w->Pane()->MossArea()->isVisible());
  EXPECT_FALSE(w->Pane()->XPE()->isVisible());
  EXPECT_TRUE(w->MossArea()->isVisibleTo(w));
  EXPECT_EQ(w->MossArea()->MossC()->ParT(0)->text(), "7: Organ Model");
  EXPECT_EQ(w->MossArea()->VoiceH(0)->Text(), " 07: Organ Model");
  EXPECT_GE(w->Pane()->MossArea()->height(), w->MossArea()->MossC()->height());
}

// The property window of the current program names the slot it was chosen
// from: Ctrl+P in the bank layout, Edit > Program Property in the edit one.
TEST_F(BankWindowsTest, TheCurrentProgramsPropertyNamesItsSlot) {
  InstallProgramProperty(app, nullptr);
  HookProgramProperty(app);
  KeyEventRouter keys{app.Keys()};
  qApp->installEventFilter(&keys);
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  struct Case {
    int bank, row;
    bool editLayout;
    const char* number;
  };
  for (const Case c : {Case{2, 17, false, "C:017"}, Case{4, 100, true, "E:100"}, Case{0, 5, false, "A:005"}}) {
    SCOPED_TRACE(c.number);
    QTableWidget* grid = w->PrGrid(c.bank);
    grid->scrollToItem(grid->item(c.row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(c.row, 1)).center());
    ASSERT_EQ(app.State().Edit.CurrentProgramBank, c.bank);
    ASSERT_EQ(app.State().Edit.CurrentProgramNumber, c.row);
    if (c.editLayout) {
      QTest::mouseClick(w->SEdit(), Qt::LeftButton);
      ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.ProgramEdit);
      QApplication::setActiveWindow(w);  // shown again by the mode change, active once more
      w->mnuProperty->trigger();
      QTest::mouseClick(w->SEdit(), Qt::LeftButton);  // back to the banks
    } else {
      QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    }
    auto* prop = dynamic_cast<PROP_PRG*>(app.Windows().Loaded(WindowId::PROP_PRG));
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->isVisible());
    EXPECT_EQ(prop->PrgPNo->Text(), c.number);
    EXPECT_EQ(prop->PrgPname->Text(), app.State().Edit.CurrentProgram.substr(0, 16));
  }
  qApp->removeEventFilter(&keys);
}

TEST_F(BankWindowsTest, GmVariationsRenameAndTheProgramProperty) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  app.RunFlags().OfflineMode = true;
  // The GM panel's menu: variation 3 recaptions the panel and shows its bank.
  const int g3 = GmImageBank(app.Profile(), 3);
  ASSERT_EQ(app.Image().PutProgram(g3, 4, Bytes("Variation Three ") + Bytes(524, '\0')), "");
  QTest::mouseClick(w->GMPanel, Qt::LeftButton);
  QMenu* gm = MENUS::Of(app)->Menu(PopupMenu::mnuGM);
  ASSERT_GT(gm->actions().size(), 3);
  gm->actions()[3]->trigger();
  gm->hide();
  EXPECT_EQ(app.State().Edit.CurrentGmVariation, 3);
  EXPECT_EQ(w->BnPanel(6)->text(), " Bank GM g3");
  EXPECT_EQ(w->PrGrid(6)->item(4, 1)->text(), "Variation Three ");

  // Renaming the current program: name and edit buffer, nothing sent.
  w->Change_Selection(0, 5);
  QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
  ASSERT_TRUE(w->ReText->isVisible());
  w->ReText->setText("My Piano");
  const std::size_t before = link.Sent.size();
  QTest::keyClick(w->ReText, Qt::Key_Return);
  EXPECT_FALSE(w->ReText->isVisible());
  EXPECT_EQ(app.State().Edit.CurrentProgram.substr(0, 16), "My Piano        ");
  EXPECT_EQ(app.State().Program.ProgramEditBuffer->Name, "My Piano        ");
  EXPECT_EQ(w->CurSndT()->text(), "My Piano        ");
  EXPECT_TRUE(SentSince(before).empty());
  EXPECT_NE(app.Image().Program(0, 5).substr(0, 8), "My Piano");  // no slot changes

  // The slot popup's property item opens the program property window.
  InstallProgramProperty(app, nullptr);
  HookProgramProperty(app);
  w->PreparePopup(1, 9);
  w->mnuPROP->trigger();
  auto* prop = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::PROP_PRG));
  ASSERT_NE(prop, nullptr);
  EXPECT_TRUE(prop->isVisible());

  // The popup is the clicked slot's, whatever is current: a MOSS slot has no
  // property window (A005 current), a bank A slot has one (a MOSS program
  // current); the GM bank takes no file.
  prop->hide();
  w->PreparePopup(kMossBank, 2);
  w->mnuPROP->trigger();
  EXPECT_FALSE(prop->isVisible());
  w->Change_Selection(kMossBank, 2);
  w->PreparePopup(0, 9);
  w->mnuPROP->trigger();
  EXPECT_TRUE(prop->isVisible());
  w->PreparePopup(6, 4);
  EXPECT_FALSE(w->mnuLoadP->isEnabled());
  w->PreparePopup(0, 4);
  EXPECT_TRUE(w->mnuLoadP->isEnabled());
}


// Esc typed in the focused rename box of the active Program or Combination
// Banks window cancels the rename: the box closes, the window stays open, and
// the current name and edit buffer stay as they were, after a click on the
// grid and the commit of open edits (what the quit does) too. Esc with the
// edit layout's bank list dropped open closes the list only. Esc does not
// close a bank window (its keys play the PC keyboard): neither File menu
// names it beside Exit.
TEST_F(BankWindowsTest, EscInTheRenameBoxKeepsTheCurrentName) {
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  app.RunFlags().OfflineMode = true;
  for (bool programs : {true, false}) {
    SCOPED_TRACE(programs ? "programs" : "combinations");
    BankWindow* w = programs ? Programs() : Combis();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->PrGrid(0)->viewport(), Qt::LeftButton, {},
                      w->PrGrid(0)->visualRect(w->PrGrid(0)->model()->index(2, 1)).center());
    const std::string current = programs ? app.State().Edit.CurrentProgram : app.State().Edit.CurrentCombi;
    const QString shown = w->CurSndT()->text();
    QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
    ASSERT_TRUE(w->ReText->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w->ReText);
    w->ReText->selectAll();
    QTest::keyClicks(w->ReText, "Cancelled Kit");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w->ReText->isVisible());
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w->PrGrid(0)->viewport(), Qt::LeftButton, {},
                      w->PrGrid(0)->visualRect(w->PrGrid(0)->model()->index(2, 1)).center());
    app.Windows().CommitOpenEdits();
    EXPECT_EQ(w->CurSndT()->text(), shown);
    EXPECT_EQ(programs ? app.State().Edit.CurrentProgram : app.State().Edit.CurrentCombi, current);
    EXPECT_NE((programs ? app.State().Program.ProgramEditBuffer->Name : app.State().Combi.CombiEditBuffer->Name)
                  .substr(0, 13),
              "Cancelled Kit");

    // Esc in the window, no box or list open: the window stays.
    w->PrGrid(0)->setFocus();
    QTest::keyClick(w->PrGrid(0), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->mnuFile->actions().back()->text(), "&Exit");

    // The bank list of the edit layout, dropped open: Esc closes it only.
    QTest::mouseClick(w->SEdit(), Qt::LeftButton);
    ASSERT_TRUE(w->PBnCom->isVisible());
    QApplication::setActiveWindow(w);
    QTest::mouseClick(w->PBnCom, Qt::LeftButton);
    ASSERT_TRUE(w->BNList->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w->BNList);
    QTest::keyClick(w->BNList, Qt::Key_Escape);
    EXPECT_FALSE(w->BNList->isVisible());
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  }
  qApp->removeEventFilter(&router);
}

// The GM column shows the GM variation chosen in its panel's menu, and the
// slot popup a right click opens there acts on the record shown: its
// caption, Copy, Save and Program Property take the variation's program, not
// the GM bank's at the same number. Chosen back, the GM bank's own program.
TEST_F(BankWindowsTest, TheGmColumnsSlotPopupActsOnTheVariationShown) {
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  InstallProgramProperty(app, nullptr);
  HookProgramProperty(app);
  app.RunFlags().OfflineMode = true;
  const ModelProfile& p = app.Profile();
  const int gm = p.ProgramBankCount;
  // No GM data file here: the GM bank and variation 3 get programs of their own.
  const Bytes base = InstrumentStandIn::NamedRecord("GM Piano", 540, 1);
  const Bytes variation = InstrumentStandIn::NamedRecord("Variation Three", 540, 2);
  ASSERT_EQ(app.Image().PutProgram(gm, 4, base), "");
  ASSERT_EQ(app.Image().PutProgram(GmImageBank(p, 3), 4, variation), "");
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  BankGrid* grid = w->PrGrid(gm);
  // The GM panel's button, then an item of its menu.
  auto chooseGm = [&](int g) {
    QTest::mouseClick(w->GMPanel, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, MENUS::Of(app)->Menu(PopupMenu::mnuGM));
    QAction* item = menu->actions()[g];
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    ASSERT_EQ(app.State().Edit.CurrentGmVariation, g);
  };
  // A right click on slot g005 through the window, then a click on an item
  // of the popup; the popup's Copy caption as it was shown.
  w->MoreB->setValue(gm);  // the GM column scrolled into the window
  auto popup = [&](QAction* BankWindow::*item) {
    grid->scrollToItem(grid->item(4, 1));
    const QPoint at = grid->viewport()->mapTo(w, grid->visualItemRect(grid->item(4, 1)).center());
    QTest::mousePress(w->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(w->windowHandle(), Qt::RightButton, {}, at);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_EQ(menu, w->mnuPOP);
    if (menu != w->mnuPOP) return QString();
    const QString caption = w->mnuCopyP->text();
    EXPECT_EQ(w->mnuSaveP->text(), QString(caption).replace("&Copy: ", "&Save: "));
    QAction* action = w->*item;
    EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    EXPECT_FALSE(menu->isVisible());
    return caption;
  };

  int file = 0;
  for (const int g : {3, 0}) {
    SCOPED_TRACE("GM bank g" + std::to_string(g));
    const Bytes& shown = g == 3 ? variation : base;
    const QString name = ui::NameFromBytes(shown.substr(0, 16));
    chooseGm(g);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(grid->item(4, 1)->text(), name);

    // Copy: the caption names the program shown, the copy buffer holds it.
    EXPECT_EQ(popup(&BankWindow::mnuCopyP), "&Copy: " + name);
    const Bytes& copied = app.State().Copies.Programs().Slot(0);
    EXPECT_TRUE(copied == shown) << copied.substr(0, 16);

    // Save: the file chosen holds the program shown.
    const std::filesystem::path path = dir.path() / ("gm" + std::to_string(++file) + ".t_p");
    chooser.Answers = {path.string()};
    popup(&BankWindow::mnuSaveP);
    Bytes text, saved;
    ASSERT_TRUE(ReadWholeFile(path, text));
    ASSERT_TRUE(ParseSingleProgramFile(text, p, saved));
    EXPECT_TRUE(saved == shown) << saved.substr(0, 16);

    // Program Property: the window shows the program shown.
    popup(&BankWindow::mnuPROP);
    auto* prop = dynamic_cast<PROP_PRG*>(app.Windows().Loaded(WindowId::PROP_PRG));
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->isVisible());
    EXPECT_EQ(prop->PrgPname->Text(), shown.substr(0, 16));
    prop->hide();
  }
}


// ---------------------------------------------------------------------------
// The highlighted slot through the play and edit layouts.

// A click on a slot's name cell, as the user picks a slot.
void ClickSlot(BankWindow* w, int bank, int row) {
  BankGrid* grid = w->PrGrid(bank);
  grid->scrollToItem(grid->item(row, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
}

// Picks slot 3 of bank A with the mouse, switches to the edit layout and
// back with the mode button, pressing Down in each: the highlight stays on
// the bold current slot, and Down moves it one slot.
void HighlightStaysOnTheCurrentSlot(Application& app, BankWindow* w, bool programs) {
  ASSERT_NE(w, nullptr);
  KeyEventRouter keys{app.Keys()};
  qApp->installEventFilter(&keys);
  QApplication::setActiveWindow(w);
  const EditState& e = app.State().Edit;
  auto current = [&] { return programs ? std::pair{e.CurrentProgramBank, e.CurrentProgramNumber}
                                       : std::pair{e.CurrentCombiBank, e.CurrentCombiNumber}; };
  BankGrid* grid = w->PrGrid(0);
  auto bold = [&](int row) { return grid->item(row, 1)->font().bold(); };
  ClickSlot(w, 0, 2);
  ASSERT_EQ(current(), std::pair(0, 2));
  if (QApplication::focusWidget() != grid) {
    qApp->removeEventFilter(&keys);
    GTEST_SKIP() << "no focus on this platform";
  }
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_TRUE(bold(2));

  // The edit layout: the current slot is the highlighted one. The mode
  // change hides the window and shows it again; the window manager makes it
  // the active window once more, and the grid has the focus again.
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  ASSERT_EQ(w->SEdit()->text(), "BANKS");
  QApplication::setActiveWindow(w);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  ASSERT_TRUE(grid->isVisible());
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_TRUE(bold(2));
  EXPECT_FALSE(bold(3));
  // Down moves the highlight to the next slot (the edit layout selects
  // only on a double click).
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 3);
  EXPECT_EQ(current(), std::pair(0, 2));

  // Back in the play layout the highlight is the current slot again, and
  // Down selects the slot after it.
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  ASSERT_NE(w->SEdit()->text(), "BANKS");
  EXPECT_EQ(grid->currentRow(), 2);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(current(), std::pair(0, 3));
  EXPECT_EQ(grid->currentRow(), 3);
  EXPECT_TRUE(bold(3));
  EXPECT_FALSE(bold(2));

  // Into the edit layout once more, after the keyboard's selection.
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  EXPECT_EQ(grid->currentRow(), 3);
  EXPECT_TRUE(bold(3));
  qApp->removeEventFilter(&keys);
}

TEST_F(BankWindowsTest, TheHighlightIsTheCurrentProgramInBothLayouts) {
  HighlightStaysOnTheCurrentSlot(app, Programs(), true);
}

TEST_F(BankWindowsTest, TheHighlightIsTheCurrentCombinationInBothLayouts) {
  HighlightStaysOnTheCurrentSlot(app, Combis(), false);
}

TEST_F(LeBankWindowsTest, TheHighlightIsTheCurrentSlotInBothLayoutsOfTheLe) {
  HighlightStaysOnTheCurrentSlot(app, Programs(), true);
  HighlightStaysOnTheCurrentSlot(app, Combis(), false);
}

// ---------------------------------------------------------------------------
// The GM bank menu: one road, through the menu's own table.

TEST_F(BankWindowsTest, TheGmMenuActsOnceThroughItsTableAndNothingStaysArmed) {
  BankWindow* w = Programs();
  ASSERT_NE(w, nullptr);
  InstallProgramPicker(app, nullptr);
  auto* picker = dynamic_cast<Cmb_PrgSel*>(app.Windows().Get(WindowId::Cmb_PrgSel));
  ASSERT_NE(picker, nullptr);
  picker->ShowMe(0);
  const int gm = app.Profile().ProgramBankCount;
  QMenu* menu = MENUS::Of(app)->Menu(PopupMenu::mnuGM);
  ASSERT_EQ(menu->actions().size(), 11);
  // Entry i of the popped-up menu, chosen with the keys.
  auto choose = [&](int i) {
    ASSERT_TRUE(menu->isVisible());
    for (int k = 0; k <= i; ++k) QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
  };
  // Esc closes the menu; nothing of the window that popped it up stays
  // connected to it, to fire at a later choice.
  auto dismiss = [&](QObject* opener) {
    ASSERT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(QObject::disconnect(menu, nullptr, opener, nullptr));
  };
  auto clickListEntry = [](QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  };
  // How many cells of a grid an action writes: a fill writes each once.
  auto writes = [](QTableWidget* grid, const std::function<void()>& act) {
    QSignalSpy spy(grid->model(), &QAbstractItemModel::dataChanged);
    act();
    return spy.count();
  };
  const int gmFill = writes(w->PrGrid(gm), [&] { w->RefreshBankGrid(gm); });
  const int pickerFill = writes(picker->CatGrid, [&] { picker->FillGmSelector(0); });
  ASSERT_GT(gmFill, 0);
  ASSERT_GT(pickerFill, 0);
  const EditState& e = app.State().Edit;
  const QString gmCaption = w->BnPanel(gm)->text();

  // The GM panel's menu, dismissed, changes nothing; chosen after that, it
  // acts once.
  QTest::mouseClick(w->GMPanel, Qt::LeftButton);
  dismiss(w);
  EXPECT_EQ(e.CurrentGmVariation, 0);
  EXPECT_EQ(w->BnPanel(gm)->text(), gmCaption);
  QTest::mouseClick(w->GMPanel, Qt::LeftButton);
  EXPECT_EQ(writes(w->PrGrid(gm), [&] { choose(10); }), gmFill);
  EXPECT_EQ(e.CurrentGmVariation, 10);
  EXPECT_EQ(w->BnPanel(gm)->text(), " Bank GM d");
  EXPECT_EQ(w->PrGrid(gm)->item(0, 1)->text().toStdString(), w->Model().SlotName(gm, 0, 10).substr(0, 16));

  // The picker's GM entry: dismissed, then chosen; it fills the picker once
  // and leaves the bank window as it was.
  QTest::mouseClick(picker->PBnCom, Qt::LeftButton);
  clickListEntry(picker->BNList, gm);
  dismiss(picker);
  QTest::mouseClick(picker->PBnCom, Qt::LeftButton);
  clickListEntry(picker->BNList, gm);
  const int gmWrites = writes(w->PrGrid(gm), [&] {
    EXPECT_EQ(writes(picker->CatGrid, [&] { choose(3); }), pickerFill);
  });
  EXPECT_EQ(gmWrites, 0);
  EXPECT_FALSE(picker->BNList->isVisible());
  EXPECT_EQ(picker->CatGrid->item(0, 0)->text(), "g3 001");
  EXPECT_EQ(picker->CatGrid->item(0, 3)->text().toInt(), gm + 3);
  EXPECT_EQ(e.CurrentGmVariation, 10);
  EXPECT_EQ(w->BnPanel(gm)->text(), " Bank GM d");

  // The edit layout's bank list: its GM entry dismissed, then chosen once;
  // the GM bank is shown, the current slot stays.
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  ASSERT_EQ(e.CurrentMode, app.Profile().Modes.ProgramEdit);
  const int currentBank = e.CurrentProgramBank;
  ASSERT_NE(currentBank, gm);
  QTest::mouseClick(w->PBnCom, Qt::LeftButton);
  ASSERT_TRUE(w->BNList->isVisible());
  clickListEntry(w->BNList, gm);
  dismiss(w);
  EXPECT_NE(e.CurrentProgramBank, gm);
  QTest::mouseClick(w->PBnCom, Qt::LeftButton);
  clickListEntry(w->BNList, gm);
  const int pickerWrites = writes(picker->CatGrid, [&] {
    EXPECT_EQ(writes(w->PrGrid(gm), [&] { choose(2); }), gmFill);
  });
  EXPECT_EQ(pickerWrites, 0);
  EXPECT_EQ(e.CurrentGmVariation, 2);
  EXPECT_EQ(e.CurrentProgramBank, currentBank);
  EXPECT_TRUE(w->PrGrid(gm)->isVisible());
  EXPECT_FALSE(w->PrGrid(0)->isVisible());
  EXPECT_EQ(w->PBnCom->text(), " Bank GM g2");
  EXPECT_EQ(picker->CatGrid->item(0, 0)->text(), "g3 001");
  delete picker;
}

// In the edit layout the name panel's rename, ended by Return, Esc or Tab,
// sends nothing either: the focus the box leaves to the grid or the pages
// changes no mode of the instrument, and the slot being edited stays.
TEST_F(BankWindowsTest, ARenameEndedInTheEditLayoutSendsNothing) {
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  EditState& e = app.State().Edit;
  for (const bool programs : {true, false}) {
    for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab}) {
      SCOPED_TRACE(std::string(programs ? "programs, " : "combinations, ") +
                   (end == Qt::Key_Return ? "Return" : end == Qt::Key_Escape ? "Esc" : "Tab"));
      BankWindow* w = programs ? Programs() : Combis();
      ASSERT_NE(w, nullptr);
      w->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w));
      if (w->SEdit()->text() != "BANKS") QTest::mouseClick(w->SEdit(), Qt::LeftButton);
      // The mode change hid the window and showed it again: the window
      // manager makes it the active window once more.
      QApplication::setActiveWindow(w);
      ASSERT_EQ(e.CurrentMode, programs ? app.Profile().Modes.ProgramEdit : app.Profile().Modes.CombiEdit);
      auto slot = [&] {
        return programs ? std::pair{e.CurrentProgramBank, e.CurrentProgramNumber}
                        : std::pair{e.CurrentCombiBank, e.CurrentCombiNumber};
      };
      const std::pair<int, int> opened = slot();
      const std::size_t before = link.Sent.size();
      QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
      ASSERT_EQ(QApplication::focusWidget(), w->ReText);
      w->ReText->selectAll();
      QTest::keyClicks(w->ReText, "Edited Here");
      QTest::keyClick(w->ReText, end);
      EXPECT_FALSE(w->ReText->isVisible());
      EXPECT_EQ(SentSince(before), std::vector<std::string>{});
      EXPECT_EQ(slot(), opened);
      EXPECT_EQ(e.CurrentMode, programs ? app.Profile().Modes.ProgramEdit : app.Profile().Modes.CombiEdit);
    }
  }
  qApp->removeEventFilter(&router);
}

// ---------------------------------------------------------------------------
// Only the user's hand selects a slot.

enum class RenameEnd { Return, Esc, Tab, ClickElsewhere };

struct OpenedOn {
  const char* name;
  bool programs;
  int bank, number;
};

void PrintTo(const OpenedOn& o, std::ostream* out) { *out << o.name; }
void PrintTo(RenameEnd end, std::ostream* out) { *out << static_cast<int>(end); }

class OnlyAHandSelectsTest : public BankWindowsTest,
                             public ::testing::WithParamInterface<std::tuple<OpenedOn, RenameEnd>> {};

// The window opens, active, on a slot other than the first (as after a
// put-back) and the name panel's rename ends by Return, Esc, Tab or a click
// in another window and coming back: the box hides and, whatever the road,
// the keys go back to the slot's own grid (a Tab or the window activated
// again lands them on bank A's grid first, which hands them on). Nothing is
// sent, the slot stays the current one and the header names it. An arrow
// key then moves on from the slot itself; a click on another slot selects
// it, and a click back on the first slot, current in its own grid all the
// while, selects it again.
TEST_P(OnlyAHandSelectsTest, ARenameEndedKeepsTheSlotAndAClickSelects) {
  const auto& [opened, end] = GetParam();
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  app.Config().MossBoardPresent = true;
  EditState& e = app.State().Edit;
  const bool programs = opened.programs;
  (programs ? e.CurrentProgramBank : e.CurrentCombiBank) = opened.bank;
  (programs ? e.CurrentProgramNumber : e.CurrentCombiNumber) = opened.number;
  auto slot = [&] {
    return programs ? std::pair{e.CurrentProgramBank, e.CurrentProgramNumber}
                    : std::pair{e.CurrentCombiBank, e.CurrentCombiNumber};
  };
  BankWindow* w = programs ? Programs() : Combis();
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  const QString header = w->CurSndN->text(), name = w->CurSndT()->text();
  ASSERT_EQ(header, QString::fromStdString(ImageSlotName(app.Profile(), programs, opened.bank, opened.number)));
  ASSERT_EQ(w->PrGrid(0)->currentRow(), -1);
  EXPECT_TRUE(w->PrGrid(opened.bank)->item(opened.number, 1)->font().bold());
  EXPECT_EQ(w->PrGrid(opened.bank)->currentRow(), opened.number);
  const std::size_t before = link.Sent.size();

  QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
  ASSERT_TRUE(w->ReText->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), w->ReText);
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "Kept In Its Slot");
  QLineEdit elsewhere;
  switch (end) {
    case RenameEnd::Return: QTest::keyClick(w->ReText, Qt::Key_Return); break;
    case RenameEnd::Esc: QTest::keyClick(w->ReText, Qt::Key_Escape); break;
    case RenameEnd::Tab: QTest::keyClick(w->ReText, Qt::Key_Tab); break;
    case RenameEnd::ClickElsewhere:
      elsewhere.show();
      elsewhere.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
      QTest::mouseClick(&elsewhere, Qt::LeftButton);
      w->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w));
      break;
  }
  EXPECT_FALSE(w->ReText->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), w->PrGrid(opened.bank));
  EXPECT_EQ(w->PrGrid(opened.bank)->currentRow(), opened.number);
  EXPECT_EQ(SentSince(before), std::vector<std::string>{});
  EXPECT_EQ(slot(), std::pair(opened.bank, opened.number));
  EXPECT_EQ(w->CurSndN->text(), header);
  EXPECT_EQ(w->CurSndT()->text(), end == RenameEnd::Esc ? name : QString("Kept In Its Slot"));
  EXPECT_TRUE(w->PrGrid(opened.bank)->item(opened.number, 1)->font().bold());
  EXPECT_FALSE(w->PrGrid(0)->item(0, 1)->font().bold());
  // The tool bar's Write proposes the slot.
  ASSERT_TRUE(commands.ToolbarButton("Write"));
  auto* write = dynamic_cast<WRITE_Edit*>(app.Windows().Loaded(WindowId::WRITE_Edit));
  ASSERT_TRUE(write && write->isVisible());
  EXPECT_EQ(std::pair(write->Model().ChosenBank, write->Model().ChosenNumber), std::pair(opened.bank, opened.number));
  write->Command1->click();
  EXPECT_EQ(SentSince(before), std::vector<std::string>{});

  // Down where the keys are, once the window is active again after Write's
  // dialog: the slot below is the hand's.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  ASSERT_EQ(QApplication::focusWidget(), w->PrGrid(opened.bank));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(slot(), std::pair(opened.bank, opened.number + 1));
  EXPECT_EQ(w->CurSndN->text(),
            QString::fromStdString(ImageSlotName(app.Profile(), programs, opened.bank, opened.number + 1)));
  EXPECT_NE(SentSince(before), std::vector<std::string>{});
  ClickSlot(w, 0, 5);
  EXPECT_EQ(slot(), std::pair(0, 5));
  EXPECT_NE(SentSince(before), std::vector<std::string>{});
  // One slot shows chosen: the grid of the slot left shows none.
  EXPECT_TRUE(w->PrGrid(opened.bank)->selectedItems().isEmpty());
  EXPECT_FALSE(w->PrGrid(0)->selectedItems().isEmpty());
  const std::size_t clicked = link.Sent.size();
  ClickSlot(w, opened.bank, opened.number);
  EXPECT_EQ(slot(), std::pair(opened.bank, opened.number));
  EXPECT_EQ(w->CurSndN->text(), header);
  EXPECT_NE(SentSince(clicked), std::vector<std::string>{});
  qApp->removeEventFilter(&router);
}

std::string HandCaseName(const ::testing::TestParamInfo<std::tuple<OpenedOn, RenameEnd>>& info) {
  static const char* const ends[] = {"Return", "Esc", "Tab", "ClickElsewhere"};
  return std::string(std::get<0>(info.param).name) + ends[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    RenameEnds, OnlyAHandSelectsTest,
    ::testing::Combine(::testing::Values(OpenedOn{"ProgramD015", true, 3, 15}, OpenedOn{"MossF015", true, kMossBank, 15},
                                         OpenedOn{"CombinationC015", false, 2, 15}),
                       ::testing::Values(RenameEnd::Return, RenameEnd::Esc, RenameEnd::Tab, RenameEnd::ClickElsewhere)),
    HandCaseName);

// ---------------------------------------------------------------------------
// The keys are where the eye is.

class KeysOnTheShownSlotTest : public BankWindowsTest, public ::testing::WithParamInterface<OpenedOn> {
 protected:
  std::pair<int, int> Slot() const {
    const EditState& e = app.State().Edit;
    return GetParam().programs ? std::pair{e.CurrentProgramBank, e.CurrentProgramNumber}
                               : std::pair{e.CurrentCombiBank, e.CurrentCombiNumber};
  }
  // The keys are on the current slot's grid, that slot current in it: Down,
  // typed where the keys are, selects the slot below as a hand's choice
  // (sent to the instrument, named by the header).
  void DownSelectsTheNextSlot(BankWindow* w) {
    const auto [bank, number] = Slot();
    ASSERT_EQ(QApplication::focusWidget(), w->PrGrid(bank));
    EXPECT_EQ(w->PrGrid(bank)->currentRow(), number);
    const std::size_t before = link.Sent.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Slot(), std::pair(bank, number + 1));
    EXPECT_EQ(w->CurSndN->text(),
              QString::fromStdString(ImageSlotName(app.Profile(), GetParam().programs, bank, number + 1)));
    EXPECT_NE(SentSince(before), std::vector<std::string>{});
    EXPECT_EQ(w->PrGrid(0)->currentRow(), -1);
  }
};

// The window opens by its mode (F3, F4 and the mode menu take this road),
// active, on a slot other than the first (as after a put-back): the keys are
// on that slot's grid, not on bank A's, and Down selects the slot below. So
// again after another bank's slot popup closed, after the edit layout and
// back, and after the window was closed and shown again.
TEST_P(KeysOnTheShownSlotTest, TheWindowTakesTheKeysOnItsSlotByEveryRoad) {
  const OpenedOn& opened = GetParam();
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  app.Config().MossBoardPresent = true;
  EditState& e = app.State().Edit;
  (opened.programs ? e.CurrentProgramBank : e.CurrentCombiBank) = opened.bank;
  (opened.programs ? e.CurrentProgramNumber : e.CurrentCombiNumber) = opened.number;
  auto show = [&] {
    BankWindow* w = opened.programs ? Programs() : Combis();
    if (w) {
      w->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    return w;
  };
  BankWindow* w = show();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CurSndN->text(),
            QString::fromStdString(ImageSlotName(app.Profile(), opened.programs, opened.bank, opened.number)));
  DownSelectsTheNextSlot(w);

  SCOPED_TRACE("another bank's slot popup closed");
  BankGrid* other = w->PrGrid(0);
  other->scrollToItem(other->item(40, 1));
  QTest::mousePress(other->viewport(), Qt::RightButton, {}, other->visualItemRect(other->item(40, 1)).center());
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(menu, w->mnuPOP);
  QTest::keyClick(menu, Qt::Key_Escape);
  ASSERT_FALSE(menu->isVisible());
  QTest::mouseRelease(other->viewport(), Qt::RightButton, {}, other->visualItemRect(other->item(40, 1)).center());
  EXPECT_EQ(Slot(), std::pair(opened.bank, opened.number + 1));
  DownSelectsTheNextSlot(w);

  SCOPED_TRACE("the edit layout and back");
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  ASSERT_EQ(w->SEdit()->text(), "BANKS");
  QApplication::setActiveWindow(w);
  QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  ASSERT_NE(w->SEdit()->text(), "BANKS");
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  DownSelectsTheNextSlot(w);

  SCOPED_TRACE("closed and shown again");
  w->close();
  ASSERT_FALSE(w->isVisible());
  ASSERT_EQ(show(), w);
  DownSelectsTheNextSlot(w);
  qApp->removeEventFilter(&router);
}

INSTANTIATE_TEST_SUITE_P(
    OpenedOn, KeysOnTheShownSlotTest,
    ::testing::Values(OpenedOn{"ProgramD015", true, 3, 15}, OpenedOn{"MossF015", true, kMossBank, 15},
                      OpenedOn{"CombinationC015", false, 2, 15}),
    [](const ::testing::TestParamInfo<OpenedOn>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pel
