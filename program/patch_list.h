// The patch viewer's texts: the names of one bank of the image, one line a
// program or combination, optionally with its category.
#pragma once

#include <string>

#include "app/model_profile.h"
#include "app/triton_image.h"

namespace pel {

// Program bank b ("Program Bank " + letter, then "000  name" lines) or
// combination bank b; `letter` is the last character of the menu entry.
std::string ProgramBankListing(const TritonImage& image, const ModelProfile& p, int bank, char letter, bool categories);
std::string CombiBankListing(const TritonImage& image, const ModelProfile& p, int bank, char letter, bool categories);
// GM bank g (0 GM, 1-9 variations, 10 drums), numbered 001-128.
std::string GmBankTitle(int g);
std::string GmBankListing(const TritonImage& image, const ModelProfile& p, int g, bool categories);
// An exported text as the viewer shows it: whole up to 32000 characters,
// else cut with the cut marker.
std::string ShownExportText(const std::string& text);

}  // namespace pel
