#include <gtest/gtest.h>

#include "app/model_profile.h"
#include "app/triton_image.h"
#include "files/bank_order.h"
#include "files/combi_with_programs.h"
#include "support/model_profiles.h"
#include "support/records.h"

namespace pel {
namespace {

using test::PatternedRecord;
using test::Profile;

TEST(BankOrder, MapsTimbreBankBytesToImageBanks) {
  const ModelProfile studio = Profile(kModelTritonStudio);
  for (int b = 0; b <= 6; ++b) EXPECT_EQ(BankOrder(studio, b), b) << b;  // A-F, GM
  EXPECT_EQ(BankOrder(studio, 7), kFirstGmVariationImageBank);           // g 1
  EXPECT_EQ(BankOrder(studio, 7), GmImageBank(studio, 1));
  EXPECT_EQ(BankOrder(studio, 16), GmImageBank(studio, kGmDrumBank));    // g d
  EXPECT_EQ(BankOrder(studio, 17), 7);                                   // EXB A
  EXPECT_EQ(BankOrder(studio, 23), 13);                                  // EXB G
  EXPECT_EQ(BankOrder(studio, 24), -1);                                  // the Studio has seven
  EXPECT_EQ(BankOrder(studio, -1), -1);
  EXPECT_EQ(BankOrder(studio, 200), -1);

  const ModelProfile rack = Profile(kModelTritonRack);
  EXPECT_EQ(BankOrder(rack, 24), 14);  // the Rack's eighth EXB bank
  EXPECT_EQ(ExbNumberOfProgramImageBank(rack, BankOrder(rack, 24)), 7);

  const ModelProfile kbd = Profile(kModelTriton);
  EXPECT_EQ(BankOrder(kbd, 17), -1);  // no EXB banks
  EXPECT_EQ(BankOrder(kbd, 10), GmImageBank(kbd, 4));

  const ModelProfile le = Profile(kModelTritonLE);
  EXPECT_EQ(BankOrder(le, 3), 3);
  EXPECT_EQ(BankOrder(le, 4), GmBankImageIndex(le));
  for (int b = 5; b < kBankOrderSize; ++b) EXPECT_EQ(BankOrder(le, b), -1) << b;  // no variations
}

TEST(BankOrder, EveryBankItNamesIsAProgramBankOfTheImageOnEveryModel) {
  for (const auto& m : test::AllModels()) {
    const ModelProfile p = Profile(m.code, m.extreme);
    for (int b = 0; b < kBankOrderSize; ++b) {
      const int bank = BankOrder(p, b);
      if (bank >= 0) {
        EXPECT_TRUE(TritonImage::ValidProgramCell(bank, 0)) << m.name << " " << b;
      }
    }
  }
}

TEST(ProgramRecordSize, ToldByByte205) {
  Bytes program(540, '\0');
  program[204] = 0x0B;
  EXPECT_EQ(GetProgramRecordSize(program), 604);
  program[204] = 0x0A;
  EXPECT_EQ(GetProgramRecordSize(program), 540);
  program[204] = static_cast<char>(0xFF);
  EXPECT_EQ(GetProgramRecordSize(program), 604);
  EXPECT_EQ(GetProgramRecordSize(""), -1);
  EXPECT_EQ(GetProgramRecordSize(Bytes(204, '\x03')), -1);  // no byte 205
  EXPECT_EQ(GetProgramRecordSize(Bytes(205, '\x03')), 604);
}

Bytes WithBlocks(const Bytes& combi, const std::vector<std::pair<int, Bytes>>& blocks) {
  Bytes out = combi;
  for (const auto& [t, prog] : blocks) out += EmbeddedProgramOpenTag(t) + prog + EmbeddedProgramCloseTag(t);
  return out;
}

TEST(CombiWithPrograms, ReadsAndRebuildsTimbreBlocks) {
  const Bytes combi = PatternedRecord(448, 1);
  const Bytes p2 = PatternedRecord(540, 2), p3 = PatternedRecord(540, 3), p5 = PatternedRecord(540, 5);
  for (int t = 0; t < 8; ++t) EXPECT_TRUE(GetEmbeddedProgram(combi, t).empty()) << t;

  const Bytes text = WithBlocks(combi, {{2, p2}, {3, p3}});
  EXPECT_EQ(text.size(), 448u + 2 * 560u);  // each block is 20 bytes longer than its program
  EXPECT_EQ(GetEmbeddedProgram(text, 2), p2);
  EXPECT_EQ(GetEmbeddedProgram(text, 3), p3);
  EXPECT_TRUE(GetEmbeddedProgram(text, 4).empty());
  EXPECT_TRUE(GetEmbeddedProgram(text, 8).empty());

  // An empty program removes the block; the others stay in timbre order.
  EXPECT_EQ(SetEmbeddedProgram(text, "", 3, 448), WithBlocks(combi, {{2, p2}}));
  EXPECT_EQ(SetEmbeddedProgram(text, p5, 5, 448), WithBlocks(combi, {{2, p2}, {3, p3}, {5, p5}}));
  EXPECT_EQ(SetEmbeddedProgram(text, p5, 2, 448), WithBlocks(combi, {{2, p5}, {3, p3}}));
  // A bare combination gets only the one block.
  EXPECT_EQ(SetEmbeddedProgram(combi, p5, 5, 448), WithBlocks(combi, {{5, p5}}));

  // The Triton LE: a 352-byte combination with 444-byte programs.
  const ModelProfile le = Profile(kModelTritonLE);
  const Bytes leCombi = PatternedRecord(352, 7), leProg = PatternedRecord(444, 8);
  const Bytes leText = SetEmbeddedProgram(leCombi, leProg, 0, le);
  EXPECT_EQ(leText, WithBlocks(leCombi, {{0, leProg}}));
  EXPECT_EQ(GetEmbeddedProgram(leText, 0), leProg);
}

TEST(CombiWithPrograms, BrokenTagsGiveNothing) {
  const Bytes combi(448, 'c');
  // A closing tag without its opening tag gives no program (not the record).
  EXPECT_TRUE(GetEmbeddedProgram(combi + "xxxx" + EmbeddedProgramCloseTag(1), 1).empty());
  // An opening tag without its closing tag.
  EXPECT_TRUE(GetEmbeddedProgram(combi + EmbeddedProgramOpenTag(1) + "xxxx", 1).empty());
  // A closing tag before the opening tag.
  EXPECT_TRUE(GetEmbeddedProgram(combi + EmbeddedProgramCloseTag(1) + EmbeddedProgramOpenTag(1) + "x", 1).empty());
}

// The blocks are found by position: a combination named like a timbre's
// opening tag, and a program holding another timbre's closing tag, give each
// timbre its own program.
TEST(CombiWithPrograms, RecordsSpellingTagsDoNotMoveTheBlocks) {
  Bytes combi = PatternedRecord(448, 1);
  rec::Put(combi, 1, EmbeddedProgramOpenTag(2) + "x" + EmbeddedProgramCloseTag(2));
  Bytes p2 = PatternedRecord(540, 2), p3 = PatternedRecord(540, 3);
  rec::Put(p2, 1, EmbeddedProgramCloseTag(3) + EmbeddedProgramOpenTag(3));
  rec::Put(p3, 1, EmbeddedProgramCloseTag(2));
  const Bytes text = WithBlocks(combi, {{2, p2}, {3, p3}});
  EXPECT_EQ(GetEmbeddedProgram(text, 2), p2);
  EXPECT_EQ(GetEmbeddedProgram(text, 3), p3);
  EXPECT_EQ(GetEmbeddedProgram(text, 2, 448), p2);
  EXPECT_TRUE(GetEmbeddedProgram(text, 1).empty());
  EXPECT_EQ(SetEmbeddedProgram(text, PatternedRecord(540, 9), 3, 448), WithBlocks(combi, {{2, p2}, {3, PatternedRecord(540, 9)}}));
  // A bare combination whose name spells a whole block gives nothing.
  Bytes named = PatternedRecord(448, 4);
  rec::Put(named, 1, EmbeddedProgramOpenTag(0) + "abc" + EmbeddedProgramCloseTag(0));
  EXPECT_TRUE(GetEmbeddedProgram(named, 0).empty());
}

TEST(CombiWithPrograms, TagsFoundPastSixteenBitPositions) {
  // A library text longer than 32767 bytes still finds its later blocks.
  Bytes text;
  for (int n = 0; n < 100; ++n) text += WrapArrangementBlock(n, PatternedRecord(448, n) + "tail");
  ASSERT_GT(text.size(), 40000u);
  EXPECT_EQ(GetArrangementBlock(99, text), PatternedRecord(448, 99) + "tail");
  EXPECT_EQ(GetArrangementBlock(0, text), PatternedRecord(448, 0) + "tail");
  EXPECT_TRUE(GetArrangementBlock(100, text).empty());
}

TEST(ArrangementBlock, WrapsWithFourDigitNumbers) {
  const Bytes block = WrapArrangementBlock(7, "abc");
  EXPECT_EQ(block, ">c_arr0007abc<c_arr0007");
  EXPECT_EQ(GetArrangementBlock(7, "junk" + block + "junk"), "abc");
  EXPECT_TRUE(GetArrangementBlock(7, "<c_arr0007abc>c_arr0007").empty());
  EXPECT_EQ(ArrangementBlockNumber(12345), "12345");
  EXPECT_EQ(GetArrangementBlock(12345, WrapArrangementBlock(12345, "z")), "z");
}

}  // namespace
}  // namespace pel
