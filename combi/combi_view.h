// The windows that show the combination or song set-up being edited, as the
// engine sees them: the page (TritonLE_Cmb / TritonLE_Seq) with its host
// window, and the mode's Common, signal-flow, mixer, zone, arpeggiator, EQ
// and effect windows. Each names its controls as the windows call them; the
// engine writes texts, values and pictures into them. A view registered with
// the engine counts as open (the mode's open flags); the arpeggiator and EQ
// windows count only while they are also visible.
#pragma once

#include <array>
#include <string>

#include "program/program_view.h"  // Pictures, kNoIndex

namespace pel {

enum class CombiCtl {
  // Page and its host window.
  ParV, ParS, InsertV, InsertS, TPs, ArpS, Cat, CurMltT, PartLab,
  // Common window.
  ComP, ComV, ComS,
  // Arpeggiator window (also ParV, TPs).
  ArpSS, PtName, PtList, ArpP, ArpV,
  // EQ window, and the mixer's EQ.
  PGain, KGain, PFrq, KFrq, PQ, KQ, PMv,
  // Effect windows.
  S_Ci, InsPanV, InsPanS, InsBusV, InsBusS, InsChain, MidiCnt, CHainON, ChainDir, CHainOutV, CHainOutS, CHainLvV,
  CHainLvS,
  // Signal-flow and mixer windows (also ParS).
  iInst, PartBn, PartCat, PartCh, iPan, iPanKn, iLev, iLevVs, iBus, iSend1, iSend2, iSend1Kn, iSend2Kn, iPanIFX1,
  iBusIFX, iSendI1, iSendI2, ParChJ, iReturn, iReturnKn, ParCH, iChainSig, iChainLev, iChainLevKn,
  // Effect type names of the flow and mixer windows, the mixer's effect knobs.
  iIFX, iPanIFX1Kn, iSendI1Kn, iSendI2Kn, iChainP,
};

enum class CombiAction {
  UpDateMe,       // Common window: refresh from the buffer
  UpdateCMBFlow,  // signal-flow window: redraw
  UpdateEQ,       // EQ window: show the whole EQ section
  UpdateArpPar,   // arpeggiator window: the common section
  UpdateArp,      // arpeggiator window: its arpeggiator's section
  UpdateMixer,    // mixer window: refresh from the buffer
  ShowMe,         // effect windows: the slot controls from the buffer
  ShowValve,      // valve window: the valve values
};

class CombiView {
 public:
  virtual ~CombiView() = default;
  virtual void SetText(CombiCtl c, int index, const std::string& text) {}
  virtual void SetValue(CombiCtl c, int index, int value) {}
  virtual void SetPicture(CombiCtl c, int index, Pictures set, int state) {}
  virtual void SetToolTip(CombiCtl c, int index, const std::string& text) {}
  // The page's program grid PrGrid: row 1.. for channel 0.., column 0-43.
  virtual void SetGridText(int row, int column, const std::string& text) {}
  // Zone lines of a channel: which 1 top, 0 bottom.
  virtual void SetZoneLines(int which, int channel, int value) {}
  virtual void SetVelLines(int which, int channel, int value) {}
  // Flow and mixer: bus lines of a channel or an insert effect, and the
  // master-effect chain (on/off, direction).
  virtual void DrawBusLines(int channel, int bus) {}
  virtual void DrawIfxBusLines(int slot, int bus) {}
  virtual void DrawChain(bool on) {}
  virtual void DrawChainDirection(int direction) {}
  virtual void Act(CombiAction a) {}
  virtual bool IsVisible() const { return true; }
  // The arpeggiator window's tag: "A" or "B".
  virtual std::string Tag() const { return {}; }
};

// The open views of one mode. A null entry is a window that is not open.
struct CombiViews {
  CombiView* Page = nullptr;     // the page's controls (grid, labels, sliders)
  CombiView* Host = nullptr;     // BANKS_Cmb / BANKS_Seq: Cat and CurMltT panels
  CombiView* Common = nullptr;   // Common window (serves both modes)
  CombiView* Flow = nullptr;     // signal-flow window
  CombiView* Mixer = nullptr;    // mixer window
  CombiView* KeyZone = nullptr;  // song key-zone window SeqKZ (the combination page draws its own)
  CombiView* VelZone = nullptr;  // song velocity-zone window SeqVL
  CombiView* Arp = nullptr;      // arpeggiator window (counted only while visible)
  CombiView* Eq = nullptr;       // master EQ window (counted only while visible)
  CombiView* Valve = nullptr;    // ValveSet (the Extreme's valve window)
  std::array<CombiView*, 7> Effect{};  // effect windows by slot
};

}  // namespace pel
