// The question before a request whose answer replaces the edit buffer, and
// the say such a request carries.
#pragma once

#include <functional>
#include <string>

#include "midi/edit_entry.h"
#include "midi/say_gate.h"

namespace pel {

class Application;

// Before a request for the instrument's current program (combination) whose
// answer replaces the edit buffer (the bank window's Edit button, Copy of a
// MOSS program): the edit buffer's question
// ("Write the edited program into its slot?", which names the instrument's
// current program as what No loads) over an edit not written. `request`
// sends it, given the user's say for the
// edit as it builds then (SayOverEditNow), at once or, after Yes, once the
// instrument took the edit; Cancel
// sends nothing, and the status line says `notDone` ("the MOSS program is
// not copied"), which also ends the message of a Yes whose write did not
// happen. True when it was sent now.
bool AskOverEditBuffer(Application& app, bool programs, const std::string& notDone,
                       const std::function<void(const Say& say)>& request);

// What replaces the edit buffer when the instrument's current program
// (combination) is loaded into it, as a question names it: "the Triton
// KBD's current program".
std::string CurrentItemOf(const Application& app, bool programs);

// The user's say for the edit buffer as it builds now (midi/say_gate.h),
// which a request whose answer replaces the buffer carries when the user
// chose to replace it (a slot chosen, GET's or a load's question): a change
// made after it is asked for when the answer comes. None when the buffer
// holds no edit not written: one made before the answer is asked for then.
Say SayOverEditNow(Application& app, bool programs);

// The program's own put of a whole item into the edit buffer (an audition, a
// file loaded, the current slot replaced, a combination sent with its
// programs): `put` (its Record, its say, its Cause "A000 was replaced", and
// for the door's question What it is) passes the buffer's door
// (EditBufferDocument::Enter) first; only once it let it in does the
// record become the current item and go out as the current dump, looped
// back (MidiSender::PutCurrentProgram). Kept out, nothing is sent. True
// when it went in now.
bool PutIntoEditBuffer(Application& app, bool programs, EditEntry put);
// A whole item loaded into the edit buffer alone, nothing sent (a slot
// chosen off line, a window's first load): it passes the buffer's door
// with its say as a put does, then goes in as a current item received
// (DumpReceivers::ReceiveCurrentProgram: a record the editor refuses is
// said). True when it went in.
bool LoadIntoEditBuffer(Application& app, bool programs, EditEntry load);

}  // namespace pel
