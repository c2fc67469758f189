// Cells for the rows a grid shows. A library grid may hold hundreds of
// thousands of rows: its cells are formed only for the rows that come into
// view (a block of kBlockRows rows around them at a time, so that a short
// list has every row's cells at once) and then kept. The window writes a row
// when asked to: it forms the row's cells when the row has none, and sets
// their texts otherwise, so that what else a cell carries (the mark of the
// current cell) stays. An edit writes only the rows it changed, and of those
// only the rows that have cells; the others are written when they come into
// view. The grid's row count follows the list through Update.
#pragma once

#include <functional>
#include <vector>

#include <QObject>

#include "app/grid_utilities.h"

class QAbstractItemModel;
class QTableWidget;
class QTableWidgetItem;

namespace pel {

class ShownRows : public QObject {
  Q_OBJECT

 public:
  static constexpr int kBlockRows = 256;
  // Writes table row `row` (from 0).
  using WriteRow = std::function<void(int row)>;

  // Serves the grid for its life (a child of the grid).
  ShownRows(QTableWidget* grid, WriteRow write);

  // The list now holds `rows` rows, and an edit changed the rows `changed`
  // names (library rows, from 1): the grid takes the row count (rows added
  // get cells as they come into view, rows past the new end go with their
  // cells), and the changed rows that have cells are written again.
  void Update(int rows, const ChangedRows& changed = ChangedRows::All());

  // The cell at row and column, the cells of the rows around it formed
  // first; null outside the grid.
  QTableWidgetItem* Cell(int row, int column);
  // Whether a row's cells were formed and kept up to date (rows around one
  // shown, asked for or written since).
  bool Formed(int row) const;

  // The ShownRows serving a grid, or null.
  static ShownRows* Of(const QTableWidget* grid);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The blocks from the one holding `row` on are written again when next
  // shown or asked for (rows were added, removed or moved there).
  void Forget(int row);
  void FormBlock(int block);
  void FormShown();
  // Table rows first to last (both included, as far as the grid holds them).
  void Write(int first, int last);

  QTableWidget* grid_;
  QAbstractItemModel* model_;
  WriteRow write_;
  std::vector<char> formed_;  // a flag per block of kBlockRows rows
};

// The grid's cell at row and column: a grid served by ShownRows forms the
// cells of the rows around it first.
QTableWidgetItem* GridCell(const QTableWidget* grid, int row, int column);

}  // namespace pel
