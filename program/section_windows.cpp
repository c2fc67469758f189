/*
 * Works on one program section at a time and turns window input into values for the engine. The
 * menu operations take a section from the editor, put a replacement back through the editor, then
 * rebuild the whole program and send it. Clipboard and compare texts live in the shared state,
 * keyed by the section's start position, so sections do not disturb each other. The remaining
 * functions hold no state of their own and only convert list entries, graph positions and section
 * bytes.
 */
#include "program/section_windows.h"

#include <algorithm>
#include <cstdlib>

#include "app/bytes.h"
#include "app/initial_records.h"
#include "app/window_registry.h"
#include "midi/midi_sender.h"
#include "program/program_editor.h"

namespace pel {

namespace {

WindowId SectionWindowId(int section) {
  switch (section) {
    case 0: return WindowId::Prg_Common;
    case 1: return WindowId::Prg_PitchEG;
    default: return WindowId::Prg_Out;
  }
}

}  // namespace

// The section number is also the selector for the window, and a known one hides whichever of the
// other two is open. An unknown number hides nothing and falls back on lastShown.
void ShowProgramSectionWindow(WindowRegistry& windows, int& lastShown, int section) {
  const bool known = section == 0 || section == 1 || section == 10;
  for (int s : {0, 1, 10}) {
    const WindowId id = SectionWindowId(s);
    if (known && s != section && windows.IsOpen(id)) windows.Hide(id);
  }
  if (known) lastShown = section;
  // SectionWindowId maps every number but 0 and 1 to Output Mix, so without this test a lastShown
  // that was never set to a known section would open that window.
  if (lastShown != 0 && lastShown != 1 && lastShown != 10) return;
  windows.Show(SectionWindowId(lastShown));
}

// ------------------------------------------------------------ section Edit menu

bool SectionEditMenu::PasteEnabled(int start) const {
  const auto& clip = state_.Program.SectionClipboard;
  auto it = clip.find(start);
  return it != clip.end() && !it->second.empty();
}

// An empty section leaves the earlier clipboard entry in place.
void SectionEditMenu::Copy(int start) {
  const Bytes s = editor_.GetProgramSection(start);
  if (s.empty()) return;
  state_.Program.SectionClipboard[start] = s;
  editor_.MirrorSectionClipboard(start);
}

// An empty build stops before the state is touched, so CurrentProgram keeps its old bytes.
// Otherwise the state and the sent dump hold the same program.
bool SectionEditMenu::BuildAndSend() {
  Bytes program = editor_.BuildCurrentProgram();
  if (program.empty()) return false;
  state_.Edit.CurrentProgram = program;
  midi_.SendCurrentProgramDump(program, "a section of the program being edited was sent");
  return true;
}

bool SectionEditMenu::Paste(int start) {
  if (!PasteEnabled(start)) return false;
  if (!editor_.SetProgramSection(start, state_.Program.SectionClipboard[start])) return false;
  return BuildAndSend();
}

// Cuts the same stretch out of a fresh initial program. Positions count from 1, so start 17 with
// 10 bytes takes offsets 16 to 25; the cut has the length of the current section and must fit
// wholly inside the initial program.
bool SectionEditMenu::Initialize(int start) {
  const Bytes current = editor_.GetProgramSection(start);
  if (current.empty()) return false;
  const Bytes initial = MakeInitialProgram(state_.Profile.ModelCode, state_.Edit.CurrentProgramBank);
  const auto from = static_cast<std::size_t>(start - 1);
  if (start < 1 || from + current.size() > initial.size()) return false;
  if (!editor_.SetProgramSection(start, initial.substr(from, current.size()))) return false;
  return BuildAndSend();
}

// Swaps the section between its stored and edited texts on successive calls. With stored A and
// edited B, the first call sees B, records it and puts A back; the second sees A with Flag set and
// returns B. Any further edit differs from A, so it becomes the new edited text and the cycle
// restarts.
bool SectionEditMenu::Compare(int start) {
  const Bytes current = editor_.GetProgramSection(start);
  if (current.empty()) return false;
  ProgramEditing::CompareEntry& e = state_.Program.CompareStore[start];
  if (current != e.Stored) {
    e.Edited = current;
    e.Flag = false;
  }
  Bytes restore;
  if (e.Flag) {
    // Edited is still empty if the section has matched the stored text since the first call.
    if (e.Edited.empty()) e.Edited = current;
    restore = e.Edited;
  } else {
    restore = e.Stored;
  }
  // A stored text of another length (nothing shown yet) keeps the section.
  if (restore.size() == current.size()) editor_.SetProgramSection(start, restore);
  const bool sent = BuildAndSend();
  e.Flag = !e.Flag;
  return sent;
}

// ------------------------------------------------------------ multisample chooser

std::vector<std::string> MultisampleListing(const AppState& state, int board, bool az) {
  std::vector<std::string> out;
  if (board < 0 || board >= static_cast<int>(state.Profile.MultisampleLastIndex.size())) return out;
  const int last = state.Profile.MultisampleLastIndex[static_cast<std::size_t>(board)];
  for (int i = 0; i <= last; ++i) {
    const std::string& e = state.Names.MultisampleNames.Name(i, board);
    if (!az) {
      out.push_back(e);
    } else {
      const std::string name = e.size() > 4 ? e.substr(4) : std::string();
      out.push_back(name + " [" + e.substr(0, std::min<std::size_t>(4, e.size())) + "]");
    }
  }
  // The bracketed number takes part in the comparison, so entries with equal names follow their
  // number prefix.
  if (az) std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
      // The sorted list box ignores case.
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
      });
    });
  return out;
}

// Reverses either listing form: "012 Name" and "Name [012 ]" both give 12, as atoi stops at the
// first non-digit.
int MultisampleNumberOfEntry(const std::string& entry, bool az) {
  std::string digits;
  if (!az) {
    digits = entry.substr(0, 4);
  } else {
    // Searching from the end finds the number's bracket even if the name contains one too.
    const auto open = entry.rfind('[');
    if (open == std::string::npos) return -1;
    digits = entry.substr(open + 1);
  }
  std::size_t i = 0;
  while (i < digits.size() && digits[i] == ' ') ++i;
  // atoi would return 0 for text without digits, which is a valid multisample number.
  if (i >= digits.size() || !std::isdigit(static_cast<unsigned char>(digits[i]))) return -1;
  return std::atoi(digits.c_str() + i);
}

std::string MultisampleChooserCaption(int group, int param) {
  return std::string("Oscillator ") + (group == 15 ? "2" : "1") + " Multisound " + (param == 1 ? "[HIGH]" : "[LOW]");
}

const std::vector<InstrumentGroup>& InstrumentGroups() {
  static const std::vector<InstrumentGroup> kGroups = {
      {"Piano", 0},     {"Organs", 23},   {"Kalimba", 50},      {"Bells", 64},  {"Wind", 75},
      {"Brass", 87},    {"Voice", 113},   {"Strings", 123},     {"Guitar", 133}, {"Bass", 154},
      {"Sitar", 180},   {"Syn Bass", 195}, {"Syn Pad", 208},    {"Noise", 251}, {"Saw / Pulse", 260},
      {"DWGS", 280},    {"Hit", 310},     {"SFX", 341},         {"Rhythm", 388},
  };
  return kGroups;
}

// ------------------------------------------------------------ Pitch EG

int PitchEgLevelFromY(double y) {
  if (y == 0) return kNoChange;
  if (y < 0) return 99;
  if (y > 198) return -99;
  return 99 - static_cast<int>(y);
}

int PitchEgTimeFromDistance(double d) {
  if (d == 0) return -1;
  if (d < 0) return 0;
  if (d > 99) return 99;
  return static_cast<int>(d);
}

// Moves from the recorded values, not from clamped results, so spacing returns when the slider
// does: 90 and 50 moved by 20 with maximum 99 give 99 and 70, and delta 0 gives 90 and 50 again.
// min must not exceed max.
std::vector<int> MoveGroup(const std::vector<int>& recorded, int delta, int min, int max) {
  std::vector<int> out;
  for (int v : recorded) out.push_back(std::clamp(v + delta, min, max));
  return out;
}

// Byte 9 contributes 1 and byte 10 contributes 2, giving 0 to 3; only the second bit set gives 2.
// A section too short for both bytes gives 0.
int RealtimeControlSet(const Bytes& common) {
  if (common.size() < 10) return 0;
  return rec::GetBits(common, 9, 7, 1) + 2 * rec::GetBits(common, 10, 7, 1);
}

}  // namespace pel
