// The windows and pages that show the program being edited, as the engine
// sees them (the parameter rows of the effect windows are drawn by the
// effect slot road, effects/mfx_slot.h): each names its controls as the program page, the oscillator page
// and the section, arpeggiator, EQ and effect windows call them, and the
// engine writes texts, slider values, pictures and states into them. A view
// registered with the engine counts as open; the windows come and go.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/bytes.h"

namespace pel {

enum class Ctl {
  // Program page (and the bank window's category panel).
  ParV, ParS, InsertV, InsertS, TPs, ArpS, Cat, VoiceH, VoiceL, LevHV, LevLV, VolV, PanV, DrumName,
  GrpBMd, OSCIL, LMode, SSEdit, BNList, EditValueText,
  // Common window.
  ComP, ComV, ComS,
  // Pitch EG window (also TPs, ComS) and Output Mix window.
  TPv, TPh, L0P, L0V, L1P, L1V, LaP, LaV, LbP, LbV, TBv, TBs, TBh,
  // Arpeggiator window (also ParV, TPs).
  ArpSS, PtName, PtList, ArpP, ArpV,
  // EQ window.
  PGain, KGain, PFrq, KFrq, PQ, KQ, PMv,
  // Effect windows.
  S_Ci, InsPanV, InsPanS, InsBusV, InsBusS, InsChain, CHainON, ChainDir, CHainOutV, CHainOutS, CHainLvV,
  CHainLvS,
};


// Two- and three-state switch pictures shared by the pages.
enum class Pictures { RedLed, GreenLed, MagentaLed, OnOff, TriState };

// Whole-window refreshes and page-level actions.
enum class ViewAction {
  UpDateMe,               // section windows: refresh every control from the buffer
  SwitchMode,             // Output Mix: follow the oscillator mode
  PEGenvelope,            // Pitch EG window: redraw the graph
  UpdateArpPar,           // arpeggiator window: settings
  UpdateArp,              // arpeggiator window: pattern parameters
  RefreshOscillatorPage,  // oscillator page: redraw from the buffer
  HideMultisampleChooser, // program page: hide the chooser when it is loaded
  ShowMossPage,           // MOSS editor: the type page of the selected oscillator
  ShowMe,                 // effect windows: the slot controls from the buffer
  UpdateEQ,               // EQ window: the whole EQ section
  ShowValve,              // valve window: the valve values
};

inline constexpr int kNoIndex = -1;  // a control that is not part of an array

class ProgramView {
 public:
  virtual ~ProgramView() = default;
  virtual void SetText(Ctl c, int index, const std::string& text) {}
  // A slider position, a list index or a tag.
  virtual void SetValue(Ctl c, int index, int value) {}
  virtual void SetPicture(Ctl c, int index, Pictures set, int state) {}
  virtual void SetEnabled(Ctl c, int index, bool on) {}
  virtual void SetVisible(Ctl c, int index, bool on) {}
  virtual void SetTextColour(Ctl c, int index, int bbggrr) {}
  virtual void Act(ViewAction a) {}
  // Oscillator page: control number (OscParamMap), value, value text.
  virtual void UpdateCon(int control, int value, const std::string& text) {}
  // Windows that the engine refreshes only while they are also visible.
  virtual bool IsVisible() const { return true; }
};

// The open views. A null entry is a window that is not open.
struct ProgramViews {
  ProgramView* Page = nullptr;       // program page TritonLE_EditPrg
  ProgramView* OscPage = nullptr;    // oscillator page X_PE
  ProgramView* Common = nullptr;     // Prg_Common
  ProgramView* PitchEg = nullptr;    // Prg_PitchEG
  ProgramView* OutputMix = nullptr;  // Prg_Out
  ProgramView* Arp = nullptr;        // A_Cnt_Arp (counted only while visible)
  ProgramView* Eq = nullptr;         // A_Cnt_EQ (counted only while visible)
  ProgramView* Moss = nullptr;       // MOSS editor
  ProgramView* Valve = nullptr;      // ValveSet (the Extreme's valve window)
  std::array<ProgramView*, 7> Effect{};  // effect windows by slot
};

}  // namespace pel
