// The effect editor window of one effect slot (0-4 the insert effects, 5 and
// 6 the master effects), and the routine every page calls to open it.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "app/ui/frame_window.h"
#include "combi/combi_view.h"
#include "program/program_view.h"

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace pel {

class Application;
class SwitchImage;
class ValueLabel;
class ValueSlider;

class TRI_MFX : public QWidget, public FrameWindow, public ProgramView, public CombiView {
  Q_OBJECT

 public:
  TRI_MFX(Application& app, int slot, QWidget* parent = nullptr);
  ~TRI_MFX() override;

  int Slot() const { return slot_; }

  // ManagedWindow
  void MenuShort(int key) override { fn(key); }

  // Fills the on/off lamp, control channel and routing or chain controls
  // from the edit buffer of the mode.
  void ShowMe();
  // Ctrl shortcuts: "c" Copy, "v" Paste, "o" Load MFX, "s" Save Current MFX As.
  void fn(int key);
  // Draws the parameter rows, type caption and panels from the slot's model.
  void DrawRows();

  // ProgramView
  void SetText(Ctl c, int index, const std::string& text) override;
  void SetValue(Ctl c, int index, int value) override;
  void SetPicture(Ctl c, int index, Pictures set, int state) override;
  void Act(ViewAction a) override;
  // CombiView
  void SetText(CombiCtl c, int index, const std::string& text) override;
  void SetValue(CombiCtl c, int index, int value) override;
  void SetPicture(CombiCtl c, int index, Pictures set, int state) override;
  void Act(CombiAction a) override;

  // Commands of the menus.
  void LoadMfx();
  void SaveMfx();
  void CopyMfx();
  void PasteMfx();
  // Value picker on a parameter row (row 0-23) or, with row -1, the level.
  void OpenPicker(int row);

  // Controls, for the tests.
  QListWidget* FXList() const { return fxList_; }
  ValueSlider* MFXS(int i) const { return mfxS_[static_cast<std::size_t>(i)]; }
  QLabel* MFXL(int i) const { return mfxL_[static_cast<std::size_t>(i)]; }
  ValueLabel* MFXV(int i) const { return mfxV_[static_cast<std::size_t>(i)]; }
  QLabel* MFXType() const { return mfxType_; }
  QListWidget* Scroller() const { return scroller_; }
  QWidget* InsPanel() const { return insPanel_; }
  QWidget* MxChP() const { return mxChP_; }
  QLabel* MidiCnt() const { return midiCnt_; }
  SwitchImage* S_Ci() const { return sCi_; }
  SwitchImage* CHainON() const { return chainOn_; }
  SwitchImage* InsChain() const { return insChain_; }
  QPushButton* ChainDir() const { return chainDir_; }
  QLabel* InsPanV() const { return insPanV_; }
  QLabel* InsBusV() const { return insBusV_; }
  QLabel* CHainOutV() const { return chainOutV_; }
  std::string ChainOnTag() const { return chainOnTag_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  bool Applying() const;
  void Activate();
  void Attach(bool on);
  void PickerChosen();
  void ChainOnClicked();
  void LampClicked();
  void MidiCntClicked();
  std::string Caption() const;

  Application& app_;
  int slot_;
  std::array<QLabel*, 24> mfxL_{};
  std::array<ValueSlider*, 24> mfxS_{};
  std::array<ValueLabel*, 24> mfxV_{};
  QListWidget* fxList_ = nullptr;
  QLabel* mfxType_ = nullptr;
  SwitchImage* sCi_ = nullptr;
  QPushButton* mnpFile_[3]{};
  ValueSlider* wfxH_ = nullptr;
  ValueLabel* wfxP_ = nullptr;
  QLabel* tplLevel_ = nullptr;
  QWidget* qSd_ = nullptr;
  QPushButton* wfxL_ = nullptr;
  QLabel* sourceLabel_ = nullptr;
  ValueSlider* wfxS_ = nullptr;
  ValueLabel* wfxV_ = nullptr;
  QWidget* insPanel_ = nullptr;
  ValueSlider* insPanS_ = nullptr;
  QLabel* insPanV_ = nullptr;
  ValueSlider* insBusS_ = nullptr;
  QLabel* insBusV_ = nullptr;
  std::array<ValueSlider*, 2> insertS_{};
  std::array<QLabel*, 2> insertV_{};
  SwitchImage* insChain_ = nullptr;
  QWidget* mxChP_ = nullptr;
  QLabel* mfxChL_ = nullptr;
  SwitchImage* chainOn_ = nullptr;
  std::string chainOnTag_ = "0";
  QPushButton* chainDir_ = nullptr;
  ValueSlider* chainOutS_ = nullptr;
  QLabel* chainOutV_ = nullptr;
  ValueSlider* chainLvS_ = nullptr;
  QLabel* chainLvV_ = nullptr;
  QLabel* midiCnt_ = nullptr;
  QListWidget* scroller_ = nullptr;
  std::string scrollerTag_;
  int pickerRow_ = 0;
  QMenu* mnuF_ = nullptr;
  QMenu* mnuE_ = nullptr;
  QMenu* mnuChain_ = nullptr;
  QAction* mnuPaste_ = nullptr;
};

// Opens the effect window of a slot on the edit buffer of the mode: the open
// flag, the rows of the slot's type, the lamp and slot controls, then the
// window. Nothing while the mode has no effect buffer.
void OpenEffectWindow(Application& app, int slot);

// Installs the factory of the effect library window (effects/ui/phan_fx.cpp).
void InstallEffectLibraryWindow(Application& app, QWidget* owner);
// Installs the factories of the seven effect windows and the effect library.
void InstallEffectWindows(Application& app, QWidget* owner);

}  // namespace pel
