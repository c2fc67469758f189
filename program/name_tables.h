// Fillers of the program-wide name tables (app/name_tables.h): the sample
// names, the value names, the effect type names and the timbre parameter
// names.
#pragma once

#include <filesystem>

#include "app/model_profile.h"
#include "app/name_tables.h"

namespace pel {

// The user's optional name lists, next to the settings file.
inline constexpr const char* kUserMultisampleListFile = "mltsampl.txt";
inline constexpr const char* kUserDrumSampleListFile = "samples.txt";

// ROM multisamples (column 0), the piano board's four names (column 9, whose
// bound in the profile becomes 4), then the user lists of the folder for the
// RAM columns of both tables, and the ROM drum samples (column 0).
void LoadSampleNameTables(NameTables& names, ModelProfile& profile, const std::filesystem::path& folder);

// Fill the RAM column (1) from a text file, one name per line, line k naming
// sample k ("007 name"); the numbers after the last line, or all of them when
// the file is missing or not read (larger than a text file, not a regular
// file: a FIFO is not waited on), get their bare number. Lines past the
// column's last number (999, 3999) are ignored. Nothing is reported.
void ReadMultisampleNames(NameTables& names, const std::filesystem::path& file);
void ReadDrumSampleNames(NameTables& names, const std::filesystem::path& file);

// LFO waves, scale types, switch and knob assignments, modulation sources,
// control channels; then the timbre parameter names.
void LoadValueNameTables(NameTables& names);
void LoadTimbreParameterNames(NameTables& names);

// Effect types 0 to 102 (the profile's HighestEffectType says how many a list
// offers).
void LoadEffectTypeNames(NameTables& names);

}  // namespace pel
