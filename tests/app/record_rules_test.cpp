#include "app/record_rules.h"

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "banks/copy_buffers.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/item_library.h"
#include "drums_arp_global/pattern_model.h"
#include "support/other_form_files.h"
#include "support/test_paths.h"

namespace pel {
namespace {

Bytes DrumItem(int memory, int number, int lowMemory = 0, int lowNumber = 0) {
  Bytes key(form::kDrumKey, '\0');
  rec::Set(key, 1, memory);
  rec::Set(key, 3, number / 256);
  rec::Set(key, 4, number % 256);
  rec::Set(key, 13, lowMemory);
  rec::Set(key, 15, lowNumber / 256);
  rec::Set(key, 16, lowNumber % 256);
  return MakeDrumLibraryRecord(key, "Kick");
}

Bytes PatternItem(int length, int step = 0, int gate = 50) {
  Bytes p = MakeInitialPattern();
  rec::Set(p, kPatternLengthByte, length);
  rec::Set(p, PatternStepByte(step, 2), gate);
  return p;
}

// A drum item names two samples as a drum parameter can (memory codes to
// 127, sample numbers to 16383); a pattern item is at most 48 steps long and
// no step's gate is above 101. Everything else is free.
TEST(ItemLibraryRecords, WhatADrumSoundAndAPatternHold) {
  Bytes free = DrumItem(11, 413, 2, 300);
  for (int j : {2, 5, 6, 7, 8, 9, 10, 11, 12, 14, 17, 24, 25, 26, 29, 30, 31, 32}) rec::Set(free, j, 255);
  for (int j = 33; j <= 112; ++j) rec::Set(free, j, j * 7);
  Bytes freePattern = PatternItem(48);
  for (int j : {17, 19, 20, 21, 32, 33, 35, 36, 37, 38, 320}) rec::Set(freePattern, j, 255);
  for (int j = 1; j <= 16; ++j) rec::Set(freePattern, j, 256 - j);
  const struct {
    const char* what;
    LibraryItem kind;
    Bytes record;
    std::string fault;
  } cases[] = {
      {"drum: zeros", LibraryItem::DrumSound, DrumItem(0, 0), ""},
      {"drum: the highest", LibraryItem::DrumSound, DrumItem(127, 16383, 127, 16383), ""},
      {"drum: the other bytes and the label", LibraryItem::DrumSound, free, ""},
      {"drum: high memory 128", LibraryItem::DrumSound, DrumItem(128, 0),
       "the high sample's memory code is 128 (memory codes run to 127)"},
      {"drum: high number 16384", LibraryItem::DrumSound, DrumItem(0, 16384),
       "the high sample's number is 16384 (sample numbers run to 16383)"},
      {"drum: low memory 255", LibraryItem::DrumSound, DrumItem(0, 0, 255, 0),
       "the low sample's memory code is 255 (memory codes run to 127)"},
      {"drum: low number 65535", LibraryItem::DrumSound, DrumItem(0, 0, 0, 65535),
       "the low sample's number is 65535 (sample numbers run to 16383)"},
      {"drum: short", LibraryItem::DrumSound, Bytes(111, '\0'), "it is 111 bytes long, not 112"},
      {"pattern: initial", LibraryItem::Pattern, MakeInitialPattern(), ""},
      {"pattern: zeros", LibraryItem::Pattern, Bytes(320, '\0'), ""},
      {"pattern: 48 steps, legato last", LibraryItem::Pattern, PatternItem(48, 47, 101), ""},
      {"pattern: the other bytes and the name", LibraryItem::Pattern, freePattern, ""},
      {"pattern: 49 steps", LibraryItem::Pattern, PatternItem(49), "the length is 49 steps (at most 48)"},
      {"pattern: gate 102 past the length", LibraryItem::Pattern, PatternItem(4, 47, 102),
       "the gate of step 48 is 102 (gates run to 101)"},
      {"pattern: long", LibraryItem::Pattern, Bytes(321, '\0'), "it is 321 bytes long, not 320"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ItemLibraryRecordFault(c.kind, c.record), c.fault);
    const bool drums = c.kind == LibraryItem::DrumSound;
    EXPECT_EQ(drums ? IsDrumLibraryRecord(c.record) : IsPatternLibraryRecord(c.record), c.fault.empty());
  }

  // A file: whole items, each of the form; the first that is not says so.
  const Bytes good = DrumItem(0, 1);
  std::string why;
  EXPECT_FALSE(ParseItemLibrary(LibraryItem::DrumSound, good + DrumItem(200, 1), &why));
  EXPECT_EQ(why, "in drum sound 2 of its 2, the high sample's memory code is 200 (memory codes run to 127)");
  EXPECT_EQ(NotAnItemLibraryMessage(LibraryItem::DrumSound, "/x/a.dtl", why),
            "/x/a.dtl\nThis is not a drum sound library file: in drum sound 2 of its 2, the high sample's memory "
            "code is 200 (memory codes run to 127).\nThis file cannot be loaded.");
  EXPECT_FALSE(ParseItemLibrary(LibraryItem::Pattern, Bytes(321, '\0'), &why));
  EXPECT_EQ(why, "its 321 bytes are not a whole number of patterns of 320 bytes");
  EXPECT_EQ(ItemLibraryFault(LibraryItem::Pattern, PatternItem(8) + PatternItem(60)),
            "in pattern 2 of its 2, the length is 60 steps (at most 48)");
  const auto two = ParseItemLibrary(LibraryItem::DrumSound, good + free);
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(*two, (std::vector<Bytes>{good, free}));
  const auto none = ParseItemLibrary(LibraryItem::Pattern, "");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

// Every drum key the program can put into the library is a drum sound: the
// keys of every kit of the instrument's PCG files and of its all-data dump,
// of an empty kit and of a kit cut short, and keys after any value a drum
// parameter change can store, under any label and through the copy buffer.
TEST(ItemLibraryRecords, EveryDrumKeyTheProgramAddsIsADrumSound) {
  std::vector<std::pair<std::string, Bytes>> keys;
  auto addKit = [&](const std::string& from, const Bytes& kit) {
    for (int key = 0; key < kDrumKeyCount; ++key)
      keys.emplace_back(from + " key " + std::to_string(key), DrumKeyRecordOf(kit, key));
  };
  for (const test::PcgImage& pcg : test::InstrumentPcgImages())
    for (int k = 0; k < TritonImage::kMaxDrumKits; ++k)
      if (!pcg.image.DrumKit(k).empty()) addKit(pcg.name + " kit " + std::to_string(k), pcg.image.DrumKit(k));
  Bytes kit = MakeEmptyDrumKitData();
  if (const auto dump = test::InstrumentFile("full-korgtriton-midiox.syx"); !dump.empty()) {
    Bytes text;
    ASSERT_TRUE(ReadWholeFile(dump, text));
    const Bytes data = DecodeSysexData(std::string_view(text).substr(11, text.size() - 12));
    for (int k = 0; k < 64; ++k)  // after the 850 global bytes
      addKit("all-data dump kit " + std::to_string(k), rec::Mid(data, 851 + form::kDrumKit * k, form::kDrumKit));
    kit = rec::Mid(data, 851, form::kDrumKit);
  }
  addKit("empty kit", MakeEmptyDrumKitData());
  addKit("kit cut short", MakeEmptyDrumKitData().substr(0, 100));
  for (int parameter = 0; parameter <= kLastDrumParameter; ++parameter)
    for (int high : {0, 1, 63, 64, 126, 127})
      for (int low : {0, 1, 63, 64, 126, 127}) {
        ASSERT_TRUE(StoreDrumKeyParameter(kit, 36, parameter, high, low));
        keys.emplace_back("key 36 after parameter " + std::to_string(parameter) + " = " + std::to_string(high) + "/" +
                              std::to_string(low),
                          DrumKeyRecordOf(kit, 36));
      }

  // The kits of the keyboard's and the Extreme's PCG files alone are 160.
  if (test::InstrumentPcgImages().size() == 3) {
    EXPECT_GT(keys.size(), 160u * kDrumKeyCount);
  }
  CopyBuffers buffers;
  std::string label;
  for (int i = 0; i < kDrumLabelSize; ++i) label += static_cast<char>(128 + i);
  for (const auto& [from, key] : keys) {
    const Bytes record = MakeDrumLibraryRecord(key, label);
    ASSERT_EQ(ItemLibraryRecordFault(LibraryItem::DrumSound, record), "") << from;
    ASSERT_EQ(buffers.PutDrumKey(record, "names"), "") << from;
    ASSERT_TRUE(IsDrumLibraryRecord(buffers.DrumKey().substr(0, form::kDrumLibraryRecord))) << from;
  }
}

// Every pattern the program can put into the library is a pattern: those of
// the instrument's PCG files and of its all-data dump, the initial pattern,
// a pattern store made anew, a pattern cut short and padded, and a user
// pattern after every value the Pattern Edit window sends.
TEST(ItemLibraryRecords, EveryPatternTheProgramAddsIsAPattern) {
  std::vector<std::pair<std::string, Bytes>> patterns;
  for (const test::PcgImage& pcg : test::InstrumentPcgImages())
    for (int n = 0; n < TritonImage::kMaxPatterns; ++n)
      if (!pcg.image.Pattern(n).empty()) patterns.emplace_back(pcg.name + " pattern " + std::to_string(n), pcg.image.Pattern(n));
  Bytes realPattern;
  if (const auto dump = test::InstrumentFile("full-korgtriton-midiox.syx"); !dump.empty()) {
    Bytes text;
    ASSERT_TRUE(ReadWholeFile(dump, text));
    const Bytes data = DecodeSysexData(std::string_view(text).substr(11, text.size() - 12));
    const int start = 851 + 64 * form::kDrumKit;  // after the global data and the kits
    for (int n = 0; n < 232; ++n)
      patterns.emplace_back("all-data dump pattern " + std::to_string(n), rec::Mid(data, start + form::kPattern * n, form::kPattern));
    realPattern = patterns.back().second;
  }
  patterns.emplace_back("initial", MakeInitialPattern());
  patterns.emplace_back("store made anew", Bytes(form::kPattern, '\0'));
  Bytes padded = MakeInitialPattern().substr(0, 20);
  padded.resize(form::kPattern, '\0');  // as Add Current takes a short pattern
  patterns.emplace_back("cut short", padded);

  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  PatternModel& m = app.Patterns();
  std::map<int, Bytes> all;
  for (int n = 0; n <= app.Profile().LastUserPattern; ++n) all[n] = realPattern.empty() ? MakeInitialPattern() : realPattern;
  ASSERT_EQ(m.StoreAllPatterns(all), "");
  // A value as a parameter change carries it: 14 bits, two's complement.
  auto hiLo = [](int v) { return std::pair<int, int>{(v & 0x3FFF) / 128, (v & 0x3FFF) % 128}; };
  auto edited = [&](const std::string& what) { patterns.emplace_back("edited: " + what, m.UserPattern(0)); };
  for (int length = 1; length <= 48; ++length) m.SetPatternCommonParameter(0, kPatLength, 0, length);
  edited("length");
  for (int p = kPatType; p <= kPatMode; ++p)
    for (int v = 0; v <= 3; ++v) m.SetPatternCommonParameter(0, p, 0, v);
  for (int t = 0; t < kPatternTones; ++t)
    for (int note = 0; note <= 127; ++note) m.SetPatternCommonParameter(0, kPatToneNote, t, note);
  edited("common");
  for (int s = 0; s < kPatternSteps; ++s) {
    for (int v = -48; v <= 48; ++v) m.SetStepPitch(0, s, hiLo(v).first, hiLo(v).second);
    for (int v = 0; v <= 101; ++v) m.SetStepGate(0, s, 0, v);
    for (int v = 0; v <= 128; ++v) m.SetStepVelocity(0, s, v / 128, v % 128);
    for (int v = -99; v <= 99; ++v) m.SetStepFlam(0, s, hiLo(v).first, hiLo(v).second);
    for (int t = 0; t < kPatternTones; ++t) m.SetStepTone(0, t, s, 0, 1);
    edited("step " + std::to_string(s) + " at the top");
  }
  for (int s = 0; s < kPatternSteps; s += 7) {
    m.SetStepPitch(0, s, hiLo(-48).first, hiLo(-48).second);
    m.SetStepGate(0, s, 0, 0);
    m.SetStepFlam(0, s, hiLo(-99).first, hiLo(-99).second);
  }
  edited("steps at the bottom");

  // The keyboard's PCG file holds 200 patterns, the Extreme's 507.
  if (test::InstrumentPcgImages().size() == 3) {
    EXPECT_GT(patterns.size(), 700u);
  }
  CopyBuffers buffers;
  for (const auto& [from, pattern] : patterns) {
    Bytes renamed = pattern;
    for (int j = 1; j <= 16; ++j) rec::Set(renamed, j, 255 - j);
    ASSERT_EQ(ItemLibraryRecordFault(LibraryItem::Pattern, pattern), "") << from;
    ASSERT_TRUE(IsPatternLibraryRecord(renamed)) << from;
    ASSERT_EQ(buffers.PutPattern(pattern), "") << from;
    ASSERT_TRUE(IsPatternLibraryRecord(buffers.Pattern())) << from;
  }
}

// The instrument's PCG files, the bank files the program writes and bytes
// of no form are no drum sound or pattern library: neither as they are nor
// cut to a whole number of items (so the size does not decide).
TEST(ItemLibraryRecords, FilesOfOtherFormsAreRefused) {
  std::vector<test::NamedBytes> files = test::InstrumentPcgFiles();
  for (test::NamedBytes& f : test::FactoryBankFiles()) files.push_back(std::move(f));
  files.push_back({"random bytes", test::RandomBytes(20 * 320, 55)});
  for (const LibraryItem kind : {LibraryItem::DrumSound, LibraryItem::Pattern}) {
    const auto size = static_cast<std::size_t>(LibraryItemSize(kind));
    const std::string word = LibraryItemWord(kind) + " ";
    for (const test::NamedBytes& f : files) {
      SCOPED_TRACE(word + f.name);
      const std::size_t whole = f.data.size() / size * size;
      ASSERT_GT(whole, 0u);
      std::string why;
      EXPECT_FALSE(ParseItemLibrary(kind, f.data, &why));
      EXPECT_FALSE(why.empty());
      EXPECT_EQ(ItemLibraryFault(kind, f.data), why);
      const std::string cut = ItemLibraryFault(kind, std::string_view(f.data).substr(0, whole));
      EXPECT_EQ(cut.rfind("in " + word, 0), 0u) << cut;
    }
  }
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// Every program and combination the instrument and the program write is of
// its form: the factory PCG files' banks (MOSS programs too), the initial
// records of every model and records of zero bytes (a bank the program
// cleared). Patterns laid out as programs or combinations are not, and the
// fault names the field; a record of another size says its length.
TEST(ProgramAndCombiRecords, WhatTheInstrumentAndTheProgramWriteIsOfItsForm) {
  for (const test::PcgImage& one : test::InstrumentPcgImages()) {
    SCOPED_TRACE(one.name);
    for (int b = 0; b < TritonImage::kProgramBanks; ++b)
      for (const Bytes& r : one.image.ProgramBank(b)) {
        if (r.empty()) continue;
        EXPECT_EQ(ProgramRecordFault(r), "") << rec::Mid(r, 1, 16);
      }
    for (int b = 0; b < TritonImage::kCombiBanks; ++b)
      for (const Bytes& r : one.image.CombiBank(b)) {
        if (r.empty()) continue;
        EXPECT_EQ(CombiRecordFault(r), "") << rec::Mid(r, 1, 16);
      }
  }
  for (const int model : {kModelTritonLE, kModelTriton, kModelTritonRack, kModelTritonStudio}) {
    SCOPED_TRACE(model);
    EXPECT_EQ(ProgramRecordFault(MakeInitialProgram(model)), "");
    EXPECT_EQ(CombiRecordFault(MakeInitialCombi(model)), "");
  }
  EXPECT_EQ(ProgramRecordFault(MakeInitialMossProgram()), "");
  for (const int size : {540, 444, 604}) EXPECT_EQ(ProgramRecordFault(Bytes(static_cast<std::size_t>(size), '\0')), "");
  for (const int size : {448, 352}) EXPECT_EQ(CombiRecordFault(Bytes(static_cast<std::size_t>(size), '\0')), "");

  Bytes patterns;
  for (int k = 0; k < 216; ++k) patterns += MakeInitialPattern();
  const struct {
    const char* name;
    Bytes record;
    bool program;
    std::string fault;
  } cases[] = {
      {"initial patterns as a program", patterns.substr(540, 540), true,
       "the type of insert effect 4 is 105 (effect types run to 102)"},
      {"initial patterns as a Triton LE program", patterns.substr(2 * 444, 444), true,
       "the type of master effect 2 is 105 (effect types run to 102)"},
      {"any other byte", Bytes(444, '\x27'), true, ""},
      {"a MOSS program", [] {
         Bytes r = MakeInitialMossProgram();
         rec::Set(r, 153, 103);
         return r;
       }(), true, "the type of master effect 1 is 103 (effect types run to 102)"},
      {"a combination's insert effect", [] {
         Bytes r(448, '\0');
         rec::Set(r, 41 + 16, 0x80 + 120);
         return r;
       }(), false, "the type of insert effect 2 is 120 (effect types run to 102)"},
      {"a program of another size", Bytes(541, '\0'), true, "it is 541 bytes long"},
      {"a combination of another size", Bytes(540, '\0'), false, "it is 540 bytes long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.program ? ProgramRecordFault(c.record) : CombiRecordFault(c.record), c.fault);
  }
  // Bit 7 of a type byte is no part of the type.
  Bytes high(540, '\0');
  rec::Set(high, 33, 0x80 + 102);
  EXPECT_EQ(ProgramRecordFault(high), "");
}

}  // namespace
}  // namespace pel
