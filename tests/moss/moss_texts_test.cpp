// The value texts of MOSS parameters: name lists with their letter case and
// blanks, the formatters, the last-list-text rule and the envelope redraws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "moss/moss_state.h"
#include "moss/moss_table.h"
#include "moss/moss_texts.h"

namespace pel {
namespace {

struct RedrawControl : MossEditorControl {
  std::vector<int> redraws;  // 1-4 EG, 0 Amp EG
  void EGenvel(int n) override { redraws.push_back(n); }
  void AmpEenvel() override { redraws.push_back(0); }
};

class MossTexts : public ::testing::Test {
 protected:
  MossTexts() {
    BuildMossParTable(s.Moss.Table);
    // The padding brings each name to 16 characters: "Category 3" has 10 and gets 6 blanks,
    // "Category 10" has 11 and gets 5. The category text is expected with these blanks kept.
    for (int i = 0; i < 16; ++i) s.Profile.ProgramCategoryNames[static_cast<std::size_t>(i)] = "Category " + std::to_string(i) + (i < 10 ? "      " : "     ");
  }
  std::string T(int entry, int value) { return GetMossParText(s, &control, entry, value); }
  void BuildType(int type, int osc) {
    s.Moss.Page.MossSelectedOsc = osc;
    BuildMossTypeTable(s.Moss.Table, s.Moss.Page, type);
  }

  AppState s;
  RedrawControl control;
};

TEST_F(MossTexts, FixedPageTexts) {
  struct Case {
    int entry, value;
    const char* text;
  };
  // Several formatters show in the pairs: entry 192 counts tenths (25 gives 02.50 Hz), entry 195
  // fifths (50 gives 10.00), and pan counts from 64, so 1 is L63 and 127 is R63. A type of -230 is
  // a byte read as signed; adding 256 gives the 26 shown.
  const Case cases[] = {
      {4, 0, "L/R"},          {4, 3, "IFX 3"},       {4, 6, "OUT 1"},         {4, 9, "OUT 4"},
      {4, 10, "1/2"},         {4, 12, "OFF"},        {1, 1, "MONO SINGLE"},   {2, 1, "HIGH "},
      {9, 11, "JS-Y & RIB LOCK"}, {10, 1, "MOMENTARY"}, {6, 10, "USER NOTE SC"}, {6, 11, "USER OCT SC 0"},
      {6, 26, "USER OCT SC 15"}, {7, 1, "C#"},       {15, 29, "MIDI CC#0"},   {15, 124, "MIDI CC#95"},
      {15, 17, "F/A DECAY #75 "}, {15, 28, "MFX SEND 2 #91 "}, {16, 1, "B"},  {22, 16, " VELOCITY MED"},
      {22, 0, "OFF"},         {22, 5, "AMP EG"},     {22, 7, "LFO 2"},        {22, 41, "MIDI #83"},
      {25, 3, "6 VOICES"},    {26, 1, "DYNAMIC"},    {8, 42, "42"},           {23, 127, "127"},
      {109, 17, "EXPON SAW DN"}, {110, 1, "BY TIMBRE"}, {122, 1, "8T"},       {111, 150, "150"},
      {177, 0, "CONTINUOUS"}, {177, 4, "1"},         {178, 15, "12"},         {188, 0, " 00: Standard"},
      {188, 12, " 12: Bowed"}, {204, 4, " 04: Ring Mod"}, {188, -230, " 26: unknown type"}, {189, 0, "32'"},    {192, 25, "02.50 Hz"},
      {192, -100, "-10.00 Hz"}, {192, -5, "-00.50 Hz"}, {195, 50, "10.00"},   {195, -50, "-10.00"},
      {196, 1, "0.20"},       {194, 60, "C4"},       {194, 0, "C-1"},         {220, 2, "TRIANGLE"},
      {236, 3, "BPF"},        {293, 2, "PARALLEL"},  {296, 4, "DUALBP ( A/B )"}, {300, 61, "C#4"},
      {304, 4, "AMPEG"},      {362, 0, "EG 1"},      {286, 0, "RND"},         {286, 64, "CNT"},
      {286, 1, "L63"},        {286, 127, "R63"},     {316, 12, "C0"},         {5, 3, "Category 3      "},
  };
  for (const Case& c : cases) EXPECT_EQ(T(c.entry, c.value), c.text) << c.entry << " = " << c.value;
}

TEST_F(MossTexts, TypePageTextsAreTheSameOnBothOscillators) {
  struct Case {
    int type, entry, value;
    const char* text;
  };
  const Case cases[] = {
      {0, 402, 1, "PULSE"},        {0, 410, 0, "LFO 1"},      {0, 419, 1, "RESO"},
      {1, 402, 4, "4:PULSE NOISE"}, {2, 413, 0, "1"},         {2, 422, 4, "OSC2(1)"},
      {3, 413, 0, "1"},            {3, 434, 15, "16"},        {3, 409, 19, "JOYSTICK X"},
      {4, 410, 1, "2"},            {4, 402, 2, "NOISE"},      {7, 403, 0, "1"},
      {7, 426, 1, "MULTI"},        {7, 402, 3, "TRIANGLE"},   {8, 415, 30, "30"},
      {8, 419, -18, "-18 dB"},     {9, 401, 5, "REED BRASS"}, {9, 401, 3, "HORN 1"},
      {10, 401, 16, "REED SYNTH"}, {10, 401, 4, "SOFT SAX 2"}, {10, 421, 0, "CLIP"},
      {11, 435, 18, "18 dB"},      {12, 421, 60, "C4"},       {12, 402, 4, "AMPEG"},
  };
  for (int osc = 0; osc < 2; ++osc) {
    for (const Case& c : cases) {
      // Types 9 to 12 are not offered for OSC 2, whose type list ends at 8.
      if (osc == 1 && c.type > 8) continue;
      BuildType(c.type, osc);
      EXPECT_EQ(T(c.entry, c.value), c.text) << c.type << "/" << c.entry << " osc " << osc;
    }
  }
}

// The order of the calls is part of the test, as each out-of-range value shows what an earlier
// call left behind.
TEST_F(MossTexts, AValueOutsideAListShowsTheTextItLastChose) {
  EXPECT_EQ(T(1, 1), "MONO SINGLE");
  EXPECT_EQ(T(189, 9), "MONO SINGLE");  // Octave 0..3
  // The list text is remembered in its own letter case and put in capitals only for display, so
  // the same text that entry 189 showed as MONO SINGLE appears here in mixed case.
  EXPECT_EQ(T(4, 13), "Mono Single");   // Bus Select keeps its texts as held
  EXPECT_EQ(T(4, 7), "OUT 2");
  EXPECT_EQ(T(1, -1), "OUT 2");
  // The two switches of group 40 make no text: the last value text stays.
  EXPECT_EQ(T(8, 55), "55");
  EXPECT_EQ(T(3, 1), "55");
  EXPECT_EQ(T(11, 0), "55");
  EXPECT_EQ(T(14, 1), "1");  // Sw 2 Off/On is a number
  EXPECT_EQ(T(0, 5), "");    // a title
}

TEST_F(MossTexts, EnvelopeTextsRedrawTheirGraph) {
  T(52, 20);   // EG 2 Decay
  T(58, 3);    // EG 2 Level AMS: no redraw
  T(97, -99);  // EG 4 RL
  T(378, 10);  // Amp EG Decay Tm
  T(383, 2);   // Amp EG Level AMS: no redraw
  // The redraw is a side effect of making the text, so the returned strings are ignored. Five
  // calls must leave exactly three redraws, in call order.
  EXPECT_EQ(control.redraws, (std::vector<int>{2, 4, 0}));
}

}  // namespace
}  // namespace pel
