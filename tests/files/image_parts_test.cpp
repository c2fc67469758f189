#include <gtest/gtest.h>

#include "app/bank_files.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "files/bank_manager_images.h"
#include "files/image_parts.h"
#include "support/model_profiles.h"
#include "support/records.h"

namespace pel {
namespace {

using test::PatternedRecord;
using test::Profile;

Bytes Bank(int count, int size, int seed = 0) {
  Bytes out;
  for (int k = 0; k < count; ++k) {
    Bytes r = PatternedRecord(size, seed + k);
    if (size >= 205) r[204] = size == 604 ? 0x0B : 0x0A;
    out += r;
  }
  return out;
}

TEST(ImageParts, CompactRecordsWidenAndNarrowAfterByteForty) {
  const Bytes le = PatternedRecord(444, 1);
  const Bytes wide = WidenProgramRecord(le);
  ASSERT_EQ(wide.size(), 540u);
  EXPECT_EQ(wide.substr(0, 40), le.substr(0, 40));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(wide.substr(40 + 24 * i, 24), MakeInitialIfxBlock());
  EXPECT_EQ(wide.substr(136), le.substr(40));
  EXPECT_EQ(NarrowProgramRecord(wide), le);
  const Bytes combi = PatternedRecord(352, 2);
  EXPECT_EQ(WidenCombiRecord(combi).size(), 448u);
  EXPECT_EQ(NarrowCombiRecord(WidenCombiRecord(combi)), combi);
  // Other sizes pass unchanged; the LE editor's image narrows, every other widens.
  EXPECT_EQ(WidenProgramRecord("abc"), "abc");
  const ModelProfile le99 = Profile(kModelTritonLE), kbd = Profile(kModelTriton);
  EXPECT_EQ(FitProgramRecord(le99, wide, RecordWidth::Model), le);
  EXPECT_EQ(FitProgramRecord(le99, le, RecordWidth::Full), wide);
  EXPECT_EQ(FitProgramRecord(kbd, le, RecordWidth::Model), wide);
}

TEST(ImageParts, NormalizeTakesTheBankSizesOnly) {
  RecordingPrompts prompts;
  struct Case {
    int length;
    int programOut, combiOut;
  } cases[] = {{69120, 69120, 0}, {77312, 77312, 0}, {56832, 69120, 0}, {57344, 0, 57344}, {45056, 0, 57344}, {0, 0, 0},
               {79004, 0, 0}};
  for (const Case& c : cases) {
    prompts.Messages.clear();
    EXPECT_EQ(NormalizeProgramBank(Bytes(c.length, 'x'), prompts).size(), static_cast<std::size_t>(c.programOut));
    EXPECT_EQ(NormalizeCombiBank(Bytes(c.length, 'x'), prompts).size(), static_cast<std::size_t>(c.combiOut));
    std::vector<std::string> expected;
    if (!c.programOut) expected.push_back(kInvalidProgramBankMessage);
    if (!c.combiOut) expected.push_back(kInvalidCombiBankMessage);
    EXPECT_EQ(prompts.Messages, expected) << c.length;
  }
}

TEST(ImageParts, KitAndPatternBanksFitTheModel) {
  const ModelProfile rack = Profile(kModelTritonRack), le = Profile(kModelTritonLE);
  EXPECT_EQ(FitDrumKitBank(rack, Bank(64, 4112)).size(), 144u * 4112);
  EXPECT_EQ(FitDrumKitBank(rack, Bank(64, 4112)).substr(64 * 4112, 4112), MakeEmptyDrumKitData());
  EXPECT_EQ(FitDrumKitBank(le, Bank(30, 4112)), Bank(24, 4112));
  EXPECT_EQ(FitPatternBank(le, "").size(), 216u * 320);
  EXPECT_EQ(FitPatternBank(le, Bank(1, 320)).substr(320, 320), MakeInitialPattern());
}

TEST(ImageParts, StoringBanksByRecordSize) {
  const ModelProfile kbd = Profile(kModelTriton), le = Profile(kModelTritonLE);
  TritonImage image;
  EXPECT_TRUE(SetImageProgramBank(kbd, image, 2, Bank(128, 540)));
  EXPECT_TRUE(image.ProgramBankPresent(2));
  EXPECT_FALSE(SetImageProgramBank(kbd, image, 3, Bank(128, 604))) << "MOSS programs go to bank F only";
  EXPECT_FALSE(image.ProgramBankPresent(3));
  EXPECT_TRUE(SetImageProgramBank(kbd, image, kMossBank, Bank(128, 604)));
  EXPECT_EQ(image.Program(kMossBank, 127).size(), 604u);
  // Initial MOSS programs carry no MOSS mark: the bank's length tells them.
  Bytes initialMoss;
  for (int k = 0; k < 128; ++k) initialMoss += MakeInitialMossProgram();
  EXPECT_TRUE(SetImageProgramBank(kbd, image, kMossBank, initialMoss));
  EXPECT_EQ(image.Program(kMossBank, 1), MakeInitialMossProgram());
  EXPECT_FALSE(SetImageProgramBank(kbd, image, 1, Bank(100, 540)));
  EXPECT_FALSE(SetImageProgramBank(kbd, image, 99, Bank(128, 540)));
  // Into the LE editor's image the records are narrowed; its banks take no MOSS bank.
  TritonImage editor;
  EXPECT_TRUE(SetImageProgramBank(le, editor, 1, Bank(128, 540), RecordWidth::Model));
  EXPECT_EQ(editor.Program(1, 0).size(), 444u);
  EXPECT_TRUE(SetImageCombiBank(le, editor, 0, Bank(128, 448), RecordWidth::Model));
  EXPECT_EQ(editor.Combi(0, 0).size(), 352u);
  TritonImage kbdEditor;
  EXPECT_FALSE(SetImageProgramBank(kbd, kbdEditor, kMossBank, Bank(128, 540), RecordWidth::Model))
      << "the editor's bank F holds MOSS programs only";
}

TEST(ImageParts, SingleItemsOfAnImage) {
  const ModelProfile kbd = Profile(kModelTriton), le = Profile(kModelTritonLE);
  TritonImage image;
  image.Program(0, 1) = PatternedRecord(444, 1);
  EXPECT_EQ(GetImageProgram(image, 0, 1), WidenProgramRecord(PatternedRecord(444, 1)));
  image.Program(0, 2) = PatternedRecord(604, 2);
  EXPECT_EQ(GetImageProgram(image, 0, 2), "");
  EXPECT_EQ(GetImageProgram(image, 0, 3), "");
  EXPECT_TRUE(SetImageProgram(kbd, image, 0, 4, PatternedRecord(444, 4)));
  EXPECT_EQ(image.Program(0, 4).size(), 540u);
  EXPECT_FALSE(SetImageProgram(kbd, image, 0, 5, PatternedRecord(604, 5)));
  EXPECT_TRUE(SetImageProgram(kbd, image, kMossBank, 5, PatternedRecord(604, 5)));
  EXPECT_FALSE(SetImageProgram(kbd, image, 0, 6, PatternedRecord(541, 6)));
  EXPECT_TRUE(SetImageProgram(le, image, 0, 7, PatternedRecord(540, 7), RecordWidth::Model));
  EXPECT_EQ(image.Program(0, 7).size(), 444u);
  EXPECT_FALSE(SetImageCombi(kbd, image, 0, 0, PatternedRecord(447, 0)));
  EXPECT_TRUE(SetImageCombi(kbd, image, 0, 0, PatternedRecord(352, 0)));
  EXPECT_EQ(GetImageCombi(image, 0, 0).size(), 448u);
  // Kits and patterns only when the image holds them.
  EXPECT_FALSE(SetImageDrumKit(image, 3, PatternedRecord(4112, 3)));
  EXPECT_EQ(GetImageDrumKit(image, 3), "");
  image.DrumKitsPresent = image.PatternsPresent() = true;
  EXPECT_TRUE(SetImageDrumKit(image, 3, PatternedRecord(4112, 3)));
  EXPECT_EQ(GetImageDrumKit(image, 3), PatternedRecord(4112, 3));
  EXPECT_FALSE(SetImageDrumKit(image, 1000, PatternedRecord(4112, 3)));
  EXPECT_TRUE(SetImagePattern(image, 9, PatternedRecord(320, 9)));
  EXPECT_EQ(GetImagePattern(image, 9), PatternedRecord(320, 9));
  EXPECT_EQ(GetImagePattern(image, -1), "");
}

TEST(ImageParts, PartStringsGiveFullRecords) {
  const ModelProfile le = Profile(kModelTritonLE);
  TritonImage image;
  image.Program(0, 0) = PatternedRecord(444, 0);
  const Bytes bank = ProgramBankPartData(image, 0);
  ASSERT_EQ(bank.size(), 69120u);
  EXPECT_EQ(bank.substr(0, 540), WidenProgramRecord(PatternedRecord(444, 0)));
  EXPECT_EQ(bank.substr(540, 540), MakeInitialProgram(kModelTriton));
  EXPECT_EQ(CombiBankPartData(image, 1).size(), 57344u);
  image.LastDrumKit() = 2;
  EXPECT_EQ(DrumKitPartData(image), MakeEmptyDrumKitData() + MakeEmptyDrumKitData() + MakeEmptyDrumKitData());
  image.LastPattern() = 1;
  image.Pattern(6) = PatternedRecord(320, 6);
  EXPECT_EQ(PatternPartData(le, image), MakeInitialPattern() + PatternedRecord(320, 6));
}

TEST(ImageParts, CopiesFromTheEditorWidenAndMarkPresent) {
  const ModelProfile le = Profile(kModelTritonLE), studio = Profile(kModelTritonStudio);
  TritonImage editor;
  editor.Program(3, 9) = PatternedRecord(444, 9);
  editor.Combi(2, 1) = PatternedRecord(352, 1);
  editor.DrumKit(4) = PatternedRecord(4112, 4);
  editor.Pattern(5 + 3) = PatternedRecord(320, 3);
  editor.GlobalData() = "g";
  TritonImage image;
  CopyEditorProgramBank(editor, image, 3, 1);
  EXPECT_TRUE(image.ProgramBankPresent(1));
  EXPECT_EQ(image.Program(1, 9).size(), 540u);
  CopyEditorCombiBank(editor, image, 2, 0);
  EXPECT_EQ(image.Combi(0, 1).size(), 448u);
  CopyEditorDrumKits(editor, image, 4);
  EXPECT_EQ(image.LastDrumKit(), 4);
  EXPECT_EQ(image.DrumKit(4), editor.DrumKit(4));
  CopyEditorPatterns(le, editor, image, 3);
  EXPECT_EQ(image.Pattern(8), editor.Pattern(8));
  EXPECT_TRUE(image.PatternsPresent() && image.DrumKitsPresent());
  CopyEditorGlobal(editor, image);
  EXPECT_EQ(image.GlobalData(), "g");
  // The whole image: every internal and EXB bank present.
  TritonImage whole;
  MakeImageFromEditor(studio, editor, whole);
  for (int b = 0; b < 6; ++b) EXPECT_TRUE(whole.ProgramBankPresent(b));
  EXPECT_FALSE(whole.ProgramBankPresent(6)) << "not the GM bank";
  for (int n = 0; n < 7; ++n) EXPECT_TRUE(whole.ProgramBankPresent(ExbProgramImageBank(studio, n)));
  for (int n = 0; n < 7; ++n) EXPECT_TRUE(whole.CombiBankPresent(ExbCombiImageBank(studio, n)));
  EXPECT_EQ(whole.LastDrumKit(), 143);
  EXPECT_EQ(whole.LastPattern(), 506);
}

TEST(BankManagerImages, OnlyTwoWorkingImages) {
  BankManagerImages images;
  TritonImage editor;
  EXPECT_FALSE(images.IsWorkingImage(&editor));
  ASSERT_NE(images.Image(1), nullptr);
  EXPECT_TRUE(images.IsWorkingImage(images.Image(1)));
  EXPECT_EQ(images.Image(1), images.Image(1));
  EXPECT_NE(images.Image(0), images.Image(1));
  EXPECT_FALSE(images.IsWorkingImage(&editor));
  EXPECT_EQ(images.Image(-1), nullptr);
  EXPECT_EQ(images.Image(2), nullptr);
  EXPECT_FALSE(images.Image(1)->GlobalPresent());
  EXPECT_TRUE(images.Image(1)->Program(0, 0).empty());
}

}  // namespace
}  // namespace pel
