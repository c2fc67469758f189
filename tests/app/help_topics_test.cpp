/*
 * Checks how a guide heading turns into its link anchor, and which guide section a tutorial topic
 * opens.
 */
#include "app/help_topics.h"

#include <gtest/gtest.h>

#include <utility>

namespace pel {
namespace {

TEST(Guide, HeadingAnchorsAreTheDocumentsLinks) {
  // Letters go to lower case, spaces become hyphens, colons and apostrophes vanish, while
  // underscores and hyphens already there stay.
  const std::pair<const char*, const char*> cases[] = {
      {"The main window", "the-main-window"},
      {"Connecting the instrument: Midi Setup", "connecting-the-instrument-midi-setup"},
      {"The sequencer's song set-up", "the-sequencers-song-set-up"},
      {"Keys_and F1", "keys_and-f1"},
      {"", ""},
  };
  for (const auto& [heading, anchor] : cases) EXPECT_EQ(HeadingAnchor(heading), anchor) << heading;
}

TEST(Guide, TutorialTopicsHaveTheirSections) {
  EXPECT_EQ(GuideSection("prg_lib"), "libraries-and-phantom-banks");
  // Topic names match in any case, and an unknown one gives an empty section.
  EXPECT_EQ(GuideSection("CMB_lib"), GuideSection("cmb_lib"));
  EXPECT_EQ(GuideSection("cmb_arr"), "combinations");
  EXPECT_EQ(GuideSection("prg_gen"), "tools");
  EXPECT_EQ(GuideSection("other"), "");
}

}  // namespace
}  // namespace pel
