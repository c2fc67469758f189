// The combination property window PROP_CMB and the combination picker
// Cmb_Cmb_Sel ("Select new Combi location").
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/ui/frame_window.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "combi/triton_combi_class.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace pel {

class Application;
class TritonImage;

// The controls a combination summary fills: the eight timbre rows, name and
// category, effects, arpeggiators and tempo. The property window's summary,
// the arranger and the combination library's preview each have one set.
struct CombiPanelControls {
  std::array<ValueLabel*, 8> CMBLab{}, CHProgram{};
  ValueLabel* CmbPname = nullptr;
  ValueLabel* CmbPCat = nullptr;
  ValueLabel* bpm = nullptr;
  std::map<int, ValueLabel*> ParV;
  std::map<int, SwitchImage*> ParS;
  std::array<SwitchImage*, 3> ArpS{};
};

// Builds the effect and arpeggiator controls of a panel into `grid` from
// `row` on (which moves past them): "Inserts" (one row on the Triton LE,
// five elsewhere), "Multi FX", "Arpeggios".
void AddCombiEffectControls(Application& app, QWidget* parent, QGridLayout* grid, int& row,
                            const InterfacePictures& pictures, CombiPanelControls& c);

class CombiSummary : public QWidget, public CombiPanelControls {
  Q_OBJECT
 public:
  CombiSummary(Application& app, QWidget* parent = nullptr);

 private:
  InterfacePictures pictures_;
};

// FillCombiProperty: the object takes the data; the controls show it.
void FillCombiProperty(Application& app, CombiPanelControls& w, Triton_Combi_Class& object, std::string_view data);
// The effect and arpeggiator controls of a panel show an object as it stands.
void ShowCombiEffects(Application& app, CombiPanelControls& w, const Triton_Combi_Class& object);

class PROP_CMB : public QWidget, public FrameWindow {
  Q_OBJECT
 public:
  explicit PROP_CMB(Application& app, QWidget* parent = nullptr);
  ~PROP_CMB() override;
  CombiSummary* Summary() const { return summary_; }

 private:
  Application& app_;
  CombiSummary* summary_ = nullptr;
};

// ShowCombiProperty: the image's combination (bank -1: the current one)
// summarised in PROP_CMB, shown owned by the main window. Too short a
// record shows nothing.
void ShowCombiProperty(Application& app, int bank, int number);
// The same for a combination of any image (the Bank Manager's hold full
// records); kind 1 shows it owned by the Bank Manager.
void ShowCombiProperty(Application& app, const TritonImage& image, int bank, int number, int kind);

class Cmb_Cmb_Sel : public QDialog, public FrameWindow {
  Q_OBJECT
 public:
  explicit Cmb_Cmb_Sel(Application& app, QWidget* parent = nullptr);
  void ShowWindow() override;  // modal

  // Mode, bank, number; presses the bank's button and shows the window
  // modally, over `owner` when given (the window it chooses for, which comes
  // back on top when it closes).
  void ShowMe(int mode, int bank, int number, QWidget* owner = nullptr);
  void SelectBank(int i);
  void OkClicked();

  std::vector<QPushButton*> SSbnk;
  QListWidget* Combo1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  int Bank() const { return bank_; }
  int Number() const { return number_; }
  // Where OK goes in mode 0 (the arranger's ChangeCMB).
  std::function<void(int bank, int number)> ChangeCMB;

 private:
  Application& app_;
  int mode_ = 0, bank_ = 0, number_ = 0;
};

}  // namespace pel
