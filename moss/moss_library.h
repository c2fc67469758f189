// The MOSS program library: MOSS programs (604 bytes) filed under the sixteen
// program categories, kept for the whole run whether its window (Lib_MOSS) is
// shown or not. It is a category library (banks/category_library.h, kind
// Moss): the records, the file commands and the row commands are that
// library's; this class adds what the MOSS library does its own way and what
// its window shows: the program grid
// shows the category on show, row r (from 1) being record r of it, and the
// model keeps the texts of the rows' number cells (a program added to the
// category on show gets a row without a number until the category is shown
// again).
//
// A library file is the records one after the other, category 0 first, with
// nothing around them; reading files every record under its own category
// byte. Only whole MOSS programs of their form are taken, so a saved library
// always reads back. Load Library, Import and a dropped file also take a MOSS
// bank file as bank F's Save Bank writes it, raw or as a bank dump.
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

inline constexpr const char* kMossLibraryIniFile = "tpm_libm.ini";

struct MossLibraryEditMenu {
  bool Copy = true, PasteAdd = false, Cut = true, Delete = true, Sort = true;
  std::string PasteCaption = "&Paste";
};

class MossLibrary : public CategoryLibrary {
 public:
  explicit MossLibrary(Application& app);

  int CurrentCategory() const { return ShownCategory; }

  // The program grid: number cell texts of the rows of CurrentCategory, and
  // the current row with the other end of its selection (rows from 1; 0 is
  // the header row).
  std::vector<std::string> RowNumbers;
  int CurrentRow = 0;
  int SelectionEnd = 0;

  // The record at a program grid row, or null.
  const Bytes* RecordAt(int row) const;

  // The window loads and is unloaded for good (the state file is read and
  // written).
  void WindowLoaded();
  void WindowUnloaded();

  // Files one record under its category (" &Add Current Program"'s program
  // being edited); false when nothing was added (already
  // there, or refused: one of another form says why in the message window).
  bool PasteAdd(const Bytes& record);
  // The category library's gate, keeping the program grid's rows.
  FilingOutcome AddProgram(const Bytes& record, FilingPolicy policy, FilingMark mark = FilingMark::Mark);
  // Files every record, then shows the category of the last one.
  void SortItOut(const std::vector<Bytes>& records);

  // LibraryFile: the category library's, but for the filing, which keeps
  // the program grid's rows.
  void Clear() override;
  RecordsTaken TakeRecords(const std::vector<Bytes>& records, LibraryTake how) override;
  void ShowCategory(int c);

  // File menu: "Load Programs From" bank F (the other items are the file
  // commands').
  void AddBankF();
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
  // " &Add Current Program": files the program being edited, as the MOSS
  // phantom banks' button and the libraries' do; one refused is said.
  void AddCurrentProgram();
  // Files `program`: "" when filed (or filed already), else why not (a
  // regular program, of another form), and nothing is filed.
  std::string AddCurrent(const Bytes& program);
  // Programs dropped on the grid (DraggedPrograms); a file dropped from the
  // desktop goes to the file commands (LibraryFileCommands::Drop).
  void DropPrograms();

  bool AutoWriteAllowed() const;
  std::string AutoWriteCaption() const;

  // Ctrl keys by their lower-case character.
  void MENUSHORT(char key);

 protected:
  // A program filed in the category shown gets a row without a number until
  // the category is shown again.
  void RecordFiled(int category) override;

 private:
  void Renumber();
  void RowsRemoved();

  Application& app_;
};

}  // namespace pel
