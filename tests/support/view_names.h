// Names of the view controls, pictures and actions, for the recording fakes
// and for test messages ("ParV", "RedLed", "UpDateMe").
#pragma once

#include <string_view>

#include "combi/combi_view.h"
#include "program/program_view.h"

namespace pel::test {

std::string_view CtlName(Ctl c);
std::string_view PicturesName(Pictures p);
std::string_view ViewActionName(ViewAction a);
std::string_view CombiCtlName(CombiCtl c);

}  // namespace pel::test
