// The library file commands on a library of four-byte records: what each
// command asks, when the library takes a file's name, and what a save that
// did not happen stops.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/changed_documents.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/library_files.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Records of four bytes; a file whose length is no multiple of four, or
// holding a record "bad!", is refused; one starting with "DMG!" is read in
// part; records "skip" are left out when filed. Add is its edit.
class FourByteLibrary : public LibraryFile {
 public:
  FourByteLibrary(FileDialog& dialogs, Prompts& prompts) : LibraryFile(dialogs, prompts), prompts_(prompts) {}
  void Add(const Bytes& record) {
    Records.push_back(record);
    MarkChanged();
  }
  LibraryFileForm Form() const override { return Shape; }
  std::optional<LibraryFileContents> ReadFile(const std::string& path) override {
    Bytes data;
    if (!ReadFileReporting(path, data, kLibraryFileCap, prompts_)) return std::nullopt;
    if (data.size() % 4 != 0) {
      prompts_.ShowMessage(LibraryNotLoadedMessage(path, "Not four-byte records."));
      return std::nullopt;
    }
    LibraryFileContents out;
    for (std::size_t i = 0; i < data.size(); i += 4) out.Records.push_back(data.substr(i, 4));
    if (data.starts_with("DMG!")) out.Damage = "Damaged.";
    return out;
  }
  void Clear() override { Records.clear(); }
  RecordsTaken TakeRecords(const std::vector<Bytes>& records, LibraryTake) override {
    RecordsTaken out;
    for (const Bytes& r : records) {
      if (r == "skip") {
        ++out.LeftOut;
        out.Why = "it says skip";
      } else if (std::find(Records.begin(), Records.end(), r) == Records.end()) {
        // An exact copy of a record held is not taken again.
        Records.push_back(r);
        ++out.Taken;
      }
    }
    return out;
  }
  Bytes BytesToSave() const override {
    Bytes data;
    for (const Bytes& r : Records) data += r;
    return data;
  }
  std::string ReaderFault(const Bytes& content) const override {
    for (std::size_t i = 0; i + 4 <= content.size(); i += 4)
      if (content.compare(i, 4, "bad!") == 0) return "record " + std::to_string(i / 4 + 1) + " says bad";
    return {};
  }

  LibraryFileForm Shape{.Extension = "fbl",
                       .OpenKind = 9,
                       .SaveKind = 10,
                       .NewQuestion = "New?",
                       .LoadQuestion = "Load?",
                       .QuitQuestion = "Quit?",
                       .RecordsWord = "records",
                       .StartCaption = "Four-byte library",
                       .ModelName = "Test",
                       .NewCaption = " new library",
                       .LoadedCaption = " loaded - ",
                       .SavedCaption = " saved - "};
  std::vector<Bytes> Records;

 private:
  Prompts& prompts_;
};

class LibraryFileCommandsTest : public ::testing::Test {
 protected:
  LibraryFileCommandsTest() : dialogs(profile, &chooser), lib(dialogs, prompts), files(lib.FileCommands()) {}
  fs::path Write(const std::string& name, const Bytes& data) {
    const fs::path path = dir.path() / name;
    EXPECT_TRUE(WriteWholeFile(path, data));
    return path;
  }
  test::TempDir dir;
  ModelProfile profile;
  ScriptedFileChooser chooser;
  FileDialog dialogs;
  RecordingPrompts prompts;
  FourByteLibrary lib;
  LibraryFileCommands& files;
};

TEST(LibraryFileNames, TheExtensionIsTheNamesOwnAnyCase) {
  const struct {
    const char* path;
    bool has;
  } cases[] = {{"/a/lib.tlp", true},  {"/a/LIB.TLP", true},     {"/a/x.y.Tlp", true},  {"/a/lib.tlpx", false},
               {"/a/.tlp", false},    {"/a/tlp", false},        {"/a.tlp/lib", false}, {"/a/libtlp", false},
               {"lib.tlp", true},     {"/a/lib.tlp.bak", false}};
  for (const auto& c : cases) EXPECT_EQ(HasExtension(c.path, "tlp"), c.has) << c.path;
  EXPECT_TRUE(HasExtension("/m/bank._ml", "_ml"));
}

// Save As: a name of another kind brings the chooser back, a name without an
// extension takes the library's, Cancel leaves everything as it was; the
// name is the library's only once written. A failed write says so.
TEST_F(LibraryFileCommandsTest, SaveAsNamesTheLibraryOnlyOnceWritten) {
  lib.Add("abcd");
  chooser.Answers = {(dir.path() / "a.txt").string(), std::nullopt};
  EXPECT_FALSE(files.Save());
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_TRUE(lib.IsChanged());
  EXPECT_FALSE(fs::exists(dir.path() / "a.txt"));

  chooser.Answers = {(dir.path() / "gone" / "x.fbl").string()};
  EXPECT_FALSE(files.SaveAs());
  EXPECT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_TRUE(lib.IsChanged());

  chooser.Answers = {(dir.path() / "mine").string()};
  EXPECT_TRUE(files.SaveAs());
  EXPECT_EQ(lib.FileName(), (dir.path() / "mine.fbl").string());
  EXPECT_EQ(lib.Naming(), LibraryNaming::Saved);
  EXPECT_FALSE(lib.IsChanged());
  Bytes back;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "mine.fbl", back));
  EXPECT_EQ(back, "abcd");

  // Save writes a name of the library's kind, in any case, without asking.
  chooser.Answers = {(dir.path() / "UPPER.FBL").string()};
  EXPECT_TRUE(files.SaveAs());
  ASSERT_TRUE(fs::remove(dir.path() / "UPPER.FBL"));
  chooser.Shown.clear();
  EXPECT_TRUE(files.Save());
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_TRUE(fs::exists(dir.path() / "UPPER.FBL"));
}

// New, Load Library, a file loaded by its name and a replacing drop ask the
// one Yes/No/Cancel question: Cancel stops and changes nothing, Yes whose
// save does not happen stops, No goes on without saving. A file loaded or
// dropped that will be refused says why and asks nothing.
TEST_F(LibraryFileCommandsTest, TheQuestionBeforeAReplacementStopsAtCancelAndAtASaveThatDidNotHappen) {
  const fs::path other = Write("other.fbl", "wxyz");
  lib.Shape.DropReplaces = true;
  const struct {
    const char* what;
    std::function<bool()> run;
    const char* question;
  } roads[] = {{"New", [&] { return files.New(); }, "New?"},
               {"Load Library",
                [&] {
                  chooser.Answers.push_back(other.string());
                  return files.LoadLibrary();
                },
                "Load?"},
               {"load of a file", [&] { return files.LoadFile(other.string()); }, "Load?"},
               {"drop", [&] { return files.Drop(other.string()); }, "Load?"}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    prompts.SaveAnswers = {SaveAnswer::Discard};
    ASSERT_TRUE(files.New());
    lib.Add("abcd");
    prompts.Questions.clear();
    chooser.Shown.clear();
    prompts.SaveAnswers = {SaveAnswer::Cancel};
    chooser.Answers.clear();
    EXPECT_FALSE(road.run());
    // A library with no file yet is named by its question alone: no empty line.
    EXPECT_EQ(prompts.Questions, std::vector<std::string>{road.question});
    EXPECT_TRUE(chooser.Shown.empty());
    EXPECT_EQ(lib.Records, std::vector<Bytes>{"abcd"});
    EXPECT_TRUE(lib.IsChanged());
    EXPECT_EQ(lib.FileName(), "");

    prompts.SaveAnswers = {SaveAnswer::Save};
    chooser.Answers = {std::nullopt};  // the Save As chooser
    EXPECT_FALSE(road.run());
    EXPECT_EQ(prompts.Questions.size(), 2u);
    EXPECT_EQ(lib.Records, std::vector<Bytes>{"abcd"});
    EXPECT_TRUE(lib.IsChanged());

    prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers.clear();
    EXPECT_TRUE(road.run());
    EXPECT_FALSE(lib.IsChanged());
    EXPECT_EQ(lib.Records, std::string(road.what) == "New" ? std::vector<Bytes>{} : std::vector<Bytes>{"wxyz"});
  }
  // A refused file, loaded or dropped, changes nothing and asks nothing.
  lib.Records.clear();
  lib.Add("wxyz");
  prompts.Messages.clear();
  prompts.Questions.clear();
  const fs::path odd = Write("odd.fbl", "abc");
  EXPECT_FALSE(files.LoadFile(odd.string()));
  EXPECT_FALSE(files.Drop(odd.string()));
  EXPECT_EQ(prompts.Messages.size(), 2u);
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_EQ(lib.Records, std::vector<Bytes>{"wxyz"});
  EXPECT_TRUE(lib.IsChanged());
}

// Save As proposes a name it takes: a library named after a file of another
// kind proposes that file's stem with the library's extension, and so does a
// name of another kind typed into the chooser when it comes back.
TEST_F(LibraryFileCommandsTest, SaveAsProposesTheNameWithTheLibrarysExtension) {
  const fs::path bank = Write("bankA.tpb", "abcd");
  ASSERT_TRUE(files.LoadFile(bank.string()));
  EXPECT_FALSE(lib.IsChanged());
  const std::string proposed = (dir.path() / "bankA.fbl").string();
  chooser.Answers = {proposed};
  EXPECT_TRUE(files.Save());
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(chooser.Shown[0].ProposedName, proposed);
  EXPECT_EQ(lib.FileName(), proposed);
  Bytes back;
  ASSERT_TRUE(ReadWholeFile(proposed, back));
  EXPECT_EQ(back, "abcd");

  chooser.Shown.clear();
  chooser.Answers = {(dir.path() / "notes.txt").string(), std::nullopt};
  EXPECT_FALSE(files.SaveAs());
  ASSERT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(chooser.Shown[1].ProposedName, (dir.path() / "notes.fbl").string());
  // A name of the library's kind, and none, are proposed as they stand.
  const fs::path own = Write("Own.FBL", "abcd");
  for (const std::string& name : {std::string(), own.string()}) {
    if (name.empty())
      ASSERT_TRUE(files.New());
    else
      ASSERT_TRUE(files.LoadFile(name));
    ASSERT_EQ(lib.FileName(), name);
    chooser.Shown.clear();
    chooser.Answers = {std::nullopt};
    EXPECT_FALSE(files.SaveAs());
    ASSERT_EQ(chooser.Shown.size(), 1u);
    EXPECT_EQ(chooser.Shown[0].ProposedName, name);
  }
}

// A file read in part, or whose records are not all filed, names no library
// and says what was lost. Import and a merging drop keep the library's own
// name (none if it had none), whether records were left out or not: the
// imported file is a source, never where the merged library is saved.
TEST_F(LibraryFileCommandsTest, AFileNotTakenWholeNamesNoLibrary) {
  const fs::path whole = Write("whole.fbl", "abcdefgh");
  const fs::path damaged = Write("damaged.fbl", "DMG!abcd");
  const fs::path skipping = Write("skipping.fbl", "abcdskipskip");
  EXPECT_TRUE(files.LoadFile(whole.string()));
  EXPECT_EQ(lib.FileName(), whole.string());
  EXPECT_FALSE(lib.IsChanged());
  EXPECT_TRUE(prompts.Messages.empty());

  EXPECT_TRUE(files.LoadFile(damaged.string()));
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_TRUE(lib.IsChanged());
  prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard};  // the loads that replace it
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], damaged.string() + "\nDamaged.\nThe file is left as it is: Save asks for a file name.");

  EXPECT_TRUE(files.LoadFile(skipping.string()));
  EXPECT_EQ(lib.FileName(), "");
  ASSERT_EQ(prompts.Messages.size(), 2u);
  EXPECT_EQ(prompts.Messages[1], skipping.string() +
                                     "\n2 records of this file were left out: it says skip.\nThe file is left as it "
                                     "is: Save asks for a file name.");

  const fs::path own = Write("own.fbl", "");
  ASSERT_TRUE(files.LoadFile(own.string()));
  prompts.Questions.clear();
  EXPECT_TRUE(files.Drop(skipping.string()));  // merges: no question
  EXPECT_EQ(lib.FileName(), own.string());
  EXPECT_EQ(prompts.Messages.back(), skipping.string() +
                                         "\n2 records of this file were left out: it says skip.\nThe library keeps "
                                         "its own file name.");
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(files.ImportFile(whole.string()));
  EXPECT_EQ(lib.FileName(), own.string());
  EXPECT_TRUE(lib.IsChanged());
  prompts.SaveAnswers = {SaveAnswer::Discard};
  ASSERT_TRUE(files.New());
  EXPECT_TRUE(files.Drop(whole.string()));
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_EQ(lib.Naming(), LibraryNaming::None);
}

// Import and a merging drop of a file whose records the library holds
// already take nothing and leave the library unchanged, so nothing is asked
// at quit; one record new to it marks it changed.
TEST_F(LibraryFileCommandsTest, ImportingOnlyRecordsTheLibraryHoldsLeavesItUnchanged) {
  const fs::path own = Write("own.fbl", "abcdefgh");
  const fs::path more = Write("more.fbl", "efghijkl");
  EXPECT_TRUE(files.LoadFile(own.string()));
  ASSERT_FALSE(lib.IsChanged());
  EXPECT_TRUE(files.ImportFile(own.string()));
  EXPECT_TRUE(files.Drop(own.string()));
  EXPECT_EQ(lib.Records, (std::vector<Bytes>{"abcd", "efgh"}));
  EXPECT_FALSE(lib.IsChanged());
  EXPECT_TRUE(files.MayDrop(DocumentDrop::Quit));
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_TRUE(files.ImportFile(more.string()));
  EXPECT_EQ(lib.Records, (std::vector<Bytes>{"abcd", "efgh", "ijkl"}));
  EXPECT_TRUE(lib.IsChanged());
  // A library changed before stays changed, whatever the import takes.
  EXPECT_TRUE(files.ImportFile(own.string()));
  EXPECT_TRUE(lib.IsChanged());
}

// The question at quit: nothing for an unchanged library; Yes saves (and a
// save that does not happen keeps the program), No goes on, Cancel stays.
TEST_F(LibraryFileCommandsTest, TheQuitQuestionAnswers) {
  EXPECT_TRUE(files.MayDrop());
  EXPECT_TRUE(prompts.Questions.empty());
  lib.Add("abcd");
  prompts.SaveAnswers = {SaveAnswer::Cancel, SaveAnswer::Discard, SaveAnswer::Save, SaveAnswer::Save};
  EXPECT_FALSE(files.MayDrop());
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{"Quit?"});
  EXPECT_TRUE(files.MayDrop());
  EXPECT_TRUE(lib.IsChanged());
  chooser.Answers = {std::nullopt};
  EXPECT_FALSE(files.MayDrop());
  chooser.Answers = {(dir.path() / "kept.fbl").string()};
  EXPECT_TRUE(files.MayDrop());
  EXPECT_FALSE(lib.IsChanged());
  EXPECT_TRUE(fs::exists(dir.path() / "kept.fbl"));
}

// A library its own reader would refuse is not written, whichever road asks
// (Save to its file, Save As, the save at quit): the message
// says why, the file stays as it was, and the library keeps its records,
// name and changed mark; what was to follow the save stops.
TEST_F(LibraryFileCommandsTest, ALibraryItsReaderWouldRefuseIsNotSaved) {
  const fs::path own = Write("own.fbl", "abcd");
  ASSERT_TRUE(files.LoadFile(own.string()));
  lib.Add("bad!");
  const std::string refused = own.string() +
                              "\nThe library is not saved: record 2 says bad.\nIts own Load would refuse that file. "
                              "The library keeps its changes.";
  EXPECT_FALSE(files.Save());
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{refused});
  Bytes still;
  ASSERT_TRUE(ReadWholeFile(own, still));
  EXPECT_EQ(still, "abcd");
  EXPECT_EQ(lib.FileName(), own.string());
  EXPECT_TRUE(lib.IsChanged());

  const fs::path other = dir.path() / "other.fbl";
  chooser.Answers = {other.string()};
  EXPECT_FALSE(files.SaveAs());
  EXPECT_FALSE(fs::exists(other));
  EXPECT_EQ(lib.FileName(), own.string());
  prompts.SaveAnswers = {SaveAnswer::Save};
  EXPECT_FALSE(files.MayDrop());
  EXPECT_EQ(prompts.Messages.size(), 3u);
  EXPECT_EQ(lib.Records, (std::vector<Bytes>{"abcd", "bad!"}));
  EXPECT_TRUE(lib.IsChanged());

  // Without the record it is written again.
  lib.Records.pop_back();
  EXPECT_TRUE(files.Save());
  EXPECT_FALSE(lib.IsChanged());
}

// The records offered to a library from elsewhere: those the reader's rule
// finds a fault in are left out, and the message names the first and why.
TEST(LibraryRecordsToAdd, RecordsOfAnotherFormAreLeftOutAndTheFirstNamed) {
  auto fault = [](std::string_view r) { return r.starts_with("x") ? "its first byte is x" : std::string(); };
  const struct {
    std::vector<Bytes> offered;
    std::vector<Bytes> taken;
    std::string refusal;
  } cases[] = {
      {{}, {}, ""},
      {{"a", "b"}, {"a", "b"}, ""},
      {{"x1"}, {}, "This sound was not added to the library: its first byte is x.\nA library file holding it could "
                   "not be loaded again."},
      {{"a", "x2", "b"}, {"a", "b"}, "Of the 3 sounds, sound 2 was not added to the library: its first byte is x.\n"
                                     "A library file holding it could not be loaded again."},
      {{"a", "x2", "x3"}, {"a"}, "2 of the 3 sounds were not added to the library; the first, sound 2: its first "
                                 "byte is x.\nA library file holding them could not be loaded again."},
  };
  for (const auto& c : cases) {
    const RecordsToAdd out = CheckRecordsToAdd(c.offered, "sound", fault);
    EXPECT_EQ(out.Records, c.taken);
    EXPECT_EQ(out.Refusal, c.refusal);
  }
}

}  // namespace
}  // namespace pel
