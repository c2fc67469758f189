// The program window BANKS_Prg (see bank_window.h, which holds both bank
// windows).
#pragma once

#include "banks/ui/bank_window.h"

namespace pel {

// Installs the program window's factory alone (no main window commands).
void InstallProgramBankWindow(Application& app, QWidget* owner);

}  // namespace pel
