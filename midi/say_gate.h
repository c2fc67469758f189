// The one gate every answer of the instrument passes before it replaces a
// place of the editor: a program, MOSS program or combination slot, a drum
// kit, a user pattern, the global data, or an edit buffer. A place that
// holds a change the instrument does not hold is asked for first, whoever
// asked for the answer (ReceiveDispatcher: the question, Load or Cancel).
// The answer goes on without that question only where the request that
// brought it carries the user's say for exactly those places, given before
// the request went and for the places as they were then: GET's question,
// the Receive window's one question at Start, a load's question, a slot
// chosen (which drops the edit, as on the instrument). A place changed
// after the say is asked for again when the answer reaches it.
#pragma once

#include <compare>
#include <cstdint>
#include <map>

#include "app/bytes.h"
#include "app/edited_places.h"

namespace pel {

class TritonImage;

// A place an answer may replace: slots as (image bank, slot), kits by
// number, patterns by absolute number; the global data and the two edit
// buffers have no number.
struct GatedPlace {
  enum class Kind : std::uint8_t { Program, Combi, DrumKit, Pattern, Global, EditProgram, EditCombi };
  Kind Of = Kind::Global;
  int A = 0, B = 0;
  auto operator<=>(const GatedPlace&) const = default;
};

// The user's say for the places an answer replaces: each place said for,
// with what it held when it was said.
struct PlaceLeave {
  std::map<GatedPlace, Bytes> Held;
  // The edit buffer of a kind, whatever it holds when the answer comes: a
  // slot chosen drops the edit (as on the instrument), and a change the
  // instrument makes of the user's own change (a MOSS oscillator type
  // chosen) is fetched back.
  bool AnyEditProgram = false, AnyEditCombi = false;
  // Whether the say covers `place` holding `now`: it was said for, and it
  // holds what it held then.
  bool Covers(const GatedPlace& place, const Bytes& now) const;
};

// The say of a question over the places of a receive (ReceivedPlaces): each
// edited place among them with what it holds now.
PlaceLeave LeaveOver(const TritonImage& image, const ReceivedPlaces& places);
// The say of a question over an edit buffer (GET's, a load's): the buffer
// as it builds now.
PlaceLeave LeaveOverEdit(bool programs, const Bytes& built);

// The says given, each kept with the request it went with (its ticket in
// the conversation) until its answer is taken.
class PlaceGate {
 public:
  // The request of `ticket` carries `leave` (ticket 0: nothing went out;
  // nothing is kept).
  void Grant(std::uint64_t ticket, PlaceLeave leave);
  // The say the request of `ticket` carries; null: none. While a road
  // sends a request with a say (Going), an answer that comes before the
  // send returns takes that say.
  const PlaceLeave* LeaveOf(std::uint64_t ticket) const;
  class Going {
   public:
    Going(PlaceGate& gate, const PlaceLeave& leave) : gate_(gate), before_(gate.going_) { gate_.going_ = &leave; }
    ~Going() { gate_.going_ = before_; }
    Going(const Going&) = delete;
    Going& operator=(const Going&) = delete;

   private:
    PlaceGate& gate_;
    const PlaceLeave* before_;
  };
  // The request's answer was taken: its say is spent.
  void Spent(std::uint64_t ticket) { grants_.erase(ticket); }

 private:
  // At most this many kept: the oldest, whose requests are long answered or
  // gone, go first.
  static constexpr std::size_t kKept = 512;
  std::map<std::uint64_t, PlaceLeave> grants_;
  const PlaceLeave* going_ = nullptr;
};

}  // namespace pel
