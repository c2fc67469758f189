// What a grid's cells show, for the window tests of grids that form cells
// for the rows they show only.
#pragma once

#include <QString>
#include <QTableWidget>

namespace pel::test {

// The text of the cell at row and column; "(no cell)" where the row has no
// cell.
inline QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* cell = grid->item(row, column);
  return cell ? cell->text() : QString("(no cell)");
}

// How many rows have cells (a cell in column 0).
inline int RowsWithCells(const QTableWidget* grid) {
  int n = 0;
  for (int r = 0; r < grid->rowCount(); ++r) n += grid->item(r, 0) != nullptr;
  return n;
}

}  // namespace pel::test
