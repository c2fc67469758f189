/*
 * Shows key and velocity ranges as draggable strips and turns mouse movement into requests for new
 * edges. A press picks a strip and a handle, a drag maps the pixel to a key or velocity, and a
 * check given both current edges decides whether SendEdge is called. The mouse code leaves zones_
 * alone: after construction only SetZoneLines and SetVelLines write it, so accepted edges have to
 * come back through them. Index 0 is the bottom edge and 1 the top; the setters take it before the
 * channel, the getters after.
 */
#include "combi/ui/zone_strips.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "app/formatters.h"
#include "combi/combi_page_model.h"

namespace pel {
namespace {

constexpr int kKeyWidth = 6;      // pixels per key
constexpr int kKeyboardTop = 0;
constexpr int kKeyboardHeight = 22;
constexpr int kStripHeight = 14;
constexpr int kLabelWidth = 60;   // note names left of the strips
constexpr int kHandleWidth = 6;

bool BlackKey(int k) {
  const int n = k % 12;
  return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

}  // namespace

// ---------------------------------------------------------------------------

KeyZoneStrips::KeyZoneStrips(int channels, QWidget* parent)
    : QWidget(parent), channels_(channels), zones_(static_cast<std::size_t>(channels), {0, 127}) {
  setMouseTracking(true);
  setMinimumSize(sizeHint());
}

QSize KeyZoneStrips::sizeHint() const {
  return {kLabelWidth * 2 + 128 * kKeyWidth + 4, kKeyboardHeight + channels_ * (kStripHeight + 2) + 4};
}

int KeyZoneStrips::KeyLeft(int k) const { return kLabelWidth + k * kKeyWidth; }

// Builds the left edges of keys 0 to 127 and lets KeyAtPosition search them. An x in the left
// label area is raised to 60 first, so it counts as lying on the edge of key 0.
int KeyZoneStrips::KeyAt(int x) const {
  std::vector<int> lefts;
  for (int k = 0; k < 128; ++k) lefts.push_back(KeyLeft(k));
  if (x < KeyLeft(0)) x = KeyLeft(0);
  return KeyAtPosition(x, lefts);
}

QRect KeyZoneStrips::StripRect(int i) const {
  return {KeyLeft(0), kKeyboardHeight + 2 + i * (kStripHeight + 2), 128 * kKeyWidth, kStripHeight};
}

QRect KeyZoneStrips::HandleRect(int i, int which) const {
  const QRect s = StripRect(i);
  // Zones are stored as given, so the clamp keeps the handle on the strip; an edge of 200 is drawn
  // at key 127.
  const int k = std::clamp(zones_[static_cast<std::size_t>(i)][static_cast<std::size_t>(which)], 0, 127);
  return {KeyLeft(k), s.top(), kHandleWidth, s.height()};
}

// Neither the range nor the order of the keys is enforced: a top below the bottom is kept, and
// paintEvent then leaves out the bar.
void KeyZoneStrips::SetZoneLines(int which, int channel, int key) {
  if (channel < 0 || channel >= channels_ || which < 0 || which > 1) return;
  zones_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(which)] = key;
  update();
}

int KeyZoneStrips::Zone(int channel, int which) const {
  if (channel < 0 || channel >= channels_ || which < 0 || which > 1) return 0;
  return zones_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(which)];
}

std::string KeyZoneStrips::BottomText(int channel) const { return FormatNoteName(Zone(channel, 0)); }
std::string KeyZoneStrips::TopText(int channel) const { return FormatNoteName(Zone(channel, 1)); }

int KeyZoneStrips::StripAt(int y) const {
  for (int i = 0; i < channels_; ++i) {
    const QRect s = StripRect(i);
    if (y >= s.top() && y <= s.bottom()) return i;
  }
  return -1;
}

void KeyZoneStrips::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), QColor(24, 24, 24));
  for (int k = 0; k < 128; ++k) {
    const QRect r(KeyLeft(k), kKeyboardTop, kKeyWidth - 1, kKeyboardHeight);
    g.fillRect(r, BlackKey(k) ? QColor(20, 20, 20) : QColor(235, 235, 235));
  }
  for (int i = 0; i < channels_; ++i) {
    const QRect s = StripRect(i);
    QLinearGradient grad(s.topLeft(), s.topRight());
    grad.setColorAt(0, QColor(90, 90, 90));
    grad.setColorAt(1, QColor(150, 150, 150));
    g.fillRect(s, grad);
    const int b = Zone(i, 0), t = Zone(i, 1);
    if (b >= 0 && b <= 127 && t >= 0 && t <= 127 && t >= b)
      g.fillRect(QRect(KeyLeft(b) + 2, s.top() + 4, KeyLeft(t) - KeyLeft(b), s.height() - 8), QColor(0, 200, 255));
    g.fillRect(HandleRect(i, 0), QColor(255, 210, 0));
    g.fillRect(HandleRect(i, 1), QColor(255, 120, 0));
    g.setPen(QColor(255, 224, 192));
    g.drawText(QRect(0, s.top(), kLabelWidth - 4, s.height()), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(std::to_string(i + 1) + " " + BottomText(i)));
    g.drawText(QRect(s.right() + 6, s.top(), kLabelWidth, s.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(TopText(i)));
  }
  if (guide_ >= 0) {
    g.setPen(QColor(255, 0, 0));
    g.drawLine(guide_, 0, guide_, height());
  }
}

void KeyZoneStrips::mousePressEvent(QMouseEvent* e) {
  const int i = StripAt(e->position().toPoint().y());
  if (i < 0 || e->button() != Qt::LeftButton) return;
  const int x = e->position().toPoint().x();
  // The test includes one pixel past the handle: at key 60 it takes x 420 to 426. mouseMoveEvent
  // widens its hover rectangle by the same pixel, so the cursor and the grab agree.
  auto within = [&](int which) {
    const QRect h = HandleRect(i, which);
    return x >= h.left() && x <= h.left() + h.width();
  };
  handle_ = within(0) ? 0 : within(1) ? 1 : -1;
  if (handle_ < 0) return;
  zoneIndex_ = i;
  guide_ = x;
  setCursor(Qt::SizeHorCursor);
  update();
}

void KeyZoneStrips::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Any state other than the left button alone counts as hovering and changes only the cursor.
  if (e->buttons() != Qt::LeftButton) {
    const int i = StripAt(p.y());
    bool over = false;
    if (i >= 0)
      for (int w = 0; w < 2; ++w) over = over || HandleRect(i, w).adjusted(0, 0, 1, 0).contains(p);
    setCursor(over ? Qt::SizeHorCursor : Qt::ArrowCursor);
    return;
  }
  const int k = KeyAt(p.x());
  // The guide snaps to the middle of the key, 423 for key 60, and follows the drag even with no
  // handle held.
  guide_ = KeyLeft(k) + kKeyWidth / 2;
  update();
  if (handle_ < 0) return;
  // The stored zone keeps its old edges until SetZoneLines runs, so successive moves are checked
  // against those. A negative result sends nothing.
  const int parameter = KeyZoneDragParameter(handle_, k, Zone(zoneIndex_, 0), Zone(zoneIndex_, 1));
  if (parameter < 0) return;
  if (SendEdge) SendEdge(zoneIndex_, handle_, k);
}

void KeyZoneStrips::mouseReleaseEvent(QMouseEvent*) {
  guide_ = -1;
  update();
}

// ---------------------------------------------------------------------------

VelZoneStrips::VelZoneStrips(int channels, QWidget* parent)
    : QWidget(parent), channels_(channels), zones_(static_cast<std::size_t>(channels), {1, 127}), shown_(zones_) {
  // shown_ can start as a copy of zones_ because the class declares zones_ first, and members are
  // initialised in that order.
  setMouseTracking(true);
  setMinimumSize(sizeHint());
}

QSize VelZoneStrips::sizeHint() const { return {channels_ * 34 + 8, 200}; }


// Each velocity takes 1/128 of the scale, the same step DragTo passes to VelocityAtY. At height
// 200 the scale is 164 pixels: 127 lies at y 18, and 64 at 18 + 80 = 98.
int VelZoneStrips::YOf(int v) const { return ScaleTop() + static_cast<int>(ScaleHeight() * (127 - v) / 128.0); }

QRect VelZoneStrips::StripRect(int i) const { return {4 + i * 34, ScaleTop(), 26, ScaleHeight()}; }

QRect VelZoneStrips::HandleRect(int i, int which) const {
  const QRect s = StripRect(i);
  // Both handles lie inside the zone: from the y of its value, the top one covers y to y + 4 and
  // the bottom one y - 4 to y.
  return {s.left(), YOf(Zone(i, which)) - (which == 1 ? 0 : 4), s.width(), 5};
}

int VelZoneStrips::StripAt(int x) const {
  for (int i = 0; i < channels_; ++i) {
    const QRect s = StripRect(i);
    if (x >= s.left() && x <= s.right()) return i;
  }
  return -1;
}

void VelZoneStrips::SetVelLines(int which, int channel, int v) {
  if (channel < 0 || channel >= channels_ || which < 0 || which > 1) return;
  auto& z = zones_[static_cast<std::size_t>(channel)];
  z[static_cast<std::size_t>(which)] = v;
  // A bottom raised past the top pushes the top along, and a top set below the bottom stops at it,
  // while shown_ keeps the number received. With top 40, a bottom of 60 gives the zone 60 to 60,
  // but the panels read 60 and 40.
  if (z[1] < z[0]) z[1] = z[0];
  shown_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(which)] = v;
  update();
}

int VelZoneStrips::Zone(int channel, int which) const {
  if (channel < 0 || channel >= channels_ || which < 0 || which > 1) return 0;
  return zones_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(which)];
}

int VelZoneStrips::Shown(int channel, int which) const {
  if (channel < 0 || channel >= channels_ || which < 0 || which > 1) return 0;
  return shown_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(which)];
}

void VelZoneStrips::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), QColor(24, 24, 24));
  for (int i = 0; i < channels_; ++i) {
    const QRect s = StripRect(i);
    QLinearGradient grad(s.topLeft(), s.bottomLeft());
    grad.setColorAt(0, QColor(160, 160, 160));
    grad.setColorAt(1, QColor(70, 70, 70));
    g.fillRect(s, grad);
    const QRect top = HandleRect(i, 1), bottom = HandleRect(i, 0);
    g.fillRect(QRect(s.left() + 8, top.top(), s.width() - 16, bottom.bottom() - top.top()), QColor(0, 200, 255));
    g.fillRect(top, QColor(255, 120, 0));
    g.fillRect(bottom, QColor(255, 210, 0));
    g.setPen(QColor(255, 224, 192));
    g.drawText(QRect(s.left() - 4, 0, s.width() + 8, ScaleTop()), Qt::AlignCenter,
               QString::number(Shown(i, 1)));
    g.drawText(QRect(s.left() - 4, s.bottom() + 1, s.width() + 8, 17), Qt::AlignCenter,
               QString::number(Shown(i, 0)));
  }
  if (guide_ >= 0) {
    g.setPen(QColor(255, 0, 0));
    g.drawLine(0, guide_, width(), guide_);
  }
}

void VelZoneStrips::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const int i = StripAt(p.x());
  if (i < 0 || e->button() != Qt::LeftButton) return;
  if (p.y() < ScaleTop() || p.y() > StripRect(i).bottom()) return;  // the value panels: on release
  handle_ = -1;
  auto within = [&](int which) {
    const QRect h = HandleRect(i, which);
    return p.y() >= h.top() && p.y() <= h.top() + h.height();
  };
  // The top handle is tested first, so it wins an overlap; in the key strips the bottom one does.
  handle_ = within(1) ? 1 : within(0) ? 0 : -1;
  if (handle_ < 0) return;
  zoneIndex_ = i;
  guide_ = p.y();
  setCursor(Qt::SizeVerCursor);
  update();
}

// Needs handle_ set beforehand, since it decides which edge is checked and sent. The y counts from
// the top of the widget and is a double so that ChooseVelocity can pass a fractional position.
void VelZoneStrips::DragTo(int channel, double y) {
  const int v = VelocityAtY(y - ScaleTop(), ScaleHeight() / 128.0);
  guide_ = static_cast<int>(y);
  update();
  const int parameter = VelZoneDragParameter(handle_, v, Zone(channel, 0), Zone(channel, 1));
  if (parameter < 0) return;
  if (SendEdge) SendEdge(channel, handle_, v);
}

void VelZoneStrips::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->buttons() != Qt::LeftButton || handle_ < 0) {
    const int i = StripAt(p.x());
    const bool over = i >= 0 && (HandleRect(i, 0).contains(p) || HandleRect(i, 1).contains(p));
    setCursor(over ? Qt::SizeVerCursor : Qt::ArrowCursor);
    return;
  }
  DragTo(zoneIndex_, p.y());
}

void VelZoneStrips::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  guide_ = -1;
  update();
  const int i = StripAt(p.x());
  if (i < 0 || e->button() != Qt::LeftButton || !OpenValueList) return;
  if (p.y() < ScaleTop()) OpenValueList(i, 1);
  else if (p.y() > StripRect(i).bottom()) OpenValueList(i, 0);
}

void VelZoneStrips::ChooseVelocity(int channel, int which, int velocity) {
  if (channel < 0 || channel >= channels_) return;
  handle_ = which;
  zoneIndex_ = channel;
  // Inverts the scale without rounding: at height 200, velocity 64 gives 18 + 63 * 1.28125 =
  // 98.71875, so the offset stays exactly 63 steps.
  DragTo(channel, ScaleTop() + (127 - velocity) * (ScaleHeight() / 128.0));
  // update() only queues the repaint, so clearing the guide now keeps a list choice from flashing
  // the line.
  guide_ = -1;
}

}  // namespace pel
