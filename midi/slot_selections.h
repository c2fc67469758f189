// The slot selected in a bank window for the current program (combination),
// and whether the item the editor holds may be taken as that slot's: the
// selection's own state, kept here alone. A click sends a bank select, a
// program change and a request for the current item; the request is no
// act's (answers of its kind may go to another such request), so what the
// editor holds afterwards is told by which request's entry took the answer
// loaded:
// - the selection's own entry: the slot's own;
// - an entry of a request sent before it (an earlier click, the edit pages'
//   request) whose own answer may have been lost: it may be the slot's, or
//   the earlier request's; which cannot be told;
// - no request's, or a later request's (the program edit pages', a GET's):
//   it may be the slot's, or what the instrument sent of itself (its panel)
//   or after another program change; which cannot be told either;
// - none yet: the editor holds the item it had before.
// Once the slot's own answer (or the user's own item) is loaded, a dump no
// request owns is what the instrument's edit buffer holds now: after its
// panel or another program change moved it, it may be another slot's, so
// whether it is the selected slot's cannot be told either.
// Once the slot's own answer is loaded, only the answer to a request of no
// act (the edit pages', a MOSS oscillator type's fetch-back) or to the tool
// bar's GET, which asks for the instrument's current item as it is, while
// no program change has moved the instrument's current item since, asks
// for the slot's item again (a GET after an edit on the instrument's panel
// brings that edit of the slot's program); another act's answer (a copy's:
// one it refused too) or one after a program change may be another slot's
// item: which cannot be told. A program change moves the current item of
// the instrument's mode (both kinds while it is not known), whether the
// program sent it or the instrument did of itself (its panel's selection);
// the selection's own answer coming after the instrument's own program
// change may be the item that change selected.
// A whole item the user puts into the editor (a single-item file, an
// audition, a snapshot, a genetics program, the slot itself replaced) is the
// user's own: it may be written, sent or copied into the selected slot, and
// an answer to a request sent before it no longer replaces it.
// While the selection's answer is missing (not come, lost, or kept out by
// the user) the editor holds the item it had before: when that item was a
// slot's own (or the user's own), edited or not, it may still be written
// into any slot but the one selected, whose item the user may take it for
// (WriteFault); an item that cannot be told to be any slot's is written
// nowhere.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/conversation.h"

namespace pel {

struct AppState;

class SlotSelections {
 public:
  explicit SlotSelections(const AppState& state) : state_(state) {}
  void SetConversation(Conversation* conversation) { conversation_ = conversation; }
  // The status line.
  std::function<void(const std::string& text)> Status;

  // A bank window selected the current slot and asked for its item with the
  // request of `ticket` (0: none is owed, its answer came while it went out,
  // or nothing reaches the instrument).
  void Asked(bool programs, std::uint64_t ticket);
  // A current program or combination dump came from the instrument, taken
  // by the conversation as `taken`, and is being loaded or asked over: while
  // the object returned lives, the words tell whether it is the selected
  // slot's own answer (OwnAnswer, Fault).
  class InHand {
   public:
    InHand(bool& flag, bool own) : flag_(&flag), was_(std::exchange(flag, own)) {}
    InHand(const InHand&) = delete;
    InHand& operator=(const InHand&) = delete;
    ~InHand() { *flag_ = was_; }

   private:
    bool* flag_;
    bool was_;
  };
  [[nodiscard]] InHand Came(bool programs, const Conversation::Taken& taken);
  // The editor loaded a current program or combination dump from the
  // instrument, taken by the conversation as `taken`.
  void AnswerLoaded(bool programs, const Conversation::Taken& taken);
  // The tool bar's GET asked for the current program (combination) with the
  // request of `ticket`.
  void GetAsked(bool programs, std::uint64_t ticket) { gets_[programs ? 0 : 1] = ticket; }
  // A program change went to the instrument on MIDI channel `channel`
  // (0-15): on the global channel it moves the instrument's current program
  // (in the program modes) or combination (in the combination modes) to
  // another slot, by the instrument's mode (InstrumentMode), not the
  // editor's; while that is not known, it may move either.
  void ProgramChangeSent(int channel);
  // The instrument sent a program change of its own on the global channel:
  // its panel selected another program or combination, slot `number` of
  // the image bank its bank select named (-1: none named) for each kind. It
  // moved the current item as a program change sent does; where that is
  // the selected slot's kind, what the editor loads from then on (or the
  // selection's own answer, when it comes after it) may be that other
  // slot's item: which cannot be told. The status line says it ("The
  // Triton KBD selected program A003 on its panel"). The editor selects
  // nothing.
  void InstrumentSelected(int programBank, int combiBank, int number);
  // The instrument's mode (ModeNumbers), as the program last set it or the
  // instrument last told it; -1 while not known (at the start, after the
  // ports changed).
  void SetInstrumentMode(int mode) { instrumentMode_ = mode; }
  int InstrumentMode() const { return instrumentMode_; }
  // Whether an answer taken as `taken` asked for the current item before the
  // user put one of their own into the editor: it is not loaded over it.
  bool Superseded(bool programs, const Conversation::Taken& taken) const;
  // The user put a whole item of their own into the editor, sent as the
  // dump of `ticket` (0: nothing owed went out, and nothing that went out
  // before is answered now).
  void UserPut(bool programs, std::uint64_t ticket);
  // The editor holds the selected slot's own record, loaded from the
  // editor's image (off line).
  void SlotLoaded(bool programs);

  // The request the selection waits on while the editor does not hold the
  // slot's own item (0: it does, holds the user's own, or holds what the
  // instrument sent after the slot's answer: Fault tells).
  std::uint64_t Mark(bool programs) const { return marks_[programs ? 0 : 1].ticket; }
  // Why the item being edited is not to be taken as the selected slot's,
  // "" when it may be: "the Triton KBD did not send program A010 when it was
  // selected; the editor holds the program it had before".
  std::string Fault(bool programs) const;
  // Why the item being edited is not to be written into bank and number
  // (image bank index), "" when it may be: the selection's fault, unless the
  // editor holds the item it had before the slot was selected, known to be
  // a slot's own or the user's, and the write goes into another slot than
  // the one selected.
  std::string WriteFault(bool programs, int bank, int number) const;
  // Whether a click on the selected slot selects it again: its answer is
  // missing (lost, kept out, or whether the editor holds it cannot be told)
  // and no answer to its request is still awaited.
  bool SelectsAgain(bool programs) const;
  // "program A005's own answer" (", late" when it came past its deadline)
  // while the current item that came last (Came) is the answer to the
  // selection's own request, not loaded yet; "" otherwise.
  std::string OwnAnswer(bool programs) const;
  // Whether that answer came past its deadline.
  bool OwnAnswerLate(bool programs) const;

 private:
  struct Marked {
    std::uint64_t ticket = 0;
    // An answer to a request sent before the selection's was loaded: it may
    // be the slot's item or that request's.
    bool mayBe = false;
    // One that answered no request, or a request sent after the
    // selection's, was loaded.
    bool other = false;
    // The entry of the dump that last put an item of the user's own into
    // the editor: answers taken by it or by those before it asked for what
    // the editor held before.
    std::uint64_t putAfter = 0;
    // A slot was selected in a bank window.
    bool selected = false;
    // A program change moved the instrument's current item after the slot's
    // own answer was loaded.
    bool moved = false;
    // The selection's own answer came (late: past its deadline) but is not
    // loaded (yet, or the edit was kept over it).
    bool came = false, late = false;
    // The item the editor held when the slot was selected was a slot's own
    // or the user's (the selection before it had its own answer loaded, or
    // held such an item itself).
    bool known = false;
    // The instrument's own program change moved it after the slot was
    // selected: what its panel selected ("program A003", "another
    // program"); `heardFirst`: it came before the selection's own answer,
    // which then answers for that other slot's item.
    std::string heard = {};
    bool heardFirst = false;
  };
  // Whether a program change on the global channel moves the instrument's
  // current program (combination): by the instrument's mode, both while
  // it is not known.
  bool Moves(bool programs) const;
  std::string Slot(bool programs) const;
  // The status word for an item loaded that may not be the slot's.
  std::string Said(bool programs) const;

  const AppState& state_;
  Conversation* conversation_ = nullptr;
  std::array<Marked, 2> marks_;
  // The current item that came last is the selection's own answer.
  std::array<bool, 2> ownInHand_{};
  // The request of the newest GET of each kind (0: none).
  std::array<std::uint64_t, 2> gets_{};
  int instrumentMode_ = -1;
};

}  // namespace pel
