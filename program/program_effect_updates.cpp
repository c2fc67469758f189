// The arpeggio, effect, EQ and valve update members of the program page.
#include "app/record_rules.h"
#include "program/arp_fx_rules.h"
#include "program/program_editor.h"
#include "program/valve_store.h"

namespace pel {
// Both values go into the edit buffer whether or not a window is open; only the display is
// conditional. A p other than 0 and 1 changes nothing.
void ProgramEditor::UpdateArpPar(int g, int p, int hi, int lo) {
  Bytes& a = Sections().ArpSettings;
  ProgramView* w = ArpWindow();
  if (p == 0) {
    const int tempo = StoreArpTempo(a, 3, hi, lo);
    if (w) {
      w->SetText(Ctl::ParV, 96, ArpTempoText(tempo));
      w->SetValue(Ctl::TPs, 96, tempo);
    }
  } else if (p == 1) {
    rec::SetBits(a, 4, 0, 1, lo);
    // The bit is read back from the buffer, so the state and both LEDs show the stored 0 or 1
    // rather than the raw lo.
    const int on = rec::GetBits(a, 4, 0, 1);
    state_.Program.ProgramArpOn = on;
    if (views_.Page) views_.Page->SetPicture(Ctl::ArpS, 97, Pictures::RedLed, on);
    if (w) w->SetPicture(Ctl::ArpSS, kNoIndex, Pictures::RedLed, on);
  }
}

void ProgramEditor::UpdateArp(int g, int p, int hi, int lo) {
  // StoreArpChange writes the section first and reports which kind of parameter it was, with the
  // text and value to show. The switch below only handles display and page state, so the store
  // does not depend on a window.
  const ArpChange c = StoreArpChange(Sections().Arp, p, hi, lo, texts_);
  ProgramView* w = ArpWindow();
  switch (c.Kind) {
    case ArpChange::What::Pattern:
      if (views_.Page) views_.Page->SetText(Ctl::ParV, 98, c.Text);
      // Kept outside the window test, so the current pattern follows the change while the arpeggio
      // window is closed.
      state_.Edit.CurrentPattern = c.Value;
      if (w) {
        w->SetText(Ctl::PtName, kNoIndex, c.Text);
        w->SetValue(Ctl::PtList, kNoIndex, c.Value);
      }
      break;
    case ArpChange::What::Field:
      if (!w) break;
      w->SetText(Ctl::ArpP, p, c.Text);
      if (c.Slider) w->SetValue(Ctl::ArpV, p, c.Value);
      break;
    case ArpChange::What::Switch:
      if (w) {
        state_.Program.ArpSwitchStates[static_cast<std::size_t>(p)] = c.Value;
        w->SetPicture(Ctl::ArpS, p, Pictures::MagentaLed, c.Value);
      }
      break;
    case ArpChange::What::None: break;
  }
}

// Slots 0-4 are the insert effects, 5 and 6 the master effects. True means that the type was
// accepted, not that the block was rewritten; both callers skip their display updates on false.
bool ProgramEditor::ChangeEffectType(int slot, int type) {
  // Bytes 1-19 take the type's default block; byte 20 and the insert settings
  // 21-24 stay. On the Extreme, bytes 19 and 20 of an insert effect hold its
  // valve settings, which the valve window keeps: they stay too. While a
  // transmit-all runs only the type changes: every parameter follows it. A
  // type without a default block changes nothing.
  if (!IsEffectType(type)) return false;
  Bytes& block = Sections().Effect[static_cast<std::size_t>(slot)];
  const Bytes def = services_->GetDefaultMfxBlock(type);
  if (def.size() < 19) return true;
  const bool keepValve = slot < 5 && state_.Run.ExtremeFeatures;
  // Byte 17, where the other branch writes the type, lies inside both copied lengths, so here the
  // type comes with the default block. Byte 18 is copied too, and with it the on and chain bits
  // that UpdateIFX keeps there.
  if (state_.Transfers.TransmitAllMode == 0)
    rec::Put(block, 1, std::string_view(def).substr(0, keepValve ? 18 : 19));
  else
    rec::Set(block, 17, type);
  return true;
}

// The parameter number packs two things: p % 5 is the effect slot and p / 5 the setting. For
// example p = 17 gives slot 2 and setting 3, the bus, stored in byte 22 of the third block.
void ProgramEditor::UpdateIFX(int g, int p, int hi, int lo) {
  // Seven settings for five slots end at 34. The check also drops the -1 that the router's Triton
  // LE mapping gives for an unknown parameter.
  if (p < 0 || p > 34) return;
  const int n = p % 5;
  const auto u = static_cast<std::size_t>(n);
  ProgramEditing& E = state_.Program;
  Bytes& block = Sections().Effect[u];
  ProgramView* page = views_.Page;
  ProgramView* w = views_.Effect[u];
  switch (p / 5) {
    case 0: {  // type
      const int type = lo & 0x7F;
      if (!ChangeEffectType(n, type)) break;
      if (page) page->SetText(Ctl::ParV, 32 + n, T(TextKind::EffectTypeName, type));
      services_->ShowMfxType(block, n, type);
      break;
    }
    case 1: {  // switch
      // Byte 18 holds the on bit (6) beside the chain bit (7), so both are written as bit fields
      // that leave the rest of the byte alone.
      rec::SetBits(block, 18, 6, 1, lo);
      const int on = rec::GetBits(block, 18, 6, 1);
      E.ProgramEffectOn[u] = on;
      if (page) page->SetPicture(Ctl::ParS, 33 + n, Pictures::MagentaLed, on);
      if (w) w->SetPicture(Ctl::S_Ci, kNoIndex, Pictures::RedLed, on);
      break;
    }
    case 2:  // pan
      rec::Set(block, 21, lo);
      if (w) {
        w->SetText(Ctl::InsPanV, kNoIndex, T(TextKind::Pan, lo));
        w->SetValue(Ctl::InsPanS, kNoIndex, lo);
      }
      break;
    case 3:  // bus
      rec::Set(block, 22, lo);
      if (w) {
        w->SetText(Ctl::InsBusV, kNoIndex, T(TextKind::BusSelect, lo));
        w->SetValue(Ctl::InsBusS, kNoIndex, lo);
      }
      break;
    case 4: case 5: {  // send 1, send 2
      // k picks byte 23 or 24. The main page numbers the sends of the five slots in pairs as 2 * n
      // + k: p = 27 gives n = 2, k = 1, byte 24 and control 5.
      const int k = p / 5 - 4;
      rec::Set(block, 23 + k, lo);
      if (page) {
        page->SetText(Ctl::InsertV, 2 * n + k, Decimal(lo));
        page->SetValue(Ctl::InsertS, 2 * n + k, lo);
      }
      if (w) {
        w->SetText(Ctl::InsertV, k, Decimal(lo));
        w->SetValue(Ctl::InsertS, k, lo);
      }
      break;
    }
    default: {  // chain
      rec::SetBits(block, 18, 7, 1, lo);
      const int on = rec::GetBits(block, 18, 7, 1);
      E.InsertChainFlags[u] = on;
      if (w) w->SetPicture(Ctl::InsChain, kNoIndex, Pictures::GreenLed, on);
      break;
    }
  }
}

// Parameters 0 and 1 set the type of slots 5 and 6 through ChangeEffectType, as the inserts do.
// The others go to StoreMfxSetting, which reports what to show. The router sends 10-19 to
// UpdateValve instead.
void ProgramEditor::UpdateMasterFXs(int g, int p, int hi, int lo) {
  ProgramEditing& E = state_.Program;
  ProgramSections& B = Sections();
  Bytes& r = B.MfxRouting;
  ProgramView* page = views_.Page;
  // The chain settings concern both master effects, so they are shown in whichever of the two
  // windows is open.
  auto eachWindow = [&](auto f) {
    for (std::size_t slot : {5u, 6u})
      if (ProgramView* w = views_.Effect[slot]) f(*w);
  };
  switch (p) {
    case 0: case 1: {
      const int slot = 5 + p;
      const int type = lo & 0x7F;
      if (!ChangeEffectType(slot, type)) break;
      if (page) page->SetText(Ctl::ParV, p == 0 ? 56 : 76, T(TextKind::EffectTypeName, type));
      services_->ShowMfxType(B.Effect[static_cast<std::size_t>(slot)], slot, type);
      break;
    }
    default: {
      const MfxSettingChange c = StoreMfxSetting(B.Effect, r, p, lo, texts_, false);
      using W = MfxSettingChange::What;
      switch (c.Kind) {
        case W::Switch: {
          const auto slot = static_cast<std::size_t>(c.Index);
          E.ProgramEffectOn[slot] = c.Value;
          if (page) page->SetPicture(Ctl::ParS, slot == 5 ? 57 : 77, Pictures::GreenLed, c.Value);
          if (ProgramView* w = views_.Effect[slot]) w->SetPicture(Ctl::S_Ci, kNoIndex, Pictures::RedLed, c.Value);
          break;
        }
        case W::Return:
          if (page) {
            page->SetText(Ctl::ParV, 80 + c.Index, c.Text);
            page->SetValue(Ctl::TPs, 80 + c.Index, c.Value);
          }
          break;
        case W::ChainOn:
          eachWindow([&](ProgramView& w) {
            w.SetValue(Ctl::CHainON, kNoIndex, c.Value);
            w.SetPicture(Ctl::CHainON, kNoIndex, Pictures::MagentaLed, c.Value);
          });
          break;
        case W::ChainDirection:
          if (page) page->SetText(Ctl::EditValueText, kNoIndex, c.Text);
          eachWindow([&](ProgramView& w) { w.SetText(Ctl::ChainDir, kNoIndex, c.Text); });
          break;
        case W::ChainOutput:
          eachWindow([&](ProgramView& w) {
            w.SetText(Ctl::CHainOutV, kNoIndex, c.Text);
            w.SetValue(Ctl::CHainOutS, kNoIndex, c.Value);
          });
          break;
        case W::ChainLevel:
          eachWindow([&](ProgramView& w) {
            w.SetText(Ctl::CHainLvV, kNoIndex, c.Text);
            w.SetValue(Ctl::CHainLvS, kNoIndex, c.Value);
          });
          break;
        case W::None: break;
      }
      break;
    }
  }
}

void ProgramEditor::UpdateValve(int g, int p, int hi, int lo) {
  // The value the body carries goes into the block and into the one set of
  // valve values, so a change made on the instrument is kept as it came.
  if (p < 10 || p > 19) return;
  // Valve settings count from 0 here: p = 13 becomes setting 3.
  StoreValveChange(Sections().Effect, p - 10, lo, state_.Program.Valve);
  if (views_.Valve) views_.Valve->Act(ViewAction::ShowValve);
}

void ProgramEditor::UpdatePrgEQ(int g, int p, int hi, int lo) {
  const EqChange c = StoreEqChange(Sections().Eq, p, hi, lo, texts_, false);
  ProgramView* w = EqWindow();
  // The change is already in the buffer here, so a closed window only skips the display.
  if (!w) return;
  switch (c.Kind) {
    case EqChange::What::Gain:
      w->SetText(Ctl::PGain, c.Index, c.Text);
      w->SetValue(Ctl::KGain, c.Index, c.Value);
      break;
    case EqChange::What::Frequency:
      w->SetText(Ctl::PFrq, c.Index, c.Text);
      w->SetValue(Ctl::KFrq, c.Index, c.Value);
      break;
    case EqChange::What::Q:
      w->SetText(Ctl::PQ, kNoIndex, c.Text);
      w->SetValue(Ctl::KQ, kNoIndex, c.Value);
      break;
    case EqChange::What::Modulation: w->SetText(Ctl::PMv, c.Index, c.Text); break;
    case EqChange::What::None: case EqChange::What::Stored: break;
  }
}

}  // namespace pel
