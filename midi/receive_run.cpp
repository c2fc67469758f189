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
  switch (kind) {
    case kReceiveProgramBanks:
    case kReceiveCombiBanks:
      ProgressMax = 128;
      Progress = 0;
      Status = kind == kReceiveProgramBanks ? "Requesting Program Bank " + ProgramBankLetter(t.RecBank)
                                            : "Requesting Combi Bank " + CombiBankLetter(t.RecBank);
      Notify();
      if (SmallDumps) {
        sender_.RequestDump(kind, t.RecBank, 0);
      } else {
        t.OneByOneReceive = false;
        sender_.RequestBank(kind, t.RecBank, 0);
      }
      return;
    case kReceiveEverything:
      t.ReceiveEverything = true;
      t.ReceiveKind = kReceiveProgramBanks;
      t.RecBank = 0;
      ProgressMax = 128;
      Progress = 0;
      Status = "Requesting Program Bank A";
      Notify();
      if (SmallDumps) {
        sender_.RequestDump(sysex::kRequestProgram, 0, 0);
      } else {
        t.OneByOneReceive = false;
        sender_.RequestBank(sysex::kRequestProgram, 0, 0);
      }
      return;
    case kReceiveDrumKits:
      ProgressMax = p.LastUserDrumKit + 1;
      Progress = 0;
      Status = "Requesting User Drum Kits... ";
      Notify();
      if (SmallDumps) {
        sender_.RequestDump(sysex::kRequestDrumKit, 0, 0);
      } else {
        t.OneByOneReceive = false;
        sender_.RequestDump(sysex::kRequestAllDrumKits, 0, 0);
      }
      return;
    case kReceivePatterns:
      ProgressMax = p.LastUserPattern + 1;
      Progress = 0;
      Status = "Requesting User Patterns... ";
      Notify();
      if (SmallDumps) {
        sender_.RequestDump(sysex::kRequestPattern, 0, 0);
      } else {
        t.OneByOneReceive = false;
        sender_.RequestDump(sysex::kRequestAllPatterns, 0, 0);
      }
      return;
    default:
      Notify();
      return;
  }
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
