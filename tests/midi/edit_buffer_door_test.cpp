// The edit buffer's one door: a slot's put that waited behind another act
// passes it with the say of its road, which does not cover an edit made
// while it waited. An audition auto-written into the current slot A000,
// then GET, then the audition's ACK: A000's put waits behind the GET; the
// program is renamed; whatever ends the GET (its answer's question answered
// Cancel, its lapse, Yes whose write the instrument refuses or takes), the
// rename is replaced only by the user's own Load, or once the instrument
// took the edit's write, and nothing of A000 goes out over a kept edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "banks/copy_buffers.h"
#include "banks/slot_writes.h"
#include "midi/edit_buffer_asks.h"
#include "midi/edit_buffer_documents.h"
#include "midi/pending_act.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "support/conversation_clock.h"
#include "support/records.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

std::string Name16(const std::string& name) { return name + std::string(16 - name.size(), ' '); }
// Records compared by their names (what differs is said short); whole, too.
std::string NameOf(const Bytes& record) { return TrimmedBlanksAndTabs(record.substr(0, 16)); }
#define EXPECT_HOLDS(record, expected)            \
  do {                                            \
    EXPECT_EQ(NameOf(record), NameOf(expected));  \
    EXPECT_TRUE((record) == (expected));          \
  } while (false)

// The Triton KBD on line, A000 current and being edited as both memories
// hold it; the instrument's current program another one.
struct DeferredPut {
  DeferredPut() {
    for (TritonImage* image : {&s.app.Image(), &s.standIn.Image}) EXPECT_EQ(image->PutProgram(0, 0, a000), "");
    s.app.Image().SettleProgram(0, 0);
    s.standIn.CurrentProgram = panel;
    EditState& e = s.app.State().Edit;
    e.CurrentMode = s.app.Profile().Modes.Program;
    e.CurrentProgramBank = 0;
    e.CurrentProgramNumber = 0;
    s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(s.app.Profile(), a000),
                                 ReceiveDispatcher::Source::Program);
    EXPECT_HOLDS(Built(), a000);
  }
  Bytes Built() { return s.app.Program().BuildCurrentProgram(); }
  std::string BuiltName() { return Built().substr(0, 16); }
  std::size_t CurrentDumps() const { return s.SentWith(sysex::kCurrentProgramDump).size(); }
  bool Asked(const std::string& words) const {
    return std::any_of(s.prompts.Questions.begin(), s.prompts.Questions.end(),
                       [&](const std::string& q) { return q.find(words) != std::string::npos; });
  }
  bool Said(const std::string& words) const {
    return std::any_of(s.prompts.Messages.begin(), s.prompts.Messages.end(),
                       [&](const std::string& m) { return m.find(words) != std::string::npos; });
  }
  // GRAND auditioned with Auto write into A000, GET asked after it (the
  // tool bar's: its say is for the buffer as it is, unedited), then the
  // audition's ACK: A000 takes GRAND, and its put waits behind the GET.
  // Then the program is renamed.
  void AuditionGetAckRename() {
    ASSERT_TRUE(AuditionCurrentProgram(s.app, grand, true));
    PendingAct& pending = s.app.Transfer().Pending();
    pending.Ask(
        kPendingGetProgram,
        [this] {
          s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
          return true;
        },
        SayOverEditNow(s.app, true));
    ASSERT_EQ(s.replies.size(), 2u);  // the write's ACK, then GET's answer
    s.DeliverOne();
    ASSERT_EQ(pending.Waiting(), kPendingGetProgram);
    ASSERT_EQ(s.app.Image().Program(0, 0), grand);
    ASSERT_EQ(Built(), a000);
    ASSERT_EQ(s.app.Program().PutName(Name16("RENAMED")), "");
    ASSERT_TRUE(s.app.EditBuffer(true).IsChanged());
    renamed = Built();
    dumps = CurrentDumps();
    s.prompts.Questions.clear();
    s.prompts.Messages.clear();
  }
  // What the put's question (the door's) names, and its Cancel kept.
  void PutAskedAndCancelKept() {
    EXPECT_TRUE(Asked("is edited and not written, and program A000 (GRAND) is to replace it in the edit buffer"))
        << (s.prompts.Questions.empty() ? std::string() : s.prompts.Questions.back());
    EXPECT_HOLDS(Built(), renamed);
    EXPECT_TRUE(s.app.EditBuffer(true).IsChanged());
    EXPECT_EQ(CurrentDumps(), dumps) << "A000 was sent over the kept edit";
    EXPECT_HOLDS(s.standIn.CurrentProgram, panel);
    const std::string& status = s.app.State().Status.StatC;
    EXPECT_NE(status.find("not loaded, the edit is kept"), std::string::npos) << status;
  }

  test::StandInSession s;
  const Bytes a000 = test::WithName(test::FormedProgram(540, 1), "SLOT A000");
  const Bytes grand = test::WithName(test::FormedProgram(540, 2), "GRAND");
  const Bytes panel = test::WithName(test::FormedProgram(540, 3), "ON THE PANEL");
  Bytes renamed;
  std::size_t dumps = 0;
};

// GET's answer asks over the rename (its say was for the buffer unedited),
// Cancel keeps it; the put that waited then asks too, and its Cancel keeps
// the rename and sends nothing. Load replaces it with A000's record, sent.
TEST(EditBufferDoor, APutThatWaitedBehindGetAsksOverAnEditMadeMeanwhile) {
  for (const bool load : {false, true}) {
    SCOPED_TRACE(load ? "Load" : "Cancel");
    DeferredPut d;
    d.AuditionGetAckRename();
    d.s.prompts.SaveAnswers = {SaveAnswer::Cancel};
    d.s.prompts.Answers = {load};
    d.s.Pump();
    EXPECT_EQ(d.s.prompts.Questions.size(), 2u);
    EXPECT_EQ(d.s.app.Transfer().Pending().Waiting(), kPendingNothing);
    if (!load) {
      d.PutAskedAndCancelKept();
      continue;
    }
    EXPECT_HOLDS(d.Built(), d.grand);
    EXPECT_EQ(d.CurrentDumps(), d.dumps + 1);
    EXPECT_HOLDS(d.s.standIn.CurrentProgram, d.grand);
    EXPECT_FALSE(d.s.app.EditBuffer(true).IsChanged());
  }
}

// The GET lapses: its words say the program being edited is as it was, and
// it stays so unless the user loads A000 over it.
TEST(EditBufferDoor, APutThatWaitedBehindALapsedGetAsksOverAnEditMadeMeanwhile) {
  DeferredPut d;
  d.AuditionGetAckRename();
  d.s.HoldAnswers();  // GET's answer never comes
  d.s.prompts.Answers = {false};
  test::PastDeadlines(d.s.app);
  EXPECT_EQ(d.s.app.Transfer().Pending().Waiting(), kPendingNothing);
  EXPECT_TRUE(d.Said("The program being edited is as it was."));
  EXPECT_EQ(d.s.prompts.Questions.size(), 1u);
  d.PutAskedAndCancelKept();
}

// Yes to GET's question writes the rename into A000 first: nothing replaces
// it before the instrument took that write. Refused, the edit stays, nothing
// is loaded or sent, and the write's one message says what was not done;
// taken, GET's answer loads and then A000, which now holds the rename.
TEST(EditBufferDoor, YesOverAnEditReplacesItOnlyOnceTheInstrumentTookTheWrite) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "taken");
    DeferredPut d;
    d.AuditionGetAckRename();
    if (refused) {
      d.s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
      d.s.standIn.RefusalKeeps = true;
    }
    d.s.prompts.SaveAnswers = {SaveAnswer::Save};
    d.s.DeliverOne();  // GET's answer: Yes writes the edit into A000
    ASSERT_EQ(d.s.prompts.Questions.size(), 1u);
    const std::vector<Bytes> write = d.s.HoldAnswers();
    ASSERT_EQ(write.size(), 1u);
    EXPECT_HOLDS(d.Built(), d.renamed);
    EXPECT_EQ(d.CurrentDumps(), d.dumps);
    EXPECT_EQ(d.s.app.Transfer().Pending().Waiting(), kPendingNothing);
    if (refused) {
      d.s.Give(write);  // ERR
      EXPECT_HOLDS(d.Built(), d.renamed);
      EXPECT_TRUE(d.s.app.EditBuffer(true).IsChanged());
      EXPECT_EQ(d.CurrentDumps(), d.dumps);
      EXPECT_EQ(d.s.prompts.Questions.size(), 1u);
      EXPECT_TRUE(d.Said("The edit is kept in the edit buffer")) << ::testing::PrintToString(d.s.prompts.Messages);
      EXPECT_TRUE(d.Said("program A000 (GRAND) is not loaded into the edit buffer"))
          << ::testing::PrintToString(d.s.prompts.Messages);
      continue;
    }
    d.s.Give(write);
    d.s.Pump();
    EXPECT_HOLDS(d.s.app.Image().Program(0, 0), d.renamed);
    EXPECT_HOLDS(d.Built(), d.renamed);
    EXPECT_HOLDS(d.s.standIn.CurrentProgram, d.renamed);
    EXPECT_EQ(d.s.prompts.Questions.size(), 1u);
    EXPECT_FALSE(d.s.app.EditBuffer(true).IsChanged());
  }
}

// GRAND auditioned with Auto write into A000, its ACK held; the program
// renamed; the tool bar's GET, its question answered Yes: the rename goes
// into A000 first. A000's ACK comes while that write is owed, and its put
// waits for the write too. Once the instrument took the write, that put
// comes to the door before GET's request goes (the buffer holds what A000
// holds now: it replaces nothing, and the instrument gets it), and GET's
// answer is what the editor ends with: nothing ends GET, and no word
// names a replacement the user did not make.
TEST(EditBufferDoor, AnOlderPutThatWaitedForGetsYesWriteGoesBeforeGetsRequest) {
  DeferredPut d;
  MainCommands commands(d.s.app);
  ASSERT_TRUE(AuditionCurrentProgram(d.s.app, d.grand, true));
  const std::vector<Bytes> audition = d.s.HoldAnswers();
  ASSERT_EQ(audition.size(), 1u);
  ASSERT_EQ(d.s.app.Program().PutName(Name16("RENAMED")), "");
  d.renamed = d.Built();
  d.s.prompts.SaveAnswers = {SaveAnswer::Save};
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  ASSERT_EQ(d.s.prompts.Questions.size(), 1u);
  // (The write goes out behind the ACK owed.)
  d.s.Give(audition);
  const std::vector<Bytes> write = d.s.HoldAnswers();
  ASSERT_EQ(write.size(), 1u);
  EXPECT_HOLDS(d.s.app.Image().Program(0, 0), d.grand);
  EXPECT_HOLDS(d.Built(), d.renamed);
  const std::size_t dumps = d.CurrentDumps();
  const std::size_t requests = d.s.SentWith(sysex::kRequestCurrentProgram).size();
  const int completed = d.s.app.Transfer().Pending().CompletedCount();

  d.s.Give(write);
  // GET's request went, after A000's put.
  ASSERT_EQ(d.s.SentWith(sysex::kRequestCurrentProgram).size(), requests + 1);
  // (The put's own ACK, then GET's answer.)
  const std::vector<Bytes> answers = d.s.HoldAnswers();
  Bytes answer;
  for (const Bytes& a : answers)
    if (rec::Get(a, 5) == sysex::kCurrentProgramDump) answer = a;
  ASSERT_FALSE(answer.empty());
  d.s.Give(answers);
  d.s.Pump();
  EXPECT_HOLDS(d.s.app.Image().Program(0, 0), d.renamed);
  EXPECT_EQ(d.CurrentDumps(), dumps + 1) << "A000's put went once";
  EXPECT_EQ(d.s.app.Transfer().Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(d.s.app.Transfer().Pending().CompletedCount(), completed + 1) << "GET completed";
  EXPECT_TRUE(d.Built() == d.s.standIn.CurrentProgram);
  EXPECT_TRUE(answer == sysex::CurrentProgramDump(d.s.app.Profile(), d.Built()))
      << "the editor ends with GET's answer";
  EXPECT_FALSE(d.Said("was replaced")) << ::testing::PrintToString(d.s.prompts.Messages);
  EXPECT_FALSE(d.Said("not received")) << ::testing::PrintToString(d.s.prompts.Messages);
  EXPECT_EQ(d.s.prompts.Questions.size(), 1u);
  EXPECT_FALSE(d.s.app.EditBuffer(true).IsChanged());
}

// The same over an audition the user made while the write was owed, before
// A000's ACK came: the quit's question answered Yes writes the rename into
// A000; PIANO auditioned meanwhile waits for that write, and so does A000's
// put, which came after it. Once the instrument took the write, A000's put
// goes first, and PIANO, the user's, is what the edit buffer and the
// instrument hold in the end.
TEST(EditBufferDoor, AnOlderPutThatWaitedForTheWriteDoesNotReplaceAnAuditionThatWaitedToo) {
  DeferredPut d;
  const Bytes piano = test::WithName(test::FormedProgram(540, 4), "PIANO");
  ASSERT_TRUE(AuditionCurrentProgram(d.s.app, d.grand, true));
  const std::vector<Bytes> audition = d.s.HoldAnswers();
  ASSERT_EQ(audition.size(), 1u);
  ASSERT_EQ(d.s.app.Program().PutName(Name16("RENAMED")), "");
  d.renamed = d.Built();
  d.s.prompts.SaveAnswers = {SaveAnswer::Save};
  bool quit = false;
  EXPECT_FALSE(d.s.app.EditBuffer(true).MayDrop(
      DropRoad{DocumentDrop::Quit, [&quit] { quit = true; }, "Pelmoranth keeps running"}));
  ASSERT_EQ(d.s.prompts.Questions.size(), 1u);
  EXPECT_TRUE(AuditionCurrentProgram(d.s.app, piano, false));
  EXPECT_HOLDS(d.Built(), d.renamed);
  d.s.Give(audition);  // A000's put waits behind PIANO's audition
  const std::vector<Bytes> write = d.s.HoldAnswers();
  ASSERT_EQ(write.size(), 1u);
  EXPECT_HOLDS(d.Built(), d.renamed);
  EXPECT_FALSE(quit);

  d.s.Give(write);
  d.s.Pump();
  EXPECT_TRUE(quit);
  EXPECT_HOLDS(d.s.app.Image().Program(0, 0), d.renamed);
  EXPECT_HOLDS(d.Built(), piano);
  EXPECT_HOLDS(d.s.standIn.CurrentProgram, piano);
  EXPECT_EQ(d.s.prompts.Questions.size(), 1u);
  EXPECT_FALSE(d.Said("was replaced")) << ::testing::PrintToString(d.s.prompts.Messages);
}

// With no act waiting, a write's slot goes to the edit buffer on the write's
// own ACK, with the say given as the command was made: a rename made
// before that ACK is asked for too (Cancel keeps it, nothing goes out),
// whichever command wrote the current slot.
TEST(EditBufferDoor, ACurrentSlotWrittenAsksOnItsAckOverAnEditMadeSinceTheCommand) {
  const struct {
    const char* name;
    std::function<void(DeferredPut&)> write;
  } cases[] = {
      {"an audition with Auto write", [](DeferredPut& d) { ASSERT_TRUE(AuditionCurrentProgram(d.s.app, d.grand, true)); }},
      {"a paste into the current slot",
       [](DeferredPut& d) {
         ASSERT_EQ(d.s.app.State().Copies.Put(CopyBufferKind::Programs, d.s.app.Profile(), 0, {d.grand}), "");
         BankWindowModel model(d.s.app, BankKind::Programs);
         ASSERT_TRUE(PasteIntoSlot(d.s.app, model, 0, 0));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeferredPut d;
    c.write(d);
    const std::vector<Bytes> ack = d.s.HoldAnswers();
    ASSERT_EQ(ack.size(), 1u);
    ASSERT_EQ(d.s.app.Program().PutName(Name16("RENAMED")), "");
    d.renamed = d.Built();
    d.dumps = d.CurrentDumps();
    d.s.prompts.Answers = {false};
    d.s.Give(ack);
    EXPECT_HOLDS(d.s.app.Image().Program(0, 0), d.grand);
    EXPECT_EQ(d.s.prompts.Questions.size(), 1u);
    d.PutAskedAndCancelKept();
  }
}

// A put of a record the program would not hold (cut short, as damaged
// data) goes nowhere: the current program stays the one the editor held,
// nothing is sent, the put says it did not go in, and the refusal is said.
TEST(EditBufferDoor, APutTheSenderRefusesLeavesTheCurrentProgramAsItWas) {
  DeferredPut d;
  const Bytes current = d.s.app.State().Edit.CurrentProgram;
  const std::size_t dumps = d.CurrentDumps();
  d.s.prompts.Messages.clear();
  EditEntry put;
  put.Record = d.grand.substr(0, 100);
  put.Cause = "a damaged program was auditioned";
  put.What = "the program \"GRAND\"";
  put.NotDone = put.What + " is not auditioned";
  put.SaidNow = true;
  EXPECT_FALSE(PutIntoEditBuffer(d.s.app, true, std::move(put)));
  EXPECT_TRUE(d.s.app.State().Edit.CurrentProgram == current);
  EXPECT_EQ(d.CurrentDumps(), dumps);
  EXPECT_HOLDS(d.Built(), d.a000);
  EXPECT_FALSE(d.s.prompts.Messages.empty());
}

}  // namespace
}  // namespace pel
