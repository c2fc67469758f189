// What the program section windows (Common, Pitch EG, Output Mix), the
// multisample chooser and the section Edit menu do, without the windows:
// which section window is up, the Edit menu's copy/paste/initialize/compare
// on one section, the chooser's listings and the Pitch EG window's drags.
#pragma once

#include <string>
#include <vector>

#include "app/app_state.h"

namespace pel {

class ProgramEditor;
class MidiSender;
class WindowRegistry;

// Shows the section window of `section` (0 Common, 1 Pitch EG, 10 Output
// Mix), first hiding the one shown last while it is open; any other value
// shows the last one again. `lastShown` keeps the section shown last.
void ShowProgramSectionWindow(WindowRegistry& windows, int& lastShown, int section);

// The section Edit menu, acting on the section that starts at `start`.
class SectionEditMenu {
 public:
  SectionEditMenu(AppState& state, ProgramEditor& editor, MidiSender& midi) : state_(state), editor_(editor), midi_(midi) {}
  bool PasteEnabled(int start) const;
  void Copy(int start);
  // Each of these rebuilds the program and sends it as the current program;
  // false (nothing sent) when there was nothing to put in.
  bool Paste(int start);
  bool Initialize(int start);
  bool Compare(int start);

 private:
  bool BuildAndSend();
  AppState& state_;
  ProgramEditor& editor_;
  MidiSender& midi_;
};

// The multisample chooser's list of one board: by number ("000 A.Piano") or
// A to Z ("A.Piano [000 ]").
std::vector<std::string> MultisampleListing(const AppState& state, int board, bool az);
// The multisample number of a listed entry; -1 when none can be read.
int MultisampleNumberOfEntry(const std::string& entry, bool az);
// Caption "Oscillator 1 Multisound [HIGH]".
std::string MultisampleChooserCaption(int group, int param);
// First ROM multisample of the instrument groups, and their captions.
struct InstrumentGroup {
  const char* Caption;
  int First;
};
const std::vector<InstrumentGroup>& InstrumentGroups();

// Pitch EG drags: a level from the graph's y (nullopt-like -1000 when y is
// exactly 0 and nothing changes), a time from a distance (-1 when the
// distance is exactly 0).
inline constexpr int kNoChange = -1000;
int PitchEgLevelFromY(double y);
int PitchEgTimeFromDistance(double d);
// A group slider: every value moved by the slider's change, held in range.
std::vector<int> MoveGroup(const std::vector<int>& recorded, int delta, int min, int max);

// The realtime-control letter of the common section (bit 7 of bytes 9, 10).
int RealtimeControlSet(const Bytes& common);

}  // namespace pel
