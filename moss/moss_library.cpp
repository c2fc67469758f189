/*
 * Keeps the grid's number texts and selection in step with the record lists of the inherited
 * category library. Records arrive from the program being edited, the copy buffer, a bank, a file
 * or a drop and go through the inherited filing, while RecordFiled adds a row for one filed in the
 * category on show. Operations that change several things raise batch_ around the inherited calls,
 * lower it again and then call Notify. Rows count from 1, with 0 for no row, while the lists count
 * from 0.
 */
#include "moss/moss_library.h"

#include <algorithm>
#include <cctype>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/grid_utilities.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "banks/slot_writes.h"
#include "midi/midi_sender.h"
#include "program/program_editor.h"

namespace pel {

MossLibrary::MossLibrary(Application& app) : CategoryLibrary(app, CategoryLibraryKind::Moss), app_(app) {}

const Bytes* MossLibrary::RecordAt(int row) const {
  const auto& list = Shown();
  if (row < 1 || row > static_cast<int>(list.size())) return nullptr;
  // Points into the shown list and not to a copy, so it must not be kept across a change of that
  // list.
  return &list[static_cast<std::size_t>(row - 1)];
}

void MossLibrary::WindowLoaded() {
  LoadListFile(app_.WorkingFolder() / kMossLibraryIniFile, IniLines);
}

void MossLibrary::WindowUnloaded() {
  SaveListFile(app_.WorkingFolder() / kMossLibraryIniFile, IniLines, app_.Ui());
}

FilingOutcome MossLibrary::AddProgram(const Bytes& record, FilingPolicy policy, FilingMark mark) {
  // The filing works on a copy, so the caller's record stays as it was.
  Bytes copy = record;
  const FilingOutcome out = AddToCategory(copy, policy, mark);
  Notify();
  return out;
}

void MossLibrary::RecordFiled(int category) {
  if (category != CurrentCategory()) return;
  RowNumbers.emplace_back();  // an added row has no number until the category is shown again
  // Selects the row just appended. This relies on RowNumbers having held one text for each shown
  // record before the filing.
  CurrentRow = SelectionEnd = static_cast<int>(RowNumbers.size());
}

bool MossLibrary::PasteAdd(const Bytes& record) {
  const bool filed = FileRecords({record}, BoxPolicy()) > 0;
  // The window shows the record and the categories' counts at once.
  Notify();
  return filed;
}

void MossLibrary::SortItOut(const std::vector<Bytes>& records) {
  if (records.empty()) return;
  ++batch_;
  FileRecords(records, BoxPolicy());
  const Bytes& last = records.back();
  // A last record of another length is not asked for a category, and the one on show stays.
  if (last.size() == static_cast<std::size_t>(form::kMossProgram)) {
    const int c = CategoryOf(last);
    HighLightCat(c);
    // This runs with batch_ still raised. When the category is already on show the call is
    // skipped, so rows just filed keep their empty numbers.
    if (c >= 0 && c <= 15 && c != CurrentCategory()) ShowCategory(c);
  }
  --batch_;
  Notify();
}

void MossLibrary::Renumber() {
  const std::size_t n = Shown().size();
  RowNumbers.resize(n);
  for (std::size_t i = 0; i < n; ++i) RowNumbers[i] = std::to_string(i + 1);
}

void MossLibrary::ShowCategory(int c) {
  ++batch_;
  ShowCategoryNumber(std::clamp(c, 0, 15));
  --batch_;
  // Renumber reads Shown(), so the category has to be switched first; the selection then follows
  // from the new row count.
  Renumber();
  CurrentRow = SelectionEnd = RowNumbers.empty() ? 0 : 1;
  Notify();
}

void MossLibrary::Clear() {
  ++batch_;
  CategoryLibrary::Clear();
  --batch_;
  RowNumbers.clear();
  CurrentRow = SelectionEnd = 0;
  Notify();
}

RecordsTaken MossLibrary::TakeRecords(const std::vector<Bytes>& records, LibraryTake how) {
  ++batch_;
  RecordsTaken out = TakeEach(records, how, [this](Bytes& r, FilingPolicy policy) {
    return AddProgram(r, policy, FilingMark::Unmarked);
  });
  if (!records.empty()) {
    const int c = CategoryOf(records.back());
    HighLightCat(c);
    if (c >= 0 && c <= 15 && c != CurrentCategory()) ShowCategory(c);
  }
  --batch_;
  // Rows filed into a category that was already on show get their numbers here, which SortItOut
  // leaves out.
  Renumber();
  Notify();
  return out;
}

void MossLibrary::AddBankF() {
  std::vector<Bytes> bank;
  for (int i = 0; i < 128; ++i) bank.push_back(app_.Image().Program(kMossBank, i));
  ++batch_;
  FileRecords(bank, BoxPolicy());
  --batch_;
  // The rows filed are numbered with the others.
  Renumber();
  Notify();
}

MossLibraryEditMenu MossLibrary::PrepareEditMenu() const {
  MossLibraryEditMenu m;
  const CopyBuffers& c = app_.State().Copies;
  m.PasteAdd = c.Moss().Filled();
  m.PasteCaption = "&Paste" + GetMossCopyName(c, true);
  return m;
}

void MossLibrary::Copy() {
  if (CurrentRow <= 0) return;
  // A SelectionEnd of 0 means that the current row is taken alone.
  CopyRows(CurrentRow, SelectionEnd <= 0 ? CurrentRow : SelectionEnd);
}

void MossLibrary::PasteAddFromBuffer() {
  const SlottedCopyBuffer& buffer = app_.State().Copies.Moss();
  if (!buffer.Filled()) return;
  std::vector<Bytes> records;
  for (int i = 0; i < buffer.Count(); ++i) records.push_back(buffer.Slot(i));
  ++batch_;
  FileRecords(records, BoxPolicy());
  --batch_;
  Notify();
}

void MossLibrary::Cut() {
  // The copy comes first, since Delete takes the rows away and moves the selection.
  Copy();
  Delete();
}

void MossLibrary::RowsRemoved() {
  Renumber();
  // The upper limit is applied last, so an empty category gives 0. If rows 8 to 10 of 10 are
  // deleted, row 8 becomes row 7.
  CurrentRow = SelectionEnd = std::min(std::max(1, CurrentRow), static_cast<int>(Shown().size()));
}

void MossLibrary::Delete() {
  if (CurrentRow <= 0) return;
  // The selection may run upwards, so the smaller end is kept: with CurrentRow 5 and SelectionEnd
  // 3, row 3 is selected afterwards, which then holds the old row 6.
  const int a = std::min(CurrentRow, SelectionEnd <= 0 ? CurrentRow : SelectionEnd);
  ++batch_;
  DeleteRows(CurrentRow, SelectionEnd <= 0 ? CurrentRow : SelectionEnd);
  --batch_;
  CurrentRow = a;
  RowsRemoved();
  Notify();
}

void MossLibrary::Sort() {
  // By the first ten characters; equal ones follow the text of their old
  // places (0, 1, 10, 11 .. 2). Every record keeps a place.
  ++batch_;
  SortShown();
  --batch_;
  // The old selection no longer fits the sorted records; showing the category again numbers the
  // rows and returns to row 1.
  ShowCategory(CurrentCategory());
}

void MossLibrary::SwapRows(int pressed, int released) {
  const int last = static_cast<int>(Shown().size());
  // A press below the last row counts as row 1, as does a release on the header row. The number
  // texts stay put, since they belong to places and not to records.
  if (pressed > last) pressed = 1;
  if (released == 0) released = 1;
  if (last < 2) return;
  CategoryLibrary::SwapRows(pressed, released);
}

void MossLibrary::Rename(int row, const std::string& text) { RenameRow(row, text); }

void MossLibrary::changecategory(int n) {
  if (n < 0 || n > 15) return;
  // Null when no row is selected, as RecordAt refuses row 0.
  const Bytes* current = RecordAt(CurrentRow);
  if (!current || current->size() != static_cast<std::size_t>(form::kMossProgram)) return;
  if (CategoryOf(*current) == n) return;
  ++batch_;
  ChangeCategory(CurrentRow, n);
  --batch_;
  // The record has left the shown list, so this is handled like a deletion: the same row number
  // now selects the record that followed.
  RowsRemoved();
  Notify();
}

bool MossLibrary::AutoWriteAllowed() const { return app_.State().Edit.CurrentProgramBank == kMossBank; }

std::string MossLibrary::AutoWriteCaption() const {
  return "Auto write to Moss Bank Pr: " + Digits3(app_.State().Edit.CurrentProgramNumber);
}

bool MossLibrary::Send(int row, bool autoWrite) {
  const Bytes* found = RecordAt(row);
  if (!found || found->size() != static_cast<std::size_t>(form::kMossProgram)) return false;
  // Asking for autoWrite is not enough: it is passed on only while the current program bank is the
  // MOSS bank.
  return AuditionCurrentProgram(app_, Bytes(*found), autoWrite && AutoWriteAllowed());
}

void MossLibrary::AddCurrentProgram() {
  // The program being edited, as every Add Current files it (the MOSS
  // phantom banks', the libraries'): what the user sees, a name typed and
  // not sent included, on line or off; nothing is asked of the instrument,
  // and nothing replaces the edit.
  if (const std::string why = AddCurrent(app_.Program().BuildCurrentProgram()); !why.empty())
    app_.Ui().ShowMessage("The program being edited was not added to the MOSS library: " + why + ".");
}

std::string MossLibrary::AddCurrent(const Bytes& program) {
  // Asked before filing so that the reason can be returned. PasteAdd's result is dropped, so a
  // program that is already there also gives an empty text.
  if (std::string why = RecordFault(program); !why.empty()) return why;
  PasteAdd(program);
  return {};
}

void MossLibrary::DropPrograms() {
  std::vector<Bytes> dropped;
  // The swap empties the shared list before the filing starts, so the same programs cannot be
  // filed by a second drop.
  dropped.swap(app_.State().DraggedPrograms);
  SortItOut(dropped);
}


void MossLibrary::MENUSHORT(char key) {
  // The cast keeps a negative char out of std::tolower, which is defined only for unsigned char
  // values and EOF.
  switch (std::tolower(static_cast<unsigned char>(key))) {
    case 'o': FileCommands().LoadLibrary(); break;
    case 'i': FileCommands().Import(); break;
    case 's': FileCommands().Save(); break;
    case 'c': Copy(); break;
    case 'v': PasteAddFromBuffer(); break;
    case 'x': Cut(); break;
    default: break;
  }
}

}  // namespace pel
