// The grid whose cell only the user's hand picks: what Qt or the program does
// to its current cell picks nothing; a press, a drag over the cells and a key
// on the grid pick, the mouse and the keys alike.
#include "app/ui/hand_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include <gtest/gtest.h>

namespace pel {
namespace {

struct Pick {
  int Row, Column;
  bool operator==(const Pick&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pick& p) { return out << "(" << p.Row << ", " << p.Column << ")"; }

// A window with a box over a grid of eight rows, the box first in the focus
// chain: hiding the focused box gives the grid the focus, as the bank
// windows' rename boxes do. The grid is new: nothing has set its current
// cell yet (Qt then makes the first cell current as the grid takes the
// focus).
struct GridStand {
  QWidget window;
  QLineEdit* box = new QLineEdit(&window);
  HandGrid* grid = new HandGrid(8, 2, &window);
  std::vector<Pick> picks;

  GridStand() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(grid);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 2; ++c) grid->setItem(r, c, new QTableWidgetItem(QString("%1.%2").arg(r).arg(c)));
    QObject::connect(grid, &HandGrid::CellPicked, [this](int row, int column) { picks.push_back({row, column}); });
    window.resize(300, 400);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QPoint At(int row, int column = 1) const { return grid->visualRect(grid->model()->index(row, column)).center(); }
};

// Nothing but a hand: the focus coming by every road a program or Qt gives
// it, the current cell set, rows removed under it and the model reset. A
// grid taking the focus makes no cell current, and without one it shows no
// slot chosen: a key then moves nothing and picks nothing, until a click
// picks a cell; the keys move on from there.
TEST(HandGridFocusTest, WhatQtOrTheProgramDoesToTheCurrentCellPicksNothing) {
  const struct {
    const char* what;
    std::function<void(GridStand&)> act;
    bool focused;  // the grid has the focus after it and holds no current cell
  } roads[] = {
      {"the focused box hidden", [](GridStand& s) {
         s.box->setFocus();
         ASSERT_EQ(QApplication::focusWidget(), s.box);
         s.box->hide();
       }, true},
      {"Tab from the box", [](GridStand& s) {
         s.box->setFocus();
         QTest::keyClick(s.box, Qt::Key_Tab);
       }, true},
      {"the focus set", [](GridStand& s) { s.grid->setFocus(Qt::OtherFocusReason); }, true},
      {"the window activated again", [](GridStand& s) {
         s.grid->setFocus();
         QLineEdit other;
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         s.window.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
       }, true},
      {"the current cell set", [](GridStand& s) { s.grid->setCurrentCell(5, 1); }, false},
      {"rows removed under the current cell", [](GridStand& s) {
         s.grid->setCurrentCell(6, 1);
         s.grid->setRowCount(3);
       }, false},
      {"the model reset", [](GridStand& s) {
         s.grid->setCurrentCell(2, 0);
         s.grid->clear();
         s.grid->setRowCount(8);
         s.grid->setFocus();
       }, false},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    GridStand s;
    road.act(s);
    EXPECT_TRUE(s.picks.empty()) << s.picks.front();
    if (!road.focused) continue;
    ASSERT_EQ(QApplication::focusWidget(), s.grid);
    EXPECT_EQ(s.grid->currentRow(), -1);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Tab}) QTest::keyClick(s.grid, key);
    EXPECT_TRUE(s.picks.empty()) << s.picks.front();
    EXPECT_EQ(s.grid->currentRow(), -1);
    EXPECT_TRUE(s.grid->selectedItems().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), s.grid);
    QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {}, s.At(4));
    QTest::keyClick(s.grid, Qt::Key_Down);
    EXPECT_EQ(s.picks, (std::vector<Pick>{{4, 1}, {5, 1}}));
  }
}

struct HandGridTest : ::testing::Test, GridStand {};

// The hand: a left press picks its cell, the current one too; the right
// button picks nothing; a drag over the cells picks each cell it reaches;
// a key that moves the current cell picks where it lands, a key that does not
// move it picks nothing; a double click on the cell just picked picks it once.
TEST_F(HandGridTest, APressADragAndAKeyPick) {
  QWidget* viewport = grid->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, At(3));
  EXPECT_EQ(picks, (std::vector<Pick>{{3, 1}}));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, At(3));
  EXPECT_EQ(picks.size(), 2u);
  picks.clear();
  // The current cell set by the program is picked by a press on it.
  grid->setCurrentCell(5, 1);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, At(5));
  EXPECT_EQ(picks, (std::vector<Pick>{{5, 1}}));
  picks.clear();
  QTest::mouseClick(viewport, Qt::RightButton, {}, At(1));
  EXPECT_TRUE(picks.empty());
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, At(5));
  EXPECT_EQ(picks, (std::vector<Pick>{{5, 1}}));
  picks.clear();

  QTest::mousePress(viewport, Qt::LeftButton, {}, At(1));
  QTest::mouseMove(viewport, At(2));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(2));
  EXPECT_EQ(picks, (std::vector<Pick>{{1, 1}, {2, 1}}));
  picks.clear();

  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_A);
  QTest::keyClick(grid, Qt::Key_Left);  // already in the first column
  EXPECT_EQ(picks, (std::vector<Pick>{{3, 1}, {3, 0}}));
}

// Three grids of one window that show one slot chosen among them (the bank
// windows' banks): the keys are where the eye is.
struct ShownSlotStand {
  QWidget window;
  QLineEdit* box = new QLineEdit(&window);
  HandGrid* grids[3] = {new HandGrid(8, 2, &window), new HandGrid(8, 2, &window), new HandGrid(8, 2, &window)};
  ShownSlotKeys* keys;
  HandGrid::ShownSlot shown;
  std::vector<std::pair<int, Pick>> picks;

  ShownSlotStand() {
    keys = new ShownSlotKeys(&window, [this] { return shown; });
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    for (int g = 0; g < 3; ++g) {
      HandGrid* grid = grids[g];
      layout->addWidget(grid);
      grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
      grid->setSelectionMode(QAbstractItemView::SingleSelection);
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 2; ++c) grid->setItem(r, c, new QTableWidgetItem(QString("%1.%2").arg(r).arg(c)));
      QObject::connect(grid, &HandGrid::CellPicked,
                       [this, g](int row, int column) { picks.push_back({g, {row, column}}); });
      keys->Add(grid);
    }
    window.resize(300, 700);
  }
  QPoint At(int grid, int row) const { return grids[grid]->visualRect(grids[grid]->model()->index(row, 1)).center(); }
  void Show() {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

// The window shows slot 5 of its third grid chosen. The keys go to that grid,
// slot 5 current in it, by every road but a hand's left press on another
// grid: the window first shown, a Tab from the box, the focused box hidden,
// the first grid given the focus, a right press on it, the window activated
// again, a press below the rows of another grid. Down then picks slot 6 of
// the third grid. A left press on another grid's cell picks it there.
TEST(HandGridShownSlotTest, TheKeysGoToTheGridOfTheSlotShownChosen) {
  const struct {
    const char* what;
    std::function<void(ShownSlotStand&)> act;
  } roads[] = {
      {"the window first shown", [](ShownSlotStand&) {}},
      {"Tab from the box", [](ShownSlotStand& s) {
         s.box->setFocus();
         QTest::keyClick(s.box, Qt::Key_Tab);
       }},
      {"the focused box hidden", [](ShownSlotStand& s) {
         s.box->setFocus();
         s.box->hide();
       }},
      {"the first grid given the focus", [](ShownSlotStand& s) { s.grids[0]->setFocus(Qt::OtherFocusReason); }},
      {"a right press on the first grid", [](ShownSlotStand& s) {
         s.box->setFocus();
         QTest::mouseClick(s.grids[0]->viewport(), Qt::RightButton, {}, s.At(0, 2));
       }},
      {"the window activated again", [](ShownSlotStand& s) {
         s.grids[0]->setFocus();
         QLineEdit other;
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         s.box->setFocus();
         s.box->hide();
         s.window.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
       }},
      {"a press below the rows", [](ShownSlotStand& s) {
         s.grids[1]->setRowCount(2);
         QWidget* viewport = s.grids[1]->viewport();
         QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 3));
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    ShownSlotStand s;
    s.shown = {s.grids[2], 5, 1};
    s.Show();
    road.act(s);
    EXPECT_TRUE(s.picks.empty());
    ASSERT_EQ(QApplication::focusWidget(), s.grids[2]);
    EXPECT_EQ(s.grids[2]->currentRow(), 5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(s.picks, (std::vector<std::pair<int, Pick>>{{2, {6, 1}}}));
  }
  ShownSlotStand s;
  s.shown = {s.grids[2], 5, 1};
  s.Show();
  QTest::mouseClick(s.grids[0]->viewport(), Qt::LeftButton, {}, s.At(0, 3));
  EXPECT_EQ(QApplication::focusWidget(), s.grids[0]);
  EXPECT_EQ(s.picks, (std::vector<std::pair<int, Pick>>{{0, {3, 1}}}));
}

// The window shows no slot chosen (its grid hidden): a grid that takes the
// keys keeps them, its current cell kept, and no key on it selects until a
// hand picks a slot.
TEST(HandGridShownSlotTest, WithNoSlotShownChosenNoKeySelectsUntilAHandPicks) {
  ShownSlotStand s;
  s.grids[1]->setCurrentCell(2, 1);
  s.shown = {s.grids[2], 5, 1};
  s.grids[2]->hide();
  s.Show();
  s.grids[1]->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), s.grids[1]);
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home}) QTest::keyClick(s.grids[1], key);
  EXPECT_TRUE(s.picks.empty());
  EXPECT_EQ(s.grids[1]->currentRow(), 2);
  QTest::mouseClick(s.grids[1]->viewport(), Qt::LeftButton, {}, s.At(1, 4));
  QTest::keyClick(s.grids[1], Qt::Key_Down);
  EXPECT_EQ(s.picks, (std::vector<std::pair<int, Pick>>{{1, {4, 1}}, {1, {5, 1}}}));
}

}  // namespace
}  // namespace pel
