#include "app/popup_menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/app_state.h"
#include "program/name_tables.h"

namespace pel {
namespace {

struct RecordingActions : PopupActions {
  std::vector<std::string> calls;
  std::string mossLabel;
  // The first entry on the MOSS page shown; 400 stands for some page other than the OSC page,
  // which the last test selects with 187.
  int mossFirstEntry = 400;
  int playMode = -1;
  // Decides whether the instrument takes the pending edit in SendEditFirst.
  bool sendsEdit = true;
  // Writes the name and then the numbers, parted by blanks, as in "prg 3 0 1 2"; the expected
  // strings below depend on this form.
  void Rec(const std::string& what, std::initializer_list<int> args) {
    std::string s = what;
    for (int a : args) s += " " + std::to_string(a);
    calls.push_back(s);
  }
  void SendProgramParameter(int m, int g, int p, int v) override { Rec("prg", {m, g, p, v}); }
  void SendCombiParameter(int m, int g, int p, int v) override { Rec("cmb", {m, g, p, v}); }
  void SendSongParameter(int m, int g, int p, int v) override { Rec("song", {m, g, p, v}); }
  void SendEffectSlotParameter(int s, int p, int v) override { Rec("fxslot", {s, p, v}); }
  void SendEffectSettingParameter(int s, int k, int v) override { Rec("fxset", {s, k, v}); }
  void SendMfxGroupParameter(int p, int v) override { Rec("mfx", {p, v}); }
  void ChangeCombiMix(int k, int r, int v) override { Rec("cmbmix", {k, r, v}); }
  void ChangeSongMix(int k, int r, int v) override { Rec("seqmix", {k, r, v}); }
  void ShowGmPanel(int b) override { Rec("gmpanel", {b}); }
  void SwitchGmBank(int b) override { Rec("gmswitch", {b}); }
  void FillGmSelector(int b) override { Rec("gmfill", {b}); }
  // Kept apart from the calls, because setting the play mode sends no message and should not show
  // up among those that do.
  void SetPlayMode(int m) override { playMode = m; }
  int CurrentOscillator() const override { return 1; }
  void MossParXCHANGE(int e, int v) override { Rec("parx", {e, v}); }
  std::string MossEntryLabel(int) const override { return mossLabel; }
  int MossEntryIndex(int) const override { return 1; }
  int MossPageFirstEntry() const override { return mossFirstEntry; }
  void VoiceHCap(int index, const std::string& caption) override { calls.push_back("cap " + std::to_string(index) + " " + caption); }
  void ShowMossPage(int p) override { Rec("page", {p}); }
  // The edit sent first: taken (the choice is made then), or not.
  void SendEditFirst(const std::string& choice, std::function<void()> choose) override {
    calls.push_back("send edit (" + choice + ")");
    if (sendsEdit) choose();
  }
  void FetchBackProgram(int b, int n) override { Rec("fetch back", {b, n}); }
};

struct Popups : ::testing::Test {
  AppState state;
  RecordingActions actions;
  // Menus are built from the state and the actions, so both have to be declared before them.
  PopupMenus menus{state, actions};
  Popups() {
    // The name tables must be filled before the menus load their entries from them, and the model
    // selected before a test asks for its mode numbers.
    LoadValueNameTables(state.Names);
    SelectModel(state.Profile, kModelTriton, 0);
    menus.Load(state.Names);
  }
  // Makes one choice from a known start: mode and tag are set and the old calls dropped, so the
  // result belongs to this choice alone.
  std::string ChooseIn(int mode, PopupMenu m, int i, const std::string& tag = {}) {
    state.Edit.CurrentMode = mode;
    menus.SetTag(m, tag);
    actions.calls.clear();
    menus.Choose(m, i);
    std::string all;
    for (const auto& c : actions.calls) all += (all.empty() ? "" : "; ") + c;
    return all;
  }
};

TEST_F(Popups, EntriesAfterLoad) {
  // 125 entries make 124 the last valid index; the table below tries both 124 and 125.
  EXPECT_EQ(menus.Entries(PopupMenu::KNAssign).size(), 125u);
  EXPECT_EQ(menus.Entries(PopupMenu::Scales).size(), 27u);
  EXPECT_EQ(menus.Entries(PopupMenu::Scales).back(), "User Octave Scale 15");
  EXPECT_EQ(menus.Entries(PopupMenu::Tempo).size(), 32u);
  EXPECT_EQ(menus.Entries(PopupMenu::Tempo)[25], "Portam. SW #65");
  EXPECT_EQ(menus.Entries(PopupMenu::MidiCnt)[17], "All Routed");
  EXPECT_EQ(menus.Entries(PopupMenu::ShowPiano)[0], "&Key");
  // The ampersand is part of the entry's text, so the comparison includes it.
  EXPECT_EQ(menus.Entries(PopupMenu::ShowPiano)[8], "Minor 7 (2)");
  EXPECT_EQ(menus.Entries(PopupMenu::mnuGM),
            (std::vector<std::string>{"Bank g", "Bank g 1", "Bank g 2", "Bank g 3", "Bank g 4", "Bank g 5", "Bank g 6",
                                      "Bank g 7", "Bank g 8", "Bank g 9", "Bank g d"}));
  EXPECT_EQ(menus.Entries(PopupMenu::mnuMixCh).front(), "Channel 1");
  EXPECT_EQ(menus.Entries(PopupMenu::mnuMixCh).back(), "Global Chn");
  EXPECT_EQ(menus.Entries(PopupMenu::mnuMixOut).size(), 14u);
  EXPECT_EQ(PopupMenus::Caption(PopupMenu::MidiCnt), "iMC");
}

TEST_F(Popups, EachChoiceSendsByMode) {
  const ModeNumbers& m = state.Profile.Modes;
  // The group and parameter that AltMod and Waveform send to: choosing entry 42 gives "prg 3 17 4
  // 42".
  menus.ParamTarget = {17, 4};
  // The tag is read differently by each menu. For KNAssign and SWAssign it is the parameter number
  // in decimal text, and an empty one sends nothing; for Tempo it is two raw bytes, where 3 and 12
  // mean slot 3, parameter 12. For MidiCnt "2" is an effect slot, "6" goes to the MFX group and
  // "7" to nothing. For mnuGM a word picks one of three actions, and for the mix menus it is the
  // row.
  struct Case {
    int mode;
    PopupMenu menu;
    int i;
    std::string tag, expect;
  } cases[] = {
      {m.Program, PopupMenu::PMODE, 2, "", "prg 3 0 1 2"},
      {m.ProgramEdit, PopupMenu::Scales, 5, "", "prg 3 0 9 5"},
      {m.CombiEdit, PopupMenu::Scales, 5, "", "cmb 1 0 1 5"},
      {m.Sequencer, PopupMenu::Scales, 5, "", "song 4 0 1 5"},
      {m.Program, PopupMenu::Scales, 5, "", ""},
      {m.ProgramEdit, PopupMenu::SWAssign, 3, "24", "prg 3 0 24 3"},
      {m.CombiEdit, PopupMenu::KNAssign, 124, "30", "cmb 1 0 30 124"},
      {m.Sequencer, PopupMenu::KNAssign, 7, "31", "song 4 0 31 7"},
      {m.Combi, PopupMenu::KNAssign, 7, "31", ""},
      {m.ProgramEdit, PopupMenu::KNAssign, 7, "", ""},
      {m.ProgramEdit, PopupMenu::KNAssign, 125, "30", ""},
      {m.Combi, PopupMenu::AltMod, 42, "", "prg 3 17 4 42"},
      {m.ProgramEdit, PopupMenu::Waveform, 20, "", "prg 3 17 4 20"},
      {m.ProgramEdit, PopupMenu::FiltType, 1, "", "prg 3 19 0 1"},
      {m.ProgramEdit, PopupMenu::Tempo, 31, std::string{'\x03', '\x0C'}, "fxslot 3 12 31"},
      {m.ProgramEdit, PopupMenu::MidiCnt, 16, "2", "fxset 2 0 16"},
      {m.ProgramEdit, PopupMenu::MidiCnt, 16, "6", "mfx 11 16"},
      {m.ProgramEdit, PopupMenu::MidiCnt, 16, "7", ""},
      {m.Program, PopupMenu::mnuGM, 10, "Prg", "gmpanel 10"},
      {m.ProgramEdit, PopupMenu::mnuGM, 3, "PrgEdit", "gmswitch 3"},
      {m.Combi, PopupMenu::mnuGM, 0, "Cmb", "gmfill 0"},
      {m.Combi, PopupMenu::mnuGM, 0, "Other", ""},
      {m.CombiEdit, PopupMenu::mnuMixOut, 13, "5", "cmbmix 11 5 13"},
      {m.Sequencer, PopupMenu::mnuMixOut, 2, "15", "seqmix 11 15 2"},
      {m.CombiEdit, PopupMenu::mnuMixCh, 16, "7", "cmbmix 0 7 16"},
      {m.Sequencer, PopupMenu::mnuMixCh, 0, "0", "seqmix 0 0 0"},
      {m.ProgramEdit, PopupMenu::mnuMixCh, 0, "0", ""},
  };
  // The same entry may send in one mode and be ignored in another: Scales acts in the program
  // edit, combination edit and sequencer modes, but not in program play mode.
  for (const Case& c : cases)
    EXPECT_EQ(ChooseIn(c.mode, c.menu, c.i, c.tag), c.expect) << PopupMenus::Caption(c.menu) << " " << c.i;
}

TEST_F(Popups, NothingIsSentWhileReceivedDataAreApplied) {
  state.Run.ApplyingReceivedData = true;
  // Goes through the menus by number, so one added within the count is covered as well.
  // Combination edit is used because several menus do send there.
  for (int k = 0; k < kPopupMenuCount; ++k) {
    const PopupMenu m = static_cast<PopupMenu>(k);
    EXPECT_EQ(ChooseIn(state.Profile.Modes.CombiEdit, m, 0, "1"), "") << PopupMenus::Caption(m);
  }
  menus.Choose(PopupMenu::ShowPiano, 3);  // the play mode is no message
  EXPECT_EQ(actions.playMode, 3);
}

TEST_F(Popups, MossValueAndOscillatorType) {
  menus.SetMossEntries({"Standard", "Comb Filter", "VPM"});
  // Names the MOSS entry the menu was opened for; the chosen index becomes that entry's new value.
  menus.MossPopupEntry = 150;
  state.Edit.CurrentProgramBank = 5;
  state.Edit.CurrentProgramNumber = 9;
  EXPECT_EQ(ChooseIn(state.Profile.Modes.ProgramEdit, PopupMenu::MossMenu, 2), "parx 150 2");

  // An entry with this label takes the longer path. The pending edit goes out first, then the new
  // value, the caption and the page, and at the end the current program, here bank 5 number 9, is
  // fetched back.
  actions.mossLabel = "OSC Type";
  menus.MossPopupEntry = 204;
  EXPECT_EQ(ChooseIn(state.Profile.Modes.ProgramEdit, PopupMenu::MossMenu, 2),
            "send edit (the OSC Type \"VPM\"); parx 204 2; cap 1 VPM; page 102; fetch back 5 9");
  // With the OSC page already in view, the page call drops out and the rest of the sequence stays
  // the same.
  actions.mossFirstEntry = 187;  // the OSC page stays
  EXPECT_EQ(ChooseIn(state.Profile.Modes.ProgramEdit, PopupMenu::MossMenu, 1),
            "send edit (the OSC Type \"Comb Filter\"); parx 204 1; cap 1 Comb Filter; fetch back 5 9");
  // The edit that the instrument did not take: nothing of the choice is made.
  actions.sendsEdit = false;
  // The attempt to send is all that remains: no value, no caption and no fetch follow, so the
  // program stays as it was.
  EXPECT_EQ(ChooseIn(state.Profile.Modes.ProgramEdit, PopupMenu::MossMenu, 2), "send edit (the OSC Type \"VPM\")");
  // Three entries make 2 the last index, so 3 is refused before even the edit is sent.
  EXPECT_EQ(ChooseIn(state.Profile.Modes.ProgramEdit, PopupMenu::MossMenu, 3), "");
}

}  // namespace
}  // namespace pel
