/*
 * Holds a model's programs, combinations, drum kits, patterns and global data as byte records and
 * checks each record's form before letting it in. A Put method returns the text of the first fault
 * and changes nothing, or returns an empty string after marking the place as edited, entering the
 * record and counting the change. Marking has to come before entering, because it compares the
 * held record with the coming one. The Drop methods empty whole parts and take back their marks.
 * The free functions at the end translate between image banks, SysEx banks and the GM and EXB
 * banks; the checks and the fault texts build on them.
 */
#include "app/triton_image.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "app/model_profile.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"

namespace pel {

namespace {

// One shared empty record, so that the getters that return a reference have something lasting to
// refer to when the place is invalid.
const Bytes& Empty() {
  static const Bytes empty;
  return empty;
}

// A negative index would wrap round to a huge one, so the range has to be checked before this is
// called.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The count every image's stamps are drawn from (images live on more than
// one thread).
std::atomic<std::uint64_t> stampCount{0};

// A place takes `coming` over `held`: edited from its first change, with
// what it held then; a record that brings it back to that is no change.
template <class Key>
void MarkPlace(std::map<Key, std::optional<Bytes>>& edited, const Key& key, const Bytes& held, const Bytes& coming) {
  if (held == coming) return;
  // The mark keeps the record from before the first change: going from A to B stores A, from B to
  // C leaves A in place, and from C back to A erases the mark. A mark without a former record
  // (nullopt, set by TakeEdited) is not erased here, since there is nothing to compare with.
  const auto it = edited.find(key);
  if (it == edited.end())
    edited.emplace(key, held);
  else if (it->second && *it->second == coming)
    edited.erase(it);
}

template <class Key>
std::set<Key> Keys(const std::map<Key, std::optional<Bytes>>& edited) {
  std::set<Key> keys;
  for (const auto& [key, before] : edited) keys.insert(key);
  return keys;
}

// "a program of 540 bytes", "MOSS programs of 604 bytes", "combinations of 448 bytes".
std::string RecordsOfSize(bool programs, std::size_t size, bool several) {
  // The size alone decides about the word MOSS, and only for programs; a combination of that
  // length is named without it.
  const bool moss = programs && size == static_cast<std::size_t>(form::kMossProgram);
  std::string word = std::string(moss ? "MOSS " : "") + (programs ? "program" : "combination") + (several ? "s" : "");
  return (several ? "" : "a ") + word + " of " + std::to_string(size) + " bytes";
}

// What a bank's slots say of a record (or, `several`, of records) of
// another size: "it is a program of 540 bytes; Bank F holds MOSS programs
// of 604 bytes".
std::string OtherSizeFault(const ModelProfile& p, bool programs, int bank, int slotSize, std::size_t size,
                           bool several) {
  return std::string(several ? "it holds " : "it is ") + RecordsOfSize(programs, size, several) + "; " +
         ImageBankName(p, programs, bank) + " holds " +
         RecordsOfSize(programs, static_cast<std::size_t>(slotSize), true);
}

}  // namespace

// Names the slot first and then the size fault, for example "in program A005, it is a program of
// ...; Bank A holds ...". The size of the slot comes from the caller and is not worked out here.
std::string OtherSizeSlotFault(const ModelProfile& p, bool programs, int bank, int slot, int slotSize,
                               std::size_t size) {
  return std::string(programs ? "in program " : "in combination ") + ImageSlotName(p, programs, bank, slot) + ", " +
         OtherSizeFault(p, programs, bank, slotSize, size, false);
}

// Compares with the model's ordinary record length; the different size of a MOSS bank plays no
// part, as no bank is given.
std::string OtherModelFormFault(const ModelProfile& p, bool programs, std::size_t size) {
  const int own = programs ? p.ProgramRecordLength() : p.CombiRecordLength();
  return "it is " + RecordsOfSize(programs, size, false) + "; the " + p.ModelName + " holds " +
         RecordsOfSize(programs, static_cast<std::size_t>(own), true);
}

// The sizes do not depend on the profile, so TakeModel can exchange it without resizing anything.
// An empty record stands for a place that holds nothing, and stamp 0 for one whose content has not
// changed since construction.
TritonImage::TritonImage(const ModelProfile& p, RecordWidth width)
    : profile_(p),
      width_(width),
      programs_(kProgramBanks, std::vector<Bytes>(kSlots)),
      programPresent_(kProgramBanks, false),
      combis_(kCombiBanks, std::vector<Bytes>(kSlots)),
      combiPresent_(kCombiBanks, false),
      drumKits_(kMaxDrumKits),
      patterns_(kMaxPatterns),
      programStamps_(kProgramBanks, std::vector<std::uint64_t>(kSlots, 0)),
      combiStamps_(kCombiBanks, std::vector<std::uint64_t>(kSlots, 0)),
      drumKitStamps_(kMaxDrumKits, 0),
      patternStamps_(kMaxPatterns, 0) {}

// Draws a new stamp only when the bytes differ, so an equal stamp means an unchanged record.
// fetch_add returns the value before the addition, hence the + 1: the first stamp is 1, and 0
// stays free for places never changed and for invalid ones. Relaxed order is enough, as only the
// uniqueness of the number counts and no other data is published through it.
void TritonImage::Enter(Bytes& at, std::uint64_t& stamp, Bytes record) {
  if (at != record) stamp = stampCount.fetch_add(1, std::memory_order_relaxed) + 1;
  at = std::move(record);
}

std::uint64_t TritonImage::ProgramStamp(int bank, int slot) const {
  return ValidProgramCell(bank, slot) ? programStamps_[At(bank)][At(slot)] : 0;
}

std::uint64_t TritonImage::CombiStamp(int bank, int slot) const {
  return ValidCombiCell(bank, slot) ? combiStamps_[At(bank)][At(slot)] : 0;
}

std::uint64_t TritonImage::DrumKitStamp(int kit) const { return ValidDrumKit(kit) ? drumKitStamps_[At(kit)] : 0; }

std::uint64_t TritonImage::PatternStamp(int pattern) const {
  return ValidPattern(pattern) ? patternStamps_[At(pattern)] : 0;
}

// An invalid place and an empty slot look the same to the caller. The reference is to the slot
// itself, so a later Put or Drop changes what it shows; copy the record to keep it.
const Bytes& TritonImage::Program(int bank, int slot) const {
  return ValidProgramCell(bank, slot) ? programs_[At(bank)][At(slot)] : Empty();
}

const Bytes& TritonImage::Combi(int bank, int slot) const {
  return ValidCombiCell(bank, slot) ? combis_[At(bank)][At(slot)] : Empty();
}

// Slot 0 stands in for the whole bank in the validity test, here and in the other methods that
// take only a bank.
const std::vector<Bytes>& TritonImage::ProgramBank(int bank) const {
  static const std::vector<Bytes> none;
  return ValidProgramCell(bank, 0) ? programs_[At(bank)] : none;
}

const std::vector<Bytes>& TritonImage::CombiBank(int bank) const {
  static const std::vector<Bytes> none;
  return ValidCombiCell(bank, 0) ? combis_[At(bank)] : none;
}

bool TritonImage::ProgramBankPresent(int bank) const { return ValidProgramCell(bank, 0) && programPresent_[At(bank)]; }

bool TritonImage::CombiBankPresent(int bank) const { return ValidCombiCell(bank, 0) && combiPresent_[At(bank)]; }

const Bytes& TritonImage::DrumKit(int kit) const { return ValidDrumKit(kit) ? drumKits_[At(kit)] : Empty(); }

const Bytes& TritonImage::Pattern(int pattern) const { return ValidPattern(pattern) ? patterns_[At(pattern)] : Empty(); }

// --- The form of the slots ----------------------------------------------------

int TritonImage::ProgramSlotSize(int bank) const {
  // Size 0 means that there is no such bank; the fault methods test for it before they compare
  // sizes.
  if (!ValidProgramCell(bank, 0)) return 0;
  // Asked before the width, because a MOSS program has the same size in both widths.
  if (IsMossBank(profile_, bank)) return form::kMossProgram;
  return width_ == RecordWidth::Model ? profile_.ProgramRecordLength() : form::kProgram;
}

int TritonImage::CombiSlotSize(int bank) const {
  if (!ValidCombiCell(bank, 0)) return 0;
  return width_ == RecordWidth::Model ? profile_.CombiRecordLength() : form::kCombi;
}

std::string TritonImage::ProgramFault(int bank, std::string_view record) const {
  const int size = ProgramSlotSize(bank);
  if (size == 0) return "the image has no program bank " + std::to_string(bank);
  // The size is settled before the content, so ProgramRecordFault only gets records of the slot's
  // own size.
  if (record.size() != static_cast<std::size_t>(size)) return OtherSizeFault(profile_, true, bank, size, record.size(), false);
  return ProgramRecordFault(record);
}

std::string TritonImage::CombiFault(int bank, std::string_view record) const {
  const int size = CombiSlotSize(bank);
  if (size == 0) return "the image has no combination bank " + std::to_string(bank);
  if (record.size() != static_cast<std::size_t>(size)) return OtherSizeFault(profile_, false, bank, size, record.size(), false);
  return CombiRecordFault(record);
}

// Judges a size that several records share, so its text speaks of the bank's content in the
// plural. The content of the records is left to ProgramFault and CombiFault.
std::string TritonImage::BankSizeFault(bool programs, int bank, std::size_t recordSize) const {
  const int size = programs ? ProgramSlotSize(bank) : CombiSlotSize(bank);
  if (size == 0) return std::string("the image has no ") + (programs ? "program" : "combination") + " bank " + std::to_string(bank);
  if (recordSize == static_cast<std::size_t>(size)) return {};
  return OtherSizeFault(profile_, programs, bank, size, recordSize, true);
}

std::string TritonImage::DrumKitFault(std::string_view kit) { return DrumKitRecordFault(kit); }

std::string TritonImage::PatternFault(std::string_view pattern) {
  return ItemLibraryRecordFault(LibraryItem::Pattern, pattern);
}

// Only the length is checked, not the bytes. At the model's width the profile's one size counts;
// otherwise each size that form::IsGlobalSize accepts will do.
std::string TritonImage::GlobalFault(std::string_view global) const {
  const std::size_t n = global.size();
  if (width_ == RecordWidth::Model) {
    if (n == static_cast<std::size_t>(profile_.GlobalDataSize)) return {};
    return "global data of " + std::to_string(n) + " bytes; the " + profile_.ModelName + " has " +
           std::to_string(profile_.GlobalDataSize);
  }
  if (form::IsGlobalSize(n)) return {};
  return "global data of " + std::to_string(n) + " bytes; an image holds " + std::to_string(form::kGlobal) + " or " +
         std::to_string(form::kStudioGlobal);
}

// --- The gate -------------------------------------------------------------------

std::string TritonImage::PutProgram(int bank, int slot, Bytes record) {
  if (!ValidProgramCell(bank, slot)) return "the image has no program " + std::to_string(bank) + "/" + std::to_string(slot);
  if (std::string fault = ProgramFault(bank, record); !fault.empty())
    return "in program " + ImageSlotName(profile_, true, bank, slot) + ", " + fault;
  // The bank's presence flag stays as it is: a single record does not make its bank present,
  // unlike PutProgramBank and PutProgramSlots.
  MarkSlot(true, bank, slot, programs_[At(bank)][At(slot)], record);
  Enter(programs_[At(bank)][At(slot)], programStamps_[At(bank)][At(slot)], std::move(record));
  // Counted even when the record equals the one held, whereas the stamp and the edited mark then
  // stay as they were.
  ++changes_;
  return {};
}

std::string TritonImage::PutCombi(int bank, int slot, Bytes record) {
  if (!ValidCombiCell(bank, slot)) return "the image has no combination " + std::to_string(bank) + "/" + std::to_string(slot);
  if (std::string fault = CombiFault(bank, record); !fault.empty())
    return "in combination " + ImageSlotName(profile_, false, bank, slot) + ", " + fault;
  MarkSlot(false, bank, slot, combis_[At(bank)][At(slot)], record);
  Enter(combis_[At(bank)][At(slot)], combiStamps_[At(bank)][At(slot)], std::move(record));
  ++changes_;
  return {};
}

// Each check prepares the next: the bank must exist, then the count must be right, which makes
// records[0] below valid, then a size common to all records is judged, and last each record by
// itself.
std::string TritonImage::BankFault(bool programs, int bank, const std::vector<Bytes>& records) const {
  if (!(programs ? ValidProgramCell(bank, 0) : ValidCombiCell(bank, 0)))
    return std::string("the image has no ") + (programs ? "program" : "combination") + " bank " + std::to_string(bank);
  if (records.size() != static_cast<std::size_t>(kSlots))
    return "a bank holds 128 " + std::string(programs ? "programs" : "combinations") + ", not " +
           std::to_string(records.size());
  // A bank of records of another size is named by what it holds.
  if (std::all_of(records.begin(), records.end(), [&](const Bytes& r) { return r.size() == records[0].size(); }))
    if (std::string fault = BankSizeFault(programs, bank, records[0].size()); !fault.empty()) return fault;
  // Reached when the sizes are mixed or when all are right. The first faulty slot is named and the
  // rest are not looked at.
  for (int k = 0; k < kSlots; ++k) {
    const Bytes& r = records[At(k)];
    const std::string fault = programs ? ProgramFault(bank, r) : CombiFault(bank, r);
    if (!fault.empty())
      return std::string(programs ? "in program " : "in combination ") + ImageSlotName(profile_, programs, bank, k) +
             ", " + fault;
  }
  return {};
}

// The counterpart of BankFault for a part of a bank: the keys are slot numbers, and as the map is
// sorted, the lowest faulty slot is the one reported.
std::string TritonImage::SlotsFault(bool programs, int bank, const std::map<int, Bytes>& records) const {
  const std::string kind = programs ? "program" : "combination";
  if (!(programs ? ValidProgramCell(bank, 0) : ValidCombiCell(bank, 0)))
    return "the image has no " + kind + " bank " + std::to_string(bank);
  // Refusing an empty map keeps a bank from being marked present without a record, and makes
  // records.begin() below valid.
  if (records.empty()) return "no " + kind + "s";
  for (const auto& [slot, record] : records)
    if (slot < 0 || slot >= kSlots) return "the image has no " + kind + " " + std::to_string(bank) + "/" + std::to_string(slot);
  // Records all of another size are named by what they hold, as a bank's.
  const std::size_t size = records.begin()->second.size();
  // If 3 records all have the same wrong size, one sentence about the bank says it; if only one of
  // them differs, the loop below names its slot.
  if (std::all_of(records.begin(), records.end(), [size](const auto& r) { return r.second.size() == size; }))
    if (std::string fault = BankSizeFault(programs, bank, size); !fault.empty()) return fault;
  for (const auto& [slot, record] : records)
    if (const std::string fault = programs ? ProgramFault(bank, record) : CombiFault(bank, record); !fault.empty())
      return "in " + kind + " " + ImageSlotName(profile_, programs, bank, slot) + ", " + fault;
  return {};
}

// All 128 records are checked before the first is entered, so a refused bank leaves the image
// untouched, with no half-replaced bank.
std::string TritonImage::PutProgramBank(int bank, std::vector<Bytes> records) {
  if (std::string fault = BankFault(true, bank, records); !fault.empty()) return fault;
  for (int k = 0; k < kSlots; ++k) {
    // The record is still whole here; the next line moves it out of the vector, so these two must
    // not change places.
    MarkSlot(true, bank, k, programs_[At(bank)][At(k)], records[At(k)]);
    Enter(programs_[At(bank)][At(k)], programStamps_[At(bank)][At(k)], std::move(records[At(k)]));
  }
  // The GM banks are the instrument's own: held, never a bank of the image's.
  programPresent_[At(bank)] = GmBankNumberOfImageBank(profile_, bank) < 0;
  // A whole bank counts as one change, not as 128.
  ++changes_;
  return {};
}

std::string TritonImage::PutCombiBank(int bank, std::vector<Bytes> records) {
  if (std::string fault = BankFault(false, bank, records); !fault.empty()) return fault;
  for (int k = 0; k < kSlots; ++k) {
    MarkSlot(false, bank, k, combis_[At(bank)][At(k)], records[At(k)]);
    Enter(combis_[At(bank)][At(k)], combiStamps_[At(bank)][At(k)], std::move(records[At(k)]));
  }
  combiPresent_[At(bank)] = true;
  ++changes_;
  return {};
}

// Slots that are not named in the map keep what they hold, and the bank still counts as present
// afterwards. It may therefore be present with empty slots, which FormFault allows for.
std::string TritonImage::PutProgramSlots(int bank, std::map<int, Bytes> records) {
  if (std::string fault = SlotsFault(true, bank, records); !fault.empty()) return fault;
  for (auto& [slot, record] : records) {
    MarkSlot(true, bank, slot, programs_[At(bank)][At(slot)], record);
    Enter(programs_[At(bank)][At(slot)], programStamps_[At(bank)][At(slot)], std::move(record));
  }
  // As with a whole bank, the flag comes out false for a GM bank, though its slots are now filled.
  programPresent_[At(bank)] = GmBankNumberOfImageBank(profile_, bank) < 0;
  ++changes_;
  return {};
}

std::string TritonImage::PutCombiSlots(int bank, std::map<int, Bytes> records) {
  if (std::string fault = SlotsFault(false, bank, records); !fault.empty()) return fault;
  for (auto& [slot, record] : records) {
    MarkSlot(false, bank, slot, combis_[At(bank)][At(slot)], record);
    Enter(combis_[At(bank)][At(slot)], combiStamps_[At(bank)][At(slot)], std::move(record));
  }
  // Combinations have no GM banks, so the flag needs no condition here.
  combiPresent_[At(bank)] = true;
  ++changes_;
  return {};
}

// Any number that ValidDrumKit allows is taken; the model's last user kit is a limit only in
// PutNumberedDrumKits. The flag drumKitsPresent_ is not touched by a single kit.
std::string TritonImage::PutDrumKit(int kit, Bytes record) {
  if (!ValidDrumKit(kit)) return "the image has no drum kit " + std::to_string(kit);
  if (std::string fault = DrumKitFault(record); !fault.empty()) return "in drum kit " + Digits3(kit) + ", " + fault;
  MarkPlace(editedKits_, kit, drumKits_[At(kit)], record);
  Enter(drumKits_[At(kit)], drumKitStamps_[At(kit)], std::move(record));
  ++changes_;
  return {};
}

std::string TritonImage::PutNumberedDrumKits(std::map<int, Bytes> kits) {
  if (kits.empty()) return "no drum kits";
  // Numbers and forms are checked for all kits first, so that a fault in the last one cannot leave
  // the earlier ones already replaced.
  for (const auto& [k, kit] : kits) {
    if (k < 0 || k > LastDrumKit())
      return "the " + profile_.ModelName + " has no user drum kit " + Digits3(k) + " (its user kits are 000-" +
             Digits3(LastDrumKit()) + ")";
    if (std::string fault = DrumKitFault(kit); !fault.empty()) return "in drum kit " + Digits3(k) + ", " + fault;
  }
  for (auto& [k, kit] : kits) {
    MarkPlace(editedKits_, k, drumKits_[At(k)], kit);
    Enter(drumKits_[At(k)], drumKitStamps_[At(k)], std::move(kit));
  }
  // Kits not named in the map keep their content; the flag speaks for the kits as a whole.
  drumKitsPresent_ = true;
  ++changes_;
  return {};
}

// The position in the vector becomes the kit number, starting at 000. An empty vector ends as "no
// drum kits", and one that is too long is refused at the first number past the model's last kit.
std::string TritonImage::PutDrumKits(std::vector<Bytes> kits) {
  std::map<int, Bytes> numbered;
  for (std::size_t k = 0; k < kits.size(); ++k) numbered.emplace(static_cast<int>(k), std::move(kits[k]));
  return PutNumberedDrumKits(std::move(numbered));
}

// The number is an index into all patterns of the image, not a user pattern number as in
// PutNumberedPatterns.
std::string TritonImage::PutPattern(int pattern, Bytes record) {
  if (!ValidPattern(pattern)) return "the image has no pattern " + std::to_string(pattern);
  if (std::string fault = PatternFault(record); !fault.empty()) {
    // The fault speaks in user numbers where it can: if FirstUserPattern were 20, index 25 would
    // be "user pattern 005" and index 12 would be "pattern 12".
    const int user = pattern - profile_.FirstUserPattern;
    return (user >= 0 ? "in user pattern " + Digits3(user) : "in pattern " + std::to_string(pattern)) + ", " + fault;
  }
  MarkPlace(editedPatterns_, pattern, patterns_[At(pattern)], record);
  Enter(patterns_[At(pattern)], patternStamps_[At(pattern)], std::move(record));
  ++changes_;
  return {};
}

std::string TritonImage::PutNumberedPatterns(std::map<int, Bytes> patterns) {
  if (patterns.empty()) return "no patterns";
  // Added to each user number to get the image index: with 20 here, user pattern 3 goes to index
  // 23. A negative profile value counts as 0, so that the sum cannot fall below the user number.
  const int first = std::max(profile_.FirstUserPattern, 0);
  for (const auto& [n, pattern] : patterns) {
    // Two limits apply: the model's last user pattern, and the room in the image once the offset
    // is added.
    if (n < 0 || n > LastPattern() || !ValidPattern(first + n))
      return "the " + profile_.ModelName + " has no user pattern " + Digits3(n) + " (its user patterns are 000-" +
             Digits3(LastPattern()) + ")";
    if (std::string fault = PatternFault(pattern); !fault.empty()) return "in user pattern " + Digits3(n) + ", " + fault;
  }
  for (auto& [n, pattern] : patterns) {
    // Marks are kept under the image index, as in PutPattern, so both ways of writing a pattern
    // meet in the same mark.
    MarkPlace(editedPatterns_, first + n, patterns_[At(first + n)], pattern);
    Enter(patterns_[At(first + n)], patternStamps_[At(first + n)], std::move(pattern));
  }
  patternsPresent_ = true;
  ++changes_;
  return {};
}

// The position in the vector is the user pattern number; the offset to the image index is added in
// PutNumberedPatterns.
std::string TritonImage::PutPatterns(std::vector<Bytes> patterns) {
  std::map<int, Bytes> numbered;
  for (std::size_t n = 0; n < patterns.size(); ++n) numbered.emplace(static_cast<int>(n), std::move(patterns[n]));
  return PutNumberedPatterns(std::move(numbered));
}

std::string TritonImage::PutGlobal(Bytes global) {
  if (std::string fault = GlobalFault(global); !fault.empty()) return fault;
  // There is one global block, so key 0 stands for it wherever this map is used.
  MarkPlace(editedGlobal_, 0, global_, global);
  Enter(global_, globalStamp_, std::move(global));
  globalPresent_ = true;
  ++changes_;
  return {};
}

// The count goes up even if the bank does not exist and nothing is dropped.
void TritonImage::DropProgramBank(int bank) {
  ++changes_;
  if (!ValidProgramCell(bank, 0)) return;
  // Emptying goes through Enter, so a slot that held a record gets a new stamp, and one already
  // empty keeps its old stamp.
  for (int k = 0; k < kSlots; ++k) Enter(programs_[At(bank)][At(k)], programStamps_[At(bank)][At(k)], Bytes());
  programPresent_[At(bank)] = false;
  // Settled slot by slot, because the map of edited programs also holds the marks of other banks,
  // which have to stay.
  for (int k = 0; k < kSlots; ++k) SettleProgram(bank, k);
}

void TritonImage::DropCombiBank(int bank) {
  ++changes_;
  if (!ValidCombiCell(bank, 0)) return;
  for (int k = 0; k < kSlots; ++k) Enter(combis_[At(bank)][At(k)], combiStamps_[At(bank)][At(k)], Bytes());
  combiPresent_[At(bank)] = false;
  for (int k = 0; k < kSlots; ++k) SettleCombi(bank, k);
}

void TritonImage::DropDrumKits() {
  ++changes_;
  for (std::size_t k = 0; k < drumKits_.size(); ++k) Enter(drumKits_[k], drumKitStamps_[k], Bytes());
  drumKitsPresent_ = false;
  // All kits are gone, so the whole map can be cleared, unlike the per-slot settling of a dropped
  // bank.
  editedKits_.clear();
}

void TritonImage::DropPatterns() {
  ++changes_;
  for (std::size_t n = 0; n < patterns_.size(); ++n) Enter(patterns_[n], patternStamps_[n], Bytes());
  patternsPresent_ = false;
  editedPatterns_.clear();
}

void TritonImage::DropGlobal() {
  ++changes_;
  Enter(global_, globalStamp_, Bytes());
  globalPresent_ = false;
  editedGlobal_.clear();
}

void TritonImage::MarkSlot(bool programs, int bank, int slot, const Bytes& held, const Bytes& coming) {
  // Programs in the GM banks never get a mark here. The test applies to programs only, since the
  // same index in the combinations is an ordinary bank.
  if (held == coming || (programs && GmBankNumberOfImageBank(profile_, bank) >= 0)) return;
  MarkPlace(programs ? editedPrograms_ : editedCombis_, std::pair{bank, slot}, held, coming);
}

// Gives the places alone, without the records held before. TakeEdited accepts the same structure,
// but marks set from it have no former record.
TritonImage::EditedPlaces TritonImage::Edited() const {
  return {Keys(editedPrograms_), Keys(editedCombis_), Keys(editedKits_), Keys(editedPatterns_), GlobalEdited()};
}

// Replaces all marks by the given ones. Former records are not known, so each mark gets nullopt
// and stays until it is settled, whatever record is put there. Places that the image does not have
// and programs of GM banks are passed over without a word.
void TritonImage::TakeEdited(const EditedPlaces& places) {
  ++changes_;
  // SettleAll counts a change too, so changes_ rises by two here; a difference between two counts
  // is not a number of calls.
  SettleAll();
  for (const auto& [bank, slot] : places.Programs)
    if (ValidProgramCell(bank, slot) && GmBankNumberOfImageBank(profile_, bank) < 0)
      editedPrograms_.emplace(std::pair{bank, slot}, std::nullopt);
  for (const auto& [bank, slot] : places.Combis)
    if (ValidCombiCell(bank, slot)) editedCombis_.emplace(std::pair{bank, slot}, std::nullopt);
  for (const int kit : places.Kits)
    if (ValidDrumKit(kit)) editedKits_.emplace(kit, std::nullopt);
  for (const int pattern : places.Patterns)
    if (ValidPattern(pattern)) editedPatterns_.emplace(pattern, std::nullopt);
  if (places.Global) editedGlobal_.emplace(0, std::nullopt);
}

// Only the marks go; records and stamps stay. What the image holds now becomes the state that
// later changes are measured against.
void TritonImage::SettleAll() {
  ++changes_;
  editedPrograms_.clear();
  editedCombis_.clear();
  editedKits_.clear();
  editedPatterns_.clear();
  editedGlobal_.clear();
}

// Holds the records already in the image to the rules of the Put methods and returns the first
// fault, going through programs, combinations, kits, patterns and global data in that order.
std::string TritonImage::FormFault() const {
  for (int b = 0; b < kProgramBanks; ++b)
    for (int k = 0; k < kSlots; ++k) {
      const Bytes& r = programs_[At(b)][At(k)];
      // A slot may hold nothing (a bank not held, or held in part).
      if (r.empty()) continue;
      if (std::string fault = ProgramFault(b, r); !fault.empty())
        return "program " + ImageSlotName(profile_, true, b, k) + ": " + fault;
    }
  for (int b = 0; b < kCombiBanks; ++b)
    for (int k = 0; k < kSlots; ++k) {
      const Bytes& r = combis_[At(b)][At(k)];
      if (r.empty()) continue;
      if (std::string fault = CombiFault(b, r); !fault.empty())
        return "combination " + ImageSlotName(profile_, false, b, k) + ": " + fault;
    }
  for (int k = 0; k < kMaxDrumKits; ++k)
    if (!drumKits_[At(k)].empty())
      if (std::string fault = DrumKitFault(drumKits_[At(k)]); !fault.empty()) return "drum kit " + Digits3(k) + ": " + fault;
  for (int n = 0; n < kMaxPatterns; ++n)
    if (!patterns_[At(n)].empty())
      if (std::string fault = PatternFault(patterns_[At(n)]); !fault.empty())
        return "pattern " + std::to_string(n) + ": " + fault;
  // Here the flag decides and not the bytes: global data marked present goes to the size check
  // even if it is empty.
  if (globalPresent_) return GlobalFault(global_);
  return {};
}

// Takes over content, flags and titles of the other image, but neither its stamps nor its edited
// marks: both are worked out against what this image held. Width and model must agree, because
// slot sizes and bank numbering depend on them, and this is tested before anything changes.
std::string TritonImage::TakeWhole(TritonImage other) {
  if (other.width_ != width_) return "an image of another width";
  if (other.profile_.ModelCode != profile_.ModelCode || other.profile_.IsExtreme != profile_.IsExtreme)
    return "an image of another model";
  // What the other image brings is edited where it differs from what was here.
  for (int b = 0; b < kProgramBanks; ++b)
    for (int k = 0; k < kSlots; ++k) MarkSlot(true, b, k, programs_[At(b)][At(k)], other.programs_[At(b)][At(k)]);
  for (int b = 0; b < kCombiBanks; ++b)
    for (int k = 0; k < kSlots; ++k) MarkSlot(false, b, k, combis_[At(b)][At(k)], other.combis_[At(b)][At(k)]);
  // The records may be moved out of the other image only now, as the marking loops above still had
  // to read them.
  for (int b = 0; b < kProgramBanks; ++b)
    for (int k = 0; k < kSlots; ++k)
      Enter(programs_[At(b)][At(k)], programStamps_[At(b)][At(k)], std::move(other.programs_[At(b)][At(k)]));
  // The flags replace the old ones and are not merged, so a bank present here but not there is no
  // longer present afterwards.
  programPresent_ = std::move(other.programPresent_);
  for (int b = 0; b < kCombiBanks; ++b)
    for (int k = 0; k < kSlots; ++k)
      Enter(combis_[At(b)][At(k)], combiStamps_[At(b)][At(k)], std::move(other.combis_[At(b)][At(k)]));
  combiPresent_ = std::move(other.combiPresent_);
  // Kits, patterns and global data follow the same order: all are marked first, while both sides
  // are still whole, and moved after that.
  for (std::size_t k = 0; k < drumKits_.size(); ++k)
    MarkPlace(editedKits_, static_cast<int>(k), drumKits_[k], other.drumKits_[k]);
  for (std::size_t n = 0; n < patterns_.size(); ++n)
    MarkPlace(editedPatterns_, static_cast<int>(n), patterns_[n], other.patterns_[n]);
  MarkPlace(editedGlobal_, 0, global_, other.global_);
  for (std::size_t k = 0; k < drumKits_.size(); ++k)
    Enter(drumKits_[k], drumKitStamps_[k], std::move(other.drumKits_[k]));
  drumKitsPresent_ = other.drumKitsPresent_;
  for (std::size_t n = 0; n < patterns_.size(); ++n)
    Enter(patterns_[n], patternStamps_[n], std::move(other.patterns_[n]));
  patternsPresent_ = other.patternsPresent_;
  Enter(global_, globalStamp_, std::move(other.global_));
  globalPresent_ = other.globalPresent_;
  DrumKitSectionLength = other.DrumKitSectionLength;
  PatternSectionLength = other.PatternSectionLength;
  GlobalSize = other.GlobalSize;
  ShownProgramBank = other.ShownProgramBank;
  ShownCombiBank = other.ShownCombiBank;
  FileTitle = std::move(other.FileTitle);
  ProgramBankTitle = std::move(other.ProgramBankTitle);
  MossBankTitle = std::move(other.MossBankTitle);
  CombiBankTitle = std::move(other.CombiBankTitle);
  DrumKitTitle = std::move(other.DrumKitTitle);
  PatternTitle = std::move(other.PatternTitle);
  GlobalTitle = std::move(other.GlobalTitle);
  LeftOutNote = std::move(other.LeftOutNote);
  ++changes_;
  return {};
}

// Looks at the records and at the flags, so a part that is marked present without a single record
// already makes the answer false.
bool TritonImage::HoldsNothing() const {
  const auto none = [](const std::vector<Bytes>& records) {
    return std::all_of(records.begin(), records.end(), [](const Bytes& r) { return r.empty(); });
  };
  return std::all_of(programs_.begin(), programs_.end(), none) && std::all_of(combis_.begin(), combis_.end(), none) &&
         none(drumKits_) && none(patterns_) && global_.empty() &&
         std::none_of(programPresent_.begin(), programPresent_.end(), [](bool b) { return b; }) &&
         std::none_of(combiPresent_.begin(), combiPresent_.end(), [](bool b) { return b; }) && !drumKitsPresent_ &&
         !patternsPresent_ && !globalPresent_;
}

// Held records were checked against the sizes and bank numbers of the present profile and might
// not fit another, so the profile is exchanged only while nothing is held. The caller learns from
// false that the old one stays.
bool TritonImage::TakeModel(const ModelProfile& p) {
  if (!HoldsNothing()) return false;
  profile_ = p;
  return true;
}

// --- Bank indexes ---------------------------------------------------------------

int GmBankImageIndex(const ModelProfile& p) { return p.ProgramBankCount; }

// Number 0 is the main GM bank, directly after the model's own banks. The numbers from 1 to
// kGmDrumBank lie in a row from kFirstGmVariationImageBank, so 1 gives that bank itself and 3 the
// one two further on.
int GmImageBank(const ModelProfile& p, int g) {
  if (g == 0) return GmBankImageIndex(p);
  if (p.IsLE() || g < 1 || g > kGmDrumBank) return -1;  // the LE has no variation banks
  return kFirstGmVariationImageBank + g - 1;
}

// The reverse of GmImageBank, with -1 for a bank that is not GM. The main GM bank is tested before
// the LE is ruled out, because the LE has that one too.
int GmBankNumberOfImageBank(const ModelProfile& p, int bank) {
  if (bank == GmBankImageIndex(p)) return 0;
  if (p.IsLE()) return -1;
  if (bank >= kFirstGmVariationImageBank && bank < kFirstGmVariationImageBank + kGmDrumBank)
    return bank - kFirstGmVariationImageBank + 1;
  return -1;
}

int ExbProgramImageBank(const ModelProfile& p, int i) {
  if (i < 0 || i >= p.ExbBankCount) return -1;
  // The + 1 steps over the GM bank: with 5 program banks, these are 0-4, GM is 5, and the first
  // EXB bank is 6.
  const int bank = p.ProgramBankCount + 1 + i;
  // An EXB bank that would run into the GM variation banks has no place in the image.
  return bank < kFirstGmVariationImageBank ? bank : -1;
}

int ExbCombiImageBank(const ModelProfile& p, int i) {
  if (i < 0 || i >= p.ExbBankCount) return -1;
  // No + 1 here, as no GM bank lies between the model's own combination banks and the EXB ones.
  const int bank = p.CombiBankCount + i;
  return bank < TritonImage::kCombiBanks ? bank : -1;
}

// Works out the number and lets ExbProgramImageBank confirm it. With 5 program banks, bank 7 gives
// 1, which leads back to 7 and is returned; bank 5, the GM bank, gives -1, which does not lead
// back.
int ExbNumberOfProgramImageBank(const ModelProfile& p, int bank) {
  const int i = bank - p.ProgramBankCount - 1;
  return ExbProgramImageBank(p, i) == bank ? i : -1;
}

// SysEx numbers leave no gap for the GM bank, while the image does: with 5 program banks, SysEx
// bank 5 is the first EXB bank and becomes image bank 6.
int ProgramImageBankOfSysex(const ModelProfile& p, int sysexBank) {
  if (sysexBank < 0) return -1;
  if (sysexBank < p.ProgramBankCount) return sysexBank;
  return ExbProgramImageBank(p, sysexBank - p.ProgramBankCount);
}

// For combinations both numberings agree, so a valid number comes back unchanged; the detour
// through ExbCombiImageBank checks that the model has that EXB bank.
int CombiImageBankOfSysex(const ModelProfile& p, int sysexBank) {
  if (sysexBank < 0) return -1;
  if (sysexBank < p.CombiBankCount) return sysexBank;
  return ExbCombiImageBank(p, sysexBank - p.CombiBankCount);
}

int ExbNumberOfCombiImageBank(const ModelProfile& p, int bank) {
  const int i = bank - p.CombiBankCount;
  return ExbCombiImageBank(p, i) == bank ? i : -1;
}

// On the LE the same index is treated like any other bank.
bool IsMossBank(const ModelProfile& p, int bank) { return !p.IsLE() && bank == kMossBank; }

// Gives the sizes that ProgramSlotSize has at the model's width, for callers that have a profile
// but no image.
int ProgramBankRecordSize(const ModelProfile& p, int bank) {
  if (!TritonImage::ValidProgramCell(bank, 0)) return 0;
  if (IsMossBank(p, bank)) return form::kMossProgram;
  return p.ProgramRecordLength();
}

int CombiBankRecordSize(const ModelProfile& p, int bank) {
  if (!TritonImage::ValidCombiCell(bank, 0)) return 0;
  return p.CombiRecordLength();
}

namespace {

// The letter of an EXB bank: "EXB-A" on, or "H" on on the Triton Extreme.
std::string ExbLetter(const ModelProfile& p, int exb) {
  // Bank 1 is "I" on the Extreme and "EXB-B" on the others.
  return p.IsExtreme ? std::string(1, static_cast<char>('H' + exb)) : std::string("EXB-") + static_cast<char>('A' + exb);
}

}  // namespace

std::string ImageBankName(const ModelProfile& p, bool programs, int bank) {
  // EXB banks are asked for first, because the plain letter would be wrong for them: with 5
  // program banks, the first EXB bank has index 6, which the letter rule below would call G.
  const int exb = programs ? ExbNumberOfProgramImageBank(p, bank) : ExbNumberOfCombiImageBank(p, bank);
  if (exb >= 0) return "Bank " + ExbLetter(p, exb);
  if (programs) {
    const int g = GmBankNumberOfImageBank(p, bank);
    if (g == 0) return "Bank GM";
    // Has to stand before the test for g > 0, which would otherwise name the drum bank as a
    // variation bank.
    if (g == kGmDrumBank) return "GM drum bank";
    if (g > 0) return "GM variation bank " + std::to_string(g);
  }
  // Letters reach only from A to Z; an index outside them is shown as a number.
  if (bank >= 0 && bank < 26) return std::string("Bank ") + static_cast<char>('A' + bank);
  return "bank " + std::to_string(bank);
}

std::string ImageSlotName(const ModelProfile& p, bool programs, int bank, int slot) {
  const int exb = programs ? ExbNumberOfProgramImageBank(p, bank) : ExbNumberOfCombiImageBank(p, bank);
  if (exb >= 0) return ExbLetter(p, exb) + Digits3(slot);
  // GM programs are counted from 1, so slot 0 is "g001" and slot 127 is "g128". All GM banks share
  // this form, so the name does not tell which of them is meant.
  if (programs && GmBankNumberOfImageBank(p, bank) >= 0) return "g" + Digits3(slot + 1);
  if (bank >= 0 && bank < 26) return static_cast<char>('A' + bank) + Digits3(slot);
  // Without a letter for the bank, only the slot number is left.
  return Digits3(slot);
}

}  // namespace pel
