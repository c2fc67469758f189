/*
 * Checks how programs, combinations, drum kits, patterns and global data are read from and written
 * to files for the different instrument models. Helpers fill an in-memory image with seeded
 * records and wrap data as SysEx dumps. The tests then save from that image, parse the result and
 * compare it with what went in, or hand over damaged and misfitting data and check the refusal and
 * its fault text. Output variables often hold old content on purpose, so that a refusal is seen to
 * empty them. The last two tests read captures from a real instrument.
 */
#include <gtest/gtest.h>

#include "app/bank_files.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/record_conversion.h"
#include "app/triton_image.h"
#include "support/bank_file_fixtures.h"
#include "support/model_profiles.h"
#include "support/read_only_folder.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::FormedCombi;
using test::FormedDrumKit;
using test::FormedPattern;
using test::FormedProgram;
using test::PatternedRecord;
using test::Profile;

// The record with the type byte of its first effect slot (byte 33) set.
Bytes WithEffectType(Bytes record, int type) {
  // Positions in rec::Set count from 1, so 33 is offset 32. The record comes in by value, so the
  // caller's own copy keeps its type.
  rec::Set(record, 33, type);
  return record;
}

// `head` stands between the function byte and the packed data: one byte for a current-item dump,
// three for a slot dump. Seven data bytes travel as eight, so 540 bytes (77 groups and 1 byte
// over) pack to 616 + 2 = 618. With 6 fixed bytes the message is 625 bytes long for a one-byte
// head and 627 for a three-byte one.
Bytes Dump(const ModelProfile& p, int fn, Bytes head, const Bytes& data) {
  return BuildSysExMessage(p, fn, head, data);
}

// An editor's image of the model with every bank,
// kit and pattern filled.
TritonImage ImageWithRecords(const ModelProfile& p) {
  TritonImage image(p, RecordWidth::Model);
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank) {
    std::vector<Bytes> records;
    // The record size is asked for per bank, because the MOSS bank holds longer programs than the
    // others. The seed differs for each program slot: bank 2, slot 5 gets 2 * 128 + 5 = 261.
    for (int k = 0; k < TritonImage::kSlots; ++k)
      records.push_back(FormedProgram(ProgramBankRecordSize(p, bank), bank * 128 + k));
    // GoogleTest's ASSERT macros need a function that returns void, so a refused bank is only
    // reported here and the filling goes on.
    EXPECT_EQ(image.PutProgramBank(bank, std::move(records)), "") << bank;
  }
  for (int bank = 0; bank < TritonImage::kCombiBanks; ++bank) {
    std::vector<Bytes> records;
    for (int k = 0; k < TritonImage::kSlots; ++k)
      records.push_back(FormedCombi(CombiBankRecordSize(p, bank), 7 + bank * 128 + k));
    EXPECT_EQ(image.PutCombiBank(bank, std::move(records)), "") << bank;
  }
  std::vector<Bytes> kits, patterns;
  // The profile gives the number of kits and patterns. All of them must be present, since
  // DrumKitBankData and PatternBankData make nothing from a partly filled set.
  for (int k = 0; k < p.UserDrumKitCount(); ++k) kits.push_back(FormedDrumKit(k));
  for (int n = 0; n < p.UserPatternCount(); ++n) patterns.push_back(FormedPattern(n + 3));
  EXPECT_EQ(image.PutDrumKits(std::move(kits)), "");
  EXPECT_EQ(image.PutPatterns(std::move(patterns)), "");
  return image;
}

// The expected lengths follow from packing 7 bytes into 8. A keyboard program bank is 128 * 540 =
// 69120 bytes: 9874 groups and 2 bytes over pack to 78992 + 3 = 78995, and 9 bytes of framing make
// 79004. A single LE combination of 352 bytes packs to 400 + 3 = 403, and 7 bytes of framing make
// 410.
TEST(BankFiles, BankSysExLengthsPerModel) {
  struct Case {
    int code;
    bool extreme;
    int program, combi, programItem, combiItem;
  } cases[] = {
      {kModelTritonLE, false, 64960, 51502, 515, 410},
      {kModelTriton, false, 79004, 65545, 625, 519},
      {kModelTritonRack, false, 79004, 65545, 625, 519},
      {kModelTritonStudio, true, 79004, 65545, 625, 519},
  };
  for (const auto& c : cases) {
    const ModelProfile p = Profile(c.code, c.extreme);
    EXPECT_EQ(p.ProgramBankSysExLength, c.program) << p.ModelName;
    EXPECT_EQ(p.CombiBankSysExLength, c.combi) << p.ModelName;
    EXPECT_EQ(p.ProgramSysExLength, c.programItem) << p.ModelName;
    EXPECT_EQ(p.CombiSysExLength, c.combiItem) << p.ModelName;
    // What the program writes has exactly those lengths.
    const TritonImage image = ImageWithRecords(p);
    EXPECT_EQ(static_cast<int>(test::SavedProgramBankFile(p, image, 0, true).size()), c.program);
    EXPECT_EQ(static_cast<int>(test::SavedCombiBankFile(p, image, 0, true).size()), c.combi);
    EXPECT_EQ(static_cast<int>(BuildSingleProgramFile(p, MakeInitialProgram(p.ModelCode), true).size()),
              c.programItem);
    EXPECT_EQ(static_cast<int>(BuildSingleCombiFile(p, MakeInitialCombi(p.ModelCode), true).size()), c.combiItem);
  }
}

// Single items: which files load on which model, and to what.
TEST(BankFiles, SingleProgramFilesPerModel) {
  const ModelProfile kbd = Profile(kModelTriton);
  const ModelProfile le = Profile(kModelTritonLE);
  // The three forms differ in length: 540 bytes for an ordinary program, 604 for a MOSS program
  // and 444 for an LE program. A raw file has no other mark of its form.
  const Bytes prog = FormedProgram(540, 1), moss = FormedProgram(604, 2), leProg = FormedProgram(444, 3);
  // Records of a program's length that hold what no program does.
  const Bytes badProg = WithEffectType(prog, 120), badMoss = WithEffectType(moss, 117),
              badLeProg = WithEffectType(leProg, 103);
  // A program of the other form comes in the model's own, through the one conversion.
  Bytes widened, narrowed;
  // The expected records come from the same conversion the parser should use, so the table checks
  // that the parser converts, not that the conversion itself is right.
  ASSERT_EQ(ConvertProgramRecord(leProg, 540, widened), "");
  ASSERT_EQ(ConvertProgramRecord(prog, 444, narrowed), "");
  // Each refused row breaks one rule: length, function byte, model id, closing byte or effect
  // type. The truncated dump keeps 624 of its 625 bytes and so loses only the final F7. Type 103
  // is the first value past the limit of 102.
  struct Case {
    const char* name;
    const ModelProfile* p;
    Bytes file;
    bool ok;
    Bytes record;
  } cases[] = {
      {"raw 540", &kbd, prog, true, prog},
      {"raw 604 MOSS", &kbd, moss, true, moss},
      {"raw 539", &kbd, prog.substr(0, 539), false, {}},
      {"raw 444 on KBD, widened", &kbd, leProg, true, widened},
      {"current dump 40h", &kbd, Dump(kbd, 0x40, rec::Of({0}), prog), true, prog},
      {"current MOSS dump", &kbd, Dump(kbd, 0x40, rec::Of({1}), moss), true, moss},
      {"slot dump 4Ch", &kbd, Dump(kbd, 0x4C, rec::Of({0, 0x20, 0}), prog), true, prog},
      {"wrong function", &kbd, Dump(kbd, 0x49, rec::Of({0}), prog), false, {}},
      {"LE model id on KBD", &kbd, Dump(le, 0x40, rec::Of({0}), prog), false, {}},
      {"truncated dump", &kbd, Dump(kbd, 0x40, rec::Of({0}), prog).substr(0, 624), false, {}},
      {"LE raw 444", &le, leProg, true, leProg},
      {"LE raw 540, narrowed", &le, prog, true, narrowed},
      {"LE raw 604", &le, moss, false, {}},
      {"LE current dump (515)", &le, Dump(le, 0x40, rec::Of({0}), leProg), true, leProg},
      {"raw 540, effect type 120", &kbd, badProg, false, {}},
      {"raw 604 MOSS, effect type 117", &kbd, badMoss, false, {}},
      {"current dump, effect type 120", &kbd, Dump(kbd, 0x40, rec::Of({0}), badProg), false, {}},
      {"slot dump, effect type 120", &kbd, Dump(kbd, 0x4C, rec::Of({0, 0x20, 0}), badProg), false, {}},
      {"LE raw 444, effect type 103", &le, badLeProg, false, {}},
  };
  for (const auto& c : cases) {
    // The refused rows expect an empty record, so starting from old text shows that the parser
    // clears its output and does not merely leave it alone.
    Bytes record = "stale";
    EXPECT_EQ(ParseSingleProgramFile(c.file, *c.p, record), c.ok) << c.name;
    EXPECT_EQ(record, c.record) << c.name;
  }
  // A refused record says what it holds; a file of no program's length
  // says nothing.
  Bytes record;
  std::string fault = "stale";
  EXPECT_FALSE(ParseSingleProgramFile(badProg, kbd, record, &fault));
  EXPECT_EQ(fault, "the type of insert effect 1 is 120 (effect types run to 102)");
  EXPECT_FALSE(ParseSingleProgramFile(badLeProg, le, record, &fault));
  EXPECT_EQ(fault, "the type of the insert effect is 103 (effect types run to 102)");
  // `fault` still holds the message of the call before, so the empty string expected next shows
  // that the parser clears it when it has nothing to report.
  EXPECT_FALSE(ParseSingleProgramFile(prog.substr(0, 539), kbd, record, &fault));
  EXPECT_EQ(fault, "");
  // A MOSS program has no other form: the LE, which holds none, names both.
  EXPECT_FALSE(ParseSingleProgramFile(moss, le, record, &fault));
  EXPECT_EQ(fault, "it is a MOSS program of 604 bytes; the Triton LE holds programs of 444 bytes");
  EXPECT_TRUE(record.empty());
  // A dump whose last byte is not F7 is not a dump.
  Bytes bad = Dump(kbd, 0x40, rec::Of({0}), prog);
  // Counting from 1, position size() is the last byte. The length stays 625, so the refusal cannot
  // come from the length.
  rec::Set(bad, static_cast<int>(bad.size()), 0x00);
  EXPECT_FALSE(ParseSingleProgramFile(bad, kbd, record));
}

TEST(BankFiles, SingleCombiAndDrumKitFiles) {
  const ModelProfile studio = Profile(kModelTritonStudio);
  const ModelProfile le = Profile(kModelTritonLE);
  const Bytes combi = FormedCombi(448, 4), leCombi = FormedCombi(352, 5);
  // One variable serves the whole test. It holds the last accepted record when a refusal is tried,
  // which gives the checks for an empty `r` their meaning.
  Bytes r;
  EXPECT_TRUE(ParseSingleCombiFile(combi, studio, r));
  EXPECT_EQ(r, combi);
  EXPECT_TRUE(ParseSingleCombiFile(BuildSingleCombiFile(studio, combi, true), studio, r));
  EXPECT_EQ(r, combi);
  // The slot dump has two more head bytes than the current dump above; neither may leak into the
  // 448 bytes of the record.
  EXPECT_TRUE(ParseSingleCombiFile(Dump(studio, 0x4D, rec::Of({0, 0x20, 5}), combi), studio, r));
  EXPECT_EQ(r, combi);
  // A combination of the other form comes in the model's own.
  Bytes widened, narrowed;
  ASSERT_EQ(ConvertCombiRecord(leCombi, 448, widened), "");
  ASSERT_EQ(ConvertCombiRecord(combi, 352, narrowed), "");
  EXPECT_TRUE(ParseSingleCombiFile(leCombi, studio, r));
  EXPECT_EQ(r, widened);
  EXPECT_TRUE(ParseSingleCombiFile(combi, le, r));
  EXPECT_EQ(r, narrowed);
  // The LE's combination dump is 410 bytes and carries 352.
  const Bytes leFile = BuildSingleCombiFile(le, leCombi, true);
  EXPECT_EQ(leFile.size(), 410u);
  EXPECT_TRUE(ParseSingleCombiFile(leFile, le, r));
  EXPECT_EQ(r, leCombi);
  // Reading converts a combination of the other form, but writing does not: a 448-byte record
  // gives no LE file at all, even raw.
  EXPECT_TRUE(BuildSingleCombiFile(le, combi, false).empty());
  // A combination that holds what none does is refused raw and dumped.
  std::string fault;
  const Bytes badCombi = WithEffectType(combi, 110);
  EXPECT_FALSE(ParseSingleCombiFile(badCombi, studio, r, &fault));
  EXPECT_EQ(fault, "the type of insert effect 1 is 110 (effect types run to 102)");
  EXPECT_TRUE(r.empty());
  EXPECT_FALSE(ParseSingleCombiFile(BuildSingleCombiFile(studio, badCombi, true), studio, r));
  EXPECT_FALSE(ParseSingleCombiFile(WithEffectType(leCombi, 127), le, r));

  const Bytes kit = FormedDrumKit(6);
  EXPECT_TRUE(ParseSingleDrumKitFile(kit, r));
  EXPECT_EQ(r, kit);
  // One byte more than a kit's 4112 is enough for a refusal. No profile is passed, as a kit has
  // the same length on the models tested here.
  EXPECT_FALSE(ParseSingleDrumKitFile(kit + "x", r));
  EXPECT_TRUE(r.empty());
  // A kit whose key 0 names memory code 200 is none.
  Bytes badKit = kit;
  rec::Set(badKit, 17, 200);
  EXPECT_FALSE(ParseSingleDrumKitFile(badKit, r, &fault));
  EXPECT_EQ(fault, "key 0: the high sample's memory code is 200 (memory codes run to 127)");
  EXPECT_TRUE(r.empty());
}

// Every bank kind, raw and SysEx, on every model: what is saved reloads to
// the same records.
TEST(BankFiles, SavedBanksReloadToTheSameRecords) {
  for (const auto& m : test::AllModels()) {
    const ModelProfile p = Profile(m.code, m.extreme);
    const TritonImage image = ImageWithRecords(p);
    for (bool sysex : {false, true}) {
      const std::string what = m.name + (sysex ? " sysex" : " raw");
      // The first bank, the last one the model counts, and the GM bank, whose place in the image
      // has to be asked for.
      for (int bank : {0, p.ProgramBankCount - 1, GmBankImageIndex(p)}) {
        std::vector<Bytes> records;
        ASSERT_TRUE(ParseProgramBankFile(test::SavedProgramBankFile(p, image, bank, sysex), p, bank, records))
            << what << " bank " << bank;
        EXPECT_EQ(records, image.ProgramBank(bank)) << what << " bank " << bank;
      }
      std::vector<Bytes> records;
      ASSERT_TRUE(ParseCombiBankFile(test::SavedCombiBankFile(p, image, 0, sysex), p, 0, records)) << what;
      EXPECT_EQ(records, image.CombiBank(0)) << what;
      std::vector<Bytes> kits;
      ASSERT_TRUE(ParseDrumKitBankFile(test::DrumKitBankFile(p, image, sysex), p, kits)) << what;
      // This check is fatal because the loop below indexes up to the model's kit count and would
      // read past the end of a shorter list.
      ASSERT_EQ(static_cast<int>(kits.size()), p.UserDrumKitCount());
      for (int k = 0; k < p.UserDrumKitCount(); ++k)
        EXPECT_EQ(kits[static_cast<std::size_t>(k)], image.DrumKit(k)) << what << " kit " << k;
      std::vector<Bytes> patterns;
      ASSERT_TRUE(ParsePatternBankFile(test::PatternBankFile(p, image, sysex), p, patterns)) << what;
      ASSERT_EQ(static_cast<int>(patterns.size()), p.UserPatternCount());
      // The file numbers its patterns from 0 while the image numbers them from FirstUserPattern,
      // so entry n of the file is compared with FirstUserPattern + n.
      for (int n = 0; n < p.UserPatternCount(); ++n)
        EXPECT_EQ(patterns[static_cast<std::size_t>(n)], image.Pattern(p.FirstUserPattern + n)) << what << " pattern " << n;
    }
    // The LE is left out because it holds no MOSS programs.
    if (!p.IsLE()) {
      // The MOSS bank F keeps its 604-byte programs, raw and SysEx.
      for (bool sysex : {false, true}) {
        const Bytes file = test::SavedProgramBankFile(p, image, kMossBank, sysex);
        // 128 programs of 604 bytes make 77312. This holds for the raw file only, since packing
        // and framing make the SysEx file longer.
        if (!sysex) {
          EXPECT_EQ(file.size(), 77312u);
        }
        std::vector<Bytes> records;
        ASSERT_TRUE(ParseProgramBankFile(file, p, kMossBank, records));
        EXPECT_EQ(records, image.ProgramBank(kMossBank));
      }
    }
  }
}

TEST(BankFiles, BankFilesOfTheWrongKindOrSizeAreRefused) {
  const ModelProfile kbd = Profile(kModelTriton);
  const ModelProfile le = Profile(kModelTritonLE);
  const TritonImage image = ImageWithRecords(kbd);
  const Bytes bank0 = test::SavedProgramBankFile(kbd, image, 0, false);
  const Bytes bank0Syx = test::SavedProgramBankFile(kbd, image, 0, true);
  std::vector<Bytes> r;
  // A raw bank must be exactly 128 * 540 = 69120 bytes long; one byte less or more is refused.
  EXPECT_FALSE(ParseProgramBankFile(bank0.substr(1), kbd, 0, r));
  EXPECT_FALSE(ParseProgramBankFile(bank0 + "x", kbd, 0, r));
  EXPECT_FALSE(ParseProgramBankFile(bank0, kbd, kMossBank, r)) << "540-byte programs never enter bank F";
  EXPECT_FALSE(ParseProgramBankFile(test::SavedProgramBankFile(kbd, image, kMossBank, false), kbd, 0, r));
  EXPECT_FALSE(ParseProgramBankFile(bank0, le, 0, r)) << "the LE takes 444-byte programs";
  // kProgramBanks is one past the last bank index, so it must be turned down before it is used to
  // look anything up.
  EXPECT_FALSE(ParseProgramBankFile(bank0, kbd, TritonImage::kProgramBanks, r));
  EXPECT_TRUE(r.empty());
  // A 79004-byte program bank dump is not a pattern bank on the LE, whose
  // pattern bank dump has the same length.
  EXPECT_EQ(le.PatternBankSysExLength, 79004);
  std::vector<Bytes> patterns;
  EXPECT_FALSE(ParsePatternBankFile(bank0Syx, le, patterns));
  Bytes leSyx = bank0Syx;
  // The fourth byte is the model id. With the LE's own id in place, both id and length fit, so the
  // refusal that follows must rest on what else the dump says about its kind.
  rec::Set(leSyx, 4, le.ModelId);
  EXPECT_FALSE(ParsePatternBankFile(leSyx, le, patterns));
  EXPECT_TRUE(ParsePatternBankFile(test::PatternBankFile(le, ImageWithRecords(le), true), le, patterns));
  // A combination bank dump is not a program bank.
  EXPECT_FALSE(ParseProgramBankFile(test::SavedCombiBankFile(kbd, image, 0, true), kbd, 0, r));
}

TEST(BankFiles, OlderDrumKitStoresOfSixtyFourKitsStillLoad) {
  const ModelProfile studio = Profile(kModelTritonStudio);
  // 592128 is 144 kits of 4112 bytes, the full store of this model; the older file below holds 64
  // of them.
  EXPECT_EQ(DrumKitStoreSize(studio), 592128);
  Bytes older;
  for (int k = 0; k < 64; ++k) older += PatternedRecord(4112, k);
  ASSERT_EQ(older.size(), 263168u);
  for (bool sysex : {false, true}) {
    const Bytes file = sysex ? BuildSysExMessage(studio, 0x52, rec::Of({0, 0, 0}), older) : older;
    std::vector<Bytes> kits;
    ASSERT_TRUE(ParseDrumKitBankFile(file, studio, kits)) << sysex;
    // The 64 kits the file holds, and nothing made up for kits 064-143.
    ASSERT_EQ(kits.size(), 64u);
    EXPECT_EQ(kits[0], PatternedRecord(4112, 0));
    EXPECT_EQ(kits[63], PatternedRecord(4112, 63));
  }
  const ModelProfile le = Profile(kModelTritonLE);
  std::vector<Bytes> kits;
  // The shorter store is accepted on the Studio but not here: the LE takes 24 kits, 24 * 4112 =
  // 98688 bytes.
  EXPECT_FALSE(ParseDrumKitBankFile(older, le, kits));
  EXPECT_TRUE(ParseDrumKitBankFile(older.substr(0, 24 * 4112), le, kits));
  EXPECT_EQ(kits.size(), 24u);
}

TEST(BankFiles, GlobalDataIsFittedToTheModel) {
  const ModelProfile studio = Profile(kModelTritonStudio);
  const ModelProfile kbd = Profile(kModelTriton);
  const Bytes g850 = MakeInitialGlobal(kModelTriton);
  const Bytes fitted = GlobalDataAtModelSize(studio, g850);
  ASSERT_EQ(fitted.size(), 870u);
  EXPECT_EQ(fitted.substr(0, 850), g850);
  // Growing from 850 to 870 bytes adds 20. Positions 851 to 855, counted from 1, are the first
  // five of these; the other 15 are not compared.
  EXPECT_EQ(rec::Mid(fitted, 851, 5), rec::Of({0x7F, 0x7F, 0, 0, 0x0C}));
  // Fitting back to the smaller model cuts the added bytes off again and returns the original data
  // unchanged.
  EXPECT_EQ(GlobalDataAtModelSize(kbd, fitted), g850);
  EXPECT_EQ(GlobalDataAtModelSize(kbd, "").size(), 850u);
  Bytes g;
  EXPECT_TRUE(ParseGlobalFile(fitted, studio, g));
  // The parser does not trim: 870 bytes are refused on a model of 850. A caller that wants the
  // data fitted must go through GlobalDataAtModelSize.
  EXPECT_FALSE(ParseGlobalFile(fitted, kbd, g));
}

TEST(BankFiles, WrongSizedRecordsNeverReachAFile) {
  const ModelProfile kbd = Profile(kModelTriton);
  TritonImage image = ImageWithRecords(kbd);
  // This copy is what the image is compared with after the refused calls.
  const TritonImage before = image;
  // The image takes no record of another size for a slot, nor a bank with one.
  EXPECT_EQ(image.PutProgram(0, 3, "short"), "in program A003, it is a program of 5 bytes; Bank A holds programs of 540 bytes");
  EXPECT_EQ(image.PutProgram(kMossBank, 4, FormedProgram(540, 1)),
            "in program F004, it is a program of 540 bytes; Bank F holds MOSS programs of 604 bytes");
  EXPECT_NE(image.PutCombi(0, 5, ""), "");
  std::vector<Bytes> records(128, FormedProgram(540, 9));
  // One bad record among 127 good ones refuses the whole bank. The comparison with `before` shows
  // that none of the good ones was stored on the way.
  records[100] = "x";
  EXPECT_NE(image.PutProgramBank(1, records), "");
  for (int bank : {0, 1, kMossBank}) EXPECT_EQ(image.ProgramBank(bank), before.ProgramBank(bank)) << bank;
  EXPECT_EQ(image.CombiBank(0), before.CombiBank(0));
  // A slot that holds nothing (a bank the image does not hold) is never
  // written as another record: nothing is made, and why names the slot.
  const TritonImage empty(kbd, RecordWidth::Model);
  std::string why;
  struct Case {
    bool programs;
    int bank;
    const char* why;
  } const cases[] = {
      {true, 0, "program A000 holds nothing: Bank A is not held whole"},
      {true, kMossBank, "program F000 holds nothing: Bank F is not held whole"},
      {false, 0, "combination A000 holds nothing: Bank A is not held whole"},
  };
  // The builders return no data and put the reason in `why`, so a caller must look at the result
  // before writing a file. Slot 000 is named because it is the first one found empty.
  for (const Case& c : cases) {
    const Bytes data = c.programs ? ProgramBankData(kbd, empty, c.bank, &why) : CombiBankData(kbd, empty, c.bank, &why);
    EXPECT_EQ(data, "") << c.why;
    EXPECT_EQ(why, c.why);
  }
  // Kits and patterns held only in part are not written either: the first
  // place holding none is named.
  TritonImage part(kbd, RecordWidth::Model);
  // Kits 0 and 1 and pattern 0 are filled, so the first gaps are kit 002 and pattern 001, and
  // these are the numbers the messages must give.
  ASSERT_EQ(part.PutNumberedDrumKits({{0, FormedDrumKit(0)}, {1, FormedDrumKit(1)}}), "");
  ASSERT_EQ(part.PutNumberedPatterns({{0, FormedPattern(0)}}), "");
  EXPECT_EQ(DrumKitBankData(kbd, part, &why), "");
  EXPECT_EQ(why, "drum kit 002 holds nothing: the drum kits are not held whole");
  EXPECT_EQ(PatternBankData(kbd, part, &why), "");
  EXPECT_EQ(why, "user pattern 001 holds nothing: the user patterns are not held whole");
  // `why` still holds the last refusal here; a successful build has to clear it.
  EXPECT_EQ(DrumKitBankData(kbd, image, &why).size(), 64u * 4112u);
  EXPECT_EQ(why, "");
  // Records of another form than the model's bank holds (a keyboard's image
  // written as the Triton LE's banks) are never replaced by initial records:
  // nothing is made, and why names the first of them as the windows do.
  const ModelProfile le = test::Profile(kModelTritonLE);
  EXPECT_EQ(ProgramBankData(le, image, 0, &why), "");
  EXPECT_EQ(why, "in program A000, it is a program of 540 bytes; Bank A holds programs of 444 bytes");
  EXPECT_EQ(CombiBankData(le, image, 0, &why), "");
  EXPECT_EQ(why, "in combination A000, it is a combination of 448 bytes; Bank A holds combinations of 352 bytes");
  // The same image that was refused for the LE gives 128 * 540 = 69120 bytes for its own model, so
  // the refusal depended on the profile passed in.
  EXPECT_EQ(ProgramBankData(kbd, image, 0, &why).size(), 69120u);
  EXPECT_EQ(why, "");
}

TEST(BankFiles, SaveToAReadOnlyFolderKeepsTheOldFileAndSaysSo) {
  test::TempDir dir;
  const auto path = dir.path() / "bank.tpb";
  ASSERT_TRUE(WriteWholeFile(path, "old"));
  // The lambda runs while the folder is read-only and asks for three things together: the save
  // reports failure, exactly one message is shown, and that message names the file.
  EXPECT_TRUE(test::RunWithReadOnlyFolder(dir.path(), [&] {
    RecordingPrompts prompts;
    const bool saved = SaveFileReporting(path, "new content", prompts);
    return !saved && prompts.Messages.size() == 1 && prompts.Messages[0].find("bank.tpb") != std::string::npos;
  }));
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "old");
  // The empty braces stand for a default-made directory iterator, which is the end of the listing,
  // so the distance is the number of entries in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

TEST(BankFiles, AFileLargerThanAnyDataFileIsNotRead) {
  test::TempDir dir;
  const auto path = dir.path() / "huge.t_p";
  ASSERT_TRUE(WriteWholeFile(path, ""));
  std::filesystem::resize_file(path, kMaxDataFileSize + 1);  // sparse: no disk space used
  // Old text is put in first to show that a refused file leaves nothing of it behind.
  Bytes text = "left over";
  EXPECT_FALSE(ReadFileText(path, text));
  EXPECT_TRUE(text.empty());
  // Cutting the same file down to 540 bytes makes it readable, so its size alone was the reason
  // for the refusal.
  std::filesystem::resize_file(path, 540);
  ASSERT_TRUE(ReadFileText(path, text));
  EXPECT_EQ(text.size(), 540u);
  EXPECT_FALSE(ReadFileText(dir.path() / "absent.t_p", text));
}

// The real instrument's captures.
Bytes FactoryProgramA000() {
  const auto pcg = test::InstrumentFile("Factory_Triton.PCG");
  Bytes text;
  // An empty result means the file is absent or cannot be read; callers test for that before they
  // compare.
  if (pcg.empty() || !ReadWholeFile(pcg, text)) return {};
  EXPECT_EQ(text.substr(32, 4), "PBK1");
  // The first program starts 20 bytes after the tag at offset 32, so bytes 52 to 591 are taken.
  return text.substr(32 + 20, 540);
}

TEST(BankFilesInstrument, ProgramSlotDumpGivesFactoryProgramA000) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "bank1-patch1-korgtriton-noisystabber.syx");
  const Bytes a000 = FactoryProgramA000();
  // Without the factory file there is nothing to compare with, so the test is skipped and not
  // failed.
  if (a000.empty()) GTEST_SKIP() << "Factory_Triton.PCG is absent";
  Bytes text, record;
  ASSERT_TRUE(ReadWholeFile(path, text));
  // 618 packed bytes, 6 fixed bytes and the three-byte head of a slot dump make 627.
  ASSERT_EQ(text.size(), 627u);
  ASSERT_TRUE(ParseSingleProgramFile(text, Profile(kModelTriton), record));
  EXPECT_EQ(record, a000);
  // The name fills 16 characters, padded with spaces: 13 letters and blanks, then 3 spaces.
  EXPECT_EQ(record.substr(0, 16), "Noisy Stabber   ");
}

TEST(BankFilesInstrument, ProgramBankDumpGives128Programs) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "bank1-korgtriton-midiox2.syx");
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  ASSERT_EQ(text.size(), 79004u);
  const ModelProfile kbd = Profile(kModelTriton);
  std::vector<Bytes> records;
  ASSERT_TRUE(ParseProgramBankFile(text, kbd, 0, records));
  ASSERT_EQ(records.size(), 128u);
  for (const Bytes& r : records) EXPECT_EQ(r.size(), 540u);
  const Bytes a000 = FactoryProgramA000();
  // A missing factory file drops only this comparison; the remaining checks need the bank dump
  // alone.
  if (!a000.empty()) {
    EXPECT_EQ(records[0], a000);
  }
  // Saved again raw and as SysEx, the bank reloads the same.
  TritonImage image(kbd, RecordWidth::Model);
  // This must succeed before the bank is saved again, because a bank the image does not hold whole
  // gives no data to write.
  ASSERT_EQ(image.PutProgramBank(0, records), "");
  std::vector<Bytes> again;
  ASSERT_TRUE(ParseProgramBankFile(test::SavedProgramBankFile(kbd, image, 0, true), kbd, 0, again));
  EXPECT_EQ(again, records);
  // Not a pattern bank, not a drum kit bank, not the MOSS bank.
  std::vector<Bytes> other;
  // All three refusals use the untouched dump that was accepted above as program bank 0, so only
  // the kind or bank asked for differs.
  EXPECT_FALSE(ParsePatternBankFile(text, kbd, other));
  EXPECT_FALSE(ParseDrumKitBankFile(text, kbd, other));
  EXPECT_FALSE(ParseProgramBankFile(text, kbd, kMossBank, other));
}

}  // namespace
}  // namespace pel
