/*
 * Draws a 128-key piano played with the mouse and ties it, a mode label and two sliders to the
 * application's virtual keyboard. Presses and drags become note numbers handed to that keyboard,
 * and marks come back through KeyMarked, which repaints one key at a time. Slider moves are
 * written to the keyboard, while Sync and ChannelChanged move the sliders the other way. Key
 * events of the child widgets pass through the panel's event filter into the application's key
 * routing.
 */
#include "app/ui/vpiano.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/ui/key_translate.h"
#include "app/ui/learn_target.h"
#include "app/ui/menus_window.h"
#include "app/ui/text.h"

namespace pel {
namespace {

constexpr int kWhiteWidth = 10;
constexpr int kWhiteHeight = 64;
constexpr int kBlackWidth = 7;
constexpr int kBlackHeight = 40;

bool IsBlack(int note) {
  switch (note % 12) {
    case 1: case 3: case 6: case 8: case 10: return true;
    default: return false;
  }
}

// White keys below a note.
int WhiteIndex(int note) {
  // A black key counts the white key to its left as well: note 61 gives 5 * 7 + 1 = 36, the same
  // as note 62. Its index therefore marks the border between its two white neighbours.
  static constexpr int kWhitesBefore[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
  return (note / 12) * 7 + kWhitesBefore[note % 12];
}

// Captions carry a menu mnemonic, so "&Key" is shown as "Key".
QString WithoutMnemonic(const std::string& caption) {
  QString s = ui::TextFromBytes(caption);
  s.remove('&');
  return s;
}

}  // namespace

PianoKeys::PianoKeys(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(sizeHint());
  setToolTip("Mouse Piano");
}

// Note 127 has white index 74, so 75 white keys make the widget 751 pixels wide.
QSize PianoKeys::sizeHint() const { return {(WhiteIndex(127) + 1) * kWhiteWidth + 1, kWhiteHeight + 1}; }

QRect PianoKeys::KeyRect(int note) const {
  if (note < 0 || note > 127) return {};
  const int x = WhiteIndex(note) * kWhiteWidth;
  // Centres the black key on the border of its white neighbours: note 1 has x = 10 and covers
  // columns 7 to 13.
  if (IsBlack(note)) return {x - kBlackWidth / 2, 0, kBlackWidth, kBlackHeight};
  return {x, 0, kWhiteWidth, kWhiteHeight};
}

// Black keys are tested first because they lie over the upper part of the white ones; a white
// key's rectangle also contains points that belong to a black key.
int PianoKeys::KeyAt(const QPoint& p) const {
  for (int n = 0; n < 128; ++n)
    if (IsBlack(n) && KeyRect(n).contains(p)) return n;
  for (int n = 0; n < 128; ++n)
    if (!IsBlack(n) && KeyRect(n).contains(p)) return n;
  return -1;
}

void PianoKeys::SetMarked(int note, bool marked) {
  if (note < 0 || note > 127) return;
  marked_[static_cast<std::size_t>(note)] = marked;
  // Repaints the key with a small margin around it. Overlapping neighbours are drawn again by the
  // same paint event, which goes through all keys.
  update(KeyRect(note).adjusted(-2, -2, 2, 2));
}

bool PianoKeys::IsMarked(int note) const { return note >= 0 && note <= 127 && marked_[static_cast<std::size_t>(note)]; }

void PianoKeys::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor marker(0, 90, 200);
  // White keys go first and black keys second, so that the black ones end up on top.
  for (int pass = 0; pass < 2; ++pass) {
    for (int n = 0; n < 128; ++n) {
      if (IsBlack(n) != (pass == 1)) continue;
      const QRect r = KeyRect(n);
      const bool on = IsMarked(n);
      p.setPen(QPen(on ? marker : Qt::black, 1));
      if (IsBlack(n)) p.setBrush(on ? marker.darker(150) : QColor(20, 20, 20));
      else p.setBrush(on ? QColor(200, 220, 255) : Qt::white);
      // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's width and height,
      // hence the smaller rectangle.
      p.drawRect(r.adjusted(0, 0, -1, -1));
      if (on) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -2, -2));
      }
    }
  }
}

void PianoKeys::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    emit menuRequested(e->globalPosition().toPoint());
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  // A drag also starts when the press misses every key: dragKey_ is then -1, and the first key the
  // mouse enters plays.
  dragging_ = true;
  dragKey_ = KeyAt(e->position().toPoint());
  if (dragKey_ >= 0) app_.Keyboard().Keyboard().PianoDragOver(dragKey_);
}

void PianoKeys::mouseMoveEvent(QMouseEvent* e) {
  // Mouse tracking delivers moves with no button held, and these count as hovering.
  if (!dragging_) {
    app_.Keyboard().Keyboard().PianoHover();
    return;
  }
  // One drag-over per key entered.
  const int k = KeyAt(e->position().toPoint());
  // Leaving the keys keeps dragKey_, so coming back to the same key does not play it again.
  if (k < 0 || k == dragKey_) return;
  dragKey_ = k;
  app_.Keyboard().Keyboard().PianoDragOver(k);
}

void PianoKeys::mouseReleaseEvent(QMouseEvent* e) {
  // Releasing another button during a drag does not end it.
  if (e->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  dragKey_ = -1;
  app_.Keyboard().Keyboard().PianoDrop();
}

VPiano::VPiano(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName("VPiano");
  keys_ = new PianoKeys(app, this);
  piLab_ = new QLabel(WithoutMnemonic(app.State().Keyboard.PianoLabel), this);
  piLab_->setObjectName("PiLab");
  piLab_->setToolTip("Piano Mode");
  piLab_->setMinimumWidth(80);
  piLab_->setFrameShape(QFrame::Panel);
  piLab_->setFrameShadow(QFrame::Sunken);
  piLab_->setAlignment(Qt::AlignCenter);

  auto slider = [this](const char* name, int max, const QString& tip) {
    auto* s = new QSlider(Qt::Vertical, this);
    s->setObjectName(name);
    s->setRange(0, max);
    s->setToolTip(tip);
    s->setFixedHeight(kWhiteHeight + 4);
    // The focus may sit on any of these children, so each one hands its key events to the panel
    // first.
    s->installEventFilter(this);
    return s;
  };
  volS_ = slider("VolS", 127, "Velocity");
  midS_ = slider("MidS", 15, "MIDI Channel");
  volP_ = new QLabel(this);
  volP_->setObjectName("VolP");
  midP_ = new QLabel("Ch. 1", this);
  midP_->setObjectName("MidP");
  keys_->installEventFilter(this);
  piLab_->installEventFilter(this);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->addWidget(piLab_);
  row->addWidget(keys_, 0, Qt::AlignVCenter);
  auto column = [&](QSlider* s, QLabel* l) {
    auto* c = new QVBoxLayout;
    c->addWidget(s, 0, Qt::AlignHCenter);
    c->addWidget(l, 0, Qt::AlignHCenter);
    row->addLayout(c);
  };
  column(volS_, volP_);
  column(midS_, midP_);
  row->addStretch(1);

  // Connected before Sync runs below, so the first setValue calls already pass through these
  // handlers. Channels count from 0 inside and from 1 in the label.
  connect(midS_, &QSlider::valueChanged, this, [this](int v) {
    app_.Keyboard().Keyboard().SetPlayChannel(v);
    midP_->setText(QString("Ch. %1").arg(v + 1));
  });
  connect(volS_, &QSlider::valueChanged, this, [this](int v) {
    app_.Keyboard().Keyboard().SetNoteVelocity(v);
    volP_->setText(QString::number(v));
  });
  connect(keys_, &PianoKeys::menuRequested, this, &VPiano::ShowModeMenu);

  const KeyboardState& kb = app.State().Keyboard;
  // KeyMarks holds counts, not flags. Copying them here shows notes that were marked before this
  // panel existed.
  for (int n = 0; n < 128; ++n) keys_->SetMarked(n, kb.KeyMarks[static_cast<std::size_t>(n)] > 0);
  Sync();
  // Registered only now, because the view callbacks use the child widgets built above.
  app_.Keyboard().SetPianoView(this);
  focusWatch_ = FollowFocusForLearnTarget(app_, this);
}

VPiano::~VPiano() {
  QObject::disconnect(focusWatch_);
  // Unregisters only itself: if another view has taken its place, that one stays.
  if (app_.Keyboard().View() == this) app_.Keyboard().SetPianoView(nullptr);
}

void VPiano::Sync() {
  const int channel = app_.Keyboard().Keyboard().PlayChannel();
  const int velocity = app_.Keyboard().Keyboard().NoteVelocity();
  midS_->setValue(channel);
  volS_->setValue(velocity);
  // The labels follow even when a slider already held the value.
  midP_->setText(QString("Ch. %1").arg(channel + 1));
  volP_->setText(QString::number(velocity));
}

void VPiano::KeyMarked(int note, bool marked) { keys_->SetMarked(note, marked); }

void VPiano::LabelChanged(const std::string& caption) { piLab_->setText(WithoutMnemonic(caption)); }

// The slider's handler writes the same channel back to the keyboard. This does not loop, since
// setValue emits nothing for an unchanged value.
void VPiano::ChannelChanged(int channel) { midS_->setValue(channel); }

void VPiano::TogglePanel() { setVisible(!isVisible()); }

void VPiano::ShowModeMenu(const QPoint& globalPos) { MENUS::Of(app_)->Popup(PopupMenu::ShowPiano, globalPos); }

// Any mouse button opens the menu here, unlike on the keys, where only the right one does.
void VPiano::mousePressEvent(QMouseEvent* e) { ShowModeMenu(e->globalPosition().toPoint()); }

bool VPiano::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      // Not const: KeyDown can set it to 0 to report that the key was used up, which the return
      // below tests. The early return for 0 keeps unknown keys from looking like that.
      int key = WindowsKeyCode(*e);
      if (key == 0) return false;
      const int shift = ShiftStateOf(e->modifiers());
      app_.Keys().KeyDown(kShortcutMain, key, shift);
      // A key that played a note, or a Ctrl key whose command just ran here,
      // goes no further: the parents would run the command a second time.
      return key == 0 || (shift & kCtrlBit) != 0;
    }
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (e->isAutoRepeat()) return false;  // the key is still held
      const int key = WindowsKeyCode(*e);
      if (key != 0) app_.Keys().KeyUp(key);
      // The release is never swallowed, so the child widget still sees it.
      return false;
    }
    case QEvent::MouseButtonPress:
      if (watched == piLab_) {
        ShowModeMenu(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        // Consumed here, because a press the label ignores would travel on to the panel and open
        // the menu a second time.
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace pel
