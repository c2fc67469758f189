#include "midi/write_to_triton.h"

#include "app/triton_image.h"
#include "midi/midi_sender.h"
#include "midi/pending_act.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"

namespace pel {

int WriteRequestBankByte(const ModelProfile& p, bool programs, int imageBank) {
  if (!programs) return 0x40 + (imageBank & 0x0F);
  const int sysexBank = imageBank > p.ProgramBankCount ? imageBank - 1 : imageBank;
  return sysexBank & 0x0F;
}

std::string WriteBankLabel(const ModelProfile& p, bool programs, int imageBank) {
  const int internal = programs ? p.ProgramBankCount : p.CombiBankCount;
  if (imageBank >= 0 && imageBank < internal) return std::string(1, char('A' + imageBank));
  const int exb = programs ? ExbNumberOfProgramImageBank(p, imageBank) : ExbNumberOfCombiImageBank(p, imageBank);
  return exb >= 0 ? p.ExbBankLetters[static_cast<std::size_t>(exb)] : std::string();
}

bool WriteOffersBank(const ModelProfile& p, const EditState& e, bool programs, int bank) {
  if (!programs) return (bank >= 0 && bank < p.CombiBankCount) || ExbNumberOfCombiImageBank(p, bank) >= 0;
  if (!((bank >= 0 && bank < p.ProgramBankCount) || ExbNumberOfProgramImageBank(p, bank) >= 0)) return false;
  // (A GM program is written into bank A's panel.)
  const int current = GmBankNumberOfImageBank(p, e.CurrentProgramBank) >= 0 ? 0 : e.CurrentProgramBank;
  if (IsMossBank(p, current) && e.CurrentProgramIsMoss) return bank == current;
  return !IsMossBank(p, bank);
}

Bytes WriteOperation::CurrentItem(bool programs) {
  EditorPages& pages = app_.Receive().Parts().Pages();
  Bytes item = programs ? pages.BuildCurrentProgram() : pages.BuildCurrentCombi();
  const EditState& e = app_.State().Edit;
  if (item.empty()) item = programs ? e.CurrentProgram : e.CurrentCombi;
  if (item.empty())
    item = programs ? app_.Image().Program(e.CurrentProgramBank, e.CurrentProgramNumber)
                    : app_.Image().Combi(e.CurrentCombiBank, e.CurrentCombiNumber);
  return item;
}

bool WriteOperation::Writable(bool programs, int bank, int number) const {
  const ModelProfile& p = app_.Profile();
  const bool writable = programs ? (bank < p.ProgramBankCount || ExbNumberOfProgramImageBank(p, bank) >= 0)
                                 : (bank < p.CombiBankCount || ExbNumberOfCombiImageBank(p, bank) >= 0);
  return writable && (programs ? TritonImage::ValidProgramCell(bank, number) : TritonImage::ValidCombiCell(bank, number));
}

std::string WriteOperation::Refusal(bool programs, int bank, int number, const Bytes& item) const {
  const std::string why =
      SendFault(app_.Image(), programs ? SendPlace::Program : SendPlace::Combi, bank, number, item);
  if (why.empty()) return {};
  return "Not written into " + ImageSlotName(app_.Profile(), programs, bank, number) + ": " + why + ".";
}

void WriteOperation::WriteToTriton(bool programs, int bank, int number, bool writeCommand) {
  AppState& s = app_.State();
  const Bytes item = CurrentItem(programs);
  if (!Writable(programs, bank, number)) return;
  // The editor's item is not the one selected (the instrument never sent
  // it): the user would store what the editor held before without knowing.
  if (const std::string why = app_.Midi().Selections().WriteFault(programs, bank, number); !why.empty()) {
    app_.Ui().ShowMessage("Not written into " + ImageSlotName(app_.Profile(), programs, bank, number) + ": " + why +
                          ".");
    return;
  }
  // What the slot would not hold goes neither to the instrument nor into
  // the image: said once, and no write is left waiting.
  if (const std::string why = Refusal(programs, bank, number, item); !why.empty()) {
    app_.Ui().ShowMessage(why);
    return;
  }
  // Off-line no instrument answers or writes: the item is stored as without
  // the command.
  if (!writeCommand || s.Run.OfflineMode) {
    // The write changes what the instrument holds: an act waiting for its
    // current program or combination ends here, said.
    pending_.Asked(PendingAct::Title(kPendingWrite));
    StoreInSlot(programs, bank, number);
    return;
  }
  // A Write steps on the instrument's ACKs: while another act that does
  // waits for its own, this one is not started (an ACK names no request).
  if (const std::string busy = app_.Talk().BusyWith(); !busy.empty()) {
    app_.Ui().ShowMessage("Not written into " + ImageSlotName(app_.Profile(), programs, bank, number) + ": " + busy +
                          ".");
    return;
  }
  pending_.Ask(kPendingWrite, [&] {
    s.Transfers.PendingWriteSlot = {true, programs, bank, number, item, false};
    const std::string cause = "Write sent the " + std::string(programs ? "program" : "combination");
    return programs ? app_.Midi().SendCurrentProgramDump(item, cause) : app_.Midi().SendCurrentCombiDump(item, cause);
  });
}

std::string WriteOperation::StoreFault(bool programs, int bank, int number) {
  return FaultOf(programs, bank, number, CurrentItem(programs));
}

std::string WriteOperation::FaultOf(bool programs, int bank, int number, const Bytes& item) {
  if (!Writable(programs, bank, number))
    return programs && GmBankNumberOfImageBank(app_.Profile(), bank) >= 0 ? "the GM bank cannot be written"
                                                                         : "the slot cannot be written";
  if (std::string why = app_.Midi().Selections().WriteFault(programs, bank, number); !why.empty()) return why;
  return SendFault(app_.Image(), programs ? SendPlace::Program : SendPlace::Combi, bank, number, item);
}

bool WriteOperation::StoresElsewhere(bool programs, int bank, int number) {
  const Bytes item = CurrentItem(programs);
  const int banks = programs ? TritonImage::kProgramBanks : TritonImage::kCombiBanks;
  for (int b = 0; b < banks; ++b) {
    if (!WriteOffersBank(app_.Profile(), app_.State().Edit, programs, b)) continue;
    // A bank's slots take an item alike, but for the slot selected (and the
    // one excluded): the first three tell.
    for (int n = 0; n < 3; ++n)
      if (!(b == bank && n == number) && FaultOf(programs, b, n, item).empty()) return true;
  }
  return false;
}

bool WriteOperation::StoreInSlot(bool programs, int bank, int number, std::function<void()> landed,
                                 std::function<void()> ended, std::function<std::string()> notTaken) {
  const Bytes item = CurrentItem(programs);
  if (!Writable(programs, bank, number)) return false;
  const std::string slot = ImageSlotName(app_.Profile(), programs, bank, number);
  if (const std::string why = app_.Midi().Selections().WriteFault(programs, bank, number); !why.empty()) {
    app_.Ui().ShowMessage("Not written into " + slot + ": " + why + ".");
    return false;
  }
  if (const std::string why = Refusal(programs, bank, number, item); !why.empty()) {
    app_.Ui().ShowMessage(why);
    return false;
  }
  if (!WriteSlot) return false;
  return WriteSlot(
      programs, bank, number, item,
      [this, programs, bank, number, landed = std::move(landed)] {
        Completed(programs, bank, number);
        if (landed) landed();
      },
      std::move(ended), std::move(notTaken));
}

void WriteOperation::Store(bool programs, int bank, int number, const Bytes& item) {
  // The slot takes only a record of its bank's form: anything else is said
  // and the image is not written.
  if (const std::string why = Refusal(programs, bank, number, item); !why.empty()) {
    app_.Ui().ShowMessage(why);
    return;
  }
  if (!TakeWritten || !TakeWritten(programs, bank, number, item)) return;
  Completed(programs, bank, number);
}

void WriteOperation::SendPendingWriteRequest() {
  const WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
  if (!target.Pending) return;
  app_.Midi().SendWriteRequest(WriteRequestBankByte(app_.Profile(), target.Programs, target.Bank), target.Number,
                               "the write request into " +
                                   ImageSlotName(app_.Profile(), target.Programs, target.Bank, target.Number));
}

void WriteOperation::FinishPendingWrite() {
  AppState& s = app_.State();
  const WriteTarget target = s.Transfers.PendingWriteSlot;
  if (!target.Pending) return;
  s.Transfers.PendingWriteSlot = {};
  Store(target.Programs, target.Bank, target.Number, target.Item);
}

bool WriteOperation::Completed(bool programs, int bank, int number) {
  // Written to another slot, the edit buffer belongs to that one: an edit
  // after it is asked for there, and the slot it came from is not asked for.
  const Bytes& stored = programs ? app_.Image().Program(bank, number) : app_.Image().Combi(bank, number);
  const bool done = stored == CurrentItem(programs);
  if (done && Wrote) Wrote(programs, bank, number, EditBufferKey());
  if (app_.Config().UpdateCubaseScript != 0 && ExportCubaseScript) ExportCubaseScript();
  return done;
}

}  // namespace pel
