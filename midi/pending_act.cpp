#include "midi/pending_act.h"

#include <algorithm>
#include <utility>

#include "app/application.h"
#include "app/triton_image.h"
#include "app/instrument_waits.h"
#include "app/sent_acts.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"
#include "midi/transfer_ends.h"

namespace pel {

PendingAct::PendingAct(Application& app) : app_(app) { app_.Talk().Enrol(*this); }

PendingAct::~PendingAct() { app_.Talk().Forget(*this); }

std::string PendingAct::Instrument() const { return "the " + app_.Profile().ModelName; }

std::string PendingAct::Title(PendingReceive act) {
  switch (act) {
    case kPendingWrite: return "Write";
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
      // The write request went out: the instrument may have stored it (one
      // held behind an earlier answer was never sent).
      if (target.Pending && target.RequestSent && app_.Talk().Sent(*this, WriteRequestTag()))
        return ImageSlotName(app_.Profile(), target.Programs, target.Bank, target.Number) +
               " may have been written: " + reason + ".";
      return "Not written" + WriteSlot(app_) + ": " + reason + ".";
    case kPendingMossCopy:
      return "The current program was not copied: " + reason + ".\nThe copy buffer keeps what it held." +
             NoAnswerCausesAfter(app_, reason, AskedData::Item);
    case kPendingGetProgram:
      return "The current program was not received: " + reason + ".\nThe program being edited is as it was." +
             NoAnswerCausesAfter(app_, reason, AskedData::Item);
    case kPendingGetCombi:
      return "The current combination was not received: " + reason +
             ".\nThe combination being edited is as it was." + NoAnswerCausesAfter(app_, reason, AskedData::Item);
    case kPendingNothing: break;
  }
  return {};
}

void PendingAct::Say(const std::string& message) {
  ++said_;
  app_.Ui().ShowMessage(message);
}

bool PendingAct::Ask(PendingReceive act, const std::function<bool()>& send, const pel::Say& say) {
  if (act == kPendingNothing) return false;
  Asked(Title(act));
  act_ = act;
  ++armed_;
  bool sent = false;
  const bool asking = std::exchange(asking_, true);
  const std::uint64_t ticket =
      app_.Midi().Gate().Send(say, [&] { return app_.Talk().Ask(*this, [&] { sent = send(); }); });
  asking_ = asking;
  if (act == kPendingGetProgram || act == kPendingGetCombi)
    app_.Midi().Selections().GetAsked(act == kPendingGetProgram, ticket);
  // Not sent: the road that refused it said why, and nothing waits.
  if (!sent && act_ == act) {
    Clear();
    ++said_;
    RunWaitingPuts();
  } else if (act_ == act && ticket == 0) {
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
  RunWaitingPuts();
}

void PendingAct::ModeChanged() { End("the mode changed before " + Instrument() + " answered"); }

bool PendingAct::WaitsOnCurrent(bool programs) const {
  switch (act_) {
    case kPendingWrite: {
      const WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
      return target.Programs == programs && !target.RequestSent;
    }
    case kPendingMossCopy:
    case kPendingGetProgram: return programs;
    case kPendingGetCombi: return !programs;
    case kPendingNothing: break;
  }
  return false;
}

void PendingAct::CurrentItemMoved(bool programs, const std::string& cause) {
  if (asking_ || !WaitsOnCurrent(programs)) return;
  End(cause + " before " + Instrument() + " answered");
}

void PendingAct::WhenCurrentFree(bool programs, std::function<void()> put) {
  if (!put) return;
  if (WaitsOnCurrent(programs)) {
    // The newest of a kind stands for those before it: one current slot.
    std::erase_if(puts_, [programs](const auto& p) { return p.first == programs; });
    puts_.emplace_back(programs, std::move(put));
    return;
  }
  put();
}

void PendingAct::RunWaitingPuts() {
  // Those of a kind still waited on stay, unless a newer one of their kind
  // came meanwhile.
  for (auto& waiting : std::exchange(puts_, {})) {
    const bool programs = waiting.first;
    if (!WaitsOnCurrent(programs)) {
      waiting.second();
    } else if (std::none_of(puts_.begin(), puts_.end(), [programs](const auto& p) { return p.first == programs; })) {
      puts_.push_back(std::move(waiting));
    }
  }
}

void PendingAct::Expired(const Lapse& lapse) {
  // Only the act waiting has an entry its act has not ended.
  if (act_ != kPendingNothing) End(lapse.Why);
}

std::string PendingAct::AckActName() const {
  return act_ == kPendingWrite ? "the Write" + WriteSlot(app_) : std::string();
}

void PendingAct::Clear() {
  if (act_ == kPendingWrite) app_.State().Transfers.PendingWriteSlot = {};
  act_ = kPendingNothing;
  // Ended before its answer: nothing of it still held goes out after.
  app_.Talk().Stop(*this);
}

void PendingAct::Answered(const Reply& reply) {
  // A late answer is one its act no longer waits for.
  if (act_ == kPendingNothing || reply.Late) return;
  AnsweredStep(reply);
  RunWaitingPuts();
}

void PendingAct::AnsweredStep(const Reply& reply) {
  const PendingReceive act = act_;
  if (reply.Refused) {
    std::string what = reply.What;
    if (act == kPendingWrite) {
      const WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
      what = target.RequestSent ? "the write request"
                                : std::string(target.Programs ? "the program" : "the combination") +
                                      " sent to its edit buffer";
    }
    // A write request refused names its likely cause (the item refused on
    // its way to the edit buffer was no write into the memory).
    const bool request = act == kPendingWrite && app_.State().Transfers.PendingWriteSlot.RequestSent;
    EndSaying(act == kPendingWrite ? UnfitMessage(act, Instrument() + " refused " + what) +
                                         (request ? "\n" + MemoryProtectCause(Instrument()) : std::string())
                                   : EndedMessage(act, Instrument() + " refused " + what));
    return;
  }
  if (act == kPendingWrite) {
    WriteAcknowledged();
    return;
  }
  if (!reply.Stored) {
    // The editor did not take it: said in the act's words (or said already).
    if (reply.Why.empty()) {
      Clear();
      ++said_;
      return;
    }
    EndSaying(UnfitMessage(act, reply.Why));
    return;
  }
  Clear();
  if (act == kPendingGetProgram || act == kPendingGetCombi) {
    // The editor took it already: the request is answered.
    ++completed_;
    return;
  }
  // The copy buffer takes the program as the editor now holds it.
  ReceiveServices& services = app_.Receive().Parts().Services();
  const std::string why = services.PutIntoMossCopyBuffer(app_.Receive().Parts().Pages().BuildCurrentProgram());
  if (why.empty()) {
    ++completed_;
    return;
  }
  Say(UnfitMessage(act, why));
}

void PendingAct::WriteAcknowledged() {
  WriteTarget& target = app_.State().Transfers.PendingWriteSlot;
  ReceiveServices& services = app_.Receive().Parts().Services();
  if (!target.RequestSent) {
    // The instrument's edit buffer holds the item: the write request goes
    // out, and its own ACK is waited for.
    target.RequestSent = true;
    const bool asking = std::exchange(asking_, true);
    const std::uint64_t ticket =
        app_.Talk().Ask(*this, [&] { services.SendPendingWriteRequest(); }, WriteRequestTag());
    asking_ = asking;
    if (act_ == kPendingWrite && ticket == 0) End(Instrument() + " was not reached: no MIDI output is open");
    return;
  }
  // The write finishes from the target it keeps (FinishPendingWrite frees it).
  act_ = kPendingNothing;
  services.FinishPendingWrite();
  app_.State().Transfers.PendingWriteSlot = {};
  ++completed_;
}

}  // namespace pel
