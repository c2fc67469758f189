/*
 * Checks how effect parameter values, sent as two seven-bit halves, are stored in the bit fields
 * of an effect block, and what the default blocks hold. Typically a case builds a zeroed block
 * with Block, sends a signed value through Pack to PackMfxParameter, and reads the raw bits back.
 * Byte positions count from 1, so the type in byte 17 is the seventeenth character. Some types
 * also keep a tempo flag derived from other fields, so the tempo cases depend on the order of
 * their writes.
 */
#include <gtest/gtest.h>

#include "app/bytes.h"
#include "effects/mfx_default_blocks.h"
#include "effects/mfx_packing.h"

namespace pel {
namespace {

// hi and lo of a parameter change carrying v (14-bit two's complement).
void Pack(Bytes& block, int type, int param, int v) {
  // Masking to 14 bits gives negative values their two's complement: -100 becomes 16284, which is
  // hi 127 and lo 28.
  const int u = v & 0x3FFF;
  PackMfxParameter(block, type, param, u >> 7, u & 0x7F);
}

Bytes Block(int type) {
  Bytes b(24, '\0');
  rec::Set(b, 17, type);
  return b;
}

TEST(MfxPacking, BitFieldsKeepTheOtherBitsOfTheirByte) {
  Bytes b = Block(3);
  // 12 is binary 1100. Writing 2 into the low two bits gives 1110 (14), and clearing bit 2 then
  // gives 1010 (10), so neither write disturbs its neighbours.
  rec::Set(b, 1, 12);
  Pack(b, 3, 0, 2);  // 1[1-0]
  EXPECT_EQ(rec::Get(b, 1), 14);
  Pack(b, 3, 8, 0);  // 1[2]
  EXPECT_EQ(rec::Get(b, 1), 10);
}

TEST(MfxPacking, WritersFormTheirNumberFromHiAndLo) {
  Bytes b = Block(2);
  PackMfxParameter(b, 2, 0, 1, 112);  // 240
  EXPECT_EQ(rec::Get(b, 1), 240);
  PackMfxParameter(b, 2, 0, 127, 28);  // -100
  EXPECT_EQ(rec::Get(b, 1), 156);

  // A six-bit one-byte field and a seven-bit two-byte field take negative values
  // as two's complement of their width.
  Bytes c = Block(7);
  Pack(c, 7, 5, -1);  // 8[5-0]
  EXPECT_EQ(rec::GetBits(c, 8, 0, 6), 63);
  // In seven bits -50 is 128 - 50 = 78, split into 9 for the four bits of byte 6 and 6 for the top
  // three of byte 7.
  Pack(c, 7, 10, -50);  // 6[3-0]+7[7-5]
  EXPECT_EQ((rec::GetBits(c, 6, 0, 4) << 3) | rec::GetBits(c, 7, 5, 3), 78);

  // Type 50 parameter 4: 11[7-0]+12[7], nine bits.
  Bytes d = Block(50);
  rec::Set(d, 12, 0xFF);
  // In nine bits -250 is 512 - 250 = 262, so byte 11 takes 262 / 2 = 131 and bit 7 of byte 12
  // takes the remainder 0. The seven preset bits below it must survive.
  PackMfxParameter(d, 50, 4, 126, 6);  // -250
  EXPECT_EQ(rec::Get(d, 11), 131);
  EXPECT_EQ(rec::Get(d, 12), 0x7F);
}

TEST(MfxPacking, ThreeByteAndSixteenBitFieldsSplitTheirValue) {
  for (int v : {0, 1, 3, 4, 1023, 1024, 5000, 6800}) {
    Bytes b = Block(44);
    // The bits beside the field are preset to ones, so a write that spills over or clears a whole
    // byte shows up. For 6800 the three parts are 6, 164 and 0.
    rec::Set(b, 13, 0xF0);
    rec::Set(b, 15, 0x3F);
    Pack(b, 44, 1, v);  // 13[3-0]+14+15[7-6]
    EXPECT_EQ(rec::GetBits(b, 13, 0, 4), v / 1024);
    EXPECT_EQ(rec::GetBits(b, 13, 4, 4), 0xF);
    EXPECT_EQ(rec::Get(b, 14), (v / 4) % 256);
    EXPECT_EQ(rec::GetBits(b, 15, 6, 2), v % 4);
    EXPECT_EQ(rec::GetBits(b, 15, 0, 6), 0x3F);
    EXPECT_EQ(ReadMfxPackField(b, MfxPackFieldOf(44, 1)), v);
  }
  Bytes b = Block(47);
  Pack(b, 47, 5, 6800);  // 13[7-0]+14[7-0]
  EXPECT_EQ(rec::Get(b, 13), 6800 / 256);
  EXPECT_EQ(rec::Get(b, 14), 6800 % 256);
}

TEST(MfxPacking, ParametersWithoutAFieldAndUnknownTypesChangeNothing) {
  // These pairs cover parameters with no field inside known types, types outside 0-102 and
  // parameters outside 0-23. Comparing the whole block also catches a stray change to a tempo
  // flag.
  const struct { int type, param; } cases[] = {{12, 2}, {49, 1}, {1, 4}, {1, 23}, {19, 10},
                                                {0, 0}, {103, 0}, {-1, 0}, {5, 24}, {5, -1}};
  for (const auto& c : cases) {
    Bytes b(24, '\x5A');
    const Bytes before = b;
    Pack(b, c.type, c.param, 1);
    EXPECT_EQ(b, before) << c.type << "/" << c.param;
  }
}

TEST(MfxPacking, ShortBlocksAreNeverWrittenPastTheirEnd) {
  Bytes b(10, '\0');
  Pack(b, 47, 5, 6800);  // bytes 13 and 14
  EXPECT_EQ(b, Bytes(10, '\0'));
  // Byte 10 is the last one of this block, so the limit must still let it be written. The block
  // has no byte 17 either; the type comes from the argument.
  Pack(b, 2, 9, 77);  // byte 10
  EXPECT_EQ(rec::Get(b, 10), 77);
  EXPECT_EQ(b.size(), 10u);
}

TEST(MfxPacking, TempoFlagFollowsSyncAndBpm) {
  // Type 16: flag 16[7] from 14[0] (sync) and byte 15 (BPM, 39 = MIDI).
  Bytes b = Block(16);
  // The sync bit is set directly, which leaves the flag alone; it is the following Pack of the BPM
  // that works the flag out.
  rec::SetBit(b, 14, 0, true);
  Pack(b, 16, 6, 39);
  EXPECT_TRUE(rec::GetBit(b, 16, 7));
  Pack(b, 16, 6, 40);
  EXPECT_FALSE(rec::GetBit(b, 16, 7));
  Pack(b, 16, 6, 39);
  EXPECT_TRUE(rec::GetBit(b, 16, 7));
  Pack(b, 16, 5, 0);
  EXPECT_FALSE(rec::GetBit(b, 16, 7));
  Pack(b, 16, 5, 1);
  EXPECT_TRUE(rec::GetBit(b, 16, 7));
  Pack(b, 16, 7, 0);  // 16[2-0] is no trigger and keeps the flag
  EXPECT_TRUE(rec::GetBit(b, 16, 7));
  Pack(b, 16, 7, 7);
  EXPECT_TRUE(rec::GetBit(b, 16, 7));
  EXPECT_EQ(rec::GetBits(b, 16, 0, 3), 7);

  // Type 35: a BPM of 240 arrives with hi 1 and clears the flag only.
  Bytes c = Block(35);
  rec::Set(c, 16, 0xFF);
  rec::SetBit(c, 14, 0, true);
  PackMfxParameter(c, 35, 6, 1, 112);
  EXPECT_EQ(rec::Get(c, 15), 240);
  EXPECT_EQ(rec::Get(c, 16), 0x7F);

  // Type 51: the BPM byte itself decides.
  Bytes d = Block(51);
  // 1 * 128 + 39 is 167: the low half alone reads 39, but the stored byte does not, so the flag
  // stays clear.
  PackMfxParameter(d, 51, 0, 1, 39);
  EXPECT_EQ(rec::Get(d, 1), 167);
  EXPECT_FALSE(rec::GetBit(d, 7, 0));
  Pack(d, 51, 0, 39);
  EXPECT_TRUE(rec::GetBit(d, 7, 0));

  // Type 9 needs the sweep mode on "LFO" too; type 13 its mode bit.
  Bytes e = Block(9);
  rec::SetBit(e, 14, 0, true);
  Pack(e, 9, 11, 39);
  EXPECT_FALSE(rec::GetBit(e, 16, 7));
  // The BPM is already 39 and sync is on, so writing the mode alone must bring the flag up to
  // date.
  Pack(e, 9, 2, 2);
  EXPECT_TRUE(rec::GetBit(e, 16, 7));
  Bytes f = Block(13);
  rec::SetBit(f, 14, 0, true);
  Pack(f, 13, 7, 39);
  EXPECT_FALSE(rec::GetBit(f, 16, 7));
  Pack(f, 13, 0, 1);
  EXPECT_TRUE(rec::GetBit(f, 16, 7));

  // Types 10, 21, 24 keep it in 13[6]; 49 in 2[2], 50 in 10[7].
  Bytes g = Block(21);
  rec::SetBit(g, 13, 5, true);
  Pack(g, 21, 9, 39);
  EXPECT_TRUE(rec::GetBit(g, 13, 6));
  Bytes h = Block(49);
  Pack(h, 49, 0, 39);
  EXPECT_TRUE(rec::GetBit(h, 2, 2));
  Bytes i = Block(50);
  Pack(i, 50, 0, 39);
  EXPECT_TRUE(rec::GetBit(i, 10, 7));
}

TEST(MfxPacking, LongDelaysShareTheFieldsButNotTheFlag) {
  const struct { int type, model; } same[] = {{97, 41}, {98, 43}, {99, 44}, {100, 49}, {101, 50},
                                               {53, 52}, {54, 52}, {55, 52}, {57, 56}};
  for (const auto& s : same)
    for (int p = 0; p < 24; ++p) EXPECT_EQ(MfxPackFieldOf(s.type, p), MfxPackFieldOf(s.model, p));
  Bytes b = Block(100);
  Pack(b, 100, 0, 39);
  Bytes expected = Block(100);
  // Comparing whole blocks proves that only the BPM byte changed; type 49, which shares these
  // fields, would set its flag for the same 39.
  rec::Set(expected, 6, 39);
  EXPECT_EQ(b, expected);
  Bytes c = Block(101);
  Pack(c, 101, 0, 39);
  expected = Block(101);
  rec::Set(expected, 5, 39);
  EXPECT_EQ(c, expected);
  EXPECT_EQ(MfxTempoFlagOf(100).position, 0);
  EXPECT_EQ(MfxTempoFlagOf(49).position, 2);
}

TEST(MfxPacking, ValuesWiderThanTheirFieldAreLimitedToIt) {
  // The fields that some editors offered wider ranges than they hold.
  const struct { int type, param, value, stored; } cases[] = {
      {27, 4, 31, 15},    // 4 bits
      {59, 13, 77, 63},   // 6 bits
      {59, 14, 77, 63},
      {60, 16, 100, 63},
      {61, 16, 100, 63},
      {62, 15, 100, 31},  // 5 bits
      {65, 9, 60, 15},    // 4 bits
      {65, 12, 60, 15},
      {68, 6, 100, 63},
      {88, 9, 100, 63},
      {60, 17, 100, 100},  // 7 bits two's complement: -64..63 or 0..127
      {60, 17, -100, 64},
      {61, 17, -100, 64},
      {2, 0, 300, 255},   // whole byte
      {2, 0, -200, 128},
      {3, 0, 200, 3},     // one-byte field given hi 1
      {47, 5, 8191, 8191},
  };
  for (const auto& c : cases) {
    const MfxPackField f = MfxPackFieldOf(c.type, c.param);
    // With every bit outside the field set, any neighbour that the write clears is noticed in the
    // last comparison.
    Bytes b(24, '\xFF');
    rec::Set(b, 17, c.type);
    StoreMfxPackField(b, f, 0);  // field cleared, every other bit set
    const Bytes cleared = b;
    Pack(b, c.type, c.param, c.value);
    EXPECT_EQ(ReadMfxPackField(b, f), c.stored) << c.type << "/" << c.param;
    StoreMfxPackField(b, f, 0);
    // Nothing outside the field moved (the flag of type 27 has no trigger here).
    EXPECT_EQ(b, cleared) << c.type << "/" << c.param;
  }
}

TEST(MfxPacking, WritersCalledDirectlyStayInsideTheirField) {
  Bytes b(16, '\0');
  PackMfxField(b, 16, 4, 3, 0, 9);  // bits 5..2 of byte 3
  EXPECT_EQ(rec::Get(b, 3), 9 << 2);
  PackMfxField(b, 16, 4, 3, 1, 0);  // 128 does not fit: the field's largest number
  EXPECT_EQ(rec::Get(b, 3), 15 << 2);
  PackMfxField(b, 16, 4, 3, 127, 127);  // -1
  EXPECT_EQ(rec::Get(b, 3), 15 << 2);
  // 17 is binary 10001: the upper three bits, 100, go to byte 5 and the lower two, 01, to the top
  // of byte 6.
  PackMfxField2(b, 5, 2, 6, 0, 17);  // 5[2-0]+6[7-6]
  EXPECT_EQ(rec::Get(b, 5), 4);
  EXPECT_EQ(rec::Get(b, 6), 1 << 6);
  // The last part holds three bits, so 2560 / 8 = 320 goes to the first two bytes as 1 * 256 + 64,
  // and the remainder 0 to byte 11.
  PackMfxField3(b, 9, 1, 5, 20, 0);  // 2560 in 9[1-0]+10+11[7-5]
  EXPECT_EQ(rec::Get(b, 9), 1);
  EXPECT_EQ(rec::Get(b, 10), 64);
  EXPECT_EQ(rec::Get(b, 11), 0);
  PackMfxByte(b, 17, 0, 5);  // outside the parameter bytes
  EXPECT_EQ(b.size(), 16u);
}

TEST(MfxDefaultBlocks, RowsOfEveryType) {
  EXPECT_EQ(GetDefaultMfxBlock(0),
            rec::Of({50, 20, 80, 40, 50, 0, 100, 50, 0, 0, 1, 41, 17, 148, 15, 160, 0, 80, 0, 0}));
  EXPECT_EQ(GetDefaultMfxBlock(90),
            rec::Of({50, 0, 0, 40, 0, 0, 100, 0, 0, 0, 1, 41, 17, 148, 15, 160, 90, 80, 0, 0}));
  // Byte 17 is left out of the comparison because it holds the type, which differs between the two
  // blocks.
  EXPECT_EQ(rec::Mid(GetDefaultMfxBlock(47), 1, 16), rec::Mid(GetDefaultMfxBlock(0), 1, 16));
  for (int t = 91; t <= 102; ++t) {
    Bytes expected(16, '\0');
    expected += rec::Of({t, 80, 0, 0});
    EXPECT_EQ(GetDefaultMfxBlock(t), expected);
  }
  EXPECT_EQ(rec::Get(GetDefaultMfxBlock(1), 14), 148);
  EXPECT_EQ(rec::Get(GetDefaultMfxBlock(3), 3), 231);
  for (int t = 0; t <= 102; ++t) {
    const Bytes b = GetDefaultMfxBlock(t);
    ASSERT_EQ(b.size(), 20u);
    EXPECT_EQ(rec::Get(b, 17), t);
    EXPECT_EQ(rec::Get(b, 18), 80);
  }
  // A type outside 0-102 yields an empty block, so a caller must check the size before reading
  // bytes from it.
  EXPECT_EQ(GetDefaultMfxBlock(103), "");
  EXPECT_EQ(GetDefaultMfxBlock(-1), "");
}

}  // namespace
}  // namespace pel
