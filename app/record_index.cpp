#include "app/record_index.h"

namespace pel {

void RecordIndex::Rebuild(const std::vector<Bytes>& list) {
  views_.clear();
  views_.reserve(list.size());
  for (const Bytes& record : list) views_.insert(record);
  data_ = list.data();
  size_ = list.size();
  stale_ = false;
}

bool RecordIndex::Holds(const std::vector<Bytes>& list, std::string_view record) {
  if (!Current(list)) Rebuild(list);
  return views_.contains(record);
}

void RecordIndex::Appended(const std::vector<Bytes>& list) {
  // Appended in place: only the new record is new to the index. Anything
  // else (the list moved to a larger buffer, or was changed besides) is seen
  // afresh.
  if (!stale_ && !list.empty() && list.data() == data_ && list.size() == size_ + 1) {
    views_.insert(list.back());
    size_ = list.size();
    return;
  }
  Rebuild(list);
}

}  // namespace pel
