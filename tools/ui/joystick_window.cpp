/*
 * Sends MIDI controller, after touch and pitch bend values from a mouse pad, sliders or a PC
 * joystick. These inputs feed one JoystickControls object, c_, which calls back into Send();
 * Refresh() then copies its captions and status texts to the screen. Sliders and number labels are
 * not covered by Refresh(), so handlers set them separately, with syncing_ raised to keep such a
 * change from being treated as user input. The window also installs hooks on the device and the
 * MIDI ports, which capture this and so have to be cleared when it goes.
 */
#include "tools/ui/joystick_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "midi/midi_ports.h"
#include "midi/midi_sender.h"
#include "tools/tool_state.h"

namespace pel {
namespace {

QLabel* Panel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // An alpha of 90 out of 255 darkens the window's background picture but lets it show through.
  l->setStyleSheet("color: rgb(230, 230, 200); background: rgba(0, 0, 0, 90);");
  l->setMinimumHeight(20);
  return l;
}

ValueSlider* Vertical(int min, int max, int start, QWidget* parent) {
  auto* s = new ValueSlider(Qt::Vertical, parent);
  s->SetRange(min, max);
  s->SetValueQuietly(start);
  s->setMinimumHeight(150);
  return s;
}

}  // namespace

JoystickPad::JoystickPad(JoystickControls& c, QWidget* parent) : QWidget(parent), c_(c) {
  setMinimumSize(180, 180);
  // Without tracking, move events come only while a button is held, so hovering over the pad does
  // nothing.
  setMouseTracking(false);
  setCursor(Qt::CrossCursor);
}

// Maps the first pixel to 0 and the last to 127 on both axes, with y growing downwards. In a pad
// 255 pixels wide, x = 127 gives 127 * 127 / 254 = 63.5. The max() avoids dividing by zero at a
// size of one pixel. The result is not clamped, so a drag beyond the edge gives values outside 0
// to 127.
QPointF JoystickPad::ToUnits(QPointF p) const {
  return {p.x() * 127.0 / std::max(1, width() - 1), p.y() * 127.0 / std::max(1, height() - 1)};
}

// The inverse of ToUnits(): in a pad 181 pixels wide, unit 127 lands on pixel 180, the last one.
QPointF JoystickPad::ToPixels(QPointF u) const {
  return {u.x() * (width() - 1) / 127.0, u.y() * (height() - 1) / 127.0};
}

// Reduces Qt's buttons to the pad's own bits; a middle button gives 0.
int JoystickPad::Buttons(Qt::MouseButtons b) const {
  return (b & Qt::LeftButton ? kPadLeft : 0) | (b & Qt::RightButton ? kPadRight : 0);
}

// A press is handled as a move, so a click without any dragging already takes effect at that
// point.
void JoystickPad::mousePressEvent(QMouseEvent* e) { mouseMoveEvent(e); }

void JoystickPad::mouseMoveEvent(QMouseEvent* e) {
  const QPointF u = ToUnits(e->position());
  c_.PadMove(u.x(), u.y(), Buttons(e->buttons()));
  emit Changed();
  update();
}

void JoystickPad::mouseReleaseEvent(QMouseEvent* e) {
  // The buttons released: the one of this event and, when both were held,
  // the other as well.
  int released = Buttons(e->button());
  if (Buttons(e->buttons()) != 0) released |= Buttons(e->buttons());
  c_.PadRelease(released);
  emit Changed();
  update();
}

void JoystickPad::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(16, 24, 20));
  p.setPen(QColor(40, 70, 50));
  for (int i = 1; i < 8; ++i) {
    // Seven lines each way make eight equal cells; the fourth line is at 4 * 127 / 8 = 63.5, the
    // middle.
    const double at = i * 127.0 / 8;
    p.drawLine(ToPixels({at, 0}), ToPixels({at, 127}));
    p.drawLine(ToPixels({0, at}), ToPixels({127, at}));
  }
  p.setPen(QPen(QColor(120, 255, 140), 2));
  if (c_.HorizontalEnd) {
    const auto [x, y] = *c_.HorizontalEnd;
    // Runs from the left edge to the stored point, so its length shows x.
    p.drawLine(ToPixels({0, y}), ToPixels({x, y}));
  }
  if (c_.VerticalEnd) {
    const auto [x, y] = *c_.VerticalEnd;
    // Starts at 127, the bottom edge, because y grows downwards, and rises to the stored point.
    p.drawLine(ToPixels({x, 127}), ToPixels({x, y}));
  }
  p.setPen(QColor(80, 120, 90));
  // drawRect() with a thin pen reaches one pixel past the rectangle's width and height; without
  // the -1 the right and bottom edges would be cut off.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

jsk::jsk(Application& app, QWidget* owner, DeviceFactory devices)
    : QWidget(owner, Qt::Window),
      FrameWindow(this, app.Windows(), ToolFrame(WindowId::jsk, kNoShortcutWindow)),
      app_(app),
      c_(app.State(), [this](int s, int a, int b) { Send(s, a, b); }) {
  setWindowTitle("Joystick Controls");
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  device_ = devices ? devices() : nullptr;
  // Covers both an empty factory and one that returns null, so the code below can use device_
  // without testing it.
  if (!device_) device_ = std::make_unique<NoJoystick>();
  app_.State().Tools.JoystickWindowOpen = true;

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 8, 8);
  Picture1 = new JoystickPad(c_, this);
  Picture1->setObjectName("Picture1");
  grid->addWidget(Picture1, 0, 0, 4, 1);

  auto* side = new QVBoxLayout;
  Check1 = new QCheckBox("Enable PC Joystick", this);
  Check1->setToolTip("Enables PC or Flight Joystick-Depress PC Jk Button and Move");
  Check1->setStyleSheet("color: white;");
  conh = Panel("", this);
  conv = Panel("", this);
  conh->installEventFilter(this);
  conv->installEventFilter(this);
  chan = new QComboBox(this);
  chan->setToolTip("Current Transmitting Channel");
  // The list index is the channel number less one, and that index is what PlayChannel stores:
  // "Channel 1" is 0 and "Channel 16" is 15.
  for (int i = 1; i <= 16; ++i) chan->addItem("Channel " + QString::number(i));
  coma = new QPushButton("JS Auto Reset", this);
  coma->setToolTip("ON - resets CC value to 0 upon the button release");
  cex = new QPushButton("Exit", this);
  StatA = Panel("", this);
  StatB = Panel("", this);
  for (QWidget* w : std::initializer_list<QWidget*>{Check1, conh, conv, chan, coma, cex, StatA, StatB}) side->addWidget(w);
  side->addStretch();
  grid->addLayout(side, 0, 1, 4, 1);

  vsbb = Vertical(0, 127, 0, this);
  vsbb->setToolTip("Change Value of RM controller set ");
  vsaa = Vertical(0, 127, 0, this);
  vsaa->setToolTip("Change Value of LM controller set ");
  vsaf = Vertical(0, 127, 0, this);
  vsaf->setToolTip("After Touch Control");
  vsph = Vertical(0, 127, 64, this);
  vsph->setToolTip("Pitch Bend Control");
  svb = new ValueLabel(this);
  sva = new ValueLabel(this);
  svb->SetText("0");
  sva->SetText("0");
  for (ValueLabel* l : {svb, sva}) {
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet("color: rgb(230, 230, 200);");
  }
  um = new QProgressBar(this);
  um->setOrientation(Qt::Vertical);
  um->setRange(0, 127);
  um->setValue(0);
  um->setTextVisible(false);
  um->setMinimumHeight(150);
  int col = 2;
  const char* const kNames[] = {"RM", "LM", "AT", "PB", "IN"};
  QWidget* const kSliders[] = {vsbb, vsaa, vsaf, vsph, um};
  for (int i = 0; i < 5; ++i, ++col) {
    auto* name = new QLabel(kNames[i], this);
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet("color: white; font-weight: bold;");
    grid->addWidget(name, 0, col);
    grid->addWidget(kSliders[i], 1, col, 2, 1, Qt::AlignHCenter);
  }
  grid->addWidget(svb, 3, 2);
  grid->addWidget(sva, 3, 3);

  // One list serves both axes. It is in no layout, because ShowController() moves it over the
  // panel that was clicked.
  con = new QComboBox(this);
  con->hide();
  chan->installEventFilter(this);
  Check1->installEventFilter(this);
  coma->installEventFilter(this);

  // Load: the list from joycnt.ini, the channel, the assignments 7 and 10.
  suppressAssign_ = true;
  // Load() needs the device's range, so the device has to be chosen before this point, and the
  // list can be filled only after it.
  c_.Load(app_.WorkingFolder(), device_->Range());
  for (const std::string& e : c_.Controllers) con->addItem(ui::TextFromBytes(e));
  chan->setCurrentIndex(app_.Config().PlayChannel);
  suppressAssign_ = false;
  Refresh();

  connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
    device_->SetEnabled(on);
    // The steps are measured after enabling, from the range the device reports at that moment.
    if (on) c_.MeasureSteps(device_->Range());
  });
  connect(con, &QComboBox::activated, this, [this](int n) {
    if (suppressAssign_) return;
    // listFor_ was set by ShowController() and tells which axis the chosen entry is for.
    if (listFor_ == conh) c_.AssignX(n);
    if (listFor_ == conv) c_.AssignY(n);
    con->hide();
    Refresh();
  });
  connect(chan, &QComboBox::activated, this, [this](int n) { app_.Config().PlayChannel = n; });
  connect(coma, &QPushButton::clicked, this, [this] {
    c_.ToggleAutoReset();
    StatB->clear();
    Refresh();
  });
  connect(cex, &QPushButton::clicked, this, [this] { hide(); });
  connect(vsbb, &ValueSlider::Changed, this, [this](int v) {
    // Changes made through SetSliderQuietly() stop here, so only other slider changes reach c_.
    if (syncing_) return;
    c_.SliderXChanged(v);
    svb->SetText(std::to_string(v));
  });
  connect(vsaa, &ValueSlider::Changed, this, [this](int v) {
    if (syncing_) return;
    c_.SliderYChanged(v);
    sva->SetText(std::to_string(v));
  });
  // A click on the number clears the axis. ClearX() already informs c_, so the slider follows
  // quietly.
  connect(svb, &ValueLabel::Clicked, this, [this] {
    c_.ClearX();
    svb->SetText("0");
    SetSliderQuietly(vsbb, 0);
  });
  connect(sva, &ValueLabel::Clicked, this, [this] {
    c_.ClearY();
    sva->SetText("0");
    SetSliderQuietly(vsaa, 0);
  });
  connect(vsaf, &ValueSlider::Changed, this, [this](int v) {
    if (syncing_) return;
    c_.AfterTouchChanged(v);
    Refresh();
  });
  connect(vsaf, &ValueSlider::MouseUp, this, [this] {
    c_.AfterTouchReleased();
    // The slider springs back to 0 when let go, without a second AfterTouchChanged().
    SetSliderQuietly(vsaf, 0);
    Refresh();
  });
  connect(vsph, &ValueSlider::Changed, this, [this](int v) {
    if (syncing_) return;
    c_.PitchBendChanged(v);
    Refresh();
  });
  connect(vsph, &ValueSlider::MouseUp, this, [this] {
    c_.PitchBendReleased();
    // Pitch bend rests at 64, the middle of its 0 to 127 scale, and not at 0.
    SetSliderQuietly(vsph, 64);
    Refresh();
  });
  connect(Picture1, &JoystickPad::Changed, this, [this] { Refresh(); });

  device_->ButtonPressed = [this](int b) { c_.DeviceButtonPressed(b); };
  device_->ButtonReleased = [this](int) {
    c_.DeviceButtonReleased();
    // With auto reset on, numbers and sliders go to 0 by hand, as Refresh() does not touch them.
    if (c_.AutoResetOn) {
      svb->SetText("0");
      sva->SetText("0");
      SetSliderQuietly(vsbb, 0);
      SetSliderQuietly(vsaa, 0);
    }
    Refresh();
  };
  device_->Moved = [this](int x, int y) {
    c_.DeviceMoved(x, y, device_->Range());
    Refresh();
  };
  // A single slot on the ports object: a later window replaces this hook, which is why the
  // destructor first checks that the hooks are still its own.
  app_.Ports().ShowKeyboardLevel = [this](int v) { ShowLevel(v); };
  resize(620, 3135 / 15);
}

jsk::~jsk() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  app_.State().Tools.JoystickWindowOpen = false;
  app_.Ports().ShowKeyboardLevel = nullptr;
  if (device_) {
    device_->SetEnabled(false);
    device_->ButtonPressed = nullptr;
    device_->ButtonReleased = nullptr;
    device_->Moved = nullptr;
  }
}

void jsk::Send(int status, int data1, int data2) { app_.Midi().SendShortMessage(status, data1, data2); }

// The flag works because Qt calls the Changed handlers directly, inside SetValue(), on the same
// thread. A queued connection would run after the flag is down and pass the value on.
void jsk::SetSliderQuietly(ValueSlider* s, int v) {
  syncing_ = true;
  s->SetValue(v);
  syncing_ = false;
}

void jsk::ShowLevel(int value) {
  if (app_.State().Tools.JoystickWindowOpen) um->setValue(std::clamp(value, 0, 127));
}

// Call this after anything that changes c_; nothing here watches it for changes.
void jsk::Refresh() {
  conh->setText(ui::TextFromBytes(c_.XCaption()));
  conv->setText(ui::TextFromBytes(c_.YCaption()));
  coma->setText(QString::fromStdString(c_.AutoResetCaption()));
  StatA->setText(QString::fromStdString(c_.StatA));
  StatB->setText(QString::fromStdString(c_.StatB));
  Picture1->update();
}

// listFor_ is set before the popup opens because the choice handler reads it. The list takes the
// panel's place, at least 160 pixels wide, and is raised above its siblings so that the panel does
// not cover it.
void jsk::ShowController(QLabel* panel) {
  listFor_ = panel;
  suppressAssign_ = true;
  con->setCurrentIndex(panel == conh ? app_.Config().JoystickXController : app_.Config().JoystickYController);
  suppressAssign_ = false;
  con->setGeometry(panel->geometry().left(), panel->geometry().top(), std::max(panel->width(), 160), con->sizeHint().height());
  con->show();
  con->raise();
  con->showPopup();
}

bool jsk::event(QEvent* e) {
  // PlayChannel is part of the shared configuration, so it is read again each time the window
  // becomes active.
  if (e->type() == QEvent::WindowActivate) chan->setCurrentIndex(app_.Config().PlayChannel);
  return QWidget::event(e);
}

// Watches without consuming: the base class returns false, so the widgets still get their clicks.
// The text put in StatB lasts until the next Refresh(), which writes c_.StatB over it.
bool jsk::eventFilter(QObject* watched, QEvent* e) {
  if ((watched == conh || watched == conv) && e->type() == QEvent::MouseButtonRelease)
    ShowController(static_cast<QLabel*>(watched));
  if (watched == chan && e->type() == QEvent::MouseButtonPress) StatB->setText("Current Transmitting Channel Change");
  if ((watched == Check1 || watched == coma) && e->type() == QEvent::MouseButtonRelease) StatB->clear();
  return QWidget::eventFilter(watched, e);
}

void jsk::keyPressEvent(QKeyEvent* e) {
  QWidget::keyPressEvent(e);
  // Read after the base class has handled the key, so a channel changed by then shows at once.
  chan->setCurrentIndex(app_.Config().PlayChannel);
}

void jsk::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The picture is requested at the window's present size, so it fills the window after a resize;
  // child widgets are painted over it.
  p.drawPixmap(0, 0, ToolBackground(204, size()));
}

}  // namespace pel
