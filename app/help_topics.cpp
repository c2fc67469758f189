#include "app/help_topics.h"

namespace pel {

const std::vector<HelpTopic>& HelpTopics() {
  static const std::vector<HelpTopic> topics = {
#include "app/data/help_topics.inc"
  };
  return topics;
}

const HelpTopic& FindHelpTopic(int context) {
  const auto& topics = HelpTopics();
  for (const HelpTopic& t : topics)
    if (t.context == context) return t;
  return topics.front();
}

}  // namespace pel
