/*
 * Builds, reads, checks and converts a combination record with the program blocks that follow it,
 * and wraps text in numbered arrangement blocks. Program blocks are found by position, since a
 * record is binary and may hold the bytes of a tag; each walk starts at the end of the record and
 * steps by the program size whose closing tag fits. Checking and conversion share
 * EmbeddedProgramBlocksEnd, while rebuilding reads the old blocks through GetEmbeddedProgram.
 * Arrangement blocks are found by searching for their tags instead.
 */
#include "files/combi_with_programs.h"

#include <cstdio>

#include "app/model_profile.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/record_rules.h"

namespace pel {

namespace {

std::size_t At(int n) { return static_cast<std::size_t>(n); }

// The size of the combination record a text starts with: a bare record's
// own, or the one that whole program blocks follow to the end of the text; 0
// for none.
std::size_t OwnCombiSize(std::string_view text) {
  for (const int size : form::kCombiSizes) {
    const std::size_t n = At(size);
    if (text.size() == n) return n;
    // The walk must end exactly at the end of the text: 448 bytes and one 540-byte program with
    // its two 10-byte tags make 1008, and one byte more gives no match for that size.
    if (text.size() > n && EmbeddedProgramBlocksEnd(text, n, CarriedProgramSizes()) == text.size()) return n;
  }
  return 0;
}

// Content between the first opening tag and the first closing tag after it.
Bytes Between(std::string_view text, std::string_view open, std::string_view close) {
  const std::size_t o = text.find(open);
  if (o == std::string_view::npos) return {};
  const std::size_t from = o + open.size();
  const std::size_t c = text.find(close, from);
  if (c == std::string_view::npos) return {};
  return Bytes(text.substr(from, c - from));
}

}  // namespace

const std::vector<std::size_t>& CarriedProgramSizes() {
  static const std::vector<std::size_t> sizes(form::kProgramSizes.begin(), form::kProgramSizes.end());
  return sizes;
}

std::string EmbeddedProgramOpenTag(int t) {
  std::string tag = "p_r_o_g_";
  // The timbre goes in as a raw byte, not a digit, so timbre 0 puts a zero byte into the tag. Text
  // holding blocks must be handled by length, never as a C string.
  tag.push_back(static_cast<char>(t & 0xFF));
  tag.push_back('>');
  return tag;
}

std::string EmbeddedProgramCloseTag(int t) {
  std::string tag = "<p_r_o_g_";
  tag.push_back(static_cast<char>(t & 0xFF));
  return tag;
}

Bytes GetEmbeddedProgram(std::string_view text, int t, int combiLength) {
  if (t < 0 || t > 7 || combiLength <= 0) return {};
  // The blocks are walked from the end of the record, each by its program's
  // size: a record may hold any text, a tag's too.
  std::size_t at = static_cast<std::size_t>(combiLength);
  // `next` is the lowest timbre the next block may carry, so a repeated or falling timbre number
  // ends the walk.
  for (int next = 0; at < text.size() && next < 8;) {
    const std::string_view rest = text.substr(at);
    // The length test comes first because the bytes at 8 and 9 are read directly.
    if (rest.size() < 10 || !rest.starts_with("p_r_o_g_") || rest[9] != '>') break;
    const int timbre = static_cast<unsigned char>(rest[8]);
    if (timbre < next || timbre > 7) break;
    std::size_t length = 0;
    // Nothing in the block states its size, so each known size is tried until the closing tag of
    // the same timbre stands right behind the program.
    for (const std::size_t size : CarriedProgramSizes())
      if (rest.size() >= 20 + size && rest.substr(10 + size, 10) == EmbeddedProgramCloseTag(timbre)) {
        length = size;
        break;
      }
    if (length == 0) break;
    if (timbre == t) return Bytes(rest.substr(10, length));
    // Both tags take 10 bytes each: after a 540-byte program at 448 the next block is looked for
    // at 1008.
    at += 20 + length;
    next = timbre + 1;
  }
  return {};
}

std::size_t EmbeddedProgramBlocksEnd(std::string_view text, std::size_t pos,
                                     const std::vector<std::size_t>& programSizes,
                                     const std::function<void(int, std::string_view)>& each) {
  const auto at = [&text](std::size_t p, std::string_view what) {
    // substr throws when it starts past the end, so the position is tested first.
    return p <= text.size() && text.substr(p).starts_with(what);
  };
  while (at(pos, "p_r_o_g_") && at(pos + 9, ">")) {
    const char timbre = text[pos + 8];
    std::size_t next = std::string_view::npos;
    for (const std::size_t length : programSizes) {
      const std::size_t close = pos + 10 + length;
      // The view of one byte compares the timbre even when it is zero, which a C string would read
      // as empty.
      if (at(close, "<p_r_o_g_") && at(close + 9, std::string_view(&timbre, 1))) {
        if (each) each(static_cast<unsigned char>(timbre), text.substr(pos + 10, length));
        next = close + 10;
        break;
      }
    }
    // Without a fitting closing tag `pos` stays at the start of this block, so callers learn of
    // leftover bytes by comparing the result with the text's size.
    if (next == std::string_view::npos) break;
    pos = next;
  }
  return pos;
}

std::string CombiWithProgramsFault(std::string_view text, std::size_t combiSize,
                                   const std::vector<std::size_t>& programSizes) {
  if (text.size() < combiSize) return "it is " + std::to_string(text.size()) + " bytes long";
  if (std::string fault = CombiRecordFault(text.substr(0, combiSize)); !fault.empty()) return fault;
  std::string fault;
  const std::size_t end =
      EmbeddedProgramBlocksEnd(text, combiSize, programSizes, [&fault](int timbre, std::string_view program) {
        // The walk cannot be stopped from here, so later programs are passed over and the first
        // fault is the one told.
        if (!fault.empty()) return;
        if (std::string why = ProgramRecordFault(program); !why.empty())
          fault = "the program of timbre " + std::to_string(timbre + 1) + ": " + why;
      });
  if (!fault.empty()) return fault;
  // The count covers everything after the record, whole blocks included: 448 bytes, one 560-byte
  // block and 5 stray bytes are told as 565.
  if (end != text.size())
    return "its " + std::to_string(text.size() - combiSize) + " bytes after the combination are not whole program blocks";
  return {};
}

Bytes GetEmbeddedProgram(std::string_view text, int t) {
  // The record's length: the full combination, or the Triton LE's compact
  // one, whichever the first block (or the end of the text) follows.
  for (const int length : form::kCombiSizes) {
    const std::size_t at = static_cast<std::size_t>(length);
    // Only the opening of the first block is looked at here; the walk then decides whether that
    // block is whole.
    if (text.size() == at || (text.size() > at && text.substr(at).starts_with("p_r_o_g_")))
      return GetEmbeddedProgram(text, t, length);
  }
  return {};
}

std::string ConvertCombiWithPrograms(std::string_view text, int combiSize, Bytes& out) {
  if (!form::IsCombiSize(At(combiSize))) return "there is no form of combinations of " + std::to_string(combiSize) + " bytes";
  const std::size_t own = OwnCombiSize(text);
  if (own == 0)
    return "it is " + std::to_string(text.size()) + " bytes long: no combination of " + std::to_string(form::kCombi) +
           " or " + std::to_string(form::kLeCombi) + " bytes, bare or followed by whole program blocks";
  Bytes converted;
  if (std::string why = ConvertCombiRecord(text.substr(0, own), combiSize, converted); !why.empty()) return why;
  // The programs take the form of the combination they go with.
  const int programSize = combiSize == form::kLeCombi ? form::kLeProgram : form::kProgram;
  std::string fault;
  EmbeddedProgramBlocksEnd(text, own, CarriedProgramSizes(), [&](int timbre, std::string_view program) {
    if (!fault.empty()) return;
    Bytes carried(program);
    // A MOSS program keeps the copy made above, as it has the same form beside either combination.
    if (program.size() != At(form::kMossProgram))
      if (std::string why = ConvertProgramRecord(program, programSize, carried); !why.empty()) {
        fault = "the program of timbre " + std::to_string(timbre + 1) + ": " + why;
        return;
      }
    converted += EmbeddedProgramOpenTag(timbre) + carried + EmbeddedProgramCloseTag(timbre);
  });
  if (!fault.empty()) return fault;
  // Assigned only once everything has converted, so a failure leaves `out` as it was.
  out = std::move(converted);
  return {};
}

std::string ConvertBareCombi(std::string_view text, int combiSize, Bytes& out) {
  Bytes converted;
  // The programs are converted too, so one that cannot be converted refuses the bare record as
  // well.
  if (std::string why = ConvertCombiWithPrograms(text, combiSize, converted); !why.empty()) return why;
  // The record stands first in the converted text, so cutting to its size drops the blocks.
  converted.resize(At(combiSize));
  out = std::move(converted);
  return {};
}

Bytes SetEmbeddedProgram(std::string_view text, std::string_view program, int t, int combiLength) {
  Bytes out(text.substr(0, combiLength > 0 ? static_cast<std::size_t>(combiLength) : 0));
  for (int i = 0; i < 8; ++i) {
    // Blocks the walk cannot reach in the old text read as empty and are left out of the new one.
    // A `t` outside 0-7 replaces nothing.
    const Bytes block = i == t ? Bytes(program) : GetEmbeddedProgram(text, i, combiLength);
    if (block.empty()) continue;
    out += EmbeddedProgramOpenTag(i);
    out += block;
    out += EmbeddedProgramCloseTag(i);
  }
  return out;
}

Bytes SetEmbeddedProgram(std::string_view text, std::string_view program, int t, const ModelProfile& p) {
  return SetEmbeddedProgram(text, program, t, p.CombiRecordLength());
}

std::string ArrangementBlockNumber(int n) {
  // Room for any 32-bit number with its sign and the terminator; four digits are the least
  // written, so 12345 gives "12345".
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", n);
  return digits;
}

Bytes WrapArrangementBlock(int n, std::string_view text) {
  const std::string d = ArrangementBlockNumber(n);
  Bytes out = ">c_arr" + d;
  out += text;
  out += "<c_arr" + d;
  return out;
}

Bytes GetArrangementBlock(int n, std::string_view text) {
  const std::string d = ArrangementBlockNumber(n);
  // The blocks may stand in any order with other text between them. A block without its closing
  // tag reads the same as an empty or absent one.
  return Between(text, ">c_arr" + d, "<c_arr" + d);
}

}  // namespace pel
