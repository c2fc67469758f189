#include "midi/midi_ports.h"

#include "app/formatters.h"
#include "midi/port_choice.h"

namespace pel {

std::string NoMidiSystemText(bool sequencerDevice, bool jackServer) {
  std::string text = sequencerDevice ? "The ALSA sequencer (/dev/snd/seq) did not let Pelmoranth in"
                                     : "There is no ALSA sequencer (/dev/snd/seq is missing)";
  text += jackServer ? ", and the JACK server did not answer.\n" : ", and no JACK server runs.\n";
  // Enable asks the system again: a sequencer loaded or a JACK server
  // started since is found then. A user given the sequencer's group has it
  // only from the next login on.
  if (sequencerDevice)
    return text +
           "Check that your user may use /dev/snd/seq (on most systems: as a member of the audio group, from the next "
           "login on) and start Pelmoranth again, or start a JACK server and press Enable in Midi Setup (F2).";
  return text +
         "Load the ALSA sequencer module (sudo modprobe snd-seq) or start a JACK server, then press Enable in Midi "
         "Setup (F2).";
}

std::string ExtKeyboardStatusText(int channel, int note) {
  return "Ext. Kbd Playing Chn: " + std::to_string(channel) + " Note: " + FormatNoteName(note);
}

MidiPorts::MidiPorts(AppState& state, Prompts& prompts, MidiSender& sender)
    : state_(state), prompts_(prompts), sender_(sender) {}

MidiPorts::~MidiPorts() { Attach(nullptr); }

void MidiPorts::Attach(MidiSystem* system) {
  if (system_) {
    system_->OnReceived = nullptr;
    system_->OnError = nullptr;
  }
  system_ = system;
  if (sender_.Output() == this || sender_.Output() == nullptr) sender_.SetOutput(system ? this : nullptr);
  if (!system_) return;
  system_->OnReceived = [this](MidiInput which, const Bytes& m) {
    if (which == kInstrumentInput) OnInstrumentMessage(m);
    else OnKeyboardMessage(m);
  };
  system_->OnError = [this](int port, const std::string& text) { OnPortError(port, text); };
}

void MidiPorts::Report(const char* tag, const std::string& text) { prompts_.ShowMessage(std::string(tag) + "\n" + text); }

namespace {

// The one message of a start (or an Enable) that found ports chosen missing:
// `missing` names each by its box in Midi Setup ("MIDI In (Triton): \"USB
// MIDI 1\""); `instrument`: one of them is the instrument's.
std::string MissingPortsText(const std::vector<std::string>& missing, bool instrument) {
  std::string text = missing.size() == 1 ? "The MIDI port chosen is not there, so it was not opened:\n"
                                         : "The MIDI ports chosen are not there, so they were not opened:\n";
  for (const std::string& m : missing) text += m + "\n";
  text += missing.size() == 1 ? "The choice is kept for the next start." : "The choices are kept for the next start.";
  if (instrument) text += " The program stays off line.";
  return text + "\nConnect the interface and press Enable in Midi Setup (F2), or choose other ports there.";
}

// A choice not found, as the message names it: by its box, and the words
// of its port's name; kept with no name (a settings file of an earlier
// version), by its place in the box's list.
std::string MissingChoiceWords(const char* box, const PortChoice& chosen) {
  std::string text = std::string(box) + ": ";
  if (!chosen.Name.empty()) return text + "\"" + PortWords(chosen.Name) + "\"";
  if (chosen.Index < 0) return text + "none (the settings file keeps no port)";
  return text + "the port at place " + std::to_string(chosen.Index + 1) +
         " of its list (the settings file keeps no name)";
}

// The one message of a start that found no port listed on a side where
// none was chosen by name.
std::string NoPortsText(const std::vector<std::string>& sides) {
  std::string text = "No MIDI port is there for ";
  for (std::size_t i = 0; i < sides.size(); ++i)
    text += (i == 0 ? "" : i + 1 == sides.size() ? " and " : ", ") + sides[i];
  return text + ", so the program stays off line.\nConnect the interface and press Enable in Midi Setup (F2).";
}

// The external keyboard chosen on the instrument's own input (`port`).
std::string KeyboardOnInstrumentInputText(const std::string& port) {
  return "The external keyboard was chosen on the instrument's own input, \"" + port +
         "\": its \"Activate\" is unchecked and the keyboard is not used.\nChoose its own port in Midi Setup (F2).";
}

}  // namespace

bool MidiPorts::OpenMidiPorts() {
  sender_.PortsChanged("the MIDI ports changed");
  state_.Run.OfflineMode = true;
  Settings& cfg = state_.Config;
  try {
    if (!system_) throw MidiSystemUnavailable(-1, "No MIDI system is available.");
    CloseMidiPorts();
    // Each port chosen is found where the system lists it now (FindChosenPorts:
    // by its name, two of one name told apart by the system's numbers, then
    // by the place); one not listed is not opened (no other port in its
    // place), its choice is kept, and one message names every port missing.
    // With no name kept (a settings file of an earlier version), the index
    // counts, when it is inside the list. The port opened is named from now
    // on, by its name as listed now; the default output chosen is kept as
    // the device it opened.
    const std::vector<std::string> inputs = system_->InputDevices();
    std::vector<std::string> outputs{kDefaultOutputName};
    for (std::string& n : system_->OutputDevices()) outputs.push_back(std::move(n));
    const bool keyboard = cfg.ExtKeyboardActive();
    // The three are found together, so that of two interfaces of one name
    // no choice takes another's port (the keyboard's kept port is its own,
    // "Activate" checked or not), and the output goes with the instrument's
    // input where they were chosen as one device.
    const FoundPorts now = FindChosenPorts(inputs, outputs, KeptPortChoices(cfg));
    std::vector<std::string> missing;
    // A choice found is kept by the port's name as listed now; one not
    // found (its name not listed, or, kept with no name, its place outside
    // the list) is named missing, and kept.
    const auto find = [&missing](const std::vector<std::string>& list, int now, std::string& name, int& index,
                                 const char* box) {
      if (now < 0 || static_cast<std::size_t>(now) >= list.size()) {
        missing.push_back(MissingChoiceWords(box, {name, index}));
        return false;
      }
      index = now;
      name = list[static_cast<std::size_t>(now)];
      return true;
    };
    // No port chosen by name and none listed on a side (a first start with
    // no interface connected, or Enable with none there): nothing to try
    // there, and one message for both sides rather than one failure per
    // port.
    std::vector<std::string> none;
    const bool noInput = cfg.MidiInName.empty() && inputs.empty();
    // (The default output is the first device: with none listed, nothing
    // stands behind it either.)
    const bool noOutput = (cfg.MidiOutName.empty() || cfg.MidiOutName == kDefaultOutputName) && outputs.size() == 1;
    if (noInput) none.push_back(kInstrumentInputTag);
    if (noOutput) none.push_back(kOutputTag);
    const bool inputThere = !noInput && find(inputs, now.Instrument, cfg.MidiInName, cfg.MidiInIndex, kInstrumentInputBox);
    const bool outputThere = !noOutput && find(outputs, now.Output, cfg.MidiOutName, cfg.MidiOutIndex, kOutputBox);
    const bool input = inputThere && OpenMidiInput(kInstrumentInput, cfg.MidiInIndex);
    // The external keyboard on the instrument's own input is unchecked,
    // said.
    std::string keyboardOff;
    if (keyboard && cfg.ExtKeyboardInName.empty() && inputs.empty()) {
      none.push_back(kKeyboardInputTag);
    } else if (keyboard && find(inputs, now.Keyboard, cfg.ExtKeyboardInName, cfg.ExtKeyboardInIndex, kKeyboardInputBox)) {
      if (inputThere && now.Keyboard == now.Instrument) {
        cfg.SetExtKeyboardActive(false);
        keyboardOff = KeyboardOnInstrumentInputText(PortWords(inputs[static_cast<std::size_t>(now.Instrument)]));
      } else {
        OpenMidiInput(kKeyboardInput, cfg.ExtKeyboardInIndex);
      }
    }
    const bool output = outputThere && OpenMidiOutput(cfg.MidiOutIndex);
    if (!missing.empty()) prompts_.ShowMessage(MissingPortsText(missing, !inputThere || !outputThere));
    else if (!none.empty()) prompts_.ShowMessage(NoPortsText(none));
    if (!keyboardOff.empty()) prompts_.ShowMessage(keyboardOff);
    // On-line only with both ends of the instrument's connection open.
    if (input && output) state_.Run.OfflineMode = false;
  } catch (const MidiError& e) {
    // The program's own words, with what to do.
    prompts_.ShowMessage(e.Description);
  }
  if (!state_.Run.OfflineMode && WentOnLine) WentOnLine();
  return !state_.Run.OfflineMode;
}

bool MidiPorts::InstrumentPortsOpen() const {
  return system_ && system_->IsInputOpen(kInstrumentInput) && system_->IsOutputOpen();
}

bool MidiPorts::IsOpen() const { return system_ && system_->IsOutputOpen(); }

void MidiPorts::CloseMidiPorts() {
  // What is owed through these ports will not come through the next: the
  // acts waiting end, said, and nothing held goes out.
  sender_.PortsChanged("the MIDI ports changed");
  CloseMidiInput(kInstrumentInput);
  CloseMidiInput(kKeyboardInput);
  CloseMidiOutput();
}

bool MidiPorts::OpenMidiInput(MidiInput which, int device) {
  const char* tag = which == kInstrumentInput ? kInstrumentInputTag : kKeyboardInputTag;
  if (!system_) throw MidiSystemUnavailable(-1, "No MIDI system is available.");
  try {
    system_->OpenInput(which, device);
    return true;
  } catch (const MidiPortError&) {
    Report(tag, "Interface could not be set!");
    return false;
  }
}

void MidiPorts::CloseMidiInput(MidiInput which) {
  if (!system_ || !system_->IsInputOpen(which)) return;
  try {
    system_->CloseInput(which);
  } catch (const MidiPortError&) {
    Report(which == kInstrumentInput ? kInstrumentInputTag : kKeyboardInputTag, "Interface could not be set!");
  }
}

bool MidiPorts::OpenMidiOutput(int outIndex) {
  if (!system_) throw MidiSystemUnavailable(-1, "No MIDI system is available.");
  try {
    system_->OpenOutput(outIndex - 1);
    return true;
  } catch (const MidiPortError&) {
    Report(kOutputTag, "Interface could not be set!");
    return false;
  }
}

void MidiPorts::CloseMidiOutput() {
  if (!system_ || !system_->IsOutputOpen()) return;
  try {
    system_->CloseOutput();
  } catch (const MidiPortError&) {
    Report(kOutputTag, "Interface could not be set!");
  }
}

std::vector<std::string> MidiPorts::InputDeviceNames() {
  if (!system_) return {};
  try {
    return system_->InputDevices();
  } catch (const MidiError&) {
    return {};
  }
}

std::vector<std::string> MidiPorts::OutputDeviceNames() {
  std::vector<std::string> names{kDefaultOutputName};
  if (!system_) return names;
  try {
    for (std::string& n : system_->OutputDevices()) names.push_back(std::move(n));
  } catch (const MidiError&) {
  }
  return names;
}

void MidiPorts::SendMessage(const Bytes& message) {
  if (!system_ || !system_->IsOutputOpen() || message.empty()) return;
  try {
    system_->Send(message);
  } catch (const MidiError& e) {
    Report(kOutputTag, e.Description);
  }
}

void MidiPorts::OnInstrumentMessage(const Bytes& m) {
  if (m.empty()) return;
  // A program change of the instrument's own (its panel) moved its current
  // item: heard on line even while the inputs are disabled, so that no
  // item the editor loads later is taken as the selected slot's.
  if (m.size() < 6 && rec::Get(m, 1) != 0xF0 && !state_.Run.OfflineMode) sender_.InstrumentSent(m, ArrivedAtMs());
  if (!InputsEnabled) return;
  if (m.size() < 6) {
    // A short message: echoed to the instrument when its own local control is
    // off. A SysEx fragment is never echoed as a short message.
    if (state_.Config.LocalEcho == 1 && rec::Get(m, 1) != 0xF0)
      SendMessage(ShortMessageBytes(rec::Get(m, 1), rec::Get(m, 2), rec::Get(m, 3)));
    return;
  }
  if (state_.Run.OfflineMode) return;
  LastSysExReceived = m;
  if (ReceiveSysEx) ReceiveSysEx(m);
  LastSysExReceived.clear();
}

void MidiPorts::OnKeyboardMessage(const Bytes& m) {
  if (m.empty() || !InputsEnabled) return;
  int status = rec::Get(m, 1);
  const int data1 = rec::Get(m, 2), data2 = rec::Get(m, 3);
  if (status == 0xF0) {
    // SysEx is passed on whole, as any SysEx the program sends.
    sender_.SendSysEx(m);
    return;
  }
  const Settings& cfg = state_.Config;
  if (cfg.LearnControllerNumber > 0 && status == 0xB0 + cfg.PlayChannel && data1 == cfg.LearnControllerNumber) {
    if (MoveLearnTarget) MoveLearnTarget(data2);
  } else {
    const bool channelMessage = status >= 0x80 && status < 0xF0;
    if (channelMessage && !ExtKeyboardChannelThru) status &= 0xF0;  // out on MIDI channel 1
    if (channelMessage && ShowExtKeyboardNotes) {
      state_.Status.StatA = ExtKeyboardStatusText((status & 0x0F) + 1, data1);
      if (ShowExtKeyboardNote) ShowExtKeyboardNote((status & 0x0F) + 1, data1, data2);
    }
    // In the order of what the program sends (a program change waits behind
    // the messages held); off line, straight to the output.
    const Bytes message = ShortMessageBytes(status, data1, data2);
    if (!sender_.SendThrough(message)) SendMessage(message);
  }
  if (ShowKeyboardLevel) ShowKeyboardLevel(data2);
}

void MidiPorts::OnPortError(int port, const std::string& text) {
  if (port == kInstrumentInput) Report(kInstrumentInputTag, text);
  else if (port == kKeyboardInput) Report(kKeyboardInputTag, text);
  else Report(kOutputTag, text);
}

}  // namespace pel
