/*
 * Turns the numbered lines of the settings file into a Settings and back, and reads the list of
 * recent files. ReadSettings keeps the raw lines in SettingsLines and parses the fields out of
 * them by line number. SettingsFileLines builds the new lines from the fields, going back to
 * SettingsLines for lines that have no field of their own, so a Settings that was never read
 * writes those empty. StageSettings joins the lines into the file's text, and WriteSettings
 * commits what it staged.
 */
#include "app/settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/bytes.h"
#include "app/file_io.h"
#include "app/model_profile.h"

namespace pel {
namespace {

// A line number past the end, as in a short file, yields the shared empty string, which
// SettingsLineNumber turns into 0. The reference lasts only until the vector changes.
const std::string& LineAt(const std::vector<std::string>& lines, int n) {
  static const std::string empty;
  return n >= 0 && static_cast<std::size_t>(n) < lines.size() ? lines[static_cast<std::size_t>(n)] : empty;
}

// A value out of range is replaced, not clamped: 300 against 0 to 255 gives the fallback, not 255.
int InRange(int v, int lo, int hi, int fallback) { return v >= lo && v <= hi ? v : fallback; }

// 5 lies inside the span but is no mode, so a stored 5 falls back to the default like 8 would.
bool IsModeNumber(int v) { return v >= 0 && v <= 7 && v != 5; }

// A line that holds a control byte (a damaged file, a path with a line break)
// would shift every later line of the file: it is written empty.
std::string WithoutControlBytes(const std::string& line) {
  // The bytes are compared unsigned: with a signed char, those from 0x80 up would be negative,
  // pass for control bytes and empty any path with accented letters.
  for (unsigned char c : line)
    if (c < 0x20 || c == 0x7F) return {};
  return line;
}

}  // namespace

// Text after the number is ignored, so "12abc" gives 12. In the default rounding mode "2.5" gives
// 2 and "3.5" gives 4.
int SettingsLineNumber(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  const char* begin = line.c_str() + i;
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(v)) return 0;
  // Tested before the cast, because converting a double that does not fit an int is undefined.
  if (v > 2147483647.0 || v < -2147483648.0) return 0;
  return static_cast<int>(std::nearbyint(v));
}

bool Settings::ExtKeyboardActive() const { return SettingsLineNumber(LineAt(SettingsLines, 29)) != 0; }

void Settings::SetExtKeyboardActive(bool on) {
  // Index 29 needs 30 lines; the ones added are empty, and a longer list is never cut.
  if (SettingsLines.size() < 30) SettingsLines.resize(30);
  SettingsLines[29] = on ? "1" : "0";
}

int Settings::BulkInterval(int f) const {
  switch (f) {
    case kBulkPrograms: return BulkIntervalPrograms;
    case kBulkCombis: return BulkIntervalCombis;
    case kBulkDrumKits: return BulkIntervalDrumKits;
    case kBulkPatterns: return BulkIntervalPatterns;
    default: return 0;
  }
}

// The interval is stored as given, and an unknown kind changes nothing. The range 0 to 60000 is
// applied by ReadSettings.
void Settings::SetBulkInterval(int f, int ms) {
  switch (f) {
    case kBulkPrograms: BulkIntervalPrograms = ms; break;
    case kBulkCombis: BulkIntervalCombis = ms; break;
    case kBulkDrumKits: BulkIntervalDrumKits = ms; break;
    case kBulkPatterns: BulkIntervalPatterns = ms; break;
    default: break;
  }
}

bool ReadSettings(const std::filesystem::path& folder, Settings& s) {
  Bytes text;
  // Any result but a complete read returns before s is touched, so the caller's values survive.
  if (ReadFileUpTo(folder / kSettingsFileName, text, kTextFileCap) != CappedRead::Read) return false;
  s.SettingsLines = SplitLines(text);
  const auto& L = s.SettingsLines;
  auto num = [&L](int n) { return SettingsLineNumber(LineAt(L, n)); };
  const Settings d;  // defaults for values out of range

  s.MidiInIndex = InRange(num(3), 0, 255, d.MidiInIndex);
  s.SettingsLine4Value = num(4);
  // Unlike the input indexes, the output index may be -1.
  s.MidiOutIndex = InRange(num(5), -1, 255, d.MidiOutIndex);
  s.ModelCode = IsKnownModelCode(num(21)) ? num(21) : 0;
  s.JoystickYController = InRange(num(22), 0, 127, d.JoystickYController);
  s.JoystickXController = InRange(num(23), 0, 127, d.JoystickXController);
  s.NoteVelocity = InRange(num(24), 0, 127, d.NoteVelocity);
  s.JoystickAutoResetOff = num(25);
  s.GlobalChannel = InRange(num(26), 0, 15, d.GlobalChannel);
  s.CurrentMode = IsModeNumber(num(27)) ? num(27) : d.CurrentMode;
  s.ExtKeyboardInIndex = InRange(num(28), 0, 255, d.ExtKeyboardInIndex);
  s.PlayChannel = InRange(num(31), 0, 15, d.PlayChannel);
  s.LearnControllerNumber = InRange(num(32), 0, 127, d.LearnControllerNumber);
  s.FirstRunDone = num(33);
  s.PatternMapDrumKit = InRange(num(34), 0, 999, d.PatternMapDrumKit);
  s.UpdateCubaseScript = num(35);
  s.CubaseScriptPath = LineAt(L, 36);
  s.BankSelectMap = InRange(num(37), 0, 1, d.BankSelectMap);
  s.BulkIntervalPrograms = InRange(num(38), 0, 60000, 0);
  s.BulkIntervalCombis = InRange(num(39), 0, 60000, 0);
  s.BulkIntervalDrumKits = InRange(num(40), 0, 60000, 0);
  s.BulkIntervalPatterns = InRange(num(41), 0, 60000, 0);
  s.PatchScriptGrouping = num(42);
  s.CakewalkScriptPath = LineAt(L, 43);
  s.MossBoardPresent = num(51);
  // Only an exact 1 sets the flag; 2 or -1 reads as 0.
  s.IsExtreme = num(52) == 1 ? 1 : 0;
  s.LocalEcho = num(53);
  for (int t = 0; t < 8; ++t) {
    s.CombiDefaultBanks[static_cast<std::size_t>(t)] = InRange(num(54 + t), 0, 255, 0);
    s.CombiDefaultPrograms[static_cast<std::size_t>(t)] = InRange(num(62 + t), 0, 127, 0);
  }
  s.MidiInName = LineAt(L, 70);
  s.MidiOutName = LineAt(L, 71);
  s.ExtKeyboardInName = LineAt(L, 72);
  return true;
}

void SetModelOfNextStart(Settings& s, int code, bool isExtreme) {
  s.ModelCode = code;
  s.IsExtreme = isExtreme && code == kModelTritonStudio ? 1 : 0;
}

// The result has kSettingsLineCount entries whatever was read, so lines of a longer file from 73
// on are dropped. The highest index used is 72; a new line needs the count raised first, or its
// assignment runs past the end.
std::vector<std::string> SettingsFileLines(const Settings& s) {
  std::vector<std::string> out(kSettingsLineCount);
  auto kept = [&s](int n) { return LineAt(s.SettingsLines, n); };
  auto n = [](int v) { return std::to_string(v); };
  out[0] = "[Pelmoranth]";
  out[1] = kept(1);
  out[2] = kept(2);
  out[3] = n(s.MidiInIndex);
  out[4] = n(s.SettingsLine4Value);
  out[5] = n(s.MidiOutIndex);
  out[6] = n(s.WindowTop);
  out[7] = n(s.WindowLeft);
  out[8] = n(s.WindowWidth);
  out[9] = n(s.WindowHeight);
  for (int i = 10; i <= 20; ++i) out[static_cast<std::size_t>(i)] = kept(i);
  out[21] = n(s.ModelCode);
  out[22] = n(s.JoystickYController);
  out[23] = n(s.JoystickXController);
  out[24] = n(s.NoteVelocity);
  out[25] = n(s.JoystickAutoResetOff);
  out[26] = n(s.GlobalChannel);
  out[27] = n(s.CurrentMode);
  out[28] = n(s.ExtKeyboardInIndex);
  out[29] = s.ExtKeyboardActive() ? "1" : "0";
  out[30] = kept(30);
  out[31] = n(s.PlayChannel);
  out[32] = n(s.LearnControllerNumber);
  out[33] = n(s.FirstRunDone);
  out[34] = n(s.PatternMapDrumKit);
  out[35] = n(s.UpdateCubaseScript);
  out[36] = s.CubaseScriptPath;
  out[37] = n(s.BankSelectMap);
  out[38] = n(s.BulkIntervalPrograms);
  out[39] = n(s.BulkIntervalCombis);
  out[40] = n(s.BulkIntervalDrumKits);
  out[41] = n(s.BulkIntervalPatterns);
  out[42] = n(s.PatchScriptGrouping);
  out[43] = s.CakewalkScriptPath;
  for (int i = 44; i <= 50; ++i) out[static_cast<std::size_t>(i)] = "'(x)";
  out[51] = n(s.MossBoardPresent);
  out[52] = n(s.IsExtreme);
  out[53] = n(s.LocalEcho);
  for (int t = 0; t < 8; ++t) {
    out[static_cast<std::size_t>(54 + t)] = n(s.CombiDefaultBanks[static_cast<std::size_t>(t)]);
    out[static_cast<std::size_t>(62 + t)] = n(s.CombiDefaultPrograms[static_cast<std::size_t>(t)]);
  }
  out[70] = s.MidiInName;
  out[71] = s.MidiOutName;
  out[72] = s.ExtKeyboardInName;
  // Done last, so that it covers paths, port names and kept lines alike. A tab is a control byte
  // too, so a path containing one is written empty, but the line itself stays and the later
  // numbers hold.
  for (std::string& line : out) line = WithoutControlBytes(line);
  return out;
}

StagedFile StageSettings(const std::filesystem::path& folder, const Settings& s) {
  std::string text;
  // The last line gets its CRLF as well; the comparison below needs the text exactly as it would
  // be written.
  for (const auto& line : SettingsFileLines(s)) {
    text += line;
    text += "\r\n";
  }
  // A file that holds these lines already is left alone: an exit or an OK
  // that changed nothing writes (and syncs) nothing.
  if (FileHolds(folder / kSettingsFileName, text)) return {};
  return StagedFile(folder / kSettingsFileName, text);
}

bool WriteSettings(const std::filesystem::path& folder, const Settings& s, std::string* error) {
  return StageSettings(folder, s).Commit(error);
}

// Only empty lines at the end are dropped; one between two paths stays in the list.
std::vector<std::string> ReadRecentFiles(const std::filesystem::path& folder) {
  Bytes text;
  if (ReadFileUpTo(folder / kRecentFilesName, text, kTextFileCap) != CappedRead::Read) return {};
  std::vector<std::string> lines = SplitLines(text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace pel
