// The value texts the program engine writes into its views: the shared
// formatters, the name tables, pattern and drum kit names. Behind one
// interface so the engine's choice of text can be tested on its own.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pel {

enum class TextKind {
  // Formatters.
  Pan, BusSelect, OutputBus, MfxRouting, MfxChainOutput, MemoryPrefix, ProgramMode, PolyMono, Priority,
  ToggleMoment, FilterType, KeyName, NoteName, KeyStep, OctaveFoot, Tenths, LfoResolution, DelayTime,
  NoteResolution,
  // Name tables.
  EffectTypeName, LfoWaveName, AmsSourceName, ScaleTypeName, SwAssignName, KnobAssignName, DmodSourceName,
  ProgramCategoryName,
  // Names of other items.
  PatternName, DrumKitName,
};

class ProgramTexts {
 public:
  virtual ~ProgramTexts() = default;
  // The text of a value; a value outside a table gives "" (or the number
  // where the formatter shows numbers).
  virtual std::string Text(TextKind kind, int value) const = 0;
  // The name of multisample n in memory code `memory` (0 ROM, 1 RAM, 2.. EXB).
  virtual std::string MultisampleName(int n, int memory) const = 0;
};

// The decimal text of a number as the value labels show it: a leading blank
// when it is 0 or more (" 64", "-12").
std::string ValueText(int v);
// The plain decimal text ("64", "-12").
std::string Decimal(int v);

// Whether multisample n lies beyond the last index of memory code `memory`
// (`lastIndex` by memory code); a memory code outside the table counts as beyond.
bool BeyondLastMultisample(std::span<const int> lastIndex, int memory, int n);
// The caption of multisample n of memory `memory`: the memory's prefix, then
// the sample's name, or its number when it lies beyond the memory's last index.
std::string MultisampleCaption(const ProgramTexts& texts, std::span<const int> lastIndex, int memory, int n);

}  // namespace pel
