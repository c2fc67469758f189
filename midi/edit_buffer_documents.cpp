#include "midi/edit_buffer_documents.h"

#include <cctype>
#include <utility>

#include "app/bank_files.h"
#include "app/formatters.h"
#include "app/prompts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"
#include "midi/write_to_triton.h"

namespace pel {
namespace {

// The status line's words after an item sent unasked that hold only for a
// while.
constexpr const char* kNotLoadedUntilWritten = "not loaded until the edit is written";
constexpr const char* kNotLoadedEditKept = "not loaded, the edit is kept";

}  // namespace

// A write a Yes started, from its start to its end.
struct EditBufferDocument::Landing {
  bool inside = true, landed = false, counted = false;
  // The slot written ("A004") and the record written into it.
  std::string slot;
  Bytes written;
  // The road the Yes answered, and the roads that wait for the write since.
  DropRoad road;
  // The Yes answered a question over what came (an answer held while the
  // question was up): its road loads that, which came before any put that
  // waits, so it goes in first.
  bool came = false;
  struct Waiting {
    const void* owner = nullptr;
    std::function<void()> then;
    std::string notDone;
    // The program's own put of a record (the door's), not a road of the
    // user's.
    bool put = false;
  };
  std::vector<Waiting> waiting;
};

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
  // Before any load the buffer belongs nowhere: any change on its road is
  // an edit.
  if (bank_ < 0) return unplacedEdit_;
  if (built.empty() || built == loaded_) return false;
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
  if (bank_ < 0) return {};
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

std::string EditBufferDocument::SentKind() const {
  if (!programs_) return "combination";
  return unasked_.size() == static_cast<std::size_t>(form::kMossProgram) ? "MOSS program" : "program";
}

std::string EditBufferDocument::SentHow() const {
  // The selected slot's own answer come late is said as such.
  if (app_.Midi().Selections().OwnAnswerLate(programs_)) return ", " + app_.Midi().Selections().OwnAnswer(programs_);
  return askedFor_ ? ", as asked" : " that no request waits for, a late answer or one it sent of itself";
}

std::string EditBufferDocument::SentName() const {
  return TrimmedBlanksAndTabs(programs_ ? GetProgramName(unasked_) : GetCombiName(unasked_));
}

std::string EditBufferDocument::Question(DocumentDrop) const {
  if (unasked_.empty()) return "Write the edited " + Kind() + " into its slot?";
  return "The " + app_.Profile().ModelName + " sent a " + SentKind() + " (" + SentName() + ")" + SentHow() +
         ": loading it replaces the edited " + Kind() + ", which is not written.\nWrite the edited " + Kind() +
         " into its slot first? No loads it without writing; Cancel keeps the edit and does not load what was sent.";
}

std::string EditBufferDocument::WhatNoDoes(const DropRoad& road) const {
  // (The question over what came says it in its own words.)
  if (!unasked_.empty()) return {};
  if (road.Drop == DocumentDrop::Replace)
    return "No replaces the edit" + (road.Replacement.empty() ? std::string() : " with " + road.Replacement) +
           " without writing it; Cancel keeps the edit.";
  if (road.Leaving.empty()) return {};
  const std::string cancel = "Cancel keeps it" + (road.NotDone.empty() ? std::string() : ", and " + road.NotDone) + ".";
  if (QuestionFollows())
    return "No goes on to the next question without writing it, and the edit is lost when Pelmoranth " +
           road.Leaving + "; " + cancel;
  return "No " + road.Leaving + " without writing it, and the edit is lost; " + cancel;
}

std::string EditBufferDocument::SaveFault() const {
  if (bank_ < 0) return "no slot was loaded into the edit buffer, so it belongs to none";
  return write_.StoreFault(programs_, bank_, number_);
}

std::string EditBufferDocument::LoseQuestion(const DropRoad& road, const std::string& fault) const {
  if (!unasked_.empty()) {
    // Over the selected slot's own answer the edit is named by the slot the
    // header shows, the one selected.
    std::string name = DocumentName();
    if (!app_.Midi().Selections().OwnAnswer(programs_).empty()) {
      const EditState& e = app_.State().Edit;
      const std::string shown = ImageSlotName(app_.Profile(), programs_, programs_ ? e.CurrentProgramBank : e.CurrentCombiBank,
                                              programs_ ? e.CurrentProgramNumber : e.CurrentCombiNumber);
      const Bytes built = Built();
      name = shown + " " + TrimmedBlanksAndTabs(programs_ ? GetProgramName(built) : GetCombiName(built));
    }
    return "The " + app_.Profile().ModelName + " sent a " + SentKind() + " (" + SentName() + ")" + SentHow() +
           ": loading it replaces the edited " + Kind() + ", which is not written and cannot be written into its slot: " + fault +
           ".\nLoad it and lose the edit? Cancel keeps the edit and does not load what was sent." +
           (name.empty() ? std::string() : "\n" + name);
  }
  const std::string name = DocumentName();
  // WRITE is named only where it can store the edit (not a program the
  // editor cannot tell to be any slot's, nor a MOSS program of a bank of
  // other programs).
  const std::string write = write_.StoresElsewhere(programs_, bank_, number_)
                                ? ", and WRITE can store it in another slot."
                                : ".";
  const std::string lines = "The edited " + Kind() + " cannot be written into its slot: " + fault + ".\n" +
                            (name.empty() ? std::string() : name + "\n");
  if (QuestionFollows())
    return lines + "Go on to the next question anyway, and lose the edit when Pelmoranth " + road.Leaving +
           "? Cancel keeps it" + write;
  return lines + (road.Drop == DocumentDrop::Quit ? "Quit" : road.Drop == DocumentDrop::New ? "Go on" : "Load") +
         " anyway and lose the edit? Cancel keeps it" + write;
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
  // (The user's own edit coming back keeps the slot it belongs to.)
  if ((built != before || !ChangedFrom(built)) && !(ownEdit_ && bank_ >= 0)) {
    // The edit the status line said kept is gone.
    if (statusWords_ == kNotLoadedEditKept) StatusNowSays("not loaded");
    const EditState& e = app_.State().Edit;
    bank_ = programs_ ? e.CurrentProgramBank : e.CurrentCombiBank;
    number_ = programs_ ? e.CurrentProgramNumber : e.CurrentCombiNumber;
    loaded_ = built;
    unplacedEdit_ = false;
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
  // Before any load, only a parameter the user changed (not one the
  // instrument sent, nor the start-up's own settings) is an edit.
  if (bank_ < 0 && pace == EditPace::ThisTurn && !app_.State().Run.ApplyingReceivedData) unplacedEdit_ = true;
  if (pace == EditPace::Now) {
    ShowAgainIfChanged();
  } else if (!soon_->IsActive()) {
    soon_->Start(0);
  }
}

bool EditBufferDocument::EditToKeep(int& bank, int& number, Bytes& record) const {
  Bytes built = Built();
  if (built.empty() || !ChangedFrom(built)) return false;
  bank = bank_ < 0 ? -1 : bank_;
  number = bank_ < 0 ? -1 : number_;
  record = std::move(built);
  return true;
}

std::string EditBufferDocument::PutBack(int bank, int number, const Bytes& record) {
  const bool placed = bank >= 0;
  TritonImage& image = app_.Image();
  if (placed) {
    if (!(programs_ ? TritonImage::ValidProgramCell(bank, number) : TritonImage::ValidCombiCell(bank, number)))
      return "it belongs to no slot the editor holds";
    if (std::string fault = programs_ ? image.ProgramFault(bank, record) : image.CombiFault(bank, record);
        !fault.empty())
      return fault;
  }
  const Bytes before = Built();
  EditEntry entry;
  entry.Of = EditEntry::Road::Load;
  entry.Record = record;
  entry.What = std::string("the ") + (programs_ ? "program" : "combination") + " edited in the run that did not end";
  bool loaded = false;
  entry.Load = [this, placed, bank, number, &record, &loaded](const EditLoadKey& key) {
    if (placed) {
      EditState& e = app_.State().Edit;
      (programs_ ? e.CurrentProgramBank : e.CurrentCombiBank) = bank;
      (programs_ ? e.CurrentProgramNumber : e.CurrentCombiNumber) = number;
    }
    EditorPages& pages = app_.Receive().Parts().Pages();
    if (programs_)
      pages.LoadProgramIntoEditor(key, record);
    else
      pages.LoadCombiIntoEditor(key, record);
    loaded = true;
  };
  (void)Enter(std::move(entry));
  if (!loaded) return "the edit buffer holds an edit made since the start, which was kept";
  const Bytes built = Built();
  if (built.empty() || (built != record && built == before))
    return std::string("the editor does not take it as a ") + (programs_ ? "program" : "combination");
  // It belongs where it belonged, and is what the slot does not hold.
  bank_ = placed ? bank : -1;
  number_ = placed ? number : -1;
  loaded_ = placed ? (programs_ ? image.Program(bank, number) : image.Combi(bank, number)) : Bytes();
  unplacedEdit_ = !placed;
  ShowAgainIfChanged();
  return {};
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
    if (!current) return true;
    // This road cannot wait for the instrument: after a Yes that writes on
    // line it stops, to be made again once the edit is written (said then).
    const int bank = programs_ ? e.CurrentProgramBank : e.CurrentCombiBank;
    const int number = programs_ ? e.CurrentProgramNumber : e.CurrentCombiNumber;
    return MayDrop(DropRoad{DocumentDrop::Replace, {},
                            "the " + std::string(WordsOf(road).Noun) + " over " +
                                ImageSlotName(app_.Profile(), programs_, bank, number) + " is not made"});
  }
  // The edit's own slot goes: a write there would be replaced too, so only
  // going on without the edit and Cancel are offered.
  CommitOpenEdits();
  if (!IsChanged()) return true;
  const SlotRoadWords words = WordsOf(road);
  const std::string notMade = "the " + std::string(words.Noun) + " over " + SlotLabel() + " is not made";
  if (owed_) {
    SayNotMadeWhileOwed(notMade);
    return false;
  }
  QuestionOptions options;
  options.goOn = words.Button;
  const QuestionUp up(*this);
  QuestionFor(DropRoad{DocumentDrop::Replace, {}, notMade});
  const bool goOn = DocumentPrompts().ShowQuestion(DocumentName() + " is edited and not written, and this " +
                                                       words.Noun + " replaces " + SlotLabel() + ".\n" + words.Verb +
                                                       " anyway and lose the edit?",
                                                   options);
  const bool still = StillAsked();
  return goOn && still;
}

void EditBufferDocument::QuestionFor(const DropRoad& road) {
  askedRoad_ = road;
  askedBank_ = bank_;
  askedNumber_ = number_;
  askedLoaded_ = loaded_;
  lostUnder_ = false;
}

bool EditBufferDocument::StillAsked() {
  // The question runs its own event loop: the editor may load meanwhile
  // (the answer to a slot chosen before it went up, a slot the instrument
  // took), and the edit it asked for is then gone, or belongs elsewhere.
  lostUnder_ = bank_ != askedBank_ || number_ != askedNumber_ || loaded_ != askedLoaded_;
  if (!lostUnder_) return true;
  // The question over what came says so on the status line; any other ends
  // aloud, its answer given for an edit no longer there.
  if (unasked_.empty())
    DocumentPrompts().ShowMessage(
        "The edit buffer took another " + Kind() + " (" + DocumentName() +
        ") while the question over the edit was up, so its answer is not acted on: nothing is written" +
        (askedRoad_.NotDone.empty() ? std::string() : ", and " + askedRoad_.NotDone) + ".");
  return false;
}

std::optional<DropAnswer> EditBufferDocument::WhileSaving(const DropRoad& road) {
  if (!owed_) return std::nullopt;
  // The edit is on its way into its slot already: the road is not asked
  // for again, but waits for that write, or, when it cannot, is not made.
  if (!road.Then) {
    SayNotMadeWhileOwed(road.NotDone);
    return DropAnswer::Stop;
  }
  // The same command made again while it waits (its words the same) waits
  // once.
  bool waits = !road.NotDone.empty() && owed_->road.NotDone == road.NotDone;
  for (const Landing::Waiting& w : owed_->waiting) waits = waits || (!w.owner && w.notDone == road.NotDone);
  if (!waits) owed_->waiting.push_back({nullptr, road.Then, road.NotDone});
  return DropAnswer::Later;
}

bool EditBufferDocument::WaitsForWrite(const void* owner, std::function<void()> then, std::string notDone) {
  return Wait(owner, std::move(then), std::move(notDone), false);
}

bool EditBufferDocument::Wait(const void* owner, std::function<void()> then, std::string notDone, bool put) {
  if (!owed_) return false;
  std::vector<Landing::Waiting>& waiting = owed_->waiting;
  if (owner)
    std::erase_if(waiting, [owner](const Landing::Waiting& w) { return w.owner == owner; });
  waiting.push_back({owner, std::move(then), std::move(notDone), put});
  return true;
}

void EditBufferDocument::SayNotMadeWhileOwed(const std::string& notDone) {
  DocumentPrompts().ShowMessage("The edited " + Kind() + " is being written into " + owed_->slot + ", and the " +
                                app_.Profile().ModelName + " has not answered yet: " +
                                (notDone.empty() ? std::string("nothing is done") : notDone) +
                                " while it is.\nMake it again once the write is answered.");
}

void EditBufferDocument::StatusNowSays(const std::string& now) {
  std::string& c = app_.State().Status.StatC;
  if (!statusWords_.empty() && c.size() >= statusWords_.size() &&
      c.compare(c.size() - statusWords_.size(), statusWords_.size(), statusWords_) == 0) {
    c = c.substr(0, c.size() - statusWords_.size()) + now;
    // Words that hold only for a while are watched on.
    statusWords_ = now == kNotLoadedEditKept ? now : std::string();
    return;
  }
  statusWords_.clear();
}

std::string EditBufferDocument::Enter(EditEntry entry) {
  using Road = EditEntry::Road;
  const auto let = [this, &entry] {
    Let(entry);
    return std::string();
  };
  // The loop-back of what a put let in goes in with it.
  if (entry.Of == Road::LoopBack && admitted_ && *admitted_ == entry.Record) return let();
  // A record the editor refuses replaces nothing: its load says why.
  if (!SendFault(app_.Image(), programs_ ? SendPlace::CurrentProgram : SendPlace::CurrentCombi, 0, 0, entry.Record)
           .empty())
    return let();
  if (entry.Of == Road::Answer) {
    // Its request carries the user's say for the buffer as it builds now (a
    // slot chosen drops the edit it was chosen over, as on the instrument;
    // GET and the loads asked before their requests went).
    if (EditSaidFor(entry.Said, programs_, entry.Matched, [this] { return Built(); })) return let();
    return AskOverAnswer(std::move(entry));
  }
  // A buffer never loaded nor changed holds no edit (nor a write owed).
  if (bank_ < 0 && !unplacedEdit_) return let();
  const Bytes built = Built();
  // It replaces nothing.
  if (entry.Record == built) return let();
  // While the edit's write a Yes started is owed nothing replaces it: a put
  // waits for the write and comes to the door again once the instrument
  // took it; a load cannot wait.
  if (owed_ && entry.Of == Road::Put) {
    std::function<void()> again = entry.Again;
    if (!again) again = [this, entry] { (void)Enter(entry); };
    Wait(entry.Owner, std::move(again), entry.NotDone, true);
    return " until the edit is written";
  }
  if (writes_ > 0) return KeptOut(entry, " while the edit is written");
  // The user's road brings it now; what it replaces is no change the
  // instrument does not hold, or one the say covers as it is now.
  const GatedPlace buffer{programs_ ? GatedPlace::Kind::EditProgram : GatedPlace::Kind::EditCombi, 0, 0};
  if (entry.SaidNow || !ChangedFrom(built) || entry.Said.Covers(buffer, built)) return let();
  return AskOverPut(entry);
}

void EditBufferDocument::Let(const EditEntry& entry) {
  if (!entry.Load) return;
  EditLoadKey key;
  // (Put back however the load ends.)
  struct Restore {
    EditBufferDocument& d;
    bool own;
    const Bytes* admitted;
    ~Restore() {
      d.ownEdit_ = own;
      d.admitted_ = admitted;
    }
  } restore{*this, ownEdit_, admitted_};
  if (entry.Of == EditEntry::Road::Answer) ownEdit_ = entry.Said.OwnEdit;
  if (entry.Of == EditEntry::Road::Put) admitted_ = &entry.Record;
  entry.Load(key);
}

std::string EditBufferDocument::AskOverAnswer(EditEntry entry) {
  if (Asking()) return " while the edit is asked for";
  // Yes to an earlier question is writing the edit: what comes meanwhile is
  // not loaded over it.
  if (writes_ > 0) return " while the edit is written";
  const auto let = [this, &entry] {
    Let(entry);
    return std::string();
  };
  // A buffer never loaded nor changed holds no edit.
  if (bank_ < 0 && !unplacedEdit_) return let();
  CommitOpenEdits();
  if (const Bytes built = Built(); entry.Record == built || !ChangedFrom(built)) return let();
  // The question runs its own event loop: what the editor loads meanwhile
  // (the answer to a slot the user chose) replaces the edit it asks for.
  // The answer is then for an edit no longer there: nothing is written,
  // and what came, older than what the editor took since, is not loaded.
  // What the user does while it is up is the user's, not received data.
  AppState& s = app_.State();
  const bool applying = std::exchange(s.Run.ApplyingReceivedData, false);
  lostUnder_ = false;
  unasked_ = entry.Record;
  askedFor_ = entry.Matched;
  const std::string notLoaded =
      "the " + SentKind() + " " + SentName() + " the " + app_.Profile().ModelName + " sent is not loaded";
  // Yes loads it once the instrument took the edit's write, by the key.
  std::function<void()> later;
  if (entry.LoadLater)
    later = [this, entry] {
      EditEntry loaded = entry;
      loaded.Load = entry.LoadLater;
      // (Over the edit just written it is no edit of the user's any more.)
      loaded.Said.OwnEdit = false;
      Let(loaded);
    };
  const DropAnswer answer = Ask(DropRoad{DocumentDrop::Replace, std::move(later), notLoaded});
  // (Its write owed now: what came goes in before the puts that wait.)
  if (answer == DropAnswer::Later && owed_) owed_->came = true;
  unasked_.clear();
  s.Run.ApplyingReceivedData = applying;
  if (lostUnder_) return ", the editor loaded another " + Kind() + " while the edit was asked for";
  switch (answer) {
    case DropAnswer::GoOn: Let(entry); return {};
    case DropAnswer::Later: statusWords_ = kNotLoadedUntilWritten; return " until the edit is written";
    case DropAnswer::Stop: break;
  }
  statusWords_ = kNotLoadedEditKept;
  return ", the edit is kept";
}

std::string EditBufferDocument::WhatOf(const EditEntry& entry) const {
  if (!entry.What.empty()) return entry.What;
  return "the " + std::string(programs_ ? "program" : "combination") + " " +
         TrimmedBlanksAndTabs(programs_ ? GetProgramName(entry.Record) : GetCombiName(entry.Record));
}

std::string EditBufferDocument::KeptOut(const EditEntry& entry, const std::string& why) {
  std::string shown = WhatOf(entry);
  if (!shown.empty()) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
  app_.State().Status.StatC = " " + shown + ": not loaded" + why;
  // ", the edit is kept" holds until another item replaces the edit.
  statusWords_ = why == ", the edit is kept" ? kNotLoadedEditKept : "";
  return why;
}

std::string EditBufferDocument::AskOverPut(const EditEntry& entry) {
  // Not under a question over the edit: its answer is for the edit as it
  // showed it.
  if (Asking()) return KeptOut(entry, " while the edit is asked for");
  CommitOpenEdits();
  const std::string name = DocumentName();
  const std::string sent = entry.Of == EditEntry::Road::Put
                               ? ", and nothing is sent to the " + app_.Profile().ModelName
                               : std::string();
  QuestionOptions options;
  options.goOn = "&Load";
  // What the user does while it is up is the user's, not received data.
  AppState& s = app_.State();
  const bool applying = std::exchange(s.Run.ApplyingReceivedData, false);
  bool load = false;
  {
    const QuestionUp up(*this);
    QuestionFor(DropRoad{DocumentDrop::Replace, {}, entry.NotDone});
    load = DocumentPrompts().ShowQuestion(
        (name.empty() ? "The edited " + Kind() + " is not written" : name + " is edited and not written") + ", and " +
            WhatOf(entry) +
            " is to replace it in the edit buffer" + (entry.Cause.empty() ? "" : " (" + entry.Cause + ")") +
            ".\nLoad it and lose the edit? Cancel keeps the edit" + sent + ".",
        options);
    // (Asked whatever the answer: the edit may have gone under it.)
    load = StillAsked() && load;
  }
  s.Run.ApplyingReceivedData = applying;
  if (lostUnder_) return KeptOut(entry, ", the editor loaded another " + Kind() + " while the edit was asked for");
  if (!load) return KeptOut(entry, ", the edit is kept");
  Let(entry);
  return {};
}

std::string EditBufferDocument::Kept(const DropRoad& road) const {
  return "The edit is kept in the edit buffer" + (road.NotDone.empty() ? std::string() : ", and " + road.NotDone) +
         ".";
}

bool EditBufferDocument::Save() { return SaveFor(DropRoad{}) != Saving::Not; }

ChangedDocument::Saving EditBufferDocument::SaveFor(const DropRoad& road) {
  if (const std::string fault = SaveFault(); !fault.empty()) {
    const std::string slot = SlotLabel();
    DocumentPrompts().ShowMessage((slot.empty() ? "Not written: " : "Not written into " + slot + ": ") + fault +
                                  ".\n" + Kept(road));
    return Saving::Not;
  }
  // The write as WRITE makes it without the instrument's own WRITE command:
  // a write that waits for its current item keeps waiting. The road goes on
  // only once the instrument took the edit (at once where nothing reaches an
  // instrument); refused or unanswered, the edit stays in the buffer and
  // the write's one message says what the road left undone.
  // While the write is owed nothing replaces the buffer: the roads that
  // would wait for it (WhileSaving, WaitsForWrite), and go on after the
  // Yes's own road once it landed.
  auto landing = std::make_shared<Landing>();
  landing->slot = SlotLabel();
  landing->written = Built();
  landing->road = road;
  const bool went = write_.StoreInSlot(
      programs_, bank_, number_,
      [this, landing] {
        if (landing->inside) {
          landing->landed = true;
          return;
        }
        WriteEnded(landing);
        // (The ACK's own word is on the status line now.)
        if (statusWords_ == kNotLoadedUntilWritten) statusWords_.clear();
        if (Built() != landing->written) {
          DocumentPrompts().ShowMessage("The edited " + Kind() + " was written into " + landing->slot +
                                        ", but the edit buffer changed while it was written.\n" + KeptAfter(*landing));
          return;
        }
        // What came before the write goes in first; then the program's
        // own puts that waited, each at the door again; then the user's
        // roads, the Yes's own and those that waited, in their order: a
        // put older than a road's request or load neither ends nor
        // replaces what that road brings. (What runs may make more wait:
        // those are the next write's.)
        const DropRoad& own = landing->road;
        const std::vector<Landing::Waiting> waiting = std::move(landing->waiting);
        const auto ownRoad = [&] {
          if (own.Then) {
            own.Then();
          } else if (!own.NotDone.empty()) {
            DocumentPrompts().ShowMessage("The edited " + Kind() + " is written into " + landing->slot + ", and " +
                                          own.NotDone + ": make it again.");
          }
        };
        if (landing->came) ownRoad();
        for (const Landing::Waiting& w : waiting)
          if (w.put && w.then) w.then();
        if (!landing->came) ownRoad();
        for (const Landing::Waiting& w : waiting)
          if (!w.put && w.then) w.then();
      },
      [this, landing] {
        const bool owed = landing->counted;
        WriteEnded(landing);
        // Refused or unanswered: what came is not loaded, not "until" any
        // more; the buffer keeps the edit, unless it changed meanwhile.
        if (owed && statusWords_ == kNotLoadedUntilWritten)
          StatusNowSays(Built() == landing->written ? kNotLoadedEditKept : "not loaded");
      },
      [this, landing] { return KeptAfter(*landing); });
  landing->inside = false;
  if (landing->landed) return Saving::Done;
  if (!went) return Saving::Not;
  landing->counted = true;
  ++writes_;
  owed_ = landing;
  return Saving::Going;
}

void EditBufferDocument::WriteEnded(const std::shared_ptr<Landing>& landing) {
  if (landing->counted && writes_ > 0) --writes_;
  landing->counted = false;
  if (owed_ == landing) owed_.reset();
}

std::string EditBufferDocument::KeptAfter(const Landing& landing) const {
  std::string undone;
  const auto add = [&undone](const std::string& words) {
    if (!words.empty()) undone += ", and " + words;
  };
  add(landing.road.NotDone);
  for (const Landing::Waiting& w : landing.waiting) add(w.notDone);
  // (Said as the write ends: the buffer may hold something else by then.)
  if (Built() != landing.written) return "The edit buffer keeps what it holds now" + undone + ".";
  return "The edit is kept in the edit buffer" + undone + ".";
}

}  // namespace pel
