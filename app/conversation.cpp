#include "app/conversation.h"

#include <algorithm>

#include "app/model_profile.h"
#include "app/record_forms.h"

namespace pel {
namespace {

int At(std::string_view m, std::size_t oneBased) {
  return oneBased <= m.size() ? static_cast<unsigned char>(m[oneBased - 1]) : -1;
}

// A dump of `data` bytes in 7-bit form behind an `address`-byte header
// (F0 42 3n id, the function byte, the address) and F7.
std::size_t DumpBytes(std::size_t data, std::size_t address) { return 5 + address + data + (data + 6) / 7 + 1; }

constexpr std::size_t kAckBytes = 6;

bool IsUniversal(std::string_view m, int subId) {
  return m.size() >= 6 && At(m, 1) == 0xF0 && At(m, 2) == 0x7E && At(m, 4) == 0x06 && At(m, 5) == subId;
}

// The number an address of a bank dump or request names: a whole bank by
// its bank byte (10h + bank), a slot by its bank byte (20h + bank) and number.
int BankAddress(int bankByte, int number) { return bankByte * 128 + (bankByte / 16 == 2 ? number : 0); }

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
  timer_->OnTick = [this] { RunDue(); };
}

std::string Conversation::Instrument() const { return "the " + profile_.ModelName; }

std::string Conversation::NoAnswerWithin(int ms) const {
  return Instrument() + " did not answer within " + std::to_string(std::max(1, (ms + 500) / 1000)) + " s";
}

std::string Conversation::NoAnswer(std::uint64_t ticket) const { return NoAnswerWithin(DeadlineMs(ticket)); }

std::string Conversation::NameOf(std::string_view m) {
  if (IsUniversal(m, 0x01)) return "the identity request";
  switch (At(m, 5)) {
    case 0x40: return "the current program";
    case 0x49: return "the current combination";
    case 0x51: return "the global data";
    case 0x4C: return "a program dump";
    case 0x4D: return "a combination dump";
    case 0x52: return "a drum kit dump";
    case 0x69: return "a pattern dump";
    case 0x41: return "a parameter change";
    case 0x53: return "a drum kit parameter change";
    case 0x6D: return "a pattern parameter change";
    case 0x11: return "a write request";
    default: return "a request";
  }
}

Conversation::Entry* Conversation::Find(std::uint64_t ticket) {
  for (Entry& e : entries_)
    if (e.Ticket == ticket) return &e;
  return nullptr;
}

const Conversation::Entry* Conversation::Find(std::uint64_t ticket) const {
  for (const Entry& e : entries_)
    if (e.Ticket == ticket) return &e;
  return nullptr;
}

namespace {
bool Alike(const Owed& a, const Owed& b) {
  return a.Kind == b.Kind && (a.Number < 0 || b.Number < 0 || a.Number == b.Number);
}
}  // namespace

std::uint64_t Conversation::Send(const Bytes& message, const std::string& what) {
  if (message.empty()) return 0;
  const Owed owed = OwedFor(profile_, message);
  std::uint64_t ticket = 0;
  if (owed.Kind != Answer::None) {
    Entry e;
    e.Ticket = ticket = nextTicket_++;
    e.Expects = owed;
    e.What = what.empty() ? NameOf(message) : what;
    e.Function = At(message, 5);
    if (asking_ && askedTicket_ == 0) {
      e.By = asking_;
      askedTicket_ = ticket;
    }
    entries_.push_back(std::move(e));
    // The wire carries a few hundred messages a second and each entry
    // leaves within two of its deadlines, so a record this long only grows
    // where time stands still (a benchmark sending into nothing): the oldest
    // entry no act waits on makes room.
    if (entries_.size() > kMaxEntries) {
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (!it->By && !it->Held) {
          if (it->Expired) --lingering_;
          entries_.erase(it);
          break;
        }
    }
    if (asking_ && askedTicket_ == ticket) asking_->Entered(ticket);
  }
  const bool blocked = [&] {
    if (!held_.empty()) return true;
    if (owed.Kind == Answer::None || lingering_ == 0) return false;
    for (const Entry& e : entries_)
      if (e.Expired && e.Ticket != ticket && Alike(e.Expects, owed)) return true;
    return false;
  }();
  if (blocked) {
    held_.push_back({message, ticket});
    if (Status)
      Status(" Waiting for " + Instrument() + "'s late answer (" + std::to_string(held_.size()) + " to send)");
    Reschedule();
    return ticket;
  }
  Emit(message, ticket);
  return ticket;
}

void Conversation::Emit(const Bytes& message, std::uint64_t ticket) {
  const std::int64_t now = clock_.NowMs();
  outputFree_ = std::max(now, outputFree_) + WireMs(message.size());
  if (Entry* e = ticket ? Find(ticket) : nullptr) {
    // The answer comes after those still owed before it (the newest request
    // still waiting is answered last of them): answers already taken, or
    // given up on, no longer count.
    std::int64_t after = outputFree_;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->Ticket != ticket && !it->Held && !it->Expired) {
        after = std::max(after, it->ArrivesBy);
        break;
      }
    e->ArrivesBy = after + WireMs(e->Expects.Bytes);
    e->Held = false;
    e->SentAt = now;
    e->Deadline = e->ArrivesBy + kAckTimeoutMs;
    e->DropAt = e->Deadline + (e->Deadline - now);
    // The timer runs for the earliest event already: only an earlier
    // deadline moves it.
    if (!running_ && (!timer_->IsActive() || e->Deadline < scheduledAt_)) ScheduleAt(e->Deadline);
  }
  if (Output) Output(message);
}

std::uint64_t Conversation::Ask(Asker& asker, const std::function<void()>& send) {
  Asker* const before = asking_;
  const std::uint64_t beforeTicket = askedTicket_;
  asking_ = &asker;
  askedTicket_ = 0;
  if (send) send();
  const std::uint64_t ticket = askedTicket_;
  asking_ = before;
  askedTicket_ = beforeTicket;
  return ticket;
}

Conversation::Taken Conversation::Take(std::string_view message) {
  bool refusal = false;
  const Owed answer = AnswerIn(message, &refusal);
  Taken taken;
  if (answer.Kind == Answer::None) return taken;
  RunDue();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->Held || !Alike(it->Expects, answer)) continue;
    taken.Matched = true;
    taken.Refused = refusal;
    taken.Ticket = it->Ticket;
    taken.What = it->What;
    taken.Function = it->Function;
    taken.Late = it->Expired || it->Abandoned;
    taken.By = taken.Late ? nullptr : it->By;
    taken.Owned = it->By != nullptr;
    if (it->Expired) --lingering_;
    if (taken.Late) {
      ++late_;
      if (Status) Status(" Late answer to " + it->What + " dropped");
    }
    entries_.erase(it);
    break;
  }
  ReleaseHeld();
  Reschedule();
  return taken;
}

void Conversation::Abandon(std::uint64_t ticket) {
  Entry* e = Find(ticket);
  if (!e) return;
  e->Abandoned = true;
  if (!e->KeptOpen) return;
  // Its deadline is long past: it lingers from now as a late entry does.
  const std::int64_t now = clock_.NowMs();
  e->KeptOpen = false;
  e->Expired = true;
  ++lingering_;
  e->DropAt = now + std::max<std::int64_t>(0, e->Deadline - e->SentAt);
  Reschedule();
}

void Conversation::KeepOpen(std::uint64_t ticket) {
  Entry* e = Find(ticket);
  if (!e || e->Held || e->KeptOpen) return;
  e->KeptOpen = true;
  if (e->Expired) {
    e->Expired = false;
    --lingering_;
  }
  ReleaseHeld();
  Reschedule();
}

void Conversation::Withdraw(std::uint64_t ticket) {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [ticket](const Entry& e) { return e.Ticket == ticket; }),
      entries_.end());
  ReleaseHeld();
  Reschedule();
}

bool Conversation::Waiting(std::uint64_t ticket) const {
  const Entry* e = Find(ticket);
  return e && !e->Expired && !e->Abandoned;
}

bool Conversation::Sent(std::uint64_t ticket) const {
  const Entry* e = Find(ticket);
  return e && !e->Held;
}

int Conversation::DeadlineMs(std::uint64_t ticket) const {
  const Entry* e = Find(ticket);
  if (!e) return 0;
  if (e->Held) return WireMs(e->Expects.Bytes) + kAckTimeoutMs;
  return static_cast<int>(e->Deadline - e->SentAt);
}

int Conversation::AddAckAct(std::function<std::string()> running) {
  ackActs_.emplace_back(nextAckAct_, std::move(running));
  return nextAckAct_++;
}

void Conversation::RemoveAckAct(int id) {
  ackActs_.erase(std::remove_if(ackActs_.begin(), ackActs_.end(), [id](const auto& a) { return a.first == id; }),
                 ackActs_.end());
}

std::string Conversation::AckActRunning(int except) const {
  for (const auto& [id, running] : ackActs_) {
    if (id == except || !running) continue;
    if (std::string name = running(); !name.empty()) return name;
  }
  return {};
}

std::string Conversation::BusyWith(int except) const {
  const std::string act = AckActRunning(except);
  return act.empty() ? std::string() : Instrument() + " has not yet answered " + act;
}

void Conversation::Forget(Asker& asker) {
  for (Entry& e : entries_)
    if (e.By == &asker) e.By = nullptr;
  if (asking_ == &asker) asking_ = nullptr;
}

void Conversation::ReleaseHeld() {
  while (!held_.empty()) {
    const Held& h = held_.front();
    const Entry* e = h.Ticket ? Find(h.Ticket) : nullptr;
    if (e) {
      bool blocked = false;
      if (lingering_ > 0)
        for (const Entry& other : entries_)
          if (other.Expired && other.Ticket != h.Ticket && Alike(other.Expects, e->Expects)) blocked = true;
      if (blocked) return;
    }
    const Held next = held_.front();
    held_.pop_front();
    // An entry dropped while it waited (its act forgot it) still goes out:
    // what the user did is sent in order.
    Emit(next.Message, e ? next.Ticket : 0);
  }
}

void Conversation::RunDue() {
  if (running_) return;
  running_ = true;
  const std::int64_t now = clock_.NowMs();
  // Deadlines first (oldest first), then the late entries whose time is up.
  std::vector<std::pair<Asker*, std::uint64_t>> told;
  for (Entry& e : entries_) {
    if (e.Held || e.Expired || e.KeptOpen || now < e.Deadline) continue;
    e.Expired = true;
    ++expired_;
    ++lingering_;
    if (e.By && !e.Abandoned) told.emplace_back(e.By, e.Ticket);
  }
  std::vector<std::string> whys;
  for (const auto& [by, ticket] : told) whys.push_back(NoAnswer(ticket));
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [this, now](const Entry& e) {
                                  const bool gone = !e.Held && e.Expired && now >= e.DropAt;
                                  if (gone) --lingering_;
                                  return gone;
                                }),
                 entries_.end());
  ReleaseHeld();
  running_ = false;
  Reschedule();
  for (std::size_t i = 0; i < told.size(); ++i) told[i].first->Expired(told[i].second, whys[i]);
}

void Conversation::Reschedule() {
  if (running_) return;
  std::int64_t next = -1;
  for (const Entry& e : entries_) {
    if (e.Held || e.KeptOpen) continue;
    const std::int64_t at = e.Expired ? e.DropAt : e.Deadline;
    if (next < 0 || at < next) next = at;
  }
  if (next < 0) {
    timer_->Stop();
    return;
  }
  ScheduleAt(next);
}

void Conversation::ScheduleAt(std::int64_t at) {
  scheduledAt_ = at;
  const std::int64_t wait = std::max<std::int64_t>(0, at - clock_.NowMs());
  timer_->Start(static_cast<int>(std::min<std::int64_t>(wait, 24 * 3600 * 1000)));
}

}  // namespace pel
