// Preloaded (LD_PRELOAD) into the program or the bare window: starts with the
// QApplication, presses the start-up window's start button as soon as it is
// enabled (and a message window's OK), notes when a main window is first
// shown, and 5 s after the start writes its figures to the file PEL_PROBE_OUT
// and quits the application:
//   shown_ms N   from the start to the first main window shown
//   work_ms N    the time the program was busy (not waiting in its event
//                loop) from the start until 200 ms after that, the probe's own
//                polling left out: its start-up work, without the waits of the
//                start-up window's pacing
//   rss_kb N     resident memory at the end
//   window NAME  each top-level window shown at the end
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr qint64 kSettleNs = 200'000'000;  // counted after the main window is shown

QElapsedTimer& Clock() {
  static QElapsedTimer clock;
  return clock;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct Figures {
  qint64 shownMs = -1;
  qint64 shownNs = -1;
  qint64 awakeNs = 0;  // the start of the current busy stretch; -1 while waiting
  qint64 busyNs = 0;
  qint64 probeNs = 0;  // the probe's own polling inside the busy stretches
  bool counting = true;
};

void Probe() {
  Clock().start();
  auto* f = new Figures;
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
    QObject::connect(d, &QAbstractEventDispatcher::awake, [f] {
      if (f->awakeNs < 0) f->awakeNs = Clock().nsecsElapsed();
    });
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [f] {
      const qint64 now = Clock().nsecsElapsed();
      if (f->counting && f->awakeNs >= 0) f->busyNs += now - f->awakeNs;
      f->awakeNs = -1;
      if (f->shownNs >= 0 && now - f->shownNs >= kSettleNs) f->counting = false;
    });
  }
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, [f] {
    const qint64 begin = Clock().nsecsElapsed();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const char* name = w->metaObject()->className();
      if (std::strcmp(name, "pel::intr") == 0 && w->isVisible()) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
          if (b->isEnabled() && b->isVisible() && b->text() == "Start") {
            f->probeNs -= Clock().nsecsElapsed() - begin;  // the click is the program's work
            b->click();
            f->probeNs += Clock().nsecsElapsed() - begin;
          }
      }
      // A message window (on these machines: no MIDI interface) is answered
      // as the user would, with its first button.
      if (std::strcmp(name, "pel::Mesx") == 0 && w->isVisible()) {
        const auto buttons = w->findChildren<QPushButton*>();
        if (!buttons.isEmpty()) buttons.front()->click();
      }
      if (f->shownMs < 0 && w->isVisible() && qobject_cast<QMainWindow*>(w)) {
        f->shownMs = Clock().elapsed();
        f->shownNs = Clock().nsecsElapsed();
      }
    }
    if (f->counting) f->probeNs += Clock().nsecsElapsed() - begin;
  });
  poll->start(5);
  QTimer::singleShot(5000, QCoreApplication::instance(), [f] {
    const char* out = std::getenv("PEL_PROBE_OUT");
    if (out) {
      std::ofstream file(out);
      file << "shown_ms " << f->shownMs << "\nwork_ms " << (f->busyNs - f->probeNs) / 1000000 << "\nrss_kb "
           << ResidentKb() << "\n";
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) file << "window " << w->metaObject()->className() << "\n";
    }
    QCoreApplication::quit();
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Probe)
