#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "midi/midi_setup.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_midi_system.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::Hex;
using test::ToHex;

class PortsTest : public ::testing::Test {
 protected:
  PortsTest() : app(dir.path(), {}, &prompts), system(&standIn) {
    app.ChooseModel(kModelTriton, false);
    Settings& s = app.Config();
    s.MidiInIndex = 0;
    s.MidiOutIndex = 1;  // device 0
    s.ExtKeyboardInIndex = 1;
    s.SetExtKeyboardActive(true);
    app.Ports().Attach(&system);
    app.Ports().ReceiveSysEx = [this](const Bytes& m) {
      received.push_back(m);
      lastDuringDispatch = app.Ports().LastSysExReceived;
    };
  }
  MidiPorts& ports() { return app.Ports(); }
  bool offline() { return app.RunFlags().OfflineMode; }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  test::InstrumentStandIn standIn;
  test::StandInMidiSystem system;
  std::vector<Bytes> received;
  Bytes lastDuringDispatch;
};

TEST_F(PortsTest, OpeningAllPortsGoesOnLine) {
  EXPECT_TRUE(offline());
  EXPECT_TRUE(ports().OpenMidiPorts());
  EXPECT_FALSE(offline());
  EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], 0);
  EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], 1);
  EXPECT_EQ(system.OpenedOutputDevice, 0);
  EXPECT_TRUE(prompts.Messages.empty());
  // Output index 0 is the default output (chosen as Enable takes it, by
  // place and name): the first device, kept as that device from now on.
  app.Config().MidiOutIndex = 0;
  app.Config().MidiOutName = "Default output";
  EXPECT_TRUE(ports().OpenMidiPorts());
  EXPECT_EQ(system.OpenedOutputDevice, 0);
  EXPECT_EQ(app.Config().MidiOutIndex, 1);
  EXPECT_EQ(app.Config().MidiOutName, "Triton Out");
  ports().CloseMidiPorts();
  EXPECT_FALSE(system.IsInputOpen(kInstrumentInput));
  EXPECT_FALSE(system.IsInputOpen(kKeyboardInput));
  EXPECT_FALSE(system.IsOutputOpen());
}

TEST_F(PortsTest, TheKeyboardOnTheInstrumentsInputStaysClosedAndIsUncheckedSaid) {
  app.Config().ExtKeyboardInIndex = 0;
  EXPECT_TRUE(ports().OpenMidiPorts());
  EXPECT_FALSE(system.IsInputOpen(kKeyboardInput));
  EXPECT_FALSE(app.Config().ExtKeyboardActive());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_NE(prompts.Messages[0].find("The external keyboard was chosen on the instrument's own input"), std::string::npos)
      << prompts.Messages[0];
  // Said once: unchecked, the next start says nothing of it.
  prompts.Messages.clear();
  EXPECT_TRUE(ports().OpenMidiPorts());
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST_F(PortsTest, NoMidiSystemShowsTheInterfaceMessageAndStaysOffLine) {
  system.Unavailable = true;
  EXPECT_FALSE(ports().OpenMidiPorts());
  EXPECT_TRUE(offline());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  // The program's own words with what to do, and nothing else.
  EXPECT_EQ(prompts.Messages[0],
            "There is no ALSA sequencer (/dev/snd/seq is missing), and no JACK server runs.\n"
            "Load the ALSA sequencer module (sudo modprobe snd-seq) or start a JACK server, then press Enable in Midi "
            "Setup (F2).");
  EXPECT_EQ(ports().OutputDeviceNames(), std::vector<std::string>{"Default output"});
  EXPECT_TRUE(ports().InputDeviceNames().empty());

  // Nothing attached at all: the same road.
  prompts.Messages.clear();
  ports().Attach(nullptr);
  EXPECT_FALSE(ports().OpenMidiPorts());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], "No MIDI system is available.");
  app.Midi().RequestDump(sysex::kRequestGlobal, 0, 0);  // nothing to send to, no harm
}

TEST_F(PortsTest, PortFailuresAreReportedWithTheirTag) {
  struct Case {
    int failingInput;  // -1 none
    bool failingOutput;
    bool online;
    std::vector<std::string> messages;
  } cases[] = {
      {1, false, true, {"MIDI IN - Keyboard Controller\nInterface could not be set!"}},
      {0, false, false, {"MIDI IN Sysex\nInterface could not be set!"}},
      {-1, true, false, {"MIDI OUT Sysex\nInterface could not be set!"}},
  };
  for (const auto& c : cases) {
    prompts.Messages.clear();
    system.FailingInputDevices.clear();
    if (c.failingInput >= 0) system.FailingInputDevices.insert(c.failingInput);
    system.FailingOutput = c.failingOutput;
    EXPECT_EQ(ports().OpenMidiPorts(), c.online) << c.failingInput;
    EXPECT_EQ(offline(), !c.online);
    EXPECT_EQ(prompts.Messages, c.messages);
  }
  // A device index outside the list (of a settings file that names no
  // port) is not tried: it is said missing, by its place.
  system.FailingInputDevices.clear();
  system.FailingOutput = false;
  prompts.Messages.clear();
  app.Config().MidiOutIndex = 5;
  app.Config().MidiOutName.clear();
  EXPECT_FALSE(ports().OpenMidiPorts());
  EXPECT_FALSE(system.IsOutputOpen());
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"The MIDI port chosen is not there, so it was not opened:\nMIDI Out (Triton): the "
                                     "port at place 6 of its list (the settings file keeps no name)\nThe choice is "
                                     "kept for the next start. The program stays off line.\nConnect the interface "
                                     "and press Enable in Midi Setup (F2), or choose other ports there."});
  EXPECT_EQ(app.Config().MidiOutIndex, 5);
}

// Each port chosen is found by its name where the system lists it now: the
// ports come up in another order and the same devices open. A port chosen
// and not listed is not opened (no other in its place), its choice is kept,
// and one message names every port missing; a settings file of an earlier
// version (no names) opens by the indexes, and names what it opened.
TEST_F(PortsTest, EachPortIsFoundByItsNameAndOneMissingIsNamedOnce) {
  const std::string missingIn = "MIDI In (Triton): \"Triton In\"";
  const std::string missingOut = "MIDI Out (Triton): \"Triton Out\"";
  const std::string missingKeys = "MIDI IN (External Controller): \"Keyboard In\"";
  const std::string connect = "\nConnect the interface and press Enable in Midi Setup (F2), or choose other ports there.";
  const struct {
    const char* what;
    std::vector<std::string> inputs, outputs;
    bool named;
    int in, keys, out;  // the devices opened (-2: none)
    bool online;
    std::vector<std::string> messages;
  } cases[] = {
      {"the ports in another order", {"Keyboard In", "Triton In"}, {"Other Out", "Triton Out"}, true, 1, 0, 1, true, {}},
      {"where they were", {"Triton In", "Keyboard In"}, {"Triton Out"}, true, 0, 1, 0, true, {}},
      {"the instrument's input missing", {"Keyboard In", "Other In"}, {"Triton Out"}, true, -2, 0, 0, false,
       {"The MIDI port chosen is not there, so it was not opened:\n" + missingIn +
        "\nThe choice is kept for the next start. The program stays off line." + connect}},
      {"the keyboard's input missing", {"Triton In"}, {"Triton Out"}, true, 0, -2, 0, true,
       {"The MIDI port chosen is not there, so it was not opened:\n" + missingKeys +
        "\nThe choice is kept for the next start." + connect}},
      {"the interface missing", {}, {}, true, -2, -2, -2, false,
       {"The MIDI ports chosen are not there, so they were not opened:\n" + missingIn + "\n" + missingOut + "\n" +
        missingKeys + "\nThe choices are kept for the next start. The program stays off line." + connect}},
      {"no names: by the indexes", {"Other In", "Triton In"}, {"Other Out", "Triton Out"}, false, 0, 1, 0, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settings& cfg = app.Config();
    cfg.MidiInIndex = 0;
    cfg.MidiOutIndex = 1;
    cfg.ExtKeyboardInIndex = 1;
    cfg.SetExtKeyboardActive(true);
    cfg.MidiInName = c.named ? "Triton In" : "";
    cfg.MidiOutName = c.named ? "Triton Out" : "";
    cfg.ExtKeyboardInName = c.named ? "Keyboard In" : "";
    system.Inputs = c.inputs;
    system.Outputs = c.outputs;
    prompts.Messages.clear();
    EXPECT_EQ(ports().OpenMidiPorts(), c.online);
    EXPECT_EQ(offline(), !c.online);
    EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], c.in);
    EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], c.keys);
    EXPECT_EQ(system.OpenedOutputDevice, c.out);
    EXPECT_EQ(prompts.Messages, c.messages);
    EXPECT_TRUE(cfg.ExtKeyboardActive()) << "the keyboard's choice is kept";
    if (!c.named) {
      // What opened is named from now on.
      EXPECT_EQ(cfg.MidiInName, "Other In");
      EXPECT_EQ(cfg.ExtKeyboardInName, "Triton In");
      EXPECT_EQ(cfg.MidiOutName, "Other Out");
      continue;
    }
    // Each choice kept by its name; its index where it is now.
    EXPECT_EQ(cfg.MidiInName, "Triton In");
    EXPECT_EQ(cfg.MidiOutName, "Triton Out");
    EXPECT_EQ(cfg.ExtKeyboardInName, "Keyboard In");
    if (c.in >= 0) EXPECT_EQ(cfg.MidiInIndex, c.in);
    else EXPECT_EQ(cfg.MidiInIndex, 0);
    if (c.out >= -1) EXPECT_EQ(cfg.MidiOutIndex, c.out + 1);
    else EXPECT_EQ(cfg.MidiOutIndex, 1);
  }
}

// A first start with no interface connected: no port chosen by name and
// none listed. Nothing is tried, and one message says so (not one failure
// per port); the choices stay unnamed for the start that finds the ports.
TEST_F(PortsTest, AStartWithNoPortListedSaysSoOnce) {
  Settings& cfg = app.Config();
  system.Inputs.clear();
  system.Outputs.clear();
  const std::string enable = "\nConnect the interface and press Enable in Midi Setup (F2).";
  const struct {
    bool keyboard;
    std::string message;
  } cases[] = {
      {false, "No MIDI port is there for MIDI IN Sysex and MIDI OUT Sysex, so the program stays off line." + enable},
      {true,
       "No MIDI port is there for MIDI IN Sysex, MIDI OUT Sysex and MIDI IN - Keyboard Controller, so the program "
       "stays off line." + enable},
  };
  for (const auto& c : cases) {
    cfg.MidiInIndex = 0;
    cfg.MidiOutIndex = 0;
    cfg.SetExtKeyboardActive(c.keyboard);
    prompts.Messages.clear();
    EXPECT_FALSE(ports().OpenMidiPorts());
    EXPECT_TRUE(offline());
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(cfg.MidiInName.empty());
    EXPECT_TRUE(cfg.MidiOutName.empty());
  }
  // The default output chosen (as Enable takes the box) stands for no
  // device when none is listed.
  cfg.MidiOutName = "Default output";
  cfg.SetExtKeyboardActive(false);
  prompts.Messages.clear();
  EXPECT_FALSE(ports().OpenMidiPorts());
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{cases[0].message});
  // An output listed: only the missing input is named; the default output
  // opens that device, and keeps it.
  system.Outputs = {"Triton Out"};
  cfg.SetExtKeyboardActive(false);
  prompts.Messages.clear();
  EXPECT_FALSE(ports().OpenMidiPorts());
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"No MIDI port is there for MIDI IN Sysex, so the program stays off line." + enable});
  EXPECT_EQ(system.OpenedOutputDevice, 0);
  EXPECT_EQ(cfg.MidiOutName, "Triton Out");
}

// Under the ALSA sequencer a port's name ends in the sequencer's client and
// port numbers, and an interface's client number follows the order the
// devices came up in. Start after start (the settings kept between them),
// each choice opens its own port whatever its numbers now; of two
// interfaces of one name, the one gone is said and its choice kept (and
// written back), and the other is not taken in its place.
TEST_F(PortsTest, EachStartOpensThePortsChosenUnderTheirNumbersNow) {
  const auto alsa = [](const std::string& words, int client) { return words + " " + std::to_string(client) + ":0"; };
  const std::string usb = "USB MIDI Interface:USB MIDI Interface MIDI 1";
  const std::string keys = "Keys:Keys MIDI 1", other = "Other:Other MIDI 1";
  const std::string connect = "\nConnect the interface and press Enable in Midi Setup (F2), or choose other ports there.";
  const struct {
    const char* what;
    std::string keyboardChosen;  // chosen anew before this start, when not empty
    std::vector<std::string> inputs, outputs;
    int in, keys, out;  // the devices opened (-2: none)
    std::vector<std::string> messages;
  } starts[] = {
      {"chosen: the instrument's interface as client 24", alsa(keys, 28), {alsa(usb, 24), alsa(keys, 28)},
       {alsa(usb, 24), alsa(keys, 28)}, 0, 1, 0, {}},
      {"another device came up first: the interface is client 28",
       "", {alsa(other, 24), alsa(usb, 28), alsa(keys, 32)}, {alsa(other, 24), alsa(usb, 28), alsa(keys, 32)}, 1, 2,
       1, {}},
      {"the keyboard on a second interface of the same name, as client 24", alsa(usb, 24),
       {alsa(usb, 28), alsa(usb, 24)}, {alsa(usb, 28), alsa(usb, 24)}, 0, 1, 0, {}},
      {"both listed the other way round", "", {alsa(usb, 24), alsa(usb, 28)}, {alsa(usb, 24), alsa(usb, 28)}, 1, 0, 1,
       {}},
      {"the keyboard's interface unplugged", "", {alsa(other, 20), alsa(usb, 28)}, {alsa(other, 20), alsa(usb, 28)}, 1,
       -2, 1,
       {"The MIDI port chosen is not there, so it was not opened:\nMIDI IN (External Controller): \"" + usb +
        "\"\nThe choice is kept for the next start." + connect}},
      {"it came back", "", {alsa(usb, 24), alsa(usb, 28)}, {alsa(usb, 24), alsa(usb, 28)}, 1, 0, 1, {}},
      {"the instrument's interface unplugged: its twin's output is not the instrument's", "", {alsa(usb, 24)},
       {alsa(usb, 24)}, -2, 0, -2,
       {"The MIDI ports chosen are not there, so they were not opened:\nMIDI In (Triton): \"" + usb +
        "\"\nMIDI Out (Triton): \"" + usb + "\"\nThe choices are kept for the next start. The program stays off line." +
        connect}},
      {"it came back, under the other number", "", {alsa(usb, 24), alsa(usb, 32)}, {alsa(usb, 24), alsa(usb, 32)}, 1,
       0, 1, {}},
  };
  Settings& cfg = app.Config();
  cfg.MidiInName = alsa(usb, 24);
  cfg.MidiOutName = alsa(usb, 24);
  cfg.SetExtKeyboardActive(true);
  for (const auto& c : starts) {
    SCOPED_TRACE(c.what);
    if (!c.keyboardChosen.empty()) cfg.ExtKeyboardInName = c.keyboardChosen;
    const std::string instrument = cfg.MidiInName, keyboard = cfg.ExtKeyboardInName, output = cfg.MidiOutName;
    system.Inputs = c.inputs;
    system.Outputs = c.outputs;
    prompts.Messages.clear();
    EXPECT_EQ(ports().OpenMidiPorts(), c.in >= 0 && c.out >= 0);
    EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], c.in);
    EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], c.keys);
    EXPECT_EQ(system.OpenedOutputDevice, c.out);
    EXPECT_EQ(prompts.Messages, c.messages);
    // A port opened is kept by its name as listed now; one missing keeps
    // its choice.
    EXPECT_EQ(cfg.MidiInName, c.in >= 0 ? c.inputs[static_cast<std::size_t>(c.in)] : instrument);
    EXPECT_EQ(cfg.ExtKeyboardInName, c.keys >= 0 ? c.inputs[static_cast<std::size_t>(c.keys)] : keyboard);
    EXPECT_EQ(cfg.MidiOutName, c.out >= 0 ? c.outputs[static_cast<std::size_t>(c.out)] : output);
    // The keyboard stays checked, and is written back so.
    EXPECT_TRUE(cfg.ExtKeyboardActive());
    ASSERT_TRUE(app.WriteSettingsFile());
    Settings again;
    ASSERT_TRUE(ReadSettings(dir.path(), again));
    EXPECT_TRUE(again.ExtKeyboardActive());
    EXPECT_EQ(again.ExtKeyboardInName, cfg.ExtKeyboardInName);
  }
}

// The instrument on one of two interfaces of one name, the external
// keyboard chosen on the other with "Activate" unchecked. The instrument's
// interface unplugged, a start opens nothing in its place (not the
// keyboard's port), says its input and output missing, stays off line and
// keeps the instrument's choice as it was (written back so); replugged,
// under its numbers or others, it opens on its own, and the keyboard's port
// opens for no one.
TEST_F(PortsTest, AnUncheckedKeyboardsPortIsNotTakenByTheInstrumentInPlaceOfItsOwn) {
  const auto alsa = [](const std::string& words, int client) { return words + " " + std::to_string(client) + ":0"; };
  const std::string usb = "USB MIDI Interface:USB MIDI Interface MIDI 1";
  const std::string usb24 = alsa(usb, 24), usb28 = alsa(usb, 28), usb32 = alsa(usb, 32);
  const std::string missing =
      "The MIDI ports chosen are not there, so they were not opened:\nMIDI In (Triton): \"" + usb +
      "\"\nMIDI Out (Triton): \"" + usb +
      "\"\nThe choices are kept for the next start. The program stays off line.\nConnect the interface and press "
      "Enable in Midi Setup (F2), or choose other ports there.";
  const struct {
    const char* what;
    std::vector<std::string> ports;  // listed as inputs and as outputs
    int in, out;                     // the devices opened (-2: none)
    std::string instrumentNow;       // the instrument's choice kept after the start
    std::vector<std::string> messages;
  } starts[] = {
      {"the instrument's interface unplugged", {usb28}, -2, -2, usb24, {missing}},
      {"a second start, still unplugged", {usb28}, -2, -2, usb24, {missing}},
      {"replugged", {usb28, usb24}, 1, 1, usb24, {}},
      {"unplugged again", {usb28}, -2, -2, usb24, {missing}},
      {"replugged under other numbers", {usb32, usb28}, 0, 0, usb32, {}},
  };
  Settings& cfg = app.Config();
  cfg.MidiInName = cfg.MidiOutName = usb24;
  cfg.MidiInIndex = 0;
  cfg.MidiOutIndex = 1;
  cfg.ExtKeyboardInName = usb28;
  cfg.ExtKeyboardInIndex = 1;
  cfg.SetExtKeyboardActive(false);
  for (const auto& c : starts) {
    SCOPED_TRACE(c.what);
    system.Inputs = system.Outputs = c.ports;
    prompts.Messages.clear();
    EXPECT_EQ(ports().OpenMidiPorts(), c.in >= 0);
    EXPECT_EQ(offline(), c.in < 0);
    EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], c.in);
    EXPECT_EQ(system.OpenedOutputDevice, c.out);
    EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], -2);
    EXPECT_EQ(prompts.Messages, c.messages);
    EXPECT_EQ(cfg.MidiInName, c.instrumentNow);
    EXPECT_EQ(cfg.MidiOutName, c.instrumentNow);
    EXPECT_EQ(cfg.ExtKeyboardInName, usb28);
    EXPECT_FALSE(cfg.ExtKeyboardActive());
    ASSERT_TRUE(app.WriteSettingsFile());
    Settings again;
    ASSERT_TRUE(ReadSettings(dir.path(), again));
    EXPECT_EQ(again.MidiInName, c.instrumentNow);
    EXPECT_EQ(again.MidiOutName, c.instrumentNow);
    EXPECT_EQ(again.ExtKeyboardInName, usb28);
  }
}

// A settings file of an earlier version keeps the ports by their places
// alone. Places beyond the lists the system has now (the instrument's input
// and the checked external keyboard's both at place 5, one input listed)
// open nothing and read nothing past a list: each is said missing by its
// box and place, and kept for the start that lists them again.
TEST_F(PortsTest, AnEarlierSettingsFilesPlacesBeyondTheListsAreSaidMissing) {
  const std::string connect = "\nConnect the interface and press Enable in Midi Setup (F2), or choose other ports there.";
  const struct {
    const char* what;
    int inputPlace, outputPlace, keyboardPlace;
    bool keyboard;
    int in, out;  // the devices opened (-2: none)
    std::string message;
  } cases[] = {
      {"both inputs beyond the list", 4, 1, 4, true, -2, 0,
       "The MIDI ports chosen are not there, so they were not opened:\nMIDI In (Triton): the port at place 5 of its "
       "list (the settings file keeps no name)\nMIDI IN (External Controller): the port at place 5 of its list (the "
       "settings file keeps no name)\nThe choices are kept for the next start. The program stays off line." +
           connect},
      {"the keyboard's alone, the instrument's inside", 0, 1, 4, true, 0, 0,
       "The MIDI port chosen is not there, so it was not opened:\nMIDI IN (External Controller): the port at place 5 "
       "of its list (the settings file keeps no name)\nThe choice is kept for the next start." +
           connect},
      {"the output beyond its list", 0, 3, 0, false, 0, -2,
       "The MIDI port chosen is not there, so it was not opened:\nMIDI Out (Triton): the port at place 4 of its list "
       "(the settings file keeps no name)\nThe choice is kept for the next start. The program stays off line." +
           connect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file as an earlier version wrote it: its lines up to the names.
    std::vector<std::string> lines = SettingsFileLines(app.Config());
    lines.resize(70);
    lines[3] = std::to_string(c.inputPlace);
    lines[5] = std::to_string(c.outputPlace);
    lines[28] = std::to_string(c.keyboardPlace);
    lines[29] = c.keyboard ? "1" : "0";
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    ASSERT_TRUE(WriteWholeFile(dir.path() / kSettingsFileName, text));
    app.ReadSettingsAndRecentFiles();
    Settings& cfg = app.Config();
    ASSERT_TRUE(cfg.MidiInName.empty() && cfg.ExtKeyboardInName.empty() && cfg.MidiOutName.empty());
    system.Inputs = {"Triton In"};
    system.Outputs = {"Triton Out"};
    prompts.Messages.clear();
    EXPECT_EQ(ports().OpenMidiPorts(), c.in >= 0 && c.out >= 0);
    EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], c.in);
    EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], -2);
    EXPECT_EQ(system.OpenedOutputDevice, c.out);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.message});
    // Each choice missing kept as it was; the keyboard stays checked.
    if (c.in < 0) {
      EXPECT_EQ(cfg.MidiInIndex, c.inputPlace);
    }
    if (c.out < 0) {
      EXPECT_EQ(cfg.MidiOutIndex, c.outputPlace);
    }
    EXPECT_EQ(cfg.ExtKeyboardInIndex, c.keyboardPlace);
    EXPECT_TRUE(cfg.ExtKeyboardInName.empty());
    EXPECT_EQ(cfg.ExtKeyboardActive(), c.keyboard);
    // Midi Setup's boxes, filled from the same choices: empty for each
    // choice missing.
    MidiSetupController& setup = app.Transfer().MidiSetup();
    setup.Load();
    EXPECT_EQ(setup.InputSelection, c.in < 0 ? -1 : c.in);
    EXPECT_EQ(setup.OutputSelection, c.out < 0 ? -1 : c.out + 1);
    if (c.keyboard) {
      EXPECT_EQ(setup.KeyboardSelection, -1);
    }
    ports().CloseMidiPorts();
  }
}

// A system that adds no numbers to the names lists two interfaces of one
// make by one name. Chosen on both (the instrument's on one, the external
// keyboard's on the other), a start that lists the name once opens it for
// the choice whose place it is, and only for it: the other is named, stays
// chosen (the keyboard checked) and is written back so; the output goes
// with the instrument's input. Listed twice again, each opens its own.
TEST_F(PortsTest, TwoInterfacesOfOneNameWithoutNumbersNeverTakeEachOthersPort) {
  const std::string twin = "USB MIDI Interface MIDI 1";
  const std::string connect = "\nConnect the interface and press Enable in Midi Setup (F2), or choose other ports there.";
  const struct {
    const char* what;
    int instrumentPlace, keyboardPlace;
    int in, keys, out;  // the devices opened when the name is listed once (-2: none)
    std::string message;
  } cases[] = {
      {"the instrument's on the first", 0, 1, 0, -2, 0,
       "The MIDI port chosen is not there, so it was not opened:\nMIDI IN (External Controller): \"" + twin +
           "\"\nThe choice is kept for the next start." + connect},
      {"the instrument's on the second", 1, 0, -2, 0, -2,
       "The MIDI ports chosen are not there, so they were not opened:\nMIDI In (Triton): \"" + twin +
           "\"\nMIDI Out (Triton): \"" + twin +
           "\"\nThe choices are kept for the next start. The program stays off line." + connect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both listed: each opens its own.
    const auto bothListed = [&] {
      system.Inputs = {twin, twin};
      system.Outputs = {twin, twin};
      prompts.Messages.clear();
      ASSERT_TRUE(ports().OpenMidiPorts());
      EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], c.instrumentPlace);
      EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], c.keyboardPlace);
      EXPECT_EQ(system.OpenedOutputDevice, c.instrumentPlace);
      EXPECT_TRUE(prompts.Messages.empty());
    };
    Settings& cfg = app.Config();
    cfg.MidiInName = cfg.MidiOutName = cfg.ExtKeyboardInName = twin;
    cfg.MidiInIndex = c.instrumentPlace;
    cfg.MidiOutIndex = c.instrumentPlace + 1;
    cfg.ExtKeyboardInIndex = c.keyboardPlace;
    cfg.SetExtKeyboardActive(true);
    bothListed();

    system.Inputs = {twin};
    system.Outputs = {twin};
    EXPECT_EQ(ports().OpenMidiPorts(), c.in >= 0);
    EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], c.in);
    EXPECT_EQ(system.OpenedInputDevice[kKeyboardInput], c.keys);
    EXPECT_EQ(system.OpenedOutputDevice, c.out);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.message});
    ASSERT_TRUE(app.WriteSettingsFile());
    Settings again;
    ASSERT_TRUE(ReadSettings(dir.path(), again));
    EXPECT_TRUE(again.ExtKeyboardActive());
    EXPECT_EQ(again.ExtKeyboardInName, twin);
    EXPECT_EQ(again.ExtKeyboardInIndex, c.keyboardPlace);
    EXPECT_EQ(again.MidiInIndex, c.instrumentPlace);
    EXPECT_EQ(again.MidiOutIndex, c.instrumentPlace + 1);
    bothListed();
  }
}

// The default output chosen is kept as the device it opened: a start that
// lists another device first opens the one kept, and one that does not list
// it opens none in its place and says so.
TEST_F(PortsTest, TheDefaultOutputIsKeptAsTheDeviceItOpened) {
  Settings& cfg = app.Config();
  cfg.MidiOutIndex = 0;  // as Enable takes the box, and as an earlier version kept it
  cfg.MidiOutName = "Default output";
  system.Outputs = {"Triton Out"};
  ASSERT_TRUE(ports().OpenMidiPorts());
  EXPECT_EQ(system.OpenedOutputDevice, 0);
  EXPECT_EQ(cfg.MidiOutName, "Triton Out");
  EXPECT_EQ(cfg.MidiOutIndex, 1);

  system.Outputs = {"Other Out", "Triton Out"};
  ASSERT_TRUE(ports().OpenMidiPorts());
  EXPECT_EQ(system.OpenedOutputDevice, 1);
  EXPECT_EQ(cfg.MidiOutIndex, 2);
  EXPECT_TRUE(prompts.Messages.empty());

  system.Outputs = {"Other Out"};
  EXPECT_FALSE(ports().OpenMidiPorts());
  EXPECT_EQ(system.OpenedOutputDevice, -2);
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"The MIDI port chosen is not there, so it was not opened:\nMIDI Out (Triton): "
                                     "\"Triton Out\"\nThe choice is kept for the next start. The program stays off "
                                     "line.\nConnect the interface and press Enable in Midi Setup (F2), or choose "
                                     "other ports there."});
  EXPECT_EQ(cfg.MidiOutName, "Triton Out");
}

TEST_F(PortsTest, ARequestIsAnsweredOnTheInstrumentInput) {
  ASSERT_TRUE(ports().OpenMidiPorts());
  app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].size(), 625u);
  EXPECT_EQ(lastDuringDispatch, received[0]);
  EXPECT_TRUE(ports().LastSysExReceived.empty());
}

TEST_F(PortsTest, InstrumentInputEchoAndOffLine) {
  ASSERT_TRUE(ports().OpenMidiPorts());
  system.Arrive(kInstrumentInput, Hex("90 3C 40"));
  EXPECT_TRUE(system.Sent.empty());  // local echo off
  app.Config().LocalEcho = 1;
  system.Arrive(kInstrumentInput, Hex("90 3C 40"));
  system.Arrive(kInstrumentInput, Hex("C1 05"));
  system.Arrive(kInstrumentInput, Hex("F0 7E F7"));  // a short SysEx is no short message
  ASSERT_EQ(system.Sent.size(), 2u);
  EXPECT_EQ(ToHex(system.Sent[0]), "90 3C 40");
  EXPECT_EQ(ToHex(system.Sent[1]), "C1 05");
  EXPECT_TRUE(received.empty());

  const Bytes ack = Hex("F0 42 30 50 23 F7");
  system.Arrive(kInstrumentInput, ack);
  EXPECT_EQ(received.size(), 1u);
  app.RunFlags().OfflineMode = true;
  system.Arrive(kInstrumentInput, ack);  // dropped silently
  EXPECT_EQ(received.size(), 1u);
}

// A program change the instrument sends on the global channel (its panel
// selected another program or combination) is heard: the status line names
// what it selected, by the bank select sent with it; the local echo passes
// it back as every short message, and the editor selects nothing. Heard
// while a file dialog holds the inputs too; not off line, nor on another
// channel.
TEST_F(PortsTest, TheInstrumentsOwnProgramChangeIsHeard) {
  ASSERT_TRUE(ports().OpenMidiPorts());
  app.Config().LocalEcho = 1;
  std::string& status = app.State().Status.StatC;
  const auto arrive = [&](const char* message) { system.Arrive(kInstrumentInput, Hex(message)); };
  // Its mode not known: the program or the combination moved.
  arrive("B0 00 3F");
  arrive("B0 20 01");
  arrive("C0 03");
  EXPECT_EQ(status, " The Triton KBD selected program B003 or combination B003 on its panel");
  ASSERT_EQ(system.Sent.size(), 3u);
  EXPECT_EQ(ToHex(system.Sent[0]), "B0 00 3F");
  EXPECT_EQ(ToHex(system.Sent[2]), "C0 03");
  EXPECT_EQ(app.State().Edit.CurrentProgramNumber, 0);
  // In program mode, with no bank select before it, while a dialog holds
  // the inputs: heard, not echoed.
  app.Midi().SendModeChange(app.Profile().Modes.Program);
  system.Sent.clear();
  ports().InputsEnabled = false;
  arrive("C0 07");
  EXPECT_EQ(status, " The Triton KBD selected another program on its panel");
  EXPECT_TRUE(system.Sent.empty());
  ports().InputsEnabled = true;
  status.clear();
  arrive("C5 07");  // another channel
  EXPECT_EQ(status, "");
  app.RunFlags().OfflineMode = true;
  arrive("C0 07");
  EXPECT_EQ(status, "");
}

// The program's own bank select and program change coming back on the
// instrument's input (a loop of the MIDI connection) are the program's, not
// the instrument's: nothing is said of them.
TEST_F(PortsTest, TheProgramsOwnProgramChangeComingBackIsNotTheInstruments) {
  ASSERT_TRUE(ports().OpenMidiPorts());
  app.Midi().SendCombiChange(0, 1, 9);
  std::vector<Bytes> sent = system.Sent;
  ASSERT_FALSE(sent.empty());
  std::string& status = app.State().Status.StatC;
  status.clear();
  for (const Bytes& m : sent) system.Arrive(kInstrumentInput, m);
  EXPECT_EQ(status, "");
  // The same again from the instrument itself: its own (it came back once).
  for (const Bytes& m : sent) system.Arrive(kInstrumentInput, m);
  EXPECT_EQ(status, " The Triton KBD selected program B009 or combination B009 on its panel");
}

TEST_F(PortsTest, ExternalKeyboardPassThrough) {
  ASSERT_TRUE(ports().OpenMidiPorts());
  Settings& s = app.Config();
  s.PlayChannel = 2;
  s.LearnControllerNumber = 7;
  std::vector<int> learned, levels;
  ports().MoveLearnTarget = [&](int v) { learned.push_back(v); };
  ports().ShowKeyboardLevel = [&](int v) { levels.push_back(v); };

  struct Case {
    const char* in;
    const char* out;  // "" nothing passed on
  } cases[] = {
      {"94 3C 64", "90 3C 64"},  // note on channel 5 goes out on channel 1
      {"B2 07 55", ""},          // the learned controller on the play channel
      {"B3 07 55", "B0 07 55"},  // the same controller on another channel
      {"C4 09", "C0 09"},        // a program change keeps its two bytes
      {"F8", "F8"},              // system messages pass unchanged
      {"F2 10 20", "F2 10 20"},
  };
  for (const auto& c : cases) {
    system.Sent.clear();
    system.Arrive(kKeyboardInput, Hex(c.in));
    const std::string got = system.Sent.empty() ? "" : ToHex(system.Sent[0]);
    EXPECT_EQ(got, c.out) << c.in;
    EXPECT_LE(system.Sent.size(), 1u);
  }
  EXPECT_EQ(learned, std::vector<int>{0x55});
  EXPECT_EQ(levels.size(), 6u);

  // "Midi Channel Thru" keeps the channel; "Status" shows the note.
  ports().ExtKeyboardChannelThru = true;
  ports().ShowExtKeyboardNotes = true;
  system.Sent.clear();
  system.Arrive(kKeyboardInput, Hex("94 3C 64"));
  EXPECT_EQ(ToHex(system.Sent.at(0)), "94 3C 64");
  EXPECT_EQ(app.State().Status.StatA, "Ext. Kbd Playing Chn: 5 Note: C4");

  // Passed through also while off-line; SysEx only whole, and not off-line.
  app.RunFlags().OfflineMode = true;
  system.Sent.clear();
  system.Arrive(kKeyboardInput, Hex("80 3C 00"));
  system.Arrive(kKeyboardInput, Hex("F0 42 30 50 12 F7"));
  ASSERT_EQ(system.Sent.size(), 1u);
  app.RunFlags().OfflineMode = false;
  system.Arrive(kKeyboardInput, Hex("F0 42 30 50 12 F7"));
  EXPECT_EQ(ToHex(system.Sent.back()), "F0 42 30 50 12 F7");
}

// The external keyboard's program changes and bank selects keep their
// place behind the messages the program holds (sent in the order the user
// made them); its notes go at once.
TEST_F(PortsTest, TheKeyboardsProgramChangesWaitBehindHeldMessages) {
  struct Act : Asker {
    void Expired(const Lapse&) override {}
  } act;
  ASSERT_TRUE(ports().OpenMidiPorts());
  standIn.AnswerWith = test::InstrumentStandIn::Answer::Silent;
  const Bytes change = sysex::ParameterChange(app.Profile(), 2, 0, 1, 0, 5);
  app.Midi().SendSysEx(change);
  app.Talk().Ask(act, [&] { app.Midi().SendSysEx(change); });  // held behind the first change's ACK
  ASSERT_EQ(app.Talk().HeldCount(), 1u);
  system.Sent.clear();
  for (const char* m : {"B4 00 00", "B4 20 01", "C4 09", "94 3C 64"}) system.Arrive(kKeyboardInput, Hex(m));
  ASSERT_EQ(system.Sent.size(), 1u);
  EXPECT_EQ(ToHex(system.Sent[0]), "90 3C 64");
  app.Talk().Take(app.Profile().SysExHeader + rec::Of({0x23, 0xF7}));
  ASSERT_EQ(system.Sent.size(), 5u);
  EXPECT_EQ(system.Sent[1], change);
  EXPECT_EQ(ToHex(system.Sent[2]), "B0 00 00");
  EXPECT_EQ(ToHex(system.Sent[3]), "B0 20 01");
  EXPECT_EQ(ToHex(system.Sent[4]), "C0 09");
}

TEST_F(PortsTest, ErrorEventsShowThePortsTag) {
  ports().OnPortError(kKeyboardInput, "device went away");
  ports().OnPortError(-1, "write failed");
  EXPECT_EQ(prompts.Messages,
            (std::vector<std::string>{"MIDI IN - Keyboard Controller\ndevice went away", "MIDI OUT Sysex\nwrite failed"}));
}

TEST_F(PortsTest, OffLineNothingReachesTheInstrument) {
  ASSERT_TRUE(ports().OpenMidiPorts());
  app.RunFlags().OfflineMode = true;
  app.Midi().SendCurrentProgramDump(Bytes(540, 'a'), "a program was sent");
  app.Midi().SendProgramParameter(3, 39, 1, 2);
  app.Midi().SendShortMessage(0x90, 60, 1);
  EXPECT_TRUE(system.Sent.empty());
  EXPECT_TRUE(standIn.Received.empty());
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST_F(PortsTest, BothInputsAreDeafWhileAFileDialogIsOpen) {
  ASSERT_TRUE(ports().OpenMidiPorts());
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  chooser.Answers.push_back(std::nullopt);  // Cancel
  chooser.WhileOpen = [&] {
    system.Sent.clear();
    system.Arrive(kInstrumentInput, Hex("F0 42 30 50 23 F7"));
    system.Arrive(kKeyboardInput, Hex("90 3C 64"));
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(system.Sent.empty());
  };
  std::string name = "x";
  EXPECT_FALSE(app.FileDialogs().ShowFileDialog(1, name, "open"));
  ASSERT_EQ(chooser.Shown.size(), 1u);
  // Closed again: both inputs take messages.
  system.Arrive(kInstrumentInput, Hex("F0 42 30 50 23 F7"));
  system.Arrive(kKeyboardInput, Hex("90 3C 64"));
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(system.Sent.size(), 1u);
}

}  // namespace
}  // namespace pel
