// The help topics shipped with the program, by context number, and the
// sections of the guide the windows' tutorial buttons open.
#pragma once

#include <string>
#include <string_view>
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

// The guide (docs/guide.md, built into the program and shown by the help
// window) at the section a window's tutorial button opens: the heading
// anchor for "prg_lib", "prg_gen", "cmb_lib" and "cmb_arr" (in any case),
// "" (the guide's top) for another topic.
std::string GuideSection(const std::string& topic);
// The anchor of a heading, as the documents' links name it: lower case,
// blanks as "-", other characters than letters, digits, "-" and "_" dropped
// ("The sequencer's song set-up" is "the-sequencers-song-set-up").
std::string HeadingAnchor(std::string_view heading);

}  // namespace pel
