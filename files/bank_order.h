// Where a combination timbre's bank byte points in the image, and how big a
// piece of program data is.
#pragma once

#include <array>
#include <string_view>

namespace pel {

struct ModelProfile;

// Timbre bank bytes: the internal banks from 0, the GM bank at
// ProgramBankCount, its nine variation banks and the GM drum bank after it,
// then the EXB banks. Room for every byte any model uses (the Rack's eighth
// EXB bank is byte 24).
inline constexpr int kBankOrderSize = 25;

// The image program bank a timbre whose bank byte is `bankByte` draws its
// program from, or -1 when the byte names no bank of the model (the GM
// variation banks on the Triton LE, an EXB bank the model lacks, anything out
// of range); callers then use the initial program.
int BankOrder(const ModelProfile& p, int bankByte);

// 604 for a MOSS program (byte 205 mod 4 is 3), 540 for any other program
// data, -1 for a text too short to hold byte 205 (empty text included).
// Reads byte 205 only: for a whole bank it tells the first record's size.
int GetProgramRecordSize(std::string_view text);

}  // namespace pel
