// The "Global Settings" window (A_Cnt_Glb), its "Audio Inputs" window
// (A_Cnt_Audio) and its user scale window (A_Cnt_Scale): thin Qt windows over
// the global record accessor (drums_arp_global/global_data.h).
#pragma once

#include <QPoint>
#include <array>
#include <string>

#include "app/bytes.h"
#include "app/ui/frame_window.h"
#include "drums_arp_global/ui/subsystem_controls.h"

class QLineEdit;
class QMenu;
class QTableWidget;
class QAction;

namespace pel {

class Application;

class SwitchImage;
class ValueLabel;
class ValueSlider;

class A_Cnt_Glb : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  A_Cnt_Glb(Application& app, QWidget* owner);
  ~A_Cnt_Glb() override;

  // Shows a global record.
  void Display_Globals(const Bytes& record);

  // Commands of the File and Midi menus.
  void LoadGlobalSettings();
  void SaveGlobalSettings();
  void InitializeGlobalSettings();
  void Receive();
  void Send();

  // Renaming: starts the rename box over a grid cell (kind 0 program, 1
  // combination) and commits it.
  void StartRename(int kind, int row);
  void CommitRename();

  ValueSlider* GlV0 = nullptr;               // master tune
  std::array<ValueSlider*, 6> TPs{};         // transpose, curves, polarities, convert
  ValueLabel* GlP0 = nullptr;
  std::array<ValueLabel*, 8> TPv{};
  std::array<SwitchImage*, 2> ComS{};
  QTableWidget* PrGrid = nullptr;
  QTableWidget* CmGrid = nullptr;
  QLineEdit* ReText = nullptr;
  QMenu* Ass31 = nullptr;
  QMenu* ass32 = nullptr;
  QMenu* FILEM = nullptr;
  QMenu* MidiMenu = nullptr;

 private:
  void SetAssignLabels(int foot, int pedal);
  int renameKind_ = -1, renameRow_ = -1;
};

class A_Cnt_Audio : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  A_Cnt_Audio(Application& app, QWidget* owner);
  void Refresh();
  // The slider and value label of a byte position (null when not shown).
  ValueSlider* Slider(int pos) const;
  ValueLabel* Label(int pos) const;
  int Columns() const { return columns_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Moved(int pos, int value);
  std::array<ValueSlider*, 30> sliders_{};
  std::array<ValueLabel*, 30> labels_{};
  int columns_ = 2;
  bool updating_ = false;
};

class A_Cnt_Scale : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  A_Cnt_Scale(Application& app, QWidget* owner);
  // Mode 0 the sixteen user octave scales, 1 the all-note scale.
  void DisplayScale(int mode);
  void ChooseOctave(int octave);
  int Mode() const { return mode_; }

  ValueSlider* HS = nullptr;
  std::array<ValueSlider*, 12> VS{};
  std::array<ValueLabel*, 12> SSP{};
  std::array<ValueLabel*, 11> Octaves{};
  ValueLabel* ValueO = nullptr;

 private:
  void ShowNotes();
  int ByteOf(int k) const;  // 0 when the note has no byte
  void Moved(int k, int value);
  int mode_ = 0;
  int octave_ = 0;
  bool updating_ = false;
  QLabel* userOctave_ = nullptr;
};

// Pops the Global Settings window's program (combi false) or combination
// category menu up at a screen position, tagged for the window that asks
// ("l", "p", "m", "moss", or "" for the editor's category panels).
void PopupCategoryMenu(Application& app, bool combi, const std::string& tag, QPoint globalPos);

// Registers the global windows with the registry and the receive side.
void InstallGlobalWindows(Application& app, QWidget* owner);

}  // namespace pel
