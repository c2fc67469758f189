#include "midi/receive_run.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/edited_places.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "midi/sysex_messages.h"
#include "midi/transfer_ends.h"

namespace pel {

namespace {

constexpr int kLastSlot = 127;

}  // namespace

ReceiveRun::~ReceiveRun() {
  // (A run still going at the program's end leaves its records to the exit
  // write, which keeps what the editor holds.)
  writes_.Leave(this);
  if (conversation_) conversation_->Forget(*this);
}

void ReceiveRun::Attach(Prompts* prompts, Conversation* conversation) {
  prompts_ = prompts;
  conversation_ = conversation;
}

void ReceiveRun::Choose(int kind, int bank, bool allBanks) {
  kind_ = kind;
  chosenBank_ = bank;
  chosenAllBanks_ = allBanks;
}

void ReceiveRun::Notify() {
  if (Changed) Changed();
}

// ---- the order of the banks ----

int ReceiveRun::NextProgramBank(int bank) const {
  const ModelProfile& p = state_.Profile;
  int n = bank + 1;
  // Bank F holds the MOSS programs: without the board there is none.
  if (!p.IsLE() && n == kMossBank && state_.Config.MossBoardPresent == 0) ++n;
  return n < p.ProgramBankCount + std::max(0, p.ExbBankCount) ? n : -1;
}

int ReceiveRun::NextCombiBank(int bank) const {
  const ModelProfile& p = state_.Profile;
  const int n = bank + 1;
  return n < p.CombiBankCount + std::max(0, p.ExbBankCount) ? n : -1;
}

int ReceiveRun::BankSteps(bool programs) const {
  int steps = 1;
  for (int b = 0; (b = programs ? NextProgramBank(b) : NextCombiBank(b)) >= 0;) ++steps;
  return steps;
}

int ReceiveRun::StepIndex() const {
  const auto banksBefore = [this](bool programs, int bank) {
    int steps = 0;
    for (int b = 0; b >= 0 && b < bank; b = programs ? NextProgramBank(b) : NextCombiBank(b)) ++steps;
    return steps;
  };
  const int programs = everything_ ? BankSteps(true) : 0;
  const int combis = everything_ ? BankSteps(false) : 0;
  switch (part_) {
    case Part::Programs: return banksBefore(true, bank_);
    case Part::Combis: return programs + banksBefore(false, bank_);
    case Part::Kits: return programs + combis;
    case Part::Patterns: return programs + combis + 1;
    case Part::Global: return programs + combis + 2;
    default: return 0;
  }
}

// Internal banks by their letter; EXB banks as the bank windows show them
// (x-A.., or H.. on the Extreme).
std::string ReceiveRun::BankLetter(bool programs, int bank) const {
  const ModelProfile& p = state_.Profile;
  const int exb = bank - (programs ? p.ProgramBankCount : p.CombiBankCount);
  if (exb >= 0 && exb < p.ExbBankCount) return p.ExbBankLetters[static_cast<std::size_t>(exb)];
  return std::string(1, char('A' + bank));
}

// The slot steps name EXB banks "EXB-A" and on, or "H" and on on the Extreme.
std::string ReceiveRun::SlotBankLetter(bool programs, int bank) const {
  const ModelProfile& p = state_.Profile;
  const int exb = bank - (programs ? p.ProgramBankCount : p.CombiBankCount);
  if (exb < 0) return std::string(1, char('A' + bank));
  return p.IsExtreme ? std::string(1, char('H' + exb)) : std::string("EXB-") + char('A' + exb);
}

// ---- starting ----

void ReceiveRun::Start_Receive(int kind) {
  const ModelProfile& p = state_.Profile;
  if (kind != kReceiveProgramBanks && kind != kReceiveCombiBanks && kind != kReceiveEverything &&
      kind != kReceiveDrumKits && kind != kReceivePatterns)
    return;
  if (!state_.Run.OfflineMode && !MayReplaceEdited(kind)) return;
  // A run still waiting is replaced, said.
  End("Another receive run was started before " + (conversation_ ? conversation_->Instrument() : "the " + p.ModelName) +
      " answered");
  Reset();
  if (state_.Run.OfflineMode) {
    // Nothing would reach the instrument: say so rather than wait for ever.
    Status = kOfflineReceiveStatus;
    Progress = 0;
    Notify();
    if (prompts_)
      prompts_->ShowMessage("OFF-LINE: nothing can be received from the " + p.ModelName +
                            ".\nEnable its MIDI ports in Midi Setup (F2), or clear Options - OFF-LINE Editing.");
    return;
  }
  small_ = SmallDumps;
  everything_ = kind == kReceiveEverything;
  allBanks_ = chosenAllBanks_ && (kind == kReceiveProgramBanks || kind == kReceiveCombiBanks);
  switch (kind) {
    case kReceiveProgramBanks: StartPart(Part::Programs, chosenBank_); break;
    case kReceiveCombiBanks: StartPart(Part::Combis, chosenBank_); break;
    case kReceiveEverything: StartPart(Part::Programs, 0); break;
    case kReceiveDrumKits: StartPart(Part::Kits, 0); break;
    default: StartPart(Part::Patterns, 0); break;
  }
}

bool ReceiveRun::MayReplaceEdited(int kind) {
  const ModelProfile& p = state_.Profile;
  const bool everything = kind == kReceiveEverything;
  ReceivedPlaces places;
  const auto banks = [&](bool programs, int from, bool all) {
    for (int b = from; b >= 0; b = all ? (programs ? NextProgramBank(b) : NextCombiBank(b)) : -1) {
      const int bank = programs ? ProgramImageBankOfSysex(p, b) : CombiImageBankOfSysex(p, b);
      if (bank >= 0) (programs ? places.ProgramBanks : places.CombiBanks).insert(bank);
    }
  };
  if (everything || kind == kReceiveProgramBanks)
    banks(true, everything ? 0 : chosenBank_, everything || chosenAllBanks_);
  if (everything || kind == kReceiveCombiBanks)
    banks(false, everything ? 0 : chosenBank_, everything || chosenAllBanks_);
  places.Kits = everything || kind == kReceiveDrumKits;
  places.Patterns = everything || kind == kReceivePatterns;
  places.Global = everything;
  const std::vector<std::string> edited = EditedAmong(state_.EditorImage, places);
  // The one question is the user's say for the places as they are now: each
  // request of the run carries it, and a place changed after it is asked for
  // again when its answer comes (ReceiveDispatcher's gate).
  // Cancel starts nothing: a run still waiting keeps its own say.
  auto say = SayOver(state_.EditorImage, places);
  if (edited.empty() || !prompts_) {
    say_ = std::move(say);
    return true;
  }
  const bool one = edited.size() == 1;
  QuestionOptions options;
  options.goOn = "&Receive";
  const bool receive =
      prompts_->ShowQuestion("Receiving from the " + p.ModelName + " replaces " + PlacesInWords(edited) +
                                 ", changed in the editor since " + (one ? "it" : "they") +
                                 " last came from the instrument. Receive?\nCancel keeps " +
                                 (one ? edited.front() : std::string("those")) + " as " +
                                 (one ? "it is" : "they are") + " and receives nothing.",
                             options);
  if (receive) say_ = std::move(say);
  return receive;
}

void ReceiveRun::StartPart(Part part, int bank) {
  const ModelProfile& p = state_.Profile;
  // The part before is over: what it received is kept in the store, once.
  writes_.WriteOwed(store_);
  part_ = part;
  bank_ = bank;
  item_ = 0;
  switch (part) {
    case Part::Programs:
    case Part::Combis:
      ProgressMax = 128;
      Status = part == Part::Programs ? "Requesting Program Bank " + BankLetter(true, bank)
                                      : "Requesting Combi Bank " + BankLetter(false, bank);
      break;
    case Part::Kits:
      ProgressMax = p.LastUserDrumKit + 1;
      Status = "Requesting User Drum Kits... ";
      break;
    case Part::Patterns:
      ProgressMax = p.LastUserPattern + 1;
      Status = "Requesting User Patterns... ";
      break;
    case Part::Global:
      ProgressMax = 1;
      Status = "Requesting Global Data";
      break;
    case Part::None:
      return;
  }
  Progress = 0;
  // Whole dumps over several steps: the bar moves by step (per bank).
  if (!small_ && (everything_ || allBanks_)) {
    ProgressMax = everything_ ? BankSteps(true) + BankSteps(false) + 3 : BankSteps(part == Part::Programs);
    Progress = std::min(StepIndex(), ProgressMax);
  }
  Notify();
  Request();
}

void ReceiveRun::Request() {
  const ModelProfile& p = state_.Profile;
  const std::function<void()> send = [&] {
    switch (part_) {
      case Part::Programs:
      case Part::Combis: {
        const int kind = part_ == Part::Programs ? sysex::kRequestProgram : sysex::kRequestCombi;
        if (small_)
          sender_.RequestDump(kind, bank_, item_);
        else
          sender_.RequestBank(kind, bank_, 0);
        break;
      }
      case Part::Kits:
        if (small_)
          sender_.RequestDump(sysex::kRequestDrumKit, 0, item_);
        else
          sender_.RequestDump(sysex::kRequestAllDrumKits, 0, 0);
        break;
      case Part::Patterns:
        if (small_)
          sender_.RequestDump(sysex::kRequestPattern, item_ / 128, item_ % 128);
        else
          sender_.RequestDump(sysex::kRequestAllPatterns, 0, 0);
        break;
      case Part::Global:
        sender_.RequestDump(sysex::kRequestGlobal, 0, 0);
        break;
      case Part::None:
        break;
    }
  };
  awaiting_ = false;
  if (!conversation_) {
    send();
    return;
  }
  // The entry is the run's from the moment it is made, before its bytes go
  // out.
  awaiting_ = true;
  const std::uint64_t ticket = sender_.Gate().Send(say_, [&] { return conversation_->Ask(*this, send); });
  if (ticket != 0) {
    Notify();  // the window shows the run going
    return;
  }
  // Nothing went out that the instrument would answer: nothing to wait for.
  const std::string step = Status;
  Reset();
  Status = "Nothing requested: " + step;
  Notify();
  if (prompts_)
    prompts_->ShowMessage("Nothing could be requested from the " + p.ModelName + " at:\n" + step +
                          "\n\nThe receive run stopped. Check that its MIDI output is open in Midi Setup (F2).");
}

// ---- the run's answers ----

void ReceiveRun::Answered(const Reply& reply) {
  // One request of the run is owed at a time: any answer not late is its.
  if (!awaiting_ || reply.Late) return;
  awaiting_ = false;
  if (reply.Refused || !reply.Stored) {
    // What follows would be asked of data the instrument or the editor
    // refused: the run stops there, saying what it did not receive.
    const std::string step = Status;
    const std::string all = NotReceived(true), after = NotReceived(false);
    Reset();
    Status = "Stopped";
    Notify();
    std::string text;
    if (reply.Refused)
      text = "The " + state_.Profile.ModelName + " refused " + reply.What + ".";
    else if (!reply.Why.empty())
      text = "The received data were not taken: " + reply.Why + ".";
    // A dump the editor refused was said (nothing of it replaced): the run
    // adds what else it did not receive.
    if (reply.Refused || !reply.Why.empty() || !after.empty()) {
      text = "The receive run stopped at:\n" + step + "\n\n" + text + (text.empty() ? "" : "\n") +
             "Not received: " + (reply.Refused || !reply.Why.empty() ? all : after) + ".";
      if (prompts_) prompts_->ShowMessage(text);
    }
    if (CloseRequested) CloseRequested();
    return;
  }
  Next();
}


std::string ReceiveRun::NotReceived(bool fromStep) const {
  const ModelProfile& p = state_.Profile;
  std::vector<std::string> parts;
  // The banks of a kind from `bank` on (from the one after it when the step
  // stands at its start and only what comes after is asked).
  const auto banks = [&](bool programs, int bank, bool fromThis) {
    std::vector<std::string> letters;
    if (!everything_ && !allBanks_) {
      if (fromThis) letters.push_back(BankLetter(programs, bank));
    } else {
      for (int b = fromThis ? bank : (programs ? NextProgramBank(bank) : NextCombiBank(bank)); b >= 0;
           b = programs ? NextProgramBank(b) : NextCombiBank(b))
        letters.push_back(BankLetter(programs, b));
    }
    if (letters.empty()) return;
    const std::string kind = programs ? "program bank" : "combination bank";
    parts.push_back(kind + (letters.size() > 1 ? "s " : " ") + JoinedNames(letters));
  };
  const bool small = small_;
  const auto itemsLeft = [&](int last) { return small && item_ < last; };
  switch (part_) {
    case Part::Programs:
    case Part::Combis: {
      const bool programs = part_ == Part::Programs;
      if (!fromStep && itemsLeft(kLastSlot))
        parts.push_back(std::string(programs ? "program" : "combination") + "s " + SlotBankLetter(programs, bank_) +
                        Digits3(item_ + 1) + "-" + SlotBankLetter(programs, bank_) + Digits3(kLastSlot));
      else if (fromStep && small && item_ > 0)
        parts.push_back(std::string(programs ? "program" : "combination") + "s " + SlotBankLetter(programs, bank_) +
                        Digits3(item_) + "-" + SlotBankLetter(programs, bank_) + Digits3(kLastSlot));
      banks(programs, bank_, fromStep && !(small && item_ > 0));
      if (everything_) {
        if (programs) banks(false, 0, true);
        parts.push_back("the user drum kits");
        parts.push_back("the user patterns");
        parts.push_back("the global data");
      }
      break;
    }
    case Part::Kits:
      if (fromStep || itemsLeft(p.LastUserDrumKit))
        parts.push_back(small ? "drum kits " + Digits3(fromStep ? item_ : item_ + 1) + "-" + Digits3(p.LastUserDrumKit)
                              : "the user drum kits");
      if (everything_) {
        parts.push_back("the user patterns");
        parts.push_back("the global data");
      }
      break;
    case Part::Patterns:
      if (fromStep || itemsLeft(p.LastUserPattern))
        parts.push_back(small ? "user patterns " + Digits3(fromStep ? item_ : item_ + 1) + "-" +
                                    Digits3(p.LastUserPattern)
                              : "the user patterns");
      if (everything_) parts.push_back("the global data");
      break;
    case Part::Global:
      if (fromStep) parts.push_back("the global data");
      break;
    case Part::None:
      break;
  }
  return JoinedNames(parts);
}

void ReceiveRun::Next() {
  const ModelProfile& p = state_.Profile;
  switch (part_) {
    case Part::Programs:
    case Part::Combis: {
      const bool programs = part_ == Part::Programs;
      if (small_ && item_ < kLastSlot) {
        ++item_;
        Status = std::string(programs ? "Program - Bn: " : "Combi - Bn: ") + SlotBankLetter(programs, bank_) +
                 (programs ? " Pr: " : " Cm: ") + std::to_string(item_) + " received...";
        Progress = std::min(item_, ProgressMax);
        Request();
        return;
      }
      if (!everything_ && !allBanks_) return Complete();
      const int next = programs ? NextProgramBank(bank_) : NextCombiBank(bank_);
      if (next >= 0) return StartPart(part_, next);
      if (!everything_) return Complete();
      return StartPart(programs ? Part::Combis : Part::Kits, 0);
    }
    case Part::Kits:
      if (small_ && item_ < p.LastUserDrumKit && item_ + 1 < 127) {
        ++item_;
        Status = "Drum Kit - Int: " + std::to_string(item_ + 1) + " received...";
        Progress = std::min(item_, ProgressMax);
        Request();
        return;
      }
      if (small_ && item_ < p.LastUserDrumKit) {
        // A one-kit request carries kit numbers up to 127 only, and the run
        // stops short of the last: the kits past it are said, not passed
        // over as received.
        kitsNotAsked_ = "drum kits " + Digits3(item_ + 1) + "-" + Digits3(p.LastUserDrumKit);
        if (prompts_)
          prompts_->ShowMessage("Drum kits " + Digits3(item_ + 1) + "-" + Digits3(p.LastUserDrumKit) +
                                " were not received: one kit at a time, the " + p.ModelName +
                                " is asked for kits up to " + Digits3(item_) +
                                " only.\nReceive the drum kits without Small Dumps to get them all.");
      }
      if (!everything_) return Complete();
      return StartPart(Part::Patterns, 0);
    case Part::Patterns:
      if (small_ && item_ < p.LastUserPattern) {
        ++item_;
        Status = "Pattern - Int: " + std::to_string(item_ + 1) + " received...";
        Progress = std::min(item_, ProgressMax);
        Request();
        return;
      }
      if (!everything_) return Complete();
      return StartPart(Part::Global, 0);
    case Part::Global:
      return Complete();
    case Part::None:
      return;
  }
}

void ReceiveRun::Complete() {
  const std::string words = ReceivedWords();
  Reset();
  SayTransferEndedWell(state_.Status, words);
  if (CloseRequested) CloseRequested();
}

std::string ReceiveRun::ReceivedWords() const {
  const std::string but = kitsNotAsked_.empty() ? std::string() : " but " + kitsNotAsked_;
  if (everything_) return "Received all data from the " + state_.Profile.ModelName + but;
  const bool programs = part_ == Part::Programs;
  switch (part_) {
    case Part::Programs:
    case Part::Combis:
      if (allBanks_) return programs ? "Received: all program banks" : "Received: all combination banks";
      return std::string(programs ? "Received: Program Bank " : "Received: Combination Bank ") +
             BankLetter(programs, bank_);
    case Part::Kits:
      return kitsNotAsked_.empty() ? "Received: the user drum kits"
                                   : "Received: drum kits 000-" + Digits3(item_);
    case Part::Patterns: return "Received: the user patterns";
    case Part::Global: return "Received: the global data";
    case Part::None: break;
  }
  return {};
}

void ReceiveRun::Reset() {
  writes_.WriteOwed(store_);
  awaiting_ = false;
  kitsNotAsked_.clear();
  part_ = Part::None;
  everything_ = allBanks_ = false;
}

// ---- endings ----

void ReceiveRun::Expired(const Lapse& lapse) {
  if (!awaiting_) return;
  const ModelProfile& p = state_.Profile;
  const std::string& why = lapse.Why;
  const int ms = lapse.DeadlineMs;
  const bool ports = lapse.ByPorts;
  const std::string step = Status;
  const Part part = part_;
  const bool small = small_;
  Reset();
  if (ports) {
    // The ports changed: the cause first.
    std::string cause = why;
    if (!cause.empty()) cause[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cause[0])));
    Status = "Stopped: " + why;
    Notify();
    if (prompts_) prompts_->ShowMessage(cause + ".\nThe receive run stopped at:\n" + step);
    if (CloseRequested) CloseRequested();
    return;
  }
  Status = "Nothing arrived: " + step;
  Notify();
  if (prompts_) {
    const std::string within = "within " + std::to_string(std::max(1, (ms + 500) / 1000)) + " s ";
    const std::string said = "Nothing arrived from the " + p.ModelName + " " + within + "at:\n" + step +
                             "\n\nThe receive run stopped. ";
    // The global data are one message of their own: "Small Dumps" asks for
    // nothing smaller.
    const AskedData asked = part == Part::Global ? AskedData::Item : small ? AskedData::SmallDumps : AskedData::Dumps;
    prompts_->ShowMessage(said + NoAnswerCauses(p.ModelName, TestAnswered && TestAnswered(), asked));
  }
  if (CloseRequested) CloseRequested();
}

void ReceiveRun::End(const std::string& cause) {
  if (!awaiting_) return;
  if (conversation_) conversation_->Stop(*this);
  const std::string step = Status;
  Reset();
  Status = "Stopped";
  Notify();
  if (prompts_ && !cause.empty())
    prompts_->ShowMessage("The receive run stopped at:\n" + step + "\n\n" + cause + ".");
}

void ReceiveRun::StopButton() {
  // Said in the window: its status reads "Stopped".
  End("");
}

void ReceiveRun::ModeChanged() {
  End("The mode changed before " + (conversation_ ? conversation_->Instrument() : "the instrument") + " answered");
}

void ReceiveRun::Closed() {
  End("The Receive window was closed before " + (conversation_ ? conversation_->Instrument() : "the instrument") +
      " answered");
}

}  // namespace pel
