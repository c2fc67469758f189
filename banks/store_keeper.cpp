#include "banks/store_keeper.h"

#include <filesystem>
#include <utility>

#include "app/application.h"
#include "app/conversation.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/text_helpers.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "banks/working_store.h"
#include "midi/edit_buffer_documents.h"

namespace pel {

namespace fs = std::filesystem;

StoreKeeper::StoreKeeper(Application& app, std::unique_ptr<Timer> timer)
    : app_(app),
      timer_(std::move(timer)),
      copies_(app.WorkingFolder(), app.Profile()),
      seen_(app.Image().Changes()),
      handed_(seen_),
      seenEdits_(EditsToKeep(app)),
      handedEdits_(seenEdits_) {
  thread_ = std::thread([this] { Run(); });
  app_.State().StoreBehind = this;
  timer_->OnTick = [this] { Tick(); };
  timer_->Start(kTickMs);
}

StoreKeeper::~StoreKeeper() {
  timer_->Stop();
  timer_->OnTick = nullptr;
  if (app_.State().StoreBehind == this) app_.State().StoreBehind = nullptr;
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && !next_; });
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void StoreKeeper::Tick() {
  SayOutcome();
  const std::uint64_t now = app_.Image().Changes();
  std::vector<KeptEdit> edits = EditsToKeep(app_);
  if (now == handed_ && edits == handedEdits_ && !owedAgain_) {
    seen_ = now;
    seenEdits_ = std::move(edits);
    ticksOwed_ = 0;
    return;
  }
  ++ticksOwed_;
  // Still changing, or an act still waits for the instrument: the act goes
  // on (a drag, a run), unless it has gone on for kMostTicks already.
  const bool resting = now == seen_ && edits == seenEdits_ && !app_.Talk().ActWaiting();
  seen_ = now;
  seenEdits_ = edits;
  if (!resting && ticksOwed_ < kMostTicks) return;
  Hand(std::move(edits));
}

void StoreKeeper::Hand(std::vector<KeptEdit> edits) {
  handed_ = app_.Image().Changes();
  handedEdits_ = edits;
  owedAgain_ = false;
  ticksOwed_ = 0;
  StoreSnapshot snapshot = copies_.Take(app_.Image());
  snapshot.Edits = std::move(edits);
  {
    const std::lock_guard lock(mutex_);
    // A copy not yet begun is older than this one, which takes its place
    // with whatever of it this one does not bring.
    if (next_) snapshot.Replaces(*next_);
    next_ = std::move(snapshot);
  }
  wake_.notify_all();
}

void StoreKeeper::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || next_; });
    if (!next_) return;
    StoreSnapshot snapshot = std::move(*next_);
    next_.reset();
    writing_ = true;
    lock.unlock();
    Outcome outcome;
    outcome.Ok = writer_.Write(std::move(snapshot), &outcome.Failure);
    const bool owes = writer_.Owes();
    lock.lock();
    outcome_ = std::move(outcome);
    owes_ = owes;
    writing_ = false;
    idle_.notify_all();
  }
}

std::optional<StoreKeeper::Outcome> StoreKeeper::TakeOutcome(bool* owes) {
  const std::lock_guard lock(mutex_);
  // (A write under way, or waiting, writes what is owed.)
  *owes = owes_ && !writing_ && !next_;
  std::optional<Outcome> outcome;
  outcome.swap(outcome_);
  return outcome;
}

void StoreKeeper::SayOutcome() {
  bool owes = false;
  const std::optional<Outcome> outcome = TakeOutcome(&owes);
  if (owes) owedAgain_ = true;
  if (!outcome) return;
  if (outcome->Ok) {
    failureSaid_ = false;
    return;
  }
  if (failureSaid_) return;
  failureSaid_ = true;
  app_.Ui().ShowMessage(StoreKeptFailureText(outcome->Failure));
}

void StoreKeeper::WaitForWrites() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && !next_; });
  }
  SayOutcome();
}

bool StoreKeeper::WriteOwedNow(StoreWriteFailure* failure) {
  // The exit's copy builds every part again: one whose records could not
  // make its file (said during the run, owed by no write) is tried once
  // more, and its failure is the exit's to ask about.
  copies_ = StoreSnapshotTaker(app_.WorkingFolder(), app_.Profile());
  Hand(EditsToKeep(app_));
  seen_ = handed_;
  seenEdits_ = handedEdits_;
  bool owes = false;
  std::optional<Outcome> outcome;
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !writing_ && !next_; });
    owes = owes_;
    outcome.swap(outcome_);
  }
  // The last write is the one handed on now, which wrote whatever an
  // earlier one left owed: its failure is the one the exit asks about, and
  // the keeper says none of its own until a write succeeds.
  owedAgain_ = owes;
  const bool ok = !outcome || outcome->Ok;
  failureSaid_ = !ok;
  if (failure && !ok) {
    failure->Parts.insert(failure->Parts.end(), outcome->Failure.Parts.begin(), outcome->Failure.Parts.end());
    if (!outcome->Failure.Why.empty())
      failure->Why += (failure->Why.empty() ? "" : "\n") + outcome->Failure.Why;
  }
  return ok;
}

std::vector<KeptEdit> EditsToKeep(Application& app) {
  std::vector<KeptEdit> edits;
  for (const bool programs : {true, false}) {
    KeptEdit e;
    e.Programs = programs;
    if (app.EditBuffer(programs).EditToKeep(e.Bank, e.Number, e.Record)) edits.push_back(std::move(e));
  }
  return edits;
}

bool SaveStoreAtExit(Application& app, StoreWriteFailure* failure) {
  // While the keeper runs, it is the store's one writer: it writes what is
  // owed after the write under way, and the exit waits for it.
  if (StoreWritesBehind* keeper = app.State().StoreBehind) return keeper->WriteOwedNow(failure);
  StoreSnapshot copy = StoreSnapshotTaker(app.WorkingFolder(), app.Profile()).Take(app.Image());
  copy.Edits = EditsToKeep(app);
  return StoreWriter().Write(std::move(copy), failure);
}

KeptEditsBack PutBackKeptEdits(Application& app, bool earlierRunUnended) {
  KeptEditsBack back;
  const fs::path path = KeptEditsStorePath(app.WorkingFolder(), app.Profile());
  std::error_code ec;
  if (!fs::exists(path, ec)) return back;
  if (!earlierRunUnended) {
    // The run that wrote it ended, and its exit asked for its edits.
    if (!fs::remove(path, ec))
      back.NotRemoved = "The file of the edits not written of the last run, " + path.filename().string() +
                        ", could not be removed (" + ec.message() +
                        "): that run's exit asked for them, but a start after a run that does not end may put them "
                        "back.";
    return back;
  }
  Bytes text;
  std::vector<KeptEdit> edits, cutOff;
  const KeptEditsFile read = ReadFileUpTo(path, text, kTextFileCap) == CappedRead::Read
                                 ? ReadKeptEdits(text, edits, &cutOff)
                                 : KeptEditsFile::NotEdits;
  // The buffer an edit was in, and its slot when it names one:
  // "the program edit buffer (B005)".
  const auto bufferOf = [&app](const KeptEdit& e, std::string* slotName) {
    const bool valid = e.Programs ? TritonImage::ValidProgramCell(e.Bank, e.Number)
                                  : TritonImage::ValidCombiCell(e.Bank, e.Number);
    const std::string slot = valid ? ImageSlotName(app.Profile(), e.Programs, e.Bank, e.Number) : std::string();
    if (slotName) *slotName = slot;
    return std::string("the ") + (e.Programs ? "program" : "combination") + " edit buffer" +
           (slot.empty() ? "" : " (" + slot + ")");
  };
  if (read != KeptEditsFile::Whole) {
    // Kept beside the store as a damaged file is, so that no write of the
    // store replaces it; nothing stands in for what it lacks.
    std::vector<std::string> kept;
    KeepDamagedStoreFile(path, &kept);
    const std::string name = kept.empty() ? path.filename().string() : kept.front();
    if (read == KeptEditsFile::NotEdits || (edits.empty() && cutOff.empty())) {
      back.Damaged = "The edits of the program and combination edit buffers not written into their slots are lost: "
                     "the file that kept them, " +
                     name +
                     (read == KeptEditsFile::Cut ? ", was cut short before it named them." : ", is not a file of edits.");
      return back;
    }
    // Cut short after its header, which names the edits it lacks: those it
    // holds whole go back (the file is kept as it is), and those it lacks
    // are lost.
    std::string which;
    for (std::size_t i = 0; i < cutOff.size(); ++i)
      which += (i == 0 ? "The edit not written in " : " and the one in ") + bufferOf(cutOff[i], nullptr);
    back.Lost.push_back(which + (cutOff.size() == 1 ? " is" : " are") +
                        " lost: the file that kept the edits not written, " + name + ", was cut short before " +
                        (cutOff.size() == 1 ? "it" : "them") + ".");
  }
  bool lost = false;
  for (const KeptEdit& e : edits) {
    std::string slot;
    const std::string buffer = bufferOf(e, &slot);
    const bool valid = !slot.empty();
    const std::string why = app.EditBuffer(e.Programs).PutBack(e.Bank, e.Number, e.Record);
    if (why.empty() && !app.EditBuffer(e.Programs).IsChanged()) {
      // Its slot holds it already (the write into it reached the store).
      continue;
    }
    if (why.empty()) {
      back.PutBack.push_back({e.Programs, valid ? e.Bank : -1, valid ? e.Number : -1, slot,
                              TrimmedBlanksAndTabs(e.Programs ? GetProgramName(e.Record) : GetCombiName(e.Record))});
    } else {
      lost = true;
      back.Lost.push_back("The edit not written in " + buffer + " could not be put back, and is lost: " + why + ".");
    }
  }
  if (lost && read == KeptEditsFile::Whole) {
    // What was lost stays beside the store, as a damaged file does.
    fs::path bad = path;
    bad += ".bad";
    fs::copy_file(path, bad, fs::copy_options::overwrite_existing, ec);
    back.Lost.push_back(ec ? "(" + path.filename().string() + " could not be kept: " + ec.message() + ".)"
                           : "(The edits are kept as " + bad.filename().string() + ".)");
  }
  return back;
}

std::string StoreKeptFailureText(const StoreWriteFailure& failure) {
  std::string what;
  for (std::size_t i = 0; i < failure.Parts.size(); ++i) {
    if (i > 0) what += i + 1 == failure.Parts.size() ? " and " : ", ";
    what += failure.Parts[i];
  }
  if (!what.empty() && what[0] >= 'a' && what[0] <= 'z') what[0] = static_cast<char>(what[0] - 'a' + 'A');
  std::string text = what + " could not be written to the working folder.";
  if (!failure.Why.empty()) text += "\n\n" + failure.Why;
  return text +
         "\n\nThe editor keeps them: they are written as soon as the working folder takes them again, and "
         "the exit asks when they still cannot be written.";
}

}  // namespace pel
