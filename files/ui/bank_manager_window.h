// The Bank Manager window (Tri_Load) and its contents window (TRI_Prop): thin
// Qt windows over the BankManager commands of files/bank_manager.h.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "app/ui/frame_window.h"
#include "files/bank_manager.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QToolButton;

namespace pel {

class Application;

class TRI_Prop : public QDialog {
  Q_OBJECT
 public:
  TRI_Prop(BankManager& manager, QWidget* parent);
  void Fill();
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  BankManager& manager_;
};

class Tri_Load : public QDialog, public FrameWindow {
  Q_OBJECT
 public:
  Tri_Load(Application& app, QWidget* parent);
  ~Tri_Load() override;  // out of line: the panel menu

  void MenuShort(int key) override;

  BankManager& Manager() { return manager_; }

  std::array<QToolButton*, 6> mnpFile{};
  std::vector<QToolButton*> BnCom;  // internal bank buttons, then the EXB buttons
  QCheckBox* AutoS = nullptr;
  QCheckBox* AutoP = nullptr;
  std::array<QGroupBox*, 5> TRMFrame{};
  std::array<QTableWidget*, 5> TRMGrid{};
  QLineEdit* RenText = nullptr;
  QMenu* mnuPopup = nullptr;
  TRI_Prop* Contents = nullptr;

  QMenu* PanelMenu(int panel);
  void PreparePopup(int grid);
  void RefreshGrids();
  void StartRename(int grid, int row);
  // What is typed in the rename box is an edit: leaving the box (Enter, the
  // focus, a click on a panel, a bank button, a grid or a box, a scroll, a
  // drop, anything that fills the grids anew) commits it. `select` makes the renamed row current again.
  void CommitRename(bool select = true);
  // Hides the box without committing: Esc in the box cancels the rename.
  void HideRename();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowModalLoop();
  void ShowContents(bool modal);
  // The image shown, its name and its changed mark.
  void ShowCaption();

  Application& app_;
  BankManager manager_;
  int popupGrid_ = 0;
  int renameGrid_ = -1, renameRow_ = -1;
  std::unique_ptr<QMenu> panelMenu_;
};

// Registers the Bank Manager window; it is built (with its working images) the
// first time it is needed.
void InstallBankManagerWindow(Application& app, QWidget* owner);

}  // namespace pel
