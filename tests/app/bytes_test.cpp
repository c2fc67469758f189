/*
 * Checks the one-based byte, bit-field and slice helpers, including positions that fall outside
 * the string.
 */
#include <gtest/gtest.h>

#include "app/bytes.h"

namespace pel {
namespace {

TEST(Bytes, OneBasedAccessStaysInsideTheString) {
  Bytes s = rec::Of({1, 2, 3});
  EXPECT_EQ(rec::Get(s, 1), 1);
  EXPECT_EQ(rec::Get(s, 3), 3);
  EXPECT_EQ(rec::Get(s, 0), 0);
  EXPECT_EQ(rec::Get(s, 4), 0);
  rec::Set(s, 4, 9);
  rec::Set(s, 0, 9);
  EXPECT_EQ(s, rec::Of({1, 2, 3}));
  // Only the low eight bits are kept, so 0x1FF is stored as 0xFF.
  rec::Set(s, 2, 0x1FF);
  EXPECT_EQ(rec::Get(s, 2), 0xFF);
  EXPECT_EQ(rec::GetSigned(s, 2), -1);
}

TEST(Bytes, BitFieldsKeepTheOtherBits) {
  Bytes s = rec::Of({0xA5});
  // Bits count from zero: start 2, width 3 gives mask 0x1C, so 0xA5 becomes 0xA1 | 0x1C = 0xBD.
  rec::SetBits(s, 1, 2, 3, 0x7);
  EXPECT_EQ(rec::Get(s, 1), 0xBD);
  rec::SetBits(s, 1, 2, 3, 0x1F);  // wider than the field: masked
  EXPECT_EQ(rec::Get(s, 1), 0xBD);
  rec::SetBits(s, 1, 2, 3, 0);
  EXPECT_EQ(rec::Get(s, 1), 0xA1);
  EXPECT_EQ(rec::GetBits(s, 1, 5, 3), 5);
  rec::SetBit(s, 1, 7, false);
  EXPECT_FALSE(rec::GetBit(s, 1, 7));
}

TEST(Bytes, SlicesAndPuts) {
  const Bytes s = "ABCDEFGH";
  EXPECT_EQ(rec::Mid(s, 3, 2), "CD");
  EXPECT_EQ(rec::Mid(s, 7, 10), "GH");
  EXPECT_EQ(rec::Mid(s, 9, 1), "");
  EXPECT_EQ(rec::Mid(s, 0, 1), "");
  EXPECT_EQ(rec::MidToEnd(s, 6), "FGH");
  Bytes t = s;
  // Put never lengthens the string: only positions 7 and 8 exist, so the z is dropped.
  rec::Put(t, 7, "xyz");
  EXPECT_EQ(t, "ABCDEFxy");
  EXPECT_EQ(rec::GetWordBE(rec::Of({1, 2}), 1), 258);
}

}  // namespace
}  // namespace pel
