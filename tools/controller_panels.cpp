/*
 * Holds the slider tables and the logic that turns slider moves into MIDI control changes.
 * ControllerMixer shows one row of a value table, owned by its creator, on sixteen strips; Choose
 * loads a row, and StripChanged writes a move back, sends it and reports it. Reset and
 * LabelClicked go through StripChanged too, so display, table and output stay in step.
 */
#include "tools/controller_panels.h"

#include <cstdio>

namespace pel {
namespace {

std::string Hex(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", v);
  return buf;
}

}  // namespace

std::string PanSliderText(int v) {
  if (v < 64) return "L" + std::to_string(64 - v);
  if (v == 64) return "CNT";
  return "R" + std::to_string(v - 64);
}

std::string ContinuousControlStatus(int status, int controller, int value) {
  return " " + Hex(status) + ", " + Hex(controller) + ", " + Hex(value);
}

std::string MixerStatus(int status, int controller, int value) {
  return Hex(status) + " " + Hex(controller) + " " + Hex(value);
}

const std::array<ContinuousControl, 15>& ContinuousControls() {
  // Pan starts at 64 because that is the centre in PanSliderText.
  static const std::array<ContinuousControl, 15> list = {{
      {7, "Volume", "VOL", 0},
      {73, "Attack", "ATK", 0},
      {70, "Sustain", "SUS", 0},
      {75, "Decay", "DEC", 0},
      {72, "Release", "REL", 0},
      {71, "Resonance", "RES", 0},
      {74, "LPF Cutoff", "LPF", 0},
      {2, "32", "CUT", 0},
      {79, "Filter EG", "FEG", 0},
      {76, "Pitch LFO1 Speed", "Spd", 0},
      {77, "Pitch LFO1 Depth", "Dep", 0},
      {78, "Pitch LFO1 Delay", "Dly", 0},
      {91, "Send C", " S-C", 0},
      {93, "Send D", " S-D", 0},
      {10, "", "PAN", 64},
  }};
  return list;
}

const std::array<MixerController, 7>& MixerControllers() {
  using F = MixerController::Form;
  // The position in this list is also the row in the mixer's value table, so reordering entries
  // reassigns stored values. Tags must stay unique, as Activate finds its entry by tag.
  static const std::array<MixerController, 7> list = {{
      {"Level", "Vol", 7, 100, F::Value},
      {"Pan", "Pan", 10, 64, F::Pan},
      {"Send 1", "S-1", 91, 0, F::Value},
      {"Send 2", "S-2", 93, 0, F::Value},
      {"Attack Time", "AT", 73, 64, F::Offset},
      {"Release Time", "RT", 72, 64, F::Offset},
      {"Brightness", "BT", 74, 64, F::Offset},
  }};
  return list;
}

std::string MixerValueText(int entry, int v) {
  if (entry < 0 || entry >= 7) return std::to_string(v);
  switch (MixerControllers()[static_cast<std::size_t>(entry)].Shown) {
    case MixerController::Form::Pan: return PanSliderText(v);
    // Offsets are shown around 64: 0 gives -64, 64 gives 0 and 127 gives 63.
    case MixerController::Form::Offset: return std::to_string(v - 64);
    default: return std::to_string(v);
  }
}

void ControllerMixer::Choose(int position) {
  // While this is set, StripChanged returns at once, so change events raised by loading the strips
  // are not sent as user moves.
  StripsLoading = true;
  if (position >= 0 && position < 7) {
    const MixerController& c = MixerControllers()[static_cast<std::size_t>(position)];
    Tag = c.Tag;
    StripMax = 127;
    for (int i = 0; i < 16; ++i) {
      Strips[i] = values_[static_cast<std::size_t>(position)][static_cast<std::size_t>(i)];
      Labels[i] = MixerValueText(position, Strips[i]);
    }
    Caption = c.Entry;
    ResetCaption = "Reset " + Tag;
    Chosen = position;
  } else {
    // Tag is left as it was, which lets Activate return to the last controller.
    Chosen = -1;
    Caption.clear();
  }
  StripsLoading = false;
}

void ControllerMixer::Activate() {
  // With no tag yet, nothing matches and the mixer stays without a controller.
  const std::string tag = Tag;
  Choose(-1);
  for (int p = 0; p < 7; ++p)
    if (tag == MixerControllers()[static_cast<std::size_t>(p)].Tag) Choose(p);
}

void ControllerMixer::StripChanged(int strip, int v) {
  if (StripsLoading || strip < 0 || strip > 15) return;
  Strips[static_cast<std::size_t>(strip)] = v;
  // With no controller chosen the strips belong to none and send nothing.
  if (Chosen < 0) return;
  Labels[static_cast<std::size_t>(strip)] = MixerValueText(Chosen, v);
  values_[static_cast<std::size_t>(Chosen)][static_cast<std::size_t>(strip)] = v;
  const int controller = MixerControllers()[static_cast<std::size_t>(Chosen)].Controller;
  // The strip number is the MIDI channel: strip 3 sends status 0xB3. Either callback may be empty,
  // and calling an empty std::function would throw.
  if (send_) send_(0xB0 + strip, controller, v);
  if (status_) status_(MixerStatus(0xB0 + strip, controller, v));
}

void ControllerMixer::Reset() {
  if (Chosen < 0) return;
  const int v = MixerControllers()[static_cast<std::size_t>(Chosen)].ResetValue;
  // Strips already at the reset value send nothing, which keeps MIDI traffic down.
  for (int i = 0; i < 16; ++i)
    if (Strips[static_cast<std::size_t>(i)] != v) StripChanged(i, v);
}

void ControllerMixer::ResetAll() {
  Choose(-1);
  Reset();
  for (int p = 0; p < 7; ++p) {
    // Each row has to be loaded before Reset compares it, since Reset looks at the strips and not
    // at the table. Afterwards the last entry remains chosen.
    Choose(p);
    Reset();
  }
}

void ControllerMixer::LabelClicked(int strip) {
  if (strip < 0 || strip > 15) return;
  const int v = Strips[static_cast<std::size_t>(strip)];
  // The middle is rounded down: 63 for a maximum of 127. Before the first choice the maximum is
  // 10, and the cycle is 0, 5, 10.
  const int min = 0, max = StripMax, m = min + (max - min) / 2;
  int next = min;
  if (v == min) next = m;
  else if (v == max) next = min;
  else if (v == m) next = max;
  StripChanged(strip, next);
}

}  // namespace pel
