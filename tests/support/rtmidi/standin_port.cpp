#include "support/rtmidi/standin_port.h"

#include <RtMidi.h>

#include <chrono>
#include <cstdlib>

#include "app/application.h"
#include "midi/rtmidi/rtmidi_system.h"

namespace pel::test {
namespace {

void OnStandInInput(double, std::vector<unsigned char>* message, void* user) {
  if (message && !message->empty()) static_cast<StandInPort*>(user)->Arrived(message->data(), message->size());
}

}  // namespace

StandInPort::StandInPort(InstrumentStandIn& standIn, const std::string& api, std::string clientName)
    : standIn_(standIn), clientName_(std::move(clientName)), jack_(api == "JACK") {
  const RtMidi::Api rtApi = jack_ ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
  if (jack_) jackGap_ = JackPieceGap();
  in_ = std::make_unique<RtMidiIn>(rtApi, clientName_ + " in", 1000);
  in_->setCallback(&OnStandInInput, this);
  in_->ignoreTypes(false, true, true);
  in_->openVirtualPort("Triton In");
  out_ = std::make_unique<RtMidiOut>(rtApi, clientName_ + " out");
  out_->openVirtualPort("Triton Out");
  worker_ = std::thread([this] { Work(); });
}

StandInPort::~StandInPort() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  worker_.join();
  in_.reset();
  out_.reset();
}

void StandInPort::Arrived(const unsigned char* data, std::size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.emplace_back(std::chrono::steady_clock::now(), Bytes(reinterpret_cast<const char*>(data), size));
  changed_.notify_all();
}

void StandInPort::AnswerAfter(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  delay_ = delay;
}

std::chrono::steady_clock::time_point StandInPort::SendDue() {
  for (;;) {
    Bytes reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (replies_.empty()) return std::chrono::steady_clock::time_point::max();
      if (replies_.front().first > std::chrono::steady_clock::now()) return replies_.front().first;
      reply = std::move(replies_.front().second);
      replies_.pop_front();
    }
    SendWholeMessage(*out_, jackGap_, reply);
  }
}

void StandInPort::Work() {
  for (;;) {
    const auto next = SendDue();
    Bytes message;
    std::chrono::steady_clock::time_point arrived;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto ready = [this] { return stop_ || !queue_.empty(); };
      if (next == std::chrono::steady_clock::time_point::max()) changed_.wait(lock, ready);
      else if (!changed_.wait_until(lock, next, ready)) continue;
      if (stop_) return;
      arrived = queue_.front().first;
      message = std::move(queue_.front().second);
      queue_.pop_front();
    }
    std::vector<Bytes> replies;
    {
      std::lock_guard<std::mutex> lock(standInMutex_);
      replies = standIn_.Feed(message);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (Bytes& reply : replies) replies_.emplace_back(arrived + delay_, std::move(reply));
      ++taken_;
    }
    changed_.notify_all();
  }
}

bool StandInPort::WaitForReceived(std::size_t count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return taken_ >= count; });
}

std::string PortsMissing(MidiSystem& system) {
  if (!std::getenv("JACK_DEFAULT_SERVER")) return "no private JACK server (run ./test.sh)";
  try {
    system.InputDevices();
  } catch (const MidiError& e) {
    return "no MIDI system: " + e.Description;
  }
  return {};
}

int IndexOf(const std::vector<std::string>& names, const std::string& prefix) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  return -1;
}

bool ChooseStandInPorts(Application& app, const StandInPort& port) {
  Settings& s = app.Config();
  s.MidiInIndex = IndexOf(app.Ports().InputDeviceNames(), port.OutputPortName());
  // (The output list starts with the default output.)
  s.MidiOutIndex = IndexOf(app.Ports().OutputDeviceNames(), port.InputPortName());
  s.MidiInName.clear();
  s.MidiOutName.clear();
  s.SetExtKeyboardActive(false);
  return s.MidiInIndex >= 0 && s.MidiOutIndex >= 1;
}

}  // namespace pel::test
