/*
 * Tests how GM and EXB program banks get from files in a working folder into a TritonImage and
 * back, and which MIDI messages and selector texts name them. The file tests write made-up
 * programs to a temporary folder, load them through one loader or the whole start-up load, and
 * compare slots with what FormedProgram gives for the same number. After a refused file the image
 * is read again to see what it holds instead. The bank select and text tests need no files.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "banks/working_store.h"
#include "files/exb_banks.h"
#include "files/gm_banks.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::FormedProgram;
using test::Profile;

// Builds a well-formed GM file: 11 banks of 128 programs of 540 bytes, 760,320 bytes in all. Each
// program is made from its own number, 5000 + bank * 128 + slot, so a test can tell which one
// landed where; bank 3 slot 5 is 5389.
Bytes GmFile() {
  Bytes file;
  for (int g = 0; g <= kGmDrumBank; ++g)
    for (int k = 0; k < 128; ++k) file += FormedProgram(540, 5000 + g * 128 + k);
  return file;
}

// At start-up a GM program file that is not taken is said once, with what is
// wrong with it: missing, of another length, or holding a program of another
// form (named by its bank and slot); the GM banks then hold what they hold
// without it.
TEST(GmBanks, TheStartSaysWhatIsWrongWithTheGmFile) {
  const std::string lost =
      ".\nWithout it the GM bank holds initial programs, and the GM variation banks (g1-g9) and the GM drum bank (gd) "
      "stay empty.\n\n";
  Bytes damaged = GmFile();
  // Program 3 * 128 + 5 = 389 starts at byte 210,060, and its byte 32 holds the type of insert
  // effect 1. The message counts slots from 1, so slot 5 is named g006.
  damaged[static_cast<std::size_t>((3 * 128 + 5) * 540 + 32)] = static_cast<char>(117);
  const struct {
    const char* name;
    std::optional<Bytes> file;
    std::string said;
  } cases[] = {
      {"missing", std::nullopt, "is missing" + lost + "Place it"},
      {"a byte short", GmFile().substr(1), "was not read: it is 760319 bytes long" + lost + "Place a whole copy of it"},
      {"a program of another form", damaged,
       "was not read: GM variation bank 3, in program g006, the type of insert effect 1 is 117 (effect types run to "
       "102)" + lost + "Place a whole copy of it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.file) {
      ASSERT_TRUE(WriteWholeFile(dir.path() / kGmBankFileName, *c.file));
    }
    RecordingPrompts prompts;
    Application app(dir.path(), {}, &prompts);
    app.ChooseModel(kModelTriton, false);
    const StoreLoadResult r = LoadWorkingStore(app);
    EXPECT_FALSE(r.GmBanks);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{"The GM program file \"tritongm.dat\" (760,320 bytes) " +
                                                         c.said + " in the working folder:\n" + dir.path().string()});
    // The banks fall back differently: a slot of the GM bank can still be read as an initial
    // program, while the variation bank's slot is empty.
    EXPECT_EQ(app.Image().Program(GmImageBank(app.Profile(), 0), 0), MakeInitialProgram(kModelTriton));
    EXPECT_TRUE(app.Image().Program(GmImageBank(app.Profile(), 3), 5).empty());
  }
}

TEST(GmBanks, FileFillsTheElevenBanks) {
  test::TempDir dir;
  const fs::path path = dir.path() / kGmBankFileName;
  const Bytes file = GmFile();
  ASSERT_EQ(file.size(), static_cast<std::size_t>(kGmBankFileSize));
  ASSERT_TRUE(WriteWholeFile(path, file));
  const ModelProfile p = Profile(kModelTritonStudio);
  TritonImage image(p, RecordWidth::Model);
  ASSERT_TRUE(LoadGmBanks(path, p, image));
  // The GM bank is image bank 6. The first slots of banks 0 and 1 and the last slot of the drum
  // bank, number 5000 + 1408 - 1 = 6407, check both ends of the file and the step between banks.
  EXPECT_EQ(image.Program(6, 0), FormedProgram(540, 5000));
  EXPECT_EQ(image.Program(GmImageBank(p, 1), 0), FormedProgram(540, 5000 + 128));
  EXPECT_EQ(image.Program(GmImageBank(p, kGmDrumBank), 127), FormedProgram(540, 5000 + 11 * 128 - 1));
  // Bank 6 now holds programs but is still not reported as present, so ProgramBankPresent does not
  // tell whether the GM file was loaded.
  EXPECT_FALSE(image.ProgramBankPresent(6));

  // One byte short: refused as a whole.
  ASSERT_TRUE(WriteWholeFile(path, file.substr(1)));
  TritonImage other(p, RecordWidth::Model);
  EXPECT_FALSE(LoadGmBanks(path, p, other));
  EXPECT_TRUE(other.Program(6, 0).empty());
  EXPECT_FALSE(LoadGmBanks(dir.path() / "absent.dat", p, other));
  EXPECT_FALSE(LoadGmBanks(path, Profile(kModelTritonLE), other));
  // A program of no program's form in the last bank (an insert effect type
  // of 120): refused as a whole, the banks before it included.
  Bytes damaged = file;
  // Byte 32 of the very last program, at 759,812. A loader that stored each bank as it checked it
  // would have filled ten banks before meeting this one, and the loop below would show it.
  damaged[static_cast<std::size_t>(kGmBankFileSize - 540 + 32)] = static_cast<char>(120);
  ASSERT_TRUE(WriteWholeFile(path, damaged));
  EXPECT_FALSE(LoadGmBanks(path, p, other));
  for (int g = 0; g <= kGmDrumBank; ++g) EXPECT_TRUE(other.Program(GmImageBank(p, g), 0).empty()) << g;
}

// On the Rack the eighth EXB bank and the GM variation banks load side by
// side, and the exit write puts only EXB data into the EXB store.
TEST(GmBanks, RackEighthExbBankKeepsItsPrograms) {
  test::TempDir dir;
  ModelProfile p = Profile(kModelTritonRack);
  Bytes exbH;
  for (int k = 0; k < 128; ++k) exbH += FormedProgram(540, 900 + k);
  ASSERT_TRUE(WriteWholeFile(ExbProgramStorePath(dir.path(), p, 7), exbH));
  ASSERT_TRUE(WriteWholeFile(dir.path() / kGmBankFileName, GmFile()));
  TritonImage image(p, RecordWidth::Model);
  RecordingPrompts prompts;
  // The EXB bank goes in first, so the start-up load that follows has to add the GM banks without
  // disturbing it.
  LoadExbBanksFromStore(dir.path(), p, image);
  const StoreLoadResult r = LoadWorkingStore(dir.path(), p, image, prompts);
  EXPECT_TRUE(r.GmBanks);
  EXPECT_TRUE(prompts.Messages.empty());
  const int h = ExbProgramImageBank(p, 7);
  EXPECT_EQ(image.Program(h, 0), FormedProgram(540, 900));
  EXPECT_EQ(image.Program(GmImageBank(p, 1), 0), FormedProgram(540, 5000 + 128));
  ASSERT_TRUE(SaveChangedStoreFiles(dir.path(), p, image));
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(ExbProgramStorePath(dir.path(), p, 7), text));
  EXPECT_EQ(text, exbH);
  // Index 8 would be a ninth EXB bank; a file there would mean that GM programs were written out
  // as EXB ones.
  EXPECT_FALSE(fs::exists(ExbProgramStorePath(dir.path(), p, 8)));
}

// A store file has to be exactly 128 * 540 = 69,120 bytes. One byte less or more makes the load
// return false, yet the bank is still filled with initial programs, so false does not mean an
// untouched image.
TEST(ExbBanks, StoreFilesOfAnotherSizeGiveInitialRecords) {
  test::TempDir dir;
  const ModelProfile p = Profile(kModelTritonStudio);
  Bytes bank;
  for (int k = 0; k < 128; ++k) bank += FormedProgram(540, k);
  ASSERT_TRUE(WriteWholeFile(ExbProgramStorePath(dir.path(), p, 0), bank.substr(1)));
  ASSERT_TRUE(WriteWholeFile(ExbProgramStorePath(dir.path(), p, 1), bank + "x"));
  ASSERT_TRUE(WriteWholeFile(ExbProgramStorePath(dir.path(), p, 2), bank));
  TritonImage image(p, RecordWidth::Model);
  EXPECT_FALSE(LoadExbProgramBankFromStore(dir.path(), p, image, 0));
  EXPECT_FALSE(LoadExbProgramBankFromStore(dir.path(), p, image, 1));
  EXPECT_TRUE(LoadExbProgramBankFromStore(dir.path(), p, image, 2));
  // EXB index 0 sits at image bank 7, so indexes 0 to 3 are read back from banks 7 to 10.
  EXPECT_EQ(image.Program(7, 0).substr(0, 16), "EXB-A 000       ");
  EXPECT_EQ(image.Program(7, 127).substr(0, 16), "EXB-A 127       ");
  EXPECT_EQ(image.Program(8, 0).substr(0, 16), "EXB-B 000       ");
  EXPECT_EQ(image.Program(9, 64), FormedProgram(540, 64));
  // A SysEx bank dump is not a store file.
  ASSERT_TRUE(WriteWholeFile(ExbProgramStorePath(dir.path(), p, 3), BuildSysExMessage(p, 0x4C, rec::Of({0, 1, 0}), bank)));
  EXPECT_FALSE(LoadExbProgramBankFromStore(dir.path(), p, image, 3));
  EXPECT_EQ(image.Program(10, 1).substr(0, 16), "EXB-D 001       ");
  // No EXB files on the models without EXB banks.
  const ModelProfile kbd = Profile(kModelTriton);
  EXPECT_FALSE(LoadExbProgramBankFromStore(dir.path(), kbd, image, 0));
  ASSERT_TRUE(SaveChangedStoreFiles(dir.path(), kbd, TritonImage(kbd, RecordWidth::Model)));
  EXPECT_FALSE(fs::exists(ExbProgramStorePath(dir.path(), kbd, 0)));
}

// Names are padded with spaces to 16 characters and count slots from 0. With the extreme profile
// the program letters start at H, so index 6 gives N, while its combinations start at A.
TEST(ExbBanks, InitialNames) {
  const ModelProfile studio = Profile(kModelTritonStudio), extreme = Profile(kModelTritonStudio, true);
  EXPECT_EQ(InitialExbProgramName(studio, 0, 0), "EXB-A 000       ");
  EXPECT_EQ(InitialExbCombiName(studio, 6, 127), "EXB-G 127       ");
  EXPECT_EQ(InitialExbProgramName(extreme, 0, 0), "Bn-H 000        ");
  EXPECT_EQ(InitialExbProgramName(extreme, 6, 5), "Bn-N 005        ");
  EXPECT_EQ(InitialExbCombiName(extreme, 0, 12), "Bn-A 012        ");
}

// A full selection is controller 0, controller 0x20, then the program change, with the channel
// added to the status byte: channel 3 gives 0xB3 and 0xC3. For internal banks, map 0 sends 63 in
// controller 0, map 1 sends 0, and map 2 sends the program change alone. The GM bank sends its 121
// even under map 2.
TEST(BankSelect, MessagesPerBankKindAndMap) {
  const ModelProfile studio = Profile(kModelTritonStudio);
  const ModelProfile rack = Profile(kModelTritonRack);
  using M = std::vector<ShortMessage>;
  struct Case {
    const char* name;
    const ModelProfile* p;
    int map, channel, bank, number, gm;
    M expected;
  } cases[] = {
      {"internal, GM map", &studio, 0, 0, 2, 5, 0, {{0xB0, 0, 0x3F}, {0xB0, 0x20, 2}, {0xC0, 5, 0}}},
      {"internal, Korg map", &studio, 1, 3, 4, 127, 0, {{0xB3, 0, 0}, {0xB3, 0x20, 4}, {0xC3, 127, 0}}},
      {"internal, no map", &studio, 2, 0, 1, 9, 0, {{0xC0, 9, 0}}},
      {"EXB 0, Korg map", &studio, 1, 0, 7, 0, 0, {{0xB0, 0, 0}, {0xB0, 0x20, 8}, {0xC0, 0, 0}}},
      {"Rack EXB 7", &rack, 0, 15, 14, 1, 0, {{0xBF, 0, 63}, {0xBF, 0x20, 15}, {0xCF, 1, 0}}},
      {"GM bank", &studio, 2, 0, 6, 3, 0, {{0xB0, 0, 121}, {0xB0, 0x20, 0}, {0xC0, 3, 0}}},
      {"GM variation 4", &studio, 1, 0, 6, 3, 4, {{0xB0, 0, 121}, {0xB0, 0x20, 4}, {0xC0, 3, 0}}},
      {"GM drums", &studio, 1, 0, 6, 0, 10, {{0xB0, 0, 120}, {0xB0, 0x20, 0}, {0xC0, 0, 0}}},
      {"GM variation bank itself", &rack, 1, 0, GmImageBank(rack, 2), 7, 0,
       {{0xB0, 0, 121}, {0xB0, 0x20, 2}, {0xC0, 7, 0}}},
      {"negative number", &studio, 1, 0, 0, -1, 0, {}},
      {"number above 127", &studio, 1, 0, 0, 128, 0, {}},
      {"bank outside the model", &studio, 1, 0, 14, 0, 0, {}},
      {"bank outside the image", &studio, 1, 0, 99, 0, 0, {}},
  };
  // An EXB bank's second value is one above its image bank: bank 7 sends 8, Rack bank 14 sends 15.
  // A number or bank out of range gives an empty list, so not even the program change goes out.
  for (const auto& c : cases)
    EXPECT_EQ(ProgramBankSelectMessages(*c.p, c.map, c.channel, c.bank, c.number, c.gm), c.expected) << c.name;

  EXPECT_EQ(CombiBankSelectMessages(studio, 0, 1, 3, 9), (M{{0xB1, 0, 63}, {0xB1, 0x20, 3}, {0xC1, 9, 0}}));
  EXPECT_EQ(CombiBankSelectMessages(studio, 5, 1, 3, 9), (M{{0xC1, 9, 0}}));
  EXPECT_TRUE(CombiBankSelectMessages(studio, 1, 0, 5, 0).empty()) << "EXB combinations are not internal banks";

  struct Recorder : ShortMessageSender {
    M sent;
    void SendShortMessage(int s, int d1, int d2) override { sent.push_back({s, d1, d2}); }
  } out;
  // The senders have to pass on the same messages, in the same order, as the list functions build.
  SendProgramBankSelect(out, studio, 1, 0, 7, 0, 0);
  SendCombiBankSelect(out, studio, 1, 0, 0, 2);
  EXPECT_EQ(out.sent, (M{{0xB0, 0, 0}, {0xB0, 0x20, 8}, {0xC0, 0, 0}, {0xB0, 0, 0}, {0xB0, 0x20, 0}, {0xC0, 2, 0}}));
}

TEST(GmBanks, Texts) {
  EXPECT_EQ(GmSelectorNumberText(0, 0), "GM001");
  EXPECT_EQ(GmSelectorNumberText(3, 127), "g3 128");
  EXPECT_EQ(GmSelectorNumberText(10, 0), "gd 001");
  EXPECT_EQ(GmTimbreBankValue(Profile(kModelTriton), 3), 9);
}

TEST(GmBanks, SelectorRowsComeFromTheirBank) {
  ModelProfile p = Profile(kModelTriton);
  ApplyGlobalCategoryNames(p, MakeInitialGlobal(kModelTriton));
  TritonImage image(p, RecordWidth::Model);
  Bytes prog = MakeInitialProgram(kModelTriton);
  rec::Put(prog, 1, "Drum Kit 1      ");
  rec::Set(prog, p.Program.CategoryOffset, 16 + 15);  // Drums, taken modulo 16
  ASSERT_EQ(image.PutProgram(GmImageBank(p, kGmDrumBank), 4, prog), "");
  const GmSelectorRow row = MakeGmSelectorRow(p, image, kGmDrumBank, 4);
  // Number counts slots from 1 but Slot from 0, so slot 4 shows as 005 and as 4. BankValue is 6 +
  // 10 = 16 for the drum bank and 6 + 3 = 9 for variation 3.
  EXPECT_EQ(row.Number, "gd 005");
  EXPECT_EQ(row.Name, "Drum Kit 1      ");
  EXPECT_EQ(row.Category, "Drums           ");
  EXPECT_EQ(row.BankValue, "16");
  EXPECT_EQ(row.Slot, "4");
  EXPECT_EQ(MakeGmSelectorRow(p, image, 3, 0).Number, "g3 001");
  EXPECT_EQ(MakeGmSelectorRow(p, image, 3, 0).BankValue, "9");
}

}  // namespace
}  // namespace pel
