/*
 * Draws the lines and markers of a diagram that is kept and changed elsewhere; the view only reads
 * it, through a plain pointer it does not own, so the diagram must outlive the view. Painting
 * order is stacking order: grey lines first, then the black, red and orange ones, with the markers
 * last so that no line covers them.
 */
#include "combi/ui/routing_view.h"

#include <QPainter>

#include "app/ui/ui_helpers.h"
#include "app/ui/value_controls.h"

namespace pel {
namespace {

void Draw(QPainter& p, const DiagramLine& l) {
  if (l.visible) p.drawLine(PxPoint(l.x1, l.y1), PxPoint(l.x2, l.y2));
}

void Draw(QPainter& p, const DiagramMarker& m, const QColor& colour) {
  if (!m.visible) return;
  p.fillRect(QRectF(PxPoint(m.left, m.top), QSizeF(kMarkerWidth, kMarkerHeight) / kTwipsPerPixel), colour);
}

}  // namespace

RoutingView::RoutingView(const RoutingDiagram* diagram, QWidget* parent) : QWidget(parent), diagram_(diagram) {
  // Without this the picture would take mouse events meant for the widgets around it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoutingView::paintEvent(QPaintEvent*) {
  if (!diagram_) return;
  const RoutingDiagram& d = *diagram_;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Colours are written blue first: 0x0080FF further down is red 255, green 128, blue 0, an
  // orange.
  p.setPen(QPen(ColourFromBbggrr(0x808080), 1));
  for (const auto& l : d.LineLR) Draw(p, l);
  for (const auto& l : d.LineiBUS) Draw(p, l);
  for (const auto& l : d.LineIND) Draw(p, l);
  for (const auto& l : d.LineMFX) Draw(p, l);
  for (const auto& l : d.LineSend) Draw(p, l);
  p.setPen(QPen(ColourFromBbggrr(0x000000), 2));
  Draw(p, d.LineLRBUS);
  p.setPen(QPen(ColourFromBbggrr(0x000000), 1));
  Draw(p, d.LineLRBUSx);
  p.setPen(QPen(ColourFromBbggrr(0x0000C0), 1));
  for (const auto& l : d.LineBUS) Draw(p, l);
  p.setPen(QPen(ColourFromBbggrr(0x0080FF), 1));
  for (const auto& l : d.LineIFXBUS) Draw(p, l);
  Draw(p, d.LineChai);
  for (const auto& l : d.LineChain) Draw(p, l);
  for (const auto& m : d.ShBus) Draw(p, m, ColourFromBbggrr(0x0000FF));
  for (const auto& m : d.ShBusI) Draw(p, m, ColourFromBbggrr(0x0080FF));
  for (const auto& m : d.ShChainI) Draw(p, m, ColourFromBbggrr(0x0080FF));
}

}  // namespace pel
