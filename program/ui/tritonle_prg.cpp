/*
 * Builds a page of labels, lamps and sliders in code and keeps them in maps and arrays under the
 * control numbers the engine uses. Engine updates come in through SetText, SetValue, SetPicture
 * and the like, which find their target with Widget and do nothing when the page has no such
 * control. User clicks go the other way: the handlers that send a MIDI parameter test Applying
 * first, so a value being applied from received data is not sent back as an edit. The page height
 * doubles as the layout flag, so ToggleLayout and ChangeBank resize first, then call
 * PlaceOscillators, then tell the host through HeightChanged.
 */
#include "program/ui/tritonle_prg.h"

#include "effects/ui/tri_mfx.h"

#include <QListWidget>
#include <QPainter>

#include "app/application.h"
#include "app/ui/frame_window.h"
#include "app/ui/grid_routines.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "drums_arp_global/drum_kits.h"
#include "effects/effect_windows.h"
#include "midi/midi_sender.h"
#include "program/osc_page.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "program/section_windows.h"

namespace pel {
namespace {

// The right-hand effect panels start at x 582 and are 300 wide, so they end at 882 and leave a
// margin of 4.
constexpr int kPageWidth = 886;
// The bar holds three rows of 16 pixels at y 1, 18 and 35, so the last one ends at 51, just inside
// 52.
constexpr int kOscWidth = 150, kOscHeight = 52, kBarHeight = 52;

// Makes a child label with 10-pixel text, a size that does not follow the system font. With no
// style given it gets the light caption colour.
ValueLabel* Label(QWidget* parent, const QString& text, QRect r, const char* style = nullptr) {
  auto* l = new ValueLabel(parent);
  l->setText(text);
  l->setGeometry(r);
  QFont f = l->font();
  f.setPixelSize(10);
  l->setFont(f);
  l->setStyleSheet(style ? style : "color: rgb(225, 230, 240);");
  return l;
}

// Scaled contents make the picture fill r whatever its own size, so the numbers passed here set
// the size on screen. r is relative to the parent, which may itself be a picture label.
ValueLabel* PictureLabel(QWidget* parent, int id, QRect r) {
  auto* l = new ValueLabel(parent);
  l->setPixmap(PictureById(id));
  l->setScaledContents(true);
  l->setGeometry(r);
  return l;
}

const char* kValueStyle = "color: white; background: rgb(14, 16, 20);";

}  // namespace

TritonLE_Prg::TritonLE_Prg(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  // The pictures are loaded before Build because the lamps made there take their images from
  // pictures_. The page registers itself last, once the controls that engine calls look up have
  // been created.
  pictures_ = LoadInterfacePictures();
  background_ = PictureById(300);
  Build();
  app_.Program().Views().Page = this;
}

TritonLE_Prg::~TritonLE_Prg() {
  // Another page may have registered itself since; then the pointer is not ours and must stay as
  // it is.
  if (app_.Program().Views().Page == this) app_.Program().Views().Page = nullptr;
}

// While this flag is set, a control changes because data is being applied, not because the user
// moved it. Sending then would echo the value back.
bool TritonLE_Prg::Applying() const { return app_.State().Run.ApplyingReceivedData; }

// The keys are control numbers with gaps, for example 32, 56, 76, 80, 81 and 98 in parV_, so maps
// are used and a number in a gap gives null. Callers must test the result.
ValueLabel* TritonLE_Prg::ParV(int i) const { auto it = parV_.find(i); return it == parV_.end() ? nullptr : it->second; }
SwitchImage* TritonLE_Prg::ParS(int i) const { auto it = parS_.find(i); return it == parS_.end() ? nullptr : it->second; }
ValueSlider* TritonLE_Prg::TPs(int i) const { auto it = tps_.find(i); return it == tps_.end() ? nullptr : it->second; }
ValueLabel* TritonLE_Prg::GrpPn(int i) const { auto it = grpPn_.find(i); return it == grpPn_.end() ? nullptr : it->second; }
// Each insert effect owns two entries at 2 * n + k, so index 5 is the second send of the third
// effect. On the LE only 0 and 1 are filled, and the others give null although they are in range.
ValueSlider* TritonLE_Prg::InsertS(int i) const { return i >= 0 && i < 10 ? insertS_[static_cast<std::size_t>(i)] : nullptr; }
ValueLabel* TritonLE_Prg::InsertV(int i) const { return i >= 0 && i < 10 ? insertV_[static_cast<std::size_t>(i)] : nullptr; }

// Creates the controls once, at the positions of the full layout; PlaceOscillators later moves or
// hides some of them. The map keys given here must agree with the numbers the engine passes, or
// the control silently stops updating.
void TritonLE_Prg::Build() {
  const ModelProfile& profile = app_.Profile();
  // The page shares two highlight frames: framX_ for panels and mode buttons, framY_ for the small
  // bar buttons. They lie over the pressed control, so they must be transparent to the mouse or
  // they would take its events.
  framX_ = new QLabel(this);
  framX_->setPixmap(PictureById(326));
  framX_->setScaledContents(true);
  framX_->setAttribute(Qt::WA_TransparentForMouseEvents);
  framX_->hide();
  framY_ = new QLabel(this);
  framY_->setPixmap(PictureById(327));
  framY_->setScaledContents(true);
  framY_->setAttribute(Qt::WA_TransparentForMouseEvents);
  framY_->hide();

  // The top strip: page buttons, section buttons and the arpeggio panel.
  pcmBar_ = new QWidget(this);
  pcmBar_->setGeometry(0, 0, 270, kBarHeight);
  pcmBar_->setStyleSheet("background: rgb(28, 30, 36);");
  pcmBar_->setAutoFillBackground(true);
  // Pictures 301 to 304, 66 pixels apart. The lambdas capture b and i by value, because both
  // locals are gone by the time a signal arrives.
  for (int i = 0; i < 4; ++i) {
    auto* b = PictureLabel(pcmBar_, 301 + i, QRect(2 + i * 66, 1, 64, 16));
    grpBM_[static_cast<std::size_t>(i)] = b;
    connect(b, &ValueLabel::MouseDown, this, [this, b] { Pressed(b, true, false); });
    connect(b, &ValueLabel::MouseUp, this, [this, b] { Pressed(b, false, false); });
    connect(b, &ValueLabel::Clicked, this, [this, i] {
      // Read at the click and not while building, because ChangeBank can change the kind of
      // program at any time.
      const bool moss = app_.State().Edit.CurrentProgramIsMoss;
      switch (i) {
        case 0: ToggleLayout(); break;
        case 1: app_.Windows().Show(WindowId::A_Cnt_EQ); break;
        case 2:
        case 3:
          // Buttons 2 and 3 have two meanings. For a MOSS program they show MOSS page 0 or 4 from
          // the top; otherwise they open section window 0 or 1. SetScroll is tested because a host
          // need not have set it.
          if (moss) {
            if (SetScroll) SetScroll(0);
            app_.Program().Services().ShowMossPage(i == 2 ? 0 : 4);
          } else {
            ShowProgramSectionWindow(app_.Windows(), app_.State().Program.LastSectionWindow, i == 2 ? 0 : 1);
          }
          break;
        default: break;
      }
    });
  }
  // Pictures 305 to 310. ChangeBank swaps those of buttons 1 and 3 and later restores 306 and 308,
  // so a new numbering here must be repeated there.
  for (int i = 0; i < 6; ++i) {
    auto* b = PictureLabel(pcmBar_, 305 + i, QRect(2 + i * 44, 18, 42, 16));
    grpBp_[static_cast<std::size_t>(i)] = b;
    connect(b, &ValueLabel::MouseDown, this, [this, b] { Pressed(b, true, false); });
    connect(b, &ValueLabel::MouseUp, this, [this, b] { Pressed(b, false, false); });
    connect(b, &ValueLabel::Clicked, this, [this, i] { SectionButton(i); });
  }
  auto* arp = PictureLabel(pcmBar_, 311, QRect(2, 35, 266, 16));
  // The arpeggio panel shares grpPn_ with the effect panels, under a key well away from their 0 to
  // 6.
  grpPn_[411] = arp;
  PictureLabel(arp, 312, QRect(24, 3, 80, 10));
  arpS_ = new SwitchImage(SwitchKind::Lamp, arp);
  arpS_->SetPictures({pictures_.RedLed[0], pictures_.RedLed[1]});
  arpS_->move(4, 0);
  connect(arpS_, &SwitchImage::Clicked, this, [this] {
    if (Applying()) return;
    // A reference into the program state, so the flip is stored there before it is sent. Any
    // nonzero value counts as on and becomes 0.
    int& on = app_.State().Program.ProgramArpOn;
    on = on == 0 ? 1 : 0;
    app_.Midi().SendProgramParameter(app_.Profile().Modes.ProgramEdit, app_.Profile().Groups.Program.ArpSettings, 1,
                                     on, true);
  });
  auto* pattern = Label(arp, "", QRect(108, 1, 156, 14), kValueStyle);
  parV_[98] = pattern;
  connect(pattern, &ValueLabel::Clicked, this, [this] {
    if (ManagedWindow* w = app_.Windows().Get(WindowId::A_Cnt_Arp)) {
      // The window class is cast sideways to QWidget to reach its properties. The tag is cleared
      // before ShowWindow, so one set earlier is gone when the window appears.
      if (auto* q = dynamic_cast<QWidget*>(w)) q->setProperty("tag", QString());
      w->ShowWindow();
    }
  });

  // Oscillator summaries.
  for (int o = 0; o < 2; ++o) {
    const auto u = static_cast<std::size_t>(o);
    // The boxes start at y 54 and 110: 52 pixels of box and 4 of gap. PlaceOscillators repeats
    // these numbers for the full layout, so both places must change together.
    auto* box = PictureLabel(this, 313, QRect(3, 54 + 56 * o, kOscWidth, kOscHeight));
    box->setFrameStyle(QFrame::NoFrame);
    oscil_[u] = box;
    oscTitle_[u] = Label(box, o == 0 ? "OSCILLATOR 1" : "OSCILLATOR 2", QRect(4, 1, 100, 12),
                         "color: rgb(255, 210, 120); font-weight: bold;");
    // The H and L captions are kept as members, unlike VOL and PAN, because ChangeBank hides them
    // for a MOSS program.
    paL_[u] = Label(box, "H", QRect(4, 13, 10, 12));
    prL_[u] = Label(box, "L", QRect(4, 25, 10, 12));
    voiceH_[u] = Label(box, "", QRect(14, 13, 106, 12));
    levHV_[u] = Label(box, "", QRect(122, 13, 24, 12));
    voiceL_[u] = Label(box, "", QRect(14, 25, 106, 12));
    levLV_[u] = Label(box, "", QRect(122, 25, 24, 12));
    Label(box, "VOL", QRect(4, 38, 22, 12));
    volV_[u] = Label(box, "", QRect(26, 38, 30, 12));
    Label(box, "PAN", QRect(62, 38, 22, 12));
    panV_[u] = Label(box, "", QRect(86, 38, 40, 12));
    // The title covers part of the box and takes the mouse there, so it gets the same handlers.
    // Both change the border of the box, not their own.
    for (ValueLabel* c : {box, oscTitle_[u]}) {
      // A single border while pressed.
      connect(c, &ValueLabel::MouseDown, this, [box] { box->setFrameStyle(QFrame::Box | QFrame::Plain); });
      connect(c, &ValueLabel::MouseUp, this, [box] { box->setFrameStyle(QFrame::NoFrame); });
      connect(c, &ValueLabel::Clicked, this, [this, o] { OscillatorClicked(o); });
    }
    // Volume and pan open the same section window. With a MOSS program the click does nothing.
    for (ValueLabel* c : {volV_[u], panV_[u]})
      connect(c, &ValueLabel::Clicked, this, [this] {
        if (!app_.State().Edit.CurrentProgramIsMoss)
          ShowProgramSectionWindow(app_.Windows(), app_.State().Program.LastSectionWindow, 10);
      });
    // With a MOSS program this field shows the oscillator type, and 188 and 204 are the type
    // parameters of the two oscillators; OscillatorClicked reads the same pair. Otherwise it
    // chooses the multisample for parameter 1, while the lower field uses 6.
    connect(voiceH_[u], &ValueLabel::Clicked, this, [this, o] {
      if (app_.State().Edit.CurrentProgramIsMoss) {
        app_.Program().Services().MossShowPopUp(o == 0 ? 188 : 204);
        return;
      }
      ShowMultisampleChooser(o, 1);
    });
    connect(voiceL_[u], &ValueLabel::Clicked, this, [this, o] {
      // Mode 2 is DRUM, as in the modes array below; the lower name field opens nothing then.
      if (app_.State().Program.ProgramOscMode == 2) return;
      if (app_.State().Edit.CurrentProgramIsMoss) {
        app_.Program().Services().MossShowPopUp(o == 0 ? 188 : 204);
        return;
      }
      ShowMultisampleChooser(o, 6);
    });
  }

  // Oscillator mode, drum kit.
  static const char* modes[] = {"SINGLE", "DOUBLE", "DRUM"};
  // The caption is a second label laid over the picture, so it alone carries the handlers and is
  // the one kept in grpBMd_.
  for (int i = 0; i < 3; ++i) {
    PictureLabel(this, 325, QRect(158, 56 + i * 17, 60, 15));
    auto* l = Label(this, modes[i], QRect(158, 56 + i * 17, 60, 15));
    l->setAlignment(Qt::AlignCenter);
    grpBMd_[static_cast<std::size_t>(i)] = l;
    // Goes through the engine's own setter, so grpBMdColour_ is filled as well. The label must
    // already be in grpBMd_, since the setter looks it up there.
    SetTextColour(Ctl::GrpBMd, i, 0);
    connect(l, &ValueLabel::MouseDown, this, [this, l] { Pressed(l, true, true); });
    connect(l, &ValueLabel::MouseUp, this, [this, l] { Pressed(l, false, true); });
    // The button number is the value sent: 0 for SINGLE, 1 for DOUBLE, 2 for DRUM. The captions
    // are not recoloured here; that happens through SetTextColour.
    connect(l, &ValueLabel::Clicked, this, [this, i] {
      if (Applying()) return;
      app_.Midi().SendProgramParameter(app_.Profile().Modes.ProgramEdit, 0, 1, i, true);
    });
  }
  lMode_ = Label(this, "OSC 1", QRect(224, 56, 44, 15), "color: rgb(120, 240, 255); font-weight: bold;");
  drumName_ = Label(this, "-", QRect(3, 166, 200, 16), kValueStyle);
  drumName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  connect(drumName_, &ValueLabel::Clicked, this, [this] { ShowDrumList(); });
  ssEdit_ = Label(this, "EDIT KIT", QRect(206, 166, 62, 16), "color: black; background: rgb(200, 200, 205);");
  ssEdit_->setAlignment(Qt::AlignCenter);
  ssEdit_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  connect(ssEdit_, &ValueLabel::MouseDown, this, [this] { ssEdit_->setFrameStyle(QFrame::Panel | QFrame::Sunken); });
  connect(ssEdit_, &ValueLabel::MouseUp, this, [this] { ssEdit_->setFrameStyle(QFrame::Panel | QFrame::Raised); });
  connect(ssEdit_, &ValueLabel::Clicked, this, [this] { EditDrumKit(); });
  // Kit name and edit button start hidden. SetVisible can show them, and ChangeBank hides them
  // when a MOSS bank is chosen.
  drumName_->hide();
  ssEdit_->hide();
  bnList_ = new QListWidget(this);
  bnList_->hide();
  CloseOnEsc(bnList_);
  // A single click sends the kit and leaves the list open, so kits can be tried one after another;
  // a double click closes it.
  connect(bnList_, &QListWidget::itemClicked, this, [this] { DrumListClicked(); });
  connect(bnList_, &QListWidget::itemDoubleClicked, bnList_, &QWidget::hide);

  // Effects: IFX1-IFX5 (only IFX1 on the Triton LE) and MFX1, MFX2.
  const int ifxCount = profile.IsLE() ? 1 : 5;
  for (int n = 0; n < ifxCount; ++n) {
    auto* panel = PictureLabel(this, 313, QRect(276, 2 + 50 * n, 300, 46));
    // On the LE panels 1 to 4 are not made, so GrpPn, ParV and ParS give null for them.
    grpPn_[n] = panel;
    PictureLabel(panel, 314 + n, QRect(6, 4, 40, 12));
    auto* type = Label(panel, "", QRect(50, 3, 210, 14), kValueStyle);
    parV_[32 + n] = type;
    auto* sw = new SwitchImage(SwitchKind::Lamp, panel);
    sw->SetPictures({pictures_.MagentaLed[0], pictures_.MagentaLed[1]});
    sw->move(272, 2);
    // The two number runs overlap: 33 is the lamp of the first effect in parS_ and the type name
    // of the second in parV_. Only the separate maps keep them apart.
    parS_[33 + n] = sw;
    connect(sw, &SwitchImage::Clicked, this, [this, n] { EffectSwitchClicked(n); });
    for (int k = 0; k < 2; ++k) {
      // A flat index over all sends, taken apart again in InsertChanged with i / 2 and i % 2.
      const int i = 2 * n + k;
      PictureLabel(panel, 319 + k, QRect(6 + 148 * k, 26, 20, 12));
      auto* s = new ValueSlider(Qt::Horizontal, panel);
      s->SetRange(0, 127);
      s->setGeometry(26 + 148 * k, 24, 90, 18);
      s->SetIndex(i);
      s->SetToolTipText(k == 0 ? "Send 1" : "Send 2");
      insertS_[static_cast<std::size_t>(i)] = s;
      connect(s, &ValueSlider::Changed, this, [this, i](int) { InsertChanged(i); });
      auto* v = Label(panel, "", QRect(118 + 148 * k, 25, 28, 15), kValueStyle);
      insertV_[static_cast<std::size_t>(i)] = v;
      connect(v, &ValueLabel::Clicked, this, [s] { CycleSliderValue(*s); });
    }
    // The type name covers part of the panel, so it repeats the panel's handlers. Pressed gets the
    // panel in both cases, and the frame surrounds the whole effect.
    for (ValueLabel* c : {panel, type}) {
      connect(c, &ValueLabel::MouseDown, this, [this, panel] { Pressed(panel, true, true); });
      connect(c, &ValueLabel::MouseUp, this, [this, panel] { Pressed(panel, false, true); });
      connect(c, &ValueLabel::Clicked, this, [this, n] { OpenEffectWindow(n); });
    }
  }
  for (int k = 0; k < 2; ++k) {
    // The master effects are slots 5 and 6 on every model, also on the LE, where slots 1 to 4 have
    // no panel.
    const int slot = 5 + k;
    auto* panel = PictureLabel(this, 321, QRect(582, 2 + 50 * k, 300, 46));
    grpPn_[slot] = panel;
    PictureLabel(panel, 322 + k, QRect(6, 4, 40, 12));
    auto* type = Label(panel, "", QRect(50, 3, 210, 14), kValueStyle);
    parV_[k == 0 ? 56 : 76] = type;
    auto* sw = new SwitchImage(SwitchKind::Lamp, panel);
    sw->SetPictures({pictures_.GreenLed[0], pictures_.GreenLed[1]});
    sw->move(272, 2);
    parS_[k == 0 ? 57 : 77] = sw;
    connect(sw, &SwitchImage::Clicked, this, [this, slot] { EffectSwitchClicked(slot); });
    PictureLabel(panel, 324, QRect(6, 26, 30, 12));
    // 80 and 81 are the keys of the return slider in tps_ and of its number in parV_.
    // ReturnChanged tells the two effects apart by the 80.
    const int i = 80 + k;
    auto* s = new ValueSlider(Qt::Horizontal, panel);
    s->SetRange(0, 127);
    s->setGeometry(40, 24, 200, 18);
    s->SetIndex(i);
    s->SetToolTipText(k == 0 ? "MFX1 return" : "MFX2 return");
    tps_[i] = s;
    connect(s, &ValueSlider::Changed, this, [this, i](int) { ReturnChanged(i); });
    auto* v = Label(panel, "", QRect(244, 25, 30, 15), kValueStyle);
    parV_[i] = v;
    connect(v, &ValueLabel::Clicked, this, [s] { CycleSliderValue(*s); });
    for (ValueLabel* c : {panel, type}) {
      connect(c, &ValueLabel::MouseDown, this, [this, panel] { Pressed(panel, true, true); });
      connect(c, &ValueLabel::MouseUp, this, [this, panel] { Pressed(panel, false, true); });
      connect(c, &ValueLabel::Clicked, this, [this, slot] { OpenEffectWindow(slot); });
    }
  }
  // Qt stacks later children above earlier ones. The frames and the drum list were made before the
  // panels, so they are raised now or they would lie beneath them.
  framX_->raise();
  framY_->raise();
  bnList_->raise();
  // 3780 twips are 252 pixels at 15 to the pixel, exactly the height FullLayout tests for, so the
  // page starts in the full layout.
  resize(kPageWidth, kFullHeightTwips / kTwipsPerPixel);
  setMinimumWidth(kPageWidth);
}

void TritonLE_Prg::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.drawPixmap(rect(), background_);  // stretched to the page
}

// The value of big picks the frame, so press and release must pass the same one, or the frame
// shown on the press would stay up.
void TritonLE_Prg::Pressed(QWidget* control, bool down, bool big) {
  QLabel* frame = big ? framX_ : framY_;
  if (!down) {
    frame->hide();
    return;
  }
  // The frame lies over the control in page coordinates.
  frame->setGeometry(QRect(control->mapTo(this, QPoint(0, 0)), control->size()));
  frame->show();
  frame->raise();
}

// ---------------------------------------------------------------- engine side

QWidget* TritonLE_Prg::Widget(Ctl c, int index) const {
  // Serves arrays of different lengths and turns an index outside them, negative ones included,
  // into null.
  auto at = [index](const auto& arr) -> QWidget* {
    return index >= 0 && index < static_cast<int>(arr.size()) ? arr[static_cast<std::size_t>(index)] : nullptr;
  };
  switch (c) {
    case Ctl::ParV: return ParV(index);
    case Ctl::ParS: return ParS(index);
    case Ctl::InsertV: return InsertV(index);
    case Ctl::InsertS: return InsertS(index);
    case Ctl::TPs: return TPs(index);
    // Controls that exist once ignore the index.
    case Ctl::ArpS: return arpS_;
    case Ctl::VoiceH: return at(voiceH_);
    case Ctl::VoiceL: return at(voiceL_);
    case Ctl::LevHV: return at(levHV_);
    case Ctl::LevLV: return at(levLV_);
    case Ctl::VolV: return at(volV_);
    case Ctl::PanV: return at(panV_);
    case Ctl::DrumName: return drumName_;
    case Ctl::GrpBMd: return at(grpBMd_);
    case Ctl::OSCIL: return at(oscil_);
    case Ctl::LMode: return lMode_;
    case Ctl::SSEdit: return ssEdit_;
    case Ctl::BNList: return bnList_;
    default: return nullptr;
  }
}

// The category is not shown on this page, so Cat is passed to the host before any lookup. For the
// rest, the cast to QLabel drops a text aimed at a slider or a lamp.
void TritonLE_Prg::SetText(Ctl c, int index, const std::string& text) {
  if (c == Ctl::Cat) {
    if (ShowCategory) ShowCategory(text);
    return;
  }
  if (auto* l = qobject_cast<QLabel*>(Widget(c, index))) l->setText(ui::TextFromBytes(text));
}

void TritonLE_Prg::SetValue(Ctl c, int index, int value) {
  // If the slider reports this as a change, the Applying test in InsertChanged and ReturnChanged
  // keeps it from being sent.
  if (auto* s = qobject_cast<ValueSlider*>(Widget(c, index))) s->SetValue(value);
}

void TritonLE_Prg::SetPicture(Ctl c, int index, Pictures set, int state) {
  auto* s = qobject_cast<SwitchImage*>(Widget(c, index));
  if (!s) return;
  switch (set) {
    case Pictures::RedLed: s->SetPictures({pictures_.RedLed[0], pictures_.RedLed[1]}); break;
    case Pictures::GreenLed: s->SetPictures({pictures_.GreenLed[0], pictures_.GreenLed[1]}); break;
    case Pictures::MagentaLed: s->SetPictures({pictures_.MagentaLed[0], pictures_.MagentaLed[1]}); break;
    case Pictures::OnOff: s->SetPictures({pictures_.OnOff[0], pictures_.OnOff[1]}); break;
    case Pictures::TriState:
      s->SetPictures({pictures_.TriState[0], pictures_.TriState[1], pictures_.TriState[2]});
      break;
  }
  // Set after the pictures, so the state is shown with the new set. TriState has images for states
  // 0 to 2, the other sets for 0 and 1.
  s->SetState(state);
}

void TritonLE_Prg::SetEnabled(Ctl c, int index, bool on) {
  if (QWidget* w = Widget(c, index)) w->setEnabled(on);
}

void TritonLE_Prg::SetVisible(Ctl c, int index, bool on) {
  if (QWidget* w = Widget(c, index)) w->setVisible(on);
}

void TritonLE_Prg::SetTextColour(Ctl c, int index, int bbggrr) {
  QWidget* w = Widget(c, index);
  if (!w) return;
  // The colour asked for is stored before grey takes the place of black, so GrpBMdColour returns 0
  // for a caption that is drawn grey.
  if (c == Ctl::GrpBMd && index >= 0 && index < 3) grpBMdColour_[static_cast<std::size_t>(index)] = bbggrr;
  // Black mode captions sit on a dark plate: drawn grey there.
  const QColor colour = bbggrr == 0 && c == Ctl::GrpBMd ? QColor(120, 120, 128) : ColourFromBbggrr(bbggrr);
  w->setStyleSheet(QString("color: %1; font-weight: bold;").arg(colour.name()));
}

void TritonLE_Prg::Act(ViewAction a) {
  // The only action this page handles; others are ignored. A null from Loaded means there is no
  // chooser to hide.
  if (a == ViewAction::HideMultisampleChooser) {
    if (ManagedWindow* w = app_.Windows().Loaded(WindowId::A_Snd_Voice)) w->HideWindow();
  }
}

// ---------------------------------------------------------------- user side

void TritonLE_Prg::OpenEffectWindow(int slot) { pel::OpenEffectWindow(app_, slot); }

// The new state is stored first and then sent, by one call for insert slots 0 to 4 and another for
// master slots 5 and 6. slot indexes the state array unchecked, so it must be one of the numbers
// Build uses.
void TritonLE_Prg::EffectSwitchClicked(int slot) {
  if (Applying()) return;
  int& on = app_.State().Program.ProgramEffectOn[static_cast<std::size_t>(slot)];
  on = on == 0 ? 1 : 0;
  if (slot < 5)
    app_.Midi().SendEffectSettingParameter(slot, 1, on);
  else
    app_.Midi().SendMfxSwitch(slot, 1, on);
}

void TritonLE_Prg::InsertChanged(int i) {
  if (Applying()) return;
  ValueSlider* s = InsertS(i);
  // The quotient is the effect slot and the remainder the send: i = 5 gives slot 2 and parameter
  // 8.
  app_.Midi().SendEffectSettingParameter(i / 2, i % 2 == 0 ? 7 : 8, s->Value());
  s->SetTag(std::to_string(s->Value()));
}

// Wired only to sliders 80 and 81, which Build has put into tps_, so the lookup cannot give null.
// They send parameters 4 and 5.
void TritonLE_Prg::ReturnChanged(int i) {
  if (Applying()) return;
  ValueSlider* s = TPs(i);
  app_.Midi().SendMfxGroupParameter(i == 80 ? 4 : 5, s->Value());
  s->SetTag(std::to_string(s->Value()));
}

void TritonLE_Prg::ShowDrumList() {
  if (app_.State().Program.ProgramOscMode != 2) return;
  const ModelProfile& p = app_.Profile();
  // Filled again at each opening, so a kit renamed meanwhile appears under its current name.
  bnList_->clear();
  // The bound is inclusive, with the user kits first and the GM kits after them. A last user kit
  // of 15 and 9 GM kits would give rows 0 to 24.
  for (int k = 0; k <= p.LastUserDrumKit + p.GmDrumKitCount; ++k)
    bnList_->addItem(ui::TextFromBytes(app_.Program().Texts().Text(TextKind::DrumKitName, k)));
  bnList_->setGeometry(drumName_->x(), drumName_->y() + drumName_->height(), drumName_->width(), 150);
  bnList_->show();
  bnList_->raise();
  // The list needs the keyboard focus for the Esc key to reach it.
  bnList_->setFocus();
}

void TritonLE_Prg::DrumListClicked() {
  const int i = bnList_->currentRow();
  // currentRow gives -1 when no row is current.
  if (i < 0 || Applying()) return;
  // Held in a local so that it lives until after the send; an unnamed temporary would be destroyed
  // before it.
  const auto named = app_.Midi().From("the program's drum kit", "program page");
  // A row number is not always a kit number, so the row goes through DrumKitForListEntry, which
  // also gets the model.
  app_.Midi().SendProgramParameter(app_.Profile().Modes.ProgramEdit, 2, 1, DrumKitForListEntry(app_.Profile().ModelCode, i),
                                   true);
}

void TritonLE_Prg::ShowMultisampleChooser(int o, int parameter) {
  // The target must be stored before the window is shown, since the chooser is not told in any
  // other way here. Groups 2 and 15 belong to oscillators 1 and 2.
  ProgramEditing& e = app_.State().Program;
  e.MultisampleTargetGroup = o == 0 ? 2 : 15;
  e.MultisampleTargetParam = parameter;
  app_.Windows().Show(WindowId::A_Snd_Voice);
}

void TritonLE_Prg::EditDrumKit() {
  if (ShowDrumKitEditor) ShowDrumKitEditor();  // the drum kit window in place of the program window
  // The program's kit on show; a user kit is asked for and can be edited.
  app_.Drums().OpenFromProgramEditor();
}

void TritonLE_Prg::OscillatorClicked(int o) {
  bnList_->hide();
  ProgramViews& v = app_.Program().Views();
  if (app_.State().Edit.CurrentProgramIsMoss) {
    ProgramServices& m = app_.Program().Services();
    m.SetMossSelectedOsc(o);
    // The MOSS page depends on the oscillator's type: a type value of 3 opens page 103.
    m.ShowMossPage(100 + m.GetMossPar(o == 0 ? 188 : 204));
    return;
  }
  // The oscillator is changed before the refresh, so that the oscillator page is filled for the
  // new one.
  app_.Program().ChangeOSC(o);
  if (v.OscPage) v.OscPage->Act(ViewAction::RefreshOscillatorPage);
}

void TritonLE_Prg::SectionButton(int i) {
  if (app_.State().Edit.CurrentProgramIsMoss) {
    if (SetScroll) SetScroll(0);
    ProgramServices& m = app_.Program().Services();
    // Button 0 opens page 7 and button 5 page 3. Pages 0 and 4 are absent because the bar buttons
    // 2 and 3 above open them.
    static constexpr int kPages[6] = {7, 1, 6, 5, 2, 3};
    m.ShowMossPage(kPages[i]);
    if (i == 0) m.MossAmpEnvelope();
    if (i == 1) m.MossEgEnvelopes();
    return;
  }
  if (!SetScroll) return;
  // Button 0 goes to the top and button i to frame i - 1. The division turns a frame top into
  // scroll units, so 6000 becomes 200. Without FrameTop each button goes to the top.
  SetScroll(i == 0 || !FrameTop ? 0 : FrameTop(i - 1) / 30);
}

// Full layout stacks the boxes under the bar; compact puts them side by side to its right, at x
// 273 and 427 with 15 twips to the pixel. The page must already have its new height: at 108 pixels
// IFX2, whose bottom is 97, stays visible, and IFX3 with 147 does not.
void TritonLE_Prg::PlaceOscillators() {
  const bool full = FullLayout();
  for (int o = 0; o < 2; ++o) {
    ValueLabel* box = oscil_[static_cast<std::size_t>(o)];
    if (full)
      box->move(3, 54 + 56 * o);
    else
      box->move(o == 0 ? 4100 / kTwipsPerPixel : 4100 / kTwipsPerPixel + kOscWidth + 4, 2);
  }
  // In the compact layout the oscillator boxes take the place of this panel.
  if (ValueLabel* ifx1 = GrpPn(0)) ifx1->setVisible(full);
  // The compact page shows only the insert effects it holds whole: no panel
  // cut off at its bottom edge.
  for (int n = 1; n < 5; ++n)
    if (ValueLabel* ifx = GrpPn(n)) ifx->setVisible(full || ifx->geometry().bottom() < height());
}

// Any height other than the full one counts as compact. The compact height is 2 + 52 + 52 + 2 =
// 108 pixels. The resize has to come first because PlaceOscillators asks FullLayout again.
void TritonLE_Prg::ToggleLayout() {
  if (!FullLayout()) {
    resize(width(), kFullHeightTwips / kTwipsPerPixel);
  } else {
    resize(width(), 2 + kOscHeight + kBarHeight + 2);
  }
  PlaceOscillators();
  if (HeightChanged) HeightChanged();
}

void TritonLE_Prg::ChangeBank(int bank) {
  AppState& s = app_.State();
  s.Edit.CurrentProgramBank = bank;
  // On the LE the program is not treated as MOSS, even if the bank number matches.
  const bool moss = bank == kMossBank && !app_.Profile().IsLE();
  s.Edit.CurrentProgramIsMoss = moss;
  // A full page keeps its height for both kinds of program; only a compact one is resized below.
  const bool full = FullLayout();
  if (moss) {
    drumName_->hide();
    ssEdit_->hide();
    // A MOSS program keeps no oscillator mode of its own: both type labels
    // open their MOSS menus, whatever mode the program before it left.
    for (QWidget* w : {static_cast<QWidget*>(oscil_[1]), static_cast<QWidget*>(voiceH_[0]),
                       static_cast<QWidget*>(voiceH_[1]), static_cast<QWidget*>(volV_[1]),
                       static_cast<QWidget*>(panV_[1])})
      w->setEnabled(true);
    // These three buttons lead elsewhere for a MOSS program and get other pictures. The other
    // branch restores the numbers Build used.
    grpBM_[3]->setPixmap(PictureById(328));
    grpBp_[1]->setPixmap(PictureById(329));
    grpBp_[3]->setPixmap(PictureById(330));
    for (int o = 0; o < 2; ++o)
      voiceH_[static_cast<std::size_t>(o)]->setText(
          ui::TextFromBytes(app_.Program().Services().MossOscTypeText(s.Program.CurrentMossProgram, o)));
    // The first mode button ends at 56 + 15 = 71, and 465 twips add 31 pixels, which makes 102.
    if (!full) resize(width(), grpBMd_[0]->y() + grpBMd_[0]->height() + 465 / kTwipsPerPixel);
  } else {
    grpBM_[3]->setPixmap(PictureById(304));
    grpBp_[1]->setPixmap(PictureById(306));
    grpBp_[3]->setPixmap(PictureById(308));
    if (!full) resize(width(), 2 + kOscHeight + kBarHeight + 2);
  }
  if (isVisible()) {
    // These fields serve ordinary programs only. Title, upper name, volume and pan stay for both
    // kinds.
    for (QWidget* w : {static_cast<QWidget*>(grpBMd_[0]), static_cast<QWidget*>(grpBMd_[1]),
                       static_cast<QWidget*>(grpBMd_[2]), static_cast<QWidget*>(paL_[0]), static_cast<QWidget*>(paL_[1]),
                       static_cast<QWidget*>(prL_[0]), static_cast<QWidget*>(prL_[1]), static_cast<QWidget*>(voiceL_[0]),
                       static_cast<QWidget*>(voiceL_[1]), static_cast<QWidget*>(levLV_[0]),
                       static_cast<QWidget*>(levLV_[1]), static_cast<QWidget*>(levHV_[0]),
                       static_cast<QWidget*>(levHV_[1])})
      w->setVisible(!moss);
  }
  PlaceOscillators();
  if (HeightChanged) HeightChanged();
  // Called with the oscillator already current, so that whatever depends on it is set up again for
  // the new kind of program.
  app_.Program().ChangeOSC(s.Program.CurrentOscillator);
}

}  // namespace pel
