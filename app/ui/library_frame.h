// The frame the library and phantom-bank windows share: a toolbar of panel
// buttons with the "Auto write" style check boxes, an optional left pane (the
// category grid or the list of banks), the item grid, the status line and the
// rename box over the grid (the window frame itself, with Esc, is
// FrameWindow's). A window describes its frame, builds it in two
// steps (toolbar, left pane and grid; then status line and rename box) so it
// can put its own panes between them, and keeps its model, cell painting,
// row moves and what a drop or a rename commits. The pieces below serve the
// windows alike: the five-item Edit menu, the grid's selection taken into
// the model, commands that wait while the rename box is open, drop taking
// and the mark of the current cell.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

#include "app/library_files.h"
#include "app/ui/frame_window.h"

class QAction;
class QCheckBox;
class QDropEvent;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace pel {

struct LibraryCheckBox {
  QString Caption;
  QString ToolTip;
  bool TakesFocus = true;
};

struct LibraryFrameDescription {
  enum class PanelLook {
    Plain,   // push buttons that take no focus
    Raised,  // flat panels, sunken while held (MakePanelButton)
  };
  enum class LeftPane {
    None,
    Categories,  // a 16 x 3 grid: number, category name, count
    BankList,    // a list of banks
  };
  enum class GridKind {
    Plain,    // a table the window configures itself
    Library,  // MakeLibraryItemGrid's grid
  };
  enum class Status {
    SunkenLabel,     // a label in a sunken panel, at least 20 pixels high
    StatusBar,       // a status bar without a size grip
    StatusBarLabel,  // that status bar with a label filling it
  };
  using RenameEnds = BoxEnds;

  // The toolbar: the panels, and the check boxes before them (ChecksFirst) or
  // after them behind a 12-pixel space. With Strip the toolbar is a widget
  // "SSPan" and the panels are named "mnpFile0", "mnpFile1" and so on.
  std::vector<QString> Panels;
  PanelLook Look = PanelLook::Plain;
  bool Strip = false;
  std::vector<LibraryCheckBox> Checks;
  bool ChecksFirst = true;

  LeftPane Left = LeftPane::None;
  QString LeftName;     // object name of the left pane, if any
  int LeftWidth = 0;    // fixed width in pixels of the bank list; 0: free
  int BodySpacing = -1;  // between the panes; -1: the layout's own
  bool GridInBody = true;  // without a left pane the grid may sit straight under the toolbar

  GridKind Kind = GridKind::Plain;
  int GridRows = 0;
  int GridColumns = 0;
  int GridStretch = 1;
  QString GridName;          // object name of the grid (the library grid's is "GridX")
  bool GridTracksMouse = true;  // the library grid's viewport tracks mouse moves

  Status StatusKind = Status::SunkenLabel;
  QString StatusName;

  RenameEnds Rename = RenameEnds::EditingFinished;
  QString RenameName;
  QString RenameToolTip;
};

struct LibraryFrame {
  QVBoxLayout* Top = nullptr;   // the window's layout
  QHBoxLayout* Bar = nullptr;   // the toolbar's layout
  QHBoxLayout* Body = nullptr;  // left pane, grid and whatever the window adds (none if !GridInBody)
  std::vector<QPushButton*> Panels;
  std::vector<QCheckBox*> Checks;
  QTableWidget* Categories = nullptr;
  QListWidget* BankList = nullptr;
  QTableWidget* Grid = nullptr;
  QLabel* StatusLabel = nullptr;  // the sunken label, or the status bar's label
  QStatusBar* StatusBar = nullptr;
  QLineEdit* RenameBox = nullptr;
};

// The toolbar, the left pane and the item grid, laid out in the window. The
// grids are HandGrids: taking the focus makes none of their rows current.
LibraryFrame BeginLibraryFrame(QWidget* window, const LibraryFrameDescription& d);

// What a rename commits: the box's library row (its "tag") and its text.
using RenameDone = std::function<void(int row, const std::string& text)>;

// The status line under the body and the rename box over the grid's cells
// (hidden; it keeps its keys). When the rename ends as the description says,
// or the window is asked to commit its open edits, the open box hides and
// done runs; never once the window's destruction has begun
// (FrameWindow::EditBox).
void EndLibraryFrame(FrameWindow& frame, const LibraryFrameDescription& d, LibraryFrame& f, RenameDone done);

// The rename box alone, for a window that lays out its own frame.
QLineEdit* MakeRenameBox(FrameWindow& frame, QTableWidget* grid, const LibraryFrameDescription& d, RenameDone done);

// The grid's current cell stands out, in bold or grey on the light grey of
// the others; the cells of the columns from plainFrom on stay as they are.
void MarkCurrentCell(QTableWidget* grid, bool bold, int plainFrom = 1000);

// The library windows' Edit menu: "&Copy" (Ctrl+C), "&Paste Add" (Ctrl+V),
// "C&ut" (Ctrl+X), "&Delete" (deleteKey) and "Sort". With shortcuts the items
// carry their keys; without, the keys only stand beside the captions (they
// reach the window through its shortcut handler). Item i runs run[i].
struct LibraryEditItems {
  QMenu* Menu = nullptr;
  QAction* Copy = nullptr;
  QAction* Paste = nullptr;
  QAction* Cut = nullptr;
  QAction* Delete = nullptr;
  QAction* Sort = nullptr;

  // The items enabled as `on` says, in menu order; the menu.
  QMenu* Enable(std::array<bool, 5> on) const;
  // The items enabled as the model's prepared Edit menu says.
  template <typename Prepared>
  QMenu* Enable(const Prepared& m) const {
    return Enable({m.Copy, m.PasteAdd, m.Cut, m.Delete, m.Sort});
  }
};
LibraryEditItems MakeLibraryEditMenu(QWidget* window, const QString& title, bool shortcuts, const QString& deleteKey,
                                     const std::array<std::function<void()>, 5>& run);

// The grid's current row and the other end of its selection (the far end
// of the first range), counted from `first`; with no current row both are
// first - 1.
void TakeGridSelection(const QTableWidget* grid, int first, int& current, int& end);
// What the library models keep of their grid: CurrentRow and SelectionEnd.
template <typename Model>
void TakeSelection(const QTableWidget* grid, Model& model, int first = 1) {
  TakeGridSelection(grid, first, model.CurrentRow, model.SelectionEnd);
}
bool RenameBoxOpen(const QLineEdit* box);
// A library window's command: nothing while its rename box is open;
// otherwise the model takes the grid's selection and the command runs.
template <typename Model>
void RunLibraryCommand(const QLineEdit* box, const QTableWidget* grid, Model& model, void (Model::*command)(),
                       int first = 1) {
  if (RenameBoxOpen(box)) return;
  TakeSelection(grid, model, first);
  (model.*command)();
}
// A library window's File menu item for one of the library's file commands
// (New, Load Library, Save ...): nothing while the rename box is open.
void AddFileCommand(QMenu* menu, const QString& caption, const QLineEdit* box, LibraryFileCommands& commands,
                    bool (LibraryFileCommands::*command)());
// The other end of the selection from the grid's current row (table rows):
// the far end of the last range that does not end there, else the row.
int SelectionOtherEnd(const QTableWidget* grid);

// Drops on the grid: a drag is taken (accepted on entering and moving) while
// takes(its data) says so; drop sees the drop and accepts it if it will.
void TakeDrops(QTableWidget* grid, std::function<bool(const QMimeData*)> takes, std::function<void(QDropEvent*)> drop);

// A panel button: flat, sunken while the mouse button is held on it.
QPushButton* MakePanelButton(const QString& caption, QWidget* parent);

// The picture of a Send cell: an arrow into a box.
QPixmap SendCellPicture();

// Where a panel's menu opens: under the panel's left edge (no menu: none).
QPoint BelowPanel(const QWidget* panel);
void PopupBelow(QMenu* menu, const QWidget* panel);

// After a resize: the window grows back to its least size, and the name
// column (column 1) takes the grid's width but the other columns' share.
void KeepLeastSize(QWidget* window, QSize least);
void FitNameColumn(QTableWidget* grid, int others, int least);

}  // namespace pel
