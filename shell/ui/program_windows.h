// Every window of the program installed in the window registry, owned by
// `owner` (the main window), with the hooks between them and the main
// commands' Receive and Transmit windows. The one list of the windows: the
// program, its tests and the pictures of the guide put the program together
// through it.
#pragma once

#include <functional>
#include <memory>

#include "midi/receive_links.h"

class QWidget;

namespace pel {

class Application;
class JoystickDevice;
class MainCommands;

// The receive links the bank and combination windows leave; they go after
// the windows.
struct ProgramWindowLinks {
  std::unique_ptr<ReceiveWindows> Combis;
  std::unique_ptr<ReceiveWindows> Banks;
};

// joysticks: makes the joystick window's device (none when empty).
ProgramWindowLinks InstallProgramWindows(Application& app, MainCommands& commands, QWidget* owner,
                                         std::function<std::unique_ptr<JoystickDevice>()> joysticks = {});

}  // namespace pel
