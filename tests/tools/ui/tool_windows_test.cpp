#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <deque>

#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/ui/key_event_router.h"
#include "app/ui/value_controls.h"
#include "banks/copy_buffers.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "midi/midi_ports.h"
#include "midi/sysex_messages.h"
#include "shell/ui/window_hooks.h"
#include "support/read_only_folder.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "tools/drum_map.h"
#include "tools/tool_state.h"
#include "tools/ui/controller_windows.h"
#include "tools/ui/drum_map_window.h"
#include "tools/ui/joystick_window.h"
#include "tools/ui/snapshots_window.h"
#include "tools/ui/tool_windows.h"

namespace pel {
namespace {

// Short messages the program sent (status, data 1, data 2).
std::vector<Bytes> ShortSent(const test::StandInSession& s) {
  std::vector<Bytes> out;
  for (const Bytes& m : s.link.Sent)
    if (m.size() == 3) out.push_back(m);
  return out;
}

Bytes Msg(int a, int b, int c) { return Bytes{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)}; }

class ToolWindowsTest : public ::testing::Test {
 protected:
  ToolWindowsTest() : router(s.app.Keys()) {
    s.app.FileDialogs().SetChooser(&chooser);
    qApp->installEventFilter(&router);
  }
  ~ToolWindowsTest() override { qApp->removeEventFilter(&router); }
  // A Ctrl key pressed in a window, as the keyboard gives it.
  static void Ctrl(QWidget* w, Qt::Key key) {
    w->setFocus();
    QTest::keyClick(w, key, Qt::ControlModifier);
  }
  test::StandInSession s;
  ScriptedFileChooser chooser;
  KeyEventRouter router;
};

TEST_F(ToolWindowsTest, ContinuousControlsSendOnThePlayChannel) {
  s.app.Config().PlayChannel = 2;
  auto* w = new CntCnt(s.app, nullptr);
  w->show();
  w->TPh[71]->SetValue(127);
  EXPECT_EQ(ShortSent(s).back(), Msg(0xB2, 0x47, 0x7F));
  EXPECT_EQ(s.app.State().Status.StatA, " B2, 47, 7F");
  EXPECT_EQ(w->TPv[71]->text(), "127");
  for (auto [v, text] : {std::pair{0, "L64"}, {63, "L1"}, {64, "CNT"}, {65, "R1"}, {127, "R63"}}) {
    w->TPs->SetValue(v);
    EXPECT_EQ(w->TPv[10]->text(), text);
  }
  // The last channel entry: controllers go out with status BFh.
  w->chan->setCurrentIndex(15);
  emit w->chan->activated(15);
  w->TPh[7]->SetValue(100);
  EXPECT_EQ(ShortSent(s).back(), Msg(0xBF, 7, 100));
  // Off-line: the label and status line change, nothing goes out.
  s.app.RunFlags().OfflineMode = true;
  const auto before = ShortSent(s).size();
  w->TPh[7]->SetValue(5);
  EXPECT_EQ(ShortSent(s).size(), before);
  EXPECT_EQ(w->TPv[7]->text(), "5");
  QTest::keyClick(w, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::CntCnt), nullptr);
}

TEST_F(ToolWindowsTest, ControllerMixerStripsResetAndResetAll) {
  auto* w = new CC_Cnt(s.app, nullptr);
  w->show();
  w->VS[0]->SetValue(9);  // nothing chosen: nothing sent
  EXPECT_TRUE(ShortSent(s).empty());
  w->Combo1->setCurrentIndex(1);
  emit w->Combo1->activated(1);
  EXPECT_EQ(w->windowTitle(), "Pan");
  EXPECT_EQ(w->SSCommand1->text(), "Reset Pan");
  w->VS[3]->SetValue(40);
  EXPECT_EQ(ShortSent(s).back(), Msg(0xB3, 10, 40));
  EXPECT_EQ(w->InsVol[3]->Text(), "L24");
  EXPECT_EQ(s.app.State().Status.StatA, "B3 A 28");
  w->Choose(0);
  w->Choose(1);
  EXPECT_EQ(w->VS[3]->Value(), 40);
  EXPECT_EQ(ShortSent(s).size(), 1u);
  QTest::mouseClick(w->InsVol[5], Qt::LeftButton);  // 0 -> 63
  EXPECT_EQ(ShortSent(s).back(), Msg(0xB5, 10, 63));
  QTest::mouseClick(w->SSCommand2, Qt::LeftButton);
  EXPECT_EQ(w->windowTitle(), "Brightness");
  EXPECT_EQ(w->Combo1->currentIndex(), 6);
  const auto& v = s.app.State().Tools.MixerValues;
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(v[0][c], 100);
    EXPECT_EQ(v[1][c], 64);
    EXPECT_EQ(v[2][c], 0);
    EXPECT_EQ(v[6][c], 64);
  }
  EXPECT_EQ(w->InsVol[0]->Text(), "0");  // brightness 64 shows 0
  delete w;
  // A new window shows the stored values once a controller is chosen.
  auto* again = new CC_Cnt(s.app, nullptr);
  again->Choose(0);
  EXPECT_EQ(again->VS[15]->Value(), 100);
  delete again;
}

// Before a controller is chosen the window is named by its menu entry (not
// the program's name) and its list asks for a controller.
TEST_F(ToolWindowsTest, ControllerMixerIsNamedBeforeAControllerIsChosen) {
  auto* w = new CC_Cnt(s.app, nullptr);
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  EXPECT_EQ(w->windowTitle(), "Controller Mixer");
  EXPECT_EQ(w->Combo1->currentIndex(), -1);
  EXPECT_EQ(w->Combo1->placeholderText(), "Choose a controller");
  w->Combo1->setCurrentIndex(0);
  emit w->Combo1->activated(0);
  EXPECT_EQ(w->windowTitle(), "Level");
  delete w;
}

// A combo box's list, dropped open in a window on the shared frame, closes
// on Esc by itself and keeps the window; the next Esc closes the window.
TEST_F(ToolWindowsTest, EscClosesAComboBoxListBeforeItsWindow) {
  s.app.Windows().SetFactory(WindowId::CC_Cnt, [this]() -> ManagedWindow* { return new CC_Cnt(s.app, nullptr); });
  s.app.Windows().Show(WindowId::CC_Cnt);
  auto* w = dynamic_cast<CC_Cnt*>(s.app.Windows().Loaded(WindowId::CC_Cnt));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTest::mouseClick(w->Combo1, Qt::LeftButton);
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popup, Qt::Key_Escape);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(s.app.Windows().Loaded(WindowId::CC_Cnt), w);
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::CC_Cnt), nullptr);
}

TEST_F(ToolWindowsTest, DrumMapEditorEditsScrollsSavesAndAuditions) {
  // The editor's user kits, as the store read at a start holds them.
  ASSERT_EQ(s.app.Image().PutDrumKits(std::vector<Bytes>(
                static_cast<std::size_t>(s.app.Profile().UserDrumKitCount()), MakeEmptyDrumKitData())),
            "");
  auto* w = new CubDrmMap(s.app, nullptr);
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  Ctrl(w->Grid, Qt::Key_S);  // no map: nothing asked
  EXPECT_TRUE(chooser.Shown.empty());
  w->CreateItems[0]->trigger();
  ASSERT_EQ(w->Grid->rowCount(), 64);
  EXPECT_EQ(w->Grid->item(0, kDrumMapColIn)->text(), "B0");  // note 35

  // A level typed in place.
  auto cellCentre = [w](int r, int c) { return w->Grid->visualRect(w->Grid->model()->index(r, c)).center(); };
  QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cellCentre(0, kDrumMapColLev1));
  QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, cellCentre(0, kDrumMapColLev1));
  ASSERT_TRUE(w->ReText->isVisible());
  QTest::keyClicks(w->ReText, "200");
  EXPECT_EQ(w->ReText->text(), "127");
  EXPECT_EQ(static_cast<unsigned char>((*w->Editor().RecordOf(0))[kDrumMapLevel1 - 1]), 127);
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "-5");
  EXPECT_EQ(w->ReText->text(), "0");
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "65.5");
  EXPECT_EQ(static_cast<unsigned char>((*w->Editor().RecordOf(0))[kDrumMapLevel1 - 1]), 66);
  QTest::keyClick(w->ReText, Qt::Key_Return);
  EXPECT_FALSE(w->ReText->isVisible());

  // "Chn 10" from the popup of row 5.
  QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, cellCentre(4, kDrumMapColChn));
  EXPECT_EQ(w->mnuApl->title(), "Apply to All from 5 to 64");
  w->mnuCH->actions()[9]->trigger();
  w->mnuCH->hide();
  EXPECT_EQ(w->Grid->item(4, kDrumMapColChn)->text(), "10");
  EXPECT_EQ((*w->Editor().RecordOf(4))[kDrumMapChannel - 1], 9);

  // A press on Lev2 of row 5 plays its note at its level 2 on its channel.
  s.link.Sent.clear();
  QTest::mousePress(w->Grid->viewport(), Qt::LeftButton, {}, cellCentre(4, kDrumMapColLev2));
  QTest::mouseRelease(w->Grid->viewport(), Qt::LeftButton, {}, cellCentre(4, kDrumMapColLev2));
  ASSERT_FALSE(ShortSent(s).empty());
  EXPECT_EQ(ShortSent(s).front(), Msg(0x99, 39, 90));
  EXPECT_EQ(ShortSent(s).size(), 1u);  // no note-off

  // One scroll: note 36 first, 35 last; the save keeps that order.
  w->VScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(w->Grid->item(0, kDrumMapColIn)->text(), "C1");
  EXPECT_EQ(w->Grid->item(63, kDrumMapColIn)->text(), "B0");
  const std::string path = (s.dir.path() / "kit.drm").string();
  chooser.Answers.push_back(path);
  Ctrl(w->Grid, Qt::Key_S);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  EXPECT_EQ(chooser.Shown[0].Title, "Create Cubase Drum Map File");
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(path, file));
  EXPECT_EQ(file.size(), 1630u);
  DrumMapState back;
  ASSERT_TRUE(ParseDrumMapImage(file, back));
  EXPECT_EQ(back.DrumMapOrder.front(), 62);
  EXPECT_EQ(back.DrumMapOrder.back(), 63);
  delete w;
}

// The drum map editor, opened from the File panel of the Drum Kits window:
// a map saved where no file can be written names the file and the reason.
TEST_F(ToolWindowsTest, DrumMapSaveThatFailsSaysSo) {
  InstallToolWindows(s.app, nullptr);
  InstallDrumWindows(s.app, nullptr);
  HookDrumWindows(s.app);
  ASSERT_EQ(s.app.Image().PutDrumKit(2, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 2;
  s.app.Drums().OpenDrumKitsWindow();
  auto* kits = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(kits, nullptr);
  QTest::mouseClick(kits->mnpFile[0], Qt::LeftButton);
  auto* voice = dynamic_cast<A_Drm_Voice*>(s.app.Windows().Loaded(WindowId::A_Drm_Voice));
  ASSERT_NE(voice, nullptr);
  QMenu* file = voice->FileMenu();
  ASSERT_TRUE(file->isVisible());
  QAction* editor = nullptr;
  for (QAction* a : file->actions())
    if (a->text() == "Cubase Drum Map Editor") editor = a;
  ASSERT_NE(editor, nullptr);
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(editor).center());
  auto* w = dynamic_cast<CubDrmMap*>(s.app.Windows().Loaded(WindowId::CubDrmMap));
  ASSERT_TRUE(w && w->isVisible());
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->CreateItems[0]->trigger();
  ASSERT_EQ(w->Grid->rowCount(), 64);

  // A folder where the file should go.
  const std::filesystem::path folder = s.dir.path() / "map.drm";
  std::filesystem::create_directory(folder);
  chooser.Answers = {folder.string()};
  Ctrl(w->Grid, Qt::Key_S);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], "Cannot write " + folder.string() + ": Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  // A folder that may not be written to.
  const std::filesystem::path locked = s.dir.path() / "locked";
  std::filesystem::create_directory(locked);
  const std::filesystem::path target = locked / "kit.drm";
  EXPECT_TRUE(test::RunWithReadOnlyFolder(locked, [&] {
    chooser.Answers = {target.string()};
    Ctrl(w->Grid, Qt::Key_S);
    return chooser.Shown.size() == 2u && s.prompts.Messages.size() == 2u &&
           s.prompts.Messages[1] == "Cannot write " + target.string() + ": Permission denied" &&
           !std::filesystem::exists(target);
  }));
  for (WindowId id : {WindowId::CubDrmMap, WindowId::A_Drm_Voice, WindowId::BANKS_Drm})
    delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(id));
}

TEST_F(ToolWindowsTest, SnapshotsGridFollowsTheListAndAuditions) {
  InstallToolWindows(s.app, nullptr);
  HookToolWindows(s.app);
  Bytes program(540, '\0');
  program.replace(0, 16, "Snap Program    ");
  s.app.Keyboard().BuildCurrentProgram = [&program] { return program; };
  s.app.Keyboard().AddSnapshot();  // before any window: only the list
  s.app.Keyboard().AddSnapshot();
  s.app.Windows().Show(WindowId::SNAP);
  auto* w = dynamic_cast<SNAP*>(s.app.Windows().Loaded(WindowId::SNAP));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->SnGrid->setFocus();
  w->Refill();  // what activation does
  ASSERT_EQ(w->SnGrid->rowCount(), 2);
  EXPECT_EQ(w->SnGrid->item(1, 0)->text(), "1");
  for (int i = 0; i < 130; ++i) s.app.Keyboard().AddSnapshot();
  EXPECT_EQ(s.app.State().Snapshots.Snapshots.size(), 127u);
  EXPECT_EQ(w->SnGrid->rowCount(), 127);
  EXPECT_EQ(w->SnGrid->item(0, 0)->text(), "---");
  w->Refill();  // same count: the "---" rows stay
  EXPECT_EQ(w->SnGrid->item(0, 0)->text(), "---");

  // A click sends the snapshot as the current program.
  const auto before = s.SentWith(0x40).size();
  QTest::mouseClick(w->SnGrid->viewport(), Qt::LeftButton, {},
                    w->SnGrid->visualRect(w->SnGrid->model()->index(0, 1)).center());
  EXPECT_EQ(s.SentWith(0x40).size(), before + 1);

  // Copy, then paste into 127 gives 128.
  w->SnGrid->setCurrentCell(3, 1);
  Ctrl(w->SnGrid, Qt::Key_C);
  EXPECT_TRUE(s.app.State().Copies.Programs().Filled());
  Ctrl(w->SnGrid, Qt::Key_V);
  EXPECT_EQ(s.app.State().Snapshots.Snapshots.size(), 128u);
  EXPECT_EQ(w->SnGrid->rowCount(), 128);

  // Rename keeps the place; Clear Snaps empties everything.
  w->SnGrid->setCurrentCell(2, 1);
  w->Rename();
  ASSERT_TRUE(w->RenText->isVisible());
  w->RenText->setText("Abcd");
  QTest::keyClick(w->RenText, Qt::Key_Return);
  EXPECT_EQ(s.app.State().Snapshots.Snapshots[2].substr(0, 16), "Abcd            ");
  EXPECT_EQ(w->SnGrid->item(2, 1)->text(), "Abcd            ");
  w->ClearItem->trigger();
  EXPECT_EQ(w->SnGrid->rowCount(), 0);
  Ctrl(w->SnGrid, Qt::Key_V);
  EXPECT_EQ(w->SnGrid->rowCount(), 1);
  EXPECT_EQ(w->SnGrid->item(0, 0)->text(), "0");

  // Closing right after opening only hides.
  w->close();
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::SNAP), w);
  EXPECT_FALSE(w->isVisible());
  delete w;
}

// On the Triton LE the program buffer may hold a full program of a Bank
// Manager image: Paste puts it among the snapshots in the LE's own form, and
// a click auditions it so.
TEST(LeSnapshotsTest, AFullProgramPastedIsKeptAndAuditionedInTheLesForm) {
  test::StandInSession s(kModelTritonLE);
  KeyEventRouter router(s.app.Keys());
  qApp->installEventFilter(&router);
  InstallToolWindows(s.app, nullptr);
  HookToolWindows(s.app);
  const Bytes full = test::WithName(test::FormedProgram(form::kProgram, 31), "Full Snapshot");
  ASSERT_TRUE(CopyProgramToBuffer(s.app, full, 0));
  Bytes narrowed;
  ASSERT_EQ(ConvertProgramRecord(full, form::kLeProgram, narrowed), "");
  s.app.Windows().Show(WindowId::SNAP);
  auto* w = dynamic_cast<SNAP*>(s.app.Windows().Loaded(WindowId::SNAP));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->SnGrid->setFocus();
  QTest::keyClick(w->SnGrid, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(s.app.State().Snapshots.Snapshots.size(), 1u);
  EXPECT_EQ(s.app.State().Snapshots.Snapshots.front(), narrowed);
  const auto before = s.SentWith(0x40).size();
  QTest::mouseClick(w->SnGrid->viewport(), Qt::LeftButton, {},
                    w->SnGrid->visualRect(w->SnGrid->model()->index(0, 1)).center());
  ASSERT_EQ(s.SentWith(0x40).size(), before + 1);
  EXPECT_EQ(s.SentWith(0x40).back(), sysex::CurrentProgramDump(s.app.Profile(), narrowed));
  qApp->removeEventFilter(&router);
  delete w;
}

TEST_F(ToolWindowsTest, SnapshotsKeysDoubleClickAndClose) {
  InstallToolWindows(s.app, nullptr);
  HookToolWindows(s.app);
  Bytes program(540, '\0');
  program.replace(0, 16, "Keys Program    ");
  s.app.Keyboard().BuildCurrentProgram = [&program] { return program; };
  for (int i = 0; i < 3; ++i) s.app.Keyboard().AddSnapshot();
  s.app.Windows().Show(WindowId::SNAP);
  auto* w = dynamic_cast<SNAP*>(s.app.Windows().Loaded(WindowId::SNAP));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  ASSERT_EQ(w->SnGrid->rowCount(), 3);  // refilled on activation
  EXPECT_EQ(w->SnGrid->item(2, 0)->text(), "2");

  // A double click auditions, then opens the rename box.
  const QPoint cell = w->SnGrid->visualRect(w->SnGrid->model()->index(1, 1)).center();
  const auto before = s.SentWith(0x40).size();
  QTest::mouseClick(w->SnGrid->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(w->SnGrid->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_GE(s.SentWith(0x40).size(), before + 1);
  ASSERT_TRUE(w->RenText->isVisible());
  w->RenText->setText("A twenty character n");
  QTest::keyClick(w->RenText, Qt::Key_Return);
  EXPECT_EQ(s.app.State().Snapshots.Snapshots[1].substr(0, 16), "A twenty charact");
  EXPECT_EQ(s.app.State().Snapshots.Snapshots[1].size(), 540u);

  // Esc typed in the focused box gives the old name back; the window stays
  // open, and the commit of open edits (what the quit does) takes nothing.
  Ctrl(w->SnGrid, Qt::Key_N);
  ASSERT_TRUE(w->RenText->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), w->RenText);
  QTest::keyClicks(w->RenText, "Cancelled");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(w->RenText->isVisible());
  EXPECT_TRUE(w->isVisible());
  s.app.Windows().CommitOpenEdits();
  EXPECT_EQ(s.app.State().Snapshots.Snapshots[1].substr(0, 16), "A twenty charact");

  // Ctrl+N opens the box too; Auto Audition off: a click only selects.
  Ctrl(w->SnGrid, Qt::Key_N);
  EXPECT_TRUE(w->RenText->isVisible());
  w->SnGrid->setFocus();
  w->AutoAudition->setChecked(false);
  const auto quiet = s.SentWith(0x40).size();
  QTest::mouseClick(w->SnGrid->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_EQ(s.SentWith(0x40).size(), quiet);

  // After the window was deactivated, Esc really closes it.
  w->HideOnClose = false;
  QTest::keyClick(w->SnGrid, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::SNAP), nullptr);
  // The list lives on; a new window shows it again.
  EXPECT_EQ(s.app.State().Snapshots.Snapshots.size(), 3u);
}

// The Snapshots window deleted (as its owner deletes it) with the rename box
// open (Ctrl+N), focused and a name typed: the box losing the focus as Qt
// tears the window down runs nothing of the window (the sanitizer build
// stops on a call into a window half destroyed); the snapshot keeps its name.
TEST_F(ToolWindowsTest, SnapshotsDeletedWithTheRenameBoxOpenRenamesNothing) {
  InstallToolWindows(s.app, nullptr);
  HookToolWindows(s.app);
  Bytes program(540, '\0');
  program.replace(0, 16, "Keys Program    ");
  s.app.Keyboard().BuildCurrentProgram = [&program] { return program; };
  for (int i = 0; i < 2; ++i) s.app.Keyboard().AddSnapshot();
  s.app.Windows().Show(WindowId::SNAP);
  auto* w = dynamic_cast<SNAP*>(s.app.Windows().Loaded(WindowId::SNAP));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  ASSERT_EQ(w->SnGrid->rowCount(), 2);
  const QPoint cell = w->SnGrid->visualRect(w->SnGrid->model()->index(1, 1)).center();
  QTest::mouseClick(w->SnGrid->viewport(), Qt::LeftButton, {}, cell);
  Ctrl(w->SnGrid, Qt::Key_N);
  ASSERT_TRUE(w->RenText->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), w->RenText);
  QTest::keyClicks(w->RenText, "Not Taken");
  const std::deque<Bytes> snapshots = s.app.State().Snapshots.Snapshots;
  delete w;
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::SNAP), nullptr);
  EXPECT_TRUE(s.app.State().Snapshots.Snapshots == snapshots);
}

TEST_F(ToolWindowsTest, DrumMapEditorWithoutAMapDoesNothing) {
  // The editor's user kits, as the store read at a start holds them.
  ASSERT_EQ(s.app.Image().PutDrumKits(std::vector<Bytes>(
                static_cast<std::size_t>(s.app.Profile().UserDrumKitCount()), MakeEmptyDrumKitData())),
            "");
  auto* w = new CubDrmMap(s.app, nullptr);
  w->show();
  QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  w->VScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Ctrl(w->Grid, Qt::Key_S);
  EXPECT_EQ(w->Grid->rowCount(), 0);
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_TRUE(ShortSent(s).empty());
  // GM 88 shows notes 21 to 108 in rising order.
  w->CreateItems[1]->trigger();
  ASSERT_EQ(w->Grid->rowCount(), 88);
  EXPECT_EQ(w->Grid->item(0, kDrumMapColIn)->text(), "A-1");
  EXPECT_EQ(w->Grid->item(87, kDrumMapColIn)->text(), "C7");
  EXPECT_TRUE(w->CreateItems[1]->isChecked());
  EXPECT_FALSE(w->CreateItems[0]->isChecked());
  delete w;
}

class FakeJoystick : public JoystickDevice {
 public:
  void SetEnabled(bool on) override { on_ = on; }
  bool Enabled() const override { return on_; }
  JoystickRange Range() const override { return {0, 65535, 0, 65535}; }
  bool on_ = false;
};

TEST_F(ToolWindowsTest, JoystickWindowWithAFakeDevice) {
  s.app.Config().JoystickXController = 20;
  s.app.Config().JoystickYController = 21;
  auto* w = new jsk(s.app, nullptr, [] { return std::make_unique<FakeJoystick>(); });
  w->show();
  w->vsbb->SetValue(3);
  w->vsaa->SetValue(4);
  EXPECT_EQ(ShortSent(s), (std::vector<Bytes>{Msg(0xB0, 7, 3), Msg(0xB0, 10, 4)}));
  EXPECT_EQ(w->sva->Text(), "4");
  QTest::mouseClick(w->Check1, Qt::LeftButton);
  EXPECT_TRUE(w->Device().Enabled());
  s.link.Sent.clear();
  w->Device().ButtonPressed(1);
  w->Device().Moved(65535, 0);
  w->Device().ButtonReleased(1);
  EXPECT_EQ(ShortSent(s), (std::vector<Bytes>{Msg(0xB0, 7, 127), Msg(0xB0, 10, 127), Msg(0xB0, 7, 0),
                                              Msg(0xB0, 10, 0)}));
  EXPECT_EQ(w->StatA->text(), "0/0");
  EXPECT_EQ(w->vsaa->Value(), 0);
  // The external keyboard's level reaches the meter.
  s.app.Ports().ShowKeyboardLevel(77);
  EXPECT_EQ(w->um->value(), 77);
  EXPECT_TRUE(s.app.State().Tools.JoystickWindowOpen);
  QTest::mouseClick(w->cex, Qt::LeftButton);  // Exit hides
  EXPECT_TRUE(s.app.State().Tools.JoystickWindowOpen);
  delete w;
  EXPECT_FALSE(s.app.State().Tools.JoystickWindowOpen);
}

}  // namespace
}  // namespace pel
