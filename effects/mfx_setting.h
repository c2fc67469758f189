// Effect parameter changes and effect type changes applied to an effect slot.
//
// A parameter change (41h) for an effect slot, received from the instrument
// or sent by the editor and applied to its own data, reaches the slot's
// EffectBlock here: it is packed into the block by the packer of the block's
// effect type, and, when the slot's effect window is open, shown there.
#pragma once

#include <optional>

#include "app/bytes.h"
#include "effects/mfx_refresh.h"

namespace pel {

// The effect type a block names: byte 17 modulo 128 (0 for a block too short
// to hold it).
int MfxBlockType(std::string_view block);

struct MfxSetOutcome {
  // The block names no effect type (103-127): nothing was stored or shown,
  // and the system beep should sound.
  bool unknownType = false;
  // What the slot's open window shows; empty when the window is closed or
  // the type shows no row for the parameter.
  std::optional<MfxRefreshUpdate> refresh;
};

// Packs parameter `param` (hi, lo as the change carried them) into the
// block by the packer of the block's effect type, then refreshes the window
// when windowOpen is set. Type 0 stores nothing.
MfxSetOutcome SetMfxParameter(Bytes& block, int param, int hi, int lo, bool windowOpen,
                              bool applyingReceivedData);

// A change of a slot's effect type. The block takes the new type's default
// bytes 1-20; bytes 21-24 of an insert-effect block (pan, bus, sends) stay.
// keepValveBytes keeps bytes 19 and 20 as well (the valve settings that an
// insert effect carries on the Extreme). While a parameter list is being
// transmitted in full (transmitAllRunning), the block keeps its parameters
// and only its type byte changes, as the transmission sends every parameter
// after the type. A type outside 0-102 changes nothing and gives false.
bool ChangeMfxType(Bytes& block, int type, bool transmitAllRunning, bool keepValveBytes = false);

}  // namespace pel
