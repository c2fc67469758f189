#include "banks/store_keeper.h"

#include <utility>

#include "app/application.h"
#include "app/conversation.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "banks/working_store.h"

namespace pel {

StoreKeeper::StoreKeeper(Application& app, std::unique_ptr<Timer> timer)
    : app_(app),
      timer_(std::move(timer)),
      seen_(app.Image().Changes()),
      written_(seen_),
      seenEdits_(EditsToKeep(app)),
      writtenEdits_(seenEdits_),
      copies_(app) {
  // The files of the store as loaded, built once: a later copy builds anew
  // only those of what changed.
  (void)copies_.Take();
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
  TakeOutcome();
  const std::uint64_t now = app_.Image().Changes();
  std::vector<KeptEdit> edits = EditsToKeep(app_);
  if (now == written_ && edits == writtenEdits_) {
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
  written_ = now;
  writtenEdits_ = std::move(edits);
  ticksOwed_ = 0;
  Hand(copies_.Take());
}

void StoreKeeper::Hand(StoreSnapshot snapshot) {
  {
    const std::lock_guard lock(mutex_);
    // A copy not yet written is older than this one, which holds all of it.
    next_.reset();
    next_.emplace(std::move(snapshot));
  }
  wake_.notify_all();
}

void StoreKeeper::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || next_; });
    if (!next_) return;
    const StoreSnapshot snapshot = std::move(*next_);
    next_.reset();
    writing_ = true;
    lock.unlock();
    Outcome outcome;
    outcome.Ok = WriteStoreSnapshot(snapshot, &outcome.Failure);
    lock.lock();
    outcome_ = std::move(outcome);
    writing_ = false;
    idle_.notify_all();
  }
}

void StoreKeeper::TakeOutcome() {
  std::optional<Outcome> outcome;
  {
    const std::lock_guard lock(mutex_);
    outcome.swap(outcome_);
  }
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
  TakeOutcome();
}

void StoreKeeper::Settle() {
  std::unique_lock lock(mutex_);
  next_.reset();
  idle_.wait(lock, [this] { return !writing_; });
  outcome_.reset();
}

void StoreKeeper::Written(bool ok) {
  // The store holds what the image and the buffers hold (or the failure
  // was asked about): nothing is owed.
  written_ = seen_ = app_.Image().Changes();
  writtenEdits_ = seenEdits_ = EditsToKeep(app_);
  ticksOwed_ = 0;
  failureSaid_ = !ok;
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
         "\n\nThe editor keeps them: they are written again after the next change, and at exit, which asks "
         "when they still cannot be written.";
}

}  // namespace pel
