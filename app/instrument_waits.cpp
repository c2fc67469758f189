#include "app/instrument_waits.h"

#include "app/model_profile.h"

namespace pel {

InstrumentWaits::InstrumentWaits(const ModelProfile& profile, Prompts& prompts,
                                 const std::function<std::unique_ptr<Timer>()>& timers)
    : profile_(profile), prompts_(prompts) {
  for (int i = 0; i < kWaitKinds; ++i) {
    const auto wait = static_cast<WaitFor>(i);
    Slot& slot = slots_[Index(wait)];
    slot.timer = timers ? timers() : std::make_unique<ManualTimer>();
    Timer* timer = slot.timer.get();
    slot.timer->OnTick = [this, wait, timer] {
      const int ms = timer->Interval();
      End(wait, NoAnswer(ms));
    };
  }
}

std::string InstrumentWaits::Instrument() const { return "the " + profile_.ModelName; }

std::string InstrumentWaits::NoAnswer(int ms) const {
  return Instrument() + " did not answer within " + std::to_string((ms + 999) / 1000) + " s";
}

bool InstrumentWaits::Start(WaitFor wait, WaitEnding ending, int ms) {
  if (wait == WaitFor::kCount || (!ending.Words && !ending.Ask)) return false;
  if (Waiting(wait)) End(wait, "it was asked again before " + Instrument() + " answered");
  Slot& slot = slots_[Index(wait)];
  slot.ending = std::move(ending);
  slot.waiting = true;
  ++started_;
  slot.timer->Start(ms);
  return true;
}

bool InstrumentWaits::Waiting(WaitFor wait) const {
  return wait != WaitFor::kCount && slots_[Index(wait)].waiting;
}

WaitEnding InstrumentWaits::Clear(WaitFor wait) {
  Slot& slot = slots_[Index(wait)];
  slot.timer->Stop();
  slot.waiting = false;
  WaitEnding ending = std::move(slot.ending);
  slot.ending = {};
  return ending;
}

bool InstrumentWaits::Answered(WaitFor wait) {
  if (!Waiting(wait)) return false;
  Clear(wait);
  ++answered_;
  return true;
}

void InstrumentWaits::End(WaitFor wait, const std::string& why) {
  if (!Waiting(wait)) return;
  // Out of the slot first: what the ending closes may report the window
  // closed, and finds nothing waiting.
  const WaitEnding ending = Clear(wait);
  ++said_;
  if (ending.Close) ending.Close();
  if (ending.Ask) {
    ending.Ask(why);
    return;
  }
  prompts_.ShowMessage(ending.Words(why));
}

void InstrumentWaits::Drop(WaitFor wait) {
  if (!Waiting(wait)) return;
  Clear(wait);
  ++dropped_;
}

void InstrumentWaits::WindowClosed(WindowId window) {
  if (window == WindowId::kCount) return;
  for (int i = 0; i < kWaitKinds; ++i) {
    const auto wait = static_cast<WaitFor>(i);
    if (Waiting(wait) && slots_[Index(wait)].ending.Window == window)
      End(wait, "it was cancelled before " + Instrument() + " answered");
  }
}

}  // namespace pel
