#include "midi/receive_run.h"

#include "midi/sysex_messages.h"

namespace pel {

void ReceiveRun::Notify() {
  if (Changed) Changed();
}

// Internal banks by their letter; EXB banks by their label (x-A.., or H.. on
// the Extreme), as the bank windows show them.
std::string ReceiveRun::ProgramBankLetter(int sysexBank) const {
  const ModelProfile& p = state_.Profile;
  const int exb = sysexBank - p.ProgramBankCount;
  if (exb >= 0 && exb < p.ExbBankCount) return p.ExbBankLetters[static_cast<std::size_t>(exb)];
  return std::string(1, char('A' + sysexBank));
}

std::string ReceiveRun::CombiBankLetter(int sysexBank) const {
  const ModelProfile& p = state_.Profile;
  const int exb = sysexBank - p.CombiBankCount;
  if (exb >= 0 && exb < p.ExbBankCount) return p.ExbBankLetters[static_cast<std::size_t>(exb)];
  return std::string(1, char('A' + sysexBank));
}

void ReceiveRun::Start_Receive(int kind) {
  TransferState& t = state_.Transfers;
  const ModelProfile& p = state_.Profile;
  Status = "Check Midi Communication";
  t.OneByOneReceive = true;
  t.ReceiveKind = kind;
  // The request of the first item alone ("Small Dumps"), and of everything at
  // once: a whole bank, or all drum kits or patterns.
  int first = kind, bank = t.RecBank;
  int whole = kind;
  bool wholeBank = true;
  switch (kind) {
    case kReceiveProgramBanks:
    case kReceiveCombiBanks:
      ProgressMax = 128;
      Status = kind == kReceiveProgramBanks ? "Requesting Program Bank " + ProgramBankLetter(t.RecBank)
                                            : "Requesting Combi Bank " + CombiBankLetter(t.RecBank);
      break;
    case kReceiveEverything:
      t.ReceiveEverything = true;
      t.ReceiveKind = kReceiveProgramBanks;
      t.RecBank = 0;
      first = whole = sysex::kRequestProgram;
      bank = 0;
      ProgressMax = 128;
      Status = "Requesting Program Bank A";
      break;
    case kReceiveDrumKits:
      first = sysex::kRequestDrumKit;
      whole = sysex::kRequestAllDrumKits;
      wholeBank = false;
      bank = 0;
      ProgressMax = p.LastUserDrumKit + 1;
      Status = "Requesting User Drum Kits... ";
      break;
    case kReceivePatterns:
      first = sysex::kRequestPattern;
      whole = sysex::kRequestAllPatterns;
      wholeBank = false;
      bank = 0;
      ProgressMax = p.LastUserPattern + 1;
      Status = "Requesting User Patterns... ";
      break;
    default:
      Notify();
      return;
  }
  Progress = 0;
  Notify();
  if (SmallDumps) {
    sender_.RequestDump(first, bank, 0);
    return;
  }
  t.OneByOneReceive = false;
  if (wholeBank)
    sender_.RequestBank(whole, bank, 0);
  else
    sender_.RequestDump(whole, 0, 0);
}

void ReceiveRun::SetStatus(const std::string& text) {
  Status = text;
  Notify();
}

void ReceiveRun::SetProgress(int value) {
  Progress = value < 0 ? 0 : (value > ProgressMax ? ProgressMax : value);
  Notify();
}

void ReceiveRun::CloseWindow() {
  if (CloseRequested) CloseRequested();
  Closed();
}

void ReceiveRun::Closed() { state_.Transfers.ClearReceiveRun(); }

}  // namespace pel
