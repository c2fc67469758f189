// The effect-slot members that the program, combination and song set-up
// pages call when a parameter change for an effect slot arrives on the update
// road: a change of one of the slot's parameters, and a change of its effect
// type. Both work on the slot's block in the page's edit buffer and on the
// slot's effect window.
#pragma once

#include <string_view>

#include "app/bytes.h"
#include "effect_tables/mfx_decoders.h"
#include "effects/mfx_refresh.h"

namespace pel {

class Application;

// Draws a refresh on a window model: the text always, the slider only when
// the refresh moves it.
void ApplyMfxRefresh(MfxWindowModel& window, const MfxRefreshUpdate& update);

// Stores parameter `param` of effect slot `slot` (0-6) into its block and,
// while the slot's effect window is open, shows the change there. A block
// naming an effect type above 102 sounds the beep and changes nothing.
void SetMfxParameter(Application& app, Bytes& block, int slot, int param, int hi, int lo);

// Fills the slot's effect window from the block when the window is open:
// every parameter row and the wet/dry group, the type caption, and whether
// the effect's panels show (not for type 0). A type above 102 fills no rows.
void ShowMfxType(Application& app, std::string_view block, int slot, int type);

// A change of the slot's effect type: the block takes the type's default
// block (bytes 21-24 of an insert effect stay, and on the Extreme its valve
// settings in bytes 19 and 20; only the type byte while a parameter list is
// transmitted in full), and the open window shows it. A type outside 0-102
// changes nothing.
void ApplyMfxTypeChange(Application& app, Bytes& block, int slot, int type,
                        bool transmitAllRunning);

}  // namespace pel
