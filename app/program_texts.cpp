/*
 * Formats numbers for the value labels and captions a multisample by its name or, beyond the last
 * index of its memory, by its number.
 */
#include "app/program_texts.h"

namespace pel {

std::string ValueText(int v) { return v >= 0 ? " " + std::to_string(v) : std::to_string(v); }
std::string Decimal(int v) { return std::to_string(v); }

bool BeyondLastMultisample(std::span<const int> lastIndex, int memory, int n) {
  if (memory < 0 || static_cast<std::size_t>(memory) >= lastIndex.size()) return true;
  // The last index itself is still inside: where it is 10, sample 10 gets its name and 11 its
  // number.
  return n > lastIndex[static_cast<std::size_t>(memory)];
}

std::string MultisampleCaption(const ProgramTexts& texts, std::span<const int> lastIndex, int memory, int n) {
  const std::string prefix = texts.Text(TextKind::MemoryPrefix, memory);
  if (BeyondLastMultisample(lastIndex, memory, n)) return prefix + std::to_string(n);
  return prefix + texts.MultisampleName(n, memory);
}

}  // namespace pel
