// The MIDI system over RtMidi: ALSA when its sequencer is there, else JACK
// when a JACK server runs; with neither, every call throws
// MidiSystemUnavailable and the program stays off-line, until a call (a
// later Enable) finds one. Every failure is
// told in the program's words, never in RtMidi's.
//
// RtMidi receives on its own thread. Each whole message is put in an inbox
// and the Wake function is called (from that thread); the program's thread
// then runs DrainInbox, which raises OnReceived and OnError there.
#pragma once

#include <streambuf>

#include <chrono>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "midi/midi_ports.h"

class RtMidiIn;
class RtMidiOut;

namespace pel {

class RtMidiSystem : public MidiSystem {
 public:
  // clientName names the program's ports in the MIDI system; our own ports
  // are left out of the device lists.
  explicit RtMidiSystem(std::string clientName = "Pelmoranth");
  ~RtMidiSystem() override;
  RtMidiSystem(const RtMidiSystem&) = delete;
  RtMidiSystem& operator=(const RtMidiSystem&) = delete;

  std::vector<std::string> InputDevices() override;
  std::vector<std::string> OutputDevices() override;
  void OpenInput(MidiInput which, int device) override;
  void CloseInput(MidiInput which) override;
  bool IsInputOpen(MidiInput which) const override;
  void OpenOutput(int device) override;
  void CloseOutput() override;
  bool IsOutputOpen() const override;
  // A SysEx message longer than one piece goes out as consecutive pieces
  // (the first starting with F0, the last ending with F7), paced so that
  // none is dropped; the receiving side joins them into one message.
  void Send(const Bytes& message) override;

  // "ALSA" or "JACK" once the system was first used, else "".
  std::string ApiName() const;

  // Called on RtMidi's thread whenever the inbox gets something; it must
  // only post DrainInbox to the program's thread. Set and cleared safely
  // while messages arrive.
  void SetWake(std::function<void()> wake);
  // Raises OnReceived / OnError for everything in the inbox, in arrival order.
  void DrainInbox();
  void RaiseArrived() override { DrainInbox(); }
  std::int64_t ArrivedAtMs() const override { return raising_; }

  // Called on RtMidi's thread. A failure is raised in the program's words:
  // RtMidi's own text is not shown.
  void Arrived(int port, const unsigned char* data, std::size_t size);
  void Failed(int port, const std::string& rtMidiText);

 private:
  // RtMidi, the ALSA library and JACK print their errors on the terminal;
  // the program reports a failure once, in its own message, so their
  // printing is kept off while this system lives.
  std::streambuf* savedCerr_ = nullptr;
  struct Event {
    int port;
    bool error;
    Bytes data;
    std::int64_t at = -1;  // steady-clock ms of its arrival
  };
  // Tries ALSA, then JACK. The back-end found is kept for the whole run;
  // while neither answers, each call asks both again (each asked only when
  // its device or server socket is there), so that one made ready since
  // (the sequencer module loaded, a JACK server started) is found.
  void ChooseApi();
  std::vector<std::string> DeviceNames(bool inputs);

  std::string clientName_;
  int api_ = 0;  // RtMidi::Api once chosen
  std::chrono::microseconds jackGap_{0};  // pause between pieces on JACK
  bool chosen_ = false;
  std::unique_ptr<RtMidiIn> in_[2];
  std::unique_ptr<RtMidiOut> out_;
  std::pair<RtMidiSystem*, int> slots_[3];  // callback contexts: two inputs, the output

  mutable std::mutex mutex_;
  std::deque<Event> inbox_;
  std::function<void()> wake_;
  std::int64_t raising_ = -1;  // the arrival of the message OnReceived raises
};

// The pause after each piece of a long SysEx message on JACK: RtMidi hands
// its JACK output a 16 KB buffer that the server empties once a period, and
// drops what does not fit; at most two 4 KB pieces go out per period. Asks
// the running server for its period (2 ms when it cannot be asked).
std::chrono::microseconds JackPieceGap();

// Sends one whole message on an open RtMidi output: a SysEx message longer
// than one piece goes out in consecutive pieces, on JACK with jackGap after
// each (jackGap 0: ALSA). Throws RtMidiError.
void SendWholeMessage(RtMidiOut& out, std::chrono::microseconds jackGap, const Bytes& message);

}  // namespace pel
