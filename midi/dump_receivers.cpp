/*
 * Takes received program and combination dumps into the editor and sends the edited items out. A
 * bank or slot dump has its SysEx bank number turned into an image bank, its data decoded and
 * offered to the image, and the matching grid refreshed once the image accepts. A current item
 * goes into the edit state and its pages after passing SendFault. Faults travel as strings, where
 * an empty one means taken; SayRefusedDump shows the others and counts them in refused_. Sending
 * runs the other way: the record is built from the pages, checked, offered to its slot and then
 * sent.
 */
#include "midi/dump_receivers.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/application.h"
#include "app/codec.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "app/sent_acts.h"
#include "midi/midi_sender.h"
#include "midi/sysex_messages.h"

namespace pel {
namespace {

// Slots are numbered from 0, so the 128 slots of a bank end at 127.
constexpr int kLastSlot = 127;

// rec::Mid counts from 1, so this is the first 16 bytes of the record.
std::string RecordName(const Bytes& record) { return rec::Mid(record, 1, 16); }


// The act of the editor's item sent as the instrument's current one (the
// tool bar's SEND, an effect put into it): `item` "program A010".
SentActs::Act CurrentItemSent(const std::string& kind, const std::string& item) {
  // The lambdas capture `kind` and `item` by copy because the act is returned and they run after
  // this function's arguments are gone.
  SentActs::Act act;
  act.Refused = [kind, item](const std::string& why) {
    // `why` opens the sentence, hence the capital put on its first letter below. The text holds
    // fixed words too, so text[0] exists even when `why` is empty. The cast to unsigned char
    // matters because toupper is undefined for negative char values.
    std::string text = why + ": the " + kind + " being edited (" + item + ") did not go into its edit buffer.";
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
  };
  // Without an answer nobody knows whether the dump arrived, so the wording says "may not have",
  // where a refusal says "did not".
  act.Unanswered = [kind, item](const std::string& why) {
    return "The " + kind + " being edited (" + item + ") may not have gone into the edit buffer: " + why + ".";
  };
  // The edit buffer is no memory the Memory Protect guards.
  act.IntoMemory = false;
  return act;
}

}  // namespace

Bytes DecodeDumpData(const Bytes& message) {
  // Eight header bytes and the closing byte make nine, so ten is the least that carries data. The
  // test also keeps size() - 9 from wrapping round and substr from throwing on a message shorter
  // than its start. A 12-byte message yields the three bytes at indexes 8 to 10.
  if (message.size() < 10) return {};
  return DecodeSysexData(std::string_view(message).substr(8, message.size() - 9));
}

DumpReceivers::DumpReceivers(Application& app, ReceiveParts& parts) : app_(app), parts_(parts) {}

// ---- sizes and bank numbers ----

bool DumpReceivers::IsCurrentProgramLength(std::size_t n) const {
  // The LE has one program length; the other models accept either the ordinary or the MOSS one,
  // whichever bank is selected.
  if (app_.Profile().IsLE()) return n == static_cast<std::size_t>(app_.Profile().ProgramRecordLength());
  return n == static_cast<std::size_t>(form::kProgram) || n == static_cast<std::size_t>(form::kMossProgram);
}

bool DumpReceivers::IsCurrentCombiLength(std::size_t n) const {
  return n == static_cast<std::size_t>(app_.Profile().CombiRecordLength());
}

int DumpReceivers::ProgramBankRecordSize(int imageBank) const {
  // The pel:: is needed: inside the class the plain name finds this method and hides the free
  // function.
  return pel::ProgramBankRecordSize(app_.Profile(), imageBank);
}

int DumpReceivers::CombiBankRecordSize(int imageBank) const {
  return pel::CombiBankRecordSize(app_.Profile(), imageBank);
}

int DumpReceivers::ProgramImageBankOf(int sysexBank) const { return ProgramImageBankOfSysex(app_.Profile(), sysexBank); }

int DumpReceivers::CombiImageBankOf(int sysexBank) const { return CombiImageBankOfSysex(app_.Profile(), sysexBank); }

// ---- current items ----

std::string DumpReceivers::RefuseCurrentDump(bool programs, bool say, const std::string& why) {
  // `why` is returned whether or not it is shown, so the caller can pass it straight on as its own
  // result.
  if (say) SayRefusedDump(programs ? "current program dump" : "current combination dump", why);
  return why;
}

std::string DumpReceivers::ReceiveCurrentProgram(const EditLoadKey& key, const Bytes& program, bool sayRefusal) {
  // Checked ahead of every change, so a refused program leaves the edit state, the window and the
  // pages as they were.
  if (std::string why = SendFault(app_.Image(), SendPlace::CurrentProgram, 0, 0, program); !why.empty())
    return RefuseCurrentDump(true, sayRefusal, why);
  AppState& s = app_.State();
  s.Edit.CurrentProgram = program;
  parts_.Windows().ShowCurrentProgramName(RecordName(program));
  // The former value is kept and put back after the load, so that a load running while the flag is
  // already set does not clear it for the outer one.
  const bool applying = s.Run.ApplyingReceivedData;
  s.Run.ApplyingReceivedData = true;
  parts_.Pages().LoadProgramIntoEditor(key, program);
  s.Run.ApplyingReceivedData = applying;
  parts_.Windows().RefreshProgramProperty();
  return {};
}

std::string DumpReceivers::ReceiveCurrentCombi(const EditLoadKey& key, const Bytes& combi, bool sayRefusal) {
  // As with a program, the check comes first and a refused combination changes nothing here.
  if (std::string why = SendFault(app_.Image(), SendPlace::CurrentCombi, 0, 0, combi); !why.empty())
    return RefuseCurrentDump(false, sayRefusal, why);
  AppState& s = app_.State();
  s.Edit.CurrentCombi = combi;
  parts_.Windows().ShowCurrentCombiName(RecordName(combi));
  s.Run.ApplyingReceivedData = true;
  parts_.Pages().LoadCombiIntoEditor(key, combi);
  s.Run.ApplyingReceivedData = false;
  parts_.Windows().RefreshCombiProperty();
  return {};
}

// ---- whole banks ----

namespace {

// 128 records of `size` bytes cut from a bank dump's data; none when the
// data are not exactly that.
std::vector<Bytes> BankRecords(const Bytes& data, int size) {
  // The size test comes first because a bank outside the image has record size 0, and empty data
  // would then match 0 * 128. With 540-byte records the data must be exactly 69120 bytes.
  if (size <= 0 || data.size() != static_cast<std::size_t>(size) * TritonImage::kSlots) return {};
  std::vector<Bytes> records;
  records.reserve(TritonImage::kSlots);
  // Positions count from 1: with 540-byte records, slot 0 starts at 1 and slot 2 at 1081.
  for (int a = 0; a < TritonImage::kSlots; ++a) records.push_back(rec::Mid(data, 1 + a * size, size));
  return records;
}

// Why a bank dump's data are no bank of `size`-byte records.
std::string BankDataFault(const TritonImage& image, bool programs, int bank, std::size_t length, int size) {
  // Looks for a known record size whose full bank has this length. On a match the data are a bank
  // of some form, and the image words why that form does not suit this one. The lambda is generic
  // so that it can walk both the program and the combination size lists.
  const auto sizeOf = [&](const auto& sizes) -> std::string {
    for (const int other : sizes)
      if (length == static_cast<std::size_t>(form::BankSize(other)))
        return image.BankSizeFault(programs, bank, static_cast<std::size_t>(other));
    return {};
  };
  if (std::string fault = programs ? sizeOf(form::kProgramSizes) : sizeOf(form::kCombiSizes); !fault.empty())
    return fault;
  // Reached when the length fits no known bank, or when the image found no fault with the size
  // that did fit; the plain byte count is then the explanation.
  return "its " + std::to_string(length) + " bytes are not 128 " + (programs ? "programs" : "combinations") + " of " +
         std::to_string(size) + " bytes";
}

}  // namespace

// The Put call is an argument of Placed, so the image has already taken or refused the records
// when Placed decides whether to refresh.
std::string DumpReceivers::PlaceBank(bool programs, int imageBank, std::vector<Bytes> records) {
  return Placed(programs, imageBank, programs ? app_.Image().PutProgramBank(imageBank, std::move(records))
                                              : app_.Image().PutCombiBank(imageBank, std::move(records)));
}

std::string DumpReceivers::PlaceSlots(bool programs, int imageBank, std::map<int, Bytes> records) {
  return Placed(programs, imageBank, programs ? app_.Image().PutProgramSlots(imageBank, std::move(records))
                                              : app_.Image().PutCombiSlots(imageBank, std::move(records)));
}

std::string DumpReceivers::Placed(bool programs, int imageBank, std::string why) {
  // A refusal skips the refresh, since the grid still shows what the bank holds.
  if (!why.empty()) return why;
  if (programs)
    parts_.Windows().RefreshProgramBankGrid(imageBank);
  else
    parts_.Windows().RefreshCombiBankGrid(imageBank);
  return {};
}

std::string DumpReceivers::StoreProgramBank(int imageBank, const Bytes& data) {
  const int size = ProgramBankRecordSize(imageBank);
  std::vector<Bytes> records = BankRecords(data, size);
  // An empty list can only mean a wrong length, because a successful cut always gives 128 records.
  if (records.empty()) return BankDataFault(app_.Image(), true, imageBank, data.size(), size);
  return PlaceBank(true, imageBank, std::move(records));
}

std::string DumpReceivers::StoreCombiBank(int imageBank, const Bytes& data) {
  const int size = CombiBankRecordSize(imageBank);
  std::vector<Bytes> records = BankRecords(data, size);
  if (records.empty()) return BankDataFault(app_.Image(), false, imageBank, data.size(), size);
  return PlaceBank(false, imageBank, std::move(records));
}

// Call it only when the dump changed nothing, as the message promises that to the user.
void DumpReceivers::SayRefusedDump(const std::string& what, const std::string& why) {
  // Counted: a receive run whose own answer this was stops (what follows
  // would be asked of a bank the editor did not take).
  ++refused_;
  app_.Ui().ShowMessage("The received " + what + " was not taken: " + why + ".\nNothing was replaced.");
}

// Why a dump for SysEx bank `bank` has no place: the model has no such bank.
std::string DumpReceivers::NoBankFault(bool programs, int bank) const {
  // Names the bank by its SysEx number because there is no image bank whose name could be used.
  return "the " + app_.Profile().ModelName + " has no " + (programs ? "program" : "combination") +
         " bank of number " + std::to_string(bank);
}

void DumpReceivers::ReceiveProgramBank(int bank, const Bytes& message) {
  const int image = ProgramImageBankOf(bank);
  // Must precede the store and the naming below, both of which need a real image bank.
  if (image < 0) {
    SayRefusedDump("program bank dump", NoBankFault(true, bank));
    return;
  }
  if (std::string why = StoreProgramBank(image, DecodeDumpData(message)); !why.empty()) {
    SayRefusedDump("program bank dump for " + ImageBankName(app_.Profile(), true, image), why);
    return;
  }
}

void DumpReceivers::ReceiveCombiBank(int bank, const Bytes& message) {
  const int image = CombiImageBankOf(bank);
  if (image < 0) {
    SayRefusedDump("combination bank dump", NoBankFault(false, bank));
    return;
  }
  if (std::string why = StoreCombiBank(image, DecodeDumpData(message)); !why.empty()) {
    SayRefusedDump("combination bank dump for " + ImageBankName(app_.Profile(), false, image), why);
    return;
  }
}

// ---- single slots ----

bool DumpReceivers::StoreSlot(bool programs, int bank, int number, const Bytes& message) {
  const int imageBank = programs ? ProgramImageBankOf(bank) : CombiImageBankOf(bank);
  if (imageBank < 0) {
    SayRefusedDump(programs ? "program dump" : "combination dump", NoBankFault(programs, bank));
    return false;
  }
  if (number < 0 || number > kLastSlot) return false;
  Bytes data = DecodeDumpData(message);
  // Only one branch of the conditional runs, so `data` is moved from once.
  const std::string why =
      programs ? app_.Image().PutProgram(imageBank, number, std::move(data)) : app_.Image().PutCombi(imageBank, number, std::move(data));
  if (!why.empty()) {
    SayRefusedDump(programs ? "program dump" : "combination dump", why);
    return false;
  }
  if (programs)
    parts_.Windows().RefreshProgramGridRow(imageBank, number);
  else
    parts_.Windows().RefreshCombiGridRow(imageBank, number);
  return true;
}

void DumpReceivers::ReceiveProgramSlot(int bank, int number, const Bytes& message) {
  // Both roads end in StoreSlot with the bank number unchanged; the shift to the image bank is
  // made there by ProgramImageBankOf, so it must not be made here as well.
  if (bank >= app_.Profile().ProgramBankCount) {
    ReceiveExbProgramSlot(bank, number, message);
    return;
  }
  StoreSlot(true, bank, number, message);
}

void DumpReceivers::ReceiveExbProgramSlot(int bank, int number, const Bytes& message) {
  StoreSlot(true, bank, number, message);
}

void DumpReceivers::ReceiveCombiSlot(int bank, int number, const Bytes& message) {
  if (bank >= app_.Profile().CombiBankCount) {
    ReceiveExbCombiSlot(bank, number, message);
    return;
  }
  StoreSlot(false, bank, number, message);
}

void DumpReceivers::ReceiveExbCombiSlot(int bank, int number, const Bytes& message) {
  StoreSlot(false, bank, number, message);
}

// ---- sending the current items ----

void DumpReceivers::SendCurrentProgram(const std::string& cause) {
  const Bytes program = parts_.Pages().BuildCurrentProgram();
  // A record of another length, an empty one included, ends the act silently before anything is
  // stored or sent.
  if (!IsCurrentProgramLength(program.size())) return;
  const EditState& e = app_.State().Edit;
  const std::string slot = "program " + ImageSlotName(app_.Profile(), true, e.CurrentProgramBank, e.CurrentProgramNumber);
  // The editor's program is not the selected slot's: stored there, it would
  // replace the slot's program with another one.
  if (const std::string why = app_.Midi().SelectionFault(true); !why.empty()) {
    app_.Ui().ShowMessage("The program being edited was neither stored into " + slot + " nor sent: " + why + ".");
    return;
  }
  // Into its slot when the slot takes it (a MOSS program only in bank F).
  if (app_.Image().PutProgram(e.CurrentProgramBank, e.CurrentProgramNumber, program).empty())
    parts_.Windows().RefreshProgramGridRow(e.CurrentProgramBank, e.CurrentProgramNumber);
  // The dump is sent even if the slot did not take the program. The lambda borrows `program` and
  // `cause` by reference, so it has to run before this method returns.
  app_.Sends().Send(CurrentItemSent("program", slot),
                               [&] { parts_.Sender().SendCurrentProgramDump(program, cause); });
}

void DumpReceivers::SendCurrentCombi(const std::string& cause) {
  const Bytes combi = parts_.Pages().BuildCurrentCombi();
  if (!IsCurrentCombiLength(combi.size())) return;
  const EditState& e = app_.State().Edit;
  const std::string slot =
      "combination " + ImageSlotName(app_.Profile(), false, e.CurrentCombiBank, e.CurrentCombiNumber);
  // Must stay ahead of PutCombi: the message says that nothing was stored, and the slot would
  // otherwise be overwritten with another combination.
  if (const std::string why = app_.Midi().SelectionFault(false); !why.empty()) {
    app_.Ui().ShowMessage("The combination being edited was neither stored into " + slot + " nor sent: " + why + ".");
    return;
  }
  // Stored ahead of the send, so a slot that takes the combination already holds it when the dump
  // loops back. A refusal by the slot is not shown and does not stop the send.
  if (app_.Image().PutCombi(e.CurrentCombiBank, e.CurrentCombiNumber, combi).empty())
    parts_.Windows().RefreshCombiGridRow(e.CurrentCombiBank, e.CurrentCombiNumber);
  app_.Sends().Send(CurrentItemSent("combination", slot),
                               [&] { parts_.Sender().SendCurrentCombiDump(combi, cause); });
}

}  // namespace pel
