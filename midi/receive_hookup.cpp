/*
 * Passes mode changes and global saves on to the application.
 */
#include "midi/receive_hookup.h"

#include "app/application.h"
#include "banks/working_store.h"

namespace pel {

void ApplicationReceiveServices::SetMode(int mode) { app_.Modes().SetMode(mode); }

// Without pel:: the name would find this member, which takes no argument.
void ApplicationReceiveServices::SaveGlobalToStore() { pel::SaveGlobalToStore(app_); }

}  // namespace pel
