// Hands what RtMidi receives on its own thread over to the program's (Qt's)
// thread: every arrival posts one DrainInbox to the event loop.
#pragma once

#include <QObject>

#include "midi/rtmidi/rtmidi_system.h"

namespace pel {

class QtMidiPump : public QObject {
 public:
  explicit QtMidiPump(RtMidiSystem& system, QObject* parent = nullptr) : QObject(parent), system_(system) {
    system_.SetWake([this] { QMetaObject::invokeMethod(this, [this] { system_.DrainInbox(); }, Qt::QueuedConnection); });
  }
  // After this no call is posted any more, and posted ones are dropped.
  ~QtMidiPump() override { system_.SetWake(nullptr); }

 private:
  RtMidiSystem& system_;
};

}  // namespace pel
