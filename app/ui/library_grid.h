// The Qt side of the library grid routines: a QTableWidget seen as a library
// grid, and the rename box placed over a grid cell or a panel.
//
// The grid's header row is the table's horizontal header: library row r (from
// 1) is table row r - 1, and the library grid's row count is the table's plus
// one. Column 0 is the row-number column in both.
#pragma once

#include <QString>

#include "app/grid_utilities.h"

class QLineEdit;
class QTableWidget;
class QWidget;

namespace pel {

class TableGridRows : public LibraryGridRows {
 public:
  explicit TableGridRows(QTableWidget* table) : table_(table) {}
  int RowCount() const override;
  int ColumnCount() const override;
  std::string Text(int row, int column) const override;
  void SetText(int row, int column, const std::string& text) override;
  void RemoveRow(int row) override;

 private:
  QTableWidget* table_;
};

// Acts only when the table's current column is 1 and a data row is current:
// the box covers the current cell, takes its text and the library row number
// as its "tag" property, comes to the front and takes the focus.
void ShowRenameOverCell(QTableWidget* grid, QLineEdit* box);

// The box takes the panel's place and size and the last 16 characters of the
// caption (all of a shorter one), comes to the front and takes the focus.
void ShowRenameOverPanel(QWidget* panel, const QString& caption, QLineEdit* box);

// A library window's item grid of `rows` rows: no row header, read only,
// contiguous row selection, 18-pixel rows, drops taken, mouse moves tracked
// and a custom context menu; a HandGrid, whose focus makes no row current
// (the Edit commands act only on a row a hand chose). The owner installs its
// viewport event filter once it holds the grid, since the filter may see
// events at once.
QTableWidget* MakeLibraryItemGrid(QWidget* parent, int columns, int rows = 0);

}  // namespace pel
