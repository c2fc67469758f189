// Category libraries (programs, combinations, MOSS programs), phantom bank
// files and combination arrangement files, for every model. A library file
// read and written reads back to the same library; a phantom bank file read
// and written reads back to the same bank, raw and as SysEx; an arrangement
// read and written reads back the same. A program library and a phantom
// bank take only records of their part's form (effect types to 102): a
// file of patterns as long as a bank is none, a bank of zero bytes is one.
//
// The roads into the containers (kind 6): records cut from the input are
// offered to the category, MOSS, drum sound, pattern and effect libraries,
// the three phantom sets and the copy buffers by every road that files,
// stores, drops, pastes, copies, loads, renames or moves them. After each
// road every record of every library category, phantom slot and copy buffer
// is of its form: its size, and its part's rule. A combination carried with
// its programs, of either form, converts to either form or is refused.
//
// Input: model, kind (modulo 7), a flags byte (bit 0: phantom banks fitted to
// a raw bank's length; bit 1: the MOSS library window's reader for kind 2 and
// the MOSS phantom banks for kind 3), then the file; for kind 6 the rest is a
// series of roads: a road byte, a size byte and the record's bytes.
#include <functional>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "banks/category_library.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "combi/combi_arranger.h"
#include "drums_arp_global/item_library.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "files/combi_with_programs.h"
#include "form_checks.h"
#include "fuzz_support.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"
#include "tools/genetics_model.h"

namespace {

using namespace pel;
using fuzz::CheckCategories;
using fuzz::CheckCopyBuffers;
using fuzz::CheckPhantomSlots;
using fuzz::ProgramOfForm;
using fuzz::Sized;
namespace fs = std::filesystem;

fuzz::CountingPrompts& AppPrompts() {
  static fuzz::CountingPrompts prompts;
  return prompts;
}

void CheckLibrary(Application& app, CategoryLibraryKind kind, const fs::path& path) {
  CategoryLibrary library(app, kind);
  if (!library.FileCommands().ImportFile(path.string())) return;
  CheckCategories(app, library);
  const Bytes written = library.BytesToSave();
  const int count = library.TotalCount();
  const fs::path again = fuzz::ScratchFolder() / ("again" + path.extension().string());
  fuzz::WriteFile(again, written);
  CategoryLibrary back(app, kind);
  PEL_FUZZ_CHECK(back.FileCommands().ImportFile(again.string()));
  PEL_FUZZ_CHECK(back.TotalCount() == count);
  PEL_FUZZ_CHECK(back.BytesToSave() == written);
}

void CheckPhantomBank(Application& app, PhantomKind kind, const fs::path& path) {
  PhantomBanks banks(app, kind);
  const bool loaded = banks.Load_Phantom_Bank(path, 0);
  // Whole or not at all.
  PEL_FUZZ_CHECK(loaded || banks.BankSlots(0).empty());
  if (!loaded) return;
  for (int s = 0; s < 128; ++s)
    PEL_FUZZ_CHECK((kind == PhantomKind::Combis ? CombiRecordFault(banks.Slot(0, s))
                                                : ProgramRecordFault(banks.Slot(0, s)))
                       .empty());
  const Bytes raw = banks.BankFileData(0, false);
  for (const bool sysex : {false, true}) {
    const fs::path again = fuzz::ScratchFolder() / (sysex ? "again.syx" : "again.bnk");
    fuzz::WriteFile(again, banks.BankFileData(0, sysex));
    PEL_FUZZ_CHECK(banks.Load_Phantom_Bank(again, 1));
    PEL_FUZZ_CHECK(banks.BankFileData(1, false) == raw);
  }
}

void CheckMossLibrary(Application& app, const fs::path& path) {
  MossLibrary library(app);
  if (!library.FileCommands().ImportFile(path.string())) return;
  CheckCategories(app, library);
  const Bytes written = library.BytesToSave();
  const int count = library.TotalCount();
  const fs::path again = fuzz::ScratchFolder() / "again._ml";
  fuzz::WriteFile(again, written);
  MossLibrary back(app);
  PEL_FUZZ_CHECK(back.FileCommands().ImportFile(again.string()));
  PEL_FUZZ_CHECK(back.TotalCount() == count);
  PEL_FUZZ_CHECK(back.BytesToSave() == written);
}

void CheckMossPhantomBank(Application& app, const fs::path& path) {
  MossPhantomBanks banks(app);
  const bool loaded = banks.Load_Phantom_Bank(path, 0);
  PEL_FUZZ_CHECK(loaded || banks.BankSlots(0).empty());
  if (!loaded) return;
  CheckPhantomSlots(banks, [](std::string_view r) { return ProgramOfForm(r, {form::kMossProgram}); });
  const Bytes data = banks.BankFileData(0);
  const fs::path again = fuzz::ScratchFolder() / "again.mbk";
  fuzz::WriteFile(again, data);
  PEL_FUZZ_CHECK(banks.Load_Phantom_Bank(again, 1));
  PEL_FUZZ_CHECK(banks.BankFileData(1) == data);
}

// Every container the roads reach, made anew for each input (the copy
// buffers are the application's, emptied).
struct Containers {
  explicit Containers(Application& a) : app(a) { app.State().Copies = CopyBuffers{}; }
  Application& app;
  CategoryLibrary programs{app, CategoryLibraryKind::Programs};
  CategoryLibrary combis{app, CategoryLibraryKind::Combis};
  MossLibrary moss{app};
  PhantomBanks programBanks{app, PhantomKind::Programs};
  PhantomBanks combiBanks{app, PhantomKind::Combis};
  MossPhantomBanks mossBanks{app};
  ItemLibrary drums{app, DrumLibraryKind()};
  ItemLibrary patterns{app, PatternLibraryKind()};
  EffectLibrary effects{app};

  void Check() {
    const ModelProfile& p = app.Profile();
    CheckCategories(app, programs);
    CheckCategories(app, combis);
    CheckCategories(app, moss);
    CheckPhantomSlots(programBanks, [&](std::string_view r) { return ProgramOfForm(r, {p.ProgramRecordLength()}); });
    CheckPhantomSlots(combiBanks, [&](std::string_view r) {
      return Sized(r, {p.CombiRecordLength()}) && CombiRecordFault(r).empty();
    });
    CheckPhantomSlots(mossBanks, [](std::string_view r) { return ProgramOfForm(r, {form::kMossProgram}); });
    CheckCopyBuffers(app);
    for (const ItemLibrary* items : {&drums, &patterns})
      for (const Bytes& item : items->Items()) PEL_FUZZ_CHECK(ItemLibraryRecordFault(items->Kind().Item, item).empty());
    for (const Bytes& r : effects.List()) PEL_FUZZ_CHECK(EffectLibraryRecordFault(r).empty());
  }
};

// A combination carried with its programs brought to either form is of that
// form, or refused: its record of the form's size, then whole blocks of
// programs of the form's size (or MOSS programs, which have one form).
void CheckCombiConversions(std::string_view text) {
  for (const int size : form::kCombiSizes) {
    Bytes out;
    if (!ConvertCombiWithPrograms(text, size, out).empty()) continue;
    const std::size_t program = static_cast<std::size_t>(size == form::kLeCombi ? form::kLeProgram : form::kProgram);
    const std::size_t at = static_cast<std::size_t>(size);
    PEL_FUZZ_CHECK(out.size() >= at);
    PEL_FUZZ_CHECK(EmbeddedProgramBlocksEnd(out, at, {program, static_cast<std::size_t>(form::kMossProgram)}) == out.size());
    Bytes bare;
    PEL_FUZZ_CHECK(ConvertBareCombi(text, size, bare).empty() && bare == out.substr(0, at));
  }
}

// A record of a size the roads meet, cut from the input (zeros past its end).
Bytes RecordOf(fuzz::Input& in, const ModelProfile& p) {
  const int sizes[] = {p.ProgramRecordLength(), form::kProgram, form::kMossProgram, p.CombiRecordLength(), form::kCombi,
                       form::kLeCombi, form::kLeProgram,
                       form::kDrumKit, form::kPattern, 112, 100, 148, 16};
  const int which = in.Byte();
  const std::size_t size = static_cast<std::size_t>(which < 13 * 16 ? sizes[which % 13] : which);
  Bytes r(in.Take(size));
  r.resize(size, '\0');
  return r;
}

void DriveRoads(Application& app, fuzz::Input& in) {
  const ModelProfile& p = app.Profile();
  // A changed bank's question is answered Cancel: no save dialog.
  AppPrompts().Answer = false;
  Containers c(app);
  while (!in.Empty()) {
    const int road = in.Below(16);
    const int choice = in.Byte();
    const int bank = choice % 4, slot = (choice / 4) % 128;
    const FilingPolicy policy = choice & 1 ? FilingPolicy::ShownCategory : FilingPolicy::OwnCategory;
    Bytes r = RecordOf(in, p);
    switch (road) {
      case 0: c.programs.SetAutoSorting(choice & 2); c.programs.SortItOut({r}); break;
      case 1: c.combis.SortItOut({r}); break;
      case 2: c.moss.SortItOut({r}); break;
      case 3:
        CopyProgramToBuffer(app, r, slot % 4);
        c.programs.PasteAdd(policy);
        c.moss.PasteAddFromBuffer();
        c.programBanks.Paste(bank, slot);
        c.mossBanks.CurrentRow = slot;
        c.mossBanks.PasteProgram();
        break;
      case 4: {
        // A combination of either form (the full one of the Bank Manager's
        // images on the Triton LE too) carrying a program of any form.
        const int own = form::IsCombiSize(r.size()) ? static_cast<int>(r.size()) : p.CombiRecordLength();
        const Bytes carried = SetEmbeddedProgram(r.substr(0, static_cast<std::size_t>(own)), RecordOf(in, p),
                                                 choice % 8, own);
        CheckCombiConversions(carried);
        CopyCombiToBuffer(app, choice & 2 ? carried : r, slot % 4);
        c.combis.PasteAdd(policy);
        c.combiBanks.Paste(bank, slot);
        break;
      }
      case 5:
        c.programBanks.SetPhantomSlot(bank, slot, r);
        c.combiBanks.SetPhantomSlot(bank, slot, r);
        c.mossBanks.StorePhantomSlot(slot, r);
        break;
      case 6: {
        std::vector<Bytes> dragged{r, RecordOf(in, p)};
        std::vector<Bytes> combis = dragged;
        c.programBanks.Drop(bank, slot, dragged);
        c.combiBanks.Drop(bank, slot, combis);
        break;
      }
      case 7:
        app.State().DraggedPrograms = {r};
        c.mossBanks.CurrentRow = slot;
        c.mossBanks.DropPrograms();
        app.State().DraggedPrograms = {r};
        c.moss.DropPrograms();
        break;
      case 8: {
        Bytes bankFile;
        for (int s = 0; s < 128; ++s) bankFile += r;
        c.programBanks.TakeBankFile(bankFile, bank);
        c.combiBanks.TakeBankFile(bankFile, bank);
        c.mossBanks.TakeBankFile(bankFile, bank);
        break;
      }
      case 9:
        app.State().Genetics.TopOffspring = {r, r};
        c.programBanks.FromTopOffspring(bank);
        c.mossBanks.FromTopOffspring();
        break;
      case 10:
        CopyDrumKitToBuffer(app, r, slot % 4);
        CopyDrumKeyToBuffer(app, r, "names");
        CopyPatternToBuffer(app, r);
        CopyMfxToBuffer(app, r);
        break;
      case 11:
        c.drums.AddLibraryItem(r);
        c.patterns.AddLibraryItem(r);
        c.drums.TakeRecords({r}, LibraryTake::Import);
        c.patterns.TakeRecords({r}, LibraryTake::Load);
        c.effects.AddRecords({r}, 1);
        c.effects.TakeRecords({r}, LibraryTake::Import);
        break;
      case 12: {
        const std::string text = r.substr(0, 20);
        c.programBanks.Rename(bank, slot, text);
        c.programBanks.ChangeCategory(bank, slot, choice % 16);
        c.combiBanks.Rename(bank, slot, text);
        c.programs.ShowCategoryNumber(choice % 16);
        c.programs.RenameRow(1, text);
        c.programs.ChangeCategory(1, (choice / 16) % 16);
        c.moss.CurrentRow = 1;
        c.moss.Rename(1, text);
        c.moss.changecategory(choice % 16);
        c.mossBanks.CurrentRow = slot;
        c.mossBanks.Rename(slot, text);
        c.mossBanks.changecategory(choice % 16);
        break;
      }
      case 13:
        c.programs.TakeRecords({r}, choice & 2 ? LibraryTake::Load : LibraryTake::Import);
        c.combis.TakeRecords({r}, LibraryTake::Import);
        c.moss.TakeRecords({r}, LibraryTake::Import);
        break;
      case 14:
        c.programBanks.MovePhantomSlot(bank, slot, choice % 128);
        c.programBanks.SortByByte(bank, 1 + choice % 100);
        c.programBanks.SortByName(bank);
        c.mossBanks.MovePhantomSlot(slot, choice % 128);
        c.mossBanks.SortByName();
        c.programs.ArrowCategory = choice % 16;
        c.programs.MoveRowsToArrow(1, 2);
        break;
      default:
        c.programs.CopyRows(1, 3);
        c.combis.CopyRows(1, 2);
        c.programBanks.Copy(bank, 0, slot % 8);
        c.mossBanks.CurrentRow = 0;
        c.mossBanks.SelectionEnd = slot % 8;
        c.mossBanks.CopyProgram();
        c.combis.PasteAdd(policy);
        c.programs.PasteAdd(policy);
        break;
    }
    c.Check();
  }
  AppPrompts().Answer = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int model = in.Byte() % fuzz::kModels;
  const int kind = in.Below(7);
  const int flags = in.Byte();
  const bool fit = flags & 1;
  const bool moss = flags & 2;
  fuzz::ClearScratchFolder();
  Application& app = fuzz::ModelApp(model, AppPrompts());
  const ModelProfile& p = app.Profile();
  if (kind == 6) {
    DriveRoads(app, in);
    return 0;
  }
  Bytes text(in.Rest());

  switch (kind) {
    case 0:
    case 1:
    case 2: {
      static const char* kExtensions[] = {".tlp", ".tlc", "._ml"};
      const fs::path path = fuzz::ScratchFolder() / (std::string("library") + kExtensions[kind]);
      fuzz::WriteFile(path, text);
      if (kind == 2 && moss)
        CheckMossLibrary(app, path);
      else
        CheckLibrary(app, static_cast<CategoryLibraryKind>(kind), path);
      break;
    }
    case 3:
    case 4: {
      const bool combis = kind == 4;
      if (moss && !combis) {
        if (fit) text.resize(static_cast<std::size_t>(128 * form::kMossProgram), '\0');
        const fs::path path = fuzz::ScratchFolder() / "bank.mbk";
        fuzz::WriteFile(path, text);
        CheckMossPhantomBank(app, path);
        break;
      }
      if (fit) text.resize(static_cast<std::size_t>(128 * (combis ? p.CombiRecordLength() : p.ProgramRecordLength())), '\0');
      const fs::path path = fuzz::ScratchFolder() / "bank.bnk";
      fuzz::WriteFile(path, text);
      CheckPhantomBank(app, combis ? PhantomKind::Combis : PhantomKind::Programs, path);
      break;
    }
    default: {
      const Bytes arrangement = ArrangementOfText(text, p);
      if (!arrangement.empty()) PEL_FUZZ_CHECK(ArrangementOfText(ArrangementFileText(arrangement), p) == arrangement);
      break;
    }
  }
  return 0;
}
