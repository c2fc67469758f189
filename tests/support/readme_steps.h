// The README's first steps, as the document tests read them.
#pragma once

#include <string>
#include <vector>

namespace pel::test {

// Runs of white space made one space, and the ends trimmed.
std::string Collapsed(const std::string& text);

// The numbered steps under the README's "## First steps" (`readme`: its
// text), each on one line with its white space collapsed, its marks (bold,
// quotes) as written.
std::vector<std::string> ReadmeFirstSteps(const std::string& readme);

}  // namespace pel::test
