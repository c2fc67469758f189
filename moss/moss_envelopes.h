// The envelope graphs of the MOSS editor as geometry: the four modulation
// envelopes (EG 1-4) drawn in a 410 x 203 scale and the Amp EG in 410 x 103,
// the values a dragged handle sets, and the group sliders that move all times
// or all levels of one envelope together.
#pragma once

#include <array>

namespace pel {

struct EnvPoint {
  double x = 0, y = 0;
  bool operator==(const EnvPoint&) const = default;
};
struct EnvLine {
  EnvPoint from, to;
  bool operator==(const EnvLine&) const = default;
};

// Four segments and the tail (line 4), and the top-left corners of the five
// handles.
struct EnvelopeDrawing {
  std::array<EnvLine, 5> Lines;
  std::array<EnvPoint, 5> Handles;
};

struct ModEgValues {
  int St = 0, Attack = 0, Al = 0, Decay = 0, Bl = 0, Slope = 0, Su = 0, Release = 0, Rl = 0;
  bool operator==(const ModEgValues&) const = default;
};
struct AmpEgValues {
  int At = 0, AttackTime = 0, Bl = 0, DecayTime = 0, Su = 0, SlopeTime = 0, ReleaseTime = 0;
  bool operator==(const AmpEgValues&) const = default;
};

inline constexpr double kModEgScaleWidth = 410, kModEgScaleHeight = 203, kAmpEgScaleHeight = 103;

EnvelopeDrawing DrawModEg(const ModEgValues& v);
EnvelopeDrawing DrawAmpEg(const AmpEgValues& v);

// The values handle h (0-4) sets when dragged to (x, y) in the picture's
// units; rounding to the nearest whole number, halves to even.
void ModEgDragValues(int h, double x, double y, ModEgValues& v);
void AmpEgDragValues(int h, double x, double y, AmpEgValues& v);

// The store behind the envelope group sliders: the values at the mouse-down
// and the group slider's value then.
class EnvelopeGroupDrag {
 public:
  void Begin(int groupValue, int v0, int v1, int v2, int v3, int v4);
  // Base value n moved by the group slider since the mouse-down.
  int OffsetLevel(int groupValue, int n) const;  // held within -99..99
  int OffsetTime(int groupValue, int n) const;   // held within 0..99

 private:
  std::array<int, 5> base_{};
  int start_ = 0;
};

}  // namespace pel
