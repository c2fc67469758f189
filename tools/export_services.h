// The exports other windows start: the Cakewalk instrument file and the
// Cubase patch-name script (the patch view, the Write dialog), and the
// Cakewalk drum kit file (the drum voice window). Each builds its text in
// memory and writes the file whole.
#pragma once

#include <string>

namespace pel {

struct AppState;
class Prompts;
class FileDialog;

class ExportServices {
 public:
  ExportServices(AppState& state, Prompts& prompts, FileDialog& files)
      : state_(state), prompts_(prompts), files_(files) {}

  // The patch view's "Include EXP Banks" and "Include All GM Banks" boxes.
  bool IncludeExpBanks = false;
  bool IncludeAllGmBanks = false;

  // Builds the instrument file, writes it to the settings' Cakewalk path
  // (10 characters or more) and says where, or shows "Invalid Path". The
  // text is returned whatever happened.
  std::string ExportCakewalkInstruments();

  // Builds the script (by banks or by categories as the settings say),
  // writes it to the settings' Cubase path and, with report, says where; a
  // failure always shows "Invalid Path". The text is returned.
  std::string ExportCubaseScript(bool report);

  // Asks for a path (file kind 37) offering the current kit's caption, then
  // writes the kit's note names. Nothing on Cancel.
  void ExportCakewalkDrumKit();

 private:
  AppState& state_;
  Prompts& prompts_;
  FileDialog& files_;
};

}  // namespace pel
