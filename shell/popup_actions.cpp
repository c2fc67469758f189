#include "shell/popup_actions.h"

#include <cctype>
#include <utility>

#include "app/application.h"
#include "app/sent_acts.h"
#include "app/triton_image.h"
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

namespace {

std::string Sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

void AppPopupActions::SendEditFirst(const std::string& choice, std::function<void()> choose) {
  // Only an edit not written may hold what the instrument does not.
  const Bytes program = app_.EditBuffer(true).IsChanged() ? app_.Program().BuildCurrentProgram() : Bytes();
  if (program.empty()) {
    choose();
    return;
  }
  // The program that comes back is the edit sent, remade for the type: its
  // fetch-back carries the say for the buffer as the choice leaves it while
  // the buffer still holds what was sent; a change made since is the
  // user's, and is asked for when the program comes.
  const auto make = [this, program, choose = std::move(choose)] {
    Say none;
    none.OwnEdit = true;
    const Say* was = std::exchange(fetchSay_, app_.Program().BuildCurrentProgram() == program ? nullptr : &none);
    choose();
    fetchSay_ = was;
  };
  // The type goes only once the instrument took the edit: a type sent over
  // an edit it refused or never got would remake its own program, and that
  // program, fetched back, would replace the edit.
  const EditState& e = app_.State().Edit;
  const int bank = e.CurrentProgramBank, number = e.CurrentProgramNumber;
  const std::string item = "the program being edited (program " + ImageSlotName(app_.Profile(), true, bank, number) + ")";
  const std::string kept = ", so " + choice + " was not chosen.\nThe edit is kept in the edit buffer.";
  const std::string model = app_.Talk().Instrument();
  SentActs::Item edit;
  edit.Name = "the current program";
  edit.Send = [this, program] {
    return app_.Midi().SendCurrentProgramDump(program, "the program being edited was sent");
  };
  // Taken (or sent where nothing answers): the choice is made, unless
  // another program was chosen meanwhile: the instrument edits that one
  // now, and the type would remake it.
  edit.Acknowledged = [this, make, choice, item, bank, number, model] {
    const EditState& now = app_.State().Edit;
    if (now.CurrentProgramBank != bank || now.CurrentProgramNumber != number) {
      app_.Ui().ShowMessage(Sentence(choice) + " was not chosen: program " +
                            ImageSlotName(app_.Profile(), true, now.CurrentProgramBank, now.CurrentProgramNumber) +
                            " was selected before " + model + " took " + item + ".");
      return;
    }
    make();
  };
  SentActs::Items act;
  act.List.push_back(std::move(edit));
  act.IntoMemory = false;  // an edit buffer: no Memory Protect
  act.Said = [item, kept, model](const SentActs::Ending& e) -> std::string {
    if (!e.Refused.empty())
      return Sentence(model) + " refused the current program: " + item + " did not go into its edit buffer" + kept;
    if (!e.Unanswered.empty())
      return Sentence(item) + " may not have gone into the edit buffer: " + e.Unanswered.front().second + kept;
    if (!e.NotSent.empty())
      return Sentence(item) + " was not sent to the edit buffer: " + e.NotSent.front().second + kept;
    return {};
  };
  // (Not sent at all, the road said why, and nothing is chosen.)
  app_.Sends().SendEach(std::move(act));
}

void AppPopupActions::FetchBackProgram(int bank, int number) {
  // The program the instrument made of the user's own change is that
  // change: it stays the edit of its slot. The say covers the buffer as it
  // builds now, the edit the instrument took with the type applied (none
  // when it changed after it was sent: SendEditFirst); a change made before
  // the answer comes is asked for then.
  Say say;
  if (fetchSay_) {
    say = *fetchSay_;
  } else {
    say = SayOverEditNow(app_, true);
    say.OwnEdit = true;
  }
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
