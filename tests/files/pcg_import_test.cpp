#include <gtest/gtest.h>

#include <map>

#include "app/bank_files.h"
#include "app/codec.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/record_rules.h"
#include "app/triton_image.h"
#include "files/all_data_file.h"
#include "files/bank_order.h"
#include "files/combis_using_program.h"
#include "files/image_parts.h"
#include "files/pcg_chunks.h"
#include "files/pcg_slot.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::PatternedRecord;
using test::Profile;

std::string Be32(std::uint32_t v) {
  return rec::Of({static_cast<int>(v >> 24), static_cast<int>(v >> 16), static_cast<int>(v >> 8), static_cast<int>(v)});
}

std::string Chunk(const std::string& id, const std::string& data) { return id + Be32(data.size()) + data; }

std::string BankChunk(const std::string& id, std::uint32_t bankId, int itemSize, const std::vector<Bytes>& items) {
  std::string data = Be32(items.size()) + Be32(itemSize) + Be32(bankId);
  for (const Bytes& item : items) data += item;
  return Chunk(id, data);
}

// Records of their part's form (a PCG file holding another is refused).
std::vector<Bytes> Items(int count, int size, int seed) {
  std::vector<Bytes> out;
  for (int k = 0; k < count; ++k) {
    Bytes r = size == 540 || size == 444 || size == 604 ? test::FormedProgram(size, seed + k)
              : size == 448 || size == 352             ? test::FormedCombi(size, seed + k)
              : size == 4112                           ? test::FormedDrumKit(seed + k)
              : size == 320                            ? test::FormedPattern(seed + k)
                                                       : PatternedRecord(size, seed + k);
    if (size == 540 || size == 444) r[204] = 0x21;  // an ordinary program
    out.push_back(r);
  }
  return out;
}

// Every program bank of an image and whether it is held.
std::vector<Bytes> ProgramBanks(const TritonImage& image) {
  std::vector<Bytes> out;
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) {
    out.insert(out.end(), image.ProgramBank(b).begin(), image.ProgramBank(b).end());
    out.push_back(image.ProgramBankPresent(b) ? "held" : "not held");
  }
  return out;
}

// A PCG file: the 16-byte header (product byte 5) and the chunks in "PCG1".
std::string Pcg(const std::string& body, int product = 0x50) {
  std::string header = "KORG" + rec::Of({product, 0, 0, 1}) + std::string(8, '\0');
  return header + Chunk("PCG1", body);
}

Bytes ReadInstrumentFile(const std::filesystem::path& path) {
  Bytes text;
  EXPECT_TRUE(ReadFileText(path, text));
  return text;
}

TEST(PcgChunks, WalkDescendsIntoContainersAndStepsOverTheRest) {
  const std::string names(100, 'n');  // an INI1 chunk whose text holds a chunk id
  const std::string body = Chunk("INI1", "PBK1" + names) +
                           Chunk("PRG1", BankChunk("PBK1", 2, 540, Items(2, 540, 0))) +
                           Chunk("GLB1", std::string(850, 'g'));
  const std::vector<PcgChunk> chunks = WalkPcgChunks(Pcg(body));
  std::vector<std::string> ids;
  for (const PcgChunk& c : chunks) ids.push_back(c.Id + std::to_string(c.Depth));
  EXPECT_EQ(ids, (std::vector<std::string>{"PCG10", "INI11", "PRG11", "PBK12", "GLB11"}));
  const PcgChunk& bank = chunks[3];
  EXPECT_TRUE(bank.IsBank);
  EXPECT_EQ(bank.BankId, 2u);
  EXPECT_EQ(bank.WholeItems(), 2);
  EXPECT_EQ(bank.ItemsStart, bank.Position + 20);
}

TEST(PcgChunks, TruncatedAndOversizedChunksStayInsideTheText) {
  std::string file = Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, Items(5, 540, 0))));
  file.resize(file.size() - 300);  // the fifth program is cut
  std::vector<PcgChunk> chunks = WalkPcgChunks(file);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_TRUE(chunks[2].Truncated);
  EXPECT_EQ(chunks[2].WholeItems(), 4);
  // A size field far past the end, and texts too short for any chunk.
  const std::string huge = std::string(16, 'h') + "PCG1" + Be32(0xFFFFFFF0u) + "ABK1";
  chunks = WalkPcgChunks(huge);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_TRUE(chunks[0].Truncated);
  EXPECT_TRUE(WalkPcgChunks("KORG").empty());
  EXPECT_TRUE(WalkPcgChunks(std::string(20, 'x')).empty());
}

TEST(PcgImport, PlacesBanksByIdAndSkipsWhatTheModelLacks) {
  const ModelProfile kbd = Profile(kModelTriton);  // banks A-F, combinations A-D, no EXB
  const std::string body =
      Chunk("PRG1", BankChunk("PBK1", 3, 540, Items(128, 540, 0)) + BankChunk("PBK1", 0x10000, 540, Items(128, 540, 9)) +
                        BankChunk("PBK1", 0x20000, 540, Items(128, 540, 7)) + BankChunk("MBK1", 0x8000, 604, Items(128, 604, 3))) +
      Chunk("CMB1", BankChunk("CBK1", 4, 448, Items(128, 448, 0)) + BankChunk("CBK1", 1, 352, Items(128, 352, 5))) +
      Chunk("DKT1", BankChunk("DBK1", 0, 4112, Items(16, 4112, 0)) + BankChunk("DBK1", 0x10000, 4112, Items(9, 4112, 1)) +
                        BankChunk("DBK1", 0x20000, 4112, Items(16, 4112, 2))) +
      Chunk("ARP1", BankChunk("ABK1", 0, 320, Items(200, 320, 0)));
  TritonImage image(kbd, RecordWidth::Full);
  ASSERT_EQ(image.PutProgramBank(0, Items(128, 540, 40)), "");
  RecordingPrompts prompts;
  ASSERT_TRUE(ImportPcgFile(kbd, image, Pcg(body)));
  EXPECT_EQ(image.Program(0, 0), Items(1, 540, 40)[0]) << "parts the file lacks keep their content";
  EXPECT_TRUE(image.ProgramBankPresent(3));
  EXPECT_EQ(image.Program(3, 127), Items(128, 540, 0)[127]);
  EXPECT_TRUE(image.ProgramBankPresent(kMossBank));
  EXPECT_EQ(image.Program(kMossBank, 1).size(), 604u);
  EXPECT_FALSE(image.ProgramBankPresent(kbd.ProgramBankCount)) << "GM ids are never taken";
  EXPECT_FALSE(image.ProgramBankPresent(7)) << "no EXB banks on the Triton";
  EXPECT_FALSE(image.CombiBankPresent(4)) << "no combination bank E on the Triton";
  ASSERT_TRUE(image.CombiBankPresent(1));
  EXPECT_EQ(image.Combi(1, 0), ConvertCombiToFull(Items(128, 352, 5)[0]));
  EXPECT_EQ(image.DrumKit(15), Items(16, 4112, 0)[15]);
  // Kits are numbered across every chunk: the expansion chunk's go to
  // 016-031, which the Triton has, whether or not it has expansion banks.
  EXPECT_EQ(image.DrumKit(16), Items(16, 4112, 2)[0]) << "the EXB kit chunk is taken by number";
  EXPECT_EQ(image.DrumKit(31), Items(16, 4112, 2)[15]);
  EXPECT_TRUE(image.DrumKit(32).empty()) << "the GM kit chunk is not taken";
  EXPECT_EQ(image.LastDrumKit(), 63) << "the model's";
  EXPECT_EQ(image.LastPattern(), 231);
  EXPECT_FALSE(image.GlobalPresent());
  // The banks left out are named, the GM banks (the instrument's own) not,
  // and what the kits and patterns took, in the same message.
  EXPECT_EQ(image.LeftOutNote,
            "This PCG File holds banks the Triton KBD has no place for:\nProgram Bank EXB-A\n"
            "Combination Bank E\nThey were left out.\n"
            "Drum kits 000-031 were taken; 032-063 held nothing.\n"
            "User patterns 000-199 were taken; 200-231 held nothing.");
  // A file whose banks all have a place leaves no note, whatever the image had.
  ASSERT_TRUE(ImportPcgFile(kbd, image, Pcg(Chunk("PRG1", BankChunk("PBK1", 3, 540, Items(128, 540, 0))))));
  EXPECT_EQ(image.LeftOutNote, "");
}

// A bank chunk of fewer than 128 records places only the slots it holds,
// from slot 0, fitted to the image's width: over a filled image every other
// slot keeps its record byte for byte (no initial one stands in); in a new
// image they hold nothing, the bank held in part, which an all-data file of
// whole banks has no place for: it is not built, and the fault names the
// first slot.
TEST(PcgImport, AShortBankPlacesOnlyTheSlotsItHolds) {
  struct Case {
    const char* what;
    int code;
    RecordWidth width;
    int programSize, combiSize;  // the image's records
  };
  const std::string body =
      Chunk("PRG1", BankChunk("PBK1", 0, 540, Items(64, 540, 10)) + BankChunk("MBK1", 0x8000, 604, Items(7, 604, 20))) +
      Chunk("CMB1", BankChunk("CBK1", 1, 448, Items(20, 448, 30)));
  for (const Case& c : {Case{"Triton, full", kModelTriton, RecordWidth::Full, 540, 448},
                        Case{"Triton, editor", kModelTriton, RecordWidth::Model, 540, 448},
                        Case{"Triton LE, editor", kModelTritonLE, RecordWidth::Model, 444, 352}}) {
    SCOPED_TRACE(c.what);
    const ModelProfile p = Profile(c.code);
    const bool moss = IsMossBank(p, kMossBank);
    TritonImage image(p, c.width);
    ASSERT_EQ(image.PutProgramBank(0, Items(128, c.programSize, 100)), "");
    if (moss) {
      ASSERT_EQ(image.PutProgramBank(kMossBank, Items(128, 604, 200)), "");
    }
    ASSERT_EQ(image.PutCombiBank(1, Items(128, c.combiSize, 300)), "");
    const TritonImage before = image;
    ASSERT_TRUE(ImportPcgFile(p, image, Pcg(body)));
    for (int k = 0; k < 128; ++k) {
      EXPECT_EQ(image.Program(0, k), k < 64 ? ConvertProgramForWidth(p, Items(64, 540, 10)[k], c.width) : before.Program(0, k)) << k;
      if (moss) {
        EXPECT_EQ(image.Program(kMossBank, k), k < 7 ? Items(7, 604, 20)[k] : before.Program(kMossBank, k)) << k;
      }
      EXPECT_EQ(image.Combi(1, k), k < 20 ? ConvertCombiForWidth(p, Items(20, 448, 30)[k], c.width) : before.Combi(1, k)) << k;
    }
    EXPECT_EQ(image.LeftOutNote.empty(), moss) << "the LE has no place for the MOSS bank";
    EXPECT_EQ(AllDataFileFault(p, image), "");

    TritonImage fresh(p, c.width);
    ASSERT_TRUE(ImportPcgFile(p, fresh, Pcg(body)));
    EXPECT_TRUE(fresh.ProgramBankPresent(0));
    EXPECT_TRUE(fresh.CombiBankPresent(1));
    EXPECT_EQ(fresh.Program(0, 63), image.Program(0, 63));
    EXPECT_TRUE(fresh.Program(0, 64).empty());
    EXPECT_TRUE(fresh.Combi(1, 20).empty());
    EXPECT_EQ(fresh.FormFault(), "");
    EXPECT_EQ(AllDataFileFault(p, fresh), "program A064 holds nothing: Bank A is not held whole");
    EXPECT_EQ(BuildAllDataFile(p, fresh, AllDataStamp{"1.0.0", "d", "t"}), "");
  }
}

// Every MOSS bank chunk is bank F, whatever its number (a GM bank's, an
// expansion bank's, the old 5): the Bank Manager's import and the PCG
// Manager's index both place it there, and nothing is left out.
TEST(PcgImport, AMossBankUnderAnyNumberIsBankF) {
  const ModelProfile kbd = Profile(kModelTriton);
  for (const std::uint32_t id : {0x8000u, 5u, 0x10000u, 0x1FFFFu, 0x20000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    const std::string file = Pcg(Chunk("PRG1", BankChunk("MBK1", id, 604, Items(3, 604, 1))));
    EXPECT_EQ(PcgCutShortPlace(file, false), "");
    TritonImage image(kbd, RecordWidth::Full);
    ASSERT_TRUE(ImportPcgFile(kbd, image, file));
    EXPECT_TRUE(image.ProgramBankPresent(kMossBank));
    EXPECT_EQ(image.Program(kMossBank, 2), Items(3, 604, 1)[2]);
    EXPECT_EQ(image.LeftOutNote, "");
    EXPECT_EQ(PcgBankIndexOf("MBK1", id), kPcgMossBankIndex);
  }
  // On the Triton Extreme the expansion banks are named by their letters.
  const std::string ninth = Pcg(Chunk("CMB1", BankChunk("CBK1", 0x20008, 448, Items(1, 448, 0))));
  EXPECT_EQ(PcgCutShortPlace(ninth, true),
            "A Combination Bank has the number of an expansion bank past bank O, which no Triton has.");
}

// A file holding a record of no Triton's form is damaged: the import
// refuses it whole, naming the record as the windows number it, and the
// image stays as it was; opened, the refusal is said once.
TEST(PcgImport, ARecordOfNoTritonsFormIsRefusedNamingItsSlot) {
  const ModelProfile kbd = Profile(kModelTriton);
  std::vector<Bytes> programs = Items(128, 540, 0), combis = Items(128, 448, 1), kits = Items(16, 4112, 2),
                     patterns = Items(10, 320, 3);
  programs[2][32] = static_cast<char>(120);   // insert effect 1's type
  combis[127][172] = static_cast<char>(110);  // master effect 2's type
  kits[3][16 + 32 * 36] = static_cast<char>(200);  // key 36's memory code
  patterns[4][17] = static_cast<char>(60);    // the length
  struct Case {
    const char* what;
    std::string file, why;
  };
  const std::string bankA = BankChunk("PBK1", 0, 540, Items(128, 540, 9));
  const Case cases[] = {
      {"a program", Pcg(Chunk("PRG1", bankA + BankChunk("PBK1", 4, 540, programs))),
       "Program Bank E, E002: the type of insert effect 1 is 120 (effect types run to 102)"},
      {"a combination", Pcg(Chunk("PRG1", bankA) + Chunk("CMB1", BankChunk("CBK1", 3, 448, combis))),
       "Combination Bank D, D127: the type of master effect 2 is 110 (effect types run to 102)"},
      {"a drum kit", Pcg(Chunk("PRG1", bankA) + Chunk("DKT1", BankChunk("DBK1", 0, 4112, kits))),
       "Drum Kit Bank A, drum kit 003: " + DrumKitRecordFault(kits[3])},
      {"a pattern", Pcg(Chunk("PRG1", bankA) + Chunk("ARP1", BankChunk("ABK1", 0, 320, patterns))),
       "Pattern Bank A, pattern 004: the length is 60 steps (at most 48)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PcgCutShortPlace(c.file, false), "") << "no chunk is cut short";
    TritonImage image(kbd, RecordWidth::Full);
    ASSERT_EQ(image.PutProgramBank(1, Items(128, 540, 40)), "");
    const std::vector<Bytes> before = ProgramBanks(image);
    // The one message of a damaged PCG file, whatever road reads it.
    const std::string said = CutShortPcgMessage(kbd, c.file);
    EXPECT_EQ(said, "This PCG File is damaged!\n" + c.why + ".\nThis file cannot be loaded.");
    std::string refusal;
    EXPECT_FALSE(ImportPcgFile(kbd, image, c.file, &refusal));
    EXPECT_EQ(refusal, said);
    RecordingPrompts prompts;
    bool saidOnce = false;
    EXPECT_FALSE(ReadImageFile(kbd, image, c.file, prompts, &saidOnce));
    EXPECT_TRUE(saidOnce);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
    EXPECT_TRUE(ProgramBanks(image) == before);
    EXPECT_FALSE(image.CombiBankPresent(3));
    EXPECT_FALSE(image.DrumKitsPresent());
    EXPECT_FALSE(image.PatternsPresent());
  }
}

// Banks of one kind are named on one line, in the names the model gives them.
TEST(PcgChunks, BanksLeftOutAreGroupedByKind) {
  const std::string file =
      Pcg(Chunk("PRG1", BankChunk("PBK1", 0x20000, 540, {}) + BankChunk("PBK1", 0x20006, 540, {})) +
          Chunk("CMB1", BankChunk("CBK1", 0x20001, 448, {})));
  const std::vector<PcgChunk> all = WalkPcgChunks(file);
  std::vector<PcgChunk> banks;
  for (const PcgChunk& c : all)
    if (c.IsBank) banks.push_back(c);
  EXPECT_EQ(PcgBanksLeftOutMessage(banks, "Triton KBD", false, false),
            "This PCG File holds banks the Triton KBD has no place for:\nProgram Banks EXB-A, EXB-G\n"
            "Combination Bank EXB-B\nThey were left out.");
  EXPECT_EQ(PcgBanksLeftOutMessage(banks, "Triton Extreme", true, true),
            "This PCG File holds banks the Triton Extreme has no place for:\nProgram Banks H, N\n"
            "Combination Bank I\nThey are not shown; the file keeps them when it is saved.");
  EXPECT_EQ(PcgBanksLeftOutMessage({}, "Triton KBD", false, false), "");
  // A file holds PCG data only with a data chunk at its top level.
  EXPECT_TRUE(HoldsPcgData(all));
  EXPECT_FALSE(HoldsPcgData(WalkPcgChunks(std::string(16, 'h') + Chunk("INI1", "x") + "ABCD" + Be32(9999))));
  EXPECT_FALSE(HoldsPcgData(WalkPcgChunks(std::string(16, 'h') + "PCX1" + Be32(9999) + "PRG1")));
}

TEST(PcgImport, KitAndPatternChunksGoToTheirNumbers) {
  const ModelProfile studio = Profile(kModelTritonStudio);
  struct Case {
    std::uint32_t id;
    int kitStart, patternStart;
  } cases[] = {{0, 0, 0}, {1, 16, 200}, {3, 48, 232}, {0x20000, 16, 200}, {0x20004, 80, 264}, {0x10000, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(PcgDrumKitStart(c.id), c.kitStart) << c.id;
    EXPECT_EQ(PcgPatternStart(c.id), c.patternStart) << c.id;
  }
  // The places before the placed kits keep what they held (here nothing:
  // nothing made up stands in, and the note says they held nothing), and
  // the count stays the model's.
  const std::string file = Pcg(Chunk("DKT1", BankChunk("DBK1", 0x20001, 4112, Items(14, 4112, 0))));
  TritonImage image(studio, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(studio, image, file));
  EXPECT_EQ(image.LastDrumKit(), studio.LastUserDrumKit);
  EXPECT_TRUE(image.DrumKit(0).empty());
  EXPECT_EQ(image.DrumKit(32), Items(1, 4112, 0)[0]);
  EXPECT_EQ(image.LeftOutNote, "Drum kits 032-045 were taken; 000-031 and 046-143 held nothing.");
  // One whole kit is a part; none leaves the part absent.
  TritonImage one(studio, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(studio, one, Pcg(Chunk("DKT1", BankChunk("DBK1", 0, 4112, Items(1, 4112, 0))))));
  EXPECT_TRUE(one.DrumKitsPresent());
  EXPECT_EQ(one.LastDrumKit(), studio.LastUserDrumKit);
  TritonImage none(studio, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(studio, none, Pcg(Chunk("DKT1", BankChunk("DBK1", 0, 4112, {})))));
  EXPECT_FALSE(none.DrumKitsPresent());
}

// Collections of other counts than the model's over an editor's image whose
// every kit and pattern is distinct: each replaces only the places it holds
// a record for, keeps every other (the kits after the user kits too), keeps
// the model's count, and one note names what was taken, kept and left out.
TEST(PcgImport, KitsAndPatternsOfOtherCountsReplaceOnlyTheirPlaces) {
  const ModelProfile triton = Profile(kModelTriton), extreme = Profile(kModelTritonStudio, true);
  TritonImage extremeImage(extreme, RecordWidth::Full);
  ASSERT_EQ(extremeImage.PutDrumKits(Items(144, 4112, 500)), "");
  ASSERT_EQ(extremeImage.PutPatterns(Items(507, 320, 600)), "");
  struct Case {
    const char* name;
    Bytes file;
    int firstKit, kits, firstPattern, patterns;  // the places the file holds
    int seedKit, seedPattern;                     // its first kit's and pattern's seeds
    const char* note;
  };
  const Case cases[] = {
      {"a PCG file of bank 2 kits and patterns",
       Pcg(Chunk("DKT1", BankChunk("DBK1", 2, 4112, Items(16, 4112, 50))) +
           Chunk("ARP1", BankChunk("ABK1", 2, 320, Items(16, 320, 60)))),
       32, 16, 216, 16, 50, 60,
       "Drum kits 032-047 were taken; 000-031 and 048-063 were left as they were.\n"
       "User patterns 216-231 were taken; 000-215 were left as they were."},
      {"a PCG file of kits past the Triton's, bank 3 and 4",
       Pcg(Chunk("DKT1", BankChunk("DBK1", 3, 4112, Items(16, 4112, 50)) + BankChunk("DBK1", 4, 4112, Items(16, 4112, 66)))),
       48, 16, 0, 0, 50, 0, "Drum kits 048-063 were taken; 000-047 were left as they were; 064-079 were left out."},
      {"an all-data file of the Triton Extreme", BuildAllDataFile(extreme, extremeImage, {"1", "d", "t"}), 0, 64, 0, 232,
       500, 600,
       "Drum kits 000-063 were taken; 064-143 were left out.\nUser patterns 000-231 were taken; 232-506 were left out."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TritonImage editor(triton, RecordWidth::Model);
    ASSERT_EQ(editor.PutDrumKits(Items(64, 4112, 1000)), "");
    ASSERT_EQ(editor.PutPatterns(Items(232, 320, 2000)), "");
    ASSERT_EQ(editor.PutDrumKit(64, Items(1, 4112, 3000)[0]), "");  // a ROM kit
    RecordingPrompts prompts;
    ASSERT_TRUE(ReadImageFile(triton, editor, c.file, prompts));
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(editor.LeftOutNote, c.note);
    EXPECT_EQ(editor.LastDrumKit(), 63);
    EXPECT_EQ(editor.LastPattern(), 231);
    // An all-data file is read into an image of its own: the places it does
    // not hold hold nothing there, never anything made up.
    const bool whole = c.file.starts_with(kAllDataProduct);
    for (int k = 0; k < 64; ++k) {
      const bool held = k >= c.firstKit && k < c.firstKit + c.kits;
      EXPECT_EQ(editor.DrumKit(k), held ? Items(1, 4112, c.seedKit + k - c.firstKit)[0]
                                        : whole ? Bytes() : Items(1, 4112, 1000 + k)[0])
          << "kit " << k;
    }
    EXPECT_EQ(editor.DrumKit(64), whole ? Bytes() : Items(1, 4112, 3000)[0]) << "the kits after the user kits";
    for (int n = 0; n < 232; ++n) {
      const bool held = n >= c.firstPattern && n < c.firstPattern + c.patterns;
      EXPECT_EQ(editor.Pattern(triton.FirstUserPattern + n),
                held ? Items(1, 320, c.seedPattern + n - c.firstPattern)[0] : whole ? Bytes() : Items(1, 320, 2000 + n)[0])
          << "pattern " << n;
    }
    EXPECT_TRUE(editor.Pattern(triton.FirstUserPattern + 232).empty());
  }
}

TEST(PcgImport, GlobalChunksOfEachSize) {
  const ModelProfile kbd = Profile(kModelTriton), studio = Profile(kModelTritonStudio);
  const Bytes g876 = PatternedRecord(876, 4);
  const std::string prg = Chunk("PRG1", BankChunk("PBK1", 0, 540, Items(128, 540, 0)));
  TritonImage image(studio, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(studio, image, Pcg(prg + Chunk("GLB1", g876))));
  ASSERT_EQ(image.GlobalData().size(), 870u);
  EXPECT_EQ(image.GlobalData(), g876.substr(0, 840) + g876.substr(846));
  // The image holds the global data as the file does, on any model: the
  // roads that take them further fit them where they go.
  TritonImage keyboard(kbd, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(kbd, keyboard, Pcg(prg + Chunk("GLB1", g876))));
  EXPECT_EQ(keyboard.GlobalData(), g876.substr(0, 840) + g876.substr(846));
  const Bytes g850 = PatternedRecord(850, 5);
  ASSERT_TRUE(ImportPcgFile(kbd, keyboard, Pcg(prg + Chunk("GLB1", g850))));
  EXPECT_EQ(keyboard.GlobalData(), g850);
  EXPECT_EQ(keyboard.GlobalSize, 850);
  // Other sizes are no global; a global chunk alone makes no PCG file.
  TritonImage other(kbd, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(kbd, other, Pcg(prg + Chunk("GLB1", Bytes(851, 'x')))));
  EXPECT_FALSE(other.GlobalPresent());
  EXPECT_FALSE(ImportPcgFile(kbd, other, Pcg(Chunk("GLB1", g850))));
}

TEST(PcgImport, OnlyTritonProductBytesAreRead) {
  const ModelProfile kbd = Profile(kModelTriton);
  const std::string body = Chunk("PRG1", BankChunk("PBK1", 0, 540, Items(128, 540, 0)));
  for (int product : {0x50, 99}) {
    TritonImage image(kbd, RecordWidth::Full);
    EXPECT_TRUE(ImportPcgFile(kbd, image, Pcg(body, product))) << product;
  }
  TritonImage image(kbd, RecordWidth::Full);
  RecordingPrompts prompts;
  EXPECT_FALSE(ImportPcgFile(kbd, image, Pcg(body, 0x51)));
  EXPECT_FALSE(ReadImageFile(kbd, image, Pcg(body, 0x51), prompts));
  EXPECT_FALSE(image.ProgramBankPresent(0));
}

// A PCG file cut short, or whose chunks hold less than their headers say, is
// not taken: the image stays as it was, and the message says where the file
// ends, naming the bank and how many of its items are there. A file that
// holds fewer chunks is whole.
TEST(PcgImport, AFileCutShortIsNotTakenAndTheMessageSaysWhereItEnds) {
  const ModelProfile kbd = Profile(kModelTriton);
  const std::string prg = Chunk("PRG1", BankChunk("PBK1", 0, 540, Items(128, 540, 0)) +
                                            BankChunk("PBK1", 4, 540, Items(128, 540, 1)));
  const std::string whole = Pcg(prg + Chunk("CMB1", BankChunk("CBK1", 2, 448, Items(128, 448, 2))) +
                                Chunk("GLB1", PatternedRecord(850, 3)) + Chunk("CSM1", std::string(44, '\0')));
  std::map<std::string, const PcgChunk*> at;  // the last chunk of each id
  const std::vector<PcgChunk> chunks = WalkPcgChunks(whole);
  for (const PcgChunk& c : chunks) at[c.Id] = &c;
  const auto cutAt = [&](int pos) { return whole.substr(0, static_cast<std::size_t>(pos - 1)); };
  std::string lying = Pcg(Chunk("PRG1", BankChunk("PBK1", 1, 540, Items(100, 540, 0))));
  lying.replace(16 + 8 + 8 + 8, 4, Be32(128));  // the header names 128 programs
  struct Case {
    const char* what;
    std::string file, place;
    const char* title = "This PCG File is cut short!";
  };
  const Case cases[] = {
      {"inside bank E's programs", cutAt(at["PBK1"]->ItemsStart + 43 * 540 + 100),
       "The file ends inside Program Bank E: 43 of its 128 programs are there."},
      {"inside bank E's header", cutAt(at["PBK1"]->Position + 13), "The file ends inside the header of a Program Bank."},
      {"inside the combination bank's chunk header", cutAt(at["CBK1"]->Position + 3),
       "The file ends inside the combination banks."},
      {"inside the global data", cutAt(at["GLB1"]->DataStart + 849), "The file ends inside the global data."},
      {"inside the checksums", cutAt(at["CSM1"]->DataStart + 10), "The file ends inside the checksums."},
      {"a bank naming more programs than it holds", lying,
       "Program Bank B holds 100 of the 128 programs its header names.", "This PCG File is damaged!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PcgCutShortPlace(c.file, false), c.place);
    EXPECT_EQ(CutShortPcgMessage(kbd, c.file), c.title + ("\n" + c.place) + "\nThis file cannot be loaded.");
    TritonImage image(kbd, RecordWidth::Full);
    ASSERT_EQ(image.PutProgramBank(1, Items(128, 540, 40)), "");
    RecordingPrompts prompts;
    EXPECT_FALSE(ImportPcgFile(kbd, image, c.file));
    EXPECT_FALSE(ReadImageFile(kbd, image, c.file, prompts));
    EXPECT_EQ(image.Program(1, 0), Items(1, 540, 40)[0]);
    EXPECT_FALSE(image.ProgramBankPresent(0));
    EXPECT_FALSE(image.ProgramBankPresent(4));
  }
  // EXB banks by the names the model gives them.
  const std::string exb = Pcg(Chunk("PRG1", BankChunk("PBK1", 0x20001, 540, Items(3, 540, 0)))).substr(0, 16 + 8 + 8 + 20 + 1000);
  EXPECT_EQ(PcgCutShortPlace(exb, false), "The file ends inside Program Bank EXB-B: 1 of its 3 programs is there.");
  EXPECT_EQ(PcgCutShortPlace(exb, true), "The file ends inside Program Bank I: 1 of its 3 programs is there.");
  // Whole files, however few their chunks, are taken.
  for (const std::string& file : {whole, Pcg(prg), Pcg(Chunk("PRG1", BankChunk("PBK1", 4, 540, Items(128, 540, 1))))}) {
    EXPECT_EQ(PcgCutShortPlace(file, false), "");
    EXPECT_EQ(CutShortPcgMessage(kbd, file), "");
    TritonImage image(kbd, RecordWidth::Full);
    EXPECT_TRUE(ImportPcgFile(kbd, image, file));
  }
  // Files that are no PCG files are not said to be cut short.
  EXPECT_EQ(CutShortPcgMessage(kbd, Pcg(prg, 0x51).substr(0, 1000)), "");
  EXPECT_EQ(CutShortPcgMessage(kbd, std::string(1000, 'P')), "");
}

// A bank chunk whose header does not agree with its size (item count x item
// size + 12), or whose item size or bank number no Triton has, is damaged:
// the file is refused whole with the cut-short message naming the bank. A
// short bank whose header agrees with its size is taken.
TEST(PcgImport, ABankWhoseHeaderDisagreesWithItsSizeIsRefused) {
  const ModelProfile kbd = Profile(kModelTriton);
  // Bank B's chunk with its header's count, item size or bank id replaced.
  const auto bankB = [](std::uint32_t count, std::uint32_t size, std::uint32_t bankId) {
    std::string file = Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, Items(128, 540, 0)) + BankChunk("PBK1", 1, 540, Items(128, 540, 1))));
    const std::size_t header = 16 + 8 + 8 + (20 + 128 * 540) + 8;
    file.replace(header, 12, Be32(count) + Be32(size) + Be32(bankId));
    return file;
  };
  std::string shortHeader = Pcg(Chunk("PRG1", Chunk("PBK1", Be32(1) + Be32(540))));
  struct Case {
    const char* what;
    std::string file, place;
  };
  const Case cases[] = {
      {"a count one short", bankB(127, 540, 1), "Program Bank B holds 128 programs, but its header names 127."},
      {"a count of 0", bankB(0, 540, 1), "Program Bank B holds 128 programs, but its header names 0."},
      {"a count one more", bankB(129, 540, 1), "Program Bank B holds 128 of the 129 programs its header names."},
      {"no whole number of items", Pcg(Chunk("PRG1", Chunk("PBK1", Be32(1) + Be32(540) + Be32(1) + std::string(541, 'p')))),
       "Program Bank B holds 541 bytes, no whole number of its 540-byte programs."},
      {"an item size no Triton has", bankB(128, 270, 1), "Program Bank B holds programs of 270 bytes, a size no Triton has."},
      {"a kit size in a combination bank", Pcg(Chunk("CMB1", BankChunk("CBK1", 0, 4112, Items(2, 4112, 0)))),
       "Combination Bank A holds combinations of 4112 bytes, a size no Triton has."},
      {"a bank number no Triton has", bankB(128, 540, 7),
       "A Program Bank has the number of an internal bank past E, which no Triton has."},
      {"an expansion bank past the last", bankB(128, 540, 0x20011),
       "A Program Bank has the number of an expansion bank past EXB-H, which no Triton has."},
      {"the ninth expansion bank", bankB(128, 540, 0x20008),
       "A Program Bank has the number of an expansion bank past EXB-H, which no Triton has."},
      {"a kit chunk past the internal ones", Pcg(Chunk("DKT1", BankChunk("DBK1", 17, 4112, Items(1, 4112, 0)))),
       "A Drum Kit Bank has the number of an internal bank past Q, which no Triton has."},
      {"a bank held twice (B renumbered A)", bankB(128, 540, 0), "The file holds Program Bank A twice."},
      // Every MOSS bank chunk is bank F, whatever its number.
      {"two MOSS banks",
       Pcg(Chunk("PRG1", BankChunk("MBK1", 0x8000, 604, Items(2, 604, 0)) + BankChunk("MBK1", 0x8001, 604, Items(2, 604, 2)))),
       "The file holds Program Bank F (the MOSS bank) twice."},
      {"a header too short", shortHeader, "The header of a Program Bank is cut short."},
      // A bank has 128 slots: a chunk holding more, as its header says, has
      // items no slot takes.
      {"129 programs", Pcg(Chunk("PRG1", BankChunk("PBK1", 1, 540, Items(129, 540, 1)))),
       "Program Bank B holds at most 128 programs, but its header names 129."},
      {"130 MOSS programs", Pcg(Chunk("PRG1", BankChunk("MBK1", 0x8000, 604, Items(130, 604, 1)))),
       "Program Bank F (the MOSS bank) holds at most 128 programs, but its header names 130."},
      // Kits and patterns are numbered across the chunks: two giving one
      // number would have one hide the other.
      {"kit chunk B beside the first expansion kit chunk",
       Pcg(Chunk("DKT1", BankChunk("DBK1", 1, 4112, Items(2, 4112, 0)) + BankChunk("DBK1", 0x20000, 4112, Items(1, 4112, 5)))),
       "The file holds drum kit 016 twice: in Drum Kit Bank B and in Drum Kit Bank EXB-A."},
      {"201 patterns of bank A beside the first expansion pattern chunk",
       Pcg(Chunk("ARP1", BankChunk("ABK1", 0, 320, Items(201, 320, 0)) + BankChunk("ABK1", 0x20000, 320, Items(16, 320, 5)))),
       "The file holds pattern 200 twice: in Pattern Bank A and in Pattern Bank EXB-A."},
      {"129 combinations in an expansion bank", Pcg(Chunk("CMB1", BankChunk("CBK1", 0x20003, 448, Items(129, 448, 1)))),
       "Combination Bank EXB-D holds at most 128 combinations, but its header names 129."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PcgCutShortPlace(c.file, false), c.place);
    EXPECT_EQ(CutShortPcgMessage(kbd, c.file), "This PCG File is damaged!\n" + c.place + "\nThis file cannot be loaded.");
    TritonImage image(kbd, RecordWidth::Full);
    ASSERT_EQ(image.PutProgramBank(2, Items(128, 540, 40)), "");
    EXPECT_FALSE(ImportPcgFile(kbd, image, c.file));
    EXPECT_EQ(image.Program(2, 0), Items(1, 540, 40)[0]);
    EXPECT_FALSE(image.ProgramBankPresent(0));
  }
  // Short banks, GM and expansion banks, the MOSS bank under any number and
  // compact records whose headers agree with their sizes are whole.
  const std::string whole =
      Pcg(Chunk("PRG1", BankChunk("PBK1", 1, 540, Items(39, 540, 0)) + BankChunk("PBK1", 0x10000, 540, Items(2, 540, 1)) +
                            BankChunk("PBK1", 0x20007, 540, Items(1, 540, 2)) + BankChunk("MBK1", 0x8000, 604, Items(3, 604, 3)) +
                            BankChunk("PBK1", 4, 444, Items(5, 444, 4))) +
          Chunk("CMB1", BankChunk("CBK1", 4, 352, Items(2, 352, 5))) +
          Chunk("DKT1", BankChunk("DBK1", 16, 4112, Items(1, 4112, 6))) + Chunk("ARP1", BankChunk("ABK1", 0, 320, {})));
  EXPECT_EQ(PcgCutShortPlace(whole, false), "");
  TritonImage image(kbd, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(kbd, image, whole));
  EXPECT_EQ(image.Program(1, 38), Items(39, 540, 0)[38]);
}

// Bytes after the last whole top-level chunk (the padding a transfer or
// archive tool adds to its block size) are no chunk: the file is whole and
// reads as it does without them. A chunk inside the file's container that
// its end cuts still makes it cut short.
TEST(PcgImport, PaddingAfterTheLastChunkIsIgnored) {
  const ModelProfile kbd = Profile(kModelTriton);
  const std::string file = Pcg(Chunk("PRG1", BankChunk("PBK1", 4, 540, Items(128, 540, 1))));
  TritonImage plain(kbd, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(kbd, plain, file));
  for (const std::string& padding : {std::string(128, '\x1A'), std::string(128, '\xFF'), std::string(7, '\xFF'),
                                     std::string("CSM1") + Be32(1000) + "cut"}) {
    const std::string padded = file + padding;
    SCOPED_TRACE(padded.size());
    EXPECT_EQ(PcgCutShortPlace(padded, false), "");
    EXPECT_EQ(CutShortPcgMessage(kbd, padded), "");
    std::vector<std::string> ids;
    for (const PcgChunk& c : WalkPcgChunks(padded)) ids.push_back(c.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"PCG1", "PRG1", "PBK1"}));
    TritonImage image(kbd, RecordWidth::Full);
    RecordingPrompts prompts;
    ASSERT_TRUE(ReadImageFile(kbd, image, padded, prompts));
    EXPECT_TRUE(image.Program(4, 127) == plain.Program(4, 127));
    EXPECT_TRUE(prompts.Messages.empty());
  }
  // The container's own size running past the end is still a file cut short.
  std::string inside = file;
  inside.replace(16 + 4, 4, Be32(static_cast<std::uint32_t>(file.size() + 1000)));
  EXPECT_NE(PcgCutShortPlace(inside + std::string(128, '\x1A'), false), "");
  EXPECT_EQ(PcgCutShortPlace(inside, false), "The file ends inside the PCG data.");
}

// --- The instrument's own files -------------------------------------------------

// The Triton's factory file cut at 300,000 bytes ends inside bank E: the
// import refuses it (it would fill 85 programs of bank E with initial ones,
// and lose the combinations, kits, patterns and global data). The three
// factory files as they are hold no chunk cut short.
TEST(PcgImportFiles, FactoryTritonCutShortIsNotTaken) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  const ModelProfile p = Profile(kModelTriton);
  const Bytes cut = ReadInstrumentFile(path).substr(0, 300000);
  EXPECT_EQ(CutShortPcgMessage(p, cut),
            "This PCG File is cut short!\nThe file ends inside Program Bank E: 43 of its 128 programs are there.\n"
            "This file cannot be loaded.");
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  EXPECT_FALSE(ReadImageFile(p, image, cut, prompts));
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) EXPECT_FALSE(image.ProgramBankPresent(b)) << b;
  for (const char* name : {"Factory_Triton.PCG", "Factory_TritonExtreme.PCG", "GUITAR.PCG"}) {
    const auto file = test::InstrumentFile(name);
    if (!file.empty()) {
      EXPECT_EQ(PcgCutShortPlace(ReadInstrumentFile(file), true), "") << name;
    }
  }
}

// The Triton's factory file with the item count of bank C's program chunk
// (bytes 138320-138323 from 0) set to 127 or 0 is refused by the import; with
// 128 bytes of 1Ah or FFh after it, GUITAR.PCG reads as it does without them.
TEST(PcgImportFiles, ALyingBankCountIsRefusedAndPaddingIsIgnored) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  const ModelProfile p = Profile(kModelTriton);
  const Bytes text = ReadInstrumentFile(path);
  ASSERT_EQ(text.substr(138312, 12), "PBK1" + Be32(69132) + Be32(128));
  for (const std::uint32_t count : {127u, 0u}) {
    Bytes lying = text;
    lying.replace(138320, 4, Be32(count));
    EXPECT_EQ(CutShortPcgMessage(p, lying), "This PCG File is damaged!\nProgram Bank C holds 128 programs, but its header names " +
                                                std::to_string(count) + ".\nThis file cannot be loaded.");
    TritonImage image(p, RecordWidth::Full);
    RecordingPrompts prompts;
    EXPECT_FALSE(ReadImageFile(p, image, lying, prompts));
    EXPECT_FALSE(image.ProgramBankPresent(2));
  }
  PEL_REQUIRE_INSTRUMENT_FILE(guitar, "GUITAR.PCG");
  const Bytes plain = ReadInstrumentFile(guitar);
  TritonImage expected(p, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(p, expected, plain));
  for (const char pad : {'\x1A', '\xFF'}) {
    const Bytes padded = plain + Bytes(128, pad);
    EXPECT_EQ(CutShortPcgMessage(p, padded), "");
    TritonImage image(p, RecordWidth::Full);
    RecordingPrompts prompts;
    ASSERT_TRUE(ReadImageFile(p, image, padded, prompts));
    EXPECT_TRUE(ProgramBanks(image) == ProgramBanks(expected));
  }
}

TEST(PcgImportFiles, WalkOfTheExtremeFactoryFile) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_TritonExtreme.PCG");
  const Bytes text = ReadInstrumentFile(path);
  std::map<std::string, int> counts;
  int items = 0;
  for (const PcgChunk& c : WalkPcgChunks(text)) {
    ++counts[c.Id];
    EXPECT_FALSE(c.Truncated) << c.Id << " at " << c.Position;
    items += c.WholeItems();
  }
  EXPECT_EQ(counts, (std::map<std::string, int>{{"PCG1", 1}, {"DIV1", 1}, {"INI1", 1}, {"PRG1", 1}, {"PBK1", 12},
                                                {"MBK1", 1}, {"CMB1", 1}, {"CBK1", 12}, {"DKT1", 1}, {"DBK1", 9},
                                                {"ARP1", 1}, {"ABK1", 9}, {"GLB1", 1}}));
  EXPECT_EQ(items, 13 * 128 + 12 * 128 + 9 * 16 + 200 + 7 * 16 + 195);
}

TEST(PcgImportFiles, FactoryTritonOnATriton) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  PEL_REQUIRE_INSTRUMENT_FILE(single, "bank1-patch1-korgtriton-noisystabber.syx");
  const ModelProfile p = Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, image, ReadInstrumentFile(path), prompts));
  for (int b = 0; b < 5; ++b) EXPECT_TRUE(image.ProgramBankPresent(b)) << b;
  EXPECT_FALSE(image.ProgramBankPresent(kMossBank));
  for (int b = 0; b < 4; ++b) EXPECT_TRUE(image.CombiBankPresent(b)) << b;
  Bytes a000;
  ASSERT_TRUE(ParseSingleProgramFile(ReadInstrumentFile(single), p, a000));
  EXPECT_TRUE(image.Program(0, 0) == a000);
  EXPECT_FALSE(image.DrumKit(15).empty());
  EXPECT_TRUE(image.DrumKit(16).empty());
  EXPECT_FALSE(image.Pattern(p.FirstUserPattern + 199).empty());
  EXPECT_TRUE(image.Pattern(p.FirstUserPattern + 200).empty());
  EXPECT_EQ(image.LastDrumKit(), 63);
  EXPECT_EQ(image.LastPattern(), 231);
  EXPECT_EQ(image.LeftOutNote,
            "Drum kits 000-015 were taken; 016-063 held nothing.\n"
            "User patterns 000-199 were taken; 200-231 held nothing.");
  ASSERT_TRUE(image.GlobalPresent());
  EXPECT_EQ(image.GlobalData().size(), 850u);
  EXPECT_EQ(image.GlobalData().substr(840), rec::Of({0x7F, 0, 0, 0, 0x0C, 0x7F, 0x7F, 0, 0, 0x0C}));
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST(PcgImportFiles, FactoryTritonGlobalAgreesWithTheFullDump) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  PEL_REQUIRE_INSTRUMENT_FILE(dump, "full-korgtriton-midiox.syx");
  const ModelProfile p = Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(p, image, ReadInstrumentFile(path)));
  // The capture is one all-data dump (50h) whose data, from byte 12, begin
  // with the 850 global bytes as the instrument sends them.
  const Bytes syx = ReadInstrumentFile(dump);
  ASSERT_GT(syx.size(), 12u);
  ASSERT_EQ(rec::Get(syx, 5), 0x50);
  const Bytes global = DecodeSysexData(std::string_view(syx).substr(11, 8 * 122)).substr(0, 850);
  EXPECT_TRUE(image.GlobalData() == global);
  EXPECT_EQ(image.GlobalData().substr(840), global.substr(840)) << "the audio inputs";
}

TEST(PcgImportFiles, FactoryExtremeOnAnExtreme) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_TritonExtreme.PCG");
  const ModelProfile p = Profile(kModelTritonStudio, true);
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, image, ReadInstrumentFile(path), prompts));
  ASSERT_TRUE(image.ProgramBankPresent(kMossBank));
  EXPECT_EQ(image.Program(kMossBank, 0).size(), 604u);
  ASSERT_TRUE(image.ProgramBankPresent(7));
  EXPECT_EQ(image.Program(7, 0).substr(0, 15), "Transonic Grand");
  for (int n = 0; n < 7; ++n) {
    EXPECT_TRUE(image.ProgramBankPresent(ExbProgramImageBank(p, n))) << n;
    EXPECT_TRUE(image.CombiBankPresent(ExbCombiImageBank(p, n))) << n;
  }
  EXPECT_EQ(image.LastDrumKit(), 143);
  EXPECT_EQ(image.LastPattern(), 506);
  EXPECT_EQ(image.GlobalData().size(), 870u);
  EXPECT_EQ(image.GlobalSize, 870);
  EXPECT_EQ(image.LeftOutNote, "") << "every bank has its place";
}

// On the Triton and the Triton LE the Extreme's file is taken: its kits
// and patterns go to their numbers, expansion chunks and all, as far as
// the model has places, and one note names the program and combination
// banks the model has no place for and the kits and patterns past its last.
TEST(PcgImportFiles, FactoryExtremeOnATritonNamesTheBanksLeftOut) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_TritonExtreme.PCG");
  const Bytes text = ReadInstrumentFile(path);
  const ModelProfile extreme = Profile(kModelTritonStudio, true);
  TritonImage all(extreme, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(extreme, all, text));
  const std::string exb7 = "EXB-A, EXB-B, EXB-C, EXB-D, EXB-E, EXB-F, EXB-G";
  struct Case {
    int code;
    const char* note;
  };
  const std::string triton = "This PCG File holds banks the Triton KBD has no place for:\nProgram Banks " + exb7 +
                             "\nCombination Banks E, " + exb7 +
                             "\nThey were left out.\n"
                             "Drum kits 000-063 were taken; 064-143 were left out.\n"
                             "User patterns 000-231 were taken; 232-506 were left out.";
  const std::string le = "This PCG File holds banks the Triton LE has no place for:\nProgram Banks E, F (the MOSS bank), " +
                         exb7 + "\nCombination Banks D, E, " + exb7 +
                         "\nThey were left out.\n"
                         "Drum kits 000-023 were taken; 024-143 were left out.\n"
                         "User patterns 000-215 were taken; 216-506 were left out.";
  for (const auto& [code, note] : {std::pair{kModelTriton, triton}, std::pair{kModelTritonLE, le}}) {
    const ModelProfile p = Profile(code);
    SCOPED_TRACE(p.ModelName);
    TritonImage image(p, RecordWidth::Full);
    RecordingPrompts prompts;
    ASSERT_TRUE(ReadImageFile(p, image, text, prompts));
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(image.LeftOutNote, note);
    for (int k = 0; k <= p.LastUserDrumKit; ++k) ASSERT_EQ(image.DrumKit(k), all.DrumKit(k)) << "kit " << k;
    for (int n = 0; n < p.UserPatternCount(); ++n)
      ASSERT_EQ(image.Pattern(p.FirstUserPattern + n), all.Pattern(extreme.FirstUserPattern + n)) << "pattern " << n;
  }
}

// The Triton's factory file with bank C's program chunk renumbered as bank B
// (its bank id, bytes 138328-138331 from 0, set to 1) is refused, naming the
// bank held twice: bank C's programs would vanish unseen.
TEST(PcgImportFiles, ABankHeldTwiceIsRefused) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  const ModelProfile p = Profile(kModelTriton);
  Bytes text = ReadInstrumentFile(path);
  ASSERT_EQ(text.substr(138312, 20), "PBK1" + Be32(69132) + Be32(128) + Be32(540) + Be32(2));
  text.replace(138328, 4, Be32(1));
  EXPECT_EQ(CutShortPcgMessage(p, text),
            "This PCG File is damaged!\nThe file holds Program Bank B twice.\nThis file cannot be loaded.");
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  EXPECT_FALSE(ReadImageFile(p, image, text, prompts));
  EXPECT_FALSE(image.ProgramBankPresent(1));
}

// The Triton's factory file with the type byte of A000's insert effect 1
// (its byte 33) set to 120 holds a program of no Triton's form: it is
// refused when opened, naming the program, and the image stays as it was.
TEST(PcgImportFiles, AFactoryProgramOfNoTritonsFormIsRefused) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  const ModelProfile p = Profile(kModelTriton);
  Bytes text = ReadInstrumentFile(path);
  int a000 = 0;
  for (const PcgChunk& c : WalkPcgChunks(text))
    if (c.Id == "PBK1" && c.BankId == 0) a000 = c.ItemsStart;
  ASSERT_GT(a000, 0);
  text[static_cast<std::size_t>(a000 - 1 + 32)] = static_cast<char>(120);
  // The PCG file's own refusal, said once on every road that reads it.
  const std::string refusal = CutShortPcgMessage(p, text);
  EXPECT_EQ(refusal,
            "This PCG File is damaged!\nProgram Bank A, A000: the type of insert effect 1 is 120 (effect types run to "
            "102).\nThis file cannot be loaded.");
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  bool said = false;
  EXPECT_FALSE(ReadImageFile(p, image, text, prompts, &said));
  EXPECT_TRUE(said);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{refusal});
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) EXPECT_FALSE(image.ProgramBankPresent(b)) << b;
  EXPECT_FALSE(image.GlobalPresent());
}

// The instrument's all-data SysEx dump holds 50h in its fifth byte, as a
// Triton PCG file does, but no PCG data: no manager takes it.
TEST(PcgImportFiles, TheAllDataSysExDumpIsNoPcgFile) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "full-korgtriton-midiox.syx");
  const ModelProfile p = Profile(kModelTriton);
  const Bytes text = ReadInstrumentFile(path);
  ASSERT_EQ(rec::Get(text, kPcgProductByte), 0x50);
  EXPECT_FALSE(HoldsPcgData(WalkPcgChunks(text)));
  EXPECT_EQ(CutShortPcgMessage(p, text), "");
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  EXPECT_FALSE(ReadImageFile(p, image, text, prompts));
}

TEST(PcgImportFiles, GuitarBankOnlyFillsBankE) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "GUITAR.PCG");
  const ModelProfile p = Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Full);
  RecordingPrompts prompts;
  ASSERT_TRUE(ReadImageFile(p, image, ReadInstrumentFile(path), prompts));
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) EXPECT_EQ(image.ProgramBankPresent(b), b == 4) << b;
  for (int b = 0; b < TritonImage::kCombiBanks; ++b) EXPECT_FALSE(image.CombiBankPresent(b)) << b;
  EXPECT_FALSE(image.DrumKitsPresent());
  EXPECT_FALSE(image.PatternsPresent());
}

TEST(CombisUsingProgram, TimbreBankBytesStandForImageBanks) {
  const ModelProfile p = Profile(kModelTritonStudio, true);
  TritonImage image(p, RecordWidth::Full);
  Bytes combi = test::WithFormedEffectTypes(PatternedRecord(448, 1));
  combi.replace(0, 16, "Two Users       ");
  const int t1 = p.Combi.TimbreStart(1), t3 = p.Combi.TimbreStart(3), t8 = p.Combi.TimbreStart(8);
  combi[t1 - 1] = 0, combi[t1] = 17;         // EXB-A 000: image bank 7
  combi[t3 - 1] = 0, combi[t3] = 7;          // GM variation 1 000: image bank 15, not 7
  combi[t8 - 1] = 0, combi[t8] = 17;
  ASSERT_EQ(image.PutCombi(5, 2, combi), "");
  EXPECT_EQ(FindCombisUsingProgram(image, p, 7, 0),
            std::vector<std::string>{"005002 Two Users        Chn . 1 . 8"});
  EXPECT_EQ(FindCombisUsingProgram(image, p, GmImageBank(p, 1), 0),
            std::vector<std::string>{"005002 Two Users        Chn . 3"});
  // A full record in a Triton LE Bank Manager image has its timbres further
  // on than a compact one in the LE editor's image.
  const ModelProfile le = Profile(kModelTritonLE);
  TritonImage wide(le, RecordWidth::Full), editor(le, RecordWidth::Model);
  Bytes compact = test::WithFormedEffectTypes(Bytes(352, '\x7F'));
  compact.replace(0, 16, "Compact         ");
  compact[le.Combi.TimbreStart(2) - 1] = 5, compact[le.Combi.TimbreStart(2)] = 1;
  ASSERT_EQ(wide.PutCombi(0, 0, ConvertCombiToFull(compact)), "");
  ASSERT_EQ(editor.PutCombi(0, 1, compact), "");
  EXPECT_EQ(FindCombisUsingProgram(wide, le, 1, 5), (std::vector<std::string>{"000000 Compact          Chn . 2"}));
  EXPECT_EQ(FindCombisUsingProgram(editor, le, 1, 5), (std::vector<std::string>{"000001 Compact          Chn . 2"}));
}

TEST(PcgImportFiles, CombinationsUsingAnExbProgramOfTheExtreme) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_TritonExtreme.PCG");
  const ModelProfile p = Profile(kModelTritonStudio, true);
  TritonImage image(p, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(p, image, ReadInstrumentFile(path)));
  EXPECT_EQ(FindCombisUsingProgram(image, p, 7, 0),
            (std::vector<std::string>{"005117 Confirmation     Chn . 1", "009076 Awake All Night  Chn . 3",
                                      "010067 Lookin'4 Trouble Chn . 3"}));
}

TEST(PcgImportFiles, CombinationsUsingAFactoryTritonProgram) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  const ModelProfile p = Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Full);
  ASSERT_TRUE(ImportPcgFile(p, image, ReadInstrumentFile(path)));
  EXPECT_EQ(FindCombisUsingProgram(image, p, 0, 99).size(), 23u);
}

}  // namespace
}  // namespace pel
