#include "midi/rtmidi/rtmidi_system.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <RtMidi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdarg>
#include <iostream>
#include <utility>
#include <thread>

#include <unistd.h>

namespace pel {
namespace {

constexpr unsigned kInputQueue = 1000;
constexpr const char* kPortNames[2] = {"MIDI In", "Keyboard In"};
constexpr int kOutputPort = -1;

// JACK passes a SysEx message of more than 16 KB on as nothing at all, and a
// burst of pieces larger than its per-cycle buffer loses pieces: big messages
// go out in pieces with a short gap after each. The ALSA sequencer takes
// pieces through its encoder, which keeps the SysEx open between them.
constexpr std::size_t kJackPiece = 4096;
constexpr auto kMinimumJackGap = std::chrono::microseconds(2000);
constexpr std::size_t kAlsaPiece = 256;

void OnInput(double, std::vector<unsigned char>* message, void* user) {
  auto* slot = static_cast<std::pair<RtMidiSystem*, int>*>(user);
  if (message && !message->empty()) slot->first->Arrived(slot->second, message->data(), message->size());
}

void OnRtError(RtMidiError::Type type, const std::string& text, void* user) {
  if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
  auto* slot = static_cast<std::pair<RtMidiSystem*, int>*>(user);
  slot->first->Failed(slot->second, text);
}

// The system a failure is of, as the user knows it.
const char* SystemName(int api) { return api == RtMidi::UNIX_JACK ? "The JACK server" : "The ALSA sequencer"; }

// What the program says of a failure RtMidi reports: RtMidi's own text
// names its own functions, not what the user can do, and is not shown.
std::string ClientWords(int api) {
  return std::string(SystemName(api)) + " gave Pelmoranth no MIDI client. Start Pelmoranth again.";
}
std::string OpenWords(int api) { return std::string(SystemName(api)) + " did not open the port."; }
std::string SendWords(int api) {
  return std::string(SystemName(api)) + " did not take a message for the instrument: it may not have gone out.";
}
std::string PortErrorWords(int api, int port) {
  return std::string(SystemName(api)) +
         (port == kOutputPort ? " reported an error on the output: a message may not have gone out."
                              : " reported an error on this input: a message from it may have been lost.");
}

// Takes what the MIDI libraries print and drops it.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};
NullBuffer gNullBuffer;

void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}
void SilentJack(const char*) {}

bool IsOwnPort(const std::string& name, const std::string& client) {
  return name.rfind(client + ":", 0) == 0 || name.rfind(client + "-", 0) == 0;
}

// RtMidi port numbers of the ports that are not our own, with their names.
std::vector<unsigned> OtherPorts(RtMidi& midi, const std::string& client, std::vector<std::string>* names = nullptr);

// Whether a JACK server may be running: its socket is there. Opening a JACK
// client without a server still loads and opens the JACK library's metadata
// database (1.5 MB kept for the whole run), so the client is only tried when
// a server can answer.
bool JackServerSocketExists() {
  const char* env = std::getenv("JACK_DEFAULT_SERVER");
  const std::string server = env && *env ? env : "default";
  const std::string uid = std::to_string(getuid());
  std::error_code error;
  // JACK 2 puts the socket in /dev/shm; JACK 1 in a folder per user and server.
  for (const std::filesystem::path& socket :
       {std::filesystem::path("/dev/shm/jack_" + server + "_" + uid + "_0"),
        std::filesystem::path("/dev/shm/jack-" + uid + "/" + server + "/jack_0"),
        std::filesystem::path("/tmp/jack-" + uid + "/" + server + "/jack_0")})
    if (std::filesystem::exists(socket, error)) return true;
  return false;
}

// Whether the ALSA sequencer can be there: its device, or the one that loads
// it on demand. Without either, opening a sequencer client can only fail, and
// trying still reads and keeps the whole ALSA configuration.
bool AlsaSequencerDeviceExists() {
  std::error_code error;
  return std::filesystem::exists("/dev/snd/seq", error) || std::filesystem::exists("/dev/aloadSEQ", error);
}

}  // namespace

RtMidiSystem::RtMidiSystem(std::string clientName) : clientName_(std::move(clientName)) {
  for (int i = 0; i < 3; ++i) slots_[i] = {this, i < 2 ? i : kOutputPort};
  snd_lib_error_set_handler(&SilentAlsa);
  jack_set_error_function(&SilentJack);
  jack_set_info_function(&SilentJack);
  savedCerr_ = std::cerr.rdbuf(&gNullBuffer);
}

RtMidiSystem::~RtMidiSystem() {
  SetWake(nullptr);
  in_[0].reset();
  in_[1].reset();
  out_.reset();
  std::cerr.rdbuf(savedCerr_);
}

void RtMidiSystem::ChooseApi() {
  if (chosen_) return;
  // Said in the program's words, with what to do; the number is RtMidi's
  // (a driver error where the sequencer was not tried). Neither found, both
  // are looked for again at the next call: a sequencer loaded or a JACK
  // server started since is found then (Enable in Midi Setup).
  int number = RtMidiError::DRIVER_ERROR;
  const bool sequencer = AlsaSequencerDeviceExists();
  const bool jack = JackServerSocketExists();
  if (sequencer) {
    try {
      RtMidiIn probe(RtMidi::LINUX_ALSA, clientName_);
      api_ = RtMidi::LINUX_ALSA;
      chosen_ = true;
      return;
    } catch (const RtMidiError& e) {
      number = e.getType();
    }
  }
  if (jack) {
    try {
      // A JACK client only connects once it makes a port.
      RtMidiOut probe(RtMidi::UNIX_JACK, clientName_);
      probe.openVirtualPort("probe");
      probe.closePort();
      api_ = RtMidi::UNIX_JACK;
      chosen_ = true;
      return;
    } catch (const RtMidiError&) {
    }
  }
  throw MidiSystemUnavailable(number, NoMidiSystemText(sequencer, jack));
}

std::string RtMidiSystem::ApiName() const {
  if (!chosen_) return "";
  return api_ == RtMidi::UNIX_JACK ? "JACK" : "ALSA";
}

namespace {
std::vector<unsigned> OtherPorts(RtMidi& midi, const std::string& client, std::vector<std::string>* names) {
  std::vector<unsigned> ports;
  const unsigned n = midi.getPortCount();
  for (unsigned i = 0; i < n; ++i) {
    std::string name = midi.getPortName(i);
    if (name.empty() || IsOwnPort(name, client)) continue;
    ports.push_back(i);
    if (names) names->push_back(std::move(name));
  }
  return ports;
}
}  // namespace

std::vector<std::string> RtMidiSystem::DeviceNames(bool inputs) {
  ChooseApi();
  std::vector<std::string> names;
  try {
    if (inputs) {
      RtMidiIn lister(static_cast<RtMidi::Api>(api_), clientName_);
      OtherPorts(lister, clientName_, &names);
    } else {
      RtMidiOut lister(static_cast<RtMidi::Api>(api_), clientName_);
      OtherPorts(lister, clientName_, &names);
    }
  } catch (const RtMidiError& e) {
    throw MidiSystemUnavailable(e.getType(), ClientWords(api_));
  }
  return names;
}

std::vector<std::string> RtMidiSystem::InputDevices() { return DeviceNames(true); }

std::vector<std::string> RtMidiSystem::OutputDevices() { return DeviceNames(false); }

void RtMidiSystem::OpenInput(MidiInput which, int device) {
  CloseInput(which);
  ChooseApi();
  std::unique_ptr<RtMidiIn> in;
  try {
    in = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(api_), clientName_, kInputQueue);
  } catch (const RtMidiError& e) {
    throw MidiSystemUnavailable(e.getType(), ClientWords(api_));
  }
  try {
    // The device list as this port sees it: the index counts the devices that
    // are not our own ports.
    const std::vector<unsigned> ports = OtherPorts(*in, clientName_);
    if (device < 0 || device >= static_cast<int>(ports.size()))
      throw MidiPortError(RtMidiError::INVALID_PARAMETER, "There is no MIDI input device " + std::to_string(device) + ".");
    in->setCallback(&OnInput, &slots_[which]);
    in->ignoreTypes(false, true, true);  // SysEx in; timing clock and active sensing out
    in->openPort(ports[static_cast<std::size_t>(device)], kPortNames[which]);
    in->setErrorCallback(&OnRtError, &slots_[which]);
  } catch (const RtMidiError& e) {
    throw MidiPortError(e.getType(), OpenWords(api_));
  }
  in_[which] = std::move(in);
}

void RtMidiSystem::CloseInput(MidiInput which) {
  in_[which].reset();
  std::lock_guard<std::mutex> lock(mutex_);
  inbox_.erase(std::remove_if(inbox_.begin(), inbox_.end(), [which](const Event& e) { return e.port == which; }),
               inbox_.end());
}

bool RtMidiSystem::IsInputOpen(MidiInput which) const { return in_[which] != nullptr; }

void RtMidiSystem::OpenOutput(int device) {
  CloseOutput();
  ChooseApi();
  std::unique_ptr<RtMidiOut> out;
  try {
    out = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(api_), clientName_);
  } catch (const RtMidiError& e) {
    throw MidiSystemUnavailable(e.getType(), ClientWords(api_));
  }
  try {
    const std::vector<unsigned> ports = OtherPorts(*out, clientName_);
    const int index = device < 0 ? 0 : device;  // -1: the default output, the first device
    if (index >= static_cast<int>(ports.size()))
      throw MidiPortError(RtMidiError::INVALID_PARAMETER, "There is no MIDI output device " + std::to_string(device) + ".");
    out->openPort(ports[static_cast<std::size_t>(index)], "MIDI Out");
    out->setErrorCallback(&OnRtError, &slots_[2]);
  } catch (const RtMidiError& e) {
    throw MidiPortError(e.getType(), OpenWords(api_));
  }
  out_ = std::move(out);
  jackGap_ = api_ == RtMidi::UNIX_JACK ? JackPieceGap() : std::chrono::microseconds(0);
}

void RtMidiSystem::CloseOutput() { out_.reset(); }

bool RtMidiSystem::IsOutputOpen() const { return out_ != nullptr; }

std::chrono::microseconds JackPieceGap() {
  jack_status_t status{};
  jack_client_t* client = jack_client_open("pelmoranth-period", JackNoStartServer, &status);
  if (!client) return kMinimumJackGap;
  const jack_nframes_t frames = jack_get_buffer_size(client);
  const jack_nframes_t rate = jack_get_sample_rate(client);
  jack_client_close(client);
  if (rate == 0) return kMinimumJackGap;
  const auto period = std::chrono::microseconds(static_cast<long long>(frames) * 1000000 / rate);
  return std::max(kMinimumJackGap, period / 2 + std::chrono::microseconds(500));
}

void SendWholeMessage(RtMidiOut& out, std::chrono::microseconds jackGap, const Bytes& message) {
  if (message.empty()) return;
  const bool jack = jackGap.count() > 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
  const std::size_t piece = jack ? kJackPiece : kAlsaPiece;
  if (bytes[0] != 0xF0 || message.size() <= piece) {
    out.sendMessage(bytes, message.size());
    return;
  }
  for (std::size_t at = 0; at < message.size(); at += piece) {
    out.sendMessage(bytes + at, std::min(piece, message.size() - at));
    if (jack) std::this_thread::sleep_for(jackGap);
  }
}

void RtMidiSystem::Send(const Bytes& message) {
  if (!out_) throw MidiPortError(RtMidiError::INVALID_USE, "The MIDI output is not open.");
  try {
    SendWholeMessage(*out_, jackGap_, message);
  } catch (const RtMidiError& e) {
    throw MidiPortError(e.getType(), SendWords(api_));
  }
}

void RtMidiSystem::SetWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_ = std::move(wake);
}

void RtMidiSystem::Arrived(int port, const unsigned char* data, std::size_t size) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::int64_t at =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  inbox_.push_back({port, false, Bytes(reinterpret_cast<const char*>(data), size), at});
  if (wake_) wake_();
}

void RtMidiSystem::Failed(int port, const std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  inbox_.push_back({port, true, PortErrorWords(api_, port)});
  if (wake_) wake_();
}

void RtMidiSystem::DrainInbox() {
  for (;;) {
    Event e;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (inbox_.empty()) return;
      e = std::move(inbox_.front());
      inbox_.pop_front();
    }
    if (e.error) {
      if (OnError) OnError(e.port, e.data);
    } else if (OnReceived && (e.port == kInstrumentInput || e.port == kKeyboardInput)) {
      const std::int64_t outer = std::exchange(raising_, e.at);
      OnReceived(static_cast<MidiInput>(e.port), e.data);
      raising_ = outer;
    }
  }
}

}  // namespace pel
