// How a refused parameter change is named: after the control that sent it
// and its page, else after what its address is in the mode it was sent in,
// never after a row of another list that shares its group; a drum kit's and
// a pattern's change after the parameter and the kit or pattern.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/initial_records.h"
#include "app/record_layouts.h"
#include "app/timer.h"
#include "drums_arp_global/pattern_model.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using Words = std::vector<std::string>;

class ChangeNamesTest : public ::testing::Test {
 protected:
  ChangeNamesTest() {
    EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
    EXPECT_EQ(s.app.Patterns().PutUserPattern(10, MakeInitialPattern()), "");
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  }
  // What is said of the refusals of what `send` sends.
  Words SaidOf(const std::function<void()>& send) {
    s.prompts.Messages.clear();
    send();
    s.Pump();
    auto& gather = static_cast<ManualTimer&>(s.app.Receive().RefusalTimer());
    if (gather.IsActive()) gather.Tick();
    return s.prompts.Messages;
  }
  MidiSender& Midi() { return s.app.Midi(); }

  test::StandInSession s;
};

TEST_F(ChangeNamesTest, ARefusedChangeIsNamedAfterWhatSentIt) {
  const ModeNumbers& m = s.app.Profile().Modes;
  struct Case {
    const char* name;
    int mode;
    std::function<void()> send;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"a named slider, twice", m.ProgramEdit,
       [&] {
         const auto named = Midi().From("TRANSPOSE", "oscillator 1 page");
         Midi().SendProgramParameter(m.ProgramEdit, 5, 1, 3);
         Midi().SendProgramParameter(m.ProgramEdit, 5, 1, 4);
       },
       "The Triton KBD refused 2 changes of TRANSPOSE (oscillator 1 page)."},
      {"the same address sent again, unnamed: its control's name is kept", m.ProgramEdit,
       [&] { Midi().SendProgramParameter(m.ProgramEdit, 5, 1, 5); },
       "The Triton KBD refused the change of TRANSPOSE (oscillator 1 page)."},
      {"an oscillator's address no control named, in program edit: the oscillator page's", m.ProgramEdit,
       [&] { Midi().SendProgramParameter(m.ProgramEdit, 18, 1, 5); },
       "The Triton KBD refused the change of TRANSPOSE (oscillator 2 page)."},
      {"another address no control named, in program edit: no TRACK row of the program list", m.ProgramEdit,
       [&] { Midi().SendProgramParameter(m.ProgramEdit, 1, 30, 5); },
       "The Triton KBD refused the change of parameter 30 of group 1."},
      {"a drum kit's change", m.ProgramEdit, [&] { Midi().SendDrumParameter(3, 36, 4, 10); },
       "The Triton KBD refused the change of High Level (drum kit 003, key C2)."},
      {"a drum kit's key parameter, three times", m.ProgramEdit,
       [&] {
         for (int v : {10, 20, 30}) Midi().SendDrumParameter(3, 40, 22, v);
       },
       "The Triton KBD refused 3 changes of PAN (drum kit 003, key E2)."},
      {"a pattern's step", m.ProgramEdit, [&] { Midi().SendPatternParameter(0, 10, 0, 2, kPatPitch, 5); },
       "The Triton KBD refused the change of Pitch (user pattern 010)."},
      {"two controls in one drag, each counted", m.ProgramEdit,
       [&] {
         const auto a = Midi().From("Lv H", "OSC 1, Output Mix window");
         Midi().SendProgramParameter(m.ProgramEdit, 2, 4, 50);
         {
           const auto b = Midi().From("Level", "OSC 1, Output Mix window");
           Midi().SendProgramParameter(m.ProgramEdit, 11, 0, 60);
         }
         Midi().SendProgramParameter(m.ProgramEdit, 2, 4, 51);
       },
       "The Triton KBD refused 2 changes of Lv H (OSC 1, Output Mix window) and the change of Level (OSC 1, "
       "Output Mix window)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.app.State().Edit.CurrentMode = c.mode;
    EXPECT_EQ(SaidOf(c.send), Words{c.said});
  }
  // In combination edit the combination list's TRACK rows are the timbres
  // the change addresses.
  s.app.State().Edit.CurrentMode = m.CombiEdit;
  const Words said = SaidOf([&] { Midi().SendCombiParameter(m.CombiEdit, 5, 1, 64); });
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("The Triton KBD refused the change of ", 0), 0u) << said[0];
  EXPECT_NE(said[0].find(" (TRACK 5)."), std::string::npos) << said[0];
}

}  // namespace
}  // namespace pel
