// The program being edited: the edit buffer (one string per section of the
// record) and the display state kept beside it, which the loader and the
// parameter-change engine write and the pages read.
#pragma once

#include <array>
#include <map>

#include "app/bytes.h"
#include "app/edit_buffer.h"

namespace pel {

class ProgramEditor;

// One string per named section of a ProgramRecord (or MossProgramRecord).
struct ProgramSections {
  Bytes Name;                        // 16
  std::array<Bytes, 7> Effect;       // IFX1-IFX5 (24 each), MFX1, MFX2 (20 each)
  Bytes MfxRouting;                  // 4
  Bytes Eq;                          // 10
  Bytes ArpSettings;                 // 4
  Bytes Arp;                         // 10
  Bytes Common;                      // 12
  Bytes PitchEg;                     // 14
  std::array<Bytes, 2> Osc;          // 12, per oscillator
  std::array<std::array<Bytes, 2>, 2> Lfo;       // [oscillator][LFO1, LFO2], 10
  std::array<Bytes, 2> Pitch;        // 24
  std::array<Bytes, 2> Filter;       // 8
  std::array<std::array<Bytes, 2>, 2> FilterAB;  // [oscillator][A, B], 15
  std::array<Bytes, 2> FilterEg;     // 18
  std::array<Bytes, 2> FilterKeyTrack;  // 4
  std::array<Bytes, 2> Amp;          // 10
  std::array<Bytes, 2> AmpEg;        // 18
  std::array<Bytes, 2> AmpKeyTrack;  // 4
  std::array<Bytes, 2> Output;       // 6
  Bytes EndRes;                      // 2
  Bytes MossVoice;                   // 400
};

// The valve settings of the Triton Extreme (bytes 19 and 20 of the insert
// effect blocks).
struct ValveSettings {
  int ValveOn = 0, ValvePlacement = 0, ValveInputTrim = 0, ValveUltraBoost = 0, ValveGain = 0,
      ValveOutputLevel = 0, ValveUltraPan = 0, ValveBusSelect = 0, ValveSend1Level = 0, ValveSend2Level = 0,
      ValveMidiChannel = 0;
};

struct ProgramEditing {
  // Written only by the program editor, through its checked operations.
  EditBuffer<ProgramSections, ProgramEditor> ProgramEditBuffer;
  // Set when the buffer was loaded from one whole record; until then nothing
  // is built from it.
  bool BufferLoaded = false;
  // Whether the loaded record is a MOSS program: the buffer builds back the
  // kind of record it was loaded from.
  bool BufferHoldsMoss = false;
  Bytes CurrentMossProgram;

  // Display state.
  int ProgramOscMode = 0;  // 0 single, 1 double, 2 drums (3 arrives too)
  std::array<int, 7> ProgramEffectOn{};
  int ProgramArpOn = 0;
  int MultisampleNumbers[2][2] = {};  // [layer 0 high, 1 low][oscillator]
  int MultisampleMemory[2][2] = {};
  std::array<int, 6> PitchEgGraph{};
  std::array<std::array<int, 9>, 2> FilterEgGraph{};
  std::array<std::array<int, 8>, 2> AmpEgGraph{};
  int DrumAuditionOctave = 0;
  // What the multisample chooser sets: group 2 (OSC 1) or 15 (OSC 2),
  // parameter 1 (high) or 6 (low).
  int MultisampleTargetGroup = 2;
  int MultisampleTargetParam = 1;
  int CurrentOscillator = 0;
  ValveSettings Valve;

  // Switch states of the pages, indexed by parameter number (then oscillator,
  // LFO).
  std::array<int, 26> CommonSwitchStates{};
  std::array<int, 18> PitchEgSignStates{};
  std::array<std::array<int, 2>, 14> OscSwitchStates{};                    // [p][o]
  std::array<std::array<std::array<int, 2>, 2>, 13> LfoSwitchStates{};     // [p][l][o]
  std::array<std::array<int, 2>, 23> PitchSwitchStates{};                  // [p][o]
  std::array<std::array<int, 2>, 26> FilterEgSignStates{};                 // [p][o]
  std::array<std::array<int, 2>, 25> AmpEgSignStates{};                    // [p][o]
  std::array<int, 14> ArpSwitchStates{};  // program column
  std::array<int, 5> InsertChainFlags{};

  // Copied sections by their start in the record (the section Edit menu).
  std::map<int, Bytes> SectionClipboard;

  // The section the section Edit menu acts on (1-based start in the record),
  // and the compare store: per section start, the text as its refresher last
  // showed it, the user's kept edited text and the compare flag.
  int SelectedSectionStart = 0;
  // The section window shown last (0 Common, 1 Pitch EG, 10 Output Mix).
  int LastSectionWindow = 0;
  struct CompareEntry {
    Bytes Stored;
    Bytes Edited;
    bool Flag = false;
  };
  std::map<int, CompareEntry> CompareStore;

  // What a group slider recorded when it was taken hold of.
  std::array<int, 5> EnvelopeGroupBase{};
  int EnvelopeGroupStart = 0;
};

}  // namespace pel
