#include "midi/place_sends.h"

#include "app/application.h"
#include "app/sent_acts.h"
#include "app/store_writes.h"
#include "app/triton_image.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"

namespace pel {

namespace {

// The dump told back to the receive side, as its loop-back would have
// been: stored, said, and the store written; it settles nothing.
void LoopBack(Application& app, const Bytes& dump) {
  if (const auto& back = app.Midi().Hooks.LoopBack) back(dump);
}

// What the place holds now.
const Bytes& Held(Application& app, HeldPlace place, int number) {
  const TritonImage& image = app.Image();
  switch (place) {
    case HeldPlace::DrumKit: return image.DrumKit(number);
    case HeldPlace::Pattern: return image.Pattern(app.Profile().FirstUserPattern + number);
    case HeldPlace::Global: break;
  }
  return image.GlobalData();
}

// The store keeps the place as the editor holds it, through the program's
// store writer (the transfers' StoreWrites for a kit or a pattern, the
// receive side's for the global data).
void Store(Application& app, HeldPlace place, int number) {
  StoreOwed owed;
  switch (place) {
    case HeldPlace::DrumKit: owed.DrumKits.insert(number); break;
    case HeldPlace::Pattern: owed.Patterns.insert(number); break;
    case HeldPlace::Global: app.Receive().Parts().Services().SaveGlobalToStore(); return;
  }
  app.Transfer().Store().WriteOwed(owed);
}

SendPlace SendPlaceOf(HeldPlace place) {
  switch (place) {
    case HeldPlace::DrumKit: return SendPlace::DrumKit;
    case HeldPlace::Pattern: return SendPlace::Pattern;
    case HeldPlace::Global: break;
  }
  return SendPlace::Global;
}

}  // namespace

// TakeOnAck; `kept`: a send of what the editor holds, stored as it went.
static bool Take(Application& app, const PlaceWrite& write, bool kept) {
  const ModelProfile& p = app.Profile();
  const int n = write.Number;
  // A change the user made while the answer was owed is not what the
  // instrument took: it stays, and stays edited.
  const Bytes& now = Held(app, write.Place, n);
  if (now != write.Held && now != write.Record) return false;
  // (A send of what the editor holds wrote its store when it went: a place
  // that still holds it has nothing to take.)
  if (!kept || now != write.Record) switch (write.Place) {
    case HeldPlace::DrumKit: LoopBack(app, sysex::DrumKitSlotDump(p, write.Record, n)); break;
    case HeldPlace::Pattern: LoopBack(app, sysex::PatternSlotDump(p, write.Record, n)); break;
    case HeldPlace::Global: LoopBack(app, sysex::GlobalDump(p, write.Record)); break;
  }
  // The place holds what the instrument acknowledged. Where nothing could
  // answer (off line, no output) the editor took it alone: it stays changed.
  if (Held(app, write.Place, n) != write.Record) return false;
  if (!app.Midi().Reaches()) return true;
  TritonImage& image = app.Image();
  switch (write.Place) {
    case HeldPlace::DrumKit: image.SettleDrumKit(n); break;
    case HeldPlace::Pattern: image.SettlePattern(p.FirstUserPattern + n); break;
    case HeldPlace::Global: image.SettleGlobal(); break;
  }
  return true;
}

bool TakeOnAck(Application& app, const PlaceWrite& write) { return Take(app, write, false); }

bool SendHeldPlace(Application& app, HeldPlace place, int number) {
  const ModelProfile& p = app.Profile();
  const SendPlace to = SendPlaceOf(place);
  PlaceWrite write{place, number, Held(app, place, number), {}};
  write.Held = write.Record;
  SentActs::Act act = app.Sends().EditorKeeps(SendPlaceName(p, to, 0, number));
  // The global settings are no memory the Memory Protect guards.
  act.IntoMemory = place != HeldPlace::Global;
  act.Acknowledged = [&app, write] { Take(app, write, true); };
  // The dump goes without its loop-back: the editor takes it on the ACK.
  bool sent = false;
  const bool waits = app.Sends().Send(std::move(act), [&] {
    MidiSender& midi = app.Midi();
    switch (place) {
      case HeldPlace::DrumKit: sent = midi.SendDrumKitSlot(write.Record, number, false); break;
      case HeldPlace::Pattern: sent = midi.SendPatternSlot(write.Record, number, false); break;
      case HeldPlace::Global: sent = midi.SendGlobalDump(write.Record, false); break;
    }
  });
  // The store keeps what the editor keeps, whatever the instrument answers.
  if (sent) Store(app, place, number);
  // Nothing to answer it (off line, no output): taken at once, still edited.
  if (sent && !waits) Take(app, write, true);
  return sent;
}

}  // namespace pel
