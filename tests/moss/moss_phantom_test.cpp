#include "moss/moss_phantom.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "midi/edit_buffer_documents.h"
#include "moss/moss_library.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"
#include "tools/genetics_model.h"

namespace pel {
namespace {

class MossPhantomTest : public ::testing::Test {
 protected:
  MossPhantomTest() : s(kModelTritonStudio), ph(s.app.MossPhantom()) {
    s.app.FileDialogs().SetChooser(&chooser);
    for (int c = 0; c < 16; ++c) s.app.Profile().ProgramCategoryNames[static_cast<std::size_t>(c)] = "Cat" + std::to_string(c);
  }

  Bytes Moss(const std::string& name, int category, int seed) {
    Bytes r = test::FormedProgram(form::kMossProgram, seed);
    std::string n = name;
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, s.app.Profile().Program.CategoryOffset, category);
    rec::Set(r, 205, 3);
    return r;
  }
  std::string Name(int slot) const { return ph.Slot(slot).substr(0, 4); }
  // Bank F of the image: "F0" ... "F127".
  void FillBankF() {
    for (int i = 0; i < 128; ++i) EXPECT_EQ(s.app.Image().PutProgram(kMossBank, i, Moss("F" + std::to_string(i), 0, i)), "");
  }
  void Fill(std::initializer_list<int> slots) {
    for (int i : slots) ph.StorePhantomSlot(i, Moss("S" + std::to_string(i), i % 16, i));
  }

  test::StandInSession s;
  ScriptedFileChooser chooser;
  MossPhantomBanks& ph;
};

// A bank gets its slots when first changed; an empty one shows and saves as
// empty slots all the same.
TEST_F(MossPhantomTest, ABankHasSlotsOnlyOnceChanged) {
  for (int b = 0; b < kMossPhantomBanks; ++b) EXPECT_TRUE(ph.BankSlots(b).empty());
  ph.ShowPhantomBank(6);
  EXPECT_EQ(ph.NameCell(4), "");
  EXPECT_FALSE(ph.IsFilled(4));
  EXPECT_EQ(ph.BankFileData(6).size(), 77312u);
  ph.ClearBank();
  EXPECT_TRUE(ph.BankSlots(6).empty());
  Fill({4});
  EXPECT_EQ(ph.BankSlots(6).size(), static_cast<std::size_t>(kMossPhantomSlots));
  EXPECT_EQ(Name(4), "S4  ");
  EXPECT_TRUE(ph.BankSlots(5).empty());
}

TEST_F(MossPhantomTest, BankFilesAreAlways77312Bytes) {
  EXPECT_EQ(ph.ListEntry(7), "Program Bank 007");
  const auto path = s.dir.path() / "first._mb";
  chooser.Answers = {path.string()};
  ph.SaveBankDataAs();  // an empty bank: 128 initial MOSS programs
  Bytes data;
  ASSERT_TRUE(ReadWholeFile(path, data));
  ASSERT_EQ(data.size(), 77312u);
  EXPECT_EQ(data.substr(127 * form::kMossProgram, form::kMossProgram), MakeInitialMossProgram());
  EXPECT_EQ(ph.ListEntry(0), "000 first");
  // A save that fails keeps the bank's name and file: nothing was written.
  const std::string status = ph.StatusText;
  chooser.Answers = {(s.dir.path() / "no such folder" / "second._mb").string()};
  ph.SaveBankDataAs();
  EXPECT_EQ(ph.ListEntry(0), "000 first");
  EXPECT_EQ(ph.BankFile(0), path.string());
  EXPECT_EQ(ph.StatusText, status);
  EXPECT_FALSE(s.prompts.Messages.empty());

  // A slot that refused what it was offered is empty and saved as the
  // initial one too.
  ph.StorePhantomSlot(2, Moss("Keep", 3, 1));
  EXPECT_NE(ph.StorePhantomSlot(3, test::PatternedRecord(540, 2)), "");
  EXPECT_EQ(ph.BankFileData(0).substr(2 * form::kMossProgram, form::kMossProgram), Moss("Keep", 3, 1));
  EXPECT_EQ(ph.BankFileData(0).substr(3 * form::kMossProgram, form::kMossProgram), MakeInitialMossProgram());

  // Loading asks again for a file of another length, then reads the right one.
  const auto bankFile = s.dir.path() / "prg.tpb";
  ASSERT_TRUE(WriteWholeFile(bankFile, Bytes(69120, 'x')));
  ph.ShowPhantomBank(4);
  chooser.Answers = {bankFile.string(), path.string()};
  chooser.Shown.clear();
  s.prompts.Messages.clear();
  ph.LoadBankData();
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{bankFile.string() +
                                                         "\nThis file is not a MOSS program bank (it is 69120 bytes "
                                                         "long); it holds programs of 540 bytes; this bank takes MOSS "
                                                         "programs of 604 bytes.\nNot loaded."});
  EXPECT_EQ(ph.ListEntry(4), "004 first");
  EXPECT_EQ(ph.BankFile(4), path.string());
  EXPECT_EQ(ph.NameCell(9), "INITIAL MOSS PRG");
  EXPECT_FALSE(ph.Load_Phantom_Bank(bankFile, 4));
  chooser.Answers = {std::nullopt};
  ph.LoadBankData();  // Cancel leaves it
}

TEST_F(MossPhantomTest, MovePasteAndDrop) {
  Fill({2, 3, 4, 5});
  ph.MovePhantomSlot(2, 5);
  EXPECT_EQ(Name(2), "S3  ");
  EXPECT_EQ(Name(4), "S5  ");
  EXPECT_EQ(Name(5), "S2  ");
  EXPECT_EQ(ph.CurrentRow, 5);
  ph.MovePhantomSlot(5, 2);
  for (int i : {2, 3, 4, 5}) EXPECT_EQ(Name(i), "S" + std::to_string(i) + "  ");

  // Five copied, pasted at 125: 125-127 take the first three.
  Fill({10, 11, 12, 13, 14});
  ph.CurrentRow = 10;
  ph.SelectionEnd = 14;
  EXPECT_EQ(ph.PrepareEditMenu().CopyCaption, "&Copy S10...S14");
  ph.CopyProgram();
  EXPECT_EQ(s.app.State().Copies.Moss().Count(), 5);
  ph.CurrentRow = 125;
  ph.PasteProgram();
  EXPECT_EQ(Name(125), "S10 ");
  EXPECT_EQ(Name(127), "S12 ");

  // An empty row of a copied range keeps its place; its target is left alone.
  ph.StorePhantomSlot(12, Bytes());
  ph.CurrentRow = 11;
  ph.SelectionEnd = 13;
  ph.CopyProgram();
  Fill({40, 41, 42});
  ph.CurrentRow = 40;
  ph.PasteProgram();
  EXPECT_EQ(Name(40), "S11 ");
  EXPECT_EQ(Name(41), "S41 ");
  EXPECT_EQ(Name(42), "S13 ");

  // A drop fills from the current row while the next slot is empty.
  ph.ClearBank();
  Fill({12});
  ph.CurrentRow = 10;
  s.app.State().DraggedPrograms = {Moss("D1", 0, 1), Moss("D2", 0, 2), Moss("D3", 0, 3)};
  ph.DropPrograms();
  EXPECT_EQ(Name(10), "D1  ");
  EXPECT_EQ(Name(11), "D2  ");
  EXPECT_EQ(Name(12), "S12 ");
  EXPECT_EQ(ph.CurrentRow, 11);
  EXPECT_TRUE(s.app.State().DraggedPrograms.empty());
}

TEST_F(MossPhantomTest, SortsLeaveNoGaps) {
  const int categories[] = {2, 10, 0, 15, 1, 9};
  const int slots[] = {5, 9, 20, 30, 44, 60};
  for (int i = 0; i < 6; ++i) ph.StorePhantomSlot(slots[i], Moss("N" + std::to_string(9 - i), categories[i], i));
  ph.SortByByte(0);
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) order.push_back(rec::Get(ph.Slot(i), s.app.Profile().Program.CategoryOffset));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 10, 15, 2, 9}));
  EXPECT_FALSE(ph.IsFilled(6));

  ph.SortByName();
  EXPECT_EQ(Name(0), "N4  ");
  EXPECT_EQ(Name(5), "N9  ");
  EXPECT_EQ(ph.CurrentRow, 0);
  for (int i = 6; i < 128; ++i) ASSERT_TRUE(ph.Slot(i).empty());
}

TEST_F(MossPhantomTest, BankFAndTopOffspring) {
  FillBankF();
  ph.LoadFromBankF();
  EXPECT_EQ(ph.NameCell(7).substr(0, 2), "F7");

  // Copy to bank F: empty slots leave bank F's programs, nothing is sent.
  ph.StorePhantomSlot(3, Bytes());
  ph.StorePhantomSlot(4, Moss("New4", 1, 77));
  const Bytes old3 = s.app.Image().Program(kMossBank, 3);
  const auto sent = s.link.Sent.size();
  ph.CopyToBankF();
  EXPECT_EQ(s.app.Image().Program(kMossBank, 3), old3);
  EXPECT_EQ(s.app.Image().Program(kMossBank, 4).substr(0, 4), "New4");
  EXPECT_EQ(s.link.Sent.size(), sent);

  // Top Offspring of ordinary programs: nothing stored, a message says why.
  s.app.State().Genetics.TopOffspring = {test::PatternedRecord(540, 1)};
  ph.FromTopOffspring();
  EXPECT_EQ(s.prompts.Messages.back(), "Top Offspring holds no MOSS programs");
  EXPECT_EQ(Name(0), "F0  ");
  s.app.State().Genetics.TopOffspring = {test::PatternedRecord(540, 1), Moss("Kid", 2, 5)};
  s.prompts.SaveAnswers = {SaveAnswer::Discard};  // the bank is changed: No to its question
  ph.FromTopOffspring();
  EXPECT_EQ(Name(0), "Kid ");
  EXPECT_EQ(Name(1), "F1  ");
}

// Copy To Program Bank F over the current MOSS program holding an edit not
// written asks first whether to copy over the edit: Cancel leaves bank F and
// the edit; Copy goes on, and bank F takes the phantom slots. With the current
// program's phantom slot empty nothing is asked.
TEST_F(MossPhantomTest, CopyToBankFAsksForAnEditOfTheCurrentProgramFirst) {
  FillBankF();
  EditState& e = s.app.State().Edit;
  e.CurrentProgramBank = kMossBank;
  e.CurrentProgramNumber = 3;
  auto edit = [&] {
    s.app.Program().LoadProgramIntoEditor(test::LoadKey(), s.app.Image().Program(kMossBank, 3));
    EXPECT_EQ(s.app.Program().PutName("Edited F3       "), "");
    return s.app.Program().BuildCurrentProgram();
  };
  const Bytes f3 = s.app.Image().Program(kMossBank, 3), f4 = s.app.Image().Program(kMossBank, 4);
  const Bytes edited = edit();
  ph.StorePhantomSlot(3, Moss("New3", 1, 73));
  ph.StorePhantomSlot(4, Moss("New4", 1, 74));
  s.prompts.Answers = {false};
  ph.CopyToBankF();
  EXPECT_EQ(s.prompts.Questions, std::vector<std::string>{"F003 Edited F3 is edited and not written, and this copy "
                                                          "replaces F003.\nCopy anyway and lose the edit?"});
  EXPECT_EQ(s.app.Image().Program(kMossBank, 3), f3);
  EXPECT_EQ(s.app.Image().Program(kMossBank, 4), f4);
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), edited);

  s.prompts.Answers = {true};
  ph.CopyToBankF();
  EXPECT_EQ(s.prompts.Questions.size(), 2u);
  EXPECT_EQ(s.app.Image().Program(kMossBank, 3).substr(0, 4), "New3");
  EXPECT_EQ(s.app.Image().Program(kMossBank, 4).substr(0, 4), "New4");
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), s.app.Image().Program(kMossBank, 3));

  edit();
  ph.StorePhantomSlot(3, Bytes());
  ph.CopyToBankF();
  EXPECT_EQ(s.prompts.Questions.size(), 2u);
}

TEST_F(MossPhantomTest, SlotsSendRenameAndCategories) {
  ph.StorePhantomSlot(0, Moss("Odd", 21, 1));
  EXPECT_EQ(ph.CategoryCell(0), "Cat5");  // above 15: the name of byte mod 16, kept
  ph.CurrentRow = 0;
  ph.changecategory(4);
  EXPECT_EQ(rec::Get(ph.Slot(0), s.app.Profile().Program.CategoryOffset), 4);
  ph.Rename(0, "Renamed");
  EXPECT_EQ(ph.NameCell(0), "Renamed         ");

  EXPECT_FALSE(ph.Send(1, false));  // an empty slot sends nothing
  EXPECT_TRUE(ph.Send(0, false));
  ASSERT_EQ(s.SentWith(0x40).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x40)[0], 6), 0x01);
  s.app.State().Edit.CurrentProgramBank = kMossBank;
  s.app.State().Edit.CurrentProgramNumber = 12;
  EXPECT_EQ(ph.AutoWriteCaption(), "Auto write to MOSS Bank Pr: 012");
  s.Pump();
  EXPECT_TRUE(ph.Send(0, true));
  ASSERT_EQ(s.SentWith(0x4C).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x4C)[0], 7), 0x25);
  // The slot takes it on the instrument's ACK.
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(kMossBank, 12), ph.Slot(0));

  // The edited program (the one just sent) into the current slot; nothing
  // is asked of the instrument.
  const auto requests = s.SentWith(0x10).size();
  ph.CurrentRow = 6;
  ph.AddCurrentProgram();
  EXPECT_EQ(ph.NameCell(6), "Renamed         ");
  EXPECT_EQ(s.SentWith(0x10).size(), requests);

  // What is no MOSS program of its form never enters a slot.
  EXPECT_EQ(ph.StorePhantomSlot(8, test::FormedProgram(540, 3)),
            "it is 540 bytes long; a slot of this bank holds MOSS programs of 604 bytes");
  Bytes odd = MakeInitialMossProgram();
  rec::Set(odd, 81, 115);  // insert effect 3's type
  EXPECT_EQ(ph.StorePhantomSlot(8, odd), "the type of insert effect 3 is 115 (effect types run to 102)");
  EXPECT_TRUE(ph.NameCell(8).empty());
  EXPECT_TRUE(ph.IsFilled(0));
}

// Every road that changes what the selected bank would save marks that bank
// alone; a save or a whole load clears the mark, a save that fails keeps it.
TEST_F(MossPhantomTest, EveryWriteThatChangesABankMarksItAlone) {
  const auto five = s.dir.path() / "five._mb";
  const auto start = [&] {
    ph.ShowPhantomBank(5);
    ph.ClearBank();
    for (int i = 0; i < 6; ++i) ph.StorePhantomSlot(i, Moss("N" + std::to_string(9 - i), 9 - i, i));
    EXPECT_TRUE(ph.IsBankChanged(5));
    chooser.Answers = {five.string()};
    ph.SaveBankDataAs();
    ASSERT_FALSE(ph.IsChanged());
    ph.CurrentRow = ph.SelectionEnd = 2;
  };
  struct Road {
    const char* name;
    std::function<void()> run;
    bool changes;
  };
  const Road roads[] = {
      {"paste",
       [&] {
         CopyProgramToBuffer(s.app, Moss("Pasted", 0, 50), 0);
         ph.PasteProgram();
       },
       true},
      {"drop",
       [&] {
         s.app.State().DraggedPrograms = {Moss("Dropped", 0, 51)};
         ph.DropPrograms();
       },
       true},
      {"move", [&] { ph.MovePhantomSlot(0, 4); }, true},
      {"delete", [&] { ph.Delete(); }, true},
      {"insert initial", [&] { ph.InsertInitialPrograms(); }, true},
      {"clear bank", [&] { ph.ClearBank(); }, true},
      {"rename", [&] { ph.Rename(2, "Other"); }, true},
      {"category", [&] { ph.changecategory(12); }, true},
      {"sort by name", [&] { ph.SortByName(); }, true},
      {"sort by category", [&] { ph.SortByByte(0); }, true},
      {"bank F", [&] { ph.LoadFromBankF(); }, true},
      {"read from a file", [&] { EXPECT_TRUE(ph.Load_Phantom_Bank(five, 5)); }, true},
      {"same name", [&] { ph.Rename(2, "N7"); }, false},
      {"same category", [&] { ph.changecategory(7); }, false},
      {"empty slots moved", [&] { ph.MovePhantomSlot(100, 110); }, false},
      {"shown again", [&] {
         ph.StorePhantomSlot(90, "short");
         ph.ShowPhantomBank(5);
       }, false},
      {"copied to bank F", [&] { ph.CopyToBankF(); }, false},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    start();
    road.run();
    EXPECT_EQ(ph.IsBankChanged(5), road.changes);
    EXPECT_EQ(ph.IsChanged(), road.changes);
  }
  EXPECT_TRUE(s.prompts.Questions.empty());

  // A failed save keeps the mark; Load Bank Data (No to the question) clears it.
  ph.StorePhantomSlot(0, Moss("Again", 0, 60));
  chooser.Answers = {(s.dir.path() / "absent" / "x._mb").string()};
  EXPECT_FALSE(ph.SaveBankDataAs(5));
  EXPECT_TRUE(ph.IsBankChanged(5));
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {five.string()};
  ph.LoadBankData();
  EXPECT_FALSE(ph.IsChanged());
  EXPECT_EQ(ph.NameCell(0).substr(0, 2), "N9");
}

// Before Load Bank Data, Load from Program Bank F or From Genetics Top
// Offspring replace a changed bank: Cancel stops with nothing changed and no
// chooser. The question names the bank once while it has no file.
TEST_F(MossPhantomTest, ALoadOverAChangedBankAsksFirst) {
  ph.ShowPhantomBank(3);
  ph.StorePhantomSlot(0, Moss("Mine", 0, 1));
  s.app.State().Genetics.TopOffspring = {Moss("Kid", 2, 5)};
  const std::function<void()> loads[] = {[&] { ph.LoadBankData(); }, [&] { ph.LoadFromBankF(); },
                                         [&] { ph.FromTopOffspring(); }};
  for (const auto& load : loads) {
    s.prompts.Questions.clear();
    s.prompts.SaveAnswers = {SaveAnswer::Cancel};
    load();
    EXPECT_EQ(s.prompts.Questions, std::vector<std::string>{"Save MOSS Phantom Bank 003?"});
    EXPECT_EQ(ph.NameCell(0).substr(0, 4), "Mine");
    EXPECT_TRUE(ph.IsBankChanged(3));
  }
  EXPECT_TRUE(chooser.Shown.empty());
  s.prompts.SaveAnswers = {SaveAnswer::Cancel};
  EXPECT_FALSE(s.app.Windows().MayDropDocuments());
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  EXPECT_TRUE(s.app.Windows().MayDropDocuments());
}

}  // namespace
}  // namespace pel
