// The logic of the oscillator page (X_PE) without its widgets: the
// refreshers that show one oscillator's sections, the switch steps, the
// envelope group-slider arithmetic, the envelope graph geometry and drags,
// and the velocity zone marks.
#pragma once

#include <array>
#include <string>

#include "app/app_state.h"
#include "app/program_texts.h"
#include "program/program_view.h"

namespace pel {

// ---- refresh ----

// Shows every parameter of oscillator CurrentOscillator on `page` through
// UpdateCon, section by section, with ApplyingReceivedData set. Writes the
// switch state tables, SelectedSectionStart and the compare store's stored
// texts. Does nothing when the page is not visible.
void RefreshOscillatorPage(AppState& state, const ProgramTexts& texts, ProgramView& page, bool pageVisible);

// The eleven section refreshers (for CurrentOscillator), in the order
// RefreshOscillatorPage runs them.
struct OscPageRefresh {
  AppState& state;
  const ProgramTexts& texts;
  ProgramView& page;
  void RefreshAmpSection();
  void RefreshAmpEgSection();
  void RefreshFilterSection();
  void RefreshFilterASection();
  void RefreshFilterBSection();
  void RefreshFilterEgSection();
  void RefreshLfo1Section();
  void RefreshLfo2Section();
  void RefreshOscSection();
  void RefreshOutputSection();
  void RefreshPitchSection();
};

// A 2-bit modulation sign field: 0, 1, -1 for the pattern 3 (and 2 for the
// pattern 2, which has no sign).
int DecodeSignField(int bits);

// ---- switches ----

// The state a lamp switch (0, 1, 5, 6, 15, 20, 28, 33, 51, 52) or a sign
// switch (110-120, 155-165) of the page shows, for CurrentOscillator; 0 for
// any other control.
int OscSwitchState(const ProgramEditing& e, int control);
// The value a click sends: a lamp turns 0 into 1 and anything else into 0;
// a sign steps -1, 0, 1 and turns anything above 0 into -1.
int LampClickValue(int state);
int SignClickValue(int state);

// ---- envelope group sliders ----

inline constexpr int kGroupSliderMin = -99;
inline constexpr int kGroupSliderMax = 99;
void BeginEnvelopeGroupDrag(ProgramEditing& e, int start, int e0, int e1, int e2, int e3, int e4);
int OffsetEnvelopeTime(const ProgramEditing& e, int position, int n);   // 0..99
int OffsetEnvelopeLevel(const ProgramEditing& e, int position, int n);  // -99..99

// ---- envelope graphs (x time, y = 99 - level) ----

struct GraphPoint {
  int x = 0;
  int y = 0;
  bool operator==(const GraphPoint&) const = default;
};
struct EnvelopeShape {
  std::array<GraphPoint, 6> points;   // start, attack, break, sustain start, sustain end, release end
  std::array<GraphPoint, 5> handles;  // points of handles 0-4
  // Line i runs from points[i] to points[i + 1].
};
// g = AmpEgGraph(o): levels as level - 99, times 0..99; the release ends at y 100.
EnvelopeShape AmpEnvelopeShape(const std::array<int, 8>& g);
// g = FilterEgGraph(o): the release ends at the release level.
EnvelopeShape FilterEnvelopeShape(const std::array<int, 9>& g);

// A drag of handle DRind to (x, y) in graph units: which slider each
// coordinate feeds and with what value. A coordinate that feeds nothing, or
// that lies exactly on its reference (0, or the line end), leaves its slider.
struct EnvelopeDrag {
  int levelControl = -1;  // control number of the level slider, or -1
  int level = 0;
  int timeControl = -1;   // control number of the time slider, or -1
  int time = 0;
};
// filter: the filter EG (controls 101-109), else the amp EG (141-148).
EnvelopeDrag DragEnvelopeHandle(bool filter, const EnvelopeShape& shape, int handle, double x, double y);

// ---- program page ----

// The drum kit number sent for entry i of the program page's drum kit list:
// on the Triton Studio, Extreme and Rack entries 64-143 stand for i + 9 and
// 144 on for the GM kits i - 80; elsewhere the entry is the kit.
int DrumKitForListEntry(int modelCode, int i);

// ---- velocity zone ----

struct VelocityZone {
  double VelScale = 0;                  // twips per velocity step
  std::array<int, 2> Marks{1, 127};     // VelZoneMarks: [0] bottom, [1] top
  std::array<double, 2> MarkTops{};     // tops of the marks VimB, VimT in twips
  int DragMark = -1;                    // VelDragMark: -1 none, 0 bottom, 1 top
};
// (panel height in twips - 60) / 128.
double VelocityScale(int panelHeightTwips);
// SetVelLines(BorT, zone 0, value): stores the mark (the top is raised to the
// bottom when it lies below) and moves only that mark.
void SetVelLines(VelocityZone& z, int borT, int value);
// The velocity at a height in twips: 127 - y / VelScale, held in 1..127,
// halves to the even neighbour.
int VelocityAtHeight(const VelocityZone& z, double yTwips);
// A mark dragged to velocity v sends (parameter, v) unless it would pass the
// other mark: the parameter (13 top, 12 bottom), or -1 for nothing.
int VelocityDragParameter(const VelocityZone& z, int v);

}  // namespace pel
