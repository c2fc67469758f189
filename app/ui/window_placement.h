// Where the program's windows open. The main window owns the others: a
// window it owns opens, the first time, below the main window's tool bar
// (never over its menu and tool bar), and every window, whenever it is
// shown, lies inside the available area of its screen (a window taller or
// wider than that area is made to fit).
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace pel {

// The top left a frame takes to lie inside `area`: moved left and up as far
// as it passes the right and bottom edges, then right and down to the top
// left edges (a frame larger than the area keeps its top left corner in it).
QPoint PositionInside(const QRect& frame, const QRect& area);

// Where a window opening for the first time below `below` puts its client
// area (the point move() takes while the window system knows no frame for
// it), given its client geometry `client`, the frame margins known for it so
// far and the main window's. A window not yet decorated (no margins known)
// gets its decoration from the window manager only after it is placed, and
// the window manager keeps the client where it is and puts the title bar
// above it: the main window's decoration stands in for the one to come.
// The frame (title bar included) then starts at or below `below`.
QPoint ClientBelow(const QRect& client, const QMargins& known, const QMargins& main, int below);

// Makes `window` a window owned by its parent (when it has one): it stays
// above its owner and goes with it (minimised, closed) instead of being
// covered by every click on the owner. A dialog stays a dialog (the window
// manager keeps it above its parent as it is).
void MakeOwnedWindow(QWidget* window);
// The same with `owner` as the window's new parent (a window opened for
// another window than the one it was built for); its other flags stay.
void SetWindowOwner(QWidget* window, QWidget* owner);

// Raises and activates `window` when it is shown: where a chooser or picker
// opened over it goes back when it closes (a window manager may pass the
// focus to the main window instead).
void ReturnToWindow(QWidget* window);

// Which window asks for a message, question or file chooser, and owns it.
// One tracker serves the program's message windows and its file chooser, so
// that a message straight before or after a chooser finds the window the
// other went back to.
class AskingWindowTracker : public QObject {
 public:
  // The window that asks for one opening now: the window the last of them to
  // close gave the focus back to, while the event loop has not run since (a
  // message straight before or after a chooser, when the window system has
  // not activated that window again yet); else the active window; else null
  // (none of the program's windows is active).
  QWidget* AskingWindow() const;
  // One owned by `window` has closed: `window` gets the focus back
  // (ReturnToWindow) and stays the asking window of one that opens straight
  // after.
  void GiveBack(QWidget* window);

 private:
  QPointer<QWidget> givenBackTo_;
  unsigned givenBack_ = 0;  // tells the latest give-back apart
};

// The next time `window` is shown (at once when it is shown now) it is
// placed as on its first showing: below the main window's tool bar.
void PlaceAsFirstShown(QWidget* window);

class WindowPlacer : public QObject {
  Q_OBJECT
 public:
  // `main` is the main window; the placer watches every window shown.
  explicit WindowPlacer(QWidget* main);

  // The first screen row below the main window's menu and tool bar.
  int BelowToolBar() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place(QWidget* window);
  bool OwnedByMain(const QWidget* window) const;

  QPointer<QWidget> main_;
};

}  // namespace pel
