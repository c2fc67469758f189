// Paints a routing diagram (combi/routing_diagram.h) at 15 twips a pixel:
// lines, the red row markers and the orange insert-effect and chain markers.
// The mixer and signal-flow windows lay it under their controls and call
// update() after they change the diagram.
#pragma once

#include <QWidget>

#include "combi/routing_diagram.h"

namespace pel {

class RoutingView : public QWidget {
  Q_OBJECT

 public:
  explicit RoutingView(const RoutingDiagram* diagram, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const RoutingDiagram* diagram_;
};

}  // namespace pel
