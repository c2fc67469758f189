/*
 * Fills the name tables with built-in texts and the user's own sample names. The built-in texts
 * are arrays compiled in from data includes; they are copied either cell by cell into a column of
 * a sample table or as a whole into a list. LoadSampleNameTables does all the sample columns in
 * one call, and the two Read functions can also refresh a single RAM column later.
 * LoadValueNameTables ends by loading the timbre parameter names, so a caller of it needs no
 * second call.
 */
#include "program/name_tables.h"

#include <iterator>

#include "app/grid_utilities.h"
#include "app/text_helpers.h"

namespace pel {
namespace {

#include "program/data/effect_type_names.inc"
#include "program/data/sample_names.inc"
#include "program/data/value_names.inc"

// The last sample numbers, not counts: the RAM columns have 1000 and 4000 rows.
constexpr int kRamMultisampleLast = 999;
constexpr int kRamDrumSampleLast = 3999;
constexpr int kPianoBoardColumn = 9;

// Takes the array by reference so that its length is known here; a plain pointer would not match.
template <std::size_t N>
std::vector<std::string> ToVector(const char* const (&texts)[N]) {
  return std::vector<std::string>(std::begin(texts), std::end(texts));
}

// The lines of a name list (LoadListFile: only a regular file of at most the
// text size is read, so a FIFO in its place gives no lines at once); at most
// maxLines.
std::vector<std::string> ReadLines(const std::filesystem::path& file, std::size_t maxLines) {
  std::vector<std::string> lines;
  // No result is checked: a file that gives no lines leaves the list empty, and FillRamColumn then
  // writes bare numbers.
  LoadListFile(file, lines);
  if (lines.size() > maxLines) lines.resize(maxLines);
  return lines;
}

void FillRamColumn(SampleNameTable& table, const std::filesystem::path& file, int last) {
  // One more than the last number, because sample 0 takes the first line.
  const std::vector<std::string> lines = ReadLines(file, static_cast<std::size_t>(last) + 1);
  table.ClearColumn(1);
  for (int k = 0; k <= last; ++k) {
    std::string text = Digits3(k);
    // With "Strings" on the eighth line, row 7 becomes "007 Strings"; with only seven lines it
    // stays "007".
    if (static_cast<std::size_t>(k) < lines.size()) text += " " + lines[static_cast<std::size_t>(k)];
    table.Set(k, 1, std::move(text));
  }
}

}  // namespace

void ReadMultisampleNames(NameTables& names, const std::filesystem::path& file) {
  FillRamColumn(names.MultisampleNames, file, kRamMultisampleLast);
}

void ReadDrumSampleNames(NameTables& names, const std::filesystem::path& file) {
  FillRamColumn(names.DrumSampleNames, file, kRamDrumSampleLast);
}

void LoadSampleNameTables(NameTables& names, ModelProfile& profile, const std::filesystem::path& folder) {
  int n = 0;
  for (const char* name : kRomMultisampleNames) {
    names.MultisampleNames.Set(n, 0, Digits3(n) + " " + name);
    ++n;
  }
  n = 0;
  // These names go in without the number prefix that the ROM and RAM names carry.
  for (const char* name : kPianoBoardMultisampleNames) names.MultisampleNames.Set(n++, kPianoBoardColumn, name);
  profile.MultisampleLastIndex[kPianoBoardColumn] = 4;
  ReadMultisampleNames(names, folder / kUserMultisampleListFile);
  n = 0;
  for (const char* name : kRomDrumSampleNames) {
    names.DrumSampleNames.Set(n, 0, Digits3(n) + " " + name);
    ++n;
  }
  ReadDrumSampleNames(names, folder / kUserDrumSampleListFile);
}

void LoadValueNameTables(NameTables& names) {
  names.LfoWaveNames = ToVector(kFixedLfoWaveNames);

  names.ScaleTypeNames = ToVector(kFixedScaleTypeNames);
  // The loop runs over list positions, the text over the scale number: 11 gives scale 0 and 27
  // gives scale 16.
  for (int n = 11; n <= 27; ++n) names.ScaleTypeNames.push_back("User Octave Scale " + std::to_string(n - 11));

  names.SwAssignNames = ToVector(kFixedSwAssignNames);

  names.KnobAssignNames = ToVector(kFixedKnobAssignNames);
  // Positions 29 to 124 become controllers 0 to 95.
  for (int n = 29; n <= 124; ++n) names.KnobAssignNames.push_back("MIDI CC# " + std::to_string(n - 29));

  names.DmodSourceNames = ToVector(kFixedDmodSourceNames);
  names.AmsSourceNames = ToVector(kFixedAmsSourceNames);

  // This list is built only by appending, so it must be emptied first or a second load would
  // double it; the others start from a fresh vector.
  names.ControlChannelNames.clear();
  for (int n = 0; n <= 15; ++n) names.ControlChannelNames.push_back("Channel " + std::to_string(n + 1));
  // The fixed names follow the sixteen channels, so the first of them is entry 16.
  for (const char* name : kFixedControlChannelNames) names.ControlChannelNames.push_back(name);

  LoadTimbreParameterNames(names);
}

void LoadTimbreParameterNames(NameTables& names) {
  names.TimbreParamLongNames = ToVector(kTimbreParamLongNames);
  names.TimbreParamShortNames = ToVector(kTimbreParamShortNames);
}

void LoadEffectTypeNames(NameTables& names) { names.EffectTypeNames = ToVector(kEffectTypeNames); }

}  // namespace pel
