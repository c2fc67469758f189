/*
 * Keeps the pattern editing window, the editor's image of the user patterns and the instrument in
 * step. Edits go through TP and ToggleStepTone, which change the step table at once and send a
 * parameter change. A parameter change to be applied goes into a copy of the record, then to the
 * image, and reaches the window only if the image took it and that pattern is shown. Whole
 * patterns arrive as dumps, which update image, store and window, or leave through
 * WriteUserPattern. While the shared ApplyingReceivedData flag is set, TP draws without sending.
 */
#include "drums_arp_global/pattern_model.h"

#include <algorithm>
#include <cctype>

#include "app/application.h"
#include "app/codec.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/item_names.h"
#include "app/parameter_changes.h"
#include "app/record_rules.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "midi/place_sends.h"
#include "banks/working_store.h"
#include "drums_arp_global/arp_state.h"
#include "files/editor_part_sends.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"

namespace pel {
namespace {

// Signed byte of a step as the displays read it: above 99 it stands for the
// byte minus 256.
int StepSigned(int byte) { return byte > 99 ? byte - 256 : byte; }

// The encoded data of a 69h dump: byte 9 up to the byte before F7.
Bytes DumpData(const Bytes& message) {
  // Positions count from 1, so ten bytes are the fewest that hold any data: byte 9 alone, with F7
  // as byte 10.
  if (message.size() < 10) return {};
  return rec::Mid(message, 9, static_cast<int>(message.size()) - 9);
}

}  // namespace

PatternModel::PatternModel(Application& app) : app_(app) {}

bool PatternModel::Applying() const { return app_.State().Run.ApplyingReceivedData; }

const Bytes& PatternModel::UserPattern(int n) const {
  // Static, so that the reference given for a number outside the user patterns stays valid after
  // the call. Such a number gives an empty record, not an error.
  static const Bytes none;
  const ModelProfile& p = app_.Profile();
  if (n < 0 || n > p.LastUserPattern) return none;
  return app_.State().EditorImage.Pattern(p.FirstUserPattern + n);
}

// Gives an empty string when the image took the record, otherwise the reason. n counts the user
// patterns from 0 while the image counts all patterns, hence the added FirstUserPattern.
std::string PatternModel::PutUserPattern(int n, Bytes record) {
  const ModelProfile& p = app_.Profile();
  if (n < 0 || n > p.LastUserPattern) return "there is no user pattern " + std::to_string(n);
  return app_.Image().PutPattern(p.FirstUserPattern + n, std::move(record));
}

// Sends the pattern and leaves the image alone here: the write is handed to TakeOnAck when it is
// acknowledged. True means sent, not acknowledged, and is right only if SendEach has called Send
// by the time it returns.
bool PatternModel::WriteUserPattern(int n, const Bytes& record) {
  bool sent = false;
  SentActs::Items act;
  SentActs::Item item;
  item.Name = SendPlaceName(app_.Profile(), SendPlace::Pattern, 0, n);
  // record and sent are captured by reference, so this may run only while WriteUserPattern has not
  // returned.
  item.Send = [this, n, &record, &sent] { return sent = app_.Midi().SendPatternSlot(record, n, false); };
  // The write is put together now, so it pairs the record sent with the pattern held at the time
  // of sending, not at the time of the acknowledgement.
  item.Acknowledged = [&app = app_, write = PlaceWrite{HeldPlace::Pattern, n, record, UserPattern(n)}] {
    TakeOnAck(app, write);
  };
  act.List.push_back(std::move(item));
  act.Said = [&app = app_](const SentActs::Ending& ending) { return app.Sends().NotWritten(ending, {}); };
  app_.Sends().SendEach(std::move(act));
  return sent;
}

std::string PatternModel::PatternName(int absolute) const { return GetPatternName(app_.Image(), absolute); }

// The current number counts all patterns. -1 stands for one that is not a user pattern, and the
// editing methods test for it before they send.
int PatternModel::CurrentUserPattern() const {
  const int n = app_.State().Edit.CurrentPattern - app_.Profile().FirstUserPattern;
  return n >= 0 && n <= app_.Profile().LastUserPattern ? n : -1;
}

// The id is the counter's value before it is raised, so a later listener gets another one. The
// caller needs it for RemoveNamesListener.
int PatternModel::AddNamesListener(std::function<void(int, int)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void PatternModel::RemoveNamesListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

// first and last count all patterns and are both included. A listener removed by another one
// during the round is still called this time, since the round runs over the copy.
void PatternModel::NamesChanged(int first, int last) {
  const auto copy = listeners_;  // a listener may remove itself
  for (const auto& l : copy) l.second(first, last);
}

std::string PatternModel::StepValueText(int bar, int value) const {
  switch (bar) {
    case kBarGate: return FormatGateLength(value);
    case kBarVelocity: return FormatKeyOrNumber(value);
    default: return NumberText(value);
  }
}

void PatternModel::ShowStepValues(int step) {
  if (!view_ || step < 0 || step >= kPatternSteps) return;
  for (int bar = 0; bar < 4; ++bar)
    view_->SetComTP(bar, StepValueText(bar, steps_.StepBars[static_cast<std::size_t>(bar)][static_cast<std::size_t>(step)]));
}

void PatternModel::FollowBar(int bar, int step, int value) {
  // The bar and the step view take the applied value; drawn as received
  // data, so the bar sends nothing back.
  bool& applying = app_.State().Run.ApplyingReceivedData;
  // The earlier flag is put back rather than cleared, so a call made while received data is being
  // applied does not end that state early.
  const bool was = applying;
  applying = true;
  TP(bar, step, value);
  applying = was;
}

void PatternModel::DrawCells(int step) {
  if (!view_) return;
  const auto s = static_cast<std::size_t>(step);
  // Legato belongs to the step, so it picks the picture set for every tone in the column.
  const Pictures set = steps_.StepLegato[s] ? Pictures::OnOff : Pictures::GreenLed;
  for (int t = 0; t < kPatternTones; ++t) view_->SetCell(t, step, set, steps_.StepTones[s][static_cast<std::size_t>(t)]);
}

// ---------------------------------------------------------------------------
// Applying a parameter change

void PatternModel::ApplyPatternParameterChange(const Bytes& body) {
  if (body.size() < 9) return;
  // The pattern number comes as two 7-bit halves: 1 and 2 give 128 + 2 = 130.
  const int n = 128 * rec::Get(body, 2) + rec::Get(body, 3);
  const int step = rec::Get(body, 4);
  const int tone = rec::Get(body, 5);
  const int p = rec::Get(body, 7);
  const int hi = rec::Get(body, 8);
  const int lo = rec::Get(body, 9);
  // A change addressed outside the patterns, steps or tones, to a pattern not
  // held or of a value no pattern holds changes nothing: the sender asks the
  // same rule before it sends one.
  if (!PatternParameterChangeFault(app_.Image(), body).empty()) return;
  // The tests run upwards through the parameter numbers: this one takes every number up to
  // kPatToneNote, the last one what remains up to kPatLastTone. A new number must fit into that
  // order.
  if (p <= kPatToneNote) {
    SetPatternCommonParameter(n, p, tone, lo);
  } else if (p == kPatPitch) {
    SetStepPitch(n, step, hi, lo);
  } else if (p == kPatGate) {
    SetStepGate(n, step, hi, lo);
  } else if (p == kPatVelocity) {
    SetStepVelocity(n, step, hi, lo);
  } else if (p == kPatFlam) {
    SetStepFlam(n, step, hi, lo);
  } else if (p <= kPatLastTone) {
    SetStepTone(n, tone, step, hi, lo);
  }
}

void PatternModel::SetPatternCommonParameter(int pattern, int parameter, int tone, int value) {
  // The change goes into a copy that the image's gate takes or refuses (a
  // length past 48 steps); the window follows only what was taken.
  Bytes r = UserPattern(pattern);
  // The window's update is only chosen here and runs after the image took the record. The closures
  // refer to this call's arguments, so show must not outlive the call.
  std::function<void()> show;
  switch (parameter) {
    case kPatType: show = [&] { view_->SetComSP(0, FormatArpType(value & 3)); }; break;
    case kPatOctaveMotion: show = [&] { view_->SetComSP(1, FormatArpDirection(value & 3)); }; break;
    case kPatLength: show = [&] { view_->SetPatternLeng(value & 0xFF); }; break;
    case kPatFixedNote:
      show = [&] {
        steps_.FixedNoteFlag = value & 1;
        view_->SetFixedNote(value & 1);
      };
      break;
    case kPatMode: show = [&] { view_->SetComSP(4, FormatKeySort(value & 1)); }; break;
    case kPatToneNote: show = [&] { view_->SetToneName(tone, GetToneKeyName(value & 0xFF)); }; break;
    // Any other parameter ends here, before the copy is changed.
    default: return;
  }
  if (!WritePatternParameter(r, parameter, 0, tone, 0, value)) return;
  if (!PutUserPattern(pattern, std::move(r)).empty()) return;
  if (ShowsPattern(pattern)) show();
}

// True only when the value could be written into the copy and the image took that copy. The step
// setters below leave the table and the window alone otherwise.
bool PatternModel::SetStepParameter(int pattern, int parameter, int step, int tone, int hi, int lo) {
  Bytes r = UserPattern(pattern);
  if (!WritePatternParameter(r, parameter, step, tone, hi, lo)) return false;
  return PutUserPattern(pattern, std::move(r)).empty();
}

void PatternModel::SetStepPitch(int pattern, int step, int hi, int lo) {
  if (step < 0 || step >= kPatternSteps) return;
  if (!SetStepParameter(pattern, kPatPitch, step, 0, hi, lo) || !ShowsPattern(pattern)) return;
  // A hi other than 0 marks a negative value: lo 123 then stands for 123 - 128 = -5.
  FollowBar(kBarPitch, step, hi == 0 ? lo : lo - 128);
  // For a step other than the current one all four value texts are filled with that step's values;
  // for the current step only the pitch text below is renewed.
  if (step != steps_.CurrentStep) ShowStepValues(step);
  view_->SetComTP(0, NumberText(hi == 0 ? lo : lo - 128));
}

void PatternModel::SetStepGate(int pattern, int step, int hi, int lo) {
  if (step < 0 || step >= kPatternSteps) return;
  if (!SetStepParameter(pattern, kPatGate, step, 0, hi, lo) || !ShowsPattern(pattern)) return;
  const bool legato = lo == 101;
  bool& flag = steps_.StepLegato[static_cast<std::size_t>(step)];
  // The legato flag picks the pictures of the whole column, so the cells are redrawn only when the
  // gate changes to or from 101.
  if (flag != legato) {
    flag = legato;
    DrawCells(step);
  }
  FollowBar(kBarGate, step, lo);
  if (step != steps_.CurrentStep) ShowStepValues(step);
  view_->SetComTP(1, FormatGateLength(lo));
}

void PatternModel::SetStepVelocity(int pattern, int step, int hi, int lo) {
  if (step < 0 || step >= kPatternSteps) return;
  // The highest velocity, 128, does not fit into one 7-bit value: it comes as hi 1 and lo 0.
  const int v = (lo + 128 * hi) & 0xFF;
  if (!SetStepParameter(pattern, kPatVelocity, step, 0, hi, lo) || !ShowsPattern(pattern)) return;
  FollowBar(kBarVelocity, step, v);
  if (step != steps_.CurrentStep) ShowStepValues(step);
  view_->SetComTP(2, FormatKeyOrNumber(v));
}

void PatternModel::SetStepFlam(int pattern, int step, int hi, int lo) {
  if (step < 0 || step >= kPatternSteps) return;
  if (!SetStepParameter(pattern, kPatFlam, step, 0, hi, lo) || !ShowsPattern(pattern)) return;
  // Signed in the same way as the pitch: lo 29 with hi set gives 29 - 128 = -99, the lowest flam.
  FollowBar(kBarFlam, step, hi == 0 ? lo : lo - 128);
  if (step != steps_.CurrentStep) ShowStepValues(step);
  view_->SetComTP(3, NumberText(hi == 0 ? lo : lo - 128));
}

void PatternModel::SetStepTone(int pattern, int tone, int step, int hi, int lo) {
  if (step < 0 || step >= kPatternSteps || tone < 0 || tone >= kPatternTones) return;
  // The table and the cell know only 0 and 1, so a larger lo shows as on; WritePatternParameter
  // still gets lo as it came.
  const int v = lo > 1 ? 1 : lo;
  if (!SetStepParameter(pattern, kPatFirstTone + tone, step, tone, hi, lo) || !ShowsPattern(pattern)) return;
  const auto s = static_cast<std::size_t>(step);
  steps_.StepTones[s][static_cast<std::size_t>(tone)] = v;
  view_->SetCell(tone, step, steps_.StepLegato[s] ? Pictures::OnOff : Pictures::GreenLed, v);
  if (step != steps_.CurrentStep) ShowStepValues(step);
}

// ---------------------------------------------------------------------------
// Showing and editing

void PatternModel::ShowPattern(const Bytes& record, int n) {
  // Kept even when there is no view: a later dump is compared with it to decide whether the window
  // must be redrawn.
  shown_ = n;
  // Bits 0-1 hold the direction, bits 2-3 the type, bit 4 the fixed note flag and bit 5 the key
  // sort. 36h, for instance, is direction 2, type 1, fixed note on and key sort 1.
  const int c = rec::Get(record, kPatternCommonByte);
  steps_.FixedNoteFlag = (c >> 4) & 1;
  if (view_) {
    view_->SetDesc(PatternName(app_.Profile().FirstUserPattern + n));
    view_->SetComTV(1, c & 3);
    view_->SetComSP(1, FormatArpDirection(c & 3));
    view_->SetComTV(0, (c >> 2) & 3);
    view_->SetComSP(0, FormatArpType((c >> 2) & 3));
    view_->SetComTV(4, (c >> 5) & 1);
    view_->SetComSP(4, FormatKeySort((c >> 5) & 1));
    view_->SetPatternLeng(rec::Get(record, kPatternLengthByte));
    for (int t = 0; t < kPatternTones; ++t) view_->SetToneName(t, GetToneKeyName(rec::Get(record, PatternToneNoteByte(t))));
    view_->SetFixedNote(steps_.FixedNoteFlag);
  }
  // The step table is filled with or without a view, because the edits work from it: a toggle
  // flips what stands there.
  for (int s = 0; s < kPatternSteps; ++s) {
    const auto si = static_cast<std::size_t>(s);
    // The tones are one bit each over two bytes: tones 0-7 in byte 6 of the step, the rest in byte
    // 5. Tone 9 is bit 1 of byte 5.
    const int lowTones = rec::Get(record, PatternStepByte(s, 6));
    const int highTones = rec::Get(record, PatternStepByte(s, 5));
    for (int t = 0; t < kPatternTones; ++t)
      steps_.StepTones[si][static_cast<std::size_t>(t)] = t < 8 ? (lowTones >> t) & 1 : (highTones >> (t - 8)) & 1;
    // Must be set, like the step's tones above, before DrawCells, which reads both from the table.
    steps_.StepLegato[si] = rec::Get(record, PatternStepByte(s, 2)) == 101;
    DrawCells(s);
    // Pitch and flam are signed bytes, 251 being drawn as -5; gate and velocity are taken as they
    // are.
    TP(kBarPitch, s, StepSigned(rec::Get(record, PatternStepByte(s, 1))));
    TP(kBarGate, s, rec::Get(record, PatternStepByte(s, 2)));
    TP(kBarVelocity, s, rec::Get(record, PatternStepByte(s, 3)));
    TP(kBarFlam, s, StepSigned(rec::Get(record, PatternStepByte(s, 4))));
  }
}

// Stores and draws the value first. Then, unless received data is being applied, it makes the step
// current and sends the change. For a preset the table and the bar still change, but nothing is
// sent.
void PatternModel::TP(int bar, int step, int value) {
  if (bar < 0 || bar > 3 || step < 0 || step >= kPatternSteps) return;
  steps_.StepBars[static_cast<std::size_t>(bar)][static_cast<std::size_t>(step)] = value;
  if (view_) view_->DrawBar(bar, step, value);
  if (Applying()) return;
  SetCurrentStep(step);
  const int user = CurrentUserPattern();
  if (user < 0) return;  // a preset has no steps to change
  // Adding bar to kPatPitch needs the parameter numbers of pitch, gate, velocity and flam to
  // follow one another in the order of the bars.
  app_.Midi().SendPatternParameter(app_.State().Arp.CurrentArpeggiator, user, 0, step, kPatPitch + bar, value);
}

void PatternModel::SetCurrentStep(int step) {
  steps_.CurrentStep = step;
  if (view_) view_->SetStepNo(step + 1);
}

// Flips the cell in the table and sends the new value, so a second call undoes the first. It also
// moves the current step, which a caller that loops over steps must put back if it is to stay.
void PatternModel::ToggleStepTone(int tone, int step) {
  if (tone < 0 || tone >= kPatternTones || step < 0 || step >= kPatternSteps) return;
  SetCurrentStep(step);
  int& cell = steps_.StepTones[static_cast<std::size_t>(step)][static_cast<std::size_t>(tone)];
  cell = cell == 0 ? 1 : 0;
  const int user = CurrentUserPattern();
  if (user < 0) return;
  app_.Midi().SendPatternParameter(app_.State().Arp.CurrentArpeggiator, user, tone, step, kPatFirstTone + tone, cell);
}

void PatternModel::RotateToneRow(int tone, int length) {
  if (tone < 0 || tone >= kPatternTones || length < 1) return;
  const int last = std::min(length, kPatternSteps) - 1;
  const auto t = static_cast<std::size_t>(tone);
  // The rotated row is complete before the first toggle, since toggling changes the table it is
  // built from. With length 4 the row 1 0 0 1 becomes 1 1 0 0, so only steps 2 and 4 are toggled.
  // Steps past the length stay as they are.
  std::array<int, kPatternSteps> row{};
  row[0] = steps_.StepTones[static_cast<std::size_t>(last)][t];
  for (int i = 1; i <= last; ++i) row[static_cast<std::size_t>(i)] = steps_.StepTones[static_cast<std::size_t>(i - 1)][t];
  for (int i = 0; i <= last; ++i)
    if (row[static_cast<std::size_t>(i)] != steps_.StepTones[static_cast<std::size_t>(i)][t]) ToggleStepTone(tone, i);
}

std::string PatternModel::GetToneKeyName(int note) const {
  const ModelProfile& p = app_.Profile();
  const int k = app_.State().Config.PatternMapDrumKit;
  if (k == 0) return FormatNoteName(note);
  // The setting is one above the drum kit's number, because 0 means no kit and gives the plain
  // note name. The upper limit counts the GM kits and the user kits, whose numbers start at 0;
  // past it only the note's number is shown.
  if (k >= 1 && k <= p.GmDrumKitCount + p.LastUserDrumKit + 1)
    return FormatNoteName(note) + " : " + (KeySampleNames ? KeySampleNames(k - 1, note) : std::string());
  return NumberText(note);
}

// Only the first letter of what counts, in either case: a replaces the whole pattern, s switches
// all tones off, and p, v, g and f reset one bar. Without a current user pattern nothing happens.
void PatternModel::InitializePattern(const std::string& what) {
  if (what.empty()) return;
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
  AppState& s = app_.State();
  const int user = CurrentUserPattern();
  if (c == 'a') {
    if (user < 0) return;  // the initial pattern only goes to a user pattern
    QuestionOptions ask;
    if (!app_.Ui().ShowQuestion("User Pattern " + PatternName(s.Edit.CurrentPattern) + " will be replaced!", ask))
      return;
    WriteUserPattern(user, MakeInitialPattern());
    return;
  }
  if (user < 0) return;
  int bar = -1, target = 0;
  switch (c) {
    case 's': {
      // Each toggle makes its step the current one, so the user's step is remembered and put back
      // after the loop.
      const int saved = steps_.CurrentStep;
      for (int st = 0; st < kPatternSteps; ++st)
        for (int t = 0; t < kPatternTones; ++t)
          if (steps_.StepTones[static_cast<std::size_t>(st)][static_cast<std::size_t>(t)] == 1) ToggleStepTone(t, st);
      SetCurrentStep(saved);
      return;
    }
    case 'p': bar = kBarPitch; target = 0; break;
    case 'v': bar = kBarVelocity; target = 128; break;
    case 'g': bar = kBarGate; target = 50; break;
    case 'f': bar = kBarFlam; target = 0; break;
    default: return;
  }
  for (int st = 0; st < kPatternSteps; ++st)
    if (steps_.StepBars[static_cast<std::size_t>(bar)][static_cast<std::size_t>(st)] != 0) TP(bar, st, target);
}

// ---------------------------------------------------------------------------
// Whole patterns

std::string PatternModel::StoreAllPatterns(const std::map<int, Bytes>& patterns) {
  const ModelProfile& p = app_.Profile();
  // A refusal ends the call before the store is written, a name is announced or the window is
  // redrawn.
  if (std::string why = app_.Image().PutNumberedPatterns(patterns); !why.empty()) return why;
  SaveAllPatternsToStore(app_);
  // The whole range of user patterns is announced, even when the map holds only some of them.
  NamesChanged(p.FirstUserPattern, p.FirstUserPattern + p.LastUserPattern);
  // The Pattern Edit window shows the new record of its pattern.
  if (view_ && shown_ >= 0 && shown_ <= p.LastUserPattern) {
    // ShowPattern draws its bars through TP, which would send every value back if this flag were
    // not set.
    bool& applying = app_.State().Run.ApplyingReceivedData;
    const bool was = applying;
    applying = true;
    const Bytes record = UserPattern(shown_);
    ShowPattern(record, shown_);
    applying = was;
  }
  return {};
}

void PatternModel::ReceiveAllPatternsDump(const Bytes& message, bool fromInstrument) {
  const ModelProfile& p = app_.Profile();
  Bytes data;
  DecodeBankData(DumpData(message), data);
  // Only the whole patterns the dump holds replace the editor's; a dump of
  // another length than the model's says what it held and what was taken.
  const ItemBankDump dump = TakeItemBankDump(app_, data, false);
  if (!dump.Refusal.empty()) {
    app_.Receive().Receivers().SayRefusedDump("pattern bank dump", dump.Refusal);
    return;
  }
  if (const std::string why = StoreAllPatterns(dump.Items); !why.empty()) {
    app_.Receive().Receivers().SayRefusedDump("pattern bank dump", why);
    return;
  }
  // What the instrument holds now: none of them is edited (off line it is
  // not known to hold them, and the patterns stay changed).
  if (fromInstrument && app_.Midi().Reaches())
    for (const auto& [n, record] : dump.Items) app_.Image().SettlePattern(p.FirstUserPattern + n);
  // Said last, so that the note appears only after the patterns have been taken.
  if (!dump.Note.empty()) app_.Ui().ShowMessage(dump.Note);
}

void PatternModel::ReceivePatternDump(int n, const Bytes& record, bool fromInstrument) {
  const ModelProfile& p = app_.Profile();
  if (n < 0 || n > p.LastUserPattern) return;
  Bytes one = record;
  // Only a whole pattern of a pattern's form replaces the stored one; any
  // other is said.
  if (const std::string why = PutUserPattern(n, std::move(one)); !why.empty()) {
    app_.Receive().Receivers().SayRefusedDump("pattern dump", why);
    return;
  }
  // The instrument's own pattern: it holds what it sent (on line). What the
  // program told back of its own send settles nothing (TakeOnAck does).
  if (fromInstrument && app_.Midi().Reaches()) app_.Image().SettlePattern(p.FirstUserPattern + n);
  // Comes after the image took the record, because PatternName reads the name from the image;
  // earlier, a listener would read the old one.
  NamesChanged(p.FirstUserPattern + n, p.FirstUserPattern + n);
  // (A receive run's own pattern is written with the run's others, once.)
  if (!app_.Transfer().Store().TakePattern(n)) SavePatternToStore(app_, n);
  // The Pattern Edit window shows the new record of its pattern; another
  // pattern (a receive run's, one sent from the panel) leaves it as it is.
  if (n == shown_) ShowPattern(UserPattern(n), n);
}

// ---------------------------------------------------------------------------
// The Pattern Edit window's choices

void PatternModel::ResetGlb() {
  AppState& s = app_.State();
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = s.Edit.CurrentMode;
  // In any other mode nothing is sent, so the instrument's mode is left alone.
  if (mode != m.Program && mode != m.ProgramEdit && mode != m.CombiEdit) return;
  const int user = CurrentUserPattern();
  if (user < 0) return;
  // The order matters: Global first, then the fixed note, then back to an edit mode. Both mode
  // changes go out even when the fixed note is held back by the fault check.
  app_.Midi().SendModeChange(m.Global);
  // The pattern's own Fixed Note sent again only shows the pattern on the
  // instrument: the user changed nothing of it (nothing is applied), and its
  // refusal names what the user did.
  const Bytes fixedNote = sysex::PatternParameterChange(app_.Profile(), s.Arp.CurrentArpeggiator, user, 0, 0,
                                                        kPatFixedNote, steps_.FixedNoteFlag);
  if (PatternParameterChangeFault(app_.Image(), sysex::ChangeBody(fixedNote)).empty())
    app_.Midi().SendSysEx(fixedNote, "the choice of user pattern " + Digits3(user));
  // Program and ProgramEdit both end in ProgramEdit; only CombiEdit goes back to CombiEdit.
  app_.Midi().SendModeChange(mode == m.CombiEdit ? m.CombiEdit : m.ProgramEdit);
}

void PatternModel::ChoosePattern(int n, bool send) {
  AppState& s = app_.State();
  const ModelProfile& p = app_.Profile();
  if (s.Run.ApplyingReceivedData || n < 0 || n > p.LastUserPattern) return;
  // Set before ResetGlb, which finds its pattern through CurrentUserPattern and would otherwise
  // send the fixed note for the pattern chosen before.
  s.Edit.CurrentPattern = p.FirstUserPattern + n;
  const ModeNumbers& m = p.Modes;
  // The choice is sent as a parameter of the program or combi being edited, so in other modes only
  // the editor's own state changes. A combi has one such parameter group for each arpeggiator,
  // counted from 10.
  if (send && s.Edit.CurrentMode == m.ProgramEdit)
    app_.Midi().SendProgramParameter(m.ProgramEdit, p.Groups.Program.Arp, 0, s.Edit.CurrentPattern, true);
  else if (send && s.Edit.CurrentMode == m.CombiEdit)
    app_.Midi().SendCombiParameter(m.CombiEdit, 10 + s.Arp.CurrentArpeggiator, 0, s.Edit.CurrentPattern, true);
  ResetGlb();
  // Keeps TP from sending the drawn bars as 192 parameter changes, 4 bars for each of 48 steps.
  // The first check has turned away calls made with the flag set, so clearing it afterwards
  // restores it.
  s.Run.ApplyingReceivedData = true;
  ShowPattern(UserPattern(n), n);
  s.Run.ApplyingReceivedData = false;
  // The window already shows the image's record; the instrument is now asked for its own. The
  // number goes out in two 7-bit halves: 130 becomes 1 and 2.
  app_.Receive().Parts().Sender().RequestDump(sysex::kRequestPattern, n / 128, n % 128);
}

}  // namespace pel
