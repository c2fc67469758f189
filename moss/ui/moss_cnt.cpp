/*
 * Turns the page model's descriptions into child widgets and carries edits both ways. DispControls
 * discards the old rows, has model_ build the new page, makes a Row from each description that has
 * a kind, then sets up the envelope graphs, which the constructor makes once and which outlast
 * every page. A moved slider or clicked lamp goes to model_; a change coming back enters through
 * ChangeMossPar or ChangeMossMltPar, which update the model first and then redraw the row from it.
 * Graph handles and group sliders work out new values and move the ordinary sliders through
 * WriteSliders, so those edits take the same way out.
 */
#include "moss/ui/moss_cnt.h"

#include <QCursor>
#include <QPainter>
#include <QSlider>

#include "app/application.h"
#include "app/ui/menus_window.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "moss/moss_editor.h"

namespace pel {
namespace {

constexpr int kWidth = 826;
constexpr int kSliderThickness = 18;

QColor TitleColour() { return QColor(255, 220, 120); }
QColor CaptionColour() { return QColor(140, 220, 255); }
QColor NameColour() { return QColor(220, 220, 220); }

// Raises the width to at least 1, so a description with a zero or negative width still gives a
// valid widget. The height is passed on as it is.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(left, top, std::max(width, 1), height);
}

QFont SmallFont(bool bold) {
  QFont f;
  f.setPointSize(7);
  f.setBold(bold);
  return f;
}

}  // namespace

MossCnt::MossCnt(Application& app, QWidget* parent) : QWidget(parent), app_(app), model_(app.Moss()) {
  setObjectName("MossC");
  resize(kWidth, 240);
  setMinimumWidth(kWidth);
  background_ = PictureById(300);
  // The control's start: a MOSS program to show.
  app_.Moss().EnsureProgram();
  title_ = new QLabel(this);
  title_->setObjectName("ParT0");
  title_->setFont(SmallFont(true));
  QPalette tp = title_->palette();
  tp.setColor(QPalette::WindowText, TitleColour());
  title_->setPalette(tp);
  title_->hide();

  const int lefts[4] = {4, 206, 409, 613};
  const int rights[4] = {191, 393, 597, 801};
  for (int i = 0; i < 4; ++i) {
    auto* g = new GraphControl(this);
    g->setObjectName(QString("EGEV%1").arg(i));
    g->SetBackground(0x000000);
    g->SetLineColour(0x00FFFF);
    g->SetLineCount(5);
    g->SetHandleCount(5, 7);
    g->setGeometry(lefts[i], 17, 187, 53);
    g->SetView(QRectF(0, 0, kModEgScaleWidth, kModEgScaleHeight));
    g->AddGridLine({0, 99}, {410, 99}, 0x404040);
    g->hide();
    // DragHandleTo reads the handle number from draggedHandle_, so both handlers store it before
    // any values are worked out.
    connect(g, &GraphControl::HandleEntered, this, [this](int h) { draggedHandle_ = h; });
    connect(g, &GraphControl::HandleDragged, this, [this, i, g](int h, QPointF units) {
      draggedHandle_ = h;
      // Converts the graph's units to pixels of this control, because a handle may be dragged out
      // of its own picture and into a neighbouring one.
      DragHandleTo(i, g->mapTo(this, g->ToPixels(units).toPoint()));
    });
    egev_[static_cast<std::size_t>(i)] = g;

    auto* hs = new ValueSlider(Qt::Horizontal, this);
    hs->setObjectName(QString("HS_EG%1").arg(i + 1));
    // The group sliders rest at 99, the middle of 0 to 198, which leaves 99 steps of travel either
    // way.
    hs->SetRange(0, 198);
    hs->SetValueQuietly(99);
    hs->setGeometry(lefts[i], 71, 186, 9);
    hs->hide();
    auto* vs = new ValueSlider(Qt::Vertical, this);
    vs->setObjectName(QString("VS_EG%1").arg(i + 1));
    vs->SetRange(0, 198);
    vs->SetValueQuietly(99);
    vs->setGeometry(rights[i], 17, 10, 53);
    vs->hide();
    const int n = i + 1;
    // Both sliders share one pair of handlers, told apart by times: true for the horizontal
    // slider, false for the vertical. The init-capture times = times is needed because C++17
    // lambdas cannot capture a structured binding by name.
    for (auto [slider, times] : {std::pair{hs, true}, std::pair{vs, false}}) {
      connect(slider, &ValueSlider::MouseDown, this, [this, n, times = times] { GroupSliderDown(n, times); });
      connect(slider, &ValueSlider::Changed, this, [this, n, times = times](int v) { GroupSliderMoved(n, times, v); });
    }
    hsEg_[static_cast<std::size_t>(i)] = hs;
    vsEg_[static_cast<std::size_t>(i)] = vs;
  }
  // Attached last, when the title, graphs and group sliders exist, since the editor can call this
  // control from here on. The destructor detaches it again before the members go.
  app_.Moss().AttachControl(this);
}

MossCnt::~MossCnt() { app_.Moss().DetachControl(this); }

// There are 15 twips to a pixel, so 3600 gives 240; anything under 30 ends as 1. In a MossPanel
// the resulting resize event makes the panel fit itself again.
void MossCnt::SetHeightTwips(int twips) {
  const int h = twips / 15;
  setFixedHeight(std::max(h, 1));
}

// Deletes the widgets at once. Each row fills only some of the fields, and deleting the null ones
// does nothing. title_ and the envelope widgets are not in rows_ and survive.
void MossCnt::ClearMossControls() {
  for (auto& [i, row] : rows_) {
    delete row.heading;
    delete row.name;
    delete row.value;
    delete row.slider;
    delete row.lamp;
  }
  rows_.clear();
}

// Makes the widgets for one description and stores them under its Index. A description of kind
// None returns before the store, so RowAt gives null for it and LoadedCount leaves it out.
void MossCnt::BuildRow(const MossControlDesc& c) {
  Row row;
  const int i = c.Index;
  auto label = [&](const std::string& text, int left, int top, int width, QColor colour, bool bold) {
    auto* l = new ValueLabel(this);
    l->SetIndex(i);
    l->SetText(text);
    l->setFont(SmallFont(bold));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    Place(l, left, top, width, 15);
    l->show();
    return l;
  };
  switch (c.Code) {
    case MossControlCode::Title:
    case MossControlCode::Caption: {
      const bool title = c.Code == MossControlCode::Title;
      row.heading = label(c.Label, c.LabelLeft, c.LabelTop, c.LabelWidth, title ? TitleColour() : CaptionColour(), true);
      row.heading->setObjectName(QString(title ? "ParT%1" : "ParG%1").arg(i));
      break;
    }
    case MossControlCode::Popup:
    case MossControlCode::HSlider:
    case MossControlCode::VSlider: {
      row.name = label(c.Label, c.LabelLeft, c.LabelTop, c.LabelWidth, NameColour(), false);
      row.name->setObjectName(QString("ParL%1").arg(i));
      row.value = label(c.ValueText, c.ValueLeft, c.ValueTop, c.ValueWidth, ColourFromBbggrr(c.ValueColour), false);
      row.value->setObjectName(QString("ParX%1").arg(i));
      // i is the position on the page, while ShowPopUp wants an entry number, hence First() is
      // added. It is read at the click, not when the row is built.
      connect(row.value, &ValueLabel::Clicked, this, [this, i] { ShowPopUp(model_.First() + i); });
      // A popup row is complete with its name and value text; only the two slider kinds go on.
      if (c.Code == MossControlCode::Popup) break;
      const bool horizontal = c.Code == MossControlCode::HSlider;
      auto* s = new ValueSlider(horizontal ? Qt::Horizontal : Qt::Vertical, this);
      s->setObjectName(QString(horizontal ? "ParH%1" : "ParV%1").arg(i));
      s->SetIndex(i);
      if (horizontal) Place(s, c.SliderLeft, c.SliderTop, c.SliderLength, kSliderThickness);
      else Place(s, c.SliderLeft, c.SliderTop, kSliderThickness, c.SliderLength);
      s->SetRange(c.Min, c.Max);
      s->SetMarkCount(c.MarkCount);
      if (auto* q = qobject_cast<QSlider*>(s->Inner())) {
        // Two looks of the scale: one mark per value, or a wide range.
        q->setTickInterval(std::max(1, c.TickInterval));
        if (c.Style == 3) q->setTickPosition(QSlider::TicksBothSides);
      }
      connect(s, &ValueSlider::Changed, this, [this, i](int v) { model_.SliderChanged(i, v); });
      row.slider = s;
      s->show();
      s->SetValue(c.Value);  // raises its event; nothing is sent while the page is built
      break;
    }
    case MossControlCode::Switch: {
      row.name = label(c.Label, c.LabelLeft, c.LabelTop, c.LabelWidth, NameColour(), false);
      row.name->setObjectName(QString("ParL%1").arg(i));
      auto* lamp = new SwitchImage(SwitchKind::Lamp, this);
      lamp->setObjectName(QString("ParS%1").arg(i));
      lamp->SetIndex(i);
      lamp->SetPictures({PictureById(119), PictureById(120)});
      lamp->SetState(c.LampState);
      lamp->move(c.ValueLeft, c.ValueTop);
      lamp->resize(lamp->sizeHint());
      connect(lamp, &SwitchImage::Clicked, this, [this, i] { model_.LampClicked(i); });
      row.lamp = lamp;
      lamp->show();
      break;
    }
    case MossControlCode::None: return;
  }
  rows_[i] = row;
}

// The order matters: the old rows go first, Build then fills the descriptions that the title and
// rows are read from, and the envelope area comes last so that its graphs can be raised above the
// new rows.
void MossCnt::DispControls(int first) {
  ClearMossControls();
  model_.Build(first);
  const MossControlDesc& t = model_.Title();
  title_->setText(QString::fromLatin1(t.Label.data(), static_cast<int>(t.Label.size())));
  Place(title_, t.LabelLeft, t.LabelTop, std::max(t.LabelWidth, 150), 15);
  title_->show();
  for (const MossControlDesc& c : model_.Controls()) BuildRow(c);
  SetUpEnvelopeArea();
  update();
  emit Shown();
}

// Area 1 shows four graphs with their group sliders, area 7 shows graph 0 alone, and any other
// area hides them all. Graph 0 serves both, so its place and view are set again each time; the
// other three keep those from the constructor.
void MossCnt::SetUpEnvelopeArea() {
  const int area = model_.EnvelopeArea();
  for (int i = 0; i < 4; ++i) {
    hsEg_[static_cast<std::size_t>(i)]->setVisible(area == 1);
    vsEg_[static_cast<std::size_t>(i)]->setVisible(area == 1);
    egev_[static_cast<std::size_t>(i)]->setVisible(area == 1 || (area == 7 && i == 0));
  }
  GraphControl* g0 = egev_[0];
  if (area == 1) {
    g0->setGeometry(4, 17, 187, 53);
    g0->SetView(QRectF(0, 0, kModEgScaleWidth, kModEgScaleHeight));
    for (int n = 1; n <= 4; ++n) EGenvel(n);
  } else if (area == 7) {
    g0->setGeometry(250, 22, 306, 86);
    g0->SetView(QRectF(0, 0, kModEgScaleWidth, kAmpEgScaleHeight));
    AmpEenvel();
  }
  // Child widgets made later lie above earlier ones, so the freshly built rows would otherwise
  // cover the graphs.
  for (GraphControl* g : egev_) g->raise();
}

namespace {

void Show(GraphControl* g, const EnvelopeDrawing& d) {
  for (int k = 0; k < 5; ++k) {
    const EnvLine& l = d.Lines[static_cast<std::size_t>(k)];
    g->SetLine(k, {l.from.x, l.from.y}, {l.to.x, l.to.y});
    const EnvPoint& h = d.Handles[static_cast<std::size_t>(k)];
    // A handle sits 4 units right and 4 further along y than its point in the drawing: a point at
    // (10, 99) puts the handle at (14, 103).
    g->SetHandle(k, {h.x + 4, h.y + 4});
  }
  g->update();
}

}  // namespace

// n counts from 1, egev_ from 0. The page check keeps a modulation envelope from being drawn over
// graph 0 while page 7 uses it, and means that MossShownPage must be set before the page is drawn.
void MossCnt::EGenvel(int n) {
  if (n < 1 || n > 4 || app_.State().Moss.Page.MossShownPage != 1) return;
  Show(egev_[static_cast<std::size_t>(n - 1)], DrawModEg(model_.ModEg(n)));
}

void MossCnt::AmpEenvel() {
  if (app_.State().Moss.Page.MossShownPage != 7) return;
  Show(egev_[0], DrawAmpEg(model_.AmpEg()));
}

void MossCnt::ShowControlText(int index) {
  const MossControlDesc* c = model_.At(index);
  const Row* row = RowAt(index);
  if (!c || !row) return;
  if (row->lamp) row->lamp->SetState(c->LampState);
  if (row->value) row->value->SetText(c->ValueText);
}

// The model takes the value and answers with the row's index, or 0 when there is no row to update;
// then nothing is redrawn and Shown is not raised. Only the text and lamp are refreshed here, not
// the slider.
void MossCnt::ChangeMossPar(int entry, int value) {
  const int index = model_.ChangeMossPar(entry, value);
  if (index == 0) return;
  ShowControlText(index);
  emit Shown();
}

void MossCnt::ChangeMossMltPar(int entry, int osc, int value) {
  bool moved = false;
  const int index = model_.ChangeMossMltPar(entry, osc, value, &moved);
  if (index == 0) return;
  ShowControlText(index);
  // The slider follows only when the model reports a move through the out parameter; the text is
  // refreshed either way.
  if (moved) {
    if (const Row* row = RowAt(index); row && row->slider) row->slider->SetValue(value);
  }
  emit Shown();
}

void MossCnt::ShowPopUp(int entry) {
  MENUS* menus = MENUS::Of(app_);
  if (!menus) return;
  const std::vector<std::string> texts = model_.ShowPopUp(entry);
  // Set even when texts is empty, so entries of an earlier popup do not stay in the menu. The
  // entry number is stored before Popup, so it is in place when a choice is made.
  menus->Model().SetMossEntries(texts);  // item 0 always stays
  if (texts.empty()) return;
  menus->Model().MossPopupEntry = entry;
  menus->Popup(PopupMenu::MossMenu, QCursor::pos());
}

// Each pair is a row index and its new value. The model gets the value before the slider moves,
// because the slider's event leads back into model_.SliderChanged. Pairs whose row has no slider
// are skipped.
void MossCnt::WriteSliders(const std::vector<std::pair<int, int>>& writes) {
  for (const auto& [index, value] : writes) {
    const Row* row = RowAt(index);
    if (row && row->slider) {
      model_.SetSliderValue(index, value);
      row->slider->SetValue(value);  // its value event sends the change
    }
  }
}

// Records the slider position and the envelope's four times or four levels at the press.
// GroupSliderMoved works from this record, not from the values that earlier steps of the same drag
// have already changed.
void MossCnt::GroupSliderDown(int n, bool times) {
  if (model_.EnvelopeArea() != 1) return;
  const ModEgValues v = model_.ModEg(n);
  ValueSlider* s = times ? hsEg_[static_cast<std::size_t>(n - 1)] : vsEg_[static_cast<std::size_t>(n - 1)];
  EnvelopeGroupDrag& drag = app_.State().Moss.GroupDrag;
  if (times) drag.Begin(s->Value(), v.Attack, v.Decay, v.Slope, v.Release, 0);
  else drag.Begin(s->Value(), v.St, v.Al, v.Bl, v.Su, 0);
}

void MossCnt::GroupSliderMoved(int n, bool times, int value) {
  ValueSlider* s = times ? hsEg_[static_cast<std::size_t>(n - 1)] : vsEg_[static_cast<std::size_t>(n - 1)];
  if (model_.EnvelopeArea() == 1) {
    const EnvelopeGroupDrag& drag = app_.State().Moss.GroupDrag;
    // Each envelope takes 20 indexes, with levels on odd and times on even ones. For n = 2, b is
    // 20: the times go to 22, 24, 26 and 28, the levels to 21, 23, 25 and 27.
    const int b = 20 * (n - 1);
    std::vector<std::pair<int, int>> writes;
    for (int k = 0; k < 4; ++k) {
      if (times) writes.push_back({b + 2 + 2 * k, drag.OffsetTime(value, k)});
      else writes.push_back({b + 1 + 2 * k, drag.OffsetLevel(value, k)});
    }
    WriteSliders(writes);
  }
  s->SetTag(std::to_string(value));
}

void MossCnt::DragHandleTo(int from, QPoint controlPos) {
  const int area = model_.EnvelopeArea();
  if (area != 1 && area != 7) return;
  int target = from;
  if (area == 1) {
    // Example: a handle of graph 0 dragged to (214, 37) lies inside graph 1, which starts at (206,
    // 17), so envelope 2 takes the values. At x = 198, in the gap between the two, the target
    // stays graph 0.
    for (int i = 0; i < 4; ++i)
      if (egev_[static_cast<std::size_t>(i)]->geometry().contains(controlPos)) target = i;
  } else {
    target = 0;
  }
  GraphControl* g = egev_[static_cast<std::size_t>(target)];
  const QPointF units = g->ToUnits(QPointF(controlPos - g->pos()));
  if (area == 1) {
    // Starts from the target's present values and lets the drag alter them for the held handle,
    // then sends the result through the sliders.
    ModEgValues v = model_.ModEg(target + 1);
    ModEgDragValues(draggedHandle_, units.x(), units.y(), v);
    WriteSliders(model_.ModEgWrites(target + 1, v));
  } else {
    AmpEgValues v = model_.AmpEg();
    AmpEgDragValues(draggedHandle_, units.x(), units.y(), v);
    WriteSliders(model_.AmpEgWrites(v));
  }
}

const MossCnt::Row* MossCnt::RowAt(int i) const {
  auto it = rows_.find(i);
  return it == rows_.end() ? nullptr : &it->second;
}

// Index 0 is the lasting title_, which is not in rows_. For other indexes the loaded kind decides,
// since titles and captions share the heading field, just as ParH and ParV share slider.
QLabel* MossCnt::ParT(int i) const {
  if (i == 0) return title_;
  const Row* r = RowAt(i);
  return r && model_.LoadedControlKind(i) == MossControlCode::Title ? r->heading : nullptr;
}
QLabel* MossCnt::ParG(int i) const {
  const Row* r = RowAt(i);
  return r && model_.LoadedControlKind(i) == MossControlCode::Caption ? r->heading : nullptr;
}
ValueLabel* MossCnt::ParL(int i) const {
  const Row* r = RowAt(i);
  return r ? r->name : nullptr;
}
ValueLabel* MossCnt::ParX(int i) const {
  const Row* r = RowAt(i);
  return r ? r->value : nullptr;
}
ValueSlider* MossCnt::ParH(int i) const {
  const Row* r = RowAt(i);
  return r && model_.LoadedControlKind(i) == MossControlCode::HSlider ? r->slider : nullptr;
}
ValueSlider* MossCnt::ParV(int i) const {
  const Row* r = RowAt(i);
  return r && model_.LoadedControlKind(i) == MossControlCode::VSlider ? r->slider : nullptr;
}
SwitchImage* MossCnt::ParS(int i) const {
  const Row* r = RowAt(i);
  return r ? r->lamp : nullptr;
}

void MossCnt::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(36, 40, 48));
  if (background_.isNull()) return;
  // The background in two strips, the lower one first.
  p.drawPixmap(QRect(0, 305, 826, 310), background_);
  // Drawn second, so it covers the five pixel rows from 305 to 309 where the strips overlap.
  p.drawPixmap(QRect(0, 0, 826, 310), background_);
}

}  // namespace pel
