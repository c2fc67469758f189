// Received (or looped-back) program and combination dumps: the current item
// goes into the edit buffer and its pages, a bank or a slot into EditorImage.
// Every dump is stored the same way whoever asked for it: the act whose
// answer it was goes on from it (the conversation's Asker), never here.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "midi/receive_links.h"

namespace pel {

// The data of a bank, slot, drum kit or pattern dump: from byte 9 up to the
// closing F7, decoded; empty for a message too short to hold any.
Bytes DecodeDumpData(const Bytes& message);

class Application;

class DumpReceivers {
 public:
  DumpReceivers(Application& app, ReceiveParts& parts);

  // Current items, already decoded. A record the editor's own image would
  // not hold (SendFault: 540 or 604 (MOSS) bytes for a program and 448 for
  // a combination, 444 and 352 on the Triton LE, each of its part's form)
  // is refused: said (SayRefusedDump) unless `sayRefusal` is false (the act
  // whose answer it was says it in its own words). Returns why it was
  // refused, "" when taken. The key is the edit buffer's door's
  // (EditBufferDocument::Enter), which let the item through.
  std::string ReceiveCurrentProgram(const EditLoadKey& key, const Bytes& program, bool sayRefusal = true);
  std::string ReceiveCurrentCombi(const EditLoadKey& key, const Bytes& combi, bool sayRefusal = true);

  // Whole-bank dumps (4Ch/4Dh with bank nibble 1): bank is the SysEx bank
  // number; the data start at byte 9 of the message.
  void ReceiveProgramBank(int bank, const Bytes& message);
  void ReceiveCombiBank(int bank, const Bytes& message);
  // Stores raw bank data, exactly 128 records of the bank's record size, into
  // an image bank through the image's gate and shows it; "" when taken, else
  // why not (data of another length or form, a regular bank for the MOSS
  // bank F), and the bank stays as it was.
  std::string StoreProgramBank(int imageBank, const Bytes& data);
  std::string StoreCombiBank(int imageBank, const Bytes& data);
  // 128 records, already cut, into an image bank the same way.
  std::string PlaceBank(bool programs, int imageBank, std::vector<Bytes> records);
  // Records for some slots of an image bank, by number: the others keep
  // what they hold (TritonImage::PutProgramSlots).
  std::string PlaceSlots(bool programs, int imageBank, std::map<int, Bytes> records);
  // A dump of another form than the place it is for: said in the message
  // window, as a receive run's other failures are, and counted (a receive
  // run whose own answer it was stops).
  void SayRefusedDump(const std::string& what, const std::string& why);
  // How many dumps were refused so far.
  int RefusedCount() const { return refused_; }

  // Slot dumps (bank nibble 2): bank is the SysEx bank number, number 0-127.
  // A slot whose data are not one record of the bank's form is refused
  // (SayRefusedDump).
  void ReceiveProgramSlot(int bank, int number, const Bytes& message);
  void ReceiveCombiSlot(int bank, int number, const Bytes& message);
  void ReceiveExbProgramSlot(int bank, int number, const Bytes& message);
  void ReceiveExbCombiSlot(int bank, int number, const Bytes& message);

  // Builds the current record from its edit buffer, stores it in its image
  // slot and sends it as the current-item dump (which loops back); `cause`
  // names the road for the act it ends (MidiSender::SendCurrentProgramDump).
  void SendCurrentProgram(const std::string& cause);
  void SendCurrentCombi(const std::string& cause);

  // True for the lengths a current program or combination may have.
  bool IsCurrentProgramLength(std::size_t n) const;
  bool IsCurrentCombiLength(std::size_t n) const;
  // Record size of every slot of an image bank (0 outside the image).
  int ProgramBankRecordSize(int imageBank) const;
  int CombiBankRecordSize(int imageBank) const;
  // Image bank of a SysEx bank number: internal banks as they are, EXB program
  // banks one further on (the GM bank lies between); -1 for a bank the model
  // does not have.
  int ProgramImageBankOf(int sysexBank) const;
  int CombiImageBankOf(int sysexBank) const;

 private:
  // The gate's answer `why` for a bank (or its slots): "" shows the bank
  // again; a refusal is given back as it is.
  std::string Placed(bool programs, int imageBank, std::string why);
  // A current item refused (said when `say`): returns `why`.
  std::string RefuseCurrentDump(bool programs, bool say, const std::string& why);
  // Stores one slot dump of SysEx bank `bank` in its cell when it holds one
  // record of the bank's form; anything else is said (SayRefusedDump).
  bool StoreSlot(bool programs, int bank, int number, const Bytes& message);
  // Why a dump for SysEx bank `bank` has no place: "the Triton KBD has no
  // program bank of number 9".
  std::string NoBankFault(bool programs, int bank) const;

  Application& app_;
  ReceiveParts& parts_;
  int refused_ = 0;
};

}  // namespace pel
