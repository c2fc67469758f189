// Global data of one size taken where global data of another size are held:
// the one rule of every road that brings global data into the editor, an
// image or a PCG file (a global settings file, the PCG Manager's and the Bank
// Manager's sends and inserts, Transfer All to Editor), and the one message
// that says what it did.
#pragma once

#include <string>
#include <string_view>

#include "app/bytes.h"

namespace pel {

// What a block of global data became at the size of the place it went into.
struct GlobalTaken {
  Bytes Data;         // `Size` bytes
  int Held = 0;       // the block's own size
  int Size = 0;       // the size of the place it went into
  bool Kept = false;  // the bytes past a shorter block's end are those held before
  // The block was not of the place's size: what was done is said
  // (GlobalSizeMessage).
  bool OtherSize() const { return Held != Size; }
};

// `block` at `size` bytes: a longer block is cut; a shorter one keeps the
// bytes of `held` past its end when `held` reaches `size`, and otherwise
// gives them their initial settings (the audio inputs past the 850 bytes
// 7F 7F 00 00 0C each, zeros past them).
GlobalTaken TakeGlobalData(std::string_view block, std::string_view held, int size);

// What was done, in the words of every road: `source` names what held the
// block ("<path>\nThis file holds"), `owner` the place ("the Triton Studio
// has", "the global data of this PCG File hold"):
//   "<source> 850 bytes of global data; <owner> 870.\n"
// then "Bytes 1-850 were loaded; 851-870 were left as they were." (or "hold
// their initial settings."), or for a longer block "Its first 850 were
// loaded; its last 20 were left out."
std::string GlobalSizeMessage(const std::string& source, const std::string& owner, const GlobalTaken& taken);

}  // namespace pel
