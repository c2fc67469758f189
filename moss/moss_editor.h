// The MOSS editor of the running program: the parameter model and value texts
// over the application state, the sender of MOSS parameter changes, and the
// link to the editor control MossC (a window, when one is open). The program
// engine sees it as its MOSS view.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "moss/moss_state.h"
#include "program/program_view.h"

namespace pel {

struct AppState;

class MossEditor : public ProgramView {
 public:
  // send: a program parameter change (mode, group, parameter, value), the
  // MIDI sender's SendProgramParameter, with the caption of the control that
  // sends it (a refusal names it).
  using Sender = std::function<void(int mode, int group, int parameter, int value, std::string_view control)>;
  MossEditor(AppState& state, Sender send) : state_(state), send_(std::move(send)) {}

  AppState& State() { return state_; }
  const MossParamDescriptor& Entry(int entry) const;

  // The editor control MossC; null when none is open.
  void AttachControl(MossEditorControl* control) { control_ = control; }
  void DetachControl(MossEditorControl* control) {
    if (control_ == control) control_ = nullptr;
  }
  MossEditorControl* Control() const { return control_; }

  // Builds the parameter table (start-up, and again on request).
  void BuildMossParTable();

  int GetMossPar(int entry) const;
  std::string GetMossParText(int entry, int value);
  void ShowMossPage(int page);
  // The type page of oscillator osc: MossSelectedOsc, then page 100 + type.
  void ShowOscillatorPage(int osc);
  void UpdateMossPar(int group, int index, int hi, int lo);
  // The oscillator type text of a MOSS record's oscillator 0 or 1.
  std::string OscTypeText(std::string_view mossProgram, int osc);

  // Sends a MOSS parameter change in program edit mode.
  void SendParameter(int group, int parameter, int value, std::string_view control = {});
  // The value texts of a popup-list entry's values 0..max-min, empty for any
  // other kind.
  std::vector<std::string> PopupTexts(int entry);
  // A value chosen in the popup list (ParXCHANGE).
  void ParXCHANGE(int entry, int value);
  // Makes sure CurrentMossProgram holds a record (the control's start).
  void EnsureProgram();

  // ProgramView: the program engine asks for the selected oscillator's page.
  void Act(ViewAction a) override;
  // Runs after a MOSS program was loaded in program edit mode and its page
  // shown (the window that holds the control shows itself).
  std::function<void()> ProgramShown;

 private:
  AppState& state_;
  Sender send_;
  MossEditorControl* control_ = nullptr;
};

}  // namespace pel
