/*
 * Drives a VirtualKeyboard with PC key presses, piano drags and controller values, and checks the
 * MIDI messages and state that result. Input goes in through the fixture's helpers or straight to
 * the keyboard object; output is read from the recording host and from the AppState both sides
 * share. Most expectations compare whole message lists, so the order of sends counts as well as
 * their content. The last part covers slider cycling and the scaling of a controller value onto a
 * learned control.
 */
#include "app/virtual_keyboard.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/key_codes.h"

namespace pel {
namespace {

using Msg = std::array<int, 3>;

// Stands in for the application around the keyboard: it keeps messages and key marks in call order
// and counts or stores the other requests. The -1 defaults tell "not called" from a real index 0.
struct FakeHost : KeyboardHost {
  std::vector<Msg> sent;
  std::vector<std::pair<int, bool>> marks;
  int channelSlider = -1, modeSelected = -1, snapshots = 0, shown = 0, piano = 0;
  void SendShortMessage(int s, int d1, int d2) override { sent.push_back({s, d1, d2}); }
  void PianoKeyMarked(int note, bool on) override { marks.emplace_back(note, on); }
  void ChannelSliderChanged(int ch) override { channelSlider = ch; }
  void SelectMode(int i) override { modeSelected = i; }
  void AddSnapshot() override { ++snapshots; }
  void ShowSnapshots() override { ++shown; }
  void TogglePianoPanel() override { ++piano; }
};

// Gives each test a fresh keyboard with velocity 100 on channel 0, the values behind the 0x90 and
// 100 in the expected messages. The keyboard is built from state and host, so it must stay
// declared after them.
struct KeyboardTest : ::testing::Test {
  AppState state;
  FakeHost host;
  VirtualKeyboard kb{state, host};
  KeyboardTest() {
    state.Config.NoteVelocity = 100;
    state.Config.PlayChannel = 0;
  }
  // Returns the key as the handler left it: 0 if the press was consumed, the same code if it was
  // not, as with an auto-repeat.
  int Down(int key) {
    kb.HandlePcKeyDown(key);
    return key;
  }
  void Up(int key) { kb.HandlePcKeyUp(key); }
  // Matches the whole status byte, channel included, so 0x90 finds note-ons of the first channel
  // and skips those sent as 0x91.
  std::vector<int> NotesOf(int status) const {
    std::vector<int> out;
    for (const Msg& m : host.sent)
      if (m[0] == status) out.push_back(m[1]);
    return out;
  }
};

TEST_F(KeyboardTest, HeldKeyWithAutoRepeatPlaysOnce) {
  EXPECT_EQ(Down('X'), 0);  // consumed
  EXPECT_EQ(Down('X'), 'X');
  Down('X');
  EXPECT_EQ(state.Status.StatA, "Play Chn: 1 Key: C3 Vel: 100");
  Up('X');
  Up('X');
  EXPECT_EQ(host.sent, (std::vector<Msg>{{0x90, 48, 100}, {0x80, 48, 0}}));
  EXPECT_EQ(host.marks, (std::vector<std::pair<int, bool>>{{48, true}, {48, false}}));
}

// A release must stop the notes and channel recorded at the press, not those the current settings
// would give. M is released after both channel and octave changed, yet 57 stops on 0x80; X is
// released in single-note mode, yet its three chord notes stop.
TEST_F(KeyboardTest, ReleaseStopsWhatThePressStarted) {
  Down('M');             // 57 on channel 1
  Down(vk::kMultiply);   // channel 2
  Down('Y');             // octave 3
  Up('M');
  Down(vk::kNumpad0 + 1);  // major chords from now on
  Down('X');               // chord on 60, channel 2
  Down(vk::kNumpad0);      // back to single notes before the release
  Up('X');
  EXPECT_EQ(host.sent, (std::vector<Msg>{{0x90, 57, 100},
                                         {0x80, 57, 0},
                                         {0x91, 60, 100},
                                         {0x91, 64, 100},
                                         {0x91, 67, 100},
                                         {0x81, 60, 0},
                                         {0x81, 64, 0},
                                         {0x81, 67, 0}}));
  // Channels are zero-based here, so channel 2 is 1.
  EXPECT_EQ(host.channelSlider, 1);
  EXPECT_TRUE(state.Keyboard.SoundingPianoNotes.empty());
}

// At octave -2, X is note 0 and Z, one below it, would be -1, so the press is left unconsumed and
// nothing is sent. One octave up, Z is 12 - 1 = 11 and plays.
TEST_F(KeyboardTest, ZAtTheBottomAndOctaves) {
  Down('Q');
  EXPECT_EQ(state.Status.StatA, "Octave -2");
  EXPECT_EQ(Down('Z'), 'Z');
  Up('Z');
  EXPECT_TRUE(host.sent.empty());
  Down('W');
  Down('Z');
  Up('Z');
  EXPECT_EQ(host.sent, (std::vector<Msg>{{0x90, 11, 100}, {0x80, 11, 0}}));
}

TEST_F(KeyboardTest, ChordsFollowTheTableAndSkipHighNotes) {
  Down(vk::kDecimal);  // Major 7 (2)
  EXPECT_EQ(state.Keyboard.PianoLabel, "Major 7 (2)");
  EXPECT_EQ(state.Status.StatA, " Play Mode Major 7 (2)");
  Down('O');
  Down(vk::kQuote);  // root 111
  // Offsets 0, 7, 10, 12 and 16 from 111 end exactly at 127; a chord note beyond that is dropped,
  // not wrapped or clamped.
  EXPECT_EQ(NotesOf(0x90), (std::vector<int>{111, 118, 121, 123, 127}));
  EXPECT_EQ(state.Status.StatA, " Key: D#8 Major 7 (2)");

  // Keypad digits and mode numbers run in different orders: 4 selects mode 2, and 2 selects mode
  // 3.
  struct Case {
    int key, mode;
    std::vector<int> notes;
  } cases[] = {
      {vk::kNumpad0 + 1, 1, {48, 52, 55}},         {vk::kNumpad0 + 4, 2, {48, 51, 55}},
      {vk::kNumpad0 + 2, 3, {48, 55, 60, 64, 67}}, {vk::kNumpad0 + 5, 4, {48, 55, 60, 63, 67}},
      {vk::kNumpad0 + 3, 5, {48, 52, 55, 58}},     {vk::kNumpad0 + 6, 6, {48, 51, 55, 58}},
      {vk::kNumpad0 + 9, 8, {48, 55, 58, 60, 63, 67}},
  };
  for (const Case& c : cases) {
    host.sent.clear();
    Down(c.key);
    EXPECT_EQ(state.Keyboard.PlayMode, c.mode);
    // The root is passed in directly, so the octave chosen with O above has no effect on these
    // notes.
    kb.PlayChord(48);
    EXPECT_EQ(NotesOf(0x90), c.notes) << c.mode;
    kb.ReleaseAllPianoNotes();
  }
  const int mode = state.Keyboard.PlayMode;
  Down(vk::kNumpad0 + 7);  // 7 and 8 do nothing
  Down(vk::kNumpad0 + 8);
  EXPECT_EQ(state.Keyboard.PlayMode, mode);
}

// Note 52 belongs to both chords. KeyMarks counts holders instead of being a flag, so it goes from
// 2 to 1 when X is released and reaches 0 with V.
TEST_F(KeyboardTest, ChordKeyReleaseStopsOnlyItsOwnChord) {
  Down(vk::kNumpad0 + 1);
  Down('X');  // 48 52 55
  Down('V');  // 52 56 59
  host.sent.clear();
  Up('X');
  EXPECT_EQ(host.sent, (std::vector<Msg>{{0x80, 48, 0}, {0x80, 52, 0}, {0x80, 55, 0}}));
  EXPECT_EQ(state.Keyboard.KeyMarks[52], 1);  // still sounding from V
  Up('V');
  EXPECT_TRUE(state.Keyboard.SoundingPianoNotes.empty());
  EXPECT_EQ(state.Keyboard.KeyMarks[52], 0);
}

TEST_F(KeyboardTest, VelocityAndChannelBounds) {
  struct Case {
    // Steps are 5 wide and taken whole or not at all: 121 goes to 126, but 122 stays rather than
    // reach 127, and 4 stays rather than fall below 0. The status text is written even when the
    // value stays.
    int start, key, expect;
  } velocity[] = {{121, vk::kAdd, 126}, {122, vk::kAdd, 122}, {5, vk::kSubtract, 0}, {4, vk::kSubtract, 4}};
  for (const Case& c : velocity) {
    state.Config.NoteVelocity = c.start;
    Down(c.key);
    EXPECT_EQ(state.Config.NoteVelocity, c.expect) << c.start;
    EXPECT_EQ(state.Status.StatA, "Note Velocity: " + std::to_string(c.expect));
  }
  state.Config.PlayChannel = 15;
  Down(vk::kMultiply);
  EXPECT_EQ(state.Config.PlayChannel, 15);
  EXPECT_EQ(state.Status.StatA, "Play Chn: 16");
  state.Config.PlayChannel = 0;
  Down(vk::kDivide);
  EXPECT_EQ(state.Config.PlayChannel, 0);
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(KeyboardTest, FunctionKeysArpeggiatorAndAllNotesOff) {
  state.Config.GlobalChannel = 2;
  Down(vk::kF9);
  EXPECT_EQ(state.Status.StatA, " Arp < ON >");
  Down(vk::kBackquote);
  EXPECT_EQ(state.Status.StatA, " Arp < OFF >");
  // Controllers 99 and 98 select the parameter before controller 6 carries its value, 127 for on
  // and 0 for off. They go out on the global channel (2, hence 0xB2), not the play channel. F9 and
  // backquote toggle the same state.
  EXPECT_EQ(host.sent, (std::vector<Msg>{{0xB2, 99, 0}, {0xB2, 98, 2}, {0xB2, 6, 127},
                                         {0xB2, 99, 0}, {0xB2, 98, 2}, {0xB2, 6, 0}}));
  host.sent.clear();
  Down(vk::kSpace);
  // One All Notes Off (controller 123) per MIDI channel, 0xB0 to 0xBF.
  ASSERT_EQ(host.sent.size(), 16u);
  EXPECT_EQ(host.sent.front(), (Msg{0xB0, 123, 0}));
  EXPECT_EQ(host.sent.back(), (Msg{0xBF, 123, 0}));

  // The snapshot keys do nothing in Combi mode and work in ProgramEdit.
  state.Edit.CurrentMode = state.Profile.Modes.Combi;
  Down(vk::kF7);
  Down(vk::kF8);
  EXPECT_EQ(host.snapshots + host.shown, 0);
  state.Edit.CurrentMode = state.Profile.Modes.ProgramEdit;
  Down(vk::kF7);
  Down(vk::kF8);
  EXPECT_EQ(host.snapshots, 1);
  EXPECT_EQ(host.shown, 1);
  Down(vk::kF4);
  EXPECT_EQ(host.modeSelected, 1);
  Down(vk::kF6);
  EXPECT_EQ(host.piano, 1);
}

TEST_F(KeyboardTest, PianoSweepRemembersEveryKeyPassed) {
  // The second 48 is the key already under the pointer and is ignored. Coming back over 51 and 50
  // plays them again, so seven notes are listed and the drop sends seven note-offs, two each for
  // 50 and 51.
  for (int note : {48, 48, 49, 50, 51, 52, 51, 50}) kb.PianoDragOver(note);
  EXPECT_EQ(NotesOf(0x90), (std::vector<int>{48, 49, 50, 51, 52, 51, 50}));
  EXPECT_EQ(state.Status.StatA, " Key: D3");
  kb.PianoDrop();
  EXPECT_EQ(NotesOf(0x80), (std::vector<int>{48, 49, 50, 51, 52, 51, 50}));
  for (int n = 0; n < 128; ++n) EXPECT_EQ(state.Keyboard.KeyMarks[static_cast<std::size_t>(n)], 0);

  kb.PianoDragOver(60);
  kb.PianoHover();  // a move with no button releases in single-note mode
  EXPECT_TRUE(state.Keyboard.SoundingPianoNotes.empty());
  kb.SetPlayMode(1);
  kb.PianoDragOver(60);
  kb.PianoHover();  // chords keep sounding
  EXPECT_EQ(state.Keyboard.SoundingPianoNotes.size(), 3u);
}

TEST_F(KeyboardTest, FullPianoListStopsTheNoteItReplaces) {
  // Alternating 40 with changing odd steps keeps neighbours different. The odd steps repeat after
  // 50 presses, so the checks below need a limit that is even and at least 52: then the last entry
  // is not 40 and its note also occurs earlier.
  for (int i = 0; i < kMaxSoundingPianoNotes; ++i) kb.PlayPianoNote(i % 2 == 0 ? 40 : 41 + (i % 50));
  ASSERT_EQ(state.Keyboard.SoundingPianoNotes.back().Note, 41 + ((kMaxSoundingPianoNotes - 1) % 50));
  const int replaced = state.Keyboard.SoundingPianoNotes.back().Note;
  host.sent.clear();
  kb.PlayPianoNote(100);
  EXPECT_EQ(state.Keyboard.SoundingPianoNotes.size(), static_cast<std::size_t>(kMaxSoundingPianoNotes));
  EXPECT_EQ(state.Keyboard.SoundingPianoNotes.back().Note, 100);
  // The replaced note also sounds earlier in the list, so it keeps sounding.
  EXPECT_EQ(host.sent, (std::vector<Msg>{{0x90, 100, 100}}));
  EXPECT_GT(state.Keyboard.KeyMarks[static_cast<std::size_t>(replaced)], 0);
  host.sent.clear();
  kb.PlayPianoNote(101);  // 100 sounded once: it stops
  // The new note starts before the one it replaces is stopped.
  EXPECT_EQ(host.sent, (std::vector<Msg>{{0x90, 101, 100}, {0x80, 100, 0}}));
  EXPECT_EQ(state.Keyboard.KeyMarks[100], 0);
  EXPECT_FALSE(kb.PlayPianoNote(128));
}

// Counts writes in sets, so a test can tell a skipped write from one that stored the same value.
struct FakeControl : RangedControl {
  int min = 0, max = 127, value = 0, sets = 0;
  std::string tip = "Cutoff";
  int Min() const override { return min; }
  int Max() const override { return max; }
  int Value() const override { return value; }
  void SetValue(int v) override {
    value = v;
    ++sets;
  }
  std::string ToolTip() const override { return tip; }
};

// The cycle is minimum, middle, maximum: (0 + 127) / 2 gives 63, then 127, then 0. A value on none
// of these stops, such as 40, goes to the minimum.
TEST(CycleSliderValue, Cycles) {
  FakeControl c;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    CycleSliderValue(c);
    seen.push_back(c.value);
  }
  EXPECT_EQ(seen, (std::vector<int>{63, 127, 0}));
  c.value = 40;
  CycleSliderValue(c);
  EXPECT_EQ(c.value, 0);
  EXPECT_EQ(CycledSliderValue(-12, 12, -12), 0);
  EXPECT_EQ(CycledSliderValue(-12, 12, 0), 12);
  // Three writes in the loop and one from 40; CycledSliderValue computes without touching a
  // control.
  EXPECT_EQ(c.sets, 4);
}

TEST_F(KeyboardTest, MoveLearnTargetRoundsHalfToEven) {
  kb.MoveLearnTarget(64);  // no target: nothing
  EXPECT_EQ(state.Status.StatA, "");
  auto c = std::make_shared<FakeControl>();
  kb.SetLearnTarget(c, 7);
  kb.MoveLearnTarget(64);
  // The scale divides by 128: 64 * 127 / 128 = 63.5, and the tie goes to the even 64.
  EXPECT_EQ(c->value, 64);  // 63.5
  EXPECT_EQ(state.Status.StatA, " Val: 64 Par: 7 - Cutoff");
  kb.MoveLearnTarget(126);
  EXPECT_EQ(c->value, 125);
  kb.MoveLearnTarget(127);
  // The same scale would give about 126.0, so 127 has to land on the maximum for the control's
  // full range to be reachable.
  EXPECT_EQ(c->value, 127);
  int sets = c->sets;
  kb.MoveLearnTarget(64);  // repeating a value changes nothing
  kb.MoveLearnTarget(64);
  EXPECT_EQ(c->sets, sets + 1);
  sets = c->sets;

  c->max = 100;
  state.Keyboard.LearnLastValue = 0;
  kb.MoveLearnTarget(16);
  // 16 * 100 / 128 = 12.5; here the even neighbour lies below, where rounding half up would give
  // 13.
  EXPECT_EQ(c->value, 12);  // 12.5
  kb.MoveLearnTarget(16);
  EXPECT_EQ(c->sets, sets + 1);
}

}  // namespace
}  // namespace pel
