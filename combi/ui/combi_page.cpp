/*
 * Builds the page on which the eight timbres of a combination or the sixteen tracks of a song are
 * edited, and turns its gestures into parameter changes. Values come in through SetText, SetValue,
 * SetPicture and SetGridText, and go out through Send or the MIDI sender's effect calls. Clicking
 * a parameter column of the grid picks the current channel and calls ShowRow, which loads that
 * parameter into the slider bank; sliders, group fader and value list then work on selectedRow_.
 * ApplyingReceivedData and rowUpdating_ keep a control that the program itself moves from sending.
 * song_ decides the editor, the MIDI mode and groups, and whether the zone strips exist.
 */
#include "combi/ui/combi_page.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "app/application.h"
#include "app/ui/frame_window.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "app/virtual_keyboard.h"
#include "combi/combi_editor.h"
#include "combi/combi_page_model.h"
#include "combi/combi_state.h"
#include "combi/ui/zone_strips.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "effects/effect_windows.h"
#include "effects/mfx_slot.h"
#include "effects/ui/tri_mfx.h"
#include "midi/midi_sender.h"
#include "param_lists/ui/list_par.h"
#include "program/ui/cmb_prgsel.h"

namespace pel {
namespace {

// Leaves room for the solo lamps, which start at x = 4 and are 16 wide, so they end at 20, just
// before the grid.
constexpr int kGridLeft = 24;
// Lengths written as a number over kTwipsPerPixel are in twips; the integer division drops any
// fraction of a pixel.
constexpr int kRowHeight = 240 / kTwipsPerPixel;
constexpr int kSliderPitch = 525 / kTwipsPerPixel;

QColor Rgb(int r, int g, int b) { return QColor(r, g, b); }

// Value labels on the page: light text on the dark background.
ValueLabel* MakeLabel(QWidget* parent, int index, const QString& text = {}) {
  // The index is what the control carries as its number on the page; plain captions that nobody
  // addresses get -1.
  auto* l = new ValueLabel(parent);
  l->SetIndex(index);
  l->setText(text);
  l->setStyleSheet("color: rgb(255,224,192); background: transparent;");
  return l;
}

}  // namespace

// savedLevels_ gets one slot per channel here, so the solo methods can index it without a check.
// Build runs before the page is registered in Views(), so whoever writes through that pointer
// finds the controls in place.
CombiPage::CombiPage(Application& app, bool song, QWidget* parent)
    : QWidget(parent), app_(app), song_(song), pictures_(LoadInterfacePictures()),
      savedLevels_(static_cast<std::size_t>(song ? 16 : 8), 0) {
  Build();
  Editor().Views().Page = this;
  // F1 on the song page opens the sequencer's help topic rather than the
  // main window's contents; elsewhere in its window F1 keeps its own road.
  if (song_) SetWindowOwnKeys(this, {Qt::Key_F1});
}

// The pointer is cleared only while it still names this page, so destroying an old page does not
// unregister one that has taken its place.
CombiPage::~CombiPage() {
  if (Editor().Views().Page == this) Editor().Views().Page = nullptr;
}

// Song and combination have separate editors behind one type, which lets the rest of the page use
// the same calls for both.
CombiEditor& CombiPage::Editor() const { return song_ ? app_.Song() : app_.Combi(); }

// Counts from 0, while grid rows and MIDI groups count from 1: the third timbre is Current() 2,
// grid row 3 and group 3.
int CombiPage::Current() const {
  return song_ ? app_.State().Combi.CurrentTrack : app_.State().Combi.CurrentTimbre;
}

void CombiPage::SetCurrent(int i) {
  (song_ ? app_.State().Combi.CurrentTrack : app_.State().Combi.CurrentTimbre) = i;
}

// True while values are being filled in rather than set by the user. Handlers that send test it
// first, since otherwise a value just received would go straight back out.
bool CombiPage::Applying() const { return app_.State().Run.ApplyingReceivedData; }

// Group i + 1 addresses channel i, and ArpGroup() the arpeggiator settings. Effects do not come
// through here; they have their own calls on the MIDI sender.
void CombiPage::Send(int group, int parameter, int value) {
  const ModeNumbers& m = app_.Profile().Modes;
  if (song_)
    app_.Midi().SendSongParameter(m.Sequencer, group, parameter, value, true);
  else
    app_.Midi().SendCombiParameter(m.CombiEdit, group, parameter, value, true);
}

// In a combination, groups 1 to 8 are the timbres and 9 follows them. A song's tracks already use
// 1 to 16, so 9 would hit the ninth track; its group comes from the profile instead.
int CombiPage::ArpGroup() const { return song_ ? app_.Profile().Groups.Song.ArpSettings : 9; }

// ---------------------------------------------------------------------------
// Building

void CombiPage::Build() {
  const int n = Channels();
  setAutoFillBackground(false);
  setFocusPolicy(Qt::ClickFocus);

  // Program grid: 44 columns, one row per timbre or track; the header row
  // holds the column names.
  prGrid_ = new QTableWidget(n, kProgramGridColumns, this);
  prGrid_->setObjectName("PrGrid");
  prGrid_->verticalHeader()->hide();
  // The minimum is lowered before the row height is set, because a header does not make sections
  // smaller than its minimum.
  prGrid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
  prGrid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  prGrid_->horizontalHeader()->setMinimumSectionSize(10);
  prGrid_->horizontalHeader()->setFixedHeight(kRowHeight + 4);
  // Cells are not typed into; SetGridText fills them, and a click selects the parameter and opens
  // the value list.
  prGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  prGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  prGrid_->setStyleSheet(
      "QTableWidget { background: black; color: rgb(255,224,192); gridline-color: rgb(64,64,64); font-size: 8pt; }"
      "QTableWidget::item:selected { background: rgb(128,64,0); color: rgb(0,255,255); }"
      "QHeaderView::section { background: rgb(48,48,48); color: rgb(255,224,192); font-size: 8pt; padding: 0; }");
  QStringList headers;
  for (int c = 0; c < kProgramGridColumns; ++c) headers << QString::fromStdString(ProgramGridHeader(c));
  prGrid_->setHorizontalHeaderLabels(headers);
  // The name and category columns are wide enough for 16 characters of the
  // grid's 8-point text ("INITIAL PROGRAM" whole), the number columns for
  // three digits.
  QFont gridFont = prGrid_->font();
  gridFont.setPointSize(8);
  const QFontMetrics gridMetrics(gridFont);
  // The 10 extra pixels allow for the cell's margins, so that text of exactly this width is not
  // cut short.
  const int sixteen = gridMetrics.horizontalAdvance("ABCDEFGHIJKLMNOP") + 10;
  const int digits = gridMetrics.horizontalAdvance("000") + 10;
  for (int c = 0; c < kProgramGridColumns; ++c) {
    const int designed = ProgramGridColumnWidth(c) / kTwipsPerPixel;
    // Columns 3 and 4 hold names, 0 to 2 short numbers; both kinds may grow beyond the designed
    // width but not shrink below it. The parameter columns from 5 on keep the designed width.
    prGrid_->setColumnWidth(c, (c == 3 || c == 4) ? std::max(designed, sixteen)
                               : c < 3            ? std::max(designed, digits)
                                                  : designed);
  }
  for (int r = 0; r < n; ++r) {
    prGrid_->setRowHeight(r, kRowHeight);
    for (int c = 0; c < kProgramGridColumns; ++c) {
      // A new table has no items, and item() would return null. Filling each cell now lets
      // SetGridText and GridText use the item after nothing more than a range check.
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(ProgramGridColumnCentred(c) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
      prGrid_->setItem(r, c, item);
    }
    prGrid_->item(r, 0)->setText(QString::fromStdString(ChannelRowLabel(song_, r)));
  }
  // Tall enough for every row with the header and the horizontal scroll bar.
  int rowsHeight = 0;
  for (int r = 0; r < n; ++r) rowsHeight += prGrid_->rowHeight(r);
  const int gridHeight = std::max((song_ ? 4380 : 2460) / kTwipsPerPixel,
                                  prGrid_->horizontalHeader()->height() + rowsHeight +
                                      prGrid_->horizontalScrollBar()->sizeHint().height() + 2 * prGrid_->frameWidth() + 2);
  // The width of 1000 is provisional: resizeEvent sets it from the page's width. The height stays
  // as computed here.
  prGrid_->setGeometry(kGridLeft, 4, 1000, gridHeight);
  // The table counts rows from 0, SelectFromGrid from 1. Selecting comes first because the value
  // list takes its range and current entry from the sliders that ShowRow has just loaded.
  connect(prGrid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    SelectFromGrid(row + 1, column);
    OpenValueList();
  });
  // The row labels float over the grid: they follow its scrolling.
  connect(prGrid_->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] {
    if (rowLabelsPlaced_) PlaceRowLabels();
  });
  // Before the first placement the labels are hidden and have no row to follow, hence the test of
  // rowLabelsPlaced_ in the scroll and resize handlers.
  connect(prGrid_->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] {
    if (rowLabelsPlaced_) PlaceRowLabels();
  });

  // Five labels cover columns 0 to 4 of the current row. They start hidden, and PlaceRowLabels
  // gives them their place, text and visibility.
  for (int i = 0; i < 5; ++i) {
    auto* l = MakeLabel(this, i);
    l->setStyleSheet("color: rgb(0,255,255); background: rgb(128,64,0); font-size: 8pt;");
    l->setCursor(Qt::PointingHandCursor);
    l->hide();
    connect(l, &ValueLabel::Clicked, this, [this, i] { PartLabClicked(i); });
    partLab_[static_cast<std::size_t>(i)] = l;
  }

  // Solo switches beside the grid rows.
  for (int i = 0; i < n; ++i) {
    auto* s = new SwitchImage(SwitchKind::Lamp, this);
    s->SetIndex(i);
    s->SetPictures({pictures_.OnOff[0], pictures_.OnOff[1]});
    s->setToolTip("Channel Solo - Press and hold");
    // Offset by the grid's top, frame and header, so that each lamp lines up with its row. The
    // position is computed once and does not follow scrolling.
    s->setGeometry(4, 4 + prGrid_->frameWidth() + prGrid_->horizontalHeader()->height() + prGrid_->rowViewportPosition(i),
                   16, prGrid_->rowHeight(i));
    // Press and release are handled apart instead of as one click, because the solo lasts as long
    // as the button is held. Both react to the left button alone, so they stay paired.
    connect(s, &SwitchImage::MouseDown, this, [this, i](Qt::MouseButton b, QPoint) {
      if (b == Qt::LeftButton) SoloPress(i);
    });
    connect(s, &SwitchImage::MouseUp, this, [this, i](Qt::MouseButton b, QPoint) {
      if (b == Qt::LeftButton) SoloRelease(i);
    });
    soloS_[static_cast<std::size_t>(i)] = s;
  }

  const int y0 = 4 + gridHeight + 8;
  // Parameter list.
  mxGrid_ = new QTableWidget(kTimbreParamRows, 1, this);
  mxGrid_->setObjectName("MXGrid");
  mxGrid_->verticalHeader()->hide();
  mxGrid_->horizontalHeader()->hide();
  mxGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mxGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  mxGrid_->setColumnWidth(0, 4000 / kTwipsPerPixel);
  mxGrid_->setStyleSheet(
      "QTableWidget { background: black; color: rgb(255,224,192); font-size: 8pt; }"
      "QTableWidget::item:selected { background: rgb(128,64,0); color: rgb(0,255,255); }");
  // Row r of this list is the same parameter as grid column r + 5; both lead to ShowRow.
  for (int r = 0; r < kTimbreParamRows; ++r) {
    auto* item = new QTableWidgetItem(QString::fromStdString(TimbreParamLongName(r)));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    mxGrid_->setItem(r, 0, item);
    mxGrid_->setRowHeight(r, kRowHeight);
  }
  mxGrid_->setGeometry(4, y0, 4000 / kTwipsPerPixel + 20, 190);
  // Changes the parameter shown in the slider bank but leaves the current timbre or track as it
  // is.
  connect(mxGrid_, &QTableWidget::cellClicked, this, [this](int row, int) { ShowRow(row); });

  // Slider bank.
  const int bankLeft = 4 + 4000 / kTwipsPerPixel + 30;
  for (int i = 0; i < n; ++i) {
    const int x = bankLeft + i * kSliderPitch;
    auto* p = MakeLabel(this, i);
    p->setAlignment(Qt::AlignCenter);
    p->setToolTip("Click To reset");
    p->setStyleSheet("color: rgb(0,255,255); background: transparent; font-size: 7pt;");
    p->setGeometry(x - 4, y0, kSliderPitch + 2, 14);
    auto* s = new ValueSlider(Qt::Vertical, this);
    s->SetIndex(i);
    s->setGeometry(x + 6, y0 + 16, 22, 150);
    auto* l = MakeLabel(this, i, QString::number(i + 1));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(x, y0 + 168, kSliderPitch - 4, 14);
    // The range is not set here: ShowRow sets it for the chosen parameter, and SliderChanged works
    // out which parameter to send from selectedRow_.
    connect(s, &ValueSlider::Changed, this, [this, i](int) { SliderChanged(i); });
    // The lambda keeps the slider's pointer. Label and slider are both children of the page and
    // are destroyed with it.
    connect(p, &ValueLabel::Clicked, this, [s] { CycleSliderValue(*s); });
    slid_[static_cast<std::size_t>(i)] = s;
    sndP_[static_cast<std::size_t>(i)] = p;
  }
  vsGroup_ = new ValueSlider(Qt::Vertical, this);
  vsGroup_->setObjectName("VS_Group");
  vsGroup_->setToolTip("Group");
  vsGroup_->setGeometry(bankLeft + n * kSliderPitch + 8, y0 + 16, 24, 150);
  // The tag holds the fader position that was handled last. GroupScroll rewrites it after moving
  // the bank, and the Changed handler goes on only when TagDiffers() says the fader has moved
  // since.
  vsGroup_->SetTag("0");
  // The press must be seen before the drag, since GroupPress records the positions from which
  // GroupScroll computes its offsets.
  connect(vsGroup_, &ValueSlider::MouseDown, this, [this](Qt::MouseButton, QPoint) { GroupPress(); });
  connect(vsGroup_, &ValueSlider::Changed, this, [this](int) {
    if (vsGroup_->TagDiffers()) GroupScroll();
  });
  auto* groupLabel = MakeLabel(this, -1, "Grp");
  groupLabel->setGeometry(bankLeft + n * kSliderPitch + 6, y0 + 168, 30, 14);

  // Effects.
  const int fxLeft = bankLeft + n * kSliderPitch + 50;
  // k is the effect slot, 0 to 4 for the inserts and 5 and 6 for the master effects, and doubles
  // as the index into grpF_.
  auto frame = [&](int k, const QString& caption, int x, int y, int w) {
    auto* f = MakeLabel(this, k, caption);
    f->setStyleSheet("color: rgb(255,224,192); background: rgb(40,40,60); border: 1px solid rgb(90,90,120);");
    f->setGeometry(x, y, w, 20);
    f->setCursor(Qt::PointingHandCursor);
    connect(f, &ValueLabel::Clicked, this, [this, k] { OpenEffectWindow(k); });
    grpF_[static_cast<std::size_t>(k)] = f;
  };
  // Makes the lamp without a click handler; the caller connects one, because effect and
  // arpeggiator lamps act differently.
  auto lamp = [&](int index, const std::array<QPixmap, 2>& set, const QString& tip, int x, int y) {
    auto* s = new SwitchImage(SwitchKind::Lamp, this);
    s->SetIndex(index);
    s->SetPictures({set[0], set[1]});
    s->setToolTip(tip);
    s->move(x, y);
    return s;
  };
  const bool le = app_.Profile().IsLE();
  for (int k = 0; k < 5; ++k) {
    const int y = y0 + k * 24;
    frame(k, QString(" iFX %1").arg(k + 1), fxLeft, y, 60);
    // Insert slot k has its switch at index 33 + k and its name label at 32 + k, so slot 2 uses 35
    // and 34. EffectSwitch turns the switch index back into the slot.
    auto* sw = lamp(33 + k, pictures_.MagentaLed, "Insert FX ON/OFF", fxLeft + 64, y + 2);
    connect(sw, &SwitchImage::Clicked, this, [this, k] { EffectSwitch(33 + k); });
    parS_[33 + k] = sw;
    auto* v = MakeLabel(this, 32 + k);
    v->setGeometry(fxLeft + 86, y, 170, 20);
    v->setCursor(Qt::PointingHandCursor);
    connect(v, &ValueLabel::Clicked, this, [this, k] { OpenEffectWindow(k); });
    parV_[32 + k] = v;
    std::array<QWidget*, 2> caps{};
    for (int j = 0; j < 2; ++j) {
      // Two sends per slot share one array: slot 3 has entries 6 and 7. The handler reverses this,
      // i / 2 giving the slot and i % 2 choosing parameter 7 for send 1 or 8 for send 2.
      const int i = 2 * k + j;
      auto* cap = MakeLabel(this, -1, j == 0 ? "Send 1" : "Send 2");
      caps[static_cast<std::size_t>(j)] = cap;
      cap->setGeometry(fxLeft + 260 + j * 150, y, 40, 20);
      auto* s = new ValueSlider(Qt::Horizontal, this);
      s->SetIndex(i);
      s->SetRange(0, 127);
      s->setGeometry(fxLeft + 300 + j * 150, y + 2, 80, 16);
      auto* iv = MakeLabel(this, i);
      iv->setGeometry(fxLeft + 382 + j * 150, y, 26, 20);
      connect(s, &ValueSlider::Changed, this, [this, i](int v) {
        if (Applying()) return;
        app_.Midi().SendEffectSettingParameter(i / 2, i % 2 == 0 ? 7 : 8, v);
      });
      connect(iv, &ValueLabel::Clicked, this, [s] { CycleSliderValue(*s); });
      insertS_[static_cast<std::size_t>(i)] = s;
      insertV_[static_cast<std::size_t>(i)] = iv;
    }
    // On the LE only the first insert slot is shown. The controls of the others are still created
    // and just hidden, so the arrays hold no null pointers and incoming values need no special
    // case.
    const bool shown = !le || k == 0;
    for (QWidget* w : {static_cast<QWidget*>(grpF_[static_cast<std::size_t>(k)]), static_cast<QWidget*>(sw),
                       static_cast<QWidget*>(v), static_cast<QWidget*>(insertS_[2 * k]),
                       static_cast<QWidget*>(insertS_[2 * k + 1]), static_cast<QWidget*>(insertV_[2 * k]),
                       static_cast<QWidget*>(insertV_[2 * k + 1]), caps[0], caps[1]})
      w->setVisible(shown);
  }
  for (int m = 0; m < 2; ++m) {
    const int y = y0 + 124 + m * 24;
    frame(5 + m, QString(" MFX %1").arg(m + 1), fxLeft, y, 60);
    // The indices of the two master effects follow no even step from the inserts, which is why
    // switches and labels are kept in maps that are searched by index instead of in arrays.
    const int sIndex = m == 0 ? 57 : 77, vIndex = m == 0 ? 56 : 76;
    auto* sw = lamp(sIndex, pictures_.GreenLed, m == 0 ? "FX 1 ON/OFF" : "FX 2 ON/OFF", fxLeft + 64, y + 2);
    connect(sw, &SwitchImage::Clicked, this, [this, sIndex] { EffectSwitch(sIndex); });
    parS_[sIndex] = sw;
    auto* v = MakeLabel(this, vIndex);
    v->setGeometry(fxLeft + 86, y, 170, 20);
    v->setCursor(Qt::PointingHandCursor);
    connect(v, &ValueLabel::Clicked, this, [this, m] { OpenEffectWindow(5 + m); });
    parV_[vIndex] = v;
    auto* cap = MakeLabel(this, -1, "Return");
    cap->setGeometry(fxLeft + 260, y, 40, 20);
    auto* s = new ValueSlider(Qt::Horizontal, this);
    s->SetIndex(80 + m);
    s->SetRange(0, 127);
    s->setGeometry(fxLeft + 300, y + 2, 80, 16);
    auto* rv = MakeLabel(this, 80 + m);
    rv->setGeometry(fxLeft + 382, y, 26, 20);
    connect(s, &ValueSlider::Changed, this, [this, m](int value) {
      if (Applying()) return;
      // The returns are parameters 4 and 5 of the master effect group, so m is simply added.
      app_.Midi().SendMfxGroupParameter(4 + m, value);
    });
    connect(rv, &ValueLabel::Clicked, this, [s] { CycleSliderValue(*s); });
    tps_[80 + m] = s;
    parV_[80 + m] = rv;
  }

  // Arpeggiators.
  const int arpTop = y0 + 178;
  // picture is a page picture number, with 0 for a text button. If the picture cannot be loaded,
  // the caption stays as the button's face.
  auto button = [&](int i, const QString& caption, int x, int y, int w, int picture) {
    auto* b = MakeLabel(this, i, caption);
    b->setStyleSheet("color: rgb(255,224,192); background: rgb(40,60,40); border: 1px solid rgb(90,120,90);");
    if (picture) {
      const QPixmap pix = PagePictureById(picture);
      if (!pix.isNull()) {
        // A label shows either text or a picture, so setting the pixmap removes the caption; the
        // tooltip takes it over.
        b->setPixmap(pix.scaled(w, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        b->setToolTip(caption);
      }
    }
    b->setGeometry(x, y, w, 20);
    // Button 1 is only a heading: GroupButton has no case for it, and the plain arrow shows that.
    b->setCursor(i == 1 ? Qt::ArrowCursor : Qt::PointingHandCursor);
    connect(b, &ValueLabel::Clicked, this, [this, i] { GroupButton(i); });
    grpP_[i] = b;
  };
  button(1, " Arpeggios", fxLeft, arpTop, 80, 0);
  // Lamp 0 belongs to the arpeggiators as a whole, 1 to A and 2 to B. The same numbers index the
  // state's switch flags in ArpSwitch.
  arpS_[0] = lamp(0, pictures_.RedLed, "Arp ON/OFF", fxLeft + 84, arpTop + 2);
  button(2, " Arp A", fxLeft + 150, arpTop, 50, 0);
  arpS_[1] = lamp(1, pictures_.OnOff, "Arp A ON/OFF", fxLeft + 204, arpTop + 2);
  auto* pa = MakeLabel(this, 98);
  pa->setGeometry(fxLeft + 232, arpTop, 150, 20);
  connect(pa, &ValueLabel::Clicked, this, [this] { GroupButton(2); });
  parV_[98] = pa;
  button(3, " Arp B", fxLeft + 150, arpTop + 24, 50, 0);
  arpS_[2] = lamp(2, pictures_.OnOff, "Arp B ON/OFF", fxLeft + 204, arpTop + 26);
  auto* pb = MakeLabel(this, 108);
  pb->setGeometry(fxLeft + 232, arpTop + 24, 150, 20);
  connect(pb, &ValueLabel::Clicked, this, [this] { GroupButton(3); });
  parV_[108] = pb;
  for (int i = 0; i < 3; ++i) connect(arpS_[static_cast<std::size_t>(i)], &SwitchImage::Clicked, this, [this, i] {
      ArpSwitch(i);
    });
  auto* tempo = new ValueSlider(Qt::Horizontal, this);
  tempo->SetIndex(96);
  tempo->SetRange(40, 240);
  tempo->setToolTip("Tempo");
  tempo->setGeometry(fxLeft, arpTop + 26, 80, 16);
  connect(tempo, &ValueSlider::Changed, this, [this](int v) {
    if (Applying()) return;
    // Tempo is parameter 0 of the arpeggiator group; ArpSwitch uses 1 to 3 of the same group.
    Send(ArpGroup(), 0, v);
  });
  tps_[96] = tempo;
  auto* tv = MakeLabel(this, 96);
  tv->setToolTip("Tempo");
  tv->setGeometry(fxLeft + 84, arpTop + 24, 60, 20);
  connect(tv, &ValueLabel::Clicked, this, [tempo] { CycleSliderValue(*tempo); });
  parV_[96] = tv;
  button(0, "Common", fxLeft + 400, arpTop, 70, 303);
  button(7, "M-EQ", fxLeft + 400, arpTop + 24, 70, 302);

  // Page buttons.
  auto pageButton = [&](const QString& caption, int x, int y, int w) {
    auto* b = new QPushButton(caption, this);
    // Without a focus policy, a click on a page button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, y, w, 22);
    return b;
  };
  const int by = y0 + 196;
  if (song_) {
    const char* captions[4] = {"Keyboard Zones", "Velocity Zones", "Select", "Mixer"};
    // The indices are those PageButton switches on, and they mean different things per page: 3 is
    // the mixer in a song but the parameter list in a combination, where the mixer is 0.
    for (int i = 0; i < 4; ++i) zones_[i] = pageButton(captions[i], 4 + i * 110, by, 106);
    signal_ = pageButton("Signal Flow", 4 + 4 * 110, by, 106);
    help_ = pageButton("Help", 4 + 5 * 110, by, 60);
    connect(help_, &QPushButton::clicked, this, [] { ShowHelpTopic(37); });
  } else {
    zones_[0] = pageButton("Mixer", 4, by, 90);
    zones_[3] = pageButton("Par List", 98, by, 90);
    signal_ = pageButton("Signal Flow", 192, by, 100);
  }
  // The init capture copies the index, because a structured binding cannot be captured by name
  // before C++20.
  for (auto& [i, b] : zones_) connect(b, &QPushButton::clicked, this, [this, i = i] { PageButton(i); });
  connect(signal_, &QPushButton::clicked, this, [this] { ShowFlow(); });

  // The lower of the button row and the arpeggiator rows decides where the zone strips start, or
  // where the page ends if there are none.
  int bottom = std::max(by + 26, arpTop + 48);
  // Only a combination has the strips on its page; a song opens separate zone windows through
  // PageButton. On the song page keys_ and vels_ are therefore null, and code that uses them must
  // test for it.
  if (!song_) {
    keys_ = new KeyZoneStrips(n, this);
    keys_->setGeometry(4, bottom + 4, keys_->sizeHint().width(), keys_->sizeHint().height());
    // The strips count channels from 0, so 1 is added to reach the channel's group; which picks
    // one of the two parameters for the edges of a key zone, 31 or 34.
    keys_->SendEdge = [this](int channel, int which, int key) { Send(channel + 1, which == 1 ? 31 : 34, key); };
    vels_ = new VelZoneStrips(n, this);
    vels_->setGeometry(keys_->geometry().right() + 12, bottom + 4, vels_->sizeHint().width(), 180);
    vels_->SendEdge = [this](int channel, int which, int v) { Send(channel + 1, which == 1 ? 35 : 38, v); };
    vels_->OpenValueList = [this](int channel, int which) { OpenVelocityList(channel, which); };
    bottom = std::max(keys_->geometry().bottom(), vels_->geometry().bottom()) + 4;
  }

  scroller_ = new QListWidget(this);
  scroller_->setObjectName("Scroller");
  scroller_->hide();
  scroller_->setStyleSheet("QListWidget { background: black; color: rgb(255,224,192); }");
  // The filter hides the list when it loses the focus, so a click elsewhere on a focusable control
  // dismisses it.
  scroller_->installEventFilter(this);
  CloseOnEsc(scroller_);
  // The viewport can change size without the page doing so, for instance when a scroll bar
  // appears, and the floating labels must then be placed again.
  prGrid_->viewport()->installEventFilter(this);
  connect(scroller_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    ChooseFromValueList(scroller_->row(item));
  });
  // Activation covers choosing with the keyboard, where no itemClicked is sent.
  connect(scroller_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    ChooseFromValueList(scroller_->row(item));
  });

  int right = fxLeft + 580;
  if (vels_) right = std::max(right, vels_->geometry().right() + 8);
  setMinimumSize(std::max(right, 900), bottom);
  resize(minimumSize());
}

// Plain F1 is consumed even when it repeats, so holding the key opens the topic once and the
// repeats do not reach the parent. F1 with a modifier and other keys take the normal way.
void CombiPage::keyPressEvent(QKeyEvent* event) {
  if (song_ && event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    if (!event->isAutoRepeat()) ShowHelpTopic(37);
    return;
  }
  QWidget::keyPressEvent(event);
}

// Only watches: after its own work it hands the event to the base class, so the list and the grid
// still process it themselves.
bool CombiPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroller_ && event->type() == QEvent::FocusOut) scroller_->hide();
  if (watched == prGrid_->viewport() && event->type() == QEvent::Resize && rowLabelsPlaced_) PlaceRowLabels();
  return QWidget::eventFilter(watched, event);
}

// Just the grid's width follows the page. A combination stops growing at 15360 twips, a song does
// not. Widths of 50 pixels or less are ignored so that the grid does not collapse, and the labels
// move last because they depend on its final size.
void CombiPage::resizeEvent(QResizeEvent*) {
  int w = width();
  if (!song_ && w > 15360 / kTwipsPerPixel) w = 15360 / kTwipsPerPixel;
  const int gw = w - (song_ ? 210 : 60) / kTwipsPerPixel - kGridLeft;
  if (gw > 50) prGrid_->resize(gw, prGrid_->height());
  if (rowLabelsPlaced_) PlaceRowLabels();
}

void CombiPage::paintEvent(QPaintEvent*) {
  QPainter g(this);
  QLinearGradient grad(0, 0, 0, height());
  grad.setColorAt(0, Rgb(36, 36, 44));
  grad.setColorAt(1, Rgb(16, 16, 20));
  g.fillRect(rect(), grad);
}

// ---------------------------------------------------------------------------
// The engine's view

ValueLabel* CombiPage::ParV(int i) const {
  // Gives null for an index the page has no control for, as do the four lookups below. Callers
  // must test the result; the CombiView setters then drop the value silently.
  auto it = parV_.find(i);
  return it == parV_.end() ? nullptr : it->second;
}

SwitchImage* CombiPage::ParS(int i) const {
  auto it = parS_.find(i);
  return it == parS_.end() ? nullptr : it->second;
}

ValueSlider* CombiPage::TPs(int i) const {
  auto it = tps_.find(i);
  return it == tps_.end() ? nullptr : it->second;
}

ValueLabel* CombiPage::GrpP(int i) const {
  auto it = grpP_.find(i);
  return it == grpP_.end() ? nullptr : it->second;
}

QPushButton* CombiPage::Zones(int i) const {
  auto it = zones_.find(i);
  return it == zones_.end() ? nullptr : it->second;
}

// An unknown control or an index out of range leaves l null and the call does nothing. For a part
// label, PlaceRowLabels has to run before the text is set, because it fills the five labels from
// the grid and would overwrite the new text.
void CombiPage::SetText(CombiCtl c, int index, const std::string& text) {
  ValueLabel* l = nullptr;
  switch (c) {
    case CombiCtl::ParV: l = ParV(index); break;
    case CombiCtl::InsertV:
      if (index >= 0 && index < 10) l = insertV_[static_cast<std::size_t>(index)];
      break;
    case CombiCtl::PartLab:
      if (index < 0 || index >= 5) break;
      l = partLab_[static_cast<std::size_t>(index)];
      // The selected row's labels stand over it from the first fill on, so
      // its number, bank, program, name and category can be clicked.
      if (!rowLabelsPlaced_) PlaceRowLabels();
      break;
    default: break;
  }
  if (!l) return;
  // The part labels show names and categories: bytes outside printable text as blanks.
  if (c == CombiCtl::PartLab) l->setText(ui::NameFromBytes(text));
  else l->SetText(text);
}

// Two kinds of slider can be written from outside. The bank sliders are not among them, as ShowRow
// loads those from the editor.
void CombiPage::SetValue(CombiCtl c, int index, int value) {
  ValueSlider* s = nullptr;
  if (c == CombiCtl::InsertS && index >= 0 && index < 10) s = insertS_[static_cast<std::size_t>(index)];
  if (c == CombiCtl::TPs) s = TPs(index);
  if (s) s->SetValue(value);
}

// The picture set passed in is not used: every lamp got its off and on pictures in Build, so the
// state is enough.
void CombiPage::SetPicture(CombiCtl c, int index, Pictures, int state) {
  SwitchImage* s = nullptr;
  if (c == CombiCtl::ParS) s = ParS(index);
  if (c == CombiCtl::ArpS && index >= 0 && index < 3) s = arpS_[static_cast<std::size_t>(index)];
  if (s) s->SetState(state);
}

void CombiPage::SetToolTip(CombiCtl c, int index, const std::string& text) {
  if (c == CombiCtl::ParV)
    if (ValueLabel* l = ParV(index)) l->setToolTip(ui::TextFromBytes(text));
}

// Rows count from 1, as if the header were row 0, and columns from 0. A cell out of range is
// ignored. With selectedRow_ at 1, a write to row 3, column 6 also updates the value text above
// slider 2, the third one.
void CombiPage::SetGridText(int row, int column, const std::string& text) {
  if (row < 1 || row > Channels() || column < 0 || column >= kProgramGridColumns) return;
  prGrid_->item(row - 1, column)->setText(ui::NameFromBytes(text));
  // The slider bank's value text follows its column.
  if (selectedRow_ >= 0 && column == selectedRow_ + 5) sndP_[static_cast<std::size_t>(row - 1)]->SetText(text);
}

// Takes the same row and column numbers as SetGridText and gives an empty string outside the grid.
std::string CombiPage::GridText(int row, int column) const {
  if (row < 1 || row > Channels() || column < 0 || column >= kProgramGridColumns) return {};
  return ui::BytesFromText(prGrid_->item(row - 1, column)->text());
}

void CombiPage::SetZoneLines(int which, int channel, int value) {
  if (keys_) keys_->SetZoneLines(which, channel, value);
}

void CombiPage::SetVelLines(int which, int channel, int value) {
  if (vels_) vels_->SetVelLines(which, channel, value);
}

// ---------------------------------------------------------------------------
// Selecting and the slider bank

void CombiPage::SelectFromGrid(int gridRow, int gridColumn) {
  // Columns 0 to 4 describe the program and have no slider row, so a click there selects nothing.
  // The Applying() test also guarantees that the flag is false on entry, which makes the plain
  // reset at the end correct.
  if (gridRow < 0 || Applying() || gridColumn < 5) return;
  bool& applying = app_.State().Run.ApplyingReceivedData;
  // Raised so that what the selection sets off, in the lists or in the ChannelSelected callback,
  // is not taken for an edit and sent.
  applying = true;
  SetCurrent(gridRow - 1);
  if (song_ && ChannelSelected) ChannelSelected(Current() + 1);
  // Must follow SetCurrent, since it places the labels on the row Current() names.
  PlaceRowLabels();
  // Column 5 is parameter row 0, so a click in column 6 shows row 1, the one the solo switches
  // treat as the level.
  const int row = gridColumn - 5;
  mxGrid_->setCurrentCell(row, 0);
  mxGrid_->scrollToItem(mxGrid_->item(row, 0), QAbstractItemView::PositionAtTop);
  ShowRow(row);
  applying = false;
}

void CombiPage::ShowRow(int r) {
  if (r < 0 || r >= kTimbreParamRows) return;
  // Changing a slider's range or value may report a change. With this set, SliderChanged and
  // GroupScroll return at once and a mere switch of parameter sends nothing.
  rowUpdating_ = true;
  selectedRow_ = r;
  for (int i = 0; i < Channels(); ++i) {
    ValueSlider* s = Slid(i);
    // The range is set before the value, because the new parameter's value may lie outside the old
    // range.
    s->SetRange(RowMinimum(r), RowMaximum(r));
    s->SetMarkCount(RowMarks(r));
    s->setProperty("Style", RowStyle(r));
    s->SetValue(Editor().GetTimbreRowValue(r, i));
    SndP(i)->SetText(GridText(i + 1, r + 5));
  }
  // The fader gets the bank's range so that its travel matches that of the sliders it moves. This
  // stays inside the rowUpdating_ section, or the new range could drag the bank along.
  vsGroup_->SetRange(Slid(0)->Min(), Slid(0)->Max());
  rowUpdating_ = false;
}

void CombiPage::SliderChanged(int i) {
  if (Applying() || rowUpdating_) return;
  // The same row has its own parameter number in a song and in a combination. A row with no number
  // gives an empty optional, and nothing is sent.
  const std::optional<int> p = song_ ? SeqRowToParameter(selectedRow_) : CombiRowToParameter(selectedRow_);
  if (!p) return;
  {
    // A refusal names the row's parameter and the timbre (track) whose
    // slider sent it, as the page shows them: "Level (timbre 3)".
    const std::string control = TimbreParamLongName(selectedRow_);
    const std::string page = (song_ ? "track " : "timbre ") + std::to_string(i + 1);
    // Kept in a named variable so that it lives until the Send below is done; the enclosing block
    // ends it right after.
    const auto named = app_.Midi().From(control, page);
    Send(i + 1, *p, Slid(i)->Value());
  }
  // The text comes from the grid and not from the slider, so it shows the value the grid holds.
  // When the cell is written later, SetGridText updates the text again.
  SndP(i)->SetText(GridText(i + 1, selectedRow_ + 5));
}

void CombiPage::PlaceRowLabels() {
  const int row = Current();
  if (row < 0 || row >= Channels()) return;
  // From here on, scrolling and resizing move the labels too. With no valid current row the method
  // returns earlier and the flag keeps its value, so a later call can still do the first
  // placement.
  rowLabelsPlaced_ = true;
  const QRect cell = prGrid_->visualRect(prGrid_->model()->index(row, 0));
  // visualRect counts from the viewport's corner, while the labels are children of the page;
  // adding the positions of grid and viewport converts between the two.
  const int top = prGrid_->y() + prGrid_->viewport()->y() + cell.top();
  for (int i = 0; i < 5; ++i) {
    const QRect c = prGrid_->visualRect(prGrid_->model()->index(row, i));
    ValueLabel* l = partLab_[static_cast<std::size_t>(i)];
    // One pixel less than the cell keeps the grid line visible, and the lower bound keeps the
    // width positive for a very narrow column.
    l->setGeometry(prGrid_->x() + prGrid_->viewport()->x() + c.left(), top, std::max(1, c.width() - 1), 225 / kTwipsPerPixel);
    l->SetText(" " + GridText(row + 1, i));
    // A cell scrolled out of the grid's view takes its label with it.
    l->setVisible(prGrid_->viewport()->rect().contains(c.center()));
    l->raise();
  }
}

// ---------------------------------------------------------------------------
// The value list

void CombiPage::OpenValueList() {
  // Until a parameter has been chosen, the sliders have no range from which a list could be made.
  if (selectedRow_ < 0) return;
  bool& applying = app_.State().Run.ApplyingReceivedData;
  // Filling the list and setting its current row must not count as a choice; ChooseFromValueList
  // returns while this is set.
  applying = true;
  scroller_->clear();
  const int min = Slid(0)->Min(), max = Slid(0)->Max();
  for (const std::string& item : ValueListItems(min, max)) scroller_->addItem(QString::fromStdString(item));
  // Tells ChooseFromValueList what the entries are for: "c" is a value of the current channel,
  // "vb" and "vt" the bottom and top velocity of a strip.
  scrollerTag_ = "c";
  const int current = Current();
  // Entries start at the minimum, so the position is the value less min: with a minimum of -10, a
  // value of 5 is entry 15.
  if (current >= 0 && current < Channels()) scroller_->setCurrentRow(Slid(current)->Value() - min);
  scroller_->setGeometry(std::min(width() - 90, prGrid_->x() + 40), prGrid_->geometry().bottom() + 4, 80, 180);
  scroller_->show();
  scroller_->raise();
  // Needed for closing as well as for the keys: the list hides on losing the focus, which it must
  // first have.
  scroller_->setFocus();
  applying = false;
}

void CombiPage::OpenVelocityList(int channel, int which) {
  if (!vels_) return;
  bool& applying = app_.State().Run.ApplyingReceivedData;
  applying = true;
  // Remembered because the velocity list belongs to the strip that opened it, which need not be
  // the current timbre.
  velListChannel_ = channel;
  scroller_->clear();
  // Each list is bounded by the other edge, so a choice cannot cross the zone. With bottom 20 and
  // top 100, the bottom list runs from 1 to 100 with entry 19 current, and the top list from 20 to
  // 127 with entry 80 current, which reads 100.
  const int bottom = vels_->Shown(channel, 0), top = vels_->Shown(channel, 1);
  if (which == 0) {
    for (int v = 1; v <= top; ++v) scroller_->addItem(QString::number(v));
    scrollerTag_ = "vb";
    scroller_->setCurrentRow(bottom - 1);
  } else {
    for (int v = std::max(bottom, 1); v <= 127; ++v) scroller_->addItem(QString::number(v));
    scrollerTag_ = "vt";
    scroller_->setCurrentRow(std::max(0, top - bottom));
  }
  const QRect r = vels_->geometry();
  scroller_->setGeometry(std::min(width() - 90, r.left() + vels_->StripRect(channel).left()), r.top(), 80, r.height());
  scroller_->show();
  scroller_->raise();
  scroller_->setFocus();
  applying = false;
}

void CombiPage::ChooseFromValueList(int item) {
  if (Applying() || item < 0 || item >= scroller_->count()) return;
  bool ok = false;
  // The number is read from the entry's text, so the first value of the list does not matter here.
  // Text that is no number is ignored.
  const int v = scroller_->item(item)->text().toInt(&ok);
  if (!ok) return;
  if (scrollerTag_ == "c") {
    const int current = Current();
    if (current < 0 || current >= Channels()) return;
    ValueSlider* s = Slid(current);
    // The parameter may have changed since the list was filled, so the value is checked against
    // the slider's present range. Nothing is sent here; that is left to SliderChanged.
    if (v >= s->Min() && v <= s->Max()) s->SetValue(v);
  } else if ((scrollerTag_ == "vt" || scrollerTag_ == "vb") && vels_) {
    vels_->ChooseVelocity(velListChannel_, scrollerTag_ == "vt" ? 1 : 0, v);
  }
}

// ---------------------------------------------------------------------------
// Switches, sends, frames and buttons

void CombiPage::EffectSwitch(int i) {
  // Turns the page's switch index into an effect slot: 33 to 37 become 0 to 4, 57 becomes 5 and 77
  // becomes 6. Any other index gives -1 and is ignored.
  const int s = i >= 33 && i <= 37 ? i - 33 : i == 57 ? 5 : i == 77 ? 6 : -1;
  if (s < 0) return;
  // A reference, so the toggle changes the shared state itself. The lamp is not touched here; its
  // picture is set through SetPicture.
  int& flag = app_.State().Combi.CombiEffectOnFlags[static_cast<std::size_t>(s)];
  flag = flag == 0 ? 1 : 0;
  if (s < 5)
    app_.Midi().SendEffectSettingParameter(s, 1, flag);
  else
    app_.Midi().SendMfxSwitch(s, 1, flag);
}

// i must be 0, 1 or 2, as it indexes the flags unchecked. One is added for the parameter because 0
// in this group is the tempo.
void CombiPage::ArpSwitch(int i) {
  int& flag = app_.State().Combi.CombiArpSwitches[static_cast<std::size_t>(i)];
  flag = flag == 0 ? 1 : 0;
  Send(ArpGroup(), i + 1, flag);
}

// The pel:: prefix is required: inside the class the plain name finds this method and hides the
// free function.
void CombiPage::OpenEffectWindow(int k) { pel::OpenEffectWindow(app_, k); }

void CombiPage::GroupButton(int i) {
  switch (i) {
    case 0: app_.Windows().Show(WindowId::Cmb_Common); break;
    // Buttons 2 and 3 stand for arpeggiators A and B, which the window call numbers 0 and 1.
    case 2: case 3: ShowArpeggiatorWindow(app_, i - 2); break;
    case 7: app_.Windows().Show(WindowId::A_Cnt_EQ); break;
    default: break;
  }
}

void CombiPage::PartLabClicked(int i) {
  // The cast gives null if there is no such window or it is of another type, and the click then
  // does nothing.
  auto* picker = dynamic_cast<Cmb_PrgSel*>(app_.Windows().Get(WindowId::Cmb_PrgSel));
  if (!picker) return;
  // Bank, number, name and category open Program Select; label 0, the channel number, falls
  // through to the channel menu.
  if (i >= 1 && i <= 4) {
    picker->ShowMe(0);
    return;
  }
  if (i != 0) return;
  // The channel menu of Program Select, captioned for the selected timbre or
  // track.
  const int n = Current() + 1;
  auto caption = [](ValueLabel* l) { return ui::BytesFromText(l->text()); };
  picker->mnuCopyCh->setText(ui::NameFromBytes("&Copy Channel " + std::to_string(n) + " " + caption(partLab_[1]) +
                                               ":" + caption(partLab_[2])));
  picker->mnuInitCh->setText(QString("&Initialize Channel %1").arg(n));
  if (app_.State().Combi.TimbreCopyBuffer.empty()) picker->mnuPasteCh->setEnabled(false);
  // Opens just below the number label. popup returns at once, so the captions have to be set
  // before it.
  picker->mnuEditCH->popup(partLab_[0]->mapToGlobal(QPoint(0, partLab_[0]->height())));
}

// The index is read according to song_, since the two pages give the same numbers to different
// buttons.
void CombiPage::PageButton(int i) {
  if (song_) {
    switch (i) {
      case 0: app_.Windows().Show(WindowId::SeqKZ); break;
      case 1: app_.Windows().Show(WindowId::SeqVL); break;
      case 2: app_.Windows().Show(WindowId::Song_Sel); break;
      case 3: ShowMixer(); break;
      default: break;
    }
    return;
  }
  if (i == 0) ShowMixer();
  if (i == 3) ShowParameterListWindow(app_);
}

void CombiPage::ShowMixer() { app_.Windows().Show(song_ ? WindowId::Seq_Mix : WindowId::Cmb_Mix); }
void CombiPage::ShowFlow() { app_.Windows().Show(song_ ? WindowId::Seq_Flow : WindowId::Cmb_Flow); }

// ---------------------------------------------------------------------------
// Solo and the group fader

void CombiPage::SoloPress(int i) {
  // The lamp lights even if the solo cannot start, so it shows the press and not that channels
  // were silenced.
  SoloS(i)->SetState(1);
  // Nothing to silence until every channel holds a block: the levels come
  // from the blocks themselves.
  const auto& channels = Editor().Buffer().Channels;
  for (const Bytes& c : channels)
    if (c.size() < static_cast<std::size_t>(kChannelBlockLength)) {
      // Marks that no solo is running, so the release puts out the lamp but sends no levels.
      soloActive_ = -1;
      return;
    }
  // Row 1 is the level row; its parameter number depends on the page.
  const std::optional<int> level = song_ ? SeqRowToParameter(1) : CombiRowToParameter(1);
  if (!level) return;
  soloActive_ = i;
  for (int j = 0; j < Channels(); ++j) {
    // The level is read before the zero is sent, so that the saved value is the one from before
    // the solo. The soloed channel is saved as well but gets no message.
    savedLevels_[static_cast<std::size_t>(j)] = rec::Get(channels[static_cast<std::size_t>(j)], 6);
    if (j != i) Send(j + 1, *level, 0);
  }
}

void CombiPage::SoloRelease(int i) {
  SoloS(i)->SetState(0);
  // Levels go back only for the press that started the solo. For a press that silenced nothing,
  // savedLevels_ holds no values of that press.
  if (soloActive_ != i) return;
  soloActive_ = -1;
  const std::optional<int> level = song_ ? SeqRowToParameter(1) : CombiRowToParameter(1);
  if (!level) return;
  for (int j = 0; j < Channels(); ++j)
    if (j != i) Send(j + 1, *level, savedLevels_[static_cast<std::size_t>(j)]);
}

// Records where the fader and the bank sliders stand at the start of a drag. The array sizes match
// the channel counts, sixteen for a song and eight for a combination.
void CombiPage::GroupPress() {
  if (song_) {
    std::array<int, 16> values{};
    for (int j = 0; j < 16; ++j) values[static_cast<std::size_t>(j)] = Slid(j)->Value();
    BeginTrackGroupDrag(trackDrag_, vsGroup_->Value(), values);
  } else {
    std::array<int, 8> values{};
    for (int j = 0; j < 8; ++j) values[static_cast<std::size_t>(j)] = Slid(j)->Value();
    BeginTimbreGroupDrag(timbreDrag_, vsGroup_->Value(), values);
  }
}

void CombiPage::GroupScroll() {
  if (rowUpdating_) return;
  const int g = vsGroup_->Value();
  const int min = vsGroup_->Min(), max = vsGroup_->Max();
  // The new positions come from the drag record and the fader's position g, within the range the
  // fader shares with the bank. Moving a slider here does not send by itself; that is up to its
  // Changed handler.
  for (int j = 0; j < Channels(); ++j)
    Slid(j)->SetValue(song_ ? OffsetTrackValue(trackDrag_, min, max, g, j) : OffsetTimbreValue(timbreDrag_, min, max, g, j));
  // Stored last, as the mark that position g has been dealt with.
  vsGroup_->SetTag(std::to_string(g));
}

}  // namespace pel
