// An item of the menu a button pops up, for the window tests.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace pel::test {

// Chosen as the user does: a click on the button, then the item of that
// caption in the menu that pops up (the menu is closed again). Null when no
// menu popped up or it has no such item.
inline QAction* PoppedUpItem(QAbstractButton* button, const QString& caption) {
  QTest::mouseClick(button, Qt::LeftButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return nullptr;
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == caption) item = a;
  menu->hide();
  return item;
}

}  // namespace pel::test
