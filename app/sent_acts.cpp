#include "app/sent_acts.h"

#include <cctype>
#include <utility>

namespace pel {
namespace {

std::string Sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// The names of `items` that ended for the same reason, said once for each
// reason in the order they first came: "program A011 and program A012 ...".
std::vector<std::pair<std::string, std::vector<std::string>>> ByWhy(
    const std::vector<std::pair<std::string, std::string>>& items) {
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (const auto& [name, why] : items) {
    auto it = groups.begin();
    while (it != groups.end() && it->first != why) ++it;
    if (it == groups.end()) it = groups.insert(groups.end(), {why, {}});
    it->second.push_back(name);
  }
  return groups;
}

}  // namespace

struct SentActs::Running {
  std::vector<Item> List;
  std::function<std::string(const Ending&)> Said;
  std::function<void(const Ending&)> Ended;
  Ending Done;
  // Items whose entries wait for an answer.
  std::size_t Owed = 0;
  // Until every item was asked, the act does not end.
  bool Sending = true;
};

namespace {
constexpr std::size_t ItemOf(std::uint64_t tag) { return Conversation::ItemOfTag(tag); }
constexpr std::uint64_t ActOfTag(std::uint64_t tag) { return Conversation::ActOfTag(tag); }
}  // namespace

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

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

std::string SentActs::NotWritten(const Ending& ending, const std::string& lead) const {
  if (ending.AllTaken()) return {};
  const std::string model = conversation_.Instrument();
  const auto slots = [&ending](const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
      const auto it = ending.Slots.find(name);
      out.push_back(it == ending.Slots.end() || it->second.empty() ? name : it->second);
    }
    return out;
  };
  const bool one = ending.Acknowledged.size() + ending.Refused.size() + ending.Unanswered.size() +
                       ending.NotSent.size() == 1;
  std::vector<std::string> lines;
  std::vector<std::string> kept = slots(ending.Refused);
  if (!ending.Refused.empty()) {
    const std::string names = JoinedNames(ending.Refused);
    lines.push_back(one || lead.empty()
                        ? "Not written into " + JoinedNames(kept) + ": " + model + " refused " + names + "."
                        : "Of " + lead + ", " + model + " refused " + names + ".");
  }
  const auto lost = [&](const std::vector<std::pair<std::string, std::string>>& items, const std::string& one1,
                        const std::string& many) {
    for (const auto& [why, names] : ByWhy(items)) {
      const std::vector<std::string> shown = slots(names);
      lines.push_back(Sentence(JoinedNames(shown)) + (shown.size() == 1 ? one1 : many) + why + ".");
      kept.insert(kept.end(), shown.begin(), shown.end());
    }
  };
  lost(ending.Unanswered, " may have been written: ", " may have been written: ");
  lost(ending.NotSent, " was not sent: ", " were not sent: ");
  std::string last = "The editor's " + JoinedNames(kept) + (kept.size() == 1 ? " keeps what it held" : " keep what they held");
  if (!ending.Acknowledged.empty()) {
    const std::vector<std::string> written = slots(ending.Acknowledged);
    last += "; " + JoinedNames(written) + (written.size() == 1 ? " was written" : " were written");
  }
  lines.push_back(last + ".");
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

std::size_t SentActs::WaitingCount() const {
  std::size_t n = 0;
  for (const auto& [number, run] : acts_) n += run->Owed > 0 ? 1 : 0;
  return n;
}

std::shared_ptr<SentActs::Running> SentActs::ActOf(std::uint64_t tag) const {
  const auto it = acts_.find(ActOfTag(tag));
  return it != acts_.end() && ItemOf(tag) < it->second->List.size() ? it->second : nullptr;
}

std::size_t SentActs::Start(std::shared_ptr<Running> run, bool takeAtOnce) {
  const std::uint64_t number = nextAct_++;
  acts_.emplace(number, run);
  std::size_t waits = 0;
  for (std::size_t i = 0; i < run->List.size(); ++i) {
    bool sent = false;
    const std::uint64_t ticket = conversation_.Ask(*this, [&] { sent = run->List[i].Send(); }, Conversation::TagOf(number, i));
    if (ticket != 0) {
      ++waits;
      ++run->Owed;
    } else if (sent && takeAtOnce) {
      // Nothing owed an answer went out: nothing will answer it.
      run->Done.Acknowledged.push_back(run->List[i].Name);
      if (run->List[i].Acknowledged) run->List[i].Acknowledged();
    }
  }
  run->Sending = false;
  ItemEnded(number, run);
  return waits;
}

bool SentActs::Send(Act act, const std::function<void()>& send) {
  auto run = std::make_shared<Running>();
  const std::string model = conversation_.Instrument();
  auto said = [act, model](const Ending& e) -> std::string {
    if (!e.Refused.empty()) return act.Refused ? act.Refused(model + " refused " + e.Refused.front()) : std::string();
    const auto& lost = !e.Unanswered.empty() ? e.Unanswered : e.NotSent;
    if (!lost.empty() && act.Unanswered) return act.Unanswered(lost.front().second);
    return {};
  };
  run->Said = std::move(said);
  Item item;
  item.Send = [&send] {
    send();
    return true;
  };
  item.Acknowledged = std::move(act.Acknowledged);
  run->List.push_back(std::move(item));
  // What waits on its answer: the caller does what it does at once when
  // nothing does.
  const std::size_t waits = Start(run, false);
  return waits > 0 && run->Owed > 0;
}

std::size_t SentActs::SendEach(Items act) {
  auto run = std::make_shared<Running>();
  run->List = std::move(act.List);
  for (const Item& item : run->List) run->Done.Slots[item.Name] = item.Slot;
  run->Said = std::move(act.Said);
  run->Ended = std::move(act.Ended);
  return Start(std::move(run), true);
}

void SentActs::Expired(const Lapse& lapse) {
  const std::shared_ptr<Running> run = ActOf(lapse.Tag);
  if (!run) return;
  // At its deadline it had gone out; when the ports changed, what was held
  // behind an earlier answer left the record unsent, and what went out
  // stays in it, ended.
  const std::string& name = run->List[ItemOf(lapse.Tag)].Name;
  (lapse.Sent ? run->Done.Unanswered : run->Done.NotSent).emplace_back(name, lapse.Why);
  // Past its deadline its answer, should it still come, is taken by its
  // entry as late; the act ends its entries at its own end, in one call.
  --run->Owed;
  ItemEnded(ActOfTag(lapse.Tag), run);
}

void SentActs::Answered(const Reply& reply) {
  if (reply.Late) return;
  const std::shared_ptr<Running> run = ActOf(reply.Tag);
  if (!run) return;
  const Item& sent = run->List[ItemOf(reply.Tag)];
  if (reply.Refused) {
    run->Done.Refused.push_back(sent.Name.empty() ? reply.What : sent.Name);
  } else {
    run->Done.Acknowledged.push_back(sent.Name);
    if (sent.Acknowledged) sent.Acknowledged();
  }
  --run->Owed;
  ItemEnded(ActOfTag(reply.Tag), run);
}

void SentActs::ItemEnded(std::uint64_t act, const std::shared_ptr<Running>& run) {
  if (run->Sending || run->Owed > 0) return;
  // Once: an act that ended leaves no item owed.
  run->Sending = true;
  acts_.erase(act);
  conversation_.End(*this, Conversation::TagOf(act, 0), Conversation::Of::Items);
  const Ending done = run->Done;
  if (run->Said && !done.AllTaken())
    if (const std::string text = run->Said(done); !text.empty()) prompts_.ShowMessage(text);
  if (run->Ended) run->Ended(done);
}

}  // namespace pel
