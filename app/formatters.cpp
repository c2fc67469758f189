/*
 * Turns stored parameter numbers into the short texts that stand for them, and cuts names out of
 * raw records. Each formatter takes one integer and returns a new string, keeping nothing between
 * calls, so they can be called in any order. Plain lists go through Pick, where the number is the
 * position in the list and a number outside it gives an empty string. The others test special
 * values first and then work out the rest, often falling back to NumberText, so an unexpected
 * number may show as digits instead of blank.
 */
#include "app/formatters.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace pel {
namespace {

// Indexed by semitones above C, so the order matters to both FormatNoteName and FormatKeyName.
constexpr std::array<const char*, 12> kPitchNames = {"C", "C#", "D", "D#", "E", "F",
                                                     "F#", "G", "G#", "A", "A#", "B"};

// Entry v of a list of texts, or "" when v lies outside it.
std::string Pick(int v, std::initializer_list<const char*> texts) {
  // The negative test must come first: cast to size_t, -1 would be a huge number.
  if (v < 0 || static_cast<std::size_t>(v) >= texts.size()) return {};
  return texts.begin()[v];
}

}  // namespace

std::string NumberText(int v) { return std::to_string(v); }

// substr shortens the count to what is there, so a record under 16 characters gives all it has.
// Padding inside the 16 is kept.
std::string GetProgramName(std::string_view program) { return std::string(program.substr(0, 16)); }
std::string GetCombiName(std::string_view combi) { return std::string(combi.substr(0, 16)); }

// Twelve notes to an octave, with 0 as C-1: 60 gives 60 % 12 = 0 and 60 / 12 - 1 = 4, so "C4"; 127
// gives "G9". A negative v is turned away because its remainder could be negative and index
// outside the table.
std::string FormatNoteName(int v) {
  if (v < 0) return {};
  return std::string(kPitchNames[static_cast<std::size_t>(v % 12)]) + NumberText(v / 12 - 1);
}

std::string FormatKeyName(int v) {
  if (v < 0 || v > 11) return {};
  return kPitchNames[static_cast<std::size_t>(v)];
}

std::string FormatKeyOrNumber(int v) { return v == 128 ? "KEY" : NumberText(v); }

std::string FormatKeyStep(int v) {
  if (v == 128) return "KEY";
  if (v == 129) return "STEP";
  return NumberText(v);
}

// Counted from -2, so the shift by 2 makes -2 the first entry: -2 is "32'", 0 is "8'", 1 is "4'".
std::string FormatOctaveFoot(int v) { return Pick(v + 2, {"32'", "16'", "8'", "4'"}); }

std::string FormatOctaveRange(int v) {
  switch (v) {
    case 5: return "0.5 Oct";
    case 6: return "8";
    case 7: return "10";
    case 8: return "1 Oct";
    case 9: return "1.5 Oct";
    case 10: return "2 Oct";
    case 11: return "2.5 Oct";
    case 12: return "3 Oct";
    case 13: return "4 Oct";
    case 14: return "5 Oct";
    case 15: return "6 Oct";
    default: return NumberText(v);
  }
}

// Values above 24 are negative numbers held in a byte: 255 is -1, 232 is -24. 231 has to be tested
// before that, or it would show as -25.
std::string FormatTranspose(int v) {
  if (v == 231) return "PRG";
  return NumberText(v > 24 ? v - 256 : v);
}

std::string FormatChannel(int v) { return v == 16 ? " Global Channel" : " Channel " + NumberText(v + 1); }

std::string FormatGateChannel(int v) { return v == 16 ? "G" : NumberText(v + 1); }

// Distance from the centre at 64: 1 is "L63", 63 is "L1", 65 is "R1", 127 is "R63".
std::string FormatPan(int v) {
  if (v == 0) return "RND";
  if (v >= 1 && v <= 63) return "L" + NumberText(64 - v);
  if (v == 64) return "CNT";
  return "R" + NumberText(v - 64);
}

std::string FormatBusSelect(int v) {
  if (v >= 1 && v <= 4) return NumberText(v);
  // The blanks stand for 1 to 4, answered above, and keep "1/2" at position 5.
  return Pick(v, {"L/R", "", "", "", "", "1/2", "3/4", "OFF"});
}

std::string FormatOutputBus(int v) {
  if (v == 0) return "L/R";
  if (v >= 1 && v <= 5) return "IFX" + NumberText(v);
  if (v >= 6 && v <= 9) return NumberText(v - 5);
  if (v == 10) return "1/2";
  if (v == 11) return "3/4";
  if (v == 12) return "OFF";
  return {};
}

// The numbering of FormatOutputBus moved up by one to make room for "DKit" at 0, so the same
// number names different buses in the two.
std::string FormatDrumBus(int v) {
  if (v == 0) return "DKit";
  if (v == 1) return "L/R";
  if (v >= 2 && v <= 6) return "IFX" + NumberText(v - 1);
  if (v >= 7 && v <= 10) return NumberText(v - 6);
  if (v == 11) return "1/2";
  if (v == 12) return "3/4";
  if (v == 13) return "OFF";
  return {};
}

std::string FormatLrIfx(int v) {
  if (v >= 0 && v <= 4) return "IFX" + NumberText(v + 1);
  return v == 5 ? "L/R" : "";
}

std::string FormatMfxRouting(int v) { return Pick(v, {"MFX 1 -> MFX 2", "MFX 2 -> MFX 1"}); }

std::string FormatMemoryPrefix(int v) {
  if (v == 0) return " ROM:";
  if (v == 1) return " RAM:";
  return " EXB:";
}

std::string FormatOnOff(int v) { return Pick(v, {"OFF", "ON"}); }
std::string FormatDisEna(int v) { return Pick(v, {"DIS", "ENA"}); }
std::string FormatSign(int v) { return Pick(v, {"+", "-"}); }
std::string FormatAB(int v) { return Pick(v, {"OFF", "A", "B"}); }

std::string FormatPrgOff(int v) {
  if (v == 255) return "PRG";
  if (v == 0) return "OFF";
  return NumberText(v);
}

std::string FormatToggleMoment(int v) { return Pick(v, {"TOGGLE", "MOMENT"}); }
std::string FormatPolyMono(int v) { return Pick(v, {"POLY", "MONO"}); }
std::string FormatVoiceAssign(int v) { return Pick(v, {"Prg", "Poly", "Mono", "Mono Leg"}); }
std::string FormatPriority(int v) { return Pick(v, {"Low", "High", "Last"}); }
std::string FormatProgramMode(int v) { return Pick(v, {"SINGLE", "DOUBLE", "DRUM"}); }
std::string FormatOscSelect(int v) { return Pick(v, {"BOTH", "OSC1", "OSC2"}); }
std::string FormatFilterType(int v) { return Pick(v, {"LPF+RESO", "LPF+HPF"}); }
std::string FormatFixedNote(int v) { return Pick(v, {"NORMAL", "FIXED NOTE"}); }
std::string FormatClockSource(int v) { return Pick(v, {"INT", "OFF", "EXT", "EXT2"}); }
std::string FormatPrePostMidi(int v) { return Pick(v, {"preMIDI", "postMIDI"}); }

std::string FormatArpType(int v) { return Pick(v, {"AS PLAYED", "FILL", "RUNNING UP", "UP+DOWN"}); }
std::string FormatArpDirection(int v) { return Pick(v, {"UP", "DOWN", "BOTH", "PARALLEL"}); }
std::string FormatKeySort(int v) { return Pick(v, {"AS PLAYED", "ALL TONES"}); }
std::string FormatNoteResolution(int v) { return Pick(v, {"16T", "16", "8T", "8", "4T", "4"}); }
// Has no "16T" entry, so positions differ from FormatNoteResolution: "8" is 2 here and 3 there.
std::string FormatLfoResolution(int v) { return Pick(v, {"16", "8T", "8", "4T", "4", "2T", "2", "1"}); }

std::string FormatGateLength(int v) {
  if (v == 0) return "OFF";
  if (v == 101) return "LGT";
  return NumberText(v) + "%";
}

std::string FormatDelayTime(int v) {
  int ms = 0;
  if (v < 0 || v > 97) return {};
  // Taken before the formulas, which would make 97 into 5000 ms.
  if (v == 97) return "KeyOff";
  // The step widens with v, from 2 to 10, 50 and 100 ms: 10 gives 20, 40 gives 190, 41 gives 200,
  // 57 gives 1000 and 96 gives 4900.
  if (v <= 25)
    ms = 2 * v;
  else if (v <= 40)
    ms = 10 * v - 210;
  else if (v <= 56)
    ms = 50 * v - 1850;
  else
    ms = 100 * v - 4700;
  return NumberText(ms) + "mS";
}

std::string FormatTenths(int v) {
  // The sign is split off because -5 / 10 is 0 and would lose it: -5 becomes "-0.5".
  const long a = v < 0 ? -static_cast<long>(v) : v;
  return std::string(v < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

std::string FormatMasterTune(int v) {
  if (v < -50 || v > 50) return {};
  // v is in cents, 1200 to the octave, around A = 440 Hz: 50 gives "452.89 Hz", -50 gives "427.47
  // Hz".
  const double hz = 440.0 * std::pow(2.0, v / 1200.0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f Hz", std::round(hz * 100.0) / 100.0);
  return buf;
}

}  // namespace pel
