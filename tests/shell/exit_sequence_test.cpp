#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "app/application.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/settings.h"
#include "app/working_folder.h"
#include "banks/working_store.h"
#include "shell/exit_sequence.h"
#include "shell/startup.h"
#include "support/fake_windows.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

TEST(ExitSequence, NotesOffSettingsStoreWindowsPortsInThatOrder) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  LoadWorkingStore(app);
  test::FakeWindowSet windows(app.Windows(), true);
  auto& log = windows.Log.Calls;
  app.Keyboard().SendShort = [&](int status, int d1, int d2) {
    if (d1 == 123 && d2 == 0) log.push_back("NotesOff " + std::to_string(status & 15));
  };
  ExitSteps steps = CoreExitSteps(app);
  steps.RecordWindowPlacement = [&] { log.push_back("Placement"); };
  steps.BusyPointer = [&](bool busy) { log.push_back(busy ? "Busy" : "Idle"); };
  const auto store = steps.SaveStore;
  // The settings are made ready beside their place before the store is
  // written and put in place after it.
  steps.SaveStore = [&] {
    bool ready = false;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      ready = ready || entry.path().filename().string().rfind(".pelmoranth.ini.tmp", 0) == 0;
    log.push_back(fs::exists(dir.path() / "pelmoranth.ini") ? "Store (settings in place)"
                  : ready                                   ? "Store (settings ready)"
                                                            : "Store");
    return store();
  };
  steps.CloseMidiSetupAndPorts = [&] { log.push_back("Ports"); };
  app.State().Edit.CurrentMode = 4;
  EXPECT_TRUE(RunExitSequence(app, steps));

  std::vector<std::string> expected;
  for (int ch = 0; ch < 16; ++ch) expected.push_back("NotesOff " + std::to_string(ch));
  expected.insert(expected.end(), {"Placement", "Busy", "Store (settings ready)"});
  ASSERT_GE(log.size(), expected.size() + 3);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(log[expected.size()], "Unload CmbArr");  // then every window
  EXPECT_EQ(log[log.size() - 2], "Ports");
  EXPECT_EQ(log.back(), "Idle");
  for (int i = 0; i < kWindowCount; ++i) EXPECT_FALSE(app.Windows().IsOpen(static_cast<WindowId>(i)));
  EXPECT_EQ(app.Windows().Loaded(WindowId::BANKS_Prg), nullptr);
  EXPECT_NE(app.Windows().Loaded(WindowId::Qmain), nullptr);  // the main window closes itself

  Settings back;
  ASSERT_TRUE(ReadSettings(dir.path(), back));
  EXPECT_EQ(back.CurrentMode, 4);
  EXPECT_TRUE(fs::exists(dir.path() / "tkbprg5.dat"));
  EXPECT_TRUE(fs::exists(dir.path() / "tkbcmb3.dat"));
  EXPECT_TRUE(fs::exists(dir.path() / "tkbdrk.dat"));
  EXPECT_TRUE(fs::exists(dir.path() / "tkbarp.dat"));
  EXPECT_TRUE(fs::exists(dir.path() / "tkbglb.dat"));
}

// A store that could not be written stops the exit before any window
// closes: the question names what was not written and why, with the pointer
// back; Cancel keeps everything, OK goes on with the exit.
TEST(ExitSequence, AStoreNotWrittenAsksWhetherToQuitAnyway) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  app.ChooseModel(kModelTriton, false);
  test::FakeWindowSet windows(app.Windows(), true);
  auto& log = windows.Log.Calls;
  ExitSteps steps = CoreExitSteps(app);
  steps.BusyPointer = [&](bool busy) { log.push_back(busy ? "Busy" : "Idle"); };
  steps.SaveStore = [&] {
    log.push_back("Store");
    StoreWriteFailure failure;
    failure.Parts = {"the drum kits", "the patterns", "the global data"};
    failure.Why = "Cannot write /w/tkbdrk.dat: No space left on device";
    return failure;
  };
  prompts.WhileUp = [&] { log.push_back("Asked"); };
  steps.CloseMidiSetupAndPorts = [&] { log.push_back("Ports"); };

  prompts.Answers = {false};
  EXPECT_FALSE(RunExitSequence(app, steps));
  EXPECT_EQ(log, (std::vector<std::string>{"Busy", "Store", "Idle", "Asked"}));
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(prompts.Questions[0],
            "The drum kits, the patterns and the global data could not be written to the working folder.\n"
            "Cannot write /w/tkbdrk.dat: No space left on device\n"
            "Quit anyway? The changes not written are then lost.\n"
            "Cancel keeps the program running with everything as it is.");
  EXPECT_TRUE(app.Windows().IsOpen(WindowId::BANKS_Prg));
  EXPECT_NE(app.Windows().Loaded(WindowId::BANKS_Prg), nullptr);

  log.clear();
  prompts.Answers = {true};
  EXPECT_TRUE(RunExitSequence(app, steps));
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5),
            (std::vector<std::string>{"Busy", "Store", "Idle", "Asked", "Busy"}));
  EXPECT_EQ(log[5], "Unload CmbArr");
  EXPECT_EQ(log[log.size() - 2], "Ports");
  EXPECT_EQ(log.back(), "Idle");
  EXPECT_EQ(app.Windows().Loaded(WindowId::BANKS_Prg), nullptr);
}

// A model change whose store could not be written: Cancel leaves the
// settings file as it was (naming the running model) and no temporary;
// "Change the model anyway" puts the settings naming the chosen model in
// place.
TEST(ExitSequence, ACancelledModelChangeLeavesTheSettingsFileAsItWas) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });  // Triton Studio
  LoadWorkingData(app);
  ASSERT_TRUE(app.WriteSettingsFile());
  prompts.Messages.clear();  // what the start said of the new store
  Bytes before;
  ASSERT_TRUE(ReadWholeFile(dir.path() / kSettingsFileName, before));
  test::FakeWindowSet windows(app.Windows(), true);
  ExitSteps steps = CoreExitSteps(app);
  steps.SaveStore = [] {
    StoreWriteFailure failure;
    failure.Parts = {"the drum kits"};
    failure.Why = "Cannot write /w/tstdrk.dat: No space left on device";
    return failure;
  };
  const ModelChoice le = ModelChoiceOfButton(3);
  prompts.Answers = {false};
  EXPECT_FALSE(WriteOrAskToGoOn(app, steps, ExitRoad::ModelChange, &le));
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_NE(prompts.Questions[0].find("Change the model anyway?"), std::string::npos);
  Bytes after;
  ASSERT_TRUE(ReadWholeFile(dir.path() / kSettingsFileName, after));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(RemoveWriteTemporaries(dir.path()).empty());

  prompts.Answers = {true};
  EXPECT_TRUE(WriteOrAskToGoOn(app, steps, ExitRoad::ModelChange, &le));
  Settings back;
  ASSERT_TRUE(ReadSettings(dir.path(), back));
  EXPECT_EQ(back.ModelCode, kModelTritonLE);
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST(ExitSequence, TheStoreBelongsToTheModelSetUpAtStart) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });  // Triton Studio
  LoadWorkingData(app);
  // A model set up again in mid-run changes nothing: the model served, the
  // image's form and the model the settings name stay the start's.
  app.ChooseModel(kModelTritonLE, false);
  EXPECT_EQ(app.Profile().ModelCode, kModelTritonStudio);
  EXPECT_EQ(app.Image().Profile().ModelCode, kModelTritonStudio);
  EXPECT_EQ(app.Image().Program(0, 0).size(), std::size_t{form::kProgram});
  EXPECT_TRUE(RunExitSequence(app, CoreExitSteps(app)));
  for (int n = 0; n < 6; ++n) EXPECT_TRUE(fs::exists(dir.path() / ("tstprg" + std::to_string(n) + ".dat"))) << n;
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(fs::exists(dir.path() / ("tstcmb" + std::to_string(n) + ".dat"))) << n;
  EXPECT_EQ(fs::file_size(dir.path() / "tstprg0.dat"), std::uintmax_t{128} * form::kProgram);
  EXPECT_FALSE(fs::exists(dir.path() / "tleprg0.dat"));
  Settings back;
  ASSERT_TRUE(ReadSettings(dir.path(), back));
  EXPECT_EQ(back.ModelCode, kModelTritonStudio);
  EXPECT_EQ(back.IsExtreme, 0);
}

// A model change writes the settings and the store before any window
// closes: the settings name the chosen model for the next start, while the
// program runs on as the model it started as. A write that failed is asked
// in the model change's words; without the settings the question says the
// next start keeps its model.
TEST(ExitSequence, AModelChangeWritesTheSettingsOfTheChosenModelAndAsksInItsOwnWords) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), TimerFactory{}, &prompts);
  RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });  // Triton Studio
  LoadWorkingData(app);
  test::FakeWindowSet windows(app.Windows(), true);
  const ModelChoice extreme = ModelChoiceOfButton(4);
  EXPECT_TRUE(WriteOrAskToGoOn(app, CoreExitSteps(app), ExitRoad::ModelChange, &extreme));
  EXPECT_TRUE(prompts.Questions.empty());
  Settings back;
  ASSERT_TRUE(ReadSettings(dir.path(), back));
  EXPECT_EQ(back.ModelCode, kModelTritonStudio);
  EXPECT_EQ(back.IsExtreme, 1);
  EXPECT_EQ(app.Config().IsExtreme, 0);
  EXPECT_FALSE(app.Profile().IsExtreme);
  EXPECT_NE(app.Windows().Loaded(WindowId::BANKS_Prg), nullptr);
  EXPECT_TRUE(fs::exists(dir.path() / "tstprg0.dat"));

  StoreWriteFailure failure;
  failure.Parts = {"the settings", "the drum kits"};
  failure.Why = "Cannot write /w/pelmoranth.ini: Permission denied\nCannot write /w/tstdrk.dat: Permission denied";
  EXPECT_EQ(WriteFailedQuestion(failure, ExitRoad::ModelChange),
            "The settings and the drum kits could not be written to the working folder.\n"
            "Cannot write /w/pelmoranth.ini: Permission denied\nCannot write /w/tstdrk.dat: Permission denied\n"
            "Change the model anyway? The changes not written are then lost.\n"
            "Without the settings the next start keeps the model it had.\n"
            "Cancel keeps the program running with everything as it is.");
  failure.Parts = {"the drum kits"};
  EXPECT_EQ(WriteFailedQuestion(failure, ExitRoad::Quit).find("Without the settings"), std::string::npos);
  EXPECT_NE(WriteFailedQuestion(failure, ExitRoad::Quit).find("\nQuit anyway? The changes not written"), std::string::npos);
}

// A run that changed no setting leaves the settings file as it found it at
// its exit (not replaced, so not synced either); a run that changed one
// writes it.
TEST(ExitSequence, AnExitThatChangedNothingLeavesTheSettingsFileAlone) {
  test::TempDir dir;
  const fs::path file = dir.path() / kSettingsFileName;
  auto run = [&](const std::function<void(Application&)>& during) {
    RecordingPrompts prompts;
    Application app(dir.path(), TimerFactory{}, &prompts);
    RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });
    LoadWorkingData(app);
    if (during) during(app);
    EXPECT_TRUE(RunExitSequence(app, CoreExitSteps(app)));
    for (const std::string& m : prompts.Messages) EXPECT_EQ(m.find("settings"), std::string::npos) << m;
  };
  auto inode = [&] {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  run(nullptr);
  Bytes first;
  ASSERT_TRUE(ReadWholeFile(file, first));
  const auto old = fs::last_write_time(file) - std::chrono::hours(24);
  fs::last_write_time(file, old);
  const auto before = inode();

  run(nullptr);
  EXPECT_EQ(fs::last_write_time(file), old);
  EXPECT_EQ(inode(), before);
  EXPECT_TRUE(RemoveWriteTemporaries(dir.path()).empty());

  run([](Application& app) { app.Config().PlayChannel = 5; });
  EXPECT_NE(fs::last_write_time(file), old);
  Settings back;
  ASSERT_TRUE(ReadSettings(dir.path(), back));
  EXPECT_EQ(back.PlayChannel, 5);
}

}  // namespace
}  // namespace pel
