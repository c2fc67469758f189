// The block an effect slot starts from when its effect type changes.
#pragma once

#include "app/bytes.h"

namespace pel {

// 20 bytes for an effect type 0-102: the type's 16 default parameter bytes,
// the type, 80 (effect on, bit 4 set), 0, 0. The empty string for any other
// type, so writing it over a block changes nothing.
Bytes GetDefaultMfxBlock(int type);

}  // namespace pel
