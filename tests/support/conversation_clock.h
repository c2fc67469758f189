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
    if (!e.Held() && !e.Overdue() && e.Deadline > latest) latest = e.Deadline;
  const std::int64_t now = app.Time().NowMs();
  Elapse(app, latest > now ? latest - now : 0);
}

// Moves the clock past the time every entry whose deadline has passed keeps
// its place (its late answer no longer awaited), so that the messages held
// behind it go out and a new one of its kind is sent at once.
inline void PastLate(Application& app) {
  std::int64_t latest = 0;
  for (const Conversation::Entry& e : app.Talk().Entries())
    if (!e.Held() && e.Overdue() && e.DropAt > latest) latest = e.DropAt;
  const std::int64_t now = app.Time().NowMs();
  Elapse(app, latest > now ? latest - now : 0);
}

// A wait timed out and forgotten: past every deadline running now, then past
// the time the expired entries linger.
inline void PastDeadlinesAndLate(Application& app) {
  PastDeadlines(app);
  PastLate(app);
}

}  // namespace pel::test
