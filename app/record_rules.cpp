/*
 * Tests raw records against the ranges their fields may hold and puts the first breach it meets
 * into words. A check returns an empty string for a record that passes, else a lower-case phrase
 * without a full stop, so that a caller can set it inside a longer sentence. Most checks settle
 * the record's size before they read a field, because the size decides where the fields lie. For a
 * library file, ParseItemLibrary cuts out items once RecordsFault has passed the whole content,
 * record by record. Nothing is kept between calls.
 */
#include "app/record_rules.h"

#include <utility>

#include "app/library_files.h"
#include "app/record_forms.h"
#include "app/record_layouts.h"

namespace pel {
namespace {

constexpr int kHighestMemoryCode = 127;     // one 7-bit value
constexpr int kHighestSampleNumber = 16383;  // one 14-bit value
constexpr int kHighestGate = 101;            // legato

// Reads nothing past byte 16, so a bare 32-byte key and a 112-byte library record both serve; the
// caller has settled the size. The high layer is tested first and hides a fault in the low one.
// Bytes 3-4 holding 40h 00h make 16384, one past the last sample number.
std::string DrumKeyFault(std::string_view record) {
  static constexpr struct {
    int memory;
    int number;
    const char* layer;
  } kLayers[] = {{1, 3, "high"}, {13, 15, "low"}};
  for (const auto& l : kLayers) {
    const int memory = rec::Get(record, l.memory);
    if (memory > kHighestMemoryCode)
      return std::string("the ") + l.layer + " sample's memory code is " + std::to_string(memory) +
             " (memory codes run to " + std::to_string(kHighestMemoryCode) + ")";
    const int number = rec::GetWordBE(record, l.number);
    if (number > kHighestSampleNumber)
      return std::string("the ") + l.layer + " sample's number is " + std::to_string(number) +
             " (sample numbers run to " + std::to_string(kHighestSampleNumber) + ")";
  }
  return {};
}

// The gates lie at bytes 34, 40 and so on to 316, inside the 320 bytes the caller has made sure
// of.
std::string PatternFault(std::string_view record) {
  const int length = rec::Get(record, kPatternLengthByte);
  if (length > kPatternSteps)
    return "the length is " + std::to_string(length) + " steps (at most " + std::to_string(kPatternSteps) + ")";
  for (int s = 0; s < kPatternSteps; ++s) {
    const int gate = rec::Get(record, PatternStepByte(s, 2));
    if (gate > kHighestGate)
      return "the gate of step " + std::to_string(s + 1) + " is " + std::to_string(gate) + " (gates run to " +
             std::to_string(kHighestGate) + ")";
  }
  return {};
}

constexpr int kHighestEffectType = 102;
constexpr int kEffectTypeByte = 17;  // in an effect block
constexpr int kInsertSlots = 5;

// The effect type byte of effect slot k (0-4 the insert effects, 5 and 6 the
// master effects) of a program or combination, full or compact (the Triton
// LE's, which keep one insert effect: slot 0, then the master effects).
constexpr int EffectTypeByte(int k, bool compact) {
  constexpr int kFirstBlock = 17;
  const int inserts = compact ? 1 : kInsertSlots;
  // In the full form slot 5 gives 17 + 120 + 16 = 153, in the compact form 17 + 24 + 16 = 57: the
  // 96 bytes between them are form::kCompactGap. Compact slots 1-4 must not be asked for: slot 1
  // would also give 57, the type byte of master effect 1.
  if (k < kInsertSlots) return kFirstBlock + form::kInsertEffect * k + kEffectTypeByte - 1;
  return kFirstBlock + form::kInsertEffect * inserts + form::kMasterEffect * (k - kInsertSlots) + kEffectTypeByte - 1;
}

// Tells the forms apart for programs and combinations alone; any other size counts as full, so the
// size must have been accepted first.
bool IsCompact(std::size_t size) {
  return size == static_cast<std::size_t>(form::kLeProgram) || size == static_cast<std::size_t>(form::kLeCombi);
}

// Every record read, written or sent passes here: nothing is built unless a
// slot holds a type past the last.
std::string EffectTypesFault(std::string_view record, bool compact) {
  for (int k = 0; k < kInsertSlots + 2; ++k) {
    if (compact && k > 0 && k < kInsertSlots) continue;
    // The top bit is left out of the test: a byte of 230 counts as type 102 and passes, 231 counts
    // as 103 and does not.
    const int type = rec::Get(record, EffectTypeByte(k, compact)) % 128;
    if (type > kHighestEffectType) return EffectTypeFault(type, EffectSlotName(k, compact));
  }
  return {};
}

std::string SizeFault(std::string_view record) { return "it is " + std::to_string(record.size()) + " bytes long"; }

std::string Digits3(std::size_t n) {
  std::string t = std::to_string(n);
  // 7 becomes "007" and 1000 stays as it is; without the test, 3 less a longer size would wrap
  // round to a huge unsigned count.
  return std::string(t.size() < 3 ? 3 - t.size() : 0, '0') + t;
}

}  // namespace

std::string ProgramRecordFault(std::string_view record) {
  if (!form::IsProgramSize(record.size())) return SizeFault(record);
  return EffectTypesFault(record, IsCompact(record.size()));
}

std::string CombiRecordFault(std::string_view record) {
  if (!form::IsCombiSize(record.size())) return SizeFault(record);
  return EffectTypesFault(record, IsCompact(record.size()));
}

// The set-up's length is not tested here, and the caller must say which form it has: IsCompact
// would take 576 bytes for a full record.
std::string SongSetupRecordFault(std::string_view setup, bool compact) { return EffectTypesFault(setup, compact); }

bool IsEffectType(int type) { return type >= 0 && type <= kHighestEffectType; }

std::string EffectTypeFault(int type, const std::string& slot) {
  if (IsEffectType(type)) return {};
  return "the type of " + slot + " is " + std::to_string(type) + " (effect types run to " +
         std::to_string(kHighestEffectType) + ")";
}

std::string EffectSlotName(int slot, bool oneInsert) {
  // Master effects are slots 5 and 6 in both forms, so this test comes before `oneInsert` is
  // looked at.
  if (slot >= kInsertSlots) return "master effect " + std::to_string(slot - kInsertSlots + 1);
  return oneInsert ? "the insert effect" : "insert effect " + std::to_string(slot + 1);
}

std::string EffectBlockFault(std::string_view block, std::size_t size, const std::string& slot) {
  if (block.size() != size)
    return "it is " + std::to_string(block.size()) + " bytes long, not the " + std::to_string(size) + " of " + slot;
  // Byte 17 lies within both the 20-byte and the 24-byte block, so one position serves either
  // kind.
  return EffectTypeFault(rec::Get(block, kEffectTypeByte) % 128, slot);
}

std::string SingleEffectRecordFault(std::string_view record) {
  if (record.size() != static_cast<std::size_t>(form::kSingleEffect))
    return "it is " + std::to_string(record.size()) + " bytes long, not " + std::to_string(form::kSingleEffect);
  return EffectTypeFault(rec::Get(record, kEffectTypeByte) % 128, "the effect");
}

int LibraryItemSize(LibraryItem item) {
  // Whatever is not a drum sound is taken for a pattern, here and in the word and the rule below;
  // a new kind of item needs its own case in each.
  return item == LibraryItem::DrumSound ? form::kDrumLibraryRecord : form::kPattern;
}

std::string LibraryItemWord(LibraryItem item) { return item == LibraryItem::DrumSound ? "drum sound" : "pattern"; }

std::string ItemLibraryRecordFault(LibraryItem item, std::string_view record) {
  const int size = LibraryItemSize(item);
  if (record.size() != static_cast<std::size_t>(size))
    return "it is " + std::to_string(record.size()) + " bytes long, not " + std::to_string(size);
  return item == LibraryItem::DrumSound ? DrumKeyFault(record) : PatternFault(record);
}

std::string DrumKitRecordFault(std::string_view kit) {
  if (kit.size() != static_cast<std::size_t>(form::kDrumKit))
    return "it is " + std::to_string(kit.size()) + " bytes long, not " + std::to_string(form::kDrumKit);
  for (int key = 0; key < kDrumKeyCount; ++key) {
    // DrumKeyStart counts from 1 and substr from 0: key 36 starts at byte 1169, offset 1168.
    const std::string fault = DrumKeyFault(kit.substr(static_cast<std::size_t>(DrumKeyStart(key) - 1), form::kDrumKey));
    if (!fault.empty()) return "key " + std::to_string(key) + ": " + fault;
  }
  return {};
}

bool IsDrumLibraryRecord(std::string_view record) {
  return ItemLibraryRecordFault(LibraryItem::DrumSound, record).empty();
}

bool IsPatternLibraryRecord(std::string_view record) {
  return ItemLibraryRecordFault(LibraryItem::Pattern, record).empty();
}

std::string RecordsFault(std::string_view content, int recordSize, const std::string& word,
                         const std::function<std::string(std::string_view)>& fault, int first) {
  const auto size = static_cast<std::size_t>(recordSize);
  // `recordSize` must be above zero, as it divides here. Empty content passes as zero records.
  if (content.size() % size != 0)
    return "its " + std::to_string(content.size()) + " bytes are not a whole number of " + word + "s of " +
           std::to_string(recordSize) + " bytes";
  const std::size_t count = content.size() / size;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string why = fault(content.substr(i * size, size));
    // The record at index 3 is named "003" when `first` is 0 and "4" when it is 1. The first
    // faulty record ends the search.
    if (!why.empty())
      return "in " + word + " " + (first == 0 ? Digits3(i) : std::to_string(i + static_cast<std::size_t>(first))) +
             " of its " + std::to_string(count) + ", " + why;
  }
  return {};
}

std::string ItemLibraryFault(LibraryItem item, std::string_view content) {
  return RecordsFault(content, LibraryItemSize(item), LibraryItemWord(item),
                      [item](std::string_view record) { return ItemLibraryRecordFault(item, record); });
}

// An empty file gives an empty list, not nullopt, so callers must tell the two apart. `why` is
// left untouched on success.
std::optional<std::vector<Bytes>> ParseItemLibrary(LibraryItem item, std::string_view content, std::string* why) {
  std::string fault = ItemLibraryFault(item, content);
  if (!fault.empty()) {
    if (why) *why = std::move(fault);
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(LibraryItemSize(item));
  std::vector<Bytes> items;
  items.reserve(content.size() / size);
  // Each cut is a full item only because the check above refused any content with a remainder.
  for (std::size_t at = 0; at < content.size(); at += size) items.emplace_back(content.substr(at, size));
  return items;
}

std::string NotAnItemLibraryMessage(LibraryItem item, const std::string& path, const std::string& why) {
  return LibraryNotLoadedMessage(path, "This is not a " + LibraryItemWord(item) + " library file: " + why + ".");
}

}  // namespace pel
