#include "app/ui/pictures.h"

#include <QLinearGradient>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace pel {
namespace {

QPixmap Blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

QPixmap Led(QColor on, bool lit) {
  QPixmap p = Blank(14, 14);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QRadialGradient grad(QPointF(5, 5), 8);
  const QColor base = lit ? on : on.darker(320);
  grad.setColorAt(0, lit ? base.lighter(170) : base.lighter(130));
  grad.setColorAt(1, base);
  g.setBrush(grad);
  g.setPen(QPen(QColor(40, 40, 40), 1));
  g.drawEllipse(QRectF(1.5, 1.5, 11, 11));
  return p;
}

QPixmap Switch(int position, int positions) {
  // A slide switch; the knob sits at `position` of `positions` places.
  QPixmap p = Blank(30, 14);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(60, 60, 60), 1));
  g.setBrush(QColor(30, 30, 30));
  g.drawRoundedRect(QRectF(0.5, 2.5, 29, 9), 4, 4);
  const double knobW = 12;
  const double x = positions > 1 ? 1 + (28 - knobW) * position / (positions - 1) : 1;
  QLinearGradient grad(0, 0, 0, 14);
  grad.setColorAt(0, QColor(235, 235, 235));
  grad.setColorAt(1, QColor(150, 150, 150));
  g.setBrush(grad);
  g.drawRoundedRect(QRectF(x, 0.5, knobW, 13), 3, 3);
  return p;
}

QPixmap PianoKey(bool black) {
  QPixmap p(9, 48);
  p.fill(Qt::white);
  QPainter g(&p);
  if (black) g.fillRect(0, 0, 9, 30, QColor(20, 20, 20));
  g.setPen(QColor(120, 120, 120));
  g.drawRect(0, 0, 8, 47);
  return p;
}

QPixmap Synth(bool extreme) {
  QPixmap p = Blank(320, 96);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // Body.
  QLinearGradient body(0, 0, 0, 96);
  body.setColorAt(0, extreme ? QColor(210, 212, 218) : QColor(70, 72, 80));
  body.setColorAt(1, extreme ? QColor(140, 142, 150) : QColor(25, 26, 30));
  g.setPen(QPen(QColor(15, 15, 15), 1.5));
  g.setBrush(body);
  g.drawRoundedRect(QRectF(4, 6, 312, 84), 6, 6);
  // Screen.
  g.setBrush(QColor(90, 140, 170));
  g.drawRect(QRectF(120, 14, 80, 30));
  g.setPen(QColor(220, 240, 250));
  g.drawText(QRectF(120, 14, 80, 30), Qt::AlignCenter, extreme ? "EXTREME" : "TRITON");
  // Knobs and buttons.
  g.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    g.setBrush(QColor(20, 20, 20));
    g.drawEllipse(QPointF(24 + i * 22, 26), 7, 7);
  }
  for (int i = 0; i < 8; ++i) {
    g.setBrush(i % 3 == 0 ? QColor(200, 60, 40) : QColor(190, 190, 190));
    g.drawRect(QRectF(214 + i * 12, 20, 8, 6));
  }
  // Keyboard.
  const QRectF keys(14, 52, 292, 32);
  g.setBrush(Qt::white);
  g.setPen(QPen(QColor(60, 60, 60), 0.8));
  const int whites = 36;
  const double w = keys.width() / whites;
  for (int i = 0; i < whites; ++i) g.drawRect(QRectF(keys.left() + i * w, keys.top(), w, keys.height()));
  g.setBrush(QColor(15, 15, 15));
  for (int i = 0; i < whites - 1; ++i) {
    const int n = i % 7;
    if (n == 2 || n == 6) continue;
    g.drawRect(QRectF(keys.left() + (i + 0.65) * w, keys.top(), w * 0.7, keys.height() * 0.6));
  }
  return p;
}

QPixmap Background() {
  QPixmap p(480, 320);
  QPainter g(&p);
  QLinearGradient grad(0, 0, 480, 320);
  grad.setColorAt(0, QColor(18, 24, 40));
  grad.setColorAt(1, QColor(60, 28, 70));
  g.fillRect(p.rect(), grad);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(255, 255, 255, 28), 1.2));
  for (int k = 0; k < 7; ++k) {
    QPainterPath wave;
    const double y0 = 200 + k * 12;
    wave.moveTo(0, y0);
    for (int x = 0; x <= 480; x += 8) wave.lineTo(x, y0 + 14 * std::sin((x + k * 40) / 46.0));
    g.drawPath(wave);
  }
  return p;
}

QPixmap BeatIcon() {
  QPixmap p = Blank(16, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(230, 70, 50));
  g.setPen(QPen(QColor(90, 20, 10), 1));
  g.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return p;
}

}  // namespace

QPixmap PictureById(int id) {
  switch (id) {
    case 101: return BeatIcon();
    case 102: return PianoKey(true);
    case 103: return PianoKey(false);
    case 115: return Led(QColor(40, 220, 60), false);
    case 116: return Led(QColor(40, 220, 60), true);
    case 117: return Led(QColor(230, 40, 220), false);
    case 118: return Led(QColor(230, 40, 220), true);
    case 119: return Led(QColor(235, 40, 30), false);
    case 120: return Led(QColor(235, 40, 30), true);
    case 121: return Switch(0, 2);
    case 122: return Switch(1, 2);
    case 130: return Switch(0, 3);
    case 131: return Switch(1, 3);
    case 132: return Switch(2, 3);
    case 200: return Background();
    case 500: return Synth(true);
    case 600: return Synth(false);
    default: return id >= 300 && id <= 330 ? PagePictureById(id) : QPixmap();
  }
}

InterfacePictures LoadInterfacePictures() {
  InterfacePictures p;
  p.GreenLed = {PictureById(115), PictureById(116)};
  p.MagentaLed = {PictureById(117), PictureById(118)};
  p.RedLed = {PictureById(119), PictureById(120)};
  p.OnOff = {PictureById(121), PictureById(122)};
  p.TriState = {PictureById(130), PictureById(131), PictureById(132)};
  return p;
}

}  // namespace pel
