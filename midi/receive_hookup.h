// The receive side's links to the parts of the program that already exist:
// requests and slot dumps go out through the MIDI sender, a received mode
// change switches the editor's mode.
#pragma once

#include "app/mode_switch.h"
#include "midi/midi_sender.h"
#include "midi/receive_links.h"

namespace pel {

class MidiSenderLink : public ReceiveSender {
 public:
  explicit MidiSenderLink(MidiSender& midi) : midi_(midi) {}
  void RequestDump(int kind, int a, int b) override { midi_.RequestDump(kind, a, b); }
  void SendProgramBankSlot(const Bytes& program, int bank, int number, bool loopback) override {
    midi_.SendProgramBankSlot(program, bank, number, loopback);
  }
  void SendCombiBankSlot(const Bytes& combi, int bank, int number, bool loopback) override {
    midi_.SendCombiBankSlot(combi, bank, number, loopback);
  }
  void SendCurrentProgramDump(const Bytes& program) override { midi_.SendCurrentProgramDump(program); }
  void SendCurrentCombiDump(const Bytes& combi) override { midi_.SendCurrentCombiDump(combi); }

 private:
  MidiSender& midi_;
};

// The transfer steps and services that exist so far; the others do nothing
// until their owners plug in a fuller set.
class ModeSwitchServices : public ReceiveServices {
 public:
  explicit ModeSwitchServices(ModeSwitcher& modes) : modes_(modes) {}
  void SetMode(int mode) override { modes_.SetMode(mode); }

 private:
  ModeSwitcher& modes_;
};

}  // namespace pel
