/*
 * Frames the MOSS control with a header of oscillator and section buttons and keeps the panel just
 * large enough for both. Buttons ask the editor for a page; when the control raises Shown, the
 * panel refreshes its type labels and fits its size. Size changes of the control also reach
 * FitSize through the event filter, and SizeChanged passes a new panel size on to the owner. A
 * separate helper rebuilds the MOSS parameter table when a given widget is pressed.
 */
#include "moss/ui/moss_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/application.h"
#include "app/ui/key_event_router.h"
#include "app/ui/value_controls.h"
#include "moss/moss_editor.h"
#include "moss/ui/moss_cnt.h"
#include "program/program_state.h"

namespace pel {

MossPanel::MossPanel(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName("MossArea");
  // The buttons stand in a header; the control below it takes the height
  // of the page it shows.
  header_ = new QWidget(this);
  auto* layout = new QVBoxLayout(header_);
  layout->setContentsMargins(4, 4, 4, 0);
  layout->setSpacing(4);

  auto* oscRow = new QHBoxLayout;
  for (int o = 0; o < 2; ++o) {
    auto* b = new QPushButton(QString("OSC %1").arg(o + 1), this);
    b->setObjectName(QString("OSCIL%1").arg(o));
    b->setCheckable(true);
    connect(b, &QPushButton::clicked, this, [this, o] { app_.Moss().ShowOscillatorPage(o); });
    oscil_[static_cast<std::size_t>(o)] = b;
    auto* label = new ValueLabel(this);
    label->setObjectName(QString("VoiceH%1").arg(o));
    label->setMinimumWidth(150);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setCursor(Qt::PointingHandCursor);
    // mossC_ is made further down; the lambda reads the member at the click, when it is set.
    connect(label, &ValueLabel::Clicked, this, [this, o] { mossC_->ShowPopUp(o == 0 ? 188 : 204); });
    voiceH_[static_cast<std::size_t>(o)] = label;
    oscRow->addWidget(b);
    oscRow->addWidget(label);
  }
  oscRow->addStretch(1);
  // Adding the row to the header's layout makes header_ the parent of its widgets, so adjustSize
  // in FitSize takes them into account.
  layout->addLayout(oscRow);

  // GrpBp(0)-(5) show pages 7, 1, 6, 5, 2, 3; GrpBM(2), (3) pages 0 and 4.
  struct Button {
    const char* caption;
    int page;
  };
  const Button buttons[8] = {{"AMP", 7},   {"EG", 1},    {"FILTER", 6}, {"MIXER", 5},
                             {"LFO", 2},   {"PITCH", 3}, {"COMMON", 0}, {"OSC", 4}};
  auto* sectionRow = new QHBoxLayout;
  for (int i = 0; i < 8; ++i) {
    auto* b = new QPushButton(buttons[i].caption, this);
    // The first six become GrpBp0 to GrpBp5; i = 6 and 7 become GrpBM2 and GrpBM3.
    b->setObjectName(QString(i < 6 ? "GrpBp%1" : "GrpBM%1").arg(i < 6 ? i : i - 4));
    const int page = buttons[i].page;
    connect(b, &QPushButton::clicked, this, [this, page] { ShowSection(page); });
    sections_[static_cast<std::size_t>(i)] = b;
    sectionRow->addWidget(b);
  }
  sectionRow->addStretch(1);
  layout->addLayout(sectionRow);

  mossC_ = new MossCnt(app, this);
  mossC_->installEventFilter(this);
  connect(mossC_, &MossCnt::Shown, this, [this] {
    RefreshTypeLabels();
    FitSize();
  });
  FitSize();
}

// With a header 60 high and a control 240 high, the control goes to y = 64 and the panel becomes
// 308 high. isVisibleTo counts a control that is not hidden itself even while the panel is not yet
// on screen. An unchanged size returns early, so SizeChanged is called only for a real change.
void MossPanel::FitSize() {
  header_->adjustSize();
  mossC_->move(4, header_->height() + 4);
  const QSize size(std::max(header_->width(), mossC_->width() + 8),
                   header_->height() + 8 + (mossC_->isVisibleTo(this) ? mossC_->height() : 0));
  if (size == this->size()) return;
  resize(size);
  if (SizeChanged) SizeChanged();
}

bool MossPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mossC_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                            event->type() == QEvent::Hide))
    FitSize();
  return QWidget::eventFilter(watched, event);
}

// The envelope calls do nothing unless MossShownPage already holds their page, so they come after
// ShowMossPage.
void MossPanel::ShowSection(int page) {
  app_.Moss().ShowMossPage(page);
  if (page == 7) mossC_->AmpEenvel();
  if (page == 1)
    for (int n = 1; n <= 4; ++n) mossC_->EGenvel(n);
}

// Also puts the check marks right, since a checkable button flips its own state when clicked.
void MossPanel::RefreshTypeLabels() {
  MossEditor& m = app_.Moss();
  const MossPageState& p = app_.State().Moss.Page;
  for (int o = 0; o < 2; ++o) {
    voiceH_[static_cast<std::size_t>(o)]->SetText(m.OscTypeText(app_.State().Program.CurrentMossProgram, o));
    // The button of the oscillator whose type page is on show stays down.
    oscil_[static_cast<std::size_t>(o)]->setChecked(p.MossShownPage >= 100 && p.MossSelectedOsc == o);
  }
}

void MossPanel::Refresh() {
  app_.Moss().ShowMossPage(app_.State().Moss.Page.MossShownPage);
  RefreshTypeLabels();
}

namespace {

// Acts before the widget handles the press and then lets the event through, so the widget works
// with the rebuilt table.
class PressFilter : public QObject {
 public:
  PressFilter(Application& app, QObject* parent) : QObject(parent), app_(app) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) app_.Moss().BuildMossParTable();
    return QObject::eventFilter(watched, event);
  }

 private:
  Application& app_;
};

}  // namespace

// The widget owns the filter, which goes when it does. A null widget is ignored; each further call
// for the same widget adds another filter and so another rebuild per press.
void RebuildMossTableOnPress(Application& app, QWidget* widget) {
  if (widget) widget->installEventFilter(new PressFilter(app, widget));
}

}  // namespace pel
