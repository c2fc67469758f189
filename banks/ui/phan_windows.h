// The phantom bank windows "Program Phantom Banks" (Phan_PRG) and
// "Combination Phantom Banks" (Phan_CMB): the list of the 128 phantom banks
// beside the grid of the bank chosen, with the File, Edit and Sort commands of
// banks/phantom_banks.h, drops from the bank windows, row moves in the number
// column and the audition column.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QWidget>

#include "app/ui/frame_window.h"
#include "app/window_registry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace pel {

class Application;
class PhantomBanks;

class PhantomBankWindow : public QWidget, public FrameWindow {
  Q_OBJECT

 public:
  PhantomBankWindow(Application& app, bool combi, QWidget* parent = nullptr);
  ~PhantomBankWindow() override;

  void ShowWindow() override;
  void MenuShort(int key) override { MENUSHORT(key); }

  // O, S, C, V and N (R in the program window) run Load Bank Data, Save Bank
  // Data As, Copy, Paste and Rename; key 46 Delete.
  void MENUSHORT(int key);
  void changecategory(int NewCat);
  // Shows a phantom bank in the grid.
  void ShowPhantomBank(int bank);
  int ShownBank() const { return bank_; }
  // A click on grid row r (slot), column c.
  void GridClicked(int row, int column);
  void DropOnRow(int row);
  void MoveRow(int from, int to);

  // Commands.
  void LoadBankData();
  void SaveBankDataAs();
  void Copy();
  void Paste();
  void Rename();
  void Delete();
  void InsertInitial();
  void ClearBank();
  void AddCurrent();
  void SortAZ();
  void SortByte(int which);
  void LoadFrom(int imageBank);
  void CopyToBank(int imageBank);
  void FromTopOffspring();

  PhantomBanks& Banks() const { return banks_; }
  QListWidget* Combo1() const { return combo1_; }
  QTableWidget* Grid() const { return grid_; }
  QCheckBox* AutoWrite() const { return autoWrite_; }
  QLabel* StatBar() const { return stat_; }
  QLineEdit* RenText() const { return renText_; }
  QMenu* EditMenu() const { return editMenu_; }
  QMenu* FileMenu() const { return fileMenu_; }
  QMenu* SortMenu() const { return sortMenu_; }
  QPushButton* Panel(int i) const { return mnpFile_[static_cast<std::size_t>(i)]; }
  const std::vector<QAction*>& LoadFromItems() const { return loadItems_; }
  const std::vector<QAction*>& CopyToItems() const { return copyItems_; }

 protected:
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void ShowBankName(int bank);
  // "Program Phantom Banks", and the bank on show while it is changed.
  void ShowCaption();
  void ShowRow(int slot);
  void RefreshEditMenu();
  void Activated();
  void SelectRow(int row);

  Application& app_;
  bool combi_;
  PhantomBanks& banks_;
  int bank_ = 0;
  bool refreshingGrid_ = false;
  QListWidget* combo1_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QCheckBox* autoWrite_ = nullptr;
  QLabel* stat_ = nullptr;
  QLineEdit* renText_ = nullptr;
  std::array<QPushButton*, 4> mnpFile_{};
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* sortMenu_ = nullptr;
  QAction* copyAct_ = nullptr;
  QAction* pasteAct_ = nullptr;
  QAction* renameAct_ = nullptr;
  std::vector<QAction*> loadItems_, copyItems_;  // data(): image bank
  int moveFrom_ = -1;
  QPoint pressAt_;
};

class Phan_PRG : public PhantomBankWindow {
  Q_OBJECT
 public:
  explicit Phan_PRG(Application& app, QWidget* parent = nullptr) : PhantomBankWindow(app, false, parent) {}
};

class Phan_CMB : public PhantomBankWindow {
  Q_OBJECT
 public:
  explicit Phan_CMB(Application& app, QWidget* parent = nullptr) : PhantomBankWindow(app, true, parent) {}
};

void InstallPhantomWindows(Application& app, QWidget* owner);

}  // namespace pel
