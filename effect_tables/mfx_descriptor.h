// The effect parameter table: for every effect type 0-102 the ordered list of
// its parameter descriptors, each saying where one parameter lies in bytes
// 1-16 of an effect block, its name, range, format keyword, parameter number
// and sign modulus. The lists are data (effect_tables/data/), held once; the
// window and list decoders walk them in order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pel {

// One part of a parameter's field: bits high..low of block byte `byte`
// (1-16). A whole byte is bits 7..0. byte 0 marks an absent part.
struct MfxFieldPart {
  std::uint8_t byte = 0;
  std::uint8_t high = 0;
  std::uint8_t low = 0;

  constexpr bool Present() const { return byte != 0; }
  constexpr int Width() const { return Present() ? high - low + 1 : 0; }
  friend constexpr bool operator==(const MfxFieldPart&, const MfxFieldPart&) = default;
};

// Two-part descriptors have at most two parts and a range written with two
// hexadecimal digits a side ("9C~64"); three-part descriptors have up to three
// parts and a decimal range ("00000~06800").
enum class MfxDescriptorKind : std::uint8_t { TwoPart = 2, ThreePart = 3 };

// The names that route a descriptor to the wet/dry group of the effect window.
inline constexpr std::string_view kMfxWetDryLevel = "WL";
inline constexpr std::string_view kMfxWetDrySource = "WS";
inline constexpr std::string_view kMfxWetDryAmount = "WA";

struct MfxParamDescriptor {
  MfxDescriptorKind kind = MfxDescriptorKind::TwoPart;
  std::uint8_t param = 0;  // 0-23: window row, list parameter, packer parameter
  std::string_view name;   // row label as stored; "WL", "WS", "WA" mark the wet/dry group
  std::array<MfxFieldPart, 3> parts{};  // most significant first
  std::int16_t min = 0;
  std::int16_t max = 0;
  std::string_view keyword;  // format keyword of the value text
  std::uint16_t signModulus = 0;

  bool ThreePart() const { return kind == MfxDescriptorKind::ThreePart; }
  // A range whose low end is below 0 holds negative values as value + sign modulus.
  bool Signed() const { return min < 0; }
  // Total width of the field in bits.
  int Width() const { return parts[0].Width() + parts[1].Width() + parts[2].Width(); }
};

inline constexpr int kHighestMfxType = 102;

// The descriptors of an effect type in decoding order; empty for type 0 and
// for any type outside 0-102.
std::span<const MfxParamDescriptor> MfxDescriptorsOf(int type);

// The descriptor of parameter `param` of the type, or nullptr when the type has none.
const MfxParamDescriptor* FindMfxDescriptor(int type, int param);

// The field's bits read as one unsigned number, the first part most
// significant. Bytes past the end of the block read as 0.
int ReadMfxField(std::string_view block, const MfxParamDescriptor& d);

// The parameter's value: the field's number, less the sign modulus when the
// range is signed and the number lies above the maximum. Never clamped.
int DecodeMfxValue(std::string_view block, const MfxParamDescriptor& d);

// Range texts as the parameter lists hold them: a two-part descriptor gives
// "&h" and two upper-case hexadecimal digits (on a signed range the minimum
// is the decimal text of the low end instead, "-100"); a three-part
// descriptor gives decimal texts.
std::string MfxMinimumText(const MfxParamDescriptor& d);
std::string MfxMaximumText(const MfxParamDescriptor& d);

}  // namespace pel
