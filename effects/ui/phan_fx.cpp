/*
 * Runs the effect library window: a library grid on the left, a source grid on the right that
 * lists the effect systems of an instrument bank or a file, and a send cell on each row of both.
 * Library edits go to the library object, whose change hook redraws the affected rows; the grid is
 * never edited directly. The source grid mirrors a list of records by row number, which copying,
 * dragging and sending all index. The grid last clicked or focused decides where the edit commands
 * act. Grid row numbers start at 0, library row numbers at 1.
 */
#include "effects/ui/phan_fx.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/grid_utilities.h"
#include "app/key_routing.h"
#include "app/prompts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/hand_grid.h"
#include "app/ui/key_event_router.h"
#include "app/ui/library_frame.h"
#include "app/ui/library_grid.h"
#include "app/ui/shown_rows.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "app/ui/value_controls.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "effects/ui/tri_mfx.h"
#include "midi/transfers.h"

namespace pel {
namespace {

// The picture is made on the first call and shared by the send cells. A pixmap needs a running
// QApplication, so it must not become a global that is built at program start.
const QPixmap& SendPicture() {
  static const QPixmap picture = SendCellPicture();
  return picture;
}

QTableWidgetItem* SendCell() {
  auto* item = DraggableCell("", Qt::AlignCenter);
  item->setData(Qt::DecorationRole, SendPicture());
  item->setForeground(ColourFromBbggrr(0x808080));
  item->setBackground(ColourFromBbggrr(0xC0C0C0));
  item->setToolTip("Send");
  return item;
}

// Draws the grids as the library grids look: the current cell in its own
// colour rather than the selection's, and the send picture centred.
class GridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    // The current cell loses its selected state so that the background set by CellEntered shows
    // instead of the selection colour.
    if (view && view->currentIndex() == index) opt.state &= ~QStyle::State_Selected;
    const QVariant picture = index.data(Qt::DecorationRole);
    if (!picture.canConvert<QPixmap>()) {
      QStyledItemDelegate::paint(painter, opt, index);
      return;
    }
    initStyleOption(&opt, index);
    if (view && view->currentIndex() == index) opt.state &= ~QStyle::State_Selected;
    // The style would draw the picture at the left of the cell. Taking the icon and its feature
    // flag out leaves the style only the background and text, and the picture is then drawn once,
    // centred in the cell.
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    const QPixmap pm = picture.value<QPixmap>();
    painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, pm.size(), option.rect), pm);
  }
};

std::string TypeText(const std::vector<std::string>& names, int type) {
  // A type past the end of the name list still shows its number, with an empty name. A negative
  // type becomes a huge unsigned number in the cast and ends up the same way.
  const std::string name = static_cast<std::size_t>(type) < names.size() ? names[static_cast<std::size_t>(type)] : "";
  return " " + Digits3(type) + " " + name;
}

}  // namespace

// The order of the set-up matters. Both grids must exist before the event filters go in, as
// eventFilter reads both pointers on every event, and libraryRows_ must exist before the first
// ShowLibraryRows, which works through it. The hooks on the library and on the transfer object
// capture this window, so they have to be taken back when it goes.
PhanFX::PhanFX(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::PhanFX,
                   .Esc = EscAction::Hide,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Visible,
                   .ShortcutNumber = kShortcutPhanFx}),
      app_(app),
      lib_(app.EffectLib()) {
  setAcceptDrops(false);
  SetWindowOwnKeys(this, {Qt::Key_Escape});
  resize(1150, 620);
  setMinimumHeight(Px(2610));
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);

  auto* bar = new QHBoxLayout;
  // The index in this list is used throughout the window: 0 opens the file menu, 1 opens the
  // destination menu and carries the chosen destination as its caption, 2 opens the edit menu.
  const char* captions[] = {"&File", " MFX SYSTEM", "&Edit"};
  for (int i = 0; i < 3; ++i) {
    mnpFile_[i] = new QPushButton(captions[i], this);
    mnpFile_[i]->setFocusPolicy(Qt::NoFocus);
  }
  bar->addWidget(new QLabel("Effect List:", this));
  bar->addWidget(mnpFile_[0]);
  bar->addWidget(mnpFile_[2]);
  bar->addSpacing(16);
  bar->addWidget(new QLabel("Send Destination:", this));
  bar->addWidget(mnpFile_[1]);
  bar->addSpacing(16);
  // Source buttons: each internal program bank and the GM bank, each internal
  // combination bank.
  const ModelProfile& p = app_.Profile();
  // The loop runs one step past the last program bank, and that extra index is the GM bank. With
  // five program banks, b = 0 to 4 gives PA to PE and b = 5 gives PGM. ListBank finds a bank's
  // button by its place in sourceButtons_, so the program buttons must stay ahead of the
  // combination buttons.
  for (int b = 0; b <= p.ProgramBankCount; ++b) {
    const bool gm = b == p.ProgramBankCount;
    const std::string letter = gm ? "GM" : std::string(1, static_cast<char>('A' + b));
    auto* btn = new QPushButton("P" + QString::fromStdString(letter), this);
    btn->setToolTip(QString::fromStdString("Prog Bank " + letter));
    btn->setFocusPolicy(Qt::NoFocus);
    btn->setMaximumWidth(44);
    connect(btn, &QPushButton::clicked, this, [this, b] { ListBank(b, false); });
    bar->addWidget(btn);
    sourceButtons_.push_back(btn);
  }
  for (int b = 0; b < p.CombiBankCount; ++b) {
    const std::string letter(1, static_cast<char>('A' + b));
    auto* btn = new QPushButton("C" + QString::fromStdString(letter), this);
    btn->setToolTip(QString::fromStdString("Combi Bank " + letter));
    btn->setFocusPolicy(Qt::NoFocus);
    btn->setMaximumWidth(44);
    connect(btn, &QPushButton::clicked, this, [this, b] { ListBank(b, true); });
    bar->addWidget(btn);
    sourceButtons_.push_back(btn);
  }
  auto* fileBtn = new QPushButton("File", this);
  fileBtn->setToolTip("Insert FX from File");
  fileBtn->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(fileBtn);
  bar->addStretch(1);
  top->addLayout(bar);

  auto* types = new QHBoxLayout;
  for (auto*& l : fxLab_) {
    l = new QLabel(this);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(220);
    types->addWidget(l);
  }
  types->addStretch(1);
  top->addLayout(types);

  auto* grids = new QGridLayout;
  auto* library = new HandGrid(0, 3, this);
  gridX_ = library;
  gridY_ = new HandGrid(0, 2, this);
  // The keys are where the eye is: on the library's current row when the
  // window takes them.
  (new ShownSlotKeys(this))->Add(library);
  label_ = new QLabel("Multi Effects:", this);
  grids->addWidget(new QLabel("Library:", this), 0, 0);
  grids->addWidget(label_, 0, 1);
  grids->addWidget(gridX_, 1, 0);
  grids->addWidget(gridY_, 1, 1);
  grids->setColumnStretch(0, 1);
  grids->setColumnStretch(1, 1);
  top->addLayout(grids, 1);
  SetBar();
  SetBarBk();

  auto* bottom = new QHBoxLayout;
  playKeys_ = new QCheckBox("Play Computer Keyboard ", this);
  playKeys_->setFocusPolicy(Qt::NoFocus);
  // Key preview: off, typed keys stay with the grids; on, they play notes
  // wherever they are typed in the window.
  SetKeyPreview(this, false);
  connect(playKeys_, &QCheckBox::toggled, this, [this](bool on) { SetKeyPreview(this, on); });
  auto* exitBtn = new QPushButton("Exit", this);
  stat_ = new QLabel(this);
  // With the Ignored policy a long exchange text in the status label cannot force the window
  // wider.
  stat_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bottom->addWidget(playKeys_);
  bottom->addWidget(stat_, 1);
  bottom->addWidget(exitBtn);
  top->addLayout(bottom);
  connect(exitBtn, &QPushButton::clicked, this, [this] { hide(); });

  reText_ = MakeRenameBox(*this, gridX_, {}, [this](int row, const std::string& text) { Rename(row, text); });

  fileMenu_ = new QMenu(this);
  connect(fileMenu_->addAction("&New"), &QAction::triggered, this, &PhanFX::NewLibrary);
  QAction* a = fileMenu_->addAction("&Load Library");
  a->setShortcut(QKeySequence("Ctrl+O"));
  connect(a, &QAction::triggered, this, &PhanFX::LoadLibrary);
  a = fileMenu_->addAction("Save");
  a->setShortcut(QKeySequence("Ctrl+S"));
  connect(a, &QAction::triggered, this, [this] { Save(); });
  connect(fileMenu_->addAction("&Save Library As..."), &QAction::triggered, this, [this] { SaveAs(); });
  connect(fileMenu_->addAction("&Exit"), &QAction::triggered, this, [this] { hide(); });

  edit_ = MakeLibraryEditMenu(this, "", true, "Shift+Del",
                              {[this] { Copy(); }, [this] { PasteAdd(); }, [this] { Cut(); }, [this] { Delete(); },
                               [this] { Sort(); }});

  destMenu_ = new QMenu(this);
  connect(destMenu_->addAction("MFX SYSTEM"), &QAction::triggered, this, [this] { SetSendTarget(0); });
  const char* subs[] = {"MFX ins ->", "MFX 1 ->", "MFX 2 ->"};
  // Destinations are numbered 1 + 3 * s + i, with 0 kept for the whole system: the third item (i =
  // 2) of the second submenu (s = 1) is 6. SetSendTarget takes the number apart again, so both
  // must change together.
  for (int s = 0; s < 3; ++s) {
    QMenu* sub = destMenu_->addMenu(subs[s]);
    const char* items[] = {s == 0 ? "MFX Ins" : "MFX ins", "MFX 1", "MFX 2"};
    for (int i = 0; i < 3; ++i)
      connect(sub->addAction(items[i]), &QAction::triggered, this, [this, s, i] { SetSendTarget(1 + 3 * s + i); });
  }
  connect(mnpFile_[0], &QPushButton::clicked, this, [this] { PopupBelow(fileMenu_, mnpFile_[0]); });
  connect(mnpFile_[1], &QPushButton::clicked, this, [this] { PopupBelow(destMenu_, mnpFile_[1]); });
  connect(mnpFile_[2], &QPushButton::clicked, this, [this] {
    // The flags follow the order of the menu's actions: copy, paste, cut, delete, sort. Copying
    // works in either grid, the others only in the library. Pasting also needs a complete copied
    // record, and sorting needs no current row.
    const bool lib = activeGrid_ == 0;
    const bool dataRow = ActiveTable()->currentRow() >= 0;
    PopupBelow(edit_.Enable({dataRow, lib && copyFx_.size() >= kEffectLibraryRecordSize, lib && dataRow, lib && dataRow, lib}),
               mnpFile_[2]);
  });

  connect(gridX_, &QTableWidget::cellClicked, this, [this](int r, int c) { GridClicked(0, r, c); });
  connect(gridY_, &QTableWidget::cellClicked, this, [this](int r, int c) { GridClicked(1, r, c); });
  connect(gridX_, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
    if (c == 1) ShowRenameOverCell(gridX_, reText_);
  });
  connect(gridX_, &QTableWidget::currentCellChanged, this,
          [this](int r, int c, int pr, int pc) { CellEntered(0, r, c, pr, pc); });
  connect(gridY_, &QTableWidget::currentCellChanged, this,
          [this](int r, int c, int pr, int pc) { CellEntered(1, r, c, pr, pc); });
  for (QTableWidget* t : {gridX_, gridY_}) {
    // The grid is passed as the delegate's parent for two reasons: GridDelegate::paint looks up
    // the current cell through parent(), and the table does not take ownership of a delegate, so
    // the parent is what deletes it.
    t->setItemDelegate(new GridDelegate(t));
    t->installEventFilter(this);
    t->viewport()->installEventFilter(this);
    t->viewport()->setAcceptDrops(true);
  }
  label_->installEventFilter(this);
  GridFocused(0);

  lib_.WindowLoaded();
  // ShownRows hands over grid rows counted from 0, while WriteLibraryRow takes library rows
  // counted from 1.
  libraryRows_ = new ShownRows(gridX_, [this](int r) { WriteLibraryRow(r + 1); });
  ShowLibraryRows(ChangedRows::All());
  // Every change of the library (an edit here, a file command here or at
  // quit while the window is loaded) is shown, in the rows it changed.
  lib_.Changed = [this](const ChangedRows& changed) { ShowLibraryRows(changed); };
  FollowDocument(lib_.FileCommands(), [this] {
    setWindowTitle(QString::fromStdString(lib_.Caption() + lib_.FileCommands().ChangedMark()));
  });
  // The main window's close-all: the window goes for good, the library
  // stays for the run.
  Unloading = [this] {
    lib_.WindowUnloaded();
    if (OwnsItsHooks()) lib_.Changed = nullptr;
  };
  // The source grid follows the image bank it lists.
  app_.Transfer().WindowLinks().ImageBankChanged = [this](bool combi, int bank) {
    // Other banks may change without disturbing the list. After a file has been loaded listedBank_
    // is -1, so a change of a bank does not replace the file's rows.
    if (bank == listedBank_ && combi == listedCombi_) ListBank(bank, combi);
  };
}

// Both hooks hold a pointer to this window and would be called on a destroyed object if they
// stayed. They are cleared only while the window still owns them.
PhanFX::~PhanFX() {
  if (!OwnsItsHooks()) return;
  app_.Transfer().WindowLinks().ImageBankChanged = nullptr;
  lib_.Changed = nullptr;
}

void PhanFX::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  lib_.Visible = true;
}

void PhanFX::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  lib_.Visible = false;
}

std::string PhanFX::Model() const { return app_.Profile().ModelName; }

QTableWidget* PhanFX::ActiveTable() const { return activeGrid_ == 0 ? gridX_ : gridY_; }

void PhanFX::SetBar() {
  gridX_->setHorizontalHeaderLabels({"", QString::fromStdString(Model() + " Effect System"), "Send"});
  gridX_->verticalHeader()->hide();
  // The divisions give 26 pixels for the number column and 34 for the send column. The name column
  // is set to stretch below, so it takes the remaining width whatever is set here.
  gridX_->setColumnWidth(0, 390 / 15);
  gridX_->setColumnWidth(1, 4390 / 15);
  gridX_->setColumnWidth(2, 510 / 15);
  gridX_->horizontalHeader()->setStretchLastSection(false);
  gridX_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  gridX_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridX_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridX_->verticalHeader()->setDefaultSectionSize(18);
}

void PhanFX::SetBarBk() {
  gridY_->setHorizontalHeaderLabels({QString::fromStdString(Model() + " Effect System"), "Send"});
  gridY_->verticalHeader()->hide();
  gridY_->setColumnWidth(0, 2200 / 15 * 3);
  gridY_->setColumnWidth(1, 510 / 15);
  gridY_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  gridY_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridY_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridY_->verticalHeader()->setDefaultSectionSize(18);
}

// Row counts from 1 as in the library, the table item from 0, and the number shown is also row -
// 1, so the first record is numbered 0. A row without a record is left alone.
void PhanFX::WriteLibraryRow(int row) {
  const Bytes* record = lib_.RecordAt(row);
  if (!record) return;
  const int t = row - 1;
  const std::string label = record->substr(0, kEffectLabelSize);
  // A row's number and send cell stay what they are: only the label may
  // differ (a text set again unchanged costs nothing).
  if (QTableWidgetItem* cell = gridX_->item(t, 1)) {
    cell->setText(ui::TextFromBytes(label));
    return;
  }
  auto* num = DraggableCell(std::to_string(row - 1), Qt::AlignCenter);
  num->setForeground(QColor(0x00, 0x00, 0xC0));
  gridX_->setItem(t, 0, num);
  gridX_->setItem(t, 1, DraggableCell(label));
  gridX_->setItem(t, 2, SendCell());
}

void PhanFX::ShowLibraryRows(const ChangedRows& changed) {
  libraryRows_->Update(static_cast<int>(lib_.List().size()), changed);
}

// Loading waits until the rename box is closed, because the box belongs to a row of the list that
// the load would replace.
void PhanFX::LoadLibrary() {
  if (reText_->isVisible()) return;
  lib_.FileCommands().LoadLibrary();
}

void PhanFX::NewLibrary() { lib_.FileCommands().New(); }

bool PhanFX::Save() { return lib_.FileCommands().Save(); }

bool PhanFX::SaveAs() { return lib_.FileCommands().SaveAs(); }

bool PhanFX::LibraryChanged() const { return lib_.IsChanged(); }

std::string PhanFX::LibraryFileName() const { return lib_.FileName(); }

// The row passed on and the row returned both count from 1: with grid row 2 current, 3 goes in,
// and a result of 5 makes grid row 4 current. With no current row 0 is passed. A result of 0 or
// less leaves the selection alone, and a missing current column falls back to the label column.
void PhanFX::AddRecords(const std::vector<Bytes>& records) {
  // Before the current row (the header counts as row 1); the row after the
  // last one added becomes current.
  const int row = lib_.AddRecords(records, gridX_->currentRow() + 1);
  // The new current row is the selection, whatever keys are held.
  if (row > 0)
    gridX_->setCurrentCell(row - 1, gridX_->currentColumn() < 0 ? 1 : gridX_->currentColumn(),
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Finds the far end of the selection as seen from the current row. For selected rows 2 to 5 it
// gives 5 when row is 2, and 2 when row is 5, so the result can lie above the row. With only the
// row itself selected it gives the row back; with several separate ranges the last end that
// differs wins.
int PhanFX::SelectionEnd(QTableWidget* t, int row) const {
  int end = row;
  for (const auto& r : t->selectedRanges()) {
    if (r.topRow() != row) end = r.topRow();
    if (r.bottomRow() != row) end = r.bottomRow();
  }
  return end;
}

void PhanFX::Copy() {
  if (reText_->isVisible()) return;
  QTableWidget* t = ActiveTable();
  const int row = t->currentRow();
  if (row < 0) return;
  const std::vector<Bytes>& items = activeGrid_ == 0 ? lib_.List() : sourceList_;
  if (static_cast<std::size_t>(row) >= items.size()) return;
  // The current row's record is always kept here, and copyItems_ is filled only for a range. Both
  // are copies, so a paste still works after the source grid has been filled with something else.
  copyFx_ = items[static_cast<std::size_t>(row)];
  const int end = SelectionEnd(t, row);
  if (end != row)
    CopyCollectionRange(row + 1, end + 1, items, copyItems_);
  else
    copyItems_.clear();
}

void PhanFX::PasteAdd() {
  if (reText_->isVisible() || copyFx_.size() < kEffectLibraryRecordSize || activeGrid_ != 0) return;
  // An empty copyItems_ means that a single row was copied, and that record is in copyFx_.
  if (copyItems_.size() < 2)
    AddRecords({copyFx_});
  else
    AddRecords(copyItems_);
}

void PhanFX::Cut() {
  // The grid is checked before Copy because Copy also works in the source grid: without the check,
  // a cut there would overwrite the copied records and delete nothing.
  if (activeGrid_ != 0 || reText_->isVisible()) return;
  Copy();
  Delete();
}

void PhanFX::Delete() {
  if (reText_->isVisible() || activeGrid_ != 0) return;
  const int row = gridX_->currentRow();
  if (row < 0) return;
  // The second row can be smaller than the first. With grid row 4 current and the selection
  // reaching up to row 2, the call is Delete(5, 3).
  lib_.Delete(row + 1, SelectionEnd(gridX_, row) + 1);
}

void PhanFX::Sort() {
  WaitCursor wait;
  // While hidden, the grid does not repaint for the rows that the sort rewrites.
  gridX_->hide();
  lib_.Sort();
  gridX_->show();
}

void PhanFX::Exchange(int a, int b) { lib_.Exchange(a, b); }

void PhanFX::Rename(int row, const std::string& text) { lib_.Rename(row, text); }

void PhanFX::ShowTypes(const std::string& record) {
  const auto& names = app_.State().Names.EffectTypeNames;
  // Positions count from 1 within the whole record. The first is byte 17 of the effect system that
  // GridClicked cuts out from byte 81: 81 + 17 - 1 = 97. As in MfxBlockType, the byte is taken
  // modulo 128, so 130 shows as type 2.
  const int pos[] = {97, 121, 141};
  for (int i = 0; i < 3; ++i)
    fxLab_[i]->setText(ui::TextFromBytes(TypeText(names, rec::Get(record, pos[i]) % 128)));
}

// A click on any cell of a row shows the row's three effect types; only a click in the send
// column, 2 in the library and 1 in the source grid, goes on to send. The row is checked against
// the records, not the table, so a row without a record does nothing.
void PhanFX::GridClicked(int grid, int row, int column) {
  GridFocused(grid);
  std::string record;
  if (grid == 0) {
    const Bytes* found = lib_.RecordAt(row + 1);
    if (!found) return;
    record = *found;
  } else {
    if (row < 0 || static_cast<std::size_t>(row) >= sourceList_.size()) return;
    record = sourceList_[static_cast<std::size_t>(row)];
  }
  ShowTypes(record);
  if ((grid == 0 && column == 2) || (grid == 1 && column == 1)) {
    cpFxx_ = rec::Mid(record, 81, static_cast<int>(kEffectSystemSize));
    // The row as the grids number it, or the slot it was listed from.
    std::string source = "The effect system of library row " + std::to_string(row);
    if (grid == 1)
      source = listedBank_ >= 0 ? std::string("The effect system of ") + (listedCombi_ ? "combination " : "program ") +
                                      ImageSlotName(app_.Profile(), !listedCombi_, listedBank_, row)
                                : "The effect of row " + std::to_string(row) + " of " + sourceName_;
    SendEffectSystem(cpFxx_, source);
  }
}

void PhanFX::SendEffectSystem(const std::string& system, const std::string& source) {
  // The pel:: prefix is needed, since this member hides the free function of the same name. The
  // destination is the one last set by SetSendTarget. Only an incomplete source gets a message
  // here.
  switch (pel::SendEffectSystem(app_, system, target_, source)) {
    case EffectSendResult::SourceIncomplete:
      app_.Ui().ShowMessage("This entry does not hold that part of an effect system: nothing was sent.");
      break;
    default: break;
  }
}

void PhanFX::SetSendTarget(int target) {
  if (target < 0 || target > 9) return;
  target_ = target;
  if (target == 0) {
    mnpFile_[1]->setText(" MFX SYSTEM");
    return;
  }
  const char* subs[] = {"MFX ins ->", "MFX 1 ->", "MFX 2 ->"};
  const char* items[] = {"MFX ins", "MFX 1", "MFX 2"};
  // Undoes the numbering of the destination menu: 6 gives s = 5 / 3 = 1 and i = 5 % 3 = 2, which
  // reads "MFX 1 -> MFX 2". Target 0 has already returned above.
  const int s = (target - 1) / 3, i = (target - 1) % 3;
  mnpFile_[1]->setText(QString(" ") + subs[s] + " " + (s == 0 && i == 0 ? "MFX Ins" : items[i]));
}

void PhanFX::FillSource(const std::vector<std::string>& texts, std::vector<Bytes> items) {
  gridY_->hide();
  sourceList_ = std::move(items);
  // Setting the count to 0 first throws away the old cells, so nothing of a longer or older list
  // is left. Row n of the grid must always show record n of sourceList_, since clicks, copies and
  // drops look the record up by grid row.
  gridY_->setRowCount(0);
  gridY_->setRowCount(static_cast<int>(texts.size()));
  for (int t = 0; t < static_cast<int>(texts.size()); ++t) {
    gridY_->setItem(t, 0, DraggableCell(texts[static_cast<std::size_t>(t)]));
    gridY_->setItem(t, 1, SendCell());
  }
  gridY_->show();
}

void PhanFX::ListBank(int bank, bool combi) {
  const auto& names = app_.State().Names.EffectTypeNames;
  const bool le = app_.Profile().IsLE();
  std::vector<std::string> texts;
  std::vector<Bytes> items;
  for (int i = 0; i < 128; ++i) {
    const Bytes& record = combi ? app_.Image().Combi(bank, i) : app_.Image().Program(bank, i);
    Bytes item = BankSourceItem(names, record, i, combi, le);
    // The label has to be taken before the record is moved into the list on the next line.
    texts.push_back(item.substr(0, kEffectLabelSize));
    items.push_back(std::move(item));
  }
  FillSource(texts, std::move(items));
  listedBank_ = bank;
  listedCombi_ = combi;
  // Combination buttons come after the program banks and the GM button. With five program banks,
  // combination bank 1 has button 5 + 1 + 1 = 7.
  const int n = combi ? app_.Profile().ProgramBankCount + 1 + bank : bank;
  QString tip = n >= 0 && static_cast<std::size_t>(n) < sourceButtons_.size() ? sourceButtons_[static_cast<std::size_t>(n)]->toolTip()
                                                                              : QString();
  label_->setText("Effect " + tip + ":");
}

void PhanFX::Load_FX_Files(const std::string& path) {
  WaitCursor wait;
  std::error_code ec;
  // On failure the size comes back as a huge number, so the error code is tested first. A file
  // must be a whole number of records long or have the one all-data size, and both kinds must stay
  // under the upper limit.
  const auto size = std::filesystem::file_size(path, ec);
  // A file that cannot be an effect file is not read at all.
  if (ec || (size != kAllDataEffectFileSize && size % kEffectFileRecordSize != 0) || size >= 3571658) {
    app_.Ui().ShowMessage("No Effects Loaded!");
    return;
  }
  Bytes content;
  std::optional<EffectFileItems> items;
  std::string why;
  // If the file cannot be read, the reason stays empty and the plain message is shown. The grid is
  // filled only after a successful parse, so a failed load leaves the previous list in place.
  if (ReadWholeFile(path, content)) items = ParseEffectFile(app_.State().Names.EffectTypeNames, content, &why);
  if (!items) {
    // An effect of another form than the program's is not listed: no send
    // could take it.
    app_.Ui().ShowMessage(why.empty() ? "No Effects Loaded!"
                                      : path + "\nThis file holds an effect of another form: " + why +
                                            ".\nNo Effects Loaded!");
    return;
  }
  FillSource(items->RowTexts, std::move(items->Items));
  // The value -1 marks a list that came from a file: GridClicked then names the file as the
  // source, and the bank hook leaves the list alone.
  listedBank_ = -1;
  sourceName_ = path;
  label_->setText(QString::fromStdString(Model() + " System Effect From File:"));
  label_->setToolTip(QString::fromStdString(path));
}

void PhanFX::MENUSHORT(int key) {
  // Only the low byte of the key counts, and letters are matched in either case.
  const int k = key & 0xFF;
  if (k == 46) {
    Delete();
    return;
  }
  switch (std::tolower(k)) {
    case 'o': LoadLibrary(); break;
    case 's': Save(); break;
    case 'c': Copy(); break;
    case 'x': Cut(); break;
    case 'v': PasteAdd(); break;
    default: break;
  }
}

void PhanFX::keyPressEvent(QKeyEvent* e) {
  // The Edit menu's Delete key.
  if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ShiftModifier && !e->isAutoRepeat()) {
    // Key repeats are left out, so holding the key down deletes once instead of eating through the
    // library.
    Delete();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Keeps one dark cell across both grids: the cell just left goes back to light grey, the new one
// turns dark, and the other grid's current cell is lightened too. Each lookup is tested because
// the old row and column are -1 when there was no current cell before.
void PhanFX::CellEntered(int grid, int row, int column, int oldRow, int oldColumn) {
  QTableWidget* t = grid == 0 ? gridX_ : gridY_;
  QTableWidget* other = grid == 0 ? gridY_ : gridX_;
  if (QTableWidgetItem* old = GridCell(t, oldRow, oldColumn)) old->setBackground(ColourFromBbggrr(0xC0C0C0));
  if (QTableWidgetItem* now = GridCell(t, row, column)) now->setBackground(ColourFromBbggrr(0x808080));
  if (QTableWidgetItem* theirs = GridCell(other, other->currentRow(), other->currentColumn()))
    theirs->setBackground(ColourFromBbggrr(0xC0C0C0));
}

void PhanFX::GridFocused(int grid) {
  // ActiveTable and the edit commands go by this value; the box frame shows the user which grid it
  // is.
  activeGrid_ = grid;
  gridX_->setFrameShape(grid == 0 ? QFrame::Box : QFrame::NoFrame);
  gridY_->setFrameShape(grid == 1 ? QFrame::Box : QFrame::NoFrame);
}

// Handles row exchange by dragging in the number strip: the press notes the row, moves show the
// two labels in the status line, and the release exchanges them. These steps return false so that
// the table still does its own selecting; only the right button's press is consumed.
bool PhanFX::LibraryMouse(QEvent* event) {
  auto* me = static_cast<QMouseEvent*>(event);
  const QPoint at = me->position().toPoint();
  // The row-number strip at the grid's left edge.
  const bool inStrip = gridX_->columnAt(at.x()) == 0 && at.x() < Px(390);
  auto label = [this](int row) {
    const QTableWidgetItem* item = row >= 1 ? GridCell(gridX_, row - 1, 1) : nullptr;
    return item ? item->text() : QString();
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      GridFocused(0);
      const int row = gridX_->rowAt(at.y());
      // Counts from 1; a press below the last row counts as row 1.
      pressRow_ = row < 0 ? 1 : row + 1;
      exchanging_ = me->button() == Qt::LeftButton;
      if (me->button() == Qt::RightButton) {
        if (row >= 0) gridX_->setCurrentCell(row, std::max(0, gridX_->columnAt(at.x())));
        // Going through the button opens the menu by the same handler as a normal click, which
        // works out afresh which actions are enabled. The row under the mouse has been made
        // current just before, so the actions apply to it.
        mnpFile_[2]->click();
        return true;
      }
      return false;
    }
    case QEvent::MouseMove: {
      if (exchanging_ && (me->buttons() & Qt::LeftButton) && inStrip) {
        gridX_->viewport()->setCursor(Qt::SizeVerCursor);
        // Below the last row rowAt gives -1, so the label is asked for row 0 and comes back empty.
        stat_->setText(" " + label(pressRow_) + " <-> " + label(gridX_->rowAt(at.y()) + 1));
      } else {
        gridX_->viewport()->unsetCursor();
        stat_->clear();
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      if (me->button() != Qt::LeftButton) return false;
      const bool was = exchanging_;
      exchanging_ = false;
      gridX_->viewport()->unsetCursor();
      if (!was || !inStrip) return false;
      const int end = gridX_->rowAt(at.y());
      if (end < 0) return false;  // the header row: nothing to exchange
      const int rows = gridX_->rowCount();
      // Pressing on grid row 2 and releasing on grid row 5 calls Exchange(3, 6). Releasing on the
      // row of the press changes nothing.
      const int from = pressRow_ > rows ? 1 : pressRow_;
      if (from != end + 1) Exchange(from, end + 1);
      return false;
    }
    default: return false;
  }
}

// The drag carries only a text, not the record; DropOnLibrary compares that text and takes the
// data from sourceList_. The call returns only when the drag has ended, and the modal scope lasts
// just as long. The drag object owns the mime data.
void PhanFX::StartDrag(QWidget* from, const char* format, const QString& text) {
  auto* drag = new QDrag(from);
  auto* mime = new QMimeData;
  mime->setData(format, text.toUtf8());
  drag->setMimeData(mime);
  ModalScope modal(app_.Windows());
  drag->exec(Qt::CopyAction);
}

bool PhanFX::SourceMouse(QObject* watched, QEvent* event) {
  auto* me = static_cast<QMouseEvent*>(event);
  const QPoint at = me->position().toPoint();
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == label_) {
      dragFrom_ = me->button() == Qt::LeftButton ? label_ : nullptr;
    } else {
      GridFocused(1);
      // Rows are dragged from the strip at the grid's left edge.
      dragFrom_ = me->button() == Qt::LeftButton && at.x() < Px(300) ? gridY_ : nullptr;
    }
    dragStart_ = at;
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    dragFrom_ = nullptr;
    return false;
  }
  if (event->type() != QEvent::MouseMove || !dragFrom_ || !(me->buttons() & Qt::LeftButton)) return false;
  // A small movement during a click is not a drag. The distance is the sum of both directions: 6
  // across and 5 down count as 11.
  if ((at - dragStart_).manhattanLength() < QApplication::startDragDistance()) return false;
  QWidget* from = dragFrom_;
  // Cleared before the drag starts, because the button's release then ends the drag and may never
  // arrive here; a pointer left set would start another drag on a later move.
  dragFrom_ = nullptr;
  if (from == label_) {
    StartDrag(label_, kLabelDragFormat, label_->text());
  } else if (QTableWidgetItem* cell = gridY_->currentItem()) {
    StartDrag(gridY_, kGridDragFormat, cell->text());
  }
  return true;
}

// Adds either the current source row or, for a drag of the label, the whole source list. Both ways
// need a current source row with a complete record. The dragged text must equal the text still
// shown in this window, so a drag from a list that has since been replaced, with another text,
// adds nothing.
void PhanFX::DropOnLibrary(const QMimeData* mime) {
  const int row = gridY_->currentRow();
  const int column = gridY_->currentColumn();
  if (row < 0 || static_cast<std::size_t>(row) >= sourceList_.size() || (column != 0 && column != 1)) return;
  if (sourceList_[static_cast<std::size_t>(row)].size() < kEffectLibraryRecordSize) return;
  if (mime->hasFormat(kGridDragFormat)) {
    const QTableWidgetItem* cell = gridY_->currentItem();
    if (cell && QString::fromUtf8(mime->data(kGridDragFormat)) == cell->text())
      AddRecords({sourceList_[static_cast<std::size_t>(row)]});
    return;
  }
  if (mime->hasFormat(kLabelDragFormat) && QString::fromUtf8(mime->data(kLabelDragFormat)) == label_->text()) {
    WaitCursor wait;
    gridX_->hide();
    AddRecords(sourceList_);
    gridX_->show();
  }
}

// Takes events ahead of the grids. Focus changes are only noted and passed on, mouse events stop
// here only when their handler returns true, and drag and drop events over a grid are always
// consumed so that the table's own drop handling does not answer them.
bool PhanFX::eventFilter(QObject* watched, QEvent* event) {
  const bool onX = watched == gridX_ || watched == gridX_->viewport();
  const bool onY = watched == gridY_ || watched == gridY_->viewport();
  const QEvent::Type type = event->type();
  if (type == QEvent::FocusIn && (onX || onY)) GridFocused(onX ? 0 : 1);
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
  if (mouse && watched == gridX_->viewport() && LibraryMouse(event)) return true;
  if (mouse && (watched == gridY_->viewport() || watched == label_) && SourceMouse(watched, event)) return true;
  if ((type == QEvent::DragEnter || type == QEvent::DragMove) && (onX || onY)) {
    auto* de = static_cast<QDropEvent*>(event);
    const QMimeData* mime = de->mimeData();
    // Files are welcome over both grids, rows and the label only over the library. One cast serves
    // both event types, as Qt derives the enter and move events from QDropEvent.
    const bool wanted = mime->hasUrls() || (onX && (mime->hasFormat(kGridDragFormat) || mime->hasFormat(kLabelDragFormat)));
    if (wanted)
      de->acceptProposedAction();
    else
      de->ignore();
    return true;
  }
  if (type == QEvent::Drop && (onX || onY)) {
    auto* de = static_cast<QDropEvent*>(event);
    const QMimeData* mime = de->mimeData();
    if (mime->hasUrls() && !mime->urls().isEmpty()) {
      // Only the first of several dropped files is used. Over the source grid it is listed as a
      // source; over the library it is opened as a library.
      const std::string path = mime->urls().first().toLocalFile().toStdString();
      if (onY) {
        Load_FX_Files(path);
      } else {
        // A library dropped over a changed one: the changes are offered a
        // save first, and stay when that save did not happen.
        lib_.FileCommands().Drop(path);
      }
    } else if (onX) {
      DropOnLibrary(mime);
    }
    de->acceptProposedAction();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void InstallEffectLibraryWindow(Application& app, QWidget* owner) {
  // The id is the one that the constructor hands to FrameWindow, so the window list finds the
  // window under the same id that creates it.
  app.Windows().SetFactory(WindowId::PhanFX, TopLevelFactory<PhanFX>(app, owner));
}

}  // namespace pel
