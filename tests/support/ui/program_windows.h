// Every window of the program installed as shell/ui/main.cpp installs them,
// owned by `owner` (the main window), with the hooks between them and the
// main commands' Receive and Transmit windows: for the tests and the
// pictures that put the whole program together.
#pragma once

#include <memory>

#include "midi/receive_links.h"

class QWidget;

namespace pel {

class Application;
class MainCommands;

namespace test {

// The receive links the bank and combination windows leave; they go after
// the windows.
struct ProgramWindowLinks {
  std::unique_ptr<ReceiveWindows> Combis;
  std::unique_ptr<ReceiveWindows> Banks;
};

ProgramWindowLinks InstallProgramWindows(Application& app, MainCommands& commands, QWidget* owner);

}  // namespace test
}  // namespace pel
