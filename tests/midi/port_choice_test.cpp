/*
 * Pins down how a port chosen earlier is found again in the list the system gives now, after
 * client numbers, order or the devices present may have changed. The tables build on one another:
 * a listed name is split into words and numbers, an input and an output are judged one device by
 * those, and then several choices are resolved together, from bare choices, from the settings and
 * for the output alone. A result is a place in the list passed in, or -1 where nothing is found.
 * Output lists begin with the default output, so the first device there is place 1. Rows share
 * nothing but constant names, so their order does not matter.
 */
#include "midi/port_choice.h"

#include <gtest/gtest.h>

#include <optional>

namespace pel {
namespace {

// ALSA sequencer names as RtMidi lists them: "client:port" last.
const std::string kUsb = "USB MIDI Interface:USB MIDI Interface MIDI 1";
// The port after the colon is fixed at 0: Alsa(kUsb, 24) gives "USB MIDI Interface:USB MIDI
// Interface MIDI 1 24:0". A row that needs another port of the same client spells it out, as kUsb
// + " 24:1" does.
std::string Alsa(const std::string& words, int client) { return words + " " + std::to_string(client) + ":0"; }

// The second half of the table guards against splitting too eagerly. "Synth 24:" and "Synth :0"
// lack digits on one side of the colon, "Synth x24:0" has no space right before the digits, and "
// 24:0" and "24:0" would leave no words at all. A looser match would make names that merely look
// numbered lose part of their own words, and two different ports could then pass for one.
TEST(PortChoice, TheSystemsNumbersAreSplitOffTheNameOnlyWhereTheSystemAddsThem) {
  const struct {
    // Where nothing is split off, numbers and client are both empty and words equals listed. In
    // the ALSA form numbers keeps client and port ("128:12") while client is the part before the
    // colon ("128"); in the a2j form both hold the bracketed number.
    std::string listed, words, numbers, client;
  } cases[] = {
      {"USB MIDI Interface:USB MIDI Interface MIDI 1 24:0", kUsb, "24:0", "24"},
      {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0", "14:0", "14"},
      {"UM-ONE:UM-ONE MIDI 1 128:12", "UM-ONE:UM-ONE MIDI 1", "128:12", "128"},
      // a2j (JACK's bridge to the ALSA sequencer) puts the ALSA client
      // number in brackets before the direction.
      {"a2j:USB MIDI Interface [24] (capture): USB MIDI Interface MIDI 1",
       "a2j:USB MIDI Interface (capture): USB MIDI Interface MIDI 1", "24", "24"},
      {"a2j:Triton [128] (playback): Triton MIDI 1", "a2j:Triton (playback): Triton MIDI 1", "128", "128"},
      {"a2j:Midi Through [14] (capture): Midi Through Port-0", "a2j:Midi Through (capture): Midi Through Port-0", "14",
       "14"},
      // JACK's names, a2j's without the client number, and anything else
      // not of those forms, are their own words.
      {"system:midi_capture_1", "system:midi_capture_1", "", ""},
      {"a2j:USB MIDI Interface (capture): USB MIDI Interface MIDI 1",
       "a2j:USB MIDI Interface (capture): USB MIDI Interface MIDI 1", "", ""},
      {"a2j:Synth [2x] (capture): Synth MIDI 1", "a2j:Synth [2x] (capture): Synth MIDI 1", "", ""},
      {"a2j:Synth [] (capture): Synth MIDI 1", "a2j:Synth [] (capture): Synth MIDI 1", "", ""},
      {"[24] (capture): Synth", "[24] (capture): Synth", "", ""},
      {"Pelmoranth stand-in:out 2", "Pelmoranth stand-in:out 2", "", ""},
      {"Twin out-01:Triton Out", "Twin out-01:Triton Out", "", ""},
      {"Synth 24:", "Synth 24:", "", ""},
      {"Synth :0", "Synth :0", "", ""},
      {"Synth x24:0", "Synth x24:0", "", ""},
      {" 24:0", " 24:0", "", ""},
      {"24:0", "24:0", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    // For a2j the bracket goes together with one space, so the words stay a readable name:
    // "a2j:Triton [128] (playback): Triton MIDI 1" becomes "a2j:Triton (playback): Triton MIDI 1".
    // The direction stays in the words here; it is set aside when an input is compared with an
    // output.
    const PortName n = SplitPortName(c.listed);
    EXPECT_EQ(n.Words, c.words) << c.listed;
    EXPECT_EQ(n.Numbers, c.numbers) << c.listed;
    EXPECT_EQ(n.Client, c.client) << c.listed;
    // The shortcut has to agree with the full split on every row, otherwise code using one and
    // code using the other would disagree on which ports are alike.
    EXPECT_EQ(PortWords(c.listed), c.words) << c.listed;
  }
}

// An input and an output are one device where the system shows them so:
// the same words (a2j's direction aside) and the same client number.
TEST(PortChoice, AnInputAndAnOutputAreOneDeviceByTheirWordsAndClientNumber) {
  // Neither half of the test is enough alone: the same words under 24 and 28 are two devices, and
  // so are "MIDI 1" and "MIDI 2" under client 24. The port number does not count, so 24:0 and 24:1
  // are one device. Names without numbers are one device by equal words. The direction is set
  // aside in a2j's form but not in JACK's own names, so "system:midi_capture_1" and
  // "system:midi_playback_1" stay apart.
  const struct {
    std::string input, output;
    bool one;
  } cases[] = {
      {Alsa(kUsb, 24), Alsa(kUsb, 24), true},
      {Alsa(kUsb, 24), kUsb + " 24:1", true},
      {Alsa(kUsb, 24), Alsa(kUsb, 28), false},
      {Alsa(kUsb, 24), Alsa("USB MIDI Interface:USB MIDI Interface MIDI 2", 24), false},
      {"a2j:Triton [24] (capture): Triton MIDI 1", "a2j:Triton [24] (playback): Triton MIDI 1", true},
      {"a2j:Triton [24] (capture): Triton MIDI 1", "a2j:Triton [28] (playback): Triton MIDI 1", false},
      {"a2j:Triton (capture): Triton MIDI 1", "a2j:Triton (playback): Triton MIDI 1", true},
      {"a2j:Triton [24] (capture): Triton MIDI 1", Alsa("Triton:Triton MIDI 1", 24), false},
      {"USB MIDI Interface", "USB MIDI Interface", true},
      {"system:midi_capture_1", "system:midi_playback_1", false},
      {"Triton stand-in out:Triton Out", "Triton stand-in in:Triton In", false},
  };
  // The input goes first and the output second; the rows do not try the reverse order. The pair of
  // names is printed because the rows have no title.
  for (const auto& c : cases) EXPECT_EQ(OneDevice(c.input, c.output), c.one) << c.input << " / " << c.output;
}

// The choices of one list (the instrument's input and the external
// keyboard's) found together, as a start finds them.
TEST(PortChoice, EachChoiceFindsItsOwnPortAndNoneTakesAnothersInItsPlace) {
  // The rows together set an order of precedence. A port listed under the exact kept name goes to
  // its choice first; a port with the same words but new numbers is taken only if no other choice
  // has a better right to it, and the kept place decides between rivals. With usb 32 at place 1
  // and choices kept at 0 and 1, the second choice gets it and the first gets -1, although the
  // first was asked earlier. If no place fits, the ports are dealt out in order of the choices.
  const struct {
    const char* what;
    std::vector<std::string> list;
    // Name and place as they were kept. The place refers to an older list and may lie past the end
    // of this one: a choice kept at place 4 still finds its twin at place 2 of three. Two choices
    // equal in both name and place mean one port and share it, while equal names at different
    // places mean two ports.
    std::vector<PortChoice> chosen;
    // One entry for each choice, in the order of chosen, not of list. A choice without a name is
    // looked up by place alone, so {"", 4} in a list of two gives -1 and not the nearest port.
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
      {"two alike without numbers, both there", {"USB MIDI 1", "USB MIDI 1"}, {{"USB MIDI 1", 0}, {"USB MIDI 1", 1}},
       {0, 1}},
      {"two alike without numbers listed once: the instrument's at its place, the keyboard's not on it",
       {"USB MIDI 1"},
       {{"USB MIDI 1", 0}, {"USB MIDI 1", 1}},
       {0, -1}},
      {"two alike without numbers listed once, the keyboard's chosen first: the keyboard's at its place",
       {"USB MIDI 1"},
       {{"USB MIDI 1", 1}, {"USB MIDI 1", 0}},
       {-1, 0}},
      {"two alike without numbers listed once after another: the one whose place it is",
       {"Other MIDI 1", "USB MIDI 1"},
       {{"USB MIDI 1", 0}, {"USB MIDI 1", 1}},
       {-1, 1}},
      {"two alike without numbers listed once at neither place: the first choice's",
       {"Other MIDI 1", "Keys MIDI 1", "USB MIDI 1"},
       {{"USB MIDI 1", 0}, {"USB MIDI 1", 1}},
       {2, -1}},
      {"JACK's second client of one name is its own name",
       {"Twin out-01:Triton Out"},
       {{"Twin out:Triton Out", 0}, {"Twin out-01:Triton Out", 1}},
       {-1, 0}},
      {"a2j: the interface renumbered", {"a2j:Triton [28] (capture): Triton MIDI 1"},
       {{"a2j:Triton [24] (capture): Triton MIDI 1", 0}},
       {0}},
      {"a2j: two alike, the instrument's gone",
       {"a2j:Other [20] (capture): Other MIDI 1", "a2j:USB [28] (capture): USB MIDI 1"},
       {{"a2j:USB [24] (capture): USB MIDI 1", 1}, {"a2j:USB [28] (capture): USB MIDI 1", 0}},
       {-1, 1}},
      {"no name (an earlier version's file): the index", {"In A", "In B"}, {{"", 1}, {"", 4}}, {1, -1}},
      {"nothing listed", {}, {{Alsa(kUsb, 24), 0}, {"", 0}}, {-1, -1}},
  };
  // All choices of a row go in with one call because the answer for one depends on the others.
  // Asked alone, a choice of client 24 would take the twin listed as 28 for its own interface
  // renumbered, as the first row expects; with a second choice kept as 28 it must get -1.
  for (const auto& c : cases) EXPECT_EQ(FindChosenPorts(c.list, c.chosen), c.now) << c.what;
}

// The three choices of a start found together: the output listed for every
// interface that has one, as the system lists it. The output goes with the
// instrument's input where the two were chosen as one device; no choice
// takes a port of a device another choice keeps or found.
TEST(PortChoice, TheOutputIsFoundWithTheInputsAndTakesNoOtherChoicesDevice) {
  // Four names with the same words, differing in the client number alone, so a row can swap,
  // renumber or unplug twins.
  const std::string usb24 = Alsa(kUsb, 24), usb28 = Alsa(kUsb, 28), usb32 = Alsa(kUsb, 32), usb36 = Alsa(kUsb, 36);
  const std::string other = Alsa("Other:Other MIDI 1", 20), synth30 = Alsa("Synth:Synth MIDI 1", 30);
  const std::string keys = Alsa("Keys:Keys MIDI 1", 20);
  const std::string twin = "USB MIDI Interface";  // a system that adds no numbers
  // Pass true for a name in the inputs and false for one in the outputs: a2j("Triton", 28, true)
  // gives "a2j:Triton [28] (capture): Triton MIDI 1".
  const auto a2j = [](const std::string& client, int number, bool capture) {
    return "a2j:" + client + " [" + std::to_string(number) + "] (" + (capture ? "capture" : "playback") +
           "): " + client + " MIDI 1";
  };
  // An output chosen on the instrument's device follows the input that was found, not its own old
  // place. With inputs 36, 32 and outputs 32, 36, the instrument kept at place 0 finds 36; its
  // output is second among the devices, hence place 2. If the instrument's input is gone, such an
  // output is gone too, even with a twin's output listed.
  const struct {
    const char* what;
    std::vector<std::string> inputs, outputs;  // the outputs without the default output
    // The kept place of an output already counts the default output, so {usb24, 1} is the first
    // device while {usb24, 0} is the first input. The default output is exempt from the claims on
    // devices: it resolves to place 1 even where that device is the keyboard's.
    PortChoice instrument, output;
    // Without a value there is no keyboard claim and the expected place is -1. With one, the kept
    // name holds its device against the output even when the keyboard's input is not listed.
    std::optional<PortChoice> keyboard;
    // Given in the order instrument, output, keyboard. Instrument and keyboard count from 0 in
    // inputs.
    FoundPorts now;  // the output's place in the list with the default output first
  } cases[] = {
      {"two alike, all there", {usb24, usb28}, {usb24, usb28}, {usb24, 0}, {usb24, 1}, PortChoice{usb28, 1}, {0, 1, 1}},
      {"two alike, the instrument's unplugged: its twin's output is not its", {usb28}, {usb28}, {usb24, 0},
       {usb24, 1}, PortChoice{usb28, 1}, {-1, -1, 0}},
      {"two alike, the keyboard's unplugged", {usb24}, {usb24}, {usb24, 0}, {usb24, 1}, PortChoice{usb28, 1},
       {0, 1, -1}},
      {"two alike, listed the other way round", {usb28, usb24}, {usb28, usb24}, {usb24, 0}, {usb24, 1},
       PortChoice{usb28, 1}, {1, 2, 0}},
      {"the instrument's interface renumbered: the output goes with its input", {other, usb32}, {other, usb32},
       {usb24, 0}, {usb24, 1}, std::nullopt, {1, 2, -1}},
      {"two alike renumbered: the output with the input at its place", {usb32, usb36}, {usb32, usb36}, {usb24, 1},
       {usb24, 2}, PortChoice{usb28, 0}, {1, 2, 0}},
      {"the instrument's gone, the keyboard's renumbered at its place: the output takes not the keyboard's",
       {other, usb32}, {other, usb32}, {usb24, 0}, {usb24, 1}, PortChoice{usb28, 1}, {-1, -1, 1}},
      {"an output of its own device, renumbered", {usb24}, {usb24, Alsa("Synth:Synth MIDI 1", 34)}, {usb24, 0},
       {synth30, 2}, std::nullopt, {0, 2, -1}},
      {"an output of its own device, gone: not the instrument's own in its place", {usb24}, {usb24}, {usb24, 0},
       {synth30, 2}, std::nullopt, {0, -1, -1}},
      {"an output of its own, gone, its twin the keyboard's: not taken", {keys, usb28}, {usb28}, {keys, 0},
       {usb24, 1}, PortChoice{usb28, 1}, {0, -1, 1}},
      {"an output of its own, gone, its twin's the keyboard's kept name: not taken, the keyboard's input missing too",
       {keys}, {usb28}, {keys, 0}, {usb24, 1}, PortChoice{usb28, 1}, {0, -1, -1}},
      {"an output of its own, gone, its twin the keyboard's, renumbered: not taken", {keys, usb32}, {usb32},
       {keys, 0}, {usb24, 1}, PortChoice{usb28, 1}, {0, -1, 1}},
      {"the output chosen on the keyboard's interface", {keys, usb28}, {usb28}, {keys, 0}, {usb28, 1},
       PortChoice{usb28, 1}, {0, 1, 1}},
      {"a2j: the interface renumbered", {a2j("Triton", 28, true)}, {a2j("Triton", 28, false)},
       {a2j("Triton", 24, true), 0}, {a2j("Triton", 24, false), 1}, std::nullopt, {0, 1, -1}},
      {"a2j: two alike, the instrument's unplugged", {a2j("USB", 28, true)}, {a2j("USB", 28, false)},
       {a2j("USB", 24, true), 0}, {a2j("USB", 24, false), 1}, PortChoice{a2j("USB", 28, true), 1}, {-1, -1, 0}},
      {"a2j: two alike, both renumbered", {a2j("USB", 36, true), a2j("USB", 32, true)},
       {a2j("USB", 32, false), a2j("USB", 36, false)}, {a2j("USB", 24, true), 0}, {a2j("USB", 24, false), 1},
       PortChoice{a2j("USB", 28, true), 1}, {0, 2, 1}},
      {"no numbers: two alike, both there", {twin, twin}, {twin, twin}, {twin, 0}, {twin, 1}, PortChoice{twin, 1},
       {0, 1, 1}},
      {"no numbers: the instrument on the second", {twin, twin}, {twin, twin}, {twin, 1}, {twin, 2},
       PortChoice{twin, 0}, {1, 2, 0}},
      {"no numbers: listed once, the instrument's place", {twin}, {twin}, {twin, 0}, {twin, 1}, PortChoice{twin, 1},
       {0, 1, -1}},
      {"no numbers: listed once, the keyboard's place", {twin}, {twin}, {twin, 1}, {twin, 2}, PortChoice{twin, 0},
       {-1, -1, 0}},
      {"JACK: the output never one device with an input", {"Triton stand-in out:Triton Out", "Keys:out"},
       {"Other:in", "Triton stand-in in:Triton In"}, {"Triton stand-in out:Triton Out", 0},
       {"Triton stand-in in:Triton In", 1}, PortChoice{"Keys:out", 1}, {0, 2, 1}},
      {"the default output: the first device", {usb28, usb24}, {usb28, usb24}, {usb24, 0}, {kDefaultOutputName, 0},
       PortChoice{usb28, 1}, {1, 1, 0}},
      {"an earlier version's file: the indexes", {"In A", "In B"}, {"Out A", "Out B"}, {"", 1}, {"", 2},
       PortChoice{"", 0}, {1, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The default output is put first here so that the rows can list devices only; a device at
    // position i of c.outputs is therefore expected at place i + 1.
    std::vector<std::string> outputs{kDefaultOutputName};
    outputs.insert(outputs.end(), c.outputs.begin(), c.outputs.end());
    // Inputs and outputs have to be resolved in one call, since the output's answer hangs on what
    // the instrument and the keyboard found or keep.
    const FoundPorts now = FindChosenPorts(c.inputs, outputs, {c.instrument, c.output, c.keyboard});
    EXPECT_EQ(now.Instrument, c.now.Instrument);
    EXPECT_EQ(now.Output, c.now.Output);
    EXPECT_EQ(now.Keyboard, c.now.Keyboard);
  }
}

// The choices the settings keep, as every road takes them (KeptPortChoices):
// the external keyboard's kept port is its own, "Activate" checked or not, so
// the instrument's choice never finds it in place of its own interface
// gone; kept by its place alone and unchecked, the keyboard claims nothing.
// A place outside the list (a settings file of an earlier version) finds
// nothing.
TEST(PortChoice, TheKeyboardsKeptPortIsAClaimActiveOrNot) {
  const std::string usb24 = Alsa(kUsb, 24), usb28 = Alsa(kUsb, 28), usb32 = Alsa(kUsb, 32);
  const std::string through = Alsa("Midi Through:Midi Through Port-0", 14);
  // Long enough for place 4 to exist, so the same nameless choice {"", 4} finds "In E" here and
  // nothing in a list holding through alone.
  const std::vector<std::string> six{through, "In B", "In C", "In D", "In E", "In F"};
  const struct {
    const char* what;
    std::vector<std::string> inputs, outputs;  // the outputs without the default output
    // The keyboard is not optional in this table, because the settings hold fields for it whether
    // it is in use or not; whether it counts as a claim is what the rows check.
    PortChoice instrument, output, keyboard;
    // Makes a difference only to a keyboard kept without a name: {"", 4} finds place 4 when active
    // and gives -1 when not. With a name kept, the paired rows expect the same result either way.
    bool active;
    // A nameless instrument yields to a keyboard that finds its named port at the same place,
    // giving {-1, 1, 1}. It keeps the port when the keyboard's twin was kept at another place: one
    // "USB MIDI 1" listed, instrument at 0 and keyboard at 1, gives the instrument 0 and the
    // keyboard -1. A nameless output is found by its place even when the instrument is not.
    FoundPorts now;
  } cases[] = {
      {"two alike, the instrument's unplugged, the keyboard unchecked: not taken", {usb28}, {usb28}, {usb24, 0},
       {usb24, 1}, {usb28, 1}, false, {-1, -1, 0}},
      {"the same, the keyboard checked", {usb28}, {usb28}, {usb24, 0}, {usb24, 1}, {usb28, 1}, true, {-1, -1, 0}},
      {"both there, the keyboard unchecked", {usb24, usb28}, {usb24, usb28}, {usb24, 0}, {usb24, 1}, {usb28, 1},
       false, {0, 1, 1}},
      {"the instrument's back under other numbers, the keyboard's gone and unchecked", {usb32}, {usb32}, {usb24, 0},
       {usb24, 1}, {usb28, 1}, false, {0, 1, -1}},
      {"the keyboard unchecked on the instrument's own port: both find it", {usb24}, {usb24}, {usb24, 0}, {usb24, 1},
       {usb24, 0}, false, {0, 1, 0}},
      {"the keyboard unchecked, kept by its place alone: no claim on the instrument's renumbered port", {usb28},
       {usb28}, {usb24, 0}, {usb24, 1}, {"", 0}, false, {0, 1, -1}},
      {"an earlier version's file, the places outside the list", {through}, {"Out A"}, {"", 4}, {"", 1}, {"", 4},
       true, {-1, 1, -1}},
      {"an earlier version's file, the places inside the list", six, {"Out A"}, {"", 4}, {"", 1}, {"", 4}, true,
       {4, 1, 4}},
      {"an earlier version's output outside the list", six, {"Out A"}, {"", 4}, {"", 5}, {"", 4}, false,
       {4, -1, -1}},
      {"an earlier version's instrument at the place of the keyboard's kept port, unchecked: not taken",
       {through, Alsa("Keys:Keys MIDI 1", 20)}, {"Out A"}, {"", 1}, {"", 1}, {Alsa("Keys:Keys MIDI 1", 20), 0},
       false, {-1, 1, 1}},
      {"the same, checked", {through, Alsa("Keys:Keys MIDI 1", 20)}, {"Out A"}, {"", 1}, {"", 1},
       {Alsa("Keys:Keys MIDI 1", 20), 0}, true, {-1, 1, 1}},
      {"an earlier version's instrument on a twin without numbers, the keyboard's at its own place",
       {"USB MIDI 1", "USB MIDI 1"}, {"Out A"}, {"", 0}, {"", 1}, {"USB MIDI 1", 1}, false, {0, 1, 1}},
      {"an earlier version's instrument on a twin without numbers listed once, at the keyboard's place",
       {"USB MIDI 1"}, {"Out A"}, {"", 0}, {"", 1}, {"USB MIDI 1", 0}, false, {-1, 1, 0}},
      {"an earlier version's instrument on a twin without numbers listed once, not the keyboard's place",
       {"USB MIDI 1"}, {"Out A"}, {"", 0}, {"", 1}, {"USB MIDI 1", 1}, false, {0, 1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each row, so no choice is carried over from the row before.
    Settings s;
    s.MidiInName = c.instrument.Name;
    s.MidiInIndex = c.instrument.Index;
    s.MidiOutName = c.output.Name;
    // This place counts the default output as 0, matching the list built below; storing a place
    // among the devices alone would shift the nameless rows by one.
    s.MidiOutIndex = c.output.Index;
    s.ExtKeyboardInName = c.keyboard.Name;
    s.ExtKeyboardInIndex = c.keyboard.Index;
    s.SetExtKeyboardActive(c.active);
    std::vector<std::string> outputs{kDefaultOutputName};
    outputs.insert(outputs.end(), c.outputs.begin(), c.outputs.end());
    // Going through KeptPortChoices and not a hand-made set of choices is the point of this test:
    // it is there that the active flag and an empty keyboard name turn into a claim or none.
    const FoundPorts now = FindChosenPorts(c.inputs, outputs, KeptPortChoices(s));
    EXPECT_EQ(now.Instrument, c.now.Instrument);
    EXPECT_EQ(now.Output, c.now.Output);
    EXPECT_EQ(now.Keyboard, c.now.Keyboard);
  }
}

// The default output stands for a device: it is the first device listed,
// and a choice kept by the device's name finds that device wherever it is
// listed, however many are listed before it.
TEST(PortChoice, TheDefaultOutputIsTheFirstDeviceAndADeviceKeptIsFoundWhereverItIs) {
  const std::string triton = Alsa("Triton:Triton MIDI 1", 24), other = Alsa("Other:Other MIDI 1", 20);
  const struct {
    const char* what;
    // Unlike the tables above, this one includes the default output in the list itself, so chosen
    // and now are both places in exactly this list.
    std::vector<std::string> list;
    // An empty name with place 0 means the default output and resolves to 1, while {"", 2} means
    // the device at place 2.
    PortChoice chosen;
    // No row expects 0: the default output is answered with the device it stands for, and with -1
    // when no device follows it. A named device that is gone also gives -1, so sound is not sent
    // to whatever took its place.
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
  // The output is resolved alone here, with no instrument or keyboard to claim a device, so
  // renumbering by words is free to match: Triton kept as 24 is found as 28 at place 2.
  for (const auto& c : cases) EXPECT_EQ(FindChosenOutput(c.list, c.chosen), c.now) << c.what;
}

}  // namespace
}  // namespace pel
