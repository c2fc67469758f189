// The program-wide state of MOSS editing: the parameter table, the state of
// the page on show and the texts the value routine keeps. The MOSS program
// itself (CurrentMossProgram) lives with the program being edited.
#pragma once

#include <string>

#include "moss/moss_envelopes.h"
#include "moss/moss_table.h"

namespace pel {

struct MossEditing {
  MossParamTable Table;
  MossPageState Page;
  // The page that shows the entry of the change being applied; -1 for none.
  int MossUpdatePage = -1;
  std::string MossLastValueText;
  std::string MossLastListText;
  // The values at the mouse-down on an envelope group slider.
  EnvelopeGroupDrag GroupDrag;
};

// What the model and the value texts call on the MOSS editor control (MossC).
// Every member does nothing by default, so the model runs without a window.
class MossEditorControl {
 public:
  virtual ~MossEditorControl() = default;
  virtual void SetVisible(bool on) {}
  virtual void SetHeightTwips(int twips) {}
  virtual void DispControls(int first) {}
  virtual void ChangeMossPar(int entry, int value) {}
  virtual void ChangeMossMltPar(int entry, int osc, int value) {}
  // Redraw the graph of EG n (1-4) or of the Amp EG.
  virtual void EGenvel(int n) {}
  virtual void AmpEenvel() {}
  // The value popup of a list entry (the oscillator type labels open it).
  virtual void ShowPopUp(int entry) {}
};

}  // namespace pel
