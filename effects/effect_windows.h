// The effect editor windows of the seven effect slots (0-4 the insert
// effects IFX1-5, 5 and 6 the master effects MFX1 and MFX2), as plain models
// that the Qt effect window shows. A slot's window exists from the first time
// it is filled; its open flag is the window registry's.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_registry.h"
#include "effect_tables/mfx_decoders.h"

namespace pel {

inline constexpr int kEffectSlots = 7;

struct EffectWindowView {
  MfxWindowModel Params;     // the 24 parameter rows and the wet/dry group
  std::string TypeCaption;   // "  001 St. Amp Simulation"
  bool EffectShown = false;  // level, source and routing panels: the type is not 0
};

struct EffectWindowSet {
  std::array<std::optional<EffectWindowView>, kEffectSlots> Slots;

  // The slot's window, or nullptr when it has not been built or the slot is
  // not 0-6.
  EffectWindowView* Existing(int slot);
  // The slot's window, built when first asked for; nullptr for a slot not 0-6.
  EffectWindowView* Get(int slot);

  // Set by a slot's window while it is built: redraws it from its model
  // after a refresh changed the model.
  std::array<std::function<void()>, kEffectSlots> Redraw;
  void Changed(int slot) const {
    if (slot >= 0 && slot < kEffectSlots && Redraw[static_cast<std::size_t>(slot)])
      Redraw[static_cast<std::size_t>(slot)]();
  }
};

// The registry id of the effect window of slot 0-6.
WindowId EffectWindowId(int slot);

// The type caption: two blanks, the type in three digits, a blank and the
// type's name (an empty name for a type the name table does not hold).
std::string MfxTypeCaption(const std::vector<std::string>& effectTypeNames, int type);

}  // namespace pel
