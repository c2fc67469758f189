// The road every changed document goes, on a document that only remembers
// what was written: when the question is asked and what each answer does,
// where Save writes and when it asks, what the save chooser takes, and the
// registry asking every document in turn.
#include "app/changed_documents.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/window_registry.h"
#include "support/scripted_file_chooser.h"

namespace pel {
namespace {

// A document kept in ".memo" (or ".old") files; its writes land in Written,
// a path starting with "/full/" fails (the message window says so).
class MemoDocument : public FileDocument {
 public:
  MemoDocument(Prompts& prompts, FileDialog& dialogs) : FileDocument(prompts, dialogs), prompts_(prompts) {}
  std::string DocumentName() const override { return File.empty() ? "Memo 1" : File; }
  bool IsChanged() const override { return Changed; }

  std::string File;
  bool Changed = false;
  bool Ready = true;
  std::vector<std::string> Extensions{"memo", "old"};
  std::vector<std::string> Written;

 protected:
  std::string Question(DocumentDrop road) const override {
    return road == DocumentDrop::New ? "Save Memo before New?" : "Save Memo?";
  }
  std::string OwnFile() const override { return File; }
  DocumentSaveChooser SaveChooser() const override { return {12, Extensions, File}; }
  bool ReadyToSave() override {
    if (!Ready) prompts_.ShowMessage("Nothing to save!");
    return Ready;
  }
  bool WriteTo(const std::string& path) override {
    if (path.rfind("/full/", 0) == 0) {
      prompts_.ShowMessage(path + "\nThe disk is full.");
      return false;
    }
    Written.push_back(path);
    File = path;
    Changed = false;
    return true;
  }

 private:
  Prompts& prompts_;
};

class ChangedDocumentTest : public ::testing::Test {
 protected:
  ChangedDocumentTest() : dialogs(profile, &chooser), memo(prompts, dialogs) {}
  ModelProfile profile;
  ScriptedFileChooser chooser;
  FileDialog dialogs;
  RecordingPrompts prompts;
  MemoDocument memo;
};

// An unchanged document is dropped without a word; a changed one asks its
// question with its name, on the road that drops it. Yes saves, and a save
// that did not happen stops the road with the document still changed; No
// goes on and keeps nothing; Cancel stops.
TEST_F(ChangedDocumentTest, TheQuestionIsAskedOnlyAboutAChangeAndEachAnswerDoesItsPart) {
  EXPECT_TRUE(memo.MayDrop());
  EXPECT_TRUE(prompts.Questions.empty());

  memo.Changed = true;
  struct Case {
    const char* name;
    SaveAnswer answer;
    std::optional<std::string> chosen;  // the save chooser's answer, when it opens
    bool goesOn;
    bool stillChanged;
  } cases[] = {
      {"Cancel", SaveAnswer::Cancel, std::nullopt, false, true},
      {"No", SaveAnswer::Discard, std::nullopt, true, true},
      {"Yes, the chooser cancelled", SaveAnswer::Save, std::nullopt, false, true},
      {"Yes, the write failed", SaveAnswer::Save, "/full/a.memo", false, true},
      {"Yes, saved", SaveAnswer::Save, "/m/a.memo", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo.File.clear();
    memo.Changed = true;
    memo.Written.clear();
    prompts.Questions.clear();
    prompts.SaveAnswers = {c.answer};
    chooser.Shown.clear();
    chooser.Answers = {c.chosen};
    EXPECT_EQ(memo.MayDrop(DocumentDrop::Replace), c.goesOn);
    EXPECT_EQ(prompts.Questions, std::vector<std::string>{"Save Memo?\nMemo 1"});
    EXPECT_EQ(chooser.Shown.size(), c.answer == SaveAnswer::Save ? 1u : 0u);
    EXPECT_EQ(memo.IsChanged(), c.stillChanged);
    EXPECT_EQ(memo.Written.empty(), c.stillChanged);
  }
  EXPECT_EQ(memo.DropQuestion(DocumentDrop::New), "Save Memo before New?\n/m/a.memo");
}

// Save writes to the document's own file when its name has one of the
// document's extensions (any case), without asking; otherwise Save As asks.
TEST_F(ChangedDocumentTest, SaveWritesToItsOwnFileOnlyWhenTheNameIsOfItsKind) {
  const struct {
    const char* file;
    bool asks;
  } cases[] = {{"/m/a.memo", false}, {"/m/A.MEMO", false}, {"/m/b.old", false}, {"/m/a.txt", true},
               {"/m/a", true},       {"", true},           {"/m/.memo", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    memo.File = c.file;
    memo.Changed = true;
    memo.Written.clear();
    chooser.Shown.clear();
    chooser.Answers = {"/m/chosen.memo"};
    EXPECT_TRUE(memo.Save());
    EXPECT_EQ(chooser.Shown.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(memo.Written, std::vector<std::string>{c.asks ? "/m/chosen.memo" : c.file});
    EXPECT_FALSE(memo.IsChanged());
  }
}

// Save As proposes the document's name in its own kind, adds the document's
// extension to a name without one, and comes back for a name of another
// kind; Cancel writes nothing. A document that takes any name takes the
// chooser's. A document with nothing to save says so and opens no chooser.
TEST_F(ChangedDocumentTest, SaveAsTakesOnlyANameOfTheDocumentsKind) {
  memo.File = "/m/bankA.tpb";
  chooser.Answers = {"/m/other.txt", "/m/plain", std::nullopt};
  EXPECT_TRUE(memo.SaveAs());
  ASSERT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(chooser.Shown[0].ProposedName, "/m/bankA.memo");
  EXPECT_EQ(chooser.Shown[1].ProposedName, "/m/other.memo");
  EXPECT_EQ(memo.Written, std::vector<std::string>{"/m/plain.memo"});

  chooser.Answers = {std::nullopt};
  EXPECT_FALSE(memo.SaveAs());
  EXPECT_EQ(memo.Written.size(), 1u);

  memo.Extensions.clear();
  chooser.Answers = {"/m/bank.syx"};
  EXPECT_TRUE(memo.SaveAs());
  EXPECT_EQ(memo.Written.back(), "/m/bank.syx");
  memo.File = "/m/bank.syx";
  chooser.Shown.clear();
  chooser.Answers = {"/m/again.tpb"};
  EXPECT_TRUE(memo.Save());  // no kind of its own: Save always asks
  EXPECT_EQ(chooser.Shown.size(), 1u);

  memo.Ready = false;
  chooser.Shown.clear();
  EXPECT_FALSE(memo.SaveAs());
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(prompts.Messages.back(), "Nothing to save!");
}

// The quit and the model change ask every changed document in the order
// they were added, and stop at the first that keeps the program running.
TEST_F(ChangedDocumentTest, TheRegistryAsksEveryChangedDocumentInTurn) {
  MemoDocument second(prompts, dialogs), third(prompts, dialogs);
  WindowRegistry windows;
  for (MemoDocument* d : {&memo, &second, &third}) windows.AddDocument(*d);
  memo.Changed = third.Changed = true;
  memo.File = "/m/first.memo";
  third.File = "/m/third.memo";

  prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Cancel};
  EXPECT_FALSE(windows.MayDropDocuments());
  EXPECT_EQ(prompts.Questions, (std::vector<std::string>{"Save Memo?\n/m/first.memo", "Save Memo?\n/m/third.memo"}));

  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Save, SaveAnswer::Discard};
  EXPECT_TRUE(windows.MayDropDocuments());
  EXPECT_EQ(memo.Written, std::vector<std::string>{"/m/first.memo"});
  EXPECT_EQ(prompts.Questions.size(), 2u);
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  EXPECT_TRUE(windows.MayDropDocuments());  // the third was not saved: asked again
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{"Save Memo?\n/m/third.memo"});
}

}  // namespace
}  // namespace pel
