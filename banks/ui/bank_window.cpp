#include "banks/ui/bank_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/conversation.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/main_services.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/grid_routines.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/library_grid.h"
#include "app/ui/menus_window.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "banks/copy_buffers.h"
#include "banks/file_commands.h"
#include "banks/slot_writes.h"
#include "midi/edit_buffer_asks.h"
#include "banks/working_store.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_property.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/ui/global_windows.h"
#include "files/editor_part_sends.h"
#include "files/part_files.h"
#include "midi/edit_buffer_documents.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "moss/moss_editor.h"
#include "moss/ui/moss_window.h"
#include "param_lists/parameter_lists.h"
#include "param_lists/ui/list_par.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_progedit.h"

namespace pel {
namespace {

constexpr int kWideColumn = 2355;
constexpr int kNarrowColumn = 720;
constexpr int kGridNumberColumn = 515;
constexpr int kGridNameColumn = 1800;
constexpr int kPanelHeight = 20;
constexpr const char* kSlotMime = kBankSlotMimeType;

QString Q(std::string_view s) { return ui::TextFromBytes(s); }
// Names and categories: bytes outside printable text show as blanks.
QString N(std::string_view s) { return ui::NameFromBytes(s); }

}  // namespace

// The pixels of a column width in twips. A wide column shows a slot number
// and a whole name in this font, however small the designed width.
int ColumnPixels(const QWidget* w, int twips) {
  if (twips != kWideColumn) return twips / kTwipsPerPixel;
  // Wide enough for the current slot's number and name in bold, with the
  // cells' margins.
  QFont bold = w->font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  const int needed = fm.horizontalAdvance("A000") + 16 + fm.horizontalAdvance("INITIAL PROGRAM W") + 8 +
                     w->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
  return std::max(twips / kTwipsPerPixel, needed);
}

// ---------------------------------------------------------------------------
// BankPanel

BankPanel::BankPanel(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
}

void BankPanel::mousePressEvent(QMouseEvent* event) {
  setFrameShadow(QFrame::Sunken);
  QLabel::mousePressEvent(event);
}

void BankPanel::mouseReleaseEvent(QMouseEvent* event) {
  setFrameShadow(QFrame::Raised);
  QLabel::mouseReleaseEvent(event);
  if (rect().contains(event->position().toPoint())) emit Clicked();
}

// ---------------------------------------------------------------------------
// BankGrid

BankGrid::BankGrid(BankWindow& window, int bank, QWidget* parent)
    : HandGrid(128, 2, parent), window_(window), bank_(bank) {
  setObjectName(QString("PrGrid%1").arg(bank));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(16);
  FitColumns();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setDragEnabled(false);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setShowGrid(true);
  connect(this, &HandGrid::CellPicked, this, [this](int row, int) { window_.GridPicked(bank_, row); });
}

void BankGrid::FitColumns() {
  // The number column as designed, or wide enough for "A000" in the bold of
  // the current slot, with the cell's margins; the name column takes the
  // rest of the grid.
  QFont bold = font();
  bold.setBold(true);
  const int number = std::max(kGridNumberColumn / kTwipsPerPixel, QFontMetrics(bold).horizontalAdvance("A000") + 16);
  setColumnWidth(0, number);
  setColumnWidth(1, std::max(kGridNameColumn / kTwipsPerPixel / 2, viewport()->width() - number));
}

void BankGrid::resizeEvent(QResizeEvent* event) {
  HandGrid::resizeEvent(event);
  FitColumns();
}

void BankGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The popup of the slot under the pointer. The current cell stays where
    // it is: a right click selects nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) window_.GridRightPressed(bank_, index.row(), event->globalPosition().toPoint());
    event->accept();
    return;
  }
  pressed_ = event->button() == Qt::LeftButton;
  pressAt_ = event->position().toPoint();
  HandGrid::mousePressEvent(event);
}

void BankGrid::mouseReleaseEvent(QMouseEvent* event) {
  // The right button's press opened the popup; its release is not a click.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  HandGrid::mouseReleaseEvent(event);
}

void BankGrid::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse's context menu is the slot popup, opened at the press.
  if (event->reason() == QContextMenuEvent::Mouse) event->accept();
}

void BankGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || !(event->buttons() & Qt::LeftButton) || currentRow() < 0) return;
  if ((event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
  pressed_ = false;
  if (!window_.StartSlotDrag(bank_, currentRow())) return;
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  mime->setData(kSlotMime, QByteArray::number(bank_));
  drag->setMimeData(mime);
  {
    // A drop's question may end inside the drag's loop: windows it unloads
    // wait until the drag is over.
    ModalScope modal(window_.Registry());
    drag->exec(Qt::MoveAction);
  }
  // A drop elsewhere (a library, outside the windows) ends the drag too.
  window_.EndSlotDrag();
}

void BankGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && index.isValid()) window_.GridDoubleClicked(bank_, index.row());
}

void BankGrid::focusInEvent(QFocusEvent* event) {
  // A grid taking the focus (from a rename box hidden, the slot popup, its
  // window activated, a Tab) selects nothing: HandGrid hands the keys to the
  // grid of the slot shown chosen, that slot current in it.
  HandGrid::focusInEvent(event);
  // (A right press gives the focus with the mouse's reason too: only the
  // left one clicks.)
  window_.GridFocused(bank_, event->reason() == Qt::MouseFocusReason &&
                                 (QGuiApplication::mouseButtons() & Qt::LeftButton));
}

bool BankGrid::focusNextPrevChild(bool next) {
  // Hiding the grid that has the focus (the layouts hide every grid before
  // showing the current bank's) asks it to pass the focus on, which the view
  // takes for a Tab: its current cell would move one slot on. The grid keeps
  // the focus and its cell instead.
  if (!isVisible()) return true;
  return HandGrid::focusNextPrevChild(next);
}

void BankGrid::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() || (event->mimeData()->hasFormat(kSlotMime) && window_.Dragging()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void BankGrid::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(kSlotMime) && window_.Dragging()) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) window_.DragOverSlot(bank_, index.row());
    event->acceptProposedAction();
    return;
  }
  if (event->mimeData()->hasUrls()) {
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

void BankGrid::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasFormat(kSlotMime) && window_.Dragging()) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
      window_.DropOnSlot(bank_, index.row());
    else
      window_.EndSlotDrag();
    event->acceptProposedAction();
    return;
  }
  if (event->mimeData()->hasUrls()) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
      window_.FileDropped(bank_, urls.first().toLocalFile().toStdString());
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

// ---------------------------------------------------------------------------
// BankWindow

BankWindow::BankWindow(Application& app, BankKind kind, MainCommandLinks commands, QWidget* parent)
    : QMainWindow(parent),
      // Loaded once and kept: closing only hides it, and a mode change hides
      // it whenever the mode left is its own.
      FrameWindow(this, app.Windows(),
                  {.Id = kind == BankKind::Programs ? WindowId::BANKS_Prg : WindowId::BANKS_Cmb,
                   .Esc = EscAction::None,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = kind == BankKind::Programs ? kShortcutBanksPrg : kShortcutBanksCmb}),
      app_(app),
      model_(app, kind),
      commands_(std::move(commands)) {
  const ModeNumbers& m = app.Profile().Modes;
  playMode_ = kind == BankKind::Programs ? m.Program : m.Combi;
  editMode_ = kind == BankKind::Programs ? m.ProgramEdit : m.CombiEdit;
}

BankWindow::~BankWindow() { StopFollowingFocus(); }

void BankWindow::StopFollowingFocus() { QObject::disconnect(focusWatch_); }

void BankWindow::BuildWindow() {
  const bool programs = model_.Programs();
  // The caption says so while the edit buffer holds an edit not written.
  EditBufferDocument* buffer = &app_.EditBuffer(programs);
  FollowDocument(*buffer, [this, programs, buffer] {
    setWindowTitle(QString(programs ? "Program" : "Combi Banks") + Q(buffer->ChangedMark()));
  });
  body_ = new QWidget(this);
  setCentralWidget(body_);
  BuildToolbar();
  BuildColumns();
  BuildMenus();
  MoreB = new QScrollBar(Qt::Horizontal, body_);
  MoreB->setObjectName("MoreB");
  MoreB->setRange(0, std::max(0, ColumnCount() - 2));
  MoreB->setPageStep(1);
  connect(MoreB, &QScrollBar::valueChanged, this, [this] { PlaceBanks(playMode_); });
  BNList = new QListWidget(body_);
  BNList->setObjectName("BNList");
  BNList->hide();
  BNList->installEventFilter(this);
  CloseOnEsc(BNList);
  connect(BNList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { BankListClicked(BNList->row(item)); });
  CatGrid = new QTableWidget(0, 5, body_);
  CatGrid->setObjectName("CatGrid");
  CatGrid->horizontalHeader()->hide();
  CatGrid->verticalHeader()->hide();
  CatGrid->verticalHeader()->setDefaultSectionSize(16);
  CatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CatGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  CatGrid->hide();
  connect(CatGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { CatGridDoubleClicked(row); });
  CatGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(CatGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const int row = CatGrid->rowAt(pos.y());
    if (row < 0) return;
    CatGrid->setCurrentCell(row, 0);
    const int bank = [&] {
      int b = CatGrid->item(row, 3) ? CatGrid->item(row, 3)->text().toInt() : 0;
      if (model_.Programs() && b > app_.Profile().ProgramBankCount) b -= 10;
      return b;
    }();
    const int number = CatGrid->item(row, 0) ? CatGrid->item(row, 0)->text().right(3).toInt() : 0;
    if (bank < 0 || bank >= ColumnCount()) return;
    // The row's slot popup; the current bank and slot, and the category
    // listing on show, stay as they are.
    GridRightPressed(bank, number, CatGrid->viewport()->mapToGlobal(pos), bank);
  });
  // The pages taking the focus put the instrument in the edit mode (the
  // combination page only while the editor is in it); the mode of the
  // editor stays as it is.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    QWidget* pages = EditPages();
    if (!pages || !now || !pages->isAncestorOf(now) || (old && pages->isAncestorOf(old))) return;
    if (app_.State().Run.ApplyingReceivedData) return;
    if (!model_.Programs() && app_.State().Edit.CurrentMode != editMode_) return;
    app_.Midi().SendModeChange(editMode_);
  });
  resize(1000, 640);
}

void BankWindow::BuildToolbar() {
  SSTool = new QFrame(body_);
  SSTool->setObjectName("SSTool");
  static_cast<QFrame*>(SSTool)->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* bar = new QHBoxLayout(SSTool);
  bar->setContentsMargins(4, 2, 4, 2);
  bar->setSpacing(4);
  auto button = [this, bar](const QString& caption, const char* name, const QString& tip) {
    auto* b = new QPushButton(caption, SSTool);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(b);
    return b;
  };
  const bool programs = model_.Programs();
  RecMen = button("MIDI", "RecMen", "Midi menu");
  PBnCom = new BankPanel(SSTool);
  PBnCom->setObjectName("PBnCom");
  PBnCom->setMinimumWidth(120);
  PBnCom->setFrameShadow(QFrame::Sunken);
  connect(static_cast<BankPanel*>(PBnCom), &BankPanel::Clicked, this, [this] { ShowBankList(); });
  bar->addWidget(PBnCom);
  CurSndN = new QLabel(programs ? "A001" : "A001", SSTool);
  CurSndN->setObjectName("CurSndN");
  CurSndN->setMinimumWidth(44);
  CurSndN->setAlignment(Qt::AlignCenter);
  bar->addWidget(CurSndN);
  curSndT_ = new BankPanel(SSTool);
  curSndT_->setObjectName(programs ? "CurSndT" : "CurMltT");
  curSndT_->setFrameShadow(QFrame::Sunken);
  curSndT_->setMinimumWidth(170);
  curSndT_->setToolTip("Click to rename");
  connect(curSndT_, &BankPanel::Clicked, this, [this] { StartRename(); });
  bar->addWidget(curSndT_);
  ReText = new QLineEdit(SSTool);
  ReText->setObjectName("ReText");
  ReText->setMaxLength(16);
  ReText->hide();
  SetOwnsKeys(ReText);
  // Esc: the name stays as it was.
  EditBox(ReText, BoxEnds::ReturnOrFocusOut, [this] { EndRename(); }, [this] { HideRenameBox(); });
  sEdit_ = button(programs ? "Edit" : "EDIT", "SEdit", programs ? "Program edit / program banks" : "Combination edit / combination banks");
  connect(sEdit_, &QPushButton::clicked, this, [this] { SEditClicked(); });
  cat_ = button("", "Cat", "Category");
  cat_->setMinimumWidth(130);
  connect(cat_, &QPushButton::clicked, this, [this] {
    PopupCategoryMenu(app_, !model_.Programs(), "", cat_->mapToGlobal(QPoint(0, cat_->height())));
  });
  if (programs) {
    SSnap = button("SNAP", "SSnap", "Add Snap Shot");
    connect(SSnap, &QPushButton::clicked, this, [this] { app_.Keyboard().AddSnapshot(); });
  }
  SSCommandmx = button("LIB", "SSCommandmx", programs ? "Program Library" : "Combination Library");
  SSCommandPh = button("PHANTOM", "SSCommandPh", programs ? "Program Phantom Banks" : "Combination Phantom Banks");
  SSHelp = button("?", "SSHelp", "Help");
  connect(SSHelp, &QPushButton::clicked, this, [this] {
    const int mode = app_.State().Edit.CurrentMode;
    const bool programs = model_.Programs();
    if (mode == playMode_) ShowHelpTopic(programs ? 20 : 29);
    if (mode == editMode_) ShowHelpTopic(programs ? 26 : 32);
  });
  bar->addStretch(1);
  connect(RecMen, &QPushButton::clicked, this, [this] {
    UpdateMenus();
    mnuMidi->popup(RecMen->mapToGlobal(QPoint(0, RecMen->height())));
  });
}

void BankWindow::BuildColumns() {
  const int count = model_.ColumnCount();
  // The keys are where the eye is: on the grid of the current slot.
  keys_ = new ShownSlotKeys(this, [this] { return ShownSlot(); });
  columnWidths_.assign(21, kWideColumn);
  for (int i = 0; i < count; ++i) {
    auto* panel = new BankPanel(body_);
    panel->setObjectName(QString("BnPanel%1").arg(i));
    panel->setText(Q(model_.PanelCaption(i)));
    connect(panel, &BankPanel::Clicked, this, [this, i] { CollapseColumn(i); });
    panels_.push_back(panel);
    auto* grid = new BankGrid(*this, i, body_);
    grids_.push_back(grid);
    keys_->Add(grid);
    FillGrid(i);
    // Bank F takes part only with an EXB-MOSS board.
    if (model_.IsMoss(i)) grid->setEnabled(app_.Config().MossBoardPresent);
  }
  if (model_.Programs()) {
    const int gm = app_.Profile().ProgramBankCount;
    GMPanel = new QPushButton("g", panels_[static_cast<std::size_t>(gm)]);
    GMPanel->setObjectName("GMPanel");
    GMPanel->setToolTip("GM variation banks");
    GMPanel->setFocusPolicy(Qt::NoFocus);
    GMPanel->setGeometry(2, 2, 18, kPanelHeight - 4);
    connect(GMPanel, &QPushButton::clicked, this, [this] {
      ShowGmMenu(GMPanel->mapToGlobal(QPoint(0, GMPanel->height())), "Prg");
    });
  }
}

void BankWindow::FillGrid(int bank) {
  BankGrid* grid = PrGrid(bank);
  const bool wasVisible = grid->isVisible();
  grid->setUpdatesEnabled(false);
  const int gm = model_.IsGm(bank) ? app_.State().Edit.CurrentGmVariation : 0;
  for (int row = 0; row < 128; ++row) {
    auto* number = new QTableWidgetItem(Q(model_.SlotText(bank, row)));
    number->setTextAlignment(Qt::AlignCenter);
    grid->setItem(row, 0, number);
    auto* name = new QTableWidgetItem(N(model_.SlotName(bank, row, gm)));
    name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setItem(row, 1, name);
  }
  grid->setUpdatesEnabled(true);
  if (bank == boldBank_) SetBold(boldBank_, boldRow_);
  grid->setVisible(wasVisible || !isVisible());
}

void BankWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  const bool programs = model_.Programs();
  const std::vector<BankWindowModel::MenuItem> items = model_.BankMenuItems();
  auto bankMenu = [&](QMenu* menu, std::vector<QAction*>& actions, const std::function<void(int)>& run) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      QAction* a = menu->addAction(Q(items[i].Caption));
      a->setVisible(items[i].Visible);
      const int index = static_cast<int>(i);
      connect(a, &QAction::triggered, this, [run, index] { run(index); });
      actions.push_back(a);
    }
  };
  const char* noun = programs ? "Program" : "Combination";
  auto manager = [this](const std::function<void()>& command, WindowId fallback) {
    if (command)
      command();
    else
      ShowWindowOfId(fallback);
  };

  // File
  mnuFile = bar->addMenu("&File");
  bankMenu(mnuFile->addMenu("&Initialize"), mnuiSB, [this](int b) { InitializeBank(b); });
  bankMenu(mnuFile->addMenu(QString("Load %1 Bank To").arg(noun)), mnuloSB, [this](int b) { LoadBank(b); });
  bankMenu(mnuFile->addMenu(QString("Save %1 Bank").arg(noun)), mnusvSB, [this](int b) { SaveBank(b); });
  mnuFile->addSeparator();
  connect(mnuFile->addAction(QString("Load Single %1").arg(noun)), &QAction::triggered, this, [this] { LoadSingle(); });
  connect(mnuFile->addAction(QString("Save Single %1").arg(noun)), &QAction::triggered, this, [this] { SaveSingle(); });
  mnuFile->addSeparator();
  mnuPrgLib = mnuFile->addAction(programs ? "Program Li&brary" : "Combination Li&brary");
  mnuPhS = mnuFile->addAction(programs ? "Program P&hantom Banks" : "Combination P&hantom Banks");
  auto library = [this, programs] {
    if (!programs) return ShowWindowOfId(WindowId::Lib_CMB);
    ShowWindowOfId(model_.IsMoss(app_.State().Edit.CurrentProgramBank) ? WindowId::Lib_MOSS : WindowId::Lib_PRG);
  };
  auto phantom = [this, programs] {
    if (!programs) return ShowWindowOfId(WindowId::Phan_CMB);
    ShowWindowOfId(model_.IsMoss(app_.State().Edit.CurrentProgramBank) ? WindowId::Phan_MOSS : WindowId::Phan_PRG);
  };
  connect(mnuPrgLib, &QAction::triggered, this, library);
  connect(mnuPhS, &QAction::triggered, this, phantom);
  connect(SSCommandmx, &QPushButton::clicked, this, library);
  connect(SSCommandPh, &QPushButton::clicked, this, phantom);
  mnuFile->addSeparator();
  connect(mnuFile->addAction("&Load All Triton Data\tCtrl+L"), &QAction::triggered, this,
          [this, manager] { manager(commands_.LoadAllData, WindowId::Tri_Load); });
  connect(mnuFile->addAction("&Save All Triton Data\tCtrl+S"), &QAction::triggered, this, [this] {
    if (commands_.SaveAllData)
      commands_.SaveAllData();
    else
      SavePartToFile(app_, app_.Image(), 0, kKindImageSave);
  });
  connect(mnuFile->addAction("&Triton Bank Manager\tCtrl+B"), &QAction::triggered, this,
          [this, manager] { manager(commands_.BanksManager, WindowId::Tri_Load); });
  connect(mnuFile->addAction("&PCG Manager\tCtrl+W"), &QAction::triggered, this,
          [this, manager] { manager(commands_.PcgManager, WindowId::Cnt_PCG); });
  if (programs)
    connect(mnuFile->addAction("P&atch View"), &QAction::triggered, this,
            [this, manager] { manager(commands_.PatchViewer, WindowId::PatchView); });
  mnuFile->addSeparator();
  // Esc does not close a bank window (its keys play the PC keyboard), so
  // its Exit names no key.
  connect(mnuFile->addAction("&Exit"), &QAction::triggered, this, [this] { hide(); });

  // Edit
  mnuEdit = bar->addMenu("&Edit");
  connect(mnuEdit->addAction(QString("&Copy %1\tCtrl+C").arg(noun)), &QAction::triggered, this, [this] { CopyCurrent(); });
  mnuPaste = mnuEdit->addAction(programs ? "&Paste\tCtrl+V" : "&Paste Combination\tCtrl+V");
  connect(mnuPaste, &QAction::triggered, this, [this] { PasteCurrent(); });
  connect(mnuEdit->addAction(QString("Initialize %1\tCtrl+I").arg(noun)), &QAction::triggered, this,
          [this] { InitializeCurrent(); });
  mnuProperty = mnuEdit->addAction(programs ? "Pr&ogram Property\tCtrl+P" : "C&ombination Property\tCtrl+P");
  connect(mnuProperty, &QAction::triggered, this, [this] { ShowProperty(); });
  mnuEdit->addSeparator();
  mnuPar = mnuEdit->addAction("Parameter List");
  connect(mnuPar, &QAction::triggered, this, [this] { ShowParameterListWindow(app_); });

  // Display (combinations, edit mode only)
  if (!programs) {
    mnuDisplay = bar->addMenu("&Display");
    mnuFlow = mnuDisplay->addAction("Signal Flow\tCtrl+F");
    mnuMixer = mnuDisplay->addAction("Mixer\tCtrl+M");
  }

  // Mode
  mnuMode = bar->addMenu("M&ode");
  const char* modes[3] = {"&PROGRAM\tF3", "&COMBINATION\tF4", "&SEQUENCER\tF5"};
  for (int i = 0; i < 3; ++i)
    connect(mnuMode->addAction(modes[i]), &QAction::triggered, this, [this, i] { app_.Modes().SelectMode(i); });

  // Midi
  mnuMidi = bar->addMenu("&Midi");
  QMenu* receive = mnuMidi->addMenu("&Receive Bank");
  bankMenu(receive, mnuRB, [this](int b) { ReceiveBank(b); });
  receive->addSeparator();
  mnuRSA = receive->addAction(programs ? "All Program Banks" : "All Combination Banks");
  connect(mnuRSA, &QAction::triggered, this, [this] { ReceiveBank(0, true); });
  QMenu* transmit = mnuMidi->addMenu("&Transmit Bank");
  bankMenu(transmit, mnuTr, [this](int b) { TransmitBank(b); });
  transmit->addSeparator();
  mnuTRA = transmit->addAction(programs ? "All Program Banks" : "All Combination Banks");
  connect(mnuTRA, &QAction::triggered, this, [this] { ShowTransmitWindow(app_, model_.Programs() ? 28 : 29, 0); });
  mnuMidi->addSeparator();
  connect(mnuMidi->addAction("Receive &All &Data"), &QAction::triggered, this, [this] { ShowReceiveWindow(app_, kTransferAllData); });
  connect(mnuMidi->addAction("Transmit All &Data"), &QAction::triggered, this,
          [this] { ShowTransmitWindow(app_, kTransferAllData, 0); });
  if (!programs) {
    // The combination list's transmission, captioned from its headers.
    QMenu* trn = mnuMidi->addMenu("&Transmit");
    QMenu* channels = trn->addMenu("Channel");
    QAction* all = channels->addAction("All Channels");
    connect(all, &QAction::triggered, this, [this] { app_.Transfer().ListTransmitWindow().ShowMe(-1, 50); });
    mnuTransmit.push_back(all);
    for (int i = 0; i < 8; ++i) {
      QAction* a = channels->addAction(QString("Channel %1").arg(i + 1));
      connect(a, &QAction::triggered, this, [this, i] { app_.Transfer().ListTransmitWindow().ShowMe(0, 50 + i); });
      mnuTransmit.push_back(a);
    }
    app_.Lists().Build(ParameterListKind::Combi);
    const ParameterList& list = app_.Lists().List(ParameterListKind::Combi);
    for (int i = 0; i < 20; ++i) {
      const ParameterListRow* header = list.Row(i);
      QAction* a = trn->addAction(header ? Q(header->Cell(0)) : QString());
      connect(a, &QAction::triggered, this, [this, i] { app_.Transfer().ListTransmitWindow().ShowMe(0, i); });
      mnuTransmit.push_back(a);
    }
  }
  mnuMidi->addSeparator();
  connect(mnuMidi->addAction("&Midi Setup\tF2"), &QAction::triggered, this, [this] { ShowWindowOfId(WindowId::MIDI_IO); });

  // Snapshots (programs)
  if (programs) {
    mnuSnap = bar->addMenu("&Snapshots");
    connect(mnuSnap->addAction("Add Snap Shot\tF7"), &QAction::triggered, this, [this] { app_.Keyboard().AddSnapshot(); });
    connect(mnuSnap->addAction("&View Snapshots\tF8"), &QAction::triggered, this,
            [this] { app_.Keyboard().ShowSnapshots(); });
  }

  // Options
  mnuOptions = bar->addMenu("&Options");
  if (programs) {
    QAction* genetics = mnuOptions->addAction("&PROGRAM GENETICS");
    genetics->setShortcut(QKeySequence("Ctrl+E"));
    connect(genetics, &QAction::triggered, this, [this] { ShowWindowOfId(WindowId::GENE); });
    mnuDRAGP = mnuOptions->addAction("Enable Drag-Drop between banks");
    mnuDRAGP->setCheckable(true);
    connect(mnuDRAGP, &QAction::toggled, this, [this](bool on) { exchangeOnDrop_ = on; });
  }
  mnuOL = mnuOptions->addAction("OFF-LINE");
  mnuOL->setCheckable(true);
  connect(mnuOL, &QAction::triggered, this, [this] {
    if (commands_.ToggleOffline)
      commands_.ToggleOffline();
    else
      app_.RunFlags().OfflineMode = !app_.RunFlags().OfflineMode;
    mnuOL->setChecked(app_.RunFlags().OfflineMode);
  });

  // Tools
  mnuTools = bar->addMenu("&Tools");
  connect(mnuTools->addAction("&Mouse Piano\tF6"), &QAction::triggered, this, [this] { app_.Keyboard().TogglePianoPanel(); });
  // As Ctrl+F6.
  connect(mnuTools->addAction("Triton CC\tCtrl+F6"), &QAction::triggered, this,
          [this] { app_.Keys().OpenContinuousControlsKey(vk::kF6); });
  connect(mnuTools->addAction("&CC Joystick\tShift+F6"), &QAction::triggered, this, [this] { ShowWindowOfId(WindowId::jsk); });
  QAction* separator = mnuTools->addSeparator();
  mnuValve = mnuTools->addAction("Valve Settings");
  connect(mnuValve, &QAction::triggered, this, [this] { ShowWindowOfId(WindowId::ValveSet); });
  separator->setVisible(app_.RunFlags().ExtremeFeatures);
  mnuValve->setVisible(app_.RunFlags().ExtremeFeatures);

  // Help
  mnuHelp = bar->addMenu("&Help");
  connect(mnuHelp->addAction("&Help Contents\tF1"), &QAction::triggered, this, [] { ShowHelpTopic(0); });

  for (QMenu* m : {mnuFile, mnuMidi, mnuEdit, mnuOptions})
    connect(m, &QMenu::aboutToShow, this, [this] { UpdateMenus(); });

  // The slot popup (not on the menu bar).
  mnuPOP = new QMenu("Pop", this);
  mnuCopyP = mnuPOP->addAction("&Copy");
  mnuPasteP = mnuPOP->addAction(programs ? "&Paste" : "&Paste ");
  mnuSaveP = mnuPOP->addAction("&Save");
  mnuLoadP = mnuPOP->addAction(programs ? "&Load Single Program" : "&Load");
  mnuIniP = mnuPOP->addAction(programs ? "&Insert Initial" : "&Insert INITIAL");
  mnuPOP->addSeparator();
  mnuPROP = mnuPOP->addAction(programs ? "Pr&ogram Property" : "C&ombination Property");
  connect(mnuCopyP, &QAction::triggered, this, [this] { PopupCopy(); });
  connect(mnuPasteP, &QAction::triggered, this, [this] { PopupPaste(); });
  connect(mnuSaveP, &QAction::triggered, this, [this] { PopupSave(); });
  connect(mnuLoadP, &QAction::triggered, this, [this] { PopupLoad(); });
  connect(mnuIniP, &QAction::triggered, this, [this] { PopupInsertInitial(); });
  connect(mnuPROP, &QAction::triggered, this, [this] { PopupProperty(); });
}

void BankWindow::UpdateMenus() {
  const ModelProfile& p = app_.Profile();
  if (model_.Programs() && !p.IsLE()) {
    const bool moss = app_.Config().MossBoardPresent;
    for (auto* list : {&mnuiSB, &mnuloSB, &mnusvSB, &mnuRB, &mnuTr})
      if (static_cast<int>(list->size()) > kMossBank) (*list)[kMossBank]->setEnabled(moss);
  }
  // Edit > Paste is offered as the current slot's popup offers it.
  mnuPaste->setEnabled(!model_.PasteRecord(CurrentBank()).empty());
  if (model_.Programs())
    mnuPaste->setText(N("&Paste" + GetProgramCopyName(app_.State().Copies, false)) + "\tCtrl+V");
  else
    mnuPar->setVisible(app_.State().Edit.CurrentMode == editMode_);
  mnuOL->setChecked(app_.RunFlags().OfflineMode);
}

void BankWindow::ShowWindowOfId(WindowId id) {
  if (!app_.Windows().Available(id)) {
    app_.Ui().Beep();
    return;
  }
  app_.Windows().Show(id);
}

std::string& BankWindow::BankFilePath() {
  std::string* shared = model_.Programs() ? commands_.ProgramBankFilePath : commands_.CombiBankFilePath;
  return shared ? *shared : ownBankFilePath_;
}

int BankWindow::CurrentBank() const {
  const EditState& e = app_.State().Edit;
  return model_.Programs() ? e.CurrentProgramBank : e.CurrentCombiBank;
}

int BankWindow::CurrentNumber() const {
  const EditState& e = app_.State().Edit;
  return model_.Programs() ? e.CurrentProgramNumber : e.CurrentCombiNumber;
}

int BankWindow::ShownEditBank() const { return listedBank_ >= 0 ? listedBank_ : CurrentBank(); }

void BankWindow::ShowEditBank(int bank, const QString& caption) {
  if (bank < 0 || bank >= ColumnCount()) return;
  listedBank_ = bank;
  CatGrid->hide();
  for (int i = 0; i < ColumnCount(); ++i) PrGrid(i)->hide();
  PrGrid(bank)->show();
  PBnCom->setText(caption);
}

// ---- Showing and layout ----

void BankWindow::MeShow(int mode) {
  if (mode == editMode_) FitEditSize();
  PlaceBanks(mode);
  ShowWindow();
}

void BankWindow::PlaceBanks(int mode) {
  if (mode != app_.State().Edit.CurrentMode) app_.Modes().SetMode(mode);
  LayOutFor(mode);
  HighlightCurrentSlot();
  // A layout changed: keys left on a grid (or on one it hid) go to the
  // current slot's grid.
  if (keys_) keys_->Give();
}

HandGrid::ShownSlot BankWindow::ShownSlot() const {
  // The current slot, in its bank's grid (the edit layout may show another
  // bank's: then none is shown chosen).
  const int bank = CurrentBank(), number = CurrentNumber();
  if (bank < 0 || bank >= ColumnCount() || number < 0 || number > 127) return {};
  BankGrid* grid = PrGrid(bank);
  return {grid, number, grid->currentRow() == number ? std::max(0, grid->currentColumn()) : 1};
}

void BankWindow::HighlightCurrentSlot() {
  const int bank = CurrentBank(), number = CurrentNumber();
  if (bank < 0 || bank >= ColumnCount() || number < 0 || number > 127) return;
  BankGrid* grid = PrGrid(bank);
  // Only shown: a current cell the program sets selects nothing. The slot
  // is bold as a selection makes it (the window may open on a slot chosen
  // before it was built, as after a put-back).
  if (grid->currentRow() != number) grid->setCurrentCell(number, 1);
  if (bank != boldBank_ || number != boldRow_) SetBold(bank, number);
  ShowOnlyChoice(bank);
}

void BankWindow::ShowOnlyChoice(int bank) {
  // One slot is shown chosen: the other banks' grids keep their current
  // cells (their keys move on from them) but show no choice.
  for (int b = 0; b < ColumnCount(); ++b)
    if (b != bank) PrGrid(b)->clearSelection();
}

void BankWindow::HideRenameBox() {
  // Ended by Return or Esc the keys go back to the renamed slot's grid; ended
  // by the focus leaving, a Tab or a click in another window, they go there
  // too unless the hand put them on another control of the window (a page's
  // box). The grid's focus selects nothing, so that an arrow key then moves
  // on from the slot.
  const bool keys = ReText->hasFocus();
  ReText->hide();
  if (keys_->Shown().Grid) HighlightCurrentSlot();
  keys_->Give(keys);
}

void BankWindow::LayOutFor(int mode) {
  if (!body_) return;
  const int tool = SSTool->sizeHint().height();
  const int w = body_->width(), h = body_->height();
  SSTool->setGeometry(0, 0, w, tool);
  const bool edit = mode == editMode_;
  QWidget* pages = EditPages();
  const int count = ColumnCount();
  if (!edit) {
    // Play mode: every column, scrolled by MoreB.
    app_.Modes().HideModeWindows(editMode_);
    CatGrid->hide();
    BNList->hide();
    sEdit_->setText(model_.Programs() ? "Edit" : "EDIT");
    if (pages) pages->hide();
    if (mnuDisplay) mnuDisplay->menuAction()->setVisible(false);
    const int barHeight = MoreB->sizeHint().height();
    const int gridHeight = std::max(0, h - tool - kPanelHeight - barHeight);
    MoreB->setGeometry(0, h - barHeight, w, barHeight);
    MoreB->show();
    int left = 0;
    for (int i = 0; i < MoreB->value() && i < count; ++i) left -= ColumnPixels(this, columnWidths_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < count; ++i) {
      const int width = ColumnPixels(this, columnWidths_[static_cast<std::size_t>(i)]);
      BnPanel(i)->setGeometry(left, tool, width, kPanelHeight);
      PrGrid(i)->setGeometry(left, tool + kPanelHeight, width, gridHeight);
      BnPanel(i)->show();
      PrGrid(i)->show();
      left += width;
    }
  } else {
    sEdit_->setText("BANKS");
    if (mnuDisplay) mnuDisplay->menuAction()->setVisible(true);
    MoreB->hide();
    const int gridWidth = ColumnPixels(this, kWideColumn);
    const int gridHeight = std::max(0, h - tool);
    for (int i = 0; i < count; ++i) {
      BnPanel(i)->setGeometry(0, tool, gridWidth, kPanelHeight);
      PrGrid(i)->setGeometry(0, tool, gridWidth, gridHeight);
      BnPanel(i)->hide();
      PrGrid(i)->hide();
    }
    const int bank = ShownEditBank();
    if (!CatGrid->isVisible() && bank >= 0 && bank < count) PrGrid(bank)->show();
    CatGrid->setGeometry(0, tool, 4400 / kTwipsPerPixel, gridHeight);
    if (pages) {
      pages->setGeometry(gridWidth + 4, tool, std::max(0, w - gridWidth - 4), gridHeight);
      pages->show();
    }
  }
  if (PBnCom->text().isEmpty() && CurrentBank() < count) PBnCom->setText(BnPanel(CurrentBank())->text());
}

void BankWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  const bool catShown = CatGrid && CatGrid->isVisible();
  LayOutFor(app_.State().Edit.CurrentMode == editMode_ ? editMode_ : playMode_);
  if (catShown) {
    CatGrid->show();
    CatGrid->raise();
  }
}

void BankWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  HighlightCurrentSlot();
}

void BankWindow::CollapseColumn(int bank) {
  if (bank < 0 || bank >= ColumnCount()) return;
  int& width = columnWidths_[static_cast<std::size_t>(bank)];
  width = width == kWideColumn ? kNarrowColumn : kWideColumn;
  // In the edit mode only the width is kept; the play layout shows it.
  if (app_.State().Edit.CurrentMode == editMode_) return;
  PlaceBanks(app_.State().Edit.CurrentMode == playMode_ ? playMode_ : app_.State().Edit.CurrentMode);
  LayOutFor(playMode_);
}

void BankWindow::FitEditSize() {
  // Room for the grid and the pages, within the screen.
  QWidget* pages = EditPages();
  if (!pages) return;
  int pagesWidth = std::max(pages->minimumSize().width(), pages->minimumSizeHint().width());
  if (auto* area = qobject_cast<QScrollArea*>(pages); area && area->widget()) pagesWidth = area->widget()->width() + 24;
  QSize want(ColumnPixels(this, kWideColumn) + 4 + pagesWidth + 8,
             SSTool->sizeHint().height() + menuBar()->sizeHint().height() + 720);
  if (const QScreen* screen = this->screen()) want = want.boundedTo(screen->availableSize());
  resize(size().expandedTo(want));
}

void BankWindow::SEditClicked() {
  if (sEdit_->text().toLower() == "banks") {
    PlaceBanks(playMode_);
    return;
  }
  FitEditSize();
  // The editor opens beside the current slot's bank.
  listedBank_ = -1;
  if (CurrentBank() >= 0 && CurrentBank() < ColumnCount()) PBnCom->setText(BnPanel(CurrentBank())->text());
  PlaceBanks(editMode_);
  if (model_.Programs()) {
    ChangeBank(CurrentBank());
    // The current program is the slot selected: the request is named by it,
    // and unanswered it is said as what asked for it. Its answer replaces
    // the edit buffer: an edit not written is asked for first, as before GET.
    // Off line nothing is asked of the instrument, and nothing will replace
    // the edit: no question.
    const int bank = CurrentBank(), number = CurrentNumber();
    const auto request = [&app = app_, bank, number](const Say& say) {
      const std::uint64_t asked = app.Midi().Gate().Send(say, [&] {
        return app.Midi().RequestDump(sysex::kRequestCurrentProgram, bank, number, "the edit pages were opened");
      });
      app.Talk().SayUnanswered(asked, " Program " + ImageSlotName(app.Profile(), true, bank, number) +
                                          " not received when the edit pages were opened");
    };
    if (app_.RunFlags().OfflineMode)
      request(Say{});
    else
      AskOverEditBuffer(app_, true, "the edit pages do not ask for the current program", request);
  }
}

// ---- Selection ----

void BankWindow::SetBold(int bank, int row) {
  if (boldBank_ >= 0 && boldBank_ < ColumnCount() && boldRow_ >= 0)
    for (int c = 0; c < 2; ++c)
      if (QTableWidgetItem* it = PrGrid(boldBank_)->item(boldRow_, c)) {
        QFont f = it->font();
        f.setBold(false);
        it->setFont(f);
      }
  boldBank_ = bank;
  boldRow_ = row;
  if (bank < 0 || bank >= ColumnCount() || row < 0) return;
  ShowOnlyChoice(bank);
  for (int c = 0; c < 2; ++c)
    if (QTableWidgetItem* it = PrGrid(bank)->item(row, c)) {
      QFont f = it->font();
      f.setBold(true);
      it->setFont(f);
    }
}

void BankWindow::Change_Selection(int bank, int number) {
  if (bank < 0 || bank >= ColumnCount() || number < 0 || number > 127) return;
  // The slot already selected is selected again only while its answer is
  // missing: that answer, when it comes, clears the mark.
  if (bank * 128 + number == CurrentBank() * 128 + CurrentNumber() &&
      !app_.Midi().Selections().SelectsAgain(model_.Programs()))
    return;
  // The edit's write a Yes started is owed: the selection, whose answer
  // would replace the edit, is made once the instrument took it.
  const QPointer<BankWindow> self(this);
  if (model_.SelectionWaitsForWrite(bank, number, [self, bank, number] {
        if (self) self->Change_Selection(bank, number);
      }))
    return;
  SetBold(bank, number);
  listedBank_ = -1;
  PBnCom->setText(BnPanel(bank)->text());
  CurSndN->setText(PrGrid(bank)->item(number, 0) ? PrGrid(bank)->item(number, 0)->text() : QString());
  if (model_.Programs()) {
    if (app_.Windows().Loaded(WindowId::PROP_PRG) && app_.SendHooks().ShowProgramProperty)
      app_.SendHooks().ShowProgramProperty(app_.Image(), model_.ShownBank(bank), number, 0);
  } else if (app_.Windows().Loaded(WindowId::PROP_CMB)) {
    ShowCombiProperty(app_, bank, number);
  }
  const int mode = app_.State().Edit.CurrentMode;
  if (mode != playMode_ && mode != editMode_) return;
  model_.SendSelection(bank, number);
  ChangeBank(bank);
  // SendSelection set the number; the page's ChangeBank the bank.
  if (model_.Programs()) app_.State().Edit.CurrentProgramNumber = number;
  model_.LoadSelectionWhenOffline(bank, number);
}

void BankWindow::GridPicked(int bank, int row) {
  if (row < 0) return;
  if (app_.State().Edit.CurrentMode == editMode_) return;
  Change_Selection(bank, row);
}

void BankWindow::GridDoubleClicked(int bank, int row) {
  if (row < 0) return;
  if (app_.State().Edit.CurrentMode == editMode_) app_.Modes().HideModeWindows(editMode_);
  Change_Selection(bank, row);
}

void BankWindow::GridFocused(int, bool byHand) {
  // A grid clicked in the edit mode puts the instrument in its play mode. The
  // focus a rename box, a popup or the window leaves to it sends nothing.
  if (byHand && app_.State().Edit.CurrentMode == editMode_ && !app_.State().Run.ApplyingReceivedData)
    app_.Midi().SendModeChange(playMode_);
}

void BankWindow::GridRightPressed(int bank, int row, const QPoint& globalPos, int shownBank) {
  if (row < 0) return;
  PreparePopup(bank, row, shownBank);
  mnuPOP->popup(globalPos);
}

// ---- Names and grids from the receive side ----

void BankWindow::RefreshBankGrid(int bank) {
  if (bank < 0 || bank >= ColumnCount()) return;
  FillGrid(bank);
}

void BankWindow::RefreshGridRow(int bank, int number) {
  if (bank < 0 || bank >= ColumnCount() || number < 0 || number > 127) return;
  const int gm = model_.IsGm(bank) ? app_.State().Edit.CurrentGmVariation : 0;
  if (QTableWidgetItem* it = PrGrid(bank)->item(number, 1)) it->setText(N(model_.SlotName(bank, number, gm)));
}

void BankWindow::ShowCurrentName(const std::string& name) { curSndT_->setText(N(name.substr(0, 16))); }

void BankWindow::ShowCurrentSlot() {
  const int bank = CurrentBank(), number = CurrentNumber();
  if (bank < 0 || bank >= ColumnCount() || number < 0 || number > 127) return;
  if (QTableWidgetItem* it = PrGrid(bank)->item(number, 0)) CurSndN->setText(it->text());
}

void BankWindow::ShowCurrentName() {
  const AppState& s = app_.State();
  Bytes name;
  // The current item as it arrived (or was renamed), else the edit buffer's.
  if (model_.Programs())
    name = !s.Edit.CurrentProgram.empty() ? s.Edit.CurrentProgram.substr(0, 16) : s.Program.ProgramEditBuffer->Name;
  else
    name = !s.Edit.CurrentCombi.empty() ? s.Edit.CurrentCombi.substr(0, 16) : s.Combi.CombiEditBuffer->Name;
  ShowCurrentName(name);
}

// ---- Slot drags and file drops ----

WindowRegistry& BankWindow::Registry() const { return app_.Windows(); }

bool BankWindow::StartSlotDrag(int bank, int row) {
  if (!model_.ValidSlot(bank, row)) return false;
  dragSourceBank_ = bank;
  dragSourceNumber_ = row;
  dragging_ = true;
  auto& dragged = model_.Programs() ? app_.State().DraggedPrograms : app_.State().DraggedCombis;
  dragged = {model_.Record(bank, row)};
  return true;
}

void BankWindow::DragOverSlot(int bank, int row) {
  if (!dragging_) return;
  app_.State().Status.StatB = model_.DragStatusText(dragSourceBank_, dragSourceNumber_, bank, row);
}

void BankWindow::DropOnSlot(int bank, int row) {
  if (!dragging_) return;
  dragTargetBank_ = bank;
  dragTargetNumber_ = row;
  const bool enabled = exchangeOnDrop_;
  const int sourceBank = dragSourceBank_, sourceNumber = dragSourceNumber_;
  EndSlotDrag();
  if (!model_.DropExchanges(enabled, sourceBank, sourceNumber, bank, row)) return;
  if (!MayReplaceSlots(app_, model_.Kind(), SlotRoad::Exchange, [&](int b, int n) {
        return (b == sourceBank && n == sourceNumber) || (b == bank && n == row);
      }))
    return;
  QApplication::setOverrideCursor(Qt::DragMoveCursor);
  const BankWindowModel::Exchange result = model_.ExchangeSlots(sourceBank, sourceNumber, bank, row);
  if (result != BankWindowModel::Exchange::Refused) {
    // Either slot may be the current one: it takes the record it now holds.
    CurrentSlotReplaced(app_, model_.Kind(), sourceBank, sourceNumber);
    CurrentSlotReplaced(app_, model_.Kind(), bank, row);
  }
  if (result == BankWindowModel::Exchange::TargetPending) {
    if (ManagedWindow* w = app_.Windows().Get(WindowId::TRM_Z)) {
      if (auto* trm = dynamic_cast<TRM_Z*>(w)) {
        trm->setWindowModality(Qt::ApplicationModal);
        trm->Progress->setValue(50);
      }
      w->ShowWindow();
    }
  }
  PrGrid(bank)->setCurrentCell(row, 1);
  QApplication::restoreOverrideCursor();
}

void BankWindow::EndSlotDrag() {
  dragging_ = false;
  dragSourceBank_ = dragSourceNumber_ = dragTargetBank_ = dragTargetNumber_ = 0;
  app_.State().Status.StatB.clear();
  (model_.Programs() ? app_.State().DraggedPrograms : app_.State().DraggedCombis).clear();
}

void BankWindow::FileDropped(int bank, const std::string& path) {
  // A folder, or a file that cannot be read, says so, as on the main window.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    app_.Ui().ShowMessage(FileUnreadableMessage(path));
    return;
  }
  switch (model_.DropAction(bank, size)) {
    case BankWindowModel::Drop::Nothing: return;
    case BankWindowModel::Drop::LoadBank: {
      Bytes file;
      if (!ReadFileReporting(path, file, kPartFileCap, app_.Ui())) return;
      const ModelProfile& p = app_.Profile();
      // The bank's one reader. Read first: the edit buffer asks only for a
      // file that will be taken.
      const bool programs = model_.Programs();
      const int kind = !programs ? kKindCombiBankLoad : IsMossBank(p, bank) ? kKindMossBankLoad : kKindProgramBankLoad;
      std::vector<Bytes> records;
      std::string message;
      if (!ReadBankRecords(p, kind, bank, path, file, records, message)) {
        app_.Ui().ShowMessage(message);
        return;
      }
      // The image's gate is asked before the edit buffer's question.
      const std::string why =
          programs ? app_.Image().ProgramBankFault(bank, records) : app_.Image().CombiBankFault(bank, records);
      if (!why.empty()) {
        app_.Ui().ShowMessage(PartFileRefusedMessage(p, path, kind, file, why));
        return;
      }
      if (!MayReplaceBank(app_, model_.Kind(), SlotRoad::Load, bank)) return;
      (void)(programs ? app_.Image().PutProgramBank(bank, std::move(records))
                      : app_.Image().PutCombiBank(bank, std::move(records)));
      BankReplaced(app_, model_.Kind(), bank);
      return;
    }
    case BankWindowModel::Drop::AllData:
      if (commands_.OpenDroppedAllDataFile) commands_.OpenDroppedAllDataFile(path, kKindImageLoad);
      return;
  }
}

// ---- Slot popup ----

void BankWindow::PreparePopup(int bank, int row, int shownBank) {
  popupBank_ = bank;
  popupNumber_ = row;
  // The GM column acts on the GM variation it shows.
  popupShownBank_ = shownBank >= 0 ? shownBank : model_.ShownBank(bank);
  const BankWindowModel::Popup p = model_.PopupFor(bank, row, popupShownBank_);
  if (p.Valid) {
    mnuCopyP->setText(N(p.Copy));
    mnuSaveP->setText(N(p.Save));
  }
  mnuCopyP->setEnabled(p.Valid);
  mnuSaveP->setEnabled(p.Valid);
  mnuLoadP->setEnabled(p.Valid && !model_.IsGm(bank));  // the GM bank takes no file
  mnuPasteP->setText(N(p.Paste));
  mnuPasteP->setEnabled(p.PasteEnabled);
  mnuIniP->setEnabled(p.InsertEnabled);
  mnuPROP->setEnabled(true);
}

void BankWindow::PopupCopy() {
  const Bytes& record = model_.ImageRecord(popupShownBank_, popupNumber_);
  if (!model_.FitsSlot(popupBank_, record)) return;
  if (model_.Programs()) {
    CopyProgramToBuffer(app_, record, 0);
  } else {
    CopyCombiToBuffer(app_, record, 0);
  }
}

void BankWindow::PopupPaste() { PasteIntoSlot(app_, model_, popupBank_, popupNumber_); }

void BankWindow::PopupSave() {
  const Bytes record = model_.ImageRecord(popupShownBank_, popupNumber_);
  if (!model_.FitsSlot(popupBank_, record)) return;
  if (model_.Programs())
    SaveSingleProgramFile(app_.FileDialogs(), app_.Ui(), app_.Profile(), record);
  else
    SaveSingleCombiFile(app_.FileDialogs(), app_.Ui(), app_.Profile(), record);
}

void BankWindow::PopupLoad() {
  if (!model_.ValidSlot(popupBank_, popupNumber_) || model_.IsGm(popupBank_)) return;
  if (!MayReplaceSlot(app_, model_.Kind(), SlotRoad::Load, popupBank_, popupNumber_)) return;
  // A record of either form is taken in the slot's form, through the one
  // conversion (a MOSS program only in bank F): any other file says why and
  // the chooser comes back.
  const ModelProfile& p = app_.Profile();
  const bool programs = model_.Programs(), moss = programs && model_.IsMoss(popupBank_);
  const int kind = programs ? (moss ? 38 : 1) : 3;
  const std::string what =
      std::string(programs ? (moss ? "single MOSS program" : "single program") : "single combination") + " of the " +
      p.ModelName;
  Bytes fitted;
  std::string why;
  if (!LoadSingleItemFile(
          app_.FileDialogs(), app_.Ui(), kind, what,
          [&](const Bytes& file) {
            Bytes record;
            if (!(programs ? ParseSingleProgramFile(file, p, record, &why) : ParseSingleCombiFile(file, p, record, &why)))
              return false;
            fitted = model_.ConvertForSlot(popupBank_, record, &why);
            if (fitted.empty()) return false;
            // The slot's bank decides through the image's gate.
            why = programs ? app_.Image().ProgramFault(popupBank_, fitted) : app_.Image().CombiFault(popupBank_, fitted);
            return why.empty();
          },
          nullptr, nullptr, &why))
    return;
  // The popup's slot need not be the current one (a right click selects
  // nothing): the editor takes the file only when it replaced the current
  // slot, and on line once the instrument acknowledged it.
  WriteSlots(app_, model_.Kind(), {{.Record = fitted, .Bank = popupBank_, .Number = popupNumber_, .ByTheUser = true}}, {});
}

void BankWindow::PopupInsertInitial() {
  if (!model_.ValidSlot(popupBank_, popupNumber_) || model_.IsGm(popupBank_)) return;
  if (!MayReplaceSlot(app_, model_.Kind(), SlotRoad::Initialize, popupBank_, popupNumber_)) return;
  // The initial record is written into the instrument's slot, programs and
  // combinations alike: the editor's slot takes it on the ACK (and the
  // editor's current item with it when it is the current slot).
  WriteSlots(app_, model_.Kind(), {{.Record = model_.InitialRecord(popupBank_), .Bank = popupBank_, .Number = popupNumber_, .ByTheUser = true}}, {});
}

void BankWindow::PopupProperty() {
  if (!model_.Programs()) {
    ShowCombiProperty(app_, popupBank_, popupNumber_);
    return;
  }
  if (model_.IsMoss(popupBank_)) return;  // no property window for MOSS programs
  if (app_.SendHooks().ShowProgramProperty)
    app_.SendHooks().ShowProgramProperty(app_.Image(), popupShownBank_, popupNumber_, 0);
}

// ---- Menu bar commands ----

void BankWindow::CopyCurrent() {
  if (model_.Programs())
    CopyProgramToBuffer(app_, {}, 0);
  else
    CopyCombiToBuffer(app_, {}, 0);
}

void BankWindow::PasteCurrent() { PasteIntoSlot(app_, model_, CurrentBank(), CurrentNumber()); }

void BankWindow::InitializeCurrent() {
  const int bank = CurrentBank(), number = CurrentNumber();
  if (model_.IsGm(bank) || !MayReplaceSlot(app_, model_.Kind(), SlotRoad::Initialize, bank, number)) return;
  // The current slot's initial record is written into the instrument's slot
  // as Insert Initial writes it; once the slot holds it, the editor's current
  // item does too.
  WriteSlots(app_, model_.Kind(), {{.Record = model_.InitialRecord(bank), .Bank = bank, .Number = number, .ByTheUser = true}}, {});
}

void BankWindow::ShowProperty() {
  if (!model_.Programs()) {
    const Bytes combi = app_.Combi().BuildCurrentCombi();
    if (!combi.empty()) app_.State().Edit.CurrentCombi = combi;
    ShowCombiProperty(app_, -1, 0);
    return;
  }
  if (model_.IsMoss(CurrentBank())) return;
  const Bytes program = app_.Program().BuildCurrentProgram();
  if (!program.empty()) app_.State().Edit.CurrentProgram = program;
  if (app_.SendHooks().ShowProgramProperty) app_.SendHooks().ShowProgramProperty(app_.Image(), -1, 0, 0);
}

void BankWindow::InitializeBank(int bank) {
  if (bank < 0 || bank >= ColumnCount() || model_.IsGm(bank) || !MayReplaceBank(app_, model_.Kind(), SlotRoad::Initialize, bank)) return;
  if (model_.Programs())
    FillInitialProgramBank(app_.Profile(), app_.Image(), bank);
  else
    FillInitialCombiBank(app_.Profile(), app_.Image(), bank);
  // The grid is rewritten where it stands; the views that follow the bank,
  // and the editor when the current slot lies in it, take the new records.
  BankReplaced(app_, model_.Kind(), bank);
}

void BankWindow::LoadBank(int bank) {
  if (bank < 0 || bank >= ColumnCount() || model_.IsGm(bank) || !MayReplaceBank(app_, model_.Kind(), SlotRoad::Load, bank)) return;
  const int kind = model_.Programs() ? (model_.IsMoss(bank) ? kKindMossBankLoad : kKindProgramBankLoad) : kKindCombiBankLoad;
  if (LoadPartFromFile(app_, app_.Image(), bank, kind, BankFilePath())) BankReplaced(app_, model_.Kind(), bank);
}

void BankWindow::SaveBank(int bank) {
  if (bank < 0 || bank >= ColumnCount()) return;
  const int kind = model_.Programs() ? (model_.IsMoss(bank) ? kKindMossBankSave : kKindProgramBankSave) : kKindCombiBankSave;
  SavePartToFile(app_, app_.Image(), bank, kind);
}

void BankWindow::ReceiveBank(int item, bool allBanks) {
  const ModelProfile& p = app_.Profile();
  int bank = item;
  if (model_.Programs()) {
    if (item == p.ProgramBankCount) return;  // the GM item
    bank = item < p.ProgramBankCount ? item : item - 1;
  }
  ShowReceiveWindow(app_, model_.Programs() ? 28 : 29, bank, allBanks);
}

void BankWindow::TransmitBank(int item) {
  const ModelProfile& p = app_.Profile();
  int number = item;
  if (model_.Programs()) {
    if (item == p.ProgramBankCount) return;
    number = item < p.ProgramBankCount ? item : item - 1;
  }
  ShowTransmitWindow(app_, model_.Programs() ? 76 : 77, number);
}

void BankWindow::LoadSingle() {
  // The file's record replaces what the edit buffer holds: an edit not
  // written is asked for before the chooser opens, which opens once the
  // instrument took the edit after Yes (out of the ACK's own handling).
  const QPointer<BankWindow> self(this);
  const DropRoad road{DocumentDrop::Replace,
                      [self] {
                        if (self) QTimer::singleShot(0, self, [self] {
                            if (self) self->LoadSingleFile();
                          });
                      },
                      std::string("no ") + (model_.Programs() ? "program" : "combination") + " file is loaded",
                      std::string("the ") + (model_.Programs() ? "program" : "combination") + " of a file chosen next"};
  if (!MayReplaceEditBuffer(app_, model_.Kind(), road)) return;
  LoadSingleFile();
}

void BankWindow::LoadSingleFile() {
  Bytes record;
  const bool programs = model_.Programs();
  // The say of the question over the edit, as the chooser opens: the file
  // replaces the edit buffer as it was then.
  EditEntry put;
  put.Said = SayOverEditNow(app_, programs);
  if (programs ? !LoadSingleProgramFile(app_.FileDialogs(), app_.Ui(), app_.Profile(), model_.IsMoss(CurrentBank()),
                                        record)
               : !LoadSingleCombiFile(app_.FileDialogs(), app_.Ui(), app_.Profile(), record))
    return;
  put.Record = record;
  put.Cause = programs ? "a program file was loaded" : "a combination file was loaded";
  put.What = std::string(programs ? "the program \"" : "the combination \"") + Trimmed(record.substr(0, 16)) +
             "\" of the file";
  (void)PutIntoEditBuffer(app_, programs, std::move(put));
}

void BankWindow::SaveSingle() {
  const Bytes record = model_.Record(CurrentBank(), CurrentNumber());
  if (record.empty()) return;
  if (model_.Programs())
    SaveSingleProgramFile(app_.FileDialogs(), app_.Ui(), app_.Profile(), record);
  else
    SaveSingleCombiFile(app_.FileDialogs(), app_.Ui(), app_.Profile(), record);
}

void BankWindow::MenuShort(int key) {
  using C = BankWindowModel::Command;
  switch (model_.ShortcutCommand(key)) {
    case C::LoadAll:
      if (commands_.LoadAllData) commands_.LoadAllData(); else ShowWindowOfId(WindowId::Tri_Load);
      break;
    case C::SaveAll:
      if (commands_.SaveAllData) commands_.SaveAllData(); else SavePartToFile(app_, app_.Image(), 0, kKindImageSave);
      break;
    case C::BanksManager:
      if (commands_.BanksManager) commands_.BanksManager(); else ShowWindowOfId(WindowId::Tri_Load);
      break;
    case C::PcgManager: ShowWindowOfId(WindowId::Cnt_PCG); break;
    case C::Copy: CopyCurrent(); break;
    case C::Paste: PasteCurrent(); break;
    case C::Initialize: InitializeCurrent(); break;
    case C::Property: ShowProperty(); break;
    case C::SignalFlow: if (mnuFlow) mnuFlow->trigger(); break;
    case C::Mixer: if (mnuMixer) mnuMixer->trigger(); break;
    case C::None: break;
  }
}

// ---- Bank list, category grid, GM menu ----

void BankWindow::ShowBankList() {
  if (app_.State().Edit.CurrentMode != editMode_) return;
  BNList->clear();
  for (const std::string& entry : model_.BankListEntries()) BNList->addItem(Q(entry));
  const QPoint at = PBnCom->mapTo(body_, QPoint(0, PBnCom->height()));
  BNList->setGeometry(at.x(), at.y(), 200, std::min(body_->height() - at.y(), 420));
  BNList->show();
  BNList->raise();
  BNList->setFocus();
}

void BankWindow::BankListClicked(int index) {
  const BankWindowModel::ListEntry entry = model_.BankListEntry(index);
  switch (entry.What) {
    case BankWindowModel::ListEntry::Bank: {
      // Only shown: the item being edited stays the current slot's, and
      // SEND, Write and Copy go on taking that slot.
      ShowEditBank(entry.Index, index < BNList->count() ? BNList->item(index)->text() : PBnCom->text());
      BNList->hide();
      break;
    }
    case BankWindowModel::ListEntry::Gm: {
      const QPoint at = BNList->mapToGlobal(QPoint(BNList->width(), 0));
      BNList->hide();
      ShowGmMenu(at, "PrgEdit");
      break;
    }
    case BankWindowModel::ListEntry::Category: {
      BNList->hide();
      for (int i = 0; i < ColumnCount(); ++i) PrGrid(i)->hide();
      PBnCom->setText("CATEGORY");
      const int tool = SSTool->height();
      CatGrid->setGeometry(0, tool, 4400 / kTwipsPerPixel, std::max(0, body_->height() - tool));
      const ModelProfile& p = app_.Profile();
      if (model_.Programs()) {
        CatGrid->setColumnCount(5);
        FillProgramCategoryGrid(CatGrid, app_.Image(), p, entry.Index);
      } else {
        CatGrid->setColumnCount(4);
        FillCombiCategoryGrid(CatGrid, app_.Image(), p, entry.Index);
      }
      const int widths[5] = {680, 1900, 1780, 0, 0};
      for (int c = 0; c < CatGrid->columnCount(); ++c) {
        CatGrid->setColumnWidth(c, widths[c] / kTwipsPerPixel);
        CatGrid->setColumnHidden(c, widths[c] == 0);
      }
      const auto& names = model_.Programs() ? p.ProgramCategoryNames : p.CombiCategoryNames;
      CatGrid->setToolTip("Category: " + N(names[static_cast<std::size_t>(entry.Index)]) + "  (DoubleClick)");
      CatGrid->show();
      CatGrid->raise();
      break;
    }
    case BankWindowModel::ListEntry::Separator:
    case BankWindowModel::ListEntry::None: break;
  }
}

void BankWindow::CatGridDoubleClicked(int row) {
  if (row < 0 || row >= CatGrid->rowCount() || !CatGrid->item(row, 0) || !CatGrid->item(row, 3)) return;
  int bank = CatGrid->item(row, 3)->text().toInt();
  if (model_.Programs() && bank > app_.Profile().ProgramBankCount) bank -= 10;
  const int number = CatGrid->item(row, 0)->text().right(3).toInt();
  if (bank < 0 || bank >= ColumnCount()) return;
  // The selection makes the slot's bank current (Change_Selection).
  PrGrid(bank)->setCurrentCell(number, 1);
  GridDoubleClicked(bank, number);
}

void BankWindow::ShowGmMenu(const QPoint& globalPos, const char* tag) {
  // The menu's table hands the choice back by its tag (ShowGmPanel,
  // SwitchGmBank); a dismissed menu leaves nothing behind.
  MENUS* menus = MENUS::Of(app_);
  if (!menus) return;
  menus->Model().SetTag(PopupMenu::mnuGM, tag);
  menus->Popup(PopupMenu::mnuGM, globalPos);
}

void BankWindow::GmChosen(int g, bool editLayout) {
  if (g < 0 || g > kGmDrumBank || !model_.Programs()) return;
  app_.State().Edit.CurrentGmVariation = g;
  const int gm = app_.Profile().ProgramBankCount;
  BnPanel(gm)->setText(Q(BankWindowModel::GmPanelCaption(g)));
  RefreshBankGrid(gm);
  if (!editLayout) return;
  ShowEditBank(gm, BnPanel(gm)->text());
}

// ---- Renaming ----

void BankWindow::StartRename() {
  const QRect r = curSndT_->geometry();
  ShowRenameOverPanel(curSndT_, curSndT_->text(), ReText);
  ReText->setGeometry(r);
}

void BankWindow::EndRename() {
  if (!ReText->isVisible()) return;
  std::string name = ui::BytesFromText(ReText->text());
  name.resize(16, ' ');
  HideRenameBox();
  AppState& s = app_.State();
  // The name goes into the item being edited through its buffer's gate.
  const bool programs = model_.Programs();
  if (const std::string why = programs ? app_.Program().PutName(name) : app_.Combi().PutName(name); !why.empty()) {
    app_.Ui().ShowMessage(std::string("The name was not given: ") + why + ".");
    return;
  }
  Bytes& current = programs ? s.Edit.CurrentProgram : s.Edit.CurrentCombi;
  if (current.size() >= 16) current.replace(0, 16, name);
  ShowCurrentName(name);
}

bool BankWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == BNList && event->type() == QEvent::FocusOut) BNList->hide();
  // The bank list closed: its keys go to the current slot's grid when it is
  // shown.
  if (watched == BNList && event->type() == QEvent::Hide && keys_) keys_->Give();
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// BANKS_Prg

BANKS_Prg::BANKS_Prg(Application& app, MainCommandLinks commands, QWidget* parent)
    : BankWindow(app, BankKind::Programs, std::move(commands), parent) {
  BuildWindow();
  pane_ = new ProgramEditPane(app, centralWidget());
  pane_->hide();
  pane_->installEventFilter(this);
  moss_ = new MossPanel(app, pane_->MossArea());
  moss_->move(0, 0);
  auto fitMoss = [this] {
    pane_->MossArea()->resize(std::max(moss_->width(), pane_->XPE()->width()), moss_->height());
    pane_->LayOut();
  };
  moss_->SizeChanged = fitMoss;
  fitMoss();
  pane_->Page()->ShowCategory = [this](const std::string& text) { Cat()->setText(N(text)); };
  pane_->Page()->ShowDrumKitEditor = [this] { hide(); };
  // The MIDI set-up's "MOSS BOARD present" box enables the bank F grid.
  app.Transfer().MidiSetup().Hooks().EnableBankFGrid = [this](bool enabled) {
    for (int i = 0; i < ColumnCount(); ++i)
      if (model_.IsMoss(i)) PrGrid(i)->setEnabled(enabled);
  };
  // A category chosen from the category panel's menu is shown at once.
  app.State().Arp.Categories.ShowProgramCategory = [this](int n) {
    Cat()->setText(ui::TextFromBytes(app_.Program().Texts().Text(TextKind::ProgramCategoryName, n)));
  };
  // A MOSS program loaded in the edit mode shows the MOSS area.
  app.Moss().ProgramShown = [this] {
    if (app_.State().Edit.CurrentMode == editMode_) {
      pane_->ShowEditor(true);
      moss_->Refresh();
    }
  };
  // Any focus on the pages puts the instrument in program edit.
  for (QWidget* w : {static_cast<QWidget*>(pane_->Page()), static_cast<QWidget*>(pane_->XPE()), static_cast<QWidget*>(moss_)}) {
    w->setFocusPolicy(Qt::ClickFocus);
    w->installEventFilter(this);
  }
  LoadEnd();
}

BANKS_Prg::~BANKS_Prg() {
  StopFollowingFocus();
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  app_.Moss().ProgramShown = nullptr;
  app_.State().Arp.Categories.ShowProgramCategory = nullptr;
  app_.Transfer().MidiSetup().Hooks().EnableBankFGrid = nullptr;
}

QWidget* BANKS_Prg::EditPages() const { return pane_; }

void BANKS_Prg::ChangeBank(int bank) {
  pane_->Page()->ChangeBank(bank);
  const bool edit = app_.State().Edit.CurrentMode == editMode_;
  pane_->ShowEditor(edit);
  // The MOSS area shows the MOSS program as it is now.
  if (edit && app_.State().Edit.CurrentProgramIsMoss) moss_->Refresh();
}

void BANKS_Prg::LoadEnd() {
  AppState& s = app_.State();
  // An edit the buffer holds already (put back after a run that did not
  // end) stays: the window opens on it, not on an initial program.
  const bool edited = app_.EditBuffer(true).IsChanged();
  s.Edit.CurrentProgram =
      edited ? app_.Program().BuildCurrentProgram() : MakeInitialProgram(app_.Profile().ModelCode, 0);
  bool& applying = s.Run.ApplyingReceivedData;
  const bool was = applying;
  applying = true;
  // (By the buffer's door: it replaces no edit.)
  EditEntry load;
  load.Record = s.Edit.CurrentProgram;
  (void)LoadIntoEditBuffer(app_, true, std::move(load));
  applying = was;
  // Off-line no answer will come: the current slot's record takes its place.
  if (!edited) model_.LoadSelectionWhenOffline(s.Edit.CurrentProgramBank, s.Edit.CurrentProgramNumber, false);
  ShowCurrentSlot();
  ShowCurrentName();
}

// ---------------------------------------------------------------------------
// BANKS_Cmb

BANKS_Cmb::BANKS_Cmb(Application& app, MainCommandLinks commands, QWidget* parent)
    : BankWindow(app, BankKind::Combis, std::move(commands), parent) {
  BuildWindow();
  page_ = new TritonLE_Cmb(app, nullptr);
  page_->setObjectName("TritonLE_EditCmb");
  auto* area = new QScrollArea(centralWidget());
  area->setWidget(page_);
  area->setWidgetResizable(false);
  area->setFrameShape(QFrame::NoFrame);
  area->hide();
  pageArea_ = area;
  page_->installEventFilter(this);
  connect(mnuFlow, &QAction::triggered, this, [this] { page_->ShowFlow(); });
  connect(mnuMixer, &QAction::triggered, this, [this] { page_->ShowMixer(); });
  app_.Combi().Views().Host = this;
  // A category chosen from the category panel's menu is shown at once.
  app.State().Arp.Categories.ShowCombiCategory = [this](int n) {
    const auto& names = app_.Profile().CombiCategoryNames;
    if (n >= 0 && static_cast<std::size_t>(n) < names.size())
      Cat()->setText(ui::TextFromBytes(names[static_cast<std::size_t>(n)]));
  };
  LoadEnd();
}

BANKS_Cmb::~BANKS_Cmb() {
  StopFollowingFocus();
  if (OwnsItsHooks()) app_.State().Arp.Categories.ShowCombiCategory = nullptr;
  if (app_.Combi().Views().Host == this) app_.Combi().Views().Host = nullptr;
}

QWidget* BANKS_Cmb::EditPages() const { return pageArea_; }

void BANKS_Cmb::ChangeBank(int bank) { app_.State().Edit.CurrentCombiBank = bank; }

void BANKS_Cmb::LoadEnd() {
  AppState& s = app_.State();
  // (An edit the buffer holds already stays, as in the Program window.)
  const bool edited = app_.EditBuffer(false).IsChanged();
  s.Edit.CurrentCombi = edited ? app_.Combi().BuildCurrentCombi() : MakeInitialCombi(app_.Profile().ModelCode);
  bool& applying = s.Run.ApplyingReceivedData;
  const bool was = applying;
  applying = true;
  EditEntry load;
  load.Record = s.Edit.CurrentCombi;
  (void)LoadIntoEditBuffer(app_, false, std::move(load));
  applying = was;
  if (!edited) model_.LoadSelectionWhenOffline(s.Edit.CurrentCombiBank, s.Edit.CurrentCombiNumber, false);
  ShowCurrentSlot();
  ShowCurrentName();
}

void BANKS_Cmb::SetText(CombiCtl c, int, const std::string& text) {
  if (c == CombiCtl::CurMltT) CurSndT()->setText(N(text));
  if (c == CombiCtl::Cat) Cat()->setText(N(text));
}

std::unique_ptr<ReceiveWindows> InstallBankWindows(Application& app, QWidget* owner, MainCommandLinks commands) {
  app.Windows().SetFactory(WindowId::BANKS_Prg, [&app, owner, commands]() -> ManagedWindow* {
    return new BANKS_Prg(app, commands, owner);
  });
  app.Windows().SetFactory(WindowId::BANKS_Cmb, [&app, owner, commands]() -> ManagedWindow* {
    return new BANKS_Cmb(app, commands, owner);
  });
  // The receive side's calls of the two windows.
  auto link = std::make_unique<ReceiveWindowLink>(app.Transfer());
  auto window = [&app](bool combi) {
    return dynamic_cast<BankWindow*>(app.Windows().Loaded(combi ? WindowId::BANKS_Cmb : WindowId::BANKS_Prg));
  };
  link->CurrentName = [window](bool combi, const std::string& n) {
    if (BankWindow* w = window(combi)) w->ShowCurrentName(n);
  };
  link->BankGrid = [window](bool combi, int b) {
    if (BankWindow* w = window(combi)) w->RefreshBankGrid(b);
  };
  link->GridRow = [window](bool combi, int b, int n) {
    if (BankWindow* w = window(combi)) w->RefreshGridRow(b, n);
  };
  return link;
}

}  // namespace pel
