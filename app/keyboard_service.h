// The program's one virtual keyboard: the playing model wired to the MIDI
// output, the windows, mode switching and the piano panel that shows it.
#pragma once

#include <functional>

#include "app/bytes.h"
#include "app/virtual_keyboard.h"

namespace pel {

struct AppState;
class WindowRegistry;
class ModeSwitcher;

// The piano panel as the keyboard sees it.
class PianoView {
 public:
  virtual ~PianoView() = default;
  virtual void KeyMarked(int note, bool marked) = 0;
  virtual void LabelChanged(const std::string& caption) = 0;
  virtual void ChannelChanged(int channel) = 0;
  virtual void TogglePanel() = 0;
};

class KeyboardService : public KeyboardHost {
 public:
  KeyboardService(AppState& state, WindowRegistry& windows, ModeSwitcher& modes)
      : state_(state), windows_(windows), modes_(modes), keyboard_(state, *this) {}

  VirtualKeyboard& Keyboard() { return keyboard_; }

  // Channel messages to the instrument (nothing is sent while unset).
  std::function<void(int status, int data1, int data2)> SendShort;
  // The current program as one record, for a snapshot (none while unset).
  std::function<Bytes()> BuildCurrentProgram;
  // After a snapshot was taken; `droppedOldest` when the 128th went.
  std::function<void(bool droppedOldest)> SnapshotAdded;
  // The status line's first field changed.
  std::function<void()> StatusShown;

  // The piano panel; null when there is none.
  void SetPianoView(PianoView* view) { view_ = view; }
  PianoView* View() const { return view_; }

  void SendShortMessage(int status, int data1, int data2) override;
  void PianoKeyMarked(int note, bool marked) override;
  void PianoLabelChanged(const std::string& caption) override;
  void ChannelSliderChanged(int channel) override;
  void StatusChanged() override;
  void ShowMidiSetup() override;
  void SelectMode(int index) override;
  void TogglePianoPanel() override;
  void AddSnapshot() override;
  void ShowSnapshots() override;

 private:
  AppState& state_;
  WindowRegistry& windows_;
  ModeSwitcher& modes_;
  VirtualKeyboard keyboard_;
  PianoView* view_ = nullptr;
};

}  // namespace pel
