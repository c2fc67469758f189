// The frame of the tool windows: a separate window owned by the main window
// that the window registry shows, hides and unloads, with its key events
// passed on under its shortcut window number.
#pragma once

#include <QWidget>

#include "app/window_registry.h"

namespace pel {

class Application;

class ToolWindow : public QWidget, public ManagedWindow {
  Q_OBJECT
 public:
  ToolWindow(Application& app, WindowId id, int shortcutNumber, QWidget* owner);
  ~ToolWindow() override;
  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void UnloadWindow() override;
  void ShowOnTop() override;

 protected:
  // Esc closes the window; other keys have gone to the key router.
  void keyPressEvent(QKeyEvent* event) override;
  Application& app_;
  WindowId id_;
};

// The background pictures of the performance tools: 202 the controller
// mixer's, 204 the joystick and continuous controls windows'.
QPixmap ToolBackground(int id, QSize size);

}  // namespace pel
