#include <random>

#include <gtest/gtest.h>

#include "app/codec.h"

namespace pel {
namespace {

Bytes RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

bool AllSevenBit(const Bytes& s) {
  for (unsigned char c : s)
    if (c & 0x80) return false;
  return true;
}

TEST(Codec, LengthsOfTheKnownRecords) {
  struct Case {
    std::size_t raw, encoded;
  } cases[] = {{540, 618}, {448, 512}, {444, 508}, {352, 403}, {263168, 300764}, {0, 0}, {1, 2}, {7, 8}, {8, 10}};
  for (const auto& c : cases) {
    const Bytes data = RandomBytes(c.raw, static_cast<unsigned>(c.raw));
    const Bytes enc = EncodeSysexData(data);
    EXPECT_EQ(enc.size(), c.encoded) << c.raw;
    EXPECT_EQ(static_cast<std::size_t>(EncodedLength(static_cast<int>(c.raw))), c.encoded);
    EXPECT_TRUE(AllSevenBit(enc)) << c.raw;
    EXPECT_EQ(DecodeSysexData(enc), data) << c.raw;
    EXPECT_EQ(EncodeBankData(data), enc);
    Bytes viaBank = "junk";
    DecodeBankData(enc, viaBank);
    EXPECT_EQ(viaBank, data);
  }
}

TEST(Codec, GroupLayout) {
  // Top bit of data byte k lands in bit k-1 of the group's first byte.
  const Bytes data = rec::Of({0x80, 0x01, 0xFF, 0x7F, 0x00, 0x00, 0x81, 0x90});
  const Bytes enc = EncodeSysexData(data);
  EXPECT_EQ(enc, rec::Of({0x45, 0x00, 0x01, 0x7F, 0x7F, 0x00, 0x00, 0x01, 0x01, 0x10}));
}

TEST(Codec, EdgeCases) {
  EXPECT_EQ(EncodeSysexData(""), "");
  EXPECT_EQ(DecodeSysexData(""), "");
  // A tail of a single byte (top bits only) decodes to nothing.
  EXPECT_EQ(DecodeSysexData(rec::Of({0x01})), "");
  // A tail of m bytes gives m - 1 data bytes.
  EXPECT_EQ(DecodeSysexData(rec::Of({0x01, 0x05, 0x06})), rec::Of({0x85, 0x06}));
  // Stray high bits in received data bytes never leak into the result.
  EXPECT_EQ(DecodeSysexData(rec::Of({0x00, 0xC1})), rec::Of({0x41}));
}

TEST(Codec, LargeBankRoundTripIsLinear) {
  const Bytes data = RandomBytes(300000, 7);
  const Bytes enc = EncodeBankData(data);
  Bytes back;
  DecodeBankData(enc, back);
  EXPECT_EQ(back, data);
}

}  // namespace
}  // namespace pel
