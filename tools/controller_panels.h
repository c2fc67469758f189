// The continuous controls ("Triton CC") and the controller mixer: sliders
// that send control changes, their value texts and the status line text.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace pel {

// Pan as the panels show it: L64..L1 for 0-63, "CNT" for 64, R1..R63 above.
std::string PanSliderText(int v);

// The status line of a control change: upper-case hex without leading zeros,
// " B2, 47, 7F" for the continuous controls, "B3 A 28" for the mixer.
std::string ContinuousControlStatus(int status, int controller, int value);
std::string MixerStatus(int status, int controller, int value);

// One slider of the continuous controls.
struct ContinuousControl {
  int Controller;
  const char* Tag;    // shown while pressed ("" for pan)
  const char* Label;  // the name above it
  int Start;
};
// The fifteen sliders from left to right, pan (controller 10) last.
const std::array<ContinuousControl, 15>& ContinuousControls();

// The controller mixer's list.
struct MixerController {
  const char* Entry;
  const char* Tag;
  int Controller;
  int ResetValue;
  enum class Form { Value, Pan, Offset } Shown;
};
const std::array<MixerController, 7>& MixerControllers();
// A value in a list entry's form; an empty text with no entry (-1).
std::string MixerValueText(int entry, int v);

// The mixer's logic: sixteen strips, one per MIDI channel, showing the
// values of the chosen controller.
class ControllerMixer {
 public:
  using Values = std::array<std::array<int, 16>, 7>;
  using SendFn = std::function<void(int status, int data1, int data2)>;
  ControllerMixer(Values& values, SendFn send, std::function<void(const std::string&)> status)
      : values_(values), send_(std::move(send)), status_(std::move(status)) {}

  int Chosen = -1;          // list position
  std::string Tag;          // the last controller shown
  std::array<int, 16> Strips{};
  int StripMax = 10;        // 127 once a controller is chosen
  std::array<std::string, 16> Labels;
  std::string Caption;
  std::string ResetCaption = "Reset";
  bool StripsLoading = false;

  // Choosing a list entry (-1: none): the strips show its stored values.
  void Choose(int position);
  // Activation: the tag's controller is chosen again.
  void Activate();
  // A strip moved to v by the user (or by Reset / a label click).
  void StripChanged(int strip, int v);
  void Reset();
  void ResetAll();
  // A click on a strip's value label cycles it: 0 -> 63, 127 -> 0, 63 -> 127,
  // other values -> 0.
  void LabelClicked(int strip);

 private:
  Values& values_;
  SendFn send_;
  std::function<void(const std::string&)> status_;
};

}  // namespace pel
