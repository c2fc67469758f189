// The panel the multisample and drum sample choosers share: a row of six
// buttons "ROM", "RAM", "Sort", " File", " Instrument" and "EXB" (ROM, RAM and
// EXB checkable), the sunken description line, the list of samples, the
// "Done" button, and the board list that opens, hidden until then, over the
// sample list.
#pragma once

#include <array>
#include <functional>

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace pel {

struct VoicePickerPanel {
  std::array<QPushButton*, 6> SSRec{};
  QLabel* Desc = nullptr;
  QListWidget* oscList = nullptr;
  QPushButton* SSPanel1 = nullptr;
  QListWidget* EXBList = nullptr;

  // Lays the panel out in `v`; `more` adds the window's own buttons after the
  // six. The window watches the board list's events.
  void BuildVoicePicker(QWidget* window, QVBoxLayout* v, const std::function<void(QHBoxLayout*)>& more = {});
};

}  // namespace pel
