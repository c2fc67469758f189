// A combination carried with the programs of its timbres, and the numbered
// blocks the combination library and arrangement files keep combinations in.
//
// A combination with programs is the combination record followed by up to
// eight blocks, one per timbre t (0-7) in timbre order:
//   "p_r_o_g_" chr(t) ">" <program record> "<p_r_o_g_" chr(t)
// An arrangement block is ">c_arr" dddd <text> "<c_arr" dddd, dddd the block
// number in four digits.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

struct ModelProfile;

// Every size a program carried in a block may have: full, the Triton LE's
// compact one and MOSS (form::kProgramSizes).
const std::vector<std::size_t>& CarriedProgramSizes();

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

// Where the program blocks that start at `pos` end, walked by position:
// each block holds a whole program of one of `programSizes` bytes between
// the tags of its timbre; the walk stops before anything else. `each`, when
// given, is told every block's timbre byte and program.
std::size_t EmbeddedProgramBlocksEnd(std::string_view text, std::size_t pos,
                                     const std::vector<std::size_t>& programSizes,
                                     const std::function<void(int, std::string_view)>& each = {});

// What a combination carried with the programs of its timbres holds that
// none does: its combination record (the first `combiSize` bytes) by the
// combination rule, every program it carries by the program rule, and bytes
// after the record that are not whole program blocks (programs of one of
// `programSizes` bytes). "" when it is of that form; else why, e.g. "the
// program of timbre 3: the type of insert effect 1 is 120 (effect types run
// to 102)".
std::string CombiWithProgramsFault(std::string_view text, std::size_t combiSize,
                                   const std::vector<std::size_t>& programSizes);

// The one conversion of a combination carried with the programs of its
// timbres (or of a bare one) between the full and the Triton LE forms: the
// text brought to the form of `combiSize`-byte combinations (448, or the
// Triton LE's 352). Its combination record (448 or 352 bytes, whichever whole
// program blocks follow) goes through the combination's one conversion, every
// program it carries through the program's (to 540 bytes beside a full
// combination, to 444 beside the Triton LE's; a MOSS program has one form and
// stays as it is), and the blocks are rebuilt in their order around them.
// "" with `out` set; otherwise why not ("its 96 bytes after the combination
// are not whole program blocks", "the program of timbre 2: it is a record of
// 100 bytes, ..."), `out` untouched.
std::string ConvertCombiWithPrograms(std::string_view text, int combiSize, Bytes& out);
// The same text's combination record alone, in the form of `combiSize`: what
// a bank slot takes of a combination copied with its programs.
std::string ConvertBareCombi(std::string_view text, int combiSize, Bytes& out);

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
