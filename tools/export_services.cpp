/*
 * Builds the export texts for other programs and reports the result through the prompts. The
 * instrument file and the script go to paths from the settings through WriteExport, and their text
 * is returned even if the write fails. The drum kit export instead checks that the kit is held,
 * asks for a path and only then builds its text.
 */
#include "tools/export_services.h"

#include <filesystem>
#include <system_error>

#include "app/app_state.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "tools/cakewalk_export.h"
#include "tools/cubase_script.h"
#include "tools/drum_kit_texts.h"

namespace pel {
namespace {

// Writes the text when the path is long enough, and tells whether a file
// with content stands there afterwards. A relative path lies in the working
// folder.
bool WriteExport(const std::filesystem::path& folder, const std::string& path, const std::string& text) {
  // Nothing is written for a short path: "out.ins" has 7 characters and is refused.
  if (path.size() < 10) return false;
  std::filesystem::path target(path);
  // With no working folder known, a relative path is used as it stands.
  if (target.is_relative() && !folder.empty()) target = folder / target;
  if (!WriteWholeFile(target, text)) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(target, ec);
  // An empty text counts as failure even when its file was written, and a size that cannot be read
  // does too, without an exception.
  return !ec && size > 0;
}

}  // namespace

std::string ExportServices::ExportCakewalkInstruments() {
  const std::string text = BuildCakewalkInstrumentText(state_.EditorImage, state_.Profile);
  const std::string& path = state_.Config.CakewalkScriptPath;
  // The message names the path as set, not the joined target.
  if (WriteExport(state_.WorkingFolder, path, text))
    prompts_.ShowMessage("Cakewalk Instrument File created in: \n" + path);
  else
    prompts_.ShowMessage("Invalid Path\nUse PatchView's File Menu to set new path to Cakewalk INS");
  return text;
}

std::string ExportServices::ExportCubaseScript(bool report) {
  CubaseScriptOptions o;
  o.BankSelectMap = state_.Config.BankSelectMap;
  o.PatchScriptGrouping = state_.Config.PatchScriptGrouping;
  o.IncludeExpBanks = IncludeExpBanks;
  o.IncludeAllGmBanks = IncludeAllGmBanks;
  // Messages from the builder reach the user during the build, before the file is written,
  // whatever report says.
  const std::string text = BuildCubaseScriptText(state_.EditorImage, state_.Profile, o,
                                                 [this](const std::string& m) { prompts_.ShowMessage(m); });
  const std::string& path = state_.Config.CubaseScriptPath;
  if (WriteExport(state_.WorkingFolder, path, text)) {
    // Turning report off silences only the success message.
    if (report) prompts_.ShowMessage("Cubase script created in: \n" + path);
  } else {
    prompts_.ShowMessage("Invalid Path\nUse PatchView's File Menu to set new path to Cubase script");
  }
  return text;
}

void ExportServices::ExportCakewalkDrumKit() {
  // Tested before the dialog, so the user is not asked for a path when the kit has no texts to
  // write.
  if (!DrumKitHeld(state_, state_.Edit.CurrentDrumKit)) {
    prompts_.ShowMessage("No drum map was made: " + DrumKitNotHeldText(state_, state_.Edit.CurrentDrumKit) + ".");
    return;
  }
  const std::string caption = CurrentDrumKitCaption(state_);
  // Goes into the dialog as the proposed name and is then the path written to.
  std::string path = DrumKitFileNameOfCaption(caption);
  if (!files_.ShowFileDialog(kFileKindCakewalkIns, path, "save")) return;
  // Taken from the Low layer, whereas drum maps take their names from the high layer.
  const auto low = DrumKitLayerTexts(state_, state_.Edit.CurrentDrumKit, DrumLayer::Low);
  SaveFileReporting(path, BuildCakewalkDrumKitText(caption, low), prompts_);
}

}  // namespace pel
