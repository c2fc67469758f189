/*
 * Checks how a 24-row effect window and the parameter list are filled from a packed effect block.
 * Both paths take the block, an effect type number and a set of text formatters, and look up the
 * type's descriptors to find each field's bits, range and keyword. The window places a value on
 * the row of its parameter number and moves the wet/dry fields to a group of their own; the list
 * writes rows in descriptor order, with a header row pointing at them. Most tests pass fake
 * formatters, so the text shows which formatter ran and with what number; one test uses the real
 * ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/bytes.h"
#include "app/model_profile.h"
#include "effect_tables/mfx_decoders.h"
#include "effects/effect_formatters.h"
#include "effects/mfx_default_blocks.h"
#include "effects/mfx_packing.h"
#include "param_lists/parameter_list.h"

namespace pel {
namespace {

// Formatters that show which one was asked, with what.
std::string FakeValue(std::string_view keyword, int v) {
  // The keyword stays in the result, so a wrong descriptor or a wrong number shows in the text:
  // AMPSYM with 2 gives "[AMPSYM]2".
  return "[" + std::string(keyword) + "]" + std::to_string(v);
}
std::string FakeDryWet(int v) { return "dw" + std::to_string(v); }
std::string FakeDryWetSigned(int v) { return "sdw" + std::to_string(v); }
std::string FakeSource(int v) { return "src" + std::to_string(v); }
// The pointers are matched to the members by position. The two dry/wet fakes have the same
// signature, so a swap would compile; only their "dw" and "sdw" prefixes tell them apart.
const MfxTextFormatters kFmt{&FakeValue, &FakeDryWet, &FakeDryWetSigned, &FakeSource};

// All bytes are zero except the type at position 17, so a field the test does not set reads as 0.
Bytes Block(int type) {
  Bytes b(24, '\0');
  rec::Set(b, 17, type);
  return b;
}

// Builds a descriptor with one bit field; the other two parts stay empty, so it is not a
// three-part row. A part such as {5, 7, 0} is byte 5, bits 7 to 0. `sign` is the modulus taken off
// a stored value that lies above `max`. The casts narrow: bounds must fit 16 signed bits and
// `param` 8 unsigned bits.
MfxParamDescriptor Desc(std::string_view name, MfxFieldPart part, int min, int max,
                        std::string_view keyword, int param, int sign = 0) {
  MfxParamDescriptor d;
  d.name = name;
  d.parts = {part, {}, {}};
  d.min = static_cast<std::int16_t>(min);
  d.max = static_cast<std::int16_t>(max);
  d.keyword = keyword;
  d.param = static_cast<std::uint8_t>(param);
  d.signModulus = static_cast<std::uint16_t>(sign);
  return d;
}

TEST(MfxWindowDecoder, ParameterRowsShowNameRangeValueAndMarks) {
  MfxWindowModel w;
  Bytes b = Block(1);
  rec::Set(b, 1, 2);     // "AMP Simulator" 0..2
  rec::Set(b, 2, 40);    // WL
  rec::Set(b, 3, 5);     // WS
  rec::Set(b, 4, 0xF6);  // WA -10
  FillMfxWindow(w, b, 1, kFmt);
  const MfxWindowRow& r = w.rows[0];
  EXPECT_TRUE(r.visible);
  EXPECT_EQ(r.label, "AMP Simulator");
  EXPECT_EQ(r.min, 0);
  EXPECT_EQ(r.max, 2);
  EXPECT_EQ(r.value, 2);
  // One mark for each value of the range: 0..2 gives 2 - 0 + 1 = 3.
  EXPECT_EQ(r.marks, 3);
  EXPECT_EQ(r.valueText, "[AMPSYM]2");
  // The wet/dry rows fill the group and leave their own rows hidden.
  for (int i = 1; i < 24; ++i) EXPECT_FALSE(w.rows[i].visible) << i;
  // The tags hold the parameter numbers as text, which ties each control of the group to its
  // field: level 1, source 2, amount 3. The amount byte F6h is 246, above the maximum of 100, so
  // it shows 246 - 256 = -10, as a bare number without a formatter.
  EXPECT_EQ(w.wetDry.levelTag, "1");
  EXPECT_EQ(w.wetDry.levelValue, 40);
  EXPECT_EQ(w.wetDry.levelMax, 100);
  EXPECT_EQ(w.wetDry.levelText, "dw40");
  EXPECT_EQ(w.wetDry.sourceCaption, "src5");
  EXPECT_EQ(w.wetDry.sourceTag, "2");
  EXPECT_EQ(w.wetDry.amountTag, "3");
  EXPECT_EQ(w.wetDry.amountMin, -100);
  EXPECT_EQ(w.wetDry.amountMax, 100);
  EXPECT_EQ(w.wetDry.amountValue, -10);
  EXPECT_EQ(w.wetDry.amountText, "-10");
}

TEST(MfxWindowDecoder, SignedWholeBytes) {
  // "9C~64" with modulus 256: 9Ch -100, 64h 100, 0 0, 65h -155 (never clamped).
  const MfxParamDescriptor d = Desc("Amt", {5, 7, 0}, -100, 100, "N", 4, 256);
  // The wrap is decided by the maximum and not by the top bit: 64h is 100 and stays, while 65h is
  // 101, one above it, and becomes 101 - 256 = -155. That lies below the minimum and still reaches
  // the row and its text unchanged.
  const struct { int stored, shown; } cases[] = {{0x9C, -100}, {0x64, 100}, {0, 0}, {0x65, -155}};
  for (const auto& c : cases) {
    MfxWindowModel w;
    Bytes b = Block(2);
    rec::Set(b, 5, c.stored);
    ShowMfxParameter(w, b, d, kFmt);
    EXPECT_EQ(w.rows[4].value, c.shown);
    EXPECT_EQ(w.rows[4].valueText, "[N]" + std::to_string(c.shown));
    EXPECT_EQ(w.rows[4].marks, 13);
  }
}

TEST(MfxWindowDecoder, MarksFollowTheRange) {
  // Up to 20 values get a mark each: 0..19 gives 20 and -4..4 gives 9. From 21 values on, as in
  // 0..20 or the 37 of -18..18, the count is fixed at 13.
  const struct { int min, max, marks; } cases[] = {{0, 1, 2}, {0, 19, 20}, {0, 20, 13}, {-18, 18, 13},
                                                   {-4, 4, 9}};
  for (const auto& c : cases) {
    MfxWindowModel w;
    ShowMfxParameter(w, Block(2), Desc("x", {1, 7, 0}, c.min, c.max, "N", 7), kFmt);
    EXPECT_EQ(w.rows[7].marks, c.marks) << c.min << ".." << c.max;
  }
}

TEST(MfxWindowDecoder, LevelTextByKeyword) {
  Bytes b = Block(2);
  rec::Set(b, 1, 30);
  // The keyword of a "WL" field picks the text: dry/wet, signed dry/wet, or the bare number for
  // "N". "ATM" gives no text, yet the level value is set in all four cases.
  const struct { std::string_view keyword; std::string text; } cases[] = {
      {"D~W", "dw30"}, {"-Wet~Wet", "sdw30"}, {"N", "30"}, {"ATM", ""}};
  for (const auto& c : cases) {
    MfxWindowModel w;
    // The leftover text makes the "ATM" case tell: it must end empty, so the clearing has to
    // remove what an earlier effect showed.
    w.wetDry.levelText = "old";
    ClearMfxParameterRows(w);
    ShowMfxParameter(w, b, Desc("WL", {1, 7, 0}, 0, 100, c.keyword, 9), kFmt);
    EXPECT_EQ(w.wetDry.levelText, c.text) << c.keyword;
    EXPECT_EQ(w.wetDry.levelValue, 30);
  }
}

TEST(MfxWindowDecoder, ThreePartRowsAndSignedNineBitFields) {
  // Type 50 "L Delay:Adjust" (11[7-0]+12[7], -250..250, modulus 512): 262 is -250.
  MfxWindowModel w;
  Bytes b = GetDefaultMfxBlock(50) + Bytes(4, '\0');
  // The nine-bit value has its high eight bits in byte 11 and its lowest in bit 7 of byte 12: 131
  // * 2 + 0 = 262, above 250, so 262 - 512 = -250.
  rec::Set(b, 11, 131);
  rec::SetBit(b, 12, 7, false);
  FillMfxWindow(w, b, 50, kFmt);
  const MfxParamDescriptor& d = *FindMfxDescriptor(50, 4);
  ASSERT_TRUE(d.ThreePart());
  EXPECT_EQ(w.rows[4].value, -250);
  EXPECT_EQ(w.rows[4].min, -250);
  EXPECT_EQ(w.rows[4].max, 250);
  EXPECT_TRUE(w.rows[4].visible);
  // Type 47 delay times are 16-bit three-part rows; "WL" shows the bare number.
  MfxWindowModel w47;
  Bytes b47 = Block(47);
  // The high byte comes first: 6800 is 26 * 256 + 144.
  rec::Set(b47, 13, 6800 / 256);
  rec::Set(b47, 14, 6800 % 256);
  rec::Set(b47, 8, 77);
  FillMfxWindow(w47, b47, 47, kFmt);
  EXPECT_EQ(w47.rows[5].value, 6800);
  EXPECT_EQ(w47.rows[5].valueText, "[msec680]6800");
  EXPECT_EQ(w47.wetDry.levelText, "77");
  for (int hidden : {7, 8, 9, 15, 16, 17, 18}) EXPECT_FALSE(w47.rows[hidden].visible) << hidden;
}

TEST(MfxWindowDecoder, ClearingHidesEverythingAndTypeZeroShowsNothing) {
  MfxWindowModel w;
  FillMfxWindow(w, GetDefaultMfxBlock(6), 6, kFmt);
  EXPECT_TRUE(w.rows[0].visible);
  const std::string tag = w.wetDry.levelTag;
  // No clearing call stands between the two fills, so the fill itself must drop the rows of the
  // effect shown before.
  FillMfxWindow(w, GetDefaultMfxBlock(0), 0, kFmt);
  for (const MfxWindowRow& r : w.rows) {
    EXPECT_FALSE(r.visible);
    EXPECT_EQ(r.label, "");
    EXPECT_EQ(r.valueText, "");
  }
  EXPECT_EQ(w.wetDry.levelText, "");
  EXPECT_EQ(w.wetDry.amountText, "");
  EXPECT_EQ(w.wetDry.levelTag, tag);  // the sliders keep their settings
  // A type number of 103 is accepted as well and leaves every row hidden.
  FillMfxWindow(w, GetDefaultMfxBlock(0), 103, kFmt);
  for (const MfxWindowRow& r : w.rows) EXPECT_FALSE(r.visible);
}

TEST(MfxWindowDecoder, ALaterDescriptorOfTheSameNumberWins) {
  MfxWindowModel w;
  Bytes b = Block(2);
  rec::Set(b, 1, 1);
  rec::Set(b, 2, 2);
  // Both descriptors carry number 3 but read different bytes, 1 and 2, so label and value together
  // show that the second replaced the whole row.
  ShowMfxParameter(w, b, Desc("first", {1, 7, 0}, 0, 9, "N", 3), kFmt);
  ShowMfxParameter(w, b, Desc("second", {2, 7, 0}, 0, 9, "N", 3), kFmt);
  EXPECT_EQ(w.rows[3].label, "second");
  EXPECT_EQ(w.rows[3].value, 2);
}

TEST(MfxWindowDecoder, ShowsWhatThePackerStored) {
  // A value packed as a parameter change shows on its row.
  MfxWindowModel w;
  Bytes b = GetDefaultMfxBlock(92) + Bytes(4, '\0');
  // The last two arguments are the 7-bit halves of a 14-bit two's complement number: 127 * 128 +
  // 118 = 16374, and 16374 - 16384 = -10. In the next call, 16382 gives -2.
  PackMfxParameter(b, 92, 3, 127, 118);  // "Wah Sweep Range" -10
  PackMfxParameter(b, 92, 12, 127, 126);  // "Low Cutoff :Gain" -2
  FillMfxWindow(w, b, 92, kFmt);
  EXPECT_EQ(w.rows[3].value, -10);
  EXPECT_EQ(w.rows[12].value, -2);
  // The top five bits of byte 11 hold -10 as 32 - 10 = 22.
  EXPECT_EQ(rec::Get(b, 11) >> 3, 22);
}

// --- Parameter-list rows --------------------------------------------------

TEST(MfxListDecoder, TypeZeroBlanksTheSlotAndWritesAnEmptyHeader) {
  ParameterList list;
  // A row left in the middle of the slot's range must be overwritten, not skipped because the type
  // has no parameters.
  list.Set(1205, ParameterListRow{{"stale"}});
  // Slot 2 owns the 24 rows from 1000 + 2 * 100 = 1200 to 1223. The fourth cell repeats the number
  // passed in, 77, even on blank rows.
  UpdateMfxParameterRows(list, ParameterListKind::Program, 77, GetDefaultMfxBlock(0), 2, 0, kFmt);
  for (int r = 1200; r <= 1223; ++r) {
    ASSERT_NE(list.Row(r), nullptr) << r;
    EXPECT_EQ(list.Row(r)->cells,
              (std::vector<std::string>{"", "0", "0", "77", "", "", ""})) << r;
  }
  ASSERT_NE(list.Row(14), nullptr);
  // The header holds the first and last row of the slot. With no parameters the last is first - 1,
  // 1199, so a walk from first to last runs zero times. The rows on either side of the slot stay
  // unset.
  EXPECT_EQ(list.Row(14)->cells, (std::vector<std::string>{"INSERT FX 3", "1200", "1199", "0", ""}));
  EXPECT_EQ(list.Row(1199), nullptr);
  EXPECT_EQ(list.Row(1224), nullptr);
}

TEST(MfxListDecoder, RowsFollowTheListOrderWithWetDryNames) {
  ParameterList list;
  Bytes b = Block(1);
  rec::Set(b, 1, 1);
  rec::Set(b, 2, 60);
  rec::Set(b, 3, 4);
  rec::Set(b, 4, 0xF6);
  UpdateMfxParameterRows(list, ParameterListKind::Combi, 13, b, 0, 1, kFmt);
  using Cells = std::vector<std::string>;
  // The cells are name, minimum, maximum, the number passed in, parameter number, value and text.
  // Bounds from 0 up are written in hex, negative ones in decimal, so -100..100 becomes "-100" and
  // "&h64"; the source row has "0" for both. Wet/dry fields keep ordinary rows here, under longer
  // names.
  EXPECT_EQ(list.Row(1000)->cells, (Cells{"AMP Simulator", "&h00", "&h02", "13", "0", "1", "[AMPSYM]1"}));
  EXPECT_EQ(list.Row(1001)->cells, (Cells{"Level", "&h00", "&h64", "13", "1", "60", "dw60"}));
  EXPECT_EQ(list.Row(1002)->cells, (Cells{"Control Source", "0", "0", "13", "2", "4", "src4"}));
  EXPECT_EQ(list.Row(1003)->cells, (Cells{"Control Amount", "-100", "&h64", "13", "3", "-10", "-10"}));
  EXPECT_EQ(list.Row(1004)->cells, (Cells{"", "0", "0", "13", "", "", ""}));
  EXPECT_EQ(list.Row(11)->cells, (Cells{"INSERT FX 1", "1000", "1003", "0", ""}));
  // Reading the cells back must give the same bounds, whichever notation was used.
  EXPECT_EQ(ParameterListNumber(list.Row(1003)->Cell(1)), -100);
  EXPECT_EQ(ParameterListNumber(list.Row(1003)->Cell(2)), 100);
}

TEST(MfxListDecoder, TableOrderNotNumberOrderAndFullSlots) {
  ParameterList list;
  UpdateMfxParameterRows(list, ParameterListKind::Song, 61, GetDefaultMfxBlock(92), 5, 92, kFmt);
  // Row and parameter number differ: the first row holds parameter 13 and the second 12, so a
  // reader must take the number from cell 4 and not from the row's offset.
  EXPECT_EQ(list.Row(1500)->Cell(0), "Mid 1 Cutoff");
  EXPECT_EQ(list.Row(1500)->Cell(4), "13");
  EXPECT_EQ(list.Row(1501)->Cell(4), "12");
  EXPECT_EQ(list.Row(5)->cells, (std::vector<std::string>{"MASTER FX 1", "1500", "1523", "0", ""}));
  // A three-part row has decimal bounds.
  UpdateMfxParameterRows(list, ParameterListKind::Song, 62, GetDefaultMfxBlock(44), 6, 44, kFmt);
  // Index 11 is the place in the descriptor table, which gives row 1600 + 11 = 1611 for slot 6.
  const MfxParamDescriptor& first = MfxDescriptorsOf(44)[11];
  ASSERT_TRUE(first.ThreePart());
  EXPECT_EQ(list.Row(1611)->Cell(1), "0");
  EXPECT_EQ(list.Row(1611)->Cell(2), "6800");
  EXPECT_EQ(list.Row(7)->Cell(2), "1615");
  // Types with gaps in their numbers write one row per descriptor.
  UpdateMfxParameterRows(list, ParameterListKind::Program, 31, Block(47), 0, 47, kFmt);
  // The last row follows the count of descriptors, 15 here, and not the highest parameter number:
  // 1000 + 15 - 1 = 1014.
  EXPECT_EQ(list.Row(10)->Cell(2), "1014");
}

TEST(MfxListDecoder, HeaderRowsGroupsAndModes) {
  // Slots 0-4 are the insert effects and 5-6 the master effects, whose headers come earlier in the
  // list. Combi and Song share the row after Program's, so slot 2 is 14 for Program and 15 for the
  // others.
  const int program[7] = {10, 12, 14, 16, 18, 4, 6};
  for (int s = 0; s < 7; ++s) {
    EXPECT_EQ(MfxHeaderRow(ParameterListKind::Program, s), program[s]);
    EXPECT_EQ(MfxHeaderRow(ParameterListKind::Combi, s), program[s] + 1);
    EXPECT_EQ(MfxHeaderRow(ParameterListKind::Song, s), program[s] + 1);
  }
  // -1 marks a slot without a header row; callers must test for it before using it as a row.
  EXPECT_EQ(MfxHeaderRow(ParameterListKind::Program, 7), -1);
  const ModeNumbers m;
  EXPECT_EQ(ParameterListKindOfMode(m, m.ProgramEdit), ParameterListKind::Program);
  EXPECT_EQ(ParameterListKindOfMode(m, m.CombiEdit), ParameterListKind::Combi);
  EXPECT_EQ(ParameterListKindOfMode(m, m.Sequencer), ParameterListKind::Song);
  // Only the two edit modes and the sequencer have a list; the plain Program and Combi modes give
  // no kind.
  EXPECT_EQ(ParameterListKindOfMode(m, m.Program), std::nullopt);
  EXPECT_EQ(ParameterListKindOfMode(m, m.Combi), std::nullopt);
  // A slot outside 0-6 writes nothing.
  ParameterList list;
  UpdateMfxParameterRows(list, ParameterListKind::Program, 1, Block(1), 7, 1, kFmt);
  for (int r = 0; r <= ParameterList::kLastRow; ++r) ASSERT_EQ(list.Row(r), nullptr) << r;
}

TEST(MfxDecoders, UseTheEffectValueFormatters) {
  const MfxTextFormatters& fmt = EffectValueFormatters();
  // Type 63 "Routing" carries a keyword the formatters do not know.
  Bytes b = GetDefaultMfxBlock(63) + Bytes(4, '\0');
  MfxWindowModel w;
  FillMfxWindow(w, b, 63, fmt);
  EXPECT_EQ(w.rows[10].label, "Routing");
  EXPECT_EQ(w.rows[10].valueText, " ?");
  ParameterList list;
  UpdateMfxParameterRows(list, ParameterListKind::Program, 31, b, 0, 63, fmt);
  // The flag keeps the loop from passing without having met the "Routing" row.
  bool sawRouting = false;
  for (int r = 1000; r < 1000 + static_cast<int>(MfxDescriptorsOf(63).size()); ++r) {
    const ParameterListRow& row = *list.Row(r);
    if (row.Cell(0) == "Routing") {
      sawRouting = true;
      EXPECT_EQ(row.Cell(6), " ?");
    }
    // The text is compared with the formatter's result for the row's own value cell, so the two
    // cells must agree whatever the default block holds.
    if (row.Cell(0) == "Level") { EXPECT_EQ(row.Cell(6), FormatMfxDryWet(ParameterListNumber(row.Cell(5)))); }
    if (row.Cell(0) == "Control Source") {
      EXPECT_EQ(row.Cell(6), FormatMfxModSource(ParameterListNumber(row.Cell(5))));
    }
  }
  EXPECT_TRUE(sawRouting);
  // A signed wet/dry level uses the signed text.
  Bytes b20 = GetDefaultMfxBlock(20) + Bytes(4, '\0');
  MfxWindowModel w20;
  FillMfxWindow(w20, b20, 20, fmt);
  EXPECT_EQ(w20.wetDry.levelValue, -50);
  EXPECT_EQ(w20.wetDry.levelText, FormatMfxDryWetSigned(-50));
}

TEST(ParameterListNumbers, HexAndDecimalCells) {
  EXPECT_EQ(ParameterListNumber("&h7F"), 127);
  EXPECT_EQ(ParameterListNumber("&h00"), 0);
  EXPECT_EQ(ParameterListNumber("-100"), -100);
  EXPECT_EQ(ParameterListNumber("6800"), 6800);
  EXPECT_EQ(ParameterListNumber(""), 0);
  // Hex digits that cannot be read give 0, as an empty cell does, so a result of 0 does not prove
  // that the cell held a number.
  EXPECT_EQ(ParameterListNumber("&hZZ"), 0);
}

}  // namespace
}  // namespace pel
