#include "midi/say_gate.h"

#include <utility>

#include "app/triton_image.h"

namespace pel {

bool PlaceLeave::Covers(const GatedPlace& place, const Bytes& now) const {
  if (place.Of == GatedPlace::Kind::EditProgram && AnyEditProgram) return true;
  if (place.Of == GatedPlace::Kind::EditCombi && AnyEditCombi) return true;
  const auto it = Held.find(place);
  return it != Held.end() && it->second == now;
}

PlaceLeave LeaveOver(const TritonImage& image, const ReceivedPlaces& places) {
  const ModelProfile& p = image.Profile();
  PlaceLeave leave;
  for (const int bank : places.ProgramBanks)
    for (int k = 0; k < TritonImage::kSlots; ++k)
      if (image.ProgramEdited(bank, k)) leave.Held[{GatedPlace::Kind::Program, bank, k}] = image.Program(bank, k);
  for (const int bank : places.CombiBanks)
    for (int k = 0; k < TritonImage::kSlots; ++k)
      if (image.CombiEdited(bank, k)) leave.Held[{GatedPlace::Kind::Combi, bank, k}] = image.Combi(bank, k);
  for (int kit = 0; places.Kits && kit <= p.LastUserDrumKit; ++kit)
    if (image.DrumKitEdited(kit)) leave.Held[{GatedPlace::Kind::DrumKit, kit, 0}] = image.DrumKit(kit);
  for (int n = 0; places.Patterns && n <= p.LastUserPattern; ++n)
    if (const int at = p.FirstUserPattern + n; image.PatternEdited(at))
      leave.Held[{GatedPlace::Kind::Pattern, at, 0}] = image.Pattern(at);
  if (places.Global && image.GlobalEdited()) leave.Held[{GatedPlace::Kind::Global, 0, 0}] = image.GlobalData();
  return leave;
}

PlaceLeave LeaveOverEdit(bool programs, const Bytes& built) {
  PlaceLeave leave;
  leave.Held[{programs ? GatedPlace::Kind::EditProgram : GatedPlace::Kind::EditCombi, 0, 0}] = built;
  return leave;
}

void PlaceGate::Grant(std::uint64_t ticket, PlaceLeave leave) {
  if (ticket == 0) return;
  grants_[ticket] = std::move(leave);
  while (grants_.size() > kKept) grants_.erase(grants_.begin());
}

const PlaceLeave* PlaceGate::LeaveOf(std::uint64_t ticket) const {
  const auto it = grants_.find(ticket);
  return it == grants_.end() ? going_ : &it->second;
}

}  // namespace pel
