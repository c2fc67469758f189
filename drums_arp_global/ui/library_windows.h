// The drum sound library window PhanDrm and the pattern library window
// PhanArp: twins over one library model (drums_arp_global/item_library.h).
#pragma once

#include <QWidget>
#include <array>

#include "app/grid_utilities.h"
#include "app/ui/frame_window.h"
#include "app/ui/library_frame.h"
#include "app/window_registry.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace pel {

class Application;
class ItemLibrary;
class ShownRows;

class LibraryWindow : public QWidget, public FrameWindow {
  Q_OBJECT
 public:
  LibraryWindow(Application& app, ItemLibrary& library, WindowId id, QWidget* parent = nullptr);
  ~LibraryWindow() override;

  void MenuShort(int key) override;

  // Lays out the grid's columns, header and numbers.
  void Set_Bar();
  // The Edit menu as prepared for the current row.
  QMenu* PreparedEditMenu();

  QTableWidget* GridX = nullptr;
  QLineEdit* ReText = nullptr;
  std::array<QPushButton*, 3> mnpFile{};
  QStatusBar* Stat = nullptr;
  QLabel* StatPanel = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the rows an edit changed and the library's current row.
  void Refresh(const ChangedRows& changed);
  // Writes table row r: its cells formed, or its name set.
  void WriteRow(int r);
  void Command(void (ItemLibrary::*member)());

  Application& app_;
  ItemLibrary& lib_;
  WindowId id_;
  ShownRows* rows_ = nullptr;
  bool refreshing_ = false;
  int dragFrom_ = 1;
  bool dragging_ = false;
  LibraryEditItems edit_;
};

class PhanDrm : public LibraryWindow {
  Q_OBJECT
 public:
  PhanDrm(Application& app, QWidget* parent = nullptr);
};

class PhanArp : public LibraryWindow {
  Q_OBJECT
 public:
  PhanArp(Application& app, QWidget* parent = nullptr);
};

}  // namespace pel
