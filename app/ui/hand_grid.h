// A grid whose cell only the user's own hand picks, and whose keys are where
// the eye is.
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
//     Up and Down, Home, End, Tab), from the slot shown chosen.
// The mouse and the keys pick alike. Taking the focus never makes a cell
// current: a grid without one stays without one, and its keys move nothing
// and pick nothing until a hand picks a cell with the mouse (the window
// shows no slot chosen: no key on it selects).
//
// The keys are where the eye is. A window whose grids show one slot chosen
// among them (the bank windows' grids of every bank) tells each grid where
// that slot is (FollowShownSlot): a grid that takes the keys by any road but
// a hand's left press on it (a Tab, its window shown or activated, a box
// hidden, a popup or dialog closed, a right press) hands them to the grid of
// the slot shown chosen, with that slot its current cell, so that an arrow
// moves on from that slot. A grid that does not hold the shown slot never
// holds the keys by itself. ShownSlotKeys gives a window's keys to that grid
// when the window is shown or activated with its keys on none of its
// controls, and when the window asks (a layout changed, a box hidden).
#pragma once

#include <QObject>
#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace pel {

class HandGrid : public QTableWidget {
  Q_OBJECT
 public:
  // Where a window shows its chosen slot: the grid that holds it (shown and
  // enabled) and its cell; no grid when the window shows none chosen. A
  // column < 0 keeps the grid's current column on that row (column 0 when
  // it has none).
  struct ShownSlot {
    HandGrid* Grid = nullptr;
    int Row = -1, Column = -1;
  };

  HandGrid(int rows, int columns, QWidget* parent = nullptr) : QTableWidget(rows, columns, parent) {}

  // The window's slot shown chosen, asked whenever the grid takes the keys
  // by a road other than a hand's left press on it. Without it the grid's
  // own current cell is the one shown chosen.
  void FollowShownSlot(std::function<ShownSlot()> shown) { shown_ = std::move(shown); }
  // The slot shown chosen, in a grid that can take the keys.
  ShownSlot Shown();
  // Makes the shown slot the current cell of its grid, quietly: nothing is
  // picked. False when the window shows none chosen.
  static bool MakeShownSlotCurrent(const ShownSlot& shown);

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
  // was current already. A key moves nothing while the grid waits for a
  // hand (no current cell, or none shown chosen when it took the keys).
  enum class Hand { Key, Press, Move };
  bool ByHand(Hand hand, const QModelIndex& under, QEvent* event);
  // The grid took the keys by a road other than the hand: they go to the
  // shown slot's grid.
  void KeysArrived(Qt::FocusReason reason);

  std::function<ShownSlot()> shown_;
  // The grid took the keys while the window showed no slot chosen: its keys
  // select nothing until a hand picks.
  bool waitsForHand_ = false;
};

// Gives a window's keys to the grid of its slot shown chosen: when the
// window is shown, when it is activated with its keys on nothing shown (a
// box hidden while it was away), and when the window asks (Give: a layout
// changed, a box hidden). Keys on another of the window's controls (a page's
// box, a list) stay where the hand put them; keys on a grid of the window, on
// a hidden control or on nothing go. Every grid added follows the shown slot
// (HandGrid::FollowShownSlot) when `shown` says where that slot is; without
// it the slot shown chosen is the current cell of the first grid added, and
// each grid added shows its own current cell chosen.
class ShownSlotKeys : public QObject {
  Q_OBJECT
 public:
  ShownSlotKeys(QWidget* window, std::function<HandGrid::ShownSlot()> shown = {});
  void Add(HandGrid* grid);
  // The slot shown chosen, in a grid shown and enabled (none: no grid).
  HandGrid::ShownSlot Shown() const;
  // The keys go to the shown slot's grid, its slot current, unless they are
  // on another control of the window; `always`: from wherever they are.
  void Give(bool always = false);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<HandGrid::ShownSlot()> shown_;
  std::vector<QPointer<HandGrid>> grids_;
};

}  // namespace pel
