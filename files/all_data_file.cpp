#include "files/all_data_file.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "app/bank_files.h"
#include "app/initial_records.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "files/bank_order.h"
#include "files/image_parts.h"
#include "files/pcg_chunks.h"

#ifndef PELMORANTH_VERSION
#define PELMORANTH_VERSION "0.0.0"
#endif

namespace pel {

namespace {

constexpr int kTagLength = 10;
constexpr std::uint32_t kExbBankId = 0x20000;
constexpr std::uint32_t kFirstGmBankId = 0x10000;
constexpr int kKitsPerChunkStep = 16;
constexpr int kPresetPatternChunk = 200;  // patterns of the first chunk

std::string Fit(std::string text, std::size_t n) {
  text.resize(n, ' ');
  return text;
}

// A tag: the text, blank-padded to 10 characters.
std::string Tag(const std::string& text) { return Fit(text, kTagLength); }

std::string BankTag(const char* kind, int n) { return std::string(kind) + static_cast<char>(n); }

// 1-based position of `what` from 1-based `from`, or 0.
int Find(std::string_view text, std::string_view what, int from) {
  if (from < 1) from = 1;
  const std::size_t at = text.find(what, static_cast<std::size_t>(from - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// True when a section tag of the program banks' part begins at pos.
bool ProgramPartTagAt(std::string_view text, int pos) {
  const Bytes at = rec::Mid(text, pos, kTagLength);
  return at.rfind("PrgBank ", 0) == 0 || at == "CombTriton";
}

// Record size of the program bank section at pos: the section this program
// writes is followed by the next tag, which tells 128 full records from 128
// MOSS programs; else the first record's byte 205 tells.
int ProgramSectionRecordSize(std::string_view text, int pos) {
  const bool full = ProgramPartTagAt(text, pos + kFullProgramBankSize);
  const bool moss = ProgramPartTagAt(text, pos + kMossProgramBankSize);
  if (full != moss) return full ? kFullProgramSize : kMossProgramSize;
  return GetProgramRecordSize(rec::Mid(text, pos, kFullProgramBankSize));
}

// Every hit of a bank tag from `from` on, in file order, with the bank
// character's code. `each` gives the length of the section's data (the next
// tag is looked for after it: records may hold any text, a tag's too), and
// whether to go on. Returns the position after the last section read (from,
// when there was none).
template <typename Each>
int ForEachBankTag(std::string_view text, std::string_view tag, int from, Each each) {
  int after = from;
  for (int pos = Find(text, tag, from); pos > 0; pos = Find(text, tag, after)) {
    const int n = rec::Get(text, pos + 9);
    int length = 0;
    const bool more = each(pos, n, length);
    after = pos + kTagLength + std::max(length, 0);
    if (!more) break;
  }
  return after;
}

// The number at the end of a tag ("DrmKitI143" gives 143), or -1.
int TagNumber(std::string_view text, int pos, int prefixLength) {
  const Bytes digits = rec::Mid(text, pos + prefixLength, kTagLength - prefixLength);
  int n = 0, count = 0;
  for (const char c : digits) {
    if (c == ' ') break;
    if (c < '0' || c > '9' || ++count > 4) return -1;
    n = n * 10 + (c - '0');
  }
  return count > 0 ? n : -1;
}

// --- PCG import pieces -----------------------------------------------------

bool IsGmId(std::uint32_t id) { return id >= kFirstGmBankId && id < kExbBankId; }

// The image bank of a program chunk, or -1 when the model lacks it.
int PcgProgramImageBank(const ModelProfile& p, const PcgChunk& c) {
  if (c.Id == "MBK1") return IsMossBank(p, kMossBank) && kMossBank < p.ProgramBankCount ? kMossBank : -1;
  if (c.BankId <= 4) return static_cast<int>(c.BankId) < p.ProgramBankCount ? static_cast<int>(c.BankId) : -1;
  if (c.BankId >= kExbBankId && c.BankId - kExbBankId < 0x100)
    return ExbProgramImageBank(p, static_cast<int>(c.BankId - kExbBankId));
  return -1;
}

int PcgCombiImageBank(const ModelProfile& p, const PcgChunk& c) {
  if (c.BankId <= 4) return static_cast<int>(c.BankId) < p.CombiBankCount ? static_cast<int>(c.BankId) : -1;
  if (c.BankId >= kExbBankId && c.BankId - kExbBankId < 0x100)
    return ExbCombiImageBank(p, static_cast<int>(c.BankId - kExbBankId));
  return -1;
}

// The chunk's whole items, at most 128, each `size` bytes.
std::vector<Bytes> ChunkItems(std::string_view text, const PcgChunk& c, int limit) {
  std::vector<Bytes> items;
  const int n = std::min(c.WholeItems(), limit);
  const int size = static_cast<int>(c.ItemSize);
  items.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int k = 0; k < n; ++k) items.push_back(rec::Mid(text, c.ItemsStart + k * size, size));
  return items;
}

void ImportProgramChunk(const ModelProfile& p, TritonImage& image, std::string_view text, const PcgChunk& c) {
  const bool moss = c.Id == "MBK1";
  if (moss ? c.ItemSize != static_cast<std::uint32_t>(kMossProgramSize)
           : c.ItemSize != static_cast<std::uint32_t>(kFullProgramSize) &&
                 c.ItemSize != static_cast<std::uint32_t>(kCompactProgramSize))
    return;
  const int bank = PcgProgramImageBank(p, c);
  if (bank < 0) return;
  std::vector<Bytes> items = ChunkItems(text, c, TritonImage::kSlots);
  if (items.empty()) return;
  const Bytes initial = moss ? MakeInitialMossProgram() : MakeInitialProgram(kModelTriton);
  for (int k = 0; k < TritonImage::kSlots; ++k) {
    Bytes r = k < static_cast<int>(items.size()) ? WidenProgramRecord(items[static_cast<std::size_t>(k)]) : initial;
    image.Program(bank, k) = std::move(r);
  }
  image.ProgramBankPresent[static_cast<std::size_t>(bank)] = true;
}

void ImportCombiChunk(const ModelProfile& p, TritonImage& image, std::string_view text, const PcgChunk& c) {
  if (c.ItemSize != static_cast<std::uint32_t>(kFullCombiSize) &&
      c.ItemSize != static_cast<std::uint32_t>(kCompactCombiSize))
    return;
  const int bank = PcgCombiImageBank(p, c);
  if (bank < 0) return;
  std::vector<Bytes> items = ChunkItems(text, c, TritonImage::kSlots);
  if (items.empty()) return;
  const Bytes initial = MakeInitialCombi(kModelTriton);
  for (int k = 0; k < TritonImage::kSlots; ++k)
    image.Combi(bank, k) = k < static_cast<int>(items.size()) ? WidenCombiRecord(items[static_cast<std::size_t>(k)]) : initial;
  image.CombiBankPresent[static_cast<std::size_t>(bank)] = true;
}

// Kits or patterns placed by number, at most `count` of them.
void PlaceItems(std::string_view text, const PcgChunk& c, int start, int count, std::map<int, Bytes>& placed) {
  if (start < 0) return;
  const std::vector<Bytes> items = ChunkItems(text, c, count);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const int at = start + static_cast<int>(k);
    if (at >= count) break;
    placed[at] = items[k];
  }
}

// The records 0 .. last placed joined; gaps filled with `filler`.
Bytes JoinPlaced(const std::map<int, Bytes>& placed, const Bytes& filler) {
  Bytes out;
  const int last = placed.rbegin()->first;
  for (int k = 0; k <= last; ++k) {
    const auto it = placed.find(k);
    out += it == placed.end() ? filler : it->second;
  }
  return out;
}

// The global record of a "GLB1" chunk: 850 and 870 bytes as they are; 856 and
// 876 hold six further bytes after byte 840, before the audio inputs.
bool PcgGlobalRecord(std::string_view text, const PcgChunk& c, Bytes& global) {
  if (c.Truncated) return false;
  const Bytes data = rec::Mid(text, c.DataStart, c.DataLength);
  switch (c.Size) {
    case 850:
    case 870: global = data; return true;
    case 856:
    case 876: global = rec::Mid(data, 1, 840) + rec::MidToEnd(data, 847); return true;
    default: return false;
  }
}

}  // namespace

AllDataStamp CurrentAllDataStamp() {
  AllDataStamp s;
  s.Version = PELMORANTH_VERSION;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[64];
  if (std::strftime(buf, sizeof buf, "%x", &local)) s.Date = buf;
  if (std::strftime(buf, sizeof buf, "%X", &local)) s.Time = buf;
  return s;
}

std::string AllDataHeader(const ModelProfile& p, const AllDataStamp& stamp) {
  std::string h = kAllDataProduct;
  h += static_cast<char>(p.ModelCode);
  h += ' ';
  h += stamp.Version + " ";
  h += Fit(stamp.Date.substr(0, 10), 10);
  h += Fit(stamp.Time.substr(0, 10), 10);
  if (h.size() < static_cast<std::size_t>(kAllDataHeaderLength)) h.resize(kAllDataHeaderLength, ' ');
  return h;
}

Bytes BuildAllDataFile(const ModelProfile& p, const TritonImage& image, const AllDataStamp& stamp) {
  Bytes out = AllDataHeader(p, stamp);
  if (image.GlobalPresent) {
    out += Tag("GlobI" + std::to_string(image.GlobalData.size()));
    out += GlobalPartData(image);
  }
  out += "ProgTriton";
  for (int n = 0; n < p.ProgramBankCount && n < TritonImage::kProgramBanks; ++n)
    if (image.ProgramBankPresent[static_cast<std::size_t>(n)]) out += BankTag("PrgBank I", n) + ProgramBankPartData(image, n);
  for (int n = 0; n < p.ExbBankCount; ++n) {
    const int bank = ExbProgramImageBank(p, n);
    if (bank >= 0 && image.ProgramBankPresent[static_cast<std::size_t>(bank)])
      out += BankTag("PrgBank E", n) + ProgramBankPartData(image, bank);
  }
  out += "CombTriton";
  for (int n = 0; n < p.CombiBankCount && n < TritonImage::kCombiBanks; ++n)
    if (image.CombiBankPresent[static_cast<std::size_t>(n)]) out += BankTag("CmbBank I", n) + CombiBankPartData(image, n);
  for (int n = 0; n < p.ExbBankCount; ++n) {
    const int bank = ExbCombiImageBank(p, n);
    if (bank >= 0 && image.CombiBankPresent[static_cast<std::size_t>(bank)])
      out += BankTag("CmbBank E", n) + CombiBankPartData(image, bank);
  }
  if (image.DrumKitsPresent) out += Tag("DrmKitI" + std::to_string(image.LastDrumKit)) + DrumKitPartData(image);
  if (image.PatternsPresent) out += Tag("ArpPatI" + std::to_string(image.LastPattern)) + PatternPartData(p, image);
  out += kAllDataEndTag;
  return out;
}

bool CheckAllDataModel(TritonImage& image, int code, Prompts& prompts) {
  switch (code) {
    case kModelTriton:
    case kModelTritonRack:
    case kModelTritonLE: image.GlobalSize = 850; return true;
    case kModelTritonStudio: image.GlobalSize = 870; return true;
    default: prompts.ShowMessage(kInvalidAllDataModelMessage); return false;
  }
}

void ReadAllDataFile(const ModelProfile& p, TritonImage& image, std::string_view text, Prompts& prompts) {
  // The parts follow each other in the order the file is written; each tag is
  // looked for after the sections before it, so that a record holding a
  // tag's text (a program named "DrmKitI", say) is never taken for one.
  // The global section comes first, before the program part.
  const int programPart = Find(text, "ProgTriton", 1);
  int global = Find(text, "GlobI", 1);
  if (programPart > 0 && global > programPart) global = 0;
  const int globalSize = image.GlobalSize;
  // Internal program banks; a bank the served model lacks is passed over.
  int from = ForEachBankTag(text, "PrgBank I", global > 0 ? global + kTagLength + std::max(globalSize, 0) : 1,
                            [&](int pos, int n, int& length) {
    const int size = ProgramSectionRecordSize(text, pos + kTagLength);
    length = std::max(size, 0) * TritonImage::kSlots;
    if (n >= p.ProgramBankCount) return true;
    const Bytes bank = NormalizeProgramBank(rec::Mid(text, pos + 10, length), prompts);
    if (!bank.empty()) SetImageProgramBank(p, image, n, bank);
    return n + 1 != p.ProgramBankCount;
  });
  from = ForEachBankTag(text, "PrgBank E", from, [&](int pos, int n, int& length) {
    const int size = ProgramSectionRecordSize(text, pos + kTagLength);
    length = std::max(size, 0) * TritonImage::kSlots;
    const int target = ExbProgramImageBank(p, n);
    if (target < 0) return true;
    const Bytes bank = NormalizeProgramBank(rec::Mid(text, pos + 10, length), prompts);
    if (!bank.empty()) SetImageProgramBank(p, image, target, bank);
    return true;
  });
  from = ForEachBankTag(text, "CmbBank I", from, [&](int pos, int n, int& length) {
    length = kFullCombiBankSize;
    if (n >= p.CombiBankCount) return true;
    const Bytes bank = NormalizeCombiBank(rec::Mid(text, pos + 10, kFullCombiBankSize), prompts);
    if (!bank.empty()) SetImageCombiBank(p, image, n, bank);
    return n + 1 != p.CombiBankCount;
  });
  from = ForEachBankTag(text, "CmbBank E", from, [&](int pos, int n, int& length) {
    length = kFullCombiBankSize;
    const int target = ExbCombiImageBank(p, n);
    if (target < 0) return true;
    const Bytes bank = NormalizeCombiBank(rec::Mid(text, pos + 10, kFullCombiBankSize), prompts);
    if (!bank.empty()) SetImageCombiBank(p, image, target, bank);
    return true;
  });

  // The closing tag ends the last section (the file ends with it). The kit
  // tag names the last kit: the patterns are looked for after that many kits.
  const int end = static_cast<int>(text.size()) - static_cast<int>(std::string_view(kAllDataEndTag).size()) + 1;
  const int kits = Find(text, "DrmKitI", from);
  const int lastKit = kits > 0 ? TagNumber(text, kits, 7) : -1;
  const int afterKits = kits > 0 ? kits + kTagLength + std::max(lastKit + 1, 0) * kDrumKitSize : from;
  const int patterns = Find(text, "ArpPatI", afterKits <= end ? afterKits : (kits > 0 ? kits + kTagLength : from));
  if (kits > 0 && kits + kTagLength <= end) {
    const int stop = patterns > 0 ? patterns : end;
    const Bytes section = rec::Mid(text, kits + kTagLength, stop - kits - kTagLength);
    image.DrumKitSectionLength = static_cast<int>(section.size());
    SetImageDrumKits(image, section, static_cast<int>(section.size()) / kDrumKitSize - 1);
  }
  if (patterns > 0 && patterns + kTagLength <= end) {
    const Bytes section = rec::Mid(text, patterns + kTagLength, end - patterns - kTagLength);
    image.PatternSectionLength = static_cast<int>(section.size());
    SetImagePatterns(p, image, section, static_cast<int>(section.size()) / kPatternSize - 1);
  }
  if (global > 0) {
    SetImageGlobal(p, image, rec::Mid(text, global + kTagLength, globalSize));
    image.GlobalSize = p.GlobalDataSize;
  }
}

void ReadRawImage(const ModelProfile& p, TritonImage& image, std::string_view text, Prompts& prompts) {
  image.GlobalSize = p.GlobalDataSize;
  image.GlobalData = rec::Mid(text, 1, p.GlobalDataSize);
  image.GlobalPresent = true;
  int pos = p.GlobalDataSize + 1;
  const int programBank = BankDataSize(p.ProgramRecordLength());
  for (int n = 0; n < p.ProgramBankCount; ++n, pos += programBank) {
    const Bytes bank = NormalizeProgramBank(rec::Mid(text, pos, programBank), prompts);
    if (!bank.empty()) SetImageProgramBank(p, image, n, bank);
  }
  const int combiBank = BankDataSize(p.CombiRecordLength());
  for (int n = 0; n < p.CombiBankCount; ++n, pos += combiBank) {
    const Bytes bank = NormalizeCombiBank(rec::Mid(text, pos, combiBank), prompts);
    if (!bank.empty()) SetImageCombiBank(p, image, n, bank);
  }
  SetImageDrumKits(image, rec::Mid(text, pos, p.DrumKitBankSize), p.LastUserDrumKit);
  pos += p.DrumKitBankSize;
  SetImagePatterns(p, image, rec::Mid(text, pos, p.PatternBankSize), p.LastUserPattern);
}

bool SetPcgImageSizes(TritonImage& image, int code) {
  if (code != kModelTritonLE && code != kModelTriton) return false;
  image.GlobalSize = 850;
  return true;
}

int PcgDrumKitStart(std::uint32_t id) {
  if (id < kFirstGmBankId) return kKitsPerChunkStep * static_cast<int>(id);
  if (id >= kExbBankId && id - kExbBankId < 0x100) return kKitsPerChunkStep + kKitsPerChunkStep * static_cast<int>(id - kExbBankId);
  return -1;
}

int PcgPatternStart(std::uint32_t id) {
  if (id == 0) return 0;
  if (id < kFirstGmBankId) return kPresetPatternChunk + 16 * (static_cast<int>(id) - 1);
  if (id >= kExbBankId && id - kExbBankId < 0x100) return kPresetPatternChunk + 16 * static_cast<int>(id - kExbBankId);
  return -1;
}

bool ImportPcgFile(const ModelProfile& p, TritonImage& image, std::string_view text) {
  TritonImage work = image;
  if (!SetPcgImageSizes(work, rec::Get(text, kPcgProductByte))) return false;
  const std::vector<PcgChunk> chunks = WalkPcgChunks(text);
  const bool pcg = std::any_of(chunks.begin(), chunks.end(), [](const PcgChunk& c) { return c.IsBank; });
  if (!pcg) return false;

  std::map<int, Bytes> kits, patterns;
  bool globalTaken = false;
  for (const PcgChunk& c : chunks) {
    if (c.IsBank && IsGmId(c.BankId)) continue;  // the GM banks are the instrument's own
    if (c.IsBank && c.BankId >= kExbBankId && p.ExbBankCount <= 0) continue;  // no EXB banks on this model
    if (c.Id == "PBK1" || c.Id == "MBK1") {
      ImportProgramChunk(p, work, text, c);
    } else if (c.Id == "CBK1") {
      ImportCombiChunk(p, work, text, c);
    } else if (c.Id == "DBK1" && c.ItemSize == static_cast<std::uint32_t>(kDrumKitSize)) {
      PlaceItems(text, c, PcgDrumKitStart(c.BankId), p.UserDrumKitCount(), kits);
    } else if (c.Id == "ABK1" && c.ItemSize == static_cast<std::uint32_t>(kPatternSize)) {
      PlaceItems(text, c, PcgPatternStart(c.BankId), p.UserPatternCount(), patterns);
    } else if (c.Id == "GLB1") {
      Bytes global;
      if (!PcgGlobalRecord(text, c, global)) continue;
      work.GlobalSize = static_cast<int>(global.size());
      SetImageGlobal(p, work, global);
      work.GlobalSize = p.GlobalDataSize;
      globalTaken = true;
    }
  }
  if (!globalTaken) work.GlobalPresent = false;
  if (!kits.empty()) {
    const Bytes data = JoinPlaced(kits, MakeEmptyDrumKitData());
    work.DrumKitSectionLength = static_cast<int>(data.size());
    SetImageDrumKits(work, data, static_cast<int>(data.size()) / kDrumKitSize - 1);
  }
  if (!patterns.empty()) {
    const Bytes data = JoinPlaced(patterns, MakeInitialPattern());
    work.PatternSectionLength = static_cast<int>(data.size());
    SetImagePatterns(p, work, data, static_cast<int>(data.size()) / kPatternSize - 1);
  }
  image = std::move(work);
  return true;
}

bool ReadImageFile(const ModelProfile& p, TritonImage& image, std::string_view text, Prompts& prompts) {
  if (p.AllDataFileSize > 0 && text.size() == static_cast<std::size_t>(p.AllDataFileSize)) {
    TritonImage work;
    ReadRawImage(p, work, text, prompts);
    image = std::move(work);
    return true;
  }
  if (ImportPcgFile(p, image, text)) return true;
  if (text.substr(0, 11) == kAllDataProduct && EndsWith(text, kAllDataEndTag)) {
    TritonImage work;
    if (CheckAllDataModel(work, rec::Get(text, 12), prompts)) ReadAllDataFile(p, work, text, prompts);
    image = std::move(work);
    return true;
  }
  return false;
}

}  // namespace pel
