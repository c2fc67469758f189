// A run killed with program B005 and combination A007 edited and not
// written: the next start puts both edits back, and once the program is on
// line (its start, Enable, OFF-LINE Editing left) each goes to the
// instrument, once: the instrument put in the mode of its kind, the slot
// selected, then the edit as the current item; the instrument ends in the
// editor's mode. Refused or unanswered, the act's one message says the
// instrument does not hold it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "banks/store_keeper.h"
#include "support/edit_load_key.h"
#include "banks/working_store.h"
#include "combi/combi_editor.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_sender.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/standin_midi_system.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using Answer = test::InstrumentStandIn::Answer;

// The stand-in on the MIDI system, its replies held until Pump.
class HeldRepliesSystem : public test::StandInMidiSystem {
 public:
  explicit HeldRepliesSystem(test::InstrumentStandIn& triton) : StandInMidiSystem(&triton) { HoldReplies = true; }
  // What was sent, in short: "mode 2", "CC0=63", "CC32=1", "PC 5", "dump 64"
  // (a SysEx message by its function byte, in decimal).
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const Bytes& m : Sent) {
      const int status = rec::Get(m, 1);
      if (status == 0xF0 && rec::Get(m, 5) == 0x4E)
        out.push_back("mode " + std::to_string(rec::Get(m, 6)));
      else if (status == 0xF0)
        out.push_back("dump " + std::to_string(rec::Get(m, 5)));
      else if ((status & 0xF0) == 0xB0)
        out.push_back("CC" + std::to_string(rec::Get(m, 2)) + "=" + std::to_string(rec::Get(m, 3)));
      else if ((status & 0xF0) == 0xC0)
        out.push_back("PC " + std::to_string(rec::Get(m, 2)));
    }
    return out;
  }
};

// What was sent of each kind of dump: 40h the current program, 49h the
// current combination.
std::size_t DumpsOf(const std::vector<std::string>& said, int function) {
  return static_cast<std::size_t>(std::count(said.begin(), said.end(), "dump " + std::to_string(function)));
}

// The start after the kill, with the stand-in on its MIDI system.
struct PutBackStart {
  PutBackStart() {
    {
      // The store a run left when it was killed: B005 and combination A007
      // edited in their buffers, not written.
      RecordingPrompts firstPrompts;
      Application first(dir.path(), {}, &firstPrompts);
      first.ChooseModel(kModelTriton, false);
      LoadWorkingData(first);
      EXPECT_TRUE(SaveStoreAtExit(first));
      program = first.Image().Program(1, 5);
      rec::Put(program, 1, "KEPT OVER A KILL");
      combi = first.Image().Combi(0, 7);
      rec::Put(combi, 1, "COMBI KEPT      ");
      EXPECT_TRUE(WriteWholeFile(KeptEditsStorePath(dir.path(), first.Profile()),
                                 KeptEditsText({KeptEdit{true, 1, 5, program}, KeptEdit{false, 0, 7, combi}})));
    }
    app.ChooseModel(kModelTriton, false);
    Settings& s = app.Config();
    s.MidiInIndex = 0;
    s.MidiOutIndex = 1;  // device 0
    s.SetExtKeyboardActive(false);
    app.State().Edit.CurrentMode = app.Profile().Modes.Program;
    app.State().EarlierRunUnended = true;
    app.Ports().Attach(&system);
  }
  ~PutBackStart() { app.Ports().Attach(nullptr); }

  // The start up to the ports: the store loaded, the edits put back.
  void Start() {
    LoadWorkingData(app);
    ASSERT_EQ(app.Program().BuildCurrentProgram(), program);
    ASSERT_EQ(app.Combi().BuildCurrentCombi(), combi);
    ASSERT_FALSE(prompts.Messages.empty());
    said = prompts.Messages.back();
    prompts.Messages.clear();
  }
  // Ports opened, every answer handed on.
  bool Open() {
    const bool online = app.Ports().OpenMidiPorts();
    system.Pump();
    return online;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  test::InstrumentStandIn standIn;
  HeldRepliesSystem system{standIn};
  Bytes program, combi;
  std::string said;  // the start's message
};

// The start's message says where the edits go; the ports opened send them,
// each into its slot's place, the combination first (the editor shows a
// program): the instrument holds both, its slots as they were, and the
// editor keeps both edits marked changed. Enable again sends nothing more.
TEST(PutBackSends, OnLineTheEditsPutBackGoToTheInstrumentOnce) {
  PutBackStart run;
  auto& [dir, prompts, app, standIn, system, program, combi, said] = run;
  run.Start();
  EXPECT_NE(said.find("Once the program is on line, they go to the Triton KBD, program B005 and combination A007 "
                      "selected first, so that the Triton KBD plays what the editor shows; they are not written into "
                      "their slots there."),
            std::string::npos)
      << said;
  EXPECT_TRUE(system.Sent.empty()) << "off line until the ports open";
  const Bytes b005 = standIn.Image.Program(1, 5), a007 = standIn.Image.Combi(0, 7);

  ASSERT_TRUE(run.Open());
  const ModeNumbers& m = app.Profile().Modes;
  EXPECT_EQ(system.Said(),
            (std::vector<std::string>{"mode " + std::to_string(m.Combi), "CC0=63", "CC32=0", "PC 7", "dump 73",
                                      "mode " + std::to_string(m.Program), "CC0=63", "CC32=1", "PC 5", "dump 64"}));
  EXPECT_EQ(standIn.CurrentProgram, program);
  EXPECT_EQ(standIn.CurrentCombi, combi);
  EXPECT_EQ(standIn.Image.Program(1, 5), b005) << "nothing is written into the instrument's slot";
  EXPECT_EQ(standIn.Image.Combi(0, 7), a007);
  EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages.front();
  EXPECT_EQ(app.State().Status.StatC, " The edit put back into B005 is on the Triton KBD");
  EXPECT_TRUE(app.EditBuffer(true).IsChanged());
  EXPECT_TRUE(app.EditBuffer(false).IsChanged());
  EXPECT_EQ(app.Program().BuildCurrentProgram(), program);
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), combi);

  ASSERT_TRUE(run.Open());
  const std::vector<std::string> again = system.Said();
  EXPECT_EQ(DumpsOf(again, 0x40), 1u);
  EXPECT_EQ(DumpsOf(again, 0x49), 1u);
}

// Refused, or unanswered past its deadline: one message says the
// instrument does not hold the edit; the editor keeps it, marked changed.
TEST(PutBackSends, RefusedOrUnansweredTheMessageSaysTheInstrumentDoesNotHoldIt) {
  struct Case {
    const char* Name;
    Answer With;
    std::string Said;
  };
  const std::vector<Case> cases = {
      {"refused", Answer::Err,
       "The Triton KBD refused the edit put back into the combination edit buffer (A007 COMBI KEPT), and does not "
       "hold it.\nThe Triton KBD refused the edit put back into the program edit buffer (B005 KEPT OVER A KILL), and "
       "does not hold it.\nThe editor keeps each edit in its edit buffer, marked changed."},
      {"unanswered", Answer::Silent,
       "The edit put back into the combination edit buffer (A007 COMBI KEPT) may not have reached the Triton KBD: "
       "the Triton KBD did not answer within 2 s. The Triton KBD may not hold it.\nThe edit put back into the "
       "program edit buffer (B005 KEPT OVER A KILL) was not sent to the Triton KBD: no slot goes out after one left "
       "unanswered. The Triton KBD does not hold it.\nThe editor keeps each edit in its edit buffer, marked "
       "changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PutBackStart run;
    run.standIn.AnswerWith = c.With;
    run.Start();
    ASSERT_TRUE(run.Open());
    test::PastDeadlinesAndLate(run.app);
    run.system.Pump();
    EXPECT_EQ(run.prompts.Messages, std::vector<std::string>{c.Said});
    EXPECT_TRUE(run.app.EditBuffer(true).IsChanged());
    EXPECT_TRUE(run.app.EditBuffer(false).IsChanged());
  }
}

// Off line at the start (the output missing): nothing goes until Enable
// opens the ports. An edit the buffer no longer holds by then (another
// program loaded off line) is not sent; the other goes.
TEST(PutBackSends, OffLineTheEditsWaitForEnableAndOnlyWhileTheBuffersHoldThem) {
  PutBackStart run;
  auto& [dir, prompts, app, standIn, system, program, combi, said] = run;
  system.FailingOutput = true;
  run.Start();
  EXPECT_FALSE(run.Open());
  EXPECT_TRUE(system.Said().empty());
  prompts.Messages.clear();
  // The user loads a program file into the program edit buffer off line and
  // renames it: the edit put back is gone from it, and the new edit is no
  // edit put back.
  ASSERT_TRUE(app.Midi().PutCurrentProgram(test::LoadKey(), app.Image().Program(0, 0), "a program file was loaded"));
  ASSERT_FALSE(app.EditBuffer(true).IsChanged());
  ASSERT_EQ(app.Program().PutName("A NEW EDIT      "), "");
  ASSERT_TRUE(app.EditBuffer(true).IsChanged());
  system.FailingOutput = false;
  ASSERT_TRUE(run.Open());
  const std::vector<std::string> sent = system.Said();
  EXPECT_EQ(DumpsOf(sent, 0x40), 0u);
  EXPECT_EQ(DumpsOf(sent, 0x49), 1u);
  EXPECT_EQ(standIn.CurrentCombi, combi);
  EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages.front();
}

// OFF-LINE Editing left: the edits go then.
TEST(PutBackSends, LeavingOffLineEditingSendsTheEdits) {
  PutBackStart run;
  auto& [dir, prompts, app, standIn, system, program, combi, said] = run;
  ASSERT_TRUE(run.Open());
  MainCommands commands(app);
  commands.ToggleOffline();
  ASSERT_TRUE(app.RunFlags().OfflineMode);
  run.Start();
  EXPECT_TRUE(system.Said().empty());
  commands.ToggleOffline();
  ASSERT_FALSE(app.RunFlags().OfflineMode);
  system.Pump();
  EXPECT_EQ(standIn.CurrentProgram, program);
  EXPECT_EQ(standIn.CurrentCombi, combi);
  commands.ToggleOffline();
  commands.ToggleOffline();
  EXPECT_EQ(DumpsOf(system.Said(), 0x40), 1u);
}

}  // namespace
}  // namespace pel
