#include "app/ui/hand_grid.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>

namespace pel {

bool HandGrid::ByHand(Hand hand, const QModelIndex& under, QEvent* event) {
  const QPersistentModelIndex before = currentIndex();
  const QPersistentModelIndex cell = under;
  const bool handled = hand == Hand::Key ? QTableWidget::event(event) : QTableWidget::viewportEvent(event);
  const QModelIndex now = currentIndex();
  if (!now.isValid()) return handled;
  const bool moved = now != QModelIndex(before);
  const bool picked = hand == Hand::Key ? moved : now == QModelIndex(cell) && (moved || hand == Hand::Press);
  if (picked) emit CellPicked(now.row(), now.column());
  return handled;
}

bool HandGrid::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) return ByHand(Hand::Key, {}, event);
  return QTableWidget::event(event);
}

bool HandGrid::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      // A double click on the cell its first press picked picks nothing
      // more; on another cell Qt takes it for a press there.
      return ByHand(event->type() == QEvent::MouseButtonPress ? Hand::Press : Hand::Move,
                    indexAt(mouse->position().toPoint()), event);
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!(mouse->buttons() & Qt::LeftButton)) break;
      return ByHand(Hand::Move, indexAt(mouse->position().toPoint()), event);
    }
    default: break;
  }
  return QTableWidget::viewportEvent(event);
}

void HandGrid::focusInEvent(QFocusEvent* event) {
  const bool none = !currentIndex().isValid();
  QTableWidget::focusInEvent(event);
  if (none && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
}

}  // namespace pel
