#include <gtest/gtest.h>

#include "midi/receive_dispatcher.h"
#include "support/standin_session.h"

#include <utility>

namespace pel::test {

StandInSession::StandInSession(int model, bool extreme, TimerFactory timers)
    : app(dir.path(), std::move(timers), &prompts), standIn(model, extreme), link(standIn) {
  app.ChooseModel(model, extreme);
  app.RunFlags().OfflineMode = false;
  app.Midi().SetOutput(&link);
  link.Receive = [this](const Bytes& reply) { replies.push_back(reply); };
}

int StandInSession::Pump() {
  int n = 0;
  while (!replies.empty()) {
    // Copied and popped first: handling it may send again and append to replies, and the loop
    // counts those answers too.
    const Bytes m = replies.front();
    replies.pop_front();
    app.Receive().ReceiveSysEx(m);
    ++n;
  }
  return n;
}

void StandInSession::DeliverOne() {
  ASSERT_FALSE(replies.empty());
  const Bytes m = replies.front();
  replies.pop_front();
  app.Receive().ReceiveSysEx(m);
}

std::vector<Bytes> StandInSession::HoldAnswers() {
  std::vector<Bytes> held(replies.begin(), replies.end());
  replies.clear();
  return held;
}

void StandInSession::Give(const std::vector<Bytes>& answers) {
  for (const Bytes& m : answers) app.Receive().ReceiveSysEx(m);
}

std::vector<Bytes> StandInSession::SentWith(int function) const {
  std::vector<Bytes> out;
  // Messages under six bytes have no byte 5 and are left out.
  for (const Bytes& m : link.Sent)
    if (m.size() > 5 && rec::Get(m, 5) == function) out.push_back(m);
  return out;
}

void StandInSession::AnswerAtOnce() {
  link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
}

}  // namespace pel::test
