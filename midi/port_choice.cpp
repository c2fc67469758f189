#include "midi/port_choice.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace pel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits that ends just before `end`.
std::size_t DigitsBefore(const std::string& s, std::size_t end) {
  std::size_t n = 0;
  while (n < end && IsDigit(s[end - 1 - n])) ++n;
  return n;
}

// The directions a2j names each ALSA port by: the port it reads from and
// the port it writes to.
constexpr const char* kBridgeDirections[] = {" (capture): ", " (playback): "};

// a2j's "<client> [<client number>] (capture): <port>": the bracket's
// place and its digits; none when the name is not of that form.
bool SplitBridgeName(const std::string& listed, PortName& name) {
  for (const char* direction : kBridgeDirections) {
    const std::size_t at = listed.find(direction);
    if (at == std::string::npos || at == 0 || listed[at - 1] != ']') continue;
    const std::size_t digits = DigitsBefore(listed, at - 1);
    if (digits == 0 || at - 1 - digits < 2) continue;
    const std::size_t open = at - 1 - digits - 1;
    if (listed[open] != '[' || listed[open - 1] != ' ') continue;
    name.Numbers = listed.substr(open + 1, digits);
    name.Client = name.Numbers;
    name.Words = listed.substr(0, open - 1) + listed.substr(at);
    return true;
  }
  return false;
}

// What tells a device in both lists: its words (a2j's direction aside) and
// its client number.
struct Device {
  std::string Words, Client;
  bool operator==(const Device&) const = default;
};
Device DeviceOf(const std::string& listed) {
  PortName n = SplitPortName(listed);
  for (const char* direction : kBridgeDirections) {
    const std::size_t at = n.Words.find(direction);
    // The direction goes, the ": " before the port's own name stays.
    if (at != std::string::npos) {
      n.Words.erase(at, std::strlen(direction) - 2);
      break;
    }
  }
  return {n.Words, n.Client};
}

// A choice to find, in list 0 (the inputs) or 1 (the outputs).
struct Want {
  int List = 0;
  PortChoice Chosen;
  // The choice whose device this one goes with (-1: none).
  int Follows = -1;
};

class Finder {
 public:
  Finder(const std::vector<std::string>* lists[2], std::vector<Want> wants)
      : lists_{lists[0], lists[1]}, wants_(std::move(wants)), found_(wants_.size(), -1) {}

  std::vector<int> Run() {
    const std::size_t n = wants_.size();
    // A choice with no name (a settings file of an earlier version): its
    // place, unless the port there is one another choice kept by its name.
    for (std::size_t c = 0; c < n; ++c) {
      const int i = wants_[c].Chosen.Index;
      if (!Named(c) && wants_[c].Follows < 0 && Inside(c, i) && !KeptByAnother(c, i)) found_[c] = i;
    }
    // A port listed by the very name a choice kept is that choice's; of two
    // listed by one name, the one at the place kept.
    const auto exact = [this](std::size_t c, int i) { return Port(c, i) == wants_[c].Chosen.Name && !Taken(c, i); };
    Pass(exact, true);
    Pass(exact, false);
    // A choice whose port is not listed by that name: a port of its words
    // that no other choice took, names or claims by its device.
    const auto words = [this](std::size_t c, int i) {
      return SplitPortName(Port(c, i)).Words == SplitPortName(wants_[c].Chosen.Name).Words && Free(c, i);
    };
    Pass(words, true);
    Pass(words, false);
    // A choice that goes with another's device: that device's port in its
    // own list (of two alike, the one of the same rank among them).
    for (std::size_t f = 0; f < n; ++f) {
      const int c = wants_[f].Follows;
      if (c < 0 || found_[static_cast<std::size_t>(c)] < 0) continue;
      const std::size_t leader = static_cast<std::size_t>(c);
      const Device device = DeviceOf(Port(leader, found_[leader]));
      std::size_t rank = 0;
      for (int i = 0; i < found_[leader]; ++i)
        if (DeviceOf(Port(leader, i)) == device) ++rank;
      for (int i = 0; i < Size(f); ++i) {
        if (!(DeviceOf(Port(f, i)) == device)) continue;
        if (rank == 0) {
          found_[f] = i;
          break;
        }
        --rank;
      }
    }
    return found_;
  }

 private:
  // One pass over the choices still to find: at the place kept only, or
  // the first port that fits.
  template <typename Fits>
  void Pass(const Fits& fits, bool placeKept) {
    for (std::size_t c = 0; c < wants_.size(); ++c) {
      if (found_[c] >= 0 || !Named(c) || wants_[c].Follows >= 0) continue;
      // Two choices of that very port find it both.
      for (std::size_t d = 0; d < wants_.size() && found_[c] < 0; ++d)
        if (d != c && found_[d] >= 0 && Share(c, d)) found_[c] = found_[d];
      if (found_[c] >= 0) continue;
      if (placeKept) {
        const int i = wants_[c].Chosen.Index;
        if (Inside(c, i) && fits(c, i)) found_[c] = i;
        continue;
      }
      for (int i = 0; i < Size(c) && found_[c] < 0; ++i)
        if (fits(c, i)) found_[c] = i;
    }
  }

  bool Named(std::size_t c) const { return !wants_[c].Chosen.Name.empty(); }
  int Size(std::size_t c) const { return static_cast<int>(lists_[wants_[c].List]->size()); }
  bool Inside(std::size_t c, int i) const { return i >= 0 && i < Size(c); }
  const std::string& Port(std::size_t c, int i) const {
    return (*lists_[wants_[c].List])[static_cast<std::size_t>(i)];
  }

  // Both chose one port: the same name, and the same place where the name
  // has no numbers to tell two of that name apart.
  bool Share(std::size_t c, std::size_t d) const {
    const PortChoice &a = wants_[c].Chosen, &b = wants_[d].Chosen;
    if (wants_[c].List != wants_[d].List || a.Name != b.Name) return false;
    return a.Index == b.Index || (!a.Name.empty() && !SplitPortName(a.Name).Numbers.empty());
  }
  // Two choices that do not stand in each other's way: one port, one
  // device (an input and an output kept as one), or one going with the
  // other.
  bool Related(std::size_t c, std::size_t d) const {
    if (Share(c, d) || wants_[c].Follows == static_cast<int>(d) || wants_[d].Follows == static_cast<int>(c)) return true;
    return wants_[c].List != wants_[d].List && Named(c) && Named(d) &&
           DeviceOf(wants_[c].Chosen.Name) == DeviceOf(wants_[d].Chosen.Name);
  }
  // Port i of c's list was found by another choice of that list.
  bool Taken(std::size_t c, int i) const {
    for (std::size_t d = 0; d < wants_.size(); ++d)
      if (d != c && wants_[d].List == wants_[c].List && found_[d] == i && !Share(c, d)) return true;
    return false;
  }
  // Port i of c's list is the very port another choice of that list kept
  // by its name (of two listed by a name without numbers, the one at its
  // place).
  bool KeptByAnother(std::size_t c, int i) const {
    for (std::size_t d = 0; d < wants_.size(); ++d) {
      if (d == c || !Named(d) || wants_[d].List != wants_[c].List || Share(c, d)) continue;
      const PortChoice& kept = wants_[d].Chosen;
      if (Port(c, i) == kept.Name && (!SplitPortName(kept.Name).Numbers.empty() || kept.Index == i)) return true;
    }
    return false;
  }
  // Port i of c's list is no other choice's: none found it, none kept its
  // name, and none kept or found a port of its device.
  bool Free(std::size_t c, int i) const {
    if (Taken(c, i)) return false;
    const Device device = DeviceOf(Port(c, i));
    for (std::size_t d = 0; d < wants_.size(); ++d) {
      if (d == c || Related(c, d)) continue;
      if (Named(d) && DeviceOf(wants_[d].Chosen.Name) == device) return false;
      if (found_[d] >= 0 && DeviceOf(Port(d, found_[d])) == device) return false;
    }
    return true;
  }

  const std::vector<std::string>* lists_[2];
  std::vector<Want> wants_;
  std::vector<int> found_;
};

}  // namespace

bool IsDefaultOutput(const PortChoice& chosen) {
  return chosen.Name == kDefaultOutputName || (chosen.Name.empty() && chosen.Index == 0);
}

PortName SplitPortName(const std::string& listed) {
  PortName name;
  if (SplitBridgeName(listed, name)) return name;
  // "<words> <client>:<port>", both numbers of digits only.
  const std::size_t port = DigitsBefore(listed, listed.size());
  if (port == 0 || port == listed.size()) return {listed, "", ""};
  const std::size_t colon = listed.size() - port - 1;
  if (listed[colon] != ':') return {listed, "", ""};
  const std::size_t client = DigitsBefore(listed, colon);
  if (client == 0 || client == colon) return {listed, "", ""};
  const std::size_t space = colon - client - 1;
  if (listed[space] != ' ' || space == 0) return {listed, "", ""};
  return {listed.substr(0, space), listed.substr(space + 1), listed.substr(space + 1, client)};
}

std::string PortWords(const std::string& listed) { return SplitPortName(listed).Words; }

bool OneDevice(const std::string& input, const std::string& output) { return DeviceOf(input) == DeviceOf(output); }

std::vector<int> FindChosenPorts(const std::vector<std::string>& list, const std::vector<PortChoice>& chosen) {
  std::vector<Want> wants;
  for (const PortChoice& c : chosen) wants.push_back({0, c, -1});
  const std::vector<std::string>* lists[2] = {&list, &list};
  return Finder(lists, std::move(wants)).Run();
}

int FindChosenPort(const std::vector<std::string>& list, const PortChoice& chosen) {
  return FindChosenPorts(list, {chosen})[0];
}

FoundPorts FindChosenPorts(const std::vector<std::string>& inputs, const std::vector<std::string>& outputList,
                           const ChosenPorts& chosen) {
  std::vector<Want> wants{{0, chosen.Instrument, -1}};
  if (chosen.Keyboard) wants.push_back({0, *chosen.Keyboard, -1});
  const bool defaultOutput = IsDefaultOutput(chosen.Output);
  if (!defaultOutput) {
    // Chosen as one device with the instrument's input, the output goes
    // with it.
    const bool withInput = !chosen.Instrument.Name.empty() && !chosen.Output.Name.empty() &&
                           OneDevice(chosen.Instrument.Name, chosen.Output.Name);
    wants.push_back({1, chosen.Output, withInput ? 0 : -1});
  }
  const std::vector<std::string>* lists[2] = {&inputs, &outputList};
  const std::vector<int> found = Finder(lists, std::move(wants)).Run();
  FoundPorts ports;
  ports.Instrument = found[0];
  if (chosen.Keyboard) ports.Keyboard = found[1];
  if (defaultOutput) ports.Output = outputList.size() > 1 ? 1 : -1;
  else ports.Output = found.back();
  return ports;
}

ChosenPorts KeptPortChoices(const Settings& s) {
  ChosenPorts chosen{{s.MidiInName, s.MidiInIndex}, {s.MidiOutName, s.MidiOutIndex}, std::nullopt};
  if (s.ExtKeyboardActive() || !s.ExtKeyboardInName.empty())
    chosen.Keyboard = PortChoice{s.ExtKeyboardInName, s.ExtKeyboardInIndex};
  return chosen;
}

int FindChosenOutput(const std::vector<std::string>& outputList, const PortChoice& chosen) {
  return FindChosenPorts({}, outputList, {{}, chosen, std::nullopt}).Output;
}

}  // namespace pel
