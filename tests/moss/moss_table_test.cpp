// The MOSS parameter table: the fixed pages as built at start-up, the
// oscillator-type pages built from entry 400, and the group maps that lead a
// parameter change back to its entry.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "moss/moss_model.h"
#include "moss/moss_table.h"

namespace pel {
namespace {

using K = MossControlKind;

// Gives each test a freshly built descriptor table and checks the layout of its entries, the
// record bits they address and the way back from group and index to an entry. The constructor
// fills the fixed entries; BuildType then writes one oscillator-type page over the rows from 400
// and leaves its row count, height and parameter count in the page state. Table and page state
// live through a whole test, so tests that compare two builds copy the table in between.
class MossTable : public ::testing::Test {
 protected:
  MossTable() { BuildMossParTable(table); }
  const MossParamDescriptor& E(int e) const { return table[static_cast<std::size_t>(e)]; }
  void BuildType(int type, int osc) {
    page.MossSelectedOsc = osc;
    // Cleared before the build, so that a count left by the type built before cannot pass for this
    // type's own.
    page.MossOsc2IndexOffset = 0;
    BuildMossTypeTable(table, page, type);
  }

  MossParamTable table;
  MossPageState page;
};

// The six counts add up to 393, which is entries 0 to 392 with none left over, so a row that
// changes its kind upsets two of them.
TEST_F(MossTable, FixedPagesHoldTheKindsOfTheirEntriesAndLeave393To399Empty) {
  std::map<K, int> count;
  for (int e = 0; e < kMossFixedEntries; ++e) ++count[E(e).Kind];
  EXPECT_EQ(count[K::Title], 21);
  EXPECT_EQ(count[K::GroupCaption], 29);
  EXPECT_EQ(count[K::PopupList], 79);
  EXPECT_EQ(count[K::HorizontalSlider], 229);
  EXPECT_EQ(count[K::VerticalSlider], 23);
  EXPECT_EQ(count[K::Switch], 12);
  EXPECT_EQ(count[K::None], 0);
  // The loop runs on to the end of the table: until a type page is built, the rows from 400 are
  // empty as well.
  for (int e = 393; e < kMossTableSize; ++e) EXPECT_TRUE(E(e).Empty()) << e;
}

TEST_F(MossTable, TheNinePagesTileTheFixedEntries) {
  std::vector<int> cover(kMossFixedEntries, 0);
  for (int page = 0; page <= 8; ++page) {
    MossPageEntry p;
    ASSERT_TRUE(MossFixedPage(page, &p));
    // Count is the distance to the last entry, not the number of entries: a page covers First to
    // First + Count inclusive, one entry more than Count.
    for (int e = p.First; e <= p.First + p.Count; ++e) ++cover[static_cast<std::size_t>(e)];
  }
  // Exactly 1 rules out both a gap between pages (0) and two pages claiming the same entry (2).
  for (int e = 0; e < kMossFixedEntries; ++e) EXPECT_EQ(cover[static_cast<std::size_t>(e)], 1) << e;
  MossPageEntry filter;
  MossFixedPage(6, &filter);
  EXPECT_EQ(E(filter.First).Label, "Filter Routing");
  EXPECT_EQ(E(filter.First).Kind, K::GroupCaption);
}

// The bits each descriptor of a set of entries addresses, byte by byte.
std::map<int, int> AddressedBits(const MossParamTable& t, int first, int last, bool* twice) {
  // A byte that no descriptor addresses gets no key here, which matters when the whole map is
  // compared.
  std::map<int, int> bits;  // 1-based byte -> bit mask
  for (int e = first; e <= last; ++e) {
    const MossParamDescriptor& d = t[static_cast<std::size_t>(e)];
    if (!d.IsParameter()) continue;
    // A BitWidth of 0 stands for the whole byte. Otherwise the mask is built from width and
    // position: width 2 at LowBit 2 gives (4 - 1) << 2 = 0x0C.
    const int mask = d.BitWidth == 0 ? 0xFF : ((1 << d.BitWidth) - 1) << d.LowBit;
    int& m = bits[d.ByteOffset + 1];
    // The flag is only ever raised here, so the caller must set it to false beforehand.
    if (m & mask) *twice = true;
    m |= mask;
  }
  return bits;
}

TEST_F(MossTable, NoBitOfTheMossBytesIsAddressedTwiceAndTheFreeBitsByNone) {
  bool twice = false;
  const auto bits = AddressedBits(table, 0, 392, &twice);
  EXPECT_FALSE(twice);
  std::map<int, int> expected;
  for (int b = 205; b <= 604; ++b) expected[b] = 0xFF;
  // Bytes without a descriptor have to be erased rather than set to 0, because map equality
  // compares the keys too. Each block is 38 bytes long, and the second starts 52 bytes after the
  // first (364 + 52 = 416).
  for (int b = 364; b <= 401; ++b) expected.erase(b);  // the two oscillator-type blocks
  for (int b = 416; b <= 453; ++b) expected.erase(b);
  for (int b : {506, 568, 577, 580, 588}) expected.erase(b);
  // The mask comes to 0xBC, that is bits 2 to 5 and bit 7; Voice Assign takes bits 2-3 of it and
  // Hold bit 7.
  expected[205] = 0xFF & ~0x43;  // bits 0, 1 and 6 free
  expected[219] = 0x0B;          // bits 0-1 and 3
  expected[346] = 0x03;
  expected[507] = 0x07;
  EXPECT_EQ(bits, expected);
}

TEST_F(MossTable, FixedRowsAgreeWithTheByteMap) {
  struct Row {
    int entry;
    // The byte is counted from 1 and compared with ByteOffset + 1; a width of 0 means the
    // parameter fills its byte.
    const char* label;
    K kind;
    int group, index, byte, low, width, min, max;
  };
  const Row rows[] = {
      {1, "Voice Assign", K::PopupList, 40, 3, 205, 2, 2, 0, 2},
      {3, "Hold", K::Switch, 40, 1, 205, 7, 1, 0, 1},
      {10, "Sw 1 Mode", K::HorizontalSlider, 40, 17, 211, 6, 1, 0, 1},
      {16, "Realtime Controls", K::Switch, 40, 23, 213, 7, 1, 0, 1},
      {18, "Realtime Controls", K::Switch, 40, 24, 214, 7, 1, 0, 1},
      {19, "Knob 3 Assign Type", K::HorizontalSlider, 40, 21, 215, 0, 0, 0, 124},
      {89, "ST", K::VerticalSlider, 57, 0, 278, 0, 0, -99, 99},
      {111, "Frequency", K::HorizontalSlider, 58, 2, 298, 0, 0, 0, 199},
      {154, "Base Note", K::HorizontalSlider, 60, 12, 329, 4, 3, 0, 7},
      {178, "Js(-X)", K::HorizontalSlider, 41, 7, 343, 4, 4, 0, 15},
      {188, "OSC Type", K::PopupList, 41, 0, 350, 0, 0, 0, 12},
      {204, "OSC Type", K::PopupList, 41, 1, 402, 0, 0, 0, 8},
      {220, "Waveform", K::PopupList, 45, 0, 467, 0, 0, 0, 3},
      {284, "Intensity", K::HorizontalSlider, 46, 29, 505, 0, 0, -99, 99},
      {296, "Filter Type", K::PopupList, 48, 0, 508, 0, 0, 0, 4},
      {354, "B:Resonance Int.", K::HorizontalSlider, 51, 10, 561, 0, 0, -99, 99},
      {363, "AMS", K::PopupList, 52, 6, 569, 0, 0, 0, 41},
      {392, "Release Int", K::HorizontalSlider, 53, 16, 598, 0, 0, -99, 99},
  };
  for (const Row& r : rows) {
    const MossParamDescriptor& d = E(r.entry);
    EXPECT_EQ(d.Label, r.label) << r.entry;
    EXPECT_EQ(d.Kind, r.kind) << r.entry;
    EXPECT_EQ(d.Group, r.group) << r.entry;
    EXPECT_EQ(d.Index, r.index) << r.entry;
    EXPECT_EQ(d.ByteOffset + 1, r.byte) << r.entry;
    EXPECT_EQ(d.LowBit, r.low) << r.entry;
    EXPECT_EQ(d.BitWidth, r.width) << r.entry;
    EXPECT_EQ(d.MinValue, r.min) << r.entry;
    EXPECT_EQ(d.MaxValue, r.max) << r.entry;
  }
  // Category stands above the page; popup lists carry their colour, headings
  // no parameter fields.
  EXPECT_EQ(E(5).LabelTop, -30);
  EXPECT_EQ(E(5).ValueColor, kMossPopupColour);
  EXPECT_EQ(E(21).Group, 0);
  EXPECT_EQ(E(21).ByteOffset, 0);
  EXPECT_EQ(E(377).SliderLeft, 251);
  EXPECT_EQ(E(377).SliderTop, 136);
}

TEST_F(MossTable, TypePageFiguresOfAllThirteenTypes) {
  struct Fig {
    const char* title;
    // The count leaves out the title at 400, so the rows run from 401 to 400 + count. n is the
    // number of parameters per oscillator, and is 0 for types 9 to 12, which have parameters but
    // no second set of indexes: the OSC 2 type list ends at 8.
    int count, height, n;
  };
  const Fig figs[13] = {{"0: Standard", 25, 270, 22},        {"1: Comb Filter", 17, 170, 14},
                        {"2: VPM", 27, 310, 25},             {"3: Resonance", 38, 310, 32},
                        {"4: Ring Modulation", 11, 190, 9},  {"5: Cross Modulation", 10, 170, 8},
                        {"6: Sync Modulation", 4, 110, 3},   {"7: Organ Model", 29, 290, 25},
                        {"8: E.Piano Model", 19, 210, 14},   {"9: Brass Model", 24, 250, 0},
                        {"10: Reed Model", 28, 270, 0},      {"11: Plucked String Model", 36, 310, 0},
                        {"12: Bowed String Model", 35, 370, 0}};
  for (int t = 0; t < 13; ++t) {
    BuildType(t, 0);
    const Fig& f = figs[t];
    EXPECT_EQ(E(400).Label, f.title) << t;
    EXPECT_EQ(E(400).Kind, K::Title) << t;
    EXPECT_EQ(page.MossPageControlCount, f.count) << t;
    EXPECT_EQ(page.MossPageHeight, f.height) << t;
    EXPECT_EQ(page.MossOsc2IndexOffset, f.n) << t;
    int lowest = 0, params = 0;
    bool twice = false;
    // Only the overlap flag is of interest here; the returned map is dropped.
    AddressedBits(table, 400, 400 + f.count, &twice);
    EXPECT_FALSE(twice) << t;
    for (int e = 401; e <= 400 + f.count; ++e) {
      lowest = std::max(lowest, E(e).LabelTop);
      if (!E(e).IsParameter()) continue;
      ++params;
      EXPECT_EQ(E(e).Group, 62 + t) << e;
      // Offsets 363 to 400 are bytes 364 to 401, the first oscillator's block; a row outside it
      // would write into the fixed parameters.
      EXPECT_GE(E(e).ByteOffset, 363) << e;
      EXPECT_LE(E(e).ByteOffset, 363 + 37) << e;
    }
    // The page ends 31 below its lowest label, captions included: Sync Modulation, 110 high, has
    // its lowest label at 79.
    EXPECT_EQ(lowest + 31, f.height) << t;
    if (t <= 8) {
      EXPECT_EQ(params, f.n) << t;
    }
  }
  // A type outside 0-12 builds nothing.
  BuildType(6, 0);
  const MossParamTable before = table;
  const MossPageState pageBefore = page;
  BuildType(13, 0);
  BuildType(-1, 0);
  EXPECT_EQ(table, before);
  EXPECT_EQ(page.MossPageControlCount, pageBefore.MossPageControlCount);
  EXPECT_EQ(page.MossPageHeight, pageBefore.MossPageHeight);
}

TEST_F(MossTable, Osc2RowsAreOsc1RowsFiftyTwoBytesLater) {
  for (int t = 0; t < 13; ++t) {
    BuildType(t, 0);
    // The copy is needed because the OSC 2 build writes over the same rows.
    const MossParamTable osc1 = table;
    BuildType(t, 1);
    for (int e = 400; e <= 400 + page.MossPageControlCount; ++e) {
      MossParamDescriptor d = E(e);
      if (d.IsParameter()) {
        EXPECT_EQ(d.ByteOffset, osc1[static_cast<std::size_t>(e)].ByteOffset + 52) << t << "/" << e;
        // With the shift taken back, the whole descriptor can be compared, so label, range, group
        // and position must match too.
        d.ByteOffset -= 52;
      }
      EXPECT_EQ(d, osc1[static_cast<std::size_t>(e)]) << t << "/" << e;
    }
  }
  BuildType(0, 1);
  // Offset 415 is byte 416, the first of the second oscillator's block; on OSC 1 the same row has
  // offset 363.
  EXPECT_EQ(E(402).ByteOffset, 415);
  EXPECT_EQ(E(425).ByteOffset, 436);
}

// Type 3 fills 400 to 438 and type 6 only 400 to 404, so 405 to 438 still hold Resonance rows.
// Code that walks a type page must stop at MossPageControlCount and not look for an empty row.
TEST_F(MossTable, AShorterTypePageLeavesTheRowsOfALongerOne) {
  BuildType(3, 0);
  const MossParamTable type3 = table;
  BuildType(6, 0);
  EXPECT_EQ(page.MossPageControlCount, 4);
  EXPECT_EQ(E(400).Label, "6: Sync Modulation");
  for (int e = 405; e <= 438; ++e) EXPECT_EQ(E(e), type3[static_cast<std::size_t>(e)]) << e;
}

// The type page built before must survive as well: BuildMossParTable neither clears nor alters the
// rows from 400.
TEST_F(MossTable, ARebuildChangesNothing) {
  BuildType(11, 1);
  const MossParamTable first = table;
  BuildMossParTable(table);
  EXPECT_EQ(table, first);
}

TEST_F(MossTable, EveryParameterMapsBackThroughItsGroupMap) {
  for (int e = 0; e < kMossFixedEntries; ++e) {
    const MossParamDescriptor& d = E(e);
    if (!d.IsParameter()) continue;
    int updatePage = -2;
    const int back = MossFixedParEntry(d.Group, d.Index, updatePage);
    if (e == 5) {  // a category change reaches no entry
      // 0 can serve as "no entry" because entry 0 is a title and never a parameter.
      EXPECT_EQ(back, 0);
      continue;
    }
    EXPECT_EQ(back, e) << d.Group << "/" << d.Index;
  }
  for (int t = 0; t < 13; ++t) {
    BuildType(t, 0);
    // The split point is where OSC 2's indexes begin within the group. Standard has 22, so index 5
    // is OSC 1's and 27 is OSC 2's, and both lead to entry 407.
    const int split = MossOsc2SplitPoint(62 + t);
    EXPECT_EQ(split, page.MossOsc2IndexOffset) << t;
    for (int e = 401; e <= 400 + page.MossPageControlCount; ++e) {
      const MossParamDescriptor& d = E(e);
      if (!d.IsParameter()) continue;
      int updatePage = 0;
      EXPECT_EQ(MossTypeParEntry(d.Group, d.Index, updatePage), e) << t << "/" << d.Index;
      EXPECT_EQ(updatePage, 100 + t);
      EXPECT_EQ(MossOsc2Split(d.Group, d.Index), 0);
      // The type's own row by index serves the model whatever page is built.
      EXPECT_EQ(MossTypeParameter(t, d.Index, 0), d) << t << "/" << d.Index;
      // With a split of 0 both indexes would be the same, and MossOsc2Split could not answer 0 and
      // 1 for it.
      if (split == 0) continue;
      EXPECT_EQ(MossTypeParEntry(d.Group, d.Index + split, updatePage), e) << t << "/" << d.Index;
      EXPECT_EQ(MossOsc2Split(d.Group, d.Index + split), 1);
    }
  }
}

TEST_F(MossTable, PhysicalModelBitFieldsShareTheirBytes) {
  BuildType(10, 0);
  EXPECT_EQ(E(421).Label, "Type");
  EXPECT_EQ(E(421).ByteOffset + 1, 399);
  EXPECT_EQ(E(421).LowBit, 7);
  EXPECT_EQ(E(422).BitWidth, 7);
  EXPECT_GT(E(421).LabelTop, E(422).LabelTop);  // listed first, drawn below
  EXPECT_EQ(E(403).ValueTop, E(403).LabelTop + 3);
  BuildType(9, 0);
  // Two parameters in one byte, told apart by LowBit alone.
  EXPECT_EQ(E(403).ByteOffset, E(404).ByteOffset);
  EXPECT_EQ(E(403).LowBit, 0);
  EXPECT_EQ(E(404).LowBit, 1);
  EXPECT_EQ(page.MossOsc2IndexOffset, 0);
}

}  // namespace
}  // namespace pel
