// The EXB-PCM sample boards: their display names and the sample names they
// add to the multisample and drum sample name tables.
#pragma once

#include <string>

namespace pel {

struct ModelProfile;
struct NameTables;

inline constexpr int kExbPcmBoardCount = 12;

// "EXB-PCM" + board + 1 in two digits + " " + the board's title; a board
// outside 0-11 has no title (the text ends with the blank).
std::string ExbPcmBoardName(int board);

// Fills the board columns (2-13) of both sample name tables, board 0 first,
// and their bounds in the profile (MultisampleLastIndex, DrumSampleCounts of
// the boards with drum samples). The ROM and RAM columns are not touched.
void FillExbPcmNameTables(NameTables& names, ModelProfile& profile);

}  // namespace pel
