// Shared value formatters: parameter values of the instrument as the texts the
// editor pages, parameter lists and windows show. Pure functions; texts are
// byte strings like the records (see effects/effect_formatters.h for the
// character encoding).
#pragma once

#include <string>

namespace pel {

// 0 "OFF", 1 "ON", other values the empty text.
std::string FormatOnOff(int v);

// Note name and octave: 60 "C4", 0 "C-1", 127 "G9"; a negative value gives the
// empty text.
std::string FormatNoteName(int v);

}  // namespace pel
