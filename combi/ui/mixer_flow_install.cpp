#include "combi/ui/mixer_flow_install.h"

#include "app/application.h"
#include "combi/ui/cmb_flow.h"
#include "combi/ui/cmb_mix.h"

namespace pel {

void InstallMixerWindows(Application& app, QWidget* owner) {
  WindowRegistry& w = app.Windows();
  w.SetFactory(WindowId::Cmb_Mix, [&app, owner]() -> ManagedWindow* {
    auto* win = new Cmb_Mix(app, owner);
    win->setWindowFlag(Qt::Window);
    return win;
  });
  w.SetFactory(WindowId::Seq_Mix, [&app, owner]() -> ManagedWindow* {
    auto* win = new Seq_Mix(app, owner);
    win->setWindowFlag(Qt::Window);
    return win;
  });
  w.SetFactory(WindowId::Cmb_Flow, [&app, owner]() -> ManagedWindow* {
    auto* win = new Cmb_Flow(app, owner);
    win->setWindowFlag(Qt::Window);
    return win;
  });
  w.SetFactory(WindowId::Seq_Flow, [&app, owner]() -> ManagedWindow* {
    auto* win = new Seq_Flow(app, owner);
    win->setWindowFlag(Qt::Window);
    return win;
  });
}

}  // namespace pel
