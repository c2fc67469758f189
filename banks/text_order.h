// Text order as the libraries sort names: byte by byte, letters compared
// without regard to case in the Latin-1 character set (so "é" and "É" are one
// letter), other bytes by their value.
#pragma once

#include <algorithm>
#include <string_view>

namespace pel {

// The lower-case form of a Latin-1 letter; every other byte as it is.
constexpr int FoldLatin1Case(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

inline bool TextLessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FoldLatin1Case(static_cast<unsigned char>(x)) < FoldLatin1Case(static_cast<unsigned char>(y));
  });
}

}  // namespace pel
