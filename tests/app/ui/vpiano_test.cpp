/*
 * Drives the on-screen piano, its popup menus, the category grid and the learned controller with
 * simulated events, then reads back labels, configuration and state. The piano fixture puts a
 * recorder in place of the keyboard's SendShort hook, so notes can be compared as lists of status,
 * note and velocity. Each piano test gets a fresh Application in a temporary directory. The popup
 * menus live in a separately loaded window, which the fixture deletes after the piano and before
 * the application.
 */
#include "app/ui/vpiano.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/initial_records.h"
#include "app/ui/grid_routines.h"
#include "app/ui/menus_window.h"
#include "midi/midi_ports.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using Msg = std::array<int, 3>;

struct PianoPanel : ::testing::Test {
  test::TempDir dir;
  Application app{dir.path()};
  std::vector<Msg> sent;
  std::unique_ptr<VPiano> piano;
  PianoPanel() {
    app.ChooseModel(kModelTriton, false);
    // A known velocity makes the expected messages exact: note 60 goes out as 0x90, 60, 100.
    app.Config().NoteVelocity = 100;
    app.Keyboard().SendShort = [this](int s, int a, int b) { sent.push_back({s, a, b}); };
    piano = std::make_unique<VPiano>(app);
    piano->show();
  }
  ~PianoPanel() override {
    piano.reset();
    if (auto* m = app.Windows().Loaded(WindowId::MENUS)) delete dynamic_cast<MENUS*>(m);
  }
  QPoint Center(int note) const { return piano->Keys()->KeyRect(note).center(); }
};

TEST_F(PianoPanel, MouseSweepPlaysAndDropReleases) {
  PianoKeys* keys = piano->Keys();
  EXPECT_EQ(keys->KeyAt(Center(61)), 61);  // black key over the white ones
  EXPECT_EQ(keys->KeyAt(Center(60)), 60);
  QTest::mousePress(keys, Qt::LeftButton, {}, Center(60));
  QTest::mouseMove(keys, Center(60) + QPoint(1, 0));  // same key: nothing new
  {
    // Built by hand to say that the left button is held during the move: the fourth argument is
    // the button that changed, none, and the fifth the buttons that are down.
    QMouseEvent move(QEvent::MouseMove, QPointF(Center(62)), keys->mapToGlobal(QPointF(Center(62))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(keys, &move);
  }
  // Sliding on to 62 does not end 60. Both stay marked until the button goes up, and the note-offs
  // then follow in the order played.
  EXPECT_TRUE(keys->IsMarked(60));
  EXPECT_TRUE(keys->IsMarked(62));
  EXPECT_EQ(app.State().Status.StatA, " Key: D4");
  QTest::mouseRelease(keys, Qt::LeftButton, {}, Center(62));
  EXPECT_EQ(sent, (std::vector<Msg>{{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 0}, {0x80, 62, 0}}));
  EXPECT_FALSE(keys->IsMarked(60));
  EXPECT_FALSE(keys->IsMarked(62));
}

TEST_F(PianoPanel, PcKeysPlayThroughTheSliders) {
  // The key goes to the volume slider and not to the piano keys, so a slider with the focus must
  // pass playing keys on.
  QTest::keyPress(piano->VolS(), Qt::Key_X);
  EXPECT_TRUE(piano->Keys()->IsMarked(48));
  QTest::keyRelease(piano->VolS(), Qt::Key_X);
  EXPECT_EQ(sent, (std::vector<Msg>{{0x90, 48, 100}, {0x80, 48, 0}}));
  EXPECT_FALSE(piano->Keys()->IsMarked(48));

  // The stored channel counts from 0 and the label from 1, so value 1 reads Ch. 2.
  QTest::keyClick(piano->MidS(), Qt::Key_Asterisk, Qt::KeypadModifier);
  EXPECT_EQ(piano->MidS()->value(), 1);
  EXPECT_EQ(piano->MidP()->text(), "Ch. 2");
  EXPECT_EQ(app.Config().PlayChannel, 1);
  QTest::keyClick(piano->VolS(), Qt::Key_1, Qt::KeypadModifier);
  EXPECT_EQ(piano->PiLab()->text(), "Major");
}

TEST_F(PianoPanel, SlidersSetVelocityAndChannel) {
  piano->VolS()->setValue(77);
  EXPECT_EQ(app.Config().NoteVelocity, 77);
  EXPECT_EQ(piano->VolP()->text(), "77");
  piano->MidS()->setValue(15);
  EXPECT_EQ(app.Config().PlayChannel, 15);
  EXPECT_EQ(piano->MidP()->text(), "Ch. 16");
  EXPECT_EQ(piano->PiLab()->text(), "Key");
  EXPECT_EQ(piano->PiLab()->toolTip(), "Piano Mode");
}

TEST_F(PianoPanel, PlayModeMenuOfMenus) {
  MENUS* menus = MENUS::Of(app);
  ASSERT_EQ(MENUS::Of(app), menus);  // loaded once
  QMenu* menu = menus->Menu(PopupMenu::ShowPiano);
  ASSERT_EQ(menu->actions().size(), 9);
  EXPECT_EQ(menu->actions()[0]->text(), "&Key");
  menu->actions()[7]->trigger();
  EXPECT_EQ(app.State().Keyboard.PlayMode, 7);
  EXPECT_EQ(piano->PiLab()->text(), "Major 7 (2)");
  EXPECT_EQ(menus->Menu(PopupMenu::KNAssign)->actions().size(), 125);
}

struct SendingActions : PopupActions {
  std::vector<std::array<int, 4>> sent;
  void SendProgramParameter(int m, int g, int p, int v) override { sent.push_back({m, g, p, v}); }
};

TEST_F(PianoPanel, MenuChoiceSendsThroughItsActions) {
  MENUS* menus = MENUS::Of(app);
  SendingActions actions;
  menus->SetActions(actions);
  app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
  // The tag text becomes the parameter number and the action's index the value: tag 30 with action
  // 29 sends 30, 29.
  menus->Model().SetTag(PopupMenu::KNAssign, "30");
  menus->Menu(PopupMenu::KNAssign)->actions()[29]->trigger();
  EXPECT_EQ(actions.sent, (std::vector<std::array<int, 4>>{{3, 0, 30, 29}}));
  menus->Model().SetMossEntries({"a", "b"});
  menus->Popup(PopupMenu::MossMenu, QPoint(0, 0));
  EXPECT_EQ(menus->Menu(PopupMenu::MossMenu)->actions().size(), 2);
  menus->Menu(PopupMenu::MossMenu)->hide();
}

TEST(GridRoutines, CategoryGridAndRenameBox) {
  ModelProfile profile;
  SelectModel(profile, kModelTriton, 0);
  TritonImage image(profile, RecordWidth::Model);
  Bytes program = MakeInitialProgram(kModelTriton);
  // The category is read from the record itself, so the filter matches both stored copies whatever
  // value the initial program holds.
  const int c = rec::Get(program, profile.Program.CategoryOffset) % 16;
  ASSERT_EQ(image.PutProgram(2, 5, program), "");
  ASSERT_EQ(image.PutProgram(6, 127, program), "");  // GM bank
  QWidget host;
  auto* grid = new QTableWidget(&host);
  grid->setGeometry(10, 20, 400, 200);
  FillProgramCategoryGrid(grid, image, profile, c);
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->columnCount(), 5);
  EXPECT_EQ(grid->item(0, 0)->text(), "C005");
  EXPECT_EQ(grid->item(1, 0)->text(), "GM127");
  EXPECT_EQ(grid->item(1, 3)->text(), "6");
  EXPECT_EQ(grid->item(1, 4)->text(), "127");
  // The image holds no combination, so this refill has to remove the two program rows.
  FillCombiCategoryGrid(grid, image, profile, c);
  EXPECT_EQ(grid->rowCount(), 0);

  FillProgramCategoryGrid(grid, image, profile, c);
  host.resize(500, 300);
  host.show();
  grid->setCurrentCell(1, 1);
  auto* box = new QLineEdit(&host);
  box->hide();
  ShowRenameBox(box, grid, "New name");
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "New name");
  EXPECT_EQ(box->property("tag").toString(), "1");
  const QRect cell = grid->visualRect(grid->model()->index(1, 1));
  EXPECT_EQ(box->geometry().size(), cell.size());
  // visualRect counts from the viewport's corner while the box is a child of host, so the corner
  // is mapped before comparing.
  EXPECT_EQ(box->geometry().topLeft(), grid->viewport()->mapTo(&host, cell.topLeft()));
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST_F(PianoPanel, FocusedSliderIsMovedByTheLearnedController) {
  QWidget page;
  auto* cutoff = new QSlider(Qt::Horizontal, &page);
  cutoff->setRange(0, 99);
  cutoff->setToolTip("Cutoff");
  cutoff->setProperty("parameterNumber", 12);
  int changes = 0;
  QObject::connect(cutoff, &QSlider::valueChanged, [&changes](int) { ++changes; });
  page.show();
  QApplication::setActiveWindow(&page);
  cutoff->setFocus();
  QApplication::processEvents();
  if (QApplication::focusWidget() != cutoff) GTEST_SKIP() << "no focus on this platform";
  app.Config().PlayChannel = 0;
  app.Config().LearnControllerNumber = 20;
  // 0xB0 is a control change on the first channel, matching PlayChannel 0, for the learned
  // controller 20. Over the range 0 to 99, 64 scales to 64 * 99 / 128 = 49.5.
  app.Ports().OnKeyboardMessage(Bytes{static_cast<char>(0xB0), 20, 64});  // from the external keyboard
  EXPECT_EQ(cutoff->value(), 50);  // 49.5 to even
  EXPECT_EQ(app.State().Status.StatA, " Val: 50 Par: 12 - Cutoff");
  cutoff->setValue(10);
  // setValue has just raised a change of its own, so the count starts again here.
  changes = 0;
  app.State().Keyboard.LearnLastValue = 0;
  app.Keyboard().Keyboard().MoveLearnTarget(13);  // 10.05 -> 10: the slider's own value, still a change event
  EXPECT_EQ(changes, 1);
  // Deleting the slider takes it off the page's child list, so the page does not delete it a
  // second time.
  delete cutoff;
  app.Keyboard().Keyboard().MoveLearnTarget(100);  // the control is gone: nothing
}

}  // namespace
}  // namespace pel
