#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "app/ui/qt_timer.h"
#include "shell/ui/startup_windows.h"
#include "support/test_paths.h"

#include <thread>

namespace pel {
namespace {

TEST(ModelSel, MustBeAnswered) {
  Model_sel chooser;
  EXPECT_EQ(chooser.windowTitle(), "Select Triton Model");
  EXPECT_EQ(chooser.SSCommand1[0]->text(), "Triton KBD");
  EXPECT_EQ(chooser.SSCommand1[4]->text(), "Triton Extreme");
  chooser.show();
  EXPECT_FALSE(chooser.close());  // refused
  QTest::keyClick(&chooser, Qt::Key_Escape);
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_TRUE(chooser.MustAnswer());
  chooser.SSCommand1[4]->click();
  EXPECT_FALSE(chooser.MustAnswer());
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(chooser.Chosen(), 4);
}

TEST(ModelSel, AskWaitsForAButton) {
  Model_sel chooser;
  QTimer::singleShot(0, [&] {
    chooser.reject();  // Esc or the close box: still asking
    QTimer::singleShot(0, [&] { chooser.SSCommand1[1]->click(); });
  });
  const ModelChoice c = chooser.Ask();
  EXPECT_EQ(c.code, kModelTritonRack);
  EXPECT_FALSE(c.extreme);
}

TEST(Intr, StepsThroughLoadingAndOffersTheStartButton) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTritonStudio, true);
  auto timer = std::make_unique<ManualTimer>();
  ManualTimer* t = timer.get();
  auto steps = std::make_unique<StartupSteps>(std::move(timer));
  std::vector<std::string> log;
  steps->LoadWorkingData = [&] { log.push_back("store"); };
  steps->LoadPicturesAndMainWindow = [&] { log.push_back("main"); };
  steps->OpenMidiPorts = [&] { log.push_back("ports"); };
  auto* w = new intr(app, std::move(steps));
  w->setAttribute(Qt::WA_DeleteOnClose);
  bool started = false;
  w->OnStart = [&] { started = true; };
  w->show();
  EXPECT_EQ(w->ModLab->text(), "Triton Extreme");
  EXPECT_TRUE(w->Labver->text().startsWith("Version "));
  EXPECT_FALSE(w->StartButton->isEnabled());
  for (int i = 0; i < 7; ++i) t->Tick();
  EXPECT_FALSE(w->StartButton->isEnabled());
  t->Tick();
  EXPECT_TRUE(w->StartButton->isEnabled());
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"store", "main", "ports"}));
  QPointer<intr> alive(w);
  w->StartButton->click();
  EXPECT_TRUE(started);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

// On the program's own timer: a message window in a step holds the next step
// until it is answered, and a step's work is part of the 200 ms before the
// next tick (the ports come three ticks after the start of a 600 ms step, not
// three ticks after its end).
TEST(Intr, StepsArePacedFromTheirStartAndWaitForAMessage) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  auto steps = std::make_unique<StartupSteps>(QtTimerFactory()());
  QElapsedTimer clock;
  clock.start();
  qint64 answered = -1, mainAt = -1, mainDone = -1, portsAt = -1;
  steps->LoadWorkingData = [&] {
    QDialog message;
    QTimer::singleShot(700, &message, [&] {
      answered = clock.elapsed();
      message.accept();
    });
    message.exec();
  };
  steps->LoadPicturesAndMainWindow = [&] {
    mainAt = clock.elapsed();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    mainDone = clock.elapsed();
  };
  steps->OpenMidiPorts = [&] { portsAt = clock.elapsed(); };
  auto* w = new intr(app, std::move(steps));
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartButton->isEnabled(); }, 10000));
  ASSERT_GE(answered, 0);
  EXPECT_GE(mainAt, answered);
  EXPECT_GE(portsAt - mainAt, 3 * StartupSteps::kIntervalMs - 100);  // coarse timers may come early
  // Counted from the step's end the ports would come three ticks after it;
  // anything sooner shows the count started with the step (a busy machine's
  // late timers get all the room short of that).
  EXPECT_LT(portsAt - mainDone, 3 * StartupSteps::kIntervalMs - 50);
  w->close();
}

}  // namespace
}  // namespace pel
