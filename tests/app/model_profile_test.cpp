/*
 * Checks what SelectModel writes into a profile for each model code: sizes, bank lists, record
 * layouts, group numbers and the SysEx header. A small helper builds a fresh profile for most
 * tests; others reuse one profile to show that a second selection replaces the first. Many
 * expected figures are tied together, so a changed record length also moves the bank sizes and the
 * message lengths. Positions within a record count from 1.
 */
#include <gtest/gtest.h>

#include "app/initial_records.h"
#include "app/model_profile.h"

namespace pel {
namespace {

// The Extreme flag has to be set before SelectModel, which reads it to choose name, tag and EXB
// letters; code 81 serves both the Studio and the Extreme.
ModelProfile Profile(int code, bool extreme = false, int channel = 0) {
  ModelProfile p;
  p.IsExtreme = extreme;
  SelectModel(p, code, channel);
  return p;
}

TEST(ModelProfile, ConstantsPerModel) {
  // An EXB count of -1 means the model has none, so code that adds the count to others must clamp
  // it first.
  struct Row {
    int code;
    bool extreme;
    const char *name, *tag;
    int id, prgBanks, cmbBanks, exb, lastPat, lastKit, fx, glb, kitBank, patBank, allData, prgSx, cmbSx;
  } rows[] = {
      {99, false, "Triton LE", "tle", 0x63, 4, 3, -1, 215, 23, 89, 850, 98688, 69120, 531154, 515, 410},
      {80, false, "Triton KBD", "tkb", 0x50, 6, 4, -1, 231, 63, 102, 850, 263168, 74240, 982354, 625, 519},
      {82, false, "Triton Rack", "trk", 0x50, 6, 5, 8, 327, 143, 102, 850, 263168, 104960, 1070418, 625, 519},
      {81, false, "Triton Studio", "tst", 0x50, 6, 5, 7, 506, 143, 102, 870, 263168, 162240, 1127718, 625, 519},
      {81, true, "Triton Extreme", "txm", 0x50, 6, 5, 7, 506, 143, 102, 870, 263168, 162240, 1127718, 625, 519},
  };
  for (const Row& r : rows) {
    // Channel 3 is used so that the header check sees the channel: the third byte is 0x30 + 3 =
    // 0x33.
    const ModelProfile p = Profile(r.code, r.extreme, 3);
    SCOPED_TRACE(r.name);
    EXPECT_EQ(p.ModelCode, r.code);
    EXPECT_EQ(p.ModelName, r.name);
    EXPECT_EQ(p.ModelTag, r.tag);
    EXPECT_EQ(p.SysExHeader, rec::Of({0xF0, 0x42, 0x33, r.id}));
    EXPECT_EQ(p.ProgramBankCount, r.prgBanks);
    EXPECT_EQ(p.CombiBankCount, r.cmbBanks);
    EXPECT_EQ(p.ExbBankCount, r.exb);
    EXPECT_EQ(p.FirstUserPattern, 5);
    EXPECT_EQ(p.LastUserPattern, r.lastPat);
    EXPECT_EQ(p.LastUserDrumKit, r.lastKit);
    EXPECT_EQ(p.GmDrumKitCount, 9);
    EXPECT_EQ(p.HighestEffectType, r.fx);
    EXPECT_EQ(p.GlobalDataSize, r.glb);
    // On the LE the size is 24 kits of 4112 bytes, 98688, and on the keyboard 64 kits, 263168. The
    // Rack and the Studio keep that second size although their last kit is 143, so it cannot be
    // worked out from LastUserDrumKit.
    EXPECT_EQ(p.DrumKitBankSize, r.kitBank);
    // Patterns take 320 bytes each and count from 0: the LE's last is 215, so 216 * 320 = 69120.
    EXPECT_EQ(p.PatternBankSize, r.patBank);
    EXPECT_EQ(p.AllDataFileSize, r.allData);
    // Seven data bytes travel as eight, and seven bytes frame the message. A keyboard program of
    // 540 bytes packs to 618, giving 625; an LE program of 444 packs to 508, giving 515.
    EXPECT_EQ(p.ProgramSysExLength, r.prgSx);
    EXPECT_EQ(p.CombiSysExLength, r.cmbSx);
    EXPECT_EQ(p.MultisampleLastIndex[0], 424);
    EXPECT_EQ(p.MultisampleLastIndex[1], 999);
    EXPECT_EQ(p.DrumSampleCounts[0], 412);
    EXPECT_EQ(p.DrumSampleCounts[1], 3999);
    // The global data size agrees with the initial global record.
    EXPECT_EQ(static_cast<int>(MakeInitialGlobal(p.ModelCode).size()), p.GlobalDataSize);
  }
}

TEST(ModelProfile, BankSysExLengthsFollowTheModelsBanks) {
  const ModelProfile kbd = Profile(80), le = Profile(99), rack = Profile(82);
  // A bank is packed as one run and framed by nine bytes: 128 * 540 = 69120 bytes become 78995,
  // and with the frame 79004.
  EXPECT_EQ(kbd.ProgramBankSysExLength, 79004);
  EXPECT_EQ(le.ProgramBankSysExLength, 64960);
  EXPECT_EQ(kbd.CombiBankSysExLength, 65545);
  EXPECT_EQ(le.CombiBankSysExLength, 51502);
  EXPECT_EQ(le.DrumKitBankSysExLength, 112796);
  EXPECT_EQ(kbd.DrumKitBankSysExLength, 300773);
  // The same number as the keyboard's program bank, because both hold 69120 bytes before packing.
  EXPECT_EQ(le.PatternBankSysExLength, 79004);
  EXPECT_EQ(rack.PatternBankSysExLength, 8 + 119955 + 1);
}

TEST(ModelProfile, BankNamesAndExbLetters) {
  const ModelProfile kbd = Profile(80), le = Profile(99), xm = Profile(81, true), st = Profile(81);
  // The names include GM, so the list is one longer than ProgramBankCount: seven names for six
  // banks. The combination list has no such extra entry.
  EXPECT_EQ(kbd.ProgramBankNames,
            (std::vector<std::string>{"Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F", "Bank GM"}));
  EXPECT_EQ(le.ProgramBankNames, (std::vector<std::string>{"Bank A", "Bank B", "Bank C", "Bank D", "Bank GM"}));
  EXPECT_EQ(le.CombiBankNames, (std::vector<std::string>{"Bank A", "Bank B", "Bank C"}));
  EXPECT_EQ(st.ExbBankLetters[0], "x-A");
  EXPECT_EQ(st.ExbBankLetters[7], "x-H");
  EXPECT_EQ(xm.ExbBankLetters[0], "H");
  EXPECT_EQ(xm.ExbBankLetters[7], "O");
  // The Extreme differs from the Studio only in tag, name and EXB letters.
  EXPECT_EQ(xm.ProgramBankCount, st.ProgramBankCount);
  EXPECT_EQ(xm.PatternBankSize, st.PatternBankSize);
  // A later SelectModel rebuilds the lists.
  ModelProfile p = Profile(80);
  SelectModel(p, 99, 0);
  // Five names and not twelve: the seven of the keyboard are gone before the LE's are added.
  EXPECT_EQ(p.ProgramBankNames.size(), 5u);
  EXPECT_EQ(p.ExbBankCount, -1);
}

TEST(ModelProfile, LayoutsAndModes) {
  const ModelProfile kbd = Profile(80), le = Profile(99);
  EXPECT_EQ(kbd.Program.IfxStarts, (std::array<int, 5>{17, 41, 65, 89, 113}));
  // The LE has a single insert effect, so all five entries point at the same block and a loop over
  // five slots stays inside the record.
  EXPECT_EQ(le.Program.IfxStarts, (std::array<int, 5>{17, 17, 17, 17, 17}));
  EXPECT_EQ(le.Program.MfxStarts, (std::array<int, 2>{41, 61}));
  // Each range is a start and a length. The LE lacks four insert blocks of 24 bytes, so whatever
  // lies behind them starts 96 bytes earlier: 205 becomes 109, and 539 becomes 443.
  struct Sec {
    SectionRange kbd, le, wantKbd, wantLe;
  } secs[] = {
      {kbd.Program.Common, le.Program.Common, {205, 12}, {109, 12}},
      {kbd.Program.Multisample[0], le.Program.Multisample[0], {231, 12}, {135, 12}},
      {kbd.Program.Pitch[0], le.Program.Pitch[0], {263, 24}, {167, 24}},
      {kbd.Program.FilterB[0], le.Program.FilterB[0], {310, 15}, {214, 15}},
      {kbd.Program.AmpKeyTrack[0], le.Program.AmpKeyTrack[0], {375, 4}, {279, 4}},
      {kbd.Program.Multisample[1], le.Program.Multisample[1], {385, 12}, {289, 12}},
      {kbd.Program.FilterEg[1], le.Program.FilterEg[1], {479, 18}, {383, 18}},
      {kbd.Program.Output[1], le.Program.Output[1], {533, 6}, {437, 6}},
      {kbd.Program.Trailer, le.Program.Trailer, {539, 2}, {443, 2}},
      {kbd.Program.EffectsBlock, le.Program.EffectsBlock, {17, 164}, {17, 68}},
      {kbd.Program.ArpBlock, le.Program.ArpBlock, {191, 14}, {95, 14}},
      {kbd.Combi.Eq, le.Combi.Eq, {181, 12}, {85, 12}},
      {kbd.Combi.Common, le.Combi.Common, {215, 10}, {119, 10}},
      {kbd.Combi.Timbre, le.Combi.Timbre, {225, 28}, {129, 28}},
  };
  for (const auto& s : secs) {
    EXPECT_EQ(s.kbd, s.wantKbd) << s.wantKbd.start;
    EXPECT_EQ(s.le, s.wantLe) << s.wantLe.start;
  }
  // The distance from an oscillator 1 section to its oscillator 2 twin, 385 - 231 = 154; it is
  // equal on the LE because both sections shift together.
  EXPECT_EQ(kbd.Program.Osc2SectionOffset, 154);
  EXPECT_EQ(le.Program.Osc2SectionOffset, 154);
  EXPECT_EQ(kbd.Program.CategoryOffset, 207);
  EXPECT_EQ(le.Program.CategoryOffset, 111);
  EXPECT_EQ(kbd.Combi.CategoryOffset, 215);
  EXPECT_EQ(le.Combi.CategoryOffset, 119);
  // Timbres count from 1, so the eighth starts at 225 + 7 * 28 = 421.
  EXPECT_EQ(kbd.Combi.TimbreStart(8), 421);
  EXPECT_EQ(le.Combi.TimbreStart(8), 325);
  EXPECT_EQ(kbd.Modes.Global, 7);
  EXPECT_EQ(le.Modes.Global, 6);
  EXPECT_EQ(kbd.Modes.ProgramEdit, 3);
}

TEST(ModelProfile, GroupNumbers) {
  // The name kbd stands for code 82 here, the Rack.
  const ModelProfile kbd = Profile(82), le = Profile(99);
  EXPECT_EQ(kbd.Groups.Program.IfxParams, (std::array<int, 5>{31, 32, 33, 34, 35}));
  EXPECT_EQ(kbd.Groups.Program.Eq, 39);
  EXPECT_EQ(kbd.Groups.Combi.MfxParams, (std::array<int, 2>{19, 20}));
  EXPECT_EQ(kbd.Groups.Song.Eq, 63);
  EXPECT_EQ(le.Groups.Program.Eq, 35);
  EXPECT_EQ(le.Groups.Combi.Eq, 17);
  EXPECT_EQ(le.Groups.Program.Ifx, 30);
  // The slots the LE lacks hold 0, whereas -1 marks a whole group that is not known.
  EXPECT_EQ(le.Groups.Program.IfxParams, (std::array<int, 5>{31, 0, 0, 0, 0}));
  EXPECT_EQ(le.Groups.Program.Mfx, 32);
  EXPECT_EQ(le.Groups.Program.MfxParams, (std::array<int, 2>{33, 34}));
  EXPECT_EQ(le.Groups.Song.Arp, -1);  // no known group
  EXPECT_EQ(le.Groups.Combi.Mfx, 14);
}

TEST(ModelProfile, HooksRunAndHeaderChannel) {
  int samples = 0, fx = 0, seq = 0;
  ModelHooks hooks;
  hooks.LoadSampleNameTables = [&](const ModelProfile&) { ++samples; };
  // Reading the profile inside the hook proves the order: HighestEffectType must be set before the
  // hooks run, or fx would not become 89.
  hooks.LoadEffectTypeNames = [&](const ModelProfile& p) { fx = p.HighestEffectType; };
  hooks.BuildSeqParameterList = [&](const ModelProfile&) { ++seq; };
  ModelProfile p;
  SelectModel(p, 99, 15, &hooks);
  EXPECT_EQ(samples, 1);
  EXPECT_EQ(fx, 89);
  EXPECT_EQ(seq, 1);  // the LE builds its song-setup list too (for the Transmit captions)
  // The highest channel, 15, still fits the low half of the byte: 0x30 + 15 = 0x3F.
  EXPECT_EQ(rec::Get(p.SysExHeader, 3), 0x3F);
  SelectModel(p, 80, 0, &hooks);
  EXPECT_EQ(seq, 2);
  SetHeaderChannel(p, 9);
  // Changing the channel rewrites the third byte alone; the model's 0x50 behind it stays.
  EXPECT_EQ(p.SysExHeader, rec::Of({0xF0, 0x42, 0x39, 0x50}));
}

TEST(ModelProfile, CategoryNamesFromGlobal) {
  ModelProfile p = Profile(80);
  ApplyGlobalCategoryNames(p, MakeInitialGlobal(80));
  // Names keep their padding to 16 characters, so a comparison needs the blanks too.
  EXPECT_EQ(p.ProgramCategoryNames[1], "Organ           ");
  EXPECT_EQ(p.CombiCategoryNames[2], "Bell/Mallet/Perc");
  // A short global record gives short or empty combination names.
  ApplyGlobalCategoryNames(p, MakeInitialGlobal(80).substr(0, 592));
  // The cut falls inside the first combination name and leaves eight characters of it; the next
  // name lies wholly past the end and becomes empty instead of failing. The program names come
  // earlier and stay whole.
  EXPECT_EQ(p.CombiCategoryNames[0], "Keyboard");
  EXPECT_EQ(p.CombiCategoryNames[1], "");
  EXPECT_EQ(p.ProgramCategoryNames[15], "Drums           ");
}

}  // namespace
}  // namespace pel
