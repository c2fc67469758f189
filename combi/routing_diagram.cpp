/*
 * Builds the routing picture in two layouts and then bends it to the current settings.
 * MakeMixerDiagram and MakeFlowDiagram fix where each line starts, and the Set functions read
 * those stored coordinates back to work out the free ends and markers, so a diagram must come from
 * a maker first. In the mixer the L/R bus is horizontal and strips drop onto it. In the flow
 * layout it is vertical and rows run right into it, which is why several cases test `flow`. Bus
 * changes rewrite free ends and never starting points, so a later call fully replaces an earlier
 * one.
 */
#include "combi/routing_diagram.h"

namespace pel {
namespace {

constexpr int kMixerStripFoot = 8325;

// The first point is the fixed start and the second the free end, so argument order matters even
// where a line runs upwards or has no length.
DiagramLine Horizontal(int y, int x1, int x2) { return {x1, y, x2, y, true}; }
DiagramLine Vertical(int x, int y1, int y2) { return {x, y1, x, y2, true}; }

void Place(DiagramMarker& m, int left, int top) {
  m.left = left;
  m.top = top;
}

// Both markers of row `row` at one place, or the second one elsewhere.
void PlaceRowMarkers(RoutingDiagram& d, int row, int left, int top, int secondTop) {
  // The second marker sits `rows` places after the first: with 8 rows, row 2 owns entries 2 and
  // 10. ShBus must already hold 2 * rows entries.
  Place(d.ShBus[static_cast<std::size_t>(row)], left, top);
  Place(d.ShBus[static_cast<std::size_t>(row + d.rows)], left, secondTop);
}

void PlaceEffectMarkers(RoutingDiagram& d, int k, int left, int top, int secondTop) {
  Place(d.ShBusI[static_cast<std::size_t>(k)], left, top);
  Place(d.ShBusI[static_cast<std::size_t>(k + 5)], left, secondTop);
}

// The index counts from 0, so output 1 is j = 0. Outputs are horizontal in both layouts, so y1 is
// their height in either.
int OutputY(const RoutingDiagram& d, int j) { return d.LineIND[static_cast<std::size_t>(j)].y1; }
int InputBusY(const RoutingDiagram& d, int k) { return d.LineiBUS[static_cast<std::size_t>(k)].y1; }

void SetChainLegs(RoutingDiagram& d) {
  for (int k = 0; k < 2; ++k) {
    const DiagramLine& leg = d.LineChain[static_cast<std::size_t>(k)];
    // 45 is half of kMarkerWidth, which centres the marker on the vertical leg at its free end.
    Place(d.ShChainI[static_cast<std::size_t>(k)], leg.x1 - 45, leg.y2 - 45);
  }
}

}  // namespace

RoutingDiagram MakeMixerDiagram(int rows) {
  RoutingDiagram d;
  d.flow = false;
  d.rows = rows;
  // The sequencer's sixteen strips push the effect section eight strips right.
  const int dx = rows > 8 ? 780 * (rows - 8) : 0;
  for (int i = 0; i < rows; ++i) {
    const int x = 360 + 780 * i;
    // Zero length: y1 keeps the strip foot for good, and SetBusLines moves only y2.
    d.LineBUS.push_back(Vertical(x, kMixerStripFoot, kMixerStripFoot));
    // A placeholder, since only the flow branch of SetBusLines reads it. LineLR stays empty here,
    // and that function returns before indexing it.
    d.BusLabelLeft.push_back(0);
  }
  d.ShBus.resize(static_cast<std::size_t>(2 * rows));
  for (int i = 0; i < rows; ++i) PlaceRowMarkers(d, i, 360 + 780 * i - 30, kMixerStripFoot + 60, kMixerStripFoot + 60);

  const int right = 12720 + dx;
  d.LineLRBUS = Horizontal(11610, 240, right);
  d.LineLRBUSx = Vertical(11760 + dx, 6360, 11610);
  const int inputY[5] = {8685, 9345, 9975, 10620, 11250};
  const int ifxX[5] = {11940, 12090, 12255, 12420, 12585};
  for (int k = 0; k < 5; ++k) {
    // Each input bus ends at the x where its effect's output line starts, so the two join.
    d.LineiBUS[static_cast<std::size_t>(k)] = Horizontal(inputY[k], 240, ifxX[k] + dx);
    d.LineIFXBUS[static_cast<std::size_t>(k)] = Vertical(ifxX[k] + dx, inputY[k], inputY[k]);
    PlaceEffectMarkers(d, k, ifxX[k] + dx - 45, inputY[k] - 60, inputY[k] - 60);
  }
  const int outputY[4] = {11910, 12180, 12450, 12720};
  for (int j = 0; j < 4; ++j) d.LineIND[static_cast<std::size_t>(j)] = Horizontal(outputY[j], 240, right);
  d.LineMFX[0] = Horizontal(6345, 7260 + dx, 11760 + dx);
  d.LineMFX[1] = Horizontal(7650, 7380 + dx, 11760 + dx);
  d.LineSend[2] = Horizontal(2610, 240, 7260 + dx);
  d.LineSend[3] = Horizontal(3855, 240, 7380 + dx);
  // Each drop joins the right end of its send bus to the left end of its master-effect line: the
  // first runs at x 7260 from 2610 down to 6345.
  d.LineSend[0] = Vertical(7260 + dx, 2610, 6345);
  d.LineSend[1] = Vertical(7380 + dx, 3855, 7650);
  d.LineChai = Horizontal(6885, 7980 + dx, 11535 + dx);
  // The chain line at 6885 lies between the master-effect lines, so one leg goes up to 6345 and
  // the other down to 7650. This is direction 0, matching the default ChainTag and ChainCaption.
  d.LineChain[0] = Vertical(7980 + dx, 6885, 6345);
  d.LineChain[1] = Vertical(11535 + dx, 6885, 7650);
  SetChainLegs(d);
  return d;
}

RoutingDiagram MakeFlowDiagram(int rows) {
  RoutingDiagram d;
  d.flow = true;
  d.rows = rows;
  const bool seq = rows > 8;
  const int rowPitch = seq ? 345 : 375;
  // The sequencer's window: everything right of the connectors 780 further
  // right, the buses below its sixteen rows.
  const int dx = seq ? 780 : 0;
  // Sixteen rows end at 330 + 345 * 15 = 5505, beyond the first input bus at 4410; the shift puts
  // that bus at 7065.
  const int busDy = seq ? 2655 : 0;
  const int outDy = seq ? 2625 : 0;
  const int mfxDy = seq ? 2580 : 0;
  const int labelLeft = 4020 + dx;
  for (int i = 0; i < rows; ++i) {
    const int y = 330 + rowPitch * i;
    d.LineLR.push_back(Horizontal(y, 690, labelLeft - 60));
    // The 90 step gives each row its own x, so drops from different rows never lie on top of each
    // other. The last of sixteen is at 4635, still left of the idle row end at 4740.
    d.LineBUS.push_back(Vertical(3285 + 90 * i, y, y));
    d.BusLabelLeft.push_back(labelLeft);
  }
  d.ShBus.resize(static_cast<std::size_t>(2 * rows));
  for (int i = 0; i < rows; ++i) {
    const int y = 330 + rowPitch * i;
    // A marker is 90 wide and 120 high, so it touches the label's left edge and is centred on the
    // row line.
    PlaceRowMarkers(d, i, labelLeft - 90, y - 60, y - 60);
  }

  const int inputY[5] = {4410, 4695, 4950, 5220, 5475};
  const int inputEnd[5] = {9135, 9240, 9345, 9450, 9555};
  const int lrX = 9780 + dx;
  // The vertical L/R bus stops level with the fifth input bus, where LineLRBUSx carries it on to
  // the right.
  const int lrFoot = inputY[4] + busDy;
  d.LineLRBUS = Vertical(lrX, 75, lrFoot);
  d.LineLRBUSx = Horizontal(lrFoot, lrX, 9915 + dx);
  for (int k = 0; k < 5; ++k) {
    const int y = inputY[k] + busDy;
    d.LineiBUS[static_cast<std::size_t>(k)] = Horizontal(y, 0, inputEnd[k] + dx);
    d.LineIFXBUS[static_cast<std::size_t>(k)] = {inputEnd[k] + dx, y, inputEnd[k] + dx, y, true};
    PlaceEffectMarkers(d, k, inputEnd[k] + dx - 45, y - 60, y - 60);
  }
  const int outputY[4] = {5745, 6015, 6285, 6555};
  for (int j = 0; j < 4; ++j)
    d.LineIND[static_cast<std::size_t>(j)] = Horizontal(outputY[j] + outDy, 0, 9915 + dx);
  // The drops start 105 below the last row: 3060 for eight rows, 5610 for sixteen. Both are above
  // the first master-effect line, at 3300 and 5880.
  const int rowsFoot = 330 + rowPitch * (rows - 1) + 105;
  d.LineMFX[0] = Horizontal(3300 + mfxDy, 4830 + dx, 8475 + dx);
  d.LineMFX[1] = Horizontal(3900 + mfxDy, 5280 + dx, 8475 + dx);
  d.LineSend[0] = Vertical(4830 + dx, rowsFoot, 3300 + mfxDy);
  d.LineSend[1] = Vertical(5280 + dx, rowsFoot, 3900 + mfxDy);
  // The flow layout places no send buses, so these two keep zero coordinates and must stay hidden.
  d.LineSend[2].visible = false;
  d.LineSend[3].visible = false;
  const int chainY = 3600 + mfxDy;
  d.LineChai = Horizontal(chainY, 5880 + dx, 8175 + dx);
  d.LineChain[0] = Vertical(5880 + dx, chainY, 3300 + mfxDy);
  d.LineChain[1] = Vertical(8175 + dx, chainY, 3900 + mfxDy);
  SetChainLegs(d);
  return d;
}

void SetBusLines(RoutingDiagram& d, int row, int bus) {
  if (row < 0 || row >= d.rows || bus < 0 || bus > 13) return;
  DiagramLine& connector = d.LineBUS[static_cast<std::size_t>(row)];
  const int x = connector.x1;
  // The height the connector drops to, and the two marker heights.
  int drop = 0, first = 0, second = 0;
  bool dropped = true;
  switch (bus) {
    case 0:
    case 13:
      dropped = false;
      break;
    case 1:
      // Only the mixer's L/R bus has a height to drop to. In the flow layout y1 is merely the top
      // of a vertical line, and the bus 1 branch below uses its x instead.
      dropped = !d.flow;
      drop = d.LineLRBUS.y1;
      first = second = drop - 60;
      break;
    case 11:
    case 12: {
      // A pair draws one connector down to the lower output and puts a marker on each. Bus 12 in
      // the mixer drops to 12720, with marker tops at 12390 and 12660.
      const int lower = bus == 11 ? 1 : 3;
      drop = OutputY(d, lower);
      first = OutputY(d, lower - 1) - 60;
      second = drop - 60;
      break;
    }
    default:
      // Buses 2-6 become input index 0-4 and buses 7-10 output index 0-3. Bus 4 in the mixer gives
      // input 2, a drop to 9975 and markers at 9915.
      drop = bus <= 6 ? InputBusY(d, bus - 2) : OutputY(d, bus - 7);
      first = second = drop - 60;
      break;
  }
  if (!d.flow) {
    const int y0 = connector.y1;
    connector.y2 = dropped ? drop : y0;
    if (dropped)
      PlaceRowMarkers(d, row, x - 30, first, second);
    else
      PlaceRowMarkers(d, row, x - 30, y0 + 60, y0 + 60);
    return;
  }
  DiagramLine& line = d.LineLR[static_cast<std::size_t>(row)];
  const int y = line.y1;
  const int labelLeft = d.BusLabelLeft[static_cast<std::size_t>(row)];
  if (bus == 0 || bus == 13) {
    // Back to the state MakeFlowDiagram leaves: the row line stops short of the label and the
    // connector has no length.
    line.x2 = labelLeft - 60;
    connector.y2 = y;
    PlaceRowMarkers(d, row, labelLeft - 90, y - 60, y - 60);
  } else if (bus == 1) {
    // The row line itself reaches the L/R bus, so the connector is folded away in case an earlier
    // bus had dropped it.
    line.x2 = d.LineLRBUS.x1;
    connector.y2 = y;
    PlaceRowMarkers(d, row, d.LineLRBUS.x1 - 60, y - 60, y - 60);
  } else {
    line.x2 = labelLeft;
    connector.y2 = drop;
    PlaceRowMarkers(d, row, x - 45, first, second);
  }
}

void SetIFXLines(RoutingDiagram& d, int effect, int bus) {
  if (effect < 0 || effect > 4 || bus < 0 || bus > 7) return;
  DiagramLine& out = d.LineIFXBUS[static_cast<std::size_t>(effect)];
  const int x1 = out.x1, y1 = out.y1;
  switch (bus) {
    case 0:
      if (d.flow) {
        // The output runs sideways to the vertical L/R bus in the flow layout, and straight down
        // to the horizontal one in the mixer. The markers follow the free end, so one call serves
        // both.
        out.x2 = d.LineLRBUS.x1;
        out.y2 = y1;
      } else {
        out.x2 = x1;
        out.y2 = d.LineLRBUS.y1;
      }
      PlaceEffectMarkers(d, effect, out.x2 - 45, out.y2 - 60, out.y2 - 60);
      break;
    case 5:
    case 6: {
      const int lower = bus == 5 ? 1 : 3;
      out.x2 = x1;
      out.y2 = OutputY(d, lower);
      PlaceEffectMarkers(d, effect, x1 - 45, OutputY(d, lower - 1) - 60, out.y2 - 60);
      break;
    }
    case 7:
      out.x2 = x1;
      out.y2 = y1;
      PlaceEffectMarkers(d, effect, x1 - 45, y1 - 60, y1 - 60);
      break;
    default:
      out.x2 = x1;
      // Buses 1-4 are outputs 1-4, index 0-3.
      out.y2 = OutputY(d, bus - 1);
      PlaceEffectMarkers(d, effect, x1 - 45, out.y2 - 60, out.y2 - 60);
      break;
  }
}

void SetChainOn(RoutingDiagram& d, bool visible) {
  // Only visibility changes, so the direction set by SetChainValue survives hiding and showing the
  // chain.
  d.LineChai.visible = visible;
  d.LineChain[0].visible = visible;
  d.LineChain[1].visible = visible;
  d.ShChainI[0].visible = visible;
  d.ShChainI[1].visible = visible;
}

void SetChainValue(RoutingDiagram& d, int direction) {
  if (direction == 0 || direction == 1) {
    // `first` is the master-effect line that leg 0 ends on; leg 1 takes the other. With direction
    // 1 in the mixer, leg 0 ends at 7650 and leg 1 at 6345. The legs keep their x, so only the
    // marker tops move.
    const int first = direction == 0 ? 0 : 1;
    d.LineChain[0].y2 = d.LineMFX[static_cast<std::size_t>(first)].y1;
    d.LineChain[1].y2 = d.LineMFX[static_cast<std::size_t>(1 - first)].y1;
    d.ShChainI[0].top = d.LineChain[0].y2 - 45;
    d.ShChainI[1].top = d.LineChain[1].y2 - 45;
    d.ChainTag = direction == 0 ? "0" : "1";
    d.ChainCaption = direction == 0 ? "1->2" : "2->1";
    return;
  }
  d.ChainTag = std::to_string(direction);
  d.ChainCaption = "2->1";
}

}  // namespace pel
