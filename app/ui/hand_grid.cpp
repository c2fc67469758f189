#include "app/ui/hand_grid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <algorithm>

namespace pel {

namespace {

bool PressedByHand(const QFocusEvent* event) {
  // A right press gives the focus with the mouse's reason too: only the left
  // button's press is the hand choosing on the grid.
  return event->reason() == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

}  // namespace

HandGrid::ShownSlot HandGrid::Shown() {
  ShownSlot s;
  if (shown_) {
    s = shown_();
  } else if (currentIndex().isValid()) {
    s = {this, currentRow(), currentColumn()};
  }
  if (!s.Grid || !s.Grid->isVisible() || !s.Grid->isEnabled() || s.Row < 0 || s.Row >= s.Grid->rowCount()) return {};
  return s;
}

bool HandGrid::MakeShownSlotCurrent(const ShownSlot& shown) {
  HandGrid* grid = shown.Grid;
  if (!grid) return false;
  const int column = shown.Column >= 0 ? shown.Column : std::max(0, grid->currentColumn());
  if (grid->currentRow() != shown.Row || grid->currentColumn() != column) grid->setCurrentCell(shown.Row, column);
  // The keys move on from the slot shown chosen.
  grid->waitsForHand_ = false;
  return true;
}

void HandGrid::KeysArrived(Qt::FocusReason reason) {
  // A grid on its own shows chosen its current cell: it holds it already.
  if (!shown_) return;
  const ShownSlot shown = Shown();
  // The window shows no slot chosen: the keys stay, selecting nothing until
  // a hand picks.
  waitsForHand_ = !shown.Grid;
  if (!shown.Grid) return;
  MakeShownSlotCurrent(shown);
  if (shown.Grid != this) shown.Grid->setFocus(reason);
}

bool HandGrid::ByHand(Hand hand, const QModelIndex& under, QEvent* event) {
  const QPersistentModelIndex before = currentIndex();
  const QPersistentModelIndex cell = under;
  // A key moves on only from the slot shown chosen: from no current cell, or
  // while the grid waits for a hand, it moves nothing (the current cell and
  // the selection are put back) and picks nothing.
  const bool keyMoves = before.isValid() && !waitsForHand_;
  const QItemSelection selected = hand == Hand::Key && !keyMoves ? selectionModel()->selection() : QItemSelection();
  const bool handled = hand == Hand::Key ? QTableWidget::event(event) : QTableWidget::viewportEvent(event);
  const QModelIndex now = currentIndex();
  if (hand == Hand::Key && !keyMoves) {
    if (now != QModelIndex(before)) {
      if (before.isValid())
        selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
      else
        selectionModel()->clearCurrentIndex();
      selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
    }
    return handled;
  }
  const bool moved = now.isValid() && now != QModelIndex(before);
  const bool picked =
      now.isValid() && (hand == Hand::Key ? moved : now == QModelIndex(cell) && (moved || hand == Hand::Press));
  if (picked) {
    if (hand != Hand::Key) waitsForHand_ = false;
    emit CellPicked(now.row(), now.column());
  } else if (hand == Hand::Press && hasFocus()) {
    // A press that picked no cell (below the last row) leaves the keys to
    // the shown slot's grid.
    KeysArrived(Qt::MouseFocusReason);
  }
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
  if (!PressedByHand(event)) KeysArrived(event->reason());
}

// ---------------------------------------------------------------------------
// ShownSlotKeys

ShownSlotKeys::ShownSlotKeys(QWidget* window, std::function<HandGrid::ShownSlot()> shown)
    : QObject(window), window_(window), shown_(std::move(shown)) {
  window->installEventFilter(this);
}

void ShownSlotKeys::Add(HandGrid* grid) {
  grids_.emplace_back(grid);
  // A grid on its own shows chosen its current cell, as HandGrid does
  // without being told.
  if (!shown_) return;
  const QPointer<ShownSlotKeys> self(this);
  grid->FollowShownSlot([self] { return self ? self->Shown() : HandGrid::ShownSlot{}; });
}

HandGrid::ShownSlot ShownSlotKeys::Shown() const {
  HandGrid::ShownSlot s;
  if (shown_) {
    s = shown_();
  } else if (!grids_.empty() && grids_.front() && grids_.front()->currentIndex().isValid()) {
    HandGrid* grid = grids_.front();
    s = {grid, grid->currentRow(), grid->currentColumn()};
  }
  if (!s.Grid || !s.Grid->isVisible() || !s.Grid->isEnabled() || s.Row < 0 || s.Row >= s.Grid->rowCount()) return {};
  return s;
}

void ShownSlotKeys::Give(bool always) {
  const HandGrid::ShownSlot shown = Shown();
  if (!shown.Grid) return;
  // Where the window's keys are, or go when it is activated.
  QWidget* keys = window_->focusWidget();
  const bool onGrid =
      std::any_of(grids_.begin(), grids_.end(), [keys](const QPointer<HandGrid>& g) { return g == keys; });
  if (!always && keys && keys != window_ && keys->isVisible() && !onGrid) return;
  HandGrid::MakeShownSlotCurrent(shown);
  if (keys != shown.Grid || !shown.Grid->hasFocus()) shown.Grid->setFocus(Qt::OtherFocusReason);
}

bool ShownSlotKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) Give();
  return QObject::eventFilter(watched, event);
}

}  // namespace pel
