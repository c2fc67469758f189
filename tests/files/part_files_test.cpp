#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/item_placement.h"
#include "app/prompts.h"
#include "app/settings.h"
#include "app/text_helpers.h"
#include "banks/category_library.h"
#include "banks/phantom_banks.h"
#include "banks/working_store.h"
#include "files/bank_manager.h"
#include "files/image_parts.h"
#include "files/part_files.h"
#include "shell/main_commands.h"
#include "support/bank_file_fixtures.h"
#include "support/fifo_reader.h"
#include "support/other_form_files.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::PatternedRecord;

// Everything an image holds, record by record, with its flags and counts:
// what a refused file must leave as it was.
std::vector<Bytes> Contents(const TritonImage& image) {
  std::vector<Bytes> out;
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) {
    out.insert(out.end(), image.ProgramBank(b).begin(), image.ProgramBank(b).end());
    out.push_back(image.ProgramBankPresent(b) ? "program bank held" : "no program bank");
  }
  for (int b = 0; b < TritonImage::kCombiBanks; ++b) {
    out.insert(out.end(), image.CombiBank(b).begin(), image.CombiBank(b).end());
    out.push_back(image.CombiBankPresent(b) ? "combination bank held" : "no combination bank");
  }
  for (int k = 0; k < TritonImage::kMaxDrumKits; ++k) out.push_back(image.DrumKit(k));
  for (int n = 0; n < TritonImage::kMaxPatterns; ++n) out.push_back(image.Pattern(n));
  out.push_back(image.GlobalData());
  out.push_back(std::to_string(image.LastDrumKit()) + (image.DrumKitsPresent() ? " kits" : " no kits") + " / " +
                std::to_string(image.LastPattern()) + (image.PatternsPresent() ? " patterns" : " no patterns") +
                (image.GlobalPresent() ? " / global" : " / no global"));
  return out;
}

class PartFiles : public ::testing::Test {
 protected:
  void Model(int code, bool extreme = false) {
    app.ChooseModel(code, extreme);
    app.FileDialogs().SetChooser(&chooser);
  }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  std::string Write(const std::string& name, const Bytes& data) {
    EXPECT_TRUE(WriteWholeFile(dir.path() / name, data));
    return Path(name);
  }
  Bytes Read(const std::string& name) const {
    Bytes text;
    ReadWholeFile(dir.path() / name, text);
    return text;
  }
  // A record differing for every seed; kits and patterns of their kind's form.
  static Bytes Record(int size, int seed) {
    if (size == 4112) return test::FormedDrumKit(seed);
    if (size == 320) return test::FormedPattern(seed);
    return PatternedRecord(size, seed);
  }
  Bytes Records(int count, int size) {
    Bytes out;
    for (int k = 0; k < count; ++k) out += Record(size, k);
    return out;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  ScriptedFileChooser chooser;
};

// A kit file holding fewer kits than the model replaces those it holds: the
// others keep what they held (nothing, in an image holding no kits: nothing
// made up stands in); the message says how many the file holds either way.
// One holding more takes its first ones and names the rest left out.
TEST_F(PartFiles, AShortKitFileReplacesTheKitsItHoldsAndACutOneSaysSo) {
  Model(kModelTriton);
  TritonImage image(app.Profile(), RecordWidth::Model);
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindDrumKitsLoad, Write("one.dkb", Records(1, 4112))));
  EXPECT_EQ(image.LastDrumKit(), 63);
  EXPECT_EQ(image.DrumKit(0), Record(4112, 0));
  EXPECT_TRUE(image.DrumKit(63).empty());
  EXPECT_EQ(image.DrumKitTitle, Path("one.dkb"));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("one.dkb") +
                                                       "\nThis file holds 1 drum kit; the Triton KBD has 64.\n"
                                                       "Drum kit 000 was taken; 001-063 held nothing."});
  prompts.Messages.clear();
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindDrumKitsLoad, Write("many.dkb", Records(70, 4112))));
  EXPECT_EQ(image.LastDrumKit(), 63);
  EXPECT_EQ(image.DrumKit(63), Record(4112, 63));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("many.dkb") +
                                                       "\nThis file holds 70 drum kits; the Triton KBD has 64.\n"
                                                       "Drum kits 000-063 were taken; 064-069 were left out."});
  prompts.Messages.clear();
  ASSERT_TRUE(
      ReadPartFile(app, image, 0, kKindDrumKitsLoad, Write("two.dkb", Record(4112, 500) + Record(4112, 501))));
  EXPECT_EQ(image.LastDrumKit(), 63);
  EXPECT_EQ(image.DrumKit(1), Record(4112, 501));
  for (int k = 2; k < 64; ++k) EXPECT_EQ(image.DrumKit(k), Record(4112, k)) << k;
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("two.dkb") +
                                                       "\nThis file holds 2 drum kits; the Triton KBD has 64.\n"
                                                       "Drum kits 000-001 were taken; 002-063 were left as they were."});
  prompts.Messages.clear();
  const TritonImage before = image;
  EXPECT_FALSE(ReadPartFile(app, image, 0, kKindDrumKitsLoad, Write("odd.dkb", Bytes(4113, 'x'))));
  EXPECT_TRUE(Contents(image) == Contents(before));
  EXPECT_EQ(image.DrumKitTitle, Path("two.dkb"));
}

// The one message of a kit or pattern file of another count names what it
// holds against the places, which were taken, which were left as they were,
// which held nothing (never "left as they were") and which had no place, in
// the model's numbers (from 000).
TEST_F(PartFiles, TheCountMessageSaysWhatWasTakenKeptAndLeftOut) {
  struct Case {
    int kind, held, count;
    int heldBefore;  // the places 000 on that held something before
    const char* tail;
  };
  const Case cases[] = {
      {kKindDrumKitsLoad, 1, 144, 144,
       "This file holds 1 drum kit; the Triton Studio has 144.\nDrum kit 000 was taken; 001-143 were left as they were."},
      {kKindDrumKitsLoad, 143, 144, 144,
       "This file holds 143 drum kits; the Triton Studio has 144.\nDrum kits 000-142 were taken; 143 was left as it "
       "was."},
      {kKindPatternsLoad, 200, 507, 507,
       "This file holds 200 patterns; the Triton Studio has 507.\nUser patterns 000-199 were taken; 200-506 were left "
       "as they were."},
      {kKindDrumKitsLoad, 144, 64, 0,
       "This file holds 144 drum kits; the Triton Studio has 64.\nDrum kits 000-063 were taken; 064-143 were left out."},
      {kKindPatternsLoad, 233, 232, 232,
       "This file holds 233 patterns; the Triton Studio has 232.\nUser patterns 000-231 were taken; 232 was left out."},
      {kKindDrumKitsLoad, 16, 64, 0,
       "This file holds 16 drum kits; the Triton Studio has 64.\nDrum kits 000-015 were taken; 016-063 held nothing."},
      {kKindDrumKitsLoad, 1, 144, 1,
       "This file holds 1 drum kit; the Triton Studio has 144.\nDrum kit 000 was taken; 001-143 held nothing."},
      {kKindPatternsLoad, 200, 507, 300,
       "This file holds 200 patterns; the Triton Studio has 507.\nUser patterns 000-199 were taken; 200-299 were left "
       "as they were; 300-506 held nothing."},
      {kKindDrumKitsLoad, 143, 144, 143,
       "This file holds 143 drum kits; the Triton Studio has 144.\nDrum kits 000-142 were taken; 143 held nothing."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartFileCountMessage("/f", c.kind, c.held, c.count, "the Triton Studio has",
                                   [&c](int n) { return n < c.heldBefore; }),
              std::string("/f\n") + c.tail);
  // The sentence of any placement: runs of numbers, one clause each.
  std::map<int, Bytes> items;
  for (const int n : {32, 33, 34, 40, 70, 71}) items[n] = "x";
  EXPECT_EQ(ItemPlacementSentence(NumberedItem::DrumKit, PlaceNumberedItems(items, 64)),
            "Drum kits 032-034 and 040 were taken; 000-031, 035-039 and 041-063 were left as they were; 070-071 "
            "were left out.");
  EXPECT_EQ(ItemPlacementSentence(NumberedItem::DrumKit,
                                  PlaceNumberedItems(items, 64, [](int n) { return n >= 10 && n < 36; })),
            "Drum kits 032-034 and 040 were taken; 010-031 and 035 were left as they were; 000-009, 036-039 and "
            "041-063 held nothing; 070-071 were left out.");
  EXPECT_EQ(ItemPlacementSentence(NumberedItem::Pattern, PlaceNumberedItems({{5, "x"}}, 3, [](int) { return false; })),
            "User patterns 000-002 held nothing; 005 was left out.");
  EXPECT_EQ(ItemPlacementSentence(NumberedItem::Pattern, PlaceNumberedItems({{5, "x"}}, 3)),
            "User patterns 000-002 were left as they were; 005 was left out.");
  EXPECT_EQ(ItemPlacementSentence(NumberedItem::Pattern, PlaceNumberedItems({{0, "x"}, {1, "y"}}, 2)), "");
}

// A kit or pattern file keeps the count of the image it enters, the
// editor's or a Bank Manager image's: the model's. A file holding more has
// the rest named left out, a short one replaces only what it holds, and
// either says so once; the saves write every item the image holds and load
// back whole.
TEST_F(PartFiles, KitAndPatternFilesKeepTheImagesCount) {
  Model(kModelTritonLE);
  const ModelProfile& p = app.Profile();
  struct Case {
    const char* what;
    int load, save, size, model;
  };
  const Case cases[] = {{"kits", kKindDrumKitsLoad, kKindDrumKitsSave, 4112, 24},
                        {"patterns", kKindPatternsLoad, kKindPatternsSave, 320, 216}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool kits = c.load == kKindDrumKitsLoad;
    TritonImage saved(p, RecordWidth::Full);
    std::vector<Bytes> items;
    for (int k = 0; k < c.model; ++k) items.push_back(Record(c.size, k));
    ASSERT_EQ(kits ? saved.PutDrumKits(std::move(items)) : saved.PutPatterns(std::move(items)), "");
    ASSERT_NE(kits ? saved.PutNumberedDrumKits({{c.model, Record(c.size, 0)}})
                   : saved.PutNumberedPatterns({{c.model, Record(c.size, 0)}}),
              "")
        << "no place past the model's";
    const auto part = [&](const TritonImage& image) { return kits ? DrumKitPartData(image) : PatternPartData(p, image); };
    const auto last = [&](const TritonImage& image) { return kits ? image.LastDrumKit() : image.LastPattern(); };
    prompts.Messages.clear();
    chooser.Answers = {Path("all")};
    ASSERT_TRUE(SavePartToFile(app, saved, 0, c.save));
    ASSERT_EQ(Read("all").size(), static_cast<std::size_t>(c.model) * static_cast<std::size_t>(c.size));

    // Into a Bank Manager image, dropped on its grid: all of them, nothing said.
    BankManager manager(app);
    manager.CurrentImage = 0;
    app.BankManagerFile(0).Emptied();
    const TritonImage& loaded = manager.Image();
    const int grid = kits ? 2 : 3;
    manager.LoadDroppedFile(Path("all"), grid);
    EXPECT_EQ(last(loaded), c.model - 1);
    EXPECT_TRUE(part(loaded) == part(saved));
    EXPECT_TRUE(prompts.Messages.empty());

    // More than the model's: the count stays, the rest is named left out,
    // in the Bank Manager image and the editor's alike.
    Write("more", Read("all") + Record(c.size, 5000) + Record(c.size, 5001));
    const PlaceHeld everyPlaceHeld = [](int) { return true; };
    const std::string more =
        PartFileCountMessage(Path("more"), c.load, c.model + 2, c.model, "the Triton LE has", everyPlaceHeld);
    EXPECT_NE(more.find(Digits3(c.model) + "-" + Digits3(c.model + 1) + " were left out."),
              std::string::npos)
        << more;
    manager.LoadDroppedFile(Path("more"), grid);
    EXPECT_EQ(last(loaded), c.model - 1);
    EXPECT_TRUE(part(loaded) == part(saved));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{more});
    TritonImage editor(p, RecordWidth::Model);
    prompts.Messages.clear();
    ASSERT_TRUE(ReadPartFile(app, editor, 0, c.load, Path("more")));
    EXPECT_EQ(last(editor), c.model - 1);
    EXPECT_TRUE(part(editor) == part(saved));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{more});
    EXPECT_TRUE(kits ? editor.DrumKit(c.model).empty() : editor.Pattern(p.FirstUserPattern + c.model).empty())
        << "nothing past the user places";

    // A short file replaces those it holds and leaves the others, and says so.
    prompts.Messages.clear();
    const Bytes threeItems = Record(c.size, 900) + Record(c.size, 901) + Record(c.size, 902);
    Write("three", threeItems);
    manager.LoadDroppedFile(Path("three"), grid);
    EXPECT_EQ(last(loaded), c.model - 1);
    const std::size_t three = 3 * static_cast<std::size_t>(c.size);
    EXPECT_TRUE(part(loaded).substr(0, three) == threeItems);
    EXPECT_TRUE(part(loaded).substr(three) == part(saved).substr(three));
    const std::string short3 =
        PartFileCountMessage(Path("three"), c.load, 3, c.model, "the Triton LE has", everyPlaceHeld);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{short3});
    prompts.Messages.clear();
    ASSERT_TRUE(ReadPartFile(app, editor, 0, c.load, Path("three")));
    EXPECT_EQ(last(editor), c.model - 1);
    EXPECT_TRUE(part(editor).substr(three) == part(saved).substr(three));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{short3});

    // A short file into an image that held none: its items only, the
    // places after them said to hold nothing (not "left as they were"),
    // and a save writes them, nothing made up after them.
    TritonImage fresh(p, RecordWidth::Full);
    prompts.Messages.clear();
    ASSERT_TRUE(ReadPartFile(app, fresh, 0, c.load, Path("three")));
    EXPECT_TRUE(part(fresh) == threeItems);
    EXPECT_EQ(prompts.Messages,
              std::vector<std::string>{Path("three") + "\nThis file holds 3 " + (kits ? "drum kits" : "patterns") +
                                       "; the Triton LE has " + std::to_string(c.model) + ".\n" +
                                       (kits ? "Drum kits" : "User patterns") + " 000-002 were taken; 003-" +
                                       Digits3(c.model - 1) + " held nothing."});
    chooser.Answers = {Path("again")};
    ASSERT_TRUE(SavePartToFile(app, fresh, 0, c.save));
    EXPECT_TRUE(Read("again") == threeItems);
  }
}

// A whole-image file chosen in the file chooser that is not taken says why,
// the chooser comes back, and the image, its title and the recent files stay
// as they were. Only a missing file is "not found" elsewhere (the recent
// files entries); here it cannot be read like a folder or a FIFO.
TEST_F(PartFiles, AWholeImageFileThatIsNotTakenSaysWhy) {
  Model(kModelTriton);
  TritonImage image(app.Profile(), RecordWidth::Full);
  ASSERT_EQ(image.PutDrumKits({Record(4112, 1)}), "");
  image.FileTitle = Path("before.tri");
  app.State().RecentFiles = {Path("before.tri")};
  fs::create_directory(dir.path() / "folder.tri");
  ASSERT_TRUE(test::MakeFifo(dir.path() / "fifo.tri"));
  Write("empty.tri", "");
  Write("odd.tri", "Pelmoranth P 1.2.3 and nothing that lines up EndDataI");
  // A PCG file of one program bank, cut inside its fourth program.
  Bytes pcg = "KORG" + rec::Of({0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}) + "PCG1" + rec::Of({0, 1, 0x0E, 0x1C}) + "PRG1" +
              rec::Of({0, 1, 0x0E, 0x14}) + "PBK1" + rec::Of({0, 1, 0x0E, 0x0C, 0, 0, 0, 128, 0, 0, 2, 0x1C, 0, 0, 0, 2});
  pcg += Records(3, 540) + Bytes(100, 'x');
  Write("cut.pcg", pcg);
  struct Case {
    const char* name;
    ImageFileRead read;
    std::string message;
  };
  const Case cases[] = {{"missing.tri", ImageFileRead::Missing, FileUnreadableMessage(Path("missing.tri"))},
                        {"folder.tri", ImageFileRead::Unreadable, FileUnreadableMessage(Path("folder.tri"))},
                        {"fifo.tri", ImageFileRead::Unreadable, FileUnreadableMessage(Path("fifo.tri"))},
                        {"empty.tri", ImageFileRead::Empty, Path("empty.tri") + "\nThis File is Empty!\nNot loaded."},
                        {"odd.tri", ImageFileRead::NotSupported, "This File is not supported!\nNot loaded."},
                        {"cut.pcg", ImageFileRead::CutShort,
                         Path("cut.pcg") + "\nThis PCG File is cut short!\nThe file ends inside Program Bank C: 3 of "
                         "its 128 programs are there.\nThis file cannot be loaded."}};
  const TritonImage before = image;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(test::ReturnsWithoutWaiting(dir.path() / c.name, [&] {
      EXPECT_EQ(ReadImagePartFile(app, image, Path(c.name)), c.read);
    }));
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {Path(c.name), std::nullopt};
    std::string title = image.FileTitle;
    EXPECT_TRUE(test::ReturnsWithoutWaiting(dir.path() / c.name, [&] {
      EXPECT_FALSE(LoadPartFromFile(app, image, 0, kKindImageLoad, title));
    }));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.message});
    EXPECT_EQ(chooser.Shown.size(), 2u);
    EXPECT_EQ(image.DrumKit(0), before.DrumKit(0));
    EXPECT_EQ(image.FileTitle, Path("before.tri"));
    EXPECT_EQ(app.State().RecentFiles, std::vector<std::string>{Path("before.tri")});
  }
}

// A file of no bytes (a transfer that broke off leaves one) empties nothing:
// every part kind refuses it with its message, into the editor's image and
// into another whole image alike (a Bank Manager image's roads are the
// window tests'), and the image and its titles stay.
TEST_F(PartFiles, AFileOfNoBytesIsRefusedForEveryPart) {
  Model(kModelTriton);
  LoadWorkingStore(app);
  const std::string empty = Write("empty.bin", "");
  TritonImage working = MakeImageFromEditor(app.Image());
  for (TritonImage* image : {&app.Image(), &working}) {
    ASSERT_EQ(image->PutDrumKit(3, Record(4112, 3)), "");
    ASSERT_EQ(image->PutPattern(app.Profile().FirstUserPattern + 3, Record(320, 3)), "");
    ASSERT_EQ(image->PutProgram(1, 3, test::FormedProgram(image->ProgramSlotSize(1), 3)), "");
    for (const int kind : {kKindDrumKitsLoad, kKindPatternsLoad, kKindProgramBankLoad, kKindMossBankLoad,
                           kKindCombiBankLoad, kKindGlobalLoad}) {
      SCOPED_TRACE(kind);
      const TritonImage before = *image;
      prompts.Messages.clear();
      const int bank = kind == kKindMossBankLoad ? kMossBank : 1;
      EXPECT_FALSE(ReadPartFile(app, *image, bank, kind, empty));
      EXPECT_EQ(prompts.Messages, std::vector<std::string>{empty + "\nThis File is Empty!\nNot loaded."});
      EXPECT_TRUE(Contents(*image) == Contents(before));
      EXPECT_EQ(image->DrumKitTitle, before.DrumKitTitle);
      EXPECT_EQ(image->PatternTitle, before.PatternTitle);
      EXPECT_EQ(image->ProgramBankTitle, before.ProgramBankTitle);
    }
  }
}

TEST_F(PartFiles, RackTakesAllItsKitsAndOldSixtyFourKitFiles) {
  Model(kModelTritonRack);
  TritonImage image(app.Profile(), RecordWidth::Model);
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindDrumKitsLoad, Write("old.dkb", Records(64, 4112))));
  EXPECT_EQ(image.LastDrumKit(), 143);
  EXPECT_EQ(image.DrumKit(63), Record(4112, 63));
  EXPECT_TRUE(image.DrumKit(64).empty());
  EXPECT_EQ(DrumKitPartData(image).size(), 64u * 4112) << "the kits held, nothing made up";
}

TEST_F(PartFiles, KitAndPatternBanksInSysExForm) {
  Model(kModelTriton);
  const Bytes kits = Records(24, 4112), patterns = Records(216, 320);
  const Bytes kitFile = BuildSysExMessage(app.Profile(), 0x52, rec::Of({0, 0, 0}), kits);
  const Bytes patternFile = BuildSysExMessage(app.Profile(), 0x69, rec::Of({0, 0, 0}), patterns);
  ASSERT_EQ(kitFile.size(), 112796u);
  ASSERT_EQ(patternFile.size(), 79004u);
  TritonImage image(app.Profile(), RecordWidth::Model);
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindDrumKitsLoad, Write("k.syx", kitFile)));
  EXPECT_EQ(image.DrumKit(23), Record(4112, 23));
  EXPECT_TRUE(image.DrumKit(24).empty());
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindPatternsLoad, Write("p.syx", patternFile)));
  EXPECT_EQ(image.LastPattern(), 231);
  EXPECT_EQ(image.Pattern(5 + 215), Record(320, 215));
  EXPECT_TRUE(image.Pattern(5 + 216).empty());
}

// A global file of the other model's size is taken at this model's size and
// says how many bytes it held: a longer one is cut.
TEST_F(PartFiles, GlobalFilesOfEitherSize) {
  Model(kModelTriton);
  TritonImage image(app.Profile(), RecordWidth::Model);
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindGlobalLoad, Write("s.gbl", PatternedRecord(870, 1))));
  EXPECT_EQ(image.GlobalData(), PatternedRecord(870, 1).substr(0, 850));
  EXPECT_EQ(image.GlobalTitle, Path("s.gbl"));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{Path("s.gbl") +
                                                       "\nThis file holds 870 bytes of global data; the Triton KBD has "
                                                       "850.\nIts first 850 were loaded; its last 20 were left out."});
  prompts.Messages.clear();
  EXPECT_FALSE(ReadPartFile(app, image, 0, kKindGlobalLoad, Write("b.gbl", Bytes(851, 'x'))));
  EXPECT_FALSE(ReadPartFile(app, image, 0, kKindGlobalLoad, Path("missing.gbl")));
  // Into the editor's image the category names follow.
  Bytes global = MakeInitialGlobal(kModelTriton);
  global.replace(328, 16, "My Keys         ");
  ASSERT_TRUE(ReadPartFile(app, app.Image(), 0, kKindGlobalLoad, Write("e.gbl", global)));
  EXPECT_EQ(app.Profile().ProgramCategoryNames[0], "My Keys         ");
  EXPECT_TRUE(prompts.Messages.empty()) << "a file of the model's size says nothing";
}

// An 850-byte global file on a model of 870 bytes leaves the last 20 as
// they were (in an image holding global data); into one holding none they
// are filled as before.
TEST_F(PartFiles, AShortGlobalFileLeavesTheBytesItDoesNotHold) {
  Model(kModelTritonStudio);
  TritonImage image(app.Profile(), RecordWidth::Model);
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindGlobalLoad, Write("full.gbl", PatternedRecord(870, 1))));
  EXPECT_EQ(image.GlobalData(), PatternedRecord(870, 1));
  EXPECT_TRUE(prompts.Messages.empty());
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindGlobalLoad, Write("short.gbl", PatternedRecord(850, 2))));
  EXPECT_EQ(image.GlobalData(), PatternedRecord(850, 2) + PatternedRecord(870, 1).substr(850));
  const std::string held = Path("short.gbl") + "\nThis file holds 850 bytes of global data; the Triton Studio has 870.\n";
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{held + "Bytes 1-850 were loaded; 851-870 were left as they were."});
  prompts.Messages.clear();
  TritonImage none(app.Profile(), RecordWidth::Model);
  ASSERT_TRUE(ReadPartFile(app, none, 0, kKindGlobalLoad, Path("short.gbl")));
  EXPECT_EQ(none.GlobalData(), GlobalDataAtModelSize(app.Profile(), PatternedRecord(850, 2)));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{held + "Bytes 1-850 were loaded; 851-870 hold their initial settings."});
}

TEST_F(PartFiles, ARefusedFileBringsTheDialogBack) {
  Model(kModelTriton);
  TritonImage image(app.Profile(), RecordWidth::Model);
  Write("bad.ptb", Bytes(321, 'x'));
  Write("good.ptb", Records(3, 320));
  chooser.Answers = {Path("bad.ptb"), Path("good.ptb")};
  std::string title = image.PatternTitle;
  ASSERT_TRUE(LoadPartFromFile(app, image, 0, kKindPatternsLoad, title));
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(title, Path("good.ptb"));
  EXPECT_EQ(image.Pattern(7), Record(320, 2));
  chooser.Answers = {Path("bad.ptb"), std::nullopt};
  EXPECT_FALSE(LoadPartFromFile(app, image, 0, kKindPatternsLoad, title));
  EXPECT_EQ(title, Path("bad.ptb")) << "the last chosen path stays";
}

TEST_F(PartFiles, PatternsAndKitsAreNotSavedAsSysEx) {
  Model(kModelTriton);
  TritonImage& image = app.Image();
  LoadWorkingStore(app);
  for (int kind : {kKindPatternsSave, kKindDrumKitsSave}) {
    prompts.Messages.clear();
    chooser.Answers = {Path("x.SYX")};
    EXPECT_FALSE(SavePartToFile(app, image, 0, kind));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{kSyxNotSupportedMessage});
    EXPECT_FALSE(fs::exists(dir.path() / "x.SYX"));
  }
  chooser.Answers = {Path("k.dkb"), Path("p.ptb"), Path("g.gbl")};
  EXPECT_TRUE(SavePartToFile(app, image, 0, kKindDrumKitsSave));
  EXPECT_TRUE(SavePartToFile(app, image, 0, kKindPatternsSave));
  EXPECT_TRUE(SavePartToFile(app, image, 0, kKindGlobalSave));
  EXPECT_EQ(Read("k.dkb").size(), 64u * 4112);
  EXPECT_EQ(Read("p.ptb").size(), 232u * 320);
  EXPECT_EQ(Read("g.gbl"), image.GlobalData());
  EXPECT_EQ(image.DrumKitTitle, Path("k.dkb"));
}

TEST_F(PartFiles, MissingPartsAreNamed) {
  Model(kModelTritonStudio);
  const ModelProfile& p = app.Profile();
  TritonImage image(p, RecordWidth::Full);
  struct Case {
    int kind, index;
    std::string message;
  } cases[] = {
      {6, 0, "There is no Program Bank A Loaded!"},
      {6, 6, "Cannot send to GM Bank"},
      {6, 7, "There is no Program Bank EXP-A Loaded!"},
      {6, 9, "There is no Program Bank EXP-C Loaded!"},
      {41, 5, "There is no Moss F Program Bank Loaded!"},
      {8, 2, "There is no Combination Bank C  Loaded!"},
      {8, 5, "There is no Combination Bank EXP-A  Loaded!"},
      {18, 0, "There is no -Globals- Data in current TRM!"},
      {22, 0, "There is no Arp Data in current TRM!"},
      {28, 0, "There is no Drumkit Data in current TRM!"},
      {30, 0, ""},
  };
  for (const Case& c : cases) {
    prompts.Messages.clear();
    EXPECT_EQ(CheckPartPresent(p, image, c.kind, c.index, prompts), !c.message.empty()) << c.kind;
    EXPECT_EQ(prompts.Messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
  ASSERT_EQ(image.PutProgramBank(7, std::vector<Bytes>(128, MakeInitialProgram(kModelTritonStudio))), "");
  ASSERT_EQ(image.PutCombiBank(5, std::vector<Bytes>(128, MakeInitialCombi(kModelTritonStudio))), "");
  ASSERT_EQ(image.PutGlobal(MakeInitialGlobal(kModelTritonStudio)), "");
  EXPECT_FALSE(CheckPartPresent(p, image, 6, 7, prompts));
  EXPECT_FALSE(CheckPartPresent(p, image, 8, 5, prompts));
  EXPECT_FALSE(CheckPartPresent(p, image, 18, 0, prompts));
  // A save of a missing part shows the message and asks for no file.
  prompts.Messages.clear();
  EXPECT_FALSE(SavePartToFile(app, image, 0, kKindPatternsSave));
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(prompts.Messages.size(), 1u);
}

TEST_F(PartFiles, RecentFilesKeepTenNewestFirst) {
  Model(kModelTriton);
  for (int i = 0; i < 11; ++i) AddRecentFile(app, "/data/f" + std::to_string(i) + ".tri");
  std::vector<std::string>& recent = app.State().RecentFiles;
  ASSERT_EQ(recent.size(), 10u);
  EXPECT_EQ(recent.front(), "/data/f10.tri");
  EXPECT_EQ(recent.back(), "/data/f1.tri");
  AddRecentFile(app, "/data/f5.tri");
  EXPECT_EQ(recent.front(), "/data/f5.tri");
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "/data/f5.tri"), 1);
  EXPECT_EQ(recent.size(), 10u);
  EXPECT_EQ(ReadRecentFiles(dir.path()), recent);
}

// A "files.log" that cannot be written: every change of the list says so, in
// the list's own format otherwise, and the list in memory stays right.
TEST_F(PartFiles, ARecentFilesListThatCannotBeWrittenIsReported) {
  Model(kModelTriton);
  const fs::path log = dir.path() / kRecentFilesName;
  fs::create_directory(log);
  AddRecentFile(app, "/data/a.tri");
  AddRecentFile(app, "/data/b.tri");
  EXPECT_EQ(app.State().RecentFiles, (std::vector<std::string>{"/data/b.tri", "/data/a.tri"}));
  const std::string message = "Cannot write " + log.string() + ": Is a directory";
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{message, message}));
  EXPECT_TRUE(fs::is_directory(log));
  // Once it can be written again, the next change writes the whole list.
  fs::remove(log);
  EXPECT_TRUE(SaveRecentFiles(app));
  EXPECT_EQ(Read(kRecentFilesName), "/data/b.tri\r\n/data/a.tri\r\n");
  EXPECT_EQ(prompts.Messages.size(), 2u);
}

TEST_F(PartFiles, WholeImagesSaveAndLoadWithTheirTitles) {
  Model(kModelTritonLE);
  LoadWorkingStore(app);
  ASSERT_EQ(app.Image().PutProgram(2, 3, test::FormedProgram(444, 3)), "");
  TritonImage image = MakeImageFromEditor(app.Image());
  chooser.Answers = {Path("all.tle")};
  ASSERT_TRUE(SavePartToFile(app, image, 0, kKindImageSave, AllDataStamp{"1.0.0", "d", "t"}));
  EXPECT_EQ(Read("all.tle").size(), 617348u);
  EXPECT_EQ(chooser.Shown.back().DefaultExtension, "tle");
  EXPECT_EQ(image.FileTitle, Path("all.tle"));
  EXPECT_EQ(app.State().RecentFiles.front(), Path("all.tle"));

  TritonImage other(app.Profile(), RecordWidth::Full);
  chooser.Answers = {Path("all.tle")};
  std::string title;
  ASSERT_TRUE(LoadPartFromFile(app, other, 0, kKindImageLoad, title));
  EXPECT_EQ(other.Program(2, 3), ConvertProgramToFull(test::FormedProgram(444, 3)));
  EXPECT_EQ(other.FileTitle, Path("all.tle"));

  // A file no reader takes leaves the list and the title; the dialog comes back.
  Write("junk.tri", "not an image");
  chooser.Answers = {Path("junk.tri"), std::nullopt};
  EXPECT_FALSE(LoadPartFromFile(app, other, 0, kKindImageLoad, title));
  EXPECT_EQ(chooser.Shown.size(), 4u);
  EXPECT_EQ(other.FileTitle, Path("all.tle"));
  EXPECT_EQ(app.State().RecentFiles.size(), 1u);
  // An empty file is refused and changes nothing.
  EXPECT_FALSE(ReadPartFile(app, other, 0, kKindImageLoad, Write("empty.tri", "")));
  EXPECT_EQ(other.FileTitle, Path("all.tle"));
  EXPECT_EQ(other.Program(2, 3), ConvertProgramToFull(test::FormedProgram(444, 3)));
  EXPECT_EQ(app.State().RecentFiles.size(), 1u);
}

TEST_F(PartFiles, ImportedPcgFilesAreTitledAsAllDataFiles) {
  PEL_REQUIRE_INSTRUMENT_FILE(pcg, "GUITAR.PCG");
  Model(kModelTriton);
  TritonImage image(app.Profile(), RecordWidth::Full);
  const std::vector<std::string> recent = app.State().RecentFiles;
  ASSERT_TRUE(ReadPartFile(app, image, 0, kKindImageLoad, pcg.string()));
  const std::string path = pcg.string();
  EXPECT_EQ(image.FileTitle, path.substr(0, path.size() - 3) + "tri");
  // Read, not opened yet: the recent files are the image's that takes it.
  EXPECT_EQ(app.State().RecentFiles, recent);
  EXPECT_TRUE(image.ProgramBankPresent(4));
}

TEST_F(PartFiles, SingleDrumKitIsTheCurrentKitNamedAfterIt) {
  Model(kModelTriton);
  LoadWorkingStore(app);
  Bytes kit = Record(4112, 9);
  kit.replace(0, 16, "Brush Kit     /1");
  ASSERT_EQ(app.Image().PutDrumKit(5, kit), "");
  app.State().Edit.CurrentDrumKit = 5;
  chooser.WhileOpen = [&] { EXPECT_EQ(chooser.Shown.back().ProposedName, "005 Brush Kit     _1"); };
  chooser.Answers = {Path("kit.t_d")};
  ASSERT_TRUE(SaveSingleDrumKit(app));
  EXPECT_EQ(Read("kit.t_d"), kit);
  chooser.Answers = {std::nullopt};
  EXPECT_FALSE(SaveSingleDrumKit(app));
}

TEST_F(PartFiles, SaveAllTritonDataOfTheMainWindowWritesTheEditorsImage) {
  Model(kModelTriton);
  LoadWorkingStore(app);
  MainCommands commands(app);
  chooser.Answers = {Path("everything.tri")};
  commands.SaveAllData();
  TritonImage back(app.Profile(), RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(app.Profile(), back, Read("everything.tri"), prompts));
  for (int b = 0; b < 6; ++b) EXPECT_TRUE(back.ProgramBankPresent(b)) << b;
  EXPECT_EQ(back.Program(5, 0).size(), 604u);
  EXPECT_EQ(back.LastDrumKit(), 63);
  EXPECT_EQ(app.Image().FileTitle, Path("everything.tri"));
}

TEST_F(PartFiles, ADropGoesToTheBankManagerWhenItIsThere) {
  Model(kModelTriton);
  MainCommands commands(app);
  commands.FileDropped("/x/y.tri");  // nothing plugged yet: nothing happens
  std::vector<std::string> calls;
  commands.Services.BankManagerAutoLoad = [&](int kind, const std::string& path) {
    calls.push_back(std::to_string(kind) + " " + path);
  };
  commands.FileDropped("/x/y.tri");
  EXPECT_EQ(calls, std::vector<std::string>{"29 /x/y.tri"});
}

// A kit or pattern file is taken only when its records are of their kind's
// form; a bank file only when it looks like no other part. What is refused
// says what it is not, its length, and what it looks like; a file of the
// part's length says which record is of another form, never its length. The
// image stays as it was.
TEST_F(PartFiles, APartFileIsTakenOnlyWhenItsRecordsAreOfThatPartsForm) {
  Model(kModelTriton);
  LoadWorkingStore(app);
  prompts.Messages.clear();
  const ModelProfile& p = app.Profile();
  const auto kits = [](int n) {
    Bytes out;
    for (int k = 0; k < n; ++k) out += test::FormedDrumKit(k);
    return out;
  };
  const auto patterns = [](int n) {
    Bytes out;
    for (int k = 0; k < n; ++k) out += test::FormedPattern(k);
    return out;
  };
  Bytes loudGate = patterns(10);
  rec::Set(loudGate, 2 * 320 + 34 + 6 * 2, 120);  // pattern 3, step 3
  Bytes farMemory = kits(4);
  rec::Set(farMemory, 4112 + 17 + 32 * 36, 200);  // kit 2, key 36, the high sample's memory code
  Bytes programs;
  for (int k = 0; k < 128; ++k) programs += MakeInitialProgram(kModelTriton);
  struct Case {
    const char* name;
    int kind;
    Bytes file;
    std::string detail;
    bool ofForm = false;  // the part's length, a record of another form
  };
  const Case cases[] = {
      {"200 kits as patterns", kKindPatternsLoad, kits(200), "it looks like 200 drum kits"},
      {"a gate above legato", kKindPatternsLoad, loudGate,
       "in pattern 002 of its 10, the gate of step 3 is 120 (gates run to 101)", true},
      {"a memory code past 127", kKindDrumKitsLoad, farMemory,
       "in drum kit 001 of its 4, key 36: the high sample's memory code is 200 (memory codes run to 127)", true},
      {"a program bank as patterns", kKindPatternsLoad, programs, "it looks like a program bank"},
      {"a Triton LE pattern bank as programs", kKindProgramBankLoad, patterns(216), "it looks like 216 patterns"},
      {"kits as combinations", kKindCombiBankLoad, kits(64), "it looks like 64 drum kits"},
      {"a program bank dump as patterns", kKindPatternsLoad, test::SavedProgramBankFile(p, app.Image(), 0, true),
       "it looks like a program bank in SysEx form"},
      {"a pattern dump as kits", kKindDrumKitsLoad, BuildSysExMessage(p, 0x69, rec::Of({0, 0, 0}), patterns(216)),
       "it looks like patterns in SysEx form"},
      {"global data as kits", kKindDrumKitsLoad, MakeInitialGlobal(kModelTriton), "it looks like global data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("part.bin", c.file);
    const TritonImage before = app.Image();
    std::string why;
    EXPECT_FALSE(ReadPartFile(app, app.Image(), 0, c.kind, path, &why));
    if (c.ofForm)
      EXPECT_EQ(why, path + "\nThis file cannot be loaded: " + c.detail + ".");
    else
      EXPECT_EQ(why, path + "\nThis file is not a " + PartFileWhat(p, c.kind) + " (it is " +
                         std::to_string(c.file.size()) + " bytes long); " + c.detail + ".\nNot loaded.");
    EXPECT_TRUE(Contents(app.Image()) == Contents(before));
    EXPECT_EQ(app.Image().PatternTitle, before.PatternTitle);
  }
  EXPECT_TRUE(prompts.Messages.empty());
  // Each of them where it belongs is taken.
  EXPECT_TRUE(ReadPartFile(app, app.Image(), 0, kKindDrumKitsLoad, Write("k.dkb", kits(200))));
  EXPECT_TRUE(ReadPartFile(app, app.Image(), 0, kKindPatternsLoad, Write("p.ptb", patterns(216))));
  EXPECT_TRUE(ReadPartFile(app, app.Image(), 0, kKindProgramBankLoad, Write("a.pbk", programs)));
}

// What the instrument writes is of its form: the kits and patterns of the
// factory PCG files are taken, and their program banks and banks of initial
// programs look like no other part. Read as patterns, the Triton Extreme's
// kits (200 of them, as long as 2,570 patterns) are refused as kits.
TEST_F(PartFiles, TheInstrumentsOwnPartsAreOfTheirForm) {
  const std::vector<test::PcgImage> images = test::InstrumentPcgImages();
  if (images.empty()) GTEST_SKIP() << "no instrument PCG file";
  for (const test::PcgImage& one : images) {
    SCOPED_TRACE(one.name);
    if (one.image.DrumKitsPresent()) {
      EXPECT_EQ(PartRecordsFault(kKindDrumKitsLoad, DrumKitPartData(one.image)), "");
    }
    if (one.image.PatternsPresent()) {
      EXPECT_EQ(PartRecordsFault(kKindPatternsLoad, PatternPartData(one.profile, one.image)), "");
    }
    for (int bank = 0; bank < one.profile.ProgramBankCount; ++bank) {
      if (!one.image.ProgramBankPresent(bank)) continue;
      EXPECT_EQ(PartFileLooksLike(ProgramBankData(one.profile, one.image, bank), kKindProgramBankLoad), "") << bank;
    }
    if (one.name == "Factory_TritonExtreme.PCG") {
      Model(kModelTritonStudio, true);
      const Bytes kits = DrumKitPartData(one.image);
      ASSERT_GE(kits.size(), 144u * 4112);
      const Bytes two = kits + kits.substr(0, 56 * 4112);
      std::string why;
      EXPECT_FALSE(ReadPartFile(app, app.Image(), 0, kKindPatternsLoad, Write("kits.dkb", two), &why));
      EXPECT_NE(why.find("(it is 822400 bytes long); it looks like 200 drum kits."), std::string::npos) << why;
    }
  }
  for (const int model : {kModelTritonLE, kModelTriton, kModelTritonRack, kModelTritonStudio}) {
    const ModelProfile p = test::Profile(model);
    TritonImage initial(p, RecordWidth::Model);
    FillInitialProgramBank(p, initial, 0);
    EXPECT_EQ(PartFileLooksLike(ProgramBankData(p, initial, 0), kKindProgramBankLoad), "") << model;
  }
}

// Whatever is saved loads again: a kit or pattern of another form enters
// the editor's image by no road (a bank file or a single kit file holding
// one is refused, naming it, and the image stays), so the kit and pattern
// saves write what their loads take back.
TEST_F(PartFiles, KitsAndPatternsOfAnotherFormNeverEnterSoWhatIsSavedLoadsAgain) {
  Model(kModelTriton);
  LoadWorkingStore(app);
  prompts.Messages.clear();
  TritonImage& image = app.Image();
  const Bytes kitsBefore = DrumKitPartData(image), patternsBefore = PatternPartData(app.Profile(), image);
  ASSERT_EQ(kitsBefore.size(), 64u * 4112);
  ASSERT_EQ(patternsBefore.size(), 232u * 320);
  Bytes kits = kitsBefore, patterns = patternsBefore;
  rec::Set(kits, 3 * 4112 + 17 + 32 * 60 + 12, 130);  // kit 3, key 60, the low sample's memory code
  rec::Set(patterns, 9 * 320 + 18, 64);               // pattern 9: 64 steps
  const std::string kitFault =
      "in drum kit 003 of its 64, key 60: the low sample's memory code is 130 (memory codes run to 127)";
  const std::string patternFault = "in pattern 009 of its 232, the length is 64 steps (at most 48)";
  const TritonImage before = image;
  std::string why;
  EXPECT_FALSE(ReadPartFile(app, image, 0, kKindDrumKitsLoad, Write("bad.dkb", kits), &why));
  EXPECT_EQ(why.rfind(Path("bad.dkb") + "\n", 0), 0u) << why;
  EXPECT_NE(why.find(kitFault), std::string::npos) << why;
  why.clear();
  EXPECT_FALSE(ReadPartFile(app, image, 0, kKindPatternsLoad, Write("bad.ptb", patterns), &why));
  EXPECT_NE(why.find(patternFault), std::string::npos) << why;
  // The single kit file and the image's own gate refuse the kit alike.
  const Bytes badKit = kits.substr(3 * 4112, 4112);
  Bytes record;
  std::string fault;
  EXPECT_FALSE(ParseSingleDrumKitFile(badKit, record, &fault));
  EXPECT_EQ(fault, "key 60: the low sample's memory code is 130 (memory codes run to 127)");
  EXPECT_EQ(image.PutDrumKit(3, badKit),
            "in drum kit 003, key 60: the low sample's memory code is 130 (memory codes run to 127)");
  EXPECT_TRUE(Contents(image) == Contents(before));
  EXPECT_TRUE(prompts.Messages.empty());

  // What the saves write is what the image holds, and it loads again.
  chooser.Answers = {Path("k.dkb"), Path("p.ptb")};
  ASSERT_TRUE(SavePartToFile(app, image, 0, kKindDrumKitsSave));
  ASSERT_TRUE(SavePartToFile(app, image, 0, kKindPatternsSave));
  EXPECT_EQ(Read("k.dkb"), kitsBefore);
  EXPECT_EQ(Read("p.ptb"), patternsBefore);
  EXPECT_TRUE(ReadPartFile(app, image, 0, kKindDrumKitsLoad, Path("k.dkb")));
  EXPECT_TRUE(ReadPartFile(app, image, 0, kKindPatternsLoad, Path("p.ptb")));
  EXPECT_TRUE(prompts.Messages.empty());
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A program bank the program writes loads again on every road, whatever its
// records hold: a phantom bank taken by Load Bank Data from a bank of zero
// bytes, renamed, sorted and saved raw and as a bank dump (on the Triton
// its 69,120 bytes make 216 patterns of their form; on the Triton LE a bank
// of 27h bytes dumped makes 203). The editor's bank load, the Bank
// Manager's, the phantom banks' Load Bank Data and the program library's
// reader take each file whole.
class PartFilesOfModel : public PartFiles, public ::testing::WithParamInterface<int> {};

TEST_P(PartFilesOfModel, AProgramBankTheProgramSavesLoadsAgainOnEveryRoad) {
  const int model = GetParam();
  Model(model);
  const ModelProfile& p = app.Profile();
  const auto size = static_cast<std::size_t>(p.ProgramRecordLength());
  PhantomBanks& phantoms = app.ProgramPhantoms();
  const Bytes filler(size, model == kModelTriton ? '\0' : '\x27');
  Bytes bank;
  for (int k = 0; k < 128; ++k) bank += filler;
  prompts.Messages.clear();
  chooser.Answers = {Write("cleared.pbk", bank)};
  ASSERT_TRUE(phantoms.LoadBankData(0));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{});
  phantoms.Rename(0, 5, "Mine");
  phantoms.SortByByte(0, 1);
  std::vector<Bytes> records;
  for (int s = 0; s < 128; ++s) records.push_back(phantoms.Slot(0, s));
  ASSERT_EQ(records.back().substr(0, 4), "Mine");
  for (const std::string name : {"saved.pbk", "saved.syx"}) {
    SCOPED_TRACE(name);
    chooser.Answers = {Path(name)};
    ASSERT_TRUE(phantoms.SaveBankDataAs(0));
    const std::string path = Path(name);
    ASSERT_EQ(Read(name).substr(0, 2) == "\xF0\x42", name == "saved.syx");
    prompts.Messages.clear();

    std::string why;
    ASSERT_TRUE(ReadPartFile(app, app.Image(), 1, kKindProgramBankLoad, path, &why)) << why;
    for (int s = 0; s < 128; ++s) ASSERT_EQ(app.Image().Program(1, s), records[static_cast<std::size_t>(s)]) << s;

    BankManager manager(app);
    manager.CurrentImage = 0;
    app.BankManagerFile(0).Emptied();
    manager.LoadDroppedFile(path, 0);  // dropped on its program grid
    const int shown = manager.Image().ShownProgramBank;
    // Its image holds full records: the LE's are widened.
    EXPECT_EQ(manager.Image().Program(shown, 5), size == 444 ? ConvertProgramToFull(records[5]) : records[5]);

    chooser.Answers = {path};
    ASSERT_TRUE(phantoms.LoadBankData(3));
    for (int s = 0; s < 128; ++s) ASSERT_EQ(phantoms.Slot(3, s), records[static_cast<std::size_t>(s)]) << s;

    const auto read = app.ProgramLibrary().ReadLibraryFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Records, records);
    EXPECT_TRUE(prompts.Messages.empty());
  }
  // The same bank under the pattern command is patterns where it makes
  // whole ones: the command decides.
  EXPECT_EQ(ReadPartFile(app, app.Image(), 0, kKindPatternsLoad, Path("cleared.pbk")), model == kModelTriton);
}

INSTANTIATE_TEST_SUITE_P(Models, PartFilesOfModel, ::testing::Values(kModelTriton, kModelTritonLE));

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A keyboard Triton's program bank on the Triton LE: the editor's bank load
// and the phantom banks' Load Bank Data refuse it once, saying which size its
// programs have; the bank stays as it was.
TEST_F(PartFiles, AnotherModelsProgramBankSaysWhichSizeItHolds) {
  Model(kModelTritonLE);
  Bytes bank;
  for (int k = 0; k < 128; ++k) bank += MakeInitialProgram(kModelTriton);
  const std::string path = Write("triton.pbk", bank);
  const std::string said = path + "\nThis file is not a program bank of the Triton LE (it is 69120 bytes long); it holds "
                                  "programs of 540 bytes; this bank takes programs of 444 bytes (the Triton LE's).\nNot "
                                  "loaded.";
  const std::vector<Bytes> before = app.Image().ProgramBank(0);
  std::string why;
  EXPECT_FALSE(ReadPartFile(app, app.Image(), 0, kKindProgramBankLoad, path, &why));
  EXPECT_EQ(why, said);
  EXPECT_TRUE(app.Image().ProgramBank(0) == before);
  prompts.Messages.clear();
  chooser.Answers = {path, std::nullopt};
  EXPECT_FALSE(app.ProgramPhantoms().LoadBankData(0));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{path + "\nThis file is not a program bank of the Triton LE (it is "
                                                              "69120 bytes long); it holds programs of 540 bytes; this "
                                                              "bank takes programs of 444 bytes (the Triton LE's).\nNot "
                                                              "loaded."});
}

}  // namespace
}  // namespace pel
