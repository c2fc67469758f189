// The MOSS phantom banks: 128 banks of 128 MOSS programs (604 bytes) held in
// memory beside the instrument's own banks for the whole run, one of them on
// show in the Phan_MOSS window at a time. A slot holds a MOSS program of its
// form (app/record_rules.h) or is empty (a save writes the initial MOSS
// program in its place): every road into a slot goes through the set's gate
// (PhantomSet::PutSlot), which refuses anything else and says why once.
//
// A MOSS bank file is the 128 slots of one bank, slot 0 first, with nothing
// around them: always exactly 77312 bytes.
//
// Each bank has a changed mark, and a changed bank is asked for before a load
// replaces it and before the program quits or changes model, as in the other
// phantom sets (banks/phantom_banks.h).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "banks/phantom_banks.h"

namespace pel {

class Application;

inline constexpr int kMossPhantomBanks = kPhantomBankCount;
inline constexpr int kMossPhantomSlots = 128;

struct MossPhantomEditMenu {
  bool Copy = false, Paste = false, Rename = false;
  std::string CopyCaption = "&Copy Program";
  std::string PasteCaption = "&Paste Program";
};

class MossPhantomBanks : public PhantomSet {
 public:
  explicit MossPhantomBanks(Application& app);

  int SelectedBank = 0;
  // The grid's current row (slot) and the row where the selection ends; -1
  // for none.
  int CurrentRow = -1;
  int SelectionEnd = -1;
  std::string StatusText;

  std::function<void()> Changed;

  bool IsFilled(int slot) const;  // holds a whole MOSS program
  const Bytes& Slot(int slot) const;
  // The cells of a row: name and category name (empty for an empty slot).
  std::string NameCell(int slot) const;
  std::string CategoryCell(int slot) const;

  // Selecting a bank in the list shows it.
  void ShowPhantomBank(int bank);
  // A slot of the selected bank through the gate: "" when stored, else why
  // not (nothing changed).
  std::string StorePhantomSlot(int slot, Bytes record);

  // Reads a MOSS bank file of exactly 77312 bytes into a bank; false (the
  // bank unchanged) otherwise.
  bool Load_Phantom_Bank(const std::filesystem::path& path, int bank);
  // The same for a bank file's bytes, already read: 128 MOSS programs of
  // their form (ReadPartRecords, then the bank's gate), raw or as a bank
  // dump. `why` (when given) says what a file of another form looks like or
  // holds, `fault` (when given) what a record the bank's slot refuses holds
  // ("in program 005, ...").
  bool TakeBankFile(const Bytes& file, int bank, std::string* why = nullptr, std::string* fault = nullptr);
  // The bank's file data: empty slots as the initial MOSS program.
  Bytes BankFileData(int bank) const;

  // File menu. Load Bank Data, Load from Program Bank F and From Genetics Top
  // Offspring replace the selected bank's contents whole or not at all (what
  // the gate refuses is said before anything is asked): a changed bank is
  // asked for first. A bank loaded whole from a file, or saved, is unchanged.
  void LoadBankData();
  void SaveBankDataAs();
  using PhantomSet::SaveBankDataAs;
  void LoadFromBankF();
  void CopyToBankF();
  void FromTopOffspring();
  // Edit menu.
  MossPhantomEditMenu PrepareEditMenu() const;
  void CopyProgram();
  void PasteProgram();
  void Rename(int slot, const std::string& text);
  void Delete();
  void InsertInitialPrograms();
  void ClearBank();
  // Sort menu: by name, and by one byte (k 0 category, 1 RAM/ROM, 2 pattern).
  void SortByName();
  void SortByByte(int k);

  void MovePhantomSlot(int from, int to);
  // Programs dropped on the grid (DraggedPrograms), from the current row on.
  void DropPrograms();
  // " &Add Current Program": the program being edited into the current slot.
  void AddCurrentProgram();
  void changecategory(int n);
  // The Send cell: writes the slot to bank F (Auto write while bank F is
  // current) or sends it as the current program. False when nothing was sent.
  bool Send(int slot, bool autoWrite);
  void SendAllNotesOff();

  bool AutoWriteAllowed() const;
  std::string AutoWriteCaption() const;

 protected:
  int SlotRecordSize() const override;
  std::string SlotRuleFault(std::string_view record) const override;
  std::string SlotWord() const override { return "MOSS program"; }
  // "Program Bank 003"; a file gives its name without its last four
  // characters (none when it is shorter).
  std::string UnnamedEntry(int bank) const override;
  std::string EntryName(const std::string& path) const override;
  // MOSS bank files ("._mb").
  DocumentSaveChooser BankSaveChooser() const override;
  Bytes BankFileFor(int bank, const std::string&) const override { return BankFileData(bank); }
  // The status bar shows the file of the bank on show.
  void BankNamed(int bank) override;

 private:
  void Notify();
  // The selected bank's slots (none until something was put in it).
  const std::vector<Bytes>& Bank() const { return BankSlots(SelectedBank); }
  void Refill(const std::vector<Bytes>& programs);
  std::vector<Bytes> FilledSlots() const;
  // Puts the programs in the selected bank's slots from slot 0 on and empties
  // the rest.
  void Fill(const std::vector<Bytes>& programs);

  Application& app_;
};

}  // namespace pel
