// Program-wide state, owned by one Application object.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/list_routines.h"
#include "app/model_profile.h"
#include "app/name_tables.h"
#include "app/settings.h"
#include "app/triton_image.h"
#include "app/virtual_keyboard.h"

namespace pel {

struct Flags {
  bool OfflineMode = true;            // nothing is sent while set
  bool ApplyingReceivedData = false;  // control events send nothing while set
  bool ExtremeFeatures = false;
};

// The current items being edited, as whole records.
struct EditState {
  Bytes CurrentProgram;
  Bytes CurrentCombi;
  int CurrentProgramBank = 0;
  int CurrentProgramNumber = 0;
  int CurrentCombiBank = 0;
  int CurrentCombiNumber = 0;
  int CurrentDrumKit = 0;
  int CurrentPattern = 0;
  int CurrentMode = 0;  // editor mode (mode numbers of the profile)
};

// Received parameter changes waiting for the update road (41h, 53h, 6Dh).
struct ChangeQueues {
  std::deque<Bytes> ProgramChanges;
  std::deque<Bytes> DrumKitChanges;
  std::deque<Bytes> PatternChanges;
};

// The main window's three-field status line.
struct StatusLine {
  std::string StatA;  // keyboard, learned controller and SysEx bytes
  std::string StatB;  // receive texts such as " SYSEX SIZE: "
  std::string StatC;  // " ACK", " ERR"
  int Velocity = 0;   // progress bar: velocity of the last external-keyboard note (0-127)
};

struct AppState {
  std::filesystem::path WorkingFolder;  // settings file and working-image store
  ModelProfile Profile;
  NameTables Names;  // filled at start-up and with every model set-up
  int StartModelCode = 0;      // the model set up at start (the store belongs to it)
  bool StartIsExtreme = false;
  Settings Config;
  std::vector<std::string> RecentFiles;
  TritonImage EditorImage;
  EditState Edit;
  ChangeQueues Queues;
  Flags Run;
  StatusLine Status;
  KeyboardState Keyboard;  // the virtual keyboard and piano panel
  SnapshotList Snapshots;
  TimbreGroupDrag TimbreDrag;
};

}  // namespace pel
