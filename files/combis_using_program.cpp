#include "files/combis_using_program.h"

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "files/bank_order.h"

namespace pel {

std::vector<std::string> FindCombisUsingProgram(const TritonImage& image, const ModelProfile& profile, int bank,
                                                int number) {
  std::vector<std::string> found;
  const CombiLayout& layout = profile.Combi;
  for (int h = 0; h < TritonImage::kCombiBanks; ++h) {
    for (int n = 0; n < TritonImage::kSlots; ++n) {
      const Bytes& combi = image.Combi(h, n);
      // A full combination held on the Triton LE (a Bank Manager image) has
      // its timbres past the four insert-effect blocks the LE's own lacks.
      const int shift =
          profile.IsLE() && combi.size() == static_cast<std::size_t>(form::kCombi) ? form::kCompactGap : 0;
      if (static_cast<int>(combi.size()) < layout.CategoryOffset + shift || combi.size() < 16) continue;
      std::string timbres;
      for (int t = 1; t <= 8; ++t) {
        const int at = layout.TimbreStart(t) + shift;
        if (static_cast<int>(combi.size()) < at + 1) break;
        // The timbre's bank byte numbers the banks its own way (GM variations
        // before the EXB banks): compare the image bank it stands for.
        if (rec::Get(combi, at) == number && BankOrder(profile, rec::Get(combi, at + 1)) == bank)
          timbres += " . " + std::to_string(t);
      }
      if (timbres.empty()) continue;
      found.push_back(Digits3(h) + Digits3(n) + " " + combi.substr(0, 16) + " Chn" + timbres);
    }
  }
  return found;
}

}  // namespace pel
