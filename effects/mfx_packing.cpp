/*
 * Turns a parameter change into bits of an effect block. A compile-time table gives the field of
 * each type and parameter, the hi and lo bytes become one signed number, and a single writer
 * limits that number to the field's width and splits it over the bytes it covers. The explicit
 * field writers build a field description of their own and end in the same writer. After a trigger
 * parameter is stored, a rule table decides the type's tempo flag from the block's new contents,
 * so storing has to come first.
 */
#include "effects/mfx_packing.h"

#include <algorithm>
#include <array>

namespace pel {
namespace {

constexpr int kTypes = 103;
constexpr int kParams = 24;

struct LayoutRow {
  int type;
  int param;
  MfxFieldKind kind;
  int position;
  int high;
  int low;
};

constexpr MfxFieldKind Byte = MfxFieldKind::Byte;
constexpr MfxFieldKind Bits = MfxFieldKind::Bits;
constexpr MfxFieldKind Span2 = MfxFieldKind::Span2;
constexpr MfxFieldKind Span3 = MfxFieldKind::Span3;

constexpr LayoutRow kLayoutRows[] = {
#include "effects/data/mfx_field_layout.inc"
};

using LayoutTable = std::array<std::array<MfxPackField, kParams>, kTypes>;

// Spreads the row list into a table indexed by type and parameter. Entries without a row keep kind
// None, which readers and writers take as no field. If two rows name the same parameter, the later
// one wins. As the table is built during compilation, a type or parameter index beyond its bounds
// stops the build.
constexpr LayoutTable MakeLayout() {
  LayoutTable t{};
  for (const LayoutRow& r : kLayoutRows)
    t[static_cast<std::size_t>(r.type)][static_cast<std::size_t>(r.param)] =
        MfxPackField{r.kind, static_cast<std::uint8_t>(r.position),
                     static_cast<std::uint8_t>(r.high), static_cast<std::uint8_t>(r.low)};
  return t;
}

constexpr LayoutTable kLayout = MakeLayout();

// One test of a tempo-flag condition: bits high..low of block byte position
// equal value.
struct FlagTest {
  int position = 0;
  int high = 0;
  int low = 0;
  int value = 0;
};

// One rule covers the types firstType to lastType. In the row for type 9, a change of parameter 2,
// 10 or 11 retests the block, and bit 7 of byte 16 is on when bits 7..6 of byte 1 hold 2, bit 0 of
// byte 14 is 1 and byte 15 is 39.
struct TempoFlagRule {
  int firstType;
  int lastType;
  MfxTempoFlag flag;
  std::array<int, 3> triggers;  // -1 pads
  std::array<FlagTest, 3> tests;  // position 0 pads
};

// The flag is 1 when the block, after a trigger is stored, passes every test.
// "BPM" bytes hold 39 for "MIDI"; the tempo-sync switches are 1 when on.
constexpr TempoFlagRule kTempoFlags[] = {
    {9, 9, {16, 7}, {2, 10, 11}, {{{1, 7, 6, 2}, {14, 0, 0, 1}, {15, 7, 0, 39}}}},
    {13, 13, {16, 7}, {0, 6, 7}, {{{1, 0, 0, 1}, {14, 0, 0, 1}, {15, 7, 0, 39}}}},
    {16, 17, {16, 7}, {5, 6, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {30, 30, {16, 7}, {5, 6, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {35, 35, {16, 7}, {5, 6, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {39, 39, {16, 7}, {5, 6, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {20, 20, {16, 7}, {7, 8, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {23, 23, {16, 7}, {6, 7, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {27, 27, {16, 7}, {6, 7, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {32, 32, {16, 7}, {6, 7, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {34, 34, {16, 7}, {6, 7, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {36, 36, {16, 7}, {11, 12, -1}, {{{14, 0, 0, 1}, {15, 7, 0, 39}, {}}}},
    {10, 10, {13, 6}, {7, 8, -1}, {{{13, 5, 5, 1}, {14, 7, 0, 39}, {}}}},
    {24, 24, {13, 6}, {7, 8, -1}, {{{13, 5, 5, 1}, {14, 7, 0, 39}, {}}}},
    {21, 21, {13, 6}, {8, 9, -1}, {{{13, 5, 5, 1}, {14, 7, 0, 39}, {}}}},
    {49, 49, {2, 2}, {0, -1, -1}, {{{6, 7, 0, 39}, {}, {}}}},
    {50, 50, {10, 7}, {0, -1, -1}, {{{5, 7, 0, 39}, {}, {}}}},
    {51, 51, {7, 0}, {0, -1, -1}, {{{1, 7, 0, 39}, {}, {}}}},
};

// The type ranges in the table do not overlap, so the first match is the only one.
const TempoFlagRule* TempoFlagRuleOf(int type) {
  for (const TempoFlagRule& r : kTempoFlags)
    if (type >= r.firstType && type <= r.lastType) return &r;
  return nullptr;
}

bool Passes(const Bytes& block, const FlagTest& t) {
  // A padding test has to pass, since the flag needs all three entries to pass and many rules have
  // fewer real tests.
  if (t.position == 0) return true;
  return rec::GetBits(block, t.position, t.low, t.high - t.low + 1) == t.value;
}

// The unsigned number that stores value in a field of `width` bits: limited to
// 0..2^width-1 for a value of 0 or more, to -2^(width-1)..-1 for a negative
// one, then taken as two's complement.
int FitToWidth(int value, int width) {
  // With width 8 the span is 256: 300 stores 255, -1 stores 255 and -200 is first raised to -128
  // and stores 128. Values from 0 up may use the whole unsigned range, so 200 and -56 give the
  // same bits; the reader has to know whether the field is signed.
  const int span = 1 << width;
  if (value >= 0) return std::min(value, span - 1);
  return std::max(value, -(span / 2)) + span;
}

}  // namespace

int MfxPackField::Width() const {
  switch (kind) {
    case MfxFieldKind::Byte: return 8;
    case MfxFieldKind::Bits: return high - low + 1;
    // The first byte gives its bits high..0 and the last its bits 7..low: high 2 and low 5 make 3
    // + 3 = 6 bits.
    case MfxFieldKind::Span2: return (high + 1) + (8 - low);
    case MfxFieldKind::Span3: return (high + 1) + 8 + (8 - low);
    case MfxFieldKind::None: break;
  }
  return 0;
}

MfxPackField MfxPackFieldOf(int type, int param) {
  if (type < 1 || type >= kTypes || param < 0 || param >= kParams) return {};
  return kLayout[static_cast<std::size_t>(type)][static_cast<std::size_t>(param)];
}

int ReadMfxPackField(std::string_view block, const MfxPackField& f) {
  switch (f.kind) {
    case MfxFieldKind::Byte: return rec::Get(block, f.position);
    case MfxFieldKind::Bits: return rec::GetBits(block, f.position, f.low, f.Width());
    // The first byte's part is shifted up to make room for the second's. With high 2 and low 5,
    // parts 5 and 3 read as 5 × 8 + 3 = 43.
    case MfxFieldKind::Span2: {
      const int lowWidth = 8 - f.low;
      return (rec::GetBits(block, f.position, 0, f.high + 1) << lowWidth) |
             rec::GetBits(block, f.position + 1, f.low, lowWidth);
    }
    case MfxFieldKind::Span3: {
      const int lowWidth = 8 - f.low;
      return (rec::GetBits(block, f.position, 0, f.high + 1) << (8 + lowWidth)) |
             (rec::Get(block, f.position + 1) << lowWidth) |
             rec::GetBits(block, f.position + 2, f.low, lowWidth);
    }
    case MfxFieldKind::None: break;
  }
  return 0;
}

int MfxValueFromPair(int hi, int lo) {
  // Bit 7 of both bytes is dropped. The pair 1, 0 gives 128; 127, 127 gives 16383, which is past
  // 8191 and so becomes -1.
  const int v = ((hi & 0x7F) << 7) | (lo & 0x7F);
  return v >= 8192 ? v - 16384 : v;
}

void StoreMfxPackField(Bytes& block, const MfxPackField& f, int value) {
  if (f.kind == MfxFieldKind::None || f.position < 1 || f.position > 16) return;
  // Limiting happens before the split, so the pieces written below belong to one number that fits,
  // and the number is no longer negative when it is shifted.
  const int c = FitToWidth(value, f.Width());
  switch (f.kind) {
    case MfxFieldKind::Byte: rec::Set(block, f.position, c); break;
    case MfxFieldKind::Bits: rec::SetBits(block, f.position, f.low, f.Width(), c); break;
    // The reverse of the read: 43 with high 2 and low 5 puts 43 & 7 = 3 in bits 7..5 of the second
    // byte and 43 >> 3 = 5 in bits 2..0 of the first.
    case MfxFieldKind::Span2: {
      const int lowWidth = 8 - f.low;
      rec::SetBits(block, f.position + 1, f.low, lowWidth, c & ((1 << lowWidth) - 1));
      rec::SetBits(block, f.position, 0, f.high + 1, c >> lowWidth);
      break;
    }
    case MfxFieldKind::Span3: {
      const int lowWidth = 8 - f.low;
      rec::SetBits(block, f.position + 2, f.low, lowWidth, c & ((1 << lowWidth) - 1));
      // The mask removes the bits that belong to the first byte. With high 0 and low 7, 600 splits
      // into 1, 44 and 0: 600 >> 1 is 300, of which the middle byte keeps 44.
      rec::Set(block, f.position + 1, (c >> lowWidth) & 0xFF);
      rec::SetBits(block, f.position, 0, f.high + 1, c >> (8 + lowWidth));
      break;
    }
    case MfxFieldKind::None: break;
  }
}

void PackMfxByte(Bytes& block, int position, int hi, int lo) {
  StoreMfxPackField(block, {MfxFieldKind::Byte, static_cast<std::uint8_t>(position), 7, 0},
                    MfxValueFromPair(hi, lo));
}

void PackMfxField(Bytes& block, int modulus, int weight, int position, int hi, int lo) {
  // Both loops find exponents: modulus 4 and weight 16 give width 2 and low 4, which is bits 5..4.
  int width = 0, low = 0;
  while ((1 << width) < modulus && width < 8) ++width;
  while ((1 << low) < weight && low < 7) ++low;
  // A modulus of 1 or less leaves no bits to write, and a field reaching past bit 7 is refused
  // whole, not cut.
  if (width < 1 || low + width > 8) return;
  StoreMfxPackField(block,
                    {MfxFieldKind::Bits, static_cast<std::uint8_t>(position),
                     static_cast<std::uint8_t>(low + width - 1), static_cast<std::uint8_t>(low)},
                    MfxValueFromPair(hi, lo));
}

void PackMfxField2(Bytes& block, int position, int highBit, int lowBit, int hi, int lo) {
  // Checked before the casts to unsigned bytes, where -1 would turn into 255.
  if (highBit < 0 || highBit > 7 || lowBit < 0 || lowBit > 7) return;
  StoreMfxPackField(block,
                    {MfxFieldKind::Span2, static_cast<std::uint8_t>(position),
                     static_cast<std::uint8_t>(highBit), static_cast<std::uint8_t>(lowBit)},
                    MfxValueFromPair(hi, lo));
}

void PackMfxField3(Bytes& block, int position, int highBit, int lowBit, int hi, int lo) {
  if (highBit < 0 || highBit > 7 || lowBit < 0 || lowBit > 7) return;
  StoreMfxPackField(block,
                    {MfxFieldKind::Span3, static_cast<std::uint8_t>(position),
                     static_cast<std::uint8_t>(highBit), static_cast<std::uint8_t>(lowBit)},
                    MfxValueFromPair(hi, lo));
}

MfxTempoFlag MfxTempoFlagOf(int type) {
  const TempoFlagRule* r = TempoFlagRuleOf(type);
  return r ? r->flag : MfxTempoFlag{};
}

bool IsMfxTempoFlagTrigger(int type, int param) {
  const TempoFlagRule* r = TempoFlagRuleOf(type);
  return r && std::find(r->triggers.begin(), r->triggers.end(), param) != r->triggers.end();
}

void PackMfxParameter(Bytes& block, int type, int param, int hi, int lo) {
  const MfxPackField f = MfxPackFieldOf(type, param);
  if (f.kind == MfxFieldKind::None) return;
  StoreMfxPackField(block, f, MfxValueFromPair(hi, lo));
  // Other parameters leave the flag as it stands. Passing this test also means that a rule exists,
  // so the pointer may be dereferenced below.
  if (!IsMfxTempoFlagTrigger(type, param)) return;
  const TempoFlagRule& r = *TempoFlagRuleOf(type);
  // The tests read the block with the new value already in it. For type 49, a change of parameter
  // 0 sets bit 2 of byte 2 to whether byte 6 now holds 39.
  const bool on = std::all_of(r.tests.begin(), r.tests.end(),
                              [&](const FlagTest& t) { return Passes(block, t); });
  rec::SetBit(block, r.flag.position, r.flag.bit, on);
}

}  // namespace pel
