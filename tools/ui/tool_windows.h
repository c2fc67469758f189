// Installs the tool windows in the window registry: the Cubase drum map
// editor, the Snapshots window, the joystick window, the continuous controls
// and the controller mixer.
#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace pel {

class Application;
class JoystickDevice;

// joysticks: makes the joystick window's device (the Linux joystick in the
// program; none when empty).
void InstallToolWindows(Application& app, QWidget* owner,
                        std::function<std::unique_ptr<JoystickDevice>()> joysticks = {});

}  // namespace pel
