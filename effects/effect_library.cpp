/*
 * Holds the effect system records and makes every edit to them. An edit calls MarkChanged only
 * when the list really changed, and reports the affected rows through Notify. The file commands
 * work through the overrides: ReadFile only parses, Clear empties, TakeRecords fills and
 * BytesToSave joins the records; none of these sets the changed mark here. Rows count from 1 and
 * the list from 0, hence the row - 1.
 */
#include "effects/effect_library.h"

#include <algorithm>
#include <utility>

#include "app/application.h"
#include "app/file_io.h"
#include "app/grid_utilities.h"
#include "app/prompts.h"
#include "effects/effect_system.h"

namespace pel {

EffectLibrary::EffectLibrary(Application& app) : LibraryFile(app.FileDialogs(), app.Ui()), app_(app) {}

void EffectLibrary::Notify(const ChangedRows& rows) const {
  // Calling an empty std::function throws, so nothing is told until a handler is set.
  if (Changed) Changed(rows);
}

void EffectLibrary::WindowLoaded() {
  LoadListFile(app_.WorkingFolder() / kEffectLibraryIniFile, IniLines);
  Loaded = true;
}

void EffectLibrary::WindowUnloaded() {
  Loaded = false;
  SaveListFile(app_.WorkingFolder() / kEffectLibraryIniFile, IniLines, app_.Ui());
}

// The pointer leads into list_ itself and is good only until the next edit.
const Bytes* EffectLibrary::RecordAt(int row) const {
  if (row < 1 || row > static_cast<int>(list_.size())) return nullptr;
  return &list_[static_cast<std::size_t>(row - 1)];
}

int EffectLibrary::AddRecords(const std::vector<Bytes>& records, int before) {
  const RecordsToAdd checked = CheckRecordsToAdd(records, "effect system", EffectLibraryRecordFault);
  int current = 0;
  if (!checked.Records.empty()) {
    MarkChanged();
    int first = 1;
    if (list_.empty()) {
      list_ = checked.Records;
    } else {
      // All at once, however many: the rows after them move once.
      first = std::clamp(before, 1, static_cast<int>(list_.size()) + 1);
      list_.insert(list_.begin() + (first - 1), checked.Records.begin(), checked.Records.end());
      // With five rows, before 3 and two records, the new rows are 3 and 4 and the current row
      // becomes 5, the old row 3.
      current = first + static_cast<int>(checked.Records.size());
    }
    Notify(ChangedRows::From(first));
  }
  // Shown last: the records that passed are already in the list, and a refusal does not undo them.
  if (!checked.Refusal.empty()) app_.Ui().ShowMessage(checked.Refusal);
  return current;
}

void EffectLibrary::Delete(int a, int b) {
  if (std::min(a, b) < 1) return;
  const bool removed = RemoveCollectionRows(a, b, list_);
  if (removed) MarkChanged();
  Notify(removed ? ChangedRows::From(std::min(a, b)) : ChangedRows::None());
}

void EffectLibrary::Sort() {
  const std::vector<int> order = EffectLibrarySortOrder(list_);
  bool moved = false;
  // order[k] is the old index of the record that goes to place k, so 0, 2, 1 is a move and 0, 1, 2
  // is none.
  for (std::size_t k = 0; k < order.size(); ++k) moved = moved || order[k] != static_cast<int>(k);
  std::vector<Bytes> sorted;
  sorted.reserve(list_.size());
  // The records are moved out, so the order must name each index exactly once.
  for (int k : order) sorted.push_back(std::move(list_[static_cast<std::size_t>(k)]));
  list_ = std::move(sorted);
  // A new order is a change to keep; a list already in order is unchanged.
  if (moved) MarkChanged();
  Notify(moved ? ChangedRows::All() : ChangedRows::None());
}

void EffectLibrary::Exchange(int a, int b) {
  const bool swapped = SwapCollectionRows(a, b, list_);
  if (swapped) MarkChanged();
  Notify(swapped ? ChangedRows::Between(a, b) : ChangedRows::None());
}

void EffectLibrary::Rename(int row, std::string_view text) {
  if (row < 1 || row > static_cast<int>(list_.size())) return;
  Bytes& r = list_[static_cast<std::size_t>(row - 1)];
  // Only the label changes: the system after it, which the record's form
  // rests on, stays as it is.
  Bytes renamed = FitText(text, kEffectLabelSize) + (r.size() > kEffectLabelSize ? r.substr(kEffectLabelSize) : Bytes());
  // A new name is a change to keep; the same name again is none.
  const bool changed = renamed != r;
  // The padded labels are compared, so typing the old name without its trailing blanks changes
  // nothing.
  if (changed) MarkChanged();
  r = std::move(renamed);
  Notify(changed ? ChangedRows::Between(row, row) : ChangedRows::None());
}

LibraryFileForm EffectLibrary::Form() const {
  LibraryFileForm f;
  f.Extension = "lfx";
  f.OpenKind = kEffectLibraryOpenKind;
  f.SaveKind = kEffectLibrarySaveKind;
  f.NewQuestion = f.LoadQuestion = f.QuitQuestion = "Save Effect System Library? ";
  f.RecordsWord = "effect systems";
  f.DropReplaces = true;
  f.StartCaption = "Triton MFX Library";
  f.ModelName = app_.Profile().ModelName;
  f.NewCaption = " Effect System Library";
  f.LoadedCaption = f.SavedCaption = " Effect System Library - ";
  return f;
}

// Does not touch list_: a file that fails to read or parse leaves the records as they were.
std::optional<LibraryFileContents> EffectLibrary::ReadFile(const std::string& path) {
  Bytes content;
  if (!ReadFileReporting(path, content, kLibraryFileCap, app_.Ui())) return std::nullopt;
  std::string why;
  std::optional<std::vector<Bytes>> records = ParseEffectLibrary(content, &why);
  if (!records) {
    app_.Ui().ShowMessage(NotAnEffectLibraryMessage(path, why));
    return std::nullopt;
  }
  LibraryFileContents out;
  out.Records = std::move(*records);
  return out;
}

void EffectLibrary::Clear() {
  list_.clear();
  Notify(ChangedRows::All());
}

// The LibraryTake argument is not looked at: records are appended in either case, so replacing the
// library needs Clear first.
RecordsTaken EffectLibrary::TakeRecords(const std::vector<Bytes>& records, LibraryTake) {
  // Through the one check every record offered passes.
  RecordsTaken out = TakeRecordsThroughGate(records, "effect system", [this](const Bytes& record, bool& took) {
    std::string why = EffectLibraryRecordFault(record);
    took = why.empty();
    if (took) list_.push_back(record);
    return why;
  });
  Notify(ChangedRows::All());
  return out;
}

// There is no header or count: three records make 444 bytes, and the reader splits them by length
// alone.
Bytes EffectLibrary::BytesToSave() const {
  Bytes data;
  data.reserve(list_.size() * kEffectLibraryRecordSize);
  for (const Bytes& r : list_) data += r;
  return data;
}

std::string EffectLibrary::ReaderFault(const Bytes& content) const { return EffectLibraryFault(content); }

}  // namespace pel
