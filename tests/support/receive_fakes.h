// Recording stand-ins for the parts of the program the receive side calls,
// and hand-made SysEx messages for feeding it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/timer.h"
#include "midi/midi_sender.h"
#include "midi/receive_links.h"

namespace pel::test {

// Every call of every fake, in call order ("RequestDump 28 0 1").
struct CallLog {
  std::vector<std::string> Calls;
  void Add(std::string call) { Calls.push_back(std::move(call)); }
  // Calls that start with prefix, in order.
  std::vector<std::string> Starting(const std::string& prefix) const;
  void Clear() { Calls.clear(); }
};

class RecordingSender : public ReceiveSender {
 public:
  explicit RecordingSender(CallLog& log) : log_(log) {}
  void RequestDump(int kind, int a, int b) override;
  void SendCurrentProgramDump(const Bytes& program, const std::string& cause) override;
  void SendCurrentCombiDump(const Bytes& combi, const std::string& cause) override;
  std::vector<Bytes> Records;  // the records of the dumps sent, in order

 private:
  CallLog& log_;
};

class RecordingPages : public EditorPages {
 public:
  RecordingPages(CallLog& log, const Flags& flags) : log_(log), flags_(flags) {}
  void UpdateProgram(const Bytes& body) override;
  void UpdateCombi(const Bytes& body) override;
  void UpdateSeq(const Bytes& body) override;
  void ApplyDrumKitParameterChange(const Bytes& body) override;
  void ApplyPatternParameterChange(const Bytes& body) override;
  void LoadProgramIntoEditor(const EditLoadKey& key, const Bytes& program) override;
  void LoadCombiIntoEditor(const EditLoadKey& key, const Bytes& combi) override;
  Bytes BuildCurrentProgram() override;
  Bytes BuildCurrentCombi() override;
  void ReceiveAllDrumKitsDump(const Bytes& message, bool fromInstrument) override;
  void ReceiveDrumKitDump(int kit, const Bytes& record, bool fromInstrument) override;
  void ReceiveAllPatternsDump(const Bytes& message, bool fromInstrument) override;
  void ReceivePatternDump(int pattern, const Bytes& record, bool fromInstrument) override;

  std::vector<Bytes> Bodies;          // every change body applied, in order
  std::vector<bool> ApplyingWhile;    // ApplyingReceivedData at each call
  Bytes LoadedProgram, LoadedCombi;   // the last records loaded
  Bytes BuiltProgram, BuiltCombi;     // what the Build members return

 private:
  void Note(const std::string& call);
  CallLog& log_;
  const Flags& flags_;
};

class RecordingWindows : public ReceiveWindows {
 public:
  explicit RecordingWindows(CallLog& log) : log_(log) {}
  void ShowCurrentProgramName(const std::string& name) override;
  void ShowCurrentCombiName(const std::string& name) override;
  void RefreshProgramBankGrid(int bank) override;
  void RefreshCombiBankGrid(int bank) override;
  void RefreshProgramGridRow(int bank, int number) override;
  void RefreshCombiGridRow(int bank, int number) override;
  void RefreshProgramProperty() override;
  void RefreshCombiProperty() override;
  void DisplayGlobals(const Bytes& global) override;
  void FinishTransmittingWindow() override;
  void ShowSongChooser() override;
  void SetMidiSetupCaption(const std::string& text) override;
  void SetGlobalChannelLabel(int channelFrom1) override;

  std::string MidiSetupCaption;
  int GlobalChannelLabel = -1;

 private:
  CallLog& log_;
};

class RecordingServices : public ReceiveServices {
 public:
  explicit RecordingServices(CallLog& log) : log_(log) {}
  void SetMode(int mode) override;
  void SendPendingWriteRequest() override;
  void FinishPendingWrite() override;
  std::string PutIntoMossCopyBuffer(const Bytes& program) override;
  void SaveGlobalToStore() override;
  // What the write request sends (the fixture enters it in the conversation,
  // as the real one goes out to the instrument); may be empty.
  std::function<void()> WriteRequestSent;

 private:
  CallLog& log_;
};

// Hands out ManualTimers and keeps a pointer to each, in creation order.
class ManualTimers {
 public:
  TimerFactory Factory();
  ManualTimer& operator[](std::size_t i) { return *timers_.at(i); }
  std::size_t size() const { return timers_.size(); }

 private:
  std::vector<ManualTimer*> timers_;
};

// A MIDI output that keeps what the program sends.
class OutputLog : public MidiOutput {
 public:
  void SendMessage(const Bytes& message) override { Sent.push_back(message); }
  std::vector<Bytes> Sent;
};

// An application on a model whose receive side calls a full set of recording
// fakes. Its MIDI output keeps what is sent (nothing while off-line).
struct ReceiveFixture {
  explicit ReceiveFixture(int model = kModelTriton, bool extreme = false);
  OutputLog Output;
  // Made without timers: its timers are ManualTimers, and the conversation's
  // deadlines count by a manual clock (support/conversation_clock.h).
  Application App;
  CallLog Log;
  RecordingSender Sender{Log};
  RecordingPages Pages{Log, App.RunFlags()};
  RecordingWindows Windows{Log};
  RecordingServices Services{Log};
  // The four recording parts (the application's acts are its own: they are
  // given their answers through the conversation).
  ReceiveLinks Links();
};

// SysEx messages made by hand: the header of the profile (F0 42 3n id), the
// given bytes, then F7.
Bytes KorgMessage(const ModelProfile& p, std::initializer_list<int> bytes, const Bytes& tail = {});
// A current-item dump (40h, 49h, 51h): header, function, 00, 7-bit data, F7.
Bytes ItemDump(const ModelProfile& p, int function, const Bytes& data, int second = 0);
// A bank (4Ch/4Dh, bank nibble 1) or slot (nibble 2) dump.
Bytes BankDump(const ModelProfile& p, int function, int bank, const Bytes& data);
Bytes SlotDump(const ModelProfile& p, int function, int bank, int number, const Bytes& data);
// A record of n bytes whose bytes all carry the value `fill` (name included).
Bytes Filled(int n, int fill);

}  // namespace pel::test
