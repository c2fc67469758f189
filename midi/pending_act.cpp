#include "midi/pending_act.h"

#include <utility>

#include "app/application.h"
#include "app/triton_image.h"
#include "app/instrument_waits.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"

namespace pel {

PendingAct::PendingAct(Application& app) : app_(app) {
  ackAct_ = app_.Talk().AddAckAct([this] { return AckActName(); });
}

PendingAct::~PendingAct() {
  app_.Talk().RemoveAckAct(ackAct_);
  app_.Talk().Forget(*this);
}

std::string PendingAct::Instrument() const { return "the " + app_.Profile().ModelName; }

std::string PendingAct::Title(PendingReceive act) {
  switch (act) {
    case kPendingWrite: return "Write";
    case kPendingMossLibrary: return "Add Current Program";
    case kPendingMossCopy: return "Copy Program";
    case kPendingGetProgram: return "Receive Current Program";
    case kPendingGetCombi: return "Receive Current Combi";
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
    case kPendingGetProgram: return "The current program received was not taken: " + why + ".";
    case kPendingGetCombi: return "The current combination received was not taken: " + why + ".";
    case kPendingNothing: break;
  }
  return {};
}

std::string PendingAct::EndedMessage(PendingReceive act, const std::string& reason) const {
  const WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
  switch (act) {
    case kPendingWrite:
      // The write request went out: the instrument may have stored it.
      if (target.Pending && target.RequestSent)
        return ImageSlotName(app_.Profile(), target.Programs, target.Bank, target.Number) +
               " may have been written: " + reason + ".";
      return "Not written" + WriteSlot(app_) + ": " + reason + ".";
    case kPendingMossLibrary: return "The current program was not added to the MOSS library: " + reason + ".";
    case kPendingMossCopy:
      return "The current program was not copied: " + reason + ".\nThe copy buffer keeps what it held.";
    case kPendingGetProgram:
      return "The current program was not received: " + reason + ".\nThe program being edited is as it was.";
    case kPendingGetCombi:
      return "The current combination was not received: " + reason + ".\nThe combination being edited is as it was.";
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
  ticket_ = 0;
  ++armed_;
  bool sent = false;
  const bool asking = std::exchange(asking_, true);
  app_.Talk().Ask(*this, [&] { sent = send(); });
  asking_ = asking;
  // Not sent: the road that refused it said why, and nothing waits.
  if (!sent && act_ == act) {
    Clear();
    ++said_;
  } else if (act_ == act && ticket_ == 0) {
    // Sent, but nothing reached an instrument that could answer it.
    End(Instrument() + " was not reached: no MIDI output is open");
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

void PendingAct::Entered(std::uint64_t ticket) {
  if (act_ != kPendingNothing) ticket_ = ticket;
}

void PendingAct::Expired(std::uint64_t ticket, const std::string& why) {
  if (act_ != kPendingNothing && ticket != 0 && ticket == ticket_) End(why);
}

std::string PendingAct::AckActName() const {
  return act_ == kPendingWrite ? "the Write" + WriteSlot(app_) : std::string();
}

bool PendingAct::OwnAnswer() const {
  const Conversation::Taken& answer = app_.Receive().Answering();
  return act_ != kPendingNothing && ticket_ != 0 && answer.By == this && answer.Ticket == ticket_;
}

bool PendingAct::WaitsFor(bool programs) const {
  // The write waits for ACKs, not for a dump; the others only for the answer
  // to their own request.
  const bool wants = programs ? act_ == kPendingMossLibrary || act_ == kPendingMossCopy || act_ == kPendingGetProgram
                               : act_ == kPendingGetCombi;
  return wants && OwnAnswer();
}

void PendingAct::Clear() {
  if (act_ == kPendingWrite) app_.State().Transfers.PendingWriteSlot = {};
  act_ = kPendingNothing;
  // Ended before its answer: nothing of it still held goes out after.
  if (ticket_ != 0) app_.Talk().Cancel(ticket_);
  ticket_ = 0;
}

void PendingAct::Answered(bool programs, const Bytes& program) {
  if (!WaitsFor(programs)) return;
  const PendingReceive act = act_;
  Clear();
  if (act == kPendingGetProgram || act == kPendingGetCombi) {
    // The editor took it already: the request is answered.
    ++completed_;
    return;
  }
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
  if (act_ != kPendingWrite || !OwnAnswer()) return false;
  WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
  ReceiveServices& services = app_.Receive().Parts().Services();
  if (!target.RequestSent) {
    // The instrument's edit buffer holds the item: the write request goes
    // out, and its own ACK is waited for.
    target.RequestSent = true;
    ticket_ = 0;
    const bool asking = std::exchange(asking_, true);
    app_.Talk().Ask(*this, [&] { services.SendPendingWriteRequest(); });
    asking_ = asking;
    if (act_ == kPendingWrite && ticket_ == 0) End(Instrument() + " was not reached: no MIDI output is open");
    return true;
  }
  // The write finishes from the target it keeps (FinishPendingWrite frees it).
  act_ = kPendingNothing;
  ticket_ = 0;
  services.FinishPendingWrite();
  app_.State().Transfers.PendingWriteSlot = {};
  ++completed_;
  return true;
}

bool PendingAct::InstrumentRefused() {
  if (act_ != kPendingWrite || !OwnAnswer()) return false;
  const WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
  const std::string what = target.RequestSent ? "the write request"
                                              : std::string(target.Programs ? "the program" : "the combination") +
                                                    " sent to its edit buffer";
  EndSaying(UnfitMessage(kPendingWrite, Instrument() + " refused " + what));
  return true;
}

}  // namespace pel
