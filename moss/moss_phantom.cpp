/*
 * Keeps banks of MOSS programs in memory and moves records between their slots and bank files,
 * program bank F, the copy buffer, the genetics results and the program being edited. Reads of the
 * selected bank go mostly through Slot, and writes go through StorePhantomSlot or PutSlots, where
 * an empty result means stored. Commands work on SelectedBank and on the rows CurrentRow and
 * SelectionEnd, then call Notify so the window can redraw. Those that replace a bank from outside
 * ask MayDrop before they write.
 */
#include "moss/moss_phantom.h"

#include <algorithm>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/list_routines.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "banks/file_commands.h"
#include "banks/slot_writes.h"
#include "files/part_files.h"
#include "midi/receive_dispatcher.h"
#include "moss/moss_library.h"
#include "program/program_editor.h"
#include "tools/genetics_model.h"

namespace pel {
namespace {

// Slot returns a reference, so its "nothing here" answer needs an object that outlives the call.
const Bytes kNoProgram;

// Looks at the length only; whether the contents are acceptable is for the gate to judge when a
// record is stored.
bool Whole(const Bytes& r) { return r.size() == static_cast<std::size_t>(form::kMossProgram); }

}  // namespace

MossPhantomBanks::MossPhantomBanks(Application& app) : PhantomSet(app, "MOSS Phantom Bank"), app_(app) {}

void MossPhantomBanks::Notify() {
  if (Changed) Changed();
}

bool MossPhantomBanks::IsFilled(int slot) const {
  return Whole(Slot(slot));
}

const Bytes& MossPhantomBanks::Slot(int slot) const {
  const std::vector<Bytes>& bank = Bank();
  // Tested against the bank's real size, not 128, because a bank that nothing was put in has no
  // slots at all. The reference points into the bank, so callers that overwrite the slot take a
  // copy first.
  return slot >= 0 && static_cast<std::size_t>(slot) < bank.size() ? bank[static_cast<std::size_t>(slot)] : kNoProgram;
}

std::string MossPhantomBanks::NameCell(int slot) const {
  const Bytes& r = Slot(slot);
  return r.empty() ? std::string() : GetProgramName(r);
}

std::string MossPhantomBanks::CategoryCell(int slot) const {
  const Bytes& r = Slot(slot);
  if (r.empty()) return {};
  // A category byte above 15 has no name of its own: it shows the name of
  // the byte mod 16 and is kept as it is.
  const int c = rec::Get(r, app_.Profile().Program.CategoryOffset);
  // A byte of 18, for example, shows the name of category 2.
  return app_.Profile().ProgramCategoryNames[static_cast<std::size_t>(c % 16)];
}

std::string MossPhantomBanks::StorePhantomSlot(int slot, Bytes record) {
  return PutSlot(SelectedBank, slot, std::move(record));
}

std::string MossPhantomBanks::SlotRuleFault(std::string_view record) const { return ProgramRecordFault(record); }

void MossPhantomBanks::ShowPhantomBank(int bank) {
  if (bank < 0 || bank >= kMossPhantomBanks) return;
  SelectedBank = bank;
  CurrentRow = SelectionEnd = 0;
  StatusText = " " + BankFile(bank);
  Notify();
}

// Asks no question, gives the bank no file name and does not call Notify; that is left to the
// caller.
bool MossPhantomBanks::Load_Phantom_Bank(const std::filesystem::path& path, int bank) {
  Bytes data;
  return ReadFileOfSize(path, data, static_cast<std::uintmax_t>(form::kMossProgramBank)) && TakeBankFile(data, bank);
}

bool MossPhantomBanks::TakeBankFile(const Bytes& file, int bank, std::string* why, std::string* fault) {
  if (bank < 0 || bank >= kMossPhantomBanks) return false;
  // The part's one reader: 128 MOSS programs, raw or dumped; the bank's gate
  // judges each.
  Bytes data;
  int size = 0;
  if (!ReadPartRecords(kKindMossBankLoad, file, data, size) || size != form::kMossProgram) {
    if (why)
      *why = PartFileRefusedDetail(file, kKindMossBankLoad,
                                   size != 0 ? OtherRecordSizeFault(kKindMossBankLoad, size, form::kMossProgram) : "");
    return false;
  }
  // Changed until the bank takes the file's name (Load Bank Data).
  std::vector<Bytes> programs;
  for (int i = 0; i < kMossPhantomSlots; ++i)
    programs.push_back(
        data.substr(static_cast<std::size_t>(i * form::kMossProgram), static_cast<std::size_t>(form::kMossProgram)));
  const std::string refused = PutSlots(bank, programs);
  // Also assigned on success, which empties any reason the caller's string still held.
  if (fault) *fault = refused;
  return refused.empty();
}

Bytes MossPhantomBanks::BankFileData(int bank) const {
  // Empty slots are written as the initial MOSS program, so every file is
  // 77312 bytes long, whichever program bank is current.
  const Bytes init = MakeInitialMossProgram();
  Bytes data;
  data.reserve(static_cast<std::size_t>(form::kMossProgramBank));
  const std::vector<Bytes>& slots = BankSlots(bank);
  // The index test comes first because a bank without slots is shorter than 128; such a bank is
  // written as 128 initial programs.
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMossPhantomSlots); ++i)
    data += i < slots.size() && Whole(slots[i]) ? slots[i] : init;
  return data;
}

int MossPhantomBanks::SlotRecordSize() const { return form::kMossProgram; }

std::string MossPhantomBanks::UnnamedEntry(int bank) const { return "Program Bank " + Digits3(bank); }

std::string MossPhantomBanks::EntryName(const std::string& path) const {
  const auto cut = path.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  // "Pads._mb" becomes "Pads". A name of exactly four characters leaves nothing and counts as
  // none, like a shorter one.
  return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

DocumentSaveChooser MossPhantomBanks::BankSaveChooser() const { return {kKindMossBankSave, {"_mb"}, {}}; }

void MossPhantomBanks::BankNamed(int bank) {
  // Another bank than the one on show can be named too, and must not overwrite the status text.
  if (bank == SelectedBank) StatusText = " " + BankFile(bank);
  Notify();
}

void MossPhantomBanks::LoadBankData() {
  if (!BankDocument(SelectedBank).MayDrop(DocumentDrop::Replace)) return;
  // Asked again until a bank file has been read or the dialog is cancelled;
  // a file that is not taken says why before the dialog comes back.
  const int bank = SelectedBank;
  std::string path, why, fault;
  if (!LoadSingleItemFile(
          app_.FileDialogs(), app_.Ui(), kKindMossBankLoad, "MOSS program bank",
          [&](const Bytes& file) {
            // Each try starts clean; otherwise the reason for an earlier file could be shown for
            // the next one.
            why.clear();
            fault.clear();
            return TakeBankFile(file, bank, &why, &fault);
          },
          &path, &why, &fault))
    return;
  // Reached only after a file was taken. The name has to come after the data, since storing the
  // programs marks the bank changed.
  NameBankAfterFile(bank, path);
}

void MossPhantomBanks::SaveBankDataAs() { SaveBankDataAs(SelectedBank); }

void MossPhantomBanks::LoadFromBankF() {
  std::vector<Bytes> bank;
  for (int i = 0; i < kMossPhantomSlots; ++i) bank.push_back(app_.Image().Program(kMossBank, i));
  // Whole or not at all, said before the question.
  if (const std::string why = SlotsFault(bank); !why.empty()) {
    app_.Ui().ShowMessage("Program Bank F was not loaded into the phantom bank: " + why + ".");
    return;
  }
  if (!BankDocument(SelectedBank).MayDrop(DocumentDrop::Replace)) return;
  // The same list has passed SlotsFault above, so the result is not looked at again.
  PutSlots(SelectedBank, bank);
  Notify();
}

void MossPhantomBanks::CopyToBankF() {
  // Every slot is checked by the image's gate before anything is asked or written.
  TritonImage& image = app_.Image();
  std::vector<int> held;
  for (int i = 0; i < kMossPhantomSlots; ++i)
    if (IsFilled(i)) held.push_back(i);
  if (SayNoneToCopy(SelectedBank, held)) return;
  for (const int i : held)
    if (const std::string why = image.ProgramFault(kMossBank, Slot(i)); !why.empty()) {
      app_.Ui().ShowMessage("Not copied: in slot " + Digits3(i) + " of " + ListEntry(SelectedBank) + ", " + why + ".");
      return;
    }
  // The question covers just the numbers that will be overwritten: bank F, where this bank holds a
  // program.
  if (!MayReplaceSlots(app_, BankKind::Programs, SlotRoad::Copy, [this](int b, int n) { return b == kMossBank && IsFilled(n); })) return;
  // ProgramFault has already passed each of these records, so the result is dropped on purpose.
  for (const int i : held) (void)image.PutProgram(kMossBank, i, Slot(i));
  // The current program goes to the editor only when its slot was written;
  // otherwise the edit buffer keeps its edits.
  ImageBankChanged(app_, BankKind::Programs, kMossBank);
  const int current = app_.State().Edit.CurrentProgramNumber;
  if (IsFilled(current)) CurrentSlotReplaced(app_, BankKind::Programs, kMossBank, current);
  const ModelProfile& p = app_.Profile();
  SayCopied(SelectedBank, held, [&p](int n) { return ImageSlotName(p, true, kMossBank, n); });
}

void MossPhantomBanks::FromTopOffspring() {
  // Only MOSS programs can live here; the other slots stay as they are.
  std::vector<Bytes> moss;
  for (const Bytes& r : app_.State().Genetics.TopOffspring)
    if (Whole(r)) moss.push_back(r);
  if (moss.empty()) {
    app_.Ui().ShowMessage("Top Offspring holds no MOSS programs");
    return;
  }
  if (moss.size() > static_cast<std::size_t>(kMossPhantomSlots)) moss.resize(static_cast<std::size_t>(kMossPhantomSlots));
  // All or none, said before the question.
  for (std::size_t i = 0; i < moss.size(); ++i)
    if (const std::string why = SlotFault(moss[i]); !why.empty()) {
      SayNotPut(moss.size(), 1, i, why);
      return;
    }
  if (!BankDocument(SelectedBank).MayDrop(DocumentDrop::Replace)) return;
  PutSlots(SelectedBank, moss);
  Notify();
}

MossPhantomEditMenu MossPhantomBanks::PrepareEditMenu() const {
  MossPhantomEditMenu m;
  // With no current row the default menu is returned: its captions as declared and all commands
  // off.
  if (CurrentRow < 0) return m;
  m.Copy = m.Rename = IsFilled(CurrentRow);
  const CopyBuffers& c = app_.State().Copies;
  m.PasteCaption = "Paste" + GetMossCopyName(c, true);
  m.Paste = c.Moss().Filled();
  m.CopyCaption = "&Copy " + Trimmed(NameCell(CurrentRow));
  // The caption names the current row first even when the selection runs upward, whereas
  // CopyProgram puts the rows in ascending order.
  if (SelectionEnd >= 0 && SelectionEnd != CurrentRow) m.CopyCaption += "..." + Trimmed(NameCell(SelectionEnd));
  return m;
}

void MossPhantomBanks::CopyProgram() {
  if (CurrentRow < 0) return;
  const int end = SelectionEnd < 0 ? CurrentRow : SelectionEnd;
  if (end == CurrentRow) {
    // An empty row copies nothing and leaves the buffer with what it held.
    if (IsFilled(CurrentRow)) CopyProgramToBuffer(app_, Slot(CurrentRow), 0);
    return;
  }
  // The selection may run upward: current row 7 with end 4 copies rows 4 to 7.
  const int a = std::min(CurrentRow, end), b = std::max(CurrentRow, end);
  // Empty rows of the range keep their positions as empty ones, which a
  // paste then passes over.
  std::vector<Bytes> rows;
  for (int row = a; row <= b; ++row) rows.push_back(IsFilled(row) ? Slot(row) : Bytes());
  CopyProgramsToBuffer(app_, rows);
}

void MossPhantomBanks::PasteProgram() {
  const SlottedCopyBuffer& moss = app_.State().Copies.Moss();
  if (CurrentRow < 0 || !moss.Filled()) return;
  int refused = 0;
  std::size_t first = 0;
  std::string why;
  // Cut off at the end of the bank: from row 126 at most two positions are pasted.
  const int count = std::min(moss.Count(), kMossPhantomSlots - CurrentRow);
  for (int i = 0; i < count; ++i) {
    const Bytes& r = moss.Slot(i);
    if (r.empty()) continue;
    std::string fault = StorePhantomSlot(CurrentRow + i, r);
    // A refusal does not stop the paste. The counter goes up for each one, but position and reason
    // are kept for the first alone.
    if (!fault.empty() && refused++ == 0) {
      first = static_cast<std::size_t>(i);
      why = std::move(fault);
    }
  }
  SayNotPut(static_cast<std::size_t>(count), refused, first, why);
  Notify();
}

void MossPhantomBanks::Rename(int slot, const std::string& text) {
  if (!IsFilled(slot)) return;
  std::string name = text.substr(0, 16);
  // Padded to the full 16 characters so that nothing of a longer old name is left behind: "Bass"
  // is followed by 12 spaces.
  name.resize(16, ' ');
  // Works on a copy, so a refusal by the gate leaves the slot with its old name.
  Bytes record = Slot(slot);
  rec::Put(record, 1, name);
  SayNotPut(1, 1, 0, StorePhantomSlot(slot, std::move(record)));
  Notify();
}

void MossPhantomBanks::Delete() {
  if (CurrentRow < 0) return;
  // An empty record is how a slot is cleared. Only the current row is emptied, even when a range
  // is selected.
  StorePhantomSlot(CurrentRow, Bytes());
  Notify();
}

void MossPhantomBanks::InsertInitialPrograms() {
  const Bytes init = MakeInitialMossProgram();
  for (int i = 0; i < kMossPhantomSlots; ++i)
    if (!IsFilled(i)) StorePhantomSlot(i, init);
  Notify();
}

void MossPhantomBanks::ClearBank() {
  Fill({});
  Notify();
}

// Returns copies in slot order with the gaps closed, so the list stays valid while the bank is
// being rewritten.
std::vector<Bytes> MossPhantomBanks::FilledSlots() const {
  std::vector<Bytes> list;
  for (const Bytes& r : Bank())
    if (Whole(r)) list.push_back(r);
  return list;
}

void MossPhantomBanks::Fill(const std::vector<Bytes>& programs) {
  // A bank nothing was put in stays without slots when it stays empty.
  if (programs.empty() && Bank().empty()) return;
  // Runs over all 128 slots so that the tail is emptied as well: five programs fill slots 0 to 4
  // and clear 5 to 127.
  for (std::size_t i = 0; i < static_cast<std::size_t>(kMossPhantomSlots); ++i)
    StorePhantomSlot(static_cast<int>(i), i < programs.size() ? programs[i] : Bytes());
}

void MossPhantomBanks::Refill(const std::vector<Bytes>& programs) {
  Fill(programs);
  // The old row may now hold a different program, so the selection goes back to the top.
  CurrentRow = SelectionEnd = 0;
  Notify();
}

void MossPhantomBanks::SortByName() {
  std::vector<Bytes> sorted;
  bool failed = false;
  SortCollectionByName(FilledSlots(), sorted, "S", failed);
  // The sort writes to its own list, so on failure the bank has not been touched.
  if (failed) {
    app_.Ui().ShowMessage("Invalid character in one of names.\nCannot sort this bank");
    return;
  }
  Refill(sorted);
}

void MossPhantomBanks::SortByByte(int k) {
  static constexpr int kPositions[3] = {0, 137, 99};
  if (k < 0 || k > 2) return;
  // The category position depends on the model and comes from its profile; kPositions[0] only
  // fills the place and is not read.
  const int p = k == 0 ? app_.Profile().Program.CategoryOffset : kPositions[k];
  // Text order of the byte's decimal value: 0, 1, 10 .. 15, 2 .. 9.
  std::vector<Bytes> sorted;
  SortCollectionByByte(FilledSlots(), sorted, p);
  Refill(sorted);
}

void MossPhantomBanks::MovePhantomSlot(int from, int to) {
  if (from < 0 || to < 0 || from >= kMossPhantomSlots || to >= kMossPhantomSlots || from == to) return;
  // A copy, because the first shift overwrites this slot.
  const Bytes held = Slot(from);
  if (from < to) {
    // Moving 2 to 5 puts slots 3, 4 and 5 into 2, 3 and 4, then the held program into 5. The other
    // direction counts down, so that in both cases a slot is read before it is overwritten.
    for (int i = from; i < to; ++i) StorePhantomSlot(i, Slot(i + 1));
  } else {
    for (int i = from; i > to; --i) StorePhantomSlot(i, Slot(i - 1));
  }
  StorePhantomSlot(to, held);
  CurrentRow = SelectionEnd = to;
  Notify();
}

void MossPhantomBanks::DropPrograms() {
  std::vector<Bytes> dropped;
  // The shared list is emptied even when the drop is then ignored, so the same programs cannot be
  // dropped a second time.
  dropped.swap(app_.State().DraggedPrograms);
  if (dropped.empty() || CurrentRow < 0) return;
  for (std::size_t i = 0; i < dropped.size(); ++i) {
    // A program refused stops the drop, said once.
    if (const std::string why = StorePhantomSlot(CurrentRow, dropped[i]); !why.empty()) {
      SayNotPut(dropped.size(), 1, i, why);
      break;
    }
    // The first program replaces whatever the current row holds; later ones go only into empty
    // rows. With row 10 current, 11 empty and 12 filled, three dropped programs fill 10 and 11 and
    // the third is left out.
    if (CurrentRow < kMossPhantomSlots - 1 && !IsFilled(CurrentRow + 1)) {
      SelectionEnd = ++CurrentRow;
    } else {
      break;
    }
  }
  Notify();
}

void MossPhantomBanks::AddCurrentProgram() {
  if (CurrentRow < 0) return;
  // The program being edited need not be a MOSS program; the gate then refuses it and its reason
  // is shown.
  SayNotPut(1, 1, 0, StorePhantomSlot(CurrentRow, app_.Program().BuildCurrentProgram()));
  Notify();
}

void MossPhantomBanks::changecategory(int n) {
  // IsFilled also covers a current row of -1, for which Slot returns the empty record.
  if (n < 0 || n > 15 || !IsFilled(CurrentRow)) return;
  Bytes record = Slot(CurrentRow);
  const int at = app_.Profile().Program.CategoryOffset;
  // Compares the raw byte, not the name shown: a byte of 18 shows as category 2, yet choosing 2
  // still rewrites it. An equal value stores nothing, so the bank is not touched for it.
  if (rec::Get(record, at) == n) return;
  rec::Set(record, at, n);
  SayNotPut(1, 1, 0, StorePhantomSlot(CurrentRow, std::move(record)));
  Notify();
}

bool MossPhantomBanks::AutoWriteAllowed() const { return app_.State().Edit.CurrentProgramBank == kMossBank; }

std::string MossPhantomBanks::AutoWriteCaption() const {
  return "Auto write to MOSS Bank Pr: " + Digits3(app_.State().Edit.CurrentProgramNumber);
}

bool MossPhantomBanks::Send(int slot, bool autoWrite) {
  if (!IsFilled(slot)) return false;
  // A wish to auto write while another bank is current is not an error: the program is then passed
  // on with auto write off.
  return AuditionCurrentProgram(app_, Bytes(Slot(slot)), autoWrite && AutoWriteAllowed());
}

void MossPhantomBanks::SendAllNotesOff() { app_.Keyboard().Keyboard().SendAllNotesOff(); }

}  // namespace pel
