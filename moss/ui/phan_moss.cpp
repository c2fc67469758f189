/*
 * Shows the MOSS phantom banks and turns clicks, keys, menu choices and drags into calls on
 * MossPhantomBanks. The constructor builds the frame and plugs the window into the banks' Changed
 * hook; from then on Refresh copies entries, names, categories, status and caption from the banks
 * to the widgets. Commands first hand the grid's selection to the banks, because the banks' own
 * CurrentRow decides which slot is meant. SuppressRowClick keeps a row change made by Refresh from
 * being taken for the user's. Activate gives way to another window when the banks do not allow
 * this one.
 */
#include "moss/ui/phan_moss.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/library_frame.h"
#include "app/ui/library_grid.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "app/ui/value_controls.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/ui/global_windows.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"
#include "moss/ui/moss_library_widgets.h"

namespace pel {
namespace {

using ui::NameFromBytes;
using ui::TextFromBytes;

constexpr const char* kPhanMossTitle = "Program Phantom MOSS Banks";
constexpr int kNumberBand = 500;  // twips: the slot label column, where a drag moves a slot

}  // namespace

// The order of the steps counts: the widgets must exist before they are connected, and the list's
// row signal must be connected before row 0 is made current. The Refresh at the end fills the grid
// whether or not that signal came.
Phan_MOSS::Phan_MOSS(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(
          this, app.Windows(),
          {.Id = WindowId::Phan_MOSS,
           .Close = ClosePolicy::HideClearingOpen,
           .Open = OpenFlag::Visible,
           .ShortcutNumber = kShortcutPhanMoss}),
      app_(app),
      ph_(app.MossPhantom()) {
  setWindowFlag(Qt::Window);
  setObjectName("Phan_MOSS");
  setWindowTitle(QString::fromLatin1(kPhanMossTitle));

  LibraryFrameDescription d;
  d.Panels = {"&File", " &Add Current Program", "&Edit", "&Sort"};
  d.Look = LibraryFrameDescription::PanelLook::Raised;
  d.Strip = true;
  d.Checks = {{"Auto write", "Checking this allows you to write when you click send", false}};
  d.Left = LibraryFrameDescription::LeftPane::BankList;
  d.LeftName = "Combo1";
  d.LeftWidth = Px(2400);
  d.Kind = LibraryFrameDescription::GridKind::Library;
  d.GridRows = 128;
  d.GridColumns = 4;
  d.GridName = "LPrGrid";
  d.GridTracksMouse = false;
  d.StatusKind = LibraryFrameDescription::Status::StatusBar;
  d.StatusName = "StatBar";
  d.Rename = LibraryFrameDescription::RenameEnds::ReturnOrFocusOut;
  d.RenameName = "RenText";
  LibraryFrame f = BeginLibraryFrame(this, d);
  AutoWrite = f.Checks[0];
  // The connections below rely on the order of d.Panels: 0 File, 1 Add, 2 Edit, 3 Sort. mnpFile
  // has room for four, so another caption needs a larger array too.
  std::copy(f.Panels.begin(), f.Panels.end(), mnpFile.begin());
  Combo1 = f.BankList;
  LPrGrid = f.Grid;
  LPrGrid->horizontalHeader()->hide();
  LPrGrid->viewport()->installEventFilter(this);
  // DropPrograms is given no position, so the grid's selection has to be handed over before the
  // call.
  TakeDrops(LPrGrid, CarriesPrograms, [this](QDropEvent* e) {
    if (!CarriesPrograms(e->mimeData())) return;
    TakeSelection(LPrGrid, ph_, 0);
    ph_.DropPrograms();
    e->acceptProposedAction();
  });
  // The measured width of "P000" plus 12 pixels wins over the fixed width when the font is large,
  // so the slot labels are not cut off.
  LPrGrid->setColumnWidth(0, std::max(Px(510), LPrGrid->fontMetrics().horizontalAdvance("P000") + 12));
  LPrGrid->setColumnWidth(1, Px(2200));
  LPrGrid->setColumnWidth(2, Px(2200));
  LPrGrid->setColumnWidth(3, Px(510));
  // Made once, at the first construction, and shared by the 128 send cells.
  static const QPixmap send = SendCellPicture();
  for (int r = 0; r < 128; ++r) {
    QTableWidgetItem* label = Cell(LPrGrid, r, 0);
    label->setText(QString("P%1").arg(r, 3, 10, QChar('0')));
    label->setTextAlignment(Qt::AlignCenter);
    label->setForeground(ColourFromBbggrr(0xC00000));
    Cell(LPrGrid, r, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QTableWidgetItem* s = Cell(LPrGrid, r, 3);
    s->setData(Qt::DecorationRole, send);
    s->setBackground(ColourFromBbggrr(0xC0C0C0));
  }
  // The box's tag holds the grid row in the library numbering (from 1).
  EndLibraryFrame(*this, d, f, [this](int row, const std::string& text) { ph_.Rename(row - 1, text); });
  StatBar = f.StatusBar;
  RenText = f.RenameBox;

  BuildMenus();

  connect(mnpFile[0], &QPushButton::clicked, this, [this] { PopupBelow(mnuFile, mnpFile[0]); });
  connect(mnpFile[1], &QPushButton::clicked, this, [this] { Command(&MossPhantomBanks::AddCurrentProgram); });
  connect(mnpFile[2], &QPushButton::clicked, this, [this] { PopupBelow(PreparedEditMenu(), mnpFile[2]); });
  connect(mnpFile[3], &QPushButton::clicked, this, [this] { PopupBelow(SortMe, mnpFile[3]); });
  connect(LPrGrid, &QTableWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PreparedEditMenu()->popup(LPrGrid->viewport()->mapToGlobal(at)); });
  connect(LPrGrid, &QTableWidget::cellClicked, this, [this](int row, int column) { CellClicked(row, column); });
  // Only the name column opens the rename box; a double click on the category or send cell is left
  // to the single click handler.
  connect(LPrGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column != 1) return;
    LPrGrid->setCurrentCell(row, column);
    Rename();
  });
  MarkCurrentCell(LPrGrid, true);
  connect(Combo1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (SuppressRowClick || row < 0) return;
    ph_.ShowPhantomBank(row);
  });

  // The key "moss" has to match the one CellClicked gives to PopupCategoryMenu and the one the
  // destructor erases.
  app_.State().Arp.Categories.ProgramTargets["moss"] = [this](int n) { changecategory(n); };
  ph_.Changed = [this] { Refresh(); };
  // A bank changed or named by any road (the question before the program
  // quits saves one too) shows it in its entry and the caption.
  for (int bank = 0; bank < kPhantomBankCount; ++bank)
    FollowDocument(ph_.BankDocument(bank), [this, bank] { ShowBankEntry(bank); });
  resize(780, 620);
  Combo1->setCurrentRow(0);  // the first bank, shown
  Refresh();
}

Phan_MOSS::~Phan_MOSS() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  // Both hooks hold this window's address, so they must be gone before it is; a later change in
  // the banks would otherwise call into a destroyed object.
  ph_.Changed = nullptr;
  app_.State().Arp.Categories.ProgramTargets.erase("moss");
}

// Updates one list entry without a full Refresh. The caption goes by SelectedBank and not by the
// argument, since the bank that changed need not be the one on show.
void Phan_MOSS::ShowBankEntry(int bank) {
  if (bank >= 0 && bank < Combo1->count()) Combo1->item(bank)->setText(TextFromBytes(ph_.ShownEntry(bank)));
  setWindowTitle(TextFromBytes(ph_.Caption(kPhanMossTitle, ph_.SelectedBank)));
}

void Phan_MOSS::BuildMenus() {
  // Adds an entry that runs a member function of the banks through Command. The text after a tab
  // in a caption is only displayed and binds no key; keys come in through MenuShort.
  auto item = [this](QMenu* menu, const QString& caption, void (MossPhantomBanks::*member)()) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, member] { Command(member); });
    return a;
  };
  mnuFile = new QMenu("&File", this);
  item(mnuFile, "&Load Bank Data\tCtrl+O", &MossPhantomBanks::LoadBankData);
  item(mnuFile, "&Save Bank Data As\tCtrl+S", &MossPhantomBanks::SaveBankDataAs);
  item(mnuFile, "Load from Program Bank F", &MossPhantomBanks::LoadFromBankF);
  item(mnuFile, "&Copy To Program Bank F", &MossPhantomBanks::CopyToBankF);
  item(mnuFile, "From Genetics Top Offspring", &MossPhantomBanks::FromTopOffspring);

  mnuEdit = new QMenu("&Edit", this);
  mnuCopy = item(mnuEdit, "&Copy Program\tCtrl+C", &MossPhantomBanks::CopyProgram);
  mnuPaste = item(mnuEdit, "&Paste Program\tCtrl+V", &MossPhantomBanks::PasteProgram);
  mnuRen = mnuEdit->addAction("&Rename\tCtrl+R");
  connect(mnuRen, &QAction::triggered, this, [this] { Rename(); });
  item(mnuEdit, "&Delete\tDel", &MossPhantomBanks::Delete);
  mnuEdit->addSeparator();
  item(mnuEdit, "Insert Initial Program", &MossPhantomBanks::InsertInitialPrograms);
  item(mnuEdit, "Clear Bank", &MossPhantomBanks::ClearBank);

  SortMe = new QMenu("SortMe", this);
  item(SortMe, "Sort A - Z", &MossPhantomBanks::SortByName);
  const char* bytes[3] = {"Sort by Category", "Sort by Ram/Rom", "Sort By Pattern No."};
  // The position of a caption in the array is the argument of SortByByte, so the captions can't be
  // reordered alone. Command takes only members without arguments, which is why the selection is
  // handed over here.
  for (int k = 0; k < 3; ++k) {
    connect(SortMe->addAction(bytes[k]), &QAction::triggered, this, [this, k] {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      TakeSelection(LPrGrid, ph_, 0);
      ph_.SortByByte(k);
      QApplication::restoreOverrideCursor();
    });
  }
}

// Brings all widgets in line with the banks and can be called at any time. The first call appends
// the list entries that are still lacking; later calls only set those whose text differs.
void Phan_MOSS::Refresh() {
  // setCurrentRow emits currentRowChanged at once, and its handler would ask for the bank that is
  // already on show. The flag must be cleared again at the end, or clicks on the list and the grid
  // stay without effect.
  SuppressRowClick = true;
  for (int b = 0; b < 128; ++b) {
    const QString text = TextFromBytes(ph_.ShownEntry(b));
    if (b < Combo1->count()) {
      if (Combo1->item(b)->text() != text) Combo1->item(b)->setText(text);
    } else {
      Combo1->addItem(text);
    }
  }
  if (Combo1->currentRow() != ph_.SelectedBank) Combo1->setCurrentRow(ph_.SelectedBank);
  // Holds back painting while up to 256 cell texts change, so the grid is drawn once.
  LPrGrid->setUpdatesEnabled(false);
  for (int r = 0; r < 128; ++r) {
    Cell(LPrGrid, r, 1)->setText(NameFromBytes(ph_.NameCell(r)));
    Cell(LPrGrid, r, 2)->setText(NameFromBytes(ph_.CategoryCell(r)));
  }
  // The current cell moves only when the banks name another valid row, so a refresh otherwise
  // leaves the user's cell alone. currentColumn is -1 while there is no current cell, hence the
  // lower limit of 0.
  if (ph_.CurrentRow >= 0 && ph_.CurrentRow < 128 && LPrGrid->currentRow() != ph_.CurrentRow)
    LPrGrid->setCurrentCell(ph_.CurrentRow, std::max(0, LPrGrid->currentColumn()));
  LPrGrid->setUpdatesEnabled(true);
  StatBar->showMessage(TextFromBytes(ph_.StatusText));
  setWindowTitle(TextFromBytes(ph_.Caption(kPhanMossTitle, ph_.SelectedBank)));
  SuppressRowClick = false;
}

void Phan_MOSS::ShowWindow() {
  FrameWindow::ShowWindow();
  Activate();
}

// Runs on showing and on each activation, because the current program bank may have changed while
// another window was in front. The caption of the check box is read again for the same reason.
void Phan_MOSS::Activate() {
  if (!ph_.AutoWriteAllowed()) {
    // Another program bank is current: its phantom banks take this place.
    hide();
    app_.Windows().Show(WindowId::Phan_PRG);
    return;
  }
  AutoWrite->setText(TextFromBytes(ph_.AutoWriteCaption()));
  AutoWrite->setEnabled(true);
}

void Phan_MOSS::changeEvent(QEvent* event) {
  // ActivationChange also comes when the window loses activation; the second test lets only the
  // gain through.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
  QWidget::changeEvent(event);
}

void Phan_MOSS::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepLeastSize(this, {Px(8460), 0});
  // Hands over the width taken by the three other columns plus a margin, so that the name column
  // can be fitted to what is left.
  FitNameColumn(LPrGrid, LPrGrid->columnWidth(0) + LPrGrid->columnWidth(2) + LPrGrid->columnWidth(3) + Px(300), Px(1500));
}

void Phan_MOSS::Command(void (MossPhantomBanks::*member)()) { RunLibraryCommand(RenText, LPrGrid, ph_, member, 0); }

// Serves the Edit button and the context menu alike. It must run before each opening, since which
// entries are enabled and the copy and paste captions depend on the selection; the new captions
// lack the shortcut text, so it is added again.
QMenu* Phan_MOSS::PreparedEditMenu() {
  TakeSelection(LPrGrid, ph_, 0);
  const MossPhantomEditMenu m = ph_.PrepareEditMenu();
  mnuCopy->setEnabled(m.Copy);
  mnuCopy->setText(ui::NameFromBytes(m.CopyCaption) + "\tCtrl+C");
  mnuPaste->setEnabled(m.Paste);
  mnuPaste->setText(ui::NameFromBytes(m.PasteCaption) + "\tCtrl+V");
  mnuRen->setEnabled(m.Rename);
  return mnuEdit;
}

// Maps a key code to a command, ignoring case: 'C' (67) becomes 'c' (99) and copies. While the
// rename box is open nothing runs, so typing a name can't start a command.
void Phan_MOSS::MenuShort(int key) {
  if (RenText->isVisible()) return;
  switch (std::tolower(key & 0x7F)) {
    case 'o': Command(&MossPhantomBanks::LoadBankData); break;
    case 's': Command(&MossPhantomBanks::SaveBankDataAs); break;
    case 'c': Command(&MossPhantomBanks::CopyProgram); break;
    case 'v': Command(&MossPhantomBanks::PasteProgram); break;
    case 'n': Rename(); break;
    case '.': Command(&MossPhantomBanks::Delete); break;
    default: break;
  }
}

// Takes the selection afresh, as this runs when the choice is made in the popup and not when the
// popup is opened.
void Phan_MOSS::changecategory(int n) {
  TakeSelection(LPrGrid, ph_, 0);
  ph_.changecategory(n);
}

// Opens the edit box over the name cell of the banks' current row. An empty slot is refused, and
// so is a second call while the box is open, which would move it in the middle of an edit.
void Phan_MOSS::Rename() {
  if (RenText->isVisible()) return;
  TakeSelection(LPrGrid, ph_, 0);
  if (!ph_.IsFilled(ph_.CurrentRow)) return;
  LPrGrid->setCurrentCell(ph_.CurrentRow, 1);
  ShowRenameOverCell(LPrGrid, RenText);
}

// A click on an empty slot hands over the selection but sends nothing, not even the closing
// SendAllNotesOff.
void Phan_MOSS::CellClicked(int row, int column) {
  if (SuppressRowClick || row < 0) return;
  TakeSelection(LPrGrid, ph_, 0);
  if (!ph_.IsFilled(row)) return;
  if (column == 2) {
    // Both ends of the range take the clicked row: a click on row 5 gives 5 to 5.
    ph_.CurrentRow = ph_.SelectionEnd = row;
    const QRect cell = LPrGrid->visualItemRect(LPrGrid->item(row, column));
    PopupCategoryMenu(app_, false, "moss", LPrGrid->viewport()->mapToGlobal(cell.bottomLeft()));
  } else if (column == 3) {
    ph_.Send(row, AutoWrite->isChecked());
  }
  ph_.SendAllNotesOff();
}

// Moves a slot by dragging its label: a press in the label band notes the row, and a release in
// the band on another row makes the move. The events are passed on to the base class afterwards,
// so the table still selects as usual.
bool Phan_MOSS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LPrGrid->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && e->pos().x() < std::max(Px(kNumberBand), LPrGrid->columnWidth(0))) {
          SlotDragging = true;
          DragFromSlot = LPrGrid->rowAt(e->pos().y());
        }
        break;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (SlotDragging && (e->buttons() & Qt::LeftButton) && e->pos().x() < std::max(Px(kNumberBand), LPrGrid->columnWidth(0)))
          LPrGrid->viewport()->setCursor(Qt::SizeVerCursor);
        else
          LPrGrid->viewport()->unsetCursor();
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // rowAt gives -1 below the last row, so both ends are checked. A press on row 3 and a
        // release on row 10 call MovePhantomSlot(3, 10); a release on row 3 is a plain click and
        // moves nothing.
        const int to = LPrGrid->rowAt(e->pos().y());
        if (SlotDragging && to >= 0 && DragFromSlot >= 0 && to != DragFromSlot && e->pos().x() > 0 &&
            e->pos().x() < std::max(Px(kNumberBand), LPrGrid->columnWidth(0))) {
          ph_.MovePhantomSlot(DragFromSlot, to);
        }
        // Reset on every release, also outside the band, so that a drag given up does not carry
        // over to the next release.
        SlotDragging = false;
        DragFromSlot = 0;
        LPrGrid->viewport()->unsetCursor();
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pel
