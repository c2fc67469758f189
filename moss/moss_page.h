// The page model of the MOSS editor control (MossCnt): what a page's entries
// turn into (control descriptions with kind, geometry, range, scale marks, style,
// text and lamp) and the rules by which the value controls send. The window
// makes and deletes its children from these descriptions; everything it does on a
// user's action goes through the members below.
#pragma once

#include <string>
#include <vector>

#include "moss/moss_envelopes.h"
#include "moss/moss_state.h"

namespace pel {

class MossEditor;

// The kind codes of the controls loaded at one index.
enum class MossControlCode { None = 0, Title = 1, Caption = 2, Popup = 3, HSlider = 4, VSlider = 5, Switch = 6 };

struct MossControlDesc {
  int Index = 0;
  int Entry = 0;
  MossControlCode Code = MossControlCode::None;
  // The title, caption or parameter name.
  std::string Label;
  int LabelLeft = 0, LabelTop = 0, LabelWidth = 0;
  // The value text (popup lists and sliders).
  std::string ValueText;
  int ValueLeft = 0, ValueTop = 0, ValueWidth = 0;
  int ValueColour = 0;  // BBGGRR
  // Sliders.
  int SliderLeft = 0, SliderTop = 0, SliderLength = 0;
  int Min = 0, Max = 0, Value = 0;
  int MarkCount = 0;     // 14 for wide ranges, else one per value
  int TickInterval = 0;  // about range / (marks - 1)
  int Style = 0;         // 2 one mark per value, 3 wide range; 0 vertical sliders
  // Switch lamps (the lamp's top-left at ValueLeft, ValueTop).
  int LampState = 0;
};

inline constexpr int kMossMaxControls = 80;
inline constexpr int kMossSliderTextColour = 16777215;  // white

class MossPageModel {
 public:
  explicit MossPageModel(MossEditor& editor) : editor_(editor) {}

  // Builds the descriptions of the page from entry first and the
  // MossPageControlCount entries after it (DispControls).
  void Build(int first);
  // Drops every control of the page (ClearMossControls).
  void Clear();

  int First() const { return first_; }
  const MossControlDesc& Title() const { return title_; }
  // The controls of indexes 1 to the count, in index order.
  const std::vector<MossControlDesc>& Controls() const { return controls_; }
  // The control description at index i; null when nothing is loaded there.
  const MossControlDesc* At(int index) const;
  MossControlCode LoadedControlKind(int index) const;
  // 1 on the EG page, 7 on the Amp page, 0 elsewhere.
  int EnvelopeArea() const { return envelopeArea_; }

  // A slider moved (either value event): sends unless data are being applied.
  void SliderChanged(int index, int value);
  // A lamp clicked: sends the inverse of what it shows; the lamp itself
  // changes when the change comes back.
  void LampClicked(int index);
  // The texts of a popup list's values for the entry, and makes it the
  // popup's entry; empty (no popup) for any other kind.
  std::vector<std::string> ShowPopUp(int entry);

  // A changed value to show; the index whose description changed, 0 for none.
  // ChangeMossMltPar also moves the slider while data are being applied
  // (SliderMoved then tells the window).
  int ChangeMossPar(int entry, int value);
  int ChangeMossMltPar(int entry, int osc, int value, bool* sliderMoved = nullptr);

  // The slider values of EG n (1-4) and of the Amp EG, read from the page.
  ModEgValues ModEg(int n) const;
  AmpEgValues AmpEg() const;
  // The (index, value) pairs that write a set of envelope values back to
  // their sliders.
  std::vector<std::pair<int, int>> ModEgWrites(int n, const ModEgValues& v) const;
  std::vector<std::pair<int, int>> AmpEgWrites(const AmpEgValues& v) const;
  // Keeps a slider's value as the window shows it.
  void SetSliderValue(int index, int value);

 private:
  MossControlDesc* Find(int index);
  int DescribedValue(int index) const;

  MossEditor& editor_;
  int first_ = 0;
  int envelopeArea_ = 0;
  MossControlDesc title_;
  std::vector<MossControlDesc> controls_;
};

}  // namespace pel
