/*
 * Edits the snapshot list in place, overwriting the name bytes of one entry or adding a program at
 * the front.
 */
#include "tools/snapshots.h"

namespace pel {

std::string RenameSnapshot(SnapshotList& list, int row, const std::string& name) {
  if (row < 0 || row >= static_cast<int>(list.Snapshots.size())) return "";
  std::string n = name.substr(0, 16);
  n.resize(16, ' ');
  Bytes& s = list.Snapshots[static_cast<std::size_t>(row)];
  // Guarantees the 16 bytes that the replace below overwrites.
  if (s.size() < 16) s.resize(16, ' ');
  s.replace(0, 16, n);
  return n;
}

void PasteSnapshot(SnapshotList& list, const Bytes& program) { list.Snapshots.push_front(program); }

}  // namespace pel
