#include "effects/effect_windows.h"

#include <cstdio>

#include "app/name_tables.h"

namespace pel {

EffectWindowView* EffectWindowSet::Existing(int slot) {
  if (slot < 0 || slot >= kEffectSlots) return nullptr;
  auto& s = Slots[static_cast<std::size_t>(slot)];
  return s ? &*s : nullptr;
}

EffectWindowView* EffectWindowSet::Get(int slot) {
  if (slot < 0 || slot >= kEffectSlots) return nullptr;
  auto& s = Slots[static_cast<std::size_t>(slot)];
  if (!s) s.emplace();
  return &*s;
}

WindowId EffectWindowId(int slot) {
  return static_cast<WindowId>(static_cast<int>(WindowId::EffectWindow0) + slot);
}

std::string MfxTypeCaption(const std::vector<std::string>& effectTypeNames, int type) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", type);
  return "  " + std::string(number) + " " + NameAt(effectTypeNames, type);
}

}  // namespace pel
