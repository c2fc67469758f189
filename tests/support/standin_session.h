// An application on line to an in-process instrument stand-in. The stand-in's
// replies wait in a queue until Pump() hands them to the receive side, as the
// MIDI input would deliver them one event at a time.
#pragma once

#include <deque>

#include "app/application.h"
#include "app/prompts.h"
#include "support/instrument_standin.h"
#include "support/test_paths.h"

namespace pel::test {

class StandInSession {
 public:
  // timers: the program's own (Qt timers on the steady clock, as the running
  // program has them); none: manual timers on a manual clock.
  explicit StandInSession(int model = kModelTriton, bool extreme = false, TimerFactory timers = {});

  // Delivers the queued replies, and those they cause, until none is left.
  // Returns how many were delivered.
  int Pump();
  // The stand-in's next answer, given to the program alone.
  void DeliverOne();
  // Takes the answers the stand-in made so far out of the queue (they come
  // later, or never), and gives such answers to the program in order.
  std::vector<Bytes> HoldAnswers();
  void Give(const std::vector<Bytes>& answers);
  // The messages the program sent with this function byte.
  std::vector<Bytes> SentWith(int function) const;
  // From now on each reply is given to the program as the stand-in makes it,
  // within the send that caused it; none waits for Pump().
  void AnswerAtOnce();

  TempDir dir;
  RecordingPrompts prompts;
  Application app;
  InstrumentStandIn standIn;
  StandInOutput link;
  std::deque<Bytes> replies;
};

}  // namespace pel::test
