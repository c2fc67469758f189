// The user's ways into the bank windows' grids and the Bank Manager's menus,
// for the window tests: a window shown by its mode, clicks on a slot's cell,
// the slot popup, a Ctrl key on a row, the name panel, a Bank Manager
// panel's item.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "banks/ui/bank_window.h"
#include "files/ui/bank_manager_window.h"
#include "support/ui/popup_menus.h"

namespace pel::test {

// The bank window of the mode, shown by its mode and made the active window.
inline BankWindow* ShownBankWindow(Application& app, bool combi) {
  app.Modes().SelectMode(combi ? 1 : 0);
  auto* w = dynamic_cast<BankWindow*>(app.Windows().Loaded(combi ? WindowId::BANKS_Cmb : WindowId::BANKS_Prg));
  if (w) {
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
  }
  return w;
}

inline QPoint CellCenter(QTableWidget* grid, int row, int column = 1) {
  grid->scrollToItem(grid->item(row, column));
  return grid->visualItemRect(grid->item(row, column)).center();
}

inline void ClickCell(QTableWidget* grid, int row, int column = 1) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(grid, row, column));
}

// A right click on a slot: whether the popup shows the item enabled; a
// click on it when it is and `choose`, else the popup is closed.
inline bool SlotPopupItem(BankWindow* w, int bank, int row, QAction* BankWindow::*item, bool choose = true) {
  QTableWidget* grid = w->PrGrid(bank);
  QTest::mousePress(grid->viewport(), Qt::RightButton, {}, CellCenter(grid, row));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  EXPECT_EQ(menu, w->mnuPOP);
  if (menu != w->mnuPOP) return false;
  QAction* action = w->*item;
  const bool enabled = action->isEnabled();
  if (choose && enabled)
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  else
    menu->hide();
  EXPECT_FALSE(menu->isVisible());
  // The right button is let go, elsewhere: left pressed, the program would
  // take it for a control still held (a drag's refusals wait for it).
  QWidget elsewhere;
  elsewhere.show();
  QTest::mouseRelease(&elsewhere, Qt::RightButton);
  return enabled;
}

// A Ctrl key typed into a grid after a click on its row (which, in the play
// layout, selects the row's slot).
inline void CtrlKeyOnRow(QTableWidget* grid, int row, Qt::Key key) {
  grid->window()->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(grid->window()));
  ClickCell(grid, row, 1);
  EXPECT_TRUE(grid->hasFocus());
  QTest::keyClick(grid, key, Qt::ControlModifier);
}

// A name typed over the current item's name panel (a click on it, the name,
// Return): an edit not written.
inline void Rename(BankWindow* w, const char* name) {
  QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
  ASSERT_TRUE(w->ReText->isVisible());
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, name);
  QTest::keyClick(w->ReText, Qt::Key_Return);
}

// An item of a Bank Manager panel's menu, chosen as the user does.
inline void ChooseInManager(Tri_Load* manager, int panel, const std::vector<QString>& path) {
  QAction* item = PoppedUpItem(manager->mnpFile[static_cast<std::size_t>(panel)], path);
  EXPECT_NE(item, nullptr) << path.back().toStdString();
  if (item) item->trigger();
}

}  // namespace pel::test
