// The PCG Manager window (Cnt_PCG) and its contents window (PCG_Prop): thin
// Qt windows over the PcgManager commands of files/pcg_manager.h.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "app/ui/frame_window.h"
#include "files/pcg_manager.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;

namespace pel {

class Application;

class PCG_Prop : public QDialog {
  Q_OBJECT
 public:
  PCG_Prop(PcgManager& manager, QWidget* parent);
  void Fill();
  QLabel* LabelP = nullptr;
  QLabel* LabelC = nullptr;
  QLabel* LabelD = nullptr;
  QLabel* LabelA = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  PcgManager& manager_;
};

class Cnt_PCG : public QDialog, public FrameWindow {
  Q_OBJECT
 public:
  Cnt_PCG(Application& app, QWidget* parent);
  ~Cnt_PCG() override;  // out of line: the panel menu

  void MenuShort(int key) override;

  PcgManager& Manager() { return manager_; }

  // The window's controls, by their names.
  QCheckBox* AutoP = nullptr;
  std::array<QToolButton*, 6> mnpFile{};
  std::vector<QToolButton*> BnCom;
  std::array<QListWidget*, 5> PCGList{};
  std::array<QGroupBox*, 5> Frames{};  // PRGFrame, CMBFrame, DRMFrame, ARPFrame, GLBFrame
  QMenu* mnuPOP = nullptr;
  PCG_Prop* Contents = nullptr;

  // Builds the popup menu of a panel (0-5) as it opens, enabled by the file.
  QMenu* PanelMenu(int panel);
  // Prepares the popup for a list as a mouse press on it does.
  void PreparePopup(int list);
  void RefreshLists();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MarkButton();
  // Auto audition only in program and program edit mode: checked each time
  // the window is shown or becomes active again.
  void EnableAutoAudition();
  std::vector<int> SelectedRows(int list) const;

  Application& app_;
  PcgManager manager_;
  int popupList_ = 0;
  std::unique_ptr<QMenu> panelMenu_;
};

// Registers the PCG Manager with the window registry (built on first show).
void InstallPcgManagerWindow(Application& app, QWidget* owner);

}  // namespace pel
