// A selection's "not received" mark is its own request's: only the answer
// its entry takes, loaded into the editor, clears it; while it is set, the
// roads that would take the item being edited as the selected slot's refuse,
// naming the slot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "effects/effect_system.h"
#include "midi/dump_receivers.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "program/program_editor.h"
#include "support/conversation_clock.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using Words = std::vector<std::string>;

struct Marked {
  Marked() {
    EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  }
  // Bank A's slot clicked, the instrument answering with its program.
  void Select(int number) {
    s.standIn.CurrentProgram = s.app.Image().Program(0, number);
    BankWindowModel(s.app, BankKind::Programs).SendSelection(0, number);
  }
  std::uint64_t Mark() const { return s.app.Midi().Selections().Mark(true); }
  test::StandInSession s;
};

TEST(SelectionMark, OnlyTheAnswerItsOwnEntryTakesClearsIt) {
  const struct {
    const char* name;
    std::function<void(Marked&)> then;
    bool cleared;
  } cases[] = {
      {"its own answer", [](Marked& m) { m.s.Pump(); }, true},
      {"its own answer, late",
       [](Marked& m) {
         const auto answer = m.s.HoldAnswers();
         test::PastDeadlines(m.s.app);
         m.s.Give(answer);
       },
       true},
      {"the program's own send of the same program, looped back",
       [](Marked& m) {
         (void)m.s.HoldAnswers();
         m.s.app.Midi().SendCurrentProgramDump(m.s.app.Image().Program(0, 6), "a snapshot was auditioned");
       },
       false},
      {"another selection's answer",
       [](Marked& m) {
         const auto answer = m.s.HoldAnswers();
         m.Select(7);
         (void)m.s.HoldAnswers();
         m.s.Give(answer);  // A006's program, taken by A006's entry: A007's mark stays
       },
       false},
      {"the instrument's program of the same content, after the entry left",
       [](Marked& m) {
         (void)m.s.HoldAnswers();
         test::PastDeadlinesAndLate(m.s.app);
         m.s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(m.s.app.Profile(), m.s.app.Image().Program(0, 6)));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Marked m;
    m.Select(6);
    ASSERT_NE(m.Mark(), 0u);
    c.then(m);
    EXPECT_EQ(m.Mark() == 0, c.cleared);
    EXPECT_EQ(m.s.app.Midi().SelectionFault(true).empty(), c.cleared) << m.s.app.Midi().SelectionFault(true);
  }
}

// A006 clicked and the MIDI ports changed before its answer came: the answer
// that still comes through the reopened ports is its request's, sent before
// the change, and is dropped as late: the editor keeps A005's program, the
// mark stays A006's, and SEND refuses naming A006.
TEST(SelectionMark, AnAnswerThroughThePortsReopenedIsDroppedAsLate) {
  Marked m;
  m.Select(5);
  m.s.Pump();
  m.Select(6);
  const auto answer = m.s.HoldAnswers();
  const Bytes before = m.s.app.Program().BuildCurrentProgram();
  ASSERT_NE(before, m.s.app.Image().Program(0, 6));
  m.s.app.Midi().PortsChanged("the MIDI ports changed");
  m.s.Give(answer);
  EXPECT_EQ(m.s.app.Program().BuildCurrentProgram(), before);
  EXPECT_NE(m.Mark(), 0u);
  EXPECT_NE(m.s.app.Midi().SelectionFault(true).find("program A006"), std::string::npos)
      << m.s.app.Midi().SelectionFault(true);
  const std::size_t sent = m.s.link.Sent.size();
  m.s.prompts.Messages.clear();
  m.s.app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
  EXPECT_EQ(m.s.link.Sent.size(), sent);
  ASSERT_EQ(m.s.prompts.Messages.size(), 1u);
  EXPECT_NE(m.s.prompts.Messages[0].find("program A006"), std::string::npos) << m.s.prompts.Messages[0];
}

// An effect put into the program being edited while A006's answer is owed:
// nothing is put, stored or sent, and the refusal names A006.
TEST(SelectionMark, AnEffectIsNotPutIntoAProgramThatIsNotTheSelectedSlots) {
  Marked m;
  m.s.Pump();
  const Bytes before = m.s.app.Program().BuildCurrentProgram();
  m.s.app.State().Edit.CurrentMode = m.s.app.Profile().Modes.ProgramEdit;
  m.Select(6);
  (void)m.s.HoldAnswers();
  const Bytes a006 = m.s.app.Image().Program(0, 6);
  const std::size_t sent = m.s.link.Sent.size();
  const Bytes system(kEffectSystemSize, '\0');
  EXPECT_EQ(SendEffectSystem(m.s.app, system, 0, "The effect system \"Hall\""), EffectSendResult::Refused);
  EXPECT_EQ(m.s.prompts.Messages,
            Words{"The effect system \"Hall\" was not put into the program being edited: the Triton KBD has not yet "
                  "sent program A006, selected in the bank window; the editor holds the program it had "
                  "before.\nNothing was changed or sent."});
  EXPECT_EQ(m.s.app.Program().BuildCurrentProgram(), before);
  EXPECT_EQ(m.s.app.Image().Program(0, 6), a006);
  EXPECT_EQ(m.s.link.Sent.size(), sent);
}

}  // namespace
}  // namespace pel
