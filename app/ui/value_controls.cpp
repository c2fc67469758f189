/*
 * Implements the controls through which a window shows values and hears the mouse. The slider
 * wraps a Qt slider or dial, watches its mouse events through an event filter and passes its moves
 * on as Changed, while assigning_ keeps the control's own assignments from being taken for user
 * moves. The switch and the label turn a press and release into signals and leave any change of
 * picture or text to their owner. The graph keeps lines and handles in units, converts them to
 * pixels for painting and hit tests, and reports drags in units; a dragged handle moves once the
 * owner calls SetHandle.
 */
#include "app/ui/value_controls.h"

#include <QDial>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/ui/text.h"

namespace pel {

// Red sits in the lowest byte, the reverse of the usual RRGGBB: 0xFF8000 gives red 0, green 128,
// blue 255. Bits above the lowest 24 are dropped.
QColor ColourFromBbggrr(int bbggrr) {
  return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

// ---------------------------------------------------------------- sliders

ValueSlider::ValueSlider(SliderKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  if (kind == SliderKind::Knob) {
    auto* dial = new QDial(this);
    dial->setWrapping(false);
    inner_ = dial;
  } else {
    inner_ = new QSlider(kind == SliderKind::Horizontal ? Qt::Horizontal : Qt::Vertical, this);
    // The top of a vertical slider is its maximum, as on the instrument.
  }
  inner_->setRange(0, 127);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(inner_);
  setFocusProxy(inner_);
  // The inner widget fills the control and gets the mouse events, so the filter is how this class
  // sees a press before Qt acts on it.
  inner_->installEventFilter(this);
  connect(inner_, &QAbstractSlider::valueChanged, this, &ValueSlider::OnInnerValueChanged);
}

ValueSlider::ValueSlider(Qt::Orientation orientation, QWidget* parent)
    : ValueSlider(orientation == Qt::Horizontal ? SliderKind::Horizontal : SliderKind::Vertical, parent) {}

ValueSlider::~ValueSlider() = default;

void ValueSlider::SetRange(int min, int max) {
  // Swapped limits are put in order, since std::clamp in the setters needs its lower bound first.
  if (max < min) std::swap(min, max);
  // A smaller range can make Qt move the value and emit valueChanged at once; the raised count
  // makes OnInnerValueChanged drop it. The tick spacing depends on the span, so ApplyMarks
  // follows.
  ++assigning_;
  inner_->setRange(min, max);
  --assigning_;
  ApplyMarks();
}

int ValueSlider::Min() const { return inner_->minimum(); }
int ValueSlider::Max() const { return inner_->maximum(); }
int ValueSlider::Value() const { return inner_->value(); }

// Qt emits valueChanged only when the value differs, so its signal is muted and Changed is raised
// here, exactly once. With the value at 5, SetValue(5) still raises Changed(5). The count is
// lowered before the emit, so a handler may set a value again.
void ValueSlider::SetValue(int v) {
  v = std::clamp(v, Min(), Max());
  ++assigning_;
  inner_->setValue(v);
  --assigning_;
  emit Changed(inner_->value());
}

void ValueSlider::SetValueQuietly(int v) {
  ++assigning_;
  inner_->setValue(std::clamp(v, Min(), Max()));
  --assigning_;
}

void ValueSlider::SetMarkCount(int count) {
  marks_ = std::max(0, count);
  ApplyMarks();
}

void ValueSlider::ApplyMarks() {
  const int span = Max() - Min();
  // The marks enclose one gap fewer than their number. Range 0 to 127 with 5 marks: 127 / 4 = 31,
  // so ticks fall at 0, 31, 62, 93 and 124, short of the end because the division rounds down.
  // More marks than steps give an interval of 1.
  const int interval = marks_ > 1 ? std::max(1, span / (marks_ - 1)) : 0;
  if (auto* slider = qobject_cast<QSlider*>(inner_)) {
    slider->setTickPosition(marks_ > 0 ? (kind_ == SliderKind::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight)
                                       : QSlider::NoTicks);
    slider->setTickInterval(interval);
  } else if (auto* dial = qobject_cast<QDial*>(inner_)) {
    dial->setNotchesVisible(marks_ > 0);
    // The target is the wanted distance between notches in pixels, so it shrinks as marks are
    // added, down to 1.0: 11 marks give 270 / 10 / 3 = 9.
    dial->setNotchTarget(marks_ > 1 ? std::max(1.0, 270.0 / (marks_ - 1) / 3.0) : 3.7);
  }
}

// Reads a leading number and ignores what follows: " 12 dB" gives 12, "dB" gives 0. The clamp
// keeps a long that is wider than int from overflowing the cast.
int ValueSlider::TagValue() const {
  // The number at the start of the text, as the windows read their tags.
  const char* s = tag_.c_str();
  while (*s == ' ') ++s;
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s) return 0;
  return static_cast<int>(std::clamp<long>(v, -2000000000L, 2000000000L));
}

void ValueSlider::SetToolTipText(const QString& tip, int number) {
  inner_->setToolTip(tip);
  inner_->setProperty("parameterNumber", number);
}

std::string ValueSlider::ToolTip() const { return ui::BytesFromText(inner_->toolTip()); }

// Stays false for a click beside the thumb, because StepTowardClick consumes that press before Qt
// can take hold of the slider.
bool ValueSlider::Dragged() const { return inner_->isSliderDown(); }

void ValueSlider::OnInnerValueChanged(int v) {
  if (assigning_ > 0) return;  // SetValue raises its own event
  // Every user move, each step of a drag as much as a key or a click.
  emit Changed(v);
}

// MouseDown goes out first, then a press that made a page step is swallowed by returning true, so
// Qt does not act on it as well. The second press of a quick pair arrives as a double click and is
// treated alike, so two fast clicks make two steps.
bool ValueSlider::eventFilter(QObject* watched, QEvent* event) {
  if (watched == inner_) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* me = static_cast<QMouseEvent*>(event);
      emit MouseDown(me->button(), me->position().toPoint());
      if (me->button() == Qt::LeftButton && StepTowardClick(me->position().toPoint())) return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      emit MouseUp(me->button(), me->position().toPoint());
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool ValueSlider::StepTowardClick(QPoint pos) {
  auto* slider = qobject_cast<QSlider*>(inner_);
  if (slider == nullptr) return false;
  // The option is filled by hand because QSlider's initStyleOption is protected. It must match the
  // slider's real state, or the style would report the thumb in the wrong place.
  QStyleOptionSlider opt;
  opt.initFrom(slider);
  opt.subControls = QStyle::SC_None;
  opt.activeSubControls = QStyle::SC_None;
  opt.orientation = slider->orientation();
  opt.maximum = slider->maximum();
  opt.minimum = slider->minimum();
  opt.tickPosition = slider->tickPosition();
  opt.tickInterval = slider->tickInterval();
  // True when the minimum lies at the right or bottom end. A plain vertical slider has it true,
  // with its maximum on top; a horizontal one has it when exactly one of inverted appearance and
  // right-to-left layout applies.
  opt.upsideDown = slider->orientation() == Qt::Horizontal
                       ? (slider->invertedAppearance() != (slider->layoutDirection() == Qt::RightToLeft))
                       : !slider->invertedAppearance();
  opt.direction = slider->layoutDirection();
  opt.sliderPosition = slider->sliderPosition();
  opt.sliderValue = slider->value();
  opt.singleStep = slider->singleStep();
  opt.pageStep = slider->pageStep();
  if (slider->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
  if (handle.contains(pos)) return false;  // on the thumb: Qt's own drag
  // Beside the thumb: one page step toward the click, once (no repeat while
  // the button is held, whatever the style would do).
  const bool horizontal = slider->orientation() == Qt::Horizontal;
  const int at = horizontal ? pos.x() : pos.y();
  const int lo = horizontal ? handle.left() : handle.top();
  const int hi = horizontal ? handle.right() : handle.bottom();
  // Level with the thumb but off its side there is no direction to step in, so Qt gets the click.
  if (at >= lo && at <= hi) return false;
  const bool pixelsUp = at > hi;
  // On a plain vertical slider a click below the thumb has pixelsUp and upsideDown both true, so
  // the step goes toward the minimum: 64 becomes 54 with a page step of 10.
  const bool towardMax = pixelsUp != opt.upsideDown;
  const int target = std::clamp(Value() + (towardMax ? slider->pageStep() : -slider->pageStep()), Min(), Max());
  // Not muted by assigning_, so the step reaches listeners as a user move. At the end of the range
  // the value stays, no Changed follows, and the click still counts as handled.
  slider->setValue(target);
  return true;
}

// ---------------------------------------------------------------- switches

SwitchImage::SwitchImage(SwitchKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void SwitchImage::SetPictures(std::vector<QPixmap> pictures) {
  pictures_ = std::move(pictures);
  QSize size;
  // Sizes are taken in logical pixels: a 32 by 32 picture with a ratio of 2 counts as 16 by 16.
  // The 2 pixels added below leave room around it for the pressed border. Without pictures the
  // size stays invalid and the widget keeps the one it has.
  for (const QPixmap& p : pictures_) size = size.expandedTo(p.size() / p.devicePixelRatio());
  if (size.isValid()) resize(size + QSize(2, 2));
  updateGeometry();
  update();
}

void SwitchImage::SetState(int state) {
  state_ = state;
  update();
}

// A sign state is shifted by one: -1, 0, 1 become 0, 1, 2. With just two pictures, state 1 would
// need index 2 and falls back to the neutral index 1; with a single picture everything maps to 0.
int SwitchImage::PictureIndex() const {
  const int n = static_cast<int>(pictures_.size());
  if (n == 0) return -1;
  if (kind_ == SwitchKind::Sign) {
    const int neutral = std::min(1, n - 1);
    const int i = state_ + 1;
    return (state_ >= -1 && state_ <= 1 && i < n) ? i : neutral;
  }
  return (state_ >= 0 && state_ < n) ? state_ : 0;
}

QSize SwitchImage::sizeHint() const {
  QSize size(14, 14);
  for (const QPixmap& p : pictures_) size = size.expandedTo(p.size() / p.devicePixelRatio());
  return size + QSize(2, 2);
}

void SwitchImage::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const int i = PictureIndex();
  if (i >= 0) {
    const QPixmap& p = pictures_[static_cast<std::size_t>(i)];
    const QSize s = p.size() / p.devicePixelRatio();
    g.drawPixmap((width() - s.width()) / 2, (height() - s.height()) / 2, p);
  }
  if (pressed_) {
    g.setPen(QPen(QColor(0, 0, 0), 1));
    g.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // it is shrunk to keep them visible.
    g.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void SwitchImage::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  update();
  emit MouseDown(event->button(), event->position().toPoint());
}

void SwitchImage::mouseReleaseEvent(QMouseEvent* event) {
  pressed_ = false;
  update();
  // Qt sends the release to the widget that was pressed even when the pointer has left it, so
  // moving off before letting go cancels the click. MouseUp is raised either way, before Clicked.
  const bool inside = rect().contains(event->position().toPoint());
  emit MouseUp(event->button(), event->position().toPoint());
  if (inside && event->button() == Qt::LeftButton) emit Clicked();
}

// ---------------------------------------------------------------- labels

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {}

void ValueLabel::SetText(const std::string& text) {
  // Unchanged since the last SetText (and not set another way meanwhile).
  if (text == setBytes_ && !setText_.isNull() && QLabel::text() == setText_) return;
  setText_ = ui::TextFromBytes(text);
  setBytes_ = text;
  setText(setText_);
}

std::string ValueLabel::Text() const { return ui::BytesFromText(text()); }

void ValueLabel::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->button(), event->position().toPoint());
}

void ValueLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool inside = rect().contains(event->position().toPoint());
  emit MouseUp(event->button(), event->position().toPoint());
  if (inside && event->button() == Qt::LeftButton) emit Clicked();
}

// Qt sends this in place of the second press, and a release still follows, so a double click with
// the left button raises Clicked, DoubleClicked and Clicked again.
void ValueLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  emit MouseDown(event->button(), event->position().toPoint());
  if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

// ---------------------------------------------------------------- graph

GraphControl::GraphControl(QWidget* parent) : QWidget(parent) {
  // Tracking delivers moves with no button down, which hovering needs. The opaque attribute holds
  // because paintEvent fills the whole widget first.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphControl::SetView(const QRectF& units) {
  // An empty view is ignored and the former one kept, since ToPixels divides by its width and
  // height.
  if (units.width() > 0 && units.height() > 0) view_ = units;
  update();
}

void GraphControl::SetBackground(int bbggrr) {
  background_ = ColourFromBbggrr(bbggrr);
  update();
}

void GraphControl::ClearGrid() {
  grid_.clear();
  update();
}

void GraphControl::AddGridLine(QPointF from, QPointF to, int bbggrr) {
  grid_.push_back({QLineF(from, to), ColourFromBbggrr(bbggrr)});
  update();
}

// Resets the existing lines too, even when the count is unchanged, so each must be set again with
// SetLine.
void GraphControl::SetLineCount(int n) {
  lines_.assign(static_cast<std::size_t>(std::max(0, n)), QLineF());
  update();
}

void GraphControl::SetLine(int i, QPointF from, QPointF to) {
  if (i < 0 || i >= LineCount()) return;
  lines_[static_cast<std::size_t>(i)] = QLineF(from, to);
  update();
}

QLineF GraphControl::Line(int i) const {
  if (i < 0 || i >= LineCount()) return {};
  return lines_[static_cast<std::size_t>(i)];
}

void GraphControl::SetLineColour(int bbggrr) {
  lineColour_ = ColourFromBbggrr(bbggrr);
  update();
}

void GraphControl::SetHandleCount(int n, int size) {
  handles_.assign(static_cast<std::size_t>(std::max(0, n)), QPointF());
  handleSize_ = std::max(3, size);
  // The old indexes may lie past the new end. Calling this during a drag ends it without
  // DragEnded.
  hover_ = dragging_ = -1;
  update();
}

void GraphControl::SetHandle(int i, QPointF point) {
  if (i < 0 || i >= HandleCount()) return;
  handles_[static_cast<std::size_t>(i)] = point;
  update();
}

QPointF GraphControl::Handle(int i) const {
  if (i < 0 || i >= HandleCount()) return {};
  return handles_[static_cast<std::size_t>(i)];
}

// A view 100 units wide on 200 pixels maps pixel 50 to unit 25, and pixel -20 to unit -10, so a
// drag may leave the view. ToPixels is the inverse.
QPointF GraphControl::ToUnits(QPointF pixel) const {
  if (width() <= 0 || height() <= 0) return view_.topLeft();
  return {view_.left() + pixel.x() * view_.width() / width(), view_.top() + pixel.y() * view_.height() / height()};
}

QPointF GraphControl::ToPixels(QPointF units) const {
  return {(units.x() - view_.left()) * width() / view_.width(), (units.y() - view_.top()) * height() / view_.height()};
}

int GraphControl::HandleAt(QPoint pos) const {
  // The last handle drawn lies on top.
  const double half = handleSize_ / 2.0 + 1;
  for (int i = HandleCount() - 1; i >= 0; --i) {
    const QPointF c = ToPixels(handles_[static_cast<std::size_t>(i)]);
    if (std::abs(pos.x() - c.x()) <= half && std::abs(pos.y() - c.y()) <= half) return i;
  }
  return -1;
}

void GraphControl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), background_);
  for (const GridLine& l : grid_) {
    g.setPen(QPen(l.colour, 1));
    g.drawLine(ToPixels(l.line.p1()), ToPixels(l.line.p2()));
  }
  // Switched on after the grid, so grid lines are drawn without smoothing while curves and handles
  // get it.
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(lineColour_, 2));
  for (const QLineF& l : lines_) g.drawLine(ToPixels(l.p1()), ToPixels(l.p2()));
  const double s = handleSize_;
  for (int i = 0; i < HandleCount(); ++i) {
    const QPointF c = ToPixels(handles_[static_cast<std::size_t>(i)]);
    const bool hot = i == hover_ || i == dragging_;
    g.setPen(QPen(QColor(20, 20, 20), 1));
    g.setBrush(hot ? QColor(255, 80, 60) : QColor(240, 240, 240));
    g.drawRect(QRectF(c.x() - s / 2, c.y() - s / 2, s, s));
  }
}

void GraphControl::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->button(), ToUnits(event->position()));
  if (event->button() != Qt::LeftButton) return;
  const int h = HandleAt(event->position().toPoint());
  if (h >= 0) {
    dragging_ = h;
    // The pointer may be on a handle that no move event has reported, for instance one that was
    // moved under it, so HandleEntered is made up for here.
    if (h != hover_) {
      hover_ = h;
      emit HandleEntered(h);
    }
    update();
  }
}

void GraphControl::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ >= 0 && (event->buttons() & Qt::LeftButton)) {
    emit HandleDragged(dragging_, ToUnits(event->position()));
    // Hover is left alone during a drag, so crossing other handles raises no HandleEntered.
    return;
  }
  const int h = HandleAt(event->position().toPoint());
  if (h != hover_) {
    hover_ = h;
    update();
    if (h >= 0) emit HandleEntered(h);
  }
  setCursor(h >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void GraphControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || dragging_ < 0) return;
  // The index is copied and the drag closed before the signal, so a DragEnded handler finds no
  // drag in progress.
  const int h = dragging_;
  dragging_ = -1;
  update();
  emit DragEnded(h);
}

}  // namespace pel
