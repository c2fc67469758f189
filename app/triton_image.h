// One whole instrument memory: program and combination banks, drum kits,
// user arpeggio patterns and global data, with their present flags.
#pragma once

#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

struct ModelProfile;

struct TritonImage {
  // Program banks: internal 0 .. ProgramBankCount - 1, the GM bank at
  // ProgramBankCount, the EXB banks after it (up to eight: 7-14 on the Rack),
  // then the nine GM variation banks and the GM drum bank (15-24). Use the
  // bank index functions below rather than numbers.
  static constexpr int kProgramBanks = 25;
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
  // What the file the image was just read from held that it has no place for
  // (banks of another model), for the one message said when the image is
  // taken; empty when it held nothing of the kind.
  std::string LeftOutNote;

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

// Where the banks lie in a TritonImage: the one place that maps bank kinds to
// image bank indexes.
//
// GM bank number g: 0 the GM bank, 1-9 the variation banks, 10 the GM drum bank.
inline constexpr int kGmDrumBank = 10;
inline constexpr int kFirstGmVariationImageBank = 15;  // GM variation 1

int GmBankImageIndex(const ModelProfile& p);             // the GM bank
int GmImageBank(const ModelProfile& p, int g);           // GM bank g (0-10), -1 outside
int GmBankNumberOfImageBank(const ModelProfile& p, int bank);  // g, or -1 for a non-GM bank
int ExbProgramImageBank(const ModelProfile& p, int i);   // EXB program bank i, -1 outside
int ExbCombiImageBank(const ModelProfile& p, int i);     // EXB combination bank i, -1 outside
int ExbNumberOfProgramImageBank(const ModelProfile& p, int bank);  // i, or -1
int ExbNumberOfCombiImageBank(const ModelProfile& p, int bank);    // i, or -1
inline constexpr int kMossBank = 5;                      // bank F on the five-IFX models
bool IsMossBank(const ModelProfile& p, int bank);

// The record size every slot of an image bank holds: 444 / 352 on the Triton
// LE, 604 in the MOSS bank F, else 540 / 448; 0 for a bank outside the image.
int ProgramBankRecordSize(const ModelProfile& p, int bank);
int CombiBankRecordSize(const ModelProfile& p, int bank);
// Size of a whole bank: 128 records.
inline int BankDataSize(int recordSize) { return recordSize * TritonImage::kSlots; }

}  // namespace pel
