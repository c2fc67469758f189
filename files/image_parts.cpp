#include "files/image_parts.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/initial_records.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "files/bank_order.h"

namespace pel {

namespace {

// The bytes a compact record lacks lie after byte 40: the four further
// insert-effect blocks of the full record.
constexpr int kCompactSplit = 40;
constexpr int kExtraIfxBytes = 4 * 24;

Bytes Widen(std::string_view record) {
  Bytes out(record.substr(0, kCompactSplit));
  for (int i = 0; i < 4; ++i) out += MakeInitialIfxBlock();
  out += record.substr(kCompactSplit);
  return out;
}

Bytes Narrow(std::string_view record) {
  Bytes out(record.substr(0, kCompactSplit));
  out += record.substr(kCompactSplit + kExtraIfxBytes);
  return out;
}

bool InRange(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

int ImageProgramSlotSize(const ModelProfile& p, int bank, RecordWidth width) {
  if (width == RecordWidth::Model) return ProgramBankRecordSize(p, bank);
  return IsMossBank(p, bank) ? kMossProgramSize : kFullProgramSize;
}

// Joins pieces of one string in a few partial strings, so a bank is never
// built by growing one string record by record.
Bytes JoinRecords(int count, int size, const std::function<Bytes(int)>& record) {
  Bytes out;
  out.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(std::max(size, 0)));
  for (int k = 0; k < count; ++k) out += record(k);
  return out;
}

// The widening / narrowing of a whole bank of `count` records.
Bytes RefitBank(std::string_view data, int from, Bytes (*fit)(std::string_view)) {
  Bytes out;
  const std::size_t n = data.size() / static_cast<std::size_t>(from);
  for (std::size_t k = 0; k < n; ++k) out += fit(data.substr(k * static_cast<std::size_t>(from), static_cast<std::size_t>(from)));
  return out;
}

}  // namespace

Bytes WidenProgramRecord(std::string_view record) {
  return record.size() == static_cast<std::size_t>(kCompactProgramSize) ? Widen(record) : Bytes(record);
}

Bytes WidenCombiRecord(std::string_view record) {
  return record.size() == static_cast<std::size_t>(kCompactCombiSize) ? Widen(record) : Bytes(record);
}

Bytes NarrowProgramRecord(std::string_view record) {
  return record.size() == static_cast<std::size_t>(kFullProgramSize) ? Narrow(record) : Bytes(record);
}

Bytes NarrowCombiRecord(std::string_view record) {
  return record.size() == static_cast<std::size_t>(kFullCombiSize) ? Narrow(record) : Bytes(record);
}

Bytes FitProgramRecord(const ModelProfile& p, std::string_view record, RecordWidth width) {
  if (width == RecordWidth::Model && p.IsLE()) return NarrowProgramRecord(record);
  return WidenProgramRecord(record);
}

Bytes FitCombiRecord(const ModelProfile& p, std::string_view record, RecordWidth width) {
  if (width == RecordWidth::Model && p.IsLE()) return NarrowCombiRecord(record);
  return WidenCombiRecord(record);
}

// --- Part strings -----------------------------------------------------------

Bytes ProgramBankPartData(const TritonImage& image, int bank) {
  if (!TritonImage::ValidProgramCell(bank, 0)) return {};
  const bool moss = bank == kMossBank && image.Program(bank, 0).size() == static_cast<std::size_t>(kMossProgramSize);
  const int size = moss ? kMossProgramSize : kFullProgramSize;
  Bytes initial;
  return JoinRecords(TritonImage::kSlots, size, [&](int k) {
    const Bytes r = moss ? image.Program(bank, k) : WidenProgramRecord(image.Program(bank, k));
    if (static_cast<int>(r.size()) == size) return r;
    if (initial.empty()) initial = moss ? MakeInitialMossProgram() : MakeInitialProgram(kModelTriton);
    return initial;
  });
}

Bytes CombiBankPartData(const TritonImage& image, int bank) {
  if (!TritonImage::ValidCombiCell(bank, 0)) return {};
  Bytes initial;
  return JoinRecords(TritonImage::kSlots, kFullCombiSize, [&](int k) {
    const Bytes r = WidenCombiRecord(image.Combi(bank, k));
    if (r.size() == static_cast<std::size_t>(kFullCombiSize)) return r;
    if (initial.empty()) initial = MakeInitialCombi(kModelTriton);
    return initial;
  });
}

Bytes DrumKitPartData(const TritonImage& image) {
  const int last = std::min(image.LastDrumKit, static_cast<int>(image.DrumKits.size()) - 1);
  return JoinRecords(last + 1, kDrumKitSize, [&](int k) {
    const Bytes& kit = image.DrumKits[static_cast<std::size_t>(k)];
    return kit.size() == static_cast<std::size_t>(kDrumKitSize) ? kit : MakeEmptyDrumKitData();
  });
}

Bytes PatternPartData(const ModelProfile& p, const TritonImage& image) {
  const int last = std::min(image.LastPattern, static_cast<int>(image.Patterns.size()) - p.FirstUserPattern - 1);
  return JoinRecords(last + 1, kPatternSize, [&](int n) {
    const Bytes& pat = image.Patterns[static_cast<std::size_t>(p.FirstUserPattern + n)];
    return pat.size() == static_cast<std::size_t>(kPatternSize) ? pat : MakeInitialPattern();
  });
}

Bytes GlobalPartData(const TritonImage& image) { return image.GlobalData; }

// --- Size fitting -----------------------------------------------------------

Bytes NormalizeProgramBank(std::string_view data, Prompts& prompts) {
  const int n = static_cast<int>(data.size());
  if (n == kFullProgramBankSize || n == kMossProgramBankSize) return Bytes(data);
  if (n == kCompactProgramBankSize) return RefitBank(data, kCompactProgramSize, &WidenProgramRecord);
  prompts.ShowMessage(kInvalidProgramBankMessage);
  return {};
}

Bytes NormalizeCombiBank(std::string_view data, Prompts& prompts) {
  const int n = static_cast<int>(data.size());
  if (n == kFullCombiBankSize) return Bytes(data);
  if (n == kCompactCombiBankSize) return RefitBank(data, kCompactCombiSize, &WidenCombiRecord);
  prompts.ShowMessage(kInvalidCombiBankMessage);
  return {};
}

Bytes FitDrumKitBank(const ModelProfile& p, std::string_view data) {
  const std::size_t size = static_cast<std::size_t>(DrumKitStoreSize(p));
  Bytes out(data.substr(0, size));
  while (out.size() < size) out += MakeEmptyDrumKitData();
  out.resize(size);
  return out;
}

Bytes FitPatternBank(const ModelProfile& p, std::string_view data) {
  const std::size_t size = static_cast<std::size_t>(std::max(0, p.PatternBankSize));
  Bytes out(data.substr(0, size));
  while (out.size() < size) out += MakeInitialPattern();
  out.resize(size);
  return out;
}

// --- Storing ------------------------------------------------------------------

bool SetImageProgramBank(const ModelProfile& p, TritonImage& image, int bank, std::string_view data,
                         RecordWidth width) {
  if (!TritonImage::ValidProgramCell(bank, 0)) return false;
  // A bank of exactly 128 full or 128 MOSS records is told by its length (an
  // initial MOSS program does not mark itself in byte 205); any other length
  // by the first record's byte 205.
  const int size = data.size() == static_cast<std::size_t>(kFullProgramBankSize)   ? kFullProgramSize
                   : data.size() == static_cast<std::size_t>(kMossProgramBankSize) ? kMossProgramSize
                                                                                   : GetProgramRecordSize(data);
  if (size != kFullProgramSize && !(size == kMossProgramSize && IsMossBank(p, bank))) return false;
  if (data.size() < static_cast<std::size_t>(BankDataSize(size))) return false;
  const int slotSize = ImageProgramSlotSize(p, bank, width);
  std::vector<Bytes> records;
  records.reserve(TritonImage::kSlots);
  for (int k = 0; k < TritonImage::kSlots; ++k) {
    Bytes r = rec::Mid(data, 1 + k * size, size);
    if (size == kFullProgramSize) r = FitProgramRecord(p, r, width);
    // The editor's bank F holds MOSS programs only, its other banks the model's size.
    if (width == RecordWidth::Model && static_cast<int>(r.size()) != slotSize) return false;
    records.push_back(std::move(r));
  }
  for (int k = 0; k < TritonImage::kSlots; ++k) image.Program(bank, k) = std::move(records[static_cast<std::size_t>(k)]);
  image.ProgramBankPresent[static_cast<std::size_t>(bank)] = true;
  return true;
}

bool SetImageCombiBank(const ModelProfile& p, TritonImage& image, int bank, std::string_view data,
                       RecordWidth width) {
  if (!TritonImage::ValidCombiCell(bank, 0)) return false;
  if (data.size() < static_cast<std::size_t>(kFullCombiBankSize)) return false;
  for (int k = 0; k < TritonImage::kSlots; ++k)
    image.Combi(bank, k) = FitCombiRecord(p, rec::Mid(data, 1 + k * kFullCombiSize, kFullCombiSize), width);
  image.CombiBankPresent[static_cast<std::size_t>(bank)] = true;
  return true;
}

bool SetImageDrumKits(TritonImage& image, std::string_view data, int n) {
  if (n < 0) return false;
  n = std::min(n, static_cast<int>(image.DrumKits.size()) - 1);
  for (int k = 0; k <= n; ++k) {
    Bytes kit = rec::Mid(data, 1 + k * kDrumKitSize, kDrumKitSize);
    if (kit.size() != static_cast<std::size_t>(kDrumKitSize)) kit = MakeEmptyDrumKitData();
    image.DrumKits[static_cast<std::size_t>(k)] = std::move(kit);
  }
  image.LastDrumKit = n;
  image.DrumKitsPresent = true;
  return true;
}

bool SetImagePatterns(const ModelProfile& p, TritonImage& image, std::string_view data, int n) {
  if (n < 0) return false;
  n = std::min(n, static_cast<int>(image.Patterns.size()) - p.FirstUserPattern - 1);
  for (int k = 0; k <= n; ++k) {
    Bytes pat = rec::Mid(data, 1 + k * kPatternSize, kPatternSize);
    if (pat.size() != static_cast<std::size_t>(kPatternSize)) pat = MakeInitialPattern();
    image.Patterns[static_cast<std::size_t>(p.FirstUserPattern + k)] = std::move(pat);
  }
  image.LastPattern = n;
  image.PatternsPresent = true;
  return true;
}

void SetImageGlobal(TritonImage& image, std::string_view data) {
  image.GlobalData = Bytes(data);
  image.GlobalPresent = true;
}

// --- Single items -------------------------------------------------------------

Bytes GetImageProgram(const TritonImage& image, int bank, int slot) {
  const Bytes& r = image.Program(bank, slot);
  if (r.size() == static_cast<std::size_t>(kMossProgramSize)) return bank == kMossBank ? r : Bytes();
  Bytes wide = WidenProgramRecord(r);
  return wide.size() == static_cast<std::size_t>(kFullProgramSize) ? wide : Bytes();
}

bool SetImageProgram(const ModelProfile& p, TritonImage& image, int bank, int slot, std::string_view record,
                     RecordWidth width) {
  if (!TritonImage::ValidProgramCell(bank, slot)) return false;
  Bytes r = record.size() == static_cast<std::size_t>(kMossProgramSize) ? Bytes(record)
                                                                        : FitProgramRecord(p, record, width);
  if (width == RecordWidth::Model) {
    if (static_cast<int>(r.size()) != ProgramBankRecordSize(p, bank)) return false;
  } else if (!(r.size() == static_cast<std::size_t>(kFullProgramSize) ||
               (r.size() == static_cast<std::size_t>(kMossProgramSize) && IsMossBank(p, bank)))) {
    return false;
  }
  image.Program(bank, slot) = std::move(r);
  return true;
}

Bytes GetImageCombi(const TritonImage& image, int bank, int slot) {
  Bytes wide = WidenCombiRecord(image.Combi(bank, slot));
  return wide.size() == static_cast<std::size_t>(kFullCombiSize) ? wide : Bytes();
}

bool SetImageCombi(const ModelProfile& p, TritonImage& image, int bank, int slot, std::string_view record,
                   RecordWidth width) {
  if (!TritonImage::ValidCombiCell(bank, slot)) return false;
  Bytes r = FitCombiRecord(p, record, width);
  const int size = width == RecordWidth::Model ? CombiBankRecordSize(p, bank) : kFullCombiSize;
  if (static_cast<int>(r.size()) != size) return false;
  image.Combi(bank, slot) = std::move(r);
  return true;
}

Bytes GetImageDrumKit(const TritonImage& image, int kit) {
  if (!image.DrumKitsPresent || !InRange(kit, image.DrumKits.size())) return {};
  return image.DrumKits[static_cast<std::size_t>(kit)];
}

bool SetImageDrumKit(TritonImage& image, int kit, std::string_view record) {
  if (!image.DrumKitsPresent || !InRange(kit, image.DrumKits.size()) ||
      record.size() != static_cast<std::size_t>(kDrumKitSize))
    return false;
  image.DrumKits[static_cast<std::size_t>(kit)] = Bytes(record);
  return true;
}

Bytes GetImagePattern(const TritonImage& image, int pattern) {
  if (!image.PatternsPresent || !InRange(pattern, image.Patterns.size())) return {};
  return image.Patterns[static_cast<std::size_t>(pattern)];
}

bool SetImagePattern(TritonImage& image, int pattern, std::string_view record) {
  if (!image.PatternsPresent || !InRange(pattern, image.Patterns.size()) ||
      record.size() != static_cast<std::size_t>(kPatternSize))
    return false;
  image.Patterns[static_cast<std::size_t>(pattern)] = Bytes(record);
  return true;
}

// --- Copies -------------------------------------------------------------------

void CopyEditorProgramBank(const TritonImage& from, TritonImage& to, int sourceBank, int targetBank) {
  if (!TritonImage::ValidProgramCell(sourceBank, 0) || !TritonImage::ValidProgramCell(targetBank, 0)) return;
  for (int k = 0; k < TritonImage::kSlots; ++k) to.Program(targetBank, k) = WidenProgramRecord(from.Program(sourceBank, k));
  to.ProgramBankPresent[static_cast<std::size_t>(targetBank)] = true;
}

void CopyEditorCombiBank(const TritonImage& from, TritonImage& to, int sourceBank, int targetBank) {
  if (!TritonImage::ValidCombiCell(sourceBank, 0) || !TritonImage::ValidCombiCell(targetBank, 0)) return;
  for (int k = 0; k < TritonImage::kSlots; ++k) to.Combi(targetBank, k) = WidenCombiRecord(from.Combi(sourceBank, k));
  to.CombiBankPresent[static_cast<std::size_t>(targetBank)] = true;
}

void CopyEditorDrumKits(const TritonImage& from, TritonImage& to, int n) {
  n = std::min(n, static_cast<int>(std::min(from.DrumKits.size(), to.DrumKits.size())) - 1);
  if (n < 0) return;
  std::copy_n(from.DrumKits.begin(), n + 1, to.DrumKits.begin());
  to.LastDrumKit = n;
  to.DrumKitsPresent = true;
}

void CopyEditorPatterns(const ModelProfile& p, const TritonImage& from, TritonImage& to, int n) {
  n = std::min(n, static_cast<int>(std::min(from.Patterns.size(), to.Patterns.size())) - p.FirstUserPattern - 1);
  if (n < 0) return;
  const auto first = static_cast<std::ptrdiff_t>(p.FirstUserPattern);
  std::copy_n(from.Patterns.begin() + first, n + 1, to.Patterns.begin() + first);
  to.LastPattern = n;
  to.PatternsPresent = true;
}

void CopyEditorGlobal(const TritonImage& from, TritonImage& to) {
  to.GlobalData = from.GlobalData;
  to.GlobalPresent = true;
}

void MakeImageFromEditor(const ModelProfile& p, const TritonImage& editor, TritonImage& image) {
  image = editor;
  for (auto& bank : image.Programs)
    for (Bytes& r : bank) r = WidenProgramRecord(r);
  for (auto& bank : image.Combis)
    for (Bytes& r : bank) r = WidenCombiRecord(r);
  for (int b = 0; b < p.ProgramBankCount; ++b) image.ProgramBankPresent[static_cast<std::size_t>(b)] = true;
  for (int b = 0; b < p.CombiBankCount; ++b) image.CombiBankPresent[static_cast<std::size_t>(b)] = true;
  for (int i = 0; i < p.ExbBankCount; ++i) {
    const int pb = ExbProgramImageBank(p, i), cb = ExbCombiImageBank(p, i);
    if (pb >= 0) image.ProgramBankPresent[static_cast<std::size_t>(pb)] = true;
    if (cb >= 0) image.CombiBankPresent[static_cast<std::size_t>(cb)] = true;
  }
  image.LastDrumKit = p.LastUserDrumKit;
  image.LastPattern = p.LastUserPattern;
  image.GlobalSize = p.GlobalDataSize;
  image.DrumKitsPresent = true;
  image.PatternsPresent = true;
  image.GlobalPresent = true;
}

// --- Presence -------------------------------------------------------------------

std::string MissingPartMessage(const ModelProfile& p, const TritonImage& image, int kind, int index) {
  switch (kind) {
    case kKindProgramBankSave:
    case kKindMossBankSave: {
      if (!TritonImage::ValidProgramCell(index, 0)) return "There is no Program Bank Loaded!";
      if (image.ProgramBankPresent[static_cast<std::size_t>(index)]) return {};
      if (index == p.ProgramBankCount) return "Cannot send to GM Bank";
      if (index > p.ProgramBankCount)
        return std::string("There is no Program Bank EXP-") + static_cast<char>('A' + index - p.ProgramBankCount - 1) +
               " Loaded!";
      if (kind == kKindMossBankSave) return "There is no Moss F Program Bank Loaded!";
      return std::string("There is no Program Bank ") + static_cast<char>('A' + index) + " Loaded!";
    }
    case kKindCombiBankSave: {
      if (!TritonImage::ValidCombiCell(index, 0)) return "There is no Combination Bank Loaded!";
      if (image.CombiBankPresent[static_cast<std::size_t>(index)]) return {};
      if (index >= p.CombiBankCount)
        return std::string("There is no Combination Bank EXP-") + static_cast<char>('A' + index - p.CombiBankCount) +
               "  Loaded!";
      return std::string("There is no Combination Bank ") + static_cast<char>('A' + index) + "  Loaded!";
    }
    case kKindGlobalSave: return image.GlobalPresent ? "" : "There is no -Globals- Data in current TRM!";
    case kKindPatternsSave: return image.PatternsPresent ? "" : "There is no Arp Data in current TRM!";
    case kKindDrumKitsSave: return image.DrumKitsPresent ? "" : "There is no Drumkit Data in current TRM!";
    default: return {};
  }
}

bool CheckPartPresent(const ModelProfile& p, const TritonImage& image, int kind, int index, Prompts& prompts) {
  const std::string message = MissingPartMessage(p, image, kind, index);
  if (message.empty()) return false;
  prompts.ShowMessage(message);
  return true;
}

}  // namespace pel
