#include "app/ui/frame_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>

#include "app/changed_documents.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/key_translate.h"
#include "app/ui/window_placement.h"

namespace pel {

// Hands the window's events to the frame before the window sees them.
class FrameWindow::Watcher : public QObject {
 public:
  explicit Watcher(FrameWindow& frame) : frame_(frame) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != frame_.window_) return false;
    return frame_.Event(event);
  }

 private:
  FrameWindow& frame_;
};

namespace {

// Takes plain Esc from a widget while it is shown (an open box, a list
// dropped open): the key goes no further, so that the window does not close
// on it. The shortcut check before the key is taken too, so that no shortcut
// of this window or its owner fires on it.
class EscTaker : public QObject {
 public:
  EscTaker(QWidget* widget, std::function<void()> esc) : QObject(widget), widget_(widget), esc_(std::move(esc)) {
    widget_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_ || !widget_->isVisible()) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() != Qt::Key_Escape || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    e->accept();
    if (type == QEvent::KeyPress) Take();
    return true;
  }

 public:
  // Esc for the widget, while it is shown: true when it was taken.
  bool Take() {
    if (!widget_->isVisible()) return false;
    if (esc_) esc_();
    else widget_->hide();
    return true;
  }

 private:
  QWidget* widget_;
  std::function<void()> esc_;
};

// What commits an edit box on request, and cancels it on Esc: a child of
// the box, found by name among the window's children.
constexpr char kEditCommitName[] = "pel_edit_commit";
// What closes a list dropped open: it keeps Esc while the list has the
// focus, and its window's frame finds it by this name while the list is
// open without the focus.
constexpr char kDroppedListName[] = "pel_dropped_list";

class EditCommit : public EscTaker {
 public:
  EditCommit(QLineEdit* box, std::function<void()> commit, std::function<void()> cancel)
      : EscTaker(box, std::move(cancel)), box_(box), commit_(std::move(commit)) {
    setObjectName(kEditCommitName);
  }
  void Run() const {
    if (box_->isVisible() && commit_) commit_();
  }

 private:
  QLineEdit* box_;
  std::function<void()> commit_;
};

// Ends an edit when the focus leaves its box while the box is shown.
class FocusOutEnd : public QObject {
 public:
  FocusOutEnd(QLineEdit* box, std::function<void()> end) : QObject(box), box_(box), end_(std::move(end)) {
    box_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_ && event->type() == QEvent::FocusOut && box_->isVisible()) end_();
    return false;
  }

 private:
  QLineEdit* box_;
  std::function<void()> end_;
};

// The program's commit of open edits and Esc for an edit box (EditBox).
void CommitWhenAsked(QLineEdit* box, std::function<void()> commit, std::function<void()> cancel) {
  new EditCommit(box, std::move(commit), std::move(cancel));
}

}  // namespace

void CloseOnEsc(QWidget* list, std::function<void()> close) {
  (new EscTaker(list, std::move(close)))->setObjectName(kDroppedListName);
}

bool FrameWindow::CloseDroppedList() {
  const QList<QObject*> found = window_->findChildren<QObject*>(kDroppedListName);
  for (QObject* o : found)
    if (auto* list = dynamic_cast<EscTaker*>(o); list && list->Take()) return true;
  return false;
}

FrameWindow::FrameWindow(QWidget* window, WindowRegistry& windows, const FrameOptions& options, KeyRouter* keys)
    : window_(window),
      windows_(windows),
      options_(options),
      keys_(keys),
      watcher_(new Watcher(*this)),
      slots_(new QObject) {
  MakeOwnedWindow(window_);
  if (options_.ShortcutNumber >= 0) SetShortcutWindowNumber(window_, options_.ShortcutNumber);
  // The window's F1 comes before the main window's application-wide F1.
  if (options_.HelpTopic >= 0) SetWindowOwnKeys(window_, {Qt::Key_F1});
  window_->installEventFilter(watcher_);
  windows_.Register(options_.Id, this);
  if (options_.Open == OpenFlag::Loaded) windows_.SetOpen(options_.Id, true);
}

FrameWindow::~FrameWindow() {
  // The window's widget and its children go after this part of the window:
  // nothing they signal reaches the window any more.
  EndSlots();
  // The widget outlives this part of the window: it must not reach the frame
  // any more.
  window_->removeEventFilter(watcher_);
  delete watcher_;
  windows_.Unregister(options_.Id, this);
  for (ChangedDocument* document : followed_) document->StopListening(this);
}

void FrameWindow::EndSlots() {
  delete slots_;
  slots_ = nullptr;
}

std::function<void()> FrameWindow::WhileLiving(std::function<void()> slot) const {
  return [living = QPointer<QObject>(slots_), slot = std::move(slot)] {
    if (living && slot) slot();
  };
}

void FrameWindow::EditBox(QLineEdit* box, BoxEnds ends, std::function<void()> commit, std::function<void()> cancel) {
  commit = WhileLiving(std::move(commit));
  if (cancel) cancel = WhileLiving(std::move(cancel));
  CommitWhenAsked(box, commit, std::move(cancel));
  switch (ends) {
    case BoxEnds::EditingFinished: QObject::connect(box, &QLineEdit::editingFinished, slots_, commit); break;
    case BoxEnds::ReturnOrFocusOut:
      QObject::connect(box, &QLineEdit::returnPressed, slots_, commit);
      new FocusOutEnd(box, commit);
      break;
    case BoxEnds::FocusOut: new FocusOutEnd(box, commit); break;
  }
}

void FrameWindow::FollowDocument(ChangedDocument& document, std::function<void()> shown) {
  followed_.push_back(&document);
  document.Listen(this, shown);
  if (shown) shown();
}

void FrameWindow::ShowWindow() {
  // A window that has unloaded only waits to be deleted: it never comes back
  // (showing the id builds a new one).
  if (disposed_) return;
  if (options_.Open == OpenFlag::Shown && StillLoaded()) windows_.SetOpen(options_.Id, true);
  if (Showing) Showing();
  switch (options_.Show) {
    case ShowState::Restore:
      if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
      window_->show();
      break;
    case ShowState::Normal:
      window_->showNormal();
      break;
    case ShowState::AsIs:
      window_->show();
      break;
  }
  window_->raise();
  window_->activateWindow();
}

void FrameWindow::HideWindow() { window_->hide(); }

void FrameWindow::UnloadWindow() {
  if (options_.Close == ClosePolicy::HideOnly ||
      (options_.Close == ClosePolicy::HideWhileOpen && windows_.IsOpen(options_.Id))) {
    window_->hide();
    return;
  }
  if (options_.Close == ClosePolicy::DeleteOnClose) {
    window_->close();
    return;
  }
  Dispose();
}

void FrameWindow::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (Unloading) Unloading();
  windows_.Unregister(options_.Id, this);
  window_->hide();
  // Qt would run a deleteLater made inside a question's event loop in that
  // same loop, under the command that asked: the deletion waits until every
  // modal question has returned, and then happens in the outer event loop.
  windows_.WhenNoModal([window = QPointer<QWidget>(window_)] {
    if (window) window->deleteLater();
  });
}

void FrameWindow::CommitEdits() {
  if (disposed_) return;
  // A commit may close other boxes or rebuild part of the window: each box
  // is looked for again.
  const QList<QObject*> found = window_->findChildren<QObject*>(kEditCommitName);
  QList<QPointer<QObject>> commits(found.begin(), found.end());
  for (const QPointer<QObject>& c : commits)
    if (auto* commit = dynamic_cast<EditCommit*>(c.data())) commit->Run();
}

void FrameWindow::OpenBeforeShow() {
  if (options_.Open != OpenFlag::Own && StillLoaded()) windows_.SetOpen(options_.Id, true);
}

bool FrameWindow::OwnsItsHooks() const {
  const ManagedWindow* now = windows_.Loaded(options_.Id);
  return now == nullptr || now == this;
}

bool FrameWindow::StillLoaded() const {
  if (disposed_) return false;
  return options_.Id == WindowId::kCount || windows_.Loaded(options_.Id) == this;
}

void FrameWindow::ShowOnTop() {
  if (options_.OnTopWhenAsked) {
    window_->hide();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  ShowWindow();
}

void FrameWindow::FollowVisibility() {
  // Only the window registered under the id speaks for it; unloading has
  // cleared the flag already. isVisible() stays set while minimized.
  if (options_.Open != OpenFlag::Visible || windows_.Loaded(options_.Id) != this) return;
  windows_.SetOpen(options_.Id, window_->isVisible());
}

void FrameWindow::Escape() {
  if (Escaping && Escaping()) return;
  switch (options_.Esc) {
    case EscAction::Close:
      window_->close();
      break;
    case EscAction::Unload:
      UnloadWindow();
      break;
    case EscAction::Hide:
      window_->hide();
      break;
    case EscAction::None:
      break;
  }
}

bool FrameWindow::Event(QEvent* event) {
  switch (event->type()) {
    case QEvent::DeferredDelete:
      // The event loop deletes the window now (deleteLater): its destruction
      // begins before the window's own destructor runs.
      EndSlots();
      return false;
    case QEvent::Show:
    case QEvent::Hide:
      FollowVisibility();
      return false;
    case QEvent::Close:
      if (Closing && !Closing()) {
        event->ignore();
        return true;
      }
      if (options_.Close == ClosePolicy::HideOnClose || options_.Close == ClosePolicy::HideOnly) return false;
      event->ignore();
      if (options_.Close == ClosePolicy::HideClearingOpen) {
        window_->hide();
        if (StillLoaded()) windows_.SetOpen(options_.Id, false);
      } else if (options_.Close == ClosePolicy::HideWhileOpen && windows_.IsOpen(options_.Id)) {
        window_->hide();
      } else {
        Dispose();
      }
      return true;
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (options_.HelpTopic >= 0 && e->key() == Qt::Key_F1) {
        if (!e->isAutoRepeat()) ShowHelpTopic(options_.HelpTopic);
        return true;
      }
      if (keys_) {
        // Every key stays with the frame: Esc, the window's own keys, then
        // the key router.
        if (e->isAutoRepeat()) return true;
        int key = WindowsKeyCode(*e);
        const int shift = ShiftStateOf(e->modifiers());
        if (key == 0) return true;
        // Esc closes a list dropped open first, then the window.
        if (key == vk::kEscape && shift == 0 && CloseDroppedList()) return true;
        if (key == vk::kEscape && shift == 0 && options_.Esc != EscAction::None) {
          Escape();
          return true;
        }
        if (OwnKey && OwnKey(key, shift)) return true;
        keys_->KeyDown(kNoShortcutWindow, key, shift, this);
        return true;
      }
      if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
          CloseDroppedList())
        return true;
      const bool esc = e->key() == Qt::Key_Escape ||
                       (options_.ReturnAsEsc && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter));
      if (!esc || options_.Esc == EscAction::None) return false;
      Escape();
      return true;
    }
    case QEvent::KeyRelease: {
      if (!keys_) return false;
      auto* e = static_cast<QKeyEvent*>(event);
      if (e->isAutoRepeat()) return true;
      const int key = WindowsKeyCode(*e);
      if (key) keys_->KeyUp(key);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace pel
