/*
 * Fills the lists of the editor popup menus and turns a chosen entry into a call on PopupActions.
 * Load must run first; the window popping a menu up then sets the tag, ParamTarget or
 * MossPopupEntry, and Choose reads these together with the current mode to pick the call and its
 * parameter. Since an entry's position is the value passed on, the order of every list matters as
 * much as its texts. A MOSS oscillator type takes a longer way: its steps are handed to
 * SendEditFirst, which decides when they run.
 */
#include "app/popup_menus.h"

#include <cctype>

#include "app/app_state.h"
#include "app/name_tables.h"
#include "app/text_helpers.h"
#include "app/virtual_keyboard.h"

namespace pel {
namespace {

// The position is the value sent: "OFF" is 0, "Gate1" is 1 and "Tempo" is 31, so an entry put in
// between would shift the values of all those behind it.
constexpr const char* kTempoEntries[] = {
    "OFF",           "Gate1",           "Gate1+Dmpr",      "Gate2",           "Gate2+Dmpr",      "Note Number",
    "Velocity",      "AfterTouch",      "JoyStick X",      "JS+Y :#01",       "JS-Y :#02",       "Pedal :#04",
    "FX Ctrl1 :#12", "FX Ctrl2 :#13",   "Ribbon :#16",     "Slider :#18",     "Knob M1 :#17",    "Knob M2 :#19",
    "Knob M3 :#20",  "Knob M4 :#21",    "Knob M1[+] :#17", "Knob M2[+] :#19", "Knob M3[+] :#20", "Knob M4[+] :#21",
    "Damper :#64",   "Portam. SW #65",  "Sostenuto :#66",  "SW1 Mod. :#80",   "SW2 Mod. :#81",   "FootSwitch :#82",
    "MIDI :#83",     "Tempo",
};

// The position goes to the mixers as the value, from 0 for "Drum Kit" to 13 for "OFF".
constexpr const char* kMixOutEntries[] = {
    "Drum Kit",    "L / R",       "IFX 1 BUS",   "IFX 2 BUS",   "IFX 3 BUS", "IFX 4 BUS", "IFX 5 BUS",
    "Indiv OUT 1", "Indiv OUT 2", "Indiv OUT 3", "Indiv OUT 4", "OUT 1 / 2", "OUT 3 / 4", "OFF",
};

// While MossPageFirstEntry gives this entry, ChooseMoss leaves the page as it is after a type
// choice.
constexpr int kOscPageFirstEntry = 187;

// The result has `count` entries whatever the size of the table, so the counts in Load fix which
// indices Choose accepts: 27 scales allow 0 to 26.
std::vector<std::string> FirstOf(const std::vector<std::string>& table, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(NameAt(table, i));
  return out;
}

// The number at the start of a tag ("12" -> 12); a tag without one gives -1.
int TagNumber(const std::string& tag) {
  std::size_t i = 0;
  while (i < tag.size() && tag[i] == ' ') ++i;
  bool negative = false;
  if (i < tag.size() && (tag[i] == '-' || tag[i] == '+')) negative = tag[i++] == '-';
  // std::isdigit is undefined for a negative char, hence the cast. A tag "-1" gives the same
  // result as one without a number, so callers take any negative result as "no number".
  if (i >= tag.size() || !std::isdigit(static_cast<unsigned char>(tag[i]))) return -1;
  // Digits are taken only while v is below 1000000, which keeps the result within an int:
  // "12345678" gives 1234567.
  long v = 0;
  while (i < tag.size() && std::isdigit(static_cast<unsigned char>(tag[i])) && v < 1000000) v = v * 10 + (tag[i++] - '0');
  return negative ? -static_cast<int>(v) : static_cast<int>(v);
}

}  // namespace

std::string PopupMenus::Caption(PopupMenu menu) {
  switch (menu) {
    case PopupMenu::PMODE: return "PMODE";
    case PopupMenu::Scales: return "Scales 1-1";
    case PopupMenu::SWAssign: return "SWAssign 1-2";
    case PopupMenu::KNAssign: return "KNAssign 1-3";
    case PopupMenu::AltMod: return "AltMod 1-4";
    case PopupMenu::Waveform: return "Waveform 1-6";
    case PopupMenu::Tempo: return "Tempo";
    case PopupMenu::MidiCnt: return "iMC";
    case PopupMenu::ShowPiano: return "Piano";
    case PopupMenu::FiltType: return "FiltType";
    case PopupMenu::MossMenu: return "MossMenu";
    case PopupMenu::mnuGM: return "GM";
    case PopupMenu::mnuMixOut: return "MixOut";
    case PopupMenu::mnuMixCh: return "MixCh";
    // Listed in place of a default, so that a compiler that checks enum switches can report a menu
    // without a caption.
    case PopupMenu::kCount: break;
  }
  return {};
}

void PopupMenus::Load(const NameTables& names) {
  auto& e = entries_;
  e[Index(PopupMenu::PMODE)] = {"SINGLE", "DOUBLE", "DRUM"};
  e[Index(PopupMenu::Scales)] = FirstOf(names.ScaleTypeNames, 27);
  e[Index(PopupMenu::SWAssign)] = FirstOf(names.SwAssignNames, 13);
  e[Index(PopupMenu::KNAssign)] = FirstOf(names.KnobAssignNames, 125);
  e[Index(PopupMenu::AltMod)] = FirstOf(names.AmsSourceNames, 43);
  e[Index(PopupMenu::Waveform)] = FirstOf(names.LfoWaveNames, 21);
  e[Index(PopupMenu::Tempo)].assign(std::begin(kTempoEntries), std::end(kTempoEntries));
  e[Index(PopupMenu::MidiCnt)] = FirstOf(names.ControlChannelNames, 18);
  auto& piano = e[Index(PopupMenu::ShowPiano)];
  // Load may run again: the lists built by push_back are emptied or assigned anew first, or their
  // entries would double.
  piano.clear();
  for (int m = 0; m < kPlayModeCount; ++m) piano.push_back(PlayModeCaption(m));
  e[Index(PopupMenu::FiltType)] = {"LPF+RESO", "LPF+HPF"};
  // Entries that SetMossEntries has already put in survive a Load.
  if (e[Index(PopupMenu::MossMenu)].empty()) e[Index(PopupMenu::MossMenu)] = {""};
  auto& gm = e[Index(PopupMenu::mnuGM)];
  // The index is the bank handed to the GM calls: 0 for "Bank g", 1 to 9 for the numbered ones, 10
  // for "Bank g d".
  gm = {"Bank g"};
  for (int n = 1; n <= 9; ++n) gm.push_back("Bank g " + std::to_string(n));
  gm.push_back("Bank g d");
  e[Index(PopupMenu::mnuMixOut)].assign(std::begin(kMixOutEntries), std::end(kMixOutEntries));
  auto& ch = e[Index(PopupMenu::mnuMixCh)];
  ch.clear();
  // The values sent count from 0: "Channel 10" is 9, and "Global Chn" after them is 16.
  for (int n = 1; n <= 16; ++n) ch.push_back("Channel " + std::to_string(n));
  ch.push_back("Global Chn");
}

void PopupMenus::SetMossEntries(std::vector<std::string> captions) {
  if (captions.empty()) captions.emplace_back();
  entries_[Index(PopupMenu::MossMenu)] = std::move(captions);
}

void PopupMenus::Choose(PopupMenu menu, int i) {
  // kCount has to be ruled out before Entries is asked, as it would index past the end of the
  // array.
  if (menu == PopupMenu::kCount || i < 0 || i >= static_cast<int>(Entries(menu).size())) return;
  PopupActions& a = *actions_;
  if (menu == PopupMenu::ShowPiano) {
    a.SetPlayMode(i);
    return;
  }
  if (state_.Run.ApplyingReceivedData) return;
  const ModeNumbers& m = state_.Profile.Modes;
  const int mode = state_.Edit.CurrentMode;
  const std::string& tag = Tag(menu);
  // A parameter of the program, combination or song set-up, by mode.
  auto sendByMode = [&](int programParameter, int otherParameter) {
    // In a mode that is none of these three, nothing is sent.
    if (mode == m.ProgramEdit) a.SendProgramParameter(m.ProgramEdit, 0, programParameter, i);
    else if (mode == m.CombiEdit) a.SendCombiParameter(m.CombiEdit, 0, otherParameter, i);
    else if (mode == m.Sequencer) a.SendSongParameter(m.Sequencer, 0, otherParameter, i);
  };
  switch (menu) {
    case PopupMenu::PMODE: a.SendProgramParameter(m.ProgramEdit, 0, 1, i); break;
    // The scale is parameter 9 of a program but parameter 1 of a combination or song.
    case PopupMenu::Scales: sendByMode(9, 1); break;
    case PopupMenu::SWAssign:
    case PopupMenu::KNAssign: {
      // The tag holds the parameter number, the same one for all three modes; a tag without a
      // number sends nothing.
      const int p = TagNumber(tag);
      if (p >= 0) sendByMode(p, p);
      break;
    }
    case PopupMenu::AltMod:
    case PopupMenu::Waveform: a.SendProgramParameter(m.ProgramEdit, ParamTarget.Group, ParamTarget.Parameter, i); break;
    // The groups of the two oscillators lie 13 apart: group 6 for oscillator 0, group 19 for
    // oscillator 1.
    case PopupMenu::FiltType: a.SendProgramParameter(m.ProgramEdit, 13 * a.CurrentOscillator() + 6, 0, i); break;
    case PopupMenu::Tempo:
      // The first and last characters are themselves the slot and parameter numbers, as raw bytes
      // and not as digits; the casts keep bytes above 127 positive. An empty tag has neither
      // character to read.
      if (!tag.empty())
        a.SendEffectSlotParameter(static_cast<unsigned char>(tag.front()), static_cast<unsigned char>(tag.back()), i);
      break;
    case PopupMenu::MidiCnt: {
      const int slot = TagNumber(tag);
      // Tags 0 to 4 name an effect slot; 5 and 6 become the group parameters 10 and 11. Other tags
      // send nothing.
      if (slot >= 0 && slot <= 4) a.SendEffectSettingParameter(slot, 0, i);
      else if (slot == 5 || slot == 6) a.SendMfxGroupParameter(slot + 5, i);
      break;
    }
    case PopupMenu::mnuGM:
      if (tag == "Prg") a.ShowGmPanel(i);
      else if (tag == "PrgEdit") a.SwitchGmBank(i);
      else if (tag == "Cmb") a.FillGmSelector(i);
      break;
    case PopupMenu::mnuMixOut:
    case PopupMenu::mnuMixCh: {
      // The two mixer menus differ only in this kind; the tag gives the row for both.
      const int kind = menu == PopupMenu::mnuMixOut ? 11 : 0;
      const int row = TagNumber(tag);
      if (row < 0) break;
      if (mode == m.CombiEdit) a.ChangeCombiMix(kind, row, i);
      else if (mode == m.Sequencer) a.ChangeSongMix(kind, row, i);
      break;
    }
    case PopupMenu::MossMenu: ChooseMoss(i); break;
    default: break;
  }
}

void PopupMenus::ChooseMoss(int i) {
  PopupActions& a = *actions_;
  // Copied because MossPopupEntry is a public member that the next popup may set before the
  // put-off steps run.
  const int entry = MossPopupEntry;
  if (a.MossEntryLabel(entry) != "OSC Type") {
    a.MossParXCHANGE(entry, i);
    return;
  }
  // The choice is made once the instrument holds the edit it remakes (the
  // menu may be gone by then: the choice keeps what it needs).
  const std::string caption = Entries(PopupMenu::MossMenu)[static_cast<std::size_t>(i)];
  // Taken now, so that the fetch-back asks for the program the type was chosen in.
  const int bank = state_.Edit.CurrentProgramBank, number = state_.Edit.CurrentProgramNumber;
  // The steps hold this pointer and not the menus object, so a later SetActions does not redirect
  // them; the actions object must still exist when they run.
  PopupActions* actions = actions_;
  a.SendEditFirst("the OSC Type \"" + TrimmedBlanksAndTabs(caption) + "\"", [actions, entry, i, caption, bank, number] {
    PopupActions& a = *actions;
    a.MossParXCHANGE(entry, i);
    a.VoiceHCap(a.MossEntryIndex(entry), caption);
    if (a.MossPageFirstEntry() != kOscPageFirstEntry) {
      // The type page shown is that of the oscillator whose type was chosen.
      a.SetMossSelectedOsc(a.MossEntryIndex(entry));
      // Type i has page 100 + i, so the third entry (i = 2) opens page 102. The oscillator must be
      // set before this call.
      a.ShowMossPage(100 + i);
    }
    a.FetchBackProgram(bank, number);
  });
}

}  // namespace pel
