#include "midi/receive_dispatcher.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/codec.h"
#include "app/list_routines.h"
#include "app/text_helpers.h"
#include "midi/identity_reply.h"
#include "midi/sysex_messages.h"

namespace pel {
namespace {

// Function bytes (byte 5), named as the dispatcher reads them; the values are
// those the builders send.
enum : int {
  kIdentity = 0x02,  // universal identity reply (sub-ID 2)
  kAck = sysex::kAck,
  kErr = sysex::kErr,
  kCurrentProgram = sysex::kCurrentProgramDump,
  kParameterChange = sysex::kParameterChange,
  kModeData = sysex::kModeData,
  kSequenceData = sysex::kSequenceData,
  kCurrentCombi = sysex::kCurrentCombiDump,
  kProgramBank = sysex::kProgramBankDump,
  kCombiBank = sysex::kCombiBankDump,
  kModeChange = sysex::kModeChange,
  kGlobalData = sysex::kGlobalDump,
  kDrumKitData = sysex::kDrumKitDump,
  kDrumKitChange = sysex::kDrumParameterChange,
  kPatternData = sysex::kPatternDump,
  kPatternChange = sysex::kPatternParameterChange,
};

constexpr int kMinimumLength = 6;
constexpr int kModeChangeLength = 7;

// Whole-message length a function's layout needs: exact for the fixed-size
// messages, a minimum for the others.
struct Layout {
  int length;
  bool exact;
};

Layout LayoutOf(int function) {
  switch (function) {
    case kParameterChange: return {UpdateRoad::kProgramChangeLength, true};
    case kDrumKitChange: return {UpdateRoad::kDrumKitChangeLength, true};
    case kPatternChange: return {UpdateRoad::kPatternChangeLength, true};
    case kModeChange: return {kModeChangeLength, true};
    case kCurrentProgram:
    case kCurrentCombi:
    case kGlobalData: return {8, false};   // function, one byte, data, F7
    case kProgramBank:
    case kCombiBank:
    case kDrumKitData:
    case kPatternData: return {9, false};  // three address bytes before the data
    default: return {kMinimumLength, false};
  }
}

// The data of a current-item or global dump: from byte 7 up to the closing F7.
Bytes DecodeItemData(const Bytes& message) {
  return DecodeSysexData(std::string_view(message).substr(6, message.size() - 7));
}

}  // namespace

ReceiveDispatcher::ReceiveDispatcher(Application& app, const ReceiveLinks& links)
    : app_(app), parts_(links), road_(app, parts_), receivers_(app, parts_), refusalTimer_(app.MakeTimer()) {
  refusalTimer_->OnTick = [this] { SayGatheredRefusals(); };
}

bool ReceiveDispatcher::Accepts(const Bytes& m) const {
  if (m.size() < static_cast<std::size_t>(kMinimumLength)) return false;
  if (rec::Get(m, 1) != 0xF0 || rec::Get(m, static_cast<int>(m.size())) != 0xF7) return false;
  if (IsIdentityReply(m)) return m.size() >= static_cast<std::size_t>(kIdentityReplyLength);
  if (rec::Get(m, 2) != 0x42 || (rec::Get(m, 3) & 0xF0) != 0x30 || rec::Get(m, 4) != app_.Profile().ModelId)
    return false;
  const Layout layout = LayoutOf(rec::Get(m, 5));
  const auto need = static_cast<std::size_t>(layout.length);
  return layout.exact ? m.size() == need : m.size() >= need;
}

void ReceiveDispatcher::ReceiveSysEx(const Bytes& message, Source from) {
  const bool fromInstrument = from == Source::Instrument;
  if (!Accepts(message)) return;
  AppState& s = app_.State();
  const ModelProfile& p = app_.Profile();
  // Which request the instrument's message answers: the oldest that expects
  // it. The program's own loop-back answers nothing.
  Conversation::Taken taken;
  if (fromInstrument) taken = app_.Talk().Take(message);
  const Conversation::Taken outer = std::exchange(answering_, taken);
  struct Restore {
    Conversation::Taken& at;
    Conversation::Taken was;
    ~Restore() { at = std::move(was); }
  } restore{answering_, outer};
  // A late answer to an act that has ended changes nothing its ending said
  // was kept: dropped (the conversation said so on the status line); a late
  // refusal is still said, once.
  if (taken.Late && taken.Owned) {
    if (taken.Refused)
      app_.Ui().ShowMessage("The " + p.ModelName + " refused " + taken.What + " after the wait for it had ended.");
    return;
  }
  s.Run.ApplyingReceivedData = true;
  s.Status.StatB = " SYSEX SIZE: " + std::to_string(message.size());
  const int refusedBefore = receivers_.RefusedCount();

  if (IsIdentityReply(message)) {
    // Only the answer to a poll waiting is taken: a late or unasked reply
    // changes no caption and asks for nothing.
    if (message.size() >= static_cast<std::size_t>(kIdentityReplyLength) && AnsweredWait() == WaitFor::Poll &&
        app_.Waits().Answered(WaitFor::Poll))
      ParseIdentityReply(app_, parts_, message);
  } else {
    switch (rec::Get(message, 5)) {
      case kAck:
        if (fromInstrument) Acknowledge();
        s.Run.ApplyingReceivedData = false;
        return;
      case kErr:
        if (fromInstrument) Refused();
        s.Run.ApplyingReceivedData = false;
        return;
      case kCurrentProgram: {
        const Bytes program = DecodeItemData(message);
        receivers_.ReceiveCurrentProgram(program, fromInstrument);
        // The editor holds the current program now: a selection's request
        // unanswered no longer tells what it holds.
        if (s.Edit.CurrentProgram == program) s.Edit.ProgramSelectionAsked = 0;
        break;
      }
      case kParameterChange:
        ShowSysExOnStatusLine(s.Status, message);
        road_.QueueProgramChange(message);
        break;
      case kModeData:
        // Only the answer to the TEST's own request marks it OK: an unasked
        // mode dump, or the late answer of an earlier test, marks nothing.
        if (AnsweredWait() == WaitFor::MidiTest && app_.Waits().Answered(WaitFor::MidiTest))
          parts_.Windows().MarkMidiTestOk();
        break;
      case kSequenceData:
        // The answer to Receive Sequence Data, or data the instrument sent
        // of itself: kept, and the song chooser shows them.
        if (AnsweredWait() == WaitFor::Sequence) app_.Waits().Answered(WaitFor::Sequence);
        s.Transfers.LastSequencerDump = message;
        parts_.Windows().CloseReceivingWindow();
        parts_.Windows().ShowSongChooser();
        break;
      case kCurrentCombi: {
        const Bytes combi = DecodeItemData(message);
        receivers_.ReceiveCurrentCombi(combi, fromInstrument);
        if (s.Edit.CurrentCombi == combi) s.Edit.CombiSelectionAsked = 0;
        break;
      }
      case kProgramBank:
      case kCombiBank: {
        const bool programs = rec::Get(message, 5) == kProgramBank;
        const int b = rec::Get(message, 7);
        if (b / 16 == 1) {
          if (programs)
            receivers_.ReceiveProgramBank(b % 16, message);
          else
            receivers_.ReceiveCombiBank(b % 16, message);
        } else if (b / 16 == 2) {
          if (programs)
            receivers_.ReceiveProgramSlot(b % 16, rec::Get(message, 8), message);
          else
            receivers_.ReceiveCombiSlot(b % 16, rec::Get(message, 8), message);
        }
        break;
      }
      case kModeChange:
        parts_.Services().SetMode(rec::Get(message, 6));
        break;
      case kGlobalData:
        ReceiveGlobalData(message);
        break;
      case kDrumKitData: {
        const int what = rec::Get(message, 6);
        if (what == 0) {
          parts_.Pages().ReceiveAllDrumKitsDump(message);
        } else if (what == 1) {
          const int kit = rec::Get(message, 7) + 128 * rec::Get(message, 8);
          if (kit <= p.LastUserDrumKit) {
            // Only the instrument's answer to the kit request (the kit asked
            // for, by its number) answers it: another kit, or the program's
            // own kit sends looped back, leave it waiting.
            if (AnsweredWait() == WaitFor::DrumKit) app_.Waits().Answered(WaitFor::DrumKit);
            parts_.Pages().ReceiveDrumKitDump(kit, message);
          } else
            receivers_.SayRefusedDump("drum kit dump", "the " + p.ModelName + " has no user drum kit " + Digits3(kit) +
                                                           " (its user drum kits run to " +
                                                           Digits3(p.LastUserDrumKit) + ")");
        }
        break;
      }
      case kDrumKitChange:
        ShowSysExOnStatusLine(s.Status, message);
        road_.QueueDrumKitChange(message);
        break;
      case kPatternData: {
        const int what = rec::Get(message, 6);
        if (what == 0x00 || what == 0x20 || what == 0x60) {
          parts_.Pages().ReceiveAllPatternsDump(message);
        } else if (what == 0x40) {
          const int pattern = (rec::Get(message, 7) % 4) * 128 + rec::Get(message, 8);
          if (pattern <= p.LastUserPattern) {
            if (AnsweredWait() == WaitFor::Pattern) app_.Waits().Answered(WaitFor::Pattern);
            parts_.Pages().ReceivePatternDump(pattern, message);
          }
          else
            receivers_.SayRefusedDump("pattern dump", "the " + p.ModelName + " has no user pattern " + Digits3(pattern) +
                                                          " (its user patterns run to " + Digits3(p.LastUserPattern) +
                                                          ")");
        }
        break;
      }
      case kPatternChange:
        ShowSysExOnStatusLine(s.Status, message);
        road_.QueuePatternChange(message);
        break;
      default:
        break;
    }
  }
  s.Run.ApplyingReceivedData = false;
  ShowSysExOnStatusLine(s.Status, message);
  // The act whose own request this answers goes on from it, once it is
  // stored as every dump is (or refused, said): nothing else steps an act.
  if (answering_.By) parts_.Services().ActAnswered(answering_, receivers_.RefusedCount() == refusedBefore);
}

WaitFor ReceiveDispatcher::AnsweredWait() const {
  return answering_.By == &app_.Waits() ? app_.Waits().Of(answering_.Ticket) : WaitFor::kCount;
}

void ReceiveDispatcher::ReceiveGlobalData(const Bytes& message) {
  if (AnsweredWait() == WaitFor::Global) app_.Waits().Answered(WaitFor::Global);
  Bytes global = DecodeItemData(message);
  TritonImage& image = app_.Image();
  if (std::string why = image.PutGlobal(std::move(global)); !why.empty()) {
    receivers_.SayRefusedDump("global data dump", why);
    return;
  }
  image.GlobalSize = static_cast<int>(image.GlobalData().size());
  road_.UpdateFromGlobalData(image.GlobalData());
  parts_.Services().SaveGlobalToStore();
}

void ReceiveDispatcher::Refused() {
  AppState& s = app_.State();
  TransferState& t = s.Transfers;
  const ModelProfile& p = app_.Profile();
  s.Run.ApplyingReceivedData = false;
  s.Status.StatC = " ERR";
  if (!answering_.Matched) {
    // An ERR to nothing the record still holds (its entry had left it): what
    // it refused cannot be told, but that a refusal came is said.
    ++unaskedRefusals_;
    refusalTimer_->Start(kRefusalGatherMs);
    return;
  }
  if (answering_.By && answering_.By->ErrTaken(answering_.Ticket, answering_.What)) return;
  if (parts_.Pending().InstrumentRefused()) return;
  switch (AnsweredWait()) {
    case WaitFor::Exchange: {
      // An exchange sends its second slot on the first one's ACK: refused,
      // the exchange ends there, and no later ACK sends it.
      app_.Waits().Drop(WaitFor::Exchange);
      for (const bool programs : {true, false}) {
        PendingSlotSend& send = programs ? t.PendingProgramSlotSend : t.PendingCombiSlotSend;
        if (!send.Pending) continue;
        send.Pending = false;
        parts_.Windows().FinishTransmittingWindow();
        app_.Ui().ShowMessage("The " + p.ModelName + " refused the exchange: " + answering_.What +
                              " was not taken, and " + (programs ? "program " : "combination ") +
                              ImageSlotName(p, programs, send.Bank, send.Number) + " was not sent to it.");
      }
      return;
    }
    case WaitFor::BulkSend:
      parts_.Services().InstrumentRefused();
      return;
    case WaitFor::kCount:
      break;
    default:
      app_.Waits().Refused(AnsweredWait(), answering_.What);
      return;
  }
  // A parameter change no act waits for: gathered with those refused close
  // to it (a slider dragged), and said with them once.
  const int function = answering_.Function;
  if (function == sysex::kParameterChange || function == sysex::kDrumParameterChange ||
      function == sysex::kPatternParameterChange) {
    refusedChanges_.push_back(answering_.What);
    refusalTimer_->Start(kRefusalGatherMs);
    return;
  }
  // Another send no act waits for (a slot written without the WRITE
  // command, a paste, a kit, pattern or global send): said once.
  app_.Ui().ShowMessage("The " + p.ModelName + " refused " + answering_.What + ".");
}

namespace {

// "3 changes of Cutoff (FILTER 1)" of "the change of Cutoff (FILTER 1)",
// "3 parameter changes of drum kit 003" of "a parameter change of drum kit
// 003"; one alone as it is.
std::string Counted(const std::string& what, int count) {
  if (count == 1) return what;
  const std::string n = std::to_string(count);
  if (what.rfind("the change of ", 0) == 0) return n + " changes of " + what.substr(14);
  if (what.rfind("a parameter change", 0) == 0) return n + " parameter changes" + what.substr(18);
  return what + " (" + n + " times)";
}

// Whether a parameter change is still owed its answer: its refusal may yet
// come.
bool ChangeOwed(const Conversation& talk) {
  for (const Conversation::Entry& e : talk.Entries())
    if (!e.Expired && !e.Abandoned &&
        (e.Function == sysex::kParameterChange || e.Function == sysex::kDrumParameterChange ||
         e.Function == sysex::kPatternParameterChange))
      return true;
  return false;
}

}  // namespace

void ReceiveDispatcher::SayGatheredRefusals() {
  refusalTimer_->Stop();
  if (refusedChanges_.empty() && unaskedRefusals_ == 0) return;
  // A drag's refusals are said once, when the last of its changes has been
  // answered (or given up on), however late the instrument answers.
  if (!refusedChanges_.empty() && ChangeOwed(app_.Talk())) {
    refusalTimer_->Start(kRefusalGatherMs);
    return;
  }
  // Each change named once, with how many of it were refused, in the order
  // first refused.
  std::vector<std::pair<std::string, int>> counted;
  for (const std::string& what : refusedChanges_) {
    auto it = std::find_if(counted.begin(), counted.end(), [&what](const auto& c) { return c.first == what; });
    if (it == counted.end())
      counted.emplace_back(what, 1);
    else
      ++it->second;
  }
  refusedChanges_.clear();
  const std::string model = "The " + app_.Profile().ModelName;
  std::string text;
  if (!counted.empty()) {
    text = model + " refused ";
    for (std::size_t k = 0; k < counted.size(); ++k) {
      if (k > 0) text += k + 1 == counted.size() ? " and " : ", ";
      text += Counted(counted[k].first, counted[k].second);
    }
    text += ".";
  }
  if (unaskedRefusals_ > 0) {
    if (!text.empty()) text += "\n";
    text += model + " sent " +
            (unaskedRefusals_ == 1 ? std::string("a refusal (ERR)") : std::to_string(unaskedRefusals_) + " refusals (ERR)") +
            " after the program had stopped waiting for any answer of its kind: what it refused cannot be told.";
    unaskedRefusals_ = 0;
  }
  app_.Ui().ShowMessage(text);
}

void ReceiveDispatcher::Acknowledge() {
  AppState& s = app_.State();
  TransferState& t = s.Transfers;
  s.Status.StatC = " ACK";
  const auto done = [&s] { s.Run.ApplyingReceivedData = false; };
  if (!answering_.Matched || answering_.By == nullptr) return done();
  if (answering_.By->AckTaken(answering_.Ticket)) return done();
  if (parts_.Pending().Acknowledged()) return done();

  switch (AnsweredWait()) {
    case WaitFor::CombiSend:
      // The element's own ACK (a late one of an element the user went past
      // is taken by that element's entry, as late): the send goes on.
      if (app_.Waits().Answered(WaitFor::CombiSend)) parts_.Services().CombiElementAcknowledged();
      return done();
    case WaitFor::BulkSend:
      parts_.Services().SendNextBulkElement();
      return done();
    case WaitFor::Exchange: {
      // The second slot of an exchange goes out only on the first one's own
      // ACK: after its time-out or its cancel no ACK sends it.
      if (!app_.Waits().Answered(WaitFor::Exchange)) return done();
      if (t.PendingProgramSlotSend.Pending) {
        const PendingSlotSend send = t.PendingProgramSlotSend;
        t.PendingProgramSlotSend.Pending = false;
        const Bytes program = app_.Image().Program(send.Bank, send.Number);
        parts_.Sender().SendProgramBankSlot(program, send.Bank, send.Number, true);
        parts_.Windows().FinishTransmittingWindow();
      }
      if (t.PendingCombiSlotSend.Pending) {
        const PendingSlotSend send = t.PendingCombiSlotSend;
        t.PendingCombiSlotSend.Pending = false;
        const Bytes combi = app_.Image().Combi(send.Bank, send.Number);
        parts_.Sender().SendCombiBankSlot(combi, send.Bank, send.Number, true);
        parts_.Windows().FinishTransmittingWindow();
      }
      return done();
    }
    case WaitFor::ListSend:
      // The row's own ACK steps the transmission on, whatever the mode now
      // (a transmission whose mode was left ended there, said).
      done();
      parts_.Services().SendNextListParameter();
      return;
    default:
      return done();
  }
}

}  // namespace pel
