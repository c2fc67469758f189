#include "support/readme_steps.h"

#include <cctype>
#include <sstream>

namespace pel::test {

std::string Collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> ReadmeFirstSteps(const std::string& readme) {
  std::vector<std::string> steps;
  bool inside = false;
  std::istringstream in(readme);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) {
      inside = line == "## First steps";
      continue;
    }
    if (!inside) continue;
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) && line.find(". ") != std::string::npos)
      steps.push_back(line.substr(line.find(". ") + 2));
    else if (!steps.empty() && line.rfind("   ", 0) == 0)
      steps.back() += " " + line.substr(3);
  }
  for (std::string& s : steps) s = Collapsed(s);
  return steps;
}

}  // namespace pel::test
