// The two small transfer windows' logic: the parameter-list transmission
// window (TRN_SMALL) and the drum kit send and request window (RPQ).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/application.h"

namespace pel {

// The parameter lists' side of a list transmission; empty ones do nothing.
struct ListTransmitHooks {
  std::function<void()> BuildProgramParameterList, BuildCombiParameterList;
  // Each starts its mode's transmission (first row sent; the window's timer
  // started unless synchronised).
  std::function<void()> StartProgramTransmitAll, StartCombiTransmitAll, StartSeqTransmitAll;
  // The next row of the transmission that runs: of the list and for the
  // mode it started in.
  std::function<void()> SendNextParameter;
  // Whether a transmission runs.
  std::function<bool()> Running;
  // The caption of group `header` of the current mode's list ("ARPEGGIO
  // SETTINGS", "TRACK 3"); "" for none.
  std::function<std::string(int header)> GroupCaption;
  // Ends the transmission that runs, said once with `why` ("the mode
  // changed") naming the rows and groups not sent; `closeWindow` false
  // leaves the window to what replaces it.
  std::function<void(const std::string& why, bool closeWindow)> Stop;
};

inline constexpr int kListTransmitTimerMs = 10;

class ListTransmit {
 public:
  explicit ListTransmit(Application& app);
  ListTransmitHooks Hooks;

  // Stores the group choice and shows the window (modal), titled with what
  // OK will send: "Transmit TRACK 3", "Transmit TRACK 1 and the groups
  // after it".
  void ShowMe(int groupChoice, int groupIndex);
  void SyncClicked(bool checked) { SyncBox = checked; }
  // A transmission still running when OK starts another ends first, said.
  void OkClicked();
  // Cancel, or the window closed in any way, while a transmission runs: it
  // ends, said once naming what was not sent.
  void CancelClicked();
  void Closed();
  // The mode changed: a transmission running (its rows are changes of the
  // mode it started in) ends, said.
  void ModeChanged();

  // The parameter lists drive the window: caption, progress, the 10 ms timer.
  void StartTimer() { timer_->Start(kListTransmitTimerMs); }
  void StopTimer() { timer_->Stop(); }
  Timer& Timer1() { return *timer_; }

  bool SyncBox = false;  // ListTransmitSyncBox: the box's remembered state
  // The group choice and group of the last ShowMe: what OK sends, whatever
  // a transmission ended before it left in TransmitAllMode and
  // ListTransmitGroup.
  int ChosenMode = 0;
  int ChosenGroup = 0;
  // The group choice of the last ShowMe (0 one group, -1 all groups): the
  // program-wide value the editors read; back to 0 when a run ends.
  int& TransmitAllMode;
  int ListTransmitGroup = 0;
  std::string Caption = "Transmitting...";
  int ProgressMax = 100;
  int Progress = 0;
  std::function<void()> Changed;
  std::function<void()> ShowRequested;   // shows the window modally
  std::function<void()> CloseRequested;

 private:
  void Tick();
  bool Running() const { return Hooks.Running && Hooks.Running(); }
  Application& app_;
  std::unique_ptr<Timer> timer_;
};

inline constexpr int kDrumKitSendTimerMs = 10;

// The requests of one item that wait for the instrument's answer, each with
// its deadline and its words (app/instrument_waits.h): no answer is said
// once, and an answer after it is taken as late and changes nothing. False
// when nothing was asked (off-line, said once).
//
// Receive Sequence Data and the song search's request: the "Receiving..."
// window shows while the data are awaited (the caller shows it on true); it
// closes with the answer or when the user closes it, which ends the wait.
// The data's length is not known before they come, so the wait does not end
// at its request's deadline: the window then says that nothing has come yet,
// and goes on waiting. `send` sends the request (empty: the sender's).
bool RequestSequenceData(Application& app, const std::function<void()>& send = {});
// The arpeggiator window's Receive of a user pattern (numbered from 0).
bool RequestUserPattern(Application& app, int userPattern);
// The Global window's Receive of the global data.
bool RequestGlobalData(Application& app);

class DrumKitSendRequest {
 public:
  explicit DrumKitSendRequest(Application& app);
  // mode "SDRM" sends the current drum kit, "RDRM" requests it; anything
  // else only shows the window. pass is not used.
  void SendDatas(const std::string& mode, int pass);
  Timer& SendTimer() { return *timer_; }

  std::string Label;
  std::function<void()> Changed;
  std::function<void()> ShowRequested;
  // Sends user kit `kit` as the editor holds it, taken on the instrument's
  // ACK (the drum kits' part plugs it in: banks/slot_takes.h
  // SendHeldPlace).
  std::function<void(int kit)> SendKit;

 private:
  void Tick();
  Application& app_;
  std::unique_ptr<Timer> timer_;
  std::string mode_;
};

}  // namespace pel
