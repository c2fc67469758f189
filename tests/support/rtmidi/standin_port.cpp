#include "support/rtmidi/standin_port.h"

#include <RtMidi.h>

#include <chrono>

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
  queue_.emplace_back(reinterpret_cast<const char*>(data), size);
  changed_.notify_all();
}

void StandInPort::Work() {
  for (;;) {
    Bytes message;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      message = std::move(queue_.front());
      queue_.pop_front();
    }
    std::vector<Bytes> replies;
    {
      std::lock_guard<std::mutex> lock(standInMutex_);
      replies = standIn_.Feed(message);
    }
    for (const Bytes& reply : replies) SendWholeMessage(*out_, jackGap_, reply);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++taken_;
    }
    changed_.notify_all();
  }
}

bool StandInPort::WaitForReceived(std::size_t count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return taken_ >= count; });
}

}  // namespace pel::test
