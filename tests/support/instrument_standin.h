// A small model of the instrument for tests: it holds an image, answers the
// program's requests with the dumps the receive side expects, takes dumps
// and parameter changes, and answers ACK (23h), ERR (24h) or nothing. Its
// memory is an image of the model's own records: a dump or write of a record
// of another form is not taken and is answered with ERR.
// Driven in process (Feed a message, collect the replies) or behind a real
// MIDI port (see tests/support/rtmidi/).
#pragma once

#include <functional>
#include <map>
#include <string>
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
  // One stand-in is one instrument.
  InstrumentStandIn(const InstrumentStandIn&) = delete;
  InstrumentStandIn& operator=(const InstrumentStandIn&) = delete;

  // Takes one whole message and returns the replies (also given to OnReply).
  std::vector<Bytes> Feed(const Bytes& message);
  std::function<void(const Bytes& reply)> OnReply;

  // How dumps, parameter changes and write requests are answered.
  Answer AnswerWith = Answer::Ack;
  // When set, the requests too are answered as AnswerWith says (ERR, or
  // nothing) instead of with their dumps; with Ack they are answered as
  // always.
  bool RequestsToo = false;
  // When set, a dump or write request answered with ERR because AnswerWith
  // says so leaves the image as it was (unset: it is stored, then refused).
  bool RefusalKeeps = false;

  ModelProfile Profile;
  TritonImage Image;
  Bytes CurrentProgram;
  Bytes CurrentCombi;
  int Mode = 2;
  // What a sequence-data request (18h) is answered with: a 48h dump of these
  // bytes after the 10-byte message header.
  Bytes SequenceData = "SEQUENCE DATA 01";

  std::vector<Bytes> Received;  // every message taken, whole
  // Why each dump or write answered with ERR was not taken (the image's words).
  std::vector<std::string> Refused;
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

  // Record builders the tests compare with. A record of a part's size
  // (program 540/444/604, combination 448/352, drum kit 4112, pattern 320)
  // keeps to its part's record rule, as every record the instrument writes.
  static Bytes NamedRecord(const std::string& name, int length, int fill);

 private:
  void Reply(std::vector<Bytes>& out, Bytes reply);
  void Acknowledge(std::vector<Bytes>& out);
  // ACK when the image took the data (`why` empty), else ERR.
  void AcknowledgeTaken(std::vector<Bytes>& out, std::string why);
  Bytes Dump(int function, std::initializer_list<int> address, std::string_view data) const;
  std::string StoreProgramBank(int sysexBank, const Bytes& data);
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
