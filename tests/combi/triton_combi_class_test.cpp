/*
 * Exercises the class that keeps a combination together with the programs its timbres play.
 * Initialize takes a bare record and appends a copy of each timbre's program from the image, or
 * takes a longer byte string, which already carries programs, as it stands. Renaming a program or
 * moving a timbre's reference changes that string, so the tests feed CData back into Initialize to
 * see that the change lasts. The last test runs 512 recorded combinations against programs from
 * the same recording.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/application.h"
#include "app/codec.h"
#include "app/initial_records.h"
#include "app/item_names.h"
#include "combi/triton_combi_class.h"
#include "files/bank_order.h"
#include "files/combi_with_programs.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::FormedProgram;
using test::PatternedRecord;

class CombiClassTest : public ::testing::Test {
 protected:
  explicit CombiClassTest(int model = kModelTriton) : app(dir.path()) { app.ChooseModel(model, false); }
  // A combination whose timbre t plays program pr[t] of bank bn[t].
  Bytes Combi(std::array<int, 8> bn, std::array<int, 8> pr) {
    Bytes c = PatternedRecord(app.Profile().CombiRecordLength(), 3);
    for (int t = 0; t < 8; ++t) {
      const int at = app.Profile().Combi.Timbre.start + 28 * t;
      rec::Set(c, at, pr[static_cast<std::size_t>(t)]);
      rec::Set(c, at + 1, bn[static_cast<std::size_t>(t)]);
    }
    return c;
  }
  test::TempDir dir;
  Application app;
};

TEST_F(CombiClassTest, InitializeEmbedsTheImageProgramsOnce) {
  TritonImage& image = app.Image();
  for (int k = 0; k < 8; ++k) ASSERT_EQ(image.PutProgram(0, k, FormedProgram(540, 100 + k)), "");
  const Bytes c = Combi({0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7});
  Triton_Combi_Class o(app.State());
  o.Initialize(c);
  // Here 448 + 8 * 560 = 4928 bytes; the extra length is what tells the next Initialize that the
  // programs are already in.
  EXPECT_EQ(o.CData.size(), 448u + 8 * (540 + 20));  // each block 20 longer than its program
  EXPECT_EQ(o.COMBI_DATA(), c);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(GetEmbeddedProgram(o.CData, t), image.Program(0, t));
  const Bytes once = o.CData;
  o.Initialize(o.CData);  // longer than a record: taken as it stands
  EXPECT_EQ(o.CData, once);
  // Embedded programs win over the image.
  ASSERT_EQ(image.PutProgram(0, 3, FormedProgram(540, 999)), "");
  o.Initialize(once);
  EXPECT_EQ(o.Program_Data(3), FormedProgram(540, 100 + 3));
}

TEST_F(CombiClassTest, BankNamesNumbersAndOtherFields) {
  // Bank bytes from ProgramBankCount on are the GM banks: the first reads GM, + 3 reads g 3 and +
  // 10 reads g d. Their programs are numbered from 1, so byte 7 shows as 008, while bank A's count
  // from 0.
  const int gm = app.Profile().ProgramBankCount;
  Bytes c = Combi({0, gm, gm + 3, gm + 10, 5, 40, 1, 0}, {0, 0, 7, 9, 1, 2, 3, 4});
  const CombiLayout& L = app.Profile().Combi;
  rec::Set(c, L.ArpCommon.start, 120);
  // 0x05 is binary 101: bit 0 turns the arpeggiator on, bit 1 is A's and clear, bit 2 is B's and
  // set.
  rec::Set(c, L.ArpCommon.start + 1, 0x05);  // on, A stopped, B running
  rec::Set(c, L.ArpA.start, 10);
  // Bit 5 counts 256, so with the byte before it the pattern is 256 + 10 = 266.
  rec::Set(c, L.ArpA.start + 1, 0x20);
  rec::Set(c, L.IfxStarts[2] + 16, 0x80 + 12);  // type 12 (bit 7 ignored)
  rec::Set(c, L.IfxStarts[2] + 17, 0x40);
  rec::Set(c, L.Timbre.start + 2, 0x40);  // timbre 1 status EXT
  Triton_Combi_Class o(app.State());
  o.Initialize(c);
  EXPECT_EQ(o.BankName(0), "A");
  EXPECT_EQ(o.ProgramNo(0), "000");
  EXPECT_EQ(o.BankName(1), "GM");
  EXPECT_EQ(o.ProgramNo(1), "001");
  EXPECT_EQ(o.BankName(2), "g 3");
  EXPECT_EQ(o.ProgramNo(2), "008");
  EXPECT_EQ(o.BankName(3), "g d");
  EXPECT_EQ(o.GetBn(3), gm + 10);
  EXPECT_EQ(o.BankName(4), "F");
  EXPECT_EQ(o.BankName(5), "");  // a byte naming no bank: no program, none made up
  EXPECT_EQ(o.Program_Data(5), "");
  EXPECT_EQ(o.ProgramName(5), "");
  EXPECT_TRUE(GetEmbeddedProgram(o.CData, 5).empty());
  EXPECT_EQ(o.ArpBpm(), "120 bpm");
  EXPECT_EQ(o.ArpeggioABOn(), 1);
  EXPECT_EQ(o.ArpeggioOn(0), 0);
  EXPECT_EQ(o.ArpeggioOn(1), 1);
  EXPECT_EQ(o.Arpeggio(0), GetPatternName(app.Image(), 266));
  EXPECT_EQ(o.InsertFX(2), NameAt(app.State().Names.EffectTypeNames, 12));
  EXPECT_EQ(o.InsertFXOn(2), 1);
  EXPECT_EQ(o.StatusOn(0), 2);
  EXPECT_EQ(o.ProgramName(8), "");  // out of range: nothing
  EXPECT_EQ(o.GetBn(-1), 0);
}

TEST_F(CombiClassTest, RenamesAndLocations) {
  ASSERT_EQ(app.Image().PutProgram(1, 9, FormedProgram(540, 9)), "");
  Triton_Combi_Class o(app.State());
  o.Rename("Pad");
  EXPECT_TRUE(o.CData.empty());
  o.Initialize(Combi({1, 1, 1, 1, 1, 1, 1, 1}, {9, 9, 9, 9, 9, 9, 9, 9}));
  o.Rename("Pad");
  // Names fill 16 bytes: Pad gets 13 blanks, and the longer name below is cut after 16 characters.
  EXPECT_EQ(o.Name, "Pad" + std::string(13, ' '));
  EXPECT_EQ(o.CData.substr(0, 16), o.Name);
  o.Rename("A name of twenty ch");
  EXPECT_EQ(o.Name, "A name of twenty");
  // All eight timbres play B009, yet each carries its own copy, so the rename touches timbre 4 and
  // not timbre 3.
  o.RenameProgram(4, "Lead");
  EXPECT_EQ(o.ProgramName(4), "Lead" + std::string(12, ' '));
  EXPECT_EQ(GetEmbeddedProgram(o.CData, 4).substr(0, 16), "Lead" + std::string(12, ' '));
  EXPECT_EQ(GetEmbeddedProgram(o.CData, 3), FormedProgram(540, 9));
  const Bytes data4 = o.Program_Data(4);
  // This moves the reference to A077 and leaves the carried program alone. Initialize keeps it
  // too, since carried programs go before the image's.
  o.SetChProgram(4, 0, 77);
  o.Initialize(o.CData);
  EXPECT_EQ(o.BankName(4), "A");
  EXPECT_EQ(o.ProgramNo(4), "077");
  EXPECT_EQ(o.ProgramName(4), "Lead" + std::string(12, ' '));
  EXPECT_EQ(o.Program_Data(4), data4);
}

TEST(CombiClassLe, ShortRecordsAndOneInsertEffect) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTritonLE, false);
  ASSERT_EQ(app.Image().PutProgram(0, 0, FormedProgram(444, 1)), "");
  Bytes c = PatternedRecord(352, 2);
  // Timbres start at 129 in the LE's 352-byte record, so 129 and 130 are timbre 0's program and
  // bank, and + 28 gives timbre 1's.
  rec::Set(c, 129, 0);
  rec::Set(c, 130, 0);
  rec::Set(c, 129 + 28, 0);
  rec::Set(c, 130 + 28, 6);  // a GM variation byte: no bank on the LE
  Triton_Combi_Class o(app.State());
  o.Initialize(c);
  EXPECT_EQ(o.COMBI_DATA(), c);
  EXPECT_EQ(o.Program_Data(0), FormedProgram(444, 1));
  EXPECT_EQ(o.Program_Data(1), "");  // none made up
  // The LE's record has one insert effect; the other four read as type 0 instead of whatever bytes
  // follow.
  for (int k = 1; k < 5; ++k) EXPECT_EQ(o.InsertFX(k), NameAt(app.State().Names.EffectTypeNames, 0)) << k;
}

// Real combinations of a Triton keyboard with the programs of their timbres
// in the image: banks A and B whole, C000-C116.
TEST(CombiClassReal, NamesEveryTimbreOnTheLoadedBanks) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "full-korgtriton-midiox.syx");
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Drops 11 leading bytes and the closing one, 12 in all, before decoding.
  const Bytes data = DecodeSysexData(std::string_view(file).substr(11, file.size() - 12));
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  // The 512 combinations end where the programs begin: 338258 + 512 * 448 = 567634.
  constexpr std::size_t kCombis = 338258, kPrograms = 567634;
  for (int n = 0; n < 128 * 2 + 117; ++n)
    ASSERT_EQ(app.Image().PutProgram(n / 128, n % 128, data.substr(kPrograms + static_cast<std::size_t>(n) * 540, 540)), "");

  Triton_Combi_Class o(app.State());
  o.Initialize(data.substr(kCombis, 448));
  EXPECT_EQ(o.Name, "Romance Layers  ");
  bool piano = false, kit = false;
  for (int t = 0; t < 8; ++t) {
    if (o.BankName(t) == "A" && o.ProgramNo(t) == "033") {
      EXPECT_EQ(o.ProgramName(t), "Romance Piano   ");
      piano = true;
    }
    if (o.BankName(t) == "B" && o.ProgramNo(t) == "116") {
      EXPECT_EQ(o.ProgramName(t), "Percussion Kit  ");
      kit = true;
    }
  }
  EXPECT_TRUE(piano);
  EXPECT_TRUE(kit);

  int named = 0;
  for (std::size_t n = 0; n < 512; ++n) {
    // The same object is filled again for each combination, so anything left from the one before
    // would show as a wrong name or bank.
    o.Initialize(data.substr(kCombis + n * 448, 448));
    for (int t = 0; t < 8; ++t) {
      const int bn = o.GetBn(t), pr = o.GetPr(t);
      if (bn > 2 || (bn == 2 && pr > 116)) continue;  // drawn from banks not in this image
      const Bytes& program = app.Image().Program(bn, pr);
      ASSERT_EQ(o.ProgramName(t), program.substr(0, 16)) << n << " " << t;
      EXPECT_EQ(o.BankName(t), std::string(1, static_cast<char>('A' + bn)));
      const int cat = rec::Get(program, app.Profile().Program.CategoryOffset) % 16;
      EXPECT_EQ(o.ProgramCat(t), app.Profile().ProgramCategoryNames[static_cast<std::size_t>(cat)]);
      ++named;
    }
  }
  // Keeps the skip above from emptying the loop unnoticed: of 512 * 8 = 4096 timbres, more than
  // 1000 must have been compared.
  EXPECT_GT(named, 1000);
}

}  // namespace
}  // namespace pel
