#include "midi/combi_send.h"

#include <algorithm>
#include <utility>

#include "app/application.h"
#include "midi/midi_sender.h"

namespace pel {

CombiSend::CombiSend(Application& app) : app_(app) { app_.Talk().Enrol(*this); }

CombiSend::~CombiSend() { app_.Talk().Forget(*this); }

std::string CombiSend::AckActName() const { return Waiting() ? "the combination send" : std::string(); }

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
  ++send_;
  running_ = true;
  if (app_.RunFlags().OfflineMode) {
    // Nothing answers off line: each element is stored at once by loop-back.
    for (std::size_t k = 0; k < elements_.size(); ++k) {
      if (elements_[k].Send) elements_[k].Send();
      written_[k] = true;
    }
    Over();
    return;
  }
  SendAt(0);
}

void CombiSend::SendAt(std::size_t k) {
  if (k >= elements_.size()) {
    Over();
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
  // The sender refused it and said why: the send ends there.
  Over();
}

void CombiSend::Answered(const Reply& reply) {
  if (!running_ || Conversation::ActOfTag(reply.Tag) != send_) return;
  const std::size_t k = static_cast<std::size_t>(reply.Tag & 0xFFFFFFFFu);
  if (!reply.Late && k == at_) {
    if (reply.Refused) {
      EndAt(at_, "The combination and its programs were not all written: " + app_.Talk().Instrument() + " refused " +
                     reply.What);
      return;
    }
    written_[at_] = true;
    SendAt(at_ + 1);
    return;
  }
  // The late answer of an element gone past (the send went on without it,
  // its entry lingering as late): its ACK counts it as written, its ERR
  // (said as a late refusal) leaves it uncounted.
  if (reply.Late && k < at_ && !reply.Refused) written_[k] = true;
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
  const std::size_t next = at_ + 1;
  const bool ok = app_.Ui().ShowConfirm("ACK message not received from the " + app_.Profile().ModelName +
                                            ".\nSend another element (" + elements_[next].Name + ") anyway?",
                                        false, nullptr);
  if (!running_) return;
  if (!ok) {
    Over();
    return;
  }
  // The element gone past keeps its entry as a late one: its answer, when
  // it comes in that time, is taken by it, and the next element waits for
  // that answer or for the entry to leave, so that it never takes it.
  SendAt(next);
}

void CombiSend::EndAt(std::size_t k, const std::string& how, const std::string& itWas) {
  const std::string name = k < elements_.size() ? elements_[k].Name : std::string();
  const bool after = k + 1 < elements_.size();
  Over();
  app_.Ui().ShowMessage(how + " (" + name + itWas + ")." + (after ? "\nNothing after it was sent." : ""));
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
