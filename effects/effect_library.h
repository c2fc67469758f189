// The effect system library: records of 148 bytes (an 80-character label,
// then the 68-byte effect system of a program or combination), kept in grid
// order for the whole run whether its window (PhanFX) is loaded or not, and
// read from and written to ".lfx" files. A file dropped on the library
// replaces it, as Load Library does.
//
// Every edit is here; the window shows the records and forwards the user's
// commands. Rows count from 1 (row r shows record r); row 0 is the grid's
// header. Every record taken in from anywhere but the library's own file
// is checked with the rule its reader applies (effects/effect_system.h), so
// that a library saved always loads again.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/grid_utilities.h"
#include "app/library_files.h"

namespace pel {

class Application;

inline constexpr int kEffectLibraryOpenKind = 15;
inline constexpr int kEffectLibrarySaveKind = 16;

class EffectLibrary : public LibraryFile {
 public:
  explicit EffectLibrary(Application& app);

  // The records, in grid order: written only by the edits below and the
  // file commands, which keep the changed mark.
  const std::vector<Bytes>& List() const { return list_; }
  // The window is loaded (closing it then only hides it) and shown.
  bool Loaded = false;
  bool Visible = false;
  // The lines of "fx_lib.ini", read when the window loads and written when
  // it goes for good; nothing else reads or changes them.
  std::vector<std::string> IniLines;
  // Told after every change of the records the window shows, with the rows
  // it changed (the name and the mark are told through FileCommands()).
  std::function<void(const ChangedRows&)> Changed;

  // The window was built, or goes for good: the list file is read, or
  // written when it changed.
  void WindowLoaded();
  void WindowUnloaded();

  // --- Edits ---------------------------------------------------------------
  // Adds records (Paste Add, a row or a whole listing dragged from the
  // source grid): into an empty library in their order; otherwise each
  // before row `before` (the header counts as row 1), the next one after
  // it. Each is checked first: a record of another form is not added, and
  // the message window names its field and value. The library is marked
  // changed when any was added. Gives the row the grid's current row moves
  // to: the one after the last record added, or 0 when it stays.
  int AddRecords(const std::vector<Bytes>& records, int before);
  // Removes rows a to b (either order).
  void Delete(int a, int b);
  // Orders the records by their first 10 characters, ignoring case; equal
  // ones by the text of their old places (10 before 2).
  void Sort();
  // Exchanges rows a and b; nothing for the header, a row out of range or a
  // library of one record.
  void Exchange(int a, int b);
  // Gives row r the label (cut or blank-padded to 80 characters).
  void Rename(int row, std::string_view text);
  // The record of a row, or null.
  const Bytes* RecordAt(int row) const;

  // LibraryFile: the file commands are FileCommands(); a file they refuse
  // changes nothing, and the message window says why.
  LibraryFileForm Form() const override;
  std::optional<LibraryFileContents> ReadFile(const std::string& path) override;
  void Clear() override;
  RecordsTaken TakeRecords(const std::vector<Bytes>& records, LibraryTake how) override;
  Bytes BytesToSave() const override;
  std::string ReaderFault(const Bytes& content) const override;

 private:
  void Notify(const ChangedRows& rows) const;

  Application& app_;
  std::vector<Bytes> list_;
};

}  // namespace pel
