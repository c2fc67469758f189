#include <gtest/gtest.h>

#include "app/application.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "files/bank_manager_images.h"
#include "shell/startup.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// Writes a settings file naming a model.
void WriteModelSettings(const std::filesystem::path& folder, int code, int extreme) {
  Settings s;
  s.ModelCode = code;
  s.IsExtreme = extreme;
  s.CurrentMode = 3;
  ASSERT_TRUE(WriteSettings(folder, s));
}

TEST(StartupSteps, OneStepPerTickThenTheStartButton) {
  auto timer = std::make_unique<ManualTimer>();
  ManualTimer* t = timer.get();
  StartupSteps steps(std::move(timer));
  std::vector<std::string> log;
  int tick = 0;
  steps.LoadWorkingData = [&] {
    log.push_back("store@" + std::to_string(tick));
    EXPECT_TRUE(t->IsActive());  // the next tick counts from the step's start
  };
  steps.LoadPicturesAndMainWindow = [&] { log.push_back("main@" + std::to_string(tick)); };
  steps.OpenMidiPorts = [&] { log.push_back("ports@" + std::to_string(tick)); };
  steps.EnableStartButton = [&] { log.push_back("button@" + std::to_string(tick)); };
  steps.Start();
  EXPECT_TRUE(t->IsActive());
  EXPECT_EQ(t->Interval(), 200);
  for (tick = 1; tick <= 12; ++tick) t->Tick();
  // Ticks 2, 3, 6 and 8: about 400 ms, 600 ms, 1.2 s and 1.6 s after the start.
  EXPECT_EQ(log, (std::vector<std::string>{"store@2", "main@3", "ports@6", "button@8"}));
  EXPECT_FALSE(steps.Running());
}

// Counts the timer's starts: a restart would put the step's work in front of
// the next tick.
class CountingTimer : public ManualTimer {
 public:
  void Start(int intervalMs) override {
    ++Starts;
    ManualTimer::Start(intervalMs);
  }
  int Starts = 0;
};

TEST(StartupSteps, TheTimerRunsOnThroughAStep) {
  auto timer = std::make_unique<CountingTimer>();
  CountingTimer* t = timer.get();
  StartupSteps steps(std::move(timer));
  int ran = 0;
  steps.LoadWorkingData = [&] { ++ran; };
  steps.LoadPicturesAndMainWindow = [&] { ++ran; };
  steps.OpenMidiPorts = [&] { ++ran; };
  steps.Start();
  for (int i = 0; i < 7; ++i) t->Tick();
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(t->Starts, 1);
  EXPECT_TRUE(t->IsActive());
}

// A message window open in a step turns the event loop: the ticks that come
// meanwhile are held, and the next step comes a whole interval after the
// message is answered.
TEST(StartupSteps, AMessageInAStepHoldsTheNextStep) {
  auto timer = std::make_unique<CountingTimer>();
  CountingTimer* t = timer.get();
  StartupSteps steps(std::move(timer));
  std::vector<std::string> log;
  steps.LoadWorkingData = [&] {
    log.push_back("store");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(t->Tick());  // the message is open
    log.push_back("answered");
  };
  steps.LoadPicturesAndMainWindow = [&] { log.push_back("main"); };
  steps.OpenMidiPorts = [&] { log.push_back("ports"); };
  steps.Start();
  t->Tick();
  t->Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"store", "answered"}));
  EXPECT_EQ(steps.Counter(), 2);
  EXPECT_EQ(t->Starts, 2);
  EXPECT_EQ(t->Interval(), StartupSteps::kIntervalMs);
  t->Tick();
  EXPECT_EQ(log, (std::vector<std::string>{"store", "answered", "main"}));
  for (int i = 0; i < 3; ++i) t->Tick();
  EXPECT_EQ(log.back(), "ports");
}

TEST(ModelChooser, ButtonsGiveTheModels) {
  EXPECT_EQ(ModelChoiceOfButton(0).code, kModelTriton);
  EXPECT_EQ(ModelChoiceOfButton(1).code, kModelTritonRack);
  EXPECT_EQ(ModelChoiceOfButton(2).code, kModelTritonStudio);
  EXPECT_FALSE(ModelChoiceOfButton(2).extreme);
  EXPECT_EQ(ModelChoiceOfButton(3).code, kModelTritonLE);
  EXPECT_EQ(ModelChoiceOfButton(4).code, kModelTritonStudio);
  EXPECT_TRUE(ModelChoiceOfButton(4).extreme);
}

TEST(EntryProcedure, TheChooserAsksOnlyWhenTheSettingsNameNoKeptModel) {
  struct Case {
    int code, extreme;  // settings; code -1: no settings file
    bool asks;
    int model;
    bool isExtreme;
  } cases[] = {
      {-1, 0, true, kModelTritonRack, false},           {kModelTritonLE, 0, true, kModelTritonRack, false},
      {77, 0, true, kModelTritonRack, false},           {kModelTriton, 0, false, kModelTriton, false},
      {kModelTritonRack, 0, false, kModelTritonRack, false}, {kModelTritonStudio, 0, false, kModelTritonStudio, false},
      {kModelTritonStudio, 1, false, kModelTritonStudio, true}, {kModelTritonLE, 1, false, kModelTritonStudio, true},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    if (c.code >= 0) WriteModelSettings(dir.path(), c.code, c.extreme);
    Application app(dir.path());
    int asked = 0;
    RunEntryProcedure(app, [&] {
      ++asked;
      return ModelChoiceOfButton(1);
    });
    EXPECT_EQ(asked, c.asks ? 1 : 0) << c.code;
    EXPECT_EQ(app.Profile().ModelCode, c.model) << c.code;
    EXPECT_EQ(app.Profile().IsExtreme, c.isExtreme) << c.code;
    EXPECT_EQ(app.State().StartModelCode, c.model);
    EXPECT_EQ(app.Config().ModelCode, c.model);
  }
}

// The entry procedure restores the mode; the store's parts are present once
// the working data are loaded through the image's gate (initial records for
// a store that holds none).
TEST(EntryProcedure, RestoresTheModeAndTheLoadedStoreIsPresent) {
  test::TempDir dir;
  WriteModelSettings(dir.path(), kModelTritonRack, 0);
  Application app(dir.path());
  RunEntryProcedure(app, nullptr);
  EXPECT_EQ(app.State().Edit.CurrentMode, 3);
  LoadWorkingData(app);
  const TritonImage& im = app.Image();
  for (int b = 0; b < 6; ++b) EXPECT_TRUE(im.ProgramBankPresent(b)) << b;
  EXPECT_FALSE(im.ProgramBankPresent(6));  // the GM bank
  EXPECT_TRUE(im.ProgramBankPresent(7));   // first EXB bank
  EXPECT_FALSE(im.Program(7, 0).empty());
  for (int b = 0; b < 5; ++b) EXPECT_TRUE(im.CombiBankPresent(b)) << b;
  EXPECT_TRUE(im.CombiBankPresent(5));  // first EXB combination bank
  EXPECT_TRUE(im.PatternsPresent() && im.DrumKitsPresent() && im.GlobalPresent());
  // The name tables are there.
  EXPECT_FALSE(app.State().Names.LfoWaveNames.empty());
}

// The model holds for the run: a later model set-up changes neither the
// profile, nor the form of the editor's image or a Bank Manager image (one
// made before it or after), nor what the copy buffers take.
TEST(EntryProcedure, ALaterModelSetUpChangesNoFormTheRunHolds) {
  test::TempDir dir;
  WriteModelSettings(dir.path(), kModelTriton, 0);
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  RunEntryProcedure(app, nullptr);
  LoadWorkingData(app);
  const TritonImage* before = app.State().BankManager.Image(1);
  ASSERT_NE(before, nullptr);
  const Bytes copied = test::FormedProgram(form::kProgram, 1);
  ASSERT_TRUE(CopyProgramToBuffer(app, copied, 0));

  app.ChooseModel(kModelTritonLE, false);
  const ModelProfile& p = app.Profile();
  EXPECT_EQ(p.ModelCode, kModelTriton);
  EXPECT_FALSE(p.IsLE());
  EXPECT_EQ(p.ProgramRecordLength(), form::kProgram);
  EXPECT_EQ(p.CombiRecordLength(), form::kCombi);
  EXPECT_EQ(app.State().StartModelCode, kModelTriton);
  EXPECT_EQ(app.Config().ModelCode, kModelTriton);
  // The images.
  EXPECT_EQ(app.Image().Profile().ModelCode, kModelTriton);
  EXPECT_EQ(app.Image().Program(0, 0).size(), std::size_t{form::kProgram});
  EXPECT_NE(app.Image().ProgramFault(0, test::FormedProgram(form::kLeProgram, 2)), "");
  EXPECT_EQ(app.Image().ProgramFault(0, test::FormedProgram(form::kProgram, 2)), "");
  EXPECT_EQ(app.Image().FormFault(), "");
  for (const int n : {1, 0}) {
    const TritonImage* image = app.State().BankManager.Image(n);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Profile().ModelCode, kModelTriton) << n;
  }
  EXPECT_EQ(app.State().BankManager.Image(1), before);
  // The copy buffers: the Triton's forms only.
  prompts.Messages.clear();
  EXPECT_FALSE(CopyProgramToBuffer(app, test::FormedProgram(form::kLeProgram, 3), 0));
  EXPECT_FALSE(CopyCombisToBuffer(app, {test::FormedCombi(form::kLeCombi, 3)}));
  EXPECT_EQ(prompts.Messages,
            (std::vector<std::string>{
                "This program was not copied: it is 444 bytes long; the buffer holds programs of 540 bytes.",
                "This combination was not copied: it is 352 bytes long; the buffer holds combinations of 448 bytes."}));
  EXPECT_EQ(app.State().Copies.Programs().Slot(0), copied);
  EXPECT_FALSE(app.State().Copies.Combis().Filled());
  EXPECT_TRUE(CopyCombisToBuffer(app, {test::FormedCombi(form::kCombi, 4)}));
}

TEST(LoadWorkingData, AnEmptyFolderGivesInitialRecordsAndReportsTheGmFile) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingData(app);
  EXPECT_EQ(app.Image().Program(0, 0), MakeInitialProgram(kModelTriton));
  EXPECT_EQ(app.Image().Program(5, 0), MakeInitialMossProgram());
  EXPECT_EQ(app.Image().Combi(3, 127), MakeInitialCombi(kModelTriton));
  EXPECT_EQ(app.Image().GlobalData(), MakeInitialGlobal(kModelTriton));
  // What the message says is lost: the GM bank holds initial programs, the
  // variation banks and the GM drum bank stay empty.
  const ModelProfile& p = app.Profile();
  EXPECT_EQ(app.Image().Program(GmBankImageIndex(p), 0), MakeInitialProgram(kModelTriton));
  EXPECT_EQ(app.Image().Program(GmBankImageIndex(p), 127), MakeInitialProgram(kModelTriton));
  for (int g = 1; g <= kGmDrumBank; ++g) EXPECT_TRUE(app.Image().Program(GmImageBank(p, g), 0).empty()) << g;
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0],
            "The GM program file \"tritongm.dat\" (760,320 bytes) is missing.\n"
            "Without it the GM bank holds initial programs, and the GM variation banks (g1-g9) and the GM drum "
            "bank (gd) stay empty.\n\nPlace it in the working folder:\n" +
                dir.path().string());
}

}  // namespace
}  // namespace pel
