/*
 * Compares the Cakewalk and Cubase export texts with stored fixtures, and for further models with
 * known sizes and line counts. Most tests follow one path: select a model into a profile, build an
 * image from it, fill the image by a fixed rule, then build the text. Filling also writes the
 * category names into the profile, so it has to come before a text that groups by category. The
 * remaining tests change single category bytes or leave the image empty to reach the edge cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/model_profile.h"
#include "app/triton_image.h"
#include "tools/cakewalk_export.h"
#include "tools/cubase_script.h"
#include "tools/export_test_image.h"

namespace pel {
namespace {

// The code alone does not settle the model: Studio and Extreme share kModelTritonStudio and differ
// only in the flag.
struct ModelCase {
  int code;
  bool extreme;
};

ModelProfile Profile(ModelCase m) {
  ModelProfile p;
  // Set before SelectModel, so that the flag is already in place when the model is chosen.
  p.IsExtreme = m.extreme;
  SelectModel(p, m.code, 0);
  return p;
}

int Lines(const std::string& s) {
  int n = 0;
  // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty text. Only
  // full CR LF pairs count, so a last line without one is not counted.
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '\r' && s[i + 1] == '\n') ++n;
  return n;
}

// Where two texts first differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // With both ends given, the comparison stops at the end of the shorter text. If one text begins
  // with the other, the position is the shorter length, which substr still accepts for both.
  const auto m = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  const auto at = static_cast<std::size_t>(m.first - a.begin());
  // Shows up to 60 bytes of matching text before the difference: at byte 100 the excerpt covers
  // bytes 40 to 159. The test guards the unsigned subtraction near the start.
  const std::size_t from = at > 60 ? at - 60 : 0;
  return "at byte " + std::to_string(at) + ":\n got: " + a.substr(from, 120) + "\nwant: " + b.substr(from, 120);
}

// Copies both arguments so that each is evaluated once. A fixture that cannot be read arrives as
// an empty text and stops the test with its own message. The comparison is a plain == so that a
// failure prints a short excerpt and not two whole files. ASSERT returns from the function, so the
// macro fits only in functions returning void.
#define EXPECT_SAME_TEXT(got, want)                                            \
  do {                                                                         \
    const std::string g_ = (got), w_ = (want);                                 \
    ASSERT_FALSE(w_.empty()) << "fixture missing";                             \
    EXPECT_TRUE(g_ == w_) << FirstDifference(g_, w_);                          \
  } while (0)

TEST(CakewalkExport, InstrumentFileOfTheKeyboardEqualsTheFixture) {
  ModelProfile p = Profile({kModelTriton, false});
  TritonImage image(p, RecordWidth::Model);
  ASSERT_EQ(test::FillExportImage(image, p), "");
  EXPECT_SAME_TEXT(BuildCakewalkInstrumentText(image, p), test::ReadFixture("cakewalk_triton_kbd.ins"));
}

TEST(CakewalkExport, OtherModelsHaveTheirSizesAndLineCounts) {
  struct Case {
    ModelCase model;
    std::size_t size;
    int lines;
  } cases[] = {{{kModelTritonLE, false}, 82420, 2912},
               {{kModelTritonStudio, true}, 89120, 3436},
               {{kModelTritonRack, false}, 96232, 3436},
               {{kModelTritonStudio, false}, 96344, 3436}};
  for (const Case& c : cases) {
    ModelProfile p = Profile(c.model);
    TritonImage image(p, RecordWidth::Model);
    ASSERT_EQ(test::FillExportImage(image, p), "");
    const std::string text = BuildCakewalkInstrumentText(image, p);
    // Size and line count are checked together: a changed name can keep the number of lines, and a
    // moved line break can keep the size.
    EXPECT_EQ(text.size(), c.size) << p.ModelName;
    EXPECT_EQ(Lines(text), c.lines) << p.ModelName;
  }
}

TEST(CakewalkExport, DefinitionsNameEveryBankUnderTheNumberThatSelectsIt) {
  ModelProfile p = Profile({kModelTritonStudio, true});
  TritonImage image(p, RecordWidth::Model);
  const std::string text = BuildCakewalkInstrumentText(image, p);
  // Bank F has number 5, but H follows with 8, so the patch numbers are not simply the position in
  // the list. From H = 8 the seven banks run on to N = 14, checked next.
  EXPECT_NE(text.find("Patch[5]=Korg Triton Extreme Program Bank F\r\nPatch[8]=Korg Triton Extreme Program Bank H\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("Patch[14]=Korg Triton Extreme Combination Bank N\r\n\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Korg Triton Extreme Combination Bank H]"), std::string::npos);
  // Every bank a definition names has its section in the file.
  for (std::size_t at = text.find("]=Korg "); at != std::string::npos; at = text.find("]=Korg ", at + 1)) {
    const std::size_t end = text.find("\r\n", at);
    // The match begins at the ']', so the name starts two characters later, after "]=", and runs
    // to the line end. A definition naming a bank with no section would fail here.
    const std::string name = text.substr(at + 2, end - at - 2);
    EXPECT_NE(text.find("[" + name + "]"), std::string::npos) << name;
  }
  // An empty image gives lines ending in the blank after the number.
  EXPECT_NE(text.find("\r\n0=A000 \r\n"), std::string::npos);
}

TEST(CakewalkExport, DrumKitFileEqualsTheFixture) {
  std::vector<std::string> low;
  for (int r = 0; r < 128; ++r) low.push_back(test::FixtureLowText(r));
  EXPECT_SAME_TEXT(BuildCakewalkDrumKitText("000 My Kit        ", low), test::ReadFixture("cakewalk_drum_kit.ins"));
}

TEST(CakewalkExport, KitCaptionAsFileNameLosesSeparatorsAndControls) {
  // The path separators and the control character go, the trailing blanks are cut, and the dots
  // stay. In the literal, the '/' after \x01 ends the hex escape; a B directly behind it would be
  // read as another hex digit.
  EXPECT_EQ(DrumKitFileNameOfCaption("012 ../Kit\\A\x01/B   "), "012 ..KitAB");
  EXPECT_EQ(DrumKitFileNameOfCaption("144 (GM) STANDARD"), "144 (GM) STANDARD");
}

TEST(CubaseScript, FixturesByBanksAndByCategories) {
  struct Case {
    ModelCase model;
    CubaseScriptOptions options;
    const char* fixture;
  } cases[] = {
      {{kModelTriton, false}, {1, 0, false, false}, "cubase_kbd_banks.txt"},
      {{kModelTritonStudio, false}, {0, 0, true, true}, "cubase_studio_banks_exp_gm.txt"},
      {{kModelTriton, false}, {1, 1, false, false}, "cubase_kbd_categories.txt"},
      {{kModelTritonRack, false}, {1, 1, true, false}, "cubase_rack_categories_exp.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    ModelProfile p = Profile(c.model);
    TritonImage image(p, RecordWidth::Model);
    ASSERT_EQ(test::FillExportImage(image, p), "");
    int warnings = 0;
    EXPECT_SAME_TEXT(BuildCubaseScriptText(image, p, c.options, [&](const std::string&) { ++warnings; }),
                     test::ReadFixture(c.fixture));
    // The fill rule spreads the programs and combis over the 16 categories, so no group comes near
    // the size that warns.
    EXPECT_EQ(warnings, 0);
  }
}

TEST(CubaseScript, OtherModelsHaveTheirSizesAndLineCounts) {
  struct Case {
    ModelCase model;
    // The second script option: 0 groups by banks, 1 by categories.
    int grouping;
    std::size_t size;
    int lines;
  } cases[] = {{{kModelTritonLE, false}, 0, 154804, 4148},      {{kModelTritonLE, false}, 1, 41471, 1071},
               {{kModelTritonStudio, true}, 0, 186038, 4680},   {{kModelTritonStudio, true}, 1, 133837, 3375},
               {{kModelTritonRack, false}, 0, 193704, 4680}};
  for (const Case& c : cases) {
    ModelProfile p = Profile(c.model);
    TritonImage image(p, RecordWidth::Model);
    ASSERT_EQ(test::FillExportImage(image, p), "");
    const std::string text = BuildCubaseScriptText(image, p, {1, c.grouping, true, true});
    EXPECT_EQ(text.size(), c.size) << p.ModelName << " " << c.grouping;
    EXPECT_EQ(Lines(text), c.lines) << p.ModelName << " " << c.grouping;
  }
}

TEST(CubaseScript, BankSelectMapSetsTheMsb) {
  ModelProfile p = Profile({kModelTriton, false});
  TritonImage image(p, RecordWidth::Model);
  ASSERT_EQ(test::FillExportImage(image, p), "");
  const std::string name = test::ExportProgramName(1, 6);
  // B006 is program 6 of bank 1. The line holds the program number, then the bank select MSB and
  // LSB; the first option changes the MSB alone, 1 giving 0 and 0 giving 63.
  EXPECT_NE(BuildCubaseScriptText(image, p, {1, 0}).find("[p3, 6, 0, 1] B006  " + name + "\r\n"), std::string::npos);
  EXPECT_NE(BuildCubaseScriptText(image, p, {0, 0}).find("[p3, 6, 63, 1] B006  " + name + "\r\n"), std::string::npos);
  EXPECT_EQ(PatchScriptBankMsb(1), 0);
  EXPECT_EQ(PatchScriptBankMsb(0), 63);
}

// Runs twice, with exactly 384 programs in category 3 and with 385. The warning comes already at
// 384, while the cut shows only at 385.
TEST(CubaseScript, CategoryLimitWarnsAndCutsAt384) {
  for (int perBankInCategory3 : {0, 1}) {
    ModelProfile p = Profile({kModelTriton, false});
    TritonImage image(p, RecordWidth::Model);
    ASSERT_EQ(test::FillExportImage(image, p), "");
    // 3 banks of 128 = 384 in category 3; one more program makes 385.
    const auto category = [&](int b, int n, int value) {
      Bytes r = image.Program(b, n);
      r[static_cast<std::size_t>(p.Program.CategoryOffset - 1)] = static_cast<char>(value);
      return image.PutProgram(b, n, r);
    };
    // Clears the categories the fill rule gave out; otherwise category 3 would already hold
    // programs and the count would not be exact.
    for (int b = 0; b < TritonImage::kProgramBanks; ++b)
      for (int n = 0; n < 128; ++n) ASSERT_EQ(category(b, n, 0), "");
    for (int b = 0; b < 3; ++b)
      for (int n = 0; n < 128; ++n) ASSERT_EQ(category(b, n, 19), "");  // 19 mod 16 = 3
    if (perBankInCategory3) {
      ASSERT_EQ(category(3, 0, 3), "");
    }
    std::vector<std::string> warnings;
    const std::string text =
        BuildCubaseScriptText(image, p, {1, 1}, [&](const std::string& m) { warnings.push_back(m); });
    ASSERT_FALSE(warnings.empty());
    const std::string expected = std::string("Warning: \r\nThere are ") + (perBankInCategory3 ? "385" : "384") +
                                 " Programs in - PCat03 - category!";
    // Searched for in the whole list because category 3 need not be the only one to warn: every
    // other program now sits in category 0.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), expected), warnings.end()) << warnings.front();
    const std::size_t from = text.find("[g1] PCat03");
    const std::size_t to = text.find("[g1] PCat04");
    // From one group line up to the next: the group line itself plus 384 programs, in both runs.
    EXPECT_EQ(Lines(text.substr(from, to - from)), 1 + 384);
    if (perBankInCategory3) {
      // Banks are read in order, so the program in bank 3 comes last and is the one left out.
      EXPECT_EQ(text.find("D000  " + test::ExportProgramName(3, 0)), std::string::npos);
    }
  }
}

TEST(CubaseScript, EmptyCategoryKeepsItsGroupLineAndTheScriptEnds) {
  ModelProfile p = Profile({kModelTriton, false});
  TritonImage image(p, RecordWidth::Model);
  ASSERT_EQ(test::FillExportImage(image, p), "");
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    for (int n = 0; n < 128; ++n) {
      Bytes r = image.Combi(b, n);
      r[static_cast<std::size_t>(p.Combi.CategoryOffset - 1)] = 17;  // all in category 1
      ASSERT_EQ(image.PutCombi(b, n, r), "");
    }
  const std::string text = BuildCubaseScriptText(image, p, {1, 1});
  // Categories 2 and 3 hold no combi, so their group lines must follow each other directly.
  EXPECT_NE(text.find("[g1]        " + p.CombiCategoryNames[2] + "\r\n[g1]        " + p.CombiCategoryNames[3]),
            std::string::npos);
  // "[end]" and its CR LF are 7 characters, so nothing may follow them.
  EXPECT_EQ(text.substr(text.size() - 7), "[end]\r\n");
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// Letter H stands for program bank 7 but combi bank 5, and both are selected by number 8. The bank
// layout has two group levels and marks its entries p3; the category layout has one and marks them
// p2. By category, combis of this bank are lettered xA while programs keep H, so the two layouts
// cannot share one rule for the letters.
TEST(CubaseScript, ExtremeLettersItsExpansionBanksHToN) {
  ModelProfile p;
  p.IsExtreme = true;
  SelectModel(p, kModelTritonStudio, 0);
  TritonImage image(p, RecordWidth::Model);
  ASSERT_EQ(test::FillExportImage(image, p), "");
  const std::string banks = BuildCubaseScriptText(image, p, {1, 0, true, false});
  EXPECT_NE(banks.find("[g1] Combinations H\r\n[g2]        H:001 - H:032\r\n[p3, 0, 0, 8] H000  " +
                       test::ExportCombiName(5, 0)),
            std::string::npos);
  EXPECT_NE(banks.find("[g1] Programs N\r\n[g2]        N:001 - N:032\r\n[p3, 0, 0, 14] N000  " +
                       test::ExportProgramName(13, 0)),
            std::string::npos);
  const std::string cats = BuildCubaseScriptText(image, p, {1, 1, true, false});
  EXPECT_NE(cats.find("[p2, 0, 0, 8] H000  " + test::ExportProgramName(7, 0)), std::string::npos);
  EXPECT_NE(cats.find("[p2, 0, 0, 8] xA000  " + test::ExportCombiName(5, 0)), std::string::npos);
}

}  // namespace
}  // namespace pel
