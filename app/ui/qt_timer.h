// Timer over QTimer, for the running program.
#pragma once

#include <QTimer>

#include "app/timer.h"

namespace pel {

class QtTimer : public Timer {
 public:
  QtTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (OnTick) OnTick();
    });
  }
  void Start(int intervalMs) override { timer_.start(intervalMs); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }
  int Interval() const override { return timer_.interval(); }

 private:
  QTimer timer_;
};

inline TimerFactory QtTimerFactory() {
  return [] { return std::unique_ptr<Timer>(new QtTimer()); };
}

}  // namespace pel
