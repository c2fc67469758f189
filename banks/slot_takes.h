// A slot of the editor's image taking a record: what every road that writes
// a slot of the instrument does once the instrument took it (its ACK, or at
// once where nothing answers), and what the user's own replacements do.
//
// The slot takes the record (told as by the slot dump's loop-back, as
// TakeOnAck, midi/place_sends.h, tells a kit, a pattern or the global data; then the image, its
// bank grid's row, and the views that follow the image's banks); when
// it is the current program or combination slot, the current item follows
// by one of the rules below. The Write (with or without the WRITE command),
// the writes of bank rows, pastes and auditions (banks/slot_writes.h
// WriteSlots) and the combination sent with its programs all take their
// slots here; the exchange of two slots refreshes its rows and puts the
// current item here too.
#pragma once

#include <optional>

#include "app/bytes.h"
#include "midi/say_gate.h"

namespace pel {

class Application;

enum class BankKind { Programs, Combis };

// What the current program (combination) does when the slot that took a
// record is the current one.
enum class CurrentSlotRule {
  // The user's own replacement of the slot (a paste, Insert Initial): the
  // current item takes the slot's record now (CurrentSlotReplaced), which
  // ends an act waiting on the current item of its kind.
  Replaced,
  // Another act's write: the current item takes it once no act waits on the
  // current item of its kind (CurrentSlotTaken).
  Taken,
  // Nothing here: the edit buffer holds it already (the item being edited
  // written into its slot), or the caller puts it once its act of several
  // elements is over.
  Left,
};

// The instrument took `record` into the slot (or nothing answers): the
// editor's slot takes it, the views that follow it are told, and the current
// item follows by `rule`. Taken on the instrument's ACK, the slot is settled
// (TritonImage::ProgramEdited); taken with nothing to answer (off line, no
// output), it stays edited. False when the image refused the record (its slot
// and views then show what it holds).
// `said`: the user's say for the edit buffer its road carries, given when
// the road began (SayOverEditNow) and kept while it waited for the ACK: the
// current item's put passes the buffer's door with it.
bool TakeSlot(Application& app, BankKind kind, int bank, int number, const Bytes& record, CurrentSlotRule rule,
              const Say& said = {});

// The views of one slot, or of a whole bank, written by the caller.
void ImageSlotChanged(Application& app, BankKind kind, int bank, int number);
void ImageBankChanged(Application& app, BankKind kind, int bank);

// The current slot's record goes to the editor when it is the slot given:
// it passes the edit buffer's door (midi/edit_buffer_asks.h
// PutIntoEditBuffer), then goes out as the current item. `kept`: the say its
// road gave when it began, kept while it waited (a write's ACK, another
// act's answer); a change made since is asked for, and Cancel keeps it and
// sends nothing. None: the user's own road replaces the slot now, having
// asked over the edit (MayReplaceSlots), which drops it. A put that waited
// for the edit's owed write goes again once it landed, before the roads
// that waited with it, and then, as CurrentSlotTaken, ends no act waiting
// on the current item of its kind.
void CurrentSlotReplaced(Application& app, BankKind kind, int bank, int number,
                         const std::optional<Say>& kept = std::nullopt);
// The same for a slot the instrument took on its ACK of a write (another
// act's answer): it ends no act waiting on the current item of its kind (a
// GET, a copy, a Write whose request has not gone out); the current slot's
// record goes once that act no longer waits (PendingAct::WhenCurrentFree),
// still with the say `said` its road kept.
void CurrentSlotTaken(Application& app, BankKind kind, int bank, int number, const Say& said);

}  // namespace pel
