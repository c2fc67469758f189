#include "banks/store_keeper.h"

#include <utility>

#include "app/application.h"
#include "app/conversation.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "banks/working_store.h"

namespace pel {

StoreKeeper::StoreKeeper(Application& app, std::unique_ptr<Timer> timer)
    : app_(app), timer_(std::move(timer)), seen_(app.Image().Changes()), written_(seen_) {
  timer_->OnTick = [this] { Tick(); };
  timer_->Start(kTickMs);
}

StoreKeeper::~StoreKeeper() {
  timer_->Stop();
  timer_->OnTick = nullptr;
}

void StoreKeeper::Tick() {
  const std::uint64_t now = app_.Image().Changes();
  if (now == written_) {
    seen_ = now;
    ticksOwed_ = 0;
    return;
  }
  ++ticksOwed_;
  // Still changing, or an act still waits for the instrument: the act goes
  // on (a drag, a run), unless it has gone on for kMostTicks already.
  const bool resting = now == seen_ && !app_.Talk().ActWaiting();
  seen_ = now;
  if (!resting && ticksOwed_ < kMostTicks) return;
  written_ = now;
  ticksOwed_ = 0;
  StoreWriteFailure failure;
  if (SaveStoreAtExit(app_, &failure)) {
    failureSaid_ = false;
    return;
  }
  if (failureSaid_) return;
  failureSaid_ = true;
  app_.Ui().ShowMessage(StoreKeptFailureText(failure));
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
