/*
 * Checks the list captions built for patterns and drum kits from an image of the instrument's
 * memory. A caption joins a number with the stored 16-character name; built-in entries have fixed
 * names, and an index out of range gives an empty text.
 */
#include "app/item_names.h"

#include <gtest/gtest.h>

#include "app/model_profile.h"
#include "app/triton_image.h"
#include "support/records.h"

namespace pel {
namespace {

TEST(ItemNames, PatternNames) {
  ModelProfile p;
  SelectModel(p, kModelTriton, 0);
  TritonImage image(p, RecordWidth::Model);
  // PutPattern returns an empty text on success, so a refused record stops the test here.
  ASSERT_EQ(image.PutPattern(5, test::WithName(test::FormedPattern(1), "Initial Pattern xyz")), "");
  ASSERT_EQ(image.PutPattern(11, test::WithName(test::FormedPattern(2), "Short")), "");
  EXPECT_EQ(GetPatternName(image, 0), "P00 UP");
  EXPECT_EQ(GetPatternName(image, 4), "P04 RANDOM");
  // The first five indexes are presets P00 to P04, so index 5 is pattern 000 and index 11 is 006.
  // The 19-character name comes out cut to 16, and "Short" is padded to 16.
  EXPECT_EQ(GetPatternName(image, 5), "000 Initial Pattern ");
  EXPECT_EQ(GetPatternName(image, 11), "006 Short           ");
  EXPECT_EQ(GetPatternName(image, 12), "007 ");  // a pattern the image does not hold has no name yet
  EXPECT_EQ(GetPatternName(image, TritonImage::kMaxPatterns), "");
  EXPECT_EQ(GetPatternName(image, -1), "");
}

TEST(ItemNames, DrumKitNames) {
  struct Case {
    int model;
    int kit;
    const char* text;
  };
  // The GM kits start at a different number on each model. On the Studio they run from 144 to 152,
  // so 153 is already out of range. The images here are given no kits, so these names do not
  // depend on stored records.
  const Case cases[] = {
      {kModelTritonLE, 24, "24 (GM) STANDARD"},  {kModelTriton, 64, "64 (GM) STANDARD"},
      {kModelTritonStudio, 144, "144 (GM) STANDARD"}, {kModelTritonStudio, 152, "152 (GM) SFX"},
      {kModelTritonStudio, 153, ""},             {kModelTriton, -1, ""},
  };
  for (const Case& c : cases) {
    ModelProfile p;
    SelectModel(p, c.model, 0);
    const TritonImage image(p, RecordWidth::Model);
    EXPECT_EQ(GetDrumKitName(image, p, c.kit), c.text) << c.kit;
  }
  ModelProfile p;
  SelectModel(p, kModelTriton, 0);
  TritonImage image(p, RecordWidth::Model);
  ASSERT_EQ(image.PutDrumKit(1, test::WithName(test::FormedDrumKit(1), "My Kit")), "");
  EXPECT_EQ(GetDrumKitName(image, p, 1), "001 My Kit          ");
  EXPECT_EQ(GetDrumKitName(image, p, 5), "005 ");  // a kit not in the image has no name yet
}

}  // namespace
}  // namespace pel
