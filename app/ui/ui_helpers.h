// Small pieces the windows share: twips to pixels, grid cells and the wait
// cursor held while a long command runs.
#pragma once

#include <QGuiApplication>
#include <QPointF>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <string>

#include "app/ui/text.h"

namespace pel {

// Window sizes and positions are laid out in twips, 15 to the pixel.
inline constexpr int kTwipsPerPixel = 15;

// A length in twips as whole pixels, rounded down.
constexpr int Px(int twips) { return twips / kTwipsPerPixel; }

// A point in twips as a point in pixels, not rounded.
inline QPointF PxPoint(int x, int y) { return QPointF(x, y) / kTwipsPerPixel; }

// A new read-only cell showing a name (control bytes as blanks).
inline QTableWidgetItem* Cell(const std::string& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* item = new QTableWidgetItem(ui::NameFromBytes(text));
  item->setTextAlignment(align);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

// A new read-only cell that can be dragged, showing its bytes as they are.
inline QTableWidgetItem* DraggableCell(const std::string& text,
                                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* item = new QTableWidgetItem(ui::TextFromBytes(text));
  item->setTextAlignment(align);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
  return item;
}

// The grid's cell at row and column, made empty when there is none yet.
inline QTableWidgetItem* Cell(QTableWidget* grid, int row, int column) {
  QTableWidgetItem* item = grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  return item;
}

// The wait cursor for as long as the object lives.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace pel
