// Value texts shared by the editor pages, parameter lists, status line and
// windows. Each formatter is a pure function of one value (or one record).
// A value outside a formatter's table gives the empty text, unless the
// formatter says that other values give the number.
#pragma once

#include <string>
#include <string_view>

namespace pel {

// The decimal text of a number, with a minus sign when negative.
std::string NumberText(int v);

// Names and records: the first 16 characters (the whole string when shorter).
std::string GetProgramName(std::string_view program);
std::string GetCombiName(std::string_view combi);

// Notes and keys.
std::string FormatNoteName(int v);     // 60 "C4", 0 "C-1", negative ""
std::string FormatKeyName(int v);      // 0..11 pitch name without octave
std::string FormatKeyOrNumber(int v);  // 128 "KEY"
std::string FormatKeyStep(int v);      // 128 "KEY", 129 "STEP"
std::string FormatOctaveFoot(int v);   // -2 "32'" .. 1 "4'"
std::string FormatOctaveRange(int v);
std::string FormatTranspose(int v);  // 231 "PRG"; above 24 read as v - 256

// Channels, buses and routing.
std::string FormatChannel(int v);  // 16 " Global Channel", else " Channel n"
std::string FormatGateChannel(int v);
std::string FormatPan(int v);  // RND, L63..L1, CNT, R1..R63
std::string FormatBusSelect(int v);
std::string FormatOutputBus(int v);
std::string FormatDrumBus(int v);
std::string FormatLrIfx(int v);
std::string FormatMfxRouting(int v);
std::string FormatMemoryPrefix(int v);  // " ROM:", " RAM:", else " EXB:"

// Switches and modes.
std::string FormatOnOff(int v);
std::string FormatDisEna(int v);
std::string FormatSign(int v);
std::string FormatAB(int v);
std::string FormatPrgOff(int v);
std::string FormatToggleMoment(int v);
std::string FormatPolyMono(int v);
std::string FormatVoiceAssign(int v);
std::string FormatPriority(int v);
std::string FormatProgramMode(int v);
std::string FormatOscSelect(int v);
std::string FormatFilterType(int v);
std::string FormatFixedNote(int v);
std::string FormatClockSource(int v);
std::string FormatPrePostMidi(int v);

// Arpeggiator and time.
std::string FormatArpType(int v);
std::string FormatArpDirection(int v);
std::string FormatKeySort(int v);
std::string FormatNoteResolution(int v);
std::string FormatLfoResolution(int v);
std::string FormatGateLength(int v);  // 0 "OFF", 101 "LGT", else "n%"
std::string FormatDelayTime(int v);   // milliseconds followed by "mS"; 97 "KeyOff"
std::string FormatTenths(int v);      // -12 "-1.2"

// Tuning: -50..50 cents as the frequency of A, "440.00 Hz".
std::string FormatMasterTune(int v);

}  // namespace pel
