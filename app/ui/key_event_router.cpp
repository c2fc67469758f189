#include "app/ui/key_event_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/ui/key_translate.h"
#include "app/window_registry.h"

namespace pel {
namespace {

constexpr const char* kWindowNumberProperty = "pelShortcutWindow";
constexpr const char* kOwnsKeysProperty = "pelOwnsKeys";
constexpr const char* kOwnKeysProperty = "pelWindowOwnKeys";
constexpr const char* kKeyPreviewProperty = "pelKeyPreview";

}  // namespace

void SetWindowOwnKeys(QWidget* window, const QList<int>& qtKeys) {
  QVariantList keys;
  for (int k : qtKeys) keys << k;
  window->setProperty(kOwnKeysProperty, keys);
}

bool IsWindowOwnKey(const QWidget* w, int qtKey) {
  for (; w; w = w->parentWidget()) {
    const QVariant keys = w->property(kOwnKeysProperty);
    if (keys.isValid() && keys.toList().contains(QVariant(qtKey))) return true;
    if (w->isWindow()) break;
  }
  return false;
}

void SetKeyPreview(QWidget* window, bool on) { window->setProperty(kKeyPreviewProperty, on); }

bool KeyPreviewOf(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const QVariant preview = w->property(kKeyPreviewProperty);
    if (preview.isValid()) return preview.toBool();
    if (w->isWindow()) break;
  }
  return true;
}

void SetShortcutWindowNumber(QWidget* window, int number) { window->setProperty(kWindowNumberProperty, number); }

void SetOwnsKeys(QWidget* widget, bool owns) { widget->setProperty(kOwnsKeysProperty, owns); }

int ShortcutWindowNumberOf(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (w->property(kOwnsKeysProperty).toBool()) return -1;
    const QVariant n = w->property(kWindowNumberProperty);
    if (n.isValid()) return n.toInt();
    if (w->isWindow()) break;  // a window of its own (a dialog) takes part only with its own number
  }
  return -1;
}

bool KeyEventRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ShortcutOverride) {
    // A window's own key is delivered to it as a key press instead of
    // firing a shortcut of the main window.
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* ke = static_cast<QKeyEvent*>(event);
    if (widget && ke->modifiers() == Qt::NoModifier && IsWindowOwnKey(widget, ke->key())) {
      event->accept();
      return true;
    }
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  if (IsWindowOwnKey(widget, static_cast<QKeyEvent*>(event)->key())) return false;
  // A key event that the focus widget ignores travels on to its parents; it
  // is taken once, where Qt first delivers it.
  if (QWidget* focus = QApplication::focusWidget(); focus && focus != widget) return false;
  const int number = ShortcutWindowNumberOf(widget);
  if (number < 0) return false;
  auto* ke = static_cast<QKeyEvent*>(event);
  if (!(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !KeyPreviewOf(widget)) return false;
  const bool typed = !ke->text().isEmpty() && ke->text()[0].isPrint();
  // One event per press: the repeats of a held key only lose their characters.
  if (ke->isAutoRepeat()) return typed;
  int key = WindowsKeyCode(*ke);
  if (key == 0) return typed;
  if (type == QEvent::KeyRelease) {
    router_.KeyUp(key);
    return typed;
  }
  const int shift = ShiftStateOf(ke->modifiers());
  router_.KeyDown(number, key, shift, dynamic_cast<ManagedWindow*>(widget->window()));
  return key == 0 || typed || (shift & kCtrlBit);
}

}  // namespace pel
