#include "app/ui/key_event_router.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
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

// What an Alt key of a window's own opens: an entry of its menu bar, or a
// button.
struct Mnemonic {
  QMenuBar* Bar = nullptr;
  QAction* Entry = nullptr;
  QAbstractButton* Button = nullptr;
  explicit operator bool() const { return Entry || Button; }
};

// Qt gives the window shortcuts of a tool window (every window the main
// window owns is one: app/ui/window_placement.h) to its owner: Alt+F typed
// in a bank window would open the main window's File menu, never the bank
// window's. The mnemonics of the window's own menu bar and buttons are its
// own keys.
Mnemonic OwnMnemonic(const QWidget* widget, const QKeyEvent* ke) {
  if (!widget) return {};
  QWidget* window = widget->window();
  if (window->windowType() != Qt::Tool || !window->parentWidget()) return {};
  if ((ke->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return {};
  const QKeySequence typed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(ke->key())));
  auto ours = [window](const QWidget* w) { return w->window() == window && w->isVisible() && w->isEnabled(); };
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    if (!ours(bar)) continue;
    for (QAction* a : bar->actions())
      if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == typed) return {bar, a, nullptr};
  }
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (ours(b) && QKeySequence::mnemonic(b->text()) == typed) return {nullptr, nullptr, b};
  return {};
}

void Open(const Mnemonic& m) {
  if (m.Button) {
    m.Button->click();
  } else if (m.Entry->menu()) {
    m.Bar->setActiveAction(m.Entry);
  } else {
    m.Entry->trigger();
  }
}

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
    // So is the mnemonic of a tool window's own menu bar entry or button.
    if (OwnMnemonic(widget, ke)) {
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
  if (type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
    if (const Mnemonic m = OwnMnemonic(widget, static_cast<QKeyEvent*>(event))) {
      Open(m);
      return true;
    }
  }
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
