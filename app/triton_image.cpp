#include "app/triton_image.h"

namespace pel {

TritonImage::TritonImage()
    : Programs(kProgramBanks, std::vector<Bytes>(kSlots)),
      ProgramBankPresent(kProgramBanks, false),
      Combis(kCombiBanks, std::vector<Bytes>(kSlots)),
      CombiBankPresent(kCombiBanks, false),
      DrumKits(kMaxDrumKits),
      Patterns(kMaxPatterns) {}

Bytes& TritonImage::Program(int bank, int slot) {
  if (!ValidProgramCell(bank, slot)) {
    scratch_.clear();
    return scratch_;
  }
  return Programs[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
}

const Bytes& TritonImage::Program(int bank, int slot) const {
  static const Bytes empty;
  if (!ValidProgramCell(bank, slot)) return empty;
  return Programs[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
}

Bytes& TritonImage::Combi(int bank, int slot) {
  if (!ValidCombiCell(bank, slot)) {
    scratch_.clear();
    return scratch_;
  }
  return Combis[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
}

const Bytes& TritonImage::Combi(int bank, int slot) const {
  static const Bytes empty;
  if (!ValidCombiCell(bank, slot)) return empty;
  return Combis[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
}

}  // namespace pel
