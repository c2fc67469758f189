// The sends the user is told about that wait for nothing but the
// instrument's ACK: a Write without the WRITE command, the tool bar's SEND
// (and an effect put into the item being edited, which takes its road), a
// paste into a slot of a bank window, the send of one drum kit, one user
// pattern or the global data. Each is an act of the conversation
// (app/conversation.h): its request's entry is its own, so its ACK or ERR is
// never taken by another request's entry (a slider's change), nor another's
// by it. Each ends once: on its own ACK it does what waited for it (a Write
// stores the item in the slot of the image); refused (ERR), or unanswered by
// its deadline or before the ports changed, it says so in its own words,
// naming its item. Several may be owed at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/conversation.h"
#include "app/prompts.h"

namespace pel {

class SentActs : public Asker {
 public:
  struct Act {
    // What is said when the instrument refused it, given "the Triton KBD
    // refused program A005" (the entry's name). Required.
    std::function<std::string(const std::string& why)> Refused;
    // What is said when no answer came, given "the Triton KBD did not answer
    // within 2 s" or "the MIDI ports changed before the Triton KBD
    // answered". Required.
    std::function<std::string(const std::string& why)> Unanswered;
    // What its own ACK does; may be empty.
    std::function<void()> Acknowledged;
  };

  SentActs(Conversation& conversation, Prompts& prompts);
  SentActs(const SentActs&) = delete;
  SentActs& operator=(const SentActs&) = delete;
  ~SentActs() override;

  // The first message `send` sends that is owed an answer is the act's
  // request. True when the act waits for it; false when nothing owed an
  // answer went out (off-line, no output, or the road refused it and said
  // why), and nothing waits.
  bool Send(Act act, const std::function<void()>& send);
  // The words of an act whose send the editor keeps whatever the
  // instrument answers (a paste, a kit, a pattern, the global data): `item`
  // names what the editor holds ("drum kit 003", "program A005").
  Act EditorKeeps(const std::string& item) const;

  // How many acts wait for their answer.
  std::size_t WaitingCount() const { return acts_.size(); }

  void Entered(std::uint64_t ticket) override;
  void Expired(std::uint64_t ticket, const std::string& why) override;
  // Its own ACK runs what waited for it; its ERR is said in its words. A
  // late answer (the act ended at its deadline, said) does nothing.
  void Answered(std::uint64_t ticket, const Reply& reply) override;

 private:
  Conversation& conversation_;
  Prompts& prompts_;
  std::map<std::uint64_t, Act> acts_;
  // The act being sent, until its entry is made.
  Act* asking_ = nullptr;
};

}  // namespace pel
