/*
 * Runs one window over one of the application's two phantom bank stores, program or combination,
 * chosen by a flag at construction. The window holds no records itself: commands change the shared
 * store through `banks_`, then redraw the affected grid rows from it, always for the bank in
 * `bank_`. Menus, buttons, shortcut keys, grid clicks and filtered mouse events lead into the same
 * command methods. Records dragged between windows travel in lists in the application state, which
 * the drag source fills before the drag and the drop target empties.
 */
#include "banks/ui/phan_windows.h"

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/text_helpers.h"
#include "app/ui/key_event_router.h"
#include "app/ui/library_frame.h"
#include "app/ui/library_grid.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "banks/slot_writes.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/ui/global_windows.h"
#include "midi/receive_dispatcher.h"

namespace pel {
namespace {

// Integer division gives 33, plus 16 makes 49 pixels. The event filter takes a press at x 0 to 48
// as the start of a row move and one from 49 on as the possible start of a drag, so this must stay
// close to the width set for column 0.
constexpr int kNumberColumnWidth = 500 / 15 + 16;

}  // namespace

// The base FrameWindow is given `this` as a QWidget, so QWidget has to be constructed first, as
// the order of the base classes ensures. `banks_` is a reference into the application: both kinds
// of window edit live shared data, and closing a window drops no records.
PhantomBankWindow::PhantomBankWindow(Application& app, bool combi, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = combi ? WindowId::Phan_CMB : WindowId::Phan_PRG,
                   .Close = ClosePolicy::HideWhileOpen,
                   .Esc = EscAction::Hide,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = combi ? kShortcutPhanCmb : kShortcutPhanPrg}),
      app_(app),
      combi_(combi),
      banks_(combi ? app.CombiPhantoms() : app.ProgramPhantoms()) {
  setWindowTitle(combi ? "Combination Phantom Banks" : "Program Phantom Banks");
  SetWindowOwnKeys(this, {Qt::Key_Escape});
  setMinimumWidth(Px(8460));
  resize(Px(8460) + 200, 640);

  LibraryFrameDescription d;
  // The order of these four captions fixes the indexes of `mnpFile_` used below: 0 File, 1 Add, 2
  // Edit, 3 Sort. The array has room for exactly four buttons.
  d.Panels = {"&File", combi ? " &Add Current Combi" : " &Add Current Program", "&Edit", "&Sort"};
  d.Checks = {{"Auto write", "Checking this allows you to write when you click send"}};
  d.Left = LibraryFrameDescription::LeftPane::BankList;
  d.LeftWidth = 170;
  d.GridRows = kPhantomSlots;
  d.GridColumns = 4;
  LibraryFrame f = BeginLibraryFrame(this, d);
  // The frame reports rows counted from 1, while slots count from 0: a rename reported for row 1
  // goes to slot 0. The row is redrawn from the store rather than from the typed text, so the grid
  // shows what was really kept.
  EndLibraryFrame(*this, d, f, [this](int row, const std::string& text) {
    banks_.Rename(bank_, row - 1, text);
    ShowRow(row - 1);
    grid_->setFocus();
  });
  autoWrite_ = f.Checks[0];
  std::copy(f.Panels.begin(), f.Panels.end(), mnpFile_.begin());
  combo1_ = f.BankList;
  for (int b = 0; b < kPhantomBankCount; ++b) combo1_->addItem(ui::TextFromBytes(banks_.ShownEntry(b)));
  grid_ = f.Grid;
  stat_ = f.StatusLabel;
  renText_ = f.RenameBox;

  grid_->setHorizontalHeaderLabels({"", combi ? "Combination" : "Program", "Category", "Send"});
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(18);
  grid_->setColumnWidth(0, Px(510) + 16);
  grid_->setColumnWidth(1, Px(2200));
  grid_->setColumnWidth(2, Px(2200));
  grid_->setColumnWidth(3, Px(510));
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The number and Send cells depend only on the row, so they are made once here. ShowRow replaces
  // just columns 1 and 2 when the bank changes.
  for (int r = 0; r < kPhantomSlots; ++r) {
    grid_->setItem(r, 0, Cell((combi ? "C" : "P") + Digits3(r), Qt::AlignCenter));
    auto* send = Cell(">", Qt::AlignCenter);
    send->setToolTip("Send");
    grid_->setItem(r, 3, send);
  }
  // Qt delivers the mouse events of an item view to its viewport, so a filter on the grid itself
  // would not see the presses and moves.
  grid_->viewport()->installEventFilter(this);
  // Any mime data is accepted because the records are not in it: DropOnRow takes them from the
  // application state. A drop below the last row gives row -1, which is still passed on so that
  // the waiting records are discarded.
  TakeDrops(grid_, [](const QMimeData*) { return true; }, [this](QDropEvent* de) {
    const int row = grid_->rowAt(de->position().toPoint().y());
    if (row >= 0) SelectRow(row);
    DropOnRow(row);
    de->acceptProposedAction();
  });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int r, int c) { GridClicked(r, c); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
    if (c == 1) Rename();
  });
  MarkCurrentCell(grid_, true);
  // An empty selection reports row -1 and is ignored, so the grid keeps the last bank shown.
  connect(combo1_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!refreshingGrid_ && row >= 0) ShowPhantomBank(row);
  });

  BuildMenus();
  connect(mnpFile_[0], &QPushButton::clicked, this, [this] { PopupBelow(fileMenu_, mnpFile_[0]); });
  connect(mnpFile_[1], &QPushButton::clicked, this, [this] { AddCurrent(); });
  connect(mnpFile_[2], &QPushButton::clicked, this, [this] {
    RefreshEditMenu();
    PopupBelow(editMenu_, mnpFile_[2]);
  });
  connect(mnpFile_[3], &QPushButton::clicked, this, [this] { PopupBelow(sortMenu_, mnpFile_[3]); });

  auto& targets = combi ? app_.State().Arp.Categories.CombiTargets : app_.State().Arp.Categories.ProgramTargets;
  // The key "p" is the one GridClicked hands to PopupCategoryMenu. Program and combination windows
  // register in separate maps, so one of each kind can be open without taking the other's entry.
  targets["p"] = [this](int n) { changecategory(n); };
  // A bank changed, saved or loaded by any road (the question before the
  // program quits saves one too) shows it in its entry and the caption.
  for (int bank = 0; bank < kPhantomBankCount; ++bank)
    FollowDocument(banks_.BankDocument(bank), [this, bank] { ShowBankName(bank); });

  combo1_->setCurrentRow(0);
  // The list signals only a change of row. This call fills the grid even if the list already stood
  // on row 0 and the line above signalled nothing.
  ShowPhantomBank(0);
}

PhantomBankWindow::~PhantomBankWindow() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  auto& targets = combi_ ? app_.State().Arp.Categories.CombiTargets : app_.State().Arp.Categories.ProgramTargets;
  // The registered function captures `this`; left in the map, it would be called on a destroyed
  // window.
  targets.erase("p");
}

void PhantomBankWindow::BuildMenus() {
  const ModelProfile& p = app_.Profile();
  fileMenu_ = new QMenu("&File", this);
  QAction* a = fileMenu_->addAction("&Load Bank Data");
  a->setShortcut(QKeySequence("Ctrl+O"));
  connect(a, &QAction::triggered, this, [this] { LoadBankData(); });
  a = fileMenu_->addAction("&Save Bank Data As");
  a->setShortcut(QKeySequence("Ctrl+S"));
  connect(a, &QAction::triggered, this, [this] { SaveBankDataAs(); });
  QMenu* loadFrom = fileMenu_->addMenu("Load &From");
  QMenu* copyTo = fileMenu_->addMenu("&Copy To Bank");
  const bool exb = p.ModelCode == kModelTritonRack || p.ModelCode == kModelTritonStudio;
  // Adds one bank to both the Load From and the Copy To menu, so `loadItems_` and `copyItems_`
  // stay parallel: the same index means the same image bank in each. In the program window MOSS
  // banks are listed but disabled.
  auto addBoth = [&](const std::string& caption, int bank, bool visible) {
    QAction* l = loadFrom->addAction(QString::fromStdString(caption));
    QAction* c = copyTo->addAction(QString::fromStdString(caption));
    for (QAction* x : {l, c}) {
      x->setData(bank);
      x->setVisible(visible);
      if (!combi_ && IsMossBank(p, bank)) x->setEnabled(false);
    }
    // `bank` is captured by value, since the parameter is gone by the time the entry is chosen.
    connect(l, &QAction::triggered, this, [this, bank] { LoadFrom(bank); });
    connect(c, &QAction::triggered, this, [this, bank] { CopyToBank(bank); });
    loadItems_.push_back(l);
    copyItems_.push_back(c);
  };
  const int internal = combi_ ? p.CombiBankCount : p.ProgramBankCount;
  const std::string word = combi_ ? "Combi Bank " : "Program Bank ";
  // The "&" marks the mnemonic letter: bank 0 of the program window becomes "Program Bank &A".
  for (int b = 0; b < internal; ++b) addBoth(word + "&" + std::string(1, static_cast<char>('A' + b)), b, true);
  if (exb) {
    // The GM entries are created hidden: they take their place in both item lists but do not
    // appear in the menus.
    if (!combi_) addBoth("Program Bank GM", GmBankImageIndex(p), false);
    for (int i = 0; i < p.ExbBankCount; ++i) {
      const int bank = combi_ ? ExbCombiImageBank(p, i) : ExbProgramImageBank(p, i);
      // A negative number means that this EXB bank has no bank in the image, so it gets no entry.
      if (bank < 0) continue;
      // For i = 0 an Extreme model gives "Program Bank &H", the other models "Program Bank
      // EXB-&A".
      const std::string letter(1, static_cast<char>((p.IsExtreme ? 'H' : 'A') + i));
      addBoth(word + (p.IsExtreme ? "&" + letter : "EXB-&" + letter), bank, true);
    }
  }
  if (!combi_)
    connect(fileMenu_->addAction("From Genetics Top Offspring"), &QAction::triggered, this, [this] { FromTopOffspring(); });

  editMenu_ = new QMenu("&Edit", this);
  copyAct_ = editMenu_->addAction("&Copy Program");
  copyAct_->setShortcut(QKeySequence("Ctrl+C"));
  pasteAct_ = editMenu_->addAction("&Paste Program");
  pasteAct_->setShortcut(QKeySequence("Ctrl+V"));
  renameAct_ = editMenu_->addAction("&Rename");
  renameAct_->setShortcut(QKeySequence(combi_ ? "Ctrl+N" : "Ctrl+R"));
  QAction* del = editMenu_->addAction("&Delete");
  del->setShortcut(QKeySequence(Qt::Key_Delete));
  editMenu_->addSeparator();
  QAction* ins = editMenu_->addAction("Insert Initial Program");
  QAction* clear = editMenu_->addAction("Clear Bank");
  connect(copyAct_, &QAction::triggered, this, [this] { Copy(); });
  connect(pasteAct_, &QAction::triggered, this, [this] { Paste(); });
  connect(renameAct_, &QAction::triggered, this, [this] { Rename(); });
  connect(del, &QAction::triggered, this, [this] { Delete(); });
  connect(ins, &QAction::triggered, this, [this] { InsertInitial(); });
  connect(clear, &QAction::triggered, this, [this] { ClearBank(); });

  sortMenu_ = new QMenu("SortMe", this);
  connect(sortMenu_->addAction("Sort A - Z"), &QAction::triggered, this, [this] { SortAZ(); });
  connect(sortMenu_->addAction("Sort by Category"), &QAction::triggered, this, [this] { SortByte(0); });
  if (!combi_) {
    connect(sortMenu_->addAction("Sort by Ram/Rom"), &QAction::triggered, this, [this] { SortByte(1); });
    connect(sortMenu_->addAction("Sort By Pattern No."), &QAction::triggered, this, [this] { SortByte(2); });
  }
}

// Redraws the name and category of one slot of the bank on show. The record is read only when the
// slot holds one; otherwise both cells become blank. The table owns its items, so setItem deletes
// the cells it replaces. The name is the first 16 bytes of the record.
void PhantomBankWindow::ShowRow(int slot) {
  const bool holds = banks_.Holds(bank_, slot);
  const Bytes& record = banks_.Slot(bank_, slot);
  grid_->setItem(slot, 1, Cell(holds ? record.substr(0, 16) : std::string()));
  grid_->setItem(slot, 2,
                 Cell(holds ? banks_.CategoryName(rec::Get(record, banks_.CategoryOffset())) : std::string()));
}

// Moves the current cell while `refreshingGrid_` is raised, so that GridClicked and the bank
// list's handler do not take the change for the user's. The column is kept; with no current cell
// it is -1, which max turns into 0.
void PhantomBankWindow::SelectRow(int row) {
  refreshingGrid_ = true;
  grid_->setCurrentCell(row, std::max(grid_->currentColumn(), 0));
  refreshingGrid_ = false;
}

// Numbers outside the bank range are ignored. The row of the bank list is not moved here, so a
// direct caller has to do that itself if the list is to agree.
void PhantomBankWindow::ShowPhantomBank(int bank) {
  if (bank < 0 || bank >= kPhantomBankCount) return;
  WaitCursor wait;
  // Must be set before the rows are drawn, since ShowRow reads the bank from it.
  bank_ = bank;
  grid_->hide();
  for (int s = 0; s < kPhantomSlots; ++s) ShowRow(s);
  SelectRow(0);
  grid_->show();
  stat_->setText(ui::TextFromBytes(" " + banks_.BankFile(bank)));
  ShowCaption();
}

// Column 2 opens the category menu under the cell and column 3 auditions the record; an empty slot
// does neither. Whatever the click did, it ends with all notes off.
void PhantomBankWindow::GridClicked(int row, int column) {
  if (refreshingGrid_ || !banks_.Holds(bank_, row)) {
    app_.Keyboard().Keyboard().SendAllNotesOff();
    return;
  }
  // A copy, not a reference, so the audition works on one unchanging record whatever happens to
  // the slot meanwhile.
  const Bytes record = banks_.Slot(bank_, row);
  if (column == 2) {
    const QRect cell = grid_->visualItemRect(grid_->item(row, 2));
    PopupCategoryMenu(app_, combi_, "p", grid_->viewport()->mapToGlobal(cell.bottomLeft()));
  } else if (column == 3) {
    std::string status;
    // A box that is checked but disabled counts as off: Activated can disable it without clearing
    // the check.
    const bool autoWrite = autoWrite_->isChecked() && autoWrite_->isEnabled();
    const bool ok = combi_ ? AuditionCombi(app_, record, autoWrite, &status)
                           : AuditionProgram(app_, record, autoWrite, &status);
    if (!ok) stat_->setText(ui::TextFromBytes(status));
  }
  app_.Keyboard().Keyboard().SendAllNotesOff();
}

void PhantomBankWindow::DropOnRow(int row) {
  auto& dragged = combi_ ? app_.State().DraggedCombis : app_.State().DraggedPrograms;
  if (dragged.empty() || row < 0) {
    dragged.clear();
    return;
  }
  // The records are taken out of the shared list before the store is changed, so a later drop
  // cannot deliver them again. The clear that follows is needed because a moved-from vector has no
  // guaranteed content.
  std::vector<Bytes> records = std::move(dragged);
  dragged.clear();
  const int last = banks_.Drop(bank_, row, records);
  // `last` is the last slot to redraw: a drop on row 5 that returns 7 redraws rows 5 to 7 and
  // selects 7. A value below `row` redraws and selects nothing.
  for (int s = row; s <= last; ++s) ShowRow(s);
  if (last >= row) SelectRow(last);
}

void PhantomBankWindow::MoveRow(int from, int to) {
  grid_->hide();
  banks_.MovePhantomSlot(bank_, from, to);
  // The rows between the two ends are redrawn as well as the ends themselves: a move from 10 to 3
  // redraws 3 to 10.
  for (int s = std::min(from, to); s <= std::max(from, to); ++s) ShowRow(s);
  SelectRow(to);
  grid_->show();
}

// Runs for whichever bank's document changed, not only the one on show. The list entry is updated
// in each case, the status line only when that bank is displayed.
void PhantomBankWindow::ShowBankName(int bank) {
  if (bank < 0 || bank >= combo1_->count()) return;
  combo1_->item(bank)->setText(ui::TextFromBytes(banks_.ShownEntry(bank)));
  if (bank == bank_) stat_->setText(ui::TextFromBytes(" " + banks_.BankFile(bank)));
  ShowCaption();
}

void PhantomBankWindow::ShowCaption() {
  setWindowTitle(ui::TextFromBytes(banks_.Caption(combi_ ? "Combination Phantom Banks" : "Program Phantom Banks", bank_)));
}

void PhantomBankWindow::LoadBankData() {
  if (!banks_.LoadBankData(bank_)) return;
  ShowPhantomBank(bank_);
}

void PhantomBankWindow::SaveBankDataAs() { banks_.SaveBankDataAs(bank_); }

void PhantomBankWindow::Copy() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  // The other end of the selection equals `row` when a single row is selected, so one call covers
  // both a slot and a range.
  banks_.Copy(bank_, row, SelectionOtherEnd(grid_));
}

void PhantomBankWindow::Paste() {
  const int row = grid_->currentRow();
  const CopyBuffers& copies = app_.State().Copies;
  // The menu disables Paste when the buffer of this kind is empty, but MENUSHORT calls here
  // without the menu, so the test is repeated.
  if (row < 0 || !(combi_ ? copies.Combis().Filled() : copies.Programs().Filled())) return;
  banks_.Paste(bank_, row);
  // Redraws down to the last slot, because the paste may reach past the current row.
  for (int s = row; s < kPhantomSlots; ++s) ShowRow(s);
}

// Only opens the edit box; the new name reaches the store through the callback given to
// EndLibraryFrame. The program window moves to the name column even on an empty slot, while the
// combination window moves only once the slot is known to hold a record.
void PhantomBankWindow::Rename() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  if (!combi_) grid_->setCurrentCell(row, 1);
  if (!banks_.Holds(bank_, row)) return;
  if (combi_ && grid_->currentColumn() != 1) grid_->setCurrentCell(row, 1);
  ShowRenameOverCell(grid_, renText_);
}

void PhantomBankWindow::Delete() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  banks_.Delete(bank_, row);
  ShowRow(row);
}

void PhantomBankWindow::InsertInitial() {
  banks_.InsertInitial(bank_);
  for (int s = 0; s < kPhantomSlots; ++s) ShowRow(s);
}

void PhantomBankWindow::ClearBank() {
  banks_.ClearBank(bank_);
  for (int s = 0; s < kPhantomSlots; ++s) ShowRow(s);
}

void PhantomBankWindow::AddCurrent() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  if (banks_.AddCurrent(bank_, row)) ShowRow(row);
}

void PhantomBankWindow::SortAZ() {
  // When nothing was sorted, the rows and the selection stay as they are.
  if (!banks_.SortByName(bank_)) return;
  for (int s = 0; s < kPhantomSlots; ++s) ShowRow(s);
  SelectRow(0);
}

void PhantomBankWindow::SortByte(int which) {
  WaitCursor wait;
  // Byte offsets within a record, picked by the menu's index. Indexes 1 and 2 are offered only in
  // the program window, and an index out of range is clamped: 5 would sort by offset 99.
  const int positions[] = {banks_.CategoryOffset(), 137, 99};
  banks_.SortByByte(bank_, positions[std::clamp(which, 0, 2)]);
  for (int s = 0; s < kPhantomSlots; ++s) ShowRow(s);
  SelectRow(0);
}

void PhantomBankWindow::LoadFrom(int imageBank) {
  if (!banks_.LoadFromImageBank(bank_, imageBank)) return;
  ShowPhantomBank(bank_);
}

void PhantomBankWindow::CopyToBank(int imageBank) {
  if (!banks_.CopyToImageBank(bank_, imageBank)) return;
  // The bank window shows the new names. Nothing is sent but the current
  // item, and that only when its slot was written: an empty phantom slot
  // leaves the image's slot, and the edit buffer with its edits, as they are.
  const BankKind kind = combi_ ? BankKind::Combis : BankKind::Programs;
  ImageBankChanged(app_, kind, imageBank);
  const EditState& e = app_.State().Edit;
  const int current = combi_ ? e.CurrentCombiNumber : e.CurrentProgramNumber;
  // The edit state's number is used as the phantom slot number too: with current number 12, only a
  // record in phantom slot 12 causes this call.
  if (banks_.Holds(bank_, current)) CurrentSlotReplaced(app_, kind, imageBank, current);
}

void PhantomBankWindow::FromTopOffspring() {
  if (!banks_.FromTopOffspring(bank_)) return;
  for (int s = 0; s < kPhantomSlots; ++s) ShowRow(s);
}

void PhantomBankWindow::changecategory(int NewCat) {
  const int row = grid_->currentRow();
  if (row < 0) return;
  banks_.ChangeCategory(bank_, row, NewCat);
  ShowRow(row);
}

// Called just before the Edit menu opens, from the button or a right click, as its captions and
// enabled states depend on the row and the copy buffers at that moment.
void PhantomBankWindow::RefreshEditMenu() {
  const int row = grid_->currentRow();
  const CopyBuffers& copies = app_.State().Copies;
  if (row < 0) {
    copyAct_->setEnabled(false);
    pasteAct_->setEnabled(false);
    renameAct_->setEnabled(false);
    return;
  }
  const bool holds = banks_.Holds(bank_, row);
  copyAct_->setEnabled(holds);
  renameAct_->setEnabled(holds);
  const bool filled = combi_ ? copies.Combis().Filled() : copies.Programs().Filled();
  pasteAct_->setEnabled(filled);
  if (filled)
    pasteAct_->setText(ui::NameFromBytes("Paste" + (combi_ ? GetCombiCopyName(copies, true) : GetProgramCopyName(copies, true))));
  const int sel = SelectionOtherEnd(grid_);
  const std::string first = Trimmed(banks_.Slot(bank_, row).substr(0, 16));
  // One selected row gives "&Copy Piano"; with the current row at "Piano" and the other end at
  // "Strings" it gives "&Copy Piano...Strings".
  copyAct_->setText(ui::NameFromBytes(sel == row ? "&Copy " + first
                                                 : "&Copy " + first + "..." + Trimmed(banks_.Slot(bank_, sel).substr(0, 16))));
}

void PhantomBankWindow::MENUSHORT(int key) {
  // Only the low byte counts, and toupper makes case irrelevant: 'o' (111) and 'O' (79) both load
  // a bank. Unlisted keys do nothing.
  const int k = key & 0xFF;
  if (k == 46) {
    Delete();
    return;
  }
  switch (std::toupper(k)) {
    case 'O': LoadBankData(); break;
    case 'S': SaveBankDataAs(); break;
    case 'C': Copy(); break;
    case 'V': Paste(); break;
    case 'N': Rename(); break;
    case 'R':
      if (!combi_) Rename();
      break;
    default: break;
  }
}

// Brings the Auto write box into line with the application state, or hides the window when that
// state asks for it. Runs on each show and each activation, since the state may change while
// another window is in front.
void PhantomBankWindow::Activated() {
  const AutoWriteLabel label = combi_ ? CombiAutoWriteLabel(app_.State()) : ProgramAutoWriteLabel(app_.State());
  if (label.HideWindow) {
    hide();
    return;
  }
  autoWrite_->setText(ui::TextFromBytes(label.Caption));
  autoWrite_->setEnabled(label.Enabled);
}

void PhantomBankWindow::ShowWindow() {
  // The base class shows the window first. In the opposite order, a hide decided by Activated
  // would be undone by the show.
  FrameWindow::ShowWindow();
  Activated();
}

void PhantomBankWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Qt sends this event on losing activation too; the second test keeps only the gain.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
}

// Tells three gestures apart on the grid: a right press opens the Edit menu, a left drag in the
// number column moves a row, and a left drag elsewhere carries the record out. `pressAt_` and
// `moveFrom_` carry the press over to the later move and release. Events not consumed here go on
// to the table, which still does its own selecting.
bool PhantomBankWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grid_->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(event);
      pressAt_ = me->position().toPoint();
      if (me->button() == Qt::RightButton) {
        const int r = grid_->rowAt(pressAt_.y());
        // The row under the pointer is selected before the menu is refreshed, so the captions name
        // that row and the commands act on it.
        if (r >= 0) SelectRow(r);
        RefreshEditMenu();
        editMenu_->popup(me->globalPosition().toPoint());
        return true;
      }
      // A left press at x = 20 remembers its row; one at x = 60, or with another button, gives -1,
      // meaning that no row move is under way.
      moveFrom_ = me->button() == Qt::LeftButton && pressAt_.x() < kNumberColumnWidth ? grid_->rowAt(pressAt_.y()) : -1;
      break;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (!(me->buttons() & Qt::LeftButton)) break;
      const QPoint pos = me->position().toPoint();
      if (moveFrom_ >= 0) {
        // The cursor shows whether a release here would move the row: outside the number column
        // the move is dropped.
        grid_->viewport()->setCursor(pos.x() < kNumberColumnWidth ? Qt::SizeVerCursor : Qt::ArrowCursor);
        break;
      }
      const int row = grid_->currentRow();
      // The horizontal and vertical distances are added: 6 right and 5 down count as 11. Below the
      // system's drag distance the gesture is still a click.
      if ((pos - pressAt_).manhattanLength() >= QApplication::startDragDistance() && pressAt_.x() >= kNumberColumnWidth &&
          banks_.Holds(bank_, row)) {
        auto& dragged = combi_ ? app_.State().DraggedCombis : app_.State().DraggedPrograms;
        // Has to be filled before exec, which returns only when the drag is over, so a drop is
        // handled while it runs.
        dragged = {banks_.Slot(bank_, row)};
        auto* drag = new QDrag(grid_);
        // Qt needs a mime data object to run a drag; it stays empty, as the record travels in the
        // application state.
        drag->setMimeData(new QMimeData);
        {
          ModalScope modal(app_.Windows());
          drag->exec(Qt::CopyAction);
        }
        // A drag that ended outside a drop target leaves its record in the list; without this, a
        // later drop could insert it.
        dragged.clear();
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      const QPoint pos = me->position().toPoint();
      const int to = grid_->rowAt(pos.y());
      // A row moves only if the release is still inside the number column, on an existing row
      // other than the one pressed. Below the last row, rowAt gives -1.
      if (moveFrom_ >= 0 && pos.x() >= 0 && pos.x() < kNumberColumnWidth && to >= 0 && to != moveFrom_)
        MoveRow(moveFrom_, to);
      // Reset on each release, moved or not, so the next mouse move is not read as part of this
      // gesture.
      moveFrom_ = -1;
      grid_->viewport()->unsetCursor();
      break;
    }
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

// The factories are registered under the same ids that the constructor passes to FrameWindow; the
// two have to agree for each kind of window.
void InstallPhantomWindows(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::Phan_PRG, TopLevelFactory<Phan_PRG>(app, owner));
  app.Windows().SetFactory(WindowId::Phan_CMB, TopLevelFactory<Phan_CMB>(app, owner));
}

}  // namespace pel
