// How a transfer window's run that ended well says so: the Receive and
// Transmit windows (a bank, every bank of a kind, the drum kits, the
// patterns, all data; whole or with Small Dumps; from the menus, the Bank
// Manager and the PCG Manager) and the drum kit window's Receive close at
// their end, and their own status ("Done") closes with them. And what a
// request for the instrument's data that got no answer in time says of
// the likely causes.
#pragma once

#include <string>

#include "app/list_routines.h"

namespace pel {

class Application;

// Says where the user looks, once the window has closed, what the run
// received or sent: the main window's status line, its third field
// (" Received: Program Bank A", " Transmitted all data to the Triton KBD"),
// until the next word there.
void SayTransferEndedWell(StatusLine& status, const std::string& words);

// What was asked for, as the causes' remedy depends on it.
enum class AskedData {
  Item,         // one item or one message (a kit, a pattern, the current program, the global data)
  Dumps,        // whole banks, all kits or all patterns, where "Small Dumps" asks one item at a time
  SmallDumps,   // the same asked one item at a time already
};

// The likely causes when nothing came from `model` in time, in the order
// README.md's "When nothing answers" lists them: the ports, the cables and
// the instrument switched on; its MIDI filter EXCLUSIVE (EXC); a MIDI
// interface that drops long system exclusive messages (with "Small Dumps"
// where it helps). Once Midi Setup's TEST was answered (`testAnswered`),
// system exclusive messages are known to go both ways: only the interface
// is named.
std::string NoAnswerCauses(const std::string& model, bool testAnswered, AskedData asked);

// The same for a wait's end: the causes, on a line of their own, when `why` is
// the time-out ("the Triton KBD did not answer within 4 s"); "" for any
// other end (the ports changed, the window closed, a refusal).
std::string NoAnswerCausesAfter(Application& app, const std::string& why, AskedData asked);

}  // namespace pel
