/*
 * Builds two windows that turn sliders into control change messages. In CntCnt each slider goes
 * straight to Changed, which sends the value on the play channel and updates the label and the
 * status line. In CC_Cnt the widgets are only a view of `mixer_`: user input goes to the mixer,
 * and Refresh then copies the mixer's strips, labels and captions back to the widgets. Both
 * windows reread their state when activated, because the play channel and the mixer values live in
 * program-wide state that outlasts the window.
 */
#include "tools/ui/controller_windows.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/value_controls.h"
#include "midi/midi_sender.h"
#include "tools/tool_state.h"

namespace pel {
namespace {

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet("color: rgb(240, 240, 210); font-weight: bold;");
  return l;
}

QLabel* ValueText(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignCenter);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setStyleSheet("color: rgb(120, 255, 140); background: rgb(12, 20, 16);");
  l->setMinimumWidth(34);
  return l;
}

}  // namespace

// ---- continuous controls ----

CntCnt::CntCnt(Application& app, QWidget* owner)
    : QWidget(owner, Qt::Window),
      FrameWindow(this, app.Windows(), ToolFrame(WindowId::CntCnt, kNoShortcutWindow)),
      app_(app) {
  setWindowTitle("Triton Continuous Controls");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 8, 10, 8);
  grid->setHorizontalSpacing(6);

  chan = new QComboBox(this);
  for (int i = 1; i <= 16; ++i) chan->addItem("Chn. " + QString::number(i));
  chan->setCurrentIndex(app_.Config().PlayChannel);
  // `activated` reports only a choice by the user, so the setCurrentIndex calls that resynchronise
  // the box do not write the channel back.
  connect(chan, &QComboBox::activated, this, [this](int n) { app_.Config().PlayChannel = n; });
  grid->addWidget(chan, 0, 0, 1, 2);

  const auto& controls = ContinuousControls();
  // Entries 0-13 of the table become the vertical sliders; entry 14, pan, gets the horizontal one
  // in the top row.
  const ContinuousControl& pan = controls[14];
  grid->addWidget(Caption(pan.Label, this), 0, 3);
  TPs = new ValueSlider(Qt::Horizontal, this);
  TPs->SetRange(0, 127);
  TPs->SetValueQuietly(pan.Start);
  TPs->SetIndex(pan.Controller);
  grid->addWidget(TPs, 0, 4, 1, 7);
  TPv[pan.Controller] = ValueText("CNT", this);
  grid->addWidget(TPv[pan.Controller], 0, 11);
  // Connected after the start value is set, so building the window cannot reach Changed and send a
  // message. The 10 has to equal pan.Controller, under which the label is stored in TPv.
  connect(TPs, &ValueSlider::Changed, this, [this](int v) { Changed(10, v); });
  // StatA is created a little further down; the lambda reads the member when the slider is
  // pressed, by which time it is set.
  connect(TPs, &ValueSlider::MouseDown, this, [this] { StatA->clear(); });

  StatA = new QLabel(this);
  StatA->setStyleSheet("color: rgb(255, 220, 120);");
  grid->addWidget(StatA, 0, 12, 1, 2);

  for (int i = 0; i < 14; ++i) {
    const ContinuousControl& c = controls[static_cast<std::size_t>(i)];
    grid->addWidget(Caption(c.Label, this), 1, i);
    auto* s = new ValueSlider(Qt::Vertical, this);
    s->SetRange(0, 127);
    s->SetValueQuietly(c.Start);
    s->SetIndex(c.Controller);
    s->setMinimumHeight(170);
    TPh[c.Controller] = s;
    grid->addWidget(s, 2, i, Qt::AlignHCenter);
    TPv[c.Controller] = ValueText("0", this);
    grid->addWidget(TPv[c.Controller], 3, i);
    // The number and the tag are captured by value, so each slider's handlers keep their own copy
    // after the loop moves on.
    const int n = c.Controller;
    const QString tag = c.Tag;
    connect(s, &ValueSlider::Changed, this, [this, n](int v) { Changed(n, v); });
    connect(s, &ValueSlider::MouseDown, this, [this, tag] { StatA->setText(tag); });
    connect(s, &ValueSlider::MouseUp, this, [this] { StatA->clear(); });
  }
  resize(720, 320);
}

void CntCnt::Changed(int controller, int v) {
  // 0xB0 is the control change status and the channel counts from 0: PlayChannel 2 gives 0xB2,
  // which the box shows as "Chn. 3".
  const int status = 0xB0 + app_.Config().PlayChannel;
  app_.Midi().SendShortMessage(status, controller, v);
  // Looking up a controller without a label adds a null entry to the map, hence the test. Pan,
  // controller 10, has a text form of its own; the others show the plain number.
  if (QLabel* l = TPv[controller]) l->setText(QString::fromStdString(controller == 10 ? PanSliderText(v) : std::to_string(v)));
  app_.State().Status.StatA = ContinuousControlStatus(status, controller, v);
  app_.Keyboard().StatusChanged();
}

bool CntCnt::event(QEvent* e) {
  // The play channel may have changed while another window was active.
  if (e->type() == QEvent::WindowActivate) chan->setCurrentIndex(app_.Config().PlayChannel);
  return QWidget::event(e);
}

void CntCnt::keyPressEvent(QKeyEvent* e) {
  QWidget::keyPressEvent(e);
  // The box is reread after the base class has handled the key, in case that handling changed the
  // play channel.
  chan->setCurrentIndex(app_.Config().PlayChannel);
}

void CntCnt::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Qt paints a parent before its children, so the background lies under the sliders and labels.
  p.drawPixmap(0, 0, ToolBackground(204, size()));
}

// ---- controller mixer ----

namespace {
constexpr const char* kControllerMixerTitle = "Controller Mixer";
}  // namespace

CC_Cnt::CC_Cnt(Application& app, QWidget* owner)
    : QWidget(owner, Qt::Window),
      FrameWindow(this, app.Windows(), ToolFrame(WindowId::CC_Cnt, kNoShortcutWindow, OpenFlag::Loaded)),
      app_(app),
      mixer_(
          app.State().Tools.MixerValues, [&app](int s, int a, int b) { app.Midi().SendShortMessage(s, a, b); },
          [&app](const std::string& text) {
            // `app` is a captured reference to the Application itself, so the callback stays
            // usable after the constructor has returned, as long as the Application lives.
            app.State().Status.StatA = text;
            app.Keyboard().StatusChanged();
          }) {
  // Until a controller is chosen the window is named by its menu entry and
  // the list asks for one (an empty caption would show the program's name).
  setWindowTitle(kControllerMixerTitle);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 8, 10, 8);
  Combo1 = new QComboBox(this);
  for (const MixerController& c : MixerControllers()) Combo1->addItem(c.Entry);
  Combo1->setPlaceholderText("Choose a controller");
  // A combo box selects its first entry by itself when it is filled; -1 undoes that so the
  // placeholder shows.
  Combo1->setCurrentIndex(-1);
  grid->addWidget(Combo1, 0, 0, 1, 5);
  SSCommand1 = new QPushButton("Reset", this);
  SSCommand2 = new QPushButton("Reset All", this);
  grid->addWidget(SSCommand1, 0, 6, 1, 4);
  grid->addWidget(SSCommand2, 0, 11, 1, 4);
  // Each caption spans four strips: g = 1 gives "5 - 8" over grid columns 4 to 7.
  for (int g = 0; g < 4; ++g)
    grid->addWidget(Caption(QString("%1 - %2").arg(4 * g + 1).arg(4 * g + 4), this), 1, 4 * g, 1, 4);
  for (int i = 0; i < 16; ++i) {
    VS[i] = new ValueSlider(Qt::Vertical, this);
    // A provisional range; Refresh replaces the upper end with the mixer's StripMax.
    VS[i]->SetRange(0, 10);
    VS[i]->SetIndex(i);
    VS[i]->setMinimumHeight(190);
    grid->addWidget(VS[i], 2, i, Qt::AlignHCenter);
    InsVol[i] = new ValueLabel(this);
    InsVol[i]->SetIndex(i);
    InsVol[i]->SetText("0");
    InsVol[i]->setAlignment(Qt::AlignCenter);
    InsVol[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    InsVol[i]->setStyleSheet("color: rgb(120, 255, 140); background: rgb(12, 20, 16);");
    InsVol[i]->setMinimumWidth(32);
    grid->addWidget(InsVol[i], 3, i);
    connect(VS[i], &ValueSlider::Changed, this, [this, i](int v) {
      // Changes made by Refresh itself must not go back to the mixer as if the user had moved the
      // strip.
      if (syncing_) return;
      mixer_.StripChanged(i, v);
      Refresh();
    });
    connect(InsVol[i], &ValueLabel::Clicked, this, [this, i] {
      mixer_.LabelClicked(i);
      Refresh();
    });
  }
  connect(Combo1, &QComboBox::activated, this, [this](int n) { Choose(n); });
  connect(SSCommand1, &QPushButton::clicked, this, [this] {
    // Override cursors are kept on a stack, so each set needs its restore at the end of the
    // handler.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    mixer_.Reset();
    Refresh();
    QGuiApplication::restoreOverrideCursor();
  });
  connect(SSCommand2, &QPushButton::clicked, this, [this] {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    mixer_.ResetAll();
    Refresh();
    QGuiApplication::restoreOverrideCursor();
  });
  resize(640, 340);
}

CC_Cnt::~CC_Cnt() = default;

void CC_Cnt::Choose(int position) {
  mixer_.Choose(position);
  Refresh();
}

// Copies the mixer's state to the widgets. It has to follow each call that can change the mixer,
// since the widgets are not updated in any other way.
void CC_Cnt::Refresh() {
  syncing_ = true;
  for (int i = 0; i < 16; ++i) {
    // The range is set before the value, so that a value allowed by the new StripMax is not judged
    // by the old limit.
    VS[i]->SetRange(0, mixer_.StripMax);
    if (VS[i]->Value() != mixer_.Strips[i]) VS[i]->SetValueQuietly(mixer_.Strips[i]);
    InsVol[i]->SetText(mixer_.Labels[i].empty() ? "0" : mixer_.Labels[i]);
  }
  syncing_ = false;
  // setCurrentIndex does not emit `activated`, so this cannot lead back into Choose.
  if (Combo1->currentIndex() != mixer_.Chosen) Combo1->setCurrentIndex(mixer_.Chosen);
  setWindowTitle(mixer_.Caption.empty() ? QString(kControllerMixerTitle) : QString::fromStdString(mixer_.Caption));
  SSCommand1->setText(QString::fromStdString(mixer_.ResetCaption));
}

bool CC_Cnt::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // The mixer is brought up to date first, so that Refresh shows the result.
    mixer_.Activate();
    Refresh();
  }
  return QWidget::event(e);
}

void CC_Cnt::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, ToolBackground(202, size()));
}

}  // namespace pel
