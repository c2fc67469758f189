// A say covers only what the user saw. The program being edited holds an
// edit not written (renamed over the name panel, nothing sent, the caption
// "Program (changed)"):
// - a slot chosen drops the edit as it was when the slot was chosen; a
//   change typed after the click, before its answer came, is asked for;
// - a MOSS oscillator type chosen sends the edit first, and the program the
//   instrument makes of it comes back as the edit: the typed name stays,
//   and so does "(changed)", with no question; the type goes only once the
//   instrument took the edit: refused or unanswered, nothing of the type is
//   made and the edit stays;
// - the question over the slot's own late answer names that answer and the
//   slot the header shows;
// - both Add Current Program buttons of the MOSS programs (the MOSS
//   library's, the MOSS phantom banks') file the program being edited, the
//   typed name included, asking nothing of the instrument and replacing
//   nothing.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/menus_window.h"
#include "app/ui/value_controls.h"
#include "banks/ui/bank_window.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_sender.h"
#include "midi/sysex_messages.h"
#include "moss/moss_editor.h"
#include "moss/moss_library.h"
#include "moss/moss_model.h"
#include "moss/moss_phantom.h"
#include "moss/ui/lib_moss.h"
#include "moss/ui/moss_window.h"
#include "moss/ui/phan_moss.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "program/program_editor.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::ClickCell;

class SaidEditTest : public ::testing::Test, protected test::StandInWindows {
 protected:
  SaidEditTest() {
    s.app.Config().MossBoardPresent = true;
    s.app.Moss().BuildMossParTable();  // as at start-up
    TakeInstrumentsMemory();
    s.app.Image().SettleAll();
    Install(kBankWindows | kMossLibrary);
    RouteKeys();
  }

  // Slot 9 of `bank` chosen in the Program window's grid and its answer
  // loaded (the instrument's current program is that slot's), then renamed
  // over the name panel: an edit not written, nothing sent.
  void Start(int bank, bool edit = false, int slot = 9) {
    s.standIn.CurrentProgram = s.app.Image().Program(bank, slot);
    w = test::ShownBankWindow(s.app, false);
    ASSERT_NE(w, nullptr);
    w->RefreshBankGrid(bank);
    ClickCell(w->PrGrid(bank), slot);
    s.Pump();
    ASSERT_EQ(s.app.Program().BuildCurrentProgram(), s.app.Image().Program(bank, slot));
    if (edit) {
      QTest::mouseClick(w->SEdit(), Qt::LeftButton);
      s.Pump();
      ASSERT_EQ(s.app.Program().BuildCurrentProgram(), s.app.Image().Program(bank, slot));
    }
    ASSERT_FALSE(s.app.EditBuffer(true).IsChanged());
    test::Rename(w, "Unsaved Edit");
    edited = s.app.Program().BuildCurrentProgram();
    ASSERT_EQ(edited.substr(0, 16), "Unsaved Edit    ");
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->windowTitle() == "Program (changed)"; }));
    s.link.Sent.clear();
    s.prompts.Questions.clear();
  }
  int SentCount(int function) const { return static_cast<int>(s.SentWith(function).size()); }
  // Oscillator 1's type menu popped up from the MOSS panel (the menu's entry
  // `type` is then chosen by triggering it).
  QAction* OscillatorTypeEntry(int type) {
    auto* programs = dynamic_cast<BANKS_Prg*>(w);
    if (!programs) return nullptr;
    MossPanel* panel = programs->MossArea();
    MENUS* menus = MENUS::Of(s.app);
    if (!panel || !panel->isVisible() || !menus) return nullptr;
    QTest::mouseClick(panel->VoiceH(0), Qt::LeftButton);
    QMenu* types = menus->Menu(PopupMenu::MossMenu);
    if (types->actions().size() <= type) return nullptr;
    types->hide();
    return types->actions()[type];
  }
  // The oscillator type labels as the window shows them: the MOSS panel's,
  // then the program page's (OSCILLATOR 1 and 2).
  std::vector<std::string> TypeLabels() {
    auto* programs = dynamic_cast<BANKS_Prg*>(w);
    MossPanel* panel = programs ? programs->MossArea() : nullptr;
    if (!panel) return {};
    TritonLE_Prg* page = programs->Pane()->Page();
    return {panel->VoiceH(0)->Text(), panel->VoiceH(1)->Text(), page->VoiceH(0)->Text(), page->VoiceH(1)->Text()};
  }
  // The function bytes of the SysEx messages sent, in order.
  std::vector<int> SentOrder() const {
    std::vector<int> order;
    for (const Bytes& m : s.link.Sent)
      if (m.size() > 5) order.push_back(rec::Get(m, 5));
    return order;
  }
  std::string Name() { return s.app.Program().BuildCurrentProgram().substr(0, 16); }

  BankWindow* w = nullptr;
  Bytes edited;
};

// A slot chosen over the edit: its answer replaces the edit the user saw
// when choosing, with no question; a change typed after the click is asked
// for when the answer comes ("as asked"), and Cancel keeps it.
TEST_F(SaidEditTest, ASlotChosenDropsOnlyTheEditSeenWhenChosen) {
  for (const bool typedAfter : {false, true}) {
    SCOPED_TRACE(typedAfter ? "a name typed after the click" : "nothing typed after the click");
    Start(0);
    if (HasFatalFailure()) return;
    const Bytes a010 = s.app.Image().Program(0, 10);
    s.standIn.CurrentProgram = a010;
    s.prompts.SaveAnswers = {SaveAnswer::Cancel};  // the answer's question
    ClickCell(w->PrGrid(0), 10);
    ASSERT_EQ(SentCount(sysex::kRequestCurrentProgram), 1);
    if (typedAfter) test::Rename(w, "Later Edit");
    s.Pump();
    QApplication::processEvents();
    if (!typedAfter) {
      EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
      EXPECT_EQ(s.app.Program().BuildCurrentProgram(), a010);
      EXPECT_FALSE(s.app.EditBuffer(true).IsChanged());
      continue;
    }
    ASSERT_EQ(s.prompts.Questions.size(), 1u);
    EXPECT_EQ(s.prompts.Questions[0].rfind("The Triton KBD sent a program (" + TrimmedBlanksAndTabs(a010.substr(0, 16)) +
                                               "), as asked: loading it replaces the edited program",
                                           0),
              0u)
        << s.prompts.Questions[0];
    EXPECT_EQ(Name(), "Later Edit      ");
    EXPECT_TRUE(s.app.EditBuffer(true).IsChanged());
    EXPECT_EQ(w->windowTitle(), "Program (changed)");
  }
}

// A MOSS oscillator type chosen over an edit holding a name typed and never
// sent: the edit goes to the instrument before the type, so the program the
// instrument makes of it (fetched back) keeps the name; it is the user's
// edit, still changed, and nothing is asked. A name typed after the type
// was chosen, before the program came back (after the type went, or even
// before the instrument took the edit), is asked for.
enum class Typed { Nothing, BeforeTheAnswer, BeforeTheEditWasTaken };
class MossTypeTest : public SaidEditTest, public ::testing::WithParamInterface<Typed> {};

TEST_P(MossTypeTest, AMossOscillatorTypeChosenKeepsTheTypedName) {
  const bool typedAfter = GetParam() != Typed::Nothing;
  Start(kMossBank, true);
  if (HasFatalFailure()) return;
  ASSERT_EQ(edited.size(), static_cast<std::size_t>(form::kMossProgram));
  QAction* type = OscillatorTypeEntry(3);
  ASSERT_NE(type, nullptr);
  s.prompts.SaveAnswers = {SaveAnswer::Cancel};
  type->trigger();
  if (GetParam() == Typed::BeforeTheEditWasTaken) test::Rename(w, "Later Edit");

  // The instrument's answers up to its program (what went before it may
  // wait for the ACKs before it).
  const auto program = [this]() -> Bytes* {
    for (Bytes& reply : s.replies)
      if (reply.size() > 5 && rec::Get(reply, 5) == sysex::kCurrentProgramDump) return &reply;
    return nullptr;
  };
  while (!program() && !s.replies.empty()) s.DeliverOne();
  ASSERT_NE(program(), nullptr);
  // What went: the edit, then the type, then the request for the program.
  EXPECT_EQ(SentOrder(), (std::vector<int>{sysex::kCurrentProgramDump, sysex::kParameterChange,
                                           sysex::kRequestCurrentProgram}));
  EXPECT_EQ(s.standIn.CurrentProgram, edited) << "the instrument holds the edit, its name included";
  // The instrument remakes the voice for the type: what comes back is the
  // edit with values of its own (EG 1's attack here).
  Bytes remade = edited;
  rec::Set(remade, 222, rec::Get(remade, 222) == 10 ? 20 : 10);
  *program() = sysex::CurrentProgramDump(s.app.Profile(), remade);
  if (GetParam() == Typed::BeforeTheAnswer) test::Rename(w, "Later Edit");
  s.Pump();
  QApplication::processEvents();
  if (typedAfter) {
    ASSERT_EQ(s.prompts.Questions.size(), 1u);
    EXPECT_EQ(Name(), "Later Edit      ");
  } else {
    EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
    EXPECT_EQ(s.app.Program().BuildCurrentProgram(), remade);
    EXPECT_EQ(Name(), "Unsaved Edit    ");
  }
  EXPECT_TRUE(s.app.EditBuffer(true).IsChanged());
  EXPECT_TRUE(QTest::qWaitFor([this] { return w->windowTitle() == "Program (changed)"; }));
}

INSTANTIATE_TEST_SUITE_P(TypedOrNot, MossTypeTest,
                         ::testing::Values(Typed::Nothing, Typed::BeforeTheAnswer, Typed::BeforeTheEditWasTaken),
                         [](const ::testing::TestParamInfo<Typed>& info) {
                           switch (info.param) {
                             case Typed::Nothing: break;
                             case Typed::BeforeTheAnswer: return std::string("TypedBeforeTheAnswer");
                             case Typed::BeforeTheEditWasTaken: return std::string("TypedBeforeTheEditWasTaken");
                           }
                           return std::string("NothingTypedAfter");
                         });

// A MOSS oscillator type chosen over an edit the instrument does not take
// (refused, or its ACK lost): the type would remake the instrument's own
// program, which, fetched back, would replace the edit. So nothing of the
// type goes, the edit stays as it was ("(changed)" included), and one
// message says so; the edit's late ACK changes nothing.
class MossTypeNotTakenTest : public SaidEditTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MossTypeNotTakenTest, NothingOfTheTypeIsMadeAndTheEditStays) {
  const bool refused = GetParam();
  // F000 as the instrument holds it: bytes that name no oscillator type
  // where its types are.
  Start(kMossBank, true, 0);
  if (HasFatalFailure()) return;
  const std::vector<std::string> labels = TypeLabels();
  // The labels show the bytes held, as they are.
  for (int o = 0; o < 2; ++o) {
    const int held = rec::Get(edited, s.app.Moss().Entry(o == 0 ? 188 : 204).ByteOffset + 1);
    ASSERT_GT(held, 13);
    for (int view = 0; view < 2; ++view)
      EXPECT_EQ(labels.at(static_cast<std::size_t>(o + 2 * view)), " " + std::to_string(held) + ": unknown type");
  }
  QAction* type = OscillatorTypeEntry(1);
  ASSERT_NE(type, nullptr);
  const std::string typeName = TrimmedBlanksAndTabs(type->text().toStdString());
  ASSERT_EQ(typeName, "01: Comb Filter");
  if (refused) {
    s.standIn.AnswerWith = test::InstrumentStandIn::Answer::Err;
    s.standIn.RefusalKeeps = true;
  }
  type->trigger();
  std::vector<Bytes> late;
  if (refused) {
    s.Pump();
  } else {
    late = s.HoldAnswers();
    test::PastDeadlines(s.app);
  }
  QApplication::processEvents();
  EXPECT_EQ(SentOrder(), std::vector<int>{sysex::kCurrentProgramDump}) << "only the edit went";
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), edited);
  EXPECT_TRUE(s.app.EditBuffer(true).IsChanged());
  EXPECT_EQ(w->windowTitle(), "Program (changed)");
  // The page shows what the edit buffer holds: no type was chosen.
  EXPECT_EQ(TypeLabels(), labels);
  const std::string kept = ", so the OSC Type \"" + typeName + "\" was not chosen.\nThe edit is kept in the edit buffer.";
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  const std::string& said = s.prompts.Messages[0];
  if (refused) {
    EXPECT_EQ(said, "The Triton KBD refused the current program: the program being edited (program F000) did not go "
                    "into its edit buffer" + kept);
  } else {
    EXPECT_EQ(said.rfind("The program being edited (program F000) may not have gone into the edit buffer: the Triton "
                         "KBD did not answer within ", 0),
              0u)
        << said;
    EXPECT_TRUE(said.ends_with(kept)) << said;
    s.Give(late);
    s.Pump();
    QApplication::processEvents();
    EXPECT_EQ(SentOrder(), std::vector<int>{sysex::kCurrentProgramDump});
    EXPECT_EQ(s.app.Program().BuildCurrentProgram(), edited);
    EXPECT_EQ(TypeLabels(), labels);
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
  }
  EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
}

INSTANTIATE_TEST_SUITE_P(RefusedOrLost, MossTypeNotTakenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Refused" : "Unanswered");
                         });

// Another program chosen after the type, before the instrument's ACK of the
// edit came: the instrument edits that one then, and the type would remake
// it. Nothing of the type goes, and one message says so; the slot chosen
// loads as chosen.
TEST_F(SaidEditTest, AMossOscillatorTypeIsNotMadeOverAnotherProgramChosenBeforeTheEditWasTaken) {
  Start(kMossBank, true);
  if (HasFatalFailure()) return;
  QAction* type = OscillatorTypeEntry(3);
  ASSERT_NE(type, nullptr);
  const std::string typeName = TrimmedBlanksAndTabs(type->text().toStdString());
  type->trigger();
  const std::vector<Bytes> ack = s.HoldAnswers();
  const Bytes f010 = s.app.Image().Program(kMossBank, 10);
  s.standIn.CurrentProgram = f010;
  // (Beside the edit pages a slot is selected by a double click.)
  QTest::mouseDClick(w->PrGrid(kMossBank)->viewport(), Qt::LeftButton, {}, test::CellCenter(w->PrGrid(kMossBank), 10));
  ASSERT_EQ(s.app.State().Edit.CurrentProgramNumber, 10);
  s.Give(ack);
  s.Pump();
  QApplication::processEvents();
  EXPECT_EQ(SentCount(sysex::kParameterChange), 0);
  EXPECT_EQ(SentCount(sysex::kRequestCurrentProgram), 1) << "the selection's request alone";
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The OSC Type \"" + typeName +
                                     "\" was not chosen: program F010 was selected before the Triton KBD took the "
                                     "program being edited (program F009)."});
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), f010);
}

// A slot chosen over the edit, a name typed before its answer, and the
// answer late (past its deadline, the status line saying it was not
// received): the question over it says it is that slot's own answer, late,
// and offers to write the edit into the slot it belongs to, naming it.
// Cancel keeps the edit, and the words after it say the slot's answer came
// and was not loaded.
TEST_F(SaidEditTest, TheQuestionOverTheSlotsOwnLateAnswerSaysWhatItIs) {
  Start(0);
  if (HasFatalFailure()) return;
  const Bytes a010 = s.app.Image().Program(0, 10);
  s.standIn.CurrentProgram = a010;
  ClickCell(w->PrGrid(0), 10);
  ASSERT_EQ(SentCount(sysex::kRequestCurrentProgram), 1);
  const std::vector<Bytes> answer = s.HoldAnswers();
  test::Rename(w, "Later Edit");
  test::PastDeadlines(s.app);
  s.prompts.SaveAnswers = {SaveAnswer::Cancel};
  s.Give(answer);
  QApplication::processEvents();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0],
            "The Triton KBD sent a program (" + TrimmedBlanksAndTabs(a010.substr(0, 16)) +
                "), program A010's own answer, late: loading it replaces the edited program, which is not "
                "written.\nWrite the edited program into its slot first? No loads it without writing; Cancel keeps "
                "the edit and does not load what was sent.\nA009 Later Edit");
  EXPECT_EQ(Name(), "Later Edit      ");
  EXPECT_EQ(s.app.Midi().SelectionFault(true),
            "the program the editor holds is the one it had before program A010 was selected; program A010's own "
            "answer came late and was not loaded");
}

// A010 clicked, A009's program edited before A010's answer, which is lost,
// or comes late and is kept out with Cancel: a click on A010, the slot selected, selects it again (the
// program change and the request go again), and its answer then loads as
// A010's own. A click on it again while that answer is awaited, or once it
// came, sends nothing.
TEST_F(SaidEditTest, AClickOnTheSelectedSlotWhoseAnswerIsMissingSelectsItAgain) {
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "its answer late, kept out with Cancel" : "its answer lost");
    Start(0);
    if (HasFatalFailure()) return;
    const Bytes a010 = s.app.Image().Program(0, 10);
    s.standIn.CurrentProgram = a010;
    ClickCell(w->PrGrid(0), 10);
    const std::vector<Bytes> answer = s.HoldAnswers();
    // (Typed after the click: the slot's answer would drop the edit seen
    // when it was chosen without a question.)
    test::Rename(w, "Later Edit");
    edited = s.app.Program().BuildCurrentProgram();
    if (late) {
      test::PastDeadlines(s.app);
      s.prompts.SaveAnswers = {SaveAnswer::Cancel};
      s.Give(answer);
      QApplication::processEvents();
    } else {
      test::PastDeadlinesAndLate(s.app);
    }
    ASSERT_EQ(s.app.Program().BuildCurrentProgram(), edited);
    ASSERT_NE(s.app.Midi().SelectionFault(true), "");
    const auto programChanges = [this] {
      int n = 0;
      for (const Bytes& m : s.link.Sent) n += !m.empty() && (static_cast<unsigned char>(m[0]) & 0xF0) == 0xC0;
      return n;
    };
    s.link.Sent.clear();
    ClickCell(w->PrGrid(0), 10);
    EXPECT_EQ(programChanges(), 1);
    EXPECT_EQ(SentCount(sysex::kRequestCurrentProgram), 1);
    // Again while its answer is awaited: nothing more.
    ClickCell(w->PrGrid(0), 10);
    EXPECT_EQ(SentCount(sysex::kRequestCurrentProgram), 1);
    s.Pump();
    QApplication::processEvents();
    EXPECT_EQ(s.app.Program().BuildCurrentProgram(), a010);
    EXPECT_EQ(s.app.Midi().SelectionFault(true), "");
    // Once answered: nothing.
    ClickCell(w->PrGrid(0), 10);
    EXPECT_EQ(SentCount(sysex::kRequestCurrentProgram), 1);
    EXPECT_EQ(programChanges(), 1);
  }
}

// The two Add Current Program buttons of the MOSS programs take one road:
// the program being edited is filed as the user sees it, the typed name
// included; nothing is asked of the instrument, no question comes, and the
// edit stays.
TEST_F(SaidEditTest, BothMossAddCurrentButtonsFileTheProgramBeingEdited) {
  enum class Button { Library, PhantomBanks };
  for (const Button button : {Button::Library, Button::PhantomBanks}) {
    SCOPED_TRACE(button == Button::Library ? "the MOSS library's" : "the MOSS phantom banks'");
    // (Another slot each time: a click on the slot being edited loads nothing.)
    Start(kMossBank, false, button == Button::Library ? 9 : 11);
    if (HasFatalFailure()) return;
    s.standIn.CurrentProgram = s.app.Image().Program(kMossBank, 3);
    if (button == Button::Library) {
      s.app.Windows().Show(WindowId::Lib_MOSS);
      auto* lib = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
      ASSERT_TRUE(lib && lib->isVisible());
      const int before = s.app.MossLib().TotalCount();
      QTest::mouseClick(lib->mnpFile[1], Qt::LeftButton);
      s.Pump();
      ASSERT_EQ(s.app.MossLib().TotalCount(), before + 1);
      bool filed = false;
      for (const std::vector<Bytes>& category : s.app.MossLib().Categories())
        for (const Bytes& r : category) filed = filed || r == edited;
      EXPECT_TRUE(filed) << "the library holds the program being edited";
    } else {
      s.app.Windows().Show(WindowId::Phan_MOSS);
      auto* phantoms = dynamic_cast<Phan_MOSS*>(s.app.Windows().Loaded(WindowId::Phan_MOSS));
      ASSERT_TRUE(phantoms && phantoms->isVisible());
      ClickCell(phantoms->LPrGrid, 4);
      QTest::mouseClick(phantoms->mnpFile[1], Qt::LeftButton);
      s.Pump();
      EXPECT_EQ(s.app.MossPhantom().Slot(4), edited);
    }
    EXPECT_EQ(SentCount(sysex::kRequestCurrentProgram), 0);
    EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
    EXPECT_EQ(s.app.Program().BuildCurrentProgram(), edited);
    EXPECT_TRUE(s.app.EditBuffer(true).IsChanged());
  }
}

}  // namespace
}  // namespace pel
