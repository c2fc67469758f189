/*
 * Runs the keyboard service inside a whole Application, with keys entering through app.Keys() as
 * they would from a window. The hooks on app.Keyboard() and the piano view stand at the far end
 * and record the MIDI messages, marks, snapshots and beeps that result. A handled key comes back
 * as 0, so the tests load the variable again before each press.
 */
#include "app/keyboard_service.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/key_codes.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// Keeps marks as a list because their order matters, but only the latest label and channel;
// channel starts at -1 so that an untouched view differs from channel 0.
struct RecordingView : PianoView {
  std::vector<std::pair<int, bool>> marks;
  std::string label;
  int channel = -1, toggles = 0;
  void KeyMarked(int note, bool on) override { marks.emplace_back(note, on); }
  void LabelChanged(const std::string& c) override { label = c; }
  void ChannelChanged(int ch) override { channel = ch; }
  void TogglePanel() override { ++toggles; }
};

TEST(KeyboardService, WindowKeysPlayThroughTheApplication) {
  test::TempDir dir;
  Application app(dir.path());
  app.Config().NoteVelocity = 90;
  std::vector<std::array<int, 3>> sent;
  app.Keyboard().SendShort = [&](int s, int a, int b) { sent.push_back({s, a, b}); };
  RecordingView view;
  app.Keyboard().SetPianoView(&view);

  int key = 'X';
  app.Keys().KeyDown(kShortcutMain, key, 0);
  EXPECT_EQ(key, 0);
  app.Keys().KeyUp('X');
  // X plays note 48: 0x90 is note-on on the first MIDI channel, with the configured velocity 90 as
  // its last byte, and 0x80 is the matching note-off, sent with velocity 0.
  EXPECT_EQ(sent, (std::vector<std::array<int, 3>>{{0x90, 48, 90}, {0x80, 48, 0}}));
  EXPECT_EQ(view.marks, (std::vector<std::pair<int, bool>>{{48, true}, {48, false}}));

  key = vk::kNumpad0 + 2;
  app.Keys().KeyDown(kShortcutMain, key, 0);
  EXPECT_EQ(view.label, "Major(2)");
  key = vk::kMultiply;
  app.Keys().KeyDown(kShortcutMain, key, 0);
  // One press of the multiply key brings the view to channel 1.
  EXPECT_EQ(view.channel, 1);
  key = vk::kF6;
  app.Keys().KeyDown(kShortcutMain, key, 0);
  EXPECT_EQ(view.toggles, 1);
  // The view is declared after the application and so is destroyed before it; detaching it here
  // keeps the service from holding a dangling pointer.
  app.Keyboard().SetPianoView(nullptr);
}

TEST(KeyboardService, F7TakesASnapshotInProgramModes) {
  test::TempDir dir;
  Application app(dir.path());
  int added = 0;
  app.Keyboard().BuildCurrentProgram = [] { return Bytes("Snapshot prog   "); };
  app.Keyboard().SnapshotAdded = [&](bool) { ++added; };
  // The mode decides whether F7 takes a snapshot, so it is set before the key press.
  app.State().Edit.CurrentMode = app.Profile().Modes.Program;
  int key = vk::kF7;
  app.Keys().KeyDown(kShortcutMain, key, 0);
  ASSERT_EQ(app.State().Snapshots.Snapshots.size(), 1u);
  EXPECT_EQ(app.State().Snapshots.Snapshots.front(), "Snapshot prog   ");
  EXPECT_EQ(added, 1);
}

TEST(KeyboardService, ASnapshotTakenBeeps) {
  test::TempDir dir;
  // Declared before the application, which is given its address, so that it outlives it.
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  app.ChooseModel(kModelTriton, false);
  app.Keyboard().BuildCurrentProgram = [] { return Bytes("Snapshot prog   "); };
  // Program edit mode counts as a program mode too, so F7 works here as well.
  app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
  int key = vk::kF7;
  app.Keys().KeyDown(kShortcutMain, key, 0);
  EXPECT_EQ(prompts.Beeps, 1);
  app.State().Edit.CurrentMode = app.Profile().Modes.Combi;  // F7 takes no snapshot here
  key = vk::kF7;
  app.Keys().KeyDown(kShortcutMain, key, 0);
  // The count stays at 1: without a snapshot there is no second beep.
  EXPECT_EQ(prompts.Beeps, 1);
}

}  // namespace
}  // namespace pel
