#include "banks/category_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/application.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "banks/copy_buffers.h"
#include "files/combi_with_programs.h"
#include "moss/moss_library.h"
#include "support/model_profiles.h"
#include "support/read_only_folder.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

struct LibraryFixture {
  explicit LibraryFixture(int model = kModelTriton) : app(dir.path(), {}, &prompts) {
    app.ChooseModel(model, false);
    app.FileDialogs().SetChooser(&chooser);
    NameCategories();
  }
  void NameCategories() {
    for (int c = 0; c < 16; ++c) {
      app.Profile().ProgramCategoryNames[static_cast<std::size_t>(c)] = "PrgCat" + std::to_string(c);
      app.Profile().CombiCategoryNames[static_cast<std::size_t>(c)] = "CmbCat" + std::to_string(c);
    }
  }
  // A program of the model with a name and a category byte.
  Bytes Program(int seed, int category, const std::string& name = "") {
    Bytes r = test::FormedProgram(app.Profile().ProgramRecordLength(), seed);
    std::string n = name.empty() ? "Prog " + std::to_string(seed) : name;
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, app.Profile().Program.CategoryOffset, category);
    return r;
  }
  Bytes Combi(int seed, int category) {
    Bytes r = test::FormedCombi(app.Profile().CombiRecordLength(), seed);
    std::string n = "Combi " + std::to_string(seed);
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, app.Profile().Combi.CategoryOffset, category);
    return r;
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  ScriptedFileChooser chooser;
  Application app;
  CategoryLibrary& programs() { return app.ProgramLibrary(); }
  CategoryLibrary& combis() { return app.CombiLibrary(); }
  // Saves the library to `name` in the test folder, through Save As: the
  // library is that file's and unchanged.
  void SaveAs(CategoryLibrary& lib, const std::string& name) {
    chooser.Answers = {(dir.path() / name).string()};
    ASSERT_TRUE(lib.FileCommands().SaveAs());
    chooser.Shown.clear();
  }
};

std::string Name16(const Bytes& r) { return r.substr(0, 16); }

TEST(CategoryLibrary, FilingRules) {
  LibraryFixture f;
  CategoryLibrary& lib = f.programs();
  const int at = f.app.Profile().Program.CategoryOffset;

  // Auto Sorting on: the record's own category, whatever is shown.
  lib.ShownCategory = 7;
  Bytes a = f.Program(1, 3, "Alpha");
  EXPECT_EQ(lib.AddToCategory(a, lib.BoxPolicy()).Result, FilingResult::Filed);
  EXPECT_EQ(lib.Count(3), 1);
  EXPECT_EQ(lib.StatusText, " Adding: Alpha            -> PrgCat3");
  EXPECT_TRUE(lib.IsChanged());

  // Off: filed under the shown category, the caller's record rewritten.
  lib.SetAutoSorting(false);
  Bytes b = f.Program(2, 3, "Beta");
  EXPECT_EQ(lib.AddToCategory(b, lib.BoxPolicy()).Category, 7);
  EXPECT_EQ(rec::Get(b, at), 7);
  EXPECT_EQ(lib.Count(7), 1);
  lib.SetAutoSorting(true);

  // The same record again: refused with the exact text, and the library,
  // unchanged, is not marked (nor by a batch of copies, nor by a record of
  // another size); with another category byte it goes to that category.
  f.SaveAs(lib, "filed.tlp");
  Bytes again = f.Program(1, 3, "Alpha");
  EXPECT_EQ(lib.AddToCategory(again, lib.BoxPolicy()).Result, FilingResult::Duplicate);
  EXPECT_EQ(lib.StatusText, " Program: Alpha            exists already in PrgCat3!");
  EXPECT_EQ(lib.Count(3), 1);
  lib.SortItOut({f.Program(1, 3, "Alpha"), f.Program(2, 3, "Beta").substr(0, 300)});
  EXPECT_EQ(lib.TotalCount(), 2);
  EXPECT_FALSE(lib.IsChanged());
  rec::Set(again, at, 4);
  EXPECT_EQ(lib.AddToCategory(again, lib.BoxPolicy()).Result, FilingResult::Filed);
  EXPECT_EQ(lib.Count(4), 1);

  // A category byte above 15 is read by its low four bits, as the grids
  // read it, and the record is kept as it is, byte for byte.
  const Bytes high = f.Program(3, 0x4C, "Topper");
  Bytes offered = high;
  EXPECT_EQ(lib.AddToCategory(offered, lib.BoxPolicy()).Result, FilingResult::Filed);
  EXPECT_EQ(lib.LastAddedCategory, 12);
  ASSERT_EQ(lib.Count(12), 1);
  EXPECT_EQ(lib.Categories()[12][0], high);
  EXPECT_EQ(lib.StatusText, " Adding: Topper           -> PrgCat12");
  // Without Auto Sorting only the low four bits take the shown category.
  lib.SetAutoSorting(false);
  lib.ShownCategory = 5;
  Bytes shown = f.Program(5, 0x2A, "Shown");
  EXPECT_EQ(lib.AddToCategory(shown, lib.BoxPolicy()).Category, 5);
  EXPECT_EQ(rec::Get(shown, at), 0x25);
  EXPECT_EQ(lib.Categories()[5].back(), shown);
  lib.SetAutoSorting(true);
  // A record moved to another category keeps the byte's high bits too; one
  // moved to the category it is read as already stays where it is.
  lib.ShownCategory = 12;
  lib.ChangeCategory(1, 12);
  EXPECT_EQ(lib.Categories()[12][0], high);
  lib.ChangeCategory(1, 2);
  ASSERT_EQ(lib.Count(2), 1);
  EXPECT_EQ(rec::Get(lib.Categories()[2][0], at), 0x42);
  EXPECT_EQ(lib.TotalCount(), 5);

  // A MOSS program, or any record of another size, is not filed: the
  // library files only what its files can hold.
  Bytes moss = MakeInitialMossProgram();
  rec::Set(moss, at, 2);
  EXPECT_EQ(lib.AddToCategory(moss, lib.BoxPolicy()).Result, FilingResult::WrongSize);
  EXPECT_NE(lib.StatusText.find("MOSS"), std::string::npos);
  Bytes shortOne = f.Program(4, 2).substr(0, static_cast<std::size_t>(at - 1));
  EXPECT_EQ(lib.AddToCategory(shortOne, lib.BoxPolicy()).Result, FilingResult::WrongSize);
  EXPECT_EQ(lib.TotalCount(), 5);
}

// The library's one gate, for each kind of library: a record of another
// size, one its part's rule refuses (a combination's own field, or a program
// it carries) and one of its form. A record refused changes nothing, not the
// records, the mark nor the status text, and the outcome says why. Roads that
// offer several say the refusals of form once.
TEST(CategoryLibrary, TheGateTakesOnlyRecordsOfTheLibrarysForm) {
  LibraryFixture f;
  CategoryLibrary& programs = f.programs();
  CategoryLibrary& combis = f.combis();
  MossLibrary& moss = f.app.MossLib();
  Bytes badProgram = f.Program(1, 2, "Bad");
  rec::Set(badProgram, 33, 120);  // insert effect 1's type
  Bytes badCombi = f.Combi(2, 3);
  rec::Set(badCombi, 153, 110);  // master effect 1's type
  Bytes mossProgram = test::FormedProgram(form::kMossProgram, 3);
  rec::Set(mossProgram, f.app.Profile().Program.CategoryOffset, 5);
  Bytes badMoss = mossProgram;
  rec::Set(badMoss, 81, 104);  // insert effect 3's type
  const struct {
    const char* what;
    CategoryLibrary& lib;
    Bytes record;
    FilingResult result;
    std::string why;
  } cases[] = {
      {"a program of another size", programs, f.Program(4, 2).substr(0, 500), FilingResult::WrongSize,
       "it is 500 bytes long; the library keeps programs of 540 bytes"},
      {"a MOSS program offered to the program library", programs, mossProgram, FilingResult::WrongSize,
       "it is a MOSS program, which the MOSS library keeps"},
      {"a program of another form", programs, badProgram, FilingResult::OtherForm,
       "the type of insert effect 1 is 120 (effect types run to 102)"},
      {"a program", programs, f.Program(5, 2), FilingResult::Filed, ""},
      {"a combination of another form", combis, badCombi, FilingResult::OtherForm,
       "the type of master effect 1 is 110 (effect types run to 102)"},
      {"a combination carrying a program of another form", combis,
       SetEmbeddedProgram(f.Combi(3, 4), badProgram, 5, 448), FilingResult::OtherForm,
       "the program of timbre 6: the type of insert effect 1 is 120 (effect types run to 102)"},
      {"a combination", combis, f.Combi(5, 4), FilingResult::Filed, ""},
      {"a program offered to the MOSS library", moss, f.Program(6, 2), FilingResult::WrongSize,
       "it is 540 bytes long; the library keeps MOSS programs of 604 bytes"},
      {"a MOSS program of another form", moss, badMoss, FilingResult::OtherForm,
       "the type of insert effect 3 is 104 (effect types run to 102)"},
      {"a MOSS program", moss, mossProgram, FilingResult::Filed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.lib.StatusText = "before";
    const auto before = c.lib.Categories();
    const bool changed = c.lib.IsChanged();
    Bytes offered = c.record;
    const FilingOutcome out = c.lib.AddToCategory(offered, FilingPolicy::OwnCategory);
    EXPECT_EQ(out.Result, c.result);
    EXPECT_EQ(out.Why, c.why);
    EXPECT_EQ(c.lib.RecordFault(c.record), c.why);
    if (c.result == FilingResult::Filed) {
      EXPECT_EQ(c.lib.TotalCount(), 1);
      EXPECT_TRUE(c.lib.IsChanged());
      continue;
    }
    EXPECT_TRUE(c.lib.Categories() == before);
    EXPECT_EQ(c.lib.IsChanged(), changed);
    if (c.result == FilingResult::OtherForm) {
      EXPECT_EQ(c.lib.StatusText, "before");
    }
  }

  // Several offered at once: the refusals of form said once, the rest filed.
  Bytes alsoBad = f.Program(7, 2);
  rec::Set(alsoBad, 173, 127);  // master effect 2's type
  f.prompts.Messages.clear();
  EXPECT_EQ(programs.FileRecords({badProgram, f.Program(8, 2), alsoBad}, FilingPolicy::OwnCategory), 1);
  EXPECT_EQ(f.prompts.Messages,
            std::vector<std::string>{"2 of the 3 programs were not added to the library; the first, program 1: the "
                                     "type of insert effect 1 is 120 (effect types run to 102).\nA library file "
                                     "holding them could not be loaded again."});
  EXPECT_EQ(programs.TotalCount(), 2);
}

// A category library keeps the form of the model the run serves: a model
// set up again in mid-run changes nothing, a program of the Triton LE's form
// offered then comes in widened to the library's own, and the library saves
// and loads back whole, every record of its form.
TEST(CategoryLibrary, ALibraryKeepsTheFormOfTheModelServedAndSavesWhole) {
  LibraryFixture f;
  CategoryLibrary& lib = f.programs();
  Bytes kept = f.Program(1, 2);
  ASSERT_EQ(lib.AddToCategory(kept, lib.BoxPolicy()).Result, FilingResult::Filed);
  const fs::path path = f.dir.path() / "lib.tlp";
  f.SaveAs(lib, "lib.tlp");
  f.app.ChooseModel(kModelTritonLE, false);
  f.NameCategories();
  ASSERT_EQ(f.app.Profile().ModelCode, kModelTriton);
  Bytes le;
  ASSERT_EQ(ConvertProgramRecord(f.Program(2, 2, "LE Program"), form::kLeProgram, le), "");
  ASSERT_EQ(lib.AddToCategory(le, lib.BoxPolicy()).Result, FilingResult::Filed);
  ASSERT_EQ(lib.Count(2), 2);
  for (int row = 0; row < 2; ++row) EXPECT_EQ(lib.Categories()[2][static_cast<std::size_t>(row)].size(), std::size_t{form::kProgram});
  ASSERT_TRUE(lib.IsChanged());
  f.prompts.Messages.clear();
  EXPECT_TRUE(lib.FileCommands().Save());
  EXPECT_TRUE(f.prompts.Messages.empty());
  EXPECT_EQ(fs::file_size(path), 2u * form::kProgram);
  EXPECT_FALSE(lib.IsChanged());
  CategoryLibrary back(f.app, CategoryLibraryKind::Programs);
  ASSERT_TRUE(back.FileCommands().ImportFile(path.string()));
  EXPECT_EQ(back.BytesToSave(), lib.BytesToSave());
}

TEST(CategoryLibrary, CombinationsAreFiledWithTheirPrograms) {
  LibraryFixture f;
  CategoryLibrary& lib = f.combis();
  Bytes bank = f.Combi(1, 5);
  // Timbre 1 points at program A 003 of the image.
  const int t1 = f.app.Profile().Combi.TimbreStart(1);
  rec::Set(bank, t1, 3);
  rec::Set(bank, t1 + 1, 0);
  ASSERT_EQ(f.app.Image().PutProgram(0, 3, f.Program(9, 1, "Timbre One")), "");
  EXPECT_EQ(lib.AddToCategory(bank, lib.BoxPolicy()).Result, FilingResult::Filed);
  ASSERT_EQ(lib.Count(5), 1);
  const Bytes& filed = lib.Categories()[5][0];
  // The other timbres play programs the image does not hold: they carry
  // none, and nothing made up stands in for them.
  EXPECT_EQ(filed.size(), 448u + 560u);
  EXPECT_EQ(filed.substr(0, 448), bank);
  EXPECT_EQ(GetEmbeddedProgram(filed, 0), f.Program(9, 1, "Timbre One"));
  for (int t = 1; t < 8; ++t) EXPECT_TRUE(GetEmbeddedProgram(filed, t).empty()) << t;
  EXPECT_EQ(lib.StatusText, " Adding: Combi 1          -> CmbCat5");

  // Its library copy carries its programs and is the same record.
  Bytes copy = filed;
  EXPECT_EQ(lib.AddToCategory(copy, lib.BoxPolicy()).Result, FilingResult::Duplicate);
  EXPECT_EQ(lib.StatusText, " Combination: Combi 1          exists already in CmbCat5!");
  EXPECT_EQ(lib.Count(5), 1);

  // The bare combination again: compared in its filed form, it is the same.
  Bytes again = bank;
  EXPECT_EQ(lib.AddToCategory(again, lib.BoxPolicy()).Result, FilingResult::Duplicate);
  EXPECT_EQ(lib.Count(5), 1);

  // A combination whose program blocks are not whole would make a block the
  // library file's reader stops at: it is not filed.
  Bytes broken = f.Combi(2, 5) + "p_r_o_g_" + std::string(1, '\0') + ">short<p_r_o_g_" + std::string(1, '\0');
  EXPECT_EQ(lib.AddToCategory(broken, lib.BoxPolicy()).Result, FilingResult::WrongSize);
  EXPECT_EQ(lib.Count(5), 1);
}

TEST(CategoryLibrary, BatchFilingAndHighlight) {
  LibraryFixture f;
  CategoryLibrary& lib = f.programs();
  lib.SortItOut({});
  EXPECT_FALSE(lib.IsChanged());

  int changes = 0;
  lib.Changed = [&] { ++changes; };
  std::vector<Bytes> list{f.Program(1, 2), f.Program(2, 9)};
  lib.SetAutoSorting(false);  // works on copies: the list keeps its bytes
  lib.ShownCategory = 4;
  lib.SortItOut(list);
  EXPECT_EQ(lib.Count(4), 2);
  EXPECT_EQ(rec::Get(list[1], f.app.Profile().Program.CategoryOffset), 9);
  // The category label stays on the category the grid shows.
  EXPECT_EQ(lib.HighlightedCategory, 4);
  EXPECT_EQ(lib.ShownCategory, 4);
  EXPECT_GT(changes, 0);

  // A record whose byte is above 15 is filed under the byte's low four
  // bits; the label still names the category shown.
  lib.SetAutoSorting(true);
  lib.SortItOut({f.Program(3, 40)});
  EXPECT_EQ(lib.HighlightedCategory, 4);
  EXPECT_EQ(lib.Count(8), 1);

  // Genetics files through the application's link.
  f.app.CategoryLibraries().SortProgramsIntoLibrary({f.Program(5, 11)});
  EXPECT_EQ(lib.Count(11), 1);
}

TEST(CategoryLibrary, RowCommands) {
  LibraryFixture f;
  CategoryLibrary& lib = f.programs();
  const int at = f.app.Profile().Program.CategoryOffset;
  std::vector<Bytes> list;
  for (int i = 0; i < 12; ++i) list.push_back(f.Program(i, 0, i == 1 || i == 2 || i == 10 ? "SameTenChrX" + std::to_string(i) : ""));
  lib.SortItOut(list);
  ASSERT_EQ(lib.Count(0), 12);

  // Sort: positions 1, 2 and 10 share their first ten characters: 1, 10, 2.
  lib.SortShown();
  std::vector<std::string> names;
  for (const Bytes& r : lib.Shown()) names.push_back(Name16(r).substr(0, 13));
  const auto first = std::find(names.begin(), names.end(), "SameTenChrX1 ");
  ASSERT_NE(first, names.end());
  EXPECT_EQ(*(first + 1), "SameTenChrX10");
  EXPECT_EQ(*(first + 2), "SameTenChrX2 ");
  EXPECT_TRUE(lib.IsChanged());

  // Given the name it has: nothing changes, nothing is marked.
  f.SaveAs(lib, "sorted.tlp");
  lib.RenameRow(1, Name16(lib.Shown()[0]));
  EXPECT_FALSE(lib.IsChanged());

  // Rename: padded or cut to 16 characters, marks the library changed.
  lib.RenameRow(1, "Abc");
  EXPECT_EQ(Name16(lib.Shown()[0]), "Abc             ");
  lib.RenameRow(1, "Twenty characters!!!");
  EXPECT_EQ(Name16(lib.Shown()[0]), "Twenty character");
  EXPECT_TRUE(lib.IsChanged());

  // Swap two rows only.
  const Bytes r3 = lib.Shown()[2], r7 = lib.Shown()[6], r5 = lib.Shown()[4];
  lib.SwapRows(3, 7);
  EXPECT_EQ(lib.Shown()[2], r7);
  EXPECT_EQ(lib.Shown()[6], r3);
  EXPECT_EQ(lib.Shown()[4], r5);

  // changecategory: the same category changes nothing; another one moves the
  // record even with Auto Sorting off.
  lib.ChangeCategory(1, 0);
  EXPECT_EQ(lib.Count(0), 12);
  lib.SetAutoSorting(false);
  const Bytes moved = lib.Shown()[0];
  lib.ChangeCategory(1, 6);
  EXPECT_EQ(lib.Count(0), 11);
  ASSERT_EQ(lib.Count(6), 1);
  EXPECT_EQ(rec::Get(lib.Categories()[6][0], at), 6);
  EXPECT_EQ(lib.Categories()[6][0].substr(16, 100), moved.substr(16, 100));
  EXPECT_FALSE(lib.AutoSorting());

  // Move rows 2 to 4 to the arrow's category: they end there, last.
  lib.SetAutoSorting(true);
  lib.ArrowCategory = 6;
  Bytes two = lib.Shown()[1], four = lib.Shown()[3];
  rec::Set(two, at, 6);
  rec::Set(four, at, 6);
  lib.MoveRowsToArrow(4, 2);
  EXPECT_TRUE(lib.AutoSorting());
  EXPECT_EQ(lib.ShownCategory, 6);
  ASSERT_EQ(lib.Count(6), 4);
  EXPECT_TRUE(lib.Categories()[6][1] == two);
  EXPECT_TRUE(lib.Categories()[6][3] == four);
  EXPECT_EQ(lib.Count(0), 8);
  EXPECT_EQ(f.app.State().Copies.Programs().Count(), 3);

  // Paste Add with Auto Sorting off rewrites the buffer's records.
  lib.ShownCategory = 9;
  lib.SetAutoSorting(false);
  lib.PasteAdd(lib.BoxPolicy());
  EXPECT_EQ(lib.Count(9), 3);
  EXPECT_EQ(rec::Get(f.app.State().Copies.Programs().Slot(0), at), 9);

  // Delete a range, either order.
  lib.DeleteRows(3, 2);
  EXPECT_EQ(lib.Count(9), 1);
  lib.DeleteRows(0, 1);
  EXPECT_EQ(lib.Count(9), 1);
}

// The duplicate check follows every change of the library: after each
// step a record offered is refused as a copy exactly when its category holds
// the same bytes (records renamed, exchanged or sorted in place included).
TEST(CategoryLibrary, TheDuplicateCheckFollowsEveryChangeOfTheLibrary) {
  LibraryFixture f;
  CategoryLibrary& lib = f.programs();
  std::vector<Bytes> seen;
  for (int i = 0; i < 24; ++i) seen.push_back(f.Program(i, i % 3));
  lib.SortItOut(seen);
  ASSERT_EQ(lib.TotalCount(), 24);
  // Every record seen is offered again: refused when held, else filed.
  auto offerAll = [&] {
    for (const Bytes& r : seen) {
      const auto& category = lib.Category(lib.CategoryOf(r));
      const bool held = std::find(category.begin(), category.end(), r) != category.end();
      Bytes copy = r;
      EXPECT_EQ(lib.AddToCategory(copy, FilingPolicy::OwnCategory).Result,
                held ? FilingResult::Duplicate : FilingResult::Filed)
          << Name16(r);
    }
  };
  const struct {
    const char* step;
    std::function<void()> run;
  } steps[] = {
      {"rename", [&] { lib.RenameRow(2, "Renamed"); }},
      {"rename to another's name", [&] { lib.RenameRow(1, Name16(lib.Shown()[2])); }},
      {"exchange", [&] { lib.SwapRows(1, 5); }},
      {"sort", [&] { lib.SortShown(); }},
      {"delete", [&] { lib.DeleteRows(2, 4); }},
      {"another category", [&] { lib.ChangeCategory(1, 7); }},
      {"clear", [&] { lib.Clear(); }},
      {"load", [&] { lib.TakeRecords({seen[0], seen[3], seen[6]}, LibraryTake::Load); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    lib.ShowCategoryNumber(0);
    s.run();
    // The records the step made are seen from now on.
    for (const auto& category : lib.Categories())
      for (const Bytes& r : category)
        if (std::find(seen.begin(), seen.end(), r) == seen.end()) seen.push_back(r);
    const auto before = lib.Categories();
    // Offered right after the step: each held record is a copy.
    for (const auto& category : before)
      for (const Bytes& r : category) {
        Bytes copy = r;
        EXPECT_EQ(lib.AddToCategory(copy, FilingPolicy::OwnCategory).Result, FilingResult::Duplicate) << Name16(r);
      }
    EXPECT_TRUE(lib.Categories() == before);
    offerAll();
  }
}

// On the Triton LE the copy buffer holds the full records of the Bank
// Manager's images beside the LE's own: Paste Add files them in the LE's form
// through their part's one conversion (a combination's programs with it),
// under the category they hold.
TEST(CategoryLibrary, PasteAddOnTheLeFilesFullRecordsConverted) {
  LibraryFixture f(kModelTritonLE);
  const ModelProfile full = test::Profile(kModelTriton);
  Bytes program = test::WithName(test::FormedProgram(form::kProgram, 7), "Full Program");
  rec::Set(program, full.Program.CategoryOffset, 5);
  Bytes combi = test::WithName(test::FormedCombi(form::kCombi, 3), "Full Combi");
  rec::Set(combi, full.Combi.CategoryOffset, 4);
  const Bytes carried = combi + EmbeddedProgramOpenTag(0) + program + EmbeddedProgramCloseTag(0);
  ASSERT_TRUE(CopyProgramsToBuffer(f.app, {program}));
  ASSERT_TRUE(CopyCombisToBuffer(f.app, {carried}));

  f.programs().PasteAdd(f.programs().BoxPolicy());
  Bytes narrowed;
  ASSERT_EQ(ConvertProgramRecord(program, form::kLeProgram, narrowed), "");
  ASSERT_EQ(f.programs().Count(5), 1);
  EXPECT_EQ(f.programs().Categories()[5][0], narrowed);

  f.combis().PasteAdd(f.combis().BoxPolicy());
  ASSERT_EQ(ConvertCombiWithPrograms(carried, form::kLeCombi, narrowed), "");
  ASSERT_EQ(f.combis().Count(4), 1);
  EXPECT_EQ(f.combis().Categories()[4][0], narrowed);
  EXPECT_TRUE(f.prompts.Messages.empty());
  // The buffer keeps what was copied.
  EXPECT_EQ(f.app.State().Copies.Programs().Slot(0), program);
  EXPECT_EQ(f.app.State().Copies.Combis().Slot(0), carried);
}

TEST(CategoryLibrary, ImportsBankSysExFilesOfTheModel) {
  PEL_REQUIRE_INSTRUMENT_FILE(syx, "bank1-korgtriton-midiox2.syx");
  LibraryFixture f;
  CategoryLibrary& lib = f.programs();
  f.chooser.Answers = {syx.string()};
  lib.FileCommands().Import();
  EXPECT_EQ(lib.TotalCount(), 128);
  // The imported file is a source: the library keeps its own name (none),
  // and its caption.
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_EQ(lib.Caption(), "Triton Program Library");
  for (int c = 0; c < 16; ++c)
    for (const Bytes& r : lib.Categories()[static_cast<std::size_t>(c)]) EXPECT_EQ(rec::Get(r, 207), c);
  f.chooser.Answers = {syx.string()};
  lib.FileCommands().Import();
  EXPECT_EQ(lib.TotalCount(), 128);

  // A bank dump of LE length: nothing on the keyboard, 128 programs on the LE.
  auto leDump = [](const ModelProfile& p) {
    Bytes data;
    for (int i = 0; i < 128; ++i) {
      Bytes r = test::FormedProgram(444, i);
      rec::Set(r, 111, i % 16);
      data += r;
    }
    return rec::Of({0xF0, 0x42, 0x30, 0x63, 0x4C, 0, 1, 0}) + EncodeBankData(data) + rec::Of({0xF7});
  };
  const fs::path le = f.dir.path() / "le.syx";
  ASSERT_TRUE(WriteWholeFile(le, leDump(f.app.Profile())));
  ASSERT_EQ(fs::file_size(le), 64960u);
  EXPECT_FALSE(lib.FileCommands().ImportFile(le.string()));
  EXPECT_EQ(lib.TotalCount(), 128);

  LibraryFixture l(kModelTritonLE);
  EXPECT_TRUE(l.programs().FileCommands().ImportFile(le.string()));
  EXPECT_EQ(l.programs().TotalCount(), 128);
}

TEST(CategoryLibrary, FilesOfOtherLengthsAndEmptyFiles) {
  LibraryFixture f;
  CategoryLibrary& lib = f.programs();
  const fs::path odd = f.dir.path() / "odd.tlp";
  ASSERT_TRUE(WriteWholeFile(odd, Bytes(541, 'x')));
  EXPECT_FALSE(lib.FileCommands().ImportFile(odd.string()));
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_EQ(lib.Caption(), "Triton Program Library");

  const fs::path empty = f.dir.path() / "empty.tlp";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  EXPECT_TRUE(lib.FileCommands().ImportFile(empty.string()));
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_FALSE(lib.IsChanged());

  // A bank file of 128 records reads as a library.
  Bytes bank;
  for (int i = 0; i < 128; ++i) bank += f.Program(i, i % 16);
  const fs::path tpb = f.dir.path() / "bank.tpb";
  ASSERT_TRUE(WriteWholeFile(tpb, bank));
  EXPECT_TRUE(lib.FileCommands().ImportFile(tpb.string()));
  EXPECT_EQ(lib.TotalCount(), 128);

  // The combination reader takes 128 raw combinations.
  Bytes cbank;
  for (int i = 0; i < 128; ++i) cbank += f.Combi(i, i % 16);
  const fs::path tcb = f.dir.path() / "bank.tcb";
  ASSERT_TRUE(WriteWholeFile(tcb, cbank));
  EXPECT_TRUE(f.combis().FileCommands().ImportFile(tcb.string()));
  EXPECT_EQ(f.combis().TotalCount(), 128);
  EXPECT_EQ(f.combis().Caption(), "Triton Combination Library");

  // Combinations named like block tags are still bare combinations: a file
  // is a tagged library by its first and last bytes only.
  Bytes named;
  for (int i = 0; i < 128; ++i) {
    Bytes r = f.Combi(200 + i, i % 16);
    rec::Put(r, 1, "x<c_arr0001<c_ar");
    rec::Put(r, 439, "<c_arr12ab");  // the last ten bytes: a tag without its digits
    named += r;
  }
  const fs::path tagged = f.dir.path() / "named.tcb";
  ASSERT_TRUE(WriteWholeFile(tagged, named));
  f.prompts.Messages.clear();
  f.prompts.SaveAnswers = {SaveAnswer::Discard};  // the library changed by the import is not saved first
  EXPECT_TRUE(f.combis().FileCommands().LoadFile(tagged.string()));
  EXPECT_EQ(f.combis().TotalCount(), 128);
  EXPECT_EQ(f.combis().FileName(), tagged.string());  // taken whole
  EXPECT_TRUE(f.prompts.Messages.empty());
}

TEST(CategoryLibrary, SplitCombiLibraryCases) {
  struct Case {
    std::string text;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {">c_arr0007first<c_arr0007>c_arr0003second<c_arr0003", {"first", "second"}},
      {"junk>c_arr0000one<c_arr0000 more junk", {"one"}},
      {"<c_arr0000>c_arr0001two<c_arr0001", {"two"}},  // a closing tag alone gives nothing
      {">c_arr0000no end", {}},                          // an opening tag without its end is ignored
      {">c_arr0000a<c_arr0000>c_arr0001dangling", {"a"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const Bytes& r : SplitCombiLibrary(c.text)) got.push_back(r);
    EXPECT_EQ(got, c.records) << c.text;
  }
}

// A combination library read up to a damaged block: the blocks before it,
// and how many were lost when the running numbers and the last closing tag
// tell.
TEST(CategoryLibrary, CombiLibraryBlocksReadUpToTheDamage) {
  const std::string program = "p_r_o_g_" + std::string(1, '\0') + ">xyz<p_r_o_g_" + std::string(1, '\0');
  auto blocks = [&](const std::vector<int>& numbers) {
    std::string text;
    for (const int n : numbers) text += WrapArrangementBlock(n, "C" + std::to_string(n % 10) + "__" + program);
    return text;
  };
  const std::string five = blocks({0, 1, 2, 3, 4});
  const std::size_t block = five.size() / 5;
  std::string damaged = five;
  damaged[block + 10 + 4] = 'x';  // block 1's program tag
  std::string cut = five.substr(0, 2 * block + 15);
  // Block 1 of bare combinations lost part of its record: shorter than any
  // whole block, and the count still comes out.
  std::string shortened;
  for (int n = 0; n < 5; ++n) shortened += WrapArrangementBlock(n, "C" + std::to_string(n) + "__");
  shortened.erase(24 + 10 + 1, 3);
  struct Case {
    const char* what;
    std::string text;
    std::size_t read;
    bool whole;
    int unread;
  };
  const Case cases[] = {
      {"whole", five, 5, true, 0},
      {"second block damaged", damaged, 1, false, 4},
      {"second block cut short", shortened, 1, false, 4},
      {"first block damaged", "x" + five.substr(1), 0, false, 5},
      {"cut inside the third block", cut, 2, false, 0},
      {"numbers out of order", blocks({7, 3, 2}).replace(2 * block + 14, 1, "x"), 2, false, 0},
      {"empty", "", 0, true, 0},
      // Line ends after the last block are no damage; anything else is.
      {"CR LF after it", five + "\r\n", 5, true, 0},
      {"line ends after it", five + "\n\r\n\r", 5, true, 0},
      {"a blank after it", five + " ", 5, false, 0},
      {"second block damaged, CR LF after it", damaged + "\r\n", 1, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CombiLibraryBlocks got = ReadCombiLibraryBlocks(c.text, 4, {3});
    EXPECT_EQ(got.Records.size(), c.read);
    EXPECT_EQ(got.Whole, c.whole);
    EXPECT_EQ(got.Unread, c.unread);
    if (!got.Records.empty()) {
      EXPECT_EQ(got.Records[0].substr(0, 4), c.text.substr(10, 4));
    }
  }
  // Past 10000 blocks the four digits wrap: the last number tells the count
  // only modulo 10000, and the bytes left decide. With programs that may be
  // far larger than the ones met, 2 and 10002 blocks both fit in them: the
  // count is not known.
  std::vector<int> many(10003);
  for (int i = 0; i < 10003; ++i) many[static_cast<std::size_t>(i)] = i % 10000;
  const std::string big = blocks(many);
  const struct {
    const char* what;
    std::size_t damagedBlock;
    std::vector<std::size_t> programSizes;
    int unread;
  } wrapped[] = {
      {"block 10001 damaged", 10001, {3}, 2},
      {"block 1 damaged", 1, {3}, 10002},
      {"block 1 damaged, programs of up to 100000 bytes", 1, {3, 100000}, 0},
  };
  for (const auto& c : wrapped) {
    SCOPED_TRACE(c.what);
    std::string text = big;
    text[c.damagedBlock * block + 10 + 4] = 'x';
    const CombiLibraryBlocks got = ReadCombiLibraryBlocks(text, 4, c.programSizes);
    EXPECT_EQ(got.Records.size(), c.damagedBlock);
    EXPECT_FALSE(got.Whole);
    EXPECT_EQ(got.Unread, c.unread);
  }
}

TEST(CategoryLibrary, NamesSpellingATagSurviveSaveAndLoad) {
  // A combination named like a closing tag, and one whose timbre program is,
  // come back whole: the blocks are cut by their lengths, not at the first tag.
  LibraryFixture f;
  CategoryLibrary& lib = f.combis();
  Bytes plain = f.Combi(1, 2);
  rec::Put(plain, 1, std::string("<c_arr0000 x    "));
  Bytes withProgram = f.Combi(2, 3);
  const int t1 = f.app.Profile().Combi.TimbreStart(1);
  rec::Set(withProgram, t1, 4);
  rec::Set(withProgram, t1 + 1, 0);
  ASSERT_EQ(f.app.Image().PutProgram(0, 4, f.Program(9, 1, "<c_arr>c_arr<p_r")), "");
  ASSERT_EQ(lib.AddToCategory(plain, lib.BoxPolicy()).Result, FilingResult::Filed);
  ASSERT_EQ(lib.AddToCategory(withProgram, lib.BoxPolicy()).Result, FilingResult::Filed);
  const std::vector<Bytes> before = {lib.Categories()[2][0], lib.Categories()[3][0]};
  const fs::path path = f.dir.path() / "tags.tlc";
  ASSERT_TRUE(WriteWholeFile(path, lib.BytesToSave()));
  CategoryLibrary back(f.app, CategoryLibraryKind::Combis);
  ASSERT_TRUE(back.FileCommands().ImportFile(path.string()));
  ASSERT_EQ(back.TotalCount(), 2);
  EXPECT_EQ(back.Categories()[2][0], before[0]);
  EXPECT_EQ(back.Categories()[3][0], before[1]);
}

TEST(CategoryLibrary, SaveNewAndLoadGiveBackTheLibrary) {
  LibraryFixture f;
  for (CategoryLibrary* lib : {&f.programs(), &f.combis()}) {
    const bool combi = lib->IsCombi();
    std::vector<Bytes> list;
    for (int i = 0; i < 6; ++i) list.push_back(combi ? f.Combi(i, i % 2 ? 5 : 0) : f.Program(i, i % 2 ? 5 : 0));
    lib->SortItOut(list);
    lib->SwapRows(1, 3);
    const auto before = lib->Categories();
    const fs::path path = f.dir.path() / (combi ? "lib.tlc" : "lib.tlp");
    f.chooser.Answers = {path.string()};
    EXPECT_TRUE(lib->FileCommands().Save());
    EXPECT_FALSE(lib->IsChanged());
    EXPECT_EQ(lib->Caption(),
              f.app.Profile().ModelName + (combi ? " Combination Library - " : " Program Library - ") + path.string());
    Bytes file;
    ASSERT_TRUE(ReadWholeFile(path, file));
    if (combi) {
      // Blocks 0000 to 0005 across the categories, category 5 last.
      EXPECT_EQ(file.substr(0, 10), ">c_arr0000");
      EXPECT_EQ(GetArrangementBlock(3, file), before[5][0]);
      EXPECT_EQ(file.substr(file.size() - 10), "<c_arr0005");
    } else {
      EXPECT_EQ(file.size(), 6u * 540u);
    }

    f.prompts.Questions.clear();
    lib->FileCommands().New();
    EXPECT_TRUE(f.prompts.Questions.empty());
    EXPECT_EQ(lib->TotalCount(), 0);
    EXPECT_EQ(lib->FileName(), "");

    f.chooser.Answers = {path.string()};
    lib->FileCommands().LoadLibrary();
    EXPECT_EQ(lib->Categories(), before);
    // Loaded whole, it is unchanged; changed, a New asks.
    EXPECT_FALSE(lib->IsChanged());
    lib->SwapRows(1, 2);
    f.prompts.SaveAnswers = {SaveAnswer::Discard};
    lib->FileCommands().New();
    ASSERT_EQ(f.prompts.Questions.size(), 1u);
    EXPECT_EQ(f.prompts.Questions[0],
              (combi ? "Save Combination Library? \n" : "Save Program Library? \n") + path.string());
  }
}

TEST(CategoryLibrary, SaveChecksTheExtensionAndReportsFailures) {
  LibraryFixture f;
  CategoryLibrary& lib = f.programs();
  lib.SortItOut({f.Program(1, 1)});
  f.SaveAs(lib, "UPPER.TLP");
  lib.SortItOut({f.Program(3, 1)});
  EXPECT_TRUE(lib.FileCommands().Save());
  EXPECT_TRUE(f.chooser.Shown.empty());
  Bytes upper;
  ASSERT_TRUE(ReadWholeFile(f.dir.path() / "UPPER.TLP", upper));
  EXPECT_EQ(upper.size(), 2u * 540u);

  // Another extension brings the dialog back until a library name comes;
  // each time it proposes the name with the library's extension.
  const fs::path bank = f.dir.path() / "bank.tpb";
  ASSERT_TRUE(WriteWholeFile(bank, lib.BytesToSave()));
  ASSERT_TRUE(lib.FileCommands().LoadFile(bank.string()));
  ASSERT_EQ(lib.FileName(), bank.string());
  f.chooser.Answers = {(f.dir.path() / "still.tpb").string(), (f.dir.path() / "good.tlp").string()};
  EXPECT_TRUE(lib.FileCommands().Save());
  ASSERT_EQ(f.chooser.Shown.size(), 2u);
  EXPECT_EQ(f.chooser.Shown[0].ProposedName, (f.dir.path() / "bank.tlp").string());
  EXPECT_EQ(f.chooser.Shown[1].ProposedName, (f.dir.path() / "still.tlp").string());
  EXPECT_TRUE(fs::exists(f.dir.path() / "good.tlp"));
  EXPECT_FALSE(fs::exists(f.dir.path() / "still.tpb"));

  // A failed write says so and keeps the library changed.
  lib.SortItOut({f.Program(2, 1)});
  ASSERT_EQ(lib.FileName(), (f.dir.path() / "good.tlp").string());
  EXPECT_TRUE(test::RunWithReadOnlyFolder(f.dir.path(), [&] {
    f.prompts.Messages.clear();
    return !lib.FileCommands().Save() && lib.IsChanged() && f.prompts.Messages.size() == 1;
  }));
}

TEST(CategoryLibrary, FilingABankFilesItsRecords) {
  LibraryFixture f(kModelTritonStudio);
  CategoryLibrary& lib = f.programs();
  std::vector<Bytes> bank;
  for (int n = 0; n < 128; ++n) bank.push_back(f.Program(n + 1000, n % 16));
  ASSERT_EQ(f.app.Image().PutProgramBank(2, std::move(bank)), "");
  lib.AddBank(2);
  EXPECT_EQ(lib.TotalCount(), 128);
}

}  // namespace
}  // namespace pel
