/*
 * Passes the application and one shared owner widget to the installers of the three window groups
 * in turn.
 */
#include "drums_arp_global/ui/arp_global_install.h"

#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"

namespace pel {

void InstallArpGlobalWindows(Application& app, QWidget* owner) {
  InstallGlobalWindows(app, owner);
  InstallArpWindows(app, owner);
  InstallPatternWindows(app, owner);
}

}  // namespace pel
