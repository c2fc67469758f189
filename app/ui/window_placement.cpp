#include "app/ui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace pel {

namespace {

constexpr const char* kPlacedProperty = "pelPlaced";

// The margins of a window's frame around its client area, as far as the
// window system has told them (none before a window manager decorates it).
QMargins FrameMargins(const QWidget* w) {
  const QRect f = w->frameGeometry(), g = w->geometry();
  return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// Windows the placer leaves alone: menus, tips and the like place themselves.
bool PlacedByItself(const QWidget* w) {
  switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow: return true;
    default: return false;
  }
}

}  // namespace

QPoint PositionInside(const QRect& frame, const QRect& area) {
  int x = frame.x(), y = frame.y();
  if (x + frame.width() > area.x() + area.width()) x = area.x() + area.width() - frame.width();
  if (y + frame.height() > area.y() + area.height()) y = area.y() + area.height() - frame.height();
  x = std::max(x, area.x());
  y = std::max(y, area.y());
  return {x, y};
}

QPoint ClientBelow(const QRect& client, const QMargins& known, const QMargins& main, int below) {
  const QMargins frame = known.isNull() ? main : known;
  const int top = std::max(client.top() - frame.top(), below);
  return {client.left(), top + frame.top()};
}

namespace {

// The flags of `window` as a window owned by `owner`. A tool window or a
// dialog is kept above its parent by the window manager; a plain window
// with a parent is not.
Qt::WindowFlags OwnedFlags(const QWidget* window, const QWidget* owner) {
  const Qt::WindowFlags flags = window->windowFlags();
  if (window->windowType() == Qt::Dialog) return flags;
  return (flags & ~Qt::WindowType_Mask) | (owner ? Qt::Tool : Qt::Window);
}

}  // namespace

void MakeOwnedWindow(QWidget* window) {
  const Qt::WindowFlags flags = OwnedFlags(window, window->parentWidget());
  if (flags != window->windowFlags() || !window->isWindow()) window->setWindowFlags(flags);
}

void SetWindowOwner(QWidget* window, QWidget* owner) {
  if (owner == window->parentWidget() && window->isWindow()) {
    MakeOwnedWindow(window);
    return;
  }
  window->setParent(owner, OwnedFlags(window, owner));
}

void ReturnToWindow(QWidget* window) {
  if (!window || !window->isVisible()) return;
  window->raise();
  window->activateWindow();
}

QWidget* AskingWindowTracker::AskingWindow() const {
  if (givenBackTo_ && givenBackTo_->isVisible()) return givenBackTo_;
  if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
  return nullptr;
}

void AskingWindowTracker::GiveBack(QWidget* window) {
  ReturnToWindow(window);
  if (!window || !window->isVisible()) return;
  givenBackTo_ = window;
  const unsigned count = ++givenBack_;
  QTimer::singleShot(0, this, [this, count] {
    if (count == givenBack_) givenBackTo_ = nullptr;
  });
}

void PlaceAsFirstShown(QWidget* window) {
  // The placer watches this property change: a window shown now is placed
  // at once.
  window->setProperty(kPlacedProperty, false);
}

WindowPlacer::WindowPlacer(QWidget* main) : QObject(main), main_(main) { qApp->installEventFilter(this); }

int WindowPlacer::BelowToolBar() const {
  if (!main_) return 0;
  int bottom = main_->mapToGlobal(QPoint(0, 0)).y();
  if (auto* mw = qobject_cast<QMainWindow*>(main_.data())) {
    if (QMenuBar* bar = mw->menuBar(); bar && bar->isVisible())
      bottom = std::max(bottom, bar->mapToGlobal(QPoint(0, bar->height())).y());
    for (QToolBar* t : mw->findChildren<QToolBar*>())
      if (t->isVisible() && t->window() == mw) bottom = std::max(bottom, t->mapToGlobal(QPoint(0, t->height())).y());
  }
  return bottom;
}

bool WindowPlacer::OwnedByMain(const QWidget* window) const {
  if (!main_ || window == main_) return false;
  for (const QWidget* p = window->parentWidget(); p; p = p->parentWidget())
    if (p == main_) return true;
  return false;
}

void WindowPlacer::Place(QWidget* window) {
  const bool first = !window->property(kPlacedProperty).toBool();
  window->setProperty(kPlacedProperty, true);
  const QMargins known = FrameMargins(window);
  QMargins margins = known;
  QRect client = window->geometry();
  int below = std::numeric_limits<int>::min();
  if (first && OwnedByMain(window) && main_->isVisible()) {
    // Never over the main window's menu and tool bar, title bar included.
    const QMargins main = FrameMargins(main_);
    if (known.isNull()) margins = main;
    below = BelowToolBar();
    client.moveTopLeft(ClientBelow(client, known, main, below));
  }
  QRect frame = client.marginsAdded(margins);
  QScreen* screen = window->screen();
  if (!screen && main_) screen = main_->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  const QSize decoration = frame.size() - window->geometry().size();
  // A window opening below the tool bar keeps below it wherever it can
  // shrink to the room there.
  if (below > area.top() && below <= area.bottom()) {
    QRect room = area;
    room.setTop(below);
    if (window->minimumHeight() + decoration.height() <= room.height()) area = room;
  }
  // A window larger than the area is made to fit it (as far as it can shrink).
  if (frame.width() > area.width() || frame.height() > area.height()) {
    const QSize inner(std::min(window->width(), area.width() - decoration.width()),
                      std::min(window->height(), area.height() - decoration.height()));
    window->resize(inner.expandedTo(window->minimumSize()));
    frame.setSize(window->size() + decoration);
  }
  // move() takes the frame's top left as far as the frame is known.
  const QPoint at = PositionInside(frame, area) + QPoint(margins.left() - known.left(), margins.top() - known.top());
  if (at != window->frameGeometry().topLeft()) window->move(at);
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return QObject::eventFilter(watched, event);
  auto* w = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::Show) {
    if (w->isWindow() && !PlacedByItself(w)) Place(w);
  } else if (event->type() == QEvent::DynamicPropertyChange) {
    // PlaceAsFirstShown on a window that is shown.
    if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kPlacedProperty && w->isVisible() &&
        w->isWindow() && !PlacedByItself(w) && !w->property(kPlacedProperty).toBool())
      Place(w);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pel
