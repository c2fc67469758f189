// What the Snapshots window does to the list of snapshots.
#pragma once

#include <string>

#include "app/bytes.h"
#include "app/list_routines.h"

namespace pel {

// Renames the snapshot of grid row `row` (0 = position 1): the name is cut
// or blank-padded to 16 characters and the snapshot keeps its place.
// Returns the name stored, or "" when there is no such row.
std::string RenameSnapshot(SnapshotList& list, int row, const std::string& name);

// Puts a program at the top of the list, whatever its length.
void PasteSnapshot(SnapshotList& list, const Bytes& program);

}  // namespace pel
