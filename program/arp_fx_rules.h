// The byte rules and value texts of the sections a program shares with the
// combinations and song set-ups: the arpeggiator, the master-effect settings
// and the master EQ. Each routine stores one parameter change (p, hi, lo of a
// 41h change) into its block and says what the change shows; each editor
// writes that to its own views.
#pragma once

#include <array>
#include <string>

#include "app/bytes.h"
#include "app/program_texts.h"

namespace pel {

// The arpeggiator tempo, (hi * 128 + lo) & 0xFF, stored at byte `at` of the
// arpeggiator settings. Returns the stored tempo.
int StoreArpTempo(Bytes& settings, int at, int hi, int lo);
// "120 bpm".
std::string ArpTempoText(int tempo);

// A change of an arpeggiator block (a program's arpeggiator, arpeggiator A
// or B of a combination or song set-up).
struct ArpChange {
  enum class What {
    None,     // a parameter the block does not have: nothing stored
    Pattern,  // parameter 0: Value the pattern number, Text its name
    Field,    // Text the value text; Value goes on the slider when Slider
    Switch,   // parameters 6-9: Value 0 or 1
  };
  What Kind = What::None;
  int Value = 0;
  std::string Text;
  bool Slider = false;
};
ArpChange StoreArpChange(Bytes& arp, int p, int hi, int lo, const ProgramTexts& texts);

// A change of parameters 2-9 of the master-effect group: the on/off switch
// of master effect 1 or 2 (in its block), the two return levels, the chain
// switch, direction, output and level (in the routing block).
struct MfxSettingChange {
  enum class What { None, Switch, Return, ChainOn, ChainDirection, ChainOutput, ChainLevel };
  What Kind = What::None;
  int Index = 0;  // the effect slot (5, 6) of a switch; the return (0, 1)
  int Value = 0;
  std::string Text;  // direction and output
};
// With `needBytes` a block too short for the parameter's byte stores and
// shows nothing (None); without it the change is shown as read back.
MfxSettingChange StoreMfxSetting(std::array<Bytes, 7>& effects, Bytes& routing, int p, int lo,
                                 const ProgramTexts& texts, bool needBytes);

// A change of the master EQ (parameters 0-9: byte p + 1).
struct EqChange {
  enum class What {
    None,        // parameter outside 0-9: nothing stored
    Stored,      // stored, nothing shown (parameter 9)
    Gain,        // Index 0-2 low, mid, high: Text in dB, Value -18..18
    Frequency,   // Index 0-2: Text in Hz, Value the knob
    Q,           // Text, Value the knob
    Modulation,  // Index 0-1: the modulation source name
  };
  What Kind = What::None;
  int Index = 0;
  int Value = 0;
  std::string Text;
};
// With `needBytes` a block too short for byte p + 1 stores nothing (None).
EqChange StoreEqChange(Bytes& eq, int p, int hi, int lo, const ProgramTexts& texts, bool needBytes);

}  // namespace pel
