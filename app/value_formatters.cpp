/*
 * Turns parameter values into short display texts, with no state kept between calls.
 */
#include "app/value_formatters.h"

namespace pel {

std::string FormatOnOff(int v) {
  if (v == 0) return "OFF";
  if (v == 1) return "ON";
  return {};
}

std::string FormatNoteName(int v) {
  static constexpr const char* kPitch[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                             "F#", "G",  "G#", "A",  "A#", "B"};
  if (v < 0) return {};
  // Octaves start at -1: 61 gives index 1 and 61 / 12 - 1 = 4, "C#4".
  return std::string(kPitch[v % 12]) + std::to_string(v / 12 - 1);
}

}  // namespace pel
