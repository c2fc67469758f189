// One whole instrument memory: program and combination banks, drum kits,
// user arpeggio patterns and global data, with their present flags.
#pragma once

#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

struct TritonImage {
  // Program banks: internal 0 .. ProgramBankCount - 1, the GM bank at
  // ProgramBankCount, EXB banks after it, GM variation and drum banks at 14-23.
  static constexpr int kProgramBanks = 24;
  // Combination banks: internal, then the EXB banks from CombiBankCount.
  static constexpr int kCombiBanks = 21;
  static constexpr int kSlots = 128;
  static constexpr int kMaxDrumKits = 1000;
  static constexpr int kMaxPatterns = 1000;

  TritonImage();

  std::vector<std::vector<Bytes>> Programs;  // [bank][slot]
  std::vector<bool> ProgramBankPresent;
  std::vector<std::vector<Bytes>> Combis;  // [bank][slot]
  std::vector<bool> CombiBankPresent;
  std::vector<Bytes> DrumKits;  // by kit number from 0
  int LastDrumKit = 0;
  bool DrumKitsPresent = false;
  int DrumKitSectionLength = 0;
  std::vector<Bytes> Patterns;  // by absolute pattern number (user n at FirstUserPattern + n)
  int LastPattern = 0;
  bool PatternsPresent = false;
  int PatternSectionLength = 0;
  Bytes GlobalData;
  bool GlobalPresent = false;
  int GlobalSize = 0;
  int ShownProgramBank = 0, ShownCombiBank = 0;
  std::string FileTitle, ProgramBankTitle, CombiBankTitle, DrumKitTitle, PatternTitle, GlobalTitle;

  // Bounds-checked cells: a bank or slot outside the image gives a scratch
  // string that belongs to no bank (reads empty, writes are lost).
  Bytes& Program(int bank, int slot);
  const Bytes& Program(int bank, int slot) const;
  Bytes& Combi(int bank, int slot);
  const Bytes& Combi(int bank, int slot) const;
  static bool ValidProgramCell(int bank, int slot) { return bank >= 0 && bank < kProgramBanks && slot >= 0 && slot < kSlots; }
  static bool ValidCombiCell(int bank, int slot) { return bank >= 0 && bank < kCombiBanks && slot >= 0 && slot < kSlots; }

 private:
  Bytes scratch_;
};

}  // namespace pel
