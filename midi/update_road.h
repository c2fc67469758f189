// The one road by which a parameter change reaches the program's own data,
// whether the user made it or the instrument sent it. Received changes wait in
// three first-in first-out queues, each drained by its own 1 ms timer, so the
// MIDI input returns at once and a burst of changes is applied in order.
#pragma once

#include <memory>

#include "app/bytes.h"
#include "app/timer.h"
#include "midi/receive_links.h"

namespace pel {

class Application;

class UpdateRoad {
 public:
  UpdateRoad(Application& app, ReceiveParts& parts);
  UpdateRoad(const UpdateRoad&) = delete;
  UpdateRoad& operator=(const UpdateRoad&) = delete;

  // Queue a whole received message (41h, 53h, 6Dh) and start its timer.
  void QueueProgramChange(const Bytes& message);
  void QueueDrumKitChange(const Bytes& message);
  void QueuePatternChange(const Bytes& message);

  // Apply one change body with ApplyingReceivedData set (and cleared after,
  // also when it was set before).
  // 41h body: on every model but the Triton LE, to the page of its mode.
  void UpdateFromParameterChange(const Bytes& body);
  // A 41h change the editor sent itself: to the page of its mode on every
  // model. The Triton LE does not send its changes back, so this is the only
  // way its edit buffer and views follow the user's edits.
  void UpdateFromSentParameterChange(const Bytes& body);
  // 53h and 6Dh bodies: to the drum kit and pattern models, on every model.
  void UpdateFromDrumParameterChange(const Bytes& body);
  void UpdateFromPatternParameterChange(const Bytes& body);
  // Global data: the category names (and the Global Settings window).
  void UpdateFromGlobalData(const Bytes& global);

  // Hands a 41h body to the update member of the page its mode byte names:
  // combination edit, program edit or sequencer; any other mode updates nothing.
  void RouteParameterChange(const Bytes& body);

  // The main window's timers ParTmr, DmParTmr and ArParTmr.
  Timer& ParTmr() { return *parTmr_; }
  Timer& DmParTmr() { return *dmParTmr_; }
  Timer& ArParTmr() { return *arParTmr_; }

  // Lengths of the whole messages and of the bodies they carry from byte 6.
  static constexpr int kProgramChangeLength = 13, kProgramBodyLength = 7;
  static constexpr int kDrumKitChangeLength = 12, kDrumKitBodyLength = 6;
  static constexpr int kPatternChangeLength = 15, kPatternBodyLength = 9;

 private:
  enum class Kind { Program, DrumKit, Pattern };
  void Drain(Kind kind);

  Application& app_;
  ReceiveParts& parts_;
  std::unique_ptr<Timer> parTmr_, dmParTmr_, arParTmr_;
};

}  // namespace pel
