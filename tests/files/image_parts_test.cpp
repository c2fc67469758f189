/*
 * Tests the moves of records between raw bytes and a TritonImage, and between two images, at
 * compact and full record width. Helpers build seeded records or a filled editor image; a test
 * stores them by bank or by slot and reads them back through the image or the part functions. The
 * storing and copying calls return an empty string on success and otherwise a reason, so most
 * checks pair that text with a look at the slot, which must be unchanged after a refusal. The bank
 * conversions report through prompts instead. Images within one test are built up step by step, so
 * later checks depend on earlier stores.
 */
#include <gtest/gtest.h>

#include <map>

#include <vector>

#include "app/bank_files.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/record_rules.h"
#include "app/triton_image.h"
#include "banks/working_store.h"
#include "files/bank_manager_images.h"
#include "files/exb_banks.h"
#include "files/image_parts.h"
#include "support/model_profiles.h"
#include "support/other_form_files.h"
#include "support/records.h"

namespace pel {
namespace {

using test::PatternedRecord;
using test::Profile;
using test::PutBankData;

// Records joined; programs and combinations keep their effect types to 102,
// as every one the instrument writes.
Bytes Bank(int count, int size, int seed = 0) {
  Bytes out;
  // Program sizes are 540, 604 and 444 bytes, combination sizes 448 and 352. Another size would
  // keep its raw pattern bytes, whose effect types may run past 102 and be refused.
  const bool record = size == 540 || size == 604 || size == 444 || size == 448 || size == 352;
  for (int k = 0; k < count; ++k) {
    // Record k is made from seed + k, so neighbours differ, and two banks with far-apart seeds can
    // be told from each other after a store.
    Bytes r = record ? test::WithFormedEffectTypes(PatternedRecord(size, seed + k)) : PatternedRecord(size, seed + k);
    // Only 604-byte records get 0x0B here; programs of other sizes and combinations get 0x0A. The
    // size test keeps index 204 inside the record.
    if (size >= 205) r[204] = size == 604 ? 0x0B : 0x0A;
    out += r;
  }
  return out;
}

// An editor's image of the model holding every bank, kit and pattern of
// the model, initial, and its global data.
TritonImage FilledEditor(const ModelProfile& p) {
  TritonImage editor(p, RecordWidth::Model);
  for (int b = 0; b < p.ProgramBankCount; ++b) FillInitialProgramBank(p, editor, b);
  for (int b = 0; b < p.CombiBankCount; ++b) FillInitialCombiBank(p, editor, b);
  for (int i = 0; i < p.ExbBankCount; ++i) {
    FillInitialExbProgramBank(p, editor, i);
    FillInitialExbCombiBank(p, editor, i);
  }
  // EXPECT is used because ASSERT leaves the function with a bare return and so compiles only
  // where nothing is returned. A refused part is therefore reported and the filling goes on.
  EXPECT_EQ(editor.PutDrumKits(std::vector<Bytes>(static_cast<std::size_t>(p.UserDrumKitCount()), MakeEmptyDrumKitData())),
            "");
  EXPECT_EQ(editor.PutPatterns(std::vector<Bytes>(static_cast<std::size_t>(p.UserPatternCount()), MakeInitialPattern())),
            "");
  EXPECT_EQ(editor.PutGlobal(GlobalDataAtModelSize(p, MakeInitialGlobal(p.ModelCode))), "");
  return editor;
}

// The record with the type byte of its first insert effect (byte 33) set.
Bytes WithInsertEffectType(Bytes record, int type) {
  // The record is passed by value, so the caller's bytes keep their own type and can still be
  // compared with what the image holds.
  record[32] = static_cast<char>(type);
  return record;
}

// The two widths differ by four insert effect blocks of 24 bytes, 96 in all: 444 + 96 = 540 for a
// program and 352 + 96 = 448 for a combination.
TEST(ImageParts, CompactRecordsWidenAndNarrowAfterByteForty) {
  const Bytes le = PatternedRecord(444, 1);
  const Bytes wide = ConvertProgramToFull(le);
  ASSERT_EQ(wide.size(), 540u);
  EXPECT_EQ(wide.substr(0, 40), le.substr(0, 40));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(wide.substr(40 + 24 * i, 24), MakeInitialIfxBlock());
  // The rest of the compact record resumes at 40 + 4 * 24 = 136 in the full one.
  EXPECT_EQ(wide.substr(136), le.substr(40));
  EXPECT_EQ(ConvertProgramToCompact(wide), le);
  const Bytes combi = PatternedRecord(352, 2);
  EXPECT_EQ(ConvertCombiToFull(combi).size(), 448u);
  EXPECT_EQ(ConvertCombiToCompact(ConvertCombiToFull(combi)), combi);
  // Other sizes pass unchanged; the LE editor's image narrows, every other widens.
  EXPECT_EQ(ConvertProgramToFull("abc"), "abc");
  const ModelProfile le99 = Profile(kModelTritonLE), kbd = Profile(kModelTriton);
  // Model width depends on the profile: 444 bytes on the LE, 540 on the keyboard. Full width is
  // 540 on the LE too.
  EXPECT_EQ(ConvertProgramForWidth(le99, wide, RecordWidth::Model), le);
  EXPECT_EQ(ConvertProgramForWidth(le99, le, RecordWidth::Full), wide);
  EXPECT_EQ(ConvertProgramForWidth(kbd, le, RecordWidth::Model), wide);
}

TEST(ImageParts, NormalizeTakesTheBankSizesOnly) {
  RecordingPrompts prompts;
  // The lengths are 128 records each: 69120 = 128 * 540, 77312 = 128 * 604, 56832 = 128 * 444,
  // 57344 = 128 * 448 and 45056 = 128 * 352. The compact ones must come out at full length, and a
  // length of 0 or 79004 fits neither kind. An expected output of 0 means refused.
  struct Case {
    int length;
    int programOut, combiOut;
  } cases[] = {{69120, 69120, 0}, {77312, 77312, 0}, {56832, 69120, 0}, {57344, 0, 57344}, {45056, 0, 57344}, {0, 0, 0},
               {79004, 0, 0}};
  for (const Case& c : cases) {
    prompts.Messages.clear();
    // The filler 'x' is 120, which is past the highest effect type, 102. That it still converts
    // shows that length alone decides here; the record form is checked when a bank is stored.
    EXPECT_EQ(ConvertProgramBankToFull(Bytes(c.length, 'x'), prompts).size(), static_cast<std::size_t>(c.programOut));
    EXPECT_EQ(ConvertCombiBankToFull(Bytes(c.length, 'x'), prompts).size(), static_cast<std::size_t>(c.combiOut));
    // The program conversion runs first, so its message must come first when both refuse. A length
    // that one kind takes leaves just the other kind's message.
    std::vector<std::string> expected;
    if (!c.programOut) expected.push_back(kInvalidProgramBankMessage);
    if (!c.combiOut) expected.push_back(kInvalidCombiBankMessage);
    EXPECT_EQ(prompts.Messages, expected) << c.length;
  }
}

TEST(ImageParts, StoringBanksByRecordSize) {
  const ModelProfile kbd = Profile(kModelTriton), le = Profile(kModelTritonLE);
  TritonImage image(kbd, RecordWidth::Full);
  // The first argument chooses programs (true) or combinations (false). This bank, made from seed
  // 0, stays in bank C as the content that the damaged bank further down must not replace.
  EXPECT_EQ(PutBankData(true, image, 2, Bank(128, 540)), "");
  EXPECT_TRUE(image.ProgramBankPresent(2));
  EXPECT_EQ(PutBankData(true, image, 3, Bank(128, 604)),
            "it holds MOSS programs of 604 bytes; Bank D holds programs of 540 bytes")
      << "MOSS programs go to bank F only";
  EXPECT_FALSE(image.ProgramBankPresent(3));
  EXPECT_EQ(PutBankData(true, image, kMossBank, Bank(128, 604)), "");
  EXPECT_EQ(image.Program(kMossBank, 127).size(), 604u);
  // Bank F holds MOSS programs only, in a full image too.
  EXPECT_EQ(PutBankData(true, image, kMossBank, Bank(128, 540)),
            "it holds programs of 540 bytes; Bank F holds MOSS programs of 604 bytes");
  // The refused 540-byte bank must leave the MOSS records in place, so the last slot still has 604
  // bytes.
  EXPECT_EQ(image.Program(kMossBank, 127).size(), 604u);
  // Initial MOSS programs carry no MOSS mark: the bank's length tells them.
  Bytes initialMoss;
  for (int k = 0; k < 128; ++k) initialMoss += MakeInitialMossProgram();
  EXPECT_EQ(PutBankData(true, image, kMossBank, initialMoss), "");
  EXPECT_EQ(image.Program(kMossBank, 1), MakeInitialMossProgram());
  // 100 records are 54000 bytes, not a whole bank, and the slots they would have filled must not
  // make the bank count as present. Bank number 99 is refused in the same way, by a returned text.
  EXPECT_NE(PutBankData(true, image, 1, Bank(100, 540)), "");
  EXPECT_FALSE(image.ProgramBankPresent(1));
  EXPECT_NE(PutBankData(true, image, 99, Bank(128, 540)), "");
  // One record of no program's form: the bank is refused whole, the slot
  // named as the windows number it, and the bank stays as it was.
  Bytes damaged = Bank(128, 540, 50);
  // Record 2 starts at byte 1080 and gets type 120, while the two records before it are well
  // formed. A store that wrote as it checked would already have replaced slots 0 and 1.
  damaged.replace(2 * 540, 540, WithInsertEffectType(damaged.substr(2 * 540, 540), 120));
  EXPECT_EQ(PutBankData(true, image, 2, damaged),
            "in program C002, the type of insert effect 1 is 120 (effect types run to 102)");
  // Bank(1, 540) is the seed 0 record stored at the start. The damaged bank was made from seed 50,
  // so a partial store would show here.
  EXPECT_EQ(image.Program(2, 0), Bank(1, 540));
  Bytes damagedCombis = Bank(128, 448, 60);
  // The fault sits in the last record, at 127 * 448 + 172 = 57068, and 103 is the first value past
  // the limit. The check must therefore reach the end of the bank before anything is stored.
  damagedCombis[127 * 448 + 172] = static_cast<char>(103);
  EXPECT_EQ(PutBankData(false, image, 0, damagedCombis),
            "in combination A127, the type of master effect 2 is 103 (effect types run to 102)");
  EXPECT_FALSE(image.CombiBankPresent(0));
  // Into the LE editor's image the records are narrowed; its banks take no MOSS bank.
  TritonImage editor(le, RecordWidth::Model);
  EXPECT_EQ(PutBankData(true, editor, 1, Bank(128, 540)), "");
  EXPECT_EQ(editor.Program(1, 0).size(), 444u);
  EXPECT_EQ(PutBankData(false, editor, 0, Bank(128, 448)), "");
  EXPECT_EQ(editor.Combi(0, 0).size(), 352u);
  EXPECT_NE(PutBankData(true, editor, 2, Bank(128, 604)), "");
  TritonImage kbdEditor(kbd, RecordWidth::Model);
  EXPECT_NE(PutBankData(true, kbdEditor, kMossBank, Bank(128, 540)), "")
      << "the editor's bank F holds MOSS programs only";
  EXPECT_FALSE(kbdEditor.ProgramBankPresent(kMossBank));
}

TEST(ImageParts, SingleItemsOfAnImage) {
  const ModelProfile kbd = Profile(kModelTriton), le = Profile(kModelTritonLE);
  // The LE editor's compact records come out full.
  TritonImage leEditor(le, RecordWidth::Model);
  // PutProgram on the image itself is given the record at the image's own width, here 444 bytes.
  // GetImageProgram and SetImageProgram convert between that width and the caller's.
  ASSERT_EQ(leEditor.PutProgram(0, 1, test::FormedProgram(444, 1)), "");
  EXPECT_EQ(GetImageProgram(leEditor, 0, 1), ConvertProgramToFull(test::FormedProgram(444, 1)));
  EXPECT_EQ(SetImageProgram(leEditor, 0, 7, test::FormedProgram(540, 7)), "");
  EXPECT_EQ(leEditor.Program(0, 7).size(), 444u);

  TritonImage image(kbd, RecordWidth::Full);
  // An empty slot reads as an empty string, which is also how the checks below see that a refused
  // record was not stored.
  EXPECT_EQ(GetImageProgram(image, 0, 3), "");
  EXPECT_EQ(SetImageProgram(image, 0, 4, test::FormedProgram(444, 4)), "");
  EXPECT_EQ(image.Program(0, 4).size(), 540u);
  EXPECT_EQ(GetImageProgram(image, 0, 4), ConvertProgramToFull(test::FormedProgram(444, 4)));
  // A MOSS program goes into bank F only; a record of no program's size nowhere.
  EXPECT_EQ(SetImageProgram(image, 0, 5, test::FormedProgram(604, 5)),
            "in program A005, it is a MOSS program of 604 bytes; Bank A holds programs of 540 bytes");
  EXPECT_EQ(GetImageProgram(image, 0, 5), "");
  EXPECT_EQ(SetImageProgram(image, kMossBank, 5, test::FormedProgram(604, 5)), "");
  // A MOSS program has no compact form to convert from, so its 604 bytes come back as they went
  // in.
  EXPECT_EQ(GetImageProgram(image, kMossBank, 5), test::FormedProgram(604, 5));
  EXPECT_NE(SetImageProgram(image, 0, 6, PatternedRecord(541, 6)), "");
  EXPECT_EQ(image.Program(0, 6), "");
  // A program of no program's form is refused, whatever its size.
  EXPECT_EQ(SetImageProgram(image, 0, 8, WithInsertEffectType(test::FormedProgram(540, 8), 117)),
            "in program A008, the type of insert effect 1 is 117 (effect types run to 102)");
  // Slot A004 is already filled, so this covers a refusal over existing content. The type byte
  // lies before byte 40, where widening changes nothing, so a compact record shows the same fault
  // as a full one.
  EXPECT_EQ(SetImageProgram(image, 0, 4, WithInsertEffectType(test::FormedProgram(444, 4), 127)),
            "in program A004, the type of insert effect 1 is 127 (effect types run to 102)");
  EXPECT_EQ(image.Program(0, 4), ConvertProgramToFull(test::FormedProgram(444, 4)));
  EXPECT_NE(SetImageCombi(image, 0, 0, PatternedRecord(447, 0)), "");
  EXPECT_EQ(SetImageCombi(image, 0, 0, test::FormedCombi(352, 0)), "");
  EXPECT_EQ(GetImageCombi(image, 0, 0).size(), 448u);
  // Kits and patterns only when the image holds them.
  EXPECT_NE(SetImageDrumKit(image, 3, test::FormedDrumKit(3)), "");
  EXPECT_EQ(GetImageDrumKit(image, 3), "");
  EXPECT_NE(SetImagePattern(image, 9, test::FormedPattern(9)), "");
  ASSERT_EQ(image.PutDrumKits({MakeEmptyDrumKitData()}), "");
  ASSERT_EQ(image.PutPatterns({MakeInitialPattern()}), "");
  EXPECT_EQ(SetImageDrumKit(image, 3, test::FormedDrumKit(3)), "");
  EXPECT_EQ(GetImageDrumKit(image, 3), test::FormedDrumKit(3));
  EXPECT_NE(SetImageDrumKit(image, 1000, test::FormedDrumKit(3)), "");
  EXPECT_EQ(SetImagePattern(image, 9, test::FormedPattern(9)), "");
  EXPECT_EQ(GetImagePattern(image, 9), test::FormedPattern(9));
  // Reading a number out of range gives an empty string, like an empty place, while storing to one
  // gives a reason.
  EXPECT_EQ(GetImagePattern(image, -1), "");
  // ... and only of their form.
  Bytes badKit = test::FormedDrumKit(5), badPattern = test::FormedPattern(7);
  // A kit is 16 bytes of name followed by 128 keys of 32 bytes, 4112 in all, so key 36 starts at
  // 16 + 32 * 36 = 1168. Its memory code of 200 is past the limit of 127.
  badKit[16 + 32 * 36] = static_cast<char>(200);  // key 36's memory code
  badPattern[17] = static_cast<char>(60);          // the length
  EXPECT_EQ(SetImageDrumKit(image, 3, badKit), "in drum kit 003, " + DrumKitRecordFault(badKit));
  // Searching backwards from position 0 can match only at the start, so this tests that the fault
  // begins with the key.
  EXPECT_EQ(DrumKitRecordFault(badKit).rfind("key 36: ", 0), 0u);
  EXPECT_EQ(GetImageDrumKit(image, 3), test::FormedDrumKit(3));
  // SetImagePattern takes the image's own index, in which user patterns start at FirstUserPattern,
  // but the message counts user patterns from 000. Index FirstUserPattern + 6 is therefore named
  // 006.
  EXPECT_EQ(SetImagePattern(image, kbd.FirstUserPattern + 6, badPattern),
            "in user pattern 006, the length is 60 steps (at most 48)");
  EXPECT_EQ(GetImagePattern(image, kbd.FirstUserPattern + 6), "");
}

// A bank's part string holds full records; a bank the image does not hold
// whole is not cut at all (no initial record stands in for one it lacks),
// and the why names the first slot as the windows number it.
TEST(ImageParts, PartStringsGiveFullRecords) {
  const ModelProfile le = Profile(kModelTritonLE);
  TritonImage image(le, RecordWidth::Model);
  std::vector<Bytes> programs, combis;
  for (int k = 0; k < 128; ++k) {
    programs.push_back(test::FormedProgram(444, k));
    combis.push_back(test::FormedCombi(352, k));
  }
  ASSERT_EQ(image.PutProgramBank(0, programs), "");
  ASSERT_EQ(image.PutCombiBank(2, combis), "");
  // Starting with text in the string shows that a successful call clears it, so a caller may reuse
  // one string for several calls.
  std::string why = "stale";
  const Bytes bank = ProgramBankPartData(image, 0, &why);
  // 128 * 540 = 69120, although the image holds 444-byte records: widening happens while the part
  // is cut.
  ASSERT_EQ(bank.size(), 69120u);
  EXPECT_EQ(why, "");
  EXPECT_EQ(bank.substr(0, 540), ConvertProgramToFull(test::FormedProgram(444, 0)));
  EXPECT_EQ(bank.substr(127 * 540, 540), ConvertProgramToFull(test::FormedProgram(444, 127)));
  EXPECT_EQ(CombiBankPartData(image, 2).substr(448, 448), ConvertCombiToFull(test::FormedCombi(352, 1)));
  // One filled slot does not make a bank whole. Slot 3 is held here, and the message names B000
  // because that is the first empty one.
  ASSERT_EQ(image.PutProgram(1, 3, test::FormedProgram(444, 3)), "");
  EXPECT_EQ(ProgramBankPartData(image, 1, &why), "");
  EXPECT_EQ(why, "program B000 holds nothing: Bank B is not held whole");
  EXPECT_EQ(CombiBankPartData(image, 1, &why), "");
  EXPECT_EQ(why, "combination B000 holds nothing: Bank B is not held whole");
  EXPECT_EQ(ProgramBankPartData(image, 99, &why), "");
  EXPECT_EQ(why, "the image has no program bank 99");
  // Kits and patterns: those held from 000 on, nothing made up after them;
  // those held past a place that holds nothing are named, not written.
  ASSERT_EQ(image.PutDrumKits({MakeEmptyDrumKitData(), test::FormedDrumKit(1), MakeEmptyDrumKitData()}), "");
  EXPECT_EQ(DrumKitPartData(image, &why), MakeEmptyDrumKitData() + test::FormedDrumKit(1) + MakeEmptyDrumKitData());
  EXPECT_EQ(why, "");
  // Numbered kits go to their own places and the three already held stay. With 000-002, 007 and
  // 009 held, the part ends after 002, because position in the file is a kit's only number and a
  // gap would shift those after it.
  ASSERT_EQ(image.PutNumberedDrumKits(std::map<int, Bytes>{{7, test::FormedDrumKit(7)}, {9, test::FormedDrumKit(9)}}), "");
  EXPECT_EQ(DrumKitPartData(image, &why), MakeEmptyDrumKitData() + test::FormedDrumKit(1) + MakeEmptyDrumKitData());
  EXPECT_EQ(why, "Drum kits 007 and 009 were not written: 003-006 and 008 hold nothing, and a file holds drum kits from "
                 "000 on.");
  ASSERT_EQ(image.PutPatterns({MakeInitialPattern(), test::FormedPattern(6)}), "");
  // PutPatterns begins at the first user place, index 5, so the second pattern of the list is at
  // index 6.
  EXPECT_EQ(image.Pattern(6), test::FormedPattern(6));
  EXPECT_EQ(PatternPartData(le, image), MakeInitialPattern() + test::FormedPattern(6));
  TritonImage gap(le, RecordWidth::Full);
  // The map is keyed by user pattern number, not image index: key 1 is the pattern that the
  // message calls 001. Since 000 is empty, the part has nothing to start from and comes out empty.
  ASSERT_EQ(gap.PutNumberedPatterns(std::map<int, Bytes>{{1, test::FormedPattern(1)}}), "");
  EXPECT_EQ(PatternPartData(le, gap, &why), "");
  EXPECT_EQ(why, "User pattern 001 was not written: 000 holds nothing, and a file holds user patterns from 000 on.");
}

TEST(ImageParts, CopiesFromTheEditorWidenAndMarkPresent) {
  const ModelProfile le = Profile(kModelTritonLE), studio = Profile(kModelTritonStudio);
  TritonImage editor = FilledEditor(le);
  // One recognisable record is placed in each part, because the initial records around it are
  // alike and could not show that the right bank or slot was copied.
  ASSERT_EQ(editor.PutProgram(3, 9, test::FormedProgram(444, 9)), "");
  ASSERT_EQ(editor.PutCombi(2, 1, test::FormedCombi(352, 1)), "");
  ASSERT_EQ(editor.PutDrumKit(4, test::FormedDrumKit(4)), "");
  ASSERT_EQ(editor.PutPattern(5 + 3, test::FormedPattern(3)), "");
  TritonImage image(le, RecordWidth::Full);
  // The source bank comes before the target bank: editor bank 3 goes to image bank 1, so slot 9 is
  // looked for in bank 1.
  EXPECT_EQ(CopyEditorProgramBank(editor, image, 3, 1), "");
  EXPECT_TRUE(image.ProgramBankPresent(1));
  EXPECT_EQ(image.Program(1, 9), ConvertProgramToFull(test::FormedProgram(444, 9)));
  EXPECT_EQ(CopyEditorCombiBank(editor, image, 2, 0), "");
  EXPECT_EQ(image.Combi(0, 1), ConvertCombiToFull(test::FormedCombi(352, 1)));
  EXPECT_EQ(CopyEditorDrumKits(editor, image, 4), "");
  // LastDrumKit gives the model's last user place, not the last kit held: kit 4 has arrived and
  // kit 5 is empty, yet the number is the full one.
  EXPECT_EQ(image.LastDrumKit(), le.LastUserDrumKit);
  EXPECT_TRUE(image.DrumKit(5).empty());
  EXPECT_EQ(image.DrumKit(4), editor.DrumKit(4));
  // The pattern argument is a user number, 3, which is index 5 + 3 = 8 in both images.
  EXPECT_EQ(CopyEditorPatterns(editor, image, 3), "");
  EXPECT_EQ(image.Pattern(8), editor.Pattern(8));
  EXPECT_TRUE(image.PatternsPresent() && image.DrumKitsPresent());
  EXPECT_EQ(CopyEditorGlobal(editor, image), "");
  EXPECT_EQ(image.GlobalData(), editor.GlobalData());
  // A bank the editor does not hold whole is no bank to copy: the target
  // stays as it was.
  EXPECT_NE(CopyEditorProgramBank(editor, image, 9, 2), "");
  EXPECT_FALSE(image.ProgramBankPresent(2));
  // The whole image: every internal and EXB bank present.
  const TritonImage whole = MakeImageFromEditor(FilledEditor(studio));
  EXPECT_EQ(whole.Width(), RecordWidth::Full);
  for (int b = 0; b < 6; ++b) EXPECT_TRUE(whole.ProgramBankPresent(b));
  EXPECT_FALSE(whole.ProgramBankPresent(6)) << "not the GM bank";
  // EXB banks are reached through the mapping functions because their image numbers differ by
  // kind: on the Studio the first one is program bank 7 but combination bank 5.
  for (int n = 0; n < 7; ++n) EXPECT_TRUE(whole.ProgramBankPresent(ExbProgramImageBank(studio, n)));
  for (int n = 0; n < 7; ++n) EXPECT_TRUE(whole.CombiBankPresent(ExbCombiImageBank(studio, n)));
  EXPECT_EQ(whole.LastDrumKit(), 143);
  // LastPattern counts user patterns from 0, so 507 of them end at 506; it is not an image index.
  EXPECT_EQ(whole.LastPattern(), 506);
  EXPECT_TRUE(whole.GlobalPresent());
}

// Working images are recognised by address, so Image must return the same pointer for the same
// number each time, and a different one for the other number.
TEST(BankManagerImages, OnlyTwoWorkingImages) {
  const ModelProfile p = Profile(kModelTritonStudio);
  BankManagerImages images(p);
  TritonImage editor(p, RecordWidth::Model);
  EXPECT_FALSE(images.IsWorkingImage(&editor));
  // ASSERT stops the test on a null pointer, since the checks at the end dereference it.
  ASSERT_NE(images.Image(1), nullptr);
  EXPECT_TRUE(images.IsWorkingImage(images.Image(1)));
  EXPECT_EQ(images.Image(1), images.Image(1));
  EXPECT_NE(images.Image(0), images.Image(1));
  // The editor's image is tested again now that a working image has been handed out, as the answer
  // must not change with that.
  EXPECT_FALSE(images.IsWorkingImage(&editor));
  // Numbers outside 0 and 1 give a null pointer, so a caller with an unchecked number must test
  // the result.
  EXPECT_EQ(images.Image(-1), nullptr);
  EXPECT_EQ(images.Image(2), nullptr);
  // A working image starts without records or global data and at full width, whatever the model's
  // own record size.
  EXPECT_FALSE(images.Image(1)->GlobalPresent());
  EXPECT_TRUE(images.Image(1)->Program(0, 0).empty());
  EXPECT_EQ(images.Image(1)->Width(), RecordWidth::Full);
}

}  // namespace
}  // namespace pel
