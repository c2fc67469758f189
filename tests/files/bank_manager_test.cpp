#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "banks/copy_buffers.h"
#include "banks/working_store.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/image_parts.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

class BankManagerTest : public ::testing::Test {
 protected:
  BankManagerTest() {
    app.ChooseModel(kModelTritonStudio, false);
    app.FileDialogs().SetChooser(&chooser);
    manager.CurrentImage = 1;
    manager.Window.RefreshGrids = [this] { ++refreshes; };
    // The editor's image as the start makes it in an empty working folder.
    LoadWorkingStore(app);
    prompts.Messages.clear();
    Open([this](TritonImage& image) { ASSERT_EQ(image.TakeWhole(MakeImageFromEditor(app.Image())), ""); });
  }
  // The shown image as a test needs it: the image as it is, changed by
  // `setUp`, opened whole (as a file opened into it would be).
  void Open(const std::function<void(TritonImage&)>& setUp) {
    TritonImage image = manager.Image();
    setUp(image);
    app.BankManagerFile(1).Opened(std::move(image), (dir.path() / "set-up.tri").string());
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  ScriptedFileChooser chooser;
  BankManager manager{app};
  int refreshes = 0;
};

// Every kit an image holds, with how many and whether present.
std::vector<Bytes> Kits(const TritonImage& image) {
  std::vector<Bytes> kits;
  for (int k = 0; k < TritonImage::kMaxDrumKits; ++k) kits.push_back(image.DrumKit(k));
  kits.push_back(std::to_string(image.LastDrumKit()) + (image.DrumKitsPresent() ? "+" : "-"));
  return kits;
}

TEST_F(BankManagerTest, PatternRowZeroIsTheFirstUserPattern) {
  const int first = app.Profile().FirstUserPattern;
  Open([&](TritonImage& image) { ASSERT_EQ(image.PutPattern(first, test::FormedPattern(4)), ""); });
  manager.Copy(3, 0);
  EXPECT_EQ(app.State().Copies.Pattern(), test::FormedPattern(4));
  EXPECT_EQ(manager.GridRows(3)[0][1], test::FormedPattern(4).substr(0, 16));
  manager.Paste(3, 2);
  EXPECT_EQ(manager.Image().Pattern(first + 2), test::FormedPattern(4));
}

// A file of no kind dropped on the kit grid changes nothing and says what it
// is not.
TEST_F(BankManagerTest, AFileOfNoKindDroppedOnTheKitGridSaysWhatItIsNot) {
  const auto path = dir.path() / "odd.bin";
  ASSERT_TRUE(WriteWholeFile(path, Bytes(1234, 'x')));
  const TritonImage before = manager.Image();
  manager.LoadDroppedFile(path.string(), 2);
  EXPECT_EQ(Kits(manager.Image()), Kits(before));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{path.string() +
                                                       "\nThis file is not a drum kit file of the Triton Studio (it is "
                                                       "1234 bytes long).\nNot loaded."});
  EXPECT_FALSE(app.BankManagerFile(1).IsChanged());
  EXPECT_EQ(refreshes, 0);
}

// An empty file is no whole image and no part file: dropped on the kit grid
// it says so and never empties the kits (a kit bank of no kits would).
TEST_F(BankManagerTest, AnEmptyFileDroppedOnTheKitGridSaysSoAndChangesNothing) {
  const auto path = dir.path() / "empty.tri";
  ASSERT_TRUE(WriteWholeFile(path, ""));
  Open([](TritonImage& image) { ASSERT_EQ(image.PutDrumKit(0, test::FormedDrumKit(7)), ""); });
  const TritonImage before = manager.Image();
  manager.LoadDroppedFile(path.string(), 2);
  EXPECT_EQ(Kits(manager.Image()), Kits(before));
  EXPECT_EQ(manager.Image().DrumKitTitle, before.DrumKitTitle);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{path.string() + "\nThis File is Empty!\nNot loaded."});
  EXPECT_EQ(refreshes, 0);
}

TEST_F(BankManagerTest, RenamingACombiCategoryRefillsTheCombinationGrid) {
  Open([](TritonImage& image) { ASSERT_EQ(image.PutGlobal(Bytes(870, ' ')), ""); });
  manager.BnComClick(2);
  manager.CommitRename(4, 19, "My Combis");
  EXPECT_EQ(rec::Mid(manager.Image().GlobalData(), 585, 16), "My Combis       ");
  EXPECT_EQ(manager.GridRows(4)[19][1], "My Combis       ");
  const int cat = rec::Get(manager.Image().Combi(2, 0), app.Profile().Combi.CategoryOffset) % 16;
  if (cat == 0) {
    EXPECT_EQ(manager.GridRows(1)[0][2], "My Combis       ");
  }
  EXPECT_GT(refreshes, 0);
}

TEST_F(BankManagerTest, SendingAMissingPartShowsItsMessageOnly) {
  manager.RemovePart(2);
  manager.SendImagePart(28, 0, 0);
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], "There is no Drumkit Data in current TRM!");
  EXPECT_TRUE(prompts.Questions.empty());
}

}  // namespace
}  // namespace pel
