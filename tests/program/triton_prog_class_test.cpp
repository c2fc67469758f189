/*
 * Checks how Triton_Prog_Class turns a raw program record into display strings. A test selects a
 * model in the shared profile, patches an initial record, passes it to Initialize with a bank and
 * number, and then reads the accessors. Record positions count from 1, so a field at position 111
 * needs at least 111 bytes.
 */
#include "program/triton_prog_class.h"

#include <gtest/gtest.h>

#include "app/initial_records.h"
#include "support/program_fakes.h"

namespace pel {
namespace {

class TritonProgClassTest : public ::testing::Test {
 protected:
  // The flag is set first, so the model selection runs with it already in place.
  void Use(int model, bool extreme = false) {
    profile.IsExtreme = extreme;
    SelectModel(profile, model, 0);
  }
  ModelProfile profile;
  // Answers with the table's name and the index asked for, so an expectation such as
  // EffectTypeName(7) proves both the lookup and the decoded number.
  test::NamingProgramTexts texts;
};

TEST_F(TritonProgClassTest, InitialProgram) {
  Use(kModelTriton);
  Bytes r = MakeInitialProgram(kModelTriton);
  // Only the low digit counts: 0x25 gives category 5.
  rec::Set(r, 207, 0x25);        // category 5
  // Effect slots are 16 bytes apart and the accessors count from 0, so IFX2 is InsertFX(1).
  rec::Set(r, 41 + 16, 7);       // IFX2 type 7
  rec::Set(r, 41 + 17, 0x40);    // IFX2 on
  rec::Set(r, 157 + 16, 9);      // MFX2 type 9, off
  rec::Set(r, 157 + 17, 0);
  rec::Set(r, 193, 140);         // tempo
  rec::Set(r, 194, 1);           // arpeggiator on
  rec::Set(r, 195, 44);          // pattern 300
  // High part of the pattern number: 1 * 256 + 44 = 300.
  rec::SetBits(r, 196, 5, 1, 1);
  rec::Set(r, 205, 1);           // double
  rec::Set(r, 231, 1);           // OSC1 high 300 ROM
  rec::Set(r, 232, 44);
  rec::Set(r, 233, 0);
  // 3 * 256 + 232 = 1000, so the expected voice shows the bare number instead of a multisample
  // name.
  rec::Set(r, 389, 3);           // OSC2 low 1000 RAM: beyond the last RAM sample (999)
  rec::Set(r, 390, 232);
  rec::Set(r, 391, 1);
  Triton_Prog_Class p(profile, texts);
  p.Initialize(r, 2, 17);
  EXPECT_EQ(p.Name, rec::Mid(r, 1, 16));
  EXPECT_EQ(p.ProgramNum(), "C:017");
  EXPECT_EQ(p.BankName(), "2");
  EXPECT_EQ(p.Cat, 5);
  EXPECT_EQ(p.Category(), "ProgramCategoryName(5)");
  EXPECT_EQ(p.InsertFX(1), "EffectTypeName(7)");
  EXPECT_EQ(p.InsertFXOn(1), 1);
  EXPECT_EQ(p.MultiFX(1), "EffectTypeName(9)");
  EXPECT_EQ(p.MultiFXOn(1), 0);
  EXPECT_EQ(p.Arpeggio(), "PatternName(300)");
  EXPECT_EQ(p.ArpeggioOn(), 1);
  EXPECT_EQ(p.ArpBpm(), "140 bpm");
  EXPECT_EQ(p.OScMODE, "ProgramMode(1)");
  EXPECT_EQ(p.qVoiceH(0), "MemoryPrefix(0)MS300/0");
  EXPECT_EQ(p.qVoiceL(1), "MemoryPrefix(1)1000");
}

TEST_F(TritonProgClassTest, DrumProgramOnTheStudioShowsTheMappedKit) {
  Use(kModelTritonStudio);
  Bytes r = MakeInitialProgram(kModelTritonStudio);
  rec::Set(r, 205, 2);
  rec::Set(r, 231, 0);
  // In drum mode this is a kit number: 65 is shown as kit 145 on this model, and the low voice and
  // second oscillator stay blank.
  rec::Set(r, 232, 65);
  Triton_Prog_Class p(profile, texts);
  p.Initialize(r, 0, 0);
  EXPECT_EQ(p.qVoiceH(0), "DrumKitName(145)");
  EXPECT_EQ(p.qVoiceL(0), "");
  EXPECT_EQ(p.qVoiceH(1), "");
  EXPECT_EQ(p.qVoiceL(1), "");
  EXPECT_EQ(p.OScMODE, "ProgramMode(2)");
}

TEST_F(TritonProgClassTest, MossProgramReadsItsHeader) {
  Use(kModelTriton);
  Bytes r = MakeInitialMossProgram();
  // In this record MultiFX(0) reads its type from position 153, not from 157 as in the standard
  // layout.
  rec::Set(r, 137 + 16, 3);
  rec::Set(r, 137 + 17, 0x40);
  Triton_Prog_Class p(profile, texts);
  p.Initialize(r, 5, 127);
  EXPECT_EQ(p.ProgramNum(), "F:127");
  EXPECT_EQ(p.MultiFX(0), "EffectTypeName(3)");
  EXPECT_EQ(p.MultiFXOn(0), 1);
  EXPECT_EQ(p.Name, rec::Mid(r, 1, 16));
}

TEST_F(TritonProgClassTest, BankLabels) {
  struct Case {
    int model;
    bool extreme;
    int bank, number;
    const char* text;
  };
  // GM numbers are shown from 1, so 0 becomes 001, while lettered banks show the number as it is.
  // A bank with no label keeps just the colon and number.
  const Case cases[] = {
      {kModelTriton, false, 6, 0, "GM:001"},       {kModelTritonStudio, false, 7, 5, "A:005"},
      {kModelTritonStudio, true, 7, 5, "H:005"},   {kModelTritonStudio, true, 13, 127, "N:127"},
      {kModelTritonStudio, false, 14, 1, ":001"},  {kModelTritonLE, false, 4, 9, "GM:010"},
      {kModelTriton, false, 7, 1, ":001"},
  };
  for (const Case& c : cases) {
    Use(c.model, c.extreme);
    Triton_Prog_Class p(profile, texts);
    p.Initialize(MakeInitialProgram(c.model), c.bank, c.number);
    EXPECT_EQ(p.ProgramNum(), c.text) << c.bank;
  }
}

TEST_F(TritonProgClassTest, ShortStringsKeepTheFieldsTheyCannotRead) {
  Use(kModelTritonLE);
  Triton_Prog_Class p(profile, texts);
  Bytes r = MakeInitialProgram(kModelTritonLE);
  rec::Set(r, 111, 7);
  p.Initialize(r, 1, 2);
  const std::string voice = p.qVoiceH(0);
  // With 110 bytes even the bank argument is ignored, so the values of the first call stay.
  p.Initialize(Bytes(110, 'x'), 3, 4);  // shorter than the category position
  EXPECT_EQ(p.BankNo, 1);
  EXPECT_EQ(p.Cat, 7);
  // With 111 bytes the bank is taken and the category read, but voice and mode keep their earlier
  // values.
  p.Initialize(rec::Mid(r, 1, 111), 3, 4);  // the category is there, the rest is not
  EXPECT_EQ(p.BankNo, 3);
  EXPECT_EQ(p.Cat, 7);
  EXPECT_EQ(p.qVoiceH(0), voice);
  EXPECT_EQ(p.OScMODE, "ProgramMode(0)");
  EXPECT_EQ(p.InsertFX(7), "EffectTypeName(0)");  // an index outside reads as empty slot
}

}  // namespace
}  // namespace pel
