// The arpeggio, effect, EQ and valve update members of the program page.
#include "program/program_editor.h"
#include "program/valve_store.h"

namespace pel {
namespace {

int SignedValue(int hi, int lo) { return hi > 0 ? lo - 128 : lo; }
int SignedByte(int hi, int lo) { return hi < 1 ? lo : lo + 128; }

// Tenths as a decimal number without trailing zero ("0.5", "1", "-2.5").
std::string TenthsNumber(int tenths) {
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

void ProgramEditor::UpdateArpPar(int g, int p, int hi, int lo) {
  Bytes& a = Buffer().ArpSettings;
  ProgramView* w = ArpWindow();
  if (p == 0) {
    const int tempo = (hi * 128 + lo) & 0xFF;
    rec::Set(a, 3, tempo);
    if (w) {
      w->SetText(Ctl::ParV, 96, Decimal(tempo) + " bmp");
      w->SetValue(Ctl::TPs, 96, tempo);
    }
  } else if (p == 1) {
    rec::SetBits(a, 4, 0, 1, lo);
    const int on = rec::GetBits(a, 4, 0, 1);
    state_.Program.ProgramArpOn = on;
    if (views_.Page) views_.Page->SetPicture(Ctl::ArpS, 97, Pictures::RedLed, on);
    if (w) w->SetPicture(Ctl::ArpSS, kNoIndex, Pictures::RedLed, on);
  }
}

void ProgramEditor::UpdateArp(int g, int p, int hi, int lo) {
  Bytes& a = Buffer().Arp;
  ProgramView* w = ArpWindow();
  auto bits = [&](int byte, int low, int width) {
    rec::SetBits(a, byte, low, width, lo);
    return rec::GetBits(a, byte, low, width);
  };
  auto show = [&](const std::string& text, int value, bool slider) {
    if (!w) return;
    w->SetText(Ctl::ArpP, p, text);
    if (slider) w->SetValue(Ctl::ArpV, p, value);
  };
  switch (p) {
    case 0: {
      const int v = (hi * 128 + lo) & 0x1FF;  // pattern numbers reach 506
      rec::Set(a, 1, v % 256);
      rec::SetBits(a, 2, 5, 1, v >= 256 ? 1 : 0);
      const std::string name = T(TextKind::PatternName, v);
      if (views_.Page) views_.Page->SetText(Ctl::ParV, 98, name);
      state_.Edit.CurrentPattern = v;
      if (w) {
        w->SetText(Ctl::PtName, kNoIndex, name);
        w->SetValue(Ctl::PtList, kNoIndex, v);
      }
      break;
    }
    // Six resolutions (0-5) take bits 2-4: a 4T or 4 kept in two bits would
    // come back as 16T or 16.
    case 1: show(T(TextKind::NoteResolution, bits(2, 2, 3)), 0, false); break;
    case 2: {
      const int v = bits(2, 0, 2);
      show(Decimal(v + 1), v, true);
      break;
    }
    case 3:
      rec::Set(a, 3, lo);
      show(lo == 101 ? "STEP" : Decimal(lo) + "%", lo, true);
      break;
    case 4: {
      const int v = (hi * 128 + lo) & 0xFF;
      rec::Set(a, 4, v);
      show(T(TextKind::KeyStep, v), v, true);
      break;
    }
    case 5: {
      rec::Set(a, 5, SignedByte(hi, lo));
      const int v = hi > 100 ? lo - 128 : lo;
      show(Decimal(v), v, true);
      break;
    }
    case 6: case 7: case 8: case 9: {
      const int v = bits(6, p - 6, 1);
      if (w) {
        state_.Program.ArpSwitchStates[static_cast<std::size_t>(p)] = v;
        w->SetPicture(Ctl::ArpS, p, Pictures::MagentaLed, v);
      }
      break;
    }
    case 10: case 11:
      rec::Set(a, p - 3, lo);
      show(T(TextKind::NoteName, lo), lo, true);
      break;
    case 12: case 13:
      rec::Set(a, p - 3, lo);
      show(Decimal(lo), lo, true);
      break;
    default: break;
  }
}

void ProgramEditor::ChangeEffectType(int slot, int type) {
  // Bytes 1-19 take the type's default block; byte 20 and the insert settings
  // 21-24 stay. On the Extreme, bytes 19 and 20 of an insert effect hold its
  // valve settings, which the valve window keeps: they stay too. While a
  // transmit-all runs only the type changes: every parameter follows it. A
  // type without a default block changes nothing.
  Bytes& block = Buffer().Effect[static_cast<std::size_t>(slot)];
  const Bytes def = services_->GetDefaultMfxBlock(type);
  if (def.size() < 19) return;
  const bool keepValve = slot < 5 && state_.Run.ExtremeFeatures;
  if (state_.Program.TransmitAllMode == 0)
    rec::Put(block, 1, std::string_view(def).substr(0, keepValve ? 18 : 19));
  else
    rec::Set(block, 17, type);
}

void ProgramEditor::UpdateIFX(int g, int p, int hi, int lo) {
  if (p < 0 || p > 34) return;
  const int n = p % 5;
  const auto u = static_cast<std::size_t>(n);
  ProgramEditing& E = state_.Program;
  Bytes& block = E.ProgramEditBuffer.Effect[u];
  ProgramView* page = views_.Page;
  ProgramView* w = views_.Effect[u];
  switch (p / 5) {
    case 0: {  // type
      const int type = lo & 0x7F;
      ChangeEffectType(n, type);
      if (page) page->SetText(Ctl::ParV, 32 + n, T(TextKind::EffectTypeName, type));
      services_->ShowMfxType(block, n, type);
      break;
    }
    case 1: {  // switch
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

void ProgramEditor::UpdateMasterFXs(int g, int p, int hi, int lo) {
  ProgramEditing& E = state_.Program;
  ProgramSections& B = E.ProgramEditBuffer;
  Bytes& r = B.MfxRouting;
  ProgramView* page = views_.Page;
  auto eachWindow = [&](auto f) {
    for (std::size_t slot : {5u, 6u})
      if (ProgramView* w = views_.Effect[slot]) f(*w);
  };
  switch (p) {
    case 0: case 1: {
      const int slot = 5 + p;
      const int type = lo & 0x7F;
      ChangeEffectType(slot, type);
      if (page) page->SetText(Ctl::ParV, p == 0 ? 56 : 76, T(TextKind::EffectTypeName, type));
      services_->ShowMfxType(B.Effect[static_cast<std::size_t>(slot)], slot, type);
      break;
    }
    case 2: case 3: {
      const auto slot = static_cast<std::size_t>(3 + p);
      rec::SetBits(B.Effect[slot], 18, 6, 1, lo);
      const int on = rec::GetBits(B.Effect[slot], 18, 6, 1);
      E.ProgramEffectOn[slot] = on;
      if (page) page->SetPicture(Ctl::ParS, p == 2 ? 57 : 77, Pictures::GreenLed, on);
      if (ProgramView* w = views_.Effect[slot]) w->SetPicture(Ctl::S_Ci, kNoIndex, Pictures::RedLed, on);
      break;
    }
    case 4: case 5:
      rec::Set(r, p - 3, lo);
      if (page) {
        page->SetText(Ctl::ParV, 76 + p, Decimal(lo));
        page->SetValue(Ctl::TPs, 76 + p, lo);
      }
      break;
    case 6: {
      rec::SetBits(r, 3, 3, 1, lo);
      const int on = rec::GetBits(r, 3, 3, 1);
      eachWindow([&](ProgramView& w) {
        w.SetValue(Ctl::CHainON, kNoIndex, on);
        w.SetPicture(Ctl::CHainON, kNoIndex, Pictures::MagentaLed, on);
      });
      break;
    }
    case 7: {
      rec::SetBits(r, 3, 2, 1, lo);
      const std::string text = T(TextKind::MfxRouting, rec::GetBits(r, 3, 2, 1));
      if (page) page->SetText(Ctl::EditValueText, kNoIndex, text);
      eachWindow([&](ProgramView& w) { w.SetText(Ctl::ChainDir, kNoIndex, text); });
      break;
    }
    case 8: {
      rec::SetBits(r, 3, 0, 2, lo);
      const int v = rec::GetBits(r, 3, 0, 2);
      eachWindow([&](ProgramView& w) {
        w.SetText(Ctl::CHainOutV, kNoIndex, T(TextKind::MfxChainOutput, v));
        w.SetValue(Ctl::CHainOutS, kNoIndex, v);
      });
      break;
    }
    case 9:
      rec::Set(r, 4, lo);
      eachWindow([&](ProgramView& w) {
        w.SetText(Ctl::CHainLvV, kNoIndex, Decimal(lo));
        w.SetValue(Ctl::CHainLvS, kNoIndex, lo);
      });
      break;
    default: break;
  }
}

void ProgramEditor::UpdateValve(int g, int p, int hi, int lo) {
  // The value the body carries goes into the block and into the one set of
  // valve values, so a change made on the instrument is kept as it came.
  if (p < 10 || p > 19) return;
  StoreValveChange(Buffer().Effect, p - 10, lo, state_.Program.Valve);
  if (views_.Valve) views_.Valve->Act(ViewAction::ShowValve);
}

void ProgramEditor::UpdatePrgEQ(int g, int p, int hi, int lo) {
  if (p < 0 || p > 9) return;
  rec::Set(Buffer().Eq, p + 1, SignedByte(hi, lo));
  ProgramView* w = EqWindow();
  if (!w) return;
  switch (p) {
    case 0: case 1: case 2: {
      const int v = SignedValue(hi, lo);
      w->SetText(Ctl::PGain, p, OneDecimal(v * 5) + " dB ");
      w->SetValue(Ctl::KGain, p, v);
      break;
    }
    case 3:
      w->SetText(Ctl::PFrq, 0, Decimal(lo * 20 + 20) + " Hz ");
      w->SetValue(Ctl::KFrq, 0, lo);
      break;
    case 4:
      w->SetText(Ctl::PFrq, 1, Decimal(lo * 100 + 300) + " Hz ");
      w->SetValue(Ctl::KFrq, 1, lo);
      break;
    case 5: {
      const int v = hi * 128 + lo;
      w->SetText(Ctl::PFrq, 2, Decimal(v * 100 + 500) + " Hz ");
      w->SetValue(Ctl::KFrq, 2, v);
      break;
    }
    case 6:
      w->SetText(Ctl::PQ, kNoIndex, TenthsNumber(5 + lo));
      w->SetValue(Ctl::KQ, kNoIndex, lo);
      break;
    case 7: case 8: w->SetText(Ctl::PMv, p - 7, T(TextKind::DmodSourceName, lo)); break;
    default: break;
  }
}

}  // namespace pel
