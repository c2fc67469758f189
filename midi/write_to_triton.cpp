#include "midi/write_to_triton.h"

#include "app/triton_image.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"
#include "midi/transfers.h"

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
  // What the slot would not hold goes neither to the instrument nor into
  // the image: said once, and no write is left waiting.
  if (const std::string why = Refusal(programs, bank, number, item); !why.empty()) {
    app_.Ui().ShowMessage(why);
    return;
  }
  PendingAct& pending = app_.Transfer().Pending();
  if (!writeCommand) {
    // The write changes what the instrument holds: an act waiting for its
    // current program or combination ends here, said.
    pending.Asked(PendingAct::Title(kPendingWrite));
    StoreInSlot(programs, bank, number);
    return;
  }
  pending.Arm(kPendingWrite);
  s.Transfers.PendingWriteSlot = {true, programs, bank, number};
  const bool sent = programs ? app_.Midi().SendCurrentProgramDump(item) : app_.Midi().SendCurrentCombiDump(item);
  // Not sent: the sender said why, and nothing is left waiting.
  if (!sent) pending.NotSent(kPendingWrite);
}

bool WriteOperation::StoreInSlot(bool programs, int bank, int number) {
  const Bytes item = CurrentItem(programs);
  if (!Writable(programs, bank, number)) return false;
  if (const std::string why = Refusal(programs, bank, number, item); !why.empty()) {
    app_.Ui().ShowMessage(why);
    return false;
  }
  const bool sent = programs ? app_.Midi().SendProgramBankSlot(item, bank, number, true)
                             : app_.Midi().SendCombiBankSlot(item, bank, number, true);
  return sent && Completed(programs, bank, number);
}

void WriteOperation::FinishPendingWrite() {
  AppState& s = app_.State();
  WriteTarget target = s.Transfers.PendingWriteSlot;
  if (!target.Pending) return;
  s.Transfers.PendingWriteSlot.Pending = false;
  const Bytes item = CurrentItem(target.Programs);
  const ModelProfile& p = app_.Profile();
  TritonImage& image = app_.Image();
  // The slot takes only a record of its bank's form: anything else is said
  // and neither the instrument nor the image is written.
  if (const std::string why = Refusal(target.Programs, target.Bank, target.Number, item); !why.empty()) {
    app_.Ui().ShowMessage(why);
    return;
  }
  app_.Midi().SendWriteRequest(WriteRequestBankByte(p, target.Programs, target.Bank), target.Number);
  ReceiveWindows& windows = app_.Receive().Parts().Windows();
  if (target.Programs) {
    (void)image.PutProgram(target.Bank, target.Number, item);
    windows.RefreshProgramGridRow(target.Bank, target.Number);
  } else {
    (void)image.PutCombi(target.Bank, target.Number, item);
    windows.RefreshCombiGridRow(target.Bank, target.Number);
  }
  Completed(target.Programs, target.Bank, target.Number);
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
