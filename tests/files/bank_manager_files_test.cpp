// A Bank Manager image as a document, without its window: the Bank Manager's
// commands open, edit, save and empty it, and its one notification tells
// what shows it each time its changed mark or its name changes, and only
// then. What the user cancels leaves the image, its mark and its name.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "banks/working_store.h"
#include "files/all_data_file.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/image_parts.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// Anyone may read the images; only their documents write them.
static_assert(std::is_same_v<decltype(std::declval<BankManagerImages&>().Image(0)), const TritonImage*>);

const AllDataStamp kStamp{"1.2.3", "d", "t"};

class BankManagerFileTest : public ::testing::Test {
 protected:
  BankManagerFileTest() {
    app.ChooseModel(kModelTritonStudio, false);
    app.FileDialogs().SetChooser(&chooser);
    manager.CurrentImage = 1;
    document().Listen(this, [this] { shown.push_back(document().DocumentName() + document().ChangedMark()); });
    // The editor's image as the start makes it in an empty working folder.
    LoadWorkingStore(app);
    prompts.Messages.clear();
    const TritonImage image = MakeImageFromEditor(app.Image());
    EXPECT_TRUE(WriteWholeFile(file, BuildAllDataFile(app.Profile(), image, kStamp)));
  }
  ~BankManagerFileTest() override { document().StopListening(this); }
  BankManagerImageFile& document() { return app.BankManagerFile(1); }
  // What the notifications showed since the last look.
  std::vector<std::string> Shown() { return std::exchange(shown, {}); }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  ScriptedFileChooser chooser;
  BankManager manager{app};
  std::vector<std::string> shown;
  const std::string file = (dir.path() / "bank.tri").string();
};

TEST_F(BankManagerFileTest, TheMarkFollowsLoadEditSaveAndCancel) {
  // Load: named after the file, unchanged. The same file again changes
  // neither the mark nor the name: nothing is told.
  chooser.Answers = {file};
  manager.LoadFromFile();
  EXPECT_EQ(Shown(), std::vector<std::string>{file});
  chooser.Answers = {file};
  manager.LoadFromFile();
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(document().IsChanged());

  // An edit marks it, once; a second edit or one that changes nothing (the
  // same name again) tells nothing more.
  manager.CommitRename(0, 0, "Edited");
  EXPECT_EQ(Shown(), std::vector<std::string>{file + " (changed)"});
  manager.CommitRename(0, 1, "Edited Too");
  manager.CommitRename(0, 1, "Edited Too");
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(document().IsChanged());

  // Cancel at New's question: nothing is done, nothing is told.
  const Bytes edited = BuildAllDataFile(app.Profile(), manager.Image(), kStamp);
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  manager.New();
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_TRUE(BuildAllDataFile(app.Profile(), manager.Image(), kStamp) == edited);
  EXPECT_TRUE(document().IsChanged());
  EXPECT_TRUE(Shown().empty());
  // Cancel at the save chooser: the same.
  chooser.Answers = {std::nullopt};
  EXPECT_FALSE(manager.ImageFile().SaveAs());
  EXPECT_TRUE(document().IsChanged());
  EXPECT_TRUE(Shown().empty());

  // Save As: the new file's name, unchanged, told once. Saving it again
  // unchanged under the same name tells nothing.
  const std::string saved = (dir.path() / "saved.tri").string();
  chooser.Answers = {saved};
  ASSERT_TRUE(manager.ImageFile().SaveAs());
  EXPECT_EQ(Shown(), std::vector<std::string>{saved});
  EXPECT_FALSE(document().IsChanged());
  ASSERT_TRUE(manager.ImageFile().Save());
  EXPECT_TRUE(Shown().empty());
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(saved, written));
  TritonImage read(app.Profile(), RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(app.Profile(), read, written, prompts));
  EXPECT_EQ(read.Program(0, 0).substr(0, 16), "Edited          ");

  // New with the image unchanged: emptied, no file's, told once.
  manager.New();
  EXPECT_EQ(Shown(), std::vector<std::string>{""});
  EXPECT_FALSE(document().IsChanged());
  EXPECT_FALSE(manager.Image().ProgramBankPresent(0));
  EXPECT_EQ(manager.Image().GlobalSize, app.Profile().GlobalDataSize);
  manager.New();
  EXPECT_TRUE(Shown().empty());
}

// Which banks are shown is no change of the image: it marks nothing and
// tells nothing. A refused load tells nothing either.
TEST_F(BankManagerFileTest, ShowingABankOrARefusedFileTellsNothing) {
  chooser.Answers = {file};
  manager.LoadFromFile();
  Shown();
  manager.BnComClick(3);
  EXPECT_EQ(manager.Image().ShownProgramBank, 3);
  const std::string odd = (dir.path() / "odd.tri").string();
  ASSERT_TRUE(WriteWholeFile(odd, "not an image"));
  chooser.Answers = {odd, std::nullopt};
  manager.LoadFromFile();
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"This File is not supported!\nNot loaded."});
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(document().IsChanged());
  EXPECT_EQ(document().DocumentName(), file);
}

}  // namespace
}  // namespace pel
