// The instrument's answer to the universal device inquiry: names the
// instrument in the MIDI set-up window, takes its global MIDI channel, switches
// to the Triton LE profile when a Triton LE answers, and asks for the global data.
#pragma once

#include <string>

#include "app/bytes.h"
#include "midi/receive_links.h"

namespace pel {

class Application;

// Length of a universal identity reply: F0 7E ch 06 02, maker, family (2),
// member (2), version (4), F7.
inline constexpr int kIdentityReplyLength = 15;

// True for F0 7E .. 06 02: a universal identity reply (of any length).
bool IsIdentityReply(std::string_view message);

// The caption the reply gives the MIDI set-up window.
std::string IdentityCaption(std::string_view reply);

// Applies a reply: caption, global channel (only 0-15) with the SysEx header,
// the Triton LE profile for a Triton LE, then the global data request. A
// reply shorter than its layout is ignored.
void ParseIdentityReply(Application& app, ReceiveParts& parts, const Bytes& reply);

}  // namespace pel
