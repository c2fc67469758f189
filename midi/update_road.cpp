/*
 * Takes parameter changes for programs, drum kits and patterns and applies them to the pages, one
 * message after another. Queueing only stores the message and starts that kind's timer; the
 * timer's tick then drains the queue, so the caller returns before the change is applied. Draining
 * cuts the body out of the message and hands it to the matching update method, which raises the
 * ApplyingReceivedData flag around the page call. The queues live in the application state, while
 * the three timers belong to this object.
 */
#include "midi/update_road.h"

#include "app/application.h"
#include "app/list_routines.h"

namespace pel {
namespace {

constexpr int kTimerIntervalMs = 1;

}  // namespace

UpdateRoad::UpdateRoad(Application& app, ReceiveParts& parts)
    : app_(app), parts_(parts), parTmr_(app.MakeTimer()), dmParTmr_(app.MakeTimer()), arParTmr_(app.MakeTimer()) {
  parTmr_->OnTick = [this] { Drain(Kind::Program); };
  dmParTmr_->OnTick = [this] { Drain(Kind::DrumKit); };
  arParTmr_->OnTick = [this] { Drain(Kind::Pattern); };
}

void UpdateRoad::QueueProgramChange(const Bytes& message) {
  app_.State().Queues.ProgramChanges.push_back(message);
  parTmr_->Start(kTimerIntervalMs);
}

void UpdateRoad::QueueDrumKitChange(const Bytes& message) {
  app_.State().Queues.DrumKitChanges.push_back(message);
  dmParTmr_->Start(kTimerIntervalMs);
}

void UpdateRoad::QueuePatternChange(const Bytes& message) {
  app_.State().Queues.PatternChanges.push_back(message);
  arParTmr_->Start(kTimerIntervalMs);
}

void UpdateRoad::Drain(Kind kind) {
  AppState& s = app_.State();
  Timer* timer = kind == Kind::Program ? parTmr_.get() : kind == Kind::DrumKit ? dmParTmr_.get() : arParTmr_.get();
  std::deque<Bytes>& queue = kind == Kind::Program   ? s.Queues.ProgramChanges
                             : kind == Kind::DrumKit ? s.Queues.DrumKitChanges
                                                     : s.Queues.PatternChanges;
  // Stopped before the loop, so a message queued later starts the timer afresh. If one arrives
  // during the loop, the extra tick finds an empty queue and does nothing.
  timer->Stop();
  // Changes queued while this runs are drained here too.
  while (!queue.empty()) {
    // Taken off the queue before it is applied, so a change queued meanwhile cannot disturb it and
    // no nested drain can apply it twice.
    const Bytes message = std::move(queue.front());
    queue.pop_front();
    const int whole = kind == Kind::Program   ? kProgramChangeLength
                      : kind == Kind::DrumKit ? kDrumKitChangeLength
                                              : kPatternChangeLength;
    // A message that is too short is dropped before the status line or the flag is touched, and
    // the loop goes on with the next.
    if (message.size() < static_cast<std::size_t>(whole)) continue;  // never read past its end
    ShowSysExOnStatusLine(s.Status, message);
    s.Run.ApplyingReceivedData = true;
    switch (kind) {
      case Kind::Program:
        UpdateFromParameterChange(rec::Mid(message, 6, kProgramBodyLength));
        break;
      // A change the instrument made to a place that was as it sent it
      // leaves it so: the place holds nothing the instrument does not.
      case Kind::DrumKit: {
        const Bytes body = rec::Mid(message, 6, kDrumKitBodyLength);
        const int kit = rec::Get(body, 1);
        // Must be asked before the update, because the answer decides afterwards whether the kit
        // is settled; a kit already edited stays unsettled.
        const bool edited = app_.Image().DrumKitEdited(kit);
        UpdateFromDrumParameterChange(body);
        if (!edited) app_.Image().SettleDrumKit(kit);
        break;
      }
      case Kind::Pattern: {
        const Bytes body = rec::Mid(message, 6, kPatternBodyLength);
        // The number comes in two parts of base 128, counted from the first user pattern: values 1
        // and 5 give FirstUserPattern + 133.
        const int pattern = app_.Profile().FirstUserPattern + 128 * rec::Get(body, 2) + rec::Get(body, 3);
        const bool edited = app_.Image().PatternEdited(pattern);
        UpdateFromPatternParameterChange(body);
        if (!edited) app_.Image().SettlePattern(pattern);
        break;
      }
    }
    s.Run.ApplyingReceivedData = false;
  }
}

// On an LE profile the change is dropped here, whereas UpdateFromSentParameterChange routes it on
// every profile.
void UpdateRoad::UpdateFromParameterChange(const Bytes& body) {
  app_.RunFlags().ApplyingReceivedData = true;
  if (!app_.Profile().IsLE()) RouteParameterChange(body);
  app_.RunFlags().ApplyingReceivedData = false;
}

void UpdateRoad::UpdateFromSentParameterChange(const Bytes& body) {
  app_.RunFlags().ApplyingReceivedData = true;
  RouteParameterChange(body);
  app_.RunFlags().ApplyingReceivedData = false;
}

void UpdateRoad::UpdateFromDrumParameterChange(const Bytes& body) {
  app_.RunFlags().ApplyingReceivedData = true;
  parts_.Pages().ApplyDrumKitParameterChange(body);
  app_.RunFlags().ApplyingReceivedData = false;
}

void UpdateRoad::UpdateFromPatternParameterChange(const Bytes& body) {
  app_.RunFlags().ApplyingReceivedData = true;
  parts_.Pages().ApplyPatternParameterChange(body);
  app_.RunFlags().ApplyingReceivedData = false;
}

void UpdateRoad::UpdateFromGlobalData(const Bytes& global) {
  app_.RunFlags().ApplyingReceivedData = true;
  ApplyGlobalCategoryNames(app_.Profile(), global);
  parts_.Windows().DisplayGlobals(global);
  app_.RunFlags().ApplyingReceivedData = false;
}

// The mode number in the body picks the page; a short body or a mode other than these three
// changes nothing.
void UpdateRoad::RouteParameterChange(const Bytes& body) {
  if (body.size() < static_cast<std::size_t>(kProgramBodyLength)) return;
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = rec::Get(body, 1);
  if (mode == m.CombiEdit)
    parts_.Pages().UpdateCombi(body);
  else if (mode == m.ProgramEdit)
    parts_.Pages().UpdateProgram(body);
  else if (mode == m.Sequencer)
    parts_.Pages().UpdateSeq(body);
}

}  // namespace pel
