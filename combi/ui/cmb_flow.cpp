/*
 * Builds and drives the signal-flow window in its combination and sequencer forms, which share one
 * layout moved apart by a few offsets. The constructor makes the routing diagram, lays labels and
 * lamps over its drawing and enters the window as the editor's Flow view. Data comes in through
 * the CombiView setters, which write labels or change the diagram and ask for a repaint. User
 * input goes out the other way: a click aims the shared slider at a target, the text box feeds
 * that same slider, and SliderChanged hands the value to ChangeMix. While ApplyingReceivedData is
 * set, slider changes send nothing.
 */
#include "combi/ui/cmb_flow.h"

#include <QEvent>
#include <QAbstractSlider>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/key_event_router.h"
#include "app/ui/ui_helpers.h"
#include "combi/combi_editor.h"
#include "combi/ui/cmb_mix.h"
#include "combi/ui/routing_view.h"

namespace pel {
namespace {

// Takes twips and sets whole pixels. Each of the four numbers is divided on its own and loses its
// fraction, so edges that meet in twips can end up a pixel apart.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

const char* const kCaptionStyle = "color: rgb(16,16,48); background: transparent; font-size: 10px;";
const char* const kValueStyle = "color: rgb(0,255,255); background: black;";

// Parent of the routing view, the labels, the lamps, the slider and the text box, so child
// positions and the event filter's background clicks both refer to this widget.
class FlowPicture : public QWidget {
 public:
  explicit FlowPicture(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(212, 214, 222));
    g.setColorAt(1, QColor(168, 172, 184));
    p.fillRect(rect(), g);
  }
};

}  // namespace

// The frame options read the parameter song and not song_, because base classes are initialised
// before members and song_ has no value yet at that point.
FlowWindow::FlowWindow(Application& app, bool song, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = song ? WindowId::Seq_Flow : WindowId::Cmb_Flow,
                   .Esc = EscAction::Unload,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app),
      song_(song),
      pictures_(LoadInterfacePictures()) {
  Showing = [this] { UpdateFlow(); };
  // The slot is cleared only while it still names this window. If another flow window has taken it
  // since, that window must go on receiving updates.
  Unloading = [this] {
    CombiEditor& e = song_ ? app_.Song() : app_.Combi();
    if (e.Views().Flow == this) e.Views().Flow = nullptr;
  };
  setWindowTitle(song ? "Sequencer Signal Flow" : "Combination Signal Flow");
  // Has to come before Build, which places the bus labels and output captions from the diagram's
  // coordinates and takes the window size from them.
  diagram_ = MakeFlowDiagram(Rows());
  Build();
  CombiEditor& e = song_ ? app_.Song() : app_.Combi();
  // Registered last, so whoever reaches the window through Views() finds its labels already made.
  e.Views().Flow = this;
}

// Repeats the check made on unloading, for a window destroyed without it. Running both does no
// harm: after the first, the slot no longer equals this.
FlowWindow::~FlowWindow() {
  CombiEditor& e = song_ ? app_.Song() : app_.Combi();
  if (e.Views().Flow == this) e.Views().Flow = nullptr;
}

WindowId FlowWindow::Id() const { return song_ ? WindowId::Seq_Flow : WindowId::Cmb_Flow; }
bool FlowWindow::Applying() const { return app_.State().Run.ApplyingReceivedData; }

// Creates the child widgets once; later code only writes to them. Rows are pushed in order, so
// position i in each vector is timbre or track i, which Label relies on.
void FlowWindow::Build() {
  const int n = Rows();
  const bool le = app_.Profile().IsLE();
  // The sequencer packs its rows closer and pushes the lower blocks down. Combination row 7 starts
  // at 210 + 7 * 375 = 2835 and ends at 3075, above the first master effect at 3180. Sequencer row
  // 15 starts at 210 + 15 * 345 = 5385 and ends at 5625, above 3180 + 2580 = 5760.
  const int pitch = song_ ? 345 : 375;
  const int dx = song_ ? 780 : 0;       // everything right of the connectors
  const int mfxDy = song_ ? 2580 : 0;   // the master effects and chain
  const int ifxDy = song_ ? 2655 : 0;   // the insert effects

  background_ = new FlowPicture(this);
  // The view works from the diagram's address, so the setters below change diagram_ in place and
  // then need no more than an update() call.
  routing_ = new RoutingView(&diagram_, background_);
  background_->installEventFilter(this);

  auto caption = [&](const std::string& text, int left, int top, int width) {
    auto* l = new ValueLabel(background_);
    l->SetText(text);
    l->setStyleSheet(kCaptionStyle);
    Place(l, left, top, width, 210);
    return l;
  };
  auto value = [&](CombiCtl ctl, int index, int left, int top, int width, int height) {
    auto* l = new ValueLabel(background_);
    l->SetIndex(index);
    l->setStyleSheet(kValueStyle);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    Place(l, left, top, width, height);
    // A new press clears the mark, so one left over from an earlier double-click cannot swallow a
    // real click.
    connect(l, &ValueLabel::MouseDown, this, [this](Qt::MouseButton, QPoint) { skipClick_ = false; });
    connect(l, &ValueLabel::Clicked, this, [this, ctl, index] {
      // Swallows the release that ends a double-click. Handled as a click, it would run Click
      // again, which hides the text box that LabelDoubleClicked has just opened.
      if (skipClick_) {
        skipClick_ = false;
        return;
      }
      LabelClicked(ctl, index);
    });
    connect(l, &ValueLabel::DoubleClicked, this, [this, ctl, index] { LabelDoubleClicked(ctl, index); });
    return l;
  };
  auto lamp = [&](const std::array<QPixmap, 2>& set, int left, int top, int index) {
    auto* s = new SwitchImage(SwitchKind::Lamp, background_);
    s->SetIndex(index);
    s->SetPictures({set[0], set[1]});
    s->move(left / kTwipsPerPixel, top / kTwipsPerPixel);
    s->setCursor(Qt::PointingHandCursor);
    return s;
  };

  caption("Level   Pan", 2325, 45, 1200);
  caption("BUS", diagram_.BusLabelLeft[0], 45, 540);
  caption("Send 1 Send 2", 4635 + dx, 45, 1200);
  for (int i = 0; i < n; ++i) {
    const int top = 210 + pitch * i;
    ValueLabel* inst = value(CombiCtl::iInst, i, 75, top, 2190, 240);
    inst->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    inst->setStyleSheet("color: rgb(255,255,128); background: rgb(24,24,40);");
    iInst_.push_back(inst);
    iLev_.push_back(value(CombiCtl::iLev, i, 2325, top, 405, 240));
    iPan_.push_back(value(CombiCtl::iPan, i, 2760, top, 480, 240));
    // The bus label's left edge comes from the diagram row by row, while the other columns have a
    // fixed position.
    iBus_.push_back(value(CombiCtl::iBus, i, diagram_.BusLabelLeft[static_cast<std::size_t>(i)], top, 540, 240));
    iSend1_.push_back(value(CombiCtl::iSend1, i, 4635 + dx, top, 420, 240));
    iSend2_.push_back(value(CombiCtl::iSend2, i, 5085 + dx, top, 420, 240));
  }

  // Master effects, returns and the chain.
  for (int m = 0; m < 2; ++m) {
    // Effects share one numbering: slots 0 to 4 are the inserts and 5 and 6 the master effects.
    // The returns are counted separately, so slot 6 goes with iReturn_[1].
    const int slot = 5 + m;
    const int top = (m == 0 ? 3180 : 3810) + mfxDy;
    parS_[static_cast<std::size_t>(slot)] = lamp(pictures_.GreenLed, 6030 + dx, top + 30, slot);
    connect(parS_[static_cast<std::size_t>(slot)], &SwitchImage::Clicked, this,
            [this, slot] { ClickEffectLamp(app_.Midi(), app_.State(), slot); });
    ValueLabel* fx = value(CombiCtl::iIFX, slot, 6270 + dx, top, 1800, 240);
    fx->setStyleSheet("color: rgb(255,224,160); background: rgb(56,56,72);");
    iIFX_[static_cast<std::size_t>(slot)] = fx;
    iReturn_[static_cast<std::size_t>(m)] = value(CombiCtl::iReturn, m, 8295 + dx, top, 420, 240);
    caption(m == 0 ? "Return 1" : "Return 2", 8760 + dx, top + 15, 840);
  }
  const int chainTop = 3510 + mfxDy;
  parCH_ = lamp(pictures_.MagentaLed, 6030 + dx, chainTop + 15, -1);
  // parCHTag_ is read when the lamp is clicked, not when it is connected, so the click uses the
  // tag that SetValue stored last.
  connect(parCH_, &SwitchImage::Clicked, this, [this] { ClickChainLamp(app_.Midi(), parCHTag_); });
  caption("Chain", 6240 + dx, chainTop, 375);
  iChainP_ = value(CombiCtl::iChainP, 0, 6615 + dx, chainTop, 480, 210);
  iChainP_->SetText("0");
  if (song_) {
    connect(iChainP_, &ValueLabel::MouseDown, this, [this](Qt::MouseButton, QPoint) { iChainP_->setFrameStyle(QFrame::Box); });
    connect(iChainP_, &ValueLabel::MouseUp, this, [this](Qt::MouseButton, QPoint) { iChainP_->setFrameStyle(QFrame::NoFrame); });
  }
  iChainLev_ = value(CombiCtl::iChainLev, 0, 7185 + dx, chainTop, 420, 210);
  iChainSig_ = value(CombiCtl::iChainSig, 0, 7635 + dx, chainTop, 900, 210);

  // Insert effects.
  const int captionTop = 4125 + ifxDy;
  caption("Chain", 6240 + dx, captionTop, 420);
  caption("Pan", 6780 + dx, captionTop, 360);
  caption("Send 1 Send 2", 7185 + dx, captionTop, 1080);
  caption("i BUS", 8280 + dx, captionTop, 480);
  for (int k = 0; k < 5; ++k) {
    const auto u = static_cast<std::size_t>(k);
    const int top = 4305 + 270 * k + ifxDy;
    parS_[u] = lamp(pictures_.GreenLed, 4095 + dx, top, k);
    connect(parS_[u], &SwitchImage::Clicked, this, [this, k] { ClickEffectLamp(app_.Midi(), app_.State(), k); });
    ValueLabel* fx = value(CombiCtl::iIFX, k, 4335 + dx, top, 1800, 210);
    fx->setStyleSheet("color: rgb(255,224,160); background: rgb(56,56,72);");
    iIFX_[u] = fx;
    parChJ_[u] = lamp(pictures_.MagentaLed, 6360 + dx, top, k);
    connect(parChJ_[u], &SwitchImage::Clicked, this, [this, k] { ClickInsertChainLamp(app_.Midi(), app_.State(), k); });
    iPanIFX1_[u] = value(CombiCtl::iPanIFX1, k, 6660 + dx, top, 480, 210);
    iSendI1_[u] = value(CombiCtl::iSendI1, k, 7185 + dx, top, 420, 210);
    iSendI2_[u] = value(CombiCtl::iSendI2, k, 7635 + dx, top, 420, 210);
    iBusIFX_[u] = value(CombiCtl::iBusIFX, k, 8280 + dx, top, 480, 210);
    // The lamp is hidden, not left out, so parS_ has no null entry and SetPicture can go on
    // writing to each slot.
    if (le && k > 0) parS_[u]->hide();  // the Triton LE has one insert effect
  }

  // The outputs' labels.
  const int outLeft = diagram_.LineLRBUSx.x2;
  caption("L/R", outLeft + 60, diagram_.LineLRBUSx.y1 - 105, 360);
  for (int j = 0; j < 4; ++j)
    caption(std::to_string(j + 1), outLeft, diagram_.LineIND[static_cast<std::size_t>(j)].y1 - 105, 300);

  slid_ = new ValueSlider(SliderKind::Vertical, background_);
  Place(slid_, 0, 0, 300, 1500);
  slid_->hide();
  // The filter sits on the inner widget because that is the one Click gives the focus to, and so
  // the one that reports losing it.
  slid_->Inner()->installEventFilter(this);
  connect(slid_, &ValueSlider::Changed, this, [this](int v) { SliderChanged(v); });
  textCnt_ = new QLineEdit(background_);
  textCnt_->hide();
  textCnt_->setFrame(false);
  textCnt_->setStyleSheet("color: black; background: white;");
  SetOwnsKeys(textCnt_);
  connect(textCnt_, &QLineEdit::textChanged, Slots(), [this] { TextChanged(); });

  // The size follows the diagram's output lines, with room for their captions. As it is then
  // fixed, the window needs no scroll bars.
  const int width = (outLeft + 420) / kTwipsPerPixel;
  const int height = (diagram_.LineIND[3].y1 + 360) / kTwipsPerPixel;
  background_->setGeometry(0, 0, width, height);
  routing_->setGeometry(0, 0, width, height);
  // Keeps the drawing beneath the labels and lamps, which would otherwise be covered by it.
  routing_->lower();
  setFixedSize(width, height);
}

// ---------------------------------------------------------------------------
// Showing, activation, keys

void FlowWindow::Activated() {
  // Takes the Flow slot back whenever the window is shown or activated, so updates go to the flow
  // window used last for this editor.
  CombiEditor& e = song_ ? app_.Song() : app_.Combi();
  e.Views().Flow = this;
}

void FlowWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Activated();
}

void FlowWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // ActivationChange also arrives when the window loses activation; the second test leaves that
  // case out.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
}

// Watches without consuming: the result is the base class's, so the widgets still get their
// events. The test of slid_ matters because the background is watched before Build has made the
// slider.
bool FlowWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == background_ && event->type() == QEvent::MouseButtonPress) {
    BackgroundPressed();
  } else if (slid_ && watched == slid_->Inner() && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a popup leaves the slider in place; other losses of
    // focus put it away.
    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) slid_->hide();
  }
  return QWidget::eventFilter(watched, event);
}

void FlowWindow::Act(CombiAction a) {
  if (a == CombiAction::UpdateCMBFlow) UpdateFlow();
}

// ---------------------------------------------------------------------------
// What the refresh and the update road write

ValueLabel* FlowWindow::Label(CombiCtl c, int i) const {
  // Both helpers turn a bad index into null instead of reading outside the container. The row
  // vectors follow the window's form: index 9 gives a label in the sequencer, which has 16 rows,
  // and null in the combination, which has 8.
  auto row = [&](const std::vector<ValueLabel*>& v) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : nullptr;
  };
  auto slot = [&](const auto& a) -> ValueLabel* {
    return i >= 0 && i < static_cast<int>(a.size()) ? a[static_cast<std::size_t>(i)] : nullptr;
  };
  switch (c) {
    case CombiCtl::iInst: return row(iInst_);
    case CombiCtl::iLev: return row(iLev_);
    case CombiCtl::iPan: return row(iPan_);
    case CombiCtl::iBus: return row(iBus_);
    case CombiCtl::iSend1: return row(iSend1_);
    case CombiCtl::iSend2: return row(iSend2_);
    case CombiCtl::iIFX: return slot(iIFX_);
    case CombiCtl::iPanIFX1: return slot(iPanIFX1_);
    case CombiCtl::iSendI1: return slot(iSendI1_);
    case CombiCtl::iSendI2: return slot(iSendI2_);
    case CombiCtl::iBusIFX: return slot(iBusIFX_);
    case CombiCtl::iReturn: return slot(iReturn_);
    case CombiCtl::iChainSig: return iChainSig_;
    case CombiCtl::iChainLev: return iChainLev_;
    case CombiCtl::iChainP: return iChainP_;
    default: return nullptr;
  }
}

void FlowWindow::SetText(CombiCtl c, int i, const std::string& text) {
  if (c == CombiCtl::iChainSig || c == CombiCtl::iChainLev) i = 0;
  // Controls this window does not have, such as the mixer's category panels, give a null label and
  // are passed over.
  if (ValueLabel* l = Label(c, i)) l->SetText(text);
}

void FlowWindow::SetToolTip(CombiCtl c, int i, const std::string& text) {
  if (c != CombiCtl::iInst) return;
  // Reads each byte as one character, with the length given, so bytes above 127 and zero bytes
  // inside a name do not break or shorten the conversion.
  if (ValueLabel* l = Label(c, i)) l->setToolTip(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

// Keeps just the chain lamp's tag, as the text ClickChainLamp takes. Values meant for knobs and
// faders are dropped, since this window has none.
void FlowWindow::SetValue(CombiCtl c, int, int v) {
  if (c == CombiCtl::ParCH) parCHTag_ = std::to_string(v);
}

void FlowWindow::SetPicture(CombiCtl c, int i, Pictures, int state) {
  SwitchImage* s = nullptr;
  // The ranges are tested here because ParS and ParChJ index their arrays unchecked.
  if (c == CombiCtl::ParS && i >= 0 && i < 7) s = ParS(i);
  else if (c == CombiCtl::ParChJ && i >= 0 && i < 5) s = ParChJ(i);
  else if (c == CombiCtl::ParCH) s = parCH_;
  if (s) s->SetState(state);
}

void FlowWindow::SetBusLines(int row, int bus) {
  // The pel:: prefix is required: inside the class the plain name finds the member, which hides
  // the free function.
  pel::SetBusLines(diagram_, row, bus);
  routing_->update();
}
void FlowWindow::SetIFXLines(int effect, int bus) {
  pel::SetIFXLines(diagram_, effect, bus);
  routing_->update();
}
void FlowWindow::SetChainOn(bool visible) {
  pel::SetChainOn(diagram_, visible);
  routing_->update();
}
void FlowWindow::SetChainValue(int direction) {
  pel::SetChainValue(diagram_, direction);
  // The caption is read after the free function has updated the diagram, so label and drawing show
  // the same direction.
  iChainP_->SetText(diagram_.ChainCaption);
  routing_->update();
}

// Fills the window through its own CombiView setters. No flag has to be raised here, because
// SetValue in this window moves no slider.
void FlowWindow::UpdateFlow() { FillMixerOrFlow(app_.State(), song_, true, *this); }

// ---------------------------------------------------------------------------
// The shared slider and text box

std::optional<FlowSlider> FlowWindow::Click(CombiCtl ctl, int index) {
  // FlowLabelSlider decides whether the label gets a slider, and with which target, range and
  // marks. Where it gives none, the method returns before touching anything, and the earlier
  // target stays.
  const bool chainOn = diagram_.LineChain[0].visible;
  const std::optional<FlowSlider> s = FlowLabelSlider(ctl, index, app_.Profile().IsLE(), chainOn);
  ValueLabel* l = Label(ctl, index);
  if (!s || !l) return std::nullopt;
  target_ = *s;
  // Centred sliders have their middle level with the label's. For a label at y 20, 16 high, and a
  // slider 100 high, this gives 20 + 8 - 50 = -22, which max() raises to 0 so that the top stays
  // in view.
  const int top = s->Centred ? l->y() + l->height() / 2 - slid_->height() / 2 : l->y();
  slid_->move(l->x() + l->width(), std::max(0, top));
  textCnt_->hide();
  // Range and marks are set with sending held off: nothing goes out until
  // the user moves the slider or types.
  bool& applying = app_.State().Run.ApplyingReceivedData;
  const bool was = applying;
  applying = true;
  slid_->SetRange(0, s->Maximum);
  slid_->SetMarkCount(s->Marks);
  // Puts back the earlier value and not false, so a refresh already under way keeps its
  // protection.
  applying = was;
  slid_->show();
  slid_->raise();
  // Without the focus the slider could not lose it, and the event filter would never hide it.
  slid_->Inner()->setFocus(Qt::OtherFocusReason);
  return s;
}

void FlowWindow::LabelClicked(CombiCtl ctl, int index) {
  switch (ctl) {
    case CombiCtl::iInst: OpenProgramSelectFor(app_, song_, index, parentWidget()); return;
    case CombiCtl::iIFX: OpenMixEffectWindow(app_, index); return;
    case CombiCtl::iChainP: ClickChainDirection(app_.Midi(), diagram_.ChainTag, diagram_.LineChain[0].visible); return;
    default: Click(ctl, index); return;
  }
}

void FlowWindow::LabelDoubleClicked(CombiCtl ctl, int index) {
  // Set before the early return, because the last release also follows a double-click on a name,
  // effect or direction label and would run that action once more.
  skipClick_ = true;
  if (ctl == CombiCtl::iInst || ctl == CombiCtl::iIFX || ctl == CombiCtl::iChainP) return;
  const std::optional<FlowSlider> s = Click(ctl, index);
  if (!s || !s->TextBox) return;
  ValueLabel* l = Label(ctl, index);
  textCnt_->setGeometry(l->x(), l->y(), std::max(l->width(), 30), l->height() + 4);
  textCnt_->setText(l->text());  // while hidden: filling it sends nothing
  // Hidden, the slider still does the work: Click has given it the target and range, and
  // TextChanged sends through it.
  slid_->hide();
  textCnt_->show();
  textCnt_->raise();
  textCnt_->setFocus(Qt::OtherFocusReason);
  textCnt_->selectAll();
}

void FlowWindow::TextChanged() {
  if (textCnt_->isHidden()) return;
  const int n = TextBoxNumber(textCnt_->text().toStdString());
  // Goes through the slider, so typed numbers share its range and its way out. With a maximum of
  // 127, 200 becomes 127. Typing 64 passes on 6 first and then 64, as each keystroke counts.
  slid_->SetValue(std::clamp(n, slid_->Min(), slid_->Max()));
}

void FlowWindow::SliderChanged(int v) {
  // Stops the changes that Click causes while setting the range; moves by the user and typed
  // values get past it.
  if (Applying()) return;
  ChangeMix(app_.Midi(), app_.State(), song_, target_.Code, target_.Index, v);
}

void FlowWindow::BackgroundPressed() {
  slid_->hide();
  textCnt_->hide();
}

}  // namespace pel
