// The frame every window of the program shares: it registers the window under
// its id with the window registry, makes it a window owned by its parent (the
// main window it is built for stays below it, MakeOwnedWindow), shows it
// (raised and active, after an optional refresh), hides and unloads it, closes
// it on Esc and, for the windows that play notes, passes their keys to the key
// router.
//
// Windows differ on purpose in what closing does, so the close policy is a
// value each window names:
//   class MyWindow : public QWidget, public FrameWindow {
//     MyWindow(Application& app, QWidget* owner)
//         : QWidget(owner), FrameWindow(this, app.Windows(), {WindowId::X, ClosePolicy::HideOnClose}) {}
//   };
// The frame watches the window's key and close events itself; a window keeps
// its own keyPressEvent for the keys the frame leaves alone. Modal dialogs take
// the frame without a key router: their keys stay with them.
//
// No slot of a window runs once its destruction has begun. Qt tears the
// window's child widgets down after the window's own part is gone, and a
// focused box among them still finishes its edit (editingFinished, a
// focus-out): a slot run then would reach a half-destroyed window, and a
// rename it committed would go into the data. So what a child box signals to
// its window is connected under the frame's Slots() (an edit box through
// EditBox), and all of it ends as the destruction begins.
#pragma once

#include <QtCore/qnamespace.h>

#include <functional>
#include <vector>

#include "app/window_registry.h"

class QEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace pel {

class Application;
class ChangedDocument;
class KeyRouter;

// What closing the window (the title bar's close button, close(), or Esc
// where Esc closes) does.
enum class ClosePolicy {
  DeleteOnClose,  // closing unloads the window: it is gone afterwards
  HideOnClose,    // closing only hides; the window keeps its state until it unloads
  HideWhileOpen,  // closing and unloading only hide while the window's open flag is set, otherwise unload
  HideClearingOpen,  // closing hides the window and clears its open flag; unloading unloads
  HideOnly,          // closing hides as with HideOnClose, and unloading only hides: the window stays built
};

// What Esc does in the window.
enum class EscAction {
  Close,   // as the close button (the close policy decides)
  Unload,  // unloads the window whatever the close policy
  Hide,    // hides the window whatever the close policy
  None,    // nothing: the window handles Esc itself, if at all
};

// What the window's open flag in the registry says, for the windows whose
// flag the frame keeps. Mode changes hide (or close) only the windows of the
// mode left whose flag is set; closing policies and refreshes read it too.
enum class OpenFlag {
  Own,      // the window keeps its flag itself (or has none)
  Loaded,   // set from the window's load until it unloads, shown or hidden
  Visible,  // set while the window is shown (a minimized window counts)
  Shown,    // set by each show through the frame, kept while the window only
            // hides, cleared when it unloads (and by HideClearingOpen's close)
};

// How an edit box of a window ends keeping what was typed (besides the
// program's commit of open edits, CommitEdits).
enum class BoxEnds {
  EditingFinished,   // Enter, or the focus leaving the box (QLineEdit::editingFinished)
  ReturnOrFocusOut,  // Enter, or the focus leaving the box while it is shown
  FocusOut,          // the focus leaving the box while it is shown (the window takes Enter itself)
};

// How showing treats a minimized or maximized window.
enum class ShowState {
  Restore,  // a minimized window comes back; a maximized one stays maximized
  Normal,   // always in normal state
  AsIs,     // the state stays as it is
};

struct FrameOptions {
  WindowId Id = WindowId::kCount;
  ClosePolicy Close = ClosePolicy::HideOnClose;
  EscAction Esc = EscAction::Close;
  ShowState Show = ShowState::Restore;
  OpenFlag Open = OpenFlag::Own;
  // Return and Enter do what Esc does.
  bool ReturnAsEsc = false;
  // ShowOnTop keeps the window above the other windows.
  bool OnTopWhenAsked = false;
  // The shortcut window number the window's keys go under
  // (SetShortcutWindowNumber); -1 leaves it to the window.
  int ShortcutNumber = -1;
  // F1 opens this help topic (ShowHelpTopic), before the main window's F1;
  // -1: F1 is left to the window.
  int HelpTopic = -1;
};

class FrameWindow : public ManagedWindow {
 public:
  // `window` is the window's own widget. With `keys`, every key typed in the
  // window goes to the key router (key downs under window number 0, key ups)
  // after Esc and the window's own keys (OwnKey).
  FrameWindow(QWidget* window, WindowRegistry& windows, const FrameOptions& options, KeyRouter* keys = nullptr);
  ~FrameWindow() override;
  FrameWindow(const FrameWindow&) = delete;
  FrameWindow& operator=(const FrameWindow&) = delete;

  // Showing first, then shown, raised and activated.
  void ShowWindow() override;
  void HideWindow() override;
  // Gone for good: Unloading runs, then the window leaves the registry, hides
  // and is deleted. With DeleteOnClose it closes (Closing may keep it); with
  // HideWhileOpen it only hides while its open flag is set; with HideOnly it
  // only hides. While a modal question or dialog runs (this window's or any
  // other's) the window is deleted only once the last of them has returned:
  // the command that asked returns into it. Showing the id meanwhile builds a
  // new window.
  void UnloadWindow() override;
  void ShowOnTop() override;
  // Commits every open edit box of the window (CommitWhenAsked).
  void CommitEdits() override;

  WindowId FrameId() const { return options_.Id; }
  // Still the window loaded under its id: false once it has unloaded (it may
  // only wait to be deleted). A command that asked a question looks here
  // before it touches what a newer window may own by now.
  bool StillLoaded() const;
  // Sets the open flag of a window about to show, for what fills it first
  // (a Visible or Shown window sets it itself once shown).
  void OpenBeforeShow();
  // What the window plugged into shared program state when it was built
  // (hooks, views) is still its own: no newer window has been built under
  // its id since. A window going away unplugs them only then.
  bool OwnsItsHooks() const;
  const FrameOptions& Options() const { return options_; }
  // Runs `shown` now, and again whenever the document's changed mark or name
  // changes, for as long as the window lives: what the window shows of the
  // document (its caption) follows it, whichever road changed it.
  void FollowDocument(ChangedDocument& document, std::function<void()> shown);

  // The window's widget.
  QWidget* Widget() const { return window_; }
  // The context under which the window connects its slots to the signals of
  // its own child widgets (QObject::connect's context object): it is gone
  // once the window's destruction has begun (the window deleted by the event
  // loop, by its owner or directly), and every connection made under it
  // with it. Null from then on.
  QObject* Slots() const { return slots_; }
  // Makes `box`, a child of the window whose text is an edit while it is
  // open (a rename box), an edit box of the window: besides its own ends
  // (see BoxEnds), the window commits it when the program asks every window
  // to commit its open edits (WindowRegistry::CommitOpenEdits). `commit` is
  // the box's own commit: it closes the box before it takes the text, so
  // that the focus leaving the closing box commits nothing twice. It runs
  // only while the box is shown; a box closed (committed, or cancelled with
  // Esc) commits nothing. While the box is shown it keeps Esc for itself:
  // Esc cancels the edit with `cancel` (without one, the box only hides), the
  // text is not taken, and the window stays open; the next Esc reaches the
  // window as before. None of them runs once the window's destruction has
  // begun: what is still in the box then is not taken.
  void EditBox(QLineEdit* box, BoxEnds ends, std::function<void()> commit, std::function<void()> cancel = {});

  // Runs before each show: what the window brings up to date when it appears.
  std::function<void()> Showing;
  // Runs when the window unloads, before it hides: what it lets go of.
  std::function<void()> Unloading;
  // Runs when the window is asked to close, before the close policy: false
  // keeps the window as the hook left it.
  std::function<bool()> Closing;
  // Runs on Esc before the window's Esc action: true when it took the key
  // (the window stays as it is).
  std::function<bool()> Escaping;
  // A key the window takes itself before the key router (true: handled);
  // only with a key router. Key code and shift state as the router has them.
  std::function<bool(int key, int shift)> OwnKey;

 private:
  class Watcher;
  // The window's events: true when the frame took the event.
  bool Event(QEvent* event);
  void Escape();
  // Closes a list of the window dropped open (CloseOnEsc): true when one was.
  bool CloseDroppedList();
  void Dispose();
  // The window's destruction has begun: Slots() goes, and with it every
  // connection made under it.
  void EndSlots();
  // `slot` as it runs only until the window's destruction begins, for what
  // is not a connection under Slots() (an event filter's hook).
  std::function<void()> WhileLiving(std::function<void()> slot) const;
  // A visible-flag window shown or hidden.
  void FollowVisibility();

  QWidget* window_;
  WindowRegistry& windows_;
  FrameOptions options_;
  KeyRouter* keys_;
  Watcher* watcher_;
  QObject* slots_;
  bool disposed_ = false;
  std::vector<ChangedDocument*> followed_;
};

// A list dropped open over its window (a bank or kit list, a list of values
// shown for a control): while it is shown it keeps Esc for itself, as an
// open box does. Esc closes it with `close` (without one, it only hides) and
// the window stays open; the next Esc reaches the window as before. (A
// combo box's list is a popup of its own and closes on Esc by itself.)
void CloseOnEsc(QWidget* list, std::function<void()> close = {});

// The factory of a window built as W(app, owner) and shown as a window of
// its own.
template <typename W>
WindowRegistry::Factory TopLevelFactory(Application& app, QWidget* owner) {
  return [&app, owner]() -> ManagedWindow* {
    auto* w = new W(app, owner);
    w->setWindowFlag(Qt::Window);
    return w;
  };
}

}  // namespace pel
