// Effect blocks and effect systems moved between the edit buffers, files, the
// copy buffer and the effect library.
//
// An effect system is the effect part of a program or combination in the
// Triton LE layout, 68 bytes: the insert effect block (24) at 1, master effect
// 1 (20) at 25, master effect 2 (20) at 45 and the master-effect routing
// section (4) at 65. Library records keep that meaning on every model.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/edit_buffer.h"
#include "app/record_forms.h"

namespace pel {

class Prompts;

class Application;

// The edit buffer of the current mode: the seven effect blocks, the routing
// section and the on/off and chain flags of the program, the combination or
// the song set-up being edited. The blocks change on the buffer's road.
struct ModeEffectBuffer {
  enum class Kind { Program, Combi, Song } kind = Kind::Program;
  const std::array<Bytes, 7>* Effects = nullptr;
  const Bytes* Routing = nullptr;
  std::array<int, 7>* OnFlags = nullptr;
  std::array<int, 5>* ChainFlags = nullptr;
};

// The buffer the effect windows show: program edit, combination edit and the
// sequencer (song set-up); nothing in the other modes.
std::optional<ModeEffectBuffer> ShownEffectBuffer(Application& app);
// The buffer that a loaded, pasted or library effect goes into: program edit
// and program mode the program, combination edit and combination mode the
// combination; nothing in the other modes.
std::optional<ModeEffectBuffer> AppliedEffectBuffer(Application& app);

// A single effect: bytes 1-20 of the block, then the type caption cut or
// blank-padded to 80 characters.
Bytes SingleMfxRecord(std::string_view block, std::string_view caption);

// Asks for a ".mfx" file to save (the caption, trimmed, as the proposed
// name) and writes the slot's single effect record of the mode's edit buffer
// to it whole. A failed write is shown. True when the file was written.
bool SaveSingleMfx(Application& app, std::string_view caption, int slot);

// Writes the first 20 characters of the record (fewer when it is shorter)
// over the slot's block of the mode's edit buffer, through the buffer's gate,
// and sends the program or combination. False (nothing changed, nothing
// sent) in the other modes, for a slot outside 0-6, and when the gate
// refuses the block (an effect type past 102, no whole record held): then
// the message window says so once, naming `source` ("The copied effect")
// and why.
bool ApplyMfxBlock(Application& app, std::string_view record, int slot, const std::string& source);

// " FXi:008 St. Graphic 7EQ FX1:020 ... FX2:049 ...": the three effect types
// of an item read at its bytes 33, 57 and 77 (mod 128).
std::string EffectSystemRowText(const std::vector<std::string>& typeNames, std::string_view item);

inline constexpr std::size_t kEffectSystemSize = 68;
inline constexpr std::size_t kEffectLibraryRecordSize = 148;
inline constexpr std::size_t kEffectLabelSize = 80;

// Text cut or blank-padded to n characters.
std::string FitText(std::string_view text, std::size_t n);

// The row text of a bank listing: "FXP: 00  " (programs) or "FXC: 00  ", the
// record's 16-character name and the effect types of the record; 80 characters.
std::string BankSourceRowText(const std::vector<std::string>& typeNames, std::string_view record,
                              int number, bool combi);
// A source item of a bank record: its row text and bytes 17-84 of the record
// (on the five-insert models the insert effect 1, master effects and routing
// are taken from their own places and laid out as a 68-byte system).
Bytes BankSourceItem(const std::vector<std::string>& typeNames, std::string_view record, int number,
                     bool combi, bool le);
// The 68-byte system of a program or combination record.
Bytes EffectSystemOfRecord(std::string_view record, bool le);

// An effect file read into the source list.
struct EffectFileItems {
  std::vector<std::string> RowTexts;  // the texts the rows show, 80 characters
  std::vector<Bytes> Items;           // 80-character text, then the effect data
};
inline constexpr std::size_t kAllDataEffectFileSize = 61708;
inline constexpr std::size_t kEffectFileRecordSize = 109;
// Reads the items of an effect file: a 61708-byte file gives 200 program and
// 200 combination items, a whole number of 109-byte records gives one item
// each. Any other length gives nothing. So does a file holding an effect of
// another form than a program or combination holds: each item's effect data
// start with the block a send writes (its type at data byte 17, 0 to 102);
// `why`, when given, names the first such item and its fault ("in effect 2
// of its 2, the type of the effect is 117 (effect types run to 102)").
std::optional<EffectFileItems> ParseEffectFile(const std::vector<std::string>& typeNames, std::string_view content,
                                               std::string* why = nullptr);

// The send targets of the library ("Dest" menu): 0 the whole system; 1-3 the
// insert block, 4-6 master effect 1, 7-9 master effect 2, each to the insert
// effect, master effect 1 or master effect 2 (slots 0, 5 and 6).
int EffectTargetSlot(int target);

enum class EffectSendResult { Sent, NotThisMode, SourceIncomplete, BadTarget, Refused };
// Applies a system (or one block of it) to the edit buffer of the mode,
// through the buffer's gate, and sends the program or combination. A source
// that does not hold the whole of what is sent changes nothing; what the
// gate refuses changes and sends nothing, and is said once naming `source`
// (as ApplyMfxBlock).
EffectSendResult SendEffectSystem(Application& app, std::string_view system, int target, const std::string& source);

inline constexpr const char* kEffectLibraryIniFile = "fx_lib.ini";

// Whether a 148-byte record holds an effect system as every library record
// does: effect types of 0 to 102 (the byte mod 128) at system bytes 17 and
// 41, where the program, and a record cut from any program or combination
// as its bytes 17-84, keep an effect type. The label and the other bytes
// may hold anything.
bool IsEffectLibraryRecord(std::string_view record);
// What such a record holds that no library record does ("" when nothing):
// "the first effect type is 113 (effect types run to 102)".
std::string EffectLibraryRecordFault(std::string_view record);

// A library file: a whole number of 148-byte records, each an effect system
// record. "" for such a file; otherwise what is wrong with it: "its 300
// bytes are not a whole number of effect systems of 148 bytes", or which
// record is no effect system and why.
std::string EffectLibraryFault(std::string_view content);
// The records of a library file, or nothing (`why`, when given, says why
// not, as EffectLibraryFault).
std::optional<std::vector<Bytes>> ParseEffectLibrary(std::string_view content, std::string* why = nullptr);
// The message a file ParseEffectLibrary refuses shows.
std::string NotAnEffectLibraryMessage(const std::string& path, const std::string& why);
// The order a sort gives: the first 10 characters of each record followed by
// its number, compared as text ignoring case.
std::vector<int> EffectLibrarySortOrder(const std::vector<Bytes>& records);

}  // namespace pel
