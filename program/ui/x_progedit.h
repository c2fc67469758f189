// X_ProgEdit: the oscillator page (instance X_PE) - every parameter of one
// oscillator, in six blocks: amp with the OSC levels, velocity zone and
// output; the amp EG; the filters; the filter EG; the LFOs; the pitch.
// Controls send their parameter change at once and change only when the
// change comes back through UpdateCon.
#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "midi/midi_sender.h"
#include "program/osc_page.h"
#include "program/program_view.h"

namespace pel {

class Application;

// The velocity zone panel (PanelV): the scale with the bottom and top marks
// of the oscillator's velocity zone, dragged with the mouse.
class VelocityPanel : public QWidget {
  Q_OBJECT
 public:
  explicit VelocityPanel(QWidget* parent = nullptr);
  VelocityZone& Zone() { return zone_; }
  void SetVelLines(int borT, int value);
  bool LineShown() const { return lineShown_; }
  // Sends (parameter 12 bottom or 13 top, velocity).
  std::function<void(int parameter, int value)> Send;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  VelocityZone zone_;
  bool lineShown_ = false;
  int lineY_ = 0;
};

class X_ProgEdit : public QWidget, public ProgramView, public ControlNamer {
  Q_OBJECT
 public:
  explicit X_ProgEdit(Application& app, QWidget* parent = nullptr);
  ~X_ProgEdit() override;

  // The engine's view.
  void UpdateCon(int control, int value, const std::string& text) override;
  void Act(ViewAction a) override;
  bool IsVisible() const override { return isVisible(); }

  void RefreshOscillatorPage();
  void EnvelopeAEG(int o);
  void EnvelopeFEG(int o);
  void SetVelLines(int borT, int index, int value);

  // Controls by control number (null when the number has no such control).
  ValueSlider* ParSH(int i) const;
  ValueSlider* ParSV(int i) const;
  SwitchImage* ParLed(int i) const;
  SwitchImage* ParSig(int i) const;
  ValueLabel* ParLB(int i) const;
  GraphControl* envA() const { return envA_; }
  GraphControl* EnvB() const { return envB_; }
  ValueSlider* HS_AEG() const { return hsAeg_; }
  ValueSlider* VS_AEG() const { return vsAeg_; }
  ValueSlider* HS_FEG() const { return hsFeg_; }
  ValueSlider* VS_FEG() const { return vsFeg_; }
  VelocityPanel* PanelV() const { return panelV_; }
  QWidget* Bord(int i) const { return bord_[static_cast<std::size_t>(i)]; }
  int DRind() const { return drInd_; }
  // Tops of the five separator bars in twips.
  const std::array<int, 5>& OscPageFrameTops() const { return frameTops_; }

  // The section a section or group title names for the oscillator shown; 0
  // for anything else.
  int SectionOfTitle(const QWidget* title) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  // `section`: the page's caption over the block when the block has no
  // title of its own (the envelopes' controls beside their graphs).
  int PlaceBlock(int top, const std::vector<int>& controls, int left, int width, const char* title,
                 const char* section = nullptr);
  // A control as the page names it: its section's caption before its own
  // ("AMP LEVEL", "PITCH TRANSPOSE"), its own where that already says it
  // ("AMP EG ..."), for the words of a refusal, made only when one needs it.
  std::string ControlName(int control) const override;
  void Send(int control, int value);
  void SliderChanged(ValueSlider* s);
  void LampClicked(int i);
  void SignClicked(int i);
  void LabelClicked(int i);
  void GraphDragged(bool filter, int handle, QPointF units);
  void GroupSliderMoved(ValueSlider* s);
  void DrawGrids();
  bool Applying() const;

  Application& app_;
  InterfacePictures pictures_;
  QPixmap background_;
  std::map<int, ValueSlider*> sh_, sv_;
  std::map<int, SwitchImage*> led_, sig_;
  std::map<int, ValueLabel*> lb_;
  GraphControl* envA_ = nullptr;
  GraphControl* envB_ = nullptr;
  ValueSlider *hsAeg_ = nullptr, *vsAeg_ = nullptr, *hsFeg_ = nullptr, *vsFeg_ = nullptr;
  VelocityPanel* panelV_ = nullptr;
  std::array<QWidget*, 5> bord_{};
  std::array<int, 5> frameTops_{};
  // The section caption each control stands under (empty: none).
  std::vector<std::string> sections_;
  int drInd_ = 0;
};

}  // namespace pel
