// Everything the program sends to the instrument: SysEx dumps and requests,
// parameter changes, and channel messages. Every SysEx message goes through
// SendSysEx, which sends nothing while the program is off-line; the dumps
// are also handed back to the program's own receive side (loop-back), and
// every parameter change is applied to the program's own data at once, so
// off-line editing runs the same road.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/app_state.h"
#include "app/bytes.h"
#include "app/conversation.h"
#include "app/edit_buffer.h"
#include "files/exb_banks.h"
#include "midi/say_gate.h"
#include "midi/slot_selections.h"

namespace pel {

class TritonImage;

// Where a record goes on its way to the instrument: the current program or
// combination (the instrument's edit buffer), a program or combination slot
// of an image bank, a user drum kit, a user pattern, the global data.
enum class SendPlace { CurrentProgram, CurrentCombi, Program, Combi, DrumKit, Pattern, Global };

// The one check of every record sent: what the editor's own image would
// refuse of it at that place, "" when it takes it (bank and number name a
// slot, a kit or a user pattern; the current items and the global data need
// none). A current program is judged by the bank of its kind: a 604-byte
// MOSS program by bank F of a model that has one, any other by bank A. So
// nothing reaches the instrument that the program would refuse to hold,
// e.g. "it is a program of 540 bytes; Bank A holds programs of 444 bytes",
// "the type of insert effect 1 is 117 (effect types run to 102)".
std::string SendFault(const TritonImage& image, SendPlace place, int bank, int number, std::string_view record);
// The place as the windows name it, for a sentence: "the current program",
// "program C005", "combination EXB-A010", "drum kit 003", "user pattern
// 010", "the global data".
std::string SendPlaceName(const ModelProfile& p, SendPlace place, int bank, int number);
// What a send refused says: "Program C005 was not sent to the Triton: the
// type of insert effect 1 is 117 (effect types run to 102)."
std::string NotSentMessage(const ModelProfile& p, SendPlace place, int bank, int number, const std::string& fault);

// Where whole messages go: the MIDI output port (or a test's recorder). A
// SysEx message is passed whole, F0 to F7; a channel or system message with
// the length its status byte implies.
class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  virtual void SendMessage(const Bytes& message) = 0;
  // Whether a message sent reaches a port (false: no output is open, and
  // nothing sent would be answered).
  virtual bool IsOpen() const { return true; }
};

// The other subsystems the sender hands its messages to. An empty hook does
// nothing.
struct MidiSenderHooks {
  // The receive dispatcher: every looped-back dump, whole.
  std::function<void(const Bytes& message)> LoopBack;
  // The update road, with the body of a change (the bytes after the function
  // byte, without F7): 41h, 53h and 6Dh changes.
  std::function<void(const Bytes& body)> UpdateFromParameterChange;
  std::function<void(const Bytes& body)> UpdateFromDrumParameterChange;
  std::function<void(const Bytes& body)> UpdateFromPatternParameterChange;
  // The message window: a record not sent (NotSentMessage), said once.
  std::function<void(const std::string& text)> SayNotSent;
  // The act waiting for the instrument (midi/pending_act.h): a current
  // program (`programs`) or combination is about to be sent or asked for,
  // `cause` naming the road ("F005 was selected"); an act waiting on the
  // current item of that kind ends there, said.
  std::function<void(bool programs, const std::string& cause)> CurrentItemMoved;
  // The MIDI ports are about to change (or the program goes off line,
  // `cause` saying which), before what is owed through them ends: a send
  // that steps on its own ends there, naming the change.
  std::function<void(const std::string& cause)> PortsChanging;
  // How a refusal names a parameter change of `mode` that no control named
  // (From): "the change of Cutoff (FILTER 1)"; "": after its address.
  std::function<std::string(int mode, int group, int parameter)> ParameterName;
};

// A page that names its controls only when a word needs it (a refusal of
// a change), so that a slider's stream of changes builds no names. A page
// that goes away first tells the sender (MidiSender::Forget).
class ControlNamer {
 public:
  virtual std::string ControlName(int control) const = 0;

 protected:
  ~ControlNamer() = default;
};

// The control the user moved and the page it is on ("TRANSPOSE",
// "oscillator 1 page"), as a refusal of its changes names them: by its
// name, or by its page's namer and its number there.
struct ChangeSource {
  std::string_view Control;
  std::string_view Page;
  const ControlNamer* Namer = nullptr;
  int Index = -1;
};

class MidiSender : public ShortMessageSender {
 public:
  explicit MidiSender(AppState& state) : state_(state), selections_(state) {}

  // While it lives, the parameter changes sent are the control's
  // (MidiSender::From): a refusal of one says "the change of TRANSPOSE
  // (oscillator 1 page)". The name is kept by the change's address, and
  // made into words only when a word needs it.
  class Named {
   public:
    Named(MidiSender& sender, ChangeSource source) : sender_(sender), was_(std::exchange(sender.source_, source)) {}
    Named(const Named&) = delete;
    Named& operator=(const Named&) = delete;
    ~Named() { sender_.source_ = was_; }

   private:
    MidiSender& sender_;
    ChangeSource was_;
  };
  [[nodiscard]] Named From(std::string_view control, std::string_view page) { return Named(*this, {control, page}); }
  [[nodiscard]] Named From(const ControlNamer& namer, int control, std::string_view page) {
    return Named(*this, {{}, page, &namer, control});
  }
  // A namer going away: the names of its controls that a refusal may still
  // need are made now.
  void Forget(const ControlNamer& namer);
  // How a refusal names a parameter change sent (41h, 53h, 6Dh; the whole
  // message): after the control that sent it last to its address, else
  // after what the address is ("the change of parameter 3 of group 5");
  // never "" for a change.
  std::string ChangeName(std::string_view message) const;

  void SetOutput(MidiOutput* output) { output_ = output; }
  // The conversation every SysEx message goes through (what the instrument
  // owes for it is entered there as it goes out); without one, messages go
  // straight to the output.
  // A refused parameter change is named when a word needs it (ChangeName).
  void SetConversation(Conversation* conversation);
  MidiOutput* Output() const { return output_; }

  MidiSenderHooks Hooks;

  // While set, the slot, drum kit, pattern and global dumps are kept in
  // BulkMessage (replacing what was there) instead of being sent; a record
  // the check refuses leaves BulkMessage empty and its message in
  // BulkRefusal, unsaid: the transmission says it once.
  bool BulkQueueMode = false;
  Bytes BulkMessage;
  std::string BulkRefusal;

  // Whether what is sent reaches an instrument: on line, with an output
  // open.
  bool Reaches() const;
  // The ports changed (or the program went off line, `cause` saying which):
  // the conversation held through them ends (Conversation::Reset).
  void PortsChanged(const std::string& cause);
  // How many times the ports changed so far, and the cause said last ("the
  // MIDI ports changed"): a send that goes on over time notices a change
  // between two of its messages.
  int PortChanges() const { return portChanges_; }
  const std::string& PortCause() const { return portCause_; }

  // The slots selected in the bank windows, and whether the editor holds
  // their items (or the user's own).
  SlotSelections& Selections() { return selections_; }
  const SlotSelections& Selections() const { return selections_; }
  // The user's say each request carries for the places its answer replaces
  // (midi/say_gate.h): given by the road that asked (SayGate::Send), read by the
  // receive side's gate.
  SayGate& Gate() { return gate_; }
  const SayGate& Gate() const { return gate_; }
  // Why the editor's current program (combination) is not to be taken as the
  // slot last selected in a bank window, "" when it may be: the selection's
  // request is unanswered ("the Triton KBD did not send program A010 when it
  // was selected; the editor holds the program it had before"), or what the
  // editor loaded may be another request's answer. The acts that take the
  // editor's item as the selected slot's (Copy, Write, SEND) say it.
  std::string SelectionFault(bool programs) const { return selections_.Fault(programs); }

  // Hands a whole SysEx message to the output through the conversation;
  // nothing while off-line or with no output open. `what` names it where the instrument may refuse
  // it ("program A006"); empty: named after its function byte. Returns the
  // ticket of what the instrument owes for it (0: nothing, or not sent).
  std::uint64_t SendSysEx(const Bytes& message, const std::string& what = {});

  // Every record dump below passes SendFault first: a record the editor's
  // own image would refuse there is not sent, not looped back and not kept,
  // and NotSentMessage says why, once (SayNotSent). Each returns whether the
  // dump was sent (or kept).
  //
  // Current-item dumps: sent, then always looped back. Every one first ends
  // the act waiting on the instrument's current item of its kind, said with
  // `cause`, the road as the act's words name it: "F005 was selected", "the
  // program \"Grand\" was auditioned" (CurrentItemMoved); the loop-back
  // answers no act.
  bool SendCurrentProgramDump(const Bytes& program, const std::string& cause);
  bool SendCurrentCombiDump(const Bytes& combi, const std::string& cause);
  // A whole item the user chose put into the editor (a file, an audition, a
  // snapshot, the current slot replaced): sent and looped back as above, and
  // it is the user's own, which may be written, sent or copied into the
  // selected slot (SlotSelections::UserPut). It replaces the edit buffer:
  // the key is the buffer's door's, which let it through
  // (EditBufferDocument::Enter), so nothing of it goes out unless the door
  // did.
  bool PutCurrentProgram(const EditLoadKey& key, const Bytes& program, const std::string& cause);
  bool PutCurrentCombi(const EditLoadKey& key, const Bytes& combi, const std::string& cause);
  // The global dump: sent (or kept in BulkMessage), then looped back when
  // asked (the loop-back stores the data in the editor's image and writes
  // the store file).
  bool SendGlobalDump(const Bytes& global, bool loopback);

  // Slot dumps: sent (or kept in BulkMessage), then looped back when asked
  // (the receive side then stores it, a kit or pattern in its store file
  // too). Not looped back, nothing is stored: the act that sent it stores
  // what it keeps (a Transmit what the editor holds, once per file; a write
  // what the instrument acknowledged).
  // A program slot of the GM bank or a GM variation bank, or a bank or slot
  // outside the image, is refused: nothing is built.
  bool SendProgramBankSlot(const Bytes& program, int bank, int number, bool loopback);
  bool SendCombiBankSlot(const Bytes& combi, int bank, int number, bool loopback);
  bool SendDrumKitSlot(const Bytes& kit, int number, bool loopback);
  // number: the user pattern number (0 = the first user pattern).
  bool SendPatternSlot(const Bytes& pattern, int number, bool loopback);

  // Requests (kinds in midi/sysex_messages.h), shown on the status line. A
  // request for the current program or combination ends the act waiting on
  // the current item of its kind as a current-item dump does, said with `cause` ("F005 was
  // selected"; none: "the current program was asked for"). Returns the
  // ticket of the request's entry (0: nothing sent).
  std::uint64_t RequestDump(int kind, int a, int b, const std::string& cause = {});
  void RequestBank(int kind, int bank, int c);
  void SendModeChange(int mode);
  // `what` names it in a refusal ("the write request into A006").
  void SendWriteRequest(int bankByte, int number, const std::string& what = {});

  // Every parameter change (41h, 53h, 6Dh) first passes the rule its local
  // road applies: one the editor would refuse (an effect type past 102, a
  // drum or pattern parameter out of its range, a kit or pattern not held)
  // is neither sent nor applied, and "The change was not sent to the
  // Triton KBD: ..." says why, once (SayNotSent).
  //
  // 41h parameter change (nothing at all for a negative group, a section the
  // model addresses by no group): clears the third status field, sends (when send is
  // true), applies the body locally through the update road, then shows the
  // message on the status line (when send is true). False when the change
  // was refused or has no group: nothing was sent nor applied.
  bool SendParameterChange(int mode, int group, int parameter, int hi, int lo, bool send = true);
  // The same with a signed value split into hi and lo. The four are one
  // sender under the names the program, combination, song set-up and
  // mode-computing callers use.
  void SendProgramParameter(int mode, int group, int parameter, int value, bool send = true);
  void SendCombiParameter(int mode, int group, int parameter, int value, bool send = true);
  void SendSongParameter(int mode, int group, int parameter, int value, bool send = true);
  bool SendModeParameter(int mode, int group, int parameter, int value, bool send = true);
  // 53h drum kit change, checked by DrumParameterChangeFault. A kit above
  // 127 cannot be addressed in this message: its change is applied locally
  // but not sent.
  void SendDrumParameter(int kit, int key, int parameter, int value);
  // 6Dh pattern change, checked by PatternParameterChangeFault;
  // patternNumber is the user pattern number.
  void SendPatternParameter(int arpeggiator, int patternNumber, int b5, int step, int parameter, int value);

  // A channel message (status, data1, data2) to the instrument; nothing when
  // data1 is negative or off-line. It goes out with the length its status
  // byte implies (a program change is two bytes), through the conversation:
  // a bank select or program change waits behind the messages held there.
  void SendShortMessage(int status, int data1, int data2) override;
  // A channel message the external keyboard plays, passed on: through the
  // conversation while on line (its bank selects and program changes keep
  // their place behind the messages held, notes go at once). False when the
  // conversation does not take it (off line, no output): the caller sends it.
  bool SendThrough(const Bytes& message);
  // Bank select and program change of a combination on a MIDI channel 0-15.
  void SendCombiChange(int channel, int bank, int number);

  // A message leaves for the instrument (the conversation's output): a
  // program change on the global channel, with the bank select before it,
  // is kept a while as the program's own, so that the same coming back on
  // the instrument's input (a loop of the MIDI connection) is not taken
  // for the instrument's.
  void WentOut(const Bytes& message);
  // A channel message came on the instrument's input (`arrivedAt`, as
  // MidiSystem::ArrivedAtMs; -1: now). A program change on the global
  // channel that is not the program's own coming back is the instrument's
  // own: its panel moved its current item (SlotSelections::
  // InstrumentSelected), to the slot the bank select just before it names.
  void InstrumentSent(const Bytes& message, std::int64_t arrivedAt = -1);

  // Effect, mixer and EQ senders: the parameter change of the current mode
  // (program edit, combination edit or sequencer; nothing in other modes).
  // slot: 0-4 insert effects, 5 and 6 the master effects.
  void SendEffectType(int slot, int type);
  void SendEffectSlotParameter(int slot, int parameter, int value);
  // kind: 0 control channel, 1 on/off, 2 and 3 chain, 5 pan, 6 bus, 7 send 1,
  // 8 send 2 (4, and 0 in program edit, send nothing).
  void SendEffectSettingParameter(int slot, int kind, int value);
  // A master effect's switch (slot 5 or 6): kind 1 its on/off (parameter 2
  // or 3), kind 0 its control channel (parameter 10 or 11); other kinds send
  // nothing.
  void SendMfxSwitch(int slot, int kind, int value);
  void SendMfxGroupParameter(int parameter, int value);
  void SendEqParameter(int parameter, int value);

 private:
  void SendCombiBankSelect(int channel, int bank, int number);
  // A program change (`status` its status byte) goes out: the selection's
  // mark is told (SlotSelections::ProgramChangeSent).
  void ProgramChangeGoes(int status);
  void SendOrKeep(const Bytes& message, const std::string& what);
  // SendFault of the record; a refusal is said (or kept in BulkRefusal).
  bool Sendable(SendPlace place, int bank, int number, const Bytes& record);
  void LoopBack(const Bytes& message);
  void CurrentItemMoved(bool programs, const std::string& cause);
  void ShowRequest(const Bytes& message);
  // The effect slot (0-6) whose type a 41h change of this address sets, or -1.
  int EffectTypeSlotOf(int mode, int group, int parameter) const;
  // True for a change its local road takes (`fault` empty); else says why.
  bool ChangeTaken(const std::string& fault);
  bool InMode(int mode) const;
  // The program edit group of an insert effect slot's settings, or -1.
  int ProgramIfxGroupOf(int slot) const;
  bool ProgramIsMoss() const { return state_.Edit.CurrentProgramIsMoss; }
  // Keeps the name of the control that sends the change `message`, if one
  // is named (From).
  void RememberSource(const Bytes& message);

  AppState& state_;
  SlotSelections selections_;
  SayGate gate_;
  ChangeSource source_;
  // The control last named for each change address (the message's function
  // byte and address, without its value).
  struct SourceName {
    std::string Control, Page;
    const ControlNamer* Namer = nullptr;
    int Index = -1;
  };
  std::unordered_map<std::uint64_t, SourceName> sources_;
  MidiOutput* output_ = nullptr;
  Conversation* conversation_ = nullptr;
  // The bank select last sent and received on the global channel (-1: none
  // yet); which halves of it came since the last program change received
  // (1 CC0, 2 CC32); the program changes sent lately, each with its bank
  // select and when it went (-1: no clock), oldest first.
  struct OwnChange {
    int msb, lsb, number;
    std::int64_t at;
  };
  int sentMsb_ = -1, sentLsb_ = -1, heardMsb_ = -1, heardLsb_ = -1, heardFresh_ = 0;
  std::deque<OwnChange> ownChanges_;
  int portChanges_ = 0;
  std::string portCause_;
};

// Length of a MIDI message by its status byte (1 for bytes without data and
// for data bytes; SysEx F0 counts as 1 here).
int MidiMessageLength(int status);
// A short message of that length from status and up to two data bytes.
Bytes ShortMessageBytes(int status, int data1, int data2);

}  // namespace pel
