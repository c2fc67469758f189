// Phantom banks: 128 extra banks of 128 slots that live only in the editor,
// one set for programs and one for combinations. The user fills them from the
// image's banks, bank files, the copy buffers, the item being edited, the
// genetics window and dragged records, arranges them, auditions a slot on the
// instrument, writes them back into the image and saves them as bank files.
//
// A slot holds one record of the model's size (540 / 448 bytes, 444 / 352 on
// the Triton LE) of its part's form (app/record_rules.h) or is empty. Every
// road into a slot goes through the set's one gate, which refuses a record of
// another size or form (nothing changes, and the road says why once, in the
// message window). The model served, and with it the size of a slot, stays
// the same for the whole run, so a slot holds what its gate took until a road
// replaces it: showing a bank changes none. Rows and slots count from 0.
//
// A phantom set (the program, the combination or the MOSS phantom banks) is
// kept nowhere but in the bank files the user saves, one bank per file. So
// each bank has a changed mark: set by every write that changes what the bank
// would save (a slot filled, emptied, renamed, given another category, moved,
// sorted, pasted, dropped, loaded from an image bank or the genetics window),
// cleared when the bank is saved to a file or loaded whole from one. The set
// is changed while any of its banks is. Before a load puts other contents in a
// changed bank, and for every changed bank before the program quits or
// changes model, the shared question asks: each bank is a document
// (app/changed_documents.h), and Yes saves it through Save Bank Data As.
// The bank list shows which banks are changed, and so does the caption while
// a changed bank is on show.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/changed_documents.h"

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

class PhantomSet;

// One bank of a phantom set as a document the user changes: its name is its
// file, or its list entry while it has none; the question is "Save Program
// Phantom Bank 003?"; Save always asks (Save Bank Data As), and the bank
// written whole is named after the file and unchanged.
class PhantomBankDocument : public FileDocument {
 public:
  PhantomBankDocument(PhantomSet& set, int bank, Prompts& prompts, FileDialog& dialogs)
      : FileDocument(prompts, dialogs), set_(set), bank_(bank) {}
  std::string DocumentName() const override;
  bool IsChanged() const override;
  // "Save Program Phantom Bank 009?": the bank is named once, and the file
  // it was read from or saved as follows when it has one.
  std::string DropQuestion(DocumentDrop road = DocumentDrop::Quit) const override;

 protected:
  std::string Question(DocumentDrop road) const override;
  std::string OwnFile() const override { return {}; }
  DocumentSaveChooser SaveChooser() const override;
  bool WriteTo(const std::string& path) override;

 private:
  PhantomSet& set_;
  int bank_;
};

// What the three phantom sets share, written once: the banks' slots and the
// one write that keeps each bank's changed mark, the banks' files and list
// entries, and each bank as a document.
class PhantomSet {
 public:
  virtual ~PhantomSet();
  PhantomSet(const PhantomSet&) = delete;
  PhantomSet& operator=(const PhantomSet&) = delete;

  bool IsChanged() const;  // any bank
  bool IsBankChanged(int bank) const;
  // Bank `bank` (0-127) as a document: the question before a load replaces
  // what it holds and at quit, and Save Bank Data As.
  FileDocument& BankDocument(int bank);
  // Save Bank Data As: the save chooser, then the bank written whole to the
  // chosen file. False when nothing was written (cancelled, a failed write,
  // reported).
  bool SaveBankDataAs(int bank);

  // The slots of a bank: none until something was put in it, then
  // kPhantomSlots.
  const std::vector<Bytes>& BankSlots(int bank) const;
  // Why a slot does not take a record ("" when it does): of another size than
  // a slot keeps, or refused by its part's rule.
  std::string SlotFault(std::string_view record) const;
  // The file the bank was last loaded whole from or saved to ("" for none).
  std::string BankFile(int bank) const;
  // The bank list's entry: "Program Bank 003" until the bank is loaded or
  // saved, then the number, a blank and the file's name.
  std::string ListEntry(int bank) const;
  // The entry as the bank list shows it: " (changed)" follows while the
  // bank is changed.
  std::string ShownEntry(int bank) const;
  // The window's caption while `shownBank` is on show: `title`, and while
  // that bank is changed " - " and its entry as the list shows it.
  std::string Caption(const std::string& title, int shownBank) const;

 protected:
  PhantomSet(Application& app, std::string bankWord);
  // The one write of a slot, and the set's gate: a record of another size or
  // form (SlotFault) is refused, nothing changes, and why is given; an empty
  // text empties the slot; "" when done. The bank is changed when what it
  // would save is. A bank gets its slots with its first record. Outside the
  // banks: nothing.
  std::string PutSlot(int bank, int slot, Bytes record);
  // Slots 0, 1, ... of a bank at once, whole or not at all: every record is
  // checked first (SlotsFault), and the first of another form is refused
  // with why ("in program 005, ...", slots numbered as the grid numbers them).
  std::string PutSlots(int bank, const std::vector<Bytes>& records);
  std::string SlotsFault(const std::vector<Bytes>& records) const;
  // Says refusals once, in the message window: of `count` records offered,
  // `refused` were refused, the first at `at` (from 0) for `why`. Nothing
  // when none was.
  void SayNotPut(std::size_t count, int refused, std::size_t at, const std::string& why) const;
  // A Copy To of `bank` places only the slots it holds (`held`, by number)
  // into a bank of the editor whose slots `slotName` names: one holding none
  // copies nothing and says so (false, nothing asked); one holding only some
  // says once copied which slots were replaced and which kept what they held
  // ("<entry>\nThis phantom bank holds 20 programs: they replaced
  // B000-B019; B020-B127 kept what they held.").
  bool SayNoneToCopy(int bank, const std::vector<int>& held) const;
  void SayCopied(int bank, const std::vector<int>& held, const std::function<std::string(int)>& slotName) const;
  // The bank was loaded whole from, or written to, `path`: it is that
  // file's now, unchanged.
  void NameBankAfterFile(int bank, const std::string& path);

  // The size of a record a slot keeps, and the rule of its part ("" when
  // the record keeps it).
  virtual int SlotRecordSize() const = 0;
  virtual std::string SlotRuleFault(std::string_view record) const = 0;
  // "program", "combination", "MOSS program".
  virtual std::string SlotWord() const = 0;
  // The entry of a bank no file named, and the name a file gives an entry
  // (after the number and a blank).
  virtual std::string UnnamedEntry(int bank) const = 0;
  virtual std::string EntryName(const std::string& path) const = 0;
  // The save chooser's kind and extensions.
  virtual DocumentSaveChooser BankSaveChooser() const = 0;
  // The bank file's content as written to `path`.
  virtual Bytes BankFileFor(int bank, const std::string& path) const = 0;
  // After a bank was named after a file.
  virtual void BankNamed(int /*bank*/) {}

  static bool ValidBank(int bank) { return bank >= 0 && bank < kPhantomBankCount; }

 private:
  friend class PhantomBankDocument;
  // The slot as a bank file keeps it: the record, or empty.
  Bytes KeptSlot(int bank, int slot) const;
  void SetBankChanged(int bank, bool changed);

  Prompts& ui_;
  std::string bankWord_;  // "Program Phantom Bank"
  std::vector<std::vector<Bytes>> banks_;
  std::array<std::string, kPhantomBankCount> files_;
  std::array<std::string, kPhantomBankCount> entries_;  // "" while no file named the bank
  std::array<bool, kPhantomBankCount> changed_{};
  std::vector<std::unique_ptr<PhantomBankDocument>> documents_;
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

  bool Holds(int bank, int slot) const;
  const Bytes& Slot(int bank, int slot) const;
  // Stores a record through the gate (empty text: empties the slot); "" when
  // done, else why it was refused. Outside the banks: nothing.
  std::string SetPhantomSlot(int bank, int slot, Bytes record);

  // Moves a slot's record to another place; the slots between shift by one.
  void MovePhantomSlot(int bank, int from, int to);
  // Files dragged records from `row` on: the first always lands on `row`, the
  // next ones fill the following empty slots until an occupied slot, the end
  // of the bank or the end of the records. A record the gate refuses stops
  // the drop and says why. Empties `dragged`; returns the last row written
  // (row - 1 when none).
  int Drop(int bank, int row, std::vector<Bytes>& dragged);

  // Load From / Copy To Bank an image bank (never the MOSS bank). Load From
  // replaces the bank's contents whole: an image bank holding a record the
  // gate refuses is said and not loaded; then a changed bank is asked for
  // first; false when nothing was loaded.
  bool LoadFromImageBank(int bank, int imageBank);
  bool CopyToImageBank(int bank, int imageBank);
  // From Genetics Top Offspring (programs only): slots 0, 1, 2, ..., after the
  // question for a changed bank, all or none (a program the gate refuses is
  // said). False when nothing was taken.
  bool FromTopOffspring(int bank);

  // Copy rows row..rowSel (either direction) into the copy buffer: row r goes
  // to position r - first row; an empty row leaves its position empty.
  void Copy(int bank, int row, int rowSel);
  // Pastes the buffer from `row` on, up to slot 127. Empty positions and
  // records the gate refuses leave their slots as they are (the message
  // window says how many were refused and why). Returns the number of slots
  // written.
  int Paste(int bank, int row);
  void Delete(int bank, int row);
  void InsertInitial(int bank);
  void ClearBank(int bank);
  void Rename(int bank, int row, const std::string& text);
  void ChangeCategory(int bank, int row, int newCategory);
  // Add Current: the item being edited into the slot, through the gate.
  bool AddCurrent(int bank, int row);

  // Sort A - Z: false, with the message shown, when a name holds the zero
  // character (the bank stays as it was).
  bool SortByName(int bank);
  // Sorts by the byte at a 1-based position: by value, ties by place.
  void SortByByte(int bank, int position);

  // --- Bank files -----------------------------------------------------------
  // Raw: 128 records of the model's size and form; SysEx: a bank dump of
  // them. False (bank unchanged) for anything else.
  bool Load_Phantom_Bank(const std::filesystem::path& path, int bank);
  // The same for a bank file's bytes, already read. `why` (when given) says
  // what a file of another form looks like or holds; `fault` (when given)
  // what a record of a file of the bank's form holds that the bank's slot
  // refuses ("in program 005, the type of insert effect 1 is 117 (effect
  // types run to 102)").
  bool TakeBankFile(const Bytes& file, int bank, std::string* why = nullptr, std::string* fault = nullptr);
  // The file's content: every slot, the initial record in empty ones; with
  // sysex the bank dump message.
  Bytes BankFileData(int bank, bool sysex) const;
  // Load Bank Data: a changed bank is asked for first; then the chooser comes
  // back until a bank file loads or it is cancelled. The bank loaded whole is
  // unchanged.
  bool LoadBankData(int bank);

 protected:
  int SlotRecordSize() const override { return RecordSize(); }
  std::string SlotRuleFault(std::string_view record) const override;
  std::string SlotWord() const override { return IsCombi() ? "combination" : "program"; }
  // "Program Bank 003" / "combi Bank 003"; a file gives its name without
  // its folder, and without its extension when it has one ("003 MyBank").
  std::string UnnamedEntry(int bank) const override;
  std::string EntryName(const std::string& path) const override;
  // Raw or SysEx by the name chosen: any name.
  DocumentSaveChooser BankSaveChooser() const override;
  Bytes BankFileFor(int bank, const std::string& path) const override;

 private:
  Bytes InitialRecord() const;

  Application& app_;
  PhantomKind kind_;
};

}  // namespace pel
