// The MIDI port choice: ports chosen in one set of port lists (in Midi
// Setup, or by an earlier version, which keeps the places alone), then a
// start that lists others (interfaces unplugged, replugged, renumbered,
// twins of one name), and Midi Setup opened again. After each step: no port
// opened is outside its list, and nothing reads past one (the replay runs
// under AddressSanitizer); the instrument's input and the keyboard's never
// open one port; a kept choice is opened only on its own port: a port
// opened is listed by the name kept or by the same words, and never by the
// name another choice keeps (the external keyboard's, "Activate" checked or
// not); a choice not opened keeps its name and place; Midi Setup's boxes
// show a place inside their lists or none.
//
// Input: a byte of flags (bit 0: the choice is an earlier version's, its
// file cut to the lines that version writes; bit 1: "Activate" checked at
// the choice); the lists at the choice (a byte: inputs modulo 8, a byte:
// outputs modulo 8, then a byte per port naming it from a small set); the
// choice (three bytes: the places of the instrument's input, its output
// and the keyboard's input, each modulo its list's length plus one, the
// last standing for an empty box); the lists at the start, as before; the
// rest, the settings file's text the choice starts from.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/conversation.h"
#include "app/settings.h"
#include "app/timer.h"
#include "fuzz_support.h"
#include "midi/midi_ports.h"
#include "midi/midi_setup.h"
#include "midi/port_choice.h"
#include "midi/transfers.h"

namespace pel {
namespace {

// Names as the systems list them: the ALSA sequencer's with client and port
// numbers, two interfaces of one make, a2j's, JACK's, and a name without
// numbers listed twice.
const char* const kNames[] = {
    "USB MIDI Interface:USB MIDI Interface MIDI 1 24:0",
    "USB MIDI Interface:USB MIDI Interface MIDI 1 28:0",
    "USB MIDI Interface:USB MIDI Interface MIDI 1 32:0",
    "Keys:Keys MIDI 1 20:0",
    "Midi Through:Midi Through Port-0 14:0",
    "a2j:Triton [24] (capture): Triton MIDI 1",
    "a2j:Triton [28] (playback): Triton MIDI 1",
    "Triton stand-in out:Triton Out",
    "USB MIDI Interface MIDI 1",
    "",
};
constexpr int kNameCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

struct Lists {
  std::vector<std::string> Inputs, Outputs;
};

Lists ReadLists(fuzz::Input& in) {
  Lists l;
  const int inputs = in.Below(8), outputs = in.Below(8);
  for (int i = 0; i < inputs; ++i) l.Inputs.push_back(kNames[static_cast<std::size_t>(in.Below(kNameCount))]);
  for (int i = 0; i < outputs; ++i) l.Outputs.push_back(kNames[static_cast<std::size_t>(in.Below(kNameCount))]);
  return l;
}

// The system's devices as a start lists them; every open is checked against
// the list.
class ListedSystem : public MidiSystem {
 public:
  Lists Now;
  int Opened[2] = {-2, -2};
  int OpenedOutput = -2;

  std::vector<std::string> InputDevices() override { return Now.Inputs; }
  std::vector<std::string> OutputDevices() override { return Now.Outputs; }
  void OpenInput(MidiInput which, int device) override {
    PEL_FUZZ_CHECK(device >= 0 && device < static_cast<int>(Now.Inputs.size()));
    Opened[which] = device;
  }
  void CloseInput(MidiInput which) override { Opened[which] = -2; }
  bool IsInputOpen(MidiInput which) const override { return Opened[which] >= 0; }
  void OpenOutput(int device) override {
    PEL_FUZZ_CHECK(device >= 0 && device < static_cast<int>(Now.Outputs.size()));
    OpenedOutput = device;
  }
  void CloseOutput() override { OpenedOutput = -2; }
  bool IsOutputOpen() const override { return OpenedOutput >= 0; }
  void Send(const Bytes&) override {}
};

// A kept choice opened on `opened` of `list`: kept from now on by that
// port's name and place; the port its own (kept with no name: at its place;
// else listed by the name kept or by the same words), and never the very
// port another choice keeps by its name (`other`; of two listed by a name
// without numbers, the one at its place).
void CheckOpened(const PortChoice& before, const std::string& nameNow, int indexNow,
                 const std::vector<std::string>& list, int opened, const PortChoice& other) {
  PEL_FUZZ_CHECK(opened < static_cast<int>(list.size()));
  const std::string& port = list[static_cast<std::size_t>(opened)];
  PEL_FUZZ_CHECK(nameNow == port && indexNow == opened);
  if (before.Name.empty()) PEL_FUZZ_CHECK(before.Index == opened);
  else PEL_FUZZ_CHECK(PortWords(before.Name) == PortWords(port));
  if (!other.Name.empty() && other.Name != before.Name && port == other.Name)
    PEL_FUZZ_CHECK(SplitPortName(other.Name).Numbers.empty() && opened != other.Index);
}

void CheckStart(Application& app, const ListedSystem& system, const Settings& before) {
  const Settings& now = app.Config();
  const int in = system.Opened[kInstrumentInput], keys = system.Opened[kKeyboardInput];
  PEL_FUZZ_CHECK(in < 0 || in != keys);
  // Every open succeeds here: a choice not opened was not found (or found
  // on the instrument's own port, the keyboard's, which unchecks it), and
  // keeps its name and place.
  if (in >= 0)
    CheckOpened({before.MidiInName, before.MidiInIndex}, now.MidiInName, now.MidiInIndex, system.Now.Inputs, in,
                {before.ExtKeyboardInName, before.ExtKeyboardInIndex});
  else
    PEL_FUZZ_CHECK(now.MidiInName == before.MidiInName && now.MidiInIndex == before.MidiInIndex);
  if (keys >= 0) {
    PEL_FUZZ_CHECK(before.ExtKeyboardActive() && now.ExtKeyboardActive());
    CheckOpened({before.ExtKeyboardInName, before.ExtKeyboardInIndex}, now.ExtKeyboardInName, now.ExtKeyboardInIndex,
                system.Now.Inputs, keys, {before.MidiInName, before.MidiInIndex});
  } else if (now.ExtKeyboardActive() == before.ExtKeyboardActive()) {
    PEL_FUZZ_CHECK(now.ExtKeyboardInName == before.ExtKeyboardInName &&
                   now.ExtKeyboardInIndex == before.ExtKeyboardInIndex);
  }
  // The output list holds the default output first (device i is entry
  // i + 1). Opened, the output is its own device's, or the device of the
  // instrument's input it goes with.
  std::vector<std::string> outputs{kDefaultOutputName};
  outputs.insert(outputs.end(), system.Now.Outputs.begin(), system.Now.Outputs.end());
  if (system.OpenedOutput < 0) {
    PEL_FUZZ_CHECK(now.MidiOutName == before.MidiOutName && now.MidiOutIndex == before.MidiOutIndex);
  } else if (!IsDefaultOutput({before.MidiOutName, before.MidiOutIndex})) {
    const int out = system.OpenedOutput + 1;
    PEL_FUZZ_CHECK(out < static_cast<int>(outputs.size()));
    const std::string& port = outputs[static_cast<std::size_t>(out)];
    PEL_FUZZ_CHECK(now.MidiOutName == port && now.MidiOutIndex == out);
    const bool withInput = in >= 0 && OneDevice(system.Now.Inputs[static_cast<std::size_t>(in)], port);
    if (before.MidiOutName.empty()) PEL_FUZZ_CHECK(before.MidiOutIndex == out);
    else PEL_FUZZ_CHECK(withInput || PortWords(before.MidiOutName) == PortWords(port));
  }
}

void CheckBoxes(const MidiSetupController& setup) {
  const auto inside = [](int selection, const std::vector<std::string>& list) {
    return selection >= -1 && selection < static_cast<int>(list.size());
  };
  PEL_FUZZ_CHECK(inside(setup.InputSelection, setup.InputList));
  PEL_FUZZ_CHECK(inside(setup.OutputSelection, setup.OutputList));
  PEL_FUZZ_CHECK(inside(setup.KeyboardSelection, setup.KeyboardList));
}

// The settings file as an earlier version writes it: the lines before the
// names.
void CutToEarlierLines(const std::filesystem::path& folder, const Settings& s, int in, int out, int keys,
                       bool active) {
  std::vector<std::string> lines = SettingsFileLines(s);
  lines.resize(70);
  lines[3] = std::to_string(in);
  lines[5] = std::to_string(out);
  lines[28] = std::to_string(keys);
  lines[29] = active ? "1" : "0";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  fuzz::WriteFile(folder / kSettingsFileName, text);
}

}  // namespace
}  // namespace pel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pel;
  fuzz::Input in(data, size);
  const int flags = in.Byte();
  const bool earlier = (flags & 1) != 0, active = (flags & 2) != 0;
  const Lists atChoice = ReadLists(in);
  const int pickIn = in.Below(static_cast<int>(atChoice.Inputs.size()) + 1);
  const int pickOut = in.Below(static_cast<int>(atChoice.Outputs.size()) + 2);
  const int pickKeys = in.Below(static_cast<int>(atChoice.Inputs.size()) + 1);
  const Lists atStart = ReadLists(in);
  const std::string_view text = in.Rest();

  fuzz::ClearScratchFolder();
  const std::filesystem::path folder = fuzz::ScratchFolder() / "app";
  std::filesystem::create_directories(folder);
  fuzz::WriteFile(folder / kSettingsFileName, text);
  fuzz::CountingPrompts prompts;
  Application app(folder, [] { return std::make_unique<ManualTimer>(); }, &prompts, std::make_unique<ManualClock>());
  app.ChooseModel(kModelTriton, false);
  app.ReadSettingsAndRecentFiles();
  ListedSystem system;
  app.Ports().Attach(&system);
  MidiSetupController& setup = app.Transfer().MidiSetup();

  // The choice.
  system.Now = atChoice;
  if (earlier) {
    CutToEarlierLines(folder, app.Config(), pickIn, pickOut, pickKeys, active);
  } else {
    setup.Load();
    CheckBoxes(setup);
    const auto box = [](int pick, std::size_t size) { return pick < static_cast<int>(size) ? pick : -1; };
    setup.InputSelection = box(pickIn, setup.InputList.size());
    setup.OutputSelection = box(pickOut, setup.OutputList.size());
    setup.KeyboardSelection = box(pickKeys, setup.KeyboardList.size());
    setup.ActivateBox = active;
    setup.EnableClicked();
    CheckBoxes(setup);
    (void)app.WriteSettingsFile();
  }
  app.Ports().CloseMidiPorts();

  // The start, with the lists of now.
  app.ReadSettingsAndRecentFiles();
  system.Now = atStart;
  const Settings before = app.Config();
  app.Ports().OpenMidiPorts();
  CheckStart(app, system, before);
  setup.Load();
  CheckBoxes(setup);
  app.Ports().Attach(nullptr);
  return 0;
}
