// The program's own clipboards, one per kind of data, shared by every window
// that copies and pastes that kind: programs, MOSS programs, combinations
// (with the programs of their timbres when the copy carries them), drum kits,
// one drum key, one arpeggio pattern and one effect.
//
// Buffers live for the whole run and nothing clears them: a filled flag, once
// set, stays set; a count is the number of slots of the last copy (the highest
// slot written plus one). Callers copy into slots 0, 1, 2, ... in order.
#pragma once

#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

class Application;

// A numbered buffer of records. Slots never written read as empty text.
struct SlottedCopyBuffer {
  std::vector<Bytes> Slots;
  int Count = 0;
  bool Filled = false;
  int LastSlot = 0;  // the highest slot a copy may use

  const Bytes& Slot(int n) const;
  // Stores a record at slot n (0..LastSlot); false for a slot out of range.
  bool Put(int n, Bytes record);
};

inline constexpr int kLastProgramCopySlot = 5408;
inline constexpr int kLastCombiCopySlot = 600;
inline constexpr int kCombiCopySlots = kLastCombiCopySlot + 1;  // 601

struct CopyBuffers {
  SlottedCopyBuffer Programs{{}, 0, false, kLastProgramCopySlot};
  SlottedCopyBuffer Moss{{}, 0, false, kLastProgramCopySlot};
  SlottedCopyBuffer Combis{{}, 0, false, kLastCombiCopySlot};
  SlottedCopyBuffer DrumKits{{}, 0, false, kLastProgramCopySlot};
  // The programs carried by copied combinations: cell slot + timbre * 601;
  // empty until a copy carries programs.
  std::vector<Bytes> CombiPrograms;

  Bytes DrumKey;  // a 32-byte key record followed by an 80-character label
  std::string DrumKeyName;
  bool DrumKeyFilled = false;

  Bytes Pattern;
  std::string PatternName;
  bool PatternFilled = false;

  Bytes Mfx;
  bool MfxFilled = false;

  // The program a combination copied in `slot` carries for timbre t (0-7),
  // or empty text.
  const Bytes& CombiProgram(int slot, int t) const;
};

// Puts a program into the program or the MOSS buffer by its size. A text too
// short to be a program copies the program being edited instead; while the
// current bank is the MOSS bank (F) that program is asked of the instrument
// and the receive road puts it into MOSS slot 0 when it arrives
// (PutIntoMossCopyBuffer). Any copy made now drops such a pending request.
void CopyProgramToBuffer(Application& app, const Bytes& record, int slot);
// What the receive road does with the program asked for above.
void PutIntoMossCopyBuffer(CopyBuffers& buffers, const Bytes& program);

// Puts a combination into the combination buffer: a bare record as it is, a
// shorter text as the combination being edited, a longer one (a combination
// with its programs) whole, with the programs it carries in CombiPrograms.
void CopyCombiToBuffer(Application& app, const Bytes& record, int slot);

// Only a whole drum kit (4112 bytes) is copied.
void CopyDrumKitToBuffer(CopyBuffers& buffers, const Bytes& record, int slot);
// keySampleNames: the names of the key's two layers (the drum kit model's
// GetKeySampleNames of the record's first 32 bytes).
void CopyDrumKeyToBuffer(CopyBuffers& buffers, const Bytes& record, std::string keySampleNames);
void CopyPatternToBuffer(CopyBuffers& buffers, const Bytes& record);
// The record's bytes from 21 on name it.
void CopyMfxToBuffer(CopyBuffers& buffers, const Bytes& record);

// The menu text naming a buffer's content: empty for no copy; " " + the first
// name (trimmed) or, with several set and more than one slot copied,
// " " + first + "..." + last.
std::string GetCopyName(const SlottedCopyBuffer& buffer, bool several);
std::string GetProgramCopyName(const CopyBuffers& buffers, bool several);
std::string GetMossCopyName(const CopyBuffers& buffers, bool several);
std::string GetCombiCopyName(const CopyBuffers& buffers, bool several);
std::string GetDrumKitCopyName(const CopyBuffers& buffers, bool several);

// The copy buffer of the current program bank holds a program (the MOSS
// buffer while the current bank is F).
bool IsCopyBufferFilled(const Application& app);

// Sends the record as the instrument's current program (or combination) and
// returns it, when the matching buffer is filled; else empty text and nothing
// is sent.
Bytes PasteProgramToEditBuffer(Application& app, const Bytes& record);
Bytes PasteCombiToEditBuffer(Application& app, const Bytes& record);

}  // namespace pel
