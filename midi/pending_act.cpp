#include "midi/pending_act.h"

#include <utility>

#include "app/application.h"
#include "app/triton_image.h"
#include "app/instrument_waits.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"

namespace pel {

PendingAct::PendingAct(Application& app) : app_(app), timer_(app.MakeTimer()) {
  timer_->OnTick = [this] {
    timer_->Stop();
    End(Instrument() + " did not answer within " + std::to_string((kAckTimeoutMs + 999) / 1000) + " s");
  };
}

PendingAct::~PendingAct() = default;

std::string PendingAct::Instrument() const { return "the " + app_.Profile().ModelName; }

std::string PendingAct::Title(PendingReceive act) {
  switch (act) {
    case kPendingWrite: return "Write";
    case kPendingMossLibrary: return "Add Current Program";
    case kPendingMossCopy: return "Copy Program";
    case kPendingNothing: break;
  }
  return {};
}

namespace {

// " into C005" for the write waiting, "" when it names no slot.
std::string WriteSlot(const Application& app) {
  const WriteTarget& target = app.State().Transfers.PendingWriteSlot;
  return target.Pending ? " into " + ImageSlotName(app.State().Profile, target.Programs, target.Bank, target.Number)
                        : std::string();
}

}  // namespace

std::string PendingAct::UnfitMessage(PendingReceive act, const std::string& why) const {
  switch (act) {
    case kPendingWrite: return "Not written" + WriteSlot(app_) + ": " + why + ".";
    case kPendingMossLibrary: return "The program received was not added to the MOSS library: " + why + ".";
    case kPendingMossCopy: return "The program received was not copied: " + why + ".";
    case kPendingNothing: break;
  }
  return {};
}

std::string PendingAct::EndedMessage(PendingReceive act, const std::string& reason) const {
  switch (act) {
    case kPendingWrite: return "Not written" + WriteSlot(app_) + ": " + reason + ".";
    case kPendingMossLibrary: return "The current program was not added to the MOSS library: " + reason + ".";
    case kPendingMossCopy:
      return "The current program was not copied: " + reason + ".\nThe copy buffer keeps what it held.";
    case kPendingNothing: break;
  }
  return {};
}

void PendingAct::Say(const std::string& message) {
  ++said_;
  app_.Ui().ShowMessage(message);
}

bool PendingAct::Ask(PendingReceive act, const std::function<bool()>& send) {
  if (act == kPendingNothing) return false;
  Asked(Title(act));
  act_ = act;
  ++armed_;
  timer_->Start(kAckTimeoutMs);
  const bool asking = std::exchange(asking_, true);
  const bool sent = send();
  asking_ = asking;
  // Not sent: the road that refused it said why, and nothing waits.
  if (!sent && act_ == act) {
    Clear();
    ++said_;
  }
  return act_ == act;
}

void PendingAct::Asked(const std::string& title, PendingReceive ends) {
  if (act_ == kPendingNothing || (ends != kPendingNothing && ends != act_)) return;
  End(title + " was asked before " + Instrument() + " answered");
}

void PendingAct::End(const std::string& reason) {
  if (act_ == kPendingNothing) return;
  EndSaying(EndedMessage(act_, reason));
}

void PendingAct::EndSaying(const std::string& message) {
  Clear();
  Say(message);
}

void PendingAct::ModeChanged() { End("the mode changed before " + Instrument() + " answered"); }

void PendingAct::CurrentItemMoved(const std::string& cause) {
  if (asking_) return;
  End(cause + " before " + Instrument() + " answered");
}

bool PendingAct::WaitsFor(bool programs) const {
  // The write waits for ACKs, not for a dump.
  return programs && (act_ == kPendingMossLibrary || act_ == kPendingMossCopy);
}

void PendingAct::Clear() {
  if (act_ == kPendingWrite) app_.State().Transfers.PendingWriteSlot = {};
  act_ = kPendingNothing;
  timer_->Stop();
}

void PendingAct::Answered(bool programs, const Bytes& program) {
  if (!WaitsFor(programs)) return;
  const PendingReceive act = act_;
  Clear();
  ReceiveServices& services = app_.Receive().Parts().Services();
  const std::string why =
      act == kPendingMossLibrary ? services.AddToMossLibrary(program) : services.PutIntoMossCopyBuffer(program);
  if (why.empty()) {
    ++completed_;
    return;
  }
  Say(UnfitMessage(act, why));
}

bool PendingAct::Refused(bool programs, const std::string& why) {
  if (!WaitsFor(programs)) return false;
  EndSaying(UnfitMessage(act_, why));
  return true;
}

bool PendingAct::Acknowledged() {
  if (act_ != kPendingWrite) return false;
  WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
  ReceiveServices& services = app_.Receive().Parts().Services();
  if (!target.RequestSent) {
    // The instrument's edit buffer holds the item: the write request goes
    // out, and its own ACK is waited for.
    target.RequestSent = true;
    timer_->Start(kAckTimeoutMs);
    const bool asking = std::exchange(asking_, true);
    services.SendPendingWriteRequest();
    asking_ = asking;
    return true;
  }
  // The write finishes from the target it keeps (FinishPendingWrite frees it).
  act_ = kPendingNothing;
  timer_->Stop();
  services.FinishPendingWrite();
  app_.State().Transfers.PendingWriteSlot = {};
  ++completed_;
  return true;
}

bool PendingAct::InstrumentRefused() {
  if (act_ != kPendingWrite) return false;
  const WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
  const std::string what = target.RequestSent ? "the write request"
                                              : std::string(target.Programs ? "the program" : "the combination") +
                                                    " sent to its edit buffer";
  EndSaying(UnfitMessage(kPendingWrite, Instrument() + " refused " + what));
  return true;
}

}  // namespace pel
