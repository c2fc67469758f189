#include "banks/copy_buffers.h"

#include <utility>

#include "app/application.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "files/bank_order.h"
#include "files/combi_with_programs.h"
#include "midi/midi_sender.h"
#include "midi/sysex_messages.h"
#include "program/program_editor.h"
#include "program/program_pages.h"

namespace pel {
namespace {

const Bytes kEmpty;

// The first 16 characters without their trailing and leading blanks.
std::string TrimmedName(const Bytes& record) { return Trimmed(record.substr(0, 16)); }

void PutCounted(SlottedCopyBuffer& buffer, int slot, Bytes record) {
  if (!buffer.Put(slot, std::move(record))) return;
  buffer.Filled = true;
  buffer.Count = slot + 1;
}

}  // namespace

const Bytes& SlottedCopyBuffer::Slot(int n) const {
  return n >= 0 && n < static_cast<int>(Slots.size()) ? Slots[static_cast<std::size_t>(n)] : kEmpty;
}

bool SlottedCopyBuffer::Put(int n, Bytes record) {
  if (n < 0 || n > LastSlot) return false;
  if (n >= static_cast<int>(Slots.size())) Slots.resize(static_cast<std::size_t>(n) + 1);
  Slots[static_cast<std::size_t>(n)] = std::move(record);
  return true;
}

const Bytes& CopyBuffers::CombiProgram(int slot, int t) const {
  if (slot < 0 || slot >= kCombiCopySlots || t < 0 || t > 7) return kEmpty;
  const auto i = static_cast<std::size_t>(slot + t * kCombiCopySlots);
  return i < CombiPrograms.size() ? CombiPrograms[i] : kEmpty;
}

void CopyProgramToBuffer(Application& app, const Bytes& record, int slot) {
  AppState& s = app.State();
  CopyBuffers& b = s.Copies;
  // Byte 205 tells a MOSS program, but the record's length decides which
  // buffer holds it, so a buffer only ever holds records of its own size (the
  // initial MOSS program has byte 205 clear). On the Triton LE every program
  // is an ordinary one.
  int size = GetProgramRecordSize(record);
  if (size != -1) size = record.size() == 604 && !s.Profile.IsLE() ? 604 : 540;
  if (size == 604) {
    PutCounted(b.Moss, slot, record);
  } else if (size == 540) {
    PutCounted(b.Programs, slot, record);
  } else if (s.Edit.CurrentProgramBank == kMossBank && !s.Profile.IsLE()) {
    // The MOSS program being edited is asked of the instrument; the receive
    // road finishes the copy.
    s.Transfers.PendingReceiveAction = 3;
    app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
    return;
  } else {
    PutCounted(b.Programs, slot, app.Program().BuildCurrentProgram());
  }
  s.Transfers.PendingReceiveAction = 0;
}

void PutIntoMossCopyBuffer(CopyBuffers& buffers, const Bytes& program) {
  buffers.Moss.Put(0, program);
  buffers.Moss.Count = 1;
  buffers.Moss.Filled = true;
}

void CopyCombiToBuffer(Application& app, const Bytes& record, int slot) {
  CopyBuffers& b = app.State().Copies;
  if (slot < 0 || slot > kLastCombiCopySlot) return;
  if (!b.CombiPrograms.empty())
    for (int t = 0; t < 8; ++t) b.CombiPrograms[static_cast<std::size_t>(slot + t * kCombiCopySlots)].clear();
  const auto length = static_cast<std::size_t>(app.Profile().CombiRecordLength());
  if (record.size() == length) {
    b.Combis.Put(slot, record);
  } else if (record.size() < length) {
    b.Combis.Put(slot, app.Pages().BuildCurrentCombi());
  } else {
    b.Combis.Put(slot, record);
    if (b.CombiPrograms.empty()) b.CombiPrograms.resize(static_cast<std::size_t>(kCombiCopySlots) * 8);
    for (int t = 0; t < 8; ++t)
      b.CombiPrograms[static_cast<std::size_t>(slot + t * kCombiCopySlots)] = GetEmbeddedProgram(record, t, static_cast<int>(length));
  }
  b.Combis.Count = slot + 1;
  b.Combis.Filled = true;
}

void CopyDrumKitToBuffer(CopyBuffers& buffers, const Bytes& record, int slot) {
  if (record.size() != 4112) return;
  PutCounted(buffers.DrumKits, slot, record);
}

void CopyDrumKeyToBuffer(CopyBuffers& buffers, const Bytes& record, std::string keySampleNames) {
  buffers.DrumKey = record;
  buffers.DrumKeyName = std::move(keySampleNames);
  buffers.DrumKeyFilled = true;
}

void CopyPatternToBuffer(CopyBuffers& buffers, const Bytes& record) {
  buffers.Pattern = record;
  buffers.PatternName = record.substr(0, 16);
  buffers.PatternFilled = true;
}

void CopyMfxToBuffer(CopyBuffers& buffers, const Bytes& record) {
  buffers.Mfx = record;
  buffers.MfxFilled = true;
}

std::string GetCopyName(const SlottedCopyBuffer& buffer, bool several) {
  const int n = buffer.Count;
  if (n <= 0) return {};
  std::string name = " " + TrimmedName(buffer.Slot(0));
  if (n > 1 && several) name += "..." + TrimmedName(buffer.Slot(n - 1));
  return name;
}

std::string GetProgramCopyName(const CopyBuffers& b, bool several) { return GetCopyName(b.Programs, several); }
std::string GetMossCopyName(const CopyBuffers& b, bool several) { return GetCopyName(b.Moss, several); }
std::string GetCombiCopyName(const CopyBuffers& b, bool several) { return GetCopyName(b.Combis, several); }
std::string GetDrumKitCopyName(const CopyBuffers& b, bool several) { return GetCopyName(b.DrumKits, several); }

bool IsCopyBufferFilled(const Application& app) {
  const AppState& s = app.State();
  return s.Edit.CurrentProgramBank == kMossBank && !s.Profile.IsLE() ? s.Copies.Moss.Filled : s.Copies.Programs.Filled;
}

Bytes PasteProgramToEditBuffer(Application& app, const Bytes& record) {
  if (!IsCopyBufferFilled(app)) return {};
  app.Midi().SendCurrentProgramDump(record);
  return record;
}

Bytes PasteCombiToEditBuffer(Application& app, const Bytes& record) {
  if (!app.State().Copies.Combis.Filled) return {};
  app.Midi().SendCurrentCombiDump(record);
  return record;
}

}  // namespace pel
