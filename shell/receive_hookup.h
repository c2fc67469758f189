// The receive side's links to the parts of the program that already exist:
// requests and slot dumps go out through the MIDI sender, a received mode
// change switches the editor's mode, received global data are saved to the
// working-image store.
#pragma once

#include "midi/midi_sender.h"
#include "midi/receive_links.h"

namespace pel {

class Application;

class MidiSenderLink : public ReceiveSender {
 public:
  explicit MidiSenderLink(MidiSender& midi) : midi_(midi) {}
  void RequestDump(int kind, int a, int b) override { midi_.RequestDump(kind, a, b); }
  void SendCurrentProgramDump(const Bytes& program, const std::string& cause) override {
    midi_.SendCurrentProgramDump(program, cause);
  }
  void SendCurrentCombiDump(const Bytes& combi, const std::string& cause) override {
    midi_.SendCurrentCombiDump(combi, cause);
  }

 private:
  MidiSender& midi_;
};

// The transfer steps and services of the application. Those whose owners are
// not built yet do nothing; each owner adds its step here.
class ApplicationReceiveServices : public ReceiveServices {
 public:
  explicit ApplicationReceiveServices(Application& app) : app_(app) {}
  void SetMode(int mode) override;
  void SaveGlobalToStore() override;
  // What the MOSS copy buffer and the MOSS library make of the program bank
  // F's Copy Program and Add Current Program waited for.
  std::string PutIntoMossCopyBuffer(const Bytes& program) override;

 private:
  Application& app_;
};

}  // namespace pel
