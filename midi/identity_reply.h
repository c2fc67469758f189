// The instrument's answer to the universal device inquiry: names the
// instrument in the MIDI set-up window, takes its global MIDI channel and asks
// for the global data. The model served stays the one the program started
// with: an answer of another model (a Triton LE while a Triton is served, or
// the other way round) is said once and changes no model.
#pragma once

#include <string>

#include "app/bytes.h"
#include "midi/receive_links.h"

namespace pel {

class Application;
struct ModelProfile;

// Length of a universal identity reply: F0 7E ch 06 02, maker, family (2),
// member (2), version (4), F7.
inline constexpr int kIdentityReplyLength = 15;

// True for F0 7E .. 06 02: a universal identity reply (of any length).
bool IsIdentityReply(std::string_view message);

// The caption the reply gives the MIDI set-up window.
std::string IdentityCaption(std::string_view reply);

// What is said when the instrument that answered is of another model than
// the one served (a Triton LE against the five-effect Tritons); "" when it is
// not, or names no Triton.
std::string OtherModelMessage(const ModelProfile& served, std::string_view reply);

// Applies a reply: caption, global channel (only 0-15) with the SysEx header,
// the message of another model, then the global data request. A reply
// shorter than its layout is ignored.
void ParseIdentityReply(Application& app, ReceiveParts& parts, const Bytes& reply);

}  // namespace pel
