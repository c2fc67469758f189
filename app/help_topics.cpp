#include "app/help_topics.h"

#include <cctype>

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

const char* const kOnLineTutorialAddress = "https://pelmoranth.github.io/tutorials/";

std::string TutorialAddress(const std::string& topic) {
  std::string t = topic;
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "prg_lib") return std::string(kOnLineTutorialAddress) + "program-library.html";
  if (t == "prg_gen") return std::string(kOnLineTutorialAddress) + "genetics.html";
  if (t == "cmb_lib") return std::string(kOnLineTutorialAddress) + "combination-library.html";
  if (t == "cmb_arr") return std::string(kOnLineTutorialAddress) + "combination-arranger.html";
  return {};
}

}  // namespace pel
