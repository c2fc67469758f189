#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "tools/drum_map_document.h"

namespace pel {
namespace {

std::vector<std::string> Kit() {
  std::vector<std::string> high;
  for (int k = 0; k < 128; ++k) high.push_back(" ROM:" + std::to_string(100 + k) + " Sound" + std::to_string(k));
  return high;
}

class DrumMapDocumentTest : public ::testing::Test {
 protected:
  DrumMapDocumentTest() : dialogs(profile, &chooser), map(prompts, dialogs) {
    map.Listen(this, [this] { ++told; });
  }
  ModelProfile profile;
  ScriptedFileChooser chooser;
  RecordingPrompts prompts;
  FileDialog dialogs;
  DrumMapDocument map;
  test::TempDir dir;
  int told = 0;
};

// The mark: set by Create and by every edit that changes the map (a scroll
// too: the order is saved), not by one that changes nothing; Esc in a box
// gives back the record and the mark it found; a save clears it and names
// the map after its file.
TEST_F(DrumMapDocumentTest, TheMarkFollowsWhatChangesTheMap) {
  EXPECT_FALSE(map.IsChanged());
  EXPECT_TRUE(map.MayDrop());  // nothing to ask: unchanged
  EXPECT_TRUE(prompts.Questions.empty());
  map.Create(DrumMapKind::Gm64, "002 Rock Kit        ", Kit());
  EXPECT_TRUE(map.IsChanged());
  EXPECT_EQ(map.DocumentName(), "002 Rock Kit");
  EXPECT_EQ(told, 1);

  const std::string path = (dir.path() / "rock.drm").string();
  chooser.Answers = {path};
  ASSERT_TRUE(map.Save());
  EXPECT_FALSE(map.IsChanged());
  EXPECT_EQ(map.DocumentName(), path);
  EXPECT_EQ(chooser.Shown.at(0).ProposedName, "002 Rock Kit");
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(path, file));
  EXPECT_EQ(file, map.Map().SaveImage());

  // The same name again, the same channel: nothing changed.
  const std::string name = map.Map().CellText(0, kDrumMapColSound);
  map.EditName(0, name);
  map.SetChannel(0, 1, true);
  EXPECT_FALSE(map.IsChanged());

  map.StartEdit(3);
  map.EditLevel(3, kDrumMapColLev1, "12");
  EXPECT_TRUE(map.IsChanged());
  map.CancelEdit();
  EXPECT_FALSE(map.IsChanged());
  EXPECT_EQ(map.Map().SaveImage(), file);

  map.Scroll();
  EXPECT_TRUE(map.IsChanged());
  map.Drop();
  EXPECT_FALSE(map.IsChanged());
  EXPECT_FALSE(map.Map().HasRows());
  EXPECT_EQ(map.DocumentName(), "");
}

// Esc in a box on a changed map gives the row back and keeps the mark. The
// start is the map's own and serves once: a second Esc, or one after a save
// or another edit, gives nothing back and leaves the mark as it is.
TEST_F(DrumMapDocumentTest, EscGivesTheRowBackAndKeepsTheMark) {
  map.Create(DrumMapKind::Gm64, "002 Rock Kit", Kit());
  const std::string level = map.Map().CellText(3, kDrumMapColLev1);
  map.StartEdit(3);
  map.EditLevel(3, kDrumMapColLev1, "12");
  ASSERT_NE(map.Map().CellText(3, kDrumMapColLev1), level);
  told = 0;
  map.CancelEdit();
  EXPECT_EQ(map.Map().CellText(3, kDrumMapColLev1), level);
  EXPECT_TRUE(map.IsChanged());
  EXPECT_EQ(told, 0);  // the mark did not move
  map.EditLevel(3, kDrumMapColLev1, "12");
  map.CancelEdit();  // the start served already
  EXPECT_EQ(map.Map().CellText(3, kDrumMapColLev1), "12");

  struct Case {
    const char* name;
    const char* level;
    std::function<void()> between;
    bool marked;
  };
  const std::string path = (dir.path() / "rock.drm").string();
  const Case cases[] = {
      {"a save", "7", [&] { chooser.Answers = {path}; ASSERT_TRUE(map.Save()); }, false},
      {"a channel", "8", [&] { map.SetChannel(5, 3, false); }, true},
      {"a scroll", "9", [&] { map.Scroll(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map.StartEdit(3);
    map.EditLevel(3, kDrumMapColLev1, c.level);
    c.between();
    const std::vector<Bytes> records = map.Map().Map.DrumMapRecords;
    map.CancelEdit();
    EXPECT_EQ(map.Map().Map.DrumMapRecords, records);
    EXPECT_EQ(map.IsChanged(), c.marked);
  }
}

// A save that fails says why and leaves the name and the mark; the next
// Save As proposes the file the map was saved to, whole.
TEST_F(DrumMapDocumentTest, AFailedSaveKeepsTheNameAndTheMark) {
  map.Create(DrumMapKind::Expanded, "010 Jazz Kit", Kit());
  const std::string saved = (dir.path() / "jazz.drm").string();
  chooser.Answers = {saved};
  ASSERT_TRUE(map.Save());
  map.SetOutput(2, 5, false);
  ASSERT_TRUE(map.IsChanged());
  chooser.Answers = {dir.path().string()};  // a folder
  prompts.SaveAnswers = {SaveAnswer::Save};
  EXPECT_FALSE(map.MayDrop(DocumentDrop::Replace));
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{"Save Cubase Drum Map?\n" + saved});
  EXPECT_EQ(chooser.Shown.at(1).ProposedName, saved);
  EXPECT_EQ(prompts.Messages.size(), 1u);
  EXPECT_TRUE(map.IsChanged());
  EXPECT_EQ(map.DocumentName(), saved);
}

}  // namespace
}  // namespace pel
