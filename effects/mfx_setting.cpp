/*
 * Applies parameter and type changes to one effect block, whose own type byte picks the packer and
 * the refresh row, so a new type has to be stored before its parameters.
 */
#include "effects/mfx_setting.h"

#include "effect_tables/mfx_descriptor.h"
#include "effects/mfx_default_blocks.h"
#include "effects/mfx_packing.h"

namespace pel {

namespace {
constexpr int kTypePosition = 17;
}  // namespace

int MfxBlockType(std::string_view block) { return rec::Get(block, kTypePosition) % 128; }

MfxSetOutcome SetMfxParameter(Bytes& block, int param, int hi, int lo, bool windowOpen,
                              bool applyingReceivedData) {
  MfxSetOutcome out;
  const int type = MfxBlockType(block);
  if (type > kHighestMfxType) {
    out.unknownType = true;
    return out;
  }
  if (type != 0) PackMfxParameter(block, type, param, hi, lo);
  if (windowOpen) out.refresh = RefreshMfxParameter(type, param, hi, lo, applyingReceivedData);
  return out;
}

bool ChangeMfxType(Bytes& block, int type, bool transmitAllRunning, bool keepValveBytes) {
  const Bytes defaults = GetDefaultMfxBlock(type);
  if (defaults.empty()) return false;
  if (transmitAllRunning)
    rec::Set(block, kTypePosition, type);
  else
    rec::Put(block, 1, std::string_view(defaults).substr(0, keepValveBytes ? 18 : 20));
  return true;
}

}  // namespace pel
