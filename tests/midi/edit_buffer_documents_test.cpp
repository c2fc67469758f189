// The program and combination edit buffers at the quit (the window
// registry's documents, as the quit and a model change ask them): an edit not
// written is asked for, naming the slot it belongs to; Yes stores it in that
// slot of the image as WRITE does, with no chooser; the comparison follows a
// WRITE to another slot and data that replace the slot.
#include "midi/edit_buffer_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "midi/dump_receivers.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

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
      for (int n = 0; n < 12; ++n) Slot(bank, n) = Named(Initial(), "Slot " + std::to_string(bank) + "-" + std::to_string(n));
  }

  bool Programs() const { return GetParam().programs; }
  int OtherBank() const { return GetParam().bank == kMossBank ? kMossBank : 2; }
  Bytes Initial() const {
    if (!Programs()) return MakeInitialCombi(kModelTriton);
    return GetParam().bank == kMossBank ? MakeInitialMossProgram() : MakeInitialProgram(kModelTriton);
  }
  Bytes& Slot(int bank, int n) { return Programs() ? app.Image().Program(bank, n) : app.Image().Combi(bank, n); }
  Bytes Built() { return Programs() ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi(); }
  // A slot chosen in its bank window off-line: it becomes current and its
  // record is loaded into the edit buffer.
  void Select(int bank, int n) {
    EditState& e = app.State().Edit;
    (Programs() ? e.CurrentProgramBank : e.CurrentCombiBank) = bank;
    (Programs() ? e.CurrentProgramNumber : e.CurrentCombiNumber) = n;
    BankWindowModel(app, Programs() ? BankKind::Programs : BankKind::Combis).LoadSelectionWhenOffline(bank, n);
  }
  // The name typed in the window's rename box.
  void Rename(const std::string& name) {
    std::string n = name;
    n.resize(16, ' ');
    if (Programs())
      app.State().Program.ProgramEditBuffer.Name = n;
    else
      app.State().Combi.CombiEditBuffer.Name = n;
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
  Slot(bank, 3) = Named(Initial(), "Received");
  EXPECT_FALSE(Quit({SaveAnswer::Cancel}));
  EXPECT_EQ(prompts.Questions.size(), 1u);
  Slot(bank, 3) = edited;
  EXPECT_TRUE(Quit({}));
  EXPECT_TRUE(prompts.Questions.empty());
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

// A program of the GM bank cannot be written into its slot: Yes says so and
// keeps the program running; No goes on.
TEST_F(EditBufferPlainTest, AGmProgramEditSaysItCannotBeWrittenThere) {
  const int gm = GmBankImageIndex(app.Profile());
  app.Image().Program(gm, 0) = Named(MakeInitialProgram(kModelTriton), "GM Piano");
  app.State().Edit.CurrentProgramBank = gm;
  app.State().Edit.CurrentProgramNumber = 0;
  BankWindowModel(app, BankKind::Programs).LoadSelectionWhenOffline(gm, 0);
  app.State().Program.ProgramEditBuffer.Name = "GM Edited       ";
  prompts.SaveAnswers = {SaveAnswer::Save};
  EXPECT_FALSE(app.Windows().MayDropDocuments());
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{"Write the edited program into its slot?\ng001 GM Edited"});
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0],
            "The GM bank cannot be written: WRITE stores the edited program in another slot.\ng001 GM Edited");
  EXPECT_EQ(GetProgramName(app.Image().Program(gm, 0)).substr(0, 8), "GM Piano");
  EXPECT_TRUE(chooser.Shown.empty());
  prompts.SaveAnswers = {SaveAnswer::Discard};
  EXPECT_TRUE(app.Windows().MayDropDocuments());
}

// On line, the buffer holds a record nothing has edited (the initial program
// the window starts with, or a program the instrument sent that the image
// does not hold): nothing is asked.
TEST_F(EditBufferPlainTest, ARecordNobodyEditedIsNotAsked) {
  app.RunFlags().OfflineMode = false;
  app.Image().Program(0, 0) = Named(MakeInitialProgram(kModelTriton), "In The Image");
  app.Receive().Receivers().ReceiveCurrentProgram(MakeInitialProgram(kModelTriton));
  app.Receive().Receivers().ReceiveCurrentCombi(Named(MakeInitialCombi(kModelTriton), "From The Triton"));
  EXPECT_TRUE(app.Windows().MayDropDocuments());
  EXPECT_TRUE(prompts.Questions.empty());
}

}  // namespace
}  // namespace pel
