// The MOSS program library: MOSS programs (604 bytes) filed under the sixteen
// program categories, kept for the whole run whether its window (Lib_MOSS) is
// shown or not. The records, files and row commands are the category
// library's (banks/category_library.h, kind Moss); this class adds what the
// MOSS library does its own way and what its window shows: the program grid
// shows the category on show, row r (from 1) being record r of it, and the
// model keeps the texts of the rows' number cells (a program added to the
// category on show gets a row without a number until the category is shown
// again).
//
// A library file is the records one after the other, category 0 first, with
// nothing around them; reading files every record under its own category
// byte. Only whole MOSS programs are taken, so a saved library always reads
// back.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/bank_files.h"
#include "app/bytes.h"
#include "banks/category_library.h"

namespace pel {

class Application;

inline constexpr int kMossBankFileSize = 128 * kMossProgramSize;  // 77312
inline constexpr const char* kMossLibraryIniFile = "tpm_libm.ini";

struct MossLibraryEditMenu {
  bool Copy = true, PasteAdd = false, Cut = true, Delete = true, Sort = true;
  std::string PasteCaption = "&Paste";
};

class MossLibrary : public LibraryFile {
 public:
  explicit MossLibrary(Application& app);
  MossLibrary(const MossLibrary&) = delete;
  MossLibrary& operator=(const MossLibrary&) = delete;

  // MossLibraryCategories, the file name, the changed flag, the category on
  // show, the status text and the lines of "tpm_libm.ini".
  CategoryLibrary Library;
  const std::vector<Bytes>& Category(int c) const { return Library.Category(c); }
  int CurrentCategory() const { return Library.ShownCategory; }
  std::string Caption() const { return Library.Caption(); }

  // The program grid: number cell texts of the rows of CurrentCategory, and
  // the current row with the other end of its selection (rows from 1; 0 is
  // the header row).
  std::vector<std::string> RowNumbers;
  int CurrentRow = 0;
  int SelectionEnd = 0;

  // Called after every change the window shows.
  std::function<void()> Changed;

  const std::vector<Bytes>& Shown() const { return Library.Shown(); }
  // The record at a program grid row, or null.
  const Bytes* RecordAt(int row) const;

  // The window loads and is unloaded for good (the state file is read and
  // written).
  void WindowLoaded();
  void WindowUnloaded();
  // The library's file commands (app/library_files.h).
  LibraryFileCommands& FileCommands() { return fileCommands_; }

  // Files one record under its category; false when nothing was added (not
  // a MOSS program, or already there).
  bool PasteAdd(const Bytes& record);
  FilingOutcome AddProgram(const Bytes& record);
  // Files every record, then shows the category of the last one.
  void SortItOut(const std::vector<Bytes>& records);
  // Reads a library file (any whole number of MOSS programs) and files its
  // records into the library. False, with nothing changed, for a file that
  // cannot be read, is larger than any library or has another length: the
  // message window says why.
  bool ImportLibraryFile(const std::filesystem::path& path);

  // LibraryFile: the category library's, but for the filing, which keeps
  // the program grid's rows.
  LibraryFileForm Form() const override { return Library.Form(); }
  std::string FileName() const override { return Library.FileName(); }
  bool IsChanged() const override { return Library.IsChanged(); }
  void SetChanged(bool changed) override { Library.SetChanged(changed); }
  void NameFile(const std::string& path, LibraryNaming how) override { Library.NameFile(path, how); }
  std::optional<LibraryFileContents> ReadFile(const std::string& path) override { return Library.ReadFile(path); }
  void Clear() override;
  RecordsTaken TakeRecords(const std::vector<Bytes>& records, LibraryTake how) override;
  Bytes BytesToSave() const override { return Library.BytesToSave(); }
  std::string ReaderFault(const Bytes& content) const override { return Library.ReaderFault(content); }
  void ShowCategory(int c);

  // File menu. New and Load Library stop at Cancel to the save question, and
  // when the user answered Yes and the save did not happen: the changes stay.
  void New();
  void LoadLibrary();
  void ImportPrograms();
  void AddBankF();
  void Save();
  void SaveAs();
  // Edit menu.
  MossLibraryEditMenu PrepareEditMenu() const;
  void Copy();
  void PasteAddFromBuffer();
  void Cut();
  void Delete();
  void Sort();

  // Exchanges two program rows (the number band drag).
  void SwapRows(int pressed, int released);
  void Rename(int row, const std::string& text);
  // The category popup's choice for the current row.
  void changecategory(int n);
  // The Send cell of a row: writes the program to bank F (Auto write while
  // bank F is current) or sends it as the current program. False when
  // nothing was sent.
  bool Send(int row, bool autoWrite);
  // " &Add Current Program": asks the instrument for its current program,
  // which the receive road then files here.
  void AddCurrentProgram();
  // Programs dropped on the grid (DraggedPrograms); a file dropped from the
  // desktop goes to the file commands (LibraryFileCommands::Drop).
  void DropPrograms();

  bool AutoWriteAllowed() const;
  std::string AutoWriteCaption() const;

  // Ctrl keys by their lower-case character.
  void MENUSHORT(char key);

 private:
  void Notify();
  void Renumber();
  void RowsRemoved();

  LibraryFileCommands fileCommands_;
  Application& app_;
  int batch_ = 0;  // notifications held back while a list is filed
};

}  // namespace pel
