#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "files/all_data_file.h"
#include "files/bank_order.h"
#include "files/combi_from_pcg.h"
#include "files/combi_with_programs.h"
#include "files/pcg_chunks.h"
#include "files/pcg_manager.h"
#include "files/part_files.h"
#include "files/pcg_slot.h"
#include "support/pcg_texts.h"
#include "support/model_profiles.h"
#include "support/other_form_files.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::PatternedRecord;

using test::BankChunk;
using test::Be32;
using test::Chunk;
using test::PcgFile;

// A record whose byte 205 says its size: programs 540, MOSS programs 604;
// other sizes as they are.
Bytes Item(int size, int seed) {
  Bytes r = size == 540 || size == 604 ? test::FormedProgram(size, seed)
            : size == 448               ? test::FormedCombi(size, seed)
            : size == 4112              ? test::FormedDrumKit(seed)
            : size == 320               ? test::FormedPattern(seed)
                                        : PatternedRecord(size, seed);
  if (size == 540) rec::Set(r, 205, 0);
  if (size == 604) rec::Set(r, 205, 3);
  return r;
}

Bytes Programs(int count, int size, int seed = 0) {
  Bytes out;
  for (int k = 0; k < count; ++k) out += Item(size, seed + k);
  return out;
}

// The checksum entries as a reader of the saved file computes them.
std::vector<int> ChecksumsOf(const Bytes& text, std::vector<int>* stored) {
  std::vector<int> sums(22, -1);
  for (const PcgChunk& c : WalkPcgChunks(text)) {
    if (c.Id == "CSM1") {
      for (int k = 0; k < 22; ++k) stored->push_back(rec::GetWordBE(text, c.DataStart + 2 * k));
      continue;
    }
    const int k = PcgChecksumEntry(c.Id, c.BankId);
    if (k < 0 || (!c.IsBank && c.Id != "GLB1")) continue;
    const int start = c.IsBank ? c.ItemsStart : c.DataStart;
    const int length = c.IsBank ? static_cast<int>(c.ItemCount * c.ItemSize) : c.DataLength;
    unsigned sum = 0;
    for (int p = start; p + 1 < start + length; p += 2) sum += static_cast<unsigned>(rec::GetWordBE(text, p));
    sums[static_cast<std::size_t>(k)] = static_cast<int>(sum & 0xFFFF);
  }
  return sums;
}

class PcgFiles : public ::testing::Test {
 protected:
  // Sets up the model served. The model holds for a run: a test of several
  // models serves each in an application of its own, as each start does.
  void Model(int code, bool extreme = false) {
    if (modelChosen_) served_ = std::make_unique<Application>(dir.path(), TimerFactory{}, &prompts);
    modelChosen_ = true;
    app().ChooseModel(code, extreme);
    app().FileDialogs().SetChooser(&chooser);
  }
  Application& app() { return *served_; }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  Bytes Read(const std::string& path) const {
    Bytes text;
    ReadWholeFile(path, text);
    return text;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  ScriptedFileChooser chooser;

 private:
  std::unique_ptr<Application> served_ = std::make_unique<Application>(dir.path(), TimerFactory{}, &prompts);
  bool modelChosen_ = false;
};

TEST_F(PcgFiles, RealFilesOpenAndSaveUnchangedByteForByte) {
  Model(kModelTritonStudio, true);
  for (const char* name : {"Factory_Triton.PCG", "Factory_TritonExtreme.PCG", "GUITAR.PCG"}) {
    const auto path = test::InstrumentFile(name);
    if (path.empty()) GTEST_SKIP() << name << " is absent";
    PcgManager manager(app());
    ASSERT_TRUE(manager.OpenPcgFile(path.string())) << name;
    manager.BnComClick(4);  // a bank every file holds
    chooser.Answers.push_back(Path(std::string("saved-") + name));
    ASSERT_TRUE(manager.SavePcgPart(kPcgPartFile)) << name;
    EXPECT_EQ(Read(Path(std::string("saved-") + name)), Read(path.string())) << name;
  }
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST_F(PcgFiles, PastingOneProgramChangesOnlyItsRecordAndItsChecksum) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  Model(kModelTriton);
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path.string()));
  manager.Copy(0, {1}, 1);
  manager.Paste(0, 0);
  chooser.Answers.push_back(Path("pasted.pcg"));
  ASSERT_TRUE(manager.SavePcgPart(kPcgPartFile));
  const Bytes before = Read(path.string()), after = Read(Path("pasted.pcg"));
  ASSERT_EQ(before.size(), after.size());
  const PcgSlot& s = app().PcgDocument().Records();
  const int a000 = s.Programs.Offset[0];
  EXPECT_EQ(rec::Mid(after, a000, 540), rec::Mid(before, a000 + 540, 540));
  std::vector<int> stored;
  const std::vector<int> sums = ChecksumsOf(after, &stored);
  ASSERT_EQ(stored.size(), 22u);
  int csm = 0;
  for (const PcgChunk& c : WalkPcgChunks(after))
    if (c.Id == "CSM1") csm = c.DataStart;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const int pos = static_cast<int>(i) + 1;
    if (pos >= a000 && pos < a000 + 540) continue;
    if (pos == csm || pos == csm + 1) continue;  // entry 0
    ASSERT_EQ(before[i], after[i]) << "byte " << pos;
  }
  EXPECT_NE(rec::GetWordBE(after, csm), rec::GetWordBE(before, csm));
  for (int k = 0; k < 22; ++k) {
    if (sums[static_cast<std::size_t>(k)] >= 0) {
      EXPECT_EQ(stored[static_cast<std::size_t>(k)], sums[static_cast<std::size_t>(k)]) << k;
    }
  }
}

TEST_F(PcgFiles, ExtremeFileListsMossAndExbBanksAllKitsAndPatterns) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_TritonExtreme.PCG");
  Model(kModelTritonStudio, true);
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path.string()));
  const PcgManager::Contents c = manager.PcgContents();
  EXPECT_NE(c.Programs.find("Program MOSS Bank (128)\n"), std::string::npos);
  for (const char* bank : {"H", "I", "J", "K", "L", "M", "N"})
    EXPECT_NE(c.Programs.find(std::string("Program Bank ") + bank + " (128)\n"), std::string::npos) << bank;
  EXPECT_EQ(manager.ListItems(2).size(), 144u);
  EXPECT_EQ(manager.ListItems(3).size(), 507u);
  // Kits are numbered with three digits, as everywhere else.
  EXPECT_EQ(manager.ListItems(2)[7].substr(0, 4), "007 ");
  EXPECT_EQ(manager.ListItems(2)[16].substr(0, 4), "016 ");
  EXPECT_EQ(manager.ListItems(2)[143].substr(0, 4), "143 ");
  EXPECT_EQ(manager.ListItems(3)[506].substr(0, 4), "506 ");
  EXPECT_NE(c.PatternsAndGlobal.find("Global Data"), std::string::npos);
  // The MOSS bank: 604-byte programs, never saved in SysEx form.
  manager.BnComClick(kPcgMossBankIndex);
  EXPECT_EQ(GetPcgProgram(app().PcgDocument().Records(), 0).size(), 604u);
  chooser.Answers.push_back(Path("moss.syx"));
  EXPECT_FALSE(manager.SavePcgPart(kPcgPartProgramBank));
  EXPECT_EQ(prompts.Messages.back(), kPcgMossSyxMessage);
  EXPECT_FALSE(std::filesystem::exists(Path("moss.syx")));
}

// The file opens on bank E, the one bank it holds; bank A is empty.
TEST_F(PcgFiles, GuitarFileHoldsBankEOnly) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "GUITAR.PCG");
  Model(kModelTriton);
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path.string()));
  const PcgSlot& s = app().PcgDocument().Records();
  for (int i = 0; i < kPcgBankIndexes; ++i) EXPECT_EQ(s.Programs.Present[static_cast<std::size_t>(i)], i == 4) << i;
  EXPECT_EQ(s.SelectedBank, 4);
  EXPECT_TRUE(manager.ListVisible(0));
  EXPECT_EQ(manager.ListItems(0).size(), 128u);
  EXPECT_TRUE(prompts.Messages.empty());
  manager.BnComClick(0);
  EXPECT_FALSE(manager.ListVisible(0));
  manager.SEND_Component(kPcgPartProgramBank, 0, 0);
  ASSERT_FALSE(prompts.Messages.empty());
  EXPECT_EQ(prompts.Messages.back(), "There is no Program Bank A in current PCG!");
  EXPECT_TRUE(prompts.Questions.empty());
}

// On the Triton the Extreme's file opens, naming once the 14 EXB program and
// combination banks and the combination bank E (the Triton has A-D) no bank
// button reaches; they stay in the file, which is saved byte for byte
// (checksums recomputed as they were).
TEST_F(PcgFiles, BanksNoButtonReachesAreNamedOnceAndKept) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_TritonExtreme.PCG");
  Model(kModelTriton);
  {
    PcgManager manager(app());
    ASSERT_TRUE(manager.OpenPcgFile(path.string()));
    const std::string exb7 = "EXB-A, EXB-B, EXB-C, EXB-D, EXB-E, EXB-F, EXB-G";
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{path.string() +
                                                         "\nThis PCG File holds banks the Triton KBD has no place for:\n"
                                                         "Program Banks " + exb7 + "\nCombination Banks E, " + exb7 +
                                                         "\nThey are not shown; the file keeps them when it is saved."});
    EXPECT_EQ(app().PcgDocument().Records().SelectedBank, 0);
    chooser.Answers.push_back(Path("saved.pcg"));
    ASSERT_TRUE(manager.SavePcgPart(kPcgPartFile));
    Bytes original = Read(path.string());
    RecomputePcgChecksums(original);
    EXPECT_TRUE(Read(Path("saved.pcg")) == original);
  }
  // On the Extreme (a run of its own) every bank has its button.
  prompts.Messages.clear();
  Model(kModelTritonStudio, true);
  PcgManager extreme(app());
  ASSERT_TRUE(extreme.OpenPcgFile(path.string()));
  EXPECT_TRUE(prompts.Messages.empty());
}

// A file with no PCG data chunk (a few bytes after the product byte, a first
// container whose id is damaged, followed by other bytes), a bank the file
// holds twice, an expansion bank past the eighth and a bank of compact
// records are refused with one message each; the open file stays.
TEST(PcgSlotIndex, FilesTheManagerCannotPlaceAreRefused) {
  const Bytes open = PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))));
  Bytes damaged = open + Programs(3, 540, 7);
  damaged.replace(16, 4, "PCX1");
  struct Case {
    std::string what;
    Bytes file;
    std::string said;
  };
  std::vector<Case> cases;
  for (std::size_t n = 5; n <= 23; ++n) cases.push_back({std::to_string(n) + " bytes", open.substr(0, n), kPcgInvalidFileMessage});
  cases.push_back({"a damaged first container", damaged, kPcgInvalidFileMessage});
  cases.push_back({"bank A twice",
                   PcgFile(Chunk("PRG1", BankChunk("PBK1", 1, 540, 0, Programs(1, 540)) + BankChunk("PBK1", 1, 540, 0, Programs(1, 540)))),
                   "This PCG File is damaged!\nThe file holds Program Bank A twice.\nThis file cannot be loaded."});
  cases.push_back({"the ninth EXB bank", PcgFile(Chunk("CMB1", BankChunk("CBK1", 1, 448, 0x20008, Programs(1, 448)))),
                   "This PCG File is damaged!\nA Combination Bank has the number of an expansion bank past EXB-H, which "
                   "no Triton has.\nThis file cannot be loaded."});
  cases.push_back({"two MOSS banks",
                   PcgFile(Chunk("PRG1", BankChunk("MBK1", 1, 604, 0x8000, Programs(1, 604)) +
                                             BankChunk("MBK1", 1, 604, 0x8001, Programs(1, 604)))),
                   "This PCG File is damaged!\nThe file holds Program Bank F (the MOSS bank) twice.\nThis file cannot be "
                   "loaded."});
  cases.push_back({"a compact program bank", PcgFile(Chunk("PRG1", BankChunk("PBK1", 2, 444, 2, Programs(2, 444)))),
                   std::string(kPcgUnreadBankTitle) + "\nProgram Bank C holds programs of 444 bytes (a Triton LE bank), "
                                                      "which the PCG Manager does not read.\nThis file cannot be loaded."});
  cases.push_back({"a compact combination bank", PcgFile(Chunk("CMB1", BankChunk("CBK1", 2, 352, 0x20001, Programs(2, 352)))),
                   std::string(kPcgUnreadBankTitle) + "\nCombination Bank EXB-B holds combinations of 352 bytes (a Triton "
                                                      "LE bank), which the PCG Manager does not read.\nThis file cannot be loaded."});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PcgSlot slot;
    RecordingPrompts prompts;
    ASSERT_TRUE(LoadPcgText(slot, open, prompts));
    EXPECT_FALSE(LoadPcgText(slot, c.file, prompts));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.said});
    EXPECT_TRUE(slot.FileText == open);
    EXPECT_TRUE(slot.Programs.Present[0]);
  }
}

// Saving over a file keeps the user's layout: a symbolic link stays a link
// and its target gets the new contents; a read-only file stays read-only.
TEST_F(PcgFiles, SavingOverALinkOrAReadOnlyFileKeepsThem) {
  namespace fs = std::filesystem;
  Model(kModelTriton);
  const std::string path = Path("bank.pcg");
  ASSERT_TRUE(WriteWholeFile(path, PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))))));
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path));
  ASSERT_EQ(app().PcgDocument().PutPrograms({{3, Item(540, 77)}}), "");
  Bytes expected = app().PcgDocument().Records().FileText;
  RecomputePcgChecksums(expected);

  fs::create_directories(dir.path() / "kept");
  const fs::path target = dir.path() / "kept" / "songs.pcg";
  ASSERT_TRUE(WriteWholeFile(target, "old contents"));
  fs::create_symlink(fs::path("kept") / "songs.pcg", dir.path() / "link.pcg");
  fs::create_symlink("link.pcg", dir.path() / "link-to-link.pcg");
  const fs::path readOnly = dir.path() / "read-only.pcg";
  ASSERT_TRUE(WriteWholeFile(readOnly, "old contents"));
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  for (const fs::path& saved : {dir.path() / "link-to-link.pcg", readOnly}) {
    SCOPED_TRACE(saved.filename().string());
    chooser.Answers.push_back(saved.string());
    ASSERT_TRUE(manager.SavePcgPart(kPcgPartFile));
    EXPECT_EQ(Read(saved.string()), expected);
  }
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link-to-link.pcg"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.pcg"));
  EXPECT_EQ(Read(target.string()), expected);
  EXPECT_EQ(fs::status(readOnly).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const fs::path& folder : {dir.path(), dir.path() / "kept"})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_FALSE(IsWriteTemporaryName(entry.path().filename().string())) << entry.path();
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST(PcgSlotIndex, ChunksAreWalkedNotSearched) {
  // An INI1 whose entry text names "PBK1" with a plausible item size, then
  // the real bank inside PRG1.
  const Bytes fake = "PBK1" + Be32(0) + Be32(1) + Be32(540) + Be32(0);
  const Bytes file = PcgFile(Chunk("INI1", fake) +
                             Chunk("PRG1", BankChunk("PBK1", 128, 540, 0x20002, Programs(128, 540))));
  PcgSlot slot;
  RecordingPrompts prompts;
  ASSERT_TRUE(LoadPcgText(slot, file, prompts));
  for (int i = 0; i < kPcgBankIndexes; ++i) EXPECT_EQ(slot.Programs.Present[static_cast<std::size_t>(i)], i == 8) << i;
  EXPECT_EQ(slot.Programs.BankId[8], "131074");
  EXPECT_EQ(PcgBankLetter(PcgBankIdToIndex(slot.Programs.BankIdValue[8]), false), "xC");
  EXPECT_EQ(PcgBankLetter(PcgBankIdToIndex(slot.Programs.BankIdValue[8]), true), "J");
  EXPECT_EQ(PcgBankButtonCaption(8, false), "x C");
}

TEST(PcgSlotIndex, GmBanksAreNotIndexedAndAShortBankTakesItsOwnCount) {
  const Bytes file = PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0x10000, Programs(128, 540)) +
                                               BankChunk("PBK1", 39, 540, 1, Programs(39, 540))));
  PcgSlot slot;
  RecordingPrompts prompts;
  ASSERT_TRUE(LoadPcgText(slot, file, prompts));
  EXPECT_TRUE(slot.Programs.Present[1]);
  EXPECT_EQ(slot.Programs.Count[1], 39);
  for (int i = 6; i < kPcgBankIndexes; ++i) EXPECT_FALSE(slot.Programs.Present[static_cast<std::size_t>(i)]);
  slot.SelectedBank = 1;
  EXPECT_TRUE(GetPcgProgram(slot, 39).empty());
  const Bytes before = slot.FileText;
  EXPECT_EQ(PutPcgPrograms(slot, {{39, Item(540, 9)}}), "");  // past the bank's last item: left out
  EXPECT_EQ(slot.FileText, before);
  // A whole bank into the shorter chunk stays inside it.
  EXPECT_EQ(LoadPcgProgramBank(slot, Programs(128, 540, 500)), "");
  EXPECT_EQ(slot.FileText.size(), before.size());
  EXPECT_EQ(GetPcgProgram(slot, 38), Item(540, 538));
  EXPECT_TRUE(prompts.Messages.empty());
}

// A file cut short (or a bank that holds fewer programs than its header
// names) is refused with the message that says where it ends; the open file
// stays. The PCG Manager says nothing more: the message says it cannot be
// loaded, and the caption still names the open file.
TEST_F(PcgFiles, AFileCutShortIsRefusedAndTheOpenFileStays) {
  Model(kModelTriton);
  const Bytes good = PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))));
  const Bytes bankE = PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 4, Programs(128, 540, 7))));
  const Bytes cut = bankE.substr(0, bankE.size() - 85 * 540);
  Bytes lying = PcgFile(Chunk("PRG1", BankChunk("PBK1", 43, 540, 4, Programs(43, 540, 7))));
  lying.replace(16 + 8 + 8 + 8, 4, Be32(128));
  ASSERT_TRUE(WriteWholeFile(Path("good.pcg"), good));
  PcgManager manager(app());
  std::string caption;
  // What the PCG Manager's caption shows of the document: its name and mark.
  manager.File().Listen(&caption, [&] { caption = manager.File().DocumentName() + manager.File().ChangedMark(); });
  ASSERT_TRUE(manager.OpenPcgFile(Path("good.pcg")));
  const std::pair<const char*, std::string> refused[] = {
      {"cut.pcg", "This PCG File is cut short!\nThe file ends inside Program Bank E: 43 of its 128 programs are there.\n"
                  "This file cannot be loaded."},
      {"lying.pcg", "This PCG File is damaged!\nProgram Bank E holds 43 of the 128 programs its header names.\n"
                    "This file cannot be loaded."}};
  for (const auto& [name, message] : refused) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteWholeFile(Path(name), std::string(name) == "cut.pcg" ? cut : lying));
    prompts.Messages.clear();
    EXPECT_FALSE(manager.OpenPcgFile(Path(name)));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path(name) + "\n" + message});
    EXPECT_EQ(app().PcgDocument().Records().FileText, good);
    EXPECT_EQ(manager.File().DocumentName(), Path("good.pcg"));
    EXPECT_EQ(caption, Path("good.pcg"));
    EXPECT_FALSE(app().PcgDocument().Records().Programs.Present[4]);
  }
  // A file of another product says so once.
  Bytes other = good;
  other[4] = 0x63;
  ASSERT_TRUE(WriteWholeFile(Path("other.pcg"), other.substr(0, 1000)));
  prompts.Messages.clear();
  EXPECT_FALSE(manager.OpenPcgFile(Path("other.pcg")));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("other.pcg") + "\n" + kPcgInvalidFileMessage});
  EXPECT_EQ(app().PcgDocument().Records().FileText, good);
  manager.File().StopListening(&caption);
}

// The open file tells what shows it (the PCG Manager's caption) when its name
// or its mark changes: opened, named and unchanged; a paste marks it; Save PCG
// File names the file written and takes the mark away.
TEST_F(PcgFiles, TheFileTellsItsNameAndMarkToItsCaption) {
  Model(kModelTriton);
  ASSERT_TRUE(WriteWholeFile(Path("good.pcg"), PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))))));
  PcgManager manager(app());
  std::vector<std::string> shown;
  manager.File().Listen(&shown, [&] { shown.push_back(manager.File().DocumentName() + manager.File().ChangedMark()); });
  ASSERT_TRUE(manager.OpenPcgFile(Path("good.pcg")));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), Path("good.pcg"));
  manager.Copy(0, {1}, 1);
  manager.Paste(0, 0);
  ASSERT_TRUE(manager.File().IsChanged());
  EXPECT_EQ(shown.back(), Path("good.pcg") + " (changed)");
  chooser.Answers.push_back(Path("saved.pcg"));
  ASSERT_TRUE(manager.SavePcgPart(kPcgPartFile));
  EXPECT_EQ(shown.back(), Path("saved.pcg"));
  manager.File().StopListening(&shown);
}

// A refused file changes nothing of the open one: on the Triton Extreme the
// factory file's global chunk takes 870 bytes, and a copy cut at 1,500,000
// bytes, refused, leaves every part of the slot as it was, so the global
// data inserted afterwards are the 870 bytes they were before.
TEST_F(PcgFiles, ARefusedFileLeavesEveryPartOfTheOpenFile) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_TritonExtreme.PCG");
  Model(kModelTritonStudio, true);
  const Bytes text = Read(path.string());
  ASSERT_TRUE(WriteWholeFile(Path("cut.pcg"), text.substr(0, 1500000)));
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path.string()));
  manager.BnComClick(0);
  const PcgSlot opened = app().PcgDocument().Records();
  ASSERT_EQ(opened.GlobalChunkSize, 870);
  prompts.Messages.clear();
  EXPECT_FALSE(manager.OpenPcgFile(Path("cut.pcg")));
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{Path("cut.pcg") + "\nThis PCG File is cut short!\nThe file ends inside Combination Bank M: 39 of its 128 "
                                     "combinations are there.\nThis file cannot be loaded."});
  const PcgSlot& s = app().PcgDocument().Records();
  EXPECT_EQ(s.GlobalChunkSize, 870);
  EXPECT_EQ(s.GlobalChunkDataSize, opened.GlobalChunkDataSize);
  EXPECT_TRUE(s.FileText == opened.FileText);
  EXPECT_EQ(s.GlobalChunk, opened.GlobalChunk);
  EXPECT_EQ(s.Programs.Offset, opened.Programs.Offset);
  EXPECT_EQ(s.Combis.Count, opened.Combis.Count);
  EXPECT_EQ(s.Programs.Names, opened.Programs.Names);
  const Bytes global = PatternedRecord(870, 5);
  ASSERT_EQ(app().PcgDocument().InsertGlobal(global), "");
  EXPECT_EQ(s.GlobalChunk, global);
}

// GUITAR.PCG with 128 bytes of 1Ah or FFh after it (the padding of a
// transfer or archive tool) opens as it does without them, and saves the
// file as it was read.
TEST_F(PcgFiles, PaddingAfterTheLastChunkIsIgnored) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "GUITAR.PCG");
  Model(kModelTriton);
  const Bytes plain = Read(path.string());
  for (const char pad : {'\x1A', '\xFF'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(pad)));
    const Bytes padded = plain + Bytes(128, pad);
    ASSERT_TRUE(WriteWholeFile(Path("padded.pcg"), padded));
    PcgManager manager(app());
    ASSERT_TRUE(manager.OpenPcgFile(Path("padded.pcg")));
    EXPECT_TRUE(prompts.Messages.empty());
    const PcgSlot& s = app().PcgDocument().Records();
    EXPECT_TRUE(s.FileText == padded);
    for (int i = 0; i < kPcgBankIndexes; ++i) EXPECT_EQ(s.Programs.Present[static_cast<std::size_t>(i)], i == 4) << i;
    manager.BnComClick(4);
    ASSERT_EQ(manager.ListItems(0).size(), 128u);
    chooser.Answers.push_back(Path("saved.pcg"));
    ASSERT_TRUE(manager.SavePcgPart(kPcgPartFile));
    EXPECT_TRUE(Read(Path("saved.pcg")) == padded);
  }
}

// Bank C's program chunk of the Triton's factory file with its item count
// (bytes 138320-138323 from 0) set to 127 or 0 is refused, naming the bank;
// the open file stays.
TEST_F(PcgFiles, ABankCountThatDisagreesWithItsSizeIsRefused) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  Model(kModelTriton);
  const Bytes text = Read(path.string());
  ASSERT_EQ(rec::Mid(text, 138321, 4), Be32(128));
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path.string()));
  for (const std::uint32_t count : {127u, 0u}) {
    SCOPED_TRACE(count);
    Bytes lying = text;
    rec::Put(lying, 138321, Be32(count));
    ASSERT_TRUE(WriteWholeFile(Path("lying.pcg"), lying));
    prompts.Messages.clear();
    EXPECT_FALSE(manager.OpenPcgFile(Path("lying.pcg")));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("lying.pcg") + "\nThis PCG File is damaged!\nProgram Bank C holds 128 programs, "
                                                         "but its header names " + std::to_string(count) +
                                                         ".\nThis file cannot be loaded."});
    EXPECT_TRUE(app().PcgDocument().Records().FileText == text);
    EXPECT_EQ(manager.File().DocumentName(), path.string());
  }
}

// A bank has 128 slots: a program or combination chunk counting more (its
// size agreeing) is damaged, and the PCG Manager refuses its file naming
// the file and the bank; the open file stays.
TEST_F(PcgFiles, ABankOfMoreItemsThanSlotsIsRefusedNamingTheFileAndTheBank) {
  Model(kModelTriton);
  PcgManager manager(app());
  const std::string open = Path("open.pcg"), more = Path("more.pcg");
  ASSERT_TRUE(WriteWholeFile(open, PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))))));
  ASSERT_TRUE(manager.OpenPcgFile(open));
  const Bytes held = app().PcgDocument().Records().FileText;
  struct Case {
    Bytes file;
    const char* place;
  };
  const Case cases[] = {
      {PcgFile(Chunk("PRG1", BankChunk("PBK1", 129, 540, 2, Programs(129, 540)))),
       "Program Bank C holds at most 128 programs, but its header names 129."},
      {PcgFile(Chunk("CMB1", BankChunk("CBK1", 130, 448, 0, Programs(130, 448)))),
       "Combination Bank A holds at most 128 combinations, but its header names 130."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    ASSERT_TRUE(WriteWholeFile(more, c.file));
    prompts.Messages.clear();
    EXPECT_FALSE(manager.OpenPcgFile(more));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{more + "\nThis PCG File is damaged!\n" + c.place +
                                                         "\nThis file cannot be loaded."});
    EXPECT_TRUE(app().PcgDocument().Records().FileText == held);
    EXPECT_EQ(manager.File().DocumentName(), open);
  }
}

// A record with byte `at` set to `value`.
Bytes With(Bytes record, int at, int value) {
  rec::Set(record, at, value);
  return record;
}

// Byte 33: the type of insert effect 1 of a program (MOSS too) or
// combination; byte 173 that of master effect 2; byte 1169 the high
// sample's memory code of key 36 of a kit; byte 34 the gate of a pattern's
// first step.
constexpr int kInsertEffect1Type = 33;
constexpr int kMasterEffect2Type = 173;
constexpr int kKey36MemoryCode = 17 + 32 * 36;
constexpr int kStep1Gate = 34;

const char* kRuleFault = ": the type of insert effect 1 is 120 (effect types run to 102).\nNothing was placed in this PCG File.";

// Every write of the open file's gate checks what enters against the form of
// the slot it goes into before anything is written: a record of another
// size, or one that breaks its part's rule, is refused with one text, and
// the file, its mark and its name stay as they were (nothing is told); a
// bank or a paste of several records goes in whole or not at all. From an
// unchanged file and from a changed one.
TEST_F(PcgFiles, EveryWriteOfTheGateRefusesARecordOfAnotherForm) {
  Model(kModelTriton);
  const Bytes text = PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540)) +
                                               BankChunk("MBK1", 128, 604, 0x8000, Programs(128, 604))) +
                             Chunk("CMB1", BankChunk("CBK1", 128, 448, 0, Programs(128, 448))) +
                             Chunk("DKT1", BankChunk("DBK1", 16, 4112, 0, Programs(16, 4112))) +
                             Chunk("ARP1", BankChunk("ABK1", 16, 320, 0, Programs(16, 320))) +
                             Chunk("GLB1", PatternedRecord(850, 1)));
  ASSERT_TRUE(WriteWholeFile(Path("gate.pcg"), text));
  PcgFileDocument& file = app().PcgDocument();
  PcgManager manager(app());
  int told = 0;
  file.Listen(&told, [&] { ++told; });

  const Bytes badProgram = With(Item(540, 3), kInsertEffect1Type, 120);
  const Bytes badMoss = With(Item(604, 3), kInsertEffect1Type, 120);
  Bytes badBank = Programs(128, 540, 40);
  rec::Set(badBank, 5 * 540 + kInsertEffect1Type, 120);
  Bytes badCombis = Programs(128, 448, 40);
  rec::Set(badCombis, 127 * 448 + kMasterEffect2Type, 117);
  Bytes badKits = Programs(8, 4112, 40);
  rec::Set(badKits, 7 * 4112 + kKey36MemoryCode, 200);
  Bytes badPatterns = Programs(16, 320, 40);
  rec::Set(badPatterns, 15 * 320 + 18, 49);  // the length, byte 18
  const std::string nothing = "\nNothing was placed in this PCG File.";
  struct Case {
    const char* what;
    int bank;  // the bank shown
    std::function<std::string()> write;
    std::string said;
  };
  const Case cases[] = {
      {"a MOSS program into bank A", 0, [&] { return file.PutPrograms({{3, Item(604, 3)}}); },
       MossBankElsewhereMessage("These programs", "Program Bank A")},
      {"a program breaking the rule", 0, [&] { return file.PutPrograms({{3, badProgram}}); },
       std::string("Program Bank A, A003") + kRuleFault},
      {"a paste with one program breaking the rule", 0,
       [&] { return file.PutPrograms({{3, Item(540, 9)}, {4, badProgram}}); }, std::string("Program Bank A, A004") + kRuleFault},
      {"a regular program into bank F", kPcgMossBankIndex, [&] { return file.PutPrograms({{3, Item(540, 3)}}); },
       NotAMossBankMessage("These programs", 540)},
      {"a MOSS program breaking the rule", kPcgMossBankIndex, [&] { return file.PutPrograms({{3, badMoss}}); },
       std::string("Program Bank F (the MOSS bank), F003") + kRuleFault},
      {"a program bank with A005 breaking the rule", 0, [&] { return file.LoadProgramBank(badBank); },
       std::string("Program Bank A, A005") + kRuleFault},
      {"a MOSS bank into bank A", 0, [&] { return file.LoadProgramBank(Programs(128, 604)); },
       MossBankElsewhereMessage("These programs", "Program Bank A")},
      {"a regular bank into bank F", kPcgMossBankIndex, [&] { return file.LoadProgramBank(Programs(128, 540)); },
       NotAMossBankMessage("These programs", 540)},
      {"a regular bank file into bank F", kPcgMossBankIndex,
       [&] { return file.LoadProgramBank(Programs(128, 540), Path("bank.pbk")); },
       NotAMossBankMessage(Path("bank.pbk"), 540)},
      {"no whole programs", 0, [&] { return file.LoadProgramBank(Bytes(1000, 'p')); },
       "Program Bank A of this PCG File takes up to 128 programs of 540 bytes; these data are 1000 bytes long." + nothing},
      {"a combination of 447 bytes", 0, [&] { return file.PutCombis({{0, Item(448, 1).substr(0, 447)}}); },
       "Combination Bank A of this PCG File takes up to 128 combinations of 448 bytes; these data are 447 bytes long." +
           nothing},
      {"a combination breaking the rule", 0, [&] { return file.PutCombis({{0, With(Item(448, 1), kMasterEffect2Type, 117)}}); },
       "Combination Bank A, A000: the type of master effect 2 is 117 (effect types run to 102)." + nothing},
      {"a combination bank with A127 breaking the rule", 0, [&] { return file.LoadCombiBank(badCombis); },
       "Combination Bank A, A127: the type of master effect 2 is 117 (effect types run to 102)." + nothing},
      {"a drum kit breaking the rule", 0, [&] { return file.PutDrumKit(2, With(Item(4112, 2), kKey36MemoryCode, 200)); },
       "Drum Kit Bank A, drum kit 002: key 36: the high sample's memory code is 200 (memory codes run to 127)." + nothing},
      {"a drum kit of 4111 bytes", 0, [&] { return file.PutDrumKit(2, Item(4112, 2).substr(1)); },
       "Drum Kit Bank A of this PCG File takes drum kits of 4112 bytes; these data are 4111 bytes long." + nothing},
      {"kits with kit 007 breaking the rule", 0, [&] { return file.LoadDrumKits(badKits); },
       "Drum Kit Bank A, drum kit 007: key 36: the high sample's memory code is 200 (memory codes run to 127)." + nothing},
      {"a pattern breaking the rule", 0, [&] { return file.PutPattern(1, With(Item(320, 1), kStep1Gate, 120)); },
       "Pattern Bank A, pattern 001: the gate of step 1 is 120 (gates run to 101)." + nothing},
      {"patterns with pattern 015 breaking the rule", 0, [&] { return file.LoadPatterns(badPatterns); },
       "Pattern Bank A, pattern 015: the length is 49 steps (at most 48)." + nothing},
      {"global data of 849 bytes", 0, [&] { return file.InsertGlobal(PatternedRecord(849, 2)); }, "Global data too short."},
  };
  for (const bool changed : {false, true}) {
    ASSERT_TRUE(manager.OpenPcgFile(Path("gate.pcg")));
    if (changed) {
      ASSERT_EQ(file.PutPrograms({{0, Item(540, 77)}}), "");
    }
    ASSERT_EQ(file.IsChanged(), changed);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (changed ? ", changed file" : ""));
      ASSERT_EQ(file.ShowBank(c.bank), "");
      const Bytes before = file.Records().FileText;
      told = 0;
      EXPECT_EQ(c.write(), c.said);
      EXPECT_TRUE(file.Records().FileText == before);
      EXPECT_EQ(file.IsChanged(), changed);
      EXPECT_EQ(file.DocumentName(), Path("gate.pcg"));
      EXPECT_EQ(told, 0);
    }
    // Records of their slots' forms are taken, and the mark follows.
    ASSERT_EQ(file.ShowBank(kPcgMossBankIndex), "");
    told = 0;
    EXPECT_EQ(file.PutPrograms({{3, Item(604, 9)}}), "");
    EXPECT_EQ(GetPcgProgram(file.Records(), 3), Item(604, 9));
    EXPECT_TRUE(file.IsChanged());
    EXPECT_EQ(told, changed ? 0 : 1);
    if (changed) break;
    // The next round opens the file over a changed one: not saved.
    prompts.SaveAnswers = {SaveAnswer::Discard};
  }
  EXPECT_TRUE(prompts.Messages.empty()) << "the gate says nothing: its road does";
  file.StopListening(&told);
}

// A program, combination, kit or pattern of the file that breaks its part's
// rule refuses the file when it is opened, as a damaged file is refused,
// naming the bank and the slot as the windows number them and the field;
// the open file stays. The Bank Manager's import refuses it whole with the
// same words.
TEST(PcgSlotIndex, AFileHoldingARecordThatBreaksItsRuleIsRefused) {
  const Bytes programs = Chunk("PRG1", BankChunk("PBK1", 8, 540, 0, Programs(8, 540)) +
                                           BankChunk("PBK1", 20, 540, 0x20001, Programs(20, 540)) +
                                           BankChunk("PBK1", 2, 540, 0x10000, Programs(2, 540)) +
                                           BankChunk("MBK1", 8, 604, 0x8000, Programs(8, 604)));
  const Bytes text = PcgFile(programs + Chunk("CMB1", BankChunk("CBK1", 2, 448, 1, Programs(2, 448))) +
                             Chunk("DKT1", BankChunk("DBK1", 2, 4112, 1, Programs(2, 4112))) +
                             Chunk("ARP1", BankChunk("ABK1", 4, 320, 0, Programs(4, 320))));
  struct Case {
    const char* id;
    std::uint32_t bankId;
    int item, at, value;
    std::string place, extremePlace, fault;
  };
  const std::string effect1 = "the type of insert effect 1 is 120 (effect types run to 102)";
  const Case cases[] = {
      {"PBK1", 0, 3, kInsertEffect1Type, 120, "Program Bank A, A003", "", effect1},
      {"PBK1", 0x20001, 17, kInsertEffect1Type, 248, "Program Bank EXB-B, B017", "Program Bank I, I017", effect1},
      {"PBK1", 0x10000, 1, kInsertEffect1Type, 120, "Program Bank GM, g002", "", effect1},
      {"MBK1", 0x8000, 5, kInsertEffect1Type, 120, "Program Bank F (the MOSS bank), F005", "", effect1},
      {"CBK1", 1, 1, kMasterEffect2Type, 117, "Combination Bank B, B001", "",
       "the type of master effect 2 is 117 (effect types run to 102)"},
      {"DBK1", 1, 1, kKey36MemoryCode, 200, "Drum Kit Bank B, drum kit 017", "",
       "key 36: the high sample's memory code is 200 (memory codes run to 127)"},
      {"ABK1", 0, 2, kStep1Gate, 120, "Pattern Bank A, pattern 002", "", "the gate of step 1 is 120 (gates run to 101)"},
  };
  const Bytes open = PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))));
  const ModelProfile kbd = test::Profile(kModelTriton);
  for (const bool extreme : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.id) + " " + c.place + (extreme ? " on the Extreme" : ""));
      const Bytes bad = test::WithPcgItemByte(text, c.id, c.bankId, c.item, c.at, c.value);
      ASSERT_FALSE(bad == text);
      const std::string said = "This PCG File is damaged!\n" + (extreme && *c.extremePlace.c_str() ? c.extremePlace : c.place) +
                               ": " + c.fault + ".\nThis file cannot be loaded.";
      PcgSlot slot;
      slot.Extreme = extreme;
      RecordingPrompts prompts;
      ASSERT_TRUE(LoadPcgText(slot, open, prompts));
      EXPECT_FALSE(LoadPcgText(slot, bad, prompts));
      EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
      EXPECT_TRUE(slot.FileText == open);
      if (extreme) continue;
      TritonImage image(kbd, RecordWidth::Full);
      const Bytes kept = test::FormedProgram(540, 7);
      ASSERT_EQ(image.PutProgram(0, 0, kept), "");
      EXPECT_FALSE(ImportPcgFile(kbd, image, bad));
      EXPECT_EQ(image.Program(0, 0), kept);
      EXPECT_EQ(CutShortPcgMessage(kbd, bad), said);
    }
  }
  // The file as it was opens, and imports.
  PcgSlot slot;
  RecordingPrompts prompts;
  EXPECT_TRUE(LoadPcgText(slot, text, prompts));
  TritonImage image(kbd, RecordWidth::Full);
  EXPECT_TRUE(ImportPcgFile(kbd, image, text));
  EXPECT_EQ(CutShortPcgMessage(kbd, text), "");
}

// Factory_Triton.PCG with the type of A000's insert effect 1 (its byte 33)
// set to 120 is refused by the PCG Manager with the bank, the slot and the
// field named once; the file open before stays, with its name.
TEST_F(PcgFiles, TheFactoryFileWithAnEffectTypeOfNoTritonIsRefused) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  Model(kModelTriton);
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path.string()));
  const Bytes opened = app().PcgDocument().Records().FileText;
  const Bytes bad = test::WithPcgItemByte(opened, "PBK1", 0, 0, kInsertEffect1Type, 120);
  ASSERT_FALSE(bad == opened);
  ASSERT_TRUE(WriteWholeFile(Path("Factory_Triton.PCG"), bad));
  prompts.Messages.clear();
  EXPECT_FALSE(manager.OpenPcgFile(Path("Factory_Triton.PCG")));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("Factory_Triton.PCG") + "\nThis PCG File is damaged!\nProgram Bank A, A000: the type of insert "
                                                       "effect 1 is 120 (effect types run to 102).\nThis file cannot be "
                                                       "loaded."});
  EXPECT_TRUE(app().PcgDocument().Records().FileText == opened);
  EXPECT_EQ(app().PcgDocument().DocumentName(), path.string());
  EXPECT_FALSE(app().PcgDocument().IsChanged());
}

// A changed file is asked for by every road that replaces it: the document's
// own Open and the PCG Manager's. Cancel leaves the file, its mark and its
// name; No opens the other file without saving.
TEST_F(PcgFiles, OpeningOverAChangedFileAsksFirst) {
  Model(kModelTriton);
  ASSERT_TRUE(WriteWholeFile(Path("one.pcg"), PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))))));
  const Bytes two = PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 1, Programs(128, 540, 5))));
  ASSERT_TRUE(WriteWholeFile(Path("two.pcg"), two));
  PcgManager manager(app());
  PcgFileDocument& file = app().PcgDocument();
  const std::function<bool()> roads[] = {[&] { return manager.OpenPcgFile(Path("two.pcg")); },
                                         [&] { return file.Open(Path("two.pcg"), two); }};
  for (const auto& open : roads) {
    ASSERT_TRUE(manager.OpenPcgFile(Path("one.pcg")));
    ASSERT_EQ(file.PutPrograms({{3, Item(540, 77)}}), "");
    const Bytes changed = file.Records().FileText;
    prompts.Questions.clear();
    prompts.SaveAnswers = {SaveAnswer::Cancel};
    EXPECT_FALSE(open());
    EXPECT_EQ(prompts.Questions, std::vector<std::string>{std::string(kPcgSaveQuestion) + "\n" + Path("one.pcg")});
    EXPECT_TRUE(file.Records().FileText == changed);
    EXPECT_TRUE(file.IsChanged());
    EXPECT_EQ(file.DocumentName(), Path("one.pcg"));
    prompts.SaveAnswers = {SaveAnswer::Discard};
    EXPECT_TRUE(open());
    EXPECT_TRUE(file.Records().FileText == two);
    EXPECT_FALSE(file.IsChanged());
    EXPECT_EQ(file.DocumentName(), Path("two.pcg"));
    // Over an unchanged file nothing is asked.
    prompts.Questions.clear();
    EXPECT_TRUE(open());
    EXPECT_TRUE(prompts.Questions.empty());
  }
}

TEST(PcgSlotIndex, GlobalOfA856ByteChunkKeepsItsOwnSixBytes) {
  Bytes global = PatternedRecord(856, 3);
  const Bytes file = PcgFile(Chunk("GLB1", global));
  PcgSlot slot;
  RecordingPrompts prompts;
  ASSERT_TRUE(LoadPcgText(slot, file, prompts));
  EXPECT_EQ(slot.GlobalChunk, rec::Mid(global, 1, 840) + rec::MidToEnd(global, 847));
  EXPECT_EQ(slot.GlobalChunkSize, 850);
  const Bytes g = PatternedRecord(850, 7);
  // The file's one global chunk, whatever bank is selected.
  slot.SelectedBank = 1;
  ASSERT_EQ(InsertPcgGlobal(slot, g), "");
  const Bytes data = rec::Mid(slot.FileText, slot.GlobalChunkOffset, 856);
  EXPECT_EQ(rec::Mid(data, 1, 840), rec::Mid(g, 1, 840));
  EXPECT_EQ(rec::Mid(data, 841, 6), rec::Mid(global, 841, 6));
  EXPECT_EQ(rec::MidToEnd(data, 847), rec::MidToEnd(g, 841));
  EXPECT_EQ(slot.GlobalChunk, g);
}

TEST(PcgSlotIndex, Global870ChunksTakeTheWholeRecord) {
  PcgSlot slot;
  RecordingPrompts prompts;
  ASSERT_TRUE(LoadPcgText(slot, PcgFile(Chunk("GLB1", PatternedRecord(876, 1))), prompts));
  EXPECT_EQ(slot.GlobalChunkSize, 870);
  EXPECT_EQ(slot.GlobalChunk.size(), 870u);
  // A file without a global chunk leaves nothing of the earlier one.
  ASSERT_TRUE(LoadPcgText(slot, PcgFile(Chunk("PRG1", "")), prompts));
  EXPECT_TRUE(slot.GlobalChunk.empty());
  EXPECT_FALSE(PcgPartPresent(slot, kPcgPartGlobal));
}

TEST(PcgSlotIndex, WrongProductIsRefusedAndTheOldFileStays) {
  PcgSlot slot;
  RecordingPrompts prompts;
  const Bytes good = PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))));
  ASSERT_TRUE(LoadPcgText(slot, good, prompts));
  Bytes bad = good;
  bad[4] = 0x63;
  EXPECT_FALSE(LoadPcgText(slot, bad, prompts));
  EXPECT_EQ(prompts.Messages.back(), kPcgInvalidFileMessage);
  EXPECT_EQ(slot.FileText, good);
  EXPECT_FALSE(LoadPcgText(slot, "", prompts));
}

TEST(PcgSlotIndex, KitsMoveByTheirNumbers) {
  // Bank A (kits 0-15) and EXB-A (kits 16-31), then data for kits 0-19.
  const Bytes file = PcgFile(Chunk("DKT1", BankChunk("DBK1", 16, 4112, 0, Programs(16, 4112)) +
                                               BankChunk("DBK1", 16, 4112, 0x20000, Programs(16, 4112, 16))));
  PcgSlot slot;
  RecordingPrompts prompts;
  ASSERT_TRUE(LoadPcgText(slot, file, prompts));
  EXPECT_EQ(PcgDrumKitRows(slot), 32);
  EXPECT_EQ(PcgDrumKitNumber(slot, 17), 17);
  const std::map<int, Bytes> byNumber = PcgDrumKitsByNumber(slot);
  ASSERT_EQ(byNumber.size(), 32u);
  EXPECT_EQ(byNumber.at(17), Item(4112, 17));
  ASSERT_EQ(LoadPcgDrumKits(slot, Programs(20, 4112, 100)), "");
  EXPECT_EQ(GetPcgDrumKit(slot, 19), Item(4112, 119));
  EXPECT_EQ(GetPcgDrumKit(slot, 20), Item(4112, 20));
  EXPECT_EQ(slot.DrumKits.Names[6][3], rec::Mid(Item(4112, 119), 1, 16));
}

TEST(PcgSlotIndex, KitsOrPatternsOfALaterBankAloneAreThere) {
  // Only kits 16-31 (bank EXB-A), no bank A: the file holds drum kits.
  const Bytes file = PcgFile(Chunk("DKT1", BankChunk("DBK1", 16, 4112, 0x20000, Programs(16, 4112, 16))));
  PcgSlot slot;
  RecordingPrompts prompts;
  ASSERT_TRUE(LoadPcgText(slot, file, prompts));
  EXPECT_TRUE(PcgPartPresent(slot, kPcgPartDrumKits));
  EXPECT_FALSE(PcgPartPresent(slot, kPcgPartPatterns));
  EXPECT_EQ(PcgPartMissingMessage(slot, kPcgPartPatterns), kPcgNoPatternsMessage);
  const std::map<int, Bytes> byNumber = PcgDrumKitsByNumber(slot);
  ASSERT_EQ(byNumber.size(), 16u);
  EXPECT_EQ(byNumber.begin()->first, 16);
}

TEST_F(PcgFiles, PastingThreeProgramsAtRow126WritesTwo) {
  Model(kModelTriton);
  const std::string path = Path("three.pcg");
  ASSERT_TRUE(WriteWholeFile(path, PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))))));
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path));
  EXPECT_EQ(manager.CopyCaption(0, {0, 1, 2, 3, 4}),
            "&Copy " + manager.ListItems(0)[0] + "..." + manager.ListItems(0)[4]);
  manager.Copy(0, {10, 11, 12}, 10);
  EXPECT_EQ(app().State().Copies.Programs().Count(), 3);
  const Bytes before = app().PcgDocument().Records().FileText;
  manager.Paste(0, 126);
  const PcgSlot& s = app().PcgDocument().Records();
  EXPECT_EQ(GetPcgProgram(s, 126), Item(540, 10));
  EXPECT_EQ(GetPcgProgram(s, 127), Item(540, 11));
  EXPECT_EQ(s.FileText.size(), before.size());
  EXPECT_EQ(s.FileText.substr(0, static_cast<std::size_t>(s.Programs.Offset[0] - 1 + 126 * 540)),
            before.substr(0, static_cast<std::size_t>(s.Programs.Offset[0] - 1 + 126 * 540)));
  EXPECT_EQ(manager.ListItems(0)[126], "126 " + rec::Mid(Item(540, 10), 1, 16));
}

// Bank F of the Extreme's factory file, its first program an initial MOSS
// program (byte 205 clear, as the filler of a short bank), copied and pasted
// on the Triton LE, whose program buffer refuses the 604-byte programs (the
// copy says so once), and on the keyboard, whose MOSS buffer takes them. A
// paste writes only records of the selected bank's item size, only into that
// bank.
TEST_F(PcgFiles, ProgramsArePastedByTheirLengthIntoTheSelectedBankOnly) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_TritonExtreme.PCG");
  Bytes text = Read(factory.string());
  int firstF = 0;
  for (const PcgChunk& c : WalkPcgChunks(text))
    if (c.Id == "MBK1" && c.ItemSize == 604) firstF = c.ItemsStart;
  ASSERT_GT(firstF, 0);
  text.replace(static_cast<std::size_t>(firstF - 1), 604, MakeInitialMossProgram());
  ASSERT_EQ(GetProgramRecordSize(MakeInitialMossProgram()), 540);  // no MOSS mark
  const std::string path = Path("unmarked-f.pcg");
  ASSERT_TRUE(WriteWholeFile(path, text));

  for (const int model : {kModelTritonLE, kModelTriton}) {
    SCOPED_TRACE(model);
    Model(model);
    prompts.Messages.clear();
    PcgManager manager(app());
    ASSERT_TRUE(manager.OpenPcgFile(path));
    ASSERT_EQ(prompts.Messages.size(), 1u);  // the Extreme's banks this model has no button for
    prompts.Messages.clear();
    const PcgSlot& s = app().PcgDocument().Records();
    manager.BnComClick(kPcgMossBankIndex);
    const Bytes f0 = GetPcgProgram(s, 0), f1 = GetPcgProgram(s, 1), f2 = GetPcgProgram(s, 2);
    manager.Copy(0, {0, 1, 2}, 0);
    ASSERT_EQ(f0, MakeInitialMossProgram());
    if (model == kModelTritonLE) {
      EXPECT_FALSE(app().State().Copies.Programs().Filled());
      EXPECT_FALSE(app().State().Copies.Moss().Filled());
      EXPECT_EQ(prompts.Messages,
                std::vector<std::string>{"The programs were not copied: in program 1 of the 3, it is 604 bytes long; "
                                         "the buffer holds programs of 444 or 540 bytes."});
      prompts.Messages.clear();
    } else {
      const SlottedCopyBuffer& held = app().State().Copies.Moss();
      ASSERT_EQ(held.Count(), 3);
      ASSERT_EQ(held.Slot(0), f0);
    }

    manager.BnComClick(0);
    const Bytes before = s.FileText;
    const std::vector<std::string> names = manager.ListItems(0);
    manager.Paste(0, 10);
    EXPECT_EQ(s.FileText, before);  // neither bank A nor bank F changed
    EXPECT_EQ(manager.ListItems(0), names);
    EXPECT_FALSE(manager.PasteEnabled(0));  // bank A reads the empty program buffer
    EXPECT_TRUE(prompts.Messages.empty());
    Bytes unchanged = before;
    if (model == kModelTritonLE) {
      // The LE's own programs go into the file's bank A widened by the
      // program's one conversion.
      ASSERT_TRUE(CopyProgramToBuffer(app(), test::FormedProgram(444, 1), 0));
      manager.Paste(0, 10);
      Bytes widened;
      ASSERT_EQ(ConvertProgramRecord(test::FormedProgram(form::kLeProgram, 1), form::kProgram, widened), "");
      EXPECT_EQ(GetPcgProgram(s, 10), widened);
      EXPECT_TRUE(prompts.Messages.empty());
      unchanged = s.FileText;
    }

    manager.BnComClick(kPcgMossBankIndex);
    manager.Paste(0, 20);
    if (model == kModelTritonLE) {
      EXPECT_EQ(s.FileText, unchanged);  // the LE's MOSS buffer is never filled
    } else {
      EXPECT_EQ(GetPcgProgram(s, 20), f0);  // the unmarked one too
      EXPECT_EQ(GetPcgProgram(s, 21), f1);
      EXPECT_EQ(GetPcgProgram(s, 22), f2);
      EXPECT_EQ(manager.ListItems(0)[20], "020 " + rec::Mid(f0, 1, 16));
      EXPECT_TRUE(prompts.Messages.empty());
    }
  }
}

TEST_F(PcgFiles, ProgramBankSavedAsSysExAndPartFilesReadByTheirMenu) {
  Model(kModelTriton);
  const std::string path = Path("bank.pcg");
  ASSERT_TRUE(WriteWholeFile(path, PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))) +
                                           Chunk("ARP1", BankChunk("ABK1", 200, 320, 0, Programs(200, 320))))));
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path));
  chooser.Answers.push_back(Path("bank.SYX"));
  ASSERT_TRUE(manager.SavePcgPart(kPcgPartProgramBank));
  const Bytes syx = Read(Path("bank.SYX"));
  ASSERT_EQ(syx.size(), 79004u);
  EXPECT_EQ(syx.substr(0, 4), app().Profile().SysExHeader);
  EXPECT_EQ(syx.substr(4, 4), rec::Of({0x4C, 0, 1, 0}));
  EXPECT_EQ(static_cast<unsigned char>(syx.back()), 0xF7);
  chooser.Answers.push_back(Path("patterns.syx"));
  EXPECT_FALSE(manager.SavePcgPart(kPcgPartPatterns));
  EXPECT_EQ(prompts.Messages.back(), kPcgSyxMessage);
  // A program bank chosen under the combination menu is refused, whatever
  // its length: the menu names the part. Under the program menu it loads.
  ASSERT_TRUE(WriteWholeFile(Path("other.tpb"), Programs(128, 540, 300)));
  const Bytes unchanged = app().PcgDocument().Records().FileText;
  prompts.Messages.clear();
  chooser.Answers = {Path("other.tpb"), std::nullopt};
  manager.LoadPcgPartFromFile(7);
  EXPECT_TRUE(app().PcgDocument().Records().FileText == unchanged);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("other.tpb") +
                                                       "\nThis file is not a combination bank of the Triton KBD (it is "
                                                       "69120 bytes long); it looks like a program bank.\nNot loaded."});
  chooser.Answers = {Path("other.tpb")};
  manager.LoadPcgPartFromFile(5);
  EXPECT_EQ(GetPcgProgram(app().PcgDocument().Records(), 5), Item(540, 305));
  // The SysEx file just saved reads back the same bank.
  chooser.Answers.push_back(Path("bank.SYX"));
  manager.LoadPcgPartFromFile(5);
  EXPECT_EQ(GetPcgProgram(app().PcgDocument().Records(), 5), Item(540, 5));
}

// Each "From File" reads the chosen file as the part its menu names and as
// nothing else. On the Triton LE a pattern bank has a program bank's length:
// it loads under Patterns and is refused under Program. A kit file under
// Program, a program bank under Combi, a program bank dump under Patterns
// are refused, each saying once what it is not and what it looks like; the
// chooser comes back and the open file stays byte for byte.
TEST_F(PcgFiles, AFileLoadsOnlyAsThePartItsMenuNames) {
  for (const int model : {kModelTritonLE, kModelTriton}) {
    SCOPED_TRACE(model);
    Model(model);
    const ModelProfile& p = app().Profile();
    const int kitCount = p.DrumKitBankSize / 4112, patternCount = p.UserPatternCount();
    Bytes kits, patterns;
    for (int k = 0; k < kitCount; ++k) kits += test::FormedDrumKit(k);
    for (int k = 0; k < patternCount; ++k) patterns += test::FormedPattern(k);
    const Bytes programs = Programs(128, 540, 10);
    const Bytes dump = PcgBankSysExFile(rec::Of({0xF0, 0x42, 0x30, 0x50}), 0x4C, programs);
    const std::string path = Path("all.pcg");
    ASSERT_TRUE(WriteWholeFile(
        path, PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))) +
                      Chunk("CMB1", BankChunk("CBK1", 128, 448, 0, Programs(128, 448))) +
                      Chunk("DKT1", BankChunk("DBK1", static_cast<std::uint32_t>(kitCount), 4112, 0,
                                              Bytes(kits.size(), '\0'))) +
                      Chunk("ARP1", BankChunk("ABK1", static_cast<std::uint32_t>(patternCount), 320, 0,
                                              Bytes(patterns.size(), '\0'))))));
    PcgManager manager(app());
    ASSERT_TRUE(manager.OpenPcgFile(path));
    const PcgSlot& slot = app().PcgDocument().Records();
    struct Case {
      const char* name;
      int kind;
      Bytes file;
      std::string looksLike;  // empty: taken
    };
    const Case cases[] = {
        {"kits under Program", kKindProgramBankLoad, kits, std::to_string(kitCount) + " drum kits"},
        {"patterns under Program", kKindProgramBankLoad, patterns, std::to_string(patternCount) + " patterns"},
        {"programs under Combi", kKindCombiBankLoad, programs, "a program bank"},
        {"a program dump under Patterns", kKindPatternsLoad, dump, "a program bank in SysEx form"},
        {"programs under Drum Kit", kKindDrumKitsLoad, programs, "a program bank"},
        {"patterns under Patterns", kKindPatternsLoad, patterns, ""},
        {"kits under Drum Kit", kKindDrumKitsLoad, kits, ""},
        {"programs under Program", kKindProgramBankLoad, programs, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_TRUE(WriteWholeFile(Path("part.bin"), c.file));
      const Bytes before = slot.FileText;
      prompts.Messages.clear();
      chooser.Shown.clear();
      chooser.Answers = {Path("part.bin"), std::nullopt};
      manager.LoadPcgPartFromFile(c.kind);
      if (!c.looksLike.empty()) {
        EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("part.bin") + "\nThis file is not a " +
                                                             PartFileWhat(p, c.kind) + " (it is " +
                                                             std::to_string(c.file.size()) + " bytes long); it looks like " +
                                                             c.looksLike + ".\nNot loaded."});
        EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
        EXPECT_TRUE(slot.FileText == before);
        continue;
      }
      EXPECT_TRUE(prompts.Messages.empty());
      EXPECT_EQ(chooser.Shown.size(), 1u);
      const Bytes last = c.kind == kKindPatternsLoad   ? GetPcgPattern(slot, patternCount - 1)
                         : c.kind == kKindDrumKitsLoad ? GetPcgDrumKit(slot, kitCount - 1)
                                                       : GetPcgProgram(slot, 127);
      EXPECT_EQ(last, c.kind == kKindPatternsLoad   ? test::FormedPattern(patternCount - 1)
                      : c.kind == kKindDrumKitsLoad ? test::FormedDrumKit(kitCount - 1)
                                                    : Item(540, 137));
    }
  }
}

// A global settings file of the other size goes into the open file's global
// data by the rule of every global load: a shorter one leaves the bytes past
// its end as they were, a longer one is cut, and either says so once; one of
// the file's own size says nothing, and one of no global size is refused.
TEST_F(PcgFiles, AGlobalFileOfAnotherSizeLoadsByTheOneRule) {
  Model(kModelTritonStudio);
  const Bytes chunk = PatternedRecord(870, 1);
  ASSERT_TRUE(WriteWholeFile(Path("g.pcg"), PcgFile(Chunk("GLB1", chunk))));
  ASSERT_TRUE(WriteWholeFile(Path("short.gbl"), PatternedRecord(850, 2)));
  {
    PcgManager manager(app());
    ASSERT_TRUE(manager.OpenPcgFile(Path("g.pcg")));
    const PcgSlot& slot = app().PcgDocument().Records();
    chooser.Answers = {Path("short.gbl")};
    manager.LoadPcgPartFromFile(kKindGlobalLoad);
    EXPECT_EQ(slot.GlobalChunk, PatternedRecord(850, 2) + chunk.substr(850));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("short.gbl") +
                                                         "\nThis file holds 850 bytes of global data; the global data "
                                                         "of this PCG File hold 870.\nBytes 1-850 were loaded; 851-870 "
                                                         "were left as they were."});
  }

  // On the keyboard Triton's 850-byte chunk (a run of its own) an 870-byte
  // file is cut.
  Model(kModelTriton);
  ASSERT_TRUE(WriteWholeFile(Path("t.pcg"), PcgFile(Chunk("GLB1", PatternedRecord(850, 3)))));
  ASSERT_TRUE(WriteWholeFile(Path("long.gbl"), PatternedRecord(870, 4)));
  PcgManager triton(app());
  ASSERT_TRUE(triton.OpenPcgFile(Path("t.pcg")));
  prompts.Messages.clear();
  chooser.Answers = {Path("long.gbl")};
  triton.LoadPcgPartFromFile(kKindGlobalLoad);
  EXPECT_EQ(app().PcgDocument().Records().GlobalChunk, PatternedRecord(870, 4).substr(0, 850));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("long.gbl") +
                                                       "\nThis file holds 870 bytes of global data; the global data "
                                                       "of this PCG File hold 850.\nIts first 850 were loaded; its "
                                                       "last 20 were left out."});
  prompts.Messages.clear();
  chooser.Answers = {Path("short.gbl")};
  triton.LoadPcgPartFromFile(kKindGlobalLoad);
  EXPECT_EQ(app().PcgDocument().Records().GlobalChunk, PatternedRecord(850, 2));
  EXPECT_TRUE(prompts.Messages.empty());

  // 851 bytes: no global file; the chooser comes back and the file stays.
  ASSERT_TRUE(WriteWholeFile(Path("odd.gbl"), PatternedRecord(851, 5)));
  const Bytes before = app().PcgDocument().Records().FileText;
  chooser.Shown.clear();
  chooser.Answers = {Path("odd.gbl"), std::nullopt};
  triton.LoadPcgPartFromFile(kKindGlobalLoad);
  EXPECT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_TRUE(app().PcgDocument().Records().FileText == before);
}

// The open file keeps what it was opened or saved as and tells what shows it
// when its mark or name changes, and only then: opened unchanged; a paste
// marks it, a second paste and a bank chosen tell nothing; a refused load
// and the question before another file answered Cancel leave file and mark;
// the paste undone by hand takes the mark away; Save names the file written.
TEST_F(PcgFiles, TheFilesMarkChangesOnlyThroughItsCommandsAndIsToldOnce) {
  Model(kModelTriton);
  ASSERT_TRUE(WriteWholeFile(Path("good.pcg"), PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))))));
  ASSERT_TRUE(WriteWholeFile(Path("kits.dkb"), test::FormedDrumKit(1) + test::FormedDrumKit(2)));
  PcgManager manager(app());
  PcgFileDocument& file = manager.File();
  std::vector<std::string> told;
  file.Listen(&told, [&] { told.push_back(file.DocumentName() + file.ChangedMark()); });
  ASSERT_TRUE(manager.OpenPcgFile(Path("good.pcg")));
  EXPECT_EQ(told, std::vector<std::string>{Path("good.pcg")});
  const Bytes opened = app().PcgDocument().Records().FileText;
  const Bytes a000 = GetPcgProgram(app().PcgDocument().Records(), 0);
  manager.Copy(0, {1}, 1);
  manager.Paste(0, 0);
  manager.Paste(0, 0);
  manager.BnComClick(0);
  EXPECT_EQ(told, (std::vector<std::string>{Path("good.pcg"), Path("good.pcg") + " (changed)"}));
  const Bytes pasted = app().PcgDocument().Records().FileText;

  chooser.Answers = {Path("kits.dkb"), std::nullopt};
  manager.LoadPcgPartFromFile(kKindProgramBankLoad);
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  chooser.Answers = {Path("good.pcg")};
  manager.OpenPCG();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{"Save PCG File?\n" + Path("good.pcg")});
  EXPECT_TRUE(chooser.Answers.size() == 1u) << "Cancel opens no chooser";
  EXPECT_TRUE(app().PcgDocument().Records().FileText == pasted);
  EXPECT_TRUE(file.IsChanged());
  EXPECT_EQ(told.size(), 2u);

  // Its first program put back by hand: the file is as opened again.
  ASSERT_EQ(file.PutPrograms({{0, a000}}), "");
  EXPECT_FALSE(file.IsChanged());
  EXPECT_EQ(told.back(), Path("good.pcg"));
  manager.Paste(0, 0);
  chooser.Answers = {Path("saved.pcg")};
  ASSERT_TRUE(manager.SavePcgPart(kPcgPartFile));
  EXPECT_FALSE(file.IsChanged());
  EXPECT_EQ(told, (std::vector<std::string>{Path("good.pcg"), Path("good.pcg") + " (changed)", Path("good.pcg"),
                                            Path("good.pcg") + " (changed)", Path("saved.pcg")}));
  EXPECT_TRUE(Read(Path("saved.pcg")) == app().PcgDocument().Records().FileText);
  EXPECT_FALSE(Read(Path("saved.pcg")) == opened);
  file.StopListening(&told);
}

// Every command that writes into the open file does it through the file's
// one edit road: the file is marked and what shows it is told once, with no
// window. A command refused, or one that writes nothing new (a bank chosen,
// the same paste again), tells nothing.
TEST_F(PcgFiles, EachCommandThatWritesTheFileMarksItAndTellsOnce) {
  Model(kModelTriton);
  const ModelProfile& p = app().Profile();
  const int kitCount = p.DrumKitBankSize / 4112, patternCount = p.UserPatternCount();
  Bytes kits, patterns;
  for (int k = 0; k < kitCount; ++k) kits += test::FormedDrumKit(k + 1);
  for (int k = 0; k < patternCount; ++k) patterns += test::FormedPattern(k + 1);
  ASSERT_TRUE(WriteWholeFile(
      Path("all.pcg"),
      PcgFile(Chunk("PRG1", BankChunk("PBK1", 128, 540, 0, Programs(128, 540))) +
              Chunk("CMB1", BankChunk("CBK1", 128, 448, 0, Programs(128, 448))) +
              Chunk("DKT1", BankChunk("DBK1", static_cast<std::uint32_t>(kitCount), 4112, 0, kits)) +
              Chunk("ARP1", BankChunk("ABK1", static_cast<std::uint32_t>(patternCount), 320, 0, patterns)) +
              Chunk("GLB1", PatternedRecord(850, 7)))));
  Bytes otherKits;
  for (int k = 0; k < kitCount; ++k) otherKits += test::FormedDrumKit(k + 40);
  ASSERT_TRUE(WriteWholeFile(Path("kits.dkb"), otherKits));
  ASSERT_TRUE(WriteWholeFile(Path("odd.pcb"), Bytes(100, 'x')));
  ASSERT_EQ(app().Image().PutGlobal(PatternedRecord(850, 9)), "");
  // The editor holds kits and user patterns of its own.
  std::vector<Bytes> editorKits, editorPatterns;
  for (int k = 0; k < p.UserDrumKitCount(); ++k) editorKits.push_back(test::FormedDrumKit(k + 80));
  for (int k = 0; k < patternCount; ++k) editorPatterns.push_back(test::FormedPattern(k + 80));
  ASSERT_EQ(app().Image().PutDrumKits(editorKits), "");
  ASSERT_EQ(app().Image().PutPatterns(editorPatterns), "");
  // The editor holds its bank A whole (bank B not at all).
  std::vector<Bytes> editorPrograms, editorCombis;
  for (int k = 0; k < 128; ++k) {
    editorPrograms.push_back(test::FormedProgram(540, 300 + k));
    editorCombis.push_back(test::FormedCombi(448, 300 + k));
  }
  ASSERT_EQ(app().Image().PutProgramBank(0, editorPrograms), "");
  ASSERT_EQ(app().Image().PutCombiBank(0, editorCombis), "");
  PcgManager manager(app());
  PcgFileDocument& file = manager.File();
  int told = 0;
  file.Listen(&told, [&] { ++told; });
  struct Case {
    const char* name;
    std::function<void()> command;
    bool writes;
  };
  const Case cases[] = {
      {"a program pasted", [&] { manager.Copy(0, {1}, 1); manager.Paste(0, 0); }, true},
      {"a combination pasted", [&] { manager.Copy(1, {2}, 2); manager.Paste(1, 0); }, true},
      {"a kit pasted", [&] { manager.Copy(2, {1}, 1); manager.Paste(2, 0); }, true},
      {"a pattern pasted", [&] { manager.Copy(3, {}, 1); manager.Paste(3, 0); }, true},
      {"the editor's program bank", [&] { manager.LoadEditorProgramBank(0); }, true},
      {"the editor's combination bank", [&] { manager.LoadEditorCombiBank(0); }, true},
      {"an editor's bank not held",
       [&] {
         prompts.Messages.clear();
         manager.LoadEditorProgramBank(1);
         EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Program Bank B of the editor was not loaded: program B000 holds "
                                                              "nothing: Bank B is not held whole.\nNothing was "
                                                              "replaced."});
       },
       false},
      {"the editor's drum kits", [&] { manager.LoadEditorDrumKits(); }, true},
      {"the editor's patterns", [&] { manager.LoadEditorPatterns(); }, true},
      {"the editor holding no kits",
       [&] {
         // No empty kit stands in for those the editor does not hold.
         prompts.Messages.clear();
         app().Image().DropDrumKits();
         manager.LoadEditorDrumKits();
         EXPECT_EQ(prompts.Messages,
                   std::vector<std::string>{"The editor's drum kits\nThe editor holds none.\nNothing was loaded."});
         ASSERT_EQ(app().Image().PutDrumKits(editorKits), "");
       },
       false},
      {"the editor's global data", [&] { manager.InsertCurrentGlobal(); }, true},
      {"a kit file", [&] { ASSERT_TRUE(manager.ReadPcgPartFile(kKindDrumKitsLoad, Path("kits.dkb"))); }, true},
      {"a bank chosen", [&] { manager.BnComClick(0); }, false},
      {"a refused file", [&] { EXPECT_FALSE(manager.ReadPcgPartFile(kKindProgramBankLoad, Path("odd.pcb"))); }, false},
      {"a paste at no row", [&] { manager.Copy(0, {1}, 1); manager.Paste(0, -1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.SaveAnswers = {SaveAnswer::Discard};  // the change of the case before
    ASSERT_TRUE(manager.OpenPcgFile(Path("all.pcg")));
    ASSERT_FALSE(file.IsChanged());
    const Bytes opened = file.Records().FileText;
    told = 0;
    c.command();
    EXPECT_EQ(file.IsChanged(), c.writes);
    EXPECT_EQ(file.Records().FileText != opened, c.writes);
    EXPECT_EQ(told, c.writes ? 1 : 0);
    c.command();  // the same again writes nothing new
    EXPECT_EQ(told, c.writes ? 1 : 0);
  }
  file.StopListening(&told);
}

// The file's full records on every model: on the Triton LE too the
// combination is carried whole (not cut to the LE's 352 bytes) with the
// programs its timbres name.
TEST_F(PcgFiles, CombiWithItsProgramsFromTheFile) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  for (const int model : {kModelTriton, kModelTritonLE}) {
    SCOPED_TRACE(model);
    Model(model);
    PcgManager manager(app());
    ASSERT_TRUE(manager.OpenPcgFile(path.string()));
    const PcgSlot& s = app().PcgDocument().Records();
    const Bytes a000 = GetPcgCombi(s, 0);
    const Bytes built = BuildCombiWithProgramsFromPcg(app().State(), s, a000);
    EXPECT_EQ(built.size(), 4928u);
    EXPECT_EQ(built.substr(0, 448), a000);
    EXPECT_EQ(GetEmbeddedProgram(built, 0), GetPcgProgramOfBank(s, 0, 33));
    manager.BnComClick(2);
    manager.Copy(1, {0, 1}, 0);
    EXPECT_EQ(s.SelectedBank, 2);
    EXPECT_EQ(app().State().Copies.Combis().Count(), 2);
    // Pasting them back writes each combination record only.
    const Bytes before = s.FileText;
    manager.Paste(1, 5);
    EXPECT_EQ(GetPcgCombi(s, 5), GetPcgCombi(s, 0));
    EXPECT_EQ(s.FileText.size(), before.size());
  }
}

TEST(PcgTimbreBanks, BankBytesMapToFileBanks) {
  EXPECT_EQ(PcgBankIndexOfTimbreBank(0), 0);
  EXPECT_EQ(PcgBankIndexOfTimbreBank(5), 5);
  EXPECT_EQ(PcgBankIndexOfTimbreBank(6), -1);   // GM
  EXPECT_EQ(PcgBankIndexOfTimbreBank(16), -1);  // GM drums
  EXPECT_EQ(PcgBankIndexOfTimbreBank(17), 6);
  EXPECT_EQ(PcgBankIndexOfTimbreBank(19), 8);
}

TEST(PcgParts, TakeExactLength) {
  EXPECT_EQ(TakeExactLength("abc", 3), "abc");
  EXPECT_EQ(TakeExactLength("abc", 4), "");
}

// A program or combination bank of the file is saved as a bank file only
// whole; the refusal names the slots it lacks.
TEST(PcgParts, AShortBankIsNotSavedAndTheSlotsItLacksAreNamed) {
  struct Case {
    bool programs;
    int size;
    std::string caption;
    int held;
    std::string said;
  };
  const Case cases[] = {
      {true, 540, "A", 128, ""},
      {true, 540, "A", 64,
       "Program Bank A of this PCG File holds 64 programs; a program bank file holds all 128.\nA064-A127 are not in "
       "this bank.\nNothing was saved."},
      {true, 604, "F", 1,
       "Program Bank F of this PCG File holds 1 MOSS program; a MOSS bank file holds all 128.\nF001-F127 are not in "
       "this bank.\nNothing was saved."},
      {false, 448, "EXB-B", 127,
       "Combination Bank EXB-B of this PCG File holds 127 combinations; a combination bank file holds all 128.\nB127 "
       "is not in this bank.\nNothing was saved."},
      {false, 448, "C", 0,
       "Combination Bank C of this PCG File holds no combinations; a combination bank file holds all 128.\nC000-C127 "
       "are not in this bank.\nNothing was saved."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PcgShortBankSaveRefusal(c.programs, c.size, c.caption, c.held), c.said) << c.caption << c.held;
}

// Kits (patterns) held by number, as a kit bank file takes them: from 000 in
// a row up to the model's places; a gap within the places takes nothing and
// is named; those past the places are named as left out. Nothing made up.
TEST(PcgParts, AKitOrPatternSaveTakesTheHeldItemsFromZeroAndNamesTheRest) {
  const ModelProfile keyboard = test::Profile(kModelTriton);  // 64 kits, 232 patterns
  const auto held = [](std::vector<std::pair<int, int>> ranges, int size) {
    std::map<int, Bytes> out;
    for (const auto& [a, b] : ranges)
      for (int n = a; n <= b; ++n) out.emplace(n, Item(size, n));
    return out;
  };
  struct Case {
    const char* name;
    bool kits;
    std::map<int, Bytes> items;
    int saved;
    std::string refusal, leftOut;
  };
  const Case cases[] = {
      {"an Extreme's kits", true, held({{0, 143}}, 4112), 64, "",
       "This PCG File holds 144 drum kits; the Triton KBD has 64.\nDrum kits 000-063 were saved; 064-143 had no place "
       "and were left out."},
      {"an Extreme's patterns", false, held({{0, 506}}, 320), 232, "",
       "This PCG File holds 507 patterns; the Triton KBD has 232.\nPatterns 000-231 were saved; 232-506 had no place "
       "and were left out."},
      {"a short bank", true, held({{0, 15}}, 4112), 16, "", ""},
      {"one kit past the places", true, held({{0, 0}, {64, 64}}, 4112), 1, "",
       "This PCG File holds 2 drum kits; the Triton KBD has 64.\nDrum kit 000 was saved; 064 had no place and was "
       "left out."},
      {"kits of bank 2 only", true, held({{32, 47}}, 4112), 0,
       "This PCG File holds drum kits 032-047; a drum kit bank file holds its kits in a row from 000, and this file "
       "lacks 000-031.\nNothing was saved.",
       ""},
      {"two gaps", false, held({{0, 9}, {16, 20}, {30, 30}}, 320), 0,
       "This PCG File holds patterns 000-009, 016-020 and 030; a pattern bank file holds its patterns in a row from "
       "000, and this file lacks 010-015 and 021-029.\nNothing was saved.",
       ""},
      {"a gap past the places only", true, held({{0, 63}, {100, 143}}, 4112), 64, "",
       "This PCG File holds 108 drum kits; the Triton KBD has 64.\nDrum kits 000-063 were saved; 100-143 had no "
       "place and were left out."},
      {"none with a place", true, held({{100, 101}}, 4112), 0,
       "This PCG File holds drum kits 100-101; the Triton KBD has 64 (000-063).\nNothing was saved.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int size = c.kits ? 4112 : 320;
    const HeldRun run =
        HeldRunFromZero(c.items, c.kits ? keyboard.UserDrumKitCount() : keyboard.UserPatternCount(), size);
    EXPECT_EQ(run.Count, c.saved);
    Bytes expected;
    for (int n = 0; n < c.saved; ++n) expected += c.items.at(n);
    EXPECT_TRUE(run.Data == expected);
    EXPECT_EQ(PcgItemsSaveRefusal(c.items, run, c.kits, keyboard), c.refusal);
    EXPECT_EQ(PcgItemsLeftOutMessage(c.items, run, c.kits, keyboard), c.leftOut);
  }
}

// A program bank chunk of fewer than 128 programs is cut by the chunk's own
// item size, whatever its first program's bytes look like: "Save As" a bank
// file refuses it before the chooser, naming the slots it lacks (no initial
// program stands in for them); sent into the editor's image (a MOSS bank
// into bank F only) it replaces only the slots it holds, the others keep
// what they held, and one message says so. A whole bank file reads back
// into the short bank, naming what had no place.
TEST_F(PcgFiles, ShortProgramBanksAreCutByTheirChunksItemSize) {
  struct Case {
    const char* id;
    int size, count, bankIndex, firstByte205;
  };
  for (const Case& c : {Case{"PBK1", 540, 20, 0, 0x0B}, Case{"MBK1", 604, 7, kPcgMossBankIndex, 0x00}}) {
    SCOPED_TRACE(c.id);
    Model(kModelTriton);
    prompts.Messages.clear();
    Bytes items = Programs(c.count, c.size, 40);
    rec::Set(items, 205, c.firstByte205);  // looks like a program of the other size
    const std::uint32_t bankId = c.size == 604 ? 0x8000 : 0;
    const std::string path = Path(std::string("short-") + c.id + ".pcg");
    ASSERT_TRUE(WriteWholeFile(path, PcgFile(Chunk("PRG1", BankChunk(c.id, static_cast<std::uint32_t>(c.count),
                                                                          static_cast<std::uint32_t>(c.size), bankId,
                                                                          items)))));
    PcgManager manager(app());
    ASSERT_TRUE(manager.OpenPcgFile(path));
    manager.BnComClick(c.bankIndex);

    const std::size_t shown = chooser.Shown.size();
    EXPECT_FALSE(manager.SavePcgPart(kPcgPartProgramBank));
    EXPECT_EQ(chooser.Shown.size(), shown);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{PcgShortBankSaveRefusal(
                                    true, c.size, PcgBankButtonCaption(c.bankIndex, false), c.count)});
    EXPECT_FALSE(std::filesystem::exists(Path(std::string("bank-") + c.id + ".tpb")));
    prompts.Messages.clear();

    const int target = c.size == 604 ? kMossBank : 1;
    if (c.size == 604) {
      // Offered to bank B, a MOSS bank is refused, said once, before any
      // question, and bank B stays as it was.
      const std::size_t asked = prompts.Questions.size();
      const std::vector<Bytes> bankB = app().Image().ProgramBank(1);
      manager.SEND_Component(kPcgPartProgramBank, c.bankIndex, 1);
      EXPECT_EQ(prompts.Messages,
                std::vector<std::string>{MossBankElsewhereMessage(
                    "Program Bank " + PcgBankButtonCaption(c.bankIndex, false) + " of " + manager.File().DocumentName(),
                    "Bank B")});
      EXPECT_EQ(prompts.Questions.size(), asked);
      EXPECT_TRUE(app().Image().ProgramBank(1) == bankB);
      prompts.Messages.clear();
    }
    // The editor's bank not held: the file's slots are placed, and the slots
    // past them still hold nothing (none is made up for them).
    {
      const std::vector<Bytes> before = app().Image().ProgramBank(target);
      manager.SEND_Component(kPcgPartProgramBank, c.bankIndex, target);
      EXPECT_EQ(app().Image().Program(target, 0).size(), static_cast<std::size_t>(c.size));
      for (int k = c.count; k < 128; ++k)
        EXPECT_EQ(app().Image().Program(target, k), before[static_cast<std::size_t>(k)]) << k;
      prompts.Messages.clear();
    }
    // The editor's bank holds programs of its own, which the slots past the
    // file's bank keep.
    Bytes own;
    for (int k = 0; k < 128; ++k) own += test::FormedProgram(c.size, 300 + k);
    ASSERT_EQ(test::PutBankData(true, app().Image(), target, own), "");
    // The send asks before it places the bank: OK places it (no transmit
    // window is plugged in here).
    prompts.Answers.push_back(true);
    manager.SEND_Component(kPcgPartProgramBank, c.bankIndex, target);
    for (int k = 0; k < 128; ++k)
      EXPECT_EQ(app().Image().Program(target, k),
                k < c.count ? rec::Mid(items, 1 + k * c.size, c.size) : rec::Mid(own, 1 + k * c.size, c.size))
          << k;
    const std::string bank = c.size == 604 ? "F" : "B";
    EXPECT_EQ(prompts.Messages,
              std::vector<std::string>{"Program Bank " + PcgBankButtonCaption(c.bankIndex, false) + " of " +
                                       manager.File().DocumentName() + "\nThis bank holds " + std::to_string(c.count) +
                                       " programs: they replaced " + bank + "000-" + bank + "0" +
                                       (c.count - 1 < 10 ? "0" : "") + std::to_string(c.count - 1) + "; " + bank +
                                       "0" + (c.count < 10 ? "0" : "") + std::to_string(c.count) + "-" + bank +
                                       "127 kept what they held."});
    prompts.Messages.clear();
  }
  // A whole bank file of ordinary programs reads back into the short bank,
  // saying which of its programs had no place.
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(Path("short-PBK1.pcg")));
  const Bytes whole = Programs(128, 540, 500);
  ASSERT_TRUE(WriteWholeFile(Path("bank-PBK1.tpb"), whole));
  ASSERT_EQ(app().PcgDocument().PutPrograms({{19, Item(540, 99)}}), "");
  chooser.Answers.push_back(Path("bank-PBK1.tpb"));
  manager.LoadPcgPartFromFile(5);
  EXPECT_EQ(GetPcgProgram(app().PcgDocument().Records(), 19), rec::Mid(whole, 1 + 19 * 540, 540));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("bank-PBK1.tpb") +
                                                       "\nThis file holds 128 programs; Program Bank A of this PCG "
                                                       "File holds 20.\nA000-A019 were replaced; A020-A127 had no place "
                                                       "and were left out."});
}

// A combination bank chunk of fewer than 128 combinations is not saved as a
// bank file, in either form: the refusal names the slots it lacks (no
// initial combination stands in for them); sent into the editor's image it
// replaces only the slots it holds. A whole bank file reads back into the
// short bank, naming what had no place. A chunk of no combinations is
// refused with a message.
TEST_F(PcgFiles, ShortCombiBanksAreNotSavedAndReplaceOnlyTheirSlotsWhenSent) {
  Model(kModelTriton);
  const int count = 20;
  const Bytes items = Programs(count, 448, 60);
  const std::string path = Path("short-CBK1.pcg");
  ASSERT_TRUE(WriteWholeFile(path, PcgFile(Chunk("CMB1", BankChunk("CBK1", count, 448, 1, items)))));
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(path));
  manager.BnComClick(1);
  const PcgSlot& slot = app().PcgDocument().Records();
  ASSERT_EQ(slot.Combis.Count[1], count);
  prompts.Messages.clear();
  const std::size_t chosen = chooser.Shown.size();
  EXPECT_FALSE(manager.SavePcgPart(kPcgPartCombiBank));
  EXPECT_EQ(chooser.Shown.size(), chosen);
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"Combination Bank B of this PCG File holds 20 combinations; a combination bank "
                                     "file holds all 128.\nB020-B127 are not in this bank.\nNothing was saved."});
  prompts.Messages.clear();

  // The send asks before it places the bank: OK places it (no transmit
  // window is plugged in here). It replaces only the slots it holds; the
  // others keep the editor's own combinations, and one message says so.
  Bytes own;
  for (int k = 0; k < 128; ++k) own += test::FormedCombi(form::kCombi, 300 + k);
  ASSERT_EQ(test::PutBankData(false, app().Image(), 2, own), "");
  prompts.Answers.push_back(true);
  manager.SEND_Component(kPcgPartCombiBank, 1, 2);
  for (int k = 0; k < 128; ++k)
    EXPECT_EQ(app().Image().Combi(2, k), rec::Mid(k < count ? items : own, 1 + k * 448, 448)) << k;
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Combination Bank B of " + path +
                                                       "\nThis bank holds 20 combinations: they replaced C000-C019; "
                                                       "C020-C127 kept what they held."});
  prompts.Messages.clear();

  // A whole bank file reads back into the short bank, saying which of its
  // combinations had no place, and the file keeps its length.
  const Bytes whole = Programs(128, 448, 60);
  ASSERT_EQ(whole.substr(0, items.size()), items);
  ASSERT_TRUE(WriteWholeFile(Path("bank-CBK1.tcb"), whole));
  ASSERT_EQ(app().PcgDocument().PutCombis({{19, Item(448, 99)}}), "");
  chooser.Answers.push_back(Path("bank-CBK1.tcb"));
  manager.LoadPcgPartFromFile(7);
  EXPECT_EQ(GetPcgCombi(slot, 19), rec::Mid(items, 1 + 19 * 448, 448));
  EXPECT_EQ(slot.FileText, Read(path));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("bank-CBK1.tcb") +
                                                       "\nThis file holds 128 combinations; Combination Bank B of "
                                                       "this PCG File holds 20.\nB000-B019 were replaced; B020-B127 "
                                                       "had no place and were left out."});
  prompts.Messages.clear();

  // No combinations at all: a message, nothing saved or sent.
  ASSERT_TRUE(WriteWholeFile(Path("empty-CBK1.pcg"), PcgFile(Chunk("CMB1", BankChunk("CBK1", 0, 448, 1, {})))));
  ASSERT_TRUE(manager.OpenPcgFile(Path("empty-CBK1.pcg")));
  manager.BnComClick(1);
  const std::size_t shown = chooser.Shown.size();
  EXPECT_FALSE(manager.SavePcgPart(kPcgPartCombiBank));
  manager.SEND_Component(kPcgPartCombiBank, 1, 0);
  EXPECT_EQ(chooser.Shown.size(), shown);
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{kPcgCombiBankNotWholeMessage, kPcgCombiBankNotWholeMessage}));
  EXPECT_TRUE(prompts.Questions.size() == 1u) << "no send question for the empty bank";
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST_F(PcgFiles, KitsAndPatternsReachTheEditorByNumber) {
  PEL_REQUIRE_INSTRUMENT_FILE(extreme, "Factory_TritonExtreme.PCG");
  PEL_REQUIRE_INSTRUMENT_FILE(triton, "Factory_Triton.PCG");
  Model(kModelTritonStudio, true);
  PcgManager manager(app());
  ASSERT_TRUE(manager.OpenPcgFile(extreme.string()));
  manager.SEND_Component(kPcgPartDrumKits, 0, 0);
  manager.SEND_Component(kPcgPartPatterns, 0, 0);
  const PcgSlot& s = app().PcgDocument().Records();
  EXPECT_EQ(app().Image().DrumKit(143), GetPcgDrumKit(s, 143));
  EXPECT_EQ(app().Image().Pattern(app().Profile().FirstUserPattern + 506), GetPcgPattern(s, 506));
  Bytes store;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "txmdrk.dat", store));
  EXPECT_EQ(store.size(), 144u * 4112);
  // A file holding 16 kits replaces those 16 only.
  const Bytes kit20 = app().Image().DrumKit(20);
  ASSERT_TRUE(manager.OpenPcgFile(triton.string()));
  manager.SEND_Component(kPcgPartDrumKits, 0, 0);
  EXPECT_EQ(app().Image().DrumKit(3), GetPcgDrumKit(app().PcgDocument().Records(), 3));
  EXPECT_EQ(app().Image().DrumKit(20), kit20);
  EXPECT_EQ(prompts.Questions.back(), "Send bank to Triton Extreme?");
}

}  // namespace
}  // namespace pel
