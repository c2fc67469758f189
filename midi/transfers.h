// The MIDI set-up, the bulk receive and transmit engines, the
// combination-with-programs send and the write to the instrument, together
// with their links to the receive side: the identity reply's caption and
// channel and the finishing of a pending write; and the one act that waits
// for the instrument's current program or combination.
#pragma once

#include <functional>
#include <memory>

#include "app/application.h"
#include "app/store_writes.h"
#include "midi/bulk_transmitter.h"
#include "midi/combi_send.h"
#include "midi/midi_setup.h"
#include "midi/pending_act.h"
#include "midi/receive_links.h"
#include "midi/receive_run.h"
#include "midi/small_transfers.h"
#include "midi/write_to_triton.h"

namespace pel {

class Transfers;

// The transfer windows' part of the receive side's window calls; the other
// calls go on to `Next` (the main window's part), when there is one.
class TransferWindowLinks : public ReceiveWindows {
 public:
  explicit TransferWindowLinks(Transfers& t) : t_(t) {}
  ReceiveWindows* Next = nullptr;
  // The Global Settings window, while it is loaded.
  std::function<void(const Bytes& global)> ShowGlobals;
  // The program property window, while it is open: shows the new current
  // program.
  std::function<void()> ProgramProperty;
  // The effect library window, while it is loaded: programs (combi false)
  // or combinations of an image bank were replaced.
  std::function<void(bool combi, int bank)> ImageBankChanged;
  // Programs (combi false) or combinations of the editor's image changed
  // (a receive, a paste, a load): the edit buffer's changed mark may have.
  std::function<void(bool combi)> SlotsChanged;

  void ShowCurrentProgramName(const std::string& name) override { if (Next) Next->ShowCurrentProgramName(name); }
  void ShowCurrentCombiName(const std::string& name) override { if (Next) Next->ShowCurrentCombiName(name); }
  // A bank, slot or the global data arrived: the windows that show them.
  void RefreshProgramBankGrid(int bank) override;
  void RefreshCombiBankGrid(int bank) override;
  void RefreshProgramGridRow(int bank, int number) override;
  void RefreshCombiGridRow(int bank, int number) override;
  void RefreshProgramProperty() override {
    if (ProgramProperty) ProgramProperty();
    if (Next) Next->RefreshProgramProperty();
  }
  void RefreshCombiProperty() override { if (Next) Next->RefreshCombiProperty(); }
  void DisplayGlobals(const Bytes& global) override;
  void ShowSongChooser() override { if (Next) Next->ShowSongChooser(); }

  void FinishTransmittingWindow() override;
  void SetMidiSetupCaption(const std::string& text) override;
  void SetGlobalChannelLabel(int channelFrom1) override;

 private:
  Transfers& t_;
};

// The windows of a part of the program on the receive side's window calls:
// linked in behind the transfer windows for its life, each call runs the
// part's hook, when it has one, and goes on to `Next`.
class ReceiveWindowLink : public ReceiveWindows {
 public:
  explicit ReceiveWindowLink(Transfers& t);
  ~ReceiveWindowLink() override;
  ReceiveWindowLink(const ReceiveWindowLink&) = delete;
  ReceiveWindowLink& operator=(const ReceiveWindowLink&) = delete;
  ReceiveWindows* Next = nullptr;

  // The current program's (combi false) or combination's name.
  std::function<void(bool combi, const std::string& name)> CurrentName;
  // A bank of the image, or one slot of it, was replaced.
  std::function<void(bool combi, int bank)> BankGrid;
  std::function<void(bool combi, int bank, int number)> GridRow;
  std::function<void()> CombiProperty;
  std::function<void()> SongChooser;

  void ShowCurrentProgramName(const std::string& n) override {
    if (CurrentName) CurrentName(false, n);
    if (Next) Next->ShowCurrentProgramName(n);
  }
  void ShowCurrentCombiName(const std::string& n) override {
    if (CurrentName) CurrentName(true, n);
    if (Next) Next->ShowCurrentCombiName(n);
  }
  void RefreshProgramBankGrid(int b) override {
    if (BankGrid) BankGrid(false, b);
    if (Next) Next->RefreshProgramBankGrid(b);
  }
  void RefreshCombiBankGrid(int b) override {
    if (BankGrid) BankGrid(true, b);
    if (Next) Next->RefreshCombiBankGrid(b);
  }
  void RefreshProgramGridRow(int b, int n) override {
    if (GridRow) GridRow(false, b, n);
    if (Next) Next->RefreshProgramGridRow(b, n);
  }
  void RefreshCombiGridRow(int b, int n) override {
    if (GridRow) GridRow(true, b, n);
    if (Next) Next->RefreshCombiGridRow(b, n);
  }
  void RefreshCombiProperty() override {
    if (CombiProperty) CombiProperty();
    if (Next) Next->RefreshCombiProperty();
  }
  void ShowSongChooser() override {
    if (SongChooser) SongChooser();
    if (Next) Next->ShowSongChooser();
  }
  void RefreshProgramProperty() override { if (Next) Next->RefreshProgramProperty(); }
  void DisplayGlobals(const Bytes& g) override { if (Next) Next->DisplayGlobals(g); }
  void FinishTransmittingWindow() override { if (Next) Next->FinishTransmittingWindow(); }
  void SetMidiSetupCaption(const std::string& t) override { if (Next) Next->SetMidiSetupCaption(t); }
  void SetGlobalChannelLabel(int c) override { if (Next) Next->SetGlobalChannelLabel(c); }

 private:
  Transfers& t_;
};

// The transfer services the receive side and the acts reach; the other
// services go on to `Next` (those owned elsewhere).
class TransferServices : public ReceiveServices {
 public:
  explicit TransferServices(Transfers& t) : t_(t) {}
  ReceiveServices* Next = nullptr;

  void SetMode(int mode) override { if (Next) Next->SetMode(mode); }

  void SendPendingWriteRequest() override;
  void FinishPendingWrite() override;
  std::string PutIntoMossCopyBuffer(const Bytes& program) override {
    return Next ? Next->PutIntoMossCopyBuffer(program) : std::string();
  }
  void SaveGlobalToStore() override { if (Next) Next->SaveGlobalToStore(); }
  StoreWrites* StoreGathering() override;

 private:
  Transfers& t_;
};

class Transfers {
 public:
  explicit Transfers(Application& app);
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;
  ~Transfers();

  ReceiveRun& Receive() { return receive_; }
  BulkTransmitter& Transmit() { return transmit_; }
  MidiSetupController& MidiSetup() { return setup_; }
  WriteOperation& Write() { return write_; }
  ListTransmit& ListTransmitWindow() { return list_; }
  DrumKitSendRequest& DrumKitWindow() { return drumKit_; }
  // The act waiting for the instrument's current program or combination.
  PendingAct& Pending() { return pending_; }
  // The combination-with-programs send.
  CombiSend& CombiWithPrograms() { return combiSend_; }
  // The kit and pattern store writes the transfers' acts gather, to write
  // each store file once per act (app/store_writes.h).
  StoreWrites& Store() { return store_; }

  // Windows that show or close on the receive side's word.
  std::function<void()> FinishTransmittingWindow;   // "Transmitting..." (TRM_Z)
  // The same window as the progress of a stepwise send: shown modeless at
  // value of maximum, and closed again.
  std::function<void(int maximum, int value)> ShowTransmittingProgress;
  std::function<void()> CloseTransmittingWindow;

  TransferWindowLinks& WindowLinks() { return windowLinks_; }
  TransferServices& Services() { return services_; }

 private:
  Application& app_;
  StoreWrites store_;
  ReceiveRun receive_;
  BulkTransmitter transmit_;
  MidiSetupController setup_;
  PendingAct pending_;
  CombiSend combiSend_;
  WriteOperation write_;
  ListTransmit list_;
  DrumKitSendRequest drumKit_;
  TransferWindowLinks windowLinks_{*this};
  TransferServices services_;
  ReceiveLinks previous_;
};

}  // namespace pel
