// Moving the time the conversation's deadlines count by, in tests: an
// application made without timers runs on a manual clock.
#pragma once

#include <cstdint>

#include "app/application.h"
#include "app/conversation.h"

namespace pel::test {

// Moves the clock `ms` on and runs what falls due by then (deadlines, late
// entries dropped, held messages sent).
inline void Elapse(Application& app, std::int64_t ms) {
  if (auto* clock = dynamic_cast<ManualClock*>(&app.Time())) clock->Advance(ms);
  app.Talk().RunDue();
}

// Moves the clock past every deadline now running (one pass: what the
// endings send starts deadlines of its own).
inline void PastDeadlines(Application& app) {
  std::int64_t latest = 0;
  for (const Conversation::Entry& e : app.Talk().Entries())
    if (!e.Held && !e.Expired && e.Deadline > latest) latest = e.Deadline;
  const std::int64_t now = app.Time().NowMs();
  Elapse(app, latest > now ? latest - now : 0);
}

}  // namespace pel::test
