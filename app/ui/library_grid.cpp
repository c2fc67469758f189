#include "app/ui/library_grid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "app/ui/grid_routines.h"
#include "app/ui/hand_grid.h"
#include "app/ui/shown_rows.h"
#include "app/ui/text.h"

namespace pel {

int TableGridRows::RowCount() const { return table_->rowCount() + 1; }

int TableGridRows::ColumnCount() const { return table_->columnCount(); }

std::string TableGridRows::Text(int row, int column) const {
  const QTableWidgetItem* item = row >= 1 ? GridCell(table_, row - 1, column) : nullptr;
  return item ? ui::BytesFromText(item->text()) : std::string();
}

void TableGridRows::SetText(int row, int column, const std::string& text) {
  if (row < 1 || row > table_->rowCount() || column < 0 || column >= table_->columnCount()) return;
  QTableWidgetItem* item = GridCell(table_, row - 1, column);
  if (!item) {
    item = new QTableWidgetItem;
    table_->setItem(row - 1, column, item);
  }
  item->setText(ui::NameFromBytes(text));
}

void TableGridRows::RemoveRow(int row) {
  if (row >= 1 && row <= table_->rowCount()) table_->removeRow(row - 1);
}

void ShowRenameOverCell(QTableWidget* grid, QLineEdit* box) {
  if (grid->currentColumn() != 1 || grid->currentRow() < 0) return;
  const QTableWidgetItem* item = GridCell(grid, grid->currentRow(), grid->currentColumn());
  ShowRenameBox(box, grid, item ? item->text() : QString());
  box->setProperty("tag", QString::number(grid->currentRow() + 1));
}

void ShowRenameOverPanel(QWidget* panel, const QString& caption, QLineEdit* box) {
  QRect place = panel->geometry();
  if (box->parentWidget() != panel->parentWidget()) {
    const QPoint global = panel->mapToGlobal(QPoint(0, 0));
    place.moveTopLeft(box->parentWidget() ? box->parentWidget()->mapFromGlobal(global) : global);
  }
  box->setGeometry(place);
  box->setText(caption.size() > 16 ? caption.right(16) : caption);
  box->raise();
  box->show();
  box->setFocus();
}

QTableWidget* MakeLibraryItemGrid(QWidget* parent, int columns, int rows) {
  auto* grid = new HandGrid(rows, columns, parent);
  grid->setObjectName("GridX");
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->verticalHeader()->setDefaultSectionSize(18);
  grid->setAcceptDrops(true);
  grid->viewport()->setAcceptDrops(true);
  grid->viewport()->setMouseTracking(true);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  return grid;
}

}  // namespace pel
