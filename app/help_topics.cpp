/*
 * Finds help topics by context number in a table built on first use, and turns window topics into
 * guide anchors.
 */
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
  // The fallback is the first entry, so the table must not be empty and its contents topic must
  // stay first.
  return topics.front();
}

std::string GuideSection(const std::string& topic) {
  std::string t = topic;
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The text must match the guide's heading; this one gives "libraries-and-phantom-banks".
  if (t == "prg_lib" || t == "cmb_lib") return HeadingAnchor("Libraries and phantom banks");
  if (t == "prg_gen") return HeadingAnchor("Tools");
  if (t == "cmb_arr") return HeadingAnchor("Combinations");
  return {};
}

std::string HeadingAnchor(std::string_view heading) {
  std::string out;
  for (char c : heading) {
    // isalnum and tolower are undefined for negative char values.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u))
      out += static_cast<char>(std::tolower(u));
    else if (c == ' ' || c == '-')
      out += '-';
    else if (c == '_')
      out += '_';
  }
  return out;
}

}  // namespace pel
