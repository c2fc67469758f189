// The MOSS program library window: the sixteen categories on the left, the
// programs of the category on show on the right, the File and Edit menus
// under panel buttons, and "Auto write" for sending into bank F. A thin
// window over MossLibrary (moss/moss_library.h); the library outlives it.
#pragma once

#include <QWidget>
#include <array>

#include "app/ui/frame_window.h"
#include "app/ui/library_frame.h"
#include "app/window_registry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace pel {

class Application;
class MossLibrary;
class ShownRows;

class Lib_MOSS : public QWidget, public FrameWindow {
  Q_OBJECT

 public:
  Lib_MOSS(Application& app, QWidget* parent);
  ~Lib_MOSS() override;

  void ShowWindow() override;
  void MenuShort(int key) override;

  // The category popup's choice ("m").
  void changecategory(int n);
  void Refresh();

  QTableWidget* CatGrid = nullptr;
  QTableWidget* GridX = nullptr;
  QLineEdit* ReText = nullptr;
  QStatusBar* Stat = nullptr;
  QLabel* StatPanel = nullptr;
  QCheckBox* AutoWrite = nullptr;
  std::array<QPushButton*, 3> mnpFile{};
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Set_BarBk();
  void Set_Bar();
  void BuildMenus();
  void Activate();
  void Command(void (MossLibrary::*member)());
  QMenu* PreparedEditMenu();
  void CellClicked(int row, int column);
  // Writes program grid row r (from 0): its cells formed, or its number and
  // name set.
  void WriteRow(int r);

  Application& app_;
  MossLibrary& lib_;
  ShownRows* rows_ = nullptr;
  bool filling_ = false;
  bool dragging_ = false;
  int dragFrom_ = 1;
  LibraryEditItems edit_;
};

// Registers the window's factory: the program bank window's "Program
// Li&brarian" opens it while bank F is the current program bank.
void InstallMossLibraryWindows(Application& app, QWidget* owner);

}  // namespace pel
