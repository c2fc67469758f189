#include "midi/edit_buffer_documents.h"

#include "app/bank_files.h"
#include "app/formatters.h"
#include "app/prompts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"

namespace pel {

EditBufferDocument::EditBufferDocument(Application& app, WriteOperation& write, bool programs)
    : ChangedDocument(app.Ui(), app.FileDialogs()), app_(app), write_(write), programs_(programs) {}

const EditBufferOrigin& EditBufferDocument::Origin() const {
  const EditState& e = app_.State().Edit;
  return programs_ ? e.ProgramBuffer : e.CombiBuffer;
}

Bytes EditBufferDocument::Built() const {
  EditorPages& pages = app_.Receive().Parts().Pages();
  return programs_ ? pages.BuildCurrentProgram() : pages.BuildCurrentCombi();
}

const Bytes* EditBufferDocument::SlotRecord() const {
  const EditBufferOrigin& o = Origin();
  if (programs_) return TritonImage::ValidProgramCell(o.Bank, o.Number) ? &app_.Image().Program(o.Bank, o.Number) : nullptr;
  return TritonImage::ValidCombiCell(o.Bank, o.Number) ? &app_.Image().Combi(o.Bank, o.Number) : nullptr;
}

std::string EditBufferDocument::Kind() const {
  if (!programs_) return "combination";
  return Built().size() == static_cast<std::size_t>(kMossProgramSize) ? "MOSS program" : "program";
}

std::string EditBufferDocument::DocumentName() const {
  const ModelProfile& p = app_.Profile();
  const EditBufferOrigin& o = Origin();
  std::string slot = WriteBankLabel(p, programs_, o.Bank);
  if (!slot.empty())
    slot += Digits3(o.Number);
  else if (programs_ && GmBankNumberOfImageBank(p, o.Bank) >= 0)
    slot = "g" + Digits3(o.Number + 1);
  const Bytes built = Built();
  const std::string name = TrimmedBlanksAndTabs(programs_ ? GetProgramName(built) : GetCombiName(built));
  return slot.empty() ? name : slot + " " + name;
}

bool EditBufferDocument::IsChanged() const {
  const EditBufferOrigin& o = Origin();
  if (o.Bank < 0) return false;
  const Bytes built = Built();
  if (built.empty() || built == o.Loaded) return false;
  const Bytes* slot = SlotRecord();
  return !slot || built != *slot;
}

std::string EditBufferDocument::Question(DocumentDrop) const {
  return "Write the edited " + Kind() + " into its slot?";
}

bool EditBufferDocument::Save() {
  const EditBufferOrigin o = Origin();
  if (WriteBankLabel(app_.Profile(), programs_, o.Bank).empty()) {
    DocumentPrompts().ShowMessage("The GM bank cannot be written: WRITE stores the edited " + Kind() +
                                  " in another slot.\n" + DocumentName());
    return false;
  }
  // The write as WRITE makes it without the instrument's own WRITE command:
  // a slot dump, whose loop-back stores the item in the image. What the next
  // current item was awaited for stays awaited.
  const Bytes built = Built();
  int& action = app_.State().Transfers.PendingReceiveAction;
  const int awaited = action;
  action = 0;
  write_.WriteToTriton(programs_, o.Bank, o.Number);
  action = awaited;
  const Bytes* slot = SlotRecord();
  if (!slot || *slot != built) {
    DocumentPrompts().ShowMessage("The edited " + Kind() + " could not be written into its slot.\n" + DocumentName());
    return false;
  }
  return true;
}

}  // namespace pel
