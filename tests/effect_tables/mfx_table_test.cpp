// The effect parameter table against the packer's layout, over every
// descriptor of every effect type.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "effect_tables/mfx_descriptor.h"
#include "effects/mfx_default_blocks.h"
#include "effects/mfx_packing.h"

namespace pel {
namespace {

// The packer's field as descriptor parts.
std::vector<MfxFieldPart> PartsOf(const MfxPackField& f) {
  const auto b = f.position;
  switch (f.kind) {
    case MfxFieldKind::Byte: return {{b, 7, 0}};
    case MfxFieldKind::Bits: return {{b, f.high, f.low}};
    case MfxFieldKind::Span2: return {{b, f.high, 0}, {std::uint8_t(b + 1), 7, f.low}};
    case MfxFieldKind::Span3:
      return {{b, f.high, 0}, {std::uint8_t(b + 1), 7, 0}, {std::uint8_t(b + 2), 7, f.low}};
    case MfxFieldKind::None: break;
  }
  return {};
}

std::vector<MfxFieldPart> PartsOf(const MfxParamDescriptor& d) {
  std::vector<MfxFieldPart> out;
  for (const MfxFieldPart& p : d.parts)
    if (p.Present()) out.push_back(p);
  return out;
}

std::string Where(int type, const MfxParamDescriptor& d) {
  return "type " + std::to_string(type) + " parameter " + std::to_string(d.param) + " \"" +
         std::string(d.name) + "\"";
}

void Pack(Bytes& block, int type, int param, int v) {
  const int u = v & 0x3FFF;
  PackMfxParameter(block, type, param, u >> 7, u & 0x7F);
}

// Bits of bytes 1-16 that a descriptor covers, as (byte, bit) pairs.
std::set<std::pair<int, int>> BitsOf(const MfxParamDescriptor& d) {
  std::set<std::pair<int, int>> bits;
  for (const MfxFieldPart& p : PartsOf(d))
    for (int bit = p.low; bit <= p.high; ++bit) bits.insert({p.byte, bit});
  return bits;
}

TEST(MfxTable, EveryTypeHasItsList) {
  EXPECT_TRUE(MfxDescriptorsOf(0).empty());
  EXPECT_TRUE(MfxDescriptorsOf(103).empty());
  EXPECT_TRUE(MfxDescriptorsOf(-1).empty());
  EXPECT_TRUE(MfxDescriptorsOf(127).empty());
  std::size_t rows = 0, threePart = 0;
  for (int t = 1; t <= kHighestMfxType; ++t) {
    const auto list = MfxDescriptorsOf(t);
    EXPECT_FALSE(list.empty()) << t;
    EXPECT_LE(list.size(), 24u) << t;
    std::set<int> numbers;
    for (const MfxParamDescriptor& d : list) {
      EXPECT_LE(d.param, 23) << Where(t, d);
      EXPECT_TRUE(numbers.insert(d.param).second) << Where(t, d) << " twice";
    }
    // Types that share a list are counted once.
    if ((t >= 53 && t <= 55) || t == 57) continue;
    rows += list.size();
    for (const MfxParamDescriptor& d : list) threePart += d.ThreePart();
  }
  EXPECT_EQ(rows, 1640u);
  EXPECT_EQ(threePart, 29u);
  EXPECT_EQ(MfxDescriptorsOf(53).data(), MfxDescriptorsOf(52).data());
  EXPECT_EQ(MfxDescriptorsOf(57).data(), MfxDescriptorsOf(56).data());
  EXPECT_NE(MfxDescriptorsOf(97).data(), MfxDescriptorsOf(41).data());
}

// The descriptor table and the packer's layout name the same bits for every
// parameter. The rows where the instrument tables disagreed hold the packer's
// field; they are checked by name here.
TEST(MfxTable, DescriptorsNameThePackersBits) {
  for (int t = 1; t <= kHighestMfxType; ++t) {
    std::set<int> described;
    for (const MfxParamDescriptor& d : MfxDescriptorsOf(t)) {
      described.insert(d.param);
      const MfxPackField f = MfxPackFieldOf(t, d.param);
      ASSERT_NE(f.kind, MfxFieldKind::None) << Where(t, d);
      EXPECT_EQ(PartsOf(d), PartsOf(f)) << Where(t, d);
      EXPECT_EQ(d.Width(), f.Width()) << Where(t, d);
      // A parameter change carries at most 8191; two-part rows fit two hex digits.
      EXPECT_LE(d.max, 8191) << Where(t, d);
      if (!d.ThreePart()) { EXPECT_LE(d.Width(), 9) << Where(t, d); }
    }
    for (int p = 0; p < 24; ++p) {
      if (MfxPackFieldOf(t, p).kind != MfxFieldKind::None) {
        EXPECT_TRUE(described.count(p)) << "type " << t << " packs parameter " << p
                                        << " that no descriptor reads";
      }
    }
  }
  const struct { int type, param; std::vector<MfxFieldPart> parts; } mended[] = {
      {23, 6, {{14, 0, 0}}},               // not bit 0 of byte 13, the LFO waveform's
      {60, 20, {{14, 7, 1}}},              // not bits 6-0, over the output mode's bit 0
      {89, 11, {{11, 5, 0}, {12, 7, 7}}},  // not all of byte 11, over "EQ Trim"
  };
  for (const auto& m : mended) {
    const MfxParamDescriptor* d = FindMfxDescriptor(m.type, m.param);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(PartsOf(*d), m.parts) << Where(m.type, *d);
  }
}

TEST(MfxTable, FieldsOfATypeNeverOverlap) {
  for (int t = 1; t <= kHighestMfxType; ++t) {
    std::set<std::pair<int, int>> taken;
    const MfxTempoFlag flag = MfxTempoFlagOf(t);
    if (flag.position) taken.insert({flag.position, flag.bit});
    for (const MfxParamDescriptor& d : MfxDescriptorsOf(t))
      for (const auto& bit : BitsOf(d))
        EXPECT_TRUE(taken.insert(bit).second)
            << Where(t, d) << " shares bit " << bit.second << " of byte " << bit.first;
  }
}

// Every range fits its field: the field can hold each value from the minimum
// to the maximum, and decoding tells them apart.
TEST(MfxTable, RangesFitTheirFields) {
  for (int t = 1; t <= kHighestMfxType; ++t)
    for (const MfxParamDescriptor& d : MfxDescriptorsOf(t)) {
      const int span = 1 << d.Width();
      EXPECT_LE(d.min, d.max) << Where(t, d);
      if (d.Signed()) {
        EXPECT_EQ(d.signModulus, span) << Where(t, d);
        EXPECT_GE(d.min, -(span / 2)) << Where(t, d);
        EXPECT_GT(d.min + span, d.max) << Where(t, d);
      } else {
        EXPECT_GE(d.min, 0) << Where(t, d);
      }
      EXPECT_LT(d.max, span) << Where(t, d);
    }
}

// Packing the minimum, the maximum and a middle value of every descriptor
// into a block and decoding gives the value back, and no other descriptor's
// value (and no bit outside the field and the tempo flag) changes.
TEST(MfxTable, EveryDescriptorRoundTripsThroughThePacker) {
  for (int t = 1; t <= kHighestMfxType; ++t) {
    const auto list = MfxDescriptorsOf(t);
    for (const Bytes& start : {GetDefaultMfxBlock(t) + Bytes(4, '\0'),
                               Bytes(16, '\xA5') + rec::Of({t, 80, 0, 0, 1, 2, 3, 4})}) {
      std::vector<int> before;
      for (const MfxParamDescriptor& d : list) before.push_back(DecodeMfxValue(start, d));
      for (const MfxParamDescriptor& d : list) {
        for (int v : {int(d.min), int(d.max), (d.min + d.max) / 2}) {
          Bytes b = start;
          Pack(b, t, d.param, v);
          ASSERT_EQ(b.size(), start.size());
          EXPECT_EQ(DecodeMfxValue(b, d), v) << Where(t, d) << " value " << v;
          for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].param != d.param) {
              EXPECT_EQ(DecodeMfxValue(b, list[i]), before[i])
                  << Where(t, list[i]) << " moved by " << Where(t, d);
            }
          // Outside the field only the tempo flag may move.
          const auto field = BitsOf(d);
          const MfxTempoFlag flag = MfxTempoFlagOf(t);
          for (int pos = 1; pos <= static_cast<int>(b.size()); ++pos)
            for (int bit = 0; bit < 8; ++bit) {
              if (field.count({pos, bit}) || (pos == flag.position && bit == flag.bit)) continue;
              EXPECT_EQ(rec::GetBit(b, pos, bit), rec::GetBit(start, pos, bit))
                  << Where(t, d) << " moved bit " << bit << " of byte " << pos;
            }
        }
      }
    }
  }
}

TEST(MfxTable, DecodingReadsPartsMostSignificantFirst) {
  Bytes b(20, '\0');
  // Type 6 "Low Cutoff:Gain" 1[1-0]+2[7-4], six bits, modulus 64.
  rec::Set(b, 1, 0x03);
  rec::Set(b, 2, 0xE0);
  EXPECT_EQ(ReadMfxField(b, *FindMfxDescriptor(6, 12)), 62);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(6, 12)), -2);
  // Type 14 "Sampling Freq:Amt" 13[0]+14, nine bits, modulus 512.
  b.assign(20, '\0');
  rec::Set(b, 13, 1);
  rec::Set(b, 14, 0xF6);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(14, 3)), -10);
  // Type 44 "R Delay Time", three parts.
  b.assign(20, '\0');
  rec::Set(b, 13, 6);
  rec::Set(b, 14, 0xA4);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(44, 1)), 6800);
  // Type 28 "R Delay Time" (1[1-0]+2+3[7-5]).
  b.assign(20, '\0');
  rec::Set(b, 1, 0x01);
  rec::Set(b, 2, 0x38);
  rec::Set(b, 3, 0x80);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(28, 8)), 2500);
  // Type 43: "C Delay Time" 291 and "L Delay Time" 1110 from 12h 34h 56h.
  b.assign(20, '\0');
  rec::Set(b, 2, 0x12);
  rec::Set(b, 3, 0x34);
  rec::Set(b, 4, 0x56);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(43, 2)), 291);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(43, 0)), 1110);
  // Whole signed bytes; an unsigned range never takes the modulus.
  b.assign(20, '\0');
  rec::Set(b, 4, 0x9C);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(1, 3)), -100);
  rec::Set(b, 4, 0x65);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(1, 3)), -155);  // never clamped
  rec::Set(b, 7, 0x80);
  EXPECT_EQ(DecodeMfxValue(b, *FindMfxDescriptor(2, 6)), 128);  // 0..100, modulus 256
  // Type 70 "Threshold" "D8~00": everything above 0 is negative.
  b.assign(20, '\0');
  const MfxParamDescriptor& th = *FindMfxDescriptor(70, 1);
  EXPECT_EQ(th.min, -40);
  EXPECT_EQ(th.max, 0);
  rec::Set(b, 16, 0x58);
  EXPECT_EQ(DecodeMfxValue(b, th), -40);
  // A block too short for the field reads the missing bytes as 0.
  EXPECT_EQ(DecodeMfxValue(Bytes(3, '\xFF'), *FindMfxDescriptor(44, 1)), 0);
}

// Known stored bytes and the values the instrument's tables read from them.
TEST(MfxTable, WorkedDecodings) {
  struct Byte {
    int position, value;
  };
  const struct {
    int type;
    std::vector<Byte> bytes;
    int param;
    int expected;
  } cases[] = {
      {14, {{11, 1}, {12, 0xE0}}, 1, 480},
      {20, {{13, 0x5D}}, 3, -18},
      {20, {{13, 0x5D}}, 1, 1},
      {26, {{15, 0x02}, {16, 0x60}}, 9, 19},
      {28, {{6, 0x18}}, 2, -4},
      {31, {{1, 0x9C}}, 9, -100},
      {35, {{2, 0x06}}, 1, -2},
      {35, {{2, 0x02}}, 1, 2},
      {60, {{13, 0x9C}}, 18, -50},
      {60, {{13, 0x9C}}, 14, 0},
      {61, {{1, 0xB8}}, 3, -18},
      {71, {{1, 0x05}, {2, 0x40}}, 4, -22},
      {78, {{5, 0x09}, {6, 0xE0}}, 13, 2},
      {78, {{5, 0x09}, {6, 0xE0}}, 12, 15},
      {81, {{9, 0x94}, {10, 0x33}}, 8, 37},
      {81, {{9, 0x94}, {10, 0x33}}, 7, 3},
      {81, {{9, 0x94}, {10, 0x33}}, 6, 3},
      {82, {{13, 0x01}, {14, 0x38}}, 19, -100},
      {84, {{5, 0x03}, {6, 0xC0}}, 1, 480},
      {85, {{5, 0x01}, {6, 0xE0}}, 1, 480},
      {87, {{6, 0xF1}}, 16, -15},
      {88, {{1, 17 << 3}}, 17, -15},
      {88, {{1, 31 << 3}}, 17, -1},
      {90, {{9, 0xFB}}, 8, -5},
      {91, {{5, 0xD9}}, 7, -39},
      {91, {{13, 0xC1}}, 9, -63},
      {92, {{11, 0xB0}}, 3, -10},
      {96, {{5, 0xC8}}, 15, 200},
      {98, {{2, 0xAA}, {3, 0xA7}, {4, 0xFF}}, 2, 2730},
      {98, {{2, 0xAA}, {3, 0xA7}, {4, 0xFF}}, 0, 2047},
      {99, {{13, 0x03}, {14, 0x70}}, 1, 3520},
      {99, {{15, 0x0D}, {16, 0xC0}}, 0, 3520},
      {101, {{11, 0xFF}, {12, 0x80}}, 4, -1},
      {101, {{11, 0x83}}, 4, -250},
  };
  for (const auto& c : cases) {
    Bytes b(20, '\0');
    for (const Byte& x : c.bytes) rec::Set(b, x.position, x.value);
    const MfxParamDescriptor* d = FindMfxDescriptor(c.type, c.param);
    ASSERT_NE(d, nullptr) << c.type << "/" << c.param;
    EXPECT_EQ(DecodeMfxValue(b, *d), c.expected) << Where(c.type, *d);
  }
}

TEST(MfxTable, RangeTexts) {
  const MfxParamDescriptor& signedHex = *FindMfxDescriptor(1, 3);  // -100..100
  EXPECT_EQ(MfxMinimumText(signedHex), "-100");
  EXPECT_EQ(MfxMaximumText(signedHex), "&h64");
  const MfxParamDescriptor& unsignedHex = *FindMfxDescriptor(2, 9);  // WL 0..100
  EXPECT_EQ(MfxMinimumText(unsignedHex), "&h00");
  EXPECT_EQ(MfxMaximumText(unsignedHex), "&h64");
  const MfxParamDescriptor& decimal = *FindMfxDescriptor(50, 4);  // -250..250
  ASSERT_TRUE(decimal.ThreePart());
  EXPECT_EQ(MfxMinimumText(decimal), "-250");
  EXPECT_EQ(MfxMaximumText(decimal), "250");
  EXPECT_EQ(MfxMaximumText(*FindMfxDescriptor(44, 1)), "6800");
  EXPECT_EQ(MfxMinimumText(*FindMfxDescriptor(44, 1)), "0");
}

// Known values of the default blocks: type 89 keeps its level and "EQ Trim"
// apart.
TEST(MfxTable, DefaultBlocksDecode) {
  const Bytes b89 = GetDefaultMfxBlock(89);
  EXPECT_EQ(DecodeMfxValue(b89, *FindMfxDescriptor(89, 11)), 100);  // "WL"
  EXPECT_EQ(DecodeMfxValue(b89, *FindMfxDescriptor(89, 14)), 100);  // "EQ Trim"
  const Bytes b3 = GetDefaultMfxBlock(3);
  EXPECT_EQ(DecodeMfxValue(b3, *FindMfxDescriptor(3, 2)), -25);  // "Threshold"
  EXPECT_EQ(DecodeMfxValue(b3, *FindMfxDescriptor(3, 1)), 25);
}

}  // namespace
}  // namespace pel
