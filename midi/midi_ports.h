// The three MIDI ports: the instrument's input and output and the external
// keyboard's input. Opens and closes them over a MidiSystem (RtMidi in the
// program, a stand-in in tests), holds the program off-line while they are
// not open, and handles what arrives: SysEx goes to the receive dispatcher,
// short messages are echoed when local echo is on, and the external keyboard
// is passed through to the instrument.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/prompts.h"
#include "midi/midi_sender.h"

namespace pel {

enum MidiInput : int { kInstrumentInput = 0, kKeyboardInput = 1 };

// A failure of the MIDI system, with its number and text.
class MidiError : public std::runtime_error {
 public:
  MidiError(int number, const std::string& description)
      : std::runtime_error(description), Number(number), Description(description) {}
  int Number;
  std::string Description;
};
// No MIDI system at all (its client cannot be created): the program stays
// off-line.
class MidiSystemUnavailable : public MidiError {
  using MidiError::MidiError;
};
// One port could not be opened or closed.
class MidiPortError : public MidiError {
  using MidiError::MidiError;
};

// The platform's MIDI devices. Everything is called on the program's one
// thread, and the two callbacks are raised on it too: an implementation that
// receives on another thread hands each message over first.
class MidiSystem {
 public:
  virtual ~MidiSystem() = default;
  // Device names; throw MidiSystemUnavailable when there is no MIDI system.
  virtual std::vector<std::string> InputDevices() = 0;
  virtual std::vector<std::string> OutputDevices() = 0;
  // Opens an input on a device index; throws MidiPortError (a bad index, a
  // device that refuses) or MidiSystemUnavailable.
  virtual void OpenInput(MidiInput which, int device) = 0;
  virtual void CloseInput(MidiInput which) = 0;
  virtual bool IsInputOpen(MidiInput which) const = 0;
  // Device -1 is the default output (the first device).
  virtual void OpenOutput(int device) = 0;
  virtual void CloseOutput() = 0;
  virtual bool IsOutputOpen() const = 0;
  // Sends one whole message: a SysEx message of any length arrives on the
  // other side as one message.
  virtual void Send(const Bytes& message) = 0;

  // A system that receives on another thread: raises at once what arrived
  // and waits to be raised. Nothing where every message is raised as it
  // comes.
  virtual void RaiseArrived() {}
  // While OnReceived runs: when its message arrived, in steady-clock ms
  // (std::chrono::steady_clock since its epoch); -1 where it is raised as it
  // comes.
  virtual std::int64_t ArrivedAtMs() const { return -1; }

  // A whole received message.
  std::function<void(MidiInput which, const Bytes& message)> OnReceived;
  // An error the system reports on an open port (-1 = the output).
  std::function<void(int port, const std::string& text)> OnError;
};

inline constexpr const char* kInstrumentInputTag = "MIDI IN Sysex";
inline constexpr const char* kKeyboardInputTag = "MIDI IN - Keyboard Controller";
inline constexpr const char* kOutputTag = "MIDI OUT Sysex";

// What is said when there is no MIDI system to open ports on, with what to
// do: no ALSA sequencer (`sequencerDevice`: its device is there, and it
// refused the program a client) and no JACK server (`jackServer`: one seemed
// to run, and did not answer).
std::string NoMidiSystemText(bool sequencerDevice, bool jackServer);

class MidiPorts : public MidiOutput {
 public:
  MidiPorts(AppState& state, Prompts& prompts, MidiSender& sender);
  ~MidiPorts() override;

  // The system the ports live on (none: every open fails as "no MIDI
  // system"). Also makes these ports the sender's output.
  void Attach(MidiSystem* system);
  MidiSystem* System() const { return system_; }

  // Closes and reopens the three ports chosen, each found by its name where
  // the system lists it now (FindChosenPorts on KeptPortChoices: the
  // external keyboard's kept port is its own, "Activate" checked or not; by
  // its index when no name is kept, inside the list); a port not listed is
  // not opened, no other in its place, its choice is kept, and one message
  // names every port missing by its box in Midi Setup. Each port opened is
  // kept by its name as listed now (the default output as the device it
  // opened). The program goes on-line only when the instrument input and
  // the output both opened; a failed keyboard input is reported but keeps
  // nothing off-line. Returns whether the program is on-line.
  bool OpenMidiPorts();
  void CloseMidiPorts();
  // Both ends of the instrument's connection (its input and the output) are
  // open: the program may go on-line.
  bool InstrumentPortsOpen() const;
  // The single-port steps: each reports its own failure with the port's tag
  // and returns whether the port is open.
  bool OpenMidiInput(MidiInput which, int device);
  void CloseMidiInput(MidiInput which);
  bool OpenMidiOutput(int outIndex);  // the output list's index: device outIndex - 1
  void CloseMidiOutput();

  // Device lists for the MIDI set-up; the output list starts with the
  // default output (device -1). Empty when there is no MIDI system.
  std::vector<std::string> InputDeviceNames();
  std::vector<std::string> OutputDeviceNames();

  // MidiOutput: sends to the output port when it is open.
  void SendMessage(const Bytes& message) override;
  // An output port is open.
  bool IsOpen() const override;

  // Input events (the system's callbacks come here).
  void OnInstrumentMessage(const Bytes& message);
  // While an instrument's message is handled: when it arrived (MidiSystem::
  // ArrivedAtMs; -1: now).
  std::int64_t ArrivedAtMs() const { return system_ ? system_->ArrivedAtMs() : -1; }
  // What arrived and waits to be handled is handled now.
  void TakeArrived() {
    if (system_) system_->RaiseArrived();
  }
  void OnKeyboardMessage(const Bytes& message);
  void OnPortError(int port, const std::string& text);

  // Both inputs are disabled while a file dialog is open: what arrives
  // meanwhile is dropped.
  bool InputsEnabled = true;
  // The MIDI set-up's "Midi Channel Thru" and "Status" boxes.
  bool ExtKeyboardChannelThru = false;
  bool ShowExtKeyboardNotes = false;
  // The message being handed to the dispatcher (empty otherwise).
  Bytes LastSysExReceived;

  // The receive dispatcher.
  std::function<void(const Bytes& message)> ReceiveSysEx;
  // The program went on line (OpenMidiPorts opened the instrument's ports;
  // OFF-LINE Editing left): what waited for the instrument goes to it now.
  std::function<void()> WentOnLine;
  // The control chosen for the learned controller.
  std::function<void(int value)> MoveLearnTarget;
  // A note from the external keyboard while "Status" is on: the progress bar
  // shows the velocity; the status text is ExtKeyboardStatusText.
  std::function<void(int channel, int note, int velocity)> ShowExtKeyboardNote;
  // After the keyboard's messages: the last data byte, for the joystick
  // window's level indicator.
  std::function<void(int data2)> ShowKeyboardLevel;

 private:
  void Report(const char* tag, const std::string& text);

  AppState& state_;
  Prompts& prompts_;
  MidiSender& sender_;
  MidiSystem* system_ = nullptr;
};

// "Ext. Kbd Playing Chn: 1 Note: C4" (channel 1-16).
std::string ExtKeyboardStatusText(int channel, int note);

}  // namespace pel
