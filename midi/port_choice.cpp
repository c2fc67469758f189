#include "midi/port_choice.h"

#include <cstddef>

namespace pel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits that ends just before `end`.
std::size_t DigitsBefore(const std::string& s, std::size_t end) {
  std::size_t n = 0;
  while (n < end && IsDigit(s[end - 1 - n])) ++n;
  return n;
}

bool Inside(const std::vector<std::string>& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

}  // namespace

PortName SplitPortName(const std::string& listed) {
  // "<words> <client>:<port>", both numbers of digits only.
  const std::size_t port = DigitsBefore(listed, listed.size());
  if (port == 0 || port == listed.size()) return {listed, ""};
  const std::size_t colon = listed.size() - port - 1;
  if (listed[colon] != ':') return {listed, ""};
  const std::size_t client = DigitsBefore(listed, colon);
  if (client == 0 || client == colon) return {listed, ""};
  const std::size_t space = colon - client - 1;
  if (listed[space] != ' ' || space == 0) return {listed, ""};
  return {listed.substr(0, space), listed.substr(space + 1)};
}

std::string PortWords(const std::string& listed) { return SplitPortName(listed).Words; }

std::vector<int> FindChosenPorts(const std::vector<std::string>& list, const std::vector<PortChoice>& chosen) {
  std::vector<int> found(chosen.size(), -1);
  // The choice whose very name a port is listed by (-1: none): such a port
  // is that choice's, whatever another choice of the same words wants.
  std::vector<int> owner(list.size(), -1);
  for (std::size_t c = 0; c < chosen.size(); ++c) {
    const PortChoice& p = chosen[c];
    if (p.Name.empty()) {
      if (Inside(list, p.Index)) found[c] = p.Index;
      continue;
    }
    // Two ports listed by one name (a system that adds no numbers): the one
    // at the place kept.
    if (Inside(list, p.Index) && list[static_cast<std::size_t>(p.Index)] == p.Name) found[c] = p.Index;
    for (std::size_t i = 0; found[c] < 0 && i < list.size(); ++i)
      if (list[i] == p.Name) found[c] = static_cast<int>(i);
    if (found[c] >= 0 && owner[static_cast<std::size_t>(found[c])] < 0)
      owner[static_cast<std::size_t>(found[c])] = static_cast<int>(c);
  }
  // The others by their words: a port already another choice's is not
  // theirs; the place kept first, then the first free one.
  const auto isFree = [&](std::size_t i, std::size_t c) {
    if (owner[i] >= 0 && chosen[static_cast<std::size_t>(owner[i])].Name != chosen[c].Name) return false;
    return PortWords(list[i]) == PortWords(chosen[c].Name);
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t c = 0; c < chosen.size(); ++c) {
      if (found[c] >= 0 || chosen[c].Name.empty()) continue;
      const int index = chosen[c].Index;
      if (pass == 0) {
        if (Inside(list, index) && isFree(static_cast<std::size_t>(index), c)) found[c] = index;
      } else {
        for (std::size_t i = 0; found[c] < 0 && i < list.size(); ++i)
          if (isFree(i, c)) found[c] = static_cast<int>(i);
      }
      if (found[c] >= 0) owner[static_cast<std::size_t>(found[c])] = static_cast<int>(c);
    }
  }
  return found;
}

int FindChosenPort(const std::vector<std::string>& list, const PortChoice& chosen) {
  return FindChosenPorts(list, {chosen})[0];
}

int FindChosenOutput(const std::vector<std::string>& outputList, const PortChoice& chosen) {
  const bool isDefault = chosen.Name == kDefaultOutputName || (chosen.Name.empty() && chosen.Index == 0);
  if (isDefault) return outputList.size() > 1 ? 1 : -1;
  return FindChosenPort(outputList, chosen);
}

}  // namespace pel
