// The sends into the instrument's memory of a place that is no slot: a user
// drum kit, a user pattern, the global data. The Drum Kits, arpeggiator,
// pattern and Global Settings windows send them, and a part of an editor
// file sent; the slots have their own (banks/slot_takes.h TakeSlot).
#pragma once

#include "app/bytes.h"

namespace pel {

class Application;

// A place of the image that is no slot, written by a send into the
// instrument's memory: a user drum kit, a user pattern (numbered from 0),
// the global data.
enum class HeldPlace { DrumKit, Pattern, Global };

// One such write: the record sent, and what the place held when it went.
struct PlaceWrite {
  HeldPlace Place = HeldPlace::DrumKit;
  int Number = 0;
  Bytes Record;
  Bytes Held;
};

// The instrument took `write` (its ACK, or at once where nothing answers):
// the editor takes it as the dump's loop-back would have (the receive side
// stores it, says it and writes the store), the one way every send into the
// instrument's memory ends in the editor: a slot (banks/slot_takes.h
// TakeSlot), a user pattern, the global data. Only while the place holds
// what it held when the write went, or holds what was sent: a change the
// user made while the answer was owed keeps its data and its mark (false). Taken on the
// instrument's ACK, the place holds what the instrument holds and is
// settled (TritonImage::DrumKitEdited, PatternEdited, GlobalEdited); taken
// with nothing to answer (off line, no output), it stays edited. A loop-back
// alone never settles a place.
bool TakeOnAck(Application& app, const PlaceWrite& write);

// What the editor holds at a place sent to the instrument as it is (the
// Drum Kits window's Transmit Current Drum Kit, the arpeggiator window's
// Transmit, the Global Settings window's SEND and Initialize): an act whose
// ACK takes it (TakeOnAck); refused or unanswered, its words say the editor
// keeps it and the place stays edited. Off line (no output) the editor
// takes it at once and it stays edited. False when nothing went (the road
// said why).
bool SendHeldPlace(Application& app, HeldPlace place, int number);

}  // namespace pel
