// Cubase patch-name scripts: the programs and combinations of the image with
// the program change and bank select that call each one up, grouped by bank
// or by category. Pure text builders; the writing lives in
// tools/export_services.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pel {

struct ModelProfile;
class TritonImage;

// What a build reads besides the image and the model.
struct CubaseScriptOptions {
  int BankSelectMap = 1;         // 1 the Korg map, 0 the GM map
  int PatchScriptGrouping = 0;   // 0 by banks, 1 by categories
  bool IncludeExpBanks = false;  // the patch view's "Include EXP Banks"
  bool IncludeAllGmBanks = false;  // "Include All GM Banks"
};

// The longest list one category may hold in the script.
inline constexpr int kCubaseCategoryLimit = 384;

// The bank select MSB of program and combination entries: 0 with the Korg
// map, 63 with the GM map.
int PatchScriptBankMsb(int bankSelectMap);

std::string CubaseScriptHeader(const ModelProfile& p);
// One bank: items are the 128 entries "nnn  name".
std::string CubaseBankBlock(const std::string& group, const std::string& code, int msb, int lsb,
                            const std::vector<std::string>& items);
std::string CubaseGmBlock(const TritonImage& image, const ModelProfile& p);
std::string CubaseGmVariationBlock(const TritonImage& image, const ModelProfile& p, int v);  // v 1-9
std::string CubaseGmDrumKitBlock();

// Called when a category holds `count` entries (kCubaseCategoryLimit or
// more); only the first kCubaseCategoryLimit are written.
using CubaseCategoryWarning = std::function<void(const std::string& message)>;

// The whole script, CR LF line ends, ending with "[end]".
std::string BuildCubaseScriptText(const TritonImage& image, const ModelProfile& p, const CubaseScriptOptions& o,
                                  const CubaseCategoryWarning& warn = {});

}  // namespace pel
