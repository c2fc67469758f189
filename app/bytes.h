// Byte strings and 1-based access to them.
//
// Records (programs, combinations, kits, patterns, global data) and SysEx
// messages are 8-bit byte strings held in std::string, one char per byte.
// The record layouts count byte positions from 1; every reader and writer
// goes through the helpers below, which never read or write outside the
// string: a position past the end reads as 0 and a write there is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pel {

using Bytes = std::string;

namespace rec {

// Byte at 1-based position pos, or 0 when pos lies outside the string.
inline int Get(std::string_view s, int pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return 0;
  return static_cast<unsigned char>(s[static_cast<std::size_t>(pos - 1)]);
}

// True when the 1-based position lies inside the string.
inline bool Has(std::string_view s, int pos) {
  return pos >= 1 && static_cast<std::size_t>(pos) <= s.size();
}

// Stores value & 0xFF at 1-based position pos; nothing outside the string.
inline void Set(Bytes& s, int pos, int value) {
  if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return;
  s[static_cast<std::size_t>(pos - 1)] = static_cast<char>(value & 0xFF);
}

// Reads `width` bits starting at bit `low` (0 = least significant) of the byte.
inline int GetBits(std::string_view s, int pos, int low, int width) {
  return (Get(s, pos) >> low) & ((1 << width) - 1);
}

// Writes value into `width` bits starting at bit `low`, keeping the other bits.
inline void SetBits(Bytes& s, int pos, int low, int width, int value) {
  const int mask = ((1 << width) - 1) << low;
  const int old = Get(s, pos);
  Set(s, pos, (old & ~mask) | ((value << low) & mask));
}

inline bool GetBit(std::string_view s, int pos, int bit) { return GetBits(s, pos, bit, 1) != 0; }
inline void SetBit(Bytes& s, int pos, int bit, bool on) { SetBits(s, pos, bit, 1, on ? 1 : 0); }

// Signed 8-bit value at pos (two's complement).
inline int GetSigned(std::string_view s, int pos) {
  const int v = Get(s, pos);
  return v >= 128 ? v - 256 : v;
}

// Slice of `len` bytes from 1-based position pos, cut at the end of the string
// (like Mid$): an empty string when pos lies past the end.
inline Bytes Mid(std::string_view s, int pos, int len) {
  if (pos < 1 || len <= 0 || static_cast<std::size_t>(pos) > s.size()) return {};
  const std::size_t start = static_cast<std::size_t>(pos - 1);
  return Bytes(s.substr(start, static_cast<std::size_t>(len)));
}

// Everything from 1-based position pos to the end.
inline Bytes MidToEnd(std::string_view s, int pos) {
  if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return {};
  return Bytes(s.substr(static_cast<std::size_t>(pos - 1)));
}

// Overwrites bytes from 1-based position pos with `part`, within the string
// (the string keeps its length; bytes of `part` that would fall past the end
// are dropped).
inline void Put(Bytes& s, int pos, std::string_view part) {
  if (pos < 1) return;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(pos - 1) + i;
    if (at >= s.size()) break;
    s[at] = part[i];
  }
}

// Builds a byte string from a list of byte values.
inline Bytes Of(std::initializer_list<int> values) {
  Bytes out;
  out.reserve(values.size());
  for (int v : values) out.push_back(static_cast<char>(v & 0xFF));
  return out;
}

// Big-endian 16-bit number at pos (high byte first).
inline int GetWordBE(std::string_view s, int pos) { return Get(s, pos) * 256 + Get(s, pos + 1); }

}  // namespace rec
}  // namespace pel
