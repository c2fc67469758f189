/*
 * Checks the in-memory image of an instrument: where each bank lies, what the Put functions let
 * in, and how changes are tracked. A profile and a record width fix the form of an image. Every
 * Put call returns an empty text when the record was taken, or the reason for refusing it, and
 * then the image must be as it was. On top of this lie two kinds of tracking: edit marks compare a
 * place with what it held when last settled, while stamps are numbers that change with every
 * change of the record, settled or not.
 */
#include <map>
#include <set>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>

#include "app/initial_records.h"
#include "app/triton_image.h"
#include "support/model_profiles.h"
#include "support/records.h"

namespace pel {
namespace {

// Every bank kind of every model has a cell of its own: no two kinds share an
// image bank (the Rack's eighth EXB bank and GM variation 1 included).
TEST(TritonImageBanks, EveryBankKindHasItsOwnCell) {
  for (const auto& m : test::AllModels()) {
    const ModelProfile p = test::Profile(m.code, m.extreme);
    std::set<int> used;
    // The ASSERT checks leave only this lambda, so a bad index is reported and the other banks of
    // the model are still tried. A second insert of the same index returns false, which is how two
    // kinds sharing a cell are found.
    auto take = [&](int bank, const std::string& what) {
      ASSERT_GE(bank, 0) << m.name << " " << what;
      ASSERT_LT(bank, TritonImage::kProgramBanks) << m.name << " " << what;
      EXPECT_TRUE(used.insert(bank).second) << m.name << " " << what << " shares bank " << bank;
    };
    // Internal banks use their own number as index; the other kinds are placed by the functions
    // called below.
    for (int n = 0; n < p.ProgramBankCount; ++n) take(n, "internal");
    take(GmBankImageIndex(p), "GM");
    for (int i = 0; i < p.ExbBankCount; ++i) take(ExbProgramImageBank(p, i), "EXB " + std::to_string(i));
    if (!p.IsLE()) {
      for (int g = 1; g <= kGmDrumBank; ++g) take(GmImageBank(p, g), "GM variation " + std::to_string(g));
    } else {
      // The LE has no GM variations, and -1 says that there is no such bank.
      EXPECT_EQ(GmImageBank(p, 1), -1);
    }
    // A set of its own, since combination banks are numbered apart from program banks and may use
    // the same indexes.
    std::set<int> combis;
    for (int n = 0; n < p.CombiBankCount; ++n) combis.insert(n);
    for (int i = 0; i < p.ExbBankCount; ++i) {
      const int b = ExbCombiImageBank(p, i);
      ASSERT_GE(b, 0);
      ASSERT_LT(b, TritonImage::kCombiBanks);
      EXPECT_TRUE(combis.insert(b).second) << m.name;
    }
  }
}

TEST(TritonImageBanks, IndexesAndTheirInverses) {
  const ModelProfile rack = test::Profile(kModelTritonRack);
  EXPECT_EQ(GmBankImageIndex(rack), 6);
  EXPECT_EQ(ExbProgramImageBank(rack, 0), 7);
  // EXB bank i of the Rack lies at 7 + i, so the last, number 7, is at 14. Number 8 is past the
  // end and gives -1, although cell 15 exists.
  EXPECT_EQ(ExbProgramImageBank(rack, 7), 14);
  EXPECT_EQ(ExbProgramImageBank(rack, 8), -1);
  // The first EXB combination bank is at 5, so number 7 is at 12.
  EXPECT_EQ(ExbCombiImageBank(rack, 7), 12);
  EXPECT_EQ(GmImageBank(rack, 1), 15);
  EXPECT_EQ(GmImageBank(rack, kGmDrumBank), 24);
  // Goes over every cell, those of neither kind included. Where an inverse gives a number, the
  // forward function must lead back to the same cell, and no cell may be claimed as EXB and GM at
  // once.
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank) {
    const int i = ExbNumberOfProgramImageBank(rack, bank);
    if (i >= 0) {
      EXPECT_EQ(ExbProgramImageBank(rack, i), bank);
    }
    const int g = GmBankNumberOfImageBank(rack, bank);
    if (g >= 0) {
      EXPECT_EQ(GmImageBank(rack, g), bank);
    }
    EXPECT_FALSE(i >= 0 && g >= 0) << bank;
  }
  const ModelProfile kbd = test::Profile(kModelTriton);
  // The same cell means different things by model: 7 is the first EXB bank of the Rack, but the
  // plain Triton has no EXB banks.
  EXPECT_EQ(ExbProgramImageBank(kbd, 0), -1);
  EXPECT_EQ(ExbNumberOfProgramImageBank(kbd, 7), -1);
  const ModelProfile le = test::Profile(kModelTritonLE);
  EXPECT_EQ(GmBankImageIndex(le), 4);
  // Number 0 is the basic GM bank, here in cell 4. Cell 15 holds a variation on the Rack and
  // nothing on the LE.
  EXPECT_EQ(GmBankNumberOfImageBank(le, 4), 0);
  EXPECT_EQ(GmBankNumberOfImageBank(le, 15), -1);
}

TEST(TritonImageBanks, RecordSizePerBank) {
  const ModelProfile kbd = test::Profile(kModelTriton);
  const ModelProfile le = test::Profile(kModelTritonLE);
  EXPECT_EQ(ProgramBankRecordSize(kbd, 0), 540);
  EXPECT_EQ(ProgramBankRecordSize(kbd, kMossBank), 604);
  EXPECT_EQ(ProgramBankRecordSize(kbd, 6), 540);
  // A size of 0 says that the image has no such bank; the index here is one past the last.
  EXPECT_EQ(ProgramBankRecordSize(kbd, TritonImage::kProgramBanks), 0);
  // The index of the MOSS bank has no special size on the LE: it gives the model's ordinary 444
  // bytes.
  EXPECT_EQ(ProgramBankRecordSize(le, kMossBank), 444);
  EXPECT_EQ(CombiBankRecordSize(kbd, 3), 448);
  EXPECT_EQ(CombiBankRecordSize(le, 0), 352);
  EXPECT_EQ(CombiBankRecordSize(le, -1), 0);
}


// --- The gate ---------------------------------------------------------------

Bytes WithEffectType(Bytes record, int type) {
  // The record came in by value, so the caller's good one stays unchanged.
  record[32] = static_cast<char>(type);  // insert effect 1's type, byte 33
  return record;
}

// What each slot of each width takes, on the three kinds of model: the size
// its bank holds, MOSS programs in bank F and only there.
TEST(TritonImageGate, EachSlotTakesRecordsOfItsBanksSizeOnly) {
  struct Case {
    int code;
    RecordWidth width;
    int bank;
    std::size_t size;
    bool taken;
  };
  // The width matters most on the LE: at Model width its programs have 444 bytes, at Full width
  // 540. On the plain Triton both widths give 540. Bank F takes 604 bytes only.
  const Case cases[] = {
      {kModelTriton, RecordWidth::Full, 0, 540, true},         {kModelTriton, RecordWidth::Full, 0, 604, false},
      {kModelTriton, RecordWidth::Full, 0, 444, false},        {kModelTriton, RecordWidth::Full, kMossBank, 604, true},
      {kModelTriton, RecordWidth::Full, kMossBank, 540, false}, {kModelTriton, RecordWidth::Model, kMossBank, 540, false},
      {kModelTriton, RecordWidth::Model, 0, 540, true},        {kModelTritonLE, RecordWidth::Model, 0, 444, true},
      {kModelTritonLE, RecordWidth::Model, 0, 540, false},     {kModelTritonLE, RecordWidth::Full, 0, 540, true},
      {kModelTritonLE, RecordWidth::Full, 0, 444, false},      {kModelTritonLE, RecordWidth::Full, 3, 604, false},
  };
  for (const Case& c : cases) {
    const ModelProfile p = test::Profile(c.code);
    TritonImage image(p, c.width);
    // A record of zero bytes has no field out of range, so the size alone decides whether it is
    // taken.
    const std::string why = image.PutProgram(c.bank, 7, Bytes(c.size, '\0'));
    EXPECT_EQ(why.empty(), c.taken) << p.ModelName << " bank " << c.bank << " size " << c.size << ": " << why;
    // The image is new for each row, so a refused record must leave the slot empty.
    EXPECT_EQ(image.Program(c.bank, 7).size(), c.taken ? c.size : 0u);
  }
}

TEST(TritonImageGate, ARecordOfAnotherFormIsRefusedWithItsSlotAndChangesNothing) {
  const ModelProfile p = test::Profile(kModelTritonStudio);
  TritonImage image(p, RecordWidth::Model);
  const Bytes good = MakeInitialProgram(p.ModelCode);
  // Put in first, so that the refusal below has something to leave in place.
  ASSERT_EQ(image.PutProgram(0, 2, good), "");
  // The size is right here and only the content is wrong: 120 is above the highest effect type,
  // 102. The text names the slot as the user sees it.
  EXPECT_EQ(image.PutProgram(0, 2, WithEffectType(good, 120)),
            "in program A002, the type of insert effect 1 is 120 (effect types run to 102)");
  EXPECT_EQ(image.Program(0, 2), good);
  // Since 604 is the size of a MOSS program, the refusal says so instead of naming two sizes only.
  EXPECT_EQ(image.PutProgram(0, 3, Bytes(604, '\0')),
            "in program A003, it is a MOSS program of 604 bytes; Bank A holds programs of 540 bytes");
  EXPECT_TRUE(image.Program(0, 3).empty());
  Bytes combi = MakeInitialCombi(p.ModelCode);
  combi[172] = static_cast<char>(110);  // master effect 2's type, byte 173
  EXPECT_EQ(image.PutCombi(1, 0, combi), "in combination B000, the type of master effect 2 is 110 (effect types run to 102)");
  // None of the refused records left a trace in the form of the image.
  EXPECT_EQ(image.FormFault(), "");
}

TEST(TritonImageGate, ABankGoesInWholeOrNotAtAll) {
  const ModelProfile p = test::Profile(kModelTritonStudio, true);
  TritonImage image(p, RecordWidth::Full);
  std::vector<Bytes> bank(TritonImage::kSlots, MakeInitialProgram(kModelTriton));
  // The first value past the limit of 102, in a single slot of an otherwise good bank.
  bank[5] = WithEffectType(bank[5], 103);
  EXPECT_EQ(image.PutProgramBank(0, bank), "in program A005, the type of insert effect 1 is 103 (effect types run to 102)");
  EXPECT_FALSE(image.ProgramBankPresent(0));
  // Slot 0 was good and comes before the bad one, so this shows that the bank is checked in full
  // before anything is placed.
  EXPECT_TRUE(image.Program(0, 0).empty());
  // A regular bank for bank F, and MOSS programs for bank A, say what they hold.
  const std::vector<Bytes> regular(TritonImage::kSlots, MakeInitialProgram(kModelTriton));
  // If the whole bank is of the other kind, the refusal speaks of the bank and names no slot.
  EXPECT_EQ(image.PutProgramBank(kMossBank, regular), "it holds programs of 540 bytes; Bank F holds MOSS programs of 604 bytes");
  const std::vector<Bytes> moss(TritonImage::kSlots, MakeInitialMossProgram());
  EXPECT_EQ(image.PutProgramBank(0, moss), "it holds MOSS programs of 604 bytes; Bank A holds programs of 540 bytes");
  EXPECT_EQ(image.PutProgramBank(kMossBank, moss), "");
  EXPECT_TRUE(image.ProgramBankPresent(kMossBank));
  // One record short of the 128 that a bank needs.
  EXPECT_NE(image.PutProgramBank(0, std::vector<Bytes>(127, MakeInitialProgram(kModelTriton))), "");
  // The GM banks are the instrument's own: held, never present.
  EXPECT_EQ(image.PutProgramBank(GmBankImageIndex(p), regular), "");
  EXPECT_FALSE(image.ProgramBankPresent(GmBankImageIndex(p)));
  EXPECT_EQ(image.FormFault(), "");
}

// Slots given together go in together: one refused places none; those
// placed replace only their slots, the others keeping what they held (in a
// bank never held: nothing, the bank then held in part, which is no fault
// of its form).
TEST(TritonImageGate, SlotsGoInTogetherAndTheOthersKeepWhatTheyHeld) {
  const ModelProfile p = test::Profile(kModelTritonStudio);
  TritonImage image(p, RecordWidth::Full);
  std::vector<Bytes> own(TritonImage::kSlots);
  // A different number goes into each slot's record, so that a record landing in the wrong slot
  // can be noticed.
  for (int k = 0; k < TritonImage::kSlots; ++k) own[static_cast<std::size_t>(k)] = test::FormedProgram(540, k);
  ASSERT_EQ(image.PutProgramBank(0, own), "");
  // Made with a number outside the 0 to 127 used above.
  const Bytes sent = test::FormedProgram(540, 500);
  struct Case {
    const char* what;
    int bank;
    std::map<int, Bytes> slots;
    std::string refusal;
  };
  const Case refused[] = {
      {"one of another form", 0, {{3, sent}, {100, WithEffectType(sent, 120)}},
       "in program A100, the type of insert effect 1 is 120 (effect types run to 102)"},
      {"regular programs for bank F", kMossBank, {{0, sent}, {1, sent}}, "it holds programs of 540 bytes; Bank F holds MOSS programs of 604 bytes"},
      {"a slot past the bank", 0, {{128, sent}}, "the image has no program 0/128"},
      {"none", 0, {}, "no programs"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // The putting and the asking must give the same text, so a caller can ask beforehand and rely
    // on the answer.
    EXPECT_EQ(image.PutProgramSlots(c.bank, c.slots), c.refusal);
    EXPECT_EQ(image.ProgramSlotsFault(c.bank, c.slots), c.refusal);
    // In the first row slot 3 held a good record, yet it is not placed, because slot 100 was
    // refused.
    EXPECT_TRUE(image.ProgramBank(0) == own);
    EXPECT_FALSE(image.ProgramBankPresent(kMossBank));
  }
  ASSERT_EQ(image.PutProgramSlots(0, {{3, sent}, {100, sent}}), "");
  for (int k = 0; k < TritonImage::kSlots; ++k)
    EXPECT_EQ(image.Program(0, k), k == 3 || k == 100 ? sent : own[static_cast<std::size_t>(k)]) << k;
  // A bank never held takes them and holds nothing elsewhere.
  ASSERT_EQ(image.PutCombiSlots(2, {{0, test::FormedCombi(448, 1)}, {1, test::FormedCombi(448, 2)}}), "");
  // Two of its 128 slots are enough for a bank to count as present.
  EXPECT_TRUE(image.CombiBankPresent(2));
  EXPECT_EQ(image.Combi(2, 1), test::FormedCombi(448, 2));
  EXPECT_TRUE(image.Combi(2, 2).empty());
  EXPECT_EQ(image.FormFault(), "");
}

TEST(TritonImageGate, KitsPatternsAndGlobalDataKeepTheirRules) {
  const ModelProfile p = test::Profile(kModelTritonStudio);
  // Two images of the same model that differ only in width; this decides which sizes of global
  // data they take at the end of the test.
  TritonImage editor(p, RecordWidth::Model), full(p, RecordWidth::Full);
  Bytes kit = MakeEmptyDrumKitData();
  ASSERT_EQ(editor.PutDrumKits(std::vector<Bytes>(4, kit)), "");
  // Four kits were placed, numbers 0 to 3, but the last number comes from the model.
  EXPECT_EQ(editor.LastDrumKit(), 143) << "the model's count, whatever was placed";
  EXPECT_TRUE(editor.DrumKitsPresent());
  // Kits by number: only the places named change; none past the user kits.
  const Bytes other = test::FormedDrumKit(7);
  // The key of the map is the kit number. Kits 1 and 3 are checked as the neighbours that must not
  // change.
  ASSERT_EQ(editor.PutNumberedDrumKits(std::map<int, Bytes>{{2, other}, {100, other}}), "");
  EXPECT_EQ(editor.DrumKit(1), kit);
  EXPECT_EQ(editor.DrumKit(2), other);
  EXPECT_EQ(editor.DrumKit(3), kit);
  // Kit 0 would be fine by itself; kit 144 is one past the last, and it makes the whole call fail.
  EXPECT_EQ(editor.PutNumberedDrumKits(std::map<int, Bytes>{{0, other}, {144, other}}),
            "the Triton Studio has no user drum kit 144 (its user kits are 000-143)");
  EXPECT_EQ(editor.DrumKit(0), kit) << "a refusal changes nothing";
  EXPECT_TRUE(editor.DrumKit(144).empty());
  EXPECT_NE(editor.PutNumberedPatterns(std::map<int, Bytes>{{507, MakeInitialPattern()}}), "");
  // Keys take 32 bytes each and the position is counted from 1, hence the -1: 17 + 32 * 36 - 1 is
  // index 1168. The code must be read back as an unsigned byte, or 200 would look negative where
  // char is signed.
  kit[17 + 32 * 36 - 1] = static_cast<char>(200);  // key 36's high memory code
  EXPECT_EQ(editor.PutDrumKit(2, kit),
            "in drum kit 002, key 36: the high sample's memory code is 200 (memory codes run to 127)");
  // The kit still has the bad code set above, so this list is refused and kit 0 keeps its record.
  EXPECT_NE(editor.PutDrumKits(std::vector<Bytes>(3, kit)), "");
  EXPECT_EQ(editor.DrumKit(0), MakeEmptyDrumKitData());
  Bytes pattern = MakeInitialPattern();
  ASSERT_EQ(editor.PutPatterns(std::vector<Bytes>(2, pattern)), "");
  pattern[17] = 49;  // the length, byte 18
  // The function takes the index in the image, while the text counts user patterns from 000:
  // FirstUserPattern + 1 is pattern 001.
  EXPECT_EQ(editor.PutPattern(p.FirstUserPattern + 1, pattern), "in user pattern 001, the length is 49 steps (at most 48)");
  EXPECT_EQ(editor.PutGlobal(Bytes(850, '\0')), "global data of 850 bytes; the Triton Studio has 870");
  EXPECT_EQ(editor.PutGlobal(Bytes(870, '\0')), "");
  // At Full width the shorter form of 850 bytes is taken, which the Model width just refused. A
  // size between the two, 856, is still refused.
  EXPECT_EQ(full.PutGlobal(Bytes(850, '\0')), "");
  EXPECT_NE(full.PutGlobal(Bytes(856, '\0')), "");
  EXPECT_EQ(editor.FormFault(), "");
}

// A kit, a pattern or the global data counts as edited once a record other
// than the one it holds enters it, until settled; a refused record, the same
// record again or a place dropped marks nothing; a whole image taken marks
// the places where it differs.
TEST(TritonImageEdits, APlaceIsEditedFromARecordThatChangesItUntilSettled) {
  const ModelProfile p = test::Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Model);
  const Bytes kit = MakeEmptyDrumKitData();
  ASSERT_EQ(image.PutDrumKits(std::vector<Bytes>(4, kit)), "");
  ASSERT_EQ(image.PutPatterns(std::vector<Bytes>(2, MakeInitialPattern())), "");
  ASSERT_EQ(image.PutGlobal(Bytes(static_cast<std::size_t>(p.GlobalDataSize), '\0')), "");
  // The places were empty before, so the first record put into each counts as a change.
  EXPECT_TRUE(image.DrumKitEdited(3));
  EXPECT_TRUE(image.PatternEdited(p.FirstUserPattern + 1));
  EXPECT_TRUE(image.GlobalEdited());
  // From here on, the records now held are what later ones are compared with.
  image.SettleAll();
  EXPECT_FALSE(image.DrumKitEdited(3));
  EXPECT_FALSE(image.GlobalEdited());

  ASSERT_EQ(image.PutDrumKit(2, kit), "");
  EXPECT_FALSE(image.DrumKitEdited(2)) << "the record it held";
  Bytes bad = kit;
  bad[17 + 32 * 36 - 1] = static_cast<char>(200);
  ASSERT_NE(image.PutDrumKit(2, bad), "");
  EXPECT_FALSE(image.DrumKitEdited(2)) << "refused";
  // One call with two kits: kit 1 gets the record it already has, kit 2 a new one. The marks are
  // kept for each kit, so only kit 2 is marked.
  ASSERT_EQ(image.PutNumberedDrumKits(std::map<int, Bytes>{{1, kit}, {2, test::FormedDrumKit(7)}}), "");
  EXPECT_FALSE(image.DrumKitEdited(1));
  EXPECT_TRUE(image.DrumKitEdited(2));
  image.SettleDrumKit(2);
  EXPECT_FALSE(image.DrumKitEdited(2));
  Bytes pattern = MakeInitialPattern();
  pattern[0] = 'Q';
  // Number 1 counts from the first user pattern, so the mark is found at FirstUserPattern + 1 in
  // the image.
  ASSERT_EQ(image.PutNumberedPatterns(std::map<int, Bytes>{{1, pattern}}), "");
  EXPECT_TRUE(image.PatternEdited(p.FirstUserPattern + 1));
  EXPECT_FALSE(image.PatternEdited(p.FirstUserPattern));
  image.DropPatterns();
  EXPECT_FALSE(image.PatternEdited(p.FirstUserPattern + 1)) << "nothing held, nothing to lose";

  // Both images start from the same records and no marks, so what is marked after the take can
  // only come from the two changes made below.
  TritonImage other(image);
  other.SettleAll();
  image.SettleAll();
  ASSERT_EQ(other.PutDrumKit(0, test::FormedDrumKit(9)), "");
  Bytes global = other.GlobalData();
  // The data were all zero, so a change of one byte, the last, is enough to make them differ.
  global.back() = 1;
  ASSERT_EQ(other.PutGlobal(global), "");
  // Settled before it is taken, so that the marks in the first image must come from comparing
  // records and cannot be copied from this one.
  other.SettleAll();
  ASSERT_EQ(image.TakeWhole(other), "");
  EXPECT_TRUE(image.DrumKitEdited(0));
  EXPECT_FALSE(image.DrumKitEdited(1));
  EXPECT_TRUE(image.GlobalEdited());
}

// A program, MOSS program or combination slot counts as edited once a
// record other than the one it holds enters it by any of the gate's roads
// (a slot, slots, a bank, a whole image), until settled; the same record
// again, a refused one, a GM bank or a bank dropped marks nothing.
TEST(TritonImageEdits, ASlotIsEditedFromARecordThatChangesItUntilSettled) {
  const ModelProfile p = test::Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Model);
  const Bytes initial = MakeInitialProgram(p.ModelCode);
  const Bytes other = test::FormedProgram(540, 5);
  const Bytes moss = MakeInitialMossProgram();
  const Bytes combi = MakeInitialCombi(p.ModelCode);
  // Three kinds of slot are set up, with the GM bank as the exception that takes records without
  // marks.
  ASSERT_EQ(image.PutProgramBank(0, std::vector<Bytes>(TritonImage::kSlots, initial)), "");
  ASSERT_EQ(image.PutProgramBank(kMossBank, std::vector<Bytes>(TritonImage::kSlots, moss)), "");
  ASSERT_EQ(image.PutCombiBank(2, std::vector<Bytes>(TritonImage::kSlots, combi)), "");
  ASSERT_EQ(image.PutProgramBank(GmBankImageIndex(p), std::vector<Bytes>(TritonImage::kSlots, initial)), "");
  EXPECT_TRUE(image.ProgramEdited(0, 127)) << "a bank that held nothing";
  EXPECT_TRUE(image.CombiEdited(2, 0));
  EXPECT_FALSE(image.ProgramEdited(GmBankImageIndex(p), 3)) << "the GM banks are the instrument's own";
  image.SettleAll();
  EXPECT_FALSE(image.ProgramEdited(0, 127));
  EXPECT_FALSE(image.CombiEdited(2, 0));

  // The same record is put in by three roads, as a slot, a bank and a list of slots, and none may
  // mark it.
  ASSERT_EQ(image.PutProgram(0, 11, initial), "");
  ASSERT_EQ(image.PutProgramBank(0, std::vector<Bytes>(TritonImage::kSlots, initial)), "");
  ASSERT_EQ(image.PutCombiSlots(2, {{5, combi}}), "");
  EXPECT_FALSE(image.ProgramEdited(0, 11)) << "the record it held";
  EXPECT_FALSE(image.CombiEdited(2, 5));
  // A program of 540 bytes for the MOSS bank, which holds 604.
  ASSERT_NE(image.PutProgram(kMossBank, 3, other), "");
  EXPECT_FALSE(image.ProgramEdited(kMossBank, 3)) << "refused";

  ASSERT_EQ(image.PutProgram(0, 11, other), "");
  // Slot 12 changes and slot 13 gets what it has, so one call must mark one and not the other.
  ASSERT_EQ(image.PutProgramSlots(0, {{12, other}, {13, initial}}), "");
  Bytes changedMoss = moss;
  changedMoss[0] = 'M';
  ASSERT_EQ(image.PutProgram(kMossBank, 3, changedMoss), "");
  Bytes changedCombi = combi;
  changedCombi[0] = 'C';
  ASSERT_EQ(image.PutCombi(2, 5, changedCombi), "");
  EXPECT_TRUE(image.ProgramEdited(0, 11));
  EXPECT_TRUE(image.ProgramEdited(0, 12));
  EXPECT_FALSE(image.ProgramEdited(0, 13));
  // Changed and brought back to what it held: no change of its data.
  ASSERT_EQ(image.PutProgram(0, 20, other), "");
  ASSERT_EQ(image.PutProgram(0, 20, initial), "");
  // The comparison is with the record held when last settled, not with the one just before; a mark
  // set by each put and kept would fail here.
  EXPECT_FALSE(image.ProgramEdited(0, 20)) << "back to what it held";
  ASSERT_EQ(image.PutGlobal(Bytes(static_cast<std::size_t>(p.GlobalDataSize), '\0')), "");
  image.SettleGlobal();
  ASSERT_EQ(image.PutGlobal(Bytes(static_cast<std::size_t>(p.GlobalDataSize), '\1')), "");
  ASSERT_EQ(image.PutGlobal(Bytes(static_cast<std::size_t>(p.GlobalDataSize), '\0')), "");
  EXPECT_FALSE(image.GlobalEdited()) << "a drag let go where it was";
  EXPECT_FALSE(image.ProgramEdited(0, 10));
  EXPECT_TRUE(image.ProgramEdited(kMossBank, 3));
  EXPECT_TRUE(image.CombiEdited(2, 5));
  EXPECT_FALSE(image.CombiEdited(2, 6));
  // Settling one slot leaves the marks of the others: slot 12 was changed too and stays marked.
  image.SettleProgram(0, 11);
  image.SettleCombi(2, 5);
  EXPECT_FALSE(image.ProgramEdited(0, 11));
  EXPECT_TRUE(image.ProgramEdited(0, 12));
  EXPECT_FALSE(image.CombiEdited(2, 5));
  // Dropping the bank also clears the mark of slot 12, which was still set.
  image.DropProgramBank(0);
  EXPECT_FALSE(image.ProgramEdited(0, 12)) << "nothing held, nothing to lose";

  // Copied after the changes above, so MOSS slot 3 is the same in both images and must stay
  // unmarked after the take.
  TritonImage taken(image);
  taken.SettleAll();
  image.SettleAll();
  ASSERT_EQ(taken.PutCombi(2, 9, changedCombi), "");
  // As the source has no marks left, the one on combination 9 must come from the difference in
  // records.
  taken.SettleAll();
  ASSERT_EQ(image.TakeWhole(taken), "");
  EXPECT_TRUE(image.CombiEdited(2, 9));
  EXPECT_FALSE(image.CombiEdited(2, 8));
  EXPECT_FALSE(image.ProgramEdited(kMossBank, 3));

  // Every mark at once, and back.
  ASSERT_EQ(image.PutDrumKits({MakeEmptyDrumKitData()}), "");
  // A copy, which outlasts the settling below.
  const TritonImage::EditedPlaces marks = image.Edited();
  EXPECT_EQ(marks.Combis, (std::set<std::pair<int, int>>{{2, 9}}));
  EXPECT_EQ(marks.Kits, std::set<int>{0});
  image.SettleAll();
  // Puts the marks back without touching a record, so saved marks can be restored after the image
  // was settled.
  image.TakeEdited(marks);
  EXPECT_TRUE(image.Edited() == marks);
}

TEST(TritonImageGate, OnlyAnImageOfItsOwnFormReplacesItWhole) {
  const ModelProfile p = test::Profile(kModelTriton);
  TritonImage image(p, RecordWidth::Full);
  // On the plain Triton a program has 540 bytes at either width, so the refusal below rests on the
  // width itself and not on the size of a record.
  TritonImage other(p, RecordWidth::Model);
  ASSERT_EQ(other.PutProgram(0, 0, MakeInitialProgram(p.ModelCode)), "");
  EXPECT_NE(image.TakeWhole(other), "");
  EXPECT_TRUE(image.Program(0, 0).empty());
  TritonImage same(p, RecordWidth::Full);
  ASSERT_EQ(same.PutProgram(0, 0, MakeInitialProgram(p.ModelCode)), "");
  // The title is no record, but it travels with a whole image.
  same.FileTitle = "x.tri";
  EXPECT_EQ(image.TakeWhole(same), "");
  EXPECT_EQ(image.Program(0, 0).size(), 540u);
  EXPECT_EQ(image.FileTitle, "x.tri");
}

TEST(TritonImageNames, BanksAndSlotsAsTheWindowsNameThem) {
  const ModelProfile extreme = test::Profile(kModelTritonStudio, true);
  const ModelProfile studio = test::Profile(kModelTritonStudio);
  // The second argument chooses between program banks, true, and combination banks, false.
  EXPECT_EQ(ImageSlotName(studio, true, 0, 5), "A005");
  EXPECT_EQ(ImageSlotName(studio, true, kMossBank, 127), "F127");
  EXPECT_EQ(ImageSlotName(studio, true, ExbProgramImageBank(studio, 1), 3), "EXB-B003");
  EXPECT_EQ(ImageSlotName(extreme, true, ExbProgramImageBank(extreme, 1), 3), "I003");
  // GM slots are counted from 1, so slot 0 is 001; in the other banks slot 0 is 000.
  EXPECT_EQ(ImageSlotName(studio, true, GmBankImageIndex(studio), 0), "g001");
  EXPECT_EQ(ImageBankName(extreme, false, ExbCombiImageBank(extreme, 0)), "Bank H");
  EXPECT_EQ(ImageBankName(studio, true, kMossBank), "Bank F");
}

// A place's stamp changes whenever the record it holds changes, by every
// road of the gate (a slot, slots, a bank, numbered kits and patterns, the
// global data, a part dropped, a whole image taken), and only then: the same
// record again, a refused one or another place's change leaves it. A copy
// of the image holds its stamps; places of two images made apart never
// share one.
TEST(TritonImageStamps, APlacesStampChangesWithItsRecordOnEveryRoad) {
  const ModelProfile p = test::Profile(kModelTriton);
  const int first = p.FirstUserPattern;
  TritonImage base(p, RecordWidth::Model);
  // The roads below work on bank 0. Bank 3 is filled as well, but only as a bystander whose stamp
  // must not move.
  for (const int bank : {0, 3})
    ASSERT_EQ(base.PutProgramBank(bank, std::vector<Bytes>(TritonImage::kSlots, MakeInitialProgram(p.ModelCode))), "");
  ASSERT_EQ(base.PutCombiBank(1, std::vector<Bytes>(TritonImage::kSlots, MakeInitialCombi(p.ModelCode))), "");
  ASSERT_EQ(base.PutDrumKits(std::vector<Bytes>(4, MakeEmptyDrumKitData())), "");
  ASSERT_EQ(base.PutPatterns(std::vector<Bytes>(4, MakeInitialPattern())), "");
  ASSERT_EQ(base.PutGlobal(Bytes(static_cast<std::size_t>(p.GlobalDataSize), '\0')), "");
  base.SettleAll();
  const Bytes program = test::FormedProgram(540, 7), combi = test::FormedCombi(448, 7);
  // Differs from the base in a single combination, which is the place watched when the whole image
  // is taken.
  TritonImage whole(base);
  ASSERT_EQ(whole.PutCombi(1, 9, combi), "");

  using Image = TritonImage;
  // Each row has an act that goes one road and returns the refusal, and a reader for the stamp of
  // one place which that road changes. The drops return nothing themselves, so their rows return
  // an empty text to fit in. A new road needs a row here, with a record other than the one the
  // base holds.
  const struct {
    const char* road;
    std::function<std::string(Image&)> act;
    std::function<std::uint64_t(const Image&)> stamp;
  } cases[] = {
      {"a slot", [&](Image& i) { return i.PutProgram(0, 5, program); }, [](const Image& i) { return i.ProgramStamp(0, 5); }},
      {"slots", [&](Image& i) { return i.PutProgramSlots(0, {{5, program}, {6, program}}); },
       [](const Image& i) { return i.ProgramStamp(0, 6); }},
      {"a bank",
       [&](Image& i) { return i.PutProgramBank(0, std::vector<Bytes>(TritonImage::kSlots, program)); },
       [](const Image& i) { return i.ProgramStamp(0, 127); }},
      {"a combination slot", [&](Image& i) { return i.PutCombi(1, 9, combi); },
       [](const Image& i) { return i.CombiStamp(1, 9); }},
      {"combination slots", [&](Image& i) { return i.PutCombiSlots(1, {{9, combi}}); },
       [](const Image& i) { return i.CombiStamp(1, 9); }},
      {"a combination bank",
       [&](Image& i) { return i.PutCombiBank(1, std::vector<Bytes>(TritonImage::kSlots, combi)); },
       [](const Image& i) { return i.CombiStamp(1, 0); }},
      {"a kit", [](Image& i) { return i.PutDrumKit(2, test::FormedDrumKit(2)); },
       [](const Image& i) { return i.DrumKitStamp(2); }},
      {"numbered kits", [](Image& i) { return i.PutNumberedDrumKits({{3, test::FormedDrumKit(3)}}); },
       [](const Image& i) { return i.DrumKitStamp(3); }},
      {"kits", [](Image& i) { return i.PutDrumKits({test::FormedDrumKit(0)}); },
       [](const Image& i) { return i.DrumKitStamp(0); }},
      {"a pattern", [&](Image& i) { return i.PutPattern(first + 1, test::FormedPattern(1)); },
       [&](const Image& i) { return i.PatternStamp(first + 1); }},
      {"numbered patterns", [](Image& i) { return i.PutNumberedPatterns({{2, test::FormedPattern(2)}}); },
       [&](const Image& i) { return i.PatternStamp(first + 2); }},
      {"patterns", [](Image& i) { return i.PutPatterns({test::FormedPattern(0)}); },
       [&](const Image& i) { return i.PatternStamp(first); }},
      {"the global data",
       [&](Image& i) { return i.PutGlobal(Bytes(static_cast<std::size_t>(p.GlobalDataSize), '\1')); },
       [](const Image& i) { return i.GlobalStamp(); }},
      {"a program bank dropped", [](Image& i) { i.DropProgramBank(0); return std::string(); },
       [](const Image& i) { return i.ProgramStamp(0, 64); }},
      {"a combination bank dropped", [](Image& i) { i.DropCombiBank(1); return std::string(); },
       [](const Image& i) { return i.CombiStamp(1, 64); }},
      {"the kits dropped", [](Image& i) { i.DropDrumKits(); return std::string(); },
       [](const Image& i) { return i.DrumKitStamp(1); }},
      {"the patterns dropped", [](Image& i) { i.DropPatterns(); return std::string(); },
       [&](const Image& i) { return i.PatternStamp(first + 3); }},
      {"the global data dropped", [](Image& i) { i.DropGlobal(); return std::string(); },
       [](const Image& i) { return i.GlobalStamp(); }},
      {"a whole image", [&](Image& i) { return i.TakeWhole(whole); }, [](const Image& i) { return i.CombiStamp(1, 9); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    // A fresh copy for each row, so that no road starts from what another has changed.
    TritonImage image(base);
    EXPECT_EQ(c.stamp(image), c.stamp(base)) << "a copy holds the stamps";
    // Both stamps are taken before the act; the second belongs to a place that no row touches.
    const std::uint64_t before = c.stamp(image), other = image.ProgramStamp(3, 5);
    ASSERT_EQ(c.act(image), "");
    const std::uint64_t after = c.stamp(image);
    EXPECT_NE(after, before);
    // The base must not follow its copy: a stamp shared between them would change here as well.
    EXPECT_NE(after, c.stamp(base)) << "the copy it came from keeps its own";
    EXPECT_EQ(image.ProgramStamp(3, 5), other) << "a place the road left";
    // Going the same road twice changes no record the second time. For the drops this means that
    // emptying an empty place gives no new stamp.
    ASSERT_EQ(c.act(image), "");
    EXPECT_EQ(c.stamp(image), after) << "the same record again";
  }

  // A record refused leaves the stamp.
  TritonImage image(base);
  const std::uint64_t held = image.ProgramStamp(0, 5);
  // A record of MOSS size for bank 0, refused by its size.
  ASSERT_NE(image.PutProgram(0, 5, test::FormedProgram(604, 1)), "");
  EXPECT_EQ(image.ProgramStamp(0, 5), held);
  // Two images made apart, the same record in the same place: two stamps.
  TritonImage a(p, RecordWidth::Model), b(p, RecordWidth::Model);
  EXPECT_EQ(a.ProgramStamp(0, 0), 0u) << "a place that never held a record";
  ASSERT_EQ(a.PutProgram(0, 0, program), "");
  ASSERT_EQ(b.PutProgram(0, 0, program), "");
  // The records are equal and the stamps are not, so a stamp cannot be worked out from the bytes.
  // Equal stamps therefore speak for the same record, while different ones do not prove different
  // records.
  EXPECT_NE(a.ProgramStamp(0, 0), b.ProgramStamp(0, 0));
  EXPECT_NE(a.ProgramStamp(0, 0), 0u);
  // An index outside the image gives the same 0 as a place that never held a record, so a caller
  // cannot tell the two apart by the stamp.
  EXPECT_EQ(a.ProgramStamp(-1, 0), 0u) << "outside the image";
}

}  // namespace
}  // namespace pel
