/*
 * Stores single arpeggiator, master effect and EQ changes in their record bytes and returns what a
 * display needs: the kind of control, its index or value, and its text. Each change arrives as a
 * parameter number with a value in two parts, hi counting 128s. The functions keep no state; they
 * write to the blocks passed in, and an unknown parameter number writes nothing and returns an
 * empty change.
 */
#include "program/arp_fx_rules.h"

namespace pel {
namespace {

// A signed value sent as hi, lo (hi above 0 for a negative value) as the
// byte that stores it.
int SignedByte(int hi, int lo) { return hi < 1 ? lo : lo + 128; }

// Tenths as a decimal number without trailing zero ("0.5", "1", "-2.5").
std::string TenthsNumber(int tenths) {
  // The sign is written apart from the digits because integer division loses it: -5 / 10 is 0, yet
  // the text must be "-0.5".
  const int a = tenths < 0 ? -tenths : tenths;
  std::string s = (tenths < 0 ? "-" : "") + std::to_string(a / 10);
  if (a % 10) s += "." + std::to_string(a % 10);
  return s;
}

// Tenths with exactly one decimal ("0.0", "-2.5").
std::string OneDecimal(int tenths) {
  const int a = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

}  // namespace

int StoreArpTempo(Bytes& settings, int at, int hi, int lo) {
  // Cut to the one byte that stores it: hi 1 and lo 112 give 240.
  const int tempo = (hi * 128 + lo) & 0xFF;
  rec::Set(settings, at, tempo);
  return tempo;
}

std::string ArpTempoText(int tempo) { return Decimal(tempo) + " bpm"; }

ArpChange StoreArpChange(Bytes& a, int p, int hi, int lo, const ProgramTexts& texts) {
  using W = ArpChange::What;
  // Reads the field back after writing, so the caller shows what the record holds, not the raw lo.
  auto bits = [&](int byte, int low, int width) {
    rec::SetBits(a, byte, low, width, lo);
    return rec::GetBits(a, byte, low, width);
  };
  auto field = [](std::string text, int value, bool slider) { return ArpChange{W::Field, value, std::move(text), slider}; };
  switch (p) {
    case 0: {
      const int v = (hi * 128 + lo) & 0x1FF;  // pattern numbers reach 506
      // The number needs nine bits: the low eight fill byte 1 and the ninth is bit 5 of byte 2.
      // For 300 (hi 2, lo 44), byte 1 gets 44 and the bit is set.
      rec::Set(a, 1, v % 256);
      rec::SetBits(a, 2, 5, 1, v >= 256 ? 1 : 0);
      return {W::Pattern, v, texts.Text(TextKind::PatternName, v), false};
    }
    // Six resolutions (0-5) take bits 2-4: a 4T or 4 kept in two bits would
    // come back as 16T or 16.
    case 1: return field(texts.Text(TextKind::NoteResolution, bits(2, 2, 3)), 0, false);
    case 2: {
      const int v = bits(2, 0, 2);
      return field(Decimal(v + 1), v, true);
    }
    case 3:
      rec::Set(a, 3, lo);
      return field(lo == 101 ? "STEP" : Decimal(lo) + "%", lo, true);
    case 4: {
      const int v = (hi * 128 + lo) & 0xFF;
      rec::Set(a, 4, v);
      return field(texts.Text(TextKind::KeyStep, v), v, true);
    }
    case 5: {
      // For hi 127 and lo 118 the byte stored is 246, which is -10 as a signed byte, and the text
      // shows -10 too.
      rec::Set(a, 5, SignedByte(hi, lo));
      const int v = hi > 100 ? lo - 128 : lo;
      return field(Decimal(v), v, true);
    }
    // Parameters 6 to 9 are bits 0 to 3 of byte 6.
    case 6: case 7: case 8: case 9: return {W::Switch, bits(6, p - 6, 1), {}, false};
    case 10: case 11:
      // Parameters 10 to 13 go to bytes 7 to 10; the first two are shown as notes, the others as
      // numbers.
      rec::Set(a, p - 3, lo);
      return field(texts.Text(TextKind::NoteName, lo), lo, true);
    case 12: case 13:
      rec::Set(a, p - 3, lo);
      return field(Decimal(lo), lo, true);
    default: return {};
  }
}

MfxSettingChange StoreMfxSetting(std::array<Bytes, 7>& effects, Bytes& r, int p, int lo, const ProgramTexts& texts,
                                 bool needBytes) {
  using W = MfxSettingChange::What;
  // With needBytes set, a block too short for the byte is refused before anything is written.
  auto missing = [&](const Bytes& block, int byte) { return needBytes && !rec::Has(block, byte); };
  switch (p) {
    case 2: case 3: {
      // Parameters 2 and 3 switch slots 5 and 6, the last two of the seven blocks.
      const int slot = 3 + p;
      Bytes& block = effects[static_cast<std::size_t>(slot)];
      if (missing(block, 18)) return {};
      rec::SetBits(block, 18, 6, 1, lo);
      return {W::Switch, slot, rec::GetBits(block, 18, 6, 1), {}};
    }
    case 4: case 5:
      if (missing(r, p - 3)) return {};
      rec::Set(r, p - 3, lo);
      return {W::Return, p - 4, lo, Decimal(lo)};
    case 6:
      if (missing(r, 3)) return {};
      // Byte 3 is shared: bit 3 is the chain switch, bit 2 the direction, bits 0 and 1 the output.
      // Each case must write only its own bits.
      rec::SetBits(r, 3, 3, 1, lo);
      return {W::ChainOn, 0, rec::GetBits(r, 3, 3, 1), {}};
    case 7: {
      if (missing(r, 3)) return {};
      rec::SetBits(r, 3, 2, 1, lo);
      const int d = rec::GetBits(r, 3, 2, 1);
      return {W::ChainDirection, 0, d, texts.Text(TextKind::MfxRouting, d)};
    }
    case 8: {
      if (missing(r, 3)) return {};
      rec::SetBits(r, 3, 0, 2, lo);
      const int v = rec::GetBits(r, 3, 0, 2);
      return {W::ChainOutput, 0, v, texts.Text(TextKind::MfxChainOutput, v)};
    }
    case 9:
      if (missing(r, 4)) return {};
      rec::Set(r, 4, lo);
      return {W::ChainLevel, 0, lo, Decimal(lo)};
    default: return {};
  }
}

EqChange StoreEqChange(Bytes& e, int p, int hi, int lo, const ProgramTexts& texts, bool needBytes) {
  using W = EqChange::What;
  if (p < 0 || p > 9 || (needBytes && !rec::Has(e, p + 1))) return {};
  rec::Set(e, p + 1, SignedByte(hi, lo));
  switch (p) {
    case 0: case 1: case 2: {
      // Gain counts in half decibels, so five tenths a step: hi 127 and lo 121 give -7, shown as
      // "-3.5 dB".
      const int v = hi > 0 ? lo - 128 : lo;
      return {W::Gain, p, v, OneDecimal(v * 5) + " dB "};
    }
    case 3: return {W::Frequency, 0, lo, Decimal(lo * 20 + 20) + " Hz "};
    case 4: return {W::Frequency, 1, lo, Decimal(lo * 100 + 300) + " Hz "};
    case 5: {
      // This frequency can pass 127 steps and needs hi: hi 1 and lo 20 give 148, shown as 15300
      // Hz.
      const int v = hi * 128 + lo;
      return {W::Frequency, 2, v, Decimal(v * 100 + 500) + " Hz "};
    }
    case 6: return {W::Q, 0, lo, TenthsNumber(5 + lo)};
    case 7: case 8: return {W::Modulation, p - 7, lo, texts.Text(TextKind::DmodSourceName, lo)};
    // Parameter 9 is stored in byte 10 like the others but has no text to show.
    default: return {W::Stored, 0, 0, {}};
  }
}

}  // namespace pel
