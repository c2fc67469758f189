// The program-wide state of playing from the computer: the notes sounding
// and held, the play mode and the learned controller's target (see
// app/virtual_keyboard.h for the playing itself).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace pel {

class RangedControl;

// A note sounding from the piano panel or a chord, with the channel it
// was started on (so the note-off goes where the note-on went).
struct SoundingNote {
  int Note = 0;
  int Channel = 0;
  bool operator==(const SoundingNote&) const = default;
};

// A note key held down: what its press started.
struct HeldNoteKey {
  bool Held = false;
  bool Chord = false;          // started from a chord mode
  int Channel = 0;
  std::vector<int> Notes;      // notes started (empty when it played nothing)
};

// Program-wide keyboard state. PlayChannel, NoteVelocity and the learned
// controller number live in the settings (Config), which are written at exit.
struct KeyboardState {
  int BaseNote = 48;
  int PlayMode = 0;
  std::string PianoLabel = "Key";  // caption of the piano panel's mode label
  int ArpeggiatorSwitch = 0;       // last state sent: 0 off, 127 on
  std::array<HeldNoteKey, 17> HeldNoteKeys;  // note-key offsets -1..15
  std::vector<SoundingNote> SoundingPianoNotes;
  std::array<int, 128> KeyMarks{};  // how many sounding notes mark each piano key

  std::shared_ptr<RangedControl> LearnTarget;
  int LearnParameterNumber = 0;
  int LearnLastValue = 0;
};

}  // namespace pel
