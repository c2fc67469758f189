/*
 * Builds short display texts from numbers and codes. A multisample caption starts with a memory
 * prefix and goes on with the name or, when a range check finds the number past the last known
 * one, with the plain number. The other helpers pad a number and name a text kind. Nothing here
 * keeps state, so the order of calls does not matter.
 */
#include "program/program_texts.h"

#include <cstdio>

namespace pel {

// Pads with zeros but does not cut: 7 gives 007, and 1234 stays 1234.
std::string ThreeDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", v);
  return buf;
}

// The table holds the last valid number, not a count, so n equal to it is still inside. A memory
// without an entry counts as beyond.
bool BeyondLastMultisample(std::span<const int> lastIndex, int memory, int n) {
  if (memory < 0 || static_cast<std::size_t>(memory) >= lastIndex.size()) return true;
  return n > lastIndex[static_cast<std::size_t>(memory)];
}

std::string MultisampleCaption(const ProgramTexts& texts, std::span<const int> lastIndex, int memory, int n) {
  const std::string prefix = texts.Text(TextKind::MemoryPrefix, memory);
  if (BeyondLastMultisample(lastIndex, memory, n)) return prefix + std::to_string(n);
  return prefix + texts.MultisampleName(n, memory);
}

// With no default label, a compiler can warn about a kind without a case.
std::string_view TextKindName(TextKind k) {
  switch (k) {
    case TextKind::Pan: return "Pan";
    case TextKind::BusSelect: return "BusSelect";
    case TextKind::OutputBus: return "OutputBus";
    case TextKind::MfxRouting: return "MfxRouting";
    case TextKind::MfxChainOutput: return "MfxChainOutput";
    case TextKind::MemoryPrefix: return "MemoryPrefix";
    case TextKind::ProgramMode: return "ProgramMode";
    case TextKind::PolyMono: return "PolyMono";
    case TextKind::Priority: return "Priority";
    case TextKind::ToggleMoment: return "ToggleMoment";
    case TextKind::FilterType: return "FilterType";
    case TextKind::KeyName: return "KeyName";
    case TextKind::NoteName: return "NoteName";
    case TextKind::KeyStep: return "KeyStep";
    case TextKind::OctaveFoot: return "OctaveFoot";
    case TextKind::Tenths: return "Tenths";
    case TextKind::LfoResolution: return "LfoResolution";
    case TextKind::DelayTime: return "DelayTime";
    case TextKind::NoteResolution: return "NoteResolution";
    case TextKind::EffectTypeName: return "EffectTypeName";
    case TextKind::LfoWaveName: return "LfoWaveName";
    case TextKind::AmsSourceName: return "AmsSourceName";
    case TextKind::ScaleTypeName: return "ScaleTypeName";
    case TextKind::SwAssignName: return "SwAssignName";
    case TextKind::KnobAssignName: return "KnobAssignName";
    case TextKind::DmodSourceName: return "DmodSourceName";
    case TextKind::ProgramCategoryName: return "ProgramCategoryName";
    case TextKind::PatternName: return "PatternName";
    case TextKind::DrumKitName: return "DrumKitName";
  }
  return "?";
}

}  // namespace pel
