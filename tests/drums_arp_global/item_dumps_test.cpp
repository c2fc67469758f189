// Drum kit and pattern dumps from the instrument: one of another length than
// its place is said, once, and replaces nothing; a bank dump of another
// length than the model's replaces only the whole kits or patterns it holds
// that the model has a place for, says what it held and what was left, and
// the store keeps the others as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/codec.h"
#include "app/file_io.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "midi/receive_dispatcher.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::StandInSession;

constexpr int kKit = 4112;
constexpr int kPattern = 320;

// A dump from the instrument: the header, the function and address bytes,
// the data in the 7-bit form, F7.
Bytes Dump(const StandInSession& s, std::initializer_list<int> head, const Bytes& encoded) {
  return s.standIn.Header() + rec::Of(head) + encoded + rec::Of({0xF7});
}
Bytes OneKit(const StandInSession& s, int kit, const Bytes& data) {
  return Dump(s, {0x52, 0x01, kit % 128, kit / 128}, EncodeSysexData(data));
}
Bytes OnePattern(const StandInSession& s, int user, const Bytes& data) {
  return Dump(s, {0x69, 0x40, user / 128, user % 128}, EncodeSysexData(data));
}
Bytes AllKits(const StandInSession& s, const Bytes& data) { return Dump(s, {0x52, 0, 0, 0}, EncodeBankData(data)); }
Bytes AllPatterns(const StandInSession& s, const Bytes& data) {
  return Dump(s, {0x69, 0x00, 0, 0}, EncodeBankData(data));
}

// What a store file holds now ("" when there is none).
Bytes StoreFile(const std::filesystem::path& path) {
  Bytes content;
  if (std::filesystem::exists(path)) {
    EXPECT_TRUE(ReadWholeFile(path, content));
  }
  return content;
}

// The editor's user kits (or patterns), one after another.
Bytes EditorItems(StandInSession& s, bool kits) {
  const ModelProfile& p = s.app.Profile();
  Bytes all;
  const int count = kits ? p.UserDrumKitCount() : p.UserPatternCount();
  for (int n = 0; n < count; ++n) all += kits ? s.app.Image().DrumKit(n) : s.app.Image().Pattern(p.FirstUserPattern + n);
  return all;
}

// Fills the editor's user kits and patterns with records of their own names
// ("Old 000"), all of their part's form, and writes them to the store.
void FillEditor(StandInSession& s) {
  const ModelProfile& p = s.app.Profile();
  for (int k = 0; k < p.UserDrumKitCount(); ++k)
    ASSERT_EQ(s.app.Image().PutDrumKit(k, InstrumentStandIn::NamedRecord("Old " + std::to_string(k), kKit, k)), "");
  for (int n = 0; n < p.UserPatternCount(); ++n)
    ASSERT_EQ(s.app.Image().PutPattern(p.FirstUserPattern + n,
                                       InstrumentStandIn::NamedRecord("Old " + std::to_string(n), kPattern, n)),
              "");
  ASSERT_TRUE(SaveAllDrumKitsToStore(s.app));
  ASSERT_TRUE(SaveAllPatternsToStore(s.app));
}

// A single kit or pattern dump of another length than its part's: said once,
// in the receive style, naming the kit or pattern; nothing replaced, nothing
// written to the store.
TEST(ItemDumps, ASingleKitOrPatternOfAnotherLengthIsSaidOnceAndReplacesNothing) {
  const struct {
    bool kit;
    int length;
    const char* message;
  } cases[] = {
      {true, 0, "The received drum kit dump was not taken: in drum kit 005, it is 0 bytes long, not 4112."},
      {true, 100, "The received drum kit dump was not taken: in drum kit 005, it is 100 bytes long, not 4112."},
      {true, 4111, "The received drum kit dump was not taken: in drum kit 005, it is 4111 bytes long, not 4112."},
      {true, 4113, "The received drum kit dump was not taken: in drum kit 005, it is 4113 bytes long, not 4112."},
      {false, 0, "The received pattern dump was not taken: in user pattern 005, it is 0 bytes long, not 320."},
      {false, 319, "The received pattern dump was not taken: in user pattern 005, it is 319 bytes long, not 320."},
      {false, 321, "The received pattern dump was not taken: in user pattern 005, it is 321 bytes long, not 320."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kit ? "kit " : "pattern ") + std::to_string(c.length));
    StandInSession s;
    FillEditor(s);
    const ModelProfile& p = s.app.Profile();
    const std::filesystem::path store =
        c.kit ? DrumKitStorePath(s.dir.path(), p) : PatternStorePath(s.dir.path(), p);
    const Bytes stored = StoreFile(store);
    const Bytes before = EditorItems(s, c.kit);
    Bytes data = InstrumentStandIn::NamedRecord("New", c.kit ? kKit : kPattern, 9);
    data.resize(static_cast<std::size_t>(c.length), '\0');
    s.app.Receive().ReceiveSysEx(c.kit ? OneKit(s, 5, data) : OnePattern(s, 5, data));
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{std::string(c.message) + "\nNothing was replaced."});
    EXPECT_TRUE(EditorItems(s, c.kit) == before);
    EXPECT_TRUE(StoreFile(store) == stored);
  }

  // A kit or pattern the model has no user place for is said the same way.
  StandInSession s;
  s.app.Receive().ReceiveSysEx(OneKit(s, 70, InstrumentStandIn::NamedRecord("New", kKit, 9)));
  s.app.Receive().ReceiveSysEx(OnePattern(s, 300, InstrumentStandIn::NamedRecord("New", kPattern, 9)));
  EXPECT_EQ(s.prompts.Messages,
            (std::vector<std::string>{
                "The received drum kit dump was not taken: the Triton KBD has no user drum kit 070 (its user drum kits "
                "run to 063).\nNothing was replaced.",
                "The received pattern dump was not taken: the Triton KBD has no user pattern 300 (its user patterns run "
                "to 231).\nNothing was replaced."}));
}

// A kit or pattern bank dump: what it holds whole replaces the editor's by
// number, up to the model's count; the others stay; one message says what
// it held and what was taken. One that holds no whole kit or pattern is
// refused whole. The store then holds what the editor shows, and the exit
// writes nothing more.
TEST(ItemDumps, ABankDumpOfAnotherLengthReplacesOnlyWhatItHolds) {
  const struct {
    const char* name;
    bool kits;
    int whole;   // whole items in the dump
    int extra;   // bytes after them
    int taken;   // items replaced (-1: refused)
    const char* message;
  } cases[] = {
      {"ten bytes of kits", true, 0, 10, -1,
       "The received drum kit bank dump was not taken: its 10 bytes hold no whole drum kit of 4112 bytes.\n"
       "Nothing was replaced."},
      {"the Triton LE's 24 kits", true, 24, 0, 24,
       "The received drum kit bank dump holds 24 drum kits; the Triton KBD has 64.\n"
       "Drum kits 000-023 were taken; 024-063 were left as they were."},
      {"the Triton Extreme's 144 kits", true, 144, 0, 64,
       "The received drum kit bank dump holds 144 drum kits; the Triton KBD has 64.\n"
       "Drum kits 000-063 were taken; 064-143 were left out."},
      {"one kit and a half", true, 1, 2056, 1,
       "The received drum kit bank dump holds 1 drum kit and 2056 bytes more; the Triton KBD has 64.\n"
       "Drum kit 000 was taken; 001-063 were left as they were; the 2056 bytes after them were left out."},
      {"ten bytes of patterns", false, 0, 10, -1,
       "The received pattern bank dump was not taken: its 10 bytes hold no whole pattern of 320 bytes.\n"
       "Nothing was replaced."},
      {"ten patterns", false, 10, 0, 10,
       "The received pattern bank dump holds 10 patterns; the Triton KBD has 232.\n"
       "User patterns 000-009 were taken; 010-231 were left as they were."},
      {"233 patterns", false, 233, 0, 232,
       "The received pattern bank dump holds 233 patterns; the Triton KBD has 232.\n"
       "User patterns 000-231 were taken; 232 was left out."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInSession s;
    FillEditor(s);
    const ModelProfile& p = s.app.Profile();
    const int size = c.kits ? kKit : kPattern;
    const int count = c.kits ? p.UserDrumKitCount() : p.UserPatternCount();
    const std::filesystem::path store =
        c.kits ? DrumKitStorePath(s.dir.path(), p) : PatternStorePath(s.dir.path(), p);
    const Bytes stored = StoreFile(store);
    const Bytes before = EditorItems(s, c.kits);
    Bytes data;
    for (int n = 0; n < c.whole; ++n) data += InstrumentStandIn::NamedRecord("New " + std::to_string(n), size, n + 50);
    data += Bytes(static_cast<std::size_t>(c.extra), '\0');
    s.app.Receive().ReceiveSysEx(c.kits ? AllKits(s, data) : AllPatterns(s, data));
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{c.message});

    const Bytes after = EditorItems(s, c.kits);
    if (c.taken < 0) {
      EXPECT_TRUE(after == before);
      EXPECT_TRUE(StoreFile(store) == stored);
      continue;
    }
    const auto at = [size](int n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(size); };
    ASSERT_EQ(after.size(), at(count));
    EXPECT_TRUE(after.substr(0, at(c.taken)) == data.substr(0, at(c.taken)));
    EXPECT_TRUE(after.substr(at(c.taken)) == before.substr(at(c.taken)));
    // The store holds what the editor shows: the kits or patterns received
    // and the others as they were; the exit has nothing more to write.
    EXPECT_TRUE(StoreFile(store) == after);
    ASSERT_TRUE(SaveStoreAtExit(s.app));
    EXPECT_TRUE(StoreFile(store) == after);
  }
}

}  // namespace
}  // namespace pel
