// The settings file "pelmoranth.ini" (one value per line, known by its line
// number) and the recent all-data files list "files.log".
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/file_io.h"

namespace pel {

// Lines 0-69 are those of earlier versions; 70-72 the names of the MIDI
// ports chosen.
inline constexpr int kSettingsLineCount = 73;
inline constexpr const char* kSettingsFileName = "pelmoranth.ini";
inline constexpr const char* kRecentFilesName = "files.log";

// Bulk transmit intervals are indexed by the function byte of the data kind.
enum BulkKind : int { kBulkPrograms = 0x4C, kBulkCombis = 0x4D, kBulkDrumKits = 0x52, kBulkPatterns = 0x69 };

struct Settings {
  std::vector<std::string> SettingsLines;  // the file's lines as read (0-based)

  int MidiInIndex = 0;
  int SettingsLine4Value = 0;
  int MidiOutIndex = 0;
  // Main window position and size, written at every write, never read back.
  int WindowTop = 0, WindowLeft = 0, WindowWidth = 0, WindowHeight = 0;
  int ModelCode = 0;
  int JoystickYController = 0;
  int JoystickXController = 0;
  int NoteVelocity = 0;
  int JoystickAutoResetOff = 0;
  int GlobalChannel = 0;
  int CurrentMode = 0;
  int ExtKeyboardInIndex = 0;
  int PlayChannel = 0;
  int LearnControllerNumber = 0;
  int FirstRunDone = 0;
  int PatternMapDrumKit = 0;
  int UpdateCubaseScript = 0;
  std::string CubaseScriptPath;
  int BankSelectMap = 0;  // 1 Korg, 0 GM
  int BulkIntervalPrograms = 0, BulkIntervalCombis = 0, BulkIntervalDrumKits = 0, BulkIntervalPatterns = 0;
  int PatchScriptGrouping = 0;
  std::string CakewalkScriptPath;
  int MossBoardPresent = 0;
  int IsExtreme = 0;
  int LocalEcho = 0;
  std::array<int, 8> CombiDefaultBanks{};
  std::array<int, 8> CombiDefaultPrograms{};
  // Lines 70-72: the names of the ports chosen (the instrument's input, the
  // output, the external keyboard's input) as the system listed them when
  // they last opened, kept beside their indexes (lines 3, 5 and 28): a port
  // is found by its name wherever the system lists it now, the system's own
  // numbers in it telling two ports of one name apart (midi/port_choice.h).
  // A file of an earlier version holds the indexes alone (the names are then
  // empty, and the indexes count), or the default output's name, and an
  // earlier version reads the indexes of a later file.
  std::string MidiInName, MidiOutName, ExtKeyboardInName;

  // Line 29: the MIDI set-up's "Activate" box of the external keyboard; kept
  // as a settings line and read by the MIDI set-up window.
  bool ExtKeyboardActive() const;
  void SetExtKeyboardActive(bool on);

  // Interval of a data kind by its function byte (0 when unknown).
  int BulkInterval(int functionByte) const;
  void SetBulkInterval(int functionByte, int ms);
};

// The model the settings name for the next start (lines 21 and 52): the
// Triton Extreme is a Triton Studio with its flag set.
void SetModelOfNextStart(Settings& s, int code, bool isExtreme);

// The numeric value at the start of a line, as the settings reader takes it:
// leading blanks skipped, an empty or non-numeric line gives 0, rounded half
// to even.
int SettingsLineNumber(const std::string& line);

// Reads folder/"pelmoranth.ini" into s. A missing file leaves s as it was and
// returns false. Values outside their ranges fall back to their defaults.
bool ReadSettings(const std::filesystem::path& folder, Settings& s);

// The kSettingsLineCount lines WriteSettings writes.
std::vector<std::string> SettingsFileLines(const Settings& s);

// Rewrites folder/"pelmoranth.ini" whole, unless it holds these lines
// already (then nothing is written). False (old file intact) on failure.
bool WriteSettings(const std::filesystem::path& folder, const Settings& s, std::string* error = nullptr);
// WriteSettings in two steps: the new file is made ready beside the old one,
// which it replaces only at Commit (nothing to write when the file holds
// these lines already). A write called off leaves the old file as it was.
StagedFile StageSettings(const std::filesystem::path& folder, const Settings& s);

// Reads folder/"files.log" (one path a line); missing file gives an empty list.
std::vector<std::string> ReadRecentFiles(const std::filesystem::path& folder);

}  // namespace pel
