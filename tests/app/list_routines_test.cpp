/*
 * Checks the list helpers on hand-made records: two sorts, the category grid rows, the compare
 * toggle, the SysEx status text, the snapshot list and the timbre group drag. The grid tests share
 * a fixture that selects a model, lets the image take it and then fills its banks, in that order,
 * so the expected rows follow from bank counts times 128. The last test reaches the same rows
 * through a whole application started on an empty directory. Record positions passed to rec::Get
 * count from 1, while operator[] on the same bytes counts from 0.
 */
#include "app/list_routines.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/formatters.h"
#include "app/initial_records.h"

namespace pel {
namespace {

// Pads or cuts the name to 16 characters, so the tag is always the 17th byte and tells records
// with equal names apart after sorting.
Bytes Named(const std::string& name, int tag) {
  Bytes r = name;
  r.resize(16, ' ');
  r += static_cast<char>(tag);
  return r;
}

// Reads the tags back in list order; position 17 is index 16, the byte that Named appends.
std::vector<int> Tags(const std::vector<Bytes>& records) {
  std::vector<int> out;
  for (const Bytes& r : records) out.push_back(rec::Get(r, 17));
  return out;
}

TEST(SortCollectionByName, CaseBlindWithPlaceNumbersAsText) {
  std::vector<Bytes> target;
  // Starts as true so that the check below proves the sort clears it.
  bool failed = true;
  // "Alpha" and "alpha" tie when case is ignored, so their places in the source, 2 and 3, decide,
  // and "beta" from place 1 comes last.
  SortCollectionByName({Named("beta", 1), Named("Alpha", 2), Named("alpha", 3)}, target, "S", failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(Tags(target), (std::vector<int>{2, 3, 1}));

  // Equal names: 1, 10, 11, 2, ...
  std::vector<Bytes> same;
  // Here the tag equals the place in the source, so the tags show directly how ties are ordered:
  // "10" and "11" sort before "2" as text.
  for (int i = 1; i <= 11; ++i) same.push_back(Named("Pad", i));
  target.clear();
  SortCollectionByName(same, target, "M", failed);
  EXPECT_EQ(Tags(target), (std::vector<int>{1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}));

  target.clear();
  // With "X", unlike "S" and "M", nothing is put in the target; it was cleared first so that old
  // results cannot hide this.
  SortCollectionByName(same, target, "X", failed);
  EXPECT_TRUE(target.empty());
}

TEST(SortCollectionByName, ZeroByteAndShortNamesKeepEveryRecord) {
  // A zero byte inside the name must not end the record early: the last check compares all 17
  // bytes.
  Bytes nul = Named("Zeta", 1);
  nul[2] = '\0';
  std::vector<Bytes> target;
  bool failed = true;
  SortCollectionByName({nul, Named("Beta", 2), Bytes("Ab"), Bytes()}, target, "S", failed);
  EXPECT_FALSE(failed);
  ASSERT_EQ(target.size(), 4u);
  EXPECT_EQ(target[0], Bytes());  // blank name first
  EXPECT_EQ(target[1], "Ab");
  EXPECT_EQ(target[2], Named("Beta", 2));
  EXPECT_EQ(target[3], nul);
}

TEST(SortCollectionByByte, ValuesOrderAsText) {
  std::vector<Bytes> source = {rec::Of({2, 'a'}), rec::Of({10, 'b'}), rec::Of({1, 'c'}), rec::Of({100, 'd'}),
                               rec::Of({11, 'e'}), Bytes(), rec::Of({1, 'f'})};
  std::vector<Bytes> target;
  // Sorts by the byte at position 1, the number; the letter behind it only identifies the record.
  // The two records with value 1 keep their source order, c before f.
  SortCollectionByByte(source, target, 1);
  std::string order;
  for (const Bytes& r : target) order += r[1];
  EXPECT_EQ(order, "cfbdea");  // 1, 1, 10, 100, 11, 2; the empty record is left out
}

struct CategoryGrid : ::testing::Test {
  ModelProfile profile;
  // Built from the profile, so it has to be declared after it.
  TritonImage image{profile, RecordWidth::Model};
  // Every bank filled with initial records; the MOSS programs of bank F in
  // the initial program's category.
  void SetUpModel(int code) {
    SelectModel(profile, code, 0);
    ApplyGlobalCategoryNames(profile, MakeInitialGlobal(code));
    ASSERT_TRUE(image.TakeModel(profile));  // the image, made before, holds nothing yet
    const Bytes program = MakeInitialProgram(code);
    Bytes moss = MakeInitialMossProgram();
    // The MOSS record gets the category byte of the normal program; otherwise bank F could fall
    // into another category and the row counts would not hold.
    rec::Set(moss, profile.Program.CategoryOffset, rec::Get(program, profile.Program.CategoryOffset));
    // The bound is inclusive because the GM bank follows the user banks. A model without EXB banks
    // has the count -1, which unclamped would end the loop at bank 5 of a six-bank model and leave
    // GM empty.
    for (int b = 0; b <= profile.ProgramBankCount + std::max(0, profile.ExbBankCount); ++b)
      EXPECT_EQ(image.PutProgramBank(b, std::vector<Bytes>(128, IsMossBank(profile, b) ? moss : program)), "") << b;
    // Combinations have no GM bank, so here the bound is exclusive.
    for (int b = 0; b < profile.CombiBankCount + std::max(0, profile.ExbBankCount); ++b)
      EXPECT_EQ(image.PutCombiBank(b, std::vector<Bytes>(128, MakeInitialCombi(code))), "") << b;
  }
};

TEST_F(CategoryGrid, EmptyStoreTritonKeyboard) {
  SetUpModel(kModelTriton);
  // The remainder by 16 keeps the low four bits of the byte, the category number from 0 to 15.
  const int c = rec::Get(MakeInitialProgram(kModelTriton), profile.Program.CategoryOffset) % 16;
  const auto rows = ProgramCategoryRows(image, profile, c);
  ASSERT_EQ(rows.size(), 896u);  // banks A-F and GM
  EXPECT_EQ(rows[0].NumberText, "A000");
  EXPECT_EQ(rows[0].Name, GetProgramName(MakeInitialProgram(kModelTriton)));
  EXPECT_EQ(rows[0].CategoryName, profile.ProgramCategoryNames[static_cast<std::size_t>(c)]);
  EXPECT_EQ(rows[0].BankCode, 0);
  // Rows run bank by bank: 5 * 128 + 127 = 767 is the last of bank F, and 6 * 128 = 768 the first
  // of GM.
  EXPECT_EQ(rows[767].NumberText, "F127");
  EXPECT_EQ(rows[768].NumberText, "GM000");
  EXPECT_EQ(rows[768].BankCode, 6);
  EXPECT_EQ(rows[895].NumberText, "GM127");
  EXPECT_EQ(rows[895].ProgramNumber, 127);
  EXPECT_TRUE(ProgramCategoryRows(image, profile, (c + 1) % 16).empty());

  // A bank the image does not hold lists nothing.
  image.DropProgramBank(1);
  // One bank fewer: 896 - 128 = 768.
  EXPECT_EQ(ProgramCategoryRows(image, profile, c).size(), 768u);
}

TEST_F(CategoryGrid, ExbBanksOfTheRack) {
  SetUpModel(kModelTritonRack);
  const int c = rec::Get(MakeInitialProgram(kModelTritonRack), profile.Program.CategoryOffset) % 16;
  const auto rows = ProgramCategoryRows(image, profile, c);
  const int gm = profile.ProgramBankCount;
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(128 * (gm + 1 + profile.ExbBankCount)));
  // EXB banks come after the user banks and GM, so with six user banks the first EXB row is 128 *
  // 7 = 896.
  const CategoryGridRow& firstExb = rows[static_cast<std::size_t>(128 * (gm + 1))];
  EXPECT_EQ(firstExb.NumberText, profile.ExbBankLetters[0] + "000");
  // Bank codes are not row positions: GM has code 6 and the first EXB bank 17, with ten codes
  // between them.
  EXPECT_EQ(firstExb.BankCode, gm + 1 + 10);

  const int cc = rec::Get(MakeInitialCombi(kModelTritonRack), profile.Combi.CategoryOffset) % 16;
  const auto combis = CombiCategoryRows(image, profile, cc);
  ASSERT_EQ(combis.size(), static_cast<std::size_t>(128 * (profile.CombiBankCount + profile.ExbBankCount)));
  const CategoryGridRow& exbCombi = combis[static_cast<std::size_t>(128 * profile.CombiBankCount)];
  EXPECT_EQ(exbCombi.NumberText, profile.ExbBankLetters[0] + "000");
  // For combinations the EXB codes follow the user banks without a gap.
  EXPECT_EQ(exbCombi.BankCode, profile.CombiBankCount);
  EXPECT_EQ(exbCombi.CategoryName, profile.CombiCategoryNames[static_cast<std::size_t>(cc)]);
}

TEST(ListRoutines, CompareToggle) {
  CompareRecord r;
  r.Stored = "stored";
  std::string text = "edited";
  ToggleCompareText(r, text);
  EXPECT_EQ(text, "stored");
  // The edited text has to survive in the record while the stored one is shown, or this second
  // call could not bring it back.
  ToggleCompareText(r, text);
  EXPECT_EQ(text, "edited");
  ToggleCompareText(r, text);
  EXPECT_EQ(text, "stored");
}

TEST(ListRoutines, SysExOnTheStatusLine) {
  StatusLine s;
  ShowSysExOnStatusLine(s, rec::Of({0xF0, 0x42, 0x30, 0x50, 0x41, 0x03, 0x00, 0x27, 0x00, 0x02, 0x7F, 0x7F, 0xF7}));
  EXPECT_EQ(s.StatA, "F0,42,30,50,41,3,0,27,0,2,7F,7F,F7");
  // One byte more than the line shows: the text stops after fifteen values. Values are upper-case
  // hex without leading zeros.
  Bytes sixteen(16, '\x01');
  EXPECT_EQ(SysExStatusText(sixteen), "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  EXPECT_EQ(SysExStatusText(""), "");
}

// The field keeps the last thing put on it, a text or a message, whichever
// came last, however many came before it was read.
TEST(ListRoutines, TheStatusFieldShowsWhatCameLast) {
  StatusLine s;
  for (int i = 0; i < 3; ++i) ShowSysExOnStatusLine(s, rec::Of({0xF0, 0x42, 0x30, 0x50, 0x41, i, 0xF7}));
  s.StatA = " Key: D4";
  EXPECT_EQ(s.StatA, " Key: D4");
  ShowSysExOnStatusLine(s, Bytes(16, '\x0A'));
  ShowSysExOnStatusLine(s, rec::Of({0xF0, 0x42, 0x30, 0x50, 0x10, 0x00, 0xF7}));
  EXPECT_EQ(s.StatA, "F0,42,30,50,10,0,F7");
  EXPECT_EQ(s.StatA, "F0,42,30,50,10,0,F7");  // read again: the same text
  ShowSysExOnStatusLine(s, Bytes(16, '\x0A'));
  EXPECT_EQ(s.StatA, "A,A,A,A,A,A,A,A,A,A,A,A,A,A,A");
  // An empty message also counts as the last thing put on the field, and so blanks it.
  ShowSysExOnStatusLine(s, "");
  EXPECT_TRUE(s.StatA.empty());
  s.StatA = "before";
  s.StatA.clear();
  EXPECT_EQ(s.StatA, "");
}

TEST(ListRoutines, SnapshotsKeep127) {
  SnapshotList list;
  // The result tells whether an old snapshot was dropped: false for the first 127, true for the
  // one after.
  for (int i = 0; i < 127; ++i) EXPECT_FALSE(AddSnapshot(list, Bytes(1, static_cast<char>(i))));
  EXPECT_TRUE(AddSnapshot(list, "new"));
  ASSERT_EQ(list.Snapshots.size(), 127u);
  EXPECT_EQ(list.Snapshots.front(), "new");
  EXPECT_EQ(list.Snapshots.back(), Bytes(1, '\x01'));  // the oldest (0) went
}

TEST(ListRoutines, TimbreGroupDrag) {
  TimbreGroupDrag d;
  // The drag starts at value 64, with the eight timbre values as they stood then.
  BeginTimbreGroupDrag(d, 64, {125, 2, 64, 0, 0, 0, 0, 0});
  // Each result is the starting value plus the movement from 64, held within the limits: 125 + 6 =
  // 131 becomes 127, 2 - 14 = -12 becomes 0, and 64 - 14 = 50 stays.
  EXPECT_EQ(OffsetTimbreValue(d, 0, 127, 70, 0), 127);
  EXPECT_EQ(OffsetTimbreValue(d, 0, 127, 50, 1), 0);
  EXPECT_EQ(OffsetTimbreValue(d, 0, 127, 50, 2), 50);
}

}  // namespace
}  // namespace pel

#include "app/application.h"
#include "shell/startup.h"
#include "support/test_paths.h"

namespace pel {
namespace {

TEST(CategoryGridOfTheStore, EmptyStoreTritonKeyboardLists896Rows) {
  test::TempDir dir;
  Application app(dir.path());
  // The model has to be chosen before the working data are loaded, since the banks depend on it.
  RunEntryProcedure(app, [] { return ModelChoice{kModelTriton, false}; });
  LoadWorkingData(app);
  // The category comes from the image itself, so the test follows whatever program the start-up
  // put in A000.
  const int c = rec::Get(app.Image().Program(0, 0), app.Profile().Program.CategoryOffset) % 16;
  const auto rows = ProgramCategoryRows(app.Image(), app.Profile(), c);
  ASSERT_EQ(rows.size(), 896u);
  EXPECT_EQ(rows.front().NumberText, "A000");
  EXPECT_EQ(rows.front().Name, GetProgramName(app.Image().Program(0, 0)));
  EXPECT_EQ(rows.front().CategoryName, app.Profile().ProgramCategoryNames[static_cast<std::size_t>(c)]);
  EXPECT_EQ(rows.back().NumberText, "GM127");
  EXPECT_EQ(rows.back().BankCode, app.Profile().ProgramBankCount);
}

}  // namespace
}  // namespace pel
