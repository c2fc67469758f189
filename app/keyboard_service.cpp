/*
 * Passes what the virtual keyboard asks of its host on to the MIDI callback, the piano view, the
 * window registry and the mode switcher. Callbacks and view are optional, and a request whose
 * target is unset does nothing.
 */
#include "app/keyboard_service.h"

#include "app/app_state.h"
#include "app/list_routines.h"
#include "app/mode_switch.h"
#include "app/window_registry.h"

namespace pel {

void KeyboardService::SendShortMessage(int status, int data1, int data2) {
  if (SendShort) SendShort(status, data1, data2);
}

void KeyboardService::PianoKeyMarked(int note, bool marked) {
  if (view_) view_->KeyMarked(note, marked);
}

void KeyboardService::PianoLabelChanged(const std::string& caption) {
  if (view_) view_->LabelChanged(caption);
}

void KeyboardService::ChannelSliderChanged(int channel) {
  if (view_) view_->ChannelChanged(channel);
}

void KeyboardService::StatusChanged() {
  if (StatusShown) StatusShown();
}

void KeyboardService::ShowMidiSetup() { windows_.Show(WindowId::MIDI_IO); }

void KeyboardService::SelectMode(int index) { modes_.SelectMode(index); }

void KeyboardService::TogglePianoPanel() {
  if (view_) view_->TogglePanel();
}

void KeyboardService::AddSnapshot() {
  // Checked first because calling an empty std::function throws.
  if (!BuildCurrentProgram) return;
  // An edit buffer that holds no whole program gives nothing to keep.
  Bytes program = BuildCurrentProgram();
  if (program.empty()) return;
  // The pel:: is needed, since the member of the same name hides the free function here. The
  // record is moved out, so `program` must not be read afterwards.
  const bool dropped = pel::AddSnapshot(state_.Snapshots, std::move(program));
  if (SnapshotAdded) SnapshotAdded(dropped);
}

void KeyboardService::ShowSnapshots() { windows_.Show(WindowId::SNAP); }

}  // namespace pel
