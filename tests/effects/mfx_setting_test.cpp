/*
 * Checks the functions that edit a raw effect block: SetMfxParameter, which packs one parameter,
 * and ChangeMfxType, which swaps the effect. The tests build their own blocks and read values back
 * through the descriptor table, so packing and decoding are checked against each other. Byte
 * positions count from 1: the defaults fill bytes 1 to 20, with the type at 17, and an insert
 * effect adds its routing in 21 to 24. A refused change must leave the block as it was.
 */
#include <gtest/gtest.h>

#include "effect_tables/mfx_descriptor.h"
#include "effects/mfx_default_blocks.h"
#include "effects/mfx_setting.h"

namespace pel {
namespace {

// An insert-effect block of the type's defaults with pan, bus and sends set.
Bytes InsertBlock(int type) {
  Bytes block = GetDefaultMfxBlock(type) + rec::Of({64, 2, 90, 100});
  return block;
}

// The hi and lo bytes that carry v in a parameter change.
std::pair<int, int> Pair(int v) {
  // Negative values wrap into 14 bits: -30 becomes 16354, sent as hi 127 and lo 98, while 448 is
  // sent as 3 and 64.
  const int u = v < 0 ? v + 16384 : v;
  return {u / 128, u % 128};
}

int Decoded(const Bytes& block, int type, int param) {
  const MfxParamDescriptor* d = FindMfxDescriptor(type, param);
  // Without a descriptor the expectation has already failed, so the 0 returned below only avoids a
  // null dereference.
  EXPECT_TRUE(d) << "type " << type << " p" << param;
  return d ? DecodeMfxValue(block, *d) : 0;
}

// A change through the setting road is packed into the block and the open
// window shows the value text of the change; every other parameter keeps
// its value.
TEST(MfxSetting, PacksTheChangeAndShowsItsText) {
  struct Case {
    int type, param, value;
    const char* text;
  };
  const Case cases[] = {
      {1, 0, 2, "6L6"},            // one byte
      {2, 4, -30, "-15.0 dB"},     // signed byte
      {14, 1, 448, "44.8 KHz"},    // two bytes
      {14, 3, -240, "-48.0 KHz"},  // signed nine bits
      {14, 3, 228, "45.6 KHz"},
      {50, 4, -250, "-2.50 %"},    // nine bits, three parts
      {50, 8, 250, "2.50 %"},
      {101, 4, -250, "-2.50 %"},
      {41, 1, 170, "800 mS"},
      {7, 8, 128, "6.45 kHz"},
      {102, 10, 2700, "2700mS"},
  };
  for (const Case& c : cases) {
    Bytes block = InsertBlock(c.type);
    const Bytes before = block;
    const auto [hi, lo] = Pair(c.value);
    // The last two arguments say that the window is open and that received data are being applied.
    const MfxSetOutcome out = SetMfxParameter(block, c.param, hi, lo, true, true);
    EXPECT_FALSE(out.unknownType);
    EXPECT_EQ(Decoded(block, c.type, c.param), c.value) << "type " << c.type << " p" << c.param;
    ASSERT_TRUE(out.refresh) << "type " << c.type << " p" << c.param;
    EXPECT_EQ(out.refresh->text, c.text) << "type " << c.type << " p" << c.param;
    EXPECT_EQ(out.refresh->value, c.value);
    EXPECT_TRUE(out.refresh->moveSlider);
    // A nine-bit value cannot fit in one byte, so a wrong mask would damage a neighbour; this loop
    // finds it.
    for (const MfxParamDescriptor& d : MfxDescriptorsOf(c.type)) {
      if (d.param == c.param) continue;
      EXPECT_EQ(DecodeMfxValue(block, d), DecodeMfxValue(before, d))
          << "type " << c.type << " p" << int(d.param) << " moved by p" << c.param;
    }
    EXPECT_EQ(rec::Mid(block, 17, 8), rec::Mid(before, 17, 8));
  }
}

TEST(MfxSetting, ClosedWindowStillTakesTheValue) {
  Bytes block = InsertBlock(14);
  const MfxSetOutcome out = SetMfxParameter(block, 1, 3, 64, false, true);
  EXPECT_FALSE(out.refresh);
  EXPECT_EQ(Decoded(block, 14, 1), 448);
}

TEST(MfxSetting, SlidersMoveOnlyWhileReceivedDataAreApplied) {
  Bytes block = InsertBlock(14);
  const MfxSetOutcome out = SetMfxParameter(block, 3, 1, 100, true, false);
  ASSERT_TRUE(out.refresh);
  EXPECT_EQ(out.refresh->value, 228);
  EXPECT_FALSE(out.refresh->moveSlider);
}

TEST(MfxSetting, TheTypeByteIsReadModulo128) {
  Bytes block = InsertBlock(14);
  // 142 modulo 128 is 14, so the block still counts as type 14.
  rec::Set(block, 17, 128 + 14);
  const MfxSetOutcome out = SetMfxParameter(block, 1, 3, 64, true, true);
  EXPECT_FALSE(out.unknownType);
  EXPECT_EQ(Decoded(block, 14, 1), 448);
  ASSERT_TRUE(out.refresh);
  EXPECT_EQ(out.refresh->text, "44.8 KHz");
  EXPECT_EQ(MfxBlockType(block), 14);
}

TEST(MfxSetting, UnknownTypeBeepsAndChangesNothing) {
  // 103 is the first type past the table, and 255 reduces to 127, which is still past it.
  for (int typeByte : {103, 110, 127, 255}) {
    Bytes block = InsertBlock(14);
    rec::Set(block, 17, typeByte);
    const Bytes before = block;
    const MfxSetOutcome out = SetMfxParameter(block, 1, 3, 64, true, true);
    EXPECT_TRUE(out.unknownType) << typeByte;
    EXPECT_FALSE(out.refresh);
    EXPECT_EQ(block, before);
  }
}

TEST(MfxSetting, NoEffectAndShortBlocksStoreNothing) {
  // Type 0 is a known type without an effect, so it gives neither an error nor a refresh.
  Bytes block = InsertBlock(0);
  const Bytes before = block;
  const MfxSetOutcome out = SetMfxParameter(block, 0, 0, 99, true, true);
  EXPECT_FALSE(out.unknownType);
  EXPECT_FALSE(out.refresh);
  EXPECT_EQ(block, before);

  // Both blocks end before byte 17, so there is no type to read; 16 bytes is the longest such
  // block.
  for (const Bytes& shortBlock : {Bytes(), Bytes(16, '\x05')}) {
    Bytes b = shortBlock;
    const MfxSetOutcome o = SetMfxParameter(b, 0, 0, 1, true, true);
    EXPECT_FALSE(o.refresh);
    EXPECT_EQ(b, shortBlock);
  }
}

TEST(MfxTypeChange, InsertEffectTakesTheDefaultsAndKeepsItsRouting) {
  Bytes block = InsertBlock(14);
  SetMfxParameter(block, 1, 3, 64, false, true);
  // Byte 18 is among the 20 bytes replaced, so this setting must give way to the default.
  rec::Set(block, 18, 0x80 | 0x40 | 3);  // chained, on, channel 4
  ASSERT_TRUE(ChangeMfxType(block, 47, false));
  ASSERT_EQ(block.size(), 24u);
  EXPECT_EQ(rec::Mid(block, 1, 20), GetDefaultMfxBlock(47));
  EXPECT_EQ(rec::Mid(block, 21, 4), rec::Of({64, 2, 90, 100}));
  EXPECT_EQ(MfxBlockType(block), 47);
}

TEST(MfxTypeChange, MasterEffectTakesTheWholeDefaultBlock) {
  Bytes block = GetDefaultMfxBlock(52);
  rec::Set(block, 1, 99);
  ASSERT_TRUE(ChangeMfxType(block, 0, false));
  EXPECT_EQ(block, GetDefaultMfxBlock(0));
}

TEST(MfxTypeChange, DuringATransmitAllOnlyTheTypeChanges) {
  Bytes block = InsertBlock(14);
  const Bytes before = block;
  ASSERT_TRUE(ChangeMfxType(block, 90, true));
  EXPECT_EQ(MfxBlockType(block), 90);
  // Changing byte 17 alone in the old copy checks the other 23 bytes in one comparison.
  Bytes expected = before;
  rec::Set(expected, 17, 90);
  EXPECT_EQ(block, expected);
  // Once the transmission is over, a change takes the defaults again.
  ASSERT_TRUE(ChangeMfxType(block, 91, false));
  EXPECT_EQ(rec::Mid(block, 1, 20), GetDefaultMfxBlock(91));
}

TEST(MfxTypeChange, TypesOutsideTheTableChangeNothing) {
  // Unlike the type byte in a block, the argument is not reduced: 128 is refused although 128
  // modulo 128 would be 0, a known type.
  for (int type : {-1, 103, 127, 128}) {
    Bytes block = InsertBlock(5);
    const Bytes before = block;
    EXPECT_FALSE(ChangeMfxType(block, type, false)) << type;
    EXPECT_FALSE(ChangeMfxType(block, type, true)) << type;
    EXPECT_EQ(block, before);
  }
}

}  // namespace
}  // namespace pel
