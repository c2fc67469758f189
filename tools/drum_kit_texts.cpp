/*
 * Reads one layer of a drum kit record from the editor's image and turns each note's memory code
 * and sample number into a display text. The held test guards that reading: without a whole record
 * there are no texts, and a separate message tells the user why. The state is only read here.
 */
#include "tools/drum_kit_texts.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/formatters.h"
#include "app/item_names.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "banks/working_store.h"

namespace pel {

bool DrumKitHeld(const AppState& state, int kit) {
  const ModelProfile& p = state.Profile;
  // ROM kits are numbered straight after the user kits: with last user kit 63 and 9 ROM kits the
  // highest number is 72. The range test comes first, so the image is not asked for a number
  // outside it.
  return kit >= 0 && kit <= p.LastUserDrumKit + p.GmDrumKitCount &&
         state.EditorImage.DrumKit(kit).size() == static_cast<std::size_t>(form::kDrumKit);
}

std::string DrumKitNotHeldText(const AppState& state, int kit) {
  const ModelProfile& p = state.Profile;
  if (kit <= p.LastUserDrumKit) return "Drum kit " + Digits3(std::max(0, kit)) + " is not held by the editor";
  const std::string& why = state.RomDrumKitsFault;
  return "ROM drum kit " + GetDrumKitName(state.EditorImage, p, kit) + " is not held by the editor: the ROM kit file \"" +
         kRomDrumKitFileName + "\" was not read from the working folder " + state.WorkingFolder.string() +
         (why.empty() ? "" : " (" + why + ")");
}

std::vector<std::string> DrumKitLayerTexts(const AppState& state, int kit, DrumLayer layer) {
  if (!DrumKitHeld(state, kit)) return {};
  const Bytes& record = state.EditorImage.DrumKit(kit);
  const std::size_t layerStart = layer == DrumLayer::High ? 0 : 12;
  std::vector<std::string> texts;
  for (int k = 0; k < 128; ++k) {
    // The record has 16 bytes before its 32-byte notes; the Low layer of note 2 starts at 16 + 64
    // + 12 = 92.
    const std::size_t at = 16 + 32 * static_cast<std::size_t>(k) + layerStart;
    const int code = static_cast<unsigned char>(record[at]);
    const int sample = 256 * static_cast<unsigned char>(record[at + 2]) + static_cast<unsigned char>(record[at + 3]);
    const auto& counts = state.Profile.DrumSampleCounts;
    // A code past the end of the table counts as 0 samples, so no name is looked up for it.
    const int count = code < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(code)] : 0;
    std::string text = FormatMemoryPrefix(code);
    text += sample < count ? state.Names.DrumSampleNames.Name(sample, code) : std::to_string(sample);
    texts.push_back(std::move(text));
  }
  return texts;
}

std::string CurrentDrumKitCaption(const AppState& state) {
  return GetDrumKitName(state.EditorImage, state.Profile, state.Edit.CurrentDrumKit);
}

}  // namespace pel
