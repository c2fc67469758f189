// The Pattern Edit window's drawing and dragging rules, in twips: the units
// of its four bar panels, the value a mouse height gives, where a bar lies,
// and the length a position on the length strip gives.
#pragma once

#include <array>

namespace pel {

inline constexpr int kBarPanelHeight = 1470;  // twips, every bar panel
inline constexpr int kStepColumnPitch = 210;  // twips between step columns
inline constexpr int kStepCellSize = 180;
inline constexpr int kToneRowPitch = 195;
inline constexpr int kToneLabelWidth = 405;
inline constexpr int kWideToneLabelWidth = 4005;

// Value steps of the panels: pitch 96, gate 102, velocity 129, flam 199.
inline constexpr std::array<int, 4> kBarValueSteps = {96, 102, 129, 199};
// Lowest and highest value of each bar.
inline constexpr std::array<int, 4> kBarMin = {-48, 0, 0, -99};
inline constexpr std::array<int, 4> kBarMax = {48, 101, 128, 99};

// Twips per value of a panel of that height (halves to the even number):
// 15, 14, 11 and 7 for the design height.
int BarUnit(int bar, int panelHeight = kBarPanelHeight);

// The value a mouse at y twips from the panel's top gives, within the range.
int BarValueFromY(int bar, double y, int panelHeight, int unit);

// Where a bar lies in its panel: top edge and height in twips. Pitch and
// flam grow from the middle; gate and velocity from the bottom. False (the
// bar left as it was) for a pitch or flam outside its range.
struct BarExtent {
  int Top = 0;
  int Height = 0;
};
bool BarGeometry(int bar, int value, int panelHeight, int unit, BarExtent& out);

// The pattern length (1-48) for the length marker dragged to x twips, the
// step columns starting at firstColumnLeft.
int LengthFromX(double x, int firstColumnLeft, int pitch = kStepColumnPitch);

// The step whose bar (cellWidth wide, left-aligned in its column) holds x
// strictly inside, or -1.
int BarStepAtX(double x, int firstColumnLeft, int barWidth, int pitch = kStepColumnPitch);

}  // namespace pel
