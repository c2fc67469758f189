// The receive side against the instrument stand-in: the program's own sender
// asks through its MIDI ports, the stand-in answers, and the answers come back
// on the instrument input one at a time, as the event loop hands them on.
#include <gtest/gtest.h>

#include <deque>

#include "app/application.h"
#include "app/file_io.h"
#include "banks/bank_window_model.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "shell/receive_hookup.h"
#include "support/records.h"
#include "support/instrument_standin.h"
#include "support/receive_fakes.h"
#include "support/standin_midi_system.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

// The transfer services as the receive side reaches them, recorded (the
// receive run takes its own answers through the conversation).
class RunServices : public test::RecordingServices {
 public:
  RunServices(test::CallLog& log, Application&) : RecordingServices(log) {}
};

// The stand-in behind a MIDI system whose replies wait until the test lets
// the event loop run (Pump), instead of arriving inside the send.
class QueuedStandInSystem : public test::StandInMidiSystem {
 public:
  explicit QueuedStandInSystem(InstrumentStandIn& standIn) : standIn_(standIn) {}
  void Send(const Bytes& message) override {
    if (!IsOutputOpen()) throw MidiPortError(10, "no output open");
    Sent.push_back(message);
    for (const Bytes& reply : standIn_.Feed(message)) Pending.push_back(reply);
  }
  std::deque<Bytes> Pending;

 private:
  InstrumentStandIn& standIn_;
};

class ReceiveStandInTest : public ::testing::Test {
 protected:
  explicit ReceiveStandInTest(int model = kModelTriton, bool extreme = false, int channel = 0)
      : app(dir.path()), standIn(model, extreme, channel), system(standIn), sender(app.Midi()) {
    app.ChooseModel(model, extreme);
    app.Ports().Attach(&system);
    EXPECT_TRUE(app.Ports().OpenMidiPorts());
    app.Receive().Plug({&sender, &pages, &windows, &services});
  }
  ~ReceiveStandInTest() override { app.Ports().Attach(nullptr); }

  // Lets every waiting reply arrive on the instrument input, oldest first,
  // until the stand-in has nothing more to say.
  int Pump() {
    int handled = 0;
    while (!system.Pending.empty()) {
      const Bytes m = system.Pending.front();
      system.Pending.pop_front();
      system.Arrive(kInstrumentInput, m);
      ++handled;
    }
    return handled;
  }

  test::TempDir dir;
  Application app;
  InstrumentStandIn standIn;
  QueuedStandInSystem system;
  test::CallLog log;
  test::RecordingPages pages{log, app.RunFlags()};
  test::RecordingWindows windows{log};
  RunServices services{log, app};
  MidiSenderLink sender;
};

TEST_F(ReceiveStandInTest, TheCurrentProgramArrivesInTheEditBuffer) {
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  EXPECT_EQ(Pump(), 1);
  EXPECT_EQ(app.State().Edit.CurrentProgram, standIn.CurrentProgram);
  EXPECT_EQ(pages.LoadedProgram, standIn.CurrentProgram);
  EXPECT_EQ(log.Starting("ShowCurrentProgramName"), std::vector<std::string>{"ShowCurrentProgramName CURRENT PROGRAM "});

  // Stored into its slot and sent back: the instrument and the image agree.
  app.State().Edit.CurrentProgramBank = 2;
  app.State().Edit.CurrentProgramNumber = 33;
  pages.BuiltProgram = app.State().Edit.CurrentProgram;
  app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
  EXPECT_EQ(app.Image().Program(2, 33), standIn.CurrentProgram);
  EXPECT_EQ(Pump(), 1);  // the instrument's ACK
  EXPECT_EQ(app.State().Status.StatC, " ACK");
}

TEST_F(ReceiveStandInTest, NothingIsTakenWhileOffLine) {
  app.Midi().RequestDump(sysex::kRequestProgram, 3, 100);
  app.RunFlags().OfflineMode = true;
  EXPECT_EQ(Pump(), 1);
  EXPECT_TRUE(app.Image().Program(3, 100).empty());
  EXPECT_TRUE(log.Calls.empty());
}

TEST_F(ReceiveStandInTest, OneProgramSlotArrivesInItsCell) {
  app.Midi().RequestDump(sysex::kRequestProgram, 3, 100);
  Pump();
  EXPECT_EQ(app.Image().Program(3, 100), standIn.Image.Program(3, 100));
  EXPECT_EQ(rec::Mid(app.Image().Program(3, 100), 1, 7), "P03-100");
}

TEST_F(ReceiveStandInTest, AWholeProgramBankGives128Programs) {
  app.Midi().RequestBank(sysex::kRequestProgram, 1, 0);
  EXPECT_EQ(Pump(), 1);
  for (int slot = 0; slot < TritonImage::kSlots; ++slot)
    ASSERT_EQ(app.Image().Program(1, slot), standIn.Image.Program(1, slot)) << slot;
  EXPECT_EQ(rec::Mid(app.Image().Program(1, 127), 1, 7), "P01-127");
  EXPECT_EQ(log.Starting("RefreshProgramBankGrid"), std::vector<std::string>{"RefreshProgramBankGrid 1"});
}

TEST_F(ReceiveStandInTest, ReceiveEverythingInWholeBanksGoesThroughProgramsAndCombinationsToTheGlobalData) {
  ReceiveRun& run = app.Transfer().Receive();
  bool closed = false;
  run.CloseRequested = [&closed] { closed = true; };
  app.Config().MossBoardPresent = 1;
  run.SmallDumps = false;
  run.Start_Receive(kReceiveEverything);
  Pump();
  for (int bank = 0; bank < app.Profile().ProgramBankCount; ++bank)
    EXPECT_EQ(app.Image().Program(bank, 64), standIn.Image.Program(bank, 64)) << bank;
  for (int bank = 0; bank < app.Profile().CombiBankCount; ++bank)
    EXPECT_EQ(app.Image().Combi(bank, 64), standIn.Image.Combi(bank, 64)) << bank;
  EXPECT_EQ(log.Starting("ReceiveAllDrumKitsDump").size(), 1u);
  EXPECT_EQ(log.Starting("ReceiveAllPatternsDump").size(), 1u);
  EXPECT_EQ(app.Image().GlobalData(), standIn.Image.GlobalData());
  EXPECT_TRUE(closed);
  EXPECT_FALSE(run.Running());
}

TEST_F(ReceiveStandInTest, AnExchangeSendsItsSecondSlotOnTheAckOfTheFirst) {
  // The bank window has exchanged two slots in the image: the first goes out
  // now, the second waits for the instrument's ACK.
  TritonImage& image = app.Image();
  ASSERT_EQ(image.PutProgram(0, 1, InstrumentStandIn::NamedRecord("FIRST", 540, 1)), "");
  ASSERT_EQ(image.PutProgram(0, 2, InstrumentStandIn::NamedRecord("SECOND", 540, 2)), "");
  ASSERT_EQ(BankWindowModel(app, BankKind::Programs).ExchangeSlots(0, 1, 0, 2),
            BankWindowModel::Exchange::TargetPending);
  EXPECT_EQ(image.Program(0, 1), InstrumentStandIn::NamedRecord("SECOND", 540, 2));
  Pump();
  EXPECT_EQ(standIn.Image.Program(0, 1), image.Program(0, 1));
  EXPECT_EQ(standIn.Image.Program(0, 2), image.Program(0, 2));
  EXPECT_FALSE(app.Waits().Waiting(WaitFor::Exchange));
  EXPECT_EQ(log.Starting("FinishTransmittingWindow").size(), 1u);
}

class StandInStudioTest : public ReceiveStandInTest {
 protected:
  StandInStudioTest() : ReceiveStandInTest(kModelTritonStudio, false, 15) {}
};

TEST_F(StandInStudioTest, OneByOneRunOfAllProgramBanksFillsTheInternalAndExbBanks) {
  ReceiveRun& run = app.Transfer().Receive();
  bool closed = false;
  run.CloseRequested = [&closed] { closed = true; };
  app.Config().GlobalChannel = 15;
  SetHeaderChannel(app.Profile(), 15);
  run.SmallDumps = true;
  run.Choose(kReceiveProgramBanks, 0, true);
  run.StartButton();
  const int handled = Pump();
  // A..E, then (no MOSS board) the seven EXB banks; bank F is skipped.
  EXPECT_EQ(handled, 12 * 128);
  for (int bank : {0, 4, 7, 13})
    for (int slot : {0, 126, 127})
      EXPECT_EQ(app.Image().Program(bank, slot), standIn.Image.Program(bank, slot)) << bank << " " << slot;
  EXPECT_TRUE(app.Image().Program(5, 0).empty());
  EXPECT_TRUE(app.Image().Program(6, 0).empty());  // the GM bank is not received
  EXPECT_TRUE(closed);
  EXPECT_FALSE(run.Running());
  EXPECT_EQ(run.Status, "Program - Bn: EXB-G Pr: 127 received...");
}

TEST_F(StandInStudioTest, IdentityNamesTheInstrumentAndFetchesItsGlobalData) {
  app.Transfer().MidiSetup().PollClicked();
  EXPECT_EQ(Pump(), 2);  // the identity reply, then the global data it asked for
  EXPECT_EQ(windows.MidiSetupCaption, "KORG TRITON STUDIO 61 / System 01-3 / Version 01-1");
  EXPECT_EQ(app.Config().GlobalChannel, 15);
  EXPECT_EQ(windows.GlobalChannelLabel, 16);
  EXPECT_EQ(app.Image().GlobalData(), standIn.Image.GlobalData());
  EXPECT_EQ(app.Image().GlobalData().size(), 870u);
  EXPECT_EQ(log.Starting("SaveGlobalToStore").size(), 1u);
}

class StandInLeTest : public ReceiveStandInTest {
 protected:
  StandInLeTest() : ReceiveStandInTest(kModelTritonLE) {}
};

// The LE sends nothing back: the editor's own changes reach its pages as
// they are sent.
TEST_F(StandInLeTest, ParameterChangesAreSentAndAppliedToTheEditorsOwnPages) {
  ASSERT_EQ(app.Image().PutDrumKit(3, test::FormedDrumKit(3)), "");
  app.Midi().SendProgramParameter(app.Profile().Modes.ProgramEdit, 7, 1, 5);
  app.Midi().SendDrumParameter(3, 36, 4, 9);
  EXPECT_EQ(standIn.ParameterValue(app.Profile().Modes.ProgramEdit, 7, 1), 5);
  EXPECT_EQ(log.Calls, (std::vector<std::string>{"UpdateProgram 03 00 07 00 01 00 05",
                                                 "ApplyDrumKitParameterChange 03 24 00 04 00 09"}));
}

// The whole application, with its own program editor, against the stand-in.
class WholeApplicationTest : public ::testing::Test {
 protected:
  WholeApplicationTest() : app(dir.path()), standIn(kModelTriton), system(standIn) {
    app.ChooseModel(kModelTriton, false);
    app.Ports().Attach(&system);
    EXPECT_TRUE(app.Ports().OpenMidiPorts());
  }
  ~WholeApplicationTest() override { app.Ports().Attach(nullptr); }
  void Pump() {
    while (!system.Pending.empty()) {
      const Bytes m = system.Pending.front();
      system.Pending.pop_front();
      system.Arrive(kInstrumentInput, m);
    }
  }

  test::TempDir dir;
  Application app;
  InstrumentStandIn standIn;
  QueuedStandInSystem system;
};

TEST_F(WholeApplicationTest, TheCurrentProgramReachesTheEditBufferAndTheInstrumentsChangesFollow) {
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  Pump();
  EXPECT_EQ(app.Program().BuildCurrentProgram(), standIn.CurrentProgram);

  // The instrument's scale type becomes 26: a program-edit change of the
  // common section (group 0, parameter 9), byte 208 of the record.
  const ModelProfile& p = app.Profile();
  system.Pending.push_back(test::KorgMessage(p, {0x41, p.Modes.ProgramEdit, 0, 0, 0, 9, 0, 26}));
  Pump();
  EXPECT_EQ(app.Program().BuildCurrentProgram(), standIn.CurrentProgram);  // queued, not applied yet
  ASSERT_TRUE(static_cast<ManualTimer&>(app.Receive().Road().ParTmr()).Tick());
  Bytes expected = standIn.CurrentProgram;
  rec::Set(expected, 208, 26);
  EXPECT_EQ(app.Program().BuildCurrentProgram(), expected);
}

TEST_F(WholeApplicationTest, AWholeProgramBankGives128ProgramsInTheImage) {
  app.Midi().RequestBank(sysex::kRequestProgram, 2, 0);
  Pump();
  for (int slot = 0; slot < TritonImage::kSlots; ++slot)
    ASSERT_EQ(app.Image().Program(2, slot), standIn.Image.Program(2, slot)) << slot;
}

// The application as it starts, with no fakes: a received mode change sets
// the editor's mode and received global data are written to the store.
TEST(ReceiveInTheApplication, ModeChangeAndGlobalDataReachTheModeSwitcherAndTheStore) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  const ModelProfile& p = app.Profile();
  app.Receive().ReceiveSysEx(test::KorgMessage(p, {0x4E, p.Modes.ProgramEdit}));
  EXPECT_EQ(app.State().Edit.CurrentMode, p.Modes.ProgramEdit);

  const Bytes global = InstrumentStandIn::NamedRecord("GLOBAL", 850, 4);
  app.Receive().ReceiveSysEx(test::ItemDump(p, 0x51, global));
  Bytes stored;
  ASSERT_TRUE(ReadWholeFile(dir.path() / (p.ModelTag + "glb.dat"), stored));
  EXPECT_EQ(stored, global);
}

}  // namespace
}  // namespace pel
