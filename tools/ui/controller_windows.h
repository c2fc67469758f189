// The continuous controls window ("Triton CC": fifteen sliders, each one
// controller on the play channel) and the controller mixer (sixteen strips,
// one per MIDI channel, of one chosen controller).
#pragma once

#include <array>
#include <map>

#include "tools/controller_panels.h"
#include "tools/ui/tool_frame.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace pel {

class Application;

class ValueSlider;
class ValueLabel;

class CntCnt : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  CntCnt(Application& app, QWidget* owner);

  // By controller number: the sliders TPh(n) (TPs(10) for pan) and their
  // value labels TPv(n).
  std::map<int, ValueSlider*> TPh;
  ValueSlider* TPs = nullptr;
  std::map<int, QLabel*> TPv;
  QComboBox* chan = nullptr;
  QLabel* StatA = nullptr;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Changed(int controller, int v);
};

class CC_Cnt : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  CC_Cnt(Application& app, QWidget* owner);
  ~CC_Cnt() override;

  ControllerMixer& Mixer() { return mixer_; }
  void Choose(int position);
  void Refresh();

  std::array<ValueSlider*, 16> VS{};
  std::array<ValueLabel*, 16> InsVol{};
  QComboBox* Combo1 = nullptr;
  QPushButton* SSCommand1 = nullptr;
  QPushButton* SSCommand2 = nullptr;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ControllerMixer mixer_;
  bool syncing_ = false;
};

}  // namespace pel
