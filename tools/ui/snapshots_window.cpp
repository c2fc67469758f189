/*
 * Shows the application's snapshot list as a two-column grid and lets the user audition, copy,
 * paste, rename and clear its entries. The list in app_.State().Snapshots holds the data and the
 * grid mirrors it by index, so grid row i has to stand for list entry i. Refill rebuilds the rows
 * when the window is activated and the counts differ, while SnapshotAdded puts a single new row on
 * top. Renaming takes two steps: Rename lays a line edit over the name cell, and CommitRename
 * writes its text to the list and then to the cell.
 */
#include "tools/ui/snapshots_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "banks/copy_buffers.h"
#include "banks/slot_writes.h"
#include "midi/midi_sender.h"
#include "tools/snapshots.h"

namespace pel {

SNAP::SNAP(Application& app, QWidget* owner)
    : QWidget(owner, Qt::Window),
      FrameWindow(this, app.Windows(), ToolFrame(WindowId::SNAP, kShortcutSnap)),
      app_(app) {
  setWindowTitle("Snapshots");
  // The first close after the window was activated only hides it.
  Closing = [this] {
    if (!HideOnClose) return true;
    HideOnClose = false;
    hide();
    return false;
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 0);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  mnuOptions = bar->addMenu("&Options");
  AutoAudition = mnuOptions->addAction("&Auto Audition");
  AutoAudition->setCheckable(true);
  // The check mark is set before the signal is connected; from then on toggled keeps autoAudition_
  // equal to it, and Audition reads just the field.
  AutoAudition->setChecked(autoAudition_);
  connect(AutoAudition, &QAction::toggled, this, [this](bool on) { autoAudition_ = on; });
  ClearItem = mnuOptions->addAction("&Clear Snaps", this, [this] { ClearSnaps(); });
  mnuEdit = bar->addMenu("&Edit");
  // The Ctrl keys arrive through MENUSHORT; the items only show them.
  CopyItem = mnuEdit->addAction("&Copy\tCtrl+C", this, [this] { Copy(); });
  PasteItem = mnuEdit->addAction("&Paste\tCtrl+V", this, [this] { Paste(); });
  RenameItem = mnuEdit->addAction("&Rename\tCtrl+N", this, [this] { Rename(); });
  // The items are enabled as the menu opens, since the copy buffers can fill without this window
  // being told. The shortcut keys bypass this, so Copy, Paste and Rename repeat the checks
  // themselves.
  connect(mnuEdit, &QMenu::aboutToShow, this, [this] { EnableEditItems(); });

  SnGrid = new QTableWidget(0, 2, this);
  SnGrid->setObjectName("SnGrid");
  SnGrid->horizontalHeader()->hide();
  SnGrid->verticalHeader()->hide();
  SnGrid->verticalHeader()->setDefaultSectionSize(18);
  SnGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SnGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  SnGrid->setColumnWidth(0, 515 / kTwipsPerPixel);
  SnGrid->setColumnWidth(1, 1800 / kTwipsPerPixel);
  // The first click of a double click also sends cellClicked, so with auto audition on the
  // snapshot is auditioned before its name is edited.
  connect(SnGrid, &QTableWidget::cellClicked, this, [this](int r, int) { Audition(r); });
  connect(SnGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Rename(); });
  connect(SnGrid, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) {
    auto bold = [this](int row, int col, bool on) {
      // There is no item when the row is -1, as on the first selection or after the grid was
      // emptied.
      if (auto* item = SnGrid->item(row, col)) {
        QFont f = item->font();
        f.setBold(on);
        item->setFont(f);
      }
    };
    bold(pr, pc, false);
    bold(r, c, true);
  });
  layout->addWidget(SnGrid, 1);

  // The box is a child of the viewport because visualRect, which places it in Rename, gives
  // viewport coordinates.
  RenText = new QLineEdit(SnGrid->viewport());
  RenText->setObjectName("RenText");
  RenText->hide();
  SetOwnsKeys(RenText);
  RenText->installEventFilter(this);
  EditBox(RenText, BoxEnds::FocusOut, [this] { CommitRename(); });

  StatusBar = new QStatusBar(this);
  layout->addWidget(StatusBar);
  resize(280, 420);
}

void SNAP::MenuShort(int key) {
  switch (ShortcutCharacter(key)) {
    case 'c': Copy(); break;
    case 'v': Paste(); break;
    case 'n': Rename(); break;
    default: break;
  }
}

bool SNAP::HasCurrentRow() const { return SnGrid->rowCount() > 0 && SnGrid->currentRow() >= 0; }

// Copy and Rename need a current row. Paste depends on the program buffer alone, so it also works
// on an empty list.
void SNAP::EnableEditItems() {
  CopyItem->setEnabled(HasCurrentRow());
  PasteItem->setEnabled(app_.State().Copies.Programs().Filled());
  RenameItem->setEnabled(CopyItem->isEnabled());
}

// The name shown is the first 16 bytes of the snapshot. The table owns the items and deletes the
// ones that setItem replaces.
void SNAP::SetRow(int row, const QString& number, const Bytes& snapshot) {
  auto* n = new QTableWidgetItem(number);
  n->setTextAlignment(Qt::AlignCenter);
  SnGrid->setItem(row, 0, n);
  auto* name = new QTableWidgetItem(ui::TextFromBytes(snapshot.substr(0, 16)));
  name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SnGrid->setItem(row, 1, name);
}

void SNAP::Refill() {
  SnapshotList& list = app_.State().Snapshots;
  // Set before the early return below, because SnapshotAdded inserts rows only while this flag is
  // on.
  list.SnapshotsWindowOpen = true;
  const int count = static_cast<int>(list.Snapshots.size());
  // Equal counts are taken as up to date and the rows keep their labels. With 3 rows and 5
  // snapshots, all 5 rows are written anew and numbered 0 to 4.
  if (SnGrid->rowCount() == count) return;
  SnGrid->setUpdatesEnabled(false);
  SnGrid->setRowCount(count);
  for (int i = 0; i < count; ++i) SetRow(i, QString::number(i), list.Snapshots[static_cast<std::size_t>(i)]);
  SnGrid->setUpdatesEnabled(true);
}

// Call this after the list has changed, since the new row is read from its front. When the oldest
// was dropped, the last row goes first: 10 rows become 9, then 10 again.
void SNAP::SnapshotAdded(bool droppedOldest) {
  const SnapshotList& list = app_.State().Snapshots;
  if (droppedOldest && SnGrid->rowCount() > 0) SnGrid->setRowCount(SnGrid->rowCount() - 1);
  if (list.SnapshotsWindowOpen && !list.Snapshots.empty()) {
    SnGrid->insertRow(0);
    SetRow(0, "---", list.Snapshots.front());
  }
}

void SNAP::Audition(int row) {
  const SnapshotList& list = app_.State().Snapshots;
  // The row comes from the grid, so it is checked against the list before it is used as an index.
  if (row < 0 || row >= static_cast<int>(list.Snapshots.size()) || !autoAudition_) return;
  (void)PutAuditioned(app_, true, list.Snapshots[static_cast<std::size_t>(row)], "a snapshot was auditioned");
}

void SNAP::Copy() {
  const SnapshotList& list = app_.State().Snapshots;
  const int row = SnGrid->currentRow();
  if (!HasCurrentRow() || row >= static_cast<int>(list.Snapshots.size())) return;
  CopyProgramToBuffer(app_, list.Snapshots[static_cast<std::size_t>(row)], 0);
}

void SNAP::Paste() {
  const CopyBuffers& copies = app_.State().Copies;
  if (!copies.Programs().Filled()) return;
  // A snapshot is a program of the model's own form, as the instrument sends
  // it: a full one copied from a Bank Manager image on the Triton LE comes in
  // narrowed by the program's one conversion.
  Bytes program;
  // A non-empty result is the reason the conversion failed; it is shown and the list stays as it
  // was.
  if (const std::string why =
          ConvertProgramRecord(copies.Programs().Slot(0), app_.Profile().ProgramRecordLength(), program);
      !why.empty()) {
    app_.Ui().ShowMessage("Not pasted: " + why + ".");
    return;
  }
  PasteSnapshot(app_.State().Snapshots, program);
  Refill();
}

// Empties the list and the grid together, so that their counts agree at 0 and HasCurrentRow turns
// false.
void SNAP::ClearSnaps() {
  app_.State().Snapshots.Snapshots.clear();
  SnGrid->setRowCount(0);
}

void SNAP::Rename() {
  if (!HasCurrentRow()) return;
  const int row = SnGrid->currentRow();
  const QRect cell = SnGrid->visualRect(SnGrid->model()->index(row, 1));
  RenText->setGeometry(cell);
  RenText->setText(SnGrid->item(row, 1) ? SnGrid->item(row, 1)->text() : QString());
  // The row is stored with the box because the current row may have moved by the time the edit is
  // committed, for example when a click on another cell takes the focus.
  RenText->setProperty("row", row);
  RenText->raise();
  RenText->show();
  RenText->setFocus();
}

void SNAP::CommitRename() {
  // Hiding the box takes its focus away, which can lead back here through the focus-out handler;
  // the visibility test makes that second call do nothing.
  if (!RenText->isVisible()) return;
  const int row = RenText->property("row").toInt();
  RenText->hide();
  const std::string name = RenameSnapshot(app_.State().Snapshots, row, ui::BytesFromText(RenText->text()));
  // The cell takes the name RenameSnapshot returns, not the typed text. An empty result leaves the
  // cell alone.
  if (!name.empty())
    if (auto* item = SnGrid->item(row, 1)) item->setText(ui::TextFromBytes(name));
}

bool SNAP::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Refill();
  if (e->type() == QEvent::WindowDeactivate) HideOnClose = false;
  return QWidget::event(e);
}

// Enter commits when the key is released, and the event still goes on to the box.
bool SNAP::eventFilter(QObject* watched, QEvent* e) {
  if (watched == RenText && e->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) CommitRename();
  }
  return QWidget::eventFilter(watched, e);
}

void SNAP::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int w = SnGrid->width();
  // The name column gets what the number column leaves, less a margin of 300 twips, but never
  // under 40 pixels.
  SnGrid->setColumnWidth(1, std::max(40, w - SnGrid->columnWidth(0) - 300 / kTwipsPerPixel));
}

}  // namespace pel
