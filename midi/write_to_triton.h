// Storing the item being edited (the current program or combination) into a
// bank slot of the instrument, and of the image.
//
// With the instrument's own WRITE command the item first goes to the
// instrument's edit buffer as a current-item dump; the instrument's ACK of it
// sends the write request 11h, which stores the edit buffer at the chosen
// slot, and the instrument's ACK of that stores the item in the image (the
// pending act steps the write on, midi/pending_act.h). An ERR, or no answer
// within the ACK time-out, ends the write, said, and the image keeps what it
// held. Without the command the slot is written as every slot is (the
// shell's WriteSlot: banks/slot_writes.h WriteSlots, one act and one set of
// words), and the instrument's ACK of its dump stores it in the image.
//
// Either way, while the editor does not hold the selected slot's item (its
// selection went unanswered, MidiSender::SelectionFault), nothing is
// written as that slot's: said, naming the slot. An item the editor held
// before the selection, known to be a slot's own (an edit of it, kept while
// the selected slot's answer is missing), is still written into its own slot
// or another one, never into the slot selected (SlotSelections::WriteFault).
//
// The write request's bank byte carries the kind and the bank: bits 0-3 the
// SysEx bank number (the image bank, one less for an EXB program bank), bit 6
// set for a combination.
#pragma once

#include <functional>
#include <string>

#include "app/application.h"
#include "app/edit_buffer.h"

namespace pel {

int WriteRequestBankByte(const ModelProfile& p, bool programs, int imageBank);

// The letter(s) of a bank WRITE can store in ("A", an EXB bank's "xA" or
// "H"); empty for any other bank.
std::string WriteBankLabel(const ModelProfile& p, bool programs, int imageBank);

// Whether the Write dialog offers `bank` (image bank index) for the item
// being edited: a bank WRITE stores in, never the GM bank; a MOSS program
// of a MOSS bank only its own bank, and no other program a MOSS bank.
bool WriteOffersBank(const ModelProfile& p, const EditState& e, bool programs, int bank);

class PendingAct;

class WriteOperation {
 public:
  WriteOperation(Application& app, PendingAct& pending) : app_(app), pending_(pending) {}

  // The item being edited: the record built from the edit buffer, or the
  // last current item received when no editor page builds one, or else the
  // image's record at the current location.
  Bytes CurrentItem(bool programs);

  // Stores the current item at bank (image bank index) and number. With
  // the instrument's WRITE command (writeCommand) the item goes through the
  // instrument's edit buffer and the write request: the write waits for the
  // instrument's ACKs as the pending act kPendingWrite. Without
  // it a slot dump is sent (StoreInSlot). Either way it ends an act still
  // waiting for the instrument, said. An item the slot would not hold
  // (SendFault) is not written: nothing is sent, no write is left waiting,
  // and "Not written into C005: ..." says why, once.
  void WriteToTriton(bool programs, int bank, int number, bool writeCommand = false);
  // The store without the instrument's WRITE command: the slot written as
  // every slot is (WriteSlot), leaving the act waiting for the instrument as
  // it is. The slot of the image takes the item on the instrument's ACK of it
  // (at once where nothing reaches an instrument); refused or unanswered, the
  // slot keeps what it held, said. True when the item went out (or,
  // off-line, the slot holds it). `landed` runs once the slot took the item
  // (at once off line), `ended` once a write that waited has ended, however;
  // what `notTaken` says then is said after the write's own words when it
  // was refused or went unanswered, in the same message.
  bool StoreInSlot(bool programs, int bank, int number, std::function<void()> landed = {},
                   std::function<void()> ended = {}, std::function<std::string()> notTaken = {});
  // Why StoreInSlot would send nothing into bank and number, "" when it
  // would: "the GM bank cannot be written", the selection's fault, the slot's
  // refusal of the item ("it is a MOSS program of 604 bytes; Bank A holds
  // ...").
  std::string StoreFault(bool programs, int bank, int number);
  // Whether WRITE can store the item being edited in a slot other than bank
  // and number: one the Write dialog offers, which StoreFault lets it into.
  bool StoresElsewhere(bool programs, int bank, int number);
  // The steps of the write waiting (PendingWriteSlot): the instrument took
  // the item into its edit buffer, so the write request goes out; the
  // instrument wrote it, so the slot of the image takes the item sent.
  void SendPendingWriteRequest();
  void FinishPendingWrite();
  // A completed write with "Update Cubase Script" set rewrites the script.
  std::function<void()> ExportCubaseScript;
  // The one road of a slot written as an act of its own (WriteSlots, put
  // together by the shell): `item` goes into the slot as its dump, the
  // editor's slot takes it on the instrument's ACK (at once where nothing
  // reaches an instrument) and then `taken` runs; refused or unanswered the
  // slot keeps what it held, said in the road's one set of words, followed
  // by what `notTaken` says then, in the same message; `ended` runs once a
  // write that waited has ended, however. False when the road sent nothing
  // (and said why).
  std::function<bool(bool programs, int bank, int number, const Bytes& item, std::function<void()> taken,
                     std::function<void()> ended, std::function<std::string()> notTaken)>
      WriteSlot;
  // The slot of the image takes the item the instrument wrote with the
  // WRITE command, as every slot a write reached takes its record (the one
  // road of a slot taken on the instrument's ACK, put together by the shell:
  // banks/slot_takes.h TakeSlot; the current item is the edit buffer's
  // already). False when the image refused it.
  std::function<bool(bool programs, int bank, int number, const Bytes& item)> TakeWritten;
  // The item is in its slot of the image (the edit buffer now belongs there).
  std::function<void(bool programs, int bank, int number, EditBufferKey key)> Wrote;

 private:
  // The bank and slot are ones WRITE can store in (never a GM bank).
  bool Writable(bool programs, int bank, int number) const;
  // StoreFault of `item`.
  std::string FaultOf(bool programs, int bank, int number, const Bytes& item);
  // "" when the slot holds the item, else "Not written into C005: why.".
  std::string Refusal(bool programs, int bank, int number, const Bytes& item) const;
  // True when the slot holds the item; tells Wrote.
  bool Completed(bool programs, int bank, int number);
  // The slot of the image takes the item written (the instrument took it:
  // TakeWritten).
  void Store(bool programs, int bank, int number, const Bytes& item);
  Application& app_;
  PendingAct& pending_;
};

}  // namespace pel
