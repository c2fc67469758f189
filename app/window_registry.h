// The windows of the program, by name, with their open flags.
//
// Windows that are costly to build stay loaded and only hide while the user
// works in another mode; their open flag tells mode switching and the refresh
// members whether they are there. A window registers itself (or a factory that
// builds it) under its id; an id with nothing registered does nothing when it
// is shown, hidden or unloaded.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/drop_road.h"

namespace pel {

enum class WindowId : int {
  // Main window and the hidden windows.
  Qmain,
  MIDI_IO,  // MIDI set-up
  MENUS,    // editor popup menus
  // Bank and mode windows.
  BANKS_Prg,
  BANKS_Cmb,
  BANKS_Seq,
  BANKS_Drm,
  BANKS_Arp,
  // Program edit windows.
  Prg_Common,
  Prg_PitchEG,
  Prg_Out,
  A_Snd_Voice,  // multisample chooser
  A_Drm_Voice,  // drum voice window
  A_Cnt_EQ,
  A_Cnt_Arp,
  PROP_PRG,
  // Effect editor windows of slots 0-6 (IFX1-5, MFX1-2) and the effect editor.
  EffectWindow0,
  EffectWindow1,
  EffectWindow2,
  EffectWindow3,
  EffectWindow4,
  EffectWindow5,
  EffectWindow6,
  TRI_MFX,
  // Libraries and phantom banks.
  Lib_PRG,
  Lib_MOSS,
  Lib_CMB,
  Phan_PRG,
  Phan_MOSS,
  Phan_CMB,
  PhanArp,
  PhanDrm,
  PhanFX,
  // Combination and sequencer windows.
  Cmb_Common,
  Cmb_PrgSel,
  Cmb_Flow,
  Cmb_Mix,
  Cmb_Sel,  // combination chooser
  CmbArr,
  CmbDefault,
  PROP_CMB,
  Seq_Flow,
  Seq_Mix,
  SeqKZ,
  SeqVL,
  Song_Sel,
  CC_Cnt,  // controller mixer
  ListPar,
  // Global settings and their windows.
  A_Cnt_Glb,
  AudioInput,
  ScaleWindow,
  PatternToneMap,
  RPQ,  // drum kit send and request
  // Tools and managers.
  Tri_Load,  // Bank Manager
  Cnt_PCG,   // PCG Manager
  PatchView,
  CubDrmMap,
  GENE,
  SNAP,
  jsk,     // joystick
  CntCnt,  // continuous controls ("Triton CC")
  WRITE_Edit,
  M_REC,
  M_TRN,
  REC_SM,
  TRN_SMALL,  // parameter-list transmission
  TRM_Z,      // "Transmitting..." of a slot exchange
  ValveSet,   // valve settings of the Triton Extreme
  kCount
};

inline constexpr int kWindowCount = static_cast<int>(WindowId::kCount);

// What the program asks of a window. The windows implement it.
class ManagedWindow {
 public:
  virtual ~ManagedWindow() = default;
  // Shows the window in normal state and brings it to the front.
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  // Closes the window for good; the window is gone afterwards.
  virtual void UnloadWindow() = 0;
  // Shows the window kept above the other windows.
  virtual void ShowOnTop() { ShowWindow(); }
  // The window's Ctrl shortcuts (key code of the letter).
  virtual void MenuShort(int key) {}
  // Bank windows: lays the window out for a mode and shows it.
  virtual void MeShow(int mode) { ShowWindow(); }
  // Text still in an open edit box (a rename box) is an edit: the box
  // commits it, as it does when the user leaves it. A box closed (committed
  // or cancelled with Esc) commits nothing.
  virtual void CommitEdits() {}
};

class WindowRegistry {
 public:
  using Factory = std::function<ManagedWindow*()>;

  // A window that exists: registered when it loads, dropped when it unloads.
  void Register(WindowId id, ManagedWindow* window);
  void Unregister(WindowId id, ManagedWindow* window);
  // Builds the window the first time it is asked for.
  void SetFactory(WindowId id, Factory factory);

  // The loaded window, or null.
  ManagedWindow* Loaded(WindowId id) const;
  // A window is there or can be built: what shows it (a menu entry, a
  // button, a key) can be used. An id with nothing registered is not.
  bool Available(WindowId id) const;
  // Called whenever a window or factory is registered or dropped, so that
  // menus and buttons follow what is available. Returns a handle for
  // RemoveChangeListener.
  int AddChangeListener(std::function<void()> listener);
  void RemoveChangeListener(int handle);
  // Asked to show a window that is not available (a key with no window
  // behind it): the program beeps instead of staying silent.
  std::function<void(WindowId)> Unavailable;
  // The window, built by its factory when needed; null when it cannot be had.
  ManagedWindow* Get(WindowId id);

  bool IsOpen(WindowId id) const { return slot(id).open; }
  void SetOpen(WindowId id, bool open) { slot(id).open = open; }
  void ClearAllOpenFlags();

  void Show(WindowId id);
  void ShowOnTop(WindowId id);
  void Hide(WindowId id);     // only a loaded window
  void Unload(WindowId id);   // only a loaded window; clears its open flag
  void MenuShort(WindowId id, int key);
  // Me_show of a bank window. Without the window, `fallback` runs instead.
  void MeShow(WindowId id, int mode, const std::function<void()>& fallback = {});

  // Asks every loaded window to commit its open edit boxes (CommitEdits):
  // first thing before the quit, a model change and every road that asks
  // about a changed document or replaces one, so that what the user typed
  // is kept, written or asked for with the rest.
  void CommitOpenEdits();
  // The documents the user changes (app/changed_documents.h), each living for
  // the run whether a window shows it or not (a library, a Bank Manager
  // image, a bank of a phantom set, the PCG Manager's file): before the
  // program quits or changes model each changed one is asked for
  // (ChangedDocument::MayDrop), in the order added. False at the first that
  // keeps the program running. A document added commits the open edit boxes
  // through this registry before each of its questions and replacing roads.
  // A document whose save lands only later (an edit buffer's write) stops
  // the road, which goes on from `road.Then` once it has landed (asking the
  // documents again from the first).
  template <typename Document>
  void AddDocument(Document& document) {
    document.CommitEditsIn(*this);
    documents_.push_back([&document](const DropRoad& road) { return document.MayDrop(road); });
  }
  bool MayDropDocuments(const DropRoad& road = {});

  // Clears every open flag, so that each window really unloads, then unloads
  // every window but the main window and the MIDI set-up, which closes with
  // the MIDI ports after them.
  void CloseAllWindows();

  // The modal questions and dialogs running (message and question windows,
  // file choosers, a window's own dialog or menu). Each runs an event loop of
  // its own, in which the instrument's messages still arrive: a window
  // unloaded meanwhile must stay built until every one of them has returned,
  // since the command that asked returns into it.
  void EnterModal() { ++modalDepth_; }
  void LeaveModal();
  int ModalDepth() const { return modalDepth_; }
  // Runs `then` once no modal question or dialog runs: at once when none does.
  void WhenNoModal(std::function<void()> then);

 private:
  struct Slot {
    ManagedWindow* window = nullptr;
    Factory factory;
    bool open = false;
  };
  void Changed();
  Slot& slot(WindowId id) { return slots_[static_cast<std::size_t>(id)]; }
  const Slot& slot(WindowId id) const { return slots_[static_cast<std::size_t>(id)]; }
  std::array<Slot, kWindowCount> slots_{};
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextListener_ = 1;
  int modalDepth_ = 0;
  std::vector<std::function<void()>> afterModal_;
  std::vector<std::function<bool(const DropRoad&)>> documents_;
};

// Counts a modal question or dialog for as long as it runs.
class ModalScope {
 public:
  explicit ModalScope(WindowRegistry& windows) : windows_(windows) { windows_.EnterModal(); }
  ~ModalScope() { windows_.LeaveModal(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  WindowRegistry& windows_;
};

}  // namespace pel
