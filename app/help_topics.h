// The help topics shipped with the program, by context number, and the web
// tutorial pages.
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

// The web tutorial pages: the general one of "On-Line Tutorial", and the page
// of a topic ("prg_lib", "prg_gen", "cmb_lib", "cmb_arr", in any case), or ""
// for a topic without a page.
extern const char* const kOnLineTutorialAddress;
std::string TutorialAddress(const std::string& topic);

}  // namespace pel
