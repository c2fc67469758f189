// The parameter lists at work: building and filling the three lists, the
// paced transmission of a group or of all groups through the small transmit
// window (a row every 10 ms, or one per ACK with "Sync to Triton"), and the
// sending of single rows from the parameter list window.
#pragma once

#include <functional>

#include <optional>
#include <string>

#include "param_lists/list_builders.h"
#include "param_lists/list_fillers.h"

namespace pel {

class Application;

class ParameterLists {
 public:
  // The shell plugs it into the small transmit window, the ACK road and the
  // model set-up.
  explicit ParameterLists(Application& app);

  ParameterList& List(ParameterListKind kind);
  // The list of the current mode: none outside program edit, combination
  // edit and the sequencer.
  std::optional<ParameterListKind> CurrentKind() const;

  void Build(ParameterListKind kind);
  void Fill(ParameterListKind kind);

  void StartProgramTransmitAll() { Start(ParameterListKind::Program); }
  void StartCombiTransmitAll() { Start(ParameterListKind::Combi); }
  void StartSeqTransmitAll() { Start(ParameterListKind::Song); }
  void SendNextProgramParameter() { Step(ParameterListKind::Program); }
  void SendNextCombiParameter() { Step(ParameterListKind::Combi); }
  void SendNextSeqParameter() { Step(ParameterListKind::Song); }

  // Sends row `row` of the list with value v (a "Bank" or "Program" row
  // joined with its partner), then refills the row's group (header index).
  void SendListRow(ParameterListKind kind, int header, int row, int v);
  void SendProgramListRow(int header, int row, int v) { SendListRow(ParameterListKind::Program, header, row, v); }
  void SendCombiListRow(int header, int row, int v) { SendListRow(ParameterListKind::Combi, header, row, v); }
  void SendSongListRow(int header, int row, int v) { SendListRow(ParameterListKind::Song, header, row, v); }
  // Refills the section of a header from the edit buffer.
  void RefillGroup(ParameterListKind kind, int header);

  // Whether row `row` is ever sent: an entry row with a group, not a MOSS
  // bus without the board, not the combination's IFX 5 chain (parameter 34
  // of its insert-effect group is insert effect 1's control channel).
  bool Sendable(ParameterListKind kind, int row) const;

 private:
  void Start(ParameterListKind kind);
  void Step(ParameterListKind kind);
  void EndRun();
  // False when the sender refused the change (and said why).
  bool Send(ParameterListKind kind, int group, int parameter, int value);
  // Synchronised: sends the row's change through `send`, waiting for its own ACK; false
  // when nothing went out (the sender refused it and said why).
  bool WaitForAck(const std::string& rowName, const std::function<void()>& send);
  ParameterListFiller Filler(ParameterListKind kind);
  Application& app_;
  bool running_ = false;
};

}  // namespace pel
