// The drum kit windows: the key page TritonLE_Drm, the Drum Kits window
// BANKS_Drm that hosts it beside the key grid, and the drum voice window
// A_Drm_Voice that chooses a layer's sample and owns the drum kit menus.
// Each draws the state of the drum kit model (drums_arp_global/drum_kits.h)
// and hands its control events to it.
#pragma once

#include <QWidget>
#include <array>

#include "app/ui/frame_window.h"
#include "app/ui/voice_picker.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QAction;

namespace pel {

class Application;
class DrumKits;
class DrumKeyPage;
class ValueSlider;
class ValueLabel;
class SwitchImage;

// The piano of the key page: keys 21 (A0) to 108 (C8), the marked key with
// a border.
class DrumPiano : public QWidget {
  Q_OBJECT
 public:
  explicit DrumPiano(QWidget* parent = nullptr);
  void SetMarked(int key);
  int Marked() const { return marked_; }
  // The key under a position, or -1.
  int KeyAt(QPoint pos) const;
  QRect KeyRect(int key) const;
  QSize sizeHint() const override;

 signals:
  void LeftDown(int key);
  void RightUp(int key);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int marked_ = 100;
};

class TritonLE_Drm : public QWidget {
  Q_OBJECT
 public:
  TritonLE_Drm(Application& app, QWidget* parent = nullptr);
  ~TritonLE_Drm() override;

  // Draws the page's state (sliders moved without events).
  void Refresh();

  std::array<ValueSlider*, 32> DrmSlider{};  // DrmH / DrmV by parameter
  std::array<SwitchImage*, 32> DrmS{};
  std::array<ValueLabel*, 32> DrmP{};
  QScrollBar* KeyP = nullptr;
  DrumPiano* PianoG = nullptr;
  QLabel* KeyL = nullptr;
  ValueSlider* HSlider1 = nullptr;
  QPushButton* BeatMe = nullptr;
  QPushButton* WinM2 = nullptr;

 private:
  QWidget* LayerBox(const QString& caption, int first, QWidget* parent);
  QWidget* SliderCell(int p, const QString& caption, QWidget* parent);
  QWidget* SwitchCell(int p, const QString& caption, QWidget* parent);

  Application& app_;
  DrumKeyPage& page_;
  bool refreshing_ = false;
};

class BANKS_Drm : public QWidget, public FrameWindow {
  Q_OBJECT
 public:
  BANKS_Drm(Application& app, QWidget* parent = nullptr);
  ~BANKS_Drm() override;

  TritonLE_Drm* Page = nullptr;
  QTableWidget* RKGrid = nullptr;
  QListWidget* BNList = nullptr;
  std::array<QPushButton*, 2> PBnCom{};
  QLabel* Desc = nullptr;
  QLineEdit* ReText = nullptr;
  std::array<QPushButton*, 3> mnpFile{};
  QPushButton* SSHelp = nullptr;
  QPushButton* WinM2 = nullptr;
  QPushButton* RecMen = nullptr;

 protected:
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RefreshWindow();
  void RefreshRows(int row);
  void PaintCell(int row, int column, bool current);
  void EndRename();
  QMenu* VoiceMenu(int which);

  Application& app_;
  DrumKits& drums_;
  bool refreshing_ = false;
  int lastRow_ = -1, lastColumn_ = -1;
};

class A_Drm_Voice : public QWidget, public FrameWindow, public VoicePickerPanel {
  Q_OBJECT
 public:
  A_Drm_Voice(Application& app, QWidget* parent = nullptr);
  ~A_Drm_Voice() override;

  // The menus, prepared for the current kit (the Drum Kits window pops them up).
  QMenu* FileMenu() const { return mnuFile; }
  QMenu* EditMenu();
  QMenu* MidiMenu();
  QMenu* SortMenu() const { return mnuSort; }
  QMenu* InsMenu() const { return mnuIns; }

  QPushButton* BeatMe = nullptr;

 protected:
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus(QMenuBar* bar);
  void Refresh();

  Application& app_;
  DrumKits& drums_;
  bool refreshing_ = false;
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuMidi = nullptr;
  QMenu* mnuSort = nullptr;
  QMenu* mnuIns = nullptr;
  QMenu* mnuRom = nullptr;
  QAction* mnuCopySound = nullptr;
  QAction* mnuPasteSound = nullptr;
  QAction* mnuCopyKit = nullptr;
  QAction* mnuPasteKit = nullptr;
  std::array<QAction*, 4> mnuMidiItems{};
  std::array<QAction*, 2> mnuSortN{};
};

// Installs the factories of the drum kit windows and the library windows.
void InstallDrumWindows(Application& app, QWidget* owner);

}  // namespace pel
