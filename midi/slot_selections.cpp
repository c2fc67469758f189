#include "midi/slot_selections.h"

#include "app/app_state.h"
#include "app/triton_image.h"

namespace pel {

std::string SlotSelections::Slot(bool programs) const {
  const EditState& e = state_.Edit;
  return std::string(programs ? "program " : "combination ") +
         ImageSlotName(state_.Profile, programs, programs ? e.CurrentProgramBank : e.CurrentCombiBank,
                       programs ? e.CurrentProgramNumber : e.CurrentCombiNumber);
}

void SlotSelections::Asked(bool programs, std::uint64_t ticket) {
  Marked& m = marks_[programs ? 0 : 1];
  // What the editor holds until the answer is loaded: the item it had, whose
  // own it was told before (none marked, or the one before that one's).
  const bool known = !m.mayBe && !m.other && (m.ticket == 0 || m.known);
  m = Marked{ticket, false, false, m.putAfter, true};
  m.known = known;
}

SlotSelections::InHand SlotSelections::Came(bool programs, const Conversation::Taken& taken) {
  Marked& m = marks_[programs ? 0 : 1];
  const bool own = m.ticket != 0 && taken.Matched && taken.Ticket == m.ticket;
  if (own) {
    m.came = true;
    m.late = taken.Late;
  }
  return InHand(ownInHand_[programs ? 0 : 1], own);
}

bool SlotSelections::Moves(bool programs) const {
  const ModeNumbers& modes = state_.Profile.Modes;
  const int mode = instrumentMode_;
  if (mode < 0) return true;
  return programs ? mode == modes.Program || mode == modes.ProgramEdit : mode == modes.Combi || mode == modes.CombiEdit;
}

void SlotSelections::ProgramChangeSent(int channel) {
  if ((channel & 0x0F) != (state_.Config.GlobalChannel & 0x0F)) return;
  for (const bool programs : {true, false})
    if (Moves(programs)) marks_[programs ? 0 : 1].moved = true;
}

void SlotSelections::InstrumentSelected(int programBank, int combiBank, int number) {
  std::string selected;
  for (const bool programs : {true, false}) {
    if (!Moves(programs)) continue;
    const int bank = programs ? programBank : combiBank;
    const std::string item = programs ? "program" : "combination";
    const std::string named =
        bank >= 0 && number >= 0 && number < 128 ? item + " " + ImageSlotName(state_.Profile, programs, bank, number)
                                                 : "another " + item;
    Marked& m = marks_[programs ? 0 : 1];
    m.moved = true;
    m.heard = named;
    // Its answer, still owed, comes after the move.
    m.heardFirst = m.heardFirst || (m.ticket != 0 && !m.came);
    selected += (selected.empty() ? "" : " or ") + named;
  }
  if (!selected.empty() && Status) Status(" The " + state_.Profile.ModelName + " selected " + selected + " on its panel");
}

void SlotSelections::AnswerLoaded(bool programs, const Conversation::Taken& taken) {
  Marked& m = marks_[programs ? 0 : 1];
  if (m.ticket == 0) {
    // Loaded after the slot's own answer: the answer to a request of no act
    // (the edit pages', a fetch-back) or to GET asks for the slot's item
    // again while no program change moved the instrument since; another
    // act's answer (a copy's, taken or refused by it), one asked after a
    // program change, or one no request owns (the instrument sent it of
    // itself) may be another slot's.
    const std::uint64_t get = gets_[programs ? 0 : 1];
    const bool slots = taken.Of == nullptr || (get != 0 && taken.Ticket == get);
    if (!m.selected || m.other || (taken.Matched && slots && !m.moved)) return;
    m.other = true;
    if (Status) Status(Said(programs));
    return;
  }
  // Only the answer the selection's own entry took is known to be the
  // slot's. One taken by an earlier request's entry may be the slot's or
  // that request's; one taken by a later request's, or by none (the
  // instrument sent it of itself), may be the slot's or one the instrument
  // sent of itself: which cannot be told.
  if (taken.Matched && taken.Ticket == m.ticket) {
    // (A program change sent after its request has moved the instrument
    // on from it since.) One of the instrument's own that came before
    // the answer moved it first: the answer is that other slot's item, or
    // the slot's; which cannot be told.
    const bool heardFirst = m.heardFirst;
    m = Marked{0, false, heardFirst, m.putAfter, true, m.moved, false, false, false, m.heard};
    if (heardFirst && Status) Status(Said(programs));
    return;
  }
  const bool earlier = taken.Matched && taken.Ticket < m.ticket;
  if (!m.mayBe && !m.other) (earlier ? m.mayBe : m.other) = true;
  // Said where the selection's own missing answer would be said: at its
  // deadline, or now.
  const std::string word = Said(programs);
  if (conversation_) conversation_->SayUnanswered(m.ticket, word);
  if (Status && !(conversation_ && conversation_->Waiting(m.ticket))) Status(word);
}

bool SlotSelections::Superseded(bool programs, const Conversation::Taken& taken) const {
  const Marked& m = marks_[programs ? 0 : 1];
  return taken.Matched && taken.Of == nullptr && taken.Ticket <= m.putAfter;
}

void SlotSelections::UserPut(bool programs, std::uint64_t ticket) {
  Marked& m = marks_[programs ? 0 : 1];
  m = Marked{0, false, false, ticket != 0 ? ticket : m.putAfter, m.selected};
}

void SlotSelections::SlotLoaded(bool programs) {
  Marked& m = marks_[programs ? 0 : 1];
  m = Marked{0, false, false, m.putAfter, m.selected};
}

std::string SlotSelections::Said(bool programs) const {
  std::string word = Slot(programs);
  word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return " " + word + ": whether the editor holds it cannot be told";
}

std::string SlotSelections::Fault(bool programs) const {
  const Marked& m = marks_[programs ? 0 : 1];
  if (m.ticket == 0 && !m.other) return {};
  const std::string item = programs ? "program" : "combination";
  const std::string slot = Slot(programs);
  const std::string model = "the " + state_.Profile.ModelName;
  const bool waiting = m.ticket != 0 && conversation_ && conversation_->Waiting(m.ticket);
  if (m.mayBe || m.other) {
    const std::string taken = m.mayBe ? "the " + item + " the editor holds came in answer to a request made before " +
                                            slot + " was selected, whose own answer may have been lost"
                    : !m.heard.empty() ? model + " selected " + m.heard + " on its panel after " + slot +
                                             " was selected"
                                      : model + " sent the " + item + " the editor holds after " + slot +
                                            " was selected, but not in answer to its request: in answer to a " +
                                            "later one, a late answer, or one it sent of itself";
    if (waiting)
      return model + " has not yet sent " + slot + ", selected in the bank window, and " + taken +
             ": whether it is " + slot + "'s cannot be told";
    return "whether the " + item + " the editor holds is " + slot + "'s cannot be told: " + taken;
  }
  // Its own answer came and is not loaded: the one being asked over now, or
  // one the edit was kept over.
  if (m.came) {
    const std::string before = "the " + item + " the editor holds is the one it had before " + slot + " was selected";
    if (ownInHand_[programs ? 0 : 1]) return before;
    return before + "; " + slot + "'s own answer came" + (m.late ? " late" : "") + " and was not loaded";
  }
  if (waiting)
    return model + " has not yet sent " + slot + ", selected in the bank window; the editor holds the " + item +
           " it had before";
  return model + " did not send " + slot + " when it was selected; the editor holds the " + item + " it had before";
}

std::string SlotSelections::WriteFault(bool programs, int bank, int number) const {
  std::string fault = Fault(programs);
  if (fault.empty()) return fault;
  const Marked& m = marks_[programs ? 0 : 1];
  const EditState& e = state_.Edit;
  const bool selected = programs ? bank == e.CurrentProgramBank && number == e.CurrentProgramNumber
                                 : bank == e.CurrentCombiBank && number == e.CurrentCombiNumber;
  // The item the editor had before is written as what it is, anywhere but
  // into the slot selected.
  if (m.ticket != 0 && m.known && !m.mayBe && !m.other && !selected) return {};
  return fault;
}

bool SlotSelections::SelectsAgain(bool programs) const {
  const Marked& m = marks_[programs ? 0 : 1];
  if (Fault(programs).empty()) return false;
  return !(m.ticket != 0 && conversation_ && conversation_->Waiting(m.ticket));
}

std::string SlotSelections::OwnAnswer(bool programs) const {
  const Marked& m = marks_[programs ? 0 : 1];
  if (!ownInHand_[programs ? 0 : 1] || m.ticket == 0) return {};
  return Slot(programs) + "'s own answer" + (m.late ? ", late" : "");
}

bool SlotSelections::OwnAnswerLate(bool programs) const {
  const Marked& m = marks_[programs ? 0 : 1];
  return ownInHand_[programs ? 0 : 1] && m.ticket != 0 && m.late;
}

}  // namespace pel
