/*
 * Starts the program up to its main window, with the model choice and the file dialog answered by
 * the test, and takes it down again.
 */
#include "support/ui/main_window_session.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

#include "shell/startup.h"

namespace pel::test {

MainWindowSession::MainWindowSession(int button, TimerFactory timers)
    : app(dir.path(), std::move(timers), &prompts), commands(app) {
  RunEntryProcedure(app, [button] { return ModelChoiceOfButton(button); });
  LoadWorkingData(app);
  app.FileDialogs().SetChooser(&chooser);
  window = std::make_unique<Qmain>(app, commands);
  app.Windows().Register(WindowId::Qmain, window.get());
}

MainWindowSession::~MainWindowSession() { CloseWindows(); }

void MainWindowSession::CloseWindows() {
  if (closed_) return;
  // Set first, so the destructor's call does nothing after a fixture has closed the windows
  // itself.
  closed_ = true;
  if (!window->ExitSequenceRan()) app.Windows().CloseAllWindows();
  // Carries out pending deleteLater calls while app and window still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.Windows().Unregister(WindowId::Qmain, window.get());
}

}  // namespace pel::test
