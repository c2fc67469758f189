/*
 * Stacks two pages in one clipped area: the program page on top and, below it, either the
 * oscillator editor or the MOSS label. The lower page slides up behind the upper one as the scroll
 * value grows, which is why the program page is raised again after each move. Resizing, switching
 * between edit and play, and a change of the program page's height all lead to LayOut, which sizes
 * the area, recomputes the scroll range and then places the lower pages through Scrolled.
 */
#include "program/ui/program_edit_pane.h"

#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "app/application.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_progedit.h"

namespace pel {
namespace {
// A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips and one unit moves the page 2 pixels.
constexpr int kUnitPixels = 30 / 15;  // one scroll unit: 30 twips
}  // namespace

ProgramEditPane::ProgramEditPane(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  area_ = new QWidget(this);
  area_->setAutoFillBackground(true);
  area_->setStyleSheet("background: rgb(36, 39, 46);");
  xpe_ = new X_ProgEdit(app, area_);
  moss_ = new QLabel("EXB-MOSS", area_);
  moss_->setAlignment(Qt::AlignCenter);
  moss_->setStyleSheet("color: rgb(220, 180, 240); background: rgb(40, 28, 48); font-weight: bold;");
  moss_->resize(xpe_->width(), 400);
  moss_->hide();
  page_ = new TritonLE_Prg(app, area_);
  page_->move(0, 0);
  page_->raise();
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setSingleStep(10);
  scroll_->setPageStep(100);
  connect(scroll_, &QScrollBar::valueChanged, this, &ProgramEditPane::Scrolled);

  page_->HeightChanged = [this] {
    LayOut();
    scroll_->setValue(1);
    scroll_->setValue(0);
  };
  page_->SetScroll = [this](int v) { scroll_->setValue(v); };
  page_->FrameTop = [this](int i) {
    return i >= 0 && i < 5 ? xpe_->OscPageFrameTops()[static_cast<std::size_t>(i)] : 0;
  };
  setMinimumSize(std::max(page_->width(), xpe_->width()) + scroll_->sizeHint().width(), 300);
  LayOut();
}

// With the page at 0, 200 pixels high, a scroll value of 10 gives 200 - 2 * 10 = 180.
int ProgramEditPane::LowerTop(int scroll) const { return page_->y() + page_->height() - kUnitPixels * scroll; }

void ProgramEditPane::ShowEditor(bool edit) {
  edit_ = edit;
  const bool moss = app_.State().Edit.CurrentProgramIsMoss;
  page_->setVisible(edit);
  xpe_->setVisible(edit && !moss);
  moss_->setVisible(edit && moss);
  LayOut();
}

void ProgramEditPane::LayOut() {
  const int barWidth = scroll_->sizeHint().width();
  area_->setGeometry(0, 0, std::max(0, width() - barWidth), height());
  scroll_->setGeometry(width() - barWidth, 0, barWidth, height());
  page_->resize(std::max(page_->minimumWidth(), area_->width()), page_->height());
  if (edit_) {
    const bool moss = app_.State().Edit.CurrentProgramIsMoss;
    xpe_->setVisible(!moss);
    moss_->setVisible(moss);
  }
  const QWidget* lower = moss_->isVisible() ? static_cast<QWidget*>(moss_) : xpe_;
  const int spare = page_->height() + lower->height() - area_->height();
  // The division rounds up so the last odd pixel can be reached: 301 spare pixels give 151 units.
  // A pane taller than both pages gets the range 0 to 0.
  scroll_->setRange(0, std::max(0, (spare + kUnitPixels - 1) / kUnitPixels));
  // setRange reports a change only when it has to clamp the value, so the pages are placed here
  // explicitly.
  Scrolled(scroll_->value());
}

void ProgramEditPane::Scrolled(int value) {
  xpe_->move(0, LowerTop(value));
  moss_->move(0, LowerTop(value));
  page_->raise();
}

void ProgramEditPane::resizeEvent(QResizeEvent*) { LayOut(); }

void ProgramEditPane::wheelEvent(QWheelEvent* event) {
  // One usual wheel notch is 120, which makes 30 units or 60 pixels.
  scroll_->setValue(scroll_->value() - event->angleDelta().y() / 4);
  event->accept();
}

}  // namespace pel
