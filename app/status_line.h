// Texts of the main window's status line.
#pragma once

#include <string>
#include <string_view>

#include "app/app_state.h"

namespace pel {

// The first 15 bytes of a message as upper-case hex without leading zeros,
// joined by "," ("F0,42,30,50,41,3,0,27").
std::string SysExHexText(std::string_view message);

// Shows the message's first bytes in field A of the status line.
inline void ShowSysExOnStatusLine(StatusLine& status, std::string_view message) {
  status.StatA = SysExHexText(message);
}

}  // namespace pel
