#include "midi/edit_buffer_documents.h"

#include "app/bank_files.h"
#include "app/formatters.h"
#include "app/prompts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"
#include "midi/write_to_triton.h"

namespace pel {

EditBufferDocument::EditBufferDocument(Application& app, WriteOperation& write, bool programs)
    : ChangedDocument(app.Ui()), app_(app), write_(write), programs_(programs), soon_(app.MakeTimer()) {
  soon_->OnTick = [this] {
    soon_->Stop();
    ShowAgainIfChanged();
  };
}

Bytes EditBufferDocument::Built() const {
  EditorPages& pages = app_.Receive().Parts().Pages();
  return programs_ ? pages.BuildCurrentProgram() : pages.BuildCurrentCombi();
}

bool EditBufferDocument::ChangedFrom(const Bytes& built) const {
  if (bank_ < 0 || built.empty() || built == loaded_) return false;
  const bool valid = programs_ ? TritonImage::ValidProgramCell(bank_, number_) : TritonImage::ValidCombiCell(bank_, number_);
  if (!valid) return true;
  return built != (programs_ ? app_.Image().Program(bank_, number_) : app_.Image().Combi(bank_, number_));
}

bool EditBufferDocument::IsChanged() const { return ChangedFrom(Built()); }

std::string EditBufferDocument::Kind() const {
  if (!programs_) return "combination";
  return Built().size() == static_cast<std::size_t>(form::kMossProgram) ? "MOSS program" : "program";
}

std::string EditBufferDocument::SlotLabel() const {
  const ModelProfile& p = app_.Profile();
  const std::string bank = WriteBankLabel(p, programs_, bank_);
  if (!bank.empty()) return bank + Digits3(number_);
  if (programs_ && GmBankNumberOfImageBank(p, bank_) >= 0) return "g" + Digits3(number_ + 1);
  return {};
}

std::string EditBufferDocument::NameFrom(const Bytes& built) const {
  const std::string slot = SlotLabel();
  const std::string name = TrimmedBlanksAndTabs(programs_ ? GetProgramName(built) : GetCombiName(built));
  return slot.empty() ? name : slot + " " + name;
}

std::string EditBufferDocument::DocumentName() const { return NameFrom(Built()); }

std::string EditBufferDocument::Question(DocumentDrop) const {
  if (unasked_.empty()) return "Write the edited " + Kind() + " into its slot?";
  const std::string sent = !programs_                                                         ? "combination"
                           : unasked_.size() == static_cast<std::size_t>(form::kMossProgram) ? "MOSS program"
                                                                                              : "program";
  const std::string name = TrimmedBlanksAndTabs(programs_ ? GetProgramName(unasked_) : GetCombiName(unasked_));
  return "The " + app_.Profile().ModelName + " sent a " + sent + " (" + name +
         ") that no request waits for, a late answer or one it sent of itself: loading it replaces the edited " +
         Kind() + ", which is not written.\nWrite the edited " + Kind() +
         " into its slot first? No loads it without writing; Cancel keeps the edit and does not load what was sent.";
}

void EditBufferDocument::ShowAgainIfChanged() {
  // Built once and compared; the windows redraw only when what they show
  // changed.
  const Bytes built = Built();
  const bool changed = ChangedFrom(built);
  const std::string_view name = std::string_view(built).substr(0, 16);
  if (changed == shownChanged_ && bank_ == shownBank_ && number_ == shownNumber_ && name == shownName_) return;
  shownChanged_ = changed;
  shownBank_ = bank_;
  shownNumber_ = number_;
  shownName_ = Bytes(name);
  MarkOrNameChanged();
}

void EditBufferDocument::Loaded(EditBufferKey, const Bytes& before) {
  const Bytes built = Built();
  if (built != before || !ChangedFrom(built)) {
    const EditState& e = app_.State().Edit;
    bank_ = programs_ ? e.CurrentProgramBank : e.CurrentCombiBank;
    number_ = programs_ ? e.CurrentProgramNumber : e.CurrentCombiNumber;
    loaded_ = built;
  }
  ShowAgainIfChanged();
}

void EditBufferDocument::Written(EditBufferKey, int bank, int number) {
  bank_ = bank;
  number_ = number;
  loaded_ = Built();
  ShowAgainIfChanged();
}

void EditBufferDocument::Changed(EditBufferKey, EditPace pace) {
  if (pace == EditPace::Now) {
    ShowAgainIfChanged();
  } else if (!soon_->IsActive()) {
    soon_->Start(0);
  }
}

SlotRoadWords WordsOf(SlotRoad road) {
  // The verb's button answers its Alt letter; Alt+C stays Cancel's, so Copy
  // takes its "o".
  static constexpr SlotRoadWords kWords[] = {
      {"load", "Load", "&Load"},
      {"paste", "Paste", "&Paste"},
      {"initialization", "Initialize", "&Initialize"},
      {"exchange", "Exchange", "&Exchange"},
      {"copy", "Copy", "C&opy"},
      {"send", "Send", "&Send"},
      {"transfer", "Transfer", "&Transfer"},
      {"write", "Write", "&Write"}};
  return kWords[static_cast<std::size_t>(road)];
}

bool EditBufferDocument::AsksBeforeReplacing(const std::function<bool(int bank, int number)>& replaced) {
  const EditState& e = app_.State().Edit;
  const bool own = bank_ >= 0 && replaced(bank_, number_);
  const bool current = programs_ ? replaced(e.CurrentProgramBank, e.CurrentProgramNumber)
                                 : replaced(e.CurrentCombiBank, e.CurrentCombiNumber);
  if (!own && !current) return false;
  CommitOpenEdits();
  return IsChanged();
}

bool EditBufferDocument::MayReplace(const std::function<bool(int bank, int number)>& replaced, SlotRoad road) {
  const EditState& e = app_.State().Edit;
  if (!(bank_ >= 0 && replaced(bank_, number_))) {
    const bool current = programs_ ? replaced(e.CurrentProgramBank, e.CurrentProgramNumber)
                                   : replaced(e.CurrentCombiBank, e.CurrentCombiNumber);
    return !current || MayDrop(DocumentDrop::Replace);
  }
  // The edit's own slot goes: a write there would be replaced too, so only
  // going on without the edit and Cancel are offered.
  CommitOpenEdits();
  if (!IsChanged()) return true;
  const SlotRoadWords words = WordsOf(road);
  QuestionOptions options;
  options.goOn = words.Button;
  const QuestionUp up(*this);
  return DocumentPrompts().ShowQuestion(DocumentName() + " is edited and not written, and this " + words.Noun +
                                            " replaces " + SlotLabel() + ".\n" + words.Verb +
                                            " anyway and lose the edit?",
                                        options);
}

std::string EditBufferDocument::MayLoadUnasked(const Bytes& received) {
  if (Asking()) return " while the edit is asked for";
  // A buffer never loaded holds no edit; one building `received` already
  // loses nothing.
  if (bank_ < 0) return {};
  CommitOpenEdits();
  if (const Bytes built = Built(); received == built || !ChangedFrom(built)) return {};
  // The question runs its own event loop: what the editor loads meanwhile
  // (the answer to a slot the user chose) replaces the edit it asks for.
  // The answer is then for an edit no longer there: nothing is written,
  // and what came, older than what the editor took since, is not loaded.
  const int bank = bank_, number = number_;
  const Bytes loaded = loaded_;
  const QuestionUp up(*this);
  unasked_ = received;
  const SaveAnswer answer = DocumentPrompts().AskToSave(DropQuestion(DocumentDrop::Replace));
  unasked_.clear();
  if (bank_ != bank || number_ != number || loaded_ != loaded)
    return ", the editor loaded another " + Kind() + " while the edit was asked for";
  switch (answer) {
    case SaveAnswer::Save: return Save() ? std::string() : ", the edit is kept";
    case SaveAnswer::Discard: return {};
    case SaveAnswer::Cancel: break;
  }
  return ", the edit is kept";
}

bool EditBufferDocument::Save() {
  if (WriteBankLabel(app_.Profile(), programs_, bank_).empty()) {
    DocumentPrompts().ShowMessage("The GM bank cannot be written: WRITE stores the edited " + Kind() +
                                  " in another slot.\n" + DocumentName());
    return false;
  }
  // The write as WRITE makes it without the instrument's own WRITE command:
  // a write that waits for its current item keeps waiting.
  if (!write_.StoreInSlot(programs_, bank_, number_)) {
    DocumentPrompts().ShowMessage("The edited " + Kind() + " could not be written into its slot.\n" + DocumentName());
    return false;
  }
  return true;
}

}  // namespace pel
