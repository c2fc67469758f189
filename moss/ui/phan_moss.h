// The MOSS phantom banks window: the list of the 128 phantom banks on the
// left, the 128 slots of the bank selected on the right, the File, Edit and
// Sort menus under panel buttons, and "Auto write" for sending into bank F.
// A thin window over MossPhantomBanks (moss/moss_phantom.h); the banks
// outlive it.
#pragma once

#include <QWidget>
#include <array>

#include "app/ui/frame_window.h"
#include "app/window_registry.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace pel {

class Application;
class MossPhantomBanks;

class Phan_MOSS : public QWidget, public FrameWindow {
  Q_OBJECT

 public:
  Phan_MOSS(Application& app, QWidget* parent);
  ~Phan_MOSS() override;

  void ShowWindow() override;
  void MenuShort(int key) override;

  // The category popup's choice ("moss").
  void changecategory(int n);
  void Refresh();
  // A bank's entry as the list shows it, and the caption.
  void ShowBankEntry(int bank);
  void Rename();

  QListWidget* Combo1 = nullptr;
  QTableWidget* LPrGrid = nullptr;
  QLineEdit* RenText = nullptr;
  QStatusBar* StatBar = nullptr;
  QCheckBox* AutoWrite = nullptr;
  std::array<QPushButton*, 4> mnpFile{};
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* SortMe = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;
  QAction* mnuRen = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void Activate();
  void Command(void (MossPhantomBanks::*member)());
  QMenu* PreparedEditMenu();
  void CellClicked(int row, int column);

  Application& app_;
  MossPhantomBanks& ph_;
  bool SuppressRowClick = false;
  bool SlotDragging = false;
  int DragFromSlot = 0;
};

}  // namespace pel
