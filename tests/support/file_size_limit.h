// Runs a piece of test code under a file-size limit (ulimit -f), as on a
// disk with only that much room left for any one file: writes past it fail
// with "File too large". The code runs in a child process, which alone gets
// the limit.
#pragma once

#include <cstdint>
#include <functional>

namespace pel::test {

// Returns what `body` returned; false when the child could not be run or
// ended otherwise.
bool RunWithFileSizeLimit(std::uint64_t bytes, const std::function<bool()>& body);

}  // namespace pel::test
