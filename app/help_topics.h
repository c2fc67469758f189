// The help topics shipped with the program, by context number.
#pragma once

#include <string>
#include <vector>

namespace pel {

struct HelpTopic {
  int context = 0;  // 0 = contents
  const char* title = "";
  const char* html = "";
};

// The topic of a context number; the contents for a number without a topic.
const HelpTopic& FindHelpTopic(int context);
const std::vector<HelpTopic>& HelpTopics();

}  // namespace pel
