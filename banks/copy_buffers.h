// The program's own clipboards, one per kind of data, shared by every window
// that copies and pastes that kind: programs, MOSS programs, combinations
// (with the programs of their timbres when the copy carries them), drum kits,
// one drum key, one arpeggio pattern and one effect.
//
// Buffers live for the whole run and nothing clears them: a filled flag, once
// set, stays set; a count is the number of slots of the last copy (the highest
// slot written plus one). Callers copy into slots 0, 1, 2, ... in order.
//
// Each buffer keeps its records to itself and takes them only through its
// gate, which checks every record of a copy against the form the buffer
// holds before anything is placed: a copy holding a record of another form
// leaves the buffer as it was, and the gate says why. The forms: a program of
// the model's size or of the full width every Bank Manager image holds (540
// bytes; the Triton LE's own are 444), a MOSS program of 604 bytes, each by
// the program rule; a combination likewise (448 bytes, 352 on the Triton LE),
// bare or carrying the programs of its timbres, each by its rule; a drum kit
// of 4112 bytes by the kit rule; a drum key as the drum sound library keeps it
// (its key record and label, 112 bytes) and a pattern (320 bytes) by their
// library rules; an effect as a single effect file holds it (100 bytes) with
// an effect type (app/record_rules.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

class Application;
struct ModelProfile;

// A numbered buffer of records. Slots never written read as empty text.
class SlottedCopyBuffer {
 public:
  explicit SlottedCopyBuffer(int lastSlot) : lastSlot_(lastSlot) {}
  const Bytes& Slot(int n) const;
  int Count() const { return count_; }
  bool Filled() const { return filled_; }

 private:
  friend class CopyBuffers;
  std::vector<Bytes> slots_;
  int count_ = 0;
  bool filled_ = false;
  int lastSlot_ = 0;  // the highest slot a copy may use
};

inline constexpr int kLastProgramCopySlot = 5408;
inline constexpr int kLastCombiCopySlot = 600;
inline constexpr int kCombiCopySlots = kLastCombiCopySlot + 1;  // 601

enum class CopyBufferKind { Programs, Moss, Combis, DrumKits };

class CopyBuffers {
 public:
  const SlottedCopyBuffer& Programs() const { return programs_; }
  const SlottedCopyBuffer& Moss() const { return moss_; }
  const SlottedCopyBuffer& Combis() const { return combis_; }
  const SlottedCopyBuffer& DrumKits() const { return drumKits_; }
  const SlottedCopyBuffer& Buffer(CopyBufferKind kind) const;

  // The program a combination copied in `slot` carries for timbre t (0-7),
  // or empty text; CarriesPrograms: whether any copy carried programs (the
  // room for them is taken only then).
  const Bytes& CombiProgram(int slot, int t) const;
  bool CarriesPrograms() const { return !combiPrograms_.empty(); }

  const Bytes& DrumKey() const { return drumKey_; }  // a 32-byte key record followed by an 80-character label
  const std::string& DrumKeyName() const { return drumKeyName_; }
  bool DrumKeyFilled() const { return drumKeyFilled_; }
  const Bytes& Pattern() const { return pattern_; }
  const std::string& PatternName() const { return patternName_; }
  bool PatternFilled() const { return patternFilled_; }
  const Bytes& Mfx() const { return mfx_; }
  bool MfxFilled() const { return mfxFilled_; }

  // Why a record is not of the form a buffer holds on the model ("" when it
  // is).
  static std::string RecordFault(CopyBufferKind kind, const ModelProfile& p, std::string_view record);

  // The gates; each gives "" when it took the copy, else why not (the first
  // record of another form, named by its place in the copy when it holds
  // several), and the buffer is as it was.
  // A copy of records into slots first, first + 1, ...: an empty record
  // leaves its slot empty (an empty row copied); a copy of no record at all
  // is refused, so a buffer is never marked filled with nothing. Slots past
  // the last are not written. The count becomes the last slot written plus
  // one.
  std::string Put(CopyBufferKind kind, const ModelProfile& p, int first, const std::vector<Bytes>& records);
  // The record a copy left in `slot` (below the count) rewritten, the rest as
  // it is: Paste Add with "Auto Sorting" off gives the records it files the
  // category shown.
  std::string Rewrite(CopyBufferKind kind, const ModelProfile& p, int slot, Bytes record);
  // keySampleNames: the names of the key's two layers.
  std::string PutDrumKey(Bytes record, std::string keySampleNames);
  // The pattern's first 16 bytes name it.
  std::string PutPattern(Bytes record);
  std::string PutMfx(Bytes record);

 private:
  SlottedCopyBuffer& Writable(CopyBufferKind kind);
  void PlaceCombiPrograms(const ModelProfile& p, int slot, const Bytes& record);

  SlottedCopyBuffer programs_{kLastProgramCopySlot};
  SlottedCopyBuffer moss_{kLastProgramCopySlot};
  SlottedCopyBuffer combis_{kLastCombiCopySlot};
  SlottedCopyBuffer drumKits_{kLastProgramCopySlot};
  // The programs carried by copied combinations: cell slot + timbre * 601;
  // empty until a copy carries programs.
  std::vector<Bytes> combiPrograms_;
  Bytes drumKey_;
  std::string drumKeyName_;
  bool drumKeyFilled_ = false;
  Bytes pattern_;
  std::string patternName_;
  bool patternFilled_ = false;
  Bytes mfx_;
  bool mfxFilled_ = false;
};

// The copy roads. Each says a refusal once, in the message window, and gives
// whether the buffer took the copy.
//
// Puts a program into the program or the MOSS buffer by its size (604 bytes:
// MOSS; the Triton LE's program buffer refuses one). A text too short to be a
// program copies the program being edited instead (none being edited: said,
// nothing copied); while the current bank is the MOSS bank (F) that program
// is asked of the instrument (on-line) and the receive road puts it into MOSS
// slot 0 when it arrives (PutIntoMossCopyBuffer), as the pending act
// kPendingMossCopy (midi/pending_act.h): one refused, another act asked
// before the answer (any copy made after it, taken or refused, too), a mode
// change or no answer within the time-out ends the copy, said once, and the
// buffer keeps what it held.
bool CopyProgramToBuffer(Application& app, const Bytes& record, int slot);
// Rows copied at once, into slots 0, 1, ...: the program or the MOSS buffer
// by the size of the first record; an empty record keeps its slot empty, and
// rows that are all empty copy nothing.
bool CopyProgramsToBuffer(Application& app, const std::vector<Bytes>& records);
// What the receive road does with the program asked for above: "" when the
// MOSS buffer took it, else why not.
std::string PutIntoMossCopyBuffer(CopyBuffers& buffers, const ModelProfile& p, const Bytes& program);

// Puts a combination into the combination buffer: a bare record as it is, a
// shorter text as the combination being edited (none being edited: said,
// nothing copied), a longer one (a combination with its programs) whole, with
// the programs it carries beside it (CombiProgram). Rows copied at once that
// are all empty copy nothing.
bool CopyCombiToBuffer(Application& app, const Bytes& record, int slot);
bool CopyCombisToBuffer(Application& app, const std::vector<Bytes>& records);

bool CopyDrumKitToBuffer(Application& app, const Bytes& record, int slot);
bool CopyDrumKitsToBuffer(Application& app, const std::vector<Bytes>& records);
// keySampleNames: the names of the key's two layers (the drum kit model's
// GetKeySampleNames of the record's first 32 bytes).
bool CopyDrumKeyToBuffer(Application& app, const Bytes& record, std::string keySampleNames);
bool CopyPatternToBuffer(Application& app, const Bytes& record);
// The record's bytes from 21 on name it.
bool CopyMfxToBuffer(Application& app, const Bytes& record);

// The menu text naming a buffer's content: empty for no copy; " " + the first
// name (trimmed) or, with several set and more than one slot copied,
// " " + first + "..." + last.
std::string GetCopyName(const SlottedCopyBuffer& buffer, bool several);
std::string GetProgramCopyName(const CopyBuffers& buffers, bool several);
std::string GetMossCopyName(const CopyBuffers& buffers, bool several);
std::string GetCombiCopyName(const CopyBuffers& buffers, bool several);
std::string GetDrumKitCopyName(const CopyBuffers& buffers, bool several);

}  // namespace pel
