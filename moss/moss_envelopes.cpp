/*
 * Turns envelope values into line and handle coordinates, and the position of a dragged handle
 * back into values. Level 99 lies at y 0 and y grows downward, one unit per level. A time is the
 * width of its own segment, so a handle's x is the sum of the times up to it, and a drag takes the
 * earlier times off again. EnvelopeGroupDrag works apart from the picture: Begin stores five
 * values, and the offset methods shift them by the slider's movement since then.
 */
#include "moss/moss_envelopes.h"

#include <algorithm>
#include <cmath>

namespace pel {
namespace {

int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }  // default mode: halves to even

double Y(int level) { return 99 - level; }

// A level from y: inside the picture the level under it, outside the edge
// level; y exactly 0 leaves it.
void LevelFromY(double y, double bottom, int lo, int& level) {
  // The clamp matters near the bottom edge: with bottom 199, y 198.8 gives -99.8, which rounds to
  // -100 and is held at -99.
  if (y > 0 && y < bottom) level = std::clamp(RoundEven(99 - y), lo, 99);
  else if (y >= bottom) level = lo;
  else if (y < 0) level = 99;
}

// A segment time from x, the segment starting at t0.
void TimeFromX(double x, int t0, int& time) {
  // The clamp holds the last half unit: with t0 20, x 119.7 gives 99.7, which rounds to 100 and
  // becomes 99.
  if (x > t0 && x < t0 + 100) time = std::clamp(RoundEven(x - t0), 0, 99);
  else if (x <= t0) time = 0;
  else time = 99;
}

// The attack time: x exactly 0 leaves it.
void AttackFromX(double x, int& time) {
  if (x > 0 && x < 100) time = std::clamp(RoundEven(x), 0, 99);
  else if (x < 0) time = 0;
  else if (x > 99) time = 99;
}

EnvelopeDrawing Chain(EnvPoint start, const std::array<EnvPoint, 4>& steps) {
  EnvelopeDrawing d;
  EnvPoint at = start;
  for (int k = 0; k < 4; ++k) {
    // x adds up from point to point while y is absolute: times 20 and 30 run the second line from
    // x 20 to x 50 and put handle 2 at x 46.
    const EnvPoint end{at.x + steps[static_cast<std::size_t>(k)].x, steps[static_cast<std::size_t>(k)].y};
    d.Lines[static_cast<std::size_t>(k)] = {at, end};
    d.Handles[static_cast<std::size_t>(k + 1)] = {end.x - 4, end.y - 4};
    at = end;
  }
  return d;
}

}  // namespace

EnvelopeDrawing DrawModEg(const ModEgValues& v) {
  EnvelopeDrawing d = Chain({0, Y(v.St)}, {{{double(v.Attack), Y(v.Al)},
                                            {double(v.Decay), Y(v.Bl)},
                                            {double(v.Slope), Y(v.Su)},
                                            {double(v.Release), Y(v.Rl)}}});
  const EnvPoint end = d.Lines[3].to;
  // With times up to 99 the curve ends at x 396 at most, so a tail to x 500 still runs to the
  // right.
  d.Lines[4] = {{end.x, end.y + 3}, {500, end.y + 3}};
  d.Handles[0] = {-1, Y(v.St) - 4};
  return d;
}

EnvelopeDrawing DrawAmpEg(const AmpEgValues& v) {
  EnvelopeDrawing d = Chain({0, 99}, {{{double(v.AttackTime), Y(v.At)},
                                       {double(v.DecayTime), Y(v.Bl)},
                                       {double(v.SlopeTime), Y(v.Su)},
                                       {double(v.ReleaseTime), 99}}});
  d.Lines[4] = {{d.Lines[3].to.x, -10}, {500, -10}};
  d.Handles[0] = {-1, 95};
  return d;
}

void ModEgDragValues(int h, double x, double y, ModEgValues& v) {
  switch (h) {
    case 0: LevelFromY(y, 199, -99, v.St); break;
    case 1:
      LevelFromY(y, 199, -99, v.Al);
      AttackFromX(x, v.Attack);
      break;
    case 2:
      LevelFromY(y, 199, -99, v.Bl);
      TimeFromX(x, v.Attack, v.Decay);
      break;
    case 3:
      LevelFromY(y, 199, -99, v.Su);
      // With Attack 20 and Decay 30, x 90 gives Slope 40. Release is untouched, so the last point
      // moves along with this one.
      TimeFromX(x, v.Attack + v.Decay, v.Slope);
      break;
    case 4:
      LevelFromY(y, 199, -99, v.Rl);
      TimeFromX(x, v.Attack + v.Decay + v.Slope, v.Release);
      break;
    default: break;
  }
}

void AmpEgDragValues(int h, double x, double y, AmpEgValues& v) {
  // Handle 0 changes nothing, as the curve starts at a fixed level 0; handle 4 sets only a time,
  // as the curve ends there too.
  switch (h) {
    case 1:
      LevelFromY(y, 100, 0, v.At);
      AttackFromX(x, v.AttackTime);
      break;
    case 2:
      LevelFromY(y, 100, 0, v.Bl);
      TimeFromX(x, v.AttackTime, v.DecayTime);
      break;
    case 3:
      LevelFromY(y, 100, 0, v.Su);
      TimeFromX(x, v.AttackTime + v.DecayTime, v.SlopeTime);
      break;
    case 4: TimeFromX(x, v.AttackTime + v.DecayTime + v.SlopeTime, v.ReleaseTime); break;
    default: break;
  }
}

void EnvelopeGroupDrag::Begin(int groupValue, int v0, int v1, int v2, int v3, int v4) {
  base_ = {v0, v1, v2, v3, v4};
  start_ = groupValue;
}

int EnvelopeGroupDrag::OffsetLevel(int groupValue, int n) const {
  if (n < 0 || n > 4) return 0;
  // Counts from the value Begin stored, not from the last result, so clamping loses nothing: base
  // 90 with the slider moved from 10 to 30 gives 99, and back at 10 it gives 90 again.
  return std::clamp(base_[static_cast<std::size_t>(n)] + groupValue - start_, -99, 99);
}

int EnvelopeGroupDrag::OffsetTime(int groupValue, int n) const {
  if (n < 0 || n > 4) return 0;
  return std::clamp(base_[static_cast<std::size_t>(n)] + groupValue - start_, 0, 99);
}

}  // namespace pel
