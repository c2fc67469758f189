// A current program or combination that no request takes as its answer (one
// the instrument sent of itself, or the tool bar GET's answer come after its
// late time) never replaces an edit not written unasked: it asks the edit
// buffer's question first, naming what came. Yes writes the edit into its
// slot and loads what came; No loads it; Cancel keeps the edit, loads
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
#include "combi/ui/combi_windows.h"
#include "files/part_files.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/ui/transfer_windows.h"
#include "moss/ui/lib_moss.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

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

// The name typed over the window's name panel: an edit not written.
void Rename(BankWindow* w, const char* name) {
  QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
  ASSERT_TRUE(w->ReText->isVisible());
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, name);
  QTest::keyClick(w->ReText, Qt::Key_Return);
}

class UnaskedDumpsTest : public ::testing::TestWithParam<Case> {
 protected:
  UnaskedDumpsTest() {
    s.app.Config().MossBoardPresent = true;
    EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
    InstallImagePartServices(s.app, commands.Services);
    InstallTransferWindows(s.app, nullptr);
    HookTransferWindows(s.app, s.app.Windows());
    combiLinks = InstallCombiWindows(s.app, nullptr);
    bankLinks = InstallBankWindows(s.app, nullptr, commands.Links());
    HookBankWindows(s.app, commands.Services);
    InstallMossLibraryWindows(s.app, nullptr);
  }
  ~UnaskedDumpsTest() override {
    s.app.Windows().SetOpen(WindowId::Lib_MOSS, false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < kWindowCount; ++i)
      delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(static_cast<WindowId>(i)));
  }

  bool Programs() const { return GetParam().kind != Kind::Combination; }
  bool Moss() const { return GetParam().kind == Kind::MossProgram; }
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
  // The edit buffer's own question, as before a load.
  std::string GetQuestion() const {
    return "Write the edited " + KindWord() + " into its slot?\n" + SlotLabel() + " Not Written";
  }

  test::StandInSession s;
  MainCommands commands{s.app};
  std::unique_ptr<ReceiveWindows> combiLinks;
  std::unique_ptr<ReceiveWindows> bankLinks;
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

class UnaskedQuestionMeanwhileTest : public ::testing::TestWithParam<MeanwhileCase> {
 protected:
  UnaskedQuestionMeanwhileTest() {
    EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
    InstallImagePartServices(s.app, commands.Services);
    InstallTransferWindows(s.app, nullptr);
    HookTransferWindows(s.app, s.app.Windows());
    combiLinks = InstallCombiWindows(s.app, nullptr);
    bankLinks = InstallBankWindows(s.app, nullptr, commands.Links());
    HookBankWindows(s.app, commands.Services);
  }
  ~UnaskedQuestionMeanwhileTest() override {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < kWindowCount; ++i)
      delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(static_cast<WindowId>(i)));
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

  test::StandInSession s;
  MainCommands commands{s.app};
  std::unique_ptr<ReceiveWindows> combiLinks;
  std::unique_ptr<ReceiveWindows> bankLinks;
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
