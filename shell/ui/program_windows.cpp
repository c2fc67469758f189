/*
 * Puts the program's windows together by calling the install function of each area with the
 * application and the common owner. Where an area also has a hook function, it runs after the
 * install call of the same windows. The calls meet in the application's window registry and in the
 * services of the main commands, which the last hooks and lambdas fill in. What the caller gets
 * back are the two receive links.
 */
#include "shell/ui/program_windows.h"

#include "app/application.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "combi/ui/cmb_arr.h"
#include "combi/ui/combi_windows.h"
#include "combi/ui/mixer_flow_install.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "effects/ui/tri_mfx.h"
#include "files/editor_part_sends.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/ui/transfer_windows.h"
#include "moss/ui/lib_moss.h"
#include "param_lists/ui/list_par.h"
#include "program/ui/cmb_prgsel.h"
#include "program/ui/patch_view.h"
#include "program/ui/prop_prg.h"
#include "program/ui/section_windows.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "tools/joystick.h"
#include "tools/ui/gene_window.h"
#include "tools/ui/tool_windows.h"

namespace pel {

ProgramWindowLinks InstallProgramWindows(Application& app, MainCommands& commands, QWidget* owner,
                                         std::function<std::unique_ptr<JoystickDevice>()> joysticks) {
  ProgramWindowLinks links;
  InstallTransferWindows(app, owner);
  HookTransferWindows(app, app.Windows());
  // The joystick factory is moved from here, so no later step can use it.
  InstallToolWindows(app, owner, std::move(joysticks));
  HookToolWindows(app);
  InstallDrumWindows(app, owner);
  HookDrumWindows(app);
  InstallProgramSectionWindows(app, owner);
  InstallProgramPicker(app, owner);
  InstallPatchView(app, owner);
  InstallProgramProperty(app, owner);
  HookProgramProperty(app);
  InstallArpGlobalWindows(app, owner);
  HookPatternWindows(app);
  InstallParameterListWindows(app, owner);
  links.Combis = InstallCombiWindows(app, owner);
  InstallCombiArranger(app, owner);
  InstallLibraryWindows(app, owner);
  HookLibraryWindows(app);
  InstallPhantomWindows(app, owner);
  links.Banks = InstallBankWindows(app, owner, commands.Links());
  HookBankWindows(app, commands.Services);
  InstallMixerWindows(app, owner);
  InstallGeneticsWindow(app, owner);
  InstallMossLibraryWindows(app, owner);
  InstallEffectWindows(app, owner);
  // These lambdas hold the application by reference, so it must outlive the commands that keep
  // them. Setting a service raises no registry change by itself; the main window counts it at its
  // next availability update.
  commands.Services.ShowReceive = [&app](int kind) { ShowReceiveWindow(app, kind); };
  // The menu command has no tag to give and passes 0; the send hook below passes its caller's tag
  // on.
  commands.Services.ShowTransmit = [&app](int kind) { ShowTransmitWindow(app, kind, 0); };
  app.SendHooks().ShowTransmit = [&app](int kind, int tag) { ShowTransmitWindow(app, kind, tag); };
  InstallPcgManagerWindow(app, owner);
  InstallBankManagerWindow(app, owner);
  HookBankManagerWindow(app, commands.Services);
  return links;
}

}  // namespace pel
