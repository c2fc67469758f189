// "Set Combi - Programs Default": auditions a combination with its programs
// on the instrument, each timbre's program written to a test location the
// user does not otherwise use; the combination goes out as the current
// combination pointing at those locations.
#pragma once

#include <QWidget>
#include <array>

#include "app/ui/frame_window.h"
#include "combi/triton_combi_class.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace pel {

class Application;
class ValueLabel;

class CmbDefault : public QWidget, public FrameWindow {
  Q_OBJECT
 public:
  explicit CmbDefault(Application& app, QWidget* parent = nullptr);
  ~CmbDefault() override;

  // A combination of at least 448 bytes (with its programs); a shorter one
  // closes the window.
  void ShowMe(std::string_view data);
  // Test location of timbre i; the GM family is refused.
  void SetDefault(int i, int bank, int program);
  void Send();

  std::array<ValueLabel*, 9> CMBLab{};
  std::array<QCheckBox*, 8> Check1{};
  QLabel* CMBLabCMB = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QPushButton* Cancel = nullptr;
  QPushButton* SendButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Scrolled(int v);
  void OpenProgramSelect(int i);
  Application& app_;
  Triton_Combi_Class combi_;
};

// Opens the window on a combination with its programs (the combination
// library's audition command).
void ShowCombiDefaultPrograms(Application& app, std::string_view data);

}  // namespace pel
