/*
 * Checks what is offered to an edit buffer and words the refusal when it does not fit. Each
 * function returns an empty string for acceptance, otherwise a clause giving the reason.
 * PatchEffects also writes, straight into the caller's blocks and routing; the other two only
 * judge.
 */
#include "app/edit_buffer.h"

#include "app/record_rules.h"

namespace pel {

std::string PatchEffects(std::array<Bytes, 7>& effects, Bytes& routing, const EffectPatch& patch, bool oneInsert) {
  std::array<Bytes, 7> blocks;
  for (int slot = 0; slot < 7; ++slot) {
    const auto u = static_cast<std::size_t>(slot);
    if (!patch.Blocks[u]) continue;
    const std::size_t size = EffectBlockSize(slot);
    const std::string name = EffectSlotName(slot, oneInsert);
    if (effects[u].size() != size) return "no whole block of " + name + " is held to take it";
    const Bytes& bytes = *patch.Blocks[u];
    if (bytes.size() > size)
      return "it is " + std::to_string(bytes.size()) + " bytes long, more than the " + std::to_string(size) +
             " of " + name;
    // The patch lands on a copy of the held block, so a shorter one keeps the tail: 20 bytes over
    // a 24-byte insert effect leave the last 4 as held. The fault check sees the merged block.
    blocks[u] = effects[u];
    rec::Put(blocks[u], 1, bytes);
    if (std::string why = EffectBlockFault(blocks[u], size, name); !why.empty()) return why;
  }
  if (patch.Routing) {
    if (routing.size() != kRoutingSize) return "no whole master-effect routing is held to take it";
    if (patch.Routing->size() > kRoutingSize)
      return "its routing is " + std::to_string(patch.Routing->size()) + " bytes long, more than " +
             std::to_string(kRoutingSize);
  }
  // Writing starts only after the last refusal, so a bad routing cannot leave the effects half
  // changed. Copies of slots the patch does not name are still empty and must be skipped.
  for (std::size_t u = 0; u < 7; ++u)
    if (patch.Blocks[u]) effects[u] = std::move(blocks[u]);
  if (patch.Routing) rec::Put(routing, 1, *patch.Routing);
  return {};
}

std::string SectionFault(std::string_view text, const Bytes& held, std::size_t size, const std::string& section,
                         const std::string& item) {
  // Asked first, so that with nothing loaded the answer says so instead of faulting the text's
  // length.
  if (held.size() != size) return "no " + item + " is being edited";
  if (text.size() != size)
    return "it is " + std::to_string(text.size()) + " bytes long, not the " + std::to_string(size) + " of " + section;
  return {};
}

std::string CategoryFault(int category) {
  constexpr int kHighestCategory = 15;
  if (category >= 0 && category <= kHighestCategory) return {};
  return "the category is " + std::to_string(category) + " (categories run to " + std::to_string(kHighestCategory) +
         ")";
}

}  // namespace pel
