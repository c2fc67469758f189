/*
 * Builds the descriptor table at compile time from two included data lists, one of rows and one
 * saying which run of rows belongs to each effect type. Lookups hand out spans and pointers into
 * that constant table, so they stay valid for the whole run and nobody frees them. Reading a value
 * joins the parts of its bit field and then applies the sign rule.
 */
#include "effect_tables/mfx_descriptor.h"

#include <cstdio>

#include "app/bytes.h"

namespace pel {
namespace {

struct ListSpan {
  int first;
  int count;
};

// The casts narrow silently, so the data must already fit: 0 to 255 for the parameter number and
// 16 bits for the range ends.
constexpr MfxParamDescriptor Row(int kind, int param, std::string_view name,
                                 std::array<MfxFieldPart, 3> parts, int min, int max,
                                 std::string_view keyword, int signModulus) {
  return MfxParamDescriptor{static_cast<MfxDescriptorKind>(kind), static_cast<std::uint8_t>(param),
                            name, parts, static_cast<std::int16_t>(min),
                            static_cast<std::int16_t>(max), keyword,
                            static_cast<std::uint16_t>(signModulus)};
}

struct RowArgs {
  int kind;
  int param;
  std::string_view name;
  std::array<MfxFieldPart, 3> parts;
  int min;
  int max;
  std::string_view keyword;
  int signModulus;
};

constexpr RowArgs kRowArgs[] = {
#include "effect_tables/data/mfx_descriptor_rows.inc"
};

constexpr std::size_t kRowCount = sizeof(kRowArgs) / sizeof(kRowArgs[0]);

constexpr std::array<MfxParamDescriptor, kRowCount> MakeRows() {
  std::array<MfxParamDescriptor, kRowCount> rows{};
  for (std::size_t i = 0; i < kRowCount; ++i) {
    const RowArgs& a = kRowArgs[i];
    rows[i] = Row(a.kind, a.param, a.name, a.parts, a.min, a.max, a.keyword, a.signModulus);
  }
  return rows;
}

constexpr std::array<MfxParamDescriptor, kRowCount> kRows = MakeRows();

// The index is the effect type. Types left off the end of the data would get a zero span, which is
// an empty list.
constexpr ListSpan kLists[kHighestMfxType + 1] = {
#include "effect_tables/data/mfx_descriptor_lists.inc"
};

// The limit of 24 matches the rows that the window and each list slot provide.
constexpr bool ListsInsideRows() {
  for (const ListSpan& l : kLists)
    if (l.first < 0 || l.count < 0 || l.count > 24 ||
        static_cast<std::size_t>(l.first + l.count) > kRowCount)
      return false;
  return true;
}
static_assert(ListsInsideRows(), "a descriptor list reaches past the table");

std::string Hex2(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
  return buf;
}

}  // namespace

std::span<const MfxParamDescriptor> MfxDescriptorsOf(int type) {
  if (type < 0 || type > kHighestMfxType) return {};
  const ListSpan& l = kLists[type];
  return std::span<const MfxParamDescriptor>(kRows.data() + l.first,
                                             static_cast<std::size_t>(l.count));
}

const MfxParamDescriptor* FindMfxDescriptor(int type, int param) {
  for (const MfxParamDescriptor& d : MfxDescriptorsOf(type))
    if (d.param == param) return &d;
  return nullptr;
}

int ReadMfxField(std::string_view block, const MfxParamDescriptor& d) {
  int v = 0;
  for (const MfxFieldPart& p : d.parts) {
    if (!p.Present()) continue;
    // Earlier parts move up to make room: a 2-bit part holding 1 followed by an 8-bit part holding
    // 44 gives 1 * 256 + 44 = 300.
    v = (v << p.Width()) | rec::GetBits(block, p.byte, p.low, p.Width());
  }
  return v;
}

int DecodeMfxValue(std::string_view block, const MfxParamDescriptor& d) {
  int v = ReadMfxField(block, d);
  // With a range of -100 to 100 and a modulus of 256, a stored 156 becomes -100, while a stored
  // 100 stays as it is.
  if (d.Signed() && v > d.max) v -= d.signModulus;
  return v;
}

std::string MfxMinimumText(const MfxParamDescriptor& d) {
  if (d.ThreePart() || d.Signed()) return std::to_string(d.min);
  return "&h" + Hex2(d.min);
}

std::string MfxMaximumText(const MfxParamDescriptor& d) {
  if (d.ThreePart()) return std::to_string(d.max);
  // Only the low eight bits survive Hex2, so a two-part maximum must not exceed 255; 100 gives
  // "&h64".
  return "&h" + Hex2(d.max);
}

}  // namespace pel
