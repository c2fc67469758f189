// The program engine on the real roads: a current program requested from the
// instrument stand-in lands in the edit buffer, a parameter change sent by
// the program comes back through the update road into the buffer, and the
// edited buffer is sent back whole.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/key_codes.h"
#include "effects/mfx_default_blocks.h"
#include "effects/mfx_slot.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "support/instrument_standin.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

class ProgramEndToEnd : public ::testing::TestWithParam<int> {
 protected:
  ProgramEndToEnd() : app(dir.path()), standIn(GetParam()), link(standIn) {
    app.ChooseModel(GetParam(), false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
  }
  const ProgramLayout& Layout() { return app.Profile().Program; }

  test::TempDir dir;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  ReceiveDispatcher& rx = app.Receive();
  ProgramEditor& editor = app.Program();
};

TEST_P(ProgramEndToEnd, ReceivedProgramLoadsAndChangesComeBackThroughTheRoad) {
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  ASSERT_EQ(editor.BuildCurrentProgram(), standIn.CurrentProgram);
  EXPECT_FALSE(app.RunFlags().ApplyingReceivedData);

  // OSC 1 transpose -3, sent by the program.
  const int mode = app.Profile().Modes.ProgramEdit;
  app.Midi().SendProgramParameter(mode, 5, 1, -3);
  EXPECT_EQ(standIn.ParameterValue(mode, 5, 1), -3);
  Bytes expect = standIn.CurrentProgram;
  const int transpose = Layout().Pitch[0].start + 1;
  rec::Set(expect, transpose, 253);  // applied as sent, on the LE too
  EXPECT_EQ(editor.BuildCurrentProgram(), expect);

  // A change the instrument sends waits in the queue until the road's timer runs.
  const Bytes& h = app.Profile().SysExHeader;
  rx.ReceiveSysEx(h + rec::Of({0x41, mode, 0, 17, 0, 11, 0, 7, 0xF7}));  // OSC 2 LFO 2 sync base note
  EXPECT_EQ(editor.BuildCurrentProgram(), expect);
  rx.Road().ParTmr().OnTick();
  if (!app.Profile().IsLE()) rec::SetBits(expect, Layout().Lfo2[1].start + 5, 4, 3, 7);  // the LE's are not
  EXPECT_EQ(editor.BuildCurrentProgram(), expect);

  // Effect changes go through the effect slot road: a type change takes the
  // type's default block, a parameter change is packed by the type's layout.
  if (!app.Profile().IsLE()) {
    const int ifx2 = Layout().IfxStarts[1];
    app.Midi().SendProgramParameter(mode, 30, 1, 5);
    Bytes block = rec::Mid(expect, ifx2, 24);
    rec::Put(block, 1, GetDefaultMfxBlock(5).substr(0, 19));
    EXPECT_EQ(app.State().Program.ProgramEditBuffer->Effect[1], block);
    app.Midi().SendProgramParameter(mode, 32, 1, 30);
    const Bytes before = block;
    pel::SetMfxParameter(app, block, 1, 1, 0, 30);
    EXPECT_NE(block, before);
    EXPECT_EQ(app.State().Program.ProgramEditBuffer->Effect[1], block);
    rec::Put(expect, ifx2, block);
  }

  // The edited buffer goes back to the instrument whole and into its image slot.
  app.State().Edit.CurrentProgramBank = 1;
  app.State().Edit.CurrentProgramNumber = 9;
  rx.Receivers().SendCurrentProgram("the program being edited was sent");
  EXPECT_EQ(standIn.CurrentProgram, expect);
  EXPECT_EQ(app.Image().Program(1, 9), expect);
}

// F7 keeps the program being edited as a snapshot; an edit buffer that was
// never loaded gives none.
TEST_P(ProgramEndToEnd, SnapshotKeyKeepsTheEditBuffer) {
  auto pressF7 = [&] {
    int key = vk::kF7;
    app.Keys().KeyDown(kShortcutMain, key, 0);
  };
  pressF7();
  EXPECT_TRUE(app.State().Snapshots.Snapshots.empty());

  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  pressF7();
  ASSERT_EQ(app.State().Snapshots.Snapshots.size(), 1u);
  EXPECT_EQ(app.State().Snapshots.Snapshots.front(), standIn.CurrentProgram);
}

TEST_P(ProgramEndToEnd, RealProgramFromTheInstrumentLoadsAndBuildsBack) {
  if (app.Profile().IsLE()) GTEST_SKIP() << "a Triton keyboard program";
  PEL_REQUIRE_INSTRUMENT_FILE(path, "bank1-patch1-korgtriton-noisystabber.syx");
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(path, file));
  const Bytes record = DecodeSysexData(std::string_view(file).substr(8, file.size() - 9));
  standIn.CurrentProgram = record;
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  EXPECT_EQ(app.State().Program.ProgramEditBuffer->Name, "Noisy Stabber   ");
  EXPECT_EQ(editor.BuildCurrentProgram(), record);
}

INSTANTIATE_TEST_SUITE_P(Models, ProgramEndToEnd, ::testing::Values(kModelTriton, kModelTritonStudio, kModelTritonLE),
                         [](const auto& info) { return "Model" + std::to_string(info.param); });

}  // namespace
}  // namespace pel
