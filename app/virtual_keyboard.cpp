/*
 * Turns computer keys and piano panel actions into MIDI messages sent through the host.
 * HandlePcKeyDown sorts a key into function, note, octave, play mode, channel or velocity keys,
 * and HandlePcKeyUp stops what a note key started. Panel notes and chords share one list of
 * sounding notes, while a single note from a computer key is kept only in its held-key slot. Both
 * raise a mark count per note, so each start needs its matching stop. MoveLearnTarget scales a
 * controller value to the range of a chosen control.
 */
#include "app/virtual_keyboard.h"

#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/formatters.h"
#include "app/key_codes.h"

namespace pel {
namespace {

struct ChordRow {
  const char* caption;
  int numpadKey;
  std::vector<int> intervals;
};

// The row index is the play mode number, so reordering rows changes what a stored mode means. The
// numpad keys follow another order: mode 2 is on numpad 4. Intervals are semitones above the root.
const std::array<ChordRow, kPlayModeCount>& ChordTable() {
  static const std::array<ChordRow, kPlayModeCount> table = {{
      {"&Key", vk::kNumpad0, {0}},
      {"Major", vk::kNumpad0 + 1, {0, 4, 7}},
      {"Minor", vk::kNumpad0 + 4, {0, 3, 7}},
      {"Major(2)", vk::kNumpad0 + 2, {0, 7, 12, 16, 19}},
      {"Minor(2)", vk::kNumpad0 + 5, {0, 7, 12, 15, 19}},
      {"Major 7", vk::kNumpad0 + 3, {0, 4, 7, 10}},
      {"Minor 7", vk::kNumpad0 + 6, {0, 3, 7, 10}},
      {"Major 7 (2)", vk::kDecimal, {0, 7, 10, 12, 16, 19}},
      {"Minor 7 (2)", vk::kNumpad0 + 9, {0, 7, 10, 12, 15, 19}},
  }};
  return table;
}

// An octave key plays nothing; it sets the base note that the note keys add their offset to.
struct OctaveKey {
  int key;
  int baseNote;
  const char* text;
};
constexpr OctaveKey kOctaveKeys[] = {
    {'Q', 0, "Octave -2"}, {'W', 12, "Octave -1"}, {'E', 24, "Octave 0"},
    {'R', 36, "Octave 1"}, {'T', 48, "Octave 2"},  {'Y', 60, "Octave 3"},
    {'U', 72, "Octave 4"}, {'I', 84, "Octave 5"},  {'O', 96, "Octave 6"},
};

struct NoteKey {
  int key;
  int offset;
};
// The offsets run from -1 to 15 without a gap. HandlePcKeyDown and HandlePcKeyUp use offset + 1 as
// the slot in HeldNoteKeys, so a new key here needs a slot there too.
constexpr NoteKey kNoteKeys[] = {
    {'Z', -1},        {'X', 0},          {'D', 1},          {'C', 2},          {'F', 3},         {'V', 4},
    {'B', 5},         {'H', 6},          {'N', 7},          {'J', 8},          {'M', 9},         {'K', 10},
    {vk::kComma, 11}, {vk::kPeriod, 12}, {vk::kSemicolon, 13}, {vk::kSlash, 14}, {vk::kQuote, 15},
};

bool ValidNote(int note) { return note >= 0 && note <= 127; }

}  // namespace

// Steps from minimum to middle to maximum and back; a value in between goes to the minimum. For 0
// to 127 the middle is 63, so 0 gives 63, 63 gives 127, 127 gives 0 and 40 gives 0.
int CycledSliderValue(int min, int max, int value) {
  const int mid = (max - min) / 2 + min;
  if (value == min) return mid;
  if (value == max) return min;
  if (value == mid) return max;
  return min;
}

void CycleSliderValue(RangedControl& control) {
  if (!control.Alive()) return;
  control.SetValue(CycledSliderValue(control.Min(), control.Max(), control.Value()));
}

std::string PlayModeCaption(int mode) {
  if (mode < 0 || mode >= kPlayModeCount) return {};
  return ChordTable()[static_cast<std::size_t>(mode)].caption;
}

// The notes are not limited to the MIDI range; PlayPianoNote drops those above 127. Mode 1 on root
// 60 gives 60, 64 and 67.
std::vector<int> ChordNotes(int mode, int root) {
  std::vector<int> notes;
  if (mode < 0 || mode >= kPlayModeCount) return notes;
  for (int iv : ChordTable()[static_cast<std::size_t>(mode)].intervals) notes.push_back(root + iv);
  return notes;
}

bool NoteKeyOffset(int key, int* offset) {
  for (const NoteKey& k : kNoteKeys) {
    if (k.key == key) {
      // A caller that only asks whether the key is a note key may pass null.
      if (offset) *offset = k.offset;
      return true;
    }
  }
  return false;
}

KeyboardState& VirtualKeyboard::kb() const { return state_.Keyboard; }
// Clamped on reading, so that a stored value out of range cannot spoil the status byte the channel
// is added to.
int VirtualKeyboard::PlayChannel() const { return std::clamp(state_.Config.PlayChannel, 0, 15); }
int VirtualKeyboard::NoteVelocity() const { return std::clamp(state_.Config.NoteVelocity, 0, 127); }

void VirtualKeyboard::SetStatus(std::string text) {
  state_.Status.StatA = std::move(text);
  host_.StatusChanged();
}

// Counts the starts of a note, since a computer key and the mouse can sound the same one together.
// The host hears only of the change from 0 to 1, and in Unmark of the change from 1 to 0.
void VirtualKeyboard::Mark(int note) {
  if (!ValidNote(note)) return;
  if (kb().KeyMarks[static_cast<std::size_t>(note)]++ == 0) host_.PianoKeyMarked(note, true);
}

void VirtualKeyboard::Unmark(int note) {
  if (!ValidNote(note)) return;
  int& count = kb().KeyMarks[static_cast<std::size_t>(note)];
  if (count == 0) return;
  if (--count == 0) host_.PianoKeyMarked(note, false);
}

// Sets `key` to 0 when it starts a note, which tells the caller that the key is used up. Octave,
// mode, channel and function keys leave it unchanged.
void VirtualKeyboard::HandlePcKeyDown(int& key) {
  KeyboardState& k = kb();
  if (key >= vk::kF2 && key <= vk::kF10) {
    HandleFunctionKey(key);
    return;
  }
  if (key == vk::kSpace) {
    SendAllNotesOff();
    return;
  }
  int offset = 0;
  if (NoteKeyOffset(key, &offset)) {
    HeldNoteKey& held = k.HeldNoteKeys[static_cast<std::size_t>(offset + 1)];
    if (held.Held) return;  // auto-repeat plays nothing more
    held = HeldNoteKey{};
    // The slot is taken before the note is checked: base note 0 with offset -1 gives note -1,
    // which plays nothing, and the release then just clears the slot.
    held.Held = true;
    // Kept for the release, because the play channel may change while the key is down.
    held.Channel = PlayChannel();
    const int note = k.BaseNote + offset;
    if (!ValidNote(note)) return;
    if (k.PlayMode > 0) {
      // Chord notes enter the shared list of sounding notes through PlayPianoNote, so their
      // release has to look them up there.
      held.Chord = true;
      held.Notes = PlayChord(note);
      if (!held.Notes.empty()) key = 0;
      return;
    }
    host_.SendShortMessage(0x90 + held.Channel, note, NoteVelocity());
    // This note stays out of the shared list, so ReleaseAllPianoNotes does not stop it; only the
    // key's release does.
    held.Notes = {note};
    Mark(note);
    SetStatus("Play Chn: " + std::to_string(held.Channel + 1) + " Key: " + FormatNoteName(note) +
              " Vel: " + std::to_string(NoteVelocity()));
    key = 0;
    return;
  }
  for (const OctaveKey& o : kOctaveKeys) {
    if (o.key == key) {
      k.BaseNote = o.baseNote;
      SetStatus(o.text);
      return;
    }
  }
  for (int mode = 0; mode < kPlayModeCount; ++mode) {
    if (ChordTable()[static_cast<std::size_t>(mode)].numpadKey == key) {
      SetPlayMode(mode);
      SetStatus(" Play Mode " + PlayModeCaption(mode));
      return;
    }
  }
  if (key == vk::kMultiply || key == vk::kDivide) {
    int ch = PlayChannel();
    if (key == vk::kMultiply && ch < 15) ++ch;
    if (key == vk::kDivide && ch > 0) --ch;
    state_.Config.PlayChannel = ch;
    SetStatus("Play Chn: " + std::to_string(ch + 1));
    host_.ChannelSliderChanged(ch);
    return;
  }
  if (key == vk::kAdd || key == vk::kSubtract) {
    int v = state_.Config.NoteVelocity;
    // The limits keep a step of 5 within 0 to 127: 121 rises to 126 and 122 stays, 5 falls to 0
    // and 4 stays.
    if (key == vk::kAdd && v < 122) v += 5;
    if (key == vk::kSubtract && v > 4) v -= 5;
    state_.Config.NoteVelocity = v;
    SetStatus("Note Velocity: " + std::to_string(v));
    return;
  }
  if (key == vk::kBackquote) SwitchArpeggiator();
}

void VirtualKeyboard::HandlePcKeyUp(int key) {
  int offset = 0;
  if (!NoteKeyOffset(key, &offset)) return;
  HeldNoteKey& held = kb().HeldNoteKeys[static_cast<std::size_t>(offset + 1)];
  if (!held.Held) return;
  // Stop exactly what the press started, on its channel, whatever changed since.
  if (held.Chord) {
    for (int note : held.Notes) {
      const SoundingNote n{note, held.Channel};
      auto& list = kb().SoundingPianoNotes;
      // Matches note and channel together and removes one entry per chord note, so an equal note
      // started by the mouse keeps its own entry.
      auto it = std::find(list.begin(), list.end(), n);
      if (it == list.end()) continue;  // already released by the piano panel
      list.erase(it);
      host_.SendShortMessage(0x80 + n.Channel, n.Note, 0);
      Unmark(n.Note);
    }
  } else {
    for (int note : held.Notes) {
      host_.SendShortMessage(0x80 + held.Channel, note, 0);
      Unmark(note);
    }
  }
  held = HeldNoteKey{};
}

void VirtualKeyboard::HandleFunctionKey(int key) {
  const ModeNumbers& m = state_.Profile.Modes;
  const int mode = state_.Edit.CurrentMode;
  // Snapshots on F7 and F8 work only in these two modes; elsewhere the keys do nothing.
  const bool programMode = mode == m.Program || mode == m.ProgramEdit;
  switch (key) {
    case vk::kF2: host_.ShowMidiSetup(); break;
    case vk::kF3: host_.SelectMode(0); break;
    case vk::kF4: host_.SelectMode(1); break;
    case vk::kF5: host_.SelectMode(2); break;
    case vk::kF6: host_.TogglePianoPanel(); break;
    case vk::kF7:
      if (programMode) host_.AddSnapshot();
      break;
    case vk::kF8:
      if (programMode) host_.ShowSnapshots();
      break;
    case vk::kF9: SwitchArpeggiator(); break;
    default: break;
  }
}

// Controller 123 is All Notes Off, sent on each of the 16 channels. Marks, held keys and the list
// of sounding notes stay as they are, so later releases still clear them.
void VirtualKeyboard::SendAllNotesOff() {
  for (int ch = 0; ch < 16; ++ch) host_.SendShortMessage(0xB0 + ch, 123, 0);
}

void VirtualKeyboard::SwitchArpeggiator() {
  const int ch = state_.Config.GlobalChannel & 0x0F;
  // Controllers 99 and 98 select a non-registered parameter and controller 6 sets its value, so
  // the two selecting messages must go out before the value.
  host_.SendShortMessage(0xB0 + ch, 99, 0);
  host_.SendShortMessage(0xB0 + ch, 98, 2);
  KeyboardState& k = kb();
  // Any value other than 0 switches to 0, so the state is 0 or 127 afterwards.
  k.ArpeggiatorSwitch = k.ArpeggiatorSwitch == 0 ? 127 : 0;
  SetStatus(k.ArpeggiatorSwitch == 127 ? " Arp < ON >" : " Arp < OFF >");
  host_.SendShortMessage(0xB0 + ch, 6, k.ArpeggiatorSwitch);
}

// Returns only the notes really started, which the caller keeps for the release. In mode 1 root
// 125 starts 125 alone, as 129 and 132 are out of range.
std::vector<int> VirtualKeyboard::PlayChord(int root) {
  std::vector<int> started;
  const KeyboardState& k = kb();
  SetStatus(" Key: " + FormatNoteName(root) + " " + k.PianoLabel);
  if (k.PlayMode < 1 || k.PlayMode >= kPlayModeCount) return started;
  for (int note : ChordNotes(k.PlayMode, root))
    if (PlayPianoNote(note)) started.push_back(note);
  return started;
}

bool VirtualKeyboard::PlayPianoNote(int note) {
  if (!ValidNote(note)) return false;
  KeyboardState& k = kb();
  const SoundingNote n{note, PlayChannel()};
  // Marked before the replacement below unmarks the old note: if both are the same note, its count
  // goes from 1 to 2 and back, and the piano key does not flicker.
  Mark(note);
  host_.SendShortMessage(0x90 + n.Channel, note, NoteVelocity());
  if (static_cast<int>(k.SoundingPianoNotes.size()) < kMaxSoundingPianoNotes) {
    k.SoundingPianoNotes.push_back(n);
  } else {
    // The list is full: the newest note takes the last place. The note it
    // replaces is stopped unless it also sounds elsewhere in the list, so no
    // note is left hanging.
    const SoundingNote old = k.SoundingPianoNotes.back();
    k.SoundingPianoNotes.back() = n;
    // Searched after the new note is in place, so an old note equal to the new one is found and
    // the note just started is not cut off.
    if (std::find(k.SoundingPianoNotes.begin(), k.SoundingPianoNotes.end(), old) == k.SoundingPianoNotes.end())
      host_.SendShortMessage(0x80 + old.Channel, old.Note, 0);
    // Runs whether or not a Note Off was sent, because the replaced entry had its own mark.
    Unmark(old.Note);
  }
  return true;
}

void VirtualKeyboard::ReleaseAllPianoNotes() {
  std::vector<SoundingNote> list;
  // Empties the shared list before any message goes out. A chord key released later finds its
  // notes gone and sends no second Note Off.
  list.swap(kb().SoundingPianoNotes);
  for (const SoundingNote& n : list) {
    host_.SendShortMessage(0x80 + n.Channel, n.Note, 0);
    Unmark(n.Note);
  }
}

void VirtualKeyboard::SetPlayMode(int mode) {
  if (mode < 0 || mode >= kPlayModeCount) return;
  kb().PlayMode = mode;
  // The label keeps the caption's mnemonic sign; the view strips it for display.
  kb().PianoLabel = PlayModeCaption(mode);
  host_.PianoLabelChanged(kb().PianoLabel);
}

void VirtualKeyboard::SetPlayChannel(int channel) { state_.Config.PlayChannel = std::clamp(channel, 0, 15); }
void VirtualKeyboard::SetNoteVelocity(int velocity) { state_.Config.NoteVelocity = std::clamp(velocity, 0, 127); }

void VirtualKeyboard::PianoDragOver(int note) {
  const KeyboardState& k = kb();
  // The note started last is not started again. Earlier notes keep sounding, since nothing is
  // released here.
  if (!k.SoundingPianoNotes.empty() && k.SoundingPianoNotes.back().Note == note) return;
  if (k.PlayMode > 0) {
    PlayChord(note);
    return;
  }
  SetStatus(" Key: " + FormatNoteName(note));
  PlayPianoNote(note);
}

void VirtualKeyboard::PianoHover() {
  // Only in mode 0: chords held on the computer keys share the list, and a mouse move would
  // otherwise cut them off.
  if (kb().PlayMode == 0 && !kb().SoundingPianoNotes.empty()) ReleaseAllPianoNotes();
}

void VirtualKeyboard::SetLearnTarget(std::shared_ptr<RangedControl> target, int parameterNumber) {
  kb().LearnTarget = std::move(target);
  kb().LearnParameterNumber = parameterNumber;
}

void VirtualKeyboard::MoveLearnTarget(int v) {
  KeyboardState& k = kb();
  RangedControl* target = k.LearnTarget.get();
  // The shared pointer keeps the object, but the control behind it may be gone, so Alive is asked
  // before any other call.
  if (!target || !target->Alive()) return;
  const int min = target->Min();
  const int max = target->Max();
  // Divides the range into 128 steps: for 0 to 100 a step is 0.78125, and v = 64 gives 50.
  const double step = static_cast<double>(max - min) / 128.0;
  int value = static_cast<int>(std::nearbyint(min + v * step));  // halves to even
  SetStatus(" Val: " + std::to_string(value) + " Par: " + std::to_string(k.LearnParameterNumber) + " - " +
            target->ToolTip());
  if (value == k.LearnLastValue) return;
  if (v == 127) value = max;
  k.LearnLastValue = value;
  target->SetValue(value);
}

}  // namespace pel
