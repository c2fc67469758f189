/*
 * Keeps an editable list of drum sounds or patterns, reads and writes it as a library file, and
 * sends single items to the current user kit or user pattern. One class serves both sorts: the
 * LibraryKind given at construction sets the record size, the name field and the captions. Items
 * sit in items_ from index 0 while rows count from 1, so row 0 means that nothing is selected.
 * Records from files and added items pass the same record check before they enter the list. Edits
 * call MarkChanged only when something really changed, then Notify tells the view which rows to
 * redraw.
 */
#include "drums_arp_global/item_library.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/grid_utilities.h"
#include "app/item_names.h"
#include "banks/copy_buffers.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/pattern_model.h"
#include "midi/midi_sender.h"

namespace pel {
namespace {

// The values are matched to LibraryKind's fields by position, so their order must follow that
// struct. The name of a drum sound starts right after the kDrumKey bytes of the key itself, while
// a pattern carries its name at position 1, inside the record.
const LibraryKind kDrumKind = {
    LibraryItem::DrumSound,
    form::kDrumLibraryRecord,
    form::kDrumKey + 1,
    kDrumLabelSize,
    10,
    "Triton Drum Library",
    " Drum Sounds",
    " Drum Sound Library - ",
    " Drum Sound Library - ",
    " Drum Sound Library",
    "Save Drum Sound Library?",
    "Save Drum Sound Library ? ",
    25,
    26,
    "dtl",
    "drm_lib.ini",
    "&Add Current Drum Sound",
    19,
};


const LibraryKind kPatternKind = {
    LibraryItem::Pattern,
    form::kPattern,
    1,
    16,
    16,
    "Triton Pattern Library",
    " Patterns",
    " Pattern Library - ",
    " Pattern Library - ",
    " Pattern Library",
    "Save Pattern Library?",
    "Save Pattern Library ? ",
    19,
    20,
    "ptl",
    "pat_lib.ini",
    "&Add Current Pattern",
    18,
};

bool LessNoCase(const std::string& a, const std::string& b) {
  // The casts matter: std::tolower is undefined for negative values, which a plain char above 127
  // can have. When one text is the beginning of the other, the shorter one comes first.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

const LibraryKind& DrumLibraryKind() { return kDrumKind; }
const LibraryKind& PatternLibraryKind() { return kPatternKind; }

ItemLibrary::ItemLibrary(Application& app, const LibraryKind& kind)
    : LibraryFile(app.FileDialogs(), app.Ui()), app_(app), kind_(kind) {}

void ItemLibrary::Notify(const ChangedRows& rows) {
  if (Changed) Changed(rows);
}

std::string ItemLibrary::NameOf(const Bytes& item) const { return rec::Mid(item, kind_.NamePos, kind_.NameLength); }

std::string ItemLibrary::HeaderText() const { return app_.Profile().ModelName + kind_.HeaderSuffix; }

void ItemLibrary::Loaded() {
  // -1 means ask. A "do not show again" answer therefore lasts only until the library is loaded
  // again.
  AskBeforeReplace = -1;
  LoadListFile(app_.WorkingFolder() / kind_.ListFile, IniLines);
}

void ItemLibrary::Unloaded() { SaveListFile(app_.WorkingFolder() / kind_.ListFile, IniLines, app_.Ui()); }

LibraryFileForm ItemLibrary::Form() const {
  LibraryFileForm f;
  f.Extension = kind_.Extension;
  f.OpenKind = kind_.LoadKind;
  f.SaveKind = kind_.SaveKind;
  f.NewQuestion = f.QuitQuestion = kind_.NewQuestion;
  f.LoadQuestion = kind_.LoadQuestion;
  f.RecordsWord = IsDrums() ? "drum sounds" : "patterns";
  f.DropReplaces = true;
  f.StartCaption = kind_.StartCaption;
  f.ModelName = app_.Profile().ModelName;
  f.NewCaption = kind_.NewCaption;
  f.LoadedCaption = kind_.LoadedCaption;
  f.SavedCaption = kind_.SavedCaption;
  return f;
}

// Reads and checks the file without touching items_, so a refused file leaves the list as it was.
// The content is checked as a whole before it is cut into pieces of ItemSize bytes.
std::optional<LibraryFileContents> ItemLibrary::ReadFile(const std::string& path) {
  Bytes data;
  if (!ReadFileReporting(path, data, kLibraryFileCap, app_.Ui())) return std::nullopt;
  if (const std::string why = ItemLibraryFault(kind_.Item, data); !why.empty()) {
    app_.Ui().ShowMessage(NotAnItemLibraryMessage(kind_.Item, path, why));
    return std::nullopt;
  }
  LibraryFileContents out;
  for (std::size_t at = 0; at < data.size(); at += static_cast<std::size_t>(kind_.ItemSize))
    out.Records.push_back(data.substr(at, static_cast<std::size_t>(kind_.ItemSize)));
  return out;
}

// RangeCopy is left alone, so rows copied before the list was emptied can still be pasted into the
// new one.
void ItemLibrary::Clear() {
  items_.clear();
  CurrentRow = SelectionEnd = 0;
  Notify(ChangedRows::All());
}

// Appends to whatever items_ holds; it does not empty the list first. An empty fault text means
// the record is accepted. Afterwards row 1 is selected, or row 0 if the list is still empty.
RecordsTaken ItemLibrary::TakeRecords(const std::vector<Bytes>& records, LibraryTake) {
  // Through the one check every item offered passes.
  const LibraryItem kind = kind_.Item;
  RecordsTaken out = TakeRecordsThroughGate(records, LibraryItemWord(kind), [&](const Bytes& item, bool& took) {
    std::string why = ItemLibraryRecordFault(kind, item);
    took = why.empty();
    if (took) items_.push_back(item);
    return why;
  });
  CurrentRow = items_.empty() ? 0 : 1;
  SelectionEnd = CurrentRow;
  Notify(ChangedRows::All());
  return out;
}

// Records are written back to back with no header or separator. ReadFile finds them again only by
// ItemSize, so each item must keep exactly that length.
Bytes ItemLibrary::BytesToSave() const {
  Bytes data;
  data.reserve(items_.size() * static_cast<std::size_t>(kind_.ItemSize));
  for (const Bytes& item : items_) data += item;
  return data;
}

std::string ItemLibrary::ReaderFault(const Bytes& content) const { return ItemLibraryFault(kind_.Item, content); }

bool ItemLibrary::SingleBufferUsable() const {
  const CopyBuffers& c = app_.State().Copies;
  // A drum buffer may be longer than a library record, since SingleBufferItem cuts off the rest; a
  // pattern must match its size exactly.
  return IsDrums() ? c.DrumKey().size() > static_cast<std::size_t>(form::kDrumLibraryRecord - 1)
                   : c.Pattern().size() == static_cast<std::size_t>(form::kPattern);
}

// Call it only when SingleBufferUsable is true: a drum buffer that is too short would come back
// short, not padded.
Bytes ItemLibrary::SingleBufferItem() const {
  const CopyBuffers& c = app_.State().Copies;
  return IsDrums() ? c.DrumKey().substr(0, form::kDrumLibraryRecord) : c.Pattern();
}

LibraryEditMenu ItemLibrary::PrepareEditMenu() const {
  LibraryEditMenu m;
  m.PasteAdd = SingleBufferUsable();
  m.Copy = m.Cut = m.Delete = CurrentRow != 0;
  return m;
}

void ItemLibrary::Copy() {
  if (CurrentRow <= 0 || CurrentRow > static_cast<int>(items_.size())) return;
  const Bytes& item = items_[static_cast<std::size_t>(CurrentRow - 1)];
  if (IsDrums())
    CopyDrumKeyToBuffer(app_, item, app_.Drums().GetKeySampleNames(item.substr(0, form::kDrumKey)));
  else
    CopyPatternToBuffer(app_, item);
  // PasteAdd prefers RangeCopy when it holds two or more items, so a range left from an earlier
  // copy would be pasted in place of the item just copied.
  RangeCopy.clear();
  if (SelectionEnd == 0) SelectionEnd = 1;
  if (SelectionEnd != CurrentRow) {
    std::vector<std::string> range;
    CopyCollectionRange(CurrentRow, SelectionEnd, items_, range);
    RangeCopy.assign(range.begin(), range.end());
  }
  Notify(ChangedRows::None());
}

// Expects checked items and returns the first row that changed. With 5 items and current row 3,
// two new items take rows 3 and 4, CurrentRow becomes 5 and still points at the same item, and 3
// is returned. In an empty library the same two items take rows 1 and 2 and CurrentRow becomes 3,
// one past the end.
int ItemLibrary::InsertItems(const std::vector<Bytes>& items) {
  const int pos = CurrentRow <= 0 ? 1 : CurrentRow;
  const int count = static_cast<int>(items.size());
  int first = pos;
  if (items_.empty() || pos > static_cast<int>(items_.size())) {
    // An empty library, or a current row past the end: the items go last,
    // and the next ones after them.
    first = static_cast<int>(items_.size()) + 1;
    items_.insert(items_.end(), items.begin(), items.end());
    CurrentRow = static_cast<int>(items_.size()) + 1;
  } else {
    // All at once before the current row, which moves on past them.
    items_.insert(items_.begin() + (pos - 1), items.begin(), items.end());
    CurrentRow = pos + count;
  }
  SelectionEnd = CurrentRow;
  return first;
}

bool ItemLibrary::AddLibraryItems(const std::vector<Bytes>& items) {
  const LibraryItem kind = kind_.Item;
  const RecordsToAdd checked = CheckRecordsToAdd(
      items, LibraryItemWord(kind), [kind](std::string_view item) { return ItemLibraryRecordFault(kind, item); });
  // Accepted items and a refusal text are handled separately. The refusal is shown last, after the
  // view has been told about the new rows, and the result is true when at least one item went in.
  const bool any = !checked.Records.empty();
  const int first = any ? InsertItems(checked.Records) : 0;
  if (any) MarkChanged();
  Notify(any ? ChangedRows::From(first) : ChangedRows::None());
  if (!checked.Refusal.empty()) app_.Ui().ShowMessage(checked.Refusal);
  return !checked.Records.empty();
}

void ItemLibrary::PasteAdd() {
  if (RangeCopy.size() >= 2) {
    AddLibraryItems(RangeCopy);
    return;
  }
  if (SingleBufferUsable()) AddLibraryItem(SingleBufferItem());
}

void ItemLibrary::Delete() {
  if (CurrentRow <= 0) return;
  const int end = SelectionEnd <= 0 ? CurrentRow : SelectionEnd;
  const bool removed = RemoveCollectionRows(CurrentRow, end, items_);
  if (removed) MarkChanged();
  // The selection may run upwards, so the redraw starts at the smaller row. Both ends must be read
  // before CurrentRow is changed: deleting rows 4 to 5 of 5 leaves 3 items, redraws from row 4 and
  // selects row 3. An emptied list gives row 0.
  const int first = std::min(CurrentRow, end);
  CurrentRow = std::min(CurrentRow, static_cast<int>(items_.size()));
  SelectionEnd = CurrentRow;
  Notify(removed ? ChangedRows::From(first) : ChangedRows::None());
}

void ItemLibrary::Cut() {
  if (CurrentRow <= 0) return;
  // Copy has to come first, because Delete removes the rows and moves the CurrentRow and
  // SelectionEnd that Copy reads.
  Copy();
  Delete();
}

void ItemLibrary::Sort() {
  // Each item is filed under its key (fixed width) followed by its place in
  // decimal, as a sorted list orders those texts: by key without regard to
  // case, equal keys by the text of their places (10 before 2). The items
  // are taken by the places kept beside the texts, never read back from them.
  std::vector<std::pair<std::string, std::size_t>> entries;
  entries.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i)
    entries.emplace_back(rec::Mid(items_[i], kind_.NamePos, kind_.SortLength) + std::to_string(i), i);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });
  std::vector<Bytes> sorted;
  sorted.reserve(items_.size());
  bool moved = false;
  for (const auto& e : entries) {
    // An item has moved when its old place differs from the place it is about to take, which is
    // the number of items already in sorted. This must be tested before the push. Each place
    // occurs once in entries, so no item is read after it has been moved from.
    moved = moved || e.second != sorted.size();
    sorted.push_back(std::move(items_[e.second]));
  }
  items_ = std::move(sorted);
  // A new order is a change to keep.
  if (moved) MarkChanged();
  Notify(moved ? ChangedRows::All() : ChangedRows::None());
}

void ItemLibrary::SwapRows(int a, int b) {
  const bool swapped = SwapCollectionRows(a, b, items_);
  if (swapped) MarkChanged();
  Notify(swapped ? ChangedRows::Between(a, b) : ChangedRows::None());
}

void ItemLibrary::Rename(int row, const std::string& text) {
  if (row <= 0 || row > static_cast<int>(items_.size())) return;
  Bytes& item = items_[static_cast<std::size_t>(row - 1)];
  const Bytes old = item;
  std::string name = text.substr(0, static_cast<std::size_t>(kind_.NameLength));
  name.resize(static_cast<std::size_t>(kind_.NameLength), ' ');
  // NamePos counts from 1, so the name field ends at NamePos - 1 + NameLength; for a pattern that
  // is 1 - 1 + 16 = 16 bytes. A shorter item is filled with blanks so that the whole name fits.
  if (item.size() < static_cast<std::size_t>(kind_.NamePos - 1 + kind_.NameLength))
    item.resize(static_cast<std::size_t>(kind_.NamePos - 1 + kind_.NameLength), ' ');
  rec::Put(item, kind_.NamePos, name);
  // A new name is a change to keep; the same name again changes nothing.
  const bool changed = item != old;
  if (changed) MarkChanged();
  Notify(changed ? ChangedRows::Between(row, row) : ChangedRows::None());
}

void ItemLibrary::SendItem(int row) {
  if (row <= 0 || row > static_cast<int>(items_.size())) return;
  const Bytes& item = items_[static_cast<std::size_t>(row - 1)];
  if (IsDrums()) {
    DrumKits& drums = app_.Drums();
    if (!drums.CurrentIsUserKit()) {
      app_.Ui().ShowMessage("Current Drum Kit is ROM Drumkit!\nSelect User Drum Kit first.");
      return;
    }
    // Only the key bytes are pasted; the label that follows them in a library record stays behind.
    drums.PasteDrumKey(item.substr(0, form::kDrumKey));
    return;
  }
  SendLibraryPattern(item);
}

void ItemLibrary::SendLibraryPattern(const Bytes& item) {
  // A wrong size is turned away silently, before the user is asked to confirm a replacement.
  if (item.size() != static_cast<std::size_t>(form::kPattern)) return;
  const int pattern = app_.State().Edit.CurrentPattern;
  const ModelProfile& p = app_.Profile();
  if (pattern < p.FirstUserPattern) {
    app_.Ui().ShowMessage("Current pattern is not a User Pattern!\nSelect User Pattern first.");
    return;
  }
  if (!TritonImage::ValidPattern(pattern)) return;
  if (AskBeforeReplace == -1) {
    bool doNotShowAgain = false;
    if (!app_.Ui().ShowConfirm("User Pattern " + GetPatternName(app_.Image(), pattern) + " will be replaced!", true,
                               &doNotShowAgain))
      return;
    // Reached only after the user agreed, so a ticked box on a cancelled question is not
    // remembered.
    AskBeforeReplace = doNotShowAgain ? 0 : -1;
  }
  // WriteUserPattern counts from the first user pattern, so the current number is shifted: with
  // FirstUserPattern itself current, 0 is passed. The test above keeps the result from going
  // negative.
  app_.Patterns().WriteUserPattern(pattern - p.FirstUserPattern, item);
}

void ItemLibrary::AddCurrent() {
  Bytes item;
  if (IsDrums()) {
    DrumKits& drums = app_.Drums();
    if (!drums.CurrentIsUserKit()) {
      app_.Ui().ShowMessage("Current Drum Kit is ROM Drumkit!\nSelect User Drum Kit first.");
      return;
    }
    // An empty record means that the editor does not hold the kit, so there is nothing to add and
    // the message names the kit.
    const Bytes key = drums.CurrentKeyRecord();
    if (key.empty()) {
      app_.Ui().ShowMessage("Not added: " + drums.KitNotHeldText(app_.State().Edit.CurrentDrumKit) + ".");
      return;
    }
    item = MakeDrumLibraryRecord(key, drums.GetKeySampleNames(key));
  } else {
    const int pattern = app_.State().Edit.CurrentPattern;
    if (pattern < app_.Profile().FirstUserPattern) {
      QuestionOptions o;
      o.showCancel = false;
      app_.Ui().ShowQuestion("Current pattern is not a User Pattern!", o);
      return;
    }
    if (!TritonImage::ValidPattern(pattern)) return;
    item = app_.Image().Pattern(pattern);
    // The image's record is cut or filled with zero bytes to the library's fixed pattern size.
    item.resize(static_cast<std::size_t>(form::kPattern), '\0');
  }
  AddLibraryItem(item);
}

void ItemLibrary::MENUSHORT(char key) {
  // Letters work in either case, and keys not listed here do nothing.
  switch (std::tolower(static_cast<unsigned char>(key))) {
    case 'o': FileCommands().LoadLibrary(); break;
    case 's': FileCommands().Save(); break;
    case 'c': Copy(); break;
    case 'x': Cut(); break;
    case 'v': PasteAdd(); break;
    case '.': Delete(); break;
    default: break;
  }
}

}  // namespace pel
