#include "files/pcg_chunks.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "app/bytes.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"

namespace pel {

namespace {

constexpr int kChunkHeader = 8;
constexpr int kBankHeader = 12;  // count, item size, bank id
constexpr int kMaxDepth = 8;     // deeper nesting than any real file; stops a crafted loop
constexpr std::uint32_t kBankSlots = 128;  // the slots of a program or combination bank

void Walk(std::string_view text, int from, int end, int depth, std::vector<PcgChunk>& out) {
  // from and end are 1-based; end is the last byte of the region.
  int pos = from;
  while (pos + kChunkHeader - 1 <= end) {
    PcgChunk c;
    c.Id = std::string(text.substr(static_cast<std::size_t>(pos - 1), 4));
    c.Position = pos;
    c.Size = ReadBigEndian32(text, pos + 4);
    c.DataStart = pos + kChunkHeader;
    c.Depth = depth;
    const long long available = static_cast<long long>(end) - c.DataStart + 1;
    c.Truncated = static_cast<long long>(c.Size) > available;
    c.DataLength = static_cast<int>(std::max(0LL, std::min<long long>(c.Size, available)));
    // Padding after the last top-level chunk is no chunk.
    if (c.Truncated && depth == 0 && !IsPcgDataChunk(c.Id)) break;
    if (IsPcgBankChunk(c.Id) && c.DataLength >= kBankHeader) {
      c.IsBank = true;
      c.ItemCount = ReadBigEndian32(text, c.DataStart);
      c.ItemSize = ReadBigEndian32(text, c.DataStart + 4);
      c.BankId = ReadBigEndian32(text, c.DataStart + 8);
      c.ItemsStart = c.DataStart + kBankHeader;
    }
    out.push_back(c);
    if (IsPcgContainer(c.Id) && depth < kMaxDepth)
      Walk(text, c.DataStart, c.DataStart + c.DataLength - 1, depth + 1, out);
    if (c.Truncated) break;
    pos = c.DataStart + c.DataLength;
  }
}

}  // namespace

int PcgChunk::WholeItems() const {
  if (!IsBank || ItemSize == 0) return 0;
  const long long room = (static_cast<long long>(DataLength) - kBankHeader) / ItemSize;
  return static_cast<int>(std::max(0LL, std::min<long long>(room, ItemCount)));
}

std::uint32_t ReadBigEndian32(std::string_view text, int pos) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint32_t>(rec::Get(text, pos + i));
  return v;
}

bool IsPcgContainer(std::string_view id) {
  return id == "PCG1" || id == "PRG1" || id == "CMB1" || id == "DKT1" || id == "ARP1";
}

bool IsPcgBankChunk(std::string_view id) {
  return id == "PBK1" || id == "MBK1" || id == "CBK1" || id == "DBK1" || id == "ABK1";
}

std::vector<PcgChunk> WalkPcgChunks(std::string_view text) {
  std::vector<PcgChunk> out;
  if (text.size() <= static_cast<std::size_t>(kPcgHeaderSize)) return out;
  Walk(text, kPcgHeaderSize + 1, static_cast<int>(text.size()), 0, out);
  return out;
}

bool IsPcgDataChunk(std::string_view id) { return IsPcgContainer(id) || IsPcgBankChunk(id) || id == "GLB1"; }

namespace {

constexpr std::uint32_t kFirstGmId = 0x10000;
constexpr std::uint32_t kFirstExbId = 0x20000;
constexpr std::uint32_t kLastExb = 7;  // EXB-A .. EXB-H

// The bank's letter: internal banks A.., the MOSS bank F, EXB banks EXB-A..
// (on the Extreme H..), GM banks "GM".
std::string BankLetter(const PcgChunk& c, bool extreme) {
  const std::uint32_t b = c.BankId;
  auto letter = [](char first, std::uint32_t k) { return std::string(1, static_cast<char>(first + static_cast<char>(k))); };
  if (c.Id == "MBK1") return "F";
  if (b < 26) return letter('A', b);
  if (b >= kFirstGmId && b < kFirstExbId) return b == kFirstGmId ? "GM" : "GM " + std::to_string(b - kFirstGmId);
  if (b >= kFirstExbId && b - kFirstExbId < 19) return extreme ? letter('H', b - kFirstExbId) : "EXB-" + letter('A', b - kFirstExbId);
  return "(id " + std::to_string(b) + ")";
}

struct ChunkWords {
  const char* Name;   // what the chunk holds, for a sentence
  const char* Items;  // its items (bank chunks)
};

ChunkWords WordsOf(std::string_view id) {
  if (id == "PBK1" || id == "MBK1") return {"Program Bank", "programs"};
  if (id == "CBK1") return {"Combination Bank", "combinations"};
  if (id == "DBK1") return {"Drum Kit Bank", "drum kits"};
  if (id == "ABK1") return {"Pattern Bank", "patterns"};
  if (id == "PCG1") return {"the PCG data", ""};
  if (id == "PRG1") return {"the program banks", ""};
  if (id == "CMB1") return {"the combination banks", ""};
  if (id == "DKT1") return {"the drum kit banks", ""};
  if (id == "ARP1") return {"the pattern banks", ""};
  if (id == "GLB1") return {"the global data", ""};
  if (id == "CSM1") return {"the checksums", ""};
  return {"", ""};
}

// The chunk in a sentence: "Program Bank E", "Program Bank F (the MOSS
// bank)", "the program banks", "the "INI1" chunk"; a bank chunk whose own
// header is cut: "the header of a Program Bank".
std::string ChunkName(const PcgChunk& c, bool extreme) {
  const ChunkWords w = WordsOf(c.Id);
  if (IsPcgBankChunk(c.Id)) {
    if (!c.IsBank) return std::string("the header of a ") + w.Name;
    return std::string(w.Name) + " " + BankLetter(c, extreme) + (c.Id == "MBK1" ? " (the MOSS bank)" : "");
  }
  if (*w.Name) return w.Name;
  std::string id = c.Id;
  for (char& ch : id)
    if (!std::isprint(static_cast<unsigned char>(ch))) ch = '?';
  return "the \"" + id + "\" chunk";
}

// ": 43 of its 128 programs are there" for a bank chunk; nothing otherwise.
std::string ItemsThere(const PcgChunk& c) {
  if (!c.IsBank) return {};
  return ": " + std::to_string(c.WholeItems()) + " of its " + std::to_string(c.ItemCount) + " " + WordsOf(c.Id).Items +
         (c.WholeItems() == 1 ? " is" : " are") + " there";
}

// A bank number no Triton has, as the user would place it: "an expansion
// bank past EXB-H" (on the Triton Extreme "past bank O"), "an internal bank
// past E" (kit and pattern chunks: past Q).
std::string NoSuchBank(const PcgChunk& c, bool extreme) {
  if (c.BankId >= kFirstExbId) {
    PcgChunk last = c;
    last.BankId = kFirstExbId + kLastExb;
    return "an expansion bank past " + std::string(extreme ? "bank " : "") + BankLetter(last, extreme);
  }
  PcgChunk last = c;
  last.BankId = c.Id == "DBK1" || c.Id == "ABK1" ? 16 : 4;
  return "an internal bank past " + BankLetter(last, extreme);
}

unsigned long long HeaderSize(const PcgChunk& c) {
  return static_cast<unsigned long long>(c.ItemCount) * c.ItemSize + kBankHeader;
}

// What is wrong with a whole bank chunk, in a sentence; empty when nothing.
std::string BankDamage(const PcgChunk& c, bool extreme) {
  if (!IsPcgBankChunk(c.Id)) return {};
  const ChunkWords w = WordsOf(c.Id);
  if (!c.IsBank) return std::string("The header of a ") + w.Name + " is cut short.";
  const std::string name = ChunkName(c, extreme);
  if (!IsPcgBankNumber(c.Id, c.BankId))
    return std::string("A ") + w.Name + " has the number of " + NoSuchBank(c, extreme) + ", which no Triton has.";
  if (!IsPcgItemSize(c.Id, c.ItemSize))
    return name + " holds " + w.Items + " of " + std::to_string(c.ItemSize) + " bytes, a size no Triton has.";
  if (HeaderSize(c) > c.Size)
    return name + " holds " + std::to_string(c.WholeItems()) + " of the " + std::to_string(c.ItemCount) + " " + w.Items +
           " its header names.";
  if (HeaderSize(c) < c.Size) {
    const std::uint32_t data = c.Size - kBankHeader;
    if (data % c.ItemSize != 0)
      return name + " holds " + std::to_string(data) + " bytes, no whole number of its " + std::to_string(c.ItemSize) +
             "-byte " + w.Items + ".";
    return name + " holds " + std::to_string(data / c.ItemSize) + " " + w.Items + ", but its header names " +
           std::to_string(c.ItemCount) + ".";
  }
  // A program or combination bank has 128 slots: a chunk counting more has
  // items no slot takes.
  if (c.Id != "DBK1" && c.Id != "ABK1" && c.ItemCount > kBankSlots)
    return name + " holds at most " + std::to_string(kBankSlots) + " " + w.Items + ", but its header names " +
           std::to_string(c.ItemCount) + ".";
  return {};
}

// The first kit (or pattern) number of chunk `c` that a kit (pattern) chunk
// before it gives too, said: "The file holds drum kit 016 twice: in Drum
// Kit Bank B and in Drum Kit Bank EXB-A."; "" when none.
std::string NumberHeldTwice(const std::vector<PcgChunk>& chunks, const PcgChunk& c, bool extreme) {
  if (!c.IsBank || (c.Id != "DBK1" && c.Id != "ABK1")) return {};
  const auto firstOf = [](const PcgChunk& k) {
    return k.Id == "DBK1" ? PcgDrumKitStart(k.BankId) : PcgPatternStart(k.BankId);
  };
  const int first = firstOf(c);
  if (first < 0 || c.WholeItems() == 0) return {};
  for (const PcgChunk* o = chunks.data(); o != &c; ++o) {
    if (!o->IsBank || o->Id != c.Id) continue;
    const int start = firstOf(*o);
    if (start < 0) continue;
    const int from = std::max(first, start), to = std::min(first + c.WholeItems(), start + o->WholeItems());
    if (from < to)
      return "The file holds " + std::string(c.Id == "DBK1" ? "drum kit " : "pattern ") + Digits3(from) +
             " twice: in " + ChunkName(*o, extreme) + " and in " + ChunkName(c, extreme) + ".";
  }
  return {};
}

// The chunk that holds `c` (null at the file's top level).
const PcgChunk* ContainerOf(const std::vector<PcgChunk>& chunks, const PcgChunk& c) {
  if (c.Depth == 0) return nullptr;
  for (const PcgChunk* o = &c; o != chunks.data();) {
    --o;
    if (o->Depth == c.Depth - 1) return o;
  }
  return nullptr;
}

// Whether a chunk of id `id` belongs in the container `container`: the
// containers of banks hold their own kind of bank chunk alone; the others
// (the PCG data) may hold chunks this program does not read.
bool BelongsIn(std::string_view container, std::string_view id) {
  if (container == "PRG1") return id == "PBK1" || id == "MBK1";
  if (container == "CMB1") return id == "CBK1";
  if (container == "DKT1") return id == "DBK1";
  if (container == "ARP1") return id == "ABK1";
  return true;
}

std::string Capitalized(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// The place PcgCutShortPlace names, and whether the file is cut there (rather
// than damaged inside a whole chunk).
std::pair<std::string, bool> FirstDamage(const std::vector<PcgChunk>& chunks, std::size_t size, bool extreme) {
  const long long end = static_cast<long long>(size);
  // The innermost chunk the file ends inside: each one cut by the end of the
  // file lies inside the one before it.
  const PcgChunk* atEnd = nullptr;
  for (const PcgChunk& c : chunks)
    if (c.Truncated && c.DataStart - 1LL + c.Size > end) atEnd = &c;
  if (atEnd) return {"The file ends inside " + ChunkName(*atEnd, extreme) + ItemsThere(*atEnd) + ".", true};
  for (const PcgChunk& c : chunks) {
    const PcgChunk* container = ContainerOf(chunks, c);
    if (c.Truncated) {
      const std::string outer = container ? ChunkName(*container, extreme) : std::string("the file");
      return {Capitalized(ChunkName(c, extreme)) + " runs past the end of " + outer + ItemsThere(c) + ".", true};
    }
    // A chunk of another id where a bank should be (its id damaged) holds a
    // bank neither Manager could read: it would be lost unseen.
    if (container && !BelongsIn(container->Id, c.Id))
      return {Capitalized(ChunkName(*container, extreme)) + " hold " + ChunkName(c, extreme) +
                  ", of no kind the Triton writes there.",
              false};
    if (std::string damage = BankDamage(c, extreme); !damage.empty()) return {damage, false};
    // A bank held twice: one of them would hide the other unseen (a chunk
    // renumbered by another tool). Every MOSS bank chunk is bank F, whatever
    // its number.
    if (c.IsBank && std::any_of(chunks.data(), &c, [&](const PcgChunk& o) {
          return o.IsBank && o.Id == c.Id && (c.Id == "MBK1" || o.BankId == c.BankId);
        }))
      return {"The file holds " + ChunkName(c, extreme) + " twice.", false};
    // Kits and patterns are numbered across the chunks: two chunks giving
    // one number would have one of them hide the other.
    if (std::string twice = NumberHeldTwice(chunks, c, extreme); !twice.empty()) return {twice, false};
  }
  return {{}, false};
}

}  // namespace

bool IsPcgItemSize(std::string_view id, std::uint32_t size) {
  const auto is = [size](int n) { return size == static_cast<std::uint32_t>(n); };
  if (id == "PBK1") return is(form::kProgram) || is(form::kLeProgram);
  if (id == "MBK1") return is(form::kMossProgram);
  if (id == "CBK1") return is(form::kCombi) || is(form::kLeCombi);
  if (id == "DBK1") return is(form::kDrumKit);
  if (id == "ABK1") return is(form::kPattern);
  return false;
}

bool IsPcgBankNumber(std::string_view id, std::uint32_t b) {
  if (id == "MBK1") return true;
  const std::uint32_t lastInternal = id == "PBK1" || id == "CBK1" ? 4 : 16;
  if (b <= lastInternal) return true;
  if (b >= kFirstGmId && b < kFirstExbId) return true;
  return b >= kFirstExbId && b - kFirstExbId <= kLastExb;
}

bool HoldsPcgData(const std::vector<PcgChunk>& chunks) {
  return std::any_of(chunks.begin(), chunks.end(), [](const PcgChunk& c) { return c.Depth == 0 && IsPcgDataChunk(c.Id); });
}

std::string PcgBankName(const PcgChunk& bank, bool extreme) { return ChunkName(bank, extreme); }

std::string PcgCutShortPlace(std::string_view text, bool extreme) {
  return PcgCutShortPlace(WalkPcgChunks(text), text.size(), extreme);
}

std::string PcgCutShortPlace(const std::vector<PcgChunk>& chunks, std::size_t size, bool extreme) {
  return FirstDamage(chunks, size, extreme).first;
}

std::string PcgCutShortMessage(std::string_view text, bool extreme) {
  return PcgCutShortMessage(WalkPcgChunks(text), text.size(), extreme);
}

std::string PcgCutShortMessage(const std::vector<PcgChunk>& chunks, std::size_t size, bool extreme) {
  const auto [place, cut] = FirstDamage(chunks, size, extreme);
  if (place.empty()) return {};
  return std::string(cut ? kPcgCutShortTitle : kPcgDamagedTitle) + "\n" + place + "\nThis file cannot be loaded.";
}

std::string PcgItemPlace(const PcgChunk& bank, int item, bool extreme) {
  const std::string name = ChunkName(bank, extreme);
  if (bank.Id == "DBK1" || bank.Id == "ABK1") {
    const bool kits = bank.Id == "DBK1";
    const int first = kits ? PcgDrumKitStart(bank.BankId) : PcgPatternStart(bank.BankId);
    return name + (kits ? ", drum kit " : ", pattern ") + Digits3(std::max(first, 0) + item);
  }
  if (bank.Id != "MBK1" && bank.BankId >= kFirstGmId && bank.BankId < kFirstExbId)
    return name + ", g" + Digits3(item + 1);
  // The slot numbers of an expansion bank take its letter, without "EXB-".
  std::string letter = BankLetter(bank, extreme);
  if (letter.size() > 1) letter = letter.substr(letter.size() - 1);
  return name + ", " + letter + Digits3(item);
}

std::string PcgRecordFaultPlace(const std::vector<PcgChunk>& chunks, std::string_view text, bool extreme) {
  for (const PcgChunk& c : chunks) {
    if (!c.IsBank) continue;
    std::string (*fault)(std::string_view) = nullptr;
    if (c.Id == "PBK1" || c.Id == "MBK1") fault = ProgramRecordFault;
    else if (c.Id == "CBK1") fault = CombiRecordFault;
    else if (c.Id == "DBK1") fault = DrumKitRecordFault;
    else if (c.Id == "ABK1") fault = [](std::string_view r) { return ItemLibraryRecordFault(LibraryItem::Pattern, r); };
    if (!fault) continue;
    const auto size = static_cast<std::size_t>(c.ItemSize);
    for (int k = 0; k < c.WholeItems(); ++k) {
      const std::size_t at = static_cast<std::size_t>(c.ItemsStart - 1) + static_cast<std::size_t>(k) * size;
      if (at + size > text.size()) break;
      if (const std::string why = fault(text.substr(at, size)); !why.empty())
        return PcgItemPlace(c, k, extreme) + ": " + why;
    }
  }
  return {};
}

std::string PcgRecordFaultMessage(const std::vector<PcgChunk>& chunks, std::string_view text, bool extreme) {
  const std::string place = PcgRecordFaultPlace(chunks, text, extreme);
  if (place.empty()) return {};
  return std::string(kPcgDamagedTitle) + "\n" + place + ".\nThis file cannot be loaded.";
}

std::string PcgBanksLeftOutMessage(const std::vector<PcgChunk>& banks, const std::string& modelName, bool extreme,
                                   bool keptInFile) {
  return BanksLeftOutMessage(banks, kPcgFileHoldsBanks, modelName, extreme, keptInFile);
}

std::string BanksLeftOutMessage(const std::vector<PcgChunk>& banks, const std::string& fileHolds,
                                const std::string& modelName, bool extreme, bool keptInFile) {
  if (banks.empty()) return {};
  // One line a kind, in the order the kinds first come in the file.
  std::vector<std::pair<std::string, std::vector<std::string>>> lines;
  for (const PcgChunk& c : banks) {
    const std::string kind = WordsOf(c.Id).Name;
    const std::string name = ChunkName(c, extreme);
    const std::string letter = name.size() > kind.size() ? name.substr(kind.size() + 1) : name;
    auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == kind; });
    if (line == lines.end()) {
      lines.emplace_back(kind, std::vector<std::string>{});
      line = std::prev(lines.end());
    }
    line->second.push_back(letter);
  }
  std::string out = fileHolds + " banks the " + modelName + " has no place for:";
  for (const auto& [kind, letters] : lines) {
    out += "\n" + kind + (letters.size() == 1 ? " " : "s ");
    for (std::size_t k = 0; k < letters.size(); ++k) out += (k ? ", " : "") + letters[k];
  }
  out += keptInFile ? "\nThey are not shown; the file keeps them when it is saved." : "\nThey were left out.";
  return out;
}

namespace {

constexpr std::uint32_t kKitChunkExbBankId = 0x20000;
constexpr std::uint32_t kKitChunkFirstGmBankId = 0x10000;
constexpr int kKitsPerChunkStep = 16;
constexpr int kPresetPatternChunk = 200;  // patterns of the first chunk

}  // namespace

int PcgDrumKitStart(std::uint32_t id) {
  if (id < kKitChunkFirstGmBankId) return kKitsPerChunkStep * static_cast<int>(id);
  if (id >= kKitChunkExbBankId && id - kKitChunkExbBankId < 0x100) return kKitsPerChunkStep + kKitsPerChunkStep * static_cast<int>(id - kKitChunkExbBankId);
  return -1;
}

int PcgPatternStart(std::uint32_t id) {
  if (id == 0) return 0;
  if (id < kKitChunkFirstGmBankId) return kPresetPatternChunk + 16 * (static_cast<int>(id) - 1);
  if (id >= kKitChunkExbBankId && id - kKitChunkExbBankId < 0x100) return kPresetPatternChunk + 16 * static_cast<int>(id - kKitChunkExbBankId);
  return -1;
}

bool IsPcgGlobalChunkSize(std::size_t size) {
  return form::IsGlobalSize(size) || PcgGlobalChunkHasExtraBytes(size);
}

bool PcgGlobalChunkHasExtraBytes(std::size_t size) {
  return size == static_cast<std::size_t>(form::kPcgGlobal) || size == static_cast<std::size_t>(form::kPcgStudioGlobal);
}

Bytes PcgGlobalChunkRecord(std::string_view data) {
  if (!IsPcgGlobalChunkSize(data.size())) return {};
  if (!PcgGlobalChunkHasExtraBytes(data.size())) return Bytes(data);
  return rec::Mid(data, 1, kPcgGlobalExtraAfter) + rec::MidToEnd(data, kPcgGlobalExtraAfter + kPcgGlobalExtraBytes + 1);
}

int PcgGlobalRecordSizeOfChunk(std::size_t size) {
  return size >= static_cast<std::size_t>(form::kStudioGlobal) ? form::kStudioGlobal : form::kGlobal;
}

}  // namespace pel
