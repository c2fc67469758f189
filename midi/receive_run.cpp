#include "midi/receive_run.h"

#include <algorithm>

#include "app/bank_files.h"
#include "app/triton_image.h"
#include "midi/sysex_messages.h"

namespace pel {

namespace {

// The length of a SysEx dump of n data bytes: header, 7-bit data, F7.
long long DumpLength(long long n) { return 9 + (n * 8 + 6) / 7; }

}  // namespace

void ReceiveRun::Attach(std::unique_ptr<Timer> timer, Prompts* prompts, const Conversation* conversation) {
  timer_ = std::move(timer);
  prompts_ = prompts;
  conversation_ = conversation;
  if (timer_) timer_->OnTick = [this] { StepTimedOut(); };
}

void ReceiveRun::Arm(int ms) {
  // The step waits as long as its request's deadline in the conversation,
  // which counts the wire from when the request has left; the step's own
  // length stands in where no request went out.
  if (conversation_ && !conversation_->Entries().empty()) {
    const Conversation::Entry& last = conversation_->Entries().back();
    if (last.Expects.Kind != Answer::Ack && last.Expects.Kind != Answer::None)
      ms = conversation_->DeadlineMs(last.Ticket);
  }
  if (timer_) timer_->Start(ms);
}

int ReceiveRun::StepTimeoutMs(int kind, bool slot) const {
  const ModelProfile& p = state_.Profile;
  const TransferState& t = state_.Transfers;
  long long data = 0;
  switch (kind) {
    case kReceiveProgramBanks:
    case kReceiveEverything: {
      const int bank = kind == kReceiveEverything ? 0 : t.RecBank;
      const int exb = bank - p.ProgramBankCount;
      const int image = exb >= 0 ? ExbProgramImageBank(p, exb) : bank;
      data = ProgramBankRecordSize(p, image < 0 ? 0 : image);
      if (data == 0) data = p.ProgramRecordLength();
      if (!slot) data *= TritonImage::kSlots;
      break;
    }
    case kReceiveCombiBanks: {
      const int exb = t.RecBank - p.CombiBankCount;
      const int image = exb >= 0 ? ExbCombiImageBank(p, exb) : t.RecBank;
      data = CombiBankRecordSize(p, image < 0 ? 0 : image);
      if (data == 0) data = p.CombiRecordLength();
      if (!slot) data *= TritonImage::kSlots;
      break;
    }
    case kReceiveDrumKits:
      data = static_cast<long long>(form::kDrumKit) * (slot ? 1 : p.UserDrumKitCount());
      break;
    case kReceivePatterns:
      data = static_cast<long long>(form::kPattern) * (slot ? 1 : p.UserPatternCount());
      break;
    default:
      data = p.GlobalDataSize;
      break;
  }
  return kAckTimeoutMs + static_cast<int>(DumpLength(data) * 1000 / kMidiBytesPerSecond);
}

int ReceiveRun::EverythingSteps() const {
  const ModelProfile& p = state_.Profile;
  return p.ProgramBankCount + p.CombiBankCount + 2;  // then the drum kits and the patterns
}

void ReceiveRun::StopButton() {
  const bool was = Running() || state_.Transfers.ReceiveKind != 0;
  if (timer_) timer_->Stop();
  state_.Transfers.ClearReceiveRun();
  if (!was) return;
  Status = "Stopped";
  Notify();
}

void ReceiveRun::DataArrived() {
  if (timer_) timer_->Stop();
}

void ReceiveRun::StepTimedOut() {
  if (timer_) timer_->Stop();
  const TransferState& t = state_.Transfers;
  if (t.ReceiveKind == 0 && !t.ReceiveEverything) return;  // the run ended meanwhile
  const std::string step = Status;
  const int seconds = timer_ ? (timer_->Interval() + 999) / 1000 : 0;
  Status = "Nothing arrived: " + step;
  Notify();
  if (prompts_)
    prompts_->ShowMessage("Nothing arrived from the " + state_.Profile.ModelName + " within " +
                          std::to_string(seconds) + " s at:\n" + step +
                          "\n\nThe receive run stopped. Check the MIDI connection and the " + state_.Profile.ModelName +
                          "'s Global MIDI settings (EXC enabled).");
  CloseWindow();
}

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
  if (state_.Run.OfflineMode) {
    // Nothing would reach the instrument: say so rather than wait for ever.
    if (timer_) timer_->Stop();
    t.ClearReceiveRun();
    Status = kOfflineReceiveStatus;
    Progress = 0;
    Notify();
    if (prompts_)
      prompts_->ShowMessage("OFF-LINE: nothing can be received from the " + p.ModelName +
                            ".\nEnable its MIDI ports in Midi Setup (F2), or clear Options - OFF-LINE Editing.");
    return;
  }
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
  const int timeoutKind = t.ReceiveKind;
  slotTimeoutMs_ = StepTimeoutMs(timeoutKind, true);
  if (SmallDumps) {
    Notify();
    sender_.RequestDump(first, bank, 0);
    Arm(slotTimeoutMs_);
    if (timer_) Notify();  // the window shows the run going
    return;
  }
  // Whole dumps: the bar moves by step (per bank in a run of everything).
  if (t.ReceiveEverything) {
    ProgressMax = EverythingSteps();
    switch (t.ReceiveKind) {
      case kReceiveProgramBanks: Progress = t.RecBank; break;
      case kReceiveCombiBanks: Progress = p.ProgramBankCount + t.RecBank; break;
      case kReceiveDrumKits: Progress = p.ProgramBankCount + p.CombiBankCount; break;
      case kReceivePatterns: Progress = p.ProgramBankCount + p.CombiBankCount + 1; break;
      default: break;
    }
    Progress = std::min(Progress, ProgressMax);
  }
  Notify();
  t.OneByOneReceive = false;
  if (wholeBank)
    sender_.RequestBank(whole, bank, 0);
  else
    sender_.RequestDump(whole, 0, 0);
  Arm(StepTimeoutMs(timeoutKind, false));
  if (timer_) Notify();  // the window shows the run going
}

void ReceiveRun::SetStatus(const std::string& text) {
  Status = text;
  Notify();
}

void ReceiveRun::SetProgress(int value) {
  Progress = value < 0 ? 0 : (value > ProgressMax ? ProgressMax : value);
  // A slot of a one-by-one run arrived and the next is requested.
  if (state_.Transfers.OneByOneReceive && slotTimeoutMs_ > 0) Arm(slotTimeoutMs_);
  Notify();
}

void ReceiveRun::CloseWindow() {
  if (CloseRequested) CloseRequested();
  Closed();
}

void ReceiveRun::Closed() {
  if (timer_) timer_->Stop();
  state_.Transfers.ClearReceiveRun();
}

}  // namespace pel
