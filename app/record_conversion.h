// The one conversion of each part between the full and the Triton LE forms
// (app/record_forms.h): every road that moves a program, a combination or a
// song set-up across forms goes through it, never cutting or padding bytes
// itself.
#pragma once

#include <string>
#include <string_view>

#include "app/bytes.h"

namespace pel {

// A program or combination record brought to `size` bytes: a record already of
// that size is itself; a compact (LE) record is widened to the full size (four
// initial insert-effect blocks after byte 40), a full one narrowed to the
// compact size (bytes 41-136 dropped). "" with `out` set; otherwise why not,
// `out` untouched ("it is a MOSS program of 604 bytes" offered to a bank of
// 540-byte programs, a record of no size of its part).
std::string ConvertProgramRecord(std::string_view record, int size, Bytes& out);
std::string ConvertCombiRecord(std::string_view record, int size, Bytes& out);
// The same for a song set-up (672 bytes, 576 on the Triton LE: the insert
// effects lie where a combination's do). Only the set-up itself: what a
// set-up string holds past its tracks is no part of it.
std::string ConvertSongSetupRecord(std::string_view record, int size, Bytes& out);

}  // namespace pel
