// Timers behind a small interface: the windows use Qt timers, tests use
// ManualTimer and tick it by hand.
#pragma once

#include <functional>
#include <memory>

namespace pel {

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void Start(int intervalMs) = 0;  // (re)starts with this interval
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  virtual int Interval() const = 0;
  std::function<void()> OnTick;
};

using TimerFactory = std::function<std::unique_ptr<Timer>()>;

class ManualTimer : public Timer {
 public:
  void Start(int intervalMs) override {
    interval_ = intervalMs;
    active_ = true;
  }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  int Interval() const override { return interval_; }
  // Fires one tick when the timer runs. Returns whether it fired.
  bool Tick() {
    if (!active_) return false;
    if (OnTick) OnTick();
    return true;
  }

 private:
  bool active_ = false;
  int interval_ = 0;
};

}  // namespace pel
