// How the MIDI ports chosen are found again among the ports the system
// lists now. A port is known by its name; the system's own numbers in that
// name (the ALSA sequencer's trailing "client:port" and the client number
// in brackets that the JACK bridge a2j gives an ALSA port, both following
// the order the devices came up in) only tell two ports of one name apart,
// and so does the place in the list after them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"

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
// numbers in it: "USB MIDI:USB MIDI MIDI 1 24:0" is "USB MIDI:USB MIDI
// MIDI 1" and "24:0", client "24"; a2j's "a2j:USB MIDI [24] (capture): USB
// MIDI MIDI 1" is "a2j:USB MIDI (capture): USB MIDI MIDI 1" and "24", client
// "24". A name without such numbers (JACK's own, and every other system's)
// is its own words, with no numbers.
struct PortName {
  std::string Words;
  std::string Numbers;
  std::string Client;
};
PortName SplitPortName(const std::string& listed);

// Whether an input and an output listed are one device as the system shows
// it: the same words (a2j's "(capture)" and "(playback)" aside) and the
// same client number.
bool OneDevice(const std::string& input, const std::string& output);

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
//  - a port listed by the very name kept (numbers included) is that
//    choice's; of two listed by one name (a system that adds no numbers),
//    the one at the place kept, else the first one no other choice took;
//  - else a port of the same words that no other choice took, names or
//    claims by its device: the one at the place kept, else the first;
//  - a choice with no name is found at its place, when that is inside the
//    list and the port there is not one another choice kept by its name
//    (of two listed by a name without numbers, the one at its place).
// Two choices never find one port, unless both chose that very port (the
// same name, and the same place where the name has no numbers).
std::vector<int> FindChosenPorts(const std::vector<std::string>& list, const std::vector<PortChoice>& chosen);

// One choice alone.
int FindChosenPort(const std::vector<std::string>& list, const PortChoice& chosen);

// The three ports of a start, found together: the instrument's input and
// the external keyboard's in the input list, the instrument's output in the
// output list (entry 0 the default output, entry i the device i - 1).
struct ChosenPorts {
  PortChoice Instrument;
  PortChoice Output;
  std::optional<PortChoice> Keyboard;
};
struct FoundPorts {
  int Instrument = -1;
  int Output = -1;
  int Keyboard = -1;
};
// The inputs as FindChosenPorts finds them, neither taking a port of the
// output's device when that is not the instrument's. The output:
//  - the default output chosen (by its name, or a settings file of an
//    earlier version at place 0) is the first device listed;
//  - chosen on the instrument's input's device (the two kept names one
//    device), it goes with that input: the output of the device the input
//    was found on, none when the input was not found;
//  - else it is found as an input is, and takes no port of a device an
//    input choice names or was found on.
FoundPorts FindChosenPorts(const std::vector<std::string>& inputs, const std::vector<std::string>& outputList,
                           const ChosenPorts& chosen);

// The three choices the settings keep, as every road of the port choice
// takes them (a start, Enable, Midi Setup's boxes). The external keyboard's
// is among them while "Activate" is checked, and whenever it keeps a port's
// name, checked or not: a kept choice is a claim, and no other choice takes
// its port, or a port of its device, in its place. Unchecked and kept by its
// place alone (a settings file of an earlier version), it claims nothing:
// nothing tells which port that place holds now, and it opens none.
ChosenPorts KeptPortChoices(const Settings& s);

// The choice is the default output: by its name, or a settings file of an
// earlier version at place 0.
bool IsDefaultOutput(const PortChoice& chosen);

// The output chosen alone, in the output list.
int FindChosenOutput(const std::vector<std::string>& outputList, const PortChoice& chosen);

// The name of `listed` as a message shows it: without the system's numbers,
// which may be others by the time the port comes back.
std::string PortWords(const std::string& listed);

}  // namespace pel
