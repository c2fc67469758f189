#include "files/pcg_slot.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/bank_files.h"
#include "app/global_fit.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "files/all_data_file.h"
#include "files/bank_order.h"
#include "files/part_files.h"
#include "files/pcg_chunks.h"

namespace pel {

namespace {

constexpr std::uint32_t kExbBankId = 0x20000;
constexpr std::uint32_t kFirstGmBankId = 0x10000;
constexpr int kNameLength = 16;

bool ValidIndex(int i) { return i >= 0 && i < kPcgBankIndexes; }
std::size_t At(int i) { return static_cast<std::size_t>(i); }

// Overwrites up to `length` bytes of the text at pos with the start of part.
void Overwrite(Bytes& text, int pos, int length, std::string_view part) {
  const int n = std::min<int>(length, static_cast<int>(part.size()));
  if (n <= 0) return;
  rec::Put(text, pos, part.substr(0, static_cast<std::size_t>(n)));
}

void FillNames(const PcgSlot& slot, PcgBankTable& table, int i, int stride) {
  std::vector<std::string>& names = table.Names[At(i)];
  names.clear();
  if (!table.Present[At(i)]) return;
  for (int n = 0; n < table.Count[At(i)]; ++n) {
    Bytes name = rec::Mid(slot.FileText, table.Offset[At(i)] + n * stride, kNameLength);
    name.resize(kNameLength, ' ');
    names.push_back(name);
  }
}

bool Locate(const PcgBankTable& table, int row, int& bankIndex, int& number) {
  if (row < 0) return false;
  int before = 0;
  for (int i = 0; i < kPcgBankIndexes; ++i) {
    const int count = table.Present[At(i)] ? table.Count[At(i)] : 0;
    if (row < before + count) {
      bankIndex = i;
      number = row - before;
      return true;
    }
    before += count;
  }
  return false;
}

int Rows(const PcgBankTable& table) {
  int n = 0;
  for (int i = 0; i < kPcgBankIndexes; ++i)
    if (table.Present[At(i)]) n += table.Count[At(i)];
  return n;
}

// The instrument's number of the first item of an indexed kit or pattern bank.
int FirstNumber(const PcgBankTable& table, int i, bool kits) {
  const int start = kits ? PcgDrumKitStart(table.BankIdValue[At(i)]) : PcgPatternStart(table.BankIdValue[At(i)]);
  return start;
}

int Number(const PcgBankTable& table, int row, bool kits) {
  int i = 0, n = 0;
  if (!Locate(table, row, i, n)) return -1;
  const int first = FirstNumber(table, i, kits);
  return first < 0 ? row : first + n;
}

// Every kit or pattern of the table in row order: its bank index, its place
// in the bank and the instrument's number for it.
template <typename F>
void ForEachNumbered(const PcgBankTable& table, bool kits, F&& each) {
  int row = 0;
  for (int i = 0; i < kPcgBankIndexes; ++i) {
    if (!table.Present[At(i)]) continue;
    const int first = FirstNumber(table, i, kits);
    for (int e = 0; e < table.Count[At(i)]; ++e, ++row) each(i, e, first < 0 ? row : first + e);
  }
}

std::map<int, Bytes> ByNumber(const PcgSlot& slot, const PcgBankTable& table, int size, bool kits) {
  std::map<int, Bytes> placed;
  ForEachNumbered(table, kits, [&](int i, int e, int number) {
    if (!placed.count(number)) placed[number] = rec::Mid(slot.FileText, table.Offset[At(i)] + e * size, size);
  });
  return placed;
}

std::string BankLetterOfSelected(const PcgSlot& slot) {
  return std::string(1, static_cast<char>('A' + std::clamp(slot.SelectedBank, 0, 25)));
}

}  // namespace

// --- Opening ------------------------------------------------------------------

bool AcceptPcgText(PcgSlot& slot, int productByte) {
  if (productByte != kPcgProductTriton) return false;
  slot.GlobalChunkSize = form::kGlobal;
  return true;
}

void ClearPcgSlot(PcgSlot& slot) {
  slot.FileText.clear();
  for (PcgBankTable* t : {&slot.Programs, &slot.Combis, &slot.DrumKits, &slot.Patterns}) {
    t->Offset.fill(0);
    t->Present.fill(false);
    t->Count.fill(0);
    t->ItemSize.fill(0);
  }
  slot.GlobalChunkOffset = 0;
  slot.GlobalChunkPresent = false;
  slot.GlobalChunkDataSize = 0;
}

int PcgBankIndexOf(std::string_view id, std::uint32_t b) {
  // Every MOSS bank chunk is bank F, whatever its number (a GM bank's too).
  if (id == "MBK1") return kPcgMossBankIndex;
  if (b >= kFirstGmBankId && b < kExbBankId) return -1;  // the GM banks
  const bool kitsOrPatterns = id == "DBK1" || id == "ABK1";
  if (id != "PBK1" && id != "CBK1" && !kitsOrPatterns) return -1;
  const std::uint32_t internal = kitsOrPatterns ? 6 : 5;
  if (b < internal) return static_cast<int>(b);
  if (b >= kExbBankId && b - kExbBankId <= 16) return static_cast<int>(b - kExbBankId) + 6;
  if (b < 0x100 && static_cast<int>(b & 0xFF) + 6 < kPcgBankIndexes) return static_cast<int>(b & 0xFF) + 6;
  return -1;
}

void IndexPcgChunks(PcgSlot& slot, std::string_view text) { IndexPcgChunks(slot, text, WalkPcgChunks(text)); }

void IndexPcgChunks(PcgSlot& slot, std::string_view text, const std::vector<PcgChunk>& chunks) {
  ClearPcgSlot(slot);
  slot.FileText.assign(text);
  for (const PcgChunk& c : chunks) {
    if (c.IsBank) {
      PcgBankTable* table = nullptr;
      std::uint32_t size = 0;
      if (c.Id == "PBK1") table = &slot.Programs, size = form::kProgram;
      else if (c.Id == "MBK1") table = &slot.Programs, size = form::kMossProgram;
      else if (c.Id == "CBK1") table = &slot.Combis, size = form::kCombi;
      else if (c.Id == "DBK1") table = &slot.DrumKits, size = form::kDrumKit;
      else if (c.Id == "ABK1") table = &slot.Patterns, size = form::kPattern;
      if (!table || c.ItemSize != size) continue;
      const int i = PcgBankIndexOf(c.Id, c.BankId);
      if (!ValidIndex(i)) continue;
      // A program or combination chunk counting more than a bank's 128
      // slots is damaged: LoadPcgText refuses its file before the index.
      const int count = c.WholeItems();
      table->Offset[At(i)] = c.ItemsStart;
      table->Present[At(i)] = true;
      table->BankId[At(i)] = std::to_string(c.BankId);
      table->BankIdValue[At(i)] = c.BankId;
      table->Count[At(i)] = count;
      table->ItemSize[At(i)] = static_cast<int>(size);
    } else if (c.Id == "GLB1" && !c.Truncated) {
      if (IsPcgGlobalChunkSize(c.Size)) {
        slot.GlobalChunkOffset = c.DataStart;
        slot.GlobalChunkPresent = true;
        slot.GlobalChunkDataSize = static_cast<int>(c.Size);
        slot.GlobalChunkSize = PcgGlobalRecordSizeOfChunk(c.Size);
      }
    }
  }
}

void SplitPcgBanks(PcgSlot& slot) {
  for (int i = 0; i < kPcgBankIndexes; ++i) {
    FillPcgProgramNames(slot, i);
    FillPcgCombiNames(slot, i);
    FillPcgDrumKitNames(slot, i);
    FillPcgPatternNames(slot, i);
  }
  SetPcgGlobal(slot);
}

std::string PcgUnreadBankMessage(const std::vector<PcgChunk>& chunks, bool extreme) {
  for (const PcgChunk& c : chunks) {
    if (!c.IsBank) continue;
    const bool programs = c.Id == "PBK1", combis = c.Id == "CBK1";
    if (!programs && !combis) continue;  // MOSS programs, kits and patterns have one size
    if (PcgBankIndexOf(c.Id, c.BankId) < 0) continue;  // the GM banks are never shown
    if (c.ItemSize == static_cast<std::uint32_t>(programs ? form::kProgram : form::kCombi)) continue;
    return std::string(kPcgUnreadBankTitle) + "\n" + PcgBankName(c, extreme) + " holds " +
           (programs ? "programs" : "combinations") + " of " + std::to_string(c.ItemSize) +
           " bytes (a Triton LE bank), which the PCG Manager does not read.\nThis file cannot be loaded.";
  }
  return {};
}

bool LoadPcgText(PcgSlot& slot, std::string_view text, Prompts& prompts, const std::string& source) {
  // A refusal names the file it was read from, on the line before it.
  const auto refuse = [&](const std::string& why) {
    prompts.ShowMessage(source.empty() ? why : source + "\n" + why);
    return false;
  };
  // Every check runs before the open file changes; the file is read into a
  // slot of its own and taken whole.
  if (rec::Get(text, kPcgProductByte) != kPcgProductTriton) {
    return refuse(kPcgInvalidFileMessage);
  }
  // One walk serves the check and the index. A bank the file ends inside, or
  // whose header does not agree with its size, would show, save and send
  // what is not there.
  const std::vector<PcgChunk> chunks = WalkPcgChunks(text);
  // A few bytes after a header, or another file whose fifth byte happens to
  // be 50h (the instrument's all-data SysEx dump), hold no PCG data.
  if (!HoldsPcgData(chunks)) {
    return refuse(kPcgInvalidFileMessage);
  }
  if (const std::string cut = PcgCutShortMessage(chunks, text.size(), slot.Extreme); !cut.empty()) {
    return refuse(cut);
  }
  // A bank of compact (Triton LE) records would be hidden here and never
  // reach a list, a save or a send.
  if (const std::string unread = PcgUnreadBankMessage(chunks, slot.Extreme); !unread.empty()) {
    return refuse(unread);
  }
  // A record no Triton holds would go on into every save, send and copy.
  if (const std::string fault = PcgRecordFaultMessage(chunks, text, slot.Extreme); !fault.empty()) {
    return refuse(fault);
  }
  PcgSlot read;
  read.Extreme = slot.Extreme;
  AcceptPcgText(read, kPcgProductTriton);
  IndexPcgChunks(read, text, chunks);
  SplitPcgBanks(read);
  read.SelectedBank = 0;
  slot = std::move(read);
  return true;
}

// --- Names ----------------------------------------------------------------------

void FillPcgProgramNames(PcgSlot& slot, int i) {
  if (!ValidIndex(i)) return;
  FillNames(slot, slot.Programs, i, std::max(slot.Programs.ItemSize[At(i)], form::kProgram));
}
void FillPcgCombiNames(PcgSlot& slot, int i) {
  if (ValidIndex(i)) FillNames(slot, slot.Combis, i, form::kCombi);
}
void FillPcgDrumKitNames(PcgSlot& slot, int i) {
  if (ValidIndex(i)) FillNames(slot, slot.DrumKits, i, form::kDrumKit);
}
void FillPcgPatternNames(PcgSlot& slot, int i) {
  if (ValidIndex(i)) FillNames(slot, slot.Patterns, i, form::kPattern);
}

void SetPcgGlobal(PcgSlot& slot) {
  slot.GlobalChunk.clear();
  if (!slot.GlobalChunkPresent) return;
  slot.GlobalChunk = PcgGlobalChunkRecord(rec::Mid(slot.FileText, slot.GlobalChunkOffset, slot.GlobalChunkDataSize));
}

// --- Reading ----------------------------------------------------------------------

Bytes GetPcgProgramOfBank(const PcgSlot& slot, int i, int n) {
  if (!ValidIndex(i) || !slot.Programs.Present[At(i)] || n < 0 || n >= slot.Programs.Count[At(i)]) return {};
  const int size = slot.Programs.ItemSize[At(i)];
  return rec::Mid(slot.FileText, slot.Programs.Offset[At(i)] + n * size, size);
}

Bytes GetPcgProgram(const PcgSlot& slot, int n) { return GetPcgProgramOfBank(slot, slot.SelectedBank, n); }

Bytes GetPcgCombi(const PcgSlot& slot, int n) {
  const int i = slot.SelectedBank;
  if (!ValidIndex(i) || !slot.Combis.Present[At(i)] || n < 0 || n >= slot.Combis.Count[At(i)]) return {};
  return rec::Mid(slot.FileText, slot.Combis.Offset[At(i)] + n * form::kCombi, form::kCombi);
}

bool LocatePcgDrumKit(const PcgSlot& slot, int row, int& i, int& n) { return Locate(slot.DrumKits, row, i, n); }
bool LocatePcgPattern(const PcgSlot& slot, int row, int& i, int& n) { return Locate(slot.Patterns, row, i, n); }

Bytes GetPcgDrumKit(const PcgSlot& slot, int row) {
  int i = 0, n = 0;
  if (!LocatePcgDrumKit(slot, row, i, n)) return {};
  return rec::Mid(slot.FileText, slot.DrumKits.Offset[At(i)] + n * form::kDrumKit, form::kDrumKit);
}

Bytes GetPcgPattern(const PcgSlot& slot, int row) {
  int i = 0, n = 0;
  if (!LocatePcgPattern(slot, row, i, n)) return {};
  return rec::Mid(slot.FileText, slot.Patterns.Offset[At(i)] + n * form::kPattern, form::kPattern);
}

int PcgDrumKitRows(const PcgSlot& slot) { return Rows(slot.DrumKits); }
int PcgPatternRows(const PcgSlot& slot) { return Rows(slot.Patterns); }
int PcgDrumKitNumber(const PcgSlot& slot, int row) { return Number(slot.DrumKits, row, true); }
int PcgPatternNumber(const PcgSlot& slot, int row) { return Number(slot.Patterns, row, false); }

std::map<int, Bytes> PcgDrumKitsByNumber(const PcgSlot& slot) {
  return ByNumber(slot, slot.DrumKits, form::kDrumKit, true);
}

std::map<int, Bytes> PcgPatternsByNumber(const PcgSlot& slot) {
  return ByNumber(slot, slot.Patterns, form::kPattern, false);
}

Bytes PcgProgramBankData(const PcgSlot& slot, int i) {
  if (!ValidIndex(i) || !slot.Programs.Present[At(i)]) return {};
  return rec::Mid(slot.FileText, slot.Programs.Offset[At(i)], slot.Programs.Count[At(i)] * slot.Programs.ItemSize[At(i)]);
}

Bytes PcgCombiBankData(const PcgSlot& slot, int i) {
  if (!ValidIndex(i) || !slot.Combis.Present[At(i)]) return {};
  return rec::Mid(slot.FileText, slot.Combis.Offset[At(i)], slot.Combis.Count[At(i)] * form::kCombi);
}

// --- Writing in place -----------------------------------------------------------------

namespace {

// The part of a bank table, for its records' form and the words that name them.
enum class PcgPart { Programs, Combis, DrumKits, Patterns };

const char* ItemsWord(PcgPart part) {
  switch (part) {
    case PcgPart::Programs: return "programs";
    case PcgPart::Combis: return "combinations";
    case PcgPart::DrumKits: return "drum kits";
    case PcgPart::Patterns: return "patterns";
  }
  return "";
}

// The record size the slots of bank index i hold: MOSS programs in bank F
// and only there.
int SlotSize(PcgPart part, int i) {
  switch (part) {
    case PcgPart::Programs: return i == kPcgMossBankIndex ? form::kMossProgram : form::kProgram;
    case PcgPart::Combis: return form::kCombi;
    case PcgPart::DrumKits: return form::kDrumKit;
    case PcgPart::Patterns: return form::kPattern;
  }
  return 0;
}

std::string RecordFault(PcgPart part, std::string_view record) {
  switch (part) {
    case PcgPart::Programs: return ProgramRecordFault(record);
    case PcgPart::Combis: return CombiRecordFault(record);
    case PcgPart::DrumKits: return DrumKitRecordFault(record);
    case PcgPart::Patterns: return ItemLibraryRecordFault(LibraryItem::Pattern, record);
  }
  return {};
}

// The bank chunk of bank index i as the file holds it, for its name.
PcgChunk BankOf(const PcgSlot& slot, PcgPart part, int i) {
  PcgChunk c;
  c.IsBank = true;
  switch (part) {
    case PcgPart::Programs:
      c.Id = i == kPcgMossBankIndex ? "MBK1" : "PBK1";
      c.BankId = slot.Programs.BankIdValue[At(i)];
      break;
    case PcgPart::Combis: c.Id = "CBK1", c.BankId = slot.Combis.BankIdValue[At(i)]; break;
    case PcgPart::DrumKits: c.Id = "DBK1", c.BankId = slot.DrumKits.BankIdValue[At(i)]; break;
    case PcgPart::Patterns: c.Id = "ABK1", c.BankId = slot.Patterns.BankIdValue[At(i)]; break;
  }
  return c;
}

std::string FromFile(const std::string& path) { return path.empty() ? std::string() : path + "\n"; }

// A record that breaks its part's rule, at the slot it was going into.
std::string RuleRefusal(const PcgSlot& slot, PcgPart part, int i, int n, const std::string& fault,
                        const std::string& path) {
  return FromFile(path) + PcgItemPlace(BankOf(slot, part, i), n, slot.Extreme) + ": " + fault +
         ".\nNothing was placed in this PCG File.";
}

// Records of another size than the slots of bank index i hold (`length`
// bytes in all): regular programs for bank F and MOSS programs for another
// bank say so in the program's words; anything else says what the bank takes.
std::string SizeRefusal(const PcgSlot& slot, PcgPart part, int i, std::size_t length, const std::string& path) {
  const auto whole = [&](int size) { return length > 0 && length % static_cast<std::size_t>(size) == 0; };
  if (part == PcgPart::Programs) {
    // Bank F's two situations, in the words every road uses.
    const bool bankF = i == kPcgMossBankIndex;
    const int offered = bankF ? (whole(form::kProgram) ? form::kProgram : 0) : (whole(form::kMossProgram) ? form::kMossProgram : 0);
    if (std::string moss = MossBankSituationMessage(bankF, offered, path.empty() ? "These programs" : path,
                                                    PcgBankName(BankOf(slot, part, i), slot.Extreme));
        !moss.empty())
      return moss;
  }
  const bool banks = part == PcgPart::Programs || part == PcgPart::Combis;
  return FromFile(path) + PcgBankName(BankOf(slot, part, i), slot.Extreme) + " of this PCG File takes " +
         (banks ? "up to 128 " : "") + ItemsWord(part) + " of " + std::to_string(SlotSize(part, i)) +
         " bytes; these data are " + std::to_string(length) + " bytes long.\nNothing was placed in this PCG File.";
}

// A record to be placed at item `Item` of bank index `Bank`.
struct Placed {
  int Bank = 0, Item = 0;
  std::string_view Record;
};

// The first refusal of the records to be placed: each against the size of
// its slot and its part's rule.
std::string CheckPlaced(const PcgSlot& slot, PcgPart part, const std::vector<Placed>& placed, const std::string& path) {
  for (const Placed& p : placed) {
    if (p.Record.size() != static_cast<std::size_t>(SlotSize(part, p.Bank)))
      return SizeRefusal(slot, part, p.Bank, p.Record.size(), path);
    if (const std::string fault = RecordFault(part, p.Record); !fault.empty())
      return RuleRefusal(slot, part, p.Bank, p.Item, fault, path);
  }
  return {};
}

PcgBankTable& TableOf(PcgSlot& slot, PcgPart part) {
  switch (part) {
    case PcgPart::Programs: return slot.Programs;
    case PcgPart::Combis: return slot.Combis;
    case PcgPart::DrumKits: return slot.DrumKits;
    case PcgPart::Patterns: break;
  }
  return slot.Patterns;
}

void FillNamesOf(PcgSlot& slot, PcgPart part, int i) {
  switch (part) {
    case PcgPart::Programs: FillPcgProgramNames(slot, i); break;
    case PcgPart::Combis: FillPcgCombiNames(slot, i); break;
    case PcgPart::DrumKits: FillPcgDrumKitNames(slot, i); break;
    case PcgPart::Patterns: FillPcgPatternNames(slot, i); break;
  }
}

// Checks, then writes every record placed, then names the banks written.
std::string WritePlaced(PcgSlot& slot, PcgPart part, const std::vector<Placed>& placed, const std::string& path) {
  if (const std::string why = CheckPlaced(slot, part, placed, path); !why.empty()) return why;
  PcgBankTable& table = TableOf(slot, part);
  std::vector<int> banks;
  for (const Placed& p : placed) {
    const int size = SlotSize(part, p.Bank);
    Overwrite(slot.FileText, table.Offset[At(p.Bank)] + p.Item * size, size, p.Record);
    if (std::find(banks.begin(), banks.end(), p.Bank) == banks.end()) banks.push_back(p.Bank);
  }
  for (int i : banks) FillNamesOf(slot, part, i);
  return {};
}

// The selected bank of a program or combination part, ready to take
// records: "" or why not (no file, no such bank in the file, a bank whose
// chunk holds records of another size than its slots' form).
std::string SelectedBankReady(const PcgSlot& slot, PcgPart part) {
  if (!slot.FileOpen()) return kPcgNoFileMessage;
  const int code = part == PcgPart::Programs ? kPcgPartProgramBank : kPcgPartCombiBank;
  if (std::string missing = PcgPartMissingMessage(slot, code); !missing.empty()) return missing;
  const int i = slot.SelectedBank;
  const PcgBankTable& table = part == PcgPart::Programs ? slot.Programs : slot.Combis;
  if (table.ItemSize[At(i)] != SlotSize(part, i)) return kPcgUnreadBankTitle;
  return {};
}

std::string PutByNumber(PcgSlot& slot, PcgPart part, const std::map<int, Bytes>& records) {
  if (std::string why = SelectedBankReady(slot, part); !why.empty()) return why;
  const int i = slot.SelectedBank;
  const int count = TableOf(slot, part).Count[At(i)];
  std::vector<Placed> placed;
  for (const auto& [n, record] : records)
    if (n >= 0 && n < count) placed.push_back({i, n, record});
  return WritePlaced(slot, part, placed, {});
}

std::string LoadBank(PcgSlot& slot, PcgPart part, std::string_view data, const std::string& path,
                     PcgPlacement* placement) {
  if (std::string why = SelectedBankReady(slot, part); !why.empty()) return why;
  const int i = slot.SelectedBank;
  const auto size = static_cast<std::size_t>(SlotSize(part, i));
  if (data.empty() || data.size() % size != 0 || data.size() / size > 128)
    return SizeRefusal(slot, part, i, data.size(), path);
  // Every record of the bank offered is checked, also those past a shorter
  // bank's last item, which are left out.
  for (std::size_t k = 0; k < data.size() / size; ++k)
    if (const std::string fault = RecordFault(part, data.substr(k * size, size)); !fault.empty())
      return RuleRefusal(slot, part, i, static_cast<int>(k), fault, path);
  const int count = TableOf(slot, part).Count[At(i)];
  const int held = static_cast<int>(data.size() / size);
  std::vector<Placed> placed;
  PcgPlacement said{held, count, {}, {}, {}};
  for (int n = 0; n < std::max(count, held); ++n) {
    if (n >= held) said.Kept.push_back(n);
    else if (n >= count) said.NoPlace.push_back(n);
    else {
      placed.push_back({i, n, data.substr(static_cast<std::size_t>(n) * size, size)});
      said.Taken.push_back(n);
    }
  }
  std::string why = WritePlaced(slot, part, placed, path);
  if (why.empty() && placement) *placement = std::move(said);
  return why;
}

// Kits or patterns by number: the records of `data` (from number 0) placed
// at the items of the file that have their numbers.
std::string LoadByNumber(PcgSlot& slot, PcgPart part, std::string_view data, const std::string& path,
                         PcgPlacement* placement) {
  if (!slot.FileOpen()) return kPcgNoFileMessage;
  const bool kits = part == PcgPart::DrumKits;
  if (std::string missing = PcgPartMissingMessage(slot, kits ? kPcgPartDrumKits : kPcgPartPatterns); !missing.empty())
    return missing;
  const auto size = static_cast<std::size_t>(SlotSize(part, 0));
  const PcgBankTable& table = TableOf(slot, part);
  if (data.empty() || data.size() % size != 0) {
    const int first = static_cast<int>(std::find(table.Present.begin(), table.Present.end(), true) - table.Present.begin());
    return SizeRefusal(slot, part, std::min(first, kPcgBankIndexes - 1), data.size(), path);
  }
  const std::size_t held = data.size() / size;
  std::vector<Placed> placed;
  std::set<int> places;
  ForEachNumbered(table, kits, [&](int i, int e, int number) {
    places.insert(number);
    if (number >= 0 && static_cast<std::size_t>(number) < held)
      placed.push_back({i, e, data.substr(static_cast<std::size_t>(number) * size, size)});
  });
  if (placed.empty())
    return FromFile(path) + "The PCG File holds no " + ItemsWord(part) + " of the numbers these data hold.";
  std::string why = WritePlaced(slot, part, placed, path);
  if (why.empty() && placement) {
    PcgPlacement said{static_cast<int>(held), static_cast<int>(places.size()), {}, {}, {}};
    for (const int number : places)
      (number >= 0 && static_cast<std::size_t>(number) < held ? said.Taken : said.Kept).push_back(number);
    for (int n = 0; static_cast<std::size_t>(n) < held; ++n)
      if (!places.count(n)) said.NoPlace.push_back(n);
    *placement = std::move(said);
  }
  return why;
}

std::string PutAtRow(PcgSlot& slot, PcgPart part, int row, std::string_view record) {
  if (!slot.FileOpen()) return kPcgNoFileMessage;
  const bool kits = part == PcgPart::DrumKits;
  int i = 0, n = 0;
  if (!Locate(TableOf(slot, part), row, i, n))
    return std::string("There is no such ") + (kits ? "drum kit" : "pattern") + " in current PCG!";
  return WritePlaced(slot, part, {{i, n, record}}, {});
}

}  // namespace

std::string PcgRegularProgramsForBankFMessage(const std::string& path) {
  return NotAMossBankMessage(path.empty() ? "These programs" : path, form::kProgram);
}

std::string PutPcgPrograms(PcgSlot& slot, const std::map<int, Bytes>& programs) {
  return PutByNumber(slot, PcgPart::Programs, programs);
}

std::string PutPcgCombis(PcgSlot& slot, const std::map<int, Bytes>& combis) {
  return PutByNumber(slot, PcgPart::Combis, combis);
}

std::string PutPcgDrumKit(PcgSlot& slot, int row, std::string_view kit) {
  return PutAtRow(slot, PcgPart::DrumKits, row, kit);
}

std::string PutPcgPattern(PcgSlot& slot, int row, std::string_view pattern) {
  return PutAtRow(slot, PcgPart::Patterns, row, pattern);
}

std::string LoadPcgProgramBank(PcgSlot& slot, std::string_view data, const std::string& path, PcgPlacement* placement) {
  return LoadBank(slot, PcgPart::Programs, data, path, placement);
}

std::string LoadPcgCombiBank(PcgSlot& slot, std::string_view data, const std::string& path, PcgPlacement* placement) {
  return LoadBank(slot, PcgPart::Combis, data, path, placement);
}

std::string LoadPcgDrumKits(PcgSlot& slot, std::string_view data, const std::string& path, PcgPlacement* placement) {
  return LoadByNumber(slot, PcgPart::DrumKits, data, path, placement);
}

std::string LoadPcgPatterns(PcgSlot& slot, std::string_view data, const std::string& path, PcgPlacement* placement) {
  return LoadByNumber(slot, PcgPart::Patterns, data, path, placement);
}

std::string InsertPcgGlobal(PcgSlot& slot, std::string_view g, GlobalTaken* taken) {
  // A PCG file has one global chunk, whatever bank is shown.
  if (!slot.GlobalChunkPresent) return kPcgNoGlobalMessage;
  if (g.size() < static_cast<std::size_t>(form::kGlobal)) return "Global data too short.";
  // At the chunk's own size: a shorter block keeps the chunk's bytes past
  // its end, a longer one is cut.
  const GlobalTaken t = TakeGlobalData(g, slot.GlobalChunk, slot.GlobalChunkSize);
  const std::string_view record = t.Data;
  if (PcgGlobalChunkHasExtraBytes(static_cast<std::size_t>(slot.GlobalChunkDataSize))) {
    // The six bytes after byte 840 are the chunk's own and stay untouched.
    constexpr int kAfter = kPcgGlobalExtraAfter + kPcgGlobalExtraBytes;
    Overwrite(slot.FileText, slot.GlobalChunkOffset, kPcgGlobalExtraAfter, record.substr(0, kPcgGlobalExtraAfter));
    Overwrite(slot.FileText, slot.GlobalChunkOffset + kAfter, slot.GlobalChunkDataSize - kAfter,
              record.substr(kPcgGlobalExtraAfter));
  } else {
    Overwrite(slot.FileText, slot.GlobalChunkOffset, slot.GlobalChunkDataSize, record);
  }
  SetPcgGlobal(slot);
  if (taken) *taken = t;
  return {};
}

std::string ChoosePcgBank(PcgSlot& slot, int bankIndex) {
  if (!slot.FileOpen()) return kPcgNoFileMessage;
  slot.SelectedBank = std::clamp(bankIndex, 0, kPcgBankIndexes - 1);
  return {};
}

// --- Parts --------------------------------------------------------------------------

namespace {
bool AnyChunk(const PcgBankTable& index) {
  return std::any_of(index.Offset.begin(), index.Offset.end(), [](int o) { return o != 0; });
}
}  // namespace

std::string PcgPartMissingMessage(const PcgSlot& slot, int code) {
  const int i = slot.SelectedBank;
  switch (code) {
    case kPcgPartProgramBank:
      if (ValidIndex(i) && slot.Programs.Offset[At(i)] != 0) return {};
      return "There is no Program Bank " + BankLetterOfSelected(slot) + " in current PCG!";
    case kPcgPartCombiBank:
      if (ValidIndex(i) && slot.Combis.Offset[At(i)] != 0) return {};
      return "There is no Combination Bank " + BankLetterOfSelected(slot) + " in current PCG!";
    case kPcgPartGlobal: return slot.GlobalChunkOffset != 0 ? std::string() : kPcgNoGlobalMessage;
    // Kits and patterns are there when any of their banks is: a file may
    // hold only kits 032-047.
    case kPcgPartPatterns: return AnyChunk(slot.Patterns) ? std::string() : kPcgNoPatternsMessage;
    case kPcgPartDrumKits: return AnyChunk(slot.DrumKits) ? std::string() : kPcgNoDrumKitsMessage;
    case kPcgPartFile: return slot.FileText.empty() ? kPcgNoFileMessage : std::string();
    default: return {};
  }
}

bool PcgPartPresent(const PcgSlot& slot, int code) { return PcgPartMissingMessage(slot, code).empty(); }

bool CheckPcgPart(const PcgSlot& slot, int code, Prompts& prompts) {
  if (code == kPcgPartSyx) {
    prompts.ShowMessage(kPcgSyxMessage);
    return true;
  }
  const std::string message = PcgPartMissingMessage(slot, code);
  if (message.empty()) return false;
  prompts.ShowMessage(message);
  return true;
}

// --- Names of banks for display -------------------------------------------------------

int PcgBankIdToIndex(std::uint32_t b) {
  if (b <= 4) return static_cast<int>(b);
  if (b >= kExbBankId && b <= kExbBankId + 7) return static_cast<int>(b - kExbBankId) + 7;
  return 0;
}

std::string PcgBankLetter(int x, bool extreme) {
  if (x >= 0 && x <= 4) return std::string(1, static_cast<char>('A' + x));
  if (x >= 7 && x <= 20) {
    if (extreme) return std::string(1, static_cast<char>('H' + (x - 7)));
    return std::string("x") + static_cast<char>('A' + (x - 7));
  }
  return {};
}

std::string PcgBankButtonCaption(int i, bool extreme) {
  if (i >= 0 && i <= 5) return std::string(1, static_cast<char>('A' + i));
  if (i >= 6 && i < kPcgBankIndexes) {
    if (extreme) return std::string(1, static_cast<char>('H' + (i - 6)));
    return std::string("x ") + static_cast<char>('A' + (i - 6));
  }
  return {};
}

// --- Checksums ----------------------------------------------------------------------------

int PcgChecksumEntry(std::string_view id, std::uint32_t b) {
  if (id == "PBK1") {
    if (b <= 4) return static_cast<int>(b);
    if (b >= 0x10000 && b <= 0x10002) return 6 + static_cast<int>(b - 0x10000);
    return -1;
  }
  if (id == "MBK1") return 5;
  if (id == "CBK1") return b <= 3 ? 9 + static_cast<int>(b) : -1;
  if (id == "DBK1") {
    if (b <= 3) return 13 + static_cast<int>(b);
    return b == 0x10000 ? 17 : -1;
  }
  if (id == "ABK1") return b <= 2 ? 18 + static_cast<int>(b) : -1;
  if (id == "GLB1") return 21;
  return -1;
}

void RecomputePcgChecksums(Bytes& text) {
  const std::vector<PcgChunk> chunks = WalkPcgChunks(text);
  const auto csm = std::find_if(chunks.begin(), chunks.end(), [](const PcgChunk& c) { return c.Id == "CSM1"; });
  if (csm == chunks.end()) return;
  const int entries = csm->DataLength / 2;
  for (const PcgChunk& c : chunks) {
    if (!c.IsBank && c.Id != "GLB1") continue;
    const int k = PcgChecksumEntry(c.Id, c.BankId);
    if (k < 0 || k >= entries) continue;
    int start = c.DataStart, length = c.DataLength;
    if (c.IsBank) {
      start = c.ItemsStart;
      length = c.WholeItems() * static_cast<int>(c.ItemSize);
    }
    std::uint32_t sum = 0;
    for (int pos = start; pos + 1 < start + length; pos += 2) sum += static_cast<std::uint32_t>(rec::GetWordBE(text, pos));
    const int at = csm->DataStart + 2 * k;
    rec::Set(text, at, static_cast<int>((sum >> 8) & 0xFF));
    rec::Set(text, at + 1, static_cast<int>(sum & 0xFF));
  }
}

}  // namespace pel
