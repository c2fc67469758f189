/*
 * Shows one item library as a table of number, name and Send cell, with File, add and Edit buttons
 * above it. Menu entries, clicks and dropped files go to the library model or its file commands,
 * and the model reports back through its Changed callback, after which Refresh updates the rows
 * and moves the grid's current cell. The rows handed to SendItem and SwapRows start at 1, and a
 * CurrentRow of 0 stands for no row, while the grid counts from 0, so the code shifts by one
 * between them. Two small classes at the end bind the window to the drum and the pattern library.
 */
#include "drums_arp_global/ui/library_windows.h"

#include <algorithm>

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/library_frame.h"
#include "app/ui/library_grid.h"
#include "app/ui/shown_rows.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "app/ui/value_controls.h"
#include "drums_arp_global/item_library.h"

namespace pel {
namespace {

using ui::TextFromBytes;

QString Q(const std::string& s) { return TextFromBytes(s); }

}  // namespace

LibraryWindow::LibraryWindow(Application& app, ItemLibrary& library, WindowId id, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = id,
                   .Close = ClosePolicy::HideWhileOpen,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = library.Kind().ShortcutWindow}),
      app_(app),
      lib_(library),
      id_(id) {
  setObjectName(id == WindowId::PhanDrm ? "PhanDrm" : "PhanArp");
  LibraryFrameDescription d;
  // The order here fixes the indexes of mnpFile that the click connections below use: 0 File, 1
  // the add button, 2 Edit.
  d.Panels = {"&File", Q(lib_.Kind().AddCaption), "&Edit"};
  d.Strip = true;
  d.GridInBody = false;
  d.Kind = LibraryFrameDescription::GridKind::Library;
  d.GridColumns = 3;
  d.StatusKind = LibraryFrameDescription::Status::StatusBarLabel;
  d.StatusName = "Stat";
  d.Rename = LibraryFrameDescription::RenameEnds::ReturnOrFocusOut;
  d.RenameName = "ReText";
  LibraryFrame f = BeginLibraryFrame(this, d);
  std::copy(f.Panels.begin(), f.Panels.end(), mnpFile.begin());
  GridX = f.Grid;
  // An item view gets its mouse events on the viewport, so a filter on GridX itself would not see
  // the presses and moves that the row drag needs.
  GridX->viewport()->installEventFilter(this);
  rows_ = new ShownRows(GridX, [this](int r) { WriteRow(r); });
  // A library file dropped from the desktop replaces the library as "&Load
  // Library" does: read and checked first, then a changed library is asked
  // for; a file that does not load says why and changes nothing.
  TakeDrops(GridX, [](const QMimeData* m) { return m->hasUrls(); }, [this](QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    // Only the first URL counts. A drop without a local file returns before the action is
    // accepted.
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    e->acceptProposedAction();
    // encodeName gives the path in the 8-bit form that native file calls take.
    lib_.FileCommands().Drop(QFile::encodeName(urls.front().toLocalFile()).toStdString());
  });
  EndLibraryFrame(*this, d, f, [this](int row, const std::string& text) { lib_.Rename(row, text); });
  Stat = f.StatusBar;
  StatPanel = f.StatusLabel;
  ReText = f.RenameBox;

  mnuFile = new QMenu("&File", this);
  // The Ctrl keys reach the window through MENUSHORT; the menus only show them.
  auto run = [this](void (ItemLibrary::*member)()) { return [this, member] { Command(member); }; };
  LibraryFileCommands& files = lib_.FileCommands();
  AddFileCommand(mnuFile, "&New", ReText, files, &LibraryFileCommands::New);
  AddFileCommand(mnuFile, "&Load Library\tCtrl+O", ReText, files, &LibraryFileCommands::LoadLibrary);
  AddFileCommand(mnuFile, "Save\tCtrl+S", ReText, files, &LibraryFileCommands::Save);
  AddFileCommand(mnuFile, "&Save Library As...", ReText, files, &LibraryFileCommands::SaveAs);
  mnuFile->addSeparator();
  connect(mnuFile->addAction("&Exit"), &QAction::triggered, this, [this] { hide(); });

  edit_ = MakeLibraryEditMenu(this, "&Edit", false, "Del",
                              {run(&ItemLibrary::Copy), run(&ItemLibrary::PasteAdd), run(&ItemLibrary::Cut),
                               run(&ItemLibrary::Delete), [this] {
                                 // The object lives to the end of the lambda and so spans the
                                 // whole sort.
                                 WaitCursor wait;
                                 Command(&ItemLibrary::Sort);
                               }});
  mnuEdit = edit_.Menu;

  connect(mnpFile[0], &QPushButton::clicked, this, [this] { PopupBelow(mnuFile, mnpFile[0]); });
  connect(mnpFile[1], &QPushButton::clicked, this, [this] { Command(&ItemLibrary::AddCurrent); });
  // The menu is prepared at the click, not when it is built, so its enabled entries match the
  // selection at that moment.
  connect(mnpFile[2], &QPushButton::clicked, this, [this] { PopupBelow(PreparedEditMenu(), mnpFile[2]); });
  connect(GridX, &QTableWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PreparedEditMenu()->popup(GridX->viewport()->mapToGlobal(at)); });
  connect(GridX, &QTableWidget::cellClicked, this, [this](int row, int column) {
    // Only the Send column acts, and not while Refresh is at work. A click on grid row 0 sends
    // library row 1.
    if (refreshing_ || column != 2) return;
    lib_.SendItem(row + 1);
  });
  connect(GridX, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column != 1) return;
    // ShowRenameOverCell is given no row, so the name cell is made the current one first.
    GridX->setCurrentCell(row, column);
    ShowRenameOverCell(GridX, ReText);
  });
  MarkCurrentCell(GridX, false, 2);

  // This lambda captures the window, so it must not stay in the library once the window is gone;
  // the destructor clears it.
  lib_.Changed = [this](const ChangedRows& changed) { Refresh(changed); };
  FollowDocument(lib_.FileCommands(), [this] { setWindowTitle(Q(lib_.Caption() + lib_.FileCommands().ChangedMark())); });
  Unloading = [this] { lib_.Unloaded(); };
  // Called after Changed is set, so that a change reported from here on reaches the window.
  lib_.Loaded();
  // The first three terms are the column widths from Set_Bar and have to change with them; the
  // rest is room beside the columns.
  resize(Px(390 + 4390 + 510 + 360) + 8, Px(6000));
  Set_Bar();
  Refresh(ChangedRows::All());
}

LibraryWindow::~LibraryWindow() {
  // OwnsItsHooks decides whether the callback is this window's to clear, so that a hook belonging
  // to another window stays in place.
  if (OwnsItsHooks()) lib_.Changed = nullptr;
}

void LibraryWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  KeepLeastSize(this, {0, Px(2000)});
  FitNameColumn(GridX, Px(1260), Px(600));
}

void LibraryWindow::Set_Bar() {
  // The drag test in eventFilter compares the mouse position with this same width, so both must
  // change together.
  GridX->setColumnWidth(0, Px(390));
  GridX->setColumnWidth(1, Px(4390));
  GridX->setColumnWidth(2, Px(510));
  // This call creates the header items, so the colouring loop has to come after it.
  GridX->setHorizontalHeaderLabels({"", Q(lib_.HeaderText()), "Send"});
  for (int c = 0; c < 3; ++c)
    if (QTableWidgetItem* h = GridX->horizontalHeaderItem(c)) h->setForeground(ColourFromBbggrr(0xC00000));
}

void LibraryWindow::Refresh(const ChangedRows& changed) {
  refreshing_ = true;
  const int rows = static_cast<int>(lib_.Items().size());
  rows_->Update(rows, changed);
  // A current row past the end is pulled back: with 5 items a CurrentRow of 7 becomes 5 and
  // selects grid row 4. An empty library gives 0 and clears the current cell.
  const int current = std::clamp(lib_.CurrentRow, 0, rows);
  if (current >= 1) {
    // The column is kept as it was; it is -1 when no cell was current, which max lifts to 0.
    GridX->setCurrentCell(current - 1, std::max(0, GridX->currentColumn()));
  } else {
    GridX->setCurrentCell(-1, -1);
  }
  refreshing_ = false;
}

void LibraryWindow::WriteRow(int r) {
  // A row the grid still holds while it goes is no longer in the library.
  if (r < 0 || r >= static_cast<int>(lib_.Items().size())) return;
  const QString name = Q(lib_.NameOf(lib_.Items()[static_cast<std::size_t>(r)]));
  // A row's number and send cell stay what they are: only the name may
  // differ (a text set again unchanged costs nothing).
  if (QTableWidgetItem* cell = GridX->item(r, 1)) {
    cell->setText(name);
    return;
  }
  // Made once, when the first row is written, and shared by both library windows. A QPixmap needs
  // the application object to exist, so this cannot become a namespace constant.
  static const QPixmap send = SendCellPicture();
  // The number shown starts at 0, unlike the row numbers given to the library: the row showing 0
  // is row 1 to SendItem.
  auto* number = new QTableWidgetItem(QString::number(r));
  number->setTextAlignment(Qt::AlignCenter);
  number->setForeground(ColourFromBbggrr(0xC00000));
  GridX->setItem(r, 0, number);
  GridX->setItem(r, 1, new QTableWidgetItem(name));
  auto* s = new QTableWidgetItem;
  s->setData(Qt::DecorationRole, send);
  s->setForeground(ColourFromBbggrr(0x808080));
  s->setBackground(ColourFromBbggrr(0xC0C0C0));
  s->setTextAlignment(Qt::AlignCenter);
  GridX->setItem(r, 2, s);
}

void LibraryWindow::Command(void (ItemLibrary::*member)()) { RunLibraryCommand(ReText, GridX, lib_, member); }

QMenu* LibraryWindow::PreparedEditMenu() {
  // PrepareEditMenu takes no arguments and goes by the library's own state, so the grid's
  // selection is handed over first.
  TakeSelection(GridX, lib_);
  return edit_.Enable(lib_.PrepareEditMenu());
}

void LibraryWindow::MenuShort(int key) {
  // The mask keeps the value within the range tolower accepts; 'O' (79) becomes 'o' (111).
  const char c = static_cast<char>(std::tolower(key & 0x7F));
  // Together the two tests let only 's' through while the rename box is open. Without the box
  // every key goes on to the library.
  if (c != 'o' && c != 's' && ReText->isVisible()) return;
  if (c == 'o' && ReText->isVisible()) return;
  TakeSelection(GridX, lib_);
  lib_.MENUSHORT(c);
}

// Lets the user swap two rows by dragging in the number column. The handled events are still
// passed on, so the grid's own selection and clicks keep working.
bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GridX->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        dragging_ = e->button() == Qt::LeftButton && e->pos().x() < Px(390);
        if (dragging_) {
          const int row = GridX->rowAt(e->pos().y());
          // dragFrom_ counts from 1, as SwapRows expects: a press on grid row 3 is held as 4.
          dragFrom_ = row >= 0 ? row + 1 : 1;
        }
        break;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A move event names no single button, so the held left button is read from buttons().
        if (dragging_ && (e->buttons() & Qt::LeftButton) && e->pos().x() < Px(390)) {
          GridX->viewport()->setCursor(Qt::SizeVerCursor);
          const int to = GridX->rowAt(e->pos().y());
          auto nameAt = [this](int row) {
            const QTableWidgetItem* item = GridCell(GridX, row, 1);
            return item ? item->text() : QString();
          };
          StatPanel->setText(" " + nameAt(dragFrom_ - 1) + " <-> " + nameAt(to));
        } else {
          GridX->viewport()->unsetCursor();
          StatPanel->clear();
        }
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragging_ && e->button() == Qt::LeftButton) {
          dragging_ = false;
          GridX->viewport()->unsetCursor();
          StatPanel->clear();
          const int to = GridX->rowAt(e->pos().y());
          // Only the row of the release matters, not its column. A press on grid row 1 released on
          // row 4 calls SwapRows(2, 5); a release on the same row or below the last one does
          // nothing.
          if (to >= 0 && to + 1 != dragFrom_) lib_.SwapRows(dragFrom_, to + 1);
        }
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The two windows differ only in the library and the id they pass; object name and captions follow
// from these.
PhanDrm::PhanDrm(Application& app, QWidget* parent)
    : LibraryWindow(app, app.Libraries().Drums, WindowId::PhanDrm, parent) {}

PhanArp::PhanArp(Application& app, QWidget* parent)
    : LibraryWindow(app, app.Libraries().Patterns, WindowId::PhanArp, parent) {}

}  // namespace pel
