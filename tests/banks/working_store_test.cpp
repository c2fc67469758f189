#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <set>
#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/triton_image.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "files/exb_banks.h"
#include "files/gm_banks.h"
#include "midi/dump_receivers.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "support/bank_file_fixtures.h"
#include "support/fifo_reader.h"
#include "support/model_profiles.h"
#include "support/read_only_folder.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::FormedCombi;
using test::FormedDrumKit;
using test::FormedPattern;
using test::FormedProgram;
using test::PatternedRecord;
using test::Profile;

// An editor's image of the model loaded from a store.
struct Loaded {
  explicit Loaded(const ModelProfile& p) : image(p, RecordWidth::Model) {}
  TritonImage image;
  RecordingPrompts prompts;
  StoreLoadResult result;
};

void LoadAll(const fs::path& folder, ModelProfile& p, Loaded& out) {
  LoadExbBanksFromStore(folder, p, out.image);
  out.result = LoadWorkingStore(folder, p, out.image, out.prompts);
}

TEST(WorkingStore, FileNamesFollowTheModelTag) {
  const fs::path f = "/w";
  EXPECT_EQ(ProgramBankStorePath(f, Profile(kModelTritonLE), 0), "/w/tleprg0.dat");
  EXPECT_EQ(CombiBankStorePath(f, Profile(kModelTritonStudio), 4), "/w/tstcmb4.dat");
  EXPECT_EQ(DrumKitStorePath(f, Profile(kModelTriton)), "/w/tkbdrk.dat");
  EXPECT_EQ(PatternStorePath(f, Profile(kModelTritonRack)), "/w/trkarp.dat");
  EXPECT_EQ(GlobalStorePath(f, Profile(kModelTritonStudio, true)), "/w/txmglb.dat");
  EXPECT_EQ(ExbProgramStorePath(f, Profile(kModelTritonStudio), 0), "/w/tstexp00.dat");
  EXPECT_EQ(ExbCombiStorePath(f, Profile(kModelTritonRack), 7), "/w/trkexc07.dat");
}

// An empty working folder gives initial records everywhere, per model.
TEST(WorkingStore, EmptyFolderGivesInitialRecords) {
  for (const auto& m : test::AllModels()) {
    test::TempDir dir;
    ModelProfile p = Profile(m.code, m.extreme);
    Loaded l(p);
    LoadAll(dir.path(), p, l);
    const TritonImage& im = l.image;
    SCOPED_TRACE(m.name);
    EXPECT_EQ(im.Program(0, 0), MakeInitialProgram(p.ModelCode));
    EXPECT_EQ(im.Program(p.ProgramBankCount - 1, 127).size(), static_cast<std::size_t>(ProgramBankRecordSize(p, p.ProgramBankCount - 1)));
    if (!p.IsLE()) {
      EXPECT_EQ(im.Program(kMossBank, 0), MakeInitialMossProgram());
      EXPECT_EQ(im.Program(kMossBank, 127), MakeInitialMossProgram());
    }
    EXPECT_EQ(im.Program(GmBankImageIndex(p), 0), MakeInitialProgram(p.ModelCode));
    EXPECT_EQ(im.Combi(p.CombiBankCount - 1, 127), MakeInitialCombi(p.ModelCode));
    EXPECT_EQ(im.Pattern(p.FirstUserPattern), MakeInitialPattern());
    EXPECT_EQ(im.Pattern(p.FirstUserPattern + p.LastUserPattern), MakeInitialPattern());
    EXPECT_EQ(im.DrumKit(p.LastUserDrumKit), MakeEmptyDrumKitData());
    EXPECT_EQ(static_cast<int>(im.GlobalData().size()), p.GlobalDataSize);
    EXPECT_EQ(p.ProgramCategoryNames[0], "Keyboard        ");
    EXPECT_EQ(im.LastDrumKit(), p.LastUserDrumKit);
    EXPECT_EQ(im.LastPattern(), p.LastUserPattern);
    EXPECT_TRUE(im.ProgramBankPresent(0) && im.CombiBankPresent(0) && im.GlobalPresent() && im.DrumKitsPresent() &&
                im.PatternsPresent());
    // Each model says its GM file is missing, naming the folder it belongs in.
    ASSERT_EQ(l.prompts.Messages.size(), 1u);
    if (p.IsLE()) {
      EXPECT_EQ(l.prompts.Messages[0], "The GM program file \"tleprg4.dat\" (56,832 bytes) is missing.\nWithout it the GM "
                                       "bank holds initial programs.\n\nPlace it in the working folder:\n" +
                                           dir.path().string());
    } else {
      EXPECT_EQ(l.prompts.Messages[0].rfind("The GM program file \"tritongm.dat\" (760,320 bytes) is missing.\n", 0), 0u);
      EXPECT_NE(l.prompts.Messages[0].find(dir.path().string()), std::string::npos);
    }
    for (int i = 0; i < p.ExbBankCount; ++i) {
      const int pb = ExbProgramImageBank(p, i), cb = ExbCombiImageBank(p, i);
      EXPECT_EQ(im.Program(pb, 0).size(), 540u);
      EXPECT_EQ(rec::MidToEnd(im.Program(pb, 5), 17), rec::MidToEnd(MakeInitialProgram(p.ModelCode), 17));
      EXPECT_EQ(im.Combi(cb, 0).size(), 448u);
      EXPECT_TRUE(im.ProgramBankPresent(pb));
    }
    if (m.extreme) {
      EXPECT_EQ(im.Program(7, 0).substr(0, 16), "Bn-H 000        ");
      EXPECT_EQ(im.Program(13, 127).substr(0, 16), "Bn-N 127        ");
      EXPECT_EQ(im.Combi(5, 0).substr(0, 16), "Bn-A 000        ");
    } else if (p.ExbBankCount > 0) {
      EXPECT_EQ(im.Program(7, 0).substr(0, 16), "EXB-A 000       ");
      EXPECT_EQ(im.Combi(5, 3).substr(0, 16), "EXB-A 003       ");
      EXPECT_EQ(im.Program(ExbProgramImageBank(p, p.ExbBankCount - 1), 127).substr(0, 16),
                std::string(p.ExbBankCount == 8 ? "EXB-H 127" : "EXB-G 127") + "       ");
    } else {
      EXPECT_TRUE(im.Program(7, 0).empty());
    }
  }
}

void Scribble(const ModelProfile& p, TritonImage& im) {
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) {
    if (b >= p.ProgramBankCount && ExbNumberOfProgramImageBank(p, b) < 0) continue;
    for (int k = 0; k < 128; k += 9)
      EXPECT_EQ(im.PutProgram(b, k, FormedProgram(ProgramBankRecordSize(p, b), b * 1000 + k)), "");
  }
  for (int b = 0; b < TritonImage::kCombiBanks; ++b) {
    if (b >= p.CombiBankCount && ExbNumberOfCombiImageBank(p, b) < 0) continue;
    for (int k = 0; k < 128; k += 11)
      EXPECT_EQ(im.PutCombi(b, k, FormedCombi(448 - (p.IsLE() ? 96 : 0), b * 1000 + k + 1)), "");
  }
  for (int k = 0; k <= p.LastUserDrumKit; k += 13) EXPECT_EQ(im.PutDrumKit(k, FormedDrumKit(k)), "");
  for (int n = 0; n <= p.LastUserPattern; n += 17)
    EXPECT_EQ(im.PutPattern(p.FirstUserPattern + n, FormedPattern(n)), "");
  EXPECT_EQ(im.PutGlobal(PatternedRecord(p.GlobalDataSize, 77)), "");
}

// Writing the store and loading it again gives the same image, byte for byte.
TEST(WorkingStore, WrittenStoreLoadsBackTheSameImage) {
  for (const auto& m : test::AllModels()) {
    SCOPED_TRACE(m.name);
    test::TempDir dir;
    ModelProfile p = Profile(m.code, m.extreme);
    Loaded first(p);
    LoadAll(dir.path(), p, first);
    Scribble(p, first.image);
    StoreWriteFailure failure;
    ASSERT_TRUE(SaveChangedStoreFiles(dir.path(), p, first.image, &failure)) << failure.Why;
    ModelProfile p2 = Profile(m.code, m.extreme);
    Loaded second(p2);
    LoadAll(dir.path(), p2, second);
    EXPECT_TRUE(second.result.Global && second.result.Patterns && second.result.DrumKits);
    for (bool ok : second.result.ProgramBanks) EXPECT_TRUE(ok);
    for (bool ok : second.result.CombiBanks) EXPECT_TRUE(ok);
    for (int b = 0; b < TritonImage::kProgramBanks; ++b) {
      EXPECT_TRUE(first.image.ProgramBank(b) == second.image.ProgramBank(b)) << "program bank " << b;
      EXPECT_EQ(second.image.ProgramBankPresent(b), first.image.ProgramBankPresent(b)) << "program bank " << b;
    }
    for (int b = 0; b < TritonImage::kCombiBanks; ++b)
      EXPECT_TRUE(first.image.CombiBank(b) == second.image.CombiBank(b)) << "combination bank " << b;
    for (int k = 0; k < TritonImage::kMaxDrumKits; ++k) EXPECT_EQ(first.image.DrumKit(k), second.image.DrumKit(k)) << k;
    for (int n = 0; n < TritonImage::kMaxPatterns; ++n) EXPECT_EQ(first.image.Pattern(n), second.image.Pattern(n)) << n;
    EXPECT_EQ(first.image.GlobalData(), second.image.GlobalData());
    // Every store file has the bank's exact size.
    EXPECT_EQ(fs::file_size(ProgramBankStorePath(dir.path(), p, 0)),
              static_cast<std::uintmax_t>(form::BankSize(p.ProgramRecordLength())));
    EXPECT_EQ(fs::file_size(DrumKitStorePath(dir.path(), p)), static_cast<std::uintmax_t>(DrumKitStoreSize(p)));
  }
}

TEST(WorkingStore, WrongSizedFilesAreReplacedByInitialRecords) {
  test::TempDir dir;
  ModelProfile p = Profile(kModelTriton);
  ASSERT_TRUE(WriteWholeFile(ProgramBankStorePath(dir.path(), p, 0), Bytes(69119, 'a')));
  ASSERT_TRUE(WriteWholeFile(ProgramBankStorePath(dir.path(), p, 1), Bytes(69121, 'a')));
  // Bank F holding 540-byte programs is not taken: MOSS programs stand in.
  ASSERT_TRUE(WriteWholeFile(ProgramBankStorePath(dir.path(), p, 5), Bytes(69120, 'a')));
  ASSERT_TRUE(WriteWholeFile(CombiBankStorePath(dir.path(), p, 0), Bytes(57343, 'a')));
  ASSERT_TRUE(WriteWholeFile(GlobalStorePath(dir.path(), p), Bytes(870, 'a')));
  ASSERT_TRUE(WriteWholeFile(PatternStorePath(dir.path(), p), Bytes(100, 'a')));
  ASSERT_TRUE(WriteWholeFile(dir.path() / kRomDrumKitFileName, Bytes(37007, 'a')));
  ASSERT_TRUE(WriteWholeFile(dir.path() / kGmBankFileName, Bytes(kGmBankFileSize - 1, 'a')));
  Loaded l(p);
  LoadAll(dir.path(), p, l);
  EXPECT_FALSE(l.result.ProgramBanks[0] || l.result.ProgramBanks[1] || l.result.ProgramBanks[5]);
  EXPECT_FALSE(l.result.CombiBanks[0] || l.result.Global || l.result.Patterns || l.result.RomDrumKits ||
               l.result.GmBanks);
  EXPECT_EQ(l.image.Program(0, 0), MakeInitialProgram(kModelTriton));
  EXPECT_EQ(l.image.Program(1, 0), MakeInitialProgram(kModelTriton));
  EXPECT_EQ(l.image.Program(5, 0), MakeInitialMossProgram());
  EXPECT_EQ(l.image.Combi(0, 0), MakeInitialCombi(kModelTriton));
  EXPECT_EQ(l.image.GlobalData(), MakeInitialGlobal(kModelTriton));
  EXPECT_TRUE(l.image.DrumKit(64).empty()) << "the GM kit slots stay as they were";
  EXPECT_TRUE(l.image.Program(GmImageBank(p, 1), 0).empty()) << "a refused GM file fills no bank";
}

TEST(WorkingStore, TheLeReadsItsGmBankFromItsOwnFile) {
  test::TempDir dir;
  ModelProfile p = Profile(kModelTritonLE);
  Bytes gm;
  for (int k = 0; k < 128; ++k) gm += FormedProgram(444, 300 + k);
  ASSERT_TRUE(WriteWholeFile(dir.path() / "tleprg4.dat", gm));
  ASSERT_TRUE(WriteWholeFile(dir.path() / kGmBankFileName, Bytes(kGmBankFileSize, 'x')));
  Loaded l(p);
  LoadAll(dir.path(), p, l);
  EXPECT_TRUE(l.result.GmBanks);
  EXPECT_TRUE(l.prompts.Messages.empty());
  EXPECT_EQ(l.image.Program(4, 0), FormedProgram(444, 300));
  EXPECT_FALSE(l.image.ProgramBankPresent(4)) << "the GM bank is not part of the store";
  EXPECT_TRUE(l.image.Program(5, 0).empty()) << "tritongm.dat is not read on the LE";
  // Written back at exit it is not.
  ASSERT_TRUE(SaveChangedStoreFiles(dir.path(), p, l.image));
  EXPECT_FALSE(fs::exists(dir.path() / "tleprg5.dat"));
  EXPECT_EQ(fs::file_size(dir.path() / "tleprg0.dat"), 56832u);
}

// A damaged "tleprg4.dat" is kept and named as any damaged store file is,
// once: it is not said to be missing as well.
TEST(WorkingStore, TheLesDamagedGmFileIsNamedOnceAsDamaged) {
  test::TempDir dir;
  ModelProfile p = Profile(kModelTritonLE);
  ASSERT_TRUE(WriteWholeFile(dir.path() / "tleprg4.dat", Bytes(100, 'a')));
  Loaded l(p);
  LoadAll(dir.path(), p, l);
  EXPECT_FALSE(l.result.GmBanks);
  EXPECT_EQ(l.prompts.Messages, std::vector<std::string>{});
  ASSERT_EQ(l.result.Damaged.size(), 1u);
  EXPECT_EQ(l.result.Damaged[0].rfind("tleprg4.dat (kept as tleprg4.dat.bad)", 0), 0u) << l.result.Damaged[0];
  EXPECT_EQ(l.image.Program(4, 0), MakeInitialProgram(kModelTritonLE));
}

TEST(WorkingStore, RomDrumKitsFollowTheUserKits) {
  test::TempDir dir;
  ModelProfile p = Profile(kModelTritonRack);
  Bytes rom;
  for (int g = 0; g < 9; ++g) rom += FormedDrumKit(500 + g);
  ASSERT_TRUE(WriteWholeFile(dir.path() / kRomDrumKitFileName, rom));
  Loaded l(p);
  LoadAll(dir.path(), p, l);
  EXPECT_TRUE(l.result.RomDrumKits);
  EXPECT_EQ(l.image.DrumKit(144), FormedDrumKit(500));
  EXPECT_EQ(l.image.DrumKit(152), FormedDrumKit(508));
  EXPECT_EQ(l.image.DrumKit(143), MakeEmptyDrumKitData());
}

TEST(WorkingStore, OneKitOrPatternIsWrittenIntoItsRecord) {
  test::TempDir dir;
  ModelProfile p = Profile(kModelTritonStudio);
  Loaded l(p);
  LoadAll(dir.path(), p, l);
  // Into a missing file: the whole store is made from the image.
  ASSERT_EQ(l.image.PutDrumKit(100, FormedDrumKit(100)), "");
  ASSERT_TRUE(SaveDrumKitToStore(dir.path(), p, l.image, 100));
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(dir.path(), p), text));
  ASSERT_EQ(text.size(), 592128u);
  EXPECT_EQ(rec::Mid(text, 1 + 100 * 4112, 4112), FormedDrumKit(100));
  // Into an existing file: only that record changes.
  ASSERT_EQ(l.image.PutDrumKit(3, FormedDrumKit(3)), "");
  ASSERT_EQ(l.image.PutDrumKit(4, FormedDrumKit(4)), "");
  ASSERT_TRUE(SaveDrumKitToStore(dir.path(), p, l.image, 3));
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(dir.path(), p), text));
  EXPECT_EQ(rec::Mid(text, 1 + 3 * 4112, 4112), FormedDrumKit(3));
  EXPECT_EQ(rec::Mid(text, 1 + 4 * 4112, 4112), MakeEmptyDrumKitData());
  // An older 64-kit file grows to every kit and keeps its records.
  Bytes older;
  for (int k = 0; k < 64; ++k) older += FormedDrumKit(1000 + k);
  ASSERT_TRUE(WriteWholeFile(DrumKitStorePath(dir.path(), p), older));
  ASSERT_TRUE(SaveDrumKitToStore(dir.path(), p, l.image, 100));
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(dir.path(), p), text));
  ASSERT_EQ(text.size(), 592128u);
  EXPECT_EQ(rec::Mid(text, 1 + 63 * 4112, 4112), FormedDrumKit(1063));
  EXPECT_EQ(rec::Mid(text, 1 + 100 * 4112, 4112), FormedDrumKit(100));
  EXPECT_FALSE(SaveDrumKitToStore(dir.path(), p, l.image, 144));

  ASSERT_EQ(l.image.PutPattern(p.FirstUserPattern + 7, FormedPattern(7)), "");
  ASSERT_TRUE(SavePatternToStore(dir.path(), p, l.image, 7));
  ASSERT_TRUE(ReadWholeFile(PatternStorePath(dir.path(), p), text));
  ASSERT_EQ(static_cast<int>(text.size()), p.PatternBankSize);
  EXPECT_EQ(rec::Mid(text, 1 + 7 * 320, 320), FormedPattern(7));
  EXPECT_EQ(rec::Mid(text, 1 + 8 * 320, 320), MakeInitialPattern());
}

// Several kits or patterns at once: one write of the file, each of their
// records replaced by the image's, the others as the file holds them; none
// writes nothing, and a number past the user kits or patterns writes nothing.
TEST(WorkingStore, SeveralKitsOrPatternsAreWrittenInOneWriteOfTheirFile) {
  test::TempDir dir;
  ModelProfile p = Profile(kModelTriton);
  Loaded l(p);
  LoadAll(dir.path(), p, l);
  ASSERT_TRUE(SaveAllDrumKitsToStore(dir.path(), p, l.image));
  ASSERT_TRUE(SaveAllPatternsToStore(dir.path(), p, l.image));
  for (int k : {0, 5, 63}) ASSERT_EQ(l.image.PutDrumKit(k, FormedDrumKit(k)), "");
  ASSERT_EQ(l.image.PutDrumKit(6, FormedDrumKit(6)), "");  // changed, not owed: the file keeps its own
  for (int n : {1, 2, 9}) ASSERT_EQ(l.image.PutPattern(p.FirstUserPattern + n, FormedPattern(n)), "");

  FileWriteCounts before = FileWritesSoFar();
  ASSERT_TRUE(SaveDrumKitsToStore(dir.path(), p, l.image, {0, 5, 63}));
  EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(dir.path(), p), text));
  EXPECT_EQ(FileWritesSoFar().Bytes - before.Bytes, text.size());
  for (int k : {0, 5, 63}) EXPECT_EQ(rec::Mid(text, 1 + k * 4112, 4112), FormedDrumKit(k)) << k;
  EXPECT_EQ(rec::Mid(text, 1 + 6 * 4112, 4112), MakeEmptyDrumKitData());

  before = FileWritesSoFar();
  ASSERT_TRUE(SavePatternsToStore(dir.path(), p, l.image, {1, 2}));
  EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
  ASSERT_TRUE(ReadWholeFile(PatternStorePath(dir.path(), p), text));
  EXPECT_EQ(rec::Mid(text, 1 + 1 * 320, 320), FormedPattern(1));
  EXPECT_EQ(rec::Mid(text, 1 + 2 * 320, 320), FormedPattern(2));
  EXPECT_EQ(rec::Mid(text, 1 + 9 * 320, 320), MakeInitialPattern());

  before = FileWritesSoFar();
  EXPECT_TRUE(SaveDrumKitsToStore(dir.path(), p, l.image, {}));
  EXPECT_FALSE(SaveDrumKitsToStore(dir.path(), p, l.image, {3, p.UserDrumKitCount()}));
  EXPECT_FALSE(SavePatternsToStore(dir.path(), p, l.image, {-1}));
  EXPECT_EQ(FileWritesSoFar().Files, before.Files);
}

// A start from an older 64-kit file takes its kits and starts the rest
// empty, as a start without the file does; the exit writes no bank the
// image holds nothing of.
TEST(WorkingStore, AnOlderKitFileStartsTheRestEmptyAndBanksNotHeldKeepTheirFiles) {
  test::TempDir dir;
  ModelProfile p = Profile(kModelTritonStudio);
  Bytes older;
  for (int k = 0; k < 64; ++k) older += FormedDrumKit(1000 + k);
  ASSERT_TRUE(WriteWholeFile(DrumKitStorePath(dir.path(), p), older));
  Loaded l(p);
  LoadAll(dir.path(), p, l);
  EXPECT_TRUE(l.result.DrumKits);
  EXPECT_EQ(l.image.DrumKit(63), FormedDrumKit(1063));
  EXPECT_EQ(l.image.DrumKit(64), MakeEmptyDrumKitData());
  EXPECT_EQ(l.image.DrumKit(143), MakeEmptyDrumKitData());

  test::TempDir other;
  const TritonImage none(p, RecordWidth::Model);
  ASSERT_TRUE(SaveChangedStoreFiles(other.path(), p, none));
  EXPECT_FALSE(fs::exists(ProgramBankStorePath(other.path(), p, 0)));
  EXPECT_FALSE(fs::exists(CombiBankStorePath(other.path(), p, 0)));
}

TEST(WorkingStore, ApplicationWritesUnderTheStartModelAndReportsFailures) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTritonStudio, false);
  LoadExbBanksFromStore(app.WorkingFolder(), app.Profile(), app.Image());
  LoadWorkingStore(app);
  prompts.Messages.clear();
  // Another model set up later in the run changes nothing: neither the model
  // served, nor the store, nor the form of the image.
  app.ChooseModel(kModelTritonLE, false);
  EXPECT_EQ(app.Profile().ModelCode, kModelTritonStudio);
  ASSERT_TRUE(SaveStoreAtExit(app));
  EXPECT_TRUE(fs::exists(dir.path() / "tstprg5.dat"));
  EXPECT_EQ(fs::file_size(dir.path() / "tstprg5.dat"), 77312u);
  EXPECT_TRUE(fs::exists(dir.path() / "tstexp06.dat"));
  EXPECT_EQ(fs::file_size(dir.path() / "tstglb.dat"), 870u);
  EXPECT_EQ(fs::file_size(dir.path() / "tstdrk.dat"), 592128u);
  EXPECT_FALSE(fs::exists(dir.path() / "tleprg0.dat"));
  EXPECT_FALSE(fs::exists(dir.path() / "tleglb.dat"));
  EXPECT_TRUE(prompts.Messages.empty());

  // A folder that cannot be written: the old files stay, and the failure
  // names what did not reach the store, and why: the list of the marks,
  // which goes first, could not be written, and no record went in without
  // its mark.
  Bytes before;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "tstprg0.dat", before));
  ASSERT_EQ(app.Image().PutProgram(0, 0, FormedProgram(540, 1)), "");
  ASSERT_EQ(app.Image().PutCombi(ExbCombiImageBank(app.Profile(), 6), 0, FormedCombi(448, 1)), "");
  ASSERT_EQ(app.Image().PutDrumKit(100, FormedDrumKit(100)), "");
  EXPECT_TRUE(test::RunWithReadOnlyFolder(dir.path(), [&] {
    StoreWriteFailure failure;
    const bool ok = SaveStoreAtExit(app, &failure);
    return !ok && prompts.Messages.empty() &&
           failure.Parts ==
               std::vector<std::string>{"the program banks", "the EXB combination banks", "the drum kits",
                                        "the list of the places changed in the editor"} &&
           failure.Why.find("tstedited.txt: Permission denied") != std::string::npos &&
           failure.Why.find("The other files were not written: the places they change could not be marked first.") !=
               std::string::npos &&
           failure.Why.find("tstprg1.dat") == std::string::npos;
  }));
  Bytes after;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "tstprg0.dat", after));
  EXPECT_EQ(after, before);
}

// While an act gathers its store writes, a kit or pattern sent (the
// sender's store hook) only adds to what the act owes; the act then writes
// each file once, whole, with those records (a number past the user kits
// left out); a folder it cannot write is said in one message naming both
// files, the old files left as they were. Outside the act a single kit
// sent goes to the store at once, as always.
TEST(WorkingStore, AnActsGatheredWritesMakeEachFileOnceAndSayAFailureOnce) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingStore(app);
  ASSERT_TRUE(SaveStoreAtExit(app));
  prompts.Messages.clear();
  const ModelProfile& p = app.Profile();
  StoreWrites& writes = app.Transfer().Store();
  // A single kit or pattern written as the receive side writes one: to the
  // act gathering, else at once.
  const auto kitWritten = [&](int k) {
    if (!writes.TakeDrumKit(k)) SaveDrumKitToStore(app, k);
  };
  const auto patternWritten = [&](int n) {
    if (!writes.TakePattern(n)) SavePatternToStore(app, n);
  };
  StoreOwed owed;
  FileWriteCounts before = FileWritesSoFar();
  {
    const StoreWrites::Gathered gathered(writes, &owed);
    for (int k = 0; k < 10; ++k) {
      ASSERT_EQ(app.Image().PutDrumKit(k, FormedDrumKit(k)), "");
      kitWritten(k);
    }
    kitWritten(p.UserDrumKitCount());  // no user kit
    for (int n = 0; n < 20; ++n) {
      ASSERT_EQ(app.Image().PutPattern(p.FirstUserPattern + n, FormedPattern(n)), "");
      patternWritten(n);
    }
  }
  EXPECT_EQ(FileWritesSoFar().Files, before.Files);
  EXPECT_EQ(owed.DrumKits.size(), 11u);
  EXPECT_EQ(owed.Patterns.size(), 20u);
  writes.WriteOwed(owed);
  EXPECT_TRUE(owed.Empty());
  EXPECT_EQ(FileWritesSoFar().Files - before.Files, 2u);
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(dir.path(), p), text));
  EXPECT_EQ(rec::Mid(text, 1 + 9 * 4112, 4112), FormedDrumKit(9));
  ASSERT_TRUE(ReadWholeFile(PatternStorePath(dir.path(), p), text));
  EXPECT_EQ(rec::Mid(text, 1 + 19 * 320, 320), FormedPattern(19));
  EXPECT_TRUE(prompts.Messages.empty());

  // Outside the act: at once.
  before = FileWritesSoFar();
  ASSERT_EQ(app.Image().PutDrumKit(11, FormedDrumKit(11)), "");
  kitWritten(11);
  EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(dir.path(), p), text));
  EXPECT_EQ(rec::Mid(text, 1 + 11 * 4112, 4112), FormedDrumKit(11));

  // A folder that cannot be written.
  Bytes kitsBefore;
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(dir.path(), p), kitsBefore));
  ASSERT_EQ(app.Image().PutDrumKit(12, FormedDrumKit(12)), "");
  owed.DrumKits = {12};
  owed.Patterns = {3};
  EXPECT_TRUE(test::RunWithReadOnlyFolder(dir.path(), [&] {
    const bool ok = WriteOwedStore(app, owed);
    return !ok && prompts.Messages.size() == 1 &&
           prompts.Messages[0].find("tkbdrk.dat: Permission denied") != std::string::npos &&
           prompts.Messages[0].find("tkbarp.dat: Permission denied") != std::string::npos;
  }));
  Bytes kitsAfter;
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(dir.path(), p), kitsAfter));
  EXPECT_EQ(kitsAfter, kitsBefore);
}

TEST(WorkingStore, ImportedSampleNameListReplacesTheListFile) {
  test::TempDir dir;
  const fs::path multi = dir.path() / "mltsampl.txt";
  ASSERT_TRUE(WriteWholeFile(multi, "Piano\n"));
  RecordingPrompts prompts;
  ASSERT_TRUE(WriteWholeFile(dir.path() / "new.txt", "Bell\n"));
  ASSERT_TRUE(ImportSampleNameList(dir.path() / "new.txt", multi, prompts));
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(multi, text));
  EXPECT_EQ(text, "Bell\n");
  EXPECT_FALSE(ImportSampleNameList(dir.path() / "absent.txt", multi, prompts));
  EXPECT_EQ(prompts.Messages.size(), 1u);
  ASSERT_TRUE(ReadWholeFile(multi, text));
  EXPECT_EQ(text, "Bell\n");
  // A FIFO chosen as the list is refused at once, not waited on.
  const fs::path fifo = dir.path() / "fifo.txt";
  ASSERT_TRUE(test::MakeFifo(fifo));
  bool imported = true;
  EXPECT_TRUE(test::ReturnsWithoutWaiting(fifo, [&] { imported = ImportSampleNameList(fifo, multi, prompts); }));
  EXPECT_FALSE(imported);
  ASSERT_EQ(prompts.Messages.size(), 2u);
  EXPECT_EQ(prompts.Messages[1], "Cannot read " + fifo.string());
  ASSERT_TRUE(ReadWholeFile(multi, text));
  EXPECT_EQ(text, "Bell\n");
}


// A damaged store file (truncated, empty, or of its size but holding a
// record of no form of its part) is kept as NAME.bad before initial records
// take its place, so the exit write cannot overwrite it; one message at
// start names every such file. A newer damaged file replaces an older .bad.
TEST(WorkingStore, DamagedStoreFilesAreKeptAsBadAndNamedOnce) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTritonStudio, false);
  const ModelProfile& p = app.Profile();
  const fs::path bank1 = ProgramBankStorePath(dir.path(), p, 1);
  const fs::path combi0 = CombiBankStorePath(dir.path(), p, 0);
  const fs::path exb0 = ExbProgramStorePath(dir.path(), p, 0);
  const Bytes truncated(static_cast<std::size_t>(form::BankSize(ProgramBankRecordSize(p, 1))) - 100, '\x11');
  ASSERT_TRUE(WriteWholeFile(bank1, truncated));
  ASSERT_TRUE(WriteWholeFile(combi0, ""));
  ASSERT_TRUE(WriteWholeFile(exb0, "short"));
  ASSERT_TRUE(WriteWholeFile(dir.path() / (bank1.filename().string() + ".bad"), "older damage"));
  // Of their sizes: bank C with program C003 of insert effect 1 type 120,
  // kit 5 whose key 0 names memory code 200.
  const fs::path bank2 = ProgramBankStorePath(dir.path(), p, 2), kits = DrumKitStorePath(dir.path(), p);
  Bytes bank2Data, kitData;
  for (int k = 0; k < 128; ++k) {
    Bytes r = FormedProgram(540, k);
    if (k == 3) rec::Set(r, 33, 120);
    bank2Data += r;
  }
  for (int k = 0; k < p.UserDrumKitCount(); ++k) {
    Bytes kit = FormedDrumKit(k);
    if (k == 5) rec::Set(kit, 17, 200);
    kitData += kit;
  }
  ASSERT_EQ(static_cast<int>(kitData.size()), DrumKitStoreSize(p));
  ASSERT_TRUE(WriteWholeFile(bank2, bank2Data));
  ASSERT_TRUE(WriteWholeFile(kits, kitData));
  // EXB combination bank B with combination B127 of master effect 2 type 103.
  const fs::path exbCombis1 = ExbCombiStorePath(dir.path(), p, 1);
  Bytes exbCombiData;
  for (int k = 0; k < 128; ++k) {
    Bytes c = FormedCombi(448, k);
    if (k == 127) c[172] = static_cast<char>(103);
    exbCombiData += c;
  }
  ASSERT_TRUE(WriteWholeFile(exbCombis1, exbCombiData));

  LoadExbBanksFromStore(app.WorkingFolder(), app.Profile(), app.Image(), &app.State().DamagedStoreFiles);
  const StoreLoadResult r = LoadWorkingStore(app);
  EXPECT_FALSE(r.ProgramBanks[1]);
  EXPECT_EQ(app.Image().Program(1, 0), MakeInitialProgram(p.ModelCode));
  EXPECT_FALSE(r.ProgramBanks[2]);
  EXPECT_EQ(app.Image().Program(2, 0), MakeInitialProgram(p.ModelCode)) << "a bank goes in whole or not at all";
  EXPECT_FALSE(r.DrumKits);
  EXPECT_EQ(app.Image().DrumKit(0), MakeEmptyDrumKitData());
  EXPECT_EQ(app.Image().DrumKit(5), MakeEmptyDrumKitData());

  Bytes kept;
  ASSERT_TRUE(ReadWholeFile(dir.path() / (bank1.filename().string() + ".bad"), kept));
  EXPECT_EQ(kept, truncated) << "the newest damaged file is the one kept";
  EXPECT_TRUE(fs::exists(dir.path() / (combi0.filename().string() + ".bad")));
  EXPECT_TRUE(fs::exists(dir.path() / (exb0.filename().string() + ".bad")));
  for (const auto& [file, data] : {std::pair{bank2, bank2Data}, std::pair{kits, kitData}}) {
    ASSERT_TRUE(ReadWholeFile(dir.path() / (file.filename().string() + ".bad"), kept)) << file;
    EXPECT_EQ(kept, data) << file;
  }
  EXPECT_FALSE(fs::exists(dir.path() / (ProgramBankStorePath(dir.path(), p, 0).filename().string() + ".bad")));

  // One message names every file; one refused for a record of another form
  // names the record as the windows number it, why, and what became of the
  // records beside it.
  std::vector<std::string> named;
  for (const std::string& m : prompts.Messages)
    if (m.find(".bad") != std::string::npos) named.push_back(m);
  ASSERT_EQ(named.size(), 1u);
  Bytes kit5 = FormedDrumKit(5);
  rec::Set(kit5, 17, 200);
  EXPECT_EQ(named[0],
            "These files of the working folder were damaged and were replaced by initial data:\n\n"
            "tstdrk.dat (kept as tstdrk.dat.bad): in drum kit 005, " + DrumKitRecordFault(kit5) +
                "; all 144 user drum kits were replaced by empty kits\n"
                "tstprg1.dat (kept as tstprg1.dat.bad)\n"
                "tstprg2.dat (kept as tstprg2.dat.bad): in program C003, the type of insert effect 1 is 120 (effect "
                "types run to 102); all 128 programs of the bank were replaced by initial programs\n"
                "tstcmb0.dat (kept as tstcmb0.dat.bad)\n"
                "tstexp00.dat (kept as tstexp00.dat.bad)\n"
                "tstexc01.dat (kept as tstexc01.dat.bad): in combination EXB-B127, the type of master effect 2 is 103 "
                "(effect types run to 102); all 128 combinations of the bank were replaced by initial combinations");
  EXPECT_EQ(app.Image().Combi(ExbCombiImageBank(p, 1), 127).substr(0, 16), "EXB-B 127       ");

  // The exit write makes new files; the kept ones stay as they were.
  ASSERT_TRUE(SaveStoreAtExit(app));
  ASSERT_TRUE(ReadWholeFile(dir.path() / (bank1.filename().string() + ".bad"), kept));
  EXPECT_EQ(kept, truncated);
  EXPECT_EQ(fs::file_size(bank1), static_cast<std::uintmax_t>(static_cast<std::size_t>(form::BankSize(ProgramBankRecordSize(p, 1)))));
}

std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (IsWriteTemporaryName(entry.path().filename().string())) names.push_back(entry.path().filename().string());
  return names;
}

// The exit write writes only the store files whose contents changed: a bank
// received in the run, a bank that came from initial records because its
// file was damaged, and drum kits, patterns and global data changed in the
// editor by any road. The others keep their files and modification times.
// The store of a model written from an image of another (the keyboard's
// banks as the Triton LE's): no bank file is written with initial records in
// place of what it cannot hold. The banks are left as they were, and the
// failure names the part and, file by file, the first record and why.
TEST(WorkingStore, NoBankIsWrittenWithInitialRecordsInPlaceOfOthers) {
  test::TempDir dir;
  ModelProfile kbd = Profile(kModelTriton);
  Loaded l(kbd);
  LoadAll(dir.path(), kbd, l);
  const ModelProfile le = Profile(kModelTritonLE);
  StoreWriteFailure failure;
  EXPECT_FALSE(SaveChangedStoreFiles(dir.path(), le, l.image, &failure));
  for (int n = 0; n < le.ProgramBankCount; ++n) EXPECT_FALSE(fs::exists(ProgramBankStorePath(dir.path(), le, n))) << n;
  for (int n = 0; n < le.CombiBankCount; ++n) EXPECT_FALSE(fs::exists(CombiBankStorePath(dir.path(), le, n))) << n;
  EXPECT_EQ(failure.Parts, (std::vector<std::string>{"the program banks", "the combination banks"}));
  EXPECT_EQ(failure.Why.substr(0, failure.Why.find('\n')),
            "tleprg0.dat was not written: in program A000, it is a program of 540 bytes; Bank A holds programs of "
            "444 bytes.");
  EXPECT_NE(failure.Why.find("tlecmb2.dat was not written: in combination C000, it is a combination of 448 bytes; "
                             "Bank C holds combinations of 352 bytes."),
            std::string::npos);
}

TEST(WorkingStore, TheExitWriteWritesOnlyTheFilesThatChanged) {
  test::TempDir dir;
  std::vector<fs::path> files;
  {
    Application app(dir.path());
    app.ChooseModel(kModelTriton, false);
    LoadWorkingStore(app);
    ASSERT_TRUE(SaveStoreAtExit(app));  // the first exit writes the whole store
    const ModelProfile& p = app.Profile();
    for (int n = 0; n < p.ProgramBankCount; ++n) files.push_back(ProgramBankStorePath(dir.path(), p, n));
    for (int n = 0; n < p.CombiBankCount; ++n) files.push_back(CombiBankStorePath(dir.path(), p, n));
    files.push_back(DrumKitStorePath(dir.path(), p));
    files.push_back(PatternStorePath(dir.path(), p));
    files.push_back(GlobalStorePath(dir.path(), p));
  }
  for (const fs::path& f : files) ASSERT_TRUE(fs::exists(f)) << f;
  const fs::path received = dir.path() / "tkbprg2.dat", damaged = dir.path() / "tkbcmb1.dat";
  ASSERT_TRUE(WriteWholeFile(damaged, "cut short"));
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto age = [&] {
    for (const fs::path& f : files) fs::last_write_time(f, old);
  };
  auto written = [&] {
    std::vector<std::string> names;
    for (const fs::path& f : files)
      if (fs::last_write_time(f) != old) names.push_back(f.filename().string());
    return names;
  };
  age();

  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingStore(app);
  Bytes bank;
  for (int k = 0; k < 128; ++k) bank += FormedProgram(540, k);
  ASSERT_EQ(app.Receive().Receivers().StoreProgramBank(2, bank), "");
  ASSERT_TRUE(SaveStoreAtExit(app));
  EXPECT_EQ(written(), (std::vector<std::string>{"tkbprg2.dat", "tkbcmb1.dat"}));
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(received, text));
  EXPECT_EQ(text, bank);
  EXPECT_EQ(fs::file_size(damaged), fs::file_size(dir.path() / "tkbcmb0.dat"));
  EXPECT_TRUE(Temporaries(dir.path()).empty());

  // Nothing changed since: nothing is written.
  age();
  ASSERT_TRUE(SaveStoreAtExit(app));
  EXPECT_TRUE(written().empty());

  // A kit, a pattern and the global data changed in the editor only: their
  // three files are written whole and load back.
  const ModelProfile& p = app.Profile();
  ASSERT_EQ(app.Image().PutDrumKit(5, FormedDrumKit(5)), "");
  ASSERT_EQ(app.Image().PutPattern(p.FirstUserPattern + 3, FormedPattern(3)), "");
  Bytes global = app.Image().GlobalData();
  rec::Set(global, 1, 200);
  ASSERT_EQ(app.Image().PutGlobal(global), "");
  ASSERT_TRUE(SaveStoreAtExit(app));
  EXPECT_EQ(written(), (std::vector<std::string>{"tkbdrk.dat", "tkbarp.dat", "tkbglb.dat"}));
  ModelProfile p2 = Profile(kModelTriton);
  Loaded next(p2);
  LoadAll(dir.path(), p2, next);
  EXPECT_TRUE(next.result.DrumKits && next.result.Patterns && next.result.Global);
  EXPECT_EQ(next.image.DrumKit(5), FormedDrumKit(5));
  EXPECT_EQ(next.image.Pattern(p.FirstUserPattern + 3), FormedPattern(3));
  EXPECT_EQ(next.image.GlobalData(), app.Image().GlobalData());

  // A kit or pattern file in the other forms the readers take (a bank dump)
  // holding what the editor holds is left as it is.
  ASSERT_TRUE(WriteWholeFile(files[files.size() - 3], test::DrumKitBankFile(p, app.Image(), true)));
  ASSERT_TRUE(WriteWholeFile(files[files.size() - 2], test::PatternBankFile(p, app.Image(), true)));
  age();
  ASSERT_TRUE(SaveStoreAtExit(app));
  EXPECT_TRUE(written().empty());
  // A record that differs is written, in the store's own form.
  ASSERT_EQ(app.Image().PutDrumKit(6, FormedDrumKit(6)), "");
  ASSERT_TRUE(SaveStoreAtExit(app));
  EXPECT_EQ(written(), std::vector<std::string>{"tkbdrk.dat"});
  EXPECT_EQ(fs::file_size(files[files.size() - 3]), static_cast<std::uintmax_t>(DrumKitStoreSize(p)));
}

// The places edited since they came from the instrument are kept with the
// store at exit and edited again once it is read; a store read with no list,
// or a damaged one, marks nothing, whatever its records. A damaged list is
// named at start as a damaged store file is, and kept as NAME.bad.
TEST(WorkingStore, TheEditedPlacesAreKeptOverARestart) {
  test::TempDir dir;
  const ModelProfile& p = Profile(kModelTriton);
  {
    Application app(dir.path());
    app.ChooseModel(kModelTriton, false);
    LoadWorkingStore(app);
    EXPECT_TRUE(app.Image().Edited() == TritonImage::EditedPlaces{}) << "what the store holds is no edit";
    ASSERT_EQ(app.Image().PutProgram(0, 11, FormedProgram(540, 11)), "");
    Bytes moss = MakeInitialMossProgram();
    moss[0] = 'Z';
    ASSERT_EQ(app.Image().PutProgram(kMossBank, 2, moss), "");
    ASSERT_EQ(app.Image().PutCombi(2, 127, FormedCombi(448, 4)), "");
    ASSERT_EQ(app.Image().PutDrumKit(2, FormedDrumKit(2)), "");
    ASSERT_EQ(app.Image().PutPattern(p.FirstUserPattern + 3, FormedPattern(3)), "");
    Bytes global = app.Image().GlobalData();
    rec::Set(global, 1, 200);
    ASSERT_EQ(app.Image().PutGlobal(global), "");
    ASSERT_TRUE(SaveStoreAtExit(app));
  }
  RecordingPrompts prompts;
  const auto restarted = [&dir, &prompts] {
    prompts.Messages.clear();
    auto app = std::make_unique<Application>(dir.path(), TimerFactory{}, &prompts);
    app->ChooseModel(kModelTriton, false);
    LoadWorkingStore(*app);
    // (The GM file's message: it is missing here.)
    std::erase_if(prompts.Messages, [](const std::string& m) { return m.find(kGmBankFileName) != std::string::npos; });
    return app;
  };
  {
    const auto app = restarted();
    const TritonImage::EditedPlaces marks = app->Image().Edited();
    EXPECT_EQ(marks.Programs, (std::set<std::pair<int, int>>{{0, 11}, {kMossBank, 2}}));
    EXPECT_EQ(marks.Combis, (std::set<std::pair<int, int>>{{2, 127}}));
    EXPECT_EQ(marks.Kits, std::set<int>{2});
    EXPECT_EQ(marks.Patterns, std::set<int>{p.FirstUserPattern + 3});
    EXPECT_TRUE(marks.Global);
  }
  const fs::path list = EditedPlacesStorePath(dir.path(), p);
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(list, text));
  EXPECT_TRUE(prompts.Messages.empty());
  const Bytes tooLong(static_cast<std::size_t>(kTextFileCap.Max) + 1, 'x');
  for (const std::string& damaged :
       {text.substr(1), text + "program 0\n", text + "drum kit 1000\n", Bytes("\0\1", 2), tooLong}) {
    ASSERT_TRUE(WriteWholeFile(list, damaged));
    EXPECT_TRUE(restarted()->Image().Edited() == TritonImage::EditedPlaces{}) << damaged;
    // One file, said as one.
    EXPECT_EQ(prompts.Messages,
              std::vector<std::string>{
                  "This file of the working folder was damaged and was replaced by initial data:\n\n"
                  "tkbedited.txt (kept as tkbedited.txt.bad): it is not a list of places; no place counts as changed "
                  "in the editor"});
    Bytes kept;
    ASSERT_TRUE(ReadWholeFile(dir.path() / "tkbedited.txt.bad", kept));
    EXPECT_EQ(kept, damaged);
    EXPECT_FALSE(fs::exists(list));
  }
  EXPECT_TRUE(restarted()->Image().Edited() == TritonImage::EditedPlaces{});
  EXPECT_TRUE(prompts.Messages.empty()) << "a missing list is no damage";
}

// A file of the edits cut anywhere short of its end is told from a whole
// one, never taken as whole nor as no such file: the edits before the cut
// that it holds whole are read, and the others its first line names are
// lost. Cut within its first line it can name none. A whole file reads
// back as written; one with more after its edits is no such file.
TEST(WorkingStore, AFileOfEditsCutAnywhereIsToldFromAWholeOne) {
  for (const std::vector<KeptEdit>& written :
       {std::vector<KeptEdit>{KeptEdit{true, 1, 5, FormedProgram(540, 5)}, KeptEdit{false, -1, -1, FormedCombi(448, 7)}},
        std::vector<KeptEdit>{KeptEdit{false, 0, 7, FormedCombi(448, 7)}}, std::vector<KeptEdit>{}}) {
    SCOPED_TRACE(std::to_string(written.size()) + " edits");
    const std::string text = KeptEditsText(written);
    std::vector<KeptEdit> read, lost;
    ASSERT_EQ(ReadKeptEdits(text, read, &lost), KeptEditsFile::Whole);
    EXPECT_EQ(read, written);
    EXPECT_TRUE(lost.empty());
    EXPECT_EQ(ReadKeptEdits(text + "program 1 6 1\nx\n", read), KeptEditsFile::NotEdits);
    const std::size_t header = text.find('\n') + 1;
    for (std::size_t length = 0; length < text.size(); ++length) {
      SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
      read.clear();
      lost.clear();
      ASSERT_EQ(ReadKeptEdits(text.substr(0, length), read, &lost), KeptEditsFile::Cut);
      EXPECT_FALSE(ParseKeptEdits(text.substr(0, length), read));
      if (length < header) {
        EXPECT_TRUE(read.empty() && lost.empty());
        continue;
      }
      // Each edit is read or lost, in the file's order; a lost one without
      // its record.
      ASSERT_EQ(read.size() + lost.size(), written.size());
      ASSERT_FALSE(lost.empty());
      for (std::size_t i = 0; i < written.size(); ++i) {
        const KeptEdit& e = i < read.size() ? read[i] : lost[i - read.size()];
        EXPECT_EQ(e.Programs, written[i].Programs);
        EXPECT_EQ(e.Bank, written[i].Bank);
        EXPECT_EQ(e.Number, written[i].Number);
        EXPECT_EQ(e.Record, i < read.size() ? written[i].Record : Bytes());
      }
    }
  }
}

// On the models whose store keeps more kits than a drum kit bank file holds,
// an older file of the bank's size is taken as it is while the kits past it
// stay empty.
TEST(WorkingStore, AnOlderShortKitFileIsKeptUntilAKitPastItChanges) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTritonStudio, false);
  const ModelProfile& p = app.Profile();
  ASSERT_GT(DrumKitStoreSize(p), p.DrumKitBankSize);
  Bytes older;
  for (int k = 0; k < 64; ++k) older += FormedDrumKit(1000 + k);
  ASSERT_EQ(static_cast<int>(older.size()), p.DrumKitBankSize);
  const fs::path kits = DrumKitStorePath(dir.path(), p);
  ASSERT_TRUE(WriteWholeFile(kits, older));
  LoadExbBanksFromStore(app.WorkingFolder(), app.Profile(), app.Image());
  LoadWorkingStore(app);
  ASSERT_EQ(app.Image().DrumKit(63), FormedDrumKit(1063));
  ASSERT_TRUE(SaveStoreAtExit(app));
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(kits, text));
  EXPECT_EQ(text, older);
  ASSERT_EQ(app.Image().PutDrumKit(100, FormedDrumKit(100)), "");
  ASSERT_TRUE(SaveStoreAtExit(app));
  ASSERT_TRUE(ReadWholeFile(kits, text));
  ASSERT_EQ(static_cast<int>(text.size()), DrumKitStoreSize(p));
  EXPECT_EQ(text.substr(0, older.size()), older);
  EXPECT_EQ(rec::Mid(text, 1 + 100 * 4112, 4112), FormedDrumKit(100));
}

// A file-size limit (ulimit -f) met by the exit write is a write error like
// a full disk: the write names the files, and the old files stay whole. Run in a child process, which alone gets the limit.
TEST(WorkingStore, AFileSizeLimitIsReportedLikeAFullDisk) {
  test::TempDir dir;
  Bytes before;
  {
    Application app(dir.path());
    app.ChooseModel(kModelTriton, false);
    LoadWorkingStore(app);
    ASSERT_TRUE(SaveStoreAtExit(app));
    ASSERT_TRUE(ReadWholeFile(dir.path() / "tkbprg0.dat", before));
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    RecordingPrompts prompts;
    Application app(dir.path(), {}, &prompts);
    app.ChooseModel(kModelTriton, false);
    LoadWorkingStore(app);
    prompts.Messages.clear();
    int rc = 0;
    if (!app.Image().PutProgram(0, 0, FormedProgram(540, 1)).empty()) rc |= 4;
    StoreWriteFailure failure;
    if (SaveStoreAtExit(app, &failure)) rc |= 1;
    if (failure.Parts != std::vector<std::string>{"the program banks"} ||
        failure.Why.find("tkbprg0.dat: File too large") == std::string::npos)
      rc |= 2;
    ::_exit(rc);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write reported success, 2: what it names, 4: the image refused the program";
  Bytes after;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "tkbprg0.dat", after));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(Temporaries(dir.path()).empty());
}

}  // namespace
}  // namespace pel
