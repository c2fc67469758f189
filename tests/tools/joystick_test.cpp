/*
 * Covers the joystick window's logic, its controller name file and the Linux device reader.
 * Slider, pad and device input goes into JoystickControls, which passes three-number MIDI messages
 * to a callback that the fixture records in order. The list tests work on joycnt.ini in a
 * temporary directory. The device test replays kernel joystick events from an ordinary file and
 * moves time on by hand with a manual timer.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "support/fifo_reader.h"
#include "support/test_paths.h"
#include "tools/joystick.h"

namespace pel {
namespace {

using Msg = std::tuple<int, int, int>;

// Member order matters: the app is built on the directory's path, and the callback given to js
// writes to sent, so both dir and sent must be constructed earlier and destroyed later.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() : app(dir.path()), js(app.State(), [this](int s, int a, int b) { sent.emplace_back(s, a, b); }) {
    app.ChooseModel(kModelTriton, false);
    // The channel is the low half of the status byte, so control changes appear as 0xB2, pitch
    // bend as 0xE2 and aftertouch as 0xD2.
    app.Config().PlayChannel = 2;
    app.Config().JoystickXController = 33;  // whatever the settings held
    app.Config().JoystickYController = 44;
    js.Load(dir.path(), {0, 65535, 0, 65535});
  }
  test::TempDir dir;
  Application app;
  std::vector<Msg> sent;
  JoystickControls js;
};

TEST_F(JoystickTest, FreshWindowSendsVolumeAndPan) {
  js.SliderXChanged(5);
  js.SliderYChanged(6);
  // Load has replaced controllers 33 and 44 with 7 and 10.
  EXPECT_EQ(sent, (std::vector<Msg>{{0xB2, 7, 5}, {0xB2, 10, 6}}));
  EXPECT_EQ(js.XCaption(), " RM: 7:Main Volume");
  EXPECT_EQ(js.YCaption(), " LM: 10:Panpot");
}

TEST_F(JoystickTest, PadVectors) {
  // The right button sends X and the left one Y. Y counts upward from the bottom: 127 - 96 = 31.
  // StatA shows Y before X.
  js.PadMove(32, 96, kPadLeft | kPadRight);
  EXPECT_EQ(js.StatA, "31/32");
  js.PadMove(0, 50, kPadLeft);     // on the edge: nothing
  js.PadMove(50, 127, kPadRight);  // nothing
  js.PadMove(200, 50, kPadRight);  // outside: nothing
  js.PadMove(40.5, 50, kPadRight);  // halves to even
  // Y is turned over before rounding: 127 - 63.5 = 63.5, and the half goes to the even 64.
  // Rounding first would give 63.
  js.PadMove(40, 63.5, kPadLeft);
  EXPECT_EQ(sent, (std::vector<Msg>{{0xB2, 7, 32}, {0xB2, 10, 31}, {0xB2, 7, 40}, {0xB2, 10, 64}}));
  sent.clear();
  // Only the released axis returns to 0; X keeps its 40.
  js.PadRelease(kPadLeft);
  EXPECT_EQ(sent, (std::vector<Msg>{{0xB2, 10, 0}}));
  EXPECT_EQ(js.StatA, "0/40");
  EXPECT_FALSE(js.VerticalEnd);
  // Auto reset off: releases send nothing and the cross-hair stays.
  js.ToggleAutoReset();
  EXPECT_EQ(js.AutoResetCaption(), "JS Auto R Off");
  sent.clear();
  js.PadMove(20, 20, kPadRight);
  js.PadRelease(kPadRight);
  // The one message comes from the move; the release adds none.
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_TRUE(js.HorizontalEnd);
}

TEST_F(JoystickTest, FreshWindowReadsAutoResetWhateverTheFlag) {
  app.Config().JoystickAutoResetOff = 1;
  JoystickControls other(app.State(), {});
  other.Load(dir.path(), {});
  EXPECT_EQ(other.AutoResetCaption(), "JS Auto Reset");
}

TEST_F(JoystickTest, DeviceStepsButtonsAndAutoReset) {
  // 65535 / 127 = 516.02, cut to 516. A full deflection then gives 65535 / 516 = 127.
  EXPECT_EQ(js.JoystickXStep, 516);
  const JoystickRange r{0, 65535, 0, 65535};
  js.DeviceMoved(65535, 0, r);  // no button held: nothing
  EXPECT_TRUE(sent.empty());
  js.DeviceButtonPressed(1);
  // With button 1 the whole travel maps to 0..127, and Y is turned over, so its maximum sends 0.
  js.DeviceMoved(65535, 65535, r);
  js.DeviceMoved(0, 0, r);
  EXPECT_EQ(sent, (std::vector<Msg>{{0xB2, 7, 127}, {0xB2, 10, 0}, {0xB2, 7, 0}, {0xB2, 10, 127}}));
  sent.clear();
  // With button 2 values count from the centre, so half the travel covers the full 0..127.
  js.DeviceButtonPressed(2);
  js.DeviceMoved(32767, 32767, r);  // centre: nothing
  // Y is close to its top here, yet the X position in the left half keeps both axes silent.
  js.DeviceMoved(10000, 100, r);    // left half: nothing
  EXPECT_TRUE(sent.empty());
  js.DeviceMoved(65535, 0, r);
  EXPECT_EQ(sent, (std::vector<Msg>{{0xB2, 7, 127}, {0xB2, 10, 127}}));
  sent.clear();
  js.DeviceButtonReleased();
  EXPECT_EQ(sent, (std::vector<Msg>{{0xB2, 7, 0}, {0xB2, 10, 0}}));
  EXPECT_EQ(js.StatA, "0/0");
  EXPECT_EQ(js.JoystickButtonHeld, 0);
}

TEST_F(JoystickTest, NarrowRangesStayInsideTheControllerRange) {
  // A span of 100 gives 100 / 127 = 0, so the step needs a floor of 1 to be usable as a divisor. A
  // span of 300 gives step 2, and 300 / 2 = 150 needs capping at 127.
  for (JoystickRange r : {JoystickRange{0, 100, 0, 100}, JoystickRange{0, 300, 0, 300}, JoystickRange{0, 0, 0, 0}}) {
    js.MeasureSteps(r);
    EXPECT_GE(js.JoystickXStep, 1);
    sent.clear();
    js.DeviceButtonPressed(1);
    // Largest X with smallest Y drives both results to their top, as Y is turned over.
    js.DeviceMoved(r.XMax, r.YMin, r);
    js.DeviceButtonPressed(2);
    js.DeviceMoved(r.XMax, r.YMin, r);
    for (const Msg& m : sent) {
      EXPECT_GE(std::get<2>(m), 0);
      EXPECT_LE(std::get<2>(m), 127);
    }
  }
}

TEST_F(JoystickTest, AfterTouchAndPitchBend) {
  js.PitchBendChanged(127);
  js.PitchBendReleased();
  js.AfterTouchChanged(30);
  js.AfterTouchReleased();
  // Pitch bend carries its value in the second data byte and rests at 64. Aftertouch has one data
  // byte, so the third number stays 0.
  EXPECT_EQ(sent, (std::vector<Msg>{{0xE2, 0, 127}, {0xE2, 0, 64}, {0xD2, 30, 0}, {0xD2, 0, 0}}));
  EXPECT_EQ(js.PitchBend, 64);
  EXPECT_EQ(js.AfterTouch, 0);
}

TEST(JoystickList, DefaultFileAndRenames) {
  test::TempDir dir;
  // The directory is empty, so this call also writes the default file read back below.
  auto list = LoadJoystickControllerList(dir.path());
  ASSERT_EQ(list.size(), 128u);
  EXPECT_EQ(list[1], "1:Modulation Wh\"");
  EXPECT_EQ(list[9], "9: CC");
  EXPECT_EQ(list[32], "32: BankSelLSB");
  EXPECT_EQ(list[100], "100: CC");
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "joycnt.ini", file));
  EXPECT_EQ(file.size(), 971u);
  EXPECT_EQ(file.substr(0, 15), "0:Bank Change\r\n");

  // Only 12 and 120 are taken. The second line has no number, 128 is past the last controller, and
  // the last line lacks its line end, so 7 keeps the built-in name.
  WriteWholeFile(dir.path() / "joycnt.ini", "12:My Ctl\r\nnot a line\r\n128:Too far\r\n120:Far\r\n7:Tail without CR");
  list = LoadJoystickControllerList(dir.path());
  ASSERT_EQ(list.size(), 128u);
  EXPECT_EQ(list[12], "12:My Ctl");
  EXPECT_EQ(list[120], "120:Far");
  EXPECT_EQ(list[7], "7:Main Volume");
}

// A list file that is there but is no text file the list reader takes (a
// FIFO, not waited on; one far too large) gives the built-in names and is
// left as it is.
TEST(JoystickList, AFileThatIsNoListIsLeftAlone) {
  test::TempDir dir;
  const auto path = dir.path() / "joycnt.ini";
  ASSERT_TRUE(test::MakeFifo(path));
  std::vector<std::string> list;
  // Opening a FIFO for reading normally blocks until a writer appears, so the helper checks that
  // the call comes back.
  EXPECT_TRUE(test::ReturnsWithoutWaiting(path, [&] { list = LoadJoystickControllerList(dir.path()); }));
  ASSERT_EQ(list.size(), 128u);
  EXPECT_EQ(list[7], "7:Main Volume");
  // The defaults must not be written over it, as they are when the file is absent.
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

}  // namespace
}  // namespace pel

#include <linux/joystick.h>

namespace pel {
namespace {

TEST(LinuxJoystick, ReadsButtonsAndAxesFromTheDevice) {
  test::TempDir dir;
  const auto device = dir.path() / "js0";
  std::string events;
  auto add = [&events](std::uint8_t type, std::uint8_t number, std::int16_t value) {
    js_event e{};
    e.type = type;
    e.number = number;
    e.value = value;
    // The reader gets the events as raw structs, the form in which the kernel delivers them.
    events.append(reinterpret_cast<const char*>(&e), sizeof e);
  };
  add(JS_EVENT_BUTTON | JS_EVENT_INIT, 0, 0);  // the initial state: not reported
  add(JS_EVENT_BUTTON, 0, 1);
  add(JS_EVENT_AXIS, 0, 32767);
  add(JS_EVENT_AXIS, 1, -32767);
  add(JS_EVENT_AXIS, 2, 5);  // a third axis: not used
  add(JS_EVENT_BUTTON, 1, 0);
  ASSERT_TRUE(WriteWholeFile(device, events));

  auto timer = std::make_unique<ManualTimer>();
  // Ownership moves to the joystick below, so this pointer is good only while js lives.
  ManualTimer* tick = timer.get();
  auto js = MakeLinuxJoystick(std::move(timer), device.string());
  std::vector<std::string> seen;
  js->ButtonPressed = [&](int b) { seen.push_back("press " + std::to_string(b)); };
  js->ButtonReleased = [&](int b) { seen.push_back("release " + std::to_string(b)); };
  js->Moved = [&](int x, int y) { seen.push_back("move " + std::to_string(x) + " " + std::to_string(y)); };
  EXPECT_FALSE(tick->Tick());  // nothing while disabled
  js->SetEnabled(true);
  // Axis values -32767..32767 are shifted up by 32767, giving 0..65534 with the centre at 32767.
  EXPECT_EQ(js->Range().XMax, 65534);
  EXPECT_TRUE(tick->Tick());
  // One tick handles all the queued events. Buttons count from 1 here, and the first move still
  // reports Y at its centre because only X has arrived.
  EXPECT_EQ(seen, (std::vector<std::string>{"press 1", "move 65534 32767", "move 65534 0", "release 2"}));
  js->SetEnabled(false);
  EXPECT_FALSE(tick->IsActive());
  // A missing device reports nothing.
  auto none = MakeLinuxJoystick(std::make_unique<ManualTimer>(), (dir.path() / "absent").string());
  none->SetEnabled(true);
  // Enabling succeeds even though the device cannot be opened.
  EXPECT_TRUE(none->Enabled());
}

}  // namespace
}  // namespace pel
