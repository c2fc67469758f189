// Program-wide state, owned by one Application object. The records of the
// subsystems are reached through references: the shell keeps them
// (shell/subsystem_records.cpp), each in its subsystem's own header.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/keyboard_state.h"
#include "app/list_routines.h"
#include "app/model_profile.h"
#include "app/name_tables.h"
#include "app/settings.h"
#include "app/triton_image.h"

namespace pel {

struct BankManagerImages;
struct ProgramEditing;
struct CombiEditing;
struct EffectWindowSet;
struct GeneticsState;
class CopyBuffers;
struct MossEditing;
struct ToolState;
struct ArpeggiatorState;
struct ParameterListState;
struct SubsystemRecords;

struct Flags {
  bool OfflineMode = true;            // nothing is sent while set
  bool ApplyingReceivedData = false;  // control events send nothing while set
  bool ExtremeFeatures = false;
  bool MidiTestAnswered = false;      // Midi Setup's TEST was answered: SysEx goes both ways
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
  bool CurrentProgramIsMoss = false;  // the program being edited is a MOSS program (bank F)
  int CurrentGmVariation = 0;  // GM bank last shown in the GM panel: 0 GM, 1-9 variations, 10 drums
};

// Received parameter changes waiting for the update road (41h, 53h, 6Dh).
struct ChangeQueues {
  std::deque<Bytes> ProgramChanges;
  std::deque<Bytes> DrumKitChanges;
  std::deque<Bytes> PatternChanges;
};

// Where a write to the instrument stores the item being edited (the Write
// dialog's choice), kept while the write waits for the instrument: first
// for the ACK of the item sent to its edit buffer, then (RequestSent) for
// the ACK of the write request.
struct WriteTarget {
  bool Pending = false;
  bool Programs = true;  // a program, else a combination
  int Bank = 0;          // EditorImage bank index
  int Number = 0;
  Bytes Item;            // the item sent, which the slot of the image takes
  bool RequestSent = false;
};

// The acts that wait for the next current program or combination dump; the
// one waiting is kept by the pending-act unit (midi/pending_act.h), which
// also ends it.
enum PendingReceive : int {
  kPendingNothing = 0,
  kPendingWrite = 1,        // a write with "Use WRITE command"
  kPendingMossCopy = 3,     // the MOSS copy buffer's copy of bank F's program
  kPendingGetProgram = 4,   // the tool bar's GET of the current program
  kPendingGetCombi = 5,     // the tool bar's GET of the current combination
};

// Transfers in progress: the receive run of the Receive window, where a
// write waiting for the instrument stores, and who waits for the next ACK.
struct TransferState {
  Bytes LastSequencerDump;  // the last sequence data (48h), read by the song chooser

  WriteTarget PendingWriteSlot;
  bool SyncToTriton = false;     // a bulk transmission sends its next element on each ACK
  bool ListTransmitSync = false;  // the parameter list sends its next row on each ACK
  // Non-zero while the parameter list sends every parameter of a group.
  int TransmitAllMode = 0;
};

// The working-image store files one act of the user's failed to write,
// gathered while the act runs (Open > 0) and said in one message when it
// ends (SayStoreFailuresOnce, banks/working_store.h).
struct StoreFailuresOfAct {
  int Open = 0;
  std::string Lines;
};

struct StoreWriteFailure;

// The one writer of the working store while the program runs (the store
// keeper's thread, banks/store_keeper.h). The exit asks it for what the
// store is still owed.
class StoreWritesBehind {
 public:
  virtual ~StoreWritesBehind() = default;
  // Writes what the store is owed now, after the write under way, and waits
  // for it: false when a file could not be written, `failure` then says
  // which (said by the caller, which asks). A failure of an earlier write
  // not said yet is no longer said: this one covers it.
  virtual bool WriteOwedNow(StoreWriteFailure* failure) = 0;
};

struct AppState {
  AppState();
  AppState(const AppState&) = delete;  // the references point into its own records
  AppState& operator=(const AppState&) = delete;
  ~AppState();

 private:
  std::unique_ptr<SubsystemRecords> records_;

 public:
  std::filesystem::path WorkingFolder;  // settings file and working-image store
  ModelProfile Profile;
  NameTables Names;  // filled at start-up and with every model set-up
  int StartModelCode = 0;      // the model set up at start (the store belongs to it)
  bool StartIsExtreme = false;
  Settings Config;
  std::vector<std::string> RecentFiles;
  TritonImage EditorImage;
  BankManagerImages& BankManager;  // the Bank Manager's images beside the editor's
  EditState Edit;
  ProgramEditing& Program;  // the program edit buffer and its display state
  CombiEditing& Combi;  // the combination and song-set-up edit buffers and their display state
  ChangeQueues Queues;
  Flags Run;
  StatusLine Status;
  KeyboardState Keyboard;  // the virtual keyboard and piano panel
  SnapshotList Snapshots;
  TimbreGroupDrag TimbreDrag;
  TransferState Transfers;
  EffectWindowSet& EffectWindows;  // effect editor windows of the seven effect slots
  std::vector<Bytes> DraggedPrograms;  // programs being dragged to a library or phantom bank
  std::vector<Bytes> DraggedCombis;
  GeneticsState& Genetics;  // the kids, the Top Offspring and the random sequence of the run
  CopyBuffers& Copies;  // the clipboards of programs, combinations, kits, keys, patterns, effects
  MossEditing& Moss;  // the MOSS parameter table and the MOSS page on show
  ToolState& Tools;  // the controller mixer's values, the joystick window's flag
  ArpeggiatorState& Arp;  // arpeggiator, pattern, EQ and valve windows
  // Damaged store files found at start (kept as NAME.bad), named once.
  std::vector<std::string> DamagedStoreFiles;
  // The run before this one on the working folder did not end (its lock
  // file was still there): the start says so once the store is loaded.
  bool EarlierRunUnended = false;
  // An edit the start put back into the program (0) or combination (1)
  // edit buffer after a run that did not end, which the instrument does not
  // hold: owed to it until it goes there, once, on line
  // (shell/put_back_sends.h); the slot it belongs to (bank -1: none).
  struct PutBackEdit {
    bool Owed = false;
    int Bank = -1, Number = -1;
  };
  std::array<PutBackEdit, 2> PutBackEdits{};
  // Why the ROM kit file was not taken at start ("it is missing"), for the
  // commands that need a ROM kit; "" when it was, or was never looked for.
  std::string RomDrumKitsFault;
  StoreFailuresOfAct StoreFailures;
  // The store keeper's writes while it runs (null otherwise).
  StoreWritesBehind* StoreBehind = nullptr;
  ParameterListState& Lists;  // the program, combination and song parameter lists
};

}  // namespace pel
