/*
 * Feeds parameter change bodies to the editor and checks three results: the bytes patched in the
 * edit buffer, the derived state such as graphs and switch states, and the calls made to open
 * windows. The group picks the section and the parameter picks the field in it. Most tests start
 * from one patterned record, loaded before the views are registered, so the recordings hold only
 * what the changes caused. Effect packing, default blocks and MOSS parameters go through the
 * recording services, whose call list is checked too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "program/program_editor.h"
#include "support/program_fakes.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::NamingProgramTexts;
using test::RecordingProgramServices;
using test::RecordingProgramView;

using test::PatternedRecord;

// The value travels as two 7-bit halves, hi * 128 + lo, and is negative from 8192 up by taking off
// 16384. So 2, 44 is 300, and 127, 29 is 16285 - 16384 = -99.
Bytes Body(int group, int p, int hi, int lo, int mode = 3) { return rec::Of({mode, 0, group, 0, p, hi, lo}); }

class ProgramUpdatesTest : public ::testing::Test {
 protected:
  // The load comes before the views are registered on purpose; otherwise its redraw would fill the
  // call lists and hide whether a later change drew anything. If the load fails, ASSERT_TRUE in
  // SetUp keeps the test body from running.
  void SetUp() override {
    SelectModel(state.Profile, kModelTriton, 0);
    ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), original));
    ed.Views().Page = &page;
    ed.Views().OscPage = &osc;
    ed.Views().Common = &common;
    ed.Views().PitchEg = &pitchEg;
    ed.Views().OutputMix = &outputMix;
    ed.Views().Arp = &arp;
    ed.Views().Eq = &eq;
    for (std::size_t i = 0; i < 7; ++i) ed.Views().Effect[i] = &fx[i];
  }
  void Send(int group, int p, int hi, int lo) { ed.UpdateProgram(Body(group, p, hi, lo)); }

  AppState state;
  NamingProgramTexts texts;
  RecordingProgramServices services;
  ProgramEditor ed{state, texts, &services};
  const Bytes original = PatternedRecord(540);
  RecordingProgramView page, osc, common, pitchEg, outputMix, arp, eq;
  std::array<RecordingProgramView, 7> fx;
};

// One expected byte change in the record: the bits of `mask` take `value`.
struct Change {
  // Position in the whole record, counted from 1, not in the section.
  int pos;
  // Bits outside the mask must keep their original value; 0xFF stands for a field that takes the
  // whole byte.
  int mask;
  int value;
};

struct BodyCase {
  // Names the row in the failure trace; it plays no part in the check.
  const char* what;
  int group, p, hi, lo;
  // An empty list is a check of its own: the body must leave all 540 bytes alone.
  std::vector<Change> changes;
};

// Each row sends one body and lists the bits it may change. Wide values are split over two bytes:
// tune -1200 is 0xFB50, so 265 takes 0xFB and 266 takes 0x50. Values too wide for their field are
// cut to its bits: 200 in 7 bits becomes 72, and the neighbouring bits stay.
TEST_F(ProgramUpdatesTest, EachBodyPatchesExactlyItsBytes) {
  state.Program.Valve.ValveOn = 1;
  state.Program.Valve.ValvePlacement = 1;
  state.Program.Valve.ValveUltraBoost = 77;
  const std::vector<BodyCase> cases = {
      {"common osc mode drums", 0, 1, 0, 2, {{205, 0x03, 0x02}}},
      {"common priority", 0, 4, 0, 2, {{205, 0x30, 0x20}}},
      {"common bus select, too wide", 0, 7, 0, 200, {{206, 0x7F, 200 & 0x7F}}},
      {"common scale type", 0, 9, 0, 26, {{208, 0xFF, 26}}},
      {"common sw 2 assign", 0, 13, 0, 12, {{212, 0x3F, 12}}},
      {"common sw1 toggle", 0, 16, 0, 1, {{211, 0x40, 0x40}}},
      {"common knob 1, realtime bit kept", 0, 18, 0, 100, {{213, 0x7F, 100}}},
      {"realtime controls D", 0, 25, 0, 3, {{213, 0x80, 0x80}, {214, 0x80, 0x80}}},
      {"realtime controls B", 0, 25, 0, 1, {{213, 0x80, 0x80}, {214, 0x80, 0x00}}},
      {"realtime controls C", 0, 25, 0, 2, {{213, 0x80, 0x00}, {214, 0x80, 0x80}}},
      {"realtime first bit alone", 0, 22, 0, 1, {{213, 0x80, 0x80}}},
      {"common category: not stored", 0, 0, 0, 5, {}},
      {"common p 23: nothing", 0, 23, 0, 5, {}},
      {"pitch EG start -99", 1, 0, 127, 29, {{217, 0xFF, 157}}},
      {"pitch EG decay time", 1, 3, 0, 50, {{220, 0xFF, 50}}},
      {"pitch EG AMS time", 1, 6, 0, 5, {{227, 0xFF, 5}}},
      {"pitch EG int level 2", 1, 11, 127, 118, {{226, 0xFF, 246}}},
      {"pitch EG sign -1", 1, 14, 127, 127, {{229, 0x03, 0x03}}},
      {"pitch EG sign attack level2 +1", 1, 17, 0, 1, {{229, 0xC0, 0x40}}},
      {"pitch EG sign decay time", 1, 13, 0, 1, {{230, 0x0C, 0x04}}},
      {"pitch EG p 18: nothing", 1, 18, 0, 1, {}},
      {"osc1 high sample 300", 2, 1, 2, 44, {{232, 0xFF, 44}, {231, 0x3F, 1}}},
      {"osc2 low sample 16383", 15, 6, 127, 127, {{390, 0xFF, 255}, {389, 0x3F, 63}}},
      {"osc1 high start offset", 2, 2, 0, 1, {{231, 0x80, 0x80}}},
      {"osc2 low reverse", 15, 8, 0, 1, {{389, 0x40, 0x40}}},
      {"osc1 high bank", 2, 0, 0, 2, {{233, 0xFF, 2}}},
      {"osc2 vel zone top", 15, 13, 0, 99, {{396, 0xFF, 99}}},
      {"osc p 14: nothing", 2, 14, 0, 1, {}},
      {"lfo1 wave, too wide", 3, 0, 0, 40, {{243, 0x1F, 40 & 0x1F}}},
      {"lfo1 key sync", 3, 1, 0, 1, {{243, 0x80, 0x80}}},
      {"lfo2 offset -99", 4, 3, 127, 29, {{255, 0xFF, 157}}},
      {"osc2 lfo2 sync base note", 17, 11, 0, 7, {{412, 0x70, 0x70}}},
      {"osc2 lfo1 times", 16, 12, 0, 15, {{402, 0x0F, 15}}},
      {"osc2 lfo1 tempo sync", 16, 10, 0, 1, {{402, 0x80, 0x80}}},
      {"lfo AMS time2", 3, 8, 0, 9, {{251, 0xFF, 9}}},
      {"tune -1200", 5, 2, 118, 80, {{265, 0xFF, 0xFB}, {266, 0xFF, 0x50}}},
      {"osc2 tune +1200", 18, 2, 9, 48, {{419, 0xFF, 0x04}, {420, 0xFF, 0xB0}}},
      {"octave -1", 5, 0, 127, 127, {{263, 0xFF, 255}}},
      {"pitch lfo1 int by js", 5, 17, 0, 5, {{281, 0xFF, 5}}},
      {"pitch portamento fingered", 5, 12, 0, 1, {{275, 0x02, 0x02}}},
      {"pitch p 23: nothing", 5, 23, 0, 1, {}},
      {"filter int by ams -50", 6, 4, 127, 78, {{291, 0xFF, 206}}},
      {"filter type", 19, 0, 0, 1, {{441, 0xFF, 1}}},
      {"filter B last", 8, 14, 0, 3, {{324, 0xFF, 3}}},
      {"osc2 filter B frequency", 21, 0, 0, 99, {{464, 0xFF, 99}}},
      {"filter A p 15: nothing", 7, 15, 0, 1, {}},
      {"filter EG release level -50", 9, 8, 127, 78, {{333, 0xFF, 206}}},
      {"osc2 filter EG attack AM level -1", 22, 24, 127, 127, {{490, 0x0C, 0x0C}}},
      {"filter EG release AM time1 +1", 9, 18, 0, 1, {{334, 0xC0, 0x40}}},
      {"filter EG int by AM level", 9, 14, 127, 100, {{342, 0xFF, 228}}},
      {"filter key track ramp high", 10, 3, 127, 118, {{346, 0xFF, 246}}},
      {"amp level 100", 11, 0, 0, 100, {{347, 0xFF, 100}}},
      {"osc2 amp int by AM lfo2", 24, 9, 127, 127, {{510, 0xFF, 255}}},
      {"amp EG sustain 50", 12, 6, 0, 50, {{363, 0xFF, 50}}},
      {"osc2 amp EG break AM level +1", 25, 24, 0, 1, {{527, 0x30, 0x10}}},
      {"amp EG p 25: nothing", 12, 25, 0, 1, {}},
      {"osc2 amp key track ramp high", 26, 3, 0, 20, {{532, 0xFF, 20}}},
      {"pan centre", 14, 0, 0, 64, {{380, 0xFF, 64}}},
      {"osc2 send 2", 27, 4, 0, 100, {{538, 0xFF, 100}}},
      {"output p 5: nothing", 14, 5, 0, 9, {}},
      {"arp tempo 128", 28, 0, 1, 0, {{193, 0xFF, 128}}},
      {"arp switch", 28, 1, 0, 1, {{194, 0x01, 0x01}}},
      {"arp pattern 300", 29, 0, 2, 44, {{195, 0xFF, 44}, {196, 0x20, 0x20}}},
      {"arp pattern 255", 29, 0, 1, 127, {{195, 0xFF, 255}, {196, 0x20, 0x00}}},
      {"arp resolution", 29, 1, 0, 3, {{196, 0x1C, 0x0C}}},
      {"arp resolution 4", 29, 1, 0, 5, {{196, 0x1C, 0x14}}},
      {"arp octave", 29, 2, 0, 2, {{196, 0x03, 0x02}}},
      {"arp swing -20", 29, 5, 127, 108, {{199, 0xFF, 236}}},
      {"arp keyboard", 29, 9, 0, 1, {{200, 0x08, 0x08}}},
      {"arp bottom velocity", 29, 13, 0, 1, {{204, 0xFF, 1}}},
      {"IFX3 on", 30, 7, 0, 1, {{82, 0x40, 0x40}}},
      {"IFX3 chain", 30, 32, 0, 1, {{82, 0x80, 0x80}}},
      {"IFX5 pan", 30, 14, 0, 64, {{133, 0xFF, 64}}},
      {"IFX2 bus", 30, 16, 0, 7, {{62, 0xFF, 7}}},
      {"IFX2 send 1", 30, 21, 0, 127, {{63, 0xFF, 127}}},
      {"IFX5 send 2", 30, 29, 0, 50, {{136, 0xFF, 50}}},
      {"IFX p 35: nothing", 30, 35, 0, 1, {}},
      {"MOSS IFX1 on", 77, 5, 0, 1, {{34, 0x40, 0x40}}},
      {"MFX2 on", 36, 3, 0, 1, {{174, 0x40, 0x40}}},
      {"MFX2 return", 36, 5, 0, 90, {{178, 0xFF, 90}}},
      {"MFX chain on", 36, 6, 0, 1, {{179, 0x08, 0x08}}},
      {"MFX chain direction", 36, 7, 0, 1, {{179, 0x04, 0x04}}},
      {"MFX chain output", 78, 8, 0, 3, {{179, 0x03, 0x03}}},
      {"MFX chain level", 36, 9, 0, 100, {{180, 0xFF, 100}}},
      {"MFX p 20: nothing", 36, 20, 0, 1, {}},
      {"valve on", 36, 10, 0, 1, {{35, 0x01, 0x01}}},
      {"valve placement, bit 1 alone", 36, 11, 0, 1, {{35, 0x02, 0x02}}},
      {"valve ultra boost", 78, 13, 0, 77, {{60, 0xFF, 77}}},
      {"EQ mid frequency 150", 39, 5, 1, 22, {{186, 0xFF, 150}}},
      {"EQ low gain -10", 39, 0, 127, 118, {{181, 0xFF, 246}}},
      {"EQ p 10: nothing", 39, 10, 0, 1, {}},
      {"IFX1 parameter", 31, 3, 0, 9, {{17, 0xFF, 9}}},
      {"MFX2 parameter", 38, 3, 0, 9, {{157, 0xFF, 9}}},
      {"MOSS parameter: not in the normal sections", 40, 3, 0, 9, {}},
      {"unknown group 75", 75, 0, 0, 1, {}},
      {"unknown group 79", 79, 0, 0, 1, {}},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading again for each row keeps one row's change from leaking into the next comparison.
    ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), original));
    Send(c.group, c.p, c.hi, c.lo);
    Bytes expect = original;
    // Builds the expected record from the original: the masked bits come from the row, the rest
    // from the record. For category, which is shown but not stored, the list is empty and the
    // original stands.
    for (const Change& ch : c.changes)
      rec::Set(expect, ch.pos, (rec::Get(original, ch.pos) & ~ch.mask) | (ch.value & ch.mask));
    const Bytes got = ed.BuildCurrentProgram();
    ASSERT_EQ(got.size(), expect.size());
    // The whole record is compared, not just the listed bytes, so a write to the wrong oscillator
    // or a neighbouring section shows up as well.
    for (int pos = 1; pos <= 540; ++pos)
      EXPECT_EQ(rec::Get(got, pos), rec::Get(expect, pos)) << "byte " << pos;
  }
  // The MOSS group leaves the normal sections alone but must still be passed on, with its value
  // halves unjoined.
  EXPECT_NE(std::find(services.Calls.begin(), services.Calls.end(), "UpdateMossPar(40,3,0,9)"), services.Calls.end());
}

// A new type makes the old parameter bytes meaningless, so bytes 1 to 19 come from the type's
// default block. Bytes 20 to 24 hold pan, bus and sends, which belong to the slot and not to the
// type, and stay.
TEST_F(ProgramUpdatesTest, EffectTypeChangeTakesTheDefaultBlockAndKeepsPanBusAndSends) {
  Send(30, 1, 0, 5);  // IFX2 to type 5
  const Bytes& b = ed.Buffer().Effect[1];
  EXPECT_EQ(rec::Mid(b, 1, 19), services.GetDefaultMfxBlock(5));
  // Byte 20 of the second block, which starts at 41, is record position 41 + 19 = 60.
  EXPECT_EQ(rec::Mid(b, 20, 5), rec::Mid(original, 41 + 19, 5));
  EXPECT_TRUE(page.Has("ParV(33)=EffectTypeName(5)"));
  EXPECT_EQ(services.Calls.back(), "ShowMfxType(1,5)");

  // While a transmit-all runs only the type follows.
  state.Transfers.TransmitAllMode = 1;
  const Bytes before = ed.Buffer().Effect[6];
  Send(36, 1, 0, 7);
  Bytes expect = before;
  rec::Set(expect, 17, 7);
  EXPECT_EQ(ed.Buffer().Effect[6], expect);
  EXPECT_TRUE(page.Has("ParV(76)=EffectTypeName(7)"));
  EXPECT_EQ(services.Calls.back(), "ShowMfxType(6,7)");
}

// Values beyond a field's range may spoil their own section but must not touch another one or
// change the record's length. Bytes above 127 are tried too, although MIDI data bytes have 7 bits.
TEST_F(ProgramUpdatesTest, OutOfRangeValuesStayInsideTheirSection) {
  const ProgramLayout& L = state.Profile.Program;
  // Gives the section a group is allowed to write. Groups 2 to 14 are OSC 1 and 15 to 27 OSC 2,
  // both in the same section order, so group 18 gives 18 - 2 - 13 = 3, the pitch section of the
  // second oscillator.
  auto sectionOf = [&](int g) -> SectionRange {
    if (g == 0) return L.Common;
    if (g == 1) return L.PitchEg;
    if (g == 28) return L.ArpSettings;
    if (g == 29) return L.Arp;
    if (g == 39) return L.Eq;
    const std::size_t o = g >= 15 ? 1 : 0;
    const std::array<SectionRange, 13> s = {L.Multisample[o], L.Lfo1[o],   L.Lfo2[o],           L.Pitch[o], L.Filter[o],
                                            L.FilterA[o],     L.FilterB[o], L.FilterEg[o],      L.FilterKeyTrack[o],
                                            L.Amp[o],         L.AmpEg[o],  L.AmpKeyTrack[o],    L.Output[o]};
    return s[static_cast<std::size_t>(g - 2 - 13 * static_cast<int>(o))];
  };
  const int values[][2] = {{0, 0}, {127, 127}, {255, 255}, {1, 200}, {64, 255}};
  for (int g = 0; g <= 29; ++g)
    for (int p = 0; p <= 40; ++p)
      for (const auto& v : values) {
        ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), original));
        Send(g, p, v[0], v[1]);
        const Bytes got = ed.BuildCurrentProgram();
        ASSERT_EQ(got.size(), 540u) << g << "/" << p;
        const SectionRange r = sectionOf(g);
        for (int pos = 1; pos <= 540; ++pos) {
          // Bytes inside the section are left out here; which of them may change is settled by the
          // row-by-row test above.
          if (pos >= r.start && pos <= r.end()) continue;
          ASSERT_EQ(rec::Get(got, pos), rec::Get(original, pos)) << "group " << g << " p " << p << " byte " << pos;
        }
      }
  // The EQ is checked apart because its group 39 lies beyond the 0 to 29 of the loop above.
  for (int p = 0; p <= 40; ++p) {
    ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), original));
    Send(39, p, 255, 255);
    const Bytes got = ed.BuildCurrentProgram();
    for (int pos = 1; pos <= 540; ++pos) {
      if (pos >= L.Eq.start && pos <= L.Eq.end()) continue;
      ASSERT_EQ(rec::Get(got, pos), rec::Get(original, pos));
    }
  }
  // Every address with wild values keeps the record whole.
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), original));
  // No reload in between, so the effect of many wild changes adds up in one buffer. The effect and
  // MOSS groups are covered here as well.
  for (int g = 0; g < 128; ++g)
    for (int p = 0; p < 128; ++p)
      for (const auto& v : values) Send(g, p, v[0], v[1]);
  EXPECT_EQ(ed.BuildCurrentProgram().size(), 540u);
  // Insert blocks must stay 24 bytes and master blocks 20: a block that grew or shrank would shift
  // the sections behind it in the built record.
  for (const Bytes& b : ed.Buffer().Effect) EXPECT_TRUE(b.size() == 24 || b.size() == 20);

  // Short bodies are ignored.
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), original));
  // One byte short: it names group 0, parameter 1, but the low half of the value is absent, so
  // nothing may be applied.
  ed.UpdateProgram(rec::Of({3, 0, 0, 0, 1, 0}));
  EXPECT_EQ(ed.BuildCurrentProgram(), original);
}

// The pitch EG graph stores levels less 99, so the range -99 to 99 becomes -198 to 0; times go in
// unchanged, as 40 does. The window gets the plain value both as text and as slider position.
TEST_F(ProgramUpdatesTest, PitchEgLevelsAndSignsReachGraphAndWindow) {
  Send(1, 0, 127, 29);
  EXPECT_EQ(state.Program.PitchEgGraph[0], -198);
  EXPECT_TRUE(pitchEg.Has("TPv(0)=-99"));
  EXPECT_TRUE(pitchEg.Has("TPh(0):=-99"));
  EXPECT_TRUE(pitchEg.Has("PEGenvelope"));
  Send(1, 0, 0, 99);
  EXPECT_EQ(state.Program.PitchEgGraph[0], 0);
  Send(1, 3, 0, 40);
  EXPECT_EQ(state.Program.PitchEgGraph[3], 40);
  EXPECT_TRUE(pitchEg.Has("TPs(3):=40"));
  Send(1, 14, 127, 127);
  EXPECT_EQ(state.Program.PitchEgSignStates[14], -1);
  EXPECT_TRUE(pitchEg.Has("ComS(14)=TriState(-1)"));
  Send(1, 8, 0, 7);
  EXPECT_TRUE(pitchEg.Has("TPv(8)=AmsSourceName(7)"));
  // A closed window is not told.
  ed.Views().PitchEg = nullptr;
  pitchEg.Clear();
  Send(1, 0, 0, 10);
  EXPECT_TRUE(pitchEg.Calls.empty());
}

// A common change goes to up to three views: the program page, the Common window and, where the
// mode matters, Output Mix. Parameter 11 shows 0 as NORM and other values as numbers.
TEST_F(ProgramUpdatesTest, CommonChangesReachThePageAndTheCommonWindow) {
  Send(0, 1, 0, 2);
  EXPECT_EQ(state.Program.ProgramOscMode, 2);
  EXPECT_TRUE(page.Has("SSEdit.Visible=1"));
  EXPECT_TRUE(outputMix.Has("SwitchMode"));
  Send(0, 2, 0, 1);
  EXPECT_TRUE(common.Has("ComP(2)=PolyMono(1)"));
  EXPECT_TRUE(common.Has("ComV(2):=1"));
  Send(0, 11, 0, 0);
  EXPECT_TRUE(common.Has("ComP(11)=NORM"));
  Send(0, 11, 0, 5);
  EXPECT_TRUE(common.Has("ComP(11)=5"));
  Send(0, 14, 0, 1);
  EXPECT_EQ(state.Program.CommonSwitchStates[14], 1);
  EXPECT_TRUE(common.Has("ComS(14)=GreenLed(1)"));
  Send(0, 19, 0, 124);
  EXPECT_TRUE(common.Has("ComP(19)=KnobAssignName(124)"));
  // The Output Mix window is told only while it is visible.
  outputMix.Clear();
  // The window stays registered and is merely hidden, which differs from a null pointer: here
  // visibility decides whether it is told.
  outputMix.Visible = false;
  Send(0, 5, 0, 1);
  EXPECT_FALSE(outputMix.Has("SwitchMode"));
}

// Both oscillators share one page and one set of control numbers, so a change for the hidden one
// must be stored without drawing. Otherwise OSC 2's value would appear on a page that shows OSC 1.
TEST_F(ProgramUpdatesTest, OscillatorPageIsToldOnlyForTheShownOscillator) {
  Send(5, 1, 127, 125);  // OSC1 transpose -3
  // The arguments are control, value and text. Numbers from 0 up get a leading space in the text,
  // so they line up with negative ones.
  EXPECT_TRUE(osc.Has("UpdateCon(41,-3,-3)"));
  osc.Clear();
  Send(18, 1, 0, 4);  // OSC2 transpose while OSC1 is shown
  EXPECT_TRUE(osc.Calls.empty());
  // The page was not told, yet the change is in the buffer: transpose is byte 2 of OSC 2's pitch
  // section.
  EXPECT_EQ(rec::Get(ed.Buffer().Pitch[1], 2), 4);

  // OSC2 high level: program page and Output Mix follow, the oscillator page does not.
  Send(15, 4, 0, 90);
  EXPECT_TRUE(page.Has("LevHV(1)=90"));
  EXPECT_TRUE(outputMix.Has("L1P(4)=90"));
  EXPECT_TRUE(outputMix.Has("L1V(4):=90"));
  EXPECT_TRUE(osc.Calls.empty());

  state.Program.CurrentOscillator = 1;
  Send(18, 1, 0, 4);
  EXPECT_TRUE(osc.Has("UpdateCon(41,4, 4)"));
  Send(15, 2, 0, 1);
  // The first index is the parameter, the second the oscillator.
  EXPECT_EQ(state.Program.OscSwitchStates[2][1], 1);
  EXPECT_TRUE(osc.Has("UpdateCon(0,1, 1)"));
  Send(15, 10, 0, 97);
  EXPECT_TRUE(osc.Has("UpdateCon(10,97,DelayTime(97))"));
  // Set first because the multisample caption depends on the mode: in drum mode the high
  // multisample text is empty.
  Send(0, 1, 0, 1);  // double mode: the captions show sample names
  osc.Clear();
  Send(15, 1, 2, 44);  // sample numbers are not on the oscillator page
  EXPECT_TRUE(osc.Calls.empty());
  EXPECT_EQ(state.Program.MultisampleNumbers[0][1], 300);
  // The record's memory code 145 is unknown: prefix and number.
  EXPECT_EQ(page.TextOf(Ctl::VoiceH, 1), "MemoryPrefix(145)300");
  // A change of memory redraws the caption from the stored number, 300, under the new prefix.
  Send(15, 0, 0, 2);
  EXPECT_EQ(page.TextOf(Ctl::VoiceH, 1), "MemoryPrefix(2)300");
}

// The bank and the number arrive as separate changes, and the caption needs both. So the editor
// keeps the number and judges it again when the memory changes: 300 gets a name in RAM, while
// 1023, from 7 * 128 + 127, lies beyond 999 and stays a plain number.
TEST_F(ProgramUpdatesTest, BankChangeShowsTheNumberAgainInTheNewMemory) {
  Send(0, 1, 0, 1);      // double mode
  Send(2, 1, 2, 44);     // 300
  Send(2, 0, 0, 1);      // RAM
  EXPECT_EQ(page.TextOf(Ctl::VoiceH, 0), "MemoryPrefix(1)MS300/1");
  Send(2, 6, 7, 127);    // low 1023 in the current low memory
  Send(2, 5, 0, 1);      // RAM: last index 999
  EXPECT_EQ(page.TextOf(Ctl::VoiceL, 0), "MemoryPrefix(1)1023");
}

// Checks the control number, the raw value and the formatted text for each oscillator section.
// Sync times are stored one below what is shown, so 15 reads 16. Control numbers don't always
// follow parameter order: in group 9, parameter 8 is control 109 but parameter 9 is control 121.
TEST_F(ProgramUpdatesTest, OscillatorSectionTextsFollowTheirFormatters) {
  struct Case {
    int group, p, hi, lo;
    const char* call;
  };
  const Case cases[] = {
      {3, 0, 0, 3, "UpdateCon(14,3,LfoWaveName(3))"},
      {3, 1, 0, 1, "UpdateCon(15,1, 1)"},
      {3, 3, 127, 29, "UpdateCon(17,-99,-99)"},
      {3, 6, 0, 12, "UpdateCon(23,12,AmsSourceName(12))"},
      {4, 11, 0, 5, "UpdateCon(34,5,LfoResolution(5))"},
      {4, 12, 0, 15, "UpdateCon(35,15, 16)"},
      {5, 0, 127, 126, "UpdateCon(40,-2,OctaveFoot(-2))"},
      {5, 2, 118, 80, "UpdateCon(42,-1200,-1200)"},
      {5, 5, 127, 118, "UpdateCon(45,-10,Tenths(-10))"},
      {5, 11, 0, 1, "UpdateCon(51,1, 1)"},
      {6, 0, 0, 1, "UpdateCon(63,1,FilterType(1))"},
      {7, 2, 0, 4, "UpdateCon(73,4,AmsSourceName(4))"},
      {8, 1, 127, 127, "UpdateCon(87,-1,-1)"},
      {9, 8, 127, 78, "UpdateCon(109,-50,-50)"},
      {9, 9, 0, 5, "UpdateCon(121,5,AmsSourceName(5))"},
      {9, 24, 127, 127, "UpdateCon(119,-1,-1)"},
      {10, 0, 0, 60, "UpdateCon(127,60,NoteName(60))"},
      {11, 0, 0, 100, "UpdateCon(131,100, 100)"},
      {11, 2, 0, 6, "UpdateCon(133,6,AmsSourceName(6))"},
      {12, 6, 0, 50, "UpdateCon(147,50, 50)"},
      {12, 14, 0, 1, "UpdateCon(155,1, 1)"},
      {13, 2, 0, 72, "UpdateCon(168,72,NoteName(72))"},
      {14, 0, 0, 64, "UpdateCon(170,64,Pan(64))"},
      {14, 1, 0, 3, "UpdateCon(171,3,AmsSourceName(3))"},
      {14, 3, 0, 20, "UpdateCon(173,20, 20)"},
  };
  for (const Case& c : cases) {
    // Has() searches all recorded calls, so the list is emptied for each row to tie the call to
    // its own body.
    osc.Clear();
    Send(c.group, c.p, c.hi, c.lo);
    EXPECT_TRUE(osc.Has(c.call)) << c.call << " got " << (osc.Calls.empty() ? "" : osc.Calls.back());
  }
  // The states were set by rows of the table: the first index is the parameter number, and sign
  // switches keep -1 as such, not as their two stored bits.
  EXPECT_EQ(state.Program.LfoSwitchStates[1][0][0], 1);
  EXPECT_EQ(state.Program.PitchSwitchStates[11][0], 1);
  EXPECT_EQ(state.Program.FilterEgSignStates[24][0], -1);
  EXPECT_EQ(state.Program.AmpEgSignStates[14][0], 1);
  EXPECT_EQ(state.Program.DrumAuditionOctave, -2);
}

// Envelope levels enter the graphs less 99, times as they are: release level -50 becomes -149 and
// sustain 50 becomes -49, but time 30 stays 30. Amp level and pan also go to the program page and
// Output Mix.
TEST_F(ProgramUpdatesTest, EnvelopeGraphsAmpLevelAndPan) {
  Send(9, 8, 127, 78);
  EXPECT_EQ(state.Program.FilterEgGraph[0][8], -149);
  Send(12, 6, 0, 50);
  EXPECT_EQ(state.Program.AmpEgGraph[0][6], -49);
  Send(25, 5, 0, 30);
  EXPECT_EQ(state.Program.AmpEgGraph[1][5], 30);

  Send(11, 0, 0, 100);
  EXPECT_TRUE(page.Has("VolV(0)=100"));
  EXPECT_TRUE(outputMix.Has("LaP(0)=100"));
  EXPECT_TRUE(outputMix.Has("LaV(0):=100"));
  Send(27, 0, 0, 64);
  EXPECT_TRUE(page.Has("PanV(1)=Pan(64)"));
  EXPECT_TRUE(outputMix.Has("TBv(0)=Pan(64)"));
  EXPECT_TRUE(outputMix.Has("TBs(0):=64"));
  // The output handler refreshes an open Output Mix window even when hidden.
  outputMix.Visible = false;
  Send(14, 2, 127, 118);
  EXPECT_TRUE(outputMix.Has("TPv(2)=-10"));
  EXPECT_TRUE(outputMix.Has("TPs(2):=-10"));
  Send(14, 4, 0, 99);
  EXPECT_TRUE(outputMix.Has("TPh(4):=99"));
  outputMix.Clear();
  Send(11, 0, 0, 90);
  EXPECT_FALSE(outputMix.Has("LaP(0)=90"));
}

// Covers the split between the arpeggio settings, group 28, and the pattern data, group 29, and
// the texts made from raw values. The octave shows one more than stored, so 3 reads 4; gate value
// 101 reads STEP where 50 reads 50%.
TEST_F(ProgramUpdatesTest, ArpeggioChangesReachThePageAndTheArpeggiatorWindow) {
  Send(28, 0, 1, 0);
  EXPECT_TRUE(arp.Has("ParV(96)=128 bpm"));
  EXPECT_TRUE(arp.Has("TPs(96):=128"));
  Send(28, 1, 0, 1);
  EXPECT_EQ(state.Program.ProgramArpOn, 1);
  EXPECT_TRUE(page.Has("ArpS(97)=RedLed(1)"));
  EXPECT_TRUE(arp.Has("ArpSS=RedLed(1)"));
  Send(29, 0, 2, 44);
  // The current pattern is kept in the general edit state, not in the program state like the
  // switches.
  EXPECT_EQ(state.Edit.CurrentPattern, 300);
  EXPECT_TRUE(page.Has("ParV(98)=PatternName(300)"));
  EXPECT_TRUE(arp.Has("PtName=PatternName(300)"));
  EXPECT_TRUE(arp.Has("PtList:=300"));
  Send(29, 1, 0, 2);
  EXPECT_TRUE(arp.Has("ArpP(1)=NoteResolution(2)"));
  Send(29, 1, 0, 5);
  EXPECT_TRUE(arp.Has("ArpP(1)=NoteResolution(5)"));
  Send(29, 2, 0, 3);
  EXPECT_TRUE(arp.Has("ArpP(2)=4"));
  Send(29, 3, 0, 101);
  EXPECT_TRUE(arp.Has("ArpP(3)=STEP"));
  Send(29, 3, 0, 50);
  EXPECT_TRUE(arp.Has("ArpP(3)=50%"));
  Send(29, 4, 1, 1);
  EXPECT_TRUE(arp.Has("ArpP(4)=KeyStep(129)"));
  Send(29, 5, 127, 108);
  EXPECT_TRUE(arp.Has("ArpP(5)=-20"));
  EXPECT_TRUE(arp.Has("ArpV(5):=-20"));
  Send(29, 7, 0, 1);
  EXPECT_EQ(state.Program.ArpSwitchStates[7], 1);
  EXPECT_TRUE(arp.Has("ArpS(7)=MagentaLed(1)"));
  Send(29, 11, 0, 36);
  EXPECT_TRUE(arp.Has("ArpP(11)=NoteName(36)"));
  // The window counts only while it is visible.
  arp.Clear();
  // Hidden but still registered: a change to the arpeggiator then makes no call to the window at
  // all.
  arp.Visible = false;
  Send(29, 12, 0, 99);
  EXPECT_TRUE(arp.Calls.empty());
}

// Group 30 numbers its parameters in runs of five, one per insert slot: type 0 to 4, on/off 5 to
// 9, pan 10 to 14, bus 15 to 19, send 1 20 to 24, send 2 25 to 29, chain 30 to 34. So 7 is 5 + 2,
// the third slot's switch, and lands in fx[2].
TEST_F(ProgramUpdatesTest, InsertAndMasterEffectChangesReachPageAndEffectWindows) {
  Send(30, 7, 0, 1);
  EXPECT_EQ(state.Program.ProgramEffectOn[2], 1);
  EXPECT_TRUE(page.Has("ParS(35)=MagentaLed(1)"));
  EXPECT_TRUE(fx[2].Has("S_Ci=RedLed(1)"));
  Send(30, 12, 0, 1);
  EXPECT_TRUE(fx[2].Has("InsPanV=Pan(1)"));
  EXPECT_TRUE(fx[2].Has("InsPanS:=1"));
  Send(30, 18, 0, 5);
  EXPECT_TRUE(fx[3].Has("InsBusV=BusSelect(5)"));
  Send(30, 24, 0, 70);
  // The page lists two sends per slot, so slot 4's first send is 4 * 2 + 0 = 8. The effect window
  // shows its own slot alone and uses index 0 for the same send.
  EXPECT_TRUE(page.Has("InsertV(8)=70"));
  EXPECT_TRUE(page.Has("InsertS(8):=70"));
  EXPECT_TRUE(fx[4].Has("InsertV(0)=70"));
  Send(30, 25, 0, 71);
  EXPECT_TRUE(page.Has("InsertV(1)=71"));
  EXPECT_TRUE(fx[0].Has("InsertS(1):=71"));
  Send(30, 34, 0, 1);
  EXPECT_EQ(state.Program.InsertChainFlags[4], 1);
  EXPECT_TRUE(fx[4].Has("InsChain=GreenLed(1)"));

  Send(36, 2, 0, 1);
  EXPECT_TRUE(page.Has("ParS(57)=GreenLed(1)"));
  EXPECT_TRUE(fx[5].Has("S_Ci=RedLed(1)"));
  Send(36, 4, 0, 33);
  EXPECT_TRUE(page.Has("ParV(80)=33"));
  EXPECT_TRUE(page.Has("TPs(80):=33"));
  // The chain between the master effects is a shared setting, so both their windows, slots 5 and
  // 6, show it. The checks take one call from each side.
  Send(36, 6, 0, 1);
  EXPECT_TRUE(fx[5].Has("CHainON:=1"));
  EXPECT_TRUE(fx[6].Has("CHainON=MagentaLed(1)"));
  Send(36, 7, 0, 1);
  EXPECT_TRUE(page.Has("EditValueText=MfxRouting(1)"));
  EXPECT_TRUE(fx[6].Has("ChainDir=MfxRouting(1)"));
  Send(36, 8, 0, 2);
  EXPECT_TRUE(fx[5].Has("CHainOutV=MfxChainOutput(2)"));
  Send(36, 9, 0, 100);
  EXPECT_TRUE(fx[6].Has("CHainLvS:=100"));
  // Parameters of an effect are not unpacked here; slot, parameter and both value halves go to the
  // service, which knows the layout of the type.
  Send(31, 4, 0, 5);
  EXPECT_EQ(services.Calls.back(), "SetMfxParameter(0,4,0,5)");
  Send(37, 4, 0, 5);
  EXPECT_EQ(services.Calls.back(), "SetMfxParameter(5,4,0,5)");
}

// Gain is stored in half decibels, so 127, 123 is -5 and shows -2.5 dB. Q starts at 0.5 and rises
// by 0.1 a step: 5 gives 1 and 12 gives 1.7. The knob positions get the raw value.
TEST_F(ProgramUpdatesTest, EqChangesReachTheEqWindow) {
  Send(39, 0, 127, 123);
  EXPECT_TRUE(eq.Has("PGain(0)=-2.5 dB "));
  EXPECT_TRUE(eq.Has("KGain(0):=-5"));
  Send(39, 2, 0, 0);
  EXPECT_TRUE(eq.Has("PGain(2)=0.0 dB "));
  Send(39, 3, 0, 10);
  EXPECT_TRUE(eq.Has("PFrq(0)=220 Hz "));
  Send(39, 4, 0, 2);
  EXPECT_TRUE(eq.Has("PFrq(1)=500 Hz "));
  Send(39, 5, 1, 22);
  EXPECT_TRUE(eq.Has("PFrq(2)=15500 Hz "));
  EXPECT_TRUE(eq.Has("KFrq(2):=150"));
  Send(39, 6, 0, 0);
  EXPECT_TRUE(eq.Has("PQ=0.5"));
  Send(39, 6, 0, 5);
  EXPECT_TRUE(eq.Has("PQ=1"));
  Send(39, 6, 0, 12);
  EXPECT_TRUE(eq.Has("PQ=1.7"));
  Send(39, 8, 0, 3);
  EXPECT_TRUE(eq.Has("PMv(1)=DmodSourceName(3)"));
}

// The Triton LE files its sections under its own group numbers: master
// effects at 32-34, EQ at 35; its one insert effect numbers its settings
// 0 type, 1 on/off, 2 pan, 3 bus, 4 and 5 the sends.
TEST(LeProgramUpdates, EffectsAndEqFollowTheLesOwnGroupNumbers) {
  AppState state;
  SelectModel(state.Profile, kModelTritonLE, 0);
  NamingProgramTexts texts;
  RecordingProgramServices services;
  ProgramEditor ed{state, texts, &services};
  // Loaded before the views are set, so the calls found later come from the changes and not from
  // the load's redraw.
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), PatternedRecord(444)));
  RecordingProgramView page, eq;
  std::array<RecordingProgramView, 7> fx;
  ed.Views().Page = &page;
  ed.Views().Eq = &eq;
  for (std::size_t i = 0; i < 7; ++i) ed.Views().Effect[i] = &fx[i];
  auto send = [&ed](int group, int p, int hi, int lo) { ed.UpdateProgram(Body(group, p, hi, lo)); };

  send(32, 2, 0, 1);  // MFX 1 on
  EXPECT_TRUE(page.Has("ParS(57)=GreenLed(1)"));
  EXPECT_TRUE(fx[5].Has("S_Ci=RedLed(1)"));
  // Slot 1 is where group 32 would lead by the Triton's numbering.
  EXPECT_FALSE(fx[1].Has("S_Ci=RedLed(1)"));
  send(33, 4, 0, 5);
  EXPECT_EQ(services.Calls.back(), "SetMfxParameter(5,4,0,5)");
  send(34, 4, 0, 6);
  EXPECT_EQ(services.Calls.back(), "SetMfxParameter(6,4,0,6)");
  send(31, 4, 0, 7);
  EXPECT_EQ(services.Calls.back(), "SetMfxParameter(0,4,0,7)");
  send(35, 3, 0, 10);
  EXPECT_TRUE(eq.Has("PFrq(0)=220 Hz "));

  // On the Triton, parameter 1 of group 30 would be IFX2's type. The LE counts settings of its
  // single block, so here it is the on/off switch.
  send(30, 1, 0, 1);  // IFX 1 on
  EXPECT_EQ(state.Program.ProgramEffectOn[0], 1);
  EXPECT_TRUE(page.Has("ParS(33)=MagentaLed(1)"));
  send(30, 4, 0, 70);  // IFX 1 send 1
  EXPECT_TRUE(page.Has("InsertV(0)=70"));
  send(30, 5, 0, 71);  // IFX 1 send 2
  EXPECT_TRUE(page.Has("InsertV(1)=71"));
}

// A valve change has two homes that must agree: the spare bytes of the insert blocks, which travel
// with the record, and the valve settings in the state. Parameters 10 and 11 are bits 0 and 1 of
// IFX1 byte 19; 13 is IFX2 byte 20, 14 is IFX3 byte 19 and 19 is IFX5 byte 20.
TEST_F(ProgramUpdatesTest, ValveStoresTheBodyValueInTheBlockAndTheValveSettings) {
  ValveSettings& v = state.Program.Valve;
  v.ValveGain = 42;  // the window's old value: replaced by the instrument's
  Bytes held = original;
  // High bits set and both valve bits clear, so lost neighbours and a wrongly set switch can each
  // be seen.
  rec::Set(held, state.Profile.Program.IfxStarts[0] + 18, 0xF0);  // IFX 1 byte 19
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), held));
  v.ValveGain = 42;  // the window's old value: replaced by the instrument's
  Send(36, 11, 0, 1);
  // Placement alone sets bit 1, giving 0xF2. The on/off bit and ValveOn have to stay 0.
  EXPECT_EQ(rec::Get(ed.Buffer().Effect[0], 19) & 3, 2);
  EXPECT_EQ(v.ValvePlacement, 1);
  EXPECT_EQ(v.ValveOn, 0);
  Send(36, 10, 0, 1);
  EXPECT_EQ(rec::Get(ed.Buffer().Effect[0], 19), 0xF3);  // the other bits kept
  EXPECT_EQ(v.ValveOn, 1);
  Send(36, 14, 0, 17);
  EXPECT_EQ(rec::Get(ed.Buffer().Effect[2], 19), 17);
  EXPECT_EQ(v.ValveGain, 17);
  Send(78, 19, 0, 9);
  EXPECT_EQ(rec::Get(ed.Buffer().Effect[4], 20), 9);
  EXPECT_EQ(v.ValveSend2Level, 9);
  // Read back from the block by a load on the Extreme.
  state.Run.ExtremeFeatures = true;
  // v refers to the editor's own state, so this wipes the live settings; the values checked below
  // can then come from the record alone.
  v = ValveSettings{};
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), ed.BuildCurrentProgram()));
  EXPECT_EQ(v.ValveOn, 1);
  EXPECT_EQ(v.ValvePlacement, 1);
}

// On the Extreme an insert effect's type change keeps its valve settings
// (bytes 19 and 20); a master effect still takes bytes 1-19.
TEST_F(ProgramUpdatesTest, EffectTypeChangeOnTheExtremeKeepsTheValveSettings) {
  state.Run.ExtremeFeatures = true;
  ValveSettings& v = state.Program.Valve;
  Send(36, 10, 0, 1);
  Send(36, 12, 0, 44);
  // A copy, not a reference: it has to keep the block as it was before the type change.
  const Bytes ifx2 = ed.Buffer().Effect[1];
  Send(30, 0, 0, 5);
  Send(30, 1, 0, 5);
  const Bytes& b1 = ed.Buffer().Effect[0];
  // One byte less than on the other models: byte 19 now holds a valve setting, so the default
  // block stops at 18.
  EXPECT_EQ(rec::Mid(b1, 1, 18), services.GetDefaultMfxBlock(5).substr(0, 18));
  EXPECT_EQ(rec::Get(b1, 19) & 1, 1);
  const Bytes& b2 = ed.Buffer().Effect[1];
  // Bytes 19 to 24 survive as a whole: two valve bytes, or the value 44 and its neighbour, then
  // the slot's routing bytes.
  EXPECT_EQ(rec::Mid(b2, 19, 6), rec::Mid(ifx2, 19, 6));
  EXPECT_EQ(rec::Get(b2, 19), 44);
  // The valve window still shows what the block holds.
  v = ValveSettings{};
  ASSERT_TRUE(ed.LoadProgramIntoEditor(test::LoadKey(), ed.BuildCurrentProgram()));
  EXPECT_EQ(v.ValveInputTrim, 44);

  Send(36, 0, 0, 7);
  // Master blocks carry no valve bytes, so they take the full 19 default bytes on the Extreme too.
  EXPECT_EQ(rec::Mid(ed.Buffer().Effect[5], 1, 19), services.GetDefaultMfxBlock(7));
}

}  // namespace
}  // namespace pel
