// Hands the key events of every window to the key router (app/key_routing.h):
// installed once on the application, it turns Qt key events into key codes
// and shift state, finds the shortcut window number of the window that got
// the key, and keeps typed characters from reaching the window's controls.
//
// A window takes part by giving its top widget the window number (0 for a
// window without Ctrl shortcuts of its own):
//   SetShortcutWindowNumber(widget, kShortcutLibPrg);
// Documents inside the main window belong to it until they give their own
// number; a separate window (a dialog) takes part only with its own.
// A widget that takes typed text itself (a rename box) opts out with
// SetOwnsKeys(widget).
//
// Alt and a letter typed in a window the main window owns open that window's
// own menu bar entry or press its own button with that mnemonic (Qt would
// give them to the main window's menu bar).
#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace pel {

class KeyRouter;

void SetShortcutWindowNumber(QWidget* window, int number);
void SetOwnsKeys(QWidget* widget, bool owns = true);
// Keys (Qt key codes, without modifiers) that a window handles itself: they
// reach the window before any application-wide shortcut of the main window
// (F1 opens the window's own help topic) and are not passed to the key
// router.
void SetWindowOwnKeys(QWidget* window, const QList<int>& qtKeys);
// A window's key preview: on (the default) every key typed in the window
// goes to the key router; off, keys without Ctrl or Alt stay with the control
// that has the focus (they play no notes), while Ctrl and Alt keys still reach
// the window's shortcuts.
void SetKeyPreview(QWidget* window, bool on);
bool KeyPreviewOf(const QWidget* widget);
// Whether a key belongs to the window of this widget.
bool IsWindowOwnKey(const QWidget* widget, int qtKey);
// The number of the window a widget belongs to; -1 when it takes no part.
int ShortcutWindowNumberOf(const QWidget* widget);

class KeyEventRouter : public QObject {
  Q_OBJECT
 public:
  explicit KeyEventRouter(KeyRouter& router, QObject* parent = nullptr) : QObject(parent), router_(router) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  KeyRouter& router_;
};

}  // namespace pel
