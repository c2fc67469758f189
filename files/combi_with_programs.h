// A combination carried with the programs of its timbres, and the numbered
// blocks the combination library and arrangement files keep combinations in.
//
// A combination with programs is the combination record followed by up to
// eight blocks, one per timbre t (0-7) in timbre order:
//   "p_r_o_g_" chr(t) ">" <program record> "<p_r_o_g_" chr(t)
// An arrangement block is ">c_arr" dddd <text> "<c_arr" dddd, dddd the block
// number in four digits.
#pragma once

#include <string>
#include <string_view>

#include "app/bytes.h"

namespace pel {

struct ModelProfile;

std::string EmbeddedProgramOpenTag(int t);
std::string EmbeddedProgramCloseTag(int t);

// The program block content of timbre t, or empty text when the text has no
// whole block for t. The blocks are found by position: the first right after
// the combination record (combiLength bytes), each next one after the
// closing tag of the one before, whose place the program's size gives
// (540, 604 or 444 bytes); a block out of place ends the walk.
Bytes GetEmbeddedProgram(std::string_view text, int t, int combiLength);
// The same, the record 448 bytes long, or 352 (the Triton LE's) when the
// first block stands there.
Bytes GetEmbeddedProgram(std::string_view text, int t);

// The text rebuilt: its first combiLength bytes (the combination record: 448,
// 352 on the Triton LE), then the blocks of timbres 0-7 in order with timbre
// t's program replaced; an empty program drops t's block, and timbres without
// a block stay without one.
Bytes SetEmbeddedProgram(std::string_view text, std::string_view program, int t, int combiLength);
Bytes SetEmbeddedProgram(std::string_view text, std::string_view program, int t, const ModelProfile& p);

// The block number in four digits ("0007"); larger numbers keep all their
// digits.
std::string ArrangementBlockNumber(int n);
Bytes WrapArrangementBlock(int n, std::string_view text);
// The content of block n in a larger text, or empty text.
Bytes GetArrangementBlock(int n, std::string_view text);

}  // namespace pel
