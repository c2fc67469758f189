/*
 * Records what edited places held when the user agreed to lose them, and holds incoming answers
 * against those records. SayOver and SayOverEdit copy the bytes into a Say; SayGate::Send files it
 * under the ticket its request returns, and Spend takes it out again for the answer. PlacesToAsk
 * and EditSaidFor then compare the copies with what the places hold now, so an edit made in
 * between makes the say lapse for that place.
 */
#include "midi/say_gate.h"

#include <utility>

#include "app/triton_image.h"

namespace pel {

bool Say::Covers(const GatedPlace& place, const Bytes& now) const {
  const auto it = Held.find(place);
  return it != Held.end() && it->second == now;
}

// Keys must be built exactly as PlaceOf builds them, or Covers finds nothing and the user is asked
// twice.
Say SayOver(const TritonImage& image, const ReceivedPlaces& places) {
  const ModelProfile& p = image.Profile();
  Say say;
  for (const int bank : places.ProgramBanks)
    for (int k = 0; k < TritonImage::kSlots; ++k)
      if (image.ProgramEdited(bank, k)) say.Held[{GatedPlace::Kind::Program, bank, k}] = image.Program(bank, k);
  for (const int bank : places.CombiBanks)
    for (int k = 0; k < TritonImage::kSlots; ++k)
      if (image.CombiEdited(bank, k)) say.Held[{GatedPlace::Kind::Combi, bank, k}] = image.Combi(bank, k);
  for (int kit = 0; places.Kits && kit <= p.LastUserDrumKit; ++kit)
    if (image.DrumKitEdited(kit)) say.Held[{GatedPlace::Kind::DrumKit, kit, 0}] = image.DrumKit(kit);
  // Here n counts from the first user pattern, but the key holds the absolute number: were
  // FirstUserPattern 150, n = 3 would be kept as 153.
  for (int n = 0; places.Patterns && n <= p.LastUserPattern; ++n)
    if (const int at = p.FirstUserPattern + n; image.PatternEdited(at))
      say.Held[{GatedPlace::Kind::Pattern, at, 0}] = image.Pattern(at);
  if (places.Global && image.GlobalEdited()) say.Held[{GatedPlace::Kind::Global, 0, 0}] = image.GlobalData();
  return say;
}

Say SayOverEdit(bool programs, const Bytes& built) {
  Say say;
  say.Held[{programs ? GatedPlace::Kind::EditProgram : GatedPlace::Kind::EditCombi, 0, 0}] = built;
  return say;
}

namespace {

// A place of the image as the rule reads it: changed since the
// instrument's, what it holds, its name in the question.
struct ImagePlace {
  bool Changed = false;
  const Bytes* Now = nullptr;
  GatedPlace Place;
};

// Now points at the image's own bytes, so use the result before the image changes.
ImagePlace PlaceOf(const TritonImage& image, GatedPlace::Kind kind, int bank, int n) {
  using K = GatedPlace::Kind;
  switch (kind) {
    case K::Program: return {image.ProgramEdited(bank, n), &image.Program(bank, n), {kind, bank, n}};
    case K::Combi: return {image.CombiEdited(bank, n), &image.Combi(bank, n), {kind, bank, n}};
    case K::DrumKit: return {image.DrumKitEdited(n), &image.DrumKit(n), {kind, n, 0}};
    case K::Pattern: return {image.PatternEdited(n), &image.Pattern(n), {kind, n, 0}};
    case K::Global: return {image.GlobalEdited(), &image.GlobalData(), {kind, 0, 0}};
    case K::EditProgram:
    case K::EditCombi: break;
  }
  // Edit buffers end here with Changed false and Now null, which PlacesToAsk skips; EditSaidFor
  // handles them.
  return {};
}

std::string NameOf(const TritonImage& image, const GatedPlace& place) {
  using K = GatedPlace::Kind;
  switch (place.Of) {
    case K::Program: return EditedProgramPlace(image, place.A, place.B);
    case K::Combi: return EditedCombiPlace(image, place.A, place.B);
    case K::DrumKit: return EditedDrumKitPlace(image, place.A);
    case K::Pattern: return EditedPatternPlace(image, place.A);
    case K::Global: return kEditedGlobalPlace;
    case K::EditProgram:
    case K::EditCombi: break;
  }
  return {};
}

}  // namespace

std::vector<std::string> PlacesToAsk(const TritonImage& image, const Say& say, GatedPlace::Kind kind, int bank,
                                     int first, int last,
                                     const std::function<std::optional<std::string_view>(int)>& came) {
  std::vector<std::string> asked;
  for (int n = first; n <= last; ++n) {
    const ImagePlace at = PlaceOf(image, kind, bank, n);
    // Only a change the instrument does not hold is asked for, and not one
    // the user said the answer may replace as it is now.
    if (!at.Changed || !at.Now || say.Covers(at.Place, *at.Now)) continue;
    // An answer that brings what the place holds replaces nothing.
    const std::optional<std::string_view> brought = came(n);
    // Say a place was said for holding X and then edited to Y: an answer bringing Z is asked
    // about, one bringing Y is not.
    if (!brought || *brought == std::string_view(*at.Now)) continue;
    asked.push_back(NameOf(image, at.Place));
  }
  return asked;
}

bool EditSaidFor(const Say& say, bool programs, bool matched, const std::function<Bytes()>& built) {
  if (!matched) return false;
  const GatedPlace buffer{programs ? GatedPlace::Kind::EditProgram : GatedPlace::Kind::EditCombi, 0, 0};
  // The count comes first because built() would otherwise run before Covers could look the buffer
  // up.
  return say.Held.count(buffer) != 0 && say.Covers(buffer, built());
}

std::uint64_t SayGate::Send(const Say& say, const std::function<std::uint64_t()>& request) {
  // (Put back however the request ends.)
  struct Sending {
    // A reference to the member itself, so a Send nested inside request puts the outer say back,
    // also when request throws.
    const Say*& at;
    const Say* before;
    ~Sending() { at = before; }
  } sending{sending_, std::exchange(sending_, &say)};
  const std::uint64_t ticket = request();
  if (ticket == 0) return 0;
  // Tickets order the map, so the trimming below drops the lowest ticket first.
  says_[ticket] = say;
  while (says_.size() > kKept) says_.erase(says_.begin());
  return ticket;
}

Say SayGate::Spend(std::uint64_t ticket) {
  const auto it = says_.find(ticket);
  // While request is still running its ticket has no entry yet, so the say being sent is copied,
  // leaving the original for Send to file.
  if (it == says_.end()) return sending_ ? *sending_ : Say{};
  Say say = std::move(it->second);
  says_.erase(it);
  return say;
}

}  // namespace pel
