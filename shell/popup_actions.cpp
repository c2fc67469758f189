#include "shell/popup_actions.h"

#include "app/application.h"
#include "combi/mixer_flow.h"
#include "midi/edit_buffer_asks.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_sender.h"
#include "midi/sysex_messages.h"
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
bool AppPopupActions::SendEditFirst() {
  // Only an edit not written may hold what the instrument does not.
  if (!app_.EditBuffer(true).IsChanged()) return true;
  const Bytes program = app_.Program().BuildCurrentProgram();
  return program.empty() || app_.Midi().SendCurrentProgramDump(program, "the program being edited was sent");
}

void AppPopupActions::FetchBackProgram(int bank, int number) {
  // The program the instrument made of the user's own change is that
  // change: it stays the edit of its slot. The say covers the buffer as the
  // user left it (sent first, SendEditFirst); a change made before the
  // answer comes is asked for then.
  Say say = SayOverEditNow(app_, true);
  say.OwnEdit = true;
  app_.Midi().Gate().Send(say,
                          [&] { return app_.Midi().RequestDump(sysex::kRequestCurrentProgram, bank, number); });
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
