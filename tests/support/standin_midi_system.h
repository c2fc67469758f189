// A MidiSystem in process for tests: named devices, ports that can be made
// to fail, and an instrument stand-in on the output whose replies arrive on
// the instrument input (through OnReceived, as a real system would hand
// them over on the program's thread).
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "instrument_standin.h"
#include "midi/midi_ports.h"

namespace pel::test {

class StandInMidiSystem : public MidiSystem {
 public:
  // standIn may be null: what is sent is only recorded.
  explicit StandInMidiSystem(InstrumentStandIn* standIn = nullptr) : standIn_(standIn) {}

  std::vector<std::string> Inputs{"Triton In", "Keyboard In"};
  std::vector<std::string> Outputs{"Triton Out"};
  bool Unavailable = false;           // every call throws MidiSystemUnavailable
  std::set<int> FailingInputDevices;  // OpenInput on these throws MidiPortError
  bool FailingOutput = false;

  std::vector<Bytes> Sent;  // every message sent, whole
  int OpenedInputDevice[2] = {-2, -2};
  int OpenedOutputDevice = -2;

  // A message arriving on an input.
  void Arrive(MidiInput which, const Bytes& message);
  // While set, the stand-in's replies wait until Pump hands them on, as the
  // event loop would.
  bool HoldReplies = false;
  void Pump();

  std::vector<std::string> InputDevices() override;
  std::vector<std::string> OutputDevices() override;
  void OpenInput(MidiInput which, int device) override;
  void CloseInput(MidiInput which) override;
  bool IsInputOpen(MidiInput which) const override { return open_[which]; }
  void OpenOutput(int device) override;
  void CloseOutput() override;
  bool IsOutputOpen() const override { return outputOpen_; }
  void Send(const Bytes& message) override;

 private:
  void Check() const;
  InstrumentStandIn* standIn_;
  std::deque<Bytes> held_;
  bool open_[2] = {false, false};
  bool outputOpen_ = false;
};

}  // namespace pel::test
