#include "app/sent_acts.h"

#include <cctype>
#include <string>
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
  bool IntoMemory = true;
  std::function<std::string(const Ending&)> Said;
  std::function<void(const Ending&)> Ended;
  Ending Done;
  // Items whose entries wait for an answer, and each item ended (answered,
  // unanswered, not sent).
  std::size_t Owed = 0;
  std::vector<bool> Over;
  // Until every item was asked, the act does not end.
  bool Sending = true;
};

namespace {
constexpr std::size_t ItemOf(std::uint64_t tag) { return Conversation::ItemOfTag(tag); }
constexpr std::uint64_t ActOfTag(std::uint64_t tag) { return Conversation::ActOfTag(tag); }
}  // namespace

std::string MemoryProtectCause(const std::string& instrument) {
  return Sentence(instrument) + " refuses writes into its memory while its Memory Protect is on: if it is, turn it " +
         "off in Global mode on " + instrument + ", then write again.";
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

std::string JoinedRanges(const std::vector<std::string>& names) {
  // A name as what comes before its slot's digits and the digits.
  const auto split = [](const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    return std::pair<std::string, std::string>{name.substr(0, digits), name.substr(digits)};
  };
  const auto follows = [&split](const std::string& before, const std::string& name) {
    const auto [a, an] = split(before);
    const auto [b, bn] = split(name);
    return !an.empty() && an.size() <= 9 && a == b && an.size() == bn.size() && std::stoul(an) + 1 == std::stoul(bn);
  };
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < names.size();) {
    std::size_t j = i + 1;
    while (j < names.size() && follows(names[j - 1], names[j])) ++j;
    if (j - i >= 3) {
      // The range's end said from the slot on: "program A010-A012".
      const std::string& last = names[j - 1];
      const std::size_t word = last.rfind(' ');
      parts.push_back(names[i] + "-" + (word == std::string::npos ? last : last.substr(word + 1)));
    } else {
      for (std::size_t k = i; k < j; ++k) parts.push_back(names[k]);
    }
    i = j;
  }
  return JoinedNames(parts);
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
  act.NotSent = [item, model = conversation_.Instrument()](const std::string& why) {
    return "Nothing was sent to " + model + ": " + why + ".\nThe editor keeps " + item + "; " + model +
           " does not hold it.";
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
    const std::string names = JoinedRanges(ending.Refused);
    lines.push_back(one || lead.empty()
                        ? "Not written into " + JoinedRanges(kept) + ": " + model + " refused " + names + "."
                        : "Of " + lead + ", " + model + " refused " + names + ".");
  }
  const auto lost = [&](const std::vector<std::pair<std::string, std::string>>& items, const std::string& one1,
                        const std::string& many) {
    for (const auto& [why, names] : ByWhy(items)) {
      const std::vector<std::string> shown = slots(names);
      lines.push_back(Sentence(JoinedRanges(shown)) + (shown.size() == 1 ? one1 : many) + why + ".");
      kept.insert(kept.end(), shown.begin(), shown.end());
    }
  };
  lost(ending.Unanswered, " may have been written: ", " may have been written: ");
  lost(ending.NotSent, " was not sent: ", " were not sent: ");
  // Of several, the slots kept are those named above: said once.
  std::string last = one ? "The editor's " + kept.front() + " keeps what it held"
                     : kept.size() == 1
                         ? std::string("The editor keeps what that slot held")
                         : "The editor keeps what those " + std::to_string(kept.size()) + " slots held";
  if (!ending.Acknowledged.empty()) {
    const std::vector<std::string> written = slots(ending.Acknowledged);
    last += "; " + JoinedRanges(written) + (written.size() == 1 ? " was written" : " were written");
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

SentActs::Started SentActs::Start(std::shared_ptr<Running> run, bool takeAtOnce) {
  const std::uint64_t number = nextAct_++;
  acts_.emplace(number, run);
  run->Over.assign(run->List.size(), false);
  std::size_t waits = 0;
  for (std::size_t i = 0; i < run->List.size(); ++i) {
    bool sent = false;
    const std::uint64_t ticket = conversation_.Ask(*this, [&] { sent = run->List[i].Send(); }, Conversation::TagOf(number, i));
    if (ticket != 0) {
      ++waits;
      ++run->Owed;
    } else {
      run->Over[i] = true;
      if (sent && takeAtOnce) {
        // Nothing owed an answer went out: nothing will answer it.
        run->Done.Acknowledged.push_back(run->List[i].Name);
        if (run->List[i].Acknowledged) run->List[i].Acknowledged();
      }
    }
  }
  run->Sending = false;
  ItemEnded(number, run);
  return {acts_.count(number) > 0 ? number : 0, waits};
}

bool SentActs::Send(Act act, const std::function<void()>& send) {
  auto run = std::make_shared<Running>();
  const std::string model = conversation_.Instrument();
  auto said = [act, model](const Ending& e) -> std::string {
    if (!e.Refused.empty()) return act.Refused ? act.Refused(model + " refused " + e.Refused.front()) : std::string();
    if (!e.Unanswered.empty()) return act.Unanswered ? act.Unanswered(e.Unanswered.front().second) : std::string();
    if (e.NotSent.empty()) return {};
    const auto& words = act.NotSent ? act.NotSent : act.Unanswered;
    return words ? words(e.NotSent.front().second) : std::string();
  };
  run->Said = std::move(said);
  run->IntoMemory = act.IntoMemory;
  Item item;
  item.Send = [&send] {
    send();
    return true;
  };
  item.Acknowledged = std::move(act.Acknowledged);
  run->List.push_back(std::move(item));
  // What waits on its answer: the caller does what it does at once when
  // nothing does.
  const std::size_t waits = Start(run, false).Waiting;
  return waits > 0 && run->Owed > 0;
}

SentActs::Started SentActs::SendEach(Items act) {
  auto run = std::make_shared<Running>();
  run->List = std::move(act.List);
  for (const Item& item : run->List) run->Done.Slots[item.Name] = item.Slot;
  run->Said = std::move(act.Said);
  run->Ended = std::move(act.Ended);
  run->IntoMemory = act.IntoMemory;
  return Start(std::move(run), true);
}

void SentActs::Expired(const Lapse& lapse) {
  const std::shared_ptr<Running> run = ActOf(lapse.Tag);
  if (!run || run->Over[ItemOf(lapse.Tag)]) return;
  run->Over[ItemOf(lapse.Tag)] = true;
  // At its deadline it had gone out; when the ports changed, what was held
  // behind an earlier answer left the record unsent, and what went out
  // stays in it, ended.
  const std::string& name = run->List[ItemOf(lapse.Tag)].Name;
  (lapse.Sent ? run->Done.Unanswered : run->Done.NotSent).emplace_back(name, lapse.Why);
  // Past its deadline its answer, should it still come, is taken by its
  // entry as late.
  --run->Owed;
  // Past its deadline, no item after it goes: its late answer could not be
  // told from theirs; its entry ends with theirs, in one call. (The ports
  // changing tells every item itself.)
  if (!lapse.ByPorts)
    EndRest(ActOfTag(lapse.Tag), run, "the write stopped before " + conversation_.Instrument() + " answered",
            "no slot goes out after one left unanswered");
  ItemEnded(ActOfTag(lapse.Tag), run);
}

void SentActs::EndRest(std::uint64_t act, const std::shared_ptr<Running>& run, const std::string& sentWhy,
                       const std::string& heldWhy) {
  std::vector<Conversation::Owing> rest;
  for (const Conversation::Owing& o : conversation_.OwedTo(*this))
    if (ActOfTag(o.Tag) == act && !run->Over[ItemOf(o.Tag)]) rest.push_back(o);
  // Counted ended first: what the cancels release may bring answers back
  // at once.
  for (const Conversation::Owing& o : rest) {
    run->Over[ItemOf(o.Tag)] = true;
    const std::string& name = run->List[ItemOf(o.Tag)].Name;
    if (o.Sent) run->Done.Unanswered.emplace_back(name, sentWhy);
    else run->Done.NotSent.emplace_back(name, heldWhy);
    --run->Owed;
  }
  // Every entry of the act not ended yet ends in one call: nothing of it
  // still held goes out; an answer to what went is late.
  conversation_.Stop(*this, Conversation::TagOf(act, 0), Conversation::Of::Items);
}

void SentActs::Stop(std::uint64_t act) {
  const auto it = acts_.find(act);
  if (it == acts_.end()) return;
  const std::shared_ptr<Running> run = it->second;
  if (run->Sending) return;
  EndRest(act, run, "the write was stopped before " + conversation_.Instrument() + " answered",
          "the write was stopped");
  ItemEnded(act, run);
}

bool SentActs::IsRunning(std::uint64_t act) const { return acts_.count(act) > 0; }

void SentActs::Answered(const Reply& reply) {
  if (reply.Late) return;
  const std::shared_ptr<Running> run = ActOf(reply.Tag);
  if (!run || run->Over[ItemOf(reply.Tag)]) return;
  run->Over[ItemOf(reply.Tag)] = true;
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
    if (const std::string text = run->Said(done); !text.empty())
      // A refused write names its likely cause once, however many items the
      // instrument refused.
      prompts_.ShowMessage(run->IntoMemory && !done.Refused.empty()
                               ? text + "\n" + MemoryProtectCause(conversation_.Instrument())
                               : text);
  if (run->Ended) run->Ended(done);
}

}  // namespace pel
