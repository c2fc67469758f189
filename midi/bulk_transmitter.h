// The Transmit window's engine: a bulk transmission of banks, drum kits,
// patterns or all data as a queue of dumps, sent one element per timer tick
// (the interval of the data kind) or, with "Sync to Triton", one element per
// ACK. An ERR during a synchronised transmission stops it and names the
// element the instrument refused; no ACK within the ACK time-out stops it and
// names what was not sent.
//
// A paced transmission goes at its own pace whether or not the ACKs come
// (the instrument's MIDI out may not reach the computer): its elements do
// not wait for each other's answers, which the conversation hands to them
// in the order sent, and it ends once the last is answered or past its
// deadline. An answer names no element: with every answer come, each is its
// own element's; with some lost, the words say that the names are uncertain
// and by how much. Stopped, nothing of it still held goes out after.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/instrument_waits.h"
#include "app/prompts.h"
#include "app/store_writes.h"
#include "app/timer.h"
#include "midi/midi_sender.h"

namespace pel {

// What the Transmit window sends (TransmitKind): a program bank, a
// combination bank, the user drum kits, the user patterns (each kind named
// by the function byte of its dumps), every program bank, every combination
// bank, or all data.
enum TransmitKindCode : int {
  kTransmitProgramBank = 76,
  kTransmitCombiBank = 77,
  kTransmitDrumKits = 82,
  kTransmitPatterns = 105,
  kTransmitAllProgramBanks = 28,
  kTransmitAllCombiBanks = 29,
  kTransmitAllData = 35,
};

// The question before all data are sent, naming the model served ("on the
// Triton KBD").
std::string TransmitAllDataQuestion(const std::string& modelName);

// The element interval in ms of a data kind (function byte 4Ch, 4Dh, 52h,
// 69h) when the settings hold 0: 200, 150, 1500 and 300 ms.
int DefaultBulkInterval(int functionByte);

class BulkTransmitter : public Asker {
 public:
  // One queued dump and the name the user knows it by ("Program A005").
  struct Element {
    Bytes Message;
    std::string Name;
    // Its kind and place, for runs of elements in messages ("Program ",
    // "A", 5 of "Program A005-A127"); Number -1: named alone.
    std::string Kind, Bank;
    int Number = -1;
    // Once the instrument took it: the editor's place holds what the
    // instrument holds (still the record sent: settled, TritonImage::ProgramEdited).
    std::function<void()> Taken = {};
  };

  // `store`: where the kit and pattern writes of the dumps built are gathered.
  BulkTransmitter(AppState& state, MidiSender& sender, std::unique_ptr<Timer> timer, Prompts& prompts,
                  InstrumentWaits& waits, StoreWrites& store);
  ~BulkTransmitter() override;
  BulkTransmitter(const BulkTransmitter&) = delete;
  BulkTransmitter& operator=(const BulkTransmitter&) = delete;

  // What to send; set by the opener with the window's number (the bank of a
  // one-bank transmission, an image bank index).
  int TransmitKind = 0;
  int Number = 0;
  // Set when the user has already agreed to replace everything on the
  // instrument (the Bank Manager's Transfer All): Start asks no more, once.
  bool AllDataConfirmed = false;

  // The start button: status "Preparing to send...", SyncToTriton from the
  // box, then StartBulkTransmit(Number). Off-line nothing starts; all data
  // start only after the user confirms (they replace the instrument's).
  void Start(bool syncToTriton);
  // Queues the first part of TransmitKind and starts sending: the first
  // element at once when synchronised, else the timer with the kind's interval.
  // Every record the transmission would send is checked first (SendFault):
  // one the editor's own image would refuse stops it before anything is
  // sent, and one message names it.
  void StartBulkTransmit(int number);
  // Sends the oldest queued dump and drops it. With the queue empty it moves
  // to the next part of an all-data transmission or finishes. Called by the
  // timer and, while synchronised, by the ACK of the element sent last.
  void SendNextBulkElement();
  // Queues and starts the next part of an all-data transmission; finishes
  // after the last part.
  void ContinueAllDataTransmit();
  // The instrument answered ERR: a synchronised transmission stops and the
  // message window names the refused element.
  void InstrumentRefused();

  // A paced transmission's elements each wait for their own answer in the
  // conversation: an ERR is kept and the transmission goes on; it ends once
  // every element is answered or past its deadline, "Done" only when the
  // instrument took them all, else naming how many and which it refused
  // (and which it did not answer), once.
  // Each element's entry is marked with its transmission and its place in
  // what was sent.
  void Expired(const Lapse& lapse) override;
  void Answered(const Reply& reply) override;
  // The paced elements' answers come in the order they were sent.
  bool InOrder() const override { return true; }
  // "the transmission" while it runs.
  std::string AckActName() const override;
  // Closing the window: stops everything, clears SyncToTriton and
  // BulkQueueMode, and forgets the words of the loaded data (Loaded).
  void Close();
  // The stop button: the same, and the window says so; the words of the
  // loaded data stay for a later Start's end. A paced run with elements
  // gone out and not yet answered sends nothing more and ends once their
  // answers are in (or past their deadlines), in one message with them
  // (Running() until then; Stop again ends it at once).
  void Stop();

  // The interval a data kind is sent with: the settings' value, or its default.
  int IntervalFor(int functionByte) const;

  bool Running() const { return running_; }
  const std::deque<Element>& Queue() const { return queue_; }
  Timer& SendTimer() { return *timer_; }

  // Set by a command that placed the data in the editor before opening the
  // window (a bank, the drum kits or the patterns loaded or sent to the
  // editor): given how much of them the instrument lacks and why, the words
  // that say what the editor holds and how to send it again. A
  // transmission that ends without the instrument having acknowledged
  // everything (the window closed before Start, stopped, refused, not
  // answered, the ports changed) adds them, once, to the message its end
  // says, or says them alone when its end says none; everything
  // acknowledged, or with nothing that reaches an instrument, they are not
  // said. Each run's end says them (a Start again after a Stop or a
  // refusal too); cleared once the instrument acknowledged everything, and
  // when the window closes.
  // `Nothing`: nothing was sent; `All`: everything sent was refused (it
  // holds none of it); `Some`: part of it is not held; `Uncertain`: what it
  // holds cannot be told.
  enum class Lack { Nothing, All, Some, Uncertain };
  std::function<std::string(Lack lack, const std::string& why)> Loaded;

  // What the window shows.
  std::string Status;
  int ProgressMax = 0;
  int Progress = 0;
  std::function<void()> Changed;   // status or progress moved
  // Everything sent and answered, or a synchronised run ended at a deadline
  // (its message says what was not sent): the window closes.
  std::function<void()> Finished;

 private:
  // The parts of a transmission in sending order; each queued when reached.
  struct Part {
    int FunctionByte = 0;  // interval kind
    std::function<std::vector<Element>()> Build;
    int Count = 0;  // elements it will hold, for the progress range
    std::string Refusal;  // NotSentMessage of the first record the check refuses
  };
  std::vector<Part> PartsOf(int kind, int number);
  Part BankPart(bool programs, int bank);
  Part DrumKitsPart();
  Part PatternsPart();
  Part GlobalPart();
  std::vector<int> AllProgramBanks() const;
  std::vector<int> AllCombiBanks() const;
  std::string ProgramBankLabel(int bank) const;
  std::string CombiBankLabel(int bank) const;
  // Runs one slot builder with BulkQueueMode set and takes what it kept; a
  // record the sender's check refused keeps nothing and its message goes to
  // refusal_. The parts of kits and patterns gather what they built into
  // store_, written once as the part starts (WriteStore).
  Bytes Keep(const std::function<void()>& build);
  // The first record of `count` (by number) that the check refuses, as its message.
  std::string FirstRefusal(SendPlace place, int bank, int count, const std::function<const Bytes&(int)>& record) const;
  // Stops the transmission for a refused record and says so, once.
  void Refuse(const std::string& message);
  bool QueueNextPart();
  // Synchronised: sends the element, which waits for its own ACK.
  void WaitForAck(const Element& e);
  // Ends the run where it stands (nothing more is sent).
  void Halt();
  // Stop with paced elements owed an answer: sends nothing more (the one
  // still held not at all) and waits for their answers; Conclude then ends
  // it as Stop does.
  void StopAfterAnswers(bool held);
  bool stopping_ = false;
  void Finish();
  void Conclude();
  // The refusals and silences so far, said once (the end of a paced run).
  std::string Tally() const;
  void Notify();

  AppState& state_;
  MidiSender& sender_;
  std::unique_ptr<Timer> timer_;
  Prompts& prompts_;
  InstrumentWaits& waits_;
  StoreWrites& writes_;
  std::vector<Part> parts_;
  std::size_t nextPart_ = 0;
  int partFunction_ = 0;
  std::deque<Element> queue_;
  // The element handed on last, and the one before it.
  std::string lastSent_, previousSent_;
  // The element sent last writes into the instrument's memory (all but the
  // global data, the one element that names no kind).
  bool lastIntoMemory_ = false;
  // The window's status after a stop: "Stopped after Program A005",
  // "Stopped: nothing was sent"; `lastHeld`: the last element handed on
  // was still held (not sent) when it stopped.
  std::string StoppedStatus(bool lastHeld) const;
  // The words of Loaded for an end, "" when there are none (then cleared);
  // and `text` said with them added as a paragraph of their own (`text`
  // empty: they alone, when there are any).
  std::string LoadedWords(Lack lack, const std::string& why);
  void SayEnd(const std::string& text, Lack lack, const std::string& why);
  // "Program A006 and the 121 elements after it were not sent", "the last 3
  // elements were not sent": what was still to be sent (`left` elements,
  // the first `next`), "" when nothing was.
  static std::string NotSentClause(int left, const std::string& next);
  // "Program A006 and the 121 elements after it", "the last 3 elements".
  static std::string LeftToSend(int left, const std::string& next);
  // The clause of what is still queued now.
  std::string NotSentNow() const;
  std::string refusal_;
  bool running_ = false;
  // Which transmission this is, as its elements' marks say.
  std::uint64_t run_ = 0;
  std::uint64_t TagOf(std::size_t place) const { return Conversation::TagOf(run_, place); }
  // The names of the paced elements sent; what was refused and what had no
  // answer.
  struct Named {
    std::string Name, Kind, Bank;
    int Number = -1;
  };
  // "Program A003 OUT 3, Program A005-A127 and Drum Kit 000-063": runs of
  // consecutive elements of a kind by their places, one alone by its name.
  static std::string Listed(const std::vector<Named>& names);
  // What became of each paced element sent, in the order sent.
  enum class Outcome { Owed, Acknowledged, Refused, Unanswered };
  struct Result {
    Named Name;
    Outcome Is = Outcome::Owed;
    // The newest element sent (by place) when its answer came.
    int NewestSent = -1;
    std::function<void()> Taken = {};
  };
  std::vector<Result> results_;
  // "\n" and the likely cause of a refusal (MemoryProtectCause) when one of
  // `refused` writes into the memory; "" else.
  std::string RefusedCause(const std::vector<Named>& refused) const;
  // Which of the paced elements sent may not be what their answers say
  // (an answer lost before them moved the later answers onto them): true
  // for each such element.
  std::vector<bool> Unsure() const;
  // The elements refused, named as surely as the answers allow: "\nRefused:
  // Program A005 OUT 5." for the sure ones, "\nRefused by the order of the
  // answers: ...; it may instead be the one after it." for the `unsure`
  // ones (`unanswered` answers lost); "" when none was refused.
  std::string RefusedNamed(const std::vector<bool>& unsure, std::size_t unanswered) const;
  // The element of the entry marked `tag` ended as `outcome`; concludes the
  // transmission when the last is in.
  void Settled(std::uint64_t tag, Outcome outcome);
  // Every paced element sent has its answer, or has ended without one (the
  // conversation tells each in turn, so this is counted here, not asked of
  // it).
  bool AllSettled() const;
  // Whether the last paced element sent is still held behind another act's
  // answer (the next one waits for it).
  bool LastHeld() const;
  // "programs", "drum kits", "elements": what the elements sent are.
  std::string Things() const;
  int sent_ = 0;
  // What the run sends, as it started: TransmitKind and the number. Ended
  // well, it says what it sent on the status line (SayTransferEndedWell) as
  // its window closes: "Transmitted: Program Bank A", "Transmitted all data
  // to the Triton KBD".
  int runKind_ = 0, runNumber_ = 0;
  std::string TransmittedWords() const;
  bool awaiting_ = false;
  // The ports' changes counted when it started (MidiSender::PortChanges).
  int ports_ = 0;
  // The ports changed while it ran: it ends there, said once with `why`,
  // counting what the instrument answered before and naming what was not
  // sent.
  void EndedByPorts(const std::string& why);
  // The kits and patterns whose dumps were built: a kit or pattern sent is
  // kept in the store, and the store file is written once per part, as soon
  // as the part's sending has begun (WriteStore), never once per element.
  StoreOwed store_;
  void WriteStore();
};

}  // namespace pel
