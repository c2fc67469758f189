#include "midi/bulk_transmitter.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/formatters.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "midi/port_choice.h"
#include "midi/sysex_messages.h"
#include "midi/transfer_ends.h"

namespace pel {
namespace {

// A record's name without the blanks and NULs that pad it: nothing for a
// name never given.
std::string NameOf(const Bytes& record) {
  std::string name = GetProgramName(record);
  name.erase(name.find_last_not_of(std::string(" \0", 2)) + 1);  // npos + 1: all padding
  return name;
}

// The element's label and, when it has one, its record's name ("Drum Kit
// 000 Kick Kit", "Drum Kit 001").
std::string Labelled(const std::string& label, const Bytes& record) {
  const std::string name = NameOf(record);
  return name.empty() ? label : label + " " + name;
}

}  // namespace

std::string TransmitAllDataQuestion(const std::string& modelName) {
  return "Transmit All Data replaces the programs, combinations, drum kits, arpeggio patterns and global data on the " +
         modelName + " with those of the editor.\nStart the transmission?";
}

int DefaultBulkInterval(int functionByte) {
  switch (functionByte) {
    case kBulkPrograms: return 200;
    case kBulkCombis: return 150;
    case kBulkDrumKits: return 1500;
    case kBulkPatterns: return 300;
    default: return 200;
  }
}

BulkTransmitter::BulkTransmitter(AppState& state, MidiSender& sender, std::unique_ptr<Timer> timer, Prompts& prompts,
                                 InstrumentWaits& waits, StoreWrites& store)
    : state_(state), sender_(sender), timer_(std::move(timer)), prompts_(prompts), waits_(waits), writes_(store) {
  timer_->OnTick = [this] { SendNextBulkElement(); };
  waits_.Talk().Enrol(*this);
}

BulkTransmitter::~BulkTransmitter() { waits_.Talk().Forget(*this); }

// A transmission steps on (or collects) the instrument's ACKs while it runs.
std::string BulkTransmitter::AckActName() const { return running_ ? std::string("the transmission") : std::string(); }

bool BulkTransmitter::LastHeld() const {
  if (results_.empty()) return false;
  const auto owing = waits_.Talk().OwedTo(*this, TagOf(results_.size() - 1));
  return !owing.empty() && !owing.front().Sent;
}

int BulkTransmitter::IntervalFor(int functionByte) const {
  const int ms = state_.Config.BulkInterval(functionByte);
  return ms > 0 ? ms : DefaultBulkInterval(functionByte);
}

void BulkTransmitter::Notify() {
  if (Changed) Changed();
}

// ---- the parts of a transmission ----

std::string BulkTransmitter::ProgramBankLabel(int bank) const {
  const ModelProfile& p = state_.Profile;
  if (bank < p.ProgramBankCount) return std::string(1, char('A' + bank));
  const int exb = ExbNumberOfProgramImageBank(p, bank);
  return exb >= 0 ? p.ExbBankLetters[static_cast<std::size_t>(exb)] : std::to_string(bank);
}

std::string BulkTransmitter::CombiBankLabel(int bank) const {
  const ModelProfile& p = state_.Profile;
  if (bank < p.CombiBankCount) return std::string(1, char('A' + bank));
  const int exb = ExbNumberOfCombiImageBank(p, bank);
  return exb >= 0 ? p.ExbBankLetters[static_cast<std::size_t>(exb)] : std::to_string(bank);
}

Bytes BulkTransmitter::Keep(const std::function<void()>& build) {
  const bool was = sender_.BulkQueueMode;
  sender_.BulkMessage.clear();
  sender_.BulkRefusal.clear();
  sender_.BulkQueueMode = true;
  build();
  sender_.BulkQueueMode = was;
  Bytes m = std::move(sender_.BulkMessage);
  sender_.BulkMessage.clear();
  if (!sender_.BulkRefusal.empty() && refusal_.empty()) refusal_ = sender_.BulkRefusal;
  sender_.BulkRefusal.clear();
  return m;
}

std::string BulkTransmitter::FirstRefusal(SendPlace place, int bank, int count,
                                          const std::function<const Bytes&(int)>& record) const {
  for (int n = 0; n < count; ++n) {
    const Bytes& r = record(n);
    if (r.empty()) continue;  // a slot that holds nothing is not sent
    if (const std::string fault = SendFault(state_.EditorImage, place, bank, n, r); !fault.empty())
      return NotSentMessage(state_.Profile, place, bank, n, fault);
  }
  return {};
}

// A bank's slots that hold a record; GM banks are never sent.
BulkTransmitter::Part BulkTransmitter::BankPart(bool programs, int bank) {
  Part part;
  part.FunctionByte = programs ? kBulkPrograms : kBulkCombis;
  const ModelProfile& p = state_.Profile;
  const int size = programs ? ProgramBankRecordSize(p, bank) : CombiBankRecordSize(p, bank);
  if (size == 0 || (programs && GmBankNumberOfImageBank(p, bank) >= 0)) return part;
  std::function<const Bytes&(int)> record = [this, programs, bank](int n) -> const Bytes& {
    return programs ? state_.EditorImage.Program(bank, n) : state_.EditorImage.Combi(bank, n);
  };
  for (int n = 0; n < TritonImage::kSlots; ++n)
    if (!record(n).empty()) ++part.Count;
  part.Refusal = FirstRefusal(programs ? SendPlace::Program : SendPlace::Combi, bank, TritonImage::kSlots, record);
  part.Build = [this, programs, bank, record] {
    const std::string kind = programs ? "Program " + ProgramBankLabel(bank) : "Combination " + CombiBankLabel(bank);
    std::vector<Element> out;
    for (int n = 0; n < TritonImage::kSlots; ++n) {
      const Bytes& item = record(n);
      if (item.empty()) continue;
      Bytes m = Keep([&] {
        if (programs)
          sender_.SendProgramBankSlot(item, bank, n, false);
        else
          sender_.SendCombiBankSlot(item, bank, n, false);
      });
      if (!m.empty())
        out.push_back({std::move(m), Labelled(kind + Digits3(n), item), programs ? "Program " : "Combination ",
                       programs ? ProgramBankLabel(bank) : CombiBankLabel(bank), n,
                       [this, programs, bank, n, item] {
                         TritonImage& image = state_.EditorImage;
                         if (programs && image.Program(bank, n) == item) image.SettleProgram(bank, n);
                         if (!programs && image.Combi(bank, n) == item) image.SettleCombi(bank, n);
                       }});
    }
    return out;
  };
  return part;
}

BulkTransmitter::Part BulkTransmitter::DrumKitsPart() {
  Part part;
  part.FunctionByte = kBulkDrumKits;
  const int last = std::min(state_.Profile.LastUserDrumKit, TritonImage::kMaxDrumKits - 1);
  std::function<const Bytes&(int)> kitAt = [this](int k) -> const Bytes& { return state_.EditorImage.DrumKit(k); };
  for (int k = 0; k <= last; ++k)
    if (!kitAt(k).empty()) ++part.Count;
  part.Refusal = FirstRefusal(SendPlace::DrumKit, 0, last + 1, kitAt);
  auto* self = this;
  part.Build = [self, last] {
    std::vector<Element> out;
    for (int k = 0; k <= last; ++k) {
      const Bytes& kit = self->state_.EditorImage.DrumKit(k);
      if (kit.empty()) continue;
      Bytes m = self->Keep([&] { self->sender_.SendDrumKitSlot(kit, k, false); });
      if (m.empty()) continue;
      // The store keeps what the editor sends: written once for the part.
      self->store_.DrumKits.insert(k);
      out.push_back({std::move(m), Labelled("Drum Kit " + Digits3(k), kit), "Drum Kit ", "", k, [self, k, kit] {
                       if (self->state_.EditorImage.DrumKit(k) == kit) self->state_.EditorImage.SettleDrumKit(k);
                     }});
    }
    return out;
  };
  return part;
}

BulkTransmitter::Part BulkTransmitter::PatternsPart() {
  Part part;
  part.FunctionByte = kBulkPatterns;
  const ModelProfile& p = state_.Profile;
  auto at = [&p](int n) { return p.FirstUserPattern + n; };
  int last = p.LastUserPattern;
  while (last >= 0 && !TritonImage::ValidPattern(at(last))) --last;
  std::function<const Bytes&(int)> patternAt = [this, at](int n) -> const Bytes& {
    return state_.EditorImage.Pattern(at(n));
  };
  for (int n = 0; n <= last; ++n)
    if (!patternAt(n).empty()) ++part.Count;
  part.Refusal = FirstRefusal(SendPlace::Pattern, 0, last + 1, patternAt);
  auto* self = this;
  part.Build = [self, last, at] {
    std::vector<Element> out;
    for (int n = 0; n <= last; ++n) {
      const Bytes& pattern = self->state_.EditorImage.Pattern(at(n));
      if (pattern.empty()) continue;
      Bytes m = self->Keep([&] { self->sender_.SendPatternSlot(pattern, n, false); });
      if (m.empty()) continue;
      self->store_.Patterns.insert(n);
      out.push_back({std::move(m), Labelled("User Pattern " + Digits3(n), pattern), "User Pattern ", "", n,
                     [self, at, n, pattern] {
                       if (self->state_.EditorImage.Pattern(at(n)) == pattern)
                         self->state_.EditorImage.SettlePattern(at(n));
                     }});
    }
    return out;
  };
  return part;
}

BulkTransmitter::Part BulkTransmitter::GlobalPart() {
  Part part;
  part.FunctionByte = kBulkPatterns;
  const Bytes& global = state_.EditorImage.GlobalData();
  if (global.empty()) return part;
  part.Count = 1;
  if (const std::string fault = SendFault(state_.EditorImage, SendPlace::Global, 0, 0, global); !fault.empty())
    part.Refusal = NotSentMessage(state_.Profile, SendPlace::Global, 0, 0, fault);
  auto* self = this;
  part.Build = [self] {
    std::vector<Element> out;
    Bytes m = self->Keep([&] { self->sender_.SendGlobalDump(self->state_.EditorImage.GlobalData(), false); });
    if (!m.empty())
      out.push_back({std::move(m), "Global Data", "", "", -1, [self, global = self->state_.EditorImage.GlobalData()] {
                       if (self->state_.EditorImage.GlobalData() == global) self->state_.EditorImage.SettleGlobal();
                     }});
    return out;
  };
  return part;
}

std::vector<int> BulkTransmitter::AllProgramBanks() const {
  const ModelProfile& p = state_.Profile;
  std::vector<int> banks;
  for (int b = 0; b < p.ProgramBankCount; ++b) {
    // Bank F holds MOSS programs: sent only to an instrument with the board.
    if (IsMossBank(p, b) && state_.Config.MossBoardPresent == 0) continue;
    banks.push_back(b);
  }
  for (int i = 0; i < p.ExbBankCount; ++i)
    if (const int b = ExbProgramImageBank(p, i); b >= 0) banks.push_back(b);
  return banks;
}

std::vector<int> BulkTransmitter::AllCombiBanks() const {
  const ModelProfile& p = state_.Profile;
  std::vector<int> banks;
  for (int b = 0; b < p.CombiBankCount; ++b) banks.push_back(b);
  for (int i = 0; i < p.ExbBankCount; ++i)
    if (const int b = ExbCombiImageBank(p, i); b >= 0) banks.push_back(b);
  return banks;
}

std::vector<BulkTransmitter::Part> BulkTransmitter::PartsOf(int kind, int number) {
  std::vector<Part> parts;
  switch (kind) {
    case kTransmitProgramBank: parts.push_back(BankPart(true, number)); break;
    case kTransmitCombiBank: parts.push_back(BankPart(false, number)); break;
    case kTransmitDrumKits: parts.push_back(DrumKitsPart()); break;
    case kTransmitPatterns: parts.push_back(PatternsPart()); break;
    case kTransmitAllProgramBanks:
      for (int b : AllProgramBanks()) parts.push_back(BankPart(true, b));
      break;
    case kTransmitAllCombiBanks:
      for (int b : AllCombiBanks()) parts.push_back(BankPart(false, b));
      break;
    case kTransmitAllData:
      for (int b : AllProgramBanks()) parts.push_back(BankPart(true, b));
      for (int b : AllCombiBanks()) parts.push_back(BankPart(false, b));
      parts.push_back(DrumKitsPart());
      parts.push_back(PatternsPart());
      parts.push_back(GlobalPart());
      break;
    default: break;
  }
  std::erase_if(parts, [](const Part& part) { return part.Count == 0 || !part.Build; });
  return parts;
}

// ---- sending ----

void BulkTransmitter::Start(bool syncToTriton) {
  if (state_.Run.OfflineMode) {
    // Nothing would reach the instrument: say so rather than run through the queue.
    Status = "OFF-LINE: nothing sent";
    Notify();
    return;
  }
  if (running_) return;
  if (!sender_.Reaches()) {
    // No MIDI output is open: nothing would reach the instrument nor come
    // back, so nothing starts (sent into nothing, a paced run would end
    // "Done", a synchronised one wait for ever).
    AllDataConfirmed = false;
    Status = "Nothing sent: no MIDI output is open";
    Notify();
    SayEnd(std::string("The transmission was not started: no MIDI output is open.\nChoose the port of \"") + kOutputBox +
               "\" in Midi Setup (F2) and press Enable.",
           Lack::Nothing, "nothing was sent");
    return;
  }
  if (const std::string busy = waits_.Talk().BusyWith(this); !busy.empty()) {
    AllDataConfirmed = false;
    Status = "Nothing sent";
    Notify();
    SayEnd("The transmission was not started: " + busy + ".", Lack::Nothing, "nothing was sent");
    return;
  }
  const bool confirmed = AllDataConfirmed;
  AllDataConfirmed = false;
  if (TransmitKind == kTransmitAllData && !confirmed &&
      !prompts_.ShowConfirm(TransmitAllDataQuestion(state_.Profile.ModelName))) {
    Status = "Nothing sent";
    Notify();
    return;
  }
  Status = "Preparing to send...";
  Notify();
  state_.Transfers.SyncToTriton = syncToTriton;
  StartBulkTransmit(Number);
}

void BulkTransmitter::StartBulkTransmit(int number) {
  timer_->Stop();
  queue_.clear();
  parts_ = PartsOf(TransmitKind, number);
  nextPart_ = 0;
  ProgressMax = 0;
  for (const Part& part : parts_) ProgressMax += part.Count;
  Progress = 0;
  lastSent_.clear();
  previousSent_.clear();
  refusal_.clear();
  results_.clear();
  ++run_;
  sent_ = 0;
  runKind_ = TransmitKind;
  runNumber_ = number;
  awaiting_ = false;
  if (parts_.empty()) {
    Status = "Nothing to send";
    Notify();
    return;
  }
  // What the editor would not hold is not sent: nothing at all is, and the
  // first such record is named once.
  for (const Part& part : parts_) {
    if (part.Refusal.empty()) continue;
    const std::string refusal = part.Refusal;
    parts_.clear();
    Status = "Nothing sent";
    Notify();
    SayEnd(refusal + "\nNothing was sent.", Lack::Nothing, "nothing was sent");
    return;
  }
  running_ = true;
  ports_ = sender_.PortChanges();
  Notify();
  ContinueAllDataTransmit();
}

bool BulkTransmitter::QueueNextPart() {
  while (nextPart_ < parts_.size()) {
    const Part& part = parts_[nextPart_++];
    std::vector<Element> elements = part.Build();
    if (!refusal_.empty()) {
      // A record changed since the start is one the editor would not hold:
      // its part is not sent, nor anything after it.
      Refuse(refusal_);
      return false;
    }
    if (elements.empty()) continue;
    partFunction_ = part.FunctionByte;
    for (Element& e : elements) queue_.push_back(std::move(e));
    return true;
  }
  return false;
}

void BulkTransmitter::ContinueAllDataTransmit() {
  timer_->Stop();
  if (!running_) return;
  if (!QueueNextPart()) {
    if (running_) Finish();
    return;
  }
  if (state_.Transfers.SyncToTriton)
    SendNextBulkElement();
  else
    timer_->Start(IntervalFor(partFunction_));
  // The part's kits or patterns are kept in the store once its first
  // element has gone (or its pace has started): one write, not one per kit.
  WriteStore();
}

void BulkTransmitter::WriteStore() { writes_.WriteOwed(store_); }

void BulkTransmitter::SendNextBulkElement() {
  if (!running_ || stopping_) return;
  Conversation& talk = waits_.Talk();
  // Paced, an element held behind another act's answer goes out before the
  // next is sent: the window names the element that goes.
  if (!state_.Transfers.SyncToTriton && LastHeld()) return;
  // The ports changed since it started: nothing more goes through the new
  // ones, and its end says why.
  if (sender_.PortChanges() != ports_) {
    EndedByPorts(sender_.PortCause());
    return;
  }
  if (queue_.empty()) {
    ContinueAllDataTransmit();
    return;
  }
  Element e = std::move(queue_.front());
  queue_.pop_front();
  previousSent_ = std::exchange(lastSent_, e.Name);
  lastIntoMemory_ = !e.Kind.empty();
  Status = "Sending " + e.Name;
  ++Progress;
  Notify();
  ++sent_;
  if (state_.Transfers.SyncToTriton) {
    WaitForAck(e);
    return;
  }
  results_.push_back({Named{e.Name, e.Kind, e.Bank, e.Number}, Outcome::Owed, -1, e.Taken});
  const std::uint64_t ticket =
      talk.Ask(*this, [&] { sender_.SendSysEx(e.Message, e.Name); }, TagOf(results_.size() - 1));
  if (ticket == 0) {
    results_.pop_back();  // it reached nothing that could answer
    return;
  }
  if (!talk.Sent(ticket)) {
    Status = "Waiting to send " + e.Name;
    Notify();
  }
}

void BulkTransmitter::Settled(std::uint64_t tag, Outcome outcome) {
  const std::size_t place = Conversation::ItemOfTag(tag);
  if (Conversation::ActOfTag(tag) != run_ || place >= results_.size() || results_[place].Is != Outcome::Owed) return;
  results_[place].Is = outcome;
  if (awaiting_ && AllSettled()) Conclude();
}

bool BulkTransmitter::AllSettled() const {
  return std::none_of(results_.begin(), results_.end(), [](const Result& r) { return r.Is == Outcome::Owed; });
}

void BulkTransmitter::Answered(const Reply& reply) {
  // A late answer belongs to an element already counted as not answered.
  if (reply.Late || Conversation::ActOfTag(reply.Tag) != run_) return;
  // The newest element sent when it came: the answer is of none after it.
  const int newest = static_cast<int>(results_.size()) - (LastHeld() ? 2 : 1);
  if (const std::size_t place = Conversation::ItemOfTag(reply.Tag); place < results_.size())
    results_[place].NewestSent = newest;
  Settled(reply.Tag, reply.Refused ? Outcome::Refused : Outcome::Acknowledged);
}

void BulkTransmitter::Expired(const Lapse& lapse) {
  if (running_ && sender_.PortChanges() != ports_) {
    EndedByPorts(lapse.Why);
    return;
  }
  Settled(lapse.Tag, Outcome::Unanswered);
}

void BulkTransmitter::EndedByPorts(const std::string& why) {
  if (!running_) return;
  // The element handed on last that was still held behind another's answer
  // never went out: it is among those not sent.
  std::string last = lastSent_;
  int left = ProgressMax - Progress;
  std::string next = queue_.empty() ? std::string() : queue_.front().Name;
  if (!results_.empty() && results_.back().Is == Outcome::Owed &&
      !waits_.Talk().Sent(*this, TagOf(results_.size() - 1))) {
    results_.pop_back();
    next = last;
    last = previousSent_;
    ++left;
  }
  std::size_t acknowledged = 0, refused = 0, unanswered = 0, owed = 0;
  std::vector<Named> refusedNames;
  for (const Result& r : results_) {
    acknowledged += r.Is == Outcome::Acknowledged ? 1 : 0;
    refused += r.Is == Outcome::Refused ? 1 : 0;
    if (r.Is == Outcome::Refused) refusedNames.push_back(r.Name);
    unanswered += r.Is == Outcome::Unanswered ? 1 : 0;
    owed += r.Is == Outcome::Owed ? 1 : 0;
  }
  const std::string sent = std::to_string(results_.size());
  const std::string model = state_.Profile.ModelName;
  // Each refusal is named, as surely as the answers allow (one element
  // sent is named as "it").
  const std::string refusedNamed = results_.size() > 1 ? RefusedNamed(Unsure(), unanswered) : std::string();
  results_.clear();
  Halt();
  Status = "Stopped: " + why;
  Notify();
  std::string text = last.empty() ? "The transmission stopped before anything was sent: " + why + "."
                                  : "The transmission stopped after " + last + ": " + why + ".";
  if (sent == "1" && !last.empty()) {
    // One element sent: what became of it.
    text += "\nThe " + model + (acknowledged ? " acknowledged it."
                                : refused    ? " refused it."
                                : unanswered ? " did not answer for it."
                                             : " had not answered it before the change.");
  } else if (!last.empty()) {
    text += "\nThe " + model + " acknowledged " + std::to_string(acknowledged) + " of the " + sent + " sent";
    if (refused > 0) text += ", refused " + std::to_string(refused);
    if (unanswered > 0) text += ", did not answer for " + std::to_string(unanswered);
    if (owed > 0)
      text += "; " + std::to_string(owed) + (owed == 1 ? " was" : " were") + " not answered before the change";
    text += "." + refusedNamed;
  }
  if (left > 0) text += "\nNot sent: " + LeftToSend(left, next) + ".";
  text += RefusedCause(refusedNames);
  // Every answer in and each a refusal: it holds none of what was sent.
  const bool noneTaken = refused > 0 && acknowledged == 0 && unanswered == 0 && owed == 0;
  if (last.empty()) SayEnd(text, Lack::Nothing, "nothing was sent");
  else SayEnd(text, noneTaken ? Lack::All : Lack::Uncertain, "the transmission stopped after " + last + ": " + why);
}

std::string BulkTransmitter::RefusedCause(const std::vector<Named>& refused) const {
  const bool memory = std::any_of(refused.begin(), refused.end(), [](const Named& n) { return !n.Kind.empty(); });
  return memory ? "\n" + MemoryProtectCause("the " + state_.Profile.ModelName) : std::string();
}

std::string BulkTransmitter::Things() const {
  std::string kind;
  for (const Result& r : results_) {
    if (!kind.empty() && r.Name.Kind != kind) return "elements";
    kind = r.Name.Kind;
  }
  if (kind == "Program ") return "programs";
  if (kind == "Combination ") return "combinations";
  if (kind == "Drum Kit ") return "drum kits";
  if (kind == "User Pattern ") return "user patterns";
  return "elements";
}

std::string BulkTransmitter::Listed(const std::vector<Named>& names) {
  std::string text;
  for (std::size_t k = 0; k < names.size();) {
    const Named& first = names[k];
    std::size_t e = k;
    if (first.Number >= 0)
      while (e + 1 < names.size() && names[e + 1].Kind == first.Kind && names[e + 1].Bank == first.Bank &&
             names[e + 1].Number == names[e].Number + 1)
        ++e;
    text += k ? ", " : "";
    if (e == k)
      text += first.Name;
    else
      text += first.Kind + first.Bank + Digits3(first.Number) + "-" + first.Bank + Digits3(names[e].Number);
    k = e + 1;
  }
  return text;
}

std::string BulkTransmitter::Tally() const {
  const std::string model = state_.Profile.ModelName;
  std::vector<Named> refused;
  std::size_t acknowledged = 0, unanswered = 0;
  for (const Result& r : results_) {
    if (r.Is == Outcome::Acknowledged) ++acknowledged;
    if (r.Is == Outcome::Refused) refused.push_back(r.Name);
    if (r.Is == Outcome::Unanswered) ++unanswered;
  }
  const std::string of = " of the " + std::to_string(results_.size()) + " ";
  if (unanswered == 0) {
    // Every answer came: each is its own element's.
    if (refused.empty()) return {};
    if (sent_ == 1) return "The " + model + " refused the one element sent: " + Listed(refused) + ".";
    return "The " + model + " refused " + std::to_string(refused.size()) + " of the " + std::to_string(sent_) +
           " elements sent: " + Listed(refused) + ".";
  }
  const std::string things = Things();
  if (acknowledged == 0 && refused.empty()) {
    if (results_.size() == 1)
      return "The " + model + " did not answer for the one " + things.substr(0, things.size() - 1) +
             " sent: no answer came from it. It was sent; whether it took it cannot be told (its MIDI OUT may not "
             "reach the computer).";
    return "The " + model + " acknowledged none of the " + std::to_string(results_.size()) + " " + things +
           ": no answer came from it. They were sent; whether it took them cannot be told (its MIDI OUT may not "
           "reach the computer).";
  }
  const std::vector<bool> unsure = Unsure();
  std::vector<Named> uncertain;
  for (std::size_t k = 0; k < results_.size(); ++k)
    if (unsure[k]) uncertain.push_back(results_[k].Name);
  const std::string lost = std::to_string(unanswered);
  std::string text = "The " + model + " acknowledged " + std::to_string(acknowledged) + of + things;
  if (!refused.empty()) text += ", refused " + std::to_string(refused.size());
  text += " and did not answer for " + lost + ".";
  if (uncertain.size() == unanswered) {
    // The order leaves no doubt.
    text += "\nNot answered: " + Listed(uncertain) + ".";
  } else {
    text += "\nAn answer names no element, and " + lost + (unanswered == 1 ? " was" : " were") + " lost, so which " +
            things + " went unanswered cannot be told: " + lost + " of " + Listed(uncertain) + ".";
  }
  return text + RefusedNamed(unsure, unanswered);
}

std::vector<bool> BulkTransmitter::Unsure() const {
  // Answers name no element: the answers that came were given to the
  // elements in the order sent, so a lost one moves the answers after it
  // onto the elements before their own, up to an element then left
  // unanswered. An answer that came while no element after its own had
  // gone out can only be that element's, so no answer before it moved onto
  // it, and none after it onto the elements before it. So the answer an
  // element left unanswered stands for was lost from an element after the
  // last such answer before it: those between are unsure; the elements
  // before that answer, and those after the last element left unanswered,
  // are as their answers say.
  std::vector<bool> unsure(results_.size(), false);
  std::size_t from = 0;  // the element after the last answer that can only be its own
  for (std::size_t k = 0; k < results_.size(); ++k) {
    const Result& r = results_[k];
    if ((r.Is == Outcome::Acknowledged || r.Is == Outcome::Refused) && r.NewestSent == static_cast<int>(k))
      from = k + 1;
    if (r.Is != Outcome::Unanswered) continue;
    for (std::size_t j = from; j <= k; ++j) unsure[j] = true;
    from = k + 1;  // those before are marked already
  }
  return unsure;
}

std::string BulkTransmitter::RefusedNamed(const std::vector<bool>& unsure, std::size_t unanswered) const {
  std::vector<Named> certainly, maybe;
  for (std::size_t k = 0; k < results_.size(); ++k)
    if (results_[k].Is == Outcome::Refused) (unsure[k] ? maybe : certainly).push_back(results_[k].Name);
  std::string text;
  if (!certainly.empty()) text += "\nRefused: " + Listed(certainly) + ".";
  if (!maybe.empty())
    text += "\nRefused by the order of the answers: " + Listed(maybe) + "; " + (maybe.size() == 1 ? "it" : "each") +
            " may instead be " +
            (unanswered == 1 ? std::string("the one") : "one of the " + std::to_string(unanswered)) + " after it.";
  return text;
}

void BulkTransmitter::Conclude() {
  if (stopping_) {
    // A stopped run whose last answers are in: its end as Stop's.
    stopping_ = false;
    auto loaded = Loaded;
    Close();
    Loaded = std::move(loaded);
    Status = StoppedStatus(false);
    Notify();
    return;
  }
  awaiting_ = false;
  running_ = false;
  Progress = ProgressMax;
  const std::string tally = Tally();
  if (tally.empty()) {
    // The instrument took everything: the editor and it hold the same.
    // (With an answer lost, which element an answer was cannot be told:
    // then nothing counts as taken.)
    for (const Result& r : results_)
      if (r.Taken) r.Taken();
    Loaded = nullptr;
    Status = "Done";
    Notify();
    SayTransferEndedWell(state_.Status, TransmittedWords());
    if (Finished) Finished();
    return;
  }
  const auto count = [this](Outcome outcome) {
    return std::to_string(std::count_if(results_.begin(), results_.end(),
                                        [outcome](const Result& r) { return r.Is == outcome; }));
  };
  Status = "Finished: " + count(Outcome::Refused) + " refused, " + count(Outcome::Unanswered) + " not answered";
  Notify();
  std::vector<Named> refused;
  for (const Result& r : results_)
    if (r.Is == Outcome::Refused) refused.push_back(r.Name);
  const std::string unanswered = count(Outcome::Unanswered);
  const std::string said = tally + RefusedCause(refused);
  if (unanswered == "0")
    SayEnd(said, count(Outcome::Acknowledged) == "0" ? Lack::All : Lack::Some, "it refused " + Listed(refused));
  else if (refused.empty() && count(Outcome::Acknowledged) == "0")
    SayEnd(said, Lack::Uncertain, "no answer came from it");
  else
    SayEnd(said, Lack::Uncertain,
           "it did not answer for " + unanswered +
               (refused.empty() ? "" : " and refused " + std::to_string(refused.size())) + " of the " +
               std::to_string(results_.size()) + " sent");
}

std::string BulkTransmitter::TransmittedWords() const {
  switch (runKind_) {
    case kTransmitProgramBank: return "Transmitted: Program Bank " + ProgramBankLabel(runNumber_);
    case kTransmitCombiBank: return "Transmitted: Combination Bank " + CombiBankLabel(runNumber_);
    case kTransmitAllProgramBanks: return "Transmitted: all program banks";
    case kTransmitAllCombiBanks: return "Transmitted: all combination banks";
    case kTransmitDrumKits: return "Transmitted: the user drum kits";
    case kTransmitPatterns: return "Transmitted: the user patterns";
    case kTransmitAllData: return "Transmitted all data to the " + state_.Profile.ModelName;
    default: return "Transmitted";
  }
}

void BulkTransmitter::WaitForAck(const Element& e) {
  WaitEnding ending;
  // The words of the loaded data, taken when the wait ends unanswered and
  // added to its message.
  auto loadedWords = std::make_shared<std::string>();
  // The element's own ACK sends the next; its ERR stops the transmission.
  ending.Answered = [this, taken = e.Taken](const Reply&) {
    if (taken) taken();
    if (state_.Transfers.SyncToTriton) SendNextBulkElement();
  };
  ending.Refused = [this](const std::string&) { InstrumentRefused(); };
  ending.Close = [this, loadedWords] {
    const std::string element = lastSent_;
    const std::string rest = NotSentNow();
    Halt();
    *loadedWords = LoadedWords(Lack::Uncertain, element + " was not answered" + (rest.empty() ? "" : "; " + rest));
    Status = "Stopped: no answer after " + element;
    Notify();
    // The message says what became of the transmission: its window closes.
    if (Finished) Finished();
  };
  // What was left is counted before the ending empties the queue.
  ending.Words = [this, left = ProgressMax - Progress, next = queue_.empty() ? std::string() : queue_.front().Name,
                  loadedWords](const std::string& why) {
    std::string text = "The transmission stopped after " + lastSent_ + ": " + why + ".\n";
    text += left <= 0 ? "Everything else was sent; the last element is not confirmed."
                      : "Not sent: " + LeftToSend(left, next) + ".";
    return loadedWords->empty() ? text : text + "\n\n" + *loadedWords;
  };
  waits_.Start(WaitFor::BulkSend, std::move(ending), [&] { sender_.SendSysEx(e.Message, e.Name); });
}

void BulkTransmitter::Halt() {
  // What was built before a stop or a refusal is kept in the store as the
  // single sends keep it.
  WriteStore();
  waits_.Drop(WaitFor::BulkSend);
  // What the paced elements are still owed is no longer waited for.
  // Nothing of it still held goes out, and what the paced elements are
  // still owed is no longer waited for.
  waits_.Talk().Stop(*this);
  awaiting_ = false;
  timer_->Stop();
  queue_.clear();
  parts_.clear();
  running_ = false;
  stopping_ = false;
  state_.Transfers.SyncToTriton = false;
}

void BulkTransmitter::InstrumentRefused() {
  if (!running_ || !state_.Transfers.SyncToTriton) return;
  const std::string element = lastSent_;
  const std::string rest = NotSentNow();
  Halt();
  Status = "Stopped: the " + state_.Profile.ModelName + " refused " + element;
  Notify();
  SayEnd("The " + state_.Profile.ModelName + " refused " + element + ".\nTransmission stopped." +
             (lastIntoMemory_ ? "\n" + MemoryProtectCause("the " + state_.Profile.ModelName) : std::string()),
         // Each element before it was acknowledged (its ACK sent the next).
         sent_ == 1 ? Lack::All : Lack::Some,
         "it refused " + element + (rest.empty() ? "" : "; " + rest));
}

void BulkTransmitter::Refuse(const std::string& message) {
  const std::string rest = NotSentNow();
  Halt();
  refusal_.clear();
  Status = StoppedStatus(false);
  Notify();
  if (lastSent_.empty())
    SayEnd(message + "\nTransmission stopped.", Lack::Nothing, "nothing was sent");
  else
    SayEnd(message + "\nTransmission stopped.", Lack::Some,
           "the transmission stopped after " + lastSent_ + (rest.empty() ? "" : "; " + rest));
}

std::string BulkTransmitter::StoppedStatus(bool lastHeld) const {
  // The element named last went out, or was still held and so was not
  // sent; with none before it, nothing was.
  if (lastSent_.empty()) return "Stopped: nothing was sent";
  if (!lastHeld) return "Stopped after " + lastSent_;
  return previousSent_.empty() ? "Stopped: nothing was sent (" + lastSent_ + " was held)"
                               : "Stopped after " + previousSent_ + ": " + lastSent_ + " was not sent";
}

void BulkTransmitter::Finish() {
  waits_.Drop(WaitFor::BulkSend);
  timer_->Stop();
  state_.Transfers.SyncToTriton = false;
  Progress = ProgressMax;
  // A paced run ends when the last element is answered (or past its
  // deadline): what the instrument refused is said then.
  if (!AllSettled()) {
    awaiting_ = true;
    Status = "Waiting for the " + state_.Profile.ModelName + "'s answers";
    Notify();
    return;
  }
  Conclude();
}

void BulkTransmitter::Stop() {
  const bool was = running_;
  // The element still held behind another's answer is not sent at all.
  const bool held = LastHeld();
  // Paced, with elements gone out and not answered yet: nothing more goes
  // out, and the run ends once their answers have come (or their deadlines
  // have passed), in one message that counts them; a refusal still owed is
  // said there, not apart. Stop again ends it at once.
  if (was && !stopping_ && !state_.Transfers.SyncToTriton && sender_.PortChanges() == ports_ &&
      std::any_of(results_.begin(), results_.end() - (held ? 1 : 0),
                  [](const Result& r) { return r.Is == Outcome::Owed; })) {
    StopAfterAnswers(held);
    return;
  }
  // The words of the loaded data stay for a later Start's end: the editor
  // still holds what the instrument lacks.
  auto loaded = Loaded;
  Close();
  Loaded = std::move(loaded);
  if (!was) return;
  Status = StoppedStatus(held);
  Notify();
}

void BulkTransmitter::StopAfterAnswers(bool held) {
  timer_->Stop();
  WriteStore();
  sender_.BulkQueueMode = false;
  // The first element not sent stays named.
  const std::string next = queue_.empty() ? std::string() : queue_.front().Name;
  queue_.clear();
  if (!next.empty()) queue_.push_back(Element{.Message = {}, .Name = next, .Kind = {}, .Bank = {}});
  parts_.clear();
  if (held) {
    // The element held is not sent: it is the first of those not sent.
    waits_.Talk().Stop(*this, TagOf(results_.size() - 1));
    results_.pop_back();
    --sent_;
    --Progress;
    queue_.push_front(Element{.Message = {}, .Name = lastSent_, .Kind = {}, .Bank = {}});
    lastSent_ = previousSent_;
  }
  stopping_ = true;
  awaiting_ = true;
  Status = "Stopping: waiting for the " + state_.Profile.ModelName + "'s answers";
  Notify();
}

void BulkTransmitter::Close() {
  const bool was = running_;
  const std::string tally = Tally();
  std::vector<Named> refused;
  for (const Result& r : results_)
    if (r.Is == Outcome::Refused) refused.push_back(r.Name);
  // What was sent and what was not, for the words of the loaded data: the
  // element still held behind another's answer was not sent, and one
  // whose answer did not come may not have been taken.
  const bool held = LastHeld();
  const std::string last = held ? previousSent_ : lastSent_;
  const std::string rest =
      NotSentClause(ProgressMax - Progress + (held ? 1 : 0),
                    held ? lastSent_ : queue_.empty() ? std::string() : queue_.front().Name);
  const auto owed = std::count_if(results_.begin(), results_.end(), [](const Result& r) { return r.Is == Outcome::Owed; });
  bool unsure = waits_.Waiting(WaitFor::BulkSend) || owed > (held ? 1 : 0);
  for (const Result& r : results_) unsure = unsure || r.Is == Outcome::Unanswered;
  // Every element sent answered, and each with a refusal: none was taken.
  const bool noneTaken = !unsure && !refused.empty() &&
                         std::none_of(results_.begin(), results_.end(),
                                      [](const Result& r) { return r.Is == Outcome::Acknowledged; });
  Halt();
  sender_.BulkQueueMode = false;
  // What the instrument refused before the stop is said, once.
  results_.clear();
  if (was) {
    const std::string text = tally.empty() ? std::string() : tally + "\nTransmission stopped." + RefusedCause(refused);
    if (last.empty())
      SayEnd(text, Lack::Nothing, "nothing was sent");
    else
      SayEnd(text, unsure ? Lack::Uncertain : noneTaken ? Lack::All : Lack::Some,
             "the transmission was stopped after " + last + (rest.empty() ? "" : "; " + rest));
  } else if (Status.empty() && sender_.Reaches()) {
    // Closed before anything was started (nothing ended since the window
    // opened, so nothing was said): nothing of the loaded data went, which is
    // said only where it could have.
    SayEnd({}, Lack::Nothing, "nothing was sent");
  }
  Loaded = nullptr;
}

std::string BulkTransmitter::LoadedWords(Lack lack, const std::string& why) {
  // Kept: a later Start from the same window says them again at its end.
  return Loaded ? Loaded(lack, why) : std::string();
}

void BulkTransmitter::SayEnd(const std::string& text, Lack lack, const std::string& why) {
  const std::string words = LoadedWords(lack, why);
  if (words.empty()) {
    if (!text.empty()) prompts_.ShowMessage(text);
    return;
  }
  prompts_.ShowMessage(text.empty() ? words : text + "\n\n" + words);
}

std::string BulkTransmitter::LeftToSend(int left, const std::string& next) {
  if (next.empty()) return left > 1 ? "the last " + std::to_string(left) + " elements" : "the last element";
  return left > 1 ? next + " and the " + std::to_string(left - 1) + " elements after it" : next;
}

std::string BulkTransmitter::NotSentClause(int left, const std::string& next) {
  if (left <= 0) return {};
  return LeftToSend(left, next) + (left > 1 ? " were not sent" : " was not sent");
}

std::string BulkTransmitter::NotSentNow() const {
  return NotSentClause(ProgressMax - Progress, queue_.empty() ? std::string() : queue_.front().Name);
}

}  // namespace pel
