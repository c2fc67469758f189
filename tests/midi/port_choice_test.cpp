#include "midi/port_choice.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

// ALSA sequencer names as RtMidi lists them: "client:port" last.
const std::string kUsb = "USB MIDI Interface:USB MIDI Interface MIDI 1";
std::string Alsa(const std::string& words, int client) { return words + " " + std::to_string(client) + ":0"; }

TEST(PortChoice, TheSystemsNumbersAreSplitOffTheNameOnlyWhereTheSystemAddsThem) {
  const struct {
    std::string listed, words, numbers;
  } cases[] = {
      {"USB MIDI Interface:USB MIDI Interface MIDI 1 24:0", kUsb, "24:0"},
      {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0", "14:0"},
      {"UM-ONE:UM-ONE MIDI 1 128:12", "UM-ONE:UM-ONE MIDI 1", "128:12"},
      // JACK's names, and anything not ending in " <digits>:<digits>", are
      // their own words.
      {"system:midi_capture_1", "system:midi_capture_1", ""},
      {"a2j:USB MIDI Interface [24] (capture): USB MIDI Interface MIDI 1",
       "a2j:USB MIDI Interface [24] (capture): USB MIDI Interface MIDI 1", ""},
      {"Pelmoranth stand-in:out 2", "Pelmoranth stand-in:out 2", ""},
      {"Synth 24:", "Synth 24:", ""},
      {"Synth :0", "Synth :0", ""},
      {"Synth x24:0", "Synth x24:0", ""},
      {" 24:0", " 24:0", ""},
      {"24:0", "24:0", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const PortName n = SplitPortName(c.listed);
    EXPECT_EQ(n.Words, c.words) << c.listed;
    EXPECT_EQ(n.Numbers, c.numbers) << c.listed;
    EXPECT_EQ(PortWords(c.listed), c.words) << c.listed;
  }
}

// The choices of one list (the instrument's input and the external
// keyboard's) found together, as a start finds them.
TEST(PortChoice, EachChoiceFindsItsOwnPortAndNoneTakesAnothersInItsPlace) {
  const struct {
    const char* what;
    std::vector<std::string> list;
    std::vector<PortChoice> chosen;
    std::vector<int> now;
  } cases[] = {
      {"the interface came up as client 28, not 24",
       {Alsa("Midi Through:Midi Through Port-0", 14), Alsa("Other:Other MIDI 1", 20), Alsa(kUsb, 28)},
       {{Alsa(kUsb, 24), 1}},
       {2}},
      {"another device came up first: the interface moved down the list",
       {Alsa("Other:Other MIDI 1", 20), Alsa("Keys:Keys MIDI 1", 24), Alsa(kUsb, 28)},
       {{Alsa(kUsb, 20), 0}, {Alsa("Keys:Keys MIDI 1", 28), 2}},
       {2, 1}},
      {"two alike told apart by their numbers, listed in the other order",
       {Alsa(kUsb, 28), Alsa(kUsb, 24)},
       {{Alsa(kUsb, 24), 0}, {Alsa(kUsb, 28), 1}},
       {1, 0}},
      {"two alike, the keyboard's gone: the instrument's is not the keyboard's",
       {Alsa("Other:Other MIDI 1", 20), Alsa(kUsb, 24)},
       {{Alsa(kUsb, 24), 1}, {Alsa(kUsb, 28), 2}},
       {1, -1}},
      {"two alike, the instrument's gone: the keyboard's is not the instrument's",
       {Alsa(kUsb, 28)},
       {{Alsa(kUsb, 24), 0}, {Alsa(kUsb, 28), 1}},
       {-1, 0}},
      {"two alike, one gone, the other under new numbers: the place kept tells",
       {Alsa("Other:Other MIDI 1", 20), Alsa(kUsb, 32)},
       {{Alsa(kUsb, 24), 0}, {Alsa(kUsb, 28), 1}},
       {-1, 1}},
      {"two alike, both under new numbers: each at its place",
       {Alsa(kUsb, 32), Alsa(kUsb, 36)},
       {{Alsa(kUsb, 28), 1}, {Alsa(kUsb, 24), 0}},
       {1, 0}},
      {"two alike, both under new numbers, neither at its place: one each",
       {Alsa("Other:Other MIDI 1", 20), Alsa(kUsb, 32), Alsa(kUsb, 36)},
       {{Alsa(kUsb, 24), 0}, {Alsa(kUsb, 28), 4}},
       {1, 2}},
      {"both on one port: both find it",
       {Alsa("Other:Other MIDI 1", 20), Alsa(kUsb, 28)},
       {{Alsa(kUsb, 24), 1}, {Alsa(kUsb, 24), 1}},
       {1, 1}},
      {"one chosen, two alike listed, neither by the numbers kept: the one at its place",
       {Alsa(kUsb, 32), Alsa(kUsb, 36)},
       {{Alsa(kUsb, 24), 1}},
       {1}},
      {"the words differ: another port of the same make is not it",
       {Alsa("USB MIDI Interface:USB MIDI Interface MIDI 2", 24)},
       {{Alsa(kUsb, 24), 0}},
       {-1}},
      {"JACK names as they are", {"system:midi_capture_2", "system:midi_capture_1"},
       {{"system:midi_capture_1", 0}, {"system:midi_capture_3", 1}},
       {1, -1}},
      {"JACK: two ports of one name, the one at the place kept",
       {"Keys In", "Triton In", "Triton In"},
       {{"Triton In", 2}, {"Triton In", 0}},
       {2, 1}},
      {"no name (an earlier version's file): the index", {"In A", "In B"}, {{"", 1}, {"", 4}}, {1, -1}},
      {"nothing listed", {}, {{Alsa(kUsb, 24), 0}, {"", 0}}, {-1, -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(FindChosenPorts(c.list, c.chosen), c.now) << c.what;
}

// The default output stands for a device: it is the first device listed,
// and a choice kept by the device's name finds that device wherever it is
// listed, however many are listed before it.
TEST(PortChoice, TheDefaultOutputIsTheFirstDeviceAndADeviceKeptIsFoundWhereverItIs) {
  const std::string triton = Alsa("Triton:Triton MIDI 1", 24), other = Alsa("Other:Other MIDI 1", 20);
  const struct {
    const char* what;
    std::vector<std::string> list;
    PortChoice chosen;
    int now;
  } cases[] = {
      {"the default output chosen: the first device", {kDefaultOutputName, triton, other}, {kDefaultOutputName, 0}, 1},
      {"an earlier version's default output (no name)", {kDefaultOutputName, triton}, {"", 0}, 1},
      {"the default output with no device listed", {kDefaultOutputName}, {kDefaultOutputName, 0}, -1},
      {"the device kept, another listed first", {kDefaultOutputName, other, triton}, {triton, 1}, 2},
      {"the device kept, gone: not the first in its place", {kDefaultOutputName, other}, {triton, 1}, -1},
      {"the device kept under new numbers", {kDefaultOutputName, other, Alsa("Triton:Triton MIDI 1", 28)},
       {triton, 1},
       2},
      {"an earlier version's index", {kDefaultOutputName, other, triton}, {"", 2}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(FindChosenOutput(c.list, c.chosen), c.now) << c.what;
}

}  // namespace
}  // namespace pel
