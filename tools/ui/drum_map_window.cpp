/*
 * Shows the Cubase drum map as a grid and passes the user's edits to the shared document `map_`.
 * The grid holds no data of its own: its texts come from Editor(), and Display_DrumM refills it
 * after a map is created or scrolled. One line edit, ReText, is laid over the cell at EditRow and
 * EditCol, and each change of its text goes to the map at once, so hiding it keeps the edit and
 * only CancelEditor takes it back. Channel and output are chosen from popups that use the same
 * EditRow. Pressing the mouse on a cell also plays its note.
 */
#include "tools/ui/drum_map_window.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/ui/key_event_router.h"
#include "app/ui/key_translate.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "midi/midi_sender.h"
#include "tools/drum_kit_texts.h"

namespace pel {
namespace {

// Widths are in twips and are divided by kTwipsPerPixel when set. A width of 0 hides the column:
// Inst, Delay and the last one.
constexpr std::array<int, kDrumMapColumnCount> kWidths = {360, 240, 2000, 360, 500, 500, 500, 0,
                                                          500, 1200, 500, 500, 500, 500, 0,   0};
const char* const kTitles[kDrumMapColumnCount] = {"",    "M",    "Sound", "Q",    "I-N",  "Len",   "O-N", "Inst",
                                                  "Chn", "Output", "Lev1", "Lev2", "Lev3", "Lev4", "Delay", ""};

// Relies on the four level columns being numbered in a row.
bool IsLevelColumn(int c) { return c >= kDrumMapColLev1 && c <= kDrumMapColLev4; }

}  // namespace

CubDrmMap::CubDrmMap(Application& app, QWidget* owner)
    : QWidget(owner, Qt::Window),
      FrameWindow(this, app.Windows(), ToolFrame(WindowId::CubDrmMap, kShortcutCubDrmMap)),
      app_(app),
      map_(app.DrumMap()) {
  FollowDocument(map_, [this] { setWindowTitle("Cubase Drum Map Editor" + QString::fromStdString(map_.ChangedMark())); });
  // The user closing the window drops the map: a map not saved is asked for
  // first, and Cancel keeps it and the window. The program unloading the
  // window at its quit has asked for it with every document.
  Closing = [this] {
    if (!StillLoaded()) return true;
    if (!map_.MayDrop()) return false;
    map_.Drop();
    return true;
  };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);

  mnuFile = bar->addMenu("&File");
  mnuFile->addAction("&Save Cubase Drum Map As...\tCtrl+S", this, [this] { Save(); });
  mnuFile->addAction("&Exit\tEsc", this, [this] { close(); });
  // Opening a menu ends the edit in progress; the text typed so far is already in the map.
  connect(mnuFile, &QMenu::aboutToShow, this, [this] { HideEditor(); });

  mnuCreate = bar->addMenu("&Create Cubase Drum Map");
  const char* const kCreate[] = {"Drum Map GM 64 Note", "Drum Map GM 88 Note", "Drum Map Expanded"};
  for (int i = 0; i < 3; ++i) {
    // The position in kCreate is cast to DrumMapKind, so the captions must stay in the order of
    // that enum.
    CreateItems[i] = mnuCreate->addAction(kCreate[i], this, [this, i] { Create(static_cast<DrumMapKind>(i)); });
    CreateItems[i]->setCheckable(true);
  }
  connect(mnuCreate, &QMenu::aboutToShow, this, [this] { HideEditor(); });

  // The popups of the Chn and Output cells, never in the menu bar.
  mnuOut = new QMenu("Out", this);
  // A heading of the ports, not a choice.
  mnuOut->addAction("(Depends on Cub Midi Setup)")->setEnabled(false);
  // Ports are passed counting from 0, so "Midi Port 1" sends 0, while the channel menu below
  // passes 1 to 16.
  for (int i = 0; i < 12; ++i)
    mnuOut->addAction("Midi Port " + QString::number(i + 1), this, [this, i] { SetOutput(i, false); });
  mnuOutAll = mnuOut->addMenu("Apply to All from ");
  for (int i = 0; i < 12; ++i)
    mnuOutAll->addAction("Midi Port " + QString::number(i + 1), this, [this, i] { SetOutput(i, true); });
  mnuCH = new QMenu("CH", this);
  for (int i = 0; i < 16; ++i)
    mnuCH->addAction("Chn " + QString::number(i + 1), this, [this, i] { SetChannel(i + 1, false); });
  mnuApl = mnuCH->addMenu("Apl");
  for (int i = 0; i < 16; ++i)
    mnuApl->addAction("Chn " + QString::number(i + 1), this, [this, i] { SetChannel(i + 1, true); });

  auto* row = new QHBoxLayout;
  auto* grids = new QVBoxLayout;
  grids->setSpacing(0);
  row->addLayout(grids, 1);
  layout->addLayout(row);
  // GL is a table of one row that serves as the title line; it has the same column widths as Grid
  // and follows its horizontal scrolling.
  GL = new QTableWidget(1, kDrumMapColumnCount, this);
  GL->setObjectName("GL");
  Grid = new QTableWidget(0, kDrumMapColumnCount, this);
  Grid->setObjectName("Grid");
  QFont small = Grid->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  for (QTableWidget* t : {GL, Grid}) {
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(18);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTextElideMode(Qt::ElideNone);
    t->setFont(small);
    for (int c = 0; c < kDrumMapColumnCount; ++c) {
      t->setColumnWidth(c, kWidths[c] / kTwipsPerPixel);
      if (kWidths[c] == 0) t->setColumnHidden(c, true);
    }
  }
  for (int c = 0; c < kDrumMapColumnCount; ++c) {
    auto* title = new QTableWidgetItem(kTitles[c]);
    title->setTextAlignment(Qt::AlignCenter);
    QFont bold = small;
    bold.setBold(true);
    title->setFont(bold);
    title->setBackground(QColor(224, 224, 224));
    GL->setItem(0, c, title);
  }
  GL->setSelectionMode(QAbstractItemView::NoSelection);
  GL->setFocusPolicy(Qt::NoFocus);
  // The bar is hidden but still works, so Grid's bar can drive it through the connection below.
  GL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GL->setFixedHeight(GL->rowHeight(0) + 2 * GL->frameWidth());
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Mouse presses on a table arrive at its viewport, not at the table, so the filter belongs
  // there.
  Grid->viewport()->installEventFilter(this);
  connect(Grid->horizontalScrollBar(), &QScrollBar::valueChanged, GL->horizontalScrollBar(), &QScrollBar::setValue);
  grids->addWidget(GL);
  connect(Grid, &QTableWidget::cellClicked, this, [this](int r, int c) { GridClicked(r, c); });
  // Level cells open on a double click, while GridClicked opens the Sound cell on a single one.
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
    if (Editor().HasRows() && IsLevelColumn(c)) OpenEditor(r, c);
  });
  // The edit box has a fixed place over its cell and would be left over the wrong row after
  // scrolling.
  connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, Slots(), [this] { HideEditor(); });
  grids->addWidget(Grid, 1);

  VScroll = new QScrollBar(Qt::Vertical, this);
  VScroll->setObjectName("VScroll");
  VScroll->setRange(0, 0);
  // `actionTriggered` reports slider actions and not range changes, so the setRange calls in this
  // class do not refill the grid.
  connect(VScroll, &QScrollBar::actionTriggered, this, [this](int) {
    if (!Editor().HasRows()) return;
    HideEditor();
    map_.Scroll();
    Display_DrumM();
  });
  row->addWidget(VScroll);

  // As a child of the viewport the box shares the coordinates that visualRect returns in
  // OpenEditor.
  ReText = new QLineEdit(Grid->viewport());
  ReText->setObjectName("ReText");
  ReText->hide();
  SetOwnsKeys(ReText);
  connect(ReText, &QLineEdit::textChanged, Slots(), [this](const QString& t) { EditorChanged(t); });
  EditBox(ReText, BoxEnds::EditingFinished, [this] { HideEditor(); }, [this] { CancelEditor(); });

  resize(640, 560);
  // What the map holds (none, unless a window closed by the program left one).
  Display_DrumM();
  // The last position is one less than the count: 64 entries give 0 to 63. Without a map the count
  // of 0 would give -1, so the limit is 0.
  VScroll->setRange(0, std::max(0, Editor().Map.DrumMapCount - 1));
  ShowCreateChecks();
}

void CubDrmMap::MenuShort(int key) {
  // The text after the tab in the menu caption is only shown, it registers no shortcut; the key is
  // acted on here.
  if (ShortcutCharacter(key) == 's') Save();
}

void CubDrmMap::ShowDrumMapRecord(int r) {
  for (int c = 0; c < kDrumMapColumnCount; ++c) {
    auto* item = new QTableWidgetItem(ui::TextFromBytes(Editor().CellText(r, c)));
    if (c == kDrumMapColSound) item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    else item->setTextAlignment(Qt::AlignCenter);
    // The table owns its items: setItem deletes the one it replaces, and setRowCount(0) deletes
    // those of the rows removed.
    Grid->setItem(r, c, item);
  }
}

void CubDrmMap::Display_DrumM() {
  filling_ = true;
  // Updates are held back so that the grid is painted once, not for each row.
  Grid->setUpdatesEnabled(false);
  Grid->setRowCount(0);
  Grid->setRowCount(Editor().RowCount());
  for (int r = 0; r < Editor().RowCount(); ++r) ShowDrumMapRecord(r);
  Grid->setUpdatesEnabled(true);
  filling_ = false;
}

void CubDrmMap::ShowCreateChecks() {
  // The item of the map's builder; none while there is no map.
  const std::optional<DrumMapKind>& kind = Editor().Kind;
  // -1 matches none of the three items, so all are unchecked.
  const int checked = Editor().HasRows() && kind ? static_cast<int>(*kind) : -1;
  for (int i = 0; i < 3; ++i) CreateItems[i]->setChecked(i == checked);
}

void CubDrmMap::Create(DrumMapKind kind) {
  HideEditor();
  // The map shown, changed and not saved, is asked for before another
  // replaces it; Cancel keeps it as it is.
  const bool go = map_.MayDrop(DocumentDrop::Replace);
  // The question can keep the window waiting while it is unloaded, so this is checked before any
  // widget is touched again.
  if (!StillLoaded()) return;
  if (!go) {
    // Clicking a checkable item has already toggled its mark, so a refused or failed creation must
    // set the marks back to the map still held.
    ShowCreateChecks();
    return;
  }
  const AppState& s = app_.State();
  // A map of a kit not held would name made-up samples: the map stays.
  if (!DrumKitHeld(s, s.Edit.CurrentDrumKit)) {
    app_.Ui().ShowMessage("No drum map was made: " + DrumKitNotHeldText(s, s.Edit.CurrentDrumKit) + ".");
    ShowCreateChecks();
    return;
  }
  // The map is replaced first, because the marks, the grid and the scroll range below are all read
  // from it.
  map_.Create(kind, CurrentDrumKitCaption(s), DrumKitLayerTexts(s, s.Edit.CurrentDrumKit, DrumLayer::High));
  ShowCreateChecks();
  Display_DrumM();
  VScroll->setRange(0, std::max(0, Editor().Map.DrumMapCount - 1));
}

void CubDrmMap::Save() {
  if (!Editor().HasRows()) return;
  HideEditor();
  map_.Save();
}

// Places the edit box over a cell and loads the cell's text. Signals are blocked meanwhile, so
// that the loading does not count as an edit.
void CubDrmMap::OpenEditor(int row, int column) {
  EditRow = row;
  EditCol = column;
  ReText->hide();
  const QRect cell = Grid->visualRect(Grid->model()->index(row, column));
  ReText->setGeometry(cell.left() - 1, cell.top() - 1, cell.width(), cell.height() + 1);
  ReText->blockSignals(true);
  ReText->setText(Grid->item(row, column) ? Grid->item(row, column)->text() : QString());
  ReText->blockSignals(false);
  // Comes before the box is shown: EditorChanged ignores text while the box is hidden, so no edit
  // can reach the map ahead of this call.
  map_.StartEdit(row);
  ReText->show();
  ReText->raise();
  ReText->selectAll();
  ReText->setFocus();
}

void CubDrmMap::HideEditor() {
  // ReText is created after the menus and scroll bar whose signals lead here, hence the null test.
  if (ReText && ReText->isVisible()) ReText->hide();
}

void CubDrmMap::CancelEditor() {
  if (!ReText->isVisible()) return;
  ReText->hide();
  map_.CancelEdit();
  // Earlier keystrokes have already changed the cell, so its text is read again from the map after
  // the cancel.
  if (auto* item = Grid->item(EditRow, EditCol)) item->setText(ui::TextFromBytes(Editor().CellText(EditRow, EditCol)));
}

void CubDrmMap::EditorChanged(const QString& text) {
  if (!ReText->isVisible() || !Editor().RecordOf(EditRow)) return;
  const std::string t = ui::BytesFromText(text);
  if (EditCol == kDrumMapColSound) {
    // The cell shows the name the map returns, which need not equal the text typed.
    const std::string name = map_.EditName(EditRow, t);
    if (auto* item = Grid->item(EditRow, EditCol)) item->setText(ui::TextFromBytes(name));
  } else if (IsLevelColumn(EditCol)) {
    // A returned string replaces the text in the box. setText calls this method again from within,
    // and that inner call updates the cell, so the outer one returns.
    if (auto replaced = map_.EditLevel(EditRow, EditCol, t)) {
      ReText->setText(QString::fromStdString(*replaced));  // a change of its own, storing the held value
      return;
    }
    if (auto* item = Grid->item(EditRow, EditCol)) item->setText(ui::TextFromBytes(Editor().CellText(EditRow, EditCol)));
  }
}

void CubDrmMap::GridClicked(int row, int column) {
  if (!Editor().HasRows()) return;
  if (column == kDrumMapColSound) {
    OpenEditor(row, column);
  } else if (column == kDrumMapColChn || column == kDrumMapColOutput) {
    // popup() returns at once and the menu action runs later, so the cell must be remembered here
    // for SetChannel or SetOutput.
    EditRow = row;
    EditCol = column;
    // Rows are counted from 1 in the title: a click on row index 3 of 64 rows gives "Apply to All
    // from 4 to 64".
    const QString apply = "Apply to All from " + QString::number(row + 1) + " to " + QString::number(Grid->rowCount());
    QMenu* popup = column == kDrumMapColChn ? mnuCH : mnuOut;
    (column == kDrumMapColChn ? mnuApl : mnuOutAll)->setTitle(apply);
    popup->popup(QCursor::pos());
  }
}

void CubDrmMap::SetChannel(int channel, bool toEnd) {
  map_.SetChannel(EditRow, channel, toEnd);
  // With toEnd the change covers EditRow and the rows below it: EditRow 10 of 64 rows updates 10
  // to 63. Rows above are left alone, and only the cell texts change, without refilling the grid.
  const int last = toEnd ? Grid->rowCount() - 1 : EditRow;
  for (int r = EditRow; r <= last; ++r)
    if (auto* item = Grid->item(r, kDrumMapColChn)) item->setText(QString::number(channel));
}

void CubDrmMap::SetOutput(int port, bool toEnd) {
  map_.SetOutput(EditRow, port, toEnd);
  const int last = toEnd ? Grid->rowCount() - 1 : EditRow;
  for (int r = EditRow; r <= last; ++r)
    if (auto* item = Grid->item(r, kDrumMapColOutput)) item->setText(QString::number(port));
}

void CubDrmMap::Audition(int row, int column) {
  // Without a result from AuditionAt the cell plays nothing.
  if (auto a = Editor().AuditionAt(row, column)) AuditionDrumMapNote(a->Channel, a->Note, a->Velocity);
}

void CubDrmMap::AuditionDrumMapNote(int channel, int note, int velocity) {
  // 0x90 is the note-on status; the channel is added to it and so counts from 0.
  app_.Midi().SendShortMessage(0x90 + channel, note, velocity);
}

bool CubDrmMap::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid->viewport() && event->type() == QEvent::MouseButtonPress && Editor().HasRows()) {
    // indexAt gives an invalid index for a press outside the cells, such as below the last row.
    const QModelIndex at = Grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (at.isValid()) Audition(at.row(), at.column());
  }
  // The base filter returns false, so the press still reaches the grid, and selection and
  // cellClicked work as usual.
  return QWidget::eventFilter(watched, event);
}

}  // namespace pel
