#include "banks/copy_buffers.h"
#include "banks/library_links.h"
#include "tools/genetics_model.h"

#include <gtest/gtest.h>

#include "app/initial_records.h"
#include "app/triton_image.h"
#include "support/records.h"
#include "support/standin_session.h"

namespace pel {
namespace {

// Keeps one entry per call, empty batches included, so a test can tell "called with nothing" from
// "not called".
class RecordingLibrary : public LibraryLinks {
 public:
  void SortProgramsIntoLibrary(const std::vector<Bytes>& programs) override { filed.push_back(programs); }
  std::vector<std::vector<Bytes>> filed;
};

// Folds the enabled flag into the text, so one comparison covers both.
std::vector<std::string> Captions(const GeneticsModel& m) {
  std::vector<std::string> c;
  for (const auto& e : m.BankEntries()) c.push_back(e.Caption + (e.Enabled ? "" : " (off)"));
  return c;
}

TEST(GeneticsModel, BankMenusFollowTheModel) {
  test::StandInSession le(kModelTritonLE);
  EXPECT_EQ(Captions(GeneticsModel(le.app)),
            (std::vector<std::string>{"Program Bank &A", "Program Bank &B", "Program Bank &C", "Program Bank &D"}));
  test::StandInSession studio(kModelTritonStudio);
  const auto s = Captions(GeneticsModel(studio.app));
  EXPECT_EQ(s[5], "Program Bank &F (off)");
  EXPECT_EQ(s[6], "Program Bank EXB-A");
  test::StandInSession extreme(kModelTritonStudio, true);
  GeneticsModel x(extreme.app);
  EXPECT_EQ(x.BankEntries()[6].Caption, "Program Bank &H");
  // List position and bank differ here: entry 6 is H, the eighth letter. The bank therefore comes
  // from the entry, not from its index.
  x.ListBank(0, x.BankEntries()[6].Bank);
  EXPECT_EQ(x.ParentRows(0)[0].substr(0, 5), "H000 ");
}

TEST(GeneticsModel, PicksTakeOnlyWholePrograms) {
  test::StandInSession s(kModelTritonStudio);
  ASSERT_EQ(s.app.Image().PutProgram(0, 3, test::FormedProgram(540, 9)), "");
  ASSERT_EQ(s.app.Image().PutProgram(kMossBank, 0, MakeInitialMossProgram()), "");
  GeneticsModel m(s.app);
  EXPECT_TRUE(m.PickParent(0, 3));
  EXPECT_EQ(m.Parent(0), test::FormedProgram(540, 9));
  EXPECT_EQ(s.SentWith(0x40).size(), 1u);
  m.ListBank(1, kMossBank);
  // A copy, so the refused pick below is compared with the parent as it was before.
  const Bytes daddy = m.Parent(1);
  EXPECT_FALSE(m.PickParent(1, 0));
  EXPECT_EQ(m.Parent(1), daddy);
}

TEST(GeneticsModel, KidsGoWhereTheUserSays) {
  test::StandInSession s;
  RecordingLibrary library;
  s.app.PlugCategoryLibraries(&library);
  GeneticsModel m(s.app);
  m.SendAllKidsToLibrary();  // before any breeding: nothing to file
  ASSERT_EQ(library.filed.size(), 1u);
  EXPECT_TRUE(library.filed[0].empty());
  EXPECT_EQ(m.TopOffspringFile(), "");

  ASSERT_EQ(s.app.Image().PutProgram(0, 1, test::FormedProgram(540, 1)), "");
  ASSERT_EQ(s.app.Image().PutProgram(0, 2, test::FormedProgram(540, 2)), "");
  m.ListBank(0, 0);  // a listing copies the bank as it is now
  m.ListBank(1, 0);
  m.PickParent(0, 1);
  m.PickParent(1, 2);
  m.Breed(kMix, {});
  EXPECT_TRUE(m.IsWholeKid(127));

  m.RenameKids("Zap");
  EXPECT_EQ(s.app.State().Genetics.KidPrograms[12].substr(0, 16), "Zap          012");
  EXPECT_EQ(m.KidRows()[12], "Zap          012");

  EXPECT_TRUE(m.AddToTop(12));
  EXPECT_EQ(m.TopRows(), (std::vector<std::string>{"001  Zap          012"}));
  EXPECT_EQ(m.TopOffspringFile().size(), 540u);

  // The picks above may already have sent 0x40 messages, so only the difference counts.
  const auto before = s.SentWith(0x40).size();
  s.app.State().Edit.CurrentProgramBank = 4;  // bank E: no auto write
  EXPECT_FALSE(m.AutoWriteAllowed());
  EXPECT_TRUE(m.AuditionKid(12, true));
  EXPECT_EQ(s.SentWith(0x40).size(), before + 1);
  EXPECT_TRUE(s.SentWith(0x4C).empty());

  s.app.State().Edit.CurrentProgramBank = 1;
  s.app.State().Edit.CurrentProgramNumber = 7;
  // Bank 1 shows as letter B, counting from A = 0, and the program number is padded to three
  // digits.
  EXPECT_EQ(m.AutoWriteCaption(), "Auto write to Bn: B Pr: 007");
  s.Pump();
  EXPECT_TRUE(m.AuditionKid(12, true));
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
  // The slot takes it on the instrument's ACK.
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(1, 7).substr(0, 16), "Zap          012");

  EXPECT_TRUE(m.SendKidToLibrary(12));
  EXPECT_EQ(library.filed.back().size(), 1u);
  EXPECT_TRUE(s.app.State().DraggedPrograms.empty());
  EXPECT_TRUE(m.CopyKid(3));
  EXPECT_TRUE(s.app.State().Copies.Programs().Filled());

  m.CopyMommyToKids();
  EXPECT_EQ(s.app.State().Genetics.KidPrograms[1], test::FormedProgram(540, 1));
  // The library is declared after the session and is destroyed first, so it is unplugged before
  // the app could be left with a dangling pointer.
  s.app.PlugCategoryLibraries(nullptr);
}

TEST(GeneticsModel, BankFStartsWithMossParentsWhoseKidsNoCommandTakes) {
  test::StandInSession s(kModelTritonStudio);
  // Set before the model is built, because its first parents come from the current bank.
  s.app.State().Edit.CurrentProgramBank = kMossBank;
  GeneticsModel m(s.app);
  EXPECT_EQ(m.Parent(0).size(), 604u);
  m.Breed(kMorph, {});
  // Breeding itself works on these records and keeps their 604 bytes; it is the commands below
  // that refuse them.
  EXPECT_EQ(s.app.State().Genetics.KidPrograms[0].size(), 604u);
  EXPECT_FALSE(m.AddToTop(0));
  EXPECT_FALSE(m.AuditionKid(0, false));
}

}  // namespace
}  // namespace pel
