// The likely causes a request for the instrument's (the Triton KBD's) data
// names when nothing came in time, as the user reads them: before Midi
// Setup's TEST said OK (the ports and cables, the EXC filter, then the
// interface) and after it (the interface only); for whole banks or all
// kits, where Small Dumps helps, and for one item (or a receive one item at
// a time already).
#pragma once

#include <string>

namespace pel::test {

inline const std::string kCheckFirst =
    "Check, in this order:\n- the MIDI ports chosen in Midi Setup (F2), that the cables go OUT to IN both ways, and "
    "that the Triton KBD is switched on (Poll Triton checks them);\n- that the Triton KBD takes system exclusive "
    "messages: its MIDI filter EXCLUSIVE (EXC) enabled in its Global MIDI settings (TEST in Midi Setup checks "
    "it);\n- the MIDI interface: some (many cheap USB MIDI cables) drop long system exclusive messages";
inline const std::string kCheckDumps =
    kCheckFirst +
    ", such as a bank: use another interface, or \"Small Dumps\" in the Receive window, which asks for one item at a "
    "time.";
inline const std::string kCheckItem = kCheckFirst + ": use another interface.";
inline const std::string kTestedFirst =
    "TEST said OK, so the requests reach the Triton KBD, but its answers do not come back whole: some MIDI interfaces "
    "(many cheap USB MIDI cables) drop long system exclusive messages";
inline const std::string kTestedDumps = kTestedFirst +
                                        ", such as a bank. Use another interface; where single items do come through, "
                                        "\"Small Dumps\" in the Receive window asks for one item at a time.";
inline const std::string kTestedItem = kTestedFirst + ". Use another interface.";

}  // namespace pel::test
