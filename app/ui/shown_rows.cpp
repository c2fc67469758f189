#include "app/ui/shown_rows.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace pel {

ShownRows::ShownRows(QTableWidget* grid, WriteRow write)
    : QObject(grid), grid_(grid), model_(grid->model()), write_(std::move(write)) {
  // The model tells of rows that come and go until it goes, after the grid
  // (its parent) has begun to: these handlers ask the model, not the grid.
  QAbstractItemModel* model = model_;
  connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) { Forget(first); });
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int) { Forget(first); });
  connect(model, &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int first, int, const QModelIndex&, int to) { Forget(std::min(first, to)); });
  connect(model, &QAbstractItemModel::columnsInserted, this, [this] { Forget(0); });
  connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { Forget(0); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { Forget(0); });
  connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FormShown(); });
  grid->viewport()->installEventFilter(this);
  Forget(0);
}

ShownRows* ShownRows::Of(const QTableWidget* grid) {
  return grid ? grid->findChild<ShownRows*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ShownRows::Forget(int row) {
  const int rows = model_->rowCount();
  formed_.resize(static_cast<std::size_t>((rows + kBlockRows - 1) / kBlockRows), 0);
  for (std::size_t b = static_cast<std::size_t>(std::max(0, row) / kBlockRows); b < formed_.size(); ++b) formed_[b] = 0;
}

bool ShownRows::Formed(int row) const {
  const int block = row / kBlockRows;
  return row >= 0 && row < grid_->rowCount() && formed_[static_cast<std::size_t>(block)] != 0;
}

void ShownRows::FormBlock(int block) {
  if (block < 0 || block >= static_cast<int>(formed_.size()) || formed_[static_cast<std::size_t>(block)]) return;
  // Flagged first: a cell asked for while the block is written finds it
  // formed rather than writing it again.
  formed_[static_cast<std::size_t>(block)] = 1;
  const int end = std::min(grid_->rowCount(), (block + 1) * kBlockRows);
  for (int r = block * kBlockRows; r < end; ++r) write_(r);
}

void ShownRows::FormShown() {
  const int rows = grid_->rowCount();
  if (rows == 0) return;
  const int height = grid_->viewport()->height();
  const int first = std::max(0, grid_->rowAt(0));
  int last = grid_->rowAt(height - 1);
  // Past the last row (or a view not laid out yet): as many rows as the
  // height holds.
  if (last < 0) last = std::min(rows - 1, first + height / std::max(1, grid_->verticalHeader()->defaultSectionSize()) + 1);
  for (int b = first / kBlockRows; b <= last / kBlockRows; ++b) FormBlock(b);
}

void ShownRows::Update(int rows, const ChangedRows& changed) {
  rows = std::max(0, rows);
  if (grid_->rowCount() != rows) grid_->setRowCount(rows);
  if (changed.Any()) Write(changed.First - 1, std::min(changed.Last, rows) - 1);
  FormShown();
}

void ShownRows::Write(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, grid_->rowCount() - 1);
  for (int r = first; r <= last; ++r) {
    // Rows without cells are passed a block at a time.
    if (!formed_[static_cast<std::size_t>(r / kBlockRows)]) {
      r = (r / kBlockRows + 1) * kBlockRows - 1;
      continue;
    }
    write_(r);
  }
}

QTableWidgetItem* ShownRows::Cell(int row, int column) {
  if (row < 0 || row >= grid_->rowCount()) return nullptr;
  FormBlock(row / kBlockRows);
  return grid_->item(row, column);
}

bool ShownRows::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::Paint: FormShown(); break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

QTableWidgetItem* GridCell(const QTableWidget* grid, int row, int column) {
  if (!grid) return nullptr;
  if (ShownRows* rows = ShownRows::Of(grid)) return rows->Cell(row, column);
  return grid->item(row, column);
}

}  // namespace pel
