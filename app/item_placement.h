// Numbered items (drum kits, user patterns) entering a holder that has a
// fixed number of places for them: a file's kits or patterns, a dump, a
// Manager's send or transfer. The holder takes the items it has a place
// for, every other place keeps what it holds, and one sentence says what
// was taken, which places were left as they were and which items had no
// place: "Drum kits 032-047 were taken; 000-031 and 048-063 were left as
// they were; 064-143 were left out."
#pragma once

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
  // True when every place was taken and nothing was left out.
  bool Whole() const { return LeftOut.empty() && static_cast<int>(Taken.size()) == Places; }
};

// Splits `items` between the `places` places of a holder (0 .. places - 1)
// and the numbers it has no place for.
ItemPlacement PlaceNumberedItems(std::map<int, Bytes> items, int places);

// The one sentence of a placement, "" when it was whole: "Drum kits
// 032-047 were taken; 000-031 and 048-063 were left as they were.",
// "User pattern 000 was taken; 001-231 were left as they were.",
// "Drum kits 000-063 were taken; 064-143 were left out."
std::string ItemPlacementSentence(NumberedItem kind, const ItemPlacement& placement);

// Numbers as the windows show them, in runs: "000-031 and 048-063",
// "005", "000-003, 007 and 010-012".
std::string NumberRuns(const std::vector<int>& numbers);

}  // namespace pel
