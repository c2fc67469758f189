#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "shell/ui/startup_windows.h"
#include "support/test_paths.h"

#include <memory>
#include <string>
#include <vector>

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

// A step timer that counts its starts: a tick comes an interval after the
// timer's last start, or after the tick before it.
class CountingTimer : public ManualTimer {
 public:
  void Start(int intervalMs) override {
    ++Starts;
    ManualTimer::Start(intervalMs);
  }
  int Starts = 0;
};

// A message window in a step holds the next step until it is answered: the
// ticks that come while it waits step nothing, and the timer starts again
// once it is answered. A step's work is part of the 200 ms before the next
// tick: a step that shows no message leaves the timer running, so that the
// ports come three ticks after the start of the main window's step, not
// three ticks after its end.
TEST(Intr, StepsArePacedFromTheirStartAndWaitForAMessage) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  auto timer = std::make_unique<CountingTimer>();
  CountingTimer* t = timer.get();
  auto steps = std::make_unique<StartupSteps>(std::move(timer));
  std::vector<std::string> log;
  steps->LoadWorkingData = [&] {
    // The timer ticks on while the message waits for its answer.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(t->Tick());
    log.push_back("store");
  };
  steps->LoadPicturesAndMainWindow = [&] { log.push_back("main"); };
  steps->OpenMidiPorts = [&] { log.push_back("ports"); };
  auto* w = new intr(app, std::move(steps));
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  ASSERT_TRUE(t->IsActive());
  EXPECT_EQ(t->Interval(), StartupSteps::kIntervalMs);
  const int started = t->Starts;
  t->Tick();
  t->Tick();
  EXPECT_EQ(log, std::vector<std::string>{"store"});
  EXPECT_EQ(t->Starts, started + 1) << "the timer starts again once the message is answered";
  EXPECT_TRUE(t->IsActive());
  t->Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"store", "main"})) << "the held ticks stepped nothing";
  EXPECT_EQ(t->Starts, started + 1) << "a step without a message leaves the timer running";
  t->Tick();
  t->Tick();
  EXPECT_EQ(log.size(), 2u);
  t->Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"store", "main", "ports"}));
  EXPECT_EQ(t->Starts, started + 1);
  t->Tick();
  t->Tick();
  EXPECT_TRUE(w->StartButton->isEnabled());
  w->close();
}

}  // namespace
}  // namespace pel
