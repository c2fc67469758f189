/*
 * Implements the library window for programs and for combinations: one class, switched by combi_,
 * shows a library filed in sixteen categories beside a view of the banks and moves records between
 * the two. The library object keeps the records, the shown category and the arrow's category;
 * edits go to it, and its Changed hook brings them back through RefreshFromLibrary and
 * ShowCategory, with WriteRow filling the cells. Bank rows carry their bank and slot in hidden
 * columns, so adding, auditioning and refreshing also work on a listing by category. Writing into
 * a bank asks first and then hands the records to WriteSlots, whose callbacks update the rows.
 * RecordAtRow, SelectionEnds and Exchange count rows from 1, the grids from 0.
 */
#include "banks/ui/lib_windows.h"

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/prompts.h"
#include "app/text_helpers.h"
#include "app/ui/hand_grid.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/library_frame.h"
#include "app/ui/library_grid.h"
#include "app/ui/shown_rows.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "banks/category_library.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "banks/slot_writes.h"
#include "combi/ui/cmb_arr.h"
#include "combi/ui/cmb_default.h"
#include "combi/ui/combi_property.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/ui/global_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "midi/midi_sender.h"
#include "program/ui/prop_prg.h"

namespace pel {

// Entries of the bank list hold image banks as 0 and up and categories as -1 to -16, so this value
// lies outside both. Lib_BNList_Click ignores an entry that carries it.
constexpr int kNoEntry = -1000;

// The strip beside the category labels: pressing or dragging the left button
// on it puts the arrow at the category under the pointer.
class ArrowStrip : public QWidget {
 public:
  explicit ArrowStrip(QWidget* parent) : QWidget(parent) { setFixedWidth(34); }
  // While this is empty the strip ignores the mouse; the window's constructor sets it to find the
  // category label at that height.
  std::function<void(int y)> Pointed;  // y in the strip's coordinates

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && Pointed) Pointed(e->position().toPoint().y());
  }
  // In a move event button() is always NoButton, so a drag is recognised by the buttons still held
  // down.
  void mouseMoveEvent(QMouseEvent* e) override {
    if ((e->buttons() & Qt::LeftButton) && Pointed) Pointed(e->position().toPoint().y());
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x40, 0x40, 0x40));
  }
};

namespace {

// toupper takes only EOF or a value that fits an unsigned char, so the cast is needed for bytes
// from 0x80 up, which are negative where char is signed.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

constexpr int kLibRowHeight = 18;
const QColor kLight(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);

}  // namespace

// Builds the frame, categories, preview or picture, bank view and menus, connects them, and only
// then fills in the first contents. The end has to stay last: showing a bank writes to pbnCom_ and
// prGrid_, and showing a category needs rows_, the category labels and the grid's columns.
CategoryLibraryWindow::CategoryLibraryWindow(Application& app, bool combi, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = combi ? WindowId::Lib_CMB : WindowId::Lib_PRG,
                   .Close = ClosePolicy::HideWhileOpen,
                   .Esc = EscAction::Hide,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = combi ? kShortcutLibCmb : kShortcutLibPrg}),
      app_(app),
      combi_(combi),
      lib_(combi ? app.CombiLibrary() : app.ProgramLibrary()),
      combiLib_(app.State()) {
  SetWindowOwnKeys(this, {Qt::Key_Escape});
  setMinimumHeight(Px(6000));
  resize(combi ? 1500 : 1000, 640);

  LibraryFrameDescription d;
  d.Panels = {"&File", combi ? " &Add Current Combi" : " &Add Current Program", "&Edit"};
  if (combi) d.Panels.insert(d.Panels.end(), {"! Set Combi - Programs Default", "?"});
  d.Checks = {{"Auto Sorting", combi ? "Checking this allows you to sort Combinations automatically by category when copied from the bank"
                                     : "Checking this allows you to sort Programs automatically by category when copied from the bank"},
              {"Auto write", "Checking this allows you to write when you click send"}};
  d.ChecksFirst = false;
  // The combination grid has a fifth column, the "A" button, which LibraryGridClicked answers as
  // column 4.
  d.GridColumns = combi ? 5 : 4;
  d.GridStretch = 3;
  d.RenameToolTip = "Press ENTER to finish";
  LibraryFrame f = BeginLibraryFrame(this, d);
  // The buttons keep the order of d.Panels: 0 File, 1 Add Current, 2 Edit. Indexes 3 and 4 are
  // filled only for combinations, so code that uses them must stand under a test of combi.
  std::copy(f.Panels.begin(), f.Panels.end(), mnpFile_.begin());
  if (combi) {
    mnpFile_[3]->setToolTip("Send Combi and associated Programs to test locations");
    mnpFile_[4]->setToolTip("The guide: Libraries and phantom banks");
  }
  sortC_ = f.Checks[0];
  // The box is set before its toggled signal is connected further down, so showing the stored
  // state does not write it back to the library.
  sortC_->setChecked(lib_.AutoSorting());
  autoWrite_ = f.Checks[1];
  gridX_ = f.Grid;
  rows_ = new ShownRows(gridX_, [this](int t) { WriteRow(t); });
  QHBoxLayout* body = f.Body;

  // Categories with the arrow strip, before the library grid.
  auto* cats = new QGridLayout;
  cats->setVerticalSpacing(1);
  catLabel_ = new QLabel(this);
  catLabel_->setStyleSheet("font-weight: bold; color: #0000C0;");
  cats->addWidget(catLabel_, 0, 0, 1, 3);
  arrow_ = new ArrowStrip(this);
  // The strip spans layout rows 1 to 16, one for each category; row 0 is taken by the name of the
  // highlighted category.
  cats->addWidget(arrow_, 1, 0, 16, 1);
  for (int c = 0; c < 16; ++c) {
    auto* name = new QLabel(this);
    name->setMinimumWidth(120);
    name->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter catches the press on these names.
    name->installEventFilter(this);
    auto* count = new QLabel("0", this);
    count->setMinimumWidth(30);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cats->addWidget(name, 1 + c, 1);
    cats->addWidget(count, 1 + c, 2);
    catN_[static_cast<std::size_t>(c)] = name;
    catNu_[static_cast<std::size_t>(c)] = count;
  }
  // The arrow is a child of the strip, so SetArrowCategory places it in the strip's coordinates.
  // It takes no focus, which leaves the keys with the grid when it is clicked.
  ssArr_ = new QPushButton(QString::fromUtf8("\u25B6"), arrow_);
  ssArr_->setFixedSize(30, 18);
  ssArr_->setToolTip("Move the selection to this category");
  ssArr_->setFocusPolicy(Qt::NoFocus);
  // Label geometry is relative to the window, so the strip's y is mapped there before comparing.
  // QRect::bottom() is top + height - 1, hence both ends count as inside; a y that meets no label,
  // as in the one pixel between two rows, leaves the arrow where it is.
  arrow_->Pointed = [this](int y) {
    const QPoint at = arrow_->mapTo(this, QPoint(0, y));
    for (int c = 0; c < 16; ++c) {
      const QRect r = catN_[static_cast<std::size_t>(c)]->geometry();
      if (r.top() <= at.y() && r.bottom() >= at.y()) {
        SetArrowCategory(c);
        return;
      }
    }
  };
  auto* catBox = new QVBoxLayout;
  catBox->addLayout(cats);
  catBox->addStretch(1);
  // The program library shows the model picture under its categories.
  if (!combi) {
    sketch_ = new SketchCnt(app_.Profile().IsExtreme, this);
    sketch_->setObjectName("SketchCnt1");
    sketch_->setFixedSize(200, 60);
    catBox->addWidget(sketch_);
  }
  body->insertLayout(0, catBox);

  // The combination preview.
  if (combi) {
    preview_ = new CombiSummary(app_, this);
    body->addWidget(preview_, 1);
    for (int i = 0; i < 8; ++i) {
      ValueLabel* l = preview_->CMBLab[static_cast<std::size_t>(i)];
      if (!l) continue;
      l->setCursor(Qt::PointingHandCursor);
      connect(l, &ValueLabel::Clicked, this, [this, i] { TimbreClicked(i); });
    }
    timbreMenu_ = new QMenu("PrgProp", this);
    timbreCopyAct_ = timbreMenu_->addAction("Copy");
    timbreMenu_->addSeparator();
    QAction* prop = timbreMenu_->addAction("Program Property");
    // Both commands of this menu act on timbre_, which TimbreClicked sets just before it opens the
    // menu.
    connect(timbreCopyAct_, &QAction::triggered, this, [this] {
      const Bytes program = combiLib_.Program_Data(timbre_);
      if (!program.empty()) CopyProgramToBuffer(app_, program, 0);
    });
    connect(prop, &QAction::triggered, this, [this] {
      const Bytes program = combiLib_.Program_Data(timbre_);
      // The property window is filled only from a record of exactly the model's program length;
      // anything else ends the command before the window is fetched.
      if (static_cast<int>(program.size()) != app_.Profile().ProgramRecordLength()) return;
      auto* w = dynamic_cast<PROP_PRG*>(app_.Windows().Get(WindowId::PROP_PRG));
      if (!w) return;
      FillProgramProperty(app_, *w, program, combiLib_.GetBn(timbre_), combiLib_.GetPr(timbre_));
      w->ShowWindow();
    });
  }

  // The bank view.
  auto* right = new QVBoxLayout;
  auto* bankBar = new QHBoxLayout;
  auto* add = new QPushButton(QString::fromUtf8("\u25C0 Add"), this);
  add->setToolTip("Add the selected bank slots to the library");
  auto* write = new QPushButton(QString::fromUtf8("Write \u25B6"), this);
  write->setToolTip("Write the selected library records into the bank");
  pbnCom_ = new QPushButton("BANK A", this);
  pbnCom_->setToolTip(combi ? "Show Combination Banks" : "Show Program Banks");
  // Without focus on these buttons, a click on them does not take the keys away from the grid in
  // which the rows were chosen.
  for (QPushButton* b : {add, write, pbnCom_}) b->setFocusPolicy(Qt::NoFocus);
  bankBar->addWidget(add);
  bankBar->addWidget(pbnCom_, 1);
  bankBar->addWidget(write);
  right->addLayout(bankBar);
  prGrid_ = new HandGrid(128, 6, this);
  right->addWidget(prGrid_, 1);
  body->addLayout(right, 3);

  bnList_ = new QListWidget(this);
  bnList_->hide();
  bnList_->installEventFilter(this);
  CloseOnEsc(bnList_);
  connect(bnList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int i = bnList_->row(item);
    bnList_->hide();
    Lib_BNList_Click(i);
  });

  // The focus goes back to the grid after a rename, so the keys work on its rows again.
  EndLibraryFrame(*this, d, f, [this](int row, const std::string& text) {
    lib_.RenameRow(row, text);
    gridX_->setFocus();
  });
  stat_ = f.StatusLabel;
  reText_ = f.RenameBox;

  BuildMenus();

  // Library grid and bank view set-up.
  Set_Bar();
  gridX_->verticalHeader()->hide();
  gridX_->verticalHeader()->setDefaultSectionSize(kLibRowHeight);
  gridX_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridX_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridX_->setStyleSheet("QTableWidget { background: #C0C0C0; color: black; }");
  // An item view receives its mouse events in its viewport, so the filter for row drags and the
  // right button has to sit there and not on the grid itself.
  gridX_->viewport()->installEventFilter(this);
  // The predicate lets any drag in; what was dropped is decided afterwards. Records waiting in
  // AppState mean a dragged bank slot and come first, else a file URL is taken, and a drop with
  // neither changes nothing.
  TakeDrops(gridX_, [](const QMimeData*) { return true; }, [this](QDropEvent* de) {
    const QMimeData* mime = de->mimeData();
    auto& dragged = combi_ ? app_.State().DraggedCombis : app_.State().DraggedPrograms;
    if (!dragged.empty()) {
      WaitCursor wait;
      // The shared list is emptied before the records are filed. The explicit clear() matters
      // because a moved-from vector has no guaranteed contents, and records left there would make
      // the next file drop look like a slot drag.
      const std::vector<Bytes> records = std::move(dragged);
      dragged.clear();
      lib_.SortItOut(records);
    } else if (mime->hasUrls() && !mime->urls().isEmpty()) {
      // Of several files dropped together only the first is taken.
      lib_.FileCommands().Drop(mime->urls().first().toLocalFile().toStdString());
    }
    de->acceptProposedAction();
  });
  gridX_->setMouseTracking(true);
  // cellClicked reports rows from 0, while LibraryGridClicked expects them from 1.
  connect(gridX_, &QTableWidget::cellClicked, this, [this](int r, int c) { LibraryGridClicked(r + 1, c); });
  connect(gridX_, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
    if (c == 1) ShowRenameOverCell(gridX_, reText_);
  });
  MarkCurrentCell(gridX_, false, 3);

  const QStringList headers{"Slot", combi ? "Combination" : "Program", "Category", "", "", "Send"};
  prGrid_->setHorizontalHeaderLabels(headers);
  prGrid_->verticalHeader()->hide();
  prGrid_->verticalHeader()->setDefaultSectionSize(kLibRowHeight);
  prGrid_->setColumnWidth(0, Px(515) + 10);
  prGrid_->setColumnWidth(1, Px(1800));
  prGrid_->setColumnWidth(2, Px(1800));
  // Columns 3 and 4 hold the image bank and slot number of the row as text. ShowSlotRow,
  // BankGridClicked and AddSelectionToLib read them back, because in a listing by category a row's
  // position says nothing about its slot.
  prGrid_->setColumnHidden(3, true);
  prGrid_->setColumnHidden(4, true);
  prGrid_->setColumnWidth(5, Px(450));
  prGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  prGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  prGrid_->setStyleSheet("QTableWidget { background: black; color: cyan; }");
  connect(prGrid_, &QTableWidget::cellClicked, this, [this](int r, int c) { BankGridClicked(r, c); });

  // Buttons.
  connect(mnpFile_[0], &QPushButton::clicked, this, [this] { PopupBelow(fileMenu_, mnpFile_[0]); });
  connect(mnpFile_[1], &QPushButton::clicked, this, [this] { lib_.AddCurrent(); });
  connect(mnpFile_[2], &QPushButton::clicked, this, [this] {
    // The Paste caption and the enabling depend on the copy buffer and the current row, so they
    // are brought up to date each time before the menu opens.
    RefreshEditMenu();
    PopupBelow(edit_.Menu, mnpFile_[2]);
  });
  if (combi) {
    connect(mnpFile_[3], &QPushButton::clicked, this, [this] {
      // With no current row currentRow() is -1, so RecordAtRow gets 0 and returns null; the first
      // shown record then stands in. The test for an empty list must come before front() is
      // called.
      const Bytes* record = RecordAtRow(gridX_->currentRow() + 1);
      if (lib_.Shown().empty()) return;
      if (!record) record = &lib_.Shown().front();
      if (auto* w = dynamic_cast<CmbDefault*>(app_.Windows().Get(WindowId::CmbDefault))) w->ShowMe(*record);
    });
    connect(mnpFile_[4], &QPushButton::clicked, this, [] { HelpOnLine("CMB_lib"); });
  }
  connect(sortC_, &QCheckBox::toggled, this, [this](bool on) { lib_.SetAutoSorting(on); });
  connect(ssArr_, &QPushButton::clicked, this, [this] { MoveToArrow(); });
  connect(add, &QPushButton::clicked, this, [this] {
    if (prGrid_->currentRow() >= 0) AddSelectionToLib(prGrid_->currentRow(), SelectionOtherEnd(prGrid_));
  });
  connect(write, &QPushButton::clicked, this, [this] { WriteSelection(); });
  connect(pbnCom_, &QPushButton::clicked, this, [this] { Lib_PBnCom_Click(); });

  // The category popups of the global settings come back here.
  auto& targets = combi ? app_.State().Arp.Categories.CombiTargets : app_.State().Arp.Categories.ProgramTargets;
  // LibraryGridClicked passes the same key "l" to PopupCategoryMenu, which is how the category
  // chosen there reaches changecategory. The lambda holds this, so the destructor takes the entry
  // out again.
  targets["l"] = [this](int n) { changecategory(n); };

  // Loading the window.
  LoadListFile(app_.WorkingFolder() / lib_.Traits().IniFile, lib_.IniLines);
  lib_.Changed = [this] { RefreshFromLibrary(); };
  FollowDocument(lib_.FileCommands(),
                 [this] { setWindowTitle(ui::TextFromBytes(lib_.Caption() + lib_.FileCommands().ChangedMark())); });
  // listTargets_ is still empty at this point, so the call takes the branch that shows image bank
  // 0 as "Bank A".
  Lib_BNList_Click(0);
  // The arrow's category and the shown one are kept by the library and not by the window, so the
  // window starts from whatever the library holds.
  SetArrowCategory(lib_.ArrowCategory);
  ShowCategory(lib_.ShownCategory);
  // The final unload at exit (a changed library was asked for before the
  // program decided to quit).
  // Esc stops the write the window started while it waits for the
  // instrument (the window stays); otherwise it hides the window.
  Escaping = [this] {
    // writing_ is 0 when no write was started or the last one has ended. An act that is no longer
    // running counts the same, and Esc then hides the window.
    if (writing_ == 0 || !app_.Sends().IsRunning(writing_)) return false;
    app_.Sends().Stop(writing_);
    return true;
  };
  // Saves the library's list file, then unplugs Changed so that a later change in the library does
  // not call into this window. The hook is left alone when it belongs to another window by now.
  Unloading = [this] {
    SaveListFile(app_.WorkingFolder() / lib_.Traits().IniFile, lib_.IniLines, app_.Ui());
    if (OwnsItsHooks()) lib_.Changed = nullptr;
  };
}

// Takes back Changed and the "l" category target. Both lambdas hold this and would otherwise be
// called on a destroyed window.
CategoryLibraryWindow::~CategoryLibraryWindow() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  lib_.Changed = nullptr;
  auto& targets = combi_ ? app_.State().Arp.Categories.CombiTargets : app_.State().Arp.Categories.ProgramTargets;
  targets.erase("l");
}

std::string CategoryLibraryWindow::Model() const { return app_.Profile().ModelName; }

void CategoryLibraryWindow::BuildMenus() {
  fileMenu_ = new QMenu("&File", this);
  connect(fileMenu_->addAction("&New"), &QAction::triggered, this, [this] { lib_.FileCommands().New(); });
  QAction* a = fileMenu_->addAction("&Load Library");
  a->setShortcut(QKeySequence("Ctrl+O"));
  connect(a, &QAction::triggered, this, [this] {
    // The rename box stands over a row of the grid. Loading while it is open could put another
    // record under the name being typed, so the command does nothing then.
    if (!reText_->isVisible()) lib_.FileCommands().LoadLibrary();
  });
  a = fileMenu_->addAction(combi_ ? "Import Combinations" : "Import Programs");
  a->setShortcut(QKeySequence("Ctrl+I"));
  connect(a, &QAction::triggered, this, [this] {
    if (!reText_->isVisible()) lib_.FileCommands().Import();
  });
  loadFromMenu_ = fileMenu_->addMenu(combi_ ? "Load Combis &From" : "Load Programs &From");
  const ModelProfile& p = app_.Profile();
  const bool exb = p.ModelCode == kModelTritonRack || p.ModelCode == kModelTritonStudio;
  const int internal = combi_ ? p.CombiBankCount : p.ProgramBankCount;
  const std::string word = combi_ ? "Combi Bank " : "Program Bank ";
  // Bank letters follow the index, so b = 2 reads "Program Bank &C", where the & makes C the
  // menu's access key. The image bank travels in the item's data and is what LoadFromBank
  // receives.
  for (int b = 0; b < internal; ++b) {
    QAction* item = loadFromMenu_->addAction(QString::fromStdString(word + "&" + std::string(1, static_cast<char>('A' + b))));
    item->setData(b);
    // Disabling the item also keeps this bank out of "All RAM Banks", whose loop passes over
    // disabled items.
    if (!combi_ && IsMossBank(p, b)) item->setEnabled(false);
    bankItems_.push_back(item);
  }
  if (exb) {
    if (!combi_) {
      QAction* gm = loadFromMenu_->addAction("Program Bank GM");
      // The item is in bankItems_ like the others, but as a hidden one it is skipped by "All RAM
      // Banks".
      gm->setVisible(false);
      gm->setData(GmBankImageIndex(p));
      bankItems_.push_back(gm);
    }
    for (int i = 0; i < p.ExbBankCount; ++i) {
      const int bank = combi_ ? ExbCombiImageBank(p, i) : ExbProgramImageBank(p, i);
      // A negative index means there is no image bank for this i, so no item is made for it.
      if (bank < 0) continue;
      // On an Extreme model the letters start at H, so i = 2 gives "J"; on the other models they
      // start at A and the same i gives "EXB-C".
      const std::string letter(1, static_cast<char>((p.IsExtreme ? 'H' : 'A') + i));
      QAction* item = loadFromMenu_->addAction(
          QString::fromStdString(word + (p.IsExtreme ? "&" + letter : "EXB-" + letter)));
      item->setData(bank);
      bankItems_.push_back(item);
    }
  }
  for (QAction* item : bankItems_)
    connect(item, &QAction::triggered, this, [this, item] { LoadFromBank(item->data().toInt()); });
  loadFromMenu_->addSeparator();
  connect(loadFromMenu_->addAction("All RAM Banks"), &QAction::triggered, this, [this] {
    WaitCursor wait;
    for (QAction* item : bankItems_) {
      // Disabled and hidden items are passed over; the combination window
      // takes its internal banks only.
      if (!item->isEnabled() || !item->isVisible()) continue;
      if (combi_ && item->data().toInt() >= app_.Profile().CombiBankCount) continue;
      // trigger() runs the handler a click would run, so each bank goes through LoadFromBank in
      // the order of the menu.
      item->trigger();
    }
  });
  a = fileMenu_->addAction("Save");
  a->setShortcut(QKeySequence("Ctrl+S"));
  connect(a, &QAction::triggered, this, [this] { lib_.FileCommands().Save(); });
  connect(fileMenu_->addAction("&Save Library As..."), &QAction::triggered, this, [this] { lib_.FileCommands().SaveAs(); });
  fileMenu_->addSeparator();
  connect(fileMenu_->addAction("&Exit"), &QAction::triggered, this, [this] { hide(); });

  // Turns a command on rows into a menu handler. The selection is read when the command runs, not
  // when the menu is built; an open rename box or no current row stops it. The ends are passed on
  // as they are, so end may be smaller than row. fn is captured by value because the handler
  // outlives this function.
  auto rows = [this](auto fn) {
    return [this, fn] {
      if (reText_->isVisible()) return;
      int row, end;
      SelectionEnds(row, end);
      if (row < 1) return;
      fn(row, end);
    };
  };
  // The handlers stand in the menu's order: copy, paste, cut, delete, sort. The flags given to
  // Enable in RefreshEditMenu follow the same order, so a change to one needs the other.
  edit_ = MakeLibraryEditMenu(this, "&Edit", true, "Shift+Del",
                              {rows([this](int r, int e) { lib_.CopyRows(r, e); }), [this] { PasteToLib(); },
                               rows([this](int r, int e) { lib_.CutRows(r, e); }),
                               rows([this](int r, int e) { lib_.DeleteRows(r, e); }), [this] {
                                 WaitCursor wait;
                                 lib_.SortShown();
                               }});
}

void CategoryLibraryWindow::RefreshEditMenu() {
  const CopyBuffers& copies = app_.State().Copies;
  const bool filled = combi_ ? copies.Combis().Filled() : copies.Programs().Filled();
  edit_.Paste->setText(ui::NameFromBytes("&Paste" + (combi_ ? GetCombiCopyName(copies, true) : GetProgramCopyName(copies, true))));
  // The combination window leaves the row commands enabled even without a current row; the
  // handlers made in BuildMenus do nothing in that case.
  const bool rows = combi_ || (gridX_->rowCount() > 0 && gridX_->currentRow() >= 0);
  edit_.Enable({rows, filled, rows, rows, true});
}

// Both the Edit menu and MENUSHORT come here directly, without the row wrapper of BuildMenus, so
// the test for an open rename box is made here.
void CategoryLibraryWindow::PasteToLib() {
  if (reText_->isVisible()) return;
  lib_.PasteAdd(lib_.BoxPolicy());
}

void CategoryLibraryWindow::LoadFromBank(int bank) {
  WaitCursor wait;
  lib_.AddBank(bank);
}

void CategoryLibraryWindow::Set_Bar() {
  QStringList headers{"No.", QString::fromStdString(Model() + (combi_ ? " Combinations" : " Programs")), "Cat", "Send"};
  if (combi_) headers << "Arrg";
  gridX_->setHorizontalHeaderLabels(headers);
  // The widths are design units that Px converts. The fifth serves only the combination grid,
  // since the loops stop at columnCount(): the minimum width is 360 + 450 + 3000 + 450 + 510 =
  // 4770 units for programs and 5280 for combinations.
  const int widths[] = {450, 3000, 450, 510, 510};
  for (int c = 0; c < gridX_->columnCount(); ++c) gridX_->setColumnWidth(c, Px(widths[c]) + (c == 0 ? 8 : 0));
  // The name column takes up whatever room is left, so its 3000 units count only towards the
  // minimum width below.
  gridX_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  int total = 360;
  for (int c = 0; c < gridX_->columnCount(); ++c) total += widths[c];
  gridX_->setMinimumWidth(Px(total));
}

// Gives both ends of the selection counted from 1. row is the current row and may be the upper or
// the lower end. Without a current row it comes out as 0, which callers test for before they use
// it.
void CategoryLibraryWindow::SelectionEnds(int& row, int& end) const {
  row = gridX_->currentRow() + 1;
  end = SelectionOtherEnd(gridX_) + 1;
}

// Takes a row counted from 1 and returns null outside the shown list, which also covers the 0 that
// stands for no row. The pointer leads into the library's own list, so copy the record before
// doing anything that may change the library.
const Bytes* CategoryLibraryWindow::RecordAtRow(int row) const {
  const auto& shown = lib_.Shown();
  if (row < 1 || row > static_cast<int>(shown.size())) return nullptr;
  return &shown[static_cast<std::size_t>(row - 1)];
}

// Marks the highlighted category, which need not be the one whose rows are shown: HighLightCat
// alone moves the mark and leaves the grid as it was.
void CategoryLibraryWindow::RefreshCounts() {
  for (int c = 0; c < 16; ++c) {
    catNu_[static_cast<std::size_t>(c)]->setText(QString::number(lib_.Count(c)));
    QFont f = catN_[static_cast<std::size_t>(c)]->font();
    f.setBold(c == lib_.HighlightedCategory);
    catN_[static_cast<std::size_t>(c)]->setFont(f);
  }
  catLabel_->setText(ui::NameFromBytes(Upper(lib_.CategoryName(lib_.HighlightedCategory))));
}

// Answers the library's Changed hook. ShowCategory leaves no row current, so the row is remembered
// first and made current again if the list still reaches that far. It is kept by position, so
// after a sort or a deletion it may hold another record.
void CategoryLibraryWindow::RefreshFromLibrary() {
  // Setting the box fires toggled, which hands the library the value it already has, so the two
  // agree after one round.
  if (sortC_->isChecked() != lib_.AutoSorting()) sortC_->setChecked(lib_.AutoSorting());
  stat_->setText(ui::TextFromBytes(lib_.StatusText));
  const int keepRow = gridX_->currentRow();
  ShowCategory(lib_.ShownCategory);
  if (keepRow >= 0 && keepRow < gridX_->rowCount()) gridX_->setCurrentCell(keepRow, 1);
}

// The library is told first, because RefreshCounts reads the highlighted category back from it.
void CategoryLibraryWindow::HighLightCat(int category) {
  lib_.HighLightCat(category);
  RefreshCounts();
}

// Makes a category the shown one and lists its records; a number outside 0 to 15 changes nothing.
// Afterwards no row is current, even when the same category is shown again.
void CategoryLibraryWindow::ShowCategory(int category) {
  if (category < 0 || category > 15) return;
  lib_.ShownCategory = category;
  const int rows = static_cast<int>(lib_.Shown().size());
  gridX_->hide();
  // No row stays current or selected, nor marked as the current one; the
  // caller makes one current again.
  const int wasCurrent = gridX_->currentRow();
  gridX_->clearSelection();
  gridX_->setCurrentCell(-1, -1);
  // Only the first three columns are cleared, the ones MarkCurrentCell was told to mark; columns 3
  // and 4 keep the grey background of their button cells.
  for (int c = 0; c < 3 && wasCurrent >= 0; ++c)
    if (QTableWidgetItem* item = gridX_->item(wasCurrent, c)) item->setBackground(QBrush());
  // Any row may show another record now: the rows with cells are written
  // again, the others when they come into view.
  rows_->Update(rows);
  gridX_->show();
  RefreshCounts();
}

void CategoryLibraryWindow::WriteRow(int t) {
  const auto& records = lib_.Shown();
  // A row the grid still holds while it goes has no record.
  if (t < 0 || t >= static_cast<int>(records.size())) return;
  // The first 16 bytes of a record are its name, for programs and combinations alike; substr
  // simply returns less for a shorter record.
  const std::string name = records[static_cast<std::size_t>(t)].substr(0, 16);
  // A row's number and buttons stay what they were: only the name may
  // differ (a name set again unchanged costs nothing).
  if (QTableWidgetItem* cell = gridX_->item(t, 1)) {
    cell->setText(ui::NameFromBytes(name));
    return;
  }
  auto* num = Cell(" " + std::to_string(t + 1), Qt::AlignCenter);
  num->setForeground(QColor(0, 0, 192));
  gridX_->setItem(t, 0, num);
  gridX_->setItem(t, 1, Cell(name));
  // This cell carries no text. It is the place to click for the category popup, which
  // LibraryGridClicked opens at its lower left corner.
  gridX_->setItem(t, 2, Cell("", Qt::AlignCenter));
  auto* send = Cell(">", Qt::AlignCenter);
  send->setForeground(kGrey);
  send->setBackground(kLight);
  send->setToolTip("Send");
  gridX_->setItem(t, 3, send);
  if (combi_) {
    auto* arr = Cell("A", Qt::AlignCenter);
    arr->setBackground(kLight);
    arr->setToolTip("Open the arranger");
    gridX_->setItem(t, 4, arr);
  }
}

// Stores the category and moves the arrow beside its name. The position comes from the label's
// place in the layout, so showEvent and resizeEvent call this again with the stored category
// whenever the labels may have moved.
void CategoryLibraryWindow::SetArrowCategory(int category) {
  if (category < 0 || category > 15) return;
  lib_.ArrowCategory = category;
  QLabel* label = catN_[static_cast<std::size_t>(category)];
  const QPoint at = label->mapTo(this, QPoint(0, 0));
  // Label and strip are siblings, so the point goes from the label to the window and from there
  // into the strip.
  const QPoint inStrip = arrow_->mapFrom(this, at);
  ssArr_->move(2, std::max(0, inStrip.y() + Px(30) - 2));
}

// Moves the selected rows to the arrow's category and highlights that category. The shown category
// is not switched here, so the user stays in the list the rows came from.
void CategoryLibraryWindow::MoveToArrow() {
  if (reText_->isVisible()) return;
  int row, end;
  SelectionEnds(row, end);
  if (row < 1 || end < 1) return;
  lib_.MoveRowsToArrow(row, end);
  HighLightCat(lib_.ArrowCategory);
}

// Only the current row gets the new category, even when several rows are selected.
void CategoryLibraryWindow::changecategory(int NewCat) {
  const int row = gridX_->currentRow() + 1;
  lib_.ChangeCategory(row, NewCat);
}

void CategoryLibraryWindow::Exchange(int a, int b) { lib_.SwapRows(a, b); }

// The program window has no preview_, so the call does nothing there.
void CategoryLibraryWindow::FillPreview(const Bytes& record) {
  if (!preview_) return;
  FillCombiProperty(app_, *preview_, combiLib_, record);
}

// A label without text has no program behind it and opens no menu. timbre_ has to be set before
// the popup, as both of its commands read it when they run.
void CategoryLibraryWindow::TimbreClicked(int i) {
  ValueLabel* l = preview_ ? preview_->CMBLab[static_cast<std::size_t>(i)] : nullptr;
  if (!l || Trimmed(l->Text()).empty()) return;
  timbre_ = i;
  timbreCopyAct_->setText(ui::NameFromBytes("Copy " + Trimmed(combiLib_.ProgramName(i))));
  timbreMenu_->popup(QCursor::pos());
}

void CategoryLibraryWindow::LibraryGridClicked(int row, int column) {
  const Bytes* found = RecordAtRow(row);
  if (!found) return;
  // The record is copied because the steps below can change the library, after which the pointer
  // from RecordAtRow might no longer be valid.
  const Bytes record = *found;
  // Only records the window can show and send.
  if (combi_) {
    // A library combination may be longer than the model's combination record, which
    // WriteSelection cuts it back to, so only shorter ones are refused. A program has to match its
    // length exactly.
    if (static_cast<int>(record.size()) < app_.Profile().CombiRecordLength()) return;
    FillPreview(record);
  } else if (static_cast<int>(record.size()) != app_.Profile().ProgramRecordLength()) {
    return;
  }
  if (column == 2) {
    const QRect cell = gridX_->visualItemRect(GridCell(gridX_, row - 1, 2));
    PopupCategoryMenu(app_, combi_, "l", gridX_->viewport()->mapToGlobal(cell.bottomLeft()));
  } else if (column == 3) {
    std::string status;
    // Activated can disable the box without clearing its check mark, so a disabled box counts as
    // off even while it is still checked.
    const bool autoWrite = autoWrite_->isChecked() && autoWrite_->isEnabled();
    const bool ok = combi_ ? AuditionCombi(app_, record, autoWrite, &status)
                           : AuditionProgram(app_, record, autoWrite, &status);
    if (!ok) stat_->setText(ui::TextFromBytes(status));
  } else if (column == 4 && combi_) {
    ShowCombiArranger(app_, record);
  }
}

// Rebuilds the list each time it is opened. listTargets_ gets one entry for each line, blank lines
// and the divider included, so a line's index always finds its target.
void CategoryLibraryWindow::Lib_PBnCom_Click() {
  const ModelProfile& p = app_.Profile();
  const bool exb = p.ModelCode == kModelTritonRack || p.ModelCode == kModelTritonStudio;
  bnList_->clear();
  listTargets_.clear();
  auto add = [this](const std::string& text, int target) {
    bnList_->addItem(ui::TextFromBytes(text));
    listTargets_.push_back(target);
  };
  const auto& names = combi_ ? p.CombiBankNames : p.ProgramBankNames;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    const std::string& n = names[static_cast<std::size_t>(i)];
    // The program window blanks bank F and the GM bank.
    if (!combi_ && (IsMossBank(p, i) || i == GmBankImageIndex(p)))
      add("", kNoEntry);
    else
      add(n, i);
  }
  if (exb) {
    for (int i = 0; i < p.ExbBankCount; ++i) {
      const int bank = combi_ ? ExbCombiImageBank(p, i) : ExbProgramImageBank(p, i);
      const std::string letter(1, static_cast<char>((p.IsExtreme ? 'H' : 'A') + i));
      add(p.IsExtreme ? "Bank " + letter : "Bank EXB-" + letter, bank < 0 ? kNoEntry : bank);
    }
  }
  add("--------------", kNoEntry);
  const auto& cats = combi_ ? p.CombiCategoryNames : p.ProgramCategoryNames;
  // Categories are stored as -(c + 1), since a plain 0 could not be told from bank 0. Category 0
  // becomes -1 and category 15 becomes -16; Lib_BNList_Click turns -16 back with 16 - 1 = 15.
  for (int c = 0; c < 16; ++c) add(cats[static_cast<std::size_t>(c)], -(c + 1));
  bnList_->setGeometry(prGrid_->geometry().adjusted(0, 0, -prGrid_->width() / 3, 0));
  bnList_->raise();
  bnList_->show();
  // The list needs the focus: eventFilter hides it when the focus leaves, which is how a click
  // elsewhere closes it.
  bnList_->setFocus();
}

void CategoryLibraryWindow::Lib_BNList_Click(int ListI) {
  if (ListI < 0) return;
  if (listTargets_.empty()) {
    // Before the list was ever opened: entry 0 is bank A.
    if (ListI == 0) ShowBank(0, "Bank A");
    return;
  }
  if (ListI >= static_cast<int>(listTargets_.size())) return;
  const int target = listTargets_[static_cast<std::size_t>(ListI)];
  // This test must come before the one for negative targets: -1000 is negative too and would be
  // read as category 999.
  if (target == kNoEntry) return;
  if (target < 0) {
    ShowCategoryList(-target - 1);
    return;
  }
  ShowBank(target, ui::BytesFromText(bnList_->item(ListI)->text()));
}

void CategoryLibraryWindow::FillBankRow(int row, const Bytes& record, const std::string& number, int bank, int slot) {
  const int pos = combi_ ? app_.Profile().Combi.CategoryOffset : app_.Profile().Program.CategoryOffset;
  prGrid_->setItem(row, 0, Cell(number, Qt::AlignCenter));
  prGrid_->setItem(row, 1, Cell(record.substr(0, 16)));
  // The category is looked up only when the record has a byte at that offset; an empty or short
  // record leaves the cell blank.
  prGrid_->setItem(row, 2, Cell(rec::Has(record, pos) ? lib_.CategoryName(rec::Get(record, pos)) : std::string()));
  prGrid_->setItem(row, 3, Cell(std::to_string(bank)));
  prGrid_->setItem(row, 4, Cell(std::to_string(slot)));
  auto* send = Cell(">", Qt::AlignCenter);
  send->setToolTip("Send");
  prGrid_->setItem(row, 5, send);
}

// Finds rows by the bank and number stored in them and not by position, so it works in a bank view
// and in a listing by category, and does nothing when the slot is not on show. The slot text is
// passed back in, which keeps the number as listed.
void CategoryLibraryWindow::ShowSlotRow(int bank, int number) {
  for (int r = 0; r < prGrid_->rowCount(); ++r) {
    QTableWidgetItem* b = prGrid_->item(r, 3);
    QTableWidgetItem* n = prGrid_->item(r, 4);
    QTableWidgetItem* shown = prGrid_->item(r, 0);
    if (!b || !n || !shown || b->text().toInt() != bank || n->text().toInt() != number) continue;
    FillBankRow(r, combi_ ? app_.Image().Combi(bank, number) : app_.Image().Program(bank, number),
                ui::BytesFromText(shown->text()), bank, number);
  }
}

void CategoryLibraryWindow::ShowBank(int bank, const std::string& caption) {
  const ModelProfile& p = app_.Profile();
  const TritonImage& image = app_.Image();
  std::string letter;
  // A result of 0 or more marks an EXB bank. It is tested first because such a bank's letter comes
  // from its EXB number, not from its place in the image, so the plain 'A' + bank is left for the
  // other banks.
  const int exb = combi_ ? ExbNumberOfCombiImageBank(p, bank) : ExbNumberOfProgramImageBank(p, bank);
  if (exb >= 0)
    letter = std::string(1, static_cast<char>((p.IsExtreme ? 'H' : 'A') + exb));
  else if (!combi_ && bank == GmBankImageIndex(p))
    letter = "GM";
  else
    letter = std::string(1, static_cast<char>('A' + bank));
  prGrid_->setRowCount(128);
  for (int n = 0; n < 128; ++n)
    FillBankRow(n, combi_ ? image.Combi(bank, n) : image.Program(bank, n), letter + Digits3(n), bank, n);
  // WriteSelection uses the grid row as the slot number in viewBank_. That holds only in this
  // view, where row n is slot n.
  viewBank_ = bank;
  pbnCom_->setText(ui::TextFromBytes(caption));
  prGrid_->setCurrentCell(0, 1);
}

void CategoryLibraryWindow::ShowCategoryList(int category) {
  const ModelProfile& p = app_.Profile();
  const std::vector<CategoryGridRow> rows =
      combi_ ? CombiCategoryRows(app_.Image(), p, category) : ProgramCategoryRows(app_.Image(), p, category);
  // Going through 0 rows drops the cells of the previous listing before the new rows are made.
  prGrid_->setRowCount(0);
  prGrid_->setRowCount(static_cast<int>(rows.size()));
  const TritonImage& image = app_.Image();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const CategoryGridRow& row = rows[static_cast<std::size_t>(r)];
    // The EXB rows of the program list carry their bank plus 10: the record
    // filed is always the one the row shows.
    const int bank = !combi_ && row.BankCode > GmBankImageIndex(p) ? row.BankCode - 10 : row.BankCode;
    FillBankRow(r, combi_ ? image.Combi(bank, row.ProgramNumber) : image.Program(bank, row.ProgramNumber),
                row.NumberText, bank, row.ProgramNumber);
  }
  // These rows come from several banks, so row and slot no longer agree. -1 makes WriteSelection
  // return at once.
  viewBank_ = -1;
  if (!rows.empty()) prGrid_->setCurrentCell(0, 1);
}

// Any click on a combination row fills the preview, if the record is long enough, while only the
// Send cell in column 5 auditions it. Empty slots are not sent.
void CategoryLibraryWindow::BankGridClicked(int row, int column) {
  QTableWidgetItem* b = prGrid_->item(row, 3);
  QTableWidgetItem* n = prGrid_->item(row, 4);
  if (!b || !n) return;
  const int bank = b->text().toInt(), number = n->text().toInt();
  if (combi_) {
    const Bytes& record = app_.Image().Combi(bank, number);
    if (static_cast<int>(record.size()) >= app_.Profile().CombiRecordLength()) FillPreview(record);
    if (column == 5 && !record.empty())
      (void)PutAuditioned(app_, false, record, "the combination \"" + Trimmed(record.substr(0, 16)) + "\" was auditioned");
  } else if (column == 5) {
    const Bytes& record = app_.Image().Program(bank, number);
    if (!record.empty())
      (void)PutAuditioned(app_, true, record, "the program \"" + Trimmed(record.substr(0, 16)) + "\" was auditioned");
  }
}

// Takes the two ends in either order, collects copies of the slots' records and files them in one
// call. Rows that lack their hidden cells are passed over.
void CategoryLibraryWindow::AddSelectionToLib(int XRow, int xRsel) {
  const int lo = std::min(XRow, xRsel), hi = std::max(XRow, xRsel);
  if (lo < 0) return;
  std::vector<Bytes> records;
  for (int r = lo; r <= hi && r < prGrid_->rowCount(); ++r) {
    QTableWidgetItem* b = prGrid_->item(r, 3);
    QTableWidgetItem* n = prGrid_->item(r, 4);
    if (!b || !n) continue;
    records.push_back(combi_ ? app_.Image().Combi(b->text().toInt(), n->text().toInt())
                             : app_.Image().Program(b->text().toInt(), n->text().toInt()));
  }
  WaitCursor wait;
  lib_.FileRecords(records, lib_.BoxPolicy());
  // The view follows the records to the category added to last; a value outside 0 to 15 leaves the
  // shown category as it is.
  const int c = lib_.LastAddedCategory;
  if (c >= 0 && c <= 15) {
    HighLightCat(c);
    ShowCategory(c);
  }
  stat_->setText(ui::TextFromBytes(lib_.StatusText));
}

std::string CategoryLibraryWindow::DestinationText(int row) const {
  QTableWidgetItem* a = prGrid_->item(row, 0);
  QTableWidgetItem* b = prGrid_->item(row, 1);
  return (a ? ui::BytesFromText(a->text()) : std::string()) + ":" +
         Trimmed(b ? ui::BytesFromText(b->text()) : std::string());
}

// Writes the selected library rows into consecutive slots, starting at the current row of the bank
// view. It copies the records, asks once, sorts out those that do not fit and hands the rest to
// WriteSlots.
void CategoryLibraryWindow::WriteSelection() {
  if (viewBank_ < 0) return;
  int row, end;
  SelectionEnds(row, end);
  if (row < 1 || end < 1) return;
  const int lo = std::min(row, end), hi = std::max(row, end);
  // Without a current row in the bank view the write starts at slot 0.
  int i = std::max(prGrid_->currentRow(), 0);
  // j is the last slot to be written, cut at 127. Library rows 3 to 7 written from slot 125 give
  // min(125 + 7 - 3, 127) = 127, so five records find only three slots. The line below marks this
  // range before the question is asked.
  const int j = std::min(i + hi - lo, 127);
  prGrid_->setRangeSelected(QTableWidgetSelectionRange(i, 0, j, 5), true);
  const ModelProfile& p = app_.Profile();
  int skipped = 0;
  // Copies: writing refreshes the library through the receive side.
  std::vector<Bytes> records;
  for (int r = lo; r <= hi; ++r)
    if (const Bytes* record = RecordAtRow(r)) records.push_back(*record);
  // Several rows: the question says which of the library's items go into
  // which slots, and what those slots hold now.
  std::string question = "Replace : \r\n" + DestinationText(i) + " ?";
  if (i != j && !records.empty()) {
    // The question counts only records that have a slot: in the case of five records and slots 125
    // to 127 it names three items and the range up to 127.
    const std::size_t count = std::min(records.size(), static_cast<std::size_t>(j - i + 1));
    const auto name = [](const Bytes& record) { return "\"" + Trimmed(record.substr(0, 16)) + "\""; };
    const std::string items = combi_ ? " combinations " : " programs ";
    question = "Write the library's " + std::to_string(count) + items + name(records.front()) + " to " +
               name(records[count - 1]) + "\r\ninto " + ImageSlotName(p, !combi_, viewBank_, i) + "-" +
               ImageSlotName(p, !combi_, viewBank_, i + static_cast<int>(count) - 1) + ", replacing\r\n" +
               DestinationText(i) + "\r\n   to \r\n" + DestinationText(i + static_cast<int>(count) - 1) + " ?";
  }
  // A library combination can carry more bytes after the combination itself; a slot gets only the
  // first CombiRecordLength() of them.
  const auto bare = [&](const Bytes& full) {
    return combi_ ? full.substr(0, static_cast<std::size_t>(p.CombiRecordLength())) : full;
  };
  // A slot takes only a record of its bank's form (the image's gate).
  const TritonImage& image = app_.Image();
  const auto fits = [&](const Bytes& record) {
    return (combi_ ? image.CombiFault(viewBank_, record) : image.ProgramFault(viewBank_, record)).empty();
  };
  // i moves on in the loop below, so its start is kept here. written uses it to find the record
  // for a slot: starting at slot 10, slot 12 gets record 2.
  const int first = i;
  // Tells the question which slots will be replaced. A slot whose record does not fit its bank
  // keeps what it has and is therefore not counted.
  const auto written = [&](int bank, int number) {
    const int k = number - first;
    return bank == viewBank_ && k >= 0 && k < static_cast<int>(records.size()) &&
           fits(bare(records[static_cast<std::size_t>(k)]));
  };
  // One question: over an edit not written, the edit buffer's stands for
  // the Replace question.
  if (!MayReplaceSlotsAskingOnce(app_, combi_ ? BankKind::Combis : BankKind::Programs, SlotRoad::Write, written,
                                 [&] { return app_.Ui().ShowConfirm(question); }))
    return;
  std::vector<SlotWrite> writes;
  for (const Bytes& full : records) {
    // Records beyond slot 127 end the loop and are not part of the skipped count.
    if (i > 127) break;
    const Bytes record = bare(full);
    if (fits(record)) writes.push_back({record, viewBank_, i});
    else ++skipped;
    // The slot advances even when its record was skipped, so each later record still lands in the
    // slot that the question and written assumed for it.
    ++i;
  }
  // Each row shows what the editor's slot holds: the record written once
  // the instrument acknowledged it (at once off line).
  const QPointer<CategoryLibraryWindow> self(this);
  const std::string kind = combi_ ? "combination" : "program";
  const std::string from = writes.empty() ? std::string() : ImageSlotName(p, !combi_, viewBank_, writes.front().Number);
  const std::string range =
      writes.size() < 2 ? from : from + "-" + ImageSlotName(p, !combi_, viewBank_, writes.back().Number);
  const std::string lead =
      writes.empty() ? std::string() : "the " + std::to_string(writes.size()) + " " + kind + "s written into " + range;
  // While it waits for the instrument the status line says so, and Esc
  // stops it.
  const QString word = ui::TextFromBytes(" Writing into " + range + ": Esc stops the write");
  // The write may go on after the window is gone, so both callbacks hold a QPointer, which turns
  // null when the window is destroyed, and not this.
  const auto shown = [self](int bank, int number) {
    if (self) self->ShowSlotRow(bank, number);
  };
  const auto ended = [self, word] {
    if (!self) return;
    self->writing_ = 0;
    // The line is cleared only if it still shows the waiting text; a message put there in the
    // meantime, such as the one about records that do not fit, stays.
    if (self->stat_->text() == word) self->stat_->clear();
  };
  // The returned act is what Escaping uses to stop the write, and 0 means there is nothing to wait
  // for, so the hint about Esc is shown only for another value.
  writing_ = WriteSlots(app_, combi_ ? BankKind::Combis : BankKind::Programs, writes, lead, shown, ended).Act;
  if (writing_ != 0) stat_->setText(word);
  if (skipped > 0)
    stat_->setText(QString(" %1 record(s) do not fit this bank: not written").arg(skipped));
}

// Upper and lower case letters count the same. Copy and Cut go through their menu actions and so
// share the row checks made in BuildMenus, while Paste makes its own check.
void CategoryLibraryWindow::MENUSHORT(int key) {
  switch (std::tolower(key & 0xFF)) {
    case 'o':
      if (!reText_->isVisible()) lib_.FileCommands().LoadLibrary();
      break;
    case 'i':
      if (!reText_->isVisible()) lib_.FileCommands().Import();
      break;
    case 's': lib_.FileCommands().Save(); break;
    case 'c': edit_.Copy->trigger(); break;
    case 'v': PasteToLib(); break;
    case 'x': edit_.Cut->trigger(); break;
    default: break;
  }
}

// Brings in what may have changed while another window was active: the auto write caption and its
// enabling, the category names and the counts. The label can also ask for the window to be hidden,
// in which case nothing else is updated.
void CategoryLibraryWindow::Activated() {
  const AutoWriteLabel label = combi_ ? CombiAutoWriteLabel(app_.State()) : ProgramAutoWriteLabel(app_.State());
  if (label.HideWindow) {
    hide();
    return;
  }
  autoWrite_->setText(ui::TextFromBytes(label.Caption));
  autoWrite_->setEnabled(label.Enabled);
  const ModelProfile& p = app_.Profile();
  const auto& names = combi_ ? p.CombiCategoryNames : p.ProgramCategoryNames;
  for (int c = 0; c < 16; ++c) catN_[static_cast<std::size_t>(c)]->setText(ui::NameFromBytes(names[static_cast<std::size_t>(c)]));
  RefreshCounts();
}

// Activated runs after the window is shown, so a label that asks for hiding closes it again at
// once.
void CategoryLibraryWindow::ShowWindow() {
  FrameWindow::ShowWindow();
  Activated();
}

// The layout may not have placed the labels yet when the constructor set the arrow, so its
// position is worked out again here.
void CategoryLibraryWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  SetArrowCategory(lib_.ArrowCategory);
}

// The bank list is closed along with the window, so it is not still open when the window comes
// back.
void CategoryLibraryWindow::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  bnList_->hide();
}

void CategoryLibraryWindow::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
}

void CategoryLibraryWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  SetArrowCategory(lib_.ArrowCategory);
}

// Handles three things: a press on a category name, the bank list losing the focus, and the mouse
// in the library grid. There it exchanges two rows when one is dragged onto the other by the
// number column, and opens the Edit menu on a right click.
bool CategoryLibraryWindow::eventFilter(QObject* watched, QEvent* event) {
  for (int c = 0; c < 16; ++c) {
    if (watched == catN_[static_cast<std::size_t>(c)] && event->type() == QEvent::MouseButtonPress) {
      HighLightCat(c);
      ShowCategory(c);
      return true;
    }
  }
  if (watched == bnList_ && event->type() == QEvent::FocusOut) {
    bnList_->hide();
    return false;
  }
  if (watched == gridX_->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        // Only a press in the number column can start an exchange; elsewhere dragFrom_ becomes -1,
        // as it does below the last row, where rowAt() returns -1.
        dragFrom_ = gridX_->columnAt(pos.x()) == 0 ? gridX_->rowAt(pos.y()) : -1;
        if (me->button() == Qt::RightButton) {
          const int r = gridX_->rowAt(pos.y());
          // The menu's commands act on the current row, so the row under the pointer is made
          // current first. Returning true keeps the grid from handling the press as well.
          if (r >= 0) gridX_->setCurrentCell(r, 1);
          RefreshEditMenu();
          edit_.Menu->popup(me->globalPosition().toPoint());
          return true;
        }
        break;
      }
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        if ((me->buttons() & Qt::LeftButton) && dragFrom_ >= 0 && gridX_->columnAt(pos.x()) == 0) {
          gridX_->viewport()->setCursor(Qt::SizeVerCursor);
          // Past the last row rowAt() gives -1, so RecordAtRow is asked for row 0 and returns
          // null; the status line then keeps its last text.
          const Bytes* a = RecordAtRow(dragFrom_ + 1);
          const Bytes* b = RecordAtRow(gridX_->rowAt(pos.y()) + 1);
          if (a && b) stat_->setText(ui::NameFromBytes(" " + a->substr(0, 16) + " <-> " + b->substr(0, 16)));
        } else if (me->buttons() & Qt::LeftButton) {
          gridX_->viewport()->unsetCursor();
        }
        break;
      }
      case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        gridX_->viewport()->unsetCursor();
        const int to = gridX_->rowAt(pos.y());
        // A release on the same row is a plain click and exchanges nothing. Dragging grid row 2
        // onto grid row 5 calls Exchange(3, 6), as the library counts from 1, and the row dropped
        // on becomes the current one.
        if (me->button() == Qt::LeftButton && dragFrom_ >= 0 && to >= 0 && to != dragFrom_ &&
            gridX_->columnAt(pos.x()) == 0) {
          Exchange(dragFrom_ + 1, to + 1);
          gridX_->setCurrentCell(to, 0);
        }
        dragFrom_ = -1;
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Each window gets its own type and WindowId, though both share the class above. The owner is
// handed to the factories, which create a window when the registry calls for it.
void InstallLibraryWindows(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::Lib_PRG, TopLevelFactory<Lib_PRG>(app, owner));
  app.Windows().SetFactory(WindowId::Lib_CMB, TopLevelFactory<Lib_CMB>(app, owner));
}

}  // namespace pel
