#include "files/combis_using_program.h"

#include <cstdio>

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/triton_image.h"

namespace pel {

std::vector<std::string> FindCombisUsingProgram(const TritonImage& image, const ModelProfile& profile, int bank,
                                                int number) {
  std::vector<std::string> found;
  const CombiLayout& layout = profile.Combi;
  for (int h = 0; h < TritonImage::kCombiBanks; ++h) {
    for (int n = 0; n < TritonImage::kSlots; ++n) {
      const Bytes& combi = image.Combi(h, n);
      if (static_cast<int>(combi.size()) < layout.CategoryOffset || combi.size() < 16) continue;
      std::string timbres;
      for (int t = 1; t <= 8; ++t) {
        const int at = layout.TimbreStart(t);
        if (static_cast<int>(combi.size()) < at + 1) break;
        if (rec::Get(combi, at) == number && rec::Get(combi, at + 1) == bank) timbres += " . " + std::to_string(t);
      }
      if (timbres.empty()) continue;
      char head[16];
      std::snprintf(head, sizeof head, "%03d%03d ", h, n);
      found.push_back(head + combi.substr(0, 16) + " Chn" + timbres);
    }
  }
  return found;
}

}  // namespace pel
