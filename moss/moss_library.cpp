#include "moss/moss_library.h"

#include <algorithm>
#include <cctype>

#include "app/application.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/triton_image.h"
#include "program/program_texts.h"
#include "banks/bank_files.h"
#include "banks/copy_buffers.h"
#include "banks/grid_utilities.h"
#include "midi/sysex_messages.h"

namespace pel {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

MossLibrary::MossLibrary(Application& app) : Caption("Triton Moss Program Library"), app_(app) {}

void MossLibrary::Notify() {
  if (batch_ == 0 && Changed) Changed();
}

std::string MossLibrary::CategoryName(int c) const {
  return app_.Profile().ProgramCategoryNames[static_cast<std::size_t>(c & 15)];
}

int MossLibrary::CategoryOf(const Bytes& record) const { return rec::Get(record, app_.Profile().Program.CategoryOffset); }

const Bytes* MossLibrary::RecordAt(int row) const {
  const auto& list = Shown();
  if (row < 1 || row > static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(row - 1)];
}

void MossLibrary::WindowLoaded() { LoadListFile(app_.WorkingFolder() / kMossLibraryIniFile, IniLines); }

void MossLibrary::WindowUnloaded() { SaveListFile(app_.WorkingFolder() / kMossLibraryIniFile, IniLines); }

bool MossLibrary::AskToSave() {
  if (!LibraryChanged) return false;
  if (app_.Ui().ShowConfirm("Save Program Library? \n" + LibraryFileName)) Save();
  return true;
}

void MossLibrary::AskToSaveAtExit() { AskToSave(); }

bool MossLibrary::PasteAdd(const Bytes& record) {
  // Only whole MOSS programs: anything else would make a file the reader
  // refuses.
  if (record.size() != static_cast<std::size_t>(kMossProgramSize)) return false;
  LibraryChanged = true;
  const int c = CategoryOf(record);
  if (c > 15) return false;
  auto& list = MossLibraryCategories[static_cast<std::size_t>(c)];
  const std::string name = GetProgramName(record);
  if (std::find(list.begin(), list.end(), record) != list.end()) {
    StatusText = " Program: " + name + " exists already in " + CategoryName(c) + "!";
    Notify();
    return false;
  }
  StatusText = " Adding: " + name + " -> " + CategoryName(c);
  list.push_back(record);
  if (c == CurrentCategory) {
    RowNumbers.emplace_back();  // an added row has no number until the category is shown again
    CurrentRow = SelectionEnd = static_cast<int>(RowNumbers.size());
  }
  Notify();
  return true;
}

void MossLibrary::SortItOut(const std::vector<Bytes>& records) {
  if (records.empty()) return;
  LibraryChanged = true;
  ++batch_;
  for (const Bytes& r : records) PasteAdd(r);
  --batch_;
  const Bytes& last = records.back();
  if (last.size() == static_cast<std::size_t>(kMossProgramSize)) {
    const int c = CategoryOf(last);
    if (c <= 15 && c != CurrentCategory) ShowCategory(c);
  }
  Notify();
}

void MossLibrary::Renumber() {
  const std::size_t n = Shown().size();
  RowNumbers.resize(n);
  for (std::size_t i = 0; i < n; ++i) RowNumbers[i] = std::to_string(i + 1);
}

void MossLibrary::ShowCategory(int c) {
  CurrentCategory = std::clamp(c, 0, 15);
  Renumber();
  CurrentRow = SelectionEnd = RowNumbers.empty() ? 0 : 1;
  Notify();
}

bool MossLibrary::Load_Lib_Files(const std::filesystem::path& path) {
  Bytes data;
  if (!ReadWholeFile(path, data)) return false;
  // A whole number of MOSS programs (a MOSS bank file among them). A SysEx
  // bank dump holds ordinary programs, which this library does not keep.
  if (data.size() % static_cast<std::size_t>(kMossProgramSize) != 0) return false;
  const std::string text = path.string();
  Caption = app_.Profile().ModelName + " Program Library - " + text;
  std::vector<Bytes> records;
  for (std::size_t at = 0; at < data.size(); at += static_cast<std::size_t>(kMossProgramSize))
    records.push_back(data.substr(at, static_cast<std::size_t>(kMossProgramSize)));
  ++batch_;
  SortItOut(records);
  --batch_;
  LibraryFileName = text;
  Renumber();
  Notify();
  return true;
}

void MossLibrary::New() {
  AskToSave();
  LibraryFileName.clear();
  LibraryChanged = false;
  for (auto& list : MossLibraryCategories) list.clear();
  Caption = app_.Profile().ModelName + " Program Library";
  RowNumbers.clear();
  CurrentRow = SelectionEnd = 0;
  Notify();
}

void MossLibrary::LoadLibrary() {
  AskToSave();
  std::string path = LibraryFileName;
  if (!app_.FileDialogs().ShowFileDialog(42, path, "open")) return;
  ++batch_;
  New();  // asks again while the library is still changed
  LibraryChanged = false;
  LibraryFileName = path;
  Load_Lib_Files(path);
  LibraryChanged = false;  // a library just loaded holds nothing to save
  --batch_;
  Notify();
}

void MossLibrary::ImportPrograms() {
  std::string path;
  if (!app_.FileDialogs().ShowFileDialog(42, path, "open")) return;
  LibraryChanged = true;
  Load_Lib_Files(path);
  Notify();
}

void MossLibrary::AddBankF() {
  ++batch_;
  for (int i = 0; i < 128; ++i) PasteAdd(app_.Image().Program(kMossBank, i));
  --batch_;
  Notify();
}

bool MossLibrary::WriteLibrary() {
  Bytes data;
  for (const auto& list : MossLibraryCategories)
    for (const Bytes& r : list) data += r;
  if (!SaveFileReporting(LibraryFileName, data, app_.Ui())) return false;
  Caption = app_.Profile().ModelName + " Program Library - " + LibraryFileName;
  LibraryChanged = false;
  Notify();
  return true;
}

void MossLibrary::Save() {
  const std::string lower = Lower(LibraryFileName);
  if (lower.size() < 5 || lower.compare(lower.size() - 3, 3, "_ml") != 0) {
    SaveAs();
    return;
  }
  WriteLibrary();
}

void MossLibrary::SaveAs() {
  std::string path = LibraryFileName;
  if (!app_.FileDialogs().ShowFileDialog(43, path, "save")) return;
  LibraryFileName = path;
  Save();
}

MossLibraryEditMenu MossLibrary::PrepareEditMenu() const {
  MossLibraryEditMenu m;
  const CopyBuffers& c = app_.State().Copies;
  m.PasteAdd = c.Moss.Filled;
  m.PasteCaption = "&Paste" + GetMossCopyName(c, true);
  return m;
}

void MossLibrary::Copy() {
  if (CurrentRow <= 0) return;
  const int end = SelectionEnd <= 0 ? CurrentRow : SelectionEnd;
  const int a = std::min(CurrentRow, end), b = std::max(CurrentRow, end);
  int slot = 0;
  for (int row = a; row <= b; ++row)
    if (const Bytes* r = RecordAt(row)) CopyProgramToBuffer(app_, *r, slot++);
  Notify();
}

void MossLibrary::PasteAddFromBuffer() {
  const SlottedCopyBuffer& buffer = app_.State().Copies.Moss;
  if (!buffer.Filled) return;
  ++batch_;
  for (int i = 0; i < buffer.Count; ++i) PasteAdd(buffer.Slot(i));
  --batch_;
  LibraryChanged = true;
  Notify();
}

void MossLibrary::Cut() {
  Copy();
  Delete();
}

void MossLibrary::RemoveRows(int a, int b) {
  auto& list = MossLibraryCategories[static_cast<std::size_t>(CurrentCategory)];
  const int lo = std::max(1, std::min(a, b));
  const int hi = std::min(static_cast<int>(list.size()), std::max(a, b));
  if (lo > hi) return;
  LibraryChanged = true;
  list.erase(list.begin() + (lo - 1), list.begin() + hi);
  Renumber();
  CurrentRow = SelectionEnd = std::min(lo, static_cast<int>(list.size()));
}

void MossLibrary::Delete() {
  if (CurrentRow <= 0) return;
  RemoveRows(CurrentRow, SelectionEnd <= 0 ? CurrentRow : SelectionEnd);
  Notify();
}

void MossLibrary::Sort() {
  auto& list = MossLibraryCategories[static_cast<std::size_t>(CurrentCategory)];
  // Key: the first ten characters without regard to case, then the old
  // position as decimal text, so equal names follow 0, 1, 10, 11 .. 2.
  // Every record keeps its place in the result, whatever its name holds.
  std::vector<std::pair<std::string, std::size_t>> keys;
  for (std::size_t k = 0; k < list.size(); ++k) keys.emplace_back(Lower(list[k].substr(0, 10)) + std::to_string(k), k);
  std::sort(keys.begin(), keys.end());
  std::vector<Bytes> sorted;
  for (const auto& [key, k] : keys) sorted.push_back(list[k]);
  list = std::move(sorted);
  LibraryChanged = true;
  ShowCategory(CurrentCategory);
}

void MossLibrary::SwapRows(int pressed, int released) {
  auto& list = MossLibraryCategories[static_cast<std::size_t>(CurrentCategory)];
  const int last = static_cast<int>(list.size());
  if (pressed > last) pressed = 1;
  if (released == 0) released = 1;
  if (list.size() < 2 || pressed == released || pressed < 1 || released < 1 || released > last) return;
  std::swap(list[static_cast<std::size_t>(pressed - 1)], list[static_cast<std::size_t>(released - 1)]);
  LibraryChanged = true;
  Notify();
}

void MossLibrary::Rename(int row, const std::string& text) {
  auto& list = MossLibraryCategories[static_cast<std::size_t>(CurrentCategory)];
  if (row < 1 || row > static_cast<int>(list.size())) return;
  std::string name = text.substr(0, 16);
  name.resize(16, ' ');
  rec::Put(list[static_cast<std::size_t>(row - 1)], 1, name);
  LibraryChanged = true;
  Notify();
}

void MossLibrary::changecategory(int n) {
  if (n < 0 || n > 15) return;
  const Bytes* current = RecordAt(CurrentRow);
  if (!current || current->size() != static_cast<std::size_t>(kMossProgramSize)) return;
  if (CategoryOf(*current) == n) return;
  Bytes record = *current;
  ++batch_;
  RemoveRows(CurrentRow, CurrentRow);
  rec::Set(record, app_.Profile().Program.CategoryOffset, n);
  PasteAdd(record);
  --batch_;
  Notify();
}

bool MossLibrary::AutoWriteAllowed() const { return app_.State().Edit.CurrentProgramBank == kMossBank; }

std::string MossLibrary::AutoWriteCaption() const {
  return "Auto write to Moss Bank  Pr: " + ThreeDigits(app_.State().Edit.CurrentProgramNumber);
}

bool MossLibrary::Send(int row, bool autoWrite) {
  const Bytes* found = RecordAt(row);
  if (!found || found->size() != static_cast<std::size_t>(kMossProgramSize)) return false;
  const Bytes record = *found;
  AppState& s = app_.State();
  if (autoWrite && AutoWriteAllowed()) {
    const int number = s.Edit.CurrentProgramNumber;
    app_.Image().Program(kMossBank, number) = record;
    app_.Midi().SendProgramBankSlot(record, kMossBank, number, true);
  } else {
    s.Edit.CurrentProgram = record;
    app_.Midi().SendCurrentProgramDump(record);
  }
  return true;
}

void MossLibrary::AddCurrentProgram() {
  app_.State().Transfers.PendingReceiveAction = 2;
  app_.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
}

void MossLibrary::DropPrograms() {
  std::vector<Bytes> dropped;
  dropped.swap(app_.State().DraggedPrograms);
  SortItOut(dropped);
}

void MossLibrary::DropFile(const std::filesystem::path& path) { Load_Lib_Files(path); }

void MossLibrary::MENUSHORT(char key) {
  switch (std::tolower(static_cast<unsigned char>(key))) {
    case 'o': LoadLibrary(); break;
    case 'i': ImportPrograms(); break;
    case 's': Save(); break;
    case 'c': Copy(); break;
    case 'v': PasteAddFromBuffer(); break;
    case 'x': Cut(); break;
    default: break;
  }
}

}  // namespace pel
