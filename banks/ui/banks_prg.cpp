/*
 * Registers the factory that creates the program bank window with empty main window commands.
 */
#include "banks/ui/banks_prg.h"

#include "app/application.h"

namespace pel {

void InstallProgramBankWindow(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::BANKS_Prg, [&app, owner]() -> ManagedWindow* { return new BANKS_Prg(app, {}, owner); });
}

}  // namespace pel
