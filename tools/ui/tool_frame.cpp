/*
 * Fills in the frame options the tool windows share and paints their background, a vertical
 * gradient under faint lines.
 */
#include "tools/ui/tool_frame.h"

#include <QLinearGradient>
#include <QPainter>

namespace pel {

FrameOptions ToolFrame(WindowId id, int shortcutNumber, OpenFlag open) {
  FrameOptions options;
  options.Id = id;
  options.Open = open;
  options.Close = ClosePolicy::DeleteOnClose;
  options.OnTopWhenAsked = true;
  options.ShortcutNumber = shortcutNumber;
  return options;
}

QPixmap ToolBackground(int id, QSize size) {
  // A pixmap without area cannot be painted on, so an empty size becomes 1 by 1.
  QPixmap p(size.isEmpty() ? QSize(1, 1) : size);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, p.height());
  if (id == 202) {
    grad.setColorAt(0, QColor(58, 62, 70));
    grad.setColorAt(1, QColor(28, 30, 36));
  } else {
    grad.setColorAt(0, QColor(70, 74, 84));
    grad.setColorAt(1, QColor(36, 38, 46));
  }
  g.fillRect(p.rect(), grad);
  g.setPen(QColor(255, 255, 255, 18));
  // One line every 4 pixels: a height of 10 gets them at 0, 4 and 8.
  for (int y = 0; y < p.height(); y += 4) g.drawLine(0, y, p.width(), y);
  return p;
}

}  // namespace pel
