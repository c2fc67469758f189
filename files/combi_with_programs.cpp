#include "files/combi_with_programs.h"

#include <cstdio>

#include "app/model_profile.h"

namespace pel {

namespace {

// The program records a block may hold: full, MOSS, and the Triton LE's compact one.
constexpr std::size_t kEmbeddedProgramSizes[] = {540, 604, 444};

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

std::string EmbeddedProgramOpenTag(int t) {
  std::string tag = "p_r_o_g_";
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
  for (int next = 0; at < text.size() && next < 8;) {
    const std::string_view rest = text.substr(at);
    if (rest.size() < 10 || !rest.starts_with("p_r_o_g_") || rest[9] != '>') break;
    const int timbre = static_cast<unsigned char>(rest[8]);
    if (timbre < next || timbre > 7) break;
    std::size_t length = 0;
    for (const std::size_t size : kEmbeddedProgramSizes)
      if (rest.size() >= 20 + size && rest.substr(10 + size, 10) == EmbeddedProgramCloseTag(timbre)) {
        length = size;
        break;
      }
    if (length == 0) break;
    if (timbre == t) return Bytes(rest.substr(10, length));
    at += 20 + length;
    next = timbre + 1;
  }
  return {};
}

Bytes GetEmbeddedProgram(std::string_view text, int t) {
  // The record's length: the full combination, or the Triton LE's compact
  // one, whichever the first block (or the end of the text) follows.
  for (const int length : {448, 352}) {
    const std::size_t at = static_cast<std::size_t>(length);
    if (text.size() == at || (text.size() > at && text.substr(at).starts_with("p_r_o_g_")))
      return GetEmbeddedProgram(text, t, length);
  }
  return {};
}

Bytes SetEmbeddedProgram(std::string_view text, std::string_view program, int t, int combiLength) {
  Bytes out(text.substr(0, combiLength > 0 ? static_cast<std::size_t>(combiLength) : 0));
  for (int i = 0; i < 8; ++i) {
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
  return Between(text, ">c_arr" + d, "<c_arr" + d);
}

}  // namespace pel
