/*
 * Gives the window registry one factory for each tool window, so a window is built when its
 * factory runs and not during installation.
 */
#include "tools/ui/tool_windows.h"

#include "app/application.h"
#include "tools/ui/controller_windows.h"
#include "tools/ui/drum_map_window.h"
#include "tools/ui/joystick_window.h"
#include "tools/ui/snapshots_window.h"

namespace pel {

void InstallToolWindows(Application& app, QWidget* owner, std::function<std::unique_ptr<JoystickDevice>()> joysticks) {
  WindowRegistry& w = app.Windows();
  // The factories outlive this call: app is held by reference and owner as a bare pointer, so both
  // must still exist when one runs, while joysticks is copied.
  w.SetFactory(WindowId::CubDrmMap, [&app, owner]() -> ManagedWindow* { return new CubDrmMap(app, owner); });
  w.SetFactory(WindowId::SNAP, [&app, owner]() -> ManagedWindow* { return new SNAP(app, owner); });
  w.SetFactory(WindowId::jsk, [&app, owner, joysticks]() -> ManagedWindow* { return new jsk(app, owner, joysticks); });
  w.SetFactory(WindowId::CntCnt, [&app, owner]() -> ManagedWindow* { return new CntCnt(app, owner); });
  w.SetFactory(WindowId::CC_Cnt, [&app, owner]() -> ManagedWindow* { return new CC_Cnt(app, owner); });
}

}  // namespace pel
