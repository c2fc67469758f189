// Bank files as the program's saves write them and as other programs keep
// the instrument's own dumps, for the readers' tests.
#pragma once

#include "app/bytes.h"

namespace pel {
struct ModelProfile;
class TritonImage;
}  // namespace pel

namespace pel::test {

// A program (combination) bank's file as the saves write it: the bank's data
// (ProgramBankData, CombiBankData), raw or, with sysex, as the bank dump
// (BankDataFile); "" for a bank the image does not hold whole.
Bytes SavedProgramBankFile(const ModelProfile& p, const TritonImage& image, int bank, bool sysex);
Bytes SavedCombiBankFile(const ModelProfile& p, const TritonImage& image, int bank, bool sysex);
// The image's user drum kits (user patterns) as the store keeps them
// (DrumKitBankData, PatternBankData) or, with sysex, in the instrument's drum
// kit (pattern) bank dump, 52h (69h).
Bytes DrumKitBankFile(const ModelProfile& p, const TritonImage& image, bool sysex);
Bytes PatternBankFile(const ModelProfile& p, const TritonImage& image, bool sysex);

}  // namespace pel::test
