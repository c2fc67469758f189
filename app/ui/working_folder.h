#pragma once

#include <filesystem>

namespace pel {

// The folder of the settings file and the working-image store: the folder of
// the executable when it is writable, else the per-user data folder.
std::filesystem::path ChooseWorkingFolder();

}  // namespace pel
