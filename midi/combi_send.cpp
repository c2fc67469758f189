#include "midi/combi_send.h"

#include <algorithm>
#include <utility>

#include "app/application.h"
#include "app/sent_acts.h"
#include "midi/midi_sender.h"

namespace pel {

CombiSend::CombiSend(Application& app) : app_(app) { app_.Talk().Enrol(*this); }

CombiSend::~CombiSend() { app_.Talk().Forget(*this); }

std::string CombiSend::AckActName() const { return Waiting() ? "the combination send" : std::string(); }

bool CombiSend::NamesLateRefusal(std::uint64_t tag) const {
  return running_ && Conversation::ActOfTag(tag) == send_ && Conversation::ItemOfTag(tag) <= at_;
}

bool CombiSend::Waiting() const { return running_ && !app_.Talk().OwedTo(*this).empty(); }

std::uint64_t CombiSend::Owed() const {
  const auto owing = app_.Talk().OwedTo(*this);
  return owing.empty() ? 0 : owing.front().Ticket;
}

void CombiSend::Progress(int value) {
  if (ShowProgress) ShowProgress(8, value);
}

void CombiSend::CloseTheProgress() {
  if (CloseProgress) CloseProgress();
}

void CombiSend::Start(std::vector<CombiSendElement> elements,
                      std::function<void(const std::vector<bool>& written)> over) {
  elements_ = std::move(elements);
  over_ = std::move(over);
  written_.assign(elements_.size(), false);
  refused_.assign(elements_.size(), false);
  ++send_;
  ports_ = app_.Midi().PortChanges();
  running_ = true;
  if (app_.RunFlags().OfflineMode) {
    // Nothing answers off line: each element is taken at once.
    for (std::size_t k = 0; k < elements_.size(); ++k) {
      if (elements_[k].Send) elements_[k].Send();
      Take(k);
    }
    Over();
    return;
  }
  SendAt(0);
}

void CombiSend::Take(std::size_t k) {
  if (k >= elements_.size() || written_[k]) return;
  written_[k] = true;
  if (elements_[k].Acknowledged) elements_[k].Acknowledged();
}

void CombiSend::SendAt(std::size_t k) {
  if (k >= elements_.size()) {
    // Sent to the end: an element gone past that was never acknowledged is
    // named, with the editor's slots that keep what they held.
    const bool all = std::find(written_.begin(), written_.end(), false) == written_.end();
    const std::string said =
        all ? std::string()
            : "The combination and its programs were sent, but not all were acknowledged." + Unwritten(k, false);
    Over();
    if (!said.empty()) app_.Ui().ShowMessage(said);
    return;
  }
  at_ = k;
  const CombiSendElement& e = elements_[k];
  Progress(e.Progress >= 0 ? e.Progress : 0);
  const std::uint64_t ticket = app_.Talk().Ask(
      *this,
      [&e] {
        if (e.Send) e.Send();
      },
      Conversation::TagOf(send_, k));  // its send above, its place below
  if (e.Progress < 0) CloseTheProgress();
  if (ticket != 0) return;
  // Nothing went out that the instrument would answer.
  if (!app_.Midi().Reaches()) {
    EndAt(k, "The combination and its programs were not all sent: " + app_.Talk().Instrument() +
                 " was not reached: no MIDI output is open");
    return;
  }
  // The sender refused it and said why: the send ends there, naming what
  // went before it unacknowledged or refused late.
  const bool before = std::find(written_.begin(), written_.begin() + static_cast<std::ptrdiff_t>(k), false) !=
                      written_.begin() + static_cast<std::ptrdiff_t>(k);
  const std::string said =
      before ? "The combination and its programs were not all written." + Unwritten(k, true) : std::string();
  Over();
  if (!said.empty()) app_.Ui().ShowMessage(said);
}

void CombiSend::Answered(const Reply& reply) {
  if (!running_ || Conversation::ActOfTag(reply.Tag) != send_) return;
  const std::size_t k = Conversation::ItemOfTag(reply.Tag);
  if (!reply.Late && k == at_) {
    if (reply.Refused) {
      refused_[at_] = true;
      EndAt(at_, "The combination and its programs were not all written: " + app_.Talk().Instrument() + " refused " +
                     reply.What);
      return;
    }
    Take(at_);
    SendAt(at_ + 1);
    return;
  }
  // The late answer of an element gone past (the send went on without it,
  // its entry lingering as late), or of the one "Send another element
  // anyway?" asks about while it is up: its ACK counts it as written and the
  // editor takes it; its ERR leaves it uncounted, named where the send ends.
  if (reply.Late && k <= at_) {
    if (reply.Refused)
      refused_[k] = true;
    else
      Take(k);
  }
}

void CombiSend::Expired(const Lapse& lapse) {
  if (!running_ || lapse.Tag != Conversation::TagOf(send_, at_)) return;
  const std::string& why = lapse.Why;
  // The ports changed: nothing of it will answer. The last element was
  // sent all the same: only its ACK did not come.
  if (lapse.ByPorts) {
    EndAt(at_, "The combination send was ended: " + why, ", sent and not acknowledged");
    return;
  }
  if (at_ + 1 >= elements_.size()) {
    EndAt(at_, "The combination and its programs were sent; the last was not acknowledged: " + why);
    return;
  }
  // The question names the element whose ACK did not come.
  const bool ok = app_.Ui().ShowConfirm("ACK message not received from the " + app_.Profile().ModelName +
                                            ".\nSend another element (" + elements_[at_].Name + ") anyway?",
                                        false, nullptr);
  if (!running_) return;
  // The question runs its own event loop: the element's late ACK may have
  // come meanwhile (it is written then), or the ports may have changed, and
  // then nothing more goes out through the new ones.
  const std::string itWas = written_[at_]    ? ", acknowledged after its wait had ended"
                            : refused_[at_] ? ", refused after its wait had ended"
                                            : ", sent and not acknowledged";
  if (!ok) {
    EndAt(at_, "The combination send was cancelled: " + why, itWas, true);
    return;
  }
  if (app_.Midi().PortChanges() != ports_) {
    EndAt(at_, "The combination send was ended: " + app_.Midi().PortCause(), itWas);
    return;
  }
  // The element gone past keeps its entry as a late one: its answer, when
  // it comes in that time, is taken by it, and the next element waits for
  // that answer or for the entry to leave, so that it never takes it.
  SendAt(at_ + 1);
}

std::string CombiSend::Named(const std::vector<std::size_t>& elements) const {
  std::vector<std::string> names;
  for (const std::size_t k : elements) names.push_back(elements_[k].Name);
  return JoinedNames(names);
}

std::string CombiSend::Unwritten(std::size_t k, bool notSent) const {
  std::vector<std::size_t> gonePast, refusedLate, after;
  std::vector<std::string> slots;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    if (written_[i]) continue;
    if (i < k) (refused_[i] ? refusedLate : gonePast).push_back(i);
    if (i > k) after.push_back(i);
    const std::string& slot = elements_[i].Slot;
    if (!slot.empty() && std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
  }
  std::string text;
  if (!gonePast.empty()) text += "\nNot acknowledged: " + Named(gonePast) + ".";
  if (!refusedLate.empty()) text += "\nRefused after the wait for it had ended: " + Named(refusedLate) + ".";
  if (!after.empty()) text += notSent ? "\nNot sent: " + Named(after) + "." : std::string("\nNothing after it was sent.");
  if (!slots.empty())
    text += "\nThe editor's " + JoinedNames(slots) + (slots.size() == 1 ? " keeps what it held." : " keep what they held.");
  // A slot refused names the likely cause once (the current combination is
  // no write into the memory).
  bool slotRefused = false;
  for (std::size_t i = 0; i <= k && i < elements_.size(); ++i)
    slotRefused = slotRefused || (refused_[i] && !elements_[i].Slot.empty());
  if (slotRefused) text += "\n" + MemoryProtectCause(app_.Talk().Instrument());
  return text;
}

void CombiSend::EndAt(std::size_t k, const std::string& how, const std::string& itWas, bool notSent) {
  const std::string name = k < elements_.size() ? elements_[k].Name : std::string();
  const std::string said = how + " (" + name + itWas + ")." + Unwritten(k, notSent);
  Over();
  app_.Ui().ShowMessage(said);
}

void CombiSend::Over() {
  if (!running_) return;
  running_ = false;
  // The element waited for, and those gone past, leave the record as late
  // entries do.
  app_.Talk().End(*this);
  CloseTheProgress();
  const std::vector<bool> written = written_;
  const auto over = std::move(over_);
  over_ = nullptr;
  elements_.clear();
  if (over) over(written);
}

}  // namespace pel
