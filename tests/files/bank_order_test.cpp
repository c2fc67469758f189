#include <gtest/gtest.h>

#include "app/model_profile.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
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

// A combination with its programs changes form as a whole: the combination
// and every program it carries each through its part's one conversion, the
// blocks in their places; a MOSS program keeps its one form.
TEST(CombiWithPrograms, ConvertsBetweenTheFullAndTheLeFormsPartByPart) {
  const auto program = [](const Bytes& p, int size) {
    Bytes out;
    EXPECT_EQ(ConvertProgramRecord(p, size, out), "");
    return out;
  };
  const auto combination = [](const Bytes& c, int size) {
    Bytes out;
    EXPECT_EQ(ConvertCombiRecord(c, size, out), "");
    return out;
  };
  const Bytes full = PatternedRecord(form::kCombi, 1), le = PatternedRecord(form::kLeCombi, 2);
  const Bytes p0 = PatternedRecord(form::kProgram, 3), p4 = PatternedRecord(form::kProgram, 4);
  const Bytes q1 = PatternedRecord(form::kLeProgram, 5), q7 = PatternedRecord(form::kLeProgram, 6);
  const Bytes moss = PatternedRecord(form::kMossProgram, 7);
  struct Case {
    const char* name;
    Bytes text;
    int size;
    Bytes expected;
  };
  const Case cases[] = {
      {"full, narrowed", WithBlocks(full, {{0, p0}, {4, p4}, {5, moss}}), form::kLeCombi,
       WithBlocks(combination(full, form::kLeCombi),
                  {{0, program(p0, form::kLeProgram)}, {4, program(p4, form::kLeProgram)}, {5, moss}})},
      {"LE, widened", WithBlocks(le, {{1, q1}, {7, q7}}), form::kCombi,
       WithBlocks(combination(le, form::kCombi), {{1, program(q1, form::kProgram)}, {7, program(q7, form::kProgram)}})},
      {"an LE combination carrying full programs", WithBlocks(le, {{0, p0}, {1, q1}}), form::kLeCombi,
       WithBlocks(le, {{0, program(p0, form::kLeProgram)}, {1, q1}})},
      {"already of the form", WithBlocks(full, {{0, p0}}), form::kCombi, WithBlocks(full, {{0, p0}})},
      {"bare, narrowed", full, form::kLeCombi, combination(full, form::kLeCombi)},
      {"bare, widened", le, form::kCombi, combination(le, form::kCombi)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    ASSERT_EQ(ConvertCombiWithPrograms(c.text, c.size, out), "");
    EXPECT_EQ(out, c.expected);
    Bytes bare;
    ASSERT_EQ(ConvertBareCombi(c.text, c.size, bare), "");
    EXPECT_EQ(bare, c.expected.substr(0, static_cast<std::size_t>(c.size)));
  }
  // Narrowed and widened again, every byte the two forms share is kept.
  Bytes narrowed, widened;
  const Bytes text = WithBlocks(full, {{2, p4}});
  ASSERT_EQ(ConvertCombiWithPrograms(text, form::kLeCombi, narrowed), "");
  ASSERT_EQ(ConvertCombiWithPrograms(narrowed, form::kCombi, widened), "");
  EXPECT_EQ(widened, WithBlocks(combination(combination(full, form::kLeCombi), form::kCombi),
                                {{2, program(program(p4, form::kLeProgram), form::kProgram)}}));
}

// What holds no whole combination and whole program blocks has no other form:
// refused with why, the output untouched.
TEST(CombiWithPrograms, WhatIsNotWholeBlocksIsRefused) {
  const Bytes le = PatternedRecord(form::kLeCombi, 2), q1 = PatternedRecord(form::kLeProgram, 5);
  const Bytes leText = WithBlocks(le, {{0, q1}});
  struct Case {
    const char* name;
    Bytes text;
    int size;
    std::string why;
  };
  const Case cases[] = {
      {"bytes after the record that are no block", le + "tail", form::kCombi,
       "it is 356 bytes long: no combination of 448 or 352 bytes, bare or followed by whole program blocks"},
      {"a block cut short", leText.substr(0, leText.size() - 1), form::kCombi,
       "it is 815 bytes long: no combination of 448 or 352 bytes, bare or followed by whole program blocks"},
      {"a block of no program size", WithBlocks(PatternedRecord(form::kCombi, 1), {{3, PatternedRecord(100, 9)}}),
       form::kLeCombi, "it is 568 bytes long: no combination of 448 or 352 bytes, bare or followed by whole program blocks"},
      {"shorter than a combination", PatternedRecord(300, 1), form::kCombi,
       "it is 300 bytes long: no combination of 448 or 352 bytes, bare or followed by whole program blocks"},
      {"a program", PatternedRecord(form::kProgram, 1), form::kLeCombi,
       "it is 540 bytes long: no combination of 448 or 352 bytes, bare or followed by whole program blocks"},
      {"no form of that size", leText, 500, "there is no form of combinations of 500 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out = "untouched", bare = "untouched";
    EXPECT_EQ(ConvertCombiWithPrograms(c.text, c.size, out), c.why);
    EXPECT_EQ(ConvertBareCombi(c.text, c.size, bare), c.why);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(bare, "untouched");
  }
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
