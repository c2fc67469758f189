/*
 * Moves mixer and signal-flow data both ways between the edit state and the windows.
 * FillMixerOrFlow reads the edit buffer and writes strips, effects and routing into a CombiView,
 * loading InsertChainFlags on the way, which ClickInsertChainLamp later toggles. In the other
 * direction, FlowLabelSlider turns a clicked label into a Code and Index, and ChangeMix decodes
 * such a pair into a MIDI parameter. The click functions flip a flag or tag held outside this code
 * and send the result; neither they nor ChangeMix write the edit buffer.
 */
#include "combi/mixer_flow.h"

#include <cctype>

#include "app/formatters.h"
#include "app/name_tables.h"
#include "app/program_texts.h"
#include "combi/combi_editor.h"
#include "effects/effect_formatters.h"
#include "midi/midi_sender.h"
#include "program/program_state.h"

namespace pel {
namespace {

// A number in tenths with one decimal ("-18.0", "0.5").
std::string OneDecimal(int tenths) {
  // The sign is written separately because integer division drops it for small values: -5 gives a
  // / 10 = 0, yet the text must be "-0.5".
  const int a = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

// A number in tenths in its shortest form ("5.3", "10").
std::string ShortTenths(int tenths) {
  const int a = tenths < 0 ? -tenths : tenths;
  std::string s = (tenths < 0 ? "-" : "") + std::to_string(a / 10);
  if (a % 10) s += "." + std::to_string(a % 10);
  return s;
}

}  // namespace

void ChangeMix(MidiSender& midi, const AppState& state, bool song, int stype, int sindex, int value) {
  if (state.Run.ApplyingReceivedData) return;
  const ModeNumbers& m = state.Profile.Modes;
  if (stype >= 0 && stype <= 11) {
    // Rows without a parameter and strips outside the mode's channel count send nothing. The
    // senders take strips counted from 1, hence sindex + 1, while insert effects below keep their
    // index from 0.
    const std::optional<int> p = CombiRowToParameter(stype);
    if (!p || sindex < 0 || sindex >= (song ? kSongTracks : kCombiTimbres)) return;
    if (song)
      midi.SendSongParameter(m.Sequencer, sindex + 1, *p, value, true);
    else
      midi.SendCombiParameter(m.CombiEdit, sindex + 1, *p, value, true);
  } else if (stype >= 100 && stype <= 110) {
    midi.SendEffectSettingParameter(sindex, stype - 100, value);
  } else if (stype >= 200 && stype <= 210) {
    // The group has one set of parameters, so sindex is ignored here and for the 300 codes: 205
    // sends parameter 5, 308 sends parameter 8.
    midi.SendMfxGroupParameter(stype - 200, value);
  } else if (stype >= 300 && stype <= 310) {
    midi.SendMfxGroupParameter(stype - 300, value);
  }
}

std::string MixerChannelText(int byte3) {
  const int c = byte3 % 32;
  return c >= 16 ? "GBL" : "Ch." + std::to_string(c + 1);
}

std::optional<MixerEq> MakeMixerEq(std::string_view section) {
  if (section.size() < 7) return std::nullopt;
  MixerEq e;
  auto b = [&](int n) { return rec::Get(section, n); };
  for (int g = 0; g < 3; ++g) {
    // Gains are signed bytes in half-decibel steps, and v * 5 turns them into tenths: byte 220
    // becomes -36, then -180, shown as "-18.0 dB ".
    int v = b(g + 1);
    if (v > 128) v -= 256;
    e.Gain[static_cast<std::size_t>(g)] = v;
    e.GainText[static_cast<std::size_t>(g)] = OneDecimal(v * 5) + " dB ";
  }
  // Each band has its own start and step in Hz: a byte of 3 reads 80 Hz in the low band, 600 in
  // the mid and 800 in the high.
  const int base[3] = {20, 300, 500};
  const int step[3] = {20, 100, 100};
  for (int f = 0; f < 3; ++f) {
    const int v = b(f + 4);
    e.Freq[static_cast<std::size_t>(f)] = v;
    e.FreqText[static_cast<std::size_t>(f)] = std::to_string(base[f] + step[f] * v) + " Hz ";
  }
  e.Q = b(7);
  // Q counts tenths from 0.5: byte 0 shows "0.5", byte 95 shows "10".
  e.QText = ShortTenths(5 + e.Q);
  return e;
}

const Bytes* ModeEqSection(const AppState& state) {
  const ModeNumbers& m = state.Profile.Modes;
  const int mode = state.Edit.CurrentMode;
  // The result points into the live edit buffer rather than at a copy, so it must not outlive that
  // buffer.
  if (mode == m.Combi || mode == m.CombiEdit) return &state.Combi.CombiEditBuffer->MasterEq;
  if (mode == m.Program || mode == m.ProgramEdit) return &state.Program.ProgramEditBuffer->Eq;
  if (mode == m.Sequencer) return &state.Combi.SongSetupEditBuffer->MasterEq;
  return nullptr;
}

void FillMixerOrFlow(AppState& state, bool song, bool flow, CombiView& v) {
  // The cast gives both branches the common type CombiSections, so one body serves both modes.
  const CombiSections& B = song ? static_cast<const CombiSections&>(*state.Combi.SongSetupEditBuffer)
                                : *state.Combi.CombiEditBuffer;
  const std::vector<std::string>& typeNames = state.Names.EffectTypeNames;
  const int channels = song ? kSongTracks : kCombiTimbres;
  for (int i = 0; i < channels && i < static_cast<int>(B.Channels.size()); ++i) {
    const Bytes& t = B.Channels[static_cast<std::size_t>(i)];
    // A strip skipped here keeps whatever the view showed before, since nothing clears it.
    if (!rec::Has(t, kChannelBlockLength)) continue;
    v.DrawBusLines(i, rec::Get(t, 17));
    const TimbreProgramTexts p = MakeTimbreProgramTexts(state, rec::Get(t, 2), rec::Get(t, 1));
    const std::string level = ChannelColumnText(t, 6);
    if (flow) {
      v.SetText(CombiCtl::iInst, i, " " + p.Bank + p.Number + "  " + p.Name);
      v.SetToolTip(CombiCtl::iInst, i, p.Category);
    } else {
      v.SetText(CombiCtl::iInst, i, p.Name);
      v.SetText(CombiCtl::PartBn, i, p.Bank + p.Number);
      v.SetText(CombiCtl::PartCat, i, p.Category);
    }
    v.SetText(CombiCtl::iLev, i, level);
    // ChannelColumnText takes column numbers, not byte positions: send 1 is column 14 there but
    // byte 13 in the block.
    v.SetText(CombiCtl::iPan, i, ChannelColumnText(t, 7));
    v.SetText(CombiCtl::iBus, i, ChannelColumnText(t, 16));
    if (flow) {
      v.SetText(CombiCtl::iSend1, i, ChannelColumnText(t, 14));
      v.SetText(CombiCtl::iSend2, i, ChannelColumnText(t, 15));
    } else {
      v.SetValue(CombiCtl::iSend1, i, rec::Get(t, 13));
      v.SetValue(CombiCtl::iSend1Kn, i, rec::Get(t, 13));
      v.SetValue(CombiCtl::iSend2, i, rec::Get(t, 14));
      v.SetValue(CombiCtl::iSend2Kn, i, rec::Get(t, 14));
      v.SetValue(CombiCtl::iPanKn, i, rec::Get(t, 12));
      // The fader position is parsed from the level text already made, so fader and label agree.
      v.SetValue(CombiCtl::iLevVs, i, TextBoxNumber(level));
      v.SetText(CombiCtl::PartCh, i, MixerChannelText(rec::Get(t, 3)));
    }
  }
  const int inserts = state.Profile.IsLE() ? 1 : 5;
  for (int k = 0; k < inserts; ++k) {
    const Bytes& e = B.Effects[static_cast<std::size_t>(k)];
    // Byte 24 is the highest one read below, so this one check covers the slot.
    if (!rec::Has(e, 24)) continue;
    // Only the low seven bits pick the type name: byte 133 gives entry 5. The lamp state comes
    // from CombiEffectOnFlags instead.
    v.SetText(CombiCtl::iIFX, k, NameAt(typeNames, rec::Get(e, 17) % 128));
    v.SetText(CombiCtl::iPanIFX1, k, FormatPan(rec::Get(e, 21)));
    v.SetText(CombiCtl::iSendI1, k, std::to_string(rec::Get(e, 23)));
    v.SetText(CombiCtl::iSendI2, k, std::to_string(rec::Get(e, 24)));
    if (!flow) {
      v.SetValue(CombiCtl::iPanIFX1Kn, k, rec::Get(e, 21));
      v.SetValue(CombiCtl::iSendI1Kn, k, rec::Get(e, 23));
      v.SetValue(CombiCtl::iSendI2Kn, k, rec::Get(e, 24));
    }
    v.SetText(CombiCtl::iBusIFX, k, FormatBusSelect(rec::Get(e, 22)));
    v.SetPicture(CombiCtl::ParS, k, Pictures::GreenLed, state.Combi.CombiEffectOnFlags[static_cast<std::size_t>(k)]);
    v.DrawIfxBusLines(k, rec::Get(e, 22));
  }
  for (int m = 0; m < 2; ++m) {
    // Effects holds the five inserts at 0-4 and the two master effects at 5 and 6; the controls
    // use the same indexes.
    const Bytes& e = B.Effects[static_cast<std::size_t>(5 + m)];
    if (rec::Has(e, 17)) v.SetText(CombiCtl::iIFX, 5 + m, NameAt(typeNames, rec::Get(e, 17) & 0x7F));
    v.SetPicture(CombiCtl::ParS, 5 + m, Pictures::GreenLed, state.Combi.CombiEffectOnFlags[static_cast<std::size_t>(5 + m)]);
  }
  const Bytes& r = B.MasterFxRouting;
  if (rec::Has(r, 4)) {
    v.SetText(CombiCtl::iReturn, 0, std::to_string(rec::Get(r, 1)));
    v.SetText(CombiCtl::iReturn, 1, std::to_string(rec::Get(r, 2)));
    const int r3 = rec::Get(r, 3);
    // One byte packs three settings: 14 gives on = 1, direction = 1, signal = 2.
    const int on = (r3 / 8) % 2, direction = (r3 / 4) % 2, signal = r3 % 4;
    v.SetValue(CombiCtl::ParCH, kNoIndex, on);
    v.SetPicture(CombiCtl::ParCH, kNoIndex, Pictures::MagentaLed, on);
    v.SetText(CombiCtl::iChainSig, kNoIndex, FormatMfxChainOutput(signal));
    v.SetText(CombiCtl::iChainLev, kNoIndex, std::to_string(rec::Get(r, 4)));
    v.DrawChain(on != 0);
    v.DrawChainDirection(direction);
  }
  // Runs over all five inserts even on the LE, so InsertChainFlags is loaded for slots the loop
  // above left out.
  for (int k = 0; k < 5; ++k) {
    const Bytes& e = B.Effects[static_cast<std::size_t>(k)];
    if (!rec::Has(e, 18)) continue;
    const int chain = (rec::Get(e, 18) / 128) % 2;
    state.Combi.InsertChainFlags[static_cast<std::size_t>(k)] = chain;
    v.SetPicture(CombiCtl::ParChJ, k, Pictures::MagentaLed, chain);
  }
}

std::optional<FlowSlider> FlowLabelSlider(CombiCtl label, int index, bool le, bool chainOn) {
  FlowSlider s;
  s.Index = index;
  switch (label) {
    case CombiCtl::iLev: s.Code = 1; s.TextBox = true; break;
    case CombiCtl::iPan: s.Code = 2; break;
    // Marks is Maximum + 1 for the selector labels, giving one mark per choice.
    case CombiCtl::iBus: s.Code = 11; s.Maximum = 13; s.Marks = 14; s.TextBox = true; break;
    case CombiCtl::iSend1: s.Code = 9; s.TextBox = true; break;
    case CombiCtl::iSend2: s.Code = 10; s.TextBox = true; break;
    case CombiCtl::iPanIFX1: s.Code = 105; break;
    case CombiCtl::iSendI1: s.Code = 107; break;
    case CombiCtl::iSendI2: s.Code = 108; break;
    case CombiCtl::iBusIFX: s.Code = 106; s.Maximum = 7; s.Marks = 8; break;
    case CombiCtl::iReturn:
      if (index < 0 || index > 1) return std::nullopt;
      s.Code = 204 + index;
      break;
    case CombiCtl::iChainSig: s.Code = 308; s.Index = 0; s.Maximum = 2; s.Marks = 3; break;
    case CombiCtl::iChainLev: s.Code = 309; s.Index = 0; break;
    default: return std::nullopt;
  }
  // Codes from 100 up are the effect, return and chain labels. Pan, code 2, is thus the one label
  // left without a text box.
  if (s.Code >= 100) {
    s.Centred = true;
    s.TextBox = true;
  }
  // Only insert-effect indexes are checked here; a strip index out of range is refused later by
  // ChangeMix.
  if (s.Code >= 100 && s.Code < 200 && (index < 0 || index > 4 || (le && index > 0))) return std::nullopt;
  if ((s.Code == 308 || s.Code == 309) && !chainOn) return std::nullopt;
  return s;
}

void ClickEffectLamp(MidiSender& midi, AppState& state, int slot) {
  if (slot < 0 || slot > 6) return;
  if (state.Profile.IsLE() && slot >= 1 && slot <= 4) return;
  // A reference, so the flip changes the shared flag that FillMixerOrFlow paints the lamp from.
  int& flag = state.Combi.CombiEffectOnFlags[static_cast<std::size_t>(slot)];
  flag = flag == 0 ? 1 : 0;
  // Inserts and master effects have different senders, but both get the slot number as it stands,
  // so the first master effect is 5.
  if (slot < 5)
    midi.SendEffectSettingParameter(slot, 1, flag);
  else
    midi.SendMfxSwitch(slot, 1, flag);
}

void ClickInsertChainLamp(MidiSender& midi, AppState& state, int k) {
  if (k < 0 || k > 4) return;
  int& flag = state.Combi.InsertChainFlags[static_cast<std::size_t>(k)];
  flag = flag == 0 ? 1 : 0;
  midi.SendEffectSettingParameter(k, 3, flag);
}

void ClickChainLamp(MidiSender& midi, std::string& tag) {
  // Any tag that does not read as 1, an empty one included, turns into "1".
  tag = TextBoxNumber(tag) == 1 ? "0" : "1";
  midi.SendMfxGroupParameter(6, TextBoxNumber(tag));
}

void ClickChainDirection(MidiSender& midi, std::string& tag, bool chainOn) {
  // Returning before the flip keeps the tag equal to the last direction sent.
  if (!chainOn) return;
  tag = TextBoxNumber(tag) == 1 ? "0" : "1";
  midi.SendMfxGroupParameter(7, TextBoxNumber(tag));
}

int MixerScrollMaximum(int contentTwips) {
  // Negative sizes count as no steps. 900 twips make 5 steps and give 2, while 1260 make 7 and
  // give 4: the odd half goes up only when steps / 2 is odd.
  const int steps = contentTwips > 0 ? contentTwips / 180 : 0;
  // Halved, halves to the even number.
  return steps / 2 + ((steps % 2) && ((steps / 2) % 2) ? 1 : 0);
}

// Reading stops at the first character that is not a digit, so "-18.0 dB " gives -18 and a text
// without a leading number gives 0.
int TextBoxNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long v = 0;
  bool any = false;
  // The limit on v stops after at most seven significant digits, so the value fits an int:
  // "12345678" gives 1234567. The unsigned char cast is needed because isdigit is undefined for
  // negative char values.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && v < 1000000) {
    v = v * 10 + (text[i++] - '0');
    any = true;
  }
  if (!any) return 0;
  return negative ? -static_cast<int>(v) : static_cast<int>(v);
}

}  // namespace pel
