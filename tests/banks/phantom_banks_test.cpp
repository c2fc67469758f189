#include "banks/phantom_banks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "banks/copy_buffers.h"
#include "files/combi_with_programs.h"
#include "moss/moss_phantom.h"
#include "program/program_editor.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"
#include "tools/genetics_model.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

struct PhantomFixture {
  explicit PhantomFixture(int model = kModelTriton, bool extreme = false) : app(dir.path(), {}, &prompts) {
    app.ChooseModel(model, extreme);
    app.FileDialogs().SetChooser(&chooser);
  }
  Bytes Program(int seed, const std::string& name = "", int category = 0) {
    Bytes r = test::FormedProgram(app.Profile().ProgramRecordLength(), seed);
    std::string n = name.empty() ? "Prog " + std::to_string(seed) : name;
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, app.Profile().Program.CategoryOffset, category);
    return r;
  }
  Bytes Combi(int seed) {
    Bytes r = test::FormedCombi(app.Profile().CombiRecordLength(), seed);
    rec::Put(r, 1, "Combi " + std::to_string(seed) + "         ");
    return r;
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  ScriptedFileChooser chooser;
  Application app;
  PhantomBanks& prg() { return app.ProgramPhantoms(); }
  PhantomBanks& cmb() { return app.CombiPhantoms(); }
};

// A bank gets its slots with its first record: until then it costs nothing
// and reads as empty everywhere.
TEST(PhantomBanks, ABankHasSlotsOnlyOnceSomethingIsPutInIt) {
  PhantomFixture f;
  for (PhantomBanks* b : {&f.prg(), &f.cmb()}) {
    for (int bank = 0; bank < kPhantomBankCount; ++bank) EXPECT_TRUE(b->BankSlots(bank).empty());
    EXPECT_TRUE(b->Slot(3, 5).empty());
    EXPECT_FALSE(b->Holds(3, 5));
    b->SetPhantomSlot(3, 5, {});  // clearing an empty bank
    b->MovePhantomSlot(3, 5, 9);
    EXPECT_TRUE(b->BankSlots(3).empty());
  }
  PhantomBanks& b = f.prg();
  b.SetPhantomSlot(3, 5, f.Program(5));
  EXPECT_EQ(b.BankSlots(3).size(), static_cast<std::size_t>(kPhantomSlots));
  EXPECT_EQ(b.Slot(3, 5), f.Program(5));
  b.MovePhantomSlot(3, 5, 9);
  EXPECT_EQ(b.Slot(3, 9), f.Program(5));
  EXPECT_TRUE(b.BankSlots(4).empty());
}

// Each set's one gate: a record of another size, or one its part's rule
// refuses, is refused with why and changes nothing (the bank, its mark); a
// record of its form goes in; an empty text still empties a slot. A bank file
// holding one record of another form loads nothing.
TEST(PhantomBanks, EachSetsGateTakesOnlyRecordsOfItsSlotsForm) {
  PhantomFixture f;
  MossPhantomBanks& moss = f.app.MossPhantom();
  moss.SelectedBank = 4;
  Bytes badProgram = f.Program(1);
  rec::Set(badProgram, 33, 120);  // insert effect 1's type
  Bytes badCombi = f.Combi(2);
  rec::Set(badCombi, 173, 105);  // master effect 2's type
  const Bytes mossProgram = test::FormedProgram(form::kMossProgram, 3);
  Bytes badMoss = mossProgram;
  rec::Set(badMoss, 129, 103);  // insert effect 5's type
  using Put = std::function<std::string(const Bytes&)>;
  const Put prg = [&](const Bytes& r) { return f.prg().SetPhantomSlot(4, 9, r); };
  const Put cmb = [&](const Bytes& r) { return f.cmb().SetPhantomSlot(4, 9, r); };
  const Put mos = [&](const Bytes& r) { return moss.StorePhantomSlot(9, r); };
  const struct {
    const char* what;
    PhantomSet& set;
    Put put;
    Bytes record;
    std::string why;
  } cases[] = {
      {"a program of another size", f.prg(), prg, f.Program(3).substr(0, 300),
       "it is 300 bytes long; a slot of this bank holds programs of 540 bytes"},
      {"a MOSS program in a program bank", f.prg(), prg, mossProgram,
       "it is 604 bytes long; a slot of this bank holds programs of 540 bytes"},
      {"a program of another form", f.prg(), prg, badProgram,
       "the type of insert effect 1 is 120 (effect types run to 102)"},
      {"a program", f.prg(), prg, f.Program(4), ""},
      {"a program in a combination bank", f.cmb(), cmb, f.Program(5),
       "it is 540 bytes long; a slot of this bank holds combinations of 448 bytes"},
      {"a combination of another form", f.cmb(), cmb, badCombi,
       "the type of master effect 2 is 105 (effect types run to 102)"},
      {"a combination", f.cmb(), cmb, f.Combi(6), ""},
      {"a program in a MOSS bank", moss, mos, f.Program(7),
       "it is 540 bytes long; a slot of this bank holds MOSS programs of 604 bytes"},
      {"a MOSS program of another form", moss, mos, badMoss,
       "the type of insert effect 5 is 103 (effect types run to 102)"},
      {"a MOSS program", moss, mos, mossProgram, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Bytes> before = c.set.BankSlots(4);
    const bool changed = c.set.IsBankChanged(4);
    EXPECT_EQ(c.put(c.record), c.why);
    EXPECT_EQ(c.set.SlotFault(c.record), c.why);
    if (c.why.empty()) {
      EXPECT_EQ(c.set.BankSlots(4).at(9), c.record);
      EXPECT_TRUE(c.set.IsBankChanged(4));
    } else {
      EXPECT_EQ(c.set.BankSlots(4), before);
      EXPECT_EQ(c.set.IsBankChanged(4), changed);
    }
  }
  EXPECT_EQ(prg({}), "");
  EXPECT_TRUE(f.prg().Slot(4, 9).empty());

  // A bank file with one program of another form: nothing of it is loaded.
  Bytes file;
  for (int s = 0; s < 128; ++s) file += s == 20 ? badProgram : f.Program(100 + s);
  const std::vector<Bytes> before = f.prg().BankSlots(4);
  std::string why, fault;
  EXPECT_FALSE(f.prg().TakeBankFile(file, 4, &why, &fault));
  EXPECT_EQ(fault, "in program 020, the type of insert effect 1 is 120 (effect types run to 102)");
  EXPECT_EQ(f.prg().BankSlots(4), before);
}

TEST(PhantomBanks, DropFillsEmptySlotsUntilAnOccupiedOne) {
  PhantomFixture f;
  PhantomBanks& b = f.prg();
  b.SetPhantomSlot(0, 11, f.Program(99));
  std::vector<Bytes> dragged{f.Program(1), f.Program(2), f.Program(3)};
  EXPECT_EQ(b.Drop(0, 10, dragged), 10);
  EXPECT_TRUE(dragged.empty());
  EXPECT_EQ(b.Slot(0, 10), f.Program(1));
  EXPECT_EQ(b.Slot(0, 11), f.Program(99));

  dragged = {f.Program(1), f.Program(2), f.Program(3)};
  EXPECT_EQ(b.Drop(0, 20, dragged), 22);
  EXPECT_EQ(b.Slot(0, 22), f.Program(3));
  dragged = {f.Program(4), f.Program(5)};
  EXPECT_EQ(b.Drop(0, 127, dragged), 127);
  EXPECT_EQ(b.Slot(0, 127), f.Program(4));

  // A record the gate refuses stops the drop, said once; so does one of
  // another form in the combination bank.
  dragged = {f.Program(6), MakeInitialMossProgram(), f.Program(7)};
  f.prompts.Messages.clear();
  EXPECT_EQ(b.Drop(1, 0, dragged), 0);
  EXPECT_FALSE(b.Holds(1, 1));
  EXPECT_FALSE(b.Holds(1, 2));
  EXPECT_EQ(f.prompts.Messages,
            std::vector<std::string>{"Of the 3 programs, program 2 was not put in the phantom bank: it is 604 bytes "
                                     "long; a slot of this bank holds programs of 540 bytes."});
  Bytes odd = f.Combi(2);
  rec::Set(odd, 33, 103);
  dragged = {odd, f.Combi(3)};
  f.prompts.Messages.clear();
  EXPECT_EQ(f.cmb().Drop(1, 0, dragged), -1);
  EXPECT_TRUE(f.cmb().BankSlots(1).empty());
  EXPECT_EQ(f.prompts.Messages,
            std::vector<std::string>{"Of the 2 combinations, combination 1 was not put in the phantom bank: the type "
                                     "of insert effect 1 is 103 (effect types run to 102)."});
}

TEST(PhantomBanks, MoveCopyPasteAndBankCommands) {
  PhantomFixture f;
  PhantomBanks& b = f.prg();
  for (int s = 0; s < 6; ++s) b.SetPhantomSlot(0, s, f.Program(s));
  b.MovePhantomSlot(0, 5, 2);
  EXPECT_EQ(b.Slot(0, 2), f.Program(5));
  EXPECT_EQ(b.Slot(0, 3), f.Program(2));
  EXPECT_EQ(b.Slot(0, 5), f.Program(4));
  b.MovePhantomSlot(0, 2, 5);
  for (int s = 0; s < 6; ++s) EXPECT_EQ(b.Slot(0, s), f.Program(s));

  // A range copy keeps empty rows empty, and Paste leaves their targets.
  b.Delete(0, 2);
  b.Copy(0, 4, 1);
  const SlottedCopyBuffer& buffer = f.app.State().Copies.Programs();
  EXPECT_EQ(buffer.Count(), 4);
  EXPECT_TRUE(buffer.Slot(1).empty());
  for (int s = 0; s < 128; ++s) b.SetPhantomSlot(1, s, f.Program(200));
  EXPECT_EQ(b.Paste(1, 10), 3);
  EXPECT_EQ(b.Slot(1, 10), f.Program(1));
  EXPECT_EQ(b.Slot(1, 11), f.Program(200));
  EXPECT_EQ(b.Slot(1, 13), f.Program(4));

  // Paste at row 126 fills slots 126 and 127 only.
  b.ClearBank(1);
  EXPECT_EQ(b.Paste(1, 126), 1);  // positions 0 and 1; position 1 is empty
  EXPECT_EQ(b.Slot(1, 126), f.Program(1));
  EXPECT_FALSE(b.Holds(1, 127));
  for (int s = 0; s < 5; ++s) CopyProgramToBuffer(f.app, f.Program(s + 50), s);
  EXPECT_EQ(b.Paste(1, 126), 2);
  EXPECT_EQ(b.Slot(1, 127), f.Program(51));

  // The full programs of the Bank Manager's images, which the Triton LE's
  // buffer holds beside its own, come in narrowed by the program's one
  // conversion, never cut; so do the full combinations, bare or copied with
  // their programs, as their bare records.
  CopyProgramToBuffer(f.app, MakeInitialMossProgram(), 0);
  CopyProgramToBuffer(f.app, f.Program(60), 0);
  EXPECT_EQ(b.Paste(2, 0), 1);
  PhantomFixture le(kModelTritonLE);
  const Bytes full2 = test::FormedProgram(form::kProgram, 2), full3 = test::FormedProgram(form::kProgram, 3);
  ASSERT_TRUE(CopyProgramsToBuffer(le.app, {le.Program(1), full2, full3}));
  EXPECT_EQ(le.prg().Paste(2, 0), 3);
  Bytes narrowed;
  EXPECT_EQ(le.prg().Slot(2, 0), le.Program(1));
  ASSERT_EQ(ConvertProgramRecord(full2, form::kLeProgram, narrowed), "");
  EXPECT_EQ(le.prg().Slot(2, 1), narrowed);
  ASSERT_EQ(ConvertProgramRecord(full3, form::kLeProgram, narrowed), "");
  EXPECT_EQ(le.prg().Slot(2, 2), narrowed);
  const Bytes fullCombi = test::FormedCombi(form::kCombi, 4);
  ASSERT_TRUE(CopyCombisToBuffer(
      le.app, {fullCombi, fullCombi + EmbeddedProgramOpenTag(0) + full2 + EmbeddedProgramCloseTag(0)}));
  EXPECT_EQ(le.cmb().Paste(2, 0), 2);
  ASSERT_EQ(ConvertCombiRecord(fullCombi, form::kLeCombi, narrowed), "");
  EXPECT_EQ(le.cmb().Slot(2, 0), narrowed);
  EXPECT_EQ(le.cmb().Slot(2, 1), narrowed);
  EXPECT_TRUE(le.prompts.Messages.empty());

  // Insert Initial fills the empty slots only; Clear empties every slot.
  b.InsertInitial(2);
  EXPECT_EQ(b.Slot(2, 0), f.Program(60));
  EXPECT_EQ(b.Slot(2, 1), MakeInitialProgram(f.app.Profile().ModelCode));
  b.ClearBank(2);
  for (int s = 0; s < 128; ++s) EXPECT_FALSE(b.Holds(2, s));

  // Rename and category.
  b.Rename(0, 0, "Abc");
  EXPECT_EQ(b.Slot(0, 0).substr(0, 16), "Abc             ");
  b.ChangeCategory(0, 0, 9);
  EXPECT_EQ(rec::Get(b.Slot(0, 0), f.app.Profile().Program.CategoryOffset), 9);

  // A text of another length does not enter.
  EXPECT_NE(b.SetPhantomSlot(3, 0, "short"), "");
  EXPECT_FALSE(b.Holds(3, 0));
  EXPECT_TRUE(b.Slot(3, 0).empty());
}

TEST(PhantomBanks, Sorts) {
  PhantomFixture f;
  PhantomBanks& b = f.prg();
  const int cat = f.app.Profile().Program.CategoryOffset;
  // Equal names keep "1, 10, 2" of their place from 1; case is ignored.
  for (int s = 0; s < 11; ++s) b.SetPhantomSlot(0, s + 5, f.Program(s, s == 0 || s == 1 || s == 9 ? "same" : "zz" + std::to_string(s)));
  b.SetPhantomSlot(0, 20, f.Program(30, "ZZ0"));
  ASSERT_TRUE(b.SortByName(0));
  EXPECT_EQ(b.Slot(0, 0), f.Program(0, "same"));
  EXPECT_EQ(b.Slot(0, 1), f.Program(9, "same"));
  EXPECT_EQ(b.Slot(0, 2), f.Program(1, "same"));
  EXPECT_EQ(b.Slot(0, 3), f.Program(30, "ZZ0"));
  EXPECT_FALSE(b.Holds(0, 12));

  // By byte: by number, ties by place.
  b.ClearBank(0);
  const int values[] = {10, 2, 1, 2, 15};
  for (int s = 0; s < 5; ++s) b.SetPhantomSlot(0, s * 3, f.Program(s, "", values[s]));
  b.SortByByte(0, cat);
  const int order[] = {2, 1, 3, 0, 4};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(b.Slot(0, s), f.Program(order[s], "", values[order[s]])) << s;

  // A zero character in a name: the message, and the bank as it was.
  Bytes bad = f.Program(40);
  bad[3] = '\0';
  b.SetPhantomSlot(0, 7, bad);
  const Bytes before0 = b.Slot(0, 0);
  EXPECT_FALSE(b.SortByName(0));
  ASSERT_EQ(f.prompts.Messages.size(), 1u);
  EXPECT_EQ(f.prompts.Messages[0], "Invalid character in one of names.\r\nCannot sort this bank");
  EXPECT_EQ(b.Slot(0, 7), bad);
  EXPECT_EQ(b.Slot(0, 0), before0);
}

TEST(PhantomBanks, BankFilesRoundTripPerModel) {
  for (const auto& m : test::AllModels()) {
    SCOPED_TRACE(m.name);
    PhantomFixture f(m.code, m.extreme);
    for (PhantomBanks* b : {&f.prg(), &f.cmb()}) {
      const bool combi = b->IsCombi();
      for (int s = 0; s < 128; s += 3) b->SetPhantomSlot(3, s, combi ? f.Combi(s) : f.Program(s));
      for (const char* ext : {".tpb", ".syx"}) {
        const fs::path path = f.dir.path() / (std::string("MyBank") + ext);
        f.chooser.Answers = {path.string()};
        ASSERT_TRUE(b->SaveBankDataAs(3));
        EXPECT_EQ(b->ListEntry(3), "003 MyBank");
        const auto size = fs::file_size(path);
        const int raw = 128 * b->RecordSize();
        EXPECT_EQ(size, static_cast<std::uintmax_t>(std::string(ext) == ".syx" ? 8 + EncodedLength(raw) + 1 : raw));
        f.chooser.Answers = {path.string()};
        ASSERT_TRUE(b->LoadBankData(9));
        EXPECT_EQ(b->ListEntry(9), "009 MyBank");
        EXPECT_EQ(b->BankFile(9), path.string());
        for (int s = 0; s < 128; ++s) {
          const Bytes expected = s % 3 == 0 ? (combi ? f.Combi(s) : f.Program(s))
                                            : (combi ? MakeInitialCombi(m.code) : MakeInitialProgram(m.code));
          ASSERT_EQ(b->Slot(9, s), expected) << ext << " slot " << s;
        }
      }
      EXPECT_EQ(b->ListEntry(4), combi ? "combi Bank 004" : "Program Bank 004");
    }
  }
}

TEST(PhantomBanks, LoadRefusesOtherFilesAndAsksAgain) {
  PhantomFixture f;
  const fs::path wrong = f.dir.path() / "wrong.tcb";
  ASSERT_TRUE(WriteWholeFile(wrong, Bytes(1000, 'x')));
  const fs::path empty = f.dir.path() / "empty.tcb";
  ASSERT_TRUE(WriteWholeFile(empty, Bytes()));
  f.cmb().SetPhantomSlot(0, 0, f.Combi(1));
  f.prompts.SaveAnswers = {SaveAnswer::Discard};  // the bank is changed: No to its question
  f.chooser.Answers = {wrong.string(), empty.string(), std::nullopt};
  EXPECT_FALSE(f.cmb().LoadBankData(0));
  EXPECT_EQ(f.chooser.Shown.size(), 3u);
  // Each file not taken says why before the chooser comes back.
  EXPECT_EQ(f.prompts.Messages,
            (std::vector<std::string>{wrong.string() + "\nThis file is not a combination bank of the " +
                                          f.app.Profile().ModelName + " (it is 1000 bytes long).\nNot loaded.",
                                      empty.string() + "\nThis File is Empty!\nNot loaded."}));
  // The bank keeps its name and content.
  EXPECT_EQ(f.cmb().ListEntry(0), "combi Bank 000");
  EXPECT_EQ(f.cmb().BankFile(0), "");
  EXPECT_EQ(f.cmb().Slot(0, 0), f.Combi(1));

  // An LE-length program bank dump decodes short on the LE's own model only.
  PhantomFixture le(kModelTritonLE);
  Bytes data;
  for (int i = 0; i < 128; ++i) data += le.Program(i);
  const fs::path syx = le.dir.path() / "le.syx";
  ASSERT_TRUE(WriteWholeFile(syx, rec::Of({0xF0, 0x42, 0x30, 0x63, 0x4C, 0, 1, 0}) + EncodeBankData(data) + rec::Of({0xF7})));
  EXPECT_EQ(fs::file_size(syx), 64960u);
  EXPECT_TRUE(le.prg().Load_Phantom_Bank(syx, 0));
  EXPECT_EQ(le.prg().Slot(0, 127), le.Program(127));
  EXPECT_FALSE(f.prg().Load_Phantom_Bank(syx, 0));
}

// Bank 5 filled with ten programs ("N9" .. "N0", categories 9 .. 0) and saved:
// unchanged.
void FillAndSave(PhantomFixture& f) {
  PhantomBanks& b = f.prg();
  for (int s = 0; s < 10; ++s) b.SetPhantomSlot(5, s, f.Program(s, "N" + std::to_string(9 - s), 9 - s));
  EXPECT_TRUE(b.IsBankChanged(5));
  f.chooser.Answers = {(f.dir.path() / "five.tpb").string()};
  ASSERT_TRUE(b.SaveBankDataAs(5));
  ASSERT_FALSE(b.IsChanged());
}

// Every road that changes what a bank would save marks that bank, and only
// that one; a write that leaves the bank as it would save marks nothing.
TEST(PhantomBanks, EveryWriteThatChangesABankMarksItAlone) {
  struct Road {
    const char* name;
    std::function<void(PhantomFixture&, PhantomBanks&)> run;
    bool changes;
  };
  const Road roads[] = {
      {"slot written", [](PhantomFixture& f, PhantomBanks& b) { b.SetPhantomSlot(5, 50, f.Program(50)); }, true},
      {"drop",
       [](PhantomFixture& f, PhantomBanks& b) {
         std::vector<Bytes> dragged{f.Program(40)};
         b.Drop(5, 40, dragged);
       },
       true},
      {"paste",
       [](PhantomFixture& f, PhantomBanks& b) {
         CopyProgramToBuffer(f.app, f.Program(77), 0);
         b.Paste(5, 60);
       },
       true},
      {"move", [](PhantomFixture&, PhantomBanks& b) { b.MovePhantomSlot(5, 0, 3); }, true},
      {"delete", [](PhantomFixture&, PhantomBanks& b) { b.Delete(5, 1); }, true},
      {"insert initial", [](PhantomFixture&, PhantomBanks& b) { b.InsertInitial(5); }, true},
      {"clear bank", [](PhantomFixture&, PhantomBanks& b) { b.ClearBank(5); }, true},
      {"rename", [](PhantomFixture&, PhantomBanks& b) { b.Rename(5, 2, "Other"); }, true},
      {"category", [](PhantomFixture&, PhantomBanks& b) { b.ChangeCategory(5, 2, 12); }, true},
      {"sort by name", [](PhantomFixture&, PhantomBanks& b) { EXPECT_TRUE(b.SortByName(5)); }, true},
      {"sort by category",
       [](PhantomFixture& f, PhantomBanks& b) { b.SortByByte(5, f.app.Profile().Program.CategoryOffset); }, true},
      {"load from an image bank",
       [](PhantomFixture&, PhantomBanks& b) { EXPECT_TRUE(b.LoadFromImageBank(5, 1)); }, true},
      {"top offspring",
       [](PhantomFixture& f, PhantomBanks& b) {
         f.app.State().Genetics.TopOffspring = {f.Program(90)};
         EXPECT_TRUE(b.FromTopOffspring(5));
       },
       true},
      {"add current",
       [](PhantomFixture& f, PhantomBanks& b) {
         ASSERT_TRUE(f.app.Program().LoadProgramIntoEditor(test::LoadKey(), f.Program(70)));
         EXPECT_TRUE(b.AddCurrent(5, 70));
       },
       true},
      {"read from a file",
       [](PhantomFixture& f, PhantomBanks& b) { EXPECT_TRUE(b.Load_Phantom_Bank(f.dir.path() / "five.tpb", 5)); },
       true},
      // Nothing the bank would save differs.
      {"empty slot deleted", [](PhantomFixture&, PhantomBanks& b) { b.Delete(5, 100); }, false},
      {"empty slots moved", [](PhantomFixture&, PhantomBanks& b) { b.MovePhantomSlot(5, 100, 110); }, false},
      {"same name", [](PhantomFixture&, PhantomBanks& b) { b.Rename(5, 2, "N7"); }, false},
      {"same category", [](PhantomFixture&, PhantomBanks& b) { b.ChangeCategory(5, 2, 7); }, false},
      {"a text of another size", [](PhantomFixture&, PhantomBanks& b) { b.SetPhantomSlot(5, 90, "short"); }, false},
      {"copied out", [](PhantomFixture&, PhantomBanks& b) {
         b.Copy(5, 0, 4);
         EXPECT_TRUE(b.CopyToImageBank(5, 2));
       }, false},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    PhantomFixture f;
    FillAndSave(f);
    road.run(f, f.prg());
    EXPECT_EQ(f.prg().IsBankChanged(5), road.changes);
    EXPECT_EQ(f.prg().IsChanged(), road.changes);
    for (int bank : {0, 4, 6, 127}) EXPECT_FALSE(f.prg().IsBankChanged(bank)) << bank;
    EXPECT_TRUE(f.prompts.Questions.empty());
  }
}

// A save clears the mark, and so does a whole load; a save that does not
// happen (the chooser cancelled, a failed write) keeps it, and the bank keeps
// no file's name.
TEST(PhantomBanks, ASaveOrAWholeLoadClearsTheMark) {
  PhantomFixture f;
  PhantomBanks& b = f.cmb();
  b.SetPhantomSlot(2, 0, f.Combi(1));
  f.chooser.Answers = {std::nullopt};
  EXPECT_FALSE(b.SaveBankDataAs(2));
  f.chooser.Answers = {(f.dir.path() / "absent" / "two.tcb").string()};
  EXPECT_FALSE(b.SaveBankDataAs(2));
  EXPECT_EQ(f.prompts.Messages.size(), 1u);
  EXPECT_TRUE(b.IsBankChanged(2));
  EXPECT_EQ(b.ListEntry(2), "combi Bank 002");
  const fs::path two = f.dir.path() / "two.tcb";
  f.chooser.Answers = {two.string()};
  EXPECT_TRUE(b.SaveBankDataAs(2));
  EXPECT_FALSE(b.IsChanged());

  // Loaded whole into a changed bank (No to its question): unchanged.
  b.SetPhantomSlot(3, 0, f.Combi(2));
  f.prompts.SaveAnswers = {SaveAnswer::Discard};
  f.chooser.Answers = {two.string()};
  EXPECT_TRUE(b.LoadBankData(3));
  EXPECT_EQ(b.Slot(3, 0), f.Combi(1));
  EXPECT_FALSE(b.IsChanged());
}

// Before a load replaces a changed bank, the question names the set, the bank
// and its file (its list entry when it has none). Cancel stops every such
// road with nothing changed and no chooser; so does Yes whose save is
// cancelled. The quit question asks for each changed bank in turn.
TEST(PhantomBanks, ALoadOverAChangedBankAsksFirst) {
  PhantomFixture f;
  FillAndSave(f);
  PhantomBanks& b = f.prg();
  b.Delete(5, 0);
  f.chooser.Shown.clear();
  const std::string named = "Save Program Phantom Bank 005?\n" + (f.dir.path() / "five.tpb").string();
  f.app.State().Genetics.TopOffspring = {f.Program(90)};
  const std::function<bool()> loads[] = {[&] { return b.LoadBankData(5); }, [&] { return b.LoadFromImageBank(5, 1); },
                                         [&] { return b.FromTopOffspring(5); }};
  for (const auto& load : loads) {
    f.prompts.Questions.clear();
    f.prompts.SaveAnswers = {SaveAnswer::Cancel};
    EXPECT_FALSE(load());
    f.prompts.SaveAnswers = {SaveAnswer::Save};
    f.chooser.Answers = {std::nullopt};
    EXPECT_FALSE(load());
    EXPECT_EQ(f.prompts.Questions, (std::vector<std::string>{named, named}));
    EXPECT_FALSE(b.Holds(5, 0));
    EXPECT_EQ(b.Slot(5, 1), f.Program(1, "N8", 8));
    EXPECT_TRUE(b.IsBankChanged(5));
  }
  EXPECT_EQ(f.chooser.Shown.size(), 3u);  // the save choosers only

  b.SetPhantomSlot(9, 0, f.Program(9));
  f.prompts.Questions.clear();
  f.prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Cancel};
  EXPECT_FALSE(f.app.Windows().MayDropDocuments());
  // A bank of no file is named once.
  EXPECT_EQ(f.prompts.Questions, (std::vector<std::string>{named, "Save Program Phantom Bank 009?"}));
  EXPECT_TRUE(b.IsBankChanged(5));
  f.prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard};
  EXPECT_TRUE(f.app.Windows().MayDropDocuments());
  EXPECT_FALSE(f.cmb().IsChanged());  // the combination set asked nothing
}

TEST(PhantomBanks, CopyToBankWritesTheImageAndSendsNothing) {
  test::StandInSession s(kModelTriton);
  PhantomBanks& b = s.app.ProgramPhantoms();
  const Bytes before1 = s.app.Image().Program(1, 1);
  b.SetPhantomSlot(0, 0, test::FormedProgram(form::kProgram, 5));
  EXPECT_TRUE(b.CopyToImageBank(0, 1));
  EXPECT_EQ(s.app.Image().Program(1, 0), test::FormedProgram(form::kProgram, 5));
  EXPECT_EQ(s.app.Image().Program(1, 1), before1);
  EXPECT_TRUE(s.SentWith(0x4C).empty());
  EXPECT_FALSE(b.CopyToImageBank(0, kMossBank));
  EXPECT_FALSE(b.LoadFromImageBank(0, kMossBank));
  EXPECT_TRUE(b.LoadFromImageBank(1, 1));
  EXPECT_EQ(b.Slot(1, 0), test::FormedProgram(form::kProgram, 5));
}

TEST(PhantomBanks, AuditionPlaysOrWrites) {
  test::StandInSession s(kModelTriton);
  const Bytes program = test::FormedProgram(form::kProgram, 8);
  s.app.State().Edit.CurrentProgramBank = 2;
  s.app.State().Edit.CurrentProgramNumber = 7;
  EXPECT_TRUE(AuditionProgram(s.app, program, false));
  EXPECT_EQ(s.SentWith(0x40).size(), 1u);
  EXPECT_EQ(s.app.State().Edit.CurrentProgram, program);
  s.Pump();
  EXPECT_TRUE(AuditionProgram(s.app, program, true));
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
  // The slot takes it on the instrument's ACK.
  EXPECT_NE(s.app.Image().Program(2, 7), program);
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(2, 7), program);
  // The slot written is the current one: the record goes to the editor too.
  EXPECT_EQ(s.SentWith(0x40).size(), 2u);

  // On the GM bank auto write plays instead.
  s.app.State().Edit.CurrentProgramBank = GmBankImageIndex(s.app.Profile());
  EXPECT_TRUE(AuditionProgram(s.app, program, true));
  EXPECT_EQ(s.SentWith(0x40).size(), 3u);
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
  const AutoWriteLabel gm = ProgramAutoWriteLabel(s.app.State());
  EXPECT_EQ(gm.Caption, "Auto write to Bn: GM Pr: 007");
  EXPECT_FALSE(gm.Enabled);

  // A combination goes as its bare record.
  const Bytes combi = test::PatternedRecord(form::kCombi, 3) + EmbeddedProgramOpenTag(0) +
                      test::FormedProgram(form::kProgram, 4) + EmbeddedProgramCloseTag(0);
  s.app.State().Edit.CurrentCombiBank = 1;
  s.app.State().Edit.CurrentCombiNumber = 4;
  EXPECT_TRUE(AuditionCombi(s.app, combi, true));
  s.Pump();
  EXPECT_EQ(s.app.Image().Combi(1, 4), combi.substr(0, form::kCombi));
  EXPECT_EQ(CombiAutoWriteLabel(s.app.State()).Caption, "Auto write to Bn: B Cb: 004");
}

// An audition of a record the item being edited would refuse (a size the
// model edits in no form, an effect type past 102) makes nothing current and
// sends nothing, and says why.
TEST(PhantomBanks, AnAuditionOfAnotherFormIsNeitherCurrentNorSent) {
  test::StandInSession le(kModelTritonLE);
  const Bytes current = le.app.State().Edit.CurrentProgram;
  le.prompts.Messages.clear();
  // A full program comes in narrowed (its one conversion); a MOSS program
  // has no form the Triton LE edits.
  EXPECT_FALSE(AuditionProgram(le.app, test::WithName(test::FormedProgram(form::kMossProgram, 8), "Moss One"), false));
  EXPECT_EQ(le.prompts.Messages, (std::vector<std::string>{"The program \"Moss One\" was not auditioned: it is 604 "
                                                           "bytes long; the Triton LE edits programs of 444 bytes."}));
  EXPECT_TRUE(le.SentWith(0x40).empty());
  EXPECT_EQ(le.app.State().Edit.CurrentProgram, current);

  test::StandInSession s(kModelTriton);
  Bytes combi = test::WithName(test::FormedCombi(form::kCombi, 3), "Odd Combi");
  rec::Set(combi, 33, 117);  // insert effect 1
  const Bytes currentCombi = s.app.State().Edit.CurrentCombi;
  std::string status;
  EXPECT_FALSE(AuditionCombi(s.app, combi, false, &status));
  EXPECT_EQ(status, " Odd Combi       : the type of insert effect 1 is 117 (effect types run to 102): not sent");
  EXPECT_TRUE(s.SentWith(0x49).empty());
  EXPECT_EQ(s.app.State().Edit.CurrentCombi, currentCombi);
}

TEST(PhantomBanks, AutoWriteLabels) {
  struct Case {
    int model;
    bool extreme;
    int bank;
    std::string caption;
  };
  PhantomFixture rack(kModelTritonRack);
  const int firstExb = ExbProgramImageBank(rack.app.Profile(), 0);
  PhantomFixture ex(kModelTritonStudio, true);
  const int exExb = ExbProgramImageBank(ex.app.Profile(), 1);
  rack.app.State().Edit.CurrentProgramBank = firstExb;
  EXPECT_EQ(ProgramAutoWriteLabel(rack.app.State()).Caption, "Auto write to Bn: EXB-A Pr: 000");
  ex.app.State().Edit.CurrentProgramBank = exExb;
  EXPECT_EQ(ProgramAutoWriteLabel(ex.app.State()).Caption, "Auto write to Bn: I Pr: 000");
  ex.app.State().Edit.CurrentProgramBank = kMossBank;
  EXPECT_TRUE(ProgramAutoWriteLabel(ex.app.State()).HideWindow);
}

}  // namespace
}  // namespace pel
