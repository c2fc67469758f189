/*
 * Loads program records into the edit buffer, builds them back, and compares bytes, sections,
 * shared state and recorded view calls. A load splits the record by the selected model's layout
 * and redraws the registered views; a build joins the sections again. A model must therefore be
 * selected, and a load must succeed, before there is anything to build. Positions given to the rec
 * helpers count from 1, so byte n of a block that starts at s is s + n - 1.
 */
#include <gtest/gtest.h>

#include "app/codec.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "program/program_editor.h"
#include "support/program_fakes.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::NamingProgramTexts;
using test::RecordingProgramView;

class ProgramEditBufferTest : public ::testing::Test {
 protected:
  // The extreme setting lives in two places, the profile and the run flags, and both are set so
  // that they agree. Selecting another model does not reload the buffer; tests load again after
  // each switch.
  void Use(int model, bool extreme = false) {
    state.Profile.IsExtreme = extreme;
    SelectModel(state.Profile, model, 0);
    state.Run.ExtremeFeatures = extreme;
  }
  // Registers the recording views by plain pointer, so a load after this call leaves its drawing
  // in their call lists. Tests that look at bytes alone skip it. The EQ window is not registered
  // here.
  void OpenAll() {
    ed.Views().Page = &page;
    ed.Views().OscPage = &osc;
    ed.Views().Common = &common;
    ed.Views().PitchEg = &pitchEg;
    ed.Views().OutputMix = &outputMix;
    ed.Views().Arp = &arp;
    for (std::size_t i = 0; i < 7; ++i) ed.Views().Effect[i] = &fx[i];
  }
  static Bytes Patterned(int n) { return test::PatternedRecord(n); }

  AppState state;
  NamingProgramTexts texts;
  test::RecordingProgramServices services;
  // Must stay below state, texts and services: members are constructed in declaration order and
  // the editor takes all three.
  ProgramEditor ed{state, texts, &services};
  RecordingProgramView page, osc, common, pitchEg, outputMix, arp;
  std::array<RecordingProgramView, 7> fx;
};

// The patterned records matter as much as the initial ones: differing bytes make a lost, swapped
// or shifted section visible, where a record full of zeros could still compare equal.
TEST_F(ProgramEditBufferTest, LoadThenBuildGivesBackTheRecordOnEveryModel) {
  struct Case {
    int model;
    Bytes record;
  };
  const Case cases[] = {
      {kModelTriton, MakeInitialProgram(kModelTriton)},
      {kModelTriton, Patterned(540)},
      {kModelTritonStudio, MakeInitialMossProgram()},
      {kModelTritonRack, Patterned(604)},
      {kModelTritonLE, MakeInitialProgram(kModelTritonLE)},
      {kModelTritonLE, Patterned(444)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " length " << c.record.size());
    Use(c.model);
    ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), c.record));
    // The flag has to be down again after a load, or later edits would still count as received
    // data.
    EXPECT_FALSE(state.Run.ApplyingReceivedData);
    EXPECT_EQ(ed.BuildCurrentProgram(), c.record);
  }
}

TEST_F(ProgramEditBufferTest, RealInstrumentProgramRoundTrips) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "bank1-patch1-korgtriton-noisystabber.syx");
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(path, file));
  // Eight leading bytes and one trailing byte are cut off around the encoded data. Without this
  // check a shorter file would make the unsigned size() - 9 wrap round.
  ASSERT_GT(file.size(), 9u);
  const Bytes record = DecodeSysexData(std::string_view(file).substr(8, file.size() - 9));
  ASSERT_EQ(record.size(), 540u);
  Use(kModelTriton);
  OpenAll();
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), record));
  // The name keeps its padding: 13 characters plus three spaces fill the 16 bytes in front of the
  // first effect block at 17.
  EXPECT_EQ(ed.Buffer().Name, "Noisy Stabber   ");
  EXPECT_EQ(ed.BuildCurrentProgram(), record);
  EXPECT_TRUE(osc.Has("RefreshOscillatorPage"));
}

// The accepted length depends on the model, and a refused record must leave the buffer as it was,
// here still empty. A length valid on one model is refused on another: 444 on the Triton, 540 on
// the LE.
TEST_F(ProgramEditBufferTest, NothingIsBuiltBeforeALoadAndOtherLengthsAreRefused) {
  Use(kModelTriton);
  EXPECT_EQ(ed.BuildCurrentProgram(), "");
  EXPECT_FALSE(ed.LoadProgramIntoEditor(test::LoadKey(), Patterned(600)));
  EXPECT_FALSE(ed.LoadProgramIntoEditor(test::LoadKey(), Patterned(444)));  // an LE record on a Triton
  EXPECT_EQ(ed.BuildCurrentProgram(), "");
  Use(kModelTritonLE);
  EXPECT_FALSE(ed.LoadProgramIntoEditor(test::LoadKey(), Patterned(540)));
  EXPECT_FALSE(ed.LoadProgramIntoEditor(test::LoadKey(), Patterned(604)));  // no MOSS board on the LE
  EXPECT_EQ(ed.Buffer().Name, "");
}

TEST_F(ProgramEditBufferTest, SectionsSplitAtTheLayoutStarts) {
  Use(kModelTriton);
  const Bytes r = Patterned(540);
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), r));
  const ProgramSections& B = ed.Buffer();
  // Insert blocks are 24 bytes from 17 on, so the second starts at 17 + 24 = 41. Master effect
  // blocks are 20 bytes.
  EXPECT_EQ(B.Effect[1], rec::Mid(r, 41, 24));
  EXPECT_EQ(B.Effect[6], rec::Mid(r, 157, 20));
  EXPECT_EQ(B.Eq, rec::Mid(r, 181, 10));
  EXPECT_EQ(B.Common, rec::Mid(r, 205, 12));
  // The second oscillator's sections repeat the first one's 154 bytes later: 231 + 154 = 385.
  EXPECT_EQ(B.Osc[1], rec::Mid(r, 385, 12));
  EXPECT_EQ(B.FilterAB[1][1], rec::Mid(r, 464, 15));
  EXPECT_EQ(B.Output[1], rec::Mid(r, 533, 6));
  EXPECT_EQ(B.EndRes, rec::Mid(r, 539, 2));
}

// The LE record has one insert block where the Triton has five. The four missing blocks of 24
// bytes make it 96 bytes shorter, 540 - 96 = 444, and move later sections down alike: Common from
// 205 to 109.
TEST_F(ProgramEditBufferTest, TritonLeFillsAllFiveSlotsWithItsOneBlockAndBuildsSlotZeroOnly) {
  Use(kModelTritonLE);
  const Bytes r = Patterned(444);
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), r));
  for (const Bytes& b : {ed.Buffer().Effect[0], ed.Buffer().Effect[4]}) EXPECT_EQ(b, rec::Mid(r, 17, 24));
  EXPECT_EQ(ed.Buffer().Effect[5], rec::Mid(r, 41, 20));
  EXPECT_EQ(ed.Buffer().Common, rec::Mid(r, 109, 12));
  EffectPatch patch;
  // The patch changes a copy slot on purpose. The buffer takes it, yet the build must not, since
  // the LE record has no place for slot 3.
  patch.Blocks[3] = Bytes("x");
  EXPECT_EQ(ed.PutEffects(patch), "");
  EXPECT_EQ(ed.Buffer().Effect[3][0], 'x');
  EXPECT_EQ(ed.BuildCurrentProgram(), r);  // never written back on the LE
}

TEST_F(ProgramEditBufferTest, MossProgramKeepsTheOscillatorSectionsAndRemembersItIsMoss) {
  Use(kModelTriton);
  const Bytes normal = Patterned(540);
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), normal));
  Bytes moss = MakeInitialMossProgram();
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), moss));
  EXPECT_TRUE(ed.Edit().BufferHoldsMoss);
  EXPECT_TRUE(state.Edit.CurrentProgramIsMoss);
  EXPECT_EQ(ed.Edit().CurrentMossProgram, moss);
  // A MOSS record shares the part before 205 with a normal one; from there its voice takes 400
  // bytes, up to 604.
  EXPECT_EQ(ed.Buffer().MossVoice, rec::Mid(moss, 205, 400));
  EXPECT_EQ(ed.Buffer().Common, rec::Mid(normal, 205, 12));  // kept from the previous program
  EXPECT_EQ(ed.BuildCurrentProgram(), moss);
  // Loading a normal program has to clear the MOSS flag, because the build picks the record form
  // by what the buffer holds.
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), normal));
  EXPECT_FALSE(ed.Edit().BufferHoldsMoss);
  EXPECT_EQ(ed.BuildCurrentProgram(), normal);
}

// Follows single record bytes to the control that shows them. In the recorded calls \"=\" is a
// text or property and \":=\" a slider position, so one value can appear twice, as 33 does for the
// first send.
TEST_F(ProgramEditBufferTest, PageShowsTheSummaryOfTheLoadedRecord) {
  Use(kModelTriton);
  OpenAll();
  Bytes r = MakeInitialProgram(kModelTriton);
  rec::Set(r, 17 + 16, 5);             // IFX1 type 5
  // Byte 18 of an effect block holds flags: 0x40 is on/off and 0x80 is the chain to the next
  // block.
  rec::Set(r, 17 + 17, 0x40 | 0x80);   // on, chained
  rec::Set(r, 17 + 22, 33);            // send 1
  rec::Set(r, 157 + 16, 130);          // MFX2 type 130 -> 2
  rec::Set(r, 157 + 17, 0);            // MFX2 off
  // 0x0D is 1101 in binary: 0x08 chain on, 0x04 direction, and the low two bits 01 the output.
  rec::Set(r, 179, 0x0D);              // chain on, direction 1, output 1
  rec::Set(r, 195, 44);                // pattern 300
  // Bit 5 of byte 196 is the ninth bit of the pattern number: 256 + 44 = 300.
  rec::SetBits(r, 196, 5, 1, 1);
  rec::Set(r, 207, 0x13);              // category 3
  rec::Set(r, 231, 0x81);              // OSC1 high: start offset, number 1 x 256
  rec::Set(r, 232, 5);                 //   + 5 = 261
  rec::Set(r, 233, 1);                 //   RAM
  rec::Set(r, 234, 100);               //   level
  rec::Set(r, 263, 254);               // OSC1 octave -2
  // The byte is signed, 200 - 256 = -56, and the graph stores levels less 99: -56 - 99 = -155.
  rec::Set(r, 325, 200);               // filter EG start level byte 200 -> -155
  rec::Set(r, 347, 111);               // amp level
  rec::Set(r, 380, 64 + 128);          // OSC1 pan byte, read modulo 128
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), r));

  EXPECT_TRUE(page.Has("ParV(32)=EffectTypeName(5)"));
  EXPECT_TRUE(page.Has("ParS(33)=MagentaLed(1)"));
  EXPECT_TRUE(page.Has("InsertV(0)=33"));
  EXPECT_TRUE(page.Has("InsertS(0):=33"));
  EXPECT_TRUE(page.Has("ParV(76)=EffectTypeName(2)"));
  EXPECT_TRUE(page.Has("ParS(77)=GreenLed(0)"));
  EXPECT_TRUE(fx[0].Has("S_Ci=RedLed(1)"));
  // Every slot's effect window is redrawn for its type (the initial insert
  // blocks are type 8, the initial MFX1 type 16).
  const std::vector<std::string> shown = {"ShowMfxType(0,5)", "ShowMfxType(1,8)", "ShowMfxType(2,8)",
                                          "ShowMfxType(3,8)", "ShowMfxType(4,8)", "ShowMfxType(5,16)",
                                          "ShowMfxType(6,2)"};
  // Comparing the whole list also fixes the order, slot 0 to 6, and that each slot is redrawn once
  // per load.
  EXPECT_EQ(services.Calls, shown);
  EXPECT_TRUE(fx[5].Has("CHainON=MagentaLed(1)"));
  EXPECT_TRUE(fx[6].Has("ChainDir=MfxRouting(1)"));
  EXPECT_TRUE(fx[6].Has("CHainOutV=MfxChainOutput(1)"));
  // The chain settings at 179 belong to the two master effects, slots 5 and 6; an insert effect
  // window must not receive them.
  EXPECT_FALSE(fx[1].Has("CHainON=MagentaLed(1)"));
  EXPECT_TRUE(page.Has("ParV(98)=PatternName(300)"));
  EXPECT_TRUE(page.Has("Cat=ProgramCategoryName(3)"));
  EXPECT_EQ(page.TextOf(Ctl::VoiceH, 0), "MemoryPrefix(1)MS261/1");
  EXPECT_TRUE(page.Has("LevHV(0)=100"));
  EXPECT_TRUE(page.Has("VolV(0)=111"));
  EXPECT_TRUE(page.Has("PanV(0)=Pan(64)"));
  EXPECT_EQ(ed.Edit().MultisampleNumbers[0][0], 261);
  // 254 read as a signed byte is -2. The drum audition takes its octave from OSC1's pitch section.
  EXPECT_EQ(ed.Edit().DrumAuditionOctave, -2);
  EXPECT_EQ(ed.Edit().FilterEgGraph[0][0], -155);
  EXPECT_EQ(ed.Edit().ProgramEffectOn[0], 1);
  EXPECT_TRUE(common.Has("UpDateMe"));
  EXPECT_TRUE(outputMix.Has("SwitchMode"));
  EXPECT_TRUE(arp.Has("UpdateArp"));
}

// The oscillator mode in Common decides whether the number at 231 is a multisample or a drum kit,
// so Common must be decoded first. Read the other way round, the number would be shown by the
// previous program's mode.
TEST_F(ProgramEditBufferTest, DrumProgramShowsTheKitBecauseCommonComesFirst) {
  struct Case {
    int model;
    int number;
    int kit;
  };
  const Case cases[] = {
      {kModelTritonStudio, 64, 144}, {kModelTritonStudio, 73, 64}, {kModelTritonRack, 72, 152},
      {kModelTriton, 64, 64},        {kModelTriton, 73, 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    Use(c.model);
    OpenAll();
    // The views keep their calls between cases, so an old line could satisfy a check for the next
    // kit.
    page.Clear();
    Bytes r = MakeInitialProgram(c.model);
    rec::Set(r, 205, 2);  // drums
    rec::Set(r, 231, c.number / 256);
    rec::Set(r, 232, c.number % 256);
    ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), r));
    EXPECT_EQ(state.Edit.CurrentDrumKit, c.kit);
    EXPECT_EQ(page.TextOf(Ctl::VoiceH, 0), "");
    EXPECT_EQ(page.TextOf(Ctl::DrumName), "DrumKitName(" + std::to_string(c.kit) + ")");
    EXPECT_TRUE(page.Has("SSEdit.Visible=1"));
    EXPECT_TRUE(page.Has("LMode.Visible=0"));
  }
}

// A number gets a name only if its memory is known and the number is within that memory's last
// index. ROM ends at 424, so 300 is named and 500 falls back to prefix and number; memory code 40
// falls back even for number 0.
TEST_F(ProgramEditBufferTest, SampleNumbersBeyondTheMemoryShowPrefixAndNumber) {
  Use(kModelTriton);
  OpenAll();
  Bytes r = MakeInitialProgram(kModelTriton);
  rec::Set(r, 231, 1);  // high: 300 in ROM (last index 424): a name
  rec::Set(r, 232, 44);
  rec::Set(r, 235, 1);  // low: 500 in ROM: beyond, number
  rec::Set(r, 236, 244);
  rec::Set(r, 385 + 2, 40);  // OSC2 high memory code 40: unknown memory
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), r));
  EXPECT_EQ(page.TextOf(Ctl::VoiceH, 0), "MemoryPrefix(0)MS300/0");
  EXPECT_EQ(page.TextOf(Ctl::VoiceL, 0), "MemoryPrefix(0)500");
  EXPECT_EQ(page.TextOf(Ctl::VoiceH, 1), "MemoryPrefix(40)0");

  // The low multisample shows prefix and number in drum mode too.
  page.Clear();
  rec::Set(r, 205, 2);
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), r));
  EXPECT_EQ(page.TextOf(Ctl::VoiceL, 0), "MemoryPrefix(0)500");
  EXPECT_EQ(page.TextOf(Ctl::VoiceH, 1), "");
}

// Mode takes two bits, so 3 can arrive although the modes in use are 0 single, 1 double and 2
// drums. It is kept as it is, highlights no mode label and disables OSC 2, and the record still
// builds back unchanged.
TEST_F(ProgramEditBufferTest, OscillatorModeThreeColoursNoLabelAndTheLoadGoesOn) {
  Use(kModelTriton);
  OpenAll();
  Bytes r = Patterned(540);
  rec::Set(r, 205, 3);
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), r));
  EXPECT_EQ(ed.Edit().ProgramOscMode, 3);
  for (const auto& call : page.Calls) EXPECT_EQ(call.find("Colour=FFFF00"), std::string::npos) << call;
  EXPECT_TRUE(page.Has("OSCIL(1).Enabled=0"));
  EXPECT_FALSE(page.Has("HideMultisampleChooser"));
  EXPECT_EQ(ed.BuildCurrentProgram(), r);
}

TEST_F(ProgramEditBufferTest, ProgramModeSwitchesTheOscillatorControls) {
  Use(kModelTriton);
  OpenAll();
  // Starts on OSC 2 because single mode disables its controls: the editor has to move back to OSC
  // 1, or the page would go on editing a switched-off oscillator.
  ed.Edit().CurrentOscillator = 1;
  ed.PROGRAMMODE(0);
  EXPECT_EQ(ed.Edit().CurrentOscillator, 0);
  EXPECT_TRUE(page.Has("GrpBMd(0).Colour=FFFF00"));
  EXPECT_TRUE(page.Has("OSCIL(1).Enabled=0"));
  EXPECT_TRUE(page.Has("VolV(1).Enabled=0"));
  EXPECT_TRUE(page.Has("VoiceH(0).Enabled=1"));
  EXPECT_TRUE(page.Has("LMode=OSC 1"));
  EXPECT_TRUE(page.Has("HideMultisampleChooser"));
  page.Clear();
  ed.PROGRAMMODE(1);
  EXPECT_TRUE(page.Has("OSCIL(1).Enabled=1"));
  EXPECT_TRUE(page.Has("GrpBMd(1).Colour=FFFF00"));
  EXPECT_TRUE(page.Has("DrumName.Visible=0"));
  page.Clear();
  state.Edit.CurrentProgramIsMoss = true;
  ed.ChangeOSC(1);
  EXPECT_TRUE(page.Has("LMode=MOSS"));
}

// Valve settings have no section of their own: they sit in bytes 19 and 20 of the insert blocks.
// In byte 19 of IFX1 bit 0 is on/off and bit 1 the placement, so 3 sets both.
TEST_F(ProgramEditBufferTest, ValveSettingsAreReadFromTheInsertBlocksOnTheExtreme) {
  Use(kModelTritonStudio, true);
  Bytes r = MakeInitialProgram(kModelTritonStudio);
  rec::Set(r, 17 + 18, 3);   // IFX1 byte 19: on, placement 1
  rec::Set(r, 41 + 18, 11);  // IFX2 byte 19: input trim
  rec::Set(r, 41 + 19, 12);  // IFX2 byte 20: ultra boost
  rec::Set(r, 113 + 19, 15); // IFX5 byte 20: send 2
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), r));
  const ValveSettings& v = ed.Edit().Valve;
  EXPECT_EQ(v.ValveOn, 1);
  EXPECT_EQ(v.ValvePlacement, 1);
  EXPECT_EQ(v.ValveInputTrim, 11);
  EXPECT_EQ(v.ValveUltraBoost, 12);
  EXPECT_EQ(v.ValveSend2Level, 15);
}

// Sections are addressed by their 1-based start in the record. A position inside a section, such
// as 206, or an effect block start, such as 17, gives an empty result on reading and false on
// writing.
TEST_F(ProgramEditBufferTest, SectionAccessByStart) {
  Use(kModelTriton);
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), Patterned(540)));
  const Bytes r = Patterned(540);
  EXPECT_EQ(ed.GetProgramSection(205), rec::Mid(r, 205, 12));
  EXPECT_EQ(ed.GetProgramSection(397), rec::Mid(r, 397, 10));  // OSC2 LFO1
  EXPECT_EQ(ed.GetProgramSection(17), "");                      // effects: not a section start here
  EXPECT_EQ(ed.GetProgramSection(206), "");
  const Bytes lfo(10, 'L');
  EXPECT_TRUE(ed.SetProgramSection(253, lfo));
  EXPECT_EQ(ed.Buffer().Lfo[0][1], lfo);
  EXPECT_FALSE(ed.SetProgramSection(253, Bytes(9, 'x')));  // a wrong length would shift the record
  EXPECT_FALSE(ed.SetProgramSection(17, Bytes(24, 'x')));
  EXPECT_EQ(ed.Buffer().Lfo[0][1], lfo);
  // Replacing one section must change those 10 bytes and nothing else, so the expected record is
  // the original with them pasted in.
  Bytes expect = r;
  rec::Put(expect, 253, lfo);
  EXPECT_EQ(ed.BuildCurrentProgram(), expect);

  // Known starts on the LE lie 96 bytes earlier.
  Use(kModelTritonLE);
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), Patterned(444)));
  EXPECT_EQ(ed.GetProgramSection(109), rec::Mid(Patterned(444), 109, 12));
  EXPECT_EQ(ed.GetProgramSection(437), rec::Mid(Patterned(444), 437, 6));
}

// Clipboard entries are keyed by section start. A copied section is entered again under the starts
// of sections with the same form, so it can be pasted there. Common at 205 and the pitch EG at 217
// exist once in a program and have no twin.
TEST_F(ProgramEditBufferTest, MirrorSectionClipboard) {
  Use(kModelTriton);
  auto& clip = ed.Edit().SectionClipboard;
  clip[263] = "pitch1";  // OSC1 pitch -> OSC2 pitch
  ed.MirrorSectionClipboard(263);
  EXPECT_EQ(clip[417], "pitch1");
  clip[253] = "lfo";  // OSC1 LFO2 -> all four LFOs
  ed.MirrorSectionClipboard(253);
  for (int s : {243, 253, 397, 407}) EXPECT_EQ(clip[s], "lfo") << s;
  clip[464] = "fb";  // OSC2 filter B -> all four filters and OSC1 filter B
  ed.MirrorSectionClipboard(464);
  for (int s : {295, 310, 449, 464}) EXPECT_EQ(clip[s], "fb") << s;
  clip[205] = "common";
  clip[217] = "peg";
  // A full copy is taken so that the comparison also catches an entry added under an unexpected
  // key.
  const auto before = clip;
  ed.MirrorSectionClipboard(205);
  ed.MirrorSectionClipboard(217);
  EXPECT_EQ(clip, before);
}

}  // namespace
}  // namespace pel
