/*
 * Turns a kind and a number into display text by one of three routes: a formatter, a name table,
 * or a lookup in the editor image. Nothing is cached, so each call reads the state as it is at
 * that moment. The object keeps only a reference to that state, which must therefore outlive it.
 */
#include "program/standard_program_texts.h"

#include "app/formatters.h"
#include "app/item_names.h"
#include "app/name_tables.h"
#include "effects/effect_formatters.h"

namespace pel {

std::string StandardProgramTexts::Text(TextKind kind, int v) const {
  const NameTables& n = state_.Names;
  switch (kind) {
    case TextKind::Pan: return FormatPan(v);
    case TextKind::BusSelect: return FormatBusSelect(v);
    case TextKind::OutputBus: return FormatOutputBus(v);
    case TextKind::MfxRouting: return FormatMfxRouting(v);
    case TextKind::MfxChainOutput: return FormatMfxChainOutput(v);
    case TextKind::MemoryPrefix: return FormatMemoryPrefix(v);
    case TextKind::ProgramMode: return FormatProgramMode(v);
    case TextKind::PolyMono: return FormatPolyMono(v);
    case TextKind::Priority: return FormatPriority(v);
    case TextKind::ToggleMoment: return FormatToggleMoment(v);
    case TextKind::FilterType: return FormatFilterType(v);
    case TextKind::KeyName: return FormatKeyName(v);
    case TextKind::NoteName: return FormatNoteName(v);
    case TextKind::KeyStep: return FormatKeyStep(v);
    case TextKind::OctaveFoot: return FormatOctaveFoot(v);
    case TextKind::Tenths: return FormatTenths(v);
    case TextKind::LfoResolution: return FormatLfoResolution(v);
    case TextKind::DelayTime: return FormatDelayTime(v);
    case TextKind::NoteResolution: return FormatNoteResolution(v);
    case TextKind::EffectTypeName: return NameAt(n.EffectTypeNames, v);
    case TextKind::LfoWaveName: return NameAt(n.LfoWaveNames, v);
    case TextKind::AmsSourceName: return NameAt(n.AmsSourceNames, v);
    case TextKind::ScaleTypeName: return NameAt(n.ScaleTypeNames, v);
    case TextKind::SwAssignName: return NameAt(n.SwAssignNames, v);
    case TextKind::KnobAssignName: return NameAt(n.KnobAssignNames, v);
    case TextKind::DmodSourceName: return NameAt(n.DmodSourceNames, v);
    // The names come from the model's profile, so the valid range follows the size of that list.
    // The sign is tested before the cast, since a negative number would become a huge index;
    // numbers outside the list give an empty text.
    case TextKind::ProgramCategoryName: {
      const auto& names = state_.Profile.ProgramCategoryNames;
      return v >= 0 && static_cast<std::size_t>(v) < names.size() ? names[static_cast<std::size_t>(v)] : std::string();
    }
    // Pattern and drum kit names are read from the editor image, so a changed image shows in the
    // next call.
    case TextKind::PatternName: return GetPatternName(state_.EditorImage, v);
    case TextKind::DrumKitName: return GetDrumKitName(state_.EditorImage, state_.Profile, v);
  }
  // Reached only by a kind value that no case handles.
  return {};
}

std::string StandardProgramTexts::MultisampleName(int number, int memory) const {
  return state_.Names.MultisampleNames.Name(number, memory);
}

}  // namespace pel
