/*
 * Builds a library window's widgets from a LibraryFrameDescription and supplies the helpers that
 * work on its grid. BeginLibraryFrame has to run first: it makes the top layout, toolbar, optional
 * left pane and grid, and EndLibraryFrame then appends the status line and rename box to the
 * LibraryFrame it returned. Whatever a window adds to Top between the two calls therefore lies
 * between the grid and the status line. The rename box's visibility is shared state: it decides
 * whether a rename still has to be committed, and file commands do nothing while the box is open.
 */
#include "app/ui/library_frame.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/ui/frame_window.h"
#include "app/ui/hand_grid.h"
#include "app/ui/key_event_router.h"
#include "app/ui/library_grid.h"
#include "app/ui/shown_rows.h"
#include "app/ui/text.h"

namespace pel {
namespace {

using D = LibraryFrameDescription;

// Takes the drags and drops on a grid's viewport for the window.
class DropFilter : public QObject {
 public:
  // The viewport is the filter's parent and deletes it, so TakeDrops need not keep the pointer.
  DropFilter(QWidget* viewport, std::function<bool(const QMimeData*)> takes, std::function<void(QDropEvent*)> drop)
      : QObject(viewport), takes_(std::move(takes)), drop_(std::move(drop)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves the two.
        auto* e = static_cast<QDropEvent*>(event);
        if (takes_(e->mimeData())) e->acceptProposedAction();
        // The event is consumed even when the data is refused; otherwise the table's own drag
        // handling would see it too.
        return true;
      }
      case QEvent::Drop: drop_(static_cast<QDropEvent*>(event)); return true;
      default: return false;
    }
  }

 private:
  std::function<bool(const QMimeData*)> takes_;
  std::function<void(QDropEvent*)> drop_;
};

QCheckBox* MakeCheck(const LibraryCheckBox& c, QWidget* parent) {
  auto* box = new QCheckBox(c.Caption, parent);
  box->setToolTip(c.ToolTip);
  if (!c.TakesFocus) box->setFocusPolicy(Qt::NoFocus);
  return box;
}

QPushButton* MakePanel(const D& d, const QString& caption, QWidget* parent) {
  QPushButton* b = d.Look == D::PanelLook::Raised ? MakePanelButton(caption, parent) : new QPushButton(caption, parent);
  // Raised panels already refuse the focus in MakePanelButton; this gives Plain ones the same
  // rule, so a click leaves the focus where it was.
  if (d.Look == D::PanelLook::Plain) b->setFocusPolicy(Qt::NoFocus);
  return b;
}

void BuildToolbar(QWidget* window, const D& d, LibraryFrame& f) {
  QWidget* parent = window;
  if (d.Strip) {
    auto* strip = new QWidget(window);
    strip->setObjectName("SSPan");
    f.Bar = new QHBoxLayout(strip);
    f.Bar->setContentsMargins(0, 0, 0, 0);
    parent = strip;
  } else {
    // Without a strip this layout has no owner until addLayout below hands it to Top.
    f.Bar = new QHBoxLayout;
  }
  auto addChecks = [&] {
    for (const LibraryCheckBox& c : d.Checks) {
      f.Checks.push_back(MakeCheck(c, parent));
      f.Bar->addWidget(f.Checks.back());
    }
  };
  if (d.ChecksFirst) addChecks();
  for (std::size_t i = 0; i < d.Panels.size(); ++i) {
    QPushButton* b = MakePanel(d, d.Panels[i], parent);
    if (d.Strip) b->setObjectName(QString("mnpFile%1").arg(i));
    f.Panels.push_back(b);
    f.Bar->addWidget(b);
  }
  if (!d.ChecksFirst && !d.Checks.empty()) {
    f.Bar->addSpacing(12);
    addChecks();
  }
  if (d.Strip) {
    f.Bar->addStretch();
    f.Top->addWidget(parent);
  } else {
    f.Bar->addStretch(1);
    f.Top->addLayout(f.Bar);
  }
}

void BuildLeftPane(QWidget* window, const D& d, LibraryFrame& f) {
  switch (d.Left) {
    case D::LeftPane::None: return;
    case D::LeftPane::Categories: {
      QTableWidget* cats = new HandGrid(16, 3, window);
      if (!d.LeftName.isEmpty()) cats->setObjectName(d.LeftName);
      cats->verticalHeader()->hide();
      cats->setEditTriggers(QAbstractItemView::NoEditTriggers);
      cats->setSelectionMode(QAbstractItemView::SingleSelection);
      cats->verticalHeader()->setDefaultSectionSize(18);
      cats->setAcceptDrops(true);  // a file dropped here does nothing
      f.Categories = cats;
      f.Body->addWidget(cats);
      return;
    }
    case D::LeftPane::BankList: {
      auto* list = new QListWidget(window);
      if (!d.LeftName.isEmpty()) list->setObjectName(d.LeftName);
      if (d.LeftWidth > 0) list->setFixedWidth(d.LeftWidth);
      f.BankList = list;
      f.Body->addWidget(list);
      return;
    }
  }
}

}  // namespace

LibraryFrame BeginLibraryFrame(QWidget* window, const LibraryFrameDescription& d) {
  LibraryFrame f;
  // This becomes the window's own layout, so the window must not have one yet.
  f.Top = new QVBoxLayout(window);
  f.Top->setContentsMargins(4, 4, 4, 4);
  BuildToolbar(window, d, f);

  // With GridInBody off, Body stays null and no left pane is built, whatever d.Left says.
  if (d.GridInBody) {
    f.Body = new QHBoxLayout;
    if (d.BodySpacing >= 0) f.Body->setSpacing(d.BodySpacing);
    BuildLeftPane(window, d, f);
  }
  if (d.Kind == D::GridKind::Library) {
    f.Grid = MakeLibraryItemGrid(window, d.GridColumns, d.GridRows);
    if (!d.GridTracksMouse) f.Grid->viewport()->setMouseTracking(false);
  } else {
    f.Grid = new HandGrid(d.GridRows, d.GridColumns, window);
  }
  if (!d.GridName.isEmpty()) f.Grid->setObjectName(d.GridName);
  // The keys are where the eye is: on the item grid's current row when the
  // window takes them.
  if (auto* grid = qobject_cast<HandGrid*>(f.Grid)) (new ShownSlotKeys(window))->Add(grid);
  // GridStretch shares out width inside the body, but height when the grid sits straight in Top.
  if (f.Body) {
    f.Body->addWidget(f.Grid, d.GridStretch);
    f.Top->addLayout(f.Body, 1);
  } else {
    f.Top->addWidget(f.Grid, d.GridStretch);
  }
  return f;
}

// Needs the Top and Grid that BeginLibraryFrame set in f.
void EndLibraryFrame(FrameWindow& frame, const LibraryFrameDescription& d, LibraryFrame& f, RenameDone done) {
  QWidget* window = frame.Widget();
  if (d.StatusKind == D::Status::SunkenLabel) {
    f.StatusLabel = new QLabel(window);
    f.StatusLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    f.StatusLabel->setMinimumHeight(20);
    f.Top->addWidget(f.StatusLabel);
  } else {
    f.StatusBar = new QStatusBar(window);
    if (!d.StatusName.isEmpty()) f.StatusBar->setObjectName(d.StatusName);
    f.StatusBar->setSizeGripEnabled(false);
    if (d.StatusKind == D::Status::StatusBarLabel) {
      f.StatusLabel = new QLabel(f.StatusBar);
      f.StatusBar->addWidget(f.StatusLabel, 1);
    }
    f.Top->addWidget(f.StatusBar);
  }

  f.RenameBox = MakeRenameBox(frame, f.Grid, d, std::move(done));
}

QLineEdit* MakeRenameBox(FrameWindow& frame, QTableWidget* grid, const LibraryFrameDescription& d, RenameDone done) {
  // As a child of the viewport the box shares the coordinates of the cells, and it is deleted with
  // the grid.
  auto* box = new QLineEdit(grid->viewport());
  auto finish = [box, done = std::move(done)] {
    // Hiding the box takes its focus away, which can end the edit a second time. Since the box is
    // hidden before done runs, that second call returns here and the rename is committed once.
    if (!box->isVisible()) return;
    box->hide();
    // Whoever shows the box must set "tag" first; unset, it reads as row 0.
    done(box->property("tag").toInt(), ui::BytesFromText(box->text()));
  };
  if (!d.RenameName.isEmpty()) box->setObjectName(d.RenameName);
  box->hide();
  if (!d.RenameToolTip.isEmpty()) box->setToolTip(d.RenameToolTip);
  SetOwnsKeys(box);
  frame.EditBox(box, d.Rename, finish);
  return box;
}

void MarkCurrentCell(QTableWidget* grid, bool bold, int plainFrom) {
  auto mark = [grid, bold, plainFrom](int row, int column, bool on) {
    QTableWidgetItem* item = GridCell(grid, row, column);
    // Places without an item are passed over, as are columns from plainFrom on: with plainFrom 2
    // only columns 0 and 1 are marked.
    if (!item || column >= plainFrom) return;
    if (bold) {
      QFont f = item->font();
      f.setBold(on);
      item->setFont(f);
    } else {
      // No earlier colour is remembered; a cell that loses the mark gets the light grey.
      item->setBackground(on ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0));
    }
  };
  QObject::connect(grid, &QTableWidget::currentCellChanged, grid, [mark](int row, int column, int oldRow, int oldColumn) {
    mark(oldRow, oldColumn, false);
    mark(row, column, true);
  });
}

// The flags follow the order of this array: {true, false, false, false, true} leaves only Copy and
// Sort enabled.
QMenu* LibraryEditItems::Enable(std::array<bool, 5> on) const {
  QAction* const items[5] = {Copy, Paste, Cut, Delete, Sort};
  for (std::size_t i = 0; i < 5; ++i) items[i]->setEnabled(on[i]);
  return Menu;
}

LibraryEditItems MakeLibraryEditMenu(QWidget* window, const QString& title, bool shortcuts, const QString& deleteKey,
                                     const std::array<std::function<void()>, 5>& run) {
  LibraryEditItems m;
  m.Menu = title.isEmpty() ? new QMenu(window) : new QMenu(title, window);
  // Captions, keys, items and run are parallel by index, and Enable uses the same order; an item
  // moved in one must move in all of them.
  const QString captions[5] = {"&Copy", "&Paste Add", "C&ut", "&Delete", "Sort"};
  const QString keys[5] = {"Ctrl+C", "Ctrl+V", "Ctrl+X", deleteKey, ""};
  QAction** items[5] = {&m.Copy, &m.Paste, &m.Cut, &m.Delete, &m.Sort};
  for (std::size_t i = 0; i < 5; ++i) {
    // Qt shows the text after a tab in the menu's shortcut column without binding the key. Sort
    // has an empty key and gets neither the tab nor a shortcut.
    QAction* a = m.Menu->addAction(shortcuts || keys[i].isEmpty() ? captions[i] : captions[i] + "\t" + keys[i]);
    if (shortcuts && !keys[i].isEmpty()) a->setShortcut(QKeySequence(keys[i]));
    // The window is the connection's context, so the command cannot run once the window is
    // destroyed. run[i] must hold a function, since calling an empty one throws.
    QObject::connect(a, &QAction::triggered, window, run[i]);
    *items[i] = a;
  }
  return m;
}

// With first = 1, rows 2 to 4 selected and row 4 current, current becomes 5 and end 3; with row 2
// current they are 3 and 5. Without a current row, currentRow() is -1, so both come out as 0 and
// the ranges are not looked at.
void TakeGridSelection(const QTableWidget* grid, int first, int& current, int& end) {
  current = grid->currentRow() + first;
  end = current;
  const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
  if (!ranges.isEmpty() && current >= first) {
    const int top = ranges.front().topRow() + first, bottom = ranges.front().bottomRow() + first;
    end = current == top ? bottom : top;
  }
}

bool RenameBoxOpen(const QLineEdit* box) { return box->isVisible(); }

// The lambda keeps the box pointer and a reference to commands, so both must live as long as the
// menu item can be triggered. The command's bool result is dropped.
void AddFileCommand(QMenu* menu, const QString& caption, const QLineEdit* box, LibraryFileCommands& commands,
                    bool (LibraryFileCommands::*command)()) {
  QObject::connect(menu->addAction(caption), &QAction::triggered, menu, [box, &commands, command] {
    if (!RenameBoxOpen(box)) (commands.*command)();
  });
}

// Unlike TakeGridSelection this goes through all the ranges, and later ones overwrite earlier
// ones. Row 5 current in rows 2 to 5 gives 2; row 3 current in the same range gives 5, because the
// bottom is tested last.
int SelectionOtherEnd(const QTableWidget* grid) {
  const int row = grid->currentRow();
  int end = row;
  for (const auto& r : grid->selectedRanges()) {
    if (r.topRow() != row) end = r.topRow();
    if (r.bottomRow() != row) end = r.bottomRow();
  }
  return end;
}

void TakeDrops(QTableWidget* grid, std::function<bool(const QMimeData*)> takes, std::function<void(QDropEvent*)> drop) {
  // In a scroll area the drag events arrive at the viewport, not at the table, so both the setting
  // and the filter go there.
  grid->viewport()->setAcceptDrops(true);
  grid->viewport()->installEventFilter(new DropFilter(grid->viewport(), std::move(takes), std::move(drop)));
}

QPushButton* MakePanelButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setFocusPolicy(Qt::NoFocus);
  b->setStyleSheet(
      "QPushButton { border: 2px outset #c0c0c0; background: #c0c0c0; padding: 2px 8px; }"
      "QPushButton:pressed { border: 2px inset #c0c0c0; }");
  return b;
}

QPixmap SendCellPicture() {
  QPixmap p(22, 14);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(40, 40, 40), 1));
  g.setBrush(QColor(230, 200, 60));
  g.drawRect(13, 2, 7, 10);
  g.setBrush(QColor(40, 120, 40));
  // The arrow's tip ends at x = 12, just short of the box's left edge at 13.
  const QPointF arrow[7] = {{1, 5}, {7, 5}, {7, 2}, {12, 7}, {7, 12}, {7, 9}, {1, 9}};
  g.drawPolygon(arrow, 7);
  return p;
}

// Rows of pixels run from 0 to height - 1, so y = height is the first one below the panel.
QPoint BelowPanel(const QWidget* panel) { return panel->mapToGlobal(QPoint(0, panel->height())); }

void PopupBelow(QMenu* menu, const QWidget* panel) {
  if (menu) menu->popup(BelowPanel(panel));
}

// Only the side that is too short grows: 300 x 500 with a least size of 400 x 300 becomes 400 x
// 500. The test also stops a resize handler from calling resize again once the window is large
// enough.
void KeepLeastSize(QWidget* window, QSize least) {
  if (window->width() < least.width() || window->height() < least.height())
    window->resize(std::max(window->width(), least.width()), std::max(window->height(), least.height()));
}

// A grid 500 wide with others = 200 gives the name column 300; at 250 wide only 50 would be left,
// so least applies and the columns together exceed the grid's width.
void FitNameColumn(QTableWidget* grid, int others, int least) {
  grid->setColumnWidth(1, std::max(least, grid->width() - others));
}

}  // namespace pel
