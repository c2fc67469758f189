/*
 * Builds the table of oscillator page controls and its reverse lookup at compile time, and answers
 * queries in both directions. A row's position in the included data is its control number, so the
 * order of the rows matters. The map is derived from the rows, which keeps the two in step. Map
 * entries that no row claims hold 0, which is also a real control, so a caller that must tell them
 * apart checks the address back, as OscChangeName does.
 */
#include "program/param_descriptors.h"

namespace pel {
namespace {

constexpr std::array<OscParamDescriptor, kOscControlCount> MakeOscRows() {
  struct Row {
    std::string_view label;
    int min, max, group, parameter;
    OscControlKind kind;
  };
  constexpr Row rows[] = {
#include "program/data/osc_param_descriptors.inc"
  };
  // A row added to or missing from the data stops the build instead of shifting or blanking
  // controls.
  static_assert(std::size(rows) == kOscControlCount);
  std::array<OscParamDescriptor, kOscControlCount> out{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].Label = rows[i].label;
    out[i].Minimum = static_cast<std::int16_t>(rows[i].min);
    out[i].Maximum = static_cast<std::int16_t>(rows[i].max);
    out[i].Group = static_cast<std::int16_t>(rows[i].group);
    out[i].Parameter = static_cast<std::int16_t>(rows[i].parameter);
    out[i].Kind = rows[i].kind;
  }
  return out;
}

constexpr std::array<OscParamDescriptor, kOscControlCount> kOscRows = MakeOscRows();

using OscMap = std::array<std::array<std::int16_t, kOscMapGroups>, kOscMapParameters>;

constexpr OscMap MakeOscMap() {
  OscMap map{};
  for (int c = 0; c < kOscControlCount; ++c) {
    const auto& row = kOscRows[static_cast<std::size_t>(c)];
    // Each control is entered under both oscillators' groups. If two rows share a group and
    // parameter, the later one wins. An index outside the map fails to compile, as the map is a
    // constant expression.
    map[static_cast<std::size_t>(row.Parameter)][static_cast<std::size_t>(row.Group)] = static_cast<std::int16_t>(c);
    map[static_cast<std::size_t>(row.Parameter)][static_cast<std::size_t>(row.Group + kOsc2GroupOffset)] =
        static_cast<std::int16_t>(c);
  }
  return map;
}

constexpr OscMap kOscMap = MakeOscMap();

}  // namespace

std::span<const OscParamDescriptor, kOscControlCount> OscParamDescriptors() { return kOscRows; }

int OscParamMap(int parameter, int group) {
  // Out of range also answers 0, the same as an unclaimed pair.
  if (parameter < 0 || parameter >= kOscMapParameters || group < 0 || group >= kOscMapGroups) return 0;
  return kOscMap[static_cast<std::size_t>(parameter)][static_cast<std::size_t>(group)];
}

ParamAddress OscControlAddress(int control, int oscillator) {
  if (control < 0 || control >= kOscControlCount) return {};
  // Rows hold oscillator 1's group; any oscillator value other than 1 is treated as the first.
  const auto& row = kOscRows[static_cast<std::size_t>(control)];
  return {row.Group + kOsc2GroupOffset * (oscillator == 1 ? 1 : 0), row.Parameter};
}

std::string_view OscPageName(int oscillator) { return oscillator == 1 ? "oscillator 2 page" : "oscillator 1 page"; }

std::string OscChangeName(int group, int parameter) {
  const int control = OscParamMap(parameter, group);
  // Rebuilds the oscillator from the group, so that the address computed next can match the group
  // given.
  const int o = group >= 2 + kOsc2GroupOffset ? 1 : 0;
  const ParamAddress a = OscControlAddress(control, o);
  // The map gives 0 for a pair no row names: control 0 only when it sends it.
  if (a.Group != group || a.Parameter != parameter) return {};
  const std::string_view label = kOscRows[static_cast<std::size_t>(control)].Label;
  // A control without a label gives an empty name, like an unknown pair.
  if (label.empty()) return {};
  return "the change of " + std::string(label) + " (" + std::string(OscPageName(o)) + ")";
}

}  // namespace pel
