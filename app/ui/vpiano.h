// VPiano: the virtual keyboard panel of the main window: 128 piano keys
// played with the mouse, the play-mode label, and the velocity and channel
// sliders. A thin view over the application's virtual keyboard.
#pragma once

#include <QWidget>
#include <array>

#include "app/keyboard_service.h"

class QLabel;
class QSlider;

namespace pel {

class Application;

// The 128 keys, index = MIDI note number. A sounding key is outlined.
class PianoKeys : public QWidget {
  Q_OBJECT
 public:
  explicit PianoKeys(Application& app, QWidget* parent = nullptr);

  void SetMarked(int note, bool marked);
  bool IsMarked(int note) const;
  // The key under a point of the widget, or -1.
  int KeyAt(const QPoint& p) const;
  // The rectangle of a key (for tests and hit testing).
  QRect KeyRect(int note) const;
  QSize sizeHint() const override;

 signals:
  void menuRequested(const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  Application& app_;
  std::array<bool, 128> marked_{};
  bool dragging_ = false;
  int dragKey_ = -1;
};

class VPiano : public QWidget, public PianoView {
  Q_OBJECT
 public:
  explicit VPiano(Application& app, QWidget* parent = nullptr);
  ~VPiano() override;

  // Sets the sliders from the play channel and the velocity (the main
  // window's activation).
  void Sync();

  PianoKeys* Keys() const { return keys_; }
  QLabel* PiLab() const { return piLab_; }
  QSlider* VolS() const { return volS_; }
  QSlider* MidS() const { return midS_; }
  QLabel* VolP() const { return volP_; }
  QLabel* MidP() const { return midP_; }

  // PianoView
  void KeyMarked(int note, bool marked) override;
  void LabelChanged(const std::string& caption) override;
  void ChannelChanged(int channel) override;
  void TogglePanel() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  void ShowModeMenu(const QPoint& globalPos);

  Application& app_;
  PianoKeys* keys_;
  QLabel* piLab_;
  QSlider* volS_;
  QLabel* volP_;
  QSlider* midS_;
  QLabel* midP_;
  QMetaObject::Connection focusWatch_;
};

}  // namespace pel
