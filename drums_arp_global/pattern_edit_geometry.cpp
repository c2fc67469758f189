/*
 * Turns mouse positions into pattern values, and values into bar positions, for the Pattern Edit
 * window. The functions keep no state. BarValueFromY and BarGeometry both take a unit as BarUnit
 * gives it, and need the same one for a drag to match its drawing.
 */
#include "drums_arp_global/pattern_edit_geometry.h"

#include <algorithm>
#include <cmath>

namespace pel {
namespace {

// Nearest whole number, halves to the even neighbour.
int RoundEven(double v) {
  const double f = std::floor(v);
  const double d = v - f;
  if (d > 0.5) return static_cast<int>(f) + 1;
  if (d < 0.5) return static_cast<int>(f);
  const int i = static_cast<int>(f);
  return i % 2 == 0 ? i : i + 1;
}

bool ValidBar(int bar) { return bar >= 0 && bar < 4; }

}  // namespace

int BarUnit(int bar, int panelHeight) {
  if (!ValidBar(bar)) return 1;
  // At least 1, because BarValueFromY divides by the unit.
  return std::max(1, RoundEven(static_cast<double>(panelHeight) / kBarValueSteps[static_cast<std::size_t>(bar)]));
}

int BarValueFromY(int bar, double y, int panelHeight, int unit) {
  if (!ValidBar(bar) || unit <= 0) return 0;
  const auto b = static_cast<std::size_t>(bar);
  const int lo = kBarMin[b], hi = kBarMax[b];
  // Velocity rounds down: with unit 11, y 5 gives floor(127.55) = 127, where the nearest number
  // would be 128.
  if (bar == 2) return std::clamp(static_cast<int>(std::floor(128.0 - y / unit)), lo, hi);
  if (y < 0) return hi;
  if (y > panelHeight) return lo;
  return std::clamp(RoundEven(hi - y / unit), lo, hi);
}

bool BarGeometry(int bar, int value, int panelHeight, int unit, BarExtent& out) {
  if (!ValidBar(bar)) return false;
  if (bar == 1 || bar == 2) {
    out.Top = panelHeight - value * unit;
    out.Height = value * unit;
    return true;
  }
  const int range = bar == 0 ? 48 : 99;
  if (value < -range || value > range) return false;
  const int mid = panelHeight / 2;
  if (value >= 0) {
    out.Top = mid - value * unit;
    out.Height = value * unit;
  } else {
    // A pitch of -10 with unit 15 hangs from the middle of 1470 twips: top 735, height 150.
    out.Top = mid;
    out.Height = -value * unit;
  }
  return true;
}

int LengthFromX(double x, int firstColumnLeft, int pitch) {
  int step = 0;
  // The last column that starts at or before x wins; an x left of them all gives length 1.
  for (int i = 0; i < 48; ++i)
    if (firstColumnLeft + i * pitch <= x) step = i;
  return step + 1;
}

int BarStepAtX(double x, int firstColumnLeft, int barWidth, int pitch) {
  for (int i = 0; i < 48; ++i) {
    const int left = firstColumnLeft + i * pitch;
    if (x > left && x < left + barWidth) return i;
  }
  return -1;
}

}  // namespace pel
