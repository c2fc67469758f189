// The editor popup menus: long value lists (scales, switch and knob
// assignments, modulation sources, LFO waves, effect modulation sources,
// control channels, mixer outputs and channels, GM banks, MOSS values, play
// modes) offered as popup menus of the hidden window MENUS. The window that
// pops a menu up first says what the choice is for (the menu's tag,
// PopupParamTarget or MossPopupEntry); the chosen entry's index is the value
// sent.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pel {

struct AppState;
struct NameTables;

enum class PopupMenu : int {
  PMODE,
  Scales,
  SWAssign,
  KNAssign,
  AltMod,
  Waveform,
  Tempo,
  MidiCnt,
  ShowPiano,
  FiltType,
  MossMenu,
  mnuGM,
  mnuMixOut,
  mnuMixCh,
  kCount
};
inline constexpr int kPopupMenuCount = static_cast<int>(PopupMenu::kCount);

// Group and parameter of the program parameter that AltMod and Waveform set.
struct PopupParamTarget {
  int Group = 0;
  int Parameter = 0;
};

// What a choice reaches: the parameter senders, the mixer and GM windows, the
// virtual keyboard and the MOSS editor. Every member does nothing by default.
class PopupActions {
 public:
  virtual ~PopupActions() = default;
  virtual void SendProgramParameter(int mode, int group, int parameter, int value) {}
  virtual void SendCombiParameter(int mode, int group, int parameter, int value) {}
  virtual void SendSongParameter(int mode, int group, int parameter, int value) {}
  virtual void SendEffectSlotParameter(int slot, int parameter, int value) {}
  virtual void SendEffectSettingParameter(int slot, int kind, int value) {}
  virtual void SendMfxGroupParameter(int parameter, int value) {}
  // ChangeMix of the combination and the sequencer mixer windows.
  virtual void ChangeCombiMix(int kind, int row, int value) {}
  virtual void ChangeSongMix(int kind, int row, int value) {}
  virtual void ShowGmPanel(int bank) {}
  virtual void SwitchGmBank(int bank) {}
  virtual void FillGmSelector(int bank) {}
  virtual void SetPlayMode(int mode) {}
  virtual int CurrentOscillator() const { return 0; }
  // The MOSS editor.
  virtual void MossParXCHANGE(int entry, int value) {}
  virtual std::string MossEntryLabel(int entry) const { return {}; }
  virtual int MossEntryIndex(int entry) const { return 0; }
  virtual int MossPageFirstEntry() const { return 0; }
  virtual void VoiceHCap(int index, const std::string& caption) {}
  virtual void ShowMossPage(int page) {}
  // The oscillator whose type page the next ShowMossPage shows (0 or 1).
  virtual void SetMossSelectedOsc(int osc) {}
  // A MOSS oscillator type chosen: the instrument remakes its program for
  // it, and the editor fetches that program back. First what the editor
  // holds that the instrument may not (an edit not written: a name typed
  // and never sent) goes to the instrument, so that what comes back keeps
  // it. `choose` (the type sent, the fetch-back) runs only once the
  // instrument took that edit (its ACK), at once when nothing had to go
  // first or nothing reaches an instrument. Refused, unanswered, or not
  // sent (the road said why), nothing of the choice is made: the edit stays
  // as it is, and one message says so, naming `choice` ("the OSC Type 02:
  // VPM"). Nor is it made when another program was chosen before the ACK.
  virtual void SendEditFirst(const std::string& choice, std::function<void()> choose) { choose(); }
  // The fetch-back of the program the instrument made: it comes back as the
  // edit of the buffer's slot, over the buffer as it built when the type was
  // chosen (what was sent first); a change made since is asked for.
  virtual void FetchBackProgram(int bank, int number) {}
};

// A window the GM bank menu acts on: the program bank window (its GM panel,
// its bank list) and the program selector. The menu's choice reaches the
// window loaded under the id its tag names; a window that is not loaded
// takes nothing.
class GmMenuWindow {
 public:
  virtual ~GmMenuWindow() = default;
  virtual void ShowGmPanel(int bank) {}
  virtual void SwitchGmBank(int bank) {}
  virtual void FillGmSelector(int bank) {}
};

class PopupMenus {
 public:
  PopupMenus(AppState& state, PopupActions& actions) : state_(state), actions_(&actions) {}

  // Fills every list menu from its table; the name tables must be filled.
  void Load(const NameTables& names);
  void SetActions(PopupActions& actions) { actions_ = &actions; }

  static std::string Caption(PopupMenu menu);
  const std::vector<std::string>& Entries(PopupMenu menu) const { return entries_[Index(menu)]; }

  // What the window popping a menu up sets first.
  void SetTag(PopupMenu menu, std::string tag) { tags_[Index(menu)] = std::move(tag); }
  const std::string& Tag(PopupMenu menu) const { return tags_[Index(menu)]; }
  PopupParamTarget ParamTarget;
  int MossPopupEntry = 0;
  // The MOSS editor's values for the next MossMenu popup (entry 0 always
  // exists: an empty list keeps one empty entry).
  void SetMossEntries(std::vector<std::string> captions);

  // The user chose entry i of a menu. While received data are applied only the
  // piano's play mode is taken; nothing is sent.
  void Choose(PopupMenu menu, int i);

 private:
  static std::size_t Index(PopupMenu m) { return static_cast<std::size_t>(m); }
  void ChooseMoss(int i);

  AppState& state_;
  PopupActions* actions_;
  std::array<std::vector<std::string>, kPopupMenuCount> entries_;
  std::array<std::string, kPopupMenuCount> tags_;
};

}  // namespace pel
