// The program's windows on line to the instrument stand-in, for the window
// tests: a stand-in session (its replies wait for Pump(), unless
// s.AnswerAtOnce()), the main commands, and the windows of the parts a
// fixture installs, each with its hooks and in the order the program installs
// them. The destructor closes every window loaded, asking nothing, and
// deletes it.
// A fixture derives from it and says in its constructor what the editor
// starts from and which windows it has.
#pragma once

#include <memory>

#include "app/timer.h"
#include "app/ui/key_event_router.h"
#include "midi/receive_links.h"
#include "shell/main_commands.h"
#include "support/standin_session.h"

namespace pel::test {

class StandInWindows {
 public:
  // The windows, by their part.
  enum Installs : unsigned {
    kTransfer = 1u << 0,      // Receive, Transmit, MIDI set-up, the transfer windows
    kDrums = 1u << 1,         // Drum Kits
    kArpGlobal = 1u << 2,     // arpeggiator, pattern edit, global settings
    kCombis = 1u << 3,        // the combination windows
    kLibraries = 1u << 4,     // the program and combination libraries
    kPhantoms = 1u << 5,      // the program and combination phantom banks
    kBanks = 1u << 6,         // the Program and Combination bank windows
    kMossLibrary = 1u << 7,   // the MOSS library and its phantom banks
    kTools = 1u << 8,         // drum map, snapshots, joystick, the controller windows
    kGenetics = 1u << 9,      // Program Genetics
    kPcgManager = 1u << 10,   // the PCG Manager
    kBankManager = 1u << 11,  // the Bank Manager
  };
  // What the bank windows need to answer the instrument and select.
  static constexpr unsigned kBankWindows = kTransfer | kCombis | kBanks;
  // What the drum kit, pattern and global windows need.
  static constexpr unsigned kPlaceWindows = kTransfer | kDrums | kArpGlobal;

  // timers: as StandInSession takes them.
  explicit StandInWindows(int model = kModelTriton, bool extreme = false, TimerFactory timers = {});
  virtual ~StandInWindows();
  StandInWindows(const StandInWindows&) = delete;
  StandInWindows& operator=(const StandInWindows&) = delete;

  // The windows of `parts` (Installs values or'ed), installed and hooked.
  void Install(unsigned parts);
  // The editor starts from the instrument's memory: the stand-in's whole
  // image replaces the editor's.
  void TakeInstrumentsMemory();
  // The same for the user drum kits, the user patterns and the global data
  // alone, each settled: nothing of them is changed.
  void TakeInstrumentsPlaces();
  // Keys typed reach the windows through the program's key router.
  void RouteKeys();

  StandInSession s;
  MainCommands commands{s.app};
  std::unique_ptr<ReceiveWindows> combiLinks, bankLinks;

 private:
  std::unique_ptr<KeyEventRouter> keys_;
};

}  // namespace pel::test
