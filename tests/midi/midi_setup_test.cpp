#include "midi/midi_setup.h"

#include <gtest/gtest.h>

#include <deque>

#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "support/conversation_clock.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::StandInSession;
using test::ToHex;

// TEST answered on the Triton KBD: what it shows, and what it does not check.
const std::string kKbdTestAnswered =
    "MIDI COMMUNICATION OK!\nThe Triton KBD answered the TEST's request: system exclusive messages go both ways.\n"
    "Whether it takes program changes is not checked: check its MIDI filter on the Triton KBD (PRG=ENA):\n"
    "Press GLOBAL > MENU > F2 (MIDI) > F8 (OPEN)\nMake sure Midi Filter PROGRAM CHANGE is checked!\n"
    "Use F8 (UTILITY) to WRITE GLOBAL SETTINGS.\n";

class MidiSetupTest : public ::testing::Test {
 protected:
  MidiSetupTest() {
    MidiSetupPorts ports;
    ports.InputDevices = [this] { return inputs; };
    ports.OutputDevices = [this] { return outputs; };
    ports.OpenMidiPorts = [this] {
      calls.push_back("open");
      if (inputs.empty()) s.prompts.ShowMessage("Midi Interface could not be set!");
    };
    ports.CloseMidiPorts = [this] { calls.push_back("close"); };
    setup().SetPorts(ports);
    setup().Hooks().AllNotesOff = [this] { calls.push_back("notes off"); };
  }
  MidiSetupController& setup() { return s.app.Transfer().MidiSetup(); }
  ManualTimer& timer(Timer& t) { return static_cast<ManualTimer&>(t); }

  StandInSession s;
  std::vector<std::string> inputs, outputs, calls;
};

TEST_F(MidiSetupTest, WithNoMidiSystemTheListsAreEmptyAndTheChoicesAreKept) {
  s.app.Config().MidiInIndex = 3;
  s.app.Config().MidiOutIndex = 2;
  s.app.Config().MidiInName = "In C";
  s.app.Config().SetExtKeyboardActive(true);
  setup().Load();
  EXPECT_TRUE(setup().InputList.empty());
  EXPECT_TRUE(setup().OutputList.empty());
  EXPECT_EQ(setup().InputSelection, -1);
  EXPECT_EQ(setup().OutputSelection, -1);
  EXPECT_EQ(s.app.Config().MidiInIndex, 3);
  EXPECT_EQ(s.app.Config().MidiOutIndex, 2);
  EXPECT_EQ(s.app.Config().MidiInName, "In C");
  EXPECT_FALSE(setup().ActivateBox);
  EXPECT_TRUE(s.prompts.Messages.empty());
  s.prompts.Messages.clear();
  setup().EnableClicked();  // the ports report the failure
  EXPECT_EQ(calls, (std::vector<std::string>{"open"}));
  EXPECT_EQ(s.prompts.Messages, (std::vector<std::string>{"Midi Interface could not be set!"}));
  EXPECT_EQ(s.app.Config().MidiInIndex, 3) << "an empty box takes nothing";
  EXPECT_EQ(s.app.Config().MidiInName, "In C");
}

// The boxes show each choice where its port is listed now (by its name; by
// the index when no name is kept); a port chosen and not listed leaves its
// box empty and its choice as it was, with no word (the start named it),
// and no other port in its place. The lists are read again at each Load
// (each time the window opens).
TEST_F(MidiSetupTest, TheBoxesShowEachChoiceWhereItsPortIsListedNow) {
  inputs = {"In A", "In B"};
  outputs = {"Default output", "Out A"};
  s.app.Config().MidiInIndex = 7;  // no name: an index outside the list
  s.app.Config().MidiOutIndex = 5;
  s.app.Config().ExtKeyboardInIndex = 0;
  s.app.Config().LocalEcho = 1;
  setup().Load();
  EXPECT_EQ(setup().InputSelection, -1);
  EXPECT_EQ(setup().KeyboardSelection, 0);
  EXPECT_EQ(setup().OutputSelection, -1);
  EXPECT_EQ(s.app.Config().MidiInIndex, 7);
  EXPECT_EQ(s.app.Config().MidiOutIndex, 5);
  EXPECT_TRUE(setup().LocalBox);
  EXPECT_TRUE(s.prompts.Messages.empty());

  // Named: found where they are now, or not at all.
  s.app.Config().MidiInName = "In B";
  s.app.Config().MidiInIndex = 0;
  s.app.Config().MidiOutName = "Out B";
  s.app.Config().MidiOutIndex = 1;
  setup().Load();
  EXPECT_EQ(setup().InputSelection, 1);
  EXPECT_EQ(setup().OutputSelection, -1) << "Out B is not listed: no other port in its place";
  // Plugged in since: listed at the next Load.
  outputs = {"Default output", "Out A", "Out B"};
  inputs = {"In B", "In A"};
  setup().Load();
  EXPECT_EQ(setup().InputList, inputs);
  EXPECT_EQ(setup().OutputList, outputs);
  EXPECT_EQ(setup().InputSelection, 0);
  EXPECT_EQ(setup().OutputSelection, 2);
  EXPECT_TRUE(s.prompts.Messages.empty());
  inputs = {"In A", "In B"};
  outputs = {"Default output", "Out A"};
  s.app.Config().MidiInName.clear();
  s.app.Config().MidiOutName.clear();
  setup().Load();
  setup().InputSelection = 0;
  setup().OutputSelection = 0;
  setup().InputSelection = 1;
  EXPECT_EQ(setup().HintText, "IMPORTANT:\n Global Settings [MIDI page] must be set to: PRG=ENA and EXC=ENA");

  // Enable takes the selections, by place and name, colours its button,
  // writes the settings and polls.
  setup().OutputSelection = 1;
  setup().EnableClicked();
  EXPECT_EQ(s.app.Config().MidiOutIndex, 1);
  EXPECT_EQ(s.app.Config().MidiOutName, "Out A");
  EXPECT_EQ(s.app.Config().MidiInName, "In B");
  EXPECT_EQ(setup().EnableColour, MidiSetupController::Colour::Green);
  EXPECT_EQ(setup().DisableColour, MidiSetupController::Colour::Black);
  Settings reread;
  ASSERT_TRUE(ReadSettings(s.dir.path(), reread));
  EXPECT_EQ(reread.MidiOutIndex, 1);
  EXPECT_EQ(reread.MidiOutName, "Out A");
  EXPECT_EQ(ToHex(s.link.Sent.back()), "F0 7E 7F 06 01 F7");
  setup().DisableClicked();
  EXPECT_EQ(calls.back(), "close");
  EXPECT_EQ(setup().DisableColour, MidiSetupController::Colour::DarkRed);
}

// The external keyboard's box while "Activate" is not checked: its port
// as found with the others, never the instrument's input in its place (two
// interfaces of one name listed once, with no numbers to tell them apart),
// so that checking "Activate" keeps the keyboard's own choice.
TEST_F(MidiSetupTest, AnInactiveKeyboardsBoxNeverShowsTheInstrumentsPortInItsPlace) {
  const std::string twin = "USB MIDI Interface MIDI 1";
  Settings& cfg = s.app.Config();
  cfg.MidiInName = cfg.MidiOutName = cfg.ExtKeyboardInName = twin;
  cfg.MidiInIndex = 0;
  cfg.MidiOutIndex = 1;
  cfg.ExtKeyboardInIndex = 1;
  cfg.SetExtKeyboardActive(false);
  inputs = {twin};
  outputs = {"Default output", twin};
  setup().Load();
  EXPECT_EQ(setup().InputSelection, 0);
  EXPECT_EQ(setup().OutputSelection, 1);
  EXPECT_EQ(setup().KeyboardSelection, -1);
  EXPECT_FALSE(setup().ActivateBox);

  setup().ActivateClicked(true);
  EXPECT_TRUE(cfg.ExtKeyboardActive());
  EXPECT_EQ(cfg.ExtKeyboardInIndex, 1);
  EXPECT_EQ(cfg.MidiInIndex, 0);

  cfg.SetExtKeyboardActive(false);
  inputs = {twin, twin};
  setup().Load();
  EXPECT_EQ(setup().InputSelection, 0);
  EXPECT_EQ(setup().KeyboardSelection, 1);
}

// Poll Triton with other ports chosen in the boxes takes them as Enable
// does (settings written, ports reopened) and polls through them; with the
// ports in use it only polls.
TEST_F(MidiSetupTest, PollTakesThePortsChosenInTheBoxesAsEnableDoes) {
  inputs = {"In A", "In B"};
  outputs = {"Default output", "Out A"};
  s.app.Config().MidiInIndex = 0;
  s.app.Config().MidiOutIndex = 0;
  setup().Load();
  setup().PollClicked();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ToHex(s.link.Sent.back()), "F0 7E 7F 06 01 F7");

  setup().InputSelection = 1;
  setup().OutputSelection = 1;
  const std::size_t sent = s.link.Sent.size();
  setup().PollClicked();
  EXPECT_EQ(calls, (std::vector<std::string>{"open"}));
  EXPECT_EQ(s.app.Config().MidiInIndex, 1);
  EXPECT_EQ(s.app.Config().MidiOutIndex, 1);
  EXPECT_EQ(setup().InputSelection, 1);
  EXPECT_EQ(setup().OutputSelection, 1);
  EXPECT_EQ(setup().EnableColour, MidiSetupController::Colour::Green);
  Settings reread;
  ASSERT_TRUE(ReadSettings(s.dir.path(), reread));
  EXPECT_EQ(reread.MidiInIndex, 1);
  EXPECT_EQ(reread.MidiOutIndex, 1);
  // One inquiry, after the ports opened.
  ASSERT_EQ(s.link.Sent.size(), sent + 1);
  EXPECT_EQ(ToHex(s.link.Sent.back()), "F0 7E 7F 06 01 F7");
}

// Before a Triton answered Poll Triton, TEST says so and what to do (not
// the cables: a poll unanswered says those itself); after another
// instrument answered, it names it.
TEST_F(MidiSetupTest, TestBeforeAnyIdentityReplyOnlyShowsTheNoCommunicationMessage) {
  setup().TestClicked();
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::MidiTest));
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"There is NO MIDI COMMUNICATION yet: Poll Triton has not been answered.\nPress "
                                     "Poll Triton first: once the Triton KBD answers, this window's caption names "
                                     "it, and TEST can ask it."});
  s.prompts.Messages.clear();
  setup().SetCaption("Device Unknown");
  setup().TestClicked();
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"There is NO MIDI COMMUNICATION with a Triton: the instrument that answered "
                                     "Poll Triton is Device Unknown.\nThe TEST asks only a Triton; Pelmoranth "
                                     "serves the Triton KBD."});
}

// Poll Triton answered by a Triton of the other model: TEST says the models
// differ and sends nothing (the request of the model served would go
// unanswered, and the EXC filter would be blamed for it).
TEST_F(MidiSetupTest, TestWithTheOtherModelAnsweredSaysTheModelsDiffer) {
  const struct {
    const char* caption;
    bool differ;
  } cases[] = {
      {"KORG TRITON LE 61 / System 01-3 / Version 01-1", true},
      {"KORG TRITON / System 01-1 / Version 01-2", false},
      {"KORG TRITON STUDIO 61 / System 01-1 / Version 01-2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    s.prompts.Messages.clear();
    s.link.Sent.clear();
    s.app.Waits().End(WaitFor::MidiTest, "the next case");
    setup().SetCaption(c.caption);
    setup().TestClicked();
    EXPECT_EQ(s.app.Waits().Waiting(WaitFor::MidiTest), !c.differ);
    if (!c.differ) continue;
    EXPECT_TRUE(s.link.Sent.empty());
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{"The MIDI TEST was not sent: the models differ. The instrument that answered "
                                       "Poll Triton is " + std::string(c.caption) +
                                       ", and Pelmoranth serves the Triton KBD.\nChoose the instrument's model in the "
                                       "Synth Model menu; the program then closes, to start again as that model."});
  }
}

TEST_F(MidiSetupTest, PollNamesTheTritonAndTestReportsWhetherModeDataCameBack) {
  setup().Activated();  // polls
  s.Pump();             // identity reply, then the global data it asks for
  EXPECT_EQ(setup().Caption.rfind("KORG TRITON ", 0), 0u);
  EXPECT_EQ(setup().GlobalLabel, "1");

  setup().TestClicked();
  EXPECT_EQ(ToHex(s.link.Sent.back().substr(4)), "12 F7");
  EXPECT_EQ(setup().TestTag, "EF");
  s.Pump();  // mode data: its own answer, said at once
  EXPECT_EQ(setup().TestTag, "OK");
  EXPECT_EQ(s.prompts.Messages, (std::vector<std::string>{kKbdTestAnswered}));
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::MidiTest));

  // The mode request goes unanswered: at its deadline, the filter advice in
  // one message naming the model.
  s.prompts.Messages.clear();
  setup().TestClicked();
  s.replies.clear();
  test::PastDeadlines(s.app);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0].rfind("The MIDI TEST had no answer: the Triton KBD did not answer within ", 0), 0u)
      << s.prompts.Messages[0];
  EXPECT_NE(s.prompts.Messages[0].find("Check: Exclusive Filter settings:\n"), std::string::npos);
  EXPECT_NE(s.prompts.Messages[0].find("Use F8 (UTILITY) to WRITE GLOBAL SETTINGS.\n"), std::string::npos);
  EXPECT_EQ(setup().TestTag, "");
}

// The TEST takes only its own answer: a test asked again before the first
// was answered ends the first (said once), and the first one's late answer
// does not mark the second OK; a mode dump no test asked for marks nothing;
// the second ends at its own deadline.
TEST_F(MidiSetupTest, TheTestTakesOnlyItsOwnAnswer) {
  setup().Activated();
  s.Pump();
  s.prompts.Messages.clear();
  const Bytes modeData = s.standIn.Header() + rec::Of({0x42, 0x02, 0xF7});

  // An unasked mode dump marks nothing.
  s.app.Receive().ReceiveSysEx(modeData);
  EXPECT_EQ(setup().TestTag, "");
  EXPECT_TRUE(s.prompts.Messages.empty());

  // The first test unanswered past its deadline, asked again at once.
  setup().TestClicked();
  std::deque<Bytes> late;
  late.swap(s.replies);
  test::PastDeadlines(s.app);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_NE(s.prompts.Messages[0].find("Exclusive Filter"), std::string::npos);
  s.prompts.Messages.clear();
  // Asked again past the first one's deadline: the same request goes out at
  // once, beside it (not after its late time).
  setup().TestClicked();
  std::deque<Bytes> own;
  own.swap(s.replies);
  EXPECT_FALSE(own.empty());
  // The first one's answer comes late: the same answer, it is the second
  // TEST's, which it completes; the second's own, come after, changes
  // nothing.
  ASSERT_FALSE(late.empty());
  for (const Bytes& m : late) s.app.Receive().ReceiveSysEx(m);
  EXPECT_EQ(setup().TestTag, "OK");
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{kKbdTestAnswered});
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::MidiTest));
  for (const Bytes& m : own) s.app.Receive().ReceiveSysEx(m);
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
  // Its own answer lost: a TEST ends at its own deadline, said once.
  test::PastDeadlinesAndLate(s.app);
  s.prompts.Messages.clear();
  setup().TestClicked();
  s.replies.clear();
  test::PastDeadlines(s.app);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0].rfind("The MIDI TEST had no answer: ", 0), 0u);
  EXPECT_EQ(setup().TestTag, "");

  // A test asked again while one waits ends the first, said once.
  s.prompts.Messages.clear();
  test::PastDeadlinesAndLate(s.app);
  setup().TestClicked();
  s.replies.clear();
  setup().TestClicked();
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0],
            "The MIDI TEST ended without an answer: TEST was clicked again before the Triton KBD answered.");
  EXPECT_EQ(setup().TestTag, "EF");
}

// TEST's answer shows only that system exclusive messages go both ways. The
// stand-in, as an instrument whose MIDI filter drops program changes (PRG
// off), takes none; TEST says the program change setting is not checked, and
// how to check it on the model served, in its own words (the Triton LE's
// page as the window's red line names it, no function keys); with no
// answer, the model's own steps for the filter EXCLUSIVE.
TEST(MidiSetupModels, TheTestSaysWhatItCheckedAndHowToCheckTheRestOnTheModel) {
  const std::string kbdSteps = "Press GLOBAL > MENU > F2 (MIDI) > F8 (OPEN)\nMake sure Midi Filter ";
  const std::string kbdWrite = " is checked!\nUse F8 (UTILITY) to WRITE GLOBAL SETTINGS.\n";
  const std::string leSteps = "Press GLOBAL and go to Page: 2.1 MIDI\nMake sure ";
  const std::string leWrite = "=v)!\nThen write the global settings, so that they stay.\n";
  struct Case {
    int model;
    bool extreme;
    std::string name, prg, programChangeSteps, exclusiveSteps;
  };
  const Case cases[] = {
      {kModelTriton, false, "Triton KBD", "PRG=ENA", kbdSteps + "PROGRAM CHANGE" + kbdWrite,
       kbdSteps + "EXCLUSIVE" + kbdWrite},
      {kModelTritonRack, false, "Triton Rack", "PRG=ENA", kbdSteps + "PROGRAM CHANGE" + kbdWrite,
       kbdSteps + "EXCLUSIVE" + kbdWrite},
      {kModelTritonStudio, true, "Triton Extreme", "PRG=ENA", kbdSteps + "PROGRAM CHANGE" + kbdWrite,
       kbdSteps + "EXCLUSIVE" + kbdWrite},
      {kModelTritonLE, false, "Triton LE", "PRG=v", leSteps + "PRG is checked (PRG" + leWrite,
       leSteps + "EXC is checked (EXC" + leWrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInSession s(c.model, c.extreme);
    MidiSetupController& setup = s.app.Transfer().MidiSetup();
    setup.Activated();  // polls
    s.Pump();
    ASSERT_EQ(setup.Caption.rfind("KORG TRI", 0), 0u) << setup.Caption;
    s.prompts.Messages.clear();
    setup.TestClicked();
    s.Pump();
    EXPECT_EQ(setup.TestTag, "OK");
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{"MIDI COMMUNICATION OK!\nThe " + c.name +
                                       " answered the TEST's request: system exclusive messages go both ways.\n"
                                       "Whether it takes program changes is not checked: check its MIDI filter on "
                                       "the " + c.name + " (" + c.prg + "):\n" + c.programChangeSteps});
    // Nothing says the global settings are right: they were not read.
    EXPECT_EQ(s.prompts.Messages.back().find("GLOBAL SETTINGS OK"), std::string::npos);

    s.prompts.Messages.clear();
    setup.TestClicked();
    s.replies.clear();
    test::PastDeadlines(s.app);
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    const std::string& said = s.prompts.Messages[0];
    EXPECT_EQ(said.rfind("The MIDI TEST had no answer: the " + c.name + " did not answer within ", 0), 0u) << said;
    EXPECT_NE(said.find(".\nCheck: Exclusive Filter settings:\n" + c.exclusiveSteps +
                        "Note: If you use PRELOAD PCG\nFilter EXCLUSIVE setting may be reset to OFF.\n"),
              std::string::npos)
        << said;
    if (c.model == kModelTritonLE) {
      EXPECT_EQ(said.find("F8"), std::string::npos) << said;
    }
  }
}

TEST_F(MidiSetupTest, TheBankMapButtonTogglesAndWritesTheSettingsAtOnce) {
  s.app.Config().BankSelectMap = 0;
  setup().Activated();
  EXPECT_EQ(setup().BankMapCaption, "GM");
  setup().BankMapClicked();
  EXPECT_EQ(setup().BankMapCaption, "Korg");
  Settings reread;
  ASSERT_TRUE(ReadSettings(s.dir.path(), reread));
  EXPECT_EQ(reread.BankSelectMap, 1);
  setup().BankMapClicked();
  ASSERT_TRUE(ReadSettings(s.dir.path(), reread));
  EXPECT_EQ(reread.BankSelectMap, 0);
}

TEST_F(MidiSetupTest, ActivateClickedByTheUserSilencesNotesAndEnablesButNotWhileTheProgramSetsIt) {
  setup().GOX = 1;
  setup().ActivateClicked(true);
  EXPECT_TRUE(calls.empty());
  setup().GOX = 0;
  setup().ActivateClicked(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"notes off", "open"}));
  EXPECT_TRUE(s.app.Config().ExtKeyboardActive());
}

// Poll Triton asked again while a poll waits takes it over: an identity
// reply is the same whichever inquiry it answers, so the first that comes
// answers the poll, and nothing is said when the other never comes.
TEST_F(MidiSetupTest, APollAskedAgainIsAnsweredByTheFirstReply) {
  setup().PollClicked();
  ASSERT_EQ(s.replies.size(), 1u);
  const Bytes first = s.replies.front();
  s.replies.clear();
  setup().PollClicked();
  ASSERT_EQ(s.replies.size(), 1u);
  s.replies.clear();  // the second reply is lost on the way
  EXPECT_EQ(setup().Caption, "Midi Setup");
  s.app.Receive().ReceiveSysEx(first);
  EXPECT_EQ(setup().Caption.rfind("KORG TRITON ", 0), 0u) << setup().Caption;
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Poll));
  test::PastDeadlinesAndLate(s.app);
  EXPECT_TRUE(s.prompts.Messages.empty());
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(MidiSetupWithoutMidi, TheListsAreEmptyTheWindowLoadsAndEnableReportsTheFailure) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  MidiSetupController& setup = app.Transfer().MidiSetup();
  setup.Load();
  setup.Activated();
  EXPECT_TRUE(setup.InputList.empty());
  EXPECT_TRUE(setup.KeyboardList.empty());
  const std::size_t afterLoad = prompts.Messages.size();
  setup.EnableClicked();
  EXPECT_GT(prompts.Messages.size(), afterLoad);
  EXPECT_TRUE(app.RunFlags().OfflineMode);
}

}  // namespace
}  // namespace pel
