// Korg PCG files in the PCG Manager: opening, choosing every bank and filling
// every list, taking items out and putting them back, saving, and offering
// the file's own bytes as banks, kits and patterns to every bank. Whatever
// the file holds: after every road every record the open file holds is of
// its slot's form (its bank's record size, its part's rule), and a record
// refused changed nothing; items put back where they came from are taken
// and leave the file as it was;
// a file saved unchanged differs from what was read only in its "CSM1"
// entries; the saved "CSM1" agrees with the chunks it sums; a program or
// combination bank is saved only whole, and a kit or pattern bank save
// writes only items the file holds, each at its own number from 000, every
// one with a place or none. A file cut short is never opened. The global roads, with the last
// bank shown: Insert Current Global writes the editor's global data into the
// file's chunk at the chunk's size and nothing else, and Send to Triton
// takes the chunk into the editor at the model's size. Opening another file
// over a changed one asks first.
//
// Input: the file as it stands (the instrument's files are seeds).
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/record_rules.h"
#include "files/pcg_chunks.h"
#include "files/pcg_manager.h"
#include "files/pcg_slot.h"
#include "fuzz_support.h"

namespace {

using namespace pel;

// Message windows that count, and answer No to the question for a changed
// file: the next file opens without a save.
class DiscardingPrompts : public fuzz::CountingPrompts {
 public:
  SaveAnswer AskToSave(const std::string&) override {
    ++Questions;
    return SaveAnswer::Discard;
  }
};

DiscardingPrompts& AppPrompts() {
  static DiscardingPrompts prompts;
  return prompts;
}

// Every record the open file holds is of its slot's form: the record size
// of its bank (MOSS programs in bank F and only there) and its part's rule;
// the bank chunks no list shows (the GM banks) by their part's rule too.
void CheckRecordsOfTheirForm(const PcgSlot& slot) {
  for (int i = 0; i < kPcgBankIndexes; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (slot.Programs.Present[u]) {
      PEL_FUZZ_CHECK(slot.Programs.ItemSize[u] == (i == kPcgMossBankIndex ? 604 : 540));
      for (int n = 0; n < slot.Programs.Count[u]; ++n)
        PEL_FUZZ_CHECK(ProgramRecordFault(GetPcgProgramOfBank(slot, i, n)).empty());
    }
    if (slot.Combis.Present[u]) {
      PEL_FUZZ_CHECK(slot.Combis.ItemSize[u] == 448);
      for (int n = 0; n < slot.Combis.Count[u]; ++n)
        PEL_FUZZ_CHECK(CombiRecordFault(rec::Mid(slot.FileText, slot.Combis.Offset[u] + n * 448, 448)).empty());
    }
  }
  for (int row = 0; row < PcgDrumKitRows(slot); ++row) PEL_FUZZ_CHECK(DrumKitRecordFault(GetPcgDrumKit(slot, row)).empty());
  for (int row = 0; row < PcgPatternRows(slot); ++row)
    PEL_FUZZ_CHECK(ItemLibraryRecordFault(LibraryItem::Pattern, GetPcgPattern(slot, row)).empty());
  PEL_FUZZ_CHECK(PcgRecordFaultPlace(WalkPcgChunks(slot.FileText), slot.FileText, slot.Extreme).empty());
}

// Every checksum entry of the text's CSM1 chunk that has a chunk agrees with
// the 16-bit sum of that chunk's big-endian words (whole items of a bank).
void CheckChecksums(const Bytes& text) {
  const std::vector<PcgChunk> chunks = WalkPcgChunks(text);
  const PcgChunk* csm = nullptr;
  for (const PcgChunk& c : chunks)
    if (c.Id == "CSM1") csm = &c;
  if (!csm) return;
  for (const PcgChunk& c : chunks) {
    const int k = PcgChecksumEntry(c.Id, c.BankId);
    if ((!c.IsBank && c.Id != "GLB1") || k < 0 || 2 * k + 1 >= csm->DataLength) continue;
    const int start = c.IsBank ? c.ItemsStart : c.DataStart;
    const int length = c.IsBank ? c.WholeItems() * static_cast<int>(c.ItemSize) : c.DataLength;
    unsigned sum = 0;
    for (int pos = start; pos + 1 < start + length; pos += 2) sum += rec::Get(text, pos) * 256u + rec::Get(text, pos + 1);
    const unsigned entry = rec::Get(text, csm->DataStart + 2 * k) * 256u + rec::Get(text, csm->DataStart + 2 * k + 1);
    PEL_FUZZ_CHECK(entry == (sum & 0xFFFF));
  }
}

// True when a and b differ only inside the data of a's CSM1 chunk.
bool DifferOnlyInChecksums(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return false;
  int from = 0, to = 0;
  for (const PcgChunk& c : WalkPcgChunks(a))
    if (c.Id == "CSM1") from = c.DataStart, to = c.DataStart + c.DataLength;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int pos = static_cast<int>(i) + 1;
    if (a[i] != b[i] && (pos < from || pos >= to)) return false;
  }
  return true;
}

// The selected program and combination banks as a bank save takes them:
// saved only when whole.
void CheckSavedBanks(const PcgSlot& slot) {
  const auto i = static_cast<std::size_t>(slot.SelectedBank);
  for (const bool programs : {true, false}) {
    const PcgBankTable& table = programs ? slot.Programs : slot.Combis;
    if (!table.Present[i]) continue;
    PEL_FUZZ_CHECK(PcgShortBankSaveRefusal(programs, table.ItemSize[i], "A", table.Count[i]).empty() ==
                   (table.Count[i] == 128));
  }
}

// The kits and patterns as their bank saves take them: only items the file
// holds, each at its own number from 000; every one held with a place is
// written, or nothing is and the refusal names what is lacking; those past
// the places are named.
void CheckSavedRun(const std::map<int, Bytes>& held, int places, int size) {
  const HeldRun run = HeldRunFromZero(held, places, size);
  PEL_FUZZ_CHECK(run.Data.size() == static_cast<std::size_t>(run.Count) * static_cast<std::size_t>(size));
  PEL_FUZZ_CHECK(run.Count == 0 || run.Lacking.empty());
  for (int n = 0; n < run.Count; ++n)
    PEL_FUZZ_CHECK(run.Data.compare(static_cast<std::size_t>(n) * static_cast<std::size_t>(size),
                                    static_cast<std::size_t>(size), held.at(n)) == 0);
  for (const auto& [number, item] : held) {
    (void)item;
    const bool noPlace = std::find(run.NoPlace.begin(), run.NoPlace.end(), number) != run.NoPlace.end();
    PEL_FUZZ_CHECK(noPlace == (number >= places));
    if (run.Lacking.empty() && number >= 0) PEL_FUZZ_CHECK(noPlace || number < run.Count);
  }
  for (const int n : run.Lacking) PEL_FUZZ_CHECK(n >= 0 && n < places && !held.count(n));
}

// The shown bank's programs and combinations put back where they came from,
// through the file's gate: taken, and the file as it was.
void PutBack(PcgFileDocument& file) {
  const PcgSlot& slot = file.Records();
  const Bytes before = slot.FileText;
  const auto i = static_cast<std::size_t>(slot.SelectedBank);
  std::map<int, Bytes> programs, combis;
  for (int n = 0; slot.Programs.Present[i] && n < slot.Programs.Count[i]; ++n) programs.emplace(n, GetPcgProgram(slot, n));
  for (int n = 0; slot.Combis.Present[i] && n < slot.Combis.Count[i]; ++n) combis.emplace(n, GetPcgCombi(slot, n));
  if (!programs.empty()) PEL_FUZZ_CHECK(file.PutPrograms(programs).empty());
  if (!combis.empty()) PEL_FUZZ_CHECK(file.PutCombis(combis).empty());
  PEL_FUZZ_CHECK(slot.FileText == before);
}

// A write of the gate: refused, it changed nothing; either way the file
// holds only records of their slots' forms.
template <typename F>
void Offer(PcgFileDocument& file, F&& write) {
  const Bytes before = file.Records().FileText;
  const bool changed = file.IsChanged();
  if (!write().empty()) {
    PEL_FUZZ_CHECK(file.Records().FileText == before);
    PEL_FUZZ_CHECK(file.IsChanged() == changed);
  }
  CheckRecordsOfTheirForm(file.Records());
}

// The file's own bytes (after its header) offered to every bank as a bank
// of each part: records of any form, most of them refused.
void OfferTheFileItself(PcgManager& manager, std::string_view text) {
  PcgFileDocument& file = manager.File();
  const std::string_view body = text.substr(std::min<std::size_t>(text.size(), kPcgHeaderSize));
  const auto records = [&](std::size_t size, std::size_t count) { return body.substr(0, std::min(body.size(), size * count) / size * size); };
  for (const int bank : manager.BankButtons()) {
    manager.BnComClick(bank);
    for (const std::size_t size : {540u, 604u}) Offer(file, [&] { return file.LoadProgramBank(records(size, 128)); });
    Offer(file, [&] { return file.LoadCombiBank(records(448, 128)); });
    Offer(file, [&] { return file.PutPrograms({{0, Bytes(body.substr(0, 540))}}); });
  }
  Offer(file, [&] { return file.LoadDrumKits(records(4112, 16)); });
  Offer(file, [&] { return file.LoadPatterns(records(320, 64)); });
  Offer(file, [&] { return file.PutDrumKit(0, body.substr(0, 4112)); });
  Offer(file, [&] { return file.PutPattern(0, body.substr(0, 320)); });
}

// The global entries with the last bank shown (a PCG file has one global
// chunk, whatever bank is shown).
void CheckGlobalRoads(Application& app, PcgManager& manager) {
  const PcgSlot& slot = manager.Slot();
  if (!slot.GlobalChunkPresent) return;
  if (!manager.BankButtons().empty()) manager.BnComClick(manager.BankButtons().back());
  const Bytes before = slot.FileText;
  const Bytes editor = app.Image().GlobalData();
  manager.InsertCurrentGlobal();
  PEL_FUZZ_CHECK(slot.FileText.size() == before.size());
  PEL_FUZZ_CHECK(static_cast<int>(slot.GlobalChunk.size()) == slot.GlobalChunkSize);
  const std::size_t n = std::min(editor.size(), slot.GlobalChunk.size());
  PEL_FUZZ_CHECK(slot.GlobalChunk.compare(0, n, editor, 0, n) == 0);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const int pos = static_cast<int>(i) + 1;
    if (before[i] != slot.FileText[i])
      PEL_FUZZ_CHECK(pos >= slot.GlobalChunkOffset && pos < slot.GlobalChunkOffset + slot.GlobalChunkDataSize);
  }
  const Bytes chunk = slot.GlobalChunk;
  manager.SEND_Component(kPcgPartGlobal, 0, 0);
  const Bytes& taken = app.Image().GlobalData();
  PEL_FUZZ_CHECK(static_cast<int>(taken.size()) == app.Profile().GlobalDataSize);
  const std::size_t m = std::min(taken.size(), chunk.size());
  PEL_FUZZ_CHECK(taken.compare(0, m, chunk, 0, m) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::ClearScratchFolder();
  const std::filesystem::path path = fuzz::ScratchFolder() / "file.pcg";
  fuzz::WriteFile(path, text);

  for (const int model : {1, 4}) {
    // Each model is served by a run of its own; the editor's image starts
    // empty for each input, as a fresh start's does before the store is read.
    Application& app = fuzz::ModelApp(model, AppPrompts());
    TritonImage& image = app.Image();
    for (int b = 0; b < TritonImage::kProgramBanks; ++b) image.DropProgramBank(b);
    for (int b = 0; b < TritonImage::kCombiBanks; ++b) image.DropCombiBank(b);
    image.DropDrumKits();
    image.DropPatterns();
    image.DropGlobal();
    PEL_FUZZ_CHECK(image.TakeWhole(TritonImage(app.Profile(), RecordWidth::Model)).empty());
    PcgManager manager(app);
    PcgFileDocument& file = manager.File();
    // A file an earlier input changed: the open asks for it first.
    const bool changed = file.IsChanged();
    const int questions = AppPrompts().Questions;
    const bool opened = manager.OpenPcgFile(path.string());
    PEL_FUZZ_CHECK(AppPrompts().Questions == questions + (changed ? 1 : 0));
    if (!opened) continue;
    const PcgSlot& slot = manager.Slot();
    PEL_FUZZ_CHECK(slot.FileText == text);
    PEL_FUZZ_CHECK(PcgCutShortPlace(text, app.Profile().IsExtreme).empty());  // never a file cut short
    CheckRecordsOfTheirForm(slot);  // never a file holding a record of another form
    for (const int bank : manager.BankButtons()) {
      manager.BnComClick(bank);
      for (int list = 0; list <= 4; ++list)
        if (manager.ListVisible(list)) manager.ListItems(list);
      CheckSavedBanks(slot);
      PutBack(file);
    }
    for (int row = 0; row < PcgDrumKitRows(slot); ++row) PEL_FUZZ_CHECK(file.PutDrumKit(row, GetPcgDrumKit(slot, row)).empty());
    for (int row = 0; row < PcgPatternRows(slot); ++row) PEL_FUZZ_CHECK(file.PutPattern(row, GetPcgPattern(slot, row)).empty());
    PEL_FUZZ_CHECK(slot.FileText == text);
    PEL_FUZZ_CHECK(!file.IsChanged());
    manager.PcgContents();
    CheckSavedRun(PcgDrumKitsByNumber(slot), app.Profile().UserDrumKitCount(), form::kDrumKit);
    CheckSavedRun(PcgPatternsByNumber(slot), app.Profile().UserPatternCount(), form::kPattern);

    Bytes saved = slot.FileText;
    RecomputePcgChecksums(saved);
    PEL_FUZZ_CHECK(DifferOnlyInChecksums(Bytes(text), saved));
    CheckChecksums(saved);
    CheckGlobalRoads(app, manager);
    CheckRecordsOfTheirForm(slot);
    OfferTheFileItself(manager, text);
    // Every bank, the kits and the patterns sent into the editor, each to
    // its own bank and to bank A and bank F: whatever the editor's image
    // takes is of the form of its slots.
    for (int i = 0; i < kPcgBankIndexes; ++i) {
      if (slot.Programs.Present[static_cast<std::size_t>(i)])
        for (const int target : {i, 0, kMossBank}) manager.SEND_Component(kPcgPartProgramBank, i, target);
      if (slot.Combis.Present[static_cast<std::size_t>(i)]) manager.SEND_Component(kPcgPartCombiBank, i, 0);
    }
    manager.SEND_Component(kPcgPartDrumKits, 0, 0);
    manager.SEND_Component(kPcgPartPatterns, 0, 0);
    PEL_FUZZ_CHECK(app.Image().FormFault().empty());
  }
  return 0;
}
