/*
 * Builds the messages that go out to the instrument, and follows program changes on the global
 * channel in both directions. Dumps and parameter changes share one path: the data is checked for
 * a fault, the SysEx message is built, it goes out through SendSysEx (or is kept in bulk mode),
 * and the program's own side is updated through a hook. When a conversation is set, it carries the
 * traffic; otherwise messages go straight to the output. While the instrument is out of reach
 * nothing goes out, yet the local update still happens. The effect and EQ senders at the end turn
 * the current edit mode and a slot into a group and parameter number, then join the same path.
 */
#include "midi/midi_sender.h"

#include <algorithm>
#include <cctype>

#include "app/list_routines.h"
#include "app/parameter_changes.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "midi/sysex_messages.h"

namespace pel {
namespace {
// For tables in which 0 means "no group": turns it into the caller's own marker, so a later test
// for >= 0 leaves it out.
int NonZeroOr(int v, int none) { return v != 0 ? v : none; }

// The bank whose slots a current program belongs to: bank F for a MOSS
// program on a model that has one, else bank A.
int CurrentProgramBank(const ModelProfile& p, std::size_t size) {
  return size == static_cast<std::size_t>(form::kMossProgram) && IsMossBank(p, kMossBank) ? kMossBank : 0;
}
}  // namespace

// Gives the reason a record may not go to a place, or empty text when it may. The current
// combination is checked as one of bank 0, and the slot number plays no part in the checks.
std::string SendFault(const TritonImage& image, SendPlace place, int bank, int, std::string_view record) {
  switch (place) {
    case SendPlace::CurrentProgram: return image.ProgramFault(CurrentProgramBank(image.Profile(), record.size()), record);
    case SendPlace::CurrentCombi: return image.CombiFault(0, record);
    case SendPlace::Program: return image.ProgramFault(bank, record);
    case SendPlace::Combi: return image.CombiFault(bank, record);
    case SendPlace::DrumKit: return TritonImage::DrumKitFault(record);
    case SendPlace::Pattern: return TritonImage::PatternFault(record);
    case SendPlace::Global: return image.GlobalFault(record);
  }
  // Every listed place returns inside the switch; a value outside the enum ends here and counts as
  // having no fault.
  return {};
}

// Names a place in lower case, to stand inside a sentence. NotSentMessage raises the first letter
// where the name opens one.
std::string SendPlaceName(const ModelProfile& p, SendPlace place, int bank, int number) {
  switch (place) {
    case SendPlace::CurrentProgram: return "the current program";
    case SendPlace::CurrentCombi: return "the current combination";
    case SendPlace::Program: return "program " + ImageSlotName(p, true, bank, number);
    case SendPlace::Combi: return "combination " + ImageSlotName(p, false, bank, number);
    case SendPlace::DrumKit: return "drum kit " + Digits3(number);
    case SendPlace::Pattern: return "user pattern " + Digits3(number);
    case SendPlace::Global: return "the global data";
  }
  return {};
}

// Makes one sentence of the place, the model and the fault: "the global data" becomes "The global
// data was not sent to the ...". The full stop is added here, so the fault text must come without
// one.
std::string NotSentMessage(const ModelProfile& p, SendPlace place, int bank, int number, const std::string& fault) {
  std::string what = SendPlaceName(p, place, bank, number);
  if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
  return what + " was not sent to the " + p.ModelName + ": " + fault + ".";
}

// Length in bytes of a message with this status, the status included: 0xC5 gives 2 and 0x95 gives
// 3. A data byte below 0x80 gives 1, and so does 0xF0, so the result says nothing about the length
// of a SysEx message.
int MidiMessageLength(int status) {
  if (status < 0x80) return 1;
  if (status < 0xC0) return 3;  // note off/on, key pressure, control change
  if (status < 0xE0) return 2;  // program change, channel pressure
  if (status < 0xF0) return 3;  // pitch bend
  if (status == 0xF1 || status == 0xF3) return 2;
  if (status == 0xF2) return 3;
  return 1;
}

// Keeps only as many data bytes as the status takes: 0xC0, 5, 0 becomes the two bytes C0 05. Data
// is cut to 7 bits, so a value of 200 goes out as 72; callers must keep to 0-127 themselves.
Bytes ShortMessageBytes(int status, int data1, int data2) {
  const int n = MidiMessageLength(status & 0xFF);
  Bytes m;
  m.push_back(static_cast<char>(status & 0xFF));
  if (n >= 2) m.push_back(static_cast<char>(data1 & 0x7F));
  if (n >= 3) m.push_back(static_cast<char>(data2 & 0x7F));
  return m;
}

// The one test for whether something can go out now: on-line, with an output set and open. The
// senders ask it at every message, so nothing is queued here for later.
bool MidiSender::Reaches() const { return !state_.Run.OfflineMode && output_ && output_->IsOpen(); }

// Starts afresh after the connection changed: counts the change, keeps its cause, ends what was
// under way, then forgets what was known of the instrument.
void MidiSender::PortsChanged(const std::string& cause) {
  ++portChanges_;
  portCause_ = cause;
  // What ends at the change lets nothing held go out through the old ports.
  const auto ending = [this, &cause] {
    if (Hooks.PortsChanging) Hooks.PortsChanging(cause);
  };
  // The hook is handed to the conversation, so that it runs as part of the reset; without a
  // conversation it runs directly. Both lambda captures are references, so Reset must be done with
  // it before it returns.
  if (conversation_) conversation_->Reset(cause, ending);
  else ending();
  // Through other ports, or after a time off line, the instrument's mode
  // is not known, and nothing sent before comes back.
  selections_.SetInstrumentMode(-1);
  // A change sent through the old ports must not swallow an equal one the instrument makes through
  // the new ones.
  ownChanges_.clear();
  // -1 stands for "no bank select yet" and differs from every real value, 0-127.
  sentMsb_ = sentLsb_ = heardMsb_ = heardLsb_ = -1;
  heardFresh_ = 0;
}

// Sends an edited program to the instrument's current program and notes it as the user's own
// doing. The result says that the record was accepted, not that it left: off-line it is still
// true.
bool MidiSender::PutCurrentProgram(const EditLoadKey&, const Bytes& program, const std::string& cause) {
  bool sent = false;
  const auto send = [&] { sent = SendCurrentProgramDump(program, cause); };
  // Noted has to run the lambda before it returns, as "sent" is read right after. Without a
  // conversation the comma expression sends first and then yields ticket 0.
  const std::uint64_t ticket = conversation_ ? conversation_->Noted(send) : (send(), 0);
  if (sent) selections_.UserPut(true, ticket);
  return sent;
}

// The combination's counterpart of PutCurrentProgram; the false passed to UserPut marks it as a
// combination.
bool MidiSender::PutCurrentCombi(const EditLoadKey&, const Bytes& combi, const std::string& cause) {
  bool sent = false;
  const auto send = [&] { sent = SendCurrentCombiDump(combi, cause); };
  const std::uint64_t ticket = conversation_ ? conversation_->Noted(send) : (send(), 0);
  if (sent) selections_.UserPut(false, ticket);
  return sent;
}

// Returns the conversation's ticket for the message. 0 means there is none: the message was empty,
// the instrument is out of reach, or it went straight to the output.
std::uint64_t MidiSender::SendSysEx(const Bytes& message, const std::string& what) {
  if (message.empty() || !Reaches()) return 0;
  if (conversation_) return conversation_->Send(message, what);
  output_->SendMessage(message);
  return 0;
}

void MidiSender::LoopBack(const Bytes& message) {
  if (Hooks.LoopBack) Hooks.LoopBack(message);
}

// In bulk mode the message is kept for the caller instead of being sent. There is room for one
// only: the next slot's message replaces it, so it must be taken in between.
void MidiSender::SendOrKeep(const Bytes& message, const std::string& what) {
  if (BulkQueueMode) BulkMessage = message;
  else SendSysEx(message, what);
}

// The check the dump senders make before they build anything. A refusal is told to the user at
// once, except in bulk mode, where its text is left in BulkRefusal for whoever runs the bulk
// transfer.
bool MidiSender::Sendable(SendPlace place, int bank, int number, const Bytes& record) {
  const std::string fault = SendFault(state_.EditorImage, place, bank, number, record);
  if (fault.empty()) return true;
  const std::string message = NotSentMessage(state_.Profile, place, bank, number, fault);
  if (BulkQueueMode) BulkRefusal = message;
  else if (Hooks.SayNotSent) Hooks.SayNotSent(message);
  return false;
}

void MidiSender::CurrentItemMoved(bool programs, const std::string& cause) {
  if (Hooks.CurrentItemMoved) Hooks.CurrentItemMoved(programs, cause);
}

bool MidiSender::SendCurrentProgramDump(const Bytes& program, const std::string& cause) {
  if (!Sendable(SendPlace::CurrentProgram, 0, 0, program)) return false;
  const Bytes m = sysex::CurrentProgramDump(state_.Profile, program);
  // No message could be built for this program: leave before the move is announced, so the current
  // program does not count as moved.
  if (m.empty()) return false;
  // The move is announced before the dump goes out and before it is looped back, so the hook's
  // owner hears of it ahead of the new contents.
  CurrentItemMoved(true, cause);
  SendSysEx(m, "the current program");
  LoopBack(m);
  return true;
}

// Same order as for a program: check, build, announce the move, send, loop back. The loop-back
// does not depend on the instrument being reached.
bool MidiSender::SendCurrentCombiDump(const Bytes& combi, const std::string& cause) {
  if (!Sendable(SendPlace::CurrentCombi, 0, 0, combi)) return false;
  const Bytes m = sysex::CurrentCombiDump(state_.Profile, combi);
  CurrentItemMoved(false, cause);
  SendSysEx(m, "the current combination");
  LoopBack(m);
  return true;
}

// Unlike the current program and combination, this goes through SendOrKeep and moves no current
// item. With loopback set, the program's own copy is updated at once, even when bulk mode only
// keeps the message.
bool MidiSender::SendGlobalDump(const Bytes& global, bool loopback) {
  if (!Sendable(SendPlace::Global, 0, 0, global)) return false;
  const Bytes m = sysex::GlobalDump(state_.Profile, global);
  SendOrKeep(m, SendPlaceName(state_.Profile, SendPlace::Global, 0, 0));
  if (loopback) LoopBack(m);
  return true;
}

bool MidiSender::SendProgramBankSlot(const Bytes& program, int bank, int number, bool loopback) {
  // Only internal and EXB banks can be written: never the GM banks.
  const ModelProfile& p = state_.Profile;
  // A bank passes as one of the model's internal banks, counted from 0, or as one that maps to an
  // EXB number; a negative bank fails the first test.
  const bool writable = (bank >= 0 && bank < p.ProgramBankCount) || ExbNumberOfProgramImageBank(p, bank) >= 0;
  if (!writable || !TritonImage::ValidProgramCell(bank, number)) return false;
  if (!Sendable(SendPlace::Program, bank, number, program)) return false;
  const Bytes m = sysex::ProgramBankSlotDump(state_.Profile, program, bank, number);
  SendOrKeep(m, SendPlaceName(state_.Profile, SendPlace::Program, bank, number));
  if (loopback) LoopBack(m);
  return true;
}

// The cell is checked before the record, so a bank or number outside the image returns false
// without a word to the user; only a faulty record is reported.
bool MidiSender::SendCombiBankSlot(const Bytes& combi, int bank, int number, bool loopback) {
  if (!TritonImage::ValidCombiCell(bank, number)) return false;
  if (!Sendable(SendPlace::Combi, bank, number, combi)) return false;
  const Bytes m = sysex::CombiBankSlotDump(state_.Profile, combi, bank, number);
  SendOrKeep(m, SendPlaceName(state_.Profile, SendPlace::Combi, bank, number));
  if (loopback) LoopBack(m);
  return true;
}

// A number outside 0 to kMaxDrumKits - 1 returns false silently. Kits have no bank, so 0 is passed
// in its place.
bool MidiSender::SendDrumKitSlot(const Bytes& kit, int number, bool loopback) {
  if (number < 0 || number >= TritonImage::kMaxDrumKits) return false;
  if (!Sendable(SendPlace::DrumKit, 0, number, kit)) return false;
  const Bytes m = sysex::DrumKitSlotDump(state_.Profile, kit, number);
  SendOrKeep(m, SendPlaceName(state_.Profile, SendPlace::DrumKit, 0, number));
  if (loopback) LoopBack(m);
  return true;
}

bool MidiSender::SendPatternSlot(const Bytes& pattern, int number, bool loopback) {
  if (number < 0 || number >= TritonImage::kMaxPatterns) return false;
  if (!Sendable(SendPlace::Pattern, 0, number, pattern)) return false;
  const Bytes m = sysex::PatternSlotDump(state_.Profile, pattern, number);
  SendOrKeep(m, SendPlaceName(state_.Profile, SendPlace::Pattern, 0, number));
  if (loopback) LoopBack(m);
  return true;
}

void MidiSender::ShowRequest(const Bytes& message) { ShowSysExOnStatusLine(state_.Status, message); }

// Asks the instrument for a dump and returns the ticket of the request, or 0 when nothing was
// sent. Asking for the current program or combination first announces that the current item moves,
// with the given cause or a made-up one.
std::uint64_t MidiSender::RequestDump(int kind, int a, int b, const std::string& cause) {
  const Bytes m = sysex::DumpRequest(state_.Profile, kind, a, b);
  // The model has no such request: nothing is announced, sent or shown.
  if (m.empty()) return 0;
  if (kind == sysex::kRequestCurrentProgram || kind == sysex::kRequestCurrentCombi)
    CurrentItemMoved(kind == sysex::kRequestCurrentProgram,
                     !cause.empty() ? cause
                                    : std::string("the current ") +
                                          (kind == sysex::kRequestCurrentProgram ? "program" : "combination") +
                                          " was asked for");
  // A selection's request (a cause given) is named after the slot selected,
  // as its status word says it when the instrument does not send it.
  std::string what;
  // Here a and b are read as the bank and number of the slot selected. Requests of other kinds, or
  // without a cause, are sent with an empty name.
  if (!cause.empty() && (kind == sysex::kRequestCurrentProgram || kind == sysex::kRequestCurrentCombi)) {
    const bool programs = kind == sysex::kRequestCurrentProgram;
    what = (programs ? "program " : "combination ") + ImageSlotName(state_.Profile, programs, a, b);
  }
  const std::uint64_t ticket = SendSysEx(m, what);
  ShowRequest(m);
  return ticket;
}

// Asks for a whole bank. No ticket is returned, so the caller cannot follow the answer through
// this call.
void MidiSender::RequestBank(int kind, int bank, int c) {
  const Bytes m = sysex::BankRequest(state_.Profile, kind, bank, c);
  if (m.empty()) return;
  SendSysEx(m);
  ShowRequest(m);
}

void MidiSender::SendModeChange(int mode) {
  // Tested here as well as in SendSysEx, because the mode noted below must not change when nothing
  // went out.
  if (!Reaches()) return;
  SendSysEx(sysex::ModeChange(state_.Profile, mode));
  // What goes out after it reaches the instrument in that mode.
  selections_.SetInstrumentMode(mode);
}

void MidiSender::SendWriteRequest(int bankByte, int number, const std::string& what) {
  SendSysEx(sysex::WriteRequest(state_.Profile, bankByte, number), what);
}

// Tells whether a parameter change sets an effect's type, and for which slot: 0-4 are the insert
// effects, 5 and 6 the master effects, -1 is any other parameter. SendParameterChange uses it to
// check the type before sending.
int MidiSender::EffectTypeSlotOf(int mode, int group, int parameter) const {
  const ModeNumbers& m = state_.Profile.Modes;
  const GroupNumbers& g = state_.Profile.Groups;
  // -1 marks a group the mode does not have. The group >= 0 tests below keep a caller's -1 from
  // matching it.
  int ifx = -1, mossIfx = -1, mfx = -1, mossMfx = -1;
  if (mode == m.ProgramEdit) {
    ifx = g.Program.Ifx;
    mfx = g.Program.Mfx;
    mossIfx = 77;  // the MOSS program's effects
    mossMfx = 78;
  } else if (mode == m.CombiEdit) {
    ifx = g.Combi.Ifx;
    mfx = g.Combi.Mfx;
  } else if (mode == m.Sequencer) {
    ifx = g.Song.Ifx;
    mfx = g.Song.Mfx;
  }
  // Parameters 0-4 of the insert effects' group and 0-1 of the master
  // effects' are the slots' types (SendEffectType); the Triton LE's one
  // insert effect has its type at 0 and its settings after it.
  const int lastInsert = state_.Profile.IsLE() ? 0 : 4;
  if (group >= 0 && (group == ifx || group == mossIfx) && parameter >= 0 && parameter <= lastInsert) return parameter;
  // Master parameter 0 becomes slot 5 and parameter 1 becomes slot 6, the reverse of the
  // subtraction in SendEffectType.
  if (group >= 0 && (group == mfx || group == mossMfx) && parameter >= 0 && parameter <= 1) return 5 + parameter;
  return -1;
}

// The parameter changes' counterpart of Sendable: true when there is no fault, otherwise the user
// is told and the caller must neither send nor apply the change.
bool MidiSender::ChangeTaken(const std::string& fault) {
  if (fault.empty()) return true;
  if (Hooks.SayNotSent) Hooks.SayNotSent("The change was not sent to the " + state_.Profile.ModelName + ": " + fault + ".");
  return false;
}

// Gives the conversation to the selections too, so both work with the same tickets. The two
// callbacks hold this sender's address, so it must stay alive as long as they can be called.
void MidiSender::SetConversation(Conversation* conversation) {
  conversation_ = conversation;
  selections_.SetConversation(conversation);
  selections_.Status = [this](const std::string& text) { state_.Status.StatC = text; };
  if (conversation_) conversation_->Namer = [this](std::string_view m) { return ChangeName(m); };
}

namespace {

// A parameter change's function byte and address, without its value (the
// last two bytes before F7), packed into one number.
std::uint64_t ChangeAddress(std::string_view m) {
  std::uint64_t key = 0;
  // Takes the bytes from index 4 up to the last three, which are the two value bytes and F7. In a
  // 13-byte message those are indexes 4 to 9. At most eight are taken, as many as 64 bits hold.
  for (std::size_t i = 4; i + 3 < m.size() && i < 12; ++i) key = key << 8 | static_cast<unsigned char>(m[i]);
  return key;
}

}  // namespace

// Notes which control made a change, under the change's address without its value, so that
// ChangeName can name it later. Another control sending to the same address takes the entry over.
void MidiSender::RememberSource(const Bytes& message) {
  if (source_.Control.empty() && !source_.Namer) return;
  SourceName& name = sources_[ChangeAddress(message)];
  // A slider's stream of changes names the same control: nothing is made.
  name.Namer = source_.Namer;
  // The index belongs to the namer: ControlName(Index) is asked only when a name is needed, which
  // spares building text for each step of a slider.
  name.Index = source_.Index;
  if (!source_.Namer && name.Control != source_.Control) name.Control = source_.Control;
  if (name.Page != source_.Page) name.Page = source_.Page;
}

// To be called while the namer still works, before it goes away: the entries that point to it get
// their text now and lose the pointer, so ChangeName does not call it afterwards.
void MidiSender::Forget(const ControlNamer& namer) {
  for (auto& [address, name] : sources_)
    if (name.Namer == &namer) {
      name.Control = namer.ControlName(name.Index);
      name.Namer = nullptr;
    }
}

// Words for a parameter change, from the best source there is: the control that sent it, then the
// ParameterName hook, then plain numbers. Messages under six bytes have no name.
std::string MidiSender::ChangeName(std::string_view m) const {
  if (m.size() < 6) return {};
  // Counts bytes from 1, as the byte numbers in the comments here do, and gives 0 past the end, so
  // a short message is never read beyond its length.
  const auto at = [m](std::size_t oneBased) {
    return oneBased <= m.size() ? static_cast<int>(static_cast<unsigned char>(m[oneBased - 1])) : 0;
  };
  // A drum kit's or pattern's change comes from its own page alone.
  if (at(5) != 0x41) return KitOrPatternChangeName(m);
  if (const auto it = sources_.find(ChangeAddress(m)); it != sources_.end()) {
    const SourceName& source = it->second;
    std::string name =
        "the change of " + (source.Namer ? source.Namer->ControlName(source.Index) : source.Control);
    if (!it->second.Page.empty()) name += " (" + it->second.Page + ")";
    return name;
  }
  // 41h: mode (byte 6), group (byte 8), parameter (byte 10).
  if (Hooks.ParameterName)
    if (std::string name = Hooks.ParameterName(at(6), at(8), at(10)); !name.empty()) return name;
  return "the change of parameter " + std::to_string(at(10)) + " of group " + std::to_string(at(8));
}

// The common end of the mode-based parameter senders. It returns false when the group is negative
// or the effect type is refused; true does not mean that the instrument got the change. With send
// off, only the program's own model is updated.
bool MidiSender::SendParameterChange(int mode, int group, int parameter, int hi, int lo, bool send) {
  if (group < 0) return false;  // a section the model addresses by no group
  // An effect type the editor would not take (past 102) is neither sent nor
  // applied.
  if (const int slot = EffectTypeSlotOf(mode, group, parameter); slot >= 0) {
    const bool oneInsert = state_.Profile.IsLE();
    // Joins the two 7-bit halves before the check: hi 0 and lo 102 give 102, while hi 1 and lo 0
    // give 128.
    const int type = 128 * (hi & 0x7F) + (lo & 0x7F);
    if (!ChangeTaken(EffectTypeFault(type, EffectSlotName(slot, oneInsert)))) return false;
  }
  const Bytes m = sysex::ParameterChange(state_.Profile, mode, group, parameter, hi, lo);
  state_.Status.StatC.clear();
  // Named only when a word needs it (ChangeName).
  if (send) {
    // Noted before the send, so the source is already there if the conversation asks for the
    // change's name while sending.
    RememberSource(m);
    SendSysEx(m);
  }
  if (Hooks.UpdateFromParameterChange) Hooks.UpdateFromParameterChange(sysex::ChangeBody(m));
  if (send) ShowSysExOnStatusLine(state_.Status, m);
  return true;
}

// Splits the value into the two halves that SendParameterChange takes; the range of the value is
// left to the caller.
bool MidiSender::SendModeParameter(int mode, int group, int parameter, int value, bool send) {
  int hi = 0, lo = 0;
  sysex::SplitValue(value, hi, lo);
  return SendParameterChange(mode, group, parameter, hi, lo, send);
}

// Drops the result: a caller that must know whether the change was refused has to use
// SendModeParameter.
void MidiSender::SendProgramParameter(int mode, int group, int parameter, int value, bool send) {
  SendModeParameter(mode, group, parameter, value, send);
}

void MidiSender::SendCombiParameter(int mode, int group, int parameter, int value, bool send) {
  SendModeParameter(mode, group, parameter, value, send);
}

void MidiSender::SendSongParameter(int mode, int group, int parameter, int value, bool send) {
  SendModeParameter(mode, group, parameter, value, send);
}

// Changes one setting of a drum kit's key. The body without the SysEx frame is what gets checked
// and applied, so the local model and the instrument work from the same bytes.
void MidiSender::SendDrumParameter(int kit, int key, int parameter, int value) {
  const Bytes m = sysex::DrumParameterChange(state_.Profile, kit, key, parameter, value);
  const bool addressable = kit >= 0 && kit <= 127;
  Bytes body = sysex::ChangeBody(m);
  // The message has room for kits 0-127 only. For kit 130 the body gets 130 written in, and the
  // change stays local.
  if (!addressable) rec::Set(body, 1, kit & 0xFF);  // the local model still gets its own kit
  // What the drum kits would not take is neither sent nor applied.
  if (!ChangeTaken(DrumParameterChangeFault(state_.EditorImage, body))) return;
  if (addressable) SendSysEx(m);
  if (Hooks.UpdateFromDrumParameterChange) Hooks.UpdateFromDrumParameterChange(body);
  ShowSysExOnStatusLine(state_.Status, m);
}

void MidiSender::SendPatternParameter(int arpeggiator, int patternNumber, int b5, int step, int parameter,
                                      int value) {
  const Bytes m = sysex::PatternParameterChange(state_.Profile, arpeggiator, patternNumber, b5, step, parameter, value);
  const Bytes body = sysex::ChangeBody(m);
  // What the pattern model would not take is neither sent nor applied.
  if (!ChangeTaken(PatternParameterChangeFault(state_.EditorImage, body))) return;
  // Sent first, then applied to the local model through the hook; the same checked body serves
  // both.
  SendSysEx(m);
  if (Hooks.UpdateFromPatternParameterChange) Hooks.UpdateFromPatternParameterChange(body);
  ShowSysExOnStatusLine(state_.Status, m);
}

// Sends one channel message. A negative data1 means there is nothing to send, which lets callers
// pass on an unset number.
void MidiSender::SendShortMessage(int status, int data1, int data2) {
  if (data1 < 0 || !Reaches()) return;
  // The selections hear of a program change before it goes, whichever way it is sent.
  ProgramChangeGoes(status);
  if (conversation_) {
    conversation_->SendChannel(ShortMessageBytes(status, data1, data2));
    return;
  }
  // Recorded before it is sent, so that a loop-back finds it in the list however soon it comes.
  WentOut(ShortMessageBytes(status, data1, data2));
  output_->SendMessage(ShortMessageBytes(status, data1, data2));
}

// Hands a ready-made channel message to the conversation. False means it was not taken: there is
// no conversation, the message is empty, or the instrument is out of reach.
bool MidiSender::SendThrough(const Bytes& message) {
  if (!conversation_ || message.empty() || !Reaches()) return false;
  ProgramChangeGoes(static_cast<unsigned char>(message[0]));
  conversation_->SendChannel(message);
  return true;
}

void MidiSender::ProgramChangeGoes(int status) {
  // The instrument's current item moves: what a later request brings may
  // be another slot's than the one selected.
  if ((status & 0xF0) == 0xC0) selections_.ProgramChangeSent(status & 0x0F);
}

namespace {

// How long after a program change went out the same coming back on the
// instrument's input is taken as its loop-back: a loop of the connection
// brings it back within milliseconds; the program may be busy a while
// before it handles it.
constexpr std::int64_t kLoopBackMs = 2000;
// The list is bounded because changes come back only where the connection loops; the seventeenth
// entry pushes out the oldest.
constexpr std::size_t kOwnChangesKept = 16;

}  // namespace

// Follows what goes out on the global channel; other channels do not select the instrument's
// current item. A bank select is remembered, and each program change is listed with the bank then
// in force.
void MidiSender::WentOut(const Bytes& message) {
  if (message.size() < 2) return;
  const int status = static_cast<unsigned char>(message[0]);
  if ((status & 0x0F) != (state_.Config.GlobalChannel & 0x0F)) return;
  const int data1 = static_cast<unsigned char>(message[1]);
  if ((status & 0xF0) == 0xB0 && message.size() >= 3) {
    // Controllers 0 and 32 are the two halves of a bank select. They hold for later program
    // changes as well, so they are not cleared after one.
    if (data1 == 0) sentMsb_ = static_cast<unsigned char>(message[2]);
    if (data1 == 32) sentLsb_ = static_cast<unsigned char>(message[2]);
  } else if ((status & 0xF0) == 0xC0) {
    // A time of -1, when there is no conversation to give a clock, makes InstrumentSent leave out
    // the age test.
    ownChanges_.push_back({sentMsb_, sentLsb_, data1, conversation_ ? conversation_->Time().NowMs() : -1});
    if (ownChanges_.size() > kOwnChangesKept) ownChanges_.pop_front();
  }
}

// Handles channel messages that arrive from the instrument on the global channel. Bank selects are
// collected, and a program change is either recognised as the program's own coming back or passed
// on as a selection made at the instrument.
void MidiSender::InstrumentSent(const Bytes& message, std::int64_t arrivedAt) {
  if (message.size() < 2) return;
  const int status = static_cast<unsigned char>(message[0]);
  if ((status & 0x0F) != (state_.Config.GlobalChannel & 0x0F)) return;
  const int data1 = static_cast<unsigned char>(message[1]);
  if ((status & 0xF0) == 0xB0 && message.size() >= 3) {
    const int value = static_cast<unsigned char>(message[2]);
    if (data1 == 0) {
      heardMsb_ = value;
      // Bit 1 records that controller 0 came, bit 2 that controller 32 did; 3 means both came
      // since the last program change.
      heardFresh_ |= 1;
    } else if (data1 == 32) {
      heardLsb_ = value;
      heardFresh_ |= 2;
    }
    return;
  }
  if ((status & 0xF0) != 0xC0) return;
  // The bank select names the slot only when it came with this change.
  const bool named = heardFresh_ == 3;
  // Cleared for the next change, which needs a bank select of its own to name a slot. The heard
  // values stay, as the comparison below uses them.
  heardFresh_ = 0;
  // The program's own change coming back (each once, in the order sent):
  // it and the changes sent before it leave the list.
  const std::int64_t now = arrivedAt >= 0 ? arrivedAt : conversation_ ? conversation_->Time().NowMs() : -1;
  const auto own = std::find_if(ownChanges_.begin(), ownChanges_.end(), [&](const OwnChange& c) {
    // The bank must match as well as the number; -1 on both sides matches too, when no bank select
    // was sent or heard. A change sent at 10000 ms and back at 11500 is its own; at 12500 it
    // counts as the instrument's.
    return c.number == data1 && c.msb == heardMsb_ && c.lsb == heardLsb_ &&
           (c.at < 0 || now < 0 || now - c.at <= kLoopBackMs);
  });
  if (own != ownChanges_.end()) {
    // With changes A, B and C listed, the return of B removes A and B and leaves C waiting.
    ownChanges_.erase(ownChanges_.begin(), own + 1);
    return;
  }
  const ModelProfile& p = state_.Profile;
  // The same bank select is read once as a program bank and once as a combination bank, because
  // the message does not tell which is meant. -1 says that the bank is not known.
  selections_.InstrumentSelected(named ? ImageBankOfBankSelect(p, true, heardMsb_, heardLsb_) : -1,
                                 named ? ImageBankOfBankSelect(p, false, heardMsb_, heardLsb_) : -1, data1);
}

void MidiSender::SendCombiBankSelect(int channel, int bank, int number) {
  // The pel:: prefix picks the free function; without it the name would mean this method.
  pel::SendCombiBankSelect(*this, state_.Profile, state_.Config.BankSelectMap, channel, bank, number);
}

// Selects a combination. Internal banks and those above 20 go to SendCombiBankSelect; the banks
// between are worked out here. A negative number selects nothing.
void MidiSender::SendCombiChange(int channel, int bank, int number) {
  if (number < 0) return;
  const int internalBanks = state_.Profile.CombiBankCount;
  if (bank < internalBanks || bank > 20) {
    SendCombiBankSelect(channel, bank, number);
    return;
  }
  const int ch = channel & 0x0F;
  const int map = state_.Config.BankSelectMap;
  if (map == 1 || map == 0) {
    SendShortMessage(0xB0 + ch, 0, map == 1 ? 0 : 63);
    // Counts from 8 at the first bank after the internal ones: with 5 internal banks, bank 7 gives
    // 7 - 5 + 8 = 10. The bank select must go before the program change, which takes effect in the
    // bank then set.
    SendShortMessage(0xB0 + ch, 32, bank - internalBanks + 8);
  }
  SendShortMessage(0xC0 + ch, number, 0);
}

// ---- Effect, mixer and EQ senders by mode ----

bool MidiSender::InMode(int mode) const { return state_.Edit.CurrentMode == mode; }

int MidiSender::ProgramIfxGroupOf(int slot) const {
  // The LE has one insert effect: its other slots have no group.
  if (state_.Profile.IsLE() && slot != 0) return -1;
  return state_.Profile.Groups.Program.Ifx;
}

// Sets which effect a slot holds, in the mode being edited. Slot 3 becomes parameter 3 of the
// insert group, slot 6 parameter 1 of the master group. Other slots and modes leave the group at
// -1.
void MidiSender::SendEffectType(int slot, int type) {
  const ModeNumbers& m = state_.Profile.Modes;
  const GroupNumbers& g = state_.Profile.Groups;
  const int mode = state_.Edit.CurrentMode;
  int group = -1, parameter = 0;
  if (slot >= 0 && slot <= 4) {
    parameter = slot;
    if (InMode(m.ProgramEdit)) group = ProgramIsMoss() ? 77 : ProgramIfxGroupOf(slot);
    else if (InMode(m.CombiEdit)) group = g.Combi.Ifx;
    else if (InMode(m.Sequencer)) group = g.Song.Ifx;
  } else if (slot == 5 || slot == 6) {
    parameter = slot - 5;
    if (InMode(m.ProgramEdit)) group = ProgramIsMoss() ? 78 : g.Program.Mfx;
    else if (InMode(m.CombiEdit)) group = g.Combi.Mfx;
    else if (InMode(m.Sequencer)) group = g.Song.Mfx;
  }
  // A group of -1 is a section the model addresses by no group (the Triton
  // LE's song set-up effects): nothing is sent.
  if (group >= 0) SendModeParameter(mode, group, parameter, type);
}

// Here each slot has a group of its own, looked up in the mode's table, and the parameter is
// passed on unchanged. SendEffectType instead uses one group for all the slots of a kind.
void MidiSender::SendEffectSlotParameter(int slot, int parameter, int value) {
  const ModeNumbers& m = state_.Profile.Modes;
  const GroupNumbers& g = state_.Profile.Groups;
  int group = -1;
  if (slot >= 0 && slot <= 4) {
    // In the program table 0 also means "no group", so it is turned into -1 and nothing is sent.
    if (InMode(m.ProgramEdit)) group = NonZeroOr(g.Program.IfxParams[static_cast<std::size_t>(slot)], -1);
    else if (InMode(m.CombiEdit)) group = g.Combi.IfxParams[static_cast<std::size_t>(slot)];
    else if (InMode(m.Sequencer)) group = g.Song.IfxParams[static_cast<std::size_t>(slot)];
  } else if (slot == 5 || slot == 6) {
    if (InMode(m.ProgramEdit)) group = g.Program.MfxParams[static_cast<std::size_t>(slot - 5)];
    else if (InMode(m.CombiEdit)) group = g.Combi.MfxParams[static_cast<std::size_t>(slot - 5)];
    else if (InMode(m.Sequencer)) group = g.Song.MfxParams[static_cast<std::size_t>(slot - 5)];
  }
  if (group >= 0) SendModeParameter(state_.Edit.CurrentMode, group, parameter, value);
}

// Sends an insert effect's settings outside the effect itself, such as on/off, pan, bus and sends.
// "kind" is the caller's number for the setting; a kind the mode does not have is dropped
// silently.
void MidiSender::SendEffectSettingParameter(int slot, int kind, int value) {
  if (slot < 0 || slot > 4) return;
  const ModeNumbers& m = state_.Profile.Modes;
  const bool programEdit = InMode(m.ProgramEdit);
  int group = -1;
  if (programEdit) group = ProgramIsMoss() ? 77 : ProgramIfxGroupOf(slot);
  else if (InMode(m.CombiEdit)) group = state_.Profile.Groups.Combi.Ifx;
  else if (InMode(m.Sequencer)) group = state_.Profile.Groups.Song.Ifx;
  if (group < 0) return;
  if (programEdit && state_.Profile.IsLE()) {
    // The LE's one insert effect: 1 on/off, 2 pan, 3 bus, 4 send 1, 5 send 2;
    // it has no chain and no control channel.
    int p = -1;
    switch (kind) {
      case 1: p = 1; break;
      case 5: p = 2; break;
      case 6: p = 3; break;
      case 7: p = 4; break;
      case 8: p = 5; break;
      default: break;
    }
    if (p >= 0) SendModeParameter(state_.Edit.CurrentMode, group, p, value);
    return;
  }
  int offset = -1;
  // Each setting has a run of parameters, one for each slot, and the offset is where the run
  // starts: pan (kind 5) of slot 2 is 10 + 2 = 12. Kinds 2 and 3 are the same chain setting.
  switch (kind) {
    case 0: offset = programEdit ? -1 : 34; break;  // control channel: none in a program
    case 1: offset = 5; break;
    case 2:                                          // chain from the mixers
    case 3: offset = 30; break;
    case 5: offset = 10; break;
    case 6: offset = 15; break;
    case 7: offset = 20; break;
    case 8: offset = 25; break;
    default: break;
  }
  if (offset >= 0) SendModeParameter(state_.Edit.CurrentMode, group, slot + offset, value);
}

// A master effect's on/off or control channel. The two slots have neighbouring parameters: on/off
// is 2 for slot 5 and 3 for slot 6.
void MidiSender::SendMfxSwitch(int slot, int kind, int value) {
  if (slot != 5 && slot != 6) return;
  int parameter = -1;
  if (kind == 1) parameter = slot == 5 ? 2 : 3;        // on/off
  else if (kind == 0) parameter = slot == 5 ? 10 : 11;  // control channel
  if (parameter >= 0) SendMfxGroupParameter(parameter, value);
}

// Sends any parameter of the master effects' group in the current mode, for callers that already
// know its number.
void MidiSender::SendMfxGroupParameter(int parameter, int value) {
  const ModeNumbers& m = state_.Profile.Modes;
  int group = -1;
  if (InMode(m.ProgramEdit)) group = ProgramIsMoss() ? 78 : state_.Profile.Groups.Program.Mfx;
  else if (InMode(m.CombiEdit)) group = state_.Profile.Groups.Combi.Mfx;
  else if (InMode(m.Sequencer)) group = state_.Profile.Groups.Song.Mfx;
  if (group >= 0) SendModeParameter(state_.Edit.CurrentMode, group, parameter, value);
}

// Combinations and songs are tested for an EQ group here; for a program, a negative group is
// stopped in SendParameterChange.
void MidiSender::SendEqParameter(int parameter, int value) {
  const ModeNumbers& m = state_.Profile.Modes;
  const GroupNumbers& g = state_.Profile.Groups;
  if (InMode(m.ProgramEdit)) SendProgramParameter(m.ProgramEdit, g.Program.Eq, parameter, value);
  else if (InMode(m.CombiEdit) && g.Combi.Eq >= 0) SendCombiParameter(m.CombiEdit, g.Combi.Eq, parameter, value);
  else if (InMode(m.Sequencer) && g.Song.Eq >= 0) SendSongParameter(m.Sequencer, g.Song.Eq, parameter, value);
}

}  // namespace pel
