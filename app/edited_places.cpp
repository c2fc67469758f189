/*
 * Turns the image's edited flags into wording for the user. EditedAmong walks the places a receive
 * would cover, asks the image about each, and has the naming functions above it word the edited
 * ones; PlacesInWords then joins such a list into one phrase. Nothing here changes the image, and
 * when nothing is edited both the list and the phrase are empty.
 */
#include "app/edited_places.h"

#include "app/formatters.h"
#include "app/item_names.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {

std::string EditedProgramPlace(const TritonImage& image, int bank, int slot) {
  const ModelProfile& p = image.Profile();
  return std::string(IsMossBank(p, bank) ? "MOSS program " : "program ") + ImageSlotName(p, true, bank, slot) + " " +
         TrimmedBlanksAndTabs(GetProgramName(image.Program(bank, slot)));
}

std::string EditedCombiPlace(const TritonImage& image, int bank, int slot) {
  return "combination " + ImageSlotName(image.Profile(), false, bank, slot) + " " +
         TrimmedBlanksAndTabs(GetCombiName(image.Combi(bank, slot)));
}

std::string EditedDrumKitPlace(const TritonImage& image, int kit) {
  return "drum kit " + TrimmedBlanksAndTabs(GetDrumKitName(image, image.Profile(), kit));
}

std::string EditedPatternPlace(const TritonImage& image, int pattern) {
  return "user pattern " + TrimmedBlanksAndTabs(GetPatternName(image, pattern));
}

std::vector<std::string> EditedAmong(const TritonImage& image, const ReceivedPlaces& places) {
  const ModelProfile& p = image.Profile();
  std::vector<std::string> edited;
  for (const int bank : places.ProgramBanks)
    for (int k = 0; k < TritonImage::kSlots; ++k)
      if (image.ProgramEdited(bank, k)) edited.push_back(EditedProgramPlace(image, bank, k));
  for (const int bank : places.CombiBanks)
    for (int k = 0; k < TritonImage::kSlots; ++k)
      if (image.CombiEdited(bank, k)) edited.push_back(EditedCombiPlace(image, bank, k));
  for (int kit = 0; places.Kits && kit <= p.LastUserDrumKit; ++kit)
    if (image.DrumKitEdited(kit)) edited.push_back(EditedDrumKitPlace(image, kit));
  // Here n counts from the first user pattern while the image takes the absolute number, hence the
  // sum. LastUserPattern is compared with n, so it is relative too, and it is included.
  for (int n = 0; places.Patterns && n <= p.LastUserPattern; ++n)
    if (image.PatternEdited(p.FirstUserPattern + n)) edited.push_back(EditedPatternPlace(image, p.FirstUserPattern + n));
  if (places.Global && image.GlobalEdited()) edited.push_back(kEditedGlobalPlace);
  return edited;
}

std::string PlacesInWords(const std::vector<std::string>& places) {
  constexpr std::size_t kNamed = 8;
  std::string text;
  // The joining word is chosen against the full count: with 8 places the last gets " and ", with 9
  // the eighth still gets a comma and the line below adds " and 1 more".
  for (std::size_t k = 0; k < places.size() && k < kNamed; ++k)
    text += (k == 0 ? "" : k + 1 == places.size() ? " and " : ", ") + places[k];
  if (places.size() > kNamed) text += " and " + std::to_string(places.size() - kNamed) + " more";
  return text;
}

}  // namespace pel
