// What the mixer windows ("Combination Mixer", "Sequencer Mixer") and the
// signal-flow windows ("Combination Signal Flow", "Sequencer Signal Flow")
// do apart from drawing: the mix change codes and the senders they reach,
// the full refresh of a window from the edit buffer (through CombiView, the
// same calls the update road makes), the master EQ texts, the flow window's
// shared slider by the label clicked, and the mixer's scroll range.
//
// Mix change codes (ChangeMix):
//    0-11    a strip row of the timbre or track SIndex: the combination row
//            map's parameter (0 MIDI channel, 1 level, 2 pan, 9 send 1,
//            10 send 2, 11 bus)
//    100-110 insert effect SIndex, setting kind code - 100 (105 pan, 106 bus,
//            107 send 1, 108 send 2)
//    200-210 and 300-310: the master-effect group's parameter code - 200 /
//            code - 300 (204, 205 the returns, 308 chain signal, 309 chain
//            level)
//    anything else sends nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "combi/combi_view.h"

namespace pel {

class MidiSender;

// Sends one mix change of the combination (song = false: combination edit)
// or the song set-up (song = true: sequencer). Nothing while
// ApplyingReceivedData is set.
void ChangeMix(MidiSender& midi, const AppState& state, bool song, int stype, int sindex, int value);

// The mixer's channel caption from byte 3 of a timbre or track block: "GBL"
// for the global channel (16 or above in the low five bits), else "Ch.1" to
// "Ch.16".
std::string MixerChannelText(int byte3);

// The master EQ as the mixer shows it.
struct MixerEq {
  std::array<std::string, 3> GainText;  // low, mid, high: "-18.0 dB "
  std::array<int, 3> Gain{};            // -36..36
  std::array<std::string, 3> FreqText;  // "20 Hz ", "300 Hz ", "500 Hz "
  std::array<int, 3> Freq{};            // the bytes
  std::string QText;                    // "0.5" .. "10"
  int Q = 0;
};
// From an EQ section (the combination's or song set-up's MasterEq, the
// program's EQ); nothing for a section shorter than its seven bytes.
std::optional<MixerEq> MakeMixerEq(std::string_view section);
// The EQ section of the current mode: the combination's in combination and
// combination edit, the program's in program and program edit, the song
// set-up's in the sequencer; null in other modes.
const Bytes* ModeEqSection(const AppState& state);

// The full refresh of a mixer (flow = false) or signal-flow window of the
// combination (song = false) or the song set-up: every strip, insert effect,
// master effect and the chain, written into `view` as the update road writes
// single values (labels by SetText, knobs and faders by SetValue, lamps by
// SetPicture, routing by DrawBusLines, DrawIfxBusLines, DrawChain and
// DrawChainDirection). It also takes the insert effects' chain flags into
// InsertChainFlags. Channels and effects without a whole block are skipped.
void FillMixerOrFlow(AppState& state, bool song, bool flow, CombiView& view);

// The flow window's shared slider for a click on a value label.
struct FlowSlider {
  int Code = 0;     // the mix change code it sends with
  int Index = 0;    // timbre/track, insert effect, or 0
  int Maximum = 127;
  int Marks = 13;
  bool Centred = false;  // centred on the label (effect, return and chain labels)
  bool TextBox = false;  // a double-click opens the text box over the label
};
// Nothing for a refused click: on the Triton LE the insert-effect labels of
// effects 2-5 (type panels aside), the chain labels while the chain is off,
// and any control that is not a value label.
std::optional<FlowSlider> FlowLabelSlider(CombiCtl label, int index, bool le, bool chainOn);

// The lamp and switch clicks of the mixer and flow windows; each sends the
// new state, and the lamp changes only when the change comes back.
// An insert effect's or master effect's on/off lamp (slot 0-6; the Triton LE
// refuses slots 1-4).
void ClickEffectLamp(MidiSender& midi, AppState& state, int slot);
// An insert effect's chain-to-next lamp (0-4).
void ClickInsertChainLamp(MidiSender& midi, AppState& state, int k);
// The master-effect chain lamp: its tag ("0"/"1") flips and is sent.
void ClickChainLamp(MidiSender& midi, std::string& tag);
// The chain direction label: only while the chain is on; its tag flips and
// is sent.
void ClickChainDirection(MidiSender& midi, std::string& tag, bool chainOn);

// The maximum of a mixer scroll bar for a content size in twips: whole
// 180-twip steps, halved, rounded half to even.
int MixerScrollMaximum(int contentTwips);

// The number a text box holds, as the flow window reads it: the leading
// number, 0 for text that is not one.
int TextBoxNumber(const std::string& text);

}  // namespace pel
