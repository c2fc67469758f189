/*
 * Ties a tool window's lifetime to the window registry: the constructor registers it and the
 * destructor unregisters it under the same id. Closing, by Esc or UnloadWindow, deletes the object
 * through WA_DeleteOnClose, whereas hiding keeps it.
 */
#include "tools/ui/tool_window.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "app/ui/window_placement.h"
#include "app/application.h"
#include "app/ui/key_event_router.h"

namespace pel {

ToolWindow::ToolWindow(Application& app, WindowId id, int shortcutNumber, QWidget* owner)
    : QWidget(owner, Qt::Window), app_(app), id_(id) {
  MakeOwnedWindow(this);
  setAttribute(Qt::WA_DeleteOnClose);
  SetShortcutWindowNumber(this, shortcutNumber);
  app_.Windows().Register(id_, this);
}

ToolWindow::~ToolWindow() { app_.Windows().Unregister(id_, this); }

void ToolWindow::ShowWindow() {
  // show() alone would leave a minimized window minimized.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void ToolWindow::ShowOnTop() {
  // Qt hides a visible window when its flags change, so it is hidden first and shown again by
  // ShowWindow.
  hide();
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  ShowWindow();
}

void ToolWindow::UnloadWindow() { close(); }

void ToolWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

QPixmap ToolBackground(int id, QSize size) {
  // An empty size becomes 1 by 1, since a painter needs a pixmap with area.
  QPixmap p(size.isEmpty() ? QSize(1, 1) : size);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, p.height());
  if (id == 202) {
    grad.setColorAt(0, QColor(58, 62, 70));
    grad.setColorAt(1, QColor(28, 30, 36));
  } else {
    grad.setColorAt(0, QColor(70, 74, 84));
    grad.setColorAt(1, QColor(36, 38, 46));
  }
  g.fillRect(p.rect(), grad);
  g.setPen(QColor(255, 255, 255, 18));
  for (int y = 0; y < p.height(); y += 4) g.drawLine(0, y, p.width(), y);
  return p;
}

}  // namespace pel
