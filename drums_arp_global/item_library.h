// The drum sound library (PhanDrm) and the pattern library (PhanArp): one
// model for both, told apart by their kind (item size, where the name lies,
// the sort key, captions, file kinds). A library is an ordered list of items
// shown in a grid whose row r (from 1) is item r; row 0 is the header. It
// lives for the whole run, whether its window is shown or not.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/grid_utilities.h"
#include "app/library_files.h"
#include "app/record_rules.h"

namespace pel {

class Application;

struct LibraryKind {
  LibraryItem Item = LibraryItem::DrumSound;
  int ItemSize = 0;
  int NamePos = 0;  // 1-based
  int NameLength = 0;
  int SortLength = 0;  // the sort key starts at NamePos
  const char* StartCaption = "";
  const char* HeaderSuffix = "";  // after ModelName
  const char* LoadedCaption = "";  // after ModelName, before the path
  const char* SavedCaption = "";
  const char* NewCaption = "";
  const char* NewQuestion = "";
  const char* LoadQuestion = "";
  int LoadKind = 0;
  int SaveKind = 0;
  const char* Extension = "";
  const char* ListFile = "";
  const char* AddCaption = "";
  int ShortcutWindow = 0;
};

const LibraryKind& DrumLibraryKind();
const LibraryKind& PatternLibraryKind();

struct LibraryEditMenu {
  bool Copy = false, PasteAdd = false, Cut = false, Delete = false, Sort = true;
};

class ItemLibrary : public LibraryFile {
 public:
  ItemLibrary(Application& app, const LibraryKind& kind);

  const LibraryKind& Kind() const { return kind_; }

  // The items (DrumLibraryItems / PatternLibraryItems), in grid order:
  // written only by the edits below and the file commands, which keep the
  // changed mark.
  const std::vector<Bytes>& Items() const { return items_; }
  std::vector<Bytes> RangeCopy;  // CopyItemDrmSnd / CopyItemPat
  int AskBeforeReplace = -1;  // the pattern window asks while this is -1
  std::vector<std::string> IniLines;  // LibraryIniLines

  // The grid's current row and the other end of its selection (rows).
  int CurrentRow = 0;
  int SelectionEnd = 0;

  int RowCount() const { return static_cast<int>(items_.size()) + 1; }
  std::string NameOf(const Bytes& item) const;
  std::string HeaderText() const;

  // The window was built or is closed for good (the list file is read, and
  // written when it changed).
  void Loaded();
  void Unloaded();

  // LibraryFile. The file commands (FileCommands()) refuse a file that
  // cannot be read, is larger than any library file, is not a whole number of
  // items or holds an item of another form: nothing changes, and the message
  // window says why.
  LibraryFileForm Form() const override;
  std::optional<LibraryFileContents> ReadFile(const std::string& path) override;
  void Clear() override;
  RecordsTaken TakeRecords(const std::vector<Bytes>& records, LibraryTake how) override;
  Bytes BytesToSave() const override;
  std::string ReaderFault(const Bytes& content) const override;
  void Copy();
  void PasteAdd();
  void Cut();
  void Delete();
  void Sort();
  void SwapRows(int a, int b);
  void Rename(int row, const std::string& text);
  void SendItem(int row);  // the send cell of a row
  // The pattern window's send: the item replaces the current user pattern.
  void SendLibraryPattern(const Bytes& item);
  void AddCurrent();       // mnpFile(1)
  // Adds items before the current row, which moves on past them (Paste Add,
  // Add Current). Each is checked first with the rule the library's reader
  // applies: an item of another form is not added, and the message window
  // names its field and value, so that a library saved always loads again.
  // True when any was added (the library is then marked changed).
  bool AddLibraryItems(const std::vector<Bytes>& items);
  bool AddLibraryItem(const Bytes& item) { return AddLibraryItems({item}); }
  LibraryEditMenu PrepareEditMenu() const;
  // Ctrl shortcuts by the key's character.
  void MENUSHORT(char key);

  // Told after every change of the items or of the current row, with the
  // rows whose items changed.
  std::function<void(const ChangedRows&)> Changed;

 private:
  bool IsDrums() const { return kind_.Item == LibraryItem::DrumSound; }
  // Adds items before the current row, which moves on past them; gives the
  // row of the first one.
  int InsertItems(const std::vector<Bytes>& items);
  void Notify(const ChangedRows& rows);
  bool SingleBufferUsable() const;
  Bytes SingleBufferItem() const;

  Application& app_;
  const LibraryKind& kind_;
  std::vector<Bytes> items_;
};

// The two libraries of the program.
struct ItemLibraries {
  explicit ItemLibraries(Application& app) : Drums(app, DrumLibraryKind()), Patterns(app, PatternLibraryKind()) {}
  ItemLibrary Drums;
  ItemLibrary Patterns;
};

}  // namespace pel
