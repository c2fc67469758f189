// Distinct test records: every byte value occurs, the high bit included, so a
// codec or offset fault shows.
#pragma once

#include "app/bytes.h"

namespace pel::test {

// A record of `size` bytes that differs for every seed.
Bytes PatternedRecord(int size, int seed);

}  // namespace pel::test
