// The start-up windows: the model chooser that must be answered, and the
// start-up window whose step timer loads the store, the main window and the
// MIDI ports before it offers the button that shows the main window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "shell/startup.h"

class QLabel;
class QPushButton;

namespace pel {

class Application;

class Model_sel : public QDialog {
  Q_OBJECT
 public:
  explicit Model_sel(QWidget* parent = nullptr);
  // Shows the chooser modally until a button is pressed.
  ModelChoice Ask();
  // The buttons: 0 Triton KBD, 1 Rack, 2 Studio, 3 LE, 4 Extreme.
  std::array<QPushButton*, 5> SSCommand1{};
  bool MustAnswer() const { return mustAnswer_; }
  int Chosen() const { return chosen_; }

  void reject() override;  // Esc and the close box are refused while unanswered

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SSCommand1_Click(int index);
  bool mustAnswer_ = true;
  int chosen_ = -1;
};

class intr : public QWidget {
  Q_OBJECT
 public:
  // `steps` gets its step actions from the caller; the window starts it.
  intr(Application& app, std::unique_ptr<StartupSteps> steps, QWidget* parent = nullptr);

  StartupSteps& Steps() { return *steps_; }
  QLabel* Image1 = nullptr;
  QLabel* ModLab = nullptr;
  QLabel* Labver = nullptr;
  QPushButton* StartButton = nullptr;
  // Run by the start button before the window closes: shows the main window.
  std::function<void()> OnStart;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::unique_ptr<StartupSteps> steps_;
  QPixmap background_;
};

}  // namespace pel
