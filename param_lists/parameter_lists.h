// The parameter lists at work: building and filling the three lists, the
// paced transmission of a group or of all groups through the small transmit
// window (a row every 10 ms, or one per ACK with "Sync to Triton"), and the
// sending of single rows from the parameter list window.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>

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
  ~ParameterLists();
  ParameterLists(const ParameterLists&) = delete;
  ParameterLists& operator=(const ParameterLists&) = delete;

  ParameterList& List(ParameterListKind kind);
  // The list of the current mode: none outside program edit, combination
  // edit and the sequencer.
  std::optional<ParameterListKind> CurrentKind() const;

  void Build(ParameterListKind kind);
  void Fill(ParameterListKind kind);

  void StartProgramTransmitAll() { Start(ParameterListKind::Program); }
  void StartCombiTransmitAll() { Start(ParameterListKind::Combi); }
  void StartSeqTransmitAll() { Start(ParameterListKind::Song); }
  // The next row of the transmission that runs: of its own list, for the
  // mode it started in, whatever the mode is now.
  void SendNextParameter();
  bool Running() const { return running_; }
  // Ends the transmission that runs, said once with `why` ("the mode
  // changed"), naming the row it stopped after and the rows and groups not
  // sent; `closeWindow` false leaves the window open.
  void Stop(const std::string& why, bool closeWindow);
  // The MIDI ports are about to change (or the program goes off line,
  // `cause` saying which): a transmission that runs ends there, said.
  void PortsChanging(const std::string& cause);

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

  // The caption of group `header` of the current mode's list, "" for none.
  std::string GroupCaption(int header);
  // How a refusal names a parameter change of `mode` that no control named:
  // "the change of Cutoff (FILTER 1)" after the row of the mode's list that
  // sends it and the caption of its group; "" for a change no row sends, and
  // in program edit for the program list's TRACK rows (their groups are the
  // oscillator pages').
  std::string ChangeName(int mode, int group, int parameter);

 private:
  void Start(ParameterListKind kind);
  void Step(ParameterListKind kind);
  void EndRun();
  // "The parameter list transmission stopped after Bank of ARPEGGIO
  // SETTINGS: why.\nNot sent: ..." as the transmission stands now.
  std::function<std::string(const std::string& why)> StoppedWords() const;
  // How many of the rows still to go the transmission sends, as it sends
  // them (a bank and its program are one).
  int RowsLeft(ParameterListKind kind) const;
  // False when the sender refused the change (and said why).
  bool Send(ParameterListKind kind, int group, int parameter, int value);
  // Unsynchronised: takes the rows that went out off the rows handed on.
  void RowsGone();
  // Synchronised: sends the row's change through `send`, waiting for its own ACK; false
  // when nothing went out (the sender refused it and said why).
  bool WaitForAck(const std::string& rowName, const std::function<void()>& send);
  ParameterListFiller Filler(ParameterListKind kind);
  Application& app_;
  bool running_ = false;
  // The list and the mode the transmission that runs started in, and the
  // row it sent last.
  ParameterListKind runKind_ = ParameterListKind::Program;
  int runMode_ = -1;
  std::string lastRow_;
  // The caption of the group that runs, and whether the groups after it go.
  std::string runGroup_;
  bool runAll_ = false;
  // A transmission ended by another that takes over its window.
  bool keepWindow_ = false;
  // Unsynchronised, a row handed on may wait in the conversation behind an
  // earlier answer: the rows still held, oldest first, each with the words
  // as they stood once it was handed on, and the words as they stood after
  // the newest row that went out. A transmission stopped takes its held
  // rows with it and is said as of the last row that went.
  struct HandedRow {
    std::uint64_t ticket = 0;
    std::function<std::string(const std::string& why)> words;
  };
  std::deque<HandedRow> handed_;
  std::function<std::string(const std::string& why)> sentWords_;
  // The change names of each list by group and parameter, made on first
  // use for the model they were made for.
  struct RowName {
    std::string name, caption;
    bool track = false;  // a row of a TRACK group
  };
  struct ChangeNames {
    std::string model;
    bool le = false;
    std::unordered_map<int, RowName> byAddress;
  };
  // The row of the list that sends (group, parameter), null for none.
  const RowName* RowNameOf(ParameterListKind kind, int group, int parameter);
  std::array<std::optional<ChangeNames>, 3> changeNames_;
};

}  // namespace pel
