// The edits the start puts back into the edit buffers after a run that did
// not end are the user's own, and the instrument does not hold them: it may
// have changed program meanwhile and plays another than the editor shows.
// Once the program is on line (at the start, or later by Enable in Midi
// Setup or OFF-LINE Editing left), each goes to the instrument, once, into
// its slot's place: the instrument put in the mode of its kind, its slot
// selected, then the edit sent as the current program (combination); the
// instrument is then put back in the editor's mode. Nothing is written into
// the instrument's memory, and the edit stays marked changed. The sends are
// one act through the conversation (ACK, ERR or lapse, each at its
// deadline): refused, unanswered or not sent, its one message says the
// instrument does not hold the edit. An edit the buffer no longer holds by
// then (another item loaded, the edit written into a slot) is not sent.
#pragma once

#include <string>

#include "banks/working_store.h"

namespace pel {

class Application;

// After the start put the edits back (`back`): each is owed to the
// instrument from now on. Returns what the start's message says of them
// ("Once the program is on line, it goes to the Triton KBD: ..."), "" when
// none is owed.
std::string OwePutBackEdits(Application& app, const KeptEditsBack& back);

// The program went on line: the edits still owed go to the instrument, once.
void SendPutBackEdits(Application& app);

}  // namespace pel
