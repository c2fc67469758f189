/*
 * Shows a parameter list as two grids, groups on the left and their parameters on the right, and
 * sends single rows from it. Refresh builds and fills the list, then writes both grids; hidden
 * columns keep the list's own indexes, and the click handlers read them back to find the row
 * meant. A value comes from the drop-down or from a click in the last column, and both end in
 * SendRow, which hands it to the lists and redraws the line from the refilled row. Opening the
 * window loads the selected item first if the edit buffer holds none, since the list is filled
 * from that buffer.
 */
#include "param_lists/ui/list_par.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "app/application.h"
#include "app/triton_image.h"
#include "app/ui/ui_helpers.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "midi/edit_buffer_documents.h"
#include "param_lists/parameter_lists.h"
#include "program/program_editor.h"
#include "program/program_state.h"

namespace pel {

namespace {

QString Q(std::string_view s) { return QString::fromStdString(std::string(s)); }

QTableWidgetItem* Item(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(align);
  return item;
}

// The list the window shows: that of the current mode, and in program play
// mode (where the program window opens it too) the current program's list,
// shown but never sent from.
std::optional<ParameterListKind> ShownListKind(Application& app) {
  if (std::optional<ParameterListKind> kind = app.Lists().CurrentKind()) return kind;
  if (app.State().Edit.CurrentMode == app.Profile().Modes.Program) return ParameterListKind::Program;
  return std::nullopt;
}

void SetupGrid(QTableWidget* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(18);
  // Scrolling by item makes the scroll bar's value a line number. GroupClicked and Refresh both
  // depend on this.
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid->horizontalHeader()->setHighlightSections(false);
}

// Indexed by the numeric value of the list kind, so the order must follow the enumerators.
const char* kModeCaptions[3] = {"Program ", "Combination ", "Sequence "};

}  // namespace

ListPar::ListPar(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::ListPar,
                   .Close = ClosePolicy::DeleteOnClose,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = 0}),
      app_(app) {
  Showing = [this] { SetCaption(); };
  setObjectName("ListPar");
  setWindowFlag(Qt::Window);
  Command1 = new QPushButton("Refresh", this);
  Command1->setObjectName("Command1");
  MGrid = new QTableWidget(0, 2, this);
  MGrid->setObjectName("MGrid");
  PGrid = new QTableWidget(0, 7, this);
  PGrid->setObjectName("PGrid");
  SetupGrid(MGrid);
  SetupGrid(PGrid);
  // A child of the viewport, not of the grid, so the rectangle of a cell, given in viewport
  // coordinates, can place it directly.
  ComboX = new QComboBox(PGrid->viewport());
  ComboX->setObjectName("ComboX");
  ComboX->hide();
  connect(Command1, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(MGrid, &QTableWidget::cellClicked, this, [this](int line, int) { GroupClicked(line); });
  // Keeps only the current group in bold. The old or new line can be -1 or already cleared; item()
  // then returns null and nothing is done.
  connect(MGrid, &QTableWidget::currentCellChanged, this, [this](int line, int col, int oldLine, int oldCol) {
    auto bold = [this](int l, int c, bool on) {
      if (QTableWidgetItem* it = MGrid->item(l, c)) {
        QFont f = it->font();
        f.setBold(on);
        it->setFont(f);
      }
    };
    bold(oldLine, oldCol, false);
    bold(line, col, true);
  });
  connect(PGrid, &QTableWidget::cellClicked, this, [this](int line, int col) { ParameterClicked(line, col); });
  // The drop-down does not move with the cells, so after a scroll it would lie over another row's
  // setting.
  connect(PGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ComboX->hide(); });
  // `activated` comes only from a choice by the user, so setting the current index in
  // ParameterClicked sends nothing. Picking the value already shown does send it again.
  connect(ComboX, &QComboBox::activated, this, [this](int index) { ValueChosen(index); });
  resize(900, 600);
  Refresh();
}

ListPar::~ListPar() = default;

void ListPar::SetCaption() {
  // Asks for the list of the current mode, not the list shown: in program play mode the program's
  // list is on view under the plain caption.
  const std::optional<ParameterListKind> kind = app_.Lists().CurrentKind();
  setWindowTitle(kind ? QString(kModeCaptions[static_cast<int>(*kind)]) + "Parameter List" : QString("Parameter List"));
}

void ListPar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event also comes when the window loses activation, hence the second test. Only the caption
  // follows a mode change here; the grids keep their lines until Refresh.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) SetCaption();
}

void ListPar::Refresh() {
  // Override cursors stack, so each call needs its restoreOverrideCursor; a return added in
  // between would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Read before the rows go, because emptying the grid sends the scroll bar back to 0.
  const int top = PGrid->verticalScrollBar()->value();
  ComboX->hide();
  // clear() drops the header labels as well as the cells, which is why they are set again below.
  MGrid->clear();
  MGrid->setRowCount(0);
  PGrid->clear();
  PGrid->setRowCount(0);
  PGrid->hide();
  MGrid->setHorizontalHeaderLabels({"GROUP", ""});
  PGrid->setHorizontalHeaderLabels({"", "", "GROUP", "PARAMETER", "VAL", "SETTING", ""});
  // Widths in twips. A zero hides the column: 0 holds the group's header index and 1 the list
  // row's index, both needed to send a row.
  const int widths[7] = {0, 0, 2500, 2500, 500, 3500, 1000};
  for (int c = 0; c < 7; ++c) {
    PGrid->setColumnWidth(c, widths[c] / kTwipsPerPixel);
    PGrid->setColumnHidden(c, widths[c] == 0);
  }
  MGrid->setColumnHidden(1, true);

  ParameterLists& lists = app_.Lists();
  shownKind_ = ShownListKind(app_);
  if (shownKind_) {
    const ParameterListKind kind = *shownKind_;
    lists.Build(kind);
    lists.Fill(kind);
    const ParameterList& list = lists.List(kind);
    for (int i : ListHeaderOrder(kind)) {
      const ParameterListRow* header = list.Row(i);
      if (!header) continue;
      const int m = MGrid->rowCount();
      MGrid->insertRow(m);
      MGrid->setItem(m, 0, Item(Q(header->Cell(0))));
      int line = PGrid->rowCount();
      PGrid->insertRow(line);
      PGrid->setItem(line, 0, Item(QString::number(i)));
      PGrid->setItem(line, 2, Item(Q(header->Cell(0))));
      MGrid->setItem(m, 1, Item(QString::number(PGrid->rowCount())));
      // A header row carries the numbers of its first and last entry rows, both included, where an
      // entry row has its range.
      const int first = ParameterListNumber(header->Cell(1)), last = ParameterListNumber(header->Cell(2));
      for (int j = first; j <= last; ++j) {
        const ParameterListRow* row = list.Row(j);
        if (!IsEntryRow(row) || row->Cell(0).empty()) continue;  // slots nobody wrote
        line = PGrid->rowCount();
        PGrid->insertRow(line);
        PGrid->setItem(line, 0, Item(QString::number(i)));
        // Only entry lines get an item in column 1. Header lines have none, and that is how
        // ParameterClicked and SendRow pass them over.
        PGrid->setItem(line, 1, Item(QString::number(j)));
        PGrid->setItem(line, 3, Item(Q(row->Cell(0))));
        PGrid->setItem(line, 4, Item(Q(row->Cell(5)), Qt::AlignCenter));
        PGrid->setItem(line, 5, Item(Q(row->Cell(6))));
      }
    }
  }
  Layout();
  PGrid->verticalScrollBar()->setValue(top);
  PGrid->show();
  SetCaption();
  QApplication::restoreOverrideCursor();
}

void ListPar::GroupClicked(int line) {
  const QTableWidgetItem* it = MGrid->item(line, 1);
  if (!it) return;
  const int target = it->text().toInt() - 1;
  PGrid->verticalScrollBar()->setValue(target);
}

void ListPar::ParameterClicked(int line, int column) {
  ComboX->hide();
  const QTableWidgetItem* rowItem = PGrid->item(line, 1);
  if (!rowItem || !shownKind_) return;
  const int j = rowItem->text().toInt();
  // Looks in the list the grid was built from, since the index in column 1 has a meaning only
  // there.
  const ParameterListRow* row = app_.Lists().List(*shownKind_).Row(j);
  if (!IsEntryRow(row)) return;
  if (column == 5) {
    const QTableWidgetItem* cell = PGrid->item(line, 5);
    if (!cell || cell->text().isEmpty()) return;
    ComboX->clear();
    const int min = ParameterListNumber(row->Cell(1)), max = ParameterListNumber(row->Cell(2));
    // The value travels as item data because the index counts from 0: with a range of -5 to 5,
    // index 0 stands for -5.
    for (int v = min; v <= max; ++v) ComboX->addItem(QString::number(v), v);
    const QRect r = PGrid->visualItemRect(cell);
    const int width = PGrid->columnWidth(6);
    // Sets the drop-down against the right edge of the SETTING cell. QRect::right() is the last
    // pixel inside, hence the + 1: a cell over 100 to 299 and a width of 60 give a left edge of
    // 240.
    ComboX->setGeometry(r.right() - width + 1, r.top(), width, std::max(r.height(), ComboX->sizeHint().height()));
    // A current value outside the range is not found; the index is then -1 and the box opens with
    // nothing selected.
    ComboX->setCurrentIndex(ComboX->findData(ParameterListNumber(row->Cell(5))));
    ComboX->show();
    ComboX->setFocus();
  } else if (column == 6) {
    const QTableWidgetItem* val = PGrid->item(line, 4);
    if (!val || val->text().isEmpty()) return;
    SendRow(val->text().toInt());
  }
}

void ListPar::ValueChosen(int index) {
  if (index < 0) return;
  SendRow(ComboX->itemData(index).toInt());
}

void ListPar::SendRow(int v) {
  // Empty in program play mode, so a list that is only shown there stops here and sends nothing.
  const std::optional<ParameterListKind> kind = app_.Lists().CurrentKind();
  const int line = PGrid->currentRow();
  const QTableWidgetItem* rowItem = PGrid->item(line, 1);
  const QTableWidgetItem* headerItem = PGrid->item(line, 0);
  if (!kind || !rowItem || !headerItem) return;
  const int j = rowItem->text().toInt();
  app_.Lists().SendListRow(*kind, headerItem->text().toInt(), j, v);
  // Fetched after the send, which refills the group: the line shows what the list now holds, not
  // simply the value asked for.
  const ParameterListRow* row = app_.Lists().List(*kind).Row(j);
  if (!IsEntryRow(row)) return;
  PGrid->setItem(line, 4, Item(Q(row->Cell(5)), Qt::AlignCenter));
  PGrid->setItem(line, 5, Item(Q(row->Cell(6))));
  const std::string_view name = row->Cell(0);
  // The length test comes first because size() - 11 would wrap round for a shorter name and substr
  // would throw. A change of effect type rebuilds all lines, where other changes redraw two cells.
  // Refresh builds the list anew, so `row` and `name` must not be used after it.
  if (name.size() >= 11 && name.substr(name.size() - 11) == "Effect Type") {
    ComboX->hide();
    Refresh();
  }
}

void ListPar::Layout() {
  const int mWidth = 2800 / kTwipsPerPixel;
  MGrid->setColumnWidth(0, mWidth - 4);
  // The bounds at 0 keep a very small window from giving the grids a negative size.
  MGrid->setGeometry(0, 0, mWidth, std::max(0, height() - 600 / kTwipsPerPixel));
  PGrid->setGeometry(mWidth, 0, std::max(0, width() - 120 / kTwipsPerPixel - mWidth), std::max(0, height() - 600 / kTwipsPerPixel));
  Command1->setGeometry(8, height() - 600 / kTwipsPerPixel + 8, 100, 24);
}

void ListPar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

// ---- opening ----

void ShowParameterListWindow(Application& app) {
  // Until an editor page has loaded the selected item, the list starts from
  // it as the image holds it.
  AppState& s = app.State();
  const EditState& e = s.Edit;
  const std::optional<ParameterListKind> kind = ShownListKind(app);
  // The edit buffer takes the slot's record through its gate; what it
  // refuses is said, naming the slot.
  // (By the buffer's door: one that holds no whole record holds no edit.)
  const auto load = [&app](bool programs, const Bytes& record, std::string& why) {
    EditEntry entry;
    entry.Of = EditEntry::Road::Load;
    entry.Record = record;
    // Stays false if the gate never runs the callback, so a refused entry counts as not loaded.
    bool taken = false;
    // Holds references to locals of this call, so it may run only while Enter does.
    entry.Load = [&](const EditLoadKey& key) {
      taken = programs ? app.Program().LoadProgramIntoEditor(key, record, &why)
                       : app.Combi().LoadCombiIntoEditor(key, record, &why);
    };
    (void)app.EditBuffer(programs).Enter(std::move(entry));
    return taken;
  };
  std::string why;
  // The buffer test comes first, so an item already being edited is not overwritten. After a
  // refusal the message is shown and the window still opens.
  if (kind == ParameterListKind::Program && !s.Program.BufferLoaded &&
      !load(true, app.Image().Program(e.CurrentProgramBank, e.CurrentProgramNumber), why))
    app.Ui().ShowMessage("Program " + ImageSlotName(app.Profile(), true, e.CurrentProgramBank, e.CurrentProgramNumber) +
                         " was not loaded for editing: " + why + ".");
  if (kind == ParameterListKind::Combi && s.Combi.CombiEditBuffer->Common.empty() &&
      !load(false, app.Image().Combi(e.CurrentCombiBank, e.CurrentCombiNumber), why))
    app.Ui().ShowMessage("Combination " + ImageSlotName(app.Profile(), false, e.CurrentCombiBank, e.CurrentCombiNumber) +
                         " was not loaded for editing: " + why + ".");
  app.Windows().Show(WindowId::ListPar);
  // A window that was already open still has its old lines. One just built was filled by its
  // constructor and is filled a second time here.
  if (auto* w = dynamic_cast<ListPar*>(app.Windows().Loaded(WindowId::ListPar))) w->Refresh();
}

void InstallParameterListWindows(Application& app, QWidget* owner) {
  // The factory keeps `app` by reference and `owner` by pointer, so both must outlive its
  // registration.
  app.Windows().SetFactory(WindowId::ListPar, [&app, owner]() -> ManagedWindow* { return new ListPar(app, owner); });
}

}  // namespace pel
