// The window that holds the MOSS editor control MossC while the current
// program is a MOSS program: the oscillator buttons and type labels and the
// section buttons of the program page's MOSS area above the control, which
// scrolls below them.
#pragma once

#include <QWidget>
#include <array>

#include "app/window_registry.h"

class QPushButton;
class QScrollArea;

namespace pel {

class Application;
class MossCnt;
class ValueLabel;

class MossEditorWindow : public QWidget, public ManagedWindow {
  Q_OBJECT
 public:
  explicit MossEditorWindow(Application& app, QWidget* parent = nullptr);
  ~MossEditorWindow() override;

  MossCnt* MossC() const { return mossC_; }
  // The oscillator buttons OSCIL(0), OSCIL(1): that oscillator's type page.
  QPushButton* OSCIL(int i) const { return oscil_[static_cast<std::size_t>(i)]; }
  // The section buttons: Amp, EG, Filter, Mixer, LFO, Pitch, Common, OSC.
  QPushButton* Section(int i) const { return sections_[static_cast<std::size_t>(i)]; }
  // The oscillator type labels; a click opens the type's popup list.
  ValueLabel* VoiceH(int i) const { return voiceH_[static_cast<std::size_t>(i)]; }

  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void UnloadWindow() override;

 private:
  void ShowSection(int page);
  void RefreshTypeLabels();

  Application& app_;
  MossCnt* mossC_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  std::array<QPushButton*, 2> oscil_{};
  std::array<QPushButton*, 8> sections_{};
  std::array<ValueLabel*, 2> voiceH_{};
};

// Installs the window's factory; a MOSS program loaded in program edit mode
// shows it.
void InstallMossWindows(Application& app, QWidget* owner);
// A mouse press on the widget (the main window's progress bar) builds the
// MOSS parameter table again.
void RebuildMossTableOnPress(Application& app, QWidget* widget);

}  // namespace pel
