// What the program and combination bank windows show and do, apart from Qt:
// the columns of a model (one per bank of the editor's image, the column
// index being the image bank index), their captions and slot texts, which
// slots hold a record the bank takes, the exchange of two slots, what a file
// dropped on a bank grid does, the slot popup's items and the Ctrl shortcuts.
//
// A bank slot only ever takes a record of its bank's size: 604 bytes in the
// MOSS bank F, otherwise the model's program or combination size (444 / 352
// on the Triton LE). Dragging, the popup, pasting, inserting, loading and
// exchanging all keep to it; a record of the other form (a full one copied
// from a Bank Manager image on the Triton LE) comes in through its part's one
// conversion, never cut.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "banks/slot_takes.h"

namespace pel {

class Application;
struct ModelProfile;

class BankWindowModel {
 public:
  BankWindowModel(Application& app, BankKind kind) : app_(app), kind_(kind) {}

  BankKind Kind() const { return kind_; }
  bool Programs() const { return kind_ == BankKind::Programs; }

  // --- Columns -----------------------------------------------------------------
  // Programs: internal banks, the GM bank, the EXB banks (Rack, Studio and
  // Extreme); combinations: internal banks, the EXB banks.
  int ColumnCount() const;
  bool IsGm(int bank) const;
  bool IsMoss(int bank) const;  // bank F of the five-IFX models (programs only)
  bool IsExb(int bank) const;
  int ExbNumber(int bank) const;  // k of EXB bank k, -1 for another bank
  // The caption panel's text: "Bank A", "Bank F - MOSS", "Bank GM ", "EXB-A",
  // or "Bank H".. on the Triton Extreme.
  std::string PanelCaption(int bank) const;
  // The letter of a bank's slot numbers (EXB banks from A, or H on the
  // Extreme).
  char BankLetter(int bank) const;
  // Column 0 of a grid row: "A000".."A127"; the GM bank "g001".."g128".
  std::string SlotText(int bank, int number) const;
  // Column 1: the first 16 characters of the slot's record; a GM column
  // shows the GM bank of the GM variation given (0 GM, 1-9, 10 drums).
  std::string SlotName(int bank, int number, int gmVariation = 0) const;
  // The GM panel's caption after a choice of the GM menu.
  static std::string GmPanelCaption(int gmVariation);

  // Bank sub-menu items (Initialize, Load, Save, Receive, Transmit): one per
  // item index, which is the bank index; a hidden item stands at the GM
  // bank's place where EXB items follow it.
  struct MenuItem {
    std::string Caption;
    bool Visible = true;
  };
  std::vector<MenuItem> BankMenuItems() const;
  // The edit layout's bank list: the banks, the separator, the 16 categories.
  std::vector<std::string> BankListEntries() const;
  // What an entry index of the bank list stands for.
  struct ListEntry {
    enum Kind { Bank, Gm, Separator, Category, None } What = None;
    int Index = 0;  // the image bank, or the category 0-15
  };
  ListEntry BankListEntry(int index) const;

  // --- Slots --------------------------------------------------------------------
  // The record size every slot of the bank holds (0 outside the window).
  int SlotSize(int bank) const;
  // The image bank whose records a column shows: the GM column shows the GM
  // bank of the GM variation last chosen (CurrentGmVariation), every other
  // column its own bank.
  int ShownBank(int bank) const;
  // The record a slot shows (of the shown bank), which the popup, a drag and
  // the selection off-line take.
  const Bytes& Record(int bank, int number) const;
  // A record of an image bank (programs or combinations by the window).
  const Bytes& ImageRecord(int imageBank, int number) const;
  // The slot holds a record of its bank's size (a program long enough to
  // carry byte 205).
  bool ValidSlot(int bank, int number) const;
  // The record has the size the bank's slots hold.
  bool FitsSlot(int bank, const Bytes& record) const;
  // A record in the form of a slot of the bank, through its part's one
  // conversion (files/image_parts.h ConvertProgramForSlot / ConvertCombiForSlot): a full
  // record narrowed on the Triton LE, a combination copied with its programs
  // its bare record. Empty when it has no form the bank holds, and *why (when
  // given) says why.
  Bytes ConvertForSlot(int bank, const Bytes& record, std::string* why = nullptr) const;
  // The initial record of the bank's kind (the MOSS program in bank F).
  Bytes InitialRecord(int bank) const;

  // --- Selection ------------------------------------------------------------------
  // Sends what selecting a slot sends to the instrument in the window's
  // modes: bank select and program change, then the request of the current
  // program (10h) or combination (19h); sets the current bank and number.
  void SendSelection(int bank, int number);
  // While the edit buffer's write a Yes started is owed, a slot selected
  // (`select`, made whole: nothing shows it selected before) waits for the
  // write, and is made only once the instrument took it; refused or
  // unanswered, the write's one message says the slot is not selected
  // (EditBufferDocument::WaitsForWrite). A later selection of the window
  // waits in its place. False: nothing is owed, and the selection is made
  // now.
  bool SelectionWaitsForWrite(int bank, int number, std::function<void()> select);
  // Off-line no dump answers the request: the slot's record from the image
  // goes into the edit buffer and the pages by the road the answer takes,
  // through the buffer's door. `chosen`: the user chose the slot just now,
  // which drops the edit, as on the instrument; otherwise (a window's first
  // load, going off line) an edit not written is asked for. On-line nothing
  // happens here.
  void LoadSelectionWhenOffline(int bank, int number, bool chosen = true);

  // --- Exchange -------------------------------------------------------------------
  // The status line while a dragged slot passes over a grid: " Exchange: "
  // A000 " <-> " B005, or empty where a drop exchanges nothing.
  std::string DragStatusText(int sourceBank, int sourceNumber, int targetBank, int targetNumber) const;
  // A drop runs the exchange: another slot, neither in the GM bank, and for
  // programs only while "Enable Drag-Drop between banks" is checked.
  bool DropExchanges(bool dragDropEnabled, int sourceBank, int sourceNumber, int targetBank, int targetNumber) const;
  enum class Exchange { Refused, Done, TargetPending };
  // Exchanges two slots of the image: off-line both go out as looped-back
  // slot dumps (nothing is sent, the grids follow); on-line the source slot
  // is sent and the target waits for the instrument's ACK, at most the ACK
  // time-out: with none, the target is not sent and the message says what
  // the instrument holds (as when "Transmitting..." is closed before it).
  Exchange ExchangeSlots(int sourceBank, int sourceNumber, int targetBank, int targetNumber);
  // Writes a record into a slot through the looped-back slot dump.
  void SendSlot(const Bytes& record, int bank, int number);

  // --- File drops ----------------------------------------------------------------
  enum class Drop { Nothing, LoadBank, AllData };
  // What a file of this size dropped on a bank's grid does: a file of a bank
  // file's length goes to the bank's reader (never into the GM bank), any
  // other file opens as an all-data file.
  Drop DropAction(int bank, std::uintmax_t fileSize) const;

  // --- Slot popup -----------------------------------------------------------------
  struct Popup {
    bool Valid = false;
    std::string Copy, Paste, Save, Load, Insert, Property;
    bool PasteEnabled = false, InsertEnabled = false;
  };
  Popup PopupFor(int bank, int number) const { return PopupFor(bank, number, ShownBank(bank)); }
  // The same for the record of image bank `shownBank` at the slot's number
  // (a row of the category listing names the GM bank's own record).
  Popup PopupFor(int bank, int number, int shownBank) const;
  // The copy-buffer record a paste into the bank takes (the copy's first), in
  // the slot's form (ConvertForSlot); empty when the buffer holds none the bank
  // takes (an empty buffer, a copy of rows whose first was empty: nothing is
  // said), and *why (when given) says why of a record it holds.
  Bytes PasteRecord(int bank, std::string* why = nullptr) const;

  // --- Ctrl shortcuts -----------------------------------------------------------
  enum class Command {
    None, LoadAll, SaveAll, BanksManager, PcgManager, Copy, Paste, Initialize, Property, SignalFlow, Mixer
  };
  // MENUSHORT: the command of Ctrl + the key (any case).
  Command ShortcutCommand(int key) const;

 private:
  const ModelProfile& Profile() const;
  // Starts the wait for the ACK that sends the target of an exchange.
  // Sends the source slot, whose own ACK sends the target; false when
  // nothing went out.
  bool WaitForExchange(int sourceBank, int sourceNumber, int targetBank, int targetNumber);
  Application& app_;
  BankKind kind_;
};

// Off-line, an edit buffer that still holds the untouched initial record
// (nothing came from the instrument, nothing was edited) takes the current
// slot's record from the image, as a selection of that slot does; a buffer
// holding an answer of the instrument or an edit is kept. Program and
// combination alike; on-line nothing happens.
void LoadCurrentSlotsWhenOffline(Application& app);

}  // namespace pel
