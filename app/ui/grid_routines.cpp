/*
 * Turns the entries of one category into table rows, and opens an edit box over a table's current
 * cell. Both category lists go through one fill routine and differ only in the rows they fetch and
 * the number of columns. The edit box is only placed and filled here; taking the typed text is
 * left to the caller.
 */
#include "app/ui/grid_routines.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "app/list_routines.h"
#include "app/ui/text.h"

namespace pel {
namespace {

void FillGrid(QTableWidget* grid, const std::vector<CategoryGridRow>& rows, int columns) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The table stays hidden while its cells change, and is shown at the end even if it was hidden
  // before the call.
  grid->setVisible(false);
  grid->clearContents();
  grid->setColumnCount(columns);
  grid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const CategoryGridRow& row = rows[static_cast<std::size_t>(r)];
    // The texts stand in column order, so columns may be 5 at most; with 4 the program number is
    // left out.
    const QString cells[] = {ui::TextFromBytes(row.NumberText), ui::NameFromBytes(row.Name),
                             ui::NameFromBytes(row.CategoryName), QString::number(row.BankCode),
                             QString::number(row.ProgramNumber)};
    for (int c = 0; c < columns; ++c) grid->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  QGuiApplication::restoreOverrideCursor();
  grid->setVisible(true);
}

}  // namespace

void FillProgramCategoryGrid(QTableWidget* grid, const TritonImage& image, const ModelProfile& profile, int c) {
  FillGrid(grid, ProgramCategoryRows(image, profile, c), 5);
}

void FillCombiCategoryGrid(QTableWidget* grid, const TritonImage& image, const ModelProfile& profile, int c) {
  FillGrid(grid, CombiCategoryRows(image, profile, c), 4);
}

void ShowRenameBox(QLineEdit* box, QTableWidget* grid, const QString& text) {
  const int row = grid->currentRow();
  const int col = grid->currentColumn();
  QRect cell = grid->visualRect(grid->model()->index(row, col));
  // From the viewport to the box's parent.
  const QPoint topLeft = grid->viewport()->mapTo(box->parentWidget() ? box->parentWidget() : grid->window(),
                                                 cell.topLeft());
  box->setGeometry(QRect(topLeft, cell.size()));
  box->setText(text);
  // The row is kept as text, so a later change of the current cell does not alter which row the
  // box was opened for.
  box->setProperty("tag", QString::number(row));
  box->raise();
  box->show();
  box->setFocus();
}

}  // namespace pel
