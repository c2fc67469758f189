#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/file_io.h"
#include "app/prompts.h"
#include "effects/effect_system.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// The effect library window saves through SaveEffectLibrary (its File menu's
// Save and Save As, and the save asked for before Load Library, New and a
// drop). The largest library it saves loads again whole; one record more is
// not saved: the message says so and the file stays as it was. (The window
// itself, with half a million rows, would take minutes to fill in a test.)
TEST(EffectLibraryFile, TheLargestLibrarySavedLoadsAgainAndALargerOneIsNotSaved) {
  test::TempDir dir;
  RecordingPrompts prompts;
  const std::size_t most = kLibraryFileCap.Max / kEffectLibraryRecordSize;
  std::vector<Bytes> records(most, Bytes(80, 'L') + Bytes(68, '\x07'));
  const std::string path = (dir.path() / "full.lfx").string();
  ASSERT_TRUE(SaveEffectLibrary(path, records, prompts));
  EXPECT_TRUE(prompts.Messages.empty());
  {
    Bytes content;
    ASSERT_EQ(ReadFileUpTo(path, content, kLibraryFileCap), CappedRead::Read);
    const auto back = ParseEffectLibrary(content);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->size(), most);
  }

  records.push_back(records.front());
  EXPECT_FALSE(SaveEffectLibrary(path, records, prompts));
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0],
            FileTooLargeToSaveMessage(path, (most + 1) * kEffectLibraryRecordSize, kLibraryFileCap));
  EXPECT_EQ(std::filesystem::file_size(path), most * kEffectLibraryRecordSize);
}

}  // namespace
}  // namespace pel
