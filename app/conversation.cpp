#include "app/conversation.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "app/model_profile.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {
namespace {

int At(std::string_view m, std::size_t oneBased) {
  return oneBased <= m.size() ? static_cast<unsigned char>(m[oneBased - 1]) : -1;
}

// A dump of `data` bytes in 7-bit form behind an `address`-byte header
// (F0 42 3n id, the function byte, the address) and F7.
std::size_t DumpBytes(std::size_t data, std::size_t address) { return 5 + address + data + (data + 6) / 7 + 1; }

constexpr std::size_t kAckBytes = 6;

// "Program A006", "The mode data": a name as the first word of a status word.
std::string Capitalised(std::string name) {
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

bool IsUniversal(std::string_view m, int subId) {
  return m.size() >= 6 && At(m, 1) == 0xF0 && At(m, 2) == 0x7E && At(m, 4) == 0x06 && At(m, 5) == subId;
}

// The number an address of a bank dump or request names: a whole bank by
// its bank byte (10h + bank), a slot by its bank byte (20h + bank) and number.
int BankAddress(int bankByte, int number) { return bankByte * 128 + (bankByte / 16 == 2 ? number : 0); }

// The kinds of answer a message sent can change, one bit a kind: what a
// request of the kind asked again after it would be answered with.
using AnswerKinds = std::uint32_t;
constexpr AnswerKinds KindBit(Answer kind) { return AnswerKinds{1} << static_cast<int>(kind); }
constexpr AnswerKinds kEveryKind = (AnswerKinds{1} << kAnswerKinds) - 1;
AnswerKinds ChangedKinds(std::string_view m) {
  const int status = At(m, 1);
  if (status < 0) return 0;
  const AnswerKinds current = KindBit(Answer::CurrentProgram) | KindBit(Answer::CurrentCombi);
  if (status < 0xF0) {
    const int controller = At(m, 2);
    switch (status & 0xF0) {
      // A note played changes nothing the instrument is asked for.
      case 0x80:
      case 0x90: return 0;
      // A program change or bank select chooses the current item (and, in
      // Sequencer mode, a track's program).
      case 0xC0: return current | KindBit(Answer::Sequence);
      case 0xB0:
        if (controller == 0 || controller == 32) return current | KindBit(Answer::Sequence);
        [[fallthrough]];
      // The other controllers, pitch bend and aftertouch may move the
      // current item's real-time controlled values, never a slot, a kit, a
      // pattern, the sequencer or the global data.
      default: return current;
    }
  }
  if (IsUniversal(m, 0x01)) return 0;
  if (m.size() < 6 || status != 0xF0 || At(m, 2) != 0x42) return kEveryKind;
  switch (At(m, 5)) {
    case 0x10:
    case 0x19:
    case 0x0E:
    case 0x12:
    case 0x18:
    case 0x1C:
    case 0x1D:
    case 0x0D:
    case 0x34: return 0;  // requests
    case 0x40: return KindBit(Answer::CurrentProgram);
    case 0x49: return KindBit(Answer::CurrentCombi);
    // A slot written may be the current one.
    case 0x4C: return KindBit(Answer::ProgramData) | KindBit(Answer::CurrentProgram);
    case 0x4D: return KindBit(Answer::CombiData) | KindBit(Answer::CurrentCombi);
    case 0x51: return KindBit(Answer::Global);
    case 0x52:
    case 0x53: return KindBit(Answer::DrumKit) | KindBit(Answer::AllDrumKits);
    case 0x69:
    case 0x6D: return KindBit(Answer::Pattern) | KindBit(Answer::AllPatterns);
    // A parameter change, the write request, a mode change, anything else:
    // whatever it may touch.
    default: return kEveryKind;
  }
}

}  // namespace

int WireMs(std::size_t bytes) {
  return static_cast<int>((bytes * 1000 + kMidiBytesPerSecond - 1) / kMidiBytesPerSecond);
}

Owed OwedFor(const ModelProfile& p, std::string_view m) {
  if (IsUniversal(m, 0x01)) return {Answer::Identity, -1, 15};
  if (m.size() < 6 || At(m, 1) != 0xF0 || At(m, 2) != 0x42) return {};
  const int b6 = At(m, 6), b7 = At(m, 7), b8 = At(m, 8);
  const auto programBytes = [&p] {
    const int largest = p.IsLE() ? p.ProgramRecordLength() : std::max(p.ProgramRecordLength(), form::kMossProgram);
    return static_cast<std::size_t>(largest);
  };
  switch (At(m, 5)) {
    // Requests.
    case 0x10: return {Answer::CurrentProgram, -1, DumpBytes(programBytes(), 1)};
    case 0x19: return {Answer::CurrentCombi, -1, DumpBytes(static_cast<std::size_t>(p.CombiRecordLength()), 1)};
    case 0x0E: return {Answer::Global, -1, DumpBytes(static_cast<std::size_t>(p.GlobalDataSize), 1)};
    case 0x12: return {Answer::ModeData, -1, 8};
    case 0x18: return {Answer::Sequence, -1, kSequenceDataBytes};
    case 0x1C:
    case 0x1D: {
      const bool programs = At(m, 5) == 0x1C;
      const std::size_t record = programs ? programBytes() : static_cast<std::size_t>(p.CombiRecordLength());
      const bool whole = b6 / 16 == 1;
      return {programs ? Answer::ProgramData : Answer::CombiData, BankAddress(b6, b7),
              DumpBytes(whole ? 128 * record : record, 3)};
    }
    case 0x0D:
      if (b6 == 0)
        return {Answer::AllDrumKits, -1,
                DumpBytes(static_cast<std::size_t>(p.UserDrumKitCount()) * form::kDrumKit, 3)};
      return {Answer::DrumKit, b7 + 128 * b8, DumpBytes(form::kDrumKit, 3)};
    case 0x34:
      if (b6 == 0x40) return {Answer::Pattern, (b7 % 4) * 128 + b8, DumpBytes(form::kPattern, 3)};
      return {Answer::AllPatterns, -1, DumpBytes(static_cast<std::size_t>(p.UserPatternCount()) * form::kPattern, 3)};
    // Dumps, parameter changes and the write request: ACK or ERR.
    case 0x40:
    case 0x49:
    case 0x51:
    case 0x4C:
    case 0x4D:
    case 0x52:
    case 0x69:
    case 0x41:
    case 0x53:
    case 0x6D:
    case 0x11: return {Answer::Ack, -1, kAckBytes};
    default: return {};
  }
}

Owed AnswerIn(std::string_view m, bool* refusal) {
  if (refusal) *refusal = false;
  if (IsUniversal(m, 0x02)) return {Answer::Identity, -1, 0};
  if (m.size() < 6 || At(m, 1) != 0xF0 || At(m, 2) != 0x42) return {};
  const int b6 = At(m, 6), b7 = At(m, 7), b8 = At(m, 8);
  switch (At(m, 5)) {
    case 0x23: return {Answer::Ack, -1, 0};
    case 0x24:
      if (refusal) *refusal = true;
      return {Answer::Ack, -1, 0};
    case 0x40: return {Answer::CurrentProgram, -1, 0};
    case 0x49: return {Answer::CurrentCombi, -1, 0};
    case 0x51: return {Answer::Global, -1, 0};
    case 0x42: return {Answer::ModeData, -1, 0};
    case 0x48: return {Answer::Sequence, -1, 0};
    case 0x4C: return {Answer::ProgramData, BankAddress(b7, b8), 0};
    case 0x4D: return {Answer::CombiData, BankAddress(b7, b8), 0};
    case 0x52:
      if (b6 == 0) return {Answer::AllDrumKits, -1, 0};
      if (b6 == 1) return {Answer::DrumKit, b7 + 128 * b8, 0};
      return {};
    case 0x69:
      if (b6 == 0x40) return {Answer::Pattern, (b7 % 4) * 128 + b8, 0};
      if (b6 == 0x00 || b6 == 0x20 || b6 == 0x60) return {Answer::AllPatterns, -1, 0};
      return {};
    default: return {};
  }
}

Conversation::Conversation(const ModelProfile& profile, Clock& clock, std::unique_ptr<Timer> timer)
    : profile_(profile), clock_(clock), timer_(std::move(timer)) {
  if (!timer_) timer_ = std::make_unique<ManualTimer>();
  timer_->OnTick = [this] {
    // What came meanwhile is taken first, each answer as of its arrival.
    if (TakeArrived && !running_ && !takingArrived_) {
      takingArrived_ = true;
      TakeArrived();
      takingArrived_ = false;
    }
    fired_ = true;
    RunDue();
  };
}

std::string Conversation::Instrument() const { return "the " + profile_.ModelName; }

std::string Conversation::NoAnswerWithin(int ms) const {
  return Instrument() + " did not answer within " + std::to_string(std::max(1, (ms + 500) / 1000)) + " s";
}

std::string Conversation::Named(const Entry& e) const {
  if (!e.What.empty() || e.Unnamed.empty()) return e.What;
  if (Namer)
    if (std::string name = Namer(e.Unnamed); !name.empty()) return name;
  return NameOf(e.Unnamed);
}

std::string Conversation::NameOf(std::string_view m) const {
  if (IsUniversal(m, 0x01)) return "the identity request";
  if (m.size() < 6 || At(m, 1) != 0xF0 || At(m, 2) != 0x42) return "a message";
  const ModelProfile& p = profile_;
  const int b6 = At(m, 6), b7 = At(m, 7), b8 = At(m, 8);
  // A program or combination bank or slot by its bank byte (10h + bank for
  // a whole bank, 20h + bank for a slot) and number.
  const auto bankOrSlot = [&p](bool programs, int bankByte, int number) -> std::string {
    const std::string kind = programs ? "program" : "combination";
    const int sysexBank = bankByte % 16;
    const int internal = programs ? p.ProgramBankCount : p.CombiBankCount;
    const int bank = sysexBank < internal ? sysexBank
                     : programs           ? ExbProgramImageBank(p, sysexBank - internal)
                                          : ExbCombiImageBank(p, sysexBank - internal);
    if (bank < 0 || bankByte / 16 < 1 || bankByte / 16 > 2) return "a " + kind + " dump";
    if (bankByte / 16 == 1) {
      std::string name = ImageBankName(p, programs, bank);
      if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
      return kind + " " + name;
    }
    return kind + " " + ImageSlotName(p, programs, bank, number);
  };
  switch (At(m, 5)) {
    case 0x10:
    case 0x40: return "the current program";
    case 0x19:
    case 0x49: return "the current combination";
    case 0x0E:
    case 0x51: return "the global data";
    case 0x12:
    case 0x42: return "the mode data";
    case 0x18:
    case 0x48: return "the sequence data";
    case 0x1C: return bankOrSlot(true, b6, b7);
    case 0x1D: return bankOrSlot(false, b6, b7);
    case 0x4C: return bankOrSlot(true, b7, b8);
    case 0x4D: return bankOrSlot(false, b7, b8);
    case 0x0D:
    case 0x52: return b6 == 0 ? std::string("the user drum kits") : "drum kit " + Digits3(b7 + 128 * b8);
    case 0x34:
    case 0x69: return b6 == 0x40 ? "user pattern " + Digits3((b7 % 4) * 128 + b8) : std::string("the user patterns");
    case 0x41: return "a parameter change";
    case 0x53: return "a parameter change of drum kit " + Digits3(b6);
    case 0x6D: return "a parameter change of user pattern " + Digits3(b7 * 128 + b8);
    case 0x11: return "the write request";
    default: return "a message";
  }
}

namespace {
// Entries are kept in ticket order, and tickets count up by one: an entry
// sits at most as far from the oldest as its ticket is, exactly that far
// unless entries before it left out of order.
template <typename Deque>
auto LocateIn(Deque& entries, std::uint64_t ticket) {
  if (entries.empty() || ticket < entries.front().Ticket) return entries.end();
  const std::size_t guess = std::min<std::uint64_t>(ticket - entries.front().Ticket, entries.size() - 1);
  const auto at = entries.begin() + static_cast<std::ptrdiff_t>(guess);
  if (at->Ticket == ticket) return at;
  const auto it = std::lower_bound(entries.begin(), std::next(at), ticket,
                                   [](const auto& e, std::uint64_t t) { return e.Ticket < t; });
  return it != entries.end() && it->Ticket == ticket ? it : entries.end();
}
}  // namespace

std::deque<Conversation::Entry>::iterator Conversation::Locate(std::uint64_t ticket) {
  return LocateIn(entries_, ticket);
}

Conversation::Entry* Conversation::Find(std::uint64_t ticket) {
  const auto it = Locate(ticket);
  return it != entries_.end() ? &*it : nullptr;
}

const Conversation::Entry* Conversation::Find(std::uint64_t ticket) const {
  const auto it = LocateIn(entries_, ticket);
  return it != entries_.end() ? &*it : nullptr;
}

std::uint64_t Conversation::OldestIn(const Indexes& indexes, const Owed& answer) {
  if (answer.Kind == Answer::None) return 0;
  const KindIndex& index = indexes[static_cast<std::size_t>(answer.Kind)];
  if (index.All.empty()) return 0;
  // An answer without a number could answer any request of its kind; one
  // with a number answers a request for that number or for none.
  if (answer.Number < 0) return *index.All.begin();
  const auto it = index.ByNumber.find(answer.Number);
  return it != index.ByNumber.end() && !it->second.empty() ? *it->second.begin() : 0;
}

std::uint64_t Conversation::OldestFor(const Owed& answer) const { return OldestIn(sent_, answer); }

void Conversation::Add(Indexes& indexes, const Entry& e) {
  KindIndex& index = indexes[static_cast<std::size_t>(e.Expects.Kind)];
  // Tickets count up: a new entry goes at the end of the set (the hint makes
  // that constant time).
  index.All.insert(index.All.end(), e.Ticket);
  // The kinds whose answers carry a number are asked for by number; the
  // others are all of number -1, found through All.
  if (e.Expects.Number >= 0) {
    std::set<std::uint64_t>& tickets = index.ByNumber[e.Expects.Number];
    tickets.insert(tickets.end(), e.Ticket);
  }
}

void Conversation::Remove(Indexes& indexes, const Entry& e) {
  KindIndex& index = indexes[static_cast<std::size_t>(e.Expects.Kind)];
  // The oldest leaves most often: no search for it.
  if (!index.All.empty() && *index.All.begin() == e.Ticket) index.All.erase(index.All.begin());
  else if (index.All.erase(e.Ticket) == 0) return;
  if (e.Expects.Number < 0) return;
  if (const auto it = index.ByNumber.find(e.Expects.Number); it != index.ByNumber.end()) {
    it->second.erase(e.Ticket);
    if (it->second.empty()) index.ByNumber.erase(it);
  }
}

void Conversation::Index(const Entry& e) {
  Add(sent_, e);
  if (Live(e)) Add(acted_, e);
  if (Ended(e)) Add(ended_, e);
}

void Conversation::Unindex(const Entry& e) {
  Remove(sent_, e);
  Remove(acted_, e);
  Remove(ended_, e);
}

void Conversation::NoLongerLive(Entry& e) {
  if (!e.Held()) Remove(acted_, e);
}

bool Conversation::OthersOwed(const Entry& e) const {
  const KindIndex& index = sent_[static_cast<std::size_t>(e.Expects.Kind)];
  // The act's own entries come first in the walk only while they are the
  // oldest: it stops at the first of another.
  const auto check = [&](const std::set<std::uint64_t>& tickets) {
    for (const std::uint64_t t : tickets) {
      if (t >= e.Ticket) return false;
      const Entry* other = Find(t);
      if (other && other->By != e.By) return true;
    }
    return false;
  };
  if (e.Expects.Number < 0) return check(index.All);
  const auto it = index.ByNumber.find(e.Expects.Number);
  return it != index.ByNumber.end() && check(it->second);
}

bool Conversation::AskedAgain(const Entry& before, const Entry& e) const {
  if (e.Expects.Kind == Answer::Ack || e.Expects.Kind == Answer::None || !e.By || e.ActEnded() || e.By->InOrder())
    return false;
  return before.By && (before.Overdue() || before.Spare) && !before.Held() && !before.KeptOpen() &&
         !before.PortsChanged() && before.Expects.Kind == e.Expects.Kind &&
         before.Expects.Number == e.Expects.Number && before.ChangesBefore == ChangesOf(before.Expects.Kind);
}

bool Conversation::OwedBefore(const Entry& e) const {
  const KindIndex& index = sent_[static_cast<std::size_t>(e.Expects.Kind)];
  const std::set<std::uint64_t>* tickets = &index.All;
  if (e.Expects.Number >= 0) {
    const auto it = index.ByNumber.find(e.Expects.Number);
    if (it == index.ByNumber.end()) return false;
    tickets = &it->second;
  }
  // (An ACK is never asked again aside: the first entry answers.)
  for (const std::uint64_t t : *tickets) {
    const Entry* before = Find(t);
    if (!before || !AskedAgain(*before, e)) return true;
  }
  return false;
}

namespace {
// A parameter change: of a program or combination, a drum kit or a pattern.
bool ParameterChange(const Conversation::Entry& e) {
  return e.Function == 0x41 || e.Function == 0x53 || e.Function == 0x6D;
}

// A parameter change no act waits on (a slider's).
bool SliderChange(const Conversation::Entry& e) { return !e.By && ParameterChange(e); }

// Whether two such changes are of one parameter (a drag of one control): the
// same message but for its value.
bool SameParameter(const Conversation::Entry& a, const Conversation::Entry& b) {
  const Bytes& x = a.Unnamed;
  const Bytes& y = b.Unnamed;
  return x.size() == y.size() && x.size() > 3 && std::equal(x.begin(), x.end() - 3, y.begin());
}
}  // namespace

bool Conversation::MustWait(const Entry& e) const {
  // Answers no act waits on may go to each other (a selection's program is
  // loaded whichever selection's request takes it); an act's never goes to
  // another request, nor another's to it, and an entry whose act has ended
  // takes no answer owed to a later request (but the same request asked
  // again past its deadline is sent beside it, and takes its answer).
  if (e.By && !e.ActEnded()) return e.By->InOrder() ? OthersOwed(e) : OwedBefore(e);
  if (OldestIn(acted_, e.Expects) != 0) return true;
  if (!SliderChange(e)) return OldestIn(ended_, e.Expects) != 0;
  // A slider's change does not wait for earlier changes of its parameter
  // past their deadline: a drag's changes go as the hand makes them,
  // whatever the instrument's pace. A late answer is still taken by the
  // older entry first, and a refusal of any of them is counted with the
  // drag's.
  for (const std::uint64_t t : ended_[static_cast<std::size_t>(Answer::Ack)].All) {
    const Entry* before = Find(t);
    if (!before || !SliderChange(*before) || before->PortsChanged() || !SameParameter(*before, e)) return true;
  }
  return false;
}


void Conversation::Erase(std::deque<Entry>::iterator it) {
  if (it->Held()) {
    const std::uint64_t ticket = it->Ticket;
    const auto h = std::find_if(held_.begin(), held_.end(), [ticket](const Held& m) { return m.Ticket == ticket; });
    if (h != held_.end()) held_.erase(h);
  } else {
    Unindex(*it);
    const std::pair<std::int64_t, std::uint64_t> due{it->Overdue() ? it->DropAt : it->Deadline, it->Ticket};
    if (!due_.empty() && *due_.begin() == due) due_.erase(due_.begin());
    else due_.erase(due);
  }
  entries_.erase(it);
}

std::uint64_t Conversation::Joinable(const Owed& owed) const {
  // Only an act's own request joins (a selection selects before it asks).
  if (!asking_ || askedTicket_ != 0 || owed.Kind == Answer::None || owed.Kind == Answer::Ack) return 0;
  const KindIndex& index = sent_[static_cast<std::size_t>(owed.Kind)];
  const std::set<std::uint64_t>* tickets = &index.All;
  if (owed.Number >= 0) {
    const auto it = index.ByNumber.find(owed.Number);
    if (it == index.ByNumber.end()) return 0;
    tickets = &it->second;
  }
  if (tickets->empty()) return 0;
  const Entry* e = Find(*tickets->rbegin());
  // An act's, its act ended, through these ports, and nothing since could
  // have changed the answer it will bring.
  // Past its deadline it is not joined: the instrument stayed silent, and
  // a request asked again then is sent anew once its late time is over.
  // One that took an answer already (sent beside another, Spare) stands
  // only for the other's answer, which may never come: it is not joined.
  if (!e || !e->By || !e->ActEnded() || e->Overdue() || e->KeptOpen() || e->PortsChanged() || e->Spare ||
      e->ChangesBefore != ChangesOf(owed.Kind) || e->Expects.Number != owed.Number)
    return 0;
  // Nor may anything the user did before it, still held, change the answer
  // (a program written meanwhile does not change the sequencer data).
  for (const Held& h : held_)
    if (ChangedKinds(h.Message) & KindBit(owed.Kind)) return 0;
  return e->Ticket;
}

void Conversation::Join(std::uint64_t ticket, const std::string& what) {
  Entry& e = *Locate(ticket);
  // Before its deadline: the new act waits until then.
  Remove(ended_, e);
  e.Over = Entry::Ended::No;
  e.By = asking_;
  e.Tag = askTag_;
  if (!what.empty()) e.What = what;
  e.AskId = askId_;
  askedTicket_ = ticket;
  Add(acted_, e);
  Reschedule();
}

std::uint64_t Conversation::Send(const Bytes& message, const std::string& what) {
  if (message.empty()) return 0;
  const Owed owed = OwedFor(profile_, message);
  // A request the same as one still owed whose act has ended joins it.
  if (!closing_)
    if (const std::uint64_t joined = Joinable(owed); joined != 0) {
      Join(joined, what);
      return joined;
    }
  std::uint64_t ticket = 0;
  if (owed.Kind != Answer::None) {
    Entry e;
    e.Ticket = ticket = nextTicket_++;
    e.Expects = owed;
    const int function = At(message, 5);
    if (!what.empty())
      e.What = what;
    else if (function == 0x41 || function == 0x53 || function == 0x6D)
      e.Unnamed = message;
    else
      e.What = NameOf(message);
    e.Function = At(message, 5);
    e.AskId = askId_;
    if (asking_ && askedTicket_ == 0) {
      e.By = asking_;
      e.Tag = askTag_;
      askedTicket_ = ticket;
    }
    if (noting_ && notedTicket_ == 0) notedTicket_ = ticket;
    entries_.push_back(std::move(e));
    if (entries_.size() > kMaxEntries) MakeRoom();
  }
  // What an earlier request still in the record could take the answer of
  // waits for it; and whatever is sent after a held message waits with it.
  // While the ports change, nothing goes out: it is held, and dropped.
  if (!held_.empty() || closing_ || (ticket != 0 && MustWait(entries_.back()))) {
    held_.push_back({message, ticket, askId_});
    SayHeld();
    Reschedule();
    return ticket;
  }
  Emit(message, ticket);
  return ticket;
}

void Conversation::SendChannel(const Bytes& message) {
  if (message.empty()) return;
  const int status = At(message, 1) & 0xF0;
  const int controller = At(message, 2);
  const bool selects = status == 0xC0 || (status == 0xB0 && (controller == 0 || controller == 32));
  if ((selects && !held_.empty()) || closing_) {
    held_.push_back({message, 0, askId_});
    SayHeld();
    return;
  }
  Emit(message, 0);
}

void Conversation::MakeRoom() {
  // The oldest entry no act waits on (never the newest, being entered).
  const auto last = std::prev(entries_.end());
  for (auto it = entries_.begin(); it != last; ++it) {
    if (it->By && !it->ActEnded()) continue;
    const bool held = it->Held();
    Erase(it);
    // A held message dropped is counted in the held messages' word.
    if (held) ++notSent_;
    else ReleaseHeld();
    return;
  }
}

void Conversation::Emit(const Bytes& message, std::uint64_t ticket) {
  const std::int64_t now = clock_.NowMs();
  outputFree_ = std::max(now, outputFree_) + WireMs(message.size());
  // What it may change of what the instrument answers, by kind.
  if (const AnswerKinds changed = ChangedKinds(message); changed != 0)
    for (int k = 0; k < kAnswerKinds; ++k)
      if (changed & (AnswerKinds{1} << k)) ++changes_[static_cast<std::size_t>(k)];
  if (const auto it = ticket ? Locate(ticket) : entries_.end(); it != entries_.end()) {
    Entry& e = *it;
    e.ChangesBefore = ChangesOf(e.Expects.Kind);
    // The answer comes after those still owed before it (the newest request
    // still waiting is answered last of them): answers already taken, given
    // up on, or owed through ports since changed no longer count. Entries
    // before this one were all sent.
    std::int64_t after = outputFree_;
    for (auto b = it; b != entries_.begin();) {
      --b;
      if (!b->Held() && !b->Overdue() && !b->PortsChanged() && !b->Spare) {
        after = std::max(after, b->ArrivesBy);
        break;
      }
    }
    e.ArrivesBy = after + WireMs(e.Expects.Bytes);
    // The same request ended past its deadline, asked again: the first of
    // the two answers is this one's.
    if (e.Expects.Kind != Answer::Ack && e.Expects.Kind != Answer::None) {
      const KindIndex& index = sent_[static_cast<std::size_t>(e.Expects.Kind)];
      const auto numbered = e.Expects.Number >= 0 ? index.ByNumber.find(e.Expects.Number) : index.ByNumber.end();
      if (e.Expects.Number < 0 || numbered != index.ByNumber.end())
        for (const std::uint64_t t : numbered != index.ByNumber.end() ? numbered->second : index.All)
          if (Entry* before = Find(t); before && AskedAgain(*before, e)) before->AskedAgainBy = e.Ticket;
    }
    e.At = Entry::Stage::Owed;
    e.SentAt = now;
    e.WireEnd = outputFree_;
    e.Deadline = e.ArrivesBy + kAckTimeoutMs;
    e.DropAt = e.Deadline + (e.Deadline - now);
    Index(e);
    due_.insert(due_.end(), {e.Deadline, e.Ticket});
    // The timer runs for the earliest event already: only an earlier
    // deadline moves it.
    if (!running_ && (!timer_->IsActive() || e.Deadline < scheduledAt_)) ScheduleAt(e.Deadline);
  }
  if (Output) Output(message);
}

std::uint64_t Conversation::Ask(Asker& asker, const std::function<void()>& send, std::uint64_t tag) {
  Asker* const before = asking_;
  const std::uint64_t beforeTicket = askedTicket_, beforeTag = askTag_, beforeAsk = askId_;
  asking_ = &asker;
  askedTicket_ = 0;
  askTag_ = tag;
  askId_ = nextAskId_++;
  if (send) send();
  const std::uint64_t ticket = askedTicket_;
  asking_ = before;
  askedTicket_ = beforeTicket;
  askTag_ = beforeTag;
  askId_ = beforeAsk;
  return ticket;
}

std::uint64_t Conversation::Noted(const std::function<void()>& send) {
  const bool before = std::exchange(noting_, true);
  const std::uint64_t beforeTicket = std::exchange(notedTicket_, 0);
  if (send) send();
  const std::uint64_t ticket = notedTicket_;
  noting_ = before;
  notedTicket_ = beforeTicket;
  return ticket;
}

std::vector<std::uint64_t> Conversation::NotEnded(const Asker& asker, std::uint64_t tag, Of of) const {
  std::vector<std::uint64_t> tickets;
  const auto marked = [tag, of](std::uint64_t t) {
    return tag == kEveryTag || (of == Of::Items ? ActOfTag(t) == ActOfTag(tag) : t == tag);
  };
  for (const Entry& e : entries_)
    if (e.By == &asker && !e.ActEnded() && marked(e.Tag)) tickets.push_back(e.Ticket);
  return tickets;
}

void Conversation::End(const Asker& asker, std::uint64_t tag, Of of) {
  // Entries past their deadline that the act still counted (an element a
  // send went past) end too: their answers are late from now on.
  for (const std::uint64_t t : NotEnded(asker, tag, of)) Abandon(t);
}

void Conversation::Stop(const Asker& asker, std::uint64_t tag, Of of) {
  for (const std::uint64_t t : NotEnded(asker, tag, of)) Cancel(t);
}

std::vector<Conversation::Owing> Conversation::OwedTo(const Asker& asker, std::uint64_t tag) const {
  std::vector<Owing> owing;
  for (const Entry& e : entries_)
    if (e.By == &asker && Live(e) && (tag == kEveryTag || e.Tag == tag)) owing.push_back({e.Ticket, e.Tag, !e.Held()});
  return owing;
}

Conversation::Taken Conversation::Take(std::string_view message, std::int64_t arrivedAt) {
  bool refusal = false;
  const Owed answer = AnswerIn(message, &refusal);
  Taken taken;
  if (answer.Kind == Answer::None) return taken;
  const std::int64_t now = clock_.NowMs();
  const std::int64_t at = arrivedAt == kNow ? now : std::min(arrivedAt, now);
  RunDueAt(at);
  // An entry whose message had not gone out when the answer came (sent
  // after it, or still held) cannot be what it answers: entries go out in
  // the order made, so when the oldest that could take it went out after
  // it, none did. The answer is then no request's (the gate asks over a
  // changed place it would replace), and the entry waits for its own.
  const auto leftBy = [this, at](std::uint64_t ticket) {
    const Entry* e = ticket != 0 ? Find(ticket) : nullptr;
    return e && !e->Held() && e->SentAt <= at;
  };
  // An ERR that may be one of several messages': named as one of them.
  std::string mayBe;
  std::uint64_t oldest = OldestFor(answer);
  if (!leftBy(oldest)) oldest = 0;
  if (refusal) {
    // An ERR may refuse any request the instrument was sent (a request for
    // data it will not give as well as a dump or a parameter change), and it
    // answers in order: the ERR is the oldest sent entry's, of whatever kind
    // (a universal identity request is never refused by one). Sent entries
    // come before held ones.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [](const Entry& e) { return e.Held() || e.Expects.Kind != Answer::Identity; });
    oldest = it != entries_.end() && leftBy(it->Ticket) ? it->Ticket : 0;
    // A request for data the instrument may have ignored: the ERR may be a
    // later message's (rule 1), one gone out before the ERR came.
    if (oldest != 0)
      if (const std::vector<std::string> names = MayRefuse(it, at); names.size() > 1 && Live(*it)) {
        std::string oneOf = "one of: ";
        for (std::size_t k = 0; k < names.size(); ++k) oneOf += (k > 0 ? ", " : "") + names[k];
        mayBe = std::move(oneOf);
      }
  }
  if (const std::uint64_t ticket = oldest; ticket != 0) {
    auto it = Locate(ticket);
    // Asked again beside this ended entry: the answer, the same for both,
    // is the later request's, whose act waits; the earlier leaves, and the
    // later stays, ended, for the other answer should it still come.
    bool besides = false;
    // (Only when that request had gone out when the answer came.)
    if (it->AskedAgainBy != 0 && Ended(*it) && leftBy(it->AskedAgainBy))
      if (const auto again = Locate(it->AskedAgainBy); again != entries_.end() && Live(*again)) {
        const std::uint64_t later = again->Ticket;
        Erase(it);
        it = Locate(later);
        besides = true;
      }
    taken.Matched = true;
    taken.Refused = refusal;
    taken.Ticket = it->Ticket;
    taken.Tag = it->Tag;
    // Named only where a word may need it: a refusal, a late answer.
    taken.What = !mayBe.empty() ? mayBe : refusal || it->Overdue() || it->ActEnded() ? Named(*it) : it->What;
    taken.Function = it->Function;
    taken.Late = it->Overdue() || it->ActEnded();
    taken.By = taken.Late ? nullptr : it->By;
    // A request for data that went out through ports since changed is as
    // an ended act's: its answer, come through the reopened ports, changes
    // nothing (a selection's program is not loaded nor its mark cleared).
    taken.Owned = it->By != nullptr || (it->PortsChanged() && it->Expects.Kind != Answer::Ack);
    taken.Of = it->By;
    if (taken.Late) {
      SayAnswerWord(LateWord(*it));
    } else if (!answerWord_.empty()) {
      // An answer came on time again: the word of a late or missing one no
      // longer holds, whatever kind it was of.
      if (StatusGone) StatusGone(answerWord_);
      answerWord_.clear();
    }
    if (besides) {
      it->Spare = true;
      EndEntry(*it);
    } else
      Erase(it);
  }
  ReleaseHeld();
  Reschedule();
  return taken;
}

std::vector<std::string> Conversation::MayRefuse(std::deque<Entry>::iterator oldest, std::int64_t at) {
  std::vector<std::string> names{Named(*oldest)};
  // A message owed an ACK is answered whatever comes of it: only a request
  // for data may go unanswered before a later one's ERR.
  if (oldest->Expects.Kind == Answer::Ack) return names;
  std::vector<std::deque<Entry>::iterator> later;
  for (auto it = std::next(oldest); it != entries_.end() && !it->Held() && it->SentAt <= at; ++it) {
    if (it->Expects.Kind == Answer::Identity) continue;
    later.push_back(it);
    // The first owed an ACK answers: none after it could take the ERR.
    if (it->Expects.Kind == Answer::Ack) break;
  }
  if (later.empty()) return names;
  for (const auto& it : later) {
    it->MayBeRefused = true;
    if (std::string name = Named(*it); std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  }
  // The request is answered now: what was sent after it counts its own
  // answer from now, not from when the request's would have come.
  std::int64_t after = clock_.NowMs();
  for (auto it = std::next(oldest); it != entries_.end() && !it->Held(); ++it) {
    if (it->At != Entry::Stage::Owed || it->PortsChanged()) continue;
    const std::int64_t arrives =
        std::min(it->ArrivesBy, std::max(after, it->WireEnd) + WireMs(it->Expects.Bytes));
    after = arrives;
    if (arrives == it->ArrivesBy) continue;
    due_.erase({it->Deadline, it->Ticket});
    it->ArrivesBy = arrives;
    it->Deadline = arrives + kAckTimeoutMs;
    it->DropAt = it->Deadline + (it->Deadline - it->SentAt);
    due_.insert({it->Deadline, it->Ticket});
  }
  return names;
}

void Conversation::EndEntry(Entry& e) {
  NoLongerLive(e);
  const bool was = Ended(e);
  if (e.Over == Entry::Ended::No) e.Over = Entry::Ended::ByAct;
  if (e.Held()) return;
  if (e.KeptOpen()) {
    // Its deadline is long past: it lingers from now as a late entry does.
    e.At = Entry::Stage::Overdue;
    e.DropAt = clock_.NowMs() + std::max<std::int64_t>(0, e.Deadline - e.SentAt);
    due_.insert({e.DropAt, e.Ticket});
  }
  if (!was) Add(ended_, e);
}

void Conversation::Abandon(std::uint64_t ticket) {
  const auto it = Locate(ticket);
  if (it == entries_.end()) return;
  const bool keptOpen = it->KeptOpen();
  EndEntry(*it);
  if (keptOpen) {
    Reschedule();
    return;
  }
  // A request still held asks for what no act waits for any more: it is
  // not sent.
  if (it->Held() && it->Expects.Kind != Answer::Ack) {
    Erase(it);
    if (!running_) {
      ReleaseHeld();
      Reschedule();
    }
  }
}

void Conversation::Cancel(std::uint64_t ticket) {
  const auto it = Locate(ticket);
  if (it == entries_.end()) return;
  const std::uint64_t ask = it->AskId;
  // What it still had held is not sent: its own message, and every other
  // message of the Ask it was sent in.
  std::vector<std::uint64_t> unsent;
  const std::size_t before = held_.size();
  std::erase_if(held_, [&](const Held& h) {
    const bool its = h.Ticket == ticket || (ask != 0 && h.AskId == ask);
    if (its && h.Ticket) unsent.push_back(h.Ticket);
    return its;
  });
  for (const std::uint64_t t : unsent)
    if (const auto e = Locate(t); e != entries_.end()) Erase(e);
  if (const auto e = Locate(ticket); e != entries_.end()) Abandon(ticket);
  if (held_.size() != before && !running_) {
    ReleaseHeld();
    HeldChanged();
    Reschedule();
  }
}

void Conversation::HeldChanged() {
  if (!held_.empty()) {
    SayHeld();
  } else if (!heldWord_.empty()) {
    if (StatusGone) StatusGone(heldWord_);
    heldWord_.clear();
    notSent_ = 0;
  }
}

bool Conversation::KeepOpen(std::uint64_t ticket) {
  const auto it = Locate(ticket);
  if (it == entries_.end() || it->Held() || it->ActEnded()) return false;
  if (it->KeptOpen()) return true;
  const bool overdue = it->Overdue();
  it->At = Entry::Stage::KeptOpen;
  due_.erase({it->Deadline, ticket});
  due_.erase({it->DropAt, ticket});
  if (overdue && !it->ActEnded()) Remove(ended_, *it);
  if (Live(*it)) Add(acted_, *it);
  if (!running_) {
    ReleaseHeld();
    Reschedule();
  }
  return true;
}

void Conversation::Withdraw(std::uint64_t ticket) {
  if (const auto it = Locate(ticket); it != entries_.end()) Erase(it);
  ReleaseHeld();
  Reschedule();
}

void Conversation::Reset(const std::string& cause, const std::function<void()>& ending) {
  // Nothing held goes out through the old ports, whatever ends first.
  closing_ = true;
  if (ending) ending();
  closing_ = false;
  const std::string why = cause + " before " + Instrument() + " answered";
  std::vector<std::pair<Asker*, Lapse>> told;
  for (const Entry& e : entries_)
    if (Live(e)) told.emplace_back(e.By, Lapse{e.Ticket, e.Tag, why, !e.Held(), true, DeadlineMs(e.Ticket)});
  const std::size_t held = held_.size();
  // What was held never went out: it leaves. What went out through the old
  // ports stays, ended, for its late time: an answer to it that still comes
  // is taken by it as late.
  held_.clear();
  std::erase_if(entries_, [](const Entry& e) { return e.Held(); });
  for (Entry& e : entries_) {
    EndEntry(e);
    e.Over = Entry::Ended::ByPorts;
  }
  outputFree_ = clock_.NowMs();
  if (!running_) Reschedule();
  if (!heldWord_.empty()) {
    if (StatusGone) StatusGone(heldWord_);
    heldWord_.clear();
  }
  notSent_ = 0;
  if (held > 0 && Status)
    Status(" " + std::to_string(held) + (held == 1 ? " message" : " messages") + " to " + Instrument() +
           " not sent: " + cause);
  for (const auto& [by, lapse] : told) by->Expired(lapse);
}

bool Conversation::Waiting(std::uint64_t ticket) const {
  const Entry* e = Find(ticket);
  return e && !e->Overdue() && !e->ActEnded();
}

bool Conversation::Sent(std::uint64_t ticket) const {
  const Entry* e = Find(ticket);
  return e && !e->Held();
}

bool Conversation::Sent(const Asker& asker, std::uint64_t tag) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->By == &asker && it->Tag == tag) return !it->Held();
  return false;
}

std::uint64_t Conversation::NewestSent() const {
  // Sent entries come before held ones.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (!it->Held()) return it->Ticket;
  return 0;
}

std::vector<std::string> Conversation::SentUpTo(std::uint64_t newest, const std::string& first, std::size_t most,
                                                bool& more) const {
  std::vector<std::string> names{first};
  more = false;
  for (const Entry& e : entries_) {
    if (e.Held() || e.Ticket > newest) break;
    // (A universal identity request is never refused.)
    if (e.Expects.Kind == Answer::Identity) continue;
    std::string name = Named(e);
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    if (names.size() >= most) {
      more = true;
      break;
    }
    names.push_back(std::move(name));
  }
  return names;
}

bool Conversation::ParameterChangeOwed() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return !e.ActEnded() && ParameterChange(e); });
}

bool Conversation::ActWaiting() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.ActEnded() && !e.Overdue(); });
}

int Conversation::DeadlineMs(std::uint64_t ticket) const {
  const Entry* e = Find(ticket);
  if (!e) return 0;
  if (e->Held()) return WireMs(e->Expects.Bytes) + kAckTimeoutMs;
  return static_cast<int>(e->Deadline - e->SentAt);
}

void Conversation::Enrol(Asker& asker) {
  if (std::find(acts_.begin(), acts_.end(), &asker) == acts_.end()) acts_.push_back(&asker);
}

std::string Conversation::AckActRunning(const Asker* except) const {
  for (const Asker* act : acts_) {
    if (act == except) continue;
    if (std::string name = act->AckActName(); !name.empty()) return name;
  }
  return {};
}

std::string Conversation::BusyWith(const Asker* except) const {
  const std::string act = AckActRunning(except);
  return act.empty() ? std::string() : Instrument() + " has not yet answered " + act;
}

void Conversation::Forget(Asker& asker) {
  for (Entry& e : entries_)
    if (e.By == &asker) {
      NoLongerLive(e);
      e.By = nullptr;
    }
  if (asking_ == &asker) asking_ = nullptr;
  std::erase(acts_, &asker);
}

void Conversation::SayHeld() {
  if (held_.empty()) return;
  // What the first message held waits for.
  std::string word = " Waiting for " + Instrument() + "'s answer";
  if (const Entry* e = held_.front().Ticket ? Find(held_.front().Ticket) : nullptr) {
    const bool own = e->By && !e->ActEnded();
    std::uint64_t blocker = own ? OldestIn(sent_, e->Expects) : OldestIn(acted_, e->Expects);
    if (!own) {
      const std::uint64_t late = OldestIn(ended_, e->Expects);
      if (late != 0 && (blocker == 0 || late < blocker)) blocker = late;
    }
    // What it waits for first: the field is narrow.
    if (const Entry* before = Find(blocker))
      word = " " + Capitalised(Named(*before)) +
             (Ended(*before) ? ": waiting for its late answer" : ": waiting for its answer");
  }
  word += " (" + std::to_string(held_.size()) + " to send" +
          (notSent_ > 0 ? ", " + std::to_string(notSent_) + " not sent: no answer came" : std::string()) + ")";
  heldWord_ = word;
  if (Status) Status(word);
}

void Conversation::ReleaseHeld() {
  if (releasing_ || closing_) return;
  releasing_ = true;
  bool released = false;
  while (!held_.empty()) {
    const Held& h = held_.front();
    if (h.Ticket) {
      const auto it = Locate(h.Ticket);
      if (it != entries_.end() && MustWait(*it)) break;
    }
    const Held next = held_.front();
    held_.pop_front();
    released = true;
    // An entry dropped while it waited (its act forgot it) still goes out:
    // what the user did is sent in order.
    Emit(next.Message, next.Ticket);
  }
  releasing_ = false;
  if (released) HeldChanged();
}

void Conversation::SayUnanswered(std::uint64_t ticket, const std::string& word) {
  Entry* e = Find(ticket);
  if (!e || e->By) return;
  e->UnansweredWord = word;
  if (e->Overdue() && !e->ActEnded()) SayAnswerWord(word);
}

std::string Conversation::Unanswered(const Entry& e) const {
  if (!e.UnansweredWord.empty()) return e.UnansweredWord;
  // The status field is narrow: what is missing comes first, so that the
  // slot shows even where the rest is cut.
  const std::string name = " " + Capitalised(Named(e));
  switch (e.Expects.Kind) {
    case Answer::Ack: return name + " not acknowledged" + MayBeRefusedWord(e);
    case Answer::Identity: return name + " not answered";
    case Answer::CurrentProgram:
    case Answer::CurrentCombi:
      // A current item no act waits for is a selection's, named by its slot.
      if (e.What.rfind("the ", 0) != 0) return name + " not received when selected";
      return name + " not received";
    default: return name + " not received";
  }
}

std::string Conversation::MayBeRefusedWord(const Entry& e) const {
  return e.MayBeRefused ? " (the ERR before may have refused it)" : std::string();
}

std::string Conversation::LateWord(const Entry& e) const {
  return " " + Capitalised(Named(e)) + ": late answer dropped";
}

void Conversation::RunDue() { RunDueAt(clock_.NowMs()); }

void Conversation::RunDueAt(std::int64_t now) {
  if (running_) return;
  running_ = true;
  // Deadlines first (oldest first), then the late entries whose time is up.
  // Told with what they are, while their entries are there to tell it (a
  // clock moved past their late time too drops them in this pass).
  std::vector<std::pair<Asker*, Lapse>> told;
  std::string unanswered;
  while (!due_.empty() && due_.begin()->first <= now) {
    const std::uint64_t ticket = due_.begin()->second;
    due_.erase(due_.begin());
    const auto it = Locate(ticket);
    if (it == entries_.end()) continue;
    if (!it->Overdue()) {
      NoLongerLive(*it);
      if (!Ended(*it)) Add(ended_, *it);
      it->At = Entry::Stage::Overdue;
      due_.insert({it->DropAt, ticket});
      if (it->By && !it->ActEnded()) {
        const int ms = DeadlineMs(ticket);
        told.emplace_back(it->By, Lapse{ticket, it->Tag, NoAnswerWithin(ms) + MayBeRefusedWord(*it), true, false, ms});
      } else if (!it->By && !it->ActEnded()) {
        unanswered = Unanswered(*it);
      }
      continue;
    }
    Unindex(*it);
    entries_.erase(it);
  }
  ReleaseHeld();
  running_ = false;
  // Fired: the timer is set again for what is due next (or stopped);
  // otherwise only an earlier due time moves it.
  if (std::exchange(fired_, false)) {
    if (due_.empty()) timer_->Stop();
    else ScheduleAt(due_.begin()->first);
  } else {
    Reschedule();
  }
  // A request no act waits on (a selection's) is said where the user looks
  // for what the instrument did.
  if (!unanswered.empty()) SayAnswerWord(unanswered);
  for (const auto& [by, lapse] : told) by->Expired(lapse);
}

void Conversation::SayAnswerWord(const std::string& word) {
  answerWord_ = word;
  if (Status) Status(word);
}

void Conversation::Reschedule() {
  // With nothing due, a timer still set fires once and stops.
  if (running_ || due_.empty()) return;
  const std::int64_t at = due_.begin()->first;
  if (timer_->IsActive() && scheduledAt_ <= at) return;
  ScheduleAt(at);
}

void Conversation::ScheduleAt(std::int64_t at) {
  scheduledAt_ = at;
  const std::int64_t wait = std::max<std::int64_t>(0, at - clock_.NowMs());
  timer_->Start(static_cast<int>(std::min<std::int64_t>(wait, 24 * 3600 * 1000)));
}

}  // namespace pel
