// Where windows open: the main window owns the bank and tool windows, which
// open below its tool bar, and every window lies on the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "app/application.h"
#include "app/ui/key_event_router.h"
#include "app/ui/window_placement.h"
#include "banks/ui/bank_window.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/test_paths.h"

namespace pel {
namespace {

TEST(PositionInside, FramesAreMovedOntoTheArea) {
  const QRect area(0, 20, 800, 580);
  struct Case {
    QRect frame;
    QPoint at;
  };
  for (const Case& c : {Case{QRect(10, 40, 200, 100), QPoint(10, 40)},     // inside: stays
                        Case{QRect(10, -30, 200, 100), QPoint(10, 20)},    // title bar above the screen
                        Case{QRect(700, 550, 200, 100), QPoint(600, 500)}, // past the right and bottom
                        Case{QRect(-50, 10, 200, 100), QPoint(0, 20)},
                        Case{QRect(30, 40, 900, 700), QPoint(0, 20)}}) {   // larger: top left in the area
    EXPECT_EQ(PositionInside(c.frame, area), c.at) << c.frame.x() << "," << c.frame.y();
  }
}

// The first place below the tool bar holds the title bar too: a window
// not yet decorated counts on a title bar like the main window's.
TEST(ClientBelow, TheFrameStartsBelowTheToolBar) {
  const QMargins none, title(1, 24, 1, 1), smallTitle(2, 18, 2, 2);
  struct Case {
    QRect client;
    QMargins known, main;
    QPoint at;
  };
  const int below = 60;
  for (const Case& c : {Case{QRect(10, 30, 200, 100), none, title, QPoint(10, 84)},        // not decorated yet
                        Case{QRect(10, 30, 200, 100), smallTitle, title, QPoint(10, 78)},  // its own frame known
                        Case{QRect(10, 30, 200, 100), none, none, QPoint(10, 60)},         // no window manager
                        Case{QRect(10, 200, 200, 100), none, title, QPoint(10, 200)},      // already below
                        Case{QRect(10, 70, 200, 100), smallTitle, title, QPoint(10, 78)}}) {
    const QPoint at = ClientBelow(c.client, c.known, c.main, below);
    EXPECT_EQ(at, c.at) << c.client.y() << " " << c.known.top() << " " << c.main.top();
    EXPECT_GE(at.y() - (c.known.isNull() ? c.main.top() : c.known.top()), below);
  }
}

class WindowPlacementTest : public ::testing::Test {
 protected:
  WindowPlacementTest() : app(dir.path(), TimerFactory{}, &prompts), commands(app) {
    RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });  // Triton Studio
    LoadWorkingData(app);
    window = std::make_unique<Qmain>(app, commands);
    app.Windows().Register(WindowId::Qmain, window.get());
    links = InstallBankWindows(app, window.get(), commands.Links());
    HookBankWindows(app, commands.Services);
    InstallArpGlobalWindows(app, window.get());
    HookPatternWindows(app);
    window->move(0, 0);
    window->show();
  }
  ~WindowPlacementTest() override {
    app.Windows().CloseAllWindows();
    app.Windows().Unregister(WindowId::Qmain, window.get());
  }
  QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  MainCommands commands;
  std::unique_ptr<Qmain> window;
  std::unique_ptr<ReceiveWindows> links;
};

TEST_F(WindowPlacementTest, TheCombiWindowOpensOwnedBelowTheToolBar) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == window.get() ? focus : window.get(), Qt::Key_F4);  // COMBINATION
  qApp->removeEventFilter(&router);
  auto* combi = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
  ASSERT_NE(combi, nullptr);
  ASSERT_TRUE(combi->isVisible());
  EXPECT_TRUE(combi->isWindow());
  EXPECT_EQ(combi->parentWidget(), window.get());  // owned: stays above the main window and goes with it
  EXPECT_EQ(combi->windowType(), Qt::Tool);
  const int below = window->Placer().BelowToolBar();
  EXPECT_GT(below, window->geometry().top());
  EXPECT_GE(combi->frameGeometry().top(), below);
  EXPECT_TRUE(Screen().contains(combi->frameGeometry().topLeft()));
}

// A window taller than the room below the tool bar shrinks to that room
// rather than covering the tool bar.
TEST_F(WindowPlacementTest, ATallOwnedWindowShrinksBelowTheToolBar) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const int below = window->Placer().BelowToolBar();
  auto* tall = new QWidget(window.get());
  MakeOwnedWindow(tall);
  tall->resize(300, Screen().height() + 200);
  tall->show();
  EXPECT_GE(tall->frameGeometry().top(), below);
  EXPECT_LE(tall->frameGeometry().bottom(), Screen().bottom());
  // One that cannot shrink that far stays on the screen, its top left in it.
  auto* stiff = new QWidget(window.get());
  MakeOwnedWindow(stiff);
  stiff->setMinimumHeight(Screen().height() - below + 10);
  stiff->show();
  EXPECT_GE(stiff->frameGeometry().top(), Screen().top());
  EXPECT_LT(stiff->frameGeometry().top(), below);
  delete tall;
  delete stiff;
}

TEST_F(WindowPlacementTest, PatternEditOpensOnTheScreen) {
  app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
  ShowArpeggiatorWindow(app);
  auto* arp = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::A_Cnt_Arp));
  ASSERT_NE(arp, nullptr);
  app.State().Edit.CurrentPattern = 8;  // a user pattern
  QTest::keyClick(arp, Qt::Key_E);
  auto* edit = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::BANKS_Arp));
  ASSERT_TRUE(edit && edit->isVisible());
  EXPECT_EQ(edit->windowType(), Qt::Tool);
  EXPECT_EQ(arp->windowType(), Qt::Tool);
  // Its title bar on the screen; all of it wherever it can shrink to fit.
  const QRect frame = edit->frameGeometry();
  EXPECT_GE(frame.top(), Screen().top());
  EXPECT_GE(frame.left(), Screen().left());
  if (edit->minimumHeight() <= Screen().height()) {
    EXPECT_LE(frame.bottom(), Screen().bottom());
  }
  if (edit->minimumWidth() <= Screen().width()) {
    EXPECT_LE(frame.right(), Screen().right());
  }
  EXPECT_TRUE(arp->frameGeometry().top() >= Screen().top());
  // A window put above the screen comes back onto it when shown again.
  edit->hide();
  edit->move(edit->x(), -200);
  QTest::keyClick(arp, Qt::Key_E);
  ASSERT_TRUE(edit->isVisible());
  EXPECT_GE(edit->frameGeometry().top(), Screen().top());
}

// Pattern Edit opens at the top left below the tool bar each time: closed
// and opened again, or opened again while it is shown somewhere else.
TEST_F(WindowPlacementTest, PatternEditOpensAgainWhereItFirstOpened) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
  ShowArpeggiatorWindow(app);
  auto* arp = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::A_Cnt_Arp));
  ASSERT_NE(arp, nullptr);
  app.State().Edit.CurrentPattern = 8;  // a user pattern
  QTest::keyClick(arp, Qt::Key_E);
  auto* edit = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::BANKS_Arp));
  ASSERT_TRUE(edit && edit->isVisible());
  const QRect first = edit->frameGeometry();
  EXPECT_GE(first.top(), window->Placer().BelowToolBar());
  EXPECT_EQ(first.left(), Screen().left());
  edit->close();
  ASSERT_FALSE(edit->isVisible());
  QTest::keyClick(arp, Qt::Key_E);
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->frameGeometry(), first);
  edit->move(first.topLeft() + QPoint(40, 30));
  QTest::keyClick(arp, Qt::Key_E);
  EXPECT_EQ(edit->frameGeometry(), first);
}

}  // namespace
}  // namespace pel
