// The MOSS parameter model: values read and written through the table, the
// page on show, and parameter changes applied to the program and the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "moss/moss_editor.h"
#include "moss/moss_model.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "shell/startup.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

// What the model asks of the editor control, in order.
struct RecordingControl : MossEditorControl {
  std::vector<std::string> calls;
  void SetVisible(bool on) override { calls.push_back(on ? "show" : "hide"); }
  void SetHeightTwips(int t) override { calls.push_back("height " + std::to_string(t)); }
  void DispControls(int first) override { calls.push_back("disp " + std::to_string(first)); }
  void ChangeMossPar(int e, int v) override { calls.push_back("par " + std::to_string(e) + "=" + std::to_string(v)); }
  void ChangeMossMltPar(int e, int o, int v) override {
    calls.push_back("mlt " + std::to_string(e) + "/" + std::to_string(o) + "=" + std::to_string(v));
  }
};

// A MOSS program: byte 205 holds 3 in its low two bits.
Bytes MossRecord() {
  Bytes r(604, '\0');
  r.replace(0, 16, "MOSS TEST PROG  ");
  r[204] = 3;
  return r;
}

class MossModel : public ::testing::Test {
 protected:
  MossModel() : app(dir.path()) {
    app.ChooseModel(kModelTriton, false);
    app.Moss().BuildMossParTable();
    app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
    app.Moss().AttachControl(&control);
    EXPECT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), MossRecord()));
    control.calls.clear();
  }
  AppState& S() { return app.State(); }
  Bytes& Prog() { return S().Program.CurrentMossProgram; }
  int Byte(int pos) { return rec::Get(Prog(), pos); }
  void SetByte(int pos, int v) { rec::Set(Prog(), pos, v); }
  void Update(int g, int i, int hi, int lo) { app.Moss().UpdateMossPar(g, i, hi, lo); }

  test::TempDir dir;
  Application app;
  RecordingControl control;
};

TEST_F(MossModel, ValuesAreDecodedByTheirEncoding) {
  struct Case {
    int entry, pos, raw, value;
  };
  const Case cases[] = {
      {29, 221, 157, -99},   // whole byte, two's complement above MaxValue
      {29, 221, 99, 99},
      {19, 215, 125, -131},  // Knob 3: a byte above 124 is byte - 256
      {111, 298, 200, -56},  // LFO frequency 0..199
      {296, 508, 5, 4},      // stored plus one
      {296, 508, 0, -1},
      {362, 567, 0, 4},      // Amp Mod.EG: out of 0..4 reads 4
      {362, 567, 9, 4},
      {372, 576, 3, 2},
      {1, 205, 0x0B, 2},     // Voice Assign, bits 2-3
      {2, 205, 0x23, 2},     // Key Priority, bits 4-5
      {122, 307, 0xF5, 7},   // Base note, bits 4-6
  };
  for (const Case& c : cases) {
    SetByte(c.pos, c.raw);
    EXPECT_EQ(GetMossPar(S(), c.entry), c.value) << c.entry << " raw " << c.raw;
  }
}

TEST_F(MossModel, WritesKeepNeighbourBitsAndStoreTheirEncoding) {
  struct Case {
    int entry, pos, before, value, after;
  };
  const Case cases[] = {
      {29, 221, 0, -1, 255},
      {29, 221, 0, 99, 99},
      {29, 221, 0, -99, 157},
      {296, 508, 0, 4, 5},
      {372, 576, 0, 0, 1},
      {10, 211, 0x8A, 1, 0xCA},   // Sw 1 Mode: only bit 6
      {11, 211, 0x4A, 1, 0xCA},   // Sw 1 Off/On: only bit 7
      {9, 211, 0xC0, 12, 0xCC},   // Sw 1 Assign: bits 0-5
      {3, 205, 0x3F, 1, 0xBF},    // Hold keeps Voice Assign and Key Priority
      {178, 343, 0x05, 15, 0xF5}, // Js(-X) beside Js(+X)
  };
  for (const Case& c : cases) {
    SetByte(c.pos, c.before);
    EXPECT_TRUE(SetMossPar(S(), c.entry, c.value)) << c.entry;
    EXPECT_EQ(Byte(c.pos), c.after) << c.entry;
    EXPECT_EQ(GetMossPar(S(), c.entry), c.value) << c.entry;
  }
}

TEST_F(MossModel, AValueTheEntryCannotHoldChangesNothing) {
  SetByte(211, 0x8A);
  SetByte(206, 4);
  EXPECT_FALSE(SetMossPar(S(), 10, 2));   // one bit
  EXPECT_FALSE(SetMossPar(S(), 9, 64));   // past six bits
  EXPECT_FALSE(SetMossPar(S(), 4, 13));   // Bus Select 0..12
  EXPECT_FALSE(SetMossPar(S(), 0, 1));    // a title
  EXPECT_FALSE(SetMossPar(S(), 450, 1));  // empty
  EXPECT_EQ(Byte(211), 0x8A);
  EXPECT_EQ(Byte(206), 4);
  // Received the same way: ignored, no refresh.
  ShowMossPage(S(), &control, 0);
  control.calls.clear();
  Update(40, 9, 0, 13);
  Update(40, 17, 0, 2);
  EXPECT_EQ(Byte(206), 4);
  EXPECT_EQ(Byte(211), 0x8A);
  EXPECT_TRUE(control.calls.empty());
}

TEST_F(MossModel, ChangeValuesComeFromTheirTwoSevenBitParts) {
  EXPECT_EQ(MossChangeValue(0, 5), 5);
  EXPECT_EQ(MossChangeValue(1, 72), 200);
  EXPECT_EQ(MossChangeValue(2, 0), 256);
  EXPECT_EQ(MossChangeValue(127, 127), -1);
  EXPECT_EQ(MossChangeValue(127, 0), -128);
  EXPECT_EQ(MossChangeValue(5, 9), 0);
  Update(58, 2, 1, 71);  // LFO 1 frequency 199
  EXPECT_EQ(Byte(298), 199);
  Update(54, 0, 127, 29);  // EG 1 ST -99
  EXPECT_EQ(Byte(221), 157);
}

TEST_F(MossModel, AChangeRefreshesOnlyThePageOnShow) {
  struct Case {
    int page, group, index, value;
    const char* call;  // nullptr: stored, nothing refreshed
  };
  const Case cases[] = {
      {5, 46, 18, 70, "par 270=70"},
      {0, 46, 18, 71, nullptr},
      {5, 52, 19, 100, "par 289=100"},
      {7, 52, 19, 101, nullptr},
      {7, 52, 3, 12, "par 360=12"},
      {5, 52, 3, 13, nullptr},
      {8, 45, 2, 40, nullptr},       // the noise generator names no page
      {4, 45, 0, 2, "par 220=2"},
      {1, 55, 3, 60, "par 52=60"},
      {2, 61, 11, 1, "par 171=1"},   // Sync. Switch of LFO 4
      {3, 41, 8, 1, "par 182=1"},
  };
  for (const Case& c : cases) {
    ShowMossPage(S(), &control, c.page);
    control.calls.clear();
    Update(c.group, c.index, 0, c.value);
    int page = 0;
    const int entry = MossFixedParEntry(c.group, c.index, page);
    EXPECT_EQ(GetMossPar(S(), entry), c.value) << c.group << "/" << c.index;
    if (c.call) {
      ASSERT_EQ(control.calls.size(), 1u) << c.group << "/" << c.index;
      EXPECT_EQ(control.calls[0], c.call);
    } else {
      EXPECT_TRUE(control.calls.empty()) << c.group << "/" << c.index;
    }
  }
}

TEST_F(MossModel, ACategoryChangeIsIgnored) {
  ShowMossPage(S(), &control, 0);
  control.calls.clear();
  SetByte(207, 3);
  Update(40, 0, 0, 9);
  EXPECT_EQ(Byte(207), 3);
  EXPECT_TRUE(control.calls.empty());
}

TEST_F(MossModel, TypeParametersLandInTheirOscillatorsBlock) {
  // OSC 2 of a Standard type while a fixed page shows: stored, no refresh.
  ShowMossPage(S(), &control, 1);
  control.calls.clear();
  Update(62, 22 + 5, 127, 100);  // -28
  EXPECT_EQ(Byte(416 + 5), 256 - 28);
  EXPECT_TRUE(control.calls.empty());
  // The Standard page of OSC 2 on show: its own oscillator refreshes.
  S().Moss.Page.MossSelectedOsc = 1;
  ShowMossPage(S(), &control, 100);
  EXPECT_EQ(S().Moss.Page.MossOsc2IndexOffset, 22);
  control.calls.clear();
  Update(62, 22 + 5, 0, 30);
  EXPECT_EQ(Byte(421), 30);
  Update(62, 5, 0, 31);  // OSC 1: stored, not shown
  EXPECT_EQ(Byte(369), 31);
  ASSERT_EQ(control.calls.size(), 1u);
  EXPECT_EQ(control.calls[0], "mlt 407/1=30");
  // An index past both oscillators is ignored.
  Update(62, 44, 0, 1);
  EXPECT_EQ(control.calls.size(), 1u);
}

TEST_F(MossModel, PhysicalModelFieldsAreWrittenWithoutTheirPageBuilt) {
  S().Moss.Page.MossSelectedOsc = 0;
  ShowMossPage(S(), &control, 100);  // the Standard page is built
  Update(72, 18, 0, 1);              // Reed "Type", bit 7 of block byte 35
  Update(72, 19, 0, 99);             // Reed "Shape", bits 0-6
  EXPECT_EQ(Byte(399), 227);
  Update(72, 19, 0, 5);
  EXPECT_EQ(Byte(399), 0x85);
  SetByte(365, 0);
  Update(71, 1, 0, 1);  // Brass Joystick(+X)
  Update(71, 2, 0, 1);  // Joystick(-X)
  Update(71, 1, 0, 0);
  EXPECT_EQ(Byte(365), 2);
  Update(71, 15, 0, 49);  // Brass Frequency at block byte 28
  EXPECT_EQ(Byte(392), 49);
  Update(72, 19, 0, 100);  // past the field: ignored
  EXPECT_EQ(Byte(399), 0x85);
}

TEST_F(MossModel, ShowingAPageBuildsItQuietly) {
  S().Run.ApplyingReceivedData = false;
  S().Moss.Page.MossSelectedOsc = 0;
  ShowMossPage(S(), &control, 103);
  EXPECT_EQ(S().Moss.Page.MossPageFirstEntry, 400);
  EXPECT_EQ(S().Moss.Page.MossPageControlCount, 38);
  EXPECT_EQ(control.calls, (std::vector<std::string>{"hide", "height 4650", "disp 400", "show"}));
  EXPECT_FALSE(S().Run.ApplyingReceivedData);
  ShowMossPage(S(), &control, 109);
  EXPECT_EQ(S().Moss.Page.MossOsc2IndexOffset, 0);
  ShowMossPage(S(), &control, 6);
  EXPECT_EQ(S().Moss.Page.MossPageFirstEntry, 292);
  EXPECT_EQ(S().Moss.Page.MossPageControlCount, 62);
  EXPECT_EQ(S().Moss.Page.MossPageHeight, 608);
  EXPECT_EQ(S().Moss.Page.MossShownPage, 6);
  // A page shown while data are applied leaves the flag set.
  S().Run.ApplyingReceivedData = true;
  ShowMossPage(S(), &control, 1);
  EXPECT_TRUE(S().Run.ApplyingReceivedData);
}

TEST_F(MossModel, EditsReachTheProgramBuiltFromTheEditBuffer) {
  // MOSS changes on the program's road (a slider moved, a change received).
  const auto road = [&](int g, int i, int hi, int lo) {
    app.Program().UpdateProgram(rec::Of({app.Profile().Modes.ProgramEdit, 0, g, 0, i, hi, lo}));
  };
  road(54, 1, 0, 42);  // EG 1 attack
  road(48, 0, 0, 4);   // Filter 1 type, stored plus one
  road(62, 3, 0, 77);  // OSC 1 Standard triangle level
  road(40, 1, 0, 1);   // Hold
  const Bytes built = app.Program().BuildCurrentProgram();
  ASSERT_EQ(built.size(), 604u);
  EXPECT_EQ(rec::Get(built, 222), 42);
  EXPECT_EQ(rec::Get(built, 508), 5);
  EXPECT_EQ(rec::Get(built, 367), 77);
  EXPECT_EQ(rec::Get(built, 205), 0x83);
  EXPECT_EQ(built, Prog());
  // The MOSS model's writers change the MOSS program being edited; the
  // buffer takes its MOSS part on the road.
  SetMossByte(S(), 603, 100);
  SetMossPar(S(), 3, 0);
  EXPECT_EQ(Byte(604), 100);
  road(54, 1, 0, 43);
  EXPECT_EQ(app.Program().BuildCurrentProgram(), Prog());
  EXPECT_EQ(rec::Get(Prog(), 205), 0x03);
}

TEST_F(MossModel, TheProgramEngineHandsMossChangesOn) {
  ShowMossPage(S(), &control, 1);
  control.calls.clear();
  // A parameter-change body: mode, 0, group, 0, parameter, hi, lo.
  Bytes body{char(app.Profile().Modes.ProgramEdit), 0, 56, 0, 7, 0, 33};
  app.Program().UpdateProgram(body);
  EXPECT_EQ(Byte(266), 33);
  ASSERT_FALSE(control.calls.empty());
  EXPECT_EQ(control.calls.back(), "par 76=33");
}

TEST_F(MossModel, LoadingAMossProgramInProgramEditShowsTheSelectedOscillatorsPage) {
  Bytes r = MossRecord();
  r[401] = 4;  // OSC 2 type: Ring Modulation
  S().Moss.Page.MossSelectedOsc = 1;
  ASSERT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), r));
  EXPECT_EQ(S().Moss.Page.MossShownPage, 104);
  EXPECT_EQ(S().Moss.Table[400].Label, "4: Ring Modulation");
  EXPECT_EQ(S().Moss.Table[402].ByteOffset, 415);
}

TEST(MossStartUp, TheTableIsBuiltOnEveryModel) {
  for (const ModelChoice choice : {ModelChoice{kModelTritonLE, false}, ModelChoice{kModelTritonStudio, true}}) {
    test::TempDir dir;
    Application app(dir.path());
    RunEntryProcedure(app, [&] { return choice; });
    EXPECT_EQ(app.State().Moss.Table[0].Label, "Common Parameters");
    EXPECT_EQ(app.State().Moss.Table[392].Label, "Release Int");
    EXPECT_TRUE(app.State().Moss.Table[400].Empty());
  }
}

}  // namespace
}  // namespace pel
