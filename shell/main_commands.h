// What the main window's menus, toolbar and Ctrl shortcuts do. The window
// itself (shell/ui/qmain.h) only shows the controls and calls these.
#pragma once

#include <string>

#include "app/main_services.h"
#include "shell/startup.h"

namespace pel {

class Application;
struct ModelProfile;

// Why OFF-LINE stays on, and why nothing is requested while off-line, naming
// the served model.
std::string CannotGoOnlineMessage(const ModelProfile& p);
std::string OfflineRequestMessage(const ModelProfile& p);
// Dump requests of the GETdump button.
inline constexpr int kRequestCurrentProgramDump = 0x10;
inline constexpr int kRequestSongSetupDump = 0x18;
inline constexpr int kRequestCurrentCombiDump = 0x19;

// The model of each "Synth Model" entry: 0 Triton LE, 1 Triton KBD,
// 2 Triton Rack, 3 Triton Studio, 4 Triton Extreme.
ModelChoice ModelChoiceOfMenuEntry(int index);
// The entry that shows the running model's check mark, or -1 for none.
int ModelMenuEntryOf(int modelCode, bool isExtreme);

// "Version " and the program's version numbers joined with ".".
std::string VersionText();

class MainCommands {
 public:
  // The services that exist are plugged in here; the others stay empty.
  explicit MainCommands(Application& app);

  MainServices Services;
  // The commands the bank windows repeat, reaching this object (which must
  // outlive the windows given them).
  MainCommandLinks Links();

  // File menu.
  void LoadAllData();
  void SaveAllData();
  void BanksManager();
  void PcgManager();
  void PatchViewer();
  void Exit();
  // Midi menu.
  void MidiSetup();
  void GlobalSettings();
  void ReceiveAllData();
  void TransmitAllData();
  // Options menu. Going on-line needs the instrument's input and output open;
  // otherwise it is refused with the reason.
  void ToggleOffline();
  // Tools menu.
  void TritonCc();
  void CcJoystick();
  void ControllerMixer();  // the controller mixer of the sequencer's channels

  // Toolbar buttons by key ("Open", "GETdump", ...); the mode, global, MIDI
  // and joystick buttons as their menu entries. The piano button is the
  // window's own. False for an unknown key.
  bool ToolbarButton(const std::string& key);

  // The main window's Ctrl shortcuts: L, S, B, W and Q.
  void MenuShort(int key);

  // A file dropped on the main window (the first of them).
  void FileDropped(const std::string& path);

  // Bank file paths remembered by the Open button.
  std::string ProgramBankFilePath, CombiBankFilePath;

 private:
  bool ProgramModes() const;
  bool CombiModes() const;
  Application& app_;
};

}  // namespace pel
