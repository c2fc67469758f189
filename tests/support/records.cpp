#include "support/records.h"

namespace pel::test {

Bytes PatternedRecord(int size, int seed) {
  Bytes r(static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
  return r;
}

}  // namespace pel::test
