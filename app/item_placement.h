// Numbered items (drum kits, user patterns) entering a holder that has a
// fixed number of places for them: a file's kits or patterns, a dump, a
// Manager's send or transfer. The holder takes the items it has a place
// for, every other place keeps what it holds, and one sentence says what
// was taken, which places were left as they were, which held nothing (a
// place holding nothing is not "left as it was") and which items had no
// place: "Drum kits 032-047 were taken; 000-031 and 048-063 were left as
// they were; 064-143 were left out."
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

enum class NumberedItem { DrumKit, Pattern };

struct ItemPlacement {
  int Places = 0;
  // The items that have a place, by number (0 .. Places - 1).
  std::map<int, Bytes> Taken;
  // The numbers that have none.
  std::vector<int> LeftOut;
  // The places not taken that held nothing before.
  std::vector<int> HeldNothing;
  // True when every place was taken and nothing was left out.
  bool Whole() const { return LeftOut.empty() && static_cast<int>(Taken.size()) == Places; }
};

// Whether a holder's place n held something before the items came in.
using PlaceHeld = std::function<bool(int)>;

// Splits `items` between the `places` places of a holder (0 .. places - 1)
// and the numbers it has no place for; `held` tells which places held
// something (none given: every place did).
ItemPlacement PlaceNumberedItems(std::map<int, Bytes> items, int places, const PlaceHeld& held = {});

// The one sentence of a placement, "" when it was whole: "Drum kits
// 032-047 were taken; 000-031 and 048-063 were left as they were.",
// "User pattern 000 was taken; 001-231 held nothing.",
// "Drum kits 000-063 were taken; 064-143 were left out."
std::string ItemPlacementSentence(NumberedItem kind, const ItemPlacement& placement);
// The same of places that need not run from 000: the numbers taken, those
// left as they were, those left out and the places not taken that held
// nothing, "" when none was kept, left out or held nothing.
std::string ItemPlacementSentence(NumberedItem kind, const std::vector<int>& taken, const std::vector<int>& kept,
                                  const std::vector<int>& leftOut, const std::vector<int>& heldNothing = {});

// The one writing of runs of numbers in the program's messages: numbers
// in order, a run of two or more as its first and last ("000-031 and
// 048-063", "005", "000-003, 007 and 010-012"), each number as the
// windows show it: three digits, or as `name` writes it ("A000-A063 and
// A100" for the slots of bank A).
std::string NumberRuns(const std::vector<int>& numbers);
std::string NumberRuns(const std::vector<int>& numbers, const std::function<std::string(int)>& name);

// What a bank holding only some of its 128 slots (`held`, by number) says
// once it replaced them in a bank whose slots `slotName` names, the others
// keeping what they held: "holds 20 programs: they replaced B000-B019;
// B020-B127 kept what they held." (`what` "program", "combination"), for
// the caller to put its holder before ("This bank ").
std::string HeldSlotsSentence(const std::vector<int>& held, const std::string& what,
                              const std::function<std::string(int)>& slotName);

}  // namespace pel
