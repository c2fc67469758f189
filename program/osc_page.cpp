/*
 * Turns the bytes of one oscillator's sections into control values and texts, and computes what
 * clicks and drags on the page mean. A refresh copies a section from the edit buffer, records it
 * as selected and as the stored compare text, then passes each value to UpdateCon. Switch and sign
 * values also go into state tables, which OscSwitchState reads back by control number, so the
 * parameter indexes on both sides must agree. The envelope, drum kit and velocity functions work
 * on numbers and plain structs and touch no view.
 */
#include "program/osc_page.h"

#include <algorithm>
#include <cmath>

#include "program/param_descriptors.h"
#include "program/program_state.h"

namespace pel {
namespace {

// Says how a value is worded for its control. Count shows one more than the stored value, and
// Empty gives switches no text.
enum class Txt { Number, Source, Wave, Note, Pan, FilterType, Delay, Octave, Tenths, Resolution, Count, Empty };

// What a refresher needs, gathered for one call. It holds references only, so it must not outlive
// the state, texts and page it was made from.
struct Ctx {
  AppState& state;
  const ProgramTexts& texts;
  ProgramView& page;
  // Used unchecked as an index into two-element tables, so CurrentOscillator must be 0 or 1 before
  // a refresh.
  int o() const { return state.Program.CurrentOscillator; }
  // The edit buffer is dereferenced without a test; it must exist before any refresher runs.
  const ProgramSections& B() const { return *state.Program.ProgramEditBuffer; }

  std::string Text(Txt t, int v) const {
    switch (t) {
      case Txt::Number: return ValueText(v);
      case Txt::Source: return texts.Text(TextKind::AmsSourceName, v);
      case Txt::Wave: return texts.Text(TextKind::LfoWaveName, v);
      case Txt::Note: return texts.Text(TextKind::NoteName, v);
      case Txt::Pan: return texts.Text(TextKind::Pan, v);
      case Txt::FilterType: return texts.Text(TextKind::FilterType, v);
      case Txt::Delay: return texts.Text(TextKind::DelayTime, v);
      case Txt::Octave: return texts.Text(TextKind::OctaveFoot, v);
      case Txt::Tenths: return texts.Text(TextKind::Tenths, v);
      case Txt::Resolution: return texts.Text(TextKind::LfoResolution, v);
      case Txt::Count: return ValueText(v + 1);
      case Txt::Empty: return {};
    }
    return {};
  }

  void Show(int control, int value, Txt t) { page.UpdateCon(control, value, Text(t, value)); }

  // A whole byte: signed when the control's row has a negative minimum.
  void Byte(const Bytes& s, int pos, int control, Txt t) {
    // The control number indexes the descriptor rows directly, so it must be a valid one. A
    // changed minimum in the data can therefore change how the byte is read here.
    const bool isSigned = OscParamDescriptors()[static_cast<std::size_t>(control)].Minimum < 0;
    Show(control, isSigned ? rec::GetSigned(s, pos) : rec::Get(s, pos), t);
  }

  // Marks the section as the one the section Edit menu acts on and files its
  // text as the compare store's stored text.
  void Select(const SectionRange& osc1, const Bytes& s) {
    // Sections are identified by their start position. The layout gives that of oscillator 1, and
    // oscillator 2 lies a fixed offset further on.
    const int start = osc1.start + state.Profile.Program.Osc2SectionOffset * o();
    state.Program.SelectedSectionStart = start;
    state.Program.CompareStore[start].Stored = s;
  }

  // Sign fields of one byte: `count` 2-bit fields from bit 0 to controls
  // control.., parameters p.., into `table`.
  template <std::size_t N>
  void Signs(const Bytes& s, int pos, int count, int control, int p, std::array<std::array<int, 2>, N>& table) {
    for (int k = 0; k < count; ++k) {
      // Byte 0x0D holds the fields 1, 3, 0, 0 from the low end, which become 1, -1, 0, 0.
      const int v = DecodeSignField(rec::GetBits(s, pos, 2 * k, 2));
      const auto pi = static_cast<std::size_t>(p + k);
      // A parameter beyond the table is not recorded, but its control is still shown.
      if (pi < N) table[pi][static_cast<std::size_t>(o())] = v;
      Show(control + k, v, Txt::Empty);
    }
  }
};

// Shows LFO l, 0 or 1, of the current oscillator. An empty section returns before Select, so the
// page, the selection and the compare store keep what they had.
void RefreshLfo(Ctx& c, int l) {
  const auto o = static_cast<std::size_t>(c.o());
  const Bytes s = c.B().Lfo[o][static_cast<std::size_t>(l)];
  if (s.empty()) return;
  const ProgramLayout& L = c.state.Profile.Program;
  c.Select(l == 0 ? L.Lfo1[0] : L.Lfo2[0], s);
  // The controls of the second LFO follow the first one's in the same order, 13 higher: wave 14
  // and 27, key sync 15 and 28.
  const int d = 13 * l;
  // Only the low five bits are the wave; bit 7 of the same byte is the key sync switch read below.
  c.Show(14 + d, rec::Get(s, 1) % 32, Txt::Wave);
  for (int k = 0; k < 4; ++k) c.Byte(s, 2 + k, 16 + d + k, Txt::Number);
  c.Byte(s, 7, 23 + d, Txt::Source);
  c.Byte(s, 8, 24 + d, Txt::Number);
  c.Byte(s, 9, 25 + d, Txt::Source);
  c.Byte(s, 10, 26 + d, Txt::Number);
  // Byte 6 packs three values. For 0xA3 the resolution is 2 (bits 4-6), the count field is 3 and
  // is worded as 4 (bits 0-3), and the sync switch is 1 (bit 7).
  c.Show(21 + d, rec::GetBits(s, 6, 4, 3), Txt::Resolution);
  c.Show(22 + d, rec::GetBits(s, 6, 0, 4), Txt::Count);
  auto& lfo = c.state.Program.LfoSwitchStates;
  const int keySync = rec::GetBits(s, 1, 7, 1);
  // The first index is the parameter number, 1 for key sync and 10 for MIDI sync; OscSwitchState
  // reads the same cells.
  lfo[1][static_cast<std::size_t>(l)][o] = keySync;
  c.Show(15 + d, keySync, Txt::Empty);
  const int midiSync = rec::GetBits(s, 6, 7, 1);
  lfo[10][static_cast<std::size_t>(l)][o] = midiSync;
  c.Show(20 + d, midiSync, Txt::Empty);
}

void RefreshFilterAB(Ctx& c, int f) {
  const auto o = static_cast<std::size_t>(c.o());
  const Bytes s = c.B().FilterAB[o][static_cast<std::size_t>(f)];
  if (s.empty()) return;
  const ProgramLayout& L = c.state.Profile.Program;
  c.Select(f == 0 ? L.FilterA[0] : L.FilterB[0], s);
  // The base is one below the first control, since k starts at 1: filter A fills controls 71-85
  // and filter B 86-100.
  const int base = f == 0 ? 70 : 85;
  for (int k = 1; k <= 15; ++k) c.Byte(s, k, base + k, k == 3 || k == 5 ? Txt::Source : Txt::Number);
}

}  // namespace

// Pattern 2 passes through as 2, so callers can meet a value other than -1, 0 and 1.
int DecodeSignField(int bits) { return bits == 3 ? -1 : bits; }

void RefreshOscillatorPage(AppState& state, const ProgramTexts& texts, ProgramView& page, bool pageVisible) {
  if (!pageVisible) return;
  // The flag spans all eleven refreshers and is cleared at the end whatever it was before. A
  // refresher called on its own does not set it.
  state.Run.ApplyingReceivedData = true;
  OscPageRefresh r{state, texts, page};
  r.RefreshAmpSection();
  r.RefreshAmpEgSection();
  r.RefreshFilterSection();
  r.RefreshFilterASection();
  r.RefreshFilterBSection();
  r.RefreshFilterEgSection();
  r.RefreshLfo1Section();
  r.RefreshLfo2Section();
  r.RefreshOscSection();
  r.RefreshOutputSection();
  // Each section shown replaces the selected section, so after a full refresh the selection is the
  // pitch section, or the output section when pitch is empty. Reordering these calls changes that
  // result.
  r.RefreshPitchSection();
  state.Run.ApplyingReceivedData = false;
}

void OscPageRefresh::RefreshAmpSection() {
  Ctx c{state, texts, page};
  const auto o = static_cast<std::size_t>(c.o());
  const Bytes s = c.B().Amp[o];
  if (s.empty()) return;
  c.Select(state.Profile.Program.Amp[0], s);
  c.Byte(s, 1, 131, Txt::Number);
  c.Byte(s, 2, 132, Txt::Number);
  c.Byte(s, 3, 133, Txt::Source);
  for (int k = 0; k < 3; ++k) c.Byte(s, 4 + k, 134 + k, Txt::Number);
  c.Byte(s, 7, 137, Txt::Source);
  c.Byte(s, 8, 138, Txt::Number);
  c.Byte(s, 9, 139, Txt::Source);
  c.Byte(s, 10, 140, Txt::Number);
  // Key tracking is a separate section. When it is empty the amp values above have already been
  // shown and controls 166-169 stay as they were; Select is not called for it.
  const Bytes k = c.B().AmpKeyTrack[o];
  if (k.empty()) return;
  c.Byte(k, 1, 166, Txt::Note);
  c.Byte(k, 2, 167, Txt::Number);
  c.Byte(k, 3, 168, Txt::Note);
  c.Byte(k, 4, 169, Txt::Number);
}

void OscPageRefresh::RefreshAmpEgSection() {
  Ctx c{state, texts, page};
  const Bytes s = c.B().AmpEg[static_cast<std::size_t>(c.o())];
  if (s.empty()) return;
  c.Select(state.Profile.Program.AmpEg[0], s);
  for (int k = 0; k < 8; ++k) c.Byte(s, 1 + k, 141 + k, Txt::Number);
  auto& t = state.Program.AmpEgSignStates;
  // Three bytes hold eleven signs: controls 155-165, parameters 14-24. The last byte has only
  // three fields in use. OscSwitchState finds them again as control minus 141.
  c.Signs(s, 15, 4, 155, 14, t);
  c.Signs(s, 16, 4, 159, 18, t);
  c.Signs(s, 17, 3, 163, 22, t);
  // Source and amount alternate, so both byte and control advance by two: bytes 9-14 go to
  // controls 149-154.
  for (int k = 0; k < 3; ++k) {
    c.Byte(s, 9 + 2 * k, 149 + 2 * k, Txt::Source);
    c.Byte(s, 10 + 2 * k, 150 + 2 * k, Txt::Number);
  }
}

void OscPageRefresh::RefreshFilterSection() {
  Ctx c{state, texts, page};
  const auto o = static_cast<std::size_t>(c.o());
  const Bytes s = c.B().Filter[o];
  if (s.empty()) return;
  c.Select(state.Profile.Program.Filter[0], s);
  c.Show(63, rec::Get(s, 1), Txt::FilterType);
  c.Byte(s, 2, 64, Txt::Number);
  c.Byte(s, 3, 65, Txt::Number);
  c.Byte(s, 4, 66, Txt::Source);
  c.Byte(s, 5, 67, Txt::Number);
  for (int k = 0; k < 3; ++k) c.Byte(s, 6 + k, 68 + k, Txt::Source);
  // As in the amp section, an empty key track section leaves only its own four controls untouched.
  const Bytes k = c.B().FilterKeyTrack[o];
  if (k.empty()) return;
  c.Byte(k, 1, 127, Txt::Note);
  c.Byte(k, 2, 128, Txt::Number);
  c.Byte(k, 3, 129, Txt::Note);
  c.Byte(k, 4, 130, Txt::Number);
}

void OscPageRefresh::RefreshFilterASection() {
  Ctx c{state, texts, page};
  RefreshFilterAB(c, 0);
}

void OscPageRefresh::RefreshFilterBSection() {
  Ctx c{state, texts, page};
  RefreshFilterAB(c, 1);
}

void OscPageRefresh::RefreshFilterEgSection() {
  Ctx c{state, texts, page};
  const Bytes s = c.B().FilterEg[static_cast<std::size_t>(c.o())];
  if (s.empty()) return;
  c.Select(state.Profile.Program.FilterEg[0], s);
  for (int k = 0; k < 9; ++k) c.Byte(s, 1 + k, 101 + k, Txt::Number);
  auto& t = state.Program.FilterEgSignStates;
  // Controls 110-120 and parameters 15-25, so the parameter is the control minus 95, which
  // OscSwitchState relies on.
  c.Signs(s, 10, 4, 110, 15, t);
  c.Signs(s, 11, 4, 114, 19, t);
  c.Signs(s, 12, 3, 118, 23, t);
  for (int k = 0; k < 3; ++k) {
    c.Byte(s, 13 + 2 * k, 121 + 2 * k, Txt::Source);
    c.Byte(s, 14 + 2 * k, 122 + 2 * k, Txt::Number);
  }
}

void OscPageRefresh::RefreshLfo1Section() {
  Ctx c{state, texts, page};
  RefreshLfo(c, 0);
}

void OscPageRefresh::RefreshLfo2Section() {
  Ctx c{state, texts, page};
  RefreshLfo(c, 1);
}

void OscPageRefresh::RefreshOscSection() {
  Ctx c{state, texts, page};
  const auto o = static_cast<std::size_t>(c.o());
  const Bytes s = c.B().Osc[o];
  if (s.empty()) return;
  c.Select(state.Profile.Program.Multisample[0], s);
  c.Byte(s, 4, 4, Txt::Number);
  c.Byte(s, 8, 9, Txt::Number);
  c.Show(10, rec::Get(s, 9), Txt::Delay);
  c.Byte(s, 10, 11, Txt::Number);
  c.Byte(s, 11, 12, Txt::Number);
  c.Byte(s, 12, 13, Txt::Number);
  auto& t = state.Program.OscSwitchStates;
  const struct {
    // Byte, bit, control and parameter of each switch. The parameter is the control plus 2 in
    // every row, the same step OscSwitchState uses.
    int pos, bit, control, p;
  } lamps[] = {{1, 7, 0, 2}, {1, 6, 1, 3}, {5, 7, 5, 7}, {5, 6, 6, 8}};
  for (const auto& l : lamps) {
    const int v = rec::GetBits(s, l.pos, l.bit, 1);
    t[static_cast<std::size_t>(l.p)][o] = v;
    c.Show(l.control, v, Txt::Empty);
  }
}

void OscPageRefresh::RefreshOutputSection() {
  // An empty section shows every value as 0 (a byte outside reads 0).
  Ctx c{state, texts, page};
  const Bytes s = c.B().Output[static_cast<std::size_t>(c.o())];
  // There is no early return here, so an empty output section is selected and stored for
  // comparison too, unlike the other sections.
  c.Select(state.Profile.Program.Output[0], s);
  c.Show(170, rec::Get(s, 2), Txt::Pan);
  c.Byte(s, 3, 171, Txt::Source);
  c.Byte(s, 4, 172, Txt::Number);
  c.Byte(s, 5, 173, Txt::Number);
  c.Byte(s, 6, 174, Txt::Number);
}

void OscPageRefresh::RefreshPitchSection() {
  Ctx c{state, texts, page};
  const auto o = static_cast<std::size_t>(c.o());
  const Bytes s = c.B().Pitch[o];
  if (s.empty()) return;
  c.Select(state.Profile.Program.Pitch[0], s);
  c.Show(40, rec::GetSigned(s, 1), Txt::Octave);
  c.Byte(s, 2, 41, Txt::Number);
  // The tune is a signed 16-bit number, high byte first: bytes 0xFF and 0x9C make 65436, which
  // becomes -100.
  int tune = rec::Get(s, 3) * 256 + rec::Get(s, 4);
  if (tune >= 32768) tune -= 65536;
  c.Show(42, tune, Txt::Number);
  c.Byte(s, 5, 43, Txt::Source);
  c.Byte(s, 6, 44, Txt::Number);
  c.Show(45, rec::GetSigned(s, 7), Txt::Tenths);
  c.Byte(s, 8, 46, Txt::Number);
  c.Byte(s, 9, 47, Txt::Source);
  for (int k = 0; k < 3; ++k) c.Byte(s, 10 + k, 48 + k, Txt::Number);
  auto& t = state.Program.PitchSwitchStates;
  // Bits 0 and 1 of byte 13 go to controls 51 and 52 under parameters 11 and 12.
  for (int k = 0; k < 2; ++k) {
    const int v = rec::GetBits(s, 13, k, 1);
    t[static_cast<std::size_t>(11 + k)][o] = v;
    c.Show(51 + k, v, Txt::Empty);
  }
  for (int k = 0; k < 4; ++k) c.Byte(s, 14 + k, 53 + k, Txt::Number);
  // Byte 18 is not shown, so from here the byte runs 38 below the control rather than 39.
  c.Byte(s, 19, 57, Txt::Number);
  c.Byte(s, 20, 58, Txt::Number);
  c.Byte(s, 21, 59, Txt::Source);
  c.Byte(s, 22, 60, Txt::Number);
  c.Byte(s, 23, 61, Txt::Source);
  c.Byte(s, 24, 62, Txt::Number);
}

// ---------------------------------------------------------------- switches

int OscSwitchState(const ProgramEditing& e, int control) {
  // Clamped here, unlike in the refreshers, so an oscillator number out of range still reads a
  // valid cell.
  const auto o = static_cast<std::size_t>(std::clamp(e.CurrentOscillator, 0, 1));
  switch (control) {
    case 0: case 1: case 5: case 6: return e.OscSwitchStates[static_cast<std::size_t>(control + 2)][o];
    // The second LFO's switches, 28 and 33, differ from 15 and 20 only in the middle index.
    case 15: return e.LfoSwitchStates[1][0][o];
    case 20: return e.LfoSwitchStates[10][0][o];
    case 28: return e.LfoSwitchStates[1][1][o];
    case 33: return e.LfoSwitchStates[10][1][o];
    case 51: case 52: return e.PitchSwitchStates[static_cast<std::size_t>(control - 40)][o];
    default: break;
  }
  // The offsets undo the numbering that Signs was given: 155 becomes parameter 14 here, and 110
  // becomes 15 in the next line.
  if (control >= 155 && control <= 165) return e.AmpEgSignStates[static_cast<std::size_t>(control - 141)][o];
  if (control >= 110 && control <= 120) return e.FilterEgSignStates[static_cast<std::size_t>(control - 95)][o];
  return 0;
}

int LampClickValue(int state) { return state == 0 ? 1 : 0; }
// A state of 2, which DecodeSignField can give, goes to -1 just as 1 does.
int SignClickValue(int state) { return state > 0 ? -1 : state + 1; }

// ---------------------------------------------------------------- group sliders

void BeginEnvelopeGroupDrag(ProgramEditing& e, int start, int e0, int e1, int e2, int e3, int e4) {
  // Keeps the five values and the slider position from the start of the drag; the Offset functions
  // measure every later position against them.
  e.EnvelopeGroupBase = {e0, e1, e2, e3, e4};
  e.EnvelopeGroupStart = start;
}

namespace {
// The offset is added to the starting value, never to the last result, so clamping loses nothing.
// With base 90 and start 0, position 20 gives a time of 99, and going back to 0 gives 90 again. An
// n outside 0-4 counts as base 0.
int GroupSum(const ProgramEditing& e, int position, int n) {
  const int base = n >= 0 && n < 5 ? e.EnvelopeGroupBase[static_cast<std::size_t>(n)] : 0;
  return base + position - e.EnvelopeGroupStart;
}
}  // namespace

int OffsetEnvelopeTime(const ProgramEditing& e, int position, int n) {
  return std::clamp(GroupSum(e, position, n), 0, 99);
}
int OffsetEnvelopeLevel(const ProgramEditing& e, int position, int n) {
  return std::clamp(GroupSum(e, position, n), -99, 99);
}

// ---------------------------------------------------------------- graphs

namespace {
// Builds the six points from alternating entries: levels at 0, 2, 4, 6 and times at 1, 3, 5, 7, so
// g needs at least eight. Levels arrive as level - 99, and negating them gives y growing
// downwards: level 99 lies at y 0, level 0 at y 99.
template <std::size_t N>
EnvelopeShape Shape(const std::array<int, N>& g, int releaseY) {
  EnvelopeShape s;
  auto& p = s.points;
  p[0] = {0, -g[0]};
  p[1] = {g[1], -g[2]};
  // Times are lengths, not positions, so each x adds to the one before; a longer attack shifts
  // everything after it.
  p[2] = {p[1].x + g[3], -g[4]};
  p[3] = {p[2].x + g[5], -g[6]};
  p[4] = {p[3].x + 100, p[3].y};
  p[5] = {p[4].x + g[7], releaseY};
  // The sustain start, p[3], has no handle; handle 3 sits at the sustain end. DragEnvelopeHandle
  // depends on this order.
  s.handles = {p[0], p[1], p[2], p[4], p[5]};
  return s;
}
}  // namespace

EnvelopeShape AmpEnvelopeShape(const std::array<int, 8>& g) { return Shape(g, 100); }
// The ninth value is the release level, negated like the other levels.
EnvelopeShape FilterEnvelopeShape(const std::array<int, 9>& g) { return Shape(g, -g[8]); }

// Turns a handle position into slider values without changing the shape or the sliders. A control
// left at -1 tells the caller to leave that slider alone.
EnvelopeDrag DragEnvelopeHandle(bool filter, const EnvelopeShape& shape, int handle, double x, double y) {
  EnvelopeDrag d;
  if (handle < 0 || handle > 4) return d;
  // Level and time sliders by handle: {level, time}, -1 for none.
  static constexpr int kAmp[5][2] = {{141, -1}, {143, 142}, {145, 144}, {147, -1}, {-1, 148}};
  // Only the filter's release handle feeds a level, 109. The times 106 and 146, between break and
  // sustain, are in neither table, so no handle sets them.
  static constexpr int kFilter[5][2] = {{101, -1}, {103, 102}, {105, 104}, {107, -1}, {109, 108}};
  const auto& row = filter ? kFilter[handle] : kAmp[handle];
  if (row[0] >= 0 && y != 0) {
    d.levelControl = row[0];
    // The level is 99 - y, so y 0 to 198 covers 99 to -99. For y 30.4 it is 68.6, rounded to 69.
    if (y > 198) d.level = -99;
    else if (y < 0) d.level = 99;
    else d.level = std::clamp(static_cast<int>(std::nearbyint(99 - y)), -99, 99);
  }
  if (row[1] >= 0) {
    // Attack time from the left edge; decay and release from the end of the
    // line before them.
    const double from = handle == 1 ? 0 : handle == 2 ? shape.points[1].x : shape.points[4].x;
    // Undoes the running sum of Shape. With the attack ending at x 40, handle 2 dragged to 65.2
    // gives a decay time of 25.
    const double t = x - from;
    if (t != 0) {
      // Left of the reference gives time 0, and more than 99 units to the right gives 99.
      d.timeControl = row[1];
      d.time = t < 0 ? 0 : t > 99 ? 99 : static_cast<int>(std::nearbyint(t));
    }
  }
  return d;
}

// ---------------------------------------------------------------- program page

int DrumKitForListEntry(int modelCode, int i) {
  // Other models use the list position as the kit number.
  if (modelCode != kModelTritonStudio && modelCode != kModelTritonRack) return i;
  if (i < 64) return i;
  // The two ranges swap places: entries 64-143 become kits 73-152, and entries 144-152 fill the
  // gap, 64-72.
  return i < 144 ? i + 9 : i - 80;
}

// ---------------------------------------------------------------- velocity zone

double VelocityScale(int panelHeightTwips) { return (panelHeightTwips - 60) / 128.0; }

void SetVelLines(VelocityZone& z, int borT, int value) {
  if (borT != 0 && borT != 1) return;
  z.Marks[static_cast<std::size_t>(borT)] = value;
  // Done before the position is computed. With the bottom at 60, a top set to 40 is stored as 60
  // and placed at 67 steps. Raising the bottom past the top also raises the stored top, but its
  // MarkTops entry is not recomputed.
  if (z.Marks[1] < z.Marks[0]) z.Marks[1] = z.Marks[0];
  z.MarkTops[static_cast<std::size_t>(borT)] = z.VelScale * (127 - z.Marks[static_cast<std::size_t>(borT)]);
}

int VelocityAtHeight(const VelocityZone& z, double yTwips) {
  // VelScale is 0 until it is set, and a panel of 60 twips or less makes it 0 or negative; this
  // avoids dividing by it.
  if (z.VelScale <= 0) return 127;
  // The inverse of the position in SetVelLines: at 50 twips per step, a height of 1000 is 20 steps
  // down, velocity 107. Velocity 0 is never returned.
  const double v = std::clamp(127 - yTwips / z.VelScale, 1.0, 127.0);
  return static_cast<int>(std::nearbyint(v));
}

int VelocityDragParameter(const VelocityZone& z, int v) {
  // Meeting the other mark is allowed; only a velocity beyond it sends nothing.
  if (z.DragMark == 1) return v < z.Marks[0] ? -1 : 13;
  if (z.DragMark == 0) return v > z.Marks[1] ? -1 : 12;
  return -1;
}

}  // namespace pel
