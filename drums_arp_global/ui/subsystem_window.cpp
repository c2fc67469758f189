/*
 * Gives tool windows a shared life cycle and keyboard path. A window is registered under its id
 * from construction to destruction, and closing merely hides it, so it can be shown again with its
 * state intact. Key presses go first to the Escape check, then to the window's own handler, and
 * last to the application's key handling. The rest builds the styled controls placed in such
 * windows.
 */
#include "drums_arp_global/ui/subsystem_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "app/ui/window_placement.h"
#include "app/application.h"
#include "app/key_codes.h"
#include "app/ui/key_translate.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"

namespace pel {

SubsystemWindow::SubsystemWindow(Application& app, WindowId id, QWidget* owner) : QWidget(owner), app_(app), id_(id) {
  MakeOwnedWindow(this);
  // With this attribute off, close() leaves the object alive and registered; only deletion runs
  // the destructor that unregisters it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  app_.Windows().Register(id_, this);
}

SubsystemWindow::~SubsystemWindow() { app_.Windows().Unregister(id_, this); }

void SubsystemWindow::ShowWindow() {
  // show() alone would leave a minimized window minimized, so it is restored first.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// Unlike a plain close, this ends the window. deleteLater waits for the event loop, so a handler
// of this window can call it and still return through a live object.
void SubsystemWindow::UnloadWindow() {
  close();
  deleteLater();
}

void SubsystemWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides: the window keeps its state until the program exits.
  event->accept();
  hide();
}

void SubsystemWindow::keyPressEvent(QKeyEvent* event) {
  // A held key acts once, on its first press.
  if (event->isAutoRepeat()) return;
  int key = WindowsKeyCode(*event);
  const int shift = ShiftStateOf(event->modifiers());
  if (key == 0) return;
  // Tested before OwnKey, so a window cannot override plain Escape; with a nonzero shift state
  // Escape continues below.
  if (key == vk::kEscape && shift == 0) {
    close();
    return;
  }
  // OwnKey is optional, and returning true consumes the key.
  if (OwnKey && OwnKey(key, shift)) return;
  app_.Keys().KeyDown(kNoShortcutWindow, key, shift, this);
}

void SubsystemWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  const int key = WindowsKeyCode(*event);
  // Releases skip the Escape and OwnKey checks, so KeyUp can arrive for a press that was never
  // passed to KeyDown.
  if (key) app_.Keys().KeyUp(key);
}

void CycleOnClick(ValueLabel* label, ValueSlider* slider) {
  QObject::connect(label, &ValueLabel::Clicked, slider, [slider] { CycleSliderValue(*slider); });
}

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setStyleSheet("color: #d8d8d8;");
  return l;
}

const char* const kToolWindowStyle =
    "QWidget#toolwindow { background: #23303d; } QLabel { color: #e0e0e0; }";

ValueSlider* MakeSlider(Qt::Orientation o, int min, int max, QWidget* parent, int index) {
  auto* s = new ValueSlider(o, parent);
  s->SetRange(min, max);
  s->SetIndex(index);
  // The minimum applies along the direction of travel only.
  if (o == Qt::Horizontal) s->setMinimumWidth(140);
  else s->setMinimumHeight(110);
  return s;
}

ValueLabel* MakeValue(QWidget* parent, int index, int width) {
  auto* l = new ValueLabel(parent);
  l->SetIndex(index);
  l->setMinimumWidth(width);
  l->setStyleSheet("QLabel { background: #101820; color: #7cf07c; border: 1px inset #556; padding: 1px 4px; }");
  return l;
}

std::vector<QPixmap> LampPictures(int offId) { return {PictureById(offId), PictureById(offId + 1)}; }

// Passing the size keeps embedded zero bytes, which a plain C string conversion would cut at.
QString QLatin(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

std::string Latin(const QString& s) {
  const QByteArray b = s.toLatin1();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The text is copied before '&' is stripped, since the argument is const: "&Write" shows as
// "Write".
CommandPanel::CommandPanel(const QString& text, QWidget* parent, std::function<void()> click)
    : QLabel(QString(text).remove('&'), parent), click_(std::move(click)) {
  setAlignment(Qt::AlignCenter);
  setMinimumHeight(24);
  Look(false);
}

void CommandPanel::Look(bool pressed) {
  setStyleSheet(QString("QLabel { background: #3a4a5a; border: 2px %1 #6a7a8a; color: white; padding: 2px 8px; }")
                    .arg(pressed ? "inset" : "outset"));
}

void CommandPanel::mousePressEvent(QMouseEvent*) { Look(true); }

void CommandPanel::mouseReleaseEvent(QMouseEvent*) {
  // The raised look returns before the action runs; an empty callback is skipped.
  Look(false);
  if (click_) click_();
}

}  // namespace pel
