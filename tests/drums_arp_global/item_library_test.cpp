#include "drums_arp_global/item_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/file_io.h"
#include "app/initial_records.h"
#include "banks/copy_buffers.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/drum_kits.h"
#include "support/changed_rows.h"
#include "support/library_items.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::StandInSession;

// A drum library item whose label starts with the text.
Bytes DrumItem(const std::string& label, int fill = 0) { return MakeDrumLibraryRecord(Bytes(32, char(fill)), label); }

Bytes PatternItem(const std::string& name) {
  Bytes p = MakeInitialPattern();
  std::string n = name;
  n.resize(16, ' ');
  rec::Put(p, 1, n);
  return p;
}

std::vector<std::string> Labels(const ItemLibrary& lib) {
  std::vector<std::string> out;
  for (const Bytes& item : lib.Items()) {
    std::string name = lib.NameOf(item);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    out.push_back(name);
  }
  return out;
}

class LibraryTest : public ::testing::Test {
 protected:
  LibraryTest() : s(kModelTriton) { s.app.FileDialogs().SetChooser(&chooser); }
  ItemLibrary& drums() { return s.app.Libraries().Drums; }
  ItemLibrary& patterns() { return s.app.Libraries().Patterns; }
  void Fill(ItemLibrary& lib, int n) {
    std::vector<Bytes> items;
    for (int i = 1; i <= n; ++i) items.push_back(DrumItem("item" + std::to_string(i)));
    test::PutItems(lib, items);
  }
  // Saves the library to `name` in the test folder, through Save As: the
  // library is that file's and unchanged.
  void SaveAs(ItemLibrary& lib, const std::string& name) {
    chooser.Answers = {(s.dir.path() / name).string()};
    ASSERT_TRUE(lib.FileCommands().SaveAs());
    chooser.Shown.clear();
  }
  std::string File(const std::string& name, std::size_t size) {
    const auto path = s.dir.path() / name;
    WriteWholeFile(path, Bytes(size, '\0'));  // whole items of it are empty keys and patterns
    return path.string();
  }
  StandInSession s;
  ScriptedFileChooser chooser;
};

TEST_F(LibraryTest, LoadTakesWholeItemsOnly) {
  Fill(drums(), 2);
  EXPECT_FALSE(drums().FileCommands().LoadFile(File("odd.dtl", 113)));
  EXPECT_EQ(drums().Items().size(), 2u);
  EXPECT_EQ(drums().Caption(), "Triton Drum Library");
  const std::string empty = File("empty.dtl", 0);
  EXPECT_TRUE(drums().FileCommands().LoadFile(empty));
  EXPECT_TRUE(drums().Items().empty());
  EXPECT_EQ(drums().Caption(), "Triton KBD Drum Sound Library - " + empty);
  EXPECT_TRUE(drums().FileCommands().LoadFile(File("two.dtl", 224)));
  EXPECT_EQ(drums().Items().size(), 2u);
  EXPECT_TRUE(patterns().FileCommands().LoadFile(File("p.ptl", 640)));
  EXPECT_EQ(patterns().Items().size(), 2u);
  EXPECT_FALSE(patterns().FileCommands().LoadFile(File("q.ptl", 112)));
}

// Changes not yet saved survive a load that fails: the library keeps its
// modified mark (the exit still asks). A loaded file clears it; a file
// dropped on a changed library is read, then asked for as Load Library asks.
TEST_F(LibraryTest, AFailedLoadKeepsTheUnsavedChangesAndADropAsksFirst) {
  Fill(drums(), 2);
  drums().SwapRows(1, 2);
  s.prompts.SaveAnswers = {SaveAnswer::Discard};  // not saved first
  chooser.Answers = {File("odd.dtl", 113)};
  drums().FileCommands().LoadLibrary();
  EXPECT_EQ(drums().Items().size(), 2u);
  EXPECT_TRUE(drums().IsChanged());

  const std::size_t asked = s.prompts.Questions.size();
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  drums().FileCommands().Drop(File("three.dtl", 336));
  ASSERT_EQ(s.prompts.Questions.size(), asked + 1);
  EXPECT_EQ(s.prompts.Questions.back().rfind("Save Drum Sound Library ? ", 0), 0u) << s.prompts.Questions.back();
  EXPECT_EQ(drums().Items().size(), 3u);
  EXPECT_FALSE(drums().IsChanged());
  // A drop that does not load keeps all, and asks nothing even when the
  // library is changed.
  drums().FileCommands().Drop(File("odd2.dtl", 50));
  EXPECT_EQ(s.prompts.Questions.size(), asked + 1);
  EXPECT_EQ(drums().Items().size(), 3u);
  ASSERT_TRUE(drums().FileCommands().New());  // unchanged: asks nothing
  Fill(drums(), 3);
  drums().SwapRows(1, 2);
  drums().FileCommands().Drop(File("odd3.dtl", 50));
  EXPECT_EQ(s.prompts.Questions.size(), asked + 1);
  EXPECT_TRUE(drums().IsChanged());
  // Yes to save it first, and the save is cancelled; then Cancel: the drop
  // leaves the changes alone.
  for (const SaveAnswer answer : {SaveAnswer::Save, SaveAnswer::Cancel}) {
    s.prompts.SaveAnswers = {answer};
    chooser.Answers.clear();
    drums().FileCommands().Drop(File("four.dtl", 448));
    EXPECT_EQ(drums().Items().size(), 3u);
    EXPECT_TRUE(drums().IsChanged());
  }
  EXPECT_EQ(s.prompts.Questions.size(), asked + 3);
}

TEST_F(LibraryTest, RangePasteKeepsItsOrder) {
  Fill(drums(), 6);
  drums().CurrentRow = 3;
  drums().SelectionEnd = 5;
  drums().Copy();
  drums().CurrentRow = 2;
  drums().PasteAdd();
  EXPECT_EQ(Labels(drums()), (std::vector<std::string>{"item1", "item3", "item4", "item5", "item2", "item3", "item4",
                                                        "item5", "item6"}));
  EXPECT_TRUE(drums().IsChanged());
  // A one-row copy pastes only that row.
  drums().CurrentRow = 1;
  drums().SelectionEnd = 1;
  drums().Copy();
  EXPECT_TRUE(drums().RangeCopy.empty());
  drums().CurrentRow = 1;
  drums().PasteAdd();
  EXPECT_EQ(drums().Items().size(), 10u);
  EXPECT_EQ(Labels(drums())[0], "item1");
  EXPECT_EQ(Labels(drums())[1], "item1");
}

// Paste Add checks every item it offers: one of another form (put into the
// range copy by other means) is left out with a message naming its field and
// value, and the rest go in, in their order. The library itself, and the
// copy buffer, take no such item on any road.
TEST_F(LibraryTest, PasteAddLeavesOutAnItemOfAnotherForm) {
  Bytes odd = DrumItem("item2");
  rec::Set(odd, 13, 200);  // the low sample's memory code
  test::PutItems(drums(), {DrumItem("item1"), odd, DrumItem("item3")});
  EXPECT_EQ(Labels(drums()), (std::vector<std::string>{"item1", "item3"}));
  drums().RangeCopy = {DrumItem("item1"), odd, DrumItem("item3")};
  drums().CurrentRow = 3;
  s.prompts.Messages.clear();
  drums().PasteAdd();
  EXPECT_EQ(Labels(drums()), (std::vector<std::string>{"item1", "item3", "item1", "item3"}));
  EXPECT_TRUE(drums().IsChanged());
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"Of the 3 drum sounds, drum sound 2 was not added to the library: the low "
                                     "sample's memory code is 200 (memory codes run to 127).\nA library file holding "
                                     "it could not be loaded again."});

  // A pattern of 60 steps does not enter the copy buffer: the copy says why,
  // and Paste Add has nothing to add.
  Bytes longer = PatternItem("Long");
  rec::Set(longer, 18, 60);
  s.prompts.Messages.clear();
  EXPECT_FALSE(CopyPatternToBuffer(s.app, longer));
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"This pattern was not copied: the length is 60 steps (at most 48)."});
  EXPECT_FALSE(s.app.State().Copies.PatternFilled());
  patterns().PasteAdd();
  EXPECT_TRUE(patterns().Items().empty());
  EXPECT_FALSE(patterns().IsChanged());
}

TEST_F(LibraryTest, DeleteCutAndSwap) {
  Fill(drums(), 5);
  drums().CurrentRow = 4;
  drums().SelectionEnd = 2;
  drums().Delete();
  EXPECT_EQ(Labels(drums()), (std::vector<std::string>{"item1", "item5"}));
  Fill(drums(), 5);
  SaveAs(drums(), "swap.dtl");
  drums().SwapRows(4, 1);
  EXPECT_EQ(Labels(drums())[0], "item4");
  EXPECT_EQ(Labels(drums())[3], "item1");
  EXPECT_TRUE(drums().IsChanged());
  const auto before = drums().Items();
  SaveAs(drums(), "swapped.dtl");
  drums().SwapRows(0, 2);  // the header exchanges nothing
  EXPECT_TRUE(drums().Items() == before);
  // Nor do a Delete past the last row, a Sort of a list in order and a
  // rename to the name a row has: the library is not marked.
  drums().CurrentRow = drums().SelectionEnd = 9;
  drums().Delete();
  Fill(drums(), 3);
  drums().Sort();
  drums().Rename(2, "item2");
  EXPECT_EQ(Labels(drums()), (std::vector<std::string>{"item1", "item2", "item3"}));
  EXPECT_FALSE(drums().IsChanged());
}

// Each edit tells the window the rows it changed: items added every row
// from the first of them on, Delete every row from the first one removed
// on (the rows after them moved), a swap the rows from one to the other, a
// rename its row, a sort and a load every row; Copy and an edit that
// changes nothing tell none.
TEST_F(LibraryTest, EachEditTellsTheRowsItChanged) {
  Fill(drums(), 5);
  auto current = [this](int row, int end) {
    drums().CurrentRow = row;
    drums().SelectionEnd = end;
  };
  test::ExpectEditsTellTheirRows(
      drums(),
      {
          {"row 2 copied", [&] { current(2, 2); drums().Copy(); }, ChangedRows::None()},
          {"an item added before row 3", [&] { current(3, 3); drums().AddLibraryItem(DrumItem("x")); },
           ChangedRows::From(3)},
          {"an item added past the end", [&] { current(99, 99); drums().AddLibraryItem(DrumItem("y")); },
           ChangedRows::From(7)},
          {"rows 4 to 2 deleted", [&] { current(4, 2); drums().Delete(); }, ChangedRows::From(2)},
          {"a row past the end deleted", [&] { current(9, 9); drums().Delete(); }, ChangedRows::None()},
          {"rows 4 and 1 swapped", [&] { drums().SwapRows(4, 1); }, ChangedRows::Between(1, 4)},
          {"the header swapped", [&] { drums().SwapRows(0, 2); }, ChangedRows::None()},
          {"row 2 renamed", [&] { drums().Rename(2, "renamed"); }, ChangedRows::Between(2, 2)},
          {"row 2 given its name again", [&] { drums().Rename(2, "renamed"); }, ChangedRows::None()},
          {"a sort", [&] { drums().Sort(); }, ChangedRows::All()},
          {"a sort of a list in order", [&] { drums().Sort(); }, ChangedRows::None()},
          {"items taken", [&] { drums().TakeRecords({DrumItem("z")}, LibraryTake::Import); }, ChangedRows::All()},
          {"the library emptied", [&] { drums().Clear(); }, ChangedRows::All()},
      });
  EXPECT_TRUE(s.prompts.Messages.empty());
}

TEST_F(LibraryTest, SortKeepsEqualKeysInNumberTextOrder) {
  std::vector<Bytes> same;
  for (int i = 0; i < 12; ++i) same.push_back(DrumItem("same", i));
  test::PutItems(drums(), same);
  drums().Sort();
  std::vector<int> order;
  for (const Bytes& item : drums().Items()) order.push_back(rec::Get(item, 1));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}));
  test::PutItems(drums(), {DrumItem("b"), DrumItem("A"), DrumItem("c")});
  drums().Sort();
  EXPECT_EQ(Labels(drums()), (std::vector<std::string>{"A", "b", "c"}));
}

// Keys that end in digits (a 16-character pattern name, a drum label whose
// tenth character is a digit, keys of digits only) sort like any other: each
// item stays, once, in key order, equal keys by the text of their places.
TEST_F(LibraryTest, SortKeepsEveryItemWhenKeysEndInDigits) {
  struct Case {
    const char* what;
    bool drums;
    std::vector<std::string> names;
    std::vector<int> order;  // old places in their new order
  };
  std::vector<std::string> groove{"Groove Pattern 1"};
  for (int i = 1; i <= 11; ++i) groove.push_back("Fill " + std::to_string(100 + i));
  std::vector<int> grooveOrder;
  for (int i = 1; i <= 11; ++i) grooveOrder.push_back(i);
  grooveOrder.push_back(0);
  const Case cases[] = {
      {"a first pattern name ending in 1, 12 items", false, groove, grooveOrder},
      {"pattern names of digits", false,
       {"9999999999999999", "0000000000000001", "9999999999999999", "1234567890123456"}, {1, 3, 0, 2}},
      {"drum labels with a digit in the tenth place", true,
       {"Kick 12345 deep", "Kick 1234", "Snare 0001", "kick 12345", "Kick 12345"}, {1, 0, 3, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemLibrary& lib = c.drums ? drums() : patterns();
    std::vector<Bytes> items;
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      Bytes item = c.drums ? DrumItem(c.names[i], static_cast<int>(i)) : PatternItem(c.names[i]);
      if (!c.drums) rec::Set(item, 320, static_cast<int>(i));  // tells equal names apart
      items.push_back(item);
    }
    test::PutItems(lib, items);
    const std::vector<Bytes> before = lib.Items();
    lib.Sort();
    ASSERT_EQ(lib.Items().size(), before.size());
    std::vector<int> order;
    for (const Bytes& item : lib.Items()) order.push_back(rec::Get(item, c.drums ? 1 : 320));
    EXPECT_EQ(order, c.order);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(lib.Items()[i], before[static_cast<std::size_t>(order[i])]);
  }
}

// A library larger than a thousand items whose keys are all digits: every
// item stays (the places follow the keys without being read back from them).
TEST_F(LibraryTest, SortOfALargeLibraryOfDigitKeys) {
  std::vector<Bytes> items;
  for (int i = 0; i < 1001; ++i) {
    Bytes item = PatternItem(i % 2 ? "1111111111111111" : "9999999999999999");
    rec::Set(item, 319, i / 256);
    rec::Set(item, 320, i % 256);
    items.push_back(item);
  }
  test::PutItems(patterns(), items);
  std::vector<Bytes> before = patterns().Items();
  patterns().Sort();
  ASSERT_EQ(patterns().Items().size(), 1001u);
  std::vector<Bytes> after = patterns().Items();
  EXPECT_EQ(rec::Mid(after[499], 1, 16), "1111111111111111");
  EXPECT_EQ(rec::Mid(after[500], 1, 16), "9999999999999999");
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_TRUE(after == before);
}

TEST_F(LibraryTest, SaveWithAShortPathAsksForOne) {
  Fill(drums(), 2);
  ASSERT_TRUE(WriteWholeFile(s.dir.path() / "a.dt", drums().BytesToSave()));
  ASSERT_TRUE(drums().FileCommands().LoadFile((s.dir.path() / "a.dt").string()));
  const std::string target = (s.dir.path() / "lib.DTL").string();
  chooser.Answers = {target};
  drums().FileCommands().Save();
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(target, written));
  EXPECT_EQ(written.size(), 224u);
  EXPECT_FALSE(drums().IsChanged());
  // A path in capitals is written without asking.
  Fill(drums(), 3);
  drums().FileCommands().Save();
  EXPECT_EQ(chooser.Shown.size(), 1u);
  ASSERT_TRUE(ReadWholeFile(target, written));
  EXPECT_EQ(written.size(), 336u);
  EXPECT_EQ(drums().Caption(), "Triton KBD Drum Sound Library - " + target);
  test::PutItems(patterns(), {PatternItem("P")});
  SaveAs(patterns(), "x.ptl");
  EXPECT_EQ(patterns().Caption(), "Triton KBD Pattern Library - " + patterns().FileName());
}

TEST_F(LibraryTest, SendingRefusesGmKitsAndPresets) {
  test::PutItems(drums(), {DrumItem("x")});
  s.app.State().Edit.CurrentDrumKit = 64;
  drums().SendItem(1);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], "Current Drum Kit is ROM Drumkit!\nSelect User Drum Kit first.");
  test::PutItems(patterns(), {PatternItem("Pat")});
  s.app.State().Edit.CurrentPattern = 3;
  patterns().SendItem(1);
  ASSERT_EQ(s.prompts.Messages.size(), 2u);
  EXPECT_EQ(s.prompts.Messages[1], "Current pattern is not a User Pattern!\nSelect User Pattern first.");
  EXPECT_TRUE(s.SentWith(0x53).empty());
  EXPECT_TRUE(s.SentWith(0x69).empty());
}

TEST_F(LibraryTest, SendingAPatternAsksUntilToldNotTo) {
  test::PutItems(patterns(), {PatternItem("Pat")});
  s.app.State().Edit.CurrentPattern = 7;
  s.prompts.Answers = {false};
  patterns().SendItem(1);
  EXPECT_TRUE(s.SentWith(0x69).empty());
  s.prompts.TickDoNotShowAgain = true;
  patterns().SendItem(1);
  ASSERT_EQ(s.SentWith(0x69).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x69)[0], 8), 2);  // user pattern 2
  // The editor's pattern takes it on the instrument's ACK.
  s.Pump();
  EXPECT_EQ(rec::Mid(s.app.Image().Pattern(7), 1, 3), "Pat");
  patterns().SendItem(1);
  EXPECT_EQ(s.prompts.Questions.size(), 2u);
  EXPECT_EQ(s.SentWith(0x69).size(), 2u);
}

TEST_F(LibraryTest, SendingADrumSoundPastesTheKey) {
  ASSERT_EQ(s.app.Image().PutDrumKit(3, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 3;
  s.app.Drums().CurrentDrumKey = 60;
  Bytes key(32, '\0');
  rec::Set(key, 4, 40);
  test::PutItems(drums(), {MakeDrumLibraryRecord(key, "snare")});
  drums().SendItem(1);
  EXPECT_EQ(DrumKeyRecordOf(s.app.Image().DrumKit(3), 60), key);
  EXPECT_FALSE(s.SentWith(0x53).empty());
}

TEST_F(LibraryTest, AddCurrentAndRename) {
  ASSERT_EQ(s.app.Image().PutDrumKit(3, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 3;
  drums().AddCurrent();
  ASSERT_EQ(drums().Items().size(), 1u);
  EXPECT_EQ(drums().Items()[0].size(), 112u);
  EXPECT_EQ(drums().NameOf(drums().Items()[0]).substr(0, 9), " ROM:000 ");
  drums().Rename(1, std::string(90, 'z'));
  EXPECT_EQ(drums().NameOf(drums().Items()[0]), std::string(80, 'z'));
  test::PutItems(patterns(), {PatternItem("Old")});
  patterns().Rename(1, "New");
  EXPECT_EQ(patterns().NameOf(patterns().Items()[0]), "New             ");
  s.app.State().Edit.CurrentPattern = 2;
  patterns().AddCurrent();
  EXPECT_EQ(patterns().Items().size(), 1u);
  EXPECT_EQ(s.prompts.Questions.back(), "Current pattern is not a User Pattern!");
}

TEST_F(LibraryTest, EditMenuAndListFile) {
  Fill(patterns(), 2);
  patterns().CurrentRow = 0;
  LibraryEditMenu m = patterns().PrepareEditMenu();
  EXPECT_FALSE(m.Copy);
  EXPECT_FALSE(m.PasteAdd);
  test::PutItems(patterns(), {PatternItem("A")});
  patterns().CurrentRow = 1;
  patterns().Copy();
  m = patterns().PrepareEditMenu();
  EXPECT_TRUE(m.Copy && m.Cut && m.Delete && m.PasteAdd);

  WriteWholeFile(s.dir.path() / "drm_lib.ini", "one\r\ntwo\r\n");
  drums().Loaded();
  EXPECT_EQ(drums().IniLines, (std::vector<std::string>{"one", "two"}));
  drums().IniLines.push_back("three");
  drums().Unloaded();
  Bytes text;
  ReadWholeFile(s.dir.path() / "drm_lib.ini", text);
  EXPECT_EQ(text, "one\r\ntwo\r\nthree\r\n");
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A library grown past the largest library file (by pasting) is not saved:
// Save and Save As say so and write nothing, and the library stays in
// memory, marked changed, under the name and caption of the file it came
// from. New and Load Library, told to save it first, stop there. Made
// smaller again, it saves. (The two libraries share this
// code; the pattern library, of fewer and larger items, is the quicker.)
TEST_F(LibraryTest, ALibraryLargerThanAnyLibraryFileIsNotSavedAndStaysChanged) {
  for (ItemLibrary* lib : {&patterns()}) {
    const std::string ext = lib->Kind().Extension;
    SCOPED_TRACE(ext);
    const std::size_t size = static_cast<std::size_t>(lib->Kind().ItemSize);
    const std::size_t most = kLibraryFileCap.Max / size;  // the items of the largest library file
    const Bytes item = lib->Kind().Item == LibraryItem::DrumSound ? DrumItem("Kick") : PatternItem("Groove");
    const std::string full = (s.dir.path() / ("full." + ext)).string();
    {
      Bytes file;
      file.reserve(most * size);
      for (std::size_t i = 0; i < most; ++i) file += item;
      ASSERT_TRUE(WriteWholeFile(full, file));
    }
    chooser.Answers = {full};
    lib->MENUSHORT('o');
    ASSERT_EQ(lib->Items().size(), most);
    lib->CurrentRow = lib->SelectionEnd = 1;
    lib->MENUSHORT('c');
    lib->MENUSHORT('v');
    ASSERT_EQ(lib->Items().size(), most + 1);
    ASSERT_TRUE(lib->IsChanged());
    const std::string caption = lib->Caption();
    auto kept = [&] {
      EXPECT_EQ(lib->Items().size(), most + 1);
      EXPECT_TRUE(lib->IsChanged());
      EXPECT_EQ(lib->FileName(), full);
      EXPECT_EQ(lib->Caption(), caption);
      EXPECT_EQ(std::filesystem::file_size(full), most * size);
    };

    s.prompts.Messages.clear();
    lib->MENUSHORT('s');
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.prompts.Messages[0], FileTooLargeToSaveMessage(full, (most + 1) * size, kLibraryFileCap));
    kept();
    const std::string other = (s.dir.path() / ("other." + ext)).string();
    chooser.Answers = {other};
    lib->FileCommands().SaveAs();
    EXPECT_EQ(s.prompts.Messages.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(other));
    kept();

    const std::size_t shown = chooser.Shown.size();
    s.prompts.SaveAnswers = {SaveAnswer::Save};
    lib->FileCommands().New();
    kept();
    s.prompts.SaveAnswers = {SaveAnswer::Save};
    chooser.Answers = {full};
    lib->MENUSHORT('o');
    EXPECT_EQ(chooser.Shown.size(), shown) << "no file is chosen while the changes are not saved";
    kept();
    EXPECT_EQ(s.prompts.Messages.size(), 4u);

    lib->CurrentRow = lib->SelectionEnd = 1;
    lib->MENUSHORT('.');
    lib->MENUSHORT('s');
    EXPECT_FALSE(lib->IsChanged());
    EXPECT_EQ(std::filesystem::file_size(full), most * size);
    test::PutItems(*lib, {});
    std::filesystem::remove(full);
  }
}

}  // namespace
}  // namespace pel
