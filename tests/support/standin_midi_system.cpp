#include "standin_midi_system.h"

namespace pel::test {

void StandInMidiSystem::Check() const {
  if (Unavailable) throw MidiSystemUnavailable(8, NoMidiSystemText(false, false));
}

void StandInMidiSystem::Arrive(MidiInput which, const Bytes& message) {
  // A message for a closed input is dropped, not kept for a later OpenInput.
  if (open_[which] && OnReceived) OnReceived(which, message);
}

std::vector<std::string> StandInMidiSystem::InputDevices() {
  Check();
  return Inputs;
}

std::vector<std::string> StandInMidiSystem::OutputDevices() {
  Check();
  return Outputs;
}

void StandInMidiSystem::OpenInput(MidiInput which, int device) {
  Check();
  if (device < 0 || device >= static_cast<int>(Inputs.size()) || FailingInputDevices.count(device))
    throw MidiPortError(4, "the 'portNumber' argument is invalid.");
  open_[which] = true;
  OpenedInputDevice[which] = device;
}

void StandInMidiSystem::CloseInput(MidiInput which) {
  open_[which] = false;
  OpenedInputDevice[which] = -2;
}

void StandInMidiSystem::OpenOutput(int device) {
  Check();
  // -1 passes, but only while Outputs has an entry: with one output, -1 and 0 open and 1 throws.
  if (device < -1 || device >= static_cast<int>(Outputs.size()) || Outputs.empty() || FailingOutput)
    throw MidiPortError(4, "the 'portNumber' argument is invalid.");
  outputOpen_ = true;
  OpenedOutputDevice = device;
}

void StandInMidiSystem::CloseOutput() {
  outputOpen_ = false;
  OpenedOutputDevice = -2;
}

void StandInMidiSystem::Send(const Bytes& message) {
  if (!outputOpen_) throw MidiPortError(10, "no output open");
  Sent.push_back(message);
  if (!standIn_) return;
  for (const Bytes& reply : standIn_->Feed(message)) {
    if (HoldReplies)
      held_.push_back(reply);
    else
      Arrive(kInstrumentInput, reply);
  }
}

void StandInMidiSystem::Pump() {
  while (!held_.empty()) {
    // Taken off the queue before delivery, since OnReceived may call Send and add replies, which
    // this loop then delivers too.
    const Bytes reply = held_.front();
    held_.pop_front();
    Arrive(kInstrumentInput, reply);
  }
}

}  // namespace pel::test
