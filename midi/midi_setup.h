// The MIDI set-up window's logic: the port lists and their saved indexes,
// Enable and Disable, "Poll Triton" (device inquiry), the TEST of the
// communication (its own mode request answered by mode data by the request's
// deadline), the bank
// map, the local echo and MOSS board boxes. The window shows what it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"

namespace pel {

// The MIDI ports as the set-up window uses them.
struct MidiSetupPorts {
  std::function<std::vector<std::string>()> InputDevices;   // from device 0
  std::function<std::vector<std::string>()> OutputDevices;  // entry i is output device i - 1
  std::function<void()> OpenMidiPorts;   // reports its own failure
  std::function<void()> CloseMidiPorts;
  // The "Midi Channel Thru" and "Status" boxes of the external keyboard.
  std::function<void(bool)> SetChannelThru;
  std::function<void(bool)> SetShowNotes;
};

// Other parts of the program the window reaches; empty ones do nothing.
struct MidiSetupHooks {
  std::function<void()> AllNotesOff;                 // the space-bar action of the PC keyboard
  std::function<void(bool enabled)> EnableBankFGrid;  // the program window's bank F grid, when loaded
};

inline constexpr const char* kMidiInTag = "MIDI IN Sysex";
inline constexpr const char* kMidiOutTag = "MIDI OUT Sysex";

class MidiSetupController {
 public:
  enum class Colour { Black, Green, DarkRed };

  MidiSetupController(Application& app, MidiSetupPorts ports = {}, MidiSetupHooks hooks = {});
  void SetPorts(MidiSetupPorts ports) { ports_ = std::move(ports); }
  MidiSetupHooks& Hooks() { return hooks_; }

  // ---- what the window shows ----
  std::string Caption = " Midi Setup ";
  std::vector<std::string> InputList, OutputList, KeyboardList;
  int InputSelection = -1, OutputSelection = -1, KeyboardSelection = -1;
  bool ActivateBox = false;     // "Activate" (external keyboard)
  bool ChannelThruBox = false;  // "Midi Channel Thru"
  bool StatusBox = false;       // "Status"
  bool LocalBox = false;        // "Keyboard LOCAL ON-OFF"
  bool MossBox = false;         // "MOSS BOARD present"
  bool MossBoxOffered = true;   // the model loaded takes a MOSS board (not the Triton LE)
  std::string HintText;         // Label4
  std::string GlobalLabel;      // the global channel 1-16
  std::string BankMapCaption = "Korg";
  Colour EnableColour = Colour::Black, DisableColour = Colour::Black;
  std::string TestTag;          // "EF" while a test waits, "OK" once answered
  int GOX = 0;                  // 1: a change of "Activate" by the program is no click
  std::function<void()> Changed;  // anything shown changed
  std::function<void()> HideRequested;

  // ---- events ----
  // Reads the settings and fills the port boxes with the ports listed now
  // (each time the window opens, and after Enable, which so shows what
  // opened): each choice where its port is now, an empty box for a port
  // chosen and not listed (its choice kept).
  void Load();
  void Activated();
  void EnableClicked();
  void DisableClicked();
  // "Poll Triton": the device inquiry, through the ports the boxes show (ports
  // chosen and not yet taken are taken first, by Enable's road).
  void PollClicked();
  void TestClicked();
  void BankMapClicked();
  void ActivateClicked(bool checked);
  void ChannelThruClicked(bool checked);
  void StatusClicked(bool checked);
  void LocalClicked(bool checked);
  void MossClicked(bool checked);
  void CloseClicked();

  // ---- from the receive side ----
  void SetCaption(const std::string& text);
  void SetGlobalChannelLabel(int channelFrom1);
  // The TEST's own request was answered: said.
  void MarkTestOk();

 private:
  void Poll();
  // TestTag and the run's flag that the TEST was answered, together.
  void SetTestTag(std::string tag);
  bool SelectionsChanged() const;
  void TakeSelections();
  void Notify();

  Application& app_;
  MidiSetupPorts ports_;
  MidiSetupHooks hooks_;
};

}  // namespace pel
