// The combination-with-programs send as one act of the conversation: its
// elements (the combination, then the programs of its marked timbres) go to
// the instrument one at a time, each on the instrument's ACK of the one
// before. The act holds everything of the send: its elements, which of them
// the instrument acknowledged or refused, the entry it waits on and those it
// went past. An element's slot in the editor takes what was sent only on its
// own ACK (Acknowledged), a late one too.
//
// It ends once, in one of these ways, with one message that names every
// element not written and the editor's slots that keep what they held:
// - the last element is acknowledged: nothing said when every element was;
//   else the elements gone past whose ACK never came are named;
// - an element is refused (ERR): said, naming it, and nothing after it is
//   sent;
// - an element gets no ACK by its deadline: while elements are left the
//   user is asked whether to send the next anyway, the question naming the
//   element unanswered (Cancel ends the send there, naming what was not
//   sent; a change of the ports while it is up ends it too, OK or not); for
//   the last one, said as sent and not acknowledged;
// - the MIDI ports change (or the program goes off line) while an ACK is
//   owed: said once, naming the change and the element, sent and not
//   acknowledged;
// - nothing could be sent (no output): said.
// Only the elements the instrument acknowledged count as written when it
// ends (an element gone past counts once its own late ACK comes; its late
// ERR leaves it uncounted). Off line every element is taken at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/conversation.h"

namespace pel {

class Application;

struct CombiSendElement {
  // As the question and the words name it: "the combination",
  // "Timbre 2: C120 Piano" (the slot its dump goes to).
  std::string Name;
  // Sends it (a slot dump or the current combination dump).
  std::function<void()> Send;
  // The "Transmitting..." window's value while it waits (of 8); -1: the
  // window closes once it is sent.
  int Progress = -1;
  // The editor's slot it writes, as the words name it ("C120"); empty for
  // the current combination, which the editor takes as it is sent.
  std::string Slot = {};
  // Its own ACK (off line: once sent): the editor's slot takes it.
  std::function<void()> Acknowledged = {};
};

class CombiSend : public Asker {
 public:
  explicit CombiSend(Application& app);
  CombiSend(const CombiSend&) = delete;
  CombiSend& operator=(const CombiSend&) = delete;
  ~CombiSend() override;

  // Sends `elements` in order; `over` is called once when the send is over,
  // with which elements count as written (by index).
  void Start(std::vector<CombiSendElement> elements, std::function<void(const std::vector<bool>& written)> over);
  bool Running() const { return running_; }
  // An element's ACK is awaited.
  bool Waiting() const;
  // The element sent last, the entry whose ACK it waits for (0: none) and
  // which elements count as written so far (the fuzz targets read them).
  std::size_t Sending() const { return at_; }
  std::uint64_t Owed() const;
  const std::vector<bool>& Written() const { return written_; }
  // "the combination send" while it runs, for the acts refused meanwhile.
  std::string AckActName() const override;
  // An element gone past, refused late while the send runs: its end names it.
  bool NamesLateRefusal(std::uint64_t tag) const override;

  // The "Transmitting..." window: shown at value of maximum, and closed.
  std::function<void(int maximum, int value)> ShowProgress;
  std::function<void()> CloseProgress;

  // Each element's entry is marked with its send and place.
  void Expired(const Lapse& lapse) override;
  void Answered(const Reply& reply) override;

 private:
  void SendAt(std::size_t k);
  // Element k is written: the editor takes it.
  void Take(std::size_t k);
  // The send is over: the entries gone past lingering as late, the window
  // closed, what was written handed on.
  void Over();
  // Ends the send at element `k`, said as "<how> (<element><itWas>)." and
  // what else was not written (Unwritten); `notSent` names the elements
  // after it one by one (else "Nothing after it was sent.").
  void EndAt(std::size_t k, const std::string& how, const std::string& itWas = {}, bool notSent = false);
  // The lines that follow an ending's first: the elements before `k` gone
  // past unacknowledged or refused late, those after it never sent, and the
  // editor's slots of all these (and of `k`), which keep what they held.
  std::string Unwritten(std::size_t k, bool notSent) const;
  // "the combination, Timbre 2: A010 Piano and Timbre 5: A011 Bass"
  std::string Named(const std::vector<std::size_t>& elements) const;
  void Progress(int value);
  void CloseTheProgress();

  Application& app_;
  std::vector<CombiSendElement> elements_;
  std::function<void(const std::vector<bool>&)> over_;
  std::vector<bool> written_;
  // Refused: by its own ERR, or late once the send went past it.
  std::vector<bool> refused_;
  std::size_t at_ = 0;  // the element sent last
  std::uint64_t send_ = 0;  // which send this is, as its entries' marks say
  int ports_ = 0;           // the ports' changes counted when it started
  bool running_ = false;
};

}  // namespace pel
