#include "app/instrument_waits.h"

#include <utility>

namespace pel {

InstrumentWaits::InstrumentWaits(Conversation& conversation, Prompts& prompts)
    : conversation_(conversation), prompts_(prompts) {
  conversation_.Enrol(*this);
}

InstrumentWaits::~InstrumentWaits() { conversation_.Forget(*this); }

std::string InstrumentWaits::AckActName() const {
  // The waits that step on ACKs, by the names a refused act gives them.
  if (Waiting(WaitFor::Exchange)) return "the exchange";
  if (Waiting(WaitFor::BulkSend)) return "the transmission";
  if (Waiting(WaitFor::ListSend)) return "the parameter list transmission";
  return {};
}

std::string InstrumentWaits::Instrument() const { return conversation_.Instrument(); }

std::string InstrumentWaits::NoAnswer(WaitFor wait) const {
  return conversation_.NoAnswerWithin(DeadlineMs(wait) > 0 ? DeadlineMs(wait) : kAckTimeoutMs);
}

int InstrumentWaits::DeadlineMs(WaitFor wait) const {
  if (!Waiting(wait)) return 0;
  const auto owing = conversation_.OwedTo(*this, Index(wait));
  return owing.empty() ? 0 : conversation_.DeadlineMs(owing.front().Ticket);
}

bool InstrumentWaits::Start(WaitFor wait, WaitEnding ending, const std::function<void()>& send) {
  if (wait == WaitFor::kCount || (!ending.Words && !ending.Ask)) return false;
  if (ending.Ask && !ending.Words && !ending.Refused) return false;  // a refusal would go unsaid
  if (Waiting(wait)) End(wait, "it was asked again before " + Instrument() + " answered");
  Slot& slot = slots_[Index(wait)];
  slot.ending = std::move(ending);
  slot.waiting = true;
  const std::uint64_t ticket = conversation_.Ask(*this, send, Index(wait));
  if (ticket == 0) {
    // Nothing owed an answer went out: nothing waits.
    if (slot.waiting) {
      slot.waiting = false;
      slot.ending = {};
    }
    return false;
  }
  ++started_;
  return true;
}

bool InstrumentWaits::Waiting(WaitFor wait) const {
  return wait != WaitFor::kCount && slots_[Index(wait)].waiting;
}

WaitFor InstrumentWaits::Of(std::uint64_t tag) const {
  return tag < static_cast<std::uint64_t>(kWaitKinds) && slots_[tag].waiting ? static_cast<WaitFor>(tag)
                                                                                : WaitFor::kCount;
}

WaitEnding InstrumentWaits::Clear(WaitFor wait) {
  Slot& slot = slots_[Index(wait)];
  // Ended before its answer (said, dropped, its window closed): nothing of
  // it still held goes out after.
  conversation_.Stop(*this, Index(wait));
  slot.waiting = false;
  WaitEnding ending = std::move(slot.ending);
  slot.ending = {};
  return ending;
}

void InstrumentWaits::Answered(const Reply& reply) {
  // A late answer belongs to a wait that has ended.
  const WaitFor wait = reply.Late ? WaitFor::kCount : Of(reply.Tag);
  if (wait == WaitFor::kCount) return;
  const WaitEnding ending = Clear(wait);
  if (reply.Refused) {
    Say(ending, Instrument() + " refused " + reply.What, true);
    return;
  }
  ++answered_;
  if (ending.Answered) ending.Answered(reply);
}

void InstrumentWaits::Say(const WaitEnding& ending, const std::string& why, bool refused) {
  ++said_;
  if (refused && ending.Refused) {
    ending.Refused(why);
    return;
  }
  if (ending.Close) ending.Close();
  if (ending.Ask && !refused) {
    ending.Ask(why);
    return;
  }
  if (ending.Words) prompts_.ShowMessage(ending.Words(why));
}

void InstrumentWaits::End(WaitFor wait, const std::string& why) {
  if (!Waiting(wait)) return;
  // Out of the slot first: what the ending closes may report the window
  // closed, and finds nothing waiting.
  const WaitEnding ending = Clear(wait);
  Say(ending, why, false);
}

void InstrumentWaits::Expired(const Lapse& lapse) {
  const WaitFor wait = Of(lapse.Tag);
  if (wait == WaitFor::kCount) return;
  // A wait that goes on past its deadline does so only while its request
  // keeps its place (not when the ports changed and the record was cleared).
  if (const auto overdue = slots_[Index(wait)].ending.Overdue; overdue && conversation_.KeepOpen(lapse.Ticket)) {
    if (WindowText) WindowText(slots_[Index(wait)].ending.Window, overdue(lapse.Why));
    return;
  }
  End(wait, lapse.Why);
}

void InstrumentWaits::Drop(WaitFor wait) {
  if (!Waiting(wait)) return;
  Clear(wait);
  ++dropped_;
}

void InstrumentWaits::TakeOver(WaitFor wait) {
  if (!Waiting(wait)) return;
  const auto owing = conversation_.OwedTo(*this, Index(wait));
  Drop(wait);
  for (const Conversation::Owing& o : owing) conversation_.Withdraw(o.Ticket);
}

void InstrumentWaits::WindowClosed(WindowId window) {
  if (window == WindowId::kCount) return;
  for (int i = 0; i < kWaitKinds; ++i) {
    const auto wait = static_cast<WaitFor>(i);
    if (Waiting(wait) && slots_[Index(wait)].ending.Window == window)
      End(wait, "it was cancelled before " + Instrument() + " answered");
  }
}

}  // namespace pel
