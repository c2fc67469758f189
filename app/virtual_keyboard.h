// Playing the instrument from the computer: note keys of the PC keyboard,
// octave, velocity, channel and play-mode keys, chords, the on-screen piano,
// the arpeggiator switch, and the routines that let a slider's double-click
// or a learned controller of the external keyboard move a control.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/keyboard_state.h"

namespace pel {

struct AppState;

// A control with a range and a value (slider, knob). Setting the value fires
// the control's own change event, which sends its parameter as a user change
// does.
class RangedControl {
 public:
  virtual ~RangedControl() = default;
  // False once the control is gone; a gone control is left alone.
  virtual bool Alive() const { return true; }
  virtual int Min() const = 0;
  virtual int Max() const = 0;
  virtual int Value() const = 0;
  virtual void SetValue(int v) = 0;
  virtual std::string ToolTip() const { return {}; }
};

// The double-click cycle of sliders and knobs: min -> middle -> max -> min;
// any other value goes to min.
int CycledSliderValue(int min, int max, int value);
void CycleSliderValue(RangedControl& control);

inline constexpr int kPlayModeCount = 9;
inline constexpr int kMaxSoundingPianoNotes = 750;

// Caption of play mode n (0 "&Key", 1-8 the chords), "" outside.
std::string PlayModeCaption(int mode);
// The notes of the chord of `mode` on root n, in playing order (may exceed 127).
std::vector<int> ChordNotes(int mode, int root);
// Offset of a note key from BaseNote, or false for a key that is no note key.
bool NoteKeyOffset(int key, int* offset);

// What the keyboard needs of the rest of the program. Everything but
// SendShortMessage has a do-nothing default.
class KeyboardHost {
 public:
  virtual ~KeyboardHost() = default;
  virtual void SendShortMessage(int status, int data1, int data2) = 0;
  virtual void PianoKeyMarked(int note, bool marked) {}
  virtual void PianoLabelChanged(const std::string& caption) {}
  virtual void ChannelSliderChanged(int channel) {}
  virtual void StatusChanged() {}
  virtual void ShowMidiSetup() {}
  virtual void SelectMode(int index) {}  // F3, F4, F5 give 0, 1, 2
  virtual void TogglePianoPanel() {}
  virtual void AddSnapshot() {}
  virtual void ShowSnapshots() {}
};

// The playing model over the program-wide state; any window may make one.
class VirtualKeyboard {
 public:
  VirtualKeyboard(AppState& state, KeyboardHost& host) : state_(state), host_(host) {}

  // A key pressed without Shift, Ctrl or Alt; a key that plays a note is
  // consumed (set to 0).
  void HandlePcKeyDown(int& key);
  void HandlePcKeyUp(int key);
  void HandleFunctionKey(int key);

  void SendAllNotesOff();
  void SwitchArpeggiator();
  // Plays the chord of the current play mode; returns the notes started.
  std::vector<int> PlayChord(int root);
  // False when the note is out of range (nothing sent or remembered).
  bool PlayPianoNote(int note);
  void ReleaseAllPianoNotes();
  void SetPlayMode(int mode);  // the piano popup's choice
  void SetPlayChannel(int channel);
  void SetNoteVelocity(int velocity);

  // The piano panel: the pointer dragged over key k, the drop, a move with no
  // button pressed.
  void PianoDragOver(int note);
  void PianoDrop() { ReleaseAllPianoNotes(); }
  void PianoHover();

  // The learned controller of the external keyboard moves LearnTarget.
  void MoveLearnTarget(int value);
  void SetLearnTarget(std::shared_ptr<RangedControl> target, int parameterNumber);

  int PlayChannel() const;
  int NoteVelocity() const;

 private:
  KeyboardState& kb() const;
  void SetStatus(std::string text);
  void Mark(int note);
  void Unmark(int note);
  void RemoveSounding(const SoundingNote& n);

  AppState& state_;
  KeyboardHost& host_;
};

}  // namespace pel
