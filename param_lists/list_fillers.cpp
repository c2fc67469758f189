/*
 * Unpacks the sections of the edit buffers into the value and text of the lists' numbered rows.
 * FillAll picks the edit buffer of the filler's list and hands its sections to the other Fill
 * methods, which take bytes and bit fields apart, format a text and write through Set. The song
 * list goes round by FillSongList, whose SongListRows leads back to the same methods. The three
 * lists share their row numbers, so a changed number here must suit all of them.
 */
#include "param_lists/list_fillers.h"

#include <cstdio>
#include <utility>

#include "app/app_state.h"
#include "app/bytes.h"
#include "app/formatters.h"
#include "app/item_names.h"
#include "app/text_helpers.h"
#include "combi/combi_state.h"
#include "effect_tables/mfx_decoders.h"
#include "effects/effect_formatters.h"
#include "files/bank_order.h"
#include "param_lists/list_builders.h"
#include "program/program_state.h"

namespace pel {

namespace {

std::string Num(int v) { return std::to_string(v); }

// Mid Q: 0.5 + 0.1 × value, without a trailing ".0".
std::string QText(int v) {
  // Works in whole tenths to stay clear of floating point: 5 gives 10 tenths and "1", 12 gives 17
  // and "1.7".
  const int tenths = 5 + v;
  std::string s = std::to_string(tenths / 10);
  if (tenths % 10) s += "." + std::to_string(tenths % 10);
  return s;
}

// The value counts half decibels, so -6 reads "-3.0 dB ".
std::string GainText(int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v * 0.5);
  return std::string(buf) + " dB ";
}

std::string ValveBusText(int v) {
  if (v == 0) return "L/R";
  if (v >= 1 && v <= 5) return "IFX " + Num(v);
  if (v == 6) return "OUT 1";
  if (v == 7) return "OUT 2";
  if (v == 8) return "1/2";
  if (v == 9) return "OFF";
  return Num(v);
}

std::string ValveChannelText(int v) { return v == 16 ? "GLB CHN" : "Chn. " + Num(v); }

}  // namespace

// Looked up again for each write instead of being kept: for the song list, Of first runs the
// queued rebuilds, so the values land in the rebuilt rows.
ParameterList& ParameterListFiller::List() { return state_.Lists.Of(kind_); }

void ParameterListFiller::Set(int row, int value, const std::string& text) { SetRowValue(List(), row, value, text); }

void ParameterListFiller::FillIfx(int slot, std::string_view b) {
  if (slot < 0 || slot > 4) return;
  const int type = rec::Get(b, 17) % 128;
  const SectionGroups g = ListGroupsFor(state_.Profile, kind_);
  const int group = g.IfxParams[static_cast<std::size_t>(slot)];
  UpdateMfxParameterRows(List(), kind_, group, b, slot, type, EffectValueFormatters());
  const auto& names = state_.Names;
  // Slot 0 has eight rows, 170-177, because of its control channel; the others have seven each
  // from 178. Slot 2 starts at 178 + 7 × 1 = 185, and slot 4 ends at 205, just before the valve
  // rows.
  const int base = slot == 0 ? 170 : 178 + 7 * (slot - 1);
  const int d = slot == 0 ? 1 : 0;  // IFX 1 has the control channel row
  Set(base, type, NameAt(names.EffectTypeNames, type));
  if (slot == 0) {
    const int ch = rec::GetBits(b, 18, 0, 5);
    Set(171, ch, NameAt(names.ControlChannelNames, ch));
  }
  const int on = rec::GetBits(b, 18, 6, 1), chain = rec::GetBits(b, 18, 7, 1);
  Set(base + d + 1, on, FormatOnOff(on));
  Set(base + d + 2, chain, FormatOnOff(chain));
  Set(base + d + 3, rec::Get(b, 21), FormatPan(rec::Get(b, 21)));
  Set(base + d + 4, rec::Get(b, 22), FormatBusSelect(rec::Get(b, 22)));
  Set(base + d + 5, rec::Get(b, 23), Num(rec::Get(b, 23)));
  Set(base + d + 6, rec::Get(b, 24), Num(rec::Get(b, 24)));
}

void ParameterListFiller::FillMfx(int slot, std::string_view b) {
  if (slot != 5 && slot != 6) return;
  const int type = rec::Get(b, 17) % 128;
  const SectionGroups g = ListGroupsFor(state_.Profile, kind_);
  UpdateMfxParameterRows(List(), kind_, g.MfxParams[static_cast<std::size_t>(slot - 5)], b, slot, type,
                         EffectValueFormatters());
  // Row base + 2 is passed over here: rows 150 and 154 come from the routing section and are
  // written by FillRouting. Refreshing a master effect completely therefore takes both calls, as
  // RefillGroup makes them.
  const int base = slot == 5 ? 148 : 152;
  Set(base, type, NameAt(state_.Names.EffectTypeNames, type));
  const int on = rec::GetBits(b, 18, 6, 1);
  Set(base + 1, on, FormatOnOff(on));
  const int ch = rec::GetBits(b, 18, 0, 5);
  Set(base + 3, ch, NameAt(state_.Names.ControlChannelNames, ch));
}

void ParameterListFiller::FillRouting(std::string_view s) {
  Set(150, rec::Get(s, 1), Num(rec::Get(s, 1)));
  Set(154, rec::Get(s, 2), Num(rec::Get(s, 2)));
  const int signal = rec::GetBits(s, 3, 0, 2), dir = rec::GetBits(s, 3, 2, 1), on = rec::GetBits(s, 3, 3, 1);
  Set(156, signal, FormatMfxChainOutput(signal));
  Set(157, dir, FormatMfxRouting(dir));
  Set(158, on, FormatOnOff(on));
  Set(159, rec::Get(s, 4), Num(rec::Get(s, 4)));
}

void ParameterListFiller::FillEq(std::string_view s) {
  if (s.empty()) return;
  for (int k = 0; k < 3; ++k) {
    int v = rec::Get(s, 1 + k);
    // The gains are signed bytes: 250 becomes -6, shown as -3.0 dB.
    if (v > 128) v -= 256;
    Set(161 + k, v, GainText(v));
  }
  // The row value stays the stored step and only the text is in hertz. A step of 4 reads 20 × 4 +
  // 20 = 100 Hz here, but 700 Hz in row 165 and 900 Hz in row 166.
  Set(164, rec::Get(s, 4), Num(20 * rec::Get(s, 4) + 20) + " Hz ");
  Set(165, rec::Get(s, 5), Num(100 * rec::Get(s, 5) + 300) + " Hz ");
  Set(166, rec::Get(s, 6), Num(100 * rec::Get(s, 6) + 500) + " Hz ");
  Set(167, rec::Get(s, 7), QText(rec::Get(s, 7)));
  Set(168, rec::Get(s, 8), NameAt(state_.Names.DmodSourceNames, rec::Get(s, 8)));
  Set(169, rec::Get(s, 9), NameAt(state_.Names.DmodSourceNames, rec::Get(s, 9)));
  Set(160, rec::Get(s, 10), FormatChannel(rec::Get(s, 10)));
}

void ParameterListFiller::FillArpSettings(std::string_view s) {
  if (s.empty()) return;
  if (kind_ == ParameterListKind::Program) {
    // Tempo in byte 3, the arpeggiator switch in bit 0 of byte 4.
    Set(100, rec::Get(s, 3), Num(rec::Get(s, 3)) + " bpm");
    const int on = rec::GetBits(s, 4, 0, 1);
    Set(101, on, FormatOnOff(on));
    return;
  }
  Set(100, rec::Get(s, 1), Num(rec::Get(s, 1)) + " bpm");
  for (int k = 0; k < 3; ++k) {
    const int v = rec::GetBits(s, 2, k, 1);
    Set(101 + k, v, FormatOnOff(v));
  }
}

// Writes fourteen rows from a on, so the arpeggiator at 104 ends at 117 and the second can start
// at 118.
void ParameterListFiller::FillArp(int a, std::string_view s) {
  if (s.empty()) return;
  // The pattern number has nine bits, the top one in bit 5 of byte 2: a low byte of 44 with that
  // bit set gives 300.
  const int pattern = rec::Get(s, 1) + 256 * rec::GetBits(s, 2, 5, 1);
  Set(a, pattern, GetPatternName(state_.EditorImage, pattern));
  const int octave = rec::GetBits(s, 2, 0, 2);
  Set(a + 1, octave, Num(octave + 1));
  const int res = rec::GetBits(s, 2, 2, 3);
  Set(a + 2, res, FormatNoteResolution(res));
  const int gate = rec::Get(s, 3);
  Set(a + 3, gate, gate == 101 ? "STEP" : Num(gate) + "%");
  Set(a + 4, rec::Get(s, 4), FormatKeyStep(rec::Get(s, 4)));
  int swing = rec::Get(s, 5);
  // Bytes above 100 stand for negative swing: 246 becomes -10.
  if (swing > 100) swing -= 256;
  Set(a + 5, swing, Num(swing));
  for (int k = 0; k < 4; ++k) {
    const int v = rec::GetBits(s, 6, k, 1);
    Set(a + 6 + k, v, FormatOnOff(v));
  }
  Set(a + 10, rec::Get(s, 7), FormatNoteName(rec::Get(s, 7)));
  Set(a + 11, rec::Get(s, 8), FormatNoteName(rec::Get(s, 8)));
  Set(a + 12, rec::Get(s, 9), Num(rec::Get(s, 9)));
  Set(a + 13, rec::Get(s, 10), Num(rec::Get(s, 10)));
}

void ParameterListFiller::FillCommon(std::string_view s) {
  if (s.empty()) return;
  const NameTables& n = state_.Names;
  // Program: scale bytes 4-6, switches 7-8, knobs 9-12; combination and song
  // set-up: category byte 1, scale bytes 2-4, switches 5-6, knobs 7-10.
  const bool prg = kind_ == ParameterListKind::Program;
  // Added to the byte indexes below, as the same fields lie two bytes later in a program's
  // section. Rows 132 and 133 are written for the other two lists only.
  const int o = prg ? 2 : 0;
  if (!prg) {
    const int cat = rec::GetBits(s, 1, 0, 4), bus = rec::GetBits(s, 1, 4, 4);
    Set(132, cat, state_.Profile.CombiCategoryNames[static_cast<std::size_t>(cat)]);
    Set(133, bus, Num(bus + 1));
  }
  Set(134, rec::Get(s, 2 + o), NameAt(n.ScaleTypeNames, rec::Get(s, 2 + o)));
  Set(135, rec::Get(s, 3 + o), FormatKeyName(rec::Get(s, 3 + o)));
  const int random = rec::Get(s, 4 + o);
  Set(136, random, random == 0 ? "NORM" : Num(random));
  for (int sw = 0; sw < 2; ++sw) {
    const int byte = 5 + o + sw, row = 137 + 3 * sw;
    const int assign = rec::GetBits(s, byte, 0, 6), toggle = rec::GetBits(s, byte, 6, 1),
              on = rec::GetBits(s, byte, 7, 1);
    Set(row, assign, NameAt(n.SwAssignNames, assign));
    Set(row + 1, toggle, FormatToggleMoment(toggle));
    Set(row + 2, on, FormatOnOff(on));
  }
  // The letter A-D is split over the top bits of the first two knob bytes, low bit first: 0 and
  // then 1 give 2, so "C". The loop below reads seven bits to keep these out of the knob
  // assignments.
  const int rt = rec::GetBits(s, 7 + o, 7, 1) + 2 * rec::GetBits(s, 8 + o, 7, 1);
  Set(143, rt, std::string(1, static_cast<char>('A' + rt)));
  for (int k = 0; k < 4; ++k) {
    const int v = rec::GetBits(s, 7 + o + k, 0, 7);
    Set(144 + k, v, NameAt(n.KnobAssignNames, v));
  }
}

// The valve settings have no section of their own but lie in bytes 19 and 20 of insert blocks 1-5.
// This method therefore reads the list's edit buffer and takes no block: a changed block must be
// stored there before the call, or the rows show the old values.
void ParameterListFiller::FillValve() {
  if (state_.Profile.IsLE()) return;
  const std::array<Bytes, 7>* ifx = nullptr;
  if (kind_ == ParameterListKind::Program) ifx = &state_.Program.ProgramEditBuffer->Effect;
  else if (kind_ == ParameterListKind::Combi) ifx = &state_.Combi.CombiEditBuffer->Effects;
  else ifx = &state_.Combi.SongSetupEditBuffer->Effects;
  const auto blk = [&](int n) -> std::string_view { return (*ifx)[static_cast<std::size_t>(n - 1)]; };
  const int on = rec::GetBits(blk(1), 19, 0, 1), place = rec::GetBits(blk(1), 19, 1, 1);
  Set(206, on, FormatOnOff(on));
  Set(207, place, place ? "Final" : "Insert");
  Set(208, rec::Get(blk(1), 20), ValveChannelText(rec::Get(blk(1), 20)));
  const int rows[8] = {209, 210, 211, 212, 213, 214, 215, 216};
  for (int k = 0; k < 8; ++k) {
    // Walks blocks 2-5, two bytes in each: k = 5 reads block 2 + 2 = 4, byte 20, for row 214, the
    // one value shown as a bus.
    const int v = rec::Get(blk(2 + k / 2), 19 + k % 2);
    Set(rows[k], v, rows[k] == 214 ? ValveBusText(v) : Num(v));
  }
}

void ParameterListFiller::FillTrack(int n, std::string_view b) {
  if (n < 0 || n >= TrackCount(kind_) || kind_ == ParameterListKind::Program) return;
  const int r = 2000 + 100 * n;
  FillTrackProgram(n, rec::Get(b, 2), rec::Get(b, 1));
  const int ch = rec::GetBits(b, 3, 0, 5);
  Set(r + 2, ch, FormatGateChannel(ch));
  Set(r + 3, rec::Get(b, 6), Num(rec::Get(b, 6)));
  Set(r + 4, rec::Get(b, 12), FormatPan(rec::Get(b, 12)));
  Set(r + 5, rec::Get(b, 11), FormatDelayTime(rec::Get(b, 11)));
  const int status = rec::GetBits(b, 3, 5, 3);
  Set(r + 6, status, FormatClockSource(status));
  Set(r + 7, rec::Get(b, 4), Num(rec::Get(b, 4)));
  Set(r + 8, rec::Get(b, 5), Num(rec::Get(b, 5)));
  const int osc = rec::GetBits(b, 20, 0, 2), sel = rec::GetBits(b, 20, 2, 2);
  Set(r + 9, osc, FormatVoiceAssign(osc));
  Set(r + 10, sel, FormatOscSelect(sel));
  Set(r + 11, rec::Get(b, 13), Num(rec::Get(b, 13)));
  Set(r + 12, rec::Get(b, 14), Num(rec::Get(b, 14)));
  Set(r + 13, rec::Get(b, 17), FormatDrumBus(rec::Get(b, 17)));
  const int patch = rec::GetBits(b, 16, 0, 3);
  // One three-bit field feeds all five rows, r + 14 to r + 18, so they show the same value and
  // text.
  for (int k = 0; k < 5; ++k) Set(r + 14 + k, patch, FormatLrIfx(patch));
  Set(r + 19, rec::GetSigned(b, 8), FormatTranspose(rec::Get(b, 8)));
  int detune = rec::Get(b, 9) * 256 + rec::Get(b, 10);
  // Bytes 9 and 10 form a signed 16-bit number, high byte first: 255 and 246 give 65526, which
  // becomes -10.
  if (detune >= 32768) detune -= 65536;
  Set(r + 20, detune, Num(detune));
  Set(r + 21, rec::GetSigned(b, 7), FormatTranspose(rec::Get(b, 7)));
  const int ab = rec::GetBits(b, 20, 4, 2);
  Set(r + 22, ab, FormatAB(ab));
  // Dividing by 64 takes the top two bits of byte 20, whose lower six hold the three fields read
  // above.
  const int scale = rec::Get(b, 20) / 64;
  Set(r + 23, scale, FormatDisEna(scale));
  Set(r + 24, rec::GetSigned(b, 21), FormatPrgOff(rec::Get(b, 21)));
  Set(r + 25, rec::Get(b, 22), Num(rec::Get(b, 22)));
  Set(r + 26, rec::Get(b, 23), Num(rec::Get(b, 23)));
  const int kTop = rec::GetBits(b, 24, 0, 4), kBot = rec::GetBits(b, 24, 4, 4);
  Set(r + 27, kTop, FormatOctaveRange(kTop));
  Set(r + 28, kBot, FormatOctaveRange(kBot));
  Set(r + 29, rec::Get(b, 25), Num(rec::Get(b, 25)));
  Set(r + 30, rec::Get(b, 26), Num(rec::Get(b, 26)));
  if (kind_ == ParameterListKind::Song && SetVelLines) {
    SetVelLines(0, n, rec::Get(b, 26));
    SetVelLines(1, n, rec::Get(b, 25));
  }
  const int vTop = rec::GetBits(b, 27, 0, 4), vBot = rec::GetBits(b, 27, 4, 4);
  Set(r + 31, vTop, Num(8 * vTop));
  Set(r + 32, vBot, Num(8 * vBot));
  for (int k = 0; k < 8; ++k) {
    // Bytes 18 and 19 hold sixteen one-bit switches, for rows r + 33 to r + 40 and r + 41 to r +
    // 48.
    const int f1 = rec::GetBits(b, 18, k, 1), f2 = rec::GetBits(b, 19, k, 1);
    Set(r + 33 + k, f1, FormatDisEna(f1));
    Set(r + 41 + k, f2, FormatDisEna(f2));
  }
}

void ParameterListFiller::FillTrackProgram(int n, int q, int r) {
  if (n < 0 || n >= TrackCount(kind_) || kind_ == ParameterListKind::Program) return;
  const ModelProfile& p = state_.Profile;
  const int row = 2000 + 100 * n;
  const int c = p.ProgramBankCount;
  // The stored bank number is not the bank's place in the editor image, so BankOrder translates
  // it. A negative place leaves the name empty, but the two rows are still written.
  const int e = BankOrder(p, q);
  std::string name;
  if (e >= 0) name = rec::Mid(std::as_const(state_.EditorImage).Program(e, r), 1, 16);
  std::string bank;
  // Programs of the GM and "g" banks are shown counted from 1; the lettered banks and the last
  // branch set this back to the stored number.
  int shown = r + 1;
  if (q >= 0 && q < c) {
    bank = std::string(1, static_cast<char>('A' + q));
    shown = r;
  } else if (q == c) {
    bank = "GM";
  } else if (q > c && q <= c + 9) {
    bank = "g " + Num(q - c);
  } else if (q == c + 10) {
    bank = "g d";
  } else {
    // Here the letter follows from the bank's place, not its number: with c = 5, place 7 gives
    // index 1. An index outside 0-7 leaves the bank text blank.
    const int i = e - c - 1;
    if (i >= 0 && i < 8) bank = p.ExbBankLetters[static_cast<std::size_t>(i)];
    shown = r;
  }
  // Both rows keep the stored numbers whatever their texts show, because a list transmission joins
  // them as bank × 128 + program.
  Set(row, q, bank);
  Set(row + 1, r, Digits3(shown % 1000) + " " + name);
}

void ParameterListFiller::FillAll() {
  state_.Run.ApplyingReceivedData = true;
  const bool le = state_.Profile.IsLE();
  if (kind_ == ParameterListKind::Program) {
    const ProgramSections& b = *state_.Program.ProgramEditBuffer;
    for (int n = 0; n < (le ? 1 : 5); ++n) FillIfx(n, b.Effect[static_cast<std::size_t>(n)]);
    FillValve();
    FillMfx(5, b.Effect[5]);
    FillMfx(6, b.Effect[6]);
    FillRouting(b.MfxRouting);
    FillEq(b.Eq);
    FillArpSettings(b.ArpSettings);
    FillArp(104, b.Arp);
    FillCommon(b.Common);
  } else if (kind_ == ParameterListKind::Combi) {
    const CombiSections& b = *state_.Combi.CombiEditBuffer;
    for (int n = 0; n < (le ? 1 : 5); ++n) FillIfx(n, b.Effects[static_cast<std::size_t>(n)]);
    FillValve();
    FillMfx(5, b.Effects[5]);
    FillMfx(6, b.Effects[6]);
    FillRouting(b.MasterFxRouting);
    FillEq(b.MasterEq);
    FillArpSettings(b.ArpCommon);
    FillArp(104, b.ArpA);
    FillArp(118, b.ArpB);
    FillCommon(b.Common);
    // The buffer may hold fewer than eight channels, so the loop stops at whichever limit comes
    // first.
    for (int n = 0; n < 8 && n < static_cast<int>(b.Channels.size()); ++n)
      FillTrack(n, b.Channels[static_cast<std::size_t>(n)]);
  } else {
    SongListRows rows(state_);
    // The rows object fills through a filler of its own, so the callback has to be copied across,
    // or the velocity lines would not follow a full refill.
    rows.SetVelLines() = SetVelLines;
    FillSongList(state_, rows);
  }
  state_.Run.ApplyingReceivedData = false;
}

// ---- the named members of the families ----

namespace {
ParameterListFiller Prg(AppState& s) { return ParameterListFiller(s, ParameterListKind::Program); }
ParameterListFiller Cmb(AppState& s) { return ParameterListFiller(s, ParameterListKind::Combi); }
}  // namespace

void FillIfxParameterRows(AppState& s, int slot, std::string_view b) { Prg(s).FillIfx(slot, b); }
void FillMfx1ParameterRows(AppState& s, std::string_view b) { Prg(s).FillMfx(5, b); }
void FillMfx2ParameterRows(AppState& s, std::string_view b) { Prg(s).FillMfx(6, b); }
void FillMfxRoutingParameterRows(AppState& s, std::string_view x) { Prg(s).FillRouting(x); }
void FillProgramEqParameterRows(AppState& s, std::string_view x) { Prg(s).FillEq(x); }
void FillArpSettingsParameterRows(AppState& s, std::string_view x) { Prg(s).FillArpSettings(x); }
void FillArpParameterRows(AppState& s, std::string_view x) { Prg(s).FillArp(104, x); }
void FillProgramCommonParameterRows(AppState& s, std::string_view x) { Prg(s).FillCommon(x); }

void FillCombiIfxParameterRows(AppState& s, int slot, std::string_view b) { Cmb(s).FillIfx(slot, b); }
void FillCombiMfx1ParameterRows(AppState& s, std::string_view b) { Cmb(s).FillMfx(5, b); }
void FillCombiMfx2ParameterRows(AppState& s, std::string_view b) { Cmb(s).FillMfx(6, b); }
void FillCombiMfxRoutingParameterRows(AppState& s, std::string_view x) { Cmb(s).FillRouting(x); }
void FillCombiEqParameterRows(AppState& s, std::string_view x) { Cmb(s).FillEq(x); }
void FillCombiArpCommonParameterRows(AppState& s, std::string_view x) { Cmb(s).FillArpSettings(x); }
void FillCombiArpAParameterRows(AppState& s, std::string_view x) { Cmb(s).FillArp(104, x); }
void FillCombiArpBParameterRows(AppState& s, std::string_view x) { Cmb(s).FillArp(118, x); }
void FillCombiCommonParameterRows(AppState& s, std::string_view x) { Cmb(s).FillCommon(x); }
void FillCombiTimbreParameterRows(AppState& s, int n, std::string_view b) { Cmb(s).FillTrack(n, b); }

void SongListRows::FillSeqIfxParameterRows(int n, std::string_view block) {
  // Every model's song set-up has five insert effect blocks; the Triton LE's
  // list has rows for the first alone.
  if (state_.Profile.IsLE() && n > 0) return;
  f_.FillIfx(n, block);
  // The valve rows draw on all five blocks and so wait for the last one. FillValve reads the song
  // set-up's edit buffer, not this block, so the buffer must hold the blocks by now.
  if (n == 4) f_.FillValve();
}

void FillSongList(AppState& s, SongListRows& rows) { FillSongParameterList(s, rows); }

}  // namespace pel
