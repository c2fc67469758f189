// Pictures 300-330 of the program page and the oscillator page.
#include <QLinearGradient>
#include <QPainter>

#include "app/ui/pictures.h"

namespace pel {
namespace {

QPixmap Blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// A raised button face with a caption.
QPixmap Button(const char* caption, int w, int h, QColor face) {
  QPixmap p = Blank(w, h);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient grad(0, 0, 0, h);
  grad.setColorAt(0, face.lighter(140));
  grad.setColorAt(1, face.darker(130));
  g.setBrush(grad);
  g.setPen(QPen(QColor(10, 10, 10), 1));
  g.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
  QFont f = g.font();
  f.setPixelSize(std::max(8, h / 2));
  f.setBold(true);
  g.setFont(f);
  g.setPen(QColor(235, 235, 235));
  g.drawText(QRect(0, 0, w, h), Qt::AlignCenter, caption);
  return p;
}

// A flat caption plate.
QPixmap Plate(const char* caption, int w, int h, QColor ink) {
  QPixmap p = Blank(w, h);
  QPainter g(&p);
  QFont f = g.font();
  f.setPixelSize(std::max(8, h - 4));
  f.setBold(true);
  g.setFont(f);
  g.setPen(ink);
  g.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter, caption);
  return p;
}

// A panel face: dark brushed metal with a bevel.
QPixmap Panel(int w, int h, QColor base) {
  QPixmap p(w, h);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 0, h);
  grad.setColorAt(0, base.lighter(125));
  grad.setColorAt(1, base.darker(125));
  g.fillRect(p.rect(), grad);
  g.setPen(QColor(255, 255, 255, 50));
  g.drawLine(0, 0, w - 1, 0);
  g.drawLine(0, 0, 0, h - 1);
  g.setPen(QColor(0, 0, 0, 120));
  g.drawLine(0, h - 1, w - 1, h - 1);
  g.drawLine(w - 1, 0, w - 1, h - 1);
  return p;
}

// A press frame drawn over a control while the mouse is down on it.
QPixmap Frame(int w, int h, QColor ink) {
  QPixmap p = Blank(w, h);
  QPainter g(&p);
  g.setPen(QPen(ink, 2));
  g.drawRect(QRectF(1, 1, w - 2, h - 2));
  return p;
}

}  // namespace

QPixmap PagePictureById(int id) {
  const QColor button(60, 66, 78), moss(88, 56, 96), effect(40, 46, 58);
  switch (id) {
    case 300: return Panel(400, 160, QColor(44, 48, 56));
    case 301: return Button("LAYOUT", 64, 18, button);
    case 302: return Button("EQ", 64, 18, button);
    case 303: return Button("COMMON", 64, 18, button);
    case 304: return Button("PITCH EG", 64, 18, button);
    case 305: return Button("OSC/AMP", 64, 18, button);
    case 306: return Button("AMP EG", 64, 18, button);
    case 307: return Button("FILTER", 64, 18, button);
    case 308: return Button("FILTER EG", 64, 18, button);
    case 309: return Button("LFO", 64, 18, button);
    case 310: return Button("PITCH", 64, 18, button);
    case 311: return Panel(200, 40, QColor(70, 40, 40));
    case 312: return Plate("ARPEGGIATOR", 90, 12, QColor(250, 200, 120));
    case 313: return Panel(200, 40, effect);
    case 314: return Plate("IFX 1", 40, 12, QColor(255, 120, 230));
    case 315: return Plate("IFX 2", 40, 12, QColor(255, 120, 230));
    case 316: return Plate("IFX 3", 40, 12, QColor(255, 120, 230));
    case 317: return Plate("IFX 4", 40, 12, QColor(255, 120, 230));
    case 318: return Plate("IFX 5", 40, 12, QColor(255, 120, 230));
    case 319: return Plate("S1", 30, 12, QColor(200, 200, 200));
    case 320: return Plate("S2", 30, 12, QColor(200, 200, 200));
    case 321: return Panel(200, 40, QColor(36, 52, 48));
    case 322: return Plate("MFX 1", 40, 12, QColor(120, 240, 140));
    case 323: return Plate("MFX 2", 40, 12, QColor(120, 240, 140));
    case 324: return Plate("RTN", 30, 12, QColor(200, 200, 200));
    case 325: return Panel(60, 18, QColor(24, 24, 28));
    case 326: return Frame(60, 20, QColor(255, 60, 40));    // press frame of panels and mode labels
    case 327: return Frame(60, 20, QColor(250, 220, 90));   // press frame of buttons
    case 328: return Button("MOSS PITCH", 64, 18, moss);
    case 329: return Button("MOSS EG", 64, 18, moss);
    case 330: return Button("MOSS OSC", 64, 18, moss);
    default: return {};
  }
}

}  // namespace pel
