// How a MIDI port chosen is found again among the ports the system lists
// now. A port is known by its name; the system's own numbers in that name
// (the ALSA sequencer's trailing "client:port", which follow the order the
// devices came up in) only tell two ports of one name apart, and so does
// the place in the list after them.
#pragma once

#include <string>
#include <vector>

namespace pel {

// The boxes of Midi Setup where each port is chosen: a message about a
// choice names it by its box.
inline constexpr const char* kInstrumentInputBox = "MIDI In (Triton)";
inline constexpr const char* kOutputBox = "MIDI Out (Triton)";
inline constexpr const char* kKeyboardInputBox = "MIDI IN (External Controller)";

// The first entry of the output list: the system's first output. It stands
// for a device, not for itself: a choice of it is kept as the device it
// opened.
inline constexpr const char* kDefaultOutputName = "Default output";

// A listed name split into the words that name the port and the system's
// numbers after them: "USB MIDI:USB MIDI MIDI 1 24:0" is "USB MIDI:USB MIDI
// MIDI 1" and "24:0". A name without such numbers (JACK's, and every other
// system's) is its own words, with no numbers.
struct PortName {
  std::string Words;
  std::string Numbers;
};
PortName SplitPortName(const std::string& listed);

// A port chosen: the name it was listed by when it was chosen (or last
// opened), and its place in the list then. A choice kept by a settings file
// of an earlier version has no name, and its place counts.
struct PortChoice {
  std::string Name;
  int Index = -1;
};

// Where each choice of `chosen` is in `list` now (-1: not there). The
// choices of one list are found together, so that two of one name (two
// interfaces of one make) each find their own and one of them gone does
// not take the other's port:
//  - a port listed by the very name kept (numbers included) is that choice's;
//  - else a port of the same words not already another choice's: the one at
//    the place kept, else the first of them;
//  - a choice with no name is found at its place, when that is inside the
//    list.
std::vector<int> FindChosenPorts(const std::vector<std::string>& list, const std::vector<PortChoice>& chosen);

// One choice alone.
int FindChosenPort(const std::vector<std::string>& list, const PortChoice& chosen);

// The output chosen, in the output list (entry 0 the default output, entry
// i the device i - 1): a choice of the default output (by its name, or a
// settings file of an earlier version at place 0) is the first device
// listed, -1 when none is.
int FindChosenOutput(const std::vector<std::string>& outputList, const PortChoice& chosen);

// The name of `listed` as a message shows it: without the system's numbers,
// which may be others by the time the port comes back.
std::string PortWords(const std::string& listed);

}  // namespace pel
