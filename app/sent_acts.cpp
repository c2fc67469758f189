#include "app/sent_acts.h"

#include <cctype>
#include <utility>

namespace pel {
namespace {

std::string Sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

SentActs::SentActs(Conversation& conversation, Prompts& prompts) : conversation_(conversation), prompts_(prompts) {}

SentActs::~SentActs() { conversation_.Forget(*this); }

SentActs::Act SentActs::EditorKeeps(const std::string& item) const {
  Act act;
  act.Refused = [item, model = conversation_.Instrument()](const std::string& why) {
    return Sentence(why) + ".\nThe editor keeps " + item + " as it was sent; " + model + " does not hold it.";
  };
  act.Unanswered = [item, model = conversation_.Instrument()](const std::string& why) {
    return Sentence(item) + " may not have reached " + model + ": " + why + ".\nThe editor keeps " + item +
           " as it was sent.";
  };
  return act;
}

bool SentActs::Send(Act act, const std::function<void()>& send) {
  Act* const before = std::exchange(asking_, &act);
  const std::uint64_t ticket = conversation_.Ask(*this, send);
  asking_ = before;
  return ticket != 0 && acts_.count(ticket) != 0;
}

void SentActs::Entered(std::uint64_t ticket) {
  if (!asking_ || ticket == 0) return;
  acts_[ticket] = std::move(*asking_);
  asking_ = nullptr;
}

void SentActs::Expired(std::uint64_t ticket, const std::string& why) {
  const auto it = acts_.find(ticket);
  if (it == acts_.end()) return;
  const Act act = std::move(it->second);
  acts_.erase(it);
  // Ended: its answer, should it still come, is taken by its entry as late.
  conversation_.Abandon(ticket);
  if (act.Unanswered) prompts_.ShowMessage(act.Unanswered(why));
}

void SentActs::Answered(std::uint64_t ticket, const Reply& reply) {
  if (reply.Late) return;
  const auto it = acts_.find(ticket);
  if (it == acts_.end()) return;
  const Act act = std::move(it->second);
  acts_.erase(it);
  if (reply.Refused) {
    if (act.Refused) prompts_.ShowMessage(act.Refused(conversation_.Instrument() + " refused " + reply.What));
  } else if (act.Acknowledged) {
    act.Acknowledged();
  }
}

}  // namespace pel
