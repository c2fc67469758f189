/*
 * Shows up to five lists of a Triton's sounds in one window, with panel menus, bank buttons, drag
 * and drop, a copy and paste popup and an in-place name box. The widgets hold display text;
 * clicks, menu entries, drops and typed names become calls on manager_, which calls back through
 * the functions set in its Window to refill the grids or show a window. One index runs through
 * frames, grids and manager calls: 0 programs, 1 combinations, 2 drum kits, 3 patterns, 4 global
 * categories. The name box is shared by all grids, so an action that could move, refill or act on
 * the rows first commits the name open in it.
 */
#include "files/ui/bank_manager_window.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "files/bank_manager_images.h"
#include "files/pcg_manager.h"

namespace pel {

namespace {

QString Q(const std::string& s) { return ui::TextFromBytes(s); }

}  // namespace

// ---- Contents window ----

TRI_Prop::TRI_Prop(BankManager& manager, QWidget* parent) : QDialog(parent), manager_(manager) {
  setWindowTitle("Triton Bank Manager Contents");
  SetShortcutWindowNumber(this, kNoShortcutWindow);
  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  for (QLabel* l : {Label1, Label2}) {
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->setMinimumWidth(170);
    h->addWidget(l);
  }
  v->addLayout(h);
  Label3 = new QLabel(this);
  Label3->setWordWrap(true);
  v->addWidget(Label3);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  v->addWidget(ok, 0, Qt::AlignHCenter);
}

// Takes the three texts in label order: 0 top left, 1 top right, 2 the wrapped text below them.
void TRI_Prop::Fill() {
  const auto texts = manager_.ContentsTexts();
  Label1->setText(Q(texts[0]));
  Label2->setText(Q(texts[1]));
  Label3->setText(Q(texts[2]));
}

// The dialog object is made once and reused, so its texts are fetched again at each showing,
// before it appears.
void TRI_Prop::showEvent(QShowEvent* event) {
  Fill();
  QDialog::showEvent(event);
}

// ---- Bank Manager ----

Tri_Load::Tri_Load(Application& app, QWidget* parent)
    : QDialog(parent, Qt::Window),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::Tri_Load,
                   .Close = ClosePolicy::HideOnly,
                   .Esc = EscAction::Hide,
                   .Show = ShowState::AsIs,
                   .ShortcutNumber = kShortcutTriLoad}),
      app_(app),
      manager_(app) {
  // Runs when the window is about to come up. It reads AutoP through this at call time, so it must
  // not run before the check boxes are made further down. Disabling AutoP leaves its tick as it
  // was, which is why the grid click tests isEnabled() as well as isChecked().
  Showing = [this] {
    const int mode = app_.State().Edit.CurrentMode;
    AutoP->setEnabled(mode == app_.Profile().Modes.Program || mode == app_.Profile().Modes.ProgramEdit);
    // The image shown is chosen anew only while the window is hidden
    // (AutoShow, AutoLoad): the caption names the one it comes up with.
    ShowCaption();
  };
  setObjectName("Tri_Load");

  auto* v = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  const char* captions[6] = {" &File", " &Program", " &Combi", " &Drum Kit", " P&atterns", " &Global"};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QToolButton(this);
    b->setText(captions[i]);
    mnpFile[static_cast<std::size_t>(i)] = b;
    bar->addWidget(b);
    // The open name is committed before the menu is built, because the menu's captions and enabled
    // states are read from the manager at that moment. PanelMenu may return null, and then the
    // button opens nothing. The menu comes up at the button's lower left corner.
    connect(b, &QToolButton::clicked, this, [this, i, b] {
      CommitRename();
      if (QMenu* menu = PanelMenu(i)) menu->popup(b->mapToGlobal(QPoint(0, b->height())));
    });
  }
  bar->addSpacing(20);
  const int internal = app_.Profile().ProgramBankCount;
  for (int value : manager_.BankButtons()) {
    // The gap goes before the button whose value equals the number of internal program banks,
    // which sets the internal banks apart from those after them. Without a button of that value
    // there is no gap.
    if (value == internal) bar->addSpacing(200 / kTwipsPerPixel);
    auto* b = new QToolButton(this);
    b->setText(Q(manager_.BankButtonCaption(value)));
    // RefreshGrids compares this property with the manager's ChosenButton to colour the chosen
    // bank.
    b->setProperty("bank", value);
    b->setMinimumWidth(28);
    BnCom.push_back(b);
    bar->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, value] {
      CommitRename();
      manager_.BnComClick(value);
    });
  }
  bar->addStretch(1);
  v->addLayout(bar);
  auto* checks = new QHBoxLayout;
  AutoS = new QCheckBox("Show Property", this);
  AutoP = new QCheckBox("Auto Program Audition (In Program mode only)", this);
  AutoP->setToolTip("Enable Sending of selected program to buffer for audition");
  checks->addWidget(AutoS);
  checks->addWidget(AutoP);
  checks->addStretch(1);
  v->addLayout(checks);
  for (QCheckBox* c : {AutoS, AutoP}) connect(c, &QCheckBox::clicked, this, [this] { CommitRename(); });

  auto* grids = new QHBoxLayout;
  auto* kitsAndPatterns = new QVBoxLayout;
  const char* frames[5] = {"Program Bank", "Combination Bank", "Drum Kits", "Patterns", "Global - Categories"};
  for (int i = 0; i < 5; ++i) {
    auto* frame = new QGroupBox(frames[i], this);
    auto* grid = new QTableWidget(frame);
    grid->setColumnCount(3);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The table's own cell editor stays off, since names are edited in RenText, laid over the cell
    // by StartRename.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFont(QFont("Monospace", 9));
    grid->setTextElideMode(Qt::ElideNone);
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(18);
    // Names and categories are 16 characters: their columns show them whole.
    const int sixteen = QFontMetrics(grid->font()).horizontalAdvance(QString(16, QLatin1Char('W'))) + 12;
    // The global grid shows column 1 alone. Among the others, column 2 is shown for programs and
    // combinations (i of 0 and 1) and hidden for kits and patterns.
    if (i == 4) {
      grid->setColumnHidden(0, true);
      grid->setColumnWidth(1, std::max(2100 / kTwipsPerPixel, sixteen));
      grid->setColumnHidden(2, true);
    } else {
      grid->setColumnWidth(0, 600 / kTwipsPerPixel);
      grid->setColumnWidth(1, std::max(2100 / kTwipsPerPixel, sixteen));
      grid->setColumnWidth(2, std::max(1700 / kTwipsPerPixel, sixteen));
      grid->setColumnHidden(2, i >= 2);
    }
    // The grid is wide enough to show its columns whole, without a horizontal scroll bar.
    int columns = 0;
    // Hidden columns are not counted, so the hiding above has to come before this sum.
    for (int c = 0; c < 3; ++c)
      if (!grid->isColumnHidden(c)) columns += grid->columnWidth(c);
    // Room is added for the vertical scroll bar, the frame on both sides and 4 spare pixels.
    grid->setMinimumWidth(columns + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * grid->frameWidth() + 4);
    (new QVBoxLayout(frame))->addWidget(grid);
    TRMFrame[static_cast<std::size_t>(i)] = frame;
    TRMGrid[static_cast<std::size_t>(i)] = grid;
    // Mouse and drop events of an item view arrive at its viewport, so the filter sits there and
    // not on the table. The frame gets it too, so a file dropped on the border or title counts for
    // the same grid. The "grid" property is how eventFilter learns the index.
    grid->viewport()->installEventFilter(this);
    grid->viewport()->setProperty("grid", i);
    frame->installEventFilter(this);
    frame->setProperty("grid", i);
    frame->setAcceptDrops(true);
    grid->setAcceptDrops(true);
    grid->viewport()->setAcceptDrops(true);
    // The name is committed without selecting its row, since that would pull the current cell back
    // from the one just clicked.
    connect(grid, &QTableWidget::cellClicked, this, [this, i](int row, int) {
      CommitRename(false);
      manager_.GridClick(i, row, AutoP->isChecked() && AutoP->isEnabled(), AutoS->isChecked());
    });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, i](int row, int) { StartRename(i, row); });
    // StartRename places the box once, and it does not follow its cell, so scrolling closes it.
    // Selecting the renamed row here could scroll the grid back again.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, Slots(), [this] { CommitRename(false); });
    // Kits and patterns are stacked in one column. That column is added, still empty, right after
    // grid 1, which gives the order programs, combinations, kits over patterns, global from left
    // to right.
    if (i == 2 || i == 3) kitsAndPatterns->addWidget(frame, 1);
    else grids->addWidget(frame, i == 4 ? 2 : 3);
    if (i == 1) grids->addLayout(kitsAndPatterns, 3);
  }
  v->addLayout(grids, 1);

  RenText = new QLineEdit(this);
  RenText->setMaxLength(64);
  RenText->hide();
  SetOwnsKeys(RenText);
  RenText->installEventFilter(this);
  EditBox(RenText, BoxEnds::EditingFinished, [this] { CommitRename(); }, [this] { HideRename(); });

  mnuPopup = new QMenu(this);
  // popupGrid_ is the grid PreparePopup last ran for, while the row is read when the entry is
  // chosen.
  connect(mnuPopup->addAction("&Copy"), &QAction::triggered, this, [this] {
    manager_.Copy(popupGrid_, TRMGrid[static_cast<std::size_t>(popupGrid_)]->currentRow());
  });
  connect(mnuPopup->addAction("&Paste"), &QAction::triggered, this, [this] {
    QTableWidget* grid = TRMGrid[static_cast<std::size_t>(popupGrid_)];
    // The row is noted before the paste and made current again after it, so the selection ends on
    // the pasted item whatever a refill did to it.
    const int row = grid->currentRow();
    manager_.Paste(popupGrid_, row);
    grid->setCurrentCell(row, 1);
  });

  Contents = new TRI_Prop(manager_, this);

  // These functions are the manager's way back into the window. They use the grids, the frames and
  // the contents box, so they are set after those exist and before Start().
  BankManager::View& w = manager_.Window;
  w.ShowModal = [this] { ShowModalLoop(); };
  w.ShowModeless = [this] {
    setWindowModality(Qt::NonModal);
    ShowWindow();
  };
  w.Hide = [this] { hide(); };
  w.RefreshGrids = [this] { RefreshGrids(); };
  w.ShowContents = [this](bool modal) { ShowContents(modal); };
  // While it is shown, the caption follows the images' marks and names,
  // whichever road changed them (a save asked for at quit or a model change
  // too).
  for (int n = 0; n < 2; ++n) FollowDocument(app_.BankManagerFile(n), [this] { ShowCaption(); });
  resize(17000 / kTwipsPerPixel, 9000 / kTwipsPerPixel);
  // Comes last, because the manager may call the functions set above from here.
  manager_.Start();
}

Tri_Load::~Tri_Load() = default;

// The key names after the tab in the File menu captions are display text; the commands themselves
// are run from here.
void Tri_Load::MenuShort(int key) {
  if (key == 'O') manager_.LoadFromFile();
  if (key == 'S') manager_.SaveAs();
}

void Tri_Load::ShowCaption() { setWindowTitle(Q(manager_.Caption())); }

// Showing is called by hand because exec() does not run it. The modality is put back to non-modal
// after the loop, as ShowContents tests isModal() and the same window may be shown modeless next
// time.
void Tri_Load::ShowModalLoop() {
  Showing();
  setWindowModality(Qt::ApplicationModal);
  ModalScope modal(app_.Windows());
  exec();
  setWindowModality(Qt::NonModal);
}

// Runs the box in its own loop when asked to, or when this window is itself modal. Otherwise it
// stays open beside the window, and raise() brings one already open to the front.
void Tri_Load::ShowContents(bool modal) {
  if (modal || isModal()) {
    ModalScope running(app_.Windows());
    Contents->exec();
  } else {
    Contents->setModal(false);
    Contents->show();
    Contents->raise();
  }
}

// QDialog's handler is not called, so its own reactions, such as Enter pressing a default button,
// do not happen here.
void Tri_Load::keyPressEvent(QKeyEvent* event) {
  event->accept();  // every key but Esc went to the shared key handlers
}

// Closes the box and drops what was typed. renameGrid_ is cleared before hiding, because losing
// the focus can end the edit, and the CommitRename that follows must find nothing to commit.
void Tri_Load::HideRename() {
  if (!RenText->isVisible()) return;
  renameGrid_ = -1;
  RenText->hide();
}

// Opens the box over column 1 of the row, whichever column was double-clicked. The box is a child
// of the window and not of the table, so the cell's corner is mapped from viewport to window
// coordinates. A cell without an item starts with empty text.
void Tri_Load::StartRename(int grid, int row) {
  if (!manager_.CanRename(grid, row)) return;
  QTableWidget* table = TRMGrid[static_cast<std::size_t>(grid)];
  const QRect cell = table->visualRect(table->model()->index(row, 1));
  const QPoint at = table->viewport()->mapTo(this, cell.topLeft());
  RenText->setGeometry(QRect(at, cell.size()));
  QTableWidgetItem* item = table->item(row, 1);
  RenText->setText(item ? item->text().trimmed() : QString());
  renameGrid_ = grid;
  renameRow_ = row;
  RenText->show();
  RenText->raise();
  RenText->setFocus();
  RenText->selectAll();
}

// Hands the typed name to the manager and does nothing when no box is open. The position is copied
// and renameGrid_ cleared first, because both hiding the box and the manager's refill of the grids
// can lead back here, and the nested call must return at once. With select true the renamed row
// becomes current; callers that must not move the current cell pass false.
void Tri_Load::CommitRename(bool select) {
  if (renameGrid_ < 0 || !RenText->isVisible()) return;
  const int grid = renameGrid_, row = renameRow_;
  renameGrid_ = -1;
  RenText->hide();
  manager_.CommitRename(grid, row, ui::BytesFromText(RenText->text()));
  if (select) TRMGrid[static_cast<std::size_t>(grid)]->setCurrentCell(row, 1);
}

// Sets the popup's captions for the grid's current row, so the caller makes the pressed row
// current first. Actions are taken by position: 0 is Copy and 1 is Paste, in the order the
// constructor added them.
void Tri_Load::PreparePopup(int grid) {
  QList<QAction*> a = mnuPopup->actions();
  const int row = TRMGrid[static_cast<std::size_t>(grid)]->currentRow();
  a[0]->setText(ui::NameFromBytes(manager_.CopyCaption(grid, row)));
  a[1]->setText(ui::NameFromBytes(manager_.PasteCaption(grid)));
  a[1]->setEnabled(manager_.PasteEnabled(grid));
  popupGrid_ = grid;
}

// Serves the frames and viewports, known by their "grid" property, and RenText, which has none and
// is handled at the end. Returning true keeps an event from its widget; the others go on, so a
// left press still reaches the table and becomes a click.
bool Tri_Load::eventFilter(QObject* watched, QEvent* event) {
  const QVariant gridProperty = watched->property("grid");
  if (gridProperty.isValid()) {
    const int grid = gridProperty.toInt();
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        QTableWidget* table = TRMGrid[static_cast<std::size_t>(grid)];
        if (watched == table->viewport()) {
          // rowAt gives -1 below the last row, where neither the selection nor the popup changes.
          const int row = table->rowAt(static_cast<int>(me->position().y()));
          if (row >= 0) {
            table->setCurrentCell(row, 1);
            PreparePopup(grid);
            // The global grid, 4, has no popup: its right press goes on to the table.
            if (me->button() == Qt::RightButton && grid < 4) {
              mnuPopup->popup(me->globalPosition().toPoint());
              return true;
            }
          }
        }
        break;
      }
      // The moves as well as the enter: the grid's own handler would refuse
      // a file, and the drop would never come.
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both events.
        auto* de = static_cast<QDragMoveEvent*>(event);
        if (de->mimeData()->hasUrls()) {
          de->acceptProposedAction();
          return true;
        }
        break;
      }
      case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = de->mimeData()->urls();
        // The first file alone is loaded, even when several are dropped together. Something that
        // is not a local file is left to the widget's own handling.
        if (!urls.isEmpty() && urls.first().isLocalFile()) {
          de->acceptProposedAction();
          // A name still in the open box goes where it was typed, before
          // the file is read.
          CommitRename(false);
          manager_.LoadDroppedFile(urls.first().toLocalFile().toStdString(), grid);
          return true;
        }
        break;
      }
      default: break;
    }
  }
  // When the end of editing has already committed the name, CommitRename finds no open box and
  // does nothing.
  if (watched == RenText && event->type() == QEvent::KeyRelease &&
      (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
    CommitRename();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void Tri_Load::RefreshGrids() {
  // A name still in the open box is committed before the grid under it is
  // filled again (the commit refills the grids itself, once).
  CommitRename(false);
  const int chosen = manager_.ChosenButton;
  for (QToolButton* b : BnCom)
    b->setStyleSheet(b->property("bank").toInt() == chosen ? "color: rgb(255, 0, 0); font-weight: bold;" : "");
  TRMFrame[0]->setTitle(Q(manager_.ProgramFrameCaption));
  TRMFrame[1]->setTitle(Q(manager_.CombiFrameCaption));
  for (int i = 0; i < 5; ++i) {
    QTableWidget* grid = TRMGrid[static_cast<std::size_t>(i)];
    // Each grid is hidden while it is refilled, and the manager then decides whether it is shown
    // again.
    grid->hide();
    const auto rows = manager_.GridRows(i);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(ui::NameFromBytes(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The table takes ownership of the item and deletes the one it replaces.
        grid->setItem(r, c, item);
      }
    grid->setVisible(manager_.GridShown(i));
  }
}

// Builds the menu anew for each opening, so its captions and enabled states match the image at
// that moment. popup() returns while the menu is still open, so panelMenu_ keeps it alive until
// the next call replaces it; the returned pointer is good until then. Panels 1 to 5 stand for the
// manager's parts 0 to 4, and null means there is no menu to show.
QMenu* Tri_Load::PanelMenu(int panel) {
  panelMenu_ = std::make_unique<QMenu>();
  QMenu* m = panelMenu_.get();
  // Returns the action so that the caller can disable or hide it.
  auto add = [&](QMenu* menu, const QString& text, auto fn) {
    QAction* a = menu->addAction(text);
    connect(a, &QAction::triggered, this, fn);
    return a;
  };
  const TritonImage& image = manager_.Image();
  switch (panel) {
    case 0: {
      add(m, "&New", [this] { manager_.New(); });
      add(m, "Load &All User Banks Data", [this] { manager_.LoadAllUserBanks(); });
      add(m, "&Save As...\tCtrl+S", [this] { manager_.SaveAs(); });
      add(m, "&Load from File\tCtrl+O", [this] { manager_.LoadFromFile(); });
      add(m, "Transfer All to &Editor", [this] { manager_.TransferAllToEditor(); });
      add(m, "Send All to Triton", [this] { manager_.SendAllToTriton(); });
      add(m, "&Property", [this] { ShowContents(false); });
      m->addSeparator();
      const auto history = manager_.HistoryEntries();
      for (int i = 0; i < static_cast<int>(history.size()); ++i) {
        // Empty entries are skipped but the others keep their own index: with "a", "" and "b",
        // choosing "b" calls OpenHistory(2).
        if (history[static_cast<std::size_t>(i)].empty()) continue;
        add(m, Q(history[static_cast<std::size_t>(i)]), [this, i] { manager_.OpenHistory(i); });
      }
      m->addSeparator();
      add(m, "E&xit\tEsc", [this] { hide(); });
      break;
    }
    case 1:
    case 2: {
      const bool programs = panel == 1;
      // A button of no combination bank (bank F; E on the keyboard Triton)
      // has no combination menu: no entry names a bank that does not exist.
      if (!programs && !TritonImage::ValidCombiCell(image.ShownCombiBank, 0)) return nullptr;
      const int menu = programs ? 0 : 1;
      const bool present = manager_.PartPresent(menu);
      // The frame's title, as RefreshGrids last set it, goes into the Save and Remove captions, so
      // they name the bank on show.
      const QString frame = TRMFrame[static_cast<std::size_t>(menu)]->title();
      const auto entries = programs ? ProgramMenuItems(app_.Profile()) : CombiMenuItems(app_.Profile());
      QMenu* load = m->addMenu("&Load Bank");
      // The manager is given the entry's place in this list, so entries with empty text are hidden
      // and the rest keep their numbers. On the combination panel (2), the entry at place 3 calls
      // LoadEditorBank(1, 3).
      for (int n = 0; n < static_cast<int>(entries.size()); ++n) {
        QAction* a = add(load, Q(entries[static_cast<std::size_t>(n)]), [this, menu, n] { manager_.LoadEditorBank(menu, n); });
        a->setVisible(!entries[static_cast<std::size_t>(n)].empty());
        // Program entries alone are checked against the manager; combination entries stay enabled.
        if (programs) a->setEnabled(manager_.BankEntryEnabled(n));
      }
      add(load, "&From File", [this, menu] { manager_.LoadPartFile(menu); });
      add(m, "&Save " + frame + " As", [this, menu] { manager_.SavePart(menu); })->setEnabled(present);
      QMenu* send = m->addMenu("Send To");
      send->setEnabled(present);
      for (int n = 0; n < static_cast<int>(entries.size()); ++n) {
        QAction* a = add(send, Q(entries[static_cast<std::size_t>(n)]), [this, menu, n] { manager_.SendPart(menu, n); });
        a->setVisible(!entries[static_cast<std::size_t>(n)].empty());
        if (programs) a->setEnabled(manager_.BankEntryEnabled(n));
      }
      add(m, "&Remove " + frame, [this, menu] { manager_.RemovePart(menu); })->setEnabled(present);
      break;
    }
    case 3:
    case 4: {
      const bool kits = panel == 3;
      // Kits and patterns have a single entry each to load from or send to, so the calls below
      // pass 0 as its place.
      const int menu = kits ? 2 : 3;
      const bool present = manager_.PartPresent(menu);
      QMenu* load = m->addMenu("&Load Bank");
      add(load, kits ? "User Drum Kits" : "&User Patterns", [this, menu] { manager_.LoadEditorBank(menu, 0); });
      add(load, "&From File", [this, menu] { manager_.LoadPartFile(menu); });
      add(m, "&Save Bank As ", [this, menu] { manager_.SavePart(menu); })->setEnabled(present);
      add(m, kits ? "Send to Drum Kit Bank" : "Send to Pattern Bank", [this, menu] { manager_.SendPart(menu, 0); })
          ->setEnabled(present);
      add(m, kits ? "&Remove Drum Kit Bank" : "&Remove Pattern Bank", [this, menu] { manager_.RemovePart(menu); })
          ->setEnabled(present);
      break;
    }
    case 5: {
      // Part 4 is the global data. Inserting and loading stay enabled without it, since they are
      // how it gets into the image.
      const bool present = manager_.PartPresent(4);
      add(m, "&Insert Current Global", [this] { manager_.InsertCurrentGlobal(); });
      add(m, "Load from &File", [this] { manager_.LoadPartFile(4); });
      add(m, "&Save", [this] { manager_.SavePart(4); })->setEnabled(present);
      add(m, "Send Global Settings to &Triton", [this] { manager_.SendPart(4, 0); })->setEnabled(present);
      add(m, "&Remove Globals", [this] { manager_.RemovePart(4); })->setEnabled(present);
      break;
    }
    default: return nullptr;
  }
  return m;
}

void InstallBankManagerWindow(Application& app, QWidget* owner) {
  // The window is built when the factory is called, not here. The function keeps a reference to
  // app and the owner pointer, so both must still exist at that time.
  app.Windows().SetFactory(WindowId::Tri_Load, [&app, owner]() -> ManagedWindow* { return new Tri_Load(app, owner); });
}

}  // namespace pel
