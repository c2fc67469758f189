// The acts that wait for the instrument's answer to what they sent: the
// second slot of a drag exchange, the drum kit, pattern, global and sequence
// requests, the synchronised bulk and parameter-list sends, the poll, the
// MIDI TEST. Each wait belongs to the one entry of the
// conversation (app/conversation.h) its request made: only the answer to that
// request answers it, and its deadline is that entry's, which counts the
// wire. A wait is started only with the words it says when no answer comes,
// so that none can wait for ever in silence.
//
// A wait ends in exactly one of these ways:
// - the instrument answers its own request (the conversation hands the
//   answer to Answered, once the receive side has stored what it carries):
//   the act goes on or completes (WaitEnding::Answered);
// - the instrument refuses it with ERR (Refused): said once, as the act's
//   refusal;
// - no answer comes by its deadline (a wait with Overdue says so there and
//   goes on waiting), or the window showing it is closed, or
//   the act ends it (End): its words are said once, naming what was not
//   done, and its window closes;
// - its own road ended it and said why, or the user stopped it (Drop).
// An answer that comes after the wait ended is taken by its request as late:
// it completes nothing and sends nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/conversation.h"
#include "app/prompts.h"
#include "app/window_registry.h"

namespace pel {

enum class WaitFor : int {
  Exchange,   // the second slot of a bank window's drag exchange, sent on the first one's ACK
  DrumKit,    // the Drum Kits window's Receive: the kit requested
  BulkSend,   // the Transmit window: the ACK of the element sent
  ListSend,   // "Sync to Triton" of the parameter-list send: the ACK of the change sent
  Poll,       // "Poll Triton": the identity reply
  Sequence,   // Receive Sequence Data: the sequencer data
  Pattern,    // the arpeggiator window's Receive: the pattern requested
  Global,     // the Global window's Receive: the global data
  MidiTest,   // the MIDI set-up window's TEST: the mode data asked for
  kCount
};
inline constexpr int kWaitKinds = static_cast<int>(WaitFor::kCount);

// How a wait ends when no answer comes.
struct WaitEnding {
  // The instrument answered the wait's own request (not with ERR): the act
  // goes on from it (the exchange sends its second slot, a synchronised send
  // its next element, the poll names the instrument). May be empty: the
  // receive side stored what the answer carried, and the wait is over.
  std::function<void(const Reply& reply)> Answered;
  // The message, given why the wait ended ("the Triton did not answer within
  // 2 s", "the Triton KBD refused drum kit 003"): what was not done and what
  // the instrument now holds. Called when the wait ends, so it reads the
  // act's state then. Required.
  std::function<std::string(const std::string& why)> Words;
  // An act whose end is a question (whether to go on without the answer)
  // asks it here instead of saying words; the question names what was not
  // done. Words or Ask is required. A refusal (ERR) never asks.
  std::function<void(const std::string& why)> Ask;
  // An act whose end on a time-out is a question ends on a refusal (ERR)
  // here: it says the refusal and ends. Empty: the refusal is said with Words.
  std::function<void(const std::string& why)> Refused;
  // What the act clears or closes when it ends unanswered (before its words
  // are said); may be empty.
  std::function<void()> Close;
  // A wait whose answer can take longer than its deadline counts (data of a
  // length the program cannot know before they come): at the deadline its
  // window shows these words (given why: "the Triton KBD did not answer
  // within 44 s"), and it goes on waiting, its request still owed, until the
  // answer comes or the user ends it (its window closed). Empty: the wait
  // ends at its deadline.
  std::function<std::string(const std::string& why)> Overdue;
  // The window that shows the wait (kCount: none): the user closing it ends
  // the wait, said.
  WindowId Window = WindowId::kCount;
};

class InstrumentWaits : public Asker {
 public:
  InstrumentWaits(Conversation& conversation, Prompts& prompts);
  InstrumentWaits(const InstrumentWaits&) = delete;
  InstrumentWaits& operator=(const InstrumentWaits&) = delete;
  ~InstrumentWaits() override;

  // `wait` waits for the instrument's answer to the first message `send`
  // sends that is owed one, until that request's deadline, ending as
  // `ending` says. A wait of the same kind still waiting is ended first,
  // said (asked again before the answer). An ending without words (nor
  // question) starts nothing, and `send` does not run: false. When `send`
  // sent nothing owed an answer (off-line, or its road refused and said
  // why), nothing waits: false.
  bool Start(WaitFor wait, WaitEnding ending, const std::function<void()>& send);
  bool Waiting(WaitFor wait) const;
  // Ends the wait now, said with `why` ("the Transmitting window was closed
  // before the Triton answered").
  void End(WaitFor wait, const std::string& why);
  // Ends the wait without a word: the act's own road said why already, or
  // the user stopped it.
  void Drop(WaitFor wait);
  // The wait is asked again by a request whose answer is the same (a poll):
  // it ends without a word, and its request leaves the conversation, so
  // that the first answer that comes answers the new one.
  void TakeOver(WaitFor wait);
  // The user closed `window`: the waits it shows end, said.
  void WindowClosed(WindowId window);

  // "the Triton KBD did not answer within 4 s", for the wait's own deadline.
  std::string NoAnswer(WaitFor wait) const;
  // "the Triton" as the sentences name it.
  std::string Instrument() const;
  // The deadline of the wait's request in ms (0 when it does not wait).
  int DeadlineMs(WaitFor wait) const;

  // The conversation the waits' requests are entered in.
  Conversation& Talk() { return conversation_; }
  // Shows the words of a wait gone past its deadline in its window (the
  // windows plug it in).
  std::function<void(WindowId window, const std::string& text)> WindowText;

  // The conversation's deadlines end the waits; the answer to a wait's own
  // request ends it and goes on with its act (WaitEnding::Answered), an ERR
  // ends it, said once with "the Triton KBD refused what". A late or
  // another's answer changes nothing. Each wait's entry is marked with its
  // kind.
  void Expired(const Lapse& lapse) override;
  void Answered(const Reply& reply) override;
  // "the exchange", "the transmission", "the parameter list transmission"
  // while such a wait runs.
  std::string AckActName() const override;

  // What became of the waits started so far: answered, ended with their
  // words said, or dropped. Every wait started is one of these or waiting.
  int StartedCount() const { return started_; }
  int AnsweredCount() const { return answered_; }
  int SaidCount() const { return said_; }
  int DroppedCount() const { return dropped_; }

 private:
  struct Slot {
    WaitEnding ending;
    bool waiting = false;
  };
  static std::size_t Index(WaitFor wait) { return static_cast<std::size_t>(wait); }
  // The wait an entry's mark names, while it waits (kCount: none).
  WaitFor Of(std::uint64_t tag) const;
  // Empties the slot and returns its ending; the request's entry stays, its
  // answer to come taken as late.
  WaitEnding Clear(WaitFor wait);
  void Say(const WaitEnding& ending, const std::string& why, bool refused);

  Conversation& conversation_;
  Prompts& prompts_;
  std::array<Slot, kWaitKinds> slots_;
  int started_ = 0, answered_ = 0, said_ = 0, dropped_ = 0;
};

}  // namespace pel
