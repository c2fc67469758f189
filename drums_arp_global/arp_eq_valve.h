// What the arpeggiator, Master EQ and valve windows show and send, by editor
// mode: the one accessor that finds the section of the program, combination
// or song set-up being played, the value texts, and the senders that address
// each mode's parameter groups. Plain logic; the windows are thin over it.
#pragma once

#include <string>

#include "app/bytes.h"

namespace pel {

class Application;

// Which item a section belongs to.
enum class SectionOwner { None, Program, Combi, Song };

// The owner of the sections in the current mode: program and program edit,
// combination and combination edit, sequencer; None in every other mode.
SectionOwner SectionOwnerOf(const Application& app);

// The sections of the current mode (null in a mode without one). The
// arpeggio section of a combination or song set-up is A or B by
// CurrentArpeggiator.
const Bytes* ArpSectionOf(Application& app);
const Bytes* ArpSettingsSectionOf(Application& app);  // program settings, or the common section
const Bytes* EqSectionOf(Application& app);

// --- Arpeggiator ---------------------------------------------------------------

struct ArpCaption {
  std::string Caption;  // "Program Arpeggiator", "Arpeggiator A", "Arpeggiator B"; "" in other modes
  int Column = 0;       // switch-state column: 0 program, 1 A, 2 B
};
ArpCaption ArpCaptionOf(const Application& app);

// Pattern number of an arpeggio section: byte 1 + 256 x bit 5 of byte 2.
int ArpPatternOf(std::string_view arp);
// Value of arpeggio parameter p (1-13) in a section.
int ArpValueOf(std::string_view arp, int p);
// Text of arpeggio parameter p (1-13) with value v; parameter 0 names the pattern.
std::string ArpValueText(Application& app, int p, int v);
// The swing byte read signed (above 100 as byte - 256).
inline int SignedSwing(int byte) { return byte > 100 ? byte - 256 : byte; }

// Senders of the three edit modes; nothing in the others.
void SendArpParameter(Application& app, int p, int value);
void SendArpSettingsParameter(Application& app, int p, int value);

// The switch lamps 6-9 of the shown arpeggiator (its column).
int* ArpSwitchState(Application& app, int p);  // null outside 0-13

// --- Master EQ -----------------------------------------------------------------

// Texts of the EQ fields: byte 1-3 gains, 4-6 frequencies, 7 Q, 8-9 sources,
// 10 control channel. The value is the signed gain for 1-3, else the byte.
std::string EqValueText(Application& app, int byte, int v);
// A gain byte above 128 reads as byte - 256.
inline int SignedGain(int byte) { return byte > 128 ? byte - 256 : byte; }
// The control channel menu's captions 0-16; above 16 the number.
std::string EqChannelText(int v);

// --- Valve ---------------------------------------------------------------------

// The eleven shared valve values by index 0-10.
int* ValveValue(Application& app, int index);  // null outside 0-10
// Value text of the valve window (numbers with a leading blank for the sign).
std::string ValveLabel(int index, int value);
// Sends one valve parameter in program edit (group 36, or 78 for a MOSS
// program, parameters 10-19) or combination edit (group 18, 13-23).
void Send_Korg_Valve(Application& app, int index, int value);

}  // namespace pel
