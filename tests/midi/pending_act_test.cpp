#include "midi/pending_act.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/initial_records.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "banks/slot_writes.h"
#include "drums_arp_global/pattern_model.h"
#include "midi/receive_dispatcher.h"
#include "midi/small_transfers.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/write_dialog.h"
#include "moss/moss_library.h"
#include "program/program_editor.h"
#include "support/conversation_clock.h"
#include "support/no_answer_causes.h"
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
    return PasteIntoSlot(s.app, model, kMossBank, 10);
  }
  test::StandInSession s;
  const Bytes one = MossNamed("MOSS ONE", 1);
  const Bytes two = MossNamed("MOSS TWO", 2);
};

const char* const kCopyNotMade = "The current program was not copied: ";

// The tool bar's GET of the current program, as its command asks it.
void GetProgram(MossSession& m) {
  m.Pending().Ask(kPendingGetProgram, [&m] {
    m.s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
    return true;
  });
}
const char* const kGetEnded = "The current program was not received: ";
const char* const kEditAsItWas = ".\nThe program being edited is as it was.";
// A current program that did not come in time: the likely causes follow
// (before TEST said OK, for one item); nothing more for any other end.
std::string CausesAfter(const std::string& reason) {
  return reason.rfind("the Triton KBD did not answer within ", 0) == 0 ? "\n" + test::kCheckItem : "";
}

// Whether the conversation still waits for an answer to anything (an entry
// not past its deadline and whose act has not ended).
bool AnythingAwaited(Application& app) {
  for (const Conversation::Entry& e : app.Talk().Entries())
    if (app.Talk().Waiting(e.Ticket)) return true;
  return false;
}
const char* const kBufferKept = ".\nThe copy buffer keeps what it held.";

// Edit > Copy Program of bank F asks the instrument for its current program.
// The Write window writes the program being edited into C009.
void WriteIntoC009(MossSession& m, bool writeCommand, int number = 9) {
  WriteDialogModel dialog(m.s.app, m.s.app.Transfer().Write());
  m.s.app.State().Edit.CurrentMode = m.s.app.Profile().Modes.Program;
  m.s.app.State().Edit.CurrentProgram = test::FormedProgram(540, 7);
  m.s.app.State().Edit.CurrentProgramBank = 0;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.ChooseBank(2));
  dialog.ChooseLocation(number);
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
      {"GET", [](MossSession& m) { GetProgram(m); }, "Receive Current Program was asked before the Triton KBD answered"},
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
         // The deadline counts the request and the current program (a
         // MOSS program, the largest) on the wire, then the ACK time-out.
         ASSERT_EQ(m.s.app.Talk().Entries().size(), 1u);
         const Conversation::Entry& e = m.s.app.Talk().Entries().front();
         EXPECT_EQ(e.Deadline - e.SentAt, WireMs(m.s.SentWith(sysex::kRequestCurrentProgram).back().size()) +
                                              WireMs(e.Expects.Bytes) + kAckTimeoutMs);
         EXPECT_GT(e.Expects.Bytes, static_cast<std::size_t>(form::kMossProgram));
         test::Elapse(m.s.app, e.Deadline - e.SentAt - 1);
         ASSERT_EQ(m.Pending().Waiting(), kPendingMossCopy);
         test::Elapse(m.s.app, 1);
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
      EXPECT_EQ(m.s.prompts.Messages[0], kCopyNotMade + c.reason + kBufferKept + CausesAfter(c.reason));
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
// only it (GET takes "MOSS TWO", the copy buffer keeps "MOSS ONE").
TEST(PendingAct, TheActAskedLastTakesTheAnswer) {
  MossSession m;
  ASSERT_TRUE(CopyProgramToBuffer(m.s.app, m.one, 0));
  CopyProgramToBuffer(m.s.app, {}, 0);
  GetProgram(m);
  EXPECT_EQ(m.Pending().Waiting(), kPendingGetProgram);
  m.s.Pump();
  EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(m.s.app.Program().BuildCurrentProgram(), m.two);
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
  EXPECT_TRUE(m.s.app.Talk().Entries().empty());
  EXPECT_TRUE(m.s.prompts.Messages.empty());
}

// Each act that waits ends in its own words when the time-out runs out, and
// a mode change ends every one; the copy and the write leave the copy
// buffer and the slot as they were when their answer comes late.
TEST(PendingAct, EveryActSaysItsOwnEnd) {
  const struct {
    PendingReceive act;
    std::function<void(MossSession&)> arm;
    const char* said;
  } cases[] = {
      {kPendingGetProgram, [](MossSession& m) { GetProgram(m); }, kGetEnded},
      {kPendingMossCopy, [](MossSession& m) { CopyProgramToBuffer(m.s.app, {}, 0); }, kCopyNotMade},
      {kPendingWrite,
       [](MossSession& m) {
         // "MOSS ONE" is being edited; the instrument's ACK stays in the
         // queue until after the end.
         m.s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(m.s.app.Profile(), m.one));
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
        test::PastDeadlines(m.s.app);
      else
        m.s.app.Modes().SetMode(m.s.app.Profile().Modes.Sequencer);
      const std::string reason = timeOut ? "the Triton KBD did not answer within 2 s"
                                         : "the mode changed before the Triton KBD answered";
      const std::string tail = c.act == kPendingMossCopy ? kBufferKept
                               : c.act == kPendingGetProgram ? kEditAsItWas
                                                            : ".";
      EXPECT_EQ(m.s.prompts.Messages, std::vector<std::string>{c.said + reason + tail +
                                                               (c.act == kPendingWrite ? "" : CausesAfter(reason))});
      EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
      EXPECT_FALSE(m.s.app.State().Transfers.PendingWriteSlot.Pending);
      m.s.Pump();
      m.s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(m.s.app.Profile(), m.one));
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

// Every road that sends the instrument a current program, or asks it for
// one, while the copy of bank F's program or GET waits, ends the act first,
// said in its words and naming the road; the instrument's answer to the
// act's request then completes nothing: the copy buffer keeps "MOSS ONE"
// (the slot popup's Paste writes it into F010).
TEST(PendingAct, ARoadThatSendsOrAsksForACurrentProgramEndsTheActWaiting) {
  const struct {
    const char* name;
    std::function<void(MossSession&)> road;
    std::string cause;
  } roads[] = {
      {"bank F selected", [](MossSession& m) { BankWindowModel(m.s.app, BankKind::Programs).SendSelection(kMossBank, 5); },
       "F005 was selected"},
      {"a MOSS program auditioned",
       [](MossSession& m) { EXPECT_TRUE(AuditionCurrentProgram(m.s.app, MossNamed("MOSS THREE", 3), false)); },
       "the program \"MOSS THREE\" was auditioned"},
      {"a regular program auditioned",
       [](MossSession& m) {
         EXPECT_TRUE(AuditionCurrentProgram(m.s.app, test::WithName(test::FormedProgram(540, 4), "PLAIN"), false));
       },
       "the program \"PLAIN\" was auditioned"},
      {"the copy pasted into the current slot",
       [](MossSession& m) {
         // The slot takes the paste on the instrument's ACK, and the editor's
         // current program then; the act's own answer comes after.
         const std::vector<Bytes> answers = m.s.HoldAnswers();
         BankWindowModel model(m.s.app, BankKind::Programs);
         EXPECT_TRUE(PasteIntoSlot(m.s.app, model, kMossBank, 1));
         m.s.Pump();
         m.s.Give(answers);
       },
       "F001 was replaced"},
      {"the program being edited sent",
       [](MossSession& m) {
         // "MOSS TWO" is being edited (loaded as the program's own, which
         // answers nothing).
         m.s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(m.s.app.Profile(), m.two),
                                        ReceiveDispatcher::Source::Program);
         ASSERT_EQ(m.s.app.Program().BuildCurrentProgram(), m.two);
         m.s.app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
       },
       "the program being edited was sent"},
      {"the current program asked for",
       [](MossSession& m) { m.s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0); },
       "the current program was asked for"},
  };
  for (const PendingReceive act : {kPendingMossCopy, kPendingGetProgram}) {
    for (const auto& r : roads) {
      SCOPED_TRACE(PendingAct::Title(act) + ", " + r.name);
      MossSession m;
      ASSERT_TRUE(CopyProgramToBuffer(m.s.app, m.one, 0));
      if (act == kPendingMossCopy)
        CopyProgramToBuffer(m.s.app, {}, 0);
      else
        GetProgram(m);
      ASSERT_EQ(m.Pending().Waiting(), act);
      m.s.prompts.Messages.clear();
      r.road(m);
      const std::string ended = r.cause + " before the Triton KBD answered";
      EXPECT_EQ(m.s.prompts.Messages,
                std::vector<std::string>{act == kPendingMossCopy
                                             ? kCopyNotMade + ended + kBufferKept
                                             : kGetEnded + ended + kEditAsItWas});
      EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
      m.s.Pump();  // the instrument's answer to the act's request, and to the road's
      EXPECT_EQ(m.s.prompts.Messages.size(), 1u);
      EXPECT_EQ(m.s.app.State().Copies.Moss().Slot(0), m.one);
      EXPECT_EQ(m.Pending().ArmedCount(), m.Pending().SaidCount());
      EXPECT_TRUE(m.PasteIntoF010());
      m.s.Pump();
      EXPECT_EQ(m.s.app.Image().Program(kMossBank, 10), m.one);
      EXPECT_EQ(m.s.standIn.Image.Program(kMossBank, 10), m.one);
    }
  }
}

// A write with "Use WRITE command": the item goes to the instrument's edit
// buffer, the instrument's ACK of it sends the write request, and its ACK of
// that stores the item in C009 of the image. With no answer, or an ERR, at
// either step the write ends, said once, naming the slot, and the image
// keeps what it held; an ACK that comes after that completes nothing and
// sends no write request.
TEST(PendingAct, AWriteWaitsForTheInstrumentsAcks) {
  {
    SCOPED_TRACE("answered");
    MossSession m;
    WriteIntoC009(m, true);
    const Bytes item = m.s.app.State().Transfers.PendingWriteSlot.Item;
    ASSERT_EQ(item.size(), 540u);
    EXPECT_EQ(m.Pending().Waiting(), kPendingWrite);
    EXPECT_TRUE(m.s.SentWith(sysex::kWriteRequest).empty());
    EXPECT_NE(m.s.app.Image().Program(2, 9), item);
    m.s.Pump();
    EXPECT_EQ(m.s.SentWith(sysex::kWriteRequest).size(), 1u);
    EXPECT_EQ(m.s.standIn.Image.Program(2, 9), item);
    EXPECT_EQ(m.s.app.Image().Program(2, 9), item);
    EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
    EXPECT_EQ(m.Pending().CompletedCount(), 1);
    EXPECT_TRUE(m.s.prompts.Messages.empty());
  }
  // Silent after the write request went out, the instrument may have
  // stored the item: said so; the editor keeps what it held.
  const struct {
    const char* name;
    int answered;  // ACKs the instrument gives before it falls silent or refuses
    test::InstrumentStandIn::Answer last;
    std::string said;
  } cases[] = {
      {"silent", 0, test::InstrumentStandIn::Answer::Silent,
       "Not written into C009: the Triton KBD did not answer within 2 s."},
      {"silent after the item", 1, test::InstrumentStandIn::Answer::Silent,
       "C009 may have been written: the Triton KBD did not answer within 2 s."},
      {"ERR to the item", 0, test::InstrumentStandIn::Answer::Err,
       "Not written into C009: the Triton KBD refused the program sent to its edit buffer."},
      // The write request refused names its likely cause (the item refused
      // on its way to the edit buffer was no write into the memory).
      {"ERR to the write request", 1, test::InstrumentStandIn::Answer::Err,
       "Not written into C009: the Triton KBD refused the write request.\n" + MemoryProtectCause("the Triton KBD")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MossSession m;
    const Bytes c009 = m.s.app.Image().Program(2, 9);
    if (c.answered == 0) m.s.standIn.AnswerWith = c.last;
    WriteIntoC009(m, true);
    if (c.answered == 1) {
      m.s.standIn.AnswerWith = c.last;
      m.s.Pump();
      ASSERT_EQ(m.s.SentWith(sysex::kWriteRequest).size(), 1u);
    }
    m.s.Pump();
    if (c.last == test::InstrumentStandIn::Answer::Silent) {
      EXPECT_TRUE(m.s.prompts.Messages.empty());
      ASSERT_TRUE(AnythingAwaited(m.s.app));
      test::PastDeadlines(m.s.app);
    }
    EXPECT_FALSE(AnythingAwaited(m.s.app));
    EXPECT_EQ(m.s.prompts.Messages, std::vector<std::string>{c.said});
    EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
    // A late ACK completes nothing.
    const std::size_t requests = m.s.SentWith(sysex::kWriteRequest).size();
    m.s.app.Receive().ReceiveSysEx(m.s.standIn.Header() + Bytes("\x23\xF7", 2));
    m.s.app.Receive().ReceiveSysEx(m.s.standIn.Header() + Bytes("\x23\xF7", 2));
    EXPECT_EQ(m.s.SentWith(sysex::kWriteRequest).size(), requests);
    EXPECT_EQ(m.s.app.Image().Program(2, 9), c009);
    EXPECT_EQ(m.s.prompts.Messages.size(), 1u);
    EXPECT_EQ(m.Pending().ArmedCount(), m.Pending().SaidCount());
  }
}

// An audition auto-written into the current slot takes the slot on the
// instrument's ACK and then sends it as the current item: that ends no act
// waiting at that moment. A copy of bank F's current program waits on the
// current program: a combination written ends nothing of it, and a program
// written into the current slot goes to the edit buffer after the copy's
// answer. A Write with the WRITE command waits on the instrument's edit
// buffer until its write request has gone out: the slot written goes there
// after that request (held behind the dumps or not), and the Write takes its
// own ACK. Nothing is said; both memories hold what was written, and the
// instrument's current program is the slot written last.
TEST(PendingAct, AnotherActsAckEndsNoActWaiting) {
  const Bytes combi = test::WithName(test::FormedCombi(448, 5), "AUTO B016");
  const Bytes moss = MossNamed("AUTO F001", 6);
  const Bytes a013 = test::WithName(test::FormedProgram(540, 8), "AUTO A013");
  const Bytes again = test::WithName(test::FormedProgram(540, 9), "AGAIN A013");
  // A013 current, a program of bank A's form being edited.
  const auto atA013 = [](MossSession& m) {
    m.s.app.State().Edit.CurrentProgramBank = 0;
    m.s.app.State().Edit.CurrentProgramNumber = 13;
    m.s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(m.s.app.Profile(), test::FormedProgram(540, 7)),
                                   ReceiveDispatcher::Source::Program);
  };
  const struct {
    const char* name;
    std::function<void(MossSession&)> autoWrites;  // asked first
    std::function<void(MossSession&)> act;         // asked while they wait
    PendingReceive waits;
    Bytes current;  // the instrument's current program in the end (empty: as it was)
    int writtenInto;  // the Write's slot in bank C (-1: no Write)
  } cases[] = {
      {"combination B016 auto-written, then Copy Program of bank F",
       [&](MossSession& m) {
         m.s.app.State().Edit.CurrentCombiBank = 1;
         m.s.app.State().Edit.CurrentCombiNumber = 16;
         EXPECT_TRUE(AuditionCombi(m.s.app, combi, true));
       },
       [](MossSession& m) { CopyProgramToBuffer(m.s.app, {}, 0); }, kPendingMossCopy, {}, -1},
      {"F001 auto-written, then Copy Program of bank F",
       [&](MossSession& m) { EXPECT_TRUE(AuditionCurrentProgram(m.s.app, moss, true)); },
       [](MossSession& m) { CopyProgramToBuffer(m.s.app, {}, 0); }, kPendingMossCopy, moss, -1},
      {"A013 auto-written, then a Write into C031",
       [&](MossSession& m) {
         atA013(m);
         EXPECT_TRUE(AuditionCurrentProgram(m.s.app, a013, true));
       },
       [](MossSession& m) { m.s.app.Transfer().Write().WriteToTriton(true, 2, 31, true); }, kPendingWrite, a013, 31},
      {"A013 auto-written twice, then a Write into C019",
       [&](MossSession& m) {
         atA013(m);
         EXPECT_TRUE(AuditionCurrentProgram(m.s.app, a013, true));
         EXPECT_TRUE(AuditionCurrentProgram(m.s.app, again, true));
       },
       [](MossSession& m) { m.s.app.Transfer().Write().WriteToTriton(true, 2, 19, true); }, kPendingWrite, again,
       19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MossSession m;
    const Bytes before = m.s.standIn.CurrentProgram;
    c.autoWrites(m);
    m.s.prompts.Messages.clear();
    c.act(m);
    ASSERT_EQ(m.Pending().Waiting(), c.waits);
    const Bytes item = m.s.app.State().Transfers.PendingWriteSlot.Item;
    m.s.Pump();
    EXPECT_TRUE(m.s.prompts.Messages.empty()) << m.s.prompts.Messages.front();
    EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
    EXPECT_EQ(m.Pending().CompletedCount(), 1);
    EXPECT_FALSE(AnythingAwaited(m.s.app));
    if (c.waits == kPendingMossCopy) {
      EXPECT_TRUE(m.s.app.State().Copies.Moss().Filled());
    }
    if (c.writtenInto >= 0) {
      EXPECT_EQ(m.s.standIn.Image.Program(2, c.writtenInto), item);
      EXPECT_EQ(m.s.app.Image().Program(2, c.writtenInto), item);
      EXPECT_EQ(m.s.app.Image().Program(0, 13), c.current);
      EXPECT_EQ(m.s.standIn.Image.Program(0, 13), c.current);
    } else if (!c.current.empty()) {
      EXPECT_EQ(m.s.standIn.Image.Program(kMossBank, 1), c.current);
    } else {
      EXPECT_EQ(m.s.app.Image().Combi(1, 16), combi);
      EXPECT_EQ(m.s.standIn.Image.Combi(1, 16), combi);
      EXPECT_EQ(m.s.standIn.CurrentCombi, combi);
    }
    // The slot written last is the instrument's current program, and the
    // editor's.
    EXPECT_EQ(m.s.standIn.CurrentProgram, c.current.empty() ? before : c.current);
    if (!c.current.empty()) {
      EXPECT_EQ(m.s.app.State().Edit.CurrentProgram, c.current);
    }
  }
}

// Receive Sequence Data, the instrument silent on it, then a program written
// into C031 that it refuses (a Write without the WRITE command): the one
// ERR may be either's. The sequence wait
// says it as one of them, never as its request's certain refusal; the write
// keeps its own deadline (2 s after the ERR, not the 44 s the sequence data
// would take) and says the ERR may have refused it.
TEST(PendingAct, AnErrThatMayBeALaterMessagesIsNoEarlierActsCertainRefusal) {
  MossSession m;
  ASSERT_TRUE(RequestSequenceData(m.s.app));
  m.s.HoldAnswers();  // the instrument stays silent on it
  m.s.standIn.AnswerWith = test::InstrumentStandIn::Answer::Err;
  m.s.standIn.RefusalKeeps = true;
  const Bytes c031 = m.s.app.Image().Program(2, 31);
  m.s.prompts.Messages.clear();
  WriteIntoC009(m, false, 31);
  m.s.Pump();
  EXPECT_EQ(m.s.prompts.Messages,
            std::vector<std::string>{"The sequencer data were not received: the Triton KBD refused one of: the "
                                     "sequence data, program C031.\nThe song data the editor holds are as they were."});
  test::Elapse(m.s.app, 2500);
  EXPECT_EQ(m.s.prompts.Messages,
            (std::vector<std::string>{
                "The sequencer data were not received: the Triton KBD refused one of: the sequence data, program "
                "C031.\nThe song data the editor holds are as they were.",
                "C031 may have been written: the Triton KBD did not answer within 2 s (the ERR before may have "
                "refused it).\nThe editor's C031 keeps what it held."}));
  EXPECT_EQ(m.s.app.Image().Program(2, 31), c031);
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

  GetProgram(m);
  m.s.prompts.Messages.clear();
  EXPECT_TRUE(CopyProgramToBuffer(m.s.app, test::FormedProgram(540, 3), 0));
  EXPECT_EQ(m.Pending().Waiting(), kPendingGetProgram);
  EXPECT_TRUE(m.s.prompts.Messages.empty());
}

// Closing the Write window while its write waits ends that write, said; a
// wait of another act is none of the window's and goes on.
TEST(PendingAct, ClosingTheWriteWindowEndsOnlyItsWrite) {
  MossSession m;
  WriteDialogModel dialog(m.s.app, m.s.app.Transfer().Write());
  GetProgram(m);
  m.s.prompts.Messages.clear();
  dialog.Closed();
  EXPECT_EQ(m.Pending().Waiting(), kPendingGetProgram);
  EXPECT_TRUE(m.s.prompts.Messages.empty());
  m.s.Pump();
  EXPECT_EQ(m.Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(m.s.app.Program().BuildCurrentProgram(), m.two);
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
