/*
 * Collects the numbers of kits and patterns touched in the StoreOwed that Now points to, and hands
 * them to Write in one go.
 */
#include "app/store_writes.h"

namespace pel {

StoreOwed* StoreWrites::OwedBy(const Asker* act) const {
  if (!act) return nullptr;
  // The first entry answers when an act has joined twice; Leave removes them all.
  for (const auto& [a, owed] : Acts)
    if (a == act) return owed;
  return nullptr;
}

void StoreWrites::Join(const Asker* act, StoreOwed* owed) { Acts.emplace_back(act, owed); }

void StoreWrites::Leave(const Asker* act) {
  std::erase_if(Acts, [act](const std::pair<const Asker*, StoreOwed*>& a) { return a.first == act; });
}

void StoreWrites::WriteOwed(StoreOwed& owed) {
  if (owed.Empty()) return;
  // Emptied first: a write that fails is said once, not again at the
  // act's next end.
  const StoreOwed taken = std::exchange(owed, {});
  if (Write) Write(taken);
}

bool StoreWrites::TakeDrumKit(int n) {
  if (!Now) return false;
  Now->DrumKits.insert(n);
  return true;
}

bool StoreWrites::TakePattern(int n) {
  if (!Now) return false;
  Now->Patterns.insert(n);
  return true;
}

// Keeps the former target, so nested spans must end in the reverse order of their start.
StoreWrites::Gathered::Gathered(StoreWrites& writes, StoreOwed* owed) : writes_(writes), was_(writes.Now) {
  if (owed) writes_.Now = owed;
}

StoreWrites::Gathered::~Gathered() { writes_.Now = was_; }

}  // namespace pel
