// Korg PCG files in the PCG Manager: opening, choosing every bank and filling
// every list, taking items out and putting them back, saving. Whatever the
// file holds: items put back where they came from leave the file as it was;
// a file saved unchanged differs from what was read only in its "CSM1"
// entries; the saved "CSM1" agrees with the chunks it sums; and a program
// or combination bank saved or sent is a whole bank of its chunk's record
// size. A file cut short is never opened. The global roads, with the last
// bank shown: Insert Current Global writes the editor's global data into the
// file's chunk at the chunk's size and nothing else, and Send to Triton
// takes the chunk into the editor at the model's size.
//
// Input: the file as it stands (the instrument's files are seeds).
#include <algorithm>
#include <memory>
#include <vector>

#include "app/application.h"
#include "files/pcg_chunks.h"
#include "files/pcg_manager.h"
#include "files/pcg_slot.h"
#include "fuzz_support.h"

namespace {

using namespace pel;

Application& App() {
  static fuzz::CountingPrompts prompts;
  static Application app(fuzz::ScratchFolder() / "app", {}, &prompts);
  return app;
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

// A bank as saved or sent: nothing, or a whole bank of the chunk's record
// size r that starts with the chunk's items.
void CheckFittedBank(const Bytes& bank, int r, Bytes (*fit)(std::string_view, int, int)) {
  const Bytes fitted = fit(bank, r, r * 128);
  if (fitted.empty()) return;
  PEL_FUZZ_CHECK(fitted.size() == static_cast<std::size_t>(r) * 128u);
  PEL_FUZZ_CHECK(fitted.compare(0, bank.size(), bank) == 0);
}

// The selected program and combination banks.
void CheckFittedBanks(const PcgSlot& slot) {
  const auto i = static_cast<std::size_t>(slot.SelectedBank);
  if (slot.Programs.Present[i])
    CheckFittedBank(PcgProgramBankData(slot, slot.SelectedBank), slot.Programs.ItemSize[i], FitPcgProgramBank);
  if (slot.Combis.Present[i])
    CheckFittedBank(PcgCombiBankData(slot, slot.SelectedBank), slot.Combis.ItemSize[i], FitPcgCombiBank);
}

void PutBack(PcgSlot& slot) {
  const Bytes before = slot.FileText;
  const auto i = static_cast<std::size_t>(slot.SelectedBank);
  if (slot.Programs.Present[i] && (slot.Programs.ItemSize[i] != 604 || slot.SelectedBank == kPcgMossBankIndex))
    for (int n = 0; n < slot.Programs.Count[i]; ++n) PutPcgProgram(slot, n, GetPcgProgram(slot, n));
  if (slot.Combis.Present[i])
    for (int n = 0; n < slot.Combis.Count[i]; ++n) PutPcgCombi(slot, n, GetPcgCombi(slot, n));
  PEL_FUZZ_CHECK(slot.FileText == before);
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
  Application& app = App();
  fuzz::ClearScratchFolder();
  const std::filesystem::path path = fuzz::ScratchFolder() / "file.pcg";
  fuzz::WriteFile(path, text);

  for (const int model : {1, 4}) {
    app.ChooseModel(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model));
    PcgManager manager(app);
    if (!manager.OpenPcgFile(path.string())) continue;
    const PcgSlot& slot = manager.Slot();
    PEL_FUZZ_CHECK(slot.FileText == text);
    PEL_FUZZ_CHECK(PcgCutShortPlace(text, app.Profile().IsExtreme).empty());  // never a file cut short
    PcgFileDocument& file = manager.File();
    for (const int bank : manager.BankButtons()) {
      manager.BnComClick(bank);
      for (int list = 0; list <= 4; ++list)
        if (manager.ListVisible(list)) manager.ListItems(list);
      CheckFittedBanks(slot);
      file.Edit([](PcgSlot& s) {
        PutBack(s);
        return true;
      });
    }
    file.Edit([](PcgSlot& s) {
      for (int row = 0; row < PcgDrumKitRows(s); ++row) PutPcgDrumKit(s, row, GetPcgDrumKit(s, row));
      for (int row = 0; row < PcgPatternRows(s); ++row) PutPcgPattern(s, row, GetPcgPattern(s, row));
      return true;
    });
    PEL_FUZZ_CHECK(slot.FileText == text);
    PEL_FUZZ_CHECK(!file.IsChanged());
    manager.PcgContents();
    JoinPcgDrumKits(slot);
    JoinPcgPatterns(slot);

    Bytes saved = slot.FileText;
    RecomputePcgChecksums(saved);
    PEL_FUZZ_CHECK(DifferOnlyInChecksums(Bytes(text), saved));
    CheckChecksums(saved);
    CheckGlobalRoads(app, manager);
  }
  return 0;
}
