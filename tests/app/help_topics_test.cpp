#include "app/help_topics.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(Tutorials, TopicsHaveTheirPages) {
  EXPECT_NE(TutorialAddress("prg_lib"), "");
  EXPECT_EQ(TutorialAddress("CMB_lib"), TutorialAddress("cmb_lib"));
  EXPECT_NE(TutorialAddress("cmb_arr"), TutorialAddress("cmb_lib"));
  EXPECT_NE(TutorialAddress("prg_gen"), "");
  EXPECT_EQ(TutorialAddress("other"), "");
}

}  // namespace
}  // namespace pel
