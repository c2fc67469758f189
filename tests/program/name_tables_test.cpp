/*
 * Checks the name lists that turn a stored number into text on screen. Sample names come from
 * built-in ROM lists and from two text files in a folder, and loading them also sets index bounds
 * in the model profile, so the model is selected and the files are written before the load. Value,
 * effect and timbre names are fixed lists, checked for length and exact text. An index outside a
 * list gives an empty string. The last test runs the same loaders through the application, where
 * some lists are there from the start and others come with the choice of model.
 */
#include "program/name_tables.h"

#include <fstream>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "support/fifo_reader.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// The stream closes on return, so the text is complete in the file before a load reads it. Binary
// mode keeps each \r and \n as given, which the line end test depends on.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// Each test gets a new folder, empty tables and a default profile. Both user lists are therefore
// missing until a test writes them.
struct SampleTables : ::testing::Test {
  test::TempDir dir;
  NameTables names;
  ModelProfile profile;
  // Reads the folder as it is at the time of the call, so files must be written, swapped or
  // removed before it.
  void Load() { LoadSampleNameTables(names, profile, dir.path()); }
};

TEST_F(SampleTables, RomListsAndPianoBoard) {
  // Selecting the model sets the bounds in the profile and the load then changes some of them; the
  // other way round, the selection could overwrite what the load had set.
  SelectModel(profile, kModelTriton, 0);
  Load();
  // The first argument of Name is the sample, the second the bank. Bank 0 is the ROM list, bank 1
  // the user list and bank 9 the piano board.
  const SampleNameTable& ms = names.MultisampleNames;
  EXPECT_EQ(ms.Name(0, 0), "000 A.Piano");
  EXPECT_EQ(ms.Name(28, 0), "028 E.Organ-2' Perc");
  EXPECT_EQ(ms.Name(326, 0), "326 Voice *Do it*");
  EXPECT_EQ(ms.Name(424, 0), "424 Chinese Gong");
  // The ROM list runs from 0 to 424, which makes its size 425. The first index past it, a negative
  // index and an unused bank all give an empty text instead of a number.
  EXPECT_EQ(ms.Name(425, 0), "");
  EXPECT_EQ(ms.Name(-1, 0), "");
  EXPECT_EQ(ms.Name(0, 14), "");

  EXPECT_EQ(ms.Name(0, 9), "000 A.Piano-BD ff L");
  EXPECT_EQ(ms.Name(3, 9), "003 A.Piano-BD mf R");
  EXPECT_EQ(ms.Name(4, 9), "");
  EXPECT_EQ(profile.MultisampleLastIndex[9], 4);
  EXPECT_EQ(profile.MultisampleLastIndex[0], 424);  // bounds of 0 and 1 untouched

  const SampleNameTable& ds = names.DrumSampleNames;
  EXPECT_EQ(ds.Name(0, 0), "000 BD-Dry 1");
  EXPECT_EQ(ds.Name(215, 0), "215 DJ-1c Vocal Rub");
  // Two neighbours share one text, so only the number in front tells them apart.
  EXPECT_EQ(ds.Name(216, 0), "216 DJ-1c Vocal Rub");
  EXPECT_EQ(ds.Name(338, 0), "338 ^Four...^ Solo");
  EXPECT_EQ(ds.Name(412, 0), "412 Amp Noise");
  EXPECT_EQ(ds.Name(413, 0), "");
  EXPECT_EQ(ds.Size(0), 413);
  EXPECT_EQ(ms.Size(0), 425);
}

TEST_F(SampleTables, MissingUserListsGiveBareNumbers) {
  // With no file to read, the user bank still answers for its full range with the number alone.
  // Numbers are padded to three digits and grow when needed: 7 gives "007", 3999 gives "3999". The
  // range ends at 999 for multisamples and at 3999 for drum samples.
  Load();
  EXPECT_EQ(names.MultisampleNames.Name(7, 1), "007");
  EXPECT_EQ(names.MultisampleNames.Name(999, 1), "999");
  EXPECT_EQ(names.MultisampleNames.Name(1000, 1), "");
  EXPECT_EQ(names.DrumSampleNames.Name(7, 1), "007");
  EXPECT_EQ(names.DrumSampleNames.Name(100, 1), "100");
  EXPECT_EQ(names.DrumSampleNames.Name(3999, 1), "3999");
  EXPECT_EQ(names.DrumSampleNames.Name(4000, 1), "");
}

TEST_F(SampleTables, UserListLinesTakenAsTheyStand) {
  // Blanks kept, an empty line keeps number and blank, any line end.
  WriteFile(dir.path() / "mltsampl.txt", "  Pad one \r\nBass\n\rLead\rlast");
  WriteFile(dir.path() / "samples.txt", "Kick\r\nSnare\r\n");
  Load();
  const SampleNameTable& ms = names.MultisampleNames;
  // The number, one blank, then the line untouched: its own two leading blanks make three in a
  // row, and the trailing one survives.
  EXPECT_EQ(ms.Name(0, 1), "000   Pad one ");
  EXPECT_EQ(ms.Name(1, 1), "001 Bass");
  // Here \n comes before \r, so they count as two ends: the first closes "Bass", the second closes
  // an empty line. \r\n after "Pad one" counts as one.
  EXPECT_EQ(ms.Name(2, 1), "002 ");
  EXPECT_EQ(ms.Name(3, 1), "003 Lead");
  // The last line has no line end and still counts.
  EXPECT_EQ(ms.Name(4, 1), "004 last");
  // Past the end of the file the number stands without the blank, unlike the empty line at 2,
  // which keeps it.
  EXPECT_EQ(ms.Name(5, 1), "005");
  EXPECT_EQ(names.DrumSampleNames.Name(1, 1), "001 Snare");
  EXPECT_EQ(names.DrumSampleNames.Name(2, 1), "002");  // no empty line after the last end
}

TEST_F(SampleTables, LongUserListStopsAtTheTableEnd) {
  std::string text;
  // 1200 lines against 1000 places, and below 4100 against 4000, so both files run past their
  // table. The surplus must be dropped without making the table longer.
  for (int i = 0; i < 1200; ++i) text += "m" + std::to_string(i) + "\n";
  WriteFile(dir.path() / "mltsampl.txt", text);
  std::string drums;
  for (int i = 0; i < 4100; ++i) drums += "d" + std::to_string(i) + "\n";
  WriteFile(dir.path() / "samples.txt", drums);
  Load();
  EXPECT_EQ(names.MultisampleNames.Name(999, 1), "999 m999");
  EXPECT_EQ(names.MultisampleNames.Size(1), 1000);
  EXPECT_EQ(names.DrumSampleNames.Name(3999, 1), "3999 d3999");
  EXPECT_EQ(names.DrumSampleNames.Name(1000, 1), "1000 d1000");
  EXPECT_EQ(names.DrumSampleNames.Size(1), 4000);
}

TEST_F(SampleTables, ReloadRereadsTheFiles) {
  WriteFile(dir.path() / "mltsampl.txt", "A\nB\nC\n");
  Load();
  // A copy, not a reference, so the second load cannot change what it is compared with.
  const SampleNameTable before = names.MultisampleNames;
  Load();
  EXPECT_EQ(names.MultisampleNames.Name(2, 1), before.Name(2, 1));
  // A load that appended to the old names would show here as a larger size.
  EXPECT_EQ(names.MultisampleNames.Size(1), before.Size(1));
  std::filesystem::remove(dir.path() / "mltsampl.txt");
  Load();
  // The name "A" from the earlier load must be gone once its file is, leaving the bare number.
  EXPECT_EQ(names.MultisampleNames.Name(0, 1), "000");
}

// A FIFO in place of a user list is not waited on (the names load at every
// model set-up, start-up included), and a list larger than any text file is
// not read: their numbers stay bare.
TEST_F(SampleTables, UserListsThatAreNoTextFilesAreNotRead) {
  // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
  // opened the path would hang here.
  ASSERT_TRUE(test::MakeFifo(dir.path() / "mltsampl.txt"));
  WriteFile(dir.path() / "samples.txt", "Kick\r\n");
  // One byte past the cap is the smallest size to be refused. Growing the file keeps "Kick" at its
  // front, so a bare "000" below proves that not even the first line was used.
  std::filesystem::resize_file(dir.path() / "samples.txt", kTextFileCap.Max + 1);
  EXPECT_TRUE(test::ReturnsWithoutWaiting(dir.path() / "mltsampl.txt", [this] { Load(); }));
  EXPECT_EQ(names.MultisampleNames.Name(0, 1), "000");
  EXPECT_EQ(names.MultisampleNames.Name(999, 1), "999");
  EXPECT_EQ(names.DrumSampleNames.Name(0, 1), "000");
  EXPECT_EQ(names.DrumSampleNames.Name(3999, 1), "3999");
}

TEST(ValueNameTables, ExactTexts) {
  NameTables n;
  LoadValueNameTables(n);
  // Sizes are one more than the highest index: 21 wave names run from 0 to 20. A name added or
  // lost in the middle would shift the meaning of the stored values after it.
  EXPECT_EQ(n.LfoWaveNames.size(), 21u);
  EXPECT_EQ(n.ScaleTypeNames.size(), 28u);
  EXPECT_EQ(n.SwAssignNames.size(), 13u);
  EXPECT_EQ(n.KnobAssignNames.size(), 125u);
  EXPECT_EQ(n.DmodSourceNames.size(), 32u);
  EXPECT_EQ(n.AmsSourceNames.size(), 43u);
  EXPECT_EQ(n.ControlChannelNames.size(), 18u);

  // Texts are compared whole, so the blank in front of " Off" and those behind "JS X Lock " belong
  // to the lists. The pointers refer to members of `n`, which has to outlive the array.
  struct Case {
    const std::vector<std::string>* table;
    int index;
    const char* text;
  } cases[] = {
      {&n.LfoWaveNames, 0, "Triangle 0"},          {&n.LfoWaveNames, 20, "Random6 (Vect)"},
      {&n.ScaleTypeNames, 10, "User All Notes Scale"}, {&n.ScaleTypeNames, 11, "User Octave Scale 0"},
      {&n.ScaleTypeNames, 27, "User Octave Scale 16"}, {&n.SwAssignNames, 0, "OFF"},
      {&n.SwAssignNames, 5, "JS X Lock "},         {&n.SwAssignNames, 10, "JS+Y ~ Ribbon Lock "},
      {&n.KnobAssignNames, 0, "Off"},              {&n.KnobAssignNames, 1, "Knob Mod.1:CC#17 "},
      {&n.KnobAssignNames, 26, "MIDI CC#83"},      {&n.KnobAssignNames, 28, "MFX Send 2:CC#91"},
      {&n.KnobAssignNames, 29, "MIDI CC# 0"},      {&n.KnobAssignNames, 124, "MIDI CC# 95"},
      {&n.DmodSourceNames, 0, " Off"},             {&n.DmodSourceNames, 8, "Joy Stick X)"},
      {&n.DmodSourceNames, 24, "Damper: #64 "},    {&n.DmodSourceNames, 31, "Tempo"},
      {&n.AmsSourceNames, 0, "Off"},               {&n.AmsSourceNames, 16, "Poly After "},
      {&n.AmsSourceNames, 20, "JS-Y:CC#02 "},      {&n.AmsSourceNames, 42, "Tempo"},
      {&n.ControlChannelNames, 0, "Channel 1"},    {&n.ControlChannelNames, 15, "Channel 16"},
      {&n.ControlChannelNames, 16, "Glb Channel"}, {&n.ControlChannelNames, 17, "All Routed"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameAt(*c.table, c.index), c.text) << c.index;
  EXPECT_EQ(NameAt(n.ControlChannelNames, 18), "");
  EXPECT_EQ(NameAt(n.LfoWaveNames, -1), "");
}

TEST(ValueNameTables, TimbreNamesDoNotPileUp) {
  NameTables n;
  LoadValueNameTables(n);
  LoadTimbreParameterNames(n);
  // Both loaders have run by now, and the count must still be 39. It is asserted because the
  // indexing below is unchecked. The long and short lists run in parallel: entry 38 is "Other
  // Control Filter" in one and "OthF" in the other.
  ASSERT_EQ(n.TimbreParamLongNames.size(), 39u);
  ASSERT_EQ(n.TimbreParamShortNames.size(), 39u);
  EXPECT_EQ(n.TimbreParamLongNames[0], "Midi Channel");
  EXPECT_EQ(n.TimbreParamShortNames[0], "Chn");
  EXPECT_EQ(n.TimbreParamLongNames[17], "User Program's Scale");
  EXPECT_EQ(n.TimbreParamShortNames[18], "P Tm");
  EXPECT_EQ(n.TimbreParamLongNames[38], "Other Control Filter");
  EXPECT_EQ(n.TimbreParamShortNames[38], "OthF");
}

TEST(EffectTypeNames, ExactTexts) {
  NameTables n;
  LoadEffectTypeNames(n);
  // Types 0 to 102, so 103 names, the same top type that the edit buffers accept.
  ASSERT_EQ(n.EffectTypeNames.size(), 103u);
  EXPECT_EQ(n.EffectTypeNames[0], "-----");
  EXPECT_EQ(n.EffectTypeNames[3], "Stereo Limiter ");
  EXPECT_EQ(n.EffectTypeNames[60], "P4EQ - Cho/Flng");
  EXPECT_EQ(n.EffectTypeNames[41], "Early Reflections");
  // Two types carry the same text, so a type cannot be found back from its name.
  EXPECT_EQ(n.EffectTypeNames[97], n.EffectTypeNames[41]);
  EXPECT_EQ(n.EffectTypeNames[89], "Reverb - Gate");
  EXPECT_EQ(n.EffectTypeNames[102], "Hold Delay");
  EXPECT_EQ(NameAt(n.EffectTypeNames, 103), "");
}

// Every model set-up of the application refills the tables through its hooks.
TEST(NameTablesInApplication, FilledByModelSetUp) {
  test::TempDir dir;
  WriteFile(dir.path() / "samples.txt", "My Kick\n");
  for (int code : {kModelTritonLE, kModelTriton, kModelTritonRack, kModelTritonStudio}) {
    // One application per model: a run serves one model.
    Application app(dir.path());
    // The value names are there as soon as the application exists, while the effect names stay
    // empty until a model is chosen.
    EXPECT_EQ(NameAt(app.State().Names.LfoWaveNames, 5), "Square");
    EXPECT_EQ(app.State().Names.EffectTypeNames.size(), 0u);
    app.ChooseModel(code, false);
    const NameTables& n = app.State().Names;
    EXPECT_EQ(n.MultisampleNames.Name(1, 0), "001 A.Piano-M1") << code;
    EXPECT_EQ(n.DrumSampleNames.Name(0, 1), "000 My Kick") << code;
    // The piano board's bound of the ROM loader stays on the LE; the other
    // models take the EXB-PCM boards' own bound after it.
    EXPECT_EQ(app.Profile().MultisampleLastIndex[9], code == kModelTritonLE ? 4 : 3) << code;
    EXPECT_EQ(n.MultisampleNames.Name(0, 2), code == kModelTritonLE ? "" : "000 EXB-PCM01 Piano/Classic Keyb") << code;
    const int highest = app.Profile().HighestEffectType;
    // The expected texts are those standing at 89 and 102 in the effect list tested above.
    EXPECT_EQ(NameAt(n.EffectTypeNames, highest), code == kModelTritonLE ? "Reverb - Gate" : "Hold Delay");
  }
}

}  // namespace
}  // namespace pel
