// What the main window's menus, toolbar and Ctrl shortcuts do. The window
// itself (shell/ui/qmain.h) only shows the controls and calls these; the
// shell carries them out (shell/main_commands.cpp).
#pragma once

#include <functional>
#include <string>

#include "app/startup.h"

namespace pel {

class Application;

// File kinds of the main window's file commands.
inline constexpr int kFileKindProgramBankLoad = 5;
inline constexpr int kFileKindProgramBankSave = 6;
inline constexpr int kFileKindCombiBankLoad = 7;
inline constexpr int kFileKindCombiBankSave = 8;
inline constexpr int kFileKindAllDataDrop = 29;
inline constexpr int kFileKindAllDataSave = 30;
// Why OFF-LINE stays on, and why nothing is requested while off-line.
inline constexpr const char* kCannotGoOnlineMessage =
    "OFF-LINE Editing stays on: the MIDI IN and MIDI OUT ports of the Triton are not both open.\n"
    "Choose and enable them in Midi Setup (F2).";
inline constexpr const char* kOfflineRequestMessage =
    "OFF-LINE: nothing can be requested from the Triton.\n"
    "Enable its MIDI ports in Midi Setup (F2), or clear Options - OFF-LINE Editing.";
// Receive and transmit kind of "all data".
inline constexpr int kTransferAllData = 35;
// Dump requests of the GETdump button.
inline constexpr int kRequestCurrentProgramDump = 0x10;
inline constexpr int kRequestSongSetupDump = 0x18;
inline constexpr int kRequestCurrentCombiDump = 0x19;

// The services of other parts of the program that the main window uses. Each
// is plugged in where that part is built; an empty one does nothing.
struct MainServices {
  // Bank Manager on image n (0 a new image, whose file loader opens at once).
  std::function<void(int n)> BankManagerAutoShow;
  // Saves a part of the editor image (bank, file kind) through the save dialog.
  std::function<void(int bank, int fileKind)> SavePartToFile;
  // Loads a bank file of the kind into the editor image; the path is kept by
  // the caller's `path` and true is returned when a file was loaded.
  std::function<bool(int bank, int fileKind, std::string& path)> LoadPartFromFile;
  std::function<void(int bank)> RefreshProgramBankGrid;
  std::function<void(int bank)> RefreshCombiBankGrid;
  std::function<void(int kind, int a, int b)> RequestDump;
  std::function<void()> SendCurrentProgram;
  std::function<void()> SendCurrentCombi;
  // The receive and transmit windows, modal, for a data kind.
  std::function<void(int kind)> ShowReceive;
  std::function<void(int kind)> ShowTransmit;
  // A file dropped on the main window, opened as an all-data file.
  std::function<void(const std::string& path, int fileKind)> OpenDroppedAllDataFile;
  // Opens a file of the kind (29: a whole image) in the Bank Manager.
  std::function<void(int fileKind, const std::string& path)> BankManagerAutoLoad;
  // Closes the main window (which runs the exit sequence).
  std::function<void()> CloseMainWindow;
};

// The model of each "Synth Model" entry: 0 Triton LE, 1 Triton Keyboard,
// 2 Triton Rack, 3 Triton Studio, 4 Triton Extreme.
ModelChoice ModelChoiceOfMenuEntry(int index);
// The entry that shows the running model's check mark, or -1 for none.
int ModelMenuEntryOf(int modelCode, bool isExtreme);

// "Version " and the program's version numbers joined with ".".
std::string VersionText();

// The web tutorial pages: the general one of "On-Line Tutorial", and the page
// of a topic ("prg_lib", "prg_gen", "cmb_lib", "cmb_arr", in any case), or ""
// for a topic without a page.
extern const char* const kOnLineTutorialAddress;
std::string TutorialAddress(const std::string& topic);

class MainCommands {
 public:
  // The services that exist are plugged in here; the others stay empty.
  explicit MainCommands(Application& app);

  MainServices Services;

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
