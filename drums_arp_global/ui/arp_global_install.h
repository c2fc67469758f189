// Installs the pattern, arpeggiator, global, EQ and valve windows with the
// window registry of a running program.
#pragma once

class QWidget;

namespace pel {

class Application;

void InstallArpGlobalWindows(Application& app, QWidget* owner);

}  // namespace pel
