/*
 * Builds effect window models on demand, and forms window ids and type captions from slot and type
 * numbers.
 */
#include "effects/effect_windows.h"

#include "app/name_tables.h"
#include "app/text_helpers.h"

namespace pel {

EffectWindowView* EffectWindowSet::Existing(int slot) {
  if (slot < 0 || slot >= kEffectSlots) return nullptr;
  auto& s = Slots[static_cast<std::size_t>(slot)];
  return s ? &*s : nullptr;
}

EffectWindowView* EffectWindowSet::Get(int slot) {
  if (slot < 0 || slot >= kEffectSlots) return nullptr;
  auto& s = Slots[static_cast<std::size_t>(slot)];
  // Only an empty slot is filled: emplacing over a built one would discard its contents and end
  // the view that earlier pointers refer to.
  if (!s) s.emplace();
  return &*s;
}

WindowId EffectWindowId(int slot) {
  return static_cast<WindowId>(static_cast<int>(WindowId::EffectWindow0) + slot);
}

std::string MfxTypeCaption(const std::vector<std::string>& effectTypeNames, int type) {
  return "  " + Digits3(type) + " " + NameAt(effectTypeNames, type);
}

}  // namespace pel
