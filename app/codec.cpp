/*
 * Packs 8-bit data into the 7-bit form SysEx messages carry and unpacks it again: each group of up
 * to seven bytes follows one byte that holds their high bits.
 */
#include "app/codec.h"

#include <algorithm>

namespace pel {

Bytes EncodeSysexData(std::string_view data) {
  Bytes out;
  out.reserve(static_cast<std::size_t>(EncodedLength(static_cast<int>(data.size()))));
  for (std::size_t i = 0; i < data.size(); i += 7) {
    const std::size_t n = std::min<std::size_t>(7, data.size() - i);
    // Bit k of top is the high bit of the group's byte k: 80 01 FF gives top 05 and goes out as 05
    // 00 01 7F.
    int top = 0;
    for (std::size_t k = 0; k < n; ++k)
      if (static_cast<unsigned char>(data[i + k]) & 0x80) top |= 1 << k;
    out.push_back(static_cast<char>(top));
    for (std::size_t k = 0; k < n; ++k) out.push_back(static_cast<char>(data[i + k] & 0x7F));
  }
  return out;
}

void DecodeSysexData(std::string_view encoded, Bytes& out) {
  // encoded must not view out's own bytes, since out is emptied before they are read.
  out.clear();
  out.reserve(static_cast<std::size_t>(DecodedLength(static_cast<int>(encoded.size()))));
  for (std::size_t i = 0; i < encoded.size(); i += 8) {
    // A short last group yields n - 1 bytes, so a lone top byte adds nothing.
    const std::size_t n = std::min<std::size_t>(8, encoded.size() - i);
    const int top = static_cast<unsigned char>(encoded[i]);
    for (std::size_t k = 1; k < n; ++k) {
      int b = static_cast<unsigned char>(encoded[i + k]) & 0x7F;
      if (top & (1 << (k - 1))) b |= 0x80;
      out.push_back(static_cast<char>(b));
    }
  }
}

Bytes DecodeSysexData(std::string_view encoded) {
  Bytes out;
  DecodeSysexData(encoded, out);
  return out;
}

Bytes EncodeBankData(std::string_view data) { return EncodeSysexData(data); }
void DecodeBankData(std::string_view encoded, Bytes& out) { DecodeSysexData(encoded, out); }

}  // namespace pel
