/*
 * Builds and drives the mixer window for a combination's eight timbres or a sequence's sixteen
 * tracks, with strips, master EQ, effects and bus drawing on one picture that the scroll bars
 * move. Refreshes come in through the CombiView setters and UpdateEQ. User moves go out through
 * ChangeMix or, for the EQ, straight to the MIDI sender. Both directions meet in the same sliders,
 * so ApplyingReceivedData is raised around programmed changes and the sending handlers test it.
 * The two functions at the end open the program picker and the effect windows, and the signal-flow
 * window uses them too.
 */
#include "combi/ui/cmb_mix.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/menus_window.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "combi/mixer_flow.h"
#include "combi/ui/combi_windows.h"
#include "combi/ui/routing_view.h"
#include "effects/ui/tri_mfx.h"
#include "midi/midi_sender.h"
#include "program/ui/cmb_prgsel.h"

namespace pel {
namespace {

constexpr int kScrollStep = 180;     // twips one scroll step moves the picture
constexpr int kSongShift = 780 * 8;  // the sequencer's eight further strips

// Turns twips into whole pixels by integer division, dropping the fractions.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

const char* const kLabelStyle = "color: rgb(224,224,224); background: transparent;";
const char* const kValueStyle = "color: rgb(0,255,255); background: black;";
const char* const kPanelRaised =
    "color: rgb(255,224,160); background: rgb(56,56,72); border: 2px outset rgb(120,120,150);";
const char* const kPanelSunken =
    "color: rgb(255,224,160); background: rgb(40,40,52); border: 2px inset rgb(120,120,150);";

// Panels show a raised bevel, inset while the mouse is down on them.
void MakePanel(ValueLabel* l) {
  l->setStyleSheet(kPanelRaised);
  l->setCursor(Qt::PointingHandCursor);
  // The label is also the context object of both connections, so they end with it and the captured
  // pointer is not used after its deletion.
  QObject::connect(l, &ValueLabel::MouseDown, l, [l](Qt::MouseButton, QPoint) { l->setStyleSheet(kPanelSunken); });
  QObject::connect(l, &ValueLabel::MouseUp, l, [l](Qt::MouseButton, QPoint) { l->setStyleSheet(kPanelRaised); });
}

// `base` made smaller where `text` needs it to fit `room` pixels, down to 7
// pixels.
QFont FittedFont(const QFont& base, const QString& text, int room) {
  QFont f = base;
  // QFontInfo reports the size really in use, also for a font set in points, where
  // QFont::pixelSize() would give -1 and the loop would never run.
  int size = QFontInfo(f).pixelSize();
  f.setPixelSize(size);
  while (size > 7 && QFontMetrics(f).horizontalAdvance(text) > room) f.setPixelSize(--size);
  // The text may still be too wide at 7 pixels. Callers that must not overflow have to cut it
  // themselves, as ShowNameFitted does for categories.
  return f;
}

// The mixer's scroll-free background: dark, with the EQ area framed.
class MixerPicture : public QWidget {
 public:
  explicit MixerPicture(QWidget* parent) : QWidget(parent) { setAutoFillBackground(false); }
  // In pixels, not twips. It is null until Build sets it, and paintEvent then draws no frame.
  QRect EqFrame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(48, 50, 60));
    g.setColorAt(1, QColor(22, 22, 28));
    p.fillRect(rect(), g);
    if (!EqFrame.isNull()) {
      p.fillRect(EqFrame, QColor(30, 34, 44));
      p.setPen(QColor(140, 140, 170));
      // drawRect with a one-pixel pen reaches one pixel beyond the given width and height; the
      // adjustment keeps the line inside the filled area.
      p.drawRect(EqFrame.adjusted(0, 0, -1, -1));
    }
  }
};

}  // namespace

// Base classes are initialised first, so the frame options use the parameter song, not the member
// song_. In the body the diagram comes before Build, which takes coordinates from it, and the
// window registers as the Mixer view once its controls exist.
MixerWindow::MixerWindow(Application& app, bool song, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = song ? WindowId::Seq_Mix : WindowId::Cmb_Mix,
                   .Esc = EscAction::Unload,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app),
      song_(song),
      pictures_(LoadInterfacePictures()) {
  Showing = [this] { UpdateMixer(); };
  Unloading = [this] {
    CombiEditor& e = song_ ? app_.Song() : app_.Combi();
    // Leaves the slot alone if another mixer window has taken it in the meantime.
    if (e.Views().Mixer == this) e.Views().Mixer = nullptr;
  };
  setWindowTitle(song ? "Sequencer Mixer" : "Combination Mixer");
  diagram_ = MakeMixerDiagram(Strips());
  Build();
  CombiEditor& e = song_ ? app_.Song() : app_.Combi();
  e.Views().Mixer = this;
}

// Covers a window destroyed without being unloaded; after an unload the comparison fails and
// nothing happens.
MixerWindow::~MixerWindow() {
  CombiEditor& e = song_ ? app_.Song() : app_.Combi();
  if (e.Views().Mixer == this) e.Views().Mixer = nullptr;
}

WindowId MixerWindow::Id() const { return song_ ? WindowId::Seq_Mix : WindowId::Cmb_Mix; }
bool MixerWindow::Applying() const { return app_.State().Run.ApplyingReceivedData; }

// Ties a slider to the code and index ChangeMix expects, so that code 9 with index 2 stands for
// the Send 1 knob of the third strip. Both conditions are tested at each move and not when
// connecting, so a chainOnly control starts and stops sending as the chain is switched.
void MixerWindow::Wire(ValueSlider* s, int code, int index, bool chainOnly) {
  auto send = [this, code, index, chainOnly](int v) {
    if (Applying()) return;
    if (chainOnly && !ChainOn()) return;
    ChangeMix(code, index, v);
  };
  connect(s, &ValueSlider::Changed, this, send);
}

// Lays out the whole mixer in twips. The controls are children of apic_, so moving that one widget
// scrolls them together with the routing drawing. Sliders get their range before they are
// connected, so setting it cannot send anything.
void MixerWindow::Build() {
  const int n = Strips();
  const int dx = song_ ? kSongShift : 0;
  const bool le = app_.Profile().IsLE();
  // The concrete type is kept in a local variable because EqFrame, set further down, is not
  // reachable through apic_.
  auto* picture = new MixerPicture(this);
  apic_ = picture;
  routing_ = new RoutingView(&diagram_, apic_);
  apic_->installEventFilter(this);

  auto label = [&](const std::string& text, int left, int top, int width, int height) {
    auto* l = new ValueLabel(apic_);
    l->SetText(text);
    l->setStyleSheet(kLabelStyle);
    Place(l, left, top, width, height);
    return l;
  };
  auto value = [&](int left, int top, int width, int height, int index) {
    auto* l = new ValueLabel(apic_);
    l->SetIndex(index);
    l->setStyleSheet(kValueStyle);
    l->setAlignment(Qt::AlignCenter);
    Place(l, left, top, width, height);
    return l;
  };
  auto knob = [&](int left, int top, int max, int index) {
    auto* k = new ValueSlider(SliderKind::Knob, apic_);
    k->SetIndex(index);
    k->SetRange(0, max);
    Place(k, left, top, 450, 450);
    return k;
  };
  // Takes a minimum as well, unlike knob, because the EQ gains run below zero.
  auto hslider = [&](int left, int top, int width, int min, int max, int index) {
    auto* s = new ValueSlider(SliderKind::Horizontal, apic_);
    s->SetIndex(index);
    s->SetRange(min, max);
    Place(s, left, top, width, 210);
    return s;
  };
  auto lamp = [&](const std::array<QPixmap, 2>& set, int left, int top, int index) {
    auto* s = new SwitchImage(SwitchKind::Lamp, apic_);
    s->SetIndex(index);
    s->SetPictures({set[0], set[1]});
    s->move(left / kTwipsPerPixel, top / kTwipsPerPixel);
    s->setCursor(Qt::PointingHandCursor);
    return s;
  };

  // Strips.
  for (int i = 0; i < n; ++i) {
    // Strips are 780 apart and 720 wide. The eighth starts at 60 + 7 * 780 = 5520 and ends at
    // 6240, just left of the insert effects at 6300. With sixteen strips the last ends at 12480,
    // and dx moves those effects to 12540.
    const int L = 60 + 780 * i;
    partTr_.push_back(label(song_ ? "Track " + std::to_string(i + 1) : "Chn. " + std::to_string(i + 1), L, 0, 720, 240));
    ValueLabel* bn = value(L, 255, 720, 255, i);
    MakePanel(bn);
    // Has to follow MakePanel, which sets the pointing hand; this panel and the category panel
    // have no click action.
    bn->setCursor(Qt::ArrowCursor);
    partBn_.push_back(bn);
    // A name is 1500 wide, about two strips, so neighbours take turns on two lines. Strip 0 covers
    // 60 to 1560 and strip 2 starts at 1620 on the same line, while strip 1 sits at 855, below the
    // end of the upper line at 525 + 285 = 810.
    const int instTop = (i % 2 == 0 ? 525 : 855) + (song_ && i >= 8 ? 15 : 0);
    ValueLabel* inst = label("XX", L, instTop, 1500, 285);
    inst->SetIndex(i);
    inst->setStyleSheet("color: rgb(255,255,128); background: transparent;");
    inst->setCursor(Qt::PointingHandCursor);
    connect(inst, &ValueLabel::Clicked, this, [this, i] { InstClicked(i); });
    iInst_.push_back(inst);
    ValueLabel* cat = value(L, 1185, 720, 255, i);
    MakePanel(cat);
    cat->setCursor(Qt::ArrowCursor);
    partCat_.push_back(cat);
    ValueLabel* ch = label("Ch.16", L, 1470, 720, 255);
    ch->SetIndex(i);
    ch->setAlignment(Qt::AlignCenter);
    ch->setStyleSheet("color: rgb(128,255,128); background: transparent;");
    ch->setCursor(Qt::PointingHandCursor);
    connect(ch, &ValueLabel::Clicked, this, [this, i] { ChannelClicked(i); });
    partCh_.push_back(ch);
    label("Send 1", L, 1770, 720, 225)->setAlignment(Qt::AlignCenter);
    iSend1_.push_back(value(L + 90, 2010, 540, 255, i));
    iSend1Kn_.push_back(knob(L + 135, 2310, 127, i));
    // The first number passed to Wire is the change code and the second the strip. Within a strip,
    // Send 1, Send 2, pan, level and bus use codes 9, 10, 2, 1 and 11.
    Wire(iSend1Kn_.back(), 9, i);
    label("Send 2", L, 2985, 720, 225)->setAlignment(Qt::AlignCenter);
    iSend2_.push_back(value(L + 90, 3225, 540, 255, i));
    iSend2Kn_.push_back(knob(L + 135, 3525, 127, i));
    Wire(iSend2Kn_.back(), 10, i);
    label("Pan", L, 4245, 720, 225)->setAlignment(Qt::AlignCenter);
    iPan_.push_back(value(L + 90, 4485, 540, 255, i));
    iPanKn_.push_back(knob(L + 135, 4785, 127, i));
    Wire(iPanKn_.back(), 2, i);
    label("Level", L, 5475, 720, 225)->setAlignment(Qt::AlignCenter);
    iLev_.push_back(value(L + 90, 5715, 540, 255, i));
    auto* fader = new ValueSlider(SliderKind::Vertical, apic_);
    fader->SetIndex(i);
    fader->SetRange(0, 127);
    Place(fader, L + 210, 5985, 300, 1785);
    iLevVs_.push_back(fader);
    Wire(fader, 1, i);
    ValueLabel* bus = value(L + 45, 7830, 630, 285, i);
    MakePanel(bus);
    connect(bus, &ValueLabel::Clicked, this, [this, i] { BusClicked(i); });
    iBus_.push_back(bus);
    // Fourteen positions, 0 to 13. The panel above it reaches the same setting through a popup
    // menu.
    iBushs_.push_back(hslider(L + 30, 8115, 660, 0, 13, i));
    Wire(iBushs_.back(), 11, i);
  }
  // Every strip caption in the type the longest one ("Track 16") fits in.
  if (!partTr_.empty()) {
    const ValueLabel* longest = partTr_.back();
    const QFont f = FittedFont(apic_->font(), longest->text(), longest->contentsRect().width());
    for (ValueLabel* caption : partTr_) caption->setFont(f);
  }

  // Master EQ.
  const int eqLeft = 7920 + dx, eqTop = 255;
  // Painted by the background widget and not made as a child, so it always lies behind the EQ's
  // labels and sliders.
  picture->EqFrame = QRect(eqLeft / kTwipsPerPixel, eqTop / kTwipsPerPixel, 3540 / kTwipsPerPixel, 2355 / kTwipsPerPixel);
  label(" EQ", eqLeft + 60, eqTop + 15, 600, 210);
  const char* const freqCaption[3] = {"Low Freq", "Mid Freq", "Hi Freq"};
  const char* const gainCaption[3] = {"Low Gain", "Mid Gain", "Hi Gain"};
  // Highest slider position for each band, not a frequency. The text beside the slider is supplied
  // by UpdateEQ.
  const int freqMax[3] = {49, 97, 195};
  for (int c = 0; c < 3; ++c) {
    const int x = eqLeft + 120 + 1140 * c;
    label(freqCaption[c], x, eqTop + 210, 1080, 210);
    pFrq_[static_cast<std::size_t>(c)] = value(x, eqTop + 420, 1080, 210, c);
    pFrq_[static_cast<std::size_t>(c)]->SetText("0");
    kFrq_[static_cast<std::size_t>(c)] = hslider(x, eqTop + 630, 1080, 0, freqMax[c], c);
    label(gainCaption[c], x, eqTop + 900, 1080, 210);
    pGain_[static_cast<std::size_t>(c)] = value(x, eqTop + 1110, 1080, 210, c);
    pGain_[static_cast<std::size_t>(c)]->SetText("0");
    kGain_[static_cast<std::size_t>(c)] = hslider(x, eqTop + 1320, 1080, -36, 36, c);
    // EQ moves skip ChangeMix and go straight to the MIDI sender. The parameters are numbered 0 to
    // 2 for the gains, 3 to 5 for the frequencies and 6 for Q, so the middle band, c = 1, sends
    // its gain as 1 and its frequency as 4.
    connect(kGain_[static_cast<std::size_t>(c)], &ValueSlider::Changed, this, [this, c](int v) {
      if (!Applying()) app_.Midi().SendEqParameter(c, v);
    });
    connect(kFrq_[static_cast<std::size_t>(c)], &ValueSlider::Changed, this, [this, c](int v) {
      if (!Applying()) app_.Midi().SendEqParameter(c + 3, v);
    });
  }
  label("Mid Q", eqLeft + 1260, eqTop + 1620, 1080, 210);
  pQ_ = value(eqLeft + 1260, eqTop + 1830, 1080, 210, -1);
  pQ_->SetText("0");
  kQ_ = hslider(eqLeft + 1260, eqTop + 2040, 1080, 0, 95, -1);
  connect(kQ_, &ValueSlider::Changed, this, [this](int v) {
    if (!Applying()) app_.Midi().SendEqParameter(6, v);
  });

  // Master effects, their returns and the chain.
  label(" Off/On", 7200 + dx, 5940, 720, 225);
  label("Level", 10440 + dx, 5940, 600, 225);
  for (int m = 0; m < 2; ++m) {
    const int top = m == 0 ? 6180 : 7485;
    // Master effects take slots 5 and 6, after the five inserts, in the lamp and name arrays.
    // Their returns are counted from 0, so Return 2 belongs to slot 6 but is index 1, with change
    // code 205.
    const int slot = 5 + m;
    parS_[static_cast<std::size_t>(slot)] = lamp(pictures_.GreenLed, 7380 + dx, top + 45, slot);
    connect(parS_[static_cast<std::size_t>(slot)], &SwitchImage::Clicked, this, [this, slot] { LampClicked(slot); });
    ValueLabel* fx = value(7680 + dx, top, 2040, 330, slot);
    MakePanel(fx);
    connect(fx, &ValueLabel::Clicked, this, [this, slot] { EffectClicked(slot); });
    iIFX_[static_cast<std::size_t>(slot)] = fx;
    label(m == 0 ? "Return 1" : "Return 2", 9690 + dx, top + 60, 810, 225);
    iReturn_[static_cast<std::size_t>(m)] = value(10500 + dx, top + 45, 420, 255, m);
    iReturnKn_[static_cast<std::size_t>(m)] = knob(10980 + dx, top - 60, 127, m);
    Wire(iReturnKn_[static_cast<std::size_t>(m)], 204 + m, m);
  }
  parCH_ = lamp(pictures_.MagentaLed, 8160 + dx, 6990, -1);
  connect(parCH_, &SwitchImage::Clicked, this, [this] { ChainClicked(); });
  label("Chain", 8400 + dx, 6960, 540, 225);
  iChainP_ = value(9000 + dx, 6960, 420, 255, -1);
  iChainP_->SetText("0");
  iChainP_->setCursor(Qt::PointingHandCursor);
  connect(iChainP_, &ValueLabel::Clicked, this, [this] { DirectionClicked(); });
  connect(iChainP_, &ValueLabel::MouseDown, this, [this](Qt::MouseButton, QPoint) { iChainP_->setFrameStyle(QFrame::Box); });
  connect(iChainP_, &ValueLabel::MouseUp, this, [this](Qt::MouseButton, QPoint) { iChainP_->setFrameStyle(QFrame::NoFrame); });
  iChainSig_ = value(9480 + dx, 6960, 900, 255, -1);
  iChainSigSv_ = hslider(9480 + dx, 7215, 900, 0, 2, -1);
  // The last argument ties this slider, and the chain level knob below, to the chain: while it is
  // off, moving them sends nothing.
  Wire(iChainSigSv_, 308, 0, true);
  iChainLev_ = value(10440 + dx, 6990, 420, 255, -1);
  iChainLevKn_ = knob(10920 + dx, 6930, 127, -1);
  Wire(iChainLevKn_, 309, 0, true);

  // Insert effects.
  label(" Off/On", 6300 + dx, 8265, 720, 225);
  label("Chain", 7980 + dx, 8265, 540, 225);
  label("             Pan", 7470 + dx, 8265, 1440, 225)->setAlignment(Qt::AlignRight);
  label("Send 1 Send 2", 9420 + dx, 8265, 1800, 225);
  label("i BUS", 11280 + dx, 8265, 600, 225);
  for (int k = 0; k < 5; ++k) {
    const int top = 8505 + 645 * k;
    const auto u = static_cast<std::size_t>(k);
    parS_[u] = lamp(pictures_.GreenLed, 6360 + dx, top + 60, k);
    connect(parS_[u], &SwitchImage::Clicked, this, [this, k] { LampClicked(k); });
    ValueLabel* fx = value(6600 + dx, top + 15, 1440, 330, k);
    MakePanel(fx);
    connect(fx, &ValueLabel::Clicked, this, [this, k] { EffectClicked(k); });
    iIFX_[u] = fx;
    parChJ_[u] = lamp(pictures_.MagentaLed, 8160 + dx, top + 60, k);
    connect(parChJ_[u], &SwitchImage::Clicked, this, [this, k] { ChainLampClicked(k); });
    iPanIFX1Kn_[u] = knob(8460 + dx, top - 15, 127, k);
    iPanIFX1_[u] = value(8940 + dx, top + 75, 420, 255, k);
    iSendI1Kn_[u] = knob(9420 + dx, top - 15, 127, k);
    iSendI1_[u] = value(9900 + dx, top + 75, 360, 255, k);
    iSendI2Kn_[u] = knob(10320 + dx, top - 15, 127, k);
    iSendI2_[u] = value(10800 + dx, top + 75, 360, 255, k);
    iBusIFX_[u] = value(11220 + dx, top, 600, 225, k);
    iBusIFXhs_[u] = hslider(11220 + dx, top + 240, 600, 0, 7, k);
    // The codes do not follow the order on screen: pan is 105, the bus 106 and the two sends 107
    // and 108. The index is the insert slot.
    Wire(iPanIFX1Kn_[u], 105, k);
    Wire(iSendI1Kn_[u], 107, k);
    Wire(iSendI2Kn_[u], 108, k);
    Wire(iBusIFXhs_[u], 106, k);
    if (le && k > 0) {
      // The Triton LE has one insert effect.
      for (QWidget* w : std::initializer_list<QWidget*>{parS_[u], iPanIFX1Kn_[u], iSendI1Kn_[u], iSendI2Kn_[u],
                                                         iBusIFXhs_[u]})
        w->hide();
    }
  }

  // The bus lines' labels; their right and bottom edges bound the content.
  const int right = diagram_.LineLRBUS.x2 + 60;
  // This label and the one kept in labTop_ stay as members because resizeEvent derives the scroll
  // ranges from their right and bottom edges.
  labWidth_ = label("L/R", right, diagram_.LineLRBUS.y1 - 105, 360, 225);
  for (int j = 0; j < 3; ++j) label(std::to_string(j + 1), right, diagram_.LineIND[static_cast<std::size_t>(j)].y1 - 105, 360, 225);
  labTop_ = label("4", right, diagram_.LineIND[3].y1 - 105, 360, 225);
  const int width = (right + 360) / kTwipsPerPixel, height = (diagram_.LineIND[3].y1 + 120) / kTwipsPerPixel;
  apic_->resize(width, height);
  routing_->setGeometry(0, 0, width, height);
  // Puts the routing drawing under the controls, which it would otherwise cover, as it fills the
  // whole picture.
  routing_->lower();
  iChainP_->raise();

  vScroll_ = new QScrollBar(Qt::Vertical, this);
  // Multiplies before dividing, so the fraction is lost once per position and does not build up
  // from step to step. The x position is kept, so the two bars do not disturb each other.
  connect(vScroll_, &QScrollBar::valueChanged, this,
          [this](int v) { apic_->move(apic_->x(), -kScrollStep * v / kTwipsPerPixel); });
  // Only the sequencer form gets a horizontal bar, which is why resizeEvent tests the pointer
  // before each use.
  if (song_) {
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    connect(hScroll_, &QScrollBar::valueChanged, this,
            [this](int v) { apic_->move(-kScrollStep * v / kTwipsPerPixel, apic_->y()); });
  }
  // Comes last because resizeEvent uses the scroll bars and the two edge labels. A combination
  // window is at most 930 pixels wide and either form at most 900 high; the rest is reached by
  // scrolling or enlarging.
  resize(song_ ? 1300 : std::min(width + 30, 930), std::min(height + 40, 900));
}

// Places the bars, works out their ranges anew and returns the picture to its top left corner, so
// each change of size loses the scroll position.
void MixerWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int barWidth = vScroll_->sizeHint().width();
  vScroll_->setGeometry(width() - barWidth - 120 / kTwipsPerPixel, 0, barWidth, std::max(0, height() - 515 / kTwipsPerPixel));
  if (hScroll_) {
    const int h = hScroll_->sizeHint().height();
    // Lies along the bottom of the vertical bar's height and ends where that bar begins, so the
    // two do not overlap.
    hScroll_->setGeometry(0, vScroll_->height() - h, vScroll_->x(), h);
    hScroll_->raise();
  }
  vScroll_->raise();
  // Converted back to twips, the unit the scroll step uses. The label's position is relative to
  // apic_, so the result does not depend on how far the picture is scrolled.
  const int contentWidth = (labWidth_->x() + labWidth_->width()) * kTwipsPerPixel;
  const int contentHeight = (labTop_->y() + labTop_->height()) * kTwipsPerPixel;
  if (hScroll_) hScroll_->setMaximum(MixerScrollMaximum(contentWidth));
  vScroll_->setMaximum(MixerScrollMaximum(contentHeight));
  if (hScroll_) hScroll_->setValue(0);
  vScroll_->setValue(0);
  // Needed besides the two setValue calls, since a bar already at 0 reports no change and would
  // not move the picture.
  apic_->move(0, 0);
}

// ---------------------------------------------------------------------------
// Showing, activation, keys

void MixerWindow::Activated() {
  // Takes the Mixer slot again and refreshes the EQ. The flag is raised first for two reasons:
  // UpdateEQ moves its sliders only while it is set, and the sliders' handlers stay silent under
  // it. Afterwards the earlier value returns, so a refresh in progress is not cut short.
  CombiEditor& e = song_ ? app_.Song() : app_.Combi();
  e.Views().Mixer = this;
  bool& applying = app_.State().Run.ApplyingReceivedData;
  const bool was = applying;
  applying = true;
  UpdateEQ();
  applying = was;
}

void MixerWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Activated();
}

void MixerWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The event is sent on losing activation too; only gaining it counts here.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
}

bool MixerWindow::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

void MixerWindow::Act(CombiAction a) {
  if (a == CombiAction::UpdateMixer) UpdateMixer();
}

// ---------------------------------------------------------------------------
// What the refreshes and the update road write

void MixerWindow::SetText(CombiCtl c, int i, const std::string& text) {
  // Finds the label for a control and leaves l null for one the mixer lacks, which is then
  // ignored. The effect, return and EQ families have a fixed size and are range-checked here,
  // before their accessors are called.
  ValueLabel* l = nullptr;
  switch (c) {
    case CombiCtl::iInst: l = iInst(i); break;
    case CombiCtl::PartBn: l = PartBn(i); break;
    case CombiCtl::PartCat: l = PartCat(i); break;
    case CombiCtl::PartCh: l = PartCh(i); break;
    case CombiCtl::iPan: l = iPan(i); break;
    case CombiCtl::iLev: l = iLev(i); break;
    case CombiCtl::iBus: l = iBus(i); break;
    case CombiCtl::iSend1: l = iSend1(i); break;
    case CombiCtl::iSend2: l = iSend2(i); break;
    case CombiCtl::iIFX: l = i >= 0 && i < 7 ? iIFX(i) : nullptr; break;
    case CombiCtl::iPanIFX1: l = i >= 0 && i < 5 ? iPanIFX1(i) : nullptr; break;
    case CombiCtl::iBusIFX: l = i >= 0 && i < 5 ? iBusIFX(i) : nullptr; break;
    case CombiCtl::iSendI1: l = i >= 0 && i < 5 ? iSendI1(i) : nullptr; break;
    case CombiCtl::iSendI2: l = i >= 0 && i < 5 ? iSendI2(i) : nullptr; break;
    case CombiCtl::iReturn: l = i >= 0 && i < 2 ? iReturn(i) : nullptr; break;
    case CombiCtl::iChainSig: l = iChainSig_; break;
    case CombiCtl::iChainLev: l = iChainLev_; break;
    case CombiCtl::PGain: l = i >= 0 && i < 3 ? PGain(i) : nullptr; break;
    case CombiCtl::PFrq: l = i >= 0 && i < 3 ? PFrq(i) : nullptr; break;
    case CombiCtl::PQ: l = pQ_; break;
    default: break;
  }
  if (!l) return;
  // Names and categories vary in length and have to fit a narrow strip, so they take another path
  // than the short values.
  if (c == CombiCtl::iInst || c == CombiCtl::PartCat) {
    ShowNameFitted(l, text, c == CombiCtl::PartCat);
    return;
  }
  l->SetText(text);
  if (c == CombiCtl::iIFX) l->setToolTip(l->text());  // long type names are cut on the panel
}

void MixerWindow::ShowNameFitted(ValueLabel* l, const std::string& text, bool elide) {
  // A name or category stays inside its strip: a smaller type where it
  // needs one, down to 7 pixels, and (categories) cut with an ellipsis
  // beyond that, never shown by its middle.
  const QString shown = ui::NameFromBytes(text);
  // Never below 1, so a label with almost no width still gives a usable measure for fitting and
  // cutting.
  const int room = std::max(1, l->contentsRect().width() - 2);
  // Starts from the picture's font and not from the label's own, which an earlier long name may
  // have shrunk. A short name after a long one thus gets the full size back.
  const QFont f = FittedFont(apic_->font(), shown.trimmed(), room);
  l->setFont(f);
  const QFontMetrics fm(f);
  // A centred category is shown without its padding blanks, which would
  // push its start out of the panel.
  if (elide)
    l->setText(fm.elidedText(shown.trimmed(), Qt::ElideRight, room));
  else
    l->setText(shown);
  // Holds the whole name or category, also where the label shows it cut.
  l->setToolTip(shown.trimmed());
}

// Level and send values are written as text here, while their fader and knobs arrive under control
// names of their own. A refresh must therefore give both, or number and knob drift apart.
void MixerWindow::SetValue(CombiCtl c, int i, int v) {
  ValueSlider* s = nullptr;
  switch (c) {
    case CombiCtl::iLev:
    case CombiCtl::iSend1:
    case CombiCtl::iSend2:
      SetText(c, i, std::to_string(v));
      return;
    case CombiCtl::ParCH: parCHTag_ = std::to_string(v); return;
    case CombiCtl::iPanKn: s = iPanKn(i); break;
    case CombiCtl::iLevVs: s = iLevVs(i); break;
    case CombiCtl::iSend1Kn: s = iSend1Kn(i); break;
    case CombiCtl::iSend2Kn: s = iSend2Kn(i); break;
    case CombiCtl::iPanIFX1Kn: s = i >= 0 && i < 5 ? iPanIFX1Kn(i) : nullptr; break;
    case CombiCtl::iSendI1Kn: s = i >= 0 && i < 5 ? iSendI1Kn(i) : nullptr; break;
    case CombiCtl::iSendI2Kn: s = i >= 0 && i < 5 ? iSendI2Kn(i) : nullptr; break;
    case CombiCtl::iReturnKn: s = i >= 0 && i < 2 ? iReturnKn(i) : nullptr; break;
    case CombiCtl::iChainLevKn: s = iChainLevKn_; break;
    case CombiCtl::KGain: s = i >= 0 && i < 3 ? KGain(i) : nullptr; break;
    case CombiCtl::KFrq: s = i >= 0 && i < 3 ? KFrq(i) : nullptr; break;
    case CombiCtl::KQ: s = kQ_; break;
    default: break;
  }
  if (!s) return;
  // Set only with received data applying, so that setting sends nothing.
  bool& applying = app_.State().Run.ApplyingReceivedData;
  // The flag may already be set when UpdateMixer is the caller. Restoring what was found keeps it
  // set until that outer refresh ends; writing false would let the remaining changes send.
  const bool was = applying;
  applying = true;
  s->SetValue(v);
  applying = was;
}

void MixerWindow::SetPicture(CombiCtl c, int i, Pictures, int state) {
  SwitchImage* s = nullptr;
  // Checked before the accessor is called, so a bad index leaves the lamps as they are.
  if (c == CombiCtl::ParS && i >= 0 && i < 7) s = ParS(i);
  else if (c == CombiCtl::ParChJ && i >= 0 && i < 5) s = ParChJ(i);
  else if (c == CombiCtl::ParCH) s = parCH_;
  if (s) s->SetState(state);
}

void MixerWindow::Redraw() { routing_->update(); }

void MixerWindow::SetBusLines(int row, int bus) {
  // The prefix picks the free function that edits the diagram; the unqualified name would find
  // this member instead.
  pel::SetBusLines(diagram_, row, bus);
  Redraw();
}
void MixerWindow::SetIFXLines(int effect, int bus) {
  pel::SetIFXLines(diagram_, effect, bus);
  Redraw();
}
void MixerWindow::SetChainOn(bool visible) {
  pel::SetChainOn(diagram_, visible);
  Redraw();
}
// Besides the drawing and the caption this affects later clicks, as DirectionClicked passes on the
// ChainTag held in the same diagram.
void MixerWindow::SetChainValue(int direction) {
  pel::SetChainValue(diagram_, direction);
  iChainP_->SetText(diagram_.ChainCaption);
  Redraw();
}

// ---------------------------------------------------------------------------
// Refreshes and sending

void MixerWindow::UpdateMixer() {
  // Raised for the whole fill and not just for each slider, so everything the fill writes through
  // this view is covered. The false argument asks for the mixer's set of controls, where the flow
  // window passes true.
  bool& applying = app_.State().Run.ApplyingReceivedData;
  const bool was = applying;
  applying = true;
  FillMixerOrFlow(app_.State(), song_, false, *this);
  applying = was;
}

void MixerWindow::UpdateEQ() {
  // With no EQ section for the current mode, or one that gives no EQ values, the method returns
  // before the first write and the old display stays complete.
  const Bytes* section = ModeEqSection(app_.State());
  if (!section) return;
  const std::optional<MixerEq> eq = MakeMixerEq(*section);
  if (!eq) return;
  // The texts are always written, but the sliders move only while the flag is set. Moved without
  // it, they would send the values just read back to the instrument, as their handlers test that
  // same flag.
  const bool applying = Applying();
  for (int g = 0; g < 3; ++g) {
    const auto u = static_cast<std::size_t>(g);
    pGain_[u]->SetText(eq->GainText[u]);
    if (applying) kGain_[u]->SetValue(eq->Gain[u]);
    pFrq_[u]->SetText(eq->FreqText[u]);
    if (applying) kFrq_[u]->SetValue(eq->Freq[u]);
  }
  pQ_->SetText(eq->QText);
  if (applying) kQ_->SetValue(eq->Q);
}

void MixerWindow::ChangeMix(int stype, int sindex, int value) {
  pel::ChangeMix(app_.Midi(), app_.State(), song_, stype, sindex, value);
}

// ---------------------------------------------------------------------------
// Clicks

void MixerWindow::InstClicked(int i) { OpenProgramSelectFor(app_, song_, i, parentWidget()); }

void MixerWindow::BusClicked(int i) {
  MENUS* menus = MENUS::Of(app_);
  // The tag tells the menu which strip it was opened for. It is set before the popup appears, so a
  // choice cannot be taken with the strip of an earlier click.
  menus->Model().SetTag(PopupMenu::mnuMixOut, std::to_string(i));
  menus->Popup(PopupMenu::mnuMixOut, QCursor::pos());
}

void MixerWindow::ChannelClicked(int i) {
  MENUS* menus = MENUS::Of(app_);
  // As with the bus menu, the strip number travels in the tag and has to be set first.
  menus->Model().SetTag(PopupMenu::mnuMixCh, std::to_string(i));
  menus->Popup(PopupMenu::mnuMixCh, QCursor::pos());
}

void MixerWindow::EffectClicked(int k) { OpenMixEffectWindow(app_, k); }
void MixerWindow::LampClicked(int k) { ClickEffectLamp(app_.Midi(), app_.State(), k); }
void MixerWindow::ChainLampClicked(int k) { ClickInsertChainLamp(app_.Midi(), app_.State(), k); }
void MixerWindow::ChainClicked() { ClickChainLamp(app_.Midi(), parCHTag_); }
// Hands over the direction tag and whether the chain is on; what the click then does is decided in
// ClickChainDirection.
void MixerWindow::DirectionClicked() { ClickChainDirection(app_.Midi(), diagram_.ChainTag, ChainOn()); }

void OpenProgramSelectFor(Application& app, bool song, int i, QWidget* owner) {
  // Records the track or timbre as current before the picker is shown, since ShowMe is not told
  // which one it is choosing for.
  CombiEditing& c = app.State().Combi;
  if (song) {
    c.CurrentTrack = i;
    // Gives null when the bank window is not loaded, and the captions are then skipped. The index
    // counts from 0 and the captions from 1, so track 0 reads "Copy Channel 1".
    if (auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq))) {
      seq->MnuCopyC()->setText(QString("Copy Channel %1").arg(i + 1));
      seq->MnuPasteC()->setText(QString("Paste to Channel %1").arg(i + 1));
    }
  } else {
    c.CurrentTimbre = i;
  }
  if (auto* picker = dynamic_cast<Cmb_PrgSel*>(app.Windows().Get(WindowId::Cmb_PrgSel))) picker->ShowMe(0, owner);
}

void OpenMixEffectWindow(Application& app, int k) {
  // Slots run from 0 to 6. On the Triton LE slots 1 to 4 are refused as well, which leaves insert
  // effect 0 and the master effects 5 and 6. The check belongs here because the name panels stay
  // visible and clickable on that model.
  if (k < 0 || k > 6) return;
  if (app.Profile().IsLE() && k >= 1 && k <= 4) return;
  OpenEffectWindow(app, k);
}

}  // namespace pel
