/*
 * Checks row edits and the rename box of a library grid. An edit goes through an adapter over the
 * table and changes the list of items with it, so both must end in the same order. The rename box
 * is laid over a name cell or a panel and filled with the text to edit.
 */
#include "app/ui/library_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace pel {
namespace {

// A table of three data rows; column 0 the row number, column 1 a name.
void Fill(QTableWidget& t) {
  t.setColumnCount(3);
  t.setRowCount(3);
  for (int r = 0; r < 3; ++r) {
    t.setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    t.setItem(r, 1, new QTableWidgetItem(QString("Name %1").arg(r + 1)));
    t.setItem(r, 2, new QTableWidgetItem(QString("Cat %1").arg(r + 1)));
  }
}

TEST(LibraryGrid, TableRowsFollowTheLibraryNumbering) {
  QTableWidget table;
  Fill(table);
  TableGridRows grid(&table);
  // Three data rows count as four: grid row n is table row n - 1.
  EXPECT_EQ(grid.RowCount(), 4);
  std::vector<std::string> items{"a", "b", "c"};
  int changed = 0;
  // The list becomes c, b, a; column 0 keeps its numbers, as they belong to the place and not the
  // item.
  SwapGridRows(1, 3, grid, items, changed);
  EXPECT_EQ(table.item(0, 1)->text(), "Name 3");
  EXPECT_EQ(table.item(2, 2)->text(), "Cat 1");
  EXPECT_EQ(table.item(0, 0)->text(), "1");
  RemoveGridRows(2, 2, grid, items);
  EXPECT_EQ(table.rowCount(), 2);
  EXPECT_EQ(items, (std::vector<std::string>{"c", "a"}));
}

TEST(LibraryGrid, RenameOverCellOnlyOnTheNameColumnOfADataRow) {
  QWidget window;
  QTableWidget table(&window);
  Fill(table);
  QLineEdit box(&window);
  // Hidden before the window is shown, since showing a parent also shows children not hidden
  // explicitly.
  box.hide();
  window.show();

  table.setCurrentCell(1, 2);
  ShowRenameOverCell(&table, &box);
  EXPECT_TRUE(box.isHidden());
  table.setCurrentCell(1, 0);
  ShowRenameOverCell(&table, &box);
  EXPECT_TRUE(box.isHidden());

  table.setCurrentCell(1, 1);
  ShowRenameOverCell(&table, &box);
  EXPECT_FALSE(box.isHidden());
  EXPECT_EQ(box.text(), "Name 2");
  EXPECT_EQ(box.property("tag").toString(), "2");
}

TEST(LibraryGrid, RenameOverPanelTakesTheLastSixteenCharacters) {
  QWidget window;
  QLabel panel(&window);
  panel.setGeometry(30, 40, 200, 20);
  QLineEdit box(&window);
  window.show();
  // Twenty characters: the first four, "A000", are cut and the blank after them stays.
  ShowRenameOverPanel(&panel, "A000 Noisy Stabber12", &box);
  EXPECT_EQ(box.text(), " Noisy Stabber12");
  EXPECT_EQ(box.geometry(), panel.geometry());
  ShowRenameOverPanel(&panel, "Short name", &box);
  EXPECT_EQ(box.text(), "Short name");
}

}  // namespace
}  // namespace pel
