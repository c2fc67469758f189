/*
 * Makes bank files for tests from a model profile and an image. Program and combination banks go
 * through BankDataFile, while drum kits and patterns are wrapped here by BuildSysExMessage with a
 * three-byte address.
 */
#include "support/bank_file_fixtures.h"

#include "app/bank_files.h"
#include "app/model_profile.h"
#include "app/triton_image.h"

namespace pel::test {

Bytes SavedProgramBankFile(const ModelProfile& p, const TritonImage& image, int bank, bool sysex) {
  return BankDataFile(p, true, ProgramBankData(p, image, bank), sysex);
}

Bytes SavedCombiBankFile(const ModelProfile& p, const TritonImage& image, int bank, bool sysex) {
  return BankDataFile(p, false, CombiBankData(p, image, bank), sysex);
}

Bytes DrumKitBankFile(const ModelProfile& p, const TritonImage& image, bool sysex) {
  Bytes data = DrumKitBankData(p, image);
  // Empty data stay empty with sysex too, so a test never gets a dump message that holds no kits.
  if (!sysex || data.empty()) return data;
  return BuildSysExMessage(p, kFnDrumKits, rec::Of({0, 0, 0}), data);
}

Bytes PatternBankFile(const ModelProfile& p, const TritonImage& image, bool sysex) {
  Bytes data = PatternBankData(p, image);
  if (!sysex || data.empty()) return data;
  // The dump's byte 6 names the model's pattern kind.
  const int kind = p.ModelCode == kModelTritonStudio ? 0x60 : p.ModelCode == kModelTritonRack ? 0x20 : 0x00;
  return BuildSysExMessage(p, kFnPatterns, rec::Of({kind, 0, 0}), data);
}

}  // namespace pel::test
