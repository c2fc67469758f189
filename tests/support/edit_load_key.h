// The key of an edit buffer's whole load, for the editors tested alone (no
// door around them) and for tests that set a buffer up before the road they
// test. The program's own roads get theirs from the buffer's door.
#pragma once

#include "app/edit_buffer.h"

namespace pel {

struct TestEditLoadKey {
  static EditLoadKey Make() { return EditLoadKey(); }
};

}  // namespace pel

namespace pel::test {

inline EditLoadKey LoadKey() { return TestEditLoadKey::Make(); }

}  // namespace pel::test
