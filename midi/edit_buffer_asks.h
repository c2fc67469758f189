// The question before a request whose answer replaces the edit buffer.
#pragma once

#include <functional>
#include <string>

#include "midi/say_gate.h"

namespace pel {

class Application;

// Before a request for the instrument's current program (combination) whose
// answer replaces the edit buffer (the bank window's Edit button, Copy of a
// MOSS program, the MOSS library's Add current): the edit buffer's question
// ("Write the edited program into its slot?") over an edit not written. `request` sends it, given the user's say for the
// edit as it builds now (midi/say_gate.h; none when the buffer holds no
// edit), at once or, after Yes, once the instrument took the edit; Cancel
// sends nothing, and the status line says `notDone` ("the MOSS program is
// not copied"), which also ends the message of a Yes whose write did not
// happen. True when it was sent now.
bool AskOverEditBuffer(Application& app, bool programs, const std::string& notDone,
                       const std::function<void(PlaceLeave leave)>& request);

}  // namespace pel
