// Sending a combination together with the programs of its marked timbres:
// the combination first (to its bank slot, or as the current combination),
// then, one per ACK from the instrument, each marked timbre's program to the
// slot the timbre points at. The send is one act (midi/combi_send.h); this
// unit makes its elements: each slot of the editor takes its record on the
// instrument's ACK of it, and once the send is over the current slots among
// them are put into the editor. Sent as the current combination it is a put
// of the user's own (MidiSender::PutCurrentCombi). Off line every element is
// taken at once.
#pragma once

#include <array>
#include <string>

namespace pel {

class Application;
class Triton_Combi_Class;

// Starts a send of `combi` (its CData, and CombiBn/CombiPr when toSlot):
// the flags mark the timbres whose programs follow. First every element is
// checked (SendFault): one the editor's own banks would not hold is said
// once and nothing is sent. Then the edit buffers ask for an edit not
// written whose slot the send replaces (the combination's slot, the marked
// timbres' program slots); false when that stopped it, nothing sent. Sent
// as the current combination while the write of the combination's edit a
// Yes started is owed, it is an audition that waits for that write
// (AuditionWaitsForWrite): false, and started once the instrument took it.
bool StartCombiWithProgramsSend(Application& app, const Triton_Combi_Class& combi,
                                const std::array<bool, 8>& writeFlags, bool toSlot);
// True when timbre i's program of the outgoing combination can be written:
// its bank byte names an internal or EXB bank (never GM, g 1-g 9 or g d),
// its number is a slot, and its program has a form that bank's slots take
// (through the program's one conversion: a full program goes narrowed into
// the Triton LE's banks, and is sent so).
bool TimbreProgramWritable(Application& app, const Triton_Combi_Class& combi, int i);
}  // namespace pel
