#include "midi/receive_dispatcher.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/codec.h"
#include "app/edited_places.h"
#include "app/formatters.h"
#include "app/item_names.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/sent_acts.h"
#include "app/list_routines.h"
#include "app/store_writes.h"
#include "app/text_helpers.h"
#include "midi/identity_reply.h"
#include "midi/midi_sender.h"
#include "midi/say_gate.h"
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

// The records of a bank of drum kits or patterns, one after another.
Bytes DecodeBankDump(const Bytes& message) {
  Bytes data;
  if (message.size() >= 10) DecodeBankData(std::string_view(message).substr(8, message.size() - 9), data);
  return data;
}

// Record n of `bank` (records of `size` bytes one after another), what a
// bank's dump brings for it; none where the bank holds no such record.
std::optional<std::string_view> RecordIn(const Bytes& bank, int n, int size) {
  const auto at = static_cast<std::size_t>(n) * static_cast<std::size_t>(size);
  if (n < 0 || at + static_cast<std::size_t>(size) > bank.size()) return std::nullopt;
  return std::string_view(bank).substr(at, static_cast<std::size_t>(size));
}

// What a dump of one record brings for its place.
std::optional<std::string_view> Brought(const Bytes& record) { return std::string_view(record); }

// " (Kick Kit)": the name a kit or pattern record holds, as a question
// names the record; "" for a record too short to hold one.
std::string ItemNameInBrackets(const Bytes& record) {
  const std::string name = TrimmedBlanksAndTabs(rec::Mid(record, 1, 16));
  return name.empty() ? std::string() : " (" + name + ")";
}

// What an ERR taken by an entry no act waits on may have refused: that
// entry's request, or, while other requests that had gone out when it came
// (`sentBefore`: the newest of them) are still owed an answer, one of them:
// an ERR may refuse any of them, a request for data as well as a dump or a
// parameter change, should an answer before it have been lost. Each named
// once, the entry's own first, at most six (`more`: others besides).
std::vector<std::string> MayHaveRefused(const Conversation& talk, const std::string& taken,
                                        std::uint64_t sentBefore, bool& more) {
  constexpr std::size_t kNamed = 6;
  return talk.SentUpTo(sentBefore, taken, kNamed, more);
}

// "one of: the change of Pan (TRACK 5), program A000"; one alone as it is.
std::string OneOf(const std::vector<std::string>& names, bool more) {
  if (names.size() == 1) return names.front();
  std::string text = "one of: ";
  for (std::size_t k = 0; k < names.size(); ++k) text += (k > 0 ? ", " : "") + names[k];
  return more ? text + " and others" : text;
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

void ReceiveDispatcher::ReceiveSysEx(const Bytes& message, Source from, std::int64_t arrivedAt) {
  const bool fromInstrument = from == Source::Instrument;
  if (!Accepts(message)) return;
  AppState& s = app_.State();
  const ModelProfile& p = app_.Profile();
  // Which request the instrument's message answers: the oldest that expects
  // it. The program's own loop-back answers nothing.
  Conversation::Taken taken;
  // (What had gone out when an ERR came: it may refuse any of those.)
  const bool err = !IsIdentityReply(message) && rec::Get(message, 5) == kErr;
  const std::uint64_t sentBefore = fromInstrument && err ? app_.Talk().NewestSent() : 0;
  if (fromInstrument) taken = app_.Talk().Take(message, arrivedAt);
  // An answer that came in time: an ERR shown before no longer holds.
  if (taken.Matched && !taken.Late && !taken.Refused && s.Status.StatC == " ERR") s.Status.StatC.clear();
  // The user's say the request carries for the places its answer replaces
  // (none: every changed place it replaces is asked for). Spent once taken.
  const Say say = fromInstrument && taken.Matched && !taken.Refused ? app_.Midi().Gate().Spend(taken.Ticket) : Say{};
  Reply reply;
  reply.Message = message;
  reply.Refused = taken.Refused;
  reply.Late = taken.Late;
  reply.What = taken.What;
  reply.Ticket = taken.Ticket;
  reply.Tag = taken.Tag;
  // A late answer to an act that has ended changes nothing its ending said
  // was kept: dropped (the conversation said so on the status line); a late
  // refusal is still said, once. Its act is told (an element it went past
  // counts only its own ACK).
  if (taken.Late && taken.Owned) {
    if (taken.Refused) {
      bool more = false;
      const std::string refused = OneOf(MayHaveRefused(app_.Talk(), taken.What, sentBefore, more), more);
      // An act still running that names it where it ends says it then.
      if (refused != taken.What || !taken.Of || !taken.Of->NamesLateRefusal(taken.Tag))
        app_.Ui().ShowMessage("The " + p.ModelName + " refused " + refused +
                              (refused == taken.What ? " after the wait for it had ended."
                                                     : " (the wait for " + taken.What + " had ended).") +
                              WriteRefusedCause(taken));
    }
    if (taken.Of) taken.Of->Answered(reply);
    return;
  }
  const int function = IsIdentityReply(message) ? kIdentity : rec::Get(message, 5);
  s.Status.StatB = " SYSEX SIZE: " + std::to_string(message.size());
  if (function == kAck || function == kErr) {
    s.Run.ApplyingReceivedData = false;
    s.Status.StatC = function == kAck ? " ACK" : " ERR";
    if (taken.By)
      taken.By->Answered(reply);
    else if (function == kErr)
      Refused(taken, sentBefore);
    return;
  }
  s.Run.ApplyingReceivedData = true;
  const int refusedBefore = receivers_.RefusedCount();
  // A current item an act asked for that the editor cannot take is said in
  // that act's words.
  std::string unfit;
  // The kits and patterns stored from an act's own answer are written to the
  // store by that act when it gathers them (a receive run: once per part).
  std::optional<StoreWrites::Gathered> gathered;
  if (StoreWrites* store = parts_.Services().StoreGathering(); taken.By && store)
    gathered.emplace(*store, store->OwedBy(taken.By));
  // The gate kept the places the answer would replace: nothing of it is
  // stored, and the act that asked ends there.
  bool kept = false;
  using Kind = GatedPlace::Kind;
  switch (function) {
    case kIdentity:
      // Only the poll that asked for it names the instrument (its act).
      break;
    case kCurrentProgram: {
      const Bytes program = DecodeItemData(message);
      const auto inHand = app_.Midi().Selections().Came(true, taken);
      if (Superseded(true, taken)) break;
      kept = !EnteredEditBuffer(true, program, taken, say, fromInstrument, unfit);
      break;
    }
    case kParameterChange:
      ShowSysExOnStatusLine(s.Status, message);
      road_.QueueProgramChange(message);
      break;
    case kModeData:
      // Only the TEST that asked for it is answered by it (its act). The
      // instrument's mode it tells judges what a program change moves.
      if (fromInstrument && message.size() >= 7 && rec::Get(message, 6) < 0x10)
        app_.Midi().Selections().SetInstrumentMode(rec::Get(message, 6));
      break;
    case kSequenceData:
      // The answer to Receive Sequence Data, or data the instrument sent
      // of itself: kept for the song chooser (the wait that asked for them
      // shows it).
      s.Transfers.LastSequencerDump = message;
      break;
    case kCurrentCombi: {
      const Bytes combi = DecodeItemData(message);
      const auto inHand = app_.Midi().Selections().Came(false, taken);
      if (Superseded(false, taken)) break;
      kept = !EnteredEditBuffer(false, combi, taken, say, fromInstrument, unfit);
      break;
    }
    case kProgramBank:
    case kCombiBank: {
      const bool programs = function == kProgramBank;
      const int b = rec::Get(message, 7);
      if (fromInstrument && SlotsKept(programs, message, taken, say)) {
        kept = true;
        break;
      }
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
      // What the instrument sent is what its slots hold: none is edited.
      if (fromInstrument && receivers_.RefusedCount() == refusedBefore) SettleSlots(programs, message);
      break;
    }
    case kModeChange:
      // The instrument's panel changed its mode.
      if (fromInstrument) app_.Midi().Selections().SetInstrumentMode(rec::Get(message, 6));
      parts_.Services().SetMode(rec::Get(message, 6));
      break;
    case kGlobalData: {
      // (Decoded here only when the global data may be asked for.)
      Bytes global;
      const auto came = [&](int) {
        global = DecodeItemData(message);
        return Brought(global);
      };
      if (fromInstrument && PlacesKept("its global data", "Global data",
                                       PlacesToAsk(app_.Image(), say, Kind::Global, 0, 0, 0, came), taken, true)) {
        kept = true;
        break;
      }
      ReceiveGlobalData(message, fromInstrument);
      break;
    }
    case kDrumKitData: {
      const int what = rec::Get(message, 6);
      const TritonImage& image = app_.Image();
      if (what == 0) {
        // (The bank is decoded only when a kit it would replace may be
        // asked for.)
        Bytes kits;
        const auto kit = [&](int n) {
          if (kits.empty()) kits = DecodeBankDump(message);
          return RecordIn(kits, n, form::kDrumKit);
        };
        if (fromInstrument && PlacesKept("its drum kits", "Drum kits",
                                         PlacesToAsk(image, say, Kind::DrumKit, 0, 0, p.LastUserDrumKit, kit), taken)) {
          kept = true;
          break;
        }
        parts_.Pages().ReceiveAllDrumKitsDump(message, fromInstrument);
      } else if (what == 1) {
        const int kit = rec::Get(message, 7) + 128 * rec::Get(message, 8);
        if (kit <= p.LastUserDrumKit) {
          const Bytes record = DecodeDumpData(message);
          if (fromInstrument &&
              PlacesKept("drum kit " + Digits3(kit) + ItemNameInBrackets(record), "Drum kit " + Digits3(kit),
                         PlacesToAsk(image, say, Kind::DrumKit, 0, kit, kit, [&](int) { return Brought(record); }),
                         taken)) {
            kept = true;
            break;
          }
          parts_.Pages().ReceiveDrumKitDump(kit, record, fromInstrument);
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
      const TritonImage& image = app_.Image();
      if (what == 0x00 || what == 0x20 || what == 0x60) {
        Bytes patterns;
        const auto pattern = [&](int at) {
          if (patterns.empty()) patterns = DecodeBankDump(message);
          return RecordIn(patterns, at - p.FirstUserPattern, form::kPattern);
        };
        if (fromInstrument &&
            PlacesKept("its user patterns", "User patterns",
                       PlacesToAsk(image, say, Kind::Pattern, 0, p.FirstUserPattern,
                                   p.FirstUserPattern + p.LastUserPattern, pattern),
                       taken)) {
          kept = true;
          break;
        }
        parts_.Pages().ReceiveAllPatternsDump(message, fromInstrument);
      } else if (what == 0x40) {
        const int pattern = (rec::Get(message, 7) % 4) * 128 + rec::Get(message, 8);
        if (pattern <= p.LastUserPattern) {
          const Bytes record = DecodeDumpData(message);
          const int at = p.FirstUserPattern + pattern;
          if (fromInstrument &&
              PlacesKept("user pattern " + Digits3(pattern) + ItemNameInBrackets(record),
                         "User pattern " + Digits3(pattern),
                         PlacesToAsk(image, say, Kind::Pattern, 0, at, at, [&](int) { return Brought(record); }),
                         taken)) {
            kept = true;
            break;
          }
          parts_.Pages().ReceivePatternDump(pattern, record, fromInstrument);
        } else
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
  s.Run.ApplyingReceivedData = false;
  ShowSysExOnStatusLine(s.Status, message);
  // The act whose own request this answers goes on from it, once it is
  // stored as every dump is (or refused): nothing else steps an act.
  gathered.reset();
  if (!taken.By) return;
  reply.Stored = !kept && unfit.empty() && receivers_.RefusedCount() == refusedBefore;
  reply.Why = unfit;
  taken.By->Answered(reply);
}

bool ReceiveDispatcher::Superseded(bool programs, const Conversation::Taken& taken) {
  if (!app_.Midi().Selections().Superseded(programs, taken)) return false;
  // Asked for before the user put an item of their own into the editor (and
  // so into the instrument's edit buffer, after the request): the user's
  // item stays.
  // What it answered comes first, as in the other words of answers.
  std::string what = taken.What;
  if (!what.empty()) what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
  app_.State().Status.StatC = " " + what + ": answer not loaded, the editor holds the " +
                              (programs ? "program" : "combination") + " put into it since";
  return true;
}

bool ReceiveDispatcher::EnteredEditBuffer(bool programs, const Bytes& item, const Conversation::Taken& taken,
                                          const Say& say, bool fromInstrument, std::string& unfit) {
  if (!EnterEditBuffer) return false;
  AppState& s = app_.State();
  EditEntry entry;
  entry.Of = fromInstrument ? EditEntry::Road::Answer : EditEntry::Road::LoopBack;
  entry.Record = item;
  entry.Said = say;
  entry.Matched = taken.Matched;
  entry.What = std::string(programs ? "the program " : "the combination ") +
               TrimmedBlanksAndTabs(programs ? GetProgramName(item) : GetCombiName(item)) + " sent to the " +
               app_.Profile().ModelName;
  bool went = false;
  // (The load runs within the door's call: what it refers to lives.)
  entry.Load = [&](const EditLoadKey& key) {
    went = true;
    unfit = programs ? receivers_.ReceiveCurrentProgram(key, item, taken.By == nullptr)
                     : receivers_.ReceiveCurrentCombi(key, item, taken.By == nullptr);
    // What the editor holds now, as the selection's mark tells it.
    if (fromInstrument && unfit.empty() && (programs ? s.Edit.CurrentProgram : s.Edit.CurrentCombi) == item)
      app_.Midi().Selections().AnswerLoaded(programs, taken);
  };
  // Loaded later, once the edit a Yes writes is written (the acts it names
  // may have ended by then: they are not kept).
  Conversation::Taken later = taken;
  later.By = nullptr;
  later.Of = nullptr;
  entry.LoadLater = [this, programs, item, later](const EditLoadKey& key) { LoadUnasked(key, programs, item, later); };
  const std::string why = EnterEditBuffer(programs, std::move(entry));
  if (went || !fromInstrument) return went;
  s.Status.StatC = std::string(programs ? " Program " : " Combination ") +
                   TrimmedBlanksAndTabs(programs ? GetProgramName(item) : GetCombiName(item)) +
                   (taken.Matched ? " asked for: not loaded" : " sent unasked: not loaded") + why;
  return false;
}

bool ReceiveDispatcher::SlotsKept(bool programs, const Bytes& message, const Conversation::Taken& taken,
                                  const Say& say) {
  const int b = rec::Get(message, 7);
  const bool whole = b / 16 == 1;
  if (!whole && b / 16 != 2) return false;
  const int bank = programs ? receivers_.ProgramImageBankOf(b % 16) : receivers_.CombiImageBankOf(b % 16);
  const int number = rec::Get(message, 8);
  if (bank < 0) return false;
  const TritonImage& image = app_.Image();
  const GatedPlace::Kind slots = programs ? GatedPlace::Kind::Program : GatedPlace::Kind::Combi;
  const ModelProfile& p = app_.Profile();
  const std::string kind = programs ? (IsMossBank(p, bank) ? "MOSS program" : "program") : "combination";
  // (Decoded only when a slot it would replace may be asked for.)
  Bytes records;
  const auto decoded = [&] {
    if (records.empty()) records = DecodeDumpData(message);
    return std::string_view(records);
  };
  if (whole) {
    const int size = programs ? receivers_.ProgramBankRecordSize(bank) : receivers_.CombiBankRecordSize(bank);
    const auto slot = [&](int k) {
      decoded();
      return RecordIn(records, k, size);
    };
    const std::string bankName = ImageBankName(p, programs, bank);
    return PlacesKept("its " + bankName + " " + kind + "s", bankName + " " + kind + "s",
                      PlacesToAsk(image, say, slots, bank, 0, TritonImage::kSlots - 1, slot), taken);
  }
  const std::vector<std::string> replaced =
      PlacesToAsk(image, say, slots, bank, number, number, [&](int) { return std::optional(decoded()); });
  if (replaced.empty()) return false;
  const Bytes& record = records;
  const std::string slot = kind + " " + ImageSlotName(p, programs, bank, number);
  const std::string name = TrimmedBlanksAndTabs(programs ? GetProgramName(record) : GetCombiName(record));
  std::string shown = slot;
  shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
  return PlacesKept(slot + (name.empty() ? "" : " (" + name + ")"), shown, replaced, taken);
}

void ReceiveDispatcher::SettleSlots(bool programs, const Bytes& message) {
  const int b = rec::Get(message, 7);
  const int bank = programs ? receivers_.ProgramImageBankOf(b % 16) : receivers_.CombiImageBankOf(b % 16);
  if (bank < 0 || (b / 16 != 1 && b / 16 != 2)) return;
  TritonImage& image = app_.Image();
  const int first = b / 16 == 1 ? 0 : rec::Get(message, 8);
  const int last = b / 16 == 1 ? TritonImage::kSlots - 1 : first;
  for (int k = first; k <= last; ++k) {
    if (programs)
      image.SettleProgram(bank, k);
    else
      image.SettleCombi(bank, k);
  }
}

void ReceiveDispatcher::LoadUnasked(const EditLoadKey& key, bool programs, const Bytes& item,
                                     const Conversation::Taken& taken) {
  AppState& s = app_.State();
  const bool applying = std::exchange(s.Run.ApplyingReceivedData, true);
  const std::string unfit =
      programs ? receivers_.ReceiveCurrentProgram(key, item) : receivers_.ReceiveCurrentCombi(key, item);
  // The selection's own answer, loaded once the edit over it was written, is
  // the slot's still; any other, loaded after that write, cannot be told.
  SlotSelections& selections = app_.Midi().Selections();
  const bool own = taken.Matched && taken.Ticket != 0 && taken.Ticket == selections.Mark(programs);
  if (unfit.empty() && (programs ? s.Edit.CurrentProgram : s.Edit.CurrentCombi) == item)
    selections.AnswerLoaded(programs, own ? taken : Conversation::Taken{});
  s.Run.ApplyingReceivedData = applying;
}

bool ReceiveDispatcher::PlacesKept(const std::string& what, const std::string& shown,
                                   const std::vector<std::string>& edited, const Conversation::Taken& taken,
                                   bool pollToo) {
  const bool polled = pollToo && taken.Matched && !taken.By;
  if (edited.empty()) return false;
  AppState& s = app_.State();
  const std::string came = polled ? " asked for by the poll" : taken.Matched ? " asked for" : " sent unasked";
  if (askingPlaces_) {
    s.Status.StatC = " " + shown + came + ": not loaded while the edit is asked for";
    return true;
  }
  const bool one = edited.size() == 1;
  const std::string places = PlacesInWords(edited);
  // A bank's dump and the global data are "them".
  const bool many = what.rfind("its ", 0) == 0;
  const std::string text = "The " + app_.Profile().ModelName + " sent " + what +
                           (polled           ? ", asked for when it was polled"
                            : taken.Matched ? ", as asked"
                                            : " that no request waits for, a late answer or one it sent of itself") +
                           ": loading " +
                           (many ? "them" : "it") + " replaces " + places + ", changed in the editor since " +
                           (one ? "it" : "they") + " last came from the instrument. Load " + (many ? "them" : "it") +
                           "?\nCancel keeps " + (one ? edited.front() : std::string("those")) + " as " +
                           (one ? "it is" : "they are") + " and loads nothing of what was sent.";
  QuestionOptions options;
  options.goOn = "&Load";
  // The question runs its own event loop: what the user does while it is up
  // is the user's, not received data.
  const bool applying = std::exchange(s.Run.ApplyingReceivedData, false);
  askingPlaces_ = true;
  const bool load = app_.Ui().ShowQuestion(text, options);
  askingPlaces_ = false;
  s.Run.ApplyingReceivedData = applying;
  if (load) return false;
  s.Status.StatC = " " + shown + came + ": not loaded, the edit is kept";
  return true;
}

void ReceiveDispatcher::ReceiveGlobalData(const Bytes& message, bool fromInstrument) {
  Bytes global = DecodeItemData(message);
  TritonImage& image = app_.Image();
  if (std::string why = image.PutGlobal(std::move(global)); !why.empty()) {
    receivers_.SayRefusedDump("global data dump", why);
    return;
  }
  // Only the instrument's own data settle them (on line): the loop-back of
  // a send settles nothing (TakeOnAck does, on the ACK).
  if (fromInstrument && app_.Midi().Reaches()) image.SettleGlobal();
  image.GlobalSize = static_cast<int>(image.GlobalData().size());
  road_.UpdateFromGlobalData(image.GlobalData());
  parts_.Services().SaveGlobalToStore();
}

void ReceiveDispatcher::Refused(const Conversation::Taken& taken, std::uint64_t sentBefore) {
  if (!taken.Matched) {
    // An ERR to nothing the record still holds (its entry had left it): what
    // it refused cannot be told, but that a refusal came is said.
    ++unaskedRefusals_;
    refusalTimer_->Start(kRefusalGatherMs);
    return;
  }
  // A parameter change no act waits for: gathered with those refused close
  // to it (a slider dragged), and said with them once. What it refused is
  // named for certain only when no other request sent is owed an answer of
  // its kind.
  bool more = false;
  std::vector<std::string> mayBe = MayHaveRefused(app_.Talk(), taken.What, sentBefore, more);
  const std::string what = OneOf(mayBe, more);
  const int function = taken.Function;
  if (function == sysex::kParameterChange || function == sysex::kDrumParameterChange ||
      function == sysex::kPatternParameterChange) {
    refusedChanges_.push_back({taken.What, std::move(mayBe), more});
    refusalTimer_->Start(kRefusalGatherMs);
    return;
  }
  // Another send no act waits for (a slot written without the WRITE
  // command, a paste, a kit, pattern or global send, a selection's
  // request): said once.
  app_.Ui().ShowMessage("The " + app_.Profile().ModelName + " refused " + what + "." + WriteRefusedCause(taken));
}

std::string ReceiveDispatcher::WriteRefusedCause(const Conversation::Taken& taken) const {
  // A write into the memory refused names its likely cause; a request, a
  // parameter change, an edit buffer's or the global data's dump have others.
  return sysex::WritesIntoMemory(taken.Function) ? "\n" + MemoryProtectCause(app_.Talk().Instrument()) : std::string();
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

}  // namespace

void ReceiveDispatcher::SayGatheredRefusals() {
  refusalTimer_->Stop();
  if (refusedChanges_.empty() && unaskedRefusals_ == 0) return;
  // A drag's refusals are said once, when the last of its changes has been
  // answered (or given up on), however late the instrument answers, and the
  // control has been let go, however long it was held still.
  if (!refusedChanges_.empty() && (app_.Talk().ParameterChangeOwed() || (Held && Held()))) {
    refusalTimer_->Start(kRefusalGatherMs);
    return;
  }
  // Each change named once, with how many of it were refused, in the order
  // first refused.
  std::vector<std::pair<std::string, int>> counted;
  // What the refusals may have been besides the changes that took them: when
  // that names a change none took (an answer before it may have been lost),
  // the refusals are said as one of those; else counted by what took them.
  std::vector<std::string> mayBe;
  bool more = false, elsewhere = false;
  for (const RefusedChange& r : refusedChanges_) {
    more = more || r.More;
    for (const std::string& name : r.MayBe)
      if (std::find(mayBe.begin(), mayBe.end(), name) == mayBe.end()) mayBe.push_back(name);
  }
  for (const std::string& name : mayBe)
    elsewhere = elsewhere || std::none_of(refusedChanges_.begin(), refusedChanges_.end(),
                                          [&name](const RefusedChange& r) { return r.What == name; });
  for (const RefusedChange& r : refusedChanges_) {
    const std::string& what = r.What;
    auto it = std::find_if(counted.begin(), counted.end(), [&what](const auto& c) { return c.first == what; });
    if (it == counted.end())
      counted.emplace_back(what, 1);
    else
      ++it->second;
  }
  const std::size_t refusals = refusedChanges_.size();
  refusedChanges_.clear();
  const std::string model = "The " + app_.Profile().ModelName;
  std::string text;
  if (elsewhere || more) {
    text = model + " refused " +
           (refusals == 1 ? std::string() : std::to_string(refusals) + " parameter changes, each ") +
           OneOf(mayBe, more) + ".";
  } else if (!counted.empty()) {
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

}  // namespace pel
