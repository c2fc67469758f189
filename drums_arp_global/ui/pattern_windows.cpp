/*
 * Lets the user edit an arpeggio pattern on a painted canvas of twelve tone rows by 48 steps with
 * four bar panels below, and set the note of each tone in a second window with a piano. Edits go
 * to the Patterns model or out as pattern parameters through the MIDI sender, which happens only
 * when CurrentUserPattern is not negative. The edit window registers itself with the model as its
 * edit view; its setters store values in the canvas and ask for a repaint. ApplyingReceivedData is
 * the shared guard: while it is true the slider handlers send nothing, so code that moves controls
 * raises it first and puts it back afterwards.
 */
#include "drums_arp_global/ui/pattern_windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/formatters.h"
#include "app/item_names.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "app/ui/window_placement.h"
#include "banks/copy_buffers.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/pattern_edit_geometry.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "midi/midi_sender.h"

namespace pel {
namespace {

// Each set has two pictures, off then on. OnOff starts at index 2 and the other set at 0, and a
// nonzero state adds 1, so OnOff with state 1 takes index 3. The pictures are fetched once, on the
// first call.
const QPixmap& CellPicture(Pictures set, int state) {
  static const std::array<QPixmap, 4> pics = {PictureById(115), PictureById(116), PictureById(121), PictureById(122)};
  const int base = set == Pictures::OnOff ? 2 : 0;
  return pics[static_cast<std::size_t>(base + (state ? 1 : 0))];
}

// Indexed by bar number; ComTP and the letters in BarPressed follow the same order.
constexpr std::array<const char*, 4> kBarCaptions = {"P I T C H", "G A T E", "V E L O", "F L A M"};

}  // namespace

// ---------------------------------------------------------------------------
// The painted grid, strip and bar panels

PatternCanvas::PatternCanvas(BANKS_Arp& window) : QWidget(&window), w_(window) {
  // Without tracking, moves arrive only while a button is down, and the marker cursor and the
  // widening tone labels need them without one.
  setMouseTracking(true);
  for (auto& row : Cells) row.fill({Pictures::GreenLed, 0});
  setMinimumSize(sizeHint());
}

QSize PatternCanvas::sizeHint() const { return {RotateLeft() + 16, PanelTop(3) + kPanelHeight + 4}; }

// Gives the bar panel at a height, or -1 above, below and between the panels.
int PatternCanvas::PanelAt(int y) const {
  for (int b = 0; b < 4; ++b)
    if (y >= PanelTop(b) && y < PanelTop(b) + kPanelHeight) return b;
  return -1;
}

// Paints everything from the canvas's own members, so a setter only has to store its value and
// call update(). Later parts cover earlier ones, which is why the widened label comes last.
void PatternCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(24, 30, 40));
  // Length strip with its markers, and the end line through the grid.
  p.fillRect(QRect(kGridLeft, kStripTop, kPitch * 48, kStripHeight), QColor(200, 200, 200));
  // Keeps the last column within 0 to 47, whatever Length holds.
  const int len = std::clamp(Length, 1, 48);
  // The right edge of the last column in use: a length of 16 ends at the left of column 15 plus
  // kCell. The mouse handlers repeat this sum to find the marker, so they must agree with it.
  const int end = ColumnLeft(len - 1) + kCell;
  p.fillRect(QRect(kGridLeft - 4, kStripTop + 3, end - kGridLeft + 4, 6), QColor(60, 140, 230));
  p.fillRect(QRect(kGridLeft - 4, kStripTop, 4, kStripHeight), QColor(230, 60, 60));
  p.fillRect(QRect(end, kStripTop, 4, kStripHeight), QColor(230, 60, 60));
  // Tone rows.
  for (int t = 0; t < kPatternTones; ++t) {
    const int y = RowTop(t);
    p.setPen(TonesEnabled ? QColor(235, 235, 235) : QColor(110, 110, 110));
    p.drawText(QRect(0, y - 1, kGridLeft - 2, kRow), Qt::AlignRight | Qt::AlignVCenter,
               QLatin(ToneNames[static_cast<std::size_t>(t)]));
    for (int s = 0; s < kPatternSteps; ++s) {
      const auto& c = Cells[static_cast<std::size_t>(t)][static_cast<std::size_t>(s)];
      const QPixmap& pic = CellPicture(c.first, c.second);
      const QRect r(ColumnLeft(s), y, kCell, kCell);
      // The picture may be missing; plain green rectangles then show the state instead.
      if (!pic.isNull()) p.drawPixmap(r, pic);
      else p.fillRect(r, c.second ? QColor(60, 220, 60) : QColor(30, 70, 30));
    }
    p.setPen(QColor(180, 180, 180));
    p.drawRect(RotateLeft(), y, kCell - 1, kCell - 1);
    p.drawText(QRect(RotateLeft(), y, kCell, kCell), Qt::AlignCenter, ">");
  }
  p.setPen(QPen(QColor(230, 60, 60), 1));
  p.drawLine(end + 1, kGridTop - 2, end + 1, RowTop(0) + kCell + 1);
  // Bar panels.
  for (int b = 0; b < 4; ++b) {
    const int top = PanelTop(b);
    p.fillRect(QRect(kGridLeft, top, kPitch * 48, kPanelHeight), QColor(12, 16, 22));
    p.setPen(QColor(90, 100, 120));
    p.drawRect(QRect(kGridLeft, top, kPitch * 48, kPanelHeight));
    if (b == 0 || b == 3) p.drawLine(kGridLeft, top + kPanelHeight / 2, kGridLeft + kPitch * 48, top + kPanelHeight / 2);
    p.save();
    // Moves the origin to the middle of the panel and turns it a quarter to the left, so the
    // caption reads upwards and its rectangle is as wide as the panel is high. The restore
    // afterwards matters, since the bars are drawn in unturned coordinates.
    p.translate(12, top + kPanelHeight / 2);
    p.rotate(-90);
    p.setPen(QColor(200, 200, 200));
    p.drawText(QRect(-kPanelHeight / 2, -8, kPanelHeight, 16), Qt::AlignCenter, kBarCaptions[static_cast<std::size_t>(b)]);
    p.restore();
    const int unit = BarUnit(b);
    const QColor colours[4] = {QColor(80, 160, 250), QColor(80, 220, 120), QColor(240, 190, 60), QColor(220, 100, 220)};
    for (int s = 0; s < kPatternSteps; ++s) {
      BarExtent e;
      // A false result means there is nothing to draw for this step.
      if (!BarGeometry(b, Bars[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)], kBarPanelHeight, unit, e)) continue;
      // BarGeometry works in units of 15 to the pixel, so a height of 300 is drawn as 20 pixels.
      QRect r(ColumnLeft(s), top + e.Top / 15, kBarWidth, std::max(0, e.Height / 15));
      // The intersection keeps a bar from painting outside its panel.
      p.fillRect(r.intersected(QRect(kGridLeft, top, kPitch * 48, kPanelHeight)), colours[b]);
    }
    // Set by DragBar and emptied on release, so the text shows only during a drag.
    if (!Hover[static_cast<std::size_t>(b)].empty()) {
      p.setPen(Qt::white);
      p.drawText(QRect(kGridLeft + 4, top + 2, 200, 14), Qt::AlignLeft, QLatin(Hover[static_cast<std::size_t>(b)]));
    }
  }
  // A widened tone label shows its drum-sample text over the grid.
  if (WideTone >= 0 && WideTone < kPatternTones) {
    const QRect r(0, RowTop(WideTone) - 1, kWideToneLabelWidth / 15, kRow);
    p.fillRect(r, QColor(40, 50, 70));
    p.setPen(Qt::white);
    p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QLatin(ToneNames[static_cast<std::size_t>(WideTone)]));
  }
}

// Tests the areas from top to bottom, length strip, tone grid, then bar panels, and returns from
// the first that fits. Any left press also closes the pattern list.
void PatternCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  w_.PatList->hide();
  const int x = pos.x(), y = pos.y();
  if (y >= kStripTop && y < kStripTop + kStripHeight) {
    const int end = ColumnLeft(std::clamp(Length, 1, 48) - 1) + kCell;
    // Only the end marker starts a length drag; a press elsewhere on the strip does nothing.
    if (x >= end && x < end + 4) {
      lengthDragging_ = true;
      setCursor(Qt::SizeHorCursor);
    }
    return;
  }
  if (y >= kGridTop && y < kGridTop + kRow * 12) {
    // Tone 11 is the top row and tone 0 the bottom one: a press in the third row from the top
    // gives 11 - 2 = 9.
    const int tone = 11 - (y - kGridTop) / kRow;
    if (x < kGridLeft) {
      w_.App().Windows().Show(WindowId::PatternToneMap);
      return;
    }
    if (x >= RotateLeft() && x < RotateLeft() + kCell) {
      w_.App().Patterns().RotateToneRow(tone, Length);
      return;
    }
    const int step = (x - kGridLeft) / kPitch;
    // The remainders reject a press on the gap between two cells, which would otherwise toggle the
    // cell to its left or above it.
    if (step >= 0 && step < 48 && (x - kGridLeft) % kPitch < kCell && (y - kGridTop) % kRow < kCell)
      w_.App().Patterns().ToggleStepTone(tone, step);
    return;
  }
  const int bar = PanelAt(y);
  if (bar < 0) return;
  // Remembered for the whole drag, so the mouse keeps drawing in this panel even when it strays
  // over another one.
  pressedBar_ = bar;
  w_.BarPressed(bar, BarStepAtX(x, kGridLeft, kBarWidth, kPitch));
}

// Sets the step under the mouse to the value at the mouse's height, so one sideways drag can draw
// a curve over many steps. Outside the steps it changes nothing.
void PatternCanvas::DragBar(int bar, QPoint pos) {
  const int step = BarStepAtX(pos.x(), kGridLeft, kBarWidth, kPitch);
  if (step < 0) return;
  // The release and the value list both use the step touched last.
  w_.barStep_ = step;
  // Pixels are turned into the units of BarGeometry: 20 pixels below the panel's top is 300.
  const int value = BarValueFromY(bar, (pos.y() - PanelTop(bar)) * 15.0, kBarPanelHeight, BarUnit(bar));
  w_.App().Patterns().TP(bar, step, value);
  // The value's text is read from the window's label after the TP call, and the step is shown
  // counted from 1.
  Hover[static_cast<std::size_t>(bar)] =
      "Step " + std::to_string(step + 1) + " : " + w_.ComTP[static_cast<std::size_t>(bar)]->Text();
  update();
}

// A length drag comes first, then a bar drag; only without either does the move serve the cursor
// and the widened labels.
void PatternCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (lengthDragging_ && (event->buttons() & Qt::LeftButton)) {
    const int length = LengthFromX(pos.x(), kGridLeft, kPitch);
    const int user = w_.App().Patterns().CurrentUserPattern();
    if (user >= 0)
      w_.App().Midi().SendPatternParameter(w_.App().State().Arp.CurrentArpeggiator, user, 0, 0, kPatLength, length);
    return;
  }
  if (pressedBar_ >= 0 && (event->buttons() & Qt::LeftButton)) {
    DragBar(pressedBar_, pos);
    return;
  }
  const int end = ColumnLeft(std::clamp(Length, 1, 48) - 1) + kCell;
  const bool onMarker = pos.y() < kStripTop + kStripHeight &&
                        ((pos.x() >= kGridLeft - 4 && pos.x() < kGridLeft) || (pos.x() >= end && pos.x() < end + 4));
  setCursor(onMarker ? Qt::SizeHorCursor : Qt::ArrowCursor);
  // Drum-sample tone names widen while the mouse is on the label's first 200 twips.
  int wide = -1;
  // A map of 0 is the "Key" entry, where labels are not widened. With 15 twips to the pixel the
  // test holds for x from 1 to 13.
  if (w_.App().State().Config.PatternMapDrumKit >= 1 && pos.y() >= kGridTop && pos.y() < kGridTop + kRow * 12 &&
      pos.x() > 0 && pos.x() * 15 < 200)
    wide = 11 - (pos.y() - kGridTop) / kRow;
  // Another label widens at once, but closing waits until the mouse has passed the label's full
  // width or gone above the grid, so the text does not flicker while the mouse moves along it.
  if (wide != WideTone && (wide >= 0 || pos.x() * 15 >= kToneLabelWidth || pos.y() < kGridTop)) {
    WideTone = wide;
    update();
  }
}

void PatternCanvas::mouseReleaseEvent(QMouseEvent*) {
  lengthDragging_ = false;
  setCursor(Qt::ArrowCursor);
  if (pressedBar_ >= 0) {
    Hover[static_cast<std::size_t>(pressedBar_)].clear();
    // Must run before pressedBar_ is reset, as it passes the bar on.
    w_.BarReleased(pressedBar_, w_.barStep_);
    pressedBar_ = -1;
    update();
  }
}

void PatternCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  // Counts only below the tone grid and outside the panels, so a double click on a bar does not
  // reset anything.
  if (PanelAt(event->position().toPoint().y()) < 0 && event->position().y() > kGridTop + kRow * 12) w_.ResetGlb();
}

// ---------------------------------------------------------------------------
// Pattern Edit

BANKS_Arp::BANKS_Arp(Application& app, QWidget* owner)
    : QWidget(owner),
      FrameWindow(this, app.Windows(), {.Id = WindowId::BANKS_Arp, .Open = OpenFlag::Visible},
                  &app.Keys()),
      app_(app) {
  setObjectName("toolwindow");
  setStyleSheet(kToolWindowStyle);
  setWindowTitle("Pattern Edit");
  app_.State().Arp.PatternEditWindowOpen = true;
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  top->addLayout(bar);
  Desc = MakeValue(this, -1, 200);
  bar->addWidget(Desc);
  connect(Desc, &ValueLabel::Clicked, this, [this] { StartRename(); });
  auto* select = new CommandPanel("Select Pattern", this, nullptr);
  bar->addWidget(select);
  select->SetClick([this, select] {
    // The list is in no layout, so it is placed by hand over the button and raised above the other
    // children.
    PatList->move(select->mapTo(this, QPoint(1, 1)));
    PatList->raise();
    PatList->show();
    PatList->setFocus();
  });
  bar->addWidget(Caption("Step:", this));
  StepNo = MakeValue(this, -1, 30);
  bar->addWidget(StepNo);
  const char* steps[] = {"Pitch", "Gate", "Velocity", "Flam"};
  for (int i = 0; i < 4; ++i) {
    bar->addWidget(Caption(steps[i], this));
    ComTP[static_cast<std::size_t>(i)] = MakeValue(this, i, 44);
    ComTP[static_cast<std::size_t>(i)]->SetText("OFF");
    bar->addWidget(ComTP[static_cast<std::size_t>(i)]);
  }
  // Makes a click handler that asks menuOf for its menu at each click, so captions and enabled
  // entries are set just before it opens. A null menu opens nothing.
  auto popupBelow = [this](QWidget* panel, auto menuOf) {
    return [this, panel, menuOf] {
      PatList->hide();
      Canvas->WideTone = -1;
      if (QMenu* m = menuOf()) m->popup(panel->mapToGlobal(QPoint(0, panel->height())));
    };
  };
  auto* file = new CommandPanel("&File", this, nullptr);
  // The File, Edit and MIDI menus belong to the A_Cnt_Arp window; this one borrows them and opens
  // none when that window cannot be had.
  file->SetClick(popupBelow(file, [this]() -> QMenu* { return ArpWindow() ? ArpWindow()->mnuFile : nullptr; }));
  bar->addWidget(file);
  bar->addWidget(new CommandPanel("&Library", this, [this] {
    PatList->hide();
    app_.Windows().Show(WindowId::PhanArp);
  }));
  auto* edit = new CommandPanel("&Edit", this, nullptr);
  edit->SetClick(popupBelow(edit, [this]() -> QMenu* {
    A_Cnt_Arp* arp = ArpWindow();
    if (!arp) return nullptr;
    const int current = app_.State().Edit.CurrentPattern;
    const CopyBuffers& c = app_.State().Copies;
    // Pattern numbers below FirstUserPattern are presets, for which paste, copy and send are
    // turned off.
    if (current < app_.Profile().FirstUserPattern) {
      arp->mnuPaste->setEnabled(false);
      arp->mnuCopy->setEnabled(false);
      arp->mnuSend->setEnabled(false);
    } else {
      arp->mnuPaste->setEnabled(c.PatternFilled());
      arp->mnuCopy->setEnabled(true);
      arp->mnuCopy->setText(QLatin("&Copy " + GetPatternName(app_.Image(), current)));
      arp->mnuSend->setEnabled(true);
      arp->mnuSend->setText(QLatin("&Transmit " + GetPatternName(app_.Image(), current)));
    }
    arp->mnuPaste->setText(QLatin("&Paste " + c.PatternName()));
    return arp->mnuEdit;
  }));
  bar->addWidget(edit);
  auto* common = new CommandPanel("ARP COMMON", this, [this] { app_.Windows().Show(WindowId::A_Cnt_Arp); });
  common->setToolTip("Show Arpeggio Common Parameters");
  bar->addWidget(common);
  bar->addWidget(new CommandPanel("?", this, [] { ShowHelpTopic(46); }));
  auto* midi = new CommandPanel("MIDI", this, nullptr);
  midi->SetClick(popupBelow(midi, [this]() -> QMenu* {
    A_Cnt_Arp* arp = ArpWindow();
    const int user = app_.Patterns().CurrentUserPattern();
    if (!arp || user < 0) return nullptr;
    arp->mnuGet->setEnabled(PatList->currentRow() >= 0);
    arp->mnuGet->setText(QString("&Receive Pattern %1").arg(user));
    // Rows of PatList are user pattern numbers, so the number serves directly as the row.
    if (QListWidgetItem* it = PatList->item(user)) arp->mnuSend->setText("&Transmit " + it->text());
    return arp->mnuMidi;
  }));
  bar->addWidget(midi);
  bar->addStretch();

  auto* common2 = new QHBoxLayout;
  top->addLayout(common2);
  // k is both the index into ComTV and ComSP and the parameter number that is sent, so the calls
  // below cannot be renumbered for the sake of the layout.
  auto addSlider = [&](int k, const char* caption, int max) {
    auto* cap = Caption(caption, this);
    common2->addWidget(cap);
    ComTV[static_cast<std::size_t>(k)] = MakeSlider(Qt::Horizontal, 0, max, this, k);
    ComTV[static_cast<std::size_t>(k)]->setMinimumWidth(70);
    ComSP[static_cast<std::size_t>(k)] = MakeValue(this, k, 90);
    common2->addWidget(ComTV[static_cast<std::size_t>(k)]);
    common2->addWidget(ComSP[static_cast<std::size_t>(k)]);
    auto send = [this, k](int v) {
      // Without this test, showing a pattern would send its own values straight back.
      if (app_.State().Run.ApplyingReceivedData) return;
      const int user = app_.Patterns().CurrentUserPattern();
      if (user >= 0) app_.Midi().SendPatternParameter(app_.State().Arp.CurrentArpeggiator, user, 0, 0, k, v);
    };
    connect(ComTV[static_cast<std::size_t>(k)], &ValueSlider::Changed, this, send);
    return cap;
  };
  addSlider(0, "Type", 3);
  FixN = new SwitchImage(SwitchKind::Lamp, this);
  FixN->SetPictures(LampPictures(119));
  FixN->setToolTip("As played/All tones");
  common2->addWidget(FixN);
  common2->addWidget(Caption("Fixed Note", this));
  connect(FixN, &SwitchImage::Clicked, this, [this] {
    // A reference into the model's step data, so the toggle changes the model itself before the
    // value is sent.
    int& flag = app_.Patterns().Steps().FixedNoteFlag;
    flag = flag ? 0 : 1;
    const int user = app_.Patterns().CurrentUserPattern();
    if (user >= 0) app_.Midi().SendPatternParameter(app_.State().Arp.CurrentArpeggiator, user, 0, 0, kPatFixedNote, flag);
  });
  ModeCaption = addSlider(4, "Mode", 1);
  ModeCaption->setToolTip("Fixed Note Mode");
  addSlider(1, "Octave Motion", 3);
  common2->addStretch();
  auto* lengthRow = new QHBoxLayout;
  top->addLayout(lengthRow);
  ComSP[2] = MakeValue(this, 2, 30);
  lengthRow->addWidget(ComSP[2]);
  lengthRow->addStretch();

  // Must exist before SetEditView and ShowPattern below, because the setters write to it without a
  // null test.
  Canvas = new PatternCanvas(*this);
  top->addWidget(Canvas);

  PatList = new QListWidget(this);
  PatList->setMinimumSize(220, 300);
  PatList->hide();
  CloseOnEsc(PatList);
  connect(PatList, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { SelectPattern(PatList->row(it)); });
  Scroller = new QListWidget(this);
  Scroller->setFixedSize(70, 200);
  Scroller->hide();
  CloseOnEsc(Scroller);
  connect(Scroller, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    // A value can be placed only after a press on a bar has set both the bar and the step.
    if (app_.State().Run.ApplyingReceivedData || barStep_ < 0 || scrollerBar_ < 0) return;
    app_.Patterns().TP(scrollerBar_, barStep_, it->text().toInt());
    Canvas->update();
  });
  ReText = new QLineEdit(this);
  ReText->hide();
  SetOwnsKeys(ReText);
  EditBox(ReText, BoxEnds::EditingFinished, [this] { CommitRename(); });

  RefreshNames(app_.Profile().FirstUserPattern, app_.Profile().FirstUserPattern + app_.Profile().LastUserPattern);
  listener_ = app_.Patterns().AddNamesListener([this](int a, int b) { RefreshNames(a, b); });
  // Registered before ShowPattern, so that what it shows can reach this window.
  app_.Patterns().SetEditView(this);
  const int user = app_.Patterns().CurrentUserPattern();
  if (user >= 0) {
    app_.State().Run.ApplyingReceivedData = true;
    app_.Patterns().ShowPattern(app_.Patterns().UserPattern(user), user);
    app_.State().Run.ApplyingReceivedData = false;
  }
}

BANKS_Arp::~BANKS_Arp() {
  // Another window may have become the edit view since; only this window's own registration is
  // withdrawn.
  if (app_.Patterns().EditView() == this) app_.Patterns().SetEditView(nullptr);
  app_.Patterns().RemoveNamesListener(listener_);
  if (!OwnsItsHooks()) return;
  app_.State().Arp.PatternEditWindowOpen = false;
  app_.State().Arp.PatternEditWindowVisible = false;
}

A_Cnt_Arp* BANKS_Arp::ArpWindow() { return dynamic_cast<A_Cnt_Arp*>(app_.Windows().Get(WindowId::A_Cnt_Arp)); }

// Takes overall pattern numbers, both ends included, and skips presets. The list holds user
// patterns only: if FirstUserPattern were 5, pattern 7 would be row 2.
void BANKS_Arp::RefreshNames(int first, int last) {
  const ModelProfile& p = app_.Profile();
  while (PatList->count() < p.UserPatternCount()) PatList->addItem(QString());
  for (int a = std::max(first, p.FirstUserPattern); a <= std::min(last, p.FirstUserPattern + p.LastUserPattern); ++a)
    PatList->item(a - p.FirstUserPattern)->setText(QLatin(GetPatternName(app_.Image(), a)));
  const int user = app_.Patterns().CurrentUserPattern();
  // The name field changes only when the current user pattern lies in the range.
  if (user >= 0 && user + p.FirstUserPattern >= first && user + p.FirstUserPattern <= last)
    Desc->SetText(GetPatternName(app_.Image(), user + p.FirstUserPattern));
}

// Each showing starts with the list on its first row, set under the guard, and then calls
// ResetGlb.
void BANKS_Arp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  app_.State().Arp.PatternEditWindowVisible = true;
  Canvas->WideTone = -1;
  app_.State().Run.ApplyingReceivedData = true;
  PatList->setCurrentRow(0);
  app_.State().Run.ApplyingReceivedData = false;
  ResetGlb();
}

void BANKS_Arp::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  app_.State().Arp.PatternEditWindowVisible = false;
}

// Marks row n in the list and makes it the model's pattern; an n outside the list leaves the
// pattern alone. The send flag is passed through to ChoosePattern.
void BANKS_Arp::SelectPattern(int n, bool send) {
  Canvas->WideTone = -1;
  if (n < 0 || n >= PatList->count()) return;
  // The old value is restored rather than false, since the caller may already hold the guard.
  const bool was = app_.State().Run.ApplyingReceivedData;
  app_.State().Run.ApplyingReceivedData = true;
  PatList->setCurrentRow(n);
  app_.State().Run.ApplyingReceivedData = was;
  app_.Patterns().ChoosePattern(n, send);
  PatList->hide();
  Canvas->update();
}

void BANKS_Arp::ResetGlb() { app_.Patterns().ResetGlb(); }

// Follows a choice made in the Arpeggiator by overall pattern number. A preset cannot be edited
// here, so it hides the window.
void BANKS_Arp::FollowPattern(int pattern) {
  if (!isVisible()) return;
  const int first = app_.Profile().FirstUserPattern;
  if (pattern < first)
    hide();
  else
    SelectPattern(pattern - first, false);  // the Arpeggiator sent the choice
}

void BANKS_Arp::OpenOnUserPattern(int n) {
  // At the top left, below the main window's tool bar, each time as the
  // first time.
  move(0, 0);
  PlaceAsFirstShown(this);
  ShowWindow();
  // Must come after ShowWindow: showEvent sets the list to row 0 and would undo the choice.
  SelectPattern(n);
}

void BANKS_Arp::SetComSP(int index, const std::string& text) {
  // Not every index has a label, 3 has none, so the pointer is tested as well as the range.
  if (index >= 0 && index < 5 && ComSP[static_cast<std::size_t>(index)]) ComSP[static_cast<std::size_t>(index)]->SetText(text);
}

void BANKS_Arp::SetComTV(int index, int value) {
  // The sliders are moved only when a pattern is shown, never by an applied change.
  if (index >= 0 && index < 5 && ComTV[static_cast<std::size_t>(index)]) {
    const bool was = app_.State().Run.ApplyingReceivedData;
    app_.State().Run.ApplyingReceivedData = true;
    ComTV[static_cast<std::size_t>(index)]->SetValue(value);
    app_.State().Run.ApplyingReceivedData = was;
  }
}

void BANKS_Arp::SetComTP(int index, const std::string& text) {
  if (index >= 0 && index < 4) ComTP[static_cast<std::size_t>(index)]->SetText(text);
}

void BANKS_Arp::SetToneName(int tone, const std::string& text) {
  if (tone < 0 || tone >= kPatternTones) return;
  Canvas->ToneNames[static_cast<std::size_t>(tone)] = text;
  Canvas->update();
}

std::string BANKS_Arp::ToneLabel(int tone) const {
  return tone >= 0 && tone < kPatternTones ? Canvas->ToneNames[static_cast<std::size_t>(tone)] : std::string();
}

// Index 4 is the Mode slider and its label; they and the tone names are live only while the fixed
// note value is nonzero.
void BANKS_Arp::SetFixedNote(int value) {
  FixN->SetState(value);
  Canvas->TonesEnabled = value != 0;
  ComSP[4]->setEnabled(value != 0);
  ComTV[4]->setEnabled(value != 0);
  ModeCaption->setEnabled(value != 0);
  Canvas->update();
}

void BANKS_Arp::SetCell(int tone, int step, Pictures set, int state) {
  if (tone < 0 || tone >= kPatternTones || step < 0 || step >= kPatternSteps) return;
  Canvas->Cells[static_cast<std::size_t>(tone)][static_cast<std::size_t>(step)] = {set, state};
  Canvas->update();
}

// The label shows any length, but the canvas takes only 1 to 48 and otherwise keeps the last one
// it had.
void BANKS_Arp::SetPatternLeng(int length) {
  ComSP[2]->SetText(NumberText(length));
  if (length >= 1 && length <= 48) Canvas->Length = length;
  Canvas->update();
}

void BANKS_Arp::SetStepNo(int stepFrom1) { StepNo->SetText(NumberText(stepFrom1)); }

void BANKS_Arp::SetDesc(const std::string& text) { Desc->SetText(text); }

void BANKS_Arp::DrawBar(int bar, int step, int value) {
  if (bar < 0 || bar > 3 || step < 0 || step >= kPatternSteps) return;
  // The raw value is kept; it becomes a rectangle only when paintEvent calls BarGeometry.
  Canvas->Bars[static_cast<std::size_t>(bar)][static_cast<std::size_t>(step)] = value;
  Canvas->update();
}

// Opens a list of the bar's possible values beside its panel. A press that hits no step, given as
// a negative number, closes the list instead.
void BANKS_Arp::BarPressed(int bar, int step) {
  barStep_ = step;
  if (step < 0) {
    Scroller->hide();
    return;
  }
  scrollerBar_ = bar;
  scrollerTag_ = std::string(1, "pgvf"[bar]);
  Scroller->clear();
  // Rows run from the lowest value upwards without gaps; BarReleased relies on this to turn a
  // value into a row.
  for (int v = kBarMin[static_cast<std::size_t>(bar)]; v <= kBarMax[static_cast<std::size_t>(bar)]; ++v)
    Scroller->addItem(QString::number(v));
  // The list is 70 pixels wide, so it ends just left of the rotate column.
  Scroller->move(Canvas->mapTo(this, QPoint(PatternCanvas::RotateLeft() - 70, PatternCanvas::PanelTop(bar))));
  Scroller->raise();
  Scroller->show();
}

// Marks the value reached by the drag in the open list. If a bar's lowest value were -10, a value
// of 5 would be row 15.
void BANKS_Arp::BarReleased(int bar, int step) {
  if (step < 0 || bar < 0) return;
  const int value = app_.Patterns().Steps().StepBars[static_cast<std::size_t>(bar)][static_cast<std::size_t>(step)];
  const bool was = app_.State().Run.ApplyingReceivedData;
  app_.State().Run.ApplyingReceivedData = true;
  Scroller->setCurrentRow(value - kBarMin[static_cast<std::size_t>(bar)]);
  app_.State().Run.ApplyingReceivedData = was;
}

void BANKS_Arp::StartRename() {
  PatList->hide();
  const std::string caption = Desc->Text();
  ReText->setGeometry(Desc->geometry());
  // Keeps the last 16 characters, the length of a stored name: a caption of 20 loses its first 4.
  ReText->setText(QLatin(caption.size() > 16 ? caption.substr(caption.size() - 16) : caption));
  ReText->raise();
  ReText->show();
  ReText->setFocus();
}

void BANKS_Arp::CommitRename() {
  // Both Return and the loss of focus can end the same edit. The box is hidden right after this
  // test, so a second call finds it hidden and stops.
  if (!ReText->isVisible()) return;
  ReText->hide();
  const int user = app_.Patterns().CurrentUserPattern();
  if (user < 0) return;  // presets have no name to change
  std::string name = Latin(ReText->text()).substr(0, 16);
  // The stored name is 16 characters long, so "Bass" gets twelve spaces and covers the old name
  // completely.
  name.resize(16, ' ');
  // Works on a copy, so the model's record changes only through PutUserPattern.
  Bytes record = app_.Patterns().UserPattern(user);
  rec::Put(record, 1, name);
  // A non-empty result ends the rename here, with the names on screen left as they were.
  if (!app_.Patterns().PutUserPattern(user, std::move(record)).empty()) return;
  const int a = user + app_.Profile().FirstUserPattern;
  RefreshNames(a, a);
  if (A_Cnt_Arp* arp = dynamic_cast<A_Cnt_Arp*>(app_.Windows().Loaded(WindowId::A_Cnt_Arp)))
    if (QListWidgetItem* it = arp->PtList->item(a)) it->setText(QLatin(GetPatternName(app_.Image(), a)));
}

// ---------------------------------------------------------------------------
// Pattern Tone Map

namespace {

// A piano of the 88 notes 21 to 108. A press is passed to the tone map, which gives the note to
// its selected tone; the widget itself remembers only the pressed key, for its red outline.
class PianoKeys : public QWidget {
 public:
  // The range has 52 white keys of 14 pixels each, 728 pixels in all.
  PianoKeys(A_Cnt_PatMap& map) : QWidget(&map), map_(map) { setFixedSize(52 * 14, 60); }

  static bool IsBlack(int note) {
    const int k = note % 12;
    return k == 1 || k == 3 || k == 6 || k == 8 || k == 10;
  }
  // White key index of a white note from A0 (21).
  static int WhiteIndex(int note) {
    // Counts the white keys below the note: for 60 these are two up to note 23 and three octaves
    // of seven, so the index is 23.
    int n = 0;
    for (int k = 21; k < note; ++k)
      if (!IsBlack(k)) ++n;
    return n;
  }
  QRect KeyRect(int note) const {
    if (!IsBlack(note)) return QRect(WhiteIndex(note) * 14, 0, 14, 60);
    // For a black note WhiteIndex gives the white key to its right. Note 22 has index 1, so its
    // key runs from 9 to 19, centred on the border at 14.
    return QRect(WhiteIndex(note) * 14 - 5, 0, 10, 36);
  }
  int NoteAt(QPoint p) const {
    // Black keys lie over the white ones, so they are tried first; otherwise a press on one would
    // find the white key beneath.
    for (int n = 21; n <= 108; ++n)
      if (IsBlack(n) && KeyRect(n).contains(p)) return n;
    for (int n = 21; n <= 108; ++n)
      if (!IsBlack(n) && KeyRect(n).contains(p)) return n;
    return -1;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPixmap white = PictureById(150), black = PictureById(151);
    // White keys are drawn in the first pass and black ones in the second, so that the black ones
    // stay on top.
    for (int pass = 0; pass < 2; ++pass)
      for (int n = 21; n <= 108; ++n) {
        if (IsBlack(n) != (pass == 1)) continue;
        const QRect r = KeyRect(n);
        const QPixmap& pic = IsBlack(n) ? black : white;
        if (!pic.isNull()) p.drawPixmap(r, pic);
        else p.fillRect(r, IsBlack(n) ? Qt::black : Qt::white);
        p.setPen(n == pressed_ ? QColor(255, 60, 60) : QColor(90, 90, 90));
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
  }
  void mousePressEvent(QMouseEvent* e) override {
    pressed_ = NoteAt(e->position().toPoint());
    update();
    if (pressed_ >= 0) map_.ClickKey(pressed_);
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    pressed_ = -1;
    update();
  }

 private:
  A_Cnt_PatMap& map_;
  int pressed_ = -1;
};

}  // namespace

A_Cnt_PatMap::A_Cnt_PatMap(Application& app, QWidget* owner)
    : QWidget(owner),
      FrameWindow(this, app.Windows(), {.Id = WindowId::PatternToneMap}, &app.Keys()),
      app_(app) {
  setObjectName("toolwindow");
  setStyleSheet(kToolWindowStyle);
  setWindowTitle("Pattern Tone Map");
  auto* top = new QVBoxLayout(this);
  mnuMap = new QMenu(this);
  mnuMap->addAction("Key", this, [this] { ChooseMap(0); });
  const ModelProfile& p = app_.Profile();
  // Map 0 is "Key", so drum kit c is stored as c + 1. The end of the loop is included.
  for (int c = 0; c <= p.GmDrumKitCount + p.LastUserDrumKit; ++c)
    mnuMap->addAction(QLatin(GetDrumKitName(app_.Image(), p, c)), this, [this, c] { ChooseMap(c + 1); });
  auto* mapPanel = new CommandPanel("Map To", this, nullptr);
  mapPanel->SetClick([this, mapPanel] { mnuMap->popup(mapPanel->mapToGlobal(QPoint(0, mapPanel->height()))); });
  top->addWidget(mapPanel, 0, Qt::AlignLeft);
  top->addWidget(new PianoKeys(*this));
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  // Runs downwards to put tone 11 in the top row, as on the canvas.
  for (int t = 11; t >= 0; --t) {
    const int row = 11 - t;
    auto* s = MakeSlider(Qt::Horizontal, 0, 127, this, t);
    s->setMinimumWidth(400);
    auto* l = MakeValue(this, t, 200);
    l->SetText("OFF");
    KeySel[static_cast<std::size_t>(t)] = s;
    ToneN[static_cast<std::size_t>(t)] = l;
    grid->addWidget(s, row, 0);
    grid->addWidget(l, row, 1);
    auto send = [this, t](int v) {
      if (app_.State().Run.ApplyingReceivedData) return;
      const int user = app_.Patterns().CurrentUserPattern();
      if (user < 0) return;
      app_.Midi().SendPatternParameter(app_.State().Arp.CurrentArpeggiator, user, t, 0, kPatToneNote, v);
      PatternEditView* edit = app_.Patterns().EditView();
      // With an edit window present its label for the tone is used, so both windows show the same
      // text; otherwise the name is worked out from the note.
      ToneN[static_cast<std::size_t>(t)]->SetText(edit ? edit->ToneLabel(t) : app_.Patterns().GetToneKeyName(v));
    };
    connect(s, &ValueSlider::Changed, this, send);
    // Touching a slider or its label also makes that tone the one the piano sets.
    connect(s, &ValueSlider::MouseDown, this, [this, t] { SelectTone(t); });
    connect(l, &ValueLabel::MouseDown, this, [this, t] { SelectTone(t); });
  }
  // Gives ClickKey a valid tone before the first press.
  SelectTone(0);
}

void A_Cnt_PatMap::SelectTone(int tone) {
  if (tone < 0 || tone > 11) return;
  for (int t = 0; t < 12; ++t)
    ToneN[static_cast<std::size_t>(t)]->setStyleSheet(
        QString("QLabel { background: #101820; color: %1; border: 1px inset #556; padding: 1px 4px; }")
            .arg(ColourFromBbggrr(t == tone ? 65280 : 12632256).name()));
  selected_ = tone;
}

// Only moves the slider; the sending is left to its Changed handler, so the guard must not be
// raised here.
void A_Cnt_PatMap::ClickKey(int note) { KeySel[static_cast<std::size_t>(selected_)]->SetValue(note); }

void A_Cnt_PatMap::ChooseMap(int k) {
  app_.State().Config.PatternMapDrumKit = k;
  Show_Me();
}

// Loads the twelve notes of the current user pattern into the sliders and labels, and passes the
// names to the edit window when there is one.
void A_Cnt_PatMap::Show_Me() {
  const int user = app_.Patterns().CurrentUserPattern();
  if (user < 0) return;  // presets have no tone notes
  const Bytes& r = app_.Patterns().UserPattern(user);
  AppState& s = app_.State();
  const bool was = s.Run.ApplyingReceivedData;
  // Without the guard, setting the sliders would send the notes just read as if they were edits.
  s.Run.ApplyingReceivedData = true;
  for (int t = 0; t < 12; ++t) {
    const int note = rec::Get(r, PatternToneNoteByte(t));
    KeySel[static_cast<std::size_t>(t)]->SetValue(note);
    const std::string name = app_.Patterns().GetToneKeyName(note);
    ToneN[static_cast<std::size_t>(t)]->SetText(name);
    if (PatternEditView* edit = app_.Patterns().EditView()) edit->SetToneName(t, name);
  }
  s.Run.ApplyingReceivedData = was;
}

void A_Cnt_PatMap::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  app_.State().Arp.PatternToneMapVisible = true;
  // The pattern may have changed while the window was hidden, so the notes are read again at each
  // showing.
  Show_Me();
}

void A_Cnt_PatMap::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  app_.State().Arp.PatternToneMapVisible = false;
}

// ---------------------------------------------------------------------------

SketchCnt::SketchCnt(bool isExtreme, QWidget* parent) : QWidget(parent), id_(isExtreme ? 500 : 600) {
  setMinimumSize(sizeHint());
}

QSize SketchCnt::sizeHint() const {
  const QPixmap pic = PictureById(id_);
  // Without a picture a fixed size keeps the widget from shrinking to nothing.
  return pic.isNull() ? QSize(160, 60) : pic.size();
}

void SketchCnt::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap pic = PictureById(id_);
  // Drawn into the whole rectangle, so the picture stretches with the widget.
  if (!pic.isNull()) p.drawPixmap(rect(), pic);
}

// Registers factories only; no window is built here. The lambdas keep a reference to app and the
// owner pointer, so both must stay valid for as long as the registry can call them.
void InstallPatternWindows(Application& app, QWidget* owner) {
  WindowRegistry& w = app.Windows();
  w.SetFactory(WindowId::BANKS_Arp, [&app, owner]() -> ManagedWindow* { return new BANKS_Arp(app, owner); });
  w.SetFactory(WindowId::PatternToneMap, [&app, owner]() -> ManagedWindow* { return new A_Cnt_PatMap(app, owner); });
}

}  // namespace pel
