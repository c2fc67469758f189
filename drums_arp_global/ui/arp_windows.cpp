/*
 * Builds the arpeggiator, master EQ and valve windows and keeps them in step with the record being
 * edited. Each window registers itself as a view of the program, combination and song editors;
 * those push texts, values and redraws in, while control handlers send the user's changes out.
 * ApplyingReceivedData separates the two directions: while it is set, moving a slider to show a
 * record must not send a parameter back. The arpeggiator window also carries the pattern commands,
 * which work on CurrentPattern through the pattern model. Destructors take the view pointers out
 * again, because the editors hold them as plain pointers.
 */
#include "drums_arp_global/ui/arp_windows.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/item_names.h"
#include "app/sent_acts.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "banks/copy_buffers.h"
#include "midi/place_sends.h"
#include "banks/working_store.h"
#include "combi/combi_editor.h"
#include "drums_arp_global/arp_eq_valve.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/pattern_model.h"
#include "files/part_files.h"
#include "midi/loaded_transmit.h"
#include "midi/midi_sender.h"
#include "midi/small_transfers.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "program/program_editor.h"
#include "program/program_state.h"

namespace pel {
namespace {

// A set not named here, RedLed among them, gets the default pictures.
std::vector<QPixmap> Pics(Pictures set) {
  switch (set) {
    case Pictures::GreenLed: return LampPictures(115);
    case Pictures::MagentaLed: return LampPictures(117);
    case Pictures::OnOff: return LampPictures(121);
    default: return LampPictures(119);
  }
}

SwitchImage* Lamp(QWidget* parent, int index, Pictures set) {
  auto* s = new SwitchImage(SwitchKind::Lamp, parent);
  s->SetIndex(index);
  s->SetPictures(Pics(set));
  return s;
}

constexpr const char* kPresetMessage = "Current pattern is not a User Pattern!";

}  // namespace

// ---------------------------------------------------------------------------
// Arpeggiator window

// The combination and song engines write the same controls as the program
// engine, by their own names.
class A_Cnt_Arp::CombiSide : public CombiView {
 public:
  explicit CombiSide(A_Cnt_Arp& w) : w_(w) {}
  void SetText(CombiCtl c, int index, const std::string& text) override {
    // A combination control with no counterpart in this window maps to nothing, and the call is
    // dropped without effect.
    if (const std::optional<Ctl> ctl = Of(c)) w_.SetText(*ctl, index, text);
  }
  void SetValue(CombiCtl c, int index, int value) override {
    if (const std::optional<Ctl> ctl = Of(c)) w_.SetValue(*ctl, index, value);
  }
  void SetPicture(CombiCtl c, int index, Pictures set, int state) override {
    if (const std::optional<Ctl> ctl = Of(c)) w_.SetPicture(*ctl, index, set, state);
  }
  void Act(CombiAction a) override {
    if (a == CombiAction::UpdateArp) w_.UpdateArp();
    else if (a == CombiAction::UpdateArpPar) w_.UpdateArpPar();
  }
  bool IsVisible() const override { return w_.isVisible(); }
  // The arpeggiator whose section the window shows.
  std::string Tag() const override {
    // The caption's column decides when it is 1 or 2; otherwise the letter that
    // ShowArpeggiatorWindow left in the window's Tag is used, which may be empty.
    const int column = ArpCaptionOf(w_.app_).Column;
    return column == 1 ? "A" : column == 2 ? "B" : w_.Tag;
  }

 private:
  // Lists the controls this window shares with the combination and song engines. A control added
  // to the window for them needs a case here, or their writes to it are lost.
  static std::optional<Ctl> Of(CombiCtl c) {
    switch (c) {
      case CombiCtl::ParV: return Ctl::ParV;
      case CombiCtl::TPs: return Ctl::TPs;
      case CombiCtl::ArpSS: return Ctl::ArpSS;
      case CombiCtl::ArpS: return Ctl::ArpS;
      case CombiCtl::ArpP: return Ctl::ArpP;
      case CombiCtl::ArpV: return Ctl::ArpV;
      case CombiCtl::PtName: return Ctl::PtName;
      case CombiCtl::PtList: return Ctl::PtList;
      default: return std::nullopt;
    }
  }
  A_Cnt_Arp& w_;
};

// Builds the controls, then the menus, and registers with the three editors last, so a view call
// cannot reach a control that is not there yet.
A_Cnt_Arp::A_Cnt_Arp(Application& app, QWidget* owner)
    : QWidget(owner),
      FrameWindow(this, app.Windows(), {.Id = WindowId::A_Cnt_Arp, .Open = OpenFlag::Visible},
                  &app.Keys()),
      app_(app) {
  setObjectName("toolwindow");
  setStyleSheet(kToolWindowStyle);
  setWindowTitle("Arpeggiator");
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  PtName = MakeValue(this, -1, 220);
  left->addWidget(PtName);
  PtList = new QListWidget(this);
  PtList->setMinimumSize(230, 320);
  left->addWidget(PtList);
  // The end of the range is the absolute number of the last user pattern. With a first user
  // pattern of 5 and a last user number of 9 it is 14, so rows 0-14 are filled.
  RefreshPatternNames(0, app_.Profile().FirstUserPattern + app_.Profile().LastUserPattern);
  // itemClicked comes from the user's mouse and not from setCurrentRow, so marking a row in
  // UpdateArp or SetValue does not count as choosing a pattern. The row number is the absolute
  // pattern number.
  connect(PtList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { PatternChosen(PtList->row(item)); });
  namesListener_ = app_.Patterns().AddNamesListener([this](int a, int b) { RefreshPatternNames(a, b); });

  auto* right = new QGridLayout;
  top->addLayout(right);
  int row = 0;
  auto* head = new QHBoxLayout;
  ArpSS = Lamp(this, -1, Pictures::RedLed);
  head->addWidget(ArpSS);
  head->addWidget(Caption("TEMPO", this));
  TPs96 = MakeSlider(Qt::Horizontal, 40, 240, this, 96);
  head->addWidget(TPs96);
  ParV96 = MakeValue(this, 96, 70);
  head->addWidget(ParV96);
  auto* edit = new CommandPanel("&Edit", this, [this] { EditPattern(); });
  head->addWidget(edit);
  right->addLayout(head, row++, 0, 1, 3);
  // CanSend is false while received data is applied, so a tempo that UpdateArpPar puts on the
  // slider at that time is not sent back.
  connect(TPs96, &ValueSlider::Changed, this, [this](int v) {
    if (CanSend()) SendArpSettingsParameter(app_, 0, v);
  });
  CycleOnClick(ParV96, TPs96);
  // The switch toggles the stored state and sends the new value. A program has one switch, sent as
  // parameter 1. Otherwise the current arpeggiator decides: for B, ab is 1, so slot 2 of
  // CombiArpSwitches is flipped and parameter 3 is sent; for A it is slot 1 and parameter 2.
  connect(ArpSS, &SwitchImage::Clicked, this, [this] {
    if (!CanSend()) return;
    const ModeNumbers& m = app_.Profile().Modes;
    if (app_.State().Edit.CurrentMode == m.ProgramEdit) {
      int& on = app_.State().Program.ProgramArpOn;
      on = on ? 0 : 1;
      SendArpSettingsParameter(app_, 1, on);
    } else {
      const int ab = app_.State().Arp.CurrentArpeggiator == 1 ? 1 : 0;
      int& run = app_.State().Combi.CombiArpSwitches[static_cast<std::size_t>(ab + 1)];
      run = run ? 0 : 1;
      SendArpSettingsParameter(app_, ab + 2, run);
    }
  });

  right->addWidget(Caption("Resolution", this), row, 0);
  ArpP[1] = MakeValue(this, 1);
  right->addWidget(ArpP[1], row++, 2);
  Res = new QMenu(this);
  // The menu position is the value sent as parameter 1. Resolution has a label and this menu but
  // no slider, which is why UpdateArp leaves parameter 1 out when it moves sliders.
  for (int n = 0; n < 6; ++n)
    Res->addAction(QLatin(FormatNoteResolution(n)), this, [this, n] {
      if (CanSend()) SendArpParameter(app_, 1, n);
    });
  connect(ArpP[1], &ValueLabel::Clicked, this, [this] { Res->popup(ArpP[1]->mapToGlobal(QPoint(0, ArpP[1]->height()))); });

  // The number p serves three purposes: the arpeggio parameter that is sent, the slot in ArpV and
  // ArpP, and the number UpdateArp reads the record by. Numbers 6 to 9 are missing from the rows
  // because they are lamps, built further down.
  struct Row { int p; const char* caption; int min, max; };
  const Row rows[] = {{2, "Octave", 0, 3},       {3, "Gate", 0, 101},       {4, "Velocity", 0, 129},
                      {5, "Swing", -100, 100},   {10, "Top Key", 0, 127},   {11, "Bottom Key", 0, 127},
                      {12, "Top Velocity", 1, 127}, {13, "Bottom Velocity", 1, 127}};
  for (const Row& r : rows) {
    const auto i = static_cast<std::size_t>(r.p);
    right->addWidget(Caption(r.caption, this), row, 0);
    ArpV[i] = MakeSlider(Qt::Horizontal, r.min, r.max, this, r.p);
    ArpP[i] = MakeValue(this, r.p);
    right->addWidget(ArpV[i], row, 1);
    right->addWidget(ArpP[i], row++, 2);
    // The handler outlives the local rows table, so it captures a copy of the number and not the
    // row.
    const int p = r.p;
    connect(ArpV[i], &ValueSlider::Changed, this, [this, p](int v) { SliderMoved(p, v); });
    CycleOnClick(ArpP[i], ArpV[i]);
  }
  auto* lamps = new QHBoxLayout;
  const char* names[] = {"Sort", "Latch", "Key Sync", "Keyboard"};
  for (int p = 6; p <= 9; ++p) {
    ArpS[static_cast<std::size_t>(p)] = Lamp(this, p, Pictures::MagentaLed);
    lamps->addWidget(ArpS[static_cast<std::size_t>(p)]);
    lamps->addWidget(Caption(names[p - 6], this));
    connect(ArpS[static_cast<std::size_t>(p)], &SwitchImage::Clicked, this, [this, p] {
      if (!CanSend()) return;
      // The pointer leads to the state of this switch in the record's owner. Without one there is
      // nothing to flip, so nothing is sent.
      int* state = ArpSwitchState(app_, p);
      if (!state) return;
      *state = *state ? 0 : 1;
      SendArpParameter(app_, p, *state);
    });
  }
  right->addLayout(lamps, row++, 0, 1, 3);
  const char* controls[] = {"Gate Control", "Velocity Control"};
  for (int i = 0; i < 2; ++i) {
    right->addWidget(Caption(controls[i], this), row, 0);
    // The range goes below zero to fit the signed values UpdateArpPar decodes. The slider is
    // disabled because it only displays: it has no Changed handler, and its value is set from the
    // record.
    ACV[static_cast<std::size_t>(i)] = MakeSlider(Qt::Horizontal, -192, 64, this, i);
    ACV[static_cast<std::size_t>(i)]->setEnabled(false);
    ACP[static_cast<std::size_t>(i)] = MakeValue(this, i);
    right->addWidget(ACV[static_cast<std::size_t>(i)], row, 1);
    right->addWidget(ACP[static_cast<std::size_t>(i)], row++, 2);
  }
  right->setRowStretch(row, 1);

  // Pattern commands.
  mnuFile = new QMenu(this);
  mnuFile->addAction("&Load Pattern Bank ", this, [this] { LoadPatternBank(); });
  mnuFile->addAction("&Save Pattern Bank", this, [this] { SavePatternBank(); });
  mnuFile->addSeparator();
  // Exit hides the Pattern Edit window, not the arpeggiator window that builds this menu.
  mnuFile->addAction("&Exit", this, [this] { app_.Windows().Hide(WindowId::BANKS_Arp); });
  mnuEdit = new QMenu(this);
  mnuCopy = mnuEdit->addAction("&Copy", this, [this] { CopyPattern(); });
  mnuPaste = mnuEdit->addAction("&Paste", this, [this] { PastePattern(); });
  mnuEdit->addSeparator();
  mnuEdit->addAction("&Initialize Pattern", this, [this] { app_.Patterns().InitializePattern("a"); });
  QMenu* reset = mnuEdit->addMenu("&Reset");
  const std::pair<const char*, const char*> resets[] = {
      {"&Steps", "s"}, {"&Pitch", "p"}, {"&Velocity", "v"}, {"&Gates", "g"}, {"&Flam", "f"}};
  // The second string of a pair is the selector InitializePattern takes, so each entry clears one
  // aspect of the pattern and leaves the rest.
  for (const auto& r : resets) {
    const std::string what = r.second;
    reset->addAction(r.first, this, [this, what] {
      // Qt stacks override cursors, so this call needs exactly one matching restore or the wait
      // cursor stays.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      app_.Patterns().InitializePattern(what);
      QApplication::restoreOverrideCursor();
    });
  }
  mnuMidi = new QMenu(this);
  mnuGet = mnuMidi->addAction("&Receive Pattern", this, [this] { ReceivePattern(); });
  mnuSend = mnuMidi->addAction("&Transmit", this, [this] { TransmitPattern(); });
  mnuMidi->addSeparator();
  mnuMidi->addAction("Receive &All Patterns", this, [this] { ShowReceiveWindow(app_, sysex::kRequestPattern); });
  mnuMidi->addAction("Transmit All &Patterns", this, [this] { ShowTransmitWindow(app_, 105, 0); });

  // Plain E opens the pattern editor and reports the key as taken; other keys, and E with a
  // modifier, are reported as not taken.
  OwnKey = [this](int key, int shift) {
    if (shift == 0 && key == 'E') {
      EditPattern();
      return true;
    }
    return false;
  };
  // An editor has one arpeggiator slot, so the window built last receives the calls. The
  // combination and song editors share one adapter, since both speak the CombiView interface.
  app_.Program().Views().Arp = this;
  combiSide_ = std::make_unique<CombiSide>(*this);
  app_.Combi().Views().Arp = combiSide_.get();
  app_.Song().Views().Arp = combiSide_.get();
}

// A slot is cleared only if it still points here, so a window that registered later keeps its
// place. The names listener captures this object and has to go too, or the next rename would call
// into a destroyed window.
A_Cnt_Arp::~A_Cnt_Arp() {
  if (app_.Program().Views().Arp == this) app_.Program().Views().Arp = nullptr;
  for (CombiEditor* e : {&app_.Combi(), &app_.Song()})
    if (e->Views().Arp == combiSide_.get()) e->Views().Arp = nullptr;
  app_.Patterns().RemoveNamesListener(namesListener_);
}

// Rewrites the names of absolute patterns first to last, both included. The list is first grown to
// its full length, which lets a call for a few patterns work on a short list, and the range is
// clamped to the rows that exist.
void A_Cnt_Arp::RefreshPatternNames(int first, int last) {
  const ModelProfile& p = app_.Profile();
  const int count = p.FirstUserPattern + p.LastUserPattern + 1;
  while (PtList->count() < count) PtList->addItem(QString());
  for (int n = std::max(0, first); n <= std::min(last, count - 1); ++n)
    PtList->item(n)->setText(QLatin(GetPatternName(app_.Image(), n)));
}

// Arpeggio changes go out only in program edit, combination edit and sequencer mode, and not while
// received data is being shown.
bool A_Cnt_Arp::CanSend() const {
  const AppState& s = app_.State();
  const ModeNumbers& m = s.Profile.Modes;
  const int mode = s.Edit.CurrentMode;
  return !s.Run.ApplyingReceivedData && (mode == m.ProgramEdit || mode == m.CombiEdit || mode == m.Sequencer);
}

void A_Cnt_Arp::SliderMoved(int p, int value) {
  if (!CanSend()) return;
  // Key and velocity ranges stay ordered: the partner follows first.
  auto partner = [this](int q) { return ArpV[static_cast<std::size_t>(q)]; };
  // With Bottom Key at 50, moving Top Key to 40 finds 40 below 50 and sets Bottom Key to 40 before
  // Top Key itself is sent. Equal values move nothing, so if the partner's own change comes back
  // through here, it finds the pair in order and stops.
  if (p == 10 && value < partner(11)->Value()) partner(11)->SetValue(value);
  if (p == 11 && value > partner(10)->Value()) partner(10)->SetValue(value);
  if (p == 12 && value < partner(13)->Value()) partner(13)->SetValue(value);
  if (p == 13 && value > partner(12)->Value()) partner(12)->SetValue(value);
  SendArpParameter(app_, p, value);
}

// Makes the clicked row the current pattern. Outside the edit modes nothing is sent, but the
// choice still becomes CurrentPattern, so the pattern commands work on it.
void A_Cnt_Arp::PatternChosen(int row) {
  if (row < 0 || app_.State().Run.ApplyingReceivedData) return;
  if (CanSend()) SendArpParameter(app_, 0, row);
  AppState& s = app_.State();
  s.Edit.CurrentPattern = row;
  PtName->SetText(Latin(PtList->item(row)->text()));
  // Loaded is asked, not Get, so that only a Pattern Edit window that is already there follows the
  // choice; when there is none the cast gives null.
  if (auto* edit = dynamic_cast<PatternEditor*>(app_.Windows().Loaded(WindowId::BANKS_Arp))) edit->FollowPattern(row);
}

// Shows the arpeggio section of the record being edited. Labels and lamps are written on each
// call, but sliders and the list row move only while ApplyingReceivedData is set, because outside
// it a moved slider would count as the user's change. With no section, just the tooltip and title
// are refreshed.
void A_Cnt_Arp::UpdateArp() {
  const ArpCaption cap = ArpCaptionOf(app_);
  ArpSS->setToolTip(QLatin(cap.Caption + " On/Off"));
  setWindowTitle(cap.Caption.empty() ? "Arpeggiator" : QLatin(cap.Caption));
  const Bytes* sec = ArpSectionOf(app_);
  if (!sec || sec->empty()) return;
  AppState& s = app_.State();
  const int pattern = ArpPatternOf(*sec);
  // Kept even for a preset: EditPattern and the copy, paste, receive and transmit commands take
  // their pattern from here.
  s.Edit.CurrentPattern = pattern;
  PtName->SetText(ArpValueText(app_, 0, pattern));
  if (s.Run.ApplyingReceivedData && pattern < PtList->count()) PtList->setCurrentRow(pattern);
  for (int p : {1, 2, 3, 4, 5, 10, 11, 12, 13}) {
    const int v = ArpValueOf(*sec, p);
    ArpP[static_cast<std::size_t>(p)]->SetText(ArpValueText(app_, p, v));
    if (p != 1 && s.Run.ApplyingReceivedData) ArpV[static_cast<std::size_t>(p)]->SetValue(v);
  }
  for (int p = 6; p <= 9; ++p) {
    const int v = ArpValueOf(*sec, p);
    // The stored state is brought level with the record, so the next click on the lamp flips the
    // value shown. The lamp is set even where there is no state to store.
    if (int* state = ArpSwitchState(app_, p)) *state = v;
    ArpS[static_cast<std::size_t>(p)]->SetState(v);
  }
}

// Shows tempo, the on/off switch and the controller amounts from the settings section, whose
// layout differs between a program and a combination or song. The tempo slider is set whatever the
// flag says, so showEvent and ShowArpeggiatorWindow raise ApplyingReceivedData around this call.
void A_Cnt_Arp::UpdateArpPar() {
  const Bytes* sec = ArpSettingsSectionOf(app_);
  const bool program = SectionOwnerOf(app_) == SectionOwner::Program;
  // The gate and velocity control rows are filled from a program's section alone, so they are
  // hidden for the other owners, even when no section is found.
  for (int i = 0; i < 2; ++i) {
    ACV[static_cast<std::size_t>(i)]->setVisible(program);
    ACP[static_cast<std::size_t>(i)]->setVisible(program);
  }
  if (!sec || sec->empty()) return;
  AppState& s = app_.State();
  if (program) {
    // A program keeps the two controller amounts in bytes 1 and 2, the tempo in byte 3 and the
    // switch in bit 0 of byte 4.
    const int tempo = rec::Get(*sec, 3);
    ParV96->SetText(NumberText(tempo) + " bpm");
    TPs96->SetValue(tempo);
    s.Program.ProgramArpOn = rec::GetBits(*sec, 4, 0, 1);
    ArpSS->SetPictures(Pics(Pictures::RedLed));
    ArpSS->SetState(s.Program.ProgramArpOn);
    for (int i = 0; i < 2; ++i) {
      int v = rec::Get(*sec, i + 1);
      // Bytes above 64 stand for negative amounts: 64 stays 64, 65 becomes -191 and 255 becomes
      // -1, all within the slider's range.
      if (v > 64) v -= 256;
      ACP[static_cast<std::size_t>(i)]->SetText(NumberText(v));
      ACV[static_cast<std::size_t>(i)]->SetValueQuietly(v);
    }
    return;
  }
  // Here the tempo is byte 1, and byte 2 holds both run switches: bit 1 for arpeggiator A, bit 2
  // for B.
  const int tempo = rec::Get(*sec, 1);
  ParV96->SetText(NumberText(tempo) + " bpm");
  TPs96->SetValue(tempo);
  const int ab = s.Arp.CurrentArpeggiator == 1 ? 1 : 0;
  const int run = rec::GetBits(*sec, 2, 1 + ab, 1);
  // The same slot the ArpSS click flips, so the click starts from the record's value.
  s.Combi.CombiArpSwitches[static_cast<std::size_t>(ab + 1)] = run;
  ArpSS->SetPictures(Pics(Pictures::OnOff));
  ArpSS->SetState(run);
}

void A_Cnt_Arp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  AppState& s = app_.State();
  const ModeNumbers& m = s.Profile.Modes;
  s.Arp.ArpWindowVisible = true;
  // CanSend refuses in the plain play modes, so showing the window asks for the matching edit
  // mode.
  if (s.Edit.CurrentMode == m.Combi) app_.Midi().SendModeChange(m.CombiEdit);
  else if (s.Edit.CurrentMode == m.Program) app_.Midi().SendModeChange(m.ProgramEdit);
  // The old value is put back rather than false, because the window may be shown while received
  // data is already being applied.
  const bool was = s.Run.ApplyingReceivedData;
  s.Run.ApplyingReceivedData = true;
  UpdateArp();
  UpdateArpPar();
  s.Run.ApplyingReceivedData = was;
}

void A_Cnt_Arp::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  app_.State().Arp.ArpWindowVisible = false;
}

// Opens the Pattern Edit window on the current pattern. A preset cannot be edited, so it only
// brings up a notice. User patterns follow the presets in the absolute numbering: with a first
// user pattern of 5, absolute 12 opens as user pattern 7.
void A_Cnt_Arp::EditPattern() {
  const AppState& s = app_.State();
  const int current = s.Edit.CurrentPattern;
  if (current < s.Profile.FirstUserPattern) {
    QuestionOptions only;
    app_.Ui().ShowQuestion("Pattern " + GetPatternName(app_.Image(), current) + " Selected!\r\nSelect User Pattern to edit.",
                           only);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (auto* edit = dynamic_cast<PatternEditor*>(app_.Windows().Get(WindowId::BANKS_Arp)))
    edit->OpenOnUserPattern(current - s.Profile.FirstUserPattern);
  QApplication::restoreOverrideCursor();
}

// ProgramView -------------------------------------------------------------

void A_Cnt_Arp::SetText(Ctl c, int index, const std::string& text) {
  // ArpP has gaps, such as the lamp numbers 6 to 9, so the slot is tested for null as well as the
  // index for range.
  if (c == Ctl::ArpP && index >= 0 && index < 14 && ArpP[static_cast<std::size_t>(index)])
    ArpP[static_cast<std::size_t>(index)]->SetText(text);
  else if (c == Ctl::PtName) PtName->SetText(text);
  else if (c == Ctl::ParV && index == 96) ParV96->SetText(text);
}

void A_Cnt_Arp::SetValue(Ctl c, int index, int value) {
  if (c == Ctl::ArpV && index >= 0 && index < 14 && ArpV[static_cast<std::size_t>(index)]) {
    // A slider or list row moves only while received data is applied; at other times the call is
    // ignored, which leaves the control where the user has it.
    if (app_.State().Run.ApplyingReceivedData) ArpV[static_cast<std::size_t>(index)]->SetValue(value);
  } else if (c == Ctl::PtList) {
    if (app_.State().Run.ApplyingReceivedData && value >= 0 && value < PtList->count()) PtList->setCurrentRow(value);
  } else if (c == Ctl::TPs && index == 96) {
    TPs96->SetValue(value);
  }
}

// Only ArpSS takes the picture set that is passed, as its look differs between owners. The four
// lamps keep the pictures they were built with.
void A_Cnt_Arp::SetPicture(Ctl c, int index, Pictures set, int state) {
  if (c == Ctl::ArpSS) {
    ArpSS->SetPictures(Pics(set));
    ArpSS->SetState(state);
  } else if (c == Ctl::ArpS && index >= 6 && index <= 9) {
    ArpS[static_cast<std::size_t>(index)]->SetState(state);
  }
}

void A_Cnt_Arp::Act(ViewAction a) {
  if (a == ViewAction::UpdateArp) UpdateArp();
  else if (a == ViewAction::UpdateArpPar) UpdateArpPar();
}

// Pattern commands ----------------------------------------------------------

void A_Cnt_Arp::LoadPatternBank() {
  // Loads a pattern file, stores its patterns through the model, redraws the current one and
  // offers to send them. A load that does not succeed ends before the editor's own image has been
  // touched.
  const ModelProfile& p = app_.Profile();
  // The file goes into a copy first: the patterns reach the image, the
  // store and the lists together through the model.
  TritonImage loaded = app_.Image();
  std::string title = app_.Image().PatternTitle;
  if (!LoadPartFromFile(app_, loaded, 0, kKindPatternsLoad, title)) return;
  app_.Image().PatternTitle = title;
  // The copy's gate took the file's patterns: the model's takes them too.
  std::map<int, Bytes> patterns;
  // Patterns are keyed by user number, not absolute number. Empty places are left out, and
  // StoreAllPatterns lets places it is not given keep their contents.
  for (int n = 0; n < loaded.PatternPlaces(); ++n)
    if (!loaded.Pattern(p.FirstUserPattern + n).empty()) patterns.emplace(n, loaded.Pattern(p.FirstUserPattern + n));
  if (const std::string why = app_.Patterns().StoreAllPatterns(patterns); !why.empty()) {
    app_.Ui().ShowMessage(title + "\n" + why + ".\nNot loaded.");
    return;
  }
  // The store may have replaced the pattern on show, so it is drawn again; a preset, reported as
  // -1, needs no redraw.
  const int user = app_.Patterns().CurrentUserPattern();
  if (user >= 0) {
    app_.State().Run.ApplyingReceivedData = true;
    app_.Patterns().ShowPattern(app_.Patterns().UserPattern(user), user);
    app_.State().Run.ApplyingReceivedData = false;
  }
  // The editor holds the patterns now: a transmission that leaves the
  // instrument without them says so.
  if (app_.Ui().ShowConfirm("Send Loaded bank to " + p.ModelName + "?"))
    TransmitLoaded(app_.Transfer().Transmit(), p.ModelName, LoadedPatterns("the user patterns loaded from " + title),
                   [this] { ShowTransmitWindow(app_, 105, 0); });
}

void A_Cnt_Arp::SavePatternBank() {
  SavePartToFile(app_, app_.Image(), 0, kKindPatternsSave);
}

void A_Cnt_Arp::CopyPattern() {
  // Presets come back as -1 and are refused with a message, because UserPattern takes user
  // numbers.
  const int user = app_.Patterns().CurrentUserPattern();
  if (user < 0) {
    app_.Ui().ShowMessage(std::string(kPresetMessage) + "\r\nSelect User Pattern first.");
    return;
  }
  CopyPatternToBuffer(app_, app_.Patterns().UserPattern(user));
}

void A_Cnt_Arp::PastePattern() {
  // A reference to the live buffer, not a copy: its contents can change while the question is
  // open, which is why the size is tested again before the write. An empty or partial buffer ends
  // the command without a message.
  const CopyBuffers& c = app_.State().Copies;
  if (c.Pattern().size() != static_cast<std::size_t>(form::kPattern)) return;
  // The target is fixed before the question, so a change of CurrentPattern while it is open does
  // not redirect the paste.
  const int user = app_.Patterns().CurrentUserPattern();
  if (user < 0) {
    app_.Ui().ShowMessage(std::string(kPresetMessage) + "\r\nSelect User Pattern first.");
    return;
  }
  if (!app_.Ui().ShowConfirm("User Pattern " + GetPatternName(app_.Image(), app_.State().Edit.CurrentPattern) +
                             " will be replaced!"))
    return;
  // The window may have closed while the question was up (the instrument
  // left program edit). The paste goes ahead all the same: the question
  // named the pattern it replaces, and the pattern and the copy are the
  // program's, not the window's.
  if (c.Pattern().size() != static_cast<std::size_t>(form::kPattern)) return;
  // A write into the instrument's user pattern: the editor's takes the copy
  // once the instrument acknowledged it (at once off line).
  app_.Patterns().WriteUserPattern(user, c.Pattern());
}

// Shows the held copy of the current user pattern, then requests that pattern from the instrument.
// For a preset it does nothing and gives no message.
void A_Cnt_Arp::ReceivePattern() {
  const int u = app_.Patterns().CurrentUserPattern();
  if (u < 0) return;
  app_.State().Run.ApplyingReceivedData = true;
  app_.Patterns().ShowPattern(app_.Patterns().UserPattern(u), u);
  app_.State().Run.ApplyingReceivedData = false;
  RequestUserPattern(app_, u);
}

void A_Cnt_Arp::TransmitPattern() {
  const int u = app_.Patterns().CurrentUserPattern();
  if (u < 0) return;
  // The pattern the editor holds, taken (and settled) on the instrument's
  // ACK.
  SendHeldPlace(app_, HeldPlace::Pattern, u);
}

// ---------------------------------------------------------------------------
// Master EQ

A_Cnt_EQ::A_Cnt_EQ(Application& app, QWidget* owner)
    : QWidget(owner),
      FrameWindow(this, app.Windows(), {.Id = WindowId::A_Cnt_EQ, .Open = OpenFlag::Visible},
                  &app.Keys()),
      app_(app) {
  setObjectName("toolwindow");
  setStyleSheet(kToolWindowStyle);
  setWindowTitle("Master EQ");
  auto* grid = new QGridLayout(this);
  // The rows hold the addresses of the member pointers, so the loop can create each control and
  // store it in its member in one pass.
  struct Row { const char* caption; ValueSlider** slider; ValueLabel** label; int min, max, parameter; };
  // The last number is the EQ parameter that is sent. It follows kind rather than band: gains are
  // 0 to 2, frequencies 3 to 5 and the mid Q is 6.
  const Row rows[] = {{"Low Gain", &KGain[0], &PGain[0], -36, 36, 0}, {"Low Freq", &KFrq[0], &PFrq[0], 0, 49, 3},
                      {"Mid Gain", &KGain[1], &PGain[1], -36, 36, 1}, {"Mid Freq", &KFrq[1], &PFrq[1], 0, 97, 4},
                      {"Mid Q", &KQ, &PQ, 0, 95, 6},                  {"Hi Gain", &KGain[2], &PGain[2], -36, 36, 2},
                      {"Hi Freq", &KFrq[2], &PFrq[2], 0, 195, 5}};
  int r = 0;
  for (const Row& row : rows) {
    grid->addWidget(Caption(row.caption, this), r, 0);
    *row.slider = MakeSlider(Qt::Horizontal, row.min, row.max, this, row.parameter);
    *row.label = MakeValue(this, row.parameter, 90);
    grid->addWidget(*row.slider, r, 1);
    grid->addWidget(*row.label, r++, 2);
    const int p = row.parameter;
    connect(*row.slider, &ValueSlider::Changed, this, [this, p](int v) {
      if (app_.State().Run.ApplyingReceivedData) return;
      app_.Midi().SendEqParameter(p, v);
    });
    CycleOnClick(*row.label, *row.slider);
  }
  DMod = new QMenu(this);
  const auto& sources = app_.State().Names.DmodSourceNames;
  for (int n = 0; n < 32; ++n) {
    // A source missing from the name list appears by its number, so the menu has its 32 entries
    // however short the list is.
    const std::string caption = n == 0 ? " OFF" : (n < static_cast<int>(sources.size()) ? sources[static_cast<std::size_t>(n)] : NumberText(n));
    DMod->addAction(QLatin(caption), this, [this, n] {
      if (app_.State().Run.ApplyingReceivedData) return;
      // One menu serves both modulation labels. The label click sets DModTag before the popup, and
      // the tag picks parameter 7 for low or 8 for high.
      if (DModTag == "L") app_.Midi().SendEqParameter(7, n);
      else if (DModTag == "H") app_.Midi().SendEqParameter(8, n);
    });
  }
  CntCh = new QMenu(this);
  for (int n = 0; n <= 16; ++n)
    CntCh->addAction(QLatin(EqChannelText(n)), this, [this, n] {
      // The control channel goes out as an MFX group parameter, not an EQ one, and only in
      // combination edit or sequencer mode. Its 17 choices are 0 to 16.
      const ModeNumbers& m = app_.Profile().Modes;
      const int mode = app_.State().Edit.CurrentMode;
      if (mode == m.CombiEdit || mode == m.Sequencer) app_.Midi().SendMfxGroupParameter(12, n);
    });
  const char* frames[] = {"Low Dyn Mod", "High Dyn Mod", "Control Chn."};
  auto* bottom = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->addWidget(Caption(frames[i], box));
    PMv[static_cast<std::size_t>(i)] = MakeValue(box, i, 140);
    v->addWidget(PMv[static_cast<std::size_t>(i)]);
    bottom->addWidget(box);
    // Kept so that showEvent can hide the whole control channel box, caption included.
    if (i == 2) qSdc = box;
    connect(PMv[static_cast<std::size_t>(i)], &ValueLabel::Clicked, this, [this, i] {
      QWidget* at = PMv[static_cast<std::size_t>(i)];
      const QPoint pos = at->mapToGlobal(QPoint(0, at->height()));
      if (i == 2) {
        CntCh->popup(pos);
      } else {
        DModTag = i == 0 ? "L" : "H";
        DMod->popup(pos);
      }
    });
  }
  grid->addLayout(bottom, r, 0, 1, 3);
  // One object serves the three editors directly: it has overloads for both sets of control names,
  // so it needs no adapter like the arpeggiator's.
  app_.Program().Views().Eq = this;
  app_.Combi().Views().Eq = this;
  app_.Song().Views().Eq = this;
}

A_Cnt_EQ::~A_Cnt_EQ() {
  if (app_.Program().Views().Eq == this) app_.Program().Views().Eq = nullptr;
  for (CombiEditor* e : {&app_.Combi(), &app_.Song()})
    if (e->Views().Eq == this) e->Views().Eq = nullptr;
}

void A_Cnt_EQ::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  AppState& s = app_.State();
  const ModeNumbers& m = s.Profile.Modes;
  s.Arp.EqWindowVisible = true;
  const int mode = s.Edit.CurrentMode;
  if (mode == m.Combi) app_.Midi().SendModeChange(m.CombiEdit);
  else if (mode == m.Program) app_.Midi().SendModeChange(m.ProgramEdit);
  // The mode was read before the edit mode was requested, so plain combination mode has to count
  // here too, or the control channel would be hidden on opening from it.
  qSdc->setVisible(mode == m.Combi || mode == m.CombiEdit || mode == m.Sequencer);
  const bool was = s.Run.ApplyingReceivedData;
  s.Run.ApplyingReceivedData = true;
  UpdateEQ();
  s.Run.ApplyingReceivedData = was;
}

void A_Cnt_EQ::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  app_.State().Arp.EqWindowVisible = false;
}

// Reads the section as gains in bytes 1 to 3, frequencies in 4 to 6, Q in 7, the modulation
// sources in 8 and 9 and the control channel in 10. EqValueText takes these positions, which for
// gains and Q are one above the parameter sent: mid gain is position 2 but goes out as parameter
// 1.
void A_Cnt_EQ::UpdateEQ() {
  const Bytes* sec = EqSectionOf(app_);
  if (!sec || sec->empty()) return;
  // Labels are written on each call, sliders only while received data is applied, as moving them
  // otherwise would send the values out.
  const bool applying = app_.State().Run.ApplyingReceivedData;
  for (int i = 0; i < 3; ++i) {
    const int gain = SignedGain(rec::Get(*sec, i + 1));
    PGain[static_cast<std::size_t>(i)]->SetText(EqValueText(app_, i + 1, gain));
    if (applying) KGain[static_cast<std::size_t>(i)]->SetValue(gain);
    const int f = rec::Get(*sec, i + 4);
    PFrq[static_cast<std::size_t>(i)]->SetText(EqValueText(app_, i + 4, f));
    if (applying) KFrq[static_cast<std::size_t>(i)]->SetValue(f);
  }
  const int q = rec::Get(*sec, 7);
  PQ->SetText(EqValueText(app_, 7, q));
  if (applying) KQ->SetValue(q);
  PMv[0]->SetText(EqValueText(app_, 8, rec::Get(*sec, 8)));
  PMv[1]->SetText(EqValueText(app_, 9, rec::Get(*sec, 9)));
  PMv[2]->SetText(EqValueText(app_, 10, rec::Get(*sec, 10)));
}

void A_Cnt_EQ::SetText(Ctl c, int index, const std::string& text) {
  if (c == Ctl::PGain && index >= 0 && index < 3) PGain[static_cast<std::size_t>(index)]->SetText(text);
  else if (c == Ctl::PFrq && index >= 0 && index < 3) PFrq[static_cast<std::size_t>(index)]->SetText(text);
  else if (c == Ctl::PQ) PQ->SetText(text);
  else if (c == Ctl::PMv && index >= 0 && index < 3) PMv[static_cast<std::size_t>(index)]->SetText(text);
}

void A_Cnt_EQ::SetValue(Ctl c, int index, int value) {
  if (!app_.State().Run.ApplyingReceivedData) return;
  if (c == Ctl::KGain && index >= 0 && index < 3) KGain[static_cast<std::size_t>(index)]->SetValue(value);
  else if (c == Ctl::KFrq && index >= 0 && index < 3) KFrq[static_cast<std::size_t>(index)]->SetValue(value);
  else if (c == Ctl::KQ) KQ->SetValue(value);
}

void A_Cnt_EQ::Act(ViewAction a) {
  if (a == ViewAction::UpdateEQ) UpdateEQ();
}

// Translates the combination engine's names and hands over to the program overload, so the index
// checks are kept in one place.
void A_Cnt_EQ::SetText(CombiCtl c, int index, const std::string& text) {
  switch (c) {
    case CombiCtl::PGain: SetText(Ctl::PGain, index, text); break;
    case CombiCtl::PFrq: SetText(Ctl::PFrq, index, text); break;
    case CombiCtl::PQ: SetText(Ctl::PQ, index, text); break;
    case CombiCtl::PMv: SetText(Ctl::PMv, index, text); break;
    default: break;
  }
}

// Going through the program overload also keeps its rule that sliders move only while received
// data is applied.
void A_Cnt_EQ::SetValue(CombiCtl c, int index, int value) {
  switch (c) {
    case CombiCtl::KGain: SetValue(Ctl::KGain, index, value); break;
    case CombiCtl::KFrq: SetValue(Ctl::KFrq, index, value); break;
    case CombiCtl::KQ: SetValue(Ctl::KQ, index, value); break;
    default: break;
  }
}

void A_Cnt_EQ::Act(CombiAction a) {
  if (a == CombiAction::UpdateEQ) UpdateEQ();
}

// ---------------------------------------------------------------------------
// Valve settings

ValveSet::ValveSet(Application& app, QWidget* owner)
    : QWidget(owner),
      FrameWindow(this, app.Windows(), {.Id = WindowId::ValveSet}, &app.Keys()),
      app_(app) {
  setObjectName("toolwindow");
  setStyleSheet(kToolWindowStyle);
  setWindowTitle("Valve Settings");
  auto* grid = new QGridLayout(this);
  auto* file = new QMenu(this);
  file->addAction("Copy Valve Settings", this, [this] { CopyValveSettings(); });
  file->addAction("Paste Valve Settings", this, [this] { PasteValveSettings(); });
  // The panel is made without a click action because the action needs the finished panel to place
  // the menu under it.
  auto* filePanel = new CommandPanel("File", this, nullptr);
  filePanel->SetClick([file, filePanel] { file->popup(filePanel->mapToGlobal(QPoint(0, filePanel->height()))); });
  grid->addWidget(filePanel, 0, 0, Qt::AlignLeft);
  grid->addWidget(Caption("VALVE ON/OFF", this), 1, 0);
  ValvON = Lamp(this, 0, Pictures::RedLed);
  grid->addWidget(ValvON, 1, 1, Qt::AlignLeft);
  connect(ValvON, &SwitchImage::Clicked, this, [this] {
    // ValveValue gives a pointer to the stored value, so the toggle changes the state itself. Any
    // nonzero value counts as on and turns to 0.
    int* on = ValveValue(app_, 0);
    *on = 1 - (*on ? 1 : 0);
    ValvON->SetState(*on);
    Send_Korg_Valve(app_, 0, *on);
  });
  // The first caption is blank because parameter 0 is the on/off switch, which has a lamp instead
  // of a slider; index and parameter number thus stay equal.
  const char* captions[] = {"", "PLACEMENT", "INPUT TRIM", "ULTRA BOOST", "GAIN", "OUTPUT LEVEL",
                            "ULTRA PAN", "BUS SELECT", "SEND 1 LEVEL", "SEND 2 LEVEL", "MIDI CHANNEL"};
  for (int i = 1; i <= 10; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const int max = i == 1 ? 1 : i == 7 ? 9 : i == 10 ? 16 : 127;
    auto* cap = Caption(captions[i], this);
    Captions[at] = cap;
    TPs[at] = MakeSlider(Qt::Horizontal, 0, max, this, i);
    TPv[at] = MakeValue(this, i, 80);
    grid->addWidget(cap, i + 1, 0);
    grid->addWidget(TPs[at], i + 1, 1);
    grid->addWidget(TPv[at], i + 1, 2);
    // A user's move updates label, store and instrument together. While received data is applied
    // none of this runs, which is why Show_Valve writes the labels itself.
    connect(TPs[at], &ValueSlider::Changed, this, [this, i](int v) {
      if (app_.State().Run.ApplyingReceivedData) return;
      TPv[static_cast<std::size_t>(i)]->SetText(ValveLabel(i, v));
      *ValveValue(app_, i) = v;
      Send_Korg_Valve(app_, i, v);
    });
    CycleOnClick(TPv[at], TPs[at]);
  }
  app_.Program().Views().Valve = this;
  app_.Combi().Views().Valve = this;
  app_.Song().Views().Valve = this;
}

ValveSet::~ValveSet() {
  if (app_.Program().Views().Valve == this) app_.Program().Views().Valve = nullptr;
  for (CombiEditor* e : {&app_.Combi(), &app_.Song()})
    if (e->Views().Valve == this) e->Views().Valve = nullptr;
}

void ValveSet::Act(ViewAction a) {
  if (a == ViewAction::ShowValve) Show_Valve();
}

void ValveSet::Act(CombiAction a) {
  if (a == CombiAction::ShowValve) Show_Valve();
}

void ValveSet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  // The MIDI channel row is hidden in program edit and shown in combination edit and sequencer
  // mode. In other modes it stays as it was last set.
  if (mode == m.ProgramEdit || mode == m.CombiEdit || mode == m.Sequencer) {
    const bool channel = mode != m.ProgramEdit;
    Captions[10]->setVisible(channel);
    TPs[10]->setVisible(channel);
    TPv[10]->setVisible(channel);
  }
  Show_Valve();
}

// Puts the stored values on the controls without sending them. Sliders are moved with the flag
// raised, which silences their handlers, and the labels follow in a second pass.
void ValveSet::Show_Valve() {
  ValvON->SetState(*ValveValue(app_, 0));
  AppState& s = app_.State();
  const bool was = s.Run.ApplyingReceivedData;
  s.Run.ApplyingReceivedData = true;
  for (int i = 1; i <= 10; ++i) TPs[static_cast<std::size_t>(i)]->SetValue(*ValveValue(app_, i));
  s.Run.ApplyingReceivedData = was;
  for (int i = 1; i <= 10; ++i) TPv[static_cast<std::size_t>(i)]->SetText(ValveLabel(i, *ValveValue(app_, i)));
}

void ValveSet::CopyValveSettings() {
  // The copy includes the MIDI channel at 10, whatever the mode.
  for (int i = 0; i <= 10; ++i) app_.State().Arp.ValveCopyBuffer[static_cast<std::size_t>(i)] = *ValveValue(app_, i);
}

void ValveSet::PasteValveSettings() {
  for (int i = 0; i <= 10; ++i) *ValveValue(app_, i) = app_.State().Arp.ValveCopyBuffer[static_cast<std::size_t>(i)];
  // Has to come before the sending below, which reads parameters 1 and up from the sliders this
  // call sets.
  Show_Valve();
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  // In program edit the channel, parameter 10, is stored but not sent. Outside the three edit
  // modes last stays -1 and the loop sends nothing.
  int last = -1;
  if (mode == m.ProgramEdit) last = 9;
  else if (mode == m.CombiEdit || mode == m.Sequencer) last = 10;
  for (int i = 0; i <= last; ++i)
    Send_Korg_Valve(app_, i, i == 0 ? *ValveValue(app_, 0) : TPs[static_cast<std::size_t>(i)]->Value());
}

// ---------------------------------------------------------------------------

void ShowArpeggiatorWindow(Application& app, int arpeggiator) {
  auto* w = dynamic_cast<A_Cnt_Arp*>(app.Windows().Get(WindowId::A_Cnt_Arp));
  if (!w) return;
  // Arpeggiator 1 is B and any other number from 0 up is A. A negative number means no particular
  // one: the tag is cleared and CurrentArpeggiator keeps its value.
  if (arpeggiator >= 0) {
    app.State().Arp.CurrentArpeggiator = arpeggiator == 1 ? 1 : 0;
    w->Tag = arpeggiator == 1 ? "B" : "A";
  } else {
    w->Tag.clear();
  }
  // A window already on screen gets no new show event, so it is refreshed here for the newly
  // chosen arpeggiator. A hidden one is refreshed by its own showEvent.
  if (w->isVisible()) {
    AppState& s = app.State();
    const bool was = s.Run.ApplyingReceivedData;
    s.Run.ApplyingReceivedData = true;
    w->UpdateArp();
    w->UpdateArpPar();
    s.Run.ApplyingReceivedData = was;
  }
  w->ShowWindow();
}

// Registers how to make the three windows and builds none of them yet. The factories hold a
// reference to the application, which must outlive them.
void InstallArpWindows(Application& app, QWidget* owner) {
  WindowRegistry& w = app.Windows();
  w.SetFactory(WindowId::A_Cnt_Arp, [&app, owner]() -> ManagedWindow* { return new A_Cnt_Arp(app, owner); });
  w.SetFactory(WindowId::A_Cnt_EQ, [&app, owner]() -> ManagedWindow* { return new A_Cnt_EQ(app, owner); });
  w.SetFactory(WindowId::ValveSet, [&app, owner]() -> ManagedWindow* {
    // Tested when the window is asked for, not at installation, so the setting at that moment
    // counts.
    if (!app.State().Run.ExtremeFeatures) return nullptr;  // offered on the Extreme only
    return new ValveSet(app, owner);
  });
}

}  // namespace pel
