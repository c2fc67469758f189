// Qmain: the program's multiple-document main window, with its menus,
// toolbar, status line, help-tips panel and the virtual piano panel.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "app/mode_switch.h"
#include "app/window_registry.h"
#include "shell/exit_sequence.h"
#include "shell/main_commands.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QToolBar;
class QVBoxLayout;
class QDockWidget;
class QTimer;

namespace pel {

class WindowPlacer;
class Application;

class Qmain : public QMainWindow, public ManagedWindow {
  Q_OBJECT
 public:
  Qmain(Application& app, MainCommands& commands, QWidget* parent = nullptr);
  ~Qmain() override;

  // Places the windows it owns (below its tool bar) and keeps every window on the screen.
  WindowPlacer& Placer() const { return *placer_; }

  // ManagedWindow
  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void UnloadWindow() override { close(); }
  void MenuShort(int key) override { commands_.MenuShort(key); }

  QMdiArea* MdiArea() const { return mdi_; }
  // Places the virtual piano panel under the window's documents; `sync` sets
  // its sliders when the window is activated.
  void SetPianoPanel(QWidget* panel, std::function<void()> sync);

  // The window's activation: piano sliders, and the MIDI set-up at the very
  // first run.
  void Activate();
  // "Synth Model" entry 0-4: the model for the next start, then the exit.
  void ChooseModel(int index);
  void SetModeTools(const ModeTools& tools);
  // Copies the status line of the application state into its fields.
  void RefreshStatusLine();

  // Ends the program once the window has closed.
  std::function<void()> EndProgram;

  // Controls, by the names the program uses.
  QLabel* StatA = nullptr;
  QLabel* StatB = nullptr;
  QLabel* StatC = nullptr;
  QLabel* OfflineField = nullptr;  // "OFF-LINE" while nothing is sent
  QProgressBar* pbar = nullptr;
  QDockWidget* FLY = nullptr;
  QToolBar* Toolbar1 = nullptr;
  QAction *mnuLoadA = nullptr, *mnuSaveA = nullptr, *mnuTBM = nullptr, *mnuPCG = nullptr, *mnuPW = nullptr,
          *mnuEX = nullptr;
  std::array<QAction*, 3> mnuModes{};
  QAction *mnuMidi = nullptr, *mnuGS = nullptr, *mnuRecAll = nullptr, *mnuTrnAll = nullptr;
  QAction* mnuOL = nullptr;
  QAction *mnuPiano = nullptr, *mnutcnt = nullptr, *mnuJoy = nullptr;
  std::array<QAction*, 5> mnuModel{};
  QAction *mnuHC = nullptr, *mnuOT = nullptr, *mnuhkb = nullptr, *mnuFly = nullptr, *mnuver = nullptr;
  QMenu *mnuFile = nullptr, *mnuMode = nullptr, *mnuMidiMenu = nullptr, *mnuOptions = nullptr, *mnuTools = nullptr,
        *mnuModelMenu = nullptr, *mnuHelp = nullptr;
  // Toolbar button by key ("PRGmode", "Open", ...), or null.
  QAction* ToolbarButton(const QString& key) const;

  bool ExitSequenceRan() const { return exit_ == ExitStage::Ended; }
  // Enables the menu entries and buttons whose window or service is there,
  // disables the others. Runs whenever the window registry changes and each
  // time a menu opens.
  void UpdateAvailability();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusLine();
  void BuildTipsPanel();
  void TogglePiano();
  // The exit steps with this window's placement and busy pointer.
  ExitSteps WindowExitSteps();

  Application& app_;
  MainCommands& commands_;
  QMdiArea* mdi_ = nullptr;
  QVBoxLayout* centralLayout_ = nullptr;
  QWidget* piano_ = nullptr;
  std::function<void()> syncPiano_;
  std::map<QString, QAction*> buttons_;
  QTimer* statusTimer_ = nullptr;
  // Where the exit stands.
  enum class ExitStage {
    Running,  // no exit under way
    Asking,   // the exit runs: its questions may be up, and a close waits for their answers
    Written,  // a model change asked for the changed work and wrote the settings and the store:
              // the close that follows asks and writes nothing more
    Ended,    // the exit sequence ran
  };
  ExitStage exit_ = ExitStage::Running;
  std::vector<std::pair<QAction*, std::function<bool()>>> availability_;
  int registryListener_ = 0;
  WindowPlacer* placer_ = nullptr;
};

}  // namespace pel
