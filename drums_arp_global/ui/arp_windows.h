// The arpeggiator window (A_Cnt_Arp) with the pattern command menus, the
// "Master EQ" window (A_Cnt_EQ) and the "Valve Settings" window (ValveSet).
// The arpeggiator and EQ windows are the editor pages' views of those
// sections: the program engine refreshes them through ProgramView, the
// combination and song engines through CombiView. The valve window is told
// by all three when the valve values change.
#pragma once

#include <array>
#include <memory>

#include "app/ui/frame_window.h"
#include "combi/combi_view.h"
#include "drums_arp_global/ui/subsystem_controls.h"
#include "program/program_view.h"

class QListWidget;
class QMenu;
class QAction;

namespace pel {

class Application;

class SwitchImage;
class ValueLabel;
class ValueSlider;

// The Pattern Edit window as the arpeggiator window drives it (BANKS_Arp).
class PatternEditor {
 public:
  // A pattern of the list chosen while the window shows: a preset hides it,
  // a user pattern is selected in it.
  virtual void FollowPattern(int pattern) = 0;
  // "&Edit": shows the window in the screen's corner on user pattern n.
  virtual void OpenOnUserPattern(int n) = 0;

 protected:
  ~PatternEditor() = default;
};

class A_Cnt_Arp : public QWidget, public FrameWindow, public ProgramView {
  Q_OBJECT
  Application& app_;

 public:
  A_Cnt_Arp(Application& app, QWidget* owner);
  ~A_Cnt_Arp() override;

  void UpdateArp();
  void UpdateArpPar();
  // "&Edit": the Pattern Edit window for the current user pattern.
  void EditPattern();
  // Tag "A", "B" or empty (who opened the window).
  std::string Tag;

  // ProgramView: what the engines write.
  void SetText(Ctl c, int index, const std::string& text) override;
  void SetValue(Ctl c, int index, int value) override;
  void SetPicture(Ctl c, int index, Pictures set, int state) override;
  void Act(ViewAction a) override;
  bool IsVisible() const override { return isVisible(); }

  // Pattern commands (menus popped up by the Pattern Edit window).
  void LoadPatternBank();
  void SavePatternBank();
  void CopyPattern();
  void PastePattern();
  void ReceivePattern();
  void TransmitPattern();

  QListWidget* PtList = nullptr;
  ValueLabel* PtName = nullptr;
  SwitchImage* ArpSS = nullptr;
  ValueSlider* TPs96 = nullptr;
  ValueLabel* ParV96 = nullptr;
  std::array<ValueSlider*, 14> ArpV{};
  std::array<ValueLabel*, 14> ArpP{};
  std::array<SwitchImage*, 14> ArpS{};
  std::array<ValueSlider*, 2> ACV{};
  std::array<ValueLabel*, 2> ACP{};
  QMenu* Res = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuMidi = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;
  QAction* mnuGet = nullptr;
  QAction* mnuSend = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool CanSend() const;
  void SliderMoved(int p, int value);
  void PatternChosen(int row);
  void RefreshPatternNames(int first, int last);
  // The window as the combination and song engines see it: a view of its
  // own, since the window's Tag field would hide the view's Tag member.
  class CombiSide;
  std::unique_ptr<CombiSide> combiSide_;
  int namesListener_ = 0;
};

class A_Cnt_EQ : public QWidget, public FrameWindow, public ProgramView, public CombiView {
  Q_OBJECT
  Application& app_;

 public:
  A_Cnt_EQ(Application& app, QWidget* owner);
  ~A_Cnt_EQ() override;
  void UpdateEQ();

  void SetText(Ctl c, int index, const std::string& text) override;
  void SetValue(Ctl c, int index, int value) override;
  void Act(ViewAction a) override;
  void SetText(CombiCtl c, int index, const std::string& text) override;
  void SetValue(CombiCtl c, int index, int value) override;
  void Act(CombiAction a) override;
  bool IsVisible() const override { return isVisible(); }

  std::array<ValueSlider*, 3> KGain{};
  std::array<ValueSlider*, 3> KFrq{};
  ValueSlider* KQ = nullptr;
  std::array<ValueLabel*, 3> PGain{};
  std::array<ValueLabel*, 3> PFrq{};
  ValueLabel* PQ = nullptr;
  std::array<ValueLabel*, 3> PMv{};
  QWidget* qSdc = nullptr;
  QMenu* DMod = nullptr;
  QMenu* CntCh = nullptr;
  std::string DModTag;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

class ValveSet : public QWidget, public FrameWindow, public ProgramView, public CombiView {
  Q_OBJECT
  Application& app_;

 public:
  ValveSet(Application& app, QWidget* owner);
  ~ValveSet() override;
  void Act(ViewAction a) override;
  void Act(CombiAction a) override;
  void Show_Valve();
  void CopyValveSettings();
  void PasteValveSettings();

  SwitchImage* ValvON = nullptr;
  std::array<ValueSlider*, 11> TPs{};
  std::array<ValueLabel*, 11> TPv{};
  std::array<QWidget*, 11> Captions{};

 protected:
  void showEvent(QShowEvent* event) override;
};

// Opens the arpeggiator window for the program (tag empty) or combination /
// song arpeggiator A (0) or B (1).
void ShowArpeggiatorWindow(Application& app, int arpeggiator = -1);

void InstallArpWindows(Application& app, QWidget* owner);

}  // namespace pel
