/*
 * Works out which windows and tool bar state belong to an editor mode and carries out the change
 * from one mode to another. The lookups compare a mode with the profile's ModeNumbers, and
 * ModeSwitcher applies their answers through the window registry and the plugged-in callbacks.
 * SelectMode takes the user's choice: program and combination go by their bank window, which is
 * handed a callback into SetMode, while the sequencer calls SetMode directly. SetMode must hide by
 * the old mode before it stores the new one, because state_.Edit.CurrentMode is the sole record of
 * what is being left.
 */
#include "app/mode_switch.h"

#include "app/mode_buttons.h"

namespace pel {
namespace {

constexpr std::array<WindowId, 7> kEffectWindows = {
    WindowId::EffectWindow0, WindowId::EffectWindow1, WindowId::EffectWindow2, WindowId::EffectWindow3,
    WindowId::EffectWindow4, WindowId::EffectWindow5, WindowId::EffectWindow6};

void Add(std::vector<ModeWindow>& out, std::initializer_list<WindowId> ids) {
  for (WindowId id : ids) out.push_back({id, false});
}

void AddEffects(std::vector<ModeWindow>& out) {
  for (WindowId id : kEffectWindows) out.push_back({id, false});
}

void ProgramEditWindows(std::vector<ModeWindow>& out) {
  Add(out, {WindowId::Prg_Common, WindowId::Prg_PitchEG, WindowId::Prg_Out, WindowId::A_Snd_Voice,
            WindowId::A_Drm_Voice, WindowId::BANKS_Drm, WindowId::BANKS_Arp});
  // The EQ and arpeggiator windows are marked to be unloaded here, while CombiEditWindows and the
  // sequencer list have the same two merely hidden.
  out.push_back({WindowId::A_Cnt_EQ, true});
  out.push_back({WindowId::A_Cnt_Arp, true});
  AddEffects(out);
  Add(out, {WindowId::ListPar});
}

void CombiEditWindows(std::vector<ModeWindow>& out) {
  Add(out, {WindowId::Cmb_Common, WindowId::Cmb_PrgSel, WindowId::A_Cnt_EQ, WindowId::Cmb_Flow,
            WindowId::A_Cnt_Arp, WindowId::BANKS_Arp, WindowId::BANKS_Drm});
  AddEffects(out);
  Add(out, {WindowId::ListPar});
}

}  // namespace

// The play and edit modes of a kind share one result. The tips are in the order of kModeToolKeys,
// so index 2 belongs to GETdump, the same index that ModeToolsActing leaves on for the sequencer.
std::optional<ModeTools> ToolsForMode(const ModeNumbers& m, int mode) {
  static constexpr const char* kWriteTip = "Write Sound To Triton";
  // Open and Save load and save the whole bank file of the current bank,
  // GET and SEND the current program or combination, in the play and the
  // edit mode alike.
  if (mode == m.Program || mode == m.ProgramEdit)
    return ModeTools{"PRGmode",
                     {"Load Program Bank from Disk", "Save Program Bank to Disk",
                      "Receive Current Program from EDIT BUFFER", "Dump Current Program to EDIT BUFFER", kWriteTip},
                     0};
  if (mode == m.Combi || mode == m.CombiEdit)
    return ModeTools{"CMBmode",
                     {"Load Combi Bank from Disk", "Save Combi Bank to Disk", "Receive Current Combi from EDIT BUFFER",
                      "Dump Current Combi to EDIT BUFFER", kWriteTip},
                     1};
  if (mode == m.Sequencer)
    // Only GET acts here (ModeToolsActing), as the Sequencer Setup window's
    // Midi - Receive Sequence Data; that window's menus load, save and
    // transmit the song set-up.
    return ModeTools{"SEQmode",
                     {"Not in Sequencer mode: the Sequencer Setup window's File - Load Sequence Setup",
                      "Not in Sequencer mode: the Sequencer Setup window's File - Save Sequence Setup As",
                      "Receive Sequence Data", "Not in Sequencer mode: the Sequencer Setup window's Midi - Transmit",
                      "Not in Sequencer mode: WRITE writes the program or combination being edited"},
                     2};
  return std::nullopt;
}

std::array<bool, 5> ModeToolsActing(const ModeNumbers& m, int mode) {
  if (mode == m.Sequencer) return {false, false, true, false, false};
  return {true, true, true, true, true};
}

std::vector<ModeWindow> WindowsOfMode(const ModeNumbers& m, int mode) {
  std::vector<ModeWindow> out;
  if (mode == m.ProgramEdit) {
    ProgramEditWindows(out);
  } else if (mode == m.Program) {
    ProgramEditWindows(out);
    // The play mode's list is the edit mode's list plus the bank and library windows, so leaving
    // the edit mode alone does not touch these extra windows.
    Add(out, {WindowId::BANKS_Prg, WindowId::Phan_PRG, WindowId::Phan_MOSS, WindowId::Lib_PRG, WindowId::Lib_MOSS,
              WindowId::PhanFX, WindowId::GENE});
  } else if (mode == m.CombiEdit) {
    CombiEditWindows(out);
  } else if (mode == m.Combi) {
    CombiEditWindows(out);
    Add(out, {WindowId::BANKS_Cmb, WindowId::Phan_CMB, WindowId::Lib_CMB, WindowId::PhanFX});
  } else if (mode == m.Sequencer) {
    Add(out, {WindowId::Cmb_Common, WindowId::Cmb_PrgSel, WindowId::A_Cnt_EQ, WindowId::Seq_Flow, WindowId::Seq_Mix,
              WindowId::BANKS_Seq, WindowId::CC_Cnt, WindowId::SeqKZ, WindowId::SeqVL, WindowId::A_Cnt_Arp,
              WindowId::BANKS_Arp, WindowId::BANKS_Drm});
    AddEffects(out);
    Add(out, {WindowId::ListPar});
  }
  // A mode outside the five, such as Global, gives an empty list, so HideModeWindows then does
  // nothing.
  return out;
}

void ModeSwitcher::HideModeWindows(int mode) {
  for (const ModeWindow& w : WindowsOfMode(modes(), mode)) {
    if (!windows_.IsOpen(w.id)) continue;
    if (w.close)
      windows_.Unload(w.id);
    else
      windows_.Hide(w.id);
  }
}

void ModeSwitcher::SetMode(int mode) {
  const ModeNumbers& m = modes();
  const int old = state_.Edit.CurrentMode;
  // This runs while CurrentMode still holds the old mode and its windows are still open.
  if (mode != old && ModeChanged) ModeChanged();
  HideModeWindows(old);
  // Global mode hides the old windows but is not stored or sent, so the next SetMode still starts
  // from the mode held before.
  if (mode == m.Global) return;
  // The edit list lacks the play mode's bank windows, which may still be open. With the default
  // numbers, going from 1 to 2 hides BANKS_Cmb as well, while going from 1 to 0 keeps it for the
  // play mode.
  if (old == m.CombiEdit && mode != m.Combi) HideModeWindows(m.Combi);
  if (old == m.ProgramEdit && mode != m.Program) HideModeWindows(m.Program);
  state_.Edit.CurrentMode = mode;
  // A change that came from received data is not sent back to the instrument.
  if (!state_.Run.ApplyingReceivedData && SendModeChange) SendModeChange(mode);

  const std::optional<ModeTools> tools = ToolsForMode(m, mode);
  if (!tools) return;
  if (mode == m.Program || mode == m.ProgramEdit)
    windows_.MeShow(WindowId::BANKS_Prg, mode);
  else if (mode == m.Combi || mode == m.CombiEdit)
    windows_.MeShow(WindowId::BANKS_Cmb, mode);
  else
    windows_.Show(WindowId::BANKS_Seq);
  if (ShowTools) ShowTools(*tools);
}

void ModeSwitcher::ShowBankWindow(WindowId id, int mode) {
  windows_.MeShow(id, mode, [this, mode] {
    // The comparison keeps SetMode from hiding windows and sending the change again when the mode
    // is already current.
    if (mode != state_.Edit.CurrentMode) SetMode(mode);
  });
}

void ModeSwitcher::ShowCurrentModeWindow(WindowId id) {
  // Already in the mode: the window only comes back to the front.
  if (windows_.Available(id)) windows_.Show(id);
}

void ModeSwitcher::SelectMode(int choice) {
  const ModeNumbers& m = modes();
  const int current = state_.Edit.CurrentMode;
  switch (choice) {
    case 0:
      // Only the play mode counts as already chosen; from ProgramEdit the same choice goes through
      // ShowBankWindow and leaves the edit mode.
      if (current == m.Program)
        ShowCurrentModeWindow(WindowId::BANKS_Prg);
      else
        ShowBankWindow(WindowId::BANKS_Prg, m.Program);
      break;
    case 1:
      if (current == m.Combi)
        ShowCurrentModeWindow(WindowId::BANKS_Cmb);
      else
        ShowBankWindow(WindowId::BANKS_Cmb, m.Combi);
      break;
    case 2:
      if (current == m.Sequencer)
        ShowCurrentModeWindow(WindowId::BANKS_Seq);
      else
        SetMode(m.Sequencer);
      break;
    default:
      break;
  }
}

}  // namespace pel
