#include "midi/transfers.h"

#include "midi/edit_buffer_documents.h"
#include "midi/midi_ports.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"

namespace pel {

void TransferWindowLinks::RefreshProgramBankGrid(int bank) {
  if (SlotsChanged) SlotsChanged(false);
  if (ImageBankChanged) ImageBankChanged(false, bank);
  if (Next) Next->RefreshProgramBankGrid(bank);
}
void TransferWindowLinks::RefreshCombiBankGrid(int bank) {
  if (SlotsChanged) SlotsChanged(true);
  if (ImageBankChanged) ImageBankChanged(true, bank);
  if (Next) Next->RefreshCombiBankGrid(bank);
}
void TransferWindowLinks::RefreshProgramGridRow(int bank, int number) {
  if (SlotsChanged) SlotsChanged(false);
  if (ImageBankChanged) ImageBankChanged(false, bank);
  if (Next) Next->RefreshProgramGridRow(bank, number);
}
void TransferWindowLinks::RefreshCombiGridRow(int bank, int number) {
  if (SlotsChanged) SlotsChanged(true);
  if (ImageBankChanged) ImageBankChanged(true, bank);
  if (Next) Next->RefreshCombiGridRow(bank, number);
}
void TransferWindowLinks::DisplayGlobals(const Bytes& global) {
  if (ShowGlobals) ShowGlobals(global);
  if (Next) Next->DisplayGlobals(global);
}
ReceiveWindowLink::ReceiveWindowLink(Transfers& t) : t_(t) {
  Next = t_.WindowLinks().Next;
  t_.WindowLinks().Next = this;
}
ReceiveWindowLink::~ReceiveWindowLink() {
  // Out of the chain wherever it stands: a link made after it keeps going
  // on to what follows this one.
  if (t_.WindowLinks().Next == this) {
    t_.WindowLinks().Next = Next;
    return;
  }
  for (ReceiveWindows* at = t_.WindowLinks().Next; at;) {
    auto* link = dynamic_cast<ReceiveWindowLink*>(at);
    if (!link) break;
    if (link->Next == this) {
      link->Next = Next;
      break;
    }
    at = link->Next;
  }
}

void TransferWindowLinks::FinishTransmittingWindow() {
  if (t_.FinishTransmittingWindow) t_.FinishTransmittingWindow();
}
void TransferWindowLinks::SetMidiSetupCaption(const std::string& text) { t_.MidiSetup().SetCaption(text); }
void TransferWindowLinks::SetGlobalChannelLabel(int channelFrom1) { t_.MidiSetup().SetGlobalChannelLabel(channelFrom1); }
void TransferServices::SendPendingWriteRequest() { t_.Write().SendPendingWriteRequest(); }
void TransferServices::FinishPendingWrite() { t_.Write().FinishPendingWrite(); }
StoreWrites* TransferServices::StoreGathering() { return &t_.Store(); }

Transfers::Transfers(Application& app)
    : app_(app),
      receive_(app.State(), app.Midi(), store_),
      transmit_(app.State(), app.Midi(), app.MakeTimer(), app.Ui(), app.Waits(), store_),
      setup_(app),
      pending_(app),
      combiSend_(app),
      write_(app, pending_),
      list_(app),
      drumKit_(app),
      services_(*this) {
  MidiSetupPorts ports;
  ports.InputDevices = [&app] { return app.Ports().InputDeviceNames(); };
  ports.OutputDevices = [&app] { return app.Ports().OutputDeviceNames(); };
  ports.OpenMidiPorts = [&app] { app.Ports().OpenMidiPorts(); };
  ports.CloseMidiPorts = [&app] { app.Ports().CloseMidiPorts(); };
  ports.SetChannelThru = [&app](bool on) { app.Ports().ExtKeyboardChannelThru = on; };
  ports.SetShowNotes = [&app](bool on) { app.Ports().ShowExtKeyboardNotes = on; };
  setup_.SetPorts(std::move(ports));
  receive_.TestAnswered = [this] { return setup_.TestTag == "OK"; };
  // The slot an edit belongs to, stored again with what the edit builds,
  // leaves no edit to ask for: the caption's mark goes with the question.
  windowLinks_.SlotsChanged = [&app](bool combi) { app.EditBuffer(!combi).SlotsChanged(); };
  receive_.Attach(&app.Ui(), &app.Talk());
  combiSend_.ShowProgress = [this](int maximum, int value) {
    if (ShowTransmittingProgress) ShowTransmittingProgress(maximum, value);
  };
  combiSend_.CloseProgress = [this] {
    if (CloseTransmittingWindow) CloseTransmittingWindow();
  };
  setup_.Hooks().AllNotesOff = [&app] { app.Keyboard().Keyboard().SendAllNotesOff(); };
  // A mode change ends the act waiting for the instrument, a receive run
  // and the parameter-list transmission (of the mode left), said, and
  // leaving Sequencer mode the wait for its sequence data; any current
  // program or combination sent to the instrument or asked of it ends the
  // act waiting too.
  app.Modes().ModeChanged = [this, &app] {
    pending_.ModeChanged();
    receive_.ModeChanged();
    list_.ModeChanged();
    if (app.State().Edit.CurrentMode == app.Profile().Modes.Sequencer)
      app.Waits().End(WaitFor::Sequence, "Sequencer mode was left before " + app.Waits().Instrument() + " sent them");
  };
  app.Midi().Hooks.CurrentItemMoved = [this](bool programs, const std::string& cause) {
    pending_.CurrentItemMoved(programs, cause);
  };

  // Plug in ahead of what was there; the calls that are not ours go on to it.
  previous_ = app.Receive().Parts().Links();
  windowLinks_.Next = previous_.Windows;
  services_.Next = previous_.Services;
  ReceiveLinks links = previous_;
  links.Windows = &windowLinks_;
  links.Services = &services_;
  app.Receive().Plug(links);
}

Transfers::~Transfers() {
  app_.Modes().ModeChanged = nullptr;
  app_.Midi().Hooks.CurrentItemMoved = nullptr;
  app_.Receive().Plug(previous_);
}

}  // namespace pel
