// TritonLE_Prg: the program overview page (instance TritonLE_EditPrg): the
// insert and master effects with their switches, sends and return levels,
// the arpeggiator, the oscillator mode and a summary of each oscillator. It
// opens the section, effect, arpeggiator, EQ, multisample and drum kit
// windows. Every edit is sent as a parameter change; the page shows the new
// value when the change comes back through the update road.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "program/program_view.h"

class QListWidget;
class QLabel;

namespace pel {

class Application;

class TritonLE_Prg : public QWidget, public ProgramView {
  Q_OBJECT
 public:
  static constexpr int kFullHeightTwips = 3780;

  explicit TritonLE_Prg(Application& app, QWidget* parent = nullptr);
  ~TritonLE_Prg() override;

  // The engine's view.
  void SetText(Ctl c, int index, const std::string& text) override;
  void SetValue(Ctl c, int index, int value) override;
  void SetPicture(Ctl c, int index, Pictures set, int state) override;
  void SetEnabled(Ctl c, int index, bool on) override;
  void SetVisible(Ctl c, int index, bool on) override;
  void SetTextColour(Ctl c, int index, int bbggrr) override;
  void Act(ViewAction a) override;
  bool IsVisible() const override { return isVisible(); }

  // The current program's bank changed (bank 5, F, is the MOSS bank).
  void ChangeBank(int bank);
  // GrpBM(0): full <-> compact layout.
  void ToggleLayout();
  bool FullLayout() const { return height() * 15 == kFullHeightTwips; }

  // What the host (the program bank window) does for the page.
  std::function<void()> HeightChanged;          // page height changed: lay the pane out again
  std::function<void(int value)> SetScroll;     // VScroll1 := value
  std::function<int(int i)> FrameTop;           // OscPageFrameTops(i) of the oscillator page
  std::function<void()> ShowDrumKitEditor;      // SSEdit: the drum kit window in place of the bank window
  std::function<void(const std::string&)> ShowCategory;  // the current program's category (the window's Cat)

  // Controls, by the page's names (null for an index the page has not).
  ValueLabel* ParV(int i) const;
  SwitchImage* ParS(int i) const;
  ValueSlider* InsertS(int i) const;
  ValueLabel* InsertV(int i) const;
  ValueSlider* TPs(int i) const;
  SwitchImage* ArpS() const { return arpS_; }
  ValueLabel* GrpBMd(int i) const { return grpBMd_[static_cast<std::size_t>(i)]; }
  int GrpBMdColour(int i) const { return grpBMdColour_[static_cast<std::size_t>(i)]; }
  ValueLabel* GrpBM(int i) const { return grpBM_[static_cast<std::size_t>(i)]; }
  ValueLabel* GrpBp(int i) const { return grpBp_[static_cast<std::size_t>(i)]; }
  ValueLabel* GrpPn(int i) const;
  ValueLabel* OSCIL(int o) const { return oscil_[static_cast<std::size_t>(o)]; }
  ValueLabel* VoiceH(int o) const { return voiceH_[static_cast<std::size_t>(o)]; }
  ValueLabel* VoiceL(int o) const { return voiceL_[static_cast<std::size_t>(o)]; }
  ValueLabel* LevHV(int o) const { return levHV_[static_cast<std::size_t>(o)]; }
  ValueLabel* LevLV(int o) const { return levLV_[static_cast<std::size_t>(o)]; }
  ValueLabel* VolV(int o) const { return volV_[static_cast<std::size_t>(o)]; }
  ValueLabel* PanV(int o) const { return panV_[static_cast<std::size_t>(o)]; }
  ValueLabel* LMode() const { return lMode_; }
  ValueLabel* DrumName() const { return drumName_; }
  ValueLabel* SSEdit() const { return ssEdit_; }
  QListWidget* BNList() const { return bnList_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Build();
  void PlaceOscillators();
  QWidget* Widget(Ctl c, int index) const;
  bool Applying() const;
  void OpenEffectWindow(int slot);
  void EffectSwitchClicked(int slot);
  void InsertChanged(int i);
  void ReturnChanged(int i);
  void DrumListClicked();
  void ShowDrumList();
  void OscillatorClicked(int o);
  void ShowMultisampleChooser(int o, int parameter);
  void EditDrumKit();
  void SectionButton(int i);
  void Pressed(QWidget* control, bool down, bool big);

  Application& app_;
  InterfacePictures pictures_;
  QPixmap background_;
  QWidget* pcmBar_ = nullptr;
  std::map<int, ValueLabel*> parV_;
  std::map<int, SwitchImage*> parS_;
  std::map<int, ValueSlider*> tps_;
  std::array<ValueSlider*, 10> insertS_{};
  std::array<ValueLabel*, 10> insertV_{};
  std::map<int, ValueLabel*> grpPn_;
  SwitchImage* arpS_ = nullptr;
  std::array<ValueLabel*, 3> grpBMd_{};
  std::array<int, 3> grpBMdColour_{};
  std::array<ValueLabel*, 4> grpBM_{};
  std::array<ValueLabel*, 6> grpBp_{};
  std::array<ValueLabel*, 2> oscil_{}, voiceH_{}, voiceL_{}, levHV_{}, levLV_{}, volV_{}, panV_{}, oscTitle_{};
  std::array<QLabel*, 2> paL_{}, prL_{};
  ValueLabel* lMode_ = nullptr;
  ValueLabel* drumName_ = nullptr;
  ValueLabel* ssEdit_ = nullptr;
  QListWidget* bnList_ = nullptr;
  QLabel* framX_ = nullptr;
  QLabel* framY_ = nullptr;
};

}  // namespace pel
