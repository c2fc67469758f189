/*
 * Registers one factory for each of four window ids, tying every id to its own window class; all
 * four factories are built from the same application and owner.
 */
#include "combi/ui/mixer_flow_install.h"

#include "app/application.h"
#include "combi/ui/cmb_flow.h"
#include "combi/ui/cmb_mix.h"

namespace pel {

void InstallMixerWindows(Application& app, QWidget* owner) {
  WindowRegistry& w = app.Windows();
  w.SetFactory(WindowId::Cmb_Mix, TopLevelFactory<Cmb_Mix>(app, owner));
  w.SetFactory(WindowId::Seq_Mix, TopLevelFactory<Seq_Mix>(app, owner));
  w.SetFactory(WindowId::Cmb_Flow, TopLevelFactory<Cmb_Flow>(app, owner));
  w.SetFactory(WindowId::Seq_Flow, TopLevelFactory<Seq_Flow>(app, owner));
}

}  // namespace pel
