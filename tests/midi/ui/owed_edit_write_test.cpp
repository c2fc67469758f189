// While the write a Yes started is owed (the edit buffer's question before
// GET, a load or the quit: "Write the edited program into its slot?"),
// nothing replaces the edit: a slot clicked in the bank window waits for the
// write and is selected only once the instrument took it; refused or
// unanswered, the edit stays in the edit buffer and the write's one message
// says the slot is not selected. A second road over the edit asks nothing
// again: it waits for the write too, or, when it cannot wait (a paste over
// the edit's slot), is not made, said. The landing words name the slot
// written. A question whose edit went while it was up is not acted on: it
// ends, said. The status line's words about an item sent unasked go once
// they are no longer true. The program, the MOSS program and the
// combination being edited, through the bank windows on line to the
// instrument stand-in, on every model.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/ui/bank_window.h"
#include "combi/combi_editor.h"
#include "combi/ui/combi_windows.h"
#include "files/part_files.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/ui/transfer_windows.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/model_profiles.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::Rename;

enum class Kind { Program, MossProgram, Combination };
enum class WriteAnswer { Ack, Err, Silent };

const char* KindName(Kind k) {
  static const char* kNames[] = {"Program", "MossProgram", "Combination"};
  return kNames[static_cast<int>(k)];
}
const char* AnswerName(WriteAnswer a) {
  static const char* kNames[] = {"Ack", "Err", "Silent"};
  return kNames[static_cast<int>(a)];
}

std::string TrimmedName(const Bytes& record) { return TrimmedBlanksAndTabs(record.substr(0, 16)); }

// The windows on line to the instrument stand-in of one model, with the
// edit buffer of one kind.
class OwedWriteWindows : protected test::StandInWindows {
 protected:
  OwedWriteWindows(int model, bool extreme, Kind kind) : StandInWindows(model, extreme), kind_(kind) {
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    Install(kBankWindows);
  }

  bool Programs() const { return kind_ != Kind::Combination; }
  bool Moss() const { return kind_ == Kind::MossProgram; }
  int Bank() const { return Moss() ? kMossBank : 0; }
  std::string Label(int number) const {
    return std::string(Moss() ? "F" : "A") + (number < 10 ? "00" : number < 100 ? "0" : "") + std::to_string(number);
  }
  std::string KindWord() const { return Moss() ? "MOSS program" : Programs() ? "program" : "combination"; }
  // "program A010", as the words name a slot selected.
  std::string Selected(int number) const { return (Programs() ? "program " : "combination ") + Label(number); }
  Bytes Built() { return Programs() ? s.app.Program().BuildCurrentProgram() : s.app.Combi().BuildCurrentCombi(); }
  Bytes Slot(int n) { return Programs() ? s.app.Image().Program(Bank(), n) : s.app.Image().Combi(Bank(), n); }
  Bytes InstrumentSlot(int n) {
    return Programs() ? s.standIn.Image.Program(Bank(), n) : s.standIn.Image.Combi(Bank(), n);
  }
  int CurrentNumber() const {
    const EditState& e = s.app.State().Edit;
    return Programs() ? e.CurrentProgramNumber : e.CurrentCombiNumber;
  }
  void InstrumentHolds(const Bytes& item) {
    if (Programs())
      s.standIn.CurrentProgram = item;
    else
      s.standIn.CurrentCombi = item;
  }
  std::size_t Requests() const {
    return s.SentWith(Programs() ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi).size();
  }
  std::size_t SlotDumps() const { return s.SentWith(Programs() ? sysex::kProgramBankDump : sysex::kCombiBankDump).size(); }
  Bytes Dump(const Bytes& item) {
    return Programs() ? sysex::CurrentProgramDump(s.app.Profile(), item)
                      : sysex::CurrentCombiDump(s.app.Profile(), item);
  }
  void SetAnswer(WriteAnswer a) {
    s.standIn.AnswerWith = a == WriteAnswer::Ack   ? InstrumentStandIn::Answer::Ack
                           : a == WriteAnswer::Err ? InstrumentStandIn::Answer::Err
                                                   : InstrumentStandIn::Answer::Silent;
    s.standIn.RefusalKeeps = true;
  }
  // The bank window of the mode, slot 9 clicked in its grid and answered by
  // the instrument, then renamed in the name panel: an edit not written.
  BankWindow* SelectAndEdit() {
    BankWindow* w = test::ShownBankWindow(s.app, !Programs());
    if (!w) return nullptr;
    s.Pump();
    InstrumentHolds(InstrumentSlot(9));
    test::ClickCell(w->PrGrid(Bank()), 9, 1);
    s.Pump();
    EXPECT_EQ(Built(), Slot(9));
    Rename(w, "Not Written");
    s.Pump();
    EXPECT_EQ(Built().substr(0, 16), "Not Written     ");
    EXPECT_TRUE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
    return w;
  }
  // The write's answer (held back until now) given; an unanswered write
  // left past its deadline.
  void Answer(const std::vector<Bytes>& answers, WriteAnswer a) {
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    s.Give(answers);
    s.Pump();
    if (a == WriteAnswer::Silent) {
      test::PastDeadlines(s.app);
      s.Pump();
    }
    QApplication::processEvents();
    s.Pump();
  }
  // The end of a refused or unanswered write's one message.
  std::string KeptEnd(const std::string& undone, WriteAnswer a) {
    return "\nThe edit is kept in the edit buffer" + undone + "." +
           (a == WriteAnswer::Err ? "\nThe " + s.app.Profile().ModelName +
                                        " refuses writes into its memory while its Memory Protect is on: if it is, "
                                        "turn it off in Global mode on the " +
                                        s.app.Profile().ModelName + ", then write again."
                                  : "");
  }
  static void ExpectEndsWith(const std::string& text, const std::string& end) {
    ASSERT_GE(text.size(), end.size()) << text;
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
  }

  Kind kind_;
};

// ---- A slot clicked while the write is owed ----

// The road whose question's Yes started the write.
enum class YesRoad { Get, Quit };

struct SelectCase {
  std::string model;
  int code;
  bool extreme;
  Kind kind;
  YesRoad road;
  WriteAnswer answer;
};

std::string Name(const SelectCase& c) {
  return c.model + "_" + KindName(c.kind) + (c.road == YesRoad::Get ? "_Get_" : "_Quit_") + AnswerName(c.answer);
}
void PrintTo(const SelectCase& c, std::ostream* os) { *os << Name(c); }

std::vector<SelectCase> SelectCases() {
  std::vector<SelectCase> cases;
  for (const test::NamedModel& m : test::AllModels())
    for (Kind kind : {Kind::Program, Kind::Combination})
      for (WriteAnswer a : {WriteAnswer::Ack, WriteAnswer::Err, WriteAnswer::Silent})
        cases.push_back({m.name, m.code, m.extreme, kind, YesRoad::Get, a});
  for (WriteAnswer a : {WriteAnswer::Ack, WriteAnswer::Err, WriteAnswer::Silent}) {
    cases.push_back({"KBD", kModelTriton, false, Kind::MossProgram, YesRoad::Get, a});
    cases.push_back({"KBD", kModelTriton, false, Kind::Program, YesRoad::Quit, a});
    cases.push_back({"KBD", kModelTriton, false, Kind::Combination, YesRoad::Quit, a});
  }
  return cases;
}

class SelectionWhileWriteOwedTest : public ::testing::TestWithParam<SelectCase>, protected OwedWriteWindows {
 protected:
  SelectionWhileWriteOwedTest() : OwedWriteWindows(GetParam().code, GetParam().extreme, GetParam().kind) {}
};

TEST_P(SelectionWhileWriteOwedTest, TheSlotClickedIsSelectedOnlyOnceTheInstrumentTookTheEdit) {
  const SelectCase& c = GetParam();
  BankWindow* w = SelectAndEdit();
  ASSERT_NE(w, nullptr);
  const Bytes original = Slot(9), held = Built(), next = InstrumentSlot(10);
  ASSERT_NE(next.substr(0, 16), held.substr(0, 16));
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {SaveAnswer::Save};
  SetAnswer(c.answer);
  const std::size_t requests = Requests(), dumps = SlotDumps();
  bool quitRan = false;
  if (c.road == YesRoad::Get)
    ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  else
    EXPECT_FALSE(s.app.Windows().MayDropDocuments(
        DropRoad{DocumentDrop::Quit, [&quitRan] { quitRan = true; }, "Pelmoranth keeps running"}));
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  const std::vector<Bytes> answers = s.HoldAnswers();
  ASSERT_EQ(SlotDumps(), dumps + 1);

  // Slot 10 clicked while the write is owed: nothing is asked of the
  // instrument, and the edit stays where it is.
  InstrumentHolds(next);
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  test::ClickCell(w->PrGrid(Bank()), 10, 1);
  s.Pump();
  EXPECT_EQ(Requests(), requests);
  EXPECT_EQ(Built(), held);
  EXPECT_EQ(CurrentNumber(), 9);
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();

  Answer(answers, c.answer);
  const bool get = c.road == YesRoad::Get;
  if (c.answer == WriteAnswer::Ack) {
    // The edit is in its slot, the road went on, then the slot clicked was
    // selected and answered.
    EXPECT_EQ(Slot(9), held);
    EXPECT_EQ(InstrumentSlot(9), held);
    EXPECT_EQ(quitRan, !get);
    EXPECT_EQ(Requests(), requests + (get ? 2u : 1u));
    EXPECT_EQ(CurrentNumber(), 10);
    EXPECT_EQ(Built(), next);
    // GET's request went first; the slot selected after it ends its wait,
    // as a click while GET waits does.
    if (get) {
      ASSERT_EQ(s.prompts.Messages.size(), 1u);
      EXPECT_EQ(s.prompts.Messages[0].rfind("The current " + std::string(Programs() ? "program" : "combination") +
                                                " was not received: " + (Programs() ? "" : "combination ") +
                                                Label(10) + " was selected before the " + s.app.Profile().ModelName +
                                                " answered.",
                                            0),
                0u)
          << s.prompts.Messages[0];
    } else {
      EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
    }
    return;
  }
  // Refused or unanswered: the edit is still in the edit buffer, the slot
  // clicked is not selected, and the write's one message says both.
  EXPECT_EQ(Built(), held);
  EXPECT_EQ(Slot(9), original);
  EXPECT_EQ(CurrentNumber(), 9);
  EXPECT_EQ(Requests(), requests);
  EXPECT_FALSE(quitRan);
  EXPECT_TRUE(w->windowTitle().endsWith(" (changed)")) << w->windowTitle().toStdString();
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  const std::string undone =
      std::string(", and ") +
      (get ? "GET does not ask for the current " + std::string(Programs() ? "program" : "combination")
           : "Pelmoranth keeps running") +
      ", and " + Selected(10) + " is not selected";
  ExpectEndsWith(s.prompts.Messages[0], KeptEnd(undone, c.answer));
}

INSTANTIATE_TEST_SUITE_P(EveryModel, SelectionWhileWriteOwedTest, ::testing::ValuesIn(SelectCases()),
                         [](const ::testing::TestParamInfo<SelectCase>& info) { return Name(info.param); });

// ---- A second road over the edit while its write is owed ----

enum class Second { Get, LoadSingle, Quit, PasteOverItsSlot };

struct SecondCase {
  Kind kind;
  Second second;
  WriteAnswer answer;
};

std::string Name(const SecondCase& c) {
  static const char* kSeconds[] = {"Get", "LoadSingle", "Quit", "PasteOverItsSlot"};
  return std::string(KindName(c.kind)) + "_" + kSeconds[static_cast<int>(c.second)] + "_" + AnswerName(c.answer);
}
void PrintTo(const SecondCase& c, std::ostream* os) { *os << Name(c); }

std::vector<SecondCase> SecondCases() {
  std::vector<SecondCase> cases;
  for (Kind kind : {Kind::Program, Kind::Combination})
    for (Second second : {Second::Get, Second::LoadSingle, Second::Quit, Second::PasteOverItsSlot})
      for (WriteAnswer a : {WriteAnswer::Ack, WriteAnswer::Err, WriteAnswer::Silent})
        cases.push_back({kind, second, a});
  return cases;
}

class SecondRoadWhileWriteOwedTest : public ::testing::TestWithParam<SecondCase>, protected OwedWriteWindows {
 protected:
  SecondRoadWhileWriteOwedTest() : OwedWriteWindows(kModelTriton, false, GetParam().kind) {}
  ScriptedFileChooser chooser;
};

TEST_P(SecondRoadWhileWriteOwedTest, IsNotAskedForAgainButWaitsForTheWriteOrIsNotMade) {
  const SecondCase& c = GetParam();
  s.app.FileDialogs().SetChooser(&chooser);
  BankWindow* w = SelectAndEdit();
  ASSERT_NE(w, nullptr);
  const Bytes original = Slot(9), held = Built(), copied = Slot(12);
  const bool paste = c.second == Second::PasteOverItsSlot;
  // The slot to paste copied first, by its popup.
  if (paste) {
    ASSERT_TRUE(test::SlotPopupItem(w, Bank(), 12, &BankWindow::mnuCopyP));
  }
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {SaveAnswer::Save};
  SetAnswer(c.answer);
  const std::size_t requests = Requests(), dumps = SlotDumps();
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  const std::vector<Bytes> answers = s.HoldAnswers();
  ASSERT_EQ(SlotDumps(), dumps + 1);
  const Bytes sent = InstrumentSlot(11);
  InstrumentHolds(sent);

  // The second road: no question, nothing sent.
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  bool quitRan = false;
  std::string notDone;
  switch (c.second) {
    case Second::Get:
      ASSERT_TRUE(commands.ToolbarButton("GETdump"));
      notDone = std::string("GET does not ask for the current ") + (Programs() ? "program" : "combination");
      break;
    case Second::LoadSingle: {
      QAction* load = nullptr;
      for (QAction* a : w->mnuFile->actions())
        if (a->text().startsWith("Load Single")) load = a;
      ASSERT_NE(load, nullptr);
      load->trigger();
      notDone = std::string("no ") + (Programs() ? "program" : "combination") + " file is loaded";
      break;
    }
    case Second::Quit:
      EXPECT_FALSE(s.app.Windows().MayDropDocuments(
          DropRoad{DocumentDrop::Quit, [&quitRan] { quitRan = true; }, "Pelmoranth keeps running"}));
      notDone = "Pelmoranth keeps running";
      break;
    case Second::PasteOverItsSlot:
      ASSERT_TRUE(test::SlotPopupItem(w, Bank(), 9, &BankWindow::mnuPasteP));
      break;
  }
  s.Pump();
  QApplication::processEvents();
  EXPECT_EQ(s.prompts.Questions.size(), 1u) << s.prompts.Questions.back();
  EXPECT_EQ(Requests(), requests);
  EXPECT_EQ(SlotDumps(), dumps + 1);
  EXPECT_EQ(Built(), held);
  EXPECT_TRUE(chooser.Shown.empty());
  if (paste) {
    // A paste cannot wait: it is not made, said at once.
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{"The edited " + KindWord() + " is being written into " + Label(9) +
                                       ", and the Triton KBD has not answered yet: the paste over " + Label(9) +
                                       " is not made while it is.\nMake it again once the write is answered."});
    s.prompts.Messages.clear();
  } else {
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  }

  Answer(answers, c.answer);
  if (c.answer == WriteAnswer::Ack) {
    EXPECT_EQ(Slot(9), held);
    EXPECT_EQ(InstrumentSlot(9), held);
    // GET's request went (once: GET made again while it waited is the
    // same command), then the second road went on.
    EXPECT_EQ(Requests(), requests + 1u);
    EXPECT_EQ(chooser.Shown.size(), c.second == Second::LoadSingle ? 1u : 0u);
    EXPECT_EQ(quitRan, c.second == Second::Quit);
    EXPECT_EQ(Built(), sent);
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
    EXPECT_EQ(SlotDumps(), dumps + 1);
    return;
  }
  EXPECT_EQ(Built(), held);
  EXPECT_EQ(Slot(9), original);
  EXPECT_EQ(Requests(), requests);
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(quitRan);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  const std::string get = std::string(", and GET does not ask for the current ") + (Programs() ? "program" : "combination");
  const bool again = c.second == Second::Get;
  ExpectEndsWith(s.prompts.Messages[0],
                 KeptEnd(get + (notDone.empty() || again ? "" : ", and " + notDone), c.answer));
  EXPECT_EQ(Slot(9), original);
  (void)copied;
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, SecondRoadWhileWriteOwedTest, ::testing::ValuesIn(SecondCases()),
                         [](const ::testing::TestParamInfo<SecondCase>& info) { return Name(info.param); });

// ---- The landing words ----

// The edit renamed again while its write is owed, with a slot clicked
// meanwhile: the words name the slot written, and nothing replaced the edit.
class LandingWordsTest : public ::testing::TestWithParam<Kind>, protected OwedWriteWindows {
 protected:
  LandingWordsTest() : OwedWriteWindows(kModelTriton, false, GetParam()) {}
};

TEST_P(LandingWordsTest, NameTheSlotWritten) {
  BankWindow* w = SelectAndEdit();
  ASSERT_NE(w, nullptr);
  const Bytes held = Built();
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {SaveAnswer::Save};
  bool quitRan = false;
  EXPECT_FALSE(s.app.Windows().MayDropDocuments(
      DropRoad{DocumentDrop::Quit, [&quitRan] { quitRan = true; }, "Pelmoranth keeps running"}));
  const std::vector<Bytes> answers = s.HoldAnswers();
  InstrumentHolds(InstrumentSlot(10));
  test::ClickCell(w->PrGrid(Bank()), 10, 1);
  s.Pump();
  Rename(w, "Renamed Again");
  s.Pump();
  ASSERT_EQ(Built().substr(0, 16), "Renamed Again   ");
  Answer(answers, WriteAnswer::Ack);
  EXPECT_EQ(Slot(9), held);
  EXPECT_FALSE(quitRan);
  EXPECT_EQ(CurrentNumber(), 9);
  EXPECT_EQ(Built().substr(0, 16), "Renamed Again   ");
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The edited " + KindWord() + " was written into " + Label(9) +
                                     ", but the edit buffer changed while it was written.\nThe edit buffer keeps "
                                     "what it holds now, and Pelmoranth keeps running, and " +
                                     Selected(10) + " is not selected."});
}

INSTANTIATE_TEST_SUITE_P(EveryEditBuffer, LandingWordsTest,
                         ::testing::Values(Kind::Program, Kind::MossProgram, Kind::Combination),
                         [](const ::testing::TestParamInfo<Kind>& info) { return KindName(info.param); });

// ---- A question whose edit went while it was up ----

// Slot 10 clicked over the edit of slot 9, then GET before its answer: GET
// asks over the edit (still slot 9's: Yes would write it there, No load
// without it). The slot's answer comes while that question is up and
// replaces the edit: no answer is acted on, and that is said.
struct GoneCase {
  Kind kind;
  SaveAnswer answer;
};

std::string Name(const GoneCase& c) {
  return std::string(KindName(c.kind)) +
         (c.answer == SaveAnswer::Discard ? "_Load" : c.answer == SaveAnswer::Save ? "_Yes" : "_Cancel");
}
void PrintTo(const GoneCase& c, std::ostream* os) { *os << Name(c); }

class QuestionWhoseEditWentTest : public ::testing::TestWithParam<GoneCase>, protected OwedWriteWindows {
 protected:
  QuestionWhoseEditWentTest() : OwedWriteWindows(kModelTriton, false, GetParam().kind) {}
};

TEST_P(QuestionWhoseEditWentTest, IsNotActedOnAndEndsAloud) {
  const GoneCase& c = GetParam();
  BankWindow* w = SelectAndEdit();
  ASSERT_NE(w, nullptr);
  const Bytes slot9 = Slot(9);
  const Bytes next = InstrumentSlot(10);
  InstrumentHolds(next);
  test::ClickCell(w->PrGrid(Bank()), 10, 1);
  const std::vector<Bytes> selected = s.HoldAnswers();
  ASSERT_EQ(selected.size(), 1u);
  const std::size_t requests = Requests();
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {c.answer};
  bool gave = false;
  s.prompts.WhileUp = [&] {
    if (gave) return;
    gave = true;
    s.Give(selected);
  };
  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  s.prompts.WhileUp = nullptr;
  s.Pump();
  ASSERT_TRUE(gave);
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0].rfind("Write the edited " + KindWord() + " into its slot?\n" + Label(9) + " ", 0), 0u)
      << s.prompts.Questions[0];
  EXPECT_EQ(Built(), next);
  EXPECT_EQ(Slot(9), slot9);
  EXPECT_EQ(Requests(), requests);
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The edit buffer took another " + KindWord() + " (" + Label(10) + " " +
                                     TrimmedName(next) +
                                     ") while the question over the edit was up, so its answer is not acted on: "
                                     "nothing is written, and GET does not ask for the current " +
                                     (Programs() ? "program" : "combination") + "."});
}

INSTANTIATE_TEST_SUITE_P(EveryEditBuffer, QuestionWhoseEditWentTest,
                         ::testing::Values(GoneCase{Kind::Program, SaveAnswer::Cancel},
                                           GoneCase{Kind::Program, SaveAnswer::Discard},
                                           GoneCase{Kind::Program, SaveAnswer::Save},
                                           GoneCase{Kind::MossProgram, SaveAnswer::Cancel},
                                           GoneCase{Kind::Combination, SaveAnswer::Cancel},
                                           GoneCase{Kind::Combination, SaveAnswer::Discard}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return Name(info.param); });

// ---- The status line's words ----

// An item sent unasked over the edit: Yes with its write unanswered, then
// "until the edit is written" goes ("the edit is kept"); Cancel, then the
// edit replaced by a slot selected, and "the edit is kept" goes.
enum class Status { YesSilent, CancelThenSelected };

class StatusWordsTest : public ::testing::TestWithParam<std::pair<Kind, Status>>, protected OwedWriteWindows {
 protected:
  StatusWordsTest() : OwedWriteWindows(kModelTriton, false, GetParam().first) {}
};

TEST_P(StatusWordsTest, GoOnceTheyAreNoLongerTrue) {
  const Status status = GetParam().second;
  BankWindow* w = SelectAndEdit();
  ASSERT_NE(w, nullptr);
  const Bytes held = Built();
  const int length = static_cast<int>(held.size());
  const Bytes sent = InstrumentStandIn::NamedRecord("FROM THE PANEL", length, 77);
  s.prompts.SaveAnswers = {status == Status::YesSilent ? SaveAnswer::Save : SaveAnswer::Cancel};
  if (status == Status::YesSilent) SetAnswer(WriteAnswer::Silent);
  s.app.Receive().ReceiveSysEx(Dump(sent));
  s.Pump();
  const std::string said = std::string(Programs() ? " Program" : " Combination") + " FROM THE PANEL sent unasked: ";
  if (status == Status::YesSilent) {
    EXPECT_EQ(s.app.State().Status.StatC, said + "not loaded until the edit is written");
    Answer(s.HoldAnswers(), WriteAnswer::Silent);
    EXPECT_EQ(Built(), held);
    EXPECT_EQ(s.app.State().Status.StatC, said + "not loaded, the edit is kept");
    return;
  }
  EXPECT_EQ(s.app.State().Status.StatC, said + "not loaded, the edit is kept");
  InstrumentHolds(InstrumentSlot(10));
  test::ClickCell(w->PrGrid(Bank()), 10, 1);
  s.Pump();
  EXPECT_EQ(Built(), InstrumentSlot(10));
  EXPECT_EQ(s.app.State().Status.StatC, said + "not loaded");
}

INSTANTIATE_TEST_SUITE_P(
    EveryEditBuffer, StatusWordsTest,
    ::testing::Values(std::pair{Kind::Program, Status::YesSilent}, std::pair{Kind::Program, Status::CancelThenSelected},
                      std::pair{Kind::MossProgram, Status::YesSilent},
                      std::pair{Kind::Combination, Status::YesSilent},
                      std::pair{Kind::Combination, Status::CancelThenSelected}),
    [](const ::testing::TestParamInfo<std::pair<Kind, Status>>& info) {
      return std::string(KindName(info.param.first)) +
             (info.param.second == Status::YesSilent ? "_YesSilent" : "_CancelThenSelected");
    });

}  // namespace
}  // namespace pel
