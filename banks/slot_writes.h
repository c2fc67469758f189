// The user's own commands that replace records of the editor's image end
// here: pastes and initializations, bank files loaded, dropped or opened,
// banks sent in from the Bank Manager or the PCG Manager, exchanges and auto
// writes. Dumps received from the instrument take their own road.
//
// The views that follow the image's banks (the bank windows' grids, the
// combination and song pages' timbre program names, the effect library's
// source list) are told through the receive side's window calls, the road a
// received dump takes. A write that went out as a looped-back slot dump has
// told them already and only needs the current slot's part.
//
// When the current program or combination slot is among the records
// replaced, its new record becomes the current item: it is sent as the
// current program or combination dump and looped back, on-line and off-line
// alike, so the pages, the name panel and a later WRITE hold what the slot
// now holds (unsaved edits of the edit buffer give way, as on a selection).
#pragma once

#include "banks/bank_window_model.h"

namespace pel {

class Application;

// The views of one slot, or of a whole bank, written by the caller.
void ImageSlotChanged(Application& app, BankKind kind, int bank, int number);
void ImageBankChanged(Application& app, BankKind kind, int bank);

// The current slot's record goes to the editor when it is the slot given, or
// when it lies in the bank given.
void CurrentSlotReplaced(Application& app, BankKind kind, int bank, int number);
void CurrentBankReplaced(Application& app, BankKind kind, int bank);

// Both parts, for a slot or a bank the caller wrote itself.
void SlotReplaced(Application& app, BankKind kind, int bank, int number);
void BankReplaced(Application& app, BankKind kind, int bank);

// An auditioned program: with writeSlot it replaces the current program slot
// and goes out as that slot's dump, else it becomes the current program and
// goes out as the current program dump.
void AuditionCurrentProgram(Application& app, const Bytes& program, bool writeSlot);

}  // namespace pel
