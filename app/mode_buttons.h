// Which of the main tool bar's buttons act in a mode: those that do nothing
// there are shown disabled.
#pragma once

#include <array>

#include "app/model_profile.h"

namespace pel {

// The buttons of ModeTools::Tips: Open, Save, GETdump, SENDdump, Write.
inline constexpr std::array<const char*, 5> kModeToolKeys = {"Open", "Save", "GETdump", "SENDdump", "Write"};

// Whether each of kModeToolKeys acts in `mode`: all of them in the program
// and combination modes (play and edit), only GETdump in Sequencer mode.
// Another mode changes no tools and leaves them all acting.
std::array<bool, 5> ModeToolsActing(const ModeNumbers& modes, int mode);

}  // namespace pel
