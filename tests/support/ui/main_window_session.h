// The program as the window tests that quit it or change its model run it:
// the model chosen (the Triton Studio unless told), the working store loaded,
// a scripted file chooser in place of the dialog and the main window
// registered. A fixture installs the windows it needs on `window`.
#pragma once

#include <memory>

#include "app/application.h"
#include "shell/main_commands.h"
#include "shell/ui/qmain.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel::test {

class MainWindowSession {
 public:
  // button: the model chooser's button (2: Triton Studio); timers: the
  // application's timers (none given: manual timers nobody ticks).
  explicit MainWindowSession(int button = 2, TimerFactory timers = {});
  virtual ~MainWindowSession();
  MainWindowSession(const MainWindowSession&) = delete;
  MainWindowSession& operator=(const MainWindowSession&) = delete;

  // Closes every window the program left open (unless it quit) and lets the
  // deferred deletes run. A fixture holding what its windows use calls it
  // before that goes; the destructor calls it too.
  void CloseWindows();

  TempDir dir;
  RecordingPrompts prompts;
  ScriptedFileChooser chooser;
  Application app;
  MainCommands commands;
  std::unique_ptr<Qmain> window;

 private:
  bool closed_ = false;
};

}  // namespace pel::test
