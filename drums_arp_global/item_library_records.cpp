/*
 * Decides whether bytes hold drum sound or pattern library items, and splits a library file's
 * content into items. A record is checked for its size, then for its fields; a file is checked for
 * a whole number of items, then item by item. Each check gives its fault as text, empty for none,
 * and the yes/no tests and the parser rest on that same text, so they cannot disagree.
 */
#include "drums_arp_global/item_library_records.h"

#include <utility>

#include "app/library_files.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/item_library.h"
#include "drums_arp_global/pattern_model.h"

namespace pel {
namespace {

constexpr int kHighestMemoryCode = 127;     // one 7-bit value
constexpr int kHighestSampleNumber = 16383;  // one 14-bit value
constexpr int kHighestGate = 101;            // legato

std::string DrumKeyFault(std::string_view record) {
  static constexpr struct {
    int memory;
    int number;
    const char* layer;
  } kLayers[] = {{1, 3, "high"}, {13, 15, "low"}};
  // The high layer is read first and the first fault ends the check, so an item with faults in
  // both layers names only the high one.
  for (const auto& l : kLayers) {
    const int memory = rec::Get(record, l.memory);
    if (memory > kHighestMemoryCode)
      return std::string("the ") + l.layer + " sample's memory code is " + std::to_string(memory) +
             " (memory codes run to " + std::to_string(kHighestMemoryCode) + ")";
    // Two bytes can hold more than 14 bits: 40h 00h reads as 16384, one past the limit, and is
    // refused.
    const int number = rec::GetWordBE(record, l.number);
    if (number > kHighestSampleNumber)
      return std::string("the ") + l.layer + " sample's number is " + std::to_string(number) +
             " (sample numbers run to " + std::to_string(kHighestSampleNumber) + ")";
  }
  return {};
}

std::string PatternFault(std::string_view record) {
  const int length = rec::Get(record, kPatternLengthByte);
  if (length > kPatternSteps)
    return "the length is " + std::to_string(length) + " steps (at most " + std::to_string(kPatternSteps) + ")";
  // All the steps are checked, also those past the pattern's length. A gate of 101 passes and 102
  // does not.
  for (int s = 0; s < kPatternSteps; ++s) {
    const int gate = rec::Get(record, PatternStepByte(s, 2));
    if (gate > kHighestGate)
      return "the gate of step " + std::to_string(s + 1) + " is " + std::to_string(gate) + " (gates run to " +
             std::to_string(kHighestGate) + ")";
  }
  return {};
}

std::string ItemWord(const LibraryKind& kind) { return kind.Drums ? "drum sound" : "pattern"; }

}  // namespace

std::string ItemLibraryRecordFault(const LibraryKind& kind, std::string_view record) {
  // The size comes first because the field checks read fixed positions that a shorter record may
  // not have.
  if (record.size() != static_cast<std::size_t>(kind.ItemSize))
    return "it is " + std::to_string(record.size()) + " bytes long, not " + std::to_string(kind.ItemSize);
  return kind.Drums ? DrumKeyFault(record) : PatternFault(record);
}

bool IsDrumLibraryRecord(std::string_view record) {
  return ItemLibraryRecordFault(DrumLibraryKind(), record).empty();
}

bool IsPatternLibraryRecord(std::string_view record) {
  return ItemLibraryRecordFault(PatternLibraryKind(), record).empty();
}

std::string ItemLibraryFault(const LibraryKind& kind, std::string_view content) {
  const auto size = static_cast<std::size_t>(kind.ItemSize);
  // ItemSize divides here and must not be 0. Empty content passes, as a library of no items.
  if (content.size() % size != 0)
    return "its " + std::to_string(content.size()) + " bytes are not a whole number of " + ItemWord(kind) + "s of " +
           std::to_string(kind.ItemSize) + " bytes";
  const std::size_t count = content.size() / size;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string fault = ItemLibraryRecordFault(kind, content.substr(i * size, size));
    if (!fault.empty())
      return "in " + ItemWord(kind) + " " + std::to_string(i + 1) + " of its " + std::to_string(count) + ", " + fault;
  }
  return {};
}

// Gives nullopt on a fault but an empty list for empty content, so callers must tell the two
// apart. why may be null and is written only on a fault.
std::optional<std::vector<Bytes>> ParseItemLibrary(const LibraryKind& kind, std::string_view content,
                                                   std::string* why) {
  std::string fault = ItemLibraryFault(kind, content);
  if (!fault.empty()) {
    if (why) *why = std::move(fault);
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(kind.ItemSize);
  std::vector<Bytes> items;
  items.reserve(content.size() / size);
  for (std::size_t at = 0; at < content.size(); at += size) items.emplace_back(content.substr(at, size));
  return items;
}

std::string NotAnItemLibraryMessage(const LibraryKind& kind, const std::string& path, const std::string& why) {
  return LibraryNotLoadedMessage(path, "This is not a " + ItemWord(kind) + " library file: " + why + ".");
}

}  // namespace pel
