#include "midi/pending_act.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/initial_records.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "banks/copy_buffers.h"
#include "banks/slot_writes.h"
#include "drums_arp_global/pattern_model.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/write_dialog.h"
#include "moss/moss_library.h"
#include "program/program_editor.h"
#include "support/records.h"
#include "support/standin_session.h"

namespace pel {
namespace {

Bytes MossNamed(const std::string& name, int seed) {
  Bytes r = test::WithName(test::FormedProgram(form::kMossProgram, seed), name);
  rec::Set(r, 205, 3);
  return r;
}

// A Triton with its EXB-MOSS board on line: F000 "MOSS ONE" and F001 "MOSS
// TWO" in both memories, F001 the current program.
struct MossSession {
  MossSession() {
    for (TritonImage* image : {&s.app.Image(), &s.standIn.Image}) {
      EXPECT_EQ(image->PutProgram(kMossBank, 0, one), "");
      EXPECT_EQ(image->PutProgram(kMossBank, 1, two), "");
    }
    s.standIn.CurrentProgram = two;
    s.app.State().Edit.CurrentProgramBank = kMossBank;
    s.app.State().Edit.CurrentProgramNumber = 1;
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  }
  PendingAct& Pending() { return s.app.Transfer().Pending(); }
  // The slot popup's Paste into F010.
  bool PasteIntoF010() {
    BankWindowModel model(s.app, BankKind::Programs);
    return PasteIntoSlot(s.app, model, PasteRoad::SlotPopup, kMossBank, 10);
  }
  test::StandInSession s;
  const Bytes one = MossNamed("MOSS ONE", 1);
  const Bytes two = MossNamed("MOSS TWO", 2);
};

const char* const kCopyNotMade = "The current program was not copied: ";
const char* const kBufferKept = ".\nThe copy buffer keeps what it held.";

// Edit > Copy Program of bank F asks the instrument for its current program.
// The Write window writes the program being edited into C009.
void WriteIntoC009(MossSession& m, bool writeCommand) {
  WriteDialogModel dialog(m.s.app, m.s.app.Transfer().Write());
  m.s.app.State().Edit.CurrentMode = m.s.app.Profile().Modes.Program;
  m.s.app.State().Edit.CurrentProgram = test::FormedProgram(540, 7);
  m.s.app.State().Edit.CurrentProgramBank = 0;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.ChooseBank(2));
  dialog.ChooseLocation(9);
  dialog.UseWriteCommand = writeCommand;
  dialog.WriteClicked();
}

// Whatever ends the copy before the answer (another act asked, a Write, a
// mode change, no answer in time) says so in the copy's words, once; the
// answer that comes later is no copy, and the slot popup's Paste into F010
// writes what the buffer held before, "MOSS ONE", into F010 and the Triton.
TEST(PendingAct, ACopyEndedBeforeItsAnswerIsSaidAndThePasteKeepsTheEarlierCopy) {
  const struct {
    const char* name;
    std::function<void(MossSession&)> end;
    std::string reason;
  } cases[] = {
      {"the MOSS library's Add Current Program", [](MossSession& m) { m.s.app.MossLib().AddCurrentProgram(); },
       "Add Current Program was asked before the Triton KBD answered"},
      {"a Write without \"Use WRITE command\"",
       [](MossSession& m) { WriteIntoC009(m, false); },
       "Write was asked before the Triton KBD answered"},
      {"a Write with \"Use WRITE command\"",
       [](MossSession& m) { WriteIntoC009(m, true); },
       "Write was asked before the Triton KBD answered"},
      {"a mode change", [](MossSession& m) { m.s.app.Modes().SetMode(m.s.app.Profile().Modes.Combi); },
       "the mode changed before the Triton KBD answered"},
      {"no answer within the time-out",
       [](MossSession& m) {
         m.s.replies.clear();  // the Triton never answers
         auto& timer = dynamic_cast<ManualTimer&>(m.Pending().TimeOut());
         ASSERT_TRUE(timer.IsActive());
         EXPECT_EQ(timer.Interval(), 2000);
         timer.Tick();
       },
       "the Triton KBD did not answer within 2 s"},
  };
  for (const bool copiedBefore : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (copiedBefore ? ", F000 copied before" : ", nothing copied before"));
      MossSession m;
      const CopyBuffers& buffers = m.s.app.State().Copies;
      // F000 copied, as the slot popup's Copy does it.
      if (copiedBefore) {
        ASSERT_TRUE(CopyProgramToBuffer(m.s.app, m.one, 0));
      }
      const Bytes f010 = m.s.app.Image().Program(kMossBank, 10);

      // Edit > Copy Program: F001 is asked of the instrument.
      EXPECT_FALSE(CopyProgramToBuffer(m.s.app, {}, 0));
      ASSERT_EQ(m.s.SentWith(sysex::kRequestCurrentProgram).size(), 1u);
      ASSERT_EQ(m.Pending().Waiting(), kPendingMossCopy);
      m.s.prompts.Messages.clear();
      c.end(m);
      EXPECT_EQ(m.Pending().Waiting() == kPendingMossCopy, false);
      ASSERT_FALSE(m.s.prompts.Messages.empty());
      EXPECT_EQ(m.s.prompts.Messages[0], kCopyNotMade + c.reason + kBufferKept);
      m.s.Pump();  // whatever answer comes now is no copy
      EXPECT_EQ(m.s.prompts.Messages.size(), 1u);
      EXPECT_EQ(buffers.Moss().Slot(0), copiedBefore ? m.one : Bytes());

      m.s.link.Sent.clear();
      EXPECT_EQ(m.PasteIntoF010(), copiedBefore);
      m.s.Pump();
      if (copiedBefore) {
        EXPECT_EQ(m.s.app.Image().Program(kMossBank, 10), m.one);
        EXPECT_EQ(m.s.standIn.Image.Program(kMossBank, 10), m.one);
      } else {
        EXPECT_EQ(m.s.app.Image().Program(kMossBank, 10), f010);
        EXPECT_TRUE(m.s.SentWith(sysex::kProgramBankDump).empty());
      }
    }
  }
}

// The act asked in the copy's place goes on: the answer completes it, and
// only it (the library files "MOSS TWO", the copy buffer keeps "MOSS ONE").
TEST(PendingAct, TheActAskedLastTakesTheAnswer) {
  MossSession m;
  ASSERT_TRUE(CopyProgramToBuffer(m.s.app, m.one, 0));
  CopyProgramToBuffer(m.s.app, {}, 0);
  m.s.app.MossLib().AddCurrentProgram();
  EXPECT_EQ(m.Pending().Waiting(), kPendingMossLibrary);
  m.s.Pump();
  EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(m.s.app.MossLib().TotalCount(), 1);
  EXPECT_EQ(m.s.app.State().Copies.Moss().Slot(0), m.one);
  EXPECT_EQ(m.s.prompts.Messages.size(), 1u);
  EXPECT_EQ(m.Pending().ArmedCount(), 2);
  EXPECT_EQ(m.Pending().CompletedCount(), 1);
  EXPECT_EQ(m.Pending().SaidCount(), 1);

  // Answered in time, the copy is made and nothing is said; the time-out
  // that would have ended it has stopped.
  m.s.prompts.Messages.clear();
  CopyProgramToBuffer(m.s.app, {}, 0);
  m.s.Pump();
  EXPECT_EQ(m.s.app.State().Copies.Moss().Slot(0), m.two);
  EXPECT_FALSE(m.Pending().TimeOut().IsActive());
  EXPECT_TRUE(m.s.prompts.Messages.empty());
}

// Each act that waits ends in its own words when the time-out runs out, and
// a mode change ends every one; the Add Current Program and the write leave
// the library and the slot as they were when their answer comes late.
TEST(PendingAct, EveryActSaysItsOwnEnd) {
  const struct {
    PendingReceive act;
    std::function<void(MossSession&)> arm;
    const char* said;
  } cases[] = {
      {kPendingMossLibrary, [](MossSession& m) { m.s.app.MossLib().AddCurrentProgram(); },
       "The current program was not added to the MOSS library: "},
      {kPendingMossCopy, [](MossSession& m) { CopyProgramToBuffer(m.s.app, {}, 0); }, kCopyNotMade},
      {kPendingWrite,
       [](MossSession& m) {
         // "MOSS ONE" is being edited; the write's own loop-back is held
         // back, as a slow port would.
         m.s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(m.s.app.Profile(), m.one));
         m.s.app.Midi().Hooks.LoopBack = [](const Bytes&) {};
         m.s.app.Transfer().Write().WriteToTriton(true, kMossBank, 5, true);
       },
       "Not written into F005: "},
  };
  for (const auto& c : cases) {
    for (const bool timeOut : {true, false}) {
      SCOPED_TRACE(PendingAct::Title(c.act) + (timeOut ? ", time-out" : ", mode change"));
      MossSession m;
      const Bytes f005 = m.s.app.Image().Program(kMossBank, 5);
      c.arm(m);
      ASSERT_EQ(m.Pending().Waiting(), c.act);
      m.s.prompts.Messages.clear();
      if (timeOut)
        dynamic_cast<ManualTimer&>(m.Pending().TimeOut()).Tick();
      else
        m.s.app.Modes().SetMode(m.s.app.Profile().Modes.Sequencer);
      const std::string reason = timeOut ? "the Triton KBD did not answer within 2 s"
                                         : "the mode changed before the Triton KBD answered";
      const std::string tail = c.act == kPendingMossCopy ? kBufferKept : ".";
      EXPECT_EQ(m.s.prompts.Messages, std::vector<std::string>{c.said + reason + tail});
      EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
      EXPECT_FALSE(m.s.app.State().Transfers.PendingWriteSlot.Pending);
      m.s.Pump();
      m.s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(m.s.app.Profile(), m.one));
      EXPECT_EQ(m.s.app.MossLib().TotalCount(), 0);
      EXPECT_FALSE(m.s.app.State().Copies.Moss().Filled());
      EXPECT_EQ(m.s.app.Image().Program(kMossBank, 5), f005);
      EXPECT_TRUE(m.s.SentWith(sysex::kWriteRequest).empty());
      EXPECT_EQ(m.s.prompts.Messages.size(), 1u);
      // A mode change with nothing waiting says nothing.
      m.s.app.Modes().SetMode(m.s.app.Profile().Modes.Program);
      EXPECT_EQ(m.s.prompts.Messages.size(), 1u);
    }
  }
}

// Another copy made while bank F's copy waits ends it, said, whether the new
// copy is taken or refused; a copy does not end the MOSS library's wait.
TEST(PendingAct, ACopyEndsOnlyACopyWaiting) {
  MossSession m;
  CopyProgramToBuffer(m.s.app, {}, 0);
  m.s.prompts.Messages.clear();
  EXPECT_TRUE(CopyProgramToBuffer(m.s.app, m.one, 0));
  EXPECT_EQ(m.s.prompts.Messages,
            std::vector<std::string>{std::string(kCopyNotMade) +
                                     "Copy Program was asked before the Triton KBD answered" + kBufferKept});
  m.s.Pump();
  EXPECT_EQ(m.s.app.State().Copies.Moss().Slot(0), m.one);

  m.s.app.MossLib().AddCurrentProgram();
  m.s.prompts.Messages.clear();
  EXPECT_TRUE(CopyProgramToBuffer(m.s.app, test::FormedProgram(540, 3), 0));
  EXPECT_EQ(m.Pending().Waiting(), kPendingMossLibrary);
  EXPECT_TRUE(m.s.prompts.Messages.empty());
}

// Closing the Write window while its write waits ends that write, said; a
// wait of another act is none of the window's and goes on.
TEST(PendingAct, ClosingTheWriteWindowEndsOnlyItsWrite) {
  MossSession m;
  WriteDialogModel dialog(m.s.app, m.s.app.Transfer().Write());
  m.s.app.MossLib().AddCurrentProgram();
  m.s.prompts.Messages.clear();
  dialog.Closed();
  EXPECT_EQ(m.Pending().Waiting(), kPendingMossLibrary);
  EXPECT_TRUE(m.s.prompts.Messages.empty());
  m.s.Pump();
  EXPECT_EQ(m.s.app.MossLib().TotalCount(), 1);
}

// A parameter change its local road would refuse is neither sent nor
// applied, and is said once; one it takes goes out and is applied.
TEST(ParameterChangesSent, WhatTheLocalRoadRefusesIsNotSent) {
  test::StandInSession s;
  const ModelProfile& p = s.app.Profile();
  MidiSender& midi = s.app.Midi();

  // An effect type past 102, in program edit.
  s.app.State().Edit.CurrentMode = p.Modes.ProgramEdit;
  s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(p, test::FormedProgram(540, 4)));
  const auto typeOf = [&](int slot) { return rec::Get(s.app.Program().BuildCurrentProgram(), 33 + 24 * slot); };
  const int before = typeOf(1);
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  midi.SendEffectType(1, 117);
  midi.SendProgramParameter(p.Modes.ProgramEdit, p.Groups.Program.Ifx, 1, 200);
  EXPECT_TRUE(s.SentWith(sysex::kParameterChange).empty());
  EXPECT_EQ(typeOf(1), before);
  EXPECT_EQ(s.prompts.Messages,
            (std::vector<std::string>{
                "The change was not sent to the Triton KBD: the type of insert effect 2 is 117 (effect types run to 102).",
                "The change was not sent to the Triton KBD: the type of insert effect 2 is 200 (effect types run to 102)."}));
  midi.SendEffectType(1, 102);
  EXPECT_EQ(s.SentWith(sysex::kParameterChange).size(), 1u);
  EXPECT_EQ(typeOf(1), 102);
  // A value past 102 at an address that is no type goes out.
  midi.SendProgramParameter(p.Modes.ProgramEdit, p.Groups.Program.Ifx, 10, 127);
  EXPECT_EQ(s.SentWith(sysex::kParameterChange).size(), 2u);

  // Drum kit changes: a kit past the user kits, a kit not held.
  s.prompts.Messages.clear();
  ASSERT_TRUE(s.app.Image().DrumKit(3).empty());
  midi.SendDrumParameter(p.LastUserDrumKit + 1, 36, 0, 1);
  midi.SendDrumParameter(3, 36, 1, 5);
  EXPECT_TRUE(s.SentWith(sysex::kDrumParameterChange).empty());
  EXPECT_TRUE(s.app.Image().DrumKit(3).empty());
  EXPECT_EQ(s.prompts.Messages,
            (std::vector<std::string>{"The change was not sent to the Triton KBD: drum kit 064 is no user kit of the "
                                      "Triton KBD (they run to 063).",
                                      "The change was not sent to the Triton KBD: drum kit 003 is not held."}));
  ASSERT_EQ(s.app.Image().PutDrumKit(3, test::FormedDrumKit(1)), "");
  const Bytes kit3 = s.app.Image().DrumKit(3);
  midi.SendDrumParameter(3, 36, 1, 5);
  EXPECT_EQ(s.SentWith(sysex::kDrumParameterChange).size(), 1u);
  EXPECT_NE(s.app.Image().DrumKit(3), kit3);

  // Pattern changes: a length past 48 steps, a pattern past the user ones,
  // a gate past the highest.
  s.prompts.Messages.clear();
  ASSERT_EQ(s.app.Image().PutPattern(p.FirstUserPattern + 2, test::FormedPattern(1)), "");
  const Bytes pattern2 = s.app.Image().Pattern(p.FirstUserPattern + 2);
  midi.SendPatternParameter(0, 2, 0, 0, kPatLength, 60);
  midi.SendPatternParameter(0, p.LastUserPattern + 1, 0, 0, kPatGate, 10);
  midi.SendPatternParameter(0, 2, 0, 4, kPatGate, 120);
  EXPECT_TRUE(s.SentWith(sysex::kPatternParameterChange).empty());
  EXPECT_EQ(s.app.Image().Pattern(p.FirstUserPattern + 2), pattern2);
  EXPECT_EQ(s.prompts.Messages,
            (std::vector<std::string>{
                "The change was not sent to the Triton KBD: in user pattern 002, the length is 60 steps (at most 48).",
                "The change was not sent to the Triton KBD: user pattern " + Digits3(p.LastUserPattern + 1) +
                    " is no user pattern of the Triton KBD (they run to " + Digits3(p.LastUserPattern) + ").",
                "The change was not sent to the Triton KBD: in user pattern 002, the gate of step 5 is 120 (gates run "
                "to 101)."}));
  midi.SendPatternParameter(0, 2, 0, 0, kPatLength, 16);
  EXPECT_EQ(s.SentWith(sysex::kPatternParameterChange).size(), 1u);
  EXPECT_EQ(rec::Get(s.app.Image().Pattern(p.FirstUserPattern + 2), 18), 16);
}

}  // namespace
}  // namespace pel
