// A grid whose cell only the user's own hand picks.
//
// Qt moves a view's current cell by itself: a grid without a current cell
// that takes the focus (a box hidden, a window activated, a popup closed, a
// Tab) makes its first cell current, rows removed or a model reset move it,
// and the program sets it to show what is current. A window that chose from
// currentCellChanged took every one of those for the user's choice. HandGrid
// reports a pick (CellPicked) only for what a hand did on the grid:
//   - a left press on a cell, the cell already current included (a grid's
//     current cell need not be the one the window holds chosen: each grid
//     keeps its own, and the program sets it);
//   - the left button moved over the cells, where it moves the current cell;
//   - a key typed on the grid that moves the current cell (the arrows, Page
//     Up and Down, Home, End, Tab).
// The mouse and the keys pick alike. Taking the focus never makes a cell
// current: a grid without one stays without one until a hand picks.
#pragma once

#include <QTableWidget>

namespace pel {

class HandGrid : public QTableWidget {
  Q_OBJECT
 public:
  HandGrid(int rows, int columns, QWidget* parent = nullptr) : QTableWidget(rows, columns, parent) {}

 signals:
  // The cell the hand picked, once the view has made it current.
  void CellPicked(int row, int column);

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // Runs the view's own handling of a hand's event and reports the cell it
  // made current: for the mouse only the cell under the pointer (a drag's
  // drop may set another meanwhile), and for a press that cell even when it
  // was current already.
  enum class Hand { Key, Press, Move };
  bool ByHand(Hand hand, const QModelIndex& under, QEvent* event);
};

}  // namespace pel
