// Installs the mixer and signal-flow windows of combinations and song set-ups
// with the window registry of a running program.
#pragma once

class QWidget;

namespace pel {

class Application;

void InstallMixerWindows(Application& app, QWidget* owner);

}  // namespace pel
