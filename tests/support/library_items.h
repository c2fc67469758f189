// Fills a drum sound or pattern library for a test the way a library file's
// items come in (its file commands' Clear and TakeRecords), without a file:
// the items are taken through the library's check as a file's are, and the
// changed mark (which only an edit or a file command changes) and the grid's
// rows stay as they were.
#pragma once

#include <vector>

#include "app/bytes.h"
#include "drums_arp_global/item_library.h"

namespace pel::test {

// Adds the items after those the library holds.
inline void AppendItems(ItemLibrary& lib, const std::vector<Bytes>& items) {
  const int row = lib.CurrentRow, end = lib.SelectionEnd;
  lib.TakeRecords(items, LibraryTake::Import);
  lib.CurrentRow = row;
  lib.SelectionEnd = end;
}

// Replaces the library's items.
inline void PutItems(ItemLibrary& lib, const std::vector<Bytes>& items) {
  const int row = lib.CurrentRow, end = lib.SelectionEnd;
  lib.Clear();
  lib.TakeRecords(items, LibraryTake::Import);
  lib.CurrentRow = row;
  lib.SelectionEnd = end;
}

}  // namespace pel::test
