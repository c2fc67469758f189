/*
 * Passes steps of the receive side on to the application's mode switch, working store and MOSS
 * copy buffer.
 */
#include "shell/receive_hookup.h"

#include "app/application.h"
#include "banks/copy_buffers.h"
#include "banks/working_store.h"
#include "moss/moss_library.h"

namespace pel {

void ApplicationReceiveServices::SetMode(int mode) { app_.Modes().SetMode(mode); }

// Without pel:: the name would find this method itself.
void ApplicationReceiveServices::SaveGlobalToStore() { pel::SaveGlobalToStore(app_); }

std::string ApplicationReceiveServices::PutIntoMossCopyBuffer(const Bytes& program) {
  return pel::PutIntoMossCopyBuffer(app_.State().Copies, app_.Profile(), program);
}


}  // namespace pel
