// Single-item and bank files (programs, combinations, drum kits, patterns,
// global data; raw records or SysEx dumps) for every model. A file taken
// gives records of the sizes the model keeps; written again it gives the same
// raw data, and its SysEx form reads back to the same records.
//
// The input is read as a file as it stands and, fitted, at one of the exact
// lengths the readers take (the first byte chooses which; zeros fill up).
#include <algorithm>
#include <set>
#include <vector>

#include "app/bank_files.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/triton_image.h"
#include "fuzz_support.h"

namespace {

using namespace pel;

void CheckSingles(const ModelProfile& p, std::string_view file) {
  Bytes record;
  if (ParseSingleProgramFile(file, p, record)) {
    const int n = static_cast<int>(record.size());
    PEL_FUZZ_CHECK(n == p.ProgramRecordLength() || (!p.IsLE() && n == form::kMossProgram));
    PEL_FUZZ_CHECK(BuildSingleProgramFile(p, record, false) == record);
    Bytes again;
    PEL_FUZZ_CHECK(ParseSingleProgramFile(BuildSingleProgramFile(p, record, true), p, again) && again == record);
  }
  if (ParseSingleCombiFile(file, p, record)) {
    PEL_FUZZ_CHECK(static_cast<int>(record.size()) == p.CombiRecordLength());
    PEL_FUZZ_CHECK(BuildSingleCombiFile(p, record, false) == record);
    Bytes again;
    PEL_FUZZ_CHECK(ParseSingleCombiFile(BuildSingleCombiFile(p, record, true), p, again) && again == record);
  }
  if (ParseSingleDrumKitFile(file, record)) PEL_FUZZ_CHECK(record == file);
  if (ParseGlobalFile(file, p, record)) PEL_FUZZ_CHECK(GlobalDataAtModelSize(p, record) == record);
}

void CheckBanks(const ModelProfile& p, std::string_view file) {
  TritonImage image(p, RecordWidth::Model);
  std::vector<Bytes> records;
  // The image's gate takes a bank the reader took exactly when every record
  // is of its part's form.
  const auto ruled = [](const std::vector<Bytes>& rs, std::string (*rule)(std::string_view)) {
    return std::all_of(rs.begin(), rs.end(), [rule](const Bytes& r) { return rule(r).empty(); });
  };
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank) {
    if (!ParseProgramBankFile(file, p, bank, records)) continue;
    PEL_FUZZ_CHECK(records.size() == static_cast<std::size_t>(TritonImage::kSlots));
    const bool formed = ruled(records, &ProgramRecordFault);
    PEL_FUZZ_CHECK(image.PutProgramBank(bank, records).empty() == formed);
    if (!formed) continue;
    // Saved as the saves write it, raw and SysEx, the bank reads back the same.
    const Bytes raw = ProgramBankData(p, image, bank);
    std::vector<Bytes> again;
    PEL_FUZZ_CHECK(ParseProgramBankFile(BankDataFile(p, true, raw, false), p, bank, again) && again == records);
    PEL_FUZZ_CHECK(ParseProgramBankFile(BankDataFile(p, true, raw, true), p, bank, again) && again == records);
  }
  for (int bank = 0; bank < TritonImage::kCombiBanks; ++bank) {
    if (!ParseCombiBankFile(file, p, bank, records)) continue;
    const bool formed = ruled(records, &CombiRecordFault);
    PEL_FUZZ_CHECK(image.PutCombiBank(bank, records).empty() == formed);
    if (!formed) continue;
    const Bytes raw = CombiBankData(p, image, bank);
    std::vector<Bytes> again;
    PEL_FUZZ_CHECK(ParseCombiBankFile(BankDataFile(p, false, raw, false), p, bank, again) && again == records);
    PEL_FUZZ_CHECK(ParseCombiBankFile(BankDataFile(p, false, raw, true), p, bank, again) && again == records);
  }
  if (ParseDrumKitBankFile(file, p, records)) {
    // The kits the file holds, from 000 on, and none made up past them.
    PEL_FUZZ_CHECK(records.size() == static_cast<std::size_t>(p.UserDrumKitCount()) ||
                   static_cast<int>(records.size()) * form::kDrumKit == p.DrumKitBankSize);
    for (const Bytes& kit : records) PEL_FUZZ_CHECK(kit.size() == static_cast<std::size_t>(form::kDrumKit));
  }
  if (ParsePatternBankFile(file, p, records)) {
    PEL_FUZZ_CHECK(records.size() == static_cast<std::size_t>(p.UserPatternCount()));
    for (const Bytes& pattern : records) PEL_FUZZ_CHECK(pattern.size() == static_cast<std::size_t>(form::kPattern));
  }
}

// Every length one of the readers takes for the model.
std::vector<int> AcceptedLengths(const ModelProfile& p) {
  // A single program or combination file of any form.
  std::set<int> raw{form::kDrumKit, p.GlobalDataSize, p.UserPatternCount() * form::kPattern};
  raw.insert(form::kProgramSizes.begin(), form::kProgramSizes.end());
  raw.insert(form::kCombiSizes.begin(), form::kCombiSizes.end());
  for (int size : DrumKitBankRawSizes(p)) raw.insert(size);
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank)
    if (ProgramBankRecordSize(p, bank) > 0) raw.insert(form::BankSize(ProgramBankRecordSize(p, bank)));
  for (int bank = 0; bank < TritonImage::kCombiBanks; ++bank)
    if (CombiBankRecordSize(p, bank) > 0) raw.insert(form::BankSize(CombiBankRecordSize(p, bank)));
  std::set<int> all;
  for (int n : raw) {
    if (n <= 0) continue;
    all.insert(n);
    all.insert(SysExForm{0, 7, n}.FileLength());
    all.insert(SysExForm{0, 9, n}.FileLength());
  }
  return {all.begin(), all.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int m = 0; m < fuzz::kModels; ++m) {
    const ModelProfile& p = fuzz::Profile(m);
    CheckSingles(p, text);
    CheckBanks(p, text);
  }
  if (size < 2) return 0;
  const ModelProfile& p = fuzz::Profile(data[0]);
  const std::vector<int> lengths = AcceptedLengths(p);
  Bytes fitted(text.substr(2));
  fitted.resize(static_cast<std::size_t>(lengths[data[1] % lengths.size()]), '\0');
  CheckSingles(p, fitted);
  CheckBanks(p, fitted);
  return 0;
}
