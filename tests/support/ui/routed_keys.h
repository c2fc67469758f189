// A Ctrl key typed on a window as the program receives it: through the key
// router, which hands Ctrl letters to the window's shortcuts.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/key_routing.h"
#include "app/ui/key_event_router.h"

namespace pel::test {

inline void TypeCtrlKey(KeyRouter& keys, QWidget* window, Qt::Key key) {
  KeyEventRouter router(keys);
  qApp->installEventFilter(&router);
  QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
  QApplication::sendEvent(window, &press);
  qApp->removeEventFilter(&router);
}

}  // namespace pel::test
