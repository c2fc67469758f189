// Preloaded (LD_PRELOAD) into the program or the bare window: starts with the
// QApplication, presses the start-up window's start button as soon as it is
// enabled (and a message window's OK), notes when a main window is first shown, and 5 s after the start
// writes its figures to the file PEL_PROBE_OUT ("shown_ms N", "rss_kb N") and
// quits the application.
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

void Probe() {
  Clock().start();
  auto* shownMs = new qint64(-1);
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, [shownMs] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      const char* name = w->metaObject()->className();
      if (std::strcmp(name, "pel::intr") == 0 && w->isVisible()) {
        for (QPushButton* b : w->findChildren<QPushButton*>())
          if (b->isEnabled() && b->isVisible() && b->text() == "Start") b->click();
      }
      // A message window (on these machines: no MIDI interface) is answered
      // as the user would, with its first button.
      if (std::strcmp(name, "pel::Mesx") == 0 && w->isVisible()) {
        const auto buttons = w->findChildren<QPushButton*>();
        if (!buttons.isEmpty()) buttons.front()->click();
      }
      if (*shownMs < 0 && w->isVisible() && qobject_cast<QMainWindow*>(w)) *shownMs = Clock().elapsed();
    }
  });
  poll->start(5);
  QTimer::singleShot(5000, QCoreApplication::instance(), [shownMs] {
    const char* out = std::getenv("PEL_PROBE_OUT");
    if (out) {
      std::ofstream f(out);
      f << "shown_ms " << *shownMs << "\nrss_kb " << ResidentKb() << "\n";
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) f << "window " << w->metaObject()->className() << "\n";
    }
    QCoreApplication::quit();
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Probe)
