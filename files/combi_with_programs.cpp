#include "files/combi_with_programs.h"

#include <cstdio>

#include "app/model_profile.h"

namespace pel {

namespace {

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

Bytes GetEmbeddedProgram(std::string_view text, int t) {
  if (t < 0 || t > 7) return {};
  return Between(text, EmbeddedProgramOpenTag(t), EmbeddedProgramCloseTag(t));
}

Bytes SetEmbeddedProgram(std::string_view text, std::string_view program, int t, int combiLength) {
  Bytes out(text.substr(0, combiLength > 0 ? static_cast<std::size_t>(combiLength) : 0));
  for (int i = 0; i < 8; ++i) {
    const Bytes block = i == t ? Bytes(program) : GetEmbeddedProgram(text, i);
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
