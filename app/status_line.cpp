/*
 * Turns the first bytes of a SysEx message into text.
 */
#include "app/status_line.h"

#include <algorithm>

namespace pel {

std::string SysExHexText(std::string_view message) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  const std::size_t n = std::min<std::size_t>(15, message.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Through unsigned char, so that F0 counts as 240 and not as a negative index into kDigits.
    const int b = static_cast<unsigned char>(message[i]);
    if (i > 0) out += ',';
    if (b >= 16) out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace pel
