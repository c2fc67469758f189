#include "files/all_data_file.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "app/bank_files.h"
#include "app/initial_records.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/record_forms.h"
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

std::string Fit(std::string text, std::size_t n) {
  text.resize(n, ' ');
  return text;
}

// Notes joined line by line, the empty ones passed over.
std::string JoinedNotes(const std::vector<std::string>& notes) {
  std::string out;
  for (const std::string& note : notes)
    if (!note.empty()) out += (out.empty() ? "" : "\n") + note;
  return out;
}

// A tag: the text, blank-padded to 10 characters.
std::string Tag(const std::string& text) { return Fit(text, kTagLength); }

std::string BankTag(const char* kind, int n) { return std::string(kind) + static_cast<char>(n); }

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// True when `what` stands at 1-based position pos.
bool HasAt(std::string_view text, int pos, std::string_view what) {
  return pos >= 1 && static_cast<std::size_t>(pos - 1) <= text.size() && text.substr(static_cast<std::size_t>(pos - 1)).starts_with(what);
}

// The length of the header: the product word, the model character and a
// blank (13), the version and a blank, the date and the time (10 each),
// padded to 50. 0 when the version has no closing blank.
int HeaderLength(std::string_view text) {
  constexpr int kVersionStart = 14, kLongestVersion = 64;
  for (int pos = kVersionStart; pos < kVersionStart + kLongestVersion && pos <= static_cast<int>(text.size()); ++pos)
    if (rec::Get(text, pos) == ' ') return std::max(kAllDataHeaderLength, pos + 20);
  return 0;
}

// True when a section tag of the program banks' part begins at pos.
bool ProgramPartTagAt(std::string_view text, int pos) {
  return HasAt(text, pos, "PrgBank I") || HasAt(text, pos, "PrgBank E") || HasAt(text, pos, "CombTriton");
}

// Record size of the program bank section at pos: the section this program
// writes is followed by the next tag, which tells 128 full records from 128
// MOSS programs; else the first record's byte 205 tells.
int ProgramSectionRecordSize(std::string_view text, int pos) {
  const bool full = ProgramPartTagAt(text, pos + form::kProgramBank);
  const bool moss = ProgramPartTagAt(text, pos + form::kMossProgramBank);
  if (full != moss) return full ? form::kProgram : form::kMossProgram;
  return GetProgramRecordSize(rec::Mid(text, pos, form::kProgramBank));
}

// The number at the end of a tag ("DrmKitI143" gives 143), or -1.
int TagNumber(std::string_view text, int pos, int prefixLength) {
  const Bytes digits = rec::Mid(text, pos + prefixLength, kTagLength - prefixLength);
  int n = 0, count = 0;
  for (const char c : digits) {
    if (c == ' ') break;
    if (c < '0' || c > '9' || ++count > 6) return -1;
    n = n * 10 + (c - '0');
  }
  return count > 0 ? n : -1;
}

// True when a pattern section tag stands at pos and whole patterns fill the
// file from its end to the closing tag at `end`.
bool PatternSectionAt(std::string_view text, int pos, int end) {
  const int length = end - pos - kTagLength;
  return HasAt(text, pos, "ArpPatI") && length >= 0 && length % form::kPattern == 0;
}

// Length of the drum kit section whose data start at `data`: the kits the tag
// names (its number is the last kit), when the pattern section or the closing
// tag follows them; else the first whole number of kits that a pattern
// section follows; else whole kits up to the closing tag. -1 when no whole
// number of kits ends where a pattern section or the closing tag begins: the
// section would take in a pattern section, or bytes that are no kit.
int DrumKitSectionLength(std::string_view text, int tag, int end) {
  const int data = tag + kTagLength;
  const int lastKit = TagNumber(text, tag, 7);
  if (lastKit >= 0 && lastKit < TritonImage::kMaxDrumKits) {
    const int length = (lastKit + 1) * form::kDrumKit;
    if (data + length == end || PatternSectionAt(text, data + length, end)) return length;
  }
  for (int length = 0; data + length < end; length += form::kDrumKit)
    if (PatternSectionAt(text, data + length, end)) return length;
  const int rest = end - data;
  return rest >= 0 && rest % form::kDrumKit == 0 ? rest : -1;
}

// --- PCG import pieces -----------------------------------------------------

// The product bytes of the PCG files the import reads.
bool IsPcgProduct(int code) { return code == kModelTritonLE || code == kModelTriton; }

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

// The chunk's whole items, each `size` bytes. A program or combination
// chunk counting more than a bank holds never gets here: PcgCutShortPlace
// calls it damaged.
std::vector<Bytes> ChunkItems(std::string_view text, const PcgChunk& c) {
  std::vector<Bytes> items;
  const int n = c.WholeItems();
  const int size = static_cast<int>(c.ItemSize);
  items.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int k = 0; k < n; ++k) items.push_back(rec::Mid(text, c.ItemsStart + k * size, size));
  return items;
}

// How a bank chunk went into the image.
enum class ChunkTaken { Placed, NoPlace, Refused };

// The chunk's records into slots 0 .. n - 1 of the bank through the image's
// gate; the slots past them keep what they held (in a new image: nothing).
// `why` gets a refusal.
ChunkTaken PlaceBank(TritonImage& image, bool programs, int bank, std::vector<Bytes> items, std::string& why) {
  std::map<int, Bytes> slots;
  for (std::size_t k = 0; k < items.size(); ++k) slots.emplace(static_cast<int>(k), std::move(items[k]));
  why = programs ? image.PutProgramSlots(bank, std::move(slots)) : image.PutCombiSlots(bank, std::move(slots));
  return why.empty() ? ChunkTaken::Placed : ChunkTaken::Refused;
}

ChunkTaken ImportProgramChunk(const ModelProfile& p, TritonImage& image, std::string_view text, const PcgChunk& c,
                              std::string& why) {
  const bool moss = c.Id == "MBK1";
  if (moss ? c.ItemSize != static_cast<std::uint32_t>(form::kMossProgram)
           : c.ItemSize != static_cast<std::uint32_t>(form::kProgram) &&
                 c.ItemSize != static_cast<std::uint32_t>(form::kLeProgram))
    return ChunkTaken::NoPlace;
  const int bank = PcgProgramImageBank(p, c);
  if (bank < 0) return ChunkTaken::NoPlace;
  std::vector<Bytes> items = ChunkItems(text, c);
  if (items.empty()) return ChunkTaken::Placed;
  for (Bytes& r : items) r = ConvertProgramForWidth(p, r, image.Width());
  return PlaceBank(image, true, bank, std::move(items), why);
}

ChunkTaken ImportCombiChunk(const ModelProfile& p, TritonImage& image, std::string_view text, const PcgChunk& c,
                            std::string& why) {
  if (c.ItemSize != static_cast<std::uint32_t>(form::kCombi) &&
      c.ItemSize != static_cast<std::uint32_t>(form::kLeCombi))
    return ChunkTaken::NoPlace;
  const int bank = PcgCombiImageBank(p, c);
  if (bank < 0) return ChunkTaken::NoPlace;
  std::vector<Bytes> items = ChunkItems(text, c);
  if (items.empty()) return ChunkTaken::Placed;
  for (Bytes& r : items) r = ConvertCombiForWidth(p, r, image.Width());
  return PlaceBank(image, false, bank, std::move(items), why);
}

// Kits or patterns by number, from the first of the chunk's bank on. False
// when the bank has no number (none of its items has a place).
bool NumberItems(std::string_view text, const PcgChunk& c, int start, std::map<int, Bytes>& numbered) {
  if (start < 0) return c.WholeItems() == 0;
  const std::vector<Bytes> items = ChunkItems(text, c);
  for (std::size_t k = 0; k < items.size(); ++k) numbered[start + static_cast<int>(k)] = items[k];
  return true;
}

// The global record of a "GLB1" chunk (PcgGlobalChunkRecord).
bool PcgGlobalRecord(std::string_view text, const PcgChunk& c, Bytes& global) {
  if (c.Truncated) return false;
  global = PcgGlobalChunkRecord(rec::Mid(text, c.DataStart, c.DataLength));
  return !global.empty();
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

namespace {

// The banks an all-data file of the image holds, in file order: its tag and
// the image bank, for each present internal and EXB bank.
struct WrittenBank {
  std::string Tag;
  bool Programs;
  int Bank;
};

std::vector<WrittenBank> WrittenBanks(const ModelProfile& p, const TritonImage& image) {
  std::vector<WrittenBank> out;
  for (int n = 0; n < p.ProgramBankCount && n < TritonImage::kProgramBanks; ++n)
    if (image.ProgramBankPresent(n)) out.push_back({BankTag("PrgBank I", n), true, n});
  for (int n = 0; n < p.ExbBankCount; ++n) {
    const int bank = ExbProgramImageBank(p, n);
    if (bank >= 0 && image.ProgramBankPresent(bank)) out.push_back({BankTag("PrgBank E", n), true, bank});
  }
  for (int n = 0; n < p.CombiBankCount && n < TritonImage::kCombiBanks; ++n)
    if (image.CombiBankPresent(n)) out.push_back({BankTag("CmbBank I", n), false, n});
  for (int n = 0; n < p.ExbBankCount; ++n) {
    const int bank = ExbCombiImageBank(p, n);
    if (bank >= 0 && image.CombiBankPresent(bank)) out.push_back({BankTag("CmbBank E", n), false, bank});
  }
  return out;
}

}  // namespace

std::string AllDataFileFault(const ModelProfile& p, const TritonImage& image) {
  for (const WrittenBank& b : WrittenBanks(p, image)) {
    std::string why;
    if ((b.Programs ? ProgramBankPartData(image, b.Bank, &why) : CombiBankPartData(image, b.Bank, &why)).empty())
      return why;
  }
  return {};
}

std::string ImageNotSavedMessage(const std::string& name, const std::string& fault) {
  return (name.empty() ? "" : name + "\n") + "This image was not saved: " + fault + ".";
}

Bytes BuildAllDataFile(const ModelProfile& p, const TritonImage& image, const AllDataStamp& stamp, std::string* note) {
  if (note) note->clear();
  // A bank held in part has no place in a file of whole banks: nothing is
  // built rather than a file with a bank missing or made up.
  std::vector<std::pair<const WrittenBank*, Bytes>> banks;
  const std::vector<WrittenBank> written = WrittenBanks(p, image);
  for (const WrittenBank& b : written) {
    Bytes data = b.Programs ? ProgramBankPartData(image, b.Bank) : CombiBankPartData(image, b.Bank);
    if (data.empty()) return {};
    banks.emplace_back(&b, std::move(data));
  }
  Bytes out = AllDataHeader(p, stamp);
  if (image.GlobalPresent()) {
    out += Tag("GlobI" + std::to_string(image.GlobalData().size()));
    out += GlobalPartData(image);
  }
  out += "ProgTriton";
  bool combis = false;
  for (const auto& [b, data] : banks) {
    if (!b->Programs && !combis) {
      out += "CombTriton";
      combis = true;
    }
    out += b->Tag + data;
  }
  if (!combis) out += "CombTriton";
  // The kits and patterns held from 000 on; a section holds at least one,
  // and its tag names its last.
  std::vector<std::string> left(2);
  if (image.DrumKitsPresent())
    if (const Bytes kits = DrumKitPartData(image, &left[0]); !kits.empty())
      out += Tag("DrmKitI" + std::to_string(kits.size() / form::kDrumKit - 1)) + kits;
  if (image.PatternsPresent())
    if (const Bytes patterns = PatternPartData(p, image, &left[1]); !patterns.empty())
      out += Tag("ArpPatI" + std::to_string(patterns.size() / form::kPattern - 1)) + patterns;
  if (note) *note = JoinedNotes(left);
  out += kAllDataEndTag;
  return out;
}

bool CheckAllDataModel(TritonImage& image, int code, Prompts& prompts) {
  switch (code) {
    case kModelTriton:
    case kModelTritonRack:
    case kModelTritonLE: image.GlobalSize = form::kGlobal; return true;
    case kModelTritonStudio: image.GlobalSize = form::kStudioGlobal; return true;
    default: prompts.ShowMessage(kInvalidAllDataModelMessage); return false;
  }
}

namespace {

// What a whole-image reader met that it did not take: banks of another
// form than the image's (left out, named in its LeftOutNote) and the first
// record of no Triton's form (the file is damaged).
struct ImageReadNotes {
  std::vector<std::string> LeftOut;
  // The banks the model has no place for (an expansion bank on a model
  // without them, a bank past its last), named as a PCG file's are.
  std::vector<PcgChunk> NoPlace;
  // What the kit and pattern sections brought: which were taken and which
  // had no place (ItemPlacementSentence).
  std::vector<std::string> Placed;
  std::string Damaged;
};

// A bank section read into `bank`: records of another size than the bank
// holds leave the bank out; records of that size go to the gate, whose
// first refusal means the file is damaged. False when it is.
bool TakeBankSection(TritonImage& image, bool programs, int bank, std::string_view data, ImageReadNotes& notes) {
  std::vector<Bytes> records = ImageBankRecords(image, programs, data);
  if (records.empty()) {
    if (notes.Damaged.empty())
      notes.Damaged = ImageBankName(image.Profile(), programs, bank) + ": its " + std::to_string(data.size()) +
                      " bytes are no bank";
    return false;
  }
  if (std::string other = image.BankSizeFault(programs, bank, records[0].size()); !other.empty()) {
    notes.LeftOut.push_back(ImageBankName(image.Profile(), programs, bank) + ": " + other);
    return true;
  }
  std::string why = programs ? image.PutProgramBank(bank, std::move(records)) : image.PutCombiBank(bank, std::move(records));
  if (why.empty()) return true;
  if (notes.Damaged.empty()) notes.Damaged = std::move(why);
  return false;
}

// A bank section of an all-data file as a PCG file's bank chunk of the
// same kind and number, for the words that name it.
PcgChunk FileBank(const char* id, bool exb, int n) {
  PcgChunk bank;
  bank.Id = id;
  bank.IsBank = true;
  bank.BankId = (exb ? kExbBankId : 0) + static_cast<std::uint32_t>(n);
  return bank;
}

// The image's note of the banks left out, for the one message said when it is taken.
std::string LeftOutBanksNote(const ModelProfile& p, const std::vector<std::string>& leftOut) {
  if (leftOut.empty()) return {};
  std::string out = "This file holds banks of another form than the " + p.ModelName + "'s:";
  for (const std::string& bank : leftOut) out += "\n" + bank;
  return out + "\nThey were left out.";
}

bool ReadAllDataSections(const ModelProfile& p, TritonImage& image, std::string_view text, ImageReadNotes& notes) {
  // The file is walked section by section: each tag stands where the section
  // before it ends, and each section's length follows from its tag and the
  // model (records may hold any text, a tag's too, so nothing is searched
  // for). The walk must end at the closing tag: a place that holds no tag it
  // may hold, or a section that runs past the closing tag, means the file
  // does not line up, and it is refused (false).
  const int end = static_cast<int>(text.size()) - static_cast<int>(std::string_view(kAllDataEndTag).size()) + 1;
  // True when a section of `length` bytes after the tag at pos ends before the closing tag.
  const auto fits = [end](int pos, int length) { return length >= 0 && pos + kTagLength + length <= end; };
  // A file that does not line up is that, whatever its records hold: a
  // record refused on the way is said only of a file that lines up.
  const auto notLinedUp = [&notes] {
    notes.Damaged.clear();
    return false;
  };
  const int header = HeaderLength(text);
  if (header == 0) return false;
  int pos = header + 1;

  // The global section: its length is written in its tag; the model's
  // global size is taken when the written one does not lead to the program part.
  if (HasAt(text, pos, "GlobI")) {
    int length = -1;
    for (const int candidate : {TagNumber(text, pos, 5), image.GlobalSize})
      if (candidate >= 0 && fits(pos, candidate) && HasAt(text, pos + kTagLength + candidate, "ProgTriton")) {
        length = candidate;
        break;
      }
    if (length < 0) return notLinedUp();
    // Global data of a size the instrument keeps (850 or 870 bytes) are
    // held as they are; the roads that take them further fit them where
    // they go. A section of any other length is no model's and is fitted
    // to this one's size now.
    const Bytes global = rec::Mid(text, pos + kTagLength, length);
    if (std::string why = SetImageGlobal(image, form::IsGlobalSize(global.size()) ? global : GlobalDataAtModelSize(p, global));
        !why.empty() && notes.Damaged.empty())
      notes.Damaged = std::move(why);
    image.GlobalSize = p.GlobalDataSize;
    pos += kTagLength + length;
  }
  if (!HasAt(text, pos, "ProgTriton")) return notLinedUp();
  pos += kTagLength;

  // Program banks, internal and EXB; a bank the served model lacks is passed over.
  while (HasAt(text, pos, "PrgBank I") || HasAt(text, pos, "PrgBank E")) {
    const bool exb = rec::Get(text, pos + 8) == 'E';
    const int n = rec::Get(text, pos + 9);
    const int size = ProgramSectionRecordSize(text, pos + kTagLength);
    if (size != form::kProgram && size != form::kMossProgram) return notLinedUp();
    const int length = size * TritonImage::kSlots;
    if (!fits(pos, length)) return notLinedUp();
    const int target = exb ? ExbProgramImageBank(p, n) : (n < p.ProgramBankCount ? n : -1);
    if (target >= 0) TakeBankSection(image, true, target, rec::Mid(text, pos + kTagLength, length), notes);
    else notes.NoPlace.push_back(FileBank(size == form::kMossProgram && !exb && n == kMossBank ? "MBK1" : "PBK1", exb, n));
    pos += kTagLength + length;
  }
  if (!HasAt(text, pos, "CombTriton")) return notLinedUp();
  pos += kTagLength;

  // Combination banks, internal and EXB.
  while (HasAt(text, pos, "CmbBank I") || HasAt(text, pos, "CmbBank E")) {
    if (!fits(pos, form::kCombiBank)) return notLinedUp();
    const bool exb = rec::Get(text, pos + 8) == 'E';
    const int n = rec::Get(text, pos + 9);
    const int target = exb ? ExbCombiImageBank(p, n) : (n < p.CombiBankCount ? n : -1);
    if (target >= 0)
      TakeBankSection(image, false, target, rec::Mid(text, pos + kTagLength, form::kCombiBank), notes);
    else
      notes.NoPlace.push_back(FileBank("CBK1", exb, n));
    pos += kTagLength + form::kCombiBank;
  }

  // The drum kits and the patterns, each a whole number of records; the
  // closing tag ends the last section.
  if (HasAt(text, pos, "DrmKitI") && fits(pos, 0)) {
    const int length = DrumKitSectionLength(text, pos, end);
    if (length < 0) return notLinedUp();
    const Bytes section = rec::Mid(text, pos + kTagLength, length);
    image.DrumKitSectionLength = length;
    // The model's kit places take the kits they have a place for; those
    // past them (an Extreme's 144 on a Triton) are named, never placed over
    // the kits after the user kits.
    std::string placed;
    if (length > 0)
      if (std::string why = SetImageDrumKits(image, section, &placed); !why.empty() && notes.Damaged.empty())
        notes.Damaged = std::move(why);
    notes.Placed.push_back(std::move(placed));
    pos += kTagLength + length;
  }
  if (HasAt(text, pos, "ArpPatI") && fits(pos, 0)) {
    const int length = end - pos - kTagLength;
    if (length % form::kPattern != 0) return notLinedUp();
    image.PatternSectionLength = length;
    std::string placed;
    if (length > 0)
      if (std::string why = SetImagePatterns(image, rec::Mid(text, pos + kTagLength, length), &placed);
          !why.empty() && notes.Damaged.empty())
        notes.Damaged = std::move(why);
    notes.Placed.push_back(std::move(placed));
    pos = end;
  }
  if (pos != end) return notLinedUp();
  if (!notes.Damaged.empty()) return false;
  notes.Placed.insert(notes.Placed.begin(), LeftOutBanksNote(p, notes.LeftOut));
  notes.Placed.insert(notes.Placed.begin(), BanksLeftOutMessage(notes.NoPlace, kFileHoldsBanks, p.ModelName, p.IsExtreme, false));
  image.LeftOutNote = JoinedNotes(notes.Placed);
  return true;
}

bool ReadRawImageSections(const ModelProfile& p, TritonImage& image, std::string_view text, ImageReadNotes& notes) {
  // Every part lies at its fixed place; the first record the gate refuses
  // damages the file.
  const auto note = [&notes](std::string why) {
    if (notes.Damaged.empty()) notes.Damaged = std::move(why);
  };
  image.GlobalSize = p.GlobalDataSize;
  note(SetImageGlobal(image, rec::Mid(text, 1, p.GlobalDataSize)));
  int pos = p.GlobalDataSize + 1;
  const int programBank = form::BankSize(p.ProgramRecordLength());
  for (int n = 0; n < p.ProgramBankCount; ++n, pos += programBank)
    TakeBankSection(image, true, n, rec::Mid(text, pos, programBank), notes);
  const int combiBank = form::BankSize(p.CombiRecordLength());
  for (int n = 0; n < p.CombiBankCount; ++n, pos += combiBank)
    TakeBankSection(image, false, n, rec::Mid(text, pos, combiBank), notes);
  note(SetImageDrumKits(image, rec::Mid(text, pos, p.DrumKitBankSize)));
  pos += p.DrumKitBankSize;
  note(SetImagePatterns(image, rec::Mid(text, pos, p.PatternBankSize)));
  if (!notes.Damaged.empty()) return false;
  image.LeftOutNote = LeftOutBanksNote(p, notes.LeftOut);
  return true;
}

}  // namespace

std::string DamagedImageFileMessage(const std::string& why) {
  return "This file is damaged: " + why + ".\nThis file cannot be loaded.";
}

bool ReadAllDataFile(const ModelProfile& p, TritonImage& image, std::string_view text, std::string* damaged) {
  ImageReadNotes notes;
  const bool read = ReadAllDataSections(p, image, text, notes);
  if (damaged) *damaged = notes.Damaged;
  return read;
}

bool ReadRawImage(const ModelProfile& p, TritonImage& image, std::string_view text, std::string* damaged) {
  ImageReadNotes notes;
  const bool read = ReadRawImageSections(p, image, text, notes);
  if (damaged) *damaged = notes.Damaged;
  return read;
}

bool SetPcgImageSizes(TritonImage& image, int code) {
  if (!IsPcgProduct(code)) return false;
  image.GlobalSize = form::kGlobal;
  return true;
}

std::string CutShortPcgMessage(const ModelProfile& p, std::string_view text) {
  if (p.AllDataFileSize > 0 && text.size() == static_cast<std::size_t>(p.AllDataFileSize)) return {};
  if (!IsPcgProduct(rec::Get(text, kPcgProductByte))) return {};
  const std::vector<PcgChunk> chunks = WalkPcgChunks(text);
  if (std::none_of(chunks.begin(), chunks.end(), [](const PcgChunk& c) { return IsPcgDataChunk(c.Id); })) return {};
  if (std::string cut = PcgCutShortMessage(chunks, text.size(), p.IsExtreme); !cut.empty()) return cut;
  return PcgRecordFaultMessage(chunks, text, p.IsExtreme);
}

bool ImportPcgFile(const ModelProfile& p, TritonImage& image, std::string_view text, std::string* refusal) {
  if (refusal) refusal->clear();
  TritonImage work = image;
  if (!SetPcgImageSizes(work, rec::Get(text, kPcgProductByte))) return false;
  const std::vector<PcgChunk> chunks = WalkPcgChunks(text);
  const bool pcg = std::any_of(chunks.begin(), chunks.end(), [](const PcgChunk& c) { return c.IsBank; });
  if (!pcg) return false;
  // A bank the file ends inside is never filled up, nor are the banks it
  // lost, nor is a bank whose header does not agree with its size read by
  // either: the file is refused whole.
  if (!PcgCutShortPlace(chunks, text.size(), p.IsExtreme).empty()) return false;
  // A file holding a record that breaks its part's rule is damaged, and so
  // is one holding a record the image's gate refuses: refused whole, with
  // the message that says where.
  const auto refuse = [refusal](std::string message) {
    if (refusal) *refusal = std::move(message);
    return false;
  };
  if (!PcgRecordFaultPlace(chunks, text, p.IsExtreme).empty())
    return refuse(PcgRecordFaultMessage(chunks, text, p.IsExtreme));
  std::map<int, Bytes> kits, patterns;
  bool globalTaken = false;
  // The banks this model has no place for, named once when the image is taken.
  std::vector<PcgChunk> leftOut;
  for (const PcgChunk& c : chunks) {
    // Every MOSS bank chunk is bank F, whatever its number: it is decided
    // before the GM and expansion banks.
    const bool numbered = c.IsBank && c.Id != "MBK1";
    if (numbered && IsGmId(c.BankId)) continue;  // the GM banks are the instrument's own
    // A model without expansion banks has no place for an expansion
    // program or combination bank (PcgProgramImageBank, PcgCombiImageBank
    // say so); kits and patterns are numbered across every chunk and go to
    // their numbers whatever bank their chunk is.
    bool placed = true;
    std::string why;
    if (c.Id == "PBK1" || c.Id == "MBK1" || c.Id == "CBK1") {
      const ChunkTaken taken = c.Id == "CBK1" ? ImportCombiChunk(p, work, text, c, why) : ImportProgramChunk(p, work, text, c, why);
      if (taken == ChunkTaken::Refused) return refuse(DamagedImageFileMessage(why));
      placed = taken == ChunkTaken::Placed;
    } else if (c.Id == "DBK1" && c.ItemSize == static_cast<std::uint32_t>(form::kDrumKit)) {
      placed = NumberItems(text, c, PcgDrumKitStart(c.BankId), kits);
    } else if (c.Id == "ABK1" && c.ItemSize == static_cast<std::uint32_t>(form::kPattern)) {
      placed = NumberItems(text, c, PcgPatternStart(c.BankId), patterns);
    } else if (c.Id == "GLB1") {
      Bytes global;
      if (!PcgGlobalRecord(text, c, global)) continue;
      // Held as the file holds them (850 or 870 bytes).
      if (std::string refused = SetImageGlobal(work, global); !refused.empty())
        return refuse(DamagedImageFileMessage(refused));
      work.GlobalSize = p.GlobalDataSize;
      globalTaken = true;
    }
    if (!placed) leftOut.push_back(c);
  }
  if (!globalTaken) work.DropGlobal();
  // The kits and patterns by number: the image's places take those they
  // have a place for and keep what they hold in the others; the rest are
  // named with the banks left out, in the one message said when the image
  // is taken.
  std::vector<std::string> notes{PcgBanksLeftOutMessage(leftOut, p.ModelName, p.IsExtreme, false)};
  for (const bool kitsPart : {true, false}) {
    std::map<int, Bytes>& items = kitsPart ? kits : patterns;
    if (items.empty()) continue;
    (kitsPart ? work.DrumKitSectionLength : work.PatternSectionLength) =
        static_cast<int>(items.size()) * (kitsPart ? form::kDrumKit : form::kPattern);
    std::string placed;
    if (std::string why = kitsPart ? PlaceImageDrumKits(work, std::move(items), &placed)
                                   : PlaceImagePatterns(work, std::move(items), &placed);
        !why.empty())
      return refuse(DamagedImageFileMessage(why));
    notes.push_back(std::move(placed));
  }
  work.LeftOutNote = JoinedNotes(notes);
  return image.TakeWhole(std::move(work)).empty();
}

bool ReadImageFile(const ModelProfile& p, TritonImage& image, std::string_view text, Prompts& prompts, bool* said) {
  // A file holding a record of no Triton's form is refused whole, with the
  // record named: the image stays as it was.
  std::string damaged;
  const auto refuse = [&]() {
    if (damaged.empty()) return false;
    prompts.ShowMessage(DamagedImageFileMessage(damaged));
    if (said) *said = true;
    return false;
  };
  if (p.AllDataFileSize > 0 && text.size() == static_cast<std::size_t>(p.AllDataFileSize)) {
    TritonImage work(image.Profile(), image.Width());
    if (!ReadRawImage(p, work, text, &damaged)) return refuse();
    return image.TakeWhole(std::move(work)).empty();
  }
  if (std::string refusal; ImportPcgFile(p, image, text, &refusal)) {
    return true;
  } else if (!refusal.empty()) {
    prompts.ShowMessage(refusal);
    if (said) *said = true;
    return false;
  }
  if (text.substr(0, 11) == kAllDataProduct && EndsWith(text, kAllDataEndTag)) {
    TritonImage work(image.Profile(), image.Width());
    // A file of an unknown model, or whose sections do not line up, is not
    // taken: the image stays as it was.
    if (!CheckAllDataModel(work, rec::Get(text, 12), prompts)) {
      if (said) *said = true;
      return false;
    }
    if (!ReadAllDataFile(p, work, text, &damaged)) return refuse();
    return image.TakeWhole(std::move(work)).empty();
  }
  return false;
}

std::vector<std::string> AllDataExtensions(const ModelProfile& p) {
  if (p.IsLE()) return {"tle", "tri"};
  return {"tri", "tle"};
}

}  // namespace pel
