// An item of the menu a button pops up, for the window tests.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace pel::test {

// Chosen as the user does: a click on the button, then the item of that
// caption in the menu that pops up (the menu is closed again). Null when no
// menu popped up or it has no such item.
// With a path, the item is found through the submenus named before it.
inline QAction* PoppedUpItem(QAbstractButton* button, const std::vector<QString>& path) {
  QTest::mouseClick(button, Qt::LeftButton);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!popup) return nullptr;
  QMenu* menu = popup;
  QAction* item = nullptr;
  for (const QString& caption : path) {
    item = nullptr;
    if (!menu) break;
    for (QAction* a : menu->actions())
      if (a->text() == caption) item = a;
    if (!item) break;
    menu = item->menu();
  }
  popup->hide();
  return item;
}
inline QAction* PoppedUpItem(QAbstractButton* button, const QString& caption) {
  return PoppedUpItem(button, std::vector<QString>{caption});
}

// The first item of `menu` whose caption starts with `starting` (null: none).
inline QAction* MenuItem(QMenu* menu, const QString& starting) {
  for (QAction* a : menu->actions())
    if (a->text().startsWith(starting)) return a;
  return nullptr;
}

// The item starting with `starting` of the menu a button pops up, chosen as
// the user does: a click on the button, then a click on the item, which must
// be there and enabled; the menu closes.
inline void ChoosePoppedUp(QAbstractButton* button, const QString& starting) {
  QTest::mouseClick(button, Qt::LeftButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* item = MenuItem(menu, starting);
  ASSERT_NE(item, nullptr) << starting.toStdString();
  ASSERT_TRUE(item->isEnabled()) << starting.toStdString();
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  EXPECT_FALSE(menu->isVisible());
}

}  // namespace pel::test
