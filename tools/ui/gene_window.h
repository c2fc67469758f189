// The Genetics window: parents picked from the image's banks, six breeding
// buttons, the kids and the Top Offspring, and the exclusion switches. A thin
// window over GeneticsModel (tools/genetics_model.h).
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "app/ui/frame_window.h"
#include "tools/genetics_model.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;

namespace pel {

class Application;

class GENE : public QWidget, public FrameWindow {
  Q_OBJECT

 public:
  GENE(Application& app, QWidget* parent);
  ~GENE() override;

  void MenuShort(int key) override;

  GeneticsModel& Model() { return model_; }
  void RefreshKidList();
  void RefreshTopList();

  std::array<QListWidget*, 2> PrList{};
  QListWidget* Kids = nullptr;
  QListWidget* TopList = nullptr;
  std::array<QPushButton*, 6> GenR{};
  std::array<QCheckBox*, kBreedingSteps> EXCL{};
  QCheckBox* EXCLRR = nullptr;
  QCheckBox* AutoWrite = nullptr;
  QProgressBar* PBar = nullptr;
  QLineEdit* ReText = nullptr;
  QPushButton* OKText = nullptr;
  QPushButton* SSPanel3 = nullptr;  // "<<"
  QPushButton* BankFL = nullptr;    // "File"
  std::array<QPushButton*, 2> mnpFile{};
  QPushButton* SSHelp = nullptr;
  QMenu* Par = nullptr;
  QMenu* KidsMenu = nullptr;
  QMenu* Top = nullptr;

  // The commands of the menus, as the menus and keys call them.
  void CopyKid();
  void RenameKids();
  void SendSelectedKidToLibrary();
  void SendAllKidsToLibrary();
  void CopyMommyToKids();
  void SaveTopOffspringAs();
  void ClearTopOffspring();
  void Breed(int mode);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void ListBank(int side, int bank);
  void Activate();
  int SelectedKid() const;

  Application& app_;
  GeneticsModel model_;
  QPoint dragStart_;
};

// Registers the window's factory: it opens from the program bank window's
// "&PROGRAM GENETICS" as a window of its own over the main window.
void InstallGeneticsWindow(Application& app, QWidget* owner);

}  // namespace pel
