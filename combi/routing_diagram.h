// The routing drawn on the mixer and signal-flow windows: where each timbre
// or track goes (its bus), where each insert effect sends its output, and how
// the master-effect chain runs. Pure geometry in twips (15 a pixel); the
// windows paint it (combi/ui/routing_view.h).
//
// Timbre/track bus values: 0 drum kit, 1 L/R, 2-6 insert effect 1-5, 7-10
// output 1-4, 11 outputs 1/2, 12 outputs 3/4, 13 off. Insert-effect bus
// values: 0 L/R, 1-4 output 1-4, 5 outputs 1/2, 6 outputs 3/4, 7 off. Any
// other value leaves the drawing as it was.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace pel {

struct DiagramLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool visible = true;
  bool operator==(const DiagramLine&) const = default;
};

struct DiagramMarker {
  int left = 0, top = 0;
  bool visible = true;
  bool operator==(const DiagramMarker&) const = default;
};

inline constexpr int kMarkerWidth = 90;
inline constexpr int kMarkerHeight = 120;

struct RoutingDiagram {
  bool flow = false;  // a signal-flow window, else a mixer
  int rows = 8;       // 8 timbres, or 16 tracks

  // Per row: the row line (flow windows only) and the connector to the bus.
  std::vector<DiagramLine> LineLR;
  std::vector<DiagramLine> LineBUS;
  std::vector<DiagramMarker> ShBus;  // 2 per row: row and row + rows
  std::vector<int> BusLabelLeft;     // flow: left edge of each row's bus label

  DiagramLine LineLRBUS, LineLRBUSx;
  std::array<DiagramLine, 5> LineiBUS;    // input buses of insert effects 1-5
  std::array<DiagramLine, 5> LineIFXBUS;  // their output lines
  std::array<DiagramMarker, 10> ShBusI;   // 2 per insert effect: k and k + 5
  std::array<DiagramLine, 4> LineIND;     // individual outputs 1-4
  std::array<DiagramLine, 2> LineMFX;
  std::array<DiagramLine, 4> LineSend;  // 0, 1 the drops to the master effects; 2, 3 the send buses
  DiagramLine LineChai;
  std::array<DiagramLine, 2> LineChain;  // the legs; (x2, y2) is the free end
  std::array<DiagramMarker, 2> ShChainI;
  std::string ChainTag = "0";
  std::string ChainCaption = "1->2";

  // The height of the L/R bus (mixer) or its x (flow).
  int LrBusPlace() const { return flow ? LineLRBUS.x1 : LineLRBUS.y1; }
};

// The diagrams as the windows load them, every connector at zero length.
RoutingDiagram MakeMixerDiagram(int rows);
RoutingDiagram MakeFlowDiagram(int rows);

void SetBusLines(RoutingDiagram& d, int row, int bus);
void SetIFXLines(RoutingDiagram& d, int effect, int bus);
void SetChainOn(RoutingDiagram& d, bool visible);
// Direction 0 runs MFX 1 -> 2, 1 runs 2 -> 1; any other value only sets the
// tag (caption "2->1").
void SetChainValue(RoutingDiagram& d, int direction);

}  // namespace pel
