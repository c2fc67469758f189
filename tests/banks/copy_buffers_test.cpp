#include "banks/copy_buffers.h"

#include <gtest/gtest.h>

#include "app/initial_records.h"
#include "app/triton_image.h"
#include "files/combi_with_programs.h"
#include "support/records.h"
#include "support/standin_session.h"

namespace pel {
namespace {

Bytes Named(const std::string& name, Bytes record) {
  record.replace(0, 16, (name + std::string(16, ' ')).substr(0, 16));
  return record;
}

TEST(CopyBuffers, ProgramCopiesCountNameAndKeepOlderSlots) {
  test::StandInSession s;
  const Bytes p = MakeInitialProgram(kModelTriton);
  CopyProgramToBuffer(s.app, Named("  First", p), 0);
  CopyProgramToBuffer(s.app, Named("Second", p), 1);
  CopyProgramToBuffer(s.app, Named("Third  ", p), 2);
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_EQ(GetProgramCopyName(b, true), " First...Third");
  EXPECT_EQ(GetProgramCopyName(b, false), " First");
  CopyProgramToBuffer(s.app, Named("Again", p), 0);
  EXPECT_EQ(b.Programs.Count, 1);
  EXPECT_EQ(GetProgramCopyName(b, true), " Again");
  EXPECT_EQ(b.Programs.Slot(2).substr(0, 5), "Third");
  CopyProgramToBuffer(s.app, Named("", p), 0);
  EXPECT_EQ(GetProgramCopyName(b, true), " ");
}

TEST(CopyBuffers, MossProgramsCountApartExceptOnTheLe) {
  test::StandInSession s;
  CopyProgramToBuffer(s.app, MakeInitialProgram(kModelTriton), 0);
  CopyProgramToBuffer(s.app, MakeInitialMossProgram(), 3);
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_EQ(b.Programs.Count, 1);
  EXPECT_EQ(b.Moss.Count, 4);
  EXPECT_TRUE(b.Moss.Filled);

  test::StandInSession le(kModelTritonLE);
  Bytes odd = MakeInitialProgram(kModelTritonLE);
  odd[204] = 3;  // byte 205 mod 4 = 3 means nothing on the LE
  CopyProgramToBuffer(le.app, odd, 0);
  EXPECT_TRUE(le.app.State().Copies.Programs.Filled);
  EXPECT_FALSE(le.app.State().Copies.Moss.Filled);
}

TEST(CopyBuffers, CurrentProgramOfBankFIsCopiedWhenTheInstrumentSendsIt) {
  test::StandInSession s;
  s.app.State().Edit.CurrentProgramBank = kMossBank;
  s.standIn.CurrentProgram = MakeInitialMossProgram();
  s.app.RunFlags().OfflineMode = true;
  CopyProgramToBuffer(s.app, "", 0);
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_FALSE(b.Moss.Filled);
  EXPECT_FALSE(b.Programs.Filled);
  EXPECT_EQ(s.app.State().Transfers.PendingReceiveAction, 3);

  s.app.RunFlags().OfflineMode = false;
  CopyProgramToBuffer(s.app, "", 0);
  ASSERT_EQ(s.SentWith(0x10).size(), 1u);
  s.Pump();
  EXPECT_TRUE(b.Moss.Filled);
  EXPECT_EQ(b.Moss.Count, 1);
  EXPECT_EQ(b.Moss.Slot(0).size(), 604u);
  EXPECT_EQ(s.app.State().Transfers.PendingReceiveAction, 0);
}

TEST(CopyBuffers, ACopyNowDropsAPendingMossRequest) {
  test::StandInSession s;
  s.app.State().Transfers.PendingReceiveAction = 3;
  CopyProgramToBuffer(s.app, MakeInitialProgram(kModelTriton), 0);
  EXPECT_EQ(s.app.State().Transfers.PendingReceiveAction, 0);
}

TEST(CopyBuffers, CombinationsWithTheirPrograms) {
  test::StandInSession s;
  const Bytes combi = Named("Layers", MakeInitialCombi(kModelTriton));
  const Bytes program = test::PatternedRecord(540, 4);
  Bytes carried = SetEmbeddedProgram(combi, program, 2, 448);
  CopyCombiToBuffer(s.app, carried, 0);
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_EQ(b.Combis.Slot(0), carried);
  EXPECT_EQ(b.CombiProgram(0, 2), program);
  EXPECT_TRUE(b.CombiProgram(0, 1).empty());

  CopyCombiToBuffer(s.app, combi, 0);  // a bare record clears what slot 0 carried
  EXPECT_EQ(b.Combis.Slot(0), combi);
  EXPECT_TRUE(b.CombiProgram(0, 2).empty());
  EXPECT_EQ(GetCombiCopyName(b, true), " Layers");
}

TEST(CopyBuffers, TheCarriedProgramsTakeMemoryOnlyOnceACopyCarriesThem) {
  test::StandInSession s;
  const Bytes combi = MakeInitialCombi(kModelTriton);
  const CopyBuffers& b = s.app.State().Copies;
  CopyCombiToBuffer(s.app, combi, kLastCombiCopySlot);
  EXPECT_TRUE(b.CombiPrograms.empty());
  EXPECT_TRUE(b.CombiProgram(kLastCombiCopySlot, 7).empty());

  const Bytes program = test::PatternedRecord(540, 9);
  CopyCombiToBuffer(s.app, SetEmbeddedProgram(combi, program, 7, 448), kLastCombiCopySlot);
  EXPECT_EQ(b.CombiProgram(kLastCombiCopySlot, 7), program);
  EXPECT_TRUE(b.CombiProgram(0, 7).empty());
  EXPECT_TRUE(b.CombiProgram(kLastCombiCopySlot + 1, 0).empty());
}

TEST(CopyBuffers, OnlyWholeDrumKitsAreCopied) {
  CopyBuffers b;
  CopyDrumKitToBuffer(b, Bytes(4111, 'k'), 0);
  EXPECT_FALSE(b.DrumKits.Filled);
  CopyDrumKitToBuffer(b, Bytes(4112, 'k'), 0);
  EXPECT_TRUE(b.DrumKits.Filled);
  EXPECT_EQ(b.DrumKits.Count, 1);
  CopyPatternToBuffer(b, "Guitar Strum 1  and the rest");
  EXPECT_EQ(b.PatternName, "Guitar Strum 1  ");
  EXPECT_FALSE(b.Programs.Put(kLastProgramCopySlot + 1, "x"));
}

TEST(CopyBuffers, PastingAnEmptyBufferSendsNothing) {
  test::StandInSession s;
  const Bytes p = MakeInitialProgram(kModelTriton);
  EXPECT_TRUE(PasteProgramToEditBuffer(s.app, p).empty());
  EXPECT_TRUE(PasteCombiToEditBuffer(s.app, MakeInitialCombi(kModelTriton)).empty());
  EXPECT_TRUE(s.SentWith(0x40).empty());
  EXPECT_TRUE(s.SentWith(0x49).empty());

  CopyProgramToBuffer(s.app, p, 0);
  EXPECT_EQ(PasteProgramToEditBuffer(s.app, p), p);
  EXPECT_EQ(s.SentWith(0x40).size(), 1u);
  s.app.State().Edit.CurrentProgramBank = kMossBank;  // bank F takes the MOSS buffer
  EXPECT_FALSE(IsCopyBufferFilled(s.app));
}

}  // namespace
}  // namespace pel
