// The "Pattern Edit" window (BANKS_Arp): one painted widget for the tone
// grid, length strip and bar panels over the pattern model and the Pattern
// Edit helpers; the "Pattern Tone Map" window (A_Cnt_PatMap) and the model
// picture control (SketchCnt).
#pragma once

#include <QWidget>
#include <array>
#include <map>

#include "app/ui/frame_window.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/subsystem_controls.h"

class QLineEdit;
class QListWidget;
class QMenu;

namespace pel {

class Application;

class SwitchImage;
class ValueLabel;
class ValueSlider;
class BANKS_Arp;

// The painted part of the Pattern Edit window, in twips / 15 pixels.
class PatternCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit PatternCanvas(BANKS_Arp& window);

  // Geometry in pixels.
  static constexpr int kStripTop = 0, kStripHeight = 12;
  static constexpr int kGridLeft = 31, kGridTop = 16;
  static constexpr int kPitch = 14, kCell = 12, kRow = 13, kBarWidth = 11;
  static constexpr int kPanelHeight = 98, kPanelGap = 6;
  static int ColumnLeft(int step) { return kGridLeft + kPitch * step; }
  static int RowTop(int tone) { return kGridTop + kRow * (11 - tone); }
  static int PanelTop(int bar) { return kGridTop + kRow * 12 + 8 + bar * (kPanelHeight + kPanelGap); }
  static int RotateLeft() { return ColumnLeft(48) + 4; }

  std::array<std::array<std::pair<Pictures, int>, kPatternSteps>, kPatternTones> Cells{};
  std::array<std::array<int, kPatternSteps>, 4> Bars{};
  std::array<std::string, kPatternTones> ToneNames;
  bool TonesEnabled = false;
  int Length = 8;
  int WideTone = -1;
  std::array<std::string, 4> Hover;  // hover label of each bar panel

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int PanelAt(int y) const;  // bar panel under y, or -1
  void DragBar(int bar, QPoint pos);
  BANKS_Arp& w_;
  int pressedBar_ = -1;
  bool lengthDragging_ = false;
};

class BANKS_Arp : public QWidget, public FrameWindow, public PatternEditView, public PatternEditor {
  Q_OBJECT
  Application& app_;

 public:
  BANKS_Arp(Application& app, QWidget* owner);
  ~BANKS_Arp() override;
  Application& App() { return app_; }

  // The Pattern Edit window's list choice (as a click on PatList); send
  // false where the choice was sent already.
  void SelectPattern(int n, bool send = true);
  void ResetGlb();
  // PatternEditor
  void FollowPattern(int pattern) override;
  void OpenOnUserPattern(int n) override;

  // PatternEditView
  void SetComSP(int index, const std::string& text) override;
  void SetComTV(int index, int value) override;
  void SetComTP(int index, const std::string& text) override;
  void SetToneName(int tone, const std::string& text) override;
  void SetFixedNote(int value) override;
  void SetCell(int tone, int step, Pictures set, int state) override;
  void SetPatternLeng(int length) override;
  void SetStepNo(int stepFrom1) override;
  void SetDesc(const std::string& text) override;
  void DrawBar(int bar, int step, int value) override;
  std::string ToneLabel(int tone) const override;

  // Bar panels (called by the canvas).
  void BarPressed(int bar, int step);
  void BarReleased(int bar, int step);
  void StartRename();
  void CommitRename();

  PatternCanvas* Canvas = nullptr;
  ValueLabel* Desc = nullptr;
  QListWidget* PatList = nullptr;
  QListWidget* Scroller = nullptr;
  ValueLabel* StepNo = nullptr;
  std::array<ValueLabel*, 4> ComTP{};
  std::array<ValueSlider*, 5> ComTV{};
  std::array<ValueLabel*, 5> ComSP{};
  SwitchImage* FixN = nullptr;
  QLabel* ModeCaption = nullptr;
  QLineEdit* ReText = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void RefreshNames(int first, int last);
  class A_Cnt_Arp* ArpWindow();
  int listener_ = 0;
  std::string scrollerTag_;
  int scrollerBar_ = -1;
  int barStep_ = -1;
  friend class PatternCanvas;
};

class A_Cnt_PatMap : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  A_Cnt_PatMap(Application& app, QWidget* owner);
  void Show_Me();
  void SelectTone(int tone);
  void ClickKey(int note);
  void ChooseMap(int k);
  int SelectedTone() const { return selected_; }

  std::array<ValueSlider*, 12> KeySel{};
  std::array<ValueLabel*, 12> ToneN{};
  QMenu* mnuMap = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  int selected_ = 0;
};

// The model picture on the program library window: the Extreme's or the
// Triton's.
class SketchCnt : public QWidget {
  Q_OBJECT
 public:
  SketchCnt(bool isExtreme, QWidget* parent = nullptr);
  int PictureId() const { return id_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int id_;
};

void InstallPatternWindows(Application& app, QWidget* owner);

}  // namespace pel
