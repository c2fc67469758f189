/*
 * Lays out the page that edits one oscillator at a time from a table of control descriptors and
 * carries values both ways. Build works down the page and calls PlaceBlock for each section, which
 * creates the controls and files them in maps by control number; that number then decides kind,
 * size, section name and MIDI address. Engine values enter through UpdateCon, which also redraws
 * an envelope graph when one of its controls changes. User edits leave through Send, or through
 * the velocity panel's own callback, for the oscillator current at that moment. Graph handles and
 * group sliders send nothing themselves: they move the ordinary sliders, whose change handler does
 * it.
 */
#include "program/ui/x_progedit.h"

#include <QFontMetrics>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>

#include "app/application.h"
#include "app/ui/menus_window.h"
#include "app/ui/ui_helpers.h"
#include "midi/midi_sender.h"
#include "program/param_descriptors.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "program/ui/section_windows.h"

namespace pel {
namespace {

constexpr int kPageWidth = 960;
// The separator bars are 60 twips high, 4 pixels at 15 twips to the pixel.
constexpr int kBordHeight = 60 / kTwipsPerPixel;

// Numbers drawn as vertical sliders and kept in sv_. The envelope levels are among them, odd
// numbers 101 to 109 for the filter and 141 to 147 for the amp; the times are the even numbers
// that follow them.
constexpr int kVerticalSliders[] = {4, 9, 101, 103, 105, 107, 109, 131, 141, 143, 145, 147, 173, 174};
// Numbers whose value is picked from the AltMod popup menu in LabelClicked.
constexpr int kAltModLabels[] = {23, 25, 36, 38, 43, 47, 59, 61, 66, 68, 69, 70, 73,
                                 75, 88, 90, 121, 123, 125, 133, 137, 139, 149, 151, 153, 171};

bool IsVertical(int i) { return std::find(std::begin(kVerticalSliders), std::end(kVerticalSliders), i) != std::end(kVerticalSliders); }
bool IsAltMod(int i) { return std::find(std::begin(kAltModLabels), std::end(kAltModLabels), i) != std::end(kAltModLabels); }
bool IsLamp(int i) { return i == 0 || i == 1 || i == 5 || i == 6 || i == 15 || i == 20 || i == 28 || i == 33 || i == 51 || i == 52; }
// Two runs of eleven: 110 to 120 belong to the filter envelope, 155 to 165 to the amp envelope.
bool IsSign(int i) { return (i >= 110 && i <= 120) || (i >= 155 && i <= 165); }
// Labels that open a popup menu when clicked: waveform for 14 and 27, filter type for 63, AltMod
// for the rest.
bool IsListLabel(int i) { return i == 14 || i == 27 || i == 63 || IsAltMod(i); }

// Short captions for the narrow sign cells, in control order: 155 gives the first amp entry, AT,
// and 118 the ninth filter entry, SL. Other numbers give an empty string.
const char* SignCaption(int i) {
  static const char* amp[] = {"AT", "DC", "SL", "RL", "AT", "DC", "SL", "RL", "ST", "AT", "BR"};
  static const char* filter[] = {"AT", "DY", "ST", "RL", "AT", "DY", "ST", "RL", "SL", "AT", "BL"};
  if (i >= 155 && i <= 165) return amp[i - 155];
  if (i >= 110 && i <= 120) return filter[i - 110];
  return "";
}

// Group titles GrpL(0..10); a control list holds GrpL(k) as the marker -1 - k.
const char* const kGroupTitles[11] = {" Alternate Modulation", " Amp Keyboard Track", " Alternate Modulation",
                                      "Alternate Modulation",  "Portamento",          "Pitch By Control",
                                      "Tuning",               " Alternate Modulation", " Alternate Modulation",
                                      " Alternate Modulation", " Filter Keyboard Track"};
// Control numbers start at 0, so a negative entry cannot be mistaken for one. The extra -1 makes
// title 0 negative too: GrpL(0) is -1 and GrpL(10) is -11, and the same formula turns them back.
constexpr int GrpL(int k) { return -1 - k; }

// Both ends are included; a start above the end gives an empty list.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}
// The order is kept, and it is the order in which PlaceBlock sets the controls on the page.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Shared by Caption and CaptionWidth, so the width measured is that of the font drawn.
QFont CaptionFont(const QFont& base, bool bold) {
  QFont f = base;
  f.setPixelSize(bold ? 11 : 9);
  f.setBold(bold);
  return f;
}

// The width a caption needs to show whole.
int CaptionWidth(const QWidget* parent, const QString& text, bool bold = false) {
  return QFontMetrics(CaptionFont(parent->font(), bold)).horizontalAdvance(text) + 2;
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w, bool bold = false) {
  auto* l = new QLabel(text, parent);
  const QFont f = CaptionFont(l->font(), bold);
  l->setFont(f);
  l->setStyleSheet(bold ? "color: rgb(255, 210, 120);" : "color: rgb(200, 205, 215);");
  l->setGeometry(x, y, w, bold ? 14 : 11);
  // The full text is also the tooltip, so it can be read even where the given width cuts it.
  l->setToolTip(text);
  return l;
}

}  // namespace

// ---------------------------------------------------------------- velocity panel

VelocityPanel::VelocityPanel(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

// The zone data is kept in twips while Qt works in pixels, so heights and mouse positions are
// converted on the way in and divided again for drawing.
void VelocityPanel::resizeEvent(QResizeEvent*) { zone_.VelScale = VelocityScale(height() * kTwipsPerPixel); }

void VelocityPanel::SetVelLines(int borT, int value) {
  // The qualifier is needed: inside the class the plain name would find this method and not the
  // free function. borT is 0 for the bottom mark and 1 for the top mark.
  pel::SetVelLines(zone_, borT, value);
  update();
}

void VelocityPanel::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), QColor(20, 22, 26));
  // The scale: a tick every 16 steps.
  g.setPen(QColor(90, 90, 100));
  // The last step is 128, which min holds at 127, so the top tick falls exactly at y 0. Velocity 0
  // is at the lower end.
  for (int v = 0; v <= 128; v += 16) {
    const int y = static_cast<int>(zone_.VelScale * (127 - std::min(v, 127)) / kTwipsPerPixel);
    g.drawLine(0, y, 6, y);
  }
  const int yT = static_cast<int>(zone_.MarkTops[1] / kTwipsPerPixel), yB = static_cast<int>(zone_.MarkTops[0] / kTwipsPerPixel);
  // The band runs from the top mark to the lower edge of the bottom mark, hence the + 4 for the
  // height of a mark: tops at 20 and 60 give a height of 44. At least one pixel is kept if the
  // marks cross.
  g.fillRect(QRect(8, yT, width() - 10, std::max(1, yB - yT + 4)), QColor(40, 110, 160, 150));  // TMV
  g.fillRect(QRect(8, yT, width() - 10, 4), QColor(250, 200, 60));                                // VimT
  g.fillRect(QRect(8, yB, width() - 10, 4), QColor(120, 230, 120));                               // VimB
  if (lineShown_) {
    g.setPen(QPen(QColor(255, 255, 255), 1, Qt::DashLine));
    g.drawLine(0, lineY_, width(), lineY_);
  }
}

void VelocityPanel::mousePressEvent(QMouseEvent* event) {
  const double y = event->position().y() * kTwipsPerPixel;
  // Must match the 4 pixels with which paintEvent draws a mark, and the h in mouseMoveEvent.
  const double markHeight = 4 * kTwipsPerPixel;
  zone_.DragMark = -1;
  // The top mark is tested first, so it is the one taken where the two lie over each other.
  if (y >= zone_.MarkTops[1] && y <= zone_.MarkTops[1] + markHeight)
    zone_.DragMark = 1;
  else if (y >= zone_.MarkTops[0] && y <= zone_.MarkTops[0] + markHeight)
    zone_.DragMark = 0;
  // A press beside the marks leaves DragMark at -1, and later moves then send nothing.
  if (zone_.DragMark < 0) return;
  lineShown_ = true;
  lineY_ = static_cast<int>(event->position().y());
  setCursor(Qt::SizeVerCursor);
  update();
}

void VelocityPanel::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  // p.x() + x() is the pointer in the parent's coordinates, so a drag that leaves the page on the
  // left is not followed.
  if ((event->buttons() & Qt::LeftButton) && zone_.DragMark >= 0 && p.x() + x() >= 0) {
    const int v = VelocityAtHeight(zone_, p.y() * kTwipsPerPixel);
    lineY_ = static_cast<int>(p.y());
    update();
    const int parameter = VelocityDragParameter(zone_, v);
    // A negative parameter means there is nothing to send for this step. Send is tested because
    // the owner sets it only after construction.
    if (parameter >= 0 && Send) Send(parameter, v);
    return;
  }
  const double y = p.y() * kTwipsPerPixel, h = 4 * kTwipsPerPixel;
  const bool onMark = (y >= zone_.MarkTops[1] && y <= zone_.MarkTops[1] + h) ||
                      (y >= zone_.MarkTops[0] && y <= zone_.MarkTops[0] + h);
  // Moves with no button held reach this point only because the constructor turned mouse tracking
  // on.
  setCursor(onMark ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void VelocityPanel::mouseReleaseEvent(QMouseEvent*) {
  lineShown_ = false;
  // Ends the drag, so that a later move with the button held does not carry on with the old mark.
  zone_.DragMark = -1;
  update();
}

// ---------------------------------------------------------------- the page

X_ProgEdit::X_ProgEdit(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  pictures_ = LoadInterfacePictures();
  background_ = PictureById(300);  // layout step 1
  setAutoFillBackground(false);
  Build();
  // Registered after Build, because engine calls use the graphs without testing them: EnvelopeFEG
  // needs envB_ to exist.
  app_.Program().Views().OscPage = this;
}

X_ProgEdit::~X_ProgEdit() {
  // Send gives this page to the MIDI sender through From, so the sender must drop it before the
  // page is destroyed.
  app_.Midi().Forget(*this);
  if (app_.Program().Views().OscPage == this) app_.Program().Views().OscPage = nullptr;
}

bool X_ProgEdit::Applying() const { return app_.State().Run.ApplyingReceivedData; }

// One number may appear in several maps: a slider in sh_ or sv_ has its value label in lb_ under
// the same number. Null means the page has no such part.
ValueSlider* X_ProgEdit::ParSH(int i) const { auto it = sh_.find(i); return it == sh_.end() ? nullptr : it->second; }
ValueSlider* X_ProgEdit::ParSV(int i) const { auto it = sv_.find(i); return it == sv_.end() ? nullptr : it->second; }
SwitchImage* X_ProgEdit::ParLed(int i) const { auto it = led_.find(i); return it == led_.end() ? nullptr : it->second; }
SwitchImage* X_ProgEdit::ParSig(int i) const { auto it = sig_.find(i); return it == sig_.end() ? nullptr : it->second; }
ValueLabel* X_ProgEdit::ParLB(int i) const { auto it = lb_.find(i); return it == lb_.end() ? nullptr : it->second; }

// Places the controls of a block in rows from (left, top) within `width`;
// returns the bottom of the block.
int X_ProgEdit::PlaceBlock(int top, const std::vector<int>& controls, int left, int width, const char* title,
                           const char* section) {
  const auto rows = OscParamDescriptors();
  // Sized at the first call, so that each control number of the table is a valid index below.
  if (sections_.size() != rows.size()) sections_.assign(rows.size(), std::string());
  // The envelope blocks draw their heading separately and pass a null title; section still gives
  // their controls a name for ControlName.
  const char* under = title ? title : section;
  for (int i : controls)
    if (i >= 0 && under) sections_[static_cast<std::size_t>(i)] = under;
  int x = left, y = top, rowHeight = 0;
  if (title) {
    // The property marks the caption as a heading that SectionOfTitle can recognise when it is
    // clicked.
    Caption(this, title, left, y, 200, true)->setProperty("section", QString(title));
    y += 16;
  }
  for (int i : controls) {
    if (i < 0) {
      // A group title starts a row of its own.
      if (x != left) {
        // Only a started row is closed, so a group title at the head of a block leaves no blank
        // row above it.
        y += rowHeight + 2;
        x = left;
        rowHeight = 0;
      }
      auto* t = Caption(this, kGroupTitles[-1 - i], left, y, 200);
      t->setStyleSheet("color: rgb(150, 200, 255); font-style: italic;");
      // The number is stored because the text does not identify the group: Alternate Modulation
      // heads several of them.
      t->setProperty("group", -1 - i);
      y += 12;
      continue;
    }
    const OscParamDescriptor& d = rows[static_cast<std::size_t>(i)];
    // The cell size depends on the kind, and the first match wins: a number listed as vertical
    // gets the tall cell whatever its descriptor says. A control that matches nothing is skipped
    // and takes no room.
    int w = 0, h = 0;
    if (IsLamp(i)) { w = 62; h = 34; }
    else if (IsSign(i)) { w = 34; h = 34; }
    else if (i == 12) { w = 96; h = 110; }
    else if (i == 13) continue;  // beside 12, on the velocity panel
    else if (IsVertical(i)) { w = 62; h = 110; }
    else if (IsListLabel(i)) { w = 126; h = 34; }
    else if (d.Kind == OscControlKind::HorizontalSlider) { w = 104; h = 48; }
    else continue;  // multisample numbers: not on this page
    {
      // A cell is as wide as its caption, so no caption is cut ("LOW START OFFSET").
      const QString text = IsSign(i) ? SignCaption(i) : QString::fromLatin1(d.Label.data(), static_cast<int>(d.Label.size()));
      // Signs are measured by their short caption, since the long label appears only in the
      // tooltip. The extra 2 makes up for the w - 2 passed to Caption.
      w = std::max(w, CaptionWidth(this, text) + 2);
    }
    // With left 6 and width 640 the limit is 646, so a cell of 104 that would start at x 550 goes
    // to the next row.
    if (x + w > left + width) {
      x = left;
      y += rowHeight + 2;
      rowHeight = 0;
    }
    const QString caption = QString::fromLatin1(d.Label.data(), static_cast<int>(d.Label.size()));
    if (IsLamp(i)) {
      Caption(this, caption, x, y, w - 2);
      auto* s = new SwitchImage(SwitchKind::Lamp, this);
      s->SetIndex(i);
      s->SetPictures({pictures_.GreenLed[0], pictures_.GreenLed[1]});
      s->move(x + 2, y + 13);
      s->setToolTip(caption);
      connect(s, &SwitchImage::Clicked, this, [this, i] { LampClicked(i); });
      led_[i] = s;
    } else if (IsSign(i)) {
      Caption(this, SignCaption(i), x, y, w - 2);
      auto* s = new SwitchImage(SwitchKind::Sign, this);
      s->SetIndex(i);
      s->SetPictures({pictures_.TriState[0], pictures_.TriState[1], pictures_.TriState[2]});
      s->move(x, y + 13);
      s->setToolTip(caption);
      connect(s, &SwitchImage::Clicked, this, [this, i] { SignClicked(i); });
      sig_[i] = s;
    } else if (i == 12) {
      Caption(this, "VELOCITY ZONE", x, y, w);
      panelV_ = new VelocityPanel(this);
      panelV_->setGeometry(x, y + 13, 30, 96);
      panelV_->Send = [this](int parameter, int v) {
        if (Applying()) return;
        // Read at the moment of the drag, since the same panel serves both oscillators.
        const int o = app_.State().Program.CurrentOscillator;
        const auto named = app_.Midi().From("VELOCITY ZONE", OscPageName(o));
        // Oscillator 1 has group 2 and oscillator 2 group 15, 13 higher.
        app_.Midi().SendProgramParameter(app_.Profile().Modes.ProgramEdit, 2 + 13 * o, parameter, v, true);
      };
      for (int k = 0; k < 2; ++k) {
        // The first label is 13, the top value, and the second is 12, the bottom one.
        const int c = 13 - k;
        Caption(this, k == 0 ? "TOP" : "BOTTOM", x + 34, y + 13 + k * 48, 60);
        auto* l = new ValueLabel(this);
        l->SetIndex(c);
        l->setGeometry(x + 34, y + 26 + k * 48, 56, 16);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setStyleSheet("color: white; background: rgb(16, 18, 22);");
        connect(l, &ValueLabel::Clicked, this, [this, c] { LabelClicked(c); });
        lb_[c] = l;
      }
    } else {
      Caption(this, caption, x, y, w - 2);
      // Without a slider the value label takes the slider's place under the caption. With one it
      // goes below: a vertical slider ends at y + 89 and the label starts at 91, a horizontal one
      // ends at 31 and the label starts at 32.
      int labelY = y + 13;
      if (IsVertical(i) || d.Kind == OscControlKind::HorizontalSlider) {
        auto* s = new ValueSlider(IsVertical(i) ? SliderKind::Vertical : SliderKind::Horizontal, this);
        s->SetIndex(i);
        s->SetRange(d.Minimum, d.Maximum);
        s->SetToolTipText(caption, i);
        if (IsVertical(i)) {
          s->setGeometry(x + 18, y + 13, 22, 76);
          labelY = y + 91;
          sv_[i] = s;
        } else {
          s->setGeometry(x, y + 13, w - 6, 18);
          labelY = y + 32;
          sh_[i] = s;
        }
        connect(s, &ValueSlider::Changed, this, [this, s](int) { SliderChanged(s); });
      }
      auto* l = new ValueLabel(this);
      l->SetIndex(i);
      l->setGeometry(x, labelY, w - 6, 15);
      l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      l->setStyleSheet(IsListLabel(i) ? "color: rgb(255, 230, 150); background: rgb(16, 18, 22);"
                                      : "color: white; background: rgb(16, 18, 22);");
      connect(l, &ValueLabel::Clicked, this, [this, i] { LabelClicked(i); });
      lb_[i] = l;
    }
    x += w;
    // The tallest cell sets the step to the next row, so mixed kinds in one row do not overlap the
    // row below.
    rowHeight = std::max(rowHeight, h);
  }
  // The last row is still open, so its height is added here. The result serves as the top of the
  // next block.
  return y + rowHeight + 4;
}

// y runs through the method as the next free line: each block or bar starts there and returns the
// next one. Moving a block therefore shifts what follows without other changes.
void X_ProgEdit::Build() {
  auto bar = [this](int i, int top) {
    auto* b = new QFrame(this);
    b->setGeometry(0, top, kPageWidth, kBordHeight);
    b->setStyleSheet("background: rgb(10, 10, 12);");
    bord_[static_cast<std::size_t>(i)] = b;
    // Frame tops are kept in twips. All five bars must be made, because paintEvent reads each of
    // them without a test.
    frameTops_[static_cast<std::size_t>(i)] = top * kTwipsPerPixel;
    return top + kBordHeight + 2;
  };
  auto graph = [this](int top, bool filter) {
    auto* g = new GraphControl(this);
    g->setGeometry(6, top, 360, filter ? 150 : 96);
    // The view leaves 6 units around the drawing so handles at the edge stay visible. Heights of
    // 212 and 112 hold the ranges 0 to 200 and 0 to 100.
    g->SetView(QRectF(-6, -6, 516, filter ? 212 : 112));
    g->SetBackground(0x100C0A);
    g->SetLineColour(filter ? 0x40E0FF : 0x60FF60);
    g->SetLineCount(5);
    g->SetHandleCount(5);
    // The handle entered last is remembered in drInd_, and the drag uses that number, not the one
    // its own signal carries.
    connect(g, &GraphControl::HandleEntered, this, [this](int h) { drInd_ = h; });
    connect(g, &GraphControl::HandleDragged, this, [this, filter](int, QPointF p) { GraphDragged(filter, drInd_, p); });
    return g;
  };
  auto groupSlider = [this](SliderKind kind, QRect r, const QString& tip) {
    auto* s = new ValueSlider(kind, this);
    s->SetRange(kGroupSliderMin, kGroupSliderMax);
    s->SetValueQuietly(0);
    s->setGeometry(r);
    s->SetToolTipText(tip);
    // Notes the slider values at the start of a group drag. GroupSliderMoved offsets from these
    // and not from the current ones, so successive moves do not add up. Filter levels have five
    // values; the other three groups have four and pass 0 for the fifth.
    connect(s, &ValueSlider::MouseDown, this, [this, s](Qt::MouseButton, QPoint) {
      auto v = [](ValueSlider* c) { return c ? c->Value() : 0; };
      ProgramEditing& pe = app_.State().Program;
      // Compared when the button is pressed; while Build runs, the members have not been assigned
      // yet.
      if (s == hsAeg_)
        BeginEnvelopeGroupDrag(pe, s->Value(), v(ParSH(142)), v(ParSH(144)), v(ParSH(146)), v(ParSH(148)), 0);
      else if (s == vsAeg_)
        BeginEnvelopeGroupDrag(pe, s->Value(), v(ParSV(141)), v(ParSV(143)), v(ParSV(145)), v(ParSV(147)), 0);
      else if (s == hsFeg_)
        BeginEnvelopeGroupDrag(pe, s->Value(), v(ParSH(102)), v(ParSH(104)), v(ParSH(106)), v(ParSH(108)), 0);
      else
        BeginEnvelopeGroupDrag(pe, s->Value(), v(ParSV(101)), v(ParSV(103)), v(ParSV(105)), v(ParSV(107)),
                               v(ParSV(109)));
    });
    connect(s, &ValueSlider::Changed, this, [this, s](int) { GroupSliderMoved(s); });
    return s;
  };

  const int right = 400;  // controls beside the graphs start here
  int y = 4;
  y = PlaceBlock(y, Join({Range(131, 132), {GrpL(0)}, Range(133, 140), {GrpL(1)}, Range(166, 169)}), 6, kPageWidth - 12,
                 "AMP");
  // 13 gets no cell of its own, but it stays in the list so that PlaceBlock files it under OSC for
  // ControlName.
  y = PlaceBlock(y, {4, 0, 1, 9, 5, 6, 10, 11, 12, 13}, 6, 640, "OSC");
  y = PlaceBlock(y, Range(170, 174), 6, kPageWidth - 12, "OSC OUTPUT");
  y = bar(0, y);

  Caption(this, "AMP EG", 6, y, 200, true)->setProperty("section", QString("AMP EG"));
  envA_ = graph(y + 16, false);
  hsAeg_ = groupSlider(SliderKind::Horizontal, QRect(6, y + 114, 360, 18), "All amp EG times");
  vsAeg_ = groupSlider(SliderKind::Vertical, QRect(370, y + 16, 20, 96), "All amp EG levels");
  int bottom = PlaceBlock(y, Join({Range(141, 148), Range(155, 165), {GrpL(8)}, Range(149, 154)}), right,
                          kPageWidth - right - 6, nullptr, "AMP EG");
  // Graph and group slider on the left end at y + 132, so the bar goes below them or below the
  // controls on the right, whichever reaches further.
  y = bar(1, std::max(bottom, y + 136));

  y = PlaceBlock(y, Join({Range(63, 65), {GrpL(2)}, Range(66, 70), {GrpL(10)}, Range(127, 130)}), 6, kPageWidth - 12,
                 "FILTER");
  // Both filter blocks start at the same top and fill half the page each, and the bar goes below
  // the longer one. The two LFO blocks further down do the same.
  const int filterTop = y;
  const int half = kPageWidth / 2;
  const int a = PlaceBlock(filterTop, Range(71, 85), 6, half - 12, "FILTER A");
  const int b = PlaceBlock(filterTop, Range(86, 100), half, half - 6, "FILTER B");
  y = bar(2, std::max(a, b));

  Caption(this, "FILTER EG", 6, y, 200, true)->setProperty("section", QString("FILTER EG"));
  envB_ = graph(y + 16, true);
  hsFeg_ = groupSlider(SliderKind::Horizontal, QRect(6, y + 168, 360, 18), "All filter EG times");
  vsFeg_ = groupSlider(SliderKind::Vertical, QRect(370, y + 16, 20, 150), "All filter EG levels");
  bottom = PlaceBlock(y, Join({Range(101, 120), {GrpL(7)}, Range(121, 126)}), right, kPageWidth - right - 6, nullptr,
                     "FILTER EG");
  y = bar(3, std::max(bottom, y + 190));

  const int l1 = PlaceBlock(y, Join({Range(14, 22), {GrpL(9)}, Range(23, 26)}), 6, half - 12, "LFO 1");
  const int l2 = PlaceBlock(y, Range(27, 39), half, half - 6, "LFO 2");
  y = bar(4, std::max(l1, l2));

  y = PlaceBlock(y,
                 Join({{GrpL(6)}, Range(40, 42), {GrpL(3)}, Range(43, 50), {GrpL(4)}, Range(51, 53), {GrpL(5)},
                       Range(54, 62)}),
                 6, kPageWidth - 12, "PITCH");
  // The height is known only now, as the sum of the blocks placed.
  setFixedSize(kPageWidth, y + 6);
  DrawGrids();
  for (GraphControl* g : {envA_, envB_}) g->raise();
}

void X_ProgEdit::DrawGrids() {
  constexpr int grid = 0x4B4B4B, zero = 0x808000;
  envB_->ClearGrid();
  for (int y = 25; y <= 175; y += 25) envB_->AddGridLine(QPointF(0, y), QPointF(510, y), grid);
  for (int x = 25; x <= 500; x += 25) envB_->AddGridLine(QPointF(x, 0), QPointF(x, 510), grid);
  // Added after the loop, which already put a plain line at y 100, so the zero line comes later in
  // the same grid. Only the filter graph has one, in the middle of its 0 to 200 range.
  envB_->AddGridLine(QPointF(0, 100), QPointF(700, 100), zero);
  envA_->ClearGrid();
  for (int y = 20; y <= 80; y += 20) envA_->AddGridLine(QPointF(0, y), QPointF(510, y), grid);
  for (int x = 25; x <= 500; x += 25) envA_->AddGridLine(QPointF(x, 0), QPointF(x, 510), grid);
}

void X_ProgEdit::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), QColor(36, 39, 46));
  if (background_.isNull()) return;
  const int w = width(), ph = background_.height();
  auto top = [this](int i) { return bord_[static_cast<std::size_t>(i)]->y(); };
  g.drawPixmap(QRect(0, 0, w, top(0)), background_);
  // Here the picture keeps its own height and may run past the next bar. The draw for the next
  // frame covers the excess, and frame 1 comes after this loop because frame 0 may reach into it.
  for (int i : {0, 2, 3, 4}) g.drawPixmap(QRect(0, top(i) + 2, w, ph), background_);
  g.drawPixmap(QRect(0, top(1) + 2, w, top(2) - top(1)), background_);
  // Where the picture is shorter than its frame, the rest gets the page colour. Frame 4 has no bar
  // after it and ends with the page.
  for (int i : {0, 2, 3, 4}) {
    const int next = i < 4 ? top(i + 1) : height();
    if (top(i) + 2 + ph < next) g.fillRect(QRect(0, top(i) + 2 + ph, w, next - top(i) - 2 - ph), QColor(36, 39, 46));
  }
}

// ---------------------------------------------------------------- engine side

void X_ProgEdit::UpdateCon(int index, int value, const std::string& text) {
  // The special kinds come first and return, so a lamp or a sign does not reach the label and
  // slider code at the end.
  if (IsLamp(index)) {
    if (SwitchImage* s = ParLed(index)) s->SetState(value);
    return;
  }
  if (index == 12 || index == 13) {
    // Control 12 moves the bottom mark, 13 the top one.
    SetVelLines(index == 12 ? 0 : 1, 0, value);
    if (ValueLabel* l = ParLB(index)) l->SetText(text);
    return;
  }
  // The curve is drawn from the program state and not from value, so the state must already hold
  // the new value when this is called.
  if (index >= 101 && index <= 109) EnvelopeFEG(app_.State().Program.CurrentOscillator);
  if (IsSign(index)) {
    if (SwitchImage* s = ParSig(index)) s->SetState(value);
    return;
  }
  if (index >= 141 && index <= 148) EnvelopeAEG(app_.State().Program.CurrentOscillator);
  if (ValueLabel* l = ParLB(index)) l->SetText(text);
  if (ValueSlider* s = ParSV(index)) {
    s->SetValue(value);
    return;
  }
  // These values are names from a menu, so the label text is all there is to update.
  if (IsListLabel(index)) return;
  if (ValueSlider* s = ParSH(index)) s->SetValue(value);
}

void X_ProgEdit::Act(ViewAction a) {
  if (a == ViewAction::RefreshOscillatorPage) RefreshOscillatorPage();
}

void X_ProgEdit::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A program loaded while the page was hidden did not reach it: the page
  // shows the edit buffer as it is now.
  if (event->spontaneous()) return;
  // A reference to the shared flag. The refresh works on the same state and may leave the flag
  // changed, so the old value is put back; showing the page in the middle of an update then does
  // not end the protection.
  bool& applying = app_.State().Run.ApplyingReceivedData;
  const bool was = applying;
  RefreshOscillatorPage();
  applying = was;
}

void X_ProgEdit::RefreshOscillatorPage() {
  // The qualifier selects the free function, since the method has the same name. It gets this page
  // as the view to fill.
  pel::RefreshOscillatorPage(app_.State(), app_.Program().Texts(), *this, isVisible());
}

// Redraws the amp curve from the stored graph. Six points make five lines, line i joining points i
// and i + 1, while the handles have positions of their own. The check keeps o inside the entries
// for two oscillators.
void X_ProgEdit::EnvelopeAEG(int o) {
  if (o < 0 || o > 1) return;
  const EnvelopeShape s = AmpEnvelopeShape(app_.State().Program.AmpEgGraph[static_cast<std::size_t>(o)]);
  for (int i = 0; i < 5; ++i) {
    const auto u = static_cast<std::size_t>(i);
    envA_->SetLine(i, QPointF(s.points[u].x, s.points[u].y), QPointF(s.points[u + 1].x, s.points[u + 1].y));
    envA_->SetHandle(i, QPointF(s.handles[u].x, s.handles[u].y));
  }
}

// The same for the filter curve, with its own shape function and graph.
void X_ProgEdit::EnvelopeFEG(int o) {
  if (o < 0 || o > 1) return;
  const EnvelopeShape s = FilterEnvelopeShape(app_.State().Program.FilterEgGraph[static_cast<std::size_t>(o)]);
  for (int i = 0; i < 5; ++i) {
    const auto u = static_cast<std::size_t>(i);
    envB_->SetLine(i, QPointF(s.points[u].x, s.points[u].y), QPointF(s.points[u + 1].x, s.points[u + 1].y));
    envB_->SetHandle(i, QPointF(s.handles[u].x, s.handles[u].y));
  }
}

void X_ProgEdit::SetVelLines(int borT, int index, int value) {
  // Indexes above 7 are lowered by 7, so 8 becomes 1. Only index 0 therefore yields zone 0 and
  // reaches the panel.
  const int zone = index > 7 ? index - 7 : index;
  if (zone != 0 || !panelV_) return;  // the page has one zone
  panelV_->SetVelLines(borT, value);
}

// ---------------------------------------------------------------- user side

std::string X_ProgEdit::ControlName(int control) const {
  // A number outside the table gives an empty name.
  if (control < 0 || control >= kOscControlCount) return {};
  const std::string label(OscParamDescriptors()[static_cast<std::size_t>(control)].Label);
  const std::string section =
      static_cast<std::size_t>(control) < sections_.size() ? sections_[static_cast<std::size_t>(control)] : "";
  // Avoids naming the section twice: in AMP a label AMP LEVEL would stay as it is, while LEVEL
  // would become AMP LEVEL. rfind from position 0 tests the start of the label only.
  if (section.empty() || label.rfind(section + " ", 0) == 0 || label == section) return label;
  return section + " " + label;
}

// The way out for sliders, lamps and signs. The address is worked out for the oscillator current
// now, so one control serves both. Applying is not tested here; a caller that the engine can set
// off must do so, as SliderChanged does.
void X_ProgEdit::Send(int control, int value) {
  const int o = app_.State().Program.CurrentOscillator;
  const ParamAddress a = OscControlAddress(control, o);
  // A refusal names the control moved as the page does, on this page: the
  // name is made only then.
  const auto named = app_.Midi().From(*this, control, OscPageName(o));
  app_.Midi().SendProgramParameter(app_.Profile().Modes.ProgramEdit, a.Group, a.Parameter, value, true);
}

// Also the path by which GraphDragged and GroupSliderMoved get their values sent, since they only
// set sliders.
void X_ProgEdit::SliderChanged(ValueSlider* s) {
  if (Applying()) return;
  Send(s->Index(), s->Value());
  s->SetTag(std::to_string(s->Value()));
}

void X_ProgEdit::LampClicked(int i) {
  // The next value comes from the program state and not from the picture shown, so the click
  // builds on what the program holds.
  Send(i, LampClickValue(OscSwitchState(app_.State().Program, i)));
}

void X_ProgEdit::SignClicked(int i) {
  // Signs have three pictures where lamps have two, so they take their next value from a function
  // of their own.
  Send(i, SignClickValue(OscSwitchState(app_.State().Program, i)));
}

void X_ProgEdit::LabelClicked(int i) {
  // A vertical slider is looked up first; a click on its number changes that slider and ends here.
  if (ValueSlider* v = ParSV(i)) {
    CycleSliderValue(*v);
    return;
  }
  // The velocity values are changed by dragging on the panel, so a click on their labels does
  // nothing.
  if (i == 12 || i == 13) return;
  MENUS* menus = nullptr;
  auto popup = [&](PopupMenu m) {
    menus = MENUS::Of(app_);
    if (!menus) return;
    if (m != PopupMenu::FiltType) {
      const ParamAddress a = OscControlAddress(i, app_.State().Program.CurrentOscillator);
      // The menu must know before it opens which group and parameter the choice is for. The filter
      // type menu leaves this target alone.
      menus->Model().ParamTarget = {a.Group, a.Parameter};
    }
    ValueLabel* l = ParLB(i);
    // Opens at the lower left corner of the label, or at the mouse if there is no label.
    menus->Popup(m, l ? l->mapToGlobal(QPoint(0, l->height())) : QCursor::pos());
  };
  if (i == 14 || i == 27) return popup(PopupMenu::Waveform);
  if (IsAltMod(i)) return popup(PopupMenu::AltMod);
  if (i == 63) return popup(PopupMenu::FiltType);
  if (ValueSlider* h = ParSH(i)) CycleSliderValue(*h);
}

void X_ProgEdit::GraphDragged(bool filter, int handle, QPointF units) {
  // Indexes the graphs below without a check, so the current oscillator must be 0 or 1.
  const int o = app_.State().Program.CurrentOscillator;
  const ProgramEditing& e = app_.State().Program;
  const EnvelopeShape shape = filter ? FilterEnvelopeShape(e.FilterEgGraph[static_cast<std::size_t>(o)])
                                     : AmpEnvelopeShape(e.AmpEgGraph[static_cast<std::size_t>(o)]);
  // Turns the position, in units of the graph's view, into new slider values. A control number
  // below 0 means this handle does not move that way, so a handle can change a level, a time or
  // both.
  const EnvelopeDrag d = DragEnvelopeHandle(filter, shape, handle, units.x(), units.y());
  if (d.levelControl >= 0)
    if (ValueSlider* s = ParSV(d.levelControl)) s->SetValue(d.level);
  if (d.timeControl >= 0)
    if (ValueSlider* s = ParSH(d.timeControl)) s->SetValue(d.time);
}

// v is the offset from the values noted when the group slider was pressed, and n picks the stage:
// amp times are 142, 144, 146 and 148. Setting each slider leads to its own send.
void X_ProgEdit::GroupSliderMoved(ValueSlider* s) {
  const ProgramEditing& e = app_.State().Program;
  const int v = s->Value();
  if (s == hsAeg_) {
    for (int n = 0; n < 4; ++n)
      if (ValueSlider* t = ParSH(142 + 2 * n)) t->SetValue(OffsetEnvelopeTime(e, v, n));
  } else if (s == vsAeg_) {
    for (int n = 0; n < 4; ++n)
      if (ValueSlider* t = ParSV(141 + 2 * n)) t->SetValue(OffsetEnvelopeLevel(e, v, n));
  } else if (s == hsFeg_) {
    for (int n = 0; n < 4; ++n)
      if (ValueSlider* t = ParSH(102 + 2 * n)) t->SetValue(OffsetEnvelopeTime(e, v, n));
  } else if (s == vsFeg_) {
    // The filter has a fifth level, 109, so this loop runs one step further than the others.
    for (int n = 0; n < 5; ++n)
      if (ValueSlider* t = ParSV(101 + 2 * n)) t->SetValue(OffsetEnvelopeLevel(e, v, n));
  }
  if (s == hsFeg_ || s == vsFeg_) s->SetTag(std::to_string(v));
}

// ---------------------------------------------------------------- section Edit menu

int X_ProgEdit::SectionOfTitle(const QWidget* title) const {
  // 0 means that no section belongs to the widget, which mousePressEvent takes as a click on
  // something else.
  if (!title) return 0;
  const ProgramLayout& L = app_.Profile().Program;
  // Anything other than 1 counts as the first oscillator, so the index is valid whatever the state
  // holds.
  const auto o = static_cast<std::size_t>(app_.State().Program.CurrentOscillator == 1 ? 1 : 0);
  const QVariant section = title->property("section");
  // The texts must equal the titles given in Build letter for letter; a renamed heading would fall
  // through to 0 and lose its menu.
  if (section.isValid()) {
    const QString t = section.toString();
    if (t == "AMP") return L.Amp[o].start;
    if (t == "OSC") return L.Multisample[o].start;
    if (t == "OSC OUTPUT") return L.Output[o].start;
    if (t == "AMP EG") return L.AmpEg[o].start;
    if (t == "FILTER") return L.Filter[o].start;
    if (t == "FILTER A") return L.FilterA[o].start;
    if (t == "FILTER B") return L.FilterB[o].start;
    if (t == "FILTER EG") return L.FilterEg[o].start;
    if (t == "LFO 1") return L.Lfo1[o].start;
    if (t == "LFO 2") return L.Lfo2[o].start;
    if (t == "PITCH") return L.Pitch[o].start;
    return 0;
  }
  const QVariant group = title->property("group");
  if (!group.isValid()) return 0;
  // The number is the position in kGroupTitles. The two key track groups have areas of their own,
  // while an Alternate Modulation title leads to the section around it.
  switch (group.toInt()) {
    case 0: return L.Amp[o].start;
    case 1: return L.AmpKeyTrack[o].start;
    case 8: return L.AmpEg[o].start;
    case 2: return L.Filter[o].start;
    case 10: return L.FilterKeyTrack[o].start;
    case 7: return L.FilterEg[o].start;
    case 9: return L.Lfo1[o].start;
    default: return L.Pitch[o].start;  // 3-6: the pitch groups
  }
}

void X_ProgEdit::mousePressEvent(QMouseEvent* event) {
  // The headings are plain labels, which do not handle mouse presses, so the press arrives here
  // and childAt finds the heading under it.
  const int start = SectionOfTitle(childAt(event->position().toPoint()));
  if (start > 0 && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
    PopSectionEditMenu(app_, start, event->globalPosition().toPoint());
    return;
  }
  // Presses that hit no heading, and other mouse buttons, get Qt's normal handling.
  QWidget::mousePressEvent(event);
}

}  // namespace pel
