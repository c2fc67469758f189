/*
 * Checks the oscillator page from the bytes of a program to what the view is told, and back from
 * clicks and drags to new values. The refresh tests load a program into the editor, change bytes
 * in its sections, then read the calls the view recorded and the switch states left in the shared
 * application state. A refresh also selects sections and stores copies for comparing, so its order
 * and last section matter. The remaining tests call plain functions for switches, envelopes, drum
 * kits and velocity marks, which need no loaded program.
 */
#include "program/osc_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/model_profile.h"
#include "program/program_editor.h"
#include "support/program_fakes.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::NamingProgramTexts;
using test::RecordingProgramView;

// Holds an all-zero Triton program, so a value that is not zero after a refresh comes from a byte
// the test has set.
class OscPageRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The model goes first because the record length used in the load is read from its profile.
    SelectModel(state.Profile, kModelTriton, 0);
    // A program of zero bytes, loaded whole.
    ASSERT_TRUE(editor.LoadProgramIntoEditor(test::LoadKey(), Bytes(static_cast<std::size_t>(state.Profile.ProgramRecordLength()), '\0')));
  }
  const ProgramSections& B() const { return *state.Program.ProgramEditBuffer; }
  const ProgramLayout& Layout() const { return state.Profile.Program; }
  // Byte `pos` of the section at `range` set on the buffer's road for a
  // section (as a section paste puts it).
  void Set(const SectionRange& range, int pos, int value) {
    // The section is read, changed and put back whole, since a section of another size is refused.
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    Bytes section = editor.GetProgramSection(range.start);
    rec::Set(section, pos, value);
    ASSERT_TRUE(editor.SetProgramSection(range.start, section));
  }
  void Refresh() { RefreshOscillatorPage(state, texts, view, view.Visible); }
  // The UpdateCon line of a control ("UpdateCon(41,-3, -3)"), or "".
  std::string Line(int control) const {
    // The comma closes the number, so control 4 does not match the lines of 40 or 42.
    const std::string key = "UpdateCon(" + std::to_string(control) + ",";
    // Where a control was written more than once, the last call wins, as it would on a screen.
    std::string last;
    for (const std::string& c : view.Calls)
      if (c.rfind(key, 0) == 0) last = c;
    return last;
  }

  // The editor is built with `state` and `texts`, so both must stay declared above it: members are
  // constructed in the order of declaration.
  AppState state;
  NamingProgramTexts texts;
  ProgramEditor editor{state, texts};
  RecordingProgramView view;
};

TEST_F(OscPageRefreshTest, DecodesSignedFieldsTuneAndSwitches) {
  Set(Layout().Amp[0], 1, 127);           // amp level: not signed
  Set(Layout().Amp[0], 2, 157);           // int by velocity: -99
  // Signed fields are a byte in two's complement: 157 - 256 = -99.
  Set(Layout().Pitch[0], 8, 110);         // int by pitch EG
  Set(Layout().Pitch[0], 3, 0xFB);        // tune FBh 50h
  // The high byte is signed and the low one is not: FBh is -5, and -5 * 256 + 80 = -1200.
  Set(Layout().Pitch[0], 4, 0x50);
  Set(Layout().Pitch[0], 14, 120);        // portamento time
  // 8Fh splits into the top bit 1 (sync on), the three bits below it 0 (base note) and the low
  // four bits 15, which the page shows one higher, as 16.
  Set(Layout().Lfo1[0], 6, 0x8F);         // times 16, base note 16, MIDI sync on
  // C4h is 11 00 01 00 in pairs of bits. Read from the lowest pair up they give 0, 1, 0 and 3, and
  // 3 stands for -1.
  Set(Layout().AmpEg[0], 15, 0xC4);       // signs 0, 1, 0, -1
  Set(Layout().FilterEg[0], 10, 0x02);    // pattern 2: no sign
  Set(Layout().Multisample[0], 1, 0x80);  // high start offset on
  Refresh();
  // In the text a positive value gets a blank in front where a negative one has its minus: " 127"
  // against "-99".
  EXPECT_EQ(Line(131), "UpdateCon(131,127, 127)");
  EXPECT_EQ(Line(132), "UpdateCon(132,-99,-99)");
  EXPECT_EQ(Line(46), "UpdateCon(46,110, 110)");
  EXPECT_EQ(Line(42), "UpdateCon(42,-1200,-1200)");
  EXPECT_EQ(Line(53), "UpdateCon(53,120, 120)");
  EXPECT_EQ(Line(22), "UpdateCon(22,15, 16)");
  EXPECT_EQ(Line(21), "UpdateCon(21,0,LfoResolution(0))");
  EXPECT_EQ(Line(20), "UpdateCon(20,1,)");
  EXPECT_EQ(state.Program.LfoSwitchStates[10][0][0], 1);
  // The states at 14 to 17 are those of four neighbouring controls; the last is control 158, whose
  // line below also shows -1.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(state.Program.AmpEgSignStates[static_cast<std::size_t>(14 + k)][0], (std::array{0, 1, 0, -1}[k]));
  EXPECT_EQ(Line(158), "UpdateCon(158,-1,)");
  EXPECT_EQ(state.Program.FilterEgSignStates[15][0], 2);
  EXPECT_EQ(state.Program.OscSwitchStates[2][0], 1);
  EXPECT_FALSE(state.Run.ApplyingReceivedData);
}

TEST_F(OscPageRefreshTest, TuneAndNegativePitchValues) {
  struct Case {
    int b3, b4, tune;
  };
  // 4 * 256 + 3 = 1027 covers a positive tune, FBh 50h a negative one, and 0 the middle.
  for (const Case& c : {Case{0x04, 0x03, 1027}, Case{0xFB, 0x50, -1200}, Case{0, 0, 0}}) {
    Set(Layout().Pitch[0], 3, c.b3);
    Set(Layout().Pitch[0], 4, c.b4);
    Set(Layout().Pitch[0], 8, 146);  // -110
    // Without this a control the refresh skipped would still be found with its line from the pass
    // before.
    view.Clear();
    Refresh();
    EXPECT_EQ(Line(42), "UpdateCon(42," + std::to_string(c.tune) + "," + ValueText(c.tune) + ")");
    EXPECT_EQ(Line(46), "UpdateCon(46,-110,-110)");
  }
}

TEST_F(OscPageRefreshTest, OrderOfSectionsAndSelectedSection) {
  Refresh();
  // Amp first, pitch last; the filter's controls before filter A's.
  auto pos = [&](int control) {
    const std::string key = "UpdateCon(" + std::to_string(control) + ",";
    for (std::size_t i = 0; i < view.Calls.size(); ++i)
      if (view.Calls[i].rfind(key, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  // Position 0 means that the amp level is the very first call, with nothing sent to the view
  // ahead of it.
  EXPECT_EQ(pos(131), 0);
  EXPECT_LT(pos(141), pos(63));
  EXPECT_LT(pos(63), pos(71));
  EXPECT_LT(pos(71), pos(86));
  EXPECT_LT(pos(86), pos(101));
  EXPECT_LT(pos(101), pos(14));
  EXPECT_LT(pos(14), pos(27));
  EXPECT_LT(pos(27), pos(4));
  EXPECT_LT(pos(4), pos(170));
  EXPECT_LT(pos(170), pos(40));
  EXPECT_EQ(view.Calls.size(), 171u);  // 175 controls less 2, 3, 7, 8
  const ProgramLayout& L = state.Profile.Program;
  // The refresh selects each section as it shows it, so the one shown last stays selected.
  EXPECT_EQ(state.Program.SelectedSectionStart, L.Pitch[0].start);
  // The compare store is keyed by the start of a section and holds the bytes as they were shown.
  EXPECT_EQ(state.Program.CompareStore[L.Amp[0].start].Stored, B().Amp[0]);

  // Oscillator 2: its sections and its starts, its pitch section selected
  // last as oscillator 1's.
  state.Program.CurrentOscillator = 1;
  // Written to the filter section of oscillator 2 only; oscillator 1 still has 0 there, so a 42 on
  // the page proves which one was read.
  Set(L.FilterA[1], 1, 42);
  view.Clear();
  Refresh();
  EXPECT_EQ(Line(71), "UpdateCon(71,42, 42)");
  // Both oscillators share the same control numbers but not the keys: those of oscillator 2 are
  // the starts of oscillator 1 plus a fixed offset.
  EXPECT_TRUE(state.Program.CompareStore.count(L.FilterA[0].start + L.Osc2SectionOffset));
  EXPECT_EQ(state.Program.SelectedSectionStart, L.Pitch[0].start + L.Osc2SectionOffset);
  EXPECT_NE(Line(40), "");
}

// Before any program is held every section is empty: the page shows zeros
// and reads nothing past a section.
TEST_F(OscPageRefreshTest, NothingHeldAndHiddenPage) {
  // A second state is needed because SetUp has already loaded a program into the fixture's own.
  AppState none;
  SelectModel(none.Profile, kModelTriton, 0);
  RefreshOscillatorPage(none, texts, view, view.Visible);
  EXPECT_EQ(Line(172), "UpdateCon(172,0, 0)");       // an empty output shows zeros
  view.Clear();
  view.Visible = false;
  // A marker value: with the store emptied as well, anything a hidden refresh selected or stored
  // would show below.
  state.Program.SelectedSectionStart = 7;
  state.Program.CompareStore.clear();
  Refresh();
  EXPECT_TRUE(view.Calls.empty());
  EXPECT_EQ(state.Program.SelectedSectionStart, 7);
  EXPECT_TRUE(state.Program.CompareStore.empty());
}

TEST(OscPageSwitches, ClickSteps) {
  EXPECT_EQ(LampClickValue(0), 1);
  EXPECT_EQ(LampClickValue(1), 0);
  // Any lit value goes out on a click, not just 1.
  EXPECT_EQ(LampClickValue(5), 0);
  struct Case {
    int from, to;
  };
  // Signs go round -1, 0, 1 and back to -1. The pattern 2, which is no sign, steps to -1 as 1
  // does, so one click brings it back into the round.
  for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{1, -1}, Case{2, -1}}) EXPECT_EQ(SignClickValue(c.from), c.to);
  ProgramEditing e;
  // The last index of the states below is the oscillator, so they are set for oscillator 2 and
  // looked up for it.
  e.CurrentOscillator = 1;
  e.PitchSwitchStates[11][1] = 1;
  e.FilterEgSignStates[15][1] = -1;
  e.AmpEgSignStates[24][1] = 1;
  e.LfoSwitchStates[10][1][1] = 1;
  // A control finds its state by taking off the base of its section: 51 - 40 = 11, 110 - 95 = 15,
  // 165 - 141 = 24. Controls 33 and 20 both come to 10, once for each LFO, and only the second LFO
  // was set.
  EXPECT_EQ(OscSwitchState(e, 51), 1);
  EXPECT_EQ(OscSwitchState(e, 110), -1);
  EXPECT_EQ(OscSwitchState(e, 165), 1);
  EXPECT_EQ(OscSwitchState(e, 33), 1);
  EXPECT_EQ(OscSwitchState(e, 20), 0);
}

TEST(EnvelopeGroupOffsets, HeldInTheirRanges) {
  ProgramEditing e;
  // The drag starts at 10 with five values, and each result is the starting value plus the
  // distance moved, held in range. At 60 the distance is 50: 20 becomes 70, and 99 stops at 99.
  // Times stop at 0 below, levels at -99.
  BeginEnvelopeGroupDrag(e, 10, 20, 60, 99, 0, 0);
  EXPECT_EQ(OffsetEnvelopeTime(e, 60, 0), 70);
  EXPECT_EQ(OffsetEnvelopeTime(e, 60, 2), 99);
  EXPECT_EQ(OffsetEnvelopeTime(e, -20, 0), 0);
  EXPECT_EQ(OffsetEnvelopeLevel(e, -200, 1), -99);
  // Filter levels 90, 0, -10, 50, -99 moved 20 up.
  BeginEnvelopeGroupDrag(e, 5, 90, 0, -10, 50, -99);
  std::array<int, 5> got{};
  for (int n = 0; n < 5; ++n) got[static_cast<std::size_t>(n)] = OffsetEnvelopeLevel(e, 25, n);
  // Each level is held by itself: 90 stops at 99 while the others still move the full 20.
  EXPECT_EQ(got, (std::array<int, 5>{99, 20, 10, 70, -79}));
}

TEST(EnvelopeGraphs, ShapesHandlesAndDrags) {
  // The input alternates level and time. Times add up along x (10, then 10 + 20 = 30, then 60), a
  // flat stretch of 100 leads to 160, and the release of 40 ends at 200. Height is the level
  // negated, as y grows downwards.
  const EnvelopeShape amp = AmpEnvelopeShape({-99, 10, 0, 20, -40, 30, -60, 40});
  const std::array<GraphPoint, 6> want{{{0, 99}, {10, 0}, {30, 40}, {60, 60}, {160, 60}, {200, 100}}};
  EXPECT_EQ(amp.points, want);
  // The filter takes a ninth number, its end level: the last point lies 10 to the right, the
  // release time, at y -30 for a level of 30.
  const EnvelopeShape filter = FilterEnvelopeShape({0, 40, 10, 5, 0, 5, -20, 10, 30});
  EXPECT_EQ(filter.points[5], (GraphPoint{filter.points[4].x + 10, -30}));

  struct Case {
    bool filter;
    int handle;
    double x, y;
    EnvelopeDrag want;
  };
  // A level is 99 - y held to -99..99, so y 30 gives 69 and y 250 gives -99. A time is x less the
  // point before, held to 0..99: on the filter 150 - 40 = 110 becomes 99 and 70 - 40 = 30. A
  // distance of exactly 0 gives control -1.
  const Case cases[] = {
      {false, 0, 5, 30, {141, 69, -1, 0}},
      {false, 0, 5, 0, {-1, 0, -1, 0}},       // y exactly 0: level left alone
      {false, 1, 120, -5, {143, 99, 142, 99}},
      {false, 1, -3, 250, {143, -99, 142, 0}},
      {false, 1, 0, 50, {143, 49, -1, 0}},    // x exactly 0: time left alone
      {true, 2, 150, 100, {105, -1, 104, 99}},  // line 0 ends at x 40
      {true, 2, 70, 100, {105, -1, 104, 30}},
      {true, 2, 40, 100, {105, -1, -1, 0}},
      {true, 2, 10, 100, {105, -1, 104, 0}},
      {false, 4, amp.points[4].x + 25.0, 50, {-1, 0, 148, 25}},
      {true, 4, 0, 20, {109, 79, 108, 0}},
  };
  // Only the first time is set, which puts the point before handle 2 at x 40.
  const EnvelopeShape f2 = FilterEnvelopeShape({0, 40, 0, 0, 0, 0, 0, 0, 0});
  for (const Case& c : cases) {
    const EnvelopeDrag d = DragEnvelopeHandle(c.filter, c.filter ? f2 : amp, c.handle, c.x, c.y);
    EXPECT_EQ(d.levelControl, c.want.levelControl) << c.handle << " " << c.x << " " << c.y;
    // With control -1 nothing is to be sent, so the value beside it has no meaning and is not
    // compared.
    if (c.want.levelControl >= 0) {
      EXPECT_EQ(d.level, c.want.level) << c.handle << " " << c.y;
    }
    EXPECT_EQ(d.timeControl, c.want.timeControl) << c.handle << " " << c.x;
    if (c.want.timeControl >= 0) {
      EXPECT_EQ(d.time, c.want.time) << c.handle << " " << c.x;
    }
  }
}

TEST(ProgramPageDrumList, KitNumbersByModel) {
  struct Case {
    int model, entry, kit;
  };
  // On the Rack and the Studio the list leaves the kit numbers from some entry on: Studio entry 64
  // is kit 73, 9 up, and entry 144 is kit 64, 80 down. On the Triton the entry is the kit number.
  for (const Case& c : {Case{kModelTritonRack, 150, 70}, Case{kModelTritonRack, 100, 109}, Case{kModelTritonRack, 63, 63},
                        Case{kModelTritonStudio, 64, 73}, Case{kModelTritonStudio, 144, 64}, Case{kModelTriton, 70, 70},
                        Case{kModelTriton, 150, 150}}) {
    EXPECT_EQ(DrumKitForListEntry(c.model, c.entry), c.kit) << c.model << " " << c.entry;
  }
}

TEST(VelocityZone, MarksAndDrags) {
  VelocityZone z;
  z.VelScale = VelocityScale(1340);
  EXPECT_EQ(z.VelScale, 10);
  // Velocity is 127 less the height divided by the scale, here 127 - 63.5. Heights off either end
  // are held to 127 and 1.
  EXPECT_EQ(VelocityAtHeight(z, 635), 64);   // 63.5: halves to even
  EXPECT_EQ(VelocityAtHeight(z, 625), 64);   // 64.5
  EXPECT_EQ(VelocityAtHeight(z, -50), 127);
  EXPECT_EQ(VelocityAtHeight(z, 5000), 1);
  SetVelLines(z, 1, 80);
  SetVelLines(z, 0, 10);
  const double topBefore = z.MarkTops[1];
  SetVelLines(z, 0, 100);  // above the top: the top follows, only the bottom moves
  EXPECT_EQ(z.Marks[1], 100);
  EXPECT_EQ(z.MarkTops[1], topBefore);
  // (127 - 100) * 10 = 270, the height of velocity 100 at this scale.
  EXPECT_EQ(z.MarkTops[0], 270);
  z.DragMark = 1;
  // The answer is the control to change, 13 for the top and 12 for the bottom, or -1 when the drag
  // would make the marks cross. Both marks stand at 100 here, so 90 is refused for the top and 101
  // for the bottom.
  EXPECT_EQ(VelocityDragParameter(z, 90), -1);  // a top below the bottom
  EXPECT_EQ(VelocityDragParameter(z, 110), 13);
  z.DragMark = 0;
  EXPECT_EQ(VelocityDragParameter(z, 50), 12);
  EXPECT_EQ(VelocityDragParameter(z, 101), -1);
  // No mark is being dragged, so even a velocity in range changes nothing.
  z.DragMark = -1;
  EXPECT_EQ(VelocityDragParameter(z, 50), -1);
}

}  // namespace
}  // namespace pel
