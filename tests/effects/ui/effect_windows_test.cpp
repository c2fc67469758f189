// The effect windows in program edit mode, on line to the instrument stand-in
// holding a real program: the effect editor opened from the program page, its
// slot controls, single effect files, copy, and the effect library.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "app/grid_utilities.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/ui/key_event_router.h"
#include "app/ui/shown_rows.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "banks/copy_buffers.h"
#include "banks/ui/banks_prg.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "effects/effect_windows.h"
#include "effects/ui/phan_fx.h"
#include "effects/ui/tri_mfx.h"
#include "midi/receive_dispatcher.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/other_form_files.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/desktop_drop.h"
#include "support/ui/grid_cells.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::ToHex;

class EffectWindowTest : public ::testing::Test {
 protected:
  explicit EffectWindowTest(int model = kModelTriton) : app(dir.path()), standIn(model), link(standIn) {
    app.ChooseModel(model, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    app.FileDialogs().SetChooser(&chooser);
    InstallProgramBankWindow(app, nullptr);
    InstallEffectWindows(app, nullptr);
    qApp->installEventFilter(&keys);
  }
  ~EffectWindowTest() override {
    qApp->removeEventFilter(&keys);
    // Windows unloaded during the test go while the application is there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int s = 0; s < kEffectSlots; ++s)
      if (ManagedWindow* w = app.Windows().Loaded(EffectWindowId(s))) delete dynamic_cast<TRI_MFX*>(w);
    if (ManagedWindow* w = app.Windows().Loaded(WindowId::PhanFX)) {
      app.EffectLib().Loaded = false;
      delete dynamic_cast<PhanFX*>(w);
    }
    if (ManagedWindow* w = app.Windows().Loaded(WindowId::BANKS_Prg)) delete dynamic_cast<BANKS_Prg*>(w);
  }

  // The real program in bank A slot 0 of the stand-in and of the image, as
  // the current program; then program edit mode.
  bool LoadRealProgram() {
    const std::filesystem::path file = test::InstrumentFile("bank1-patch1-korgtriton-noisystabber.syx");
    Bytes dump;
    if (file.empty() || !ReadWholeFile(file, dump)) return false;
    standIn.Feed(dump);
    standIn.CurrentProgram = standIn.Image.Program(0, 0);
    if (!app.Image().PutProgram(0, 0, standIn.Image.Program(0, 0)).empty()) return false;
    return EnterProgramEdit();
  }
  bool EnterProgramEdit() {
    app.Modes().SelectMode(0);
    window = dynamic_cast<BANKS_Prg*>(app.Windows().Loaded(WindowId::BANKS_Prg));
    if (!window) return false;
    QTest::mouseClick(window->SEdit(), Qt::LeftButton);
    page = window->Pane()->Page();
    return app.State().Edit.CurrentMode == app.Profile().Modes.ProgramEdit;
  }
  TRI_MFX* Effect(int slot) { return dynamic_cast<TRI_MFX*>(app.Windows().Loaded(EffectWindowId(slot))); }
  std::string LastChange(std::size_t before) const {
    for (std::size_t i = link.Sent.size(); i > before; --i)
      if (rec::Get(link.Sent[i - 1], 5) == 0x41) return ToHex(link.Sent[i - 1]);
    return {};
  }
  int ProgramDumps(std::size_t before) const {
    int n = 0;
    for (std::size_t i = before; i < link.Sent.size(); ++i) n += rec::Get(link.Sent[i], 5) == 0x40;
    return n;
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }
  // A single effect file's record: bytes 1-20 counting from 1, its type at
  // byte 17, then a blank caption.
  static std::string SingleEffect(int type) {
    std::string record(100, ' ');
    for (int i = 0; i < 20; ++i) record[static_cast<std::size_t>(i)] = static_cast<char>(i + 1);
    record[16] = static_cast<char>(type);
    return record;
  }
  // Ctrl + key in an effect window, active, its type list in the focus.
  static void CtrlKey(TRI_MFX* w, Qt::Key key) {
    QApplication::setActiveWindow(w);
    w->FXList()->setFocus();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w->FXList();
    ASSERT_EQ(target->window(), w);
    QTest::keyClick(target, key, Qt::ControlModifier);
  }
  std::filesystem::path WriteFile(const std::string& name, const std::string& data) {
    const std::filesystem::path p = dir.path() / name;
    std::ofstream(p, std::ios::binary) << data;
    return p;
  }

  test::TempDir dir;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  ScriptedFileChooser chooser;
  KeyEventRouter keys{app.Keys()};
  BANKS_Prg* window = nullptr;
  TritonLE_Prg* page = nullptr;
};

#define REQUIRE_REAL_PROGRAM()                                                         \
  if (!LoadRealProgram()) GTEST_SKIP() << "the instrument's program file is not here"; \
  static_assert(true)

TEST_F(EffectWindowTest, PageOpensTheInsertEffectAndItsRowsSendAndFollow) {
  REQUIRE_REAL_PROGRAM();
  const std::size_t beforeOpening = link.Sent.size();
  Click(page->ParV(34));
  EXPECT_EQ(link.Sent.size(), beforeOpening);
  TRI_MFX* w = Effect(2);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "MFX-Insert 3");
  EXPECT_TRUE(w->MFXType()->text().contains("Reverb SmoothHall"));
  EXPECT_TRUE(app.Windows().IsOpen(EffectWindowId(2)));
  EXPECT_EQ(app.Program().Views().Effect[2], static_cast<ProgramView*>(w));
  EXPECT_TRUE(w->MFXS(1)->isVisible());
  EXPECT_FALSE(w->MidiCnt()->isVisible());  // program edit mode

  // Opening sent nothing; moving row 1 sends group 33 parameter 1.
  std::size_t n = link.Sent.size();
  const int v = w->MFXS(1)->Value() == w->MFXS(1)->Min() ? w->MFXS(1)->Min() + 1 : w->MFXS(1)->Min();
  w->MFXS(1)->SetValue(v);
  const std::string sent = LastChange(n);
  EXPECT_EQ(sent.substr(0, 23), "F0 42 30 50 41 03 00 21") << sent;
  EXPECT_EQ(sent.substr(24, 5), "00 01") << sent;

  // A change from the instrument moves the row.
  const Bytes change = test::Hex("F0 42 30 50 41 03 00 21 00 01 00 05 F7");
  app.Receive().ReceiveSysEx(change);
  app.Receive().Road().ParTmr().OnTick();
  EXPECT_EQ(w->MFXS(1)->Value(), 5);
  EXPECT_FALSE(w->MFXV(1)->Text().empty());

  // Type 0: the change is sent, and when it is back the rows and panels hide.
  n = link.Sent.size();
  QListWidgetItem* first = w->FXList()->item(0);
  QTest::mouseClick(w->FXList()->viewport(), Qt::LeftButton, {}, w->FXList()->visualItemRect(first).center());
  EXPECT_NE(LastChange(n), "");
  EXPECT_FALSE(w->MFXS(0)->isVisible());
  EXPECT_FALSE(w->InsPanel()->isVisible());

  // Esc unloads the window and clears its open flag.
  w->activateWindow();
  w->setFocus();
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(app.Windows().IsOpen(EffectWindowId(2)));
  EXPECT_EQ(app.Program().Views().Effect[2], nullptr);
}

TEST_F(EffectWindowTest, ShowMeFillsTheSlotControls) {
  REQUIRE_REAL_PROGRAM();
  // The program as a received dump brings it, with these slot settings.
  Bytes program = app.Program().BuildCurrentProgram();
  const ProgramLayout& L = app.Profile().Program;
  rec::Set(program, L.IfxStarts[0] + 17, 0xD1);
  rec::Set(program, L.IfxStarts[0] + 20, 32);
  rec::Set(program, L.IfxStarts[0] + 21, 5);
  rec::Set(program, L.MfxRouting.start + 2, 0x09);
  ASSERT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), program));
  Click(page->ParV(32));
  TRI_MFX* ifx = Effect(0);
  ASSERT_NE(ifx, nullptr);
  EXPECT_EQ(static_cast<ValueLabel*>(ifx->MidiCnt())->Text(), "All Routed");
  EXPECT_EQ(ifx->InsChain()->State(), 1);
  EXPECT_EQ(app.State().Program.InsertChainFlags[0], 1);
  EXPECT_EQ(static_cast<ValueLabel*>(ifx->InsPanV())->Text(), "L32");
  EXPECT_EQ(static_cast<ValueLabel*>(ifx->InsBusV())->Text(), "1/2");
  // A click on the pan box steps the pan and sends it.
  const std::size_t beforePan = link.Sent.size();
  Click(ifx->InsPanV());
  EXPECT_NE(LastChange(beforePan), "");
  EXPECT_NE(static_cast<ValueLabel*>(ifx->InsPanV())->Text(), "L32");

  Click(page->ParV(56));
  TRI_MFX* mfx = Effect(5);
  ASSERT_NE(mfx, nullptr);
  EXPECT_EQ(mfx->windowTitle(), "MFX-1");
  EXPECT_EQ(mfx->ChainDir()->text(), "MFX 1 -> MFX 2");
  EXPECT_EQ(static_cast<ValueLabel*>(mfx->CHainOutV())->Text(), "L ONLY");
  EXPECT_EQ(mfx->ChainOnTag(), "1");

  // CHainON reading 1 sends 0.
  const std::size_t n = link.Sent.size();
  Click(mfx->CHainON());
  EXPECT_EQ(mfx->ChainOnTag(), "0");
  const std::string sent = LastChange(n);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent, "F0 42 30 50 41 03 00 24 00 06 00 00 F7");
}

TEST_F(EffectWindowTest, ValuePickerListsEveryValueAndSendsTheChoice) {
  REQUIRE_REAL_PROGRAM();
  Click(page->ParV(34));
  TRI_MFX* w = Effect(2);
  ASSERT_NE(w, nullptr);
  w->MFXS(0)->SetRange(-100, 100);
  w->MFXS(0)->SetValueQuietly(0);
  std::size_t n = link.Sent.size();
  QTest::mouseRelease(w->MFXV(0), Qt::LeftButton, {}, QPoint(2, 2));
  ASSERT_EQ(w->Scroller()->count(), 201);
  EXPECT_EQ(w->Scroller()->currentRow(), 100);
  EXPECT_EQ(LastChange(n), "");  // opening the picker sends nothing
  QListWidgetItem* first = w->Scroller()->item(0);
  w->Scroller()->setCurrentItem(first);
  emit w->Scroller()->itemClicked(first);
  const std::string sent = LastChange(n);
  EXPECT_EQ(sent.substr(sent.size() - 8), "7F 1C F7") << sent;  // hi 127, lo 28
}

TEST_F(EffectWindowTest, SingleEffectFilesLoadOnlyAtOneHundredBytesAndSaveOneHundred) {
  REQUIRE_REAL_PROGRAM();
  Click(page->ParV(34));
  TRI_MFX* w = Effect(2);
  ASSERT_NE(w, nullptr);
  const std::string good = SingleEffect(42);
  const auto short99 = WriteFile("a.mfx", std::string(99, 'x'));
  const auto long101 = WriteFile("b.mfx", std::string(101, 'x'));
  const auto right = WriteFile("c.mfx", good);
  chooser.Answers = {short99.string(), long101.string(), right.string()};
  const std::size_t n = link.Sent.size();
  w->fn('O');
  EXPECT_EQ(chooser.Shown.size(), 3u);
  EXPECT_EQ(app.State().Program.ProgramEditBuffer->Effect[2].substr(0, 20), good.substr(0, 20));
  EXPECT_EQ(app.State().Program.ProgramEditBuffer->Effect[2].size(), 24u);
  EXPECT_EQ(ProgramDumps(n), 1);
  EXPECT_EQ(standIn.CurrentProgram.substr(64, 20), good.substr(0, 20));

  // Save: exactly one record.
  const auto saved = dir.path() / "saved.mfx";
  chooser.Answers = {saved.string()};
  w->fn('S');
  EXPECT_EQ(std::filesystem::file_size(saved), 100u);

  // Ctrl+C in the IFX3 window copies IFX3, whichever window opened last.
  Click(page->ParV(32));
  CtrlKey(w, Qt::Key_C);
  ASSERT_TRUE(app.State().Copies.MfxFilled());
  EXPECT_EQ(app.State().Copies.Mfx().substr(0, 20), app.State().Program.ProgramEditBuffer->Effect[2].substr(0, 20));
  EXPECT_EQ(app.State().Copies.Mfx().size(), 100u);
}

// A single effect file of the right length holding an effect type past 102,
// chosen with the insert effect window's Ctrl+O: refused as it is read, said
// once naming the file and the field, and the chooser comes back; the
// program being edited and the instrument get nothing.
TEST_F(EffectWindowTest, ASingleEffectOfAnotherFormIsRefusedAsItIsRead) {
  REQUIRE_REAL_PROGRAM();
  Click(page->ParV(32));
  TRI_MFX* w = Effect(0);
  ASSERT_NE(w, nullptr);
  const auto file = WriteFile("odd.mfx", SingleEffect(117));
  auto& prompts = dynamic_cast<RecordingPrompts&>(app.Ui());
  prompts.Messages.clear();
  const ProgramSections held = app.Program().Buffer();
  const Bytes current = standIn.CurrentProgram;
  const std::size_t n = link.Sent.size();
  chooser.Answers = {file.string(), std::nullopt};
  CtrlKey(w, Qt::Key_O);
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{file.string() +
                                                        "\nThis file cannot be loaded: the type of the effect is 117 "
                                                        "(effect types run to 102)."}));
  EXPECT_EQ(app.Program().Buffer().Effect, held.Effect);
  EXPECT_EQ(app.Program().Buffer().MfxRouting, held.MfxRouting);
  EXPECT_EQ(link.Sent.size(), n);
  EXPECT_EQ(standIn.CurrentProgram, current);
}

class EffectLibraryTest : public EffectWindowTest {
 protected:
  PhanFX* Library() {
    app.Windows().Show(WindowId::PhanFX);
    return dynamic_cast<PhanFX*>(app.Windows().Loaded(WindowId::PhanFX));
  }
  static std::string Record(const std::string& label, int fill) {
    return FitText(label, 80) + std::string(68, static_cast<char>(fill));
  }
  // A drag from the source grid (its current cell's text) or from its
  // label (the caption) dropped on the library grid.
  static void Drop(PhanFX* lib, const char* format, const QString& text) {
    QWidget* vp = lib->GridX()->viewport();
    QMimeData mime;
    mime.setData(format, text.toUtf8());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDropEvent e(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  }
};

// The library grid takes the focus (a Tab) without a current row: Shift+Del
// then deletes nothing, and an arrow chooses no row either (none is shown
// chosen); a click on a row, then Shift+Del, deletes that row. The window
// brought back to the front has its keys on the row chosen.
TEST_F(EffectLibraryTest, TheGridTakingTheFocusChoosesNoRowToDelete) {
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  ASSERT_TRUE(app.EffectLib().FileCommands().LoadFile(WriteFile("two.lfx", Record("one", 1) + Record("two", 2)).string()));
  lib->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lib));
  QTableWidget* grid = lib->GridX();
  ASSERT_EQ(grid->rowCount(), 2);
  ASSERT_EQ(grid->currentRow(), -1);
  grid->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(grid->currentRow(), -1);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(app.EffectLib().List().size(), 2u);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), -1);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(app.EffectLib().List().size(), 2u);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
  QLineEdit elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  lib->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lib));
  ASSERT_EQ(QApplication::focusWidget(), grid);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(grid->currentRow(), 1);
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ShiftModifier);
  ASSERT_EQ(app.EffectLib().List().size(), 1u);
  EXPECT_EQ(app.EffectLib().List()[0].substr(0, 3), "one");
}

TEST_F(EffectLibraryTest, LibraryFilesRowsPasteSortAndAFailedSave) {
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  EXPECT_TRUE(app.EffectLib().FileCommands().LoadFile(WriteFile("two.lfx", Record("one", 1) + Record("two", 2)).string()));
  ASSERT_EQ(lib->GridX()->rowCount(), 2);
  EXPECT_EQ(lib->GridX()->item(0, 0)->text(), "0");
  EXPECT_EQ(lib->GridX()->item(1, 0)->text(), "1");
  EXPECT_FALSE(app.EffectLib().FileCommands().LoadFile(WriteFile("bad.lfx", std::string(300, 'x')).string()));
  EXPECT_EQ(lib->GridX()->rowCount(), 2);

  // Paste Add with the header current inserts at row 1.
  lib->GridX()->setCurrentCell(1, 1);
  lib->Copy();
  lib->GridX()->setCurrentCell(-1, -1);
  lib->PasteAdd();
  ASSERT_EQ(lib->GridX()->rowCount(), 3);
  EXPECT_EQ(app.EffectLib().List()[0].substr(0, 3), "two");
  EXPECT_EQ(lib->GridX()->item(2, 0)->text(), "2");
  EXPECT_TRUE(lib->LibraryChanged());

  // Sort: text order ignoring case; equal keys by their numbers as text.
  std::string data;
  for (const char* l : {"Zeta", "Alpha", "alpha"}) data += Record(l, 3);
  dynamic_cast<RecordingPrompts&>(app.Ui()).SaveAnswers = {SaveAnswer::Discard};  // the pasted row is not kept
  ASSERT_TRUE(app.EffectLib().FileCommands().LoadFile(WriteFile("s.lfx", data).string()));
  lib->Sort();
  const auto& list = app.EffectLib().List();
  EXPECT_EQ(list[0].substr(0, 5), "Alpha");
  EXPECT_EQ(list[1].substr(0, 5), "alpha");
  EXPECT_EQ(list[2].substr(0, 4), "Zeta");
  std::vector<Bytes> same(12, Record("same", 0));
  const std::vector<int> order = EffectLibrarySortOrder(same);
  EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 4)), (std::vector<int>{0, 1, 10, 11}));
  EXPECT_TRUE(lib->LibraryChanged());

  // A save into a folder that cannot be written reports and stays changed.
  // (a folder path that runs through a plain file: no user can write there)
  const auto ro = WriteFile("plain", "x");
  chooser.Answers = {(ro / "lib.lfx").string()};
  auto& prompts = dynamic_cast<RecordingPrompts&>(app.Ui());
  const std::size_t messages = prompts.Messages.size();
  EXPECT_FALSE(lib->SaveAs());
  EXPECT_TRUE(lib->LibraryChanged());
  EXPECT_GT(prompts.Messages.size(), messages);
}

TEST_F(EffectLibraryTest, BankListingAndSendingABlock) {
  REQUIRE_REAL_PROGRAM();
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  Click(lib->SourceButtons()[0]);
  ASSERT_EQ(lib->GridY()->rowCount(), 128);
  EXPECT_EQ(ui::BytesFromText(lib->GridY()->item(0, 0)->text()),
            "FXP: 00  Noisy Stabber    FXi:008 St. Graphic 7EQ FX1:020 Stereo Flanger FX2:049");
  EXPECT_EQ(lib->GridY()->item(0, 0)->text().size(), 80);
  EXPECT_EQ(lib->SourceLabel()->text(), "Effect Prog Bank A:");

  // "MFX 1 -> MFX 2": the stand-in's program gets the MFX1 block in MFX2.
  lib->SetSendTarget(6);
  EXPECT_EQ(lib->DestButton()->text(), " MFX 1 -> MFX 2");
  const Bytes mfx1 = app.State().Program.ProgramEditBuffer->Effect[5];
  const std::size_t n = link.Sent.size();
  lib->GridClicked(1, 0, 1);
  EXPECT_EQ(ProgramDumps(n), 1);
  EXPECT_EQ(standIn.CurrentProgram.substr(156, 20), mfx1.substr(0, 20));
  EXPECT_EQ(lib->FXLab(1)->text(), " 020 Stereo Flanger");
}

TEST_F(EffectLibraryTest, EffectFilesFillTheSourceGridByTheirSize) {
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  auto& prompts = dynamic_cast<RecordingPrompts&>(app.Ui());
  lib->Load_FX_Files(WriteFile("all.fx", std::string(61708, '\0')).string());
  ASSERT_EQ(lib->GridY()->rowCount(), 400);
  EXPECT_TRUE(lib->GridY()->item(0, 0)->text().startsWith("FXP: 00  "));
  EXPECT_TRUE(lib->GridY()->item(100, 0)->text().startsWith("FXP: 100 "));
  EXPECT_TRUE(lib->GridY()->item(300, 0)->text().startsWith("FXC: 100  "));
  lib->Load_FX_Files(WriteFile("two.fx", std::string(218, 'a')).string());
  ASSERT_EQ(lib->GridY()->rowCount(), 2);
  EXPECT_EQ(lib->SourceList()[1], std::string(109, 'a'));
  lib->Load_FX_Files(WriteFile("odd.fx", std::string(108, 'a')).string());
  EXPECT_EQ(lib->GridY()->rowCount(), 2);
  EXPECT_EQ(prompts.Messages.back(), "No Effects Loaded!");
  lib->Load_FX_Files(WriteFile("empty.fx", "").string());
  EXPECT_EQ(lib->GridY()->rowCount(), 0);

  // A 29-byte item cannot give a whole system.
  app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
  const std::size_t messages = prompts.Messages.size();
  lib->Load_FX_Files(WriteFile("all2.fx", std::string(61708, '\0')).string());
  lib->GridClicked(1, 0, 1);
  EXPECT_EQ(prompts.Messages.size(), messages + 1);
}

class LeEffectTest : public EffectWindowTest {
 protected:
  LeEffectTest() : EffectWindowTest(kModelTritonLE) {}
};

TEST_F(LeEffectTest, WholeSystemSendFillsBytes17To84) {
  ASSERT_TRUE(EnterProgramEdit());
  ASSERT_EQ(app.State().Program.ProgramEditBuffer->Effect[0].size(), 24u);
  std::string system(68, '\0');
  for (int i = 0; i < 68; ++i) system[static_cast<std::size_t>(i)] = static_cast<char>(i + 1);
  system[16] = 1;
  const std::size_t n = link.Sent.size();
  EXPECT_EQ(SendEffectSystem(app, system, 0, "The system"), EffectSendResult::Sent);
  EXPECT_EQ(ProgramDumps(n), 1);
  ASSERT_EQ(standIn.CurrentProgram.size(), 444u);
  EXPECT_EQ(standIn.CurrentProgram.substr(16, 68), system);
}

TEST_F(EffectLibraryTest, OpensUnderItsOwnCaptionHidesWithItsModeAndGoesAtCloseAll) {
  ASSERT_TRUE(EnterProgramEdit());
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->windowTitle(), "Triton MFX Library");
  EXPECT_TRUE(app.EffectLib().Loaded);
  EXPECT_TRUE(app.Windows().IsOpen(WindowId::PhanFX));

  // Leaving program edit for the sequencer hides it; the library stays.
  app.EffectLib().Clear();
  app.EffectLib().TakeRecords({Record("kept", 1)}, LibraryTake::Load);
  app.Modes().SelectMode(2);
  EXPECT_FALSE(lib->isVisible());
  EXPECT_FALSE(app.EffectLib().Visible);
  EXPECT_EQ(app.Windows().Loaded(WindowId::PhanFX), lib);

  // The main window's close-all clears the loaded flag, writes the state file
  // and unloads the window.
  app.EffectLib().IniLines = {"first", "second"};
  app.Windows().CloseAllWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(app.EffectLib().Loaded);
  EXPECT_EQ(app.Windows().Loaded(WindowId::PhanFX), nullptr);
  std::vector<std::string> lines;
  LoadListFile(app.WorkingFolder() / kEffectLibraryIniFile, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));

  // Loaded again, it shows the library it had.
  lib = Library();
  ASSERT_NE(lib, nullptr);
  EXPECT_TRUE(app.EffectLib().Loaded);
  ASSERT_EQ(lib->GridX()->rowCount(), 1);
  EXPECT_EQ(lib->GridX()->item(0, 1)->text().trimmed(), "kept");
}

// A library of thousands of effect systems: its grid has cells for the
// rows it shows only. A rename writes that row, the other rows keeping
// their cells; Paste Add and Delete move the rows after the current one,
// whose labels follow while their numbers stay; rows far below get no
// cells from any of it, and the last rows, the scroll bar dragged to the
// end, show theirs.
TEST_F(EffectLibraryTest, ALargeLibraryHasCellsForTheRowsShownAndAnEditWritesItsRows) {
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  constexpr int kCount = 3000;
  std::string data;
  for (int n = 0; n < kCount; ++n) data += Record("fx" + std::to_string(n), 0);
  ASSERT_TRUE(app.EffectLib().FileCommands().LoadFile(WriteFile("many.lfx", data).string()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lib));
  QTableWidget* g = lib->GridX();
  ASSERT_EQ(g->rowCount(), kCount);
  auto label = [g](int r) { return test::CellText(g, r, 1).trimmed(); };
  EXPECT_EQ(label(0), "fx0");
  EXPECT_EQ(label(9), "fx9");
  EXPECT_LE(test::RowsWithCells(g), ShownRows::kBlockRows);
  EXPECT_EQ(g->item(kCount - 1, 1), nullptr);
  QTableWidgetItem* first = g->item(0, 1);
  QTableWidgetItem* third = g->item(2, 1);

  lib->Rename(3, "renamed");  // what the rename box commits
  EXPECT_EQ(label(2), "renamed");
  EXPECT_EQ(g->item(2, 1), third);
  EXPECT_EQ(g->item(0, 1), first);

  // Row 1 pasted before row 2.
  g->setCurrentCell(0, 1);
  lib->Copy();
  g->setCurrentCell(1, 1);
  lib->PasteAdd();
  ASSERT_EQ(g->rowCount(), kCount + 1);
  EXPECT_EQ(label(1), "fx0");
  EXPECT_EQ(label(2), "fx1");
  EXPECT_EQ(label(3), "renamed");
  EXPECT_EQ(g->item(3, 0)->text(), "3");
  EXPECT_EQ(g->item(0, 1), first);

  // The current row (the one after the row pasted) deleted.
  ASSERT_EQ(g->currentRow(), 2);
  lib->Delete();
  ASSERT_EQ(g->rowCount(), kCount);
  EXPECT_EQ(label(2), "renamed");
  EXPECT_EQ(label(3), "fx3");
  EXPECT_EQ(g->item(0, 1), first);
  EXPECT_LE(test::RowsWithCells(g), ShownRows::kBlockRows);

  QScrollBar* bar = g->verticalScrollBar();
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  EXPECT_EQ(label(kCount - 1), "fx2999");
  EXPECT_EQ(g->item(kCount / 2, 0), nullptr);
  EXPECT_LE(test::RowsWithCells(g), 2 * ShownRows::kBlockRows);
}

TEST_F(EffectLibraryTest, RowExchangeByTheNumberStripAndCellColours) {
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  ASSERT_TRUE(app.EffectLib().FileCommands().LoadFile(WriteFile("three.lfx", Record("one", 1) + Record("two", 2) + Record("three", 3)).string()));
  QTableWidget* g = lib->GridX();
  QWidget* vp = g->viewport();
  auto at = [g](int row, int column) { return g->visualRect(g->model()->index(row, column)).center(); };
  auto send = [vp](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  const QString one = g->item(0, 1)->text(), three = g->item(2, 1)->text();

  // Dragging in the number strip from row 0 to row 2 shows the pair.
  send(QEvent::MouseButtonPress, at(0, 0), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, at(2, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(vp->cursor().shape(), Qt::SizeVerCursor);
  EXPECT_EQ(lib->Stat()->text(), " " + one + " <-> " + three);
  // Outside the strip: the normal pointer and an empty panel.
  send(QEvent::MouseMove, at(2, 1), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(lib->Stat()->text(), "");
  send(QEvent::MouseMove, at(2, 0), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at(2, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
  const auto& list = app.EffectLib().List();
  EXPECT_EQ(list[0].substr(0, 5), "three");
  EXPECT_EQ(list[2].substr(0, 3), "one");
  EXPECT_EQ(g->item(0, 1)->text(), three);
  EXPECT_EQ(g->item(0, 0)->text(), "0");
  EXPECT_TRUE(lib->LibraryChanged());

  // A release outside the strip exchanges nothing.
  send(QEvent::MouseButtonPress, at(0, 0), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at(1, 1), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(list[0].substr(0, 5), "three");

  // Entering a cell colours it dark grey, the cell left and the other grid's
  // current cell light grey.
  Click(lib->SourceButtons()[0]);
  lib->GridY()->setCurrentCell(4, 0);
  g->setCurrentCell(1, 1);
  EXPECT_EQ(g->item(1, 1)->background().color(), ColourFromBbggrr(0x808080));
  EXPECT_EQ(lib->GridY()->item(4, 0)->background().color(), ColourFromBbggrr(0xC0C0C0));
  g->setCurrentCell(2, 1);
  EXPECT_EQ(g->item(1, 1)->background().color(), ColourFromBbggrr(0xC0C0C0));
  EXPECT_EQ(g->item(2, 1)->background().color(), ColourFromBbggrr(0x808080));
}

TEST_F(EffectLibraryTest, PlayComputerKeyboardBoxDecidesWhetherKeysPlay) {
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  std::vector<int> played;
  app.Keys().PcKeyDown = [&](int& key) { played.push_back(key); };
  ASSERT_TRUE(app.EffectLib().FileCommands().LoadFile(WriteFile("one.lfx", Record("one", 1)).string()));
  QApplication::setActiveWindow(lib);
  lib->GridX()->setFocus();
  lib->GridX()->setCurrentCell(0, 1);
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : lib->GridX();
  ASSERT_EQ(target->window(), lib);

  // Unchecked: typed keys stay with the grid; Ctrl keys still reach the window.
  EXPECT_FALSE(lib->PlayKeys()->isChecked());
  QTest::keyClick(target, Qt::Key_Z);
  EXPECT_TRUE(played.empty());
  QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
  lib->GridX()->setCurrentCell(-1, -1);
  QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(app.EffectLib().List().size(), 2u);

  // Shift+Del deletes the current library row (chosen by a click).
  QTest::mouseClick(lib->GridX()->viewport(), Qt::LeftButton, {},
                    lib->GridX()->visualItemRect(lib->GridX()->item(0, 1)).center());
  ASSERT_EQ(lib->GridX()->currentRow(), 0);
  QTest::keyClick(target, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(app.EffectLib().List().size(), 1u);

  // Checked: keys typed anywhere in the window play.
  QTest::mouseClick(lib->PlayKeys(), Qt::LeftButton, {}, QPoint(4, lib->PlayKeys()->height() / 2));
  ASSERT_TRUE(lib->PlayKeys()->isChecked());
  QTest::keyClick(target, Qt::Key_Z);
  EXPECT_EQ(played, std::vector<int>{'Z'});
}

TEST_F(EffectLibraryTest, DragsFromTheSourceGridAndItsLabelAddToTheLibrary) {
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  Click(lib->SourceButtons()[0]);
  ASSERT_EQ(lib->GridY()->rowCount(), 128);
  auto drop = [lib](const char* format, const QString& text) { Drop(lib, format, text); };
  const auto& list = app.EffectLib().List();

  // Nothing while the source grid has no current row.
  lib->GridY()->setCurrentCell(-1, -1);
  drop(PhanFX::kLabelDragFormat, lib->SourceLabel()->text());
  EXPECT_TRUE(list.empty());

  // The whole listing, in its order, into the empty library.
  lib->GridY()->setCurrentCell(3, 0);
  drop(PhanFX::kLabelDragFormat, "another caption");
  EXPECT_TRUE(list.empty());
  drop(PhanFX::kLabelDragFormat, lib->SourceLabel()->text());
  ASSERT_EQ(list.size(), 128u);
  EXPECT_EQ(list[0], lib->SourceList()[0]);
  EXPECT_EQ(list[127], lib->SourceList()[127]);
  EXPECT_EQ(lib->GridX()->rowCount(), 128);
  EXPECT_TRUE(lib->LibraryChanged());

  // One row: the source grid's current row, before the library's current row.
  lib->GridX()->setCurrentCell(1, 1);
  drop(PhanFX::kGridDragFormat, lib->GridY()->currentItem()->text());
  ASSERT_EQ(list.size(), 129u);
  EXPECT_EQ(list[1], lib->SourceList()[3]);
  EXPECT_EQ(lib->GridX()->item(128, 0)->text(), "128");
}

// The effect library's File button menu: runs the command of that caption.
void EffectLibraryFileCommand(PhanFX* lib, const QString& caption) {
  QPushButton* file = nullptr;
  for (QPushButton* b : lib->findChildren<QPushButton*>())
    if (b->text() == "&File") file = b;
  ASSERT_NE(file, nullptr);
  QTest::mouseClick(file, Qt::LeftButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* command = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == caption) command = a;
  menu->hide();
  ASSERT_NE(command, nullptr);
  command->trigger();
}

class EffectLibraryFilesTest : public EffectLibraryTest {
 protected:
  // The library window, active, with its library grid in the focus; the
  // library of `records`, changed by a copy of its first row pasted before it.
  PhanFX* ChangedLibrary(std::vector<std::string> records) {
    app.EffectLib().Clear();
    app.EffectLib().TakeRecords(std::vector<Bytes>(records.begin(), records.end()), LibraryTake::Load);
    PhanFX* lib = Library();
    if (!lib) return nullptr;
    QApplication::setActiveWindow(lib);
    lib->GridX()->setFocus();
    lib->GridX()->setCurrentCell(0, 1);
    Key(lib, Qt::Key_C);
    Key(lib, Qt::Key_V);
    return lib;
  }
  void Key(PhanFX* lib, Qt::Key key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : lib->GridX();
    QTest::keyClick(target, key, Qt::ControlModifier);
  }
  RecordingPrompts& Prompts() { return dynamic_cast<RecordingPrompts&>(app.Ui()); }
};

// A library file that does not load, chosen with Ctrl+O or dropped on the
// library grid, changes nothing: the records, the file name, the caption and
// the changed mark stay, and the message says why. Save then writes the
// library over the file it came from, never over the file refused. Files of
// another form are among them (when the instrument's files are there): a
// copy of its PCG file, a whole number of 148-byte records, named as a
// library, and the Triton LE program bank the program writes (384 of them).
TEST_F(EffectLibraryFilesTest, AFileThatDoesNotLoadLeavesTheLibraryAndItsNameAndSaysWhy) {
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  QApplication::setActiveWindow(lib);
  lib->GridX()->setFocus();
  const auto mine = WriteFile("mine.lfx", Record("one", 1) + Record("two", 2));
  chooser.Answers = {mine.string()};
  Key(lib, Qt::Key_O);
  ASSERT_EQ(lib->GridX()->rowCount(), 2);
  lib->GridX()->setCurrentCell(0, 1);
  Key(lib, Qt::Key_C);
  Key(lib, Qt::Key_V);
  ASSERT_EQ(lib->GridX()->rowCount(), 3);
  ASSERT_TRUE(lib->LibraryChanged());
  const std::vector<Bytes> records = app.EffectLib().List();
  const QString title = lib->windowTitle();

  const auto odd = WriteFile("odd.lfx", std::string(300, 'x'));
  const auto folder = dir.path() / "folder.lfx";
  std::filesystem::create_directory(folder);
  const auto missing = dir.path() / "missing.lfx";
  const auto huge = WriteFile("huge.lfx", "");
  std::filesystem::resize_file(huge, kLibraryFileCap.Max + 148);  // sparse
  const std::string unreadable = "\nThis file cannot be read.\nThis file cannot be loaded.";
  auto notALibrary = [](const std::filesystem::path& path, const std::string& why) {
    return path.string() + "\nThis is not an effect system library file: " + why + ".\nThis file cannot be loaded.";
  };
  struct Refused {
    std::filesystem::path path;
    std::string message;
  };
  std::vector<Refused> refused = {
      {odd, notALibrary(odd, "its 300 bytes are not a whole number of effect systems of 148 bytes")},
      {folder, folder.string() + unreadable},
      {missing, missing.string() + unreadable},
      {huge, FileTooLargeMessage(huge, kLibraryFileCap)},
  };
  if (const auto pcg = test::InstrumentFile("Factory_Triton.PCG"); !pcg.empty()) {
    const auto copy = dir.path() / "Factory_Triton.lfx";
    std::filesystem::copy_file(pcg, copy);
    refused.push_back(
        {copy, notALibrary(copy, "in effect system 13 of its 4770, the first effect type is 127 (effect types run to "
                                 "102)")});
    Bytes leBank;
    for (test::NamedBytes& f : test::FactoryBankFiles())
      if (f.name == "LE program bank raw") leBank = std::move(f.data);
    ASSERT_EQ(leBank.size(), 384 * kEffectLibraryRecordSize);
    const auto bank = WriteFile("bank.lfx", leBank);
    refused.push_back(
        {bank, notALibrary(bank, "in effect system 4 of its 384, the first effect type is 120 (effect types run to "
                                 "102)")});
  }
  auto unchanged = [&] {
    EXPECT_TRUE(app.EffectLib().List() == records);
    EXPECT_EQ(lib->GridX()->rowCount(), 3);
    EXPECT_EQ(lib->LibraryFileName(), mine.string());
    EXPECT_EQ(lib->windowTitle(), title);
    EXPECT_TRUE(lib->LibraryChanged());
  };
  for (const auto& file : refused) {
    SCOPED_TRACE(file.path.string());
    Prompts().Messages.clear();
    Prompts().SaveAnswers = {SaveAnswer::Discard};  // not saved first
    chooser.Answers = {file.path.string()};
    Key(lib, Qt::Key_O);
    EXPECT_EQ(Prompts().Messages, std::vector<std::string>{file.message});
    unchanged();
    // A dropped file is read first: refused, it asks nothing.
    Prompts().Messages.clear();
    Prompts().Questions.clear();
    EXPECT_TRUE(test::DropFileFromDesktop(lib->GridX()->viewport(), file.path));
    EXPECT_EQ(Prompts().Messages, std::vector<std::string>{file.message});
    EXPECT_TRUE(Prompts().Questions.empty());
    unchanged();
  }

  const std::size_t shown = chooser.Shown.size();
  Key(lib, Qt::Key_S);
  EXPECT_EQ(chooser.Shown.size(), shown);
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(mine, saved));
  EXPECT_EQ(saved, records[0] + records[1] + records[2]);
  EXPECT_FALSE(lib->LibraryChanged());
  EXPECT_EQ(std::filesystem::file_size(odd), 300u);
  std::filesystem::remove(huge);
}

// Told to save the changed library first (Yes), Load Library, New and a drop
// stop when that save did not happen (the chooser was cancelled, the write
// failed): the changes stay, still marked changed, under no file name. Told
// not to save (No), Load Library goes on.
TEST_F(EffectLibraryFilesTest, LoadNewAndADropStopWhenTheSaveAskedForDidNotHappen) {
  PhanFX* lib = ChangedLibrary({Record("one", 1), Record("two", 2)});
  ASSERT_NE(lib, nullptr);
  ASSERT_EQ(lib->GridX()->rowCount(), 3);
  ASSERT_TRUE(lib->LibraryChanged());
  const std::vector<Bytes> records = app.EffectLib().List();
  const QString title = lib->windowTitle();
  const auto other = WriteFile("other.lfx", Record("other", 3));
  const auto plain = WriteFile("plain", "x");  // a folder path through a plain file: nothing is written there

  const struct {
    const char* name;
    std::function<void()> run;
  } commands[] = {
      {"Load Library", [&] { EffectLibraryFileCommand(lib, "&Load Library"); }},
      {"New", [&] { EffectLibraryFileCommand(lib, "&New"); }},
      {"a drop", [&] { EXPECT_TRUE(test::DropFileFromDesktop(lib->GridX()->viewport(), other)); }},
  };
  const struct {
    const char* name;
    std::optional<std::string> answer;
    std::size_t messages;
  } saves[] = {{"chooser cancelled", std::nullopt, 0}, {"write failed", (plain / "lib.lfx").string(), 1}};
  for (const auto& command : commands) {
    for (const auto& save : saves) {
      SCOPED_TRACE(std::string(command.name) + ", " + save.name);
      Prompts().Messages.clear();
      Prompts().SaveAnswers = {SaveAnswer::Save};  // save first
      chooser.Shown.clear();
      chooser.Answers = {save.answer, other.string()};
      command.run();
      ASSERT_EQ(chooser.Shown.size(), 1u);
      EXPECT_TRUE(chooser.Shown[0].Save);
      EXPECT_EQ(Prompts().Messages.size(), save.messages);
      EXPECT_TRUE(app.EffectLib().List() == records);
      EXPECT_EQ(lib->GridX()->rowCount(), 3);
      EXPECT_TRUE(lib->LibraryChanged());
      EXPECT_EQ(lib->LibraryFileName(), "");
      EXPECT_EQ(lib->windowTitle(), title);
    }
  }

  Prompts().SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {other.string()};
  EffectLibraryFileCommand(lib, "&Load Library");
  EXPECT_EQ(lib->GridX()->rowCount(), 1);
  EXPECT_FALSE(lib->LibraryChanged());
  EXPECT_EQ(lib->LibraryFileName(), other.string());
}

// A program whose insert effect type byte is 110 (from another tool) does
// not enter the image: the image refuses it, naming the slot and the field,
// so bank A's listing shows the slot as it was and the whole bank dragged by
// the listing's label goes into the library whole. The library saved loads
// back whole. The effect system of that program offered as a file's records
// are, by any other means, is left out by the library's one check, so the
// library always saves.
TEST_F(EffectLibraryFilesTest, AnEffectSystemOfAnotherFormReachesNeitherTheSourceNorTheLibrary) {
  Bytes odd = MakeInitialProgram(kModelTriton);
  rec::Set(odd, 33, 110);  // system byte 17: the insert effect's type
  const Bytes held = app.Image().Program(0, 3);
  EXPECT_EQ(app.Image().PutProgram(0, 3, odd), "in program A003, the type of insert effect 1 is 110 (effect types run to 102)");
  EXPECT_EQ(app.Image().Program(0, 3), held);
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  QApplication::setActiveWindow(lib);
  lib->GridX()->setFocus();
  Click(lib->SourceButtons()[0]);
  ASSERT_EQ(lib->GridY()->rowCount(), 128);
  const auto& names = app.State().Names.EffectTypeNames;
  EXPECT_EQ(lib->SourceList()[3], BankSourceItem(names, held, 3, false, false));
  const auto& list = app.EffectLib().List();

  lib->GridY()->setCurrentCell(3, 0);
  Prompts().Messages.clear();
  Drop(lib, PhanFX::kLabelDragFormat, lib->SourceLabel()->text());
  ASSERT_EQ(list.size(), 128u);
  EXPECT_EQ(lib->GridX()->rowCount(), 128);
  EXPECT_TRUE(Prompts().Messages.empty());
  EXPECT_EQ(list[3], lib->SourceList()[3]);

  // Saved (Save asks where), New, loaded again: whole.
  const auto path = dir.path() / "bank a.lfx";
  chooser.Answers = {path.string()};
  Key(lib, Qt::Key_S);
  ASSERT_FALSE(lib->LibraryChanged());
  const std::vector<Bytes> saved = list;
  EffectLibraryFileCommand(lib, "&New");
  ASSERT_EQ(lib->GridX()->rowCount(), 0);
  chooser.Answers = {path.string()};
  Key(lib, Qt::Key_O);
  EXPECT_TRUE(list == saved);
  EXPECT_EQ(lib->GridX()->rowCount(), 128);

  // The odd program's system offered as a file's records are, by other
  // means: the library's one check leaves it out, and the library saves whole.
  const RecordsTaken taken =
      app.EffectLib().TakeRecords({BankSourceItem(names, odd, 3, false, false)}, LibraryTake::Import);
  EXPECT_EQ(taken.LeftOut, 1);
  EXPECT_EQ(taken.Why, "in effect system 1 of its 1, the first effect type is 110 (effect types run to 102)");
  EXPECT_TRUE(list == saved);
  app.EffectLib().Rename(1, "Marked");  // an edit marks the library
  Prompts().Messages.clear();
  Key(lib, Qt::Key_S);
  EXPECT_TRUE(Prompts().Messages.empty());
  EXPECT_EQ(std::filesystem::file_size(path), 128 * kEffectLibraryRecordSize);
  EXPECT_FALSE(lib->LibraryChanged());
}

// An effect of another form reaches no edit buffer: an effect file holding
// one dropped on the source list is refused whole as it is read, naming the
// file, the effect and the field, and the list keeps what it showed; a
// library record whose master effect 2 is of another type (the library's own
// check reads the first two types only) sent whole from its row is refused
// by the program's buffer, said once naming the row, and nothing is sent.
TEST_F(EffectLibraryFilesTest, AnEffectOfAnotherFormReachesNoEditBuffer) {
  ASSERT_TRUE(EnterProgramEdit());
  PhanFX* lib = Library();
  ASSERT_NE(lib, nullptr);
  const auto good = WriteFile("good.fx", std::string(218, 'a'));
  ASSERT_TRUE(test::DropFileFromDesktop(lib->GridY()->viewport(), good));
  ASSERT_EQ(lib->GridY()->rowCount(), 2);
  const std::vector<Bytes> listed = lib->SourceList();
  std::string records(218, 'a');
  records[109 + 96] = 117;  // the second effect's type: its data byte 17
  const auto odd = WriteFile("odd.fx", records);
  Prompts().Messages.clear();
  ASSERT_TRUE(test::DropFileFromDesktop(lib->GridY()->viewport(), odd));
  EXPECT_EQ(Prompts().Messages,
            (std::vector<std::string>{odd.string() +
                                      "\nThis file holds an effect of another form: in effect 2 of its 2, the type of "
                                      "the effect is 117 (effect types run to 102).\nNo Effects Loaded!"}));
  EXPECT_EQ(lib->GridY()->rowCount(), 2);
  EXPECT_TRUE(lib->SourceList() == listed);

  Bytes system(68, '\0');
  system[60] = 117;  // master effect 2's type
  const auto file = WriteFile("odd.lfx", Record("Odd", 0).substr(0, 80) + system);
  QApplication::setActiveWindow(lib);
  lib->GridX()->setFocus();
  chooser.Answers = {file.string()};
  Key(lib, Qt::Key_O);
  ASSERT_EQ(lib->GridX()->rowCount(), 1);
  lib->SetSendTarget(0);
  const ProgramSections held = app.Program().Buffer();
  const std::size_t n = link.Sent.size();
  Prompts().Messages.clear();
  QWidget* vp = lib->GridX()->viewport();
  QTest::mouseClick(vp, Qt::LeftButton, {}, lib->GridX()->visualItemRect(lib->GridX()->item(0, 2)).center());
  EXPECT_EQ(Prompts().Messages, (std::vector<std::string>{"The effect system of library row 0 was not put into the "
                                                          "program being edited: the type of master effect 2 is 117 "
                                                          "(effect types run to 102).\nNothing was changed or sent."}));
  EXPECT_EQ(app.Program().Buffer().Effect, held.Effect);
  EXPECT_EQ(app.Program().Buffer().MfxRouting, held.MfxRouting);
  EXPECT_EQ(ProgramDumps(n), 0);
}

class CombiEffectTest : public EffectWindowTest {
 protected:
  CombiEffectTest() { links = InstallCombiWindows(app, nullptr); }
  ~CombiEffectTest() override {
    for (WindowId id : {WindowId::BANKS_Cmb, WindowId::BANKS_Seq})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
  }
  std::unique_ptr<ReceiveWindows> links;
};

TEST_F(CombiEffectTest, CombinationAndSongPagesOpenTheWindowsOnTheirOwnBuffers) {
  standIn.CurrentCombi = standIn.Image.Combi(0, 3);
  app.Modes().SelectMode(1);
  auto* banks = dynamic_cast<BANKS_Cmb*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
  ASSERT_NE(banks, nullptr);
  QTest::mouseClick(banks->SEdit(), Qt::LeftButton);
  ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.CombiEdit);
  const CombiSections& combi = *app.State().Combi.CombiEditBuffer;
  Bytes held = app.Combi().BuildCurrentCombi();
  const CombiLayout& L = app.Profile().Combi;
  rec::Set(held, L.IfxStarts[0] + 17, 0x45);  // on, channel 6
  rec::Set(held, L.IfxStarts[0] + 20, 1);
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), held));

  const std::size_t n = link.Sent.size();
  Click(banks->Page()->ParV(32));
  EXPECT_EQ(link.Sent.size(), n);
  TRI_MFX* ifx1 = Effect(0);
  ASSERT_NE(ifx1, nullptr);
  EXPECT_TRUE(ifx1->isVisible());
  EXPECT_EQ(ifx1->windowTitle(), "MFX-Insert 1");
  EXPECT_EQ(app.Combi().Views().Effect[0], static_cast<CombiView*>(ifx1));
  const int type = rec::Get(combi.Effects[0], 17) % 128;
  EXPECT_EQ(ui::BytesFromText(ifx1->MFXType()->text()), MfxTypeCaption(app.State().Names.EffectTypeNames, type));
  EXPECT_EQ(static_cast<ValueLabel*>(ifx1->InsPanV())->Text(), "L63");
  EXPECT_EQ(static_cast<ValueLabel*>(ifx1->MidiCnt())->Text(), app.State().Names.ControlChannelNames[5]);
  EXPECT_EQ(ifx1->MidiCnt()->isVisible(), type != 0);

  // IFX2's window hides the control channel in combination edit mode.
  Click(banks->Page()->ParV(33));
  TRI_MFX* ifx2 = Effect(1);
  ASSERT_NE(ifx2, nullptr);
  EXPECT_FALSE(ifx2->MidiCnt()->isVisible());

  // The sequencer hides them; the song page opens MFX1 on the song set-up.
  app.Modes().SelectMode(2);
  EXPECT_FALSE(ifx1->isVisible());
  EXPECT_FALSE(app.Windows().IsOpen(EffectWindowId(0)));
  auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
  ASSERT_NE(seq, nullptr);
  // A song set-up chosen on the sequencer side, its master effects chained.
  Bytes song = app.State().Combi.CurrentSongSetup;
  rec::Set(song, L.MfxRouting.start + 2, 0x0E);
  ASSERT_TRUE(app.Song().SetSongSetup(song));
  Click(seq->Page()->ParV(56));
  TRI_MFX* mfx1 = Effect(5);
  ASSERT_NE(mfx1, nullptr);
  EXPECT_TRUE(mfx1->isVisible());
  EXPECT_EQ(mfx1->windowTitle(), "MFX-1");
  EXPECT_EQ(mfx1->ChainDir()->text(), "MFX 2 -> MFX 1");
  EXPECT_EQ(static_cast<ValueLabel*>(mfx1->CHainOutV())->Text(), "R ONLY");
  EXPECT_EQ(mfx1->ChainOnTag(), "1");
}

}  // namespace
}  // namespace pel
