#include "midi/small_transfers.h"

#include "app/item_names.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfer_ends.h"

namespace pel {

ListTransmit::ListTransmit(Application& app)
    : TransmitAllMode(app.State().Transfers.TransmitAllMode), app_(app), timer_(app.MakeTimer()) {
  timer_->OnTick = [this] { Tick(); };
}

void ListTransmit::ShowMe(int groupChoice, int groupIndex) {
  TransmitAllMode = ChosenMode = groupChoice;
  ListTransmitGroup = ChosenGroup = groupIndex;
  const std::string group = Hooks.GroupCaption ? Hooks.GroupCaption(groupIndex) : std::string();
  Caption = group.empty() ? std::string("Transmit") : "Transmit " + group;
  if (groupChoice != 0 && !group.empty()) Caption += " and the groups after it";
  if (Changed) Changed();
  if (ShowRequested) ShowRequested();
}

void ListTransmit::OkClicked() {
  // One transmission at a time: one still running ends, said, and this one
  // takes its window.
  if (Running() && Hooks.Stop) Hooks.Stop("a new transmission was started", false);
  // Synchronised, the list steps on the instrument's ACKs: not while another
  // act that does waits for its own (an ACK names no request).
  if (SyncBox && !app_.RunFlags().OfflineMode) {
    if (const std::string busy = app_.Talk().BusyWith(); !busy.empty()) {
      app_.Ui().ShowMessage("The parameter list was not sent: " + busy + ".");
      return;
    }
  }
  // What the window was opened for is sent whole: the run ended above
  // cleared the group choice and moved the group on.
  TransmitAllMode = ChosenMode;
  ListTransmitGroup = ChosenGroup;
  app_.State().Transfers.ListTransmitSync = SyncBox;
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  auto run = [](const std::function<void()>& f) {
    if (f) f();
  };
  if (mode == m.ProgramEdit) {
    run(Hooks.BuildProgramParameterList);
    run(Hooks.StartProgramTransmitAll);
  } else if (mode == m.CombiEdit) {
    run(Hooks.BuildCombiParameterList);
    run(Hooks.StartCombiTransmitAll);
  } else if (mode == m.Sequencer) {
    run(Hooks.StartSeqTransmitAll);
  }
}

void ListTransmit::CancelClicked() {
  if (Running() && Hooks.Stop) {
    Hooks.Stop("it was cancelled", true);
    return;
  }
  app_.Waits().Drop(WaitFor::ListSend);
  app_.State().Transfers.ListTransmitSync = false;
  TransmitAllMode = 0;
  if (CloseRequested) CloseRequested();
}

void ListTransmit::Closed() {
  // What the user stops is not sent, and said.
  if (Running() && Hooks.Stop) Hooks.Stop("its window was closed", false);
  app_.Waits().Drop(WaitFor::ListSend);
  timer_->Stop();
  app_.State().Transfers.ListTransmitSync = false;
  TransmitAllMode = 0;
}

void ListTransmit::ModeChanged() {
  if (Running() && Hooks.Stop) Hooks.Stop("the mode changed", true);
}

void ListTransmit::Tick() {
  if (Hooks.SendNextParameter) Hooks.SendNextParameter();
}

namespace {

// Off-line nothing reaches the instrument: said, and nothing is asked.
bool OnLine(Application& app, const std::string& what) {
  if (!app.RunFlags().OfflineMode) return true;
  app.Ui().ShowMessage(what + " was not requested: the program is off-line, and nothing reaches the " +
                       app.Profile().ModelName + ".");
  return false;
}

bool IsUserKitOf(const ModelProfile& p, int kit) { return kit >= 0 && kit <= p.LastUserDrumKit; }

// Why a kit that is not a user kit is neither asked for nor sent.
std::string NotUserKitWords(const ModelProfile& p, int kit, bool request) {
  const bool rom = kit > p.LastUserDrumKit && kit <= p.LastUserDrumKit + p.GmDrumKitCount;
  return "Drum kit " + Digits3(kit) + " was not " + (request ? "requested" : "sent") + ": " +
         (rom ? std::string("it is a ROM drum kit") : "the " + p.ModelName + " has no such drum kit") +
         ", and only the user drum kits (000 to " + Digits3(p.LastUserDrumKit) + ") are requested and sent.";
}

}  // namespace

bool RequestSequenceData(Application& app, const std::function<void()>& send) {
  if (!OnLine(app, "The sequencer data")) return false;
  WaitEnding ending;
  ending.Window = WindowId::REC_SM;
  ending.Close = [&app] { app.Windows().Hide(WindowId::REC_SM); };
  // The data came and were kept: the song chooser shows them.
  ending.Answered = [&app](const Reply&) {
    app.Windows().Hide(WindowId::REC_SM);
    app.Receive().Parts().Windows().ShowSongChooser();
  };
  ending.Words = [](const std::string& why) {
    return "The sequencer data were not received: " + why + ".\nThe song data the editor holds are as they were.";
  };
  // The data's length is known only once they come: past the deadline the
  // wait says that nothing has come yet and goes on until the data come or
  // the user closes the window.
  ending.Overdue = [](const std::string& why) {
    return "Nothing has come yet: " + why + ".\nStill waiting; Esc stops the wait.";
  };
  if (send) return app.Waits().Start(WaitFor::Sequence, std::move(ending), send);
  return app.Waits().Start(WaitFor::Sequence, std::move(ending),
                           [&app] { app.Midi().RequestDump(sysex::kRequestSequenceData, 0, 0); });
}

bool RequestUserPattern(Application& app, int userPattern) {
  const std::string name = "User pattern " + Digits3(userPattern);
  if (!OnLine(app, name)) return false;
  WaitEnding ending;
  ending.Words = [&app, name, userPattern](const std::string& why) {
    return name + " was not received: " + why + ".\nThe editor's user pattern " + Digits3(userPattern) +
           " is as it was." + NoAnswerCausesAfter(app, why, AskedData::Item);
  };
  return app.Waits().Start(WaitFor::Pattern, std::move(ending), [&app, userPattern] {
    app.Midi().RequestDump(sysex::kRequestPattern, userPattern / 128, userPattern % 128);
  });
}

bool RequestGlobalData(Application& app) {
  if (!OnLine(app, "The global data")) return false;
  WaitEnding ending;
  ending.Words = [&app](const std::string& why) {
    return "The global data were not received: " + why + ".\nThe editor's global data are as they were." +
           NoAnswerCausesAfter(app, why, AskedData::Item);
  };
  return app.Waits().Start(WaitFor::Global, std::move(ending),
                           [&app] { app.Midi().RequestDump(sysex::kRequestGlobal, 0, 0); });
}

DrumKitSendRequest::DrumKitSendRequest(Application& app) : app_(app), timer_(app.MakeTimer()) {
  timer_->OnTick = [this] { Tick(); };
}

void DrumKitSendRequest::SendDatas(const std::string& mode, int) {
  // Off-line nothing reaches the instrument and no kit comes back to close
  // the window, so it is not shown at all.
  if (app_.State().Run.OfflineMode) return;
  // A request still waiting is not answered by what this asks.
  if (mode == "RDRM" || mode == "SDRM")
    app_.Waits().End(WaitFor::DrumKit, "another drum kit transfer was asked before " + app_.Waits().Instrument() +
                                           " answered");
  mode_ = mode;
  if (ShowRequested) ShowRequested();
  timer_->Start(kDrumKitSendTimerMs);
}

void DrumKitSendRequest::Tick() {
  timer_->Stop();
  const int kit = app_.State().Edit.CurrentDrumKit;
  // Only the user kits are asked for or written. The current kit may be
  // none of them (a GM kit, or the number a program's drum oscillator
  // names, whatever it is): the instrument would ignore the request, and an
  // ERR meant for a later message would then be taken as the kit's.
  if ((mode_ == "RDRM" || mode_ == "SDRM") && !IsUserKitOf(app_.Profile(), kit)) {
    app_.Windows().Hide(WindowId::RPQ);
    app_.Ui().ShowMessage(NotUserKitWords(app_.Profile(), kit, mode_ == "RDRM"));
    return;
  }
  if (mode_ == "RDRM") {
    Label = "Requesting Drum kit...";
    if (Changed) Changed();
    // The kit's dump answers the request (DrumKits takes it); with none in
    // time the request ends, said, and its window closes.
    WaitEnding ending;
    ending.Window = WindowId::RPQ;
    ending.Close = [&app = app_] { app.Windows().Hide(WindowId::RPQ); };
    ending.Answered = [&app = app_, kit](const Reply& reply) {
      // The kit taken, the window's close says so where the user looks.
      if (reply.Stored) SayTransferEndedWell(app.State().Status, "Received: Drum Kit " + Digits3(kit));
      app.Windows().Hide(WindowId::RPQ);
    };
    ending.Words = [&app = app_, kit](const std::string& why) {
      return "Drum kit " + Digits3(kit) + " was not received: " + why + ".\nThe editor's drum kit " + Digits3(kit) +
             " is as it was." + NoAnswerCausesAfter(app, why, AskedData::Item);
    };
    if (!app_.Waits().Start(WaitFor::DrumKit, std::move(ending),
                            [&] { app_.Midi().RequestDump(sysex::kRequestDrumKit, 0, kit); })) {
      app_.Windows().Hide(WindowId::RPQ);
      // Nothing went out: with no output open, said (its window closes).
      if (!app_.Midi().Reaches())
        app_.Ui().ShowMessage("Drum kit " + Digits3(kit) + " was not requested: no MIDI output is open.");
    }
  } else if (mode_ == "SDRM") {
    const Bytes record = app_.Image().DrumKit(kit);
    const std::string name = GetDrumKitName(app_.Image(), app_.Profile(), kit);
    Label = "Sending " + name;
    if (Changed) Changed();
    // Only user kits can be written; the GM kits after them are the
    // instrument's own. The window closes once the kit has gone (or the
    // sender refused it, said there); the instrument's ACK takes it.
    if (record.empty()) return;
    if (SendKit) SendKit(kit);
    app_.Windows().Hide(WindowId::RPQ);
  }
}

}  // namespace pel
