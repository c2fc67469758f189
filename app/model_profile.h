// The instrument model profile: which Triton is served, its SysEx header,
// counts, sizes, mode numbers, record layouts and parameter-change groups.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

// Model codes as the settings file and the identity reply give them.
enum : int {
  kModelTritonLE = 99,
  kModelTriton = 80,
  kModelTritonRack = 82,
  kModelTritonStudio = 81,  // also the Extreme, told apart by IsExtreme
};

// A run of bytes in a record: 1-based start and length.
struct SectionRange {
  int start = 0;
  int length = 0;
  int end() const { return start + length - 1; }  // last byte, 1-based
  bool operator==(const SectionRange&) const = default;
};

// Program record layout (ProgramRecord; a MOSS program's first 204 bytes too).
struct ProgramLayout {
  std::array<int, 5> IfxStarts{};  // 24 bytes each
  std::array<int, 2> MfxStarts{};  // 20 bytes each
  SectionRange MfxRouting, Eq, ArpSettings, Arp, Common, PitchEg;
  // Per oscillator (index 0 = OSC 1, 1 = OSC 2).
  std::array<SectionRange, 2> Multisample, Lfo1, Lfo2, Pitch, Filter, FilterA, FilterB, FilterEg,
      FilterKeyTrack, Amp, AmpEg, AmpKeyTrack, Output;
  SectionRange Trailer;
  int Osc2SectionOffset = 0;
  SectionRange EffectsBlock;  // insert and master effects with the MFX routing
  SectionRange ArpBlock;      // arpeggio settings and arpeggio
  int CategoryOffset = 0;     // category byte
  int RecordLength = 0;       // 540, or 444 on the Triton LE
};

// Combination record layout (CombiRecord; the song set-up shares the starts).
struct CombiLayout {
  SectionRange Name;
  std::array<int, 5> IfxStarts{};
  std::array<int, 2> MfxStarts{};
  SectionRange MfxRouting, Eq, ArpCommon, ArpA, ArpB, Common, Timbre;  // Timbre = timbre 1
  int CategoryOffset = 0;
  int RecordLength = 0;  // 448, or 352 on the Triton LE
  int TimbreStart(int n) const { return Timbre.start + 28 * (n - 1); }  // n = 1..8
};

struct ModeNumbers {
  int Combi = 0, CombiEdit = 1, Program = 2, ProgramEdit = 3, Sequencer = 4, Global = 7;
};

// The parameter-change groups (third address byte of a 41h change) of one
// mode's arpeggiator, effect and EQ sections: ArpSettings the arpeggiator
// settings (the common section of a combination or song set-up), Arp the
// program's arpeggiator or arpeggiator A, ArpB arpeggiator B. -1 marks a
// section the model addresses by no group (a program has no ArpB).
struct SectionGroups {
  int ArpSettings = -1, Arp = -1, ArpB = -1, Ifx = -1;
  std::array<int, 5> IfxParams{-1, -1, -1, -1, -1};
  int Mfx = -1;
  std::array<int, 2> MfxParams{-1, -1};
  int Eq = -1;
};

struct GroupNumbers {
  SectionGroups Program, Combi, Song;
};

struct ModelProfile {
  int ModelCode = 0;
  bool IsExtreme = false;
  std::string ModelName;
  std::string ModelTag;
  int ModelId = 0x50;  // fourth SysEx header byte
  Bytes SysExHeader;   // F0 42 3n id

  int ProgramBankCount = 0;
  int CombiBankCount = 0;
  int ExbBankCount = -1;
  int FirstUserPattern = 5;
  int LastUserPattern = 0;
  int LastUserDrumKit = 0;
  int GmDrumKitCount = 9;
  int HighestEffectType = 0;
  std::array<int, 14> MultisampleLastIndex{};
  std::array<int, 12> DrumSampleCounts{};
  int GlobalDataSize = 0;
  int DrumKitBankSize = 0;
  int PatternBankSize = 0;
  int AllDataFileSize = 0;
  int ProgramSysExLength = 0;
  int CombiSysExLength = 0;
  int ProgramBankSysExLength = 0;
  int CombiBankSysExLength = 0;
  int DrumKitBankSysExLength = 0;
  int PatternBankSysExLength = 0;
  std::array<std::string, 8> ExbBankLetters;

  std::vector<std::string> ProgramBankNames;  // "Bank A".. then "Bank GM"
  std::vector<std::string> CombiBankNames;

  ModeNumbers Modes;
  ProgramLayout Program;
  CombiLayout Combi;
  GroupNumbers Groups;

  std::array<std::string, 16> ProgramCategoryNames;
  std::array<std::string, 16> CombiCategoryNames;

  bool IsLE() const { return ModelCode == kModelTritonLE; }
  // Record size of a program (444 on the Triton LE, else 540).
  int ProgramRecordLength() const { return Program.RecordLength; }
  int CombiRecordLength() const { return Combi.RecordLength; }
  int UserDrumKitCount() const { return LastUserDrumKit + 1; }
  int UserPatternCount() const { return LastUserPattern + 1; }
};

// Things SelectModel has refreshed after the constants are set: the sample
// name tables, the effect type names and the song-setup parameter list. Each
// subsystem registers its own hook; an empty hook does nothing.
struct ModelHooks {
  std::function<void(const ModelProfile&)> LoadSampleNameTables;
  std::function<void(const ModelProfile&)> LoadEffectTypeNames;
  std::function<void(const ModelProfile&)> BuildSeqParameterList;
};

// Fills the profile for a model code (99, 80, 81, 82); for 81 the caller
// sets profile.IsExtreme first. globalChannel (0-15) goes into SysExHeader.
// Any other code leaves the profile as the Triton keyboard's.
void SelectModel(ModelProfile& profile, int code, int globalChannel, const ModelHooks* hooks = nullptr);

// Rewrites the channel nibble of the header (identity reply).
void SetHeaderChannel(ModelProfile& profile, int channel);

// Fills the two category name tables from a global record (bytes 329 + 16i and
// 585 + 16i); a short record gives short or empty names.
void ApplyGlobalCategoryNames(ModelProfile& profile, std::string_view global);

// True for a code SelectModel knows.
bool IsKnownModelCode(int code);

}  // namespace pel
