// The MOSS area of the program window's edit layout, shown in place of the
// oscillator page while the current program is a MOSS program: the
// oscillator buttons and type labels and the section buttons above the MOSS
// editor control MossC.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

class QPushButton;

namespace pel {

class Application;
class MossCnt;
class ValueLabel;

class MossPanel : public QWidget {
  Q_OBJECT
 public:
  explicit MossPanel(Application& app, QWidget* parent = nullptr);

  MossCnt* MossC() const { return mossC_; }
  // The oscillator buttons OSCIL(0), OSCIL(1): that oscillator's type page.
  QPushButton* OSCIL(int i) const { return oscil_[static_cast<std::size_t>(i)]; }
  // The section buttons: Amp, EG, Filter, Mixer, LFO, Pitch, Common, OSC.
  QPushButton* Section(int i) const { return sections_[static_cast<std::size_t>(i)]; }
  // The oscillator type labels; a click opens the type's popup list.
  ValueLabel* VoiceH(int i) const { return voiceH_[static_cast<std::size_t>(i)]; }

  // The page on show again, from the program as it is now.
  void Refresh();
  // Runs when the panel took another size (the control's page changed).
  std::function<void()> SizeChanged;

 private:
  void ShowSection(int page);
  void RefreshTypeLabels();
  void FitSize();
  bool eventFilter(QObject* watched, QEvent* event) override;

  Application& app_;
  QWidget* header_ = nullptr;
  MossCnt* mossC_ = nullptr;
  std::array<QPushButton*, 2> oscil_{};
  std::array<QPushButton*, 8> sections_{};
  std::array<ValueLabel*, 2> voiceH_{};
};

// A mouse press on the widget (the main window's progress bar) builds the
// MOSS parameter table again.
void RebuildMossTableOnPress(Application& app, QWidget* widget);

}  // namespace pel
