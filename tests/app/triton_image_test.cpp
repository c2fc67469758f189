#include <set>

#include <gtest/gtest.h>

#include "app/triton_image.h"
#include "support/model_profiles.h"

namespace pel {
namespace {

// Every bank kind of every model has a cell of its own: no two kinds share an
// image bank (the Rack's eighth EXB bank and GM variation 1 included).
TEST(TritonImageBanks, EveryBankKindHasItsOwnCell) {
  for (const auto& m : test::AllModels()) {
    const ModelProfile p = test::Profile(m.code, m.extreme);
    std::set<int> used;
    auto take = [&](int bank, const std::string& what) {
      ASSERT_GE(bank, 0) << m.name << " " << what;
      ASSERT_LT(bank, TritonImage::kProgramBanks) << m.name << " " << what;
      EXPECT_TRUE(used.insert(bank).second) << m.name << " " << what << " shares bank " << bank;
    };
    for (int n = 0; n < p.ProgramBankCount; ++n) take(n, "internal");
    take(GmBankImageIndex(p), "GM");
    for (int i = 0; i < p.ExbBankCount; ++i) take(ExbProgramImageBank(p, i), "EXB " + std::to_string(i));
    if (!p.IsLE()) {
      for (int g = 1; g <= kGmDrumBank; ++g) take(GmImageBank(p, g), "GM variation " + std::to_string(g));
    } else {
      EXPECT_EQ(GmImageBank(p, 1), -1);
    }
    std::set<int> combis;
    for (int n = 0; n < p.CombiBankCount; ++n) combis.insert(n);
    for (int i = 0; i < p.ExbBankCount; ++i) {
      const int b = ExbCombiImageBank(p, i);
      ASSERT_GE(b, 0);
      ASSERT_LT(b, TritonImage::kCombiBanks);
      EXPECT_TRUE(combis.insert(b).second) << m.name;
    }
  }
}

TEST(TritonImageBanks, IndexesAndTheirInverses) {
  const ModelProfile rack = test::Profile(kModelTritonRack);
  EXPECT_EQ(GmBankImageIndex(rack), 6);
  EXPECT_EQ(ExbProgramImageBank(rack, 0), 7);
  EXPECT_EQ(ExbProgramImageBank(rack, 7), 14);
  EXPECT_EQ(ExbProgramImageBank(rack, 8), -1);
  EXPECT_EQ(ExbCombiImageBank(rack, 7), 12);
  EXPECT_EQ(GmImageBank(rack, 1), 15);
  EXPECT_EQ(GmImageBank(rack, kGmDrumBank), 24);
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank) {
    const int i = ExbNumberOfProgramImageBank(rack, bank);
    if (i >= 0) {
      EXPECT_EQ(ExbProgramImageBank(rack, i), bank);
    }
    const int g = GmBankNumberOfImageBank(rack, bank);
    if (g >= 0) {
      EXPECT_EQ(GmImageBank(rack, g), bank);
    }
    EXPECT_FALSE(i >= 0 && g >= 0) << bank;
  }
  const ModelProfile kbd = test::Profile(kModelTriton);
  EXPECT_EQ(ExbProgramImageBank(kbd, 0), -1);
  EXPECT_EQ(ExbNumberOfProgramImageBank(kbd, 7), -1);
  const ModelProfile le = test::Profile(kModelTritonLE);
  EXPECT_EQ(GmBankImageIndex(le), 4);
  EXPECT_EQ(GmBankNumberOfImageBank(le, 4), 0);
  EXPECT_EQ(GmBankNumberOfImageBank(le, 15), -1);
}

TEST(TritonImageBanks, RecordSizePerBank) {
  const ModelProfile kbd = test::Profile(kModelTriton);
  const ModelProfile le = test::Profile(kModelTritonLE);
  EXPECT_EQ(ProgramBankRecordSize(kbd, 0), 540);
  EXPECT_EQ(ProgramBankRecordSize(kbd, kMossBank), 604);
  EXPECT_EQ(ProgramBankRecordSize(kbd, 6), 540);
  EXPECT_EQ(ProgramBankRecordSize(kbd, TritonImage::kProgramBanks), 0);
  EXPECT_EQ(ProgramBankRecordSize(le, kMossBank), 444);
  EXPECT_EQ(CombiBankRecordSize(kbd, 3), 448);
  EXPECT_EQ(CombiBankRecordSize(le, 0), 352);
  EXPECT_EQ(CombiBankRecordSize(le, -1), 0);
}

}  // namespace
}  // namespace pel
