#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "banks/working_store.h"
#include "files/all_data_file.h"
#include "files/image_parts.h"
#include "support/model_profiles.h"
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

const AllDataStamp kStamp{"1.2.3", "12/12/2026", "21:55:00"};

// A fresh editor's image of the model, as the store's start-up load makes it
// in an empty working folder (initial records everywhere, MOSS bank F).
TritonImage FreshEditorImage(ModelProfile& p) {
  test::TempDir dir;
  TritonImage image(p, RecordWidth::Model);
  RecordingPrompts prompts;
  LoadWorkingStore(dir.path(), p, image, prompts);
  return image;
}

// 128 programs or combinations of their form, from `seed` on.
std::vector<Bytes> ProgramRecords(int size, int seed) {
  std::vector<Bytes> out;
  for (int k = 0; k < TritonImage::kSlots; ++k) out.push_back(FormedProgram(size, seed + k));
  return out;
}
std::vector<Bytes> CombiRecords(int size, int seed) {
  std::vector<Bytes> out;
  for (int k = 0; k < TritonImage::kSlots; ++k) out.push_back(FormedCombi(size, seed + k));
  return out;
}

// The record with its first bytes replaced by `text` (a name: any text).
Bytes Named(Bytes record, const std::string& text) {
  rec::Put(record, 1, text);
  return record;
}

// Every part of two full images agrees record for record.
void ExpectSameParts(const ModelProfile& p, const TritonImage& a, const TritonImage& b) {
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank) {
    ASSERT_EQ(a.ProgramBankPresent(bank), b.ProgramBankPresent(bank)) << "program bank " << bank;
    if (!a.ProgramBankPresent(bank)) continue;
    for (int k = 0; k < TritonImage::kSlots; ++k)
      ASSERT_TRUE(GetImageProgram(a, bank, k) == GetImageProgram(b, bank, k)) << bank << ":" << k;
  }
  for (int bank = 0; bank < TritonImage::kCombiBanks; ++bank) {
    ASSERT_EQ(a.CombiBankPresent(bank), b.CombiBankPresent(bank)) << "combination bank " << bank;
    if (!a.CombiBankPresent(bank)) continue;
    for (int k = 0; k < TritonImage::kSlots; ++k)
      ASSERT_TRUE(GetImageCombi(a, bank, k) == GetImageCombi(b, bank, k)) << bank << ":" << k;
  }
  EXPECT_TRUE(DrumKitPartData(a) == DrumKitPartData(b));
  EXPECT_TRUE(PatternPartData(p, a) == PatternPartData(p, b));
  EXPECT_TRUE(a.GlobalData() == b.GlobalData());
}

TEST(AllDataFile, EmptyImageHoldsOnlyHeaderAndFixedTags) {
  const ModelProfile p = Profile(kModelTriton);
  const Bytes file = BuildAllDataFile(p, TritonImage(p, RecordWidth::Full), kStamp);
  ASSERT_EQ(file.size(), 78u);
  EXPECT_EQ(file.substr(50), "ProgTritonCombTritonEndDataI");
  EXPECT_EQ(file.substr(0, 26), "Pelmoranth P 1.2.3 12/12/2");
  RecordingPrompts prompts;
  TritonImage back(p, RecordWidth::Full);
  ASSERT_EQ(back.PutProgramBank(0, ProgramRecords(540, 0)), "");  // replaced by the read
  EXPECT_TRUE(ReadImageFile(p, back, file, prompts));
  EXPECT_FALSE(back.ProgramBankPresent(0));
  EXPECT_FALSE(back.GlobalPresent());
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST(AllDataFile, HeaderCutsDateAndTimeAndGrowsOnlyForLongVersions) {
  const ModelProfile p = Profile(kModelTritonLE);
  const std::string h = AllDataHeader(p, {"1.2.3", "Saturday 12 December", "21:55:00.123456"});
  ASSERT_EQ(h.size(), 50u);
  EXPECT_EQ(h.substr(0, 19), "Pelmoranth c 1.2.3 ");
  EXPECT_EQ(h.substr(19, 20), "Saturday 121:55:00.1");
  const std::string longer = AllDataHeader(p, {"10.20.30-build.12345", "d", "t"});
  EXPECT_GT(longer.size(), 50u);
  // A longer header still reads back.
  TritonImage image(p, RecordWidth::Full);
  ASSERT_EQ(image.PutGlobal(MakeInitialGlobal(kModelTritonLE)), "");
  const Bytes file = BuildAllDataFile(p, image, {"10.20.30-build.12345", "d", "t"});
  TritonImage back(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, back, file, prompts));
  EXPECT_EQ(back.GlobalData(), image.GlobalData());
}

TEST(AllDataFile, WholeEditorImagesHaveTheirSizesAndReadBack) {
  struct Case {
    int code;
    bool extreme;
    std::size_t size;
  } cases[] = {{kModelTriton, false, 990754}, {kModelTritonLE, false, 617348}};
  for (const Case& c : cases) {
    ModelProfile p = Profile(c.code, c.extreme);
    TritonImage editor = FreshEditorImage(p);
    ASSERT_EQ(editor.PutProgram(1, 7, FormedProgram(p.ProgramRecordLength(), 7)), "");
    ASSERT_EQ(editor.PutCombi(2, 9, FormedCombi(p.CombiRecordLength(), 9)), "");
    const TritonImage image = MakeImageFromEditor(editor);
    const Bytes file = BuildAllDataFile(p, image, kStamp);
    EXPECT_EQ(file.size(), c.size) << p.ModelName;
    TritonImage back(p, RecordWidth::Full);
    RecordingPrompts prompts;
    ASSERT_TRUE(ReadImageFile(p, back, file, prompts));
    EXPECT_TRUE(prompts.Messages.empty());
    ExpectSameParts(p, image, back);
    EXPECT_EQ(GetImageProgram(back, 1, 7), ConvertProgramToFull(editor.Program(1, 7)));
    EXPECT_EQ(back.Program(1, 7).size(), 540u) << "full records on every model";
  }
}

TEST(AllDataFile, RecordsHoldingTagTextsReadBackAsTheyWere) {
  // Names are the user's: a program, combination or kit may carry any tag's
  // text, and the sections after it still read as written.
  ModelProfile p = Profile(kModelTriton);
  TritonImage editor = FreshEditorImage(p);
  const char* tags[] = {"DrmKitI63", "ArpPatI", "PrgBank I\x02", "CmbBank I\x01", "GlobI850", "EndDataI"};
  int k = 0;
  for (const char* tag : tags) {
    ASSERT_EQ(editor.PutProgram(0, k, Named(editor.Program(0, k), tag)), "");
    ASSERT_EQ(editor.PutCombi(1, k, Named(editor.Combi(1, k), tag)), "");
    ++k;
  }
  ASSERT_EQ(editor.PutDrumKit(3, Named(editor.DrumKit(3), "ArpPatI")), "");
  const TritonImage image = MakeImageFromEditor(editor);
  const Bytes file = BuildAllDataFile(p, image, kStamp);
  TritonImage back(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, back, file, prompts));
  ExpectSameParts(p, image, back);
  EXPECT_EQ(back.LastDrumKit(), image.LastDrumKit());
  EXPECT_TRUE(BuildAllDataFile(p, back, kStamp) == file);
}

// The optional sections are found by position, not by their tags' texts: a
// combination, kit or pattern named like a later section's tag (an EXB bank,
// an internal bank after a gap, the kits, the patterns, the end) leaves every
// section in place, on each model layout (no EXB banks, EXB banks, the
// Extreme's, the LE's sizes), with and without the kit and pattern sections.
TEST(AllDataFile, NamesSpellingASectionTagReadBackWhole) {
  struct Layout {
    int code;
    bool extreme;
  };
  const Layout layouts[] = {{kModelTriton, false}, {kModelTritonStudio, false}, {kModelTritonStudio, true},
                            {kModelTritonRack, false}, {kModelTritonLE, false}};
  const std::string tags[] = {std::string("PrgBank E") + '\x01', std::string("CmbBank E") + '\x00',
                              std::string("PrgBank I") + '\x02', std::string("CmbBank I") + '\x02',
                              "DrmKitI3", "ArpPatI2", "GlobI850", "CombTriton", "EndDataI"};
  for (const Layout& l : layouts) {
    const ModelProfile p = Profile(l.code, l.extreme);
    for (const std::string& tag : tags) {
      for (const bool kitsAndPatterns : {true, false}) {
        SCOPED_TRACE(p.ModelName + " name \"" + tag + "\"" + (kitsAndPatterns ? "" : ", no kits or patterns"));
        TritonImage image(p, RecordWidth::Full);
        ASSERT_EQ(image.PutGlobal(MakeInitialGlobal(l.code)), "");
        // Bank A only (a gap before C), combination banks A and B.
        ASSERT_EQ(image.PutProgramBank(0, ProgramRecords(540, 0)), "");
        for (int bank = 0; bank < 2; ++bank) {
          std::vector<Bytes> combis = CombiRecords(448, 200 + bank);
          if (bank == 0) combis[0] = Named(combis[0], tag);
          if (bank == 1) combis[127] = Named(combis[127], tag);
          ASSERT_EQ(image.PutCombiBank(bank, std::move(combis)), "");
        }
        if (kitsAndPatterns) {
          std::vector<Bytes> kits, patterns;
          for (int k = 0; k <= 4; ++k) kits.push_back(FormedDrumKit(400 + k));
          kits[1] = Named(kits[1], tag);
          ASSERT_EQ(image.PutDrumKits(std::move(kits)), "");
          for (int k = 0; k <= 3; ++k) patterns.push_back(FormedPattern(500 + k));
          patterns[1] = Named(patterns[1], tag);
          ASSERT_EQ(image.PutPatterns(std::move(patterns)), "");
        }
        const Bytes file = BuildAllDataFile(p, image, kStamp);
        TritonImage back(p, RecordWidth::Full);
        RecordingPrompts prompts;
        ASSERT_TRUE(ReadImageFile(p, back, file, prompts));
        EXPECT_TRUE(prompts.Messages.empty());
        ExpectSameParts(p, image, back);
        EXPECT_EQ(back.LastDrumKit(), image.LastDrumKit());
        EXPECT_EQ(back.LastPattern(), image.LastPattern());
        EXPECT_TRUE(BuildAllDataFile(p, back, kStamp) == file);
      }
    }
  }
}

// The case of the report: the Triton's factory file, its first combination
// renamed "PrgBank E1", opened in the Bank Manager's way and saved as an
// all-data file, reads back with every combination bank, and saves again to
// the same file.
TEST(AllDataFile, FactoryFileWithACombinationNamedLikeAnExbBankTag) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  const ModelProfile p = Profile(kModelTriton);
  Bytes pcg;
  ASSERT_TRUE(ReadWholeFile(factory, pcg));
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, image, pcg, prompts));
  ASSERT_TRUE(image.CombiBankPresent(0) && image.CombiBankPresent(1));
  ASSERT_EQ(image.PutCombi(0, 0, Named(image.Combi(0, 0), "PrgBank E1      ")), "");
  const Bytes file = BuildAllDataFile(p, image, kStamp);
  TritonImage back(p, RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(p, back, file, prompts));
  EXPECT_TRUE(prompts.Messages.empty());
  ExpectSameParts(p, image, back);
  const Bytes again = BuildAllDataFile(p, back, kStamp);
  EXPECT_EQ(again.size(), file.size());
  EXPECT_TRUE(again == file);
}

TEST(AllDataFile, MossBankAndExbBanksTravel) {
  ModelProfile p = Profile(kModelTritonStudio, true);
  TritonImage image(p, RecordWidth::Full);
  std::vector<Bytes> moss = ProgramRecords(604, 0);
  moss[0][204] = 0x0B;  // a MOSS program
  ASSERT_EQ(image.PutProgramBank(kMossBank, std::move(moss)), "");
  const int exbProgram = ExbProgramImageBank(p, 2), exbCombi = ExbCombiImageBank(p, 6);
  std::vector<Bytes> exb = ProgramRecords(540, 300);
  for (Bytes& r : exb) r[204] = 0x0A;
  ASSERT_EQ(image.PutProgramBank(exbProgram, std::move(exb)), "");
  ASSERT_EQ(image.PutCombiBank(exbCombi, CombiRecords(448, 500)), "");
  const Bytes file = BuildAllDataFile(p, image, kStamp);
  EXPECT_NE(file.find(std::string("PrgBank E") + char(2)), std::string::npos);
  EXPECT_NE(file.find(std::string("CmbBank E") + char(6)), std::string::npos);
  TritonImage back(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, back, file, prompts));
  ExpectSameParts(p, image, back);
  EXPECT_EQ(back.Program(kMossBank, 5).size(), 604u);
}

TEST(AllDataFile, UnknownModelIsRefusedAndTheImageStays) {
  const ModelProfile p = Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Full);
  ASSERT_EQ(image.PutGlobal(MakeInitialGlobal(kModelTriton)), "");
  Bytes file = BuildAllDataFile(p, image, kStamp);
  file[11] = 'X';
  TritonImage target(p, RecordWidth::Full);
  ASSERT_EQ(target.PutDrumKits({MakeEmptyDrumKitData()}), "");
  ASSERT_EQ(target.PutProgram(0, 3, FormedProgram(540, 3)), "");
  RecordingPrompts prompts;
  EXPECT_FALSE(ReadImageFile(p, target, file, prompts));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"This is not valid Triton TRM File!"});
  EXPECT_TRUE(target.DrumKitsPresent());
  EXPECT_EQ(target.Program(0, 3), FormedProgram(540, 3));
}

// An image holds the global data its file holds, on any model; the roads
// that take them into the editor fit them there.
TEST(AllDataFile, StudioGlobalIsHeldAsTheFileHoldsIt) {
  const ModelProfile studio = Profile(kModelTritonStudio);
  const ModelProfile kbd = Profile(kModelTriton);
  TritonImage image(studio, RecordWidth::Full);
  ASSERT_EQ(image.PutGlobal(PatternedRecord(870, 1)), "");
  const Bytes file = BuildAllDataFile(studio, image, kStamp);
  EXPECT_EQ(file[11], 'Q');
  EXPECT_EQ(file.substr(50, 10), "GlobI870  ");
  TritonImage back(kbd, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(kbd, back, file, prompts));
  EXPECT_EQ(back.GlobalData(), image.GlobalData());
  EXPECT_EQ(back.GlobalSize, 850);
  // Written again, it loads again as it was.
  TritonImage again(kbd, RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(kbd, again, BuildAllDataFile(kbd, back, kStamp), prompts));
  EXPECT_EQ(again.GlobalData(), image.GlobalData());
}

TEST(AllDataFile, KitsWithoutPatternsAndTagsAtTheirSizes) {
  const ModelProfile p = Profile(kModelTritonRack);
  TritonImage image(p, RecordWidth::Full);
  std::vector<Bytes> kits;
  for (int k = 0; k <= 143; ++k) kits.push_back(FormedDrumKit(k));
  ASSERT_EQ(image.PutDrumKits(std::move(kits)), "");
  const Bytes file = BuildAllDataFile(p, image, kStamp);
  ASSERT_EQ(file.size(), 50u + 10 + 10 + 10 + 144 * 4112 + 8);
  EXPECT_EQ(file.substr(70, 10), "DrmKitI143");
  EXPECT_EQ(file.substr(file.size() - 8), "EndDataI");
  TritonImage back(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, back, file, prompts));
  EXPECT_EQ(back.LastDrumKit(), 143);
  EXPECT_EQ(back.DrumKitSectionLength, 144 * 4112);
  EXPECT_EQ(back.DrumKit(143), image.DrumKit(143));
  EXPECT_FALSE(back.PatternsPresent());
}

// The program and combination banks of an all-data file that the model
// reading it has no place for (expansion banks on a model without them,
// banks past its last) are never stored elsewhere (on the LE image bank 4
// is its GM bank) and are named in the one note of the read, as a PCG
// file's are; a Save of the image then writes the banks it holds.
TEST(AllDataFile, BanksTheModelHasNoPlaceForAreNamed) {
  ModelProfile extreme = Profile(kModelTritonStudio, true), studio = Profile(kModelTritonStudio),
               kbd = Profile(kModelTriton), le = Profile(kModelTritonLE);
  // Every bank of the file's model, and its kits and patterns from 000.
  const auto file = [](const ModelProfile& q) {
    TritonImage image(q, RecordWidth::Full);
    for (int b = 0; b < TritonImage::kProgramBanks; ++b) {
      const int size = ProgramBankRecordSize(q, b);
      const bool exb = ExbNumberOfProgramImageBank(q, b) >= 0;
      if (size > 0 && (b < q.ProgramBankCount || exb)) {
        EXPECT_EQ(image.PutProgramBank(b, ProgramRecords(size, 1000 * b)), "") << b;
      }
    }
    for (int b = 0; b < TritonImage::kCombiBanks; ++b) {
      if (b < q.CombiBankCount || ExbNumberOfCombiImageBank(q, b) >= 0) {
        EXPECT_EQ(image.PutCombiBank(b, CombiRecords(448, 1000 * b + 500)), "") << b;
      }
    }
    return std::pair{image, BuildAllDataFile(q, image, kStamp)};
  };
  const std::string exb7 = "EXB-A, EXB-B, EXB-C, EXB-D, EXB-E, EXB-F, EXB-G";
  struct Case {
    ModelProfile* from;
    ModelProfile* on;
    std::string note;
  };
  const Case cases[] = {
      {&extreme, &kbd,
       "This file holds banks the Triton KBD has no place for:\nProgram Banks " + exb7 + "\nCombination Banks E, " + exb7 +
           "\nThey were left out."},
      {&studio, &le,
       "This file holds banks the Triton LE has no place for:\nProgram Banks E, F (the MOSS bank), " + exb7 +
           "\nCombination Banks D, E, " + exb7 + "\nThey were left out."},
      {&kbd, &le, "This file holds banks the Triton LE has no place for:\nProgram Banks E, F (the MOSS bank)\n"
                  "Combination Bank D\nThey were left out."},
      {&kbd, &extreme, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from->ModelName + " on the " + c.on->ModelName);
    const auto [written, text] = file(*c.from);
    TritonImage back(*c.on, RecordWidth::Full);
    RecordingPrompts prompts;
    ASSERT_TRUE(ReadImageFile(*c.on, back, text, prompts));
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(back.LeftOutNote, c.note);
    for (int b = 0; b < c.on->ProgramBankCount; ++b) {
      EXPECT_EQ(back.ProgramBankPresent(b), written.ProgramBankPresent(b)) << b;
      if (back.ProgramBankPresent(b)) {
        EXPECT_EQ(back.Program(b, 3), written.Program(b, 3)) << b;
      }
    }
    if (c.on->IsLE()) {
      EXPECT_FALSE(back.ProgramBankPresent(4)) << "bank E is not stored in the LE's GM bank";
    }
    // The image saved holds what it took, and says nothing is missing.
    std::string note;
    TritonImage again(*c.on, RecordWidth::Full);
    ASSERT_TRUE(ReadImageFile(*c.on, again, BuildAllDataFile(*c.on, back, kStamp, &note), prompts));
    EXPECT_EQ(note, "");
    EXPECT_EQ(again.LeftOutNote, "");
    ExpectSameParts(*c.on, back, again);
  }
}

// A file whose header, global part or sections do not line up is not taken
// and leaves the image as it was; the reader says nothing (the window that
// asked names the file as not supported). The kit and pattern sections hold
// whole kits and patterns: a kit section that would run on into the pattern
// section or to the closing tag over bytes that are no kit is refused too.
TEST(AllDataFile, AFileThatDoesNotLineUpIsNotTaken) {
  const ModelProfile p = Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Full);
  ASSERT_EQ(image.PutGlobal(MakeInitialGlobal(kModelTriton)), "");
  for (int bank : {0, 1}) ASSERT_EQ(image.PutProgramBank(bank, ProgramRecords(540, 128 * bank)), "");
  ASSERT_EQ(image.PutCombiBank(0, CombiRecords(448, 300)), "");
  ASSERT_EQ(image.PutDrumKits({FormedDrumKit(600), FormedDrumKit(601), FormedDrumKit(602)}), "");
  ASSERT_EQ(image.PutPatterns({FormedPattern(700), FormedPattern(701)}), "");
  const Bytes good = BuildAllDataFile(p, image, kStamp);
  // Header 50, "GlobI850  " and 850 bytes, "ProgTriton", two program banks,
  // "CombTriton", one combination bank, the three kits, the two patterns.
  const std::size_t global = 60, bankA = 50 + 10 + 850 + 10 + 10, bankB = bankA + 69120 + 10;
  const std::size_t combis = bankB + 69120 + 10 + 10, kits = combis + 57344, patterns = kits + 10 + 3 * 4112;
  const std::size_t end = good.size() - 8;
  ASSERT_EQ(good.substr(bankB - 10, 9), "PrgBank I");
  ASSERT_EQ(good.substr(combis - 10, 9), "CmbBank I");
  ASSERT_EQ(good.substr(kits, 7), "DrmKitI");
  ASSERT_EQ(good.substr(patterns, 7), "ArpPatI");
  ASSERT_EQ(end, patterns + 10 + 2 * 320);
  const Bytes kitsOnly = good.substr(0, patterns) + kAllDataEndTag;
  const auto without = [&](std::size_t at, std::size_t n) { return Bytes(good).erase(at, n); };
  const auto with = [&](std::size_t at, const Bytes& more) { return Bytes(good).insert(at, more); };
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"header one blank short", without(45, 1)},
      {"header one blank long", with(45, " ")},
      {"version blank taken away", Bytes(good).replace(18, 1, "x")},
      {"global part one byte short", without(global + 100, 1)},
      {"global part one byte long", with(global + 100, "x")},
      {"no program part after the global part", Bytes(good).replace(global + 850, 10, "ProgTritoX")},
      {"first program bank short", without(bankA + 1000, 100)},
      {"last program bank long", with(bankB + 1000, Bytes(540, 'x'))},
      {"combination bank short", without(combis + 5000, 448)},
      {"combination bank long", with(combis + 5000, Bytes(448, 'x'))},
      {"unknown text after the combination banks", with(kits, "??")},
      {"a bank section running into the closing tag",
       good.substr(0, bankB + 30000) + kAllDataEndTag},
      {"a kit section one byte short, running on into the patterns", without(kits + 10 + 5000, 1)},
      {"a kit section one byte long, running on into the patterns", with(kits + 10 + 5000, "x")},
      {"a pattern section one byte short", without(patterns + 10 + 100, 1)},
      {"three bytes before the closing tag", with(end, "xyz")},
      {"three bytes before the closing tag after the kits", Bytes(kitsOnly).insert(patterns, "xyz")},
      {"a pattern tag after whole kits with no whole patterns", Bytes(kitsOnly).insert(patterns, "ArpPatI1  xyz")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.file.starts_with(kAllDataProduct) && c.file.ends_with(kAllDataEndTag));
    TritonImage target(p, RecordWidth::Full);
    ASSERT_EQ(target.PutProgramBank(3, ProgramRecords(540, 900)), "");
    target.FileTitle = "before.tri";
    RecordingPrompts prompts;
    EXPECT_FALSE(ReadImageFile(p, target, c.file, prompts));
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(target.Program(3, 3), FormedProgram(540, 903));
    EXPECT_FALSE(target.GlobalPresent());
    EXPECT_FALSE(target.ProgramBankPresent(0));
    EXPECT_EQ(target.FileTitle, "before.tri");
  }
  // A file cut short inside a bank has no closing tag and is not taken either.
  TritonImage target(p, RecordWidth::Full);
  RecordingPrompts prompts;
  EXPECT_FALSE(ReadImageFile(p, target, good.substr(0, bankA + 30000), prompts));
  // The file as written reads whole, and so does it without its patterns.
  ASSERT_TRUE(ReadImageFile(p, target, good, prompts));
  ExpectSameParts(p, image, target);
  EXPECT_EQ(target.Pattern(p.FirstUserPattern + 1), FormedPattern(701));
  EXPECT_TRUE(target.Pattern(p.FirstUserPattern + 2).empty());
  EXPECT_EQ(target.LastPattern(), p.LastUserPattern) << "the model's count";
  ASSERT_TRUE(ReadImageFile(p, target, kitsOnly, prompts));
  EXPECT_EQ(target.DrumKit(2), FormedDrumKit(602));
  EXPECT_TRUE(target.DrumKit(3).empty());
  EXPECT_FALSE(target.PatternsPresent());
  EXPECT_TRUE(prompts.Messages.empty());
}

// The fuzz input kept in the corpus: a Triton all-data file of one kit and
// one pattern with three bytes before the closing tag. The kit section would
// take in the pattern section and the three bytes, so the image would hold a
// garbage kit and no patterns: it is refused, on every model, and the image
// stays as it was.
TEST(AllDataFile, OneKitOnePatternAndThreeBytesBeforeTheEndIsRefused) {
  const ModelProfile triton = Profile(kModelTriton);
  TritonImage image(triton, RecordWidth::Full);
  ASSERT_EQ(image.PutDrumKits({FormedDrumKit(1)}), "");
  ASSERT_EQ(image.PutPatterns({FormedPattern(2)}), "");
  const Bytes good = BuildAllDataFile(triton, image, kStamp);
  ASSERT_EQ(good.size(), 50u + 10 + 10 + 10 + 4112 + 10 + 320 + 8);
  const Bytes bad = Bytes(good).insert(good.size() - 8, "\x01\x02\x03");
  for (const auto& m : test::AllModels()) {
    SCOPED_TRACE(m.name);
    const ModelProfile p = Profile(m.code, m.extreme);
    TritonImage target(p, RecordWidth::Full);
    ASSERT_EQ(target.PutDrumKits({FormedDrumKit(9)}), "");
    target.FileTitle = "before.tri";
    RecordingPrompts prompts;
    EXPECT_FALSE(ReadImageFile(p, target, bad, prompts));
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(target.DrumKit(0), FormedDrumKit(9));
    EXPECT_FALSE(target.PatternsPresent());
    EXPECT_EQ(target.FileTitle, "before.tri");
    ASSERT_TRUE(ReadImageFile(p, target, good, prompts));
    EXPECT_EQ(target.DrumKit(0), FormedDrumKit(1));
    EXPECT_EQ(target.Pattern(p.FirstUserPattern), FormedPattern(2));
  }
}

// The largest all-data file the program writes, on each model: every bank
// the model has, MOSS programs in bank F, every kit and pattern place of the
// model. It stays under the limit the whole-image readers use, so an
// all-data file saved always loads again.
TEST(AllDataFile, TheLargestFileOfEachModelFitsTheTritonDataLimit) {
  std::size_t largest = 0;
  for (const auto& m : test::AllModels()) {
    SCOPED_TRACE(m.name);
    const ModelProfile p = Profile(m.code, m.extreme);
    TritonImage image(p, RecordWidth::Full);
    ASSERT_EQ(image.PutGlobal(MakeInitialGlobal(m.code)), "");
    std::vector<int> programBanks, combiBanks;
    for (int b = 0; b < p.ProgramBankCount; ++b) programBanks.push_back(b);
    for (int b = 0; b < p.CombiBankCount; ++b) combiBanks.push_back(b);
    for (int i = 0; i < p.ExbBankCount; ++i) {
      programBanks.push_back(ExbProgramImageBank(p, i));
      combiBanks.push_back(ExbCombiImageBank(p, i));
    }
    for (const int b : programBanks) {
      const bool moss = IsMossBank(p, b);
      ASSERT_EQ(image.PutProgramBank(b, moss ? std::vector<Bytes>(128, MakeInitialMossProgram()) : ProgramRecords(540, 0)),
                "");
    }
    for (const int b : combiBanks) ASSERT_EQ(image.PutCombiBank(b, CombiRecords(448, 0)), "");
    ASSERT_EQ(image.PutDrumKits(std::vector<Bytes>(static_cast<std::size_t>(p.UserDrumKitCount()), FormedDrumKit(7))), "");
    ASSERT_EQ(image.PutPatterns(std::vector<Bytes>(static_cast<std::size_t>(p.UserPatternCount()), FormedPattern(9))), "");
    EXPECT_NE(image.PutDrumKits(std::vector<Bytes>(static_cast<std::size_t>(p.UserDrumKitCount() + 1), FormedDrumKit(7))),
              "")
        << "no place past the model's";
    const Bytes file = BuildAllDataFile(p, image, {std::string(60, '9'), "d", "t"});
    EXPECT_LE(file.size(), kImageFileCap.Max);
    EXPECT_GT(file.size(), 600'000u);
    largest = std::max(largest, file.size());
    if (m.code != kModelTritonRack) continue;  // the largest: read back
    TritonImage back(p, RecordWidth::Full);
    RecordingPrompts prompts;
    ASSERT_TRUE(ReadImageFile(p, back, file, prompts));
    EXPECT_EQ(back.LastDrumKit(), image.LastDrumKit());
    EXPECT_EQ(back.LastPattern(), image.LastPattern());
    EXPECT_TRUE(back.ProgramBankPresent(ExbProgramImageBank(p, 7)));
  }
  EXPECT_GT(largest, 2'000'000u);
}

TEST(RawImage, TritonLeImageIsWidened) {
  const ModelProfile p = Profile(kModelTritonLE);
  ASSERT_EQ(p.AllDataFileSize, 531154);
  // The LE's memory: global data, four program banks of compact programs,
  // three of compact combinations, 24 kits and 216 patterns, each of its form.
  Bytes raw = PatternedRecord(850, 1);
  for (int k = 0; k < 4 * 128; ++k) raw += FormedProgram(444, k);
  for (int k = 0; k < 3 * 128; ++k) raw += FormedCombi(352, k);
  for (int k = 0; k < 24; ++k) raw += FormedDrumKit(k);
  for (int k = 0; k < 216; ++k) raw += FormedPattern(k);
  ASSERT_EQ(raw.size(), 531154u);
  TritonImage image(p, RecordWidth::Full);
  ASSERT_EQ(image.PutProgramBank(10, ProgramRecords(540, 50)), "");
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, image, raw, prompts));
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_TRUE(image.Program(10, 0).empty()) << "the image is replaced whole";
  for (int b = 0; b < 4; ++b) EXPECT_TRUE(image.ProgramBankPresent(b));
  for (int b = 0; b < 3; ++b) EXPECT_TRUE(image.CombiBankPresent(b));
  ASSERT_EQ(image.Program(1, 0).size(), 540u);
  EXPECT_EQ(image.Program(1, 0)[136], raw[57723 - 1]);
  EXPECT_EQ(image.Program(1, 0).substr(40, 24), MakeInitialIfxBlock());
  EXPECT_EQ(image.Combi(2, 127).size(), 448u);
  EXPECT_EQ(image.GlobalData(), raw.substr(0, 850));
  EXPECT_EQ(image.LastDrumKit(), 23);
  EXPECT_EQ(image.LastPattern(), 215);
}

// The Rack's memory image holds 64 kits of its 144 places: the places past
// them hold nothing (nothing made up stands in), and the count is the Rack's.
TEST(RawImage, RackKitsBeyondTheBankHoldNothing) {
  const ModelProfile p = Profile(kModelTritonRack);
  Bytes raw(static_cast<std::size_t>(p.AllDataFileSize), '\x11');
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, image, raw, prompts));
  EXPECT_EQ(image.LastDrumKit(), 143);
  EXPECT_EQ(image.DrumKit(63), Bytes(4112, '\x11'));
  EXPECT_TRUE(image.DrumKit(64).empty());
}

TEST(ImageFile, UnrecognisedTextLeavesTheImage) {
  const ModelProfile p = Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Full);
  ASSERT_EQ(image.PutGlobal(MakeInitialGlobal(kModelTriton)), "");
  RecordingPrompts prompts;
  EXPECT_FALSE(ReadImageFile(p, image, "Pelmoranth P but no closing tag", prompts));
  EXPECT_FALSE(ReadImageFile(p, image, Bytes(1000, 'x'), prompts));
  EXPECT_TRUE(image.GlobalPresent());
}

}  // namespace
}  // namespace pel
