// The editor's parameter descriptor table: every control of the oscillator
// page with its label, range and parameter-change address. The table is
// constant data; OscParamMap answers the reverse lookup.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pel {

// How the oscillator page shows a row.
enum class OscControlKind : std::uint8_t {
  None,              // multisample numbers and banks: not shown on the page
  LampSwitch,        // two states, 0 and 1
  SignSwitch,        // three states, -1, 0 and 1
  HorizontalSlider,  // with a value label
  VerticalSlider,    // with a value label
  ValueLabel,        // value chosen from a popup list
  VelocityMark,      // a mark on the velocity panel
};

struct ParameterDescriptor {
  std::string_view Label;
  std::int16_t Minimum = 0;
  std::int16_t Maximum = 0;
  std::int16_t Group = 0;      // oscillator table: the group of oscillator 1 (2-14)
  std::int16_t Parameter = 0;  // index within the group
};

struct OscParamDescriptor : ParameterDescriptor {
  OscControlKind Kind = OscControlKind::None;
};

inline constexpr int kOscControlCount = 175;
inline constexpr int kOscMapParameters = 26;  // parameter index 0-25
inline constexpr int kOscMapGroups = 28;      // group 0-27
inline constexpr int kOsc2GroupOffset = 13;   // oscillator 2's groups follow oscillator 1's

// Rows 0-174, indexed by oscillator page control number.
std::span<const OscParamDescriptor, kOscControlCount> OscParamDescriptors();

// Control number that shows (parameter, group), for the groups of either
// oscillator (2-14 or 15-27). A pair that no row names, or one outside the
// map, gives 0.
int OscParamMap(int parameter, int group);

// Where control c, shown for oscillator o (0, 1), sends its change.
struct ParamAddress {
  int Group = 0;
  int Parameter = 0;
};
ParamAddress OscControlAddress(int control, int oscillator);

// The oscillator page showing oscillator o (0, 1), as a refusal of its
// changes names it: "oscillator 1 page".
std::string_view OscPageName(int oscillator);
// How a refusal names a program edit change of (group, parameter) that a
// control of the oscillator page sends: "the change of TRANSPOSE
// (oscillator 1 page)"; "" for another address.
std::string OscChangeName(int group, int parameter);

}  // namespace pel
