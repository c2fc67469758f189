// Packing effect parameters into bytes 1-16 of an effect block.
//
// Each effect type has a layout of its own: whole bytes, bit fields inside a
// byte, and fields spread over two or three adjacent bytes. A parameter value
// arrives as the two 7-bit bytes hi and lo of a parameter change (negative
// values as their 14-bit two's complement). The packer stores it into the
// parameter's field and never changes a bit outside that field, except the
// derived tempo flag that some types keep. A value that does not fit its
// field is limited to the field's width. Byte 17 (the type) and everything
// after it are never touched.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/bytes.h"

namespace pel {

enum class MfxFieldKind : std::uint8_t {
  None,   // the parameter has no field
  Byte,   // the whole byte at position
  Bits,   // bits high..low of the byte at position
  Span2,  // bits high..0 of position, then bits 7..low of position + 1
  Span3,  // bits high..0 of position, all of position + 1, bits 7..low of position + 2
};

struct MfxPackField {
  MfxFieldKind kind = MfxFieldKind::None;
  std::uint8_t position = 0;  // block byte 1-16
  std::uint8_t high = 0;
  std::uint8_t low = 0;

  int Width() const;
  friend bool operator==(const MfxPackField&, const MfxPackField&) = default;
};

// The field of parameter `param` (0-23) of effect type `type` (1-102); kind
// None for a parameter the type does not have and for any other type.
MfxPackField MfxPackFieldOf(int type, int param);

// The field's bits read as one unsigned number, the first byte most significant.
int ReadMfxPackField(std::string_view block, const MfxPackField& field);

// The value carried by the two 7-bit bytes of a parameter change:
// hi × 128 + lo, read as a 14-bit two's complement number (-8192..8191).
int MfxValueFromPair(int hi, int lo);

// Stores parameter `param` of effect type `type` (1-102) from hi and lo, then
// recomputes the type's derived tempo flag when the parameter is one of its
// triggers. A parameter without a field, or a type outside 1-102, leaves the
// block unchanged.
void PackMfxParameter(Bytes& block, int type, int param, int hi, int lo);

// The four field writers. Each limits the value to its field's width: a
// value above the field's largest number stores that number, a negative
// value below the field's two's complement range stores its lowest value.
void PackMfxByte(Bytes& block, int position, int hi, int lo);
// modulus and weight are powers of two: the field holds 0..modulus-1 and its
// lowest bit has the value `weight`.
void PackMfxField(Bytes& block, int modulus, int weight, int position, int hi, int lo);
void PackMfxField2(Bytes& block, int position, int highBit, int lowBit, int hi, int lo);
void PackMfxField3(Bytes& block, int position, int highBit, int lowBit, int hi, int lo);

// Stores a value (negative ones as two's complement of the field's width,
// limited as above) into any field; what the writers above come down to.
void StoreMfxPackField(Bytes& block, const MfxPackField& field, int value);

// The derived tempo flag of a type: bit `bit` of block byte `position`, set
// while the type's tempo settings select "MIDI". position 0 when the type
// has none.
struct MfxTempoFlag {
  int position = 0;
  int bit = 0;
};
MfxTempoFlag MfxTempoFlagOf(int type);
bool IsMfxTempoFlagTrigger(int type, int param);

}  // namespace pel
