#include "banks/ui/banks_prg.h"

#include "app/application.h"
#include "app/ui/window_placement.h"

namespace pel {

void InstallProgramBankWindow(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::BANKS_Prg, [&app, owner]() -> ManagedWindow* {
    auto* w = new BANKS_Prg(app, {}, owner);
    MakeOwnedWindow(w);
    return w;
  });
}

}  // namespace pel
