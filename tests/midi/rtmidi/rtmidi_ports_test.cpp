// The program's real port layer (RtMidi, the hand-over to the Qt thread, the
// MIDI ports) against the instrument stand-in behind real ports, over the
// private JACK server that test.sh starts.
#include <QCoreApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/codec.h"
#include "combi/combi_arranger.h"
#include "combi/combi_editor.h"
#include "midi/receive_dispatcher.h"
#include "midi/rtmidi/rtmidi_system.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/qt_midi_pump.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/rtmidi/standin_port.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

using test::IndexOf;

class RtMidiPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = test::PortsMissing(system); !why.empty()) GTEST_SKIP() << why;
    port = std::make_unique<test::StandInPort>(standIn, system.ApiName(), "Triton stand-in " + std::to_string(getpid()));
    app.ChooseModel(kModelTriton, false);
    app.Ports().Attach(&system);
    // What the instrument sends is kept; the conversation takes each answer,
    // as the receive side would, so that later answers go to their requests.
    app.Ports().ReceiveSysEx = [this](const Bytes& m) { Keep(m); };
    ASSERT_TRUE(test::ChooseStandInPorts(app, *port));
    ASSERT_TRUE(app.Ports().OpenMidiPorts()) << (prompts.Messages.empty() ? "" : prompts.Messages[0]);
  }
  void TearDown() override { app.Ports().CloseMidiPorts(); }

  void OffLineNothingReachesTheInstrument();
  void ACurrentProgramRequestIsAnsweredWithTheWholeDump();
  void A300KilobyteMessageArrivesWholeBothWays();
  void ACombinationDumpLoadsTheBufferAndItsChangesReachTheInstrument();
  void AnArrangedCombinationIsWrittenWithItsProgramsOneElementPerAck();
  void ThePortsChosenAreFoundByTheirNames();
  void TwoStandInsOfOneNameUnderJack();

  void Keep(const Bytes& m) {
    received.push_back(m);
    (void)app.Talk().Take(m);
  }
  bool WaitForReceived(std::size_t n) {
    return QTest::qWaitFor([&] { return received.size() >= n; }, 30000);
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  RtMidiSystem system{"Pelmoranth test " + std::to_string(getpid())};
  QtMidiPump pump{system};
  InstrumentStandIn standIn;
  std::unique_ptr<test::StandInPort> port;
  std::vector<Bytes> received;
};

// One test in one process: the device indexes hold only while no other test
// makes or drops ports on the same server.
TEST_F(RtMidiPortsTest, TheRealPortLayerAgainstTheStandIn) {
  {
    SCOPED_TRACE("off-line nothing reaches the instrument");
    OffLineNothingReachesTheInstrument();
  }
  {
    SCOPED_TRACE("a current-program request is answered with the whole dump");
    ACurrentProgramRequestIsAnsweredWithTheWholeDump();
  }
  {
    SCOPED_TRACE("a 300 KB message arrives whole both ways");
    A300KilobyteMessageArrivesWholeBothWays();
  }
  {
    SCOPED_TRACE("a combination dump loads the buffer and its changes reach the instrument");
    ACombinationDumpLoadsTheBufferAndItsChangesReachTheInstrument();
  }
  {
    SCOPED_TRACE("an arranged combination is written with its programs, one element per ACK");
    AnArrangedCombinationIsWrittenWithItsProgramsOneElementPerAck();
  }
  {
    SCOPED_TRACE("the ports chosen are found by their names");
    ThePortsChosenAreFoundByTheirNames();
  }
  {
    SCOPED_TRACE("two stand-ins of one name under JACK");
    TwoStandInsOfOneNameUnderJack();
  }
}

// The ports chosen are kept by name: a start whose saved indexes now lead to
// another device (a second instrument's ports, listed where the chosen ones
// were) opens the named ports where they are; a port chosen that is gone
// opens nothing in its place and is named once.
void RtMidiPortsTest::ThePortsChosenAreFoundByTheirNames() {
  InstrumentStandIn otherInstrument;
  test::StandInPort other(otherInstrument, system.ApiName(), "Other stand-in " + std::to_string(getpid()));
  const std::vector<std::string> inputs = app.Ports().InputDeviceNames();
  const std::vector<std::string> outputs = app.Ports().OutputDeviceNames();
  const int in = IndexOf(inputs, port->OutputPortName()), out = IndexOf(outputs, port->InputPortName());
  const int otherIn = IndexOf(inputs, other.OutputPortName()), otherOut = IndexOf(outputs, other.InputPortName());
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 1);
  ASSERT_GE(otherIn, 0);
  ASSERT_GE(otherOut, 1);
  Settings& s = app.Config();
  s.MidiInName = inputs[static_cast<std::size_t>(in)];
  s.MidiOutName = outputs[static_cast<std::size_t>(out)];
  s.MidiInIndex = otherIn;
  s.MidiOutIndex = otherOut;
  prompts.Messages.clear();
  ASSERT_TRUE(app.Ports().OpenMidiPorts());
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(s.MidiInIndex, in);
  EXPECT_EQ(s.MidiOutIndex, out);
  received.clear();
  const std::size_t before = port->With([](InstrumentStandIn& i) { return i.Received.size(); });
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  ASSERT_TRUE(WaitForReceived(1)) << "the answer comes in on the named input";
  EXPECT_EQ(port->With([](InstrumentStandIn& i) { return i.Received.size(); }), before + 1);
  EXPECT_TRUE(other.With([](InstrumentStandIn& i) { return i.Received.empty(); }));

  // The output chosen is gone: nothing opens in its place.
  s.MidiOutName = "Gone stand-in out";
  EXPECT_FALSE(app.Ports().OpenMidiPorts());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_NE(prompts.Messages[0].find("MIDI Out (Triton): \"Gone stand-in out\""), std::string::npos) << prompts.Messages[0];
  EXPECT_EQ(s.MidiOutName, "Gone stand-in out") << "the choice is kept";
  s.MidiOutName = outputs[static_cast<std::size_t>(out)];
  ASSERT_TRUE(app.Ports().OpenMidiPorts());
}

// JACK names a second client of a name it has "<name>-01", and the ports
// chosen are found by their names as they are. Of two stand-ins of one
// name, the instrument's (started first) and the external keyboard's: with
// the instrument's gone, its input and output are named as missing and
// nothing opens in their place, while the keyboard's opens. Started again
// in the other order, the two have swapped names, and the instrument's
// requests go to the one started first (as the documents say).
void RtMidiPortsTest::TwoStandInsOfOneNameUnderJack() {
  if (system.ApiName() != "JACK") return;
  const std::string name = "Twin stand-in " + std::to_string(getpid());
  InstrumentStandIn instrument, keyboard;
  auto first = std::make_unique<test::StandInPort>(instrument, system.ApiName(), name);
  auto second = std::make_unique<test::StandInPort>(keyboard, system.ApiName(), name);
  const std::string out = name + " out:Triton Out", in = name + " in:Triton In";
  const std::string secondOut = name + " out-01:Triton Out";
  const std::vector<std::string> inputs = app.Ports().InputDeviceNames();
  const std::vector<std::string> outputs = app.Ports().OutputDeviceNames();
  ASSERT_GE(IndexOf(inputs, out), 0);
  ASSERT_GE(IndexOf(inputs, secondOut), 0);
  ASSERT_GE(IndexOf(outputs, in), 1);
  Settings& s = app.Config();
  const Settings kept = s;
  s.MidiInName = out;
  s.MidiOutName = in;
  s.ExtKeyboardInName = secondOut;
  s.SetExtKeyboardActive(true);
  prompts.Messages.clear();
  ASSERT_TRUE(app.Ports().OpenMidiPorts()) << (prompts.Messages.empty() ? "" : prompts.Messages[0]);
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_TRUE(system.IsInputOpen(kKeyboardInput));

  first.reset();
  EXPECT_FALSE(app.Ports().OpenMidiPorts());
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"The MIDI ports chosen are not there, so they were not opened:\nMIDI In (Triton): \"" +
                                     out + "\"\nMIDI Out (Triton): \"" + in +
                                     "\"\nThe choices are kept for the next start. The program stays off line.\n"
                                     "Connect the interface and press Enable in Midi Setup (F2), or choose other ports "
                                     "there."});
  EXPECT_FALSE(system.IsOutputOpen());
  EXPECT_TRUE(system.IsInputOpen(kKeyboardInput));
  EXPECT_TRUE(s.ExtKeyboardActive());
  EXPECT_EQ(s.MidiInName, out);
  EXPECT_EQ(s.MidiOutName, in);

  // Started again, the keyboard's first.
  second.reset();
  second = std::make_unique<test::StandInPort>(keyboard, system.ApiName(), name);
  first = std::make_unique<test::StandInPort>(instrument, system.ApiName(), name);
  prompts.Messages.clear();
  ASSERT_TRUE(app.Ports().OpenMidiPorts()) << (prompts.Messages.empty() ? "" : prompts.Messages[0]);
  EXPECT_TRUE(prompts.Messages.empty());
  const std::size_t before = first->With([](InstrumentStandIn& i) { return i.Received.size(); });
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  EXPECT_TRUE(second->WaitForReceived(1, 30000)) << "the requests go to the one started first";
  EXPECT_EQ(first->With([](InstrumentStandIn& i) { return i.Received.size(); }), before);

  first.reset();
  second.reset();
  s = kept;
  ASSERT_TRUE(app.Ports().OpenMidiPorts());
}

void RtMidiPortsTest::AnArrangedCombinationIsWrittenWithItsProgramsOneElementPerAck() {
  received.clear();
  // The ACKs reach the receive side, which sends the next element.
  app.Ports().ReceiveSysEx = [this](const Bytes& m) {
    received.push_back(m);
    app.Receive().ReceiveSysEx(m);
  };
  const ModelProfile& p = app.Profile();
  Bytes combi = port->With([](InstrumentStandIn& s) { return s.Image.Combi(0, 3); });
  for (int t = 0; t < 8; ++t) {
    rec::Set(combi, p.Combi.TimbreStart(t + 1), 10 + t);
    rec::Set(combi, p.Combi.TimbreStart(t + 1) + 1, 0);
  }
  // The editor holds the programs the timbres play (bank A), as the
  // instrument does: a bare combination carries the editor's own.
  const std::vector<Bytes> bankA = port->With([](InstrumentStandIn& s) { return s.Image.ProgramBank(0); });
  ASSERT_EQ(app.Image().PutProgramBank(0, bankA), "");
  CombiArranger arranger(app);
  ASSERT_TRUE(arranger.SetSource(combi));
  arranger.ResetDestination();
  ASSERT_TRUE(arranger.SetNewProgramDes(1, 1, 100));
  ASSERT_TRUE(arranger.SetNewProgramDes(4, 1, 101));
  arranger.RenameTimbre(1, "Written Two");
  arranger.ChangeCMB(2, 9);
  const std::size_t before = port->With([](InstrumentStandIn& s) { return s.Received.size(); });
  std::array<bool, 8> ticks{};
  ticks[1] = ticks[4] = true;
  arranger.Write(ticks);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.Transfer().CombiWithPrograms().Waiting(); }, 30000));
  EXPECT_EQ(received.size(), 3u);  // one ACK per element
  port->With([&](InstrumentStandIn& s) {
    std::vector<int> functions;
    for (std::size_t i = before; i < s.Received.size(); ++i) functions.push_back(rec::Get(s.Received[i], 5));
    EXPECT_EQ(functions, (std::vector<int>{0x4D, 0x4C, 0x4C}));
    EXPECT_TRUE(s.Image.Combi(2, 9) == arranger.Combi_Type_New.COMBI_DATA());
    EXPECT_EQ(s.Image.Program(1, 100).substr(0, 16), "Written Two     ");
    EXPECT_TRUE(s.Image.Program(1, 101) == arranger.Combi_Type_New.Program_Data(4));
    return 0;
  });
  app.Ports().ReceiveSysEx = [this](const Bytes& m) { Keep(m); };
}

void RtMidiPortsTest::ACombinationDumpLoadsTheBufferAndItsChangesReachTheInstrument() {
  received.clear();
  const int mode = app.Profile().Modes.CombiEdit;
  app.State().Edit.CurrentMode = mode;
  app.Midi().RequestDump(sysex::kRequestCurrentCombi, 0, 0);
  ASSERT_TRUE(WaitForReceived(1));
  app.Receive().ReceiveSysEx(received[0]);  // what the port hands the receive side
  const Bytes current = port->With([](InstrumentStandIn& s) { return s.CurrentCombi; });
  ASSERT_TRUE(app.Combi().BuildCurrentCombi() == current);

  app.Midi().SendCombiParameter(mode, 2, 2, 99);  // timbre 2 level
  ASSERT_TRUE(WaitForReceived(2));                // its ACK
  EXPECT_EQ(test::ToHex(received[1]), "F0 42 30 50 23 F7");
  EXPECT_EQ(port->With([&](InstrumentStandIn& s) { return s.ParameterValue(mode, 2, 2); }), 99);
  Bytes expect = current;
  rec::Set(expect, 225 + 28 + 5, 99);
  EXPECT_TRUE(app.Combi().BuildCurrentCombi() == expect);
}

void RtMidiPortsTest::ACurrentProgramRequestIsAnsweredWithTheWholeDump() {
  received.clear();
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  ASSERT_TRUE(WaitForReceived(1));
  ASSERT_EQ(received[0].size(), 625u);
  EXPECT_EQ(test::ToHex(received[0].substr(0, 6)), "F0 42 30 50 40 00");
  EXPECT_TRUE(DecodeSysexData(received[0].substr(6, 618)) == standIn.CurrentProgram);
}

void RtMidiPortsTest::A300KilobyteMessageArrivesWholeBothWays() {
  received.clear();
  const std::size_t before = port->With([](InstrumentStandIn& s) { return s.Received.size(); });
  // All drum kits: 263168 bytes of data, 300773 bytes of SysEx.
  const Bytes kits = port->With([](InstrumentStandIn& s) {
    Bytes all = s.AllDrumKitData();
    for (std::size_t i = 0; i < all.size(); i += 4112) all[i] = 'Z';  // every kit renamed
    return all;
  });
  Bytes dump = app.Profile().SysExHeader + test::Hex("52 00 00 00") + EncodeSysexData(kits) + test::Hex("F7");
  ASSERT_EQ(dump.size(), 300773u);
  app.Midi().SendSysEx(dump);
  ASSERT_TRUE(port->WaitForReceived(before + 1, 30000));
  port->With([&](InstrumentStandIn& s) {
    EXPECT_EQ(s.Received.back().size(), dump.size());
    EXPECT_TRUE(s.Received.back() == dump);
    EXPECT_TRUE(s.AllDrumKitData() == kits);
    return 0;
  });
  ASSERT_TRUE(WaitForReceived(1));
  EXPECT_EQ(test::ToHex(received[0]), "F0 42 30 50 23 F7");  // ACK

  app.Midi().RequestDump(sysex::kRequestAllDrumKits, 0, 0);
  ASSERT_TRUE(WaitForReceived(2));
  ASSERT_EQ(received[1].size(), 300773u);
  EXPECT_TRUE(DecodeSysexData(received[1].substr(8, received[1].size() - 9)) == kits);
}

void RtMidiPortsTest::OffLineNothingReachesTheInstrument() {
  received.clear();
  app.RunFlags().OfflineMode = true;
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  app.Midi().SendProgramParameter(3, 39, 2, 1);
  app.RunFlags().OfflineMode = false;
  app.Midi().RequestDump(sysex::kRequestCurrentCombi, 0, 0);  // the first message that may pass
  ASSERT_TRUE(WaitForReceived(1));
  port->With([](InstrumentStandIn& s) {
    EXPECT_EQ(s.Received.size(), 1u);
    EXPECT_EQ(test::ToHex(s.Received[0]), "F0 42 30 50 19 00 F7");
    return 0;
  });
  EXPECT_EQ(test::ToHex(received[0].substr(0, 5)), "F0 42 30 50 49");
}

TEST(RtMidiSystemAlone, WithNoMidiSystemTheProgramStaysOffLineAndSaysSo) {
  if (std::filesystem::exists("/dev/snd/seq") || std::filesystem::exists("/dev/aloadSEQ"))
    GTEST_SKIP() << "an ALSA sequencer is there";
  setenv("JACK_DEFAULT_SERVER", "pelmoranth-no-such-server", 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  RtMidiSystem system("Pelmoranth test");
  app.Ports().Attach(&system);
  EXPECT_FALSE(app.Ports().OpenMidiPorts());
  EXPECT_TRUE(app.RunFlags().OfflineMode);
  // Said once, in the program's words, with what to do.
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"There is no ALSA sequencer (/dev/snd/seq is missing), and no JACK server "
                                     "runs.\nLoad the ALSA sequencer module (sudo modprobe snd-seq) or start a JACK "
                                     "server, then press Enable in Midi Setup (F2)."});
  app.Midi().RequestDump(sysex::kRequestGlobal, 0, 0);  // off-line: nothing, no crash
}

// A JACK server of its own, started on demand with the dummy driver and
// stopped when it goes.
class OwnJackServer {
 public:
  explicit OwnJackServer(std::string name) : name_(std::move(name)) {}
  ~OwnJackServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  OwnJackServer(const OwnJackServer&) = delete;
  OwnJackServer& operator=(const OwnJackServer&) = delete;

  static bool Installed() { return std::system("command -v jackd >/dev/null 2>&1") == 0; }
  void Start() {
    pid_ = fork();
    if (pid_ != 0) return;
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execlp("jackd", "jackd", "-r", "-S", "-t", "2000", "-n", name_.c_str(), "-d", "dummy", "-r", "48000", "-p", "1024",
           static_cast<char*>(nullptr));
    _exit(127);
  }

 private:
  std::string name_;
  pid_t pid_ = -1;
};

// A start with no MIDI system said so; a JACK server started since: Enable
// in Midi Setup asks the system again, finds the server, and goes on as a
// start would, the stand-in's ports chosen there opened and the program on
// line, with nothing said of a missing server.
TEST(RtMidiSystemAlone, EnableAfterAJackServerStartedFindsIt) {
  if (std::filesystem::exists("/dev/snd/seq") || std::filesystem::exists("/dev/aloadSEQ"))
    GTEST_SKIP() << "an ALSA sequencer is there";
  if (!OwnJackServer::Installed()) GTEST_SKIP() << "no jackd to start";
  const std::string name = "pelmoranth-enable-" + std::to_string(getpid());
  setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  OwnJackServer jack(name);
  test::TempDir dir;
  RecordingPrompts prompts;
  RtMidiSystem system("Pelmoranth test " + std::to_string(getpid()));
  QtMidiPump pump{system};
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  app.Ports().Attach(&system);
  EXPECT_FALSE(app.Ports().OpenMidiPorts());
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{NoMidiSystemText(false, false)});

  jack.Start();
  // The server takes a moment to come up: the stand-in's ports are made once
  // it answers.
  InstrumentStandIn standIn;
  std::unique_ptr<test::StandInPort> port;
  const std::string client = "Triton stand-in " + std::to_string(getpid());
  const bool up = QTest::qWaitFor(
      [&] {
        try {
          port = std::make_unique<test::StandInPort>(standIn, "JACK", client);
        } catch (...) {
        }
        return port != nullptr;
      },
      30000);
  ASSERT_TRUE(up && port) << "the JACK server did not come up";

  // Midi Setup (F2) shows the ports listed now; the stand-in's are chosen
  // and Enable pressed.
  prompts.Messages.clear();
  MidiSetupController& setup = app.Transfer().MidiSetup();
  setup.Load();
  setup.InputSelection = test::IndexOf(setup.InputList, port->OutputPortName());
  setup.OutputSelection = test::IndexOf(setup.OutputList, port->InputPortName());
  ASSERT_GE(setup.InputSelection, 0) << "the ports of the server started since are listed";
  ASSERT_GE(setup.OutputSelection, 1);
  setup.EnableClicked();
  EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages[0];
  EXPECT_EQ(system.ApiName(), "JACK");
  EXPECT_FALSE(app.RunFlags().OfflineMode);
  EXPECT_TRUE(app.Ports().InstrumentPortsOpen());
  app.Ports().CloseMidiPorts();
  app.Ports().Attach(nullptr);
}

}  // namespace
}  // namespace pel
