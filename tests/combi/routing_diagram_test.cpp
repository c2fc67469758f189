/*
 * Checks the line and marker coordinates of the routing drawings in the mixer and flow windows,
 * with 8 or 16 rows. A Make call builds a drawing, and the Set calls then move its bus,
 * insert-effect and chain parts in place. The first tests pin chosen cases to literal coordinates;
 * the table tests work out the expected place for every bus, row and window. Same shows that a
 * refused value moved nothing or that a setting was undone.
 */
#include "combi/routing_diagram.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

// Compares the lines and markers the Set calls move, but not the chain's tag or caption. Two
// drawings can therefore be the same here while their captions differ, as the chain test relies
// on.
bool Same(const RoutingDiagram& a, const RoutingDiagram& b) {
  return a.LineLR == b.LineLR && a.LineBUS == b.LineBUS && a.ShBus == b.ShBus && a.LineIFXBUS == b.LineIFXBUS &&
         a.ShBusI == b.ShBusI && a.LineChain == b.LineChain && a.ShChainI == b.ShChainI;
}

TEST(RoutingDiagram, MixerBusesOfStripTwo) {
  RoutingDiagram d = MakeMixerDiagram(8);
  const auto& c = d.LineBUS[2];
  EXPECT_EQ(c.x1, 1920);
  struct Case {
    int bus, end, first, second;
  };
  // Each case gives the connector's end and the tops of its two markers. A marker's top is 60
  // above the height it marks: bus 1 ends at 11610 with markers at 11550. Bus 11 feeds two
  // outputs, so its markers part, at 11850 and 12120.
  const Case cases[] = {
      {0, 8325, 8385, 8385},     {13, 8325, 8385, 8385},    {1, 11610, 11550, 11550},
      {2, 8685, 8625, 8625},     {6, 11250, 11190, 11190},  {7, 11910, 11850, 11850},
      {10, 12720, 12660, 12660}, {11, 12180, 11850, 12120}, {12, 12720, 12390, 12660},
  };
  for (const Case& k : cases) {
    SetBusLines(d, 2, k.bus);
    EXPECT_EQ(d.LineBUS[2].y2, k.end) << k.bus;
    EXPECT_EQ(d.ShBus[2].top, k.first) << k.bus;
    // Second markers follow all the first ones, so row 2 of 8 has its pair at 2 + 8 = 10.
    EXPECT_EQ(d.ShBus[10].top, k.second) << k.bus;
    EXPECT_EQ(d.ShBus[2].left, 1890);
  }
  const RoutingDiagram before = d;
  // Bus 14 is past the last bus and row 8 past the last of eight rows; both calls must leave the
  // drawing alone.
  SetBusLines(d, 2, 14);
  SetBusLines(d, 8, 1);
  EXPECT_TRUE(Same(d, before));
}

TEST(RoutingDiagram, FlowBusesOfRowTwo) {
  RoutingDiagram d = MakeFlowDiagram(8);
  // Row 2 lies at 330 + 2 * 375 = 1080, and its connector at 3285 + 2 * 90 = 3465.
  const int y = d.LineLR[2].y1;
  EXPECT_EQ(y, 1080);
  const int x = d.LineBUS[2].x1;
  EXPECT_EQ(x, 3465);
  const int label = d.BusLabelLeft[2];

  SetBusLines(d, 2, 1);  // straight across to the L/R bus
  EXPECT_EQ(d.LineLR[2].x2, 9780);
  EXPECT_EQ(d.LineBUS[2].y2, y);
  EXPECT_EQ(d.ShBus[2].left, 9720);

  SetBusLines(d, 2, 4);  // to insert effect 3's input bus
  // For a bus below the rows, the row's line stops at the label and the connector drops from
  // there. On the L/R bus the row's line runs on to 9780 and the connector has no height.
  EXPECT_EQ(d.LineLR[2].x2, label);
  EXPECT_EQ(d.LineBUS[2].y2, 4950);
  EXPECT_EQ(d.ShBus[2].left, x - 45);
  EXPECT_EQ(d.ShBus[2].top, 4890);

  SetBusLines(d, 2, 12);
  EXPECT_EQ(d.LineBUS[2].y2, 6555);
  EXPECT_EQ(d.ShBus[2].top, 6225);
  EXPECT_EQ(d.ShBus[10].top, 6495);

  SetBusLines(d, 2, 13);
  const RoutingDiagram off = d;
  // Buses 13 and 0 are both drawn as off, so going from one to the other changes nothing.
  SetBusLines(d, 2, 0);
  EXPECT_TRUE(Same(d, off));
  EXPECT_EQ(d.LineLR[2].x2, label - 60);
  EXPECT_EQ(d.ShBus[2].left, label - 90);
}

TEST(RoutingDiagram, InsertEffectOutputs) {
  for (bool flow : {false, true}) {
    RoutingDiagram d = flow ? MakeFlowDiagram(8) : MakeMixerDiagram(8);
    // A copy, because SetIFXLines moves the end of this very line while its start is still needed
    // for comparison.
    const DiagramLine start = d.LineIFXBUS[1];
    SetIFXLines(d, 1, 0);
    if (flow) {
      EXPECT_EQ(d.LineIFXBUS[1].y2, start.y1);  // horizontal to the L/R bus
      EXPECT_EQ(d.LineIFXBUS[1].x2, d.LineLRBUS.x1);
    } else {
      EXPECT_EQ(d.LineIFXBUS[1].x2, start.x1);
      EXPECT_EQ(d.LineIFXBUS[1].y2, 11610);
    }
    EXPECT_EQ(d.ShBusI[1].left, d.LineIFXBUS[1].x2 - 45);
    SetIFXLines(d, 1, 5);
    EXPECT_EQ(d.LineIFXBUS[1].y2, d.LineIND[1].y1);
    // Bus 5 is an output pair: the line goes down to the second output, with one marker on each.
    // The second marker of effect 1 is at 1 + 5 = 6, as there are five insert effects.
    EXPECT_EQ(d.ShBusI[1].top, d.LineIND[0].y1 - 60);
    EXPECT_EQ(d.ShBusI[6].top, d.LineIND[1].y1 - 60);
    SetIFXLines(d, 1, 3);
    EXPECT_EQ(d.LineIFXBUS[1].y2, d.LineIND[2].y1);
    SetIFXLines(d, 1, 7);  // off: a point at the end of the input bus
    EXPECT_EQ(d.LineIFXBUS[1].x2, start.x1);
    EXPECT_EQ(d.LineIFXBUS[1].y2, start.y1);
    const RoutingDiagram before = d;
    // Bus 8 and effect 5 are each one past the end of their range.
    SetIFXLines(d, 1, 8);
    SetIFXLines(d, 5, 0);
    EXPECT_TRUE(Same(d, before));
  }
}

TEST(RoutingDiagram, SequencerTrackMarkersAreTheirOwn) {
  for (bool flow : {false, true}) {
    RoutingDiagram d = flow ? MakeFlowDiagram(16) : MakeMixerDiagram(16);
    ASSERT_EQ(d.ShBus.size(), 32u);
    // Rows 7 and 15 are chosen because a second marker placed 8 further on, as with eight rows,
    // would land on 15 and overwrite that track's own first marker. With 16 rows the pairs are 7
    // with 23 and 15 with 31.
    SetBusLines(d, 7, 2);
    SetBusLines(d, 15, 11);
    EXPECT_EQ(d.ShBus[15].top, d.LineIND[0].y1 - 60);
    EXPECT_EQ(d.ShBus[31].top, d.LineIND[1].y1 - 60);
    EXPECT_EQ(d.ShBus[7].top, d.LineiBUS[0].y1 - 60);
    EXPECT_EQ(d.ShBus[23].top, d.LineiBUS[0].y1 - 60);
    if (flow) {
      // Sixteen rows are set closer together, 345 apart instead of 375.
      EXPECT_EQ(d.LineLR[1].y1 - d.LineLR[0].y1, 345);
    }
  }
  EXPECT_EQ(MakeFlowDiagram(16).LineLRBUS.x1, 10560);
  EXPECT_EQ(MakeFlowDiagram(16).LineiBUS[0].y1, 7065);
  EXPECT_EQ(MakeFlowDiagram(16).LineiBUS[4].y1, 8130);
  EXPECT_EQ(MakeFlowDiagram(16).LineIND[3].y1, 9180);
  EXPECT_EQ(MakeFlowDiagram(16).LineChai.y1, 6180);
}

TEST(RoutingDiagram, ChainDirectionAndVisibility) {
  for (bool flow : {false, true}) {
    RoutingDiagram d = flow ? MakeFlowDiagram(8) : MakeMixerDiagram(8);
    const RoutingDiagram first = d;
    SetChainValue(d, 1);
    // Direction 1 crosses the two legs: the first ends at the second master effect and the second
    // at the first. The markers change height with them but keep their left edge.
    EXPECT_EQ(d.LineChain[0].y2, d.LineMFX[1].y1);
    EXPECT_EQ(d.LineChain[1].y2, d.LineMFX[0].y1);
    EXPECT_EQ(d.ShChainI[0].top, d.LineMFX[1].y1 - 45);
    EXPECT_EQ(d.ShChainI[0].left, first.ShChainI[0].left);
    EXPECT_EQ(d.ChainCaption, "2->1");
    SetChainValue(d, 0);
    EXPECT_TRUE(Same(d, first));
    EXPECT_EQ(d.ChainTag, "0");
    EXPECT_EQ(d.ChainCaption, "1->2");
    // Of the values tried, only 1 crosses the legs and only 0 is captioned "1->2". So 5 keeps the
    // straight legs, takes the caption "2->1" and stays in the tag as it is.
    SetChainValue(d, 5);
    EXPECT_TRUE(Same(d, first));
    EXPECT_EQ(d.ChainTag, "5");
    EXPECT_EQ(d.ChainCaption, "2->1");
    SetChainOn(d, false);
    EXPECT_FALSE(d.LineChain[0].visible);
    EXPECT_FALSE(d.ShChainI[1].visible);
    EXPECT_FALSE(d.LineChai.visible);
  }
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// Every timbre bus 0-14 on every row of the four windows: where the
// connector ends and where the two markers sit, by the bus tables.
TEST(RoutingDiagramTable, EveryBusOfEveryRowOfTheFourWindows) {
  for (bool flow : {false, true})
    for (int rows : {8, 16}) {
      SCOPED_TRACE(std::string(flow ? "flow " : "mixer ") + std::to_string(rows));
      for (int row = 0; row < rows; ++row)
        for (int bus = 0; bus <= 14; ++bus) {
          RoutingDiagram d = flow ? MakeFlowDiagram(rows) : MakeMixerDiagram(rows);
          // Starting from bus 3 shows that each bus sets all its parts anew instead of relying on
          // a fresh drawing. It also gives bus 14 a state that must survive.
          SetBusLines(d, row, 3);  // something else drawn first
          const RoutingDiagram before = d;
          SetBusLines(d, row, bus);
          const auto r = static_cast<std::size_t>(row);
          const DiagramLine& c = d.LineBUS[r];
          const DiagramMarker& a = d.ShBus[r];
          const DiagramMarker& b = d.ShBus[r + static_cast<std::size_t>(rows)];
          const int x = c.x1, y0 = c.y1;
          // Heights are read from the drawing itself, so the checks below hold for all four
          // windows without a table for each.
          auto out = [&](int j) { return d.LineIND[static_cast<std::size_t>(j)].y1; };
          auto input = [&](int k) { return d.LineiBUS[static_cast<std::size_t>(k)].y1; };
          if (bus == 14) {
            EXPECT_TRUE(Same(d, before)) << row;
            continue;
          }
          // The height the connector drops to and the two marker heights.
          int end = y0, first = 0, second = 0;
          // Buses 2-6 go to the five insert-effect inputs and 7-10 to the four single outputs; 11
          // and 12 are output pairs that end at the lower line.
          if (bus >= 2 && bus <= 6) end = first = second = input(bus - 2);
          if (bus >= 7 && bus <= 10) end = first = second = out(bus - 7);
          // The commas keep the three assignments in one statement, so the condition covers all of
          // them.
          if (bus == 11) end = out(1), first = out(0), second = out(1);
          if (bus == 12) end = out(3), first = out(2), second = out(3);
          if (!flow) {
            EXPECT_EQ(c.x1, 360 + 780 * row);
            EXPECT_EQ(y0, 8325);
            // Only the mixer needs a height for bus 1, since the flow window draws the L/R bus as
            // a vertical line and has its own branch below.
            if (bus == 1) end = first = second = 11610;
            if (bus == 0 || bus == 13) {
              EXPECT_EQ(c.y2, y0) << row << " " << bus;
              // An unconnected strip has its marker 60 below the starting point, while a connected
              // one has it 60 above the line it meets.
              EXPECT_EQ(a.top, y0 + 60);
            } else {
              EXPECT_EQ(c.y2, end) << row << " " << bus;
              EXPECT_EQ(a.top, first - 60) << row << " " << bus;
              EXPECT_EQ(b.top, second - 60) << row << " " << bus;
            }
            EXPECT_EQ(a.left, x - 30);
            EXPECT_EQ(b.left, x - 30);
            continue;
          }
          const DiagramLine& line = d.LineLR[r];
          const int L = d.BusLabelLeft[r];
          EXPECT_EQ(x, 3285 + 90 * row);
          // With 8 rows the last line is at 330 + 7 * 375 = 2955, with 16 rows at 330 + 15 * 345 =
          // 5505.
          EXPECT_EQ(line.y1, 330 + (rows == 8 ? 375 : 345) * row);
          if (bus == 0 || bus == 13) {
            // Off is drawn as a row line that stops 60 short of the label, with both markers on
            // its end, 30 further left.
            EXPECT_EQ(line.x2, L - 60);
            EXPECT_EQ(c.y2, line.y1);
            EXPECT_EQ(a.left, L - 90);
            EXPECT_EQ(a.top, line.y1 - 60);
            EXPECT_EQ(b, a);
          } else if (bus == 1) {
            EXPECT_EQ(line.x2, rows == 8 ? 9780 : 10560);
            EXPECT_EQ(c.y2, line.y1);
            EXPECT_EQ(a.left, line.x2 - 60);
            EXPECT_EQ(a.top, line.y1 - 60);
            EXPECT_EQ(b, a);
          } else {
            EXPECT_EQ(line.x2, L) << row << " " << bus;
            EXPECT_EQ(c.y2, end) << row << " " << bus;
            EXPECT_EQ(a.left, x - 45);
            EXPECT_EQ(a.top, first - 60) << row << " " << bus;
            EXPECT_EQ(b.left, x - 45);
            EXPECT_EQ(b.top, second - 60) << row << " " << bus;
          }
        }
    }
}

// Every insert-effect bus 0-8 of the five effects in the four windows.
TEST(RoutingDiagramTable, EveryInsertEffectBus) {
  for (bool flow : {false, true})
    for (int rows : {8, 16})
      for (int k = 0; k < 5; ++k)
        for (int bus = 0; bus <= 8; ++bus) {
          RoutingDiagram d = flow ? MakeFlowDiagram(rows) : MakeMixerDiagram(rows);
          // Bus 2 is drawn first so that every later bus must replace its coordinates, and so that
          // the refused bus 8 has something to keep.
          SetIFXLines(d, k, 2);
          const RoutingDiagram before = d;
          SetIFXLines(d, k, bus);
          const auto u = static_cast<std::size_t>(k);
          const DiagramLine& o = d.LineIFXBUS[u];
          const DiagramMarker& a = d.ShBusI[u];
          const DiagramMarker& b = d.ShBusI[u + 5];
          // The output line starts where the effect's own input bus ends, whichever bus is chosen.
          EXPECT_EQ(o.x1, d.LineiBUS[u].x2);
          EXPECT_EQ(o.y1, d.LineiBUS[u].y1);
          auto out = [&](int j) { return d.LineIND[static_cast<std::size_t>(j)].y1; };
          if (bus == 8) {
            EXPECT_TRUE(Same(d, before));
            continue;
          }
          // These starting values already describe bus 7, off: a line of no length with both
          // markers at its start. The branches below change only what differs for the other buses.
          int endX = o.x1, endY = o.y1, first = o.y1, second = o.y1, markerX = o.x1;
          if (bus == 0) {
            // Bus 0 is L/R here, unlike on the rows, where it means off. The flow window reaches
            // it sideways, the mixer by going down to 11610.
            if (flow) endX = markerX = d.LineLRBUS.x1;
            else endY = first = second = 11610;
          } else if (bus <= 4) {
            endY = first = second = out(bus - 1);
          } else if (bus == 5) {
            endY = second = out(1), first = out(0);
          } else if (bus == 6) {
            endY = second = out(3), first = out(2);
          }
          EXPECT_EQ(o.x2, endX) << flow << " " << k << " " << bus;
          EXPECT_EQ(o.y2, endY) << flow << " " << k << " " << bus;
          EXPECT_EQ(a.left, markerX - 45);
          EXPECT_EQ(a.top, first - 60) << flow << " " << k << " " << bus;
          EXPECT_EQ(b.left, markerX - 45);
          EXPECT_EQ(b.top, second - 60) << flow << " " << k << " " << bus;
        }
}

// Chain on and off, directions 0, 1 and 5, in the four windows.
TEST(RoutingDiagramTable, ChainInTheFourWindows) {
  for (bool flow : {false, true})
    for (int rows : {8, 16}) {
      RoutingDiagram d = flow ? MakeFlowDiagram(rows) : MakeMixerDiagram(rows);
      // Setting the direction leaves the master effect lines where they are, so their heights can
      // be taken once before the loop.
      const int mfx1 = d.LineMFX[0].y1, mfx2 = d.LineMFX[1].y1;
      struct Case {
        int direction, leg0, leg1;
        const char *tag, *caption;
      };
      // The order matters: 0 comes after 1 and must uncross the legs, and 5 must then leave them
      // straight.
      for (const Case& c : {Case{1, mfx2, mfx1, "1", "2->1"}, Case{0, mfx1, mfx2, "0", "1->2"},
                            Case{5, mfx1, mfx2, "5", "2->1"}}) {
        SetChainValue(d, c.direction);
        EXPECT_EQ(d.LineChain[0].y2, c.leg0);
        EXPECT_EQ(d.LineChain[1].y2, c.leg1);
        EXPECT_EQ(d.LineChain[0].y1, d.LineChai.y1);
        EXPECT_EQ(d.ShChainI[0].top, c.leg0 - 45);
        EXPECT_EQ(d.ShChainI[1].top, c.leg1 - 45);
        EXPECT_EQ(d.ChainTag, c.tag);
        EXPECT_EQ(d.ChainCaption, c.caption);
      }
      // Hiding comes first, so the second pass proves that the lines and markers really come back.
      for (bool on : {false, true}) {
        SetChainOn(d, on);
        for (const DiagramLine* l : {&d.LineChai, &d.LineChain[0], &d.LineChain[1]}) EXPECT_EQ(l->visible, on);
        EXPECT_EQ(d.ShChainI[0].visible, on);
        EXPECT_EQ(d.ShChainI[1].visible, on);
      }
    }
  // The chain line of each window.
  EXPECT_EQ(MakeMixerDiagram(8).LineChai.y1, 6885);
  EXPECT_EQ(MakeFlowDiagram(8).LineChai.y1, 3600);
  EXPECT_EQ(MakeFlowDiagram(8).LineChain[0].x1, 5880);
  EXPECT_EQ(MakeFlowDiagram(8).LineChain[1].x1, 8175);
}

}  // namespace
}  // namespace pel
