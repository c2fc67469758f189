// An instrument stand-in behind real MIDI ports: two virtual RtMidi ports
// ("<client> out:Triton Out" carries its replies, "<client> in:Triton In"
// takes what the program sends). Give each test process its own client name
// when tests share one MIDI system. A worker thread feeds each whole message to the
// stand-in and sends its replies, so nothing heavy runs on RtMidi's thread.
#pragma once

#include <condition_variable>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/instrument_standin.h"

namespace pel {
class Application;
class MidiSystem;
}

class RtMidiIn;
class RtMidiOut;

namespace pel::test {

class StandInPort;

// Why the tests behind real ports cannot run here ("" when they can): no
// private JACK server (./test.sh starts one), or no MIDI system.
std::string PortsMissing(MidiSystem& system);

// Where a device list shows the port whose name starts with `prefix`; -1
// when it does not.
int IndexOf(const std::vector<std::string>& names, const std::string& prefix);

// Chooses the stand-in's two ports in the program's settings as Midi Setup
// would (by their place in the lists, no name kept yet) and the external
// keyboard off. False when the program's lists do not show them.
bool ChooseStandInPorts(Application& app, const StandInPort& port);

class StandInPort {
 public:
  // api: "JACK" or "ALSA". Throws when the ports cannot be made.
  StandInPort(InstrumentStandIn& standIn, const std::string& api, std::string clientName = "Triton stand-in");
  ~StandInPort();

  // Names of the two ports as the program's device lists show them (a
  // prefix of the listed name).
  std::string OutputPortName() const { return clientName_ + " out:Triton Out"; }
  std::string InputPortName() const { return clientName_ + " in:Triton In"; }

  // Waits until the stand-in has taken `count` messages in all.
  bool WaitForReceived(std::size_t count, int timeoutMs);
  // Runs f with the stand-in while the worker does not touch it.
  template <typename F>
  auto With(F f) {
    std::lock_guard<std::mutex> lock(standInMutex_);
    return f(standIn_);
  }

  void Arrived(const unsigned char* data, std::size_t size);

  // Each reply goes out this long after the message it answers arrived (as
  // an instrument that takes its time over every message, answering each in
  // turn, never holding one answer for another's time); 0: at once.
  void AnswerAfter(std::chrono::milliseconds delay);

 private:
  void Work();
  // Sends the replies that are due; returns when the next one is (max: none).
  std::chrono::steady_clock::time_point SendDue();

  InstrumentStandIn& standIn_;
  std::string clientName_;
  bool jack_ = false;
  std::chrono::microseconds jackGap_{0};
  std::unique_ptr<RtMidiIn> in_;
  std::unique_ptr<RtMidiOut> out_;
  std::mutex mutex_, standInMutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::chrono::steady_clock::time_point, Bytes>> queue_;
  std::deque<std::pair<std::chrono::steady_clock::time_point, Bytes>> replies_;
  std::chrono::milliseconds delay_{0};
  std::size_t taken_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace pel::test
