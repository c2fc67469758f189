// What the main window's commands reach of the other parts of the program, and
// what other windows reach of the main window's commands. The shell fills both
// where it puts the program together; an empty function is a part that is not
// there.
#pragma once

#include <functional>
#include <string>

namespace pel {

// Receive and transmit kind of "all data".
inline constexpr int kTransferAllData = 35;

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

// The main window's commands as the bank windows repeat them in their File
// and Options menus and Ctrl shortcuts. A window given none of them falls back
// on its own: the window of the command, its own save, its own OFF-LINE flip
// and its own bank file path.
struct MainCommandLinks {
  std::function<void()> LoadAllData;
  std::function<void()> SaveAllData;
  std::function<void()> BanksManager;
  std::function<void()> PcgManager;
  std::function<void()> PatchViewer;
  std::function<void()> ToggleOffline;
  // A file of no bank size dropped on a bank grid, opened as an all-data file.
  std::function<void(const std::string& path, int fileKind)> OpenDroppedAllDataFile;
  // The bank file paths remembered by the main window's Open button.
  std::string* ProgramBankFilePath = nullptr;
  std::string* CombiBankFilePath = nullptr;
};

}  // namespace pel
