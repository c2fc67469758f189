#include "moss/moss_library.h"

#include <gtest/gtest.h>

#include "app/file_io.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "midi/midi_sender.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

class MossLibraryTest : public ::testing::Test {
 protected:
  MossLibraryTest() : s(kModelTritonStudio), lib(s.app.MossLib()) {
    s.app.FileDialogs().SetChooser(&chooser);
    for (int c = 0; c < 16; ++c) s.app.Profile().ProgramCategoryNames[static_cast<std::size_t>(c)] = "Cat" + std::to_string(c);
  }

  // A MOSS program with a name and a category byte.
  Bytes Moss(const std::string& name, int category, int seed) {
    Bytes r = test::FormedProgram(form::kMossProgram, seed);
    std::string n = name;
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, s.app.Profile().Program.CategoryOffset, category);
    rec::Set(r, 205, 3);
    return r;
  }
  std::filesystem::path Write(const std::string& name, const Bytes& data) {
    const auto path = s.dir.path() / name;
    EXPECT_TRUE(WriteWholeFile(path, data));
    return path;
  }
  std::vector<std::string> Names(int c) const {
    std::vector<std::string> out;
    for (const Bytes& r : lib.Category(c)) out.push_back(r.substr(0, 16));
    return out;
  }
  // Saves the library to `name` in the test folder, through Save As: the
  // library is that file's and unchanged.
  void SaveAs(const std::string& name) {
    chooser.Answers = {(s.dir.path() / name).string()};
    ASSERT_TRUE(lib.FileCommands().SaveAs());
    chooser.Shown.clear();
  }
  std::size_t Total() const {
    std::size_t n = 0;
    for (int c = 0; c < 16; ++c) n += lib.Category(c).size();
    return n;
  }

  test::StandInSession s;
  ScriptedFileChooser chooser;
  MossLibrary& lib;
};

TEST_F(MossLibraryTest, LibraryFilesByLength) {
  // A MOSS bank file: 128 programs over the categories, two of them the
  // same, one with a category byte of 20, read as category 4.
  Bytes bank;
  for (int i = 0; i < 128; ++i) bank += Moss("P" + std::to_string(i), i % 16, i);
  bank.replace(5 * form::kMossProgram, form::kMossProgram, Moss("P3", 3, 3));
  const Bytes high = Moss("High", 20, 7);
  bank.replace(7 * form::kMossProgram, form::kMossProgram, high);
  ASSERT_EQ(bank.size(), 77312u);
  const auto bankPath = Write("bank._mb", bank);
  ASSERT_TRUE(lib.FileCommands().ImportFile(bankPath.string()));
  EXPECT_EQ(Total(), 127u);  // the copy once
  EXPECT_EQ(lib.Category(3).front().substr(0, 2), "P3");
  ASSERT_EQ(lib.Category(4).size(), 9u);
  EXPECT_TRUE(lib.Category(4)[1] == high) << "kept byte for byte, its category byte 20 included";
  // Nothing was left out: no message; an import keeps the library's own
  // name (none here).
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_EQ(lib.Caption(), s.app.Profile().ModelName + " MOSS Program Library");

  // Reading again adds nothing: every record is there already.
  lib.FileCommands().ImportFile(bankPath.string());
  EXPECT_EQ(Total(), 127u);
  EXPECT_EQ(lib.StatusText.find(" Program: "), 0u);

  // An empty file is taken and adds nothing, the library keeping its own
  // name; other lengths are refused and change nothing.
  SaveAs("own._ml");
  const std::string caption = lib.Caption();
  const auto empty = Write("empty._ml", "");
  EXPECT_TRUE(lib.FileCommands().ImportFile(empty.string()));
  EXPECT_EQ(lib.FileName(), (s.dir.path() / "own._ml").string());
  EXPECT_EQ(lib.Caption(), caption);
  for (std::size_t size : {std::size_t{1000}, std::size_t{64960}}) {
    EXPECT_FALSE(lib.FileCommands().ImportFile(Write("odd.syx", Bytes(size, '\x11')).string()));
    EXPECT_EQ(Total(), 127u);
    EXPECT_EQ(lib.FileName(), (s.dir.path() / "own._ml").string());
    EXPECT_EQ(lib.Caption(), caption);
  }
  EXPECT_FALSE(lib.FileCommands().ImportFile((s.dir.path() / "missing._ml").string()));
}

TEST_F(MossLibraryTest, PasteAddTakesOnlyMossProgramsOnce) {
  lib.ShowCategory(2);
  EXPECT_TRUE(lib.PasteAdd(Moss("Bell", 2, 1)));
  EXPECT_EQ(lib.StatusText, " Adding: Bell             -> Cat2");
  ASSERT_EQ(lib.RowNumbers.size(), 1u);
  EXPECT_EQ(lib.RowNumbers[0], "");  // an added row has no number yet
  EXPECT_EQ(lib.CurrentRow, 1);

  SaveAs("bell._ml");
  EXPECT_FALSE(lib.PasteAdd(Moss("Bell", 2, 1)));
  EXPECT_EQ(lib.StatusText, " Program: Bell             exists already in Cat2!");
  const std::string status = lib.StatusText;
  EXPECT_FALSE(lib.PasteAdd(test::PatternedRecord(540, 3)));  // not a MOSS program
  EXPECT_FALSE(lib.PasteAdd(""));
  lib.SortItOut({Moss("Bell", 2, 1)});
  EXPECT_EQ(lib.StatusText, status);
  EXPECT_EQ(Total(), 1u);
  EXPECT_FALSE(lib.IsChanged());  // nothing was added
  // A category byte of 18 is category 2, as the grids read it.
  EXPECT_TRUE(lib.PasteAdd(Moss("Odd", 18, 2)));
  EXPECT_EQ(Total(), 2u);
  EXPECT_EQ(lib.RowNumbers.size(), 2u);

  // Dropped programs go through the same door, then the last one's category
  // is shown.
  s.app.State().DraggedPrograms = {test::PatternedRecord(540, 4), Moss("Pad", 5, 5)};
  lib.DropPrograms();
  EXPECT_TRUE(s.app.State().DraggedPrograms.empty());
  EXPECT_EQ(lib.CurrentCategory(), 5);
  EXPECT_EQ(lib.RowNumbers, std::vector<std::string>{"1"});
}

TEST_F(MossLibraryTest, SaveWritesTheCategoriesInOrder) {
  lib.PasteAdd(Moss("Late", 9, 1));
  lib.PasteAdd(Moss("Early", 0, 2));
  lib.PasteAdd(Moss("Next", 0, 3));
  const auto path = s.dir.path() / "lib._ML";  // the extension test ignores case
  SaveAs("lib._ML");
  // Save writes again to that file without asking.
  lib.PasteAdd(Moss("Last", 15, 4));
  lib.ShowCategory(15);
  lib.CurrentRow = lib.SelectionEnd = 1;
  lib.Delete();
  ASSERT_TRUE(lib.IsChanged());
  lib.FileCommands().Save();
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(lib.IsChanged());
  Bytes data;
  ASSERT_TRUE(ReadWholeFile(path, data));
  ASSERT_EQ(data.size(), 3u * form::kMossProgram);
  EXPECT_EQ(data.substr(0, 5), "Early");
  EXPECT_EQ(data.substr(form::kMossProgram, 4), "Next");
  EXPECT_EQ(data.substr(2 * form::kMossProgram, 4), "Late");

  // A name of another kind goes through Save Library As.
  const auto bank = Write("lib._mb", data);
  ASSERT_TRUE(lib.FileCommands().LoadFile(bank.string()));
  ASSERT_EQ(lib.FileName(), bank.string());
  const auto other = s.dir.path() / "other._ml";
  chooser.Answers = {other.string()};
  lib.FileCommands().Save();
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(lib.FileName(), other.string());
  EXPECT_TRUE(std::filesystem::exists(other));

  // The saved library reads back whole.
  lib.FileCommands().New();
  ASSERT_TRUE(lib.FileCommands().ImportFile(other.string()));
  EXPECT_EQ(Total(), 3u);
}

TEST_F(MossLibraryTest, SortByTenCharactersKeepsEveryRecord) {
  std::vector<Bytes> records;
  for (int i = 0; i < 11; ++i) records.push_back(Moss("Z" + std::to_string(i), 1, i));
  records[2] = Moss("SameStart-2", 1, 40);
  records[10] = Moss("samestart-10", 1, 41);
  records[4] = Moss(std::string("A\0b", 3), 1, 42);  // a zero byte in the name
  for (const Bytes& r : records) lib.PasteAdd(r);
  lib.ShowCategory(1);
  SaveAs("sort._ml");
  lib.Sort();
  const auto names = Names(1);
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names[0].substr(0, 3), std::string("A\0b", 3));
  EXPECT_EQ(names[1].substr(0, 12), "samestart-10");
  EXPECT_EQ(names[2].substr(0, 11), "SameStart-2");
  EXPECT_TRUE(lib.IsChanged());
  EXPECT_EQ(lib.RowNumbers.back(), "11");
}

TEST_F(MossLibraryTest, EditingARow) {
  for (int i = 0; i < 5; ++i) lib.PasteAdd(Moss("Row" + std::to_string(i + 1), 0, i));
  lib.ShowCategory(0);
  SaveAs("rows._ml");
  lib.Rename(2, "A much longer name than sixteen");
  EXPECT_EQ(Names(0)[1], "A much longer na");
  EXPECT_TRUE(lib.IsChanged());

  lib.SwapRows(3, 5);
  EXPECT_EQ(Names(0)[2], "Row5            ");
  EXPECT_EQ(Names(0)[4], "Row3            ");
  EXPECT_EQ(lib.RowNumbers[2], "3");

  // Another category: the row leaves this one and is filed under the other.
  lib.CurrentRow = lib.SelectionEnd = 1;
  lib.changecategory(7);
  EXPECT_EQ(Names(0).size(), 4u);
  EXPECT_EQ(Names(7), std::vector<std::string>{"Row1            "});
  EXPECT_EQ(rec::Get(lib.Category(7)[0], s.app.Profile().Program.CategoryOffset), 7);
  EXPECT_EQ(lib.RowNumbers, (std::vector<std::string>{"1", "2", "3", "4"}));

  // Copy a range, delete it, paste it back.
  lib.CurrentRow = 2;
  lib.SelectionEnd = 3;
  lib.Cut();
  EXPECT_EQ(s.app.State().Copies.Moss().Count(), 2);
  EXPECT_EQ(Names(0).size(), 2u);
  EXPECT_EQ(lib.PrepareEditMenu().PasteCaption, "&Paste Row5...Row4");
  lib.PasteAddFromBuffer();
  EXPECT_EQ(Names(0).size(), 4u);
  EXPECT_EQ(lib.RowNumbers[3], "");
}

// The question before Load Library is the quit question's, in the MOSS
// library's own words: Cancel stops with the changes kept (it used to go on
// without saving, and lost them), No loads without saving.
TEST_F(MossLibraryTest, UnsavedChangesAreAskedFor) {
  lib.PasteAdd(Moss("Keep", 0, 1));
  const auto path = Write("in._ml", Moss("Loaded", 4, 2));
  s.prompts.SaveAnswers = {SaveAnswer::Cancel};
  lib.FileCommands().LoadLibrary();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Save MOSS Program Library? ");
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(Names(0), std::vector<std::string>{"Keep            "});
  EXPECT_TRUE(lib.IsChanged());

  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {path.string()};
  lib.FileCommands().LoadLibrary();
  EXPECT_EQ(s.prompts.Questions.size(), 2u);
  EXPECT_EQ(Total(), 1u);
  EXPECT_EQ(Names(4).size(), 1u);
  EXPECT_FALSE(lib.IsChanged());  // just loaded

  // Import adds to what is there and marks the library changed, keeping the
  // library's own name; at quit a changed library asks again, and Yes saves
  // it to that name, the imported file staying as it was.
  const auto more = Write("more._ml", Moss("More", 4, 3));
  chooser.Answers = {more.string()};
  lib.FileCommands().Import();
  EXPECT_EQ(Names(4).size(), 2u);
  EXPECT_TRUE(lib.IsChanged());
  EXPECT_EQ(lib.FileName(), path.string());
  EXPECT_TRUE(lib.FileCommands().MayDrop());
  EXPECT_EQ(s.prompts.Questions.back(), "Save MOSS Program Library? \n" + path.string());
  Bytes data;
  ASSERT_TRUE(ReadWholeFile(path, data));
  EXPECT_EQ(data.size(), 2u * form::kMossProgram);
  ASSERT_TRUE(ReadWholeFile(more, data));
  EXPECT_EQ(data.size(), 1u * form::kMossProgram);
  EXPECT_FALSE(lib.IsChanged());
  const auto asked = s.prompts.Questions.size();
  EXPECT_TRUE(lib.FileCommands().MayDrop());
  EXPECT_EQ(s.prompts.Questions.size(), asked);
}

TEST_F(MossLibraryTest, SendAuditionsOrWritesToBankF) {
  lib.PasteAdd(Moss("Lead", 0, 1));
  lib.ShowCategory(0);
  EXPECT_TRUE(lib.Send(1, false));
  ASSERT_EQ(s.SentWith(0x40).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x40)[0], 6), 0x01);

  // Auto write counts only while bank F is current.
  EXPECT_TRUE(lib.Send(1, true));
  EXPECT_TRUE(s.SentWith(0x4C).empty());
  s.app.State().Edit.CurrentProgramBank = kMossBank;
  s.app.State().Edit.CurrentProgramNumber = 9;
  EXPECT_EQ(lib.AutoWriteCaption(), "Auto write to Moss Bank Pr: 009");
  s.Pump();
  EXPECT_TRUE(lib.Send(1, true));
  ASSERT_EQ(s.SentWith(0x4C).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x4C)[0], 7), 0x25);
  EXPECT_EQ(rec::Get(s.SentWith(0x4C)[0], 8), 9);
  // The slot takes it on the instrument's ACK.
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(kMossBank, 9), lib.Category(0)[0]);
  EXPECT_FALSE(lib.Send(2, false));
}

// On line or off, Add Current Program files the program being edited: the
// instrument is asked nothing, nothing waits, and a current program dump
// that comes later (an audition's loop-back) is not filed.
TEST_F(MossLibraryTest, AddCurrentProgramFilesTheProgramBeingEdited) {
  s.standIn.CurrentProgram = Moss("On Board", 6, 9);
  for (const bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "off line" : "on line");
    s.app.RunFlags().OfflineMode = offline;
    const std::string name = offline ? "Edited Off" : "Edited On";
    ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), Moss(name, 7, offline ? 10 : 12)));
    const std::size_t requests = s.SentWith(0x10).size();
    const std::size_t filed = Names(7).size();
    lib.AddCurrentProgram();
    s.Pump();
    EXPECT_EQ(s.SentWith(0x10).size(), requests);
    EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
    ASSERT_EQ(Names(7).size(), filed + 1);
    EXPECT_EQ(Names(6).size(), 0u) << "the instrument's program is not filed";
    s.app.Midi().SendCurrentProgramDump(Moss("Auditioned", 7, 11), "a program was auditioned");
    s.Pump();
    EXPECT_EQ(Names(7).size(), filed + 1);
  }
  s.app.RunFlags().OfflineMode = false;

  // Bank F of the image (three programs, the other slots empty), added
  // whole: each program once.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(s.app.Image().PutProgram(kMossBank, i, Moss("F" + std::to_string(i), 6, 20 + i)), "");
  for (int i = 3; i < 128; ++i) ASSERT_TRUE(s.app.Image().Program(kMossBank, i).empty()) << i;
  lib.AddBankF();
  lib.AddBankF();
  EXPECT_EQ(Names(6).size(), 3u);
}

}  // namespace
}  // namespace pel
