// The combination page TritonLE_Cmb and the song-set-up page TritonLE_Seq:
// the program grid PrGrid, the parameter list MXGrid with the slider bank
// and the group fader, the solo switches, the value list, the effect and
// arpeggiator controls, and (combination page) the key and velocity zones.
// The engine (CombiEditor) writes into the page through CombiView; every
// gesture goes out as a parameter change, and the page shows it when the
// change comes back.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "app/list_routines.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "combi/combi_page_model.h"
#include "combi/combi_view.h"

class QListWidget;
class QTableWidget;
class QPushButton;
class QMenu;

namespace pel {

class Application;
class CombiEditor;
class KeyZoneStrips;
class VelZoneStrips;

class CombiPage : public QWidget, public CombiView {
  Q_OBJECT
 public:
  CombiPage(Application& app, bool song, QWidget* parent = nullptr);
  ~CombiPage() override;

  bool IsSong() const { return song_; }
  int Channels() const { return song_ ? 16 : 8; }
  CombiEditor& Editor() const;

  // CombiView.
  void SetText(CombiCtl c, int index, const std::string& text) override;
  void SetValue(CombiCtl c, int index, int value) override;
  void SetPicture(CombiCtl c, int index, Pictures set, int state) override;
  void SetToolTip(CombiCtl c, int index, const std::string& text) override;
  void SetGridText(int row, int column, const std::string& text) override;
  void SetZoneLines(int which, int channel, int value) override;
  void SetVelLines(int which, int channel, int value) override;
  bool IsVisible() const override { return isVisible(); }

  // Events (public so the host windows' menus reach them).
  void SelectFromGrid(int gridRow, int gridColumn);  // SelectTimbreFromGrid / SelectTrackFromGrid
  void ShowRow(int row);                             // MXGrid click
  void OpenValueList();                              // PrGrid mouse up
  void ChooseFromValueList(int item);                // Scroller click
  void ShowMixer();
  void ShowFlow();
  // Lays the row labels over the first five cells of the selected row.
  void PlaceRowLabels();
  void SoloPress(int i);
  void SoloRelease(int i);
  void GroupPress();
  void GroupScroll();

  // What the host window does for the page.
  std::function<void(int track)> ChannelSelected;  // song page: the Copy/Paste Channel captions

  // Controls by the page's names.
  QTableWidget* PrGrid() const { return prGrid_; }
  QTableWidget* MXGrid() const { return mxGrid_; }
  ValueSlider* Slid(int i) const { return slid_[static_cast<std::size_t>(i)]; }
  ValueLabel* SndP(int i) const { return sndP_[static_cast<std::size_t>(i)]; }
  ValueSlider* VS_Group() const { return vsGroup_; }
  SwitchImage* SoloS(int i) const { return soloS_[static_cast<std::size_t>(i)]; }
  QListWidget* Scroller() const { return scroller_; }
  const std::string& ScrollerTag() const { return scrollerTag_; }
  ValueLabel* PartLab(int i) const { return partLab_[static_cast<std::size_t>(i)]; }
  ValueLabel* ParV(int i) const;
  SwitchImage* ParS(int i) const;
  SwitchImage* ArpS(int i) const { return arpS_[static_cast<std::size_t>(i)]; }
  ValueSlider* InsertS(int i) const { return insertS_[static_cast<std::size_t>(i)]; }
  ValueSlider* TPs(int i) const;
  ValueLabel* GrpF(int i) const { return grpF_[static_cast<std::size_t>(i)]; }
  ValueLabel* GrpP(int i) const;
  QPushButton* Zones(int i) const;
  QPushButton* Signal() const { return signal_; }
  KeyZoneStrips* KeyStrips() const { return keys_; }
  VelZoneStrips* VelStrips() const { return vels_; }
  int SelectedRow() const { return selectedRow_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  int Current() const;
  void SetCurrent(int i);
  bool Applying() const;
  void Send(int group, int parameter, int value);
  int ArpGroup() const;
  void SliderChanged(int i);
  void EffectSwitch(int i);
  void ArpSwitch(int i);
  void OpenEffectWindow(int k);
  void GroupButton(int i);
  void PartLabClicked(int i);
  void PageButton(int i);
  void OpenVelocityList(int channel, int which);
  std::string GridText(int row, int column) const;

  Application& app_;
  bool song_;
  InterfacePictures pictures_;
  bool rowUpdating_ = false;
  int selectedRow_ = -1;
  bool rowLabelsPlaced_ = false;
  std::vector<int> savedLevels_;
  int soloActive_ = -1;  // the solo switch whose press silenced the others
  TimbreGroupDrag timbreDrag_;
  TrackGroupDrag trackDrag_;
  std::string scrollerTag_;
  int velListChannel_ = 0;

  QTableWidget* prGrid_ = nullptr;
  QTableWidget* mxGrid_ = nullptr;
  std::array<ValueSlider*, 16> slid_{};
  std::array<ValueLabel*, 16> sndP_{};
  std::array<SwitchImage*, 16> soloS_{};
  ValueSlider* vsGroup_ = nullptr;
  QListWidget* scroller_ = nullptr;
  std::array<ValueLabel*, 5> partLab_{};
  std::map<int, ValueLabel*> parV_;
  std::map<int, SwitchImage*> parS_;
  std::array<SwitchImage*, 3> arpS_{};
  std::array<ValueSlider*, 10> insertS_{};
  std::array<ValueLabel*, 10> insertV_{};
  std::map<int, ValueSlider*> tps_;
  std::array<ValueLabel*, 7> grpF_{};
  std::map<int, ValueLabel*> grpP_;
  std::map<int, QPushButton*> zones_;
  QPushButton* signal_ = nullptr;
  QPushButton* help_ = nullptr;
  KeyZoneStrips* keys_ = nullptr;
  VelZoneStrips* vels_ = nullptr;
};

// The two pages by their names.
class TritonLE_Cmb : public CombiPage {
  Q_OBJECT
 public:
  explicit TritonLE_Cmb(Application& app, QWidget* parent = nullptr) : CombiPage(app, false, parent) {}
};

class TritonLE_Seq : public CombiPage {
  Q_OBJECT
 public:
  explicit TritonLE_Seq(Application& app, QWidget* parent = nullptr) : CombiPage(app, true, parent) {}
};

}  // namespace pel
