#include "app/triton_image.h"

#include "app/model_profile.h"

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

int GmBankImageIndex(const ModelProfile& p) { return p.ProgramBankCount; }

int GmImageBank(const ModelProfile& p, int g) {
  if (g == 0) return GmBankImageIndex(p);
  if (p.IsLE() || g < 1 || g > kGmDrumBank) return -1;  // the LE has no variation banks
  return kFirstGmVariationImageBank + g - 1;
}

int GmBankNumberOfImageBank(const ModelProfile& p, int bank) {
  if (bank == GmBankImageIndex(p)) return 0;
  if (p.IsLE()) return -1;
  if (bank >= kFirstGmVariationImageBank && bank < kFirstGmVariationImageBank + kGmDrumBank)
    return bank - kFirstGmVariationImageBank + 1;
  return -1;
}

int ExbProgramImageBank(const ModelProfile& p, int i) {
  if (i < 0 || i >= p.ExbBankCount) return -1;
  const int bank = p.ProgramBankCount + 1 + i;
  return bank < kFirstGmVariationImageBank ? bank : -1;
}

int ExbCombiImageBank(const ModelProfile& p, int i) {
  if (i < 0 || i >= p.ExbBankCount) return -1;
  const int bank = p.CombiBankCount + i;
  return bank < TritonImage::kCombiBanks ? bank : -1;
}

int ExbNumberOfProgramImageBank(const ModelProfile& p, int bank) {
  const int i = bank - p.ProgramBankCount - 1;
  return ExbProgramImageBank(p, i) == bank ? i : -1;
}

int ExbNumberOfCombiImageBank(const ModelProfile& p, int bank) {
  const int i = bank - p.CombiBankCount;
  return ExbCombiImageBank(p, i) == bank ? i : -1;
}

bool IsMossBank(const ModelProfile& p, int bank) { return !p.IsLE() && bank == kMossBank; }

int ProgramBankRecordSize(const ModelProfile& p, int bank) {
  if (!TritonImage::ValidProgramCell(bank, 0)) return 0;
  if (IsMossBank(p, bank)) return 604;
  return p.ProgramRecordLength();
}

int CombiBankRecordSize(const ModelProfile& p, int bank) {
  if (!TritonImage::ValidCombiCell(bank, 0)) return 0;
  return p.CombiRecordLength();
}

}  // namespace pel
