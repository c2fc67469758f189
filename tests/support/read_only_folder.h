// Runs a piece of test code against a folder it may not write to. Under a
// normal user the folder is made read-only for the call; under root (which
// writes anywhere) the code runs in a child process with the rights of an
// unprivileged user, for whom the root-owned folder is read-only.
#pragma once

#include <filesystem>
#include <functional>

namespace pel::test {

// Returns what `body` returned; false when the child could not be run.
bool RunWithReadOnlyFolder(const std::filesystem::path& folder, const std::function<bool()>& body);

}  // namespace pel::test
