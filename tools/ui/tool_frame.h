// What the tool windows share: a separate window owned by the main window,
// deleted when it closes, kept on top when asked, its keys under its
// shortcut window number; and the background pictures they paint.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>

#include "app/ui/frame_window.h"

namespace pel {

FrameOptions ToolFrame(WindowId id, int shortcutNumber, OpenFlag open = OpenFlag::Own);

// The background pictures of the performance tools: 202 the controller
// mixer's, 204 the joystick and continuous controls windows'.
QPixmap ToolBackground(int id, QSize size);

}  // namespace pel
