/*
 * Sorts numbered records into those a holder has a place for and those it has not, then words the
 * outcome as one sentence. PlaceNumberedItems makes the split, ItemPlacementSentence derives the
 * kept places from it, and NumberRuns writes each set of numbers as compact runs.
 * HeldSlotsSentence uses the same runs for a partly filled bank.
 */
#include "app/item_placement.h"

#include <algorithm>
#include <utility>

#include "app/record_forms.h"
#include "app/text_helpers.h"

namespace pel {

ItemPlacement PlaceNumberedItems(std::map<int, Bytes> items, int places, const PlaceHeld& held) {
  ItemPlacement out;
  // A negative count becomes 0, so every item ends in LeftOut.
  out.Places = std::max(places, 0);
  for (auto& [number, record] : items) {
    if (number >= 0 && number < out.Places)
      out.Taken.emplace(number, std::move(record));
    else
      out.LeftOut.push_back(number);
  }
  // Without `held`, HeldNothing stays empty and the sentence reports each place not taken as left
  // as it was.
  if (held)
    for (int n = 0; n < out.Places; ++n)
      if (!out.Taken.count(n) && !held(n)) out.HeldNothing.push_back(n);
  return out;
}

std::string NumberRuns(const std::vector<int>& numbers) {
  return NumberRuns(numbers, [](int n) { return Digits3(n); });
}

std::string NumberRuns(const std::vector<int>& numbers, const std::function<std::string(int)>& name) {
  std::vector<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  // Duplicates must go before the run search: in 4, 4, 5 the step from 4 to 4 is not +1 and would
  // split the run.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  std::vector<std::string> runs;
  // Each pass takes one run from k to e: 0, 1, 2, 3, 7 gives k = 0, e = 3 for "000-003", then k =
  // e = 4 for "007".
  for (std::size_t k = 0; k < sorted.size();) {
    std::size_t e = k;
    while (e + 1 < sorted.size() && sorted[e + 1] == sorted[e] + 1) ++e;
    runs.push_back(e == k ? name(sorted[k]) : name(sorted[k]) + "-" + name(sorted[e]));
    k = e + 1;
  }
  std::string text;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (k > 0) text += k + 1 == runs.size() ? " and " : ", ";
    text += runs[k];
  }
  return text;
}

std::string HeldSlotsSentence(const std::vector<int>& held, const std::string& what,
                              const std::function<std::string(int)>& slotName) {
  std::vector<int> kept;
  // The slots not in `held`, found in ascending order; a number outside the bank never counts as
  // kept.
  for (int n = 0; n < form::kBankSlots; ++n)
    if (std::find(held.begin(), held.end(), n) == held.end()) kept.push_back(n);
  const bool one = held.size() == 1;
  std::string text = "holds " + std::to_string(held.size()) + " " + what + (one ? ": it replaced " : "s: they replaced ") +
                     NumberRuns(held, slotName);
  if (!kept.empty()) text += "; " + NumberRuns(kept, slotName) + (kept.size() == 1 ? " kept what it held" : " kept what they held");
  return text + ".";
}

std::string ItemPlacementSentence(NumberedItem kind, const ItemPlacement& placement) {
  if (placement.Whole()) return {};
  std::vector<int> taken, kept;
  const auto empty = [&placement](int n) {
    return std::find(placement.HeldNothing.begin(), placement.HeldNothing.end(), n) != placement.HeldNothing.end();
  };
  // A place neither taken nor known to be empty kept its contents, so the three sets do not
  // overlap.
  for (int n = 0; n < placement.Places; ++n) {
    if (placement.Taken.count(n)) taken.push_back(n);
    else if (!empty(n)) kept.push_back(n);
  }
  return ItemPlacementSentence(kind, taken, kept, placement.LeftOut, placement.HeldNothing);
}

std::string ItemPlacementSentence(NumberedItem kind, const std::vector<int>& taken, const std::vector<int>& kept,
                                  const std::vector<int>& leftOut, const std::vector<int>& heldNothing) {
  if (kept.empty() && leftOut.empty() && heldNothing.empty()) return {};
  struct Clause {
    // Refers to the caller's vectors without copying, which is enough because the clauses live
    // only during this call.
    const std::vector<int>& numbers;
    const char* one;
    const char* several;
  };
  const Clause clauses[] = {{taken, " was taken", " were taken"},
                            {kept, " was left as it was", " were left as they were"},
                            {heldNothing, " held nothing", " held nothing"},
                            {leftOut, " was left out", " were left out"}};
  std::string text;
  for (const Clause& c : clauses) {
    if (c.numbers.empty()) continue;
    const bool one = c.numbers.size() == 1;
    // Only the first clause written names the kind, and its own count decides the plural: kept 5
    // with left out 8 and 9 gives "User pattern 005 was left as it was; 008-009 were left out."
    if (text.empty())
      text = std::string(kind == NumberedItem::DrumKit ? "Drum kit" : "User pattern") + (one ? " " : "s ");
    else
      text += "; ";
    text += NumberRuns(c.numbers) + (one ? c.one : c.several);
  }
  return text + ".";
}

}  // namespace pel
