/*
 * Covers the start of the program, from choosing the model to filling the image with working data.
 * The steps run on a timer ticked by hand, so the tests see at which tick each one fires without
 * waiting. The entry procedure takes the model from the settings and asks a chooser only if they
 * name no usable one. The loading tests then choose a model directly and pass in reader callbacks
 * that note which files are asked for; where a reader reports failure, initial records take the
 * place of the data.
 */
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/initial_records.h"
#include "app/startup.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// Writes a settings file naming a model.
void WriteModelSettings(const std::filesystem::path& folder, int code, int extreme) {
  Settings s;
  s.ModelCode = code;
  s.IsExtreme = extreme;
  // A mode other than 0, so that a restored mode can be told from the 0 that a bad or missing line
  // gives.
  s.CurrentMode = 3;
  // ASSERT_TRUE returns from the function it stands in, so this helper must return void, and a
  // failure here does not stop the calling test.
  ASSERT_TRUE(WriteSettings(folder, s));
}

TEST(StartupSteps, OneStepPerTickThenTheStartButton) {
  auto timer = std::make_unique<ManualTimer>();
  // Taken before the move: the steps own the timer from then on, and this pointer is good only as
  // long as they live.
  ManualTimer* t = timer.get();
  StartupSteps steps(std::move(timer));
  std::vector<std::string> log;
  // The callbacks hold this by reference, so each log entry shows the tick at which it was made.
  int tick = 0;
  steps.LoadWorkingData = [&] { log.push_back("store@" + std::to_string(tick)); };
  steps.LoadPicturesAndMainWindow = [&] { log.push_back("main@" + std::to_string(tick)); };
  steps.OpenMidiPorts = [&] { log.push_back("ports@" + std::to_string(tick)); };
  steps.EnableStartButton = [&] { log.push_back("button@" + std::to_string(tick)); };
  steps.Start();
  EXPECT_TRUE(t->IsActive());
  EXPECT_EQ(t->Interval(), 200);
  // The loop counts with the variable declared above; a new one in the loop would leave every
  // entry at "@0". It runs on to 12, past the last step at 8, to show that no step fires again.
  for (tick = 1; tick <= 12; ++tick) t->Tick();
  // Ticks 2, 3, 6 and 8: about 400 ms, 600 ms, 1.2 s and 1.6 s after the start.
  EXPECT_EQ(log, (std::vector<std::string>{"store@2", "main@3", "ports@6", "button@8"}));
  // The steps end by themselves after the button is enabled; nothing here stops them.
  EXPECT_FALSE(steps.Running());
}

TEST(ModelChooser, ButtonsGiveTheModels) {
  EXPECT_EQ(ModelChoiceOfButton(0).code, kModelTriton);
  EXPECT_EQ(ModelChoiceOfButton(1).code, kModelTritonRack);
  // Buttons 2 and 4 give the same code and differ only in the extreme flag, so both parts of the
  // choice are checked.
  EXPECT_EQ(ModelChoiceOfButton(2).code, kModelTritonStudio);
  EXPECT_FALSE(ModelChoiceOfButton(2).extreme);
  EXPECT_EQ(ModelChoiceOfButton(3).code, kModelTritonLE);
  EXPECT_EQ(ModelChoiceOfButton(4).code, kModelTritonStudio);
  EXPECT_TRUE(ModelChoiceOfButton(4).extreme);
}

TEST(EntryProcedure, TheChooserAsksOnlyWhenTheSettingsNameNoKeptModel) {
  // The LE appears twice: without the flag its code leads to the question, with the flag the
  // settings mean the extreme Studio and nothing is asked.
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
      // Button 1 is the Rack, so each row that asks expects the Rack, whatever code the settings
      // held.
      return ModelChoiceOfButton(1);
    });
    // Counting the calls also catches a chooser that is asked twice.
    EXPECT_EQ(asked, c.asks ? 1 : 0) << c.code;
    EXPECT_EQ(app.Profile().ModelCode, c.model) << c.code;
    EXPECT_EQ(app.Profile().IsExtreme, c.isExtreme) << c.code;
    EXPECT_EQ(app.State().StartModelCode, c.model);
    EXPECT_EQ(app.Config().ModelCode, c.model);
  }
}

TEST(EntryProcedure, RestoresTheModeAndMarksTheStorePresent) {
  test::TempDir dir;
  WriteModelSettings(dir.path(), kModelTritonRack, 0);
  Application app(dir.path());
  // No chooser is needed, since the settings written above name a model that is accepted without
  // asking.
  RunEntryProcedure(app, nullptr);
  EXPECT_EQ(app.State().Edit.CurrentMode, 3);
  const TritonImage& im = app.Image();
  // Image banks 0 to 5; the GM bank sits at 6, between them and the EXB banks.
  for (int b = 0; b < 6; ++b) EXPECT_TRUE(im.ProgramBankPresent[b]) << b;
  EXPECT_FALSE(im.ProgramBankPresent[6]);  // the GM bank
  EXPECT_TRUE(im.ProgramBankPresent[7]);   // first EXB bank
  for (int b = 0; b < 5; ++b) EXPECT_TRUE(im.CombiBankPresent[b]) << b;
  EXPECT_TRUE(im.CombiBankPresent[5]);  // first EXB combination bank
  EXPECT_TRUE(im.PatternsPresent && im.DrumKitsPresent && im.GlobalPresent);
  // The name tables are there.
  EXPECT_FALSE(app.State().Names.LfoWaveNames.empty());
}

class LoadWorkingDataTest : public ::testing::Test {
 protected:
  // Each test calls this first, because the model decides which files are read and which records
  // are made. It goes straight to ChooseModel, without a settings file.
  void Start(int model) {
    app = std::make_unique<Application>(dir.path(), TimerFactory{}, &prompts);
    app->ChooseModel(model, false);
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  // Declared last and so destroyed first: the application holds a pointer to the prompts above.
  std::unique_ptr<Application> app;
};

TEST_F(LoadWorkingDataTest, AnEmptyStoreGivesInitialRecordsOnTheTriton) {
  Start(kModelTriton);
  std::vector<std::string> files;
  // Readers that are not set count as having loaded nothing, which is how the global data below
  // comes to be the initial one.
  WorkingStoreReaders none;
  none.LoadProgramBankFile = [&](const std::filesystem::path& p, int) {
    files.push_back(p.filename().string());
    return false;
  };
  none.LoadGmBanks = [&](const std::filesystem::path& p, int) {
    files.push_back(p.filename().string());
    return false;
  };
  LoadWorkingData(*app, none);
  const TritonImage& im = app->Image();
  // Every file is asked for although each one before it failed: six program banks, then the GM
  // file.
  EXPECT_EQ(files, (std::vector<std::string>{"tkbprg0.dat", "tkbprg1.dat", "tkbprg2.dat", "tkbprg3.dat",
                                             "tkbprg4.dat", "tkbprg5.dat", "tritongm.dat"}));
  EXPECT_EQ(im.Program(0, 0), MakeInitialProgram(kModelTriton));
  EXPECT_EQ(im.Program(4, 127), MakeInitialProgram(kModelTriton));
  // Bank 5 is the MOSS bank, whose records have 604 bytes instead of 540.
  EXPECT_EQ(im.Program(5, 0), MakeInitialMossProgram());
  EXPECT_EQ(im.Program(5, 127).size(), 604u);
  EXPECT_EQ(im.Program(6, 0), MakeInitialProgram(kModelTriton));  // GM bank
  EXPECT_EQ(im.Combi(3, 127), MakeInitialCombi(kModelTriton));
  EXPECT_TRUE(im.Combi(4, 0).empty());  // the Triton has four combination banks
  EXPECT_EQ(im.GlobalData, MakeInitialGlobal(kModelTriton));
  // Patterns 5 to 236 are filled, 232 of them; the next place, 237, stays empty.
  EXPECT_EQ(im.Patterns[5], MakeInitialPattern());
  EXPECT_EQ(im.Patterns[5 + 231], MakeInitialPattern());
  EXPECT_TRUE(im.Patterns[5 + 232].empty());
  EXPECT_EQ(im.DrumKits[63], MakeEmptyDrumKitData());
  // Only the GM file is worth a message. The missing bank files are replaced without a word.
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Missing tritongm.dat file - run full setup!"});
}

TEST_F(LoadWorkingDataTest, ABankFOfOrdinaryProgramsBecomesMossPrograms) {
  Start(kModelTritonStudio);
  WorkingStoreReaders r;
  r.LoadProgramBankFile = [&](const std::filesystem::path&, int bank) {
    // The filler is a record no initial one equals, so the checks below can tell what the reader
    // placed from what was made afterwards. It goes into bank 5 too, with the wrong size for MOSS.
    for (int s = 0; s < 128; ++s) app->Image().Program(bank, s) = std::string(540, 'p');
    return true;
  };
  r.LoadGmBanks = [](const std::filesystem::path&, int) { return true; };
  LoadWorkingData(*app, r);
  // Bank 4 keeps what the reader placed; only bank 5 is replaced.
  EXPECT_EQ(app->Image().Program(4, 0), std::string(540, 'p'));
  EXPECT_EQ(app->Image().Program(5, 0), MakeInitialMossProgram());
  EXPECT_TRUE(app->Image().Program(6, 0).empty());  // left to the GM loader
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST_F(LoadWorkingDataTest, TheLeReadsItsGmBankFromTheStoreAndNeedsNoGmFile) {
  Start(kModelTritonLE);
  std::vector<std::string> files;
  WorkingStoreReaders r;
  r.LoadProgramBankFile = [&](const std::filesystem::path& p, int bank) {
    files.push_back(p.filename().string() + "@" + std::to_string(bank));
    return false;
  };
  r.LoadGlobalFile = [&](const std::filesystem::path& p) {
    files.push_back(p.filename().string());
    return true;
  };
  LoadWorkingData(*app, r);
  // The global data come first, then five banks. Bank 4 holds the GM programs on this model, so it
  // has a store file like the others, and no GM reader is set.
  EXPECT_EQ(files, (std::vector<std::string>{"tleglb.dat", "tleprg0.dat@0", "tleprg1.dat@1", "tleprg2.dat@2",
                                             "tleprg3.dat@3", "tleprg4.dat@4"}));
  // The reader returned false for the bank, so it gets initial records in the LE's own size.
  EXPECT_EQ(app->Image().Program(4, 0), MakeInitialProgram(kModelTritonLE));
  EXPECT_EQ(app->Image().Program(4, 0).size(), 444u);
  EXPECT_TRUE(app->Image().GlobalData.empty());  // the reader took it
  EXPECT_TRUE(prompts.Messages.empty());
}

}  // namespace
}  // namespace pel
