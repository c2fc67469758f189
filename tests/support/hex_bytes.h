// Byte strings written as hexadecimal text in tests: Hex("F0 42 30 50").
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "app/bytes.h"

namespace pel::test {

// Turns hexadecimal text into bytes and back; words are split at white space, and one that does
// not start as a number makes std::stoi throw.
inline Bytes Hex(const std::string& text) {
  std::istringstream in(text);
  Bytes out;
  std::string word;
  while (in >> word) out.push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
  return out;
}

inline std::string ToHex(std::string_view bytes, std::size_t limit = 64) {
  std::string out;
  char buf[4];
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    // Without the unsigned cast F0 would print as FFFFFFF0.
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned char>(bytes[i]));
    if (i) out += ' ';
    out += buf;
  }
  if (bytes.size() > limit) out += " ...";
  return out;
}

}  // namespace pel::test
