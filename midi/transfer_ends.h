// How a transfer window's run that ended well says so: the Receive and
// Transmit windows (a bank, every bank of a kind, the drum kits, the
// patterns, all data; whole or with Small Dumps; from the menus, the Bank
// Manager and the PCG Manager) and the drum kit window's Receive close at
// their end, and their own status ("Done") closes with them.
#pragma once

#include <string>

#include "app/list_routines.h"

namespace pel {

// Says where the user looks, once the window has closed, what the run
// received or sent: the main window's status line, its third field
// (" Received: Program Bank A", " Transmitted all data to the Triton KBD"),
// until the next word there.
void SayTransferEndedWell(StatusLine& status, const std::string& words);

}  // namespace pel
