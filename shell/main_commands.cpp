/*
 * Carries out the commands of the main window's menu, toolbar, shortcut keys and dropped files. A
 * command either shows a window, acts on the application's engines, or calls a hook in Services.
 * The constructor fills some of those hooks and others are set from outside, so they are tested
 * before use. Toolbar buttons arrive as key strings, and the current mode then decides whether a
 * button acts on programs, combinations or sequencer data. Loads and requests that would replace a
 * bank or an edit buffer first pass a MayReplace check, which can stop them.
 */
#include "shell/main_commands.h"

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/key_codes.h"
#include "banks/bank_window_model.h"
#include "banks/slot_writes.h"
#include "files/part_files.h"
#include "midi/midi_ports.h"
#include "midi/edit_buffer_asks.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/small_transfers.h"
#include "midi/transfers.h"

#ifndef PELMORANTH_VERSION
// Used only when the build defines no version. A definition given by the build has to be a quoted
// string, because VersionText appends it to a std::string.
#define PELMORANTH_VERSION "0.0.0"
#endif

namespace pel {

std::string CannotGoOnlineMessage(const ModelProfile& p) {
  return "OFF-LINE Editing stays on: the MIDI IN and MIDI OUT ports of the " + p.ModelName +
         " are not both open.\nChoose and enable them in Midi Setup (F2).";
}

std::string OfflineRequestMessage(const ModelProfile& p) {
  return "OFF-LINE: nothing can be requested from the " + p.ModelName +
         ".\nEnable its MIDI ports in Midi Setup (F2), or clear Options - OFF-LINE Editing.";
}

// Entries 3 and 4 share one model code and differ only in the extreme flag, so both fields are
// needed to tell them apart. An index outside 0 to 4 gives a default ModelChoice. ModelMenuEntryOf
// is the reverse and must change together with this table.
ModelChoice ModelChoiceOfMenuEntry(int index) {
  switch (index) {
    case 0: return {kModelTritonLE, false};
    case 1: return {kModelTriton, false};
    case 2: return {kModelTritonRack, false};
    case 3: return {kModelTritonStudio, false};
    case 4: return {kModelTritonStudio, true};
    default: return {};
  }
}

int ModelMenuEntryOf(int modelCode, bool isExtreme) {
  // Tested before the code: the Studio code alone would give entry 3, while with the flag set it
  // has to give 4. The flag wins over whatever code comes with it, so -1 is returned only for an
  // unknown code without the flag.
  if (isExtreme) return 4;
  switch (modelCode) {
    case kModelTritonLE: return 0;
    case kModelTriton: return 1;
    case kModelTritonRack: return 2;
    case kModelTritonStudio: return 3;
    default: return -1;
  }
}

std::string VersionText() { return std::string("Version ") + PELMORANTH_VERSION; }

MainCommands::MainCommands(Application& app) : app_(app) {
  Services.RequestDump = [&app](int kind, int a, int b) { app.Midi().RequestDump(kind, a, b); };
  Services.SendCurrentProgram = [&app] {
    app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
  };
  Services.SendCurrentCombi = [&app] {
    app.Receive().Receivers().SendCurrentCombi("the combination being edited was sent");
  };
  InstallImagePartServices(app, Services);
}

// The links hold this object's address, so it must stay in place for as long as they are used.
MainCommandLinks MainCommands::Links() {
  MainCommandLinks links;
  links.LoadAllData = [this] { LoadAllData(); };
  links.SaveAllData = [this] { SaveAllData(); };
  links.BanksManager = [this] { BanksManager(); };
  links.PcgManager = [this] { PcgManager(); };
  links.PatchViewer = [this] { PatchViewer(); };
  links.ToggleOffline = [this] { ToggleOffline(); };
  // The hook is looked up when a file is dropped, not when the links are made, so it may be filled
  // after Links was called.
  links.OpenDroppedAllDataFile = [this](const std::string& path, int kind) {
    if (Services.OpenDroppedAllDataFile) Services.OpenDroppedAllDataFile(path, kind);
  };
  links.ProgramBankFilePath = &ProgramBankFilePath;
  links.CombiBankFilePath = &CombiBankFilePath;
  return links;
}

// A command whose part of the program is not there beeps (its menu entry
// shows disabled).
void MainCommands::LoadAllData() {
  if (Services.BankManagerAutoShow)
    Services.BankManagerAutoShow(0);
  else
    app_.Ui().Beep();
}

void MainCommands::SaveAllData() {
  if (Services.SavePartToFile)
    Services.SavePartToFile(0, kKindImageSave);
  else
    app_.Ui().Beep();
}

void MainCommands::BanksManager() {
  if (Services.BankManagerAutoShow)
    Services.BankManagerAutoShow(1);
  else
    app_.Ui().Beep();
}

// No hook is involved here: a window that is not available beeps through the Unavailable handler
// the Application constructor sets on the windows.
void MainCommands::PcgManager() { app_.Windows().Show(WindowId::Cnt_PCG); }
void MainCommands::PatchViewer() { app_.Windows().Show(WindowId::PatchView); }

// Only asks the main window to close, and does nothing when the hook is empty.
void MainCommands::Exit() {
  if (Services.CloseMainWindow) Services.CloseMainWindow();
}

void MainCommands::MidiSetup() { app_.Windows().Show(WindowId::MIDI_IO); }
void MainCommands::GlobalSettings() { app_.Windows().Show(WindowId::A_Cnt_Glb); }

void MainCommands::ReceiveAllData() {
  if (Services.ShowReceive) Services.ShowReceive(kTransferAllData);
}

void MainCommands::TransmitAllData() {
  if (Services.ShowTransmit) Services.ShowTransmit(kTransferAllData);
}

void MainCommands::ToggleOffline() {
  Flags& f = app_.RunFlags();
  // Only the way back on line can be refused; going off line needs no open port.
  if (f.OfflineMode && !app_.Ports().InstrumentPortsOpen()) {
    app_.Ui().ShowMessage(CannotGoOnlineMessage(app_.Profile()));
    return;
  }
  // Flipped before the calls below: the conversation's Output drops messages while OfflineMode is
  // set, so what WentOnLine sends that way would be lost if the flag were cleared later.
  f.OfflineMode = !f.OfflineMode;
  // Off line nothing the instrument sends is read: what it owes will not be
  // taken, and nothing held is sent.
  if (f.OfflineMode) app_.Midi().PortsChanged("OFF-LINE Editing was chosen");
  else if (app_.Ports().WentOnLine) app_.Ports().WentOnLine();
  // Going off-line, an edit buffer nothing reached yet takes the current
  // slot; one received or edited is kept.
  LoadCurrentSlotsWhenOffline(app_);
}

void MainCommands::TritonCc() { app_.Keys().OpenContinuousControlsKey(vk::kF6); }
void MainCommands::CcJoystick() { app_.Keys().OpenJoystickKey(vk::kF6); }
void MainCommands::ControllerMixer() { app_.Windows().Show(WindowId::CC_Cnt); }

// Mode numbers come from the model's profile, so they are compared with its fields rather than
// with constants. Playing and editing count alike.
bool MainCommands::ProgramModes() const {
  const int m = app_.State().Edit.CurrentMode;
  return m == app_.Profile().Modes.Program || m == app_.Profile().Modes.ProgramEdit;
}

bool MainCommands::CombiModes() const {
  const int m = app_.State().Edit.CurrentMode;
  return m == app_.Profile().Modes.Combi || m == app_.Profile().Modes.CombiEdit;
}

// Returns true for every key it knows, even when the mode, an empty hook or the user's answer
// meant nothing was done. False means only that the key is unknown.
bool MainCommands::ToolbarButton(const std::string& key) {
  const EditState& e = app_.State().Edit;
  const bool seq = e.CurrentMode == app_.Profile().Modes.Sequencer;
  if (key == "PRGmode") {
    app_.Modes().SelectMode(0);
  } else if (key == "CMBmode") {
    app_.Modes().SelectMode(1);
  } else if (key == "SEQmode") {
    app_.Modes().SelectMode(2);
  } else if (key == "Open") {
    if (ProgramModes()) {
      // Loadable banks run from 0 to the count less one: with a count of 10, banks 0 to 9 go on
      // and 10 stops here, without a message.
      if (e.CurrentProgramBank == app_.Profile().ProgramBankCount) return true;  // the GM bank
      // A copy, because e refers to the live edit state: the bank asked about, loaded and redrawn
      // stays the same one even if the current bank changes meanwhile.
      const int bank = e.CurrentProgramBank;
      // The hook is tested first, so the user is not asked about replacing a bank that could not
      // be loaded anyway.
      if (!Services.LoadPartFromFile || !MayReplaceBank(app_, BankKind::Programs, SlotRoad::Load, bank)) return true;
      if (Services.LoadPartFromFile(bank, kKindProgramBankLoad, ProgramBankFilePath) &&
          Services.RefreshProgramBankGrid)
        Services.RefreshProgramBankGrid(bank);
    } else if (CombiModes()) {
      const int bank = e.CurrentCombiBank;
      if (!Services.LoadPartFromFile || !MayReplaceBank(app_, BankKind::Combis, SlotRoad::Load, bank)) return true;
      if (Services.LoadPartFromFile(bank, kKindCombiBankLoad, CombiBankFilePath) &&
          Services.RefreshCombiBankGrid)
        Services.RefreshCombiBankGrid(bank);
    }
  } else if (key == "Save") {
    if (!Services.SavePartToFile) return true;
    if (ProgramModes()) Services.SavePartToFile(e.CurrentProgramBank, kKindProgramBankSave);
    if (CombiModes()) Services.SavePartToFile(e.CurrentCombiBank, kKindCombiBankSave);
  } else if (key == "GETdump") {
    // This test also covers the sequencer branch below, whose lambda calls the hook without
    // testing it again.
    if (!Services.RequestDump) return true;
    if (app_.RunFlags().OfflineMode) {
      app_.Ui().ShowMessage(OfflineRequestMessage(app_.Profile()));
      return true;
    }
    // Each request waits for its own answer until its deadline, and says
    // when none comes; the sequence data, as the menu's Receive Sequence
    // Data, in the "Receiving..." window until they come or Esc.
    if (ProgramModes() || CombiModes()) {
      const bool programs = ProgramModes();
      const int kind = programs ? kRequestCurrentProgramDump : kRequestCurrentCombiDump;
      const int bank = programs ? e.CurrentProgramBank : e.CurrentCombiBank;
      const int number = programs ? e.CurrentProgramNumber : e.CurrentCombiNumber;
      // Captures by value, since the copy handed to DropRoad can run after this method has
      // returned. The bank and number requested are those current when the button was pressed.
      const auto ask = [this, programs, kind, bank, number] {
        // The question before it is the user's say for the edit buffer as
        // it builds now: its answer loads over that without asking again.
        app_.Transfer().Pending().Ask(
            programs ? kPendingGetProgram : kPendingGetCombi,
            [&] {
              if (Services.RequestDump) Services.RequestDump(kind, bank, number);
              return true;
            },
            SayOverEditNow(app_, programs));
      };
      // The answer replaces the item being edited: an edit not written is
      // asked for first, as before a load; after Yes the request goes once
      // the instrument took the edit.
      const std::string item = programs ? "program" : "combination";
      // False means the request does not go from here: it was either called off or left to the
      // road's copy of ask. Only a true result goes on to the direct call below, which keeps the
      // request from being made twice.
      if (!MayReplaceEditBuffer(app_, programs ? BankKind::Programs : BankKind::Combis,
                                DropRoad{DocumentDrop::Replace, ask, "GET does not ask for the current " + item,
                                         CurrentItemOf(app_, programs)}))
        return true;
      ask();
    } else if (seq) {
      // The receiving window opens only when the request really went out; otherwise it would wait
      // for data nobody was asked for.
      if (RequestSequenceData(app_, [this] { Services.RequestDump(kRequestSongSetupDump, 0, 0); }))
        app_.Windows().Show(WindowId::REC_SM);
      else
        app_.Ui().ShowMessage("The sequencer data were not requested: no MIDI output is open, and nothing reaches the " +
                              app_.Profile().ModelName + ".");
    }
  } else if (key == "SENDdump") {
    if (ProgramModes() && Services.SendCurrentProgram) Services.SendCurrentProgram();
    if (CombiModes() && Services.SendCurrentCombi) Services.SendCurrentCombi();
  } else if (key == "Write") {
    if (ProgramModes() || CombiModes()) app_.Windows().Show(WindowId::WRITE_Edit);
  } else if (key == "globalPL") {
    GlobalSettings();
  } else if (key == "midisetPL") {
    MidiSetup();
  } else if (key == "joystick") {
    CcJoystick();
  } else {
    return false;
  }
  return true;
}

// Keys that give none of these characters are ignored without a beep.
void MainCommands::MenuShort(int key) {
  switch (ShortcutCharacter(key)) {
    case 'l': LoadAllData(); break;
    case 's': SaveAllData(); break;
    case 'b': BanksManager(); break;
    case 'w': PcgManager(); break;
    case 'q': Exit(); break;
    default: break;
  }
}

// A file dropped here is opened as an image load, whereas the link made in Links passes on the
// kind its caller gives.
void MainCommands::FileDropped(const std::string& path) {
  if (Services.OpenDroppedAllDataFile) Services.OpenDroppedAllDataFile(path, kKindImageLoad);
}

}  // namespace pel
