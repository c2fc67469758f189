// The combination and song-set-up engine on the application's roads: loaders,
// the update road by 41h bodies, the views it tells, and the instrument
// stand-in's dumps and echoes.
#include <gtest/gtest.h>

#include <map>

#include "app/application.h"
#include "app/formatters.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"
#include "effects/mfx_default_blocks.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "program/program_state.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/test_paths.h"
#include "support/view_names.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::CombiCtlName;

// Records what the engine tells a window, as "Ctl(index)=text" lines.
class RecordingCombiView : public CombiView {
 public:
  // Each kind of message gets its own mark so a test can tell them apart: text is stored as it
  // comes, a value gets "#", a picture "pic" plus its state, a tool tip "tip ". SetValue(c, 2, 50)
  // would end in "(2)=#50".
  void SetText(CombiCtl c, int i, const std::string& t) override { Put(c, i, t); }
  void SetValue(CombiCtl c, int i, int v) override { Put(c, i, "#" + std::to_string(v)); }
  void SetPicture(CombiCtl c, int i, Pictures, int s) override { Put(c, i, "pic" + std::to_string(s)); }
  void SetToolTip(CombiCtl c, int i, const std::string& t) override { Put(c, i, "tip " + t); }
  void SetGridText(int row, int col, const std::string& t) override {
    Lines.push_back("grid(" + std::to_string(row) + "," + std::to_string(col) + ")=" + t);
  }
  void SetZoneLines(int w, int ch, int v) override {
    Lines.push_back("zone" + std::to_string(w) + "(" + std::to_string(ch) + ")=" + std::to_string(v));
  }
  void SetVelLines(int w, int ch, int v) override {
    Lines.push_back("vel" + std::to_string(w) + "(" + std::to_string(ch) + ")=" + std::to_string(v));
  }
  void DrawBusLines(int ch, int bus) override {
    Lines.push_back("bus(" + std::to_string(ch) + ")=" + std::to_string(bus));
  }
  // Actions are stored by the number of their enumerator, so the "act1" that a test looks for
  // depends on the order of CombiAction.
  void Act(CombiAction a) override { Lines.push_back("act" + std::to_string(static_cast<int>(a))); }
  bool IsVisible() const override { return Visible; }
  std::string Tag() const override { return WindowTag; }

  // Looks for a whole line, character by character, trailing blanks included. Neither order nor
  // repetition is checked, and old lines stay until a test clears Lines, so a line left over from
  // an earlier step also counts.
  bool Has(const std::string& line) const {
    for (const auto& l : Lines)
      if (l == line) return true;
    return false;
  }
  std::vector<std::string> Lines;
  // Handed back by IsVisible(). Recording goes on whatever this says, so a line that is absent
  // while it is false shows that the engine itself held back.
  bool Visible = true;
  std::string WindowTag;

 private:
  // An index of kNoIndex leaves the brackets out: "Cat=..." for a single control, "PartCh(2)=GBL"
  // for one of a row.
  void Put(CombiCtl c, int i, const std::string& t) {
    Lines.push_back(std::string(CombiCtlName(c)) + (i == kNoIndex ? "" : "(" + std::to_string(i) + ")") + "=" + t);
  }
};

// Positions count from 1, as rec::Get and rec::Set do. The value is already shifted to where the
// mask lies: {215, 0xF0, 0x30} puts 3 into the upper four bits and leaves the lower four alone.
struct Change {
  int pos, mask, value;  // byte of the record, bits that change, their new value
};

// One parameter change and its effect. The value travels as two 7-bit halves, hi * 128 + lo, so 1,
// 112 is 240. Negative values wrap at 16384: 127, 116 is 16372, that is -12. An empty list of
// changes means the record must come out as it went in.
struct BodyCase {
  const char* what;
  int group, p, hi, lo;
  std::vector<Change> changes;
};

// Holds an application with a model chosen and one formed record for each of the two editors.
// Nothing is loaded here; each test loads what it needs, since some look at refusals or at buffers
// in a certain state.
class CombiEngineTest : public ::testing::Test {
 protected:
  // The model comes first because the record lengths are read from the profile it selects. A
  // derived fixture passes another model and gets records of the right length without further
  // work.
  explicit CombiEngineTest(int model = kModelTritonStudio, bool extreme = true) : app(dir.path()) {
    app.ChooseModel(model, extreme);
    combi = test::FormedCombi(app.Profile().CombiRecordLength(), 5);
    song = test::FormedSongSetup(SongSetupLength(app.Profile()), 6);
  }
  // The seven bytes of a change: mode, group and parameter, each of the latter two after a zero,
  // then the two value halves. In a complete message they stand between 41h and F7h.
  Bytes Body(int mode, int g, int p, int hi, int lo) { return rec::Of({mode, 0, g, 0, p, hi, lo}); }
  // Hands the body straight to the update road, so the change is applied at once, without the
  // timer that a received message waits for.
  void Road(int mode, int g, int p, int hi, int lo) {
    app.Receive().Road().UpdateFromParameterChange(Body(mode, g, p, hi, lo));
  }
  // Runs each case on a freshly loaded record and checks that exactly the
  // named bits changed.
  void RunCases(bool songMode, const std::vector<BodyCase>& cases) {
    // Both editors share one class; the flag picks the editor, the record and the mode number
    // together, and these three must match or the change would go to the other buffer.
    CombiEditor& ed = songMode ? app.Song() : app.Combi();
    const Bytes& original = songMode ? song : combi;
    const int mode = songMode ? app.Profile().Modes.Sequencer : app.Profile().Modes.CombiEdit;
    for (const BodyCase& c : cases) {
      SCOPED_TRACE(c.what);
      // Loading anew for each case keeps one case's changes out of the next. A failed load ends
      // the run, as the later comparisons would then read an old buffer.
      ASSERT_TRUE(songMode ? ed.LoadSongSetupIntoEditor(original) : ed.LoadCombiIntoEditor(test::LoadKey(), original));
      Road(mode, c.group, c.p, c.hi, c.lo);
      // The expected record is a copy of the original with only the masked bits replaced. As all
      // bytes are compared below, a handler that touches a neighbouring bit fails too.
      Bytes expect = original;
      for (const Change& ch : c.changes)
        rec::Set(expect, ch.pos, (rec::Get(expect, ch.pos) & ~ch.mask) | (ch.value & ch.mask));
      const Bytes got = ed.BuildCurrentCombi();
      // Must hold before the loop, which indexes both records by the length of the first.
      ASSERT_EQ(got.size(), expect.size());
      // Compared singly so that a failure names the byte, counted from 1 like the positions in the
      // cases.
      for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(got[i]), static_cast<unsigned char>(expect[i])) << "byte " << i + 1;
      // The flag must be down again after every change, also after one that no handler knows.
      EXPECT_FALSE(app.RunFlags().ApplyingReceivedData);
    }
  }

  // Declared before the application, so the folder exists when the application is built on its
  // path and outlives it on the way down.
  test::TempDir dir;
  Application app;
  Bytes combi, song;
};

// Timbre t's byte n in the combination (and track t's in the song set-up).
int T(int t, int n) { return 225 + 28 * t + n - 1; }

// Where the positions come from: insert effect blocks start at 17, 41, 65, 89 and 113 (24 bytes
// each), master effects at 137 and 157 (20 bytes each), the equalizer at 181. So 65 + 17 is byte
// 18 of insert effect 3. Timbres start at 225 with 28 bytes each: T(1, 1) is 253, and T(7, 28) is
// 448, the last byte of the record.
TEST_F(CombiEngineTest, CombinationBodiesPatchExactlyTheirBytes) {
  // Wide values are split in the record in other ways than on the wire. Pattern 300 arrives as 2,
  // 44 and is stored as 44 in one byte plus bit 20h of the next, worth 256. Detune -1200 arrives
  // as 118, 80 (15184 - 16384) and is stored as the 16-bit number FB50h, high byte first. The
  // cases with no changes use numbers just past a group's last parameter, or groups the
  // combination does not have.
  RunCases(false, {
      {"category", 0, 0, 0, 9, {{215, 0x0F, 9}}},
      {"MOSS bus select", 0, 15, 0, 3, {{215, 0xF0, 0x30}}},
      {"scale type", 0, 1, 0, 7, {{216, 0xFF, 7}}},
      {"switch 2 assign", 0, 5, 0, 12, {{220, 0x3F, 12}}},
      {"switch 1 on", 0, 6, 0, 1, {{219, 0x80, 0x80}}},
      {"switch 2 momentary", 0, 9, 0, 1, {{220, 0x40, 0x40}}},
      {"knob 1, realtime bit kept", 0, 10, 0, 100, {{221, 0x7F, 100}}},
      {"realtime controls D", 0, 14, 0, 3, {{221, 0x80, 0x80}, {222, 0x80, 0x80}}},
      {"realtime controls A", 0, 14, 0, 0, {{221, 0x80, 0}, {222, 0x80, 0}}},
      {"knob 4", 0, 13, 0, 33, {{224, 0xFF, 33}}},
      {"common p 16: nothing", 0, 16, 0, 1, {}},
      {"timbre 2 program bank 2 number 5", 2, 0, 2, 5, {{T(1, 1), 0xFF, 5}, {T(1, 2), 0xFF, 2}}},
      {"timbre 1 pan", 1, 1, 0, 64, {{T(0, 12), 0xFF, 64}}},
      {"timbre 8 level", 8, 2, 0, 100, {{T(7, 6), 0xFF, 100}}},
      {"timbre 3 status EXT", 3, 3, 0, 2, {{T(2, 3), 0xE0, 0x40}}},
      {"timbre 3 channel global, status kept", 3, 4, 0, 16, {{T(2, 3), 0x1F, 16}}},
      {"timbre 4 force mono", 4, 7, 0, 2, {{T(3, 20), 0x03, 2}}},
      {"timbre 4 osc select", 4, 8, 0, 2, {{T(3, 20), 0x0C, 8}}},
      {"portamento PRG", 1, 9, 127, 127, {{T(0, 21), 0xFF, 255}}},
      {"portamento off", 1, 9, 0, 0, {{T(0, 21), 0xFF, 0}}},
      {"transpose -12", 1, 10, 127, 116, {{T(0, 8), 0xFF, 0xF4}}},
      {"detune -1", 1, 11, 127, 127, {{T(0, 9), 0xFF, 0xFF}, {T(0, 10), 0xFF, 0xFF}}},
      {"detune 261", 1, 11, 2, 5, {{T(0, 9), 0xFF, 0x01}, {T(0, 10), 0xFF, 0x05}}},
      {"detune -1200", 1, 11, 118, 80, {{T(0, 9), 0xFF, 0xFB}, {T(0, 10), 0xFF, 0x50}}},
      {"bend range -2", 1, 12, 127, 126, {{T(0, 7), 0xFF, 0xFE}}},
      {"delay", 1, 13, 0, 97, {{T(0, 11), 0xFF, 97}}},
      {"user scale", 1, 14, 0, 1, {{T(0, 20), 0x40, 0x40}}},
      {"filter p15", 1, 15, 0, 1, {{T(0, 18), 0x01, 1}}},
      {"filter p26: bit 3 of byte 19", 1, 26, 0, 1, {{T(0, 19), 0x08, 0x08}}},
      {"key zone top", 5, 31, 0, 96, {{T(4, 22), 0xFF, 96}}},
      {"key zone bottom", 5, 34, 0, 12, {{T(4, 23), 0xFF, 12}}},
      {"top slope", 5, 32, 0, 7, {{T(4, 24), 0x0F, 7}}},
      {"bottom slope", 5, 33, 0, 7, {{T(4, 24), 0xF0, 0x70}}},
      {"velocity top", 5, 35, 0, 120, {{T(4, 25), 0xFF, 120}}},
      {"velocity bottom slope", 5, 37, 0, 3, {{T(4, 27), 0xF0, 0x30}}},
      {"arp assign B", 6, 39, 0, 2, {{T(5, 20), 0x30, 0x20}}},
      {"bus select", 6, 40, 0, 13, {{T(5, 17), 0xFF, 13}}},
      {"send 2", 6, 42, 0, 99, {{T(5, 14), 0xFF, 99}}},
      {"drum-kit IFX patch", 6, 43, 0, 5, {{T(5, 16), 0x07, 5}}},
      {"timbre p 44: nothing", 6, 44, 0, 5, {}},
      {"tempo 240", 9, 0, 1, 112, {{193, 0xFF, 240}}},
      {"arp run B", 9, 3, 0, 1, {{194, 0x04, 0x04}}},
      {"pattern 300", 10, 0, 2, 44, {{195, 0xFF, 44}, {196, 0x20, 0x20}}},
      {"pattern 44", 11, 0, 0, 44, {{205, 0xFF, 44}, {206, 0x20, 0x00}}},
      {"resolution 5 in bits 2-4", 10, 1, 0, 5, {{196, 0x1C, 0x14}}},
      {"octave", 10, 2, 0, 3, {{196, 0x03, 3}}},
      {"velocity STEP", 10, 4, 1, 1, {{198, 0xFF, 129}}},
      {"swing -10", 11, 5, 127, 118, {{209, 0xFF, 246}}},
      {"latch", 11, 7, 0, 1, {{210, 0x02, 0x02}}},
      {"arp top key", 11, 10, 0, 72, {{211, 0xFF, 72}}},
      {"IFX3 on", 12, 7, 0, 1, {{65 + 17, 0x40, 0x40}}},
      {"IFX5 pan", 12, 14, 0, 64, {{113 + 20, 0xFF, 64}}},
      {"IFX2 bus", 12, 16, 0, 7, {{41 + 21, 0xFF, 7}}},
      {"IFX1 send 1", 12, 20, 0, 127, {{17 + 22, 0xFF, 127}}},
      {"IFX4 chain", 12, 33, 0, 1, {{89 + 17, 0x80, 0x80}}},
      {"IFX1 control channel 17", 12, 34, 0, 17, {{17 + 17, 0x1F, 17}}},
      {"control channel of MFX1", 12, 39, 0, 3, {{137 + 17, 0x1F, 3}}},
      {"IFX p 40: nothing", 12, 40, 0, 1, {}},
      {"MFX2 on", 18, 3, 0, 1, {{157 + 17, 0x40, 0x40}}},
      {"MFX1 return", 18, 4, 0, 90, {{177, 0xFF, 90}}},
      {"chain on", 18, 6, 0, 1, {{179, 0x08, 0x08}}},
      {"chain direction", 18, 7, 0, 1, {{179, 0x04, 0x04}}},
      {"chain signal", 18, 8, 0, 2, {{179, 0x03, 2}}},
      {"chain level", 18, 9, 0, 100, {{180, 0xFF, 100}}},
      {"MFX2 control channel", 18, 11, 0, 16, {{157 + 17, 0x1F, 16}}},
      {"EQ control channel", 18, 12, 0, 16, {{181 + 9, 0xFF, 16}}},
      {"valve on", 18, 13, 0, 1, {{17 + 18, 0x01, 1}}},
      {"valve placement", 18, 14, 0, 1, {{17 + 18, 0x02, 2}}},
      {"valve ultra boost", 18, 16, 0, 77, {{41 + 19, 0xFF, 77}}},
      {"valve send 2", 18, 22, 0, 9, {{113 + 19, 0xFF, 9}}},
      {"valve MIDI channel", 18, 23, 0, 4, {{17 + 19, 0xFF, 4}}},
      {"MFX p 24: nothing", 18, 24, 0, 1, {}},
      {"EQ low gain -6", 21, 0, 127, 122, {{181, 0xFF, 250}}},
      {"EQ high frequency 150", 21, 5, 1, 22, {{186, 0xFF, 150}}},
      {"EQ p 10: nothing", 21, 10, 0, 1, {}},
      {"song group 54: unknown here", 54, 0, 0, 1, {}},
      {"group 22: unknown", 22, 0, 0, 1, {}},
      {"group 9 p 4: nothing", 9, 4, 0, 1, {}},
  });
}

// The song set-up keeps the combination's layout and goes on to 16 tracks, so T(15, 28) is 672,
// its last byte. Only the group numbers differ: tempo and the arpeggiators move from 9, 10 and 11
// to 51, 52 and 53, insert effects from 12 to 54, master effects from 18 to 60, the equalizer from
// 21 to 63.
TEST_F(CombiEngineTest, SongBodiesPatchExactlyTheirBytes) {
  // Group 16 is still a track and 17 is not, which marks the upper edge of the track range.
  RunCases(true, {
      {"category", 0, 0, 0, 3, {{215, 0x0F, 3}}},
      {"track 16 level", 16, 2, 0, 7, {{T(15, 6), 0xFF, 7}}},
      {"track 9 program", 9, 0, 1, 100, {{T(8, 1), 0xFF, 100}, {T(8, 2), 0xFF, 1}}},
      {"tempo", 51, 0, 0, 90, {{193, 0xFF, 90}}},
      {"arp A pattern 266", 52, 0, 2, 10, {{195, 0xFF, 10}, {196, 0x20, 0x20}}},
      {"arp B gate", 53, 3, 0, 101, {{207, 0xFF, 101}}},
      {"IFX2 on", 54, 6, 0, 1, {{41 + 17, 0x40, 0x40}}},
      {"MFX chain on", 60, 6, 0, 1, {{179, 0x08, 0x08}}},
      {"valve parameters do not travel on the song page", 60, 13, 0, 1, {}},
      {"EQ mid gain +3", 63, 1, 0, 6, {{182, 0xFF, 6}}},
      {"combination group 12: unknown here", 12, 7, 0, 1, {}},
      {"group 17 is no track", 17, 2, 0, 1, {}},
  });
}

TEST_F(CombiEngineTest, EffectTypeChangeTakesTheDefaultBlockAndKeepsTheRest) {
  const int mode = app.Profile().Modes.CombiEdit;
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  // A copy on purpose: a reference would follow the buffer and be compared with itself after the
  // change.
  const Bytes before = app.State().Combi.CombiEditBuffer->Effects[2];
  const auto flags = app.State().Combi.CombiEffectOnFlags;
  Road(mode, 12, 2, 0, 20);  // insert effect 3 to type 20, on the Extreme
  // A reference into the live buffer, so it shows the state after the change without a second
  // fetch. The next load would change what it refers to.
  const Bytes& after = app.State().Combi.CombiEditBuffer->Effects[2];
  // Bytes 1 to 18 come from the default block of the new type, among them the type itself in byte
  // 17.
  EXPECT_EQ(after.substr(0, 18), GetDefaultMfxBlock(20).substr(0, 18));
  EXPECT_EQ(after.substr(18), before.substr(18));  // the valve byte 19 and 20-24 kept
  // The default block brings its own byte 18, where the on switch lies, yet the separate on flags
  // must stay as they were.
  EXPECT_EQ(app.State().Combi.CombiEffectOnFlags, flags);

  // Not on the Extreme: byte 19 from the default block, byte 20 on kept.
  app.RunFlags().ExtremeFeatures = false;
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  Road(mode, 18, 1, 0, 20);  // master effect 2
  // The five insert effects take slots 0 to 4, so master effect 2 is slot 6.
  const Bytes& m2 = app.State().Combi.CombiEditBuffer->Effects[6];
  EXPECT_EQ(m2.substr(0, 19), GetDefaultMfxBlock(20).substr(0, 19));
  // A master block has 20 bytes. With 19 taken from the default only byte 20 is left, which is
  // byte 176 of the record.
  EXPECT_EQ(m2.substr(19), rec::Mid(combi, 157 + 19, 1));

  // While a list transmission runs only the type changes; a group chosen in
  // the list window whose transmission does not run changes the block.
  Bytes expect = rec::Mid(combi, 17, 24);
  // Byte 17 of the block holds the effect type; the other 23 bytes are expected as loaded.
  rec::Set(expect, 17, 7);
  ListTransmit& list = app.Transfer().ListTransmitWindow();
  // Set while the timer stands still: the group chosen alone must not stop the default block from
  // being taken.
  list.TransmitAllMode = 1;
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  Road(mode, 12, 0, 0, 7);
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Effects[0].substr(0, 19), GetDefaultMfxBlock(7).substr(0, 19));
  // From here a transmission runs, so the same change may write the type byte only. The record is
  // loaded again because the step before replaced the block.
  list.StartTimer();
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  Road(mode, 12, 0, 0, 7);
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Effects[0], expect);
  // Stopped so that the next step depends on the ACK-paced flag alone; that flag has to count as a
  // running transmission without the timer.
  list.StopTimer();
  app.State().Transfers.ListTransmitSync = true;  // paced by ACKs
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  Road(mode, 12, 0, 0, 7);
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Effects[0], expect);
}

TEST_F(CombiEngineTest, ValveChangesReachTheSharedValveSettings) {
  const int mode = app.Profile().Modes.CombiEdit;
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  // A reference to the shared settings, so the checks below see what the engine writes, and the
  // reset further down clears the real thing.
  ValveSettings& v = app.State().Program.Valve;
  v.ValveGain = 1;  // the window's old value
  // One change has to arrive in two places: the shared settings and byte 19 of insert effect 3,
  // where the record keeps the gain.
  Road(mode, 18, 17, 0, 55);
  EXPECT_EQ(v.ValveGain, 55);
  EXPECT_EQ(rec::Get(app.State().Combi.CombiEditBuffer->Effects[2], 19), 55);
  Road(mode, 18, 23, 0, 9);
  EXPECT_EQ(v.ValveMidiChannel, 9);
  // Loading reads them back on the Extreme.
  v = ValveSettings{};
  Bytes c = combi;
  // Byte 19 of insert effect 1 holds two switches: 3 sets bit 0 (valve on) and bit 1 (placement),
  // and both must read back as 1.
  rec::Set(c, 17 + 18, 3);
  rec::Set(c, 17 + 19, 15);
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), c));
  EXPECT_EQ(v.ValveOn, 1);
  EXPECT_EQ(v.ValvePlacement, 1);
  EXPECT_EQ(v.ValveMidiChannel, 15);
  // The input trim comes from byte 19 of insert effect 2, so loading has to gather the valve
  // settings from several effect blocks.
  EXPECT_EQ(v.ValveInputTrim, rec::Get(combi, 41 + 18));
}

TEST_F(CombiEngineTest, PlayModesUnloadedBuffersAndShortBodiesChangeNothing) {
  // Both buffers are filled first; otherwise "nothing changed" would prove little for the one left
  // empty.
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  ASSERT_TRUE(app.Song().LoadSongSetupIntoEditor(song));
  const ModeNumbers& m = app.Profile().Modes;
  // Group 51 is in the list for the song page's sake, the others exist on the combination page.
  // Any of them getting through would show in one of the two comparisons below.
  for (int mode : {m.Combi, m.Program, m.ProgramEdit, m.Global, 5, 6})
    for (int g : {0, 1, 9, 12, 18, 21, 51}) Road(mode, g, 0, 0, 1);
  // The body ends after the high half of the value. With six bytes instead of seven it must be
  // dropped and not read past its end.
  app.Receive().Road().UpdateFromParameterChange(rec::Of({m.CombiEdit, 0, 1, 0, 2, 0}));  // short
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), combi);
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);

  // A buffer never loaded stays empty: no handler writes past its sections.
  test::TempDir d2;
  Application fresh(d2.path());
  fresh.ChooseModel(kModelTriton, false);
  // Covers each group up to the equalizer's 21 and parameters up to 44, one past the last that a
  // timbre knows, with the value 133.
  for (int g = 0; g <= 21; ++g)
    for (int p = 0; p < 45; ++p) fresh.Receive().Road().UpdateFromParameterChange(Body(1, g, p, 1, 5));
  const CombiSections& b = *fresh.State().Combi.CombiEditBuffer;
  EXPECT_TRUE(b.Common.empty() && b.Channels[0].empty() && b.Effects[0].empty() && b.MasterEq.empty());
  // With no sections loaded the builder gives an empty string, not a record of zeros.
  EXPECT_TRUE(fresh.Combi().BuildCurrentCombi().empty());
}

TEST_F(CombiEngineTest, ViewsAreToldOnlyWhileOpen) {
  RecordingCombiView page, host, flow, mixer, fx2, arp, eq;
  // A window counts as open once its pointer is set here. Mixer, Arp and Eq are left unset at
  // first, so their recorders must stay empty until they are entered.
  CombiViews& v = app.Combi().Views();
  v.Page = &page;
  v.Host = &host;
  v.Flow = &flow;
  // Effect windows are entered by slot from 0: index 2 hears insert effect 3.
  v.Effect[2] = &fx2;
  const int mode = app.Profile().Modes.CombiEdit;
  // Stored before the load so that the views can show a name for B005. An empty string as result
  // means the program was taken. The name is padded to 16 characters, hence the three blanks in
  // the lines expected below.
  ASSERT_EQ(app.State().EditorImage.PutProgram(1, 5, test::WithName(test::FormedProgram(form::kProgram, 40), "Romance Piano")), "");
  Bytes c = combi;
  rec::Set(c, T(0, 3), 0x10);  // timbre 1: global channel
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), c));
  EXPECT_TRUE(flow.Has("act1"));                 // the flow window redrawn once
  EXPECT_TRUE(page.Has("grid(1,5)=" + FormatGateChannel(16)));
  EXPECT_TRUE(host.Has("Cat=" + app.Profile().CombiCategoryNames[static_cast<std::size_t>(rec::Get(c, 215) % 16)]));

  // Drops what the load told the page, so the lines checked next come from the change.
  page.Lines.clear();
  // Makes timbre 1 the current one. Only then do the part label and the flow window follow, beside
  // the grid.
  app.State().Combi.CurrentTimbre = 0;
  Road(mode, 1, 0, 1, 5);  // timbre 1 to B005
  EXPECT_TRUE(page.Has("grid(1,1)=B"));
  EXPECT_TRUE(page.Has("grid(1,2)=005"));
  EXPECT_TRUE(page.Has("grid(1,3)=Romance Piano   "));
  EXPECT_TRUE(page.Has("PartLab(3)= Romance Piano   "));
  EXPECT_TRUE(flow.Has("iInst(0)= B005  Romance Piano   "));
  EXPECT_TRUE(mixer.Lines.empty());  // not open

  // Another timbre: the grid only.
  flow.Lines.clear();
  Road(mode, 2, 0, 1, 5);
  EXPECT_TRUE(page.Has("grid(2,3)=Romance Piano   "));
  EXPECT_TRUE(flow.Lines.empty());

  v.Mixer = &mixer;
  // Channels count from 0 and 16 stands for the global channel: 16 shows as GBL, 3 as Ch.4.
  Road(mode, 3, 4, 0, 16);
  EXPECT_TRUE(mixer.Has("PartCh(2)=GBL"));
  Road(mode, 3, 4, 0, 3);
  EXPECT_TRUE(mixer.Has("PartCh(2)=Ch.4"));
  // One switch is shown in three windows, under a different control or index in each: ParS(35) on
  // the page, S_Ci in the effect's own window, ParS(2) in the mixer. The on flag for slot 2
  // follows as well.
  Road(mode, 12, 7, 0, 1);
  EXPECT_TRUE(page.Has("ParS(35)=pic1"));
  EXPECT_TRUE(fx2.Has("S_Ci=pic1"));
  EXPECT_TRUE(mixer.Has("ParS(2)=pic1"));
  EXPECT_EQ(app.State().Combi.CombiEffectOnFlags[2], 1);

  // The arpeggiator window hears its own arpeggiator only, the EQ window only
  // while visible.
  v.Arp = &arp;
  v.Eq = &eq;
  // The tag tells which arpeggiator the window shows. Group 10 is A and must leave it silent;
  // group 11 is B.
  arp.WindowTag = "B";
  Road(mode, 10, 3, 0, 50);
  EXPECT_TRUE(arp.Lines.empty());
  // The ends of the ranges have names: gate 101 reads STEP, and velocity 1, 0, that is 128, reads
  // KEY.
  Road(mode, 11, 3, 0, 101);
  EXPECT_TRUE(arp.Has("ArpP(3)=STEP"));
  Road(mode, 11, 4, 1, 0);
  EXPECT_TRUE(arp.Has("ArpP(4)=KEY"));
  // An equalizer window that is registered but hidden is not told, while the mixer still gets the
  // same gain. The value is -6 and shows as -3.0 dB, as one step is half a decibel.
  eq.Visible = false;
  Road(mode, 21, 0, 127, 122);
  EXPECT_TRUE(eq.Lines.empty());
  EXPECT_TRUE(mixer.Has("PGain(0)=-3.0 dB "));
  eq.Visible = true;
  Road(mode, 18, 12, 0, 16);
  EXPECT_TRUE(eq.Has("PMv(2)=" + FormatChannel(16)));
}

TEST_F(CombiEngineTest, TimbreRowValuesAndRowMap) {
  Bytes c = combi;
  // F4h is -12 as a signed byte; 01h and 05h together are 261.
  rec::Set(c, T(2, 8), 0xF4);
  rec::Set(c, T(2, 9), 0x01);
  rec::Set(c, T(2, 10), 0x05);
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), c));
  EXPECT_EQ(app.Combi().GetTimbreRowValue(13, 2), -12);
  EXPECT_EQ(app.Combi().GetTimbreRowValue(14, 2), 261);
  Bytes d = c;
  // With the high byte at FFh the pair is FF05h, 65285 - 65536 = -251, so the sign must come from
  // both bytes taken together.
  rec::Set(d, T(2, 9), 0xFF);
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), d));
  EXPECT_EQ(app.Combi().GetTimbreRowValue(14, 2), -251);
  // Row 39 is one past the last row and timbre 8 one past the last timbre, counted from 0. Both
  // give 0 instead of reading outside the block.
  EXPECT_EQ(app.Combi().GetTimbreRowValue(39, 2), 0);
  EXPECT_EQ(app.Combi().GetTimbreRowValue(0, 8), 0);
  EXPECT_EQ(app.Song().GetTimbreRowValue(5, 3), 0);  // never loaded
  // Grid rows and parameter numbers run in different orders: detune is row 14 but parameter 11,
  // the channel is row 0 but parameter 4. Rows outside the table give no value, so callers have to
  // test before use.
  EXPECT_EQ(CombiRowToParameter(14), 11);
  EXPECT_EQ(CombiRowToParameter(0), 4);
  EXPECT_EQ(CombiRowToParameter(38), 30);
  EXPECT_FALSE(CombiRowToParameter(39).has_value());
  EXPECT_FALSE(SeqRowToParameter(-1).has_value());
  // Works on a bare 28-byte timbre block with no editor involved, here the one from c, where
  // detune is still 261.
  EXPECT_EQ(ChannelColumnText(rec::Mid(c, T(2, 1), 28), 19), "261");
}

TEST_F(CombiEngineTest, LoadersRefuseWhatIsNotOfTheirFormAndSetSongSetupNamesIt) {
  RecordingCombiView host;
  app.Song().Views().Host = &host;
  // A good combination goes in first, so that each refusal below can be shown to leave it in
  // place.
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  Bytes otherType = test::FormedCombi(form::kCombi, 8);
  // Master effect 1 starts at 137, so its type, byte 17 of the block, is byte 153. The length is
  // right here; only the content gives cause to refuse.
  rec::Set(otherType, 153, 117);  // master effect 1
  const struct {
    Bytes data;
    const char* why;
  } refused[] = {
      {combi.substr(0, 447), "it is 447 bytes long; the Triton Extreme edits combinations of 448 bytes"},
      {combi + "x", "it is 449 bytes long; the Triton Extreme edits combinations of 448 bytes"},
      {test::FormedCombi(form::kLeCombi, 2), "it is 352 bytes long; the Triton Extreme edits combinations of 448 bytes"},
      {otherType, "the type of master effect 1 is 117 (effect types run to 102)"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.why);
    std::string why;
    EXPECT_FALSE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), r.data, &why));
    // The reason is compared in full, since it names the measured value and the limit of the
    // chosen model.
    EXPECT_EQ(why, r.why);
    EXPECT_EQ(app.Combi().BuildCurrentCombi(), combi);
  }

  // The sequencer side starts from the initial song set-up.
  const Bytes initial = app.State().Combi.CurrentSongSetup;
  EXPECT_EQ(initial.substr(0, 16), "INITIAL SEQUENCE");
  // The edit buffer holds 672 bytes, the length of a set-up; the stored current set-up may be
  // longer.
  EXPECT_EQ(app.Song().BuildCurrentCombi(), initial.substr(0, 672));
  // One byte short is refused, and the window hears nothing of it.
  EXPECT_FALSE(app.Song().SetSongSetup(song.substr(0, 671)));
  EXPECT_EQ(app.State().Combi.CurrentSongSetup, initial);
  EXPECT_TRUE(host.Lines.empty());
  // Bytes past 672 are no reason to refuse. They stay in the stored set-up but do not enter the
  // edit buffer, as the two comparisons below show.
  EXPECT_TRUE(app.Song().SetSongSetup(song + "rest ignored"));
  EXPECT_EQ(app.State().Combi.CurrentSongSetup, song + "rest ignored");
  EXPECT_TRUE(host.Has("CurMltT=" + song.substr(0, 16)));
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);
  EXPECT_FALSE(app.RunFlags().ApplyingReceivedData);

  // A song set-up of another form is said once and changes nothing.
  auto& prompts = dynamic_cast<RecordingPrompts&>(app.Ui());
  prompts.Messages.clear();
  host.Lines.clear();
  Bytes odd = test::WithName(test::FormedSongSetup(672, 9), "Odd Setup");
  // Insert effect 2 starts at 41, which puts its type at byte 57.
  rec::Set(odd, 57, 120);  // insert effect 2
  EXPECT_FALSE(app.Song().SetSongSetup(odd));
  // Comparing the whole list also proves that the message is given just once.
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{"The song set-up \"Odd Setup\" was not taken: the type of "
                                                        "insert effect 2 is 120 (effect types run to 102)."}));
  EXPECT_EQ(app.State().Combi.CurrentSongSetup, song + "rest ignored");
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);
  EXPECT_TRUE(host.Lines.empty());
}

class LeCombiEngineTest : public CombiEngineTest {
 protected:
  // The base class forms its records from the chosen model's lengths. The combination is shorter
  // here and its timbres start at byte 129, so T() does not apply in this fixture.
  LeCombiEngineTest() : CombiEngineTest(kModelTritonLE, false) {}
};

TEST_F(LeCombiEngineTest, TheLeAppliesOnlyItsOwnChangesAndLoadsOneInsertEffect) {
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  ASSERT_TRUE(app.Song().LoadSongSetupIntoEditor(song));
  // Runs through the groups from 0 to 17 in both modes with changes as if from outside; both
  // records must come out untouched.
  for (int g = 0; g <= 17; ++g) {
    Road(app.Profile().Modes.CombiEdit, g, 1, 0, 9);
    Road(app.Profile().Modes.Sequencer, g, 1, 0, 9);
  }
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), combi);
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Channels[0], rec::Mid(combi, 129, 28));
  // A change the editor sends itself is applied: timbre 1 only.
  app.Midi().SendCombiParameter(app.Profile().Modes.CombiEdit, 1, 2, 3);
  // The same kind of change, but sent through the editor's own output. Timbre 1 differs now, while
  // timbre 2 at byte 157 and the song set-up stay.
  EXPECT_NE(app.State().Combi.CombiEditBuffer->Channels[0], rec::Mid(combi, 129, 28));
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Channels[1], rec::Mid(combi, 157, 28));
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);
  // The song page's five slots all read the single insert effect.
  for (std::size_t k = 0; k < 5; ++k)
    EXPECT_EQ(app.State().Combi.SongSetupEditBuffer->Effects[k], rec::Mid(song, 17, 24)) << k;
  // A combination leaves slots 1-4 as they were.
  const Bytes slot1 = app.State().Combi.CombiEditBuffer->Effects[1];
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), test::FormedCombi(form::kLeCombi, 9)));
  // Compared with a copy taken before the load, since the record of this model has nothing to put
  // into slot 1.
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Effects[1], slot1);
}

// The engine against the instrument stand-in, in process.
class CombiStandInTest : public ::testing::Test {
 protected:
  CombiStandInTest() : app(dir.path()), standIn(kModelTriton), link(standIn) {
    app.ChooseModel(kModelTriton, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  }
  test::TempDir dir;
  Application app;
  test::InstrumentStandIn standIn;
  test::StandInOutput link;
};

TEST_F(CombiStandInTest, DumpLoadsTheBufferAndChangesComeBackThroughTheRoad) {
  app.Midi().RequestDump(sysex::kRequestCurrentCombi, 0, 0);
  // The reply arrives within the request call, so the buffer can be compared at once. The rest of
  // the test builds on this state, hence the hard stop.
  ASSERT_EQ(app.Combi().BuildCurrentCombi(), standIn.CurrentCombi);
  const int mode = app.Profile().Modes.CombiEdit;
  app.Midi().SendCombiParameter(mode, 3, 11, -5);  // timbre 3 detune -5
  EXPECT_EQ(standIn.ParameterValue(mode, 3, 11), -5);
  Bytes expect = standIn.CurrentCombi;
  rec::Set(expect, T(2, 9), 0xFF);
  rec::Set(expect, T(2, 10), 0xFB);
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), expect);

  // A change the instrument sends waits for the road's timer.
  const Bytes& h = app.Profile().SysExHeader;
  app.Receive().ReceiveSysEx(h + rec::Of({0x41, mode, 0, 0, 0, 0, 0, 5, 0xF7}));  // category 5
  // Still the old record: the message has been received but waits until the timer ticks.
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), expect);
  // The tick is called by hand, so the test needs no real waiting time.
  app.Receive().Road().ParTmr().OnTick();
  // Category 5 goes into the lower four bits of byte 215; the upper four hold another setting and
  // must survive.
  rec::SetBits(expect, 215, 0, 4, 5);
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), expect);

  // The song page follows the sequencer's changes.
  ASSERT_TRUE(app.Song().SetSongSetup(test::FormedSongSetup(672, 3)));
  // Switched before sending, so that the application stands in the mode the song change belongs
  // to.
  app.State().Edit.CurrentMode = app.Profile().Modes.Sequencer;
  app.Midi().SendSongParameter(app.Profile().Modes.Sequencer, 12, 2, 77);
  // Track 12 is index 11, and parameter 2, the level, lies in byte 6 of its block.
  EXPECT_EQ(rec::Get(app.State().Combi.SongSetupEditBuffer->Channels[11], 6), 77);
}

}  // namespace
}  // namespace pel
