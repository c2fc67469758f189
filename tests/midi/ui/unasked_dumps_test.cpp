// A current program or combination that no request takes as its answer (one
// the instrument sent of itself, or the tool bar GET's answer come after its
// late time) never replaces an edit not written unasked: it asks the edit
// buffer's question first, naming what came. Yes writes the edit into its
// slot and loads what came once the instrument took the write; No loads it;
// Cancel keeps the edit, loads
// nothing and says so on the status line. Over an edit written (or none) it
// loads as always, and GET's answer come within its late time is dropped as
// late, the edit kept. The program, the MOSS program and the combination
// being edited alike, through the bank window on line to the instrument
// stand-in.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/record_forms.h"
#include "app/prompts.h"
#include "app/sent_acts.h"
#include "app/triton_image.h"
#include "banks/slot_writes.h"
#include "banks/ui/bank_window.h"
#include "combi/combi_editor.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "support/conversation_clock.h"
#include "support/scripted_file_chooser.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::Rename;

enum class Kind { Program, MossProgram, Combination };
// How the item comes: sent by the instrument of itself; the answer to the
// tool bar's GET after its deadline and late time have passed, or after its
// deadline only (dropped as late).
enum class Road { OfItself, GetPastItsLateTime, GetWithinItsLateTime };
// What the buffer holds when it comes, and the answer to the question.
enum class Held { Unchanged, EditYes, EditNo, EditCancel };

struct Case {
  Kind kind;
  Road road;
  Held held;
};

std::string Name(const Case& c) {
  static const char* kKinds[] = {"Program", "MossProgram", "Combination"};
  static const char* kRoads[] = {"OfItself", "GetPastItsLateTime", "GetWithinItsLateTime"};
  static const char* kHelds[] = {"Unchanged", "EditYes", "EditNo", "EditCancel"};
  return std::string(kKinds[static_cast<int>(c.kind)]) + "_" + kRoads[static_cast<int>(c.road)] + "_" +
         kHelds[static_cast<int>(c.held)];
}

void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Kind kind : {Kind::Program, Kind::MossProgram, Kind::Combination}) {
    for (Road road : {Road::OfItself, Road::GetPastItsLateTime})
      for (Held held : {Held::Unchanged, Held::EditYes, Held::EditNo, Held::EditCancel})
        cases.push_back({kind, road, held});
    cases.push_back({kind, Road::GetWithinItsLateTime, Held::EditCancel});
  }
  return cases;
}

// The windows on line to the instrument stand-in, with the edit buffer of
// one kind.
class OnLineBanks : protected test::StandInWindows {
 protected:
  OnLineBanks() {
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    Install(kBankWindows | kMossLibrary);
  }

  virtual Kind TheKind() const = 0;
  bool Programs() const { return TheKind() != Kind::Combination; }
  bool Moss() const { return TheKind() == Kind::MossProgram; }
  int Bank() const { return Moss() ? kMossBank : 0; }
  static constexpr int kSlot = 9;
  std::string SlotLabel() const { return Moss() ? "F009" : "A009"; }
  std::string KindWord() const {
    return Moss() ? "MOSS program" : Programs() ? "program" : "combination";
  }
  Bytes Built() { return Programs() ? s.app.Program().BuildCurrentProgram() : s.app.Combi().BuildCurrentCombi(); }
  Bytes Slot() { return Programs() ? s.app.Image().Program(Bank(), kSlot) : s.app.Image().Combi(Bank(), kSlot); }
  Bytes InstrumentSlot() {
    return Programs() ? s.standIn.Image.Program(Bank(), kSlot) : s.standIn.Image.Combi(Bank(), kSlot);
  }
  // What the instrument sends: another record of the buffer's form.
  Bytes Sent() {
    const int length = Moss() ? form::kMossProgram : Programs() ? form::kProgram : s.app.Profile().CombiRecordLength();
    return InstrumentStandIn::NamedRecord("FROM THE PANEL", length, 77);
  }
  // The bank window of the mode, the slot clicked in its grid and answered
  // by the instrument with the slot's record: the buffer belongs to it,
  // unedited.
  BankWindow* Select() {
    BankWindow* w = test::ShownBankWindow(s.app, !Programs());
    if (!w) return nullptr;
    s.Pump();
    if (Programs())
      s.standIn.CurrentProgram = s.standIn.Image.Program(Bank(), kSlot);
    else
      s.standIn.CurrentCombi = s.standIn.Image.Combi(Bank(), kSlot);
    test::ClickCell(w->PrGrid(Bank()), kSlot, 1);
    s.Pump();
    EXPECT_EQ(Built(), Slot());
    EXPECT_EQ(w->windowTitle().endsWith(" (changed)"), false);
    return w;
  }
  // The edit buffer's own question, as before a load: it says what No and
  // Cancel do, naming what replaces the edit.
  std::string GetQuestion() const {
    return "Write the edited " + KindWord() + " into its slot?\n" + SlotLabel() +
           " Not Written\nNo replaces the edit with the Triton KBD's current " + (Programs() ? "program" : "combination") +
           " without writing it; Cancel keeps the edit.";
  }

};

class UnaskedDumpsTest : public ::testing::TestWithParam<Case>, protected OnLineBanks {
 protected:
  Kind TheKind() const override { return GetParam().kind; }
};

TEST_P(UnaskedDumpsTest, AnItemNoRequestTakesAsksBeforeItReplacesAnEditNotWritten) {
  const Case& c = GetParam();
  BankWindow* w = Select();
  ASSERT_NE(w, nullptr);
  const Bytes original = Slot();
  ASSERT_EQ(original.size(), Sent().size());
  const bool edit = c.held != Held::Unchanged;
  if (edit) {
    Rename(w, "Not Written");
    s.Pump();
    ASSERT_EQ(Built().substr(0, 16), "Not Written     ");
    EXPECT_TRUE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
  }
  const Bytes held = Built();
  const Bytes sent = Sent();
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  // GET asks for the edit before its request goes out: No lets it go with
  // the edit still in the buffer.
  const bool get = c.road != Road::OfItself;
  if (get && edit) s.prompts.SaveAnswers = {SaveAnswer::Discard};
  switch (c.held) {
    case Held::EditYes: s.prompts.SaveAnswers.push_back(SaveAnswer::Save); break;
    case Held::EditNo: s.prompts.SaveAnswers.push_back(SaveAnswer::Discard); break;
    default: s.prompts.SaveAnswers.push_back(SaveAnswer::Cancel); break;
  }

  if (c.road == Road::OfItself) {
    s.app.Receive().ReceiveSysEx(Programs() ? sysex::CurrentProgramDump(s.app.Profile(), sent)
                                            : sysex::CurrentCombiDump(s.app.Profile(), sent));
  } else {
    // GET, its answer held back past its deadline: the program says that
    // nothing came and that the item being edited is as it was.
    if (Programs())
      s.standIn.CurrentProgram = sent;
    else
      s.standIn.CurrentCombi = sent;
    ASSERT_TRUE(commands.ToolbarButton("GETdump"));
    EXPECT_EQ(s.prompts.Questions, edit ? std::vector<std::string>{GetQuestion()} : std::vector<std::string>{});
    s.prompts.Questions.clear();
    const std::vector<Bytes> late = s.HoldAnswers();
    ASSERT_EQ(late.size(), 1u);
    test::PastDeadlines(s.app);
    const std::string item = Programs() ? "program" : "combination";
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.prompts.Messages[0].rfind("The current " + item + " was not received: the Triton KBD did not answer "
                                          "within ",
                                          0),
              0u)
        << s.prompts.Messages[0];
    EXPECT_NE(s.prompts.Messages[0].find("\nThe " + item + " being edited is as it was."), std::string::npos);
    if (c.road == Road::GetPastItsLateTime) test::PastLate(s.app);
    s.Give(late);
  }
  s.Pump();

  if (c.road == Road::GetWithinItsLateTime) {
    // Taken by its request as late: dropped, nothing asked.
    EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
    EXPECT_EQ(Built(), held);
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
    return;
  }
  if (!edit) {
    EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
    EXPECT_EQ(Built(), sent);
    EXPECT_EQ(Slot(), original);
    return;
  }
  const std::string sentKind = Moss() ? "a MOSS program" : Programs() ? "a program" : "a combination";
  EXPECT_EQ(s.prompts.Questions,
            std::vector<std::string>{"The Triton KBD sent " + sentKind +
                                     " (FROM THE PANEL) that no request waits for, a late answer or one it sent of "
                                     "itself: loading it replaces the edited " +
                                     KindWord() + ", which is not written.\nWrite the edited " + KindWord() +
                                     " into its slot first? No loads it without writing; Cancel keeps the edit and "
                                     "does not load what was sent.\n" +
                                     SlotLabel() + " Not Written"});
  switch (c.held) {
    case Held::EditYes:
      // Written into its slot (the instrument's too, on its ACK), then
      // loaded.
      EXPECT_EQ(Slot(), held);
      EXPECT_EQ(InstrumentSlot(), held);
      EXPECT_EQ(Built(), sent);
      EXPECT_FALSE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
      break;
    case Held::EditNo:
      EXPECT_EQ(Slot(), original);
      EXPECT_EQ(Built(), sent);
      EXPECT_FALSE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
      break;
    default:
      EXPECT_EQ(Slot(), original);
      EXPECT_EQ(Built(), held);
      EXPECT_TRUE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
      EXPECT_EQ(s.app.State().Status.StatC, std::string(Programs() ? " Program" : " Combination") +
                                                " FROM THE PANEL sent unasked: not loaded, the edit is kept");
      break;
  }
  // Nothing more is said in a window: the question was the one word.
  EXPECT_EQ(s.prompts.Messages.size(), c.road == Road::OfItself ? 0u : 1u)
      << (s.prompts.Messages.empty() ? "" : s.prompts.Messages.back());
}

INSTANTIATE_TEST_SUITE_P(EveryEditBuffer, UnaskedDumpsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

// The tool bar's GET replaces the item being edited with the instrument's:
// an edit not written is asked for before its request goes out. Cancel sends
// nothing and keeps the edit; Yes writes the edit into its slot (the
// instrument's too), then asks, and the answer is loaded.
class GetQuestionTest : public UnaskedDumpsTest {};

TEST_P(GetQuestionTest, GetAsksForAnEditNotWrittenBeforeItsRequestGoesOut) {
  const Case& c = GetParam();
  BankWindow* w = Select();
  ASSERT_NE(w, nullptr);
  const Bytes original = Slot();
  Rename(w, "Not Written");
  s.Pump();
  const Bytes held = Built();
  ASSERT_NE(held, original);
  const Bytes sent = Sent();
  if (Programs())
    s.standIn.CurrentProgram = sent;
  else
    s.standIn.CurrentCombi = sent;
  const std::size_t requests = s.SentWith(Programs() ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi).size();
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {c.held == Held::EditYes ? SaveAnswer::Save : SaveAnswer::Cancel};
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  EXPECT_EQ(s.prompts.Questions, std::vector<std::string>{GetQuestion()});
  s.Pump();
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  const std::size_t asked = s.SentWith(Programs() ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi).size();
  if (c.held == Held::EditCancel) {
    EXPECT_EQ(asked, requests);
    EXPECT_EQ(Built(), held);
    EXPECT_EQ(Slot(), original);
    EXPECT_TRUE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
    return;
  }
  EXPECT_EQ(asked, requests + 1);
  EXPECT_EQ(Slot(), held);
  EXPECT_EQ(InstrumentSlot(), held);
  EXPECT_EQ(Built(), sent);
  EXPECT_FALSE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
}

// An item the instrument sends unasked while GET's question over the edit
// is up is not loaded under it, nor asked for a second time: GET's answer
// then does what it says, Yes writing the edit (not what came) into its
// slot before GET's request goes out, Cancel keeping the edit.
TEST_P(GetQuestionTest, AnItemSentUnaskedWhileGetAsksIsNotLoadedUnderIt) {
  const Case& c = GetParam();
  BankWindow* w = Select();
  ASSERT_NE(w, nullptr);
  const Bytes original = Slot();
  Rename(w, "Not Written");
  s.Pump();
  const Bytes held = Built();
  const Bytes sent = Sent();
  const int length = static_cast<int>(sent.size());
  const Bytes answer = InstrumentStandIn::NamedRecord("GET ANSWER", length, 78);
  if (Programs())
    s.standIn.CurrentProgram = answer;
  else
    s.standIn.CurrentCombi = answer;
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {c.held == Held::EditYes ? SaveAnswer::Save : SaveAnswer::Cancel, SaveAnswer::Discard};
  bool ran = false;
  s.prompts.WhileUp = [&] {
    if (std::exchange(ran, true)) return;
    s.app.Receive().ReceiveSysEx(Programs() ? sysex::CurrentProgramDump(s.app.Profile(), sent)
                                            : sysex::CurrentCombiDump(s.app.Profile(), sent));
  };
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  s.prompts.WhileUp = nullptr;
  s.Pump();
  ASSERT_TRUE(ran);
  EXPECT_EQ(s.prompts.Questions, std::vector<std::string>{GetQuestion()});
  if (c.held == Held::EditCancel) {
    EXPECT_EQ(Built().substr(0, 16), held.substr(0, 16));
    EXPECT_EQ(Slot(), original);
    return;
  }
  EXPECT_EQ(Slot().substr(0, 16), held.substr(0, 16));
  EXPECT_EQ(InstrumentSlot().substr(0, 16), held.substr(0, 16));
  EXPECT_EQ(Built().substr(0, 16), answer.substr(0, 16));
}

INSTANTIATE_TEST_SUITE_P(EveryEditBuffer, GetQuestionTest,
                         ::testing::Values(Case{Kind::Program, Road::OfItself, Held::EditYes},
                                           Case{Kind::Program, Road::OfItself, Held::EditCancel},
                                           Case{Kind::MossProgram, Road::OfItself, Held::EditYes},
                                           Case{Kind::Combination, Road::OfItself, Held::EditYes},
                                           Case{Kind::Combination, Road::OfItself, Held::EditCancel}),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

// Every question that offers to write the edit first goes on only once the
// instrument took the write (its ACK): what came is loaded, GET's request
// sent, Load Single's chooser opened, the quit's road run, only then. A
// write refused (ERR) or unanswered keeps the edit in the edit buffer, does
// nothing of the road, and says so in one message naming what was not
// written, that the edit is kept and what was not done.
enum class Question { Unasked, LateGetAnswer, GetsOwn, LoadSingle, Quit };
enum class WriteAnswer { Ack, Err, Silent };

struct YesCase {
  Kind kind;
  Question question;
  WriteAnswer answer;
};

std::string Name(const YesCase& c) {
  static const char* kKinds[] = {"Program", "MossProgram", "Combination"};
  static const char* kQuestions[] = {"Unasked", "LateGetAnswer", "GetsOwn", "LoadSingle", "Quit"};
  static const char* kAnswers[] = {"Ack", "Err", "Silent"};
  return std::string(kKinds[static_cast<int>(c.kind)]) + "_" + kQuestions[static_cast<int>(c.question)] + "_" +
         kAnswers[static_cast<int>(c.answer)];
}

void PrintTo(const YesCase& c, std::ostream* os) { *os << Name(c); }

std::vector<YesCase> YesCases() {
  std::vector<YesCase> cases;
  for (Kind kind : {Kind::Program, Kind::MossProgram, Kind::Combination})
    for (Question q : {Question::Unasked, Question::LateGetAnswer, Question::GetsOwn, Question::LoadSingle,
                       Question::Quit})
      for (WriteAnswer a : {WriteAnswer::Ack, WriteAnswer::Err, WriteAnswer::Silent}) cases.push_back({kind, q, a});
  return cases;
}

class YesWritesFirstTest : public ::testing::TestWithParam<YesCase>, protected OnLineBanks {
 protected:
  Kind TheKind() const override { return GetParam().kind; }
  std::size_t Requests() const {
    return s.SentWith(Programs() ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi).size();
  }
  std::size_t SlotDumps() const {
    return s.SentWith(Programs() ? sysex::kProgramBankDump : sysex::kCombiBankDump).size();
  }
  Bytes Dump(const Bytes& item) {
    return Programs() ? sysex::CurrentProgramDump(s.app.Profile(), item)
                      : sysex::CurrentCombiDump(s.app.Profile(), item);
  }
  // What the road leaves undone, as the one message ends.
  std::string NotDone() const {
    switch (GetParam().question) {
      case Question::Unasked:
      case Question::LateGetAnswer:
        return "the " + KindWord() + " FROM THE PANEL the Triton KBD sent is not loaded";
      case Question::GetsOwn: return std::string("GET does not ask for the current ") + (Programs() ? "program" : "combination");
      case Question::LoadSingle: return std::string("no ") + (Programs() ? "program" : "combination") + " file is loaded";
      case Question::Quit: break;
    }
    return "Pelmoranth keeps running";
  }

  ScriptedFileChooser chooser;
};

TEST_P(YesWritesFirstTest, TheRoadGoesOnOnlyOnceTheInstrumentTookTheEdit) {
  const YesCase& c = GetParam();
  s.app.FileDialogs().SetChooser(&chooser);
  BankWindow* w = Select();
  ASSERT_NE(w, nullptr);
  const Bytes original = Slot();
  Rename(w, "Not Written");
  s.Pump();
  const Bytes held = Built();
  ASSERT_NE(held, original);
  const Bytes sent = Sent();
  if (Programs())
    s.standIn.CurrentProgram = sent;
  else
    s.standIn.CurrentCombi = sent;
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  // The late GET answer: GET's own question let go with No, its answer
  // held past its deadline and late time (said once), then given.
  std::vector<Bytes> late;
  std::size_t said = 0;
  if (c.question == Question::LateGetAnswer) {
    s.prompts.SaveAnswers = {SaveAnswer::Discard};
    ASSERT_TRUE(commands.ToolbarButton("GETdump"));
    late = s.HoldAnswers();
    ASSERT_EQ(late.size(), 1u);
    test::PastDeadlinesAndLate(s.app);
    said = s.prompts.Messages.size();
    ASSERT_EQ(said, 1u);
    s.prompts.Questions.clear();
  }
  const std::size_t requests = Requests(), dumps = SlotDumps();
  s.prompts.SaveAnswers = {SaveAnswer::Save};
  s.standIn.AnswerWith = c.answer == WriteAnswer::Ack   ? InstrumentStandIn::Answer::Ack
                         : c.answer == WriteAnswer::Err ? InstrumentStandIn::Answer::Err
                                                        : InstrumentStandIn::Answer::Silent;
  s.standIn.RefusalKeeps = true;
  bool quitRan = false;
  switch (c.question) {
    case Question::Unasked: s.app.Receive().ReceiveSysEx(Dump(sent)); break;
    case Question::LateGetAnswer: s.Give(late); break;
    case Question::GetsOwn: ASSERT_TRUE(commands.ToolbarButton("GETdump")); break;
    case Question::LoadSingle: {
      QAction* load = nullptr;
      for (QAction* a : w->mnuFile->actions())
        if (a->text().startsWith("Load Single")) load = a;
      ASSERT_NE(load, nullptr);
      load->trigger();
      break;
    }
    case Question::Quit:
      EXPECT_FALSE(s.app.Windows().MayDropDocuments(
          DropRoad{DocumentDrop::Quit, [&quitRan] { quitRan = true; }, "Pelmoranth keeps running"}));
      break;
  }
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  // The write went; nothing of the road has gone on before its answer.
  const std::vector<Bytes> answers = s.HoldAnswers();
  EXPECT_EQ(SlotDumps(), dumps + 1);
  EXPECT_EQ(Requests(), requests);
  EXPECT_EQ(Built(), held);
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(quitRan);
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  s.Give(answers);
  s.Pump();
  if (c.answer == WriteAnswer::Silent) {
    test::PastDeadlines(s.app);
    s.Pump();
  }
  QApplication::processEvents();
  s.Pump();

  const bool get = c.question == Question::GetsOwn;
  if (c.answer == WriteAnswer::Ack) {
    EXPECT_EQ(Slot(), held);
    EXPECT_EQ(InstrumentSlot(), held);
    const bool loads = c.question == Question::Unasked || c.question == Question::LateGetAnswer || get;
    EXPECT_EQ(Built(), loads ? sent : held);
    EXPECT_EQ(Requests(), requests + (get ? 1u : 0u));
    EXPECT_EQ(chooser.Shown.size(), c.question == Question::LoadSingle ? 1u : 0u);
    EXPECT_EQ(quitRan, c.question == Question::Quit);
    EXPECT_EQ(s.prompts.Messages.size(), said) << s.prompts.Messages.back();
    return;
  }
  // Refused or unanswered: the edit stays, nothing of the road was done,
  // and one message says so.
  EXPECT_EQ(Built(), held);
  EXPECT_EQ(Slot(), original);
  EXPECT_TRUE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
  EXPECT_EQ(Requests(), requests);
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(quitRan);
  ASSERT_EQ(s.prompts.Messages.size(), said + 1);
  const std::string& message = s.prompts.Messages.back();
  EXPECT_EQ(message.rfind(c.answer == WriteAnswer::Err ? "Not written into " + SlotLabel() + ": the Triton KBD refused "
                                                       : SlotLabel() + " may have been written: ",
                          0),
            0u)
      << message;
  // (A refusal ends by naming its likely cause, the instrument's Memory Protect.)
  const std::string end =
      "\nThe edit is kept in the edit buffer, and " + NotDone() + "." +
      (c.answer == WriteAnswer::Err ? "\nThe Triton KBD refuses writes into its memory while its Memory Protect is on: "
                                      "if it is, turn it off in Global mode on the Triton KBD, then write again."
                                    : "");
  ASSERT_GE(message.size(), end.size());
  EXPECT_EQ(message.substr(message.size() - end.size()), end) << message;
  EXPECT_EQ(SlotDumps(), dumps + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryQuestion, YesWritesFirstTest, ::testing::ValuesIn(YesCases()),
                         [](const ::testing::TestParamInfo<YesCase>& info) { return Name(info.param); });

// Yes is offered only where the write can go: not where the editor's own
// selection mark would refuse it (a program loaded after the selection's
// answer that answered no request still awaited: a late GET answer), nor
// for a MOSS program the instrument sent for a slot of a regular bank, nor
// for an edit made before any slot was loaded. The question then offers
// loading without the edit, or Cancel, which keeps it and sends nothing;
// it names WRITE only where WRITE can store the edit in another slot (not
// a program that cannot be told to be any slot's, nor a MOSS program no
// bank the Write window offers holds).
enum class Unwritable { SelectionMark, MossInARegularBank, NoSlotLoaded };

std::string Name(Unwritable u) {
  static const char* kNames[] = {"SelectionMark", "MossInARegularBank", "NoSlotLoaded"};
  return kNames[static_cast<int>(u)];
}

class UnwritableTest : public ::testing::TestWithParam<Unwritable>, protected OnLineBanks {
 protected:
  Kind TheKind() const override {
    return Kind::Program;
  }
};

TEST_P(UnwritableTest, YesIsNotOfferedWhereTheWriteCannotGo) {
  const Unwritable u = GetParam();
  const Bytes moss = InstrumentStandIn::NamedRecord("MOSS IN A", form::kMossProgram, 81);
  std::string fault;
  if (u == Unwritable::NoSlotLoaded) {
    // Nothing loaded into the program edit buffer yet: a parameter changed
    // on its road (a slider of the program edit pages).
    ASSERT_TRUE(Built().empty());
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
    s.app.Program().UpdateProgram(rec::Of({s.app.Profile().Modes.ProgramEdit, 0, 0, 0, 1, 0, 5}));
    s.Pump();
    fault = "no slot was loaded into the edit buffer, so it belongs to none";
  } else {
    BankWindow* w = test::ShownBankWindow(s.app, false);
    ASSERT_NE(w, nullptr);
    s.Pump();
    s.standIn.CurrentProgram = u == Unwritable::MossInARegularBank ? moss : s.standIn.Image.Program(0, kSlot);
    test::ClickCell(w->PrGrid(0), kSlot, 1);
    s.Pump();
    if (u == Unwritable::SelectionMark) {
      // A program taken by no request, over no edit: loaded, and marked.
      const Bytes late = InstrumentStandIn::NamedRecord("LATE GET ANSWER", form::kProgram, 82);
      s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(s.app.Profile(), late));
      s.Pump();
      ASSERT_EQ(Built(), late);
      fault = "whether the program the editor holds is program A009's cannot be told: the Triton KBD sent the "
              "program the editor holds after program A009 was selected, but not in answer to its request: in "
              "answer to a later one, a late answer, or one it sent of itself";
    } else {
      ASSERT_EQ(Built(), moss);
      fault = "it is a MOSS program of 604 bytes; Bank A holds programs of 540 bytes";
    }
    Rename(w, "Not Written");
    s.Pump();
  }
  const Bytes held = Built();
  const std::string kind = u == Unwritable::MossInARegularBank ? "MOSS program" : "program";
  const std::string name = u == Unwritable::NoSlotLoaded ? "" : "A009 Not Written\n";
  const std::size_t requests =
      s.SentWith(Programs() ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi).size();
  s.prompts.Questions.clear();
  s.prompts.Messages.clear();
  // GET's question: Cancel keeps the edit and asks nothing.
  s.prompts.Answers = {false};
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  EXPECT_EQ(s.prompts.Questions,
            std::vector<std::string>{"The edited " + kind + " cannot be written into its slot: " + fault + ".\n" +
                                     name +
                                     "Load anyway and lose the edit? Cancel keeps it" +
                                     (u == Unwritable::NoSlotLoaded ? ", and WRITE can store it in another slot."
                                                                    : ".")});
  EXPECT_EQ(s.SentWith(Programs() ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi).size(), requests);
  EXPECT_EQ(Built(), held);
  // An item sent unasked asks too; Cancel keeps the edit.
  s.prompts.Questions.clear();
  s.prompts.Answers = {false};
  const Bytes sent = InstrumentStandIn::NamedRecord("FROM THE PANEL", form::kProgram, 77);
  s.app.Receive().ReceiveSysEx(Programs() ? sysex::CurrentProgramDump(s.app.Profile(), sent)
                                          : sysex::CurrentCombiDump(s.app.Profile(), sent));
  s.Pump();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_NE(s.prompts.Questions[0].find("which is not written and cannot be written into its slot: " + fault +
                                        ".\nLoad it and lose the edit?"),
            std::string::npos)
      << s.prompts.Questions[0];
  EXPECT_EQ(Built(), held);
  EXPECT_TRUE(s.prompts.SaveAnswers.empty());
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  // Load goes on without the edit.
  s.prompts.Answers = {true};
  s.app.Receive().ReceiveSysEx(Programs() ? sysex::CurrentProgramDump(s.app.Profile(), sent)
                                          : sysex::CurrentCombiDump(s.app.Profile(), sent));
  s.Pump();
  EXPECT_EQ(Built(), sent);
}

INSTANTIATE_TEST_SUITE_P(EveryFault, UnwritableTest,
                         ::testing::Values(Unwritable::SelectionMark, Unwritable::MossInARegularBank,
                                           Unwritable::NoSlotLoaded),
                         [](const ::testing::TestParamInfo<Unwritable>& info) { return Name(info.param); });

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// What happens while the question over an item sent unasked is up (it runs
// its own event loop: the instrument's messages and the deadlines go on).
enum class Meanwhile {
  ASecondItem,            // a second item sent unasked
  ModeFromTheInstrument,  // the instrument changes mode: the mode's windows go
  WindowUnloaded,         // the window that shows the edit is unloaded
  PortsChanged,           // the MIDI ports change
  AnotherActsDeadline,    // a write into A020 goes unanswered past its deadline
  CurrentSlotWritten,     // a paste into A009 (the edit's slot) acknowledged
};
enum class Reply { Yes, No, Cancel };

struct MeanwhileCase {
  Kind kind;
  Meanwhile meanwhile;
  Reply reply;
};

std::string Name(const MeanwhileCase& c) {
  static const char* kKinds[] = {"Program", "MossProgram", "Combination"};
  static const char* kMeanwhiles[] = {"ASecondItem", "ModeFromTheInstrument", "WindowUnloaded",
                                      "PortsChanged", "AnotherActsDeadline", "CurrentSlotWritten"};
  static const char* kReplies[] = {"Yes", "No", "Cancel"};
  return std::string(kKinds[static_cast<int>(c.kind)]) + "_" + kMeanwhiles[static_cast<int>(c.meanwhile)] + "_" +
         kReplies[static_cast<int>(c.reply)];
}

std::vector<MeanwhileCase> MeanwhileCases() {
  std::vector<MeanwhileCase> cases;
  for (Kind kind : {Kind::Program, Kind::Combination})
    for (Meanwhile m : {Meanwhile::ASecondItem, Meanwhile::ModeFromTheInstrument, Meanwhile::WindowUnloaded,
                        Meanwhile::PortsChanged, Meanwhile::AnotherActsDeadline, Meanwhile::CurrentSlotWritten})
      for (Reply r : {Reply::Yes, Reply::No, Reply::Cancel}) cases.push_back({kind, m, r});
  return cases;
}

class UnaskedQuestionMeanwhileTest : public ::testing::TestWithParam<MeanwhileCase>, protected test::StandInWindows {
 protected:
  UnaskedQuestionMeanwhileTest() {
    TakeInstrumentsMemory();
    Install(kBankWindows);
  }
  bool Programs() const { return GetParam().kind == Kind::Program; }
  // Every record here has a name of its own: compared by it, a failure says
  // which record a place holds.
  static std::string Name16(const Bytes& record) { return record.substr(0, 16); }
  Bytes Built() { return Programs() ? s.app.Program().BuildCurrentProgram() : s.app.Combi().BuildCurrentCombi(); }
  Bytes Slot(int n) { return Programs() ? s.app.Image().Program(0, n) : s.app.Image().Combi(0, n); }
  Bytes InstrumentSlot(int n) { return Programs() ? s.standIn.Image.Program(0, n) : s.standIn.Image.Combi(0, n); }
  Bytes Record(const char* name, int seed) {
    const int length = Programs() ? form::kProgram : s.app.Profile().CombiRecordLength();
    return InstrumentStandIn::NamedRecord(name, length, seed);
  }
  Bytes Dump(const Bytes& item) {
    return Programs() ? sysex::CurrentProgramDump(s.app.Profile(), item)
                      : sysex::CurrentCombiDump(s.app.Profile(), item);
  }
  void SetCurrent(const Bytes& item) {
    if (Programs())
      s.standIn.CurrentProgram = item;
    else
      s.standIn.CurrentCombi = item;
  }

};

// Nothing touches a window gone, the question is the one said for the item,
// and its answer does only what it says, for the edit as the question showed
// it: Yes writes that edit into A009 and loads what came; No loads it; Cancel
// keeps the edit. An edit the buffer no longer holds when the answer comes
// is written nowhere, and what came is not loaded over what the editor took
// since.
TEST_P(UnaskedQuestionMeanwhileTest, TheAnswerDoesOnlyWhatItSays) {
  const MeanwhileCase& c = GetParam();
  BankWindow* w = test::ShownBankWindow(s.app, !Programs());
  ASSERT_NE(w, nullptr);
  s.Pump();
  SetCurrent(Slot(9));
  test::ClickCell(w->PrGrid(0), 9, 1);
  s.Pump();
  ASSERT_EQ(Built(), Slot(9));
  Rename(w, "Not Written");
  s.Pump();
  const Bytes edited = Built();
  const Bytes a009 = Slot(9), a010 = Slot(10), a020 = Slot(20);
  const Bytes sent = Record("FROM THE PANEL", 77), second = Record("SECOND ITEM", 78);
  std::vector<Bytes> held;
  const Bytes pasted = Record("PASTED INTO A009", 80);
  if (c.meanwhile == Meanwhile::CurrentSlotWritten) {
    // The user's paste into A009 (the edit let go at its own question): its
    // ACK comes while the question is up, and the editor takes what was
    // pasted as the current item.
    ASSERT_NE(WriteSlots(s.app, Programs() ? BankKind::Programs : BankKind::Combis,
                         {SlotWrite{pasted, 0, 9, false, true}}, "")
                  .Act,
              0u);
    held = s.HoldAnswers();
    ASSERT_EQ(held.size(), 1u);
    ASSERT_EQ(Built(), edited);
  }
  if (c.meanwhile == Meanwhile::AnotherActsDeadline) {
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Silent;
    const SentActs::Started write = WriteSlots(s.app, Programs() ? BankKind::Programs : BankKind::Combis,
                                               {SlotWrite{Record("TO A020", 79), 0, 20}}, "");
    ASSERT_NE(write.Act, 0u);
    s.Pump();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  }
  const std::size_t slotDumps = s.SentWith(Programs() ? sysex::kProgramBankDump : sysex::kCombiBankDump).size();
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {c.reply == Reply::Yes ? SaveAnswer::Save
                           : c.reply == Reply::No ? SaveAnswer::Discard
                                                  : SaveAnswer::Cancel};
  bool ran = false;
  s.prompts.WhileUp = [&] {
    if (ran) return;
    ran = true;
    switch (c.meanwhile) {
      case Meanwhile::ASecondItem:
        s.app.Receive().ReceiveSysEx(Dump(second));
        break;
      case Meanwhile::ModeFromTheInstrument:
        s.app.Receive().ReceiveSysEx(sysex::ModeChange(s.app.Profile(), s.app.Profile().Modes.Sequencer));
        break;
      case Meanwhile::WindowUnloaded:
        s.app.Windows().Unload(Programs() ? WindowId::BANKS_Prg : WindowId::BANKS_Cmb);
        break;
      case Meanwhile::PortsChanged:
        s.app.Midi().PortsChanged("the MIDI ports changed");
        break;
      case Meanwhile::AnotherActsDeadline:
        test::PastDeadlines(s.app);
        break;
      case Meanwhile::CurrentSlotWritten:
        s.Give(held);
        break;
    }
    s.Pump();
  };
  const QPointer<BankWindow> window(w);
  s.app.Receive().ReceiveSysEx(Dump(sent));
  s.prompts.WhileUp = nullptr;
  ASSERT_TRUE(ran);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  s.Pump();
  test::PastDeadlinesAndLate(s.app);
  s.Pump();

  ASSERT_FALSE(s.prompts.Questions.empty());
  EXPECT_NE(s.prompts.Questions[0].find("(FROM THE PANEL) that no request waits for"), std::string::npos)
      << s.prompts.Questions[0];
  EXPECT_EQ(s.prompts.Questions.size(), 1u) << s.prompts.Questions.back();
  if (c.meanwhile == Meanwhile::WindowUnloaded || c.meanwhile == Meanwhile::ModeFromTheInstrument) {
    EXPECT_TRUE(window.isNull() || !window->isVisible());
  }
  // The edit replaced by what the editor took meanwhile: there is nothing
  // left to write, and what came is older than what the editor holds.
  if (c.meanwhile == Meanwhile::CurrentSlotWritten) {
    EXPECT_EQ(Name16(Slot(9)), Name16(pasted));
    EXPECT_EQ(Name16(InstrumentSlot(9)), Name16(pasted));
    EXPECT_EQ(Name16(Built()), Name16(pasted));
    EXPECT_EQ(s.SentWith(Programs() ? sysex::kProgramBankDump : sysex::kCombiBankDump).size(), slotDumps);
    EXPECT_EQ(s.app.State().Status.StatC,
              std::string(Programs() ? " Program FROM THE PANEL sent unasked: not loaded, the editor loaded another program"
                                     : " Combination FROM THE PANEL sent unasked: not loaded, the editor loaded another "
                                       "combination") +
                  " while the edit was asked for");
    return;
  }
  const bool ended = c.meanwhile == Meanwhile::AnotherActsDeadline;
  EXPECT_EQ(Name16(Slot(20)), Name16(a020));
  switch (c.reply) {
    case Reply::Yes:
      EXPECT_EQ(Name16(Slot(9)), Name16(edited));
      if (c.meanwhile != Meanwhile::PortsChanged) {
        EXPECT_EQ(Name16(InstrumentSlot(9)), Name16(edited));
      }
      EXPECT_EQ(Name16(Built()), Name16(sent));
      break;
    case Reply::No:
      EXPECT_EQ(Name16(Slot(9)), Name16(a009));
      EXPECT_EQ(Name16(Built()), Name16(sent));
      break;
    case Reply::Cancel:
      EXPECT_EQ(Name16(Slot(9)), Name16(a009));
      EXPECT_EQ(Name16(Built()), Name16(edited));
      break;
  }
  EXPECT_EQ(Name16(InstrumentSlot(10)), Name16(a010));
  // Only the ended write's own message is said.
  EXPECT_EQ(s.prompts.Messages.size(), ended ? 1u : 0u)
      << (s.prompts.Messages.empty() ? "" : s.prompts.Messages.front());
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, UnaskedQuestionMeanwhileTest, ::testing::ValuesIn(MeanwhileCases()),
                         [](const ::testing::TestParamInfo<MeanwhileCase>& info) { return Name(info.param); });

}  // namespace
}  // namespace pel
