// The signal-flow windows: "Combination Signal Flow" (Cmb_Flow) and
// "Sequencer Signal Flow" (Seq_Flow). They draw how the timbres or tracks
// reach the insert effects, the master effects and the outputs, with every
// routing value written beside its line as a label. A click on a value label
// shows one shared slider (Slid) beside it, aimed at that value; a
// double-click lays a text box (TextCnt) over the label, and every change of
// its text is sent at once. A click on the background hides both.
//
// Like the mixer, the window keeps no data of its own: showing it fills it
// from the edit buffer, and the update road writes the labels and redraws
// the routing while it is loaded.
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "app/ui/frame_window.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "combi/combi_view.h"
#include "combi/mixer_flow.h"
#include "combi/routing_diagram.h"

class QLineEdit;

namespace pel {

class Application;
class RoutingView;

class FlowWindow : public QWidget, public FrameWindow, public CombiView {
  Q_OBJECT
 public:
  FlowWindow(Application& app, bool song, QWidget* parent = nullptr);
  ~FlowWindow() override;

  bool IsSong() const { return song_; }
  int Rows() const { return song_ ? 16 : 8; }

  // CombiView.
  void SetText(CombiCtl c, int index, const std::string& text) override;
  void SetToolTip(CombiCtl c, int index, const std::string& text) override;
  void SetValue(CombiCtl c, int index, int value) override;
  void SetPicture(CombiCtl c, int index, Pictures set, int state) override;
  void DrawBusLines(int channel, int bus) override { SetBusLines(channel, bus); }
  void DrawIfxBusLines(int slot, int bus) override { SetIFXLines(slot, bus); }
  void DrawChain(bool on) override { SetChainOn(on); }
  void DrawChainDirection(int direction) override { SetChainValue(direction); }
  void Act(CombiAction a) override;

  // Public members.
  // UpdateCMBFlow / UpdateSEQFlow: fills every label from the buffer.
  void UpdateFlow();
  void SetBusLines(int row, int bus);
  void SetIFXLines(int effect, int bus);
  void SetChainOn(bool visible);
  void SetChainValue(int direction);

  // Events.
  void LabelClicked(CombiCtl label, int index);
  void LabelDoubleClicked(CombiCtl label, int index);
  void BackgroundPressed();

  // The value label of a family (iLev, iPan, iBus, iSend1, iSend2, iPanIFX1,
  // iSendI1, iSendI2, iBusIFX, iReturn, iChainSig, iChainLev, iInst, iIFX,
  // iChainP); null for another control or index.
  ValueLabel* Label(CombiCtl c, int index) const;
  SwitchImage* ParS(int k) const { return parS_[static_cast<std::size_t>(k)]; }
  SwitchImage* ParChJ(int k) const { return parChJ_[static_cast<std::size_t>(k)]; }
  SwitchImage* ParCH() const { return parCH_; }
  ValueSlider* Slid() const { return slid_; }
  QLineEdit* TextCnt() const { return textCnt_; }
  QWidget* Background() const { return background_; }
  // The slider's target: (mix change code, index).
  int TargetCode() const { return target_.Code; }
  int TargetIndex() const { return target_.Index; }
  const RoutingDiagram& Diagram() const { return diagram_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void Activated();
  bool Applying() const;
  WindowId Id() const;
  void SliderChanged(int value);
  void TextChanged();
  std::optional<FlowSlider> Click(CombiCtl label, int index);

  Application& app_;
  bool song_;
  InterfacePictures pictures_;
  RoutingDiagram diagram_;
  QWidget* background_ = nullptr;
  RoutingView* routing_ = nullptr;
  FlowSlider target_;
  bool skipClick_ = false;  // the release that ends a double-click

  std::vector<ValueLabel*> iInst_, iLev_, iPan_, iBus_, iSend1_, iSend2_;
  std::array<ValueLabel*, 7> iIFX_{};
  std::array<SwitchImage*, 7> parS_{};
  std::array<SwitchImage*, 5> parChJ_{};
  std::array<ValueLabel*, 5> iPanIFX1_{}, iSendI1_{}, iSendI2_{}, iBusIFX_{};
  std::array<ValueLabel*, 2> iReturn_{};
  SwitchImage* parCH_ = nullptr;
  std::string parCHTag_ = "0";
  ValueLabel* iChainP_ = nullptr;
  ValueLabel* iChainSig_ = nullptr;
  ValueLabel* iChainLev_ = nullptr;
  ValueSlider* slid_ = nullptr;
  QLineEdit* textCnt_ = nullptr;
};

class Cmb_Flow : public FlowWindow {
  Q_OBJECT
 public:
  explicit Cmb_Flow(Application& app, QWidget* parent = nullptr) : FlowWindow(app, false, parent) {}
};

class Seq_Flow : public FlowWindow {
  Q_OBJECT
 public:
  explicit Seq_Flow(Application& app, QWidget* parent = nullptr) : FlowWindow(app, true, parent) {}
};

}  // namespace pel
