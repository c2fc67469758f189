// The program section windows (Prg_Common, Prg_Out, Prg_PitchEG) and the
// multisample chooser A_Snd_Voice, which also owns the section Edit menu
// (Compare, Copy, Paste, Initialize) that the section windows and the
// oscillator page pop up. Only one section window is up at a time
// (ShowProgramSectionWindow); while one is open it is a view of the program
// engine, which writes every echoed change into it.
#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/ui/frame_window.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "app/ui/voice_picker.h"
#include "program/program_view.h"
#include "program/section_windows.h"

class QAction;
class QListWidgetItem;
class QMenu;

namespace pel {

class Application;

// What every section window shares: registration, the open flag and the
// engine's view slot, activation, keys and the Edit menu on the background.
class ProgramSectionWindow : public QWidget, public FrameWindow, public ProgramView {
  Q_OBJECT
 public:
  ProgramSectionWindow(Application& app, WindowId id, ProgramView* ProgramViews::*slot, QWidget* parent);
  ~ProgramSectionWindow() override;

  bool IsVisible() const override { return isVisible(); }

  // Refresh from the edit buffer (UpDateMe).
  virtual void UpDateMe() = 0;
  void Act(ViewAction a) override;

 protected:
  // The section the background click offers to the Edit menu.
  virtual int BackgroundSection() const = 0;
  // Activation: the open flag, then a refresh that sends nothing.
  virtual void Activate();
  void PopEditMenu(int start, QPoint globalPos);
  bool Applying() const;
  // Sends a change of the window's `control` ("Level"), as a refusal names
  // it with the window ("the change of Level (OSC 1, Output Mix window)").
  void SendParam(int group, int parameter, int value, std::string_view control, std::string_view page = {});
  // The window as a refusal of its changes names it ("Output Mix window").
  std::string page_;

  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

  Application& app_;
  InterfacePictures pictures_;
  QPixmap background_;

 private:
  WindowId id_;
  ProgramView* ProgramViews::*slot_;
};

class Prg_Common : public ProgramSectionWindow {
  Q_OBJECT
 public:
  explicit Prg_Common(Application& app, QWidget* parent = nullptr);

  void UpDateMe() override;
  void SetText(Ctl c, int index, const std::string& text) override;
  void SetValue(Ctl c, int index, int value) override;
  void SetPicture(Ctl c, int index, Pictures set, int state) override;

  ValueLabel* ComP(int i) const;
  ValueSlider* ComV(int i) const;
  SwitchImage* ComS(int i) const;
  ValueLabel* GrpL(int i) const;

 protected:
  int BackgroundSection() const override;

 private:
  void LabelClicked(int i);
  std::map<int, ValueLabel*> comP_;
  std::map<int, ValueSlider*> comV_;
  std::map<int, SwitchImage*> comS_;
  std::vector<ValueLabel*> grpL_;
};

class Prg_Out : public ProgramSectionWindow {
  Q_OBJECT
 public:
  explicit Prg_Out(Application& app, QWidget* parent = nullptr);

  void UpDateMe() override;
  void Act(ViewAction a) override;
  void SwitchMode();
  void SetText(Ctl c, int index, const std::string& text) override;
  void SetValue(Ctl c, int index, int value) override;

  ValueSlider* Slider(Ctl c, int index) const;
  ValueLabel* Label(Ctl c, int index) const;
  // Group captions: " OSC 1" (0), its " Alternate Modulation" (1), " OSC 2" (2), its (3).
  ValueLabel* Caption(int i) const { return captions_[static_cast<std::size_t>(i)]; }
  int LayoutCount() const { return layouts_; }
  int LaidOutMode() const { return mode_; }

 protected:
  int BackgroundSection() const override;
  void Activate() override;

 private:
  struct Row {
    Ctl slider, label;
    int index;
  };
  void SliderChanged(int o, Ctl c, int index, int value, std::string_view control = {});
  std::map<std::pair<Ctl, int>, ValueSlider*> sliders_;
  std::map<std::pair<Ctl, int>, ValueLabel*> labels_;
  std::array<std::vector<QWidget*>, 2> oscWidgets_;
  std::vector<QWidget*> osc1PanAndLevels_;
  std::array<ValueLabel*, 4> captions_{};
  int mode_ = 0;
  int layouts_ = 0;
};

class Prg_PitchEG : public ProgramSectionWindow {
  Q_OBJECT
 public:
  explicit Prg_PitchEG(Application& app, QWidget* parent = nullptr);

  void UpDateMe() override;
  void Act(ViewAction a) override;
  void PEGenvelope();
  void SetText(Ctl c, int index, const std::string& text) override;
  void SetValue(Ctl c, int index, int value) override;
  void SetPicture(Ctl c, int index, Pictures set, int state) override;

  ValueSlider* TPh(int i) const;
  ValueSlider* TPs(int i) const;
  ValueLabel* TPv(int i) const;
  SwitchImage* ComS(int i) const;
  ValueSlider* VSlider1() const { return vSlider1_; }
  ValueSlider* HSlider1() const { return hSlider1_; }
  GraphControl* envA() const { return envA_; }
  // Group sliders as the mouse takes them: press, then move.
  void GroupPressed(ValueSlider* group, Qt::MouseButton button);
  void GroupMoved(ValueSlider* group);
  // A point handle dragged to (x, y) in the graph's units.
  void PointDragged(int handle, QPointF units);

 protected:
  int BackgroundSection() const override;
  void Activate() override;

 private:
  void SliderChanged(ValueSlider* s);
  void LabelClicked(int i);
  std::map<int, ValueSlider*> tph_, tps_;
  std::map<int, ValueLabel*> tpv_;
  std::map<int, SwitchImage*> comS_;
  ValueSlider* vSlider1_ = nullptr;
  ValueSlider* hSlider1_ = nullptr;
  GraphControl* envA_ = nullptr;
  int groupBase_ = 0;
  std::vector<int> groupRecorded_;
  std::array<QPointF, 4> ends_{};
};

class A_Snd_Voice : public QWidget, public FrameWindow, public VoicePickerPanel {
  Q_OBJECT
 public:
  explicit A_Snd_Voice(Application& app, QWidget* parent = nullptr);

  // Lists the current board by number (0) or A to Z (1).
  void SortBy(int order);
  void ChooseBoard(int button);  // SSRec 0 ROM, 1 RAM
  void ChooseExbBoard(int board);
  void ShowInstrumentGroup(int item);
  // Reads a RAM multisample name list from a file, keeps it as the working
  // folder's list and lists again.
  void LoadNamesFrom(const std::string& path);
  int Board() const { return board_; }
  bool SortedAZ() const { return az_; }

  // The section Edit menu, prepared for the section starting at `start`.
  QMenu* EditMenu(int start);
  SectionEditMenu& EditActions() { return edit_; }

  QMenu* mnuSort = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuINSTR = nullptr;
  QAction* mnuComp = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;
  QAction* mnuInit = nullptr;
  std::array<QAction*, 2> mnuSortN{};

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Chosen(QListWidgetItem* item);
  void Activated();
  Application& app_;
  SectionEditMenu edit_;
  int board_ = 0;
  bool az_ = false;
};

// Pops up the section Edit menu for the section that starts at `start`.
void PopSectionEditMenu(Application& app, int start, QPoint globalPos);

void InstallProgramSectionWindows(Application& app, QWidget* owner);

}  // namespace pel
