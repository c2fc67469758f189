// Phantom banks: 128 extra banks of 128 slots that live only in the editor,
// one set for programs and one for combinations. The user fills them from the
// image's banks, bank files, the copy buffers, the item being edited, the
// genetics window and dragged records, arranges them, auditions a slot on the
// instrument, writes them back into the image and saves them as bank files.
//
// A slot holds one record of the model's size (540 / 448 bytes, 444 / 352 on
// the Triton LE) or is empty; a text of any other size counts as empty.
// Rows and slots count from 0.
//
// A phantom set (the program, the combination or the MOSS phantom banks) is
// kept nowhere but in the bank files the user saves, one bank per file. So
// each bank has a changed mark: set by every write that changes what the bank
// would save (a slot filled, emptied, renamed, given another category, moved,
// sorted, pasted, dropped, loaded from an image bank or the genetics window),
// cleared when the bank is saved to a file or loaded whole from one. The set
// is changed while any of its banks is. Before a load puts other contents in a
// changed bank, and for every changed bank before the program quits or
// changes model, the shared question asks (app/changed_documents.h): Yes
// saves the bank through Save Bank Data As.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

class Application;
class Prompts;
struct AppState;

enum class PhantomKind { Programs, Combis };

inline constexpr int kPhantomBankCount = 128;
inline constexpr int kPhantomSlots = 128;

// The "Auto write" box of the library and phantom windows: its caption
// names the current slot; the box is disabled on the GM bank; the program
// windows hide themselves while the current bank is the MOSS bank.
struct AutoWriteLabel {
  std::string Caption;
  bool Enabled = true;
  bool HideWindow = false;
};
AutoWriteLabel ProgramAutoWriteLabel(const AppState& s);
AutoWriteLabel CombiAutoWriteLabel(const AppState& s);

// The send column of the library and phantom windows: with autoWrite (and,
// for programs, the current bank not the GM bank) the record is written into
// the current slot of the image and sent there as a slot dump; otherwise it
// becomes the current program (combination) and is sent as such. A
// combination goes as its bare record. A record that the current bank cannot
// hold is not written: false, and *status says why.
bool AuditionProgram(Application& app, const Bytes& record, bool autoWrite, std::string* status = nullptr);
bool AuditionCombi(Application& app, const Bytes& record, bool autoWrite, std::string* status = nullptr);

// What the three phantom sets share: the changed marks of their banks and the
// questions before changed banks are dropped.
class PhantomSet {
 public:
  virtual ~PhantomSet() = default;
  PhantomSet(const PhantomSet&) = delete;
  PhantomSet& operator=(const PhantomSet&) = delete;

  bool IsChanged() const;  // any bank
  bool IsBankChanged(int bank) const;
  // "Save Program Phantom Bank 003?", then the bank's file or, when it has
  // none, its list entry.
  std::string SaveQuestion(int bank) const;
  // Before a load replaces what a bank holds: true when the load may go on
  // (the bank is unchanged, was saved, or the user answered No).
  bool MayReplaceBank(int bank);
  // Before the program quits or changes model: each changed bank in turn;
  // false keeps the program running.
  bool MayQuit();
  // Save Bank Data As: the save chooser, then the bank written whole to the
  // chosen file. False when nothing was written (cancelled, a failed write,
  // reported).
  virtual bool SaveBankDataAs(int bank) = 0;

 protected:
  PhantomSet(Prompts& prompts, std::string bankWord);
  void SetBankChanged(int bank, bool changed);
  // The path of the file the bank was last loaded from or saved to.
  virtual std::string BankFile(int bank) const = 0;
  virtual std::string BankEntry(int bank) const = 0;

 private:
  Prompts& prompts_;
  std::string bankWord_;  // "Program Phantom Bank"
  std::array<bool, kPhantomBankCount> changed_{};
};

class PhantomBanks : public PhantomSet {
 public:
  PhantomBanks(Application& app, PhantomKind kind);

  PhantomKind Kind() const { return kind_; }
  bool IsCombi() const { return kind_ == PhantomKind::Combis; }
  // The record size of a slot (the model's program or combination size).
  int RecordSize() const;
  int CategoryOffset() const;
  std::string CategoryName(int value) const;  // entry value mod 16

  // Slots [bank][slot]; a bank nothing was put in has no slots yet (it
  // holds kPhantomSlots from its first record on).
  std::vector<std::vector<Bytes>> Banks;
  std::array<std::string, kPhantomBankCount> BankFileNames;
  std::string StatusText;  // the window's status bar

  // The list entry of a bank: "Program Bank 003" / "combi Bank 003", or after a
  // load or save the number, a blank and the file's name ("003 MyBank").
  std::string ListEntry(int bank) const;
  // Called when a bank takes a file's name (after a load or save, whichever
  // road asked for it): the window shows the new entry. The window plugs it.
  std::function<void(int bank)> BankNamed;

  bool Holds(int bank, int slot) const;
  const Bytes& Slot(int bank, int slot) const;
  // Stores a record (empty text: empties the slot). Outside the banks: nothing.
  void SetPhantomSlot(int bank, int slot, Bytes record);
  // Empties the slots whose text is not a record (showing a bank does this).
  void ClearInvalidSlots(int bank);

  // Moves a slot's record to another place; the slots between shift by one.
  void MovePhantomSlot(int bank, int from, int to);
  // Files dragged records from `row` on: the first always lands on `row`, the
  // next ones fill the following empty slots until an occupied slot, the end
  // of the bank or the end of the records. A program that is not of the
  // model's size stops the drop. Empties `dragged`; returns the last row
  // written (row - 1 when none).
  int Drop(int bank, int row, std::vector<Bytes>& dragged);

  // Load From / Copy To Bank an image bank (never the MOSS bank). Load From
  // replaces the bank's contents: a changed bank is asked for first; false
  // when nothing was loaded.
  bool LoadFromImageBank(int bank, int imageBank);
  bool CopyToImageBank(int bank, int imageBank);
  // From Genetics Top Offspring (programs only): slots 0, 1, 2, ..., after the
  // question for a changed bank. False when nothing was taken.
  bool FromTopOffspring(int bank);

  // Copy rows row..rowSel (either direction) into the copy buffer: row r goes
  // to position r - first row; an empty row leaves its position empty.
  void Copy(int bank, int row, int rowSel);
  // Pastes the buffer from `row` on, up to slot 127. Empty positions and
  // records of another size leave their slots as they are (the status text
  // says how many were skipped). Returns the number of slots written.
  int Paste(int bank, int row);
  void Delete(int bank, int row);
  void InsertInitial(int bank);
  void ClearBank(int bank);
  void Rename(int bank, int row, const std::string& text);
  void ChangeCategory(int bank, int row, int newCategory);
  // Add Current: the item being edited into the slot (a program only when it
  // has the model's size).
  bool AddCurrent(int bank, int row);

  // Sort A - Z: false, with the message shown, when a name holds the zero
  // character (the bank stays as it was).
  bool SortByName(int bank);
  // Sorts by the byte at a 1-based position: by value, ties by place.
  void SortByByte(int bank, int position);

  // --- Bank files -----------------------------------------------------------
  // Raw: 128 records of the model's size; SysEx: a bank dump of the model's
  // length. False (bank unchanged) for anything else.
  bool Load_Phantom_Bank(const std::filesystem::path& path, int bank);
  // The file's content: every slot, the initial record in empty ones; with
  // sysex the bank dump message.
  Bytes BankFileData(int bank, bool sysex) const;
  // Load Bank Data: a changed bank is asked for first; then the chooser comes
  // back until a bank file loads or it is cancelled. The bank loaded whole is
  // unchanged.
  bool LoadBankData(int bank);
  // Save Bank Data As: a failed write is reported; the bank written is
  // unchanged.
  bool SaveBankDataAs(int bank) override;

 protected:
  std::string BankFile(int bank) const override;
  std::string BankEntry(int bank) const override { return ListEntry(bank); }

 private:
  void NameBankAfterFile(int bank, const std::filesystem::path& path);
  Bytes InitialRecord() const;
  // The slot as a bank file keeps it: the record, or empty for anything that
  // is not a record of the model's size.
  Bytes Kept(int bank, int slot) const;

  Application& app_;
  PhantomKind kind_;
  std::array<std::string, kPhantomBankCount> entries_;
};

}  // namespace pel
