#include "midi/midi_setup.h"

#include <algorithm>

#include "app/formatters.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "midi/identity_reply.h"
#include "midi/midi_sender.h"
#include "midi/port_choice.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"

namespace pel {
namespace {

// How the instrument's MIDI filter is checked on its own panel, each line
// followed by a line break: the filter EXCLUSIVE (EXC) or PROGRAM CHANGE
// (PRG), where the window's red line names the page.
std::string FilterSteps(const ModelProfile& p, bool exclusive) {
  if (p.IsLE())
    return std::string("Press GLOBAL and go to Page: 2.1 MIDI\n") + "Make sure " + (exclusive ? "EXC" : "PRG") +
           " is checked (" + (exclusive ? "EXC" : "PRG") + "=v)!\n" +
           "Then write the global settings, so that they stay.\n";
  return std::string("Press GLOBAL > MENU > F2 (MIDI) > F8 (OPEN)\n") + "Make sure Midi Filter " +
         (exclusive ? "EXCLUSIVE" : "PROGRAM CHANGE") + " is checked!\n" +
         "Use F8 (UTILITY) to WRITE GLOBAL SETTINGS.\n";
}

}  // namespace

MidiSetupController::MidiSetupController(Application& app, MidiSetupPorts ports, MidiSetupHooks hooks)
    : app_(app), ports_(std::move(ports)), hooks_(std::move(hooks)) {}

void MidiSetupController::Notify() {
  if (Changed) Changed();
}

void MidiSetupController::Load() {
  Settings& s = app_.Config();
  LocalBox = s.LocalEcho != 0;
  MossBox = s.MossBoardPresent != 0;
  MossBoxOffered = !app_.Profile().IsLE();
  HintText = app_.Profile().IsLE()
                 ? "IMPORTANT:\n Global Settings [Page: 2.1 MIDI] must be set to: PRG=v and EXC=v"
                 : "IMPORTANT:\n Global Settings [MIDI page] must be set to: PRG=ENA and EXC=ENA";
  // The boxes show the ports listed now, each choice where the start finds
  // its port (FindChosenPorts on the same choices, KeptPortChoices: the
  // keyboard's kept port claimed, "Activate" checked or not): a port chosen
  // and not listed leaves its box empty, and its choice kept (the start said
  // it was missing), no other port in its place. The default output chosen
  // shows as itself until a start or Enable opens its device.
  OutputList = ports_.OutputDevices ? ports_.OutputDevices() : std::vector<std::string>{};
  InputList = ports_.InputDevices ? ports_.InputDevices() : std::vector<std::string>{};
  KeyboardList = InputList;
  const PortChoice keyboard{s.ExtKeyboardInName, s.ExtKeyboardInIndex};
  ChosenPorts chosen = KeptPortChoices(s);
  const FoundPorts found = FindChosenPorts(InputList, OutputList, chosen);
  InputSelection = found.Instrument;
  KeyboardSelection = found.Keyboard;
  if (!chosen.Keyboard) {
    // Not active and kept by its place alone, the keyboard's choice claims
    // nothing and opens nothing: its box shows its port as found with the
    // others, never the instrument's input in its place (which "Activate"
    // would then take and uncheck).
    chosen.Keyboard = keyboard;
    KeyboardSelection = FindChosenPorts(KeyboardList, OutputList, chosen).Keyboard;
    const bool samePort = keyboard.Name == s.MidiInName && keyboard.Index == s.MidiInIndex;
    if (KeyboardSelection == InputSelection && !samePort) KeyboardSelection = -1;
  }
  OutputSelection = IsDefaultOutput(chosen.Output) ? (OutputList.empty() ? -1 : 0) : found.Output;
  // "Activate" as the settings say; unchecked when its port is not there and
  // no name keeps it (a named port missing keeps its choice, said by the
  // start).
  GOX = 1;
  ActivateBox = s.ExtKeyboardActive() && (KeyboardSelection >= 0 || !s.ExtKeyboardInName.empty());
  GOX = 0;
  Notify();
}

void MidiSetupController::Activated() {
  Poll();
  BankMapCaption = app_.Config().BankSelectMap == 0 ? "GM" : "Korg";
  GlobalLabel = std::to_string(app_.Config().GlobalChannel + 1);
  Notify();
}

void MidiSetupController::TakeSelections() {
  Settings& s = app_.Config();
  // Each port chosen is kept by its place and its name; an empty box (or
  // a place its list does not hold) takes nothing.
  const auto take = [](const std::vector<std::string>& list, int selection, int& index, std::string& name) {
    if (selection < 0 || selection >= static_cast<int>(list.size())) return;
    index = selection;
    name = list[static_cast<std::size_t>(selection)];
  };
  take(InputList, InputSelection, s.MidiInIndex, s.MidiInName);
  take(OutputList, OutputSelection, s.MidiOutIndex, s.MidiOutName);
  take(KeyboardList, KeyboardSelection, s.ExtKeyboardInIndex, s.ExtKeyboardInName);
}

void MidiSetupController::EnableClicked() {
  TakeSelections();
  EnableColour = Colour::Green;
  DisableColour = Colour::Black;
  app_.Config().SetExtKeyboardActive(ActivateBox);
  Notify();
  // The poll asked again below takes over the one still waiting, which the
  // ports' change would otherwise end aloud.
  app_.Waits().TakeOver(WaitFor::Poll);
  if (ports_.OpenMidiPorts) ports_.OpenMidiPorts();
  // The boxes show what opened: each port where it is listed now, the
  // default output as the device it opened, an empty box for one missing,
  // "Activate" unchecked when the keyboard's input is the instrument's
  // (the other boxes show the settings they set at once).
  Load();
  app_.WriteSettingsFileReporting();
  Poll();
}

void MidiSetupController::DisableClicked() {
  TakeSelections();
  EnableColour = Colour::Black;
  DisableColour = Colour::DarkRed;
  Notify();
  if (ports_.CloseMidiPorts) ports_.CloseMidiPorts();
}

bool MidiSetupController::SelectionsChanged() const {
  const Settings& s = app_.Config();
  return (InputSelection >= 0 && InputSelection != s.MidiInIndex) ||
         (OutputSelection >= 0 && OutputSelection != s.MidiOutIndex) ||
         (KeyboardSelection >= 0 && KeyboardSelection != s.ExtKeyboardInIndex);
}

void MidiSetupController::PollClicked() {
  // Ports chosen in the boxes and not yet taken are taken as Enable takes
  // them, and the inquiry goes through them.
  if (SelectionsChanged()) {
    EnableClicked();
    return;
  }
  Poll();
  if (app_.RunFlags().OfflineMode)
    app_.Ui().ShowMessage("Poll Triton was not sent: the program is off line (OFF-LINE Editing).");
  else if (!app_.Midi().Reaches())
    app_.Ui().ShowMessage("Poll Triton was not sent: no MIDI output is open.");
}

void MidiSetupController::Poll() {
  Caption = "Midi Setup";
  Notify();
  // Only the reply to this inquiry, in time, names the instrument (the
  // receive side asks the wait); with none the caption stays as it is and
  // the user is told. A poll still waiting is taken over by this one: an
  // identity reply is the same whichever inquiry it answers, so the first
  // that comes answers this one (through the ports taken since, too).
  app_.Waits().TakeOver(WaitFor::Poll);
  // Nothing would reach an instrument: nothing is sent and nothing waits
  // (the Poll Triton button says so).
  if (app_.Midi().Reaches()) {
    WaitEnding ending;
    ending.Words = [](const std::string& why) {
      return "Poll Triton had no answer: " + why +
             ".\nCheck the MIDI ports chosen, the cables, and that the instrument is switched on.";
    };
    // Only the reply to this inquiry names the instrument: a late or unasked
    // reply changes no caption and asks for nothing.
    ending.Answered = [this](const Reply& reply) {
      ParseIdentityReply(app_, app_.Receive().Parts(), Bytes(reply.Message));
    };
    app_.Waits().Start(WaitFor::Poll, std::move(ending),
                       [this] { app_.Midi().SendSysEx(rec::Of({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7})); });
  }
}

void MidiSetupController::TestClicked() {
  const std::string model = app_.Profile().ModelName;
  // Nothing would reach an instrument: said, as Poll Triton says it.
  if (app_.RunFlags().OfflineMode) {
    app_.Ui().ShowMessage("The MIDI TEST was not sent: the program is off line (OFF-LINE Editing).");
    return;
  }
  if (!app_.Midi().Reaches()) {
    app_.Ui().ShowMessage("The MIDI TEST was not sent: no MIDI output is open.");
    return;
  }
  // Poll Triton was answered by a Triton of the other model (a Triton LE
  // while a five-effect Triton is served, or the other way round): the
  // request of the model served would ask an instrument that is not there.
  if (Caption.rfind("KORG TRITON", 0) == 0 && (Caption.rfind("KORG TRITON LE", 0) == 0) != app_.Profile().IsLE()) {
    app_.Ui().ShowMessage("The MIDI TEST was not sent: the models differ. The instrument that answered Poll Triton is " +
                          Caption + ", and Pelmoranth serves the " + model +
                          ".\nChoose the instrument's model in the Synth Model menu; the program then closes, to "
                          "start again as that model.");
    return;
  }
  if (Caption.rfind("KORG TRI", 0) == 0) {
    // The test is an act of the conversation: only the mode data its own
    // request asks for answer it, and it ends at that request's deadline.
    InstrumentWaits& waits = app_.Waits();
    waits.End(WaitFor::MidiTest, "TEST was clicked again before " + waits.Instrument() + " answered");
    WaitEnding ending;
    ending.Words = [this](const std::string& why) {
      SetTestTag({});
      if (why.rfind(app_.Waits().Instrument() + " did not answer", 0) != 0)
        return "The MIDI TEST ended without an answer: " + why + ".";
      return "The MIDI TEST had no answer: " + why +
             ".\n"
             "Check: Exclusive Filter settings:\n" +
             FilterSteps(app_.Profile(), true) +
             "Note: If you use PRELOAD PCG\n"
             "Filter EXCLUSIVE setting may be reset to OFF.\n";
    };
    // Only the answer to the TEST's own request marks it OK.
    ending.Answered = [this](const Reply&) { MarkTestOk(); };
    SetTestTag("EF");
    if (!waits.Start(WaitFor::MidiTest, std::move(ending), [this] {
          app_.Midi().SendSysEx(sysex::DumpRequest(app_.Profile(), sysex::kRequestModeData, 0, 0));
        }))
      SetTestTag({});
    return;
  }
  // No Triton has answered Poll Triton in this window yet (or another
  // instrument did): the TEST has nothing to ask.
  const bool answered = Caption.rfind("KORG", 0) == 0 || Caption == "Device Unknown";
  app_.Ui().ShowMessage(
      answered ? "There is NO MIDI COMMUNICATION with a Triton: the instrument that answered Poll Triton is " +
                     Caption + ".\nThe TEST asks only a Triton; Pelmoranth serves the " + model + "."
               : "There is NO MIDI COMMUNICATION yet: Poll Triton has not been answered.\nPress Poll Triton first: "
                 "once the " + model + " answers, this window's caption names it, and TEST can ask it.");
}

void MidiSetupController::SetTestTag(std::string tag) {
  TestTag = std::move(tag);
  // The words of a receive that had no answer know from it whether system
  // exclusive messages were seen going both ways.
  app_.RunFlags().MidiTestAnswered = TestTag == "OK";
}

void MidiSetupController::MarkTestOk() {
  SetTestTag("OK");
  // Its answer shows that system exclusive messages go both ways, no more:
  // whether the instrument takes program changes is its own setting, which
  // nothing it sends here tells.
  const ModelProfile& p = app_.Profile();
  app_.Ui().ShowMessage("MIDI COMMUNICATION OK!\nThe " + p.ModelName +
                        " answered the TEST's request: system exclusive messages go both ways.\n"
                        "Whether it takes program changes is not checked: check its MIDI filter on the " +
                        p.ModelName + " (" + (p.IsLE() ? "PRG=v" : "PRG=ENA") + "):\n" + FilterSteps(p, false));
}

void MidiSetupController::BankMapClicked() {
  Settings& s = app_.Config();
  if (s.BankSelectMap == 0) {
    s.BankSelectMap = 1;
    BankMapCaption = "Korg";
  } else {
    s.BankSelectMap = 0;
    BankMapCaption = "GM";
  }
  Notify();
  app_.WriteSettingsFileReporting();
}

void MidiSetupController::ActivateClicked(bool checked) {
  ActivateBox = checked;
  if (GOX == 1) return;
  if (hooks_.AllNotesOff) hooks_.AllNotesOff();
  EnableClicked();
}

void MidiSetupController::ChannelThruClicked(bool checked) {
  ChannelThruBox = checked;
  if (ports_.SetChannelThru) ports_.SetChannelThru(checked);
}

void MidiSetupController::StatusClicked(bool checked) {
  StatusBox = checked;
  if (ports_.SetShowNotes) ports_.SetShowNotes(checked);
}

void MidiSetupController::LocalClicked(bool checked) {
  LocalBox = checked;
  app_.Config().LocalEcho = checked ? 1 : 0;
}

void MidiSetupController::MossClicked(bool checked) {
  MossBox = checked;
  app_.Config().MossBoardPresent = checked ? 1 : 0;
}

void MidiSetupController::CloseClicked() {
  if (!app_.Profile().IsLE() && hooks_.EnableBankFGrid) hooks_.EnableBankFGrid(app_.Config().MossBoardPresent != 0);
  if (HideRequested) HideRequested();
}

void MidiSetupController::SetCaption(const std::string& text) {
  Caption = text;
  Notify();
}

void MidiSetupController::SetGlobalChannelLabel(int channelFrom1) {
  GlobalLabel = std::to_string(channelFrom1);
  Notify();
}

}  // namespace pel
