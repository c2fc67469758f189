/*
 * Shows and edits the common section held in the edit buffers. UpDateMe decodes the section's
 * bytes into labels, sliders and lamps, while the editors write single changes through SetText,
 * SetValue and SetPicture. In the other direction a slider or switch sends one parameter over
 * MIDI, addressed by the current mode. Copy takes the combination's section as a whole; Paste,
 * Compare and Initialize replace it through Put and then send the rebuilt combination. The
 * ApplyingReceivedData flag keeps the two directions apart, so filling the sliders does not send
 * their values back.
 */
#include "combi/ui/cmb_common.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include "app/application.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/key_routing.h"
#include "app/ui/menus_window.h"
#include "app/virtual_keyboard.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"
#include "midi/midi_sender.h"

namespace pel {

// Controls are stored in maps under their control numbers. Those numbers match the parameter
// numbers sent to the instrument, except that control 15 stands for parameter 14.
Cmb_Common::Cmb_Common(Application& app, CommonEditState& edit, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::Cmb_Common,
                   .Esc = EscAction::Unload,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app),
      state_(edit),
      pictures_(LoadInterfacePictures()) {
  setWindowTitle("Common");
  setStyleSheet("QLabel { color: rgb(255,224,192); }");
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto group = [&](int i, const char* caption) {
    auto* l = new ValueLabel(this);
    l->SetIndex(i);
    l->setText(caption);
    l->setStyleSheet("color: rgb(0,255,255); font-weight: bold;");
    l->setCursor(Qt::PointingHandCursor);
    connect(l, &ValueLabel::Clicked, this, [this] { edit_->popup(QCursor::pos()); });
    grpL_[i] = l;
    grid->addWidget(l, row++, 0, 1, 3);
  };
  // Adds one row: caption, value panel and, on request, a slider. Without a slider min and max are
  // unused, and ComV gives null for that number.
  auto line = [&](int i, const char* caption, bool slider, int min, int max) {
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto* p = new ValueLabel(this);
    p->SetIndex(i);
    p->setMinimumWidth(160);
    p->setStyleSheet("color: rgb(0,255,255); background: black; padding: 1px;");
    p->setCursor(Qt::PointingHandCursor);
    connect(p, &ValueLabel::Clicked, this, [this, i] { ComPClicked(i); });
    comP_[i] = p;
    grid->addWidget(p, row, 1);
    if (slider) {
      auto* s = new ValueSlider(Qt::Horizontal, this);
      s->SetIndex(i);
      s->SetRange(min, max);
      s->setMinimumWidth(120);
      connect(s, &ValueSlider::Changed, this, [this, i](int v) {
        // While received data are being shown, the slider moves because of the program and not the
        // user, and sending would echo the value back. Control 15 goes out as parameter 14, the
        // reverse of ControlOf.
        if (!app_.State().Run.ApplyingReceivedData) Send(i == 15 ? 14 : i, v);
      });
      comV_[i] = s;
      grid->addWidget(s, row, 2);
    }
    ++row;
  };
  // The two lamps get the numbers 6 and 7, which also index CommonSwitchStates.
  auto sw = [&](int i) {
    auto* s = new SwitchImage(SwitchKind::Lamp, this);
    s->SetIndex(i);
    s->SetPictures({pictures_.GreenLed[0], pictures_.GreenLed[1]});
    connect(s, &SwitchImage::Clicked, this, [this, i] { SwitchClicked(i); });
    comS_[i] = s;
    grid->addWidget(new QLabel("On/Off", this), row, 0);
    grid->addWidget(s, row++, 1, Qt::AlignLeft);
  };
  group(6, " Scale");
  line(1, "Type", false, 0, 0);
  line(2, "Key", true, 0, 11);
  line(3, "Random Intensity", true, 0, 7);
  group(1, " Switch 1");
  line(4, "Assign", false, 0, 0);
  sw(6);
  line(8, "Mode", true, 0, 1);
  group(0, " Switch 2");
  line(5, "Assign", false, 0, 0);
  sw(7);
  line(9, "Mode", true, 0, 1);
  group(2, " Knob 1");
  line(10, "Assign", false, 0, 0);
  group(3, " Knob 2");
  line(11, "Assign", false, 0, 0);
  group(4, " Knob 3");
  line(12, "Assign", false, 0, 0);
  group(5, " Knob 4");
  line(13, "Assign", false, 0, 0);
  line(15, "Realtime Controls", true, 0, 3);

  // The group captions above read edit_ only when they are clicked, so the menu can be created
  // after them.
  edit_ = new QMenu(this);
  connect(edit_->addAction("&Copy"), &QAction::triggered, this, [this] { Copy(); });
  mnuPaste_ = edit_->addAction("&Paste");
  connect(mnuPaste_, &QAction::triggered, this, [this] { Paste(); });
  connect(edit_->addAction("C&ompare"), &QAction::triggered, this, [this] { Compare(); });
  edit_->addSeparator();
  connect(edit_->addAction("Initialize Common"), &QAction::triggered, this, [this] { Initialize(); });

  // Both editors get this view, because the same window serves the combination and the song
  // set-up. The destructor has to undo both entries.
  app_.Combi().Views().Common = this;
  app_.Song().Views().Common = this;
}

// Takes the view out of each editor so that none keeps a pointer to a destroyed window. The
// comparison leaves an entry alone if another window has registered in the meantime.
Cmb_Common::~Cmb_Common() {
  for (CombiEditor* e : {&app_.Combi(), &app_.Song()})
    if (e->Views().Common == this) e->Views().Common = nullptr;
}

// The four lookups use find and give null for a number without such a control, for example
// ComV(4). Callers with a number from outside rely on this and test the result.
ValueLabel* Cmb_Common::ComP(int i) const { auto it = comP_.find(i); return it == comP_.end() ? nullptr : it->second; }
ValueSlider* Cmb_Common::ComV(int i) const { auto it = comV_.find(i); return it == comV_.end() ? nullptr : it->second; }
SwitchImage* Cmb_Common::ComS(int i) const { auto it = comS_.find(i); return it == comS_.end() ? nullptr : it->second; }
ValueLabel* Cmb_Common::GrpL(int i) const { auto it = grpL_.find(i); return it == grpL_.end() ? nullptr : it->second; }

void Cmb_Common::showEvent(QShowEvent* e) {
  // The compare store's stored text: the current combination's common section.
  const Bytes& current = app_.State().Edit.CurrentCombi;
  const SectionRange& c = app_.Profile().Combi.Common;
  // What Compare swaps in later. It is taken afresh each time the window is shown, from the whole
  // record in CurrentCombi and not from the edit buffer.
  state_.CommonCompareStore.Stored = rec::Mid(current, c.start, c.length);
  bool& applying = app_.State().Run.ApplyingReceivedData;
  // The previous value is put back afterwards instead of a plain false, so a show that happens in
  // the middle of received data does not end that state early.
  const bool was = applying;
  applying = true;
  UpDateMe();
  applying = was;
  QWidget::showEvent(e);
}

void Cmb_Common::paintEvent(QPaintEvent*) {
  QPainter g(this);
  QLinearGradient grad(0, 0, 0, height());
  grad.setColorAt(0, QColor(40, 40, 52));
  grad.setColorAt(1, QColor(16, 16, 20));
  g.fillRect(rect(), grad);
}

// Single values arrive through the setters below; of the general actions this view answers just
// the full redraw.
void Cmb_Common::Act(CombiAction a) {
  if (a == CombiAction::UpDateMe) UpDateMe();
}

// Parameters 1 to 13 keep their number, 14 becomes 15, and 0 and 15 give -1. No control is stored
// under -1, so the lookup finds nothing and the update is dropped.
int Cmb_Common::ControlOf(int parameter) {
  if (parameter == 14) return 15;
  if (parameter == 0 || parameter == 15) return -1;
  return parameter;
}

// An update meant for another kind of control is ignored, as in the two setters below.
void Cmb_Common::SetText(CombiCtl c, int index, const std::string& text) {
  if (c != CombiCtl::ComP) return;
  if (ValueLabel* l = ComP(ControlOf(index))) l->SetText(text);
}

void Cmb_Common::SetValue(CombiCtl c, int index, int value) {
  if (c != CombiCtl::ComV) return;
  if (ValueSlider* s = ComV(ControlOf(index))) s->SetValue(value);
}

// The picture set is not needed here, since both lamps got their pictures in the constructor; the
// state is enough.
void Cmb_Common::SetPicture(CombiCtl c, int index, Pictures, int state) {
  if (c != CombiCtl::ComS) return;
  if (SwitchImage* s = ComS(ControlOf(index))) s->SetState(state);
}

// Decodes the section for the mode in force. Moving the sliders can raise Changed, so showEvent
// sets ApplyingReceivedData around this call.
void Cmb_Common::UpDateMe() {
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  // Combination edit and sequencer each have their own buffer. Any other mode leaves the pointer
  // null and the controls unchanged.
  const CombiSections* buffer = mode == m.CombiEdit   ? &*app_.State().Combi.CombiEditBuffer
                                : mode == m.Sequencer ? &*app_.State().Combi.SongSetupEditBuffer
                                                      : nullptr;
  // The highest position read below is 10, the fourth knob at 7 + 3, so a shorter section is not
  // decoded at all.
  if (!buffer || buffer->Common.size() < 10) return;
  const Bytes& c = buffer->Common;
  const NameTables& names = app_.State().Names;
  // A number beyond the loaded list gives an empty text instead of reading past its end.
  auto name = [](const std::vector<std::string>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
  };
  auto show = [&](int i, const std::string& text) { if (ValueLabel* l = ComP(i)) l->SetText(text); };
  auto set = [&](int i, int v) { if (ValueSlider* s = ComV(i)) s->SetValue(v); };
  show(1, name(names.ScaleTypeNames, rec::Get(c, 2)));
  show(2, FormatKeyName(rec::Get(c, 3)));
  set(2, rec::Get(c, 3));
  // Zero is shown as a word and the rest as a number: 0 gives "NORM", 5 gives "5".
  const int random = rec::Get(c, 4);
  show(3, random == 0 ? "NORM" : std::to_string(random));
  set(3, random);
  for (int k = 0; k < 2; ++k) {
    // One byte holds three things: the assignment in the low six bits, the mode in bit 6 and
    // on/off in bit 7. For 197 that is assignment 5 (197 % 64), mode 1 and on.
    const int b = rec::Get(c, 5 + k);
    show(4 + k, name(names.SwAssignNames, b % 64));
    const int on = (b >> 7) & 1;
    // SwitchClicked toggles this stored state, so it has to agree with the lamp drawn on the next
    // line.
    app_.State().Combi.CommonSwitchStates[static_cast<std::size_t>(6 + k)] = on;
    ComS(6 + k)->SetState(on);
    show(8 + k, FormatToggleMoment((b >> 6) & 1));
    set(8 + k, (b >> 6) & 1);
  }
  // The low seven bits choose the knob's assignment; % 128 removes the top bit, which belongs to
  // the realtime control mode in the first two knob bytes.
  for (int k = 0; k < 4; ++k) show(10 + k, name(names.KnobAssignNames, rec::Get(c, 7 + k) % 128));
  // The top bits of the first two knob bytes form a number from 0 to 3, shown as A to D. A clear
  // bit in the first and a set one in the second give 0 + 2 = 2, shown as "C".
  const int w = ((rec::Get(c, 7) >> 7) & 1) + 2 * ((rec::Get(c, 8) >> 7) & 1);
  show(15, std::string(1, static_cast<char>('A' + w)));
  set(15, w);
}

// Sends one changed value to whichever of the two edited objects the mode names; in other modes
// nothing is sent.
void Cmb_Common::Send(int parameter, int value) {
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  if (mode == m.CombiEdit) app_.Midi().SendCombiParameter(m.CombiEdit, 0, parameter, value, true);
  else if (mode == m.Sequencer) app_.Midi().SendSongParameter(m.Sequencer, 0, parameter, value, true);
}

// i is 6 or 7 and serves both as the index of the stored state and as the parameter number.
void Cmb_Common::SwitchClicked(int i) {
  int& s = app_.State().Combi.CommonSwitchStates[static_cast<std::size_t>(i)];
  s = s == 0 ? 1 : 0;
  Send(i, s);
}

// Panels with many named values open a popup menu, and 2, 3, 8 and 9 step their slider instead.
// Those four were built with sliders, so ComV can be dereferenced there. For the assign menus the
// tag carries the control number, which tells the panels sharing a menu apart.
void Cmb_Common::ComPClicked(int i) {
  MENUS* menus = MENUS::Of(app_);
  auto pop = [&](PopupMenu menu, const std::string& tag) {
    menus->Model().SetTag(menu, tag);
    menus->Popup(menu, QCursor::pos());
  };
  if (i == 1) pop(PopupMenu::Scales, "C");
  else if (i == 2 || i == 3 || i == 8 || i == 9) CycleSliderValue(*ComV(i));
  else if (i == 4 || i == 5) pop(PopupMenu::SWAssign, std::to_string(i));
  else if (i >= 10 && i <= 13) pop(PopupMenu::KNAssign, std::to_string(i));
}

void Cmb_Common::Copy() {
  // Goes into state_, which outlives the window, so a copied section can still be pasted after
  // closing and reopening.
  state_.CommonCopyBuffer = app_.State().Combi.CombiEditBuffer->Common;
  mnuPaste_->setEnabled(true);
}

// An empty text from PutCommon means the section was accepted. On a refusal the user is told why,
// and the false result keeps callers from sending.
bool Cmb_Common::Put(const Bytes& common, const std::string& source) {
  // The combination's buffer takes a common section of its form only.
  if (const std::string why = app_.Combi().PutCommon(common); !why.empty()) {
    app_.Ui().ShowMessage(source + " was not put into the combination being edited: " + why +
                          ".\nNothing was changed.");
    return false;
  }
  return true;
}

void Cmb_Common::Paste() {
  if (state_.CommonCopyBuffer.empty()) return;
  if (Put(state_.CommonCopyBuffer, "The copied common section")) RebuildAndSend();
}

void Cmb_Common::Compare() {
  // The compare store changes only with the section it swapped in.
  CompareRecord store = state_.CommonCompareStore;
  Bytes common = app_.State().Combi.CombiEditBuffer->Common;
  // Swaps the two sections and flips Comparing, so the flag read on the next line already
  // describes what is about to be put in.
  ToggleCompareText(store, common);
  if (!Put(common, store.Comparing ? "The stored common section" : "The edited common section")) return;
  state_.CommonCompareStore = store;
  RebuildAndSend();
}

// Builds a complete initial combination for this model and cuts the common section out of it with
// the same range showEvent uses.
void Cmb_Common::Initialize() {
  const SectionRange& c = app_.Profile().Combi.Common;
  const Bytes initial = rec::Mid(MakeInitialCombi(app_.Profile().ModelCode), c.start, c.length);
  if (Put(initial, "The initial common section")) RebuildAndSend();
}

// Runs after Put has changed the buffer. An empty result means no combination could be built;
// CurrentCombi then keeps its old record and nothing is sent.
void Cmb_Common::RebuildAndSend() {
  const Bytes combi = app_.Combi().BuildCurrentCombi();
  if (combi.empty()) return;
  app_.State().Edit.CurrentCombi = combi;
  app_.Midi().SendCurrentCombiDump(combi, "the combination being edited was sent");
}

}  // namespace pel
