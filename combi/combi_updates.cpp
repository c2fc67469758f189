// The update road members of the combination and song-set-up pages.
#include "app/formatters.h"
#include "app/record_rules.h"
#include "combi/combi_editor.h"
#include "program/arp_fx_rules.h"
#include "program/valve_store.h"

namespace pel {
namespace {

// The handlers read the group from byte 3, the parameter from byte 5 and the value from bytes 6
// (high) and 7 (low), so a shorter body can't be used.
constexpr int kBodyLength = 7;

}  // namespace

// ---------------------------------------------------------------------------
// Dispatch

void CombiEditor::UpdateCombi(std::string_view body) {
  // The combination and song pages are two objects of this class, and each one ignores the other
  // mode's changes. The lambda leaves its argument unused because the handlers reach the buffer
  // through Sections().
  if (IsSong()) return;
  state_.Combi.CombiEditBuffer.Change([&](CombiSections&) { ApplyCombiChange(body); }, EditPace::ThisTurn);
}

// Sends one parameter change to its handler by group number. Group 0 is the common section and 1
// to 8 are the timbres; the other numbers come from the model profile. The first match wins, and a
// group that matches nothing is ignored.
void CombiEditor::ApplyCombiChange(std::string_view body) {
  if (body.size() < static_cast<std::size_t>(kBodyLength)) return;
  const int g = rec::Get(body, 3), p = rec::Get(body, 5), hi = rec::Get(body, 6), lo = rec::Get(body, 7);
  const GroupNumbers& G = state_.Profile.Groups;
  if (g == 0) return SetCombiCommonParameter(g, p, hi, lo);
  if (g >= 1 && g <= kCombiTimbres) return UpdateChnPar(g, p, hi, lo);
  if (g == G.Combi.Ifx) return UpdateIFX(g, p, hi, lo);
  // Insert effect k is slot k of Effects, and the master effects further down are slots 5 and 6.
  // The section is passed by reference, so the service changes the edit buffer itself.
  for (int k = 0; k < 5; ++k)
    if (g == G.Combi.IfxParams[static_cast<std::size_t>(k)])
      return services_->SetMfxParameter(Sections().Effects[static_cast<std::size_t>(k)], k, p, hi, lo);
  if (g == G.Combi.ArpSettings) return UpdateArpPar(g, p, hi, lo);
  if (g == G.Combi.Arp) return UpdateArpA(g, p, hi, lo);
  if (g == G.Combi.ArpB) return UpdateArpB(g, p, hi, lo);
  // This group carries two kinds of setting: parameters 13 to 23 are valve values, and the rest,
  // 12 included, are master effect settings.
  if (g == G.Combi.Mfx) return p >= 13 && p <= 23 ? UpdateValve(g, p, hi, lo) : UpdateMasterFXs(g, p, hi, lo);
  for (int m = 0; m < 2; ++m)
    if (g == G.Combi.MfxParams[static_cast<std::size_t>(m)])
      return services_->SetMfxParameter(Sections().Effects[static_cast<std::size_t>(5 + m)], 5 + m, p, hi, lo);
  if (g == G.Combi.Eq) return UpdateCmbEQ(g, p, hi, lo);
}

// Does for the song set-up what ApplyCombiChange does for a combination, with sixteen track groups
// and the song's own group numbers. The master effect group isn't split here: all its parameters
// go to UpdateMasterFXs.
void CombiEditor::UpdateSeq(std::string_view body) {
  if (!IsSong() || body.size() < static_cast<std::size_t>(kBodyLength)) return;
  const int g = rec::Get(body, 3), p = rec::Get(body, 5), hi = rec::Get(body, 6), lo = rec::Get(body, 7);
  const GroupNumbers& G = state_.Profile.Groups;
  if (g == 0) return SetSongCommonParameter(g, p, hi, lo);
  if (g >= 1 && g <= kSongTracks) return UpdateChnPar(g, p, hi, lo);
  if (g == G.Song.Ifx) return UpdateIFX(g, p, hi, lo);
  for (int k = 0; k < 5; ++k)
    if (g == G.Song.IfxParams[static_cast<std::size_t>(k)])
      return services_->SetMfxParameter(Sections().Effects[static_cast<std::size_t>(k)], k, p, hi, lo);
  if (g == G.Song.Mfx) return UpdateMasterFXs(g, p, hi, lo);
  for (int m = 0; m < 2; ++m)
    if (g == G.Song.MfxParams[static_cast<std::size_t>(m)])
      return services_->SetMfxParameter(Sections().Effects[static_cast<std::size_t>(5 + m)], 5 + m, p, hi, lo);
  if (g == G.Song.ArpSettings) return UpdateArpPar(g, p, hi, lo);
  if (g == G.Song.Arp) return UpdateArpA(g, p, hi, lo);
  if (g == G.Song.ArpB) return UpdateArpB(g, p, hi, lo);
  if (g == G.Song.Eq) return UpdateCmbEQ(g, p, hi, lo);
}

// ---------------------------------------------------------------------------
// Common section

void CombiEditor::SetCombiCommonParameter(int g, int p, int hi, int lo) { SetCommonParameter(p, lo); }
void CombiEditor::SetSongCommonParameter(int g, int p, int hi, int lo) { SetCommonParameter(p, lo); }

// Stores one common parameter and shows it in the Common window if that is open. Each case first
// checks that its byte exists, so a buffer that was never loaded changes neither data nor display.
// Packed fields are read back after the write, so the display shows what was stored rather than
// what was sent.
void CombiEditor::SetCommonParameter(int p, int lo) {
  Bytes& c = Sections().Common;
  CombiView* w = views_.Common;
  auto has = [&](int byte) { return rec::Has(c, byte); };
  auto show = [&](const std::string& text) {
    if (w) w->SetText(CombiCtl::ComP, p, text);
  };
  auto slider = [&](int v) {
    if (w) w->SetValue(CombiCtl::ComV, p, v);
  };
  switch (p) {
    case 0: {  // category
      if (!has(1)) return;
      // Byte 1 holds two fields: the category in bits 0 to 3 and the MOSS bus (parameter 15) in
      // bits 4 to 7. For example, 35 hex is category 5 and bus 3. Reading the field back also
      // keeps the name index within 0 to 15, whatever lo was.
      rec::SetBits(c, 1, 0, 4, lo);
      const int cat = rec::GetBits(c, 1, 0, 4);
      if (!IsSong() && views_.Host)
        views_.Host->SetText(CombiCtl::Cat, kNoIndex, state_.Profile.CombiCategoryNames[static_cast<std::size_t>(cat)]);
      show(state_.Profile.CombiCategoryNames[static_cast<std::size_t>(cat)]);
      slider(cat);
      break;
    }
    case 1:
      if (!has(2)) return;
      rec::Set(c, 2, lo);
      show(T(TextKind::ScaleTypeName, lo));
      break;
    case 2:
      if (!has(3)) return;
      rec::Set(c, 3, lo);
      show(T(TextKind::KeyName, lo));
      slider(lo);
      break;
    case 3:
      if (!has(4)) return;
      rec::Set(c, 4, lo);
      show(lo == 0 ? "NORM" : Decimal(lo));
      slider(lo);
      break;
    case 4: case 5:
      if (!has(p + 1)) return;
      // Bytes 5 and 6 each describe one switch: the assignment in bits 0 to 5 (parameters 4, 5),
      // toggle or momentary in bit 6 (8, 9) and the on state in bit 7 (6, 7). Writing the whole
      // byte would lose the other two fields.
      rec::SetBits(c, p + 1, 0, 6, lo);
      show(T(TextKind::SwAssignName, rec::GetBits(c, p + 1, 0, 6)));
      break;
    case 6: case 7: {
      if (!has(p - 1)) return;
      rec::SetBits(c, p - 1, 7, 1, lo);
      const int on = rec::GetBits(c, p - 1, 7, 1);
      state_.Combi.CommonSwitchStates[static_cast<std::size_t>(p)] = on;
      if (w) w->SetPicture(CombiCtl::ComS, p, Pictures::GreenLed, on);
      break;
    }
    case 8: case 9: {
      if (!has(p - 3)) return;
      rec::SetBits(c, p - 3, 6, 1, lo);
      const int v = rec::GetBits(c, p - 3, 6, 1);
      show(T(TextKind::ToggleMoment, v));
      slider(v);
      break;
    }
    case 10: case 11:
      if (!has(p - 3)) return;
      // Parameters 10 and 11 may use only the low seven bits of bytes 7 and 8, because parameter
      // 14 keeps its two bits in bit 7 of the same bytes. Parameters 12 and 13 own bytes 9 and 10
      // whole.
      rec::SetBits(c, p - 3, 0, 7, lo);
      show(T(TextKind::KnobAssignName, rec::GetBits(c, p - 3, 0, 7)));
      break;
    case 12: case 13:
      if (!has(p - 3)) return;
      rec::Set(c, p - 3, lo);
      show(T(TextKind::KnobAssignName, lo));
      break;
    case 14: {  // realtime controls A-D: bit 7 of bytes 7 and 8
      if (!has(8)) return;
      // The value 0 to 3 is split over two bytes, low bit first. For lo = 2, byte 7 gets 0 and
      // byte 8 gets 1; read back, 0 + 2 * 1 = 2 shows as "C".
      rec::SetBits(c, 7, 7, 1, lo & 1);
      rec::SetBits(c, 8, 7, 1, (lo >> 1) & 1);
      const int v = rec::GetBits(c, 7, 7, 1) + 2 * rec::GetBits(c, 8, 7, 1);
      show(std::string(1, static_cast<char>('A' + v)));
      slider(v);
      break;
    }
    case 15: {  // MOSS bus select
      if (!has(1)) return;
      rec::SetBits(c, 1, 4, 4, lo);
      const int v = rec::GetBits(c, 1, 4, 4);
      show(Decimal(v));
      slider(v);
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Timbres and tracks

void CombiEditor::UpdateChnPar(int g, int p, int hi, int lo) {
  const int channel = g - 1;
  if (channel < 0 || channel >= ChannelCount()) return;
  Bytes& c = Sections().Channels[static_cast<std::size_t>(channel)];
  // The whole block must be there, which lets the cases below write any of its bytes without
  // checking again.
  if (!rec::Has(c, kChannelBlockLength)) return;  // nothing loaded for this channel
  CombiView* page = views_.Page;
  const int row = g;
  // The cell text is made from the stored block, not from the incoming value, so this must be
  // called after the write.
  auto column = [&](int col) {
    if (page) page->SetGridText(row, col, ChannelColumnText(c, col));
  };
  // Negative values arrive as 14-bit two's complement, with 127 in the high part. For -5 the body
  // has hi 127 and lo 123; 123 + 128 = 251, which is -5 in a single byte.
  auto signedByte = [&] { return hi == 127 ? lo + 128 : lo; };
  switch (p) {
    case 0: {
      rec::Set(c, 1, lo);
      rec::Set(c, 2, hi);
      const TimbreProgramTexts t = ShowTimbreProgram(channel, hi, lo);
      if (ChannelSelected(channel)) {
        if (page) {
          const std::string label = std::to_string(channel + 1);
          const std::string cells[5] = {IsSong() || label.size() > 1 ? label : "0" + label, t.Bank, t.Number, t.Name,
                                        t.Category};
          for (int i = 0; i < 5; ++i) page->SetText(CombiCtl::PartLab, i, " " + cells[i]);
        }
        if (views_.Flow) {
          views_.Flow->SetText(CombiCtl::iInst, channel, " " + t.Bank + t.Number + "  " + t.Name);
          views_.Flow->SetToolTip(CombiCtl::iInst, channel, t.Category);
        }
        if (views_.Mixer) {
          views_.Mixer->SetText(CombiCtl::iInst, channel, t.Name);
          views_.Mixer->SetText(CombiCtl::PartBn, channel, t.Bank + t.Number);
          views_.Mixer->SetText(CombiCtl::PartCat, channel, t.Category);
        }
      }
      break;
    }
    case 1: {
      rec::Set(c, 12, lo);
      column(7);
      const std::string text = FormatPan(lo);
      FlowAndMixer([&](CombiView& v) { v.SetText(CombiCtl::iPan, channel, text); });
      if (views_.Mixer) views_.Mixer->SetValue(CombiCtl::iPanKn, channel, lo);
      break;
    }
    case 2:
      rec::Set(c, 6, lo);
      column(6);
      if (views_.Flow) views_.Flow->SetText(CombiCtl::iLev, channel, Decimal(lo));
      if (views_.Mixer) {
        views_.Mixer->SetValue(CombiCtl::iLev, channel, lo);
        views_.Mixer->SetValue(CombiCtl::iLevVs, channel, lo);
      }
      break;
    case 3:
      // Byte 3 is shared: the status is in bits 5 to 7 and the MIDI channel, parameter 4, in bits
      // 0 to 4.
      rec::SetBits(c, 3, 5, 3, lo);
      column(9);
      break;
    case 4: {
      rec::SetBits(c, 3, 0, 5, lo);
      column(5);
      const int ch = rec::GetBits(c, 3, 0, 5);
      // Stored channels 0 to 15 show as "Ch.1" to "Ch.16"; 16 and above show as "GBL".
      if (views_.Mixer) views_.Mixer->SetText(CombiCtl::PartCh, channel, ch > 15 ? "GBL" : "Ch." + Decimal(ch + 1));
      break;
    }
    case 5: case 6:
      rec::Set(c, p - 1, lo);
      column(p + 5);
      break;
    case 7:
      // Byte 20 packs four settings: Force Osc Mode in bits 0 and 1, Osc Select in bits 2 and 3,
      // the arpeggiator assignment (parameter 39) in bits 4 and 5, and the program's scale
      // (parameter 14) in bit 6.
      rec::SetBits(c, 20, 0, 2, lo);
      column(12);
      break;
    case 8:
      rec::SetBits(c, 20, 2, 2, lo);
      column(13);
      break;
    case 9:
      // A high part of 127 stands for -1, the lowest value of this row, and is stored as 255.
      rec::Set(c, 21, hi == 127 ? 255 : lo);
      column(23);
      break;
    case 10:
      rec::Set(c, 8, signedByte());
      column(18);
      break;
    case 11: {
      // Detune needs two bytes. For -1200 the body has hi 118 and lo 80: (118 - 128) * 128 + 80 =
      // -1200. Masked to 16 bits that is FB50 hex, so byte 9 gets 251 and byte 10 gets 80, high
      // byte first.
      const int d = hi > 64 ? (hi - 128) * 128 + lo : hi * 128 + lo;
      const int word = d & 0xFFFF;
      rec::Set(c, 9, word >> 8);
      rec::Set(c, 10, word & 0xFF);
      column(19);
      break;
    }
    case 12:
      rec::Set(c, 7, signedByte());
      column(20);
      break;
    case 13:
      rec::Set(c, 11, lo);
      column(8);
      break;
    case 14:
      rec::SetBits(c, 20, 6, 1, lo);
      column(22);
      break;
    case 31: case 34: {
      // Parameter 31 is the top key in byte 22 and 34 the bottom key in byte 23. The line numbers
      // 1 and 0 match the drag handles of KeyZoneDragParameter. Tracks have their zone lines in a
      // window of their own, timbres on the page itself.
      rec::Set(c, p == 31 ? 22 : 23, lo);
      CombiView* zone = IsSong() ? views_.KeyZone : page;
      if (zone) zone->SetZoneLines(p == 31 ? 1 : 0, channel, lo);
      break;
    }
    case 32: case 33:
      // Both key slopes share byte 24, the top one in the low four bits and the bottom one in the
      // high four. The velocity slopes are paired the same way in byte 27.
      rec::SetBits(c, 24, p == 32 ? 0 : 4, 4, lo);
      column(p - 8);
      break;
    case 35: case 38: {
      rec::Set(c, p == 35 ? 25 : 26, lo);
      CombiView* vel = IsSong() ? views_.VelZone : page;
      if (vel) vel->SetVelLines(p == 35 ? 1 : 0, channel, lo);
      break;
    }
    case 36: case 37:
      rec::SetBits(c, 27, p == 36 ? 0 : 4, 4, lo);
      column(p - 10);
      break;
    case 39:
      rec::SetBits(c, 20, 4, 2, lo);
      column(21);
      break;
    case 40: {
      rec::Set(c, 17, lo);
      column(16);
      const std::string text = FormatDrumBus(lo);
      FlowAndMixer([&](CombiView& v) {
        v.SetText(CombiCtl::iBus, channel, text);
        v.DrawBusLines(channel, lo);
      });
      break;
    }
    case 41: case 42: {
      const int k = p - 41;
      rec::Set(c, 13 + k, lo);
      column(14 + k);
      const CombiCtl label = k == 0 ? CombiCtl::iSend1 : CombiCtl::iSend2;
      if (views_.Flow) views_.Flow->SetText(label, channel, Decimal(lo));
      if (views_.Mixer) {
        views_.Mixer->SetValue(label, channel, lo);
        views_.Mixer->SetValue(k == 0 ? CombiCtl::iSend1Kn : CombiCtl::iSend2Kn, channel, lo);
      }
      break;
    }
    case 43:
      rec::SetBits(c, 16, 0, 3, lo);
      column(17);
      break;
    default:
      // The sixteen filter switches are one bit each, parameters 15 to 22 in byte 18 and 23 to 30
      // in byte 19. The columns run on without a gap, so both ranges add 13: parameter 27 is bit 4
      // of byte 19 and column 40. Other numbers are ignored.
      if (p >= 15 && p <= 22) {
        rec::SetBits(c, 18, p - 15, 1, lo);
        column(p + 13);
      } else if (p >= 23 && p <= 30) {
        rec::SetBits(c, 19, p - 23, 1, lo);
        column(p + 13);
      }
      break;
  }
}

int CombiEditor::GetTimbreRowValue(int row, int channel) const {
  if (channel < 0 || channel >= ChannelCount()) return 0;
  return TimbreRowValue(Buffer().Channels[static_cast<std::size_t>(channel)], row);
}

// ---------------------------------------------------------------------------
// Arpeggiators

void CombiEditor::UpdateArpPar(int g, int p, int hi, int lo) {
  Bytes& a = Sections().ArpCommon;
  if (!rec::Has(a, 2)) return;
  CombiView* page = views_.Page;
  auto& sw = state_.Combi.CombiArpSwitches;
  if (p == 0) {
    const int t = StoreArpTempo(a, 1, hi, lo);
    const std::string text = ArpTempoText(t);
    if (page) {
      page->SetText(CombiCtl::ParV, 96, text);
      page->SetValue(CombiCtl::TPs, 96, t);
    }
    if (CombiView* w = ArpWindow(nullptr)) {
      w->SetText(CombiCtl::ParV, 96, text);
      w->SetValue(CombiCtl::TPs, 96, t);
    }
  } else if (p >= 1 && p <= 3) {
    rec::SetBits(a, 2, p - 1, 1, lo);
    const int on = rec::GetBits(a, 2, p - 1, 1);
    sw[static_cast<std::size_t>(p - 1)] = on;
    const Pictures set = p == 1 ? Pictures::RedLed : Pictures::OnOff;
    if (page) page->SetPicture(CombiCtl::ArpS, p - 1, set, on);
    if (p > 1)
      if (CombiView* w = ArpWindow(p == 2 ? "A" : "B")) w->SetPicture(CombiCtl::ArpSS, kNoIndex, Pictures::OnOff, on);
  }
}

void CombiEditor::UpdateArpA(int g, int p, int hi, int lo) { UpdateArpSection(Sections().ArpA, "A", 98, p, hi, lo); }
void CombiEditor::UpdateArpB(int g, int p, int hi, int lo) { UpdateArpSection(Sections().ArpB, "B", 108, p, hi, lo); }

// Serves both arpeggiators; the tag picks the window and the column of ArpSwitchStates (1 for A, 2
// for B). StoreArpChange writes the block and reports what kind of value changed, so the switch
// below only has to update state and views.
void CombiEditor::UpdateArpSection(Bytes& a, const char* tag, int pageLabel, int p, int hi, int lo) {
  if (!rec::Has(a, 10)) return;
  CombiView* w = ArpWindow(tag);
  const int column = tag[0] == 'A' ? 1 : 2;
  const ArpChange c = StoreArpChange(a, p, hi, lo, texts_);
  switch (c.Kind) {
    case ArpChange::What::Pattern:
      if (views_.Page) views_.Page->SetText(CombiCtl::ParV, pageLabel, c.Text);
      // The current pattern is recorded even when no arpeggiator window is open.
      state_.Edit.CurrentPattern = c.Value;
      if (w) {
        w->SetText(CombiCtl::PtName, kNoIndex, c.Text);
        w->SetValue(CombiCtl::PtList, kNoIndex, c.Value);
      }
      break;
    case ArpChange::What::Field:
      if (!w) break;
      w->SetText(CombiCtl::ArpP, p, c.Text);
      if (c.Slider) w->SetValue(CombiCtl::ArpV, p, c.Value);
      break;
    case ArpChange::What::Switch:
      if (w) {
        state_.Combi.ArpSwitchStates[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)] = c.Value;
        w->SetPicture(CombiCtl::ArpS, p, Pictures::MagentaLed, c.Value);
      }
      break;
    case ArpChange::What::None: break;
  }
}

// ---------------------------------------------------------------------------
// Master EQ

void CombiEditor::UpdateCmbEQ(int g, int p, int hi, int lo) {
  // StoreEqChange does the writing; the returned kind, index and text only steer the display.
  // Gain, frequency and Q appear in both the EQ window and the mixer, modulation only in the EQ
  // window. The kinds None and Stored leave the views alone.
  const EqChange c = StoreEqChange(Sections().MasterEq, p, hi, lo, texts_, true);
  CombiView* eq = EqWindow();
  CombiView* mixer = views_.Mixer;
  auto both = [&](auto f) {
    if (eq) f(*eq);
    if (mixer) f(*mixer);
  };
  switch (c.Kind) {
    case EqChange::What::Gain:
      both([&](CombiView& w) {
        w.SetText(CombiCtl::PGain, c.Index, c.Text);
        w.SetValue(CombiCtl::KGain, c.Index, c.Value);
      });
      break;
    case EqChange::What::Frequency:
      both([&](CombiView& w) {
        w.SetText(CombiCtl::PFrq, c.Index, c.Text);
        w.SetValue(CombiCtl::KFrq, c.Index, c.Value);
      });
      break;
    case EqChange::What::Q:
      both([&](CombiView& w) {
        w.SetText(CombiCtl::PQ, kNoIndex, c.Text);
        w.SetValue(CombiCtl::KQ, kNoIndex, c.Value);
      });
      break;
    case EqChange::What::Modulation:
      if (eq) eq->SetText(CombiCtl::PMv, c.Index, c.Text);
      break;
    case EqChange::What::None: case EqChange::What::Stored: break;
  }
}

// ---------------------------------------------------------------------------
// Effects

bool CombiEditor::ChangeEffectType(int slot, int type) {
  // Bytes 1-19 take the type's default block; byte 20 and the insert
  // settings 21-24 stay, and on the Extreme an insert effect keeps byte 19
  // too (its valve settings). While a parameter list is transmitted in full
  // only the type changes: the transmission sends every parameter after it.
  Bytes& block = Sections().Effects[static_cast<std::size_t>(slot)];
  // On false nothing has been changed, and the callers then skip their display updates.
  if (!rec::Has(block, 17) || !IsEffectType(type)) return false;
  const Bytes def = services_->GetDefaultMfxBlock(type);
  const bool keepValve = slot < 5 && state_.Run.ExtremeFeatures;
  // A default block shorter than 19 bytes is not copied either, so the old settings then stay and
  // only the type changes.
  if (!services_->TransmitAllRunning() && def.size() >= 19)
    rec::Put(block, 1, std::string_view(def).substr(0, keepValve ? 18 : 19));
  // This has to come after the copy, because the default block covers byte 17 as well.
  rec::Set(block, 17, type);
  return true;
}

// Decodes p into an effect slot and a setting. Below 30 the settings come in runs of five, one per
// insert effect: p = 17 gives slot 17 % 5 = 2 and setting 17 / 5 = 3, the bus. From 30 to 33 it is
// the chain switch of slots 0 to 3, and from 34 on the control channel.
void CombiEditor::UpdateIFX(int g, int p, int hi, int lo) {
  if (p < 0 || p > 39) return;
  int k = 0, setting = 0;
  if (p < 30) {
    k = p % 5;
    setting = p / 5;
  } else if (p < 34) {
    k = p - 30;
    setting = 6;  // chain
  } else {
    k = p - 34;  // 39 reaches master effect 1
    setting = 7;
  }
  const auto u = static_cast<std::size_t>(k);
  Bytes& b = Sections().Effects[u];
  // Settings 2 to 5 live in bytes 21 to 24, the others in bytes 17 and 18. Asking for 24 bytes
  // every time would shut out master effect 1, whose block has only 20.
  if (!rec::Has(b, setting == 7 || setting <= 1 || setting == 6 ? 18 : 24)) return;
  CombiView* page = views_.Page;
  CombiView* w = views_.Effect[u];
  switch (setting) {
    case 0: {
      const int type = lo & 0x7F;
      if (!ChangeEffectType(k, type)) break;
      if (page) page->SetText(CombiCtl::ParV, 32 + k, T(TextKind::EffectTypeName, type));
      FlowAndMixer([&](CombiView& v) { v.SetText(CombiCtl::iIFX, k, T(TextKind::EffectTypeName, type)); });
      services_->ShowMfxType(b, k, type);
      break;
    }
    case 1: {
      // Byte 18 is shared by three settings: the control channel in bits 0 to 4, on/off in bit 6
      // and the chain switch in bit 7.
      rec::SetBits(b, 18, 6, 1, lo);
      const int on = rec::GetBits(b, 18, 6, 1);
      state_.Combi.CombiEffectOnFlags[u] = on;
      if (page) page->SetPicture(CombiCtl::ParS, 33 + k, Pictures::MagentaLed, on);
      if (w) w->SetPicture(CombiCtl::S_Ci, kNoIndex, Pictures::RedLed, on);
      FlowAndMixer([&](CombiView& v) { v.SetPicture(CombiCtl::ParS, k, Pictures::GreenLed, on); });
      break;
    }
    case 2: {
      rec::Set(b, 21, lo);
      const std::string text = FormatPan(lo);
      FlowAndMixer([&](CombiView& v) { v.SetText(CombiCtl::iPanIFX1, k, text); });
      if (w) {
        w->SetText(CombiCtl::InsPanV, kNoIndex, text);
        w->SetValue(CombiCtl::InsPanS, kNoIndex, lo);
      }
      break;
    }
    case 3: {
      rec::Set(b, 22, lo);
      const std::string text = FormatBusSelect(lo);
      FlowAndMixer([&](CombiView& v) {
        v.SetText(CombiCtl::iBusIFX, k, text);
        v.DrawIfxBusLines(k, lo);
      });
      if (w) {
        w->SetText(CombiCtl::InsBusV, kNoIndex, text);
        w->SetValue(CombiCtl::InsBusS, kNoIndex, lo);
      }
      break;
    }
    case 4: case 5: {
      const int s = setting - 4;
      // Setting 4 is send 1 in byte 23 and setting 5 is send 2 in byte 24. The page numbers its
      // controls in pairs, so send 2 of slot 3 is 2 * 3 + 1 = 7, while an effect window has just 0
      // and 1.
      rec::Set(b, 23 + s, lo);
      if (page) {
        page->SetText(CombiCtl::InsertV, 2 * k + s, Decimal(lo));
        page->SetValue(CombiCtl::InsertS, 2 * k + s, lo);
      }
      FlowAndMixer([&](CombiView& v) { v.SetText(s == 0 ? CombiCtl::iSendI1 : CombiCtl::iSendI2, k, Decimal(lo)); });
      if (w) {
        w->SetText(CombiCtl::InsertV, s, Decimal(lo));
        w->SetValue(CombiCtl::InsertS, s, lo);
      }
      break;
    }
    case 6: {
      rec::SetBits(b, 18, 7, 1, lo);
      const int on = rec::GetBits(b, 18, 7, 1);
      state_.Combi.InsertChainFlags[u] = on;
      if (w) w->SetPicture(CombiCtl::InsChain, kNoIndex, Pictures::GreenLed, on);
      FlowAndMixer([&](CombiView& v) { v.SetPicture(CombiCtl::ParChJ, k, Pictures::MagentaLed, on); });
      break;
    }
    default: {
      rec::SetBits(b, 18, 0, 5, lo);
      if (w) w->SetText(CombiCtl::MidiCnt, kNoIndex, NameAt(state_.Names.ControlChannelNames, rec::GetBits(b, 18, 0, 5)));
      break;
    }
  }
}

void CombiEditor::UpdateMasterFXs(int g, int p, int hi, int lo) {
  CombiSections& B = Sections();
  Bytes& r = B.MasterFxRouting;
  CombiView* page = views_.Page;
  // The chain settings belong to the two master effects together, so a change has to reach both of
  // their windows.
  auto eachWindow = [&](auto f) {
    for (std::size_t slot : {5u, 6u})
      if (CombiView* w = views_.Effect[slot]) f(*w);
  };
  switch (p) {
    case 0: case 1: {
      const int slot = 5 + p;
      Bytes& block = B.Effects[static_cast<std::size_t>(slot)];
      if (!rec::Has(block, 17)) return;
      const int type = lo & 0x7F;
      if (!ChangeEffectType(slot, type)) break;
      if (page) page->SetText(CombiCtl::ParV, p == 0 ? 56 : 76, T(TextKind::EffectTypeName, type));
      FlowAndMixer([&](CombiView& v) { v.SetText(CombiCtl::iIFX, slot, T(TextKind::EffectTypeName, type)); });
      services_->ShowMfxType(block, slot, type);
      break;
    }
    case 10: case 11: {
      const auto slot = static_cast<std::size_t>(p - 5);
      Bytes& block = B.Effects[slot];
      if (!rec::Has(block, 18)) return;
      rec::SetBits(block, 18, 0, 5, lo);
      if (CombiView* w = views_.Effect[slot])
        w->SetText(CombiCtl::MidiCnt, kNoIndex, NameAt(state_.Names.ControlChannelNames, rec::GetBits(block, 18, 0, 5)));
      break;
    }
    case 12:
      // This parameter arrives with the master effects, but its byte lies in the EQ section, so
      // that section's length is checked and the EQ window is refreshed.
      if (!rec::Has(B.MasterEq, 10)) return;
      rec::Set(B.MasterEq, 10, lo);
      if (CombiView* eq = EqWindow()) eq->SetText(CombiCtl::PMv, 2, FormatChannel(lo));
      break;
    default: {
      // The remaining parameters are stored by StoreMfxSetting, which gets both the effect blocks
      // and the routing section. The kind it returns decides which views follow.
      const MfxSettingChange c = StoreMfxSetting(B.Effects, r, p, lo, texts_, true);
      using W = MfxSettingChange::What;
      switch (c.Kind) {
        case W::Switch: {
          // Here the index is the effect slot itself, 5 or 6, so it also serves for the on flags
          // and the effect window.
          const auto slot = static_cast<std::size_t>(c.Index);
          state_.Combi.CombiEffectOnFlags[slot] = c.Value;
          if (page) page->SetPicture(CombiCtl::ParS, slot == 5 ? 57 : 77, Pictures::GreenLed, c.Value);
          FlowAndMixer([&](CombiView& v) { v.SetPicture(CombiCtl::ParS, c.Index, Pictures::GreenLed, c.Value); });
          if (CombiView* w = views_.Effect[slot]) w->SetPicture(CombiCtl::S_Ci, kNoIndex, Pictures::RedLed, c.Value);
          break;
        }
        case W::Return:
          if (page) {
            page->SetText(CombiCtl::ParV, 80 + c.Index, c.Text);
            page->SetValue(CombiCtl::TPs, 80 + c.Index, c.Value);
          }
          FlowAndMixer([&](CombiView& v) { v.SetText(CombiCtl::iReturn, c.Index, c.Text); });
          if (views_.Mixer) views_.Mixer->SetValue(CombiCtl::iReturnKn, c.Index, c.Value);
          break;
        case W::ChainOn: {
          const int on = c.Value;
          FlowAndMixer([&](CombiView& v) {
            v.SetPicture(CombiCtl::ParCH, kNoIndex, Pictures::MagentaLed, on);
            v.SetValue(CombiCtl::ParCH, kNoIndex, on);
            v.DrawChain(on != 0);
          });
          eachWindow([&](CombiView& w) {
            w.SetValue(CombiCtl::CHainON, kNoIndex, on);
            w.SetPicture(CombiCtl::CHainON, kNoIndex, Pictures::MagentaLed, on);
          });
          break;
        }
        case W::ChainDirection:
          FlowAndMixer([&](CombiView& v) { v.DrawChainDirection(c.Value); });
          eachWindow([&](CombiView& w) { w.SetText(CombiCtl::ChainDir, kNoIndex, c.Text); });
          break;
        case W::ChainOutput:
          FlowAndMixer([&](CombiView& w) { w.SetText(CombiCtl::iChainSig, kNoIndex, c.Text); });
          eachWindow([&](CombiView& w) {
            w.SetText(CombiCtl::CHainOutV, kNoIndex, c.Text);
            w.SetValue(CombiCtl::CHainOutS, kNoIndex, c.Value);
          });
          break;
        case W::ChainLevel:
          FlowAndMixer([&](CombiView& w) { w.SetText(CombiCtl::iChainLev, kNoIndex, c.Text); });
          if (views_.Mixer) views_.Mixer->SetValue(CombiCtl::iChainLevKn, kNoIndex, c.Value);
          eachWindow([&](CombiView& w) {
            w.SetText(CombiCtl::CHainLvV, kNoIndex, c.Text);
            w.SetValue(CombiCtl::CHainLvS, kNoIndex, c.Value);
          });
          break;
        case W::None: break;
      }
      break;
    }
  }
}

void CombiEditor::UpdateValve(int g, int p, int hi, int lo) {
  // The value the body carries goes into the block and into the one set of
  // valve values, so a change made on the instrument is kept as it came.
  if (p < 13 || p > 23) return;
  // The parameter becomes an index from 0 to 10. Storing comes first so that the valve window, if
  // open, redraws from the new values.
  StoreValveChange(Sections().Effects, p - 13, lo, state_.Program.Valve);
  if (views_.Valve) views_.Valve->Act(CombiAction::ShowValve);
}

}  // namespace pel
