#include "shell/popup_actions.h"

#include "app/application.h"
#include "combi/mixer_flow.h"
#include "midi/midi_sender.h"
#include "moss/moss_editor.h"
#include "moss/moss_state.h"
#include "program/program_editor.h"
#include "program/program_state.h"

namespace pel {

void AppPopupActions::SendProgramParameter(int mode, int group, int parameter, int value) {
  app_.Midi().SendProgramParameter(mode, group, parameter, value, true);
}
void AppPopupActions::SendCombiParameter(int mode, int group, int parameter, int value) {
  app_.Midi().SendCombiParameter(mode, group, parameter, value, true);
}
void AppPopupActions::SendSongParameter(int mode, int group, int parameter, int value) {
  app_.Midi().SendSongParameter(mode, group, parameter, value, true);
}
void AppPopupActions::SendEffectSlotParameter(int slot, int parameter, int value) {
  app_.Midi().SendEffectSlotParameter(slot, parameter, value);
}
void AppPopupActions::SendEffectSettingParameter(int slot, int kind, int value) {
  app_.Midi().SendEffectSettingParameter(slot, kind, value);
}
void AppPopupActions::SendMfxGroupParameter(int parameter, int value) {
  app_.Midi().SendMfxGroupParameter(parameter, value);
}
void AppPopupActions::ChangeCombiMix(int kind, int row, int value) {
  ChangeMix(app_.Midi(), app_.State(), false, kind, row, value);
}
void AppPopupActions::ChangeSongMix(int kind, int row, int value) {
  ChangeMix(app_.Midi(), app_.State(), true, kind, row, value);
}
void AppPopupActions::SetPlayMode(int mode) { app_.Keyboard().Keyboard().SetPlayMode(mode); }
int AppPopupActions::CurrentOscillator() const { return app_.State().Program.CurrentOscillator; }
void AppPopupActions::RequestDump(int function, int bank, int number) {
  // The program the instrument made of the user's own change (a MOSS
  // oscillator type chosen) is fetched back over the edit it belongs to.
  PlaceLeave leave;
  leave.AnyEditProgram = true;
  std::uint64_t asked = 0;
  {
    const PlaceGate::Going going(app_.Midi().Gate(), leave);
    asked = app_.Midi().RequestDump(function, bank, number);
  }
  app_.Midi().Gate().Grant(asked, std::move(leave));
}

namespace {

GmMenuWindow* GmWindow(Application& app, WindowId id) { return dynamic_cast<GmMenuWindow*>(app.Windows().Loaded(id)); }

}  // namespace

void AppPopupActions::ShowGmPanel(int bank) {
  if (GmMenuWindow* w = GmWindow(app_, WindowId::BANKS_Prg)) w->ShowGmPanel(bank);
}
void AppPopupActions::SwitchGmBank(int bank) {
  if (GmMenuWindow* w = GmWindow(app_, WindowId::BANKS_Prg)) w->SwitchGmBank(bank);
}
void AppPopupActions::FillGmSelector(int bank) {
  if (GmMenuWindow* w = GmWindow(app_, WindowId::Cmb_PrgSel)) w->FillGmSelector(bank);
}

void AppPopupActions::MossParXCHANGE(int entry, int value) { app_.Moss().ParXCHANGE(entry, value); }
std::string AppPopupActions::MossEntryLabel(int entry) const { return app_.Moss().Entry(entry).Label; }
int AppPopupActions::MossEntryIndex(int entry) const { return app_.Moss().Entry(entry).Index; }
int AppPopupActions::MossPageFirstEntry() const { return app_.State().Moss.Page.MossPageFirstEntry; }
void AppPopupActions::VoiceHCap(int index, const std::string& caption) { app_.Program().VoiceHCap(index, caption); }
void AppPopupActions::ShowMossPage(int page) { app_.Moss().ShowMossPage(page); }
void AppPopupActions::SetMossSelectedOsc(int osc) { app_.State().Moss.Page.MossSelectedOsc = osc; }

}  // namespace pel
