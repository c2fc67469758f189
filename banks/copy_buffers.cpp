#include "banks/copy_buffers.h"

#include <algorithm>
#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/prompts.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "files/combi_with_programs.h"
#include "files/image_parts.h"
#include "midi/edit_buffer_asks.h"
#include "midi/midi_sender.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "program/program_pages.h"

namespace pel {
namespace {

const Bytes kEmpty;

// The first 16 characters without their trailing and leading blanks.
std::string TrimmedName(const Bytes& record) { return Trimmed(record.substr(0, 16)); }

// The sizes a program or combination buffer holds on the model: the model's
// own and the full width of the Bank Manager's images.
std::vector<std::size_t> HeldSizes(int own, int full) {
  std::vector<std::size_t> sizes{static_cast<std::size_t>(own)};
  if (own != full) sizes.push_back(static_cast<std::size_t>(full));
  return sizes;
}

std::string SizeFault(std::string_view record, const std::vector<std::size_t>& sizes, const std::string& what) {
  std::string held;
  for (std::size_t i = 0; i < sizes.size(); ++i) held += (i == 0 ? "" : " or ") + std::to_string(sizes[i]);
  return "it is " + std::to_string(record.size()) + " bytes long; the buffer holds " + what + " of " + held + " bytes";
}

// Whether a copy holds any record (rows copied may all be empty).
bool HoldsRecord(const std::vector<Bytes>& records) {
  return std::any_of(records.begin(), records.end(), [](const Bytes& r) { return !r.empty(); });
}

// A copy of the MOSS program being edited waits for the instrument's answer
// (kPendingMossCopy); any copy made after it, taken or refused, ends that
// wait, said, so that no later dump lands in the buffer.
void EndPendingCopy(Application& app) {
  app.Transfer().Pending().Asked(PendingAct::Title(kPendingMossCopy), kPendingMossCopy);
}

bool HasSize(std::string_view record, const std::vector<std::size_t>& sizes) {
  return std::find(sizes.begin(), sizes.end(), record.size()) != sizes.end();
}

// The size of the combination record a copy holds at its start: a bare one's
// own, or the one its program blocks follow; 0 for none.
std::size_t CombiPart(const ModelProfile& p, std::string_view record) {
  const std::vector<std::size_t> sizes = HeldSizes(p.CombiRecordLength(), form::kCombi);
  if (HasSize(record, sizes)) return record.size();
  for (const std::size_t size : sizes)
    if (record.size() > size && CombiWithProgramsFault(record, size, CarriedProgramSizes()).empty()) return size;
  return 0;
}

std::string Word(CopyBufferKind kind) {
  switch (kind) {
    case CopyBufferKind::Programs: return "program";
    case CopyBufferKind::Moss: return "MOSS program";
    case CopyBufferKind::Combis: return "combination";
    case CopyBufferKind::DrumKits: return "drum kit";
  }
  return {};
}

// The buffer a program copied goes to.
CopyBufferKind ProgramBufferFor(const ModelProfile& p, std::string_view program) {
  return program.size() == static_cast<std::size_t>(form::kMossProgram) && !p.IsLE() ? CopyBufferKind::Moss
                                                                                    : CopyBufferKind::Programs;
}

// Says a refusal of a copy once, in the message window: true when the copy
// was taken.
bool Said(Application& app, const std::string& why, const std::string& word, std::size_t count) {
  if (why.empty()) return true;
  app.Ui().ShowMessage((count <= 1 ? "This " + word + " was not copied: " : "The " + word + "s were not copied: ") +
                       why + ".");
  return false;
}

}  // namespace

const Bytes& SlottedCopyBuffer::Slot(int n) const {
  return n >= 0 && n < static_cast<int>(slots_.size()) ? slots_[static_cast<std::size_t>(n)] : kEmpty;
}

const SlottedCopyBuffer& CopyBuffers::Buffer(CopyBufferKind kind) const {
  return const_cast<CopyBuffers*>(this)->Writable(kind);
}

SlottedCopyBuffer& CopyBuffers::Writable(CopyBufferKind kind) {
  switch (kind) {
    case CopyBufferKind::Moss: return moss_;
    case CopyBufferKind::Combis: return combis_;
    case CopyBufferKind::DrumKits: return drumKits_;
    case CopyBufferKind::Programs: break;
  }
  return programs_;
}

const Bytes& CopyBuffers::CombiProgram(int slot, int t) const {
  if (slot < 0 || slot >= kCombiCopySlots || t < 0 || t > 7) return kEmpty;
  const auto i = static_cast<std::size_t>(slot + t * kCombiCopySlots);
  return i < combiPrograms_.size() ? combiPrograms_[i] : kEmpty;
}

std::string CopyBuffers::RecordFault(CopyBufferKind kind, const ModelProfile& p, std::string_view record) {
  switch (kind) {
    case CopyBufferKind::Programs: {
      const std::vector<std::size_t> sizes = HeldSizes(p.ProgramRecordLength(), form::kProgram);
      if (!HasSize(record, sizes)) return SizeFault(record, sizes, "programs");
      return ProgramRecordFault(record);
    }
    case CopyBufferKind::Moss:
      if (record.size() != static_cast<std::size_t>(form::kMossProgram))
        return SizeFault(record, {static_cast<std::size_t>(form::kMossProgram)}, "MOSS programs");
      return ProgramRecordFault(record);
    case CopyBufferKind::Combis: {
      const std::vector<std::size_t> sizes = HeldSizes(p.CombiRecordLength(), form::kCombi);
      if (HasSize(record, sizes)) return CombiRecordFault(record);
      if (record.size() < sizes.front()) return SizeFault(record, sizes, "combinations");
      if (CombiPart(p, record) != 0) return {};
      // Said of the model's own combination record.
      return CombiWithProgramsFault(record, sizes.front(), CarriedProgramSizes());
    }
    case CopyBufferKind::DrumKits: return DrumKitRecordFault(record);
  }
  return {};
}

void CopyBuffers::PlaceCombiPrograms(const ModelProfile& p, int slot, const Bytes& record) {
  const std::size_t part = record.empty() ? 0 : CombiPart(p, record);
  const bool carries = part != 0 && record.size() > part;
  if (carries && combiPrograms_.empty()) combiPrograms_.resize(static_cast<std::size_t>(kCombiCopySlots) * 8);
  if (combiPrograms_.empty()) return;
  for (int t = 0; t < 8; ++t)
    combiPrograms_[static_cast<std::size_t>(slot + t * kCombiCopySlots)] =
        carries ? GetEmbeddedProgram(record, t, static_cast<int>(part)) : Bytes();
}

std::string CopyBuffers::Put(CopyBufferKind kind, const ModelProfile& p, int first, const std::vector<Bytes>& records) {
  SlottedCopyBuffer& buffer = Writable(kind);
  if (first < 0 || first > buffer.lastSlot_ || records.empty()) return {};
  // A copy of nothing (the rows copied all empty) leaves the buffer as it
  // was: it is never marked filled with nothing.
  if (!HoldsRecord(records)) return "there is nothing to copy";
  // Every record is checked before any is placed.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].empty()) continue;
    if (std::string why = RecordFault(kind, p, records[i]); !why.empty()) {
      if (records.size() == 1) return why;
      return "in " + Word(kind) + " " + std::to_string(i + 1) + " of the " + std::to_string(records.size()) + ", " + why;
    }
  }
  const int last = std::min(buffer.lastSlot_, first + static_cast<int>(records.size()) - 1);
  if (last >= static_cast<int>(buffer.slots_.size())) buffer.slots_.resize(static_cast<std::size_t>(last) + 1);
  for (int n = first; n <= last; ++n) {
    const Bytes& record = records[static_cast<std::size_t>(n - first)];
    buffer.slots_[static_cast<std::size_t>(n)] = record;
    if (kind == CopyBufferKind::Combis) PlaceCombiPrograms(p, n, record);
  }
  buffer.count_ = last + 1;
  buffer.filled_ = true;
  return {};
}

std::string CopyBuffers::Rewrite(CopyBufferKind kind, const ModelProfile& p, int slot, Bytes record) {
  SlottedCopyBuffer& buffer = Writable(kind);
  if (slot < 0 || slot >= buffer.count_ || slot >= static_cast<int>(buffer.slots_.size())) return {};
  if (std::string why = RecordFault(kind, p, record); !why.empty()) return why;
  if (kind == CopyBufferKind::Combis) PlaceCombiPrograms(p, slot, record);
  buffer.slots_[static_cast<std::size_t>(slot)] = std::move(record);
  return {};
}

std::string CopyBuffers::PutDrumKey(Bytes record, std::string keySampleNames) {
  if (std::string why = ItemLibraryRecordFault(LibraryItem::DrumSound, record); !why.empty()) return why;
  drumKey_ = std::move(record);
  drumKeyName_ = std::move(keySampleNames);
  drumKeyFilled_ = true;
  return {};
}

std::string CopyBuffers::PutPattern(Bytes record) {
  if (std::string why = ItemLibraryRecordFault(LibraryItem::Pattern, record); !why.empty()) return why;
  patternName_ = record.substr(0, 16);
  pattern_ = std::move(record);
  patternFilled_ = true;
  return {};
}

std::string CopyBuffers::PutMfx(Bytes record) {
  if (std::string why = SingleEffectRecordFault(record); !why.empty()) return why;
  mfx_ = std::move(record);
  mfxFilled_ = true;
  return {};
}

bool CopyProgramToBuffer(Application& app, const Bytes& record, int slot) {
  AppState& s = app.State();
  // The record's length decides which buffer holds it: a MOSS program's 604
  // bytes (the initial MOSS program has byte 205 clear, so that byte cannot
  // tell). The Triton LE has no MOSS programs: its program buffer refuses
  // one.
  Bytes copied = record;
  if (copied.size() < 205) {
    if (s.Edit.CurrentProgramBank == kMossBank && !s.Profile.IsLE() && !s.Run.OfflineMode) {
      // The MOSS program being edited is asked of the instrument; the receive
      // road finishes the copy (off-line, where no answer would come, the
      // edit buffer's is copied).
      // Its answer replaces the edit buffer: an edit not written is asked
      // for first, as before GET (after Yes the request goes once the
      // instrument took the edit, which the copy then holds).
      AskOverEditBuffer(app, true, "the MOSS program is not copied", [&app](const Say& say) {
        app.Transfer().Pending().Ask(
            kPendingMossCopy,
            [&app] {
              app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
              return true;
            },
            say);
      });
      return false;
    }
    // The editor's program is not the slot selected: the copy would be
    // another program than the user sees selected.
    if (const std::string why = app.Midi().SelectionFault(true); !why.empty()) {
      EndPendingCopy(app);
      return Said(app, why, "program", 1);
    }
    copied = app.Program().BuildCurrentProgram();
  }
  EndPendingCopy(app);
  if (copied.empty()) return Said(app, "no program is being edited", "program", 1);
  const CopyBufferKind kind = ProgramBufferFor(s.Profile, copied);
  return Said(app, s.Copies.Put(kind, s.Profile, slot, {copied}), Word(kind), 1);
}

bool CopyProgramsToBuffer(Application& app, const std::vector<Bytes>& records) {
  AppState& s = app.State();
  EndPendingCopy(app);
  // Rows that are all empty copy nothing, and the buffer stays as it was.
  const auto first = std::find_if(records.begin(), records.end(), [](const Bytes& r) { return !r.empty(); });
  if (first == records.end()) return false;
  const CopyBufferKind kind = ProgramBufferFor(s.Profile, *first);
  return Said(app, s.Copies.Put(kind, s.Profile, 0, records), Word(kind), records.size());
}

std::string PutIntoMossCopyBuffer(CopyBuffers& buffers, const ModelProfile& p, const Bytes& program) {
  return buffers.Put(CopyBufferKind::Moss, p, 0, {program});
}

bool CopyCombiToBuffer(Application& app, const Bytes& record, int slot) {
  AppState& s = app.State();
  if (slot < 0 || slot > kLastCombiCopySlot) return false;
  // A text shorter than a combination copies the one being edited.
  const bool current = record.size() < static_cast<std::size_t>(s.Profile.CombiRecordLength());
  if (const std::string why = current ? app.Midi().SelectionFault(false) : std::string(); !why.empty())
    return Said(app, why, "combination", 1);
  const Bytes copied = current ? app.Pages().BuildCurrentCombi() : record;
  if (copied.empty()) return Said(app, "no combination is being edited", "combination", 1);
  return Said(app, s.Copies.Put(CopyBufferKind::Combis, s.Profile, slot, {copied}), "combination", 1);
}

bool CopyCombisToBuffer(Application& app, const std::vector<Bytes>& records) {
  AppState& s = app.State();
  return HoldsRecord(records) &&
         Said(app, s.Copies.Put(CopyBufferKind::Combis, s.Profile, 0, records), "combination", records.size());
}

bool CopyDrumKitToBuffer(Application& app, const Bytes& record, int slot) {
  AppState& s = app.State();
  return Said(app, s.Copies.Put(CopyBufferKind::DrumKits, s.Profile, slot, {record}), "drum kit", 1);
}

bool CopyDrumKitsToBuffer(Application& app, const std::vector<Bytes>& records) {
  AppState& s = app.State();
  return HoldsRecord(records) &&
         Said(app, s.Copies.Put(CopyBufferKind::DrumKits, s.Profile, 0, records), "drum kit", records.size());
}

bool CopyDrumKeyToBuffer(Application& app, const Bytes& record, std::string keySampleNames) {
  return Said(app, app.State().Copies.PutDrumKey(record, std::move(keySampleNames)), "drum sound", 1);
}

bool CopyPatternToBuffer(Application& app, const Bytes& record) {
  return Said(app, app.State().Copies.PutPattern(record), "pattern", 1);
}

bool CopyMfxToBuffer(Application& app, const Bytes& record) {
  return Said(app, app.State().Copies.PutMfx(record), "effect", 1);
}

std::string GetCopyName(const SlottedCopyBuffer& buffer, bool several) {
  const int n = buffer.Count();
  if (n <= 0) return {};
  std::string name = " " + TrimmedName(buffer.Slot(0));
  if (n > 1 && several) name += "..." + TrimmedName(buffer.Slot(n - 1));
  return name;
}

std::string GetProgramCopyName(const CopyBuffers& b, bool several) { return GetCopyName(b.Programs(), several); }
std::string GetMossCopyName(const CopyBuffers& b, bool several) { return GetCopyName(b.Moss(), several); }
std::string GetCombiCopyName(const CopyBuffers& b, bool several) { return GetCopyName(b.Combis(), several); }
std::string GetDrumKitCopyName(const CopyBuffers& b, bool several) { return GetCopyName(b.DrumKits(), several); }

}  // namespace pel
