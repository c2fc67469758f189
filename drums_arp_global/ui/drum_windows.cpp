/*
 * Builds the drum kit windows: a drawn piano, the page of controls for one key, the kit window
 * with its 128-row key grid, and the sample picker, whose menus the kit window also pops up. The
 * widgets hold no kit data. User actions go to DrumKits or its key page, which report back through
 * hooks (Changed, WindowChanged, GridRowChanged, VoiceChanged), and the refresh methods then copy
 * the state into the controls. Each window sets its own refreshing_ flag while it does so, so
 * signals raised by the refresh are not taken for user input. The hooks capture the windows, so
 * the destructors have to unplug them.
 */
#include "drums_arp_global/ui/drum_windows.h"

#include <QAction>
#include <functional>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/key_routing.h"
#include "app/ui/hand_grid.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/library_frame.h"
#include "app/ui/library_grid.h"
#include "app/ui/pictures.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "app/ui/value_controls.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/ui/library_windows.h"
#include "midi/midi_sender.h"
#include "program/program_state.h"

namespace pel {
namespace {

using ui::BytesFromText;
using ui::TextFromBytes;

constexpr int kDrumKitsHelpTopic = 40;
constexpr int kRamNamesFileKind = 33;

// Record texts as the windows show them: an unset byte of a name is a blank.
QString Q(std::string s) {
  // The argument is a copy, so blanking its zero bytes leaves the caller's record untouched.
  for (char& c : s)
    if (c == '\0') c = ' ';
  return TextFromBytes(s);
}

// Kit names: every byte outside printable text is a blank.
QString N(std::string_view s) { return ui::NameFromBytes(s); }

// The remainder counts semitones up from C, so 61 % 12 = 1 is a C sharp and black, while 60 % 12 =
// 0 is a C and white.
bool IsBlackKey(int key) {
  switch (key % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
  }
}

QPushButton* ToolButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // Without a focus policy a click leaves the keyboard focus where it was, so pressing a tool
  // button does not by itself send a focus-out to an open list or edit box.
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- piano

DrumPiano::DrumPiano(QWidget* parent) : QWidget(parent) {
  setMinimumSize(sizeHint());
  // The piano may grow in width, and KeyRect rescales the keys to match, but its height stays at
  // the hint.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// One octave pattern repeated over 52 white keys at 12 pixels each gives 624 pixels. Black keys
// add nothing, as they lie over the whites.
QSize DrumPiano::sizeHint() const { return QSize(52 * 12, 56); }

// Works out a key's rectangle from the current width, so painting and hit testing agree after a
// resize. At 624 by 56 pixels a white key is 12 wide and 55 high, a black one int(7.2) = 7 wide
// and 33 high. A key outside the page's range gives an empty rectangle.
QRect DrumPiano::KeyRect(int key) const {
  if (key < DrumKeyPage::kFirstKey || key > DrumKeyPage::kLastKey) return {};
  const double whiteWidth = width() / 52.0;
  int whites = 0;  // white keys before this one
  for (int k = DrumKeyPage::kFirstKey; k < key; ++k) whites += IsBlackKey(k) ? 0 : 1;
  if (!IsBlackKey(key)) return QRect(int(whites * whiteWidth), 0, int(whiteWidth), height() - 1);
  const int w = int(whiteWidth * 0.6);
  // A black key is centred on the border between its two white neighbours. With one white key
  // before it and a white width of 12, its left edge is int(12 - 3.5) = 8.
  return QRect(int(whites * whiteWidth - w / 2.0), 0, w, height() * 6 / 10);
}

// Black keys are tried first because they cover the upper part of the whites: a point there lies
// in both rectangles and belongs to the black one. The result is -1 where no key is hit, and both
// mouse handlers then emit nothing.
int DrumPiano::KeyAt(QPoint pos) const {
  for (int k = DrumKeyPage::kFirstKey; k <= DrumKeyPage::kLastKey; ++k)
    if (IsBlackKey(k) && KeyRect(k).contains(pos)) return k;
  for (int k = DrumKeyPage::kFirstKey; k <= DrumKeyPage::kLastKey; ++k)
    if (!IsBlackKey(k) && KeyRect(k).contains(pos)) return k;
  return -1;
}

// Repaints only when the mark moves. A key outside the page's range is accepted and simply shows
// no mark, since paintEvent checks the range.
void DrumPiano::SetMarked(int key) {
  if (key == marked_) return;
  marked_ = key;
  update();
}

void DrumPiano::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The first pass draws the white keys and the second the black ones, so that the blacks end up
  // on top.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = DrumKeyPage::kFirstKey; k <= DrumKeyPage::kLastKey; ++k) {
      if (IsBlackKey(k) != (pass == 1)) continue;
      const QRect r = KeyRect(k);
      p.setPen(QColor(60, 60, 60));
      p.setBrush(pass == 0 ? QColor(250, 250, 245) : QColor(20, 20, 20));
      p.drawRect(r);
    }
  }
  // The mark is drawn last, inset by one pixel, so that no neighbouring key paints over it.
  if (marked_ >= DrumKeyPage::kFirstKey && marked_ <= DrumKeyPage::kLastKey) {
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(KeyRect(marked_).adjusted(1, 1, -1, -1));
  }
}

// The left button acts on press and the right one on release. The right button therefore reports
// the key under the pointer when it is let go, not the one where it went down.
void DrumPiano::mousePressEvent(QMouseEvent* e) {
  const int k = KeyAt(e->pos());
  if (k >= 0 && e->button() == Qt::LeftButton) emit LeftDown(k);
}

void DrumPiano::mouseReleaseEvent(QMouseEvent* e) {
  const int k = KeyAt(e->pos());
  if (k >= 0 && e->button() == Qt::RightButton) emit RightUp(k);
}

// ---------------------------------------------------------------- key page

TritonLE_Drm::TritonLE_Drm(Application& app, QWidget* parent)
    : QWidget(parent), app_(app), page_(app.Drums().Page()) {
  setObjectName("TritonLE_Drm");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x30, 0x38, 0x48));
  pal.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
  setPalette(pal);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 6, 6, 6);
  v->setSpacing(4);
  // The second argument is the layer's first parameter number: the high layer takes 1 to 10, the
  // low one 12 to 21. The row below them holds 22 to 31, which belong to the key as a whole.
  v->addWidget(LayerBox("               High Sample", 1, this));
  v->addWidget(LayerBox("               Low Sample", 12, this));

  auto* keyWide = new QWidget(this);
  auto* kw = new QHBoxLayout(keyWide);
  kw->setContentsMargins(0, 0, 0, 0);
  kw->addWidget(SliderCell(22, "PAN", keyWide));
  kw->addWidget(SliderCell(23, "Bus Sel", keyWide));
  kw->addWidget(SliderCell(24, "Send 1", keyWide));
  kw->addWidget(SliderCell(25, "Send 2", keyWide));
  kw->addWidget(SliderCell(26, "Exclusive Group", keyWide));
  kw->addWidget(SwitchCell(27, "Voice Assign", keyWide));
  kw->addWidget(SwitchCell(28, "Single Trigger", keyWide));
  kw->addWidget(SwitchCell(29, "Receive Note ON", keyWide));
  kw->addWidget(SwitchCell(30, "Receive Note OFF", keyWide));
  kw->addWidget(SliderCell(31, "Velocity SW", keyWide));
  v->addWidget(keyWide);

  PianoG = new DrumPiano(this);
  v->addWidget(PianoG);
  auto* bottom = new QHBoxLayout;
  KeyP = new QScrollBar(Qt::Horizontal, this);
  KeyP->setObjectName("KeyP");
  // The range is set before valueChanged is connected, so the scroll bar's first adjustment does
  // not reach the page as a key choice.
  KeyP->setRange(DrumKeyPage::kFirstKey, DrumKeyPage::kLastKey);
  KeyL = new QLabel("C#-1", this);
  KeyL->setObjectName("KeyL");
  KeyL->setMinimumWidth(48);
  KeyL->setAlignment(Qt::AlignCenter);
  HSlider1 = new ValueSlider(Qt::Horizontal, this);
  HSlider1->setObjectName("HSlider1");
  HSlider1->SetRange(-2, 4);
  HSlider1->setMaximumWidth(120);
  HSlider1->setToolTip("Audition octave");
  BeatMe = new QPushButton(this);
  BeatMe->setObjectName("BeatMe");
  BeatMe->setIcon(QIcon(PictureById(101)));
  BeatMe->setToolTip("Audition the key");
  BeatMe->setFocusPolicy(Qt::NoFocus);
  WinM2 = new QPushButton("Program", this);
  WinM2->setObjectName("WinM2");
  WinM2->setFocusPolicy(Qt::NoFocus);
  bottom->addWidget(KeyP, 1);
  bottom->addWidget(KeyL);
  bottom->addWidget(new QLabel("Octave", this));
  bottom->addWidget(HSlider1);
  bottom->addWidget(BeatMe);
  bottom->addWidget(WinM2);
  v->addLayout(bottom);

  connect(KeyP, &QScrollBar::valueChanged, this, [this](int value) {
    // Refresh moves this scroll bar with a plain setValue, which emits valueChanged. Without the
    // test the page would be told of its own change.
    if (refreshing_) return;
    page_.KeyScrolled(value);
  });
  connect(PianoG, &DrumPiano::LeftDown, this, [this](int key) {
    // Moving the scroll bar first makes the page change to the key through KeyScrolled before
    // PianoDown acts on it. If the bar already stands on that key no signal comes and only
    // PianoDown runs.
    KeyP->setValue(key);
    page_.PianoDown(key);
  });
  connect(PianoG, &DrumPiano::RightUp, this, [this](int key) { page_.PianoRightUp(key); });
  // Connected to pressed rather than clicked, so the key is auditioned as the button goes down.
  connect(BeatMe, &QPushButton::pressed, this, [this] { page_.BeatMe(); });
  connect(HSlider1, &ValueSlider::Changed, this, [this](int v) { page_.AuditionOctaveMoved(v); });
  connect(WinM2, &QPushButton::clicked, this, [this] { page_.BackToProgramEdit(); });

  // Plugged in once all the controls exist, because Refresh uses KeyL, KeyP, PianoG and HSlider1
  // without null checks. The call after it shows the state the page already has.
  page_.Changed = [this] { Refresh(); };
  Refresh();
}

// The hook holds this widget's pointer, so it must not stay plugged in once the widget is gone.
TritonLE_Drm::~TritonLE_Drm() { page_.Changed = nullptr; }

// Builds caption, slider and value label for parameter p. The same number serves as control index,
// as part of the object name and as slot in DrmSlider and DrmP, and it is what the page receives,
// so a wrong p would both show and change another parameter.
QWidget* TritonLE_Drm::SliderCell(int p, const QString& caption, QWidget* parent) {
  auto* cell = new QWidget(parent);
  auto* l = new QVBoxLayout(cell);
  l->setContentsMargins(2, 0, 2, 0);
  l->setSpacing(1);
  const DrumSliderRange r = DrumSliderRangeOf(p);
  auto* cap = new QLabel(caption, cell);
  cap->setAlignment(Qt::AlignCenter);
  auto* s = new ValueSlider(r.Vertical ? Qt::Vertical : Qt::Horizontal, cell);
  s->setObjectName(QString(r.Vertical ? "DrmV%1" : "DrmH%1").arg(p));
  s->SetIndex(p);
  s->SetRange(r.Min, r.Max);
  if (r.Vertical) s->setMinimumHeight(70);
  else s->setMinimumWidth(90);
  auto* label = new ValueLabel(cell);
  label->setObjectName(QString("DrmP%1").arg(p));
  label->SetIndex(p);
  label->setAlignment(Qt::AlignCenter);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setFixedSize(48, 20);
  l->addWidget(cap);
  l->addWidget(s, 0, Qt::AlignHCenter);
  l->addWidget(label, 0, Qt::AlignHCenter);
  // The stretch keeps a horizontal slider and its label at the top of the cell. A vertical slider
  // takes the spare height itself.
  if (!r.Vertical) l->addStretch();
  // Refresh finds the controls by these slots, and it skips a slot that has no control.
  DrmSlider[static_cast<std::size_t>(p)] = s;
  DrmP[static_cast<std::size_t>(p)] = label;
  auto moved = [this, p](int v) {
    if (refreshing_) return;
    page_.SliderMoved(p, v);
  };
  connect(s, &ValueSlider::Changed, this, moved);
  connect(label, &ValueLabel::Clicked, this, [this, p] { page_.LabelClicked(p); });
  return cell;
}

// The lamp counterpart of SliderCell, without a value label. A click only passes p to the page,
// and the lamp state is set from page_.Lamp in Refresh.
QWidget* TritonLE_Drm::SwitchCell(int p, const QString& caption, QWidget* parent) {
  auto* cell = new QWidget(parent);
  auto* l = new QVBoxLayout(cell);
  l->setContentsMargins(2, 0, 2, 0);
  auto* cap = new QLabel(caption, cell);
  cap->setAlignment(Qt::AlignCenter);
  auto* sw = new SwitchImage(SwitchKind::Lamp, cell);
  sw->setObjectName(QString("DrmS%1").arg(p));
  sw->SetIndex(p);
  sw->SetPictures({PictureById(115), PictureById(116)});
  l->addWidget(cap);
  l->addWidget(sw, 0, Qt::AlignHCenter);
  l->addStretch();
  DrmS[static_cast<std::size_t>(p)] = sw;
  connect(sw, &SwitchImage::Clicked, this, [this, p] { page_.LampClicked(p); });
  return cell;
}

QWidget* TritonLE_Drm::LayerBox(const QString& caption, int first, QWidget* parent) {
  // first: 1 for the high layer (parameters 1-10), 12 for the low (12-21).
  auto* box = new QWidget(parent);
  auto* g = new QHBoxLayout(box);
  g->setContentsMargins(0, 0, 0, 0);
  auto* head = new QWidget(box);
  auto* hl = new QVBoxLayout(head);
  hl->setContentsMargins(0, 0, 0, 0);
  auto* cap = new QLabel(caption, head);
  auto* sample = new ValueLabel(head);
  sample->setObjectName(QString("DrmP%1").arg(first));
  sample->SetIndex(first);
  sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  sample->setMinimumWidth(220);
  sample->setCursor(Qt::PointingHandCursor);
  sample->setToolTip("Choose the sample");
  // The sample name has a label but no slider, so it is made here instead of in SliderCell and
  // still has to be put in its DrmP slot for Refresh to fill it.
  DrmP[static_cast<std::size_t>(first)] = sample;
  connect(sample, &ValueLabel::Clicked, this, [this, first] { page_.LabelClicked(first); });
  auto* switches = new QHBoxLayout;
  // The low layer's numbers lie 11 above the high layer's: Start Offset is 2 or 13, Reverse 3 or
  // 14.
  const int offset = first == 1 ? 0 : 11;
  hl->addWidget(cap);
  hl->addWidget(sample);
  hl->addLayout(switches);
  switches->addWidget(SwitchCell(2 + offset, "Start Offset", head));
  switches->addWidget(SwitchCell(3 + offset, "Reverse", head));
  g->addWidget(head);
  const char* names[7] = {"Level", "Transpose", "Tune", "Attack", "Decay", "Cutoff", "Res"};
  // Seven sliders follow the two switches, 4 to 10 for the high layer and 15 to 21 for the low
  // one. The order of the names is therefore the order of the parameter numbers.
  const int base = first == 1 ? 4 : 15;
  for (int i = 0; i < 7; ++i) g->addWidget(SliderCell(base + i, names[i], box));
  g->addStretch();
  return box;
}

// Copies the whole page state into the controls. It runs on every Changed call from the page, so
// it must not feed anything back, which is what refreshing_ ensures for the sliders and the key
// scroll bar.
void TritonLE_Drm::Refresh() {
  refreshing_ = true;
  // Slots 0 to 31 cover every parameter number used above. Numbers 0 and 11 have no control, hence
  // the null checks.
  for (int p = 0; p < 32; ++p) {
    const std::size_t i = static_cast<std::size_t>(p);
    if (DrmSlider[i]) DrmSlider[i]->SetValueQuietly(page_.Slider[i]);
    if (DrmS[i]) DrmS[i]->SetState(page_.Lamp[i]);
    if (DrmP[i]) DrmP[i]->SetText(page_.Label[i]);
  }
  KeyL->setText(Q(page_.KeyLabel));
  KeyP->setValue(page_.KeyScroll);
  PianoG->SetMarked(page_.MarkedKey);
  // The audition octave is read from the program state, not from the key page like the values
  // above.
  HSlider1->SetValueQuietly(app_.State().Program.DrumAuditionOctave);
  setEnabled(page_.Enabled);
  refreshing_ = false;
}

// ---------------------------------------------------------------- BANKS_Drm

BANKS_Drm::BANKS_Drm(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::BANKS_Drm,
                   .Show = ShowState::AsIs,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app),
      drums_(app.Drums()) {
  setObjectName("BANKS_Drm");
  setWindowTitle("Drum Kits");

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  auto* SSTool = new QWidget(this);
  SSTool->setObjectName("SSTool");
  auto* tl = new QHBoxLayout(SSTool);
  tl->setContentsMargins(0, 0, 0, 0);
  PBnCom[0] = ToolButton("User Kits", SSTool);
  PBnCom[1] = ToolButton("GM Kits", SSTool);
  Desc = new QLabel(SSTool);
  Desc->setObjectName("Desc");
  Desc->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Desc->setMinimumWidth(200);
  Desc->setToolTip("Click to rename the kit");
  mnpFile[0] = ToolButton("&File", SSTool);
  mnpFile[1] = ToolButton("&Library", SSTool);
  mnpFile[2] = ToolButton("&Edit", SSTool);
  RecMen = ToolButton("Midi", SSTool);
  WinM2 = ToolButton("Program", SSTool);
  SSHelp = ToolButton("?", SSTool);
  for (QWidget* w : std::initializer_list<QWidget*>{PBnCom[0], PBnCom[1], Desc, mnpFile[0], mnpFile[1], mnpFile[2],
                                                    RecMen, WinM2, SSHelp})
    tl->addWidget(w);
  tl->addStretch();
  outer->addWidget(SSTool);

  auto* body = new QHBoxLayout;
  auto* keys = new HandGrid(128, 5, this);
  // RKGrid serves the general table calls, while the local pointer keeps the HandGrid type needed
  // for its CellPicked signal.
  RKGrid = keys;
  RKGrid->setObjectName("RKGrid");
  RKGrid->verticalHeader()->hide();
  RKGrid->setHorizontalHeaderLabels({"", "", "High Sample", "Low Sample", ""});
  RKGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RKGrid->setSelectionMode(QAbstractItemView::NoSelection);
  // The keys are where the eye is: on the key chosen (the current cell, set
  // by the window), when the window takes them.
  (new ShownSlotKeys(this))->Add(keys);
  // Twips of the columns, widened where this font needs more room.
  const int widths[5] = {390, 420, 1900, 1900, 220};
  const QFontMetrics fm(RKGrid->font());
  // The first two columns must at least fit a key number and a note name in this font. The others
  // have no such text limit, so their lower bound is just the 8 pixels of padding.
  const int least[5] = {fm.horizontalAdvance("0000"), fm.horizontalAdvance("C#-1 "), 0, 0, 0};
  int total = 0;
  for (int c = 0; c < 5; ++c) {
    const int w = std::max(Px(widths[c]), least[c] + 8);
    RKGrid->setColumnWidth(c, w);
    total += w;
  }
  RKGrid->setFixedWidth(total + Px(270));
  RKGrid->verticalHeader()->setDefaultSectionSize(18);
  QPalette gp = RKGrid->palette();
  gp.setColor(QPalette::Base, ColourFromBbggrr(0));
  RKGrid->setPalette(gp);
  // Every cell gets its item here, once. RefreshRows uses the items without a null check, so this
  // has to come before its first call.
  for (int r = 0; r < 128; ++r)
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
      RKGrid->setItem(r, c, item);
    }
  body->addWidget(RKGrid);
  body->addSpacing(Px(60));
  Page = new TritonLE_Drm(app, this);
  body->addWidget(Page, 1);
  outer->addLayout(body, 1);

  BNList = new QListWidget(this);
  BNList->setObjectName("BNList");
  BNList->hide();
  // The filter sees the list lose the focus, which closes it when the user turns to something
  // else.
  BNList->installEventFilter(this);
  // Closing goes through DrumKits rather than a plain hide, because RefreshWindow shows the list
  // again for as long as the state says it is visible.
  CloseOnEsc(BNList, [this] { drums_.HideKitList(); });
  ReText = new QLineEdit(this);
  ReText->setObjectName("ReText");
  ReText->setMaxLength(64);
  ReText->hide();
  SetOwnsKeys(ReText);

  connect(PBnCom[0], &QPushButton::clicked, this, [this] { drums_.KitListButton(0); });
  connect(PBnCom[1], &QPushButton::clicked, this, [this] { drums_.KitListButton(1); });
  connect(BNList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (refreshing_) return;
    // The row can be passed on as it is, since RefreshWindow fills the list in the order of
    // KitList.
    drums_.KitChosen(BNList->row(item));
  });
  // A QLabel has no clicked signal, so eventFilter watches for the mouse release that starts a
  // rename.
  Desc->installEventFilter(this);
  EditBox(ReText, BoxEnds::ReturnOrFocusOut, [this] { EndRename(); });
  connect(mnpFile[0], &QPushButton::clicked, this, [this] { PopupBelow(VoiceMenu(0), mnpFile[0]); });
  connect(mnpFile[1], &QPushButton::clicked, this, [this] { app_.Windows().Show(WindowId::PhanDrm); });
  connect(mnpFile[2], &QPushButton::clicked, this, [this] { PopupBelow(VoiceMenu(1), mnpFile[2]); });
  connect(RecMen, &QPushButton::clicked, this, [this] { PopupBelow(VoiceMenu(2), RecMen); });
  connect(WinM2, &QPushButton::clicked, this, [this] { drums_.Page().BackToProgramEdit(); });
  connect(SSHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(kDrumKitsHelpTopic); });
  // This only moves the highlight. Arrow keys or code can change the current cell too, and that
  // alone must not choose a key; CellPicked below does the choosing. oldRow is -1 when there was
  // no current cell.
  connect(RKGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int oldColumn) {
    if (refreshing_) return;
    if (oldRow >= 0) PaintCell(oldRow, oldColumn, false);
    if (row >= 0) PaintCell(row, column, true);
    lastRow_ = row;
    lastColumn_ = column;
  });
  // A key is chosen (and the play column sounds it) by the hand only.
  connect(keys, &HandGrid::CellPicked, this, [this](int row, int column) {
    if (!refreshing_) drums_.GridCellEntered(row, column);
  });
  // A quick second click on a key's last column comes as a double click,
  // which picks nothing more: it sounds the key again, as every click does.
  connect(keys, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (!refreshing_ && column == 4) drums_.GridCellEntered(row, column);
  });

  // The hooks are plugged in after the grid, the kit list and the page are built, because the
  // refresh methods use those widgets unchecked.
  drums_.WindowChanged = [this] { RefreshWindow(); };
  drums_.GridRowChanged = [this](int row) { RefreshRows(row); };
  resize(RKGrid->width() + Page->sizeHint().width() + 30, 620);
  // A negative row fills all 128 rows. RefreshWindow follows and sets the current cell and its
  // highlight on the finished grid.
  RefreshRows(-1);
  RefreshWindow();
}

BANKS_Drm::~BANKS_Drm() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  drums_.WindowChanged = nullptr;
  drums_.GridRowChanged = nullptr;
}

// Each time the window becomes active the instrument is sent the change to global mode. This is
// left out while received data is being applied, so that no mode change goes out in the middle of
// it.
void BANKS_Drm::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    if (!app_.RunFlags().ApplyingReceivedData) app_.Midi().SendModeChange(app_.Profile().Modes.Global);
  }
  QWidget::changeEvent(e);
}

bool BANKS_Drm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Desc && event->type() == QEvent::MouseButtonRelease) {
    // The box is opened with the label's text and then given the text that is to be edited, so the
    // order matters: the other way round the label text would replace it.
    ShowRenameOverPanel(Desc, Desc->text(), ReText);
    ReText->setText(N(drums_.RenameText()));
    return true;
  }
  // The event is not swallowed, so the list still handles its own loss of focus.
  if (watched == BNList && event->type() == QEvent::FocusOut) drums_.HideKitList();
  return QWidget::eventFilter(watched, event);
}

// Return and loss of focus both end up here, and hiding the box takes its focus away, which can
// call this a second time. The visibility test lets only the first call reach RenameDone, so hide
// has to come before it.
void BANKS_Drm::EndRename() {
  if (!ReText->isVisible()) return;
  ReText->hide();
  drums_.RenameDone(BytesFromText(ReText->text()));
}

// Gives one cell the normal or the current colours. A position without an item, such as row -1, is
// ignored, so callers may pass a last cell that was never set.
void BANKS_Drm::PaintCell(int row, int column, bool current) {
  QTableWidgetItem* item = RKGrid->item(row, column);
  if (!item) return;
  // The colour numbers are read as blue, green, red: 0x4080 is red 0x80, green 0x40 and no blue, a
  // brown, and 0xFFFF00 is cyan, not yellow.
  item->setBackground(current ? ColourFromBbggrr(0x4080) : ColourFromBbggrr(0));
  item->setForeground(current ? ColourFromBbggrr(0xFFFF00) : ColourFromBbggrr(0xC0E0FF));
}

// Rewrites the text of one row, or of all rows when row is negative, and recolours the cells so
// that the current one keeps its highlight. A row of 128 or more changes nothing.
void BANKS_Drm::RefreshRows(int row) {
  const auto& grid = drums_.Window().Grid;
  const int from = row < 0 ? 0 : row, to = row < 0 ? 127 : row;
  for (int r = from; r <= to && r < 128; ++r)
    for (int c = 0; c < 4; ++c) {
      QTableWidgetItem* item = RKGrid->item(r, c);
      item->setText(N(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      const bool current = r == lastRow_ && c == lastColumn_;
      PaintCell(r, c, current);
    }
  // The fifth column carries no text from the state. Its colours otherwise change only as the
  // current cell moves, so it needs painting just on a full refresh.
  if (row < 0)
    for (int r = 0; r < 128; ++r) PaintCell(r, 4, r == lastRow_ && lastColumn_ == 4);
}

void BANKS_Drm::RefreshWindow() {
  refreshing_ = true;
  const DrumKitsWindowState& w = drums_.Window();
  Desc->setText(N(w.KitName));
  // The cell is moved only when the row differs. A refresh on the same row leaves the user's
  // column as it is.
  if (w.GridRow != RKGrid->currentRow()) {
    // The currentCellChanged handler returns early during a refresh, so the old cell is cleared,
    // the new one painted and lastRow_ and lastColumn_ updated by hand here.
    if (lastRow_ >= 0) PaintCell(lastRow_, lastColumn_, false);
    RKGrid->setCurrentCell(w.GridRow, w.GridColumn);
    lastRow_ = w.GridRow;
    lastColumn_ = w.GridColumn;
    PaintCell(lastRow_, lastColumn_, true);
  }
  // The clamp turns a top row outside the grid into the nearest existing one, so there is an item
  // to scroll to.
  if (QTableWidgetItem* top = RKGrid->item(std::clamp(w.GridTopRow, 0, 127), 0))
    RKGrid->scrollToItem(top, QAbstractItemView::PositionAtTop);
  BNList->clear();
  for (const std::string& name : w.KitList) BNList->addItem(N(name));
  if (w.KitListVisible) {
    // The tag tells which of the two kit buttons opened the list, and the list drops down below
    // that one.
    const QWidget* anchor = PBnCom[std::clamp(w.KitListTag, 0, 1)];
    const QPoint at = anchor->mapTo(this, QPoint(0, anchor->height()));
    // The list is at most 400 pixels high and stops 10 short of the window's bottom. With its top
    // at 30, a window 620 high gives 400 and one 300 high gives 260.
    BNList->setGeometry(at.x(), at.y(), 260, std::min(400, height() - at.y() - 10));
    BNList->raise();
    BNList->show();
    // The list needs the focus, since losing it is what closes it in eventFilter.
    BNList->setFocus();
  } else {
    BNList->hide();
  }
  refreshing_ = false;
}

// The kit window has no menus of its own for these commands and borrows those of the sample
// picker. EditMenu and MidiMenu bring captions and enabled states up to date before they return.
// The result is null if the picker is not available, and any number other than 0 and 1 means the
// Midi menu.
QMenu* BANKS_Drm::VoiceMenu(int which) {
  auto* voice = dynamic_cast<A_Drm_Voice*>(app_.Windows().Get(WindowId::A_Drm_Voice));
  if (!voice) return nullptr;
  switch (which) {
    case 0: return voice->FileMenu();
    case 1: return voice->EditMenu();
    default: return voice->MidiMenu();
  }
}

// ---------------------------------------------------------------- A_Drm_Voice

A_Drm_Voice::A_Drm_Voice(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::A_Drm_Voice,
                   .Esc = EscAction::Hide,
                   .Open = OpenFlag::Loaded,
                   .ReturnAsEsc = true,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app),
      drums_(app.Drums()) {
  setObjectName("A_Drm_Voice");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QMenuBar(this);
  v->setMenuBar(bar);
  BuildMenus(bar);

  BuildVoicePicker(this, v, [this](QHBoxLayout* buttons) {
    BeatMe = ToolButton("", this);
    BeatMe->setObjectName("BeatMe");
    BeatMe->setIcon(QIcon(PictureById(101)));
    buttons->addWidget(BeatMe);
  });
  // Mouse presses in a list arrive at its viewport, not at the list widget, so the filter has to
  // sit there.
  oscList->viewport()->installEventFilter(this);

  for (int i = 0; i < 6; ++i)
    connect(SSRec[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] {
      // DrumKits handles the button first, because the test of Memory below must see the state the
      // click has left.
      drums_.VoiceButton(i);
      if (i == 2) PopupBelow(mnuSort, SSRec[2]);
      if (i == 4 && drums_.Voice().Memory == 0) PopupBelow(mnuIns, SSRec[4]);
      if (i == 3) {
        std::string path;
        // The path is filled in by the dialog. When it returns false nothing is loaded.
        if (app_.FileDialogs().ShowFileDialog(kRamNamesFileKind, path, "open")) drums_.LoadRamNamesFrom(path);
      }
    });
  connect(oscList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (refreshing_) return;
    drums_.ChooseEntry(oscList->row(item));
  });
  connect(oscList, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuSort->popup(oscList->viewport()->mapToGlobal(at)); });
  connect(EXBList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    drums_.ChooseBoard(EXBList->row(item));
  });
  connect(SSPanel1, &QPushButton::clicked, this, [this] { hide(); });
  connect(BeatMe, &QPushButton::pressed, this, [this] { drums_.Audition(); });

  // The hook is set before VoiceLoaded, so a change reported from there already reaches the
  // window. The Refresh at the end fills it even if none is reported.
  drums_.VoiceChanged = [this] { Refresh(); };
  drums_.VoiceLoaded();
  resize(Px(5200), Px(7000));
  Refresh();
}

A_Drm_Voice::~A_Drm_Voice() {
  if (OwnsItsHooks()) drums_.VoiceChanged = nullptr;
}

void A_Drm_Voice::BuildMenus(QMenuBar* bar) {
  mnuFile = bar->addMenu("File");
  // Adds an entry that runs one DrumKits command. The command is captured by value, since it runs
  // long after this function has returned. The action is returned for entries whose caption, state
  // or check mark changes later.
  auto add = [this](QMenu* m, const char* caption, std::function<void(DrumKits&)> command) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [this, command] { command(drums_); });
    return a;
  };
  add(mnuFile, "Save &Current Drum Kit", [](DrumKits& d) { d.SaveCurrentDrumKit(); });
  add(mnuFile, "Load &Single Drum Kit", [](DrumKits& d) { d.LoadSingleDrumKit(); });
  add(mnuFile, "&Save Drum Kit Bank", [](DrumKits& d) { d.SaveDrumKitBank(); });
  add(mnuFile, "&Load Drum Kit Bank", [](DrumKits& d) { d.LoadDrumKitBank(); });
  mnuFile->addSeparator();
  add(mnuFile, "Make Cakewalk Drum Map", [](DrumKits& d) { d.MakeCakewalkDrumMap(); });
  add(mnuFile, "Cubase Drum Map Editor", [](DrumKits& d) { d.CubaseDrumMapEditor(); });
  mnuFile->addSeparator();
  add(mnuFile, "&Exit", [](DrumKits& d) { d.ExitDrumKits(); });

  mnuEdit = bar->addMenu("Edit");
  mnuCopySound = add(mnuEdit, "&Copy Drum Sound", [](DrumKits& d) { d.CopyDrumSound(); });
  mnuPasteSound = add(mnuEdit, "&Paste Drum Sound", [](DrumKits& d) { d.PasteDrumSound(); });
  mnuEdit->addSeparator();
  mnuCopyKit = add(mnuEdit, "Copy Drum Kit", [](DrumKits& d) { d.CopyDrumKit(); });
  mnuPasteKit = add(mnuEdit, "Paste Drum Kit", [](DrumKits& d) { d.PasteDrumKit(); });
  mnuEdit->addSeparator();
  mnuRom = mnuEdit->addMenu("Copy From ROM Kit");
  // The ROM kits are read once, when the menu is built, and an entry's position is the number
  // handed to CopyFromRomKit.
  const std::vector<std::string> roms = drums_.RomKitEntries();
  for (std::size_t g = 0; g < roms.size(); ++g) {
    QAction* a = mnuRom->addAction(Q(roms[g]));
    connect(a, &QAction::triggered, this, [this, g] { drums_.CopyFromRomKit(static_cast<int>(g)); });
  }
  // The entries are brought up to date each time the menu opens, so what is copied or selected
  // meanwhile need not touch the menu.
  connect(mnuEdit, &QMenu::aboutToShow, this, [this] { EditMenu(); });

  mnuMidi = bar->addMenu("Midi");
  mnuMidiItems[0] = add(mnuMidi, "R&eceive All RAM Drum Kits", [](DrumKits& d) { d.ReceiveAllRamDrumKits(); });
  mnuMidiItems[1] = add(mnuMidi, "Tr&ansmit All RAM Drum Kits", [](DrumKits& d) { d.TransmitAllRamDrumKits(); });
  mnuMidi->addSeparator();
  mnuMidiItems[2] = add(mnuMidi, "&Receive Current Drum Kit", [](DrumKits& d) { d.ReceiveCurrentDrumKit(); });
  mnuMidiItems[3] = add(mnuMidi, "&Transmit Current Drum Kit", [](DrumKits& d) { d.TransmitCurrentDrumKit(); });
  connect(mnuMidi, &QMenu::aboutToShow, this, [this] { MidiMenu(); });

  mnuSort = bar->addMenu("Sort");
  mnuSortN[0] = add(mnuSort, "Sort by Number", [](DrumKits& d) { d.FillByNumber(); });
  mnuSortN[1] = add(mnuSort, "Sort A - Z", [](DrumKits& d) { d.FillAZ(); });
  // The two entries are not an exclusive group, and a click toggles only its own mark. Refresh
  // sets both from SortedAZ.
  for (QAction* a : mnuSortN) a->setCheckable(true);

  // This menu is not on the bar. It opens below the fifth picker button, and each entry passes on
  // its index in kDrumCategories.
  mnuIns = new QMenu("Ins", this);
  for (std::size_t e = 0; e < kDrumCategories.size(); ++e) {
    QAction* a = mnuIns->addAction(kDrumCategories[e].Caption);
    connect(a, &QAction::triggered, this, [this, e] { drums_.ChooseCategory(static_cast<int>(e)); });
  }
}

QMenu* A_Drm_Voice::EditMenu() {
  const DrumEditMenu m = drums_.PrepareEditMenu();
  auto apply = [](QAction* a, const MenuEntry& e) {
    a->setText(Q(e.Caption));
    a->setEnabled(e.Enabled);
  };
  apply(mnuCopySound, m.CopySound);
  apply(mnuPasteSound, m.PasteSound);
  apply(mnuCopyKit, m.CopyKit);
  apply(mnuPasteKit, m.PasteKit);
  // Only the enabled state of the ROM submenu is taken over; its caption stays as built.
  mnuRom->setEnabled(m.CopyFromRom.Enabled);
  return mnuEdit;
}

QMenu* A_Drm_Voice::MidiMenu() {
  const DrumMidiMenu m = drums_.PrepareMidiMenu();
  // The order must match mnuMidiItems as BuildMenus fills it: receive all, transmit all, receive
  // current, transmit current. The pointers refer to the local m and are good only within this
  // call.
  const MenuEntry* entries[4] = {&m.ReceiveAll, &m.TransmitAll, &m.ReceiveCurrent, &m.TransmitCurrent};
  for (int i = 0; i < 4; ++i) {
    mnuMidiItems[static_cast<std::size_t>(i)]->setText(Q(entries[i]->Caption));
    mnuMidiItems[static_cast<std::size_t>(i)]->setEnabled(entries[i]->Enabled);
  }
  return mnuMidi;
}

void A_Drm_Voice::Refresh() {
  refreshing_ = true;
  const DrumVoiceState& s = drums_.Voice();
  setWindowTitle(Q(drums_.VoiceCaption()));
  // The list is refilled only when its length or its first line differs from the state, so an
  // ordinary refresh keeps its items and selection. The first line is compared only when both
  // sides have the same, nonzero length, so front() is never taken from an empty list.
  if (oscList->count() != static_cast<int>(s.Entries.size()) ||
      (oscList->count() > 0 && BytesFromText(oscList->item(0)->text()) != s.Entries.front())) {
    oscList->hide();
    oscList->clear();
    for (const std::string& e : s.Entries) oscList->addItem(Q(e));
    oscList->show();
  }
  // A top index outside the list, such as -1, leaves the scroll position alone.
  if (s.TopIndex >= 0 && s.TopIndex < oscList->count())
    oscList->scrollToItem(oscList->item(s.TopIndex), QAbstractItemView::PositionAtTop);
  if (EXBList->count() != static_cast<int>(s.Boards.size())) {
    EXBList->clear();
    for (const std::string& b : s.Boards) EXBList->addItem(Q(b));
  }
  SSRec[5]->setVisible(s.BoardButtonVisible);
  SSRec[4]->setEnabled(s.CategoryButtonEnabled);
  // These three buttons act as one choice: with ChosenButton at 1, button 1 is checked and 0 and 5
  // are cleared. The other buttons only trigger something and hold no state.
  for (int i : {0, 1, 5}) SSRec[static_cast<std::size_t>(i)]->setChecked(s.ChosenButton == i);
  mnuSortN[0]->setChecked(!s.SortedAZ);
  mnuSortN[1]->setChecked(s.SortedAZ);
  Desc->setText(Q(s.Desc));
  if (s.BoardListVisible) {
    EXBList->clearSelection();
    EXBList->setCurrentRow(-1);
    // The board list lies over the voice list at the same height, 10 pixels in on each side, so a
    // voice list 300 wide gives a board list 280 wide.
    EXBList->setGeometry(oscList->geometry().adjusted(10, 0, -10, 0));
    EXBList->raise();
    EXBList->show();
    // As with the kit list, the focus is needed so that losing it can hide the list again.
    EXBList->setFocus();
  } else {
    EXBList->hide();
  }
  refreshing_ = false;
}

void A_Drm_Voice::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    setWindowTitle(Q(drums_.VoiceCaption()));
    // Sample choice belongs to drum programs, or to the kit being edited in
    // the Drum Kits window.
    const ManagedWindow* kits = app_.Windows().Loaded(WindowId::BANKS_Drm);
    // ManagedWindow is not itself a widget, so this casts across to the window's QWidget side. A
    // window that is not loaded gives null, which counts as not visible.
    const auto* kitsWidget = dynamic_cast<const QWidget*>(kits);
    if (!drums_.VoiceMayShow() && !(kitsWidget && kitsWidget->isVisible())) hide();
  }
  QWidget::changeEvent(e);
}

// Hides the board list when it loses the focus or when the voice list is pressed. The press is
// passed on, so the same click still picks a voice.
bool A_Drm_Voice::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EXBList && event->type() == QEvent::FocusOut) EXBList->hide();
  if (watched == oscList->viewport() && event->type() == QEvent::MouseButtonPress) EXBList->hide();
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- installing

void InstallDrumWindows(Application& app, QWidget* owner) {
  // Only factories are registered here. The windows are built later, when the registry needs them,
  // and the two library windows come from library_windows.h.
  WindowRegistry& w = app.Windows();
  w.SetFactory(WindowId::BANKS_Drm, TopLevelFactory<BANKS_Drm>(app, owner));
  w.SetFactory(WindowId::A_Drm_Voice, TopLevelFactory<A_Drm_Voice>(app, owner));
  w.SetFactory(WindowId::PhanDrm, TopLevelFactory<PhanDrm>(app, owner));
  w.SetFactory(WindowId::PhanArp, TopLevelFactory<PhanArp>(app, owner));
}

}  // namespace pel
