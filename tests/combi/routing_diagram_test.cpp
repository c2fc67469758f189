#include "combi/routing_diagram.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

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
  const Case cases[] = {
      {0, 8325, 8385, 8385},     {13, 8325, 8385, 8385},    {1, 11610, 11550, 11550},
      {2, 8685, 8625, 8625},     {6, 11250, 11190, 11190},  {7, 11910, 11850, 11850},
      {10, 12720, 12660, 12660}, {11, 12180, 11850, 12120}, {12, 12720, 12390, 12660},
  };
  for (const Case& k : cases) {
    SetBusLines(d, 2, k.bus);
    EXPECT_EQ(d.LineBUS[2].y2, k.end) << k.bus;
    EXPECT_EQ(d.ShBus[2].top, k.first) << k.bus;
    EXPECT_EQ(d.ShBus[10].top, k.second) << k.bus;
    EXPECT_EQ(d.ShBus[2].left, 1890);
  }
  const RoutingDiagram before = d;
  SetBusLines(d, 2, 14);
  SetBusLines(d, 8, 1);
  EXPECT_TRUE(Same(d, before));
}

TEST(RoutingDiagram, FlowBusesOfRowTwo) {
  RoutingDiagram d = MakeFlowDiagram(8);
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
  SetBusLines(d, 2, 0);
  EXPECT_TRUE(Same(d, off));
  EXPECT_EQ(d.LineLR[2].x2, label - 60);
  EXPECT_EQ(d.ShBus[2].left, label - 90);
}

TEST(RoutingDiagram, InsertEffectOutputs) {
  for (bool flow : {false, true}) {
    RoutingDiagram d = flow ? MakeFlowDiagram(8) : MakeMixerDiagram(8);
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
    EXPECT_EQ(d.ShBusI[1].top, d.LineIND[0].y1 - 60);
    EXPECT_EQ(d.ShBusI[6].top, d.LineIND[1].y1 - 60);
    SetIFXLines(d, 1, 3);
    EXPECT_EQ(d.LineIFXBUS[1].y2, d.LineIND[2].y1);
    SetIFXLines(d, 1, 7);  // off: a point at the end of the input bus
    EXPECT_EQ(d.LineIFXBUS[1].x2, start.x1);
    EXPECT_EQ(d.LineIFXBUS[1].y2, start.y1);
    const RoutingDiagram before = d;
    SetIFXLines(d, 1, 8);
    SetIFXLines(d, 5, 0);
    EXPECT_TRUE(Same(d, before));
  }
}

TEST(RoutingDiagram, SequencerTrackMarkersAreTheirOwn) {
  for (bool flow : {false, true}) {
    RoutingDiagram d = flow ? MakeFlowDiagram(16) : MakeMixerDiagram(16);
    ASSERT_EQ(d.ShBus.size(), 32u);
    SetBusLines(d, 7, 2);
    SetBusLines(d, 15, 11);
    EXPECT_EQ(d.ShBus[15].top, d.LineIND[0].y1 - 60);
    EXPECT_EQ(d.ShBus[31].top, d.LineIND[1].y1 - 60);
    EXPECT_EQ(d.ShBus[7].top, d.LineiBUS[0].y1 - 60);
    EXPECT_EQ(d.ShBus[23].top, d.LineiBUS[0].y1 - 60);
    if (flow) {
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
    EXPECT_EQ(d.LineChain[0].y2, d.LineMFX[1].y1);
    EXPECT_EQ(d.LineChain[1].y2, d.LineMFX[0].y1);
    EXPECT_EQ(d.ShChainI[0].top, d.LineMFX[1].y1 - 45);
    EXPECT_EQ(d.ShChainI[0].left, first.ShChainI[0].left);
    EXPECT_EQ(d.ChainCaption, "2->1");
    SetChainValue(d, 0);
    EXPECT_TRUE(Same(d, first));
    EXPECT_EQ(d.ChainTag, "0");
    EXPECT_EQ(d.ChainCaption, "1->2");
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
