#include "midi/pending_act.h"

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

void PendingAct::Arm(PendingReceive act) {
  if (act == kPendingNothing) return;
  Asked(Title(act));
  act_ = act;
  ++armed_;
  timer_->Start(kAckTimeoutMs);
}

void PendingAct::Asked(const std::string& title, PendingReceive ends) {
  if (act_ == kPendingNothing || (ends != kPendingNothing && ends != act_)) return;
  End(title + " was asked before " + Instrument() + " answered");
}

void PendingAct::End(const std::string& reason) {
  if (act_ == kPendingNothing) return;
  const std::string message = EndedMessage(act_, reason);
  Clear();
  Say(message);
}

void PendingAct::ModeChanged() { End("the mode changed before " + Instrument() + " answered"); }

void PendingAct::NotSent(PendingReceive act) {
  if (act_ != act || act == kPendingNothing) return;
  Clear();
  ++said_;
}

bool PendingAct::Waits(bool programs) const {
  // A combination is waited for only by a write.
  return act_ != kPendingNothing && (programs || act_ == kPendingWrite);
}

void PendingAct::Clear() {
  if (act_ == kPendingWrite) app_.State().Transfers.PendingWriteSlot.Pending = false;
  act_ = kPendingNothing;
  timer_->Stop();
}

void PendingAct::Answered(bool programs, const Bytes& program) {
  if (!Waits(programs)) return;
  const PendingReceive act = act_;
  // The write finishes from the slot it keeps (FinishPendingWrite frees it).
  act_ = kPendingNothing;
  timer_->Stop();
  ReceiveServices& services = app_.Receive().Parts().Services();
  std::string why;
  switch (act) {
    case kPendingWrite: services.WriteToTriton(); break;
    case kPendingMossLibrary: why = services.AddToMossLibrary(program); break;
    case kPendingMossCopy: why = services.PutIntoMossCopyBuffer(program); break;
    case kPendingNothing: break;
  }
  if (why.empty()) {
    ++completed_;
    return;
  }
  Say(UnfitMessage(act, why));
}

bool PendingAct::Refused(bool programs, const std::string& why) {
  if (!Waits(programs)) return false;
  const std::string message = UnfitMessage(act_, why);
  Clear();
  Say(message);
  return true;
}

}  // namespace pel
