/*
 * Keeps banks of records in memory beside the image and moves records between them, the image, the
 * copy buffers, the program and combination being edited, and files. Slot writes go through
 * PutSlot, which refuses a faulty record and marks the bank changed; the bank's document reads
 * that mark for its questions and titles. A bank filled from the image, the offspring list or a
 * file has its records checked as a group before the first slot is written. One class serves both
 * programs and combinations, its kind choosing sizes, names and rules. The functions at the top
 * build the auto-write captions and audition single records.
 */
#include "banks/phantom_banks.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/changed_documents.h"
#include "app/codec.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/item_placement.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "banks/copy_buffers.h"
#include "banks/file_commands.h"
#include "banks/slot_writes.h"
#include "banks/text_order.h"
#include "combi/combi_editor.h"
#include "files/combi_with_programs.h"
#include "files/part_files.h"
#include "midi/midi_sender.h"
#include "program/program_pages.h"
#include "tools/genetics_model.h"

namespace pel {
namespace {

// Gives Slot an empty record to return by reference when there is no slot to refer to.
const Bytes kNoRecord;

std::string Letter(int code) { return std::string(1, static_cast<char>(code)); }

bool ValidSlot(int slot) { return slot >= 0 && slot < kPhantomSlots; }

}  // namespace

// Bank 1 with program 5 gives "Auto write to Bn: B Pr: 005". Banks past the built-in ones are
// lettered by their expansion number: number 0 reads "H" on an Extreme and "EXB-A" on other
// models. A MOSS bank is tested for first and gets no caption, just the request to hide the
// window.
AutoWriteLabel ProgramAutoWriteLabel(const AppState& s) {
  const ModelProfile& p = s.Profile;
  const int bank = s.Edit.CurrentProgramBank;
  const std::string number = " Pr: " + Digits3(s.Edit.CurrentProgramNumber);
  AutoWriteLabel label;
  if (IsMossBank(p, bank)) {
    label.HideWindow = true;
    return label;
  }
  if (bank >= 0 && bank < p.ProgramBankCount) {
    label.Caption = "Auto write to Bn: " + Letter('A' + bank) + number;
  } else if (bank == GmBankImageIndex(p)) {
    label.Caption = "Auto write to Bn: GM" + number;
    // Matches AuditionProgram, which drops the auto write when the GM bank is current.
    label.Enabled = false;
  } else {
    const int i = ExbNumberOfProgramImageBank(p, bank);
    label.Caption = p.IsExtreme ? "Auto write to Bn: " + Letter('H' + i) + number
                                : "Auto write to Bn: EXB-" + Letter('A' + i) + number;
  }
  return label;
}

AutoWriteLabel CombiAutoWriteLabel(const AppState& s) {
  const ModelProfile& p = s.Profile;
  const int bank = s.Edit.CurrentCombiBank;
  const std::string number = " Cb: " + Digits3(s.Edit.CurrentCombiNumber);
  AutoWriteLabel label;
  if (bank >= 0 && bank < p.CombiBankCount) {
    label.Caption = "Auto write to Bn: " + Letter('A' + bank) + number;
  } else {
    const int i = ExbNumberOfCombiImageBank(p, bank);
    label.Caption = p.IsExtreme ? "Auto write to Bn: " + Letter('H' + i) + number
                                : "Auto write to Bn: EXB-" + Letter('A' + i) + number;
  }
  return label;
}

// With the GM bank current the record is still auditioned, but without the slot write. The size
// check applies to the write alone, so a record that does not fit the current bank can still be
// auditioned with auto write off.
bool AuditionProgram(Application& app, const Bytes& record, bool autoWrite, std::string* status) {
  const AppState& s = app.State();
  const int bank = s.Edit.CurrentProgramBank;
  const bool writeSlot = autoWrite && bank != GmBankImageIndex(s.Profile);
  // A slot takes only a record of its own size.
  if (writeSlot && static_cast<int>(record.size()) != ProgramBankRecordSize(s.Profile, bank)) {
    if (status) *status = " " + record.substr(0, 16) + " does not fit this bank: not written";
    return false;
  }
  return AuditionCurrentProgram(app, record, writeSlot);
}

bool AuditionCombi(Application& app, const Bytes& record, bool autoWrite, std::string* status) {
  AppState& s = app.State();
  // The bare record in the model's form (a combination filed with its
  // programs leaves them behind).
  Bytes bare;
  // The converter returns the reason it failed, so empty text means `bare` is ready to use.
  if (!ConvertBareCombi(record, s.Profile.CombiRecordLength(), bare).empty()) {
    if (status) *status = " " + record.substr(0, 16) + " is not a whole combination: not sent";
    return false;
  }
  if (autoWrite) {
    const int bank = s.Edit.CurrentCombiBank, number = s.Edit.CurrentCombiNumber;
    // The image is asked about the record before the user is asked about the slot, so nobody has
    // to confirm replacing a slot with a record that would then be refused. This road returns on
    // its own and does not reach the editor's check below.
    if (const std::string why = s.EditorImage.CombiFault(bank, bare); !why.empty()) {
      if (status) *status = " " + record.substr(0, 16) + ": " + why + ": not written";
      return false;
    }
    if (!MayReplaceSlot(app, BankKind::Combis, SlotRoad::Write, bank, number)) return false;
    WriteSlots(app, BankKind::Combis, {{bare, bank, number}}, {});
    return true;
  }
  // The combination being edited takes only a combination of its form.
  if (const std::string why = app.Combi().RecordFault(bare); !why.empty()) {
    if (status) *status = " " + record.substr(0, 16) + ": " + why + ": not sent";
    return false;
  }
  (void)PutAuditioned(app, false, bare, "the combination \"" + Trimmed(bare.substr(0, 16)) + "\" was auditioned");
  return true;
}

// A bank that was never loaded from or saved to a file goes by its list entry instead of a path.
std::string PhantomBankDocument::DocumentName() const {
  const std::string file = set_.BankFile(bank_);
  return file.empty() ? set_.ListEntry(bank_) : file;
}

bool PhantomBankDocument::IsChanged() const { return set_.IsBankChanged(bank_); }

std::string PhantomBankDocument::Question(DocumentDrop) const {
  return "Save " + set_.bankWord_ + " " + Digits3(bank_) + "?";
}

std::string PhantomBankDocument::DropQuestion(DocumentDrop road) const {
  const std::string file = set_.BankFile(bank_);
  return file.empty() ? Question(road) : Question(road) + "\n" + file;
}

// The set supplies the dialog kind, which depends on programs or combinations; the document adds
// the bank's own file as the proposal, which is empty for a bank without one.
DocumentSaveChooser PhantomBankDocument::SaveChooser() const {
  DocumentSaveChooser chooser = set_.BankSaveChooser();
  chooser.Proposed = set_.BankFile(bank_);
  return chooser;
}

bool PhantomBankDocument::WriteTo(const std::string& path) {
  // The bank takes the file's name only once it is written there.
  if (!SaveFileReporting(path, set_.BankFileFor(bank_, path), DocumentPrompts())) return false;
  // Naming the bank also clears its changed mark, so after a failed write the bank keeps both its
  // old name and its mark.
  set_.NameBankAfterFile(bank_, path);
  return true;
}

// Each bank starts as an empty list, which stands for a bank with no records; PutSlot gives it its
// full number of slots on the first record. The documents are made in bank order, so one index
// serves banks, marks, names and documents alike.
PhantomSet::PhantomSet(Application& app, std::string bankWord)
    : ui_(app.Ui()), bankWord_(std::move(bankWord)), banks_(kPhantomBankCount) {
  for (int bank = 0; bank < kPhantomBankCount; ++bank)
    documents_.push_back(std::make_unique<PhantomBankDocument>(*this, bank, app.Ui(), app.FileDialogs()));
}

PhantomSet::~PhantomSet() = default;

bool PhantomSet::IsChanged() const {
  return std::any_of(changed_.begin(), changed_.end(), [](bool c) { return c; });
}

bool PhantomSet::IsBankChanged(int bank) const { return ValidBank(bank) && changed_[static_cast<std::size_t>(bank)]; }

// An unchanged mark returns early, so the document is told about real changes and not about each
// of the many slot writes a bank operation makes.
void PhantomSet::SetBankChanged(int bank, bool changed) {
  if (!ValidBank(bank) || changed_[static_cast<std::size_t>(bank)] == changed) return;
  changed_[static_cast<std::size_t>(bank)] = changed;
  documents_[static_cast<std::size_t>(bank)]->MarkOrNameChanged();
}

// A reference has to refer to something, so a number out of range is clamped to the nearest bank.
// Callers for whom the wrong bank would matter test ValidBank first, as SaveBankDataAs does.
FileDocument& PhantomSet::BankDocument(int bank) {
  return *documents_[static_cast<std::size_t>(std::clamp(bank, 0, kPhantomBankCount - 1))];
}

bool PhantomSet::SaveBankDataAs(int bank) { return ValidBank(bank) && BankDocument(bank).SaveAs(); }

// A bad bank number gives the same empty list as a bank with no records yet, so callers need one
// test for both before they index a slot.
const std::vector<Bytes>& PhantomSet::BankSlots(int bank) const {
  static const std::vector<Bytes> kNone;
  return ValidBank(bank) ? banks_[static_cast<std::size_t>(bank)] : kNone;
}

std::string PhantomSet::BankFile(int bank) const {
  return ValidBank(bank) ? files_[static_cast<std::size_t>(bank)] : std::string();
}

std::string PhantomSet::ListEntry(int bank) const {
  if (!ValidBank(bank)) return {};
  const std::string& named = entries_[static_cast<std::size_t>(bank)];
  return named.empty() ? UnnamedEntry(bank) : named;
}

// The list entry plus whatever mark the document currently gives; Caption uses it to add the bank
// to a window title while the bank has unsaved changes.
std::string PhantomSet::ShownEntry(int bank) const {
  return ValidBank(bank) ? ListEntry(bank) + documents_[static_cast<std::size_t>(bank)]->ChangedMark() : std::string();
}

std::string PhantomSet::Caption(const std::string& title, int shownBank) const {
  return IsBankChanged(shownBank) ? title + " - " + ShownEntry(shownBank) : title;
}

// A record whose size differs from SlotRecordSize stays stored but reads as empty here. The
// empty-list test must come before the index, since a bank without records has no slots to index.
Bytes PhantomSet::KeptSlot(int bank, int slot) const {
  const std::vector<Bytes>& slots = BankSlots(bank);
  if (!ValidSlot(slot) || slots.empty()) return {};
  const Bytes& record = slots[static_cast<std::size_t>(slot)];
  return static_cast<int>(record.size()) == SlotRecordSize() ? record : Bytes();
}

// The size is settled first, so SlotRuleFault sees records of the full slot size and may read
// fields at fixed places.
std::string PhantomSet::SlotFault(std::string_view record) const {
  if (record.size() != static_cast<std::size_t>(SlotRecordSize()))
    return "it is " + std::to_string(record.size()) + " bytes long; a slot of this bank holds " + SlotWord() + "s of " +
           std::to_string(SlotRecordSize()) + " bytes";
  return SlotRuleFault(record);
}

// Returns why the record was refused, and empty text when it was placed. A bad bank or slot number
// also gives empty text although nothing is placed, so callers that report success check the range
// themselves. An empty record skips the gate, which is how slots are cleared.
std::string PhantomSet::PutSlot(int bank, int slot, Bytes record) {
  if (!ValidBank(bank) || !ValidSlot(slot)) return {};
  // The gate: checked before anything is placed.
  if (!record.empty())
    if (std::string why = SlotFault(record); !why.empty()) return why;
  auto& slots = banks_[static_cast<std::size_t>(bank)];
  if (slots.empty()) {
    // Clearing a slot of a bank that has no records stops here, so it neither allocates slots nor
    // marks the bank changed.
    if (record.empty()) return {};
    slots.resize(kPhantomSlots);
  }
  // Every road that writes a slot comes here: the bank is changed when what
  // it would save is.
  const Bytes before = KeptSlot(bank, slot);
  slots[static_cast<std::size_t>(slot)] = std::move(record);
  // Compares what KeptSlot sees and not the stored bytes. Clearing a slot whose record has another
  // size reads as empty before and after, so it does not mark the bank.
  if (KeptSlot(bank, slot) != before) SetBankChanged(bank, true);
  return {};
}

// Finds the first refused record and names its slot: index 5 gives a text with "005" after the
// slot word. Empty records pass, and records past the last slot are ignored, just as PutSlots
// ignores them.
std::string PhantomSet::SlotsFault(const std::vector<Bytes>& records) const {
  for (std::size_t s = 0; s < records.size() && s < static_cast<std::size_t>(kPhantomSlots); ++s)
    if (!records[s].empty())
      if (std::string why = SlotFault(records[s]); !why.empty())
        return "in " + SlotWord() + " " + Digits3(static_cast<int>(s)) + ", " + why;
  return {};
}

// Two passes keep the bank whole: a fault in the last record is found before the first slot is
// touched. An empty record clears its slot, while a list shorter than the bank leaves the slots
// past its end as they were.
std::string PhantomSet::PutSlots(int bank, const std::vector<Bytes>& records) {
  if (!ValidBank(bank)) return {};
  if (std::string why = SlotsFault(records); !why.empty()) return why;
  for (std::size_t s = 0; s < records.size() && s < static_cast<std::size_t>(kPhantomSlots); ++s)
    PutSlot(bank, static_cast<int>(s), records[s]);
  return {};
}

// Silent when nothing was refused, so callers can pass on a result without testing it. `at` counts
// from 0 and the message from 1: count 5, refused 2 and at 1 give "2 of the 5 ..." and name record
// 2 as the first.
void PhantomSet::SayNotPut(std::size_t count, int refused, std::size_t at, const std::string& why) const {
  if (why.empty() || refused <= 0) return;
  const std::string word = SlotWord();
  const std::string all = std::to_string(count) + " " + word + "s";
  const std::string one = word + " " + std::to_string(at + 1);
  if (count <= 1)
    ui_.ShowMessage("This " + word + " was not put in the phantom bank: " + why + ".");
  else if (refused == 1)
    ui_.ShowMessage("Of the " + all + ", " + one + " was not put in the phantom bank: " + why + ".");
  else
    ui_.ShowMessage(std::to_string(refused) + " of the " + all + " were not put in the phantom bank; the first, " + one +
                    ": " + why + ".");
}

// True means there is nothing to copy and the caller should stop; the message has been shown by
// then.
bool PhantomSet::SayNoneToCopy(int bank, const std::vector<int>& held) const {
  if (!held.empty()) return false;
  ui_.ShowMessage(ListEntry(bank) + "\nThis phantom bank holds no " + SlotWord() + "s.\nNothing was copied.");
  return true;
}

// Says nothing when every slot was held, since the copy then left no gap to explain.
void PhantomSet::SayCopied(int bank, const std::vector<int>& held,
                           const std::function<std::string(int)>& slotName) const {
  if (held.size() >= static_cast<std::size_t>(kPhantomSlots)) return;
  ui_.ShowMessage(ListEntry(bank) + "\nThis phantom bank " + HeldSlotsSentence(held, SlotWord(), slotName));
}

void PhantomSet::NameBankAfterFile(int bank, const std::string& path) {
  if (!ValidBank(bank)) return;
  // Path, list entry and mark are set before BankNamed and the document are told, so both find the
  // new state. For bank 5 the entry reads "005 " and then the name EntryName makes of the path.
  files_[static_cast<std::size_t>(bank)] = path;
  entries_[static_cast<std::size_t>(bank)] = Digits3(bank) + " " + EntryName(path);
  // Only a bank loaded from or saved to a file whole is named after it: the
  // bank is its file now.
  changed_[static_cast<std::size_t>(bank)] = false;
  BankNamed(bank);
  // Called directly because SetBankChanged returns early when the mark was already clear, and the
  // new name would then not be shown.
  documents_[static_cast<std::size_t>(bank)]->MarkOrNameChanged();
}

PhantomBanks::PhantomBanks(Application& app, PhantomKind kind)
    : PhantomSet(app, kind == PhantomKind::Combis ? "Combination Phantom Bank" : "Program Phantom Bank"),
      app_(app),
      kind_(kind) {}

// Read from the profile at each call, so it follows the model being served. Records of another
// size then stop counting as held, without being removed.
int PhantomBanks::RecordSize() const {
  const ModelProfile& p = app_.State().Profile;
  return IsCombi() ? p.CombiRecordLength() : p.ProgramRecordLength();
}

int PhantomBanks::CategoryOffset() const {
  const ModelProfile& p = app_.State().Profile;
  return IsCombi() ? p.Combi.CategoryOffset : p.Program.CategoryOffset;
}

std::string PhantomBanks::CategoryName(int value) const {
  const ModelProfile& p = app_.State().Profile;
  const auto& names = IsCombi() ? p.CombiCategoryNames : p.ProgramCategoryNames;
  // Brings any number into 0 to 15, negative ones included: 17 gives 1, and -1 gives (-1 + 16) %
  // 16 = 15.
  return names[static_cast<std::size_t>(((value % 16) + 16) % 16)];
}

std::string PhantomBanks::UnnamedEntry(int bank) const {
  return (IsCombi() ? "combi Bank " : "Program Bank ") + Digits3(bank);
}

std::string PhantomBanks::EntryName(const std::string& path) const {
  // The file's name without its folder, and without its extension when it has one.
  const std::filesystem::path name = std::filesystem::path(path).filename();
  // Just the last extension goes: "Pads.2.syx" becomes "Pads.2".
  return (name.has_extension() ? name.stem() : name).string();
}

DocumentSaveChooser PhantomBanks::BankSaveChooser() const {
  return {IsCombi() ? kKindCombiBankSave : kKindProgramBankSave, {}, {}};
}

Bytes PhantomBanks::BankFileFor(int bank, const std::string& path) const { return BankFileData(bank, IsSysExPath(path)); }

// The test for a usable record throughout this class. A bad bank or slot, an empty slot and a
// record of another size all give false, so code that has passed it may use Slot without further
// range checks.
bool PhantomBanks::Holds(int bank, int slot) const {
  return static_cast<int>(Slot(bank, slot).size()) == RecordSize();
}

// Unlike KeptSlot this returns the stored record whatever its size, and by reference. Writing the
// slot changes what the reference shows, so Rename and ChangeCategory work on a copy.
const Bytes& PhantomBanks::Slot(int bank, int slot) const {
  const auto& slots = BankSlots(bank);
  return slots.empty() || !ValidSlot(slot) ? kNoRecord : slots[static_cast<std::size_t>(slot)];
}

std::string PhantomBanks::SetPhantomSlot(int bank, int slot, Bytes record) {
  return PutSlot(bank, slot, std::move(record));
}

std::string PhantomBanks::SlotRuleFault(std::string_view record) const {
  return IsCombi() ? CombiRecordFault(record) : ProgramRecordFault(record);
}

void PhantomBanks::MovePhantomSlot(int bank, int from, int to) {
  if (!ValidBank(bank) || !ValidSlot(from) || !ValidSlot(to) || from == to) return;
  const auto& slots = BankSlots(bank);
  if (slots.empty()) return;  // nothing to move
  const int lo = std::min(from, to), hi = std::max(from, to);
  // A slot holding no record of the model served moves as an empty one.
  std::vector<Bytes> moved;
  for (int s = lo; s <= hi; ++s) moved.push_back(Holds(bank, s) ? slots[static_cast<std::size_t>(s)] : Bytes());
  // Moving slot 2 to 5 turns A B C D in slots 2 to 5 into B C D A; moving 5 to 2 turns them into D
  // A B C. Slots outside that range are not touched.
  if (from < to)
    std::rotate(moved.begin(), moved.begin() + 1, moved.end());
  else
    std::rotate(moved.begin(), moved.end() - 1, moved.end());
  for (int s = lo; s <= hi; ++s) SetPhantomSlot(bank, s, std::move(moved[static_cast<std::size_t>(s - lo)]));
}

// Writes over the first row whatever it holds, then goes on while the next row is free. With row
// 11 free and row 12 held, three records dropped on row 10 fill 10 and 11, and the third is left
// out. Returns the last row written, here 11, or row - 1 when none was.
int PhantomBanks::Drop(int bank, int row, std::vector<Bytes>& dragged) {
  int last = row - 1;
  if (ValidBank(bank) && ValidSlot(row)) {
    for (std::size_t i = 0; i < dragged.size(); ++i) {
      // A record refused stops the drop, said once.
      if (const std::string why = SetPhantomSlot(bank, row, dragged[i]); !why.empty()) {
        SayNotPut(dragged.size(), 1, i, why);
        break;
      }
      last = row;
      // The end of the bank is tested before the row below is looked at.
      if (row >= kPhantomSlots - 1 || Holds(bank, row + 1)) break;
      ++row;
    }
  }
  // The list is emptied however the drop ended, even for a bad row.
  dragged.clear();
  return last;
}

bool PhantomBanks::LoadFromImageBank(int bank, int imageBank) {
  const ModelProfile& p = app_.State().Profile;
  // A MOSS bank is turned away without a message; the test is skipped for combinations, whose bank
  // numbers are a separate series.
  if (!ValidBank(bank) || (!IsCombi() && IsMossBank(p, imageBank))) return false;
  const TritonImage& image = app_.State().EditorImage;
  std::vector<Bytes> records;
  for (int s = 0; s < kPhantomSlots; ++s) records.push_back(IsCombi() ? image.Combi(imageBank, s) : image.Program(imageBank, s));
  // Whole or not at all, and said before any question.
  if (const std::string why = SlotsFault(records); !why.empty()) {
    const auto& names = IsCombi() ? p.CombiBankNames : p.ProgramBankNames;
    // The number may lie outside the list of names, in which case the message falls back to "The
    // bank".
    const std::string name =
        imageBank >= 0 && imageBank < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(imageBank)] : "The bank";
    app_.Ui().ShowMessage(name + " was not loaded into the phantom bank: " + why + ".");
    return false;
  }
  if (!BankDocument(bank).MayDrop(DocumentDrop::Replace)) return false;
  // The result can be ignored: the same records passed SlotsFault above.
  PutSlots(bank, records);
  return true;
}

bool PhantomBanks::CopyToImageBank(int bank, int imageBank) {
  const ModelProfile& p = app_.State().Profile;
  if (!ValidBank(bank) || (!IsCombi() && IsMossBank(p, imageBank))) return false;
  TritonImage& image = app_.State().EditorImage;
  const int size = IsCombi() ? CombiBankRecordSize(p, imageBank) : ProgramBankRecordSize(p, imageBank);
  // A target bank with records of another size is refused before any slot is looked at, since none
  // of the held records would fit.
  if (size != RecordSize()) return false;
  std::vector<int> held;
  for (int s = 0; s < kPhantomSlots; ++s)
    if (Holds(bank, s)) held.push_back(s);
  if (SayNoneToCopy(bank, held)) return false;
  // Every slot is checked by the image's gate before anything is asked or written.
  for (const int s : held) {
    const std::string why = IsCombi() ? image.CombiFault(imageBank, Slot(bank, s)) : image.ProgramFault(imageBank, Slot(bank, s));
    if (!why.empty()) {
      app_.Ui().ShowMessage("Not copied: in slot " + Digits3(s) + " of " + ListEntry(bank) + ", " + why + ".");
      return false;
    }
  }
  // The question covers just the slots the copy will write: those of the target bank whose slot
  // here holds a record. The other slots of the image bank keep their contents.
  if (!MayReplaceSlots(app_, IsCombi() ? BankKind::Combis : BankKind::Programs, SlotRoad::Copy,
                       [&](int b, int n) { return b == imageBank && Holds(bank, n); }))
    return false;
  // The results are dropped because the image's gate has already accepted these records.
  for (const int s : held)
    (void)(IsCombi() ? image.PutCombi(imageBank, s, Slot(bank, s)) : image.PutProgram(imageBank, s, Slot(bank, s)));
  SayCopied(bank, held, [&p, this, imageBank](int n) { return ImageSlotName(p, !IsCombi(), imageBank, n); });
  return true;
}

// Programs only. Offspring beyond the last slot are neither checked nor copied, and with fewer
// offspring than slots the remaining slots keep their records.
bool PhantomBanks::FromTopOffspring(int bank) {
  if (IsCombi() || !ValidBank(bank)) return false;
  const auto& top = app_.State().Genetics.TopOffspring;
  if (top.empty()) return false;
  // All or none, said before the question.
  for (std::size_t i = 0; i < top.size() && i < static_cast<std::size_t>(kPhantomSlots); ++i)
    if (const std::string why = SlotFault(top[i]); !why.empty()) {
      SayNotPut(std::min(top.size(), static_cast<std::size_t>(kPhantomSlots)), 1, i, why);
      return false;
    }
  if (!BankDocument(bank).MayDrop(DocumentDrop::Replace)) return false;
  PutSlots(bank, top);
  return true;
}

// The two rows may come in either order. A single empty row leaves the copy buffer as it was,
// while a range is copied even with empty rows in it, so that Paste can keep the spacing.
void PhantomBanks::Copy(int bank, int row, int rowSel) {
  if (!ValidBank(bank) || !ValidSlot(row) || !ValidSlot(rowSel)) return;
  if (row == rowSel) {
    if (!Holds(bank, row)) return;
    if (IsCombi())
      CopyCombiToBuffer(app_, Slot(bank, row), 0);
    else
      CopyProgramToBuffer(app_, Slot(bank, row), 0);
    return;
  }
  // An empty row keeps its place in the copy, as an empty position.
  const int lo = std::min(row, rowSel), hi = std::max(row, rowSel);
  std::vector<Bytes> rows;
  for (int r = lo; r <= hi; ++r) rows.push_back(Holds(bank, r) ? Slot(bank, r) : Bytes());
  if (IsCombi())
    CopyCombisToBuffer(app_, rows);
  else
    CopyProgramsToBuffer(app_, rows);
}

int PhantomBanks::Paste(int bank, int row) {
  if (!ValidBank(bank) || !ValidSlot(row)) return 0;
  const CopyBuffers& copies = app_.State().Copies;
  const SlottedCopyBuffer& buffer = IsCombi() ? copies.Combis() : copies.Programs();
  if (!buffer.Filled()) return 0;
  int written = 0, refused = 0;
  std::size_t first = 0;
  std::string why;
  // Cuts the copy at the end of the bank: pasting on the last slot takes one position, whatever
  // the buffer holds.
  const int count = std::min(buffer.Count(), kPhantomSlots - row);
  for (int n = 0; n < count; ++n) {
    const Bytes& copied = buffer.Slot(n);
    // An empty position leaves the slot under it alone; it does not clear it.
    if (copied.empty()) continue;
    // The copy in the slots' form (a full record narrowed on the Triton LE,
    // a combination copied with its programs as its bare record); a program
    // of no such form goes to the gate as it is, which says what a slot holds.
    Bytes record;
    std::string fault;
    if (IsCombi())
      fault = ConvertBareCombi(copied, RecordSize(), record);
    else if (!ConvertProgramRecord(copied, RecordSize(), record).empty())
      record = copied;
    if (fault.empty()) fault = SetPhantomSlot(bank, row + n, record);
    if (fault.empty()) {
      ++written;
    } else if (refused++ == 0) {
      // Only the first refusal is kept for the message, as its position in the copy and not its
      // slot number. Later positions are still tried, so one bad record does not stop the paste.
      first = static_cast<std::size_t>(n);
      why = std::move(fault);
    }
  }
  SayNotPut(static_cast<std::size_t>(count), refused, first, why);
  return written;
}

// An empty record passes the gate without a check, so there is no refusal to report.
void PhantomBanks::Delete(int bank, int row) { SetPhantomSlot(bank, row, {}); }

Bytes PhantomBanks::InitialRecord() const {
  const int model = app_.State().Profile.ModelCode;
  return IsCombi() ? MakeInitialCombi(model) : MakeInitialProgram(model);
}

// Fills the gaps and leaves held records alone. A slot with a record of another size counts as a
// gap, so that record is replaced.
void PhantomBanks::InsertInitial(int bank) {
  if (!ValidBank(bank)) return;
  const Bytes initial = InitialRecord();
  for (int s = 0; s < kPhantomSlots; ++s)
    if (!Holds(bank, s)) SetPhantomSlot(bank, s, initial);
}

// In a bank that has no records yet each of these calls returns early, so the bank stays unmarked.
void PhantomBanks::ClearBank(int bank) {
  if (!ValidBank(bank)) return;
  for (int s = 0; s < kPhantomSlots; ++s) SetPhantomSlot(bank, s, {});
}

void PhantomBanks::Rename(int bank, int row, const std::string& text) {
  if (!Holds(bank, row)) return;
  // The name fills its 16 characters exactly: longer text is cut and shorter text padded, so "Pad"
  // gets 13 blanks and nothing of the old name shows behind it.
  std::string name = text.substr(0, 16);
  name.resize(16, ' ');
  Bytes record = Slot(bank, row);
  rec::Put(record, 1, name);
  SayNotPut(1, 1, 0, SetPhantomSlot(bank, row, std::move(record)));
}

// Asking for the category the record already has returns before the write, so nothing goes through
// the gate.
void PhantomBanks::ChangeCategory(int bank, int row, int newCategory) {
  if (!Holds(bank, row) || newCategory < 0 || newCategory > 15) return;
  Bytes record = Slot(bank, row);
  if (rec::Get(record, CategoryOffset()) == newCategory) return;
  rec::Set(record, CategoryOffset(), newCategory);
  SayNotPut(1, 1, 0, SetPhantomSlot(bank, row, std::move(record)));
}

// The record is built from the editor pages at the time of the call and passes the same gate as
// any other; a refusal is shown and returned as false.
bool PhantomBanks::AddCurrent(int bank, int row) {
  if (!ValidBank(bank) || !ValidSlot(row)) return false;
  const std::string why =
      SetPhantomSlot(bank, row, IsCombi() ? app_.Pages().BuildCurrentCombi() : app_.Pages().BuildCurrentProgram());
  SayNotPut(1, 1, 0, why);
  return why.empty();
}

bool PhantomBanks::SortByName(int bank) {
  if (!ValidBank(bank)) return false;
  std::vector<Bytes> records;
  for (int s = 0; s < kPhantomSlots; ++s)
    if (Holds(bank, s)) records.push_back(Slot(bank, s));
  // Looks through all the names before any slot is written, so a refused sort leaves the bank as
  // it was.
  for (const Bytes& r : records) {
    if (r.substr(0, 16).find('\0') != std::string::npos) {
      app_.Ui().ShowMessage("Invalid character in one of names.\r\nCannot sort this bank");
      return false;
    }
  }
  // The name, then the place (from 1) as text: equal names keep 1, 10, 2.
  std::vector<std::pair<std::string, std::size_t>> keys;
  // The index travels with the key, so the short keys are sorted and the records themselves are
  // moved just once, below.
  for (std::size_t i = 0; i < records.size(); ++i) keys.emplace_back(records[i].substr(0, 16) + std::to_string(i + 1), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return TextLessIgnoringCase(a.first, b.first); });
  for (int s = 0; s < kPhantomSlots; ++s) {
    const auto k = static_cast<std::size_t>(s);
    // The records are copies taken before the loop, so overwriting slots loses none of them. They
    // close up from slot 0 and the slots after the last one are emptied, which moves any gaps to
    // the end of the bank.
    SetPhantomSlot(bank, s, k < keys.size() ? std::move(records[keys[k].second]) : Bytes());
  }
  return true;
}

// Sorts on one byte of the record, and the stable sort keeps slot order for equal values: bytes 3,
// 1, 3 in slots 0, 1, 2 come out as the records of slots 1, 0, 2. Gaps move to the end as in
// SortByName.
void PhantomBanks::SortByByte(int bank, int position) {
  if (!ValidBank(bank)) return;
  std::vector<Bytes> records;
  for (int s = 0; s < kPhantomSlots; ++s)
    if (Holds(bank, s)) records.push_back(Slot(bank, s));
  std::stable_sort(records.begin(), records.end(),
                   [position](const Bytes& a, const Bytes& b) { return rec::Get(a, position) < rec::Get(b, position); });
  for (int s = 0; s < kPhantomSlots; ++s) {
    const auto k = static_cast<std::size_t>(s);
    SetPhantomSlot(bank, s, k < records.size() ? std::move(records[k]) : Bytes());
  }
}

// Loads without a dialog, a question or a message, and does not name the bank after the file. The
// bank is therefore marked changed when the records differ from those it held, unlike after
// LoadBankData.
bool PhantomBanks::Load_Phantom_Bank(const std::filesystem::path& path, int bank) {
  if (!ValidBank(bank)) return false;
  Bytes file;
  return ReadFileText(path, file) && TakeBankFile(file, bank);
}

// The two texts keep two kinds of refusal apart: `why` is for a file of another form, `fault` for
// a file of the right form with a record that breaks a rule. LoadSingleItemFile words its message
// by which one is filled. The bank is left as it was in both cases.
bool PhantomBanks::TakeBankFile(const Bytes& file, int bank, std::string* why, std::string* fault) {
  if (!ValidBank(bank)) return false;
  // The part's one reader; the bank takes records of its own size.
  const int kind = IsCombi() ? kKindCombiBankLoad : kKindProgramBankLoad;
  Bytes data;
  int size = 0;
  if (!ReadPartRecords(kind, file, data, size) || size != RecordSize()) {
    if (why) *why = PartFileRefusedDetail(file, kind, size != 0 ? OtherRecordSizeFault(kind, size, RecordSize()) : "");
    return false;
  }
  std::vector<Bytes> records;
  // The records lie back to back without a header, so slot s starts at s * size: slot 2 begins two
  // record lengths in.
  for (int s = 0; s < kPhantomSlots; ++s)
    records.push_back(data.substr(static_cast<std::size_t>(s * size), static_cast<std::size_t>(size)));
  // The gate checks every record of the part's form and places the bank
  // whole, naming the slot it refused.
  const std::string refused = PutSlots(bank, records);
  if (fault) *fault = refused;
  return refused.empty();
}

// A file has no way to mark a free slot, since a record's place is its slot number. Slots that
// hold nothing are therefore written as the initial record, and when the file is loaded again they
// come back filled with it.
Bytes PhantomBanks::BankFileData(int bank, bool sysex) const {
  Bytes data;
  const Bytes initial = InitialRecord();
  for (int s = 0; s < kPhantomSlots; ++s) data += Holds(bank, s) ? Slot(bank, s) : initial;
  if (!sysex) return data;
  return BuildSysExMessage(app_.State().Profile, IsCombi() ? kFnCombiBank : kFnProgramBank, rec::Of({0, 1, 0}), data);
}

// Unlike the loads from the image and from the offspring, this asks about unsaved changes first,
// before a file is even chosen, so a refusal there means the dialog never opens.
bool PhantomBanks::LoadBankData(int bank) {
  if (!ValidBank(bank) || !BankDocument(bank).MayDrop(DocumentDrop::Replace)) return false;
  // A file that is not taken says why, and the dialog comes back.
  const std::string what = std::string(IsCombi() ? "combination bank" : "program bank") + " of the " +
                           app_.State().Profile.ModelName;
  std::string path, why, fault;
  if (!LoadSingleItemFile(
          app_.FileDialogs(), app_.Ui(), IsCombi() ? kKindCombiBankLoad : kKindProgramBankLoad, what,
          [&](const Bytes& file) {
            // The callback runs once for each file chosen. Without this reset a fault from an
            // earlier file would still be set for a later one of another form and, as faults win,
            // be shown as its reason.
            why.clear();
            fault.clear();
            return TakeBankFile(file, bank, &why, &fault);
          },
          &path, &why, &fault))
    return false;
  // Must come after the records are placed: placing them can mark the bank changed, and naming it
  // clears that mark, since bank and file now agree.
  NameBankAfterFile(bank, path);
  return true;
}

}  // namespace pel
