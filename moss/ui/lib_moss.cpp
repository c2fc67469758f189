/*
 * The library window for MOSS programs: a category list on the left, the programs of the category
 * shown on the right, and menus, drops and clicks that become calls to the MossLibrary. The
 * library holds the data and the window only mirrors it: when the library calls its Changed hook,
 * Refresh copies names, counts, current row and status back. Grid rows are filled through WriteRow
 * as they are needed. Library rows count from 1 and grid rows from 0, so each crossing adds or
 * subtracts one. While filling_ is set, the cell handlers ignore signals caused by the window's
 * own writing.
 */
#include "moss/ui/lib_moss.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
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
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/ui/global_windows.h"
#include "moss/moss_library.h"
#include "moss/ui/moss_library_widgets.h"
#include "moss/ui/phan_moss.h"

namespace pel {
namespace {

using ui::NameFromBytes;
using ui::TextFromBytes;

constexpr int kNumberBand = 390;  // twips: the number column, where a drag exchanges rows

}  // namespace

// The order matters: the frame creates the grids and the rename box, BuildMenus needs that box,
// and the hooks are set before WindowLoaded so that changes reported from there on reach this
// window. The first Refresh comes last, when columns and headers exist.
Lib_MOSS::Lib_MOSS(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::Lib_MOSS,
                   .Close = ClosePolicy::HideWhileOpen,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = kShortcutLibMoss}),
      app_(app),
      lib_(app.MossLib()) {
  setWindowFlag(Qt::Window);
  setObjectName("Lib_MOSS");

  LibraryFrameDescription d;
  d.Panels = {"&File", " &Add Current Program", "&Edit"};
  d.Look = LibraryFrameDescription::PanelLook::Raised;
  d.Strip = true;
  d.Checks = {{"Auto write", "Checking this allows you to write when you click send", false}};
  d.Left = LibraryFrameDescription::LeftPane::Categories;
  d.LeftName = "CatGrid";
  d.BodySpacing = Px(60);
  d.Kind = LibraryFrameDescription::GridKind::Library;
  d.GridColumns = 4;
  d.StatusKind = LibraryFrameDescription::Status::StatusBarLabel;
  d.StatusName = "Stat";
  d.Rename = LibraryFrameDescription::RenameEnds::ReturnOrFocusOut;
  d.RenameName = "ReText";
  LibraryFrame f = BeginLibraryFrame(this, d);
  AutoWrite = f.Checks[0];
  // The three panels keep the order of d.Panels, and the click handlers below rely on it: 0 is
  // File, 1 adds the current program, 2 is Edit.
  std::copy(f.Panels.begin(), f.Panels.end(), mnpFile.begin());
  CatGrid = f.Categories;
  GridX = f.Grid;
  // A table's mouse events go to its viewport and not to the table itself, so the filter for row
  // dragging has to sit there.
  GridX->viewport()->installEventFilter(this);
  rows_ = new ShownRows(GridX, [this](int r) { WriteRow(r); });
  TakeDrops(GridX, [](const QMimeData* m) { return m->hasUrls() || CarriesPrograms(m); }, [this](QDropEvent* e) {
    // Programs dragged from within the application are tried first; otherwise only the first URL
    // counts, and only when it is a local file. Further files in the same drop are ignored.
    if (CarriesPrograms(e->mimeData())) {
      lib_.DropPrograms();
    } else {
      const QList<QUrl> urls = e->mimeData()->urls();
      if (!urls.isEmpty() && urls.front().isLocalFile())
        lib_.FileCommands().Drop(urls.front().toLocalFile().toStdString());
    }
    e->acceptProposedAction();
  });
  EndLibraryFrame(*this, d, f, [this](int row, const std::string& text) { lib_.Rename(row, text); });
  Stat = f.StatusBar;
  StatPanel = f.StatusLabel;
  ReText = f.RenameBox;

  BuildMenus();

  connect(mnpFile[0], &QPushButton::clicked, this, [this] { PopupBelow(mnuFile, mnpFile[0]); });
  connect(mnpFile[1], &QPushButton::clicked, this, [this] { lib_.AddCurrentProgram(); });
  connect(mnpFile[2], &QPushButton::clicked, this, [this] { PopupBelow(PreparedEditMenu(), mnpFile[2]); });
  connect(GridX, &QTableWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PreparedEditMenu()->popup(GridX->viewport()->mapToGlobal(at)); });
  connect(GridX, &QTableWidget::cellClicked, this, [this](int row, int column) { CellClicked(row, column); });
  connect(GridX, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column != 1) return;
    // The cell is made current before the rename box is shown over it; only the name column can be
    // renamed this way.
    GridX->setCurrentCell(row, column);
    ShowRenameOverCell(GridX, ReText);
  });
  MarkCurrentCell(GridX, false, 3);
  connect(CatGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int oldRow, int) {
    // Refresh moves the current cell itself, which fires this signal. Without the filling_ test,
    // that would ask the library to show a category in the middle of a refresh.
    if (filling_ || row < 0) return;
    for (int c = 0; c < 3; ++c) {
      // oldRow is -1 when no cell was current; item() then returns null and nothing is changed.
      if (QTableWidgetItem* old = CatGrid->item(oldRow, c)) {
        QFont f = old->font();
        f.setBold(false);
        old->setFont(f);
      }
    }
    lib_.ShowCategory(row);
  });

  // The key "m" must be the one given to PopupCategoryMenu in CellClicked and erased in the
  // destructor.
  app_.State().Arp.Categories.ProgramTargets["m"] = [this](int n) { changecategory(n); };
  lib_.Changed = [this] { Refresh(); };
  FollowDocument(lib_.FileCommands(),
                 [this] { setWindowTitle(TextFromBytes(lib_.Caption() + lib_.FileCommands().ChangedMark())); });
  // A changed library was asked for before the program decided to quit.
  Unloading = [this] { lib_.WindowUnloaded(); };
  lib_.WindowLoaded();
  Set_BarBk();
  Set_Bar();
  resize(780, 560);
  Refresh();
}

Lib_MOSS::~Lib_MOSS() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  // Both hooks hold a pointer to this window, so leaving them in place would let the library or
  // the category menu call a window that is gone.
  lib_.Changed = nullptr;
  app_.State().Arp.Categories.ProgramTargets.erase("m");
}

void Lib_MOSS::BuildMenus() {
  mnuFile = new QMenu("&File", this);
  // Wraps a library method as a menu action that goes through Command. The member pointer is
  // copied into the returned lambda, because the action runs long after this method and its
  // parameters are gone.
  auto run = [this](void (MossLibrary::*member)()) { return [this, member] { Command(member); }; };
  auto item = [&](QMenu* menu, const QString& caption, void (MossLibrary::*member)()) {
    connect(menu->addAction(caption), &QAction::triggered, this, run(member));
  };
  LibraryFileCommands& files = lib_.FileCommands();
  AddFileCommand(mnuFile, "&New", ReText, files, &LibraryFileCommands::New);
  AddFileCommand(mnuFile, "&Load Library\tCtrl+O", ReText, files, &LibraryFileCommands::LoadLibrary);
  AddFileCommand(mnuFile, "Import Programs\tCtrl+I", ReText, files, &LibraryFileCommands::Import);
  QMenu* from = mnuFile->addMenu("Load Programs &From");
  item(from, "Program Moss Bank &F", &MossLibrary::AddBankF);
  AddFileCommand(mnuFile, "Save\tCtrl+S", ReText, files, &LibraryFileCommands::Save);
  AddFileCommand(mnuFile, "&Save Library As...", ReText, files, &LibraryFileCommands::SaveAs);
  mnuFile->addSeparator();
  connect(mnuFile->addAction("&Exit"), &QAction::triggered, this, [this] { close(); });

  // The callbacks go in by position: copy, paste, cut, delete, sort.
  edit_ = MakeLibraryEditMenu(this, "&Edit", false, "Shift+Del",
                              {run(&MossLibrary::Copy), run(&MossLibrary::PasteAddFromBuffer), run(&MossLibrary::Cut),
                               run(&MossLibrary::Delete), [this] {
                                 // Lives to the end of the lambda, so the wait cursor covers the
                                 // whole sort.
                                 WaitCursor wait;
                                 Command(&MossLibrary::Sort);
                               }});
  mnuEdit = edit_.Menu;
}

// The one-time setup of the category list: widths, headings, numbers and alignment. Names, counts
// and bold type are left to Refresh, as they change with the library.
void Lib_MOSS::Set_BarBk() {
  filling_ = true;
  // The count column takes a four-digit count whole, in the bold of the
  // category shown.
  QFont bold = CatGrid->font();
  bold.setBold(true);
  // Measured with the bold font because bold digits may be wider; the fixed 510 twips is only the
  // lower bound.
  const int countWidth = std::max(Px(510), QFontMetrics(bold).horizontalAdvance("0000") + 12);
  CatGrid->setColumnWidth(0, Px(510));
  CatGrid->setColumnWidth(1, Px(2200));
  CatGrid->setColumnWidth(2, countWidth);
  // The fixed width is the three columns plus 360 twips, so a change to a column width above must
  // be repeated in this sum.
  CatGrid->setFixedWidth(Px(510 + 2200 + 360) + countWidth);
  CatGrid->setHorizontalHeaderLabels({"", " Program Category:", ""});
  for (int c = 0; c < 3; ++c) {
    QTableWidgetItem* h = CatGrid->horizontalHeaderItem(c);
    // A header item may be missing, and colours can't be set without one; the table owns the new
    // item once it is set.
    if (!h) {
      h = new QTableWidgetItem;
      CatGrid->setHorizontalHeaderItem(c, h);
    }
    h->setForeground(ColourFromBbggrr(0xC00000));
    h->setBackground(ColourFromBbggrr(0xC0C0C0));
  }
  for (int r = 0; r < 16; ++r) {
    QTableWidgetItem* n = Cell(CatGrid, r, 0);
    // Two digits with a leading zero: row 0 shows "01" and row 15 shows "16".
    n->setText(QString("%1").arg(r + 1, 2, 10, QChar('0')));
    n->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Cell(CatGrid, r, 1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QTableWidgetItem* count = Cell(CatGrid, r, 2);
    count->setTextAlignment(Qt::AlignCenter);
    count->setForeground(Qt::black);
  }
  filling_ = false;
}

void Lib_MOSS::Set_Bar() {
  // Takes the larger of 390 twips and room for three digits, so a large font doesn't cut the row
  // number. The drag band in eventFilter follows this width.
  GridX->setColumnWidth(0, std::max(Px(390), GridX->fontMetrics().horizontalAdvance("000") + 12));
  GridX->setColumnWidth(1, Px(3000));
  GridX->setColumnWidth(2, Px(360));
  GridX->setColumnWidth(3, Px(510));
  // Must come before the colour loop: setting the labels creates the header items that the loop
  // then colours.
  GridX->setHorizontalHeaderLabels({"", TextFromBytes(app_.Profile().ModelName + " Programs"), "Cat", "Send"});
  GridX->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  for (int c = 0; c < 4; ++c)
    if (QTableWidgetItem* h = GridX->horizontalHeaderItem(c)) h->setForeground(ColourFromBbggrr(0xC00000));
}

// Copies the library's whole state into the window and can be called at any time after the
// constructor has built the grids. It sets filling_ first, because both setCurrentCell calls below
// fire signals that would otherwise act like user input.
void Lib_MOSS::Refresh() {
  filling_ = true;
  StatPanel->setText(TextFromBytes(lib_.StatusText));
  const int shown = lib_.CurrentCategory();
  const int bold = lib_.HighlightedCategory;
  for (int r = 0; r < 16; ++r) {
    Cell(CatGrid, r, 1)->setText(NameFromBytes(lib_.CategoryName(r)));
    Cell(CatGrid, r, 2)->setText(QString::number(lib_.Count(r)));
    for (int c = 0; c < 3; ++c) {
      QTableWidgetItem* item = Cell(CatGrid, r, c);
      QFont f = item->font();
      // Up to two rows are bold: the category shown and the one the library highlights, which may
      // be another.
      f.setBold(r == shown || r == bold);
      item->setFont(f);
    }
  }
  if (CatGrid->currentRow() != shown) CatGrid->setCurrentCell(shown, 1);

  const int rows = static_cast<int>(lib_.Shown().size());
  GridX->setUpdatesEnabled(false);
  // Any row of the category shown may have changed: the rows with cells
  // are written again, the others when they come into view.
  rows_->Update(rows);
  // CurrentRow counts from 1, so 5 selects grid row 4. A value of 0 or one past the last row
  // leaves the grid's current cell alone.
  if (lib_.CurrentRow >= 1 && lib_.CurrentRow <= rows) {
    const int row = lib_.CurrentRow - 1;
    // currentColumn is -1 when nothing is current, so it is raised to 0 to give a valid cell.
    if (GridX->currentRow() != row) GridX->setCurrentCell(row, std::max(0, GridX->currentColumn()));
  }
  GridX->setUpdatesEnabled(true);
  filling_ = false;
}

// Fills one grid row from the record at the same position in the library's shown list. A new row
// gets all four cells with their look, an existing one only new texts.
void Lib_MOSS::WriteRow(int r) {
  const auto& records = lib_.Shown();
  const std::size_t i = static_cast<std::size_t>(r);
  // A row the grid still holds while it goes has no record.
  if (r < 0 || i >= records.size()) return;
  // RowNumbers may be shorter than the list of records; such a row gets a blank number.
  const QString number = i < lib_.RowNumbers.size() ? TextFromBytes(lib_.RowNumbers[i]) : QString();
  // The name is the first 16 bytes of the record.
  const QString name = NameFromBytes(records[i].substr(0, 16));
  // A row's cells keep their look: only the number and the name may differ
  // (a text set again unchanged costs nothing).
  if (QTableWidgetItem* numberCell = GridX->item(r, 0)) {
    numberCell->setText(number);
    Cell(GridX, r, 1)->setText(name);
    return;
  }
  // Made once, at the first row written, and shared by all later rows; a pixmap can't be made
  // before the GUI application exists, so it must not become a namespace-level constant.
  static const QPixmap send = SendCellPicture();
  auto* numberCell = new QTableWidgetItem(number);
  numberCell->setTextAlignment(Qt::AlignCenter);
  numberCell->setForeground(ColourFromBbggrr(0xC00000));
  GridX->setItem(r, 0, numberCell);
  GridX->setItem(r, 1, new QTableWidgetItem(name));
  // The category cell holds no text and serves as a target: a click on it opens the category menu.
  auto* category = new QTableWidgetItem;
  category->setTextAlignment(Qt::AlignCenter);
  GridX->setItem(r, 2, category);
  auto* sendCell = new QTableWidgetItem;
  sendCell->setData(Qt::DecorationRole, send);
  sendCell->setForeground(ColourFromBbggrr(0x808080));
  sendCell->setBackground(ColourFromBbggrr(0xC0C0C0));
  GridX->setItem(r, 3, sendCell);
}

// Activate runs after the window is shown, and may hide it again at once when the library doesn't
// allow it.
void Lib_MOSS::ShowWindow() {
  FrameWindow::ShowWindow();
  Activate();
}

void Lib_MOSS::Activate() {
  if (!lib_.AutoWriteAllowed()) {
    hide();
    return;
  }
  AutoWrite->setText(TextFromBytes(lib_.AutoWriteCaption()));
  AutoWrite->setEnabled(true);
  // Activation is the moment to catch up with changes made in other windows, so the refresh isn't
  // limited to changes of the library.
  Refresh();  // the category names follow the global data
}

void Lib_MOSS::changeEvent(QEvent* event) {
  // Qt sends this event both when the window gains and when it loses activation, hence the second
  // test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
  QWidget::changeEvent(event);
}

void Lib_MOSS::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  KeepLeastSize(this, {0, Px(6000)});
  // The space kept from the name column is the width of the other three columns plus 360 twips;
  // 1500 twips is passed as the least width.
  FitNameColumn(GridX, GridX->columnWidth(0) + GridX->columnWidth(2) + GridX->columnWidth(3) + Px(360), Px(1500));
}

void Lib_MOSS::Command(void (MossLibrary::*member)()) { RunLibraryCommand(ReText, GridX, lib_, member); }

QMenu* Lib_MOSS::PreparedEditMenu() {
  // The selection is taken first, because PrepareEditMenu decides from the library's state what
  // the menu offers.
  TakeSelection(GridX, lib_);
  const MossLibraryEditMenu m = lib_.PrepareEditMenu();
  // The tab makes Qt show the rest of the text in the menu's shortcut column.
  edit_.Paste->setText(ui::NameFromBytes(m.PasteCaption) + "\tCtrl+V");
  return edit_.Enable(m);
}

void Lib_MOSS::MenuShort(int key) {
  // While a name is being edited the keys belong to the rename box, and a shortcut must not act on
  // the programs.
  if (ReText->isVisible()) return;
  TakeSelection(GridX, lib_);
  // Keeps the low seven bits, which also puts the key in the range tolower accepts, and passes a
  // lower-case letter: 'C' (67) arrives as 'c' (99).
  lib_.MENUSHORT(static_cast<char>(std::tolower(key & 0x7F)));
}

void Lib_MOSS::changecategory(int n) {
  TakeSelection(GridX, lib_);
  lib_.changecategory(n);
}

void Lib_MOSS::CellClicked(int row, int column) {
  if (filling_ || row < 0) return;
  TakeSelection(GridX, lib_);
  const Bytes* record = lib_.RecordAt(row + 1);
  // A click on a row without a full-size program record does nothing, so neither the category menu
  // nor Send sees a partial one.
  if (!record || record->size() != static_cast<std::size_t>(form::kMossProgram)) return;
  if (column == 2) {
    // Narrows the library's selection to the clicked row before the menu opens; the chosen
    // category comes back through changecategory.
    lib_.CurrentRow = lib_.SelectionEnd = row + 1;
    const QRect cell = GridX->visualItemRect(GridCell(GridX, row, column));
    PopupCategoryMenu(app_, false, "m", GridX->viewport()->mapToGlobal(cell.bottomLeft()));
  } else if (column == 3) {
    lib_.Send(row + 1, AutoWrite->isChecked());
  }
}

// Follows a drag in the number column: a press notes the row, moves show the two names, and the
// release swaps them. Each event still goes on to the base class, so the grid's own selection
// keeps working.
bool Lib_MOSS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GridX->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A drag starts only with the left button inside the number column. The same band is
        // tested in all three events, so a change to its width must be made in each of them.
        dragging_ = e->button() == Qt::LeftButton && e->pos().x() > 0 && e->pos().x() < std::max(Px(kNumberBand), GridX->columnWidth(0));
        const int row = GridX->rowAt(e->pos().y());
        // Stored counting from 1, as SwapRows expects: a press on grid row 4 gives 5.
        dragFrom_ = row >= 0 ? row + 1 : 1;
        break;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (dragging_ && (e->buttons() & Qt::LeftButton) && e->pos().x() > 0 && e->pos().x() < std::max(Px(kNumberBand), GridX->columnWidth(0))) {
          GridX->viewport()->setCursor(Qt::SizeVerCursor);
          const int to = GridX->rowAt(e->pos().y());
          auto nameAt = [this](int row) {
            const QTableWidgetItem* item = GridCell(GridX, row, 1);
            return item ? item->text() : QString();
          };
          StatPanel->setText(" " + nameAt(dragFrom_ - 1) + " <-> " + nameAt(to));
        } else if (dragging_) {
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
          // Letting go outside the number column cancels the exchange. A plain click inside it
          // arrives here as well, with both rows the same.
          if (e->pos().x() > 0 && e->pos().x() < std::max(Px(kNumberBand), GridX->columnWidth(0))) {
            const int to = GridX->rowAt(e->pos().y());
            lib_.SwapRows(dragFrom_, to >= 0 ? to + 1 : 1);
          }
        }
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Registers how to make the two windows, without making them. The factories keep a reference to
// app and a copy of the owner pointer, so both must still exist whenever a window is asked for;
// the owner becomes the Qt parent, which deletes its children.
void InstallMossLibraryWindows(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::Lib_MOSS, [&app, owner]() -> ManagedWindow* { return new Lib_MOSS(app, owner); });
  app.Windows().SetFactory(WindowId::Phan_MOSS, [&app, owner]() -> ManagedWindow* { return new Phan_MOSS(app, owner); });
}

}  // namespace pel
