// "Combination Arranger": a combination with its programs (the source, left)
// and an editable copy (the destination, right) whose timbres get new program
// locations and names, whose combination gets a name and a location, and
// which is written to the instrument with the ticked timbres' programs.
// Loaded once; closing only hides it.
#pragma once

#include <QWidget>
#include <array>
#include <filesystem>
#include <string_view>

#include "app/ui/frame_window.h"
#include "app/ui/pictures.h"
#include "combi/combi_arranger.h"
#include "combi/ui/combi_property.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace pel {

class Application;
class ValueLabel;

class CmbArr : public QWidget, public FrameWindow, public CombiPanelControls {
  Q_OBJECT
 public:
  explicit CmbArr(Application& app, QWidget* parent = nullptr);
  ~CmbArr() override;

  // Opens the arranger on a combination (at least a record, normally with its
  // programs): the source side shows it, the destination location goes to
  // bank A with its number kept. Shorter data change nothing.
  void ShowMe(std::string_view c);
  void ChangeCMB(int bn, int pr);
  void SetNewProgramDes(int i, int bn, int pr);
  // "Reset destination Combination".
  void ResetDestination();
  // The rename box over timbre i's label (100: the combination's name).
  void StartRename(int tag);
  void FinishRename();
  // "Write Combination and Programs".
  void Write();
  void SaveSource() { Save(arranger_.Combi_Type_Arr, CmbPname); }
  void SaveDestination() { Save(arranger_.Combi_Type_New, CmbPnameN); }
  void Load();
  void ShowCombisUsing(int i);

  CombiArranger& Model() { return arranger_; }
  const std::filesystem::path& LastLoadedFile() const { return lastFile_; }

  ValueLabel* CmbPnameN = nullptr;
  ValueLabel* CmbPCatN = nullptr;
  ValueLabel* CNbn = nullptr;
  ValueLabel* CNpr = nullptr;
  std::array<ValueLabel*, 8> CMBLabN{}, CHProgramN{};
  std::array<QPushButton*, 8> ConArr{};
  std::array<QCheckBox*, 8> Check1{};
  QLabel* SSComb = nullptr;
  QListWidget* List1 = nullptr;
  QLabel* InCmb = nullptr;
  QLineEdit* ReText = nullptr;
  std::array<QPushButton*, 2> mnpFile{};
  QPushButton* SSHelp = nullptr;
  QPushButton* SSCommand1 = nullptr;
  QMenu* mnuF = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowDestination();
  void Save(const Triton_Combi_Class& combi, ValueLabel* caption);
  void OpenProgramSelect(int i);
  void OpenCombiPicker();

  Application& app_;
  InterfacePictures pictures_;
  CombiArranger arranger_;
  std::filesystem::path lastFile_;
};

// Registers the arranger's window.
void InstallCombiArranger(Application& app, QWidget* owner);
// Opens the arranger on a combination with its programs (the combination
// library's arrangement column).
void ShowCombiArranger(Application& app, std::string_view data);

}  // namespace pel
