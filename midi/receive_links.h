// What the receive side calls in the rest of the program. Each owner plugs in
// its own part; until it does, the calls do nothing (the base classes below
// are that "nothing"). Tests plug in recording fakes.
#pragma once

#include <string>

#include "app/bytes.h"
#include "app/conversation.h"
#include "app/edit_buffer.h"

namespace pel {

struct StoreWrites;

// The sending side: requests and the dumps that the receive side triggers.
class ReceiveSender {
 public:
  virtual ~ReceiveSender() = default;
  // kind 14 global data, 28 program b of bank a, 29 combination b of bank a,
  // 269 drum kit, 308 pattern (the request kinds of the dump builders).
  virtual void RequestDump(int kind, int a, int b) {}
  // `cause` names the road for the act it ends ("the program being edited
  // was sent"), as MidiSender's current-item dumps take it.
  virtual void SendCurrentProgramDump(const Bytes& program, const std::string& cause) {}
  virtual void SendCurrentCombiDump(const Bytes& combi, const std::string& cause) {}
};

// The owners of the edited data: the program, combination and song-setup
// pages (their update members and loaders) and the drum kit and pattern models.
class EditorPages {
 public:
  virtual ~EditorPages() = default;
  // 41h bodies (7 bytes: mode, 0, group, 0, parameter, hi, lo) by mode.
  virtual void UpdateProgram(const Bytes& body) {}
  virtual void UpdateCombi(const Bytes& body) {}
  virtual void UpdateSeq(const Bytes& body) {}
  // 53h body (kit, key, 0, parameter, hi, lo) and 6Dh body (arpeggiator,
  // pattern hi, lo, step, address, 0, parameter, hi, lo).
  virtual void ApplyDrumKitParameterChange(const Bytes& body) {}
  virtual void ApplyPatternParameterChange(const Bytes& body) {}
  // Loads a whole record into the edit buffer and every view of it, with
  // the key of the buffer's door (EditBufferDocument::Enter).
  virtual void LoadProgramIntoEditor(const EditLoadKey& key, const Bytes& program) {}
  virtual void LoadCombiIntoEditor(const EditLoadKey& key, const Bytes& combi) {}
  // The record of the edit buffer; empty when the buffer holds no whole record.
  virtual Bytes BuildCurrentProgram() { return {}; }
  virtual Bytes BuildCurrentCombi() { return {}; }
  // Drum kit and pattern dumps (52h, 69h), whole bank (the message) or one
  // item (its record, decoded once by the receive side); each stores and
  // saves its data (a receive run steps on its own answers).
  // `fromInstrument`: the instrument's own dump, which holds what the
  // instrument holds: the places it fills are settled (on line). The
  // program's loop-back of what it sent settles nothing.
  virtual void ReceiveAllDrumKitsDump(const Bytes& message, bool fromInstrument) {}
  virtual void ReceiveDrumKitDump(int kit, const Bytes& record, bool fromInstrument) {}
  virtual void ReceiveAllPatternsDump(const Bytes& message, bool fromInstrument) {}
  virtual void ReceivePatternDump(int pattern, const Bytes& record, bool fromInstrument) {}
};

// The windows that show what arrives and the dialogs that wait for it.
class ReceiveWindows {
 public:
  virtual ~ReceiveWindows() = default;
  // Program and combination windows: the current-item panels, the bank grids
  // (a window that is not loaded ignores these) and the property windows
  // (refreshed only while open).
  virtual void ShowCurrentProgramName(const std::string& name) {}
  virtual void ShowCurrentCombiName(const std::string& name) {}
  virtual void RefreshProgramBankGrid(int bank) {}
  virtual void RefreshCombiBankGrid(int bank) {}
  virtual void RefreshProgramGridRow(int bank, int number) {}
  virtual void RefreshCombiGridRow(int bank, int number) {}
  virtual void RefreshProgramProperty() {}
  virtual void RefreshCombiProperty() {}
  virtual void DisplayGlobals(const Bytes& global) {}  // the Global Settings window, when open
  // "Transmitting..." of a slot exchange: progress to 100, then closed.
  virtual void FinishTransmittingWindow() {}
  // The song chooser, once the sequence data asked for came.
  virtual void ShowSongChooser() {}
  // MIDI set-up window: caption and global channel label (1-16).
  virtual void SetMidiSetupCaption(const std::string& text) {}
  virtual void SetGlobalChannelLabel(int channelFrom1) {}
};

// What the receive side and the acts it hands answers to reach elsewhere.
// (An answer reaches its act through the conversation's Asker only.)
class ReceiveServices {
 public:
  virtual ~ReceiveServices() = default;
  virtual void SetMode(int mode) {}
  // The Write dialog's pending write: the instrument took the item into its
  // edit buffer (send the write request), then the write request (store the
  // item in the image).
  virtual void SendPendingWriteRequest() {}
  virtual void FinishPendingWrite() {}
  // The program bank F's Copy Program waited for, put into the MOSS copy
  // buffer: "" when taken, else why not, and nothing changed (the pending
  // act says it, midi/pending_act.h).
  virtual std::string PutIntoMossCopyBuffer(const Bytes& program) { return {}; }
  virtual void SaveGlobalToStore() {}
  // Where the kit and pattern store writes of an act's own answer are
  // gathered (the transfers' acts gather theirs, app/store_writes.h); null:
  // nowhere, they are written at once.
  virtual StoreWrites* StoreGathering() { return nullptr; }
};

// The four parts; a null pointer stands for the do-nothing part.
struct ReceiveLinks {
  ReceiveSender* Sender = nullptr;
  EditorPages* Pages = nullptr;
  ReceiveWindows* Windows = nullptr;
  ReceiveServices* Services = nullptr;
};

// Holds the plugged parts and hands out the do-nothing part for a missing one.
class ReceiveParts {
 public:
  explicit ReceiveParts(const ReceiveLinks& links = {}) : links_(links) {}
  void Plug(const ReceiveLinks& links) { links_ = links; }
  // One part at a time, leaving the others as they are (null: do nothing).
  void PlugSender(ReceiveSender* sender) { links_.Sender = sender; }
  void PlugPages(EditorPages* pages) { links_.Pages = pages; }
  void PlugWindows(ReceiveWindows* windows) { links_.Windows = windows; }
  void PlugServices(ReceiveServices* services) { links_.Services = services; }
  const ReceiveLinks& Links() const { return links_; }

  ReceiveSender& Sender() { return links_.Sender ? *links_.Sender : noSender_; }
  EditorPages& Pages() { return links_.Pages ? *links_.Pages : noPages_; }
  ReceiveWindows& Windows() { return links_.Windows ? *links_.Windows : noWindows_; }
  ReceiveServices& Services() { return links_.Services ? *links_.Services : noServices_; }

 private:
  ReceiveLinks links_;
  ReceiveSender noSender_;
  EditorPages noPages_;
  ReceiveWindows noWindows_;
  ReceiveServices noServices_;
};

}  // namespace pel
