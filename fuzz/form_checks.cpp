/*
 * Judges the records held in libraries, phantom sets, copy buffers and edit buffers by size and by
 * rule, and fails a PEL_FUZZ_CHECK on the first that does not fit. Small predicates answer for one
 * record; the checks walk a holder and hand its records to them. Sizes come mostly from the
 * profile of the model being served, so the same bytes may pass on one model and fail on another.
 * Only the edit buffer check carries anything from call to call, in flags the caller keeps.
 */
#include "form_checks.h"

#include "app/application.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "banks/category_library.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "combi/combi_editor.h"
#include "drums_arp_global/item_library.h"
#include "effects/effect_system.h"
#include "files/combi_with_programs.h"
#include "fuzz_support.h"
#include "program/program_editor.h"

namespace pel::fuzz {

bool Sized(std::string_view r, std::initializer_list<int> sizes) {
  for (const int size : sizes)
    if (r.size() == static_cast<std::size_t>(size)) return true;
  return false;
}

bool ProgramOfForm(std::string_view r, std::initializer_list<int> sizes) {
  // The size is tested first, so the rule is never run on a record of another length; an empty
  // fault text means the rule holds.
  return Sized(r, sizes) && ProgramRecordFault(r).empty();
}

bool CombiOfForm(std::string_view r, std::initializer_list<int> sizes) {
  // A fault under one size only moves on to the next. With sizes 448 and 352, a 352-byte record
  // skips the first as too short and is judged as a bare combination under the second.
  for (const int size : sizes) {
    if (r.size() < static_cast<std::size_t>(size)) continue;
    if (CombiWithProgramsFault(r, static_cast<std::size_t>(size), CarriedProgramSizes()).empty()) return true;
  }
  return false;
}

void CheckCategories(Application& app, const CategoryLibrary& library) {
  const ModelProfile& p = app.Profile();
  for (const auto& category : library.Categories())
    for (const Bytes& r : category) {
      switch (library.Kind()) {
        case CategoryLibraryKind::Programs: PEL_FUZZ_CHECK(ProgramOfForm(r, {p.ProgramRecordLength()})); break;
        case CategoryLibraryKind::Moss: PEL_FUZZ_CHECK(ProgramOfForm(r, {form::kMossProgram})); break;
        case CategoryLibraryKind::Combis: PEL_FUZZ_CHECK(CombiOfForm(r, {p.CombiRecordLength()})); break;
      }
    }
}

void CheckPhantomSlots(const PhantomSet& set, const std::function<bool(std::string_view)>& ofForm) {
  for (int bank = 0; bank < kPhantomBankCount; ++bank)
    for (const Bytes& r : set.BankSlots(bank)) PEL_FUZZ_CHECK(r.empty() || ofForm(r));
}

void CheckCopyBuffers(Application& app) {
  const ModelProfile& p = app.Profile();
  const CopyBuffers& b = app.State().Copies;
  const auto each = [](const SlottedCopyBuffer& buffer, const std::function<bool(std::string_view)>& ofForm) {
    bool holds = false;
    for (int n = 0; n < buffer.Count(); ++n) {
      PEL_FUZZ_CHECK(buffer.Slot(n).empty() || ofForm(buffer.Slot(n)));
      holds = holds || !buffer.Slot(n).empty();
    }
    // This runs one way: a buffer marked filled needs at least one slot with a record, but slots
    // with records do not require the mark.
    PEL_FUZZ_CHECK(!buffer.Filled() || holds);
  };
  each(b.Programs(), [&](std::string_view r) { return ProgramOfForm(r, {p.ProgramRecordLength(), form::kProgram}); });
  each(b.Moss(), [](std::string_view r) { return ProgramOfForm(r, {form::kMossProgram}); });
  PEL_FUZZ_CHECK(!p.IsLE() || !b.Moss().Filled());
  each(b.Combis(), [&](std::string_view r) { return CombiOfForm(r, {p.CombiRecordLength(), form::kCombi}); });
  each(b.DrumKits(), [](std::string_view r) { return DrumKitRecordFault(r).empty(); });
  PEL_FUZZ_CHECK(!b.DrumKeyFilled() || ItemLibraryRecordFault(LibraryItem::DrumSound, b.DrumKey()).empty());
  PEL_FUZZ_CHECK(!b.PatternFilled() || ItemLibraryRecordFault(LibraryItem::Pattern, b.Pattern()).empty());
  PEL_FUZZ_CHECK(!b.MfxFilled() || SingleEffectRecordFault(b.Mfx()).empty());
}

void CheckEditBuffers(Application& app, HeldEditBuffers& held) {
  const Bytes combi = app.Combi().BuildCurrentCombi();
  const Bytes song = app.Song().BuildCurrentCombi();
  // The flags only ever turn on. An empty build passes until the first record is seen; after that,
  // an empty one fails below. They must therefore start afresh with each Application.
  held.Combi = held.Combi || !combi.empty();
  held.Song = held.Song || !song.empty();
  // The program needs no such flag: until the application marks its buffer loaded, nothing is
  // built or judged.
  if (app.State().Program.BufferLoaded) {
    const Bytes program = app.Program().BuildCurrentProgram();
    PEL_FUZZ_CHECK(!program.empty());
    PEL_FUZZ_CHECK(app.Program().RecordFault(program).empty());
  }
  PEL_FUZZ_CHECK(combi.empty() ? !held.Combi : app.Combi().RecordFault(combi).empty());
  PEL_FUZZ_CHECK(song.empty() ? !held.Song : app.Song().RecordFault(song).empty());
  PEL_FUZZ_CHECK(app.Image().FormFault().empty());
}

}  // namespace pel::fuzz
