/*
 * Draws two shared pieces in code: a grey bevelled push button, and a transparent 22 by 14 picture
 * of a green arrow pointing right at a yellow box.
 */
#include "moss/ui/moss_library_widgets.h"

#include <QPainter>

namespace pel {

QPushButton* MakePanelButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // A click leaves the keyboard focus where it was.
  b->setFocusPolicy(Qt::NoFocus);
  b->setStyleSheet(
      "QPushButton { border: 2px outset #c0c0c0; background: #c0c0c0; padding: 2px 8px; }"
      "QPushButton:pressed { border: 2px inset #c0c0c0; }");
  return b;
}

QPixmap SendCellPicture() {
  QPixmap p(22, 14);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(40, 40, 40), 1));
  g.setBrush(QColor(230, 200, 60));
  g.drawRect(13, 2, 7, 10);
  g.setBrush(QColor(40, 120, 40));
  const QPointF arrow[7] = {{1, 5}, {7, 5}, {7, 2}, {12, 7}, {7, 12}, {7, 9}, {1, 9}};
  g.drawPolygon(arrow, 7);
  return p;
}

}  // namespace pel
