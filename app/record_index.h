// An index of the records of one list by their bytes, so that asking whether
// the list holds a record costs the same however many it holds.
//
// The index keeps views of the list's records. It rebuilds itself from the
// list when the list is no longer the one it saw (another buffer or another
// count: a reallocation, an erase, a list assigned anew) and when told that
// records changed in place (Stale: a rename, an exchange, a new order).
// Between two rebuilds a record appended costs one insertion.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/bytes.h"

namespace pel {

class RecordIndex {
 public:
  // Whether the list holds a record of exactly these bytes.
  bool Holds(const std::vector<Bytes>& list, std::string_view record);
  // The list's last record was appended.
  void Appended(const std::vector<Bytes>& list);
  // Records of the list were changed in place.
  void Stale() { stale_ = true; }

 private:
  bool Current(const std::vector<Bytes>& list) const {
    return !stale_ && list.data() == data_ && list.size() == size_;
  }
  void Rebuild(const std::vector<Bytes>& list);

  std::unordered_set<std::string_view> views_;
  const Bytes* data_ = nullptr;
  std::size_t size_ = 0;
  bool stale_ = true;
};

}  // namespace pel
