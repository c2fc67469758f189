// A small model of the instrument for tests: it holds an image, answers the
// program's requests with the dumps the receive side expects, takes dumps
// and parameter changes, and answers ACK (23h), ERR (24h) or nothing.
// Driven in process (Feed a message, collect the replies) or behind a real
// MIDI port (see tests/support/rtmidi/).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/triton_image.h"
#include "midi/midi_sender.h"

namespace pel::test {

class InstrumentStandIn {
 public:
  enum class Answer { Ack, Err, Silent };

  // A Triton of the model code (80, 81, 82, 99) on a global channel 0-15.
  // Every record of the image is filled and named after its place
  // ("P00-000" program bank 0 slot 0, "C01-005", "K007", "A012").
  explicit InstrumentStandIn(int modelCode = kModelTriton, bool extreme = false, int globalChannel = 0);

  // Takes one whole message and returns the replies (also given to OnReply).
  std::vector<Bytes> Feed(const Bytes& message);
  std::function<void(const Bytes& reply)> OnReply;

  // How dumps, parameter changes and write requests are answered.
  Answer AnswerWith = Answer::Ack;

  ModelProfile Profile;
  TritonImage Image;
  Bytes CurrentProgram;
  Bytes CurrentCombi;
  int Mode = 2;
  // What a sequence-data request (18h) is answered with: a 48h dump of these
  // bytes after the 10-byte message header.
  Bytes SequenceData = "SEQUENCE DATA 01";

  std::vector<Bytes> Received;  // every message taken, whole
  // Values set by parameter changes, by their address bytes (function byte
  // and the bytes before the value).
  std::map<Bytes, int> Parameters;
  int ParameterValue(int mode, int group, int parameter) const;

  // Image bank of a SysEx program bank number (the GM bank is skipped).
  int ProgramImageBank(int sysexBank) const;
  // The whole bank as one string of 128 records.
  Bytes ProgramBankData(int imageBank) const;
  Bytes CombiBankData(int imageBank) const;
  Bytes AllDrumKitData() const;
  Bytes AllPatternData() const;
  Bytes Header() const { return Profile.SysExHeader; }

  // Record builders the tests compare with.
  static Bytes NamedRecord(const std::string& name, int length, int fill);

 private:
  void Reply(std::vector<Bytes>& out, Bytes reply);
  void Acknowledge(std::vector<Bytes>& out);
  Bytes Dump(int function, std::initializer_list<int> address, std::string_view data) const;
  void StoreProgramBank(int sysexBank, const Bytes& data);
};

// An output that feeds every message to a stand-in and hands its replies to
// Receive (the program's input side). Also records what was sent.
class StandInOutput : public MidiOutput {
 public:
  explicit StandInOutput(InstrumentStandIn& standIn) : standIn_(standIn) {}
  void SendMessage(const Bytes& message) override;
  std::function<void(const Bytes& reply)> Receive;
  std::vector<Bytes> Sent;

 private:
  InstrumentStandIn& standIn_;
};

}  // namespace pel::test
