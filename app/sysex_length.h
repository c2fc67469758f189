// Lengths of the 7-bit SysEx form of data: every 7 data bytes travel as 8, a
// last group of k bytes as k + 1 (the codec itself is app/codec.h).
#pragma once

namespace pel {

// Length of the 7-bit form of n data bytes.
constexpr int EncodedLength(int n) { return n / 7 * 8 + (n % 7 ? n % 7 + 1 : 0); }
// Number of data bytes an encoded string of n bytes decodes to.
constexpr int DecodedLength(int n) { return n / 8 * 7 + (n % 8 ? n % 8 - 1 : 0); }

}  // namespace pel
