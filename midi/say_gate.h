// The one gate every answer of the instrument passes before it replaces a
// place of the editor: a program, MOSS program or combination slot, a drum
// kit, a user pattern, the global data, or an edit buffer. A place that
// holds a change the instrument does not hold is asked for first, whoever
// asked for the answer (ReceiveDispatcher asks the question: Load or
// Cancel). The answer goes on without that question only where the request
// that brought it carries the user's say for exactly those places, given
// before the request went and for the places as they were then: GET's
// question, the Receive window's one question at Start, a load's question,
// a slot chosen (which drops the edit the user saw when choosing it, as on
// the instrument). A place changed after the say is asked for again when
// the answer reaches it.
//
// Here live the says, the gate that keeps each with its request
// (SayGate::Send, the one road by which a request gets its say), and the
// rule over them (PlacesToAsk, EditSaidFor); the receive side calls the
// rule for every answer it would store.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// with what it held when it was said. An empty say covers nothing.
struct Say {
  std::map<GatedPlace, Bytes> Held;
  // The answer is the user's own edit of the edit buffer coming back (the
  // program the instrument made of a MOSS oscillator type chosen): loaded,
  // the buffer stays the edit of its slot (EditBufferDocument::Enter).
  bool OwnEdit = false;
  // Whether the say covers `place` holding `now`: it was said for, and it
  // holds what it held then.
  bool Covers(const GatedPlace& place, const Bytes& now) const;
};

// The say of a question over the places of a receive (ReceivedPlaces): each
// edited place among them with what it holds now.
Say SayOver(const TritonImage& image, const ReceivedPlaces& places);
// The say for an edit buffer as it builds now (`built`): GET's question, a
// load's, a slot chosen.
Say SayOverEdit(bool programs, const Bytes& built);

// The rule. An answer replaces the places of one kind from `first` to
// `last` (slots of image bank `bank`; kits; patterns by absolute number; the
// global data: 0 to 0); `came` gives what it brings for one of them (none:
// nothing for it). A place is asked for when it holds a change the
// instrument does not hold (TritonImage::ProgramEdited and its kin), the
// answer brings something else for it, and `say` does not cover it as it
// is now. Returns those places, named for the question ("program A011 Soft
// Pad"); empty: the answer replaces them without a question. (`came` is
// called only for a place that may be asked for, so a bank is decoded only
// then.)
std::vector<std::string> PlacesToAsk(const TritonImage& image, const Say& say, GatedPlace::Kind kind, int bank,
                                     int first, int last,
                                     const std::function<std::optional<std::string_view>(int)>& came);
// Whether a current program (combination) that answered a request
// (`matched`) may replace the edit buffer with no question: its request
// carries a say for the buffer as it builds now (`built`, called only when
// the say names the buffer). Otherwise the buffer's own document asks over
// an edit not written (EditBufferDocument::Enter).
bool EditSaidFor(const Say& say, bool programs, bool matched, const std::function<Bytes()>& built);

// The says given, each kept with the request it went with (its ticket in
// the conversation) until its answer is taken.
class SayGate {
 public:
  // Sends a request with `say`: `request` sends it and returns its ticket
  // (0: nothing went out that the instrument answers; nothing is kept). An
  // answer that comes while the request is being sent (an output that
  // answers at once) takes the say too. Returns the ticket.
  std::uint64_t Send(const Say& say, const std::function<std::uint64_t()>& request);
  // The say the answered request of `ticket` carries, spent (empty: none).
  Say Spend(std::uint64_t ticket);

 private:
  // At most this many kept: the oldest, whose requests are long answered or
  // gone, go first.
  static constexpr std::size_t kKept = 512;
  std::map<std::uint64_t, Say> says_;
  const Say* sending_ = nullptr;
};

}  // namespace pel
