#include "shell/receive_hookup.h"

#include "app/application.h"
#include "banks/copy_buffers.h"
#include "banks/working_store.h"
#include "files/combi_with_programs_send.h"
#include "moss/moss_library.h"

namespace pel {

void ApplicationReceiveServices::SetMode(int mode) { app_.Modes().SetMode(mode); }

void ApplicationReceiveServices::SaveGlobalToStore() { pel::SaveGlobalToStore(app_); }

namespace {

// What the MOSS copy buffer says of a program received that it does not take.
std::string NotCopiedMessage(const std::string& why) { return "The program received was not copied: " + why + "."; }

}  // namespace

void ApplicationReceiveServices::PutIntoMossCopyBuffer(const Bytes& program) {
  // A program of another form is said as the other receive failures are.
  if (const std::string why = pel::PutIntoMossCopyBuffer(app_.State().Copies, app_.Profile(), program); !why.empty())
    app_.Ui().ShowMessage(NotCopiedMessage(why));
}

void ApplicationReceiveServices::AddToMossLibrary(const Bytes& program) { app_.MossLib().PasteAdd(program); }

void ApplicationReceiveServices::PendingReceiveRefused(int action, const std::string& why) {
  if (action == kPendingMossLibrary)
    app_.Ui().ShowMessage("The program received was not added to the MOSS library: " + why + ".");
  else if (action == kPendingMossCopy)
    app_.Ui().ShowMessage(NotCopiedMessage(why));
}

void ApplicationReceiveServices::SendCombiWithProgramsStep(int step) {
  pel::SendCombiWithProgramsStep(app_, step, false);
}

}  // namespace pel
