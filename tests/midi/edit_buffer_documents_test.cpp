// The program and combination edit buffers at the quit (the window
// registry's documents, as the quit and a model change ask them): an edit not
// written is asked for, naming the slot it belongs to; Yes stores it in that
// slot of the image as WRITE does, with no chooser; the comparison follows a
// WRITE (what it wrote counts as unedited), data that replace the slot, and
// the windows are told only when the mark or the name changed. Before a
// command replaces the slot, the same question (MayReplaceSlots).
#include "midi/edit_buffer_documents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "banks/slot_writes.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "midi/dump_receivers.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "program/section_windows.h"
#include "support/receive_fakes.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

Bytes Named(Bytes record, const std::string& name) {
  std::string n = name;
  n.resize(16, ' ');
  rec::Put(record, 1, n);
  return record;
}

struct BufferCase {
  const char* name;
  bool programs;
  int bank;              // the slot's image bank
  const char* kind;      // the question's word
  const char* label;     // the slot's name for the user
  const char* otherLabel;  // slot 10 of bank C (A for combinations)
};

void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }

const BufferCase kCases[] = {
    {"Program", true, 1, "program", "B003", "C010"},
    {"MossProgram", true, kMossBank, "MOSS program", "F003", "F010"},
    {"Combination", false, 1, "combination", "B003", "C010"},
};

class EditBufferDocumentsTest : public ::testing::TestWithParam<BufferCase> {
 protected:
  EditBufferDocumentsTest() : app(dir.path(), {}, &prompts) {
    app.ChooseModel(kModelTriton, false);
    app.Config().MossBoardPresent = 1;
    app.FileDialogs().SetChooser(&chooser);
    EXPECT_TRUE(app.RunFlags().OfflineMode);
    const BufferCase& c = GetParam();
    for (int bank : {c.bank, OtherBank()})
      for (int n = 0; n < 12; ++n) PutSlot(bank, n, Named(Initial(), "Slot " + std::to_string(bank) + "-" + std::to_string(n)));
  }

  bool Programs() const { return GetParam().programs; }
  int OtherBank() const { return GetParam().bank == kMossBank ? kMossBank : 2; }
  Bytes Initial() const {
    if (!Programs()) return MakeInitialCombi(kModelTriton);
    return GetParam().bank == kMossBank ? MakeInitialMossProgram() : MakeInitialProgram(kModelTriton);
  }
  const Bytes& Slot(int bank, int n) { return Programs() ? app.Image().Program(bank, n) : app.Image().Combi(bank, n); }
  // A record put into the image's slot, as a received dump puts it.
  void PutSlot(int bank, int n, const Bytes& record) {
    EXPECT_EQ(Programs() ? app.Image().PutProgram(bank, n, record) : app.Image().PutCombi(bank, n, record), "");
  }
  Bytes Built() { return Programs() ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi(); }
  // A slot chosen in its bank window off-line: it becomes current and its
  // record is loaded into the edit buffer.
  void Select(int bank, int n) {
    EditState& e = app.State().Edit;
    (Programs() ? e.CurrentProgramBank : e.CurrentCombiBank) = bank;
    (Programs() ? e.CurrentProgramNumber : e.CurrentCombiNumber) = n;
    BankWindowModel(app, Programs() ? BankKind::Programs : BankKind::Combis).LoadSelectionWhenOffline(bank, n);
  }
  // A rename on the buffer's road, as the window's rename box makes it.
  void Rename(const std::string& name) {
    std::string n = name;
    n.resize(16, ' ');
    EXPECT_EQ(Programs() ? app.Program().PutName(n) : app.Combi().PutName(n), "");
  }
  EditBufferDocument& Document() { return app.EditBuffer(Programs()); }
  void Write(int bank, int n, bool writeCommand) {
    app.Transfer().Write().WriteToTriton(Programs(), bank, n, writeCommand);
  }
  std::string Question(const std::string& slot, const std::string& name) const {
    return std::string("Write the edited ") + GetParam().kind + " into its slot?\n" + slot + " " + name;
  }
  // The quit's questions, each answered in turn.
  bool Quit(std::vector<SaveAnswer> answers) {
    prompts.Questions.clear();
    prompts.Messages.clear();
    prompts.SaveAnswers.assign(answers.begin(), answers.end());
    return app.Windows().MayDropDocuments();
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  ScriptedFileChooser chooser;
  Application app;
};

// An edit is asked for; Cancel keeps everything, Yes writes the buffer into
// its slot with no chooser, and the next quit asks nothing.
TEST_P(EditBufferDocumentsTest, AnEditNotWrittenIsAskedForAndYesWritesItIntoItsSlot) {
  const int bank = GetParam().bank;
  Select(bank, 3);
  ASSERT_EQ(Built(), Slot(bank, 3));
  EXPECT_TRUE(Quit({}));
  EXPECT_TRUE(prompts.Questions.empty()) << "unedited";

  Rename("Edited");
  const Bytes edited = Built();
  const Bytes before = Slot(bank, 3);
  EXPECT_FALSE(Quit({SaveAnswer::Cancel}));
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(GetParam().label, "Edited")});
  EXPECT_EQ(Slot(bank, 3), before);
  EXPECT_EQ(Built(), edited);

  EXPECT_TRUE(Quit({SaveAnswer::Save}));
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(Slot(bank, 3), edited);
  EXPECT_TRUE(Quit({}));
  EXPECT_TRUE(prompts.Questions.empty());
}

// No goes on and leaves the slot; an edit changed back asks nothing.
TEST_P(EditBufferDocumentsTest, NoLeavesTheSlotAndAnEditUndoneIsNoEdit) {
  const int bank = GetParam().bank;
  Select(bank, 3);
  const Bytes before = Slot(bank, 3);
  Rename("Edited");
  EXPECT_TRUE(Quit({SaveAnswer::Discard}));
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(Slot(bank, 3), before);
  Rename(before.substr(0, 16));
  EXPECT_TRUE(Quit({}));
  EXPECT_TRUE(prompts.Questions.empty());
}

// Another slot chosen drops the edit with no question.
TEST_P(EditBufferDocumentsTest, ChoosingAnotherSlotDropsTheEdit) {
  const int bank = GetParam().bank;
  Select(bank, 3);
  const Bytes before = Slot(bank, 3);
  Rename("Edited");
  Select(bank, 4);
  EXPECT_TRUE(Quit({}));
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_EQ(Slot(bank, 3), before);
}

// WRITE to another slot: the edit is written and nothing is asked; an edit
// after it belongs to that slot, and Yes writes it there, not into the slot
// it was chosen from.
TEST_P(EditBufferDocumentsTest, AfterAWriteToAnotherSlotTheBufferBelongsThere) {
  const int bank = GetParam().bank;
  Select(bank, 3);
  const Bytes before = Slot(bank, 3);
  Rename("Written");
  app.Transfer().Write().WriteToTriton(Programs(), OtherBank(), 10);
  ASSERT_EQ(Slot(OtherBank(), 10), Built());
  EXPECT_TRUE(Quit({}));
  EXPECT_TRUE(prompts.Questions.empty());

  Rename("Written Again");
  EXPECT_TRUE(Quit({SaveAnswer::Save}));
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(GetParam().otherLabel, "Written Again")});
  EXPECT_EQ(Slot(OtherBank(), 10), Built());
  EXPECT_EQ(Slot(bank, 3), before);
}

// Data that replace the slot: the edit is asked for while only the buffer
// holds it, and not once the slot holds the same record.
TEST_P(EditBufferDocumentsTest, DataReplacingTheSlotAreComparedAsTheyAre) {
  const int bank = GetParam().bank;
  Select(bank, 3);
  Rename("Edited");
  const Bytes edited = Built();
  PutSlot(bank, 3, Named(Initial(), "Received"));
  EXPECT_FALSE(Quit({SaveAnswer::Cancel}));
  EXPECT_EQ(prompts.Questions.size(), 1u);
  PutSlot(bank, 3, edited);
  EXPECT_TRUE(Quit({}));
  EXPECT_TRUE(prompts.Questions.empty());
}

// A slot dump received into the edit's slot holding what the edit builds
// leaves no edit to ask for: the mark in the caption goes at once, with the
// quit's question; one holding something else brings both back.
TEST_P(EditBufferDocumentsTest, TheMarkFollowsWhetherAQuitWouldAskAfterAReceive) {
  if (GetParam().bank == kMossBank) GTEST_SKIP() << "bank F is received through the MOSS road";
  const int bank = GetParam().bank;
  Select(bank, 3);
  std::vector<std::string> shown;
  Document().Listen(&shown, [&] { shown.push_back(Document().ChangedMark()); });
  Rename("Edited");
  ASSERT_EQ(Document().ChangedMark(), " (changed)");
  shown.clear();
  const auto receive = [&](const Bytes& record) {
    const ModelProfile& p = app.Profile();
    if (Programs())
      app.Receive().Receivers().ReceiveProgramSlot(bank, 3, sysex::ProgramBankSlotDump(p, record, bank, 3));
    else
      app.Receive().Receivers().ReceiveCombiSlot(bank, 3, sysex::CombiBankSlotDump(p, record, bank, 3));
  };
  const Bytes edited = Built();
  receive(edited);
  ASSERT_EQ(Slot(bank, 3), edited);
  EXPECT_EQ(shown, std::vector<std::string>{""});
  EXPECT_TRUE(Quit({}));
  EXPECT_TRUE(prompts.Questions.empty());
  receive(Named(Initial(), "Received"));
  EXPECT_EQ(shown, (std::vector<std::string>{"", " (changed)"}));
  EXPECT_FALSE(Quit({SaveAnswer::Cancel}));
  Document().StopListening(&shown);
}

// After a WRITE the buffer counts as unedited against what it wrote, whether
// WRITE stored it in its own slot or another, with the instrument's WRITE
// command or without: nothing is asked, and a name typed back to the one the
// program had before is an edit, asked for naming the slot written, which
// keeps what was written until Yes writes the edit there.
TEST_P(EditBufferDocumentsTest, AfterAWriteAChangeBackIsAnEditOfTheSlotWritten) {
  struct Case {
    const char* name;
    bool elsewhere, writeCommand;
  };
  const int bank = GetParam().bank;
  for (const Case& c : {Case{"WRITE into its slot", false, false}, Case{"WRITE into another slot", true, false},
                        Case{"WRITE command into its slot", false, true},
                        Case{"WRITE command into another slot", true, true}}) {
    SCOPED_TRACE(c.name);
    const int toBank = c.elsewhere ? OtherBank() : bank, toNumber = c.elsewhere ? 10 : 3;
    const Bytes before = Slot(toBank, toNumber);
    Select(bank, 3);
    const Bytes first = Slot(bank, 3);
    Rename("Written");
    Write(toBank, toNumber, c.writeCommand);
    EXPECT_EQ(app.Transfer().Pending().Waiting(), kPendingNothing);
    const Bytes written = Built();
    ASSERT_EQ(Slot(toBank, toNumber), written);
    EXPECT_FALSE(Document().IsChanged());
    EXPECT_TRUE(Quit({}));
    EXPECT_TRUE(prompts.Questions.empty());

    Rename(first.substr(0, 16));
    ASSERT_EQ(Built(), first);
    EXPECT_TRUE(Document().IsChanged());
    EXPECT_FALSE(Quit({SaveAnswer::Cancel}));
    const std::string name = TrimmedBlanksAndTabs(first.substr(0, 16));
    EXPECT_EQ(prompts.Questions,
              std::vector<std::string>{Question(c.elsewhere ? GetParam().otherLabel : GetParam().label, name)});
    EXPECT_EQ(Slot(toBank, toNumber), written);
    EXPECT_TRUE(Quit({SaveAnswer::Save}));
    EXPECT_EQ(Slot(toBank, toNumber), first);
    PutSlot(toBank, toNumber, before);
    PutSlot(bank, 3, first);
  }
}

// A current item the instrument sent that no request takes (off line, none
// is asked): over an unedited buffer, or the very record the buffer builds,
// it loads asking nothing; over an edit not written it asks first, naming
// what came. Cancel keeps the edit and the slot (the status line says so),
// No loads it and leaves the slot, Yes writes the edit into its slot and
// loads it.
TEST_P(EditBufferDocumentsTest, AnItemSentUnaskedAsksBeforeItReplacesAnEdit) {
  const int bank = GetParam().bank;
  const auto receive = [this](const Bytes& item) {
    prompts.Questions.clear();
    app.Receive().ReceiveSysEx(Programs() ? sysex::CurrentProgramDump(app.Profile(), item)
                                          : sysex::CurrentCombiDump(app.Profile(), item));
  };
  const Bytes sent = Named(Initial(), "From Panel");
  Select(bank, 3);
  const Bytes before = Slot(bank, 3);
  receive(sent);
  EXPECT_TRUE(prompts.Questions.empty()) << prompts.Questions.front();
  EXPECT_EQ(Built(), sent);

  const std::string kind = GetParam().kind;
  const std::string question = "The " + app.Profile().ModelName + " sent a " + kind +
                               " (From Panel) that no request waits for, a late answer or one it sent of itself: "
                               "loading it replaces the edited " +
                               kind + ", which is not written.\nWrite the edited " + kind +
                               " into its slot first? No loads it without writing; Cancel keeps the edit and does "
                               "not load what was sent.\n" +
                               GetParam().label + " Edited";
  for (const SaveAnswer answer : {SaveAnswer::Cancel, SaveAnswer::Discard, SaveAnswer::Save}) {
    SCOPED_TRACE(static_cast<int>(answer));
    Select(bank, 3);
    Rename("Edited");
    const Bytes edited = Built();
    // What the buffer builds already: nothing is lost.
    receive(edited);
    EXPECT_TRUE(prompts.Questions.empty()) << prompts.Questions.front();
    EXPECT_EQ(Built(), edited);
    ASSERT_TRUE(Document().IsChanged());

    prompts.SaveAnswers = {answer};
    receive(sent);
    EXPECT_EQ(prompts.Questions, std::vector<std::string>{question});
    EXPECT_EQ(Built(), answer == SaveAnswer::Cancel ? edited : sent);
    EXPECT_EQ(Slot(bank, 3), answer == SaveAnswer::Save ? edited : before);
    EXPECT_EQ(Document().IsChanged(), answer == SaveAnswer::Cancel);
    if (answer == SaveAnswer::Cancel) {
      EXPECT_EQ(app.State().Status.StatC, std::string(Programs() ? " Program" : " Combination") +
                                              " From Panel sent unasked: not loaded, the edit is kept");
    }
    PutSlot(bank, 3, before);
  }

  // Another item sent while the question is up is not loaded under it: the
  // answer is for the edit the question showed.
  Select(bank, 3);
  Rename("Edited");
  const Bytes second = Named(Initial(), "Second");
  prompts.WhileUp = [&] {
    prompts.WhileUp = nullptr;
    app.Receive().ReceiveSysEx(Programs() ? sysex::CurrentProgramDump(app.Profile(), second)
                                          : sysex::CurrentCombiDump(app.Profile(), second));
  };
  prompts.SaveAnswers = {SaveAnswer::Discard};
  receive(sent);
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{question});
  EXPECT_EQ(Built(), sent);
  EXPECT_EQ(app.State().Status.StatC, std::string(Programs() ? " Program" : " Combination") +
                                          " Second sent unasked: not loaded while the edit is asked for");
}

// Save writes as WRITE does without borrowing what the next current item is
// awaited for.
TEST_P(EditBufferDocumentsTest, SaveLeavesWhatTheNextCurrentItemIsAwaitedFor) {
  const int bank = GetParam().bank;
  Select(bank, 3);
  Rename("Saved");
  // GET's request for the current program is owed its answer.
  app.Transfer().Pending().Ask(kPendingGetProgram, [this] {
    app.Talk().Send(sysex::DumpRequest(app.Profile(), sysex::kRequestCurrentProgram, 0, 0));
    return true;
  });
  ASSERT_EQ(app.Transfer().Pending().Waiting(), kPendingGetProgram);
  EXPECT_TRUE(Quit({SaveAnswer::Save}));
  EXPECT_EQ(Slot(bank, 3), Built());
  EXPECT_EQ(app.Transfer().Pending().Waiting(), kPendingGetProgram);
  EXPECT_TRUE(prompts.Messages.empty());
}

// The edit itself sent as the current item (a section pasted, a timbre
// pasted, the Compare of the section menus) comes back as a load: it stays
// an edit of its slot.
TEST_P(EditBufferDocumentsTest, AnEditSentAsTheCurrentItemStaysAnEdit) {
  const int bank = GetParam().bank;
  Select(bank, 3);
  Rename("Sent Back");
  const Bytes edited = Built();
  if (Programs())
    app.Midi().SendCurrentProgramDump(edited, "a section was pasted");
  else
    app.Midi().SendCurrentCombiDump(edited, "a timbre was pasted");
  ASSERT_EQ(Built(), edited);
  EXPECT_TRUE(Document().IsChanged());
  EXPECT_FALSE(Quit({SaveAnswer::Cancel}));
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(GetParam().label, "Sent Back")});
}

// The windows showing the buffer are told when its mark or its name (slot
// and edited name) changes, and only then.
TEST_P(EditBufferDocumentsTest, TheWindowsAreToldOnlyWhenTheMarkOrTheNameChanges) {
  const int bank = GetParam().bank;
  Select(bank, 3);
  const Bytes first = Slot(bank, 3);
  int told = 0;
  Document().Listen(this, [&told] { ++told; });
  const auto tellings = [&](const std::function<void()>& act) {
    told = 0;
    act();
    return told;
  };
  EXPECT_EQ(tellings([&] { Select(bank, 3); }), 0) << "the same slot loaded again";
  EXPECT_EQ(tellings([&] { Rename("Edited"); }), 1);
  EXPECT_TRUE(Document().IsChanged());
  EXPECT_EQ(tellings([&] { Rename("Edited"); }), 0);
  EXPECT_EQ(tellings([&] { Rename("Edited Again"); }), 1) << "the name";
  EXPECT_EQ(tellings([&] { Write(bank, 3, false); }), 1) << "the mark";
  EXPECT_FALSE(Document().IsChanged());
  EXPECT_EQ(tellings([&] { Write(OtherBank(), 10, false); }), 1) << "the slot";
  EXPECT_EQ(Document().DocumentName(), std::string(GetParam().otherLabel) + " Edited Again");
  EXPECT_EQ(tellings([&] { Rename(first.substr(0, 16)); }), 1);
  EXPECT_TRUE(Document().IsChanged());
  EXPECT_EQ(tellings([&] { Select(bank, 4); }), 1);
  EXPECT_FALSE(Document().IsChanged());
  Document().StopListening(this);
}

// Before a command replaces slots: asked only when the edit's slot or the
// current slot is among them. A command that replaces the edit's own slot
// offers only what keeps the edit: Cancel stops with the edit and the slot
// as they were, the command's verb goes on without the edit (a write into
// the slot would be replaced too). After a WRITE to another slot, edited
// again, the current slot survives a command that replaces only it: the
// edit's own question, whose Yes writes the edit into C010 (F010).
TEST_P(EditBufferDocumentsTest, ACommandReplacingTheEditsSlotAsksFirst) {
  const int bank = GetParam().bank;
  const BankKind kind = Programs() ? BankKind::Programs : BankKind::Combis;
  Select(bank, 3);
  EXPECT_TRUE(MayReplaceBank(app, kind, SlotRoad::Load, bank)) << "unedited";
  Rename("Edited");
  const Bytes edited = Built(), before = Slot(bank, 3);
  const std::string label = GetParam().label;
  const auto lose = [&](const std::string& slot, const std::string& name, const char* noun, const char* verb) {
    return slot + " " + name + " is edited and not written, and this " + noun + " replaces " + slot + ".\n" + verb +
           " anyway and lose the edit?";
  };
  prompts.Answers = {false};
  EXPECT_TRUE(MayReplaceSlot(app, kind, SlotRoad::Paste, bank, 4));
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_FALSE(MayReplaceSlot(app, kind, SlotRoad::Paste, bank, 3));
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{lose(label, "Edited", "paste", "Paste")});
  EXPECT_EQ(Slot(bank, 3), before);
  EXPECT_TRUE(Document().IsChanged());
  prompts.Questions.clear();
  prompts.Answers = {true};
  EXPECT_TRUE(MayReplaceBank(app, kind, SlotRoad::Initialize, bank));
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{lose(label, "Edited", "initialization", "Initialize")});
  EXPECT_EQ(Slot(bank, 3), before) << "nothing written where the command writes next";
  EXPECT_TRUE(prompts.SaveAnswers.empty() && prompts.Messages.empty());

  // Written to C010 (F010), edited again: C010 asks whether to lose the
  // edit; the current slot asks the edit's question, and Yes writes C010.
  Write(OtherBank(), 10, false);
  Rename("Edited Again");
  prompts.Questions.clear();
  prompts.Answers = {false};
  EXPECT_FALSE(MayReplaceSlot(app, kind, SlotRoad::Load, OtherBank(), 10));
  EXPECT_EQ(prompts.Questions,
            std::vector<std::string>{lose(GetParam().otherLabel, "Edited Again", "load", "Load")});
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Cancel, SaveAnswer::Discard, SaveAnswer::Save};
  EXPECT_FALSE(MayReplaceSlot(app, kind, SlotRoad::Load, bank, 3));
  EXPECT_TRUE(MayReplaceSlot(app, kind, SlotRoad::Load, bank, 3));
  EXPECT_TRUE(Document().IsChanged());
  EXPECT_TRUE(MayReplaceSlot(app, kind, SlotRoad::Load, bank, 3));
  // Each before what replaces the edit: it says what No and Cancel do.
  EXPECT_EQ(prompts.Questions,
            std::vector<std::string>(3, Question(GetParam().otherLabel, "Edited Again") +
                                            "\nNo replaces the edit without writing it; Cancel keeps the edit."));
  EXPECT_EQ(Slot(OtherBank(), 10).substr(0, 12), "Edited Again");
  EXPECT_FALSE(Document().IsChanged());
  EXPECT_TRUE(MayReplaceSlot(app, kind, SlotRoad::Load, bank, 4));
}

INSTANTIATE_TEST_SUITE_P(Buffers, EditBufferDocumentsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EditBufferPlainTest : public ::testing::Test {
 protected:
  EditBufferPlainTest() : app(dir.path(), {}, &prompts) {
    app.ChooseModel(kModelTriton, false);
    app.FileDialogs().SetChooser(&chooser);
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  ScriptedFileChooser chooser;
  Application app;
};

// A program of the GM bank cannot be written into its slot: Yes is not
// offered; Cancel keeps the program running, Quit goes on.
TEST_F(EditBufferPlainTest, AGmProgramEditSaysItCannotBeWrittenThere) {
  const int gm = GmBankImageIndex(app.Profile());
  ASSERT_EQ(app.Image().PutProgram(gm, 0, Named(MakeInitialProgram(kModelTriton), "GM Piano")), "");
  app.State().Edit.CurrentProgramBank = gm;
  app.State().Edit.CurrentProgramNumber = 0;
  BankWindowModel(app, BankKind::Programs).LoadSelectionWhenOffline(gm, 0);
  ASSERT_EQ(app.Program().PutName("GM Edited       "), "");
  prompts.Answers = {false};
  EXPECT_FALSE(app.Windows().MayDropDocuments());
  EXPECT_EQ(prompts.Questions,
            std::vector<std::string>{"The edited program cannot be written into its slot: the GM bank cannot be "
                                     "written.\ng001 GM Edited\nQuit anyway and lose the edit? Cancel keeps it, and "
                                     "WRITE can store it in another slot."});
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(GetProgramName(app.Image().Program(gm, 0)).substr(0, 8), "GM Piano");
  EXPECT_TRUE(chooser.Shown.empty());
  prompts.Answers = {true};
  EXPECT_TRUE(app.Windows().MayDropDocuments());
}

// Sliders moved on the program edit page, on the update road: the windows
// are told once the changes of a turn of the event loop are in (the turn
// fires the timers that run), when the first move marks the buffer and when
// a move brings it back, not on the moves between.
TEST(EditBufferSliderTest, TheWindowsAreToldOncePerTurnWhenTheMarkChanges) {
  test::TempDir dir;
  RecordingPrompts prompts;
  test::ManualTimers timers;
  Application app(dir.path(), timers.Factory(), &prompts);
  app.ChooseModel(kModelTriton, false);
  ASSERT_EQ(app.Image().PutProgram(0, 0, Named(MakeInitialProgram(kModelTriton), "Slid")), "");
  BankWindowModel(app, BankKind::Programs).LoadSelectionWhenOffline(0, 0);
  ASSERT_EQ(app.Program().BuildCurrentProgram(), app.Image().Program(0, 0));
  EditBufferDocument& document = app.EditBuffer(true);
  int told = 0;
  document.Listen(&told, [&told] { ++told; });
  const auto turn = [&] {
    for (std::size_t i = 0; i < timers.size(); ++i) timers[i].Tick();
  };
  turn();
  const int mode = app.Profile().Modes.ProgramEdit;
  const int first = rec::GetBits(app.State().Program.ProgramEditBuffer->Common, 1, 0, 2);
  const std::vector<std::vector<int>> turns = {  // the values moved to in one turn
      {(first + 1) % 3}, {(first + 2) % 3, (first + 1) % 3}, {first}, {(first + 1) % 3, first}};
  const std::vector<int> tellings = {1, 0, 1, 0};
  for (std::size_t t = 0; t < turns.size(); ++t) {
    told = 0;
    for (const int value : turns[t]) app.Midi().SendProgramParameter(mode, 0, 1, value);
    EXPECT_EQ(rec::GetBits(app.State().Program.ProgramEditBuffer->Common, 1, 0, 2), turns[t].back());
    EXPECT_EQ(told, 0) << "before the turn ends";
    turn();
    EXPECT_EQ(told, tellings[t]) << "turn " << t;
    EXPECT_EQ(document.IsChanged(), turns[t].back() != first);
  }
  document.StopListening(&told);
}

// Every road that changes the program edit buffer, without a window: the
// buffer's one road marks it and tells its windows, a parameter change once
// the changes of its turn of the event loop are in, the others at once; a
// WRITE and a load leave it unedited.
TEST(EditBufferRoadsTest, EachRoadMarksTheProgramBufferAndTellsItsWindows) {
  test::TempDir dir;
  RecordingPrompts prompts;
  test::ManualTimers timers;
  Application app(dir.path(), timers.Factory(), &prompts);
  app.ChooseModel(kModelTriton, false);
  ASSERT_EQ(app.Image().PutProgram(0, 0, Named(MakeInitialProgram(kModelTriton), "Roads")), "");
  ASSERT_EQ(app.Image().PutProgram(0, 1, Named(MakeInitialProgram(kModelTriton), "Other")), "");
  BankWindowModel(app, BankKind::Programs).LoadSelectionWhenOffline(0, 0);
  EditBufferDocument& document = app.EditBuffer(true);
  int told = 0;
  document.Listen(&told, [&told] { ++told; });
  const auto turn = [&] {
    for (std::size_t i = 0; i < timers.size(); ++i) timers[i].Tick();
  };
  turn();
  SectionEditMenu sections(app.State(), app.Program(), app.Midi());
  const int common = app.Profile().Program.Common.start;
  const int first = rec::GetBits(app.State().Program.ProgramEditBuffer->Common, 1, 0, 2);
  struct Road {
    const char* name;
    std::function<void()> run;
    bool now;      // told before the turn ends
    bool changed;  // the mark afterwards
  };
  const Road roads[] = {
      {"a slider",
       [&] { app.Midi().SendProgramParameter(app.Profile().Modes.ProgramEdit, 0, 1, (first + 1) % 3); }, false,
       true},
      {"WRITE", [&] { app.Transfer().Write().WriteToTriton(true, 0, 0); }, true, false},
      {"a section paste",
       [&] {
         Bytes section = app.Program().GetProgramSection(common);
         rec::Set(section, 2, rec::Get(section, 2) ^ 1);
         app.State().Program.SectionClipboard[common] = section;
         EXPECT_TRUE(sections.Paste(common));
       },
       true, true},
      {"a load",
       [&] {
         app.State().Edit.CurrentProgramNumber = 1;
         BankWindowModel(app, BankKind::Programs).LoadSelectionWhenOffline(0, 1);
       },
       true, false},
      {"the name box",
       [&] {
         Bytes name = app.Program().Buffer().Name;
         name[0] = 'M';
         EXPECT_EQ(app.Program().PutName(name), "");
       },
       true, true},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    told = 0;
    road.run();
    EXPECT_EQ(told > 0, road.now);
    turn();
    EXPECT_GT(told, 0);
    EXPECT_EQ(document.IsChanged(), road.changed);
    EXPECT_EQ(document.ChangedMark(), road.changed ? " (changed)" : "");
  }
  EXPECT_EQ(document.DocumentName(), "A001 Mther");
  document.StopListening(&told);
}

// On line, the buffer holds a record nothing has edited (the initial program
// the window starts with, or a program the instrument sent that the image
// does not hold): nothing is asked.
TEST_F(EditBufferPlainTest, ARecordNobodyEditedIsNotAsked) {
  app.RunFlags().OfflineMode = false;
  ASSERT_EQ(app.Image().PutProgram(0, 0, Named(MakeInitialProgram(kModelTriton), "In The Image")), "");
  app.Receive().Receivers().ReceiveCurrentProgram(test::LoadKey(), MakeInitialProgram(kModelTriton));
  app.Receive().Receivers().ReceiveCurrentCombi(test::LoadKey(), Named(MakeInitialCombi(kModelTriton), "From The Triton"));
  EXPECT_TRUE(app.Windows().MayDropDocuments());
  EXPECT_TRUE(prompts.Questions.empty());
}

}  // namespace
}  // namespace pel
