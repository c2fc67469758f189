#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/text_helpers.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "effects/mfx_default_blocks.h"
#include "files/image_parts.h"
#include "program/name_tables.h"
#include "support/changed_rows.h"
#include "support/model_profiles.h"
#include "support/other_form_files.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// The effect library's Save (its File menu's Save and Save As, and the save
// asked for before Load Library, New, a drop or the program's quit). The
// largest library it saves loads again whole; one record more is not saved:
// the message says so, the file stays as it was and the library stays
// changed. (The window itself, with half a million rows, would take minutes
// to fill in a test.)
TEST(EffectLibraryFile, TheLargestLibrarySavedLoadsAgainAndALargerOneIsNotSaved) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  EffectLibrary& lib = app.EffectLib();
  const std::size_t most = kLibraryFileCap.Max / kEffectLibraryRecordSize;
  app.EffectLib().TakeRecords(std::vector<Bytes>(most, Bytes(80, 'L') + Bytes(68, '\x07')), LibraryTake::Load);
  const std::string path = (dir.path() / "full.lfx").string();
  chooser.Answers = {path};
  ASSERT_TRUE(lib.FileCommands().SaveAs());
  EXPECT_TRUE(prompts.Messages.empty());
  app.EffectLib().Clear();
  ASSERT_TRUE(lib.FileCommands().LoadFile(path));
  EXPECT_EQ(app.EffectLib().List().size(), most);

  app.EffectLib().TakeRecords({app.EffectLib().List().front()}, LibraryTake::Import);
  lib.Rename(1, "Marked");
  EXPECT_FALSE(lib.FileCommands().Save());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0],
            FileTooLargeToSaveMessage(path, (most + 1) * kEffectLibraryRecordSize, kLibraryFileCap));
  EXPECT_EQ(std::filesystem::file_size(path), most * kEffectLibraryRecordSize);
  EXPECT_TRUE(lib.IsChanged());
}

// A record with the label and the three effect types given (the rest 0).
Bytes EffectRecord(const std::string& label, int first, int second, int third) {
  Bytes r = FitText(label, kEffectLabelSize) + Bytes(kEffectSystemSize, '\0');
  rec::Set(r, 80 + 17, first);
  rec::Set(r, 80 + 41, second);
  rec::Set(r, 80 + 61, third);
  return r;
}

// A record is an effect system when the effect types at system bytes 17 and
// 41 are 0-102 (read mod 128); the label and every other byte are free.
TEST(EffectLibraryRecords, TheTwoEffectTypesDecideAndTheRestIsFree) {
  const struct {
    const char* what;
    Bytes record;
    std::string fault;
  } cases[] = {
      {"types 0", EffectRecord("", 0, 0, 0), ""},
      {"types 102", EffectRecord("", 102, 102, 102), ""},
      {"the top bit is not part of the type", EffectRecord("", 128 + 102, 128 + 5, 0), ""},
      {"byte 61 is not looked at", EffectRecord("", 1, 2, 255), ""},
      {"a label of every byte", EffectRecord(std::string("\xff\x00\x80 label \x01", 11), 8, 20, 49), ""},
      {"first type 103", EffectRecord("", 103, 0, 0), "the first effect type is 103 (effect types run to 102)"},
      {"second type 127", EffectRecord("", 0, 255, 0), "the second effect type is 127 (effect types run to 102)"},
      {"short", Bytes(147, '\0'), "it is 147 bytes long, not 148"},
      {"long", Bytes(149, '\0'), "it is 149 bytes long, not 148"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EffectLibraryRecordFault(c.record), c.fault);
    EXPECT_EQ(IsEffectLibraryRecord(c.record), c.fault.empty());
  }

  // A file is refused by its first record that is none, and says which.
  std::string why;
  const Bytes good = EffectRecord("good", 1, 2, 3);
  EXPECT_FALSE(ParseEffectLibrary(good + good + EffectRecord("bad", 0, 110, 0) + good, &why));
  EXPECT_EQ(why, "in effect system 3 of its 4, the second effect type is 110 (effect types run to 102)");
  EXPECT_EQ(NotAnEffectLibraryMessage("/x/a.lfx", why),
            "/x/a.lfx\nThis is not an effect system library file: in effect system 3 of its 4, the second effect "
            "type is 110 (effect types run to 102).\nThis file cannot be loaded.");
  EXPECT_FALSE(ParseEffectLibrary(Bytes(300, '\0'), &why));
  EXPECT_EQ(why, "its 300 bytes are not a whole number of effect systems of 148 bytes");
  const auto both = ParseEffectLibrary(good + good);
  ASSERT_TRUE(both.has_value());
  EXPECT_EQ(*both, (std::vector<Bytes>{good, good}));
  const auto none = ParseEffectLibrary("");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

// Every record the program puts into the library is one: the bank listings
// of programs and combinations of every image (the instrument's PCG files
// read by the program, its dumps, initial records, empty slots, records
// whose effects were loaded from effect files or changed type), on the
// keyboard and on the Triton LE, under any label.
TEST(EffectLibraryRecords, EveryRecordTheProgramListsIsOne) {
  NameTables names;
  LoadEffectTypeNames(names);
  const std::vector<std::string>& typeNames = names.EffectTypeNames;
  int checked = 0;
  auto check = [&](const Bytes& record, bool combi, bool le, const std::string& from) {
    const Bytes item = BankSourceItem(typeNames, record, 7, combi, le);
    ++checked;
    EXPECT_EQ(EffectLibraryRecordFault(item), "") << from;
    // Renamed to any text, it is still one.
    Bytes renamed = item;
    for (std::size_t i = 0; i < kEffectLabelSize; ++i) renamed[i] = static_cast<char>(255 - i);
    EXPECT_TRUE(IsEffectLibraryRecord(renamed)) << from;
  };
  // A record cut from a program or combination of the five-insert models as
  // its bytes 17-84 (insert effects 1, 2 and most of 3) is one as well.
  auto cut = [&](const Bytes& r, const std::string& from) {
    EXPECT_TRUE(IsEffectLibraryRecord(FitText(from, kEffectLabelSize) + rec::Mid(r, 17, kEffectSystemSize))) << from;
  };
  auto program = [&](const Bytes& r, const std::string& from) {
    if (r.size() == form::kLeProgram) return check(r, false, true, from);
    check(r, false, false, from);
    if (r.size() != form::kProgram) return;
    check(ConvertProgramToCompact(r), false, true, from + " on the LE");
    cut(r, from);
  };
  auto combi = [&](const Bytes& r, const std::string& from) {
    check(r, true, false, from);
    if (r.size() != form::kCombi) return;
    check(ConvertCombiToCompact(r), true, true, from + " on the LE");
    cut(r, from);
  };

  const std::vector<test::PcgImage> images = test::InstrumentPcgImages();
  for (const test::PcgImage& pcg : images) {
    for (int b = 0; b < TritonImage::kProgramBanks; ++b)
      for (int k = 0; k < TritonImage::kSlots; ++k)
        if (!pcg.image.Program(b, k).empty())
          program(pcg.image.Program(b, k), pcg.name + " program " + std::to_string(b) + "/" + std::to_string(k));
    for (int b = 0; b < TritonImage::kCombiBanks; ++b)
      for (int k = 0; k < TritonImage::kSlots; ++k)
        if (!pcg.image.Combi(b, k).empty())
          combi(pcg.image.Combi(b, k), pcg.name + " combination " + std::to_string(b) + "/" + std::to_string(k));
  }
  const ModelProfile kbd = test::Profile(kModelTriton);
  if (const auto dump = test::InstrumentFile("bank1-korgtriton-midiox2.syx"); !dump.empty()) {
    Bytes text;
    std::vector<Bytes> records;
    ASSERT_TRUE(ReadWholeFile(dump, text));
    ASSERT_TRUE(ParseProgramBankFile(text, kbd, 0, records));
    for (const Bytes& r : records) program(r, "program bank dump");
  }
  if (const auto dump = test::InstrumentFile("full-korgtriton-midiox.syx"); !dump.empty()) {
    Bytes text;
    ASSERT_TRUE(ReadWholeFile(dump, text));
    const Bytes data = DecodeSysexData(std::string_view(text).substr(11, text.size() - 12));
    constexpr std::size_t kCombis = 338258;  // after the global data, kits and patterns
    ASSERT_GE(data.size(), kCombis + 512 * 448);
    for (std::size_t n = 0; n < 512; ++n) combi(data.substr(kCombis + n * 448, 448), "all-data dump combination");
  }

  for (const test::NamedModel& m : test::AllModels()) {
    const ModelProfile p = test::Profile(m.code, m.extreme);
    check(MakeInitialProgram(m.code), false, p.IsLE(), m.name + " initial program");
    check(MakeInitialCombi(m.code), true, p.IsLE(), m.name + " initial combination");
  }
  check("", false, false, "an empty slot");
  check("", true, true, "an empty slot on the LE");

  // Each effect type chosen on the insert effect and both master effects:
  // the slots start from the type's default block.
  for (int type = 0; type <= 102; ++type) {
    const Bytes block = GetDefaultMfxBlock(type);
    Bytes full = MakeInitialProgram(kModelTriton);
    for (int at : {17, 137, 157}) rec::Put(full, at, block);
    Bytes compact = MakeInitialProgram(kModelTritonLE);
    for (int at : {17, 41, 61}) rec::Put(compact, at, block);
    program(full, "default block of type " + std::to_string(type));
    program(compact, "default block of type " + std::to_string(type) + " on the LE");
  }
  // An effect file's block loaded over a slot (the first 20 bytes of a
  // single effect record the program saved from another slot).
  Bytes loaded = MakeInitialProgram(kModelTriton);
  rec::Put(loaded, 17, SingleMfxRecord(GetDefaultMfxBlock(102), "St. Vibrato").substr(0, 20));
  program(loaded, "a block loaded from an effect file");
  // The three PCG files hold over 4,000 programs and combinations, each
  // listed on the five-insert models and on the LE.
  if (images.size() == 3) {
    EXPECT_GT(checked, 8000);
  }
}

// The instrument's PCG files, the bank files the program writes and bytes
// of no form are no effect system library: neither as they are nor cut to
// a whole number of records (so the size does not decide).
TEST(EffectLibraryRecords, FilesOfOtherFormsAreRefused) {
  std::vector<test::NamedBytes> files = test::InstrumentPcgFiles();
  for (test::NamedBytes& f : test::FactoryBankFiles()) files.push_back(std::move(f));
  files.push_back({"random bytes", test::RandomBytes(20 * kEffectLibraryRecordSize, 55)});
  for (const test::NamedBytes& f : files) {
    SCOPED_TRACE(f.name);
    const std::size_t whole = f.data.size() / kEffectLibraryRecordSize * kEffectLibraryRecordSize;
    ASSERT_GT(whole, 0u);
    std::string why;
    EXPECT_FALSE(ParseEffectLibrary(f.data, &why));
    EXPECT_FALSE(why.empty());
    why.clear();
    EXPECT_FALSE(ParseEffectLibrary(std::string_view(f.data).substr(0, whole), &why));
    EXPECT_EQ(why.rfind("in effect system ", 0), 0u) << why;
  }
}

// The library's edits, without a window. Records go in before a row (the
// header counts as row 1), in their order, and the row after them becomes
// current; into an empty library they go in order. Delete takes a range in
// either order; Exchange swaps two rows; Rename changes the label only; Sort
// orders by the first ten characters. Each marks the library changed, and
// each tells the window.
TEST(EffectLibraryEdits, AddDeleteExchangeRenameAndSort) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  EffectLibrary& lib = app.EffectLib();
  int told = 0;
  lib.Changed = [&](const ChangedRows&) { ++told; };
  auto labels = [&] {
    std::string out;
    for (const Bytes& r : lib.List()) out += Trimmed(r.substr(0, kEffectLabelSize)) + " ";
    return out;
  };

  EXPECT_EQ(lib.AddRecords({EffectRecord("b", 1, 2, 3), EffectRecord("c", 1, 2, 3)}, 0), 0);
  EXPECT_EQ(labels(), "b c ");
  EXPECT_TRUE(lib.IsChanged());
  EXPECT_EQ(told, 1);
  chooser.Answers = {(dir.path() / "edits.lfx").string()};
  ASSERT_TRUE(lib.FileCommands().SaveAs());
  EXPECT_EQ(lib.AddRecords({EffectRecord("a", 1, 2, 3)}, 0), 2);  // before row 1
  EXPECT_EQ(lib.AddRecords({EffectRecord("x", 1, 2, 3), EffectRecord("y", 1, 2, 3)}, 3), 5);
  EXPECT_EQ(labels(), "a b x y c ");
  EXPECT_EQ(lib.AddRecords({EffectRecord("z", 1, 2, 3)}, 99), 7);  // past the end: last
  EXPECT_EQ(labels(), "a b x y c z ");
  EXPECT_TRUE(lib.IsChanged());

  ASSERT_TRUE(lib.FileCommands().Save());
  lib.Delete(5, 3);
  EXPECT_EQ(labels(), "a b z ");
  EXPECT_TRUE(lib.IsChanged());
  ASSERT_TRUE(lib.FileCommands().Save());
  lib.Exchange(1, 3);
  EXPECT_EQ(labels(), "z b a ");
  EXPECT_TRUE(lib.IsChanged());
  ASSERT_TRUE(lib.FileCommands().Save());
  lib.Exchange(0, 2);
  lib.Exchange(2, 4);
  EXPECT_EQ(labels(), "z b a ");
  EXPECT_FALSE(lib.IsChanged());

  const Bytes system = lib.List()[1].substr(kEffectLabelSize);
  lib.Rename(2, std::string(90, 'n'));
  EXPECT_EQ(lib.List()[1], std::string(80, 'n') + system);
  EXPECT_TRUE(lib.IsChanged());
  lib.Rename(4, "nothing");
  EXPECT_EQ(lib.List().size(), 3u);

  lib.Sort();
  EXPECT_EQ(labels(), "a " + std::string(80, 'n') + " z ");
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(told, 10);

  // An edit that changes nothing marks nothing: the same name again, a sort
  // of a list in order, a delete of rows past the end.
  ASSERT_TRUE(lib.FileCommands().Save());
  lib.Rename(1, "a");
  lib.Sort();
  lib.Delete(7, 9);
  EXPECT_EQ(labels(), "a " + std::string(80, 'n') + " z ");
  EXPECT_FALSE(lib.IsChanged());
}

// Each edit tells the window the rows it changed: a rename its row, an
// exchange the rows from one to the other, an add or a delete every row
// from the first one added or removed on (the rows after it moved), a sort
// and a load every row; an edit that changes nothing tells none.
TEST(EffectLibraryEdits, EachEditTellsTheRowsItChanged) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  EffectLibrary& lib = app.EffectLib();
  const Bytes r = EffectRecord("r", 1, 2, 3);
  test::ExpectEditsTellTheirRows(
      lib, {
               {"records into an empty library", [&] { lib.AddRecords({r, r, r, r, r}, 0); }, ChangedRows::All()},
               {"a record before row 3", [&] { lib.AddRecords({r}, 3); }, ChangedRows::From(3)},
               {"records past the end", [&] { lib.AddRecords({r, r}, 99); }, ChangedRows::From(7)},
               {"row 4 renamed", [&] { lib.Rename(4, "renamed"); }, ChangedRows::Between(4, 4)},
               {"row 4 given its name again", [&] { lib.Rename(4, "renamed"); }, ChangedRows::None()},
               {"rows 6 and 2 exchanged", [&] { lib.Exchange(6, 2); }, ChangedRows::Between(2, 6)},
               {"the header exchanged", [&] { lib.Exchange(0, 2); }, ChangedRows::None()},
               {"rows 8 to 7 deleted", [&] { lib.Delete(8, 7); }, ChangedRows::From(7)},
               {"rows past the end deleted", [&] { lib.Delete(9, 12); }, ChangedRows::None()},
               {"a sort", [&] { lib.Sort(); }, ChangedRows::All()},
               {"a sort of a list in order", [&] { lib.Sort(); }, ChangedRows::None()},
               {"a library taken", [&] { lib.TakeRecords({r}, LibraryTake::Load); }, ChangedRows::All()},
               {"a library emptied", [&] { lib.Clear(); }, ChangedRows::All()},
           });
}

// A record of another form is not added, whichever road offers it: the
// message names the field and its value, and the rest of the records go in.
// A library file's records come in through the same check: one of another
// form is left out and named, so the library always saves.
TEST(EffectLibraryEdits, ARecordOfAnotherFormIsNotAddedOnAnyRoad) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  EffectLibrary& lib = app.EffectLib();
  const Bytes good = EffectRecord("good", 1, 2, 3);
  EXPECT_EQ(lib.AddRecords({EffectRecord("bad", 103, 0, 0)}, 0), 0);
  EXPECT_TRUE(lib.List().empty());
  EXPECT_FALSE(lib.IsChanged());
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"This effect system was not added to the library: the first "
                                                       "effect type is 103 (effect types run to 102).\nA library "
                                                       "file holding it could not be loaded again."});
  lib.AddRecords({good, EffectRecord("bad", 0, 127, 0), Bytes(147, '\0'), good}, 0);
  EXPECT_EQ(lib.List(), (std::vector<Bytes>{good, good}));
  EXPECT_EQ(prompts.Messages.back(), "2 of the 4 effect systems were not added to the library; the first, effect "
                                     "system 2: the second effect type is 127 (effect types run to 102).\nA library "
                                     "file holding them could not be loaded again.");

  const std::string path = (dir.path() / "lib.lfx").string();
  chooser.Answers = {path};
  ASSERT_TRUE(lib.FileCommands().SaveAs());
  const RecordsTaken taken = lib.TakeRecords({EffectRecord("bad", 110, 0, 0), good}, LibraryTake::Import);
  EXPECT_EQ(taken.Taken, 1);
  EXPECT_EQ(taken.LeftOut, 1);
  EXPECT_EQ(taken.Why, "in effect system 1 of its 2, the first effect type is 110 (effect types run to 102)");
  EXPECT_EQ(lib.List(), (std::vector<Bytes>{good, good, good}));
  lib.Rename(1, "marked");
  prompts.Messages.clear();
  EXPECT_TRUE(lib.FileCommands().Save());
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(std::filesystem::file_size(path), 3 * kEffectLibraryRecordSize);
}

}  // namespace
}  // namespace pel
