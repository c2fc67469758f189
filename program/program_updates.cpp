// The program parameter-change router and the handlers of the common, pitch
// EG and oscillator sections.
#include "program/param_descriptors.h"
#include "program/program_editor.h"

namespace pel {
namespace {

// The Triton LE's one insert effect numbers its settings 0 type, 1 on/off,
// 2 pan, 3 bus, 4 send 1, 5 send 2; the five-effect models number the same
// settings of slot n as n, 5 + n, 10 + n, 15 + n, 20 + n, 25 + n.
int LeInsertEffectParameter(int p) { return p >= 0 && p <= 5 ? p * 5 : -1; }

// How a field takes the value of a change.
enum class Rule {
  U,  // lo
  S,  // signed byte: lo when hi < 1, else lo + 128
  B,  // bit field: lo at the field's position, the other bits kept
  T,  // sign field (2 bits): 3 when hi > 0 (-1), else lo
};

// What the oscillator page shows for a field.
enum class Show {
  Lo, Signed, Sign, AmsLo, AmsSigned, LfoWave, LfoRes, TimesPlusOne, OctaveFoot, Tenths, DelayTime, FilterType,
  NoteName, Pan,
};

// Describes where one parameter lives in its section and how it is stored and shown. Bytes count
// from 1, as in the rec calls. Rule and show are separate because two fields may be stored alike
// and still need different texts.
struct Field {
  int byte = 0;
  int low = 0;    // lowest bit (B, T)
  int width = 8;  // bits (B)
  Rule rule = Rule::U;
  Show show = Show::Lo;
};

constexpr Field U(int byte, Show show = Show::Lo) { return {byte, 0, 8, Rule::U, show}; }
// The signed rule also defaults to the signed display; a table entry names another display where
// the number stands for a source, a pan position and the like.
constexpr Field S(int byte, Show show = Show::Signed) { return {byte, 0, 8, Rule::S, show}; }
constexpr Field B(int byte, int low, int width, Show show = Show::Lo) { return {byte, low, width, Rule::B, show}; }
// A two-bit field takes 0, 1 or 3, where 3 stands for -1. Four such fields fit into one byte.
constexpr Field Tri(int byte, int low) { return {byte, low, 2, Rule::T, Show::Sign}; }

// A hi above 0 marks a negative number whose low seven bits are in lo. With hi = 127 and lo = 100
// the result is 100 - 128 = -28; Rule::S stores the same change as byte 228, which is -28 in two's
// complement.
int SignedValue(int hi, int lo) { return hi > 0 ? lo - 128 : lo; }

// Stores the change into the field and returns the field's value as the
// pages read it back (the stored lo, the bit field, or -1/0/1 for a sign).
int Store(Bytes& section, const Field& f, int hi, int lo) {
  switch (f.rule) {
    case Rule::U:
      rec::Set(section, f.byte, lo);
      return lo & 0xFF;
    case Rule::S:
      rec::Set(section, f.byte, hi < 1 ? lo : lo + 128);
      // This is the raw lo and not the signed number, so callers that show a signed field work it
      // out with SignedValue.
      return lo;
    case Rule::B:
      rec::SetBits(section, f.byte, f.low, f.width, lo);
      return rec::GetBits(section, f.byte, f.low, f.width);
    case Rule::T: {
      // The negative case must not use lo, whose low bits depend on how the number was sent; hi
      // alone decides it. The read back then turns 3 into -1 for the pages.
      rec::SetBits(section, f.byte, f.low, 2, hi > 0 ? 3 : lo);
      const int v = rec::GetBits(section, f.byte, f.low, 2);
      return v == 3 ? -1 : v;
    }
  }
  return lo;
}

// Tables of the oscillator sections, indexed by parameter number.
const Field kLfo[] = {
    B(1, 0, 5, Show::LfoWave), B(1, 7, 1), S(2), S(3), S(4), S(5), S(7, Show::AmsLo), S(8), S(9, Show::AmsLo),
    S(10), B(6, 7, 1), B(6, 4, 3, Show::LfoRes), B(6, 0, 4, Show::TimesPlusOne),
};
// Entry 2 only holds the place of the tune, so that the later entries keep their parameter
// numbers. SetPitchParameter handles p = 2 itself and does not use that entry.
const Field kPitch[] = {
    S(1, Show::OctaveFoot), S(2), {/* tune: bytes 3 and 4 */}, S(5, Show::AmsLo), S(6), S(7, Show::Tenths), S(8),
    S(9, Show::AmsLo), S(10), S(11), S(12), B(13, 0, 1), B(13, 1, 1), S(14), S(15), S(16), S(17), S(19), S(20),
    S(21, Show::AmsLo), S(22), S(23, Show::AmsLo), S(24),
};
const Field kFilter[] = {
    U(1, Show::FilterType), U(2, Show::Signed), U(3, Show::Signed), U(4, Show::AmsLo), S(5), U(6, Show::AmsLo),
    U(7, Show::AmsLo),      U(8, Show::AmsLo),
};
// The order is that of the parameters, not of the bytes: 0-8 are the envelope points in bytes 1-9,
// 9-14 lie in bytes 13-18, and the signs 15-25 lie between them in bytes 10-12.
// SetFilterEgParameter relies on these limits.
const Field kFilterEg[] = {
    S(1),  U(2),  S(3),  U(4),  S(5),  U(6),  S(7),  U(8),  S(9),
    S(13, Show::AmsSigned), S(14), S(15, Show::AmsSigned), S(16), S(17, Show::AmsSigned), S(18),
    Tri(10, 0), Tri(10, 2), Tri(10, 4), Tri(10, 6), Tri(11, 0), Tri(11, 2), Tri(11, 4), Tri(11, 6), Tri(12, 0), Tri(12, 2), Tri(12, 4),
};
const Field kFilterKeyTrack[] = {U(1, Show::NoteName), S(2), U(3, Show::NoteName), S(4)};
// Points are 0-7, modulation fields 8-13 and signs 14-24. SetAmpEgParameter tests for p <= 7 and p
// >= 14, so moving an entry means changing those tests as well.
const Field kAmpEg[] = {
    U(1, Show::Signed), U(2), U(3, Show::Signed), U(4), U(5, Show::Signed), U(6), U(7, Show::Signed), U(8),
    S(9, Show::AmsSigned), S(10), S(11, Show::AmsSigned), S(12), S(13, Show::AmsSigned), S(14),
    Tri(15, 0), Tri(15, 2), Tri(15, 4), Tri(15, 6), Tri(16, 0), Tri(16, 2), Tri(16, 4), Tri(16, 6), Tri(17, 0), Tri(17, 2), Tri(17, 4),
};
// Parameter p lies at byte p + 2.
const Field kOutput[] = {S(2, Show::Pan), S(3, Show::AmsLo), S(4), S(5, Show::Lo), S(6, Show::Lo)};

template <std::size_t N>
const Field* FieldOf(const Field (&table)[N], int p) {
  // The table length comes from the array type, so adding an entry widens the accepted range by
  // itself. Null for a p outside it is how the handlers drop unknown parameters. The negative test
  // comes before the cast, which would turn -1 into a huge index.
  return p >= 0 && static_cast<std::size_t>(p) < N ? &table[p] : nullptr;
}

}  // namespace

// Stores one field of an oscillator section and, when oscillator o is shown,
// hands value and text to the oscillator page. `state`, when given, takes the
// stored value before the page is told.
static void ApplyOscField(ProgramView* oscPage, const ProgramTexts& texts, Bytes& section, const Field& f, int g,
                          int p, int hi, int lo, int* state = nullptr) {
  // The store comes before the page test, so the edit buffer takes the change even when the
  // oscillator is not on show.
  const int stored = Store(section, f, hi, lo);
  if (state) *state = stored;
  if (!oscPage) return;
  // The control normally gets the stored value. The signed kinds replace it with sv, because Store
  // returns the raw lo for them: hi = 127, lo = 100 would otherwise show 100 instead of -28.
  int value = stored;
  std::string text;
  const int sv = SignedValue(hi, lo);
  switch (f.show) {
    case Show::Lo: text = ValueText(value); break;
    case Show::Signed: value = sv; text = ValueText(sv); break;
    case Show::Sign: text = ValueText(value); break;
    case Show::AmsLo: text = texts.Text(TextKind::AmsSourceName, value); break;
    case Show::AmsSigned: value = sv; text = texts.Text(TextKind::AmsSourceName, sv); break;
    case Show::LfoWave: text = texts.Text(TextKind::LfoWaveName, value); break;
    case Show::LfoRes: text = texts.Text(TextKind::LfoResolution, value); break;
    // Only the text counts from 1; the control keeps the stored value. A stored 0 reads as 1, and
    // the largest four-bit value, 15, reads as 16.
    case Show::TimesPlusOne: text = ValueText(value + 1); break;
    case Show::OctaveFoot: value = sv; text = texts.Text(TextKind::OctaveFoot, sv); break;
    case Show::Tenths: value = sv; text = texts.Text(TextKind::Tenths, sv); break;
    case Show::DelayTime: text = texts.Text(TextKind::DelayTime, value); break;
    case Show::FilterType: text = texts.Text(TextKind::FilterType, value); break;
    case Show::NoteName: text = texts.Text(TextKind::NoteName, value); break;
    case Show::Pan: text = texts.Text(TextKind::Pan, value); break;
  }
  oscPage->UpdateCon(OscParamMap(p, g), value, text);
}

// ---------------------------------------------------------------------------
// Router

void ProgramEditor::ApplyParameterChange(std::string_view body) {
  // Bytes count from 1 and lo is byte 7, so seven bytes are the least that can be read. A shorter
  // body is dropped before anything is stored.
  if (body.size() < 7) return;
  const int g = rec::Get(body, 3), p = rec::Get(body, 5), hi = rec::Get(body, 6), lo = rec::Get(body, 7);
  ProgramSections& B = Sections();
  if (g == 0) return SetProgramCommonParameter(p, lo);
  if (g == 1) return SetPitchEgParameter(p, hi, lo);
  if (g >= 2 && g <= 27) {
    // The second oscillator repeats the thirteen groups of the first, shifted by 13. Group 20
    // gives o = 1 and 20 - 13 = 7, filter A of oscillator 2. The handlers still get the unshifted
    // g, because OscParamMap takes it to find the control.
    const int o = g >= 15 ? 1 : 0;
    switch (g - 13 * o) {
      case 2: return SetOscParameter(o, g, p, hi, lo);
      case 3: return SetLfoParameter(o, 0, g, p, hi, lo);
      case 4: return SetLfoParameter(o, 1, g, p, hi, lo);
      case 5: return SetPitchParameter(o, g, p, hi, lo);
      case 6: return SetFilterParameter(o, g, p, hi, lo);
      case 7: return SetFilterAbParameter(o, 0, g, p, hi, lo);
      case 8: return SetFilterAbParameter(o, 1, g, p, hi, lo);
      case 9: return SetFilterEgParameter(o, g, p, hi, lo);
      case 10: return SetFilterKeyTrackParameter(o, g, p, hi, lo);
      case 11: return SetAmpParameter(o, g, p, hi, lo);
      case 12: return SetAmpEgParameter(o, g, p, hi, lo);
      case 13: return SetAmpKeyTrackParameter(o, g, p, hi, lo);
      case 14: return SetOutputParameter(o, g, p, hi, lo);
      default: return;
    }
  }
  // The effect, arpeggiator and EQ sections lie at the model's own group
  // numbers (the Triton LE's master effects at 32-34, its EQ at 35); a MOSS
  // program's effects at 77 and 78.
  const GroupNumbers& G = state_.Profile.Groups;
  if (g == G.Program.ArpSettings) return UpdateArpPar(g, p, hi, lo);
  if (g == G.Program.Arp) return UpdateArp(g, p, hi, lo);
  // Group 77 passes p on unchanged on every model, while the model's own insert group goes through
  // the LE mapping when the profile is an LE. There p = 3 becomes 15, the bus of slot 0.
  if (g == 77) return UpdateIFX(g, p, hi, lo);
  if (g == G.Program.Ifx) return UpdateIFX(g, state_.Profile.IsLE() ? LeInsertEffectParameter(p) : p, hi, lo);
  // The valve settings share the master effect group, so the parameter number has to separate them
  // here.
  if (g == G.Program.Mfx || g == 78)
    return p >= 10 && p <= 19 ? UpdateValve(g, p, hi, lo) : UpdateMasterFXs(g, p, hi, lo);
  if (g == G.Program.Eq) return UpdatePrgEQ(g, p, hi, lo);
  for (int slot = 0; slot < 7; ++slot) {
    const auto u = static_cast<std::size_t>(slot);
    const int group = slot < 5 ? G.Program.IfxParams[u] : G.Program.MfxParams[u - 5];
    // An entry of 0 or less is skipped, so it cannot match. The slot number is passed along
    // because the service gets just the one block of that slot.
    if (group > 0 && g == group) return services_->SetMfxParameter(B.Effect[u], slot, p, hi, lo);
  }
  // Tested last, so a model group number that falls within 40-74 is taken by the checks above
  // first.
  if (g >= 40 && g <= 74) {
    services_->UpdateMossPar(g, p, hi, lo);
    TakeMossVoice();
  }
}

// ---------------------------------------------------------------------------
// Common

void ProgramEditor::SetProgramCommonParameter(int p, int lo) {
  Bytes& c = Sections().Common;
  // Returns what the field holds after the store, so a value too wide for it is shown as it was
  // kept.
  auto bits = [&](int byte, int low, int width) {
    rec::SetBits(c, byte, low, width, lo);
    return rec::GetBits(c, byte, low, width);
  };
  int v = lo & 0xFF;  // the stored value the window shows
  switch (p) {
    case 1: v = bits(1, 0, 2); break;
    case 2: v = bits(1, 2, 1); break;
    case 3: v = bits(1, 3, 1); break;
    case 4: v = bits(1, 4, 2); break;
    case 5: v = bits(1, 6, 1); break;
    case 6: v = bits(1, 7, 1); break;
    case 7: v = bits(2, 0, 7); break;
    case 8: v = bits(2, 7, 1); break;
    case 9: rec::Set(c, 4, lo); break;
    case 10: rec::Set(c, 5, lo); break;
    case 11: rec::Set(c, 6, lo); break;
    case 12: v = bits(7, 0, 6); break;
    case 13: v = bits(8, 0, 6); break;
    case 14: v = bits(7, 7, 1); break;
    case 15: v = bits(8, 7, 1); break;
    case 16: v = bits(7, 6, 1); break;
    case 17: v = bits(8, 6, 1); break;
    // Only seven bits are written, here and for parameter 19, because bit 7 of bytes 9 and 10
    // belongs to the realtime control set.
    case 18: v = bits(9, 0, 7); break;
    case 19: v = bits(10, 0, 7); break;
    case 20: rec::Set(c, 11, lo); break;
    case 21: rec::Set(c, 12, lo); break;
    case 22: v = bits(9, 7, 1); break;
    case 25:
      // The Common window sends the realtime control set 0-3 (A-D) and reads
      // it back from bit 7 of bytes 9 and 10.
      rec::SetBits(c, 9, 7, 1, lo & 1);
      rec::SetBits(c, 10, 7, 1, (lo >> 1) & 1);
      v = rec::GetBits(c, 9, 7, 1) + 2 * rec::GetBits(c, 10, 7, 1);
      break;
    default: break;
  }
  // Runs after the store and outside the window test, so a mode change takes effect with the
  // Common window closed. The display switch below has no case for parameter 1.
  if (p == 1) PROGRAMMODE(v);
  if (OutputMixShown()) views_.OutputMix->Act(ViewAction::SwitchMode);
  ProgramView* w = views_.Common;
  if (!w) return;
  auto text = [&](const std::string& t) { w->SetText(Ctl::ComP, p, t); };
  auto slider = [&] { w->SetValue(Ctl::ComV, p, v); };
  // The switch state is recorded here and not at the store, so it changes only while the Common
  // window is open.
  auto sw = [&](Pictures pics) {
    state_.Program.CommonSwitchStates[static_cast<std::size_t>(p)] = v;
    w->SetPicture(Ctl::ComS, p, pics, v);
  };
  switch (p) {
    case 2: text(T(TextKind::PolyMono, v)); slider(); break;
    case 3: sw(Pictures::OnOff); break;
    case 4: text(T(TextKind::Priority, v)); slider(); break;
    case 5: case 6: sw(Pictures::RedLed); break;
    case 7: text(T(TextKind::OutputBus, v)); slider(); break;
    case 8: sw(Pictures::MagentaLed); break;
    case 9: text(T(TextKind::ScaleTypeName, v)); break;
    case 10: text(T(TextKind::KeyName, v)); slider(); break;
    case 11: text(v == 0 ? "NORM" : Decimal(v)); break;
    case 12: case 13: text(T(TextKind::SwAssignName, v)); break;
    case 14: case 15: sw(Pictures::GreenLed); break;
    case 16: case 17: text(T(TextKind::ToggleMoment, v)); slider(); break;
    case 18: case 19: case 20: case 21: text(T(TextKind::KnobAssignName, v)); break;
    case 22: case 25: {
      // Parameter 22 writes only the low bit of the set and 25 both bits, so the whole number is
      // read again and shown at control 25 in either case. Bit 7 clear in byte 9 and set in byte
      // 10 gives 2, the letter C.
      const int set = rec::GetBits(c, 9, 7, 1) + 2 * rec::GetBits(c, 10, 7, 1);
      w->SetText(Ctl::ComP, 25, std::string(1, static_cast<char>('A' + set)));
      w->SetValue(Ctl::ComV, 25, set);
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Pitch EG

void ProgramEditor::SetPitchEgParameter(int p, int hi, int lo) {
  // The signs do not follow byte order: parameters 12 and 13 are in byte 14, and 14-17 in byte 13.
  static constexpr Field kFields[] = {
      S(1), U(2), S(3), U(4), U(5), S(6), U(11), S(12), U(7), S(8), U(9), S(10),
      Tri(14, 0), Tri(14, 2), Tri(13, 0), Tri(13, 2), Tri(13, 4), Tri(13, 6),
  };
  const Field* f = FieldOf(kFields, p);
  if (!f) return;
  const int stored = Store(Sections().PitchEg, *f, hi, lo);
  const int sv = SignedValue(hi, lo);
  auto& graph = state_.Program.PitchEgGraph;
  // Parameters 0, 2 and 5 are signed and go into the graph shifted down by 99, so 99 becomes 0 and
  // 20 becomes -79. Parameters 1, 3 and 4 are kept as stored.
  switch (p) {
    case 0: graph[0] = sv - 99; break;
    case 2: graph[2] = sv - 99; break;
    case 5: graph[5] = sv - 99; break;
    case 1: graph[1] = stored; break;
    case 3: graph[3] = stored; break;
    case 4: graph[4] = stored; break;
    default: break;
  }
  ProgramView* w = views_.PitchEg;
  if (!w) return;
  switch (p) {
    case 0: case 2: case 5:
      w->SetText(Ctl::TPv, p, Decimal(sv));
      w->SetValue(Ctl::TPh, p, sv);
      // The envelope action comes after the graph value was set above, so a redraw can use the new
      // point.
      w->Act(ViewAction::PEGenvelope);
      break;
    case 1: case 3: case 4:
      w->SetText(Ctl::TPv, p, Decimal(stored));
      w->SetValue(Ctl::TPs, p, stored);
      w->Act(ViewAction::PEGenvelope);
      break;
    case 6: case 8: case 10: w->SetText(Ctl::TPv, p, T(TextKind::AmsSourceName, sv)); break;
    case 7: case 9: case 11:
      w->SetText(Ctl::TPv, p, Decimal(sv));
      w->SetValue(Ctl::TPs, p, sv);
      break;
    default:  // 12-17: sign switches
      state_.Program.PitchEgSignStates[static_cast<std::size_t>(p)] = stored;
      w->SetPicture(Ctl::ComS, p, Pictures::TriState, stored);
      break;
  }
}

// ---------------------------------------------------------------------------
// OSC (multisamples)

void ProgramEditor::SetOscParameter(int o, int g, int p, int hi, int lo) {
  if (o < 0 || o > 1) return;
  ProgramEditing& E = state_.Program;
  Bytes& s = Sections().Osc[static_cast<std::size_t>(o)];
  // A multisample number: byte `at` bits 0-5 hold bits 8-13, byte at + 1 bits 0-7.
  auto storeNumber = [&](int at) {
    // hi and lo carry seven bits each, giving a 14-bit number. With hi = 3 and lo = 5 it is 389,
    // stored as 133 in the second byte and 1 in the first.
    const int n = (hi * 128 + lo) & 0x3FFF;
    rec::Set(s, at + 1, n % 256);
    // Bits 6 and 7 of this byte hold two switches (parameters 2 and 3, or 7 and 8), so a
    // whole-byte write here would wipe them.
    rec::SetBits(s, at, 0, 6, n / 256);
    return n;
  };
  int value = lo & 0xFF;
  int* sw = nullptr;
  switch (p) {
    case 0:
      rec::Set(s, 3, lo);
      // The new memory is put into the state before oVoiceH runs, and the number already held is
      // passed again, since this change carries none. Parameter 5 does the same for the low layer.
      E.MultisampleMemory[0][o] = value;
      oVoiceH(o, E.MultisampleNumbers[0][o]);
      break;
    case 1: oVoiceH(o, storeNumber(1)); break;
    case 2: rec::SetBits(s, 1, 7, 1, lo); value = rec::GetBits(s, 1, 7, 1); break;
    case 3: rec::SetBits(s, 1, 6, 1, lo); value = rec::GetBits(s, 1, 6, 1); break;
    case 4: rec::Set(s, 4, lo); oLevelH(o, value); break;
    case 5:
      rec::Set(s, 7, lo);
      E.MultisampleMemory[1][o] = value;
      oVoiceL(o, E.MultisampleNumbers[1][o]);
      break;
    case 6: oVoiceL(o, storeNumber(5)); break;
    case 7: rec::SetBits(s, 5, 7, 1, lo); value = rec::GetBits(s, 5, 7, 1); break;
    case 8: rec::SetBits(s, 5, 6, 1, lo); value = rec::GetBits(s, 5, 6, 1); break;
    case 9: rec::Set(s, 8, lo); oLevelL(o, value); break;
    case 10: rec::Set(s, 9, lo); break;
    case 11: rec::Set(s, 10, lo); break;
    case 12: rec::Set(s, 11, lo); break;
    case 13: rec::Set(s, 12, lo); break;
    default: return;
  }
  if ((p == 4 || p == 9) && OutputMixShown()) {
    views_.OutputMix->SetText(o == 0 ? Ctl::L0P : Ctl::L1P, p, Decimal(value));
    views_.OutputMix->SetValue(o == 0 ? Ctl::L0V : Ctl::L1V, p, value);
  }
  // Only chosen here; the state is written further down, once the oscillator page is known to be
  // shown.
  if (p == 2 || p == 3 || p == 7 || p == 8) sw = &E.OscSwitchStates[static_cast<std::size_t>(p)][static_cast<std::size_t>(o)];
  ProgramView* page = OscPageFor(o);
  // The memory and number parameters have already gone through oVoiceH or oVoiceL, so they do not
  // take the plain value update below.
  if (!page || p == 0 || p == 1 || p == 5 || p == 6) return;
  if (sw) *sw = value;
  page->UpdateCon(OscParamMap(p, g), value, p == 10 ? T(TextKind::DelayTime, value) : ValueText(value));
}

// ---------------------------------------------------------------------------
// LFO and pitch

void ProgramEditor::SetLfoParameter(int o, int l, int g, int p, int hi, int lo) {
  const Field* f = FieldOf(kLfo, p);
  if (!f || o < 0 || o > 1 || l < 0 || l > 1) return;
  // Only parameters 1 and 10, both one-bit fields, keep a switch state. The state is indexed
  // parameter, LFO, oscillator, while the buffer is indexed oscillator, LFO; mixing them up would
  // still compile.
  int* sw = (p == 1 || p == 10) ? &state_.Program.LfoSwitchStates[static_cast<std::size_t>(p)][static_cast<std::size_t>(l)][static_cast<std::size_t>(o)] : nullptr;
  ProgramView* page = OscPageFor(o);
  ApplyOscField(page, texts_, Sections().Lfo[static_cast<std::size_t>(o)][static_cast<std::size_t>(l)], *f, g, p, hi, lo,
                page ? sw : nullptr);
}

void ProgramEditor::SetPitchParameter(int o, int g, int p, int hi, int lo) {
  const Field* f = FieldOf(kPitch, p);
  if (!f || o < 0 || o > 1) return;
  Bytes& s = Sections().Pitch[static_cast<std::size_t>(o)];
  ProgramView* page = OscPageFor(o);
  if (p == 2) {
    // Tune: a 16-bit two's-complement number, high byte first.
    const int w = hi * 128 + lo;
    // The 14-bit number is brought to its signed value before it is split into bytes. With hi =
    // 127 and lo = 100, w is 16356 and v is -28, stored as bytes 255 and 228.
    const int v = hi < 65 ? w : w - 16384;
    rec::Set(s, 3, (v >> 8) & 0xFF);
    rec::Set(s, 4, v & 0xFF);
    if (page) page->UpdateCon(OscParamMap(p, g), v, ValueText(v));
    return;
  }
  // The octave of oscillator 1 also sets the drum audition octave, whether or not its page is
  // shown.
  if (p == 0 && o == 0) state_.Program.DrumAuditionOctave = SignedValue(hi, lo);
  int* sw = (p == 11 || p == 12) ? &state_.Program.PitchSwitchStates[static_cast<std::size_t>(p)][static_cast<std::size_t>(o)] : nullptr;
  ApplyOscField(page, texts_, s, *f, g, p, hi, lo, page ? sw : nullptr);
}

// ---------------------------------------------------------------------------
// Filter, amp, envelopes, keyboard tracks and output

void ProgramEditor::SetFilterParameter(int o, int g, int p, int hi, int lo) {
  const Field* f = FieldOf(kFilter, p);
  if (!f || o < 0 || o > 1) return;
  ApplyOscField(OscPageFor(o), texts_, Sections().Filter[static_cast<std::size_t>(o)], *f, g, p, hi, lo);
}

void ProgramEditor::SetFilterAbParameter(int o, int f, int g, int p, int hi, int lo) {
  if (p < 0 || p > 14 || o < 0 || o > 1 || f < 0 || f > 1) return;
  // The fifteen parameters follow the bytes one to one, so the field is made here instead of in a
  // table. Parameters 2 and 4 choose a modulation source and are shown by name.
  const Field field = S(p + 1, p == 2 || p == 4 ? Show::AmsLo : Show::Signed);
  ApplyOscField(OscPageFor(o), texts_, Sections().FilterAB[static_cast<std::size_t>(o)][static_cast<std::size_t>(f)],
                field, g, p, hi, lo);
}

void ProgramEditor::SetFilterEgParameter(int o, int g, int p, int hi, int lo) {
  const Field* f = FieldOf(kFilterEg, p);
  if (!f || o < 0 || o > 1) return;
  if (p <= 8) {
    auto& graph = state_.Program.FilterEgGraph[static_cast<std::size_t>(o)];
    // Even points are signed levels, shifted down by 99; odd points are kept as plain bytes. For p
    // = 2 with hi = 127 and lo = 100 the graph gets -28 - 99 = -127.
    graph[static_cast<std::size_t>(p)] = p % 2 == 0 ? SignedValue(hi, lo) - 99 : (lo & 0xFF);
  }
  ProgramView* page = OscPageFor(o);
  int* sign = p >= 15 ? &state_.Program.FilterEgSignStates[static_cast<std::size_t>(p)][static_cast<std::size_t>(o)] : nullptr;
  ApplyOscField(page, texts_, Sections().FilterEg[static_cast<std::size_t>(o)], *f, g, p, hi, lo, page ? sign : nullptr);
}

void ProgramEditor::SetFilterKeyTrackParameter(int o, int g, int p, int hi, int lo) {
  const Field* f = FieldOf(kFilterKeyTrack, p);
  if (!f || o < 0 || o > 1) return;
  ApplyOscField(OscPageFor(o), texts_, Sections().FilterKeyTrack[static_cast<std::size_t>(o)], *f, g, p, hi, lo);
}

void ProgramEditor::SetAmpParameter(int o, int g, int p, int hi, int lo) {
  if (p < 0 || p > 9 || o < 0 || o > 1) return;
  // Parameter 0 is the amp level, shown unsigned; 2, 6 and 8 are source names and the rest signed
  // amounts.
  const Show show = p == 0 ? Show::Lo : (p == 2 || p == 6 || p == 8) ? Show::AmsLo : Show::Signed;
  ApplyOscField(OscPageFor(o), texts_, Sections().Amp[static_cast<std::size_t>(o)], S(p + 1, show), g, p, hi, lo);
  // Only the level also concerns the volume display and the output mix, which are told even when
  // the oscillator page is hidden.
  if (p != 0) return;
  oVolume(o, lo);
  if (OutputMixShown()) {
    views_.OutputMix->SetText(o == 0 ? Ctl::LaP : Ctl::LbP, 0, Decimal(lo));
    views_.OutputMix->SetValue(o == 0 ? Ctl::LaV : Ctl::LbV, 0, lo);
  }
}

void ProgramEditor::SetAmpEgParameter(int o, int g, int p, int hi, int lo) {
  const Field* f = FieldOf(kAmpEg, p);
  if (!f || o < 0 || o > 1) return;
  if (p <= 7) {
    auto& graph = state_.Program.AmpEgGraph[static_cast<std::size_t>(o)];
    // Levels are taken as unsigned here, unlike in the filter envelope: lo = 99 gives 0 and lo = 0
    // gives -99.
    graph[static_cast<std::size_t>(p)] = p % 2 == 0 ? (lo & 0xFF) - 99 : (lo & 0xFF);
  }
  ProgramView* page = OscPageFor(o);
  int* sign = p >= 14 ? &state_.Program.AmpEgSignStates[static_cast<std::size_t>(p)][static_cast<std::size_t>(o)] : nullptr;
  ApplyOscField(page, texts_, Sections().AmpEg[static_cast<std::size_t>(o)], *f, g, p, hi, lo, page ? sign : nullptr);
}

void ProgramEditor::SetAmpKeyTrackParameter(int o, int g, int p, int hi, int lo) {
  if (p < 0 || p > 3 || o < 0 || o > 1) return;
  // Parameters 0 and 2 are keys and shown as note names; 1 and 3 are signed amounts.
  const Field f = S(p + 1, p == 0 || p == 2 ? Show::NoteName : Show::Signed);
  ApplyOscField(OscPageFor(o), texts_, Sections().AmpKeyTrack[static_cast<std::size_t>(o)], f, g, p, hi, lo);
}

void ProgramEditor::SetOutputParameter(int o, int g, int p, int hi, int lo) {
  const Field* f = FieldOf(kOutput, p);
  if (!f || o < 0 || o > 1) return;
  ApplyOscField(OscPageFor(o), texts_, Sections().Output[static_cast<std::size_t>(o)], *f, g, p, hi, lo);
  if (p == 0) oPan(o, lo);
  ProgramView* w = views_.OutputMix;  // open is enough here
  if (!w) return;
  // The mix window has one family of controls per oscillator, with p as the index inside it.
  const Ctl label = o == 0 ? Ctl::TPv : Ctl::TBv;
  const Ctl hslider = o == 0 ? Ctl::TPs : Ctl::TBs;
  const Ctl vslider = o == 0 ? Ctl::TPh : Ctl::TBh;
  const int sv = SignedValue(hi, lo);
  switch (p) {
    case 0: w->SetText(label, p, T(TextKind::Pan, lo)); w->SetValue(hslider, p, lo); break;
    case 1: w->SetText(label, p, T(TextKind::AmsSourceName, lo)); break;
    case 2: w->SetText(label, p, Decimal(sv)); w->SetValue(hslider, p, sv); break;
    // Only parameters 3 and 4 get here, because FieldOf has turned away anything above 4. They use
    // the other slider family.
    default: w->SetText(label, p, Decimal(lo)); w->SetValue(vslider, p, lo); break;
  }
}

}  // namespace pel
