// The combinations of an image that use a program in one of their timbres.
#pragma once

#include <string>
#include <vector>

namespace pel {

struct ModelProfile;
class TritonImage;

// One entry per combination (banks 0-20, numbers 0-127, records at least as
// long as the category position) with a timbre whose program byte (timbre
// byte 1) is number and whose bank byte (timbre byte 2) stands for image
// bank `bank` (BankOrder): the bank as
// three digits, the number as three digits, a blank, the 16-character name,
// " Chn", then " . " and the timbre number 1-8 for each such timbre.
std::vector<std::string> FindCombisUsingProgram(const TritonImage& image, const ModelProfile& profile, int bank,
                                                int number);

}  // namespace pel
