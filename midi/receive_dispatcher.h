// The single entry for system-exclusive messages: what the instrument input
// hands on and every dump the program loops back. It checks that a message
// comes from the instrument and is whole, switches on the function byte,
// passes dumps to their receivers, queues parameter changes for the update
// road, and answers the acknowledgement protocol.
#pragma once

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/timer.h"
#include "app/conversation.h"
#include "app/instrument_waits.h"
#include "midi/edit_entry.h"
#include "midi/dump_receivers.h"
#include "midi/receive_links.h"
#include "midi/update_road.h"

namespace pel {

class Application;
struct Say;

class ReceiveDispatcher {
 public:
  explicit ReceiveDispatcher(Application& app, const ReceiveLinks& links = {});
  ReceiveDispatcher(const ReceiveDispatcher&) = delete;
  ReceiveDispatcher& operator=(const ReceiveDispatcher&) = delete;

  // Plugs in the parts of the program the receive side calls: all four, or
  // one at a time through Parts() (PlugPages, PlugWindows, ...).
  void Plug(const ReceiveLinks& links) { parts_.Plug(links); }

  // Where a message comes from: the instrument (its MIDI input), or the
  // program itself (the loop-back of a dump it sent).
  enum class Source { Instrument, Program };

  // Handles one message. A step may enter again through the loop-back of a
  // dump it sends; the inner call is handled completely first. Only what the
  // instrument sent answers an act: the receivers store what it carries,
  // then the act whose entry of the conversation took it is given it
  // (Asker::Answered), the one road from an answer to its act.
  // `arrivedAt`: when the instrument's message came (Conversation::Take); by
  // default, now.
  void ReceiveSysEx(const Bytes& message, Source from = Source::Instrument,
                    std::int64_t arrivedAt = Conversation::kNow);

  // True for a message the dispatcher takes: F0 42 3n with the profile's model
  // id, or a universal identity reply; whole (ends with F7) and long enough for
  // every field its function byte says it carries.
  bool Accepts(const Bytes& message) const;

  // The refusals of parameter changes no act waits for are gathered while
  // they come close together (a slider dragged over values the instrument
  // refuses) and said once, kRefusalGatherMs after the last.
  static constexpr int kRefusalGatherMs = 400;
  Timer& RefusalTimer() { return *refusalTimer_; }
  // Whether the user still holds a control down (a slider's thumb dragged
  // and held still): a drag's refusals are said once it is let go. Empty:
  // nothing is held.
  std::function<bool()> Held;
  // The door of the program (`programs`) or combination edit buffer
  // (EditBufferDocument::Enter): a current item, received or looped back,
  // goes in only through it, with the say its request carries; "" when it
  // went in, else the words that follow "not loaded" on the status line.
  std::function<std::string(bool programs, EditEntry entry)> EnterEditBuffer;

  UpdateRoad& Road() { return road_; }
  DumpReceivers& Receivers() { return receivers_; }
  ReceiveParts& Parts() { return parts_; }

 private:
  // An ERR no act waits for: the refusal of a parameter change is gathered
  // with those close to it; another is said once, naming it; one that
  // answered nothing in the record is said as such.
  // `sentBefore`: the newest entry whose request had gone out when the ERR
  // came (what was sent after it cannot be what it refused).
  void Refused(const Conversation::Taken& taken, std::uint64_t sentBefore);
  // "\n" and the likely cause of a refusal of a write into the memory
  // (MemoryProtectCause); "" for a refusal of anything else.
  std::string WriteRefusedCause(const Conversation::Taken& taken) const;
  // The global data, settled when they are the instrument's own.
  void ReceiveGlobalData(const Bytes& message, bool fromInstrument);
  // A current item's answer to a request sent before the user put an item of
  // their own into the editor: not loaded, said on the status line.
  bool Superseded(bool programs, const Conversation::Taken& taken);
  // A current item, received (`fromInstrument`) or looped back, passes the
  // edit buffer's door (EnterEditBuffer) with `say`, the say its request
  // carries: loaded when the door lets it in (`unfit`: why the editor did
  // not take it), else kept out, said on the status line for one the
  // instrument sent. True when it went in.
  bool EnteredEditBuffer(bool programs, const Bytes& item, const Conversation::Taken& taken, const Say& say,
                         bool fromInstrument, std::string& unfit);
  // Loads a current item, as its dump loads it, with the door's key; the
  // selection's own answer (taken as `taken`) is loaded as that answer.
  void LoadUnasked(const EditLoadKey& key, bool programs, const Bytes& item, const Conversation::Taken& taken);
  // The question of the gate over the image's places: a program or
  // combination bank or slot, drum kit, pattern or global data dump over
  // places the rule asks for (midi/say_gate.h PlacesToAsk: edited since the
  // instrument's, and not covered as they are now by the say its request
  // carries; none: no request takes it, or one that carries no say, such as
  // a kit's Receive or the poll's request for the global data): the user is
  // asked whether to load it ("Load" or Cancel), whoever asked for it. True when the places stay
  // and nothing of the dump is loaded, said on the status line (the act
  // that asked for it ends there).
  // `what`: the dump as the question names it ("drum kit 002 (Kick Kit)");
  // `shown`: as the status line names it ("Drum kit 002"); `edited`: the
  // places it would replace, named ("drum kit 002 Kick Kit"), none: it loads.
  // `pollToo`: the global data, which the poll asks for: so named.
  bool PlacesKept(const std::string& what, const std::string& shown, const std::vector<std::string>& edited,
                  const Conversation::Taken& taken, bool pollToo = false);
  // A program or combination bank or slot dump (4Ch/4Dh) over slots the
  // rule asks for under `say` (PlacesToAsk): PlacesKept, one question for
  // the dump.
  bool SlotsKept(bool programs, const Bytes& message, const Conversation::Taken& taken, const Say& say);
  // The slots of a bank or slot dump the instrument sent, taken: settled.
  void SettleSlots(bool programs, const Bytes& message);
  // Says the refusals gathered, once.
  void SayGatheredRefusals();

  Application& app_;
  ReceiveParts parts_;
  UpdateRoad road_;
  DumpReceivers receivers_;
  std::unique_ptr<Timer> refusalTimer_;
  // The names of the refused changes, in the order refused.
  // Each with the changes it may have been (itself first) where others were
  // owed an answer when it came.
  struct RefusedChange {
    std::string What;
    std::vector<std::string> MayBe;
    bool More = false;
  };
  std::vector<RefusedChange> refusedChanges_;
  // ERRs that answered no entry (theirs had left the record).
  int unaskedRefusals_ = 0;
  // While the question of PlacesKept is up: another such dump is not loaded
  // under it.
  bool askingPlaces_ = false;
};

}  // namespace pel
