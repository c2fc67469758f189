/*
 * Carries the choices of the popup menus out to the application: parameter sends and dump requests
 * go to its MIDI side and the play mode to its virtual keyboard, while the current oscillator is
 * read from its state. Each call is passed straight on, with nothing checked or kept here.
 */
#include "app/popup_actions.h"

#include "app/application.h"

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
void AppPopupActions::SetPlayMode(int mode) { app_.Keyboard().Keyboard().SetPlayMode(mode); }
// Read afresh at each call, so the filter type goes to the oscillator that is current when the
// entry is chosen, not when the menu was popped up.
int AppPopupActions::CurrentOscillator() const { return app_.State().Program.CurrentOscillator; }
void AppPopupActions::RequestDump(int function, int bank, int number) { app_.Midi().RequestDump(function, bank, number); }

}  // namespace pel
