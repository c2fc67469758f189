/*
 * Implements the Common, Output Mix and Pitch EG windows of the program editor, and the
 * multisample chooser with the section edit menu they share. The three section windows derive from
 * one base, which enters the visible window in its slot of the program views so that updates from
 * the editor can reach it. Data flows in through UpDateMe, which reads the edit buffer into
 * labels, sliders and lamps, and flows out through SendParam or a direct send when the user
 * changes a control. The flag for received data separates the two: while it is set, slider changes
 * are not sent back. UpDateMe also stores the section it read as the state Compare works with, and
 * the chosen section start tells the edit menu what to act on.
 */
#include "program/ui/section_windows.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <tuple>

#include "app/application.h"
#include "app/bytes.h"
#include "app/file_dialog.h"
#include "app/ui/library_frame.h"
#include "app/ui/menus_window.h"
#include "app/ui/text.h"
#include "app/virtual_keyboard.h"
#include "banks/working_store.h"
#include "files/exb_pcm_names.h"
#include "midi/midi_sender.h"
#include "program/name_tables.h"
#include "program/program_editor.h"

namespace pel {

namespace {

constexpr const char* kValueStyle = "color: rgb(255, 230, 120); background: rgb(20, 24, 36); padding-left: 2px;";
constexpr const char* kCaptionStyle = "color: rgb(220, 220, 230);";
constexpr const char* kGroupStyle = "color: rgb(120, 200, 255); font-weight: bold;";
constexpr int kTextFileKind = 33;

ValueLabel* MakeLabel(QWidget* parent, const QString& text, QRect r, const char* style) {
  auto* l = new ValueLabel(parent);
  l->setText(text);
  l->setGeometry(r);
  l->setStyleSheet(style);
  return l;
}

// The index is read back through Index(), which the Pitch EG window sends as the parameter number.
// The range is set before callers connect Changed, so building a window sends nothing.
ValueSlider* MakeSlider(QWidget* parent, bool vertical, int index, int min, int max, QRect r) {
  auto* s = new ValueSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
  s->SetIndex(index);
  s->SetRange(min, max);
  s->setGeometry(r);
  return s;
}

// The highest value of a text kind that still has a text (from `min` up).
int LastWithText(const ProgramTexts& t, TextKind k, int min, int limit) {
  // Gaps are allowed because the scan runs to the limit: texts at 0 to 3 and at 5 give 5. With no
  // text at all the result is `min`, which makes a slider with a single position.
  int last = min;
  for (int v = min; v <= limit; ++v)
    if (!t.Text(k, v).empty()) last = v;
  return last;
}

// Reads a byte as two's complement: 157 becomes -99, 127 stays 127.
int Signed8(int b) { return b > 127 ? b - 256 : b; }
// EG values reach no higher than 99, so anything above is taken as negative: 206 becomes -50.
int SignedEg(int b) { return b > 99 ? b - 256 : b; }
// A two-bit sign field in two's complement: 0 and 1 stand as they are, 3 is -1.
int SignField(int bits) { return bits == 3 ? -1 : bits; }

}  // namespace

// ================================================================ shared

ProgramSectionWindow::ProgramSectionWindow(Application& app, WindowId id, ProgramView* ProgramViews::*slot,
                                           QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = id, .Close = ClosePolicy::DeleteOnClose, .Open = OpenFlag::Visible, .ShortcutNumber = 0}),
      app_(app),
      id_(id),
      slot_(slot) {
  // Clears the slot only while it still points here, since another window may have entered itself
  // in the meantime.
  Unloading = [this] {
    if (app_.Program().Views().*slot_ == this) app_.Program().Views().*slot_ = nullptr;
  };
  pictures_ = LoadInterfacePictures();
  background_ = PictureById(300);
  setFocusPolicy(Qt::StrongFocus);
}

// Repeats the test from Unloading, so that no path to destruction leaves the program views with a
// dangling pointer.
ProgramSectionWindow::~ProgramSectionWindow() {
  if (app_.Program().Views().*slot_ == this) app_.Program().Views().*slot_ = nullptr;
}

// Answers only the request for a full refresh. Prg_Out and Prg_PitchEG handle their own action
// first and then pass the call on to this one.
void ProgramSectionWindow::Act(ViewAction a) {
  if (a == ViewAction::UpDateMe) UpDateMe();
}

bool ProgramSectionWindow::Applying() const { return app_.State().Run.ApplyingReceivedData; }

void ProgramSectionWindow::SendParam(int group, int parameter, int value, std::string_view control,
                                     std::string_view page) {
  // Sliders also report changes while UpDateMe is setting them. Sending those would return the
  // instrument's own data to it.
  if (Applying()) return;
  // The result is kept in a named local so that it lives until the send below is done; as a
  // temporary it would be gone before.
  const auto named = app_.Midi().From(control, page.empty() ? std::string_view(page_) : page);
  app_.Midi().SendProgramParameter(app_.Profile().Modes.ProgramEdit, group, parameter, value, true);
}

// Makes this window the one the editor updates and reloads it from the edit buffer. The flag is
// raised around UpDateMe so that the sliders it moves don't send. An UpDateMe that arrives through
// Act gets no such cover here and depends on the caller's flag.
void ProgramSectionWindow::Activate() {
  app_.Program().Views().*slot_ = this;
  bool& applying = app_.State().Run.ApplyingReceivedData;
  applying = true;
  UpDateMe();
  applying = false;
}

void ProgramSectionWindow::PopEditMenu(int start, QPoint globalPos) { PopSectionEditMenu(app_, start, globalPos); }

void ProgramSectionWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Activate();
}

// A hidden window gives up its slot and gets no further updates; showEvent enters it again and
// reloads what it missed.
void ProgramSectionWindow::hideEvent(QHideEvent* e) {
  if (app_.Program().Views().*slot_ == this) app_.Program().Views().*slot_ = nullptr;
  QWidget::hideEvent(e);
}

// Coming to the front reloads the window as well, because the edit buffer may have changed while
// another window was active.
void ProgramSectionWindow::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) Activate();
  QWidget::changeEvent(e);
}

// A left or right press on the bare background opens the edit menu for the section that
// BackgroundSection names, which each window defines for itself.
void ProgramSectionWindow::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
    PopEditMenu(BackgroundSection(), e->globalPosition().toPoint());
  QWidget::mousePressEvent(e);
}

void ProgramSectionWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(34, 38, 52));
  if (!background_.isNull()) p.drawTiledPixmap(rect(), background_);
}

// ================================================================ Common

namespace {

// One line of the Common window. The index is both the key of the row's widgets and the parameter
// number sent in group 0, so changing it changes what the instrument receives.
struct CommonRow {
  int index;
  const char* caption;
  const char* group;  // a group caption above the row, or null
  // LabelSlider makes a value label with a slider beneath it, Switch a lamp, and LabelOnly a label
  // whose value is picked from a popup menu.
  enum Kind { LabelSlider, Switch, LabelOnly } kind;
  // Read for Switch rows only; the other rows carry a filler value.
  Pictures pictures;
};

// The order here is the order on screen, not that of the indices: 16 and 14 follow 12 because they
// belong to the same switch. A row without a group stays in the group above it, so moving a row
// can change its group.
const CommonRow kCommonRows[] = {
    {2, "Assign", "Oscillator", CommonRow::LabelSlider, Pictures::OnOff},
    {3, "Legato", nullptr, CommonRow::Switch, Pictures::OnOff},
    {4, "Priority", nullptr, CommonRow::LabelSlider, Pictures::OnOff},
    {5, "Single Trigger", nullptr, CommonRow::Switch, Pictures::RedLed},
    {6, "Hold", nullptr, CommonRow::Switch, Pictures::RedLed},
    {7, "Bus Select", "Routing", CommonRow::LabelSlider, Pictures::OnOff},
    {8, "Use DrumKit Setting", nullptr, CommonRow::Switch, Pictures::MagentaLed},
    {9, "Type", " Scale", CommonRow::LabelOnly, Pictures::OnOff},
    {10, "Key", nullptr, CommonRow::LabelSlider, Pictures::OnOff},
    {11, "Random Intensity", nullptr, CommonRow::LabelSlider, Pictures::OnOff},
    {12, "Assign", " Switch 1", CommonRow::LabelOnly, Pictures::OnOff},
    {16, "Mode", nullptr, CommonRow::LabelSlider, Pictures::OnOff},
    {14, "On", nullptr, CommonRow::Switch, Pictures::GreenLed},
    {13, "Assign", " Switch 2", CommonRow::LabelOnly, Pictures::OnOff},
    {17, "Mode", nullptr, CommonRow::LabelSlider, Pictures::OnOff},
    {15, "On", nullptr, CommonRow::Switch, Pictures::GreenLed},
    {18, "Assign", " Knob 1", CommonRow::LabelOnly, Pictures::OnOff},
    {19, "Assign", " Knob 2", CommonRow::LabelOnly, Pictures::OnOff},
    {20, "Assign", " Knob 3", CommonRow::LabelOnly, Pictures::OnOff},
    {21, "Assign", " Knob 4", CommonRow::LabelOnly, Pictures::OnOff},
    {25, "Realtime Controls", nullptr, CommonRow::LabelSlider, Pictures::OnOff},
};

const std::array<QPixmap, 2>& TwoState(const InterfacePictures& p, Pictures set) {
  switch (set) {
    case Pictures::RedLed: return p.RedLed;
    case Pictures::GreenLed: return p.GreenLed;
    case Pictures::MagentaLed: return p.MagentaLed;
    default: return p.OnOff;
  }
}

}  // namespace

// Lays the table out from top to bottom, keeping y and the column as it goes, and connects each
// control to group 0 under the row's index.
Prg_Common::Prg_Common(Application& app, QWidget* parent)
    : ProgramSectionWindow(app, WindowId::Prg_Common, &ProgramViews::Common, parent) {
  setObjectName("Prg_Common");
  setWindowTitle("Common");
  page_ = "Common window";
  const ProgramTexts& t = app_.Program().Texts();
  int y = 6;
  int column = 0;
  std::string group;
  for (const CommonRow& r : kCommonRows) {
    // The group name carries over to the rows that follow. The leading space is for display only
    // and is dropped from the name given with a send.
    if (r.group) group = r.group[0] == ' ' ? r.group + 1 : r.group;
    // A refusal names a caption the groups share with its group ("Switch 1
    // Mode").
    const std::string caption = r.caption;
    const bool shared = caption == "Assign" || caption == "Mode" || caption == "On" || caption == "Type";
    // The Assign row under Knob 2 is named "Knob 2 Assign", while Key, a caption that occurs once,
    // stays "Key".
    const std::string control = shared ? group + " " + caption : caption;
    if (r.group) {
      // Tested only where a group starts, so that a group isn't split. With the present rows y is
      // 382 after Random Intensity, which puts Switch 1 at the top of the second column.
      if (y > 380) {  // second column
        column = 1;
        y = 6;
      }
      y += 4;
      auto* g = MakeLabel(this, r.group, QRect(8 + column * 300, y, 280, 16), kGroupStyle);
      connect(g, &ValueLabel::Clicked, this, [this, g] { PopEditMenu(BackgroundSection(), g->mapToGlobal(QPoint(0, g->height()))); });
      grpL_.push_back(g);
      y += 18;
    }
    const int x = 8 + column * 300;
    MakeLabel(this, r.caption, QRect(x + 6, y, 120, 18), kCaptionStyle);
    const int i = r.index;
    if (r.kind == CommonRow::Switch) {
      auto* s = new SwitchImage(SwitchKind::Lamp, this);
      const auto& pics = TwoState(pictures_, r.pictures);
      s->SetPictures({pics[0], pics[1]});
      s->move(x + 130, y);
      comS_[i] = s;
      // Flips the stored state and sends the result. The lamp's picture is not touched here; it
      // follows through SetPicture or UpDateMe.
      connect(s, &SwitchImage::Clicked, this, [this, i, control] {
        int& st = app_.State().Program.CommonSwitchStates[static_cast<std::size_t>(i)];
        st = st == 0 ? 1 : 0;
        const auto named = app_.Midi().From(control, page_);
        app_.Midi().SendProgramParameter(app_.Profile().Modes.ProgramEdit, 0, i, st, true);
      });
    } else {
      auto* l = MakeLabel(this, "", QRect(x + 130, y, 140, 18), kValueStyle);
      comP_[i] = l;
      connect(l, &ValueLabel::Clicked, this, [this, i] { LabelClicked(i); });
      if (r.kind == CommonRow::LabelSlider) {
        // A maximum of 1 suits the two-way rows 2, 16 and 17. The rows with more values are listed
        // below, some with as many steps as there are texts.
        int max = 1;
        switch (i) {
          case 4: max = LastWithText(t, TextKind::Priority, 0, 7); break;
          case 7: max = LastWithText(t, TextKind::OutputBus, 0, 15); break;
          case 10: max = 11; break;
          case 11: max = 7; break;
          case 25: max = 3; break;
          default: break;
        }
        // The slider goes under its label, which is why y moves on by an extra 18 afterwards.
        auto* s = MakeSlider(this, false, i, 0, max, QRect(x + 130, y + 19, 140, 16));
        comV_[i] = s;
        connect(s, &ValueSlider::Changed, this, [this, s, i, control](int v) {
          if (Applying()) return;
          SendParam(0, i, v, control);
          s->SetTag(std::to_string(v));
        });
        y += 18;
      }
    }
    y += 22;
  }
  resize(600, 450);
}

// Gives null for an index without such a control. Callers rely on this, since a row has either a
// label or a lamp and only some labels have a slider.
ValueLabel* Prg_Common::ComP(int i) const {
  auto it = comP_.find(i);
  return it == comP_.end() ? nullptr : it->second;
}
ValueSlider* Prg_Common::ComV(int i) const {
  auto it = comV_.find(i);
  return it == comV_.end() ? nullptr : it->second;
}
SwitchImage* Prg_Common::ComS(int i) const {
  auto it = comS_.find(i);
  return it == comS_.end() ? nullptr : it->second;
}
// Groups are numbered by their order on screen, from 0, not by row index.
ValueLabel* Prg_Common::GrpL(int i) const {
  return i >= 0 && i < static_cast<int>(grpL_.size()) ? grpL_[static_cast<std::size_t>(i)] : nullptr;
}

int Prg_Common::BackgroundSection() const { return app_.Profile().Program.Common.start; }

void Prg_Common::SetText(Ctl c, int index, const std::string& text) {
  if (c != Ctl::ComP) return;
  if (ValueLabel* l = ComP(index)) l->SetText(text);
}

// The tag takes the value read back from the slider, so it agrees with the slider even if the
// range limited what was asked for.
void Prg_Common::SetValue(Ctl c, int index, int value) {
  if (c != Ctl::ComV) return;
  if (ValueSlider* s = ComV(index)) {
    s->SetValue(value);
    s->SetTag(std::to_string(s->Value()));
  }
}

// The picture set passed in is ignored, because each lamp got its own set in the constructor; only
// the state matters.
void Prg_Common::SetPicture(Ctl c, int index, Pictures, int state) {
  if (c != Ctl::ComS) return;
  if (SwitchImage* s = ComS(index)) s->SetState(state);
}

// Unpacks the section's twelve bytes, whose positions count from 1, into the controls. A shorter
// section is left alone, so the window keeps what it showed before.
void Prg_Common::UpDateMe() {
  const Bytes& c = app_.State().Program.ProgramEditBuffer->Common;
  if (c.size() < 12) return;
  // Stores the section as just read under its start, the key by which the edit menu's commands
  // also name a section.
  app_.State().Program.CompareStore[app_.Profile().Program.Common.start].Stored = c;
  const ProgramTexts& t = app_.Program().Texts();
  // Serves rows with and without a slider: where there is no slider, SetValue finds nothing and
  // does nothing.
  auto put = [&](int i, int v, const std::string& text) {
    if (ValueLabel* l = ComP(i)) l->SetText(text);
    SetValue(Ctl::ComV, i, v);
  };
  // The state is stored as well as shown, since the click handler works out its next value from
  // the stored one.
  auto sw = [&](int i, int v) {
    app_.State().Program.CommonSwitchStates[static_cast<std::size_t>(i)] = v;
    if (SwitchImage* s = ComS(i)) s->SetState(v);
  };
  auto bits = [&](int byte, int low, int width) { return rec::GetBits(c, byte, low, width); };
  put(2, bits(1, 2, 1), t.Text(TextKind::PolyMono, bits(1, 2, 1)));
  sw(3, bits(1, 3, 1));
  put(4, bits(1, 4, 2), t.Text(TextKind::Priority, bits(1, 4, 2)));
  sw(5, bits(1, 6, 1));
  sw(6, bits(1, 7, 1));
  put(7, bits(2, 0, 4), t.Text(TextKind::OutputBus, bits(2, 0, 4)));
  sw(8, bits(2, 7, 1));
  put(9, rec::Get(c, 4), t.Text(TextKind::ScaleTypeName, rec::Get(c, 4)));
  put(10, rec::Get(c, 5), t.Text(TextKind::KeyName, rec::Get(c, 5)));
  const int random = rec::Get(c, 6);
  put(11, random, random == 0 ? "NORM" : std::to_string(random));
  // One byte carries three controls. A value of 197, binary 11000101, gives assignment 5 in bits 0
  // to 5, mode 1 in bit 6 and switch on in bit 7.
  put(12, bits(7, 0, 6), t.Text(TextKind::SwAssignName, bits(7, 0, 6)));
  put(16, bits(7, 6, 1), t.Text(TextKind::ToggleMoment, bits(7, 6, 1)));
  sw(14, bits(7, 7, 1));
  put(13, bits(8, 0, 6), t.Text(TextKind::SwAssignName, bits(8, 0, 6)));
  put(17, bits(8, 6, 1), t.Text(TextKind::ToggleMoment, bits(8, 6, 1)));
  sw(15, bits(8, 7, 1));
  // Bytes 9 to 12 belong to labels 18 to 21, one for each knob.
  for (int k = 0; k < 4; ++k) put(18 + k, bits(9 + k, 0, 7), t.Text(TextKind::KnobAssignName, bits(9 + k, 0, 7)));
  const int set = RealtimeControlSet(c);
  // Sets 0 to 3 appear as A to D, so a set of 2 shows "C".
  put(25, set, std::string(1, static_cast<char>('A' + set)));
}

// Labels with a numeric range step their slider; labels with named assignments open a menu. The
// menu is shared between several labels, so its tag has to carry the index of the one clicked
// before it pops up.
void Prg_Common::LabelClicked(int i) {
  MENUS* menus = MENUS::Of(app_);
  auto popup = [&](PopupMenu m) {
    if (!menus) return;
    menus->Model().SetTag(m, std::to_string(i));
    ValueLabel* l = ComP(i);
    menus->Popup(m, l ? l->mapToGlobal(QPoint(0, l->height())) : QCursor::pos());
  };
  switch (i) {
    case 4: case 7: case 10: case 11: case 25:
      if (ValueSlider* s = ComV(i)) CycleSliderValue(*s);
      break;
    case 9: popup(PopupMenu::Scales); break;
    case 12: case 13: popup(PopupMenu::SWAssign); break;
    case 18: case 19: case 20: case 21: popup(PopupMenu::KNAssign); break;
    default: break;
  }
}

// ================================================================ Output Mix

Prg_Out::Prg_Out(Application& app, QWidget* parent)
    : ProgramSectionWindow(app, WindowId::Prg_Out, &ProgramViews::OutputMix, parent) {
  // Builds the same column of controls twice, once for each oscillator. Widgets are also gathered
  // into lists so that SwitchMode can enable or disable them together.
  setObjectName("Prg_Out");
  setWindowTitle("Output Mix");
  page_ = "Output Mix window";
  const ProgramTexts& t = app_.Program().Texts();
  const int panMax = LastWithText(t, TextKind::Pan, 0, 128);
  for (int o = 0; o < 2; ++o) {
    const int x0 = 8 + o * 330;
    auto& mine = oscWidgets_[static_cast<std::size_t>(o)];
    const Ctl lv = o == 0 ? Ctl::L0V : Ctl::L1V, lp = o == 0 ? Ctl::L0P : Ctl::L1P;
    const Ctl av = o == 0 ? Ctl::LaV : Ctl::LbV, ap = o == 0 ? Ctl::LaP : Ctl::LbP;
    const Ctl hs = o == 0 ? Ctl::TPs : Ctl::TBs, vs = o == 0 ? Ctl::TPh : Ctl::TBh, tv = o == 0 ? Ctl::TPv : Ctl::TBv;
    auto* title = MakeLabel(this, o == 0 ? " OSC 1" : " OSC 2", QRect(x0, 6, 310, 16), kGroupStyle);
    captions_[static_cast<std::size_t>(2 * o)] = title;
    mine.push_back(title);
    // Vertical sliders: Lv H, Lv L, Level, Send 1, Send 2.
    struct V {
      // Both maps are keyed by control array and index together. The index alone isn't enough: 4
      // is Lv H in one array and Send 2 in another.
      Ctl slider, label;
      int index;
      const char* caption;
    };
    const V vertical[] = {{lv, lp, 4, "Lv H"}, {lv, lp, 9, "Lv L"}, {av, ap, 0, "Level"}, {vs, tv, 3, "Send 1"},
                          {vs, tv, 4, "Send 2"}};
    int x = x0;
    for (const V& v : vertical) {
      auto* cap = MakeLabel(this, v.caption, QRect(x, 26, 58, 16), kCaptionStyle);
      auto* s = MakeSlider(this, true, v.index, 0, 127, QRect(x + 18, 44, 22, 110));
      auto* l = MakeLabel(this, "", QRect(x + 4, 158, 50, 18), kValueStyle);
      sliders_[{v.slider, v.index}] = s;
      labels_[{v.label, v.index}] = l;
      mine.insert(mine.end(), {cap, s, l});
      // These oscillator 1 controls, with its PAN row below, are the ones SwitchMode turns off in
      // mode 2.
      if (o == 0 && v.slider == lv) osc1PanAndLevels_.insert(osc1PanAndLevels_.end(), {cap, s, l});
      const Ctl sc = v.slider;
      connect(s, &ValueSlider::Changed, this, [this, o, sc, v, s](int value) {
        SliderChanged(o, sc, v.index, value, v.caption);
        s->SetTag(std::to_string(value));
      });
      connect(l, &ValueLabel::Clicked, this, [s] { CycleSliderValue(*s); });
      x += 62;
    }
    // Pan, then the alternate modulation.
    auto* panCap = MakeLabel(this, "PAN", QRect(x0, 184, 50, 18), kCaptionStyle);
    auto* pan = MakeSlider(this, false, 0, 0, panMax, QRect(x0 + 54, 184, 170, 18));
    auto* panV = MakeLabel(this, "", QRect(x0 + 230, 184, 70, 18), kValueStyle);
    sliders_[{hs, 0}] = pan;
    labels_[{tv, 0}] = panV;
    mine.insert(mine.end(), {panCap, pan, panV});
    if (o == 0) osc1PanAndLevels_.insert(osc1PanAndLevels_.end(), {panCap, pan, panV});
    auto* alt = MakeLabel(this, " Alternate Modulation", QRect(x0, 210, 310, 16), kGroupStyle);
    captions_[static_cast<std::size_t>(2 * o + 1)] = alt;
    mine.push_back(alt);
    auto* srcCap = MakeLabel(this, "AM Source PAN ", QRect(x0, 230, 110, 18), kCaptionStyle);
    auto* src = MakeLabel(this, "", QRect(x0 + 112, 230, 190, 18), kValueStyle);
    labels_[{tv, 1}] = src;
    auto* intCap = MakeLabel(this, "Int", QRect(x0, 254, 50, 18), kCaptionStyle);
    auto* intensity = MakeSlider(this, false, 2, -99, 99, QRect(x0 + 54, 254, 170, 18));
    auto* intV = MakeLabel(this, "", QRect(x0 + 230, 254, 70, 18), kValueStyle);
    sliders_[{hs, 2}] = intensity;
    labels_[{tv, 2}] = intV;
    mine.insert(mine.end(), {srcCap, src, intCap, intensity, intV});
    for (auto [s, index, caption] : {std::tuple{pan, 0, "PAN"}, std::tuple{intensity, 2, "AM Intensity"}}) {
      connect(s, &ValueSlider::Changed, this, [this, o, hs, index = index, s = s, caption = caption](int value) {
        SliderChanged(o, hs, index, value, caption);
        s->SetTag(std::to_string(value));
      });
    }
    connect(panV, &ValueLabel::Clicked, this, [pan] { CycleSliderValue(*pan); });
    connect(intV, &ValueLabel::Clicked, this, [intensity] { CycleSliderValue(*intensity); });
    connect(src, &ValueLabel::Clicked, this, [this, o, src] {
      MENUS* menus = MENUS::Of(app_);
      if (!menus) return;
      // Tells the menu which parameter its choice goes to. Groups 14 and 27 are the ones
      // SliderChanged reaches as 14 + 13 * o, and parameter 1 is the source.
      menus->Model().ParamTarget = {o == 0 ? 14 : 27, 1};
      menus->Popup(PopupMenu::AltMod, src->mapToGlobal(QPoint(0, src->height())));
    });
    const int start = o == 0 ? app_.Profile().Program.Output[0].start : app_.Profile().Program.Output[1].start;
    for (ValueLabel* c : {title, alt})
      connect(c, &ValueLabel::Clicked, this, [this, c, start] { PopEditMenu(start, c->mapToGlobal(QPoint(0, c->height()))); });
  }
  // A new window has the single-mode layout.
  for (QWidget* w : oscWidgets_[1]) w->setEnabled(false);
  resize(660, 284);
}

ValueSlider* Prg_Out::Slider(Ctl c, int index) const {
  auto it = sliders_.find({c, index});
  return it == sliders_.end() ? nullptr : it->second;
}
ValueLabel* Prg_Out::Label(Ctl c, int index) const {
  auto it = labels_.find({c, index});
  return it == labels_.end() ? nullptr : it->second;
}

// Follows the current oscillator, because UpDateMe stores the start of that oscillator's output
// section.
int Prg_Out::BackgroundSection() const { return app_.State().Program.SelectedSectionStart; }

// The mode is settled before the base class refreshes the values.
void Prg_Out::Act(ViewAction a) {
  if (a == ViewAction::SwitchMode) SwitchMode();
  ProgramSectionWindow::Act(a);
}

void Prg_Out::Activate() {
  SwitchMode();
  ProgramSectionWindow::Activate();
}

// Enables the controls the oscillator mode uses: oscillator 2 in mode 1 only, oscillator 1 in
// every mode except for its levels and pan in mode 2. An unchanged mode returns early, so layouts_
// counts real changes.
void Prg_Out::SwitchMode() {
  const int m = app_.State().Program.ProgramOscMode;
  if (m == mode_) return;
  mode_ = m;
  ++layouts_;
  for (QWidget* w : oscWidgets_[1]) w->setEnabled(m == 1);
  for (QWidget* w : oscWidgets_[0]) w->setEnabled(true);
  // Must come after the line that enables all of oscillator 1, since these widgets are part of
  // that list and would be switched on again.
  for (QWidget* w : osc1PanAndLevels_) w->setEnabled(m != 2);
}

void Prg_Out::SetText(Ctl c, int index, const std::string& text) {
  if (ValueLabel* l = Label(c, index)) l->SetText(text);
}

void Prg_Out::SetValue(Ctl c, int index, int value) {
  if (ValueSlider* s = Slider(c, index)) {
    s->SetValue(value);
    s->SetTag(std::to_string(s->Value()));
  }
}

// Finds the parameter group from the control array: 2 for the two levels, 11 for Level, 14 for
// pan, intensity and sends. Oscillator 2 lies 13 groups higher, so its PAN is group 27, parameter
// 0.
void Prg_Out::SliderChanged(int o, Ctl c, int index, int value, std::string_view control) {
  if (Applying()) return;
  int group = 0;
  if (c == Ctl::L0V || c == Ctl::L1V) group = 2;
  else if (c == Ctl::LaV || c == Ctl::LbV) group = 11;
  else group = 14;
  SendParam(group + 13 * o, index, value, control, o == 0 ? "OSC 1, Output Mix window" : "OSC 2, Output Mix window");
}

// Refreshes both oscillators, whichever is current. The current one only decides which output
// section is selected and stored for Compare.
void Prg_Out::UpDateMe() {
  ProgramEditing& e = app_.State().Program;
  const ProgramLayout& L = app_.Profile().Program;
  const int cur = e.CurrentOscillator == 1 ? 1 : 0;
  e.SelectedSectionStart = L.Output[0].start + L.Osc2SectionOffset * cur;
  const Bytes& mine = e.ProgramEditBuffer->Output[static_cast<std::size_t>(cur)];
  // An empty section doesn't replace the state stored earlier.
  if (!mine.empty()) e.CompareStore[e.SelectedSectionStart].Stored = mine;
  const ProgramTexts& t = app_.Program().Texts();
  const ProgramSections& B = *e.ProgramEditBuffer;
  for (int o = 0; o < 2; ++o) {
    const auto u = static_cast<std::size_t>(o);
    auto put = [&](Ctl slider, Ctl label, int index, int value, const std::string& text) {
      SetValue(slider, index, value);
      SetText(label, index, text);
    };
    // Each section is checked for length on its own, so one that is missing leaves its controls as
    // they were while the others are still updated.
    if (B.Amp[u].size() >= 1) put(o ? Ctl::LbV : Ctl::LaV, o ? Ctl::LbP : Ctl::LaP, 0, rec::Get(B.Amp[u], 1), Decimal(rec::Get(B.Amp[u], 1)));
    if (B.Osc[u].size() >= 8) {
      put(o ? Ctl::L1V : Ctl::L0V, o ? Ctl::L1P : Ctl::L0P, 4, rec::Get(B.Osc[u], 4), Decimal(rec::Get(B.Osc[u], 4)));
      // The parameter number and the byte position differ here: parameter 9 is read from byte 8.
      put(o ? Ctl::L1V : Ctl::L0V, o ? Ctl::L1P : Ctl::L0P, 9, rec::Get(B.Osc[u], 8), Decimal(rec::Get(B.Osc[u], 8)));
    }
    const Bytes& out = B.Output[u];
    if (out.size() >= 6) {
      const Ctl hs = o ? Ctl::TBs : Ctl::TPs, vs = o ? Ctl::TBh : Ctl::TPh, tv = o ? Ctl::TBv : Ctl::TPv;
      put(hs, tv, 0, rec::Get(out, 2), t.Text(TextKind::Pan, rec::Get(out, 2)));
      SetText(tv, 1, t.Text(TextKind::AmsSourceName, rec::Get(out, 3)));
      // The intensity is stored as a signed byte, so 226 is shown as -30.
      const int intensity = Signed8(rec::Get(out, 4));
      put(hs, tv, 2, intensity, Decimal(intensity));
      put(vs, tv, 3, rec::Get(out, 5), Decimal(rec::Get(out, 5)));
      put(vs, tv, 4, rec::Get(out, 6), Decimal(rec::Get(out, 6)));
    }
  }
}

// ================================================================ Pitch EG

namespace {

// Ties a Pitch EG control to its data. The index is the parameter number in group 1 and `byte` the
// position in the section, counted from 1; neither can be worked out from the other.
struct EgRow {
  int index;
  const char* caption;
  int byte;
  enum Kind { Level, Time, Source, Intensity } kind;
};

// The constructor walks this table twice, placing levels from left to right and then the other
// rows downwards, so the order here is the order on screen.
const EgRow kEgRows[] = {
    {0, "SL", 1, EgRow::Level},        {1, "AT", 2, EgRow::Time},      {2, "AL", 3, EgRow::Level},
    {3, "DT", 4, EgRow::Time},         {4, "RT", 5, EgRow::Time},      {5, "RL", 6, EgRow::Level},
    {8, "AM Source Lv1", 7, EgRow::Source}, {9, "Intensity By AM", 8, EgRow::Intensity},
    {10, "AM Source Lv2", 9, EgRow::Source}, {11, "Intensity By AM", 10, EgRow::Intensity},
    {6, "AM Source Tm", 11, EgRow::Source},  {7, "Intensity By AM", 12, EgRow::Intensity},
};

// A sign switch is a two-bit field starting at bit `low` of its byte. Byte 13 holds four of them
// and byte 14 two.
struct SignRow {
  int index;
  const char* caption;
  int byte, low;
};
// The constructor takes these in pairs, two to a line, so the order must keep each pair together.
const SignRow kSignRows[] = {{14, "ST", 13, 0}, {15, "AT", 13, 2}, {16, "ST", 13, 4},
                             {17, "AT", 13, 6}, {12, "AT", 14, 0}, {13, "DY", 14, 2}};

}  // namespace

Prg_PitchEG::Prg_PitchEG(Application& app, QWidget* parent)
    : ProgramSectionWindow(app, WindowId::Prg_PitchEG, &ProgramViews::PitchEg, parent) {
  setObjectName("Prg_PitchEG");
  setWindowTitle("Pitch EG");
  page_ = "Pitch EG window";
  // The graph, in its own units.
  envA_ = new GraphControl(this);
  envA_->setGeometry(8, 8, 360, 200);
  // In graph units y grows downwards and a level v lies at 99 - v: +99 at 0, 0 at 99 and -99 at
  // 198. The longest envelope ends at x = 99 + 99 + 100 + 99 = 397, so it fits in the view.
  envA_->SetView(QRectF(-10, -10, 520, 220));
  envA_->SetBackground(0x201818);
  for (int y = 20; y <= 180; y += 20) envA_->AddGridLine(QPointF(0, y), QPointF(510, y), 0x4B4B4B);
  for (int x = 20; x <= 400; x += 20) envA_->AddGridLine(QPointF(x, 0), QPointF(x, 510), 0x4B4B4B);
  envA_->AddGridLine(QPointF(0, 100), QPointF(700, 100), 0x808000);
  envA_->SetLineCount(4);
  envA_->SetHandleCount(4);
  connect(envA_, &GraphControl::HandleDragged, this, [this](int h, QPointF u) { PointDragged(h, u); });
  connect(envA_, &GraphControl::MouseDown, this, [this](Qt::MouseButton, QPointF) {
    // A press on a handle begins a drag, so the menu opens only when there is no handle under the
    // pointer.
    if (envA_->HandleAt(envA_->mapFromGlobal(QCursor::pos())) < 0) PopEditMenu(BackgroundSection(), QCursor::pos());
  });
  // Level sliders (vertical) above, time sliders beside.
  int x = 380;
  for (const EgRow& r : kEgRows) {
    if (r.kind != EgRow::Level) continue;
    MakeLabel(this, r.caption, QRect(x, 8, 30, 16), kCaptionStyle);
    auto* s = MakeSlider(this, true, r.index, -99, 99, QRect(x + 4, 26, 22, 150));
    auto* l = MakeLabel(this, "", QRect(x - 2, 180, 40, 18), kValueStyle);
    tph_[r.index] = s;
    tpv_[r.index] = l;
    connect(s, &ValueSlider::Changed, this, [this, s] { SliderChanged(s); });
    connect(l, &ValueLabel::Clicked, this, [this, i = r.index] { LabelClicked(i); });
    x += 44;
  }
  // Index -1 marks a group slider. It has no parameter of its own and is not entered in the maps,
  // so UpDateMe and SliderChanged don't deal with it.
  vSlider1_ = MakeSlider(this, true, -1, -99, 99, QRect(x + 4, 26, 22, 150));
  MakeLabel(this, "ALL", QRect(x, 8, 30, 16), kCaptionStyle);
  int y = 216;
  for (const EgRow& r : kEgRows) {
    if (r.kind == EgRow::Level) continue;
    if (r.kind == EgRow::Source) y += 6;
    MakeLabel(this, r.caption, QRect(8, y, 120, 18), kCaptionStyle);
    auto* l = MakeLabel(this, "", QRect(290, y, 140, 18), kValueStyle);
    tpv_[r.index] = l;
    connect(l, &ValueLabel::Clicked, this, [this, i = r.index] { LabelClicked(i); });
    if (r.kind != EgRow::Source) {
      // Times run from 0 to 99, intensities from -99 to 99.
      auto* s = MakeSlider(this, false, r.index, r.kind == EgRow::Time ? 0 : -99, 99, QRect(130, y, 150, 18));
      tps_[r.index] = s;
      connect(s, &ValueSlider::Changed, this, [this, s] { SliderChanged(s); });
    }
    y += 22;
  }
  hSlider1_ = MakeSlider(this, false, -1, 0, 99, QRect(130, 216 + 3 * 22 + 2, 150, 14));
  hSlider1_->move(380, 206);
  hSlider1_->resize(200, 16);
  MakeLabel(this, "ALL times", QRect(590, 206, 70, 16), kCaptionStyle);
  // Sign switches beside their intensities.
  int sy = 216 + 3 * 22 + 6 + 22;
  for (int k = 0; k < 6; ++k) {
    const SignRow& r = kSignRows[k];
    const int rowY = k < 2 ? sy : k < 4 ? sy + 28 : sy + 56;
    const int sx = 440 + (k % 2) * 70;
    MakeLabel(this, r.caption, QRect(sx, rowY, 24, 16), kCaptionStyle);
    auto* s = new SwitchImage(SwitchKind::Sign, this);
    s->SetPictures({pictures_.TriState[0], pictures_.TriState[1], pictures_.TriState[2]});
    s->move(sx + 26, rowY);
    comS_[r.index] = s;
    connect(s, &SwitchImage::Clicked, this, [this, i = r.index, caption = r.caption] {
      const int st = app_.State().Program.PitchEgSignStates[static_cast<std::size_t>(i)];
      // Clicks go round 0, 1, -1 and back to 0. The next state is sent but not stored here, unlike
      // the switches of the Common window.
      const int next = st == 1 ? -1 : st + 1;
      const auto named = app_.Midi().From(caption, page_);
      app_.Midi().SendProgramParameter(app_.Profile().Modes.ProgramEdit, 1, i, next, true);
    });
  }
  for (ValueSlider* g : {vSlider1_, hSlider1_}) {
    // The press has to be handled before the first movement, because GroupMoved works from the
    // values GroupPressed recorded.
    connect(g, &ValueSlider::MouseDown, this, [this, g](Qt::MouseButton b, QPoint) { GroupPressed(g, b); });
    // The group moves the three from where they stood when it was pressed:
    // a drag of its thumb.
    connect(g, &ValueSlider::Changed, this, [this, g](int) {
      if (g->Dragged()) GroupMoved(g);
    });
  }
  resize(680, y + 16);
}

ValueSlider* Prg_PitchEG::TPh(int i) const {
  auto it = tph_.find(i);
  return it == tph_.end() ? nullptr : it->second;
}
ValueSlider* Prg_PitchEG::TPs(int i) const {
  auto it = tps_.find(i);
  return it == tps_.end() ? nullptr : it->second;
}
ValueLabel* Prg_PitchEG::TPv(int i) const {
  auto it = tpv_.find(i);
  return it == tpv_.end() ? nullptr : it->second;
}
SwitchImage* Prg_PitchEG::ComS(int i) const {
  auto it = comS_.find(i);
  return it == comS_.end() ? nullptr : it->second;
}

int Prg_PitchEG::BackgroundSection() const { return app_.Profile().Program.PitchEg.start; }

// An envelope request redraws the graph from the stored numbers alone, without reading the section
// again.
void Prg_PitchEG::Act(ViewAction a) {
  if (a == ViewAction::PEGenvelope) PEGenvelope();
  ProgramSectionWindow::Act(a);
}

void Prg_PitchEG::Activate() {
  ProgramSectionWindow::Activate();
}

void Prg_PitchEG::SetText(Ctl c, int index, const std::string& text) {
  if (c != Ctl::TPv) return;
  if (ValueLabel* l = TPv(index)) l->SetText(text);
}

// Level sliders and the horizontal ones sit in separate maps, and an index is found in only one of
// them, so the control array decides where to look.
void Prg_PitchEG::SetValue(Ctl c, int index, int value) {
  ValueSlider* s = c == Ctl::TPh ? TPh(index) : c == Ctl::TPs ? TPs(index) : nullptr;
  if (!s) return;
  s->SetValue(value);
  s->SetTag(std::to_string(s->Value()));
}

void Prg_PitchEG::SetPicture(Ctl c, int index, Pictures, int state) {
  if (c != Ctl::ComS) return;
  if (SwitchImage* s = ComS(index)) s->SetState(state);
}

// Reads the 14-byte section into the controls, the stored sign states and the graph numbers, then
// draws. A shorter section changes nothing.
void Prg_PitchEG::UpDateMe() {
  ProgramEditing& e = app_.State().Program;
  const Bytes& s = e.ProgramEditBuffer->PitchEg;
  if (s.size() < 14) return;
  e.SelectedSectionStart = app_.Profile().Program.PitchEg.start;
  e.CompareStore[e.SelectedSectionStart].Stored = s;
  const ProgramTexts& t = app_.Program().Texts();
  for (const EgRow& r : kEgRows) {
    const int v = SignedEg(rec::Get(s, r.byte));
    if (r.kind == EgRow::Source) {
      // A source is an unsigned number with a name, so it takes the raw byte and skips the slider.
      SetText(Ctl::TPv, r.index, t.Text(TextKind::AmsSourceName, rec::Get(s, r.byte)));
      continue;
    }
    SetText(Ctl::TPv, r.index, Decimal(v));
    SetValue(r.kind == EgRow::Level ? Ctl::TPh : Ctl::TPs, r.index, v);
  }
  for (const SignRow& r : kSignRows) {
    const int st = SignField(rec::GetBits(s, r.byte, r.low, 2));
    e.PitchEgSignStates[static_cast<std::size_t>(r.index)] = st;
    if (SwitchImage* w = ComS(r.index)) w->SetState(st);
  }
  // Holds start level, attack time, attack level, decay time, release time and release level, in
  // that order. Levels are kept 99 lower, so that negating them gives the y on the graph: a level
  // of 50 is kept as -49 and drawn at 49.
  auto& g = e.PitchEgGraph;
  g[0] = SignedEg(rec::Get(s, 1)) - 99;
  g[1] = rec::Get(s, 2);
  g[2] = SignedEg(rec::Get(s, 3)) - 99;
  g[3] = rec::Get(s, 4);
  g[4] = rec::Get(s, 5);
  g[5] = SignedEg(rec::Get(s, 6)) - 99;
  PEGenvelope();
}

// Joins the points by adding up the times. Times of 20, 30 and 40 put them at x = 0, 20, 50, 150
// and 190. The flat stretch at y = 99, level 0, is always 100 wide and stands for no parameter.
void Prg_PitchEG::PEGenvelope() {
  const auto& g = app_.State().Program.PitchEgGraph;
  const QPointF p0(0, -g[0]);
  const QPointF p1(g[1], -g[2]);
  const QPointF p2(p1.x() + g[3], 99);
  const QPointF p3(p2.x() + 100, 99);
  const QPointF p4(p3.x() + g[4], -g[5]);
  envA_->SetLine(0, p0, p1);
  envA_->SetLine(1, p1, p2);
  envA_->SetLine(2, p2, p3);
  envA_->SetLine(3, p3, p4);
  // The end of the flat stretch has no handle. PointDragged needs the x of the points before a
  // handle to turn its position back into a time.
  ends_ = {p0, p1, p2, p4};
  for (int i = 0; i < 4; ++i) envA_->SetHandle(i, ends_[static_cast<std::size_t>(i)]);
}

void Prg_PitchEG::SliderChanged(ValueSlider* s) {
  if (Applying()) return;
  std::string_view control;
  // The slider knows only its index, so the caption that names the control in the send is looked
  // up in the table.
  for (const EgRow& r : kEgRows)
    if (r.index == s->Index()) control = r.caption;
  SendParam(1, s->Index(), s->Value(), control);
  s->SetTag(std::to_string(s->Value()));
}

void Prg_PitchEG::LabelClicked(int i) {
  // These are the three source labels. They have no slider, so they open the modulation menu aimed
  // at group 1 and their own index.
  if (i == 6 || i == 8 || i == 10) {
    MENUS* menus = MENUS::Of(app_);
    if (!menus) return;
    menus->Model().ParamTarget = {1, i};
    ValueLabel* l = TPv(i);
    menus->Popup(PopupMenu::AltMod, l ? l->mapToGlobal(QPoint(0, l->height())) : QCursor::pos());
    return;
  }
  if (ValueSlider* s = TPh(i)) CycleSliderValue(*s);
  else if (ValueSlider* s2 = TPs(i)) CycleSliderValue(*s2);
}

// Records where the group slider and its three sliders stand, as the starting point for
// GroupMoved. A right press on the level group also sets all three levels to the group's value at
// once.
void Prg_PitchEG::GroupPressed(ValueSlider* group, Qt::MouseButton button) {
  groupBase_ = group->Value();
  groupRecorded_.clear();
  const bool levels = group == vSlider1_;
  for (int i : levels ? std::array<int, 3>{0, 2, 5} : std::array<int, 3>{1, 3, 4}) {
    ValueSlider* s = levels ? TPh(i) : TPs(i);
    groupRecorded_.push_back(s ? s->Value() : 0);
  }
  if (levels && button == Qt::RightButton)
    for (int i : {0, 2, 5}) TPh(i)->SetValue(group->Value());
}

// Moves the three sliders by the distance since the press, not since the last step, so rounding or
// limits met on the way don't add up. A group slider pressed at 10 and now at 15 asks for 5 more
// on each recorded value.
void Prg_PitchEG::GroupMoved(ValueSlider* group) {
  // Nothing has been recorded before the first press.
  if (groupRecorded_.size() != 3) return;
  const bool levels = group == vSlider1_;
  const std::vector<int> moved =
      MoveGroup(groupRecorded_, group->Value() - groupBase_, levels ? -99 : 0, 99);
  const std::array<int, 3> idx = levels ? std::array<int, 3>{0, 2, 5} : std::array<int, 3>{1, 3, 4};
  for (std::size_t k = 0; k < 3; ++k) {
    ValueSlider* s = levels ? TPh(idx[k]) : TPs(idx[k]);
    if (s && s->Value() != moved[k]) s->SetValue(moved[k]);
  }
}

// Turns a handle's new position into slider values, so a drag takes the same route as moving the
// sliders. The middle handles differ: handle 1 sets a level and a time, while handle 2 stays on
// level 0 and sets only a time.
void Prg_PitchEG::PointDragged(int handle, QPointF u) {
  auto level = [&](int index) {
    // A position that yields no usable level or time is ignored and the slider keeps its value.
    const int v = PitchEgLevelFromY(u.y());
    if (v != kNoChange) TPh(index)->SetValue(v);
  };
  auto time = [&](int index, double d) {
    const int v = PitchEgTimeFromDistance(d);
    if (v >= 0) TPs(index)->SetValue(v);
  };
  switch (handle) {
    case 0: level(0); break;
    case 1: level(2); time(1, u.x()); break;
    case 2: time(3, u.x() - ends_[1].x()); break;
    // The release time counts from the end of the flat stretch. With the third point at x = 50, a
    // drag to 190 gives 190 - 150 = 40.
    case 3: level(5); time(4, u.x() - (ends_[2].x() + 100)); break;
    default: break;
  }
}

// ================================================================ multisample chooser

A_Snd_Voice::A_Snd_Voice(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::A_Snd_Voice,
                   .Esc = EscAction::Hide,
                   .Open = OpenFlag::Loaded,
                   .ReturnAsEsc = true,
                   .ShortcutNumber = 0}),
      app_(app),
      edit_(app.State(), app.Program(), app.Midi()) {
  Showing = [this] { Activated(); };
  setObjectName("A_Snd_Voice");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  // Must come before the lines below, which already use the buttons and lists it creates.
  BuildVoicePicker(this, v);
  SSRec[3]->setToolTip(" Load MultiSample Names");
  SSRec[5]->setVisible(!app_.Profile().IsLE());

  mnuSort = new QMenu("Sort", this);
  mnuSortN[0] = mnuSort->addAction("Sort by Number", this, [this] { SortBy(0); });
  mnuSortN[1] = mnuSort->addAction("Sort A - Z", this, [this] { SortBy(1); });
  for (QAction* a : mnuSortN) a->setCheckable(true);
  mnuINSTR = new QMenu("Inst", this);
  for (int i = 0; i < static_cast<int>(InstrumentGroups().size()); ++i) {
    QAction* a = mnuINSTR->addAction(InstrumentGroups()[static_cast<std::size_t>(i)].Caption, this,
                                     [this, i] { ShowInstrumentGroup(i); });
    a->setData(InstrumentGroups()[static_cast<std::size_t>(i)].First);
  }
  mnuEdit = new QMenu("Edit", this);
  // The section is read when a command is chosen, not when the menu is built, because EditMenu
  // sets it anew each time the menu is opened.
  const auto start = [this] { return app_.State().Program.SelectedSectionStart; };
  mnuComp = mnuEdit->addAction("C&ompare", this, [this, start] { edit_.Compare(start()); });
  mnuCopy = mnuEdit->addAction("&Copy", this, [this, start] { edit_.Copy(start()); });
  mnuPaste = mnuEdit->addAction("&Paste", this, [this, start] { edit_.Paste(start()); });
  mnuEdit->addSeparator();
  mnuInit = mnuEdit->addAction("Initialize", this, [this, start] { edit_.Initialize(start()); });

  if (!app_.Profile().IsLE())
    for (int b = 0; b < 12; ++b) EXBList->addItem(ui::TextFromBytes(ExbPcmBoardName(b)));

  for (int i = 0; i < 6; ++i)
    connect(SSRec[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] {
      EXBList->hide();
      // The instrument menu works for board 0 only. Button 0 selects that board, so it enables the
      // menu; 1 and 5 lead to other boards and disable it; the rest go by the board in use.
      SSRec[4]->setEnabled(i == 0 || (i != 1 && i != 5 && board_ == 0));
      switch (i) {
        case 0: case 1: ChooseBoard(i); break;
        case 2: PopupBelow(mnuSort, SSRec[2]); break;
        case 3: {
          std::string path;
          if (app_.FileDialogs().ShowFileDialog(kTextFileKind, path, "open")) LoadNamesFrom(path);
          break;
        }
        case 4:
          if (board_ == 0) PopupBelow(mnuINSTR, SSRec[4]);
          break;
        case 5:
          // The check marks move to the expansion button at once, but board_ changes only when a
          // board is picked from the list.
          for (int k : {0, 1}) SSRec[static_cast<std::size_t>(k)]->setChecked(false);
          SSRec[5]->setChecked(true);
          EXBList->clearSelection();
          EXBList->setGeometry(oscList->geometry());
          EXBList->show();
          EXBList->raise();
          // The list needs the focus, since eventFilter closes it again when the focus is lost.
          EXBList->setFocus();
          break;
        default: break;
      }
    });
  connect(oscList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Chosen(item); });
  connect(oscList, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    EXBList->hide();
    mnuSort->popup(oscList->viewport()->mapToGlobal(at));
  });
  connect(EXBList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseExbBoard(EXBList->row(item)); });
  connect(SSPanel1, &QPushButton::clicked, this, [this] { hide(); });

  SSRec[0]->setChecked(true);
  SortBy(0);
  resize(360, 480);
}

// Refills the list for the current board. az_ must match the order shown, because Chosen uses it
// to read the number out of an entry; change the two only together, here.
void A_Snd_Voice::SortBy(int order) {
  az_ = order == 1;
  oscList->setUpdatesEnabled(false);
  oscList->clear();
  for (const std::string& e : MultisampleListing(app_.State(), board_, az_)) oscList->addItem(ui::TextFromBytes(e));
  oscList->setUpdatesEnabled(true);
  mnuSortN[0]->setChecked(!az_);
  mnuSortN[1]->setChecked(az_);
}

// Buttons 0 and 1 have the same numbers as their boards. Each change of board starts again in
// number order.
void A_Snd_Voice::ChooseBoard(int button) {
  for (int k : {0, 1, 5}) SSRec[static_cast<std::size_t>(k)]->setChecked(k == button);
  board_ = button;
  SSRec[4]->setEnabled(board_ == 0);
  SortBy(0);
}

// Expansion boards follow the two built-in numbers: row 0 becomes board 2 and row 11 becomes board
// 13.
void A_Snd_Voice::ChooseExbBoard(int board) {
  if (board < 0 || board > 11) return;
  board_ = board + 2;
  EXBList->hide();
  SSRec[4]->setEnabled(false);
  SortBy(0);
}

void A_Snd_Voice::ShowInstrumentGroup(int item) {
  if (board_ != 0 || item < 0 || item >= static_cast<int>(InstrumentGroups().size())) return;
  // A group is found by its first number used as a list row, which holds only in number order, so
  // an alphabetical list is sorted back first.
  if (az_) SortBy(0);
  const int first = InstrumentGroups()[static_cast<std::size_t>(item)].First;
  if (first < oscList->count()) oscList->scrollToItem(oscList->item(first), QAbstractItemView::PositionAtTop);
}

void A_Snd_Voice::LoadNamesFrom(const std::string& path) {
  // A list that cannot be read or kept is named in the message window, and
  // the names in use stay.
  const std::filesystem::path keep = app_.WorkingFolder() / kUserMultisampleListFile;
  if (!ImportSampleNameList(path, keep, app_.Ui())) return;
  // The names are read from the kept copy, not from the chosen file, so the import above has to
  // succeed first. The list is then rebuilt to show them.
  ReadMultisampleNames(app_.State().Names, keep);
  SortBy(0);
}

// Sends the chosen multisample to the parameter the chooser was opened for, as two messages under
// one caption.
void A_Snd_Voice::Chosen(QListWidgetItem* item) {
  if (app_.State().Run.ApplyingReceivedData || !item) return;
  ProgramEditing& e = app_.State().Program;
  if (e.ProgramOscMode == 2) hide();
  const std::string entry = ui::BytesFromText(item->text());
  const int number = MultisampleNumberOfEntry(entry, az_);
  // A negative number means that the text isn't a multisample entry, and nothing is sent.
  if (number < 0) return;
  const int mode = app_.Profile().Modes.ProgramEdit;
  const std::string caption = MultisampleChooserCaption(e.MultisampleTargetGroup, e.MultisampleTargetParam);
  const auto named = app_.Midi().From(caption, "");
  // The board goes to the parameter just before the target: for target 5, parameter 4 gets the
  // board and then 5 the number.
  app_.Midi().SendProgramParameter(mode, e.MultisampleTargetGroup, e.MultisampleTargetParam - 1, board_, true);
  app_.Midi().SendProgramParameter(mode, e.MultisampleTargetGroup, e.MultisampleTargetParam, number, true);
  Desc->setText(" " + item->text());
}

// Prepares the shared menu for one section. The start has to be stored before the menu opens
// because its commands read it from there, and Paste is enabled according to that same section.
QMenu* A_Snd_Voice::EditMenu(int start) {
  app_.State().Program.SelectedSectionStart = start;
  mnuPaste->setEnabled(edit_.PasteEnabled(start));
  return mnuEdit;
}

// Names the target parameter in the title, which can change while the window stays loaded. In mode
// 2 the chooser hides itself instead of staying open.
void A_Snd_Voice::Activated() {
  const ProgramEditing& e = app_.State().Program;
  setWindowTitle(ui::TextFromBytes(MultisampleChooserCaption(e.MultisampleTargetGroup, e.MultisampleTargetParam)));
  if (e.ProgramOscMode == 2) hide();
}

void A_Snd_Voice::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Activated();
}

void A_Snd_Voice::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
  QWidget::changeEvent(e);
}

bool A_Snd_Voice::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EXBList && event->type() == QEvent::FocusOut) EXBList->hide();
  return QWidget::eventFilter(watched, event);
}

// ================================================================ installing

void PopSectionEditMenu(Application& app, int start, QPoint globalPos) {
  // The edit menu belongs to the multisample chooser, so that window is fetched even though it
  // isn't shown here. Without it no menu appears.
  auto* chooser = dynamic_cast<A_Snd_Voice*>(app.Windows().Get(WindowId::A_Snd_Voice));
  if (!chooser) return;
  chooser->EditMenu(start)->popup(globalPos);
}

// Registers the factories only. The chooser must be among them, since the edit menus of the other
// three windows depend on it.
void InstallProgramSectionWindows(Application& app, QWidget* owner) {
  WindowRegistry& w = app.Windows();
  w.SetFactory(WindowId::Prg_Common, TopLevelFactory<Prg_Common>(app, owner));
  w.SetFactory(WindowId::Prg_Out, TopLevelFactory<Prg_Out>(app, owner));
  w.SetFactory(WindowId::Prg_PitchEG, TopLevelFactory<Prg_PitchEG>(app, owner));
  w.SetFactory(WindowId::A_Snd_Voice, TopLevelFactory<A_Snd_Voice>(app, owner));
}

}  // namespace pel
